// The fixture of the unit-table and file-opener tests.
#include "tests/support/units_fixture.hpp"

#include <unistd.h>

#include <filesystem>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"

// Gives each test a fresh run state, console output caught in `cap` and a scratch working
// directory, then puts the console, links and directory back. The file-handle links lead to two
// local functions that add to and erase from this static map, keyed by unit number. Because the
// map outlives a single test, SetUp empties it before the unit table is begun.
std::map<std::int32_t, UnitsTest::Registered> UnitsTest::registered;

namespace {
// A second registration of the same unit replaces the first.
void add_handle(std::int32_t unit, std::string_view desc, std::string_view action, std::string_view name) {
  UnitsTest::registered[unit] = {std::string(desc), std::string(action), std::string(name)};
}
void delete_handle(std::int32_t unit) { UnitsTest::registered.erase(unit); }
}  // namespace

void UnitsTest::SetUp() {
  test_support::fresh_run_state();
  kqsefo(false);  // the start-up default
  fio::testing::reset();
  console::install(&cap);
  kq_files::Links links;
  links.add_file_handle = &add_handle;
  links.delete_file_handle = &delete_handle;
  kq_files::set_links(links);
  registered.clear();
  sleeps = new platform::InstantSleep();
  // Files are named relative to a scratch directory, so names are short and known.
  previous_dir = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  std::int32_t u = 0;
  kquni2("begin", u, std::string_view(), errmes);
}

void UnitsTest::TearDown() {
  // Files are reset while the scratch directory is still current, since tests open them by
  // relative names.
  fio::testing::reset();
  std::filesystem::current_path(previous_dir);
  delete sleeps;
  kq_files::set_links({});
  console::install(nullptr);
}

int UnitsTest::stops(const std::function<void()>& f) {
  try {
    // Only RunEnd is caught; another exception passes through and fails the test.
    f();
  } catch (const RunEnd& e) {
    return e.status;
  }
  return -1;
}

std::int32_t UnitsTest::new_unit() {
  std::int32_t u = 0;
  kqunit("new", u, errmes);
  return u;
}
