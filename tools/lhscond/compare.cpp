// Two left-hand sides as a run prints them under debug switch 170, compared entry by entry.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <ostream>
#include <sstream>
#include <string>

#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace lhscond {

namespace {

// Strips spaces at both ends and nothing else, so a tab stays. A line of spaces alone gives an
// empty string.
std::string trimmed(const std::string& line) {
  const std::size_t a = line.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return line.substr(a, line.find_last_not_of(' ') - a + 1);
}

// The integer a whole line holds, or false.
bool whole_number(const std::string& text, std::int64_t& value) {
  // Signs and blanks are refused along with the empty string. Eighteen digits fit in 64 bits
  // whatever they are, so stoll cannot overflow; on false, value keeps what it held.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) return false;
  value = std::stoll(text);
  return true;
}

std::string figure(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// The name of a label without its elements: "E_pw(c2)" gives "E_pw".
std::string name_of(const std::string& label) { return label.substr(0, label.find('(')); }

}  // namespace

// Gives one matrix for each "DEBG(170)." heading, in the order of the log. A log without such a
// heading gives an empty vector, while a block that breaks off or contradicts itself throws.
std::vector<Matrix> read_printed_lhs(const std::string& log) {
  // A folder or a device opens, but is no LOG: not one that prints no left-hand side.
  std::error_code ec;
  // With the error code these calls report instead of throwing. A path that does not exist passes
  // here and is refused by the open below.
  if (std::filesystem::exists(log, ec) && !std::filesystem::is_regular_file(log, ec))
    throw Error("E-\"" + log + "\" is not a regular file");
  std::ifstream in(log);
  if (!in) throw Error("E-Cannot read \"" + log + "\"");
  std::vector<Matrix> out;
  const auto fault = [&](const std::string& what) {
    return Error("E-\"" + log + "\": the left-hand side printed " + std::to_string(out.size() + 1) + " " + what);
  };
  // The reads inside the body take their lines from the same stream, so after a block the search
  // for the next heading goes on behind its last entry.
  for (std::string line; std::getline(in, line);) {
    if (trimmed(line) != "DEBG(170).") continue;
    if (!std::getline(in, line) || trimmed(line) != "(TOTROW+1) COLPTR values follow:")
      throw fault("has no column pointers");
    std::vector<std::int64_t> colptr;
    // The loop stops at the first line that is not a plain number and leaves it in line, where the
    // count of entries is then looked for.
    std::int64_t value = 0;
    while (std::getline(in, line) && whole_number(trimmed(line), value)) colptr.push_back(value);
    std::int64_t nz = 0, totrow = 0;
    // The casts are there because %lld needs long long, which need not be the type behind int64_t.
    if (std::sscanf(trimmed(line).c_str(), "LHSNZ=%lld, TOTROW=%lld.", reinterpret_cast<long long*>(&nz),
                    reinterpret_cast<long long*>(&totrow)) != 2)
      throw fault("has no count of its entries");
    // The pointers count from 1, and the last is one past the last entry. For 3 rows and 5
    // entries, 1 3 4 6 passes: four pointers, first 1, last 5 + 1. The size is tested before front
    // and back, so neither is taken from an empty vector. The walk over the entries relies on all
    // of this to stay inside colptr.
    if (totrow < 1 || static_cast<std::int64_t>(colptr.size()) != totrow + 1 || colptr.front() != 1 ||
        colptr.back() != nz + 1 || !std::is_sorted(colptr.begin(), colptr.end()))
      throw fault("has column pointers that do not fit its " + std::to_string(nz) + " entries");
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(nz));
    // The column moves forward as k reaches the next pointer. With 1 3 4 6, entries 1 and 2 are in
    // column 0, entry 3 in column 1, entries 4 and 5 in column 2. Equal neighbouring pointers are
    // an empty column, which the while passes over; the last pointer, nz + 1, exceeds every k and
    // stops it.
    std::int32_t col = 0;
    for (std::int64_t k = 1; k <= nz; ++k) {
      double v = 0;
      long long row = 0;
      char rest = 0;
      // The %c matches only if something follows the row number, making the result 3. Exactly 2
      // thus means a value, a row and nothing else on the line.
      if (!std::getline(in, line) || std::sscanf(line.c_str(), " %lf %lld %c", &v, &row, &rest) != 2 || row < 1 ||
          row > totrow)
        throw fault("ends before its entry " + std::to_string(k) + " or holds a bad one");
      while (colptr[static_cast<std::size_t>(col) + 1] <= k) ++col;
      // The step's entries are single-precision values; nine digits give each back exactly.
      entries.push_back({static_cast<std::int32_t>(row - 1), col, static_cast<double>(static_cast<float>(v))});
    }
    // from_entries sorts the entries and adds up those at a repeated position. It throws if there
    // are fewer entries than rows.
    out.push_back(from_entries(static_cast<std::int32_t>(totrow), static_cast<std::int32_t>(totrow), std::move(entries)));
  }
  return out;
}

