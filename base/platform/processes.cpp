// Child processes without a shell: posix_spawn with an argument vector, the non-blocking end probe,
// the kill and reap, random tokens and the temporary names made of them.
#include "base/platform/processes.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Starts programs through posix_spawn, turns their wait results into a ChildState and builds
// temporary file names from random bytes. The id that spawn_child returns goes to probe_child,
// repeatedly, or to reap_child, which blocks; whichever sees the end consumes it. kill_child only
// sends the signal, so a killed child still has to be reaped by one of those two. temporary_beside
// combines random_token, name_limit and whole_characters into a name and creates nothing on disk.
extern char** environ;

namespace platform {

namespace {
// An exit with status 3 gives {exited, 3} and a death by SIGKILL gives {signalled, 9}; a status
// that is neither keeps the default kind, unknown.
ChildState state_of(int status) {
  ChildState s;
  if (WIFEXITED(status)) {
    s.kind = ChildState::exited;
    s.code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    s.kind = ChildState::signalled;
    s.code = WTERMSIG(status);
  }
  return s;
}
}  // namespace

void child_signal_defaults(posix_spawnattr_t& attributes, short flags) {
  sigset_t defaults{};
  ::sigemptyset(&defaults);
  ::sigaddset(&defaults, SIGPIPE);
  ::sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGDEF));
}

long spawn_child(const SpawnSpec& spec, std::string* error) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(spec.program.c_str()));
  for (const auto& a : spec.args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The environment: the parent's, with the extra variables added or replaced.
  std::vector<std::string> env_words;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string word(*e);
    bool replaced = false;
    // The '=' must follow the name directly, so an extra PATH replaces "PATH=/bin" but leaves
    // "PATHEXT=x" alone.
    for (const auto& [name, value] : spec.environment_extra)
      if (word.size() > name.size() && word.compare(0, name.size(), name) == 0 && word[name.size()] == '=')
        replaced = true;
    if (!replaced) env_words.push_back(word);
  }
  for (const auto& [name, value] : spec.environment_extra) env_words.push_back(name + "=" + value);
  std::vector<char*> envp;
  // Pointers are taken only once env_words is complete, since a later push_back could move the
  // strings and leave them dangling.
  for (auto& w : env_words) envp.push_back(w.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (!spec.output_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, spec.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so descriptor 1 is already the output file here.
    // Sharing one open file, the two streams also share its offset and do not overwrite each
    // other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // Signals wait from the start until the child is noted; the child gets the mask from before.
  sigset_t every{}, before{};
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  short flags = 0;
  if (spec.started) {
    ::sigfillset(&every);
    ::pthread_sigmask(SIG_BLOCK, &every, &before);
    posix_spawnattr_setsigmask(&attributes, &before);
    flags = POSIX_SPAWN_SETSIGMASK;
  }
  child_signal_defaults(attributes, flags);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, spec.program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spec.started) {
    if (rc == 0) spec.started(static_cast<long>(pid));
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  if (rc != 0) {
    // posix_spawn returns the error number itself, so rc is explained here and not errno.
    if (error) *error = std::strerror(rc);
    return -1;
  }
  return static_cast<long>(pid);
}

ChildState probe_child(long pid) {
  // To waitpid, 0 or a negative id means a group or any child, so the -1 of a failed spawn must
  // not reach it.
  if (pid <= 0) return {};
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return {ChildState::running, 0};
  // This includes a child that was already reaped.
  if (r < 0) return {};
  return state_of(status);
}

ChildState reap_child(long pid) {
  if (pid <= 0) return {};
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(static_cast<pid_t>(pid), &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return {};
  return state_of(status);
}

// The test on pid matters: kill with -1 would signal every process this one may signal.
bool kill_child(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

std::string random_token() {
  std::uint64_t v = 0;
  const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    if (::read(fd, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) v = 0;
    ::close(fd);
  }
  // Zero marks a failed read. The process id goes into the upper half so that processes reading
  // the same clock value still differ.
  if (v == 0) {
    v = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    v ^= static_cast<std::uint64_t>(::getpid()) << 32;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::size_t name_limit(const char* folder) {
  const long most = ::pathconf(folder, _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : NAME_MAX;
}

std::size_t whole_characters(std::string_view name, std::size_t room) {
  if (name.size() <= room) return name.size();
  // With "aé" (bytes 61 C3 A9) and room 2, name[2] is a continuation byte, so the cut moves back
  // to 1 and the whole é is dropped.
  std::size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // a UTF-8 continuation byte
  return cut;
}

std::string temporary_beside(std::string_view target) {
  const std::string token = ".t" + random_token();
  const std::size_t slash = target.rfind('/');
  const std::string_view head = slash == std::string_view::npos ? std::string_view() : target.substr(0, slash + 1);
  std::string_view name = target.substr(head.size());
  const std::size_t most = name_limit(head.empty() ? "." : std::string(head).c_str());
  // The token takes 18 bytes, so a limit of 255 leaves 237 for the name; a limit of 18 or less
  // leaves none of it.
  name = name.substr(0, whole_characters(name, most > token.size() ? most - token.size() : 0));
  return std::string(head) + std::string(name) + token;
}

}  // namespace platform
