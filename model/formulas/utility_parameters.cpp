// Groups m00013 and m00014: the make and import shares, regional income and tax totals, the
// expenditure shares and the parameters of the regional utility, the private demand elasticities
// and the shares of the margin services.
#include "model/formulas/formula_forms.hpp"
#include "model/formulas/share_groups.hpp"
#include "model/store/coef_views.hpp"

namespace share_groups {
namespace {

using arith::Division;
using formula_frame::Call;
using kernel::Positions;
using kernel::View;
using formula_forms::d;
using formula_forms::f;
using formula_forms::nest;
using formula_forms::quotient;
using store_views::coef;

constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, FLOWS = 35;
// Subset number for kernel::map, which turns a position in COMM into the matching position in set
// 35. Coefficient 63 has set 35 as its first index, so reading it with a bare COMM position would
// pick the wrong row.
constexpr std::int32_t comm_in_flows = 77;
// The order of these indices in a nest fixes the meaning of p in the bodies: nest({c_, a_, r_})
// gives p[0] = c, p[1] = a and p[2] = r.
constexpr arith::Index c_{"c", COMM, 0}, k_{"k", COMM, 0}, r_{"r", REG, 0}, a_{"a", SET5, 0}, m_{"m", SET3, 0},
    s_{"s", REG, 0}, d_{"d", REG, 0};

// ---- m00013 ----

// FMSHR(c, a, r) = VMFP(c, a, r) / VFP(c', a, r), c' the position of c in set 35.
void s00102(Call& c) {
  const auto vmfp = coef<3>(35);
  const auto vfp = coef<3>(63);
  // At a commodity, coefficient 63 is coefficient 34 plus coefficient 35 (see s00050), so flows of
  // 70 and 30 give 30 / 100 = 0.3. The numerator is indexed by COMM directly and only the
  // denominator needs the mapped position.
  quotient(
      c, coef<3>(115), [&](const Positions& p) { return d(vmfp.at(p)); },
      [&](const Positions& p) { return d(vfp(kernel::map(comm_in_flows, p[0]), p[1], p[2])); }, Division::standard);
}
// A check that computes nothing: every (a, r) of coefficient 116 must be at or below zero. The
// test is written as "not le", so any cell for which le does not hold is reported through the
// call.
void s00103(Call& c) {
  const auto x = coef<2>(116);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    if (!arith::le(x.at(p), 0.0F)) c.fails_here();
  });
}
// The total over commodities that s00105 divides by, so it has to be filled first.
void s00104(Call&) {
  const auto o = coef<2>(117);
  const auto makes = coef<3>(39);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t a = 1; a <= kernel::size(SET5); ++a)
      o(a, r) = f(kernel::sum(COMM, [&](std::int32_t cc) { return d(makes(cc, a, r)); }));
}
// A make share: x(c, a, r) over a total by (a, r) or by (c, r), the standard rule.
void make_share(Call& c, const View<float, 3>& out, const View<float, 3>& n, const View<float, 2>& t, bool by_activity) {
  // by_activity selects the index that the total keeps: p[1] is the activity, p[0] the commodity,
  // and p[2] the region in both cases. With the activity total, makes of 20 and 30 in one activity
  // give 0.4 and 0.6, which add to 1 over c; with the commodity total the shares add to 1 over a.
  quotient(
      c, out, [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return d(t(p[by_activity ? 1 : 0], p[2])); }, Division::standard);
}
void s00105(Call& c) { make_share(c, coef<3>(118), coef<3>(39), coef<2>(117), true); }
// Coefficient 66 is the sum of coefficient 40 over commodities (s00053), which is why the flag is
// true here; s00109 uses the sum over activities, coefficient 67, and passes false.
void s00106(Call& c) { make_share(c, coef<3>(119), coef<3>(40), coef<2>(66), true); }
void s00107(Call&) { formula_forms::fill(coef<2>(120), 0.0F); }
void s00108(Call& c) { formula_forms::non_negative(c, coef<2>(120)); }
void s00109(Call& c) { make_share(c, coef<3>(121), coef<3>(40), coef<2>(67), false); }
// FY(r) = SUM(a, SUM(e, EVFB(e, a, r))) - VDEP(r), the difference in double precision.
void s00110(Call&) {
  const auto o = coef<1>(122);
  const auto evfb = coef<3>(37);
  const auto vdep = coef<1>(57);
  // Narrowing happens once, after the subtraction. With a sum of 16777217 and a deduction of
  // 16777216 the result is 1; narrowing the sum to float first would round it to 16777216 and
  // leave 0.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = f(kernel::sum(SET5, [&](std::int32_t a) {
               return kernel::sum(ENDW, [&](std::int32_t e) { return d(evfb(e, a, r)); });
             }) -
             d(vdep(r)));
}
void s00111(Call&) { formula_forms::fill(coef<1>(124), 0.0F); }
// INDTAX(r): the eight tax totals added in single precision, in this order.
void s00112(Call&) {
  const auto o = coef<1>(125);
  const auto out = coef<1>(78), gc = coef<1>(81),
             pc = coef<1>(84), ic = coef<1>(87),
             iu = coef<1>(90), fu = coef<1>(92),
             ex = coef<1>(95), im = coef<1>(97);
  // Float addition depends on order: 16777216 + 1 + 1 from left to right stays at 16777216, while
  // 1 + 1 added first gives 16777218. Keep this sequence, which differs from the order of the
  // declarations above, or the last digits of the total change.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    o(r) = gc(r) + pc(r) + ic(r) + iu(r) + fu(r) + out(r) + ex(r) + im(r);
}
// out(r) = num(r) / den(r), zero over zero forbidden.
void regional_share(Call& c, const View<float, 1>& out, const View<float, 1>& n, const View<float, 1>& t) {
  // One helper serves two denominators: coefficient 75 for the shares of s00113 to s00115, and
  // coefficient 131 for s00119 and s00120.
  quotient(
      c, out, [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return d(t.at(p)); }, Division::no_zero_by_zero);
}
void s00113(Call& c) { regional_share(c, coef<1>(126), coef<1>(73), coef<1>(75)); }
void s00114(Call& c) { regional_share(c, coef<1>(127), coef<1>(71), coef<1>(75)); }
void s00115(Call& c) { regional_share(c, coef<1>(128), coef<1>(56), coef<1>(75)); }
// Copies coefficient 129 unchanged into coefficient 130, the divisor of s00117, so it must run
// before that routine.
void s00116(Call&) {
  const auto o = coef<1>(130);
  const auto x = coef<1>(129);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r) o(r) = x(r);
}
// UTILELAS(r) = (UELASPRIV XSHRPRIV + XSHRGOV + XSHRSAVE) / DPARSUM, the numerator in single precision.
void s00117(Call& c) {
  const auto el = coef<1>(103), pr = coef<1>(126),
             gv = coef<1>(127), sv = coef<1>(128),
             sum = coef<1>(130);
  // With an elasticity of 1.1, shares of 0.6, 0.2 and 0.2 and a divisor of 1, this gives 0.66 +
  // 0.2 + 0.2 = 1.06. The three shares come from s00113 to s00115, which must have run.
  quotient(
      c, coef<1>(131),
      [&](const Positions& p) { return d(el.at(p) * pr.at(p) + gv.at(p) + sv.at(p)); },
      [&](const Positions& p) { return d(sum.at(p)); }, Division::no_zero_by_zero);
}
void s00118(Call& c) {
  const auto el = coef<1>(103), pr = coef<1>(126),
             u = coef<1>(131);
  // Continuing the numbers of s00117: 0.66 / 1.06 is about 0.623, and s00119 and s00120 give about
  // 0.189 each. The three results add up to coefficient 130, apart from rounding, because s00117
  // used the same three terms as its numerator.
  quotient(
      c, coef<1>(132), [&](const Positions& p) { return d(el.at(p) * pr.at(p)); },
      [&](const Positions& p) { return d(u.at(p)); }, Division::no_zero_by_zero);
}
void s00119(Call& c) { regional_share(c, coef<1>(133), coef<1>(127), coef<1>(131)); }
void s00120(Call& c) { regional_share(c, coef<1>(134), coef<1>(128), coef<1>(131)); }
void s00121(Call&) { formula_forms::fill(coef<1>(135), 1.0F); }
void s00122(Call&) { formula_forms::fill(coef<1>(136), 1.0F); }
void s00123(Call&) { formula_forms::fill(coef<1>(137), 1.0F); }
// The complement of coefficient 138, in single precision. The routines s00125 to s00127 read it as
// ALPHA, so it must be filled before they run.
void s00124(Call&) {
  const auto o = coef<2>(139);
  const auto x = coef<2>(138);
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc) o(cc, r) = 1.0F - x(cc, r);
}