namespace {

// Every position either of two matrices of one order holds, column by column in ascending rows (as
// from_entries sorts them): f(row, column, value in a, value in b, in a, in b), 0 where one lacks it.
template <typename F>
void each_position(const Matrix& a, const Matrix& b, F&& f) {
  for (std::int32_t j = 0; j < a.n; ++j) {
    std::int64_t p = a.start[j], q = b.start[j];
    while (p < a.start[j + 1] || q < b.start[j + 1]) {
      // A column that is used up gives row n, beyond every real row, so the other matrix is taken
      // until it ends too. With n = 4, rows 0 and 2 in a and rows 2 and 3 in b give calls for 0 (a
      // alone), 2 (both) and 3 (b alone).
      const std::int32_t ra = p < a.start[j + 1] ? a.row[p] : a.n, rb = q < b.start[j + 1] ? b.row[q] : b.n;
      if (ra == rb) f(ra, j, a.value[p++], b.value[q++], true, true);
      else if (ra < rb) f(ra, j, a.value[p++], 0.0, true, false);
      else f(rb, j, 0.0, b.value[q++], false, true);
    }
  }
}

}  // namespace

Difference compare(const Matrix& a, const Matrix& b, const Labels& labels, double tolerance, Scale how) {
  if (a.n != b.n) throw Error("E-The left-hand sides have " + std::to_string(a.n) + " and " + std::to_string(b.n) + " rows");
  Difference d;
  d.entries = {a.entries(), b.entries()};
  // Each entry's difference over its row's largest magnitude in either, or times the row's and the
  // column's factors equilibrating the larger magnitudes of the two.
  std::vector<double> largest(static_cast<std::size_t>(a.n), 0.0), row_scale, col_scale;
  // Both matrices are measured with one pair of scales, taken from a matrix that holds the larger
  // magnitude at each position. That matrix is scaled in place and dropped; its factors are what
  // is kept.
  if (how == Scale::equilibrated) {
    std::vector<Entry> larger;
    larger.reserve(static_cast<std::size_t>(std::max(a.entries(), b.entries())));
    each_position(a, b, [&](std::int32_t i, std::int32_t j, double x, double y, bool, bool) {
      larger.push_back({i, j, std::max(std::fabs(x), std::fabs(y))});
    });
    Matrix m = from_entries(a.n, a.n, std::move(larger));
    Scaling s = equilibrate(m);
    row_scale.swap(s.row_scale);
    col_scale.swap(s.col_scale);
  } else {
    // Where a row holds 4 and -5 in a, and 4 and -8 in b, its largest is 8, and the second entry's
    // difference counts as 3 / 8 = 0.375.
    for (const Matrix* m : {&a, &b})
      for (std::int64_t e = 0; e < m->entries(); ++e)
        largest[static_cast<std::size_t>(m->row[e])] = std::max(largest[static_cast<std::size_t>(m->row[e])], std::fabs(m->value[e]));
  }
  // Holds places in d.blocks, not pointers, because push_back may move the blocks.
  std::map<std::pair<std::string, std::string>, std::size_t> at;
  const auto note = [&](std::int32_t i, std::int32_t j, double x, double y, bool in_a, bool in_b) {
    const auto r = static_cast<std::size_t>(i);
    // Stays 0 for a row whose entries are zero in both matrices, which avoids a division by zero.
    double off = 0;
    if (how == Scale::equilibrated) off = std::fabs(x - y) * row_scale[r] * col_scale[static_cast<std::size_t>(j)];
    else if (largest[r] > 0) off = std::fabs(x - y) / largest[r];
    // Counted before the tolerance is applied, so common and alone together cover every position.
    // A stored zero counts as present, and a tiny entry held by one side can be alone without
    // differing.
    if (in_a && in_b) ++d.common;
    if (in_a != in_b) ++(in_a ? d.alone.first : d.alone.second);
    if (off <= tolerance) return;
    ++d.differing;
    // Dropping the elements gathers the entries of one equation and variable from all over the
    // mesh into one block.
    const auto key = std::pair{name_of(labels.row(i)), name_of(labels.column(j))};
    auto it = at.find(key);
    if (it == at.end()) {
      it = at.emplace(key, d.blocks.size()).first;
      Difference::Block blk;
      blk.equation = key.first;
      blk.variable = key.second;
      d.blocks.push_back(blk);
    }
    Difference::Block& blk = d.blocks[it->second];
    ++blk.entries;
    // The first entry of a block is recorded whatever its size; among equal differences the one
    // met first stays.
    if (off > blk.largest || blk.entries == 1) {
      blk.largest = off;
      blk.row = labels.row(i);
      blk.column = labels.column(j);
      // NAN marks the side that has no entry, so that print_difference can write "none" instead of
      // a 0 that could have been stored.
      blk.values = {in_a ? x : NAN, in_b ? y : NAN};
    }
  };
  each_position(a, b, note);
  // Blocks with equal largest differences keep the order in which the column by column walk met
  // them.
  std::stable_sort(d.blocks.begin(), d.blocks.end(),
                   [](const Difference::Block& x, const Difference::Block& y) { return x.largest > y.largest; });
  return d;
}

