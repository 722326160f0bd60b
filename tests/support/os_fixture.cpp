// Test fixture of the operating-system, framing-converter and file-opener tests.
#include "tests/support/os_fixture.hpp"

#include <cstdlib>

#include "base/fio/fio.hpp"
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
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

// Surrounds each test with a known state and gives the process its console and TEMP back
// afterwards. The fresh run state comes first, because it would undo flags set before it. The old
// TEMP is kept in two members from here until TearDown, while status_of and said turn a run's end
// and its terminal output into values a test can compare.
void OsFixture::SetUp() {
  fresh_run_state();
  fio::testing::reset();
  nd_random_number::seed_random();  // temporary names differ as in a run
  console::install(&cap);
  default_flags();
  const char* t = std::getenv("TEMP");
  had_temp_ = t != nullptr;
  // Copied, because the setenv below may invalidate the pointer from getenv.
  if (t) saved_temp_ = t;
  ::setenv("TEMP", dir.path().c_str(), 1);
}

void OsFixture::TearDown() {
  // cap is a member of the fixture, so the console must let go of it before the fixture is
  // destroyed.
  console::install(nullptr);
  fio::testing::reset();
  // The flag tells an unset TEMP from an empty one; saved_temp_ is empty in both cases.
  if (had_temp_)
    ::setenv("TEMP", saved_temp_.c_str(), 1);
  else
    ::unsetenv("TEMP");
}

void OsFixture::default_flags() {
  ErrorText e;
  kqsefo(false);
  kqseci(false, e);
  kqstlf(false, e);
  kqsclf(false, false, e);
  kqsrec(true, e);
}

int OsFixture::status_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunEnd& end) {
    return end.status;
  }
  // Reached only when f returns; exceptions other than RunEnd pass through to the test.
  return -1;
}

std::string OsFixture::said() const {
  std::string s;
  for (const auto& l : cap.terminal) s += l + "\n";
  return s;
}

}  // namespace test_support
