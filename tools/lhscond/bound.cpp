// Lower bounds on the scaled left-hand side's condition that hold for the matrix itself: for any x,
// ||A^-1||_1 >= ||x||_1 / ||A x||_1, and a direction in which the system is homogeneous (every price
// and value moved by 1) leaves only the rows of the held prices and of the rows that do not move
// with it in A x. The same for the 2-norm, and for each price held in place of the numeraire.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numeric>
#include <ostream>

#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

Columns system_columns(const fensyn::EquationsFile& f) {
  const fensyn::SystemPattern& p = f.pattern;
  if (f.values.size() != p.rowind.size()) throw Error("E-The Equations file holds no values of its entries");
  Columns c;
  c.rows = p.rows;
  c.start.assign(static_cast<std::size_t>(p.columns()) + 1, 0);
  c.row.reserve(p.rowind.size());
  c.value.reserve(p.rowind.size());
  for (std::int32_t j = 0; j < p.columns(); ++j) {
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j)]; e < p.colptr[static_cast<std::size_t>(j) + 1]; ++e) {
      c.row.push_back(p.rowind[static_cast<std::size_t>(e - 1)] - 1);
      c.value.push_back(static_cast<double>(f.values[static_cast<std::size_t>(e - 1)]));
    }
    c.start[static_cast<std::size_t>(j) + 1] = static_cast<std::int64_t>(c.row.size());
  }
  return c;
}

ScaledClosure scaled_closure(const Columns& c, const std::vector<bool>& exogenous, Scale how) {
  ScaledClosure s;
  std::vector<Entry> entries;
  for (std::int32_t j = 0; j < c.count(); ++j) {
    if (exogenous[static_cast<std::size_t>(j)]) continue;
    const auto k = static_cast<std::int32_t>(s.column.size());
    for (std::int64_t e = c.start[static_cast<std::size_t>(j)]; e < c.start[static_cast<std::size_t>(j) + 1]; ++e)
      entries.push_back({c.row[static_cast<std::size_t>(e)], k, c.value[static_cast<std::size_t>(e)]});
    s.column.push_back(j);
  }
  s.a = from_entries(c.rows, static_cast<std::int32_t>(s.column.size()), std::move(entries));
  s.scaling = scale(s.a, how);
  return s;
}

std::vector<double> scaled_direction(const ScaledClosure& s, const std::vector<bool>& moved) {
  // x moves a column by 1 as given; the scaled matrix's column is the given one times its scale.
  std::vector<double> x(s.column.size(), 0.0);
  for (std::size_t k = 0; k < x.size(); ++k)
    if (moved[static_cast<std::size_t>(s.column[k])]) x[k] = 1.0 / s.scaling.col_scale[k];
  return x;
}

DirectionBound direction_bound(const Matrix& a, const std::vector<double>& x) {
  DirectionBound b;
  b.matrix_norm1 = norm1(a);
  b.residual.assign(static_cast<std::size_t>(a.n), 0.0);
  for (std::int32_t j = 0; j < a.n; ++j) {
    if (x[static_cast<std::size_t>(j)] == 0.0) continue;
    ++b.columns;
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) b.residual[static_cast<std::size_t>(a.row[e])] += a.value[e] * x[static_cast<std::size_t>(j)];
  }
  double x2 = 0, r2 = 0;
  for (const double v : x) b.x_norm1 += std::abs(v), x2 += v * v;
  for (const double v : b.residual) b.residual_norm1 += std::abs(v), r2 += v * v;
  b.x_norm2 = std::sqrt(x2);
  b.residual_norm2 = std::sqrt(r2);
  const double inf = std::numeric_limits<double>::infinity();
  // A direction the matrix maps to 0 shows it singular: no finite condition.
  b.bound1 = b.residual_norm1 > 0.0 ? b.matrix_norm1 * b.x_norm1 / b.residual_norm1 : inf;
  b.sigma_above = b.x_norm2 > 0.0 ? b.residual_norm2 / b.x_norm2 : inf;
  return b;
}

