// Views of FENMOR's coefficients by number over the store registry: the dispatcher by range and
// one range routine per storage module, each serving the coefficients of its range that have an
// array.
#include "model/store/coef_views.hpp"

#include <type_traits>
#include <variant>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/xqbas1.hpp"

namespace store_views {

// Resolves coefficient numbers to storage through the registry in fenmor_store and hands the
// arrays out in two ways. The dispatcher picks a range routine by number, and that routine finds
// the entry within its own range and points one slot of the caller's pointer sets at the whole
// array. The other way is bind, which checks type, rank and storage size against the extents as
// they are now and returns raw storage from which typed views are built. Nothing is cached here,
// so each call sees the current allocation and set sizes. A failed lookup or check ends in a stop.
const store_registry::entry* coefficient(std::int32_t csno) {
  return store_registry::find(fenmor_store::registry.coefficients, csno);
}

std::int32_t last_csno() { return store_registry::last_number(fenmor_store::registry.coefficients); }
std::int32_t last_vcno() { return store_registry::last_number(fenmor_store::registry.variables); }
store_registry::number_range csno_range(int k) { return store_registry::range(k, last_csno()); }
store_registry::number_range vcno_range(int k) { return store_registry::range(k, last_vcno()); }

namespace {

// The whole array with its own bounds; an unallocated array gives the empty view (no data, no
// extents), never an address it held before.
template <typename T, std::size_t R>
FArrayView<T, R> whole(FArray<T, R>& a) {
  return a.allocated() ? a.view() : FArrayView<T, R>();
}

// False for integer arrays and for the empty alternative, so a visitor can drop those at compile
// time.
template <typename P>
constexpr bool is_real_array = false;
template <std::size_t R>
constexpr bool is_real_array<FArray<float, R>*> = true;

// The whole array in the member of its rank.
template <std::size_t R>
void point(FArray<float, R>* a, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcipointers&) {
  // Members are counted from 0 and ranks from 1: a rank 2 array goes to member 1. The other
  // members keep what they held.
  std::get<R - 1>(xqbas1::members(cvrp)) = whole(*a);
}
template <std::size_t R>
void point(FArray<std::int32_t, R>* a, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcipointers& cvip) {
  std::get<R - 1>(xqbas1::members(cvip)) = whole(*a);
}

}  // namespace

Bound bind(const store_registry::entry* e, char type, std::int32_t rank, std::string_view table) {
  // The null test comes first because the other two read the entry.
  if (e == nullptr || e->type != type || e->rank != rank) kernel::storage_stop(table);
  Bound b;
  b.name = e->name;
  std::int64_t held = 0;
  std::visit(
      [&](auto a) {
        // The variant's empty alternative is not a pointer. It leaves data null and held 0, just
        // as an unallocated array does.
        if constexpr (std::is_pointer_v<decltype(a)>) {
          if (a != nullptr && a->allocated()) {
            b.data = a->data();
            held = a->size();
          }
        }
      },
      e->array);
  // Starting from 1 makes a scalar (rank 0) need one element, so an unallocated scalar stops
  // below.
  std::int64_t need = 1;
  for (std::size_t k = 0; k < static_cast<std::size_t>(rank); ++k) {
    const store_registry::extent& x = e->extents[k];
    // A positive set number takes that set's present size, so the same entry can bind to different
    // extents later in a run.
    b.extents[k] = x.set > 0 ? kernel::size(x.set) : x.constant;
    need *= b.extents[k];
  }
  // Extents 3 and 4 need 12 elements, so storage of 10 stops and storage of 15 passes. With an
  // extent of 0 the need is 0, and even unallocated storage binds, with null data.
  if (need > held) kernel::storage_stop(b.name);
  return b;
}

std::int32_t rank_of(std::int32_t n) {
  const store_registry::entry* e = coefficient(n);
  if (e == nullptr) kernel::storage_stop("the coefficient table");
  return e->rank;
}

kernel::View<float, 1> elements_of(const store_registry::entry* e, std::string_view table) {
  if (e == nullptr) kernel::storage_stop(table);
  // The entry's own rank is passed, so the rank test cannot fail and only the element type and
  // storage size are checked.
  const Bound b = bind(e, 'r', e->rank, table);
  std::int64_t count = 1;
  // Extents 4 and 5 give 20, and rank 0 gives 1. bind has already made sure that the storage holds
  // this many.
  for (std::size_t k = 0; k < static_cast<std::size_t>(e->rank); ++k) count *= b.extents[k];
  return kernel::View<float, 1>(static_cast<float*>(b.data), {count}, b.name);
}

bool point_real_slot(const store_registry::entry& e, xqbas1::tpcsvcrpointers& cvrp) {
  bool done = false;
  std::visit(
      [&]<typename P>(P a) {
        if constexpr (is_real_array<P>) {
          // Only fills the parameter list of point, whose real overload ignores the integer set.
          xqbas1::tpcsvcipointers unused;
          point(a, cvrp, unused);
          // Set for an unallocated real array too: its slot then holds the empty view and the
          // result is still true.
          done = true;
        }
      },
      e.array);
  return done;
}

bool point_slot(const store_registry::entry& e,
                xqbas1::tpcsvcrpointers& cvrp,
                xqbas1::tpcsvcipointers& cvip) {
  if (std::holds_alternative<std::monostate>(e.array)) return false;
  std::visit(
      [&](auto a) {
        // The test is still needed after the early return, since the visitor must compile for the
        // empty alternative as well.
        if constexpr (std::is_pointer_v<decltype(a)>) point(a, cvrp, cvip);
      },
      e.array);
  return true;
}

void unexpected_number(std::string_view label, std::string_view text, std::span<char> errmes) {
  // The stop reads its message back from errmes, so a short buffer shortens the reported text: 5
  // characters leave "E-Une".
  assign_text(errmes, text);
  const FixedText<10> caller(label);
  termination::error_stop(caller.view(), std::string_view(errmes.data(), errmes.size()), termination::user_err_id);
}

}  // namespace store_views

