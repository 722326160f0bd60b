// The numbering of equation groups m00200 to m00204: submatrices 2503 to 2676 without gap, each
// place where the blocks of its equation put it, with the statement numbers and group cuts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/equations/market_equations.hpp"
#include "tests/model/equations/group_cuts.hpp"

namespace {

// Per equation, in call order: the variable number of each compiled block, "g" for a generic one.
struct Blocks {
  std::int32_t eqno;
  const char* name;
  std::int32_t igno;  // 0: held by the auxiliary statement file
  const char* blocks;
};
const Blocks stated[] = {
    {46, "E_qgd", 0, "g g g g"},
    {47, "E_qgmA", 952, "21 23 127 128"},
    {48, "E_pga", 953, "22 g g"},
    {49, "E_qia", 0, "g g"},
    {50, "E_pinv", 958, "g 129"},
    {51, "E_qid", 0, "g g g g"},
    {52, "E_qimA", 960, "39 41 129 130"},
    {53, "E_pia", 965, "40 g g"},
    {54, "E_qms", 0, "g g g g g"},
    {55, "E_qxsA", 983, "8 46 49 64 132"},
    {56, "E_pms", 0, "g g g"},
    {57, "E_qtmfsdA", 996, "46 134 137"},
    {58, "E_ptrans", 0, "g g g"},
    {59, "E_qtm", 0, "g g"},
    {60, "E_qst", 1023, "6 g g g"},
    {61, "E_pt", 1027, "6 g"},
    {62, "E_atmfsd", 1033, "g 138 g g g g"},
    {63, "E_pfob", 0, "g g g g"},
    {64, "E_pcif", 0, "g g g"},
    {65, "E_pmds", 0, "g g g g"},
    {66, "E_pr", 0, "g g g"},
    {67, "E_qds1", 1060, "7 20 24 38 148"},
    {68, "E_pds1", 1077, "6 46 50 110 148 149"},
    {69, "E_tfdA", 1082, "150 152"},
    {70, "E_tfmA", 1083, "151 153"},
    {71, "E_pfd", 1084, "g g 68 g"},
    {72, "E_pfm", 1085, "g g 69 g"},
    {73, "E_tpdA", 1090, "154 157"},
    {74, "E_tpmA", 1091, "155 156"},
    {75, "E_ppd", 1092, "6 g 35 70 154"},
    {76, "E_ppm", 1093, "8 g 37 71 155"},
    {77, "E_tgdA", 1098, "158 161"},
    {78, "E_tgmA", 1099, "159 160"},
    {79, "E_pgd", 0, "g g g g"},
    {80, "E_pgm", 0, "g g g g"},
    {81, "E_pid", 0, "g g g"},
    {82, "E_pim", 0, "g g g"},
    {83, "E_atpd", 0, "g g g"},
    {84, "E_atpm", 0, "g g g"},
    {85, "E_pe1", 1119, "15 63 168"},
    {86, "E_qes1", 1120, "12 13 167"},
    {87, "E_qes2A", 1124, "12 13 63 167 168"},
    {88, "E_pe2", 1129, "12 167"},
    {89, "E_qes3", 1131, "13 g"},
    {90, "E_tfeA", 1134, "170 171"},
    {91, "E_pfe1", 1135, "14 16 170"},
    {92, "E_pfe2", 1136, "14 16 170"},
    {93, "E_pfe3", 1137, "14 16 170"},
    {94, "E_pes", 0, "g g g"},
    {95, "E_peb1", 1139, "13 14 15"},
    {96, "E_peb3", 1140, "13 14 15"},
    {97, "E_ke", 1147, "45 g g"},
    {98, "E_rental", 1155, "167 g"},
};

// Every routine the group tables name, in call order, walked against the places: its number, its
// equation, statement and variable; 88 compiled, 86 generic, 18 equations wholly generic.
TEST(MarketNumbering, EveryPlaceAtItsNumber) {
  const auto places = market_equations::places();
  std::size_t k = 0;
  std::int32_t number = 2503, compiled = 0, generic = 0, all_generic = 0;
  for (const auto& e : stated) {
    std::istringstream in(e.blocks);
    std::string b;
    bool any = false;
    while (in >> b) {
      ASSERT_LT(k, places.size());
      const auto& p = places[k++];
      SCOPED_TRACE(std::to_string(number) + " " + e.name);
      EXPECT_EQ(p.number, number);
      EXPECT_EQ(p.eqno, e.eqno);
      if (b == "g") {
        EXPECT_EQ(p.routine, nullptr);
        ++generic;
      } else {
        ASSERT_NE(p.routine, nullptr);
        EXPECT_EQ(p.routine->number, number);
        EXPECT_EQ(p.routine->eqno, e.eqno);
        EXPECT_EQ(p.routine->vcno, std::stoi(b));
        EXPECT_EQ(p.routine->equation, e.name);
        EXPECT_EQ(p.routine->igno, e.igno);
        ++compiled;
        any = true;
      }
      ++number;
    }
    if (!any) ++all_generic;
  }
  EXPECT_EQ(k, places.size());
  EXPECT_EQ(number, 2677);
  EXPECT_EQ(compiled, 88);
  EXPECT_EQ(generic, 86);
  EXPECT_EQ(all_generic, 18);
}

// The routine numbers the entry tables name, each a compiled place.
TEST(MarketNumbering, StatedRoutineNumbers) {
  const std::int32_t named[] = {
      2507, 2508, 2509, 2510, 2511, 2517, 2522, 2523, 2524, 2525, 2526, 2534, 2535, 2536, 2537, 2538, 2542, 2543,
      2544, 2550, 2554, 2557, 2576, 2577, 2578, 2579, 2580, 2581, 2582, 2583, 2584, 2585, 2586, 2587, 2588, 2589,
      2590, 2593, 2597, 2599, 2600, 2601, 2602, 2603, 2605, 2606, 2607, 2608, 2610, 2611, 2612, 2613, 2614, 2615,
      2616, 2637, 2638, 2639, 2640, 2641, 2642, 2643, 2644, 2645, 2646, 2647, 2648, 2649, 2650, 2652, 2653, 2654,
      2655, 2656, 2657, 2658, 2659, 2660, 2661, 2662, 2666, 2667, 2668, 2669, 2670, 2671, 2672, 2675};
  static_assert(std::size(named) == 88);
  std::vector<std::int32_t> compiled;
  for (const auto& p : market_equations::places())
    if (p.routine) compiled.push_back(p.routine->number);
  EXPECT_EQ(compiled, std::vector<std::int32_t>(std::begin(named), std::end(named)));
}

// The groups' cuts: their equations and their compiled and generic counts.
TEST(MarketNumbering, GroupCuts) {
  eq_test::check_cuts({{market_equations::table(200), 200, 46, 55, 16, 20},
                      {market_equations::table(201), 201, 56, 67, 11, 31},
                      {market_equations::table(202), 202, 68, 76, 24, 8},
                      {market_equations::table(203), 203, 77, 87, 15, 20},
                      {market_equations::table(204), 204, 88, 98, 22, 7}});
}

}  // namespace
