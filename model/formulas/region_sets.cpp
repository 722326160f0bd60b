// The small constant, the set sizes, the first assertion and the region, subproduct and land sets
// (routines s00001 to s00019, groups m00001 to m00004).
#include <array>

#include "model/formulas/set_bodies.hpp"
#include "model/store/coef_views.hpp"

namespace set_groups {
namespace {

using formula_frame::Body;
using formula_frame::Call;

constexpr std::int32_t COMM = 2, ENDW = 6, DEMD = 12;
constexpr std::int32_t SET27 = 27, SET31 = 31, SET32 = 32;
constexpr std::int32_t set28_in_set30 = 51;

double d(float v) { return static_cast<double>(v); }

// tiny = 1.0E-6, the single-precision value nearest to it.
void s00001(Call&) { store_views::coef<0>(1)() = 1.0E-6F; }

// SIZE_X = SUM(x, X: 1), an integer sum stored in single precision.
void size_of(std::int32_t coef, std::int32_t set) {
  store_views::coef<0>(coef)() = static_cast<float>(kernel::int_sum(set, [](std::int32_t) { return 1; }));
}
void s00002(Call&) { size_of(3, COMM); }
void s00003(Call&) { size_of(4, ENDW); }
void s00004(Call&) { size_of(5, DEMD); }

// SIZE_COMM + SIZE_ENDW = SIZE_DEMD, the sum in single precision; a NaN fails.
void s00005(Call& c) {
  const float sum = store_views::coef<0>(3)() + store_views::coef<0>(4)();
  if (!arith::eq(sum, store_views::coef<0>(5)())) c.fails_here();
}

// SUBPR_COMM1: j of set 28 where SUM(k, set 32: SUM(i, set 31: c00009(i, pos_51(j), k))) > 0.
void s00011(Call& c) {
  const auto x = store_views::coef<3>(9);
  c.members([&](std::int32_t j) {
    const std::int64_t p = kernel::map(set28_in_set30, j);
    const double s = kernel::sum(SET32, [&](std::int32_t k) {
      return kernel::sum(SET31, [&](std::int32_t i) { return d(x(i, p, k)); });
    });
    return arith::gt(s, 0.0);
  });
}

// SUBPR_COMM: every element of set 33 when set 27 is not empty; the integer count is formed anew
// for each element.
void s00012(Call& c) {
  c.members([](std::int32_t) { return kernel::int_sum(SET27, [](std::int32_t) { return 1; }) > 0; });
}


constexpr Bespoke bespoke[] = {{1, &s00001}, {2, &s00002}, {3, &s00003}, {4, &s00004},
                               {5, &s00005}, {11, &s00011}, {12, &s00012}};

}  // namespace

Body region_body(std::int32_t formula) {
  return find(bespoke, formula);
}

}  // namespace set_groups
