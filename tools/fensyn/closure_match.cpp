// The count's closure made structurally nonsingular by a matching: the first step's pattern foreseen
// from the blocks in layers of how sure an entry is (a generic record's constant, a compiled block's
// at the row's own elements, at some of them, anywhere its loops reach), the rows matched to the
// endogenous columns by the surer layers first, the columns no row takes exogenous and, where rows
// are left, columns the count fixed or role columns freed to take them.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/transversal.hpp"

namespace fensyn {
namespace {

// The elements of set n at the run's sizes; nullopt where they are not known before the run.
std::optional<std::vector<std::string>> elements(const Simulation& s, const Database& db, std::int32_t n) {
  const SetData& set = db.set(n);
  if (set.product_of.size() == 2) {
    const auto a = elements(s, db, set.product_of[0]), b = elements(s, db, set.product_of[1]);
    if (!a || !b) return std::nullopt;
    std::vector<std::string> out;
    for (const std::string& y : *b)
      for (const std::string& x : *a) out.push_back(x + "\x1f" + y);
    return out;
  }
  if (!set.product_of.empty()) return std::nullopt;
  if (set.condition == 0 || set.known) return set.elements;
  const auto it = s.run_members.find(n);
  if (it == s.run_members.end()) return std::nullopt;
  return it->second;
}

using Names = std::vector<std::string>;

// A column's entries: the row above four bits of how sure the entry is (a layer, kOwn added).
using Entries = std::vector<std::uint32_t>;

// How sure an entry is, the layers of ForeseenPattern (each holds the ones before it); kOwn marks a
// sure or likely entry of the variable its equation explains.
constexpr int kSure = 0, kLikely = 1, kPartly = 2, kAny = 3, kOwn = 8;

// A column's entries sorted by row, each row once: the surest layer its entries reach, kOwn where any
// is the explained variable's.
void merge_rows(Entries& col) {
  std::sort(col.begin(), col.end());
  std::size_t w = 0;
  for (std::size_t i = 0; i < col.size(); ++i) {
    const std::uint32_t k = col[i] & 15;
    if (w == 0 || col[w - 1] >> 4 != col[i] >> 4) {
      col[w++] = col[i];
      continue;
    }
    const std::uint32_t m = col[w - 1] & 15, own = (m | k) & kOwn;
    col[w - 1] = (col[w - 1] & ~15U) | std::min(m & 7, k & 7) | own;
  }
  col.resize(w);
}

// Position of name in a list, -1 where absent.
std::int64_t position(const Names& list, const std::string& name) {
  const auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<std::int64_t>(it - list.begin());
}

// Whether a generic record's entry is sure at these block elements: a constant entry, or a read
// coefficient that is nonzero there (nullopt: its value is worked out at run time).
std::optional<bool> generic_entry(const Simulation& s, const Database& db, const BlockData& b, const std::vector<const Names*>& index_sets,
                                  const std::vector<std::size_t>& at) {
  if (b.coef == 0) return b.own || b.fixed_entry || b.constant != 0.0F;
  const CoefData& c = db.coef(b.coef);
  if (c.reals.empty()) return std::nullopt;
  std::size_t k = 0, stride = 1;
  for (std::size_t j = 0; j < c.sets.size(); ++j) {
    const std::size_t idx = b.coef_pos.empty() ? j : static_cast<std::size_t>(b.coef_pos[j] - 1);
    if (idx >= at.size()) return std::nullopt;
    const auto own = elements(s, db, c.sets[j]);
    if (!own) return std::nullopt;
    const std::int64_t p = position(*own, (*index_sets[idx])[at[idx]]);
    if (p < 0) return false;
    k += static_cast<std::size_t>(p) * stride;
    stride *= own->size();
  }
  return k < c.reals.size() ? std::optional<bool>(c.reals[k] != 0.0F) : std::nullopt;
}

// Compiled blocks whose entries a sign test on read data decides, row by row: the entry is made
// where the coefficient at the row's elements (summed over its first argument with `sum_first`) is
// positive, or, with `positive` false, where it is 0 or less. `variable` empty: every block of the
// equation but those its other rules name.
struct SignTest {
  std::string_view equation, variable;
  std::int32_t coef;
  bool sum_first, positive;
};
constexpr std::int32_t kEvfb = 37, kMakes = 39;
constexpr SignTest kSignTests[] = {
    // pes = pe where EVFB is positive, qes = 0 elsewhere.
    {"E_qes1", "qes", kEvfb, false, false},
    {"E_qes1", "", kEvfb, false, true},
    // qfe - qes = 0 where EVFB is positive, peb = 0 elsewhere.
    {"E_peb1", "peb", kEvfb, false, false},
    {"E_peb1", "", kEvfb, false, true},
    {"E_peb3", "peb", kEvfb, false, false},
    {"E_peb3", "", kEvfb, false, true},
    // The zero profit where the activity makes something (MAKES summed over the commodities), qo = 0
    // elsewhere.
    {"E_qo1", "qo", kMakes, true, false},
    {"E_qo1", "", kMakes, true, true},
};

const SignTest* sign_test(std::string_view eq, std::string_view var) {
  const SignTest* any = nullptr;
  for (const SignTest& t : kSignTests)
    if (t.equation == eq) {
      if (t.variable == var) return &t;
      if (t.variable.empty()) any = &t;
    }
  return any;
}

// Whether a sign test lets the entry of a row be made (nullopt: the data do not tell).
std::optional<bool> passes(const Simulation& s, const Database& db, const SignTest& t, const std::vector<const Names*>& rows,
                           const std::vector<std::size_t>& at) {
  const CoefData& c = db.coef(t.coef);
  if (c.reals.empty()) return std::nullopt;
  std::vector<std::optional<Names>> own;
  for (std::int32_t n : c.sets) own.push_back(elements(s, db, n));
  if (std::any_of(own.begin(), own.end(), [](const auto& o) { return !o.has_value(); })) return std::nullopt;
  const std::size_t lead = t.sum_first ? 1 : 0;
  if (c.sets.size() != rows.size() + lead) return std::nullopt;
  std::size_t base = 0, stride = t.sum_first ? own[0]->size() : 1;
  for (std::size_t k = lead; k < c.sets.size(); ++k) {
    const std::int64_t p = position(*own[k], (*rows[k - lead])[at[k - lead]]);
    if (p < 0) return std::nullopt;
    base += static_cast<std::size_t>(p) * stride;
    stride *= own[k]->size();
  }
  double v = 0.0;
  for (std::size_t j = 0; j < (t.sum_first ? own[0]->size() : 1); ++j)
    if (base + j < c.reals.size()) v += static_cast<double>(c.reals[base + j]);
  return t.positive ? v > 0.0 : v <= 0.0;
}

}  // namespace

std::optional<ForeseenPattern> foreseen_pattern(const Simulation& s, const Database& db, bool widest_only) {
  ForeseenPattern out;
  std::vector<std::optional<Names>> set_cache(db.sets.size() + 1);
  std::vector<char> cached(db.sets.size() + 1, 0);
  auto names = [&](std::int32_t n) -> const std::optional<Names>& {
    if (!cached[static_cast<std::size_t>(n)]) {
      set_cache[static_cast<std::size_t>(n)] = elements(s, db, n);
      cached[static_cast<std::size_t>(n)] = 1;
    }
    return set_cache[static_cast<std::size_t>(n)];
  };
  // Column offsets by variable.
  out.first_column.push_back(1);
  for (const VariableData& v : s.variables) {
    const std::int64_t n = variable_columns(s, db, {v.number});
    if (n < 0) return std::nullopt;
    out.first_column.push_back(out.first_column.back() + static_cast<std::int32_t>(n));
  }
  const std::int32_t ncol = out.first_column.back() - 1;
  out.unforeseen.assign(s.variables.size(), 0);
  std::vector<Entries> by_col(static_cast<std::size_t>(ncol));
  std::int32_t row0 = 0;
  for (const EquationData& e : s.equations) {
    std::vector<const Names*> rows;
    for (std::int32_t n : e.sets) {
      if (!names(n)) return std::nullopt;
      rows.push_back(&*names(n));
    }
    std::int64_t nrows = 1;
    for (const Names* r : rows) nrows *= static_cast<std::int64_t>(r->size());
    out.first_row.push_back(row0 + 1);
    for (const BlockData& b : e.blocks) {
      // A record that enters nothing (its entries 0: kept only with IZ1 = no).
      if (b.generic && b.coef == 0 && !b.own && !b.fixed_entry && b.constant == 0.0F) {
        out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
        continue;
      }
      const VariableData& v = s.variables.at(static_cast<std::size_t>(b.variable - 1));
      std::vector<const Names*> index_sets = rows, cols;
      bool ok = true;
      for (std::int32_t n : b.extra_sets) {
        if (!names(n)) ok = false;
        else index_sets.push_back(&*names(n));
      }
      for (std::int32_t n : v.sets) {
        if (!names(n)) ok = false;
        else cols.push_back(&*names(n));
      }
      if (!ok) return std::nullopt;
      std::vector<std::size_t> place(v.sets.size());
      for (std::size_t k = 0; k < place.size(); ++k) {
        place[k] = b.var_pos.empty() ? k : static_cast<std::size_t>(b.var_pos[k] - 1);
        if (place[k] >= index_sets.size()) ok = false;
      }
      if (!ok) {
        out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
        continue;
      }
      // Where a compiled block's argument runs over an extra index, the likely column is the row's
      // own element there: the equation's index at the argument's place, else the one index no other
      // argument takes whose elements the argument's set holds.
      std::vector<std::size_t> aligned = place;
      if (!b.generic) {
        auto within = [&](std::size_t i, std::size_t k) {
          return std::all_of(rows[i]->begin(), rows[i]->end(), [&](const std::string& x) { return position(*cols[k], x) >= 0; });
        };
        for (std::size_t k = 0; k < aligned.size(); ++k) {
          if (aligned[k] < rows.size()) continue;
          if (k < rows.size() && within(k, k)) {
            aligned[k] = k;
            continue;
          }
          std::vector<std::size_t> free;
          for (std::size_t i = 0; i < rows.size(); ++i)
            if (std::find(aligned.begin(), aligned.end(), i) == aligned.end() && within(i, k)) free.push_back(i);
          if (free.size() == 1) aligned[k] = free[0];
        }
      }
      const SignTest* test = b.generic ? nullptr : sign_test(e.name, v.name);
      // The block of the variable its equation explains, by name or by its own term.
      const bool own = explains(e.name, v.name, true) || own_block(s, e, b);
      const bool is_aligned = std::all_of(aligned.begin(), aligned.end(), [&](std::size_t x) { return x < rows.size(); });
      // Every tuple of the block's indices, first fastest.
      std::vector<std::size_t> at(index_sets.size(), 0);
      if (std::any_of(index_sets.begin(), index_sets.end(), [](const Names* n) { return n->empty(); })) continue;
      for (;;) {
        std::int64_t c = 0, stride = 1;
        for (std::size_t k = 0; k < place.size() && c >= 0; ++k) {
          const std::int64_t p = position(*cols[k], (*index_sets[place[k]])[at[place[k]]]);
          if (p < 0) {
            c = -1;
            // A compiled block's element outside its variable's set: the routine may place it elsewhere.
            if (!b.generic) out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
          } else {
            c += p * stride;
            stride *= static_cast<std::int64_t>(cols[k]->size());
          }
        }
        ok = true;
        if (c >= 0) {
          std::int64_t r = 0, rs = 1;
          for (std::size_t k = 0; k < rows.size(); ++k) {
            r += static_cast<std::int64_t>(at[k]) * rs;
            rs *= static_cast<std::int64_t>(rows[k]->size());
          }
          const std::optional<bool> sure = b.generic ? generic_entry(s, db, b, index_sets, at) : std::nullopt;
          // Likely: a generic record's, or an aligned compiled block's entry at the row's own elements.
          bool likely = b.generic;
          // Partly likely: a compiled block's entry at the row's own elements where an argument
          // fits one, any element of the others (a sum over them).
          bool partly = b.generic;
          if (!b.generic) {
            partly = true;
            for (std::size_t k = 0; k < place.size() && partly; ++k)
              if (aligned[k] < rows.size()) partly = (*index_sets[place[k]])[at[place[k]]] == (*rows[aligned[k]])[at[aligned[k]]];
            likely = partly && is_aligned;
          }
          if (test != nullptr) {
            const std::optional<bool> made = passes(s, db, *test, rows, at);
            if (made.has_value() && !*made) likely = false, ok = false;
          }
          const bool sure_entry = sure.value_or(false);
          const int kind = sure_entry ? kSure : likely ? kLikely : partly ? kPartly : kAny;
          // A generic entry the data leave out (its coefficient 0 here; the formula pass may change it).
          if (sure.has_value() && !*sure) out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
          if (ok && (!sure.has_value() || *sure)) {
            Entries& col = by_col[static_cast<std::size_t>(out.first_column[static_cast<std::size_t>(b.variable - 1)] - 1 + c)];
            // A block's sums reach a row many times: merged before the column grows.
            if (col.size() == col.capacity() && col.size() >= 16) {
              merge_rows(col);
              if (col.size() > col.capacity() / 4 * 3) col.reserve(col.capacity() * 2);
            }
            col.push_back(static_cast<std::uint32_t>(row0 + 1 + r) << 4 |
                          static_cast<std::uint32_t>(kind | (own && kind <= kLikely ? kOwn : 0)));
          }
        }
        std::size_t d = 0;
        for (; d < at.size(); ++d) {
          if (++at[d] < index_sets[d]->size()) break;
          at[d] = 0;
        }
        if (d == at.size()) break;
      }
    }
    row0 += static_cast<std::int32_t>(nrows);
  }
  // The layers sized first, then filled column by column, each column freed once placed.
  constexpr int kLayers[] = {kSure, kLikely, kPartly, kAny, kOwn};
  auto wanted = [&](int layer) { return !widest_only || layer == kAny; };
  auto in_layer = [](int layer, int k) { return layer == kOwn ? (k & kOwn) != 0 : (k & ~kOwn) <= layer; };
  auto layer_of = [&](int layer) -> SystemPattern& {
    return layer == kSure ? out.sure : layer == kLikely ? out.likely : layer == kPartly ? out.partly : layer == kAny ? out.all : out.own;
  };
  std::size_t counts[std::size(kLayers)] = {};
  for (Entries& col : by_col) {
    merge_rows(col);
    for (std::size_t l = 0; l < std::size(kLayers); ++l)
      if (wanted(kLayers[l]))
        counts[l] += static_cast<std::size_t>(std::count_if(col.begin(), col.end(), [&](std::uint32_t e) { return in_layer(kLayers[l], e & 15); }));
  }
  for (std::size_t l = 0; l < std::size(kLayers); ++l) {
    SystemPattern& p = layer_of(kLayers[l]);
    p.rows = row0;
    if (!wanted(kLayers[l])) continue;
    p.colptr.reserve(by_col.size() + 1);
    p.colptr.assign(1, 1);
    p.rowind.reserve(counts[l]);
  }
  for (Entries& col : by_col) {
    for (const int layer : kLayers) {
      if (!wanted(layer)) continue;
      SystemPattern& p = layer_of(layer);
      for (const std::uint32_t e : col)
        if (in_layer(layer, static_cast<int>(e & 15))) p.rowind.push_back(static_cast<std::int32_t>(e >> 4));
      p.colptr.push_back(static_cast<std::int32_t>(p.rowind.size()) + 1);
    }
    Entries().swap(col);
  }
  return out;
}

namespace {

// A matching grown by augmenting paths from a column or from a row, over the entries a pattern
// holds; the columns `open` marks may join it.
struct Growing {
  const SystemPattern* by_col = nullptr;
  std::vector<std::vector<std::int32_t>> by_row;  // each row's columns, of `by_col`
  std::vector<std::int32_t> col_of_row, row_of_col, seen;
  std::int32_t stamp = 0;

