// Tests of the formula group runner on the test instance: a group with a formula of each division
// form, an integer sum, a set formula and an assertion over the new set gives exact values and its
// calls in order; a later pass leaves both maps as the first pass left them; the gates, the
// zero-divide settings and the allocation chain by pass; echo and skip by do-flag; the LOOP arguments.
#include "model/frames/group_runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "lu/run_units.hpp"
#include "model/main/run_frame.hpp"
#include "tests/model/frames/formula_instance.hpp"

namespace {

using arith::Division;
using formula_frame::Call;
using formula_frame::Kind;
using formula_frame::Row;
using frames_test::BIG;
using frames_test::calls;
using frames_test::COM;
using frames_test::REG;
using group_runner::Op;
using Values = std::vector<float>;

FArray<float, 1> size_com, a_r, b_r, c_r, d_r, n_r, n0_r, x_r;
FArray<float, 2> v_cr, share_cr;

float f(double v) { return static_cast<float>(v); }
double d(float v) { return static_cast<double>(v); }

// SIZE_COM = SUM(c, COM: 1), an integer sum stored in single precision.
void size_of_com(Call&) { size_com(1) = static_cast<float>(kernel::int_sum(COM, [](std::int32_t) { return 1; })); }
// SHARE(c, r) = V(c, r) / SUM(k, COM: V(k, r)), the standard rule.
void share(Call& c) {
  const auto v = kernel::bind(v_cr, {COM, REG}, "V");
  const auto s = kernel::bind(share_cr, {COM, REG}, "SHARE");
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    const double tot = kernel::sum(COM, [&](std::int32_t k) { return d(v(k, p[1])); });
    s.at(p) = f(c.guard.divide(d(v.at(p)), tot, Division::standard, 1));
  });
}
// out(r) = num(r) / den(r) under a form.
void ratio(Call& c, FArray<float, 1>& num, FArray<float, 1>& out, Division form) {
  const auto n = kernel::bind(num, {REG}, "num");
  const auto dn = kernel::bind(d_r, {REG}, "den");
  const auto o = kernel::bind(out, {REG}, "out");
  kernel::for_each(c.row.nest, c.guard,
                   [&](const kernel::Positions& p) { o.at(p) = f(c.guard.divide(d(n.at(p)), d(dn.at(p)), form, 1)); });
}
void a_none(Call& c) { ratio(c, n_r, a_r, Division::none); }
void b_no_zero_by_zero(Call& c) { ratio(c, n_r, b_r, Division::no_zero_by_zero); }
void c_no_nonzero_by_zero(Call& c) { ratio(c, n0_r, c_r, Division::no_nonzero_by_zero); }
// BIG = the members of REG with x(r) > 1.
void big(Call& c) {
  const auto x = kernel::bind(x_r, {REG}, "x");
  c.members([&](std::int32_t j) { return arith::gt(x(j), 1.0F); });
}
// x(r) > 1 for r in BIG (through the subset's map into REG).
void big_holds(Call& c) {
  const auto x = kernel::bind(x_r, {REG}, "x");
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    if (!arith::gt(x(p[0]), 1.0F)) c.fails_here();
  });
}

constexpr kernel::Nest nest_c_r() {
  kernel::Nest n;
  n.indices = {{{"c", COM, 0}, {"r", REG, 0}}};
  n.n = 2;
  return n;
}
constexpr kernel::Nest nest_r(std::int32_t set = REG, std::int32_t subset = 0) {
  kernel::Nest n;
  n.indices = {{{"r", set, subset}}};
  n.n = 1;
  return n;
}
constexpr Row row(Kind k, std::int32_t formula, std::int32_t igno, std::string_view name, bool divides,
                  kernel::Nest nest, formula_frame::Body body) {
  Row r;
  r.kind = k;
  r.formula = formula;
  r.igno = igno;
  r.mrvline = 100 + igno;
  r.name = name;
  r.divides = divides;
  r.nest = nest;
  r.body = body;
  return r;
}

