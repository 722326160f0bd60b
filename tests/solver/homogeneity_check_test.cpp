// Tests of the homogeneity check of the equations on a hand-made column-sorted matrix: row sums by
// VPQ type and kind, the ratio and error metrics, the LOG report, the report file and the stops.
#include "solver/homogeneity_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "solver/homogeneity_report.hpp"
#include "tests/solver/homogeneity_fixture.hpp"

namespace {

using homogeneity_test::Eq;
using homogeneity_test::Var;
using S = std::vector<std::string>;

struct Entry {
  std::int32_t row, col;
  float value;
};

class HomogeneityCheck : public homogeneity_test::Homogeneity {
 protected:
  void SetUp() override {
    Homogeneity::SetUp();
    model();
  }
  void model() {
    homogeneity_test::lev_values = {200.0F, 400.0F};
    homogeneity_test::lev_doubles = {200.0, 400.0};
    // Columns: pv 1, pp 2, qq 3, nn 4, uu 5, dc 6-7 (levels 200 and 400 from LEV), dk 8 (level 50),
    // dz 9 (no level); bb is backsolved and has no column.
    variables({{"pv", 'c', 'v', 'p', 1, 0, ""},
               {"pp", 'c', 'p', 'p', 1, 0, ""},
               {"qq", 'c', 'q', 'p', 1, 0, ""},
               {"nn", 'c', 'n', 'p', 1, 0, ""},
               {"uu", 'c', 'u', 'p', 1, 0, ""},
               {"dc", 'c', 'v', 'c', 2, 1, ""},
               {"dk", 'c', 'v', 'c', 1, -1, "50"},
               {"dz", 'c', 'v', 'c', 1, 0, ""},
               {"bb", 'b', 'u', 'p', 1, 0, ""}});
    // Rows: E_bal 1, E_pfactorprice 2-3, E_tie 4-5, E_tiny 6, E_untested 7, E_many 8, E_dk 9.
    equations({{"E_bal", 'c', 0},
               {"E_pfactorprice", 'c', 1},
               {"E_tie", 'c', 1},
               {"E_tiny", 'c', 0},
               {"E_untested", 'c', 0},
               {"E_back", 'b', 0},
               {"E_many", 'c', 15},
               {"E_dk", 'c', 0}});
    entries = {{1, 1, 1.0F},   {1, 2, -1.0F},        // balanced
               {2, 1, 1.0F},   {2, 6, 1.0F},         // S = 1 + 2, A = 3: metric 1
               {3, 2, 0.5F},   {3, 7, -0.125F},      // 0.5 - 4 * 0.125 = 0
               {4, 1, 3.0F},   {4, 2, -1.0F},        // S 2, A 4: metric 0.5
               {5, 1, 1.5F},   {5, 2, -0.5F},        // S 1, A 2: metric 0.5 again
               {6, 1, 1e-7F},                        // A at most 1e-6: metric 1e-7
               {7, 5, 1.0F},   {7, 3, 5.0F},  {7, 1, 0.25F}, {7, 9, 3.0F},  // untested
               {9, 8, 2.0F},   {9, 2, -1.0F}, {9, 4, 7.0F}};              // 0.5 * 2 - 1 = 0
    kqbas1_variables::cmdfil = "model.cmf";
    vqinc1::pgdsim = false;
    xqbas1::homotypetocheck = 'n';
    xqbas1::usedoublec = false;
  }
  void TearDown() override {
    xqbas1::homotypetocheck = ' ';
    xqbas1::usedoublec = false;
    Homogeneity::TearDown();
  }
  // Sorts the entries by column, sets the column starts and runs the check.
  void run() {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.col < b.col; });
    const auto n = static_cast<std::int32_t>(entries.size());
    coef.clear();
    rows.clear();
    cols.clear();
    for (const Entry& x : entries) {
      coef.push_back(x.value);
      rows.push_back(x.row);
      cols.push_back(x.col);
    }
    vqinc5::colptr.allocate(vqinc1::totcol + 1);
    for (std::int32_t j = 1; j <= vqinc1::totcol + 1; ++j) {
      std::int32_t first = n + 1;
      for (std::int32_t p = n; p >= 1; --p)
        if (cols[static_cast<std::size_t>(p - 1)] >= j) first = p;
      vqinc5::colptr(j) = first;
    }
    ErrorText e;
    homotest::xqhomot(n, n, FArrayView<const float, 1>(coef.data(), {FBounds{1, n}}),
                      FArrayView<const std::int32_t, 1>(rows.data(), {FBounds{1, n}}),
                      FArrayView<const std::int32_t, 1>(cols.data(), {FBounds{1, n}}), "PROGNAME", e);
  }
  std::vector<Entry> entries;
  std::vector<float> coef;
  std::vector<std::int32_t> rows, cols;
};

