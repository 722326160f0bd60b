// The dense kernels and solve under an address-space limit: the BLAS's work buffer (128 MB, which
// OpenBLAS asks for again for ever while it is refused) is checked for room first, so that a space
// too full for it ends in std::bad_alloc, as memory that runs out, and one with room runs.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "lu/ma50_record.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// The address space this process maps now, in bytes (0 when it cannot be read).
rlim_t mapped_now() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmSize:", 0) == 0) return static_cast<rlim_t>(std::stoll(line.substr(7))) * 1024;
  return 0;
}

// Each job runs in a process of its own, a fresh start of this test program with one BLAS thread (as
// the program runs under a limit), so that the library holds no buffer yet (its threads take theirs
// as it loads, and a fork would inherit them); this test is in it when the variable below gives the
// room, in MB, that its address-space limit leaves above what it maps, and the other one the job.
constexpr char room_variable[] = "FENMOR_TEST_BLAS_ROOM_MB";
constexpr char job_variable[] = "FENMOR_TEST_BLAS_JOB";
enum : int { solved = 0, out_of_memory = 42, wrong = 43, no_limit = 99 };

// The solve of a 3 x 3 system by ma50h's matrix-vector form.
bool dense_solve() {
  // Factors of diag(2, 4, 8) with unit L and no interchanges: x = b ./ diag.
  std::vector<float> a = {2, 0, 0, 0, 4, 0, 0, 0, 8};
  std::vector<std::int32_t> ipiv = {1, 2, 3};
  std::vector<float> b = {2, 8, 24};
  ma50h(false, 3, 3, FArrayView<const float, 2>(a.data(), {FBounds{1, 3}, FBounds{1, 3}}), 3,
        CI1(ipiv.data(), {FBounds{1, 3}}), F1(b.data(), {FBounds{1, 3}}), 1);
  return b == std::vector<float>{1, 2, 3};
}

// The factorization of a diagonally dominant n x n matrix by ma50f (panel width 0) or ma50g: with n
// 600, ma50f's every product is too long for the stack; with a panel of 16, ma50g's products are
// short and each panel ends in a triangular solve and a product of level 3. The BLAS takes its buffer
// once and keeps it, so the later calls need no room beyond it.
bool dense_factorization(std::int32_t n, std::int32_t panel) {
  std::vector<float> a(static_cast<std::size_t>(n) * n, 1.0f);
  for (std::int32_t i = 0; i < n; ++i) a[static_cast<std::size_t>(i) * n + i] = 2.0f * n;
  std::vector<std::int32_t> ipiv(static_cast<std::size_t>(n));
  std::int32_t rank = 0;
  const FArrayView<float, 2> view(a.data(), {FBounds{1, n}, FBounds{1, n}});
  const I1 pivots(ipiv.data(), {FBounds{1, n}});
  if (panel == 0) ma50f(n, n, view, n, 0.1f, pivots, rank);
  else ma50g(n, n, view, n, panel, 0.1f, pivots, rank);
  return rank == n;
}

// The job under the limit: the exit status says how it ended.
[[noreturn]] void job_under_limit(rlim_t room, const std::string& job) {
  const rlim_t mapped = mapped_now();
  const rlimit space{mapped + room, mapped + room};
  if (mapped == 0 || ::setrlimit(RLIMIT_AS, &space) != 0) ::_exit(no_limit);
  try {
    const bool right = job == "solve" ? dense_solve() : job == "products" ? dense_factorization(600, 0)
                                                                           : dense_factorization(64, 16);
    ::_exit(right ? solved : wrong);
  } catch (const std::bad_alloc&) {
    ::_exit(out_of_memory);
  }
}

// The exit status of the fresh start that does the job with room MB above what it maps, -1 when it
// did not end by itself within a minute.
int job_in_fresh_start(rlim_t room_mb, const std::string& job, const std::string& folder) {
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const char* threads = std::getenv("OPENBLAS_NUM_THREADS");
  const std::string kept = threads != nullptr ? threads : "";
  ::setenv(room_variable, std::to_string(room_mb).c_str(), 1);
  ::setenv(job_variable, job.c_str(), 1);
  ::setenv("OPENBLAS_NUM_THREADS", "1", 1);
  const long child = test_support::start_program(program, folder, {filter}, folder + "/out.txt");
  ::unsetenv(room_variable);
  ::unsetenv(job_variable);
  if (threads != nullptr) ::setenv("OPENBLAS_NUM_THREADS", kept.c_str(), 1); else ::unsetenv("OPENBLAS_NUM_THREADS");
  int status = 0;
  if (child <= 0 || !test_support::wait_child(static_cast<pid_t>(child), status, std::chrono::seconds(60), "the job"))
    return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The BLAS's buffer (about 128 MB) fits 200 MB of room once, not twice: a run that fits is not
// refused because the room is checked again after the buffer is taken.
TEST(BlasRoom, TheDenseKernelsEndByMemoryWhereTheBufferHasNoRoomAndRunWhereItHas) {
  if (const char* room = std::getenv(room_variable))
    job_under_limit(static_cast<rlim_t>(std::stoll(room)) << 20, std::getenv(job_variable));
  if (sanitized) GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
  ScratchDir dir;
  struct Row {
    const char* job;
    rlim_t room_mb;
    int outcome;
  };
  for (const Row& r : {Row{"solve", 24, out_of_memory}, Row{"solve", 400, solved}, Row{"products", 24, out_of_memory},
                       Row{"products", 200, solved}, Row{"panels", 24, out_of_memory}, Row{"panels", 200, solved}}) {
    SCOPED_TRACE(std::string(r.job) + ", " + std::to_string(r.room_mb) + " MB of room");
    const int got = job_in_fresh_start(r.room_mb, r.job, dir.path());
    if (got == no_limit) GTEST_SKIP() << "no address-space limit here";
    EXPECT_EQ(got, r.outcome) << file_bytes(dir.file("out.txt"));
  }
}

}  // namespace
