// Residual checks of a solved step.
#include "lu/wqrsid.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/solve_records.hpp"

namespace lu_solve {

namespace {

// Measures how well a computed solution satisfies each equation: the residual is set against the
// sum of the absolute values of the equation's terms. wqrsid clears the sums per equation, has one
// of two accumulators fill them according to the matrix layout, and then derives residuals, ratios
// and warnings from them. wqrsos wraps that check: it takes the scaling out of the matrix and
// right-hand side, calls wqrsid and scales the matrix again. The arrays lhsval, lhsabv and mxsleq
// carry the sums from one step to the next, while the largest ratios of the whole run are kept in
// xqbas1.
constexpr float kSmall = 1.0e-5f;  // below this sum of absolute terms an equation has no ratio

// The size class (1 to 3) of a sum of absolute terms, 0 when too small to be judged.
int size_class(float s) {
  if (s >= 1.0f) return 1;
  if (s >= 0.01f) return 2;
  if (s >= kSmall) return 3;
  return 0;
}

// The warning threshold of a class: the part of the sum of absolute terms a residual may reach.
double threshold(int cls, float s) {
  // Classes with smaller sums tolerate a larger relative error: s = 20 (class 1) gives 0.4, s =
  // 0.5 (class 2) gives 0.05 and s = 0.001 (class 3) gives 0.0002. Entry 0 only fills the index;
  // the caller skips class 0 first, which keeps the zero divisor out of use.
  static constexpr std::array<double, 4> divisor = {0.0, 50.0, 10.0, 5.0};
  return static_cast<double>(s) / divisor[cls];
}

std::string equation_name(std::int32_t i, ErrorText& errmes) {
  std::array<char, 128> name{};
  name.fill(' ');
  std::int32_t len = 0;
  lu_hooks::kqeqn1(i, name, len, errmes);
  // The length is clamped to the buffer so that the view cannot reach past its 128 characters,
  // whatever len came back.
  return std::string(trim_right(std::string_view(name.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, 128)))));
}

using lu_lines::i0;
using lu_lines::re;

// Accumulates the terms of every equation in the coordinate layout or the MA48 column layout. A coordinate
// layout of the transposed LHS (transposed) holds equation i as column i.
void accumulate_serial(std::int32_t n, std::int32_t lhsst, std::int32_t lhsnz, CF1 coefor, CI1 color, CI1 rowor,
                       CF1 soln, D1 lhsval, F1 lhsabv, F1 mxsleq, bool use48, CI1 keep, bool transposed) {
  // The product is rounded to single precision before it is added in double. The other two
  // accumulation routines below do the same, which keeps the results alike between layouts.
  auto add = [&](std::int32_t i, float a, float x) {
    const float p = a * x;
    lhsval(i) += static_cast<double>(p);
    lhsabv(i) += std::fabs(p);
    // A stored zero coefficient must not make its equation count as measured, so it leaves mxsleq
    // alone. x enters with its sign, and mxsleq never drops below the zero it starts from.
    if (a != 0.0f) mxsleq(i) = std::max(mxsleq(i), x);
  };
  if (!use48) {
    for (std::int32_t k = 1; k <= lhsnz; ++k) {
      // Only coefor and color are offset by lhsst; rowor is read from 1. With lhsst = 11 the first
      // entry is coefor(11), color(11) and rowor(1).
      const std::int32_t r = rowor(k), c = color(lhsst + k - 1);
      if (transposed)
        add(c, coefor(lhsst + k - 1), soln(r));
      else
        add(r, coefor(lhsst + k - 1), soln(c));
    }
    return;
  }
  // Stored row r holds equation i with keep(i) = r. The terms are summed by stored row, whose entries lie nearer
  // each other from column to column (the factors' order) than the equations do, each row's three sums side by side
  // in one cache line; then each equation takes its row's sums. Every equation's terms are added in the same order as
  // at the equation itself, from the same zeros, so the sums are the same.
  struct RowSums {
    double value;
    float absolute, largest;
  };
  std::vector<RowSums> row;
  try {
    // One extra element lets the stored row numbers, which start at 1, be used directly as
    // indexes.
    row.assign(static_cast<std::size_t>(n) + 1, RowSums{0.0, 0.0f, 0.0f});
  } catch (const std::bad_alloc&) {
    termination::error_stop("WQRSID", "E-Insufficient memory", termination::alloc_err_id, 5020);
    return;
  }
  auto add_to_row = [&](std::size_t r, float a, float x) {
    const float p = a * x;
    RowSums& s = row[r];
    s.value += static_cast<double>(p);
    s.absolute += std::fabs(p);
    if (a != 0.0f) s.largest = std::max(s.largest, x);
  };
  // Stored column j belongs to solution value keep(n+j), and its entries lie in two separate
  // ranges. For n = 3 and j = 2 these are keep(14) to keep(15)-1 and keep(18) to keep(19)-1. Both
  // must be visited or terms go missing from the sums.
  for (std::int32_t j = 1; j <= n; ++j) {
    const float x = soln(keep(n + j));
    for (std::int32_t k = keep(4 * n + j); k < keep(4 * n + j + 1); ++k)
      add_to_row(static_cast<std::size_t>(rowor(k)), coefor(k), x);
    for (std::int32_t k = keep(5 * n + 1 + j); k < keep(5 * n + 2 + j); ++k)
      add_to_row(static_cast<std::size_t>(rowor(k)), coefor(k), x);
  }
  // The sums are assigned here, not added, so whatever the three arrays held before is replaced.
  for (std::int32_t i = 1; i <= n; ++i) {
    const RowSums& s = row[static_cast<std::size_t>(keep(i))];
    lhsval(i) = s.value;
    lhsabv(i) = s.absolute;
    mxsleq(i) = s.largest;
  }
}

