// The real homogeneity simulation's miss, block by block: the rows a real change leaves unbalanced
// and what each block's residuals alone make of the endogenous results.
#include <algorithm>
#include <cmath>

#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

std::set<std::pair<std::string, std::string>> record_pairs(const std::vector<fensyn::GenericRecord>& records,
                                                           const fensyn::EquationsFile& f) {
  std::set<std::pair<std::string, std::string>> out;
  for (const fensyn::GenericRecord& g : records)
    if (g.equation >= 1 && g.equation <= static_cast<std::int32_t>(f.equations.size()) && g.variable >= 1 &&
        g.variable <= static_cast<std::int32_t>(f.variables.size()))
      out.emplace(name_trimmed(f.equations[static_cast<std::size_t>(g.equation - 1)]),
                  name_trimmed(f.variables[static_cast<std::size_t>(g.variable - 1)]));
  return out;
}

RealMiss real_miss(const fensyn::EquationsFile& f, const std::vector<bool>& exogenous,
                   const std::map<std::string, double>& ideal, std::size_t most, double tolerance,
                   const std::set<std::string>& untested, const std::set<std::pair<std::string, std::string>>* records) {
  const fensyn::SystemPattern& p = f.pattern;
  const std::int32_t cols = p.columns();
  if (exogenous.size() != static_cast<std::size_t>(cols)) throw Error("E-Closure has " + std::to_string(exogenous.size()) + " columns, the file " + std::to_string(cols));
  std::vector<double> x(static_cast<std::size_t>(cols), 0.0);
  std::vector<std::int32_t> endo(static_cast<std::size_t>(cols), -1);
  std::vector<std::string> label;
  std::vector<bool> tested;  // per endogenous column: a miss may be named there
  // A component's own ideal ("d_lfor(r2)", a change by its level / 100) before its variable's.
  const bool by_component = std::any_of(ideal.begin(), ideal.end(), [](const auto& i) { return i.first.find('(') != std::string::npos; });
  for (std::size_t v = 0, c = 0; v < f.variables.size(); ++v) {
    const std::string name = name_trimmed(f.variables[v]);
    const auto it = ideal.find(name);
    for (std::int32_t k = 0; k < f.components[v]; ++k, ++c) {
      x[c] = it == ideal.end() ? 0.0 : it->second;
      if (by_component) {
        const auto own = ideal.find(fensyn::column_label(f, static_cast<std::int32_t>(c) + 1));
        if (own != ideal.end()) x[c] = own->second;
      }
      if (exogenous[c]) continue;
      endo[c] = static_cast<std::int32_t>(label.size());
      label.push_back(fensyn::column_label(f, static_cast<std::int32_t>(c) + 1));
      tested.push_back(!untested.count(name));
    }
  }
  const auto n = static_cast<std::int32_t>(label.size());
  if (n != p.rows) throw Error("E-Closure leaves " + std::to_string(n) + " endogenous columns for " + std::to_string(p.rows) + " rows");
  // Each row's equation and each column's variable, by name, where the records are to be told apart.
  std::vector<std::size_t> equation_of, variable_of;
  if (records) {
    for (std::size_t e = 0; e < f.equations.size(); ++e) equation_of.insert(equation_of.end(), static_cast<std::size_t>(f.equation_rows[e]), e);
    for (std::size_t v = 0; v < f.variables.size(); ++v) variable_of.insert(variable_of.end(), static_cast<std::size_t>(f.components[v]), v);
    if (equation_of.size() != static_cast<std::size_t>(p.rows) || variable_of.size() != static_cast<std::size_t>(cols))
      throw Error("E-The Equations file's blocks do not cover its rows and columns");
  }
  std::vector<std::string> equation_names, variable_names;
  for (const std::string& e : f.equations) equation_names.push_back(name_trimmed(e));
  for (const std::string& v : f.variables) variable_names.push_back(name_trimmed(v));
  std::vector<double> r(static_cast<std::size_t>(p.rows), 0.0);
  std::vector<bool> by_record(static_cast<std::size_t>(p.rows), false);  // some record's entry weighs a moved column
  // Its terms (entries weighing a moved column), and its entries on endogenous columns.
  std::vector<std::int32_t> terms(static_cast<std::size_t>(p.rows), 0), endogenous(static_cast<std::size_t>(p.rows), 0);
  std::vector<bool> compiled(f.equations.size(), false);  // some entry of the equation's is no record's
  std::vector<Entry> entries;
  for (std::int32_t c = 0; c < cols; ++c)
    for (std::int32_t j = p.colptr[static_cast<std::size_t>(c)]; j < p.colptr[static_cast<std::size_t>(c) + 1]; ++j) {
      const std::int32_t row = p.rowind[static_cast<std::size_t>(j - 1)] - 1;
      const double a = f.values[static_cast<std::size_t>(j - 1)];
      const double term = a * x[static_cast<std::size_t>(c)];
      r[static_cast<std::size_t>(row)] += term;
      if (term != 0.0) ++terms[static_cast<std::size_t>(row)];
      if (a != 0.0 && endo[static_cast<std::size_t>(c)] >= 0) ++endogenous[static_cast<std::size_t>(row)];
      if (records) {
        const std::size_t e = equation_of[static_cast<std::size_t>(row)];
        const bool recorded = records->count({equation_names[e], variable_names[variable_of[static_cast<std::size_t>(c)]]}) > 0;
        if (recorded && term != 0.0) by_record[static_cast<std::size_t>(row)] = true;
        if (!recorded) compiled[e] = true;
      }
      if (endo[static_cast<std::size_t>(c)] >= 0) entries.push_back({row, endo[static_cast<std::size_t>(c)], a});
    }
  const Matrix a = from_entries(p.rows, n, std::move(entries));
  const Solver solver(a);
  const auto miss = [&](const std::vector<double>& v, std::size_t i) { return tested[i] ? std::fabs(v[i]) : -1.0; };
  // The tested column of the largest miss; none when every tested column's is 0.
  const auto largest = [&](const std::vector<double>& v) {
    std::size_t at = v.size();
    for (std::size_t i = 0; i < v.size(); ++i)
      if (miss(v, i) > (at == v.size() ? 0.0 : miss(v, at))) at = i;
    return at;
  };
  RealMiss out;
  // The rows off by more than the tolerance, all together first: the total miss, and the tested
  // column where it is largest, at which each block's own share is then read.
  std::vector<double> total(static_cast<std::size_t>(n), 0.0);
  for (std::size_t k = 0; k < r.size(); ++k)
    if (std::fabs(r[k]) > tolerance) total[k] = -r[k];
  solver.solve(total);
  const std::size_t worst = largest(total);
  std::vector<double> own(static_cast<std::size_t>(n), 0.0);  // the residuals of the rows off by their own form
  std::size_t r0 = 0;
  for (std::size_t e = 0; e < f.equations.size(); r0 += static_cast<std::size_t>(f.equation_rows[e]), ++e) {
    std::vector<double> b(static_cast<std::size_t>(n), 0.0);
    double off = 0.0;
    std::int32_t rows_off = 0, rows_own = 0;
    for (std::size_t k = r0; k < r0 + static_cast<std::size_t>(f.equation_rows[e]); ++k)
      if (std::fabs(r[k]) > tolerance) {
        b[k] = -r[k];
        off = std::max(off, std::fabs(r[k]));
        ++rows_off;
        // Off with one term and one endogenous entry: that entry is the term, and the row holds its column at 0,
        // the equation's own form where it has compiled entries, which the data leave out of this row.
        if (records && (!by_record[k] || (terms[k] == 1 && endogenous[k] == 1 && compiled[e]))) {
          own[k] = -r[k];
          ++rows_own;
        }
      }
    if (off == 0.0) continue;
    solver.solve(b);
    const std::size_t at = largest(b);
    const std::string& name = equation_names[e];
    BlockMiss m = at == b.size() ? BlockMiss{name, off, 0.0, "-"} : BlockMiss{name, off, b[at], label[at]};
    m.share = worst == b.size() ? 0.0 : b[worst] + 0.0;  // + 0.0: no "-0" printed
    m.off = rows_off;
    m.own = rows_own;
    out.blocks.push_back(std::move(m));
  }
  if (records) {
    solver.solve(own);
    for (std::size_t i = 0; i < own.size(); ++i)
      if (tested[i] && std::fabs(own[i]) > tolerance) out.aside.emplace_back(label[i], own[i] + 0.0);
  }
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < total.size(); ++i)
    if (tested[i]) order.push_back(i);
  const std::size_t shown = std::min(most, order.size());
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                    [&](std::size_t s, std::size_t t) { return std::fabs(total[s]) > std::fabs(total[t]); });
  for (std::size_t i = 0; i < shown; ++i) out.largest.emplace_back(label[order[i]], total[order[i]]);
  return out;
}

