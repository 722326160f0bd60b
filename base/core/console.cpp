// The standard and the capturing console.
#include "base/core/console.hpp"

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace console {

namespace {
StandardConsole standard_console;
Console* active = &standard_console;
}  // namespace

// Runs a write to standard output and keeps the error number of the first that fails; the caller's
// errno is left as it was (a message being made from it may follow).
template <class Write>
void StandardConsole::note_stdout(Write write) {
  const int saved = errno;
  errno = 0;
  if (!write() && stdout_failure_ == 0) stdout_failure_ = errno != 0 ? errno : EIO;
  errno = saved;
}

void StandardConsole::terminal_line(std::string_view line) {
  note_stdout([&] { return std::fwrite(line.data(), 1, line.size(), stdout) == line.size() && std::fputc('\n', stdout) != EOF; });
}
void StandardConsole::stdout_write(std::string_view text) {
  note_stdout([&] { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); });
}
void StandardConsole::stderr_write(std::string_view text) {
  note_stdout([] { return std::fflush(stdout) == 0; });
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
bool StandardConsole::stdin_line(std::string& line) {
  note_stdout([] { return std::fflush(stdout) == 0; });
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
void StandardConsole::flush() {
  note_stdout([] { return std::fflush(stdout) == 0; });
  std::fflush(stderr);
}

void CapturingConsole::terminal_line(std::string_view line) {
  terminal.emplace_back(line);
  out.append(line);
  out.push_back('\n');
}
void CapturingConsole::stdout_write(std::string_view text) { out.append(text); }
void CapturingConsole::stderr_write(std::string_view text) { err.append(text); }
bool CapturingConsole::stdin_line(std::string& line) {
  if (input.empty()) return false;
  line = input.front();
  input.pop_front();
  return true;
}

Console& current() { return *active; }

Console* install(Console* c) {
  Console* previous = active;
  active = c ? c : &standard_console;
  return previous == &standard_console ? nullptr : previous;
}

}  // namespace console
