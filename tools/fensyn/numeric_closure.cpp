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
#include <optional>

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

// An exchange of a kept column for another: the position replaced and the new column's combination
// of the kept ones, its pivot (the weight at the position) first.
struct Eta {
  std::int32_t position;
  std::vector<std::pair<std::int32_t, double>> d;
};

// The test columns of the repair's block estimate, lhscond's (two stop short by up to 1.7x on the
// closures the passes choose between, 16 to 40 by up to 1.5x), and the order up to which every column
// of the inverse is solved instead: no more solves than the block's five steps may take.
constexpr std::int32_t kTestColumns = lhscond::kDefaultBlock;
constexpr std::int32_t kExactOrder = 10 * kTestColumns;

// The kept columns (rows and columns scaled to a largest entry of 1) factorised in double precision.
class Basis {
 public:
  Basis(const SystemPattern& p, const std::vector<float>& values, const std::vector<bool>& exogenous) {
    std::vector<lhscond::Entry> kept;
    for (std::int32_t j = 0; j < p.columns(); ++j) {
      if (exogenous[static_cast<std::size_t>(j)]) continue;
      const std::int32_t k = static_cast<std::int32_t>(column_.size());
      for (std::int32_t e = p.colptr[static_cast<std::size_t>(j)]; e < p.colptr[static_cast<std::size_t>(j) + 1]; ++e)
        kept.push_back({p.rowind[static_cast<std::size_t>(e - 1)] - 1, k, static_cast<double>(values[static_cast<std::size_t>(e - 1)])});
      column_.push_back(j);
    }
    a_ = lhscond::from_entries(p.rows, p.rows, std::move(kept));
    scaling_ = lhscond::scale_to_unit(a_);
    solver_.emplace(a_);
  }
  // The condition and the row (1-based) of the inverse's largest column (exact up to kExactOrder rows).
  double condition(std::int32_t& worst_row) const {
    std::int32_t worst = -1;
    const lhscond::Solve solve = [&](std::vector<double>& x) { solver_->solve(x); };
    const double inverse = a_.n <= kExactOrder ? lhscond::inverse_norm1_exact(a_.n, solve, &worst)
                                               : lhscond::inverse_norm1_estimate(
                                                     a_.n, solve, [&](std::vector<double>& x) { solver_->solve_transposed(x); },
                                                     &worst, kTestColumns);
    worst_row = worst + 1;
    return lhscond::norm1(a_) * inverse;
  }
  // Column j of the system (0-based) in the scaled rows, scaled to a largest entry of 1, as a
  // combination of the kept scaled columns (by position).
  std::vector<double> combination(const SystemPattern& p, const std::vector<float>& values, std::int32_t j) const {
    std::vector<double> x(static_cast<std::size_t>(a_.n), 0.0);
    double big = 0.0;
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j)]; e < p.colptr[static_cast<std::size_t>(j) + 1]; ++e) {
      const std::size_t r = static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1);
      x[r] += scaling_.row_scale[r] * static_cast<double>(values[static_cast<std::size_t>(e - 1)]);
    }
    for (double v : x) big = std::max(big, std::abs(v));
    if (big == 0.0) return x;
    for (double& v : x) v /= big;
    solver_->solve(x);
    return x;
  }
  // Row q (by position) of the inverse of the kept scaled columns after the exchanges `etas`.
  std::vector<double> inverse_row(std::int32_t q, const std::vector<Eta>& etas) const {
    std::vector<double> y(static_cast<std::size_t>(a_.n), 0.0);
    y[static_cast<std::size_t>(q)] = 1.0;
    // y^T E_k^-1 ... E_1^-1: each exchange changes the entry at its position alone.
    for (auto e = etas.rbegin(); e != etas.rend(); ++e) {
      double dot = 0.0;
      for (std::size_t k = 1; k < e->d.size(); ++k) dot += y[static_cast<std::size_t>(e->d[k].first)] * e->d[k].second;
      double& yp = y[static_cast<std::size_t>(e->position)];
      yp = (yp - dot) / e->d.front().second;
    }
    solver_->solve_transposed(y);
    return y;
  }
  // The solution for row r's unit right-hand side (0-based), by position.
  std::vector<double> unit_solution(std::int32_t r) const {
    std::vector<double> x(static_cast<std::size_t>(a_.n), 0.0);
    x[static_cast<std::size_t>(r)] = 1.0;
    solver_->solve(x);
    return x;
  }
  const std::vector<std::int32_t>& columns() const { return column_; }

 private:
  lhscond::Matrix a_;
  lhscond::Scaling scaling_;
  std::optional<lhscond::Solver> solver_;
  std::vector<std::int32_t> column_;  // the system column at each position
};

// The columns weighed for each exchange of a price, those of most weight.
constexpr std::size_t kMostCandidates = 32;

