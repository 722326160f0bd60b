// Operating-system services: platform word, copy, directories and their guarded delete, deletes with
// retries, environment values, the package directory and the control-character scan.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "base/platform/kq_os.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination_services.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqfile_dialogue.hpp"
#include "base/platform/platform.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/os_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {



// Drives the operating-system routines against real files in a scratch directory and real
// environment variables, then checks the disk, the output arguments and the captured terminal.
// Calls expected to end the run go through status_of, which gives the exit status, and said()
// gives the text shown. Failed copies and deletes end with status 1, a wrong argument or a text
// that does not fit with 4. The run remembers the directories it made and the value of KQDIR, so
// the order of calls within a test matters.
class OsServices : public test_support::OsFixture {};

TEST_F(OsServices, PlatformWord) {
  // The word fills all 7 places, so a routine that wrote only four letters would leave "unixows".
  FixedText<7> word("windows");
  kqwopsys(word);
  EXPECT_EQ(word.view(), "unix   ");
}

TEST_F(OsServices, CopyTakesNamesAsGivenOrQuoted) {
  const std::string from = dir.file("my data.har"), to = dir.file("b c.har");
  make_file(from, "abc");
  // Trailing blanks are dropped from the bare name and quotes from the quoted one, while the blank
  // inside each name has to survive.
  kqcpfl(from + "   ", "\"" + to + "\"", e);
  EXPECT_EQ(file_bytes(to), "abc");
  make_file(from, "second");
  kqcpfl("\"" + from + "\"", to, e);
  EXPECT_EQ(file_bytes(to), "second");
  // A name that a shell would read as two commands is just a (missing) file name.
  kqcpfl(dir.file("x; touch ") + dir.file("made"), to, e);
  // A shell would end one command at the semicolon and then run touch, which would create this
  // file.
  EXPECT_FALSE(std::filesystem::exists(dir.file("made")));
  EXPECT_EQ(file_bytes(to), "second");
  EXPECT_FALSE(is_error(e));
}

