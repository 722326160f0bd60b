// The table of Command-file statement patterns and xqrcmf, which reads the Command file against it.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

using StatementPattern = FixedText<256>;

// The most patterns the table may hold.
inline constexpr std::int32_t mscmd = 130;

// The statement patterns in table order, as built now (debug switch 130 adds "path" to "method").
std::vector<StatementPattern> command_file_patterns();

// Builds the table and has cmrdf read the line store against it: prelim true counts, false stores;
// after the storing pass the line store is released, or, when a statement was refused, the run stops.
void xqrcmf(bool prelim, ErrorText& errmes);
