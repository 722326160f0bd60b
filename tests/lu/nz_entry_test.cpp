// Tests of the entry of submatrix nonzeros: rows in both modes with overflow to the second work
// file and shocked entries to the right-hand-side work file, the largest-count boundary, blocks
// evaluated from hand-made auxiliary statement records (every bad index refused before the store
// is touched), the column rule and the sparse-matrix comparison.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/run/xqdebg.hpp"
#include "har/record_stream.hpp"
#include "lu/hooks.hpp"
#include "lu/nz_entry.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/simulation_standins.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "lu/store_records.hpp"
#include "lu/xqcsp.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/lu/store_entries.hpp"

namespace {

namespace jq = jqxqcom1;

using store_tests::Entry;
using store_tests::fill;

constexpr int e2 = 71, ewk = 72, axs = 73;

class EntryTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    open_scratch(e2, "e2k");
    open_scratch(ewk, "ewk");
    setup_model();
  }
  // The store of capacity 3 and the model tables of the tests.
  void setup_model() {
    e2wk::e2kun = e2;
    e2wk::use2un = true;
    xqmnz::allmnz2("p", 3, 3, 3, e);
    // Two sets of sizes 2 and 3; variable 1 "x" over both, variable 2 "p" without arguments;
    // coefficient 1 over both sets, 2 over one; 2 equations by 2 variables of counts.
    jq::numst = 2;
    fill(jq::ssz, {2, 3});
    jq::numvc = 2;
    fill(jq::vcnam, {"x", "p"});
    fill(jq::vcnind, {2, 0});
    fill(jq::vcstnp, {1, 3});
    fill(jq::vcstn, {1, 2});
    fill(jq::colbf, {0, 6});  // x has the columns 1 to 6, p the column 7
    // Four equations of the condensed system: of 1 row, of 2 and 3 rows over each set, and of 6 rows
    // over the second set and the first (rows of the second's elements, the first's index slowest).
    jq::numeq = 4;
    fill(jq::rowbf, {0, 1, 3, 6});
    fill(jq::neq, {1, 2, 3, 6});
    fill(jq::eqstat, {"c", "c", "c", "c"});
    fill(jq::eqnind, {0, 1, 1, 2});
    fill(jq::eqstnp, {1, 1, 2, 3});
    fill(jq::eqstn, {1, 2, 2, 1});
    jq::numcs = 2;
    fill(jq::csnind, {2, 1});  // coefficient 2 has one argument
    jq::ceqrinfo.allocate(2, 2);
    // Ten columns, all endogenous unless a test says otherwise; 1 + 1 subtotal; 8 rows.
    vqinc5::shenv.allocate(10, 2);
    for (std::int32_t c = 1; c <= 10; ++c) vqinc5::shenv(c, 1) = vqinc5::shenv(c, 2) = "n";
    vqinc5::lhsmap.allocate(10);
    for (std::int32_t c = 1; c <= 10; ++c) vqinc5::lhsmap(c) = 100 + c;
    for (auto* s : {&vqinc5::xshock, &vqinc5::xshoc2, &vqinc5::xshoc3}) s->allocate(10);
    vqinc5::cumcol.allocate(8, 2);
    vqinc5::mstsol.allocate(8, 2, 3);
    vqinc5::newterr.allocate(8);
  }
  // A fresh run state after a stop, with the model of the tests again.
  void restart() {
    test_support::fresh_run_state();
    console::install(&cap);
    setup_model();
  }
  void TearDown() override {
    fio::close(e2);
    fio::close(ewk);
    fio::close(axs);
    xqmnz::reset_for_tests();
    RunCapture::TearDown();
  }
  void open_scratch(int unit, const std::string& name) {
    ASSERT_EQ(store_tests::open_work_file(unit, dir.file(name)), 0);
  }
  static std::vector<Entry> records(int unit) { return store_tests::file_records(unit); }
  static std::vector<Entry> store() {
    std::vector<Entry> out;
    for (std::int32_t k = 1; k <= std::min(xqmnz::eqnz, xqmnz::minmmnz); ++k)
      out.push_back({xqmnz::eqcoef(k), xqmnz::eqrow(k), xqmnz::eqcol(k)});
    return out;
  }
  // One row through xqanz2 with the store of xqmnz, row offset 2 and column offset 4.
  void row(std::int32_t r, std::vector<float> ent, std::vector<std::int32_t> icn, bool strhs = false,
           std::int32_t kstep = 2) {
    std::int32_t nz = static_cast<std::int32_t>(ent.size());
    xqanz2(0, nz, r, FArrayView<const float, 1>(ent.data(), {FBounds{1, nz}}),
           FArrayView<const std::int32_t, 1>(icn.data(), {FBounds{1, nz}}), xqmnz::minmmnz, xqmnz::eqcoef.view(),
           xqmnz::eqrow.view(), xqmnz::eqcol.view(), 2, 4, xqmnz::eqnz, smnz, 8, vqinc5::cumcol.view(), kstep, rhsnz,
           ewk, strhs, strhnz, newterr_row, e);
    EXPECT_EQ(nz, 0);
  }
  std::string all_lines() const {
    std::string s;
    for (const auto& l : cap.terminal) s += l + "\n";
    return s;
  }
  ScratchDir dir;
  ErrorText e;
  std::int32_t smnz = 0, rhsnz = 0, strhnz = 0;
  bool newterr_row = false;
};

