// FENMOR's formula groups m00011 to m00019 (totals and tax values, shares, utility parameters, sales
// and endowment shares, capital, world trade, GDP, trade shares, account and report tables) as tables of steps, the group routines that
// run them, and the rows of the transport and domestic shares that m00015 runs first.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "model/frames/group_runner.hpp"
#include "model/frames/kernel.hpp"
#include "model/iface/model_program.hpp"

namespace share_groups {

// The tables generated from share_statements.txt into gen/share_statements.cpp.
extern const group_runner::Group m00011_group;
extern const group_runner::Group m00012_group;
extern const group_runner::Group m00013_group;
extern const group_runner::Group m00014_group;
// Generated from trade_statements.txt into gen/trade_statements.cpp.
extern const group_runner::Group m00015_group;
extern const group_runner::Group m00016_group;
extern const group_runner::Group m00017_group;
extern const group_runner::Group m00018_group;
extern const group_runner::Group m00019_group;

// A routine's body bound to its number, with the zero-divide flag and the nesting its row takes.
struct Bound {
  std::int32_t formula = 0;
  formula_frame::Body body = nullptr;
  bool divides = false;
  kernel::Nest nest{};
};
// Each theme's bound bodies.
std::span<const Bound> totals_bodies();   // s00057 to s00079
std::span<const Bound> shares_bodies();   // s00080 to s00101
std::span<const Bound> utility_bodies();      // s00102 to s00148
std::span<const Bound> margin_bodies();       // s00149 to s00161
std::span<const Bound> endowment_bodies();    // s00162 to s00169
std::span<const Bound> world_bodies();        // s00170 to s00191
std::span<const Bound> trade_bodies();        // s00192 to s00207
std::span<const Bound> account_bodies();      // s00208 to s00227
std::span<const Bound> disposition_bodies();  // s00228 to s00261

// The row of a generated formula routine, its body, zero-divide flag and nesting those of the routine's
// number among the themes' bound bodies (a number bound nowhere stops the program).
formula_frame::Row bound_row(std::initializer_list<std::span<const Bound>> themes, formula_frame::Kind kind,
                             std::int32_t formula, std::int32_t igno, std::int32_t mrvline, std::string_view name,
                             std::int32_t subset, std::int32_t big_set);
// The row of a generated formula routine of these groups, bound by the routine's number.
formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set);
// The rows of routines first to last among a group's formula steps, in the group's order.
std::vector<formula_frame::Row> group_rows(const group_runner::Group& g, std::int32_t first, std::int32_t last);

const group_runner::Group& m00011_table();
const group_runner::Group& m00012_table();
const group_runner::Group& m00013_table();
const group_runner::Group& m00014_table();
const group_runner::Group& m00015_table();
const group_runner::Group& m00016_table();
const group_runner::Group& m00017_table();
const group_runner::Group& m00018_table();
const group_runner::Group& m00019_table();

// The rows of s00149 to s00161 in number order, for group m00015.
std::span<const formula_frame::Row> margin_share_rows();
// The rows of s00248 to s00261 in number order, from the table of the group after m00019.
std::span<const formula_frame::Row> nv_slice_rows();

void m00011(model_program::FormulaArgs& a);
void m00012(model_program::FormulaArgs& a);
void m00013(model_program::FormulaArgs& a);
void m00014(model_program::FormulaArgs& a);
void m00015(model_program::FormulaArgs& a);
void m00016(model_program::FormulaArgs& a);
void m00017(model_program::FormulaArgs& a);
void m00018(model_program::FormulaArgs& a);
void m00019(model_program::FormulaArgs& a);

}  // namespace share_groups
