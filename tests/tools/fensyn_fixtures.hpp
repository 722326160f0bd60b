// What the tests of the synthetic database share: the statement table's kinds over a stretch of
// statements, and the fixture of the tests that write the files into a scratch directory.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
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

// The synthetic Command file with its Johansen line replaced by the statements given, the Equations
// file left out.
inline std::string with_method(const std::string& cmf, const std::string& statements) {
  std::istringstream in(cmf);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (line == "method = johansen ;") out += statements;
    else if (line.rfind("equations file = ", 0) != 0) out += line + "\n";
  }
  return out;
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
