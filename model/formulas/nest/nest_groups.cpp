// The formula groups m00032 to m00171: the rows of the cut, the step tables built from the program,
// and the group routines.
#include "model/formulas/nest/nest_groups.hpp"

#include <array>
#include <utility>
#include <vector>

#include "base/output/termination.hpp"
#include "model/formulas/nest/nest_program.hpp"
#include "model/formulas/nest/nest_routines.hpp"
#include "model/formulas/rate_groups.hpp"

namespace nest_formula_groups {
namespace {

// Group, lowest and highest statement it runs.
constexpr std::array<Cut, kGroups> kCuts{{
    {32, 2217, 2253},
    {33, 2254, 2293},
    {34, 2294, 2339},
    {35, 2340, 2384},
    {36, 2385, 2429},
    {37, 2430, 2479},
    {38, 2481, 2530},
    {39, 2531, 2581},
    {40, 2582, 2700},
    {41, 2702, 2744},
    {42, 2745, 2789},
    {43, 2790, 2834},
    {44, 2835, 2884},
    {45, 2885, 2933},
    {46, 2936, 2984},
    {47, 2985, 3104},
    {48, 3105, 3148},
    {49, 3149, 3193},
    {50, 3194, 3238},
    {51, 3239, 3287},
    {52, 3288, 3338},
    {53, 3340, 3389},
    {54, 3390, 3507},
    {55, 3508, 3552},
    {56, 3553, 3597},
    {57, 3598, 3642},
    {58, 3643, 3692},
    {59, 3693, 3743},
    {60, 3744, 3792},
    {61, 3795, 3911},
    {62, 3912, 3956},
    {63, 3957, 4001},
    {64, 4002, 4046},
    {65, 4047, 4095},
    {66, 4098, 4146},
    {67, 4147, 4197},
    {68, 4199, 4314},
    {69, 4315, 4359},
    {70, 4360, 4404},
    {71, 4405, 4449},
    {72, 4450, 4500},
    {73, 4502, 4551},
    {74, 4552, 4602},
    {75, 4603, 4719},
    {76, 4720, 4764},
    {77, 4765, 4809},
    {78, 4810, 4854},
    {79, 4855, 4905},
    {80, 4906, 4954},
    {81, 4957, 5005},
    {82, 5006, 5122},
    {83, 5123, 5167},
    {84, 5168, 5212},
    {85, 5213, 5257},
    {86, 5260, 5308},
    {87, 5309, 5359},
    {88, 5361, 5410},
    {89, 5411, 5528},
    {90, 5529, 5573},
    {91, 5574, 5618},
    {92, 5619, 5665},
    {93, 5666, 5714},
    {94, 5717, 5765},
    {95, 5766, 5816},
    {96, 5818, 5932},
    {97, 5933, 5977},
    {98, 5978, 6022},
    {99, 6023, 6068},
    {100, 6069, 6119},
    {101, 6121, 6170},
    {102, 6171, 6221},
    {103, 6222, 6337},
    {104, 6338, 6382},
    {105, 6383, 6427},
    {106, 6428, 6473},
    {107, 6474, 6524},
    {108, 6525, 6573},
    {109, 6576, 6624},
    {110, 6625, 6740},
    {111, 6741, 6785},
    {112, 6786, 6830},
    {113, 6831, 6876},
    {114, 6879, 6927},
    {115, 6928, 6978},
    {116, 6980, 7029},
    {117, 7032, 7145},
    {118, 7146, 7190},
    {119, 7191, 7235},
    {120, 7236, 7284},
    {121, 7285, 7333},
    {122, 7336, 7384},
    {123, 7385, 7506},
    {124, 7507, 7551},
    {125, 7552, 7596},
    {126, 7597, 7641},
    {127, 7642, 7688},
    {128, 7690, 7738},
    {129, 7740, 7789},
    {130, 7790, 7909},
    {131, 7911, 7954},
    {132, 7955, 7999},
    {133, 8000, 8044},
    {134, 8045, 8092},
    {135, 8093, 8143},
    {136, 8144, 8192},
    {137, 8195, 8313},
    {138, 8314, 8358},
    {139, 8359, 8403},
    {140, 8404, 8448},
    {141, 8449, 8495},
    {142, 8498, 8546},
    {143, 8547, 8597},
    {144, 8599, 8717},
    {145, 8718, 8762},
    {146, 8763, 8807},
    {147, 8808, 8852},
    {148, 8853, 8900},
    {149, 8902, 8951},
    {150, 8952, 9002},
    {151, 9003, 9121},
    {152, 9122, 9166},
    {153, 9167, 9211},
    {154, 9212, 9256},
    {155, 9257, 9305},
    {156, 9306, 9354},
    {157, 9357, 9405},
    {158, 9406, 9524},
    {159, 9525, 9569},
    {160, 9570, 9614},
    {161, 9615, 9659},
    {162, 9660, 9707},
    {163, 9708, 9756},
    {164, 9759, 9807},
    {165, 9808, 9926},
    {166, 9927, 9971},
    {167, 9972, 10016},
    {168, 10017, 10061},
    {169, 10062, 10109},
    {170, 10110, 10158},
    {171, 10161, 10209},
}};

// Only the two ends of the cut are checked. Numbers between rows, such as 2480 between groups 37
// and 38, are run by no group, so a changed row must not drop a statement that has a step. A cut
// must also not fall between a set statement and the set formula numbered one above it, or the set
// would run in the earlier group, before its formula.
static_assert(kCuts.front().first == nest::kProgramFirst && kCuts.back().last + 1 == kNextFirst);

// The span points at the row itself, so the row must outlive the span; a temporary passed here
// would leave it dangling.
std::span<const formula_frame::Row, 1> one(const formula_frame::Row& r) {
  return std::span<const formula_frame::Row, 1>(&r, 1);
}

}  // namespace

// Filters the whole program by statement number and keeps its order, which is not ascending: 2217
// to 2221 gives 2217, 2218, 2220, 2219, 2221. That is why a number outside the range is skipped
// and does not end the loop. Subset statements are joined only within one call: block 0 has a run
// from 2293 to 2298, but group 33 ends at 2293, so that statement is a step of its own and group
// 34 starts with 2294 to 2298.
std::vector<group_runner::Step> program_steps(std::int32_t first, std::int32_t last) {
  using group_runner::Op;
  std::vector<group_runner::Step> out;
  for (const nest::Statement& s : nest::program) {
    if (s.ig < first || s.ig > last) continue;
    switch (s.step) {
      case nest::Step::cost_share:
        // One statement becomes two steps here; the reset must come directly before the formula so
        // that no earlier zero-divide setting reaches its divisions.
        out.push_back(group_runner::zero_divide(true, 0.0F, false, 0.0F));
        out.push_back(group_runner::formulas(one(formula_row(s.formula))));
        break;
      case nest::Step::formula: out.push_back(group_runner::formulas(one(formula_row(s.formula)))); break;
      // The second argument is what sets this step apart from an ordinary formula step: it limits
      // the assertion to the preliminary or first pass.
      case nest::Step::first_pass: out.push_back(group_runner::formulas(one(formula_row(s.formula)), true)); break;
      case nest::Step::set: out.push_back(group_runner::statements(Op::set, s.ig)); break;
      case nest::Step::subset:
        // A run of subset statements is one step.
        if (!out.empty() && out.back().op == Op::subset && out.back().last + 1 == s.ig)
          out.back().last = s.ig;
        else
          out.push_back(group_runner::statements(Op::subset, s.ig));
        break;
      case nest::Step::mapping: out.push_back(group_runner::statements(Op::mapping, s.ig)); break;
    }
  }
  return out;
}

namespace {

struct Tables {
  std::array<std::vector<group_runner::Step>, kGroups> steps;
  std::array<group_runner::Group, kGroups> groups;
  // Each of the 140 rows scans all 6062 statements of the program, a cost paid once. The steps of
  // a row are complete before its group is formed from them.
  Tables() {
    for (std::size_t k = 0; k < kCuts.size(); ++k) {
      steps[k] = program_steps(kCuts[k].first, kCuts[k].last);
      groups[k] = {kCuts[k].group, steps[k]};
    }
  }
};

const Tables& tables() {
  // Built on the first call and not at program start, so it does not depend on the order in which
  // other source files initialise their static data.
  static const Tables t;
  return t;
}

}  // namespace

std::span<const Cut, kGroups> cuts() { return kCuts; }

const group_runner::Group& table(int n) {
  if (n < kFirstGroup || n > kLastGroup)
    termination::final_error_stop("NEST_GROUPS", "E-No such nest group", termination::prog_err_id);
  // The group is found by place, not by its number: 32 is entry 0 and 171 is entry 139. The rows
  // of the cut must therefore stay in group order without a gap.
  return tables().groups[static_cast<std::size_t>(n - kFirstGroup)];
}


const formula_frame::Row& formula_row(std::int32_t f) {
  // SIZE_CESACTS (s00347) and its first-pass assertion (s00348) are the rate groups' rows.
  if (f == nest::kSizeFormula) return rate_groups::cestree_rows()[0];
  if (f == nest::kFirstPassFormula) return rate_groups::cestree_rows()[1];
  if (f >= nest::kSectFormulaBase && f < nest::kSectFormulaBase + nest::kBlocks)
    return nest::sect_row(f - nest::kSectFormulaBase);
  const int n = f - nest::kFormulaBase;
  // The test comes before the division because integer division rounds toward zero: a small
  // negative n would otherwise pass as block 0. With 83 members to a block, n = 100 is block 1,
  // member 17.
  if (n < 0 || n >= nest::kBlocks * nest::kMembers)
    termination::final_error_stop("NEST_GROUPS", "E-No such nest formula", termination::prog_err_id);
  return nest::row(n / nest::kMembers, n % nest::kMembers);
}

}  // namespace nest_formula_groups
