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
// values yet, so the run stops with "E-Coeff not allocated".
using xqutp_fn = void (*)(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                          ErrorText& errmes);
void default_xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                   ErrorText& errmes);
inline xqutp_fn xqutp = &default_xqutp;

// The pointer sets at the values of variable vcno, in the member of its rank (1 for a scalar).
// Default: each variable's values live in a vector of this folder, made with the variable's size on
// first use, single and double precision.
using xqvtp_fn = void (*)(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                          ErrorText& errmes);
void default_xqvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                   ErrorText& errmes);
inline xqvtp_fn xqvtp = &default_xqvtp;

// Puts every hook back to its default and empties the default variable storage (tests only).
void reset_for_tests();

}  // namespace solver_hooks
