// The numbers of the nest-block members, checked against rows taken member by member from the block
// listings of blocks A to D and the corners of block T.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/formulas/nest/nest_template.hpp"

namespace {

struct Row {
  int block;
  int offset;
  int routine;
  int statement;
  int mrv;
  int set;     // -1: none
  int subset;  // -1: none
  int coef;    // -1: none
  const char* name;
};

constexpr int A = 0, B = 1, C = 2, D = 3, T = 19;

const Row rows[] = {
    // block head
    {A, 0, 369, 2280, 7991, 184, 362, -1, "SECTORS_A"},
    {A, 1, 370, 2283, 7995, -1, -1, 315, "TEST3_A"},
    {A, 2, 371, 2285, 7998, 185, 363, -1, "SUBP_A"},
    {A, 3, 372, 2300, 8004, 186, 371, 316, "CNTNSUBP_A"},
    {A, 4, 373, 2301, 8006, -1, -1, -1, "Non-used subproducts in sector S should not be in nests"},
    {B, 0, 452, 2682, 8657, 218, 512, -1, "SECTORS_B"},
    {B, 1, 453, 2685, 8661, -1, -1, 349, "TEST3_B"},
    {B, 2, 454, 2687, 8664, 219, 513, -1, "SUBP_B"},
    {B, 3, 455, 2702, 8670, 220, 521, 350, "CNTNSUBP_B"},
    {B, 4, 456, 2703, 8672, -1, -1, -1, "Non-used subproducts in sector S should not be in nests"},
    {C, 0, 535, 3084, 9323, 252, 662, -1, "SECTORS_C"},
    {C, 1, 536, 3087, 9327, -1, -1, 383, "TEST3_C"},
    {C, 2, 537, 3089, 9330, 253, 663, -1, "SUBP_C"},
    {C, 3, 538, 3104, 9336, 254, 671, 384, "CNTNSUBP_C"},
    {C, 4, 539, 3105, 9338, -1, -1, -1, "Non-used subproducts in sector S should not be in nests"},
    {D, 0, 618, 3486, 9989, 286, 812, -1, "SECTORS_D"},
    {D, 1, 619, 3489, 9993, -1, -1, 417, "TEST3_D"},
    {D, 2, 620, 3491, 9996, 287, 813, -1, "SUBP_D"},
    {D, 3, 621, 3506, 10002, 288, 821, 418, "CNTNSUBP_D"},
    {D, 4, 622, 3507, 10004, -1, -1, -1, "Non-used subproducts in sector S should not be in nests"},
    // sub-nest sets (subset: within SUBP_X)
    {A, 5, 374, 2303, 8010, 187, 375, -1, "SUB15_A"},
    {A, 6, 375, 2312, 8011, 188, 382, -1, "SUB14_A"},
    {A, 19, 388, 2429, 8024, 201, 473, -1, "SUB1_A"},
    {B, 5, 457, 2705, 8676, 221, 525, -1, "SUB15_B"},
    {B, 8, 460, 2732, 8679, 224, 546, -1, "SUB12_B"},
    {C, 5, 540, 3107, 9342, 255, 675, -1, "SUB15_C"},
    {C, 10, 545, 3152, 9347, 260, 710, -1, "SUB10_C"},
    // nest input sets (subset: within set 35)
    {A, 20, 389, 2438, 8036, 202, 480, -1, "INP15_A"},
    {A, 24, 393, 2449, 8068, 203, 482, -1, "INP14_A"},
    {B, 36, 488, 2884, 8830, 240, 638, -1, "INP11_B"},
    {B, 40, 492, 2895, 8862, 241, 640, -1, "INP10_B"},
    {B, 44, 496, 2906, 8894, 242, 642, -1, "INP9_B"},
    {B, 80, 532, 3005, 9182, 251, 660, -1, "INPTOP_B"},
    {C, 20, 555, 3242, 9368, 270, 780, -1, "INP15_C"},
    {C, 56, 591, 3341, 9656, 279, 798, -1, "INP6_C"},
    // nest values (set: the sum set)
    {A, 21, 390, 2442, 8043, 202, 480, 317, "VFPSB15_A"},
    {A, 77, 446, 2596, 8491, 216, 508, 345, "VFPSB1_A"},
    {B, 33, 485, 2877, 8805, 239, 636, 357, "VFPSB12_B"},
    {B, 37, 489, 2888, 8837, 240, 638, 359, "VFPSB11_B"},
    {B, 81, 533, 3009, 9192, 251, 660, 381, "VFP_TOP_B"},
    {C, 21, 556, 3246, 9375, 270, 780, 385, "VFPSB15_C"},
    {C, 25, 560, 3257, 9407, 271, 782, 387, "VFPSB14_C"},
    {D, 77, 695, 3802, 10489, 318, 958, 447, "VFPSB1_D"},
    // partial formulas of VFP (set: the sub-nest set, subset: its map into set 35)
    {A, 22, 391, 2443, 8045, 187, 381, 63, "VFP"},
    {A, 78, 447, 2597, 8493, 201, 479, 63, "VFP"},
    {B, 34, 486, 2878, 8807, 224, 552, 63, "VFP"},
    {B, 38, 490, 2889, 8839, 225, 559, 63, "VFP"},
    {B, 42, 494, 2900, 8871, 226, 566, 63, "VFP"},
    {B, 78, 530, 2999, 9159, 235, 629, 63, "VFP"},
    {C, 22, 557, 3247, 9377, 255, 681, 63, "VFP"},
    {C, 26, 561, 3258, 9409, 256, 688, 63, "VFP"},
    {D, 74, 692, 3792, 10459, 302, 922, 63, "VFP"},
    // cost shares (set: the first-index set)
    {A, 23, 392, 2446, 8052, 202, 480, 318, "CSINP15_A"},
    {A, 27, 396, 2457, 8084, 203, 482, 320, "CSINP14_A"},
    {A, 35, 404, 2479, 8148, 205, 486, 324, "CSINP12_A"},
    {B, 35, 487, 2881, 8814, 239, 636, 358, "CSINP12_B"},
    {B, 39, 491, 2892, 8846, 240, 638, 360, "CSINP11_B"},
    {B, 43, 495, 2903, 8878, 241, 640, 362, "CSINP10_B"},
    {B, 82, 534, 3012, 9199, 251, 660, 382, "CSINPTOP_B"},
    {C, 23, 558, 3250, 9384, 270, 780, 386, "CSINP15_C"},
    {C, 27, 562, 3261, 9416, 271, 782, 388, "CSINP14_C"},
    {D, 75, 693, 3795, 10466, 317, 956, 446, "CSINP2_D"},
    // the corners of block T
    {T, 0, 1946, 9918, 20645, 830, 3212, -1, "SECTORS_T"},
    {T, 1, 1947, 9921, 20649, -1, -1, 961, "TEST3_T"},
    {T, 82, 2028, 10248, 21187, 863, 3360, 994, "CSINPTOP_T"},
};

TEST(NestNumbering, RowsOfTheBlockListings) {
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " in block " + nest::block_letter(r.block));
    EXPECT_EQ(nest::formula_number(r.block, r.offset), r.routine);
    EXPECT_EQ(nest::statement_number(r.block, r.offset), r.statement);
    EXPECT_EQ(nest::mrv_line(r.block, r.offset), r.mrv);
    EXPECT_EQ(nest::set_number(r.block, r.offset), r.set);
    EXPECT_EQ(nest::subset_number(r.block, r.offset), r.subset);
    EXPECT_EQ(nest::coef_number(r.block, r.offset), r.coef);
    EXPECT_EQ(nest::lhs_name(r.block, r.offset), r.name);
  }
}

