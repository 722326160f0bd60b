// Allocation of FENMOR's coefficients by number over the store registry: one generic arm serves
// every coefficient that has an array, its type, rank and extents taken from the registry.
#include "model/store/coef_alloc.hpp"

#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "tables/object_sizes.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/xqincf.hpp"

namespace store_alloc {

std::int32_t integer_fill(float v) {
  if (std::isnan(v)) return 0;
  const double t = std::trunc(static_cast<double>(v));
  if (t <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(t);
}

}  // namespace store_alloc

namespace {

constexpr std::int32_t alloc_failed = 5014;

// The extent of dimension d (0-based) of entry e: the set's current size or the constant. A set
// outside the size table counts as size 0 (the registry and the set table disagree; the shape
// check of the caller reports it).
std::int64_t extent_of(const store_registry::entry& e, std::size_t d, const FArray<std::int32_t, 1>& ssz) {
  const store_registry::extent& x = e.extents[d];
  if (x.set <= 0) return x.constant;
  return x.set <= ssz.size() ? ssz(x.set) : 0;
}

// Allocates the array at the current extents; 0 or the failure status.
template <typename T, std::size_t R>
std::int32_t allocate(FArray<T, R>& a, const store_registry::entry& e, const FArray<std::int32_t, 1>& ssz) {
  std::array<FBounds, R> b{};
  std::uint64_t count = 1;
  bool overflow = false;
  for (std::size_t d = 0; d < R; ++d) {
    const std::int64_t n = e.rank == 0 ? 1 : extent_of(e, d, ssz);
    b[d] = FBounds{1, n};
    const std::uint64_t un = n > 0 ? static_cast<std::uint64_t>(n) : 0;
    overflow = overflow || __builtin_mul_overflow(count, un, &count);
  }
  std::uint64_t bytes = 0;
  overflow = overflow || __builtin_mul_overflow(count, std::uint64_t{sizeof(T)}, &bytes);
  // The byte count must fit in a signed 64-bit number (and so the element count too): a larger
  // one is refused before memory is asked for.
  if (overflow || bytes > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return alloc_failed;
  if (a.allocated()) return alloc_failed;
  try {
    if (store_alloc::fail_request > 0 && --store_alloc::fail_request == 0) throw std::bad_alloc();
    a.allocate_bounds(b);
  } catch (const std::bad_alloc&) {
    return alloc_failed;
  } catch (const std::length_error&) {
    return alloc_failed;
  }
  return 0;
}

}  // namespace

namespace store_alloc {

std::int32_t allocate_array(const store_registry::entry& e, const FArray<std::int32_t, 1>& ssz) {
  std::int32_t status = 0;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) status = allocate(*a, e, ssz);
      },
      e.array);
  return status;
}

void alloc_stop(std::string_view label, std::int32_t status, ErrorText& errmes) {
  const FixedText<10> caller(label);
  termination::error_stop(caller.view(), errmes.view(), termination::alloc_err_id, status);
}

void allocate_missing(const store_registry::entry& e, std::string_view label, const FArray<std::int32_t, 1>& ssz,
                      ErrorText& errmes) {
  if (store_registry::is_allocated(e)) return;
  const std::int32_t status = allocate_array(e, ssz);
  if (status != 0) alloc_stop(label, status, errmes);
}

}  // namespace store_alloc

namespace {

template <std::size_t R>
void fill(FArray<float, R>& a) {
  if (a.allocated()) a.fill(xqincf::incfrl);
}
template <std::size_t R>
void fill(FArray<std::int32_t, R>& a) {
  if (a.allocated()) a.fill(store_alloc::integer_fill(xqincf::incfrl));
}

// The common template of the range routines.
void range_alloc(store_registry::number_range r,
                 std::string_view label,
                 bool alloc,
                 bool init,
                 std::int32_t csno,
                 const FArray<std::int32_t, 1>& ssz,
                 ErrorText& errmes) {
  xqtarsz2("cs", csno, errmes);
  std::int32_t status = 0;
  const store_registry::entry* e = store_registry::find_in(fenmor_store::registry.coefficients, r.first, r.last, csno);
  if (e == nullptr || std::holds_alternative<std::monostate>(e->array)) return;
  if (alloc) status = store_alloc::allocate_array(*e, ssz);
  if (init && xqincf::incflg && status == 0)
    std::visit(
        [](auto a) {
          if constexpr (std::is_pointer_v<decltype(a)>) fill(*a);
        },
        e->array);
  if (status != 0) store_alloc::alloc_stop(label, status, errmes);
}

}  // namespace

namespace fenmor_c5 {
void ssal1c(bool alloc, bool init, std::int32_t csno, std::int32_t mmnst, const FArray<std::int32_t, 1>& ssz,
            ErrorText& errmes) {
  static constexpr decltype(&fenmor_c51::ssal1c1) arms[] = {&fenmor_c51::ssal1c1, &fenmor_c52::ssal1c2, &fenmor_c53::ssal1c3,
                                                            &fenmor_c54::ssal1c4, &fenmor_c55::ssal1c5};
  if (!store_registry::by_range(arms, csno, store_views::last_csno(), alloc, init, csno, mmnst, ssz, errmes))
    store_views::unexpected_number("SSAL1C", "E-Unexpected CSNO", std::span<char>(&errmes(1), ErrorText::size()));
}
}  // namespace fenmor_c5

namespace fenmor_c51 {
void ssal1c1(bool alloc, bool init, std::int32_t csno, std::int32_t, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes) {
  range_alloc(store_views::csno_range(1), "SSAL1C1", alloc, init, csno, ssz, errmes);
}
}  // namespace fenmor_c51
namespace fenmor_c52 {
void ssal1c2(bool alloc, bool init, std::int32_t csno, std::int32_t, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes) {
  range_alloc(store_views::csno_range(2), "SSAL1C2", alloc, init, csno, ssz, errmes);
}
}  // namespace fenmor_c52
namespace fenmor_c53 {
void ssal1c3(bool alloc, bool init, std::int32_t csno, std::int32_t, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes) {
  range_alloc(store_views::csno_range(3), "SSAL1C3", alloc, init, csno, ssz, errmes);
}
}  // namespace fenmor_c53
namespace fenmor_c54 {
void ssal1c4(bool alloc, bool init, std::int32_t csno, std::int32_t, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes) {
  range_alloc(store_views::csno_range(4), "SSAL1C4", alloc, init, csno, ssz, errmes);
}
}  // namespace fenmor_c54
namespace fenmor_c55 {
void ssal1c5(bool alloc, bool init, std::int32_t csno, std::int32_t, const FArray<std::int32_t, 1>& ssz,
             ErrorText& errmes) {
  range_alloc(store_views::csno_range(5), "SSAL1C5", alloc, init, csno, ssz, errmes);
}
}  // namespace fenmor_c55