const Row values[] = {
    row(Kind::fm, 1, 24, "SIZE_COM", false, {}, &size_of_com),
    row(Kind::fm, 2, 25, "SHARE", true, nest_c_r(), &share),
    row(Kind::fm, 3, 26, "A", true, nest_r(), &a_none),
    row(Kind::fm, 4, 27, "B", true, nest_r(), &b_no_zero_by_zero),
    row(Kind::fm, 5, 28, "C", true, nest_r(), &c_no_nonzero_by_zero),
};
constexpr Row big_row() {
  Row r = row(Kind::st, 6, 31, "BIG", false, {}, &big);
  r.subset = frames_test::big_in_reg;
  r.big_set = REG;
  return r;
}
const Row set_formula[] = {big_row()};
const Row assertion[] = {row(Kind::as, 7, 33, "", false, nest_r(BIG, frames_test::big_in_reg), &big_holds)};

const group_runner::Step steps[] = {
    group_runner::statements(Op::rwd, 20, 21),
    group_runner::statements(Op::set, 22, 23),
    group_runner::zero_divide(true, 0.5F, true, 9.0F),
    group_runner::formulas(values),
    group_runner::set_formula(set_formula),
    group_runner::statements(Op::subset, 40),
    group_runner::formulas(assertion, true),
    group_runner::statements(Op::mapping, 41),
    group_runner::coefficients(Op::check_map, 5, 0, true),
    group_runner::coefficients(Op::allocate, 7, 8),
    group_runner::zero_reset(),
    group_runner::coefficients(Op::projection, 9),
    group_runner::statements(Op::lhs_map, 42),
};
const group_runner::Group group{1, steps};

void fill(FArray<float, 1>& a, const Values& v) {
  a.allocate(static_cast<std::int64_t>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<std::int64_t>(i + 1)) = v[i];
}
Values of(const FArray<float, 1>& a) { return Values(a.data(), a.data() + a.size()); }

class Group : public frames_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    fill(size_com, {-1});
    fill(n_r, {3, 5, 6});
    fill(n0_r, {1, 0, 2});
    fill(d_r, {2, 0, 4});
    fill(a_r, {0, 0, 0});
    fill(b_r, {0, 0, 0});
    fill(c_r, {0, 0, 0});
    fill(x_r, {2, std::numeric_limits<float>::quiet_NaN(), 3});
    v_cr.allocate(2, 3);
    share_cr.allocate(2, 3);
    const float v[] = {1, 3, 0, 0, 2, 2};
    for (std::int64_t e = 0; e < 6; ++e) v_cr.data()[e] = v[e];
    xqun1::axtun = 25;
    vqinc1::echo1 = true;
  }
  void TearDown() override {
    xqun1::axtun = 0;
    Instance::TearDown();
  }
  static void run() { group_runner::run(group, run_frame::formula_args()); }
};

