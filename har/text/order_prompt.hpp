// The question whether an array typed at the terminal comes in row or column order (txortr).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

// rqdim at most 1: "col" without a question; otherwise the answer "r" or blank gives "row", "c" "col".
void txortr(std::int32_t rqdim, FixedText<3>& dftopt, ErrorText& errmes);
