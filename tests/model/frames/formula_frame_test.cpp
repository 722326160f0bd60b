// Tests of the formula routine frame: the call order by kind over the do-flag, echo and timing
// switches, the texts that follow from a row, the first-failure record of a forbidden division in
// the row's index order under both loop nestings, the assertion protocol and the membership of a
// set formula on reserving and other passes.
#include "model/frames/formula_frame.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/output/kq_files_end.hpp"
#include "tests/model/frames/formula_instance.hpp"

namespace {

using formula_frame::Kind;
using formula_frame::Row;
using frames_test::calls;
using frames_test::COM;
using frames_test::REG;

FArray<float, 2> numer, denom, out;
FArray<float, 1> x;

// out(c, r) = numer(c, r) / denom(c, r) under the division form no zero denominator at all.
void ratio_body(formula_frame::Call& c) {
  const auto n = kernel::bind(numer, {COM, REG}, "numer");
  const auto d = kernel::bind(denom, {COM, REG}, "denom");
  const auto o = kernel::bind(out, {COM, REG}, "out");
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    o.at(p) = static_cast<float>(
        c.guard.divide(static_cast<double>(n.at(p)), static_cast<double>(d.at(p)), arith::Division::none, 1));
  });
}
// One standard division 0/0 (counted).
void zero_body(formula_frame::Call& c) { c.guard.divide(0.0, 0.0, arith::Division::standard, 1); }
// x(r) > 1 must hold for r in REG.
void above_one(formula_frame::Call& c) {
  const auto v = kernel::bind(x, {REG}, "x");
  kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
    if (!arith::gt(v.at(p), 1.0F)) c.fails_here();
  });
}
// The members of REG with x(r) > 1.
void above_one_set(formula_frame::Call& c) {
  const auto v = kernel::bind(x, {REG}, "x");
  c.members([&](std::int32_t j) { return arith::gt(v(j), 1.0F); });
}

constexpr kernel::Nest over_c_r(bool c_outermost = false) {
  kernel::Nest n;
  n.indices = {{{"c", COM, 0}, {"r", REG, 0}}};
  n.n = 2;
  if (c_outermost) {
    n.follows_statement = true;
    n.outer_first = {0, 1};
  }
  return n;
}
constexpr kernel::Nest over_r() {
  kernel::Nest n;
  n.indices = {{{"r", REG, 0}}};
  n.n = 1;
  return n;
}

Row coefficient_row() {
  Row r;
  r.kind = Kind::fm;
  r.formula = 7;
  r.igno = 12;
  r.mrvline = 300;
  r.name = "SHR";
  r.divides = true;
  r.body = &zero_body;
  return r;
}
Row set_row() {
  Row r;
  r.kind = Kind::st;
  r.formula = 8;
  r.igno = frames_test::big_statement + 1;
  r.mrvline = 310;
  r.name = "BIG";
  r.subset = frames_test::big_in_reg;
  r.big_set = REG;
  r.body = &above_one_set;
  return r;
}
Row assertion_row(std::string_view label = {}) {
  Row r;
  r.kind = Kind::as;
  r.formula = 9;
  r.igno = 14;
  r.mrvline = 320;
  r.name = label;
  r.nest = over_r();
  r.body = &above_one;
  return r;
}

class Frame : public frames_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    x.allocate(3);
    x(1) = 2.0F;
    x(2) = std::numeric_limits<float>::quiet_NaN();
    x(3) = 0.5F;
  }
};

struct OrderCase {
  Kind kind;
  char doig;
  bool echo, rcpu;
  std::vector<std::string> expected;
};