// The transposed MA48 layout: stored column j is equation keep(n+j), stored row r is the column c of A with
// keep(c) = r. Each equation is summed by one thread in the order of its stored entries.
void accumulate_transposed(std::int32_t n, CF1 coefor, CI1 rowor, CF1 soln, D1 lhsval, F1 lhsabv, F1 mxsleq,
                           CI1 keep) {
  std::vector<std::int32_t> col_of_row;  // stored row -> column of A
  std::vector<std::int32_t> stored_col;  // equation -> stored column
  try {
    col_of_row.assign(static_cast<std::size_t>(n) + 1, 0);
    stored_col.assign(static_cast<std::size_t>(n) + 1, 0);
  } catch (const std::bad_alloc&) {
    termination::error_stop("WQRSID", "E-Insufficient memory", termination::alloc_err_id, 5020);
    return;
  }
  // Inverts both permutations: keep(1) = 3 gives col_of_row[3] = 1. Both tables are complete
  // before the parallel loop and are only read inside it.
  for (std::int32_t i = 1; i <= n; ++i) {
    col_of_row[static_cast<std::size_t>(keep(i))] = i;
    stored_col[static_cast<std::size_t>(keep(n + i))] = i;
  }
#pragma omp parallel for schedule(static)
  // Here a stored column is a whole equation, so each pass writes only its own element i and no
  // two threads touch the same sum. In the untransposed layout one column feeds many equations,
  // which is why that loop is not shared out in this way.
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t j = stored_col[static_cast<std::size_t>(i)];
    double sum = 0.0;
    float abs_sum = 0.0f;
    float largest = 0.0f;
    auto add = [&](std::int32_t k) {
      const float a = coefor(k);
      const float x = soln(col_of_row[static_cast<std::size_t>(rowor(k))]);
      const float p = a * x;
      sum += static_cast<double>(p);
      abs_sum += std::fabs(p);
      if (a != 0.0f) largest = std::max(largest, x);
    };
    for (std::int32_t k = keep(4 * n + j); k < keep(4 * n + j + 1); ++k) add(k);
    for (std::int32_t k = keep(5 * n + 1 + j); k < keep(5 * n + 2 + j); ++k) add(k);
    lhsval(i) = sum;
    lhsabv(i) = abs_sum;
    mxsleq(i) = largest;
  }
}

}  // namespace

