// Tests of the submatrix frame, the row builder and the equation group runner on a small instance:
// rows through a recording sink into the real store, the services recorded in call order.
#include "model/frames/submatrix_frame.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "cmf/option_records.hpp"
#include "har/pointer_set.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/frames/equation_group.hpp"
#include "model/main/run_frame.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/submatrix_store.hpp"

namespace {

using submatrix_frame::FailureOrder;
using submatrix_frame::RowBuilder;
using submatrix_frame::Submatrix;
namespace jq = jqxqcom1;

// The instance: sets REG (1, 2 elements), COM (2, 3 elements), SUB (3, 2 elements of COM through
// subset 5: COM's elements 3 and 1), ONE (4, 1 element); variables 1 "time" (no arguments),
// 2 "y" over REG, 3 "z" over COM REG, 4 "w" over COM; rows of equation e start after 10 * e,
// columns of variable v after 5 * v.
constexpr std::int32_t REG = 1, COM = 2, SUB = 3, ONE = 4;

struct Row {
  std::int32_t row, nrowbf, ncolbf;
  std::vector<std::pair<std::int32_t, float>> entries;
};
std::vector<Row> rows;
std::vector<std::string> log;  // services and rows in call order

// Records every row and hands it on to the store.
class Recorder : public submatrix_frame::RowSink {
 public:
  void take(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn, std::int32_t nrowbf,
            std::int32_t ncolbf, std::int32_t& smnz, std::int32_t& rhsnz) override {
    Row r{row, nrowbf, ncolbf, {}};
    for (std::int32_t k = 0; k < nz; ++k) r.entries.emplace_back(icn[k], ent[k]);
    rows.push_back(r);
    log.push_back("row " + std::to_string(row));
    std::int32_t strhnz = 0;
    ErrorText e;
    xqanz2w_rows(1, 0, false).row(nz, row, ent, icn, nrowbf, ncolbf, xqmnz::eqnz, smnz, rhsnz, strhnz, false, e);
  }
};
Recorder recorder;

// The generic records that the recording xqcsm2w consumes: the equation each belongs to.
std::deque<std::int32_t> generic_records;
struct Failure {
  std::int32_t ier, divno, numactive;
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> indices;  // name, set, value
  float v1, v2;
};
std::vector<Failure> failures;

void rec_icpu(std::string_view, double&, ErrorText&) { log.push_back("icpu"); }
void rec_cpu(std::string_view, double, std::int32_t igno, std::int32_t vcno, ErrorText&) {
  log.push_back("cpu " + std::to_string(igno) + " " + std::to_string(vcno));
}
void rec_aprw(std::string_view p1, std::string_view p2, ErrorText&) {
  log.push_back("aprw" + std::string(p1) + "|" + std::string(p2));
}
void rec_aprw2(bool, std::int32_t, bool, std::int32_t, std::string_view p1, std::string_view p2, ErrorText&) {
  log.push_back("aprw2" + std::string(p1) + "|" + std::string(p2));
}
void rec_ier(std::int32_t ier, std::int32_t, ErrorText&) {
  log.push_back("ier " + std::to_string(ier));
  Failure f{ier, ier == 32 ? aritherror::errorlogeno : ier == 2 ? aritherror::errordivno : aritherror::errorpowerno,
            aritherror::numactiveind, {}, aritherror::errorrval1, aritherror::errorrval2};
  for (std::int32_t k = 0; k < aritherror::numactiveind; ++k)
    f.indices.emplace_back(aritherror::errorindname[static_cast<std::size_t>(k)].trim_str(),
                           aritherror::errorindsetno[static_cast<std::size_t>(k)],
                           aritherror::errorindval[static_cast<std::size_t>(k + 1)]);
  failures.push_back(f);
}
void rec_csm2w(bool doeq, std::int32_t, std::int32_t, bool, std::int32_t, bool, bool, bool svef, bool, std::int32_t&,
               bool calcnewterr, std::int32_t delnewtvcno, ErrorText& errmes) {
  log.push_back(std::string("csm2w") + (doeq ? " doeq" : "") + (svef ? " svef" : "") + (calcnewterr ? " newt" : "") +
                (delnewtvcno != 0 ? " del" : ""));
  ASSERT_FALSE(generic_records.empty());
  const std::int32_t eqno = generic_records.front();
  generic_records.pop_front();
  check_generic_equation(eqno, errmes);
}

// Body data, by row.
std::vector<float> values;
void body_values(RowBuilder& b) { b.add(b.default_column(), values[static_cast<std::size_t>(b.row() - 1)]); }
void body_constant(RowBuilder& b) { b.add_constant(b.default_column(), values[0]); }
// 10 r + the mapped position of c, in the variable's column of (c mapped, r).
void body_closed_form(RowBuilder& b) {
  b.add(b.default_column(), static_cast<float>(10 * b.i(1) + b.j(2)));
}
void body_merged(RowBuilder& b) {
  if (b.row() == 1) {
    b.add(2, 1.5F);
    b.add(3, 1.0F);
    b.add(2, 2.5F);
  } else {
    b.add(2, 1.0F);
    b.add(2, -1.0F);
    b.add(2, 0.0F);
  }
}
void body_divide(RowBuilder& b) {
  const double q = b.divide(1, 1.0, static_cast<double>(values[static_cast<std::size_t>(b.row() - 1)]));
  b.add_guarded(b.default_column(), static_cast<float>(q));
}
void body_loge(RowBuilder& b) {
  b.add(1, static_cast<float>(b.loge(1, static_cast<double>(values[static_cast<std::size_t>(b.row() - 1)]))));
}
void body_two(RowBuilder& b) {
  b.add(1, 1.0F);
  b.add(2, 2.0F);
}
std::int32_t depth_in_body = 0;
void body_depth(RowBuilder& b) {
  depth_in_body = kq_callinfo::depth();
  b.add(1, 1.0F);
}
void body_two_wide(RowBuilder& b) { b.add(3, 1.0F); }
// A summation index k over COM inside rows over REG, dividing by values[k - 1].
void body_sum(RowBuilder& b) {
  double sum = 0.0;
  for (std::int32_t k = 1; k <= b.size(2); ++k) {
    b.sum_index(2, k);
    sum += b.divide(1, 1.0, static_cast<double>(values[static_cast<std::size_t>(k - 1)]));
  }
  b.add(b.column(b.i(1)), static_cast<float>(sum));
}
void body_cond(RowBuilder& b) {
  const float c = values[static_cast<std::size_t>(b.row() - 1)];
  b.add_if(arith::gt(static_cast<double>(c), 0.001), b.default_column(), 2.0F);
}

Submatrix make(std::int32_t number, std::int32_t vcno, std::string_view variable, submatrix_frame::Body body) {
  Submatrix s;
  s.number = number;
  s.equation = "E_test";
  s.eqno = 1;
  s.igno = 77;
  s.variable = variable;
  s.vcno = vcno;
  s.neq = 1;
  s.indices[0] = {"r", REG, 0};
  s.var_args = {1, 0, 0, 0};
  s.body = body;
  return s;
}

class SubmatrixFrame : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    ErrorText e;
    jq::ssz.allocate(4);
    jq::ssz(REG) = 2;
    jq::ssz(COM) = 3;
    jq::ssz(SUB) = 2;
    jq::ssz(ONE) = 1;
    jq::ssmpst.allocate(6);
    jq::ssmpst(5) = 2;
    vqinc6::ssmp.allocate(4);
    vqinc6::dssmp = 4;
    vqinc6::ssmp(1) = 9;
    vqinc6::ssmp(2) = 3;
    vqinc6::ssmp(3) = 1;
    jq::numeq = 4;
    jq::numvc = 4;
    jq::rowbf.allocate(4);
    for (std::int32_t q = 1; q <= 4; ++q) jq::rowbf(q) = 10 * q;
    jq::colbf.allocate(4);
    jq::smnd.allocate(4);
    jq::ncp.allocate(4);
    jq::vcnind.allocate(4);
    jq::vcstnp.allocate(4);
    jq::vcstn.allocate(4);
    const std::int32_t nind[] = {0, 1, 2, 1}, start[] = {1, 1, 2, 4}, ncp[] = {1, 2, 6, 3};
    jq::vcstn(1) = REG;
    jq::vcstn(2) = COM;
    jq::vcstn(3) = REG;
    jq::vcstn(4) = COM;
    for (std::int32_t v = 1; v <= 4; ++v) {
      jq::colbf(v) = 5 * v;
      jq::smnd(v) = "y";
      jq::ncp(v) = ncp[v - 1];
      jq::vcnind(v) = nind[v - 1];
      jq::vcstnp(v) = start[v - 1];
    }
    jq::ceqrinfo.allocate(4, 4);
    jq::ceqrinfo.fill(-1.0F);
    test_support::submatrix_store(40, 50, 100, 10);
    args().pgdoeq = true;
    rows.clear();
    log.clear();
    failures.clear();
    generic_records.clear();
    values.clear();
    submatrix_frame::row_sink = &recorder;
    submatrix_frame::services = {&rec_icpu, &rec_cpu, &rec_aprw, &rec_aprw2, &rec_ier, &rec_csm2w};
  }
  void TearDown() override {
    submatrix_frame::row_sink = nullptr;
    submatrix_frame::services = submatrix_frame::real_services();
    xqmnz::reset_for_tests();
    vqinc5b::reset_for_tests();
    tables_reset_for_tests();
    RunCapture::TearDown();
  }
  static model_program::EquationArgs& args() { return run_frame::equation_args(); }
  static void run(const Submatrix& s) { submatrix_frame::run_submatrix(s, args()); }
  bool has_text(std::string_view part) const {
    for (const auto& l : cap.terminal)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

// The keep test per candidate and the counts of the store: value x kzc x fmrhsc x column status.
TEST_F(SubmatrixFrame, KeepTable) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const bool constant : {false, true})
    for (const float v : {1.0F, 0.0F, -0.0F, nan})
      for (const bool kzc : {false, true})
        for (const bool fmrhsc : {false, true})
          for (const char status : {'n', 'x', 's'}) {
            SCOPED_TRACE(std::to_string(v) + (constant ? " constant" : "") + (kzc ? " kzc" : "") +
                         (fmrhsc ? " fmrhsc " : " ") + status);
            rows.clear();
            xqmnz::eqnz = 0;
            vqinc1::kzc = kzc;
            vqinc1::fmrhsc = fmrhsc;
            // y over REG: columns 11 and 12.
            vqinc5::shenv(11, 1) = vqinc5::shenv(12, 1) = std::string(1, status);
            values = {v, v};
            run(make(7, 2, "y", constant ? &body_constant : &body_values));
            const bool zero = v == 0.0F;
            const bool appended = (!zero || kzc) && !(fmrhsc && status == 'x');
            ASSERT_EQ(rows.size(), 2U);
            EXPECT_EQ(rows[0].entries.size(), appended ? 1U : 0U);
            EXPECT_EQ(rows[1].entries.size(), appended ? 1U : 0U);
            // The store's rule: nonzero or kzc on the left; a shocked column takes nonzero values only.
            const bool counted = appended && (!fmrhsc || status == 'n' || (status == 's' && !zero));
            EXPECT_EQ(jq::ceqrinfo(1, 2), counted ? 2.0F : 0.0F);
            EXPECT_EQ(xqmnz::eqnz, counted && (!fmrhsc || status == 'n') ? 2 : 0);
          }
}

