// The shared forms of the groups at the end of the formula pass.
#include "model/formulas/report_forms.hpp"

#include <array>
#include <cmath>

#include "model/store/coef_views.hpp"
#include "model/store/var_views.hpp"

namespace report_forms {
namespace {

// Fills report coefficients from other coefficients or a variable, and tests one coefficient
// against a bound. The whole-array forms first call same_elements, which stops the run on a
// mismatch, and then walk flat positions from 1 to n, so that one k addresses matching elements.
// The forms that index by set member use ranked views instead and skip that check. Quotients go
// through the call's guard, which applies the zero-divide rule.
constexpr std::int32_t REG = 1, COMM = 2;

// The extents of coefficient n at the current set sizes, with the storage they need.
std::int64_t count_of(const store_registry::entry& e) {
  // Starting at 1 gives a scalar (rank 0) one element. A set of 3 members and a constant extent of
  // 4 give 12; an empty set gives 0, and loops up to n then do nothing.
  std::int64_t n = 1;
  for (std::int32_t k = 0; k < e.rank; ++k) {
    const store_registry::extent& x = e.extents[static_cast<std::size_t>(k)];
    n *= x.set > 0 ? kernel::size(x.set) : x.constant;
  }
  return n;
}

// The set of each extent of coefficient n (0 for a constant extent and past its rank).
std::array<std::int32_t, kernel::max_rank> sets_of(std::int32_t n) {
  const store_registry::entry* e = store_views::coefficient(n);
  if (e == nullptr) kernel::storage_stop("the coefficient table");
  std::array<std::int32_t, kernel::max_rank> s{};
  for (std::int32_t k = 0; k < e->rank; ++k) s[static_cast<std::size_t>(k)] = e->extents[static_cast<std::size_t>(k)].set;
  return s;
}

// Both coefficients run over the same extents (the forms work element by element in storage order).
std::int64_t same_elements(std::int32_t a, std::int32_t b) {
  const std::int64_t n = elements(a);
  // Constant extents appear as 0 in sets_of, so the counts are compared too: set 1 by constant 2
  // and set 1 by constant 3 have equal set lists but different counts. Different sets of equal
  // size are refused as well.
  if (sets_of(a) != sets_of(b) || elements(b) != n) kernel::storage_stop("the formula table");
  return n;
}

}  // namespace

std::int64_t elements(std::int32_t n) {
  const store_registry::entry* e = store_views::coefficient(n);
  if (e == nullptr) kernel::storage_stop("the coefficient table");
  return count_of(*e);
}

void copy(const Copy& c) {
  const std::int64_t n = same_elements(c.dst, c.src);
  const auto o = store_views::elements(c.dst);
  const auto s = store_views::elements(c.src);
  for (std::int64_t k = 1; k <= n; ++k) o(k) = s(k);
}

void copy_row(const RowCopy& c) {
  const auto o = store_views::coef<2>(c.table);
  const auto v = store_views::var<1>(c.var);
  const std::int32_t nr = kernel::size(REG);
  for (std::int32_t r = 1; r <= nr; ++r) o(c.k, r) = v(r);
}

void path(formula_frame::Call& c, const Path& p) {
  const auto q = [&](float nv, float dv) { return f(over_id01(c, d(nv), d(dv))); };
  if (p.over == 0) {
    const std::int64_t n = same_elements(p.out, p.num);
    if (same_elements(p.out, p.den) != n) kernel::storage_stop("the formula table");
    const auto o = store_views::elements(p.out);
    const auto num = store_views::elements(p.num);
    const auto den = store_views::elements(p.den);
    for (std::int64_t k = 1; k <= n; ++k) o(k) = q(num(k), den(k));
    return;
  }
  const auto o = store_views::coef<2>(p.out);
  const auto num = store_views::coef<2>(p.num);
  const auto den = store_views::coef<2>(p.den);
  const std::int32_t ns = kernel::size(p.over), nc = kernel::size(COMM);
  for (std::int32_t r = 1; r <= ns; ++r) {
    // Output and inputs are all indexed by the place in set 1, not by r: if via sends r = 1 to 4,
    // column 4 is read and written.
    const std::int64_t at = kernel::map(p.via, r);
    for (std::int32_t cc = 1; cc <= nc; ++cc) o(cc, at) = q(num(cc, at), den(cc, at));
  }
}
void share_over_margins(formula_frame::Call& c, std::int32_t out, std::int32_t x, bool mapped_region) {
  constexpr std::int32_t SET98 = 98, SET99 = 99, SET101 = 101, WREG = 103, set101_in_comm = 193, wreg_in_reg = 202;
  const auto o = store_views::coef<4>(out);
  const auto v = store_views::coef<4>(x);
  for (std::int32_t r = 1; r <= kernel::size(WREG); ++r) {
    const std::int64_t p = mapped_region ? kernel::map(wreg_in_reg, r) : r;
    for (std::int32_t w = 1; w <= kernel::size(SET98); ++w)
      for (std::int32_t j = 1; j <= kernel::size(SET99); ++j)
        for (std::int32_t cc = 1; cc <= kernel::size(SET101); ++cc) {
          const std::int64_t i = kernel::map(set101_in_comm, cc);
          // The total does not depend on w but is summed again for each w, after earlier shares
          // are stored, so out must not be the coefficient x itself. Values 1 and 3 over set 98
          // total 4 and give shares 0.25 and 0.75.
          const double t = kernel::sum(SET98, [&](std::int32_t w2) { return d(v(i, j, w2, p)); });
          o(cc, j, w, r) = f(over_id01(c, d(v(i, j, w, p)), t));
        }
  }
}

void rate(formula_frame::Call& c, const Rate& r) {
  const std::int64_t n = same_elements(r.out, r.a);
  if (same_elements(r.out, r.b) != n || same_elements(r.out, r.div) != n) kernel::storage_stop("the formula table");
  const auto o = store_views::elements(r.out);
  const auto a = store_views::elements(r.a);
  const auto b = store_views::elements(r.b);
  const auto dv = store_views::elements(r.div);
  // With a = 110, b = 100 and a divisor of 100 the rate is 10.
  for (std::int64_t k = 1; k <= n; ++k) o(k) = f(c.guard.percent_change(a(k), b(k), dv(k), 1));
}

void change(const Change& q) {
  const std::int64_t n = same_elements(q.out, q.base);
  const auto o = store_views::elements(q.out);
  const auto base = store_views::elements(q.base);
  const auto v = store_views::var_elements(q.var);
  // The variable is matched by element count alone; its sets are not compared.
  if (v.size() != n) kernel::storage_stop("the formula table");
  for (std::int64_t k = 1; k <= n; ++k) {
    // Dividing first rounds the quotient to single precision before the product, so reordering can
    // change the last digits. A change of 5 on a base of 200 gives about 10.
    const float pct = v(k) / 100.0F;
    o(k) = pct * base(k);
  }
}

void within_half(formula_frame::Call& c, std::int32_t check) {
  store_views::with_coef(check, [&](const auto& x) {
    kernel::for_each(c.row.nest, c.guard, [&](const kernel::Positions& p) {
      // Negating le makes a NaN fail, since it compares false; 0.5 and -0.5 pass, 0.6 is reported.
      if (!arith::le(std::fabs(x.at(p)), 0.5F)) c.fails_here();
    });
  });
}

}  // namespace report_forms
