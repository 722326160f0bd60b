// The nest stretch of the statement program, statements 2217 to 10318: SIZE_CESACTS, its first-pass
// assertion, the sector-type sets SECT_A to SECT_T and the twenty nest blocks, built from the block
// template (sets 164 to 863, subsets 342 to 3361, coefficients 314 to 994); the nest tree, the sector
// assignment and the checks the nest formulas need of the data.
#include <algorithm>
#include <cstdio>
#include <set>

#include "model/formulas/nest/nest_program.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

using nest::Act;

// Shared sets of the nest blocks.
constexpr std::int32_t kSet5 = nest::kSetSectors, kSet28 = 28, kSet29 = nest::kSetTop, kSet30 = nest::kSetNests,
                       kSet31 = nest::kSetInputsAll, kSet32 = nest::kSetSectorTypes, kSet33 = 33,
                       kSet34 = nest::kSetSubproducts, kSet35 = nest::kSetInputs;
constexpr std::int32_t kSizeCoef = 314;

std::string storage(std::int32_t c) {
  char b[16];
  std::snprintf(b, sizeof b, "c%05d", c);
  return b;
}
std::string pair_text(std::int32_t a, std::int32_t b) { return std::to_string(a) + "/" + std::to_string(b); }

Row row(std::int32_t ig, const char* kind, std::int32_t number = 0) {
  Row r;
  r.ig = ig;
  r.kind = kind;
  r.number = number;
  return r;
}

// The further sets a set of the block lies in, one per subset statement after its set statement.
std::vector<std::int32_t> supersets(int b, int member) {
  switch (nest::members[member].family) {
    case nest::Family::sectors: return {kSet5};
    case nest::Family::subp: return {kSet34, kSet33, kSet28, kSet30, kSet31, kSet35};
    case nest::Family::sub_nest: return {nest::subp_set(b), kSet34, kSet30, kSet31, kSet33, kSet28, kSet35};
    case nest::Family::inputs: return {kSet35, kSet31};
    default: return {};
  }
}
// The third block set: one commodity of set 30 that no nest holds (see the tree below).
const std::vector<std::int32_t> kThirdSupersets = {2, 12, kSet30, kSet31, kSet35, 101};
constexpr const char* kThirdElement = "c3";

// The coefficients a member reads, ascending.
std::vector<std::int32_t> reads_of(int b, int member) {
  const nest::Member& m = nest::members[member];
  switch (m.family) {
    case nest::Family::sectors: return {nest::kCoefAssign};
    case nest::Family::test3:
    case nest::Family::cntnsubp:
    case nest::Family::inputs: return {nest::kCoefTree};
    case nest::Family::subp: return {nest::test3_coef(b)};
    case nest::Family::assertion: return {nest::cntnsubp_coef(b)};
    case nest::Family::nest_value: return {nest::kCoefVfp};
    case nest::Family::vfp_part: return {nest::value_coef(b, m.k)};
    case nest::Family::share:
      if (m.k == 0) return {nest::kCoefVfp, nest::value_coef(b, 0)};
      return {nest::kCoefVfp};
    default: return {};
  }
}

// The set statement of a set that a set formula picks from big through subset.
void set_rows(std::vector<Row>& out, std::int32_t ig_set, std::int32_t set, std::int32_t big, std::int32_t subset,
              const std::string& name) {
  Row s = row(ig_set, "st", set);
  s.name = name;
  s.sets = "cond:" + pair_text(big, subset);
  out.push_back(s);
}