// REG x a 2-element subset of COM, the variable over COM x REG: rows 1 to 4 in order, mapped
// columns, closed-form entries, the row and column bases, the context and the checks.
TEST_F(SubmatrixFrame, RowsColumnsAndContext) {
  Submatrix s = make(2317, 3, "z", &body_closed_form);
  s.neq = 2;
  s.indices[1] = {"c", SUB, 5};
  s.var_args = {2, 1, 0, 0};
  run(s);
  ASSERT_EQ(rows.size(), 4U);
  using E = std::vector<std::pair<std::int32_t, float>>;
  // (r, c): row r + 2 (c - 1); c's element is COM's 3 or 1; column com + 3 (r - 1); value 10 r + com.
  const E want[] = {{{3, 13.0F}}, {{6, 23.0F}}, {{1, 11.0F}}, {{4, 21.0F}}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(rows[k].row, static_cast<std::int32_t>(k + 1));
    EXPECT_EQ(rows[k].nrowbf, 10);
    EXPECT_EQ(rows[k].ncolbf, 15);
    EXPECT_EQ(rows[k].entries, want[k]);
  }
  EXPECT_EQ(xqmnz::eqrow(1), 11);
  EXPECT_EQ(xqmnz::eqcol(1), 18);
  EXPECT_EQ(jq::ceqrinfo(1, 3), 4.0F);
  EXPECT_EQ(aritherror::currentaction.trimmed(), "submatrix for variable \"z\"");
  EXPECT_EQ(aritherror::currentaction2.trimmed(), " in equation \"E_test\"");
  EXPECT_EQ(aritherror::currentigno, 77);
  EXPECT_EQ(aritherror::currentigtp.view(), "sm");
  EXPECT_EQ(aritherror::currentactno1, 1);
  EXPECT_EQ(aritherror::currentactno2, 3);
  EXPECT_EQ(log.front(), "aprw before calculating submatrix for variable \"z\"| in equation \"E_test\"");
  EXPECT_EQ(log.back(), "aprw2 while calculating submatrix for variable \"z\"| in equation \"E_test\"");
  EXPECT_EQ(submatrix_frame::label("z"), "submatrix z" + std::string(21, ' '));
}

