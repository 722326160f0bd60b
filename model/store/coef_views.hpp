// Views of FENMOR's coefficients by number: the dispatcher fenmor_c3::ssctp and the range routines
// fenmor_c31::ssctp1 to fenmor_c35::ssctp5, which point one slot of the caller's pointer sets at a
// coefficient's array (a real array in the slot of its rank in cvrp, an integer one in cvip), and
// the slot helpers that the variable and update views share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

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
// The last coefficient and variable numbers of the store, and range k of each (see store_registry::range):
// the update arrays are numbered as their coefficients.
std::int32_t last_csno();
std::int32_t last_vcno();
store_registry::number_range csno_range(int k);
store_registry::number_range vcno_range(int k);

// The storage of an entry bound over its extents as they are now (a set's current size, a constant
// as it is); the data is null where no element is held.
struct Bound {
  void* data = nullptr;
  std::array<std::int64_t, kernel::max_rank> extents{};
  std::string_view name;
};
// Binds entry e (nullptr: none), which must hold an array of element type `type` ('r' or 'i') and
// rank `rank` (0 for one element), else the run stops naming `table`; storage smaller than the
// extents stops the run naming the array.
Bound bind(const store_registry::entry* e, char type, std::int32_t rank, std::string_view table);

template <typename T, std::size_t R>
kernel::View<T, R> view_of(const Bound& b) {
  std::array<std::int64_t, R> ext{};
  for (std::size_t k = 0; k < R; ++k) ext[k] = b.extents[k];
  return kernel::View<T, R>(static_cast<T*>(b.data), ext, b.name);
}

// Coefficient n as a view of rank R over the extents and under the name its store entry gives
// (a scalar: R = 0); the run stops when the entry holds no real array of rank R.
template <std::size_t R>
kernel::View<float, R> coef(std::int32_t n) {
  return view_of<float, R>(bind(coefficient(n), 'r', static_cast<std::int32_t>(R), "the coefficient table"));
}
// The same for a 4-byte integer coefficient.
template <std::size_t R>
kernel::View<std::int32_t, R> int_coef(std::int32_t n) {
  return view_of<std::int32_t, R>(bind(coefficient(n), 'i', static_cast<std::int32_t>(R), "the coefficient table"));
}

// The number of arguments of coefficient n's store entry; the run stops when it has none.
std::int32_t rank_of(std::int32_t n);

// f(coef<R>(n)) for the rank R that coefficient n's store entry gives: for the forms whose table
// rows name coefficients of several ranks.
template <typename F>
void with_coef(std::int32_t n, F&& f) {
  const std::int32_t rank = rank_of(n);
  [&]<std::size_t... R>(std::index_sequence<R...>) {
    if (!((rank == static_cast<std::int32_t>(R) ? (f(coef<R>(n)), true) : false) || ...))
      kernel::storage_stop("the coefficient table");
  }(std::make_index_sequence<kernel::max_rank + 1>{});
}

// Every element of entry e (a real array of any rank) in storage order, the first index fastest, as
// one view of rank 1 over the count its extents give now: for the forms that go element by element.
kernel::View<float, 1> elements_of(const store_registry::entry* e, std::string_view table);
// Coefficient n so.
inline kernel::View<float, 1> elements(std::int32_t n) { return elements_of(coefficient(n), "the coefficient table"); }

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