void block_rows(std::vector<Row>& out, int b) {
  const std::int32_t g = nest::block_first_statement(b);
  // Subset numbers run in statement order from the block's first.
  std::int32_t next_subset = nest::sectors_subset(b);
  std::vector<std::int32_t> pending;  // the supersets of the set whose subset statements follow
  std::int32_t pending_set = 0;
  for (int o = 0; o < nest::kBlockStatements; ++o) {
    const nest::Slot& s = nest::block_slots[static_cast<std::size_t>(o)];
    const std::int32_t ig = g + o;
    switch (s.act) {
      case Act::set: {
        const nest::Slot& f = nest::block_slots[static_cast<std::size_t>(o + 1)];
        if (f.act == Act::formula && nest::members[f.member].kind == nest::Kind::set_formula) {
          const int m = f.member;
          // The big set is the first superset.
          set_rows(out, ig, nest::set_number(b, m), supersets(b, m).front(), nest::subset_number(b, m),
                   nest::lhs_name(b, m));
          pending = supersets(b, m);
          pending_set = nest::set_number(b, m);
          if (next_subset != nest::subset_number(b, m))
            throw Error("E-Nest block " + std::to_string(b) + ": set " + std::to_string(pending_set) +
                        " has subset " + std::to_string(next_subset) + ", not " +
                        std::to_string(nest::subset_number(b, m)));
        } else {
          Row t = row(ig, "st", nest::third_set(b));
          t.name = std::string("NUSED_") + nest::block_letter(b);
          t.sets = std::string("list:") + kThirdElement;
          out.push_back(t);
          pending = kThirdSupersets;
          pending_set = nest::third_set(b);
        }
        break;
      }
      case Act::formula: {
        const int m = s.member;
        const nest::Member& mm = nest::members[m];
        Row r = row(ig, mm.kind == nest::Kind::set_formula ? "sf" : mm.kind == nest::Kind::assertion ? "as" : "fm",
                    nest::formula_number(b, m));
        r.line = nest::mrv_line(b, m);
        r.reads = reads_of(b, m);
        if (mm.kind == nest::Kind::set_formula) {
          const std::string& cond = out.back().sets;  // its set statement's "cond:B/K"
          r.name = out.back().name;
          r.sets = cond.substr(5);
        } else if (mm.kind == nest::Kind::coef_formula) {
          r.name = nest::lhs_name(b, m);
          r.sets = storage(nest::coef_number(b, m));
        }
        out.push_back(r);
        break;
      }
      case Act::subset: {
        if (pending.empty()) throw Error("E-Nest block " + std::to_string(b) + ": a subset statement at offset " +
                                         std::to_string(o) + " follows no set");
        Row r = row(ig, "ss", next_subset++);
        r.sets = pair_text(pending_set, pending.front());
        pending.erase(pending.begin());
        out.push_back(r);
        break;
      }
      case Act::mapping: {
        Row r = row(ig, "mf");
        r.gated = true;
        out.push_back(r);
        break;
      }
      case Act::equation: {
        const int k = o == 365 ? 0 : o == 400 ? 1 : 2;  // E_pfaX, E_qfaX, E_qoX
        out.push_back(row(ig, "eq", 223 + 3 * b + k));
        break;
      }
      case Act::none: out.push_back(row(ig, "no")); break;
    }
  }
}

}  // namespace

std::vector<Row> nest_stretch_rows() {
  std::vector<Row> out;
  Row size = row(nest::kSizeStatement, "fm", nest::kSizeFormula);
  size.name = "SIZE_CESACTS";
  size.sets = storage(kSizeCoef);
  size.line = 7952;
  out.push_back(size);
  Row check = row(nest::kFirstPassStatement, "as", nest::kFirstPassFormula);
  check.reads = {kSizeCoef};
  check.line = 7953;
  check.gated = true;
  out.push_back(check);
  for (int j = 0; j < nest::kBlocks; ++j) {
    const std::int32_t f = nest::kSectStatementBase + 3 * j;
    const std::string name = std::string("SECT_") + nest::block_letter(j);
    set_rows(out, f - 1, nest::sect_set(j), kSet32, nest::sect_subset(j), name);
    Row r = row(f, "sf", nest::kSectFormulaBase + j);
    r.name = name;
    r.sets = pair_text(kSet32, nest::sect_subset(j));
    r.line = nest::kSectMrvBase + j;
    out.push_back(r);
    Row ss = row(f + 1, "ss", nest::sect_subset(j));
    ss.sets = pair_text(nest::sect_set(j), kSet32);
    out.push_back(ss);
  }
  for (int b = 0; b < nest::kBlocks; ++b) block_rows(out, b);
  return out;
}