  void use(const SystemPattern& p) {
    by_col = &p;
    by_row.assign(static_cast<std::size_t>(p.rows) + 1, {});
    for (std::int32_t j = 1; j <= p.columns(); ++j)
      for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
        by_row[static_cast<std::size_t>(p.rowind[static_cast<std::size_t>(e - 1)])].push_back(j);
    if (col_of_row.empty()) {
      col_of_row.assign(static_cast<std::size_t>(p.rows) + 1, 0);
      row_of_col.assign(static_cast<std::size_t>(p.columns()) + 1, 0);
      seen.assign(static_cast<std::size_t>(std::max(p.rows, p.columns())) + 1, 0);
    }
  }
  std::pair<std::int32_t, std::int32_t> rows_of(std::int32_t j) const {
    return {by_col->colptr[static_cast<std::size_t>(j - 1)] - 1, by_col->colptr[static_cast<std::size_t>(j)] - 1};
  }
  // Column j takes a row: a free one, or one whose column moves on to another (matched columns only).
  bool from_column(std::int32_t j) {
    ++stamp;
    std::vector<std::pair<std::int32_t, std::int32_t>> stack = {{j, rows_of(j).first}};  // column, next entry
    std::vector<std::int32_t> via;  // the row taken at each depth
    while (!stack.empty()) {
      auto& [c, next] = stack.back();
      if (next == rows_of(c).second) {
        stack.pop_back();
        if (!via.empty()) via.pop_back();
        continue;
      }
      const std::int32_t r = by_col->rowind[static_cast<std::size_t>(next++)];
      if (seen[static_cast<std::size_t>(r)] == stamp) continue;
      seen[static_cast<std::size_t>(r)] = stamp;
      via.push_back(r);
      const std::int32_t holder = col_of_row[static_cast<std::size_t>(r)];
      if (holder != 0) {
        stack.push_back({holder, rows_of(holder).first});
        continue;
      }
      for (std::size_t d = 0; d < via.size(); ++d) {
        col_of_row[static_cast<std::size_t>(via[d])] = stack[d].first;
        row_of_col[static_cast<std::size_t>(stack[d].first)] = via[d];
      }
      return true;
    }
    return false;
  }
  // Row i takes a column: an unmatched one that `open` allows, or one whose row moves on; with
  // `first`, the row's own columns are first's (the path goes on by this pattern's).
  bool from_row(std::int32_t i, const std::vector<bool>& open, const std::vector<std::int32_t>* first = nullptr) {
    ++stamp;
    std::vector<std::pair<std::int32_t, std::size_t>> stack = {{i, 0}};
    std::vector<std::int32_t> via;
    while (!stack.empty()) {
      auto& [r, next] = stack.back();
      const std::vector<std::int32_t>& cols = stack.size() == 1 && first != nullptr ? *first : by_row[static_cast<std::size_t>(r)];
      if (next == cols.size()) {
        stack.pop_back();
        if (!via.empty()) via.pop_back();
        continue;
      }
      const std::int32_t c = cols[next++];
      const std::int32_t holder = row_of_col[static_cast<std::size_t>(c)];
      if (seen[static_cast<std::size_t>(c)] == stamp || (holder == 0 && !open[static_cast<std::size_t>(c - 1)])) continue;
      seen[static_cast<std::size_t>(c)] = stamp;
      via.push_back(c);
      if (holder != 0) {
        stack.push_back({holder, 0});
        continue;
      }
      for (std::size_t d = 0; d < via.size(); ++d) {
        col_of_row[static_cast<std::size_t>(stack[d].first)] = via[d];
        row_of_col[static_cast<std::size_t>(via[d])] = stack[d].first;
      }
      return true;
    }
    return false;
  }
};

}  // namespace

std::vector<bool> matched_closure(const ForeseenPattern& f, const std::vector<int>& tier, const std::vector<bool>& start) {
  const std::int32_t ncol = f.all.columns();
  int last = 0;
  for (int t : tier) last = std::max(last, t);
  // The closure's endogenous columns by their own equations' likely entries, then by their sure
  // entries, the rows left by the first tier's sure entries, then both by likely and by all
  // entries; then tier by tier, sure entries first. A row
  // or column once matched stays matched (augmenting paths move it to another partner at most).
  std::vector<std::pair<int, const SystemPattern*>> passes = {{-1, &f.likely}, {0, &f.own}};
  for (const SystemPattern* p : {&f.sure, &f.likely}) {
    passes.emplace_back(0, p);
    passes.emplace_back(1, p);
  }
  for (int t = 2; t <= last; ++t)
    for (const SystemPattern* p : {&f.sure, &f.likely}) passes.emplace_back(t, p);
  Growing g;
  for (const auto& [t, p] : passes) {
    g.use(*p);
    if (t <= 0) {
      for (std::int32_t j = 1; j <= ncol; ++j)
        if (!start[static_cast<std::size_t>(j - 1)] && g.row_of_col[static_cast<std::size_t>(j)] == 0 &&
            (t == 0 || tier[static_cast<std::size_t>(j - 1)] < 0))
          g.from_column(j);
      continue;
    }
    std::vector<bool> open(static_cast<std::size_t>(ncol));
    for (std::int32_t j = 0; j < ncol; ++j) open[static_cast<std::size_t>(j)] = tier[static_cast<std::size_t>(j)] == t;
    for (std::int32_t i = 1; i <= f.all.rows; ++i)
      if (g.col_of_row[static_cast<std::size_t>(i)] == 0) g.from_row(i, open);
  }
  // Rows left: a path whose first step may take any entry of the row (a compiled block's loops may
  // reach it), going on through likely entries alone (a path through the others would move rows
  // onto columns they may not reach).
  for (const SystemPattern* p : {&f.partly, &f.all}) {
    Growing any;
    any.use(*p);
    for (int t = 1; t <= last; ++t) {
      std::vector<bool> open(static_cast<std::size_t>(ncol));
      for (std::int32_t j = 0; j < ncol; ++j) open[static_cast<std::size_t>(j)] = tier[static_cast<std::size_t>(j)] == t;
      for (std::int32_t i = 1; i <= f.all.rows; ++i)
        if (g.col_of_row[static_cast<std::size_t>(i)] == 0) g.from_row(i, open, &any.by_row[static_cast<std::size_t>(i)]);
    }
  }
  std::vector<bool> exo(static_cast<std::size_t>(ncol), true);
  for (std::int32_t j = 1; j <= ncol; ++j)
    if (g.row_of_col[static_cast<std::size_t>(j)] != 0) exo[static_cast<std::size_t>(j - 1)] = false;
  return exo;
}

}  // namespace fensyn
