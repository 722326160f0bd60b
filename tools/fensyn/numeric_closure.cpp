// The closure made numerically nonsingular: the columns of the first step's matrix taken greedily
// in the order of preference (the closure's endogenous columns first, then the exogenous ones by
// role), each kept where it is independent of those kept before it (left-looking elimination with
// row pivoting), until the kept columns span every row. A greedy pick in this order gives the
// basis that keeps as many preferred columns as any basis can.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "tools/fensyn/transversal.hpp"

namespace fensyn {

NumericClosure numeric_closure(const SystemPattern& p, const std::vector<float>& values, const std::vector<bool>& exogenous,
                               const std::vector<std::int32_t>& preference, double tolerance) {
  const std::int32_t ncol = p.columns(), nrow = p.rows;
  if (static_cast<std::int32_t>(exogenous.size()) != ncol || static_cast<std::int32_t>(preference.size()) != ncol ||
      values.size() < p.rowind.size())
    throw Error("E-The closure, the preferences or the values do not fit the system's " + std::to_string(ncol) + " columns");
  std::vector<std::int32_t> order(static_cast<std::size_t>(ncol));
  std::iota(order.begin(), order.end(), 0);
  auto rank = [&](std::int32_t j) { return exogenous[static_cast<std::size_t>(j)] ? 1 + preference[static_cast<std::size_t>(j)] : 0; };
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) { return rank(a) < rank(b); });
  // The kept columns' eliminations: pivot row and the multipliers below it (sparse).
  struct Step {
    std::int32_t pivot;
    std::vector<std::pair<std::int32_t, double>> below;  // row, multiplier
  };
  std::vector<Step> steps;
  std::vector<std::int32_t> step_of_row(static_cast<std::size_t>(nrow), -1);
  std::vector<double> x(static_cast<std::size_t>(nrow), 0.0);
  std::vector<std::int32_t> touched;
  std::vector<char> mark(static_cast<std::size_t>(nrow), 0);
  NumericClosure out;
  out.exogenous.assign(static_cast<std::size_t>(ncol), true);
  for (std::int32_t j : order) {
    if (static_cast<std::int32_t>(steps.size()) == nrow) break;
    touched.clear();
    double norm = 0.0;
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j)]; e < p.colptr[static_cast<std::size_t>(j) + 1]; ++e) {
      const std::int32_t r = p.rowind[static_cast<std::size_t>(e - 1)] - 1;
      if (!mark[static_cast<std::size_t>(r)]) {
        mark[static_cast<std::size_t>(r)] = 1;
        touched.push_back(r);
      }
      x[static_cast<std::size_t>(r)] += static_cast<double>(values[static_cast<std::size_t>(e - 1)]);
    }
    for (std::int32_t r : touched) norm = std::max(norm, std::abs(x[static_cast<std::size_t>(r)]));
    if (norm == 0.0) {  // no entry: given up like a dependent column
      for (std::int32_t r : touched) x[static_cast<std::size_t>(r)] = 0.0, mark[static_cast<std::size_t>(r)] = 0;
      if (!exogenous[static_cast<std::size_t>(j)]) out.dependent.push_back(j + 1);
      continue;
    }
    // Apply the kept steps in order: those whose pivot row this column reaches (fill included).
    std::sort(touched.begin(), touched.end(), [&](std::int32_t a, std::int32_t b) {
      return step_of_row[static_cast<std::size_t>(a)] < step_of_row[static_cast<std::size_t>(b)];
    });
    // A queue by step number: rows with a step, smallest step first, extended as fill reaches more.
    std::vector<std::int32_t> heap;
    auto later = [&](std::int32_t a, std::int32_t b) { return step_of_row[static_cast<std::size_t>(a)] > step_of_row[static_cast<std::size_t>(b)]; };
    for (std::int32_t r : touched)
      if (step_of_row[static_cast<std::size_t>(r)] >= 0) heap.push_back(r);
    std::make_heap(heap.begin(), heap.end(), later);
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), later);
      const std::int32_t r = heap.back();
      heap.pop_back();
      const double v = x[static_cast<std::size_t>(r)];
      if (v == 0.0) continue;
      for (const auto& [i, m] : steps[static_cast<std::size_t>(step_of_row[static_cast<std::size_t>(r)])].below) {
        if (!mark[static_cast<std::size_t>(i)]) {
          mark[static_cast<std::size_t>(i)] = 1;
          touched.push_back(i);
          if (step_of_row[static_cast<std::size_t>(i)] >= 0) {
            heap.push_back(i);
            std::push_heap(heap.begin(), heap.end(), later);
          }
        }
        x[static_cast<std::size_t>(i)] -= m * v;
      }
    }
    // The largest entry left on a row no step pivots on.
    std::int32_t best = -1;
    double big = 0.0;
    for (std::int32_t r : touched)
      if (step_of_row[static_cast<std::size_t>(r)] < 0 && std::abs(x[static_cast<std::size_t>(r)]) > big) {
        big = std::abs(x[static_cast<std::size_t>(r)]);
        best = r;
      }
    if (best >= 0 && big > tolerance * norm) {
      Step s{best, {}};
      const double piv = x[static_cast<std::size_t>(best)];
      for (std::int32_t r : touched)
        if (step_of_row[static_cast<std::size_t>(r)] < 0 && r != best && x[static_cast<std::size_t>(r)] != 0.0)
          s.below.push_back({r, x[static_cast<std::size_t>(r)] / piv});
      step_of_row[static_cast<std::size_t>(best)] = static_cast<std::int32_t>(steps.size());
      steps.push_back(std::move(s));
      out.exogenous[static_cast<std::size_t>(j)] = false;
    } else if (!exogenous[static_cast<std::size_t>(j)]) {
      out.dependent.push_back(j + 1);
    }
    for (std::int32_t r : touched) x[static_cast<std::size_t>(r)] = 0.0, mark[static_cast<std::size_t>(r)] = 0;
  }
  out.rank = static_cast<std::int32_t>(steps.size());
  std::sort(out.dependent.begin(), out.dependent.end());
  for (std::int32_t r = 0; r < nrow; ++r)
    if (step_of_row[static_cast<std::size_t>(r)] < 0) out.unspanned_rows.push_back(r + 1);
  return out;
}

}  // namespace fensyn