void append_nest_stretch(Program& p) {
  const std::size_t have = p.rows.size();
  if (have < static_cast<std::size_t>(nest::kProgramFirst - 1) || have >= static_cast<std::size_t>(nest::kProgramLast))
    return;
  // The nest equations are 223 to 282 only behind equations 1 to 222; while the table before the
  // stretch does not declare all of them, their statements keep only their places, as the earlier
  // stretches' equation statements do.
  std::int32_t equations = 0;
  for (std::size_t i = 0; i < std::min(have, static_cast<std::size_t>(nest::kProgramFirst - 1)); ++i)
    if (p.rows[i].kind == "eq") ++equations;
  const bool equations_before = equations == 222;
  for (Row& r : nest_stretch_rows()) {
    if (r.kind == "eq" && !equations_before) r = row(r.ig, "no");
    if (static_cast<std::size_t>(r.ig) > have) {
      p.rows.push_back(std::move(r));
      continue;
    }
    // A row the table has already: it must be the stretch's.
    const Row& t = p.rows[static_cast<std::size_t>(r.ig - 1)];
    if (t.kind != r.kind || t.number != r.number)
      throw Error("E-Statement " + std::to_string(r.ig) + " of the table is " + t.kind + " " + std::to_string(t.number) +
                  "; the nest stretch makes it " + r.kind + " " + std::to_string(r.number));
  }
}

// --- The data ---

namespace {

[[noreturn]] void refuse_nest(const std::string& what) { throw Error("E-Synthetic data: " + what); }

std::int32_t position(const std::vector<std::string>& set, const std::string& e) {
  const auto it = std::find(set.begin(), set.end(), e);
  return it == set.end() ? 0 : static_cast<std::int32_t>(it - set.begin()) + 1;
}

// The nest tree of sector d (1-based): for each input of set 35, the nest it enters (an element of
// set 30: the top nest c1, or a subproduct). Sector 1 nests p2 in p1 and p1 in the top nest; sectors 2
// and 3 put both subproducts at the top (sector 3: p1 with c1 and e1, p2 with c3); a sector from the fourth on
// (the 20-sector variant) has nest p1 with c1 (and c2 when d is odd) and p2 with c3, e2 (and c2 when
// d is even), p2 in p1 when d is a multiple of 3, else both at the top. No input enters the third
// block set's c3; every input enters one nest.
std::string nest_of(std::int32_t d, const std::string& input) {
  const std::string top = "c1";
  if (d >= 4) {
    if (input == "c1" || (input == "c2" && d % 2 == 1) || (input == "p2" && d % 3 == 0)) return "p1";
    if (input == "c2" || input == "c3" || input == "e2") return "p2";
    return top;
  }
  if (d == 1) {
    if (input == "c1" || input == "c2" || input == "p2") return "p1";
    if (input == "c3") return "p2";
    return top;
  }
  if (d == 2) {
    if (input == "c2" || input == "e2") return "p1";
    if (input == "c3") return "p2";
    return top;
  }
  if (input == "c1" || input == "e1") return "p1";
  if (input == "c3") return "p2";
  return top;
}

// Nest number of a subproduct in a sector: its place among the subproducts that hold something (the
// order of set 34), 0 for none.
std::int32_t nest_number(const Database& db, std::int32_t d, const std::string& p) {
  const CoefData& tree = db.coef(nest::kCoefTree);
  const std::int32_t n31 = db.size(kSet31), n30 = db.size(kSet30);
  std::int32_t k = 0;
  for (const std::string& q : db.set(kSet28).elements) {
    const std::int32_t c = position(db.set(kSet30).elements, q);
    double held = 0.0;
    for (std::int32_t a = 1; a <= n31; ++a)
      held += static_cast<double>(tree.reals.at(static_cast<std::size_t>((a - 1) + n31 * (c - 1) + n31 * n30 * (d - 1))));
    if (held > 0.0) ++k;
    if (q == p) return held > 0.0 ? k : 0;
  }
  return 0;
}

// Only a program that holds the stretch gets its tree: before it, the first stretch's tree stands.
bool holds_stretch(const Database& db) {
  return db.sets.size() >= static_cast<std::size_t>(nest::inp_set(nest::kBlocks - 1, 0)) &&
         db.coefs.size() >= static_cast<std::size_t>(nest::share_coef(nest::kBlocks - 1, 0));
}

}  // namespace

