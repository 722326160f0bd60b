// The blocks of the whole equation pass: the group rows m00195 to m00246 as the group tables count
// them cover blocks 2317 to 4012 once each, 1,122 compiled and 574 generic; the nest groups' own
// rows give their stretch, and every nest routine 3152 .. 3471 sits in exactly one of m00218 .. m00230.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "model/equations/nests/equation_pass_blocks.hpp"
#include "model/equations/nests/nest_group_ranges.hpp"
#include "model/equations/nests/nest_submatrices.hpp"
#include "model/equations/production_equations.hpp"

namespace {

namespace ne = nest_equations;

// A stretch of groups: its blocks and how many of them are compiled and generic.
struct Stretch {
  int first_group, last_group, first_eq, last_eq, first_block, last_block, compiled, generic;
};
// The nest stretch (m00218 after its head .. m00229) is left to the nest rows below.
const Stretch stretches[] = {
    {195, 195, 1, 5, 2317, 2347, 30, 1},        {196, 196, 6, 15, 2348, 2386, 23, 16},
    {197, 197, 16, 27, 2387, 2430, 16, 28},     {198, 198, 28, 36, 2431, 2471, 16, 25},
    {199, 199, 37, 45, 2472, 2502, 21, 10},     {200, 204, 46, 98, 2503, 2676, 88, 86},
    {205, 210, 99, 156, 2677, 2910, 102, 132},  {211, 211, 157, 169, 2911, 2947, 14, 23},
    {212, 212, 170, 175, 2948, 2979, 19, 13},   {213, 213, 176, 183, 2980, 3009, 23, 7},
    {214, 214, 184, 189, 3010, 3037, 24, 4},    {215, 215, 190, 199, 3038, 3069, 21, 11},
    {216, 216, 200, 209, 3070, 3103, 17, 17},   {217, 217, 210, 217, 3104, 3138, 16, 19},
    {218, 218, 218, 222, 3139, 3151, 11, 2},    // the head of m00218; E_labgap's two generic blocks
    // m00230 after E_qfaT and E_qoT: 23 compiled of which 13 are nest T's, 6 generic, blocks to 3487.
    {230, 230, 283, 288, 3472, 3487, 23 - 13, 6},
    {231, 231, 289, 298, 3488, 3517, 21, 9},    {232, 232, 299, 309, 3518, 3545, 22, 6},
    {233, 233, 310, 319, 3546, 3579, 26, 8},    {234, 234, 320, 325, 3580, 3612, 24, 9},
    {235, 235, 326, 337, 3613, 3647, 18, 17},   {236, 236, 338, 353, 3648, 3692, 19, 26},
    {237, 237, 354, 363, 3693, 3722, 20, 10},   {238, 238, 364, 370, 3723, 3752, 21, 9},
    {239, 239, 371, 375, 3753, 3783, 29, 2},    {240, 246, 376, 421, 3784, 4012, 151, 78},
};

// The nest routines by group, from the cut tables and the head of m00230.
std::map<int, std::vector<int>> nest_routines_by_group() {
  std::map<int, std::vector<int>> out;
  auto add = [&](int group, std::span<const equation_group::Equation> eqs) {
    for (const auto& e : eqs)
      for (const submatrix_frame::Submatrix* s : e.places) out[group].push_back(s ? s->number : 0);
  };
  for (const auto* g : {&nest_equation_groups::cuts(218), &nest_equation_groups::cuts(219)})
    for (const nest_equation_groups::Cut& c : g->cuts)
      if (c.nest != nest_equation_groups::kHead) add(g->number, ne::equations(c.nest, c.first, c.last));
  for (int g = nest_equation_groups::kFirstRangeGroup; g <= nest_equation_groups::kLastRangeGroup; ++g)
    for (const nest_equation_groups::Cut& c : nest_equation_groups::range_cuts(g).cuts) add(g, ne::equations(c.nest, c.first, c.last));
  add(230, nest_equation_groups::head_230());
  return out;
}

TEST(NestsPassBlocks, GroupRowsCoverEveryBlockOnce) {
  std::vector<int> owner(static_cast<std::size_t>(equation_pass::kLastBlock + 2), 0);
  int compiled = 0, generic = 0, last_eq = 0;
  auto take = [&](int block, int group) {
    ASSERT_GE(block, equation_pass::kFirstBlock);
    ASSERT_LE(block, equation_pass::kLastBlock);
    EXPECT_EQ(owner[static_cast<std::size_t>(block)], 0) << "block " << block << " twice";
    owner[static_cast<std::size_t>(block)] = group;
  };
  for (const Stretch& s : stretches) {
    SCOPED_TRACE(s.first_group);
    EXPECT_EQ(s.last_block - s.first_block + 1, s.compiled + s.generic);
    for (int b = s.first_block; b <= s.last_block; ++b) take(b, s.first_group);
    compiled += s.compiled;
    generic += s.generic;
    if (s.first_group != 230) {
      EXPECT_EQ(s.first_eq, last_eq + 1);
    }
    last_eq = s.last_eq;
    if (s.first_group == 218) last_eq = 282;  // the nest equations follow the head of m00218
  }
  for (const auto& [group, routines] : nest_routines_by_group()) {
    for (const int r : routines) {
      EXPECT_NE(r, 0) << "a generic block in nest group " << group;
      take(r, group);
      ++compiled;
    }
  }
  EXPECT_EQ(last_eq, 421);
  for (int b = equation_pass::kFirstBlock; b <= equation_pass::kLastBlock; ++b)
    EXPECT_NE(owner[static_cast<std::size_t>(b)], 0) << "block " << b << " in no group";
  EXPECT_EQ(compiled, equation_pass::kCompiledBlocks);
  EXPECT_EQ(generic, equation_pass::kGenericBlocks);
  EXPECT_EQ(compiled, 1122);
  EXPECT_EQ(generic, 574);
  EXPECT_EQ(equation_pass::kLastBlock, 4012);
  EXPECT_EQ(equation_pass::kFirstUpdateRoutine, 4014);
}

// The nest routines 3152 .. 3471 (307 of them in m00218 .. m00229, the last 13 in m00230), each in
// exactly one group and in the group the numbering puts it in.
TEST(NestsPassBlocks, EveryNestRoutineInExactlyOneGroup) {
  std::map<int, int> group_of;
  int in_nest_groups = 0;
  for (const auto& [group, routines] : nest_routines_by_group()) {
    for (const int r : routines) {
      EXPECT_TRUE(group_of.emplace(r, group).second) << r;
      if (group <= 229) ++in_nest_groups;
    }
  }
  EXPECT_EQ(group_of.size(), 320U);
  EXPECT_EQ(group_of.begin()->first, 3152);
  EXPECT_EQ(group_of.rbegin()->first, 3471);
  EXPECT_EQ(in_nest_groups, 307);
  EXPECT_EQ(group_of.at(3152), 218);
  EXPECT_EQ(group_of.at(3194), 220);
  EXPECT_EQ(group_of.at(3353), 225);
  EXPECT_EQ(group_of.at(3458), 229);
  EXPECT_EQ(group_of.at(3459), 230);
}

// The five groups of the first equation pass stand as the stretch table counts them.
TEST(NestsPassBlocks, FirstGroupsAgreeWithTheirTables) {
  std::map<int, std::pair<int, int>> by_group;  // compiled, generic
  std::map<int, int> group_of_eq;
  for (const auto* g : {&production_equations::table(195), &production_equations::table(196), &production_equations::table(197),
                        &production_equations::table(198), &production_equations::table(199)})
    for (const auto& e : g->equations) group_of_eq[e.number] = g->number;
  int expect = equation_pass::kFirstBlock;
  for (const production_equations::Place& p : production_equations::places()) {
    EXPECT_EQ(p.number, expect++);
    auto& c = by_group[group_of_eq.at(p.eqno)];
    (p.routine ? c.first : c.second) += 1;
  }
  for (const Stretch& s : stretches) {
    if (s.first_group > 199) break;
    EXPECT_EQ(by_group[s.first_group], (std::pair<int, int>{s.compiled, s.generic})) << s.first_group;
  }
}

}  // namespace
