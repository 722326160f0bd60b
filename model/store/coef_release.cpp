// Release of FENMOR's coefficients by number over the store registry: every coefficient that has
// an array is freed, so that the allocation flag and the array always agree.
#include "model/store/coef_release.hpp"

#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/jqxqcom1_coefficients.hpp"

namespace {

void range_release(store_registry::number_range r, std::int32_t csno) {
  const store_registry::entry* e = store_registry::find_in(fenmor_store::registry.coefficients, r.first, r.last, csno);
  if (e != nullptr) store_registry::release(*e);
}

}  // namespace

namespace fenmor_c6 {
void ssda1c(std::int32_t csno, ErrorText& errmes) {
  auto unexpected = [&] {
    store_views::unexpected_number("SSDA1C", "E-Unexpected CSNO", std::span<char>(&errmes(1), ErrorText::size()));
  };
  // The flag is read only for a number the coefficient table holds.
  if (csno < 1 || csno > jqxqcom1::csisallocated.size()) return unexpected();
  // A coefficient that is not allocated has nothing to release, whatever its number.
  if (!jqxqcom1::csisallocated(csno)) return;
  static constexpr decltype(&fenmor_c61::ssda1c1) arms[] = {&fenmor_c61::ssda1c1, &fenmor_c62::ssda1c2, &fenmor_c63::ssda1c3,
                                                            &fenmor_c64::ssda1c4, &fenmor_c65::ssda1c5};
  if (!store_registry::by_range(arms, csno, store_views::last_csno(), csno, errmes)) unexpected();
  jqxqcom1::csisallocated(csno) = false;
}
}  // namespace fenmor_c6

namespace fenmor_c61 {
void ssda1c1(std::int32_t csno, ErrorText&) { range_release(store_views::csno_range(1), csno); }
}  // namespace fenmor_c61
namespace fenmor_c62 {
void ssda1c2(std::int32_t csno, ErrorText&) { range_release(store_views::csno_range(2), csno); }
}  // namespace fenmor_c62
namespace fenmor_c63 {
void ssda1c3(std::int32_t csno, ErrorText&) { range_release(store_views::csno_range(3), csno); }
}  // namespace fenmor_c63
namespace fenmor_c64 {
void ssda1c4(std::int32_t csno, ErrorText&) { range_release(store_views::csno_range(4), csno); }
}  // namespace fenmor_c64
namespace fenmor_c65 {
void ssda1c5(std::int32_t csno, ErrorText&) { range_release(store_views::csno_range(5), csno); }
}  // namespace fenmor_c65
