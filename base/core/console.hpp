// The swappable console: terminal lines, raw standard output, standard error and standard input.
// Nothing else in the program touches std::cout, std::cerr or std::cin; tests swap in a capture.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace console {

class Console {
 public:
  virtual ~Console() = default;
  // One line to the terminal (standard output); the line end is added here.
  virtual void terminal_line(std::string_view line) = 0;
  // Raw text to standard output, as given.
  virtual void stdout_write(std::string_view text) = 0;
  // Raw text to standard error, as given.
  virtual void stderr_write(std::string_view text) = 0;
  // Next line of standard input without its line end; false at the end of input.
  virtual bool stdin_line(std::string& line) = 0;
  virtual void flush() {}
  // The system's error number of the first write to standard output that failed (a full disk, a
  // closed pipe or stream); 0 while every write has gone through.
  virtual int stdout_failure() const { return 0; }
};

// The console of the process (standard streams).
class StandardConsole final : public Console {
 public:
  void terminal_line(std::string_view line) override;
  void stdout_write(std::string_view text) override;
  void stderr_write(std::string_view text) override;
  bool stdin_line(std::string& line) override;
  void flush() override;
  int stdout_failure() const override { return stdout_failure_; }

 private:
  template <class Write>
  void note_stdout(Write write);
  int stdout_failure_ = 0;
};

// A console that keeps everything written and answers input from a queue.
class CapturingConsole final : public Console {
 public:
  std::vector<std::string> terminal;  // terminal lines in order
  std::string out;                    // everything that went to standard output, terminal lines included
  std::string err;                    // everything that went to standard error
  std::deque<std::string> input;      // lines standard input will give

  void terminal_line(std::string_view line) override;
  void stdout_write(std::string_view text) override;
  void stderr_write(std::string_view text) override;
  bool stdin_line(std::string& line) override;
};

// The console in use.
Console& current();
// Puts c in use (nullptr: the standard console) and returns the one that was in use.
Console* install(Console* c);

// Installs a console for the lifetime of this object, then puts the previous one back.
class ScopedConsole {
 public:
  explicit ScopedConsole(Console& c) : previous_(install(&c)) {}
  ~ScopedConsole() { install(previous_); }
  ScopedConsole(const ScopedConsole&) = delete;
  ScopedConsole& operator=(const ScopedConsole&) = delete;

 private:
  Console* previous_;
};

}  // namespace console
