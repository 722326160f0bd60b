// Runs a built program for the black-box tests (posix_spawn, no shell).
#include "tests/support/program_run.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "tests/support/child_process.hpp"
#include "tests/support/scratch_dir.hpp"

extern char** environ;

namespace test_support {

ProgramRun run_program(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                       const std::string& input) {
  const std::string out_file = dir + "/stdout.txt";
  const std::string err_file = dir + "/stderr.txt";
  const std::string in_file = dir + "/stdin.txt";
  make_file(in_file, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in_file.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  ProgramRun r;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  r.status = wait_program(pid);
  r.out = file_bytes(out_file);
  r.err = file_bytes(err_file);
  std::filesystem::remove(out_file);
  std::filesystem::remove(err_file);
  std::filesystem::remove(in_file);
  return r;
}

namespace {
// In a child after fork: standard input from /dev/null, output and error to the descriptors given.
void child_streams(int out, int err) {
  const int in = ::open("/dev/null", O_RDONLY);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
}

// The program's argument words: its own path, then args.
std::vector<std::string> words_of(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

std::vector<char*> argv_of(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return argv;
}

// Reads the pipes (a descriptor below 0 is none) into their texts until the program closes them all,
// then closes them. A program that keeps one open past the bound of a run is killed, and the test
// fails: a program that hangs must not hold the test on its pipe.
void read_pipes(pid_t pid, int out, std::string& out_text, int err, std::string& err_text) {
  const auto deadline = std::chrono::steady_clock::now() + run_limit();
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* text[2] = {&out_text, &err_text};
  int open_pipes = (out >= 0) + (err >= 0);
  char buf[65536];
  while (open_pipes > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const int ready = left.count() > 0 ? ::poll(fds, 2, static_cast<int>(std::min<long long>(left.count(), 60000))) : 0;
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) {
      if (std::chrono::steady_clock::now() < deadline) continue;
      ADD_FAILURE() << "the program (process " << pid << ") kept its output open for " << run_limit().count()
                    << " s: killed";
      ::kill(pid, SIGKILL);
      break;
    }
    for (int k = 0; k < 2; ++k) {
      if (fds[k].fd < 0 || fds[k].revents == 0) continue;
      const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
      if (n > 0) {
        text[k]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[k].fd);
        fds[k].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& f : fds)
    if (f.fd >= 0) ::close(f.fd);
}
}  // namespace

ProgramRun run_program_with_file_limit(const std::string& program, const std::string& dir,
                                       const std::vector<std::string>& args, long file_size_limit) {
  ProgramRun r;
  int out[2], err[2];
  if (::pipe(out) != 0) return r;
  if (::pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return r;
  }
  std::vector<std::string> words = words_of(program, args);
  std::vector<char*> argv = argv_of(words);
  const pid_t pid = ::fork();
  if (pid == 0) {  // the child: only calls that are safe after fork
    child_streams(out[1], err[1]);
    ::close(out[0]);
    ::close(err[0]);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(file_size_limit);
    if (::chdir(dir.c_str()) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    return r;
  }
  read_pipes(pid, out[0], r.out, err[0], r.err);
  r.status = wait_program(pid);
  return r;
}

ProgramRun run_program_with_lost_output(const std::string& program, const std::string& dir,
                                        const std::vector<std::string>& args, LostOutput how) {
  ProgramRun r;
  int err[2], out[2] = {-1, -1};
  if (::pipe(err) != 0) return r;
  if (how == LostOutput::broken_pipe && ::pipe(out) == 0) ::close(out[0]);  // no reader from the start
  std::vector<std::string> words = words_of(program, args);
  std::vector<char*> argv = argv_of(words);
  const pid_t pid = ::fork();
  if (pid == 0) {  // the child: only calls that are safe after fork
    const int full = how == LostOutput::full_device ? ::open("/dev/full", O_WRONLY) : -1;
    child_streams(how == LostOutput::broken_pipe ? out[1] : full, err[1]);
    if (how == LostOutput::closed) ::close(1);
    ::close(err[0]);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &dfl, nullptr);
    if (::chdir(dir.c_str()) != 0) ::_exit(127);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  if (out[1] >= 0) ::close(out[1]);
  if (pid < 0) {
    ::close(err[0]);
    return r;
  }
  std::string no_output;
  read_pipes(pid, -1, no_output, err[0], r.err);
  r.status = wait_program(pid);
  return r;
}

long start_program(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                   const std::string& output_file, bool own_group) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The signals a test stops a started program with take their default action there, though the
  // tests themselves were started ignoring them (a background job of a shell without job control
  // ignores SIGINT and SIGQUIT, and a program inherits what is ignored).
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGINT, SIGQUIT, SIGTERM}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  short flags = POSIX_SPAWN_SETSIGDEF;
  if (own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  std::vector<std::string> words = words_of(program, args);
  std::vector<char*> argv = argv_of(words);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return rc == 0 ? static_cast<long>(pid) : -1;
}

int wait_program(long pid) {
  int wstatus = 0;
  if (!wait_child(static_cast<pid_t>(pid), wstatus, run_limit(), "the program")) return -1;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

namespace {

// What a traced run does at the calls it watches: kill the program at one, or fail some.
struct TracePlan {
  long kill_call = -1;
  int kill_occurrence = 0;
  int kill_signal = SIGKILL;
  long fail_call = -1;
  int fail_first = 0, fail_count = 0, fail_error = 0;
};

TracedRun run_traced(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                     const std::string& output_file, const TracePlan& plan) {
  const long kill_call = plan.kill_call;
  const int kill_occurrence = plan.kill_occurrence, kill_signal = plan.kill_signal;
  TracedRun r;
  std::vector<std::string> words = words_of(program, args);
  std::vector<char*> argv = argv_of(words);
  // The leak check of a program built with the sanitizers stops its threads by tracing them, which
  // it cannot do to a thread traced here: it would miss what that thread holds and report leaks
  // that are none. It is left out of traced runs.
  std::vector<std::string> env;
  bool asan_options = false;
  for (char** e = environ; *e != nullptr; ++e) {
    env.emplace_back(*e);
    if (env.back().starts_with("ASAN_OPTIONS=")) {
      env.back() += ":detect_leaks=0";
      asan_options = true;
    }
  }
  if (!asan_options) env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
  std::vector<char*> envp = argv_of(env);
  const pid_t pid = ::fork();
  if (pid == 0) {  // the child: only calls that are safe after fork
    const int out = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
    child_streams(out, out);
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(126);
    ::raise(SIGSTOP);  // the tracer sets its options here
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (pid < 0) return r;
  int wstatus = 0;
  // A program that runs past the bound of a run is killed (the loop below then ends at its exit),
  // and the test fails.
  const auto deadline = std::chrono::steady_clock::now() + run_limit();
  bool timed_out = false;
  const auto wait_stop = [&] {
    for (;;) {
      const pid_t w = wait_until(pid, wstatus, 0, timed_out ? std::chrono::steady_clock::time_point::max() : deadline);
      if (w == pid) return true;
      if (w < 0) return false;
      ADD_FAILURE() << "the traced program (process " << pid << ") did not end within " << run_limit().count()
                    << " s: killed";
      timed_out = true;
      ::kill(pid, SIGKILL);
    }
  };
  const auto ended = [&] {
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    return r;
  };
  if (!wait_stop()) return r;
  if (!WIFSTOPPED(wstatus)) return ended();  // not traced (126) or not started
  r.traced = ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
                      reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL |
                                                                PTRACE_O_TRACEEXEC))) == 0;
  if (!r.traced) {
    ::kill(pid, SIGKILL);
    wait_program(pid);
    return r;
  }
  int deliver = 0;
  long entered = 0, signalled_at = -1;  // the calls entered; how many when the signal was sent
  bool failing = false;  // the call entered is not made: its exit returns the error
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver))) != 0) break;
    deliver = 0;
    if (!wait_stop()) break;
    if (WIFEXITED(wstatus) || WIFSIGNALED(wstatus)) return ended();
    if (!WIFSTOPPED(wstatus)) continue;
    const int sig = WSTOPSIG(wstatus);
    if (sig == (SIGTRAP | 0x80)) {  // a system call's entry or exit
      __ptrace_syscall_info info{};
      if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*>(sizeof info), &info) <= 0) continue;