TEST(CalcRatio, Cases) {
  const std::vector<std::tuple<double, float, float>> cases = {
      {5.0, 0.0F, 0.0F},          // A = 0
      {3.0, 3.0F, 1.0F},          // plain ratio
      {-2.0, 4.0F, -0.5F},        // signed
      {1e-7, 1e-7F, 1e-7F},       // A at most 1e-6: the smaller of the ratio and A
      {5e-7, 1e-6F, 1e-6F},       // A exactly 1e-6
      {-1e-7, 1e-7F, -1.0F},      // a negative ratio is left alone
      {2e-6, 4e-6F, 0.5F}};       // A above 1e-6
  for (const auto& [s, a, want] : cases) EXPECT_FLOAT_EQ(homotest::calcratio(s, a), want) << s << " / " << a;
}

TEST_F(HomogeneityCheck, LogReport) {
  run();
  const std::string t = terminal();
  const std::string want =
      " =================================== NOMINAL homogeneity check ===================================\n"
      " \n"
      " ------------------------------ Variables with unspecified VPQ Type ------------------------------\n"
      "  \n"
      "     uu\n"
      "     bb\n"
      " \n"
      " --------------------------- VARIABLE(CHANGE) without ORIG_LEVEL value ---------------------------\n"
      "  \n"
      "     dz\n"
      " \n"
      " ------------------------ Equation blocks containing untested Components -------------------------\n"
      "  \n"
      "     E_untested           :: 1 out of 1 could not be tested\n"
      " \n"
      " ------------ Summary of fully specified Equation components with nonzero metric (NZM) -----------\n"
      "  \n"
      "      Equation Block | MaxErrMet in Block |    nNZM  / nEquation| Component with MaxErrMet\n"
      "     ----------------|--------------------|---------------------|-----------------------------------------\n";
  EXPECT_NE(t.find(want), std::string::npos) << t;
  // The failing blocks by decreasing metric; the first of two equal rows of E_tie is reported.
  EXPECT_TRUE(said("     E_pfactorprice  |            1.000000|         1/2         | (\"c1\")\n"
                   "     E_tie           |           0.5000000|         2/2         | (\"c1\")\n"
                   "     E_tiny          |       1.0000000E-07|         1/1         |\n"
                   " \n"))
      << t;
  // The balanced and the untested blocks are not in the table.
  EXPECT_FALSE(said("     E_bal           |")) << t;
  EXPECT_FALSE(said("     E_untested      |")) << t;
  EXPECT_FALSE(said("     E_dk            |")) << t;
  EXPECT_TRUE(said("Sorry, cannot write values for equation \"E_many\" to HA file")) << t;
  EXPECT_TRUE(said("  since number of equation arguments is 15.")) << t;
  EXPECT_TRUE(said(" Equation row sum info written to Homogeneity Report file:\n    model-nhomo-check.har.")) << t;
  EXPECT_TRUE(said(" ================================= END OF NOMINAL homogeneity check ================================"))
      << t;
}