void balance_direction(const Matrix& a, std::vector<double>& x, const std::vector<bool>& free, std::int32_t sweeps) {
  std::vector<double> r(static_cast<std::size_t>(a.n), 0.0);
  for (std::int32_t j = 0; j < a.n; ++j)
    for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) r[static_cast<std::size_t>(a.row[e])] += a.value[e] * x[static_cast<std::size_t>(j)];
  double x_norm = 0, r_norm = 0;
  for (const double v : x) x_norm += std::abs(v);
  for (const double v : r) r_norm += std::abs(v);
  std::vector<std::pair<double, double>> moves;  // the move that balances a row, the row's weight
  for (std::int32_t sweep = 0; sweep < sweeps; ++sweep) {
    bool moved = false;
    for (std::int32_t j = 0; j < a.n; ++j) {
      if (!free[static_cast<std::size_t>(j)]) continue;
      const auto u = static_cast<std::size_t>(j);
      moves.clear();
      double weight = 0;
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e)
        if (a.value[e] != 0.0) {
          moves.emplace_back(x[u] - r[static_cast<std::size_t>(a.row[e])] / a.value[e], std::abs(a.value[e]));
          weight += std::abs(a.value[e]);
        }
      if (moves.empty()) continue;
      // The weighted median of the balancing moves: the least sum of the column's rows' magnitudes.
      std::sort(moves.begin(), moves.end());
      double below = 0, t = moves.back().first;
      for (const auto& [move, w] : moves)
        if ((below += w) >= weight / 2) {
          t = move;
          break;
        }
      if (t == x[u]) continue;
      double change = 0;
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) {
        const double ri = r[static_cast<std::size_t>(a.row[e])];
        change += std::abs(ri + a.value[e] * (t - x[u])) - std::abs(ri);
      }
      const double new_x = x_norm - std::abs(x[u]) + std::abs(t), new_r = r_norm + change;
      // Kept where the ratio the bound rests on grows.
      if (!(new_r > 0.0) || !(new_x * r_norm > x_norm * new_r)) continue;
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) r[static_cast<std::size_t>(a.row[e])] += a.value[e] * (t - x[u]);
      x[u] = t;
      x_norm = new_x;
      r_norm = new_r;
      moved = true;
    }
    if (!moved) break;
  }
}

double norm2_below(const Matrix& a, std::int32_t steps) {
  // Power steps with A^T A from the vector of ones: each ||A v|| / ||v|| is at most ||A||_2.
  std::vector<double> v(static_cast<std::size_t>(a.n), 1.0), w;
  double best = 0;
  for (std::int32_t step = 0; step < steps; ++step) {
    w.assign(v.size(), 0.0);
    for (std::int32_t j = 0; j < a.n; ++j)
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) w[static_cast<std::size_t>(a.row[e])] += a.value[e] * v[static_cast<std::size_t>(j)];
    double vv = 0, ww = 0;
    for (std::size_t k = 0; k < v.size(); ++k) vv += v[k] * v[k], ww += w[k] * w[k];
    if (vv == 0.0) break;
    best = std::max(best, std::sqrt(ww / vv));
    // v := A^T w, then of length 1.
    std::fill(v.begin(), v.end(), 0.0);
    for (std::int32_t j = 0; j < a.n; ++j)
      for (std::int64_t e = a.start[j]; e < a.start[j + 1]; ++e) v[static_cast<std::size_t>(j)] += a.value[e] * w[static_cast<std::size_t>(a.row[e])];
    double length = 0;
    for (const double t : v) length += t * t;
    length = std::sqrt(length);
    if (length == 0.0) break;
    for (double& t : v) t /= length;
  }
  return best;
}

