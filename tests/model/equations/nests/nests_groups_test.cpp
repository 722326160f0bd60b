// The groups m00218 and m00219 against recording services: equation lines, routine calls, generic
// calls and rows in order, with a recording stand-in for equations 218 to 222.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/model/equations/nests/nests_fixture.hpp"
#include "tests/model/equations/store_shapes.hpp"

namespace {

using namespace nests_test;
using submatrix_frame::Submatrix;

// The stand-in for s03139 to s03151: one row each, recording its routine.
void stub(submatrix_frame::RowBuilder& b) { calls.push_back("s0" + std::to_string(b.submatrix().number)); }

Submatrix stub_row(std::int32_t number, std::string_view eq, std::int32_t eqno, std::int32_t igno, std::string_view var,
                   std::int32_t vcno) {
  Submatrix s;
  s.number = number;
  s.equation = eq;
  s.eqno = eqno;
  s.igno = igno;
  s.variable = var;
  s.vcno = vcno;
  s.body = &stub;
  return s;
}

const std::array<Submatrix, 11> head_routines{
    stub_row(3139, "E_labforce", 218, 2145, "qfe", 15), stub_row(3140, "E_labforce", 218, 2145, "labforce", 301),
    stub_row(3141, "E_labgap", 219, 2146, "qe", 168),   stub_row(3144, "E_qvaB", 220, 2210, "qva", 81),
    stub_row(3145, "E_qvaB", 220, 2210, "qfa", 84),     stub_row(3146, "E_qvaB", 220, 2210, "afe", 86),
    stub_row(3147, "E_qintB", 221, 2211, "qint", 78),   stub_row(3148, "E_qintB", 221, 2211, "qfa", 84),
    stub_row(3149, "E_qintB", 221, 2211, "afa", 85),    stub_row(3150, "E_qfeB", 222, 2212, "qfe", 15),
    stub_row(3151, "E_qfeB", 222, 2212, "qfa", 84)};
const std::array<const Submatrix*, 2> p218{&head_routines[0], &head_routines[1]};
// A null place stands for a call of the generic builder. E_labgap therefore runs s03141 and then
// makes two generic calls, which the m00218 tests look for as "generic 219" entries.
const std::array<const Submatrix*, 3> p219{&head_routines[2], nullptr, nullptr};
const std::array<const Submatrix*, 3> p220{&head_routines[3], &head_routines[4], &head_routines[5]};
const std::array<const Submatrix*, 3> p221{&head_routines[6], &head_routines[7], &head_routines[8]};
const std::array<const Submatrix*, 2> p222{&head_routines[9], &head_routines[10]};
// The runner receives a span over this array, so it needs static storage: the span has to stay
// valid after the lambda that hands it out has returned.
const std::array<equation_group::Equation, 5> head{{{"E_labforce", 218, p218},
                                                    {"E_labgap", 219, p219},
                                                    {"E_qvaB", 220, p220},
                                                    {"E_qintB", 221, p221},
                                                    {"E_qfeB", 222, p222}}};

class NestsGroups : public NestsFixture {
 protected:
  void SetUp() override {
    NestsFixture::SetUp();
    nest_equation_groups::head_218_222 = [] { return std::span<const equation_group::Equation>(head); };
    size_coefficients();
  }
  // The echo lines of equations as the terminal shows them (after its own leading blank).
  std::vector<std::string> equation_lines() const {
    std::vector<std::string> out;
    for (const auto& l : cap.terminal)
      if (l.find("Equation '") != std::string::npos) out.push_back(l);
    return out;
  }
  // Picks the recorded calls by how they start, keeping their order. The prefix must match from
  // the first character, so the checks need the leading blank in " before", while "row" and
  // "generic" have none.
  static std::vector<std::string> of_kind(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& l : calls)
      if (l.starts_with(prefix)) out.push_back(l);
    return out;
  }
  // Counts the rows handed over for equations first_eq to last_eq, both ends included. Whole
  // entries are compared, so "row 22" cannot be counted for "row 223".
  static std::int32_t rows_of(std::int32_t first_eq, std::int32_t last_eq) {
    std::int32_t n = 0;
    for (std::int32_t q = first_eq; q <= last_eq; ++q)
      n += static_cast<std::int32_t>(std::count(calls.begin(), calls.end(), "row " + std::to_string(q)));
    return n;
  }
};

