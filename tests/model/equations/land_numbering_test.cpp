// The numbering of equation groups m00230 to m00235: after the nest equations' s03459 to s03471,
// submatrices 3472 to 3647 without gap, each place where the blocks of its equation put it, with
// the statement numbers, the group cuts and the merging routines; and the checked-in listings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/equations/land_equations.hpp"
#include "model/equations/nests/nest_submatrices.hpp"
#include "tests/model/equations/listing_files.hpp"

namespace {

// Per equation, in call order: the variable number of each compiled block ("m" after it: merging),
// "g" for a generic one.
struct Blocks {
  // Equation numbers here run from 283 to 337 without gap, and GroupCuts relies on that order when
  // it walks the groups.
  std::int32_t eqno;
  const char* name;
  std::int32_t igno;  // 0: held by the auxiliary statement file
  std::int32_t group;
  // One word per submatrix, separated by blanks. "g 168 320m 321m g" stands for five consecutive
  // places: generic, variable 168, variables 320 and 321 merging, generic.
  const char* blocks;
};
// The order of rows and of the words within a row fixes every submatrix number: "199 g" takes 3472
// and 3473, "g 305 g" takes 3474 to 3476, and so on. Adding or removing one word shifts all the
// numbers after it, and with them the numbers in routines below.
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
    {310, "E_qdsTup", 10713, 233, "148m g"},
    {311, "E_qxsTup", 10717, 233, "46m g"},
    {312, "E_pdsTup", 10725, 233, "110m 204m 324 325"},
    {313, "E_bresTup", 10726, 233, "324 326"},
    {314, "E_qca2", 10727, 233, "18 323"},
    {315, "E_qca3", 10728, 233, "18m 75"},
    {316, "E_xghgtot", 10776, 233, "328 g g"},
    {317, "E_xghg", 10777, 233, "329 g g"},
    {318, "E_xghgdA", 10778, 233, "g 4 7 330 332 333 334"},
    {319, "E_xghgmA", 10779, 233, "g 4 9 331 332 333 334"},
    {320, "E_actghg", 10780, 234, "g 75 g"},
    {321, "E_xghgdB", 10781, 234, "330 332 333 g g g"},
    {322, "E_xghgdC", 10782, 234, "g 4 24 330 332 333"},
    {323, "E_xghgmB", 10783, 234, "g 4 29 331 332 333"},
    {324, "E_xghgdD", 10784, 234, "g 4 20 330 332 333"},
    {325, "E_xghgmC", 10785, 234, "g 4 21 331 332 333"},
    {326, "E_xghg_g", 10786, 235, "g 329 g"},
    {327, "E_xghgd_g", 10787, 235, "g 330 g"},
    {328, "E_xghgm_g", 10788, 235, "g 331 g"},
    {329, "E_d_EI", 10806, 235, "g 259 340 g"},
    {330, "E_aghgg", 10807, 235, "g g 341"},
    {331, "E_AFALL1_G", 10828, 235, "g 96 343"},
    {332, "E_AFALL1_D", 10829, 235, "g 96 343"},
    {333, "E_CEMAC", 10833, 235, "332 g"},
    {334, "E_c_MACCtax", 10837, 235, "340 g"},
    {335, "E_MACC", 10843, 235, "344 345 g"},
    {336, "E_aomac_G", 10844, 235, "g 343 346"},
    {337, "E_aomac_D", 10845, 235, "g 343 346"},
};

// The compiled routines' numbers and coefficients as the group tables state them.
struct Routine {
  std::int32_t number;
  // Nonzero coefficient numbers in the routine's own order; the comparison is sensitive to that
  // order.
  std::vector<std::int32_t> coefs;
};
// Compiled routines only, so a gap in the numbers marks generic places: 3473 and 3474 are the "g"
// that ends equation 283 and the one that opens 284. An empty list is a compiled routine that
// reads no coefficient, not a generic place. The coefficients named here need entries in
// coefficient_sets for the fixture to serve them.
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
    {3546, {1047, 1048}}, {3548, {1047, 1048}}, {3550, {1042, 1047, 1048}}, {3551, {1048, 1049}}, {3552, {}},
    {3553, {1049}}, {3554, {}}, {3555, {}}, {3556, {}}, {3557, {39}}, {3558, {6, 39, 119}}, {3559, {39}},
    {3560, {1054}}, {3563, {1054}}, {3567, {1055}}, {3568, {1055}}, {3569, {}}, {3570, {1055}}, {3571, {1055}},
    {3572, {1055}}, {3574, {1056}}, {3575, {1056}}, {3576, {}}, {3577, {1056}}, {3578, {1056}}, {3579, {1056}},
    {3581, {1055}}, {3583, {}}, {3584, {}}, {3585, {}}, {3590, {1055}}, {3591, {1055}}, {3592, {}},
    {3593, {1055}}, {3594, {1055}}, {3596, {1056}}, {3597, {1056}}, {3598, {}}, {3599, {1056}}, {3600, {1056}},
    {3602, {1055}}, {3603, {1055}}, {3604, {}}, {3605, {1055}}, {3606, {1055}}, {3608, {1056}}, {3609, {1056}},
    {3610, {}}, {3611, {1056}}, {3612, {1056}}, {3614, {1054, 1057}}, {3617, {1055, 1058}}, {3620, {1056, 1059}},
    {3623, {1060, 1061, 1062}}, {3624, {1060, 1061, 1063}}, {3628, {1054, 1060}}, {3630, {}}, {3631, {552}},
    {3633, {}}, {3634, {450}}, {3635, {1054}}, {3637, {}}, {3639, {1065}}, {3640, {1064, 1067}}, {3643, {}},
    {3644, {551, 1061, 1066}}, {3646, {}}, {3647, {449, 1061, 1066}},
};

