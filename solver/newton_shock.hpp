// The shock of the Newton correction variable "$del_Newton" in a step's shock list.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// action "add": the Newton variable's shock becomes 1; "only": it is 1 and every other shock 0.
void xqnwsh(std::string_view action,
            std::int32_t numcvc,
            FArrayView<const FixedText<15>, 1> cvcnam,  // numcvc names
            FArrayView<const std::int32_t, 1> shcmp,    // numcvc: shocked components per variable
            std::int32_t mmshk,
            std::int32_t tshock,
            FArrayView<float, 1> shock,  // mmshk, tshock in use
            ErrorText& errmes);
