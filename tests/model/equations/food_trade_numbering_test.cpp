// The numbering of equation groups m00211 to m00217 and of equations 218 to 222: submatrices 2911
// to 3151 without gap, each place where the blocks of its equation put it, with the statement
// numbers, the group cuts, the per-group counts and the checked-in listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/equations/food_trade_equations.hpp"

namespace {

// Per equation, in call order: the variable number of each compiled block, "g" for a generic one.
struct Blocks {
  std::int32_t eqno;
  const char* name;
  std::int32_t igno;  // 0: held by the auxiliary statement file
  // Words are split at blanks and one word stands for one submatrix, so the order and number of
  // words decide the numbering.
  const char* blocks;
};
// A row holds no submatrix numbers; they follow from position. Counting from 2911, E_qmwcom takes
// 2911 (generic) and 2912 (variable 228), E_qow 2913 and 2914. A word added or dropped shifts the
// expected number of everything behind it.
const Blocks stated[] = {
    {157, "E_qmwcom", 1334, "g 228"},
    {158, "E_qow", 1336, "g 229"},
    {159, "E_qowu", 1338, "84 126 128 130 230"},
    {160, "E_del_tbalc", 1340, "195 196 g"},
    {161, "E_del_tbal", 1342, "197 198 g"},
    {162, "E_ywld", 0, "g g"},
    {163, "E_del_tbalry", 0, "g g g g"},
    {164, "E_pm_cr", 1369, "g 135 g"},
    {165, "E_c1_cr", 1371, "215 216 g"},
    {166, "E_c2_cr", 0, "g g g"},
    {167, "E_c3_cr", 0, "g g g"},
    {168, "E_c1_r", 0, "g g"},
    {169, "E_c2_r", 0, "g g"},
    {170, "E_c3_r", 0, "g g"},
    {171, "E_tot2", 0, "g g g g"},
    {172, "E_pdswrite", 0, "g g"},
    {173, "E_pfactwld", 0, "g g g"},
    {174, "E_af_food_ser", 1953, "2 75 126 g 254"},
    {175, "E_afaB", 1954, "85 92 93 94 95 96 97 98 246 247 248 249 250 251 252 g"},
    {176, "E_yield", 1959, "75 84 g"},
    {177, "E_qinvB", 1961, "45 65 131 173 176 177 256"},
    {178, "E_walrasshift", 1962, "173 176"},
    {179, "E_globalcgdsB", 1963, "45 65 131"},
    {180, "E_qxswld", 0, "g g"},
    {181, "E_qgdpwld", 0, "g g"},
    {182, "E_qes4", 1979, "g 12 13 63 167 168"},
    {183, "E_qgmB", 1986, "g 21 23 127 128"},
    {184, "E_qpd2", 1987, "24 34 125 126"},
    {185, "E_qpm2", 1988, "29 36 125 126"},
    {186, "E_qfmB", 1989, "g 9 11 83 84"},
    {187, "E_qxsB", 1990, "g 8 46 49 64 132"},
    {188, "E_qtmfsdB", 1991, "g 46 134 137"},
    {189, "E_qimB", 1992, "g 39 41 129 130"},
    {190, "E_stayzero", 1998, "259 g"},
    {191, "E_qpc", 0, "g g g"},
    {192, "E_qpms", 0, "g g"},
    {193, "E_qpcpeq", 2030, "24 52 262 g"},
    {194, "E_qfbdg", 2043, "263 264"},
    {195, "E_apfbdgs", 2046, "265 266"},
    {196, "E_tfbdgs", 2049, "267 268"},
    {197, "E_qpaB", 2067, "52 57 125 126 269 270"},
    {198, "E_ap_ave", 2068, "269 270"},
    {199, "E_ap", 2069, "g g g 273 274 275 g"},
    {200, "E_ffap", 2070, "92 g g"},
    {201, "E_shrfoodexp", 2080, "57 125 126 g"},
    {202, "E_slackfood", 0, "g g g g g"},
    {203, "E_shrpragexp", 2090, "57 125 126 g"},
    {204, "E_slackprag", 2091, "52 57 g g"},
    {205, "E_shrsvcesexp", 2100, "57 125 126 g"},
    {206, "E_slacksvces", 2101, "52 57 g g"},
    {207, "E_ppriag", 2104, "125 g"},
    {208, "E_ppriaf", 2105, "125 g"},
    {209, "E_qpfoopriv", 2109, "126 g"},
    {210, "E_tfeB", 2129, "170 171 g"},
    {211, "E_tfdB", 2130, "150 152 g g g"},
    {212, "E_tfmB", 2131, "151 153 g g g"},
    {213, "E_tpdB", 2132, "154 157 g g"},
    {214, "E_tpmB", 2133, "155 156 g g"},
    {215, "E_tgdB", 2134, "158 161 g g"},
    {216, "E_tgmB", 2135, "159 160 g g"},
    {217, "E_toB", 2137, "60 61 g g g g"},
    {218, "E_labforce", 2145, "15 301"},
    {219, "E_labgap", 2146, "168 g g"},
    {220, "E_qvaB", 2210, "81 84 86"},
    {221, "E_qintB", 2211, "78 84 85"},
    {222, "E_qfeB", 2212, "15 84"},
};

// Ascending order matters: the count test pairs this array by index with its own table, and the
// listing test runs one submatrix number through all the groups. The last entry holds just
// equations 218 to 222.
const equation_group::Group* all_groups[] = {
    &food_trade_equations::table(211), &food_trade_equations::table(212), &food_trade_equations::table(213),
    &food_trade_equations::table(214), &food_trade_equations::table(215), &food_trade_equations::table(216),
    &food_trade_equations::table(217), &food_trade_equations::head_218_222_table()};

// Walks the words of the stated table and the places in step, so a wrong place shows up as a
// mismatch of number, equation, variable or statement.
TEST(FoodTradeNumbering, EveryPlaceWhereItsEquationPutsIt) {
  const auto places = food_trade_equations::places();
  ASSERT_EQ(places.size(), 241U);
  std::size_t k = 0;
  std::int32_t next = 2911;
  for (const Blocks& b : stated) {
    std::istringstream in(b.blocks);
    // Both counters advance in the loop header, so the continue for a generic block still moves on
    // to the next place and number.
    for (std::string w; in >> w; ++k, ++next) {
      // The table could hold more words than there are places; this stops the test before the
      // index runs past the end.
      ASSERT_LT(k, places.size());
      const auto& p = places[k];
      EXPECT_EQ(p.number, next);
      EXPECT_EQ(p.eqno, b.eqno) << p.number;
      // A generic block is a place with a null routine; it has no variable number or statement to
      // compare.
      if (w == "g") {
        EXPECT_EQ(p.routine, nullptr) << p.number;
        continue;
      }
      // Fatal on purpose, since the checks below dereference the routine.
      ASSERT_NE(p.routine, nullptr) << p.number;
      EXPECT_EQ(p.routine->number, p.number);
      EXPECT_EQ(p.routine->vcno, std::stoi(w)) << p.number;
      EXPECT_EQ(p.routine->equation, b.name) << p.number;
      EXPECT_EQ(p.routine->igno, b.igno) << p.number;
    }
  }
  // Catches a table with too few words, which the loop alone would let through. 2911 + 241 places
  // gives 3152, one past the last number.
  EXPECT_EQ(k, places.size());
  EXPECT_EQ(next, 3152);
}

TEST(FoodTradeNumbering, GenericNumbersOfM00212) {
  std::vector<std::int32_t> generic;
  // Equations 170 to 175 make up m00212. E_af_food_ser starts at 2959 with blocks 2 75 126 g 254,
  // so its generic one is 2962; the g that closes E_afaB is 2979.
  for (const auto& p : food_trade_equations::places())
    if (!p.routine && p.eqno >= 170 && p.eqno <= 175) generic.push_back(p.number);
  const std::vector<std::int32_t> stated_numbers{2948, 2949, 2950, 2951, 2952, 2953, 2954,
                                                 2955, 2956, 2957, 2958, 2962, 2979};
  EXPECT_EQ(generic, stated_numbers);
}

TEST(FoodTradeNumbering, GroupsHoldTheirEquationsWithTheStatedCounts) {
  struct Count {
    std::int32_t first, last, compiled, generic;
  };
  // First and last equation, then compiled and generic blocks, in the order of all_groups. For 218
  // to 222 the blocks number 2, 3, 3, 3 and 2, and two of them are generic: 11 and 2. All counts
  // together give the 241 places.
  const Count counts[] = {{157, 169, 14, 23}, {170, 175, 19, 13}, {176, 183, 23, 7}, {184, 189, 24, 4},
                          {190, 199, 21, 11}, {200, 209, 17, 17}, {210, 217, 16, 19}, {218, 222, 11, 2}};
  for (std::size_t g = 0; g < std::size(all_groups); ++g) {
    const auto& group = *all_groups[g];
    EXPECT_EQ(group.number, g < 7 ? static_cast<std::int32_t>(211 + g) : 218);
    EXPECT_EQ(group.equations.front().number, counts[g].first);
    EXPECT_EQ(group.equations.back().number, counts[g].last);
    // Together with the two end numbers this shows up a dropped equation: 157 to 169 must be 13
    // entries.
    EXPECT_EQ(group.equations.size(), static_cast<std::size_t>(counts[g].last - counts[g].first + 1));
    std::int32_t compiled = 0, generic = 0;
    for (const auto& e : group.equations)
      for (const auto* s : e.places) (s ? compiled : generic) += 1;
    EXPECT_EQ(compiled, counts[g].compiled) << group.number;
    EXPECT_EQ(generic, counts[g].generic) << group.number;
  }
  // Compares addresses, not contents: both accessors must give the same storage, not two equal
  // copies.
  EXPECT_EQ(food_trade_equations::equations_218_222().data(), food_trade_equations::head_218_222_table().equations.data());
}

// Order II (set 5 outermost, then set 20, then set 35) for the thirteen E_afaB routines that take it.
TEST(FoodTradeNumbering, LoopOrderOfTheAfaBRoutines) {
  for (const auto& p : food_trade_equations::places()) {
    if (!p.routine || p.eqno != 175) continue;
    // 2964 and 2972 are the blocks of variables 85 and 246, the first and ninth of E_afaB. They
    // keep zeros in nest; the other thirteen hold 2, 3, 1, the row index positions from the
    // outermost loop inwards (position 1 is set 35, 2 is set 5, 3 is set 20).
    const bool two = p.number != 2964 && p.number != 2972;
    EXPECT_EQ(p.routine->nest[0], two ? 2 : 0) << p.number;
    EXPECT_EQ(p.routine->nest[1], two ? 3 : 0) << p.number;
    EXPECT_EQ(p.routine->nest[2], two ? 1 : 0) << p.number;
  }
}

// Returns the lines of a group's listing file. With FENMOR_WRITE_LISTINGS set it first overwrites
// the file with the given lines, so the caller then compares against what was just written; leave
// it unset to test the stored text.
std::vector<std::string> checked_in(int group, const std::vector<std::string>& lines) {
  char name[32];
  std::snprintf(name, sizeof name, "m%05d.txt", group);
  const std::string file = std::string(FENMOR_SOURCE_DIR) + "/model/equations/listings/" +
                           (group == 218 ? std::string("m00218_head.txt") : std::string(name));
  // Being set is enough, whatever the value, even an empty one.
  if (std::getenv("FENMOR_WRITE_LISTINGS") != nullptr) {
    // The stream lives in this block only, so it is flushed and closed before the file is opened
    // again for reading.
    std::ofstream out(file);
    for (const auto& l : lines) out << l << "\n";
  }
  // A file that can't be opened gives no lines, which the caller reports as a difference from a
  // listing that has some.
  std::ifstream in(file);
  std::vector<std::string> read;
  for (std::string l; std::getline(in, l);) read.push_back(l);
  return read;
}

TEST(FoodTradeListings, CheckedInListingsMatchTheTables) {
  std::int32_t next = 2911;
  for (const auto* g : all_groups) {
    const auto lines = food_trade_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    // A listing line begins with its submatrix number; stoi reads that and ignores the text behind
    // it. The counter isn't reset between groups, so a gap at a group cut fails too.
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 3152);
}

}  // namespace
