// One changed number in a map of the synthetic database, run through the program: an element number
// of a subset read by numbers (maps.har), a set mapping's value (switch.har, base.har), and a
// subset's small set on the auxiliary table file, which the formulas, the equations' rows and the
// nest formulas then read the subset's map for. Each change ends the run with status 1 and its E-
// line, without a signal or a sanitizer report, the changed file left as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"

namespace {

using FensynMapValuesRun = fensyn_fixtures::FilesTest;

// The byte offset of value `index` (from 1) of the integer header `header` ("2I", one values'
// record after the 32 bytes that give its shape) of a header array file's bytes; 0 where the file
// has no such header or the header fewer values.
std::size_t int_value(const std::string& b, const std::string& header, std::int32_t index) {
  std::vector<std::pair<std::size_t, std::size_t>> recs;  // payload offset, length
  for (std::size_t p = 0; p + 4 <= b.size();) {
    std::int32_t n = 0;
    std::memcpy(&n, b.data() + p, 4);
    if (n < 0 || p + 8 + static_cast<std::size_t>(n) > b.size()) return 0;
    recs.emplace_back(p + 4, static_cast<std::size_t>(n));
    p += 8 + static_cast<std::size_t>(n);
  }
  for (std::size_t k = 0; k + 2 < recs.size(); ++k) {
    const auto [off, n] = recs[k];
    if (n != 4 || b.compare(off, 4, header) != 0) continue;
    if (b.compare(recs[k + 1].first + 4, 6, "2IFULL") != 0) return 0;
    const auto [data, length] = recs[k + 2];
    if (index < 1 || length < 32 + 4 * static_cast<std::size_t>(index)) return 0;
    return data + 32 + 4 * static_cast<std::size_t>(index - 1);
  }
  return 0;
}

struct Case {
  const char* what;
  const char* file;
  const char* header;
  std::int32_t index;
  std::int32_t value;
  const char* report;   // a line before the stop that names the change
  const char* message;  // the run's E- line
};

// At scale 1 set 913 (the flow table's nodes) has 11 elements, set 5 (the activities) 3, set 906
// (c01081's) 3; sets 66 and 98 have none and one. Subset 38 is set 20 in REG, 184 set 98 in set 2,
// 3371 the land-use nodes' subset that E_qcetland's rows read.
TEST_F(FensynMapValuesRun, AChangedNumberInAMapEndsWithItsError) {
  const char *value_range = "(E-Value out of range)", *mapping_range = "(E-Set mapping goes out of range)";
  const Case cases[] = {
      {"an element number one past its set", "maps.har", "A2OJ", 3, 12,
       "expected numbers between one and 11", value_range},
      {"an element number far past its set", "maps.har", "A2OJ", 3, 2147483647,
       "but one is equal to 2147483647.", value_range},
      {"element number zero", "maps.har", "A2OI", 1, 0, "but one is equal to 0.", value_range},
      {"a negative element number", "maps.har", "A2OI", 1, -1, "but one is equal to -1.", value_range},
      {"the next element's number", "maps.har", "A2OI", 2, 6, "found two equal to 6.", "(E-Values not distinct)"},
      {"an element number one past a set of 3", "maps.har", "A2PN", 1, 4, "expected numbers between one and 3",
       value_range},
      {"a mapping value one past its set", "switch.har", "C006", 3, 4, "", mapping_range},
      {"mapping value zero", "switch.har", "C006", 1, 0, "", mapping_range},
      {"a negative mapping value", "switch.har", "C006", 2, -1, "", mapping_range},
      {"a mapping value far past its set", "switch.har", "C006", 2, 2147483647, "", mapping_range},
      {"a mapping value in base.har one past its set", "base.har", "C0U1", 3, 4, "", mapping_range},
      {"mapping value zero in base.har", "base.har", "C0U1", 1, 0, "", mapping_range},
      {"a formula's subset over an empty small set", "fenmor.axt", "SSLS", 38, 66,
       "a formula asks for element 1 of subset 38, whose small set 66", "(E-Element 1 outside subset 38)"},
      {"an equation's subset over an empty small set", "fenmor.axt", "SSLS", 3371, 66,
       "submatrix s03536 asks for element 1 of subset 3371, whose small set 66",
       "(E-Element 1 outside subset 3371)"},
      {"a subset over a small set of one element", "fenmor.axt", "SSLS", 184, 98,
       "asks for element 2 of subset 184, whose small set 98", "(E-Element 2 outside subset 184)"},
  };
  const std::string d = dir.file("db");
  std::filesystem::create_directories(d);
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--program", FENMOR_BINARY, d}, out, err), 0) << err.str();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = d + "/" + c.file, original = file_bytes(path);
    const std::size_t at = int_value(original, c.header, c.index);
    ASSERT_NE(at, 0U) << c.header;
    std::string changed = original;
    std::memcpy(changed.data() + at, &c.value, 4);
    make_file(path, changed);
    const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    const std::string tail = r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0) + r.err;
    EXPECT_EQ(r.status, 1) << tail;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << tail;
    EXPECT_NE(r.out.find(c.report), std::string::npos) << c.report << "\n" << tail;
    for (const char* report : {"runtime error:", "AddressSanitizer", "LeakSanitizer"})
      EXPECT_EQ((r.out + r.err).find(report), std::string::npos) << tail;
    EXPECT_TRUE(file_bytes(path) == changed) << c.file << " changed by the run";
    make_file(path, original);
  }
}

}  // namespace