namespace {

// The range routine of range r: the arm of csno points its slot; a number of the range
// without an array, or outside the range, stops under the routine's label.
void range_view(store_registry::number_range r,
                std::string_view label,
                std::int32_t csno,
                xqbas1::tpcsvcrpointers& cvrp,
                xqbas1::tpcsvcipointers& cvip,
                std::span<char> errmes) {
  const store_registry::entry* e = store_registry::find_in(fenmor_store::registry.coefficients, r.first, r.last, csno);
  // The null test must stay first, because point_slot takes the entry by reference.
  if (e == nullptr || !store_views::point_slot(*e, cvrp, cvip))
    store_views::unexpected_number(label, "E-Unexpected CSNO", errmes);
}

}  // namespace

namespace fenmor_c3 {
void ssctp(std::int32_t csno,
           xqbas1::tpcsvcrpointers& cvrp,
           xqbas1::tpcsvcdpointers& cvdp,
           xqbas1::tpcsvcipointers& cvip,
           xqbas1::tpcscpointers& cscp,
           std::span<char> errmes) {
  // The order is that of the ranges: number 301 belongs to range 2 and so to ssctp2. A misplaced
  // routine would not find the number in its own range and would stop. One element type serves the
  // table, so all five signatures must stay identical.
  static constexpr decltype(&fenmor_c31::ssctp1) arms[] = {&fenmor_c31::ssctp1, &fenmor_c32::ssctp2, &fenmor_c33::ssctp3,
                                                          &fenmor_c34::ssctp4, &fenmor_c35::ssctp5};
  if (!store_registry::by_range(arms, csno, store_views::last_csno(), csno, cvrp, cvdp, cvip, cscp, errmes))
    store_views::unexpected_number("SSCTP", "E-Unexpected CSNO", errmes);
}
}  // namespace fenmor_c3

namespace fenmor_c31 {
// The unnamed sets are left untouched and are taken only to fit the dispatcher's table.
void ssctp1(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers&,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers&,
            std::span<char> errmes) {
  range_view(store_views::csno_range(1), "SSCTP1", csno, cvrp, cvip, errmes);
}
}  // namespace fenmor_c31

namespace fenmor_c32 {
void ssctp2(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers&,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers&,
            std::span<char> errmes) {
  range_view(store_views::csno_range(2), "SSCTP2", csno, cvrp, cvip, errmes);
}
}  // namespace fenmor_c32

namespace fenmor_c33 {
void ssctp3(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers&,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers&,
            std::span<char> errmes) {
  range_view(store_views::csno_range(3), "SSCTP3", csno, cvrp, cvip, errmes);
}
}  // namespace fenmor_c33

namespace fenmor_c34 {
void ssctp4(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers&,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers&,
            std::span<char> errmes) {
  range_view(store_views::csno_range(4), "SSCTP4", csno, cvrp, cvip, errmes);
}
}  // namespace fenmor_c34

namespace fenmor_c35 {
void ssctp5(std::int32_t csno,
            xqbas1::tpcsvcrpointers& cvrp,
            xqbas1::tpcsvcdpointers&,
            xqbas1::tpcsvcipointers& cvip,
            xqbas1::tpcscpointers&,
            std::span<char> errmes) {
  // The range index here must agree with this routine's place in the dispatcher's table, and the
  // label is what a stop reports.
  range_view(store_views::csno_range(5), "SSCTP5", csno, cvrp, cvip, errmes);
}
}  // namespace fenmor_c35
