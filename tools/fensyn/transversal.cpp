// The structural check of the closure over the first step's matrix: the program writes the whole
// condensed system (every column, exogenous ones too) to the Equations file that the Command file's
// "equations file" statement names; the check takes its endogenous columns, finds a maximum
// transversal with lu's mc21a, and names each unmatched row by its equation and elements, each
// unmatched column by its variable and elements.
#include "tools/fensyn/transversal.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <system_error>

#include "base/fio/fio.hpp"
#include "cmf/xqrcmf.hpp"
#include "lu/mc21a.hpp"

namespace fensyn {
namespace {

const axgen::Header* find(const std::vector<axgen::Header>& hs, std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  for (const axgen::Header& h : hs) {
    std::string_view n = h.name;
    while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
    if (n == name) return &h;
  }
  return nullptr;
}
const axgen::Header& need(const std::vector<axgen::Header>& hs, std::string_view name, const std::string& path) {
  const axgen::Header* h = find(hs, name);
  if (h == nullptr) throw Error("E-\"" + path + "\" has no header \"" + std::string(name) + "\": not an Equations file");
  return *h;
}

// Consecutive runs of a flat argument list, count[k] entries for item k.
std::vector<std::vector<std::int32_t>> runs(const std::vector<std::int32_t>& count, const std::vector<std::int32_t>& flat,
                                            const std::string& what) {
  std::vector<std::vector<std::int32_t>> out;
  std::size_t at = 0;
  for (std::int32_t n : count) {
    if (n < 0 || at + static_cast<std::size_t>(n) > flat.size()) throw Error("E-The argument sets of the " + what + " are short");
    out.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(at), flat.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += static_cast<std::size_t>(n);
  }
  return out;
}

// The name with its elements of offset k (0-based, first index fastest) over the sets.
std::string label(const EquationsFile& f, const std::string& name, const std::vector<std::int32_t>& sets, std::int64_t k) {
  if (sets.empty()) return name;
  std::string t = name + "(";
  for (std::size_t d = 0; d < sets.size(); ++d) {
    const std::int32_t s = sets[d];
    const bool known = s >= 1 && s <= static_cast<std::int32_t>(f.set_elements.size());
    const std::vector<std::string> none;
    const std::vector<std::string>& el = known ? f.set_elements[static_cast<std::size_t>(s - 1)] : none;
    const std::int64_t size = known && !el.empty() ? static_cast<std::int64_t>(el.size()) : 0;
    std::string e;
    if (size > 0) {
      e = el[static_cast<std::size_t>(k % size)];
      k /= size;
    } else {
      e = "?";
    }
    t += (d ? "," : "") + e;
  }
  return t + ")";
}

// The block holding position p (1-based) of consecutive blocks of the given sizes, and its offset.
std::pair<std::size_t, std::int64_t> block_of(const std::vector<std::int32_t>& sizes, std::int32_t p) {
  std::int64_t before = 0;
  for (std::size_t q = 0; q < sizes.size(); ++q) {
    if (p <= before + sizes[q]) return {q, p - before - 1};
    before += sizes[q];
  }
  return {sizes.size(), 0};
}

}  // namespace

Matching match_closure(const SystemPattern& p, const std::vector<bool>& exogenous) {
  const std::int32_t ncol = p.columns();
  if (static_cast<std::int32_t>(exogenous.size()) != ncol)
    throw Error("E-The closure has " + std::to_string(exogenous.size()) + " columns, the system " + std::to_string(ncol));
  Matching m;
  m.rows = p.rows;
  std::vector<std::int32_t> endo;  // system column of each endogenous column
  for (std::int32_t j = 1; j <= ncol; ++j)
    if (!exogenous[static_cast<std::size_t>(j - 1)]) endo.push_back(j);
  m.endogenous = static_cast<std::int32_t>(endo.size());
  const std::int32_t n = std::max(m.rows, m.endogenous);
  // The endogenous columns' entries by rows, for mc21a.
  std::vector<std::vector<std::int32_t>> by_row(static_cast<std::size_t>(std::max(n, 1)));
  for (std::int32_t k = 1; k <= m.endogenous; ++k) {
    const std::int32_t j = endo[static_cast<std::size_t>(k - 1)];
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e) {
      const std::int32_t r = p.rowind[static_cast<std::size_t>(e - 1)];
      if (r < 1 || r > p.rows) throw Error("E-Row " + std::to_string(r) + " of column " + std::to_string(j) + " is outside the system");
      by_row[static_cast<std::size_t>(r - 1)].push_back(k);
    }
  }
  for (std::vector<std::int32_t>& r : by_row) {  // duplicate entries count once
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
  }
  FArray<std::int32_t, 1> icn, ip, lenr, iperm;
  std::int32_t licn = 0;
  for (const auto& r : by_row) licn += static_cast<std::int32_t>(r.size());
  icn.allocate(std::max(licn, 1));
  ip.allocate(std::max(n, 1));
  lenr.allocate(std::max(n, 1));
  iperm.allocate(std::max(n, 1));
  std::int32_t at = 1;
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto& r = by_row[static_cast<std::size_t>(i - 1)];
    ip(i) = at;
    lenr(i) = static_cast<std::int32_t>(r.size());
    for (std::int32_t k : r) icn(at++) = k;
  }
  FArray<std::int32_t, 2> iw(std::max(n, 1), 4);
  const auto& cicn = icn;
  const auto& cip = ip;
  const auto& clenr = lenr;
  mc21a(n, cicn.view(), std::max(licn, 1), cip.view(), clenr.view(), iperm.view(), m.rank, iw.view());
  // Position j holds row iperm(j); a pair is matched where that row has column j.
  std::vector<bool> row_matched(static_cast<std::size_t>(std::max(m.rows, 0)), false);
  m.column_of_row.assign(static_cast<std::size_t>(std::max(m.rows, 0)), 0);
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t i = iperm(j);
    const bool hit = j <= m.endogenous && i >= 1 && i <= m.rows &&
                     std::binary_search(by_row[static_cast<std::size_t>(i - 1)].begin(),
                                        by_row[static_cast<std::size_t>(i - 1)].end(), j);
    if (hit) {
      row_matched[static_cast<std::size_t>(i - 1)] = true;
      m.column_of_row[static_cast<std::size_t>(i - 1)] = endo[static_cast<std::size_t>(j - 1)];
    }
    else if (j <= m.endogenous) m.unmatched_columns.push_back(endo[static_cast<std::size_t>(j - 1)]);
  }
  for (std::int32_t i = 1; i <= m.rows; ++i)
    if (!row_matched[static_cast<std::size_t>(i - 1)]) m.unmatched_rows.push_back(i);
  return m;
}

std::vector<bool> repair_closure(const SystemPattern& p, const std::vector<bool>& exogenous,
                                 const std::vector<std::int32_t>& preference) {
  const Matching m = match_closure(p, exogenous);
  const std::int32_t ncol = p.columns();
  // Each row's columns: the endogenous ones, then the exogenous ones by preference.
  std::vector<std::vector<std::int32_t>> by_row(static_cast<std::size_t>(p.rows));
  for (std::int32_t j = 1; j <= ncol; ++j)
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
      by_row[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)].push_back(j);
  auto rank = [&](std::int32_t j) {
    return exogenous[static_cast<std::size_t>(j - 1)] ? 1 + preference[static_cast<std::size_t>(j - 1)] : 0;
  };
  for (auto& r : by_row) std::stable_sort(r.begin(), r.end(), [&](std::int32_t a, std::int32_t b) { return rank(a) < rank(b); });
  std::vector<std::int32_t> col_of_row = m.column_of_row, row_of_col(static_cast<std::size_t>(ncol) + 1, 0);
  for (std::int32_t i = 1; i <= p.rows; ++i)
    if (col_of_row[static_cast<std::size_t>(i - 1)] > 0) row_of_col[static_cast<std::size_t>(col_of_row[static_cast<std::size_t>(i - 1)])] = i;
  // Augmenting paths from each row left, depth first without recursion: a path alternates a row's
  // column and that column's matched row until it meets a column no row holds.
  std::vector<std::int32_t> seen(static_cast<std::size_t>(ncol) + 1, 0);
  std::int32_t pass = 0;
  for (std::int32_t start : m.unmatched_rows) {
    ++pass;
    std::vector<std::pair<std::int32_t, std::size_t>> stack = {{start, 0}};  // row, next of its columns
    std::vector<std::int32_t> via;                                          // the column taken at each depth
    bool found = false;
    while (!stack.empty() && !found) {
      auto& [row, next] = stack.back();
      const std::vector<std::int32_t>& cols = by_row[static_cast<std::size_t>(row - 1)];
      if (next == cols.size()) {
        stack.pop_back();
        if (!via.empty()) via.pop_back();
        continue;
      }
      const std::int32_t j = cols[next++];
      if (seen[static_cast<std::size_t>(j)] == pass) continue;
      seen[static_cast<std::size_t>(j)] = pass;
      via.push_back(j);
      const std::int32_t holder = row_of_col[static_cast<std::size_t>(j)];
      if (holder == 0) found = true;
      else stack.push_back({holder, 0});
    }
    if (!found) continue;
    for (std::size_t d = 0; d < via.size(); ++d) {  // stack[d]'s row takes via[d]
      const std::int32_t row = stack[d].first, j = via[d];
      col_of_row[static_cast<std::size_t>(row - 1)] = j;
      row_of_col[static_cast<std::size_t>(j)] = row;
    }
  }
  std::vector<bool> out(static_cast<std::size_t>(ncol), true);
  for (std::int32_t i = 1; i <= p.rows; ++i)
    if (col_of_row[static_cast<std::size_t>(i - 1)] > 0) out[static_cast<std::size_t>(col_of_row[static_cast<std::size_t>(i - 1)] - 1)] = false;
  return out;
}