// Every block's formulas lie inside its own ranges, every own set, subset and coefficient belongs to one
// member of one block at most, and statements and MRV lines rise with the offset.
TEST(NestNumbering, BlocksTileTheirRanges) {
  std::set<int> sets, subsets, coefs;
  for (int b = 0; b < nest::kBlocks; ++b) {
    const int first_statement = nest::kStatementBase + nest::kStatementStep * b;
    for (int o = 0; o < nest::kMembers; ++o) {
      SCOPED_TRACE(nest::lhs_name(b, o) + " at offset " + std::to_string(o));
      const int st = nest::statement_number(b, o);
      EXPECT_GT(st, first_statement);
      EXPECT_LE(st, first_statement + 401);
      if (o > 0) {
        EXPECT_GT(st, nest::statement_number(b, o - 1));
        EXPECT_GT(nest::mrv_line(b, o), nest::mrv_line(b, o - 1));
      }
      const nest::Member& m = nest::members[o];
      if (m.kind == nest::Kind::set_formula) {
        EXPECT_TRUE(sets.insert(nest::set_number(b, o)).second);
        EXPECT_TRUE(subsets.insert(nest::subset_number(b, o)).second);
      }
      if (m.coef >= 0) {
        EXPECT_TRUE(coefs.insert(nest::coef_number(b, o)).second);
      }
    }
  }
  // 33 of the 34 own sets of each block come from set formulas (the third set has none; CNTNSUBP reads it).
  EXPECT_EQ(sets.size(), 20u * 33u);
  EXPECT_EQ(*sets.begin(), 184);
  EXPECT_EQ(*sets.rbegin(), 863);
  EXPECT_EQ(coefs.size(), 20u * 34u);
  EXPECT_EQ(*coefs.begin(), 315);
  EXPECT_EQ(*coefs.rbegin(), 994);
  EXPECT_GE(*subsets.begin(), 362);
  EXPECT_LE(*subsets.rbegin(), 3361);
}

TEST(NestNumbering, NestOffsetsAndSubNestMaps) {
  for (int k = 15; k >= 1; --k) {
    EXPECT_EQ(nest::members[nest::inputs_offset(k)].family, nest::Family::inputs);
    EXPECT_EQ(nest::members[nest::inputs_offset(k) + 3].family, nest::Family::share);
    EXPECT_EQ(nest::members[nest::sub_nest_offset(k)].k, k);
    // SUBk_X maps into set 30 at n + 2 and into set 35 at n + 6, n = 480 - 7k + 150b.
    EXPECT_EQ(nest::sub_in_nests(1, k), 482 - 7 * k + 150);
    EXPECT_EQ(nest::sub_in_inputs(1, k), 486 - 7 * k + 150);
    EXPECT_EQ(nest::value_coef(0, k), 347 - 2 * k);
    EXPECT_EQ(nest::share_coef(0, k), 348 - 2 * k);
  }
  EXPECT_EQ(nest::sect_set(2), 166);
  EXPECT_EQ(nest::sect_subset(3), 345);
  EXPECT_EQ(nest::third_set(2), 254);
  EXPECT_EQ(nest::third_subset(3), 821);
}

}  // namespace
