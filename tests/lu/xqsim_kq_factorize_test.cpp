// The factorisation of a step's LHS on the default path: a regular LHS factorised with the store grown and the size
// line written; the singular and failure table (structural rank deficiency 1 and 2 with the names in quotes, a
// numerically dependent set as variables or as equations, duplicates and an out-of-range entry).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "lu/hooks.hpp"
#include "cmf/lu_settings.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_factorize.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/lu/reducible.hpp"
#include "tests/lu/unit_capture.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using reducible_matrix::Problem;
using reducible_matrix::reducible;
using unit_capture::v;

// The memory reports asked for, with the store size each gave.
std::vector<std::int32_t> memory_reports;
void record_memory_report(bool, std::int32_t, bool, bool, std::int32_t mmnz, std::int32_t, std::int32_t,
                          std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t, std::int32_t,
                          FArrayView<const std::int32_t, 1>, ErrorText&) {
  memory_reports.push_back(mmnz);
}

class FactorizeMatrix : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
    // No equation tables here: rows are named by the equations-matrix default ("number i").
    lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
    lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
    lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
  }
  void TearDown() override {
    xqmnz::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    vqinc5::ikeep1.deallocate();
    vqinc5::simrw.deallocate();
    vqinc5::iww.deallocate();
    vqinc1::totrow = 0;
    RunCapture::TearDown();
  }
  // The LHS in a store of len entries each and the step's work arrays; then the factorisation.
  void factorize(const Problem& p, std::int32_t len, bool rcpu = false, bool decomposetr = false) {
    xqmnz::reset_for_tests();
    xqmnz::allmnz2("p", len, len, len, e);
    for (std::int32_t k = 1; k <= p.ne(); ++k) {
      xqmnz::eqcoef(k) = p.t[k - 1].value;
      xqmnz::eqrow(k) = p.t[k - 1].row;
      xqmnz::eqcol(k) = p.t[k - 1].col;
    }
    vqinc1::totrow = p.n;
    vqinc5::ikeep1.allocate(10 * p.n + 7);
    vqinc5::ikeep1.fill(0);
    vqinc5::simrw.allocate(p.n);
    vqinc5::iww.allocate(9 * p.n);
    ma48i(v(cntl), v(icntl));
    errmes = "";
    status = status_of([&] {
      xqsim_kq::factorize_matrix(p.ne(), "xq", false, 0.1F, v(info), v(icntl), v(cntl), rcpu, true, decomposetr,
                                 errmes);
    });
  }
  bool shows(std::string_view piece) const {
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) return true;
    return false;
  }
  // The terminal lines from the first holding `from` on, each without its leading blank.
  std::vector<std::string> lines_from(std::string_view from, std::size_t count) const {
    std::vector<std::string> out;
    bool on = false;
    for (const auto& l : cap.terminal) {
      on = on || l.find(from) != std::string::npos;
      if (on && out.size() < count) out.push_back(l.empty() ? l : l.substr(1));
    }
    return out;
  }
  ScratchDir dir;
  ErrorText e, errmes;
  std::vector<std::int32_t> info = std::vector<std::int32_t>(12, 0), icntl = std::vector<std::int32_t>(9);
  std::vector<float> cntl = std::vector<float>(5);
  int status = -1;
};

TEST_F(FactorizeMatrix, RegularLhsIsFactorisedWithTheStoreGrown) {
  for (const bool rcpu : {false, true}) {
    cap.terminal.clear();
    store_records::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    const Problem p = reducible({25, 1, 30}, 17, 0.15);
    memory_reports.clear();
    lu_hooks::xqtmem = &record_memory_report;
    factorize(p, 2 * p.ne(), rcpu);
    lu_hooks::xqtmem = &lu_hooks::default_xqtmem;
    ASSERT_EQ(status, -1);
    EXPECT_EQ(info[0], 0);
    EXPECT_FALSE(is_error(errmes));
    EXPECT_TRUE(shows("(Calculating the LU decomposition.)"));
    EXPECT_TRUE(shows(" [Calling MA48BG.]"));
    EXPECT_TRUE(shows(" (Minimum size of MMNZ and MMNZ1 to allow LU decomposition by MA48 is " +
                      std::to_string(info[3]) + ".)"));
    EXPECT_EQ(memory_reports, std::vector<std::int32_t>{xqmnz::mmnz});  // one memory report after the growth
    EXPECT_GT(xqmnz::mmnz, 2 * p.ne());
    EXPECT_EQ(wqnz2::minnz, info[3]);
    EXPECT_EQ(wqnz2::minnz2, wqnz2::minnz1);
    EXPECT_EQ(xqnzbg::lhsnzbig, p.ne());
    EXPECT_EQ(cntl[1], 0.0F);  // the factorize ran without a threshold
    EXPECT_EQ(shows("[CPU time for KQLU analysis is "), rcpu);
    EXPECT_EQ(shows("[CPU time for MA48B is "), rcpu);
    EXPECT_EQ(shows("[CPU time for LU decomposition is "), rcpu);
  }
}

