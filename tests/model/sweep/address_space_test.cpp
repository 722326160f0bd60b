// Runs of the linear model's program under an address-space limit with the numbers of threads left
// to the program (the libraries' defaults, one thread a core): each ends cleanly, with its results or
// with status 1 and an E- line, never by a signal, never hanging and never ended by a library without
// a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/model/sweep/count_sweep.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using count_sweep::sanitized;

TEST(AddressSpaceLimit, TheRunEndsCleanlyAtEveryLimit) {
  if (sanitized) GTEST_SKIP() << "the sanitizer's shadow memory does not fit an address-space limit";
  ScratchDir dir;
  const fs::path built = fs::path(LINMODEL_BINARY).parent_path();
  for (const char* name : {"linmodel", "linmodel.axs", "linmodel.axt", "base.har"})
    fs::copy_file(built / name, fs::path(dir.path()) / name);
  make_file(dir.file("run.cmf"),
            "exogenous x ;\nrest endogenous ;\nshock x = uniform 10 ;\nmethod = euler ;\nsteps = 2 ;\n"
            "file base = base.har ;\nupdated file base = upd.har ;\nsolution file = lin ;\n"
            "verbal description = address-space limit ;\n");
  // Empty settings leave the numbers of threads to the program, as in a shell that sets none.
  const std::vector<std::string> library_defaults = {"OPENBLAS_NUM_THREADS=", "OMP_NUM_THREADS="};
  struct Row {
    rlim_t mb;
    std::optional<bool> results;  // the limit holds the run; either, where that depends on the cores
  };
  // 64 MB: the model's tables do not fit beside the stacks of the two threads a quarter of the limit
  // holds, which a run given two cores or more starts; with one core its one thread fits. From 128 MB
  // the run fits with fewer threads than cores.
  for (const Row& r : {Row{64, std::nullopt}, Row{128, true}, Row{256, true}, Row{512, true}}) {
    SCOPED_TRACE(std::to_string(r.mb) + " MB");
    const count_sweep::Limits limits{20.0, 400, r.mb, 0, 60.0};
    fs::remove(dir.file("upd.har"));
    const count_sweep::Outcome o = count_sweep::finish(
        count_sweep::start(dir.file("linmodel"), dir.path(), {"-cmf", "run.cmf"}, limits, library_defaults), limits);
    EXPECT_FALSE(o.killed) << o.out;
    EXPECT_EQ(o.signal, 0) << o.out;
    if (r.results.value_or(o.status == 0)) {
      EXPECT_EQ(o.status, 0) << o.out;
      EXPECT_TRUE(fs::exists(dir.file("upd.har"))) << o.out;
    } else {
      EXPECT_EQ(o.status, 1) << o.out;
      EXPECT_NE(count_sweep::e_line(o.out), "") << o.out;
      EXPECT_FALSE(fs::exists(dir.file("upd.har"))) << o.out;
    }
  }
}

}  // namespace
