// FENMOR's formula groups m00172 to m00182: the end of nest block T with the CURASS check, the land
// supply curve and its coefficients, the land-use transformation nest (its level sets, values and
// cost shares), natural resources and greenhouse-gas quantities, emission intensities and abatement
// curves, emission regions and targets, the LOOP body that accumulates EMIS_SHK, and the quotas, tax
// rates and tax-rate paths.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/formulas/share_groups.hpp"
#include "model/frames/group_runner.hpp"
#include "model/iface/model_program.hpp"

namespace environment_groups {

// The tables generated from environment_statements.txt into gen/environment_statements.cpp.
extern const group_runner::Group m00172_group;
extern const group_runner::Group m00173_group;
extern const group_runner::Group m00174_group;
extern const group_runner::Group m00175_group;
extern const group_runner::Group m00176_group;
extern const group_runner::Group m00177_group;
extern const group_runner::Group m00178_group;
extern const group_runner::Group m00179_group;
extern const group_runner::Group m00180_group;
extern const group_runner::Group m00181_group;
extern const group_runner::Group m00182_group;

using share_groups::Bound;
// Each theme's bound bodies.
std::span<const Bound> land_bodies();        // s02031 to s02056
std::span<const Bound> nest_level_bodies();  // s02057 to s02101
std::span<const Bound> ghg_bodies();         // s02102 to s02169

// The row of a generated formula routine of these groups, bound by the routine's number; block T's
// routines s02015 to s02030 are the rows of block_t_row.
formula_frame::Row row(formula_frame::Kind kind, std::int32_t formula, std::int32_t igno, std::int32_t mrvline,
                       std::string_view name, std::int32_t subset, std::int32_t big_set);

// The routines m00172 runs before its own assertion, by formula number: nest block T's s02015 to
// s02028 (the nest template's rows) and the CURASS routines s02029 and s02030
// (model/formulas/nest/curass.hpp).
const formula_frame::Row& block_t_row(std::int32_t formula);

const group_runner::Group& m00172_table();
const group_runner::Group& m00173_table();
const group_runner::Group& m00174_table();
const group_runner::Group& m00175_table();
const group_runner::Group& m00176_table();
const group_runner::Group& m00177_table();
const group_runner::Group& m00178_table();
const group_runner::Group& m00179_table();
const group_runner::Group& m00180_table();
const group_runner::Group& m00181_table();
const group_runner::Group& m00182_table();

void m00172(model_program::FormulaArgs& a);
void m00173(model_program::FormulaArgs& a);
void m00174(model_program::FormulaArgs& a);
void m00175(model_program::FormulaArgs& a);
void m00176(model_program::FormulaArgs& a);
void m00177(model_program::FormulaArgs& a);
void m00178(model_program::FormulaArgs& a);
void m00179(model_program::FormulaArgs& a);
void m00180(model_program::FormulaArgs& a);
// The body of the LOOP over set 20 (statements 10912 to 10914), once per loop position.
void m00181(model_program::LoopBodyArgs& a);
void m00182(model_program::FormulaArgs& a);

}  // namespace environment_groups
