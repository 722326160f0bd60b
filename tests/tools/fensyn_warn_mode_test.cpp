// Runs with "arithmetic problems = warn ;" on the synthetic database with one data value made so large
// that the arithmetic overflows: the problems go on as warnings, and a step's linear system or a result
// that would then hold a NaN or an infinity ends the run with its error, the earlier results kept whole;
// a run whose results all stay finite ends with "W-Have been arithmetic problems" and status 0, its
// results written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/tools/fensyn_fixtures.hpp"

namespace {

using FensynWarnMode = fensyn_fixtures::FilesTest;

std::int32_t int_at(const std::string& b, std::size_t p) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + p, 4);
  return v;
}

// The byte offset of the last value of the first values' record of a real header ("2R", or "RL" in
// full storage) of a header array file's bytes; 0 when the file has no such header.
std::size_t last_value(const std::string& b, const std::string& header) {
  std::vector<std::pair<std::size_t, std::size_t>> recs;  // payload offset, length
  for (std::size_t p = 0; p + 4 <= b.size();) {
    const auto n = static_cast<std::size_t>(int_at(b, p));
    recs.emplace_back(p + 4, n);
    p += 8 + n;
  }
  for (std::size_t k = 0; k + 2 < recs.size(); ++k) {
    const auto [off, n] = recs[k];
    if (n != 4 || b.compare(off, 4, header) != 0) continue;
    const std::string type = b.substr(recs[k + 1].first + 4, 6);
    if (type == "2RFULL") return recs[k + 2].first + recs[k + 2].second - 4;
    if (type == "RLFULL" && k + 4 < recs.size()) return recs[k + 4].first + recs[k + 4].second - 4;
    return 0;
  }
  return 0;
}

void set_last_value(const std::string& path, const std::string& header, float v) {
  std::string b = file_bytes(path);
  const std::size_t p = last_value(b, header);
  ASSERT_NE(p, 0U) << header;
  std::memcpy(b.data() + p, &v, 4);
  make_file(path, b);
}

struct Case {
  const char* file;
  const char* header;
  float value;
  const char* statements;  // of the Command file, beside "arithmetic problems = warn ;"
  int status;
  const char* report;   // the line that names the value, or the count of the problems
  const char* message;  // the run's error with the writer that refused it, or its last warning
  bool warned = true;   // an arithmetic problem reported before
};

TEST_F(FensynWarnMode, OnlyANonFiniteResultStopsTheRunAndKeepsTheEarlierResults) {
  const Case cases[] = {
      // A shock of 1e30 percent: the population's updated values overflow into the SLC file's
      // post-simulation values.
      {"shocks.har", "POP ", 1e30F, "", 1, "to be written to the Solution Coefficients (SLC) file is +Infinity.",
       "(ERROR RETURN FROM ROUTINE:XQWACV)\n (E-Coefficient value to be written is not a finite number)"},
      // A value of 1e30 in the data: the linear system's entries overflow, and its solution holds NaN.
      {"base.har", "C038", 1e30F, "", 1, "of the cumulative solution to be written to the Solution file is NaN.",
       "(ERROR RETURN FROM ROUTINE:XQCMST)\n (E-Solution value is not a finite number)"},
      // A value of 3e38 whose overflow leaves an infinity in a coefficient of the equations: the system
      // is refused before it is solved, naming the entry's equation and variable (the factorisation
      // called it numerically singular).
      {"base.har", "C075", 3e38F, "slc file = no ;\n", 1,
       "The entry of the equations matrix in the row of E_y1(\"r3\") and the column of del_indtaxr(\"r3\") is "
       "-Infinity.",
       "(ERROR RETURN FROM ROUTINE:XQEQB)\n (E-Equations matrix entry is not a finite number)"},
      // A shock of 3e38 percent: the right-hand side overflows, and is refused before the solve.
      {"shocks.har", "POP ", 3e38F, "slc file = no ;\n", 1,
       "The right-hand side of the row of E_del_qtaxrev(\"r3\") is +Infinity.",
       "(ERROR RETURN FROM ROUTINE:XQSIM1)\n (E-Right-hand side value is not a finite number)", false},
      // A value of 3e38 (1e30 no longer overflows there) whose overflow, in the cumulative solution's sums, leaves every result finite:
      // the run ends as warn mode asks, its results written.
      {"base.har", "C153", 3e38F, "", 0, " %%WARNING. There have been 1 arithmetic problems.",
       "  (The last was:\n   'Have been arithmetic problems')"},
      // A value whose overflow leaves an infinity in a coefficient of the SLC file, a file the run
      // deletes when it is not asked for: the results stay finite and the run ends as above.
      {"base.har", "C260", 3e38F, "slc file = no ;\n", 0, " %%WARNING. There have been",
       "  (The last was:\n   'Have been arithmetic problems')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string d = dir.file(std::string(c.header).substr(0, 3));
    std::filesystem::create_directories(d);
    std::ostringstream out, err;
    ASSERT_EQ(fensyn::run({"--program", FENMOR_BINARY, d}, out, err), 0) << err.str();
    const std::string cmf = "arithmetic problems = warn ;\n" + std::string(c.statements) + file_bytes(d + "/syn.cmf");
    make_file(d + "/syn.cmf", cmf);
    const test_support::ProgramRun clean = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    ASSERT_EQ(clean.status, 0) << clean.out;
    std::vector<std::string> earlier;
    const char* results[] = {"syn.sl4", "syn.slc", "base_upd.har", "switch_upd.har"};
    for (const char* f : results) earlier.push_back(file_bytes(d + "/" + f));

    set_last_value(d + "/" + c.file, c.header, c.value);
    const std::string input = file_bytes(d + "/" + c.file);
    const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(r.out.find("%WARNING. Have encountered the following arithmetic problem(s)") != std::string::npos,
              c.warned);
    EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    EXPECT_NE(r.out.find(c.message), std::string::npos);
    EXPECT_TRUE(file_bytes(d + "/" + c.file) == input);
    if (c.status == 0) {
      EXPECT_NE(r.out.find(" (The program has completed without error.)"), std::string::npos);
      EXPECT_FALSE(file_bytes(d + "/base_upd.har") == earlier[2]) << "base_upd.har is the earlier run's";
      continue;
    }
    for (std::size_t k = 0; k < earlier.size(); ++k)
      EXPECT_TRUE(file_bytes(d + "/" + results[k]) == earlier[k]) << results[k] << " is not the earlier run's";
  }
}

}  // namespace
