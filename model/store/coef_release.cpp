// Release of FENMOR's coefficients by number over the store registry: every coefficient that has
// an array is freed, so that the allocation flag and the array always agree.
#include "model/store/coef_release.hpp"

#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/jqxqcom1_coefficients.hpp"

namespace {

void range_release(std::int32_t first, std::int32_t last, std::int32_t csno) {
  const store_registry::entry* e = store_registry::find_in(fenmor_store::registry.coefficients, first, last, csno);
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
  if (csno > 1205)
    unexpected();
  else if (csno <= 300)
    fenmor_c61::ssda1c1(csno, errmes);
  else if (csno <= 600)
    fenmor_c62::ssda1c2(csno, errmes);
  else if (csno <= 900)
    fenmor_c63::ssda1c3(csno, errmes);
  else if (csno <= 1200)
    fenmor_c64::ssda1c4(csno, errmes);
  else
    fenmor_c65::ssda1c5(csno, errmes);
  jqxqcom1::csisallocated(csno) = false;
}
}  // namespace fenmor_c6

namespace fenmor_c61 {
void ssda1c1(std::int32_t csno, ErrorText&) { range_release(1, 300, csno); }
}  // namespace fenmor_c61
namespace fenmor_c62 {
void ssda1c2(std::int32_t csno, ErrorText&) { range_release(301, 600, csno); }
}  // namespace fenmor_c62
namespace fenmor_c63 {
void ssda1c3(std::int32_t csno, ErrorText&) { range_release(601, 900, csno); }
}  // namespace fenmor_c63
namespace fenmor_c64 {
void ssda1c4(std::int32_t csno, ErrorText&) { range_release(901, 1200, csno); }
}  // namespace fenmor_c64
namespace fenmor_c65 {
void ssda1c5(std::int32_t csno, ErrorText&) { range_release(1201, 1205, csno); }
}  // namespace fenmor_c65
