// Every call of the model tables into a higher folder goes through one of these hooks: a function
// pointer whose default (tables/hooks.cpp) is what the run does while the owning folder has
// nothing to do; the owner sets it in its install(). Callers in tables/ call tables_hooks::name.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "har/pointer_set.hpp"

namespace tables_hooks {

// ---- generated model store (model/store) ----
// xqctp: points the four pointer sets at the current values of coefficient CSNO (the values of
// an integer coefficient of rank 1 in the first view of the integer set). Default: no coefficient
// is allocated, so the run stops with "E-Coeff not allocated".
using xqctp_fn = void (*)(std::int32_t csno,
                          xqbas1::tpcsvcrpointers& cvrp,
                          xqbas1::tpcsvcdpointers& cvdp,
                          xqbas1::tpcsvcipointers& cvip,
                          xqbas1::tpcscpointers& cvcp,
                          ErrorText& errmes);
void default_xqctp(std::int32_t csno,
                   xqbas1::tpcsvcrpointers& cvrp,
                   xqbas1::tpcsvcdpointers& cvdp,
                   xqbas1::tpcsvcipointers& cvip,
                   xqbas1::tpcscpointers& cvcp,
                   ErrorText& errmes);
inline xqctp_fn xqctp = &default_xqctp;

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace tables_hooks
