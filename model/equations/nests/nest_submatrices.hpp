// The sixteen submatrix routines of every nest as rows of the submatrix frame, built from the role
// table, and the nest's three equations as the equation group runner takes them.
#pragma once

#include <span>
#include <string_view>

#include "model/equations/nests/nest_equation_template.hpp"
#include "model/frames/equation_group.hpp"
#include "model/frames/row_builder.hpp"

namespace nest_equations {

// The routine of role r (0 .. 15) of nest n (0 .. 19).
const submatrix_frame::Submatrix& routine(int n, int r);

// Equation e of nest n: its name ("E_pfaA"), number and routines in call order.
const equation_group::Equation& equation(int n, Eq e);
std::string_view equation_name(int n, Eq e);

// Equations first .. last of nest n, consecutive in statement order.
std::span<const equation_group::Equation> equations(int n, Eq first, Eq last);

// The bodies, one per kind (exposed for tests that run a row table of their own).
void pfa_shares(submatrix_frame::RowBuilder& b);
void qfa_output(submatrix_frame::RowBuilder& b);
void qfa_price(submatrix_frame::RowBuilder& b);
void qfa_quantity(submatrix_frame::RowBuilder& b);
void qfa_tech(submatrix_frame::RowBuilder& b);
void qo_output(submatrix_frame::RowBuilder& b);
void qo_input(submatrix_frame::RowBuilder& b);

}  // namespace nest_equations
