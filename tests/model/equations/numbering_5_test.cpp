// The numbering of equation groups m00230 to m00232: after the nest equations' s03459 to s03471,
// submatrices 3472 to 3545 without gap, each place where the blocks of its equation put it, with
// the statement numbers, the group cuts and the merging routines; and the checked-in listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/equations/eq_groups_5.hpp"
#include "tests/model/equations/listing_file.hpp"

namespace {

// Per equation, in call order: the variable number of each compiled block ("m" after it: merging),
// "g" for a generic one.
struct Blocks {
  std::int32_t eqno;
  const char* name;
  std::int32_t igno;  // 0: held by the auxiliary statement file
  std::int32_t group;
  // Tokens are split on white space and each takes one submatrix number, so adding or dropping a
  // token shifts the number expected of every later block.
  const char* blocks;
};
// Row order matters, since numbers are handed out from 3472 down the table: "199 g" of E_qe3 takes
// 3472 and 3473, then "g 305 g" of E_p_tldemA takes 3474 to 3476, which makes 3475 its compiled
// block. The igno 0 of E_d_dum_year1 is never compared, because both its blocks are generic.
const Blocks stated[] = {
    {283, "E_qe3", 10352, 230, "199 g"},
    {284, "E_p_tldemA", 10356, 230, "g 305 g"},
    {285, "E_p_landsupplyA", 10383, 230, "303 304 308"},
    {286, "E_p_ldem", 10384, 230, "84 g"},
    {287, "E_p_agrildem", 10390, 230, "g 305 309"},
    {288, "E_p_grassldem", 10392, 230, "g 305 310"},
    {289, "E_p_aglandsupply", 10394, 231, "g 305 311"},
    {290, "E_p_lprice", 10395, 231, "g 167 305 307 308"},
    {291, "E_d_z1", 10450, 231, "313 314 g"},
    {292, "E_d_z2", 10451, 231, "313 314 g"},
    {293, "E_d_z3", 10452, 231, "308 313 314 g"},
    {294, "E_p_landsupplyB", 10453, 231, "304 312 317"},
    {295, "E_d_a1", 10454, 231, "g 316"},
    {296, "E_d_b1", 10455, 231, "g 315"},
    {297, "E_d_dum_year1", 0, 231, "g g"},
    {298, "E_pebB", 10462, 231, "14 15 167"},
    {299, "E_qesX", 10463, 232, "13 168"},
    {300, "E_pebC", 10464, 232, "13 15"},
    {301, "E_qes2B", 10590, 232, "g 12 13 63 167 168"},
    {302, "E_qes2C", 10591, 232, "13 320"},
    {303, "E_qes2D", 10592, 232, "13"},
    {304, "E_pe4", 10593, 232, "12 167"},
    {305, "E_pcetlandA", 10594, 232, "12 321"},
    {306, "E_pcetlandB", 10649, 232, "g 321m"},
    {307, "E_qcetland", 10670, 232, "g 168 320m 321m g"},
    {308, "E_bres", 10707, 232, "323m g"},
    {309, "E_pds6", 10709, 232, "6m g"},
};

// The compiled routines' numbers and coefficients as the group tables state them.
struct Routine {
  std::int32_t number;
  // Nonzero coefficient numbers only, in the order the routine holds them; an empty list states
  // that it has none.
  std::vector<std::int32_t> coefs;
};
// Numbers absent here, such as 3473 and 3474, belong to generic places. The 53 rows must stay in
// ascending order, because the test pairs them with the compiled places by position and does not
// search by number.
const Routine routines[] = {
    {3472, {1000}}, {3475, {14}}, {3477, {998, 1005}}, {3478, {1009}}, {3479, {}}, {3480, {}},
    {3483, {14, 1010}}, {3484, {1010}}, {3486, {14, 1011}}, {3487, {1011}}, {3489, {14, 1002}}, {3490, {1002}},
    {3492, {1004}}, {3493, {14, 1004}}, {3494, {1003, 1004}}, {3495, {1004}}, {3496, {1020, 1021, 1023, 1026}},
    {3497, {1019, 1020, 1021, 1023, 1026}}, {3499, {1020, 1024}}, {3500, {1019, 1024}},
    {3502, {1005, 1013, 1019, 1025}}, {3503, {1005, 1013, 1020, 1025}}, {3504, {1019, 1025}},
    {3506, {999, 1012}}, {3507, {1025}}, {3508, {1018, 1025}}, {3510, {1018, 1024}}, {3512, {1018, 1023}},
    {3515, {37}}, {3516, {37}}, {3517, {37}}, {3518, {37}}, {3519, {37}}, {3520, {}}, {3521, {}},
    {3523, {179, 180}}, {3524, {}}, {3525, {180}}, {3526, {179, 180}}, {3527, {180}}, {3528, {}}, {3529, {}},
    {3530, {}}, {3531, {37}}, {3532, {37}}, {3533, {}}, {3534, {}},
    {3536, {1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041}}, {3538, {}}, {3539, {}}, {3540, {1028}},
    {3542, {1047, 1048}}, {3544, {1047, 1048}},
};

TEST(EquationsNumbering5, PlacesFollowTheStatedBlocks) {
  const auto places = eq_groups_5::places();
  std::size_t p = 0;
  std::int32_t next = 3472;
  for (const Blocks& e : stated) {
    std::istringstream in(e.blocks);
    for (std::string b; in >> b;) {
      // Stops the test before a table longer than the places could index past their end.
      ASSERT_LT(p, places.size());
      const auto& place = places[p++];
      EXPECT_EQ(place.number, next++) << e.name;
      EXPECT_EQ(place.eqno, e.eqno) << place.number;
      // A generic place has no routine, so its number and equation are all there is to compare.
      if (b == "g") {
        EXPECT_EQ(place.routine, nullptr) << place.number;
        continue;
      }
      ASSERT_NE(place.routine, nullptr) << place.number;
      const auto& s = *place.routine;
      EXPECT_EQ(s.number, place.number);
      // std::stoi stops at the first non-digit, so "321m" yields 321 and the trailing "m" is left
      // for the merged check.
      EXPECT_EQ(s.vcno, std::stoi(b)) << place.number;
      EXPECT_EQ(s.merged, b.back() == 'm') << place.number;
      EXPECT_EQ(s.igno, e.igno) << place.number;
      EXPECT_EQ(s.equation, e.name) << place.number;
    }
  }
  // The loop is driven by the stated blocks, so surplus places at the end would show up only here.
  EXPECT_EQ(p, places.size());
  // One past the last number: 53 compiled and 21 generic blocks make 74, and 3472 + 74 = 3546.
  EXPECT_EQ(next, 3546);
}

TEST(EquationsNumbering5, RoutinesReadTheStatedCoefficients) {
  std::size_t found = 0;
  for (const auto& place : eq_groups_5::places()) {
    if (!place.routine) continue;
    const auto& s = *place.routine;
    ASSERT_LT(found, std::size(routines));
    const Routine& want = routines[found++];
    EXPECT_EQ(s.number, want.number);
    std::vector<std::int32_t> got;
    // Zero entries are skipped as unused. The order of the rest is kept, so the same coefficients
    // in another order fail the comparison.
    for (const auto c : s.coefs)
      if (c != 0) got.push_back(c);
    EXPECT_EQ(got, want.coefs) << s.number;
  }
  // Catches stated routines left over when the places run out.
  EXPECT_EQ(found, std::size(routines));
}

// The groups cut the equations as stated, with 10, 21 and 22 compiled and 6, 9 and 6 generic
// places (m00230's thirteen nest routines come through its hook).
TEST(EquationsNumbering5, GroupCuts) {
  const equation_group::Group* groups[] = {&eq_groups_5::m00230_table(), &eq_groups_5::m00231_table(),
                                           &eq_groups_5::m00232_table()};
  // The sums per group fix the cuts: 16 places end m00230 at 3487, 30 end m00231 at 3517 and 28
  // end m00232 at 3545.
  const int compiled[] = {10, 21, 22}, generic[] = {6, 9, 6};
  // Runs on across the three groups without a reset, so an equation moved to a neighbouring group
  // fails the group check even if the overall order is unchanged.
  std::size_t e = 0;
  for (int g = 0; g < 3; ++g) {
    EXPECT_EQ(groups[g]->number, 230 + g);
    int c = 0, n = 0;
    for (const auto& q : groups[g]->equations) {
      ASSERT_LT(e, std::size(stated));
      EXPECT_EQ(q.number, stated[e].eqno);
      // The increment sits in this check, so the line above must read the same row before it.
      EXPECT_EQ(stated[e++].group, 230 + g) << q.name;
      // A null place counts as generic, any other as compiled.
      for (const auto* s : q.places) (s ? c : n)++;
    }
    EXPECT_EQ(c, compiled[g]) << g;
    EXPECT_EQ(n, generic[g]) << g;
  }
  EXPECT_EQ(e, std::size(stated));
}

using eq_test::checked_in;

TEST(EquationsListings5, CheckedInListingsMatchTheTables) {
  const equation_group::Group* groups[] = {&eq_groups_5::m00230_table(), &eq_groups_5::m00231_table(),
                                           &eq_groups_5::m00232_table()};
  // Carried from one group's listing to the next, so the numbers must also join up at the group
  // boundaries.
  std::int32_t next = 3472;
  for (const auto* g : groups) {
    const auto lines = eq_groups_5::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) {
      // Lines that start with "-" carry no submatrix number and must not advance the count; the
      // others begin with theirs, and std::stoi ignores the text after it.
      if (l[0] != '-') {
        EXPECT_EQ(std::stoi(l), next++) << l;
      }
    }
  }
  EXPECT_EQ(next, 3546);
}

}  // namespace
