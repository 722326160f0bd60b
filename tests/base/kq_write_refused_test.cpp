// The end of a run whose data the system refused to write: whatever stop handling is active, the run
// ends with the user's status and the line naming the file.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "base/files/kq_ioerr.hpp"
#include "base/output/kq_files_end.hpp"
#include "tests/support/run_capture.hpp"

namespace {

class WriteRefused : public test_support::RunCapture {};

// Handlings under which other stops return to their caller (the closure-only equations, the solve of
// a singular left-hand side, the arithmetic-error report's rewriter): a refused write is not one of
// those stops; the file's data are gone, so the run cannot go on.
TEST_F(WriteRefused, EndsTheRunUnderEveryStopHandling) {
  for (const char* handling : {"xqvqen1clos", "xqvqeqb1_sing", "xqierjqrwov2"}) {
    SCOPED_TRACE(handling);
    test_support::fresh_run_state();
    termination_types::activate_error_handling(handling);
    EXPECT_EQ(status_of([] { kq_write_refused("LHS.lu4", ENOSPC); }), 1);
    bool named = false;
    for (const std::string& l : cap.terminal)
      named = named || l.find("E-Error writing file 'LHS.lu4': No space left on device") != std::string::npos;
    EXPECT_TRUE(named);
    cap.terminal.clear();
  }
}

// A close refused on an input (a file the unit only read) is said as a failure of reading that file.
TEST_F(WriteRefused, AnInputIsSaidToBeRead) {
  test_support::fresh_run_state();
  EXPECT_EQ(status_of([] { kq_write_refused("example.cmf", EIO, true); }), 1);
  bool read = false, written = false;
  for (const std::string& l : cap.terminal) {
    read = read || l.find("E-Error reading file 'example.cmf': Input/output error") != std::string::npos;
    written = written || l.find("Error writing") != std::string::npos;
  }
  EXPECT_TRUE(read);
  EXPECT_FALSE(written);
}

}  // namespace