// All arrays are indexed from 1. The ratio sum and maximum are produced with or without warn; the
// class maxima, the messages and the debug summary need warn.
void wqrsid(std::int32_t neq, std::int32_t lhsst, std::int32_t lhsnz, bool warn, std::string_view cldesc,
            std::int32_t, CF1 coefor, std::int32_t, CI1 color, std::int32_t, CI1 rowor, CF1 rhs, CF1 soln, F1 resid,
            bool, std::int32_t, bool, std::string_view, D1 lhsval, F1 lhsabv, F1 mxsleq, std::int32_t debg10,
            bool use48, std::int32_t, CI1 keep, bool ludecomposetranspose, double& sumresidrat,
            double& maxresidrat, ErrorText& errmes) {
  const std::int32_t n = neq;
  // The coordinate branch adds onto these arrays, so they must start at zero on each call.
  for (std::int32_t i = 1; i <= n; ++i) {
    lhsval(i) = 0.0;
    lhsabv(i) = 0.0f;
    mxsleq(i) = 0.0f;
  }
  // Only the MA48 layout has its own routine for the transpose. In the coordinate layout the flag
  // merely swaps the roles of row and column inside accumulate_serial.
  if (use48 && ludecomposetranspose)
    accumulate_transposed(n, coefor, rowor, soln, lhsval, lhsabv, mxsleq, keep);
  else
    accumulate_serial(n, lhsst, lhsnz, coefor, color, rowor, soln, lhsval, lhsabv, mxsleq, use48, keep,
                      ludecomposetranspose);
  // The subtraction is done in double and rounded afterwards, because the two numbers are nearly
  // equal for a good solution and cancel most of their leading digits.
  for (std::int32_t i = 1; i <= n; ++i)
    resid(i) = static_cast<float>(static_cast<double>(rhs(i)) - lhsval(i));

  // Class maxima of this call with their equations.
  std::array<float, 4> class_max{};
  std::array<std::int32_t, 4> class_eq{};
  // The null entry stands for class 0, which is skipped below before the pointer is used.
  std::array<float*, 4> whole_run = {nullptr, &xqbas1::maxresidrat1wholesim, &xqbas1::maxresidrat2wholesim,
                                     &xqbas1::maxresidrat3wholesim};
  std::int32_t nwarn = 0;
  sumresidrat = 0.0;
  maxresidrat = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    // An equation with a zero right-hand side and no solution value above kSmall is not measured.
    // Its residual is still stored, but it adds nothing to the ratios or warnings.
    if (!(rhs(i) != 0.0f || mxsleq(i) > kSmall)) continue;
    // Example: a right-hand side of 1 with terms 3 and -2.1 gives s = 6.1, a residual of 0.1 and a
    // ratio of about 0.016. The class 1 threshold is 6.1 / 50 = 0.122, so there is no warning.
    const float s = std::fabs(rhs(i)) + lhsabv(i);
    const float absres = std::fabs(resid(i));
    const double r = s >= kSmall ? static_cast<double>(absres) / static_cast<double>(s) : 0.0;
    sumresidrat += r;
    maxresidrat = std::max(maxresidrat, r);
    if (!warn) continue;
    const int cls = size_class(s);
    if (cls == 0) continue;
    const float rs = static_cast<float>(r);
    // The strict comparison keeps the first of several equal maxima. It also leaves class_eq at 0
    // when every ratio of a class is zero, and the debug print skips such a class.
    if (rs > class_max[cls]) {
      class_max[cls] = rs;
      class_eq[cls] = i;
    }
    if (rs > *whole_run[cls]) *whole_run[cls] = rs;
    if (static_cast<double>(absres) < threshold(cls, s)) continue;
    ++nwarn;
    if (nwarn == 1) kq_output::kq_to_out('t', 0, "\\\\n " + std::string(trim_right(cldesc)));
    // Warnings after the tenth are only counted. They still enter nwens and the line about
    // suppressed warnings: with nwarn = 14 that line reports 4.
    if (nwarn > 10) continue;
    const std::string name = equation_name(i, errmes);
    kq_output::kq_to_out('t', 0,
                         " %%WARNING. Equation " + name +
                             " is not satisfied very accurately.\\\\n (Sum of its terms is ",
                         re(resid(i)), " while\\\\b sum of their absolute values is " + re(s) + ".)");
    kq_output::kq_to_out('t', 0,
                         " This is serious since it means that the LHS matrix may\\\\n  not be really invertible.");
    base_hooks::manreftt("kqd3.12.6.1", "[See Section 12.6.1 of KQD-3.]", errmes);
    // The length test ensures that something follows the seven characters compared.
    if (name.size() > 7) {
      bool same = false;
      iccheq(std::string_view(name).substr(0, 7), "number ", same, errmes);
      if (same)
        kq_output::kq_to_out('t', 0,
                             " (Look at Map produced by program ROWMAP to see which \\\\n  equation this is.)");
    }
    termination::kqwrn("in", 1, "accuracy");
    errmes = "W-One equation is not satisfied very accurately";
  }
  if (!warn) return;

  if (xqdebg::debg[226] != 0) {
    for (int cls = 1; cls <= 3; ++cls) {
      if (class_eq[cls] == 0) continue;
      kq_output::kq_to_out('t', 0, "MaxResidRat" + i0(cls) + "=" + re(class_max[cls]) + ", Eqno=" +
                                       i0(class_eq[cls]) + ". " + equation_name(class_eq[cls], errmes));
    }
    kq_output::kq_to_out('t', 0, " MaxResidRat1WholeSim=" + re(xqbas1::maxresidrat1wholesim) +
                                     ", MaxResidRat2WholeSim=" + re(xqbas1::maxresidrat2wholesim));
    kq_output::kq_to_out('t', 0, " MaxResidRat3WholeSim=" + re(xqbas1::maxresidrat3wholesim));
  }
  if (nwarn > 10)
    kq_output::kq_to_out('t', 0,
                         " (%% Another " + i0(nwarn - 10) + " such warnings for this RHS have been suppressed.)");
  wqwens::nwens += nwarn;

  if (debg10 != 0) {
    float maxabs = 0.0f;
    float sumabs = 0.0f;
    std::int32_t count = 0;
    float maxratio = 0.0f;
    float sumratio = 0.0f;
    // This pass applies its own rule: a ratio is formed for any nonzero s, while the loop above
    // sets it to zero below kSmall. The figures printed here can therefore differ from sumresidrat
    // and maxresidrat. The absolute residuals cover all n equations, the ratios only the measured
    // ones.
    for (std::int32_t i = 1; i <= n; ++i) {
      const float absres = std::fabs(resid(i));
      maxabs = std::max(maxabs, absres);
      sumabs += absres;
      if (!(rhs(i) != 0.0f || mxsleq(i) > kSmall)) continue;
      const float s = std::fabs(rhs(i)) + lhsabv(i);
      if (s == 0.0f) continue;
      const float ratio = static_cast<float>(static_cast<double>(absres) / static_cast<double>(s));
      ++count;
      maxratio = std::max(maxratio, ratio);
      sumratio += ratio;
    }
    kq_output::kq_to_out('t', 0, "\\\\n Max (absolute) residual is " + re(maxabs) +
                                     ".\\\\n Sum of (absolute) residuals is " + re(sumabs) + ".");
    kq_output::kq_to_out('t', 0,
                         " Average (absolute) residual is " + re(sumabs / static_cast<float>(n)) + ".");
    kq_output::kq_to_out('t', 0, "\\\\n Number of residual ratios is " + i0(count) +
                                     ".\\\\n Max residual ratio is " + re(maxratio) +
                                     ".\\\\n Sum of residual ratios is " + re(sumratio) + ".");
    if (count > 0)
      kq_output::kq_to_out('t', 0,
                           " Average residual ratio is " + re(sumratio / static_cast<float>(count)) + ".");
  }
}

