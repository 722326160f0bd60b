// The nest equation groups m00220 to m00229 and the two nest equations that open m00230. From m00219
// on every nest group runs five consecutive nest equations; a group is its first and last equation
// number, cut into runs of one nest's equations by the nest numbering.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "model/equations/nests/nest_equation_groups.hpp"
#include "model/equations/nests/nest_equation_template.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"

namespace nest_equation_groups {

// A group of consecutive nest equations, first .. last.
struct EquationRange {
  int group, first, last;
};
inline constexpr int kFirstRangeGroup = 220, kLastRangeGroup = 229;
inline constexpr std::array<EquationRange, 10> ranges{{{220, 231, 235},
                                                       {221, 236, 240},
                                                       {222, 241, 245},
                                                       {223, 246, 250},
                                                       {224, 251, 255},
                                                       {225, 256, 260},
                                                       {226, 261, 265},
                                                       {227, 266, 270},
                                                       {228, 271, 275},
                                                       {229, 276, 280}}};

// The cut rows of a range: at most three runs of one nest's equations.
struct CutRows {
  std::array<Cut, 3> rows{};
  std::size_t count = 0;
};
constexpr CutRows cut_range(int first, int last) {
  using namespace nest_equations;
  CutRows c;
  for (int q = first; q <= last;) {
    const int n = (q - kEquationBase) / kEquationStep;
    const int nest_first = kEquationBase + kEquationStep * n;
    const int end = last < nest_first + 2 ? last : nest_first + 2;
    c.rows[c.count++] = Cut{n, static_cast<Eq>(q - nest_first), static_cast<Eq>(end - nest_first)};
    q = end + 1;
  }
  return c;
}
static_assert(cut_range(231, 235).count == 3 && cut_range(231, 235).rows[0].nest == 2 &&
              cut_range(231, 235).rows[0].first == nest_equations::Eq::qo &&
              cut_range(231, 235).rows[2].nest == 4 && cut_range(231, 235).rows[2].last == nest_equations::Eq::pfa);
static_assert(cut_range(256, 260).count == 2 && cut_range(256, 260).rows[1].last == nest_equations::Eq::qfa);

// The cut table of group 220 .. 229 (std::out_of_range for another number); cuts() gives every
// nest group's.
const GroupCuts& range_cuts(std::int32_t group);

// E_qfaT and E_qoT (equations 281 and 282, routines s03459 to s03471), the first two equations of
// m00230, which goes on with the land equations.
inline constexpr Cut kHead230{19, nest_equations::Eq::qfa, nest_equations::Eq::qo};
std::span<const equation_group::Equation> head_230();

}  // namespace nest_equation_groups