TEST_F(Group, FirstPassValuesAndCalls) {
  run();
  EXPECT_EQ(of(size_com), Values{2});
  EXPECT_EQ(Values(share_cr.data(), share_cr.data() + 6), (Values{0.25F, 0.75F, 0.5F, 0.5F, 0.5F, 0.5F}));
  EXPECT_EQ(of(a_r), (Values{1.5F, 1.0F, 1.5F}));  // 5/0 forbidden: 1, code 2
  EXPECT_EQ(of(b_r), (Values{1.5F, 9.0F, 1.5F}));  // 5/0 takes ndzval
  EXPECT_EQ(of(c_r), (Values{0.5F, 0.5F, 0.5F}));  // 0/0 takes zdzval
  EXPECT_EQ(jqxqcom1::ssz(BIG), 2);
  EXPECT_EQ(maps(4), (std::vector<std::int64_t>{1, 3, 2, 1}));
  EXPECT_EQ(vqinc6::nssmp, 4);

  auto frame = [](std::string_view label, std::int32_t ig, std::int32_t no, const char* kind,
                  std::vector<std::string> body) {
    std::string lab(label);
    lab.resize(32, ' ');
    std::vector<std::string> v{"mem< " + std::to_string(ig), "push " + lab,
                               std::string("kqaprw ") + kind + " " + std::to_string(ig) + " " + std::to_string(no)};
    v.insert(v.end(), body.begin(), body.end());
    v.insert(v.end(), {"kqaprw2 25", "pop " + lab, "mem> " + std::to_string(ig)});
    return v;
  };
  std::vector<std::string> expected{"xqdorwd 20", "xqdorwd 21", "xqst 22", "xqst 23", "echo Formula for 'SIZE_COM'"};
  auto add = [&](std::vector<std::string> v) { expected.insert(expected.end(), v.begin(), v.end()); };
  add(frame("Coef formula SIZE_COM", 24, 1, "fm", {}));
  add({"echo Formula for 'SHARE'"});
  add(frame("Coef formula SHARE", 25, 2, "fm", {"jqedz 2 0.5 0 9 fm"}));
  add({"echo Formula for 'A'"});
  add(frame("Coef formula A", 26, 3, "fm", {"xqier 2 25"}));
  add({"echo Formula for 'B'"});
  add(frame("Coef formula B", 27, 4, "fm", {"jqedz 0 0.5 1 9 fm"}));
  add({"echo Formula for 'C'"});
  add(frame("Coef formula C", 28, 5, "fm", {"jqedz 1 0.5 0 9 fm"}));
  add({"echo Formula for set 'BIG'"});
  add(frame("Set formula BIG", 31, 6, "st", {"xqincpi8 3 8 DSSMP"}));
  add({"xqst 30", "xqniss 32", "xqniss 40", "echo Assertion at line number 133"});
  add(frame("assertion", 33, 7, "as", {}));
  add({"xq1mf 41 0", "xqchmr 1 5", "xqpmp 9", "lhsmap 42"});
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(vqinc1::zdzval, 0.5F);
  EXPECT_EQ(vqinc1::ndzval, 9.0F);
}

// The expanded listing of the group: one line per call, with its condition.
TEST(GroupListing, OneLinePerCall) {
  const std::vector<std::string> expected{
      "20 rwd xqdorwd",       "21 rwd xqdorwd",      "22 set xqst",          "23 set xqst",
      "- zerodivide zdzval=0.5,ndzval=9 not postsim 2/3",                    "24 fm s00001",
      "25 fm s00002",         "26 fm s00003",        "27 fm s00004",         "28 fm s00005",
      "31 st s00006",         "30 set xqst",         "32 subset xqniss",     "40 subset xqniss",
      "33 as s00007 gated",   "41 mapping xq1mf gated", "- checkmap xqchmr 5 gated",
      "- allocate xqal1c 7 postsim2", "- allocate xqal1c 8 postsim2", "- zerodivide zdzval=0,ndzval=0 postsim 2/3",
      "- projection xqpmp 9", "42 lhsmap xqchfmlhsmap"};
  EXPECT_EQ(group_runner::listing(group), expected);
}

// On a later pass the set formula writes no membership and its set statement builds nothing: both
// maps stay as the first pass left them; the gated steps are skipped, the formulas run again.
TEST_F(Group, LaterPassLeavesBothMaps) {
  run();
  const auto first = maps(8);
  fill(a_r, {0, 0, 0});
  vqinc1::prelim = false;
  calls.clear();
  run();
  EXPECT_EQ(maps(8), first);
  EXPECT_EQ(jqxqcom1::ssz(BIG), 2);
  EXPECT_EQ(vqinc6::nssmp, 4);
  EXPECT_EQ(of(a_r), (Values{1.5F, 1.0F, 1.5F}));
  for (const auto& c : calls) {
    EXPECT_NE(c.rfind("xqincpi8", 0), 0U) << c;
    EXPECT_NE(c.rfind("xq1mf", 0), 0U) << c;
    EXPECT_NE(c, "mem< 33");
  }
}

struct PassCase {
  bool ps2, ps3;
  float zdz, ndz;  // after the group, from 3 and 4
  bool allocates;
};

