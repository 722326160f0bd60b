// The members of the sets that set formulas pick, worked out from the database's own values by the
// rules the formulas apply: the standard forms from the formula groups' own tables, the others one by
// one below. A run then needs no earlier run for its set sizes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>

#include "model/formulas/nest/curass.hpp"
#include "model/formulas/nest/nest_bodies.hpp"
#include "model/formulas/nest/nest_template.hpp"
#include "model/formulas/set_bodies.hpp"
#include "model/store/nest_numbering.hpp"
#include "tools/fensyn/formula_sets.hpp"

namespace fensyn {

namespace {

class Evaluator {
 public:
  Evaluator(const Program& p, const Database& db) : p_(p), db_(db) {}

  FormulaSets run() {
    for (const Row& r : p_.rows) {
      if (r.kind != "sf") continue;
      const std::int32_t n = set_named(r.name);
      if (n == 0 || db_.set(n).condition == 0) continue;
      const SetData& s = db_.set(n);
      if (!known(s.condition)) {
        out_.open.push_back(n);
        continue;
      }
      std::vector<char> in;
      at_ = r.ig;
      unknown_formula_ = 0;
      if (!members(r.number, s.condition, in)) {
        out_.open.push_back(n);
        if (unknown_formula_ != 0) out_.needs[n] = unknown_formula_;
        continue;
      }
      std::vector<std::string>& m = out_.members[n];
      const std::vector<std::string>& big = elements(s.condition);
      for (std::size_t j = 0; j < big.size(); ++j)
        if (in[j]) m.push_back(big[j]);
    }
    return std::move(out_);
  }

 private:
  std::int32_t set_named(const std::string& name) const {
    for (std::size_t k = 0; k < db_.sets.size(); ++k)
      if (db_.sets[k].name == name) return static_cast<std::int32_t>(k + 1);
    return 0;
  }
  bool known(std::int32_t set) const {
    const SetData& s = db_.set(set);
    if (s.product_of.size() == 2) return known(s.product_of[0]) && known(s.product_of[1]);
    return s.condition == 0 || s.known || out_.members.count(set) > 0;
  }
  const std::vector<std::string>& elements(std::int32_t set) const {
    const auto it = out_.members.find(set);
    return it != out_.members.end() ? it->second : db_.set(set).elements;
  }
  std::int32_t size(std::int32_t set) const {
    const SetData& s = db_.set(set);
    if (s.product_of.size() == 2) return size(s.product_of[0]) * size(s.product_of[1]);
    return static_cast<std::int32_t>(elements(set).size());
  }
  // The position in subset k's big set of element j (1-based) of its small set; 0 where it is none.
  std::int32_t through(std::int32_t k, std::int32_t j) const {
    const SubsetData& s = db_.subsets.at(static_cast<std::size_t>(k - 1));
    const std::vector<std::string>& small = elements(s.small);
    const std::vector<std::string>& big = elements(s.big);
    const auto it = std::find(big.begin(), big.end(), small.at(static_cast<std::size_t>(j - 1)));
    return it == big.end() ? 0 : static_cast<std::int32_t>(it - big.begin()) + 1;
  }
  // Coefficient c with its values as the program holds them before the current statement: zeros,
  // then each READ (the database's values) and each formula that writes it, in statement order;
  // nullptr where one of those formulas is not worked out here.
  const CoefData* data(std::int32_t c) const {
    const CoefData& d = db_.coef(c);
    for (std::int32_t s : d.sets)
      if (!known(s)) return nullptr;
    std::vector<const Row*> writers;
    const std::string storage = storage_of(c);
    for (const Row& r : p_.rows) {
      if (r.ig >= at_) break;
      const auto read = db_.read_of.find(r.ig);
      if ((r.kind == "rw" && read != db_.read_of.end() && read->second == c) || (r.kind == "fm" && r.sets == storage))
        writers.push_back(&r);
    }
    const std::pair<std::int32_t, std::int32_t> key{c, writers.empty() ? 0 : writers.back()->ig};
    if (const auto it = computed_.find(key); it != computed_.end()) {
      if (!it->second) unknown_formula_ = cause_[key];
      return it->second ? &*it->second : nullptr;
    }
    std::optional<CoefData> out = d;
    if (d.type == 'i') out->ints.assign(count(d), 0);
    else out->reals.assign(count(d), 0.0F);
    for (const Row* w : writers) {
      if (w->kind == "rw") {
        if ((d.type == 'i' ? d.ints.size() : d.reals.size()) != count(d)) out.reset();
        else out->reals = d.reals, out->ints = d.ints;
      } else {
        // What the formula reads, as the program holds it before the formula's own statement.
        const std::int32_t was = at_;
        at_ = w->ig;
        const bool done = compute(w->number, *out);
        at_ = was;
        if (!done) {
          out.reset();
          unknown_formula_ = w->number;
        }
      }
      if (!out) break;
    }
    if (!out) cause_[key] = unknown_formula_;
    const auto& kept = computed_.emplace(key, std::move(out)).first->second;
    return kept ? &*kept : nullptr;
  }
  static std::string storage_of(std::int32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "c%05d", c);
    return b;
  }
  std::size_t count(const CoefData& d) const {
    std::size_t n = 1;
    for (std::int32_t s : d.sets) n *= static_cast<std::size_t>(size(s));
    return n;
  }
  // The 1-based positions in subset k's big set of its small set's elements.
  std::vector<std::int64_t> map(std::int32_t k) const {
    const SubsetData& s = db_.subsets.at(static_cast<std::size_t>(k - 1));
    std::vector<std::int64_t> out;
    for (std::size_t j = 1; j <= elements(s.small).size(); ++j) out.push_back(through(k, static_cast<std::int32_t>(j)));
    return out;
  }
  static float& cell(CoefData& d, std::size_t k) { return d.reals.at(k); }