std::vector<GenericRecord> read_generic_records(const std::string& axs) {
  std::ifstream in(axs, std::ios::binary);
  if (!in) throw Error("E-Unable to open \"" + axs + "\"");
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto le32 = [](const std::string& t, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, t.data() + at, 4);
    return static_cast<std::int32_t>(v);
  };
  // Sequential records, a 4-byte count before and after each (a continued subrecord's negative).
  std::vector<std::string> records;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    const std::int32_t n = le32(b, at);
    const auto len = static_cast<std::size_t>(n < 0 ? -static_cast<std::int64_t>(n) : n);
    if (at + 8 + len > b.size()) throw Error("E-\"" + axs + "\" ends inside a record");
    records.push_back(b.substr(at + 4, len));
    at += 8 + len;
  }
  // Each generic record: "    sf", then four blanks, the equation's and the variable's numbers (4 bytes
  // each), the kind ("cf" entries from a coefficient, "rc" a constant) and the coefficient's number.
  std::vector<GenericRecord> out;
  for (std::size_t k = 0; k + 1 < records.size(); ++k) {
    const std::string& r = records[k + 1];
    if (records[k] != "    sf" || r.size() < 12) continue;
    GenericRecord g{le32(r, 4), le32(r, 8), 0};
    if (r.size() >= 18 && r.compare(12, 2, "cf") == 0) g.coef = le32(r, 14);
    out.push_back(g);
  }
  return out;
}

EquationsFile read_equations_file(const std::string& path) {
  const std::vector<axgen::Header> hs = read_har(path);
  EquationsFile f;
  f.variables = need(hs, "VARS", path).strings;
  f.components = need(hs, "VNCP", path).ints;
  f.equations = need(hs, "EQNM", path).strings;
  f.equation_rows = need(hs, "EQSZ", path).ints;
  if (f.components.size() != f.variables.size() || f.equation_rows.size() != f.equations.size())
    throw Error("E-\"" + path + "\" has names and counts that differ in number");
  f.variable_sets = runs(need(hs, "VCNA", path).ints, need(hs, "VCAR", path).ints, "variables");
  f.equation_sets = runs(need(hs, "EQNA", path).ints, need(hs, "EQAR", path).ints, "equations");
  // A count of arguments for each name: one short left the last variable's sets to be read past the end.
  if (f.variable_sets.size() != f.variables.size() || f.equation_sets.size() != f.equations.size())
    throw Error("E-\"" + path + "\" has names and argument counts that differ in number");
  if (const axgen::Header* st = find(hs, "STNM")) f.set_names = st->strings;
  const axgen::Header* sizes = find(hs, "SSZ ");
  const axgen::Header* status = find(hs, "ELST");
  const axgen::Header* elements = find(hs, "STEL");
  const axgen::Header* address = find(hs, "ELAD");
  f.set_elements.resize(f.set_names.size());
  if (sizes) f.set_sizes = sizes->ints;
  if (sizes && status && elements && address)
    for (std::size_t s = 0; s < f.set_names.size() && s < sizes->ints.size() && s < address->ints.size(); ++s) {
      const std::int32_t n = sizes->ints[s], from = address->ints[s];
      if (s >= status->strings.size() || status->strings[s] != "k" || n <= 0 || from < 1) continue;
      for (std::int32_t k = 0; k < n && static_cast<std::size_t>(from - 1 + k) < elements->strings.size(); ++k)
        f.set_elements[s].push_back(elements->strings[static_cast<std::size_t>(from - 1 + k)]);
    }
  const axgen::Header& nrow = need(hs, "NROW", path);
  f.pattern.rows = nrow.ints.empty() ? 0 : nrow.ints[0];
  f.pattern.rowind = need(hs, "RPOS", path).ints;
  f.pattern.colptr = need(hs, "CPTR", path).ints;
  std::int64_t ncol = 0;
  for (std::int32_t c : f.components) ncol += c;
  // The column pointers close with one beyond the last entry.
  if (static_cast<std::int64_t>(f.pattern.colptr.size()) == ncol) f.pattern.colptr.push_back(static_cast<std::int32_t>(f.pattern.rowind.size()) + 1);
  if (static_cast<std::int64_t>(f.pattern.colptr.size()) != ncol + 1)
    throw Error("E-\"" + path + "\" holds " + std::to_string(f.pattern.colptr.size()) + " column pointers for " +
                std::to_string(ncol) + " columns");
  const std::int32_t nz = f.pattern.colptr.back() - 1;
  if (nz < 0 || nz > static_cast<std::int32_t>(f.pattern.rowind.size())) throw Error("E-\"" + path + "\" has a short matrix");
  f.pattern.rowind.resize(static_cast<std::size_t>(nz));
  // Each column's entries lie between its pointer and the next one's, on rows of the matrix.
  for (std::size_t j = 0; j + 1 < f.pattern.colptr.size(); ++j)
    if (f.pattern.colptr[j] < 1 || f.pattern.colptr[j] > f.pattern.colptr[j + 1])
      throw Error("E-\"" + path + "\" has a column pointer out of order: column " + std::to_string(j + 1));
  for (std::size_t e = 0; e < f.pattern.rowind.size(); ++e)
    if (f.pattern.rowind[e] < 1 || f.pattern.rowind[e] > f.pattern.rows)
      throw Error("E-\"" + path + "\" has an entry outside the rows: entry " + std::to_string(e + 1));
  if (const axgen::Header* v = find(hs, "NONZ")) {
    // Fewer values than entries were made up as zeros: the matrix then read as singular.
    if (v->reals.size() < static_cast<std::size_t>(nz)) throw Error("E-\"" + path + "\" has a short matrix");
    f.values = v->reals;
    f.values.resize(static_cast<std::size_t>(nz), 0.0F);
    for (std::size_t e = 0; e < f.values.size(); ++e)
      if (!std::isfinite(f.values[e]))
        throw Error("E-\"" + path + "\" has an entry that is not a finite number: entry " + std::to_string(e + 1));
  }
  return f;
}

std::string row_label(const EquationsFile& f, std::int32_t r) {
  const auto [q, k] = block_of(f.equation_rows, r);
  if (q >= f.equations.size()) return "row " + std::to_string(r);
  return label(f, f.equations[q], f.equation_sets[q], k);
}

std::string column_label(const EquationsFile& f, std::int32_t c) {
  const auto [v, k] = block_of(f.components, c);
  if (v >= f.variables.size()) return "column " + std::to_string(c);
  return label(f, f.variables[v], f.variable_sets[v], k);
}

std::vector<ClosureVariable> file_variables(const EquationsFile& f) {
  std::vector<ClosureVariable> vars;
  std::int32_t col = 1;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    ClosureVariable x;
    x.number = static_cast<std::int32_t>(v) + 1;
    x.name = f.variables[v];
    x.sets = f.variable_sets[v];
    x.held = false;
    for (std::int32_t k = 0; k < f.components[v]; ++k, ++col)
      x.held = x.held || f.pattern.colptr[static_cast<std::size_t>(col)] > f.pattern.colptr[static_cast<std::size_t>(col - 1)];
    x.explained = std::any_of(f.equations.begin(), f.equations.end(), [&](const std::string& e) { return explains(e, x.name); });
    vars.push_back(std::move(x));
  }
  return vars;
}