// The coefficients the twenty nests' routines read have, in the instance's tables, the shapes of the model store.
TEST_F(NestsGroups, CoefficientsHaveTheStoreShapes) {
  // Sums what the shape checks return, so the test cannot pass merely because the equation tables
  // were empty or held nothing but null places.
  int seen = 0;
  for (int n = 0; n < ne::kNests; ++n)
    for (const equation_group::Equation& q : nest_equations::equations(n, ne::Eq::pfa, ne::Eq::qo))
      for (const submatrix_frame::Submatrix* s : q.places)
        if (s != nullptr) seen += eq_test::expect_store_shapes(*s);
  EXPECT_GT(seen, 0);
}

TEST_F(NestsGroups, M00218EchoesEightEquationsAndCallsTheGenericBuilderTwiceAfterS03141) {
  vqinc1::echo1 = true;
  nest_equation_groups::run(218, args());
  EXPECT_EQ(equation_lines(),
            (std::vector<std::string>{"  Equation 'E_labforce'", "  Equation 'E_labgap'", "  Equation 'E_qvaB'",
                                      "  Equation 'E_qintB'", "  Equation 'E_qfeB'", "  Equation 'E_pfaA'",
                                      "  Equation 'E_qfaA'", "  Equation 'E_qoA'"}));
  const auto at = std::find(calls.begin(), calls.end(), "s03141");
  ASSERT_NE(at, calls.end());
  // s03141's row, then the two generic calls inside E_labgap, then s03144.
  EXPECT_EQ(std::vector<std::string>(at, at + 5),
            (std::vector<std::string>{"s03141", "row 219", "generic 219 doeq svef", "generic 219 doeq svef",
                                      " before calculating submatrix for variable \"qva\" in equation \"E_qvaB\""}));
  EXPECT_EQ(of_kind("generic").size(), 2U);
  // Nest A: 3 routines of one row, 7 of four rows, 6 of one row.
  EXPECT_EQ(rows_of(223, 225), 3 * 1 + 7 * 4 + 6 * 1);
  EXPECT_EQ(of_kind(" before").size(), 11U + 16U);
}

// Runs the group twice with only pgdoeq changed and compares the recordings. Echo stays on for
// both runs, so the missing equation lines at the end come from pgdoeq and not from echo1.
TEST_F(NestsGroups, WithoutEquationsTheSameRoutineCallsAndNoRows) {
  vqinc1::echo1 = true;
  nest_equation_groups::run(218, args());
  // of_kind returns copies, so this list survives the clearing of calls before the second run.
  const auto first = of_kind(" before");
  calls.clear();
  cap.terminal.clear();
  args().pgdoeq = false;
  nest_equation_groups::run(218, args());
  EXPECT_EQ(of_kind(" before"), first);
  EXPECT_EQ(of_kind("row").size(), 0U);
  // The generic builder is still called twice, but the entry has lost its "doeq" part: the flag is
  // passed on to the builder and does not suppress the call.
  EXPECT_EQ(of_kind("generic"), (std::vector<std::string>{"generic 219 svef", "generic 219 svef"}));
  EXPECT_TRUE(equation_lines().empty());
}

