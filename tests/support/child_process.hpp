// Child processes of a test: forked to run test code, and waited for with a bound.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace test_support {

// A process id that no process has: Linux gives ids below 2^22 (its highest pid_max). A test that
// needs the id of a process that is gone uses it, not the id of a child it has reaped, which the
// system may give to a new process at once on a busy machine.
inline constexpr long no_process_id = 1L << 22;

// The threads of this process now (from /proc/self/status; 0 when it cannot be read).
int threads_of_this_process();

// fork() for a child that runs test code of its own rather than only exec'ing a program. The child
// has only the thread that forked: a lock another thread of the parent held at that moment (in
// malloc, stdio, the locale, the sanitizer's allocator) stays held in the child for ever, and
// OpenMP's pool in the child still counts threads that are not there. So the fork is made only
// while this process has no other thread (OpenMP starts its pool at a run's first parallel region,
// which is why the test does its runs in children, not before the fork; OpenBLAS's threads, which
// it ends itself at a fork, are ended first); otherwise the test fails,
// naming the count, and -1 is returned with no child made. Standard output and error are flushed
// first, so that the child does not write the parent's buffered text again.
pid_t fork_single_threaded();

// The bound of a wait for a child that runs test code or a short program: far above what any such
// child takes under the sanitizers on a loaded machine, well below CTest's time-out.
inline constexpr std::chrono::seconds child_limit{300};
// The bound of a wait for a whole run of a program (some take many minutes under the sanitizers on
// a loaded machine): a minute below the case's CTest time-out, which FENMOR_TEST_TIMEOUT gives (in
// seconds) for a case with one of its own (cmake/test_timeouts.cmake), else CTest's default of 1500 s.
std::chrono::seconds run_limit();

// waitpid(pid, &status, options) that gives up at the deadline: pid when it reported, 0 at the
// deadline, -1 on an error (errno set). SIGCHLD is taken as the sign that the child changed, so a
// wait costs no polling; it looks again at least every tenth of a second, in case another thread
// took the signal.
pid_t wait_until(pid_t pid, int& status, int options, std::chrono::steady_clock::time_point deadline);

// Waits for the child to end, its wait status into status. A child still running after limit is
// killed (SIGKILL) and reaped, and the test fails naming what did not end: a child that hangs fails
// its case at once and clearly, instead of holding ctest until its time-out. False then, or when
// the child cannot be waited for.
bool wait_child(pid_t pid, int& status, std::chrono::seconds limit = child_limit,
                const std::string& what = "the child process");

// Waits as wait_child does for the child to end, but leaves it unreaped (a zombie, still a process
// to kill(pid, 0)) for a later wait.
bool wait_ended_unreaped(pid_t pid, std::chrono::seconds limit = child_limit,
                         const std::string& what = "the child process");

}  // namespace test_support