// A price or value is exogenous only where no other column can take it: each one the closure leaves
// exogenous (one the repair gave up, or one without a role) is written as a combination of the kept
// columns, and exchanged for a kept quantity, invented or role column of a large weight there (at
// least kSwapShare of the largest weight: a smaller one would blow up the inverse; the largest, or
// by_growth of those the one that adds least to the inverse), the exchanges applied to the later
// combinations in product form. A price whose combination rests on
// prices and values alone is a second price level the records leave free: it stays, named in
// out.prices_left. With `numeraire` (a held price's column) that price stays held as the numeraire and
// the role's (kind kNumeraireKind) is exchanged as a held price is. Returns whether any column was
// exchanged.
bool take_up_prices(const SystemPattern& p, const std::vector<float>& values, const std::vector<bool>& given,
                    const std::vector<std::int32_t>& preference, const std::vector<char>& kind, const Basis& b,
                    NumericClosure& out, bool by_growth, std::int32_t numeraire = -1) {
  auto nominal = [&](std::int32_t j) {
    const char t = kind[static_cast<std::size_t>(j)];
    return t == 'p' || t == 'v' || t == kNumeraireKind;
  };
  std::vector<std::int32_t> at = b.columns();  // the column at each position, after the exchanges
  std::vector<Eta> etas;
  // Of the kept columns that may take a price (another kind, at least kSwapShare of the largest
  // weight; the kMostCandidates of most weight), the one whose exchange adds least to the inverse:
  // with c the price's combination and v the inverse's row at position q the inverse gains
  // (c - e_q) v^T / c_q, of 1-norm |c - e_q|_1 |v|_inf / |c_q|. Weights alone tie often (a price
  // reached through a chain of rows of one weight) and the first of a tie can be the inverse's
  // smallest mode.
  auto least_growth = [&](const std::vector<double>& c, double big, std::int32_t best) {
    std::vector<std::pair<double, std::int32_t>> can;
    double sum = 0.0;
    for (std::size_t q = 0; q < c.size(); ++q) {
      sum += std::abs(c[q]);
      if (!nominal(at[q]) && std::abs(c[q]) >= kSwapShare * big) can.push_back({std::abs(c[q]), static_cast<std::int32_t>(q)});
    }
    if (can.size() < 2) return best;
    std::stable_sort(can.begin(), can.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    if (can.size() > kMostCandidates) can.resize(kMostCandidates);
    double least = std::numeric_limits<double>::infinity();
    for (const auto& [w, q] : can) {
      double row = 0.0;
      for (double v : b.inverse_row(q, etas)) row = std::max(row, std::abs(v));
      const double cq = c[static_cast<std::size_t>(q)];
      const double growth = (sum - std::abs(cq) + std::abs(cq - 1.0)) * row / w;
      if (growth < least) least = growth, best = q;
    }
    return best;
  };
  bool any = false;
  for (std::int32_t j = 0; j < p.columns(); ++j) {
    const std::size_t k = static_cast<std::size_t>(j);
    const bool moved = numeraire >= 0 && kind[k] == kNumeraireKind && out.exogenous[k];  // the role's, exchanged as a held price
    if (j == numeraire || (!moved && (!out.exogenous[k] || !nominal(j) || (given[k] && preference[k] != 0)))) continue;
    std::vector<double> c = b.combination(p, values, j);
    for (const Eta& e : etas) {
      double& xk = c[static_cast<std::size_t>(e.position)];
      xk /= e.d.front().second;
      for (std::size_t q = 1; q < e.d.size(); ++q) c[static_cast<std::size_t>(e.d[q].first)] -= e.d[q].second * xk;
    }
    double big = 0.0, best = 0.0;
    std::int32_t take = -1;
    for (std::size_t q = 0; q < c.size(); ++q) {
      const double w = std::abs(c[q]);
      big = std::max(big, w);
      if (!nominal(at[q]) && w > best) best = w, take = static_cast<std::int32_t>(q);
    }
    if (big == 0.0) continue;  // no entry: nothing to take it
    if (take < 0 || best < kSwapShare * big) {
      PriceDependency d{j + 1, {}};
      std::vector<std::pair<double, std::int32_t>> w;
      for (std::size_t q = 0; q < c.size(); ++q)
        if (std::abs(c[q]) > 1e-6 * big) w.push_back({std::abs(c[q]), static_cast<std::int32_t>(q)});
      std::sort(w.rbegin(), w.rend());
      for (std::size_t q = 0; q < w.size() && q < kMostDependencies; ++q)
        d.weights.push_back({at[static_cast<std::size_t>(w[q].second)] + 1, c[static_cast<std::size_t>(w[q].second)]});
      out.prices_left.push_back(std::move(d));
      continue;
    }
    if (by_growth) take = least_growth(c, big, take);
    Eta e{take, {{take, c[static_cast<std::size_t>(take)]}}};
    for (std::size_t q = 0; q < c.size(); ++q)
      if (static_cast<std::int32_t>(q) != take && std::abs(c[q]) > 1e-14 * big) e.d.push_back({static_cast<std::int32_t>(q), c[q]});
    etas.push_back(std::move(e));
    out.exogenous[static_cast<std::size_t>(at[static_cast<std::size_t>(take)])] = true;
    out.exogenous[k] = false;
    out.exchanges.push_back({j + 1, at[static_cast<std::size_t>(take)] + 1});
    at[static_cast<std::size_t>(take)] = j;
    ++out.prices_taken;
    any = true;
  }
  return any;
}

// The most exchanges break_ties() tries (each a factorisation and an estimate; fewer as the rows grow,
// kTrialRows rows in all: 8 up to scale 2, 4 at scale 3, 2 at scale 4, 1 at scale 5), and the kept
// columns of the inverse's largest column it looks at.
constexpr int kMostTrials = 8;
constexpr std::int64_t kTrialRows = 200000;
constexpr std::size_t kMostPlaces = 4;

// The greedy pass keeps the first of the columns of one preference and size, which need not be the
// better conditioned. The kept columns of the largest components in the inverse's largest column (the
// mode the condition rests on) are each tried in exchange for a given-up column of their preference and
// size that takes their place (a weight of at least kSwapShare of the largest in its combination), at
// most kMostTrials in all; an exchange is kept where the condition falls by more than 1 percent.
template <typename Key>
void break_ties(const SystemPattern& p, const std::vector<float>& values, const std::vector<std::int32_t>& order, const Key& key,
                std::optional<Basis>& b, NumericClosure& out) {
  if (out.worst_row < 1) return;
  const int budget = static_cast<int>(std::min<std::int64_t>(kMostTrials, kTrialRows / std::max<std::int32_t>(p.rows, 1)));
  int trials = 0;
  std::vector<double> x = b->unit_solution(out.worst_row - 1);
  std::vector<std::pair<double, std::int32_t>> places;
  for (std::size_t q = 0; q < x.size(); ++q) places.push_back({std::abs(x[q]), static_cast<std::int32_t>(q)});
  const std::size_t most = std::min(kMostPlaces, places.size());
  std::partial_sort(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(most), places.end(),
                    [](const auto& u, const auto& v) { return u.first > v.first; });
  places.resize(most);
  for (const auto& [size, q] : places) {
    const std::int32_t k = b->columns()[static_cast<std::size_t>(q)];
    for (const std::int32_t j : order) {
      if (!out.exogenous[static_cast<std::size_t>(j)] || key(j) != key(k)) continue;
      const std::vector<double> c = b->combination(p, values, j);
      double big = 0.0;
      for (double w : c) big = std::max(big, std::abs(w));
      if (big == 0.0 || std::abs(c[static_cast<std::size_t>(q)]) < kSwapShare * big) continue;
      if (trials++ == budget) return;
      std::vector<bool> trial = out.exogenous;
      trial[static_cast<std::size_t>(k)] = true;
      trial[static_cast<std::size_t>(j)] = false;
      try {
        std::optional<Basis> t;
        t.emplace(p, values, trial);
        std::int32_t worst = 0;
        const double condition = t->condition(worst);
        if (condition >= 0.99 * out.condition) continue;
        out.exogenous = std::move(trial);
        out.condition = condition;
        out.worst_row = worst;
        b.emplace(p, values, out.exogenous);
        break;  // the positions have moved: the next place is looked at in the new basis
      } catch (const lhscond::Error&) {
        // singular outright: not this exchange
      }
    }
  }
}

}  // namespace

