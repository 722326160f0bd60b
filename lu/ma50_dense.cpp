// Dense LU kernels of the block factorize (vector, matrix-vector and blocked BLAS forms) and the list compressor.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "lu/blas.hpp"
#include "lu/blas_room.hpp"
#include "lu/ma50_record.hpp"

namespace {

using A2 = FArrayView<float, 2>;
constexpr int kOne = 1;
constexpr float kMinusOne = -1.0F;
constexpr float kPlusOne = 1.0F;

// First row of largest magnitude among rows j..m of column j.
std::int32_t pivot_row(std::int32_t m, std::int32_t j, A2 a) {
  const int len = m - j + 1;
  return j - 1 + isamax_(&len, &a(j, j), &kOne);
}

// Swaps rows r1 and r2 over count columns starting at column c.
void swap_rows(A2 a, std::int32_t lda, std::int32_t r1, std::int32_t r2, std::int32_t c, std::int32_t count) {
  if (count <= 0 || r1 == r2) return;
  sswap_(&count, &a(r1, c), &lda, &a(r2, c), &lda);
}

// Multiplies rows j+1..m of column j by the reciprocal of the pivot A(j,j).
void scale_column(std::int32_t m, std::int32_t j, A2 a) {
  if (j >= m) return;
  const int len = m - j;
  const float r = 1.0F / a(j, j);
  sscal_(&len, &r, &a(j + 1, j), &kOne);
}

// A rejected column j: rows j..m become zero and the column changes place with the last active column.
void reject_column(std::int32_t m, std::int32_t n, std::int32_t j, std::int32_t k, A2 a, I1 ipiv) {
  for (std::int32_t i = j; i <= m; ++i) a(i, j) = 0.0F;
  const std::int32_t last = n - k + j;
  if (k < n) sswap_(&m, &a(1, j), &kOne, &a(1, last), &kOne);
  ipiv(last) = -j;
}

// The frame of the column-by-column kernels: update column J (update(j)), take the first row of largest magnitude,
// accept it when it exceeds PIVTOL (row interchange over every column but the rejected ones, scaling, then
// finish(j)), else reject the column to the end.
template <typename Update, typename Finish>
void column_kernel(std::int32_t m, std::int32_t n, A2 a, std::int32_t lda, float pivtol, I1 ipiv, std::int32_t& rank,
                   Update update, Finish finish) {
  if (n < 1) {
    rank = 0;
    return;
  }
  std::int32_t j = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    bool accept = false;
    std::int32_t jp = j;
    if (j <= m) {
      update(j);
      jp = pivot_row(m, j, a);
      ipiv(j) = jp;
      accept = std::fabs(a(jp, j)) > pivtol;
    }
    if (accept) {
      swap_rows(a, lda, j, jp, 1, n + j - k);
      scale_column(m, j, a);
      finish(j);
      ++j;
    } else {
      reject_column(m, n, j, k, a, ipiv);
    }
  }
  rank = j - 1;
}

}  // namespace

void ma50e(std::int32_t m, std::int32_t n, A2 a, std::int32_t lda, float pivtol, I1 ipiv, std::int32_t& rank) {
  // Column j against each earlier pivot in turn; no row update.
  const auto update = [&](std::int32_t j) {
    for (std::int32_t i = 1; i <= j - 1 && i < m; ++i) {
      const int len = m - i;
      const float alpha = -a(i, j);
      saxpy_(&len, &alpha, &a(i + 1, i), &kOne, &a(i + 1, j), &kOne);
    }
  };
  column_kernel(m, n, a, lda, pivtol, ipiv, rank, update, [](std::int32_t) {});
}

void ma50f(std::int32_t m, std::int32_t n, A2 a, std::int32_t lda, float pivtol, I1 ipiv, std::int32_t& rank) {
  // Rows j..m of column j by one product with the first j-1 columns.
  const auto update = [&](std::int32_t j) {
    if (j <= 1) return;
    const int rows = m - j + 1;
    const int cols = j - 1;
    blas_room::before_product(std::int64_t{rows} + cols + 32);
    sgemv_("N", &rows, &cols, &kMinusOne, &a(j, 1), &lda, &a(1, j), &kOne, &kPlusOne, &a(j, j), &kOne);
  };
  // Row j of U over every later column, the rejected ones at the end included.
  const auto finish = [&](std::int32_t j) {
    if (j >= n || j <= 1) return;
    const int rows = j - 1;
    const int cols = n - j;
    blas_room::before_product(std::int64_t{rows} + cols + 32);
    sgemv_("T", &rows, &cols, &kMinusOne, &a(1, j + 1), &lda, &a(j, 1), &lda, &kPlusOne, &a(j, j + 1), &lda);
  };
  column_kernel(m, n, a, lda, pivtol, ipiv, rank, update, finish);
}