// m00219: nest B and the first two equations of nest C, the routines in role order.
TEST_F(NestsGroups, M00219CallsNestBAndTheFirstTwoEquationsOfNestC) {
  vqinc1::echo1 = true;
  nest_equation_groups::run(219, args());
  EXPECT_EQ(equation_lines(), (std::vector<std::string>{"  Equation 'E_pfaB'", "  Equation 'E_qfaB'",
                                                        "  Equation 'E_qoB'", "  Equation 'E_pfaC'",
                                                        "  Equation 'E_qfaC'"}));
  std::vector<std::string> expected;
  // Turns an equation and its variables into the text recorded at the check before each routine,
  // one entry per variable in the order given. A routine that is swapped, missing or added makes
  // the comparison fail.
  auto add = [&](std::string_view eq, std::initializer_list<std::string_view> vars) {
    for (const auto v : vars)
      expected.push_back(" before calculating submatrix for variable \"" + std::string(v) + "\" in equation \"" +
                         std::string(eq) + "\"");
  };
  add("E_pfaB", {"time", "pfa", "afa"});
  add("E_qfaB", {"time", "po", "qo", "ao", "pfa", "qfa", "afa"});
  add("E_qoB", {"po", "qo", "ao", "pfa", "afa", "profitslack"});
  add("E_pfaC", {"time", "pfa", "afa"});
  add("E_qfaC", {"time", "po", "qo", "ao", "pfa", "qfa", "afa"});
  EXPECT_EQ(of_kind(" before"), expected);
  EXPECT_TRUE(of_kind("generic").empty());
  // Nests B and C have no sectors: no rows, every count 0.
  EXPECT_TRUE(of_kind("row").empty());
  // Equation 227 is E_qfaB. The 0 is a count that was really stored: the m00229 test on E_pfaS
  // shows slots not yet written reading -1, so a skipped block would not pass as an empty one.
  EXPECT_EQ(jq::ceqrinfo(227, ne::kVarPfa), 0.0F);
}

TEST_F(NestsGroups, M00218StopsWhileEquations218To222AreNotLinked) {
  // An empty span means that no head is linked. The run must then end with status 4 before its
  // first check, which is why calls has to be empty: not even the equations of nest A may run.
  nest_equation_groups::head_218_222 = [] { return std::span<const equation_group::Equation>{}; };
  EXPECT_EQ(status_of([] { nest_equation_groups::run(218, NestsFixture::args()); }), 4);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(), [](const std::string& l) {
    return l.find("E-Equations 218 to 222 not linked to m00218") != std::string::npos;
  }));
}

}  // namespace

namespace {

// The checked-in listings are what the tables expand to (FENMOR_WRITE_LISTINGS rewrites them), and
// the runner calls the listed routines in the listed order.
TEST_F(NestsGroups, ListingsMatchTheTablesAndTheRunnersCalls) {
  for (const nest_equation_groups::GroupCuts* g : {&nest_equation_groups::cuts(218), &nest_equation_groups::cuts(219)}) {
    SCOPED_TRACE(g->number);
    const std::vector<std::string> lines = nest_equation_groups::listing(*g);
    // Any value of the variable, even an empty one, triggers the rewrite. The file is written
    // before it is read back below, so in such a run the comparison only confirms the writing, and
    // the changed listings have to be looked at by hand.
    if (std::getenv("FENMOR_WRITE_LISTINGS")) {
      std::ofstream out(listing_path(g->number));
      for (const auto& l : lines) out << l << "\n";
    }
    EXPECT_EQ(read_lines(listing_path(g->number)), lines);
    calls.clear();
    nest_equation_groups::run(g->number, args());
    std::vector<std::string> listed;
    for (const auto& l : lines) {
      // Lines starting with "-" have no matching " before" entry in the recording, so they are
      // left out of the expected calls.
      if (l.starts_with("-")) continue;
      std::istringstream in(l);
      // The fields are separated by blanks and read by position. Only the equation and the
      // variable, fourth and fifth, are used, and whatever follows them on the line is ignored.
      std::string eqno, igno, routine, eq, var;
      in >> eqno >> igno >> routine >> eq >> var;
      listed.push_back(" before calculating submatrix for variable \"" + var + "\" in equation \"" + eq + "\"");
    }
    std::vector<std::string> recorded = of_kind(" before");
    if (g->number == 218) recorded.erase(recorded.begin(), recorded.begin() + 11);  // the stand-in stretch
    EXPECT_EQ(recorded, listed);
  }
}

}  // namespace