TEST_F(Group, ZeroDivideSettingsAndAllocationsByPass) {
  const PassCase cases[] = {{false, false, 0.5F, 9.0F, false}, {true, false, 0.0F, 0.0F, true},
                            {false, true, 0.0F, 0.0F, false}};
  for (const auto& c : cases) {
    calls.clear();
    vqinc6::nssmp = 0;
    jqxqcom1::ssmpst(frames_test::after_big) = jqxqcom1::no_subset_map;
    psimmod1::postsimpass2 = c.ps2;
    psimmod1::postsimpass3 = c.ps3;
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    run();
    EXPECT_EQ(vqinc1::zdzval, c.zdz);
    EXPECT_EQ(vqinc1::ndzval, c.ndz);
    const bool a7 = std::find(calls.begin(), calls.end(), "xqal1c 7") != calls.end();
    const auto a8 = std::find(calls.begin(), calls.end(), "xqal1c 8");
    EXPECT_EQ(a7, c.allocates);
    EXPECT_EQ(a8 != calls.end(), c.allocates);
    if (c.allocates) {
      EXPECT_EQ(*(a8 - 1), "xqal1c 7");
    }
  }
}

struct FlagCase {
  char doig;
  bool echo, prelim;
  bool echoed, ran;
};

// A gated formula step (the assertion): echo and run by do-flag, echo switch and gate.
TEST_F(Group, EchoAndRunByDoFlagAndGate) {
  const FlagCase cases[] = {
      {'y', true, true, true, true},    {'y', false, true, false, true}, {'N', true, true, false, true},
      {'n', true, true, false, false},  {'y', true, false, false, false}, {'N', false, false, false, false},
  };
  const group_runner::Step only[] = {group_runner::formulas(assertion, true)};
  const group_runner::Group g{2, only};
  jqxqcom1::ssz(BIG) = 0;
  for (const auto& c : cases) {
    calls.clear();
    jqxqcom1::doig(33) = std::string(1, c.doig);
    vqinc1::echo1 = c.echo;
    vqinc1::prelim = c.prelim;
    group_runner::run(g, run_frame::formula_args());
    const bool echoed = !calls.empty() && calls.front().rfind("echo", 0) == 0;
    const bool ran = std::find(calls.begin(), calls.end(), "mem< 33") != calls.end();
    EXPECT_EQ(echoed, c.echoed) << c.doig << c.echo << c.prelim;
    EXPECT_EQ(ran, c.ran) << c.doig << c.echo << c.prelim;
  }
}

// The range test runs once on the first pass or on post-simulation pass 3, never on another pass.
TEST_F(Group, RangeTestOncePerFlag) {
  const group_runner::Step only[] = {group_runner::range_test()};
  const group_runner::Group g{4, only};
  auto& a = run_frame::formula_args();
  struct Case {
    bool fstpas, ps3, tested;
    std::vector<std::string> calls;
  };
  const Case cases[] = {{false, false, false, {}},           {true, false, false, {"xqcaiv 0"}},
                        {true, false, true, {}},             {false, true, false, {"xqcaiv 0"}}};
  for (const auto& c : cases) {
    calls.clear();
    a.fstpas = c.fstpas;
    psimmod1::postsimpass3 = c.ps3;
    a.rangetested = c.tested;
    group_runner::run(g, a);
    EXPECT_EQ(calls, c.calls) << c.fstpas << c.ps3 << c.tested;
    EXPECT_EQ(a.rangetested, c.tested || !c.calls.empty());
    // A second call in the same state finds the flag on.
    calls.clear();
    group_runner::run(g, a);
    EXPECT_TRUE(calls.empty());
  }
  a.fstpas = false;
  a.rangetested = false;
}

// The gated steps (a mapping, a map check, a formula step) run on the preliminary pass or the first
// pass only; the ungated map check on every pass.
const Row gated_rows[] = {row(Kind::fm, 9, 51, "G", false, {}, &size_of_com)};
const group_runner::Step gated_steps[] = {
    group_runner::statements(Op::mapping, 52),
    group_runner::coefficients(Op::check_map, 6, 7, true),
    group_runner::formulas(gated_rows, true),
    group_runner::coefficients(Op::check_map, 8),
};

