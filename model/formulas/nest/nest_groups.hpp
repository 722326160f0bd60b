// The formula groups m00032 to m00171: the program of the sector-type sets and the twenty nest
// blocks (nest_program.hpp) cut into 140 rows of statements. A group runs the program's statements
// whose numbers lie in its row, in run order, through the group runner: a formula step (echo line,
// do-flag, memory services, routine), the zero-divide reset before each cost share, the first-pass
// assertion at 2218, set, subset and mapping statements (xq1mf on the preliminary or first pass).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/frames/formula_frame.hpp"
#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace nest_formula_groups {

inline constexpr int kFirstGroup = 32, kLastGroup = 171, kGroups = kLastGroup - kFirstGroup + 1;
// The statement the group after m00171 begins with (it runs the rest of block T).
inline constexpr int kNextFirst = 10210;

// A group row: its number and the lowest and highest statement it runs.
struct Cut {
  std::int32_t group, first, last;
};
std::span<const Cut, kGroups> cuts();

// The steps of the program's statements from first to last (within 2217 .. 10318), in run order:
// what a group over that stretch runs (the group after m00171 begins with 10210 .. 10318).
std::vector<group_runner::Step> program_steps(std::int32_t first, std::int32_t last);

// The step table of group n (32 .. 171).
const group_runner::Group& table(int n);

// The group routine mNNNNN (N 32 .. 171), and the routines in number order: entry n - 32 is mNNNNN
// (constant, so that the model's list is).
template <int N>
void group(model_program::FormulaArgs& a) {
  group_runner::run(table(N), a);
}
namespace detail {
template <std::size_t... I>
constexpr std::array<model_program::FormulaGroup, kGroups> make_routines(std::index_sequence<I...>) {
  return {&group<kFirstGroup + static_cast<int>(I)>...};
}
}  // namespace detail
inline constexpr std::array<model_program::FormulaGroup, kGroups> kRoutines =
    detail::make_routines(std::make_index_sequence<kGroups>{});
constexpr std::span<const model_program::FormulaGroup, kGroups> routines() { return kRoutines; }

// The frame row of formula f of the program (347 .. 2028); those of SIZE_CESACTS (s00347, statement
// 2217) and of its first-pass assertion (s00348, statement 2218) are the rate groups'
// (rate_groups::cestree_rows()).
const formula_frame::Row& formula_row(std::int32_t f);

}  // namespace nest_formula_groups