void wqrsos(std::int32_t neq, std::int32_t lhsst, std::int32_t lhsnz, bool warn, std::string_view cldesc,
            std::int32_t dimcor, F1 coefor, std::int32_t dimcolor, CI1 color, std::int32_t dimror, CI1 rowor,
            F1 rhs, CF1 soln, F1 resid, bool uwflhs, std::int32_t lhsun, bool lhblnk, std::string_view lhhead,
            D1 lhsval, F1 lhsabv, F1 mxsleq, std::int32_t debg10, bool use48, std::int32_t dkeep, CI1 keep,
            CF1 rscal, CF1 cscal, bool ludecomposetranspose, ErrorText& errmes) {
  const std::int32_t n = neq;
  // Visits every stored entry with the product of its row and column scale factors.
  auto each_entry = [&](auto&& f) {
    if (use48) {
      for (std::int32_t j = 1; j <= n; ++j) {
        const float c = cscal(keep(n + j));
        for (std::int32_t k = keep(4 * n + j); k < keep(4 * n + j + 1); ++k) f(k, rscal(rowor(k)) * c);
        for (std::int32_t k = keep(5 * n + 1 + j); k < keep(5 * n + 2 + j); ++k) f(k, rscal(rowor(k)) * c);
      }
    } else {
      for (std::int32_t k = 1; k <= lhsnz; ++k) {
        const std::int32_t pos = lhsst + k - 1;
        f(pos, rscal(rowor(k)) * cscal(color(pos)));
      }
    }
  };
  // With a row factor of 2 and a column factor of 4, a stored 24 becomes 3 for the check and 24
  // again at the end. For factors that are not powers of two, rounding can change the last bit.
  each_entry([&](std::int32_t k, float factor) { coefor(k) /= factor; });
  // rscal follows the stored row numbers in the MA48 layout, so equation i finds its factor at
  // keep(i).
  for (std::int32_t i = 1; i <= n; ++i) rhs(i) /= rscal(use48 ? keep(i) : i);
  kq_output::kq_to_out('t', 0, "\\\\n [Above relates to scaled problem, below to original.]");
  // The ratio sum and maximum end here; the caller gets the residuals, the accumulated sums and
  // the warnings.
  double sum = 0.0;
  double max = 0.0;
  wqrsid(neq, lhsst, lhsnz, warn, cldesc, dimcor, CF1(coefor.data(), coefor.layout()), dimcolor, color, dimror,
         rowor, CF1(rhs.data(), rhs.layout()), soln, resid, uwflhs,
         lhsun, lhblnk, lhhead, lhsval, lhsabv, mxsleq, debg10, use48, dkeep, keep, ludecomposetranspose, sum, max,
         errmes);
  // This must come after the check, which reads the same storage through read-only views.
  each_entry([&](std::int32_t k, float factor) { coefor(k) *= factor; });
}

}  // namespace lu_solve