TEST(LandNumbering, PlacesFollowTheStatedBlocks) {
  const auto places = land_equations::places();
  // p and next run on across equations and are never reset, which is what proves that there is no
  // gap or overlap between one equation and the next.
  std::size_t p = 0;
  std::int32_t next = 3472;
  for (const Blocks& e : stated) {
    std::istringstream in(e.blocks);
    for (std::string b; in >> b;) {
      // Fatal, since the next line indexes with p; a table with too few places stops here instead
      // of reading past its end.
      ASSERT_LT(p, places.size());
      const auto& place = places[p++];
      // Counted before the generic case leaves the loop, because generic places use up a submatrix
      // number too.
      EXPECT_EQ(place.number, next++) << e.name;
      EXPECT_EQ(place.eqno, e.eqno) << place.number;
      // A generic place has no routine object, so only its number and equation can be checked. For
      // E_d_dum_year1, whose blocks are both generic, the stated 0 is therefore never compared.
      if (b == "g") {
        EXPECT_EQ(place.routine, nullptr) << place.number;
        continue;
      }
      // Fatal, as the routine is dereferenced just below.
      ASSERT_NE(place.routine, nullptr) << place.number;
      const auto& s = *place.routine;
      EXPECT_EQ(s.number, place.number);
      // std::stoi stops at the first character that is not a digit, so "320m" yields 320 and the
      // merging mark needs no stripping.
      EXPECT_EQ(s.vcno, std::stoi(b)) << place.number;
      EXPECT_EQ(s.merged, b.back() == 'm') << place.number;
      EXPECT_EQ(s.igno, e.igno) << place.number;
      EXPECT_EQ(s.equation, e.name) << place.number;
    }
  }
  // Catches surplus places after the last stated block, which the loop alone would not notice.
  EXPECT_EQ(p, places.size());
  // One past the last submatrix: 176 places starting at 3472 end at 3647.
  EXPECT_EQ(next, 3648);
}

TEST(LandNumbering, RoutinesReadTheStatedCoefficients) {
  // Counts compiled places only and so keeps step with routines, which has no rows for generic
  // ones.
  std::size_t found = 0;
  for (const auto& place : land_equations::places()) {
    if (!place.routine) continue;
    const auto& s = *place.routine;
    // Fatal, because the next line would index past the table if there were more compiled routines
    // than stated.
    ASSERT_LT(found, std::size(routines));
    const Routine& want = routines[found++];
    EXPECT_EQ(s.number, want.number);
    std::vector<std::int32_t> got;
    // A zero in coefs is an unused slot and is dropped, so that a routine with fewer coefficients
    // compares equal to its shorter stated list.
    for (const auto c : s.coefs)
      if (c != 0) got.push_back(c);
    EXPECT_EQ(got, want.coefs) << s.number;
  }
  // Fails when rows of the stated table are left over, that is, when compiled routines are fewer
  // than expected.
  EXPECT_EQ(found, std::size(routines));
}

