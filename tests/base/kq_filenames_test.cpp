// File names and paths: full path names under unix (and the windows rules), the length limit,
// short names, quotes, suffix removal, temporary names claimed exclusively, the existence test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/text/kq_words.hpp"
#include "tests/base/kq_words_testing.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using util_testing::run_end_status;

class KqFilenames : public util_testing::UtilTest {};

struct PathCase {
  std::string_view dir, rel, full;
};

TEST_F(KqFilenames, FullPathNamesUnderUnix) {
  const PathCase cases[] = {
      {"/work/run", "data/base.har", "/work/run/data/base.har"},
      {"/work/run", "../base.har", "/work/base.har"},
      {"/work/run", "../../x.har", "/x.har"},
      {"/work/run", "./base.har", "/work/run/base.har"},
      {"/work/run", "/data/base.har", "/data/base.har"},
      {"/work/run/", "base.har", "/work/run/base.har"},
      {"/work/run   ", "base.har   ", "/work/run/base.har"},
      {"/work/run", "a/./b/../c.har", "/work/run/a/c.har"},
      // Mended: a doubled separator is collapsed instead of making the rest absolute.
      {"/work/run", "data//x.har", "/work/run/data/x.har"},
      {"/work/run", ".//x.har", "/work/run/x.har"},
      // The root directory keeps its one separator.
      {"/", "x.har", "/x.har"},
      {"/a", "../x.har", "/x.har"},
      {"", "x.har", "x.har"},
  };
  for (const auto& c : cases) {
    FixedText<512> full;
    ErrorText e;
    kqflpn(c.dir, c.rel, text_out(full), e);
    EXPECT_EQ(full, c.full) << c.dir << " + " << c.rel;
    EXPECT_TRUE(e.blank());
  }
}

TEST_F(KqFilenames, FullPathNamesUnderWindows) {
  const PathCase cases[] = {
      {"C:\\work\\run", "data\\base.har", "C:\\work\\run\\data\\base.har"},
      {"C:\\work\\run", "..\\base.har", "C:\\work\\base.har"},
      {"C:\\work\\run", ".\\base.har", "C:\\work\\run\\base.har"},
      {"C:\\work\\run", "\\data\\base.har", "C:\\data\\base.har"},
      {"C:\\work\\run", "D:\\x.har", "D:\\x.har"},
      {"C:\\work\\run", "./base.har", "C:\\work\\run\\base.har"},
      {"C:\\work\\", "x.har", "C:\\work\\x.har"},
      {"C:\\work\\run", "..\\..\\x.har", "C:\\x.har"},
      {"C:\\work\\run", "a\\\\b", "C:\\b"},
  };
  for (const auto& c : cases) {
    FixedText<512> full;
    ErrorText e;
    kqflpn_platform("windows", '\\', c.dir, c.rel, text_out(full), e);
    EXPECT_EQ(full, c.full) << c.dir << " + " << c.rel;
  }
}

