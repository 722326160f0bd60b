// Curtis-Reid scaling by conjugate gradients on the normal equations, alternating column and row half-steps.
#include "lu/mc29a.hpp"

#include <cmath>

#include "lu/lu_lines.hpp"

// Column values build up in w(i3+j) while r holds the row residual; the last loops turn both into
// factors. Worked case: m = n = ne = 1 with log|a| = 2 gives row and column means of 2 and
// residual 2 - 2 = 0, so no iteration runs. Then r = 2/1 - 2 = 0 and c = -2, and the scaled
// logarithm is 2 + 0 - 2 = 0.
void mc29a(std::int32_t m, std::int32_t n, std::int32_t ne, FArrayView<const float, 1> a,
           FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> icn, FArrayView<float, 1> r,
           FArrayView<float, 1> c, FArrayView<float, 1> w, std::int32_t lp, std::int32_t& ifail) {
  constexpr std::int32_t maxit = 100;
  constexpr float smin = 0.1f;
  ifail = 0;
  if (m < 1 || n < 1)
    ifail = -1;
  else if (ne < 1)
    ifail = -2;
  if (ifail != 0) {
    if (lp > 0) {
      kq_output::kq_to_out('f', lp, std::string_view(""));
      kq_output::kq_to_out('f', lp, std::string_view(" **** Error return from MC29A ****"));
      kq_output::kq_to_out('f', lp, " IFAIL =" + lu_lines::iw(ifail, 3));
    }
    return;
  }
  // Sections of w in order: row counts, column counts, column solution, its update direction,
  // saved row means. The last one is not cleared below because it is filled before it is read.
  const std::int32_t i1 = 0, i2 = m, i3 = m + n, i4 = m + 2 * n, i5 = m + 3 * n;
  auto takes_part = [&](std::int32_t k) {
    const std::int32_t i = irn(k), j = icn(k);
    return a(k) != 0.0f && i >= 1 && i <= m && j >= 1 && j <= n;
  };
  for (std::int32_t i = 1; i <= m; ++i) {
    r(i) = 0.0f;
    w(i1 + i) = 0.0f;
  }
  for (std::int32_t j = 1; j <= n; ++j) c(j) = 0.0f;
  for (std::int32_t k = i2 + 1; k <= i4 + n; ++k) w(k) = 0.0f;

  for (std::int32_t k = 1; k <= ne; ++k) {
    if (!takes_part(k)) continue;
    const float u = std::log(std::fabs(a(k)));
    const std::int32_t i = irn(k), j = icn(k);
    w(i1 + i) += 1.0f;
    w(i2 + j) += 1.0f;
    r(i) += u;
    w(i3 + j) += u;
  }
  for (std::int32_t i = 1; i <= m; ++i) {
    // A row without a participating entry gets count 1, so the divisions hold and its factor ends
    // as 0.
    if (w(i1 + i) == 0.0f) w(i1 + i) = 1.0f;
    r(i) = r(i) / w(i1 + i);
    w(i5 + i) = r(i);
  }
  for (std::int32_t j = 1; j <= n; ++j) {
    if (w(i2 + j) == 0.0f) w(i2 + j) = 1.0f;
    w(i3 + j) = w(i3 + j) / w(i2 + j);
  }
  const float sm = smin * static_cast<float>(ne);
  for (std::int32_t k = 1; k <= ne; ++k) {
    if (!takes_part(k)) continue;
    const std::int32_t i = irn(k), j = icn(k);
    r(i) = r(i) - w(i3 + j) / w(i1 + i);
  }
  float e = 0.0f, q = 1.0f, s = 0.0f;
  for (std::int32_t i = 1; i <= m; ++i) s += w(i1 + i) * r(i) * r(i);
  bool rows_zero = false;  // left after a column half-step with R already zero
  // The loop goes on only while s > sm, and sm is at least 0.1 because ne >= 1, so dividing by s1
  // never meets zero.
  if (s > sm) {
    for (std::int32_t iter = 1; iter <= maxit; ++iter) {
      for (std::int32_t k = 1; k <= ne; ++k)
        if (takes_part(k)) c(icn(k)) += r(irn(k));
      float s1 = s;
      s = 0.0f;
      for (std::int32_t j = 1; j <= n; ++j) {
        const float v = -c(j) / q;
        c(j) = v / w(i2 + j);
        s += v * c(j);
      }
      const float e1 = e;
      e = q * s / s1;
      q = 1.0f - e;
      if (s <= sm) e = 0.0f;
      // Multiplying by the count undoes the earlier division, so the sums over entries below can
      // be added straight onto r.
      for (std::int32_t i = 1; i <= m; ++i) r(i) = r(i) * e * w(i1 + i);
      if (s <= sm) {
        rows_zero = true;
        break;
      }
      const float em = e * e1;
      for (std::int32_t k = 1; k <= ne; ++k)
        if (takes_part(k)) r(irn(k)) += c(icn(k));
      s1 = s;
      s = 0.0f;
      for (std::int32_t i = 1; i <= m; ++i) {
        const float v = -r(i) / q;
        r(i) = v / w(i1 + i);
        s += v * r(i);
      }
      e = q * s / s1;
      const float q1 = q;
      q = s <= sm ? 1.0f : 1.0f - e;
      const float qm = q * q1;
      for (std::int32_t j = 1; j <= n; ++j) {
        // This update comes before the convergence break, so the last step still counts. Running
        // through maxit passes leaves ifail at 0.
        w(i4 + j) = (em * w(i4 + j) + c(j)) / qm;
        w(i3 + j) = w(i3 + j) + w(i4 + j);
      }
      if (s <= sm) break;
      for (std::int32_t j = 1; j <= n; ++j) c(j) = c(j) * e * w(i2 + j);
    }
  }
  // After a row half-step r is a residual divided by its count; it becomes a sum again so that one
  // division at the end serves both parts.
  if (!rows_zero)
    for (std::int32_t i = 1; i <= m; ++i) r(i) = r(i) * w(i1 + i);
  for (std::int32_t k = 1; k <= ne; ++k)
    if (takes_part(k)) r(irn(k)) += w(i3 + icn(k));
  for (std::int32_t i = 1; i <= m; ++i) r(i) = r(i) / w(i1 + i) - w(i5 + i);
  for (std::int32_t j = 1; j <= n; ++j) c(j) = -w(i3 + j);
}