// The loops nested otherwise give the same rows in another sequence.
TEST_F(SubmatrixFrame, OtherNesting) {
  Submatrix s = make(2317, 3, "z", &body_closed_form);
  s.neq = 2;
  s.indices[1] = {"c", SUB, 5};
  s.var_args = {2, 1, 0, 0};
  s.nest = {1, 2, 0, 0};  // r outermost
  run(s);
  ASSERT_EQ(rows.size(), 4U);
  EXPECT_EQ(rows[0].row, 1);
  EXPECT_EQ(rows[1].row, 3);
  EXPECT_EQ(rows[2].row, 2);
  EXPECT_EQ(rows[3].row, 4);
  EXPECT_EQ(rows[1].entries[0], std::make_pair(1, 11.0F));
}

// Two candidates on one column give one summed entry; the next row starts afresh; the zero test
// applies before merging and a merged zero stays.
TEST_F(SubmatrixFrame, MergedColumns) {
  Submatrix s = make(3688, 4, "w", &body_merged);
  s.merged = true;
  run(s);
  ASSERT_EQ(rows.size(), 2U);
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(rows[0].entries, (E{{2, 4.0F}, {3, 1.0F}}));
  EXPECT_EQ(rows[1].entries, (E{{2, 0.0F}}));
}

// Zero divisors in rows 1 and 3 (the second a negative zero): the record names row 1, every row is
// handed over with 1.0 at the failures, no count echo, the timing booked, then code 2.
TEST_F(SubmatrixFrame, ZeroDivisorRowsOneAndThree) {
  jq::ssz(REG) = 3;
  jq::ncp(2) = 3;
  vqinc1::echo1 = true;
  xqrun1::rcpueachact = true;
  values = {0.0F, 4.0F, -0.0F};
  run(make(2320, 2, "y", &body_divide));
  ASSERT_EQ(rows.size(), 3U);
  using E = std::vector<std::pair<std::int32_t, float>>;
  EXPECT_EQ(rows[0].entries, (E{{1, 1.0F}}));
  EXPECT_EQ(rows[1].entries, (E{{2, 0.25F}}));
  EXPECT_EQ(rows[2].entries, (E{{3, 1.0F}}));
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].ier, 2);
  EXPECT_EQ(failures[0].divno, 1);
  EXPECT_EQ(failures[0].v1, 1.0F);
  EXPECT_EQ(failures[0].v2, 0.0F);
  EXPECT_EQ(failures[0].indices, (std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>{{"r", REG, 1}}));
  EXPECT_EQ(jq::ceqrinfo(1, 2), 3.0F);
  EXPECT_TRUE(has_line("     Submatrix for variable 'y'"));
  EXPECT_FALSE(has_text("Number of nonzeros"));
  const std::vector<std::string> tail(log.end() - 3, log.end());
  EXPECT_EQ(tail[0], "cpu 77 2");
  EXPECT_EQ(tail[1], "ier 2");
  EXPECT_EQ(tail[2].substr(0, 5), "aprw2");
  EXPECT_EQ(log[0], "icpu");
}

// The failure record's indices: loops from the outermost inwards and then the summation index, or
// in the instance's order.
TEST_F(SubmatrixFrame, FailureIndexOrder) {
  values = {2.0F, 1.0F, 0.0F};
  Submatrix s = make(2321, 2, "y", &body_sum);
  s.nsum = 1;
  s.indices[1] = {"k", COM, 0};
  using I = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;
  run(s);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].indices, (I{{"r", REG, 1}, {"k", COM, 3}}));
  EXPECT_EQ(rows[0].entries[0].second, 2.5F);  // 1/2 + 1/1 + 1.0 for the failure

  failures.clear();
  Submatrix t = make(2322, 3, "z", &body_divide);
  t.neq = 2;
  t.indices[1] = {"c", COM, 0};
  t.var_args = {2, 1, 0, 0};
  values = {1.0F, 1.0F, 1.0F, 0.0F, 1.0F, 1.0F};  // row 4: r = 2, c = 2
  run(t);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].indices, (I{{"c", COM, 2}, {"r", REG, 2}}));
  failures.clear();
  t.failure_order = FailureOrder::listed;
  t.listed = {1, 2};
  run(t);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].indices, (I{{"r", REG, 2}, {"c", COM, 2}}));
}

