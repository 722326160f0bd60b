// Curtis-Reid scaling of a square sparse matrix by conjugate gradients, reporting through mc19b.
#include "lu/mc19ax.hpp"

#include <cmath>

#include "lu/lu_lines.hpp"
#include "lu/ma28_records.hpp"

// Finds natural logs r and c of row and column scale factors that bring log|a| + r(i) + c(j) close
// to zero, in the least-squares sense, over the nonzero entries. It averages the logs per row and
// column, refines the column values in w(:,3) by conjugate gradients alternating column and row
// half-steps, then derives r from them. For n = 1 and a = 4, c is -1.386 and r is 0: 4 * 0.25 = 1.
// w needs five columns.
void mc19ax(std::int32_t n, std::int32_t na, FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> irn,
            FArrayView<const std::int32_t, 1> icn, FArrayView<float, 1> r, FArrayView<float, 1> c,
            FArrayView<float, 2> w) {
  using lu_lines::iw;
  using lu_lines::say;
  if (n < 1) {
    mc19b.ifail = 1;
    say("\\\\n Error return ", lu_lines::i0(1), " from MC19.");
    return;
  }
  mc19b.ifail = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    r(i) = 0.0f;
    c(i) = 0.0f;
    for (std::int32_t l = 1; l <= 4; ++l) w(i, l) = 0.0f;
  }
  if (na < 1) return;
  for (std::int32_t k = 1; k <= na; ++k) {
    if (a(k) == 0.0f) continue;
    const float u = std::log(std::fabs(a(k)));
    const std::int32_t i = irn(k), j = icn(k);
    if (i < 1 || i > n || j < 1 || j > n) {
      say(" MC19 ERROR. ELEMENT", iw(k, 5), " IS IN ROW", iw(i, 5), " AND COL", iw(j, 5));
      mc19b.ifail = 3;
      // Going on reports each bad nonzero element; the return below then keeps the later loops,
      // which use irn and icn unchecked, from running.
      continue;
    }
    w(i, 1) += 1.0f;
    w(j, 2) += 1.0f;
    r(i) += u;
    w(j, 3) += u;
  }
  if (mc19b.ifail == 3) {
    say("\\\\n Error return ", lu_lines::i0(3), " from MC19.");
    // The partial sums are no scaling: leave unit scaling.
    for (std::int32_t i = 1; i <= n; ++i) {
      r(i) = 0.0f;
      c(i) = 0.0f;
    }
    return;
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    // An empty row or column counts as 1: its sum is 0, so its mean is 0 without a division by
    // zero.
    if (w(i, 1) == 0.0f) w(i, 1) = 1.0f;
    r(i) = r(i) / w(i, 1);
    w(i, 5) = r(i);
    if (w(i, 2) == 0.0f) w(i, 2) = 1.0f;
    w(i, 3) = w(i, 3) / w(i, 2);
  }
  const float sm = 0.1f * static_cast<float>(na);
  for (std::int32_t k = 1; k <= na; ++k) {
    if (a(k) == 0.0f) continue;
    r(irn(k)) -= w(icn(k), 3) / w(irn(k), 1);
  }
  float e1 = 0.0f, q = 1.0f, s = 0.0f;
  for (std::int32_t i = 1; i <= n; ++i) s += w(i, 1) * r(i) * r(i);
  bool rows_zero = false;
  if (s > sm) {
    for (std::int32_t iter = 1; iter <= 100; ++iter) {
      for (std::int32_t k = 1; k <= na; ++k)
        if (a(k) != 0.0f) c(icn(k)) += r(irn(k));
      float s1 = s;
      s = 0.0f;
      for (std::int32_t j = 1; j <= n; ++j) {
        const float v = -c(j) / q;
        c(j) = v / w(j, 2);
        s += v * c(j);
      }
      float e = q * s / s1;
      q = 1.0f - e;
      // On this exit e = 0 clears r, so the closing loops add only the column terms; rows_zero
      // records that.
      if (s <= sm) e = 0.0f;
      for (std::int32_t i = 1; i <= n; ++i) r(i) = r(i) * e * w(i, 1);
      if (s <= sm) {
        rows_zero = true;
        break;
      }
      for (std::int32_t k = 1; k <= na; ++k)
        if (a(k) != 0.0f) r(irn(k)) += c(icn(k));
      s1 = s;
      s = 0.0f;
      for (std::int32_t i = 1; i <= n; ++i) {
        const float v = -r(i) / q;
        r(i) = v / w(i, 1);
        s += v * r(i);
      }
      const float em = e * e1;
      e1 = q * s / s1;
      const float q1 = s > sm ? 1.0f - e1 : 1.0f;
      const float qm = q * q1;
      for (std::int32_t j = 1; j <= n; ++j) {
        w(j, 4) = (w(j, 4) * em + c(j)) / qm;
        w(j, 3) += w(j, 4);
      }
      if (s <= sm) break;
      for (std::int32_t j = 1; j <= n; ++j) c(j) = c(j) * e1 * w(j, 2);
      q = q1;
    }
  }
  // After a row half-step, or with no iteration at all, r holds residual means. Times the count
  // they are sums again, which the next loop can add to before the division by w(i, 1).
  if (!rows_zero)
    for (std::int32_t i = 1; i <= n; ++i) r(i) = r(i) * w(i, 1);
  for (std::int32_t k = 1; k <= na; ++k)
    if (a(k) != 0.0f) r(irn(k)) += w(icn(k), 3);
  for (std::int32_t i = 1; i <= n; ++i) {
    r(i) = r(i) / w(i, 1) - w(i, 5);
    c(i) = -w(i, 3);
  }
}
