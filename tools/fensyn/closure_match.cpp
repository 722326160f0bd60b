// The count's closure made structurally nonsingular by a matching: the first step's pattern foreseen
// from the blocks in layers of how sure an entry is (a generic record's constant, a compiled block's
// at the row's own elements, at some of them, anywhere its loops reach), the rows matched to the
// endogenous columns by the surer layers first, the columns no row takes exogenous and, where rows
// are left, columns the count fixed or role columns freed to take them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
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

// Each set's elements at the run's sizes, worked out once, and an element's place in them by a
// lookup (the first place where one repeats).
class SetNames {
 public:
  SetNames(const Simulation& s, const Database& db) : s_(s), db_(db), sets_(db.sets.size() + 1), cached_(db.sets.size() + 1, 0) {}
  const std::optional<Names>& operator()(std::int32_t n) {
    const std::size_t k = static_cast<std::size_t>(n);
    if (!cached_[k]) {
      sets_[k] = elements(s_, db_, n);
      cached_[k] = 1;
    }
    return sets_[k];
  }
  // Position of name in a list of this cache, -1 where absent.
  std::int64_t position(const Names& list, std::string_view name) {
    auto [at, made] = index_.try_emplace(&list);
    if (made)
      for (std::size_t i = 0; i < list.size(); ++i) at->second.try_emplace(list[i], static_cast<std::int64_t>(i));
    const auto it = at->second.find(name);
    return it == at->second.end() ? -1 : it->second;
  }

 private:
  const Simulation& s_;
  const Database& db_;
  std::vector<std::optional<Names>> sets_;
  std::vector<char> cached_;
  std::map<const Names*, std::unordered_map<std::string_view, std::int64_t>> index_;
};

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