void nest_stretch_values(Database& db) {
  if (!holds_stretch(db)) return;
  const std::vector<std::string>& e30 = db.set(kSet30).elements;
  const std::vector<std::string>& e31 = db.set(kSet31).elements;
  const std::vector<std::string>& e35 = db.set(kSet35).elements;
  const std::int32_t n32 = db.size(kSet32);
  CoefData& tree = db.coef(nest::kCoefTree);
  if (tree.sets == std::vector<std::int32_t>{kSet31, kSet30, kSet32}) {
    tree.reals.assign(e31.size() * e30.size() * static_cast<std::size_t>(std::max(n32, 0)), 0.0f);
    for (std::int32_t d = 1; d <= n32; ++d)
      for (const std::string& in : e35) {
        const std::int32_t a = position(e31, in), c = position(e30, nest_of(d, in));
        if (a > 0 && c > 0)
          tree.reals[static_cast<std::size_t>((a - 1) + static_cast<std::int32_t>(e31.size()) * (c - 1) +
                                              static_cast<std::int32_t>(e31.size() * e30.size()) * (d - 1))] = 1.0f;
      }
  }
  CoefData& assign = db.coef(nest::kCoefAssign);
  if (assign.sets == std::vector<std::int32_t>{kSet5, kSet32} && n32 > 0) {
    const std::int32_t n5 = db.size(kSet5);
    assign.reals.assign(static_cast<std::size_t>(n5 * n32), 0.0f);
    for (std::int32_t i = 1; i <= n5; ++i) assign.reals[static_cast<std::size_t>((i - 1) + n5 * ((i - 1) % n32))] = 1.0f;
  }
}