TEST_F(EntryTest, KeepAllRowSkipsZerosAndOverflowsInEntryOrder) {
  row(1, {2.0f, 0.0f, -1.5f}, {1, 2, 3});
  EXPECT_EQ(xqmnz::eqnz, 2);
  EXPECT_EQ(smnz, 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  row(2, {nan, 7.0f, 8.0f}, {1, 2, 3});  // a NaN counts as nonzero
  EXPECT_EQ(xqmnz::eqnz, 5);
  EXPECT_EQ(smnz, 5);
  const std::vector<Entry> kept = store();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0], (Entry{2.0f, 3, 5}));
  EXPECT_EQ(kept[1], (Entry{-1.5f, 3, 7}));
  EXPECT_TRUE(std::isnan(kept[2].value));
  EXPECT_EQ(store_tests::work_file_records(e2), (std::vector<Entry>{{7.0f, 4, 6}, {8.0f, 4, 7}}));
  // Without the work file the entries past the capacity are only counted.
  e2wk::use2un = false;
  row(3, {1.0f}, {1});
  EXPECT_EQ(xqmnz::eqnz, 6);
  EXPECT_EQ(store_tests::work_file_records(e2).size(), 2u);
  // kzc keeps exact zeros.
  vqinc1::kzc = true;
  row(4, {0.0f}, {2});
  EXPECT_EQ(xqmnz::eqnz, 7);
}

TEST_F(EntryTest, ShockedEntriesGoToTheRightHandSideFile) {
  vqinc5::shenv(6, 1) = "s";
  row(1, {3.0f, 4.0f}, {1, 2}, true);
  EXPECT_EQ(xqmnz::eqnz, 2);  // keep-all mode keeps the shocked column too
  EXPECT_EQ(strhnz, 1);
  EXPECT_EQ(records(ewk), (std::vector<Entry>{{4.0f, 3, 6}}));
}