TEST_F(Frame, CallOrderByKindDoFlagEchoAndTiming) {
  const std::string fm = "Coef formula SHR                ", st = "Set formula BIG                 ",
                    as = "assertion                       ";
  const std::vector<OrderCase> cases = {
      {Kind::fm, 'y', false, false, {"push " + fm, "kqaprw fm 12 7", "kqaprw2 5", "pop " + fm}},
      {Kind::fm, 'y', true, false, {"push " + fm, "kqaprw fm 12 7", "jqedz 1 0.25 0 0.75 fm", "kqaprw2 5", "pop " + fm}},
      {Kind::fm, 'N', true, true,
       {"icpu fm", "push " + fm, "kqaprw fm 12 7", "jqedz 1 0.25 0 0.75 fm", "cpu fm 12 0", "kqaprw2 5", "pop " + fm}},
      {Kind::fm, 'y', false, true, {"push " + fm, "kqaprw fm 12 7", "kqaprw2 5", "pop " + fm}},
      {Kind::fm, 'n', false, false, {"push " + fm, "kqaprw fm 12 7", "pop " + fm}},
      {Kind::fm, 'n', true, true, {"icpu fm", "push " + fm, "kqaprw fm 12 7", "pop " + fm}},
      {Kind::st, 'y', false, false, {"push " + st, "kqaprw st 31 8", "xqincpi8 3 8 DSSMP", "kqaprw2 5", "pop " + st}},
      {Kind::st, 'N', true, true,
       {"icpu fm", "push " + st, "kqaprw st 31 8", "xqincpi8 3 8 DSSMP", "cpu fm 31 0", "kqaprw2 5", "pop " + st}},
      {Kind::st, 'n', true, false, {"push " + st, "kqaprw st 31 8", "pop " + st}},
      {Kind::as, 'y', true, true,
       {"icpu fm", "push " + as, "kqaprw as 14 9", "xqasf1 1 1 [ ] 2/1 0/0 15", "xqasf1 0 1 [ ] 3/1 0/0 15",
        "cpu fm 14 0", "kqaprw2 5", "xqasf2 xq [ ] 0", "pop " + as}},
      {Kind::as, 'N', false, false,
       {"push " + as, "kqaprw as 14 9", "xqasf1 1 1 [ ] 2/1 0/0 15", "xqasf1 0 1 [ ] 3/1 0/0 15", "kqaprw2 5",
        "xqasf2 xq [ ] 0", "pop " + as}},
      {Kind::as, 'n', true, true, {"icpu fm", "push " + as, "kqaprw as 14 9", "pop " + as}},
  };
  for (const auto& c : cases) {
    calls.clear();
    jqxqcom1::ssmpst(1) = jqxqcom1::no_subset_map;
    vqinc1::echo1 = c.echo;
    xqrun1::rcpueachact = c.rcpu;
    vqinc1::zdzval = 0.25F;
    vqinc1::ndzval = 0.75F;
    xqbas1::numassfailpos = 7;
    const Row r = c.kind == Kind::fm ? coefficient_row() : c.kind == Kind::st ? set_row() : assertion_row();
    jqxqcom1::doig(r.igno) = std::string(1, c.doig);
    ErrorText e;
    formula_frame::run(r, 5, e);
    EXPECT_EQ(calls, c.expected) << static_cast<int>(c.kind) << " " << c.doig << c.echo << c.rcpu;
    if (c.kind == Kind::as && c.doig != 'n') {
      EXPECT_EQ(xqbas1::numassfailpos, 2);
    }
  }
}

TEST_F(Frame, StatementContextOfASkippedStatement) {
  Row r = coefficient_row();
  jqxqcom1::doig(r.igno) = "n";
  ErrorText e;
  formula_frame::run(r, 5, e);
  EXPECT_TRUE(aritherror::currentaction == "formula for coefficient \"SHR\"");
  EXPECT_TRUE(aritherror::currentaction2 == "at line 300 in the MRV file");
  EXPECT_EQ(aritherror::currentigno, 12);
  EXPECT_TRUE(aritherror::currentigtp == "fm");
  EXPECT_EQ(aritherror::currentactno1, 7);
  EXPECT_EQ(aritherror::currentactno2, 0);
}