// LOGE of zero: code 32 and the report at once, before the row is handed over.
TEST_F(SubmatrixFrame, LogeReportsAtOnce) {
  values = {0.0F, 1.0F};
  run(make(2323, 2, "y", &body_loge));
  ASSERT_FALSE(failures.empty());
  EXPECT_EQ(failures[0].ier, 32);
  EXPECT_EQ(failures[0].divno, 1);
  EXPECT_EQ(failures[0].v1, 0.0F);
  const auto at = std::find(log.begin(), log.end(), "ier 32");
  ASSERT_NE(at, log.end());
  EXPECT_EQ(*(at + 1), "row 1");
}

// A conditional entry: a failing condition (a NaN fails) gives 0, entered only with kzc.
TEST_F(SubmatrixFrame, ConditionalEntries) {
  jq::ssz(REG) = 3;
  jq::ncp(2) = 3;
  values = {1.0F, 0.0F, std::numeric_limits<float>::quiet_NaN()};
  for (const bool kzc : {false, true}) {
    rows.clear();
    vqinc1::kzc = kzc;
    run(make(2324, 2, "y", &body_cond));
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].entries.size(), 1U);
    EXPECT_EQ(rows[1].entries.size(), kzc ? 1U : 0U);
    EXPECT_EQ(rows[2].entries.size(), kzc ? 1U : 0U);
    if (kzc) {
      EXPECT_EQ(rows[2].entries[0].second, 0.0F);
    }
  }
}

// The constant-zero time block: -0 on every row, only with kzc.
TEST_F(SubmatrixFrame, TimeBlock) {
  Submatrix s = make(3152, 1, "time", nullptr);
  s.var_args = {};
  s.constant = -0.0F;
  run(s);
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_TRUE(rows[0].entries.empty());
  EXPECT_EQ(jq::ceqrinfo(1, 1), 0.0F);
  rows.clear();
  vqinc1::kzc = true;
  run(s);
  ASSERT_EQ(rows.size(), 2U);
  ASSERT_EQ(rows[1].entries.size(), 1U);
  EXPECT_EQ(rows[1].entries[0].first, 1);
  EXPECT_TRUE(std::signbit(rows[1].entries[0].second));
  EXPECT_EQ(jq::ceqrinfo(1, 1), 2.0F);
}

// An empty set: no row, the count 0 and its echo; smnd "n" and doeq false: the context and the
// check before only, the count unchanged.
TEST_F(SubmatrixFrame, EmptySetAndSkips) {
  vqinc1::echo1 = true;
  jq::ssz(REG) = 0;
  values = {1.0F};
  run(make(2325, 2, "y", &body_values));
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(jq::ceqrinfo(1, 2), 0.0F);
  EXPECT_TRUE(has_line("     (Number of nonzeros is 0.)"));

  jq::ssz(REG) = 2;
  jq::ceqrinfo(1, 2) = 7.0F;
  for (const bool by_smnd : {true, false}) {
    log.clear();
    cap.terminal.clear();
    jq::smnd(2) = by_smnd ? "n" : "y";
    args().pgdoeq = by_smnd;
    run(make(2326, 2, "y", &body_values));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(jq::ceqrinfo(1, 2), 7.0F);
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0].substr(0, 24), "aprw before calculating ");
    EXPECT_TRUE(cap.terminal.empty());
    EXPECT_EQ(aritherror::currentactno2, 2);
  }
}

// A row longer than the row buffer stops with a text naming the submatrix and the capacity.
TEST_F(SubmatrixFrame, RowBufferCapacity) {
  ErrorText e;
  vqinc5b::allmco1(1, e);
  const int status = status_of([] { run(make(2327, 2, "y", &body_two)); });
  EXPECT_NE(status, -1);
  EXPECT_TRUE(has_text("E-Row buffer of 1 entries too small for submatrix s02327"));
  EXPECT_TRUE(rows.empty());
}

// Numbers outside the model tables stop the run before anything is read through them.
TEST_F(SubmatrixFrame, NumbersOutsideTheTablesStop) {
  Submatrix s = make(2328, 5, "v", &body_values);
  EXPECT_NE(status_of([&] { run(s); }), -1);
  EXPECT_TRUE(has_text("E-Submatrix s02328 does not fit the model tables"));
  s = make(2328, 2, "y", &body_values);
  s.indices[0].set = 9;
  EXPECT_NE(status_of([&] { run(s); }), -1);
  EXPECT_TRUE(log.empty());
  // A column beyond the variable's components.
  EXPECT_NE(status_of([] { run(make(2329, 2, "y", &body_two_wide)); }), -1);
  EXPECT_TRUE(has_text("E-Column 3 outside the variable of submatrix s02329"));
}

// The group's equation label and the submatrix label are on the call stack while the rows are
// built, and off it afterwards, also when the block is skipped.
TEST_F(SubmatrixFrame, CallLabelsArePairedOnEveryPath) {
  const std::int32_t before = kq_callinfo::depth();
  const Submatrix s = make(2330, 2, "y", &body_depth);
  const Submatrix* const places[] = {&s};
  const equation_group::Equation eqs[] = {{"E_one", 1, places}};
  equation_group::run_group({195, eqs}, args());
  EXPECT_EQ(depth_in_body, before + 2);
  EXPECT_EQ(kq_callinfo::depth(), before);
  jq::smnd(2) = "n";
  equation_group::run_group({195, eqs}, args());
  EXPECT_EQ(kq_callinfo::depth(), before);
}

