// The update arrays of FENMOR's updated coefficients by number over the store registry:
// allocation with the flag pass, views and release, one generic arm per piece serving the
// updated coefficients of its range.
#include "model/store/upd_store.hpp"

#include <algorithm>
#include <string_view>

#include "base/output/termination.hpp"
#include "model/store/coef_alloc.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/xqbas1.hpp"

namespace {

void range_alloc(store_registry::number_range r, std::string_view label, const FArray<std::int32_t, 1>& ssz,
                 ErrorText& errmes) {
  for (const store_registry::entry& e : store_registry::entries_in(fenmor_store::registry.updates, r.first, r.last))
    store_alloc::allocate_missing(e, label, ssz, errmes);
}

void range_view(store_registry::number_range r, std::string_view label, std::int32_t csno,
                xqbas1::tpcsvcrpointers& cvrp, std::span<char> errmes) {
  const store_registry::entry* e = store_registry::find_in(fenmor_store::registry.updates, r.first, r.last, csno);
  if (e == nullptr || !store_views::point_real_slot(*e, cvrp))
    store_views::unexpected_number(label, "E-Unexpected CSNO", errmes);
}

void range_release(store_registry::number_range r) {
  for (const store_registry::entry& e : store_registry::entries_in(fenmor_store::registry.updates, r.first, r.last)) store_registry::release(e);
}

// The table entries 1..numcs that both flag columns hold (a count past them is not read).
std::int32_t flag_count() {
  using namespace jqxqcom1;
  return static_cast<std::int32_t>(std::min<std::int64_t>({numcs, csiufm.size(), csucisallocated.size()}));
}

// Marks every coefficient that the model updates and whose update array is allocated. One whose
// allocation failed while the stop returned stays unmarked: the library would read its array.
void flag_pass() {
  using namespace jqxqcom1;
  const std::int32_t n = flag_count();
  for (std::int32_t csno = 1; csno <= n; ++csno) {
    if (csiufm(csno) != "y") continue;
    const store_registry::entry* e = store_registry::find(fenmor_store::registry.updates, csno);
    if (e != nullptr && store_registry::is_allocated(*e)) csucisallocated(csno) = true;
  }
}

}  // namespace

namespace fenmor_u5 {
void ssaluc(std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  if (xqbas1::usedoubleu) {
    // The store has no double-precision update arrays: the update statements and the lookup
    // work on the single-precision ones, which that mode would leave unallocated.
    errmes = "E-Double-precision model data is not supported";
    termination::error_stop("SSALUC    ", errmes.view(), termination::user_err_id);
    return;
  }
  fenmor_u51::ssaluc1(mmnst, ssz, errmes);
  fenmor_u52::ssaluc2(mmnst, ssz, errmes);
  fenmor_u53::ssaluc3(mmnst, ssz, errmes);
  fenmor_u54::ssaluc4(mmnst, ssz, errmes);
  fenmor_u55::ssaluc5(mmnst, ssz, errmes);
  flag_pass();
}
}  // namespace fenmor_u5
namespace fenmor_u51 {
void ssaluc1(std::int32_t, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  range_alloc(store_views::csno_range(1), "SSALUC1", ssz, errmes);
}
}  // namespace fenmor_u51
namespace fenmor_u52 {
void ssaluc2(std::int32_t, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  range_alloc(store_views::csno_range(2), "SSALUC2", ssz, errmes);
}
}  // namespace fenmor_u52
namespace fenmor_u53 {
void ssaluc3(std::int32_t, const FArray<std::int32_t, 1>&, ErrorText&) {}
}  // namespace fenmor_u53
namespace fenmor_u54 {
void ssaluc4(std::int32_t, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  range_alloc(store_views::csno_range(4), "SSALUC4", ssz, errmes);
}
}  // namespace fenmor_u54
namespace fenmor_u55 {
void ssaluc5(std::int32_t, const FArray<std::int32_t, 1>&, ErrorText&) {}
}  // namespace fenmor_u55

namespace fenmor_u3 {
void ssutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, std::span<char> errmes) {
  static constexpr decltype(&fenmor_u31::ssutp1) arms[] = {&fenmor_u31::ssutp1, &fenmor_u32::ssutp2, &fenmor_u33::ssutp3,
                                                          &fenmor_u34::ssutp4, &fenmor_u35::ssutp5};
  if (!store_registry::by_range(arms, csno, store_views::last_csno(), csno, cvrp, cvdp, errmes))
    store_views::unexpected_number("SSUTP", "E-Unexpected CSNO", errmes);
}
}  // namespace fenmor_u3
namespace fenmor_u31 {
void ssutp1(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(store_views::csno_range(1), "SSUTP1", csno, cvrp, errmes);
}
}  // namespace fenmor_u31
namespace fenmor_u32 {
void ssutp2(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(store_views::csno_range(2), "SSUTP2", csno, cvrp, errmes);
}
}  // namespace fenmor_u32
namespace fenmor_u33 {
void ssutp3(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  store_views::unexpected_number("SSUTP3", "E-Unexpected CSNO", errmes);
}
}  // namespace fenmor_u33
namespace fenmor_u34 {
void ssutp4(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(store_views::csno_range(4), "SSUTP4", csno, cvrp, errmes);
}
}  // namespace fenmor_u34
namespace fenmor_u35 {
void ssutp5(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  store_views::unexpected_number("SSUTP5", "E-Unexpected CSNO", errmes);
}
}  // namespace fenmor_u35

namespace fenmor_u6 {
void ssdauc(ErrorText& errmes) {
  fenmor_u61::ssdauc1(errmes);
  fenmor_u62::ssdauc2(errmes);
  fenmor_u63::ssdauc3(errmes);
  fenmor_u64::ssdauc4(errmes);
  fenmor_u65::ssdauc5(errmes);
  const auto n = std::min<std::int64_t>(jqxqcom1::numcs, jqxqcom1::csucisallocated.size());
  for (std::int64_t csno = 1; csno <= n; ++csno) jqxqcom1::csucisallocated(csno) = false;
}
}  // namespace fenmor_u6
namespace fenmor_u61 {
void ssdauc1(ErrorText&) { range_release(store_views::csno_range(1)); }
}  // namespace fenmor_u61
namespace fenmor_u62 {
void ssdauc2(ErrorText&) { range_release(store_views::csno_range(2)); }
}  // namespace fenmor_u62
namespace fenmor_u63 {
void ssdauc3(ErrorText&) {}
}  // namespace fenmor_u63
namespace fenmor_u64 {
void ssdauc4(ErrorText&) { range_release(store_views::csno_range(4)); }
}  // namespace fenmor_u64
namespace fenmor_u65 {
void ssdauc5(ErrorText&) {}
}  // namespace fenmor_u65