TEST(FrameTexts, FollowFromTheRow) {
  Row tiny;
  tiny.kind = Kind::fm;
  tiny.formula = 1;
  tiny.mrvline = 90;
  tiny.name = "tiny";
  EXPECT_EQ(formula_frame::label(tiny), "Coef formula tiny" + std::string(15, ' '));
  EXPECT_EQ(formula_frame::description(tiny), "formula for coefficient \"tiny\"");
  EXPECT_EQ(formula_frame::line_text(tiny), "at line 90 in the MRV file");
  EXPECT_EQ(formula_frame::before_text(tiny).size(), 50U);
  EXPECT_EQ(formula_frame::while_text(tiny).size(), 49U);
  EXPECT_EQ(formula_frame::echo_text(tiny), " Formula for 'tiny'");

  Row unlabelled;
  unlabelled.kind = Kind::as;
  unlabelled.mrvline = 118;
  EXPECT_EQ(formula_frame::label(unlabelled), "assertion" + std::string(23, ' '));
  EXPECT_EQ(formula_frame::description(unlabelled), "assertion");
  EXPECT_EQ(formula_frame::before_text(unlabelled), " before calculating assertion");
  EXPECT_EQ(formula_frame::while_text(unlabelled), " while calculating assertion");
  EXPECT_EQ(formula_frame::echo_text(unlabelled), " Assertion at line number 118");
  EXPECT_EQ(formula_frame::assertion_label(unlabelled), " ");

  // A 51-character label: the description (62 characters) loses its closing quote.
  const std::string label51 = "Land supply should exceed land demand in every regi";
  ASSERT_EQ(label51.size(), 51U);
  Row labelled = unlabelled;
  labelled.name = label51;
  EXPECT_EQ(formula_frame::description(labelled), "assertion \"" + label51);
  EXPECT_EQ(formula_frame::label(labelled), "assertion \"Land supply should ex");
  EXPECT_EQ(formula_frame::before_text(labelled), (" before calculating assertion \"" + label51).substr(0, 61));
  EXPECT_EQ(formula_frame::while_text(labelled), (" while calculating assertion \"" + label51).substr(0, 61));
  EXPECT_EQ(formula_frame::echo_text(labelled), " Assertion \"" + label51 + "\"");
  EXPECT_EQ(formula_frame::assertion_label(labelled), label51);
  // Groups whose echo names the line of every assertion, labelled or not.
  labelled.assertion_echo = formula_frame::AssertionEcho::line;
  EXPECT_EQ(formula_frame::echo_text(labelled), " Assertion at line number 118");
  EXPECT_EQ(formula_frame::assertion_label(labelled), label51);
  // A label of 50 characters keeps its quote.
  labelled.name = std::string_view(label51).substr(0, 50);
  EXPECT_EQ(formula_frame::description(labelled).back(), '"');

  Row set;
  set.kind = Kind::st;
  set.name = "MREG";
  EXPECT_EQ(formula_frame::label(set), "Set formula MREG" + std::string(16, ' '));
  EXPECT_EQ(formula_frame::description(set), "formula for set \"MREG\"");
  EXPECT_EQ(formula_frame::echo_text(set), " Formula for set 'MREG'");
}

struct FirstFailure {
  bool c_outermost;
  std::int32_t c, r;  // the positions recorded
};

// Zero denominators at (c 2, r 1) and (c 1, r 2): the loops run to their end with 1 in both, and
// the record names c then r at the first failure of the nesting.
TEST_F(Frame, ForbiddenDivisionRecordsTheFirstFailureInRowOrder) {
  for (const FirstFailure f : {FirstFailure{false, 2, 1}, FirstFailure{true, 1, 2}}) {
    aritherror::reset_for_tests();
    calls.clear();
    numer.allocate(2, 3);
    denom.allocate(2, 3);
    out.allocate(2, 3);
    for (std::int32_t r = 1; r <= 3; ++r)
      for (std::int32_t c = 1; c <= 2; ++c) {
        numer(c, r) = static_cast<float>(c + 10 * r);
        denom(c, r) = 2.0F;
      }
    denom(2, 1) = 0.0F;
    denom(1, 2) = -0.0F;
    numer(1, 2) = 0.0F;
    Row row = coefficient_row();
    row.body = &ratio_body;
    row.nest = over_c_r(f.c_outermost);
    vqinc1::echo1 = true;
    ErrorText e;
    formula_frame::run(row, 5, e);
    EXPECT_EQ(out(2, 1), 1.0F);
    EXPECT_EQ(out(1, 2), 1.0F);
    EXPECT_EQ(out(1, 1), 5.5F);
    EXPECT_EQ(out(2, 3), 16.0F);
    EXPECT_EQ(aritherror::numactiveind, 2);
    EXPECT_TRUE(aritherror::errorindname[0] == "c");
    EXPECT_TRUE(aritherror::errorindname[1] == "r");
    EXPECT_EQ(aritherror::errorindsetno[0], COM);
    EXPECT_EQ(aritherror::errorindsetno[1], REG);
    EXPECT_EQ(aritherror::errorindval[1], f.c);
    EXPECT_EQ(aritherror::errorindval[2], f.r);
    EXPECT_EQ(aritherror::errordivno, 1);
    EXPECT_EQ(aritherror::errorrval1, numer(f.c, f.r));
    // The report comes after the loops; no zero-divide report once the code is set.
    const std::vector<std::string> tail{"xqier 2 5", "kqaprw2 5", "pop Coef formula SHR                "};
    ASSERT_GE(calls.size(), 3U);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), tail);
  }
}

