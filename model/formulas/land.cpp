// Groups m00172 to m00174: the end of nest block T with the CURASS check, the land supply curve
// (land shares, agricultural land supply, land types, the asymptote, the land supply elasticity,
// land demands, COEF_A1), its coefficients (the COEF_B1 family, H1, COEF_Z1 to COEF_Z3,
// ADJDUMYEAR1) and the top of the land-use nest (TOP_COMM, SIZE_SUBCET and level 9's sets).
#include <cmath>
#include <limits>

#include "base/text/kq_words.hpp"
#include "model/formulas/environment_forms.hpp"
#include "model/formulas/environment_groups.hpp"
#include "model/formulas/nest/curass.hpp"
#include "model/formulas/nest/nest_routines.hpp"
#include "runtime/services/statement_context.hpp"

namespace environment_forms {

// Moves each parameter x(m) in place toward the value summed_over_869 gives for it, with
// coefficient 1022 as the weight on the old value. With w = 0.25, a new sum of 8 and an old value
// of 4 the result is 8 * 0.75 + 4 * 0.25 = 7. Elements that map 96 does not reach keep their
// value.
void blend_over_41(std::int32_t table, std::int32_t param) {
  const auto p = coef<2>(table);
  const auto x = coef<1>(param);
  const float w = coef<0>(1022)();
  for (std::int32_t r = 1; r <= kernel::size(SET41); ++r) {
    const std::int64_t m = kernel::map(96, r);
    // The old value is used twice, in the sum and in the blend, so it is read before x(m) is
    // overwritten.
    const float old = x(m);
    x(m) = f(summed_over_869(p, old, m) * d(1.0F - w) + d(old * w));
  }
}

}  // namespace environment_forms

namespace environment_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using group_runner::Op;
using group_runner::Step;
using formula_forms::nest;
using namespace environment_forms;

// ---- m00172 ----

// SIZE_CURASS equals 1 exactly.
void s02031(Call& c) {
  // The size is a count stored as a float, so an exact comparison is sound: an empty CURASS (0)
  // and one with two members (2) both fail.
  if (!arith::eq(coef<0>(996)(), 1.0F)) c.fails_here();
}

// ---- m00173: the land supply curve ----

constexpr arith::Index l_{"l", SET17, 0}, r_{"r", REG, 0}, r41_{"r", SET41, 0};

