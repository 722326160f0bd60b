// Solve with one block's factors (A x = b and A^T x = b) and the dense-part solve behind it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/output/kq_output.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "lu/blas.hpp"
#include "lu/ma50_listing.hpp"
#include "lu/lu_work.hpp"
#include "lu/ma50_record.hpp"
#include "lu/blas_room.hpp"
#include "lu/unit_listing.hpp"

// Solves with factors in two layers: ma50c substitutes through the sparse columns and passes the
// trailing mf by nf full block to ma50h. Without trans, the right-hand side moves through L, the
// full block and U, and is then put into the caller's column order. With trans, the same steps run
// transposed and in reverse. Both routines overwrite a work vector in place, so it must hold the
// longer of the row and column counts. Unknowns without a pivot become zero.
void ma50h(bool trans, std::int32_t m, std::int32_t n, FArrayView<const float, 2> a, std::int32_t lda, CI1 ipiv,
           F1 b, std::int32_t icntl5) {
  constexpr int one = 1;
  // Positive ipiv entries are row swaps, and the entries after the rank hold negated column swaps.
  // With m = n = 3 and ipiv = (2, 2, -1) the rank is 2; b(3) is later zeroed and exchanged with
  // b(1).
  std::int32_t rank = std::min(m, n);
  while (rank > 0 && ipiv(rank) <= 0) --rank;
  if (!trans) {
    // Row swaps must run upward here and downward in the transposed solve, since each swap acts on
    // the result of the previous one.
    for (std::int32_t i = 1; i <= rank; ++i) std::swap(b(i), b(ipiv(i)));
    if (icntl5 > 0) {
      if (rank > 0) {
        blas_room::before_solve();
        strsv_("L", "N", "U", &rank, &a(1, 1), &lda, &b(1), &one);
        strsv_("U", "N", "N", &rank, &a(1, 1), &lda, &b(1), &one);
      }
    } else {
      // Column-wise equivalent of the two strsv_ calls: L has an implied unit diagonal, so only U
      // divides. A zero b(k) changes nothing further and its column is skipped.
      for (std::int32_t k = 1; k <= rank - 1; ++k) {
        if (b(k) != 0.0F) {
          const int len = rank - k;
          const float alpha = -b(k);
          saxpy_(&len, &alpha, &a(k + 1, k), &one, &b(k + 1), &one);
        }
      }
      for (std::int32_t k = rank; k >= 2; --k) {
        if (b(k) != 0.0F) {
          b(k) = b(k) / a(k, k);
          const int len = k - 1;
          const float alpha = -b(k);
          saxpy_(&len, &alpha, &a(1, k), &one, &b(1), &one);
        }
      }
      if (rank > 0) b(1) = b(1) / a(1, 1);
    }
    for (std::int32_t k = rank + 1; k <= n; ++k) b(k) = 0.0F;
    for (std::int32_t k = rank + 1; k <= n; ++k) std::swap(b(k), b(-ipiv(k)));
  } else {
    // Undoes the column interchanges first, in the opposite order to the untransposed case,
    // because the transposed system starts from the column side.
    for (std::int32_t k = n; k >= rank + 1; --k) std::swap(b(k), b(-ipiv(k)));
    if (icntl5 > 0) {
      if (rank > 0) {
        blas_room::before_solve();
        strsv_("U", "T", "N", &rank, &a(1, 1), &lda, &b(1), &one);
        strsv_("L", "T", "U", &rank, &a(1, 1), &lda, &b(1), &one);
      }
    } else {
      if (rank >= 1) {
        b(1) = b(1) / a(1, 1);
        // Each step needs the b values already solved above it, so U transposed goes upward in i
        // and L transposed then goes downward.
        for (std::int32_t i = 2; i <= rank; ++i) {
          const int len = i - 1;
          b(i) = (b(i) - sdot_(&len, &a(1, i), &one, &b(1), &one)) / a(i, i);
        }
        for (std::int32_t i = rank - 1; i >= 1; --i) {
          const int len = rank - i;
          b(i) = b(i) - sdot_(&len, &a(i + 1, i), &one, &b(i + 1), &one);
        }
      }
    }
    for (std::int32_t i = rank + 1; i <= m; ++i) b(i) = 0.0F;
    for (std::int32_t i = rank; i >= 1; --i) std::swap(b(i), b(ipiv(i)));
  }
}

namespace {

using m_str::str_from_int;
using m_str::str_from_re;

// The values of a solution or right-hand side on MP.
void list_values(std::int32_t mp, std::string_view format, std::string_view lead, FArrayView<const float, 1> v,
                 std::int32_t count) {
  // The address of v(1) is taken only when there is a value to list; a zero count passes a null
  // pointer.
  unit_listing::write(mp, format, unit_listing::items(lead, count > 0 ? &v(1) : nullptr, count));
}

}  // namespace