NumericClosure numeric_closure(const SystemPattern& p, const std::vector<float>& values, const std::vector<bool>& exogenous,
                               const std::vector<std::int32_t>& preference, double tolerance, double least,
                               const std::vector<char>& kind, const std::vector<bool>& late, const std::vector<bool>& early,
                               const std::vector<bool>& after) {
  const std::int32_t ncol = p.columns(), nrow = p.rows;
  if (static_cast<std::int32_t>(exogenous.size()) != ncol || static_cast<std::int32_t>(preference.size()) != ncol ||
      (!kind.empty() && static_cast<std::int32_t>(kind.size()) != ncol) || (!late.empty() && static_cast<std::int32_t>(late.size()) != ncol) ||
      (!early.empty() && static_cast<std::int32_t>(early.size()) != ncol) || (!after.empty() && static_cast<std::int32_t>(after.size()) != ncol) ||
      values.size() < p.rowind.size())
    throw Error("E-The closure, the preferences or the values do not fit the system's " + std::to_string(ncol) + " columns");
  for (std::int32_t r : p.rowind)
    if (r < 1 || r > nrow) throw Error("E-Row " + std::to_string(r) + " is outside the system's " + std::to_string(nrow) + " rows");
  // The columns offered: every endogenous one, the exogenous ones but those never to be freed.
  std::vector<std::int32_t> order;
  for (std::int32_t j = 0; j < ncol; ++j)
    if (!exogenous[static_cast<std::size_t>(j)] || preference[static_cast<std::size_t>(j)] != kNeverFreed) order.push_back(j);
  // The endogenous columns `early` marks first, those `late` marks after the other endogenous ones,
  // before the exogenous.
  auto rank = [&](std::int32_t j) {
    const std::size_t k = static_cast<std::size_t>(j);
    return exogenous[k] ? 2 * (1 + preference[k]) : !late.empty() && late[k] ? 1 : !early.empty() && early[k] ? -1 : 0;
  };
  // Within a preference the sparser columns first: the basis keeps as many columns of each
  // preference whatever the order among equals, and this one keeps the fill small. Among columns of
  // one rank and size those `after` marks come last.
  auto entries = [&](std::int32_t j) { return p.colptr[static_cast<std::size_t>(j) + 1] - p.colptr[static_cast<std::size_t>(j)]; };
  auto last = [&](std::int32_t j) { return !after.empty() && after[static_cast<std::size_t>(j)]; };
  std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (entries(a) != entries(b)) return entries(a) < entries(b);
    return !last(a) && last(b);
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
    try {
      std::optional<Basis> kept;
      kept.emplace(p, values, out.exogenous);
      out.condition = kept->condition(out.worst_row);
      break_ties(p, values, order, [&](std::int32_t j) { return std::pair{rank(j), entries(j)}; }, kept, out);
      const Basis& b = *kept;
      // The exchanges by the largest weight and by the least growth of the inverse, each greedy, and
      // each again with the numeraire moved to the held price of most entries where it has more than
      // the role's (freed, such a column, the world margin price pt with one entry in every route's CIF
      // price, sets the scaled 1-norm, while the role's numeraire enters a row or two): the better
      // conditioned is kept (none wins at every scale).
      if (!kind.empty()) {
        const NumericClosure held = out;
        std::int32_t role = -1, widest = -1;
        bool marked = false;  // a role's numeraire, held or not
        auto entries = [&](std::int32_t j) { return p.colptr[static_cast<std::size_t>(j) + 1] - p.colptr[static_cast<std::size_t>(j)]; };
        for (std::int32_t j = 0; j < ncol; ++j) {
          const std::size_t k = static_cast<std::size_t>(j);
          marked = marked || kind[k] == kNumeraireKind;
          if (kind[k] == kNumeraireKind && out.exogenous[k]) role = j;
          const bool level = kind[k] == 'p' && out.exogenous[k] && !(exogenous[k] && preference[k] != 0);
          if (level && (widest < 0 || entries(j) > entries(widest))) widest = j;
        }
        // Where the closure leaves the role's numeraire free the widest held price is the one numeraire.
        const bool free_role = marked && role < 0;
        if (!free_role && (role < 0 || widest < 0 || entries(widest) <= entries(role))) widest = -1;
        bool any = false;
        for (const std::int32_t numeraire : {-1, widest}) {
          if (numeraire < 0 && any) break;  // widest < 0: the role's numeraire alone
          // Not every price exchanged but one left by chance: the widest is never exchanged.
          if (numeraire < 0 && free_role && widest >= 0) continue;
          for (const bool by_growth : {false, true}) {
            NumericClosure c = held;
            if (take_up_prices(p, values, exogenous, preference, kind, b, c, by_growth, numeraire)) {
              c.condition_before = held.condition;
              try {
                c.condition = Basis(p, values, c.exogenous).condition(c.worst_row);
              } catch (const lhscond::Error&) {
                continue;  // a zero pivot: this exchange singular outright
              }
              c.numeraire = numeraire + 1;
            } else if (by_growth) {
              continue;  // nothing exchanged: as by the largest weight
            } else if (free_role) {
              c.numeraire = numeraire + 1;  // nothing to exchange: the held price is the numeraire all the same
            }
            // Fewer prices left exogenous first, then the better conditioned.
            if (!any || c.prices_left.size() < out.prices_left.size() ||
                (c.prices_left.size() == out.prices_left.size() && c.condition < out.condition))
              out = std::move(c);
            any = true;
          }
        }
      }
    } catch (const lhscond::Error&) {
      out.condition = std::numeric_limits<double>::infinity();  // a zero pivot: singular outright
    }
  }
  out.dependent.clear();
  for (std::int32_t j = 0; j < ncol; ++j)
    if (!exogenous[static_cast<std::size_t>(j)] && out.exogenous[static_cast<std::size_t>(j)]) out.dependent.push_back(j + 1);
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
