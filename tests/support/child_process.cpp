// Forks and bounded waits for the children of the tests.
#include "tests/support/child_process.hpp"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

namespace test_support {

int threads_of_this_process() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Threads:")) return std::stoi(line.substr(8));
  return 0;
}

std::chrono::seconds run_limit() {
  long timeout = 1500;
  if (const char* given = std::getenv("FENMOR_TEST_TIMEOUT")) {
    char* end = nullptr;
    const long t = std::strtol(given, &end, 10);
    if (end != given && *end == '\0' && t > 120) timeout = t;
  }
  return std::chrono::seconds(timeout - 60);
}

pid_t fork_single_threaded() {
  // OpenBLAS (its threaded build) starts its threads as the program loads, and ends them itself
  // before every fork (its fork handler), starting them again when next needed: they are ended here
  // first, so that they are not counted.
  using Shutdown = int (*)();
  if (const auto shutdown = reinterpret_cast<Shutdown>(::dlsym(RTLD_DEFAULT, "blas_thread_shutdown_")))
    shutdown();
  const int threads = threads_of_this_process();
  if (threads != 1) {
    ADD_FAILURE() << "a fork with " << threads
                  << " threads in the process: its child could wait for ever on a lock of another thread";
    return -1;
  }
  std::fflush(nullptr);
  return ::fork();
}

namespace {
// Looks (look() returns 0 while there is nothing to report) until look reports or the deadline
// passes. SIGCHLD, blocked meanwhile, stays pending from the moment a child changes until it is
// taken here, so that a change between a look and the wait is not missed.
template <typename Look>
pid_t look_until(Look look, std::chrono::steady_clock::time_point deadline) {
  sigset_t child, before;
  ::sigemptyset(&child);
  ::sigaddset(&child, SIGCHLD);
  ::pthread_sigmask(SIG_BLOCK, &child, &before);
  pid_t r = 0;
  for (;;) {
    r = look();
    if (r < 0 && errno == EINTR) continue;
    if (r != 0) break;
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) break;
    const auto slice = std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(100));
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(slice).count();
    const timespec wait{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    ::sigtimedwait(&child, nullptr, &wait);
  }
  const int kept = errno;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  errno = kept;
  return r;
}

// The child killed and reaped after it outlived its bound, and the test failed.
void kill_late(pid_t pid, int& status, std::chrono::seconds limit, const std::string& what) {
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ADD_FAILURE() << what << " (process " << pid << ") did not end within " << limit.count() << " s: killed";
}
}  // namespace

pid_t wait_until(pid_t pid, int& status, int options, std::chrono::steady_clock::time_point deadline) {
  return look_until([&] { return ::waitpid(pid, &status, options | WNOHANG); }, deadline);
}

bool wait_child(pid_t pid, int& status, std::chrono::seconds limit, const std::string& what) {
  const pid_t r = wait_until(pid, status, 0, std::chrono::steady_clock::now() + limit);
  if (r == pid) return true;
  if (r < 0) {
    ADD_FAILURE() << "cannot wait for " << what << " (process " << pid << "): " << std::strerror(errno);
    return false;
  }
  kill_late(pid, status, limit, what);
  return false;
}

bool wait_ended_unreaped(pid_t pid, std::chrono::seconds limit, const std::string& what) {
  siginfo_t info{};
  const pid_t r = look_until(
      [&] {
        info.si_pid = 0;
        if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return pid_t{-1};
        return info.si_pid;
      },
      std::chrono::steady_clock::now() + limit);
  if (r == pid) return true;
  if (r < 0) {
    ADD_FAILURE() << "cannot wait for " << what << " (process " << pid << "): " << std::strerror(errno);
    return false;
  }
  int status = 0;
  kill_late(pid, status, limit, what);
  return false;
}

}  // namespace test_support