TEST_F(EntryTest, RightHandSideMode) {
  vqinc1::fmrhsc = true;
  vqinc5::nmstsl = 3;
  vqinc5::nsubto = 1;
  vqinc5::shenv(6, 1) = "s";  // shocked, in the subtotal too
  vqinc5::shenv(6, 2) = "s";
  vqinc5::shenv(7, 1) = "s";  // shocked, not in the subtotal
  vqinc5::shenv(8, 1) = "x";  // neither: dropped
  vqinc5::xshock(6) = 0.5f;
  vqinc5::xshoc2(6) = 2.0f;
  vqinc5::xshoc3(6) = 3.0f;
  vqinc5::xshock(7) = 1.0f;
  struct Case {
    std::int32_t kstep;
    float m2, m3;  // mstsol(row, 1, 2) and (row, 1, 3) afterwards
  };
  for (const Case c : {Case{1, 8.0f, 12.0f}, Case{2, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.kstep);
    vqinc5::cumcol.fill(0.0f);
    vqinc5::mstsol.fill(0.0f);
    xqmnz::eqnz = smnz = rhsnz = strhnz = 0;
    fio::rewind(ewk);
    row(1, {1.0f, 4.0f, 10.0f, 9.0f}, {1, 2, 3, 4}, true, c.kstep);
    EXPECT_EQ(store(), (std::vector<Entry>{{1.0f, 3, 105}}));
    EXPECT_EQ(smnz, 1);
    EXPECT_EQ(rhsnz, 2);
    EXPECT_FLOAT_EQ(vqinc5::cumcol(3, 1), 0.5f * 4.0f + 10.0f);
    EXPECT_FLOAT_EQ(vqinc5::cumcol(3, 2), 0.5f * 4.0f);
    EXPECT_FLOAT_EQ(vqinc5::mstsol(3, 1, 2), c.m2);
    EXPECT_FLOAT_EQ(vqinc5::mstsol(3, 1, 3), c.m3);
    EXPECT_FLOAT_EQ(vqinc5::mstsol(3, 2, 2), c.m2);
    EXPECT_EQ(strhnz, 2);
    EXPECT_EQ(records(ewk), (std::vector<Entry>{{4.0f, 3, 6}, {10.0f, 3, 7}}));
  }
}

TEST_F(EntryTest, NewtonErrorEntryOfOneEntryRows) {
  newterr_row = true;
  row(5, {6.5f}, {1});
  EXPECT_EQ(vqinc5::newterr(7), 6.5f);
  row(6, {1.0f, 2.0f}, {1, 2});
  EXPECT_EQ(vqinc5::newterr(8), 0.0f);
}

TEST_F(EntryTest, CountAtTheLargestIntegerStops) {
  struct Case {
    bool rhs_mode;
    std::string place;
  };
  for (const Case& c : {Case{false, "in the Equations Matrix"}, Case{true, "on the LHS"}}) {
    SCOPED_TRACE(c.place);
    cap.terminal.clear();
    vqinc1::fmrhsc = c.rhs_mode;
    xqmnz::eqnz = std::numeric_limits<std::int32_t>::max() - 1;
    row(1, {1.0f}, {1});  // reaches 2147483647
    EXPECT_EQ(xqmnz::eqnz, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(status_of([&] { row(1, {1.0f}, {1}); }), 1);
    EXPECT_EQ(e.trimmed(), "E-MMNZ too large");
    EXPECT_NE(all_lines().find("It seems that there are more than 2147483647 nonzeros " + c.place + "."),
              std::string::npos)
        << all_lines();
    restart();
  }
  EXPECT_EQ(status_of([&] { xqnztl("rhs", e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Unexpected DescString: rhs");
}

TEST_F(EntryTest, WriteErrorOnTheWorkFileReportsTheCount) {
  overflow_entries::allocation_gate = [] { return false; };  // no memory for the records: they go to the file
  row(1, {1.0f, 2.0f, 3.0f}, {1, 2, 3});
  fio::testing::fail_operations(fio::testing::Op::write, 1);
  EXPECT_EQ(status_of([&] { row(2, {4.0f}, {1}); }), 1);
  EXPECT_NE(all_lines().find("At write error, TOTNZ=4 (may not be quite up-to-date)"), std::string::npos)
      << all_lines();
}

TEST(ColumnRule, Positions) {
  ErrorText e;
  std::array<std::int32_t, 10> i{}, m{};
  i = {2, 3, 1};
  m = {4, 5, 7};
  EXPECT_EQ(jqdfor(3, i, m, e), 10);
  EXPECT_EQ(jqdfor(0, i, m, e), 1);
  i.fill(2);
  m.fill(2);
  EXPECT_EQ(jqdfor(10, i, m, e), 1024);
  std::int32_t col = 0;
  jqvccl(0, 2, i, m, col, e);
  EXPECT_EQ(col, 4);
}

TEST_F(EntryTest, ColumnRuleRefusesMoreThanTenIndices) {
  std::array<std::int32_t, 10> i{}, m{};
  EXPECT_EQ(status_of([&] { jqdfor(11, i, m, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-NOT YET IMPLEMENTED");
  EXPECT_NE(all_lines().find("Not implemented for N = 11."), std::string::npos);
}

// A block description as the auxiliary statement file holds it: record A, and record B for "cf".
struct Block {
  std::string sign = "-", type = "cf";
  std::int32_t lchar = 0;
  std::string char2;
  std::int32_t neqall = 1, nxvall = 1, nall = 2;
  std::vector<std::int32_t> allsn{1, 2};
  std::int32_t vnum = 1;
  std::vector<std::int32_t> vipos{1, 2};
  std::int32_t csno2 = 1, ceqno = 2, cvcno = 1;
  std::vector<std::int32_t> cipos{1, 2};

  void write(int unit) const {
    std::vector<std::byte> a;
    har_io::put_text(a, "    ");
    har_io::put_text(a, sign.substr(0, 1));
    har_io::put_text(a, (type + "  ").substr(0, 2));
    har_io::put_le<std::int32_t>(a, lchar);
    har_io::put_text(a, (char2 + std::string(20, ' ')).substr(0, 20));
    for (const std::int32_t v : {1, neqall, nxvall, nall}) har_io::put_le<std::int32_t>(a, v);
    for (const std::int32_t v : allsn) har_io::put_le<std::int32_t>(a, v);
    har_io::put_le<std::int32_t>(a, vnum);
    for (const std::int32_t v : vipos) har_io::put_le<std::int32_t>(a, v);
    for (const std::int32_t v : {csno2, ceqno, cvcno}) har_io::put_le<std::int32_t>(a, v);
    ASSERT_EQ(fio::write_record(unit, a), 0);
    if (type != "cf") return;
    std::vector<std::byte> b;
    har_io::put_text(b, "    ");
    for (const std::int32_t v : cipos) har_io::put_le<std::int32_t>(b, v);
    ASSERT_EQ(fio::write_record(unit, b), 0);
  }
};
// The "rc" block of the tests: the constant 2.5 for variable p in an equation over the second set.
Block constant_block() {
  Block b;
  b.sign = "+";
  b.type = "rc";
  b.lchar = 3;
  b.char2 = "2.5";
  b.nxvall = 0;
  b.nall = 1;
  b.allsn = {2};
  b.vnum = 2;
  b.vipos = {};
  b.csno2 = 0;
  b.cvcno = 2;
  return b;
}

class BlockTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    for (std::int64_t k = 1; k <= 6; ++k) coef[k - 1] = static_cast<float>(k);
    coef[3] = 0.0f;  // element (2, 2)
  }
  // The block on the file, evaluated as the block of its own variable.
  void put(const Block& b) {
    open_scratch(axs, "axs");
    b.write(axs);
    fio::rewind(axs);
    cbf = b.vnum == 2 ? 6 : 0;
    rbf = b.vnum == 2 ? 3 : 1;  // the constant's equation has 3 rows, the other 2
  }
  // xqcsm2 on the block put on the file, the coefficient array 2 x 3 in single precision.
  void evaluate(bool svef, bool doeq = true, bool echo1 = false, bool ndewk = false, bool strhs = false) {
    std::array<std::int64_t, 15> dims{};
    dims.fill(1);
    dims[0] = 2;
    dims[1] = 3;
    xqcsm2(doeq, axs, 2, "y", echo1, rbf, cbf, ewk, dims, true, 6, FArrayView<const float, 1>(coef.data(), {FBounds{1, 6}}),
           false, 0, {}, false, 0, {}, false, ndewk, svef, strhs, strhnz, false, 0, e);
  }
  std::array<float, 6> coef{};
  std::int32_t cbf = 0;  // the columns before the block's
  std::int32_t rbf = 1;  // the rows before the block's
};

TEST_F(BlockTest, CoefficientBlockKeepAll) {
  put(Block{});
  evaluate(true);
  // Rows over the first set, the variable's second index inside; element (2, 2) is zero.
  EXPECT_EQ(xqmnz::eqnz, 5);
  EXPECT_EQ(store(), (std::vector<Entry>{{-1.0f, 2, 1}, {-3.0f, 2, 3}, {-5.0f, 2, 5}}));
  EXPECT_EQ(store_tests::work_file_records(e2), (std::vector<Entry>{{-2.0f, 3, 2}, {-6.0f, 3, 6}}));
  EXPECT_EQ(jq::ceqrinfo(2, 1), 5.0f);
}

TEST_F(BlockTest, CoefficientBlockRightHandSideMode) {
  vqinc5::shenv(2, 1) = "s";
  vqinc5::xshock(2) = 0.25f;
  put(Block{});
  evaluate(false);
  EXPECT_EQ(store(), (std::vector<Entry>{{-1.0f, 2, 101}, {-3.0f, 2, 103}, {-5.0f, 2, 105}}));
  EXPECT_EQ(store_tests::work_file_records(e2), (std::vector<Entry>{{-6.0f, 3, 106}}));
  EXPECT_FLOAT_EQ(vqinc5::cumcol(3, 1), -0.5f);
  EXPECT_EQ(jq::ceqrinfo(2, 1), 5.0f);
}

TEST_F(BlockTest, ConstantBlockWithEcho) {
  vqinc5::shenv(7, 1) = "s";
  vqinc5::xshock(7) = 0.5f;
  put(constant_block());
  evaluate(false, true, true);
  EXPECT_EQ(xqmnz::eqnz, 0);
  for (std::int32_t r = 4; r <= 6; ++r) EXPECT_FLOAT_EQ(vqinc5::cumcol(r, 1), 1.25f) << r;
  EXPECT_EQ(jq::ceqrinfo(2, 2), 3.0f);
  EXPECT_NE(all_lines().find("    Submatrix for variable 'p'"), std::string::npos) << all_lines();
  EXPECT_NE(all_lines().find("    (Number of nonzeros is 3, all corresponding to shocks.)"), std::string::npos);
}

TEST_F(BlockTest, RecordsAreConsumedWithoutEvaluation) {
  open_scratch(axs, "axs");
  Block{}.write(axs);
  constant_block().write(axs);
  fio::rewind(axs);
  evaluate(true, false);
  EXPECT_EQ(xqmnz::eqnz, 0);
  cbf = 6;
  rbf = 3;
  evaluate(false);  // the next block is the constant
  EXPECT_EQ(jq::ceqrinfo(2, 2), 3.0f);
}

TEST_F(BlockTest, BadRecordsStop) {
  struct Case {
    std::string name;
    Block block;
    bool doeq;
    int status;
    std::string text;
  };
  auto with = [](auto change) {
    Block b;
    change(b);
    return b;
  };
  auto rc = [](auto change) {
    Block b = constant_block();
    change(b);
    return b;
  };
  const Case cases[] = {
      {"variable number", with([](Block& b) { b.vnum = 3; }), true, 1, "E-VNUM out of range"},
      {"coefficient number", with([](Block& b) { b.csno2 = 3; }), true, 1, "E-CSNO2 out of range"},
      // One changed word of FENMOR's file named a coefficient of fewer arguments than the block's: the
      // argument past them stayed at its first element, and the run ended 0 with changed results.
      {"coefficient of fewer arguments", with([](Block& b) { b.csno2 = 2; b.cipos = {1}; }), true, 1,
       "E-CSNO2 out of range on AXS file: 2"},
      {"equation number", with([](Block& b) { b.ceqno = 3; }), true, 1, "E-CEQNO out of range"},
      {"variable of the counts", with([](Block& b) { b.cvcno = 0; }), true, 1, "E-CVCNO out of range"},
      {"set number", with([](Block& b) { b.allsn = {1, 3}; }), true, 1, "E-ALLSN out of range"},
      {"index beyond nall", with([](Block& b) { b.vipos = {1, 3}; }), true, 1, "E-VIPOS out of range"},
      {"fixed element outside its set", with([](Block& b) { b.vipos = {-3, 2}; }), true, 1, "E-VIPOS out of range"},
      {"index over a larger set", with([](Block& b) { b.vipos = {2, 1}; }), true, 1, "E-VIPOS out of range"},
      {"zero position", with([](Block& b) { b.vipos = {0, 2}; }), true, 1, "E-VIPOS out of range"},
      {"coefficient fixed element", with([](Block& b) { b.cipos = {1, -4}; }), true, 1, "E-CIPOS out of range"},
      {"coefficient index", with([](Block& b) { b.cipos = {1, 5}; }), true, 1, "E-CIPOS out of range"},
      // The most negative word of a damaged file: its negation does not fit the word.
      {"fixed element of the least word", with([](Block& b) { b.vipos = {INT32_MIN, 2}; }), true, 1,
       "E-VIPOS out of range"},
      {"coefficient fixed element of the least word", with([](Block& b) { b.cipos = {1, INT32_MIN}; }), true, 1,
       "E-CIPOS out of range"},
      {"constant too long", rc([](Block& b) { b.lchar = 21; }), true, 1, "E-LCHAR out of range"},
      {"constant empty", rc([](Block& b) { b.lchar = 0; }), true, 1, "E-LCHAR out of range"},
      {"constant not a number", rc([](Block& b) { b.char2 = "abc"; }), true, 1, "E-Conversion to real failed"},
      {"constant sign", rc([](Block& b) { b.sign = "*"; }), true, 1, "E-Unexpected SIGN"},
      {"coefficient sign", with([](Block& b) { b.sign = "*"; }), true, 1, "E-Unexpected SIGN"},
      {"type", with([](Block& b) { b.type = "xx"; }), true, 1, "E-Unexpected TYPE: xx"},
      {"type of no characters", with([](Block& b) { b.type = std::string("\xff\x01", 2); }), true, 1,
       "E-Unexpected TYPE: <255><1>"},
      {"nall", with([](Block& b) { b.nall = 3; b.allsn = {1, 2, 1}; }), false, 1, "E-NALL problem"},
      // Counts of a damaged file whose sum does not fit the word.
      {"counts past the word", with([](Block& b) { b.neqall = 1; b.nxvall = INT32_MAX; b.nall = 2; }), false, 1,
       "E-NALL problem"},
      {"too many indices", with([](Block& b) { b.neqall = 4; b.nxvall = 5; b.nall = 9; b.allsn.assign(9, 1); }),
       false, 1, "E-MMALL too small"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    put(c.block);
    xqmnz::eqnz = 1;
    xqmnz::eqcoef(1) = 9.0f;
    jq::ceqrinfo.fill(-1.0f);
    EXPECT_EQ(status_of([&] { evaluate(true, c.doeq); }), c.status);
    EXPECT_NE(e.view().find(c.text), std::string_view::npos) << e.view();
    EXPECT_EQ(xqmnz::eqnz, 1);
    EXPECT_EQ(xqmnz::eqcoef(1), 9.0f);
    EXPECT_EQ(store_tests::work_file_records(e2).size(), 0u);
    EXPECT_EQ(jq::ceqrinfo(2, 1), -1.0f);
  }
}

// A description whose variable is not its block's (one changed word of FENMOR's file made variable 15
// variable 128) placed its entries by the other variable's sets, among the columns of the block's
// neighbours, and the run ended 0 with changed results.
TEST_F(BlockTest, AVariableOtherThanTheBlocksStops) {
  for (const std::int32_t block_columns_after : {6, 3}) {
    SCOPED_TRACE(block_columns_after);
    restart();
    put(Block{});  // variable x, whose columns start after 0
    cbf = block_columns_after;
    EXPECT_EQ(status_of([&] { evaluate(true); }), 1);
    EXPECT_EQ(e.trimmed(), "E-VNUM out of range on AXS file: 1");
    EXPECT_NE(all_lines().find("block whose columns start after " + std::to_string(block_columns_after) +
                               " names variable 1, whose columns start after 0."),
              std::string::npos)
        << all_lines();
    EXPECT_EQ(xqmnz::eqnz, 0);
  }
}

// A description whose equation's ALL indexes run over sets of other sizes than its equation's (one
// changed word of FENMOR's file made set 17 set 128) placed its entries in the rows of the equations
// after it, or left rows of its own empty, and the run ended 0 with changed results.
TEST_F(BlockTest, RowsOtherThanTheEquationsStop) {
  struct Case {
    std::int32_t rows_after;
    std::vector<std::int32_t> allsn;  // the constant's ALL indexes of the equation
    bool refused;
  };
  const Case cases[] = {
      {3, {2}, false},     // the equation of 3 rows, over the set of 3
      {3, {1}, true},      // over the set of 2
      {1, {2}, true},      // the rows of the equation of 2
      {12, {2}, true},     // past the last equation
      {6, {1, 2}, false},  // the equation of 6 rows, its index over the set of 2 slowest
      {6, {2, 1}, true},   // as many rows, the sets in the other order: its rows would be transposed
      {6, {1, 1}, true},   // fewer rows
  };
  for (const Case& c : cases) {
    std::string sets;
    std::int32_t rows = 1;
    for (const std::int32_t s : c.allsn) {
      sets += (sets.empty() ? "" : " ") + std::to_string(s);
      rows *= jq::ssz(s);
    }
    SCOPED_TRACE(c.rows_after);
    SCOPED_TRACE(sets);
    restart();
    Block b = constant_block();
    b.allsn = c.allsn;
    b.neqall = b.nall = static_cast<std::int32_t>(c.allsn.size());
    put(b);
    rbf = c.rows_after;
    EXPECT_EQ(status_of([&] { evaluate(true); }), c.refused ? 1 : -1);
    if (c.refused) {
      EXPECT_EQ(e.trimmed(), "E-ALLSN out of range on AXS file: " + sets);
      EXPECT_NE(all_lines().find("block whose rows start after " + std::to_string(c.rows_after) + " has " +
                                 std::to_string(rows) + " rows by the sets " + sets + " of its equation's ALL indexes"),
                std::string::npos)
          << all_lines();
    }
  }
}

TEST_F(BlockTest, ModeAndFileErrors) {
  put(Block{});
  EXPECT_EQ(status_of([&] { evaluate(true, true, false, true, true); }), 4);
  EXPECT_EQ(e.trimmed(), "E-STRHS/NDEWK problem");
  EXPECT_EQ(status_of([&] { evaluate(true, true, false, true, false); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Expect NDEWK false");
  restart();
  put(Block{});
  evaluate(true, false);
  EXPECT_EQ(status_of([&] { evaluate(true, false); }), 1);  // end of file
}

TEST_F(EntryTest, MatrixComparison) {
  // Two columns: column 1 rows 1, 2; column 2 row 2.
  std::vector<float> c1{1.0f, 2.0f, 3.0f}, c2{1.0f, 2.0f, 3.0f};
  std::vector<std::int32_t> r1{1, 2, 2}, r2{1, 2, 2}, p1{1, 3}, p2{1, 3};
  auto v = [](auto& x) {
    using T = std::remove_reference_t<decltype(x[0])>;
    return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
  };
  auto compare = [&] { xqcsp(2, 3, 3, v(c1), v(r1), v(p1), 3, 3, v(c2), v(r2), v(p2), e); };
  compare();
  EXPECT_TRUE(cap.terminal.empty());
  c2[1] = 5.0f;
  EXPECT_EQ(status_of(compare), 4);
  EXPECT_EQ(e.trimmed(), "E-Matrices not equal");
  EXPECT_NE(all_lines().find("Entry number 2 in matrix 1 has a different value  in matrix 2."), std::string::npos);
  EXPECT_NE(all_lines().find(" This entry is in row 2 and column 1 of both matrices."), std::string::npos);
  c2[1] = 2.0f;
  r2[2] = 1;
  cap.terminal.clear();
  EXPECT_EQ(status_of(compare), 4);
  EXPECT_NE(all_lines().find("Entry number 3 in matrix 1 is not in matrix 2."), std::string::npos) << all_lines();
  EXPECT_EQ(status_of([&] { xqcsp(2, 3, 2, v(c1), v(r1), v(p1), 3, 3, v(c2), v(r2), v(p2), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-NZ problem");
}

}  // namespace