// A copy that a caller goes on to use stops the run when it fails, naming both files with the
// system's reason, and leaves the earlier target as it was; kqcpfl itself says nothing.
TEST_F(OsServices, AFailedCopyStopsTheRunOnlyWhereTheCallerUsesIt) {
  const std::string missing = dir.file("missing.har"), to = dir.file("to.har");
  make_file(to, "earlier");
  kqcpfl(missing, to, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(said(), "");
  // The two trailing blanks are padding; the message below has to show the name without them.
  EXPECT_EQ(status_of([&] { kqcpfl_or_stop(missing + "  ", to, "XQWFSL", e); }), 1);
  const std::string text = said();
  EXPECT_NE(text.find(" %% Could not copy file " + missing + " to " + to + ": No such file or directory."),
            std::string::npos) << text;
  EXPECT_NE(text.find("E-Could not copy " + missing), std::string::npos) << text;
  EXPECT_EQ(file_bytes(to), "earlier");
  make_file(dir.file("from.har"), "new");
  kqcpfl_or_stop(dir.file("from.har"), to, "XQWFSL", e);
  EXPECT_EQ(file_bytes(to), "new");
}

TEST_F(OsServices, DeleteFilesOnlyOfDirectoriesTheRunMade) {
  const std::string made = dir.file("work"), other = dir.file("other");
  // Only a directory made through kqmkdir may be emptied by kqdfld, so the other one is created
  // through the library and serves as the case to refuse.
  kqmkdir(made, e);
  ASSERT_TRUE(std::filesystem::is_directory(made));
  std::filesystem::create_directory(other);
  for (const std::string& d : {made, other}) {
    make_file(d + "/a.txt", "a");
    make_file(d + "/.hidden", "h");
    std::filesystem::create_directory(d + "/sub");
    make_file(d + "/sub/kept", "k");
  }
  EXPECT_TRUE(kqdfld(made + "/", e));
  EXPECT_FALSE(std::filesystem::exists(made + "/a.txt"));
  EXPECT_FALSE(std::filesystem::exists(made + "/.hidden"));
  EXPECT_TRUE(std::filesystem::exists(made + "/sub/kept"));  // subdirectories are not files

  // An empty why marks a name that must be accepted; otherwise it is a piece of the refusal text.
  // The quoted slash shows that quotes come off before the test for the root.
  struct Refused {
    std::string name;
    const char* why;
  } refused[] = {
      {"   ", "the directory name is blank"},
      {"/", "it is the root directory"},
      {"\"/\"", "it is the root directory"},
      {made + "/sub/..", ""},  // the same directory by another spelling is allowed
      {other, "this run did not create that directory"},
      {dir.path(), "this run did not create that directory"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.name);
    // Neighbouring rows expect the same reason, so an earlier message left here could satisfy the
    // search.
    cap.terminal.clear();
    make_file(made + "/again", "x");
    const bool deleted = kqdfld(r.name, e);
    if (std::string(r.why).empty()) {
      EXPECT_TRUE(deleted);
      EXPECT_FALSE(std::filesystem::exists(made + "/again"));
      continue;
    }
    EXPECT_FALSE(deleted);
    EXPECT_NE(said().find(r.why), std::string::npos) << said();
  }
  EXPECT_TRUE(std::filesystem::exists(other + "/a.txt"));
  EXPECT_TRUE(std::filesystem::exists(other + "/.hidden"));
  // A directory that already existed is not taken as made by the run.
  kqmkdir(other, e);
  EXPECT_FALSE(kqdfld(other, e));
  EXPECT_TRUE(std::filesystem::exists(other + "/a.txt"));
  // No side file is left in the current directory.
  EXPECT_FALSE(std::filesystem::exists("kqcrxxx.sti"));
}

TEST_F(OsServices, DeleteWithRetries) {
  platform::InstantSleep sleeps;
  const std::string f = dir.file("gone.txt");
  make_file(f, "x");
  kqd1fl(f, true, e);
  EXPECT_FALSE(std::filesystem::exists(f));
  EXPECT_EQ(sleeps.calls, 1);  // one attempt, one pause
  EXPECT_EQ(sleeps.total_seconds, 1);

  // Each method alone.
  make_file(f, "x");
  // Naming the method for a single attempt keeps the retries of kqd1fl from covering for a method
  // that does not work.
  kqtd1fl(f, delete_method_recio, e);
  EXPECT_FALSE(std::filesystem::exists(f));
  make_file(f, "x");
  kqtd1fl(f + "  ", delete_method_opsys, e);
  EXPECT_FALSE(std::filesystem::exists(f));

  // A missing file: nothing at all.
  sleeps.calls = 0;
  kqdflifex(dir.file("never"), true, e);
  // kqd1fl pauses even after a delete that works, as counted above, so zero pauses shows that no
  // attempt was started.
  EXPECT_EQ(sleeps.calls, 0);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(OsServices, FileThatCannotBeDeleted) {
  // A kernel file: it exists, is not a directory, and no one can delete it.
  const std::string stuck = "/proc/self/comm";
  if (!platform::file_exists(stuck)) GTEST_SKIP() << "no " << stuck;
  platform::InstantSleep sleeps;
  // The second argument decides what a failure means: false returns without an error, true ends
  // the run with status 1.
  kqd1fl(stuck, false, e);
  // 6 attempts, a pause after each and one more before each next (the record-I/O attempts add the
  // pauses of the closing routine's own retries).
  EXPECT_GE(sleeps.calls, 11);
  // Six pauses after the attempts and five before the next ones make the minimum of 11; the equal
  // sums fit pauses of one second each.
  EXPECT_EQ(sleeps.total_seconds, sleeps.calls);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(status_of([&] { kqd1fl(stuck, true, e); }), 1);
  const std::string text = said();
  EXPECT_NE(text.find(" Unable to delete file \"" + stuck + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("E-Unable to delete file"), std::string::npos) << text;
  // Attempts through record I/O must give their unit back even when they fail, or repeated
  // failures would use up the table. Units count from 1.
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kqbas1_variables::mmaxun); ++i)
    EXPECT_FALSE(kqbas1_variables::unitalloc[i]);
}

TEST_F(OsServices, UnknownDeleteMethodStops) {
  EXPECT_EQ(status_of([&] { kqtd1fl(dir.file("a"), "shell", e); }), 4);
  EXPECT_NE(said().find("E-Unexpected MethodToUse shell"), std::string::npos);
}

TEST_F(OsServices, EnvironmentValues) {
  const std::string long_value(600, 'v');
  // env_length is the size of the caller's text, of which two places stay free: with 10,
  // "abcdefghi" comes back as the 8 characters "abcdefgh". lenv counts leading blanks, so "  a b "
  // gives 5, and it is 1 and not 0 for an unset or blank value.
  struct Case {
    const char* what;
    const char* value;  // nullptr: unset
    std::size_t env_length;
    std::string expect;
    std::int32_t lenv;
  } cases[] = {
      {"unset", nullptr, 512, "", 1},
      {"blank", "   ", 512, "", 1},
      {"plain", "abc", 512, "abc", 3},
      {"leading blanks kept", "  a b ", 512, "  a b", 5},
      {"cut to the length minus 2", long_value.c_str(), 512, std::string(510, 'v'), 510},
      {"just fits", "abcdefgh", 10, "abcdefgh", 8},
      {"one too long", "abcdefghi", 10, "abcdefgh", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.value)
      ::setenv("FENMOR_TEST_VALUE", c.value, 1);
    else
      ::unsetenv("FENMOR_TEST_VALUE");
    // Filled with a mark, so that places behind the value which are not blanked survive trim_right
    // and fail the comparison.
    std::string env(c.env_length, '#');
    std::int32_t lenv = 0;
    kqgetenv("FENMOR_TEST_VALUE   ", std::span<char>(env.data(), env.size()), lenv, e);
    EXPECT_EQ(trim_right(env), c.expect);
    EXPECT_EQ(env.size(), c.env_length);
    EXPECT_EQ(lenv, c.lenv);
  }
  ::setenv("FENMOR_TEST_VALUE", std::string(5119, 'w').c_str(), 1);
  std::string env(512, ' ');
  std::int32_t lenv = 0;
  // Length decides between cutting and stopping: 600 characters were cut to 510 above, but 5119
  // end the run.
  EXPECT_EQ(status_of([&] { kqgetenv("FENMOR_TEST_VALUE", std::span<char>(env.data(), env.size()), lenv, e); }), 4);
  EXPECT_NE(said().find("E-ENV2 too short"), std::string::npos);
  ::unsetenv("FENMOR_TEST_VALUE");
}

TEST_F(OsServices, PackageDirectoryIsReadOnce) {
  const char* saved = std::getenv("KQDIR");
  // Copied at once, because the setenv calls below may invalidate the text getenv points to; saved
  // then serves only as a flag.
  const std::string keep = saved ? saved : "";
  ::setenv("KQDIR", "/opt/kq", 1);
  FixedText<512> env;
  std::int32_t lenv = 0;
  getkqdir(std::span<char>(env.data(), env.size()), lenv, e);
  EXPECT_EQ(env, "/opt/kq");
  EXPECT_EQ(lenv, 7);
  EXPECT_TRUE(kqbas1_variables::envkqdirdefined);
  ::setenv("KQDIR", "/elsewhere", 1);
  // The changed variable has no effect until fresh_run_state below drops the remembered value.
  getkqdir(std::span<char>(env.data(), env.size()), lenv, e);
  EXPECT_EQ(env, "/opt/kq");
  EXPECT_EQ(lenv, 7);

  test_support::fresh_run_state();
  ::unsetenv("KQDIR");
  getkqdir(std::span<char>(env.data(), env.size()), lenv, e);
  EXPECT_TRUE(env.blank());  // no default directory under "unix"
  EXPECT_EQ(lenv, 1);
  EXPECT_FALSE(kqbas1_variables::envkqdirdefined);
  // The two flags differ here: the lookup is done and remembered, but it found no value.
  EXPECT_TRUE(kqbas1_variables::envvaluekqdirknown);

  FixedText<511> small;
  // One place short of 512 is refused although the value is blank and already known, so the check
  // is on the buffer and not on the text.
  EXPECT_EQ(status_of([&] { getkqdir(std::span<char>(small.data(), small.size()), lenv, e); }), 4);
  EXPECT_NE(said().find("E-ENV too short"), std::string::npos);
  if (saved) ::setenv("KQDIR", keep.c_str(), 1);
}

TEST_F(OsServices, ControlCharacters) {
  // Characters in sp are replaced but not reported, and those in ig are left alone. Other control
  // characters are replaced and counted: for "\x02\x03" with \x03 in sp both turn blank, yet count
  // is 1.
  struct Case {
    const char* what;
    std::string in, sp, ig;
    std::string out;
    bool any;
    // first is a position counted from 1, with 0 for none. The row with \x7f, a, \x1f and a zero
    // byte has hits at 1, 3 and 4, so first is 1 and count is 3; it states its length because the
    // literal would otherwise end at the zero byte.
    std::int32_t first, count;
  } cases[] = {
      {"none", "plain text", "", "", "plain text", false, 0, 0},
      {"tab listed as special", "a\tb", "\t", "", "a b", false, 0, 0},
      {"carriage return", "ab\r", "", "", "ab ", true, 3, 1},
      {"ignored character stays", "a\rb\x01", "", "\r", "a\rb ", true, 4, 1},
      {"several, first noted", std::string("\x7f" "a\x1f\0", 4), "", "", " a  ", true, 1, 3},
      {"code 200 stays", "a\xc8z", "", "", "a\xc8z", false, 0, 0},
      {"special beats control", "\x02\x03", "\x03", "", "  ", true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Three places longer than the input, to show that the rest of the output is blanked.
    std::string out(c.in.size() + 3, '#');
    bool any = !c.any;
    std::int32_t first = -1, count = -1;
    kqrmcc2(c.in, c.sp, c.ig, ' ', true, std::span<char>(out.data(), out.size()), any, first, count, e);
    EXPECT_EQ(out, c.out + "   ");
    EXPECT_EQ(any, c.any);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(count, c.count);
    // kqrmcc replaces by blanks and gives no count; an output exactly as long as the input is
    // enough for it.
    std::string out2(c.in.size(), '#');
    kqrmcc(c.in, c.sp, c.ig, std::span<char>(out2.data(), out2.size()), any, first, e);
    EXPECT_EQ(out2, c.out);
    EXPECT_EQ(first, c.first);
  }
  // Another replacement character, and counting without an output text.
  std::string out(3, ' ');
  bool any = false;
  std::int32_t first = 0, count = 0;
  kqrmcc2("a\x01\x02", "", "", '?', true, std::span<char>(out.data(), out.size()), any, first, count, e);
  EXPECT_EQ(out, "a??");
  // With the flag false nothing is written, so an empty output is accepted and the count is still
  // made.
  kqrmcc2("a\x01\x02", "", "", '?', false, std::span<char>(), any, first, count, e);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(status_of([&] {
              kqrmcc2("abcd", "", "", ' ', true, std::span<char>(out.data(), out.size()), any, first, count, e);
            }),
            4);
  EXPECT_NE(said().find("E-OUTSTR not long enough"), std::string::npos);
}

}  // namespace
