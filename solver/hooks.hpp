// Every call of the simulation folder into a higher folder goes through one of these hooks: a
// function pointer whose default (solver/hooks.cpp) is what the run does while the owner has nothing
// to do; the owner sets it in its install(). Callers in solver/ call solver_hooks::name.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "har/pointer_set.hpp"

namespace solver_hooks {

// ---- generated model store (model/store) ----
// The pointer sets at the updated values of coefficient csno. Default: no coefficient has updated
// values, so the run stops with "E-Coeff not allocated".
using xqutp_fn = void (*)(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                          ErrorText& errmes);
void default_xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                   ErrorText& errmes);
inline xqutp_fn xqutp = &default_xqutp;

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace solver_hooks
