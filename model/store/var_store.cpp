// The variable arrays of FENMOR by number over the store registry: allocation, views and release,
// one generic arm per piece serving the variables of its range.
#include "model/store/var_store.hpp"

#include <string_view>

#include "tables/object_sizes.hpp"
#include "model/store/coef_alloc.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"

namespace {

const store_registry::entry* variable(std::int32_t first, std::int32_t last, std::int32_t vcno) {
  return store_registry::find_in(fenmor_store::registry.variables, first, last, vcno);
}

void range_alloc(std::int32_t first, std::int32_t last, std::string_view label, const FArray<std::int32_t, 1>& ssz,
                 ErrorText& errmes) {
  for (std::int32_t n = first; n <= last; ++n) {
    xqtarsz2("vc", n, errmes);
    if (const store_registry::entry* e = variable(first, last, n)) store_alloc::allocate_missing(*e, label, ssz, errmes);
  }
}

void range_view(std::int32_t first, std::int32_t last, std::string_view label, std::int32_t vcno,
                xqbas1::tpcsvcrpointers& cvrp, std::span<char> errmes) {
  const store_registry::entry* e = variable(first, last, vcno);
  if (e == nullptr || !store_views::point_real_slot(*e, cvrp))
    store_views::unexpected_number(label, "E-Unexpected VCNO", errmes);
}

void range_release(std::int32_t first, std::int32_t last) {
  for (const store_registry::entry& e : store_registry::entries_in(fenmor_store::registry.variables, first, last))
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
  range_alloc(1, 300, "SSALVC1", ssz, errmes);
}
}  // namespace fenmor_v51
namespace fenmor_v52 {
void ssalvc2(std::int32_t, const FArray<std::int32_t, 1>& ssz, ErrorText& errmes) {
  range_alloc(301, 418, "SSALVC2", ssz, errmes);
}
}  // namespace fenmor_v52

namespace fenmor_v3 {
void ssvtp(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp, std::span<char> errmes) {
  if (vcno >= 1 && vcno <= 300)
    fenmor_v31::ssvtp1(vcno, cvrp, cvdp, errmes);
  else if (vcno >= 301 && vcno <= 418)
    fenmor_v32::ssvtp2(vcno, cvrp, cvdp, errmes);
  else
    store_views::unexpected_number("SSVTP", "E-Unexpected VCNO", errmes);
}
}  // namespace fenmor_v3
namespace fenmor_v31 {
void ssvtp1(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(1, 300, "SSVTP1", vcno, cvrp, errmes);
}
}  // namespace fenmor_v31
namespace fenmor_v32 {
void ssvtp2(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, std::span<char> errmes) {
  range_view(301, 418, "SSVTP2", vcno, cvrp, errmes);
}
}  // namespace fenmor_v32

namespace fenmor_v6 {
void ssdavc(ErrorText& errmes) {
  fenmor_v61::ssdavc1(errmes);
  fenmor_v62::ssdavc2(errmes);
}
}  // namespace fenmor_v6
namespace fenmor_v61 {
void ssdavc1(ErrorText&) { range_release(1, 300); }
}  // namespace fenmor_v61
namespace fenmor_v62 {
void ssdavc2(ErrorText&) { range_release(301, 418); }
}  // namespace fenmor_v62
