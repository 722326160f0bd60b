// The library's views of model storage by number: xqctp (current values of a coefficient), xqutp
// (its updated copy) and xqvtp (a variable), each pointing one member of the caller's pointer sets
// at the object's storage and every other member 1 to 7 at its dummy.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "har/pointer_set.hpp"

// errmes: the caller's error buffer of any length (a message is blank-padded or cut to it); the
// overloads take the library's 70-character buffer.

// The four sets are first pointed at their dummies. A CSNO outside the coefficient table stops
// with "E-Unexpected CSNO" under "SSCTP" (user_err_id), nothing read. An unallocated coefficient
// writes its number and name and stops with "E-Coeff not allocated" (prog_err_id). A
// string-valued one is viewed in its character store (chcsmem, or chcsmemps for a post-simulation
// one) as pcvalues1, from its first character to the store's end, renumbered from 1; a first
// position below 1 or past the end plus 1, or a store not allocated, stops with "E-String store
// position out of range" (prog_err_id); the end plus 1 gives an empty view. Any other goes to
// fenmor_c3::ssctp. The double-precision mode is refused ("E-Double-precision coefficients not
// supported"): its twins are never allocated.
void xqctp(std::int32_t csno,
           xqbas1::tpcsvcrpointers& cvrp,
           xqbas1::tpcsvcdpointers& cvdp,
           xqbas1::tpcsvcipointers& cvip,
           xqbas1::tpcscpointers& cscp,
           std::span<char> errmes);

// cvrp and cvdp are first pointed at their dummies, then fenmor_u3::ssutp points the member of the
// update array's rank. The updated copy's allocated flag is not tested (a test that only the
// interpreting program makes); cvdp is never filled, the double-precision mode being refused by
// the allocation of the update arrays.
void xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, std::span<char> errmes);

// The four sets are first pointed at their dummies, then fenmor_v3::ssvtp points the member of the
// variable's rank in cvrp; there is no allocated test for variables.
void xqvtp(std::int32_t vcno,
           xqbas1::tpcsvcrpointers& cvrp,
           xqbas1::tpcsvcdpointers& cvdp,
           xqbas1::tpcsvcipointers& cvip,
           xqbas1::tpcscpointers& cscp,
           std::span<char> errmes);

inline std::span<char> error_buffer(ErrorText& errmes) { return std::span<char>(&errmes(1), ErrorText::size()); }
inline void xqctp(std::int32_t csno,
                  xqbas1::tpcsvcrpointers& cvrp,
                  xqbas1::tpcsvcdpointers& cvdp,
                  xqbas1::tpcsvcipointers& cvip,
                  xqbas1::tpcscpointers& cscp,
                  ErrorText& errmes) {
  xqctp(csno, cvrp, cvdp, cvip, cscp, error_buffer(errmes));
}
inline void xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                  ErrorText& errmes) {
  xqutp(csno, cvrp, cvdp, error_buffer(errmes));
}
inline void xqvtp(std::int32_t vcno,
                  xqbas1::tpcsvcrpointers& cvrp,
                  xqbas1::tpcsvcdpointers& cvdp,
                  xqbas1::tpcsvcipointers& cvip,
                  xqbas1::tpcscpointers& cscp,
                  ErrorText& errmes) {
  xqvtp(vcno, cvrp, cvdp, cvip, cscp, error_buffer(errmes));
}