// ---- m00014 ----

// SUM(j, CONSHR(j, r) ALPHA(j, r)), each product in single precision.
double weighted_alpha(const View<float, 2>& sh, const View<float, 2>& al, std::int32_t r) {
  // Widening comes after the multiplication, so each product is already rounded to float while the
  // sum is kept in double. Widening the factors first would change the last digits of s00125 and
  // s00126.
  return kernel::sum(COMM, [&](std::int32_t j) { return d(sh(j, r) * al(j, r)); });
}
// APE(c, k, r) = (ALPHA(c, r) + ALPHA(k, r)) - SUM(j, CONSHR ALPHA).
void s00125(Call&) {
  const auto o = coef<3>(140);
  const auto sh = coef<2>(101);
  const auto al = coef<2>(139);
  const std::int32_t nc = kernel::size(COMM);
  // The result is symmetric in c and k, and the subtracted sum depends on the region alone. With
  // ALPHA of 0.5 and 0.3 and a weighted sum of 0.4 the cell is 0.4. The diagonal is written here
  // too, and s00126 then replaces it.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t k = 1; k <= nc; ++k)
      for (std::int32_t cc = 1; cc <= nc; ++cc) o(cc, k, r) = f(d(al(cc, r) + al(k, r)) - weighted_alpha(sh, al, r));
}
// The diagonal where CONSHR(c, r) > c00026: 2 ALPHA - SUM(j, CONSHR ALPHA) - ALPHA / CONSHR; 0 elsewhere.
void s00126(Call& c) {
  const auto o = coef<3>(140);
  const auto lim = coef<0>(26);
  const auto sh = coef<2>(101);
  const auto al = coef<2>(139);
  // The nest covers only (c, r), so just the cells (c, c, r) are touched and the off-diagonal
  // values of s00125 stay. Running this before s00125 would lose the diagonal.
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    const std::int64_t cc = p[0], r = p[1];
    // A share at or below the limit gets 0 and returns before the division. As long as the limit
    // is not negative, the divisor below is therefore above zero.
    if (!arith::gt(sh(cc, r), lim())) {
      o(cc, cc, r) = 0.0F;
      return;
    }
    const double q = c.guard.divide(d(al(cc, r)), d(sh(cc, r)), Division::no_zero_by_zero, 1);
    // ALPHA is doubled in single precision just as s00125 adds its two terms, so the diagonal is
    // the s00125 value less q. With ALPHA 0.5, share 0.2 and weighted sum 0.4: 1.0 - 0.4 - 2.5 =
    // -1.9.
    o(cc, cc, r) = f(d(al(cc, r) + al(cc, r)) - weighted_alpha(sh, al, static_cast<std::int32_t>(r)) - q);
  });
}
// EY(c, r) = ALPHA + (1 / S1) ((1 - ALPHA) c00102 + S2) - S3, the standard rule.
void s00127(Call& c) {
  const auto o = coef<2>(141);
  const auto sh = coef<2>(101);
  const auto el = coef<2>(102);
  const auto al = coef<2>(139);
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    const std::int64_t cc = p[0], r = p[1];
    // All three sums run over every commodity of the region, so a change to one share or
    // elasticity moves EY for the whole region. The products are formed in float and added in
    // double.
    const double s1 = kernel::sum(COMM, [&](std::int32_t j) { return d(el(j, r) * sh(j, r)); });
    const double s2 = kernel::sum(COMM, [&](std::int32_t j) { return d(sh(j, r) * el(j, r) * al(j, r)); });
    const double s3 = kernel::sum(COMM, [&](std::int32_t j) { return d(al(j, r) * sh(j, r)); });
    // The reciprocal is taken through the guard and multiplied in afterwards; dividing the bracket
    // by s1 directly could round differently.
    const double inv = c.guard.divide(1.0, s1, Division::standard, 1);
    // Example with two commodities: shares 0.5 and 0.5, coefficient 102 of 0.5 and 1.5, ALPHA 0.2
    // and 0.6 give s1 = 1, s2 = 0.5, s3 = 0.4, hence EY = 0.7 and 1.3. Weighted by the shares they
    // average 1, which holds whenever the shares add to 1.
    o(cc, r) = f(d(al(cc, r)) + inv * (d((1.0F - al(cc, r)) * el(cc, r)) + s2) - s3);
  });
}
void s00128(Call&) { formula_forms::fill(coef<3>(142), 0.0F); }
void s00129(Call&) {
  const auto o = coef<3>(142);
  const auto sh = coef<2>(101);
  const auto ape = coef<3>(140);
  const auto ey = coef<2>(141);
  const std::int32_t nc = kernel::size(COMM);
  // Needs the finished coefficient 140, diagonal included, and EY from s00127. The share is that
  // of k, while EY is that of c: -1.9 for the first, 0.7 for EY and a share of 0.2 give -0.52.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t k = 1; k <= nc; ++k)
      for (std::int32_t cc = 1; cc <= nc; ++cc) o(cc, k, r) = (ape(cc, k, r) - ey(cc, r)) * sh(k, r);
}
void s00130(Call& c) {
  const auto sh = coef<2>(101);
  const auto el = coef<2>(102);
  const auto u = coef<1>(103);
  quotient(
      c, coef<2>(143), [&](const Positions& p) { return d(sh.at(p) * el.at(p)); },
      [&](const Positions& p) { return d(u(p[1])); }, Division::no_zero_by_zero);
}
// out(c, r) = num(c, r) / den(c, r), the standard rule; with id01, over ID01(den(c, r)).
void import_share(Call& c, const View<float, 2>& out, const View<float, 2>& n, const View<float, 2>& t, bool id01) {
  // The flag decides whether the denominator passes through ID01 before the division; s00133 and
  // s00134 hand over their totals as they are.
  quotient(
      c, out, [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return id01 ? arith::id01(d(t.at(p))) : d(t.at(p)); }, Division::standard);
}
void s00131(Call& c) { import_share(c, coef<2>(144), coef<2>(51), coef<2>(72), true); }
void s00132(Call& c) { formula_forms::non_negative(c, coef<1>(145)); }
void s00133(Call& c) { import_share(c, coef<2>(146), coef<2>(44), coef<2>(70), false); }
void s00134(Call& c) { import_share(c, coef<2>(147), coef<2>(55), coef<2>(74), false); }
// VMB(c, r) = SUM(a, VMFB(c, a, r)) + VMIB + VMPB + VMGB, in double precision.
void s00135(Call&) {
  const auto o = coef<2>(148);
  const auto vmfb = coef<3>(33);
  const auto g = coef<2>(42), p = coef<2>(47),
             i = coef<2>(53);
  // This total is the denominator of s00136 to s00139, so it must come first. Those four routines
  // split it by its own parts, so for a nonzero total their shares add to 1 over the activities
  // and the other three uses.
  for (std::int32_t r = 1; r <= kernel::size(REG); ++r)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, r) = f(kernel::sum(SET5, [&](std::int32_t a) { return d(vmfb(cc, a, r)); }) + d(i(cc, r)) + d(p(cc, r)) +
                   d(g(cc, r)));
}
void s00136(Call& c) {
  const auto n = coef<3>(33);
  const auto t = coef<2>(148);
  // The total has no activity index, so p[1] is skipped and p[2] supplies the region.
  quotient(
      c, coef<3>(149), [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(t(p[0], p[2]))); }, Division::standard);
}
void s00137(Call& c) { import_share(c, coef<2>(150), coef<2>(47), coef<2>(148), true); }
void s00138(Call& c) { import_share(c, coef<2>(151), coef<2>(42), coef<2>(148), true); }
void s00139(Call& c) { import_share(c, coef<2>(152), coef<2>(53), coef<2>(148), true); }
void s00140(Call& c) { formula_forms::non_negative(c, coef<2>(153)); }
void s00141(Call&) {
  const auto o = coef<2>(154);
  const auto vmsb = coef<3>(61);
  // Sums over the source region s, the middle index. s00142 divides by this total, so for a
  // nonzero total the shares of one commodity and destination add to 1 over the sources.
  for (std::int32_t dd = 1; dd <= kernel::size(REG); ++dd)
    for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
      o(cc, dd) = f(kernel::sum(REG, [&](std::int32_t s) { return d(vmsb(cc, s, dd)); }));
}
void s00142(Call& c) {
  const auto n = coef<3>(61);
  const auto t = coef<2>(154);
  quotient(
      c, coef<3>(155), [&](const Positions& p) { return d(n.at(p)); },
      [&](const Positions& p) { return arith::id01(d(t(p[0], p[2]))); }, Division::standard);
}
// The margins are summed out, leaving (c, s, d). s00146 and s00147 choose their cells by this
// result, so it must be current before either runs.
void s00143(Call&) {
  const auto o = coef<3>(157);
  const auto v = coef<4>(156);
  for (std::int32_t dd = 1; dd <= kernel::size(REG); ++dd)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
        o(cc, s, dd) = f(kernel::sum(SET3, [&](std::int32_t m) { return d(v(m, cc, s, dd)); }));
}
// SUM(d, SUM(s, SUM(c, VTMFSD(m, c, s, d)))) for one margin m, each sum in its own accumulator.
double margin_use(const View<float, 4>& v, std::int32_t m) {
  return kernel::sum(REG, [&](std::int32_t dd) {
    return kernel::sum(REG, [&](std::int32_t s) {
      return kernel::sum(COMM, [&](std::int32_t cc) { return d(v(m, cc, s, dd)); });
    });
  });
}
void s00144(Call&) {
  const auto v = coef<4>(156);
  const auto o = coef<0>(158);
  // Here the margin is the innermost sum, whereas margin_use fixes the margin and sums the rest.
  // The grand total is thus built separately from coefficient 159, and adding up that coefficient
  // may differ from it in the last digits.
  o() = f(kernel::sum(REG, [&](std::int32_t dd) {
    return kernel::sum(REG, [&](std::int32_t s) {
      return kernel::sum(COMM, [&](std::int32_t cc) {
        return kernel::sum(SET3, [&](std::int32_t m) { return d(v(m, cc, s, dd)); });
      });
    });
  }));
}
void s00145(Call&) {
  const auto v = coef<4>(156);
  const auto o = coef<1>(159);
  for (std::int32_t m = 1; m <= kernel::size(SET3); ++m) o(m) = f(margin_use(v, m));
}
// VTFSD_MSH where VTFSD > 0: VTMFSD / VTFSD.
void s00146(Call&) {
  const auto o = coef<4>(160);
  const auto v = coef<4>(156);
  const auto t = coef<3>(157);
  // Cells whose total is not above zero are left as they are; s00147 writes those where it equals
  // zero. The plain division needs no guard because the test has excluded a zero divisor. Margins
  // of 3 and 1 in a cell give 0.75 and 0.25.
  for (std::int32_t dd = 1; dd <= kernel::size(REG); ++dd)
    for (std::int32_t s = 1; s <= kernel::size(REG); ++s)
      for (std::int32_t cc = 1; cc <= kernel::size(COMM); ++cc)
        for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
          if (arith::gt(t(cc, s, dd), 0.0F)) o(m, cc, s, dd) = f(d(v(m, cc, s, dd)) / d(t(cc, s, dd)));
}
// VTFSD_MSH where VTFSD = 0: VTMUSE(m) / VTUSE, zero over zero forbidden.
void s00147(Call& c) {
  const auto o = coef<4>(160);
  const auto t = coef<3>(157);
  const auto use = coef<0>(158);
  const auto muse = coef<1>(159);
  // A cell with no margin flow has no mix of its own, so it takes the overall one: a margin with
  // 60 of a total use of 100 gets 0.6 in each such cell. The division is reached only in those
  // cells; if all margin use is zero, it meets the forbidden zero over zero.
  kernel::for_each(c.row.nest, c.guard, [&](const Positions& p) {
    if (arith::eq(t(p[1], p[2], p[3]), 0.0F))
      o.at(p) = f(c.guard.divide(d(muse(p[0])), d(use()), Division::no_zero_by_zero, 1));
  });
}
// Totals coefficient 62 over regions for each margin; s00155 later divides by the result where it
// is not zero.
void s00148(Call&) {
  const auto o = coef<1>(161);
  const auto vst = coef<2>(62);
  for (std::int32_t m = 1; m <= kernel::size(SET3); ++m)
    o(m) = f(kernel::sum(REG, [&](std::int32_t r) { return d(vst(m, r)); }));
}

