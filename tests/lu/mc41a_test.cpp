// Norm estimator on matrices of known 1-norm, and the machine constants with their bit patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lu/ma48_record.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using Dense = std::vector<std::vector<double>>;  // b[i][j]

// What one run of the protocol leaves: the last estimate, how many matrix products it asked for,
// and a copy of the work vector.
struct Estimate {
  float est = 0.0F;
  int products = 0;
  std::vector<float> w;
};

// Runs the reverse-communication protocol with the products of B.
Estimate estimate(const Dense& b) {
  const std::int32_t n = static_cast<std::int32_t>(b.size());
  std::vector<float> x(n), w(n);
  std::vector<std::int32_t> iw(n);
  const F1 xv(x.data(), {FBounds{1, n}});
  Estimate r;
  std::int32_t kase = 0;
  // The bound keeps a protocol that never sets kase to 0 from hanging the test; the check after
  // the loop then fails instead.
  for (int guard = 0; guard < 50; ++guard) {
    mc41a(n, kase, xv, r.est, F1(w.data(), {FBounds{1, n}}), I1(iw.data(), {FBounds{1, n}}));
    if (kase == 0) break;
    ++r.products;
    std::vector<float> y(n, 0.0F);
    for (std::int32_t i = 0; i < n; ++i) {
      double s = 0.0;
      // kase 1 takes the product with B, any other nonzero value the product with its transpose.
      // The sum runs in double, so each component is rounded to float only once, at the store.
      for (std::int32_t j = 0; j < n; ++j) s += (kase == 1 ? b[i][j] : b[j][i]) * x[j];
      y[i] = static_cast<float>(s);
    }
    // Copy, don't move or swap: xv views the buffer of x, and a copy of equal size is written into
    // that buffer. A move would leave xv on the old one.
    x = y;
  }
  EXPECT_EQ(kase, 0);
  r.w = w;
  return r;
}

// The largest column sum of absolute values, in double; a matrix of order 0 gives 0.
double one_norm(const Dense& b) {
  double best = 0.0;
  for (std::size_t j = 0; j < b.size(); ++j) {
    double s = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) s += std::fabs(b[i][j]);
    best = std::max(best, s);
  }
  return best;
}

class NormEstimate : public ::testing::Test {
 protected:
  void SetUp() override { mc41a_reset_for_tests(); }
};

TEST_F(NormEstimate, MatricesOfKnownNorm) {
  struct Case {
    std::string name;
    Dense b;
    bool exact;    // the estimate equals the norm (else it lies between half the norm and the norm)
    int products;  // -1: not checked
  };
  Dense identity(6, std::vector<double>(6, 0.0));
  for (int i = 0; i < 6; ++i) identity[i][i] = 1.0;
  // Bidiagonal with diagonal 2, 3, ... and superdiagonal 3 (a nonnegative matrix: its largest column is found),
  // and the same with a negative superdiagonal.
  Dense bidiagonal(5, std::vector<double>(5, 0.0));
  for (int i = 0; i < 5; ++i) {
    bidiagonal[i][i] = 2.0 + i;
    if (i + 1 < 5) bidiagonal[i][i + 1] = 3.0;
  }
  // Only signs change, so the norm stays that of the last column, 3 + 6 = 9, and the inexact case
  // accepts estimates from 4.5 to 9.
  Dense signed_bidiagonal = bidiagonal;
  for (int i = 0; i + 1 < 5; ++i) signed_bidiagonal[i][i + 1] = -3.0;
  const std::vector<Case> cases{
      // Uniform vector, its signs, one unit vector (the signs repeat), the final test vector.
      {"identity", identity, true, 4},
      {"one", {{-2.5}}, true, 1},
      {"bidiagonal", bidiagonal, true, -1},
      {"signed_bidiagonal", signed_bidiagonal, false, -1},
  };
  for (const Case& c : cases) {
    const Estimate e = estimate(c.b);
    const double norm = one_norm(c.b);
    if (c.exact) {
      EXPECT_NEAR(e.est, norm, 1e-6 * norm) << c.name;
    } else {
      EXPECT_LE(e.est, norm * (1 + 1e-6)) << c.name;
      EXPECT_GE(e.est, 0.5 * norm) << c.name;
    }
    EXPECT_LE(e.products, 11) << c.name;
    if (c.products >= 0) {
      EXPECT_EQ(e.products, c.products) << c.name;
    }
    // With order 1 the work vector ends with the signed product, -2.5, while the estimate is its
    // magnitude, 2.5.
    if (c.name == "one") {
      EXPECT_EQ(e.w[0], -2.5F);
    }
  }
}

TEST_F(NormEstimate, NoOrderIsAnError) {
  std::int32_t kase = 0;
  // An arbitrary nonzero value, so that the last check shows est was left untouched.
  float est = 7.0F;
  mc41a(0, kase, F1(), est, F1(), I1());
  EXPECT_EQ(kase, -1);
  EXPECT_EQ(est, 7.0F);
}

std::uint32_t bits(float f) {
  std::uint32_t u;
  // Copying the bytes reads the representation without breaking the aliasing rules, as a pointer
  // cast would.
  std::memcpy(&u, &f, sizeof u);
  return u;
}
std::uint64_t bits(double d) {
  std::uint64_t u;
  std::memcpy(&u, &d, sizeof u);
  return u;
}

TEST(MachineConstants, NearestToTheDecimalConstants) {
  EXPECT_EQ(fd05a(1), 1.1921E-07F);
  // The decimal constant is rounded up: 1.1921E-07 lies just above 2^-23, about 1.19209E-07, so
  // the comparison is strict.
  EXPECT_GT(fd05a(1), std::ldexp(1.0F, -23));
  EXPECT_GT(fd05a(2), std::ldexp(1.0F, -24));
  // Bit pattern 1 is the smallest subnormal, far below numeric_limits min, which is the smallest
  // normal number.
  EXPECT_EQ(bits(fd05a(3)), 0x00000001U);
  EXPECT_GT(fd05a(4), std::numeric_limits<float>::min());
  EXPECT_LT(fd05a(5), std::numeric_limits<float>::max());
  EXPECT_EQ(fd05a(5), 3.40281E+38F);
  EXPECT_GT(fd05ad(1), std::ldexp(1.0, -52));
  EXPECT_EQ(fd05ad(1), 2.22044604925032E-16);
  EXPECT_EQ(bits(fd05ad(3)), 0x0000000000000001ULL);
  EXPECT_GT(fd05ad(4), std::numeric_limits<double>::min());
  EXPECT_LT(fd05ad(5), std::numeric_limits<double>::max());
}

class MachineConstantsRange : public test_support::RunCapture {};

TEST_F(MachineConstantsRange, OutOfRangeIsAnInternalStop) {
  EXPECT_EQ(status_of([] { fd05a(6); }), 4);
  EXPECT_EQ(cap.out, " INUM =  6 OUT OF RANGE IN FD05A. EXECUTION TERMINATED.\n");
  // The next comparison is with the whole captured text, so the first message has to go.
  cap.out.clear();
  EXPECT_EQ(status_of([] { fd05ad(0); }), 4);
  EXPECT_EQ(cap.out, " INUM =  0 OUT OF RANGE IN FD05AD. EXECUTION TERMINATED.\n");
}

}  // namespace