// The groups cut the equations as stated, with 10, 21, 22, 26, 24 and 18 compiled and 6, 9, 6, 8,
// 9 and 17 generic places (m00230's thirteen nest routines come through its hook).
TEST(LandNumbering, GroupCuts) {
  const equation_group::Group* groups[] = {&land_equations::table(230), &land_equations::table(231),
                                           &land_equations::table(232), &land_equations::table(233),
                                           &land_equations::table(234), &land_equations::table(235)};
  // The compiled counts add up to 121 and the generic ones to 55, together the 176 numbers from
  // 3472 to 3647. A block that changes from generic to compiled moves one from the second array to
  // the first.
  const int compiled[] = {10, 21, 22, 26, 24, 18}, generic[] = {6, 9, 6, 8, 9, 17};
  // Declared outside the loop over groups: the groups must take up the stated equations one after
  // another, each starting where the previous one stopped.
  std::size_t e = 0;
  for (int g = 0; g < 6; ++g) {
    EXPECT_EQ(groups[g]->number, 230 + g);
    int c = 0, n = 0;
    for (const auto& q : groups[g]->equations) {
      ASSERT_LT(e, std::size(stated));
      EXPECT_EQ(q.number, stated[e].eqno);
      // The increment belongs here, after the equation number has been compared against the same
      // row; moving it up would compare the group with the next equation.
      EXPECT_EQ(stated[e++].group, 230 + g) << q.name;
      // The conditional yields the counter itself, not a copy, so the increment lands in c for a
      // place with a routine and in n for one without.
      for (const auto* s : q.places) (s ? c : n)++;
    }
    EXPECT_EQ(c, compiled[g]) << g;
    EXPECT_EQ(n, generic[g]) << g;
  }
  // Without this, equations missing from the end of the last group would go unnoticed.
  EXPECT_EQ(e, std::size(stated));
}

using eq_test::checked_in;

TEST(LandListings, CheckedInListingsMatchTheTables) {
  const equation_group::Group* groups[] = {&land_equations::table(230), &land_equations::table(231),
                                           &land_equations::table(232), &land_equations::table(233),
                                           &land_equations::table(234), &land_equations::table(235)};
  // Carried over from group to group, so the listings taken together must number the places
  // without gap, as the tables do.
  std::int32_t next = 3472;
  for (const auto* g : groups) {
    // Built afresh from the table and then compared with the file's text, so a change to a table
    // needs its listing renewed as well.
    const auto lines = land_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) {
      // Lines that begin with '-' carry no submatrix number and are skipped by the count. Any
      // other line must begin with its number, which std::stoi reads up to the first character
      // that is not a digit; it throws if there is none.
      if (l[0] != '-') {
        EXPECT_EQ(std::stoi(l), next++) << l;
      }
    }
  }
  // Reached only if the six listings hold exactly 176 numbered lines.
  EXPECT_EQ(next, 3648);
}

}  // namespace

namespace {

// E_qfaT and E_qoT, which m00230 builds first, as the nest template's last nest gives them: the
// routines s03459 to s03471 with the variables, coefficients, merging and statements m00230 takes.
TEST(LandNumbering, NestTemplateGivesEquations281And282) {
  const auto eqs = nest_equations::equations(19, nest_equations::Eq::qfa, nest_equations::Eq::qo);
  // Fatal, because both elements are read directly below.
  ASSERT_EQ(eqs.size(), 2U);
  EXPECT_EQ(eqs[0].name, "E_qfaT");
  EXPECT_EQ(eqs[0].number, 281);
  EXPECT_EQ(eqs[1].name, "E_qoT");
  EXPECT_EQ(eqs[1].number, 282);
  struct Want {
    std::int32_t vcno;
    std::vector<std::int32_t> coefs;
    bool merged;
  };
  // Thirteen rows in one run over both equations, found by submatrix number minus 3459: number
  // 3463 is row 4, so variable 83 with coefficient 11, merging.
  const Want want[] = {{1, {}, false},         {74, {11}, false},       {75, {}, false},   {76, {11}, false},
                       {83, {11}, true},       {84, {}, true},          {85, {11}, true},  {74, {39}, false},
                       {75, {39}, false},      {76, {39}, false},       {83, {39, 994}, false},
                       {85, {39, 994}, false}, {87, {39}, false}};
  std::int32_t number = 3459;
  for (const auto& e : eqs)
    for (const auto* s : e.places) {
      // Unlike the places checked above, none of these may be generic, and the pointer is
      // dereferenced right after.
      ASSERT_NE(s, nullptr);
      // The index is not checked against the table, so more than thirteen places would read beyond
      // it; keep the table as long as the two equations' places.
      const Want& w = want[number - 3459];
      EXPECT_EQ(s->number, number);
      EXPECT_EQ(s->eqno, e.number);
      EXPECT_EQ(s->igno, e.number == 281 ? 10317 : 10318) << number;
      EXPECT_EQ(s->vcno, w.vcno) << number;
      std::vector<std::int32_t> coefs;
      for (const auto c : s->coefs)
        if (c != 0) coefs.push_back(c);
      EXPECT_EQ(coefs, w.coefs) << number;
      EXPECT_EQ(s->merged, w.merged) << number;
      ++number;
    }
  // Ends at 3472, the number at which PlacesFollowTheStatedBlocks begins, so the two numberings
  // join without gap.
  EXPECT_EQ(number, 3472);
}

}  // namespace