// Whether a generic record's entry is sure at these block elements: a constant entry, or a read
// coefficient that is nonzero there (nullopt: its value is worked out at run time).
std::optional<bool> generic_entry(SetNames& names, const Database& db, const BlockData& b, const std::vector<const Names*>& index_sets,
                                  const std::vector<std::size_t>& at) {
  if (b.coef == 0) return b.own || b.fixed_entry || b.constant != 0.0F;
  const CoefData& c = db.coef(b.coef);
  if (c.reals.empty()) return std::nullopt;
  std::size_t k = 0, stride = 1;
  for (std::size_t j = 0; j < c.sets.size(); ++j) {
    const std::size_t idx = b.coef_pos.empty() ? j : static_cast<std::size_t>(b.coef_pos[j] - 1);
    if (idx >= at.size()) return std::nullopt;
    const std::optional<Names>& own = names(c.sets[j]);
    if (!own) return std::nullopt;
    const std::int64_t p = names.position(*own, (*index_sets[idx])[at[idx]]);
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
std::optional<bool> passes(SetNames& names, const Database& db, const SignTest& t, const std::vector<const Names*>& rows,
                           const std::vector<std::size_t>& at) {
  const CoefData& c = db.coef(t.coef);
  if (c.reals.empty()) return std::nullopt;
  std::vector<const Names*> own;
  for (std::int32_t n : c.sets) {
    const std::optional<Names>& o = names(n);
    if (!o) return std::nullopt;
    own.push_back(&*o);
  }
  const std::size_t lead = t.sum_first ? 1 : 0;
  if (c.sets.size() != rows.size() + lead) return std::nullopt;
  std::size_t base = 0, stride = t.sum_first ? own[0]->size() : 1;
  for (std::size_t k = lead; k < c.sets.size(); ++k) {
    const std::int64_t p = names.position(*own[k], (*rows[k - lead])[at[k - lead]]);
    if (p < 0) return std::nullopt;
    base += static_cast<std::size_t>(p) * stride;
    stride *= own[k]->size();
  }
  double v = 0.0;
  for (std::size_t j = 0; j < (t.sum_first ? own[0]->size() : 1); ++j)
    if (base + j < c.reals.size()) v += static_cast<double>(c.reals[base + j]);
  return t.positive ? v > 0.0 : v <= 0.0;
}

// The next tuple of sets[from] to sets[to - 1] in at (the first fastest); false after the last, at
// back at the first.
bool next_tuple(std::vector<std::size_t>& at, const std::vector<const Names*>& sets, std::size_t from, std::size_t to) {
  for (std::size_t d = from; d < to; ++d) {
    if (++at[d] < sets[d]->size()) return true;
    at[d] = 0;
  }
  return false;
}

// The foreseen pattern's numbering and marks (ForeseenPattern's first_row, first_column, unforeseen).
struct Frame {
  std::vector<std::int32_t> first_row, first_column;
  std::vector<char> unforeseen;
};

// Every entry the blocks' loops reach, given to add(column, row, kind) (column 0-based, row 1-based,
// kind a layer with kOwn added), a row as often as a block reaches it. With `kinds` false every kind
// is kAny; with `scan` no compiled block's entries are made, only the marks of its variable where an
// element of its index sets lies outside the variable's sets. nullopt where a set's elements are not
// known before the run; else the rows.
// Without kinds, a compiled block enters the same columns in every row that has the same elements at
// the row indices its variable's arguments take (the row's key), where its sign test (if any) lets
// it: for a block with extra indices (or whose arguments take no row index), the rows of each key are
// given whole to whole(rows, columns), each row and column once, ascending, when the caller takes
// such blocks, in place of an add for each of rows times extra tuples (most of the entries, and of
// the time, from six regions on).
template <class Add, class Whole = std::nullptr_t>
std::optional<std::int32_t> each_entry(const Simulation& s, const Database& db, SetNames& names, Frame& out, bool kinds, bool scan,
                                       Add&& add, Whole&& whole = nullptr) {
  out = Frame{};
  out.first_column.push_back(1);
  for (const VariableData& v : s.variables) {
    const std::int64_t n = variable_columns(s, db, {v.number});
    if (n < 0) return std::nullopt;
    out.first_column.push_back(out.first_column.back() + static_cast<std::int32_t>(n));
  }
  out.unforeseen.assign(s.variables.size(), 0);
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
    // Each row element's first place in its set: two places hold one element where these agree.
    std::vector<std::vector<std::int64_t>> row_id(rows.size());
    if (kinds)
      for (std::size_t i = 0; i < rows.size(); ++i)
        for (const std::string& x : *rows[i]) row_id[i].push_back(names.position(*rows[i], x));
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
      if (std::any_of(index_sets.begin(), index_sets.end(), [](const Names* n) { return n->empty(); })) continue;
      // The place in the variable's set of each element of an argument's index set (-1: outside it).
      std::vector<std::vector<std::int64_t>> col_at(place.size());
      for (std::size_t k = 0; k < place.size(); ++k)
        for (const std::string& x : *index_sets[place[k]]) col_at[k].push_back(names.position(*cols[k], x));
      if (scan && !b.generic) {
        // A compiled block's element outside its variable's set: the routine may place it elsewhere.
        for (const std::vector<std::int64_t>& at : col_at)
          if (std::find(at.begin(), at.end(), -1) != at.end()) out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
        continue;
      }
      // Where a compiled block's argument runs over an extra index, the likely column is the row's
      // own element there: the equation's index at the argument's place, else the one index no other
      // argument takes whose elements the argument's set holds.
      std::vector<std::size_t> aligned = place;
      if (!b.generic && kinds) {
        auto within = [&](std::size_t i, std::size_t k) {
          return std::all_of(rows[i]->begin(), rows[i]->end(), [&](const std::string& x) { return names.position(*cols[k], x) >= 0; });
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
      // The first place in the aligned row set of each element of an argument's index set.
      std::vector<std::vector<std::int64_t>> row_at(place.size());
      if (!b.generic && kinds)
        for (std::size_t k = 0; k < place.size(); ++k)
          if (aligned[k] < rows.size())
            for (const std::string& x : *index_sets[place[k]]) row_at[k].push_back(names.position(*rows[aligned[k]], x));
      const SignTest* test = b.generic ? nullptr : sign_test(e.name, v.name);
      // The block of the variable its equation explains, by name or by its own term.
      const bool own = kinds && (explains(e.name, v.name, true) || own_block(s, e, b));
      const bool is_aligned = std::all_of(aligned.begin(), aligned.end(), [&](std::size_t x) { return x < rows.size(); });
      // The variable's column (from its first) at a tuple of the block's indices; -1 where an element
      // lies outside the variable's sets, which marks a compiled block's variable.
      auto column_at = [&](const std::vector<std::size_t>& at) {
        std::int64_t c = 0, stride = 1;
        for (std::size_t k = 0; k < place.size() && c >= 0; ++k) {
          const std::int64_t p = col_at[k][at[place[k]]];
          if (p < 0) {
            c = -1;
            if (!b.generic) out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
          } else {
            c += p * stride;
            stride *= static_cast<std::int64_t>(cols[k]->size());
          }
        }
        return c;
      };
      if constexpr (!std::is_same_v<std::decay_t<Whole>, std::nullptr_t>) {
        const bool all_extra = std::all_of(place.begin(), place.end(), [&](std::size_t x) { return x >= rows.size(); });
        if (!kinds && !b.generic && (all_extra || index_sets.size() > rows.size())) {
          // The row indices the variable's arguments take (the key of a row), each once.
          std::vector<std::size_t> keyed;
          for (const std::size_t x : place)
            if (x < rows.size() && std::find(keyed.begin(), keyed.end(), x) == keyed.end()) keyed.push_back(x);
          std::sort(keyed.begin(), keyed.end());
          std::size_t keys = 1;
          for (const std::size_t x : keyed) keys *= rows[x]->size();
          // The rows of each key that the sign test (if any) lets the block enter, ascending.
          std::vector<std::vector<std::uint32_t>> made(keys);
          std::vector<std::size_t> at(index_sets.size(), 0);
          for (std::int64_t r = 0; r < nrows; ++r) {
            if (test == nullptr || passes(names, db, *test, rows, at) != std::optional<bool>(false)) {
              std::size_t key = 0, kstride = 1;
              for (const std::size_t x : keyed) {
                key += at[x] * kstride;
                kstride *= rows[x]->size();
              }
              made[key].push_back(static_cast<std::uint32_t>(row0 + 1 + r));
            }
            next_tuple(at, index_sets, 0, rows.size());
          }
          std::vector<std::size_t> columns;
          for (std::size_t key = 0; key < keys; ++key) {
            std::size_t rest = key;
            for (const std::size_t x : keyed) {
              at[x] = rest % rows[x]->size();
              rest /= rows[x]->size();
            }
            columns.clear();
            // Every tuple of the extra indices at the key's row elements, first fastest; a column
            // outside the variable's sets marks it, as in the walk below.
            do {
              const std::int64_t c = column_at(at);
              if (c >= 0) columns.push_back(static_cast<std::size_t>(out.first_column[static_cast<std::size_t>(b.variable - 1)] - 1 + c));
            } while (next_tuple(at, index_sets, rows.size(), at.size()));
            std::sort(columns.begin(), columns.end());
            columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
            whole(made[key], columns);
          }
          continue;
        }
      }
      // Every tuple of the block's indices, first fastest.
      std::vector<std::size_t> at(index_sets.size(), 0);
      do {
        const std::int64_t c = column_at(at);
        ok = true;
        if (c >= 0) {
          std::int64_t r = 0, rs = 1;
          for (std::size_t k = 0; k < rows.size(); ++k) {
            r += static_cast<std::int64_t>(at[k]) * rs;
            rs *= static_cast<std::int64_t>(rows[k]->size());
          }
          // A generic entry: 1 sure, 0 left out by the data, -1 not known before the run.
          int sure = -1;
          if (b.generic)
            if (const std::optional<bool> g = generic_entry(names, db, b, index_sets, at)) sure = *g ? 1 : 0;
          // Likely: a generic record's, or an aligned compiled block's entry at the row's own elements.
          bool likely = b.generic;
          // Partly likely: a compiled block's entry at the row's own elements where an argument
          // fits one, any element of the others (a sum over them).
          bool partly = b.generic;
          if (!b.generic && kinds) {
            partly = true;
            for (std::size_t k = 0; k < place.size() && partly; ++k)
              if (aligned[k] < rows.size()) partly = row_at[k][at[place[k]]] == row_id[aligned[k]][at[aligned[k]]];
            likely = partly && is_aligned;
          }
          if (test != nullptr) {
            const std::optional<bool> made = passes(names, db, *test, rows, at);
            if (made.has_value() && !*made) likely = false, ok = false;
          }
          const int kind = !kinds ? kAny : sure == 1 ? kSure : likely ? kLikely : partly ? kPartly : kAny;
          // A generic entry the data leave out (its coefficient 0 here; the formula pass may change it).
          if (sure == 0) out.unforeseen[static_cast<std::size_t>(b.variable - 1)] = 1;
          if (ok && sure != 0)
            add(static_cast<std::size_t>(out.first_column[static_cast<std::size_t>(b.variable - 1)] - 1 + c),
                static_cast<std::uint32_t>(row0 + 1 + r), kind | (own && kind <= kLikely ? kOwn : 0));
        }
      } while (next_tuple(at, index_sets, 0, at.size()));
    }
    row0 += static_cast<std::int32_t>(nrows);
  }
  return row0;
}

// Rows sorted, each once.
void unique_rows(std::vector<std::uint32_t>& rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
}

}  // namespace

std::optional<ForeseenPattern> foreseen_pattern(const Simulation& s, const Database& db) {
  SetNames names(s, db);
  Frame frame;
  std::vector<Entries> by_col;
  bool sized = false;
  const std::optional<std::int32_t> rows = each_entry(s, db, names, frame, true, false, [&](std::size_t j, std::uint32_t row, int kind) {
    if (!sized) by_col.resize(static_cast<std::size_t>(frame.first_column.back() - 1)), sized = true;
    Entries& col = by_col[j];
    // A block's sums reach a row many times: merged before the column grows.
    if (col.size() == col.capacity() && col.size() >= 16) {
      merge_rows(col);
      if (col.size() > col.capacity() / 4 * 3) col.reserve(col.capacity() * 2);
    }
    col.push_back(row << 4 | static_cast<std::uint32_t>(kind));
  });
  if (!rows) return std::nullopt;
  ForeseenPattern out;
  out.first_row = std::move(frame.first_row);
  out.first_column = std::move(frame.first_column);
  out.unforeseen = std::move(frame.unforeseen);
  by_col.resize(static_cast<std::size_t>(out.first_column.back() - 1));
  // The layers sized first, then filled column by column, each column freed once placed.
  constexpr int kLayers[] = {kSure, kLikely, kPartly, kAny, kOwn};
  auto in_layer = [](int layer, int k) { return layer == kOwn ? (k & kOwn) != 0 : (k & ~kOwn) <= layer; };
  auto layer_of = [&](int layer) -> SystemPattern& {
    return layer == kSure ? out.sure : layer == kLikely ? out.likely : layer == kPartly ? out.partly : layer == kAny ? out.all : out.own;
  };
  std::size_t counts[std::size(kLayers)] = {};
  for (Entries& col : by_col) {
    merge_rows(col);
    for (std::size_t l = 0; l < std::size(kLayers); ++l)
      counts[l] += static_cast<std::size_t>(std::count_if(col.begin(), col.end(), [&](std::uint32_t e) { return in_layer(kLayers[l], e & 15); }));
  }
  for (std::size_t l = 0; l < std::size(kLayers); ++l) {
    SystemPattern& p = layer_of(kLayers[l]);
    p.rows = *rows;
    p.colptr.reserve(by_col.size() + 1);
    p.colptr.assign(1, 1);
    p.rowind.reserve(counts[l]);
  }
  for (Entries& col : by_col) {
    for (const int layer : kLayers) {
      SystemPattern& p = layer_of(layer);
      for (const std::uint32_t e : col)
        if (in_layer(layer, static_cast<int>(e & 15))) p.rowind.push_back(static_cast<std::int32_t>(e >> 4));
      p.colptr.push_back(static_cast<std::int32_t>(p.rowind.size()) + 1);
    }
    Entries().swap(col);
  }
  return out;
}

std::vector<char> surplus_exogenous(const std::vector<std::int32_t>& first_column, const std::vector<char>& unforeseen,
                                    const std::vector<Exogenous>& closure) {
  const std::size_t nvar = first_column.size() - 1;
  std::vector<char> exo(static_cast<std::size_t>(first_column.back() - 1), 0);
  for (const Exogenous& x : closure) {
    const std::size_t v = static_cast<std::size_t>(x.variable);
    if (v == 0 || v > nvar) continue;
    const std::int32_t a = first_column[v - 1], b = first_column[v];
    if (x.components.empty())
      for (std::int32_t j = a; j < b; ++j) exo[static_cast<std::size_t>(j - 1)] = 1;
    for (std::int32_t c : x.components)
      if (a + c - 1 < b) exo[static_cast<std::size_t>(a + c - 2)] = 1;
  }
  for (std::size_t v = 1; v <= nvar && v <= unforeseen.size(); ++v)
    if (unforeseen[v - 1])
      for (std::int32_t j = first_column[v - 1]; j < first_column[v]; ++j) exo[static_cast<std::size_t>(j - 1)] = 1;
  return exo;
}

NarrowLayer narrow_layer(const ForeseenPattern& f, const std::vector<Exogenous>& closure) {
  const SystemPattern& p = f.all;
  NarrowLayer out;
  out.rows = p.rows;
  out.first_column = f.first_column;
  out.exogenous = surplus_exogenous(f.first_column, f.unforeseen, closure);
  out.wide.assign(static_cast<std::size_t>(std::max(p.rows, 0)), 0);
  out.start.assign(1, 0);
  for (std::size_t j = 0; j + 1 < p.colptr.size(); ++j) {
    const std::int32_t n = p.colptr[j + 1] - p.colptr[j];
    out.entries.push_back(static_cast<std::uint8_t>(std::min(n, kWidest + 1)));
    for (std::int32_t e = p.colptr[j]; e < p.colptr[j + 1]; ++e) {
      const std::int32_t r = p.rowind[static_cast<std::size_t>(e - 1)];
      if (n <= kWidest) out.rowind.push_back(static_cast<std::uint32_t>(r));
      else if (!out.exogenous[j] && out.wide[static_cast<std::size_t>(r - 1)] <= kWidest) ++out.wide[static_cast<std::size_t>(r - 1)];
    }
    out.start.push_back(out.rowind.size());
  }
  return out;
}
std::optional<NarrowLayer> narrow_layer(const Simulation& s, const Database& db, const std::vector<Exogenous>& closure) {
  SetNames names(s, db);
  Frame frame;
  // The marks first (a scan without the compiled blocks' loops), so that the rows count the
  // endogenous columns alone as the columns grow.
  const std::optional<std::int32_t> rows = each_entry(s, db, names, frame, false, true, [](std::size_t, std::uint32_t, int) {});
  if (!rows) return std::nullopt;
  NarrowLayer out;
  out.rows = *rows;
  const std::vector<char> marks = frame.unforeseen;
  out.exogenous = surplus_exogenous(frame.first_column, marks, closure);
  const std::size_t ncol = out.exogenous.size(), nrow = static_cast<std::size_t>(*rows);
  constexpr std::size_t kHeld = static_cast<std::size_t>(kWidest) + 1;
  // A column's rows while it has at most kWidest; then only its count in each row's set of the wide
  // columns (at most kHeld of them, which is more than any row the surplus pass looks at).
  std::vector<std::vector<std::uint32_t>> by_col(ncol);
  std::vector<char> wide(ncol, 0);
  std::vector<std::uint32_t> row_wide(nrow * kHeld);
  out.wide.assign(nrow, 0);
  auto count = [&](std::uint32_t row, std::size_t j) {
    std::uint8_t& n = out.wide[row - 1];
    if (n >= kHeld) return;
    std::uint32_t* held = row_wide.data() + (row - 1) * kHeld;
    if (std::find(held, held + n, static_cast<std::uint32_t>(j)) == held + n) held[n++] = static_cast<std::uint32_t>(j);
  };
  auto widen = [&](std::size_t j) {
    wide[j] = 1;
    if (!out.exogenous[j])
      for (const std::uint32_t row : by_col[j]) count(row, j);
    std::vector<std::uint32_t>().swap(by_col[j]);
  };
  auto enter = [&](std::size_t j, std::uint32_t row) {
    if (wide[j]) {
      if (!out.exogenous[j]) count(row, j);
      return;
    }
    std::vector<std::uint32_t>& col = by_col[j];
    // A block's sums reach a row many times: merged before the column grows.
    if (col.size() == col.capacity() && col.size() >= 16) {
      unique_rows(col);
      if (col.size() > static_cast<std::size_t>(kWidest)) {
        col.push_back(row);
        widen(j);
        return;
      }
      if (col.size() > col.capacity() / 4 * 3) col.reserve(col.capacity() * 2);
    }
    col.push_back(row);
  };
  // Rows of a block that all enter the same columns. What the pass keeps does not hang on the order
  // of the entries (a column's distinct rows; each row's distinct wide endogenous
  // columns, counted up to kHeld), so with more rows than kWidest its columns are wide at once and
  // each row counts them until it holds kHeld: some kHeld * 2 steps a row, not one for each column.
  auto whole = [&](const std::vector<std::uint32_t>& rows, const std::vector<std::size_t>& columns) {
    if (rows.size() <= static_cast<std::size_t>(kWidest)) {
      for (const std::size_t j : columns)
        for (const std::uint32_t row : rows) enter(j, row);
      return;
    }
    std::vector<std::size_t> endogenous;
    for (const std::size_t j : columns) {
      if (!wide[j]) widen(j);
      if (!out.exogenous[j]) endogenous.push_back(j);
    }
    for (const std::uint32_t row : rows)
      for (const std::size_t j : endogenous) {
        if (out.wide[row - 1] >= kHeld) break;
        count(row, j);
      }
  };
  const std::optional<std::int32_t> again =
      each_entry(s, db, names, frame, false, false, [&](std::size_t j, std::uint32_t row, int) { enter(j, row); }, whole);
  if (!again || *again != *rows) return std::nullopt;
  if (frame.unforeseen != marks) throw Error("E-The surplus pass marked other variables in its scan than in its entries (a fault of fensyn)");
  out.first_column = std::move(frame.first_column);
  out.start.assign(1, 0);
  out.entries.assign(ncol, 0);
  for (std::size_t j = 0; j < ncol; ++j) {
    if (!wide[j]) {
      unique_rows(by_col[j]);
      if (by_col[j].size() > static_cast<std::size_t>(kWidest)) widen(j);
    }
    if (wide[j]) {
      out.entries[j] = static_cast<std::uint8_t>(kHeld);
    } else {
      out.entries[j] = static_cast<std::uint8_t>(by_col[j].size());
      out.rowind.insert(out.rowind.end(), by_col[j].begin(), by_col[j].end());
      std::vector<std::uint32_t>().swap(by_col[j]);
    }
    out.start.push_back(out.rowind.size());
  }
  return out;
}

namespace {

// A matching grown by augmenting paths from a column or from a row, over the entries a pattern
// holds; the columns `open` marks may join it.
// Within a pass (one pattern, one `open`), what a search that found no path reached is dead for the
// searches after it: from those rows (or columns) no path leads to a free partner, and the paths
// later found never pass through them, so that this stays so until the pass ends. They are passed
// over as the search's own seen ones are: each search then finds the path it found before, but no
// failed search walks again what an earlier one walked (which made a pass grow as its unmatched rows
// times the entries they reach).
struct Growing {
  const SystemPattern* by_col = nullptr;
  std::vector<std::vector<std::int32_t>> by_row;  // each row's columns, of `by_col`
  std::vector<std::int32_t> col_of_row, row_of_col, seen, dead;
  std::int32_t stamp = 0, pass = 0;
  std::vector<std::int32_t> reached;  // what the search in progress has seen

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
      dead.assign(seen.size(), 0);
    }
  }
  // A new pass: nothing is dead yet.
  void begin_pass() { ++pass; }
  // Whether a row (from_column) or a column (from_row) is passed over, else marked seen.
  bool passed_over(std::int32_t k) {
    const std::size_t at = static_cast<std::size_t>(k);
    if (seen[at] == stamp || dead[at] == pass) return true;
    seen[at] = stamp;
    reached.push_back(k);
    return false;
  }
  bool failed() {
    for (const std::int32_t k : reached) dead[static_cast<std::size_t>(k)] = pass;
    return false;
  }
  std::pair<std::int32_t, std::int32_t> rows_of(std::int32_t j) const {
    return {by_col->colptr[static_cast<std::size_t>(j - 1)] - 1, by_col->colptr[static_cast<std::size_t>(j)] - 1};
  }
  // Column j takes a row: a free one, or one whose column moves on to another (matched columns only).
  bool from_column(std::int32_t j) {
    ++stamp;
    reached.clear();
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
      if (passed_over(r)) continue;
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
    return failed();
  }
  // Row i takes a column: an unmatched one that `open` allows, or one whose row moves on; with
  // `first`, the row's own columns are first's (the path goes on by this pattern's).
  bool from_row(std::int32_t i, const std::vector<bool>& open, const std::vector<std::int32_t>* first = nullptr) {
    ++stamp;
    reached.clear();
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
      if ((holder == 0 && !open[static_cast<std::size_t>(c - 1)]) || passed_over(c)) continue;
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
    return failed();
  }
};

}  // namespace