// The membership of a set formula: written on a reserving pass; with run-time subsets on, another
// pass writes nothing (its set statement builds nothing); with them off it writes at the place held.
TEST_F(Frame, SetFormulaMembershipByPass) {
  const Row r = set_row();
  ErrorText e;
  formula_frame::run(r, 5, e);
  EXPECT_EQ(jqxqcom1::ssmpst(1), 1);
  EXPECT_EQ(maps(3), (std::vector<std::int64_t>{1, 0, 0}));

  vqinc6::ssmp(1) = 7;
  vqinc1::prelim = false;
  calls.clear();
  formula_frame::run(r, 5, e);
  EXPECT_EQ(maps(3), (std::vector<std::int64_t>{7, 0, 0}));
  EXPECT_EQ(calls.size(), 4U);  // push, kqaprw, kqaprw2, pop: no reservation

  vqinc1::runtss = false;
  formula_frame::run(r, 5, e);
  EXPECT_EQ(maps(3), (std::vector<std::int64_t>{1, 0, 0}));

  // Post-simulation pass 2 reserves again, behind the maps placed since.
  vqinc1::runtss = true;
  psimmod1::postsimpass2 = true;
  vqinc6::nssmp = 4;
  formula_frame::run(r, 5, e);
  EXPECT_EQ(jqxqcom1::ssmpst(1), 5);
  EXPECT_EQ(maps(7), (std::vector<std::int64_t>{1, 0, 0, 0, 1, 0, 0}));
}

// A set formula's membership outside the subset maps stops the run before it writes: a subset
// number outside the table, a member outside the big set, a place outside the room held.
std::int32_t member_at = 0;
void one_member(formula_frame::Call& c) { c.member(member_at, true); }

struct MembershipStop {
  const char* what;
  std::int32_t subset, member;
  bool reserving;
  std::int64_t nssmp, place;  // maps placed before it; not reserving: the place held
  std::int64_t dssmp = 8;     // the room counted (the table holds 8)
};

TEST_F(Frame, MembershipOutsideTheMapsStops) {
  const MembershipStop cases[] = {
      {"subset 0", 0, 1, true, 0, 0},
      {"subset past the table", 4, 1, true, 0, 0},
      {"member 0", frames_test::big_in_reg, 0, true, 0, 0},
      {"member past the big set", frames_test::big_in_reg, 4, true, 0, 0},
      {"room not grown", frames_test::big_in_reg, 3, true, 6, 0},  // places 7 to 9 of 8
      {"no place held", frames_test::big_in_reg, 1, false, 0, jqxqcom1::no_subset_map},
      {"place past the table", frames_test::big_in_reg, 2, false, 0, 8},
      {"room counted past the table", frames_test::big_in_reg, 2, false, 0, 8, 9},
  };
  for (const MembershipStop& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::int64_t p = 1; p <= 8; ++p) vqinc6::ssmp(p) = 5;
    vqinc6::nssmp = c.nssmp;
    vqinc6::dssmp = c.dssmp;
    vqinc1::runtss = c.reserving;
    jqxqcom1::ssmpst(frames_test::big_in_reg) = c.place;
    member_at = c.member;
    Row r = set_row();
    r.subset = c.subset;
    r.body = &one_member;
    ErrorText e;
    EXPECT_NE(status_of([&] { formula_frame::run(r, 5, e); }), -1);
    EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(), [](const std::string& l) {
      return l.find("E-Position outside the subset maps") != std::string::npos;
    }));
    EXPECT_EQ(maps(8), std::vector<std::int64_t>(8, 5));
  }
}

// Under the closure-only analysis, whose handling lets error_stop return, the stop of the storage
// checks still ends the run with the error text and the closing lines, before the formula writes.
TEST_F(Frame, StorageStopEndsTheRunUnderTheClosureOnlyHandling) {
  for (std::int64_t p = 1; p <= 8; ++p) vqinc6::ssmp(p) = 5;
  Row r = set_row();
  r.subset = 0;
  r.body = &one_member;
  ErrorText e;
  termination_types::activate_error_handling("xqvqen1clos");
  const int status = status_of([&] { formula_frame::run(r, 5, e); });
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(status, 4);
  const auto said = [&](std::string_view part) {
    return std::any_of(cap.terminal.begin(), cap.terminal.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(said("will ignore the above errors and continue to write"));
  EXPECT_TRUE(said("(E-Position outside the subset maps)"));
  EXPECT_TRUE(said("This is probably the result of an internal program error."));
  EXPECT_TRUE(said("(The program terminated with an error.)"));
  EXPECT_EQ(maps(8), std::vector<std::int64_t>(8, 5));
}

TEST_F(Frame, EmptyBigSetWritesNoEntry) {
  jqxqcom1::ssz(REG) = 0;
  for (std::int64_t p = 1; p <= 8; ++p) vqinc6::ssmp(p) = 9;
  ErrorText e;
  formula_frame::run(set_row(), 5, e);
  EXPECT_EQ(maps(2), (std::vector<std::int64_t>{9, 9}));
}

}  // namespace
