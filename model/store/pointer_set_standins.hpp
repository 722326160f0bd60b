// Stand-ins for the pointer-set initialisers of module xqbas1 that the model tables do not hold yet:
// slots 1 to 7 of each set pointed at one-element dummies, so that no slot is left undefined.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "har/pointer_set.hpp"

namespace xqbas1 {

using tpcsvcrpointers = pointer_set<float>;         // single-precision slots prvalues1..15
using tpcsvcdpointers = pointer_set<double>;        // double-precision slots pdvalues1..15
using tpcsvcipointers = pointer_set<std::int32_t>;  // integer slots pivalues1..15
using tpcscpointers = pointer_set<char>;            // character slot pcvalues1 (ref[0])

// The dummies: element k - 1 is the one-element dummy of rank k (tempra1 to tempra7 and the like).
inline float tempra[7] = {};
inline double tempda[7] = {};
inline std::int32_t tempia[7] = {};
inline char tempca1[1] = {' '};

// Point slots 1 to 7 (the character set: its one slot) at the dummies; slots 8 to 15 are not
// touched and errmes is not written.
void xqinitspv3(tpcsvcrpointers& cvrp, ErrorText& errmes);
void xqinitdpv3(tpcsvcdpointers& cvdp, ErrorText& errmes);
void xqinitipv3(tpcsvcipointers& cvip, ErrorText& errmes);
void xqinitcp(tpcscpointers& cscp, ErrorText& errmes);

}  // namespace xqbas1
