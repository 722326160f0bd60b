// At a fatal error, a file the run created and had not finished is deleted; an input file stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/core/run_end.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

class FilesAtFatalError : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    kq_files::set_links({});  // the real end-of-run list
  }
  // input.txt opened as old, output.txt as new with one line written.
  void open_input_and_half_output() {
    {
      std::ofstream("input.txt") << "data\n";
    }
    const std::int32_t in = new_unit();
    const std::int32_t out = new_unit();
    std::int32_t recl = 0;
    bool ok = false;
    opseq(in, "input.txt", "old", "formatted", 0, recl, ok, errmes);
    ASSERT_TRUE(ok);
    opseq(out, "output.txt", "new", "formatted", 0, recl, ok, errmes);
    ASSERT_TRUE(ok);
    ASSERT_EQ(fio::write_line(out, "half"), 0);
  }
};

TEST_F(FilesAtFatalError, NewOutputIsDeletedInputIsKept) {
  ASSERT_NO_FATAL_FAILURE(open_input_and_half_output());
  const int status = stops([] { termination::error_stop("TEST", "E-Stopped mid-write", termination::user_err_id); });
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(std::filesystem::exists("output.txt"));
  EXPECT_TRUE(std::filesystem::exists("input.txt"));
}

// A stop that cannot return, met while a special handling would let error_stop return (the
// closure-only run), settles the files as any fatal error does: the unfinished output goes.
TEST_F(FilesAtFatalError, AStopThatCannotReturnSettlesTheFilesToo) {
  ASSERT_NO_FATAL_FAILURE(open_input_and_half_output());
  termination_types::activate_error_handling("xqvqen1clos");
  const int status =
      stops([] { termination::final_error_stop("TEST", "E-Stopped mid-write", termination::user_err_id); });
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(std::filesystem::exists("output.txt"));
  EXPECT_TRUE(std::filesystem::exists("input.txt"));
}

TEST_F(FilesAtFatalError, NormalEndKeepsNewOutput) {
  const std::int32_t out = new_unit();
  std::int32_t recl = 0;
  bool ok = false;
  opseq(out, "done.txt", "new", "formatted", 0, recl, ok, errmes);
  ASSERT_TRUE(ok);
  ASSERT_EQ(fio::write_line(out, "all"), 0);
  EXPECT_EQ(stops([] { termination::kqstop(""); }), 0);
  EXPECT_TRUE(std::filesystem::exists("done.txt"));
}

}  // namespace
