// The set FUELSECT and the first value totals of groups m00008 to m00010 (routines s00046 and
// s00049 to s00056): VFP over set 35, VOS, VES, MAKEBACT, MAKEBCOM and VDB.
#include "model/formulas/set_bodies.hpp"
#include "model/store/coef_views.hpp"

namespace set_groups {
namespace {

using formula_frame::Body;
using formula_frame::Call;

constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, DEMD = 12, SET86 = 86, SET101 = 101, WREG = 103,
                       SET104 = 104;
constexpr std::int32_t demd_in_35 = 75, comm_in_35 = 77, endw_in_35 = 80, set101_in_comm = 193, wreg_in_reg = 202,
                       set104_in_reg = 205;

double d(float v) { return static_cast<double>(v); }
float f(double v) { return static_cast<float>(v); }

// FUELSECT: a of set 5 where c00029 * T(a) > 0 in double precision, T(a) = SUM(r: SUM(f, set 86:
// c00027(f, a, r) + SUM(k, DEMD: c00028(f, k, a, r)))); per r one accumulator takes, for each f,
// the c00027 term and then the inner sum.
void s00046(Call& c) {
  const auto x27 = store_views::coef<3>(27);
  const auto x28 = store_views::coef<4>(28);
  const std::int32_t sign = store_views::int_coef<0>(29)();
  c.members([&](std::int32_t a) {
    const double t = kernel::sum(REG, [&](std::int32_t r) {
      double acc = 0.0;
      const std::int32_t nf = kernel::size(SET86);
      for (std::int32_t k = 1; k <= nf; ++k) {
        const double s = kernel::sum(DEMD, [&](std::int32_t e) { return d(x28(k, e, a, r)); });
        acc += d(x27(k, a, r));
        acc += s;
      }
      return acc;
    });
    return arith::gt(static_cast<double>(sign) * t, 0.0);
  });
}

// VFP(pos_m(x), a, r) = value(x, a, r) for x of the small set of subset m, r and a outer.
template <typename F>
void vfp_at(std::int32_t small, std::int32_t subset, F&& value) {
  const auto vfp = store_views::coef<3>(63);
  const std::int32_t nr = kernel::size(REG), na = kernel::size(SET5), nx = kernel::size(small);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t a = 1; a <= na; ++a)
      for (std::int32_t x = 1; x <= nx; ++x) vfp(kernel::map(subset, x), a, r) = value(x, a, r);
}
void s00049(Call&) {
  const auto evfp = store_views::coef<3>(38);
  vfp_at(ENDW, endw_in_35, [&](std::int32_t e, std::int32_t a, std::int32_t r) { return evfp(e, a, r); });
}
// The two flows added in single precision.
void s00050(Call&) {
  const auto vdfp = store_views::coef<3>(34);
  const auto vmfp = store_views::coef<3>(35);
  vfp_at(COMM, comm_in_35,
         [&](std::int32_t c, std::int32_t a, std::int32_t r) { return vdfp(c, a, r) + vmfp(c, a, r); });
}

// VOS(a, r) = SUM(k, DEMD: VFP(pos_75(k), a, r)).
void s00051(Call&) {
  const auto vos = store_views::coef<2>(64);
  const auto vfp = store_views::coef<3>(63);
  const std::int32_t nr = kernel::size(REG), na = kernel::size(SET5);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t a = 1; a <= na; ++a)
      vos(a, r) = f(kernel::sum(DEMD, [&](std::int32_t k) { return d(vfp(kernel::map(demd_in_35, k), a, r)); }));
}

// out(i, r) = SUM(j, over: x(...)) for an array of two indices over (first, REG): the sum runs over
// the middle index (x(i, j, r)) or the first (x(j, i, r)).
void total(std::int32_t out_coef, std::int32_t x_coef, std::int32_t first, std::int32_t over, bool middle) {
  const auto out = store_views::coef<2>(out_coef);
  const auto x = store_views::coef<3>(x_coef);
  const std::int32_t nr = kernel::size(REG), ni = kernel::size(first);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t i = 1; i <= ni; ++i)
      out(i, r) = f(kernel::sum(over, [&](std::int32_t j) { return middle ? d(x(i, j, r)) : d(x(j, i, r)); }));
}
void s00052(Call&) { total(65, 36, ENDW, SET5, true); }   // VES(e, r) = SUM(a: EVOS(e, a, r))
void s00053(Call&) { total(66, 40, SET5, COMM, false); }  // MAKEBACT(a, r) = SUM(c: MAKEB(c, a, r))
void s00054(Call&) { total(67, 40, COMM, SET5, true); }   // MAKEBCOM(c, r) = SUM(a: MAKEB(c, a, r))

// VDB(c, r) = SUM(a, set 5: VDFB(c, a, r)) + W, W = VDGB + VDPB + VDIB added in single precision and
// widened where it meets the sum.
struct VdbArrays {
  kernel::View<float, 3> vdfb = store_views::coef<3>(32);
  kernel::View<float, 2> vdgb = store_views::coef<2>(41), vdpb = store_views::coef<2>(45), vdib = store_views::coef<2>(52),
                         vdb = store_views::coef<2>(68);
  void at(std::int64_t c, std::int64_t r) const {
    const float w = vdgb(c, r) + vdpb(c, r) + vdib(c, r);
    vdb(c, r) = f(kernel::sum(SET5, [&](std::int32_t a) { return d(vdfb(c, a, r)); }) + d(w));
  }
};
// At every c of COMM and the regions of set 104 (outer).
void s00055(Call&) {
  const VdbArrays v;
  const std::int32_t nj = kernel::size(SET104), nc = kernel::size(COMM);
  for (std::int32_t j = 1; j <= nj; ++j)
    for (std::int32_t c = 1; c <= nc; ++c) v.at(c, kernel::map(set104_in_reg, j));
}
// At the commodities of set 101 and the regions of WREG (outer).
void s00056(Call&) {
  const VdbArrays v;
  const std::int32_t nj = kernel::size(WREG), ni = kernel::size(SET101);
  for (std::int32_t j = 1; j <= nj; ++j)
    for (std::int32_t i = 1; i <= ni; ++i) v.at(kernel::map(set101_in_comm, i), kernel::map(wreg_in_reg, j));
}

constexpr Bespoke bespoke[] = {{46, &s00046}, {49, &s00049}, {50, &s00050}, {51, &s00051}, {52, &s00052},
                               {53, &s00053}, {54, &s00054}, {55, &s00055}, {56, &s00056}};

}  // namespace

Body total_body(std::int32_t formula) { return find(bespoke, formula); }

}  // namespace set_groups