// Same in-place update as blend_over_41 but with no weight on the old value. It rewrites the
// asymptote that s02038 and s02040 read through the same map 94, so it must run before them.
void s02032(Call&) {
  const auto p = coef<2>(997);
  const auto x = coef<1>(998);
  for (std::int32_t i = 1; i <= kernel::size(SET39); ++i) {
    const std::int64_t m = kernel::map(94, i);
    x(m) = f(summed_over_869(p, x(m), m));
  }
}
// SHRLAND(l, a, r) = EVFB(m35(l), a, r) / SUM(a2, set 5: SUM(l2, set 17: EVFB(m35(l2), a2, r))), form 1.
void s02033(Call& c) {
  const auto evfb = coef<3>(37);
  const auto o = coef<3>(1000);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) {
    // One denominator serves the whole region, so the shares add up to 1 over a and l together,
    // not within each a. With values 2, 3, 1 and 4 the sum is 10 and the first share 0.2.
    const double den = kernel::sum(SET5, [&](std::int32_t a) {
      return kernel::sum(SET17, [&](std::int32_t l) { return d(evfb(kernel::map(35, l), a, r)); });
    });
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      for (std::int32_t l = 1; l <= kernel::size(SET17); ++l)
        o(l, a, r) = f(c.guard.divide(d(evfb(kernel::map(35, l), a, r)), den, Division::standard, 1));
  }
}
// SUM(k, set 5: LDEM(k, l, r)).
double land_of(const View<float, 3>& ldem, std::int32_t l, std::int64_t r) {
  return kernel::sum(SET5, [&](std::int32_t k) { return d(ldem(k, l, r)); });
}
View<float, 3> ldem() { return coef<3>(14); }
void s02034(Call&) {
  const auto v = ldem();
  const auto o = coef<1>(1002);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(SET17, [&](std::int32_t l) { return land_of(v, l, r); }));
}
// Divides by the rounded total that s02034 stored, so that formula comes first; the shares of a
// region then add up to 1 over l, apart from rounding.
void s02035(Call& c) {
  const auto v = ldem();
  const auto sup = coef<1>(1002);
  const auto o = coef<2>(1003);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t l = 1; l <= kernel::size(SET17); ++l) {
      // Gives the guard the current position in the order of the nest in the table, (l, r), before
      // it divides.
      c.guard.at = {l, r};
      o(l, r) = f(c.guard.divide(land_of(v, l, r), d(sup(r)), Division::no_zero_by_zero, 1));
    }
}
// Spreads coefficient 1001 over the land types by the shares of s02035 and adds it to the demands.
// Demands of 30 and 10 have shares 0.75 and 0.25, so 8 more gives 36 and 12. The result is indexed
// by position i in set 43, the inputs by m.
void s02036(Call&) {
  const auto v = ldem();
  const auto lfor = coef<1>(1001);
  const auto sh = coef<2>(1003);
  const auto o = coef<2>(1004);
  for (std::int32_t i = 1; i <= kernel::size(SET43); ++i) {
    const std::int64_t m = kernel::map(100, i);
    for (std::int32_t l = 1; l <= kernel::size(SET17); ++l) o(l, i) = f(land_of(v, l, m) + d(sh(l, m) * lfor(m)));
  }
}
void s02037(Call&) {
  const auto t = coef<2>(1004);
  const auto o = coef<1>(1005);
  for (std::int32_t i = 1; i <= kernel::size(SET43); ++i)
    o(i) = f(kernel::sum(SET17, [&](std::int32_t l) { return d(t(l, i)); }));
}
// Total supply over set 39 must reach the total asymptote times coefficient 1006: with a factor of
// 0.9 and an asymptote of 100, a supply of 95 passes and 85 fails. Map 98 leads to the set 43
// positions of s02037, map 94 to the asymptote's own index, so the two cannot be swapped.
void s02038(Call& c) {
  const auto sup = coef<1>(1005);
  const auto asy = coef<1>(998);
  const double a = kernel::sum(SET39, [&](std::int32_t i) { return d(sup(kernel::map(98, i))); });
  const double b = kernel::sum(SET39, [&](std::int32_t i) { return d(asy(kernel::map(94, i))); }) *
                   d(coef<0>(1006)());
  if (!arith::ge(a, b)) c.fails_here();
}
// Sets the lower bound that s02040 applies to zero.
void s02039(Call&) { zero_fill<1>(1008); }
void s02040(Call& c) {
  const auto asy = coef<1>(998);
  const auto sup = coef<1>(1005);
  const auto k = coef<1>(1007);
  const auto floor = coef<1>(1008);
  const auto o = coef<1>(1009);
  for (std::int32_t i = 1; i <= kernel::size(SET39); ++i) {
    const std::int64_t m = kernel::map(94, i);
    // An asymptote of 120 over a supply of 100 with k = 0.5 gives (1.2 - 1) * 0.5 = 0.1; an
    // asymptote of 90 gives -0.05, and the floor of 0 is stored instead.
    const double q = c.guard.divide(d(asy(m)), d(sup(kernel::map(98, i))), Division::standard, 1);
    const double x = (q - 1.0) * d(k(m));
    o(i) = arith::le(d(floor(i)), x) ? f(x) : floor(i);
  }
}
// out(r) = SUM(l, set 17: SUM(j, subset: LDEM(map at j, l, r))): the land demand of a group of uses.
void land_demand(std::int32_t out, std::int32_t subset_set, std::int32_t map) {
  const auto v = ldem();
  const auto o = coef<1>(out);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(SET17, [&](std::int32_t l) {
      return kernel::sum(subset_set, [&](std::int32_t j) { return d(v(kernel::map(map, j), l, r)); });
    }));
}
void s02041(Call&) { land_demand(1010, 134, 269); }
void s02042(Call&) { land_demand(1011, 135, 270); }
void s02043(Call&) { blend_over_41(1014, 1018); }

// ---- m00174: the land supply coefficients and the top of the land-use nest ----

void s02044(Call&) { blend_over_41(1015, 1019); }
// Together with s02043, s02044 and s02046 this refreshes coefficients 1018 to 1021; s02047 to
// s02050 read 1019 to 1021, so they have to follow.
void s02045(Call&) { blend_over_41(1016, 1020); }
void s02046(Call&) { blend_over_41(1017, 1021); }

