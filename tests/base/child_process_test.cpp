// The tests' own children: a child that hangs fails its case and is killed, and no test process
// with another thread is forked.
#include "tests/support/child_process.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

namespace {

TEST(ChildProcess, AChildThatHangsIsKilledAndFailsTheCase) {
  const pid_t child = test_support::fork_single_threaded();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The loop is needed because pause returns once a signal handler has run; the child must never
    // end by itself.
    for (;;) ::pause();
  }
  int status = 0;
  // Starts as true so that the false expected below can only come from wait_child.
  bool waited = true;
  EXPECT_NONFATAL_FAILURE(waited = test_support::wait_child(child, status, std::chrono::seconds(1), "the sleeper"),
                          "the sleeper (process " + std::to_string(child) + ") did not end within 1 s: killed");
  EXPECT_FALSE(waited);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  // With the child already reaped there is nothing left to wait for, so waitpid gives -1; 0 would
  // mean it still runs.
  EXPECT_EQ(::waitpid(child, &status, WNOHANG), -1) << "reaped";
}

TEST(ChildProcess, AChildThatEndsGivesItsStatus) {
  for (const int code : {0, 3}) {
    const pid_t child = test_support::fork_single_threaded();
    ASSERT_GE(child, 0);
    // _exit leaves without running the exit handlers inherited from the test process.
    if (child == 0) ::_exit(code);
    ASSERT_TRUE(test_support::wait_ended_unreaped(child));
    // Signal 0 only tests that the process exists, which an ended but unreaped child still does.
    EXPECT_EQ(::kill(child, 0), 0) << "not reaped yet";
    int status = 0;
    ASSERT_TRUE(test_support::wait_child(child, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == code) << status;
  }
}

TEST(ChildProcess, AProcessWithAnotherThreadIsNotForked) {
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  std::thread other([&] {
    std::unique_lock lock(m);
    // Keeps the second thread alive until done is set, so the fork below is tried with two
    // threads.
    cv.wait(lock, [&] { return done; });
  });
  pid_t child = 0;
  EXPECT_NONFATAL_FAILURE(child = test_support::fork_single_threaded(), "a fork with 2 threads in the process");
  {
    std::lock_guard lock(m);
    done = true;
  }
  cv.notify_one();
  other.join();
  if (child == 0) ::_exit(0);
  EXPECT_EQ(child, -1);
}

}  // namespace