std::vector<bool> closure_columns(const EquationsFile& f, const std::vector<ClosureChoice>& exo) {
  std::vector<bool> flags;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    const bool x = std::any_of(exo.begin(), exo.end(), [&](const ClosureChoice& c) { return c.variable == static_cast<std::int32_t>(v) + 1; });
    flags.insert(flags.end(), static_cast<std::size_t>(f.components[v]), x);
  }
  return flags;
}

std::vector<std::string> transversal_report(const EquationsFile& f, const Matching& m, std::size_t most) {
  std::vector<std::string> out;
  out.push_back(std::to_string(m.rows) + " rows, " + std::to_string(m.endogenous) + " endogenous columns, " +
                std::to_string(m.rank) + " matched");
  std::vector<bool> held(static_cast<std::size_t>(std::max(f.pattern.rows, 0)), false);
  for (std::int32_t r : f.pattern.rowind)
    if (r >= 1 && r <= f.pattern.rows) held[static_cast<std::size_t>(r - 1)] = true;
  const auto empty = std::count(held.begin(), held.end(), false);
  if (empty > 0)
    out.push_back(std::to_string(empty) + " rows hold no entry in any column: no closure matches them");
  // The columns each listed row reaches (at most four named), for the diagnosis.
  std::vector<std::vector<std::int32_t>> reach(static_cast<std::size_t>(std::max(f.pattern.rows, 0)));
  for (std::int32_t j = 1; j <= f.pattern.columns(); ++j)
    for (std::int32_t e = f.pattern.colptr[static_cast<std::size_t>(j - 1)]; e < f.pattern.colptr[static_cast<std::size_t>(j)]; ++e) {
      const std::int32_t r = f.pattern.rowind[static_cast<std::size_t>(e - 1)];
      if (r >= 1 && r <= f.pattern.rows) reach[static_cast<std::size_t>(r - 1)].push_back(j);
    }
  for (std::size_t k = 0; k < m.unmatched_rows.size() && k < most; ++k) {
    const std::vector<std::int32_t>& cols = reach[static_cast<std::size_t>(m.unmatched_rows[k] - 1)];
    std::string line = "unmatched row " + std::to_string(m.unmatched_rows[k]) + ": " + row_label(f, m.unmatched_rows[k]);
    for (std::size_t q = 0; q < cols.size() && q < 4; ++q) line += (q ? ", " : " reaches ") + column_label(f, cols[q]);
    if (cols.size() > 4) line += ", ...";
    out.push_back(line);
  }
  if (m.unmatched_rows.size() > most) out.push_back("... and " + std::to_string(m.unmatched_rows.size() - most) + " rows more");
  for (std::size_t k = 0; k < m.unmatched_columns.size() && k < most; ++k)
    out.push_back("unmatched column " + std::to_string(m.unmatched_columns[k]) + ": " + column_label(f, m.unmatched_columns[k]));
  if (m.unmatched_columns.size() > most)
    out.push_back("... and " + std::to_string(m.unmatched_columns.size() - most) + " columns more");
  return out;
}

UnderDetermined under_determined(const SystemPattern& p, const Matching& m) {
  UnderDetermined u;
  std::vector<char> col_seen(static_cast<std::size_t>(p.columns()) + 1, 0), row_seen(static_cast<std::size_t>(std::max(p.rows, 0)), 0);
  u.columns = m.unmatched_columns;
  for (std::int32_t j : u.columns) col_seen[static_cast<std::size_t>(j)] = 1;
  for (std::size_t q = 0; q < u.columns.size(); ++q) {
    const std::int32_t j = u.columns[q];
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e) {
      const std::int32_t r = p.rowind[static_cast<std::size_t>(e - 1)];
      if (row_seen[static_cast<std::size_t>(r - 1)]) continue;
      row_seen[static_cast<std::size_t>(r - 1)] = 1;
      u.rows.push_back(r);
      const std::int32_t k = m.column_of_row[static_cast<std::size_t>(r - 1)];
      if (k > 0 && !col_seen[static_cast<std::size_t>(k)]) {
        col_seen[static_cast<std::size_t>(k)] = 1;
        u.columns.push_back(k);
      }
    }
  }
  return u;
}

std::vector<std::string> determined_parts(const EquationsFile& f, const std::vector<bool>& exogenous, const Matching& m) {
  const SystemPattern& p = f.pattern;
  std::vector<std::vector<std::int32_t>> cols_of_row(static_cast<std::size_t>(std::max(p.rows, 0)));
  for (std::int32_t j = 1; j <= p.columns(); ++j) {
    if (exogenous[static_cast<std::size_t>(j - 1)]) continue;
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
      cols_of_row[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)].push_back(j);
  }
  std::vector<std::int32_t> row_of_col(static_cast<std::size_t>(p.columns()) + 1, 0);
  for (std::int32_t r = 1; r <= m.rows; ++r)
    if (const std::int32_t j = m.column_of_row[static_cast<std::size_t>(r - 1)]; j > 0) row_of_col[static_cast<std::size_t>(j)] = r;
  // By block name (the label up to its elements).
  auto tally = [](std::vector<std::pair<std::string, std::int64_t>>& t, const std::string& label) {
    const std::string name = label.substr(0, label.find('('));
    for (auto& [n, k] : t)
      if (n == name) return void(++k);
    t.push_back({name, 1});
  };
  auto text = [](std::vector<std::pair<std::string, std::int64_t>> t) {  // the largest first, then by name
    std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    std::string out;
    for (const auto& [n, k] : t) out += (out.empty() ? " " : ", ") + n + " " + std::to_string(k);
    return out;
  };
  std::vector<std::string> out;
  // Over-determined: the rows an alternating path from an unmatched row reaches (row, any of its
  // endogenous columns, the row matched to that column, ...) and those columns.
  {
    std::vector<char> row_seen(static_cast<std::size_t>(std::max(p.rows, 0)), 0), col_seen(row_of_col.size(), 0);
    std::vector<std::int32_t> queue = m.unmatched_rows;
    for (std::int32_t r : queue) row_seen[static_cast<std::size_t>(r - 1)] = 1;
    std::vector<std::pair<std::string, std::int64_t>> rows, cols;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      tally(rows, row_label(f, queue[q]));
      for (std::int32_t j : cols_of_row[static_cast<std::size_t>(queue[q] - 1)]) {
        if (col_seen[static_cast<std::size_t>(j)]) continue;
        col_seen[static_cast<std::size_t>(j)] = 1;
        tally(cols, column_label(f, j));
        const std::int32_t r = row_of_col[static_cast<std::size_t>(j)];
        if (r > 0 && !row_seen[static_cast<std::size_t>(r - 1)]) {
          row_seen[static_cast<std::size_t>(r - 1)] = 1;
          queue.push_back(r);
        }
      }
    }
    if (!queue.empty()) {
      out.push_back("over-determined: " + std::to_string(queue.size()) + " rows on " +
                    std::to_string(std::count(col_seen.begin(), col_seen.end(), 1)) + " endogenous columns; rows:" + text(rows));
      out.push_back("  columns:" + (cols.empty() ? std::string(" none") : text(cols)));
      // The exogenous columns with an entry in those rows: freeing any one of them matches one more row.
      std::vector<std::pair<std::string, std::int64_t>> held;
      for (std::int32_t j = 1; j <= p.columns(); ++j) {
        if (!exogenous[static_cast<std::size_t>(j - 1)]) continue;
        for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
          if (row_seen[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)]) {
            tally(held, column_label(f, j));
            break;
          }
      }
      out.push_back("  held columns on its rows:" + (held.empty() ? std::string(" none") : text(held)));
    }
  }
  // Under-determined: the columns an alternating path from an unmatched column reaches.
  {
    const UnderDetermined u = under_determined(p, m);
    std::vector<std::pair<std::string, std::int64_t>> rows, cols;
    for (std::int32_t j : u.columns) tally(cols, column_label(f, j));
    for (std::int32_t r : u.rows) tally(rows, row_label(f, r));
    if (!u.columns.empty()) {
      out.push_back("under-determined: " + std::to_string(u.columns.size()) + " endogenous columns on " +
                    std::to_string(u.rows.size()) + " rows; columns:" + text(cols));
      out.push_back("  rows:" + (rows.empty() ? std::string(" none") : text(rows)));
    }
  }
  return out;
}