void ma50c(std::int32_t m, std::int32_t n, CI1 icntl, CI1 iq, std::int32_t np, bool trans, std::int32_t lfact,
           CF1 fact_view, CI1 irnf_view, CI1 iptrl_view, CI1 iptru_view, CF1 b_view, F1 x_view, F1 w_view, I1 info) {
  (void)lfact;
  // The arrays of the substitution loops indexed through one pointer each.
  const lu_work::Line<const float> fact = fact_view, b = b_view;
  const lu_work::Line<const std::int32_t> irnf = irnf_view, iptrl = iptrl_view, iptru = iptru_view;
  const lu_work::Line<float> x = x_view, w = w_view;
  // icntl(3) is the print level: 1 allows the error message, 3 adds the entry sizes, and 4 adds
  // the factors and vectors.
  const std::int32_t lp = icntl(3) < 1 ? 0 : icntl(1);
  const std::int32_t mp = icntl(3) < 2 ? 0 : icntl(2);
  if (m < 1 || n < 1) {
    // info is written only on this path, so a successful solve leaves its previous content in
    // place.
    info(1) = -1;
    if (lp > 0) unit_listing::write(lp, "(/A/2(A,I8))", {" **** Error return from MA50C ****", " M =", m, " N =", n});
    return;
  }
  // The full block follows the last sparse entry. With if1 = 21, mf = 3 and nf = 2, fact(21..26)
  // holds its values by columns, irnf(21..23) its row numbers and irnf(24..25) its pivots.
  const std::int32_t if1 = iptrl(n) + 1;
  const std::int32_t mf = irnf(2);
  const std::int32_t nf = n - np;
  const bool listing = mp > 0 && icntl(3) > 2;
  if (listing) {
    unit_listing::write(mp, "(/2(A,I6),A,I4,A,L2)",
                        {" Entering MA50C with M=", m, " N =", n, " NP =", np, " TRANS =", trans});
    unit_listing::write(mp, "(A,I5,A,I5)", {" Size of full submatrix", mf, " by", nf});
    if (icntl(3) > 3) {
      ma50_listing::factors(mp, n, np, fact, irnf, iptrl, iptru, "(A,I5,A,(T18,3(1P,E12.4,I5)))");
      list_values(mp, "(A4,5F10.4:/(4X,5F10.4))", " B =", b, trans ? n : m);
    }
  }
  const bool trace = xqdebg::debg[24] != 0 && !trans;
  const std::int32_t r = x0impdr.x0impdrelcolno;
  // Formed on demand, and called only where mf and nf are both positive, so an empty block never
  // has its address taken.
  const auto dense = [&]() { return FArrayView<const float, 2>(&fact(if1), {FBounds{1, mf}, FBounds{1, nf}}); };
  const auto dense_ipiv = [&]() { return lu_work::tail(irnf_view, if1 + mf, nf); };

  if (!trans) {
    // w is indexed by row and x by pivot position; working on the copy leaves b unchanged.
    for (std::int32_t i = 1; i <= m; ++i) w(i) = b(i);
    // Forward substitution through the sparse L columns.
    for (std::int32_t i = 1; i <= np; ++i) {
      const std::int32_t ia1 = iptru(i) + 1;
      if (ia1 > iptrl(i)) continue;
      // The first entry of an L part is the pivot's reciprocal. A pivot of 4 is held as 0.25, so w
      // = 8 gives x(i) = 2, and an entry of 3 below it then takes 6 from its row.
      x(i) = w(irnf(ia1)) * fact(ia1);
      if (trace && i == r) {
        kq_output::kq_to_out('t', 0, "MA50C. Case 0. When I=X0ImpDRelColNo, IA1=", str_from_int(ia1),
                             ", IRNF(IA1)=", str_from_int(irnf(ia1)), ", X(I)=", str_from_re(x(i)), ", FACT(IA1)=",
                             str_from_re(fact(ia1)));
        kq_output::kq_to_out('t', 0, "MA50C. Case 0. When I=X0ImpDRelColNo, IA1=", str_from_int(ia1),
                             ", IRNF(IA1)=", str_from_int(irnf(ia1)), ", W(IRNF(IA1))=", str_from_re(w(irnf(ia1))));
      }
      if (x(i) == 0.0F) continue;
      for (std::int32_t ii = ia1 + 1; ii <= iptrl(i); ++ii) {
        const float old = w(irnf(ii));
        w(irnf(ii)) = old - fact(ii) * x(i);
        if (trace && irnf(ii) == r) {
          kq_output::kq_to_out('t', 0, "MA50C. Case 1. I=", str_from_int(i), ", II=", str_from_int(ii),
                               ", FACT(II)=", str_from_re(fact(ii)), ", X(I)=", str_from_re(x(i)));
          kq_output::kq_to_out('t', 0, "MA50C. Case 1. I=", str_from_int(i), ", II=", str_from_int(ii),
                               ", W(X0ImpDRelColNo)=", str_from_re(w(r)), ", was ", str_from_re(old));
        }
      }
    }
    // The dense part.
    if (mf > 0 && nf > 0) {
      // Gathers in place, going upward. This relies on the row number at position i being at least
      // i, so no source is overwritten before it is read: rows 3 and 5 move to 1 and 2.
      for (std::int32_t i = 1; i <= mf; ++i) w(i) = w(irnf(if1 + i - 1));
      ma50h(false, mf, nf, dense(), mf, dense_ipiv(), w, icntl(5));
      for (std::int32_t i = 1; i <= nf; ++i) x(np + i) = w(i);
    } else if (mf == 0) {
      for (std::int32_t i = 1; i <= nf; ++i) x(np + i) = 0.0F;
    }
    // Back substitution through the U parts, dense columns first, then the sparse ones.
    const auto back = [&](std::int32_t j, const char* label) {
      const float prod = x(j);
      for (std::int32_t ii = iptrl(j - 1) + 1; ii <= iptru(j); ++ii) {
        const float old = x(irnf(ii));
        x(irnf(ii)) = old + fact(ii) * prod;
        if (trace && irnf(ii) == r) {
          kq_output::kq_to_out('t', 0, label, str_from_int(ii), ", FACT(II)=", str_from_re(fact(ii)), ", PROD=",
                               str_from_re(prod));
          kq_output::kq_to_out('t', 0, label, str_from_int(ii), ", J=", str_from_int(j), ", X(X0ImpDRelColNo)=",
                               str_from_re(x(r)), ", was ", str_from_re(old));
        }
      }
    };
    // Stops at column 2 because the U part of column j starts after iptrl(j - 1), and column 1 has
    // no U part.
    for (std::int32_t j = n; j >= std::max(2, np + 1); --j) back(j, "MA50C. Case 2. II=");
    for (std::int32_t j = np; j >= 2; --j) {
      // An empty L part means that the column has no pivot. Its unknown is set to zero, and its U
      // part can be skipped because it would add nothing.
      if (iptru(j) < iptrl(j)) {
        back(j, "MA50C. Case 3. II=");
      } else {
        x(j) = 0.0F;
      }
    }
    if (np >= 1 && iptru(1) >= iptrl(1)) x(1) = 0.0F;
    // A positive iq(1) signals a column permutation. With iq = (3, 1, 2), w(1) goes to x(3); the
    // copy in w keeps unread values from being overwritten.
    if (iq(1) > 0) {
      for (std::int32_t i = 1; i <= n; ++i) w(i) = x(i);
      for (std::int32_t i = 1; i <= n; ++i) x(iq(i)) = w(i);
    }
    if (trace) {
      for (std::int32_t i = 1; i <= n; ++i) {
        if (std::fabs(x(i)) > 1.0E6F) {
          kq_output::kq_to_out('t', 0, "MA50C. Large value. I=", str_from_int(i), ", X(I)=", str_from_re(x(i)));
        }
      }
    }
  } else {
    for (std::int32_t i = 1; i <= n; ++i) w(i) = iq(1) > 0 ? b(iq(i)) : b(i);
    for (std::int32_t i = 1; i <= m; ++i) x(i) = 0.0F;
    // Forward substitution through the U parts.
    for (std::int32_t i = 2; i <= n; ++i) {
      float sum = 0.0F;
      for (std::int32_t ii = iptrl(i - 1) + 1; ii <= iptru(i); ++ii) sum += fact(ii) * w(irnf(ii));
      w(i) += sum;
    }
    // The dense part, then its rows to their places.
    if (nf > 0) {
      for (std::int32_t i = 1; i <= nf; ++i) x(i) = w(np + i);
      if (mf > 0) ma50h(true, mf, nf, dense(), mf, dense_ipiv(), x, icntl(5));
    } else if (mf > 0) {
      for (std::int32_t i = 1; i <= mf; ++i) x(i) = 0.0F;
    }
    // Scatters downward, the reverse of the gather above: with rows 3 and 5, x(2) moves to x(5)
    // before x(1) moves to x(3).
    for (std::int32_t i = mf; i >= 1; --i) {
      const std::int32_t j = irnf(if1 + i - 1);
      if (j != i) x(j) = x(i);
    }
    // Back substitution through the sparse L columns.
    for (std::int32_t i = np; i >= 1; --i) {
      const std::int32_t ia1 = iptru(i) + 1;
      if (ia1 > iptrl(i)) continue;
      float prod = 0.0F;
      for (std::int32_t ii = ia1 + 1; ii <= iptrl(i); ++ii) prod += fact(ii) * x(irnf(ii));
      x(irnf(ia1)) = (w(i) - prod) * fact(ia1);
    }
  }
  if (listing && icntl(3) > 3) list_values(mp, "(A/(4X,5F10.4))", " Leaving MA50C with X =", lu_const(x_view), trans ? m : n);
}
