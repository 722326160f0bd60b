// The standard and the capturing console.
#include "base/core/console.hpp"

#include <cstdio>
#include <iostream>

namespace console {

namespace {
StandardConsole standard_console;
Console* active = &standard_console;
}  // namespace

void StandardConsole::terminal_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}
void StandardConsole::stdout_write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void StandardConsole::stderr_write(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
bool StandardConsole::stdin_line(std::string& line) {
  std::fflush(stdout);
  if (!std::getline(std::cin, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
void StandardConsole::flush() {
  std::fflush(stdout);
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