std::vector<std::string> dependency_report(const EquationsFile& f, const NumericClosure& n, std::size_t most) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < n.unspanned_rows.size() && k < 200; ++k) {
    const std::int32_t r = n.unspanned_rows[k];
    std::string line = "dependent row " + std::to_string(r) + ": " + row_label(f, r);
    if (k < n.dependencies.size() && n.dependencies[k].size() <= 1) {
      line += "; it holds no nonzero entry";
    } else if (k < n.dependencies.size()) {
      const auto& d = n.dependencies[k];
      line += "; it and " + std::to_string(d.size() - 1) + " rows more, weighted, sum to 0 in every column:";
      std::size_t listed = 0;
      for (const auto& [row, w] : d) {
        if (row == r) continue;
        if (listed++ == most) {
          line += " ...";
          break;
        }
        char weight[32];
        std::snprintf(weight, sizeof weight, "%.6g", w);
        line += (listed > 1 ? ", " : " ") + row_label(f, row) + " " + weight;
      }
    }
    out.push_back(line);
  }
  if (n.unspanned_rows.size() > 200) out.push_back("... and " + std::to_string(n.unspanned_rows.size() - 200) + " dependent rows more");
  if (n.nearly_singular()) {
    char c[64];
    std::snprintf(c, sizeof c, "%.3g (rows and columns scaled, above %.0e)", n.condition, kMostCondition);
    out.push_back("nearly dependent columns: condition estimate " + std::string(c) +
                  "; the inverse's largest column is row " + std::to_string(n.worst_row) +
                  (n.worst_row > 0 ? ": " + row_label(f, n.worst_row) : std::string()));
  }
  return out;
}

std::vector<std::string> change_report(const EquationsFile& f, const std::vector<bool>& given, const std::vector<bool>& repaired) {
  std::string freed, fixed;
  std::int64_t nfreed = 0, nfixed = 0;
  std::size_t col = 0;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    std::int64_t up = 0, in = 0;
    for (std::int32_t k = 0; k < f.components[v]; ++k, ++col) {
      up += !given[col] && repaired[col] ? 1 : 0;
      in += given[col] && !repaired[col] ? 1 : 0;
    }
    if (up > 0) fixed += " " + f.variables[v] + " " + std::to_string(up) + ",";
    if (in > 0) freed += " " + f.variables[v] + " " + std::to_string(in) + ",";
    nfixed += up;
    nfreed += in;
  }
  if (!fixed.empty()) fixed.pop_back();
  if (!freed.empty()) freed.pop_back();
  return {"made exogenous: " + std::to_string(nfixed) + " columns" + (fixed.empty() ? "" : ":" + fixed),
          "made endogenous: " + std::to_string(nfreed) + " columns" + (freed.empty() ? "" : ":" + freed)};
}

std::string held_levels(const EquationsFile& f, const std::vector<bool>& exogenous, const std::vector<char>& types,
                        std::int32_t numeraire) {
  std::string list;
  std::int64_t held = 0;
  std::size_t col = 0;
  bool first = false;  // without a column named, the first numeraire held is the one; a second is a level besides it
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    const bool level = v < types.size() && (types[v] == 'p' || types[v] == 'v');
    std::int64_t k = 0;
    for (std::int32_t q = 0; q < f.components[v]; ++q, ++col) {
      if (!level || col >= exogenous.size() || !exogenous[col]) continue;
      if (static_cast<std::int32_t>(col) + 1 == numeraire) continue;
      if (!first && numeraire == 0 && role_of(f.variables[v]) == Role::numeraire) first = true;
      else ++k;
    }
    if (k > 0) list += " " + f.variables[v] + " " + std::to_string(k) + ",";
    held += k;
  }
  if (!list.empty()) list.pop_back();
  return "prices and values held besides the numeraire: " + std::to_string(held) + " columns" + (list.empty() ? "" : ":" + list);
}

std::vector<std::string> change_kinds(const EquationsFile& f, const std::vector<bool>& given, const std::vector<bool>& repaired) {
  const SystemPattern& p = f.pattern;
  // Surplus: the column and the others confined to its rows (no entry elsewhere) outnumber those
  // rows, counting the columns either closure has endogenous; so some of them go whatever the values.
  std::vector<std::vector<std::int32_t>> cols_of_row(static_cast<std::size_t>(std::max(p.rows, 0)));
  for (std::int32_t j = 0; j < p.columns(); ++j)
    if (!given[static_cast<std::size_t>(j)] || !repaired[static_cast<std::size_t>(j)])
      for (std::int32_t e = p.colptr[static_cast<std::size_t>(j)]; e < p.colptr[static_cast<std::size_t>(j) + 1]; ++e)
        cols_of_row[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)].push_back(j);
  std::vector<char> mark(static_cast<std::size_t>(std::max(p.rows, 0)), 0);
  auto surplus = [&](std::size_t j) {
    std::vector<std::int32_t> rows;
    for (std::int32_t e = p.colptr[j]; e < p.colptr[j + 1]; ++e) {
      const std::int32_t r = p.rowind[static_cast<std::size_t>(e - 1)] - 1;
      if (!mark[static_cast<std::size_t>(r)]) mark[static_cast<std::size_t>(r)] = 1, rows.push_back(r);
    }
    std::set<std::int32_t> confined{static_cast<std::int32_t>(j)};
    for (std::int32_t r : rows)
      for (std::int32_t k : cols_of_row[static_cast<std::size_t>(r)]) {
        bool inside = true;
        for (std::int32_t e = p.colptr[static_cast<std::size_t>(k)]; inside && e < p.colptr[static_cast<std::size_t>(k) + 1]; ++e)
          inside = mark[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)] - 1)] != 0;
        if (inside) confined.insert(k);
      }
    for (std::int32_t r : rows) mark[static_cast<std::size_t>(r)] = 0;
    return confined.size() > rows.size();
  };
  auto has_entry = [&](std::size_t j) {  // 0-based; a value 0 is no entry
    for (std::int32_t e = p.colptr[j]; e < p.colptr[j + 1]; ++e)
      if (f.values.empty() || f.values[static_cast<std::size_t>(e - 1)] != 0.0F) return true;
    return false;
  };
  // The kinds in the order printed: the three ways a column is given up, then the roles freed.
  // Roles by their enum order, no role first.
  std::vector<std::string> kinds = {"made exogenous, no entry", "made exogenous, surplus on its rows",
                                    "made exogenous, dependent otherwise", "made endogenous, no role"};
  for (Role r : {Role::technology, Role::tax, Role::endowment, Role::population, Role::preference,
                 Role::slack, Role::numeraire, Role::timing})
    kinds.push_back("made endogenous, " + std::string(role_name(r)));
  std::vector<std::int64_t> total(kinds.size(), 0);
  std::vector<std::string> text(kinds.size());
  std::size_t col = 0;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    std::vector<std::int64_t> n(kinds.size(), 0);
    const Role role = role_of(f.variables[v]);
    const std::size_t freed_kind = 3 + (role == Role::unheld ? 0 : static_cast<std::size_t>(role));
    for (std::int32_t k = 0; k < f.components[v]; ++k, ++col) {
      if (!given[col] && repaired[col]) ++n[!has_entry(col) ? 0 : surplus(col) ? 1 : 2];
      if (given[col] && !repaired[col]) ++n[freed_kind];
    }
    for (std::size_t k = 0; k < kinds.size(); ++k)
      if (n[k] > 0) text[k] += (text[k].empty() ? ": " : ", ") + f.variables[v] + " " + std::to_string(n[k]), total[k] += n[k];
  }
  std::vector<std::string> out;
  for (std::size_t k = 0; k < kinds.size(); ++k)
    if (k < 3 || total[k] > 0) out.push_back(kinds[k] + ": " + std::to_string(total[k]) + " columns" + text[k]);
  return out;
}