namespace {

const axgen::Header& solution_header(const std::vector<axgen::Header>& file, const char* name, char type, const std::string& path) {
  for (const axgen::Header& h : file)
    if (h.name == name && h.type == type) return h;
  throw Error("E-" + path + " has no header " + name + " of the levels of the variables");
}

}  // namespace

std::map<std::string, double> solution_levels(const fensyn::EquationsFile& f, const std::set<std::string>& names,
                                              const std::string& path) {
  std::map<std::string, double> ideal;
  const std::vector<axgen::Header> file = fensyn::read_har(path);
  const axgen::Header& vars = solution_header(file, "VARS", 'c', path);
  const axgen::Header& lvok = solution_header(file, "LVOK", 'c', path);
  const axgen::Header& plev = solution_header(file, "PLEV", 'i', path);
  const axgen::Header& levb = solution_header(file, "LEVB", 'r', path);
  std::string ok;
  for (const std::string& s : lvok.strings) ok += s.empty() ? std::string(" ") : s;
  std::set<std::string> found;
  for (std::size_t v = 0, c = 0; v < f.variables.size(); c += static_cast<std::size_t>(f.components[v]), ++v) {
    const std::string name = name_trimmed(f.variables[v]);
    if (!names.count(name)) continue;
    std::size_t at = 0;
    while (at < vars.strings.size() && vars.strings[at] != name) ++at;
    if (at == vars.strings.size() || at >= ok.size() || at >= plev.ints.size() || ok[at] != 'y' || plev.ints[at] < 1)
      throw Error("E-" + path + " holds no levels of " + name);
    const auto first = static_cast<std::size_t>(plev.ints[at] - 1);
    const auto n = static_cast<std::size_t>(f.components[v]);
    if (first + n > levb.reals.size()) throw Error("E-" + path + " holds fewer levels than " + name + " has components");
    for (std::size_t k = 0; k < n; ++k)
      ideal[fensyn::column_label(f, static_cast<std::int32_t>(c + k) + 1)] = static_cast<double>(levb.reals[first + k]) / 100.0;
    found.insert(name);
  }
  for (const std::string& name : names)
    if (!found.count(name)) throw Error("E-" + name + " is no variable of the Equations file");
  return ideal;
}

}  // namespace lhscond