// Guarded powers and id01.
TEST(SubGuards, PowersAndId01ThroughArith) {
  const std::tuple<double, double, std::int32_t> cases[] = {
      {0.0, 0.0, 11}, {-0.0, 0.0, 11}, {0.0, -1.0, 12}, {0.0, 2.0, 0},  {-2.0, 0.0, 13},
      {-2.0, 0.5, 14}, {-2.0, 3.0, 0}, {2.0, 0.5, 0},   {2.0, 0.0, 0},  {std::nan(""), 0.0, 0},
      {-2.0, std::nan(""), 14}, {-2.0, HUGE_VAL, 14}, {0.0, std::nan(""), 0}};
  for (const auto& [b, x, code] : cases) EXPECT_EQ(arith::power_failure(b, x), code) << b << " " << x;
  EXPECT_EQ(arith::id01(0.0), 1.0);
  EXPECT_EQ(arith::id01(-0.0), 1.0);
  EXPECT_EQ(arith::id01(2.5), 2.5);
  EXPECT_TRUE(std::isnan(arith::id01(std::nan(""))));
  EXPECT_TRUE(arith::loge_fails(0.0));
  EXPECT_TRUE(arith::loge_fails(-1.0));
  EXPECT_FALSE(arith::loge_fails(std::nan("")));
}

// Bad numbers in the tables a submatrix reads through stop the run before any row is handed over:
// each number checked, the column statuses, the subset maps, the merge work arrays, a map entry a
// body asks for.
std::int32_t map_position = 0;
void body_map(RowBuilder& b) { b.add(b.default_column(), static_cast<float>(b.map(5, map_position))); }

struct StopCase {
  const char* what;
  void (*change)(Submatrix& s);
  std::string text;
};

TEST_F(SubmatrixFrame, TableNumbersOutsideTheirBoundsStop) {
  const std::string tables = "E-Submatrix s02340 does not fit the model tables";
  const std::string map = "E-Subset map 5 out of its table in submatrix s02340";
  const StopCase cases[] = {
      {"equation 0", [](Submatrix& s) { s.eqno = 0; }, tables},
      {"equation past the tables", [](Submatrix& s) { s.eqno = 5; }, tables},
      {"negative number of equation indices", [](Submatrix& s) { s.neq = -1; }, tables},
      {"five equation indices", [](Submatrix& s) { s.neq = 5; }, tables},
      {"negative number of summation indices", [](Submatrix& s) { s.nsum = -1; }, tables},
      {"nine indices",
       [](Submatrix& s) {
         s.neq = 4;
         s.nsum = 5;
       },
       tables},
      {"set 0", [](Submatrix& s) { s.indices[0].set = 0; }, tables},
      {"negative subset", [](Submatrix& s) { s.indices[0].subset = -1; }, tables},
      {"subset past the maps", [](Submatrix& s) { s.indices[0].subset = 7; }, tables},
      {"variable 0", [](Submatrix& s) { s.vcno = 0; }, tables},
      {"variable's sets start at 0", [](Submatrix&) { jq::vcstnp(2) = 0; }, tables},
      {"variable's sets past their list", [](Submatrix&) { jq::vcstnp(2) = 5; }, tables},
      {"variable over set 0", [](Submatrix&) { jq::vcstn(1) = 0; }, tables},
      {"variable over a set past the sizes", [](Submatrix&) { jq::vcstn(1) = 5; }, tables},
      {"column statuses too short",
       [](Submatrix&) {
         vqinc1::fmrhsc = true;
         jq::colbf(2) = 39;  // columns 40 and 41 of 40
       },
       "E-Column statuses too short for submatrix s02340"},
      {"subset map starts at 0",
       [](Submatrix& s) {
         s.indices[0].subset = 5;
         jq::ssmpst(5) = 0;
       },
       map},
      {"subset map past its table",
       [](Submatrix& s) {
         s.indices[0].subset = 5;
         jq::ssmpst(5) = 4;  // entries 4 and 5 of 4
       },
       map},
      {"merge work arrays too small",
       [](Submatrix& s) {
         s.merged = true;
         vqinc5b::lrw.allocate(1);
         vqinc5b::adr.allocate(1);
       },
       "E-Column work arrays of 1 entries too small for submatrix s02340"},
      {"map entry past the table",
       [](Submatrix& s) {
         s.body = &body_map;
         map_position = 4;  // entry 5 of 4
       },
       map},
      {"map entry past the table held",
       [](Submatrix& s) {
         s.body = &body_map;
         vqinc6::dssmp = 6;  // counted past the 4 entries held
         map_position = 4;
       },
       map},
      {"map entry before the table",
       [](Submatrix& s) {
         s.body = &body_map;
         map_position = -1;  // entry 0
       },
       map},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    values = {1.0F, 1.0F};
    Submatrix s = make(2340, 2, "y", &body_values);
    c.change(s);
    EXPECT_NE(status_of([&] { run(s); }), -1);
    EXPECT_TRUE(has_text(c.text));
    EXPECT_TRUE(rows.empty());
  }
}

// With the small sets recorded (subset 5 is SUB, 2 elements, in COM), a map entry is read for an
// element of SUB only: one outside, which would read entry 4 (a neighbour's) or one before the map,
// stops the run as every reader of the subset maps does, a user's error, before any row; so does a
// row index over COM mapped through subset 5. Elements of SUB read their entries.
struct ElementCase {
  const char* what;
  std::int32_t row_set;   // set of the row index mapped through subset 5; 0: rows over REG, whose
                          // body reads element `element` of the map
  std::int32_t element;   // the body's element, or the first element of the rows outside SUB
  bool stops;
};

