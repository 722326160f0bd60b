// Group m00020: the slices of NVFP, NVPP, NVGP and NVIP (the rows of s00248 to s00261), the last
// slice of NVIP and the trade balances and volumes TBAL_s, TBAL_r, Eext, Mext, TVOL (s00262 to
// s00267); the set statement after them and, on post-simulation pass 2, the allocation of dist.
#include "model/formulas/pass1_groups.hpp"
#include "model/formulas/pass2_forms.hpp"
#include "model/formulas/pass2_groups.hpp"
#include "model/store/coef_views.hpp"

namespace pass2_groups {
namespace {

using formula_frame::Call;
using group_runner::Op;
using pass1_forms::fm;
using pass2_forms::d;
using pass2_forms::f;

constexpr std::int32_t REG = 1, COMM = 2;

// NVIP(c, r, 2, 2) = MITAX(c, r): the slice after the three of the earlier rows.
void s00262(Call&) {
  const auto o = store_views::coef<4>(234);
  const auto mitax = store_views::coef<2>(86);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) o(c, r, 2, 2) = mitax(c, r);
}
// TBAL_s(c, r) = SUM(d: VFOB(c, r, d)) - SUM(s: VFOB(c, s, r)), both sums in double precision.
void s00263(Call&) {
  const auto o = store_views::coef<2>(235);
  const auto vfob = store_views::coef<3>(59);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c) {
      const double out = kernel::sum(REG, [&](std::int32_t t) { return d(vfob(c, r, t)); });
      const double in = kernel::sum(REG, [&](std::int32_t s) { return d(vfob(c, s, r)); });
      o(c, r) = f(out - in);
    }
}
// o(c, s, t) = VFOB(c, s, t) -/+ VFOB(c, t, s) in single precision.
void pairwise(std::int32_t out, bool sum) {
  const auto o = store_views::coef<3>(out);
  const auto vfob = store_views::coef<3>(59);
  for (std::int32_t t = 1; t <= kernel::size(REG); ++t)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
        o(c, s, t) = sum ? vfob(c, s, t) + vfob(c, t, s) : vfob(c, s, t) - vfob(c, t, s);
}
void s00264(Call&) { pairwise(236, false); }
void s00267(Call&) { pairwise(239, true); }
// o(c, r) = SUM(t, t /= r: x(c, r, t)) (from r) or SUM(t, t /= r: x(c, t, r)) (into r).
void external(std::int32_t out, std::int32_t from, bool outgoing) {
  const auto o = store_views::coef<2>(out);
  const auto x = store_views::coef<3>(from);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t c = 1; c <= kernel::size(COMM); ++c)
      o(c, r) = f(kernel::sum(REG, [&](std::int32_t t) {
        if (t == r) return 0.0;
        return d(outgoing ? x(c, r, t) : x(c, t, r));
      }));
}
void s00265(Call&) { external(237, 59, true); }
void s00266(Call&) { external(238, 60, false); }

const formula_frame::Row trade_rows[] = {
    fm(262, 1494, 5808, "NVIP", &s00262),   fm(263, 1497, 5833, "TBAL_s", &s00263),
    fm(264, 1500, 5843, "TBAL_r", &s00264), fm(265, 1503, 5852, "Eext", &s00265),
    fm(266, 1506, 5861, "Mext", &s00266),   fm(267, 1509, 5870, "TVOL", &s00267),
};

std::span<const formula_frame::Row> one(std::size_t k) { return std::span(trade_rows).subspan(k, 1); }

}  // namespace

const group_runner::Group& m00020_table() {
  const std::span<const formula_frame::Row> nv = pass1_groups::nv_slice_rows();
  static const group_runner::Step steps[] = {
      group_runner::formulas(nv.subspan(0, 3)),  // NVFP
      group_runner::statements(Op::rwd, 1477),
      group_runner::formulas(nv.subspan(3, 4)),  // NVPP
      group_runner::statements(Op::rwd, 1483),
      group_runner::formulas(nv.subspan(7, 4)),  // NVGP
      group_runner::statements(Op::rwd, 1489),
      group_runner::formulas(nv.subspan(11, 3)),  // NVIP
      group_runner::formulas(one(0)),
      group_runner::statements(Op::rwd, 1495),
      group_runner::formulas(one(1)),
      group_runner::statements(Op::rwd, 1498),
      group_runner::formulas(one(2)),
      group_runner::statements(Op::rwd, 1501),
      group_runner::formulas(one(3)),
      group_runner::statements(Op::rwd, 1504),
      group_runner::formulas(one(4)),
      group_runner::statements(Op::rwd, 1507),
      group_runner::formulas(one(5)),
      group_runner::statements(Op::rwd, 1510),
      group_runner::statements(Op::set, 1511),
      group_runner::coefficients(Op::allocate, 240),
  };
  static const group_runner::Group g{20, steps};
  return g;
}
void m00020(model_program::FormulaArgs& a) { group_runner::run(m00020_table(), a); }

}  // namespace pass2_groups