  // The formulas that write the coefficients set formulas read, by routine number, applied to out
  // (the coefficient's values before the formula); false for one not worked out here.
  bool compute(std::int32_t formula, CoefData& out) const {
    switch (formula) {
      case 25:  // REG_PQOT_CH, REG_BTRQ_CH: 1 where above 0, else 0
      case 38:
        for (float& v : out.reals) v = v > 0.0F ? 1.0F : 0.0F;
        return true;
      case 28:  // ResMax, ResDem, REG_BTRQ_CH: 0
      case 29:
      case 37:
        std::fill(out.reals.begin(), out.reals.end(), 0.0F);
        return true;
      case 30: {  // RCOMM(c) = SUM(j, MREG: ResMax(c, pos_38(j)))
        const CoefData* resmax = data(19);
        if (!resmax) return false;
        for (std::int32_t k = 1; k <= size(2); ++k) {
          double t = 0.0;
          for (std::int32_t j = 1; j <= size(20); ++j) t += at(*resmax, {k, through(38, j)});
          cell(out, static_cast<std::size_t>(k - 1)) = static_cast<float>(t);
        }
        return true;
      }
      case 34: {  // DIXONFIX = 1 where c00022 at the element of subset 150 is 1
        const CoefData* x = data(22);
        if (!x) return false;
        cell(out, 0) = static_cast<float>(at(*x, {through(150, 1)})) == 1.0F ? 1.0F : 0.0F;
        return true;
      }
      case 49:    // VFP at the endowments: EVFP
      case 50: {  // at the commodities: VDFP + VMFP, added in single precision
        const CoefData *x = data(formula == 49 ? 38 : 34), *y = formula == 49 ? x : data(35);
        if (!x || !y) return false;
        const std::vector<std::int64_t> to = map(formula == 49 ? 80 : 77);
        for (std::int32_t r = 1; r <= size(1); ++r)
          for (std::int32_t a = 1; a <= size(5); ++a)
            for (std::size_t k = 0; k < to.size(); ++k) {
              const std::int32_t i = static_cast<std::int32_t>(k + 1);
              const float v = static_cast<float>(at(*x, {i, a, r}));
              cell(out, index(out, {static_cast<std::int32_t>(to[k]), a, r})) =
                  formula == 49 ? v : v + static_cast<float>(at(*y, {i, a, r}));
            }
        return true;
      }
      case 58:    // VGP = VDGP + VMGP
      case 60:    // VPP = VDPP + VMPP
      case 2179: {  // VDP = VMARGMB + VMARGDB, each in single precision
        const std::int32_t a = formula == 58 ? 43 : formula == 60 ? 50 : 1115;
        const CoefData *x = data(a), *y = data(formula == 2179 ? 1116 : a + 1);
        if (!x || !y || x->reals.size() != out.reals.size() || y->reals.size() != out.reals.size()) return false;
        for (std::size_t k = 0; k < out.reals.size(); ++k) out.reals[k] = x->reals[k] + y->reals[k];
        return true;
      }
      case 195: {  // VWOU(k) = SUM(r: VPP + VGP + SUM(j: VFP)) over set 101, one accumulator
        const CoefData *vfp = data(63), *vgp = data(70), *vpp = data(72);
        if (!vfp || !vgp || !vpp) return false;
        const std::vector<std::int64_t> comm = map(193), flows = map(196);
        for (std::size_t k = 0; k < comm.size(); ++k) {
          const std::int32_t c = static_cast<std::int32_t>(comm[k]), x = static_cast<std::int32_t>(flows[k]);
          double acc = 0.0;
          for (std::int32_t r = 1; r <= size(1); ++r) {
            acc += at(*vpp, {c, r});
            acc += at(*vgp, {c, r});
            double t = 0.0;
            for (std::int32_t j = 1; j <= size(5); ++j) t += at(*vfp, {x, j, r});
            acc += t;
          }
          out.reals[k] = static_cast<float>(acc);
        }
        return true;
      }
      case 2108: {  // ResDemTup(k) = ResDem at the pair k: commodity c01047(k), region c01048(k)
        const CoefData *x = data(20), *pc = data(1047), *pr = data(1048);
        if (!x || !pc || !pr) return false;
        for (std::size_t k = 0; k < out.reals.size(); ++k) {
          const std::vector<std::int32_t> at_pair{static_cast<std::int32_t>(at(*pc, {static_cast<std::int32_t>(k + 1)})),
                                                  static_cast<std::int32_t>(at(*pr, {static_cast<std::int32_t>(k + 1)}))};
          out.reals[k] = static_cast<float>(at(*x, at_pair));
        }
        return true;
      }
      case 2136:    // DOMTREG(i) = 1 where SUM(j, set 96: c01069(j, i)) > 1
      case 2142: {  // INTREG(i): the same, and c01071(i) > 0
        const CoefData *x = data(1069), *y = formula == 2142 ? data(1071) : x;
        if (!x || !y) return false;
        for (std::int32_t i = 1; i <= size(20); ++i) {
          double t = 0.0;
          for (std::int32_t j = 1; j <= size(96); ++j) t += at(*x, {j, i});
          const bool on = t > 1.0 && (formula == 2136 || static_cast<float>(at(*y, {i})) > 0.0F);
          out.reals[static_cast<std::size_t>(i - 1)] = on ? 1.0F : 0.0F;
        }
        return true;
      }
      default: return false;
    }
  }
  std::size_t index(const CoefData& d, const std::vector<std::int32_t>& pos) const {
    std::size_t k = 0, stride = 1;
    for (std::size_t i = 0; i < pos.size() && i < d.sets.size(); ++i) {
      const std::int32_t n = size(d.sets[i]);
      // A subset map that misses its big set (an element the data does not hold) gives position 0.
      if (pos[i] < 1 || pos[i] > n)
        throw Error("E-Coefficient " + std::to_string(d.number) + " has no position " + std::to_string(pos[i]) +
                    " in set " + std::to_string(d.sets[i]) + " (of size " + std::to_string(n) +
                    "), which a set formula reads");
      k += static_cast<std::size_t>(pos[i] - 1) * stride;
      stride *= static_cast<std::size_t>(n);
    }
    return k;
  }
  // The value at 1-based positions, first index fastest (a scalar at (1)), widened to double.
  double at(const CoefData& d, const std::vector<std::int32_t>& pos) const {
    const std::size_t k = index(d, pos);
    return d.type == 'i' ? static_cast<double>(d.ints.at(k)) : static_cast<double>(d.reals.at(k));
  }
  // The sum over every index of d but `member`, held at m.
  double sum_over_others(const CoefData& d, std::size_t member, std::int32_t m) const {
    std::vector<std::int32_t> pos(d.sets.size(), 1);
    pos[member] = m;
    double total = 0.0;
    for (;;) {
      total += at(d, pos);
      std::size_t i = 0;
      for (; i < pos.size(); ++i) {
        if (i == member) continue;
        if (++pos[i] <= size(d.sets[i])) break;
        pos[i] = 1;
      }
      if (i == pos.size()) return total;
    }
  }

