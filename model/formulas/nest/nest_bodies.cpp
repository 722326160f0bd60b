#include "model/formulas/nest/nest_bodies.hpp"

namespace nest {

void position_membership(std::span<std::int64_t> out, std::int64_t position) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::int64_t>(i) + 1 == position ? 1 : 0;
}

void sectors_membership(std::span<std::int64_t> out, const Assign& assign, Map sect) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    double sum = 0.0;
    for (const std::int64_t d : sect) sum += static_cast<double>(assign.at(static_cast<std::int64_t>(i) + 1, d));
    out[i] = !sect.empty() && arith::eq(sum, 1.0) ? 1 : 0;
  }
}

void test3(std::span<float> out, const Tree& tree, Map subpr, Map sect) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::int64_t p = subpr[i];
    double total = 0.0;
    for (const std::int64_t d : sect) {
      double part = 0.0;
      for (std::int64_t r = 1; r <= tree.n31; ++r) part += static_cast<double>(tree.at(r, p, d));
      total += part;
    }
    out[i] = static_cast<float>(total);
  }
}

void subp_membership(std::span<std::int64_t> out, std::span<const float> test3) {
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = arith::gt(test3[i], 0.0F) ? 1 : 0;
}

float cntnsubp(const Tree& tree, Map sect, Map third, Map subpr) {
  double total = 0.0;
  for (const std::int64_t d : sect) {
    double sector = 0.0;
    for (const std::int64_t q : third) {
      double inner = 0.0;
      for (const std::int64_t r : subpr) inner += static_cast<double>(tree.at(r, q, d));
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
      for (const std::int64_t c : nest) part += static_cast<double>(tree.at(a, c, d));
      total += part;
    }
    out[i] = arith::eq(total, 1.0) ? 1 : 0;
  }
}

void nest_value(float* value, const Vfp& vfp, Map pI, Map pS, Map pR) {
  const std::size_t nS = pS.size();
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < nS; ++j) {
      double s = 0.0;
      for (const std::int64_t i : pI) s += static_cast<double>(vfp.at(i, pS[j], pR[r]));
      value[j + nS * r] = static_cast<float>(s);
    }
  }
}

void vfp_part(const Vfp& vfp, const float* value, Map pU, Map pS, Map pR) {
  const std::size_t nS = pS.size();
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < nS; ++j) {
      const float v = value[j + nS * r];
      for (const std::int64_t u : pU) vfp.at(u, pS[j], pR[r]) = v;
    }
  }
}

namespace {

// Shares of one (j, r) over the nest's inputs, given the denominator.
void shares_of(float* out, arith::Guard& g, const Vfp& vfp, Map pI, std::int64_t j, std::int64_t r, double d) {
  for (std::size_t i = 0; i < pI.size(); ++i) {
    const float x = vfp.at(pI[i], j, r);
    out[i] = static_cast<float>(g.divide(static_cast<double>(x), d, arith::Division::standard, 1));
  }
}

}  // namespace

void nest_share(float* share, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR, Map pU) {
  const std::size_t nI = pI.size(), nS = pS.size();
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < nS; ++j) {
      double d = 0.0;
      for (const std::int64_t u : pU) d += static_cast<double>(vfp.at(u, pS[j], pR[r]));
      shares_of(share + nI * j + nI * nS * r, g, vfp, pI, pS[j], pR[r], d);
    }
  }
}

void top_share(float* share, arith::Guard& g, const Vfp& vfp, Map pI, Map pS, Map pR, const float* top) {
  const std::size_t nI = pI.size(), nS = pS.size();
  for (std::size_t r = 0; r < pR.size(); ++r) {
    for (std::size_t j = 0; j < nS; ++j) {
      shares_of(share + nI * j + nI * nS * r, g, vfp, pI, pS[j], pR[r], static_cast<double>(top[j + nS * r]));
    }
  }
}

}  // namespace nest
