// The arithmetic-error report (xqier) that ends a run when a generated computation fails, and the
// name of a statement's token header in the auxiliary table file (xqierheader).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Name of the special handling that lets the rewriter's stops return while the report looks for
// the failing sub-expression.
inline constexpr std::string_view xqier_rewriter_handling = "xqierjqrwov2";

// Writes the report of failure code IER for the statement of module aritherror, writes the values
// the statement uses to the assertion-failure values file and ends the run with a user error.
// AXTUN is the auxiliary table file's unit; with IER -120 the number of the updated coefficient.
void xqier(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);

// The token header of action ACTP ("fm", "sm", "bs", "ud") and numbers ACTNO1, ACTNO2: FM<n>,
// SME<eq>V<var>, BSE<eq>V<var>, UD<n>, blank-padded into THISHEADER with its length.
void xqierheader(std::string_view actp,
                 std::int32_t actno1,
                 std::int32_t actno2,
                 std::span<char> thisheader,
                 std::int32_t& lenthisheader,
                 ErrorText& errmes);
