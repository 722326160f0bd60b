// Views of FENMOR's coefficients by number: the dispatcher fenmor_c3::ssctp and the range routines
// fenmor_c31::ssctp1 to fenmor_c35::ssctp5, which point one slot of the caller's pointer sets at a
// coefficient's array (a real array in the slot of its rank in cvrp, an integer one in cvip), and
// the slot helpers that the variable and update views share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "har/pointer_set.hpp"
#include "model/frames/kernel.hpp"
#include "model/store/store_registry.hpp"

// All six take: csno, the coefficient number (in); cvrp, cvdp, cvip, cscp, the caller's pointer
// sets (cvrp and cvip updated, cvdp and cscp passed on unchanged); errmes, the caller's error
// buffer of any length (written only on an unexpected number). A number without an array stops
// the run with "E-Unexpected CSNO" under the routine's label.
namespace fenmor_c3 {
void ssctp(std::int32_t csno,
           xqbas1::tpcsvcrpointers& cvrp,
           xqbas1::tpcsvcdpointers& cvdp,
           xqbas1::tpcsvcipointers& cvip,
           xqbas1::tpcscpointers& cscp,
           std::span<char> errmes);  // 1 to 1205, by range ("SSCTP")
}
namespace fenmor_c31 {
void ssctp1(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            std::span<char> errmes);  // 1 to 300 ("SSCTP1")
}
namespace fenmor_c32 {
void ssctp2(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            std::span<char> errmes);  // 301 to 600 ("SSCTP2")
}
namespace fenmor_c33 {
void ssctp3(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            std::span<char> errmes);  // 601 to 900 ("SSCTP3")
}
namespace fenmor_c34 {
void ssctp4(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            std::span<char> errmes);  // 901 to 1200 ("SSCTP4")
}
namespace fenmor_c35 {
void ssctp5(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers& cvdp,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers& cscp,
            std::span<char> errmes);  // 1201 to 1205 ("SSCTP5")
}

namespace store_views {

// FENMOR's store entry of coefficient csno (its type, extents and array), or nullptr.
const store_registry::entry* coefficient(std::int32_t csno);

// The array of coefficient csno with the element type and rank the caller's body was written for;
// the run stops when the store holds it otherwise. Bodies reach arrays this way rather than through
// the generated store headers.
template <typename T, std::size_t R>
FArray<T, R>& coefficient_array(std::int32_t csno) {
  const store_registry::entry* e = coefficient(csno);
  FArray<T, R>* const* a = e != nullptr ? std::get_if<FArray<T, R>*>(&e->array) : nullptr;
  if (a == nullptr || *a == nullptr) kernel::storage_stop("the coefficient table");
  return **a;
}

// Points the member of the entry's array (its rank's member of cvrp or cvip) at the whole array;
// false for an entry without an array, which changes nothing.
bool point_slot(const store_registry::entry& e,
                xqbas1::tpcsvcrpointers& cvrp,
                xqbas1::tpcsvcipointers& cvip);

// Points the member of cvrp of the entry's rank at its single-precision array; false for an entry
// without one, which changes nothing.
bool point_real_slot(const store_registry::entry& e, xqbas1::tpcsvcrpointers& cvrp);

// A slot set for an array that is not allocated is the empty view: no data and zero extents.

// "E-Unexpected CSNO" into errmes (blank-padded or cut to its length) and the stop under the
// label blank-padded to 10 characters, error type user_err_id.
void unexpected_number(std::string_view label, std::string_view text, std::span<char> errmes);

}  // namespace store_views
