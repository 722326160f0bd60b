// The nest groups m00220 to m00229 and the head of m00230 against recording services: the routines
// in call order as the group tables give them, the checked-in listings, equation lines, row counts,
// nests that share data giving the same rows, and the counts of an empty nest.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "model/equations/nests/nest_group_ranges.hpp"
#include "tests/model/equations/nests/nests_fixture.hpp"

namespace {

using namespace nests_test;
using nest_equation_groups::range_cuts;

using GroupFn = void (*)(model_program::EquationArgs&);
GroupFn group_fn(int g) { return nest_equation_groups::routines.at(static_cast<std::size_t>(g - 218)); }

// The equations of a cut table in call order.
std::vector<const equation_group::Equation*> equations_of(const nest_equation_groups::GroupCuts& g) {
  std::vector<const equation_group::Equation*> out;
  for (const nest_equation_groups::Cut& c : g.cuts)
    for (const auto& e : ne::equations(c.nest, c.first, c.last)) out.push_back(&e);
  return out;
}

// The group tables: equations in order, first and last routine, number of calls.
struct GroupRow {
  int group;
  std::array<const char*, 5> equations;
  int first_eq, first_routine, last_routine, calls;
};
const GroupRow group_rows[] = {
    {220, {"E_qoC", "E_pfaD", "E_qfaD", "E_qoD", "E_pfaE"}, 231, 3194, 3218, 25},
    {221, {"E_qfaE", "E_qoE", "E_pfaF", "E_qfaF", "E_qoF"}, 236, 3219, 3247, 29},
    {222, {"E_pfaG", "E_qfaG", "E_qoG", "E_pfaH", "E_qfaH"}, 241, 3248, 3273, 26},
    {223, {"E_qoH", "E_pfaI", "E_qfaI", "E_qoI", "E_pfaJ"}, 246, 3274, 3298, 25},
    {224, {"E_qfaJ", "E_qoJ", "E_pfaK", "E_qfaK", "E_qoK"}, 251, 3299, 3327, 29},
    {225, {"E_pfaL", "E_qfaL", "E_qoL", "E_pfaM", "E_qfaM"}, 256, 3328, 3353, 26},
    {226, {"E_qoM", "E_pfaN", "E_qfaN", "E_qoN", "E_pfaO"}, 261, 3354, 3378, 25},
    {227, {"E_qfaO", "E_qoO", "E_pfaP", "E_qfaP", "E_qoP"}, 266, 3379, 3407, 29},
    {228, {"E_pfaQ", "E_qfaQ", "E_qoQ", "E_pfaR", "E_qfaR"}, 271, 3408, 3433, 26},
    {229, {"E_qoR", "E_pfaS", "E_qfaS", "E_qoS", "E_pfaT"}, 276, 3434, 3458, 25},
};

TEST(NestGroupRangesTables, RoutinesInCallOrder) {
  for (const GroupRow& w : group_rows) {
    SCOPED_TRACE(w.group);
    const auto eqs = equations_of(range_cuts(w.group));
    EXPECT_EQ(range_cuts(w.group).number, w.group);
    ASSERT_EQ(eqs.size(), 5U);
    std::vector<int> routines;
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(eqs[k]->name, w.equations[k]);
      EXPECT_EQ(eqs[k]->number, w.first_eq + static_cast<int>(k));
      for (const submatrix_frame::Submatrix* s : eqs[k]->places) {
        ASSERT_NE(s, nullptr);  // no generic block in a nest group
        EXPECT_EQ(s->eqno, eqs[k]->number);
        routines.push_back(s->number);
      }
    }
    ASSERT_EQ(routines.size(), static_cast<std::size_t>(w.calls));
    for (int r = 0; r < w.calls; ++r) EXPECT_EQ(routines[static_cast<std::size_t>(r)], w.first_routine + r);
    EXPECT_EQ(routines.back(), w.last_routine);
  }
  // The head of m00230: E_qfaT and E_qoT, s03459 to s03471.
  const auto head = nest_equation_groups::head_230();
  ASSERT_EQ(head.size(), 2U);
  EXPECT_EQ(head[0].name, "E_qfaT");
  EXPECT_EQ(head[0].number, 281);
  EXPECT_EQ(head[1].name, "E_qoT");
  EXPECT_EQ(head[0].places.front()->number, 3459);
  EXPECT_EQ(head[1].places.back()->number, 3471);
}

