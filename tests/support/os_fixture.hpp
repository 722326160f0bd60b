// Test fixture of the operating-system, framing-converter and file-opener tests: a fresh run state,
// a reset record I/O layer, a capturing console, a scratch directory that is also TEMP, and the
// run-control flags these routines read set (no echo, no framing test, no conversion, recovery on).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "tests/support/scratch_dir.hpp"

namespace test_support {

class OsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Puts the flags back as SetUp leaves them (after a fresh run state in the middle of a test).
  static void default_flags();
  // The status of the RunEnd that f throws; -1 when it returns.
  static int status_of(const std::function<void()>& f);
  // The terminal lines, each followed by a line end.
  std::string said() const;

  console::CapturingConsole cap;
  ScratchDir dir;
  ErrorText e;

 private:
  std::string saved_temp_;
  bool had_temp_ = false;
};

}  // namespace test_support