// x^y where a NaN base takes the branch of a negative one (0^y and x^y for x > 0 as usual): the
// failure record keeps the NaN as its first operand.
double power_nan_negative(arith::Guard& g, double x, double y, std::int32_t powno) {
  if (!std::isnan(x)) return g.power(x, y, powno);
  // Noted before the call, since only the first failure may have its operand replaced below; a
  // record left by an earlier one must stay.
  const bool first = g.ier == 0;
  const double v = g.power(-1.0, y, powno);
  if (g.ier == 0) return std::pow(x, y);
  if (first) aritherror::errorrval1 = std::numeric_limits<float>::quiet_NaN();
  return v;
}
// H1(r) = 1.0 / COEF_G1_I(m)^1.25: the power, then the division (not allowed by zero).
void s02047(Call& c) {
  const auto gi = coef<1>(1021);
  const auto o = coef<1>(1026);
  for (std::int32_t r = 1; r <= kernel::size(SET41); ++r) {
    c.guard.at[0] = r;
    // A base of 16 gives 16^1.25 = 32, and so H1 = 0.03125.
    const double p = power_nan_negative(c.guard, d(gi(kernel::map(96, r))), 1.25, 1);
    o(r) = f(c.guard.divide(1.0, p, Division::none, 1));
  }
}
// COEF_Z1(r) = exp[COEF_B1 * (COEF_G1 - (COEF_G1 / COEF_G1_I)^H1(r))] - 1.0.
void s02048(Call& c) {
  const auto b = coef<1>(1019);
  const auto g = coef<1>(1020);
  const auto gi = coef<1>(1021);
  const auto h = coef<1>(1026);
  const auto o = coef<1>(1023);
  for (std::int32_t r = 1; r <= kernel::size(SET41); ++r) {
    c.guard.at[0] = r;
    const std::int64_t m = kernel::map(96, r);
    const double q = c.guard.divide(d(g(m)), d(gi(m)), Division::none, 1);
    // H1 is indexed by r, the other inputs by m, and must already hold the result of s02047. When
    // COEF_G1 equals COEF_G1_I the power is 1, leaving exp(b * (g - 1)) - 1.
    const double pw = power_nan_negative(c.guard, q, d(h(r)), 1);
    o(r) = f(std::exp(d(b(m)) * (d(g(m)) - pw)) - 1.0);
  }
}
void s02049(Call&) {
  const auto b = coef<1>(1019);
  const auto g = coef<1>(1020);
  const auto o = coef<1>(1024);
  for (std::int32_t r = 1; r <= kernel::size(SET41); ++r) {
    const std::int64_t m = kernel::map(96, r);
    // The product is formed in single precision and widened only for the exponential; moving the
    // conversion inward could change the last digits.
    const double v = std::exp(d((g(m) - 0.5F) * b(m))) - 1.0;
    // Caps the result at 1000000, which also replaces an infinity or a NaN: an exponent of 10
    // gives about 22025.5 and is kept, one of 20 is capped.
    o(r) = arith::gt(v, 1000000.0) || std::isnan(v) ? 1000000.0F : f(v);
  }
}
void s02050(Call& c) {
  const auto sup = coef<1>(1005);
  const auto supi = coef<1>(1013);
  const auto b = coef<1>(1019);
  const auto g = coef<1>(1020);
  const auto o = coef<1>(1025);
  for (std::int32_t r = 1; r <= kernel::size(SET41); ++r) {
    c.guard.at[0] = r;
    const std::int64_t m = kernel::map(96, r);
    // Map 99 finds the region's position in the set 43 supply, map 96 its index in the parameters.
    // The result is 0 where this ratio equals COEF_G1.
    const double q = c.guard.divide(d(sup(kernel::map(99, r))), d(supi(m)), Division::none, 1);
    o(r) = f(std::exp(d(b(m)) * (d(g(m)) - q)) - 1.0);
  }
}
// A flag for a small blend weight: 0.05 gives 1, while 0.1 itself gives 0.
void s02051(Call&) { coef<0>(1027)() = arith::lt(coef<0>(1022)(), 0.1F) ? 1.0F : 0.0F; }
void s02053(Call&) {
  coef<0>(1030)() = static_cast<float>(kernel::int_sum(SET872, [](std::int32_t) { return 1; }));
}
// Accepts up to 9 members in set 872, using the count s02053 has just stored.
void s02054(Call& c) {
  if (!arith::le(coef<0>(1030)(), 9.0F)) c.fails_here();
}

// Ties formula numbers to bodies for all three groups. Among the bodies defined above, true marks
// those that use c.guard, and a nest is given where the body sets guard.at.
constexpr Bound bodies[] = {
    {2031, &s02031}, {2032, &s02032}, {2033, &s02033, true}, {2034, &s02034}, {2035, &s02035, true, nest({l_, r_})},
    {2036, &s02036}, {2037, &s02037}, {2038, &s02038}, {2039, &s02039}, {2040, &s02040, true}, {2041, &s02041},
    {2042, &s02042}, {2043, &s02043}, {2044, &s02044}, {2045, &s02045}, {2046, &s02046},
    {2047, &s02047, true, nest({r41_})}, {2048, &s02048, true, nest({r41_})}, {2049, &s02049},
    {2050, &s02050, true, nest({r41_})}, {2051, &s02051}, {2052, &top_comm}, {2053, &s02053}, {2054, &s02054},
    {2055, &cet_sub}, {2056, &cet_inp},
};

}  // namespace

// The two CURASS formulas, 2029 and 2030, have rows of their own and must be caught before the
// subtraction; the others become an offset in block 19, so 1946 gives 0 and 2028 gives 82.
const formula_frame::Row& block_t_row(std::int32_t formula) {
  if (formula == nest::kCurassFormula) return nest::curass_row();
  if (formula == nest::kSizeCurassFormula) return nest::size_curass_row();
  return nest::row(19, formula - 1946);
}

const group_runner::Group& m00172_table() { return m00172_group; }
std::span<const Bound> land_bodies() { return bodies; }
const group_runner::Group& m00173_table() { return m00173_group; }
const group_runner::Group& m00174_table() { return m00174_group; }

void m00172(model_program::FormulaArgs& a) { group_runner::run(m00172_group, a); }
void m00173(model_program::FormulaArgs& a) { group_runner::run(m00173_group, a); }
void m00174(model_program::FormulaArgs& a) { group_runner::run(m00174_group, a); }

}  // namespace environment_groups