// m00229 call by call: routine, variable, coefficients passed and merging.
TEST(NestGroupRangesTables, M00229CallsWithTheirCoefficients) {
  std::string shares_s, shares_t;
  for (int c = 930; c <= 958; c += 2) shares_s += (shares_s.empty() ? "" : ",") + std::to_string(c);
  for (int c = 964; c <= 992; c += 2) shares_t += (shares_t.empty() ? "" : ",") + std::to_string(c);
  const std::vector<std::string> want{
      "s03434 po 39",        "s03435 qo 39",         "s03436 ao 39",        "s03437 pfa 39,926",
      "s03438 afa 39,926",   "s03439 profitslack 39", "s03440 time",
      "s03441 pfa " + shares_s + " merged", "s03442 afa " + shares_s + " merged",
      "s03443 time",         "s03444 po 11",         "s03445 qo",           "s03446 ao 11",
      "s03447 pfa 11 merged", "s03448 qfa merged",   "s03449 afa 11 merged", "s03450 po 39",
      "s03451 qo 39",        "s03452 ao 39",         "s03453 pfa 39,960",   "s03454 afa 39,960",
      "s03455 profitslack 39", "s03456 time",
      "s03457 pfa " + shares_t + " merged", "s03458 afa " + shares_t + " merged"};
  std::vector<std::string> got;
  for (const auto* e : equations_of(range_cuts(229))) {
    for (const submatrix_frame::Submatrix* s : e->places) {
      char head[16];
      std::snprintf(head, sizeof head, "s%05d ", static_cast<int>(s->number));
      std::string line = head + std::string(s->variable);
      std::string coefs;
      for (const std::int32_t c : s->coefs)
        if (c != 0) coefs += (coefs.empty() ? "" : ",") + std::to_string(c);
      if (!coefs.empty()) line += " " + coefs;
      if (s->merged) line += " merged";
      got.push_back(line);
    }
  }
  EXPECT_EQ(got, want);
}

// Every nest, filled alike: one sector, level 15 {c1, c2} under s1, top {c3, s1}, shares of nest A.
class NestGroupRanges : public NestsFixture {
 protected:
  void SetUp() override {
    NestsFixture::SetUp();
    for (int n = 1; n < ne::kNests; ++n) nest(n, {c1, c2}, {c3, s1});
    fill();
  }
  static void fill() {
    size_coefficients();
    for (int n = 0; n < ne::kNests; ++n) {
      coefficients[ne::share_coef(n, 15)] = {0.25F, 0.75F};
      coefficients[ne::share_coef(n, 0)] = {0.5F, 0.5F};
    }
  }
  std::vector<std::string> equation_lines() const {
    std::vector<std::string> out;
    for (const auto& l : cap.terminal)
      if (l.find("Equation '") != std::string::npos) out.push_back(l);
    return out;
  }
  static std::vector<std::string> checks_before() {
    std::vector<std::string> out;
    for (const auto& l : calls)
      if (l.starts_with(" before")) out.push_back(l);
    return out;
  }
  static int rows_of(int eqno) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), "row " + std::to_string(eqno)));
  }
};

// Echo on: five equation lines per group in order; every routine checked once; rows handed over
// = rows of the routines (E_pfaX 1 row over set 34, E_qfaX 4 over set 35, E_qoX 1 per sector).
TEST_F(NestGroupRanges, EchoRoutinesAndRowsPerGroup) {
  vqinc1::echo1 = true;
  for (const GroupRow& w : group_rows) {
    SCOPED_TRACE(w.group);
    calls.clear();
    cap.terminal.clear();
    group_fn(w.group)(args());
    std::vector<std::string> want_lines;
    for (const char* e : w.equations) want_lines.push_back("  Equation '" + std::string(e) + "'");
    EXPECT_EQ(equation_lines(), want_lines);
    EXPECT_EQ(checks_before().size(), static_cast<std::size_t>(w.calls));
    int want_rows = 0;
    for (const auto* e : equations_of(range_cuts(w.group))) {
      const int per = e->name.starts_with("E_qfa") ? 4 : 1;
      want_rows += per * static_cast<int>(e->places.size());
      EXPECT_EQ(rows_of(e->number), per * static_cast<int>(e->places.size())) << e->name;
    }
    EXPECT_EQ(static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                             [](const std::string& l) { return l.starts_with("row "); })),
              want_rows);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& l) { return l.starts_with("generic"); }));
  }
}

