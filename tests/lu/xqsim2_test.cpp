// Equation scaling: a badly scaled 6 x 6 solved with the MA48 routines scaled and unscaled gives the same x,
// the scaled entries' magnitudes are close together, an all-ones matrix is left alone, the spread report
// and the failure of the scaling routine.
#include "lu/xqsim2.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lu/ma48_record.hpp"
#include "tests/support/run_capture.hpp"

namespace {

template <typename T>
FArrayView<T, 1> v(std::vector<T>& x) {
  return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}
template <typename T>
FArrayView<const T, 1> cv(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

struct Lhs {
  std::int32_t n = 0;
  std::vector<float> a;
  std::vector<std::int32_t> irn, icn;
  std::int32_t ne() const { return static_cast<std::int32_t>(a.size()); }
};

// x of A x = b with the MA48 analyse, factorize and solve.
std::vector<float> ma48_solve(const Lhs& m, std::vector<float> b) {
  const std::int32_t n = m.n, ne = m.ne(), la = 8 * ne + 100;
  std::vector<float> a(m.a), cntl(5), w(6 * n + 10), x(n), error(3);
  a.resize(static_cast<std::size_t>(la));
  std::vector<std::int32_t> irn(m.irn), jcn(m.icn), icntl(9), keep(10 * n + 10), iw(9 * n + 10), info(12),
      iwc(n), sinfo(1);
  irn.resize(static_cast<std::size_t>(la));
  jcn.resize(static_cast<std::size_t>(la));
  float rinfo = 0.0f;
  ma48i(v(cntl), v(icntl));
  ma48a(n, n, ne, 1, la, v(a), v(irn), v(jcn), v(keep), cv(cntl), cv(icntl), v(iw), v(info), rinfo);
  EXPECT_EQ(info[0], 0);
  std::copy(m.a.begin(), m.a.end(), a.begin());
  ma48b(n, n, ne, 1, la, v(a), v(irn), cv(jcn), v(keep), cv(cntl), cv(icntl), v(w), v(iw), v(info), rinfo);
  EXPECT_EQ(info[0], 0);
  ma48c(n, n, false, 1, la, cv(a), cv(irn), cv(keep), cv(cntl), cv(icntl), v(b), v(x), v(error), v(w), v(iwc),
        v(sinfo));
  return x;
}

// Spread of the entries' magnitudes: the largest minus the smallest |ln |a||.
double log_spread(const std::vector<float>& a) {
  double lo = 1e300, hi = -1e300;
  for (const float x : a) {
    const double l = std::log(std::fabs(static_cast<double>(x)));
    lo = std::min(lo, l);
    hi = std::max(hi, l);
  }
  return hi - lo;
}

class DriverScaling : public test_support::RunCapture {
 protected:
  // Scales m in place; r and c receive the factors.
  void scale(Lhs& m, std::vector<float>& r, std::vector<float>& c, std::int32_t kstepa = 1) {
    const std::int32_t n = m.n, ne = m.ne();
    r.assign(static_cast<std::size_t>(n), -1.0f);
    c.assign(static_cast<std::size_t>(n), -1.0f);
    std::vector<float> work(static_cast<std::size_t>(5 * std::max(n, 1)));
    ErrorText e;
    xqsim2(400, cv(debg), n, n, ne, static_cast<std::int32_t>(work.size()), ne, ne, ne, kstepa, 1, 1, n, v(r), v(c),
           FArrayView<float, 1>(m.a.data(), {FBounds{1, std::max(ne, 1)}}), cv(m.irn), cv(m.icn), v(work), e);
  }
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
};

TEST_F(DriverScaling, BadlyScaledSystemSolvesAlike) {
  // B: a diagonally dominant pattern; A = D1 B D2 with factors over fourteen orders of magnitude.
  const double d1[6] = {1e4, 1e-3, 1e2, 1.0, 1e-4, 1e3};
  const double d2[6] = {1e-2, 1e3, 1.0, 1e-4, 1e1, 1e-1};
  const double b[6][6] = {{8, 1, 0, 2, 0, 1},  {1, 9, 3, 0, 0, 0},  {0, 2, 7, 1, 1, 0},
                          {2, 0, 1, 10, 0, 3}, {0, 1, 0, 2, 6, 1},  {1, 0, 2, 0, 1, 9}};
  Lhs m;
  m.n = 6;
  for (std::int32_t j = 1; j <= 6; ++j)
    for (std::int32_t i = 1; i <= 6; ++i) {
      if (b[i - 1][j - 1] == 0) continue;
      m.a.push_back(static_cast<float>(d1[i - 1] * b[i - 1][j - 1] * d2[j - 1]));
      m.irn.push_back(i);
      m.icn.push_back(j);
    }
  // b = A x for x = (1, -2, 3, -4, 5, -6) / D2, in double.
  std::vector<double> xtrue(6);
  for (int j = 0; j < 6; ++j) xtrue[j] = (j % 2 == 0 ? 1.0 : -1.0) * (j + 1) / d2[j];
  std::vector<float> rhs(6, 0.0f);
  std::vector<double> acc(6, 0.0);
  for (std::int32_t k = 0; k < m.ne(); ++k) acc[m.irn[k] - 1] += static_cast<double>(m.a[k]) * xtrue[m.icn[k] - 1];
  for (int i = 0; i < 6; ++i) rhs[i] = static_cast<float>(acc[i]);

  const std::vector<float> unscaled = ma48_solve(m, rhs);
  const double spread_before = log_spread(m.a);
  Lhs s = m;
  std::vector<float> r, c;
  scale(s, r, c);
  // The entries became R A C, and the factors are factors, not logarithms.
  for (std::int32_t k = 0; k < m.ne(); ++k)
    EXPECT_EQ(s.a[k], r[m.irn[k] - 1] * m.a[k] * c[m.icn[k] - 1]);
  for (const float f : r) EXPECT_GT(f, 0.0f);
  EXPECT_LT(log_spread(s.a), spread_before / 4) << log_spread(s.a) << " " << spread_before;
  // (R A C) y = R b, x = C y.
  std::vector<float> rb(6);
  for (int i = 0; i < 6; ++i) rb[i] = r[i] * rhs[i];
  const std::vector<float> y = ma48_solve(s, rb);
  const double bound = 64 * std::numeric_limits<float>::epsilon();
  for (int j = 0; j < 6; ++j) {
    const double x = static_cast<double>(c[j]) * y[j];
    EXPECT_NEAR(x, unscaled[j], bound * std::fabs(unscaled[j])) << j;
    EXPECT_NEAR(x, xtrue[j], bound * std::fabs(xtrue[j])) << j;
  }
  EXPECT_TRUE(cap.out.find("scalings vary") == std::string::npos);
}

TEST_F(DriverScaling, AllOnesUnchanged) {
  Lhs m;
  m.n = 3;
  for (std::int32_t i = 1; i <= 3; ++i)
    for (std::int32_t j = 1; j <= 3; ++j)
      if (i == j || i + j == 4) {
        m.a.push_back(1.0f);
        m.irn.push_back(i);
        m.icn.push_back(j);
      }
  const std::vector<float> before = m.a;
  std::vector<float> r, c;
  scale(m, r, c);
  EXPECT_EQ(m.a, before);
  EXPECT_EQ(r, std::vector<float>(3, 1.0f));
  EXPECT_EQ(c, std::vector<float>(3, 1.0f));
}

// The spread report names the first row of the smallest factor; the lists only at the very first step.
TEST_F(DriverScaling, FactorReports) {
  // Rows 1 and 3 alike and largest (their smallest factors equal), row 2 small.
  auto lhs = [] {
    Lhs m;
    m.n = 3;
    m.a = {100, 100, 1, 1, 100, 100};
    m.irn = {1, 3, 2, 2, 1, 3};
    m.icn = {1, 1, 2, 3, 3, 2};
    return m;
  };
  debg[73 - 1] = 1;
  debg[72 - 1] = 1;
  Lhs m = lhs();
  std::vector<float> r, c;
  scale(m, r, c);
  ASSERT_EQ(r[0], r[2]);
  EXPECT_NE(cap.out.find(" [Equation row scalings vary from "), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find(" (row 1) to "), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find(" (row 2).]"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find(" [Equation column scalings vary from "), std::string::npos);
  EXPECT_NE(cap.out.find("RSCAL values:"), std::string::npos);
  EXPECT_NE(cap.out.find("CSCAL values:"), std::string::npos);
  cap.out.clear();
  m = lhs();
  scale(m, r, c, 2);
  EXPECT_NE(cap.out.find("scalings vary"), std::string::npos);
  EXPECT_EQ(cap.out.find("RSCAL values:"), std::string::npos);
}

TEST_F(DriverScaling, ScalingFailureStops) {
  Lhs m;
  m.n = 2;  // no entries
  std::vector<float> r, c;
  EXPECT_EQ(status_of([&] { scale(m, r, c); }), 1);
  EXPECT_NE(cap.out.find(" Error scaling the LHS."), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(E-Error scaling LHS)"), std::string::npos);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQSIM2)"), std::string::npos);
}

}  // namespace
