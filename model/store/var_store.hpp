// The variable arrays of FENMOR by number: their allocation at the current set sizes
// (fenmor_v5::ssalvc), their views (fenmor_v3::ssvtp) and their release (fenmor_v6::ssdavc), each a
// dispatcher over the two ranges 1-300 and 301-418.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "har/pointer_set.hpp"

// Allocation: mmnst only bounds ssz, which gives the current size of every set. Each variable of
// the range in ascending number: the size check xqtarsz2("vc", n) first; an allocated array is
// left as it is (bounds and values); another gets lower bound 1 and the current size of its set
// in every dimension (one element for a scalar, 1:1 in the first dimension of variable 178).
// A byte count beyond 64 bits or memory not granted leaves the array unallocated and stops with
// the piece's label, alloc_err_id and status 5014; when that stop returns, the next variable
// follows.
namespace fenmor_v5 {
void ssalvc(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // both pieces
}
namespace fenmor_v51 {
void ssalvc1(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 1 to 300 ("SSALVC1")
}
namespace fenmor_v52 {
void ssalvc2(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 301 to 418 ("SSALVC2")
}

// Lookup: member K of cvrp (K the rank of the variable's array, 1 for a scalar) views the whole
// array with its own bounds; nothing else is written and cvdp is passed on unchanged. An array
// that is not allocated gives the empty view (no data, zero extents), never a stale address. A
// number outside the routine's range: "E-Unexpected VCNO" into errmes (blank-padded or cut to its
// length) and the stop under the routine's label, user_err_id; when the stop returns, the sets
// are untouched.
namespace fenmor_v3 {
void ssvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
           std::span<char> errmes);  // 1 to 418, by range ("SSVTP")
}
namespace fenmor_v31 {
void ssvtp1(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 1 to 300 ("SSVTP1")
}
namespace fenmor_v32 {
void ssvtp2(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 301 to 418 ("SSVTP2")
}

// Release: every allocated array of the range is freed, in ascending number; errmes is not used.
namespace fenmor_v6 {
void ssdavc(ErrorText& errmes);  // both pieces
}
namespace fenmor_v61 {
void ssdavc1(ErrorText& errmes);  // 1 to 300
}
namespace fenmor_v62 {
void ssdavc2(ErrorText& errmes);  // 301 to 418
}