// Equations off: no equation line and no row, every routine still called in the same order.
TEST_F(NestGroupRanges, WithoutEquationsEveryRoutineStillCalled) {
  vqinc1::echo1 = true;
  for (const GroupRow& w : group_rows) {
    SCOPED_TRACE(w.group);
    calls.clear();
    cap.terminal.clear();
    args().pgdoeq = true;
    group_fn(w.group)(args());
    const auto on = checks_before();
    calls.clear();
    cap.terminal.clear();
    args().pgdoeq = false;
    group_fn(w.group)(args());
    EXPECT_EQ(checks_before(), on);
    EXPECT_EQ(checks_before().size(), static_cast<std::size_t>(w.calls));
    EXPECT_TRUE(equation_lines().empty());
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& l) { return l.starts_with("row"); }));
  }
}

// Rows of one nest with the variables' local columns, for comparing nests.
std::map<std::int32_t, std::vector<Entry>> rows_of_nest(int n, ne::Eq e) { return rows[ne::equation_number(n, e)]; }

// Nests that share sizes, maps and values give the same rows and counts; only the equation's row
// base and count slot differ. D (group 220) against K (224), Q (228) against S (229).
TEST_F(NestGroupRanges, NestsWithTheSameDataGiveTheSameRows) {
  struct Pair {
    int a, b, group_a, group_b;
  };
  for (const Pair p : {Pair{3, 10, 220, 224}, Pair{16, 18, 228, 229}}) {
    SCOPED_TRACE(p.b);
    rows.clear();
    group_fn(p.group_a)(args());
    group_fn(p.group_b)(args());
    for (const ne::Eq e : {ne::Eq::pfa, ne::Eq::qfa, ne::Eq::qo}) {
      EXPECT_FALSE(rows_of_nest(p.a, e).empty());
      EXPECT_EQ(rows_of_nest(p.a, e), rows_of_nest(p.b, e));
      for (int r = ne::first_role(e); r < ne::end_role(e); ++r)
        EXPECT_EQ(count(ne::equation_number(p.a, e), ne::roles[static_cast<std::size_t>(r)].vcno),
                  count(ne::equation_number(p.b, e), ne::roles[static_cast<std::size_t>(r)].vcno));
    }
  }
}

// An empty SECTORS_S: no rows in nest S, and every block of it stores the count 0.
TEST_F(NestGroupRanges, EmptySectorSetOfNestSStoresCountZero) {
  size(ne::sectors_set(18), 0);
  fill();
  nest_equation_groups::run(229, args());
  for (const ne::Eq e : {ne::Eq::pfa, ne::Eq::qfa, ne::Eq::qo}) {
    const int q = ne::equation_number(18, e);
    EXPECT_EQ(rows_of(q), 0) << q;
    for (int r = ne::first_role(e); r < ne::end_role(e); ++r)
      EXPECT_EQ(count(q, ne::roles[static_cast<std::size_t>(r)].vcno), 0.0F) << q;
  }
  EXPECT_EQ(count(277, ne::kVarPfa), 0.0F);
  EXPECT_GT(rows_of(276), 0);
}

// At the check before E_pfaS's first block, E_qoR's count slots stand written and E_pfaS's not yet;
std::vector<float> slots_276, slots_277;
std::vector<std::string> stacks;
void snapshot(std::string_view p1, std::string_view p2, ErrorText& e) {
  rec_aprw(p1, p2, e);
  if (p2.find("\"E_pfaS\"") != std::string_view::npos && slots_277.empty()) {
    for (const std::int32_t v : {ne::kVarPo, ne::kVarQo, ne::kVarAo, ne::kVarPfa, ne::kVarAfa, ne::kVarProfitslack})
      slots_276.push_back(jq::ceqrinfo(276, v));
    for (const std::int32_t v : {ne::kVarTime, ne::kVarPfa, ne::kVarAfa}) slots_277.push_back(jq::ceqrinfo(277, v));
  }
}

TEST_F(NestGroupRanges, M00229WritesTheCountsOfEQoRBeforeEPfaS) {
  slots_276.clear();
  slots_277.clear();
  auto s = submatrix_frame::services;
  s.kqaprw = &snapshot;
  submatrix_frame::services = s;
  nest_equation_groups::run(229, args());
  EXPECT_EQ(slots_276, (std::vector<float>{1.0F, 0.0F, 1.0F, 2.0F, 2.0F, 1.0F}));
  EXPECT_EQ(slots_277, (std::vector<float>{-1.0F, -1.0F, -1.0F}));
  EXPECT_EQ(count(277, ne::kVarPfa), 3.0F);
}

