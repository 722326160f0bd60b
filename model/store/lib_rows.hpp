// The library's names of left-hand-side columns (eqdvlh) and its check of the left-hand side for
// empty and all-zero rows and columns (eqrcz2), over the model tables of the condensed system.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace model_store {

// The name of LHS column p (the condensed variables' endogenous components in order) into TEXT,
// cut to its length and blank-padded, the length of the full name into LTEXT: the variable with
// the quoted elements of the component.
void eqdvlh(std::int32_t p, std::span<char> text, std::int32_t& ltext, ErrorText& errmes);

// The record layer's check of the totrow x totcol matrix given column-sorted (entries of column j
// from colptr(j) to colptr(j+1)-1, values a, rows irn), named by the equation and variable tables.
// rowptr is not used.
void eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, FArrayView<const float, 1> a,
            FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> colptr,
            FArrayView<std::int32_t, 1> rowptr, bool& rowne, bool& rowaez, bool& colne, bool& colaez,
            ErrorText& errmes);

}  // namespace model_store