void check_nest_stretch(const Database& db) {
  if (!holds_stretch(db)) return;
  const std::int32_t n32 = db.size(kSet32);
  if (n32 < 1 || n32 > nest::kBlocks)
    refuse_nest("set 32 has " + std::to_string(n32) + " sectors: SIZE_CESACTS must lie in 1 to 20");
  const std::int32_t n28 = db.size(kSet28);
  if (n28 < 1 || n28 > nest::kNests)
    refuse_nest("set 28 has " + std::to_string(n28) + " subproduct candidates: set 34 must hold 1 to 15");
  if (db.size(kSet29) < 1) refuse_nest("set 29, the entries of the top nest, is empty");
  const std::vector<std::string>& e30 = db.set(kSet30).elements;
  const std::vector<std::string>& e31 = db.set(kSet31).elements;
  const std::vector<std::string>& e35 = db.set(kSet35).elements;
  for (const std::string& p : db.set(kSet28).elements)
    for (const std::int32_t s : {kSet30, kSet31, kSet35})
      if (position(db.set(s).elements, p) == 0)
        refuse_nest("subproduct " + p + " is not in set " + std::to_string(s) + ": the SUBk maps reach it there");
  // Every input of set 35 is in set 31 (subset 91) and is a commodity or an endowment, whose VFP is
  // positive, or a subproduct, whose VFP its nest gives.
  for (const std::string& e : e35) {
    if (position(e31, e) == 0) refuse_nest("input " + e + " of set 35 is not in set 31 (subset 91)");
    if (position(db.set(2).elements, e) == 0 && position(db.set(6).elements, e) == 0 &&
        position(db.set(kSet28).elements, e) == 0)
      refuse_nest("input " + e + " of set 35 is no commodity, endowment or subproduct: its VFP would be 0");
  }
  // Sector assignment: 0 or 1, one sector per element of set 5.
  const CoefData& assign = db.coef(nest::kCoefAssign);
  const std::int32_t n5 = db.size(kSet5);
  for (std::int32_t i = 1; i <= n5; ++i) {
    int ones = 0;
    for (std::int32_t d = 1; d <= n32; ++d) {
      const float v = assign.reals.at(static_cast<std::size_t>((i - 1) + n5 * (d - 1)));
      if (v != 0.0f && v != 1.0f) refuse_nest("coefficient 10 holds a weight that is neither 0 nor 1");
      ones += v == 1.0f ? 1 : 0;
    }
    if (ones != 1) refuse_nest("element " + std::to_string(i) + " of set 5 is in " + std::to_string(ones) + " sectors, not one");
  }
  // The nest tree: 0 or 1; each input in one nest (the top or a used subproduct), a subproduct only
  // in a nest of lower number than its own, nothing in the third block set.
  const CoefData& tree = db.coef(nest::kCoefTree);
  const std::int32_t n31 = static_cast<std::int32_t>(e31.size()), n30 = static_cast<std::int32_t>(e30.size());
  auto weight = [&](std::int32_t a, std::int32_t c, std::int32_t d) {
    return tree.reals.at(static_cast<std::size_t>((a - 1) + n31 * (c - 1) + n31 * n30 * (d - 1)));
  };
  const std::set<std::string> third = {kThirdElement};
  const std::vector<std::string>& top = db.set(kSet29).elements;
  for (std::int32_t d = 1; d <= n32; ++d) {
    for (const std::string& in : e35) {
      const std::int32_t a = position(e31, in);
      int places = 0;
      for (std::int32_t c = 1; c <= n30; ++c) {
        const float v = weight(a, c, d);
        if (v != 0.0f && v != 1.0f) refuse_nest("coefficient 9 holds a weight that is neither 0 nor 1");
        if (v != 1.0f) continue;
        const std::string& nest_name = e30[static_cast<std::size_t>(c - 1)];
        if (third.count(nest_name)) refuse_nest("input " + in + " sits in the third block set's " + nest_name);
        const bool at_top = position(top, nest_name) > 0;
        const std::int32_t k = position(db.set(kSet28).elements, nest_name) > 0 ? nest_number(db, d, nest_name) : 0;
        if (!at_top && k == 0) refuse_nest("input " + in + " of sector " + std::to_string(d) + " sits in " + nest_name + ", no nest");
        ++places;
        if (k > 0 && position(db.set(kSet28).elements, in) > 0) {
          const std::int32_t own = nest_number(db, d, in);
          if (own == 0 || own <= k)
            refuse_nest("subproduct " + in + " of sector " + std::to_string(d) + " sits in nest " + std::to_string(k) +
                        ", not below its own nest " + std::to_string(own));
        }
      }
      if (places != 1)
        refuse_nest("input " + in + " of sector " + std::to_string(d) + " sits in " + std::to_string(places) + " nests, not one");
    }
    // Only the inputs of set 35 carry weight: the input sets are drawn from it.
    for (std::int32_t a = 1; a <= n31; ++a)
      if (position(e35, e31[static_cast<std::size_t>(a - 1)]) == 0)
        for (std::int32_t c = 1; c <= n30; ++c)
          if (weight(a, c, d) != 0.0f)
            refuse_nest("input " + e31[static_cast<std::size_t>(a - 1)] + " of set 31 carries weight but is not in set 35");
  }
}

}  // namespace fensyn
