// The column bodies of the nest equations, one per kind. Each finds its nest from the routine's
// number; sums are double accumulators in element order, converted to single precision once, and
// negated values have their sign flipped in single precision, so that a zero enters as -0.0.
#include <cstdint>

#include "model/equations/nests/nest_submatrices.hpp"
#include "model/frames/arith.hpp"
#include "model/frames/kernel.hpp"

namespace nest_equations {
namespace {

using submatrix_frame::RowBuilder;

int nest_of(const RowBuilder& b) { return nest_of_routine(b.submatrix().number); }
int role_of(const RowBuilder& b) { return b.submatrix().number - routine_number(nest_of(b), 0); }

// The elasticity of a level for sector position J and region position R: EL_PROD (the routine's first
// coefficient, over set 30, set 5 and set 1) summed over the level's nest set, whose elements reach set
// 30 through `subset`, added element by element to the accumulator s.
double sigma(const RowBuilder& b, std::int32_t subset, std::int32_t count, std::int32_t J, std::int32_t R,
             double s = 0.0) {
  if (count < 1) return s;  // nothing read
  const auto el_prod = b.coef<3>(1);
  for (std::int32_t t = 1; t <= count; ++t) s += static_cast<double>(el_prod(b.map(subset, t), J, R));
  return s;
}

// The make sum of sector position J in region position R: MAKES (the first coefficient, over set 2,
// set 5 and set 1) over set 2.
double make_sum(const RowBuilder& b, std::int32_t J, std::int32_t R) {
  const std::int32_t n2 = kernel::size(kSetComm);
  double m = 0.0;
  if (n2 == 0) return m;  // nothing read
  const auto makes = b.coef<3>(1);
  for (std::int32_t c = 1; c <= n2; ++c) m += static_cast<double>(makes(c, J, R));
  return m;
}

}  // namespace

// Rows (c, a, r) over SUBPR_COMM, SECTORS_X and set 27. Price column: 1.0 on the row's own pfa, then for
// each level k whose composite is the row's element, -CSINPk_X on each of the level's inputs. Technology
// column: +CSINPk_X on the same afa columns. Both enter the negated single-precision sum, the price column
// having added the shares and the technology column subtracted them.
void pfa_shares(RowBuilder& b) {
  const int n = nest_of(b);
  const bool price = roles[static_cast<std::size_t>(role_of(b))].sign < 0;
  const std::int32_t own = b.i(1), a = b.i(2), r = b.i(3), J = b.j(2), R = b.j(3);
  if (price) b.add_constant(b.default_column(), 1.0F);
  for (int k = kLevels; k >= 1; --k) {
    const std::int32_t ni = kernel::size(inp_set(n, k));
    if (ni == 0) continue;
    const std::int32_t ns = kernel::size(sub_set(n, k));
    const int level = kLevels + 1 - k;  // CSINPk_X is the routine's coefficient 16 - k
    for (std::int32_t c = 1; c <= ni; ++c) {
      double acc = 0.0;
      for (std::int32_t e = 1; e <= ns; ++e) {
        if (b.map(sub_in_subpr(n, k), e) != own) continue;
        // CSINPk_X over the level's inputs, SECTORS_X and set 27.
        const double share = static_cast<double>(b.coef<3>(level)(c, a, r));
        acc = price ? acc + share : acc - share;
      }
      b.add(b.column(b.map(inp_subset(n, k), c), J, R), -static_cast<float>(acc));
    }
  }
}

// Rows (i, j, r) of E_qfaX: for a top-level input, -sigmaTOP on po, -1 on qo and -(sigmaTOP - 1) on ao.
void qfa_output(RowBuilder& b) {
  const int n = nest_of(b);
  const std::int32_t vcno = b.submatrix().vcno;
  const std::int32_t i = b.i(1), J = b.j(2), R = b.j(3);
  const std::int32_t ntop = kernel::size(inp_set(n, 0));
  double acc = 0.0;
  for (std::int32_t m = 1; m <= ntop; ++m) {
    if (b.map(inp_subset(n, 0), m) != i) continue;
    if (vcno == kVarQo) {
      acc += 1.0;
      continue;
    }
    if (vcno == kVarAo) acc -= 1.0;
    acc += sigma(b, kSubsetTop, kernel::size(kSetTop), J, R);
  }
  b.add(b.default_column(), -static_cast<float>(acc));
}

// Rows (i, j, r) of E_qfaX on pfa: per level k, +sigmak on the input's own price and -sigmak on the
// level's composite; for a top-level input +sigmaTOP on its own price.
void qfa_price(RowBuilder& b) {
  const int n = nest_of(b);
  const std::int32_t i = b.i(1), J = b.j(2), R = b.j(3);
  for (int k = kLevels; k >= 1; --k) {
    const std::int32_t ni = kernel::size(inp_set(n, k)), ns = kernel::size(sub_set(n, k));
    for (std::int32_t m = 1; m <= ni; ++m) {
      const std::int32_t x = b.map(inp_subset(n, k), m);
      float v = 0.0F;
      if (x == i && ns >= 1) v = static_cast<float>(sigma(b, sub_in_nests(n, k), ns, J, R));
      b.add(b.column(x, J, R), v);
    }
    for (std::int32_t t = 1; t <= ns; ++t) {
      const std::int32_t c = b.map(sub_in_inputs(n, k), t);
      double acc = 0.0;  // every matching input and every element of the level's nest set
      for (std::int32_t m = 1; m <= ni; ++m)
        if (b.map(inp_subset(n, k), m) == i) acc = sigma(b, sub_in_nests(n, k), ns, J, R, acc);
      b.add(b.column(c, J, R), -static_cast<float>(acc));
    }
  }
  const std::int32_t ntop = kernel::size(inp_set(n, 0)), n29 = kernel::size(kSetTop);
  for (std::int32_t m = 1; m <= ntop; ++m) {
    const std::int32_t x = b.map(inp_subset(n, 0), m);
    float v = 0.0F;
    if (x == i && n29 >= 1) v = static_cast<float>(sigma(b, kSubsetTop, n29, J, R));
    b.add(b.column(x, J, R), v);
  }
}

// Rows (i, j, r) of E_qfaX on qfa: +1 on the input's own quantity, -1 on the composite of each level
// whose input set holds it.
void qfa_quantity(RowBuilder& b) {
  const int n = nest_of(b);
  const std::int32_t i = b.i(1), J = b.j(2), R = b.j(3);
  b.add_constant(b.default_column(), 1.0F);
  for (int k = kLevels; k >= 1; --k) {
    const std::int32_t ni = kernel::size(inp_set(n, k)), ns = kernel::size(sub_set(n, k));
    for (std::int32_t t = 1; t <= ns; ++t) {
      const std::int32_t c = b.map(sub_in_inputs(n, k), t);
      double count = 0.0;
      for (std::int32_t e = 1; e <= ni; ++e)
        if (b.map(inp_subset(n, k), e) == i) count += 1.0;
      b.add(b.column(c, J, R), -static_cast<float>(count));
    }
  }
}

// Rows (i, j, r) of E_qfaX on afa: per level holding the input (levels 15 .. 1, then the top),
// -(sigma - 1) on its own column, 1.0 where the level's nest set is empty; zeros elsewhere under kzc.
void qfa_tech(RowBuilder& b) {
  const int n = nest_of(b);
  const std::int32_t i = b.i(1), J = b.j(2), R = b.j(3);
  for (int k = kLevels; k >= 0; --k) {
    const std::int32_t ni = kernel::size(inp_set(n, k));
    const std::int32_t tsub = k > 0 ? sub_in_nests(n, k) : kSubsetTop;
    const std::int32_t nt = kernel::size(k > 0 ? sub_set(n, k) : kSetTop);
    for (std::int32_t e = 1; e <= ni; ++e) {
      const std::int32_t x = b.map(inp_subset(n, k), e);
      const std::int32_t col = b.column(x, J, R);
      if (x != i)
        b.add_constant(col, 0.0F);
      else if (nt <= 0)
        b.add_constant(col, 1.0F);
      else
        b.add(col, static_cast<float>(-(sigma(b, tsub, nt, J, R) - 1.0)));
    }
  }
}

// Rows (j, r) of E_qoX: where the make sum is positive, 1 on po and ao and -1 on profitslack; where
// it is not (or is a NaN), 1 on qo, and nothing on a NaN.
void qo_output(RowBuilder& b) {
  const std::int32_t vcno = b.submatrix().vcno;
  const double m = make_sum(b, b.j(1), b.j(2));
  const int col = b.default_column();
  if (vcno == kVarQo)
    b.add_if(arith::le(m, 0.0), col, 1.0F);
  else
    b.add_if(arith::gt(m, 0.0), col, vcno == kVarProfitslack ? -1.0F : 1.0F);
}

// Rows (j, r) of E_qoX on pfa and afa: where the make sum is positive, -CSINPTOP_X on pfa and
// +CSINPTOP_X on afa of each top-level input; zeros elsewhere under kzc.
void qo_input(RowBuilder& b) {
  const int n = nest_of(b);
  const bool price = b.submatrix().vcno == kVarPfa;
  const std::int32_t j = b.i(1), r = b.i(2), J = b.j(1), R = b.j(2);
  const std::int32_t ntop = kernel::size(inp_set(n, 0));
  const bool makes = ntop > 0 && arith::gt(make_sum(b, J, R), 0.0);
  for (std::int32_t e = 1; e <= ntop; ++e) {
    const std::int32_t col = b.column(b.map(inp_subset(n, 0), e), J, R);
    if (!makes) {
      b.add_constant(col, 0.0F);
      continue;
    }
    const float s = b.coef<3>(2)(e, j, r);  // CSINPTOP_X over INPTOP_X, SECTORS_X and set 27
    b.add(col, price ? -s : s);
  }
}

}  // namespace nest_equations