TEST_F(KqFilenames, IllegalCombinationsStop) {
  const struct {
    std::string_view platform;
    char sep;
    std::string_view dir, rel, shown, message;  // shown: the relative name at the level that fails
  } cases[] = {
      {"unix   ", '/', "/work", ".", ".", "E-Unexpected RelativeName starting with ."},
      {"unix   ", '/', "/work", "a/.hidden/x", ".hidden/x", "E-Unexpected RelativeName starting with ."},
      {"unix   ", '/', "work", "../x", "../x", "E-Expect / in DirectoryName here"},
      {"windows", '\\', "C:", "..\\x", "..\\x", "E-Expect \\ in DirectoryName here"},
  };
  for (const auto& c : cases) {
    FixedText<512> full;
    ErrorText e;
    cap.terminal.clear();
    EXPECT_EQ(run_end_status([&] { kqflpn_platform(c.platform, c.sep, c.dir, c.rel, text_out(full), e); }), 4)
        << c.rel;
    EXPECT_EQ(e.trimmed(), c.message);
    EXPECT_NE(terminal().find(" Making full path name. Illegal combination:"), std::string::npos);
    EXPECT_NE(terminal().find(" RelativeName=\"" + std::string(c.shown) + "\""), std::string::npos) << terminal();
  }
  FixedText<512> full;
  ErrorText e;
  EXPECT_EQ(run_end_status([&] { kqflpn_platform("vms    ", '/', "/a", "b", text_out(full), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected operating system: vms");
}

TEST_F(KqFilenames, LengthLimitIs512) {
  const std::string dir = "/" + std::string(500, 'd');
  FixedText<600> full;
  ErrorText e;
  kqflpn(dir, std::string(10, 'f'), text_out(full), e);  // 501 + 1 + 10 = 512
  EXPECT_EQ(full.len_trim(), 512u);
  EXPECT_EQ(run_end_status([&] { kqflpn(dir, std::string(11, 'f'), text_out(full), e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-Output name too long");
  EXPECT_TRUE(full.blank());
  EXPECT_NE(terminal().find("Length 513 of output name is larger than the allowed maximum of 512."), std::string::npos);
}

// The name only shown: what kqflpn forms, or nothing where kqflpn would stop, without a word said.
TEST_F(KqFilenames, FullPathNameOrNothingNeverStops) {
  const std::string dir = "/" + std::string(500, 'd');
  EXPECT_EQ(full_path_name_or_nothing("/runs/a", "../b/./c.cmf"), std::optional<std::string>("/runs/b/c.cmf"));
  EXPECT_EQ(full_path_name_or_nothing(dir, std::string(10, 'f')), dir + "/" + std::string(10, 'f'));  // 512
  for (const auto& [d, r] : {std::pair<std::string, std::string>{dir, std::string(11, 'f')},
                             {"/runs", ".sim.cmf"}, {"/runs", "/" + std::string(512, 'a')}})
    EXPECT_EQ(full_path_name_or_nothing(d, r), std::nullopt) << r;
  EXPECT_EQ(terminal(), "");
}

TEST_F(KqFilenames, ShortNamesQuotesAndSuffixes) {
  ErrorText e;
  for (auto [in, out] : {std::pair<std::string_view, std::string_view>{"/a/b.txt", "b.txt"}, {"b.txt", "b.txt"},
                         {"a/b/", ""}}) {
    FixedText<40> s;
    kqshfn(in, text_out(s), e);
    EXPECT_EQ(s, out) << in;
  }
  for (auto [in, out] : {std::pair<std::string_view, std::string_view>{"\"my file\"   ", "my file"},
                         {"\"a\"b", "\"a\"b"},
                         {"\"\"", "\"\""},
                         {"'a'", "'a'"},
                         {"\"open", "\"open"}}) {
    FixedText<20> s(in);
    kqomq(text_out(s), e);
    EXPECT_EQ(s, out) << in;
  }
  for (auto [in, out] : {std::pair<std::string_view, std::string_view>{"abc", "\"abc\""},
                         {"a b   ", "\"a b\""},
                         {"\"q\"", "\"q\""}}) {
    FixedText<20> s;
    kqadqn(in, text_out(s), e);
    EXPECT_EQ(s, out) << in;
  }
  FixedText<1> one;
  EXPECT_EQ(run_end_status([&] { kqadqn("x", text_out(one), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-OutputString too short");
  for (auto [in, out] : {std::pair<std::string_view, std::string_view>{"MODEL.HAR", "MODEL"},
                         {"\"m.har\"", "m"},
                         {".har", ".har"},
                         {"m.txt", "m.txt"}}) {
    FixedText<20> s(in);
    kqomsf(text_out(s), ".har", e);
    EXPECT_EQ(s, out) << in;
  }
  EXPECT_EQ(nlfnam("   ", 0), 1);
  EXPECT_EQ(nlfnam("ab  ", 0), 2);
}

// Runs in a fresh temporary directory of its own (no other process, another tree's or another
// user's run of these tests, picks the same name) made the current one.
class KqTempNames : public KqFilenames {
 protected:
  void SetUp() override {
    KqFilenames::SetUp();
    old_ = fs::current_path();
    fs::current_path(dir_.path());
  }
  void TearDown() override {
    fs::current_path(old_);
    KqFilenames::TearDown();
  }
  static void touch(const std::string& name) { std::ofstream(name) << "x"; }
  fs::path old_;
  ScratchDir dir_;
};

TEST_F(KqTempNames, SkipsTakenNamesAndClaimsTheFile) {
  touch("kqxx1.log");
  touch("kqxx2.log");
  FixedText<30> name;
  ErrorText e;
  kqtmpn(".log", text_out(name), e);
  EXPECT_EQ(name, "kqxx3.log");
  EXPECT_TRUE(fs::exists("kqxx3.log"));  // created at once, so no one else can take it
  kqtmpn(".log", text_out(name), e);
  EXPECT_EQ(name, "kqxx4.log");
  EXPECT_EQ(std::ifstream("kqxx1.log").get(), 'x');
}

TEST_F(KqTempNames, SkipsTheNameNotWantedInAnyCase) {
  FixedText<30> name;
  ErrorText e;
  kqtmn2(".log", "KQXX1.LOG", text_out(name), e);
  EXPECT_EQ(name, "kqxx2.log");
  kqtmn2(".log", "kqxx3.log", text_out(name), e);
  EXPECT_EQ(name, "kqxx1.log");
}

// The temporary LOG's name is listed in its early lock file before its file is made: a run killed
// between the two left an empty kqxx1.log that no lock file listed, and every later run left it. A
// name whose file is there already (a failed run keeps its LOG under it) is passed over with its
// early lock file let go.
TEST_F(KqTempNames, AListedNameIsInItsEarlyLockFileBeforeItsFileIsMade) {
  touch("kqxx1.log");
  FixedText<30> name;
  ErrorText e;
  listed_temporary_name(".log", " ", text_out(name), e);
  EXPECT_EQ(name, "kqxx2.log");
  EXPECT_EQ(std::ifstream("kqxx1.log").get(), 'x');
  EXPECT_FALSE(fs::exists("kqxx1.lck"));
  std::ifstream lock("kqxx2.lck");
  const std::string text((std::istreambuf_iterator<char>(lock)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find((fs::current_path() / "kqxx2.log").string() + "\n"), std::string::npos) << text;
  kq_run_lock::reset_for_tests();
}

// A living run holds the early lock file kqxx1.lck while its temporary LOG has gone (a servant keeps
// it for its whole run): the name kqxx1.log is free, but a run that took it would have no list of
// its early files, and a copy it made would stay for good once that run was killed. It takes kqxx2.
TEST_F(KqTempNames, AStemWhoseEarlyLockFileALivingRunHoldsIsPassedOver) {
  {
    std::ofstream("kqxx1.lck") << "FENMOR lock file\n" << ::getppid() << " work files\n";
  }
  const int other = ::open("kqxx1.lck", O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  FixedText<30> name;
  ErrorText e;
  listed_temporary_name(".log", " ", text_out(name), e);
  EXPECT_EQ(name, "kqxx2.log");
  EXPECT_FALSE(fs::exists("kqxx1.log"));
  std::ifstream lock("kqxx2.lck");
  const std::string text((std::istreambuf_iterator<char>(lock)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find((fs::current_path() / "kqxx2.log").string() + "\n"), std::string::npos) << text;
  ::close(other);
  kq_run_lock::reset_for_tests();
}

TEST_F(KqTempNames, TwoDigitNumbersThenTheStemThenAClearStop) {
  for (int k = 1; k <= 9; ++k) touch("kqxx" + std::to_string(k) + ".tmp");
  FixedText<30> name;
  ErrorText e;
  kqtmpn(".tmp", text_out(name), e);
  EXPECT_EQ(name, "kqx10.tmp");
  for (int k = 11; k <= 99; ++k) touch("kqx" + std::to_string(k) + ".tmp");
  kqtmpn(".tmp", text_out(name), e);
  EXPECT_EQ(name, "kqxxx.tmp");
  // Mended: with every name taken the run stops instead of handing out an existing name, saying which
  // files to remove.
  EXPECT_EQ(run_end_status([&] { kqtmpn(".tmp", text_out(name), e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-Every temporary name taken: remove unused kqxx1.tmp to kqxxx.tmp");
  EXPECT_EQ(std::ifstream("kqxxx.tmp").peek(), std::ifstream::traits_type::eof());  // untouched, still empty
  // Only the temporary LOG's names are those kept by runs that failed before their LOG was named:
  // these are said to be in the way and nothing more (before, they were said to be such LOGs).
  EXPECT_NE(terminal().find("  %% Every temporary file name is taken: kqxx1.tmp to kqx99.tmp and kqxxx.tmp all exist "
                            "in\n  '" + fs::current_path().string() +
                            "'.\n  Remove those files that no running program is using, then run again.\n"),
            std::string::npos)
      << terminal();
  EXPECT_EQ(terminal().find("LOG"), std::string::npos) << terminal();
}

TEST_F(KqTempNames, ExistenceTestIsForFilesOnly) {
  touch("present.txt");
  fs::create_directory("adir");
  bool exists = false;
  ErrorText e;
  kqflexst("present.txt   ", exists, e);
  EXPECT_TRUE(exists);
  kqflexst("absent.txt", exists, e);
  EXPECT_FALSE(exists);
  kqflexst("adir", exists, e);
  EXPECT_FALSE(exists);
}

}  // namespace