std::vector<NumeraireBound> numeraire_bounds(const Columns& c, const std::vector<bool>& exogenous,
                                             const std::vector<double>& x, std::int32_t numeraire,
                                             const std::vector<bool>& candidate) {
  const auto rows = static_cast<std::size_t>(c.rows);
  const std::int32_t cols = c.count();
  const auto entries_of = [&](std::int32_t j) {
    return std::pair<std::int64_t, std::int64_t>{c.start[static_cast<std::size_t>(j)], c.start[static_cast<std::size_t>(j) + 1]};
  };
  const auto moved = [&](std::int32_t j) { return x[static_cast<std::size_t>(j)] != 0.0; };
  const auto by = [&](std::int32_t j) { return x[static_cast<std::size_t>(j)]; };
  // Each row's two largest magnitudes among the endogenous columns, and the column of the largest:
  // taking one column out leaves the other.
  std::vector<double> top(rows, 0.0), second(rows, 0.0);
  std::vector<std::int32_t> top_column(rows, -1);
  std::vector<std::int64_t> row_start(rows + 1, 0);
  for (std::int32_t j = 0; j < cols; ++j) {
    if (exogenous[static_cast<std::size_t>(j)]) continue;
    const auto [from, to] = entries_of(j);
    for (std::int64_t e = from; e < to; ++e) {
      const auto i = static_cast<std::size_t>(c.row[static_cast<std::size_t>(e)]);
      const double v = std::abs(c.value[static_cast<std::size_t>(e)]);
      ++row_start[i + 1];
      if (v > top[i]) second[i] = top[i], top[i] = v, top_column[i] = j;
      else if (v > second[i]) second[i] = v;
    }
  }
  for (std::size_t i = 0; i < rows; ++i)
    if (top[i] == 0.0) throw Error("E-The left-hand side is singular: row " + std::to_string(i + 1) + " has no nonzero entry");
  // The endogenous columns by row.
  std::partial_sum(row_start.begin(), row_start.end(), row_start.begin());
  std::vector<std::int32_t> row_column(static_cast<std::size_t>(row_start.back()));
  {
    std::vector<std::int64_t> fill(row_start.begin(), row_start.end() - 1);
    for (std::int32_t j = 0; j < cols; ++j) {
      if (exogenous[static_cast<std::size_t>(j)]) continue;
      const auto [from, to] = entries_of(j);
      for (std::int64_t e = from; e < to; ++e) row_column[static_cast<std::size_t>(fill[static_cast<std::size_t>(c.row[static_cast<std::size_t>(e)])]++)] = j;
    }
  }
  std::vector<double> scale(rows);
  for (std::size_t i = 0; i < rows; ++i) scale[i] = 1.0 / top[i];
  // A column's largest scaled entry (its own scale's inverse, the direction's entry) and its 1-norm
  // once scaled, under the rows' scales `r`.
  const auto column_figures = [&](std::int32_t j, const auto& r) {
    const auto [from, to] = entries_of(j);
    double largest = 0, sum = 0;
    for (std::int64_t e = from; e < to; ++e) {
      const double v = std::abs(c.value[static_cast<std::size_t>(e)]) * r(c.row[static_cast<std::size_t>(e)]);
      largest = std::max(largest, v);
      sum += v;
    }
    return std::pair<double, double>{largest, largest > 0.0 ? sum / largest : 0.0};
  };
  const auto given_scale = [&](std::int32_t i) { return scale[static_cast<std::size_t>(i)]; };
  std::vector<double> largest(static_cast<std::size_t>(cols), 0.0), norm(static_cast<std::size_t>(cols), 0.0);
  std::vector<double> y(rows, 0.0);
  double x_norm = 0;
  std::vector<std::int32_t> by_norm;
  for (std::int32_t j = 0; j < cols; ++j) {
    if (exogenous[static_cast<std::size_t>(j)]) continue;
    std::tie(largest[static_cast<std::size_t>(j)], norm[static_cast<std::size_t>(j)]) = column_figures(j, given_scale);
    by_norm.push_back(j);
    if (!moved(j)) continue;
    x_norm += largest[static_cast<std::size_t>(j)] * std::abs(by(j));
    const auto [from, to] = entries_of(j);
    for (std::int64_t e = from; e < to; ++e) y[static_cast<std::size_t>(c.row[static_cast<std::size_t>(e)])] += c.value[static_cast<std::size_t>(e)] * by(j);
  }
  std::stable_sort(by_norm.begin(), by_norm.end(), [&](std::int32_t p, std::int32_t q) { return norm[static_cast<std::size_t>(p)] > norm[static_cast<std::size_t>(q)]; });
  double residual = 0;
  for (std::size_t i = 0; i < rows; ++i) residual += scale[i] * std::abs(y[i]);

  // Per candidate k: the closure holding k and freeing the numeraire m. Only the rows of k and m
  // change their scale and residual, and only the columns on rows whose scale changes their figures.
  std::vector<std::int64_t> row_mark(rows, -1), column_mark(static_cast<std::size_t>(cols), -1);
  std::vector<double> new_scale(rows), new_y(rows);
  std::vector<std::int32_t> touched, changed, affected;
  std::vector<NumeraireBound> out;
  const auto [m_from, m_to] = entries_of(numeraire);
  for (std::int32_t k = 0; k < cols; ++k) {
    if (!candidate[static_cast<std::size_t>(k)] || exogenous[static_cast<std::size_t>(k)] || k == numeraire) continue;
    const std::int64_t mark = k;
    touched.clear();
    const auto touch = [&](std::int32_t i) {
      if (row_mark[static_cast<std::size_t>(i)] == mark) return;
      row_mark[static_cast<std::size_t>(i)] = mark;
      touched.push_back(i);
      const auto u = static_cast<std::size_t>(i);
      new_scale[u] = top_column[u] == k ? second[u] : top[u];  // the row's largest, k taken out
      new_y[u] = y[u];
    };
    const auto [k_from, k_to] = entries_of(k);
    for (std::int64_t e = k_from; e < k_to; ++e) {
      touch(c.row[static_cast<std::size_t>(e)]);
      new_y[static_cast<std::size_t>(c.row[static_cast<std::size_t>(e)])] -= c.value[static_cast<std::size_t>(e)] * by(k);
    }
    for (std::int64_t e = m_from; e < m_to; ++e) {
      const auto u = static_cast<std::size_t>(c.row[static_cast<std::size_t>(e)]);
      touch(static_cast<std::int32_t>(u));
      new_scale[u] = std::max(new_scale[u], std::abs(c.value[static_cast<std::size_t>(e)]));
      new_y[u] += c.value[static_cast<std::size_t>(e)] * by(numeraire);
    }
    bool empty_row = false;
    double r = residual;
    changed.clear();
    for (const std::int32_t i : touched) {
      const auto u = static_cast<std::size_t>(i);
      if (new_scale[u] == 0.0) {
        empty_row = true;
        break;
      }
      new_scale[u] = 1.0 / new_scale[u];
      r += new_scale[u] * std::abs(new_y[u]) - scale[u] * std::abs(y[u]);
      if (new_scale[u] != scale[u]) changed.push_back(i);
    }
    // A row that only k reaches leaves the matrix singular: no finite condition to bound.
    if (empty_row) continue;
    const auto now_scale = [&](std::int32_t i) {
      const auto u = static_cast<std::size_t>(i);
      return row_mark[u] == mark ? new_scale[u] : scale[u];
    };
    affected.clear();
    column_mark[static_cast<std::size_t>(k)] = mark;
    for (const std::int32_t i : changed)
      for (std::int64_t e = row_start[static_cast<std::size_t>(i)]; e < row_start[static_cast<std::size_t>(i) + 1]; ++e) {
        const std::int32_t j = row_column[static_cast<std::size_t>(e)];
        if (column_mark[static_cast<std::size_t>(j)] == mark) continue;
        column_mark[static_cast<std::size_t>(j)] = mark;
        affected.push_back(j);
      }
    NumeraireBound b;
    b.column = k;
    b.x_norm1 = x_norm - largest[static_cast<std::size_t>(k)] * std::abs(by(k));
    for (const std::int32_t j : affected) {
      const auto [l, n] = column_figures(j, now_scale);
      b.matrix_norm1 = std::max(b.matrix_norm1, n);
      b.x_norm1 += (l - largest[static_cast<std::size_t>(j)]) * std::abs(by(j));
    }
    const auto [ml, mn] = column_figures(numeraire, now_scale);
    b.matrix_norm1 = std::max(b.matrix_norm1, mn);
    b.x_norm1 += ml * std::abs(by(numeraire));
    // The largest column the change leaves as it was.
    for (const std::int32_t j : by_norm)
      if (column_mark[static_cast<std::size_t>(j)] != mark) {
        b.matrix_norm1 = std::max(b.matrix_norm1, norm[static_cast<std::size_t>(j)]);
        break;
      }
    b.residual_norm1 = r;
    b.bound1 = r > 0.0 ? b.matrix_norm1 * b.x_norm1 / r : std::numeric_limits<double>::infinity();
    out.push_back(b);
  }
  std::stable_sort(out.begin(), out.end(), [](const NumeraireBound& p, const NumeraireBound& q) { return p.bound1 < q.bound1; });
  return out;
}

