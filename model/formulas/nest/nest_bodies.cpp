/*
 * Computes memberships, sums and shares from the views and maps it is given, and keeps no state
 * between calls. The tree's weights settle which subproducts and inputs belong to a nest; VFP is
 * then summed over those inputs, copied into the nest's subproduct and divided into shares. VFP is
 * addressed by the big-set positions a map holds, but results over a subset are stored by place
 * within the map. The routines that hand values to each other must therefore get the same pS and
 * pR.
 */
#include "model/formulas/nest/nest_bodies.hpp"

namespace nest {
namespace {

// Position i (from 0) of a map or a vector as an index from 1.
std::int64_t from_1(std::size_t i) { return static_cast<std::int64_t>(i) + 1; }

}  // namespace

void position_membership(std::span<std::int64_t> out, std::int64_t position) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = from_1(i) == position ? 1 : 0;
}

void sectors_membership(std::span<std::int64_t> out, const Assign& assign, Map sect) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The sum has to hit 1.0 exactly: weights 0.5 and 0.5 admit the entry, 1 and 1 give 2 and
    // leave it out.
    double sum = 0.0;
    for (const std::int64_t d : sect) sum += static_cast<double>(assign(from_1(i), d));
    out[i] = !sect.empty() && arith::eq(sum, 1.0) ? 1 : 0;
  }
}

void test3(const kernel::View<float, 1>& out, const Tree& tree, Map subpr, Map sect) {
  for (std::size_t i = 0; i < subpr.size(); ++i) {
    const std::int64_t p = subpr[i];
    double total = 0.0;
    for (const std::int64_t d : sect) {
      // Each sector is summed from zero because rounding depends on the order of additions. With
      // terms 1 in the first sector and 1e20, -1e20 in the second, partial sums give 1, one
      // running sum gives 0.
      double part = 0.0;
      for (std::int64_t r = 1; r <= tree.extent(1); ++r) part += static_cast<double>(tree(r, p, d));
      total += part;
    }
    out(from_1(i)) = static_cast<float>(total);
  }
}

void subp_membership(std::span<std::int64_t> out, const kernel::View<const float, 1>& test3) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = arith::gt(test3(from_1(i)), 0.0F) ? 1 : 0;
}

float cntnsubp(const Tree& tree, Map sect, Map third, Map subpr) {
  double total = 0.0;
  for (const std::int64_t d : sect) {
    double sector = 0.0;
    for (const std::int64_t q : third) {
      double inner = 0.0;
      // Here the subproduct is the first index of the tree, the input side, whereas test3 uses it
      // as the second, the nest side.
      for (const std::int64_t r : subpr) inner += static_cast<double>(tree(r, q, d));
      sector += inner;
    }
    total += sector;
  }
  return static_cast<float>(total);
}

void input_membership(std::span<std::int64_t> out, const Tree& tree, Map inputs, Map sect, Map nest) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (sect.empty()) {
      out[i] = 0;
      continue;
    }
    const std::int64_t a = inputs[i];
    double total = 0.0;
    for (const std::int64_t d : sect) {
      double part = 0.0;
      for (const std::int64_t c : nest) part += static_cast<double>(tree(a, c, d));
      total += part;
    }
    // An input of weight 1 in two nest entries totals 2 and stays out; an empty nest totals 0 and
    // admits none.
    out[i] = arith::eq(total, 1.0) ? 1 : 0;
  }
}

void nest_value(const Values& value, const Vfp& vfp, Map pI, Map pS, Map pR) {
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < pS.size(); ++j) {
      double s = 0.0;
      for (const std::int64_t i : pI) s += static_cast<double>(vfp(i, pS[j], pR[r]));
      // With pS = {4, 7}, the second sector is read at VFP position 7 and stored at 2. An empty pI
      // stores 0.
      value(from_1(j), from_1(r)) = static_cast<float>(s);
    }
  }
}

void vfp_part(const Vfp& vfp, const kernel::View<const float, 2>& value, Map pU, Map pS, Map pR) {
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < pS.size(); ++j) {
      // The value must be stored by nest_value first; a later sum whose inputs include an entry of
      // pU picks up what is written here.
      const float v = value(from_1(j), from_1(r));
      for (const std::int64_t u : pU) vfp(u, pS[j], pR[r]) = v;
    }
  }
}

namespace {

// Shares of sector j (from 1 in SECTORS_X) and element r (from 1 in set 27) over the nest's inputs,
// given the denominator.
void shares_of(const Shares& out, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR, std::size_t j,
               std::size_t r, double d) {
  for (std::size_t i = 0; i < pI.size(); ++i) {
    const float x = vfp(pI[i], pS[j], pR[r]);
    out(from_1(i), from_1(j), from_1(r)) = static_cast<float>(g.divide(static_cast<double>(x), d, arith::Division::standard, 1));
  }
}

}  // namespace

void nest_share(const Shares& share, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR, Map pU) {
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < pS.size(); ++j) {
      double d = 0.0;
      // This denominator stays in double precision, while top_share takes one already rounded to
      // single. An empty pU leaves 0, so the guard's zero-divide rule decides the shares.
      for (const std::int64_t u : pU) d += static_cast<double>(vfp(u, pS[j], pR[r]));
      shares_of(share, g, vfp, pI, pS, pR, j, r, d);
    }
  }
}

void top_share(const Shares& share, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR,
               const kernel::View<const float, 2>& top) {
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < pS.size(); ++j)
      shares_of(share, g, vfp, pI, pS, pR, j, r, static_cast<double>(top(from_1(j), from_1(r))));
  }
}

}  // namespace nest