namespace {

// Flags the components of variable `name` that `list` names (numbers and ranges separated by
// commas, every component where empty); `who` begins the message of a fault. With once, a component
// flagged already is refused, as the program refuses one made exogenous twice; without, it stays flagged.
void flag_components(const EquationsFile& f, const std::vector<std::int64_t>& first, const std::string& name,
                     const std::string& list, const std::string& who, bool once, std::vector<bool>& flags) {
  const auto v = std::find(f.variables.begin(), f.variables.end(), name);
  if (v == f.variables.end()) throw Error("E-" + who + " makes \"" + name + "\" exogenous, which the Equations file lacks");
  const std::size_t k = static_cast<std::size_t>(v - f.variables.begin());
  const std::int64_t n = f.components[k];
  std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
  if (list.empty()) {
    if (n > 0) ranges.push_back({1, n});  // a variable over an empty set has no column to flag
  }
  else {
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');) {
      if (item.empty()) continue;
      const std::size_t dash = item.find('-');
      // A number or a range of two, nothing else ("1x" is not component 1).
      const auto whole = [](const std::string& t) {
        return !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos;
      };
      if (!whole(item.substr(0, dash)) || (dash != std::string::npos && !whole(item.substr(dash + 1))))
        throw Error("E-" + who + " names components " + list + " of \"" + name + "\", which has " + std::to_string(n));
      const std::int64_t a = std::atoll(item.c_str());
      ranges.push_back({a, dash == std::string::npos ? a : std::atoll(item.c_str() + dash + 1)});
    }
  }
  for (const auto& [a, b] : ranges) {
    if (a < 1 || b > n || a > b) throw Error("E-" + who + " names components " + list + " of \"" + name + "\", which has " + std::to_string(n));
    for (std::int64_t c = a; c <= b; ++c) {
      const std::size_t col = static_cast<std::size_t>(first[k] + c - 1);
      if (once && flags[col])
        throw Error("E-" + who + " makes component " + std::to_string(c) + " of \"" + name + "\" exogenous twice");
      flags[col] = true;
    }
  }
}

std::vector<std::int64_t> first_columns(const EquationsFile& f) {
  std::vector<std::int64_t> first(f.variables.size() + 1, 0);
  for (std::size_t v = 0; v < f.variables.size(); ++v) first[v + 1] = first[v] + f.components[v];
  return first;
}

// A line of a Command file without the CR of a CRLF line end.
bool command_file_line(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// A statement of a Command file as the program reads it: "!" starts a comment to the end of the
// line wherever it stands, double quotes too ("!!" stands for one "!"); words are separated by blanks,
// "=" and ";" are words of their own, and a word that begins with a double quote runs to the next one
// on its line (one never closed there leaves the rest of the line unread). A statement runs to its
// ";" across lines, but a verbal description's lines after its "=" are text, ended only by a line
// whose last character is ";". The keyword is the statement's first word in full: the program takes
// any beginning of a keyword that no other shares ("exo" for "exogenous"), letter case ignored.
struct Statement {
  std::vector<std::string> words;  // ";" not among them; words[0] the keyword in full, lower case
  std::size_t first = 0, last = 0;  // its lines, from 0
};

struct CommandFile {
  std::vector<std::string> lines;
  std::vector<Statement> statements;
  std::vector<bool> shared;  // a line with text of two statements
};

std::string lower(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// The one alternative of "a|b|..." that word begins (letter case ignored), in lower case; empty when
// none or several do.
std::string alternative_begun(const std::string& word, std::string_view alternatives) {
  std::string found;
  int matches = 0;
  for (std::size_t from = 0;;) {
    const std::size_t bar = alternatives.find('|', from);
    const std::string a = lower(std::string(alternatives.substr(from, bar == std::string_view::npos ? std::string_view::npos : bar - from)));
    if (!word.empty() && a.compare(0, word.size(), lower(word)) == 0 && word.size() <= a.size()) ++matches, found = a;
    if (bar == std::string_view::npos) break;
    from = bar + 1;
  }
  return matches == 1 ? found : std::string();
}

// The keyword a statement's first word stands for, as the program's table of statements reads it;
// empty when it stands for none or for several.
std::string keyword_of(const std::string& word) {
  static const std::vector<std::string> keywords = [] {
    std::vector<std::string> k;
    for (const StatementPattern& p : command_file_patterns()) {
      const std::string_view t = p.trimmed();
      const std::size_t b = t.find_first_not_of(' ');
      if (b == std::string_view::npos) continue;
      k.emplace_back(t.substr(b, t.find(' ', b) == std::string_view::npos ? std::string_view::npos : t.find(' ', b) - b));
    }
    return k;
  }();
  std::string found;
  int matches = 0;
  for (const std::string& k : keywords)
    if (const std::string a = alternative_begun(word, k); !a.empty()) ++matches, found = a;
  return matches == 1 ? found : std::string();
}

CommandFile read_command_file(const std::string& cmf) {
  std::ifstream in(cmf);
  if (!in) throw Error("E-Unable to open \"" + cmf + "\"");
  // A folder opens too, and reads as a Command file with every column endogenous.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(cmf, ec)) throw Error("E-\"" + cmf + "\" is not a regular file");
  CommandFile c;
  std::vector<std::ptrdiff_t> owner;  // per line: the statement with text on it, -1 none
  Statement now;
  bool begun = false, verbal = false;
  const auto mark = [&](std::size_t l) {
    if (!begun) now.first = l, begun = true;
    const auto k = static_cast<std::ptrdiff_t>(c.statements.size());
    if (owner[l] >= 0 && owner[l] != k) c.shared[l] = true;
    owner[l] = k;
  };
  const auto end_statement = [&](std::size_t l) {
    now.last = l;
    c.statements.push_back(now);
    now = Statement{}, begun = false, verbal = false;
  };
  const auto add_word = [&](std::string word, std::size_t l) {
    mark(l);
    if (word == ";" && !now.words.empty()) return end_statement(l);
    if (now.words.empty()) {
      const std::string k = keyword_of(word);
      if (k.empty())
        throw Error("E-Line " + std::to_string(l + 1) + " of \"" + cmf + "\" begins a statement with \"" + word +
                    "\", which is no keyword of the program (or begins several): the repair does not read it");
      word = k;
    }
    now.words.push_back(word);
    // From its "=" on, a description's next lines are its text, whatever follows the "=" on its line.
    if (now.words.size() == 3 && now.words[0] == "verbal" && word == "=") verbal = true;
  };
  for (std::string line; command_file_line(in, line);) {
    const std::size_t l = c.lines.size();
    c.lines.push_back(line);
    owner.push_back(-1);
    c.shared.push_back(false);
    std::string text;  // the line without its comment
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '!') {
        if (i + 1 < line.size() && line[i + 1] == '!') ++i;
        else break;
      }
      text += line[i] == '\t' ? ' ' : line[i];
    }
    const std::size_t end = text.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    if (verbal) {  // a line of the description
      mark(l);
      if (text[end] == ';') end_statement(l);
      continue;
    }
    for (std::size_t i = 0; i < text.size();) {
      const char ch = text[i];
      if (ch == ' ') {
        ++i;
      } else if (ch == '=' || ch == ';') {
        add_word(std::string(1, ch), l), ++i;
      } else if (ch == '"') {
        const std::size_t close = text.find('"', i + 1);
        if (close == std::string::npos) break;
        add_word(text.substr(i, close + 1 - i), l), i = close + 1;
      } else {
        const std::size_t stop = text.find_first_of(" =;", i);
        add_word(text.substr(i, stop - i), l), i = stop == std::string::npos ? text.size() : stop;
      }
    }
  }
  if (begun)
    throw Error("E-\"" + cmf + "\" ends inside a statement (no \";\" after line " + std::to_string(now.first + 1) +
                "): the repair does not read it");
  // Statements that change the closure otherwise than by exogenous components and "rest endogenous".
  for (const Statement& s : c.statements) {
    const std::string& k = s.words[0];
    const bool rest_exogenous = k == "rest" && s.words.size() == 2 && alternative_begun(s.words[1], "exogenous|endogenous") == "exogenous";
    if (k == "endogenous" || k == "swap" || k == "take" || k == "modify" || rest_exogenous)
      throw Error("E-Line " + std::to_string(s.first + 1) + " of \"" + cmf + "\" holds a statement \"" + k +
                  (rest_exogenous ? " exogenous" : "") +
                  " ...\", which the repair does not read: give the closure by exogenous statements and \"rest endogenous\" alone");
  }
  return c;
}

bool is_statement(const Statement& s, const std::string& kind) { return !s.words.empty() && s.words[0] == kind; }

// A "rest endogenous" statement, its second word abbreviated or not.
bool rest_endogenous(const Statement& s) {
  return is_statement(s, "rest") && s.words.size() == 2 && alternative_begun(s.words[1], "exogenous|endogenous") == "endogenous";
}

}  // namespace

