// The formula groups m00032 to m00171: their 140 rows against the counts of their own descriptions,
// the cut of the program by weight, every statement run once, and the flags, resets and echo lines
// of a run on empty sets with the services recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/formulas/nest/nest_groups.hpp"
#include "model/formulas/nest/nest_program.hpp"
#include "model/formulas/rate_groups.hpp"
#include "model/main/run_frame.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/frames/formula_instance.hpp"
#include "tests/model/set_tables.hpp"

namespace {

using frames_test::calls;

// group, first and last statement, first routine, formula steps, set, subset and mapping statements,
// zero-divide resets (-1: not stated for that group).
struct Want {
  int group, first, last, routine, formulas, sets, subsets, mappings, resets;
};
constexpr Want kWant[] = {
    {32, 2217, 2253, 347, 14, 12, 11, 0, -1},
    {33, 2254, 2293, 361, 11, 11, 17, 0, -1},
    {34, 2294, 2339, 372, 7, 5, 33, 0, -1},
    {35, 2340, 2384, 379, 5, 5, 35, 0, -1},
    {36, 2385, 2429, 384, 5, 5, 35, 0, -1},
    {37, 2430, 2479, 389, 16, 4, 15, 0, -1},
    {38, 2481, 2530, 405, 18, 5, 10, 0, -1},
    {39, 2531, 2581, 423, 19, 5, 8, 0, -1},
    {40, 2582, 2700, 442, 13, 5, 19, 33, 3},
    {41, 2702, 2744, 455, 7, 5, 31, 0, -1},
    {42, 2745, 2789, 462, 5, 5, 35, 0, -1},
    {43, 2790, 2834, 467, 5, 5, 35, 0, -1},
    {44, 2835, 2884, 472, 17, 5, 12, 0, -1},
    {45, 2885, 2933, 489, 18, 4, 10, 0, 4},
    {46, 2936, 2984, 507, 18, 5, 9, 0, 5},
    {47, 2985, 3104, 525, 14, 5, 18, 33, 3},
    {48, 3105, 3148, 539, 6, 5, 33, 0, 0},
    {49, 3149, 3193, 545, 5, 5, 35, 0, 0},
    {50, 3194, 3238, 550, 5, 5, 35, 0, 0},
    {51, 3239, 3287, 555, 17, 5, 11, 0, 4},
    {52, 3288, 3338, 572, 19, 4, 9, 0, 5},
    {53, 3340, 3389, 591, 18, 5, 10, 0, 4},
    {54, 3390, 3507, 609, 14, 5, 17, 33, 3},
    {55, 3508, 3552, 623, 5, 5, 35, 0, 0},
    {56, 3553, 3597, 628, 5, 5, 35, 0, 0},
    {57, 3598, 3642, 633, 5, 5, 35, 0, 0},
    {58, 3643, 3692, 638, 18, 5, 10, 0, 4},
    {59, 3693, 3743, 656, 19, 5, 8, 0, 5},
    {60, 3744, 3792, 675, 18, 4, 10, 0, 4},
    {61, 3795, 3911, 693, 14, 6, 17, 33, 3},
    {62, 3912, 3956, 707, 5, 5, 35, 0, 0},
    {63, 3957, 4001, 712, 5, 5, 35, 0, 0},
    {64, 4002, 4046, 717, 5, 5, 35, 0, 0},
    {65, 4047, 4095, 722, 18, 4, 10, 0, 4},
    {66, 4098, 4146, 740, 18, 5, 9, 0, 5},
    {67, 4147, 4197, 758, 19, 4, 9, 0, 5},
    {68, 4199, 4314, 777, 13, 6, 18, 33, 2},
    {69, 4315, 4359, 790, 5, 5, 35, 0, 0},
    {70, 4360, 4404, 795, 5, 5, 35, 0, 0},
    {71, 4405, 4449, 800, 5, 5, 35, 0, 0},
    {72, 4450, 4500, 805, 19, 4, 9, 0, 5},
    {73, 4502, 4551, 824, 18, 5, 10, 0, 4},
    {74, 4552, 4602, 842, 19, 5, 8, 0, 5},
    {75, 4603, 4719, 861, 12, 5, 21, 33, 2},
    {76, 4720, 4764, 873, 5, 5, 35, 0, 0},
    {77, 4765, 4809, 878, 5, 5, 35, 0, 0},
    {78, 4810, 4854, 883, 6, 5, 33, 0, 0},
    {79, 4855, 4905, 889, 19, 5, 8, 0, 5},
    {80, 4906, 4954, 908, 18, 4, 10, 0, 4},
    {81, 4957, 5005, 926, 18, 5, 9, 0, 5},
    {82, 5006, 5122, 944, 12, 5, 21, 33, 2},
    {83, 5123, 5167, 956, 5, 5, 35, 0, 0},
    {84, 5168, 5212, 961, 5, 5, 35, 0, 0},
    {85, 5213, 5257, 966, 7, 5, 32, 0, 0},
    {86, 5260, 5308, 973, 18, 5, 9, 0, 5},
    {87, 5309, 5359, 991, 19, 4, 9, 0, 5},
    {88, 5361, 5410, 1010, 18, 5, 10, 0, 4},
    {89, 5411, 5528, 1028, 12, 6, 22, 33, 2},
    {90, 5529, 5573, 1040, 5, 5, 35, 0, 0},
    {91, 5574, 5618, 1045, 5, 5, 35, 0, 0},
    {92, 5619, 5665, 1050, 8, 5, 30, 0, 1},
    {93, 5666, 5714, 1058, 18, 4, 10, 0, 4},
    {94, 5717, 5765, 1076, 18, 5, 9, 0, 5},
    {95, 5766, 5816, 1094, 19, 4, 9, 0, 5},
    {96, 5818, 5932, 1113, 10, 6, 24, 33, 1},
    {97, 5933, 5977, 1123, 5, 5, 35, 0, 0},
    {98, 5978, 6022, 1128, 5, 5, 35, 0, 0},
    {99, 6023, 6068, 1133, 8, 5, 29, 0, 1},
    {100, 6069, 6119, 1141, 19, 4, 9, 0, 5},
    {101, 6121, 6170, 1160, 18, 5, 10, 0, 4},
    {102, 6171, 6221, 1178, 19, 5, 8, 0, 5},
    {103, 6222, 6337, 1197, 9, -1, -1, -1, -1},
    {104, 6338, 6382, 1206, 5, -1, -1, -1, -1},
    {105, 6383, 6427, 1211, 5, -1, -1, -1, -1},
    {106, 6428, 6473, 1216, 9, -1, -1, -1, -1},
    {107, 6474, 6524, 1225, 19, -1, -1, -1, -1},
    {108, 6525, 6573, 1244, 18, -1, -1, -1, -1},
    {109, 6576, 6624, 1262, 18, -1, -1, -1, -1},
    {110, 6625, 6740, 1280, 9, -1, -1, -1, -1},
    {111, 6741, 6785, 1289, 5, -1, -1, -1, -1},
    {112, 6786, 6830, 1294, 5, -1, -1, -1, -1},
    {113, 6831, 6876, 1299, 10, -1, -1, -1, -1},
    {114, 6879, 6927, 1309, 18, -1, -1, -1, -1},
    {115, 6928, 6978, 1327, 19, -1, -1, -1, -1},
    {116, 6980, 7029, 1346, 18, 5, 10, 0, 4},
    {117, 7032, 7145, 1364, 9, 6, 27, 33, 1},
    {118, 7146, 7190, 1373, 5, 5, 35, 0, 0},
    {119, 7191, 7235, 1378, 5, 5, 35, 0, 0},
    {120, 7236, 7284, 1383, 11, 5, 25, 0, 2},
    {121, 7285, 7333, 1394, 18, 4, 10, 0, 4},
    {122, 7336, 7384, 1412, 18, 5, 9, 0, 5},
    {123, 7385, 7506, 1430, 19, 5, 9, 33, 5},
    {124, 7507, 7551, 1449, 7, 5, 31, 0, 0},
    {125, 7552, 7596, 1456, 5, 5, 35, 0, 0},
    {126, 7597, 7641, 1461, 5, 5, 35, 0, 0},
    {127, 7642, 7688, 1466, 11, 5, 23, 0, 2},
    {128, 7690, 7738, 1477, 19, 4, 8, 0, 5},
    {129, 7740, 7789, 1496, 18, 5, 10, 0, 4},
    {130, 7790, 7909, 1514, 18, 5, 9, 33, 5},
    {131, 7911, 7954, 1532, 7, 5, 31, 0, 0},
    {132, 7955, 7999, 1539, 5, 5, 35, 0, 0},
    {133, 8000, 8044, 1544, 5, 5, 35, 0, 0},
    {134, 8045, 8092, 1549, 12, 5, 22, 0, 2},
    {135, 8093, 8143, 1561, 19, 5, 8, 0, 5},
    {136, 8144, 8192, 1580, 18, 4, 10, 0, 4},
    {137, 8195, 8313, 1598, 18, 5, 9, 33, 5},
    {138, 8314, 8358, 1616, 6, 5, 33, 0, 0},
    {139, 8359, 8403, 1622, 5, 5, 35, 0, 0},
    {140, 8404, 8448, 1627, 5, 5, 35, 0, 0},
    {141, 8449, 8495, 1632, 13, 5, 20, 0, 2},
    {142, 8498, 8546, 1645, 18, 5, 9, 0, 5},
    {143, 8547, 8597, 1663, 19, 4, 9, 0, 5},
    {144, 8599, 8717, 1682, 18, 6, 9, 33, -1},
    {145, 8718, 8762, 1700, 6, 5, 33, 0, -1},
    {146, 8763, 8807, 1706, 5, 5, 35, 0, -1},
    {147, 8808, 8852, 1711, 5, 5, 35, 0, -1},
    {148, 8853, 8900, 1716, 13, 4, 20, 0, -1},
    {149, 8902, 8951, 1729, 18, 5, 10, 0, -1},
    {150, 8952, 9002, 1747, 19, 5, 8, 0, -1},
    {151, 9003, 9121, 1766, 17, 5, 11, 33, -1},
    {152, 9122, 9166, 1783, 6, 5, 33, 0, -1},
    {153, 9167, 9211, 1789, 5, 5, 35, 0, -1},
    {154, 9212, 9256, 1794, 5, 5, 35, 0, -1},
    {155, 9257, 9305, 1799, 14, 5, 18, 0, -1},
    {156, 9306, 9354, 1813, 18, 4, 10, 0, -1},
    {157, 9357, 9405, 1831, 18, 5, 9, 0, 5},
    {158, 9406, 9524, 1849, 17, 5, 11, 33, 4},
    {159, 9525, 9569, 1866, 6, 5, 33, 0, 0},
    {160, 9570, 9614, 1872, 5, 5, 35, 0, 0},
    {161, 9615, 9659, 1877, 5, 5, 35, 0, 0},
    {162, 9660, 9707, 1882, 14, 5, 17, 0, 3},
    {163, 9708, 9756, 1896, 18, 4, 10, 0, 4},
    {164, 9759, 9807, 1914, 18, 5, 9, 0, 5},
    {165, 9808, 9926, 1932, 17, 5, 11, 33, 4},
    {166, 9927, 9971, 1949, 6, 5, 33, 0, 0},
    {167, 9972, 10016, 1955, 5, 5, 35, 0, 0},
    {168, 10017, 10061, 1960, 5, 5, 35, 0, 0},
    {169, 10062, 10109, 1965, 14, 5, 17, 0, 3},
    {170, 10110, 10158, 1979, 18, 4, 10, 0, 4},
    {171, 10161, 10209, 1997, 18, 5, 9, 0, 5},
};
static_assert(std::size(kWant) == nest_formula_groups::kGroups);

// What a group's listing shows.
struct Seen {
  int first = 1 << 30, last = 0, routine = 0, last_routine = 0, formulas = 0, sets = 0, subsets = 0, mappings = 0,
      resets = 0;
  std::vector<int> statements;
};
Seen seen(const group_runner::Group& g) {
  Seen s;
  for (const std::string& line : group_runner::listing(g)) {
    std::istringstream in(line);
    std::string ig, kind, call;
    in >> ig >> kind >> call;
    if (kind == "zerodivide") {
      ++s.resets;
      continue;
    }
    const int k = std::stoi(ig);
    s.first = std::min(s.first, k);
    s.last = std::max(s.last, k);
    s.statements.push_back(k);
    if (kind == "fm" || kind == "st" || kind == "as") {
      if (s.formulas++ == 0) s.routine = std::stoi(call.substr(1));
      s.last_routine = std::stoi(call.substr(1));
    } else if (kind == "set") {
      ++s.sets;
    } else if (kind == "subset") {
      ++s.subsets;
    } else if (kind == "mapping") {
      ++s.mappings;
    }
  }
  return s;
}
Seen seen(int n) { return seen(nest_formula_groups::table(n)); }

TEST(NestGroups, RowsMatchTheirDescriptions) {
  for (const Want& w : kWant) {
    const Seen s = seen(w.group);
    EXPECT_EQ(s.first, w.first) << w.group;
    EXPECT_EQ(s.last, w.last) << w.group;
    EXPECT_EQ(s.routine, w.routine) << w.group;
    EXPECT_EQ(s.last_routine, w.routine + w.formulas - 1) << w.group;
    EXPECT_EQ(s.formulas, w.formulas) << w.group;
    for (const auto& [got, want] : {std::pair{s.sets, w.sets}, {s.subsets, w.subsets}, {s.mappings, w.mappings},
                                    {s.resets, w.resets}})
      if (want >= 0) {
        EXPECT_EQ(got, want) << w.group;
      }
    const nest_formula_groups::Cut& c = nest_formula_groups::cuts()[static_cast<std::size_t>(w.group - nest_formula_groups::kFirstGroup)];
    EXPECT_EQ(c.group, w.group);
    EXPECT_EQ(c.first, w.first) << w.group;
    EXPECT_EQ(c.last, w.last) << w.group;
  }
}

// The totals the descriptions give for their stretches: formula steps, set, subset and mapping
// statements, resets.
TEST(NestGroups, StretchTotals) {
  struct Total {
    int from, to, formulas, sets, subsets, mappings, resets;
  };
  const Total totals[] = {{32, 44, 142, 77, 296, 33, 20},
                          {88, 102, 187, 74, 310, 66, 37},
                          {103, 115, 149, 63, 292, 66, 28},
                          {130, 143, 168, 68, 300, 66, 33}};
  for (const Total& t : totals) {
    Seen sum;
    for (int n = t.from; n <= t.to; ++n) {
      const Seen s = seen(n);
      sum.formulas += s.formulas;
      sum.sets += s.sets;
      sum.subsets += s.subsets;
      sum.mappings += s.mappings;
      sum.resets += s.resets;
    }
    EXPECT_EQ(sum.formulas, t.formulas) << t.from;
    EXPECT_EQ(sum.sets, t.sets) << t.from;
    EXPECT_EQ(sum.subsets, t.subsets) << t.from;
    EXPECT_EQ(sum.mappings, t.mappings) << t.from;
    EXPECT_EQ(sum.resets, t.resets) << t.from;
  }
  // Two single rows in full: m00040 13/5/19/33/3, m00158 17/5/11/33/4.
  const Seen a = seen(40), b = seen(158);
  EXPECT_EQ((std::vector<int>{a.formulas, a.sets, a.subsets, a.mappings, a.resets}), (std::vector<int>{13, 5, 19, 33, 3}));
  EXPECT_EQ((std::vector<int>{b.formulas, b.sets, b.subsets, b.mappings, b.resets}), (std::vector<int>{17, 5, 11, 33, 4}));
}

// The cut rule: a formula step weighs 2, a set or subset statement 1, a mapping statement 0; a group
// ends at the first statement where its weight reaches 50, with the set statement of a set formula
// that ends it. Applied to the program from 2217 it gives every row, and the next group begins at
// 10210.
TEST(NestGroups, RowsFollowTheCutRule) {
  std::size_t i = 0;
  for (const nest_formula_groups::Cut& c : nest_formula_groups::cuts()) {
    int weight = 0, lo = 1 << 30, hi = 0;
    while (weight < 50) {
      const nest::Statement& s = nest::program.at(i++);
      weight += nest::weight(s.step);
      lo = std::min(lo, s.ig);
      hi = std::max(hi, s.ig);
      const nest::Statement& next = nest::program.at(i);
      if (weight >= 50 && s.step == nest::Step::formula && next.step == nest::Step::set && next.ig == s.ig - 1) {
        ++i;
        ++weight;
      }
    }
    EXPECT_EQ(lo, c.first) << c.group;
    EXPECT_EQ(hi, c.last) << c.group;
    EXPECT_LE(weight, 52) << c.group;
  }
  EXPECT_EQ(nest::program.at(i).ig, nest_formula_groups::kNextFirst);
}

// The rest of block T, which the group after m00171 runs: from the second subset statement of nest 3,
// nests 2 and 1 and the top nest (s02015 to s02028), its 33 mapping statements, four resets.
TEST(NestGroups, RestOfBlockT) {
  const std::vector<group_runner::Step> steps = nest_formula_groups::program_steps(nest_formula_groups::kNextFirst, nest::kProgramLast);
  const Seen s = seen(group_runner::Group{172, steps});
  EXPECT_EQ(s.first, 10210);
  EXPECT_EQ(s.last, 10315);
  EXPECT_EQ(s.routine, 2015);
  EXPECT_EQ((std::vector<int>{s.formulas, s.sets, s.subsets, s.mappings, s.resets}), (std::vector<int>{14, 3, 7, 33, 4}));
}

// The block program's statements with no action, as the group description lists the offsets.
TEST(NestGroups, BlockOffsetsWithNoAction) {
  std::set<int> none = {3, 20, 327, 329, 330, 332, 364, 365, 399, 400, 401};
  for (int j = 0; j < 15; ++j)
    for (const int o : {162, 165, 166, 168}) none.insert(o + 11 * j);
  for (int o = 334; o <= 362; o += 2) none.insert(o);
  for (int o = 367; o <= 397; o += 2) none.insert(o);
  EXPECT_EQ(none.size(), 102U);
  for (int o = 0; o < nest::kBlockStatements; ++o) {
    const nest::Act a = nest::block_slots[static_cast<std::size_t>(o)].act;
    EXPECT_EQ(a == nest::Act::none || a == nest::Act::equation, none.count(o) == 1) << o;
  }
  // Mapping statements of block A at 2612, 2614 .. 2642 and 2645 .. 2677.
  std::vector<int> maps;
  for (int o = 0; o < nest::kBlockStatements; ++o)
    if (nest::block_slots[static_cast<std::size_t>(o)].act == nest::Act::mapping) maps.push_back(2279 + o);
  ASSERT_EQ(maps.size(), 33U);
  EXPECT_EQ(maps[0], 2612);
  EXPECT_EQ(maps[15], 2642);
  EXPECT_EQ(maps[16], 2645);
  EXPECT_EQ(maps[32], 2677);
}

// Every statement from 2217 to 10209 that has an action runs in exactly one group, once; nothing at
// 2216, at an offset with no action, or from 10210 on.
TEST(NestGroups, EveryStatementRunsOnce) {
  std::map<int, int> runs;
  for (int n = nest_formula_groups::kFirstGroup; n <= nest_formula_groups::kLastGroup; ++n)
    for (const int ig : seen(n).statements) ++runs[ig];
  std::set<int> acting;
  for (const nest::Statement& s : nest::program)
    if (s.ig < nest_formula_groups::kNextFirst) acting.insert(s.ig);
  EXPECT_EQ(runs.size(), acting.size());
  for (const auto& [ig, k] : runs) {
    EXPECT_EQ(k, 1) << ig;
    EXPECT_EQ(acting.count(ig), 1U) << ig;
  }
  EXPECT_EQ(runs.begin()->first, 2217);
  EXPECT_EQ(runs.rbegin()->first, 10209);
  EXPECT_EQ(runs.count(2216), 0U);
  for (int b = 0; b < nest::kBlocks; ++b)
    for (const int o : {3, 20, 365, 400, 401}) EXPECT_EQ(runs.count(2279 + 402 * b + o), 0U) << b << " " << o;
}

// A run of the groups on empty sets: every routine runs its frame over nothing; the formula
// services record the calls. The head rows of statements 2217 and 2218 are recording rows.
void head_body(formula_frame::Call& c) { calls.push_back("body " + std::to_string(c.row.formula)); }

template <typename T, std::size_t R>
void one_element(FArray<T, R>* a) {
  std::array<FBounds, R> b{};
  b.fill(FBounds{1, 1});
  a->allocate_bounds(b);
  a->data()[0] = T(0);
}

class NestGroupRun : public test_support::RunCapture {
 protected:
  static constexpr std::int32_t nsets = 900, nsubsets = 3400, nstatements = 10400;
  void SetUp() override {
    RunCapture::SetUp();
    model_test::size_sets(nsets, 0);
    model_test::unmapped_subsets(nsubsets, 8);
    for (std::int32_t k = 1; k <= nsubsets; ++k) jqxqcom1::ssmpst(k) = 1;  // every map the first entries
    model_test::all_statements(nstatements);
    model_test::set_run_flags({.echo = true, .prelim = false, .runtss = false, .fstpas = true});
    calls.clear();
    formula_services::services = frames_test::recording();
    // The scalars CNTNSUBP_X are one element whatever the set sizes.
    for (int b = 0; b < nest::kBlocks; ++b) allocate_scalar(nest::cntnsubp_coef(b));
    size_row = head_row(formula_frame::Kind::fm, 347, 2217, "SIZE_CESACTS");
    assertion_row = head_row(formula_frame::Kind::as, 348, 2218, "Check that not more than available sectors in CESTREE");
    // Group 32 as a copy of its table whose steps of statements 2217 and 2218 run these rows.
    const group_runner::Group& g = nest_formula_groups::table(32);
    first_steps.assign(g.steps.begin(), g.steps.end());
    for (group_runner::Step& s : first_steps) {
      if (s.rows.size() != 1) continue;
      if (s.rows.front().formula == 347) s.rows = std::span<const formula_frame::Row>(&size_row, 1);
      if (s.rows.front().formula == 348) s.rows = std::span<const formula_frame::Row>(&assertion_row, 1);
    }
    first_group = {g.number, first_steps};
  }
  void TearDown() override {
    formula_services::services = formula_services::standard();
    store_registry::reset_for_tests(fenmor_store::registry);
    model_test::release_tables();
    RunCapture::TearDown();
  }
  static formula_frame::Row head_row(formula_frame::Kind k, int f, int ig, std::string_view name) {
    formula_frame::Row r;
    r.kind = k;
    r.formula = f;
    r.igno = ig;
    r.mrvline = 7950 + f - 345;
    r.name = name;
    r.body = &head_body;
    return r;
  }
  static void allocate_scalar(std::int32_t n) {
    const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, n);
    ASSERT_NE(e, nullptr) << n;
    std::visit(
        [&](auto a) {
          if constexpr (std::is_pointer_v<decltype(a)>) {
            one_element(a);
          }
        },
        e->array);
  }
  void run(int n) {
    if (n == nest_formula_groups::kFirstGroup)
      group_runner::run(first_group, run_frame::formula_args());
    else
      nest_formula_groups::routines()[static_cast<std::size_t>(n - nest_formula_groups::kFirstGroup)](run_frame::formula_args());
  }
  static std::vector<std::string> with(std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  formula_frame::Row size_row, assertion_row;
  std::vector<group_runner::Step> first_steps;
  group_runner::Group first_group;
};

// With neither the preliminary nor the first pass, 2218 and every mapping statement are skipped;
// on the preliminary pass with fstpas false they run and xq1mf receives the false flag.
TEST_F(NestGroupRun, FirstPassStepAndMappings) {
  for (const bool prelim : {false, true}) {
    vqinc1::prelim = prelim;
    xqrun1::fstpas = false;
    run_frame::formula_args().fstpas = false;
    calls.clear();
    run(32);
    const std::vector<std::string> both = {"body 347", "body 348"}, first = {"body 347"};
    EXPECT_EQ(with("body"), prelim ? both : first) << prelim;
    EXPECT_EQ(with("mem< 2218").size(), prelim ? 1U : 0U);
    EXPECT_EQ(with("echo Assertion").size(), prelim ? 1U : 0U);
    for (const int n : {158, 165}) {
      calls.clear();
      run(n);
      const std::vector<std::string> maps = with("xq1mf");
      EXPECT_EQ(maps.size(), prelim ? 33U : 0U) << n;
      for (const std::string& m : maps) EXPECT_EQ(m.substr(m.size() - 2), " 0") << m;
    }
  }
}

// The reset before each cost share: 0 outside post-simulation passes 2 and 3, also when the cost
// share is switched off; on post-simulation pass 2 or 3 zdzval keeps its value.
TEST_F(NestGroupRun, ZeroDivideReset) {
  for (const int pass : {0, 2, 3}) {
    psimmod1::postsimpass2 = pass == 2;
    psimmod1::postsimpass3 = pass == 3;
    vqinc1::zdzval = 5.0F;
    vqinc1::ndzval = 6.0F;
    jqxqcom1::doig(9357) = "n";  // CSINP8_R, the first step of m00157
    run(157);
    EXPECT_EQ(vqinc1::zdzval, pass == 0 ? 0.0F : 5.0F) << pass;
    EXPECT_EQ(vqinc1::ndzval, 6.0F) << pass;
    vqinc1::zdzval = 5.0F;
    calls.clear();
    run(109);  // begins with the reset and the cost share CSINP5_K
    EXPECT_EQ(vqinc1::zdzval, pass == 0 ? 0.0F : 5.0F) << pass;
  }
  EXPECT_TRUE(with("mem< 9357").empty());
}

// Echo lines: m00157 writes 18, the first " Formula for 'CSINP8_R'" (23 characters); m00159 six,
// the second the block's assertion; a partial formula of VFP names VFP. Off with echo1 false.
TEST_F(NestGroupRun, EchoLines) {
  run(157);
  const std::vector<std::string> a = with("echo");
  ASSERT_EQ(a.size(), 18U);
  EXPECT_EQ(a[0], "echo Formula for 'CSINP8_R'");
  EXPECT_EQ(a[0].size() - 4, 23U);
  EXPECT_EQ(a[1], "echo Formula for set 'INP7_R'");
  EXPECT_EQ(a[2], "echo Formula for 'VFPSB7_R'");
  EXPECT_EQ(a[3], "echo Formula for 'VFP'");
  calls.clear();
  run(159);
  const std::vector<std::string> b = with("echo");
  ASSERT_EQ(b.size(), 6U);
  EXPECT_EQ(b[0], "echo Formula for 'CNTNSUBP_S'");
  EXPECT_EQ(b[1], "echo Assertion \"Non-used subproducts in sector S should not be in nests\"");
  vqinc1::echo1 = false;
  calls.clear();
  run(159);
  EXPECT_TRUE(with("echo").empty());
  EXPECT_EQ(with("mem<").size(), 6U);
}

// A set formula runs before its set statement, the subset statements after; a do-flag "n" skips the
// formula, not the set statement.
TEST_F(NestGroupRun, SetFormulaBeforeItsSetStatement) {
  jqxqcom1::doig(2285) = "n";  // SUBP_A
  run(33);
  const std::vector<std::string> s = with("mem<"), t = with("xqst");
  auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  EXPECT_LT(at("mem< 2280"), at("xqst 2279"));
  EXPECT_LT(at("xqst 2279"), at("xqniss 2281"));
  EXPECT_EQ(at("mem< 2285"), static_cast<long>(calls.size()));
  EXPECT_LT(at("xqst 2284"), at("xqniss 2286"));
  EXPECT_LT(at("xqniss 2291"), at("xqst 2292"));  // the third block set: no formula
  EXPECT_EQ(t.front(), "xqst 2255");              // SECT_M: formula 2256 first
  EXPECT_LT(at("mem< 2256"), at("xqst 2255"));
}

// Each group's listing equals the checked-in one, and the group makes exactly the calls of its
// listing, on the first pass and on post-simulation pass 2.
TEST_F(NestGroupRun, FollowTheirCheckedInListings) {
  run_frame::formula_args().fstpas = true;
  for (int n = nest_formula_groups::kFirstGroup; n <= nest_formula_groups::kLastGroup; ++n) {
    const std::vector<std::string> lines = group_runner::listing(nest_formula_groups::table(n));
    EXPECT_EQ(lines, listing_check::checked_in(n, lines)) << listing_check::listing_file(n);
    const group_runner::Group& g = n == nest_formula_groups::kFirstGroup ? first_group : nest_formula_groups::table(n);
    listing_check::expect_listing_followed(n, g, run_frame::formula_args(), calls);
  }
}

// The rows the groups run, by formula number.
TEST(NestGroupsHead, FormulaRowsByNumber) {
  const formula_frame::Row& r = nest_formula_groups::formula_row(347);
  EXPECT_EQ(r.igno, 2217);
  EXPECT_EQ(nest_formula_groups::formula_row(348).kind, formula_frame::Kind::as);
  EXPECT_EQ(nest_formula_groups::formula_row(349).name, "SECT_A");
  EXPECT_EQ(nest_formula_groups::formula_row(2028).name, "CSINPTOP_T");
}

}  // namespace
