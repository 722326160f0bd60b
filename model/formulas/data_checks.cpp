// Groups m00191 to m00194, the end of the formula pass: the cost, income and sales sums COSTSUM,
// GDPINC and SALESUM piece by piece (s02287 to s02301), the five data checks, each a difference and
// then that difference in percent of its base (s02302 to s02311), their assertions within half a
// percent with the range test once after them (s02312 to s02316), and the check of the set mapping
// in coefficient 1042.
#include "model/formulas/report_forms.hpp"
#include "model/formulas/report_groups.hpp"
#include "model/store/coef_views.hpp"

namespace report_groups {
namespace {

using formula_frame::Call;
using report_forms::d;
using report_forms::f;
using report_forms::nest;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET4 = 4, SET5 = 5, ENDW = 6;
constexpr std::int32_t set3_in_comm = 1, set4_in_comm = 2;
constexpr std::int32_t COSTSUM = 1198, GDPINC = 1199, SALESUM = 1200;
constexpr std::int32_t VDBCHK = 1201, TRDCHK = 1202, VTMCHK = 1203, CHKMKCLIMP = 1204, VOSCHK = 1205;

// COSTSUM(j, r, map k at 1) = SUM(c, set 2: x(c, j, r)).
void cost_total(std::int32_t x, std::int32_t at) {
  const auto o = store_views::coef<3>(COSTSUM);
  const auto v = store_views::coef<3>(x);
  const std::int64_t p = kernel::map(at, 1);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t j = 1; j <= kernel::size(SET5); ++j)
      o(j, r, p) = f(kernel::sum(COMM, [&](std::int32_t cc) { return d(v(cc, j, r)); }));
}
void s02287(Call&) { cost_total(34, 3555); }
void s02288(Call&) { cost_total(35, 3556); }
void ptax_total(Call&) { cost_total(77, 3557); }

// COSTSUM(j, r, map 3519 at m) = EVFP(m, j, r), j outermost and m innermost.
void endowment_costs(Call&) {
  const auto o = store_views::coef<3>(COSTSUM);
  const auto evfp = store_views::coef<3>(38);
  for (std::int32_t j = 1; j <= kernel::size(SET5); ++j)
    for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
      for (std::int32_t m = 1; m <= kernel::size(ENDW); ++m) o(j, r, kernel::map(3519, m)) = evfp(m, j, r);
}

// GDPINC(r, map 3537 at m) = SUM(j, set 5: EVFP(m, j, r)), r outermost.
void s02293(Call&) {
  const auto o = store_views::coef<2>(GDPINC);
  const auto evfp = store_views::coef<3>(38);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(ENDW); ++m)
      o(r, kernel::map(3537, m)) = f(kernel::sum(SET5, [&](std::int32_t j) { return d(evfp(m, j, r)); }));
}
// GDPINC(r, map 3558 at 1) = INDTAX(r) - TAXRFU(r).
void s02294(Call&) {
  const auto o = store_views::coef<2>(GDPINC);
  const auto taxrfu = store_views::coef<1>(92);
  const auto indtax = store_views::coef<1>(125);
  const std::int64_t p = kernel::map(3558, 1);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r, p) = indtax(r) - taxrfu(r);
}

// SALESUM(i, r, 1) = SUM(j, set 5: VDFB(i, j, r)).
void s02295(Call&) {
  const auto o = store_views::coef<3>(SALESUM);
  const auto vdfb = store_views::coef<3>(32);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t i = 1; i <= kernel::size(COMM); ++i)
      o(i, r, 1) = f(kernel::sum(SET5, [&](std::int32_t j) { return d(vdfb(i, j, r)); }));
}
// SALESUM(i, r, k) = x(i, r), k = 2 to 5.
struct Sale {
  std::int32_t formula, k, x;
};
constexpr Sale sales[] = {{2296, 2, 45}, {2297, 3, 52}, {2298, 4, 41}, {2299, 5, 201}};
void sale(Call& c) {
  const Sale& s = report_forms::find<Sale>(sales, c.row.formula);
  const auto o = store_views::coef<3>(SALESUM);
  const auto v = store_views::coef<2>(s.x);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t i = 1; i <= kernel::size(COMM); ++i) o(i, r, s.k) = v(i, r);
}
// SALESUM(map 1 at m, r, 6) = VST(m, r); then 0 at map 2 at m for m of set 4.
void s02300(Call&) {
  const auto o = store_views::coef<3>(SALESUM);
  const auto vst = store_views::coef<2>(62);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET3); ++m) o(kernel::map(set3_in_comm, m), r, 6) = vst(m, r);
}
void s02301(Call&) {
  const auto o = store_views::coef<3>(SALESUM);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t m = 1; m <= kernel::size(SET4); ++m) o(kernel::map(set4_in_comm, m), r, 6) = 0.0F;
}

// The first formula of a check: out = a - (b [+ c]) at every element, in single precision.
struct Difference {
  std::int32_t formula, out, a, b, c;
};
constexpr Difference differences[] = {
    {2302, VDBCHK, 69, 67, 0},   // VCB - MAKEBCOM
    {2304, TRDCHK, 60, 59, 157},  // VCIF - (VFOB + VTFSD)
    {2306, VTMCHK, 159, 161, 0},  // VTMUSE - VTMPROV
    {2310, VOSCHK, 40, 39, 77},   // MAKEB - (MAKES + PTAX)
};
void difference(Call& c) {
  const Difference& x = report_forms::find<Difference>(differences, c.row.formula);
  const std::int64_t n = report_forms::elements(x.out);
  for (const std::int32_t k : {x.a, x.b, x.c})
    if (k != 0 && report_forms::elements(k) != n) kernel::storage_stop("the formula table");
  const auto o = store_views::elements(x.out);
  const auto a = store_views::elements(x.a);
  const auto b = store_views::elements(x.b);
  if (x.c == 0) {
    for (std::int64_t k = 1; k <= n; ++k) o(k) = a(k) - b(k);
    return;
  }
  const auto cv = store_views::elements(x.c);
  for (std::int64_t k = 1; k <= n; ++k) o(k) = a(k) - (b(k) + cv(k));
}