std::vector<bool> command_file_closure(const EquationsFile& f, const std::string& cmf) {
  const CommandFile c = read_command_file(cmf);
  const std::vector<std::int64_t> first = first_columns(f);
  std::vector<bool> flags(static_cast<std::size_t>(first.back()), false);
  for (const Statement& s : c.statements) {
    if (!is_statement(s, "exogenous")) continue;
    // Items: a variable, then its component numbers and ranges (the words up to the next name,
    // separated by commas or spaces) when any follow.
    for (std::size_t w = 1; w < s.words.size();) {
      const std::string& name = s.words[w];
      if (name.find_first_of("(=\"") != std::string::npos || (w + 1 < s.words.size() && s.words[w + 1] == "="))
        throw Error("E-The Command file's statement \"exogenous ... " + name +
                    " ...\" chooses components by arguments or a file, which the repair does not read");
      std::string list;
      for (++w; w < s.words.size() && !std::isalpha(static_cast<unsigned char>(s.words[w][0])); ++w)
        list += (list.empty() ? "" : ",") + s.words[w];
      flag_components(f, first, name, list, "The Command file", true, flags);
    }
  }
  return flags;
}

std::vector<bool> held_columns(const EquationsFile& f, const std::vector<std::string>& hold) {
  const std::vector<std::int64_t> first = first_columns(f);
  std::vector<bool> flags(static_cast<std::size_t>(first.back()), false);
  for (const std::string& h : hold) {
    const std::size_t colon = h.find(':');
    flag_components(f, first, h.substr(0, colon), colon == std::string::npos ? "" : h.substr(colon + 1),
                    "The option \"--hold " + h + "\"", false, flags);
  }
  return flags;
}

std::vector<bool> late_flows(const EquationsFile& f) {
  std::vector<bool> late;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    const std::vector<std::int32_t>& sets = f.variable_sets[v];
    std::vector<std::int64_t> size;
    for (std::int32_t s : sets)
      size.push_back(s >= 1 && s <= static_cast<std::int32_t>(f.set_elements.size())
                         ? static_cast<std::int64_t>(f.set_elements[static_cast<std::size_t>(s - 1)].size())
                         : 0);
    const bool flow = f.variables[v] == "qxs" && sets.size() == 3 && sets[1] == sets[2] && size[1] > 1 &&
                      size[0] * size[1] * size[2] == f.components[v];
    for (std::int64_t k = 0; k < f.components[v]; ++k) {
      const std::int64_t source = flow ? k / size[0] % size[1] : 0, destination = flow ? k / (size[0] * size[1]) : 0;
      late.push_back(flow && (source + 1) % size[1] == destination);
    }
  }
  return late;
}

std::vector<bool> kept_outputs(const EquationsFile& f, const std::vector<bool>& given) {
  std::vector<bool> early(given.size(), false);
  for (std::size_t v = 0, col = 0; v < f.variables.size(); col += static_cast<std::size_t>(f.components[v]), ++v) {
    const std::size_t end = std::min(col + static_cast<std::size_t>(f.components[v]), given.size());
    if (f.variables[v] != "qo" || end <= col) continue;
    const bool held = std::any_of(given.begin() + static_cast<std::ptrdiff_t>(col), given.begin() + static_cast<std::ptrdiff_t>(end),
                                  [](bool b) { return b; });
    for (std::size_t j = col; held && j < end; ++j) early[j] = !given[j];
  }
  return early;
}

std::vector<bool> fuel_prices(const EquationsFile& f) {
  auto elements = [&](std::int32_t s) -> const std::vector<std::string>* {
    return s >= 1 && s <= static_cast<std::int32_t>(f.set_elements.size()) ? &f.set_elements[static_cast<std::size_t>(s - 1)] : nullptr;
  };
  // The commodities the emission rows of the domestic purchases run over: E_xghgdA(gas, c, agent, r).
  const std::vector<std::string>* fuels = nullptr;
  for (std::size_t q = 0; q < f.equations.size(); ++q)
    if (f.equations[q] == "E_xghgdA" && f.equation_sets[q].size() == 4 && f.equation_rows[q] > 0) fuels = elements(f.equation_sets[q][1]);
  std::vector<bool> marked;
  for (std::size_t v = 0; v < f.variables.size(); ++v) {
    const std::vector<std::int32_t>& sets = f.variable_sets[v];
    const std::vector<std::string>* comm = sets.size() == 2 ? elements(sets[0]) : nullptr;
    const bool price = fuels != nullptr && comm != nullptr && !comm->empty() && f.variables[v] == "pds";
    for (std::int64_t k = 0; k < f.components[v]; ++k)
      marked.push_back(price && std::find(fuels->begin(), fuels->end(), (*comm)[static_cast<std::size_t>(k) % comm->size()]) != fuels->end());
  }
  return marked;
}

std::vector<std::string> price_report(const EquationsFile& f, const NumericClosure& n, std::size_t most) {
  std::vector<std::string> out;
  if (n.prices_taken > 0) {
    char c[32];
    std::snprintf(c, sizeof c, "%.3g", n.condition_before);
    out.push_back(std::to_string(n.prices_taken) + " prices and values exchanged for other columns (condition estimate " + c +
                  " before)");
    // By variable: the prices kept, and the columns given up in their place.
    std::map<std::string, std::int32_t> kept, given;
    auto name = [&](std::int32_t c) { const std::string l = column_label(f, c); return l.substr(0, l.find('(')); };
    for (const auto& [price, other] : n.exchanges) ++kept[name(price)], ++given[name(other)];
    for (const auto* m : {&kept, &given}) {
      std::string line = m == &kept ? "  prices kept:" : "  given up in their place:";
      for (const auto& [v, k] : *m) line += " " + v + " " + std::to_string(k) + ",";
      line.pop_back();
      out.push_back(line);
    }
    // By pair: which kind of column took each kind of price.
    std::map<std::pair<std::string, std::string>, std::int32_t> pairs;
    for (const auto& [price, other] : n.exchanges) ++pairs[{name(price), name(other)}];
    std::string line = "  by pair (price kept / column given up):";
    for (const auto& [p, k] : pairs) line += " " + p.first + "/" + p.second + " " + std::to_string(k) + ",";
    line.pop_back();
    out.push_back(line);
  }
  if (n.numeraire > 0) out.push_back("numeraire: " + column_label(f, n.numeraire) + ", the held price of most entries, in place of the role's");
  for (const PriceDependency& d : n.prices_left) {
    std::string line = "price left exogenous: " + column_label(f, d.column) + ", on";
    for (std::size_t k = 0; k < d.weights.size() && k < most; ++k) {
      char w[32];
      std::snprintf(w, sizeof w, " %.3g", d.weights[k].second);
      line += (k ? ", " : " ") + column_label(f, d.weights[k].first) + w;
    }
    out.push_back(line);
  }
  return out;
}

std::vector<char> variable_types(const std::filesystem::path& axt, const EquationsFile& f) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(axt, ec)) return {};
  const std::vector<axgen::Header> hs = read_har(axt.string());
  const axgen::Header* names = find(hs, "VCNM");
  const axgen::Header* kinds = find(hs, "VCVT");
  if (names == nullptr || kinds == nullptr) return {};
  std::string letters;
  for (const std::string& t : kinds->strings) letters += t;
  std::map<std::string, char> by_name;
  for (std::size_t k = 0; k < names->strings.size() && k < letters.size(); ++k) {
    std::string n = names->strings[k];
    while (!n.empty() && n.back() == ' ') n.pop_back();
    by_name[n] = letters[k];
  }
  std::vector<char> out;
  for (const std::string& v : f.variables) {
    const auto t = by_name.find(v);
    out.push_back(t == by_name.end() ? 'n' : t->second);
  }
  return out;
}

int check_closure(const std::string& eqfile, const std::string& cmf, std::ostream& out, std::ostream& err) {
  try {
    const EquationsFile f = read_equations_file(eqfile);
    const std::vector<bool> flags =
        cmf.empty() ? closure_columns(f, role_closure(file_variables(f))) : command_file_closure(f, cmf);
    const Matching m = match_closure(f.pattern, flags);
    // The counts, the parts, then the unmatched rows and columns one by one.
    std::vector<std::string> lines = transversal_report(f, m, 1000);
    const std::vector<std::string> parts = determined_parts(f, flags, m);
    lines.insert(lines.begin() + 1, parts.begin(), parts.end());
    for (const std::string& line : lines) out << line << "\n";
    return m.complete() ? 0 : 1;
  } catch (const Error& e) {
    err << e.what() << "\n";
    return 1;
  }
}