TEST_F(HomogeneityCheck, ReportFile) {
  run();
  ASSERT_TRUE(std::filesystem::exists("model-nhomo-check.har")) << terminal();
  std::vector<std::byte> bytes;
  const auto hs = headers("model-nhomo-check.har", bytes);
  std::vector<std::string> names;
  for (const auto& h : hs) names.push_back(h.name);
  // After the creation records: VPQT, CVPQ, the summary and one header per condensed equation,
  // 0006 (E_many, 15 arguments) skipped.
  const auto at = std::find(names.begin(), names.end(), "VPQT");
  ASSERT_NE(at, names.end());
  EXPECT_NE(at, names.begin());
  EXPECT_EQ(S(at, names.end()), S({"VPQT", "CVPQ", "0000", "0001", "0002", "0003", "0004", "0005", "0007"}));
  const auto* vpqt = find(hs, "VPQT");
  EXPECT_EQ(trim_right(vpqt->longname), "VPQN (all var). v=Value, p=Price, q=Quantity, n=None, u=Unspecified");
  const auto* cvpq = find(hs, "CVPQ");
  EXPECT_EQ(trim_right(cvpq->longname), "VPQN (condensed var). v=Value,p=Price,q=Quantity,n=None,u=Unspecified");
  EXPECT_EQ(har_readback::strings_1c(cvpq->data, 17),
            S({"pv              v", "pp              p", "qq              q", "nn              n", "uu              u",
               "dc              v", "dk              v", "dz              v"}));
  EXPECT_EQ(har_readback::strings_1c(vpqt->data, 17).back(), "bb              u");
  // The summary: elements, then per block AllTerm1Not0, MaxErrMet, EqSum, EqRat, EqSumABS.
  const auto* sum = find(hs, "0000");
  ASSERT_EQ(sum->set_blocks.size(), 2u);
  EXPECT_EQ(har_readback::strings_1c(sum->set_blocks[0], 12),
            S({"E_bal       ", "E_pfac..rice", "E_tie       ", "E_tiny      ", "E_untested  ", "E_many      ",
               "E_dk        "}));
  EXPECT_EQ(har_readback::strings_1c(sum->set_blocks[1], 12),
            S({"AllTerm1Not0", "MaxErrMet   ", "EqSum       ", "EqRat       ", "EqSumABS    "}));
  EXPECT_EQ(trim_right(sum->longname), "Summary across all condensed eq. First col=1 if all terms used");
  const std::vector<double> v = har_readback::values_v1(*sum, 35);
  auto cell = [&](int eq, int col) { return v[static_cast<std::size_t>((col - 1) * 7 + eq - 1)]; };
  const std::vector<std::vector<double>> want = {
      {1, 0, 0, 0, 2},              // E_bal: balanced, the A of its first row
      {1, 1, 3, 1, 3},              // E_pfactorprice: row 1 (of the block)
      {1, 0.5, 2, 0.5, 4},          // E_tie: the first of the equal rows
      {1, 1e-7, 1e-7, 1e-7, 1e-7},  // E_tiny
      {0, 0, 0, 0, 0.25},           // E_untested: not fully tested, no metric
      {1, 0, 0, 0, 0},              // E_many: no entries
      {1, 0, 0, 0, 2}};             // E_dk: the constant level 50
  for (int eq = 1; eq <= 7; ++eq)
    for (int col = 1; col <= 5; ++col)
      EXPECT_NEAR(cell(eq, col), want[eq - 1][col - 1], 1e-9) << "block " << eq << " column " << col;
  // The block of E_pfactorprice: coefficient name, long name, rows x details.
  const auto* b2 = find(hs, "0002");
  EXPECT_EQ(b2->se.text(16, 12), "E_pfac@@rice");
  EXPECT_EQ(trim_right(b2->longname), "E_pfactorprice       All info available here");
  ASSERT_GE(b2->dims.size(), 2u);
  EXPECT_EQ(b2->dims[0], 2);
  EXPECT_EQ(b2->dims[1], 4);
  EXPECT_EQ(har_readback::values_v1(*b2, 8), (std::vector<double>{3, 0, 1, 0, 3, 1, 1, 1}));
  const auto* b1 = find(hs, "0001");
  EXPECT_EQ(b1->se.text(16, 12), "E_bal       ");
  const auto* b5 = find(hs, "0005");
  EXPECT_EQ(trim_right(b5->longname), "E_untested           Some info not available here");
  EXPECT_EQ(har_readback::values_v1(*b5, 4), (std::vector<double>{0.25, 1, 0.25, 0}));
}

