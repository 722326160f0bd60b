// Platform services: files, program path, caption, environment, clocks, sleep and processes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

TEST(Platform, FileExistenceCopyDeleteAndDirectories) {
  ScratchDir dir;
  const std::string a = dir.file("a b.txt");  // a blank in the name is part of the name
  EXPECT_FALSE(platform::file_exists(a));
  make_file(a, "data");
  EXPECT_TRUE(platform::file_exists(a + "  "));  // trailing blanks ignored
  EXPECT_FALSE(platform::file_exists(dir.path()));  // a directory is not a file
  EXPECT_TRUE(platform::directory_exists(dir.path()));

  // A name that a shell would read as a second command is only a name here.
  const std::string odd = dir.file("x; touch hacked");
  ASSERT_TRUE(platform::copy_file(a, odd));
  EXPECT_EQ(file_bytes(odd), "data");
  EXPECT_FALSE(std::filesystem::exists(dir.file("hacked")));
  make_file(odd, "old");
  ASSERT_TRUE(platform::copy_file(a, odd));  // replaces
  EXPECT_EQ(file_bytes(odd), "data");
  std::string err;
  EXPECT_FALSE(platform::copy_file(dir.file("missing"), dir.file("c"), &err));
  EXPECT_FALSE(err.empty());

  ASSERT_TRUE(platform::make_directory(dir.file("sub/deeper")));
  EXPECT_TRUE(platform::directory_exists(dir.file("sub/deeper")));
  EXPECT_TRUE(platform::make_directory(dir.file("sub")));  // already there
  make_file(dir.file("sub/f1"), "1");
  make_file(dir.file("sub/f2"), "2");
  ASSERT_TRUE(platform::remove_files_in_directory(dir.file("sub")));
  EXPECT_FALSE(platform::file_exists(dir.file("sub/f1")));
  EXPECT_TRUE(platform::directory_exists(dir.file("sub/deeper")));  // directories stay

  ASSERT_TRUE(platform::remove_file(a));
  EXPECT_FALSE(platform::file_exists(a));
  EXPECT_FALSE(platform::remove_file(a, &err));
  EXPECT_FALSE(platform::remove_file(dir.file("sub")));  // never a directory
}

TEST(Platform, ProgramPathDirectoryEnvironmentCaption) {
  const auto self = platform::program_path();
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(std::filesystem::path(*self).filename(), "test_base");  // this test program
  EXPECT_EQ(platform::current_directory(), std::filesystem::current_path().string());
  ::setenv("FENMOR_PLATFORM_TEST", "value 1", 1);
  EXPECT_EQ(platform::get_env("FENMOR_PLATFORM_TEST"), "value 1");
  ::unsetenv("FENMOR_PLATFORM_TEST");
  EXPECT_FALSE(platform::get_env("FENMOR_PLATFORM_TEST").has_value());
  if (platform::file_exists("/etc/os-release")) {
    const auto caption = platform::os_caption();
    ASSERT_TRUE(caption.has_value());
    EXPECT_FALSE(caption->empty());
    EXPECT_EQ(caption->find('"'), std::string::npos);
  }
}

// There is no "wmic" here: the caption query gives its failure text, blank-padded to 128 characters.
TEST(Platform, WmicCaptionQueryGivesItsFailureText) {
  const FixedText<128> caption = kqjobs::kqosversionwmic();
  EXPECT_EQ(caption.trimmed(), "Unknwon/ Error retrieving info");
  EXPECT_EQ(caption.view().size(), 128U);
}

TEST(Platform, ClocksMoveForward) {
  const std::int64_t t0 = platform::tick_count();
  const double c0 = platform::cpu_time();
  volatile double x = 0;
  for (int i = 0; i < 2000000; ++i) x = x + 1.0;
  EXPECT_GE(platform::tick_count(), t0);
  EXPECT_GE(platform::cpu_time(), c0);
  EXPECT_EQ(platform::tick_rate(), 1000000);
  const platform::DateTime d = platform::now();
  EXPECT_GE(d.year, 2000);
  EXPECT_GE(d.month, 1);
  EXPECT_LE(d.month, 12);
}

// While an InstantSleep lives, no sleep reaches the sleep function that was in use (here one that
// counts in place of the real sleep); once it ends, that one is in use again.
TEST(Platform, SleepCanBeMadeInstant) {
  int outer_calls = 0;
  const platform::SleepFunction kept = platform::set_sleep_function([&outer_calls](int) { ++outer_calls; });
  {
    platform::InstantSleep instant;
    platform::sleep_seconds(1);
    platform::sleep_seconds(3);
    EXPECT_EQ(instant.calls, 2);
    EXPECT_EQ(instant.total_seconds, 4);
  }
  EXPECT_EQ(outer_calls, 0);
  platform::sleep_seconds(2);
  EXPECT_EQ(outer_calls, 1);
  platform::set_sleep_function(kept);
}

TEST(Platform, SpawnPassesWordsWithoutAShell) {
  ScratchDir dir;
  const auto echo = platform::find_program("echo");
  if (!echo) GTEST_SKIP() << "no echo program";
  const std::string out = dir.file("out.txt");
  const long pid = platform::spawn_process(*echo, {"a  b", "$HOME", "; ls"}, out);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(platform::wait_process(pid), 0);
  EXPECT_EQ(file_bytes(out), "a  b $HOME ; ls\n");
  std::string err;
  EXPECT_EQ(platform::spawn_process(dir.file("nothing"), {}, "", &err), -1);
  EXPECT_FALSE(err.empty());
}

}  // namespace
