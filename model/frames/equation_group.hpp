// The equation group routine: for each of its equations the echo, the label, and the equation's
// submatrices in their fixed order, compiled ones through the submatrix frame and generic ones
// through xqcsm2w, which reads the next description of the auxiliary statement file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "model/frames/submatrix_frame.hpp"
#include "model/iface/model_program.hpp"

namespace equation_group {

// One equation: its places in call order, each a compiled submatrix or (null) a generic one.
struct Equation {
  std::string_view name;
  std::int32_t number = 0;
  std::span<const submatrix_frame::Submatrix* const> places;
};

struct Group {
  std::int32_t number = 0;  // the routine m followed by five digits
  std::span<const Equation> equations;
};

// Runs every place of every equation of the group, also when equations are not being built.
void run_group(const Group& g, model_program::EquationArgs& a);

// How a part of the model runs one of its groups, by the group's number.
using GroupRun = void (*)(std::int32_t number, model_program::EquationArgs& a);

// The routine of group Number of a part whose groups Run runs: one instance per group, so that a
// profile or a stack trace names the group.
template <GroupRun Run, std::int32_t Number>
void group_routine(model_program::EquationArgs& a) {
  Run(Number, a);
}

// The routines of the part's groups First .. First + N - 1, in order, as the model's list takes them.
template <GroupRun Run, std::int32_t First, std::size_t N>
consteval std::array<model_program::EquationGroup, N> group_routines() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return std::array<model_program::EquationGroup, N>{&group_routine<Run, First + static_cast<std::int32_t>(I)>...};
  }(std::make_index_sequence<N>{});
}

// The equations a group builds from another part of the model, asked when the group runs: the part's
// own function, which a test may replace by one that gives others, or none.
using EquationsSource = std::span<const Equation> (*)();

}  // namespace equation_group