std::vector<bool> matched_closure(const ForeseenPattern& f, const std::vector<int>& given_tier, const std::vector<bool>& start) {
  const std::int32_t ncol = f.all.columns();
  // Of the held scalars of the later tiers (those a modeller gives up first) that stand on the same
  // rows only the first is offered: where their entries are proportional, as E_tot's invented
  // scalars v318 and v319 are (1.1 and 1.2 on each of its rows), two of them freed together are
  // dependent, which no pattern shows. (Not the columns of a variable over sets: aomac's on the
  // abatement rows share rows and take two of them at scale 2.)
  std::vector<int> tier = given_tier;
  std::map<std::vector<std::int32_t>, std::int32_t> first_on;
  for (std::size_t v = 0; v + 1 < f.first_column.size(); ++v) {
    const std::int32_t j = f.first_column[v] - 1;
    const std::size_t at = static_cast<std::size_t>(j);
    if (f.first_column[v + 1] != j + 2 || j < 0 || j >= ncol || !start[at] || tier[at] < 2) continue;
    const std::vector<std::int32_t> rows(f.all.rowind.begin() + (f.all.colptr[at] - 1), f.all.rowind.begin() + (f.all.colptr[at + 1] - 1));
    if (!rows.empty() && !first_on.emplace(rows, j).second) tier[at] = 0;
  }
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
    g.begin_pass();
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
      g.begin_pass();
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