  // in[j] for each element j of the big set; false where no rule here works the formula out.
  bool members(std::int32_t formula, std::int32_t big, std::vector<char>& in) const {
    const std::int32_t n = size(big);
    in.assign(static_cast<std::size_t>(n), 0);
    auto each = [&](const std::function<bool(std::int32_t)>& f) {
      for (std::int32_t j = 1; j <= n; ++j) in[static_cast<std::size_t>(j - 1)] = f(j) ? 1 : 0;
      return true;
    };
    if (const auto* s = set_forms::find(set_groups::switch_forms(), formula)) {
      const CoefData* d = data(s->coef);
      if (!d) return false;
      const bool on = static_cast<float>(at(*d, {1})) == s->value;
      return each([&](std::int32_t) { return on; });
    }
    if (const auto* f = set_forms::find(set_groups::fixed_forms(), formula)) {
      const CoefData* d = data(f->coef);
      if (!d) return false;
      const std::int32_t e = f->element != 0 ? through(f->element, 1) : 1;
      return each([&](std::int32_t j) {
        const std::int32_t p = f->via != 0 ? through(f->via, j) : j;
        return static_cast<float>(f->element_first ? at(*d, {e, p}) : at(*d, {p, e})) == 1.0F;
      });
    }
    if (const auto* s = set_forms::find(set_groups::sum_forms(), formula)) {
      const CoefData* d = data(s->coef);
      if (!d) return false;
      return each([&](std::int32_t j) {
        const std::int32_t p = s->via != 0 ? through(s->via, j) : j;
        return sum_over_others(*d, static_cast<std::size_t>(s->member), p) > 0.0;
      });
    }
    if (formula >= nest::kSectFormulaBase && formula < nest::kSectFormulaBase + nest::kBlocks) {
      return vector_members(in, [&](std::span<std::int64_t> v) {  // SECT_X: the block's own sector
        nest::position_membership(v, formula - nest::kSectFormulaBase + 1);
        return true;
      });
    }
    if (formula >= nest::kFormulaBase && formula < nest::kFormulaBase + nest::kFormulaStep * nest::kBlocks)
      return nest_members(formula, in);
    return special(formula, each);
  }

