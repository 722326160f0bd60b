// The variable arrays of FENMOR by number over the store registry: allocation, views and release,
// one generic arm per piece serving the variables of its range.
#include "model/store/var_store.hpp"

#include <string_view>

#include "tables/object_sizes.hpp"
#include "model/store/coef_alloc.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"

namespace {

const store_registry::entry* variable(store_registry::number_range r, std::int32_t vcno) {
  // The bounds keep each piece to its own numbers: 301 asked of range 1 gives nullptr although
  // range 2 serves it.
  return store_registry::find_in(fenmor_store::registry.variables, r.first, r.last, vcno);
}

void range_alloc(store_registry::number_range r, std::string_view label, const FArray<std::int32_t, 1>& ssz,
                 ErrorText& errmes) {
  // Walks the numbers, not the registry entries, so that the size check runs for every number of
  // the range, even one without an entry. errmes is not tested after it: allocation follows
  // whenever the check returns.
  for (std::int32_t n = r.first; n <= r.last; ++n) {
    xqtarsz2("vc", n, errmes);
    if (const store_registry::entry* e = variable(r, n)) store_alloc::allocate_missing(*e, label, ssz, errmes);
  }
}

void range_view(store_registry::number_range r, std::string_view label, std::int32_t vcno,
                xqbas1::tpcsvcrpointers& cvrp, std::span<char> errmes) {
  const store_registry::entry* e = variable(r, vcno);
  // The null test must come first, since the entry is dereferenced next; an entry that
  // point_real_slot refuses ends in the same stop as a missing one.
  if (e == nullptr || !store_views::point_real_slot(*e, cvrp))
    store_views::unexpected_number(label, "E-Unexpected VCNO", errmes);
}

void range_release(store_registry::number_range r) {
  // Entries that hold no allocated array are passed over by release, so a second call, or one
  // after a partial allocation, does nothing for them.
  for (const store_registry::entry& e : store_registry::entries_in(fenmor_store::registry.variables, r.first, r.last))
    store_registry::release(e);
}

}  // namespace

namespace fenmor_v5 {
void ssalvc(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  fenmor_v51::ssalvc1(mmnst, ssz, errmes);
  fenmor_v52::ssalvc2(mmnst, ssz, errmes);
}
}  // namespace fenmor_v5
namespace fenmor_v51 {
void ssalvc1(std::int32_t, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  range_alloc(store_views::vcno_range(1), "SSALVC1", ssz, errmes);
}
}  // namespace fenmor_v51
namespace fenmor_v52 {
void ssalvc2(std::int32_t, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  range_alloc(store_views::vcno_range(2), "SSALVC2", ssz, errmes);
}
}  // namespace fenmor_v52

namespace fenmor_v3 {
void ssvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, std::span<char> errmes) {
  // Position is the range number less one, so the order matters: 301 gives (301 - 1) / 300 + 1 = 2
  // and calls arms[1], ssvtp2. Each arm must share the signature of ssvtp1.
  static constexpr decltype(&fenmor_v31::ssvtp1) arms[] = {&fenmor_v31::ssvtp1, &fenmor_v32::ssvtp2};
  // The first vcno selects the arm and the second is forwarded to it. Number 0 reaches no arm, so
  // its stop carries this routine's label, not a piece's.
  if (!store_registry::by_range(arms, vcno, store_views::last_vcno(), vcno, cvrp, cvdp, errmes))
    store_views::unexpected_number("SSVTP", "E-Unexpected VCNO", errmes);
}
}  // namespace fenmor_v3
namespace fenmor_v31 {
void ssvtp1(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(store_views::vcno_range(1), "SSVTP1", vcno, cvrp, errmes);
}
}  // namespace fenmor_v31
namespace fenmor_v32 {
void ssvtp2(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(store_views::vcno_range(2), "SSVTP2", vcno, cvrp, errmes);
}
}  // namespace fenmor_v32

namespace fenmor_v6 {
void ssdavc(ErrorText& errmes) {
  // Views obtained earlier through ssvtp refer to freed storage after this and must be looked up
  // again.
  fenmor_v61::ssdavc1(errmes);
  fenmor_v62::ssdavc2(errmes);
}
}  // namespace fenmor_v6
namespace fenmor_v61 {
void ssdavc1(ErrorText&) { range_release(store_views::vcno_range(1)); }
}  // namespace fenmor_v61
namespace fenmor_v62 {
void ssdavc2(ErrorText&) { range_release(store_views::vcno_range(2)); }
}  // namespace fenmor_v62