std::string model_mismatch(const EquationsFile& f, const std::vector<axgen::Header>& axt) {
  const std::vector<std::string> none;
  auto texts = [&](std::string_view name) -> const std::vector<std::string>& {
    const axgen::Header* h = find(axt, name);
    return h ? h->strings : none;
  };
  const std::vector<std::int32_t> no_ints;
  auto ints = [&](std::string_view name) -> const std::vector<std::int32_t>& {
    const axgen::Header* h = find(axt, name);
    return h ? h->ints : no_ints;
  };
  const std::vector<std::string>& names = texts("STNM");
  const std::vector<std::int32_t>& bound = ints("SZUB");
  const std::vector<std::int32_t>& address = ints("ELAD");
  const std::vector<std::string>& elements = texts("STEL");
  std::string status;
  for (const std::string& t : texts("ELST")) status += t;
  auto file_set = [&](const std::string& name) {
    return static_cast<std::size_t>(std::find(f.set_names.begin(), f.set_names.end(), name) - f.set_names.begin());
  };
  // The sets the table lists: the run has their size and elements.
  for (std::size_t s = 0; s < names.size() && s < status.size() && s < bound.size() && s < address.size(); ++s) {
    if (status[s] != 'f') continue;
    const std::size_t q = file_set(names[s]);
    if (q == f.set_names.size()) return "set " + names[s] + ", which the Equations file lacks";
    const std::vector<std::string>& run = f.set_elements[q];
    const std::int64_t size = q < f.set_sizes.size() ? f.set_sizes[q] : static_cast<std::int64_t>(run.size());
    if (size != bound[s])
      return "set " + names[s] + " has " + std::to_string(bound[s]) + " elements in the model, " + std::to_string(size) +
             " in the Equations file";
    for (std::size_t k = 0; k < run.size(); ++k) {
      const std::size_t at = static_cast<std::size_t>(address[s] - 1) + k;
      if (address[s] >= 1 && at < elements.size() && elements[at] != run[k])
        return "set " + names[s] + " holds " + elements[at] + " at " + std::to_string(k + 1) + " in the model, " + run[k] +
               " in the Equations file";
    }
  }
  // Each variable and equation of the file, over the same sets by name.
  auto set_list = [](const std::vector<std::string>& set_names, const std::vector<std::int32_t>& sets) {
    std::string t;
    for (std::int32_t n : sets)
      t += (t.empty() ? "" : "*") + (n >= 1 && static_cast<std::size_t>(n) <= set_names.size() ? set_names[static_cast<std::size_t>(n - 1)]
                                                                                                : std::to_string(n));
    return t.empty() ? std::string("no set") : t;
  };
  auto blocks = [&](const char* what, const std::vector<std::string>& file_names, const std::vector<std::vector<std::int32_t>>& file_sets,
                    std::string_view nm, std::string_view in, std::string_view sn) -> std::string {
    if (find(axt, nm) == nullptr) return "";  // a table without them: nothing to compare
    const std::vector<std::string>& model = texts(nm);
    const std::vector<std::vector<std::int32_t>> model_sets = runs(ints(in), ints(sn), std::string(what) + "s of the model");
    for (std::size_t v = 0; v < file_names.size(); ++v) {
      const auto at = std::find(model.begin(), model.end(), file_names[v]);
      if (at == model.end()) return std::string(what) + " " + file_names[v] + ", which the model lacks";
      const std::size_t m = static_cast<std::size_t>(at - model.begin());
      const std::string here = set_list(f.set_names, file_sets[v]);
      const std::string there = m < model_sets.size() ? set_list(names, model_sets[m]) : here;
      if (here != there) return std::string(what) + " " + file_names[v] + " is over " + there + " in the model, " + here + " in the Equations file";
    }
    return "";
  };
  if (std::string d = blocks("variable", f.variables, f.variable_sets, "VCNM", "VNIN", "VSTN"); !d.empty()) return d;
  return blocks("equation", f.equations, f.equation_sets, "EQNM", "ENIN", "ESTN");
}

