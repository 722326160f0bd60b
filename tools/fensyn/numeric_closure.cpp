// The closure made numerically nonsingular: the columns of the first step's matrix taken greedily
// in the order of preference (the closure's endogenous columns first, then the exogenous ones by
// role), each kept where it is independent of those kept before it (left-looking elimination with
// threshold row pivoting), until the kept columns span every row. A greedy pick in this order gives
// the basis that keeps as many preferred columns as any basis can; among columns of one preference
// the sparser go first and the pivot is a row of few entries, which keeps the elimination's fill
// small (under a second at 250,000 rows, against minutes in plain column order with the largest pivot).
//
// The rows are scaled to a largest entry of 1 first, so that the test does not depend on the units
// an equation is written in (the step's rows span a dozen orders of magnitude). Where the columns
// kept at the tolerance leave rows, those given up are tried again at tolerances ten times smaller,
// down to `least`: a column that only a loose test keeps is still better than none, while a row
// left below `least` depends on the others (single precision leaves an exact dependency at some
// 1e-8 of the entries). For each such row the weights of the rows it depends on are worked out
// (a left null vector of the whole matrix), so that the report can name the equations involved.
// Where the kept columns span every row, their condition is estimated in double precision: the
// elimination's residual is not the column's distance from the span of those before it (its
// multipliers may grow with each step), so a basis of pivots well above the tolerance can still be
// singular within rounding.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace fensyn {
namespace {

// A pivot is at least this share of the largest entry left in its column: multipliers up to 100,
// whose growth in double precision stays far below what the tolerances could mistake for an entry,
// and a free enough choice of rows of few entries (at 250,000 rows 0.7 s, against 38 s at 0.1).
constexpr double kThreshold = 0.01;

// The kept columns' eliminations: pivot row and the multipliers below it (sparse).
struct Step {
  std::int32_t pivot;
  std::vector<std::pair<std::int32_t, double>> below;  // row, multiplier
};

class Elimination {
 public:
  Elimination(const SystemPattern& p, const std::vector<double>& scaled)
      : p_(p), a_(scaled), step_of_row_(static_cast<std::size_t>(p.rows), -1), x_(static_cast<std::size_t>(p.rows), 0.0),
        mark_(static_cast<std::size_t>(p.rows), 0), count_(static_cast<std::size_t>(p.rows), 0) {
    for (std::int32_t r : p.rowind) ++count_[static_cast<std::size_t>(r - 1)];
  }

  std::int32_t rank() const { return static_cast<std::int32_t>(steps_.size()); }
  bool pivoted(std::int32_t r) const { return step_of_row_[static_cast<std::size_t>(r)] >= 0; }

  // Column j reduced by the kept steps; kept when its largest entry left on a row no step pivots on
  // is above tolerance times its largest entry, the pivot then the row of fewest entries among
  // those left within kThreshold of the largest. Returns whether it was kept; `empty` when the
  // column holds no nonzero entry.
  bool offer(std::int32_t j, double tolerance, bool& empty) {
    touched_.clear();
    heap_.clear();
    double norm = 0.0;
    for (std::int32_t e = p_.colptr[static_cast<std::size_t>(j)]; e < p_.colptr[static_cast<std::size_t>(j) + 1]; ++e) {
      const std::int32_t r = p_.rowind[static_cast<std::size_t>(e - 1)] - 1;
      touch(r);
      x_[static_cast<std::size_t>(r)] += a_[static_cast<std::size_t>(e - 1)];
    }
    for (std::int32_t r : touched_) norm = std::max(norm, std::abs(x_[static_cast<std::size_t>(r)]));
    empty = norm == 0.0;
    if (empty) return clear(), false;
    // Apply the kept steps in order: a queue by step number of the rows with a step, smallest step
    // first, extended as fill reaches more.
    std::make_heap(heap_.begin(), heap_.end(), later_);
    while (!heap_.empty()) {
      std::pop_heap(heap_.begin(), heap_.end(), later_);
      const std::int32_t r = heap_.back();
      heap_.pop_back();
      const double v = x_[static_cast<std::size_t>(r)];
      if (v == 0.0) continue;
      for (const auto& [i, m] : steps_[static_cast<std::size_t>(step_of_row_[static_cast<std::size_t>(r)])].below) {
        if (touch(i)) std::push_heap(heap_.begin(), heap_.end(), later_);
        x_[static_cast<std::size_t>(i)] -= m * v;
      }
    }
    // The largest entry left on a row no step pivots on; the pivot is the row of fewest entries
    // among those within kThreshold of it (less fill in the columns to come).
    std::int32_t best = -1;
    double big = 0.0;
    for (std::int32_t r : touched_)
      if (!pivoted(r) && std::abs(x_[static_cast<std::size_t>(r)]) > big) {
        big = std::abs(x_[static_cast<std::size_t>(r)]);
        best = r;
      }
    if (best >= 0)
      for (std::int32_t r : touched_)
        if (!pivoted(r) && std::abs(x_[static_cast<std::size_t>(r)]) >= kThreshold * big &&
            count_[static_cast<std::size_t>(r)] < count_[static_cast<std::size_t>(best)])
          best = r;
    const bool keep = best >= 0 && big > tolerance * norm;
    if (keep) {
      Step s{best, {}};
      const double piv = x_[static_cast<std::size_t>(best)];
      for (std::int32_t r : touched_)
        if (!pivoted(r) && r != best && x_[static_cast<std::size_t>(r)] != 0.0)
          s.below.push_back({r, x_[static_cast<std::size_t>(r)] / piv});
      step_of_row_[static_cast<std::size_t>(best)] = rank();
      steps_.push_back(std::move(s));
    }
    clear();
    return keep;
  }