// Each entry ties a routine number to its body, for both groups. The bodies that use their call
// argument all have a nest here, and its order must match their use of p: s00136 reads p[2] as the
// region, so swapping a_ and r_ would misindex its arrays. Bodies with their own loops carry no
// nest.
constexpr Bound bodies[] = {
    {102, &s00102, true, nest({c_, a_, r_})}, {103, &s00103, false, nest({a_, r_})}, {104, &s00104},
    {105, &s00105, true, nest({c_, a_, r_})}, {106, &s00106, true, nest({c_, a_, r_})}, {107, &s00107},
    {108, &s00108, false, nest({c_, r_})}, {109, &s00109, true, nest({c_, a_, r_})}, {110, &s00110}, {111, &s00111},
    {112, &s00112}, {113, &s00113, true, nest({r_})}, {114, &s00114, true, nest({r_})},
    {115, &s00115, true, nest({r_})}, {116, &s00116}, {117, &s00117, true, nest({r_})},
    {118, &s00118, true, nest({r_})}, {119, &s00119, true, nest({r_})}, {120, &s00120, true, nest({r_})},
    {121, &s00121}, {122, &s00122}, {123, &s00123}, {124, &s00124}, {125, &s00125},
    {126, &s00126, true, nest({c_, r_})}, {127, &s00127, true, nest({c_, r_})}, {128, &s00128}, {129, &s00129},
    {130, &s00130, true, nest({c_, r_})}, {131, &s00131, true, nest({c_, r_})}, {132, &s00132, false, nest({r_})},
    {133, &s00133, true, nest({c_, r_})}, {134, &s00134, true, nest({c_, r_})}, {135, &s00135},
    {136, &s00136, true, nest({c_, a_, r_})}, {137, &s00137, true, nest({c_, r_})},
    {138, &s00138, true, nest({c_, r_})}, {139, &s00139, true, nest({c_, r_})},
    {140, &s00140, false, nest({c_, r_})}, {141, &s00141}, {142, &s00142, true, nest({c_, s_, d_})}, {143, &s00143},
    {144, &s00144}, {145, &s00145}, {146, &s00146, true}, {147, &s00147, true, nest({m_, c_, s_, d_})},
    {148, &s00148},
};

}  // namespace
// The span points at an array with static storage, so it stays valid for the whole run and the
// caller owns nothing.
std::span<const Bound> utility_bodies() { return bodies; }
const group_runner::Group& m00013_table() { return m00013_group; }
const group_runner::Group& m00014_table() { return m00014_group; }
void m00013(model_program::FormulaArgs& a) { group_runner::run(m00013_group, a); }
// Reads results of m00013, such as coefficient 139 from s00124, so that group has to run first.
void m00014(model_program::FormulaArgs& a) { group_runner::run(m00014_group, a); }

}  // namespace share_groups