  // A membership vector of 0 and 1 that a nest routine fills.
  template <typename F>
  static bool vector_members(std::vector<char>& in, F&& fill) {
    std::vector<std::int64_t> v(in.size(), 0);
    if (!fill(std::span<std::int64_t>(v))) return false;
    for (std::size_t j = 0; j < v.size(); ++j) in[j] = v[j] == 1 ? 1 : 0;
    return true;
  }

  // The set formulas of the sector nest blocks, through the nest routines' own arithmetic.
  bool nest_members(std::int32_t formula, std::vector<char>& in) const {
    const int b = (formula - nest::kFormulaBase) / nest::kFormulaStep;
    const nest::Member& m = nest::members[static_cast<std::size_t>((formula - nest::kFormulaBase) % nest::kFormulaStep)];
    const CoefData* tree_data = data(nest::kCoefTree);
    if (!tree_data) return false;
    const std::array<std::int64_t, 3> tree_extents{size(nest::kSetInputsAll), size(nest::kSetNests),
                                                   size(nest::kSetSectorTypes)};
    if (static_cast<std::int64_t>(tree_data->reals.size()) < tree_extents[0] * tree_extents[1] * tree_extents[2])
      return false;
    const nest::Tree tree(tree_data->reals.data(), tree_extents, "c00009");
    const std::vector<std::int64_t> sect = map(nest::sect_subset(b));
    switch (m.family) {
      case nest::Family::sectors: {
        const CoefData* assign = data(nest::kCoefAssign);
        if (!assign) return false;
        const std::array<std::int64_t, 2> assign_extents{size(nest::kSetSectors), size(nest::kSetSectorTypes)};
        if (static_cast<std::int64_t>(assign->reals.size()) < assign_extents[0] * assign_extents[1]) return false;
        return vector_members(in, [&](std::span<std::int64_t> v) {
          nest::sectors_membership(v, nest::Assign(assign->reals.data(), assign_extents, "c00010"), sect);
          return true;
        });
      }
      case nest::Family::subp: {
        const std::vector<std::int64_t> subpr = map(nest::kSubsetSubprIn30);
        std::vector<float> t3(subpr.size(), 0.0F);
        const std::array<std::int64_t, 1> t3_extent{static_cast<std::int64_t>(t3.size())};
        nest::test3(kernel::View<float, 1>(t3.data(), t3_extent, "TEST3"), tree, subpr, sect);
        return vector_members(in, [&](std::span<std::int64_t> v) {
          nest::subp_membership(v, kernel::View<const float, 1>(t3.data(), t3_extent, "TEST3"));
          return true;
        });
      }
      case nest::Family::sub_nest:
        return vector_members(in, [&](std::span<std::int64_t> v) {
          nest::position_membership(v, m.k);
          return true;
        });
      case nest::Family::inputs: {
        const std::vector<std::int64_t> entries =
            m.k == 0 ? map(nest::kSubsetTopIn30) : map(nest::sub_in_nests(b, m.k));
        const std::vector<std::int64_t> inputs = map(nest::kSubsetInputsIn31);
        return vector_members(in, [&](std::span<std::int64_t> v) {
          nest::input_membership(v, tree, inputs, sect, entries);
          return true;
        });
      }
      default: return false;
    }
  }

