// The numbering of equation groups m00195 to m00199: submatrices 2317 to 2502 without gap, each
// place where the blocks of its equation put it, with the statement numbers and group cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/equations/production_equations.hpp"
#include "tests/model/equations/group_cuts.hpp"

namespace {

// Per equation, in call order: the variable number of each compiled block, "g" for a generic one.
struct Blocks {
  std::int32_t eqno;
  const char* name;
  std::int32_t igno;  // 0: held by the auxiliary statement file
  // Separated by spaces. Each token takes one submatrix number, so the order and count of the
  // tokens fix the numbers of everything after them.
  const char* blocks;
};
// Numbers are not stored but follow from position: equation 1 takes 2317 and 2318, equation 2 the
// six from 2319 to 2324. Adding or dropping a token shifts every later equation.
const Blocks stated[] = {
    {1, "ZEROUPDATE1", 10, "1 g"},
    {2, "E_qintA", 735, "74 75 76 77 78 79"},
    {3, "E_qvaA", 739, "74 75 76 80 81 82"},
    {4, "E_qo1", 750, "16 74 75 76 79 82 83 85 86 87"},
    {5, "E_qfa1", 760, "1 15 77 78 83 84 85"},
    {6, "E_pint", 768, "g 83 85"},
    {7, "E_qfeA", 779, "15 16 80 81 86"},
    {8, "E_pva", 0, "g g g"},
    {9, "E_qfdA", 781, "g g 83 84"},
    {10, "E_qfmA", 782, "9 11 83 84"},
    {11, "E_pfa1", 787, "g 83"},
    {12, "E_pfa3", 788, "10 g 83"},
    {13, "E_pfa2", 789, "g 83"},
    {14, "E_ao", 0, "g g g g g"},
    {15, "E_afaA", 802, "85 g g 94 95 96 97 98"},
    {16, "E_ava", 0, "g g g g"},
    {17, "E_afe", 0, "g g g g g"},
    {18, "E_aint", 0, "g g g g"},
    {19, "E_toA", 826, "60 61"},
    {20, "E_qca1", 827, "17 18 74 75"},
    {21, "E_po", 0, "g g"},
    {22, "E_psA", 831, "g g g 67"},
    {23, "E_pb", 0, "g g"},
    {24, "E_pca", 849, "6 18 g 110"},
    {25, "E_qc", 0, "g g"},
    {26, "E_fincome", 0, "g g g g g"},
    {27, "E_y1", 866, "51 111 112 113 114 115"},
    {28, "E_qsave", 0, "g g g g g"},
    {29, "E_yg", 0, "g g g g"},
    {30, "E_yp", 0, "g g g g g"},
    {31, "E_uelas", 0, "g g g"},
    {32, "E_dpav", 0, "g g g g"},
    {33, "E_p", 0, "g g g g"},
    {34, "E_uA", 910, "51 52 117 118 119 121 122 124"},
    {35, "E_dpsumA", 911, "117 118 119 123"},
    {36, "E_qpaA", 926, "52 57 125 126"},
    {37, "E_ueprivA", 929, "57 58 125 126"},
    {38, "E_ppriv", 0, "g g"},
    {39, "E_upA", 931, "52 56 57 59"},
    {40, "E_qpd1", 932, "24 34 125 126"},
    {41, "E_qpm1", 937, "29 36 125 126"},
    {42, "E_ppa1", 938, "34 36 125"},
    {43, "E_qga", 944, "53 g g g"},
    {44, "E_pgov", 945, "g 127"},
    {45, "E_ug", 0, "g g g g"},
};

// Walks the stated blocks and the places in step, with one index into places and one running
// number that both carry on across equations.
TEST(ProductionNumbering, EveryPlaceAtItsNumber) {
  const auto places = production_equations::places();
  std::size_t k = 0;
  std::int32_t number = 2317;
  for (const auto& e : stated) {
    std::istringstream in(e.blocks);
    std::string b;
    while (in >> b) {
      // Fatal, because the next line indexes places; a table with more blocks than places ends the
      // test here.
      ASSERT_LT(k, places.size());
      const auto& p = places[k++];
      SCOPED_TRACE(std::to_string(number) + " " + e.name);
      EXPECT_EQ(p.number, number);
      EXPECT_EQ(p.eqno, e.eqno);
      // A generic block is recognised by its null routine, so its variable, name and statement
      // number are not compared. Rows made only of "g" are checked by number and equation alone.
      if (b == "g") {
        EXPECT_EQ(p.routine, nullptr);
      } else {
        // Fatal, since the checks below dereference the pointer.
        ASSERT_NE(p.routine, nullptr);
        EXPECT_EQ(p.routine->number, number);
        EXPECT_EQ(p.routine->eqno, e.eqno);
        EXPECT_EQ(p.routine->vcno, std::stoi(b));
        EXPECT_EQ(p.routine->equation, e.name);
        EXPECT_EQ(p.routine->igno, e.igno);
      }
      ++number;
    }
  }
  // The loop ends with the stated table, so places left over beyond it show only here.
  EXPECT_EQ(k, places.size());
  // The number advances once per token whatever places holds, so this checks the table itself: 186
  // blocks from 2317.
  EXPECT_EQ(number, 2503);
}

// The compiled routines the group descriptions name, and the generic numbers of m00199.
TEST(ProductionNumbering, StatedRoutineLists) {
  // Splits the numbers by whether the place has a routine, so each place lands in exactly one
  // list.
  std::vector<std::int32_t> compiled, generic;
  for (const auto& p : production_equations::places()) (p.routine ? compiled : generic).push_back(p.number);
  // True when every number from the first to the last, both included, is in the list; it says
  // nothing about numbers outside that range.
  auto has = [&](const std::vector<std::int32_t>& v, std::int32_t from, std::int32_t to) {
    for (std::int32_t n = from; n <= to; ++n)
      if (std::find(v.begin(), v.end(), n) == v.end()) return false;
    return true;
  };
  EXPECT_TRUE(has(compiled, 2319, 2347));
  EXPECT_TRUE(has(compiled, 2400, 2405) && has(compiled, 2411, 2411) && has(compiled, 2414, 2415) &&
              has(compiled, 2417, 2417) && has(compiled, 2425, 2430));
  EXPECT_TRUE(has(compiled, 2456, 2471));
  EXPECT_TRUE(has(compiled, 2472, 2475) && has(compiled, 2478, 2493) && has(compiled, 2498, 2498));
  EXPECT_TRUE(has(generic, 2476, 2477) && has(generic, 2494, 2497) && has(generic, 2499, 2502));
  EXPECT_TRUE(has(generic, 2318, 2318) && has(generic, 2431, 2455));
  // The ranges above leave out some places, such as 2317 and 2348 to 2399; the sizes bound the
  // whole, 106 + 80 = 186.
  EXPECT_EQ(compiled.size(), 106U);
  EXPECT_EQ(generic.size(), 80U);
}

// The groups' cuts: their equations and their compiled and generic counts.
TEST(ProductionNumbering, GroupCuts) {
  // Each row gives the group number, its first and last equation, then the compiled and generic
  // counts. Group 195 holds equations 1 to 5, whose 2 + 6 + 6 + 10 + 7 = 31 blocks are 30 compiled
  // and 1 generic. The equation ranges join without gap, and the counts add up to the 106 and 80
  // above.
  eq_test::check_cuts({{production_equations::table(195), 195, 1, 5, 30, 1},
                      {production_equations::table(196), 196, 6, 15, 23, 16},
                      {production_equations::table(197), 197, 16, 27, 16, 28},
                      {production_equations::table(198), 198, 28, 36, 16, 25},
                      {production_equations::table(199), 199, 37, 45, 21, 10}});
}

}  // namespace