// The second formula: the check in percent of the data value at the same element.
struct Percent {
  std::int32_t formula, check, base;
};
constexpr Percent percents[] = {{2303, VDBCHK, 69}, {2305, TRDCHK, 60}, {2307, VTMCHK, 159}, {2311, VOSCHK, 40}};
void percent(Call& c) {
  const Percent& p = report_forms::find<Percent>(percents, c.row.formula);
  if (report_forms::elements(p.base) != report_forms::elements(p.check)) kernel::storage_stop("the formula table");
  const auto base = store_views::elements(p.base);
  report_forms::percent_of_base(c, p.check, [&](std::int64_t k) { return d(base(k + 1)); });
}

// The imports of i into r by source against their uses: SUM(s, VMSB(i, s, r)) and SUM(j, VMFB(i, j, r)).
double imports(const kernel::View<float, 3>& vmsb, std::int32_t i, std::int32_t r) {
  return kernel::sum(REG, [&](std::int32_t s) { return d(vmsb(i, s, r)); });
}
double firm_imports(const kernel::View<float, 3>& vmfb, std::int32_t i, std::int32_t r) {
  return kernel::sum(SET5, [&](std::int32_t j) { return d(vmfb(i, j, r)); });
}
// CHKMKClIMP(i, r) = SUM(s: VMSB) - SUM(j: VMFB) - VMPB - VMGB - VMIB, in double precision in this order.
void s02308(Call&) {
  const auto vmfb = store_views::coef<3>(33);
  const auto vmgb = store_views::coef<2>(42);
  const auto vmpb = store_views::coef<2>(47);
  const auto vmib = store_views::coef<2>(53);
  const auto vmsb = store_views::coef<3>(61);
  const auto o = store_views::coef<2>(CHKMKCLIMP);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t i = 1; i <= kernel::size(COMM); ++i)
      o(i, r) = f(imports(vmsb, i, r) - firm_imports(vmfb, i, r) - d(vmpb(i, r)) - d(vmgb(i, r)) - d(vmib(i, r)));
}
// CHKMKClIMP in percent of SUM(s: VMSB) + SUM(j: VMFB), the base kept in double precision.
void s02309(Call& c) {
  const auto vmfb = store_views::coef<3>(33);
  const auto vmsb = store_views::coef<3>(61);
  const std::int64_t ni = kernel::size(COMM);
  report_forms::percent_of_base(c, CHKMKCLIMP, [&](std::int64_t k) {
    const auto i = static_cast<std::int32_t>(k % ni + 1), r = static_cast<std::int32_t>(k / ni + 1);
    return imports(vmsb, i, r) + firm_imports(vmfb, i, r);
  });
}

// The assertions: |check| <= 0.5 at every position.
void s02312(Call& c) { report_forms::within_half(c, VDBCHK); }
void s02313(Call& c) { report_forms::within_half(c, TRDCHK); }
void s02314(Call& c) { report_forms::within_half(c, VTMCHK); }
void s02315(Call& c) { report_forms::within_half(c, CHKMKCLIMP); }
void s02316(Call& c) { report_forms::within_half(c, VOSCHK); }

constexpr arith::Index i_{"i", COMM, 0}, r_{"r", REG, 0}, s_{"s", REG, 0}, d_{"d", REG, 0}, m_{"m", SET3, 0},
    j_{"j", SET5, 0};

constexpr Bound bodies[] = {
    {2287, &s02287}, {2288, &s02288}, {2289, &endowment_costs}, {2290, &ptax_total}, {2291, &endowment_costs},
    {2292, &ptax_total}, {2293, &s02293}, {2294, &s02294}, {2295, &s02295}, {2296, &sale}, {2297, &sale},
    {2298, &sale}, {2299, &sale}, {2300, &s02300}, {2301, &s02301}, {2302, &difference}, {2303, &percent, true},
    {2304, &difference}, {2305, &percent, true}, {2306, &difference}, {2307, &percent, true}, {2308, &s02308},
    {2309, &s02309, true}, {2310, &difference}, {2311, &percent, true}, {2312, &s02312, false, nest({i_, r_})},
    {2313, &s02313, false, nest({i_, s_, d_})}, {2314, &s02314, false, nest({m_})},
    {2315, &s02315, false, nest({i_, r_})}, {2316, &s02316, false, nest({i_, j_, r_})},
};

// m00194 runs no statement: it checks the set mapping of coefficient 1042 on the preliminary and the
// first pass.
const group_runner::Step steps194[] = {group_runner::coefficients(group_runner::Op::check_map, 1042, 0, true)};
const group_runner::Group group194{194, steps194};

}  // namespace

std::span<const Bound> check_bodies() { return bodies; }
const group_runner::Group& m00191_table() { return m00191_group; }
const group_runner::Group& m00192_table() { return m00192_group; }
const group_runner::Group& m00193_table() { return m00193_group; }
const group_runner::Group& m00194_table() { return group194; }
void m00191(model_program::FormulaArgs& a) { group_runner::run(m00191_group, a); }
void m00192(model_program::FormulaArgs& a) { group_runner::run(m00192_group, a); }
void m00193(model_program::FormulaArgs& a) { group_runner::run(m00193_group, a); }
void m00194(model_program::FormulaArgs& a) { group_runner::run(group194, a); }

}  // namespace report_groups
