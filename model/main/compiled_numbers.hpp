// The check of a model program's compiled numbers against the auxiliary files it runs on.
#pragma once

#include "base/core/error_text.hpp"
#include "model/iface/model_program.hpp"

namespace compiled_numbers {

// After the auxiliary tables are read: the blocks of each equation, the READ statements and the
// UPDATE statements with their MRV lines must be those the program was compiled for. The first
// mismatch stops the run with an "E-" text that names it. A model without compiled numbers passes.
void check(const model_program::Model* model, ErrorText& errmes);

}  // namespace compiled_numbers
