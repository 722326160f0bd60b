// FENMOR's formula groups m00001 to m00010 (statements 12 to 617): their tables of steps,
// generated from set_statements.txt into gen/set_statements.cpp, and the group routines that run them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace set_groups {

// The tables, m00001 first.
extern const std::array<group_runner::Group, 10> tables;

// The group routine of m00001 + K, and the routines, m00001 first (constant, so that the model's list is).
template <std::size_t K>
void group(model_program::FormulaArgs& a) {
  group_runner::run(tables[K], a);
}
inline constexpr std::array<model_program::FormulaGroup, 10> routines{
    &group<0>, &group<1>, &group<2>, &group<3>, &group<4>, &group<5>, &group<6>, &group<7>, &group<8>, &group<9>};

// The row of a formula routine of these groups, its body bound by the routine's number.
formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set);

}  // namespace set_groups