TEST_F(Group, GatedStepsOnlyOnThePreliminaryOrFirstPass) {
  const group_runner::Group g{5, gated_steps};
  const std::vector<std::string> all{"xq1mf 52 0", "xqchmr 1 6", "xqchmr 1 7", "echo Formula for 'G'", "mem< 51"};
  struct Case {
    bool prelim, fstpas;
    std::vector<std::string> calls;
  };
  auto& a = run_frame::formula_args();
  std::vector<std::string> first = all;
  first[0] = "xq1mf 52 1";
  const Case cases[] = {{true, false, all}, {false, true, first}, {false, false, {}}};
  for (const Case& c : cases) {
    calls.clear();
    vqinc1::prelim = c.prelim;
    a.fstpas = c.fstpas;
    group_runner::run(g, a);
    std::vector<std::string> seen;
    for (const auto& call : calls)
      if (call.rfind("xq1mf", 0) == 0 || call.rfind("xqchmr", 0) == 0 || call.rfind("echo", 0) == 0 ||
          call.rfind("mem<", 0) == 0)
        seen.push_back(call);
    std::vector<std::string> want = c.calls;
    want.push_back("xqchmr 1 8");
    EXPECT_EQ(seen, want) << c.prelim << c.fstpas;
  }
  a.fstpas = false;
}

// Routine names take five digits at least; a longer number keeps all of its digits.
TEST(GroupListing, RoutineNamesOfFiveDigitsAndMore) {
  const Row rows[] = {row(Kind::fm, 12345, 60, "P", false, {}, &size_of_com),
                      row(Kind::as, 123456, 61, "", false, {}, &size_of_com)};
  const group_runner::Step only[] = {group_runner::formulas(rows)};
  EXPECT_EQ(group_runner::listing({6, only}), (std::vector<std::string>{"60 fm s12345", "61 as s123456"}));
}

// A zero-divide step may set one of the two values: the other keeps what it was, and the listing
// names only the one set. The range test has a line of its own.
TEST_F(Group, OneSidedZeroDivideStepsAndTheRangeTestLine) {
  const group_runner::Step one_sided[] = {group_runner::zero_divide(true, 0.5F, false, 7.0F),
                                          group_runner::zero_divide(false, 7.0F, true, 2.0F),
                                          group_runner::range_test()};
  const group_runner::Group g{6, one_sided};
  EXPECT_EQ(group_runner::listing(g),
            (std::vector<std::string>{"- zerodivide zdzval=0.5 not postsim 2/3", "- zerodivide ndzval=2 not postsim 2/3",
                                      "- rangetest xqcaiv first pass or postsim 3, once"}));
  const std::pair<float, float> after[] = {{0.5F, 4.0F}, {3.0F, 2.0F}};  // from 3 and 4
  for (std::size_t k = 0; k < 2; ++k) {
    vqinc1::zdzval = 3.0F;
    vqinc1::ndzval = 4.0F;
    group_runner::run({6, std::span(one_sided).subspan(k, 1)}, run_frame::formula_args());
    EXPECT_EQ(vqinc1::zdzval, after[k].first) << k;
    EXPECT_EQ(vqinc1::ndzval, after[k].second) << k;
  }
}

std::int32_t seen_index = 0;
void reads_loop(Call& c) { seen_index = c.loop != nullptr ? c.loop->indexvalue : -1; }
const Row loop_rows[] = {row(Kind::fm, 8, 50, "L", false, {}, &reads_loop)};

TEST_F(Group, LoopBodySeesTheLoopArguments) {
  const group_runner::Step only[] = {group_runner::formulas(loop_rows)};
  const group_runner::Group g{3, only};
  std::int32_t index = 2;
  bool brk = false, cyc = false;
  model_program::LoopBodyArgs args{run_frame::formula_args(), index, brk, cyc};
  group_runner::run(g, args);
  EXPECT_EQ(seen_index, 2);
  group_runner::run(g, run_frame::formula_args());
  EXPECT_EQ(seen_index, -1);
}

}  // namespace
