// ma48c: solve with the MA48 factors, with residuals, backward errors, iterative refinement and an error estimate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/m_str.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma48_listing.hpp"
#include "lu/ma48_record.hpp"
#include "lu/unit_listing.hpp"

// Layout of W, with NEQ the length of the right-hand side and NVAR that of the solution:
//   W(1..NEQ)                  the permuted right-hand side, then the residual of each pass; in the error
//                              estimate the weights D1
//   W(NEQ+1..2NEQ)             the correction of a pass (JOB 1: the solve's scratch), then the row sums of
//                              |a x|; in the error estimate the weights D2
//   W(2NEQ+1..3NEQ)            the row sums of |a|; in the error estimate a vector of the estimator's protocol
//   W(3NEQ+1..3NEQ+NVAR)       the solution of the previous pass; in the error estimate the estimator's vector
//   W(M+N+1..M+N+max(M,N))     the solve's scratch during the refinement passes
// JOB 1 needs NEQ + max(M, N) reals, JOB >= 2 max(3NEQ+NVAR, M+N+max(M,N)) (4N for a square matrix).
void ma48c(std::int32_t m, std::int32_t n, bool trans, std::int32_t job, std::int32_t la, CF1 a, CI1 irn, CI1 keep,
           CF1 cntl, CI1 icntl, F1 rhs, F1 x, F1 error, F1 w, I1 iw, I1 info) {
  // IQB(1) = 0: the block routines apply no column order of their own.
  std::vector<std::int32_t> iqb = ma48_iqb(n, "MA48C");
  const std::int32_t lp = icntl(3) >= 1 ? icntl(1) : 0;
  const std::int32_t mp = icntl(3) >= 3 ? icntl(2) : 0;
  if (n < 1 || m < 1) {
    info(1) = -1;
    unit_listing::write(lp, "(' Error return from MA48C/CD because M =',I10,' and N =',          I10)", {m, n});
    return;
  }
  if (job < 1 || job > 4) {
    info(1) = -6;
    unit_listing::write(lp, "(' Error return from MA48C/CD because ','JOB = ',I10)", {job});
    return;
  }
  info(1) = 0;
  error(3) = 0.0F;
  const float ctau = 1000.0F * fd05a(1);
  const CI1 iqb_view(iqb.data(), {FBounds{1, static_cast<std::int64_t>(iqb.size())}});
  std::vector<std::int32_t> icntl5_store{0, 0, 0, 0, icntl(5), 0, 0};
  const CI1 icntl5(icntl5_store.data(), {FBounds{1, 7}});
  float omega[3] = {0.0F, 0.0F, 0.0F};  // 1-based: OMEGA(1), OMEGA(2)
  float oldomg[3] = {0.0F, 0.0F, 0.0F};
  const Ma48Offsets o = ma48_offsets(m, n);
  const std::int32_t ne = keep(o.iptro + n + 1) - 1;
  const std::int32_t nb = keep(o.kblock + 3);
  const std::int32_t neq = trans ? n : m;
  const std::int32_t nvar = trans ? m : n;
  const std::int32_t mx = std::max(m, n);

  if (mp > 0) {
    unit_listing::write(mp, "(/A/3(A,I8),A,I2/A,L2,A,I7/A,1PE12.4/A,3I6,2(/A,I6))",
                        {" Entering MA48C with", " M =", m, "     N =", n, "     LA =", la, "      JOB =", job,
                         "   TRANS =", trans, "      No. of blocks =", nb, "   CNTL(5)    = ", cntl(5),
                         "   ICNTL(1:3) = ", icntl(1), icntl(2), icntl(3), "   ICNTL(5)   = ", icntl(5),
                         "   ICNTL(9)   = ", icntl(9)});
    ma48_listing::permuted_matrix(mp, icntl(3), m, n, a, irn, keep);
    ma48_listing::factorized_blocks(mp, icntl(3), m, n, a, irn, keep);
    ma48_listing::keep_contents(mp, icntl(3), m, n, keep, true, false);
    ma48_listing::values(mp, icntl(3), "(' RHS =  ',1P,5E12.4/ (8X,5E12.4))", &rhs(1), neq);
  }

  // One solve with the factors on the permuted problem; b may be overwritten.
  const auto solve = [&](bool tr, F1 b, F1 xs, F1 scratch) {
    if (nb == 1 && keep(o.kblock + 2) >= 0) {
      ma50c(m, n, icntl5, iqb_view, keep(o.kblock + 2), tr, la - ne, lu_work::tail(a, ne + 1, la - ne),
            lu_work::tail(irn, ne + 1, la - ne), lu_work::tail(keep, o.iptrl + 1, n),
            lu_work::tail(keep, o.iptru + 1, n), lu_const(b), xs, scratch, info);
    } else {
      ma48d(n, ne, la - ne, lu_work::tail(a, ne + 1, la - ne), lu_work::tail(a, 1, ne),
            lu_work::tail(irn, ne + 1, la - ne), lu_work::tail(irn, 1, ne), lu_work::tail(keep, o.iptrd + 1, n + 1),
            lu_work::tail(keep, o.iptro + 1, n + 1), nb, lu_work::tail(keep, o.kblock + 1, 3 * nb),
            lu_work::tail(keep, o.iptrl + 1, n), lu_work::tail(keep, o.iptru + 1, n), b, xs, tr, icntl5, scratch);
    }
  };
  const auto part = [&](std::int64_t first, std::int64_t len) { return lu_work::tail(w, first, len); };

  // The permuted right-hand side.
  if (!trans) {
    for (std::int32_t i = 1; i <= m; ++i) w(keep(i)) = rhs(i);
  } else {
    for (std::int32_t j = 1; j <= n; ++j) w(j) = rhs(keep(m + j));
  }

  std::int32_t kiter = 0;
  if (job == 1) {
    solve(trans, part(1, neq), x, part(neq + 1, mx));
  } else {
    for (std::int32_t i = 1; i <= nvar; ++i) x(i) = 0.0F;
    for (std::int32_t i = 1; i <= neq; ++i) rhs(i) = w(i);
    const CF1 a_all = a;
    const CI1 irn_all = irn, keep_all = keep;
    const F1 w_all = w, x_all = x, rhs_all = rhs;
    const I1 iw_all = iw;
    float dxmax = 0.0F;
    float olds = 0.0F;
    bool estimate = false;
    bool stopped = false;

    // Residual of the current solution with the row sums of |a x| and |a|, in single precision.
    const auto residual = [&]() {
      // The arrays of the loops over the entries indexed through one pointer each.
      const lu_work::Line<const float> a = a_all;
      const lu_work::Line<const std::int32_t> irn = irn_all, keep = keep_all;
      const lu_work::Line<float> w = w_all, x = x_all, rhs = rhs_all;
      for (std::int32_t i = 1; i <= neq; ++i) {
        w(i) = rhs(i);
        w(neq + i) = 0.0F;
        w(2 * neq + i) = 0.0F;
      }
      if (!trans) {
        for (std::int32_t j = 1; j <= n; ++j) {
          for (const std::int32_t base : {o.iptrd, o.iptro}) {
            for (std::int32_t k = keep(base + j); k <= keep(base + j + 1) - 1; ++k) {
              const std::int32_t i = irn(k);
              w(i) = w(i) - a(k) * x(j);
              w(neq + i) = w(neq + i) + std::fabs(a(k) * x(j));
              w(2 * neq + i) = w(2 * neq + i) + std::fabs(a(k));
            }
          }
        }
      } else {
        // Each thread takes a contiguous range of the rows of A^T and writes only those rows.
#pragma omp parallel for schedule(static)
        for (std::int32_t j = 1; j <= n; ++j) {
          for (const std::int32_t base : {o.iptrd, o.iptro}) {
            for (std::int32_t k = keep(base + j); k <= keep(base + j + 1) - 1; ++k) {
              const std::int32_t i = irn(k);
              w(j) = w(j) - a(k) * x(i);
              w(neq + j) = w(neq + j) + std::fabs(a(k) * x(i));
              w(2 * neq + j) = w(2 * neq + j) + std::fabs(a(k));
            }
          }
        }
      }
    };
    // Backward errors against the right-hand side (class 1) and against the matrix alone (class 2).
    const auto backward_errors = [&]() {
      const lu_work::Line<float> w = w_all, rhs = rhs_all;
      const lu_work::Line<std::int32_t> iw = iw_all;
      float om1 = 0.0F;
      float om2 = 0.0F;
      for (std::int32_t i = 1; i <= neq; ++i) {
        const float tau = (w(2 * neq + i) * dxmax + std::fabs(rhs(i))) * static_cast<float>(nvar) * ctau;
        if (std::fabs(rhs(i)) + w(neq + i) > tau) {
          om1 = std::max(om1, std::fabs(w(i)) / (std::fabs(rhs(i)) + w(neq + i)));
          iw(i) = 1;
        } else {
          iw(i) = 2;
          if (tau > 0.0F) om2 = std::max(om2, std::fabs(w(i)) / (w(neq + i) + w(2 * neq + i) * dxmax));
        }
      }
      omega[1] = om1;
      omega[2] = om2;
    };

    for (kiter = 1; kiter <= icntl(9); ++kiter) {
      solve(trans, part(1, neq), part(neq + 1, mx), part(m + n + 1, mx));
      for (std::int32_t i = 1; i <= nvar; ++i) x(i) += w(neq + i);
      residual();
      dxmax = 0.0F;
      for (std::int32_t i = 1; i <= nvar; ++i) dxmax = std::max(dxmax, std::fabs(x(i)));
      backward_errors();
      if (job == 2) {
        stopped = true;
        break;
      }
      const float s = omega[1] + omega[2];
      if (s + 1.0F <= 1.0F) {
        stopped = estimate = true;
        break;
      }
      if (kiter > 1 && s > cntl(5) * olds) {
        if (s > olds) {
          // The pass made things worse: the previous solution stands.
          for (std::int32_t i = 1; i <= nvar; ++i) x(i) = w(3 * neq + i);
          omega[1] = oldomg[1];
          omega[2] = oldomg[2];
          --kiter;
        }
        stopped = estimate = true;
        break;
      }
      for (std::int32_t i = 1; i <= nvar; ++i) w(3 * neq + i) = x(i);
      oldomg[1] = omega[1];
      oldomg[2] = omega[2];
      olds = s;
    }
    if (!stopped) {
      kiter = icntl(9);
      info(1) = -8;
      unit_listing::write(lp,
                          "(' Error return from MA48C/CD because of ','nonconvergenc','e of iterative refinement'/"
                          "' Error INFO(1) = ',I2,'  wit','h ICNTL','(9) = ',I10)",
                          {info(1), icntl(9)});
    } else if (estimate && job == 4 && m == n) {
      // Weights D1 (class 1 rows) in W(1..N) and D2 (class 2 rows) in W(N+1..2N).
      bool lcond[3] = {false, false, false};
      for (std::int32_t i = 1; i <= neq; ++i) {
        if (iw(i) == 1) {
          w(i) = std::fabs(rhs(i)) + w(neq + i);
          w(neq + i) = 0.0F;
          lcond[1] = true;
        } else {
          w(i) = 0.0F;
          w(neq + i) = w(neq + i) + w(2 * neq + i) * dxmax;
          lcond[2] = true;
        }
      }
      std::vector<float> scratch_store(static_cast<std::size_t>(mx), 0.0F);
      const F1 scratch = lu_work::view(scratch_store);
      const F1 est_x = part(3 * neq + 1, n);
      const F1 est_y = part(2 * neq + 1, n);
      for (std::int32_t k = 1; k <= 2 && info(1) != -9; ++k) {
        if (!lcond[k]) continue;
        const std::int32_t dk = (k - 1) * neq;  // D(k)(i) = W(dk + i)
        float cond = 0.0F;
        std::int32_t kase = 0;
        std::int32_t calls = 0;
        while (true) {
          mc41a(n, kase, est_x, cond, rhs, iw);
          if (kase != 1 && kase != 2) break;
          if (++calls >= 40) {
            info(1) = -9;
            unit_listing::write(lp,
                                "(' Error return from MA48C/CD because of ','error in MC41','A/AD'/"
                                "' ERROR(3) not calculated')",
                                {});
            break;
          }
          if (kase == 1) {
            solve(!trans, est_x, est_y, scratch);
            for (std::int32_t i = 1; i <= n; ++i) w(3 * neq + i) = w(2 * neq + i) * w(dk + i);
          } else {
            for (std::int32_t i = 1; i <= n; ++i) w(2 * neq + i) = w(dk + i) * w(3 * neq + i);
            solve(trans, est_y, est_x, scratch);
          }
        }
        if (info(1) == -9) break;
        if (dxmax > 0.0F) cond /= dxmax;
        error(3) += omega[k] * cond;
      }
    }
  }

  // Back to the caller's numbering.
  for (std::int32_t i = 1; i <= nvar; ++i) w(i) = x(i);
  if (job > 2) {
    kq_output::kq_to_out('t', 0, " [Number of iterations in MA48C was ", m_str::str_from_int(kiter - 1), ".]");
  }
  if (!trans) {
    for (std::int32_t j = 1; j <= n; ++j) x(keep(m + j)) = w(j);
  } else {
    for (std::int32_t i = 1; i <= m; ++i) x(i) = w(keep(i));
  }
  if (job > 1) {
    error(1) = omega[1];
    error(2) = omega[2];
  }
  if (mp > 0) {
    unit_listing::write(mp, "(/A,I6)", {" Leaving MA48C with INFO(1) =", info(1)});
    if (job > 1) {
      const std::int32_t count = (job == 4 && info(1) != -9) ? 3 : 2;
      ma48_listing::values(mp, 4, "(' ERROR =',1P,3E12.4)", &error(1), count);
    }
    ma48_listing::values(mp, icntl(3), "(' X =    ',1P,5E12.4:/ (8X,5E12.4))", &x(1), nvar);
  }
}