// Works in three steps: find the coefficients written by gated rows alone, carry that origin on to
// the coefficients computed from them, then list which coefficients each equation and variable
// reads.
FirstPass first_pass_coefficients(const std::string& tables) {
  const fensyn::Program p = fensyn::read_program_stretches(tables);
  FirstPass f;
  // The coefficient a formula writes: its storage, "c" and the number.
  const auto written = [](const fensyn::Row& r) {
    // A six-character name such as "c00123" gives 123. Anything else gives 0, which the callers
    // take as no coefficient.
    return r.kind == "fm" && r.sets.size() == 6 && r.sets[0] == 'c' ? std::stoi(r.sets.substr(1)) : 0;
  };
  std::map<std::int32_t, bool> all_gated;
  for (const fensyn::Row& r : p.rows)
    if (const std::int32_t c = written(r); c > 0) {
      // A single ungated write is enough to clear the flag, wherever it stands among the rows. The
      // name kept is the last one that is not empty.
      const auto [it, fresh] = all_gated.emplace(c, r.gated);
      if (!fresh) it->second = it->second && r.gated;
      if (!r.name.empty()) f.names[c] = r.name;
    }
  for (const auto& [c, gated] : all_gated)
    if (gated) f.origin[c] = c;
  // The coefficients worked out on every pass from them, the statement program swept until nothing
  // more is found (a LOOP's body reads what later statements of it write).
  for (bool more = true; more;) {
    more = false;
    for (const fensyn::Row& r : p.rows) {
      const std::int32_t c = written(r);
      // A coefficient gets its origin once, so every further sweep needs a new find and the loop
      // ends even where coefficients read each other.
      if (c <= 0 || f.origin.count(c)) continue;
      for (std::int32_t x : r.reads)
        if (const auto it = f.origin.find(x); it != f.origin.end()) {
          // The origin is copied, not the coefficient read: if 5 is gated, 9 reads 5 and 12 reads
          // 9, both 9 and 12 get 5. Where several reads have an origin, the first counts.
          f.origin[c] = it->second;
          more = true;
          break;
        }
    }
  }
  for (const fensyn::ModelEquation& e : fensyn::model_equations())
    for (const fensyn::ModelPlace& pl : e.places)
      if (pl.routine != 0) {
        // The pair is entered even if the place lists no coefficients; print_difference tells a
        // generic record by the pair's absence here.
        std::vector<std::int32_t>& reads = f.reads[{e.name, pl.variable_name}];
        for (std::int32_t c : pl.coefs)
          if (std::find(reads.begin(), reads.end(), c) == reads.end()) reads.push_back(c);
      }
  return f;
}