TEST_F(SubmatrixFrame, ElementOutsideTheSmallSetStops) {
  using Entries = std::vector<std::pair<std::int32_t, float>>;
  const ElementCase cases[] = {
      {"first element", 0, 1, false},
      {"last element", 0, 2, false},
      {"one past the small set, the next map's entry", 0, 3, true},
      {"zero", 0, 0, true},
      {"negative", 0, -1, true},
      {"far past", 0, 2147483647, true},
      {"rows over the small set through the subset", SUB, 0, false},
      {"rows over the big set through the subset", COM, 3, true},
  };
  for (const ElementCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    jq::ssltsn.allocate(5);
    jq::ssltsn(5) = SUB;
    vqinc6::ssmp(4) = 2;
    values = {1.0F, 1.0F, 1.0F};
    Submatrix s = make(2346, 2, "y", &body_map);
    map_position = c.element;
    if (c.row_set != 0) {
      s = make(2346, 4, "w", &body_values);
      s.indices[0] = {"c", c.row_set, 5};
    }
    const int status = status_of([&] { run(s); });
    if (!c.stops) {
      EXPECT_EQ(status, -1);
      ASSERT_EQ(rows.size(), 2U);
      // y(1) holds entry 2 or 3 of the maps (COM's 3 or 1); w at COM's element 3, then 1.
      const Entries first = c.row_set != 0 ? Entries{{3, 1.0F}} : Entries{{1, c.element == 1 ? 3.0F : 1.0F}};
      EXPECT_EQ(rows[0].entries, first);
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(rows.empty());
    const std::string j = std::to_string(c.element);
    EXPECT_TRUE(has_text("The auxiliary table file does not match the program: submatrix s02346 asks for element " + j +
                         " of subset 5, whose small set 3 ('', header 'SSLS') has 2 elements."));
    EXPECT_TRUE(has_text("(E-Element " + j + " outside subset 5)"));
  }
}

// A guarded power: its value, or 1.0 and the first failure's code when it is undefined; a guarded
// zero is kept only with kzc, the 1.0 of a failure always.
double exponent = 0.0;
void body_power(RowBuilder& b) {
  const double base = static_cast<double>(values[static_cast<std::size_t>(b.row() - 1)]);
  b.add_guarded(b.default_column(), static_cast<float>(b.power(3, base, exponent)));
}

struct PowerCase {
  float base;
  double exponent;
  bool kzc;
  std::vector<std::pair<std::int32_t, float>> entries;
  std::int32_t code;  // 0: no failure
};

TEST_F(SubmatrixFrame, GuardedPowers) {
  const PowerCase cases[] = {
      {4.0F, 0.5, false, {{1, 2.0F}}, 0},  {-2.0F, 0.5, false, {{1, 1.0F}}, 14}, {0.0F, -1.0, false, {{1, 1.0F}}, 12},
      {0.0F, 2.0, false, {}, 0},           {0.0F, 2.0, true, {{1, 0.0F}}, 0},    {-2.0F, 3.0, false, {{1, -8.0F}}, 0},
  };
  jq::ssz(REG) = 1;
  for (const PowerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + "^" + std::to_string(c.exponent) + (c.kzc ? " kzc" : ""));
    rows.clear();
    failures.clear();
    vqinc1::kzc = c.kzc;
    values = {c.base};
    exponent = c.exponent;
    run(make(2341, 2, "y", &body_power));
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].entries, c.entries);
    if (c.code == 0) {
      EXPECT_TRUE(failures.empty());
      continue;
    }
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].ier, c.code);
    EXPECT_EQ(failures[0].divno, 3);
    EXPECT_EQ(failures[0].v1, c.base);
    EXPECT_EQ(failures[0].v2, static_cast<float>(c.exponent));
  }
}

// A failure before the summation loop names no summation index, in either order; the record
// follows the loops' own nesting.
void body_divide_then_sum(RowBuilder& b) {
  double sum = b.divide(2, 1.0, static_cast<double>(values[static_cast<std::size_t>(b.row() - 1)]));
  for (std::int32_t k = 1; k <= b.size(2); ++k) {
    b.sum_index(2, k);
    sum += 1.0;
  }
  b.add(b.column(b.i(1)), static_cast<float>(sum));
}

TEST_F(SubmatrixFrame, FailureRecordOfInactiveIndicesAndNesting) {
  using I = std::vector<std::tuple<std::string, std::int32_t, std::int32_t>>;
  for (const FailureOrder order : {FailureOrder::outermost_first, FailureOrder::listed}) {
    failures.clear();
    values = {1.0F, 0.0F};
    Submatrix s = make(2342, 2, "y", &body_divide_then_sum);
    s.nsum = 1;
    s.indices[1] = {"k", COM, 0};
    s.failure_order = order;
    s.listed = {2, 1};
    run(s);
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_EQ(failures[0].indices, (I{{"r", REG, 2}}));
    EXPECT_EQ(rows[1].entries[0].second, 4.0F);  // 1.0 for the failure and three terms
  }

  failures.clear();
  Submatrix t = make(2343, 3, "z", &body_divide);
  t.neq = 2;
  t.indices[1] = {"c", COM, 0};
  t.var_args = {2, 1, 0, 0};
  t.nest = {1, 2, 0, 0};  // r outermost
  values = {1.0F, 1.0F, 1.0F, 1.0F, 0.0F, 1.0F};  // row 5: r = 1, c = 3
  run(t);
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].indices, (I{{"r", REG, 1}, {"c", COM, 3}}));
}

// A body's stop on its data is the user's error (no internal-error report); a table the submatrix
// cannot read is the program's.
void body_fails_in_row_two(RowBuilder& b) {
  if (b.row() == 2) b.fail("E-E_test: a share of zero in row 2");
  b.add(1, 1.0F);
}

TEST_F(SubmatrixFrame, DataFaultsAreTheUsersTableFaultsTheProgramsErrors) {
  const std::string internal = "This is probably the result of an internal program error.";
  EXPECT_EQ(status_of([] { run(make(2347, 2, "y", &body_fails_in_row_two)); }), 1);
  EXPECT_TRUE(has_text("E-E_test: a share of zero in row 2"));
  EXPECT_FALSE(has_text(internal));

  cap.terminal.clear();
  EXPECT_EQ(status_of([] { run(make(2348, 5, "v", &body_values)); }), 4);
  EXPECT_TRUE(has_text("E-Submatrix s02348 does not fit the model tables"));
  EXPECT_TRUE(has_text(internal));
}