  // SUM(o, 1..outer: SUM(i, 1..inner: term(i, o))), each inner sum complete before it joins the outer.
  template <typename F>
  static double sum_of_sums(std::int32_t outer, std::int32_t inner, F&& term) {
    double t = 0.0;
    for (std::int32_t o = 1; o <= outer; ++o) {
      double s = 0.0;
      for (std::int32_t i = 1; i <= inner; ++i) s += term(i, o);
      t += s;
    }
    return t;
  }
  // A positive total of x(k, a, r) over the small set of a subset into x's first set, and the regions.
  bool positive_total(const CoefData& x, std::int32_t subset, std::int32_t a) const {
    const std::vector<std::int64_t> m = map(subset);
    return sum_of_sums(size(1), static_cast<std::int32_t>(m.size()), [&](std::int32_t k, std::int32_t r) {
             return at(x, {static_cast<std::int32_t>(m[static_cast<std::size_t>(k - 1)]), a, r});
           }) > 0.0;
  }

  // The set formulas with code of their own, by routine number.
  bool special(std::int32_t formula, const std::function<bool(const std::function<bool(std::int32_t)>&)>& each) const {
    switch (formula) {
      case 11: {  // SUBPR_COMM1: SUM(k, set 32: SUM(i, set 31: c00009(i, pos_51(j), k))) > 0
        const CoefData* x = data(9);
        if (!x) return false;
        return each([&](std::int32_t j) {
          return sum_of_sums(size(32), size(31), [&](std::int32_t i, std::int32_t k) { return at(*x, {i, through(51, j), k}); }) > 0.0;
        });
      }
      case 12: {  // SUBPR_COMM: all of set 33 when set 27 is not empty
        const bool on = size(27) > 0;
        return each([&](std::int32_t) { return on; });
      }
      case 32: {  // NRES_COMM: RCOMM(c) = 0
        const CoefData* x = data(21);
        if (!x) return false;
        return each([&](std::int32_t j) { return static_cast<float>(at(*x, {j})) == 0.0F; });
      }
      case 33: {  // ACTS_AGRI: SUM(c with c00006(c) = a: RCOMM(c)) > 0
        const CoefData *owner = data(6), *x = data(21);
        if (!owner || !x) return false;
        return each([&](std::int32_t a) {
          double t = 0.0;
          for (std::int32_t k = 1; k <= size(2); ++k)
            if (static_cast<std::int32_t>(at(*owner, {k})) == a) t += at(*x, {k});
          return t > 0.0;
        });
      }
      case 46: {  // FUELSECT: c00029 times the fuel total of the activity above 0
        const CoefData *x27 = data(27), *x28 = data(28), *sign = data(29);
        if (!x27 || !x28 || !sign) return false;
        return each([&](std::int32_t a) {
          double t = 0.0;
          for (std::int32_t r = 1; r <= size(1); ++r) {
            double acc = 0.0;
            for (std::int32_t k = 1; k <= size(x27->sets[0]); ++k) {
              double s = 0.0;
              for (std::int32_t e = 1; e <= size(x28->sets[1]); ++e) s += at(*x28, {k, e, a, r});
              acc += at(*x27, {k, a, r});
              acc += s;
            }
            t += acc;
          }
          return at(*sign, {1}) * t > 0.0;
        });
      }
      case 298: {  // CRO2WF: activities of set 136 with a positive VFP total over set 17
        const CoefData* vfp = data(63);
        if (!vfp) return false;
        return each([&](std::int32_t j) { return positive_total(*vfp, 89, through(271, j)); });
      }
      case 299:    // SERVICE_ACTS: a positive MAKEB total over set 143
      case 300: {  // FOODSERVACTS: over set 151
        const CoefData* makeb = data(40);
        if (!makeb) return false;
        return each([&](std::int32_t a) { return positive_total(*makeb, formula == 299 ? 290 : 319, a); });
      }
      case 313:    // LANDUSERS: a positive VFP total over set 17
      case 341: {  // CROPS: over set 161
        const CoefData* vfp = data(63);
        if (!vfp) return false;
        return each([&](std::int32_t a) { return positive_total(*vfp, formula == 313 ? 89 : 339, a); });
      }
      case nest::kCurassFormula: {  // CURASS: the flag 1.0
        const CoefData* x = data(nest::kCurassCoef);
        if (!x) return false;
        return each([&](std::int32_t i) { return static_cast<float>(at(*x, {i})) == 1.0F; });
      }
      case 2052: return each([](std::int32_t i) { return i == 1; });  // TOP_COMM
      case 196:     // Rnwcomm: VWOU above 0
      case 2109:    // res_Mreg2: ResDemTup above 0
      case 2137:    // GHG_REG_DOM: DOMTREG above 0
      case 2143: {  // GHG_REG_INT: INTREG above 0
        const CoefData* x = data(formula == 196 ? 205 : formula == 2109 ? 1052 : formula == 2137 ? 1073 : 1078);
        if (!x) return false;
        return each([&](std::int32_t k) { return static_cast<float>(at(*x, {k})) > 0.0F; });
      }
      case 2131: {  // MACSECT: SUM(r: SUM(g, set 86: c01063(g, pos_185(j), r))) > 0
        const CoefData* x = data(1063);
        if (!x) return false;
        return each([&](std::int32_t j) {
          return sum_of_sums(size(1), size(86), [&](std::int32_t g, std::int32_t r) { return at(*x, {g, through(185, j), r}); }) > 0.0;
        });
      }
      case 2180: {  // FnG: SUM(k, WREG: SUM(c: VDP(c, x, e, k))) > 0, e the element of subset 3447
        const CoefData* vdp = data(1117);
        if (!vdp) return false;
        const std::int32_t e = through(3447, 1);
        return each([&](std::int32_t x) {
          return sum_of_sums(size(103), size(2), [&](std::int32_t c, std::int32_t k) { return at(*vdp, {c, x, e, k}); }) > 0.0;
        });
      }
      default: break;
    }
    if (formula >= 2055 && formula <= 2072) {  // CETSUBn: element n; CETINPn: the inputs of CETSUBn
      const std::int32_t n = 9 - (formula - 2055) / 2;
      if ((formula - 2055) % 2 == 0) return each([n](std::int32_t i) { return i == n; });
      const nest_numbering::LandLevel lv = nest_numbering::land_level(n);
      const CoefData* t = data(1029);
      if (!t || !known(lv.sub_set)) return false;
      const std::vector<std::int64_t> subs = map(lv.sub_in_872);
      return each([&](std::int32_t i) {
        double s = 0.0;
        for (const std::int64_t j : subs) s += at(*t, {i, static_cast<std::int32_t>(j)});
        return s == 1.0;
      });
    }
    return false;
  }