// The equation's label lies on the call stack under its block's label while the block is built
// (the stack shows labels without their padding to 32 characters).
std::vector<std::string> stack_lines;
const console::CapturingConsole* capture = nullptr;
void stack_at_check(std::string_view p1, std::string_view p2, ErrorText& e) {
  rec_aprw(p1, p2, e);
  if (p2.find("\"E_qoM\"") != std::string_view::npos || p2.find("\"E_pfaN\"") != std::string_view::npos) {
    const std::size_t before = capture->terminal.size();
    kq_callinfo::print_callstack("");
    const auto& t = capture->terminal;
    for (auto l = t.begin() + static_cast<std::ptrdiff_t>(before); l != t.end(); ++l)
      if (l->find("Equation ") != std::string::npos || l->find("submatrix ") != std::string::npos)
        stack_lines.push_back(*l);
  }
}

TEST_F(NestGroupRanges, EquationLabelUnderTheBlockLabel) {
  stack_lines.clear();
  capture = &cap;
  auto s = submatrix_frame::services;
  s.kqaprw = &stack_at_check;
  submatrix_frame::services = s;
  nest_equation_groups::run(226, args());
  std::vector<std::string> want;
  for (const char* v : {"po", "qo", "ao", "pfa", "afa", "profitslack"})
    want.insert(want.end(), {" \tEquation E_qoM", std::string(" \tsubmatrix ") + v});
  for (const char* v : {"time", "pfa", "afa"})
    want.insert(want.end(), {" \tEquation E_pfaN", std::string(" \tsubmatrix ") + v});
  EXPECT_EQ(stack_lines, want);
}

// E_qfaX's technology term at sigma = 1 is -(sigma - 1.0): -0.0 in the own column, entered only
// with kzc. (Some descriptions write it 1 - sigma, which would give +0.0 there; the template keeps
// one form for every nest.)
TEST_F(NestGroupRanges, UnitElasticityTechnologyTermIsNegativeZero) {
  constexpr std::int32_t E_qfaM = 260;
  for (const bool kzc : {false, true}) {
    SCOPED_TRACE(kzc);
    rows.clear();
    vqinc1::kzc = kzc;
    fill();
    coefficients[ne::kCoefElProd] = {1.0F, 1.0F};
    nest_equation_groups::run(225, args());
    std::vector<Entry> afa_c1;
    for (const Entry& x : rows[E_qfaM][c1])
      if (x.vcno == ne::kVarAfa) afa_c1.push_back(x);
    if (kzc) {
      ASSERT_FALSE(afa_c1.empty());
      EXPECT_EQ(afa_c1.front().col, c1);
      EXPECT_TRUE(std::signbit(afa_c1.front().value));
      EXPECT_EQ(afa_c1.front().value, 0.0F);
    } else {
      EXPECT_TRUE(afa_c1.empty());
    }
  }
}

}  // namespace

namespace {

// The checked-in listings of m00220 to m00229 are what the tables expand to
// (FENMOR_WRITE_LISTINGS rewrites them), and each runner calls the listed routines in order.
TEST_F(NestGroupRanges, ListingsMatchTheTablesAndTheRunnersCalls) {
  for (int g = nest_equation_groups::kFirstRangeGroup; g <= nest_equation_groups::kLastRangeGroup; ++g) {
    SCOPED_TRACE(g);
    const std::vector<std::string> lines = nest_equation_groups::listing(range_cuts(g));
    if (std::getenv("FENMOR_WRITE_LISTINGS")) {
      std::ofstream out(listing_path(g));
      for (const auto& l : lines) out << l << "\n";
    }
    EXPECT_EQ(read_lines(listing_path(g)), lines);
    calls.clear();
    group_fn(g)(args());
    std::vector<std::string> listed;
    for (const auto& l : lines) {
      std::istringstream in(l);
      std::string eqno, igno, routine, eq, var;
      in >> eqno >> igno >> routine >> eq >> var;
      listed.push_back(" before calculating submatrix for variable \"" + var + "\" in equation \"" + eq + "\"");
    }
    EXPECT_EQ(checks_before(), listed);
  }
}

}  // namespace
