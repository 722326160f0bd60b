// Allocation of FENMOR's coefficients by number: the dispatcher by range and one range routine per
// storage module, which give a coefficient its array at the current set sizes and fill it.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "model/store/store_registry.hpp"

// Every routine: the size check (xqtarsz2) first; a number of the range without an array returns;
// ALLOC allocates at the extents of ssz (or the arm's constants); INIT fills with xqincf::incfrl
// when xqincf::incflg is set (an integer coefficient takes it truncated, clamped to 4-byte
// integers, NaN as 0). An array already allocated, a byte count beyond 64 bits or memory not
// granted stops with the routine's label, alloc_err_id and status 5014, nothing written.
namespace fenmor_c5 {
// Hands the call to the range routine of csno; another number: "E-Unexpected CSNO" under "SSAL1C".
void ssal1c(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
            ErrorText& errmes);
}  // namespace fenmor_c5
namespace fenmor_c51 {
void ssal1c1(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes);
}  // namespace fenmor_c51
namespace fenmor_c52 {
void ssal1c2(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes);
}  // namespace fenmor_c52
namespace fenmor_c53 {
void ssal1c3(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes);
}  // namespace fenmor_c53
namespace fenmor_c54 {
void ssal1c4(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes);
}  // namespace fenmor_c54
namespace fenmor_c55 {
void ssal1c5(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes);
}  // namespace fenmor_c55

namespace store_alloc {
// Tests only: when N > 0, the Nth memory request from now on fails as if memory were not granted
// (counted down by every request; 0 turns it off).
inline std::int64_t fail_request = 0;
// Allocates the entry's array at the current extents of ssz (one element for rank 0): 0, or the
// status 5014 when it is already allocated, its byte count does not fit in 64 bits or memory is
// not granted (nothing allocated then). An entry without an array gives 0.
std::int32_t allocate_array(const store_registry::entry& e, const FArray<std::int32_t, 1>& ssz);
// The stop of a failed allocation: the label blank-padded to 10 characters, errmes, alloc_err_id
// and the status.
void alloc_stop(std::string_view label, std::int32_t status, ErrorText& errmes);
// An entry whose array is allocated is left as it is; another is allocated at the current
// extents, a failure stopping under the label with status 5014.
void allocate_missing(const store_registry::entry& e, std::string_view label, const FArray<std::int32_t, 1>& ssz,
                      ErrorText& errmes);
// The value an integer coefficient receives for fill value v: truncated toward zero, clamped to
// the 4-byte integer range, NaN as 0.
std::int32_t integer_fill(float v);
}  // namespace store_alloc
