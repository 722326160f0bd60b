// Child processes without a shell: start one with an argument vector and extra environment words,
// ask without blocking whether it has ended (reaping it), signal it, and make random tokens.
#pragma once

#include <spawn.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// What to start: the program's path and its argument words (the program path is the first word the
// child sees). Standard input is /dev/null; standard output and error go to output_file (replaced)
// when it is not empty. environment_extra adds or replaces variables of the child's environment.
struct SpawnSpec {
  std::string program;
  std::vector<std::string> args;
  std::string output_file;
  std::vector<std::pair<std::string, std::string>> environment_extra;
  // Called with the child's id before this process takes a signal again: a signal's handler that
  // stops the child finds it noted. The child starts with this process's signal mask all the same.
  std::function<void(long)> started;
};
// Starts the process (posix_spawn); returns its process id, or -1 with error set.
// The child starts with the default action of SIGPIPE and SIGXFSZ (see child_signal_defaults).
long spawn_child(const SpawnSpec& spec, std::string* error = nullptr);

// Sets on attributes, with the flag POSIX_SPAWN_SETSIGDEF added to those given, the default action
// for SIGPIPE and SIGXFSZ in the child. The program ignores both for itself (a failed write is then
// reported, naming its file), and an ignored signal stays ignored across exec: a child that does
// not set them again (a servant run, another program) would write on past a closed pipe or the
// file-size limit.
void child_signal_defaults(posix_spawnattr_t& attributes, short flags = 0);

// State of a child process, asked with waitpid(WNOHANG). An ended child is reaped by the question,
// so the caller must keep the answer: asking again about the same id afterwards says unknown.
struct ChildState {
  enum Kind { running, exited, signalled, unknown } kind = unknown;
  int code = 0;  // exit status (exited) or signal number (signalled)
};
ChildState probe_child(long pid);
// Waits for the child to end and reaps it (blocking).
ChildState reap_child(long pid);
// Sends SIGKILL; true when the signal was delivered.
bool kill_child(long pid);

// A random token of 16 hexadecimal digits (from /dev/urandom, else from the clock and the process id).
std::string random_token();
// The folder's limit on the length of a name in it (NAME_MAX where the system does not tell).
// Makes no allocation: a signal's handler may call it.
std::size_t name_limit(const char* folder);
// How many bytes of name's start fit in room without cutting a UTF-8 character in two.
std::size_t whole_characters(std::string_view name, std::size_t room);
// A name of its own for a file written whole beside target and then renamed over it: target's name,
// ".t" and a random token, in target's folder. Where that would pass the folder's limit on the length
// of a name, target's name is cut at its end (not inside a character) so that it fits.
std::string temporary_beside(std::string_view target);

}  // namespace platform