int repair_command_file(const std::string& eqfile, const std::string& cmf, std::ostream& out, std::ostream& err, bool one_numeraire,
                        const std::vector<std::string>& hold) {
  try {
    const EquationsFile f = read_equations_file(eqfile);
    // The Equations file must be of the Command file's model and database (the auxiliary table beside
    // it lists the sets whose size the data cannot change): one of another size fits no closure written
    // for it, yet its larger variables would take every component the Command file names.
    const std::filesystem::path axt = std::filesystem::path(cmf).parent_path() / "fenmor.axt";
    std::error_code absent;
    if (std::filesystem::is_regular_file(axt, absent))
      if (const std::string d = model_mismatch(f, read_har(axt.string())); !d.empty())
        throw Error("E-The Command file \"" + cmf + "\" is not for the Equations file \"" + eqfile + "\" (its model, " +
                    axt.string() + ", differs): " + d);
    const std::vector<bool> held = held_columns(f, hold);
    std::vector<bool> given = command_file_closure(f, cmf);
    for (std::size_t j = 0; j < given.size(); ++j) given[j] = given[j] || held[j];
    const CommandFile file = read_command_file(cmf);
    std::vector<std::string> shocked;
    for (const Statement& s : file.statements)
      if (is_statement(s, "shock") && s.words.size() > 1) shocked.push_back(s.words[1]);
    // The exogenous statements give way to the repair's, written before the first "rest endogenous".
    std::vector<bool> dropped(file.lines.size(), false);
    std::size_t rest = file.lines.size();
    for (const Statement& s : file.statements) {
      if (is_statement(s, "exogenous")) {
        for (std::size_t l = s.first; l <= s.last; ++l) {
          if (file.shared[l])
            throw Error("E-Line " + std::to_string(l + 1) + " of \"" + cmf +
                        "\" holds an exogenous statement and another: the repair rewrites only statements on lines of their own");
          dropped[l] = true;
        }
      }
      else if (rest == file.lines.size() && rest_endogenous(s))
        rest = s.first;
    }
    if (rest == file.lines.size()) throw Error("E-\"" + cmf + "\" has no \"rest endogenous\" statement");
    // The preference of each column by its variable's role; the numeraire is freed by the
    // structural repair last of all, by the numerical one never. With one_numeraire the kinds
    // (value, price, quantity) from the auxiliary table beside the Command file.
    const std::vector<char> level_types = variable_types(std::filesystem::path(cmf).parent_path() / "fenmor.axt", f);
    std::vector<char> types;
    if (one_numeraire) {
      types = level_types;
      if (types.empty()) throw Error("E-No auxiliary table fenmor.axt beside \"" + cmf + "\": the variables' kinds are not known");
    }
    std::vector<std::int32_t> preference, numeric_preference;
    std::vector<char> kind;
    for (std::size_t v = 0; v < f.variables.size(); ++v) {
      const std::string& n = f.variables[v];
      std::int32_t rank = 0;
      const Role role = role_of(n);
      switch (role) {
        case Role::slack: rank = 1; break;
        case Role::preference: rank = 2; break;
        case Role::technology: rank = 3; break;
        case Role::tax: rank = 4; break;
        case Role::endowment: rank = 5; break;
        case Role::population: rank = 6; break;
        case Role::numeraire: rank = 8; break;
        default: break;
      }
      if (std::find(shocked.begin(), shocked.end(), n) != shocked.end() && role != Role::numeraire) rank = 7;
      // A held column as the numeraire: the structural pass frees it last of all, the numerical one never.
      for (std::int32_t q = 0; q < f.components[v]; ++q) {
        const bool keep = held[preference.size()];
        preference.push_back(keep ? 8 : rank);
        numeric_preference.push_back(role == Role::numeraire || keep ? kNeverFreed : rank);
      }
      const std::size_t k = static_cast<std::size_t>(f.components[v]);
      if (!types.empty()) kind.insert(kind.end(), k, role == Role::numeraire ? kNumeraireKind : types[v]);
    }
    std::vector<bool> flags = repair_closure(f.pattern, given, preference);
    // Numerically: the given closure's endogenous columns first, then the others by role. Rows that
    // depend on the others leave every closure singular: the structurally repaired one is written,
    // the dependencies named, and the repair fails.
    std::string numeric;
    bool dependent_rows = false;
    std::int32_t moved_numeraire = 0;  // the price held as the numeraire in place of the role's
    if (!f.values.empty()) {
      // Down to 1e-6: from scale 4 on a few rows (greenhouse-gas rows of activities whose data
      // repeat) are spanned only there, still far above the rounding of an exact dependency (some
      // 1e-8 of the entries).
      // The trade flows from the region before each destination (which the role closure holds) are
      // offered among the endogenous columns, and in a second pass after them: the better conditioned
      // of the two closures is kept (at three regions the first, which frees c1's market in r1, where
      // the government's imports, free through v272, need a free source; from nine regions on the
      // second). In both passes so is every variable that an equation of its name explains, held
      // whole without a role (qo and pds, which the role closure holds where no market sets them). A
      // held column (--hold) stays held.
      // The fuels' domestic prices after the others of their size: the two prices the repair frees
      // beside the margin's then lie outside the emission accounts (at scale 2 c4's and c5's in r1,
      // 1.41e6 exactly against 1.83e6). So with one numeraire, whose exchanges start from the
      // closure this pass keeps: in position order the pass at scale 2 held three more pds and traded
      // 29 trade flows for 25 others, and the exchanges ended at 2.22e6 exactly from there; in this
      // order they start from the default's closure and end at 1.39e6. With one numeraire the held
      // pds of a repaired closure are offered as the role closure's whole ones are, so that both
      // come to one closure.
      const std::vector<bool> fuels = fuel_prices(f);
      const std::vector<bool> late = late_flows(f);
      std::vector<bool> offered = given;
      for (std::size_t j = 0; j < offered.size() && j < late.size(); ++j)
        if (late[j] && !held[j]) offered[j] = false;
      for (std::size_t v = 0, col = 0; v < f.variables.size(); col += static_cast<std::size_t>(f.components[v]), ++v) {
        const std::string& name = f.variables[v];
        const std::size_t end = col + static_cast<std::size_t>(f.components[v]);
        bool whole = end > col;
        for (std::size_t j = col; j < end; ++j) whole = whole && given[j];
        if (!(whole || (one_numeraire && name == "pds")) || role_of(name) != Role::endogenous ||
            std::none_of(f.equations.begin(), f.equations.end(), [&](const std::string& e) { return explains(e, name, true); }))
          continue;
        for (std::size_t j = col; j < end; ++j)
          if (!held[j]) offered[j] = false;
      }
      const std::vector<bool> early = kept_outputs(f, given);
      NumericClosure n = numeric_closure(f.pattern, f.values, offered, numeric_preference, 1e-3, 1e-6, kind, {}, early, fuels);
      std::string order;
      if (std::find(late.begin(), late.end(), true) != late.end()) {
        NumericClosure m = numeric_closure(f.pattern, f.values, offered, numeric_preference, 1e-3, 1e-6, kind, late, early, fuels);
        // Estimates within 1 percent are a tie (the estimate itself can stop short by more): the
        // late flows are kept then, so that the choice does not turn on the last figures of two
        // estimates of one mode (at scale 3 the technology shock passes only with the late ones).
        const bool better = m.rank == f.pattern.rows && (n.rank < f.pattern.rows || m.condition < 1.01 * n.condition);
        char c[32];
        std::snprintf(c, sizeof c, "%.3g", m.condition);
        order = std::string("trade flows from the region before the destination offered last: ") +
                (m.rank == f.pattern.rows ? std::string("condition estimate ") + c : "numerical rank " + std::to_string(m.rank)) +
                (better ? ", kept\n" : ", not kept\n");
        if (better) n = std::move(m);
      }
      // Given up: the given closure's endogenous columns that the repair fixes.
      n.dependent.clear();
      for (std::size_t j = 0; j < given.size(); ++j)
        if (!given[j] && n.exogenous[j]) n.dependent.push_back(static_cast<std::int32_t>(j + 1));
      char tol[32], cond[32];
      std::snprintf(tol, sizeof tol, "%g", n.tolerance);
      std::snprintf(cond, sizeof cond, "%.3g", n.condition);
      numeric = "numerical rank " + std::to_string(n.rank) + " of " + std::to_string(f.pattern.rows) + " rows (tolerance " +
                tol + (n.rank == f.pattern.rows ? std::string(", condition estimate ") + cond : std::string()) + "), " +
                std::to_string(n.dependent.size()) + " dependent columns given up\n" + order;
      for (const std::string& line : dependency_report(f, n)) numeric += line + "\n";
      for (const std::string& line : price_report(f, n)) numeric += line + "\n";
      // A nearly singular choice is still written (the closest the greedy pass came), but fails.
      if (n.rank == f.pattern.rows) flags = n.exogenous, moved_numeraire = n.numeraire;
      dependent_rows = n.rank < f.pattern.rows || n.nearly_singular();
    }
    // The statements: a variable whole, or its runs of exogenous components, twenty runs a statement.
    std::string text;
    std::size_t col = 0;
    for (std::size_t v = 0; v < f.variables.size(); ++v) {
      const std::size_t n = static_cast<std::size_t>(f.components[v]);
      std::vector<std::string> runs;
      std::size_t k = 0, exo = 0;
      while (k < n) {
        if (!flags[col + k]) {
          ++k;
          continue;
        }
        std::size_t e = k;
        while (e + 1 < n && flags[col + e + 1]) ++e;
        runs.push_back(e == k ? std::to_string(k + 1) : std::to_string(k + 1) + "-" + std::to_string(e + 1));
        exo += e - k + 1;
        k = e + 1;
      }
      if (exo == n && n > 0) text += "exogenous " + f.variables[v] + " ;\n";
      else
        for (std::size_t r = 0; r < runs.size(); r += 20) {
          std::string list;
          for (std::size_t q = r; q < runs.size() && q < r + 20; ++q) list += (q > r ? "," : "") + runs[q];
          text += "exogenous " + f.variables[v] + " " + list + " ;\n";
        }
      col += n;
    }
    std::string written;
    for (std::size_t l = 0; l < file.lines.size(); ++l) {
      if (l == rest) written += text;
      if (!dropped[l]) written += file.lines[l] + "\n";
    }
    // The Command file is replaced whole or not at all: the new text goes to a file beside it, which
    // then takes its name, so that a refused write (a full disk) leaves the file as it was.
    std::error_code ec;
    const std::filesystem::path target =
        std::filesystem::is_symlink(cmf, ec) ? std::filesystem::canonical(cmf, ec) : std::filesystem::path(cmf);
    // A name of its own, made afresh: a file or link already there under a fixed name was written through.
    // The process id in it tells the file of a repair that was killed, which goes here.
    const std::string leftover = target.filename().string() + ".repair.";
    for (std::filesystem::directory_iterator e(target.parent_path().empty() ? "." : target.parent_path(), ec), end;
         !ec && e != end; e.increment(ec)) {
      const std::string name = e->path().filename().string();
      const std::size_t dot = name.find('.', leftover.size());
      std::error_code k;
      if (name.starts_with(leftover) && dot != std::string::npos && name.size() == dot + 7 &&
          process_gone(std::string_view(name).substr(leftover.size(), dot - leftover.size())) &&
          e->is_regular_file(k) && !e->is_symlink(k))
        std::filesystem::remove(e->path(), k);
    }
    ec.clear();
    std::string temp = target.string() + ".repair." + std::to_string(static_cast<long>(::getpid())) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    bool ok = fd >= 0;
    if (ok) {
      ok = write_and_close(fd, written);
      if (ok) fio::keep_earlier_mode(temp, target.string());  // mkstemp made it private
      ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
      if (!ok) std::remove(temp.c_str());
    }
    if (!ok) throw Error("E-Unable to write \"" + cmf + "\"");
    const Matching m = match_closure(f.pattern, flags);
    std::size_t changed = 0;
    for (std::size_t j = 0; j < flags.size(); ++j) changed += flags[j] != given[j] ? 1 : 0;
    out << changed << " columns change kind\n" << numeric;
    for (const std::string& line : change_report(f, given, flags)) out << line << "\n";
    for (const std::string& line : change_kinds(f, given, flags)) out << "  " << line << "\n";
    if (!level_types.empty()) out << held_levels(f, flags, level_types, moved_numeraire) << "\n";
    for (const std::string& line : transversal_report(f, m, 1000)) out << line << "\n";
    return m.complete() && !dependent_rows ? 0 : 1;
  } catch (const Error& e) {
    err << e.what() << "\n";
    return 1;
  }
}

}  // namespace fensyn