  // The weights y of the rows with y' A = 0 over every column offered, 1 on the unpivoted row u and 0
  // on the other unpivoted rows: the kept steps undone from the last (each pivot row's weight cancels
  // what the rows below it carry into that step's column). The rows of nonzero weight, in order.
  std::vector<std::pair<std::int32_t, double>> dependency(std::int32_t u) const {
    std::vector<double> y(static_cast<std::size_t>(p_.rows), 0.0);
    y[static_cast<std::size_t>(u)] = 1.0;
    for (std::size_t k = steps_.size(); k-- > 0;) {
      double s = 0.0;
      for (const auto& [i, m] : steps_[k].below) s += m * y[static_cast<std::size_t>(i)];
      y[static_cast<std::size_t>(steps_[k].pivot)] = -s;
    }
    std::vector<std::pair<std::int32_t, double>> out;
    for (std::int32_t r = 0; r < p_.rows; ++r)
      if (y[static_cast<std::size_t>(r)] != 0.0) out.push_back({r + 1, y[static_cast<std::size_t>(r)]});
    return out;
  }

 private:
  // Marks row r as reached; true when it is new and has a step (so it joins the queue).
  bool touch(std::int32_t r) {
    if (mark_[static_cast<std::size_t>(r)]) return false;
    mark_[static_cast<std::size_t>(r)] = 1;
    touched_.push_back(r);
    if (!pivoted(r)) return false;
    heap_.push_back(r);
    return true;
  }
  void clear() {
    for (std::int32_t r : touched_) x_[static_cast<std::size_t>(r)] = 0.0, mark_[static_cast<std::size_t>(r)] = 0;
  }
  struct Later {
    const std::vector<std::int32_t>* step;
    bool operator()(std::int32_t a, std::int32_t b) const {
      return (*step)[static_cast<std::size_t>(a)] > (*step)[static_cast<std::size_t>(b)];
    }
  };

  const SystemPattern& p_;
  const std::vector<double>& a_;
  std::vector<Step> steps_;
  std::vector<std::int32_t> step_of_row_;
  std::vector<double> x_;
  std::vector<char> mark_;
  std::vector<std::int32_t> count_;
  std::vector<std::int32_t> touched_, heap_;
  Later later_{&step_of_row_};
};

// The entries with each row divided by its largest magnitude over every column (`most`; rows
// without a nonzero entry left as they are).
std::vector<double> row_scaled(const SystemPattern& p, const std::vector<float>& values, std::vector<double>& most) {
  most.assign(static_cast<std::size_t>(p.rows), 0.0);
  std::vector<double> a(p.rowind.size());
  for (std::size_t e = 0; e < p.rowind.size(); ++e) {
    double& m = most[static_cast<std::size_t>(p.rowind[e] - 1)];
    m = std::max(m, std::abs(static_cast<double>(values[e])));
  }
  for (std::size_t e = 0; e < p.rowind.size(); ++e) {
    const double m = most[static_cast<std::size_t>(p.rowind[e] - 1)];
    a[e] = m > 0.0 ? static_cast<double>(values[e]) / m : static_cast<double>(values[e]);
  }
  return a;
}

}  // namespace