TEST_F(FactorizeMatrix, SingularAndFailureTable) {
  // Rows 1 and 2 only in column 1: structural rank 2.
  const Problem rank2{3, 3, {{1, 1, 1.0F}, {2, 1, 2.0F}, {3, 1, 1.0F}, {3, 2, 1.0F}, {3, 3, 1.0F}}};
  // Rows 1, 2 and 3 only in column 1 of four: structural rank 2, deficiency 2.
  const Problem rank2of4{4,
                         4,
                         {{1, 1, 1.0F}, {2, 1, 2.0F}, {3, 1, 3.0F}, {4, 1, 1.0F}, {4, 2, 1.0F}, {4, 3, 1.0F},
                          {4, 4, 1.0F}, {1, 1, 0.0F}}};
  // A block of order 40 whose input column 9 is a copy of column 5.
  Problem dependent = reducible({40}, 77, 0.15);
  dependent.t.erase(std::remove_if(dependent.t.begin(), dependent.t.end(), [](const auto& t) { return t.col == 9; }),
                    dependent.t.end());
  for (std::size_t k = 0, count = dependent.t.size(); k < count; ++k) {
    if (dependent.t[k].col == 5) dependent.t.push_back({dependent.t[k].row, 9, dependent.t[k].value});
  }
  Problem rank2of4_clean = rank2of4;
  rank2of4_clean.t.pop_back();
  Problem duplicated = reducible({6}, 3, 0.3);
  duplicated.t.push_back(duplicated.t.front());
  Problem out_of_range = reducible({6}, 3, 0.3);
  out_of_range.t.push_back({0, 2, 1.0F});
  struct Case {
    std::string name;
    Problem p;
    bool decomposetr;
    std::string text;                 // errmes after the call
    std::vector<std::string> expect;  // pieces shown on the terminal
    std::vector<std::string> block;   // lines in order from the first of them ("" none)
  };
  const std::vector<Case> cases{
      {"structural rank 2 of 3",
       rank2,
       false,
       "E-LHS structurally singular",
       {"%% Left-hand-side matrix is STRUCTURALLY singular.", "Structural rank is 2. Hence rank deficiency is 1.",
        "to solve for variable \"column 3\".", " Equation \"number 2\" would not be used."},
       {}},
      {"structural rank deficiency 2",
       rank2of4_clean,
       false,
       "E-LHS structurally singular",
       {"Structural rank is 2. Hence rank deficiency is 2.", "   to solve for the following 2 variables."},
       {"  column 3", "  column 4", "", " The following 2 equations would not be used.", "  number 2", "  number 3", ""}},
      {"dependent columns as variables",
       dependent,
       false,
       "E-LHS numerically singular",
       {"A singluarity has been detected during analysis stage", "The set of linear dependent variables is:",
        "%% Left-hand-side matrix is NUMERICALLY singular."},
       {}},
      {"dependent columns as equations",
       dependent,
       true,
       "E-LHS numerically singular",
       {"one set of linear dependent equations has been identified", "The set of linear dependent equations is:"},
       {}},
      {"duplicates", duplicated, false, "E--Problem detected in MA48A/MA48B", {"After call to ma48a, INFO(1) = 1."}, {}},
      {"out-of-range entry", out_of_range, false, "E--Problem detected in MA48A/MA48B",
       {"After call to ma48a, INFO(1) = 1."}, {}},
  };
  termination_types::activate_error_handling("xqvqeqb1_sing");
  for (const Case& c : cases) {
    cap.terminal.clear();
    xqsin1::lhsing = false;
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    factorize(c.p, 4 * c.p.ne(), false, c.decomposetr);
    const bool singular = c.text.find("LHS") != std::string::npos;
    EXPECT_EQ(status, singular ? -1 : 1) << c.name;  // only the singular-system stops return
    EXPECT_EQ(std::string(errmes.trimmed()), c.text) << c.name;
    EXPECT_EQ(xqsin1::lhsing, singular) << c.name;
    for (const auto& piece : c.expect) EXPECT_TRUE(shows(piece)) << c.name << ": " << piece;
    if (!c.block.empty()) {
      EXPECT_EQ(lines_from(c.block.front(), c.block.size()), c.block) << c.name;
    }
    if (singular) {
      EXPECT_FALSE(shows("[Calling MA48BG.]")) << c.name;
    }
    if (c.name == "dependent columns as variables" || c.name == "dependent columns as equations") {
      // The dependent set, one line per column after three blanks: columns 5 and 9.
      const std::string kind = c.decomposetr ? "number " : "column ";
      std::vector<std::string> listed;
      for (const auto& l : cap.terminal)
        if (l.rfind("    " + kind, 0) == 0) listed.push_back(l.substr(4));
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(listed, (std::vector<std::string>{kind + "5", kind + "9"})) << c.name;
    }
  }
  termination_types::deactivate_error_handling("xqvqeqb1_sing");
}

// A failed analysis whose report's stop returns (as under "simulation = closure-only") is not factorised.
TEST_F(FactorizeMatrix, FailedAnalysisIsNotFactorised) {
  const Problem p = reducible({10}, 4, 0.3);
  termination_types::activate_error_handling("xqvqen1clos");
  factorize(p, 2 * p.ne() - 1);
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(status, -1);
  EXPECT_EQ(info[0], -3);
  EXPECT_TRUE(shows("%% Not enough memory has been allocated to carry out"));
  EXPECT_FALSE(shows("[Calling MA48BG.]"));
}

}  // namespace