void ma50g(std::int32_t m, std::int32_t n, A2 a, std::int32_t lda, std::int32_t nb, float pivtol, I1 ipiv,
           std::int32_t& rank) {
  if (n < 1) {
    rank = 0;
    return;
  }
  if (nb < 1) nb = 1;
  std::int32_t j = 1;
  std::int32_t j1 = 1;
  std::int32_t j2 = std::min(n, nb);
  for (std::int32_t k = 1; k <= n; ++k) {
    bool accept = false;
    std::int32_t jp = j;
    if (j <= m) {
      // Column j against the pivots of the panel so far (earlier panels are applied already).
      if (j > j1) {
        const int rows = m - j + 1;
        const int cols = j - j1;
        blas_room::before_product(std::int64_t{rows} + cols + 32);
        sgemv_("N", &rows, &cols, &kMinusOne, &a(j, j1), &lda, &a(j1, j), &kOne, &kPlusOne, &a(j, j), &kOne);
      }
      jp = pivot_row(m, j, a);
      ipiv(j) = jp;
      accept = std::fabs(a(jp, j)) > pivtol;
    }
    if (accept) {
      swap_rows(a, lda, j, jp, j1, j2 - j1 + 1);
      scale_column(m, j, a);
      if (j < j2 && j > j1) {
        const int rows = j - j1;
        const int cols = j2 - j;
        blas_room::before_product(std::int64_t{rows} + cols + 32);
        sgemv_("T", &rows, &cols, &kMinusOne, &a(j1, j + 1), &lda, &a(j, j1), &lda, &kPlusOne, &a(j, j + 1),
               &lda);
      }
      ++j;
    } else {
      const std::int32_t last = n - k + j;
      reject_column(m, n, j, k, a, ipiv);
      if (last > j2) {
        // The replacement comes from beyond the panel: apply the panel's interchanges and its unit lower
        // triangle to it.
        for (std::int32_t i = j1; i <= j - 1; ++i) {
          if (ipiv(i) != i) std::swap(a(i, j), a(ipiv(i), j));
        }
        if (j > j1) {
          const int len = j - j1;
          blas_room::before_solve();
          strsv_("L", "N", "U", &len, &a(j1, j1), &lda, &a(j1, j), &kOne);
        }
      } else {
        --j2;  // the panel's last column took the place
      }
    }
    if (j > j2) {
      // Panel j1..j2 finished: its interchanges to the columns before it and to the active columns after it,
      // then the panel rows of those columns and the trailing matrix.
      const std::int32_t act_end = n + j - k - 1;
      for (std::int32_t i = j1; i <= j2; ++i) {
        swap_rows(a, lda, i, ipiv(i), 1, j1 - 1);
        swap_rows(a, lda, i, ipiv(i), j2 + 1, act_end - j2);
      }
      if (k < n && j2 >= j1) {
        const int rows = j2 - j1 + 1;
        const int cols = n - k;
        blas_room::before_solve();
        strsm_("L", "L", "N", "U", &rows, &cols, &kPlusOne, &a(j1, j1), &lda, &a(j1, j2 + 1), &lda);
        if (j2 < m) {
          const int mrows = m - j2;
          blas_room::before_level_3_product();
          sgemm_("N", "N", &mrows, &cols, &rows, &kMinusOne, &a(j2 + 1, j1), &lda, &a(j1, j2 + 1), &lda, &kPlusOne,
                 &a(j2 + 1, j2 + 1), &lda);
        }
      }
      j1 = j2 + 1;
      j2 = std::min(j2 + nb, act_end);
    }
  }
  rank = j - 1;
}

void ma50d(std::int32_t la, F1 a, I1 ind, I1 iptr, std::int32_t n, std::int32_t& disp, bool reals) {
  (void)la;
  // Mark the first entry of every list with -J, keeping its index in IPTR(J).
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t k = iptr(j);
    if (k > 0) {
      iptr(j) = ind(k);
      ind(k) = -j;
    }
  }
  std::int32_t kn = 0;
  for (std::int32_t k = 1; k <= disp - 1; ++k) {
    if (ind(k) == 0) continue;
    ++kn;
    if (reals) a(kn) = a(k);
    if (ind(k) < 0) {
      const std::int32_t j = -ind(k);
      ind(k) = iptr(j);
      iptr(j) = kn;
    }
    ind(kn) = ind(k);
  }
  disp = kn + 1;
}
