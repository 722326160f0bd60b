// Every call of the simulation folder into a higher folder goes through one of these hooks: a
// function pointer whose default (solver/hooks.cpp) is what the run does while the owner has nothing
// to do; the owner sets it in its install(). Callers in solver/ call solver_hooks::name.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace solver_hooks {

// ---- checks that the step organiser hands over to ----
// The homogeneity check of the column-sorted Equations-file matrix (homotest::xqhomot). Default: stops
// with an internal error naming it.
using xqhomot_fn = void (*)(std::int32_t mmnz, std::int32_t eqnz, FArrayView<const float, 1> eqcoef,
                            FArrayView<const std::int32_t, 1> eqrow, FArrayView<const std::int32_t, 1> eqcol,
                            std::string_view prognv, ErrorText& errmes);
void default_xqhomot(std::int32_t mmnz, std::int32_t eqnz, FArrayView<const float, 1> eqcoef,
                     FArrayView<const std::int32_t, 1> eqrow, FArrayView<const std::int32_t, 1> eqcol,
                     std::string_view prognv, ErrorText& errmes);
inline xqhomot_fn xqhomot = &default_xqhomot;

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace solver_hooks