NumericClosure numeric_closure(const SystemPattern& p, const std::vector<float>& values, const std::vector<bool>& exogenous,
                               const std::vector<std::int32_t>& preference, double tolerance, double least) {
  const std::int32_t ncol = p.columns(), nrow = p.rows;
  if (static_cast<std::int32_t>(exogenous.size()) != ncol || static_cast<std::int32_t>(preference.size()) != ncol ||
      values.size() < p.rowind.size())
    throw Error("E-The closure, the preferences or the values do not fit the system's " + std::to_string(ncol) + " columns");
  for (std::int32_t r : p.rowind)
    if (r < 1 || r > nrow) throw Error("E-Row " + std::to_string(r) + " is outside the system's " + std::to_string(nrow) + " rows");
  std::vector<std::int32_t> order(static_cast<std::size_t>(ncol));
  std::iota(order.begin(), order.end(), 0);
  auto rank = [&](std::int32_t j) { return exogenous[static_cast<std::size_t>(j)] ? 1 + preference[static_cast<std::size_t>(j)] : 0; };
  // Within a preference the sparser columns first: the basis keeps as many columns of each
  // preference whatever the order among equals, and this one keeps the fill small.
  auto entries = [&](std::int32_t j) { return p.colptr[static_cast<std::size_t>(j) + 1] - p.colptr[static_cast<std::size_t>(j)]; };
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return rank(a) < rank(b) || (rank(a) == rank(b) && entries(a) < entries(b));
  });
  std::vector<double> most;
  const std::vector<double> scaled = row_scaled(p, values, most);
  Elimination elim(p, scaled);
  NumericClosure out;
  out.exogenous.assign(static_cast<std::size_t>(ncol), true);
  // Passes at falling tolerances over the columns the pass before gave up, in the same order.
  std::vector<std::int32_t> offered = order, given_up;
  for (double t = tolerance;; t /= 10.0) {
    given_up.clear();
    for (std::int32_t j : offered) {
      if (elim.rank() == nrow) break;
      bool empty = false;
      if (elim.offer(j, t, empty)) out.exogenous[static_cast<std::size_t>(j)] = false;
      else if (!empty) given_up.push_back(j);
    }
    out.tolerance = t;
    if (elim.rank() == nrow || given_up.empty() || t / 10.0 < least * (1.0 - 1e-9)) break;
    offered.swap(given_up);
  }
  out.rank = elim.rank();
  for (std::int32_t j = 0; j < ncol; ++j)
    if (!exogenous[static_cast<std::size_t>(j)] && out.exogenous[static_cast<std::size_t>(j)]) out.dependent.push_back(j + 1);
  for (std::int32_t r = 0; r < nrow; ++r)
    if (!elim.pivoted(r)) out.unspanned_rows.push_back(r + 1);
  if (out.rank == nrow && nrow > 0) {
    std::vector<lhscond::Entry> kept;
    std::int32_t k = 0;
    for (std::int32_t j = 0; j < ncol; ++j) {
      if (out.exogenous[static_cast<std::size_t>(j)]) continue;
      for (std::int32_t e = p.colptr[static_cast<std::size_t>(j)]; e < p.colptr[static_cast<std::size_t>(j) + 1]; ++e)
        kept.push_back({p.rowind[static_cast<std::size_t>(e - 1)] - 1, k, static_cast<double>(values[static_cast<std::size_t>(e - 1)])});
      ++k;
    }
    try {
      lhscond::Matrix a = lhscond::from_entries(nrow, nrow, std::move(kept));
      lhscond::scale_to_unit(a);
      const lhscond::Solver s(a);
      std::int32_t worst = -1;
      out.condition = lhscond::norm1(a) * lhscond::inverse_norm1_estimate(
                                              nrow, [&](std::vector<double>& x) { s.solve(x); },
                                              [&](std::vector<double>& x) { s.solve_transposed(x); }, &worst);
      out.worst_row = worst + 1;
    } catch (const lhscond::Error&) {
      out.condition = std::numeric_limits<double>::infinity();  // a zero pivot: singular outright
    }
  }
  // The weights of the scaled rows, turned into weights of the rows as given (1 on the unspanned row).
  for (std::size_t k = 0; k < out.unspanned_rows.size() && k < kMostDependencies; ++k) {
    const std::int32_t u = out.unspanned_rows[k];
    std::vector<std::pair<std::int32_t, double>> d = elim.dependency(u - 1);
    const double mu = most[static_cast<std::size_t>(u - 1)];
    for (auto& [r, w] : d)
      if (most[static_cast<std::size_t>(r - 1)] > 0.0 && mu > 0.0) w *= mu / most[static_cast<std::size_t>(r - 1)];
    double big = 0.0;
    for (const auto& rw : d) big = std::max(big, std::abs(rw.second));
    std::erase_if(d, [&](const std::pair<std::int32_t, double>& rw) { return std::abs(rw.second) <= 1e-6 * big; });
    out.dependencies.push_back(std::move(d));
  }
  return out;
}

}  // namespace fensyn