// A handling under which error_stop returns (the closure-only analysis, the arithmetic-error report's
// rewriter) has its say, and a stop of the row builder still ends the run: the error text, the
// error lines and the closing lines of the end of the run, with the status of the error type.
TEST_F(SubmatrixFrame, StopsEndTheRunUnderAHandlingThatReturns) {
  const struct {
    const char* handling;
    Submatrix s;
    int status;
    const char* text;
    const char* said;  // the handling's own line
  } cases[] = {
      {"xqvqen1clos", make(2348, 5, "v", &body_values), 4, "E-Submatrix s02348 does not fit the model tables",
       "will ignore the above errors and continue to write"},
      {"xqvqen1clos", make(2347, 2, "y", &body_fails_in_row_two), 1, "E-E_test: a share of zero in row 2",
       "will ignore the above errors and continue to write"},
      {"xqierjqrwov2", make(2348, 5, "v", &body_values), 4, "E-Submatrix s02348 does not fit the model tables",
       "(ERROR RETURN FROM ROUTINE:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.handling) + " " + c.text);
    TearDown();
    SetUp();
    termination_types::activate_error_handling(c.handling);
    const int status = status_of([&] { run(c.s); });
    termination_types::deactivate_error_handling(c.handling);
    EXPECT_EQ(status, c.status);
    EXPECT_TRUE(has_text(c.said));
    EXPECT_TRUE(has_text(std::string("(") + c.text + ")"));
    EXPECT_TRUE(has_text("(The program terminated with an error.)"));
  }
}

// Shapes at the edges: no equation index gives one row; a variable's argument without an equation
// index takes its first element; an empty set over a subset has no map entries to check (its map
// start lies outside the table); a body reads a subset map through its last entry.
struct ShapeCase {
  const char* what;
  void (*change)(Submatrix& s);
  std::vector<Row> rows;  // row and entries (the buffers' starts are not compared)
};

TEST_F(SubmatrixFrame, ShapesAtTheEdges) {
  using E = std::vector<std::pair<std::int32_t, float>>;
  const ShapeCase cases[] = {
      {"no equation index",
       [](Submatrix& s) {
         s = make(2344, 1, "time", &body_values);
         s.neq = 0;
         s.var_args = {};
       },
       {{1, 0, 0, E{{1, 5.0F}}}}},
      {"argument without an index",
       [](Submatrix& s) {
         s = make(2345, 3, "z", &body_values);
         s.var_args = {0, 1, 0, 0};  // z(1, r): column 1 + 3 (r - 1)
       },
       {{1, 0, 0, E{{1, 5.0F}}}, {2, 0, 0, E{{4, 6.0F}}}}},
      {"empty set over a subset",
       [](Submatrix& s) {
         s.indices[0] = {"c", SUB, 5};
         jq::ssz(SUB) = 0;
         jq::ssmpst(5) = 0;
       },
       {}},
      {"map read through its last entry",
       [](Submatrix& s) {
         s.body = &body_map;
         vqinc6::ssmp(4) = 8;
         map_position = 3;  // entry 4 of 4
       },
       {{1, 0, 0, E{{1, 8.0F}}}, {2, 0, 0, E{{2, 8.0F}}}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    values = {5.0F, 6.0F};
    Submatrix s = make(2346, 2, "y", &body_values);
    c.change(s);
    run(s);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k].row, c.rows[k].row);
      EXPECT_EQ(rows[k].entries, c.rows[k].entries);
    }
    EXPECT_EQ(jq::ceqrinfo(s.eqno, s.vcno), static_cast<float>(c.rows.size()));
  }
}

// The group: echo and label per equation, compiled and generic places in order, svef afresh, every
// call also with doeq false; a generic record of another equation stops with a program error.
TEST_F(SubmatrixFrame, GroupRunner) {
  values = {1.0F, 2.0F};
  const Submatrix s = make(2317, 2, "y", &body_values);
  const Submatrix* const first[] = {&s, nullptr};
  const Submatrix* const second[] = {nullptr, &s, nullptr};
  const equation_group::Equation eqs[] = {{"E_one", 1, first}, {"E_two", 2, second}};
  const equation_group::Group g{195, eqs};
  vqinc1::echo1 = true;
  vqinc1::fmrhsc = true;
  generic_records = {1, 2, 2};
  equation_group::run_group(g, args());
  EXPECT_TRUE(generic_records.empty());
  EXPECT_TRUE(has_text(" Equation 'E_one'"));
  EXPECT_TRUE(has_text(" Equation 'E_two'"));
  std::vector<std::string> calls;
  for (const auto& l : log)
    if (l.rfind("csm2w", 0) == 0 || l.rfind("aprw ", 0) == 0) calls.push_back(l.substr(0, 5));
  EXPECT_EQ(calls, (std::vector<std::string>{"aprw ", "csm2w", "csm2w", "aprw ", "csm2w"}));
  EXPECT_EQ(*std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("csm2w", 0) == 0; }),
            "csm2w doeq");  // fmrhsc: svef false

  log.clear();
  cap.terminal.clear();
  args().pgdoeq = false;
  vqinc1::fmrhsc = false;
  generic_records = {1, 2, 2};
  equation_group::run_group(g, args());
  EXPECT_FALSE(has_text("Equation"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "csm2w svef"), 3);

  generic_records = {1, 1};
  const int status = status_of([&] { equation_group::run_group(g, args()); });
  EXPECT_NE(status, -1);
  EXPECT_TRUE(has_text("E-Generic submatrix of equation 1 read while building equation 2"));
  EXPECT_EQ(building_equation, 0);
}

}  // namespace

// ---- the coefficients a body reads, as views of their own rank ----