#if defined(__x86_64__)
      if (info.op == PTRACE_SYSCALL_INFO_EXIT && failing) {
        failing = false;
        user_regs_struct regs{};
        if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) == 0) {
          regs.rax = static_cast<unsigned long long>(-static_cast<long long>(plan.fail_error));
          ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs);
        }
      }
#endif
      if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
      const long nr = static_cast<long>(info.entry.nr);
      const int n = ++r.calls[nr];
      ++entered;
#if defined(__x86_64__)
      if (nr == plan.fail_call && n >= plan.fail_first && n < plan.fail_first + plan.fail_count) {
        // An invalid call number in its place makes the system skip it.
        user_regs_struct regs{};
        if (::ptrace(PTRACE_GETREGS, pid, nullptr, &regs) == 0) {
          regs.orig_rax = static_cast<unsigned long long>(-1LL);
          failing = ::ptrace(PTRACE_SETREGS, pid, nullptr, &regs) == 0;
          r.killed = r.killed || failing;
        }
        continue;
      }
#endif
      if (nr == kill_call && n == kill_occurrence) {
        r.killed = true;
        if (kill_signal != SIGKILL) {
          // To the traced thread itself, which takes it as this call returns. Sent to the process,
          // it would go to another of its threads (the traced one is stopped here), and reach this
          // one whenever that thread is next run and passes it on: on a loaded machine, calls later.
          ::tgkill(pid, pid, kill_signal);
          signalled_at = entered;
          continue;
        }
        ::kill(pid, kill_signal);
        wait_program(pid);
        return r;
      }
      continue;
    }
    if (sig == SIGTRAP && (wstatus >> 16) == PTRACE_EVENT_EXEC) continue;
    deliver = sig;  // the program's own signals reach it
    if (sig == kill_signal && signalled_at >= 0 && r.calls_before_the_signal < 0)
      r.calls_before_the_signal = static_cast<int>(entered - signalled_at);
  }
  ::kill(pid, SIGKILL);
  wait_program(pid);
  return r;
}

}  // namespace

TracedRun run_program_traced(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                             const std::string& output_file, long kill_call, int kill_occurrence, int kill_signal) {
  TracePlan plan;
  plan.kill_call = kill_call;
  plan.kill_occurrence = kill_occurrence;
  plan.kill_signal = kill_signal;
  return run_traced(program, dir, args, output_file, plan);
}

TracedRun run_program_failing(const std::string& program, const std::string& dir, const std::vector<std::string>& args,
                              const std::string& output_file, long fail_call, int first, int count, int error) {
#if defined(__x86_64__)
  TracePlan plan;
  plan.fail_call = fail_call;
  plan.fail_first = first;
  plan.fail_count = count;
  plan.fail_error = error;
  return run_traced(program, dir, args, output_file, plan);
#else
  (void)program, (void)dir, (void)args, (void)output_file, (void)fail_call, (void)first, (void)count, (void)error;
  return TracedRun{};
#endif
}

}  // namespace test_support
