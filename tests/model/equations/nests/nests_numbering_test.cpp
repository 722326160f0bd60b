// The numbers of the nest equations, typed from the instance and group tables, against the
// template's offsets: every set, subset relation, coefficient, equation, statement and routine of the
// nests A to D, the routines' rows (variable, coefficients, merging, argument count) and the
// equations the groups run.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/equations/nests/nest_equation_groups.hpp"
#include "model/equations/nests/nest_submatrices.hpp"

namespace {

namespace ne = nest_equations;
using ne::Eq;

// The expected numbers of one nest. In the first/last pairs, first belongs to level 15 and last to
// level 1, so the numbers rise as the level falls.
struct NestNumbers {
  int n;
  // Both arrays are indexed by the value of Eq, so they must keep the order pfa, qfa, qo.
  std::array<int, 3> equations, statements;
  int sectors_set, sectors_rel;
  int sub_first, sub_last, in30_first, in30_last, insubpr_first, insubpr_last, in35_first, in35_last;
  int inp_first, inp_last, inp_rel_first, inp_rel_last, top_set, top_rel, share_first, share_last, share_top;
  // Number of the routine in role 0; the other roles follow without gaps.
  int routine0;
};

// From one nest to the next, equations step by 3, statements by 402, sets and coefficients by 34,
// subset relations by 150 and routines by 16. The numbers are typed out rather than computed, so a
// wrong offset in the template is not repeated here.
const NestNumbers nests[] = {
    {0, {223, 224, 225}, {2644, 2679, 2680}, 184, 362, 187, 201, 377, 475, 380, 478, 381, 479, 202, 216, 480, 508,
     217, 510, 318, 346, 348, 3152},
    {1, {226, 227, 228}, {3046, 3081, 3082}, 218, 512, 221, 235, 527, 625, 530, 628, 531, 629, 236, 250, 630, 658,
     251, 660, 352, 380, 382, 3168},
    {2, {229, 230, 231}, {3448, 3483, 3484}, 252, 662, 255, 269, 677, 775, 680, 778, 681, 779, 270, 284, 780, 808,
     285, 810, 386, 414, 416, 3184},
    {3, {232, 233, 234}, {3850, 3885, 3886}, 286, 812, 289, 303, 827, 925, 830, 928, 831, 929, 304, 318, 930, 958,
     319, 960, 420, 448, 450, 3200},
};

TEST(NestsNumbering, InstancesAToD) {
  for (const NestNumbers& x : nests) {
    SCOPED_TRACE(x.n);
    const int n = x.n;
    for (const Eq e : {Eq::pfa, Eq::qfa, Eq::qo}) {
      EXPECT_EQ(ne::equation_number(n, e), x.equations[static_cast<std::size_t>(e)]);
      EXPECT_EQ(ne::statement_number(n, e), x.statements[static_cast<std::size_t>(e)]);
    }
    EXPECT_EQ(ne::sectors_set(n), x.sectors_set);
    EXPECT_EQ(ne::sectors_subset(n), x.sectors_rel);
    // Level 15 first, level 1 last; relations of the levels step 7, of the input sets 2, shares 2.
    for (int k = 15; k >= 1; --k) {
      // Distance from level 15. For nest B at level 1, d is 14: the first relation is 527 + 7 * 14
      // = 625, the input relation 630 + 2 * 14 = 658 and the share 352 + 2 * 14 = 380.
      const int d = 15 - k;
      EXPECT_EQ(ne::sub_set(n, k), x.sub_first + d);
      EXPECT_EQ(ne::inp_set(n, k), x.inp_first + d);
      EXPECT_EQ(ne::sub_in_nests(n, k), x.in30_first + 7 * d);
      EXPECT_EQ(ne::sub_in_subpr(n, k), x.insubpr_first + 7 * d);
      EXPECT_EQ(ne::sub_in_inputs(n, k), x.in35_first + 7 * d);
      EXPECT_EQ(ne::inp_subset(n, k), x.inp_rel_first + 2 * d);
      EXPECT_EQ(ne::share_coef(n, k), x.share_first + 2 * d);
    }
    // The typed last numbers are a second check on the level steps: a mistyped first number or a
    // wrong step would not also hit the typed end.
    EXPECT_EQ(ne::sub_set(n, 1), x.sub_last);
    EXPECT_EQ(ne::inp_set(n, 1), x.inp_last);
    EXPECT_EQ(ne::sub_in_nests(n, 1), x.in30_last);
    EXPECT_EQ(ne::sub_in_subpr(n, 1), x.insubpr_last);
    EXPECT_EQ(ne::sub_in_inputs(n, 1), x.in35_last);
    EXPECT_EQ(ne::inp_subset(n, 1), x.inp_rel_last);
    EXPECT_EQ(ne::share_coef(n, 1), x.share_last);
    // Level 0 is the top of the nest and continues the input series one step past level 1. In nest
    // A the set is 216 + 1 = 217, the relation 508 + 2 = 510 and the share 346 + 2 = 348.
    EXPECT_EQ(ne::inp_set(n, 0), x.top_set);
    EXPECT_EQ(ne::inp_subset(n, 0), x.top_rel);
    EXPECT_EQ(ne::share_coef(n, 0), x.share_top);
    for (int r = 0; r < ne::kRoles; ++r) EXPECT_EQ(ne::routine(n, r).number, x.routine0 + r);
  }
  EXPECT_EQ(ne::inp_set(1, 1), 250);
  EXPECT_EQ(ne::inp_subset(1, 1), 658);
  EXPECT_EQ(ne::share_coef(2, 1), 414);
}

// Per role: equation, variable and number, the coefficients it is passed and its argument count
// (head 17, coefficients, 3 buffers or 5 for a merging routine, tail 29).
struct RoleRow {
  Eq eq;
  const char* variable;
  int vcno;
  const char* coefs;  // "": none, "shares": CSINP15_X .. CSINP1_X, "E": EL_PROD, "M": MAKES, "MT": MAKES, CSINPTOP_X
  int arguments;
};
// The index is the role: 0 to 2 belong to E_pfa, 3 to 9 to E_qfa and 10 to 15 to E_qo. Merging has
// no column of its own and shows only in the argument count: with one coefficient, 52 is 17 + 1 +
// 5 + 29 for a merging routine and 50 is 17 + 1 + 3 + 29 for one that does not merge.
const RoleRow role_rows[16] = {
    {Eq::pfa, "time", 1, "", 49},        {Eq::pfa, "pfa", 83, "shares", 66}, {Eq::pfa, "afa", 85, "shares", 66},
    {Eq::qfa, "time", 1, "", 49},        {Eq::qfa, "po", 74, "E", 50},       {Eq::qfa, "qo", 75, "", 49},
    {Eq::qfa, "ao", 76, "E", 50},        {Eq::qfa, "pfa", 83, "E", 52},      {Eq::qfa, "qfa", 84, "", 51},
    {Eq::qfa, "afa", 85, "E", 52},       {Eq::qo, "po", 74, "M", 50},        {Eq::qo, "qo", 75, "M", 50},
    {Eq::qo, "ao", 76, "M", 50},         {Eq::qo, "pfa", 83, "MT", 51},      {Eq::qo, "afa", 85, "MT", 51},
    {Eq::qo, "profitslack", 87, "M", 50}};

TEST(NestsNumbering, RoutinesByRole) {
  for (const NestNumbers& x : nests) {
    for (int r = 0; r < ne::kRoles; ++r) {
      SCOPED_TRACE(std::to_string(x.n) + " " + std::to_string(r));
      const RoleRow& w = role_rows[r];
      const submatrix_frame::Submatrix& s = ne::routine(x.n, r);
      // Nest 0 is A, so the equation name is the stem plus the letter at position n.
      const std::string letter(1, static_cast<char>('A' + x.n));
      const char* stem = w.eq == Eq::pfa ? "E_pfa" : w.eq == Eq::qfa ? "E_qfa" : "E_qo";
      EXPECT_EQ(s.equation, stem + letter);
      EXPECT_EQ(s.eqno, x.equations[static_cast<std::size_t>(w.eq)]);
      EXPECT_EQ(s.igno, x.statements[static_cast<std::size_t>(w.eq)]);
      EXPECT_EQ(s.variable, w.variable);
      EXPECT_EQ(s.vcno, w.vcno);
      std::vector<int> want;
      const std::string c = w.coefs;
      if (c == "shares")
        for (int k = 15; k >= 1; --k) want.push_back(x.share_first + 2 * (15 - k));
      // Coefficients 11 and 39 are the same in every nest, while the shares and the top share move
      // with the nest.
      if (c == "E") want = {11};
      if (c == "M") want = {39};
      if (c == "MT") want = {39, x.share_top};
      std::vector<int> got;
      for (const auto csno : s.coefs)
        if (csno != 0) got.push_back(csno);
      EXPECT_EQ(got, want);
      EXPECT_EQ(17 + static_cast<int>(got.size()) + (s.merged ? 5 : 3) + 29, w.arguments);
    }
  }
}

// The equations of the groups, in call order, each with its routines.
TEST(NestsNumbering, GroupRows) {
  struct Row {
    const char* name;
    int number, first_routine, routines;
  };
  const Row m00218_nests[] = {{"E_pfaA", 223, 3152, 3}, {"E_qfaA", 224, 3155, 7}, {"E_qoA", 225, 3162, 6}};
  // The group ends inside nest C, after routine 3187 + 6 = 3193. E_qoC, starting at 3194, opens
  // group 220.
  const Row m00219[] = {{"E_pfaB", 226, 3168, 3},
                        {"E_qfaB", 227, 3171, 7},
                        {"E_qoB", 228, 3178, 6},
                        {"E_pfaC", 229, 3184, 3},
                        {"E_qfaC", 230, 3187, 7}};
  // The addresses are kept after the loops end, so ne::equations has to return a view of lasting
  // storage and not a temporary container.
  std::vector<const equation_group::Equation*> got218, got219;
  for (const auto& c : nest_equation_groups::cuts(218).cuts)
    if (c.nest != nest_equation_groups::kHead)
      for (const auto& e : ne::equations(c.nest, c.first, c.last)) got218.push_back(&e);
  for (const auto& c : nest_equation_groups::cuts(219).cuts)
    for (const auto& e : ne::equations(c.nest, c.first, c.last)) got219.push_back(&e);
  EXPECT_EQ(nest_equation_groups::cuts(218).cuts.front().nest, nest_equation_groups::kHead);
  // A failed ASSERT leaves only this lambda, so the second group is still checked when the first
  // one has the wrong size. The size check has to come first because the loop indexes got by the
  // length of want.
  auto check = [](const std::vector<const equation_group::Equation*>& got, std::span<const Row> want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(got[k]->name, want[k].name);
      EXPECT_EQ(got[k]->number, want[k].number);
      ASSERT_EQ(got[k]->places.size(), static_cast<std::size_t>(want[k].routines));
      for (int r = 0; r < want[k].routines; ++r) {
        EXPECT_EQ(got[k]->places[static_cast<std::size_t>(r)]->number, want[k].first_routine + r);
        EXPECT_EQ(got[k]->places[static_cast<std::size_t>(r)]->eqno, want[k].number);
      }
    }
  };
  check(got218, m00218_nests);
  check(got219, m00219);
}

}  // namespace