  const Program& p_;
  const Database& db_;
  FormulaSets out_;
  mutable std::int32_t at_ = 0;  // the statement being worked out (a set formula, or a formula it reads)
  mutable std::map<std::pair<std::int32_t, std::int32_t>, std::optional<CoefData>> computed_;  // by (c, last writer)
  mutable std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> cause_;  // of those not known: the formula
  mutable std::int32_t unknown_formula_ = 0;
};

}  // namespace

FormulaSets work_out_formula_sets(const Program& p, const Database& db) { return Evaluator(p, db).run(); }

std::map<std::string, std::int32_t> formula_set_sizes(const FormulaSets& f, const Database& db) {
  std::map<std::string, std::int32_t> out;
  for (const auto& [n, m] : f.members) out[db.set(n).name] = static_cast<std::int32_t>(m.size());
  // The products of sets, in number order (a product's factors come before it).
  const std::function<std::int32_t(std::int32_t)> size = [&](std::int32_t n) {
    const SetData& s = db.set(n);
    if (s.product_of.size() == 2) {
      const std::int32_t a = size(s.product_of[0]), b = size(s.product_of[1]);
      return a < 0 || b < 0 ? -1 : a * b;
    }
    if (const std::int32_t k = db.size(n); k >= 0) return k;
    const auto it = out.find(s.name);
    return it == out.end() ? -1 : it->second;
  };
  for (std::size_t k = 0; k < db.sets.size(); ++k) {
    const std::int32_t n = static_cast<std::int32_t>(k + 1);
    if (db.set(n).product_of.size() == 2 && db.size(n) < 0)
      if (const std::int32_t z = size(n); z >= 0) out[db.set(n).name] = z;
  }
  return out;
}

std::vector<std::string> size_differences(const FormulaSets& f, const Database& db,
                                          const std::map<std::string, std::int32_t>& log) {
  std::vector<std::string> out;
  for (const auto& [n, m] : f.members) {
    const std::string& name = db.set(n).name;
    const auto it = log.find(name);
    if (it == log.end()) out.push_back("set " + std::to_string(n) + " (" + name + "): the LOG gives no size");
    else if (it->second != static_cast<std::int32_t>(m.size()))
      out.push_back("set " + std::to_string(n) + " (" + name + "): size " + std::to_string(m.size()) +
                    " here, " + std::to_string(it->second) + " in the run");
  }
  for (std::int32_t n : f.open) {
    const std::string& name = db.set(n).name;
    const auto it = log.find(name);
    const auto needs = f.needs.find(n);
    out.push_back("set " + std::to_string(n) + " (" + name + "): not worked out here" +
                  (needs == f.needs.end() ? std::string() : " (it reads what formula " + std::to_string(needs->second) + " computes)") +
                  (it == log.end() ? std::string() : ", size " + std::to_string(it->second) + " in the run"));
  }
  return out;
}

}  // namespace fensyn