namespace {

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3e", v);
  return text;
}

// The region that each column's first argument over regions names (-1: none). The regions are
// MREG's elements (the synthetic database makes MREG every region; the region set itself is
// unnamed in the file); an argument over any set names one where its element is one of them.
std::vector<std::int32_t> column_regions(const fensyn::EquationsFile& f, std::vector<std::string>& regions) {
  regions.clear();
  for (std::size_t s = 0; s < f.set_names.size(); ++s)
    if (name_trimmed(f.set_names[s]) == "MREG" && s < f.set_elements.size()) regions = f.set_elements[s];
  for (std::string& r : regions) r = name_trimmed(r);
  std::vector<std::int32_t> out;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    const std::vector<std::int32_t>& sets = f.variable_sets[v];
    for (std::int64_t k = 0; k < f.components[v]; ++k) {
      std::int64_t rest = k;
      std::int32_t region = -1;
      for (const std::int32_t s : sets) {
        const bool known = s >= 1 && s <= static_cast<std::int32_t>(f.set_elements.size());
        const std::vector<std::string>* el = known ? &f.set_elements[static_cast<std::size_t>(s - 1)] : nullptr;
        if (el == nullptr || el->empty()) break;
        const std::string e = name_trimmed((*el)[static_cast<std::size_t>(rest % static_cast<std::int64_t>(el->size()))]);
        rest /= static_cast<std::int64_t>(el->size());
        const auto at = std::find(regions.begin(), regions.end(), e);
        if (region < 0 && at != regions.end()) region = static_cast<std::int32_t>(at - regions.begin());
      }
      out.push_back(region);
    }
  }
  return out;
}

