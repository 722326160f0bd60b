// What the tests of the synthetic database share: the statement table's kinds over a stretch of
// statements, and the fixture of the tests that write the files into a scratch directory.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn_fixtures {

// How many statements of each kind the table has from first to last.
inline std::map<std::string, int> kinds_between(const fensyn::Program& p, std::int32_t first, std::int32_t last) {
  std::map<std::string, int> kinds;
  for (std::int32_t ig = first; ig <= last; ++ig) ++kinds[p.rows.at(static_cast<std::size_t>(ig - 1)).kind];
  return kinds;
}

// Files written into a scratch directory; the engine's tables of open files reset after each test.
class FilesTest : public har_test::HarTest {
 protected:
  void TearDown() override {
    har_files::reset_for_tests();
    fio::testing::reset();
    HarTest::TearDown();
  }
  ScratchDir dir;
};

}  // namespace fensyn_fixtures
