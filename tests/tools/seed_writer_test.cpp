// The writer of the fuzz targets' seed corpora: two writers at once in one temporary folder, beside
// a folder planted under a name there, write the same whole seeds as a writer alone, never write
// through a link in the corpus, and leave nothing in the temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/program_run.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;

// Every file under dir by its name there, with its bytes.
std::map<std::string, std::string> tree(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir))
    if (!e.is_directory()) files[fs::relative(e.path(), dir).string()] = file_bytes(e.path().string());
  return files;
}

TEST(SeedWriter, TwoWritersAtOnceBesideAPlantedNameWriteTheSeedsOfOneAlone) {
  // Built beside the test programs.
  const std::string writer = (fs::read_symlink("/proc/self/exe").parent_path() / "fuzz_seed_writer").string();
  ASSERT_TRUE(fs::exists(writer)) << writer;
  ScratchDir dir;
  fs::create_directory(dir.file("tmp_alone"));
  const test_support::ProgramRun alone = test_support::run_program(
      "/bin/sh", dir.path(), {"-c", "TMPDIR=tmp_alone exec \"$0\" alone/corpus alone/regressions", writer});
  ASSERT_EQ(alone.status, 0) << alone.out << alone.err;
  const std::map<std::string, std::string> seeds = tree(dir.file("alone"));
  ASSERT_GT(seeds.size(), 40u);

  // A folder where the writer kept its scratch file under a fixed name, which it could neither
  // remove nor open; a seed's name in one corpus a link to a file of the user's.
  const std::string tmp = dir.file("tmp");
  fs::create_directories(tmp + "/fenmor_seed_file");
  make_file(tmp + "/fenmor_seed_file/keep.txt", "planted");
  const std::string seed = seeds.begin()->first;
  fs::create_directories(fs::path(dir.file("a/" + seed)).parent_path());
  make_file(dir.file("users.txt"), "the user's file");
  fs::create_symlink(dir.file("users.txt"), dir.file("a/" + seed));
  const test_support::ProgramRun both = test_support::run_program(
      "/bin/sh", dir.path(),
      {"-c", "export TMPDIR=tmp; \"$0\" a/corpus a/regressions & pa=$!; \"$0\" b/corpus b/regressions & pb=$!; "
             "wait $pa; a=$?; wait $pb; exit $((a + $?))",
       writer});
  EXPECT_EQ(both.status, 0) << both.out << both.err;
  EXPECT_TRUE(tree(dir.file("a")) == seeds);
  EXPECT_TRUE(tree(dir.file("b")) == seeds);
  EXPECT_FALSE(fs::is_symlink(dir.file("a/" + seed)));
  EXPECT_EQ(file_bytes(dir.file("users.txt")), "the user's file");
  EXPECT_EQ(tree(tmp), (std::map<std::string, std::string>{{"fenmor_seed_file/keep.txt", "planted"}}));
}

}  // namespace