// The residual's 1-norm summed by equation (the row's label before its elements), the `most` largest.
void print_residual(const std::vector<double>& residual, const Labels& labels, std::size_t most, std::ostream& out) {
  std::map<std::string, std::pair<double, std::int64_t>> by;
  for (std::size_t i = 0; i < residual.size(); ++i) {
    if (residual[i] == 0.0) continue;
    std::string l = labels.row(static_cast<std::int32_t>(i));
    l = l.substr(0, l.find('('));
    by[l].first += std::abs(residual[i]);
    ++by[l].second;
  }
  std::vector<std::pair<std::string, std::pair<double, std::int64_t>>> sums(by.begin(), by.end());
  std::stable_sort(sums.begin(), sums.end(), [](const auto& p, const auto& q) { return p.second.first > q.second.first; });
  out << "  residual by equation:";
  for (std::size_t k = 0; k < std::min(most, sums.size()); ++k)
    out << (k ? ", " : " ") << sums[k].first << " " << figure(sums[k].second.first) << " (" << sums[k].second.second << ")";
  out << "\n";
}

}  // namespace

void print_homogeneity_bounds(const std::string& eqfile, const std::string& cmf, const std::string& axt, std::ostream& out,
                              Scale how) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eqfile);
  const std::vector<bool> exogenous = fensyn::command_file_closure(f, cmf);
  const std::vector<char> types = fensyn::variable_types(axt, f);
  if (types.empty()) throw Error("E-No auxiliary table \"" + axt + "\" with the variables' types (VCNM, VCVT)");
  // Change variables (VCTP c) move by their level over 100, not by 1: they stay at 0 here.
  std::vector<char> change(f.variables.size(), 0);
  {
    const std::vector<axgen::Header> hs = fensyn::read_har(axt);
    const auto header = [&](const char* name) -> const axgen::Header* {
      for (const axgen::Header& h : hs)
        if (name_trimmed(h.name) == name) return &h;
      return nullptr;
    };
    const axgen::Header* names = header("VCNM");
    const axgen::Header* kinds = header("VCTP");
    if (names != nullptr && kinds != nullptr) {
      std::string letters;
      for (const std::string& t : kinds->strings) letters += t;
      std::map<std::string, char> by_name;
      for (std::size_t k = 0; k < names->strings.size() && k < letters.size(); ++k) by_name[name_trimmed(names->strings[k])] = letters[k];
      for (std::size_t v = 0; v < f.variables.size(); ++v) {
        const auto t = by_name.find(name_trimmed(f.variables[v]));
        change[v] = t != by_name.end() && t->second == 'c';
      }
    }
  }
  const Columns c = system_columns(f);
  std::vector<std::string> regions;
  const std::vector<std::int32_t> region = column_regions(f, regions);
  std::vector<char> kind;
  std::vector<bool> numeraire_role;
  for (std::size_t v = 0; v < f.variables.size(); ++v)
    for (std::int32_t k = 0; k < f.components[v]; ++k) {
      kind.push_back(change[v] ? 'c' : types[v]);
      numeraire_role.push_back(fensyn::role_of(name_trimmed(f.variables[v])) == fensyn::Role::numeraire);
    }
  const ScaledClosure s = scaled_closure(c, exogenous, how);
  Labels labels;
  for (std::int32_t r = 1; r <= f.pattern.rows; ++r) labels.rows.push_back(fensyn::row_label(f, r));
  const double norm2 = norm2_below(s.a, 30);
  out << "bounds from below (" << scaling_words(how) << "), by directions x in which the system is homogeneous:\n";
  out << "2-norm of the matrix, from below " << figure(norm2) << "\n";
  // Per scaled column: the change variables, which move by their level over 100 (not known here).
  std::vector<bool> changes(s.column.size());
  for (std::size_t k = 0; k < s.column.size(); ++k) changes[k] = kind[static_cast<std::size_t>(s.column[k])] == 'c';
  const auto print = [&](const DirectionBound& b) {
    out << "columns " << b.columns << ", |x|_1 " << figure(b.x_norm1) << ", |Ax|_1 " << figure(b.residual_norm1)
        << ", 1-norm " << figure(b.matrix_norm1) << ", condition (1-norm) at least " << figure(b.bound1) << "; |x|_2 "
        << figure(b.x_norm2) << ", |Ax|_2 " << figure(b.residual_norm2) << ", smallest singular value at most "
        << figure(b.sigma_above) << ", condition (2-norm) at least "
        << figure(b.sigma_above > 0.0 ? norm2 / b.sigma_above : std::numeric_limits<double>::infinity()) << "\n";
    print_residual(b.residual, labels, 4, out);
  };
  // Each direction as the types give it, then with the change variables moved to balance their rows
  // (any x bounds the condition: the second is the stronger where it differs). Returns the second.
  const auto line = [&](const std::string& name, const std::vector<bool>& moved) {
    std::vector<double> x = scaled_direction(s, moved);
    out << "direction " << name << ": ";
    print(direction_bound(s.a, x));
    balance_direction(s.a, x, changes, 20);
    out << " the change variables moved to balance their rows: ";
    print(direction_bound(s.a, x));
    return x;
  };
  const auto kinds_moved = [&](const std::string& which, std::int32_t in_region) {
    std::vector<bool> moved(kind.size());
    for (std::size_t j = 0; j < kind.size(); ++j)
      moved[j] = which.find(kind[j]) != std::string::npos && (in_region < 0 || region[j] == in_region);
    return moved;
  };
  const std::vector<double> nominal = line("nominal (prices and values 1)", kinds_moved("pv", -1));
  line("real (quantities and values 1)", kinds_moved("qv", -1));
  for (std::size_t r = 0; r < regions.size(); ++r)
    line("nominal in " + regions[r] + " (its prices and values 1)", kinds_moved("pv", static_cast<std::int32_t>(r)));
  // The numeraire: the role's where the closure holds it, else the one price or value it holds.
  std::int32_t numeraire = -1, held = 0, held_nominal = -1;
  for (std::int32_t j = 0; j < c.count(); ++j) {
    const char t = kind[static_cast<std::size_t>(j)];
    if (!exogenous[static_cast<std::size_t>(j)] || (t != 'p' && t != 'v')) continue;
    ++held;
    held_nominal = j;
    if (numeraire_role[static_cast<std::size_t>(j)]) numeraire = j;
  }
  if (numeraire < 0 && held == 1) numeraire = held_nominal;
  out << "prices and values held: " << held << (numeraire >= 0 ? ", the numeraire " + fensyn::column_label(f, numeraire + 1) : "")
      << "\n";
  if (numeraire < 0) return;
  if (how == Scale::equilibrated) {
    out << "each price held in place of " << fensyn::column_label(f, numeraire + 1)
        << ": with rows and columns scaled once only (without --equilibrate)\n";
    return;
  }
  // The balanced nominal direction as given (per system column), the numeraire's 1.
  std::vector<double> x(static_cast<std::size_t>(c.count()), 0.0);
  for (std::size_t k = 0; k < s.column.size(); ++k) x[static_cast<std::size_t>(s.column[k])] = nominal[k] * s.scaling.col_scale[k];
  x[static_cast<std::size_t>(numeraire)] = 1.0;
  std::vector<bool> prices(kind.size());
  for (std::size_t j = 0; j < kind.size(); ++j) prices[j] = kind[j] == 'p';
  const std::vector<NumeraireBound> tried = numeraire_bounds(c, exogenous, x, numeraire, prices);
  const double held_bound = direction_bound(s.a, nominal).bound1;
  const auto weaker = std::count_if(tried.begin(), tried.end(), [&](const NumeraireBound& b) { return b.bound1 < held_bound; });
  out << "each price held in place of " << fensyn::column_label(f, numeraire + 1) << ", the balanced nominal direction: "
      << tried.size() << " prices, " << weaker << " of a weaker bound than " << figure(held_bound)
      << " (the numeraire's), the weakest bounds:\n";
  const auto print_tried = [&](const NumeraireBound& b) {
    out << "  " << fensyn::column_label(f, b.column + 1) << ": condition (1-norm) at least " << figure(b.bound1) << " (1-norm "
        << figure(b.matrix_norm1) << ", |x|_1 " << figure(b.x_norm1) << ", |Ax|_1 " << figure(b.residual_norm1) << ")\n";
  };
  for (std::size_t k = 0; k < std::min<std::size_t>(5, tried.size()); ++k) print_tried(tried[k]);
  // Where the closure holds another price in the role's numeraire's place, the role's own held again.
  for (std::size_t k = 5; k < tried.size(); ++k)
    if (numeraire_role[static_cast<std::size_t>(tried[k].column)]) {
      out << " the role's numeraire, at " << k + 1 << " of the " << tried.size() << ":\n";
      print_tried(tried[k]);
    }
}

}  // namespace lhscond