TEST_F(HomogeneityCheck, RowsThatAreNotANumberFail) {
  // One entry of the fixture made a NaN or an infinity: a row whose sums are not a number fails (listed
  // first, its metric NaN in the LOG and the largest float on file, untested entries or not); one in an
  // untested column is not summed and changes nothing. The other blocks keep their results.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float big = std::numeric_limits<float>::max();
  struct Case {
    const char* what;
    std::int32_t row, col;
    float value;
    const char* line;  // the first line of the table, or nullptr when the block stays out of it
    int block;         // its position among the condensed equations
    std::vector<double> summary;  // its AllTerm1Not0, MaxErrMet, EqSum, EqRat, EqSumABS on file
  };
  const std::vector<Case> cases = {
      {"NaN", 1, 2, nan, "     E_bal           |                 NaN|         1/1         |", 1, {1, big, big, big, big}},
      {"infinity", 1, 2, -inf, "     E_bal           |                 NaN|         1/1         |", 1,
       {1, big, -big, big, big}},
      {"NaN in a row with an untested entry", 7, 1, nan,
       "     E_untested      |                 NaN|         1/1         |", 5, {0, big, big, big, big}},
      {"NaN in an untested column", 7, 5, nan, nullptr, 5, {0, 0, 0, 0, 0.25}}};
  const std::string rule =
      "     ----------------|--------------------|---------------------|-----------------------------------------\n";
  for (const Case& c : cases) {
    model();
    for (Entry& x : entries)
      if (x.row == c.row && x.col == c.col) x.value = c.value;
    cap.terminal.clear();
    std::filesystem::remove("model-nhomo-check.har");
    run();
    const std::string t = terminal();
    if (c.line)
      EXPECT_NE(t.find(rule + c.line + "\n"), std::string::npos) << c.what << "\n" << t;
    else
      EXPECT_NE(t.find(rule + "     E_pfactorprice  |"), std::string::npos) << c.what << "\n" << t;
    EXPECT_TRUE(said("     E_pfactorprice  |            1.000000|         1/2         | (\"c1\")\n")) << c.what;
    EXPECT_TRUE(said("     E_tiny          |       1.0000000E-07|         1/1         |\n")) << c.what;
    std::vector<std::byte> bytes;
    const auto hs = headers("model-nhomo-check.har", bytes);
    EXPECT_EQ(nonfinite_headers(hs), std::vector<std::string>()) << c.what;
    const std::vector<double> v = har_readback::values_v1(*find(hs, "0000"), 35);
    for (int col = 1; col <= 5; ++col)
      EXPECT_NEAR(v[static_cast<std::size_t>((col - 1) * 7 + c.block - 1)], c.summary[static_cast<std::size_t>(col - 1)],
                  1e-9)
          << c.what << " column " << col;
    EXPECT_NEAR(v[static_cast<std::size_t>(1 * 7 + 1)], 1.0, 1e-9) << c.what;  // E_pfactorprice's metric
  }
}

TEST_F(HomogeneityCheck, RealCheckAndDoubleLevels) {
  // The real check moves values and quantities: E_bal (pv - pp) now fails and the E_untested row
  // takes qq's 5; the double-precision levels give the same row sums.
  xqbas1::homotypetocheck = 'r';
  xqbas1::usedoublec = true;
  homogeneity_test::lev_values = {-1.0F, -1.0F};  // only the double-precision copy is read
  run();
  EXPECT_TRUE(said(" ===================================== REAL homogeneity check ====================================")) << terminal();
  EXPECT_TRUE(said("     E_bal           |")) << terminal();
  EXPECT_TRUE(said("     E_pfactorprice  |")) << terminal();
  EXPECT_TRUE(said("END OF REAL homogeneity check")) << terminal();
  std::vector<std::byte> bytes;
  const auto hs = headers("model-rhomo-check.har", bytes);
  const std::vector<double> v = har_readback::values_v1(*find(hs, "0002"), 8);
  EXPECT_NEAR(v[0], 3.0, 1e-9);  // row 1: pv 1 + dc at 200 / 100
  EXPECT_NEAR(v[1], -0.5, 1e-9);  // row 2: pp untouched, dc at 400 / 100 times -0.125
}