// Coefficient 1: real over COM x REG (element (c, r) = 10 c + r); coefficient 2: integer over REG.
std::vector<float> c1;
std::vector<std::int32_t> c2;
void serve_two(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, xqbas1::tpcsvcipointers& cvip,
               xqbas1::tpcscpointers&, ErrorText&) {
  if (csno == 1)
    cvrp.prvalues2 = FArrayView<float, 2>(c1.data(), {FBounds{1, 3}, FBounds{1, static_cast<std::int64_t>(c1.size() / 3)}});
  else
    cvip.pivalues1 = FArrayView<std::int32_t, 1>(c2.data(), {FBounds{1, static_cast<std::int64_t>(c2.size())}});
}
// Row r: c1(c, r) in column c' for every c, and c2(r) in the last column.
void body_views(RowBuilder& b) {
  const auto x = b.coef<2>(1);
  const auto k = b.int_coef<1>(2);
  for (std::int32_t c = 1; c <= 2; ++c) b.add(c, x(c + 1, b.i(1)));
  b.add(3, static_cast<float>(k(b.i(1))));
}
void body_rank_one(RowBuilder& b) { b.add(1, b.coef<1>(1)(1)); }
void body_rank_three(RowBuilder& b) { b.add(1, b.coef<3>(1)(1, 1, 1)); }
void body_integer_as_real(RowBuilder& b) { b.add(1, b.coef<1>(2)(1)); }
void body_past_first_extent(RowBuilder& b) { b.add(1, b.coef<2>(1)(4, 1)); }  // inside the storage, outside COM

class CoefficientViews : public SubmatrixFrame {
 protected:
  void SetUp() override {
    SubmatrixFrame::SetUp();
    jq::numcs = jq::mmncs = 2;
    for (auto* a : {&jq::csnind, &jq::csstnp}) a->allocate(2);
    jq::cstp.allocate(2);
    jq::cssize.allocate(2);
    jq::csstn.allocate(3);
    jq::csstn(1) = COM;
    jq::csstn(2) = REG;
    jq::csstn(3) = REG;
    jq::csnind(1) = 2, jq::csstnp(1) = 1, jq::cstp(1) = "r", jq::cssize(1) = 6;
    jq::csnind(2) = 1, jq::csstnp(2) = 3, jq::cstp(2) = "i", jq::cssize(2) = 2;
    c1.clear();
    for (std::int32_t r = 1; r <= 2; ++r)
      for (std::int32_t c = 1; c <= 3; ++c) c1.push_back(static_cast<float>(10 * c + r));
    c2 = {7, 8};
    tables_hooks::xqctp = &serve_two;
  }
  void TearDown() override {
    tables_hooks::xqctp = &tables_hooks::default_xqctp;
    SubmatrixFrame::TearDown();
  }
  static Submatrix with_coefficients(submatrix_frame::Body body) {
    Submatrix s = make(2330, 3, "z", body);
    s.coefs = {1, 2};
    return s;
  }
};

// A body reads each coefficient through a view of its rank over its sets: element (c, r) of the
// first, r of the integer second.
TEST_F(CoefficientViews, BodiesReadElementsByTheirOwnIndices) {
  run(with_coefficients(&body_views));
  ASSERT_EQ(rows.size(), 2u);
  for (std::int32_t r = 1; r <= 2; ++r) {
    const auto& row = rows[static_cast<std::size_t>(r - 1)];
    ASSERT_EQ(row.entries.size(), 3u) << r;
    EXPECT_EQ(row.entries[0].second, static_cast<float>(20 + r));
    EXPECT_EQ(row.entries[1].second, static_cast<float>(30 + r));
    EXPECT_EQ(row.entries[2].second, static_cast<float>(6 + r));
  }
}

// One index too few or too many, an integer read as a real, or an index past its own extent (whose
// offset still lies inside the storage) stops the run before a value is taken; so does a binding of
// a coefficient whose storage is smaller than its sets are now.
TEST_F(CoefficientViews, AReadOfAnotherShapeStops) {
  const struct {
    const char* what;
    submatrix_frame::Body body;
  } cases[] = {{"rank 1", &body_rank_one},
               {"rank 3", &body_rank_three},
               {"integer as real", &body_integer_as_real},
               {"past the first extent", &body_past_first_extent}};
  for (const auto& c : cases) {
    cap.terminal.clear();
    rows.clear();
    EXPECT_EQ(status_of([&] { run(with_coefficients(c.body)); }), 4) << c.what;
    EXPECT_TRUE(has_text("E-Position outside a coefficient of a submatrix")) << c.what;
    EXPECT_TRUE(rows.empty()) << c.what;
  }
  jq::ssz(COM) = 4;  // storage of 6 values for 8 elements
  cap.terminal.clear();
  EXPECT_EQ(status_of([] { run(with_coefficients(&body_views)); }), 4);
  EXPECT_TRUE(has_text("E-Position outside a coefficient of a submatrix"));
}

// Storage shorter than the coefficient's size in the model tables, or none, stops the binding
// before any row; a coefficient over an empty set has no storage and is bound all the same (its
// body reads none of it), so the rows that read the other coefficients are built.
void body_integer_only(RowBuilder& b) { b.add(3, static_cast<float>(b.int_coef<1>(2)(b.i(1)))); }

TEST_F(CoefficientViews, StorageShortOfTheTablesStopsAnEmptyCoefficientBinds) {
  const std::vector<float> full = c1;
  for (const bool real : {true, false}) {
    SCOPED_TRACE(real ? "3 of 6 reals" : "no integers");
    cap.terminal.clear();
    c1 = full;
    c2 = {7, 8};
    if (real)
      c1.resize(3);
    else
      c2 = std::vector<std::int32_t>();  // no storage at all
    EXPECT_EQ(status_of([] { run(with_coefficients(&body_views)); }), 4);
    EXPECT_TRUE(has_text(std::string("E-Coefficient ") + (real ? "1" : "2") + " not available to submatrix s02330"));
    EXPECT_TRUE(rows.empty());
  }

  c1 = std::vector<float>();
  c2 = {7, 8};
  jq::ssz(COM) = 0;
  jq::cssize(1) = 0;
  run(with_coefficients(&body_integer_only));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].entries, (std::vector<std::pair<std::int32_t, float>>{{3, 8.0F}}));
}

// All fifteen coefficient places taken: the last is bound and read.
void body_fifteenth(RowBuilder& b) { b.add(1, b.coef<2>(15)(3, b.i(1))); }

TEST_F(CoefficientViews, FifteenCoefficients) {
  Submatrix s = with_coefficients(&body_fifteenth);
  s.coefs.fill(1);
  run(s);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].entries, (std::vector<std::pair<std::int32_t, float>>{{1, 32.0F}}));
}
