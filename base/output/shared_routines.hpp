// Routines of other modules that the run-time base needs whole: the translator's refusal jqcnsi, the
// header array marks of the unit table; with the state of
// higher modules that the base reads (base/run/shared_state.hpp) and the job services (kqjobs).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/run/shared_state.hpp"

// Translator routine that must not run in this program: reports and returns an error.
void jqcnsi(ErrorText& errmes);

// Header array marks of the unit table and the in-memory header index.
namespace kqbas1_procedures {
void setkqishafile(std::int32_t unit, bool ishafile, ErrorText& errmes);
void getkqishafile(std::int32_t unit, bool& ishafile, ErrorText& errmes);
}  // namespace kqbas1_procedures
// Puts the shared state back (servant flags, statement unit, seed array) and frees the
// duplicate-name table (tests only).
void neighbours_reset_for_tests();