void add_generic_records(FirstPass& first, const std::vector<fensyn::GenericRecord>& records,
                         const fensyn::EquationsFile& equations) {
  // Numbers count from 1, and one out of range gives an empty name. Padding is trimmed because
  // these names serve as keys that are looked up by a block's names.
  const auto name = [](const std::vector<std::string>& names, std::int32_t n) {
    return n >= 1 && n <= static_cast<std::int32_t>(names.size()) ? trimmed(names[static_cast<std::size_t>(n - 1)])
                                                                  : std::string();
  };
  for (const fensyn::GenericRecord& g : records) {
    if (g.coef <= 0) continue;  // a constant's entries
    std::vector<std::int32_t>& coefs = first.generic[{name(equations.equations, g.equation), name(equations.variables, g.variable)}];
    if (std::find(coefs.begin(), coefs.end(), g.coef) == coefs.end()) coefs.push_back(g.coef);
  }
}

// Coefficient 12 without a known name is written "c (12)".
std::string FirstPass::name(std::int32_t c) const {
  const auto it = names.find(c);
  return (it == names.end() ? std::string("c") : it->second) + " (" + std::to_string(c) + ")";
}

// Merges both lists, those of the model equations first, without duplicates and limited to
// coefficients with an origin. A pair in neither list gives an empty result.
std::vector<std::int32_t> FirstPass::built_from(const std::string& equation, const std::string& variable) const {
  std::vector<std::int32_t> out;
  for (const auto* from : {&reads, &generic})
    if (const auto it = from->find({equation, variable}); it != from->end())
      for (std::int32_t c : it->second)
        if (origin.count(c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

void print_difference(const Difference& d, double tolerance, std::ostream& out, const FirstPass* first, Scale how) {
  out << "entries " << d.entries.first << " and " << d.entries.second << ", " << d.common << " at the same positions, "
      << d.alone.first << " and " << d.alone.second << " alone\n";
  out << "entries that differ by more than " << figure(tolerance)
      << (how == Scale::equilibrated ? " with rows and columns equilibrated: " : " of their row's largest: ") << d.differing
      << "\n";
  for (const Difference::Block& b : d.blocks) {
    const auto value = [](double v) { return std::isnan(v) ? std::string("none") : figure(v); };
    out << b.equation << " " << b.variable << ": " << b.entries << ", largest " << figure(b.largest) << " at " << b.row
        << " " << b.column << " (" << value(b.values.first) << " and " << value(b.values.second) << ")";
    if (first) {
      const std::vector<std::int32_t> from = first->built_from(b.equation, b.variable);
      if (first->reads.count({b.equation, b.variable}) == 0) out << "; a generic record";
      for (std::size_t k = 0; k < from.size(); ++k) {
        // at cannot fail here, since built_from returns only coefficients that have an origin.
        const std::int32_t c = from[k], o = first->origin.at(c);
        out << (k == 0 ? "; from the first pass: " : ", ") << first->name(c);
        // A coefficient set on the first pass is its own origin, so the source is added for
        // derived ones alone.
        if (o != c) out << " from " << first->name(o);
      }
    }
    out << "\n";
  }
  if (!first) return;
  // Counts blocks, not entries.
  std::int64_t others = 0;
  for (const Difference::Block& b : d.blocks)
    if (first->built_from(b.equation, b.variable).empty()) ++others;
  out << "blocks that differ built from no coefficient set on the first pass only: " << others << "\n";
}

}  // namespace lhscond
