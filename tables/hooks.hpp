// Every call of the model tables into a higher folder goes through one of these hooks: a function
// pointer whose default (tables/hooks.cpp) is what the run does while the owning folder has
// nothing to do; the owner sets it in its install(). Callers in tables/ call tables_hooks::name.
#pragma once

#include <cstdint>
#include <span>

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

// jqsstp, jqsssp, jqscsp: the post-simulation flag ("n" or "y", blank-padded into PSIMCH) of set
// SETNO, subset relation SSNO or coefficient CSNO; "n" for a number of 0 or less. Defaults: the
// stored flag of the model tables (jqxqcom1 stpostsim, sspostsim, cspostsim); a number past the
// table stops with "E-Unexpected SETNO" ("SSNO", "CSNO"), a stored flag other than "n" and "y"
// is shown and stops with "E-Invalid value for STPOSTSIM" ("SSPOSTSIM", "CSPOSTSIM").
using flag_fn = void (*)(std::int32_t number, std::span<char> psimch, ErrorText& errmes);
void default_jqsstp(std::int32_t setno, std::span<char> psimch, ErrorText& errmes);
void default_jqsssp(std::int32_t ssno, std::span<char> psimch, ErrorText& errmes);
void default_jqscsp(std::int32_t csno, std::span<char> psimch, ErrorText& errmes);
inline flag_fn jqsstp = &default_jqsstp;
inline flag_fn jqsssp = &default_jqsssp;
inline flag_fn jqscsp = &default_jqscsp;

// Puts every hook back to its default (tests only).
void reset_for_tests();

}  // namespace tables_hooks
