// The roots of the shared run directories of ctest runs: made and marked by their own run, and
// removed once that run has ended, but never a root of a ctest run in another PID namespace (whose
// process id means nothing here) nor a folder the code did not make.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/support/scratch_dir.hpp"
#include "tests/support/shared_dir.hpp"

namespace {

namespace fs = std::filesystem;
namespace sd = test_support::shared_dirs;

const std::string prefix = "fenmor_ctest_shared-";

// A folder in dir named as a root of id, with the owner mark mark ("" for none) and a file in it.
void plant_root(const ScratchDir& dir, const std::string& id, const std::string& mark) {
  const std::string root = dir.file(prefix + id);
  fs::create_directory(root);
  if (!mark.empty()) make_file(root + "/.owner", mark + "\n");
  make_file(root + "/run.out", "a shared run's output");
}

TEST(SharedDirs, OnlyMarkedRootsOfEndedRunsInThisNamespaceAreRemoved) {
  const std::string ns = sd::pid_namespace();
  const std::string other_ns = ns == "1" ? "2" : "1";
  const std::string me = std::to_string(static_cast<long>(::getpid()));
  const std::string living = sd::ctest_id(me);
  const std::string ended = ns + "-" + me + "-0";  // this process's id, another start time
  const struct {
    const char* what;
    std::string id, mark;
    bool removed;
  } cases[] = {
      {"ended, marked", ended, ended, true},
      {"living, marked", living, living, false},
      {"another namespace, its process unknown here", other_ns + "-999999999-12345", other_ns + "-999999999-12345",
       false},
      {"another namespace, an id of a living process here", other_ns + "-" + me + "-0", other_ns + "-" + me + "-0",
       false},

      {"ended, never marked", ns + "-999999999-12345", "", false},
      {"ended, marked for another id", ns + "-999999999-12345x", ns + "-999999999-12345", false},
  };
  ScratchDir dir;
  for (const auto& c : cases) plant_root(dir, c.id, c.mark);
  // A root of the earlier form, whose process is not known here.
  const std::string earlier = dir.file("fenmor_shared_ctest-999999999-12345");
  fs::create_directory(earlier);
  sd::remove_ended_roots(dir.path());
  EXPECT_TRUE(fs::exists(earlier));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fs::exists(dir.file(prefix + c.id)), !c.removed);
    if (!c.removed) {
      EXPECT_EQ(file_bytes(dir.file(prefix + c.id + "/run.out")), "a shared run's output");
    }
  }
}

// A link named as an ended root is not followed: the folder it leads to keeps its files.
TEST(SharedDirs, ALinkNamedAsAnEndedRootIsNotFollowed) {
  ScratchDir dir;
  const std::string ended = sd::pid_namespace() + "-" + std::to_string(static_cast<long>(::getpid())) + "-0";
  const std::string elsewhere = dir.file("elsewhere");
  fs::create_directory(elsewhere);
  make_file(elsewhere + "/.owner", ended + "\n");
  make_file(elsewhere + "/keep.txt", "k");
  fs::create_directory_symlink(elsewhere, dir.file(prefix + ended));
  sd::remove_ended_roots(dir.path());
  EXPECT_EQ(file_bytes(elsewhere + "/keep.txt"), "k");
}

// The first process of a run makes the root and marks it; the others join it as it is. A link or a
// file under the name is refused, and what it leads to stays as it was.
TEST(SharedDirs, ARootIsMadeAndMarkedOnceAndNeverTakenThroughALink) {
  ScratchDir dir;
  const std::string id = sd::ctest_id(std::to_string(static_cast<long>(::getpid())));
  const std::string root = sd::make_root(dir.path(), id);
  EXPECT_EQ(root, dir.file(prefix + id));
  EXPECT_EQ(file_bytes(root + "/.owner"), id + "\n");
  make_file(root + "/key.lock", "");
  EXPECT_EQ(sd::make_root(dir.path(), id), root);
  EXPECT_TRUE(fs::exists(root + "/key.lock"));

  const std::string elsewhere = dir.file("elsewhere");
  fs::create_directory(elsewhere);
  fs::create_directory_symlink(elsewhere, dir.file(prefix + "1-2-3"));
  EXPECT_THROW(sd::make_root(dir.path(), "1-2-3"), std::runtime_error);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  make_file(dir.file(prefix + "4-5-6"), "a file");
  EXPECT_THROW(sd::make_root(dir.path(), "4-5-6"), std::runtime_error);
  EXPECT_EQ(file_bytes(dir.file(prefix + "4-5-6")), "a file");
}

}  // namespace
