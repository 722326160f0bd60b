// The numbers that the descriptions of nests C to T state, typed from their tables, against the
// template's offsets: a wrong base or stride of any object kind fails a row.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>

#include "model/equations/nests/nest_equation_template.hpp"

namespace {

namespace ne = nest_equations;
using ne::Eq;

// Selects which numbering function of the template a row is checked against, and with it what k
// means. Sets, subsets, coefficients, equations, statements and routines are numbered separately,
// so the same number may turn up under two kinds. A new enumerator needs its own branch in
// number_of.
enum class Kind {
  // The two sector kinds depend on the nest alone; number_of drops k for them, and the rows give
  // 0.
  sectors_set,
  sectors_subset,
  sub_set,
  sub_formula,  // the subset the set formula of SUBk_X fills
  // One SUBk set has a set number and further numbers as a subset of other sets: for set 30 here,
  // then for sets 34 and 35. SUB15_G is set 391, but subset 1277 in set 30 and 1281 in set 35.
  sub_in_nests,
  sub_in_subpr,
  sub_in_inputs,
  inp_set,      // k = 0: INPTOP_X
  inp_subset,   // k = 0: INPTOP_X
  // Share coefficients step by 2 per level while the INPk sets step by 1, so the two cannot share
  // an offset: CSINP15_E is 454 and CSINP1_E 482, against INP15_E 338 and INP1_E 352.
  share_coef,   // k = 0: CSINPTOP_X
  equation,     // k: 0 E_pfaX, 1 E_qfaX, 2 E_qoX
  // k picks the equation as in the kind above, but the three statements are not evenly spaced: qfa
  // lies 35 after pfa and qo 1 after qfa, as in nest R with 9478, 9513 and 9514.
  statement,
  // The role counts through the nest's three equations in one run, so it fixes the equation as
  // well as the variable: 0 is time in E_pfa, 3 time in E_qfa, 10 po in E_qo and 15 profitslack in
  // E_qo. Nest T runs from 3456 to 3471.
  routine,      // k: the role
};

// Turns a row's kind into the matching template call, so that one table can cover all the
// numberings. n counts nests from 0 for A; k is passed on unchecked, so a row must give a k that
// its kind accepts.
int number_of(Kind kind, int n, int k) {
  switch (kind) {
    case Kind::sectors_set: return ne::sectors_set(n);
    case Kind::sectors_subset: return ne::sectors_subset(n);
    case Kind::sub_set: return ne::sub_set(n, k);
    case Kind::sub_formula: return ne::level_subset(n, k);
    case Kind::sub_in_nests: return ne::sub_in_nests(n, k);
    case Kind::sub_in_subpr: return ne::sub_in_subpr(n, k);
    case Kind::sub_in_inputs: return ne::sub_in_inputs(n, k);
    case Kind::inp_set: return ne::inp_set(n, k);
    case Kind::inp_subset: return ne::inp_subset(n, k);
    case Kind::share_coef: return ne::share_coef(n, k);
    // The cast relies on Eq numbering pfa, qfa and qo as 0, 1 and 2. Reordering Eq would make
    // these rows ask for a different equation: E_qoC, stated with k = 2, expects 231, the last of
    // its nest's three.
    case Kind::equation: return ne::equation_number(n, static_cast<Eq>(k));
    case Kind::statement: return ne::statement_number(n, static_cast<Eq>(k));
    case Kind::routine: return ne::routine_number(n, k);
  }
  // Reached only with a value outside the enumerators, since each case returns. The result then
  // matches no row, as the stated numbers are all positive, and the function does not run off its
  // end without a value.
  return -1;
}

// One expected number with the arguments that should produce it. Rows are filled by position, so
// the order of the fields is part of the table's format; k and number are both int, and swapping
// them would still compile.
struct Stated {
  // Only printed when the row fails; the lookup uses nest, kind and k, so a wrong label does not
  // change the result.
  const char* what;  // the object as the tables name it
  char nest;
  Kind kind;
  // A level from 1 to 15 or 0 for the top, an equation or a routine role, depending on kind.
  int k;
  int number;
};

// clang-format off
const Stated stated[] = {
    // Nest C's last equation and nest D to F (groups 220, 221).
    {"E_qoC", 'C', Kind::equation, 2, 231},           {"E_qoC statement", 'C', Kind::statement, 2, 3484},
    {"s03194 po of E_qoC", 'C', Kind::routine, 10, 3194},
    {"CSINPTOP_C", 'C', Kind::share_coef, 0, 416},    {"CSINPTOP_D", 'D', Kind::share_coef, 0, 450},
    {"CSINPTOP_E", 'E', Kind::share_coef, 0, 484},    {"CSINPTOP_F", 'F', Kind::share_coef, 0, 518},
    {"SECTORS_D", 'D', Kind::sectors_set, 0, 286},    {"SECTORS_D in set 5", 'D', Kind::sectors_subset, 0, 812},
    {"SECTORS_E", 'E', Kind::sectors_set, 0, 320},    {"SECTORS_E in set 5", 'E', Kind::sectors_subset, 0, 962},
    {"SECTORS_F", 'F', Kind::sectors_set, 0, 354},    {"SECTORS_F in set 5", 'F', Kind::sectors_subset, 0, 1112},
    {"INPTOP_D", 'D', Kind::inp_set, 0, 319},         {"INPTOP_E", 'E', Kind::inp_set, 0, 353},
    {"INPTOP_F", 'F', Kind::inp_set, 0, 387},         {"INPTOP_E in set 35", 'E', Kind::inp_subset, 0, 1110},
    {"SUB15_E", 'E', Kind::sub_set, 15, 323},         {"SUB15_E in set 34", 'E', Kind::sub_in_subpr, 15, 980},
    {"SUB1_E", 'E', Kind::sub_set, 1, 337},           {"SUB1_E in set 34", 'E', Kind::sub_in_subpr, 1, 1078},
    {"SUB7_E in set 34", 'E', Kind::sub_in_subpr, 7, 1036},
    {"INP15_E", 'E', Kind::inp_set, 15, 338},         {"INP15_E in set 35", 'E', Kind::inp_subset, 15, 1080},
    {"INP1_E", 'E', Kind::inp_set, 1, 352},           {"INP1_E in set 35", 'E', Kind::inp_subset, 1, 1108},
    {"CSINP15_E", 'E', Kind::share_coef, 15, 454},    {"CSINP1_E", 'E', Kind::share_coef, 1, 482},
    {"CSINP8_E", 'E', Kind::share_coef, 8, 468},
    // Closed forms of nest D and F at k = 15 and 1: 935 - 7k, 1235 - 7k, 960 - 2k, 1260 - 2k, 450 - 2k, 518 - 2k.
    {"SUB15_D in set 34", 'D', Kind::sub_in_subpr, 15, 830}, {"SUB1_D in set 34", 'D', Kind::sub_in_subpr, 1, 928},
    {"SUB15_F in set 34", 'F', Kind::sub_in_subpr, 15, 1130}, {"SUB1_F in set 34", 'F', Kind::sub_in_subpr, 1, 1228},
    {"INP15_D in set 35", 'D', Kind::inp_subset, 15, 930}, {"INP1_F in set 35", 'F', Kind::inp_subset, 1, 1258},
    {"SUB15_F", 'F', Kind::sub_set, 15, 357},          {"INP1_F", 'F', Kind::inp_set, 1, 386},
    {"CSINP15_D", 'D', Kind::share_coef, 15, 420},     {"CSINP1_F", 'F', Kind::share_coef, 1, 516},
    {"E_pfaD", 'D', Kind::equation, 0, 232},          {"E_pfaD statement", 'D', Kind::statement, 0, 3850},
    {"E_pfaE", 'E', Kind::equation, 0, 235},          {"E_pfaE statement", 'E', Kind::statement, 0, 4252},
    {"E_qfaE", 'E', Kind::equation, 1, 236},          {"E_qfaE statement", 'E', Kind::statement, 1, 4287},
    {"E_qoF", 'F', Kind::equation, 2, 240},           {"E_qoF statement", 'F', Kind::statement, 2, 4690},
    {"s03218 afa of E_pfaE", 'E', Kind::routine, 2, 3218}, {"s03247 profitslack of E_qoF", 'F', Kind::routine, 15, 3247},
    // Nests G to I and E_pfaJ (groups 222, 223).
    {"SECTORS_G", 'G', Kind::sectors_set, 0, 388},    {"SECTORS_G in set 5", 'G', Kind::sectors_subset, 0, 1262},
    {"INPTOP_G", 'G', Kind::inp_set, 0, 421},         {"INPTOP_G in set 35", 'G', Kind::inp_subset, 0, 1410},
    {"INP15_G", 'G', Kind::inp_set, 15, 406},         {"INP15_G in set 35", 'G', Kind::inp_subset, 15, 1380},
    {"SUB15_G", 'G', Kind::sub_set, 15, 391},         {"SUB15_G in set 30", 'G', Kind::sub_in_nests, 15, 1277},
    {"SUB15_G in set 35", 'G', Kind::sub_in_inputs, 15, 1281},
    {"SECTORS_H", 'H', Kind::sectors_set, 0, 422},    {"SECTORS_H in set 5", 'H', Kind::sectors_subset, 0, 1412},
    {"INP15_H", 'H', Kind::inp_set, 15, 440},         {"INP1_H", 'H', Kind::inp_set, 1, 454},
    {"INP15_H in set 35", 'H', Kind::inp_subset, 15, 1530}, {"INP1_H in set 35", 'H', Kind::inp_subset, 1, 1558},
    {"SUB15_H", 'H', Kind::sub_set, 15, 425},         {"SUB1_H", 'H', Kind::sub_set, 1, 439},
    {"SUB15_H in set 30", 'H', Kind::sub_in_nests, 15, 1427}, {"SUB14_H in set 30", 'H', Kind::sub_in_nests, 14, 1434},
    {"SUB1_H in set 30", 'H', Kind::sub_in_nests, 1, 1525}, {"SUB15_H in set 35", 'H', Kind::sub_in_inputs, 15, 1431},
    {"SUB1_H in set 35", 'H', Kind::sub_in_inputs, 1, 1529},
    {"INPTOP_H", 'H', Kind::inp_set, 0, 455},         {"INPTOP_H in set 35", 'H', Kind::inp_subset, 0, 1560},
    {"E_pfaG", 'G', Kind::equation, 0, 241},          {"E_pfaG statement", 'G', Kind::statement, 0, 5056},
    {"E_qfaH", 'H', Kind::equation, 1, 245},          {"E_qfaH statement", 'H', Kind::statement, 1, 5493},
    {"E_qoH", 'H', Kind::equation, 2, 246},           {"E_qoH statement", 'H', Kind::statement, 2, 5494},
    {"E_pfaJ", 'J', Kind::equation, 0, 250},          {"E_pfaJ statement", 'J', Kind::statement, 0, 6262},
    {"s03248 time of E_pfaG", 'G', Kind::routine, 0, 3248}, {"s03271 pfa of E_qfaH", 'H', Kind::routine, 7, 3271},
    {"s03298 afa of E_pfaJ", 'J', Kind::routine, 2, 3298},
    // Nests J to M (groups 224, 225).
    {"SECTORS_J", 'J', Kind::sectors_set, 0, 490},    {"SECTORS_J in set 5", 'J', Kind::sectors_subset, 0, 1712},
    {"SECTORS_K", 'K', Kind::sectors_set, 0, 524},    {"SECTORS_K in set 5", 'K', Kind::sectors_subset, 0, 1862},
    {"SECTORS_L", 'L', Kind::sectors_set, 0, 558},    {"SECTORS_L in set 5", 'L', Kind::sectors_subset, 0, 2012},
    {"SECTORS_M", 'M', Kind::sectors_set, 0, 592},    {"SECTORS_M in set 5", 'M', Kind::sectors_subset, 0, 2162},
    {"SUB15_J", 'J', Kind::sub_set, 15, 493},         {"SUB1_J", 'J', Kind::sub_set, 1, 507},
    {"SUB1_M", 'M', Kind::sub_set, 1, 609},
    {"SUB15_J in set 30", 'J', Kind::sub_in_nests, 15, 1727}, {"SUB15_K in set 34", 'K', Kind::sub_in_subpr, 15, 1880},
    {"SUB15_L in set 35", 'L', Kind::sub_in_inputs, 15, 2031}, {"SUB1_M in set 35", 'M', Kind::sub_in_inputs, 1, 2279},
    {"INP15_J", 'J', Kind::inp_set, 15, 508},         {"INP1_M", 'M', Kind::inp_set, 1, 624},
    {"INP15_J in set 35", 'J', Kind::inp_subset, 15, 1830}, {"INP15_K in set 35", 'K', Kind::inp_subset, 15, 1980},
    {"INP1_M in set 35", 'M', Kind::inp_subset, 1, 2308},
    {"INPTOP_J", 'J', Kind::inp_set, 0, 523},         {"INPTOP_J in set 35", 'J', Kind::inp_subset, 0, 1860},
    {"INPTOP_K", 'K', Kind::inp_set, 0, 557},         {"INPTOP_K in set 35", 'K', Kind::inp_subset, 0, 2010},
    {"INPTOP_M", 'M', Kind::inp_set, 0, 625},         {"INPTOP_M in set 35", 'M', Kind::inp_subset, 0, 2310},
    {"CSINP15_J", 'J', Kind::share_coef, 15, 624},    {"CSINP1_J", 'J', Kind::share_coef, 1, 652},
    {"CSINP15_K", 'K', Kind::share_coef, 15, 658},    {"CSINP1_K", 'K', Kind::share_coef, 1, 686},
    {"CSINP1_M", 'M', Kind::share_coef, 1, 754},
    {"CSINPTOP_J", 'J', Kind::share_coef, 0, 654},    {"CSINPTOP_K", 'K', Kind::share_coef, 0, 688},
    {"CSINPTOP_L", 'L', Kind::share_coef, 0, 722},    {"CSINPTOP_M", 'M', Kind::share_coef, 0, 756},
    {"E_qfaJ", 'J', Kind::equation, 1, 251},          {"E_qfaJ statement", 'J', Kind::statement, 1, 6297},
    {"E_pfaK", 'K', Kind::equation, 0, 253},          {"E_pfaK statement", 'K', Kind::statement, 0, 6664},
    {"E_qoK", 'K', Kind::equation, 2, 255},           {"E_qoK statement", 'K', Kind::statement, 2, 6700},
    {"E_pfaM", 'M', Kind::equation, 0, 259},          {"E_pfaM statement", 'M', Kind::statement, 0, 7468},
    {"E_qoM", 'M', Kind::equation, 2, 261},           {"E_qoM statement", 'M', Kind::statement, 2, 7504},
    {"s03299 time of E_qfaJ", 'J', Kind::routine, 3, 3299}, {"s03327 profitslack of E_qoK", 'K', Kind::routine, 15, 3327},
    {"s03351 pfa of E_qfaM", 'M', Kind::routine, 7, 3351},
    // Nests L to O (groups 225, 226).
    {"SECTORS_N", 'N', Kind::sectors_set, 0, 626},    {"SECTORS_N in set 5", 'N', Kind::sectors_subset, 0, 2312},
    {"SECTORS_O", 'O', Kind::sectors_set, 0, 660},    {"SECTORS_O in set 5", 'O', Kind::sectors_subset, 0, 2462},
    {"INPTOP_N", 'N', Kind::inp_set, 0, 659},         {"INPTOP_N in set 35", 'N', Kind::inp_subset, 0, 2460},
    {"INPTOP_O", 'O', Kind::inp_set, 0, 693},         {"INPTOP_O in set 35", 'O', Kind::inp_subset, 0, 2610},
    {"CSINPTOP_N", 'N', Kind::share_coef, 0, 790},    {"CSINPTOP_O", 'O', Kind::share_coef, 0, 824},
    {"E_qoN", 'N', Kind::equation, 2, 264},           {"E_qoN statement", 'N', Kind::statement, 2, 7906},
    {"E_pfaO", 'O', Kind::equation, 0, 265},          {"E_pfaO statement", 'O', Kind::statement, 0, 8272},
    {"E_qoO", 'O', Kind::equation, 2, 267},           {"E_qoO statement", 'O', Kind::statement, 2, 8308},
    {"s03354 po of E_qoM", 'M', Kind::routine, 10, 3354}, {"s03378 afa of E_pfaO", 'O', Kind::routine, 2, 3378},
    {"s03386 po of E_qoO", 'O', Kind::routine, 10, 3386},
    // Nests P to R (groups 227, 228), nest Q the members' model.
    {"SECTORS_P", 'P', Kind::sectors_set, 0, 694},    {"SECTORS_Q", 'Q', Kind::sectors_set, 0, 728},
    {"SECTORS_R", 'R', Kind::sectors_set, 0, 762},    {"SECTORS_S", 'S', Kind::sectors_set, 0, 796},
    {"SECTORS_T", 'T', Kind::sectors_set, 0, 830},    {"SECTORS_Q in set 5", 'Q', Kind::sectors_subset, 0, 2762},
    {"INPTOP_Q", 'Q', Kind::inp_set, 0, 761},         {"INPTOP_Q in set 35", 'Q', Kind::inp_subset, 0, 2910},
    {"CSINPTOP_P", 'P', Kind::share_coef, 0, 858},
    {"CSINP15_P", 'P', Kind::share_coef, 15, 828},    {"CSINP1_P", 'P', Kind::share_coef, 1, 856},
    {"CSINP15_Q", 'Q', Kind::share_coef, 15, 862},    {"CSINPTOP_Q", 'Q', Kind::share_coef, 0, 892},
    {"CSINP15_R", 'R', Kind::share_coef, 15, 896},    {"CSINP1_R", 'R', Kind::share_coef, 1, 924},
    {"CSINPTOP_R", 'R', Kind::share_coef, 0, 926},
    {"E_qfaO", 'O', Kind::equation, 1, 266},          {"E_qfaO statement", 'O', Kind::statement, 1, 8307},
    {"E_pfaP", 'P', Kind::equation, 0, 268},          {"E_pfaP statement", 'P', Kind::statement, 0, 8674},
    {"E_qoP", 'P', Kind::equation, 2, 270},           {"E_qoP statement", 'P', Kind::statement, 2, 8710},
    {"E_pfaQ", 'Q', Kind::equation, 0, 271},          {"E_pfaQ statement", 'Q', Kind::statement, 0, 9076},
    {"E_qfaQ", 'Q', Kind::equation, 1, 272},          {"E_qfaQ statement", 'Q', Kind::statement, 1, 9111},
    {"E_qoQ", 'Q', Kind::equation, 2, 273},           {"E_qoQ statement", 'Q', Kind::statement, 2, 9112},
    {"E_pfaR", 'R', Kind::equation, 0, 274},          {"E_pfaR statement", 'R', Kind::statement, 0, 9478},
    {"E_qfaR", 'R', Kind::equation, 1, 275},          {"E_qfaR statement", 'R', Kind::statement, 1, 9513},
    {"E_qoR", 'R', Kind::equation, 2, 276},           {"E_qoR statement", 'R', Kind::statement, 2, 9514},
    {"s03379 time of E_qfaO", 'O', Kind::routine, 3, 3379}, {"s03408 time of E_pfaQ", 'Q', Kind::routine, 0, 3408},
    {"s03423 profitslack of E_qoQ", 'Q', Kind::routine, 15, 3423}, {"s03433 afa of E_qfaR", 'R', Kind::routine, 9, 3433},
    {"s03434 po of E_qoR", 'R', Kind::routine, 10, 3434},
    // Nests S and T.
    {"E_pfaS", 'S', Kind::equation, 0, 277},          {"E_pfaS statement", 'S', Kind::statement, 0, 9880},
    {"E_qfaS", 'S', Kind::equation, 1, 278},          {"E_qfaS statement", 'S', Kind::statement, 1, 9915},
    {"E_qoS", 'S', Kind::equation, 2, 279},           {"E_qoS statement", 'S', Kind::statement, 2, 9916},
    {"E_pfaT", 'T', Kind::equation, 0, 280},          {"E_pfaT statement", 'T', Kind::statement, 0, 10282},
    {"E_qfaT", 'T', Kind::equation, 1, 281},          {"E_qfaT statement", 'T', Kind::statement, 1, 10317},
    {"E_qoT", 'T', Kind::equation, 2, 282},           {"E_qoT statement", 'T', Kind::statement, 2, 10318},
    {"s03440 time of E_pfaS", 'S', Kind::routine, 0, 3440}, {"s03455 profitslack of E_qoS", 'S', Kind::routine, 15, 3455},
    {"s03456 time of E_pfaT", 'T', Kind::routine, 0, 3456}, {"s03459 time of E_qfaT", 'T', Kind::routine, 3, 3459},
    {"s03463 pfa of E_qfaT", 'T', Kind::routine, 7, 3463}, {"s03471 profitslack of E_qoT", 'T', Kind::routine, 15, 3471},
    {"SECTORS_S in set 5", 'S', Kind::sectors_subset, 0, 3062}, {"SECTORS_T in set 5", 'T', Kind::sectors_subset, 0, 3212},
    {"INPTOP_S", 'S', Kind::inp_set, 0, 829},         {"INPTOP_S in set 35", 'S', Kind::inp_subset, 0, 3210},
    {"INPTOP_T", 'T', Kind::inp_set, 0, 863},         {"INPTOP_T in set 35", 'T', Kind::inp_subset, 0, 3360},
    {"CSINPTOP_S", 'S', Kind::share_coef, 0, 960},    {"CSINPTOP_T", 'T', Kind::share_coef, 0, 994},
};
// clang-format on

TEST(NestsConformance, StatedNumbersFollowTheOffsets) {
  // Rows are independent of each other and of their order. EXPECT lets the loop go on after a
  // mismatch, so one run shows whether a single row is off or a whole kind or nest has shifted.
  for (const Stated& s : stated) {
    // The nest letter becomes the template's index counted from 0: 'C' gives 2 and 'T' gives 19.
    // This needs the capital letters to have consecutive codes, as they do in ASCII.
    const int n = s.nest - 'A';
    EXPECT_EQ(number_of(s.kind, n, s.k), s.number) << s.what;
  }
}

// The sub-nest tables of nests S and T, every level: INPm (set, subset), SUBm (set, the three
// subsets the blocks read) and CSINPm.
struct Level {
  // Filled by position, in the order of the table columns. All fields are int, so a swapped pair
  // of columns compiles and shows only as failing comparisons. m is the level handed to the offset
  // functions; the rest are expected values.
  int m, inp_set, inp_subset, sub_set, in30, in34, in35, share;
};
// clang-format off
const Level levels_s[] = {
    {15, 814, 3180, 799, 3077, 3080, 3081, 930}, {14, 815, 3182, 800, 3084, 3087, 3088, 932},
    {13, 816, 3184, 801, 3091, 3094, 3095, 934}, {12, 817, 3186, 802, 3098, 3101, 3102, 936},
    {11, 818, 3188, 803, 3105, 3108, 3109, 938}, {10, 819, 3190, 804, 3112, 3115, 3116, 940},
    {9, 820, 3192, 805, 3119, 3122, 3123, 942},  {8, 821, 3194, 806, 3126, 3129, 3130, 944},
    {7, 822, 3196, 807, 3133, 3136, 3137, 946},  {6, 823, 3198, 808, 3140, 3143, 3144, 948},
    {5, 824, 3200, 809, 3147, 3150, 3151, 950},  {4, 825, 3202, 810, 3154, 3157, 3158, 952},
    {3, 826, 3204, 811, 3161, 3164, 3165, 954},  {2, 827, 3206, 812, 3168, 3171, 3172, 956},
    {1, 828, 3208, 813, 3175, 3178, 3179, 958}};
// Each entry is the one of nest S at the same level plus one nest stride: 34 for sets and
// coefficients, 150 for subsets. At level 15, 814 becomes 848, 3180 becomes 3330 and 930 becomes
// 964.
const Level levels_t[] = {
    {15, 848, 3330, 833, 3227, 3230, 3231, 964}, {14, 849, 3332, 834, 3234, 3237, 3238, 966},
    {13, 850, 3334, 835, 3241, 3244, 3245, 968}, {12, 851, 3336, 836, 3248, 3251, 3252, 970},
    {11, 852, 3338, 837, 3255, 3258, 3259, 972}, {10, 853, 3340, 838, 3262, 3265, 3266, 974},
    {9, 854, 3342, 839, 3269, 3272, 3273, 976},  {8, 855, 3344, 840, 3276, 3279, 3280, 978},
    {7, 856, 3346, 841, 3283, 3286, 3287, 980},  {6, 857, 3348, 842, 3290, 3293, 3294, 982},
    {5, 858, 3350, 843, 3297, 3300, 3301, 984},  {4, 859, 3352, 844, 3304, 3307, 3308, 986},
    {3, 860, 3354, 845, 3311, 3314, 3315, 988},  {2, 861, 3356, 846, 3318, 3321, 3322, 990},
    {1, 862, 3358, 847, 3325, 3328, 3329, 992}};
// clang-format on

TEST(NestsConformance, SubNestTablesOfNestsSAndT) {
  // The first pair spells out its type because the list's element type is deduced from it; the
  // second, in bare braces, is converted to that type. 18 and 19 are nests S and T. The spans only
  // refer to the two arrays, which outlive the loop.
  for (const auto& [n, table] : {std::pair{18, std::span<const Level>(levels_s)}, {19, std::span<const Level>(levels_t)}}) {
    for (const Level& l : table) {
      // Adds the nest letter and level to a failure message, which would otherwise show only l.m
      // and the two numbers.
      SCOPED_TRACE(std::string(1, ne::nest_letter(n)) + std::to_string(l.m));
      EXPECT_EQ(ne::inp_set(n, l.m), l.inp_set);
      EXPECT_EQ(ne::inp_subset(n, l.m), l.inp_subset);
      EXPECT_EQ(ne::sub_set(n, l.m), l.sub_set);
      // The three subset numbers of a level keep fixed distances: set 34 comes 3 after set 30, and
      // set 35 1 after that. For nest S at level 15 they are 3077, 3080 and 3081, and level 14
      // starts 7 later at 3084.
      EXPECT_EQ(ne::sub_in_nests(n, l.m), l.in30);
      EXPECT_EQ(ne::sub_in_subpr(n, l.m), l.in34);
      EXPECT_EQ(ne::sub_in_inputs(n, l.m), l.in35);
      EXPECT_EQ(ne::share_coef(n, l.m), l.share);
    }
  }
}

// The closed forms in m that the descriptions give, against the offsets over every level: nest S
// and T of the last two nests, nest Q for comparison, nest D's 935 - 7k, and the map forms M + 124 - 7n
// and M + 148 - 2n with S the sector set and M its subset, for nests J to M.
TEST(NestsConformance, ClosedFormsInTheLevel) {
  // One nest's constants for forms that are linear in the level. Each field but n and top is the
  // value the form would have at m = 0, from which a multiple of m is taken. So inp is INPTOP's
  // own number, while sub is only a starting point, one above SUB1.
  struct Forms {
    int n, inp, inp_sub, sub, formula, in30, in34, in35, share, top;
  };
  // All constants follow from the nest's sector numbers. Nest Q has sector set 728 and subset
  // 2762, hence 761 = 728 + 33, 746 = 728 + 18, 2910 = 2762 + 148 and 2880 = 2762 + 118. The row
  // for S is two nests on: 68 more for sets and coefficients, 300 more for subsets.
  const Forms forms[] = {{16, 761, 2910, 746, 2880, 2882, 2885, 2886, 892, 892},
                         {18, 829, 3210, 814, 3180, 3182, 3185, 3186, 960, 960},
                         {19, 863, 3360, 848, 3330, 3332, 3335, 3336, 994, 994}};
  for (const Forms& f : forms) {
    // Starts at 1 because the SUB sets exist for levels 1 to 15 only; the top has inputs and
    // shares but no SUB set of its own.
    for (int m = 1; m <= 15; ++m) {
      SCOPED_TRACE(std::to_string(f.n) + " " + std::to_string(m));
      // Numbers fall as the level rises, so level 15 comes first: in nest S, INP15 is 829 - 15 =
      // 814 and INP1 is 828.
      EXPECT_EQ(ne::inp_set(f.n, m), f.inp - m);
      EXPECT_EQ(ne::inp_subset(f.n, m), f.inp_sub - 2 * m);
      EXPECT_EQ(ne::sub_set(f.n, m), f.sub - m);
      // A level takes a block of 7 subset numbers, with the formula's subset first and the places
      // in sets 30, 34 and 35 at 2, 5 and 6 after it. For nest Q at m = 1 that gives 2873, 2875,
      // 2878 and 2879; the INP subsets follow from 2880, which is 2910 - 2 * 15.
      EXPECT_EQ(ne::level_subset(f.n, m), f.formula - 7 * m);
      EXPECT_EQ(ne::sub_in_nests(f.n, m), f.in30 - 7 * m);
      EXPECT_EQ(ne::sub_in_subpr(f.n, m), f.in34 - 7 * m);
      EXPECT_EQ(ne::sub_in_inputs(f.n, m), f.in35 - 7 * m);
      EXPECT_EQ(ne::share_coef(f.n, m), f.share - 2 * m);
    }
    // The top share must lie on the same line as the levels, at m = 0: nest S has 960 here and 958
    // for level 1.
    EXPECT_EQ(ne::share_coef(f.n, 0), f.top);
  }
  // Index 3 is nest D. The ends of the range are 830 at k = 15 and 928 at k = 1, the numbers also
  // stated in the main table.
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(ne::sub_in_subpr(3, k), 935 - 7 * k);
  for (int n = 9; n <= 12; ++n) {
    // Both bases come from the template itself, so this loop checks only distances within a nest.
    // A shift that moved a whole nest would pass here; the SECTORS rows for J to M in the main
    // table pin the absolute numbers.
    const int S = ne::sectors_set(n), M = ne::sectors_subset(n);
    for (int k = 1; k <= 15; ++k) {
      // The SUB sets end where the INP sets begin: SUB1 is S + 17 and INP15 is S + 18. In nest J,
      // with S = 490, these are 507 and 508.
      EXPECT_EQ(ne::sub_set(n, k), S + 18 - k);
      // With M = 2012 for nest L, level 15 gives 2012 + 124 - 105 = 2031.
      EXPECT_EQ(ne::sub_in_inputs(n, k), M + 124 - 7 * k);
      EXPECT_EQ(ne::inp_set(n, k), S + 33 - k);
      EXPECT_EQ(ne::inp_subset(n, k), M + 148 - 2 * k);
    }
  }
}

// The nest rule told on nest Q (d = -1 for P .. 3 for T): every nest number is nest Q's plus 34 d
// (sets, coefficients), 150 d (subsets), 3 d (equations), 402 d (statements), 16 d (routines).
TEST(NestsConformance, NestRuleFromNestQ) {
  constexpr int q = 16;
  // Covers indices 15 to 19. The negative step checks that the strides hold backwards too, for
  // nest P.
  for (int d = -1; d <= 3; ++d) {
    SCOPED_TRACE(d);
    const int n = q + d;
    // k = 0 is included, so the top's inputs and shares must follow the nest stride like the
    // levels. The base is nest Q's own result, which makes d = 0 a comparison with itself; Q's
    // numbers are pinned by the closed forms and the stated rows.
    for (int k = 0; k <= 15; ++k) {
      EXPECT_EQ(ne::inp_set(n, k), ne::inp_set(q, k) + 34 * d);
      EXPECT_EQ(ne::inp_subset(n, k), ne::inp_subset(q, k) + 150 * d);
      EXPECT_EQ(ne::share_coef(n, k), ne::share_coef(q, k) + 34 * d);
    }
    // From here the base is a literal, so d = 0 also tests nest Q itself. d = -1 gives 694 for
    // SECTORS_P and d = 3 gives 830 for SECTORS_T.
    EXPECT_EQ(ne::sectors_set(n), 728 + 34 * d);
    EXPECT_EQ(ne::sectors_subset(n), 2762 + 150 * d);
    EXPECT_EQ(ne::equation_number(n, Eq::pfa), 271 + 3 * d);
    // One equation per nest is enough to test the stride, here qfa: for nest T, 9111 + 3 * 402 =
    // 10317. The uneven spacing between a nest's statements is left to the stated rows.
    EXPECT_EQ(ne::statement_number(n, Eq::qfa), 9111 + 402 * d);
    // Role 0 is the nest's first routine, so the stride equals the 16 roles of a nest: nest T
    // starts at 3408 + 48 = 3456, right after nest S's last routine, 3455.
    EXPECT_EQ(ne::routine_number(n, 0), 3408 + 16 * d);
  }
}

}  // namespace