TEST_F(HomogeneityCheck, Stops) {
  struct Case {
    const char* what;
    std::function<void()> change;
    int status;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"VPQ type", [] { jqxqcom1::vcvpqtype(2) = "x"; }, 4, "(E-Unexpexted VPQType: x for pp)"},
      {"level text", [] { jqxqcom1::vclevc(7) = "fifty"; }, 1, "(E-VCLEVC conversion error)"},
      {"level size", [] { homogeneity_test::lev_values = {200.0F, 400.0F, 600.0F}; }, 1,
       "(E-LEV has 3 values, dc 2 components)"},
      {"columns", [] { vqinc1::totcol = 10; }, 4, "(E-Expect EqMatrixCol=TOTCOL)"},
      {"fewer columns", [] { vqinc1::totcol = 8; }, 4, "(E-Expect EqMatrixCol=TOTCOL)"},
      {"condensed count", [] { vqinc1::numcvc = 9; }, 4, "(E-KCVC/NUMCVC problem)"},
      {"report file", [] { kqbas1_variables::cmdfil = "no_such_dir/model.cmf"; }, 1,
       "(E-Could not open output HA file)"}};
  for (const Case& c : cases) {
    model();
    c.change();
    expect_stop([&] { run(); }, c.status, c.text, c.what);
    if (std::string(c.what) == "columns") {
      EXPECT_TRUE(said("EqMatrixCol=9, TOTCOL=10")) << terminal();
    }
    if (std::string(c.what) == "fewer columns") {
      EXPECT_TRUE(said("EqMatrixCol=9, TOTCOL=8")) << terminal();
    }
  }
}

TEST_F(HomogeneityCheck, SetInformationSlots) {
  using namespace jqxqcom1;
  std::array<std::int64_t, 15> dims{};
  std::array<FixedText<12>, 15> names{};
  std::array<std::int32_t, 15> setnos{}, elad{}, elno{};
  std::array<char, 15> elst{};
  const auto call = [&](std::int32_t acdim, std::int32_t slots) {
    ErrorText e;
    kqreinf(acdim, 1, static_cast<std::int32_t>(eqstn.size()), std::as_const(eqstn).view(), mmnst,
            std::as_const(ssz).view(), TextArrayView(stnam), TextArrayView(stelst), std::as_const(stadd).view(), slots,
            dims, names, setnos, elst, elad, elno, e);
  };
  elad.fill(9);
  call(1, 3);
  EXPECT_EQ(dims[0], ssz(eqstn(1)));
  EXPECT_EQ(trim_right(names[0].view()), trim_right(stnam(eqstn(1)).view()));
  EXPECT_EQ(setnos[0], 1);
  EXPECT_EQ(elad[0], stadd(eqstn(1)));
  for (std::size_t j = 1; j < 3; ++j) {
    EXPECT_EQ(dims[j], 1);
    EXPECT_EQ(trim_right(names[j].view()), "");
    EXPECT_EQ(elst[j], 'u');
    EXPECT_EQ(elad[j] + setnos[j] + elno[j], 0);
  }
  expect_stop([&] { call(2, 1); }, 4, "ACDIM=2, DimOutputArrays=1");
  expect_stop([&] { call(2, 1); }, 4, "(E-DimOutputArrays too small)");
}

TEST(HomogeneityNames, ShortNamesAndFileNames) {
  EXPECT_EQ(homotest::shorteneqname("E_qo                "), "E_qo");
  EXPECT_EQ(homotest::shorteneqname("E_pfactorprice"), "E_pfac..rice");
  EXPECT_EQ(homotest::shorteneqname("abcdefghijkl"), "abcdefghijkl");
  EXPECT_EQ(homocheck::shortenvarname("abcdefghijklm"), "abcdef..jklm");
}

TEST_F(HomogeneityCheck, ReportFileNames) {
  struct Case {
    bool sim, pgdsim;
    char type;
    const char* sln;
    const char* cmf;
    const char* want;
  } cases[] = {{false, false, 'n', "", "model.cmf", "model-nhomo-check.har"},
               {false, true, 'n', "run.sl4", "model.cmf", "run-nhomo-check.har"},
               {false, false, 'r', "", "dir/base.cmf", "dir/base-rhomo-check.har"},
               {true, false, 'r', "sim.SL4", "model.cmf", "sim-rhomo-sim.har"},
               {true, true, 'n', "sim.sl4", "model.cmf", "sim-nhomo-sim.har"}};
  for (const Case& c : cases) {
    vqinc1::pgdsim = c.pgdsim;
    xqbas1::slnfil = c.sln;
    kqbas1_variables::cmdfil = c.cmf;
    ErrorText e;
    EXPECT_EQ(homogeneity_report::report_file_name(c.sim, c.type, e), c.want) << c.sln << " " << c.cmf;
  }
}

}  // namespace
