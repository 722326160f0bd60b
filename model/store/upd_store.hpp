// The update arrays of FENMOR's updated coefficients by number: their allocation at the current
// set sizes with the flag pass (fenmor_u5::ssaluc), their views (fenmor_u3::ssutp) and their
// release (fenmor_u6::ssdauc), each a dispatcher over the five coefficient ranges.
#pragma once

#include <cstdint>
#include <span>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "har/pointer_set.hpp"

// Allocation: mmnst only bounds ssz, which gives the current size of every set. The store holds
// single-precision update arrays only, so with xqbas1::usedoubleu set the run stops first with
// "E-Double-precision model data is not supported" under "SSALUC" (user_err_id), nothing
// allocated. Each piece, for the updated coefficients of its range in ascending number: an
// allocated array is left as it is (bounds and values); another gets lower bound 1 and the
// current size of its set in every dimension (one element for a scalar). A byte count beyond
// 64 bits or memory not granted leaves the array unallocated and stops with the piece's label,
// alloc_err_id and status 5014; when that stop returns, the next coefficient follows. The flag
// pass then sets csucisallocated(CSNO) true, for CSNO 1 to numcs, where csiufm(CSNO) is "y" and
// the store holds the coefficient's update array allocated; other entries keep their value.
namespace fenmor_u5 {
void ssaluc(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);
}
namespace fenmor_u51 {
void ssaluc1(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 1 to 300 ("SSALUC1")
}
namespace fenmor_u52 {
void ssaluc2(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 301 to 600 ("SSALUC2")
}
namespace fenmor_u53 {
void ssaluc3(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 601 to 900: none
}
namespace fenmor_u54 {
void ssaluc4(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 901 to 1200 ("SSALUC4")
}
namespace fenmor_u55 {
void ssaluc5(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes);  // 1201 to 1205: none
}

// Lookup: member R of cvrp (R the rank of the update array, 1 for a scalar) views the whole
// single-precision update array with its own bounds; nothing else is written and cvdp is passed
// on unchanged. An array that is not allocated gives the empty view (no data, zero extents),
// never a stale address. A number without an update array in the routine's range, or outside
// it: "E-Unexpected CSNO" into errmes (blank-padded or cut to its length) and the stop under the
// routine's label, user_err_id; when the stop returns, the sets are untouched.
namespace fenmor_u3 {
void ssutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
           std::span<char> errmes);  // 1 to 1205, by range ("SSUTP")
}
namespace fenmor_u31 {
void ssutp1(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 1 to 300 ("SSUTP1")
}
namespace fenmor_u32 {
void ssutp2(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 301 to 600 ("SSUTP2")
}
namespace fenmor_u33 {
void ssutp3(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 601 to 900, no member: always stops ("SSUTP3")
}
namespace fenmor_u34 {
void ssutp4(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 901 to 1200 ("SSUTP4")
}
namespace fenmor_u35 {
void ssutp5(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
            std::span<char> errmes);  // 1201 to 1205, no member: always stops ("SSUTP5")
}

// Release: every allocated update array of the range is freed, in ascending number; then
// csucisallocated is cleared for CSNO 1 to numcs (within the table). errmes is not used.
namespace fenmor_u6 {
void ssdauc(ErrorText& errmes);
}
namespace fenmor_u61 {
void ssdauc1(ErrorText& errmes);  // 1 to 300
}
namespace fenmor_u62 {
void ssdauc2(ErrorText& errmes);  // 301 to 600
}
namespace fenmor_u63 {
void ssdauc3(ErrorText& errmes);  // 601 to 900: none
}
namespace fenmor_u64 {
void ssdauc4(ErrorText& errmes);  // 901 to 1200
}
namespace fenmor_u65 {
void ssdauc5(ErrorText& errmes);  // 1201 to 1205: none
}
