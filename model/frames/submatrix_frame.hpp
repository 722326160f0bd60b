// The frame of every compiled submatrix routine: timing, the call label, the statement context, the
// checks before and after, the skip tests, the echoes, the rows through the row builder, the count
// in ceqrinfo and the arithmetic-error report.
#pragma once

#include <string>
#include <string_view>

#include "model/frames/row_builder.hpp"
#include "model/iface/model_program.hpp"

namespace submatrix_frame {

// One call of a compiled submatrix routine.
void run_submatrix(const Submatrix& s, model_program::EquationArgs& a);

// Texts of a submatrix, built from its names.
std::string label(std::string_view variable);                           // "submatrix V", 32 characters
std::string check_text(std::string_view doing, std::string_view variable);  // " before calculating submatrix ..."
std::string equation_text(std::string_view equation);                   // " in equation "E""

}  // namespace submatrix_frame
