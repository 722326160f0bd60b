/*
 * Builds one frame row for each block's sector-type set and for each member of each block, and
 * gives it the body of its family. When a row runs, its body works out block and member from the
 * formula number, fetches the coefficients and subset maps afresh and calls the arithmetic in
 * nest_bodies. Bodies pass results on only through the store: a set, a sum or a nest value formed
 * by one routine is read back by a later one, so the run order of the program matters. The rows
 * are built once, on first use, and stay constant.
 */
#include "model/formulas/nest/nest_routines.hpp"

#include <array>
#include <string>
#include <vector>

#include "model/formulas/nest/nest_template.hpp"
#include "model/store/coef_views.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

namespace nest {

Map stretch(std::int32_t subset, std::int32_t small, std::int32_t big) {
  const std::int32_t n = kernel::size(small);
  // An empty set returns before any check, so its subset number and its place in the map are not
  // looked at.
  if (n == 0) return {};
  if (subset < 1 || subset > jqxqcom1::ssmpst.size()) kernel::storage_stop("the subset maps");
  // A result of 0 means that no element lies outside; any other value is the element named in the
  // stop.
  if (const std::int64_t j = kernel::first_outside(subset, n)) kernel::subset_element_stop(subset, j);
  const std::int64_t p = jqxqcom1::ssmpst(subset);
  // The stretch covers p to p + n - 1, for example 10 to 12 for p = 10 and n = 3, and must fit
  // both the used and the allocated length.
  if (p < 1 || p + n - 1 > vqinc6::dssmp || p + n - 1 > vqinc6::ssmp.size()) kernel::storage_stop("the subset maps");
  // This is a view into the shared subset map, not a copy, so it shows later changes there. The
  // bodies fetch it again on each run.
  const Map m(&vqinc6::ssmp(p), static_cast<std::size_t>(n));
  const std::int32_t nb = kernel::size(big);
  for (const std::int64_t e : m) {
    if (e < 1 || e > nb) kernel::storage_stop("the subset maps");
  }
  return m;
}

namespace {

struct Where {
  int b, offset, k;
};
Where where(const formula_frame::Call& c) {
  // Valid only for rows of block members; the SECT_X rows are numbered from another base, so
  // sect_body derives its block itself.
  const int n = c.row.formula - kFormulaBase;
  const int b = n / kFormulaStep, offset = n % kFormulaStep;
  return {b, offset, members[offset].k};
}

Map sect_map(int b) { return stretch(sect_subset(b), sect_set(b), kSetSectorTypes); }
Map sectors_map(int b) { return stretch(sectors_subset(b), sectors_set(b), kSetSectors); }
// The last argument is set number 1, the third dimension of VFP.
Map terms_map() { return stretch(kSubsetTermsIn1, kSetTerms, 1); }
Map inputs_map(int b, int k) { return stretch(inp_subset(b, k), inp_set(b, k), kSetInputs); }
Map sub_inputs_map(int b, int k) { return stretch(sub_in_inputs(b, k), sub_set(b, k), kSetInputs); }

using store_views::coef;

Tree tree() { return coef<3>(kCoefTree); }
Vfp vfp() { return coef<3>(kCoefVfp); }

// Runs a membership computation into the set formula's vector.
template <typename F>
void members_from(formula_frame::Call& c, F&& compute) {
  // One entry per element of the superset, whose size is read when the body runs. The test given
  // to c.members refers to this local vector and must not be kept beyond the call.
  std::vector<std::int64_t> v(static_cast<std::size_t>(kernel::size(c.row.big_set)));
  compute(std::span<std::int64_t>(v));
  c.members([&](std::int32_t j) { return v[static_cast<std::size_t>(j) - 1] == 1; });
}

void sectors_body(formula_frame::Call& c) {
  const int b = where(c).b;
  const Assign assign = coef<2>(kCoefAssign);
  const Map sect = sect_map(b);
  members_from(c, [&](std::span<std::int64_t> v) { sectors_membership(v, assign, sect); });
}
void test3_body(formula_frame::Call& c) {
  const int b = where(c).b;
  // The subproducts are mapped into set 30 because they serve as nests here; cntnsubp_body maps
  // the same set into set 31, where they serve as inputs.
  test3(coef<1>(test3_coef(b)), tree(), stretch(kSubsetSubprIn30, kSetSubproducts, kSetNests), sect_map(b));
}
void subp_body(formula_frame::Call& c) {
  const int b = where(c).b;
  // Reads what test3_body stored for the same block, so that routine must have run before.
  const auto t3 = coef<1>(test3_coef(b));
  members_from(c, [&](std::span<std::int64_t> v) { subp_membership(v, t3); });
}
void cntnsubp_body(formula_frame::Call& c) {
  const int b = where(c).b;
  coef<0>(cntnsubp_coef(b))() = cntnsubp(tree(), sect_map(b), stretch(third_subset(b), third_set(b), kSetNests),
                    stretch(kSubsetSubprIn31, kSetSubproducts, kSetInputsAll));
}
void assertion_body(formula_frame::Call& c) {
  if (!unused_subproducts_hold(coef<0>(cntnsubp_coef(where(c).b))())) c.fails_here();
}
void sub_nest_body(formula_frame::Call& c) {
  const int k = where(c).k;
  // If SUBP_X has fewer than k elements, no entry matches and the set is empty: k = 3 with two
  // subproducts gives no member.
  members_from(c, [&](std::span<std::int64_t> v) { position_membership(v, k); });
}
void inputs_body(formula_frame::Call& c) {
  const Where w = where(c);
  // Member number k = 0 stands for the top nest, whose entries come from a fixed set; k from 1 up
  // selects the block's own SUBk_X.
  const Map nest_entries = w.k == 0 ? stretch(kSubsetTopIn30, kSetTop, kSetNests)
                                    : stretch(sub_in_nests(w.b, w.k), sub_set(w.b, w.k), kSetNests);
  const Map inputs = stretch(kSubsetInputsIn31, kSetInputs, kSetInputsAll);
  const Map sect = sect_map(w.b);
  members_from(c, [&](std::span<std::int64_t> v) { input_membership(v, tree(), inputs, sect, nest_entries); });
}
void nest_value_body(formula_frame::Call& c) {
  const Where w = where(c);
  nest_value(coef<2>(value_coef(w.b, w.k)), vfp(), inputs_map(w.b, w.k), sectors_map(w.b), terms_map());
}
void vfp_part_body(formula_frame::Call& c) {
  const Where w = where(c);
  vfp_part(vfp(), coef<2>(value_coef(w.b, w.k)), sub_inputs_map(w.b, w.k), sectors_map(w.b), terms_map());
}
void share_body(formula_frame::Call& c) {
  const Where w = where(c);
  const Shares out = coef<3>(share_coef(w.b, w.k));
  if (w.k == 0) {
    // The top nest divides by its stored value, so nest_value_body must have run for k = 0; the
    // other nests sum their denominator from VFP, after vfp_part_body has filled it.
    top_share(out, c.guard, vfp(), inputs_map(w.b, 0), sectors_map(w.b), terms_map(), coef<2>(value_coef(w.b, 0)));
  } else {
    nest_share(out, c.guard, vfp(), inputs_map(w.b, w.k), sectors_map(w.b), terms_map(),
               sub_inputs_map(w.b, w.k));
  }
}

formula_frame::Body body_of(Family f) {
  switch (f) {
    case Family::sectors: return &sectors_body;
    case Family::test3: return &test3_body;
    case Family::subp: return &subp_body;
    case Family::cntnsubp: return &cntnsubp_body;
    case Family::assertion: return &assertion_body;
    case Family::sub_nest: return &sub_nest_body;
    case Family::inputs: return &inputs_body;
    case Family::nest_value: return &nest_value_body;
    case Family::vfp_part: return &vfp_part_body;
    case Family::share: return &share_body;
  }
  // A family without a case above would get a null body in its row, so a new family needs a case
  // here.
  return nullptr;
}

// The superset of a set formula's set.
std::int32_t big_set_of(int b, int offset) {
  // SUBk_X is the one family whose superset is itself formed by the block, so SUBP_X must be
  // complete before its members are chosen. The default serves the input sets; only set formulas
  // are passed in.
  switch (members[offset].family) {
    case Family::sectors: return kSetSectors;
    case Family::subp: return kSetSubproducts;
    case Family::sub_nest: return subp_set(b);
    default: return kSetInputs;
  }
}

void sect_body(formula_frame::Call& c) {
  const int b = c.row.formula - kSectFormulaBase;
  members_from(c, [&](std::span<std::int64_t> v) { position_membership(v, b + 1); });
}

struct Rows {
  std::array<std::array<std::string, kMembers>, kBlocks> names;
  std::array<std::array<formula_frame::Row, kMembers>, kBlocks> rows;
  std::array<std::string, kBlocks> sect_names;
  std::array<formula_frame::Row, kBlocks> sect_rows;
  // The names lie in the same static object as the rows that take them, and each is filled before
  // its row.
  Rows() {
    for (int b = 0; b < kBlocks; ++b) {
      sect_names[b] = std::string("SECT_") + block_letter(b);
      formula_frame::Row& r = sect_rows[b];
      r.kind = formula_frame::Kind::st;
      r.formula = kSectFormulaBase + b;
      r.igno = kSectStatementBase + 3 * b;
      r.mrvline = kSectMrvBase + b;
      r.name = sect_names[b];
      r.subset = sect_subset(b);
      r.big_set = kSetSectorTypes;
      r.body = &sect_body;
    }
    for (int b = 0; b < kBlocks; ++b) {
      for (int o = 0; o < kMembers; ++o) {
        const Member& m = members[o];
        names[b][o] = lhs_name(b, o);
        formula_frame::Row& r = rows[b][o];
        r.kind = m.kind == Kind::set_formula    ? formula_frame::Kind::st
                 : m.kind == Kind::coef_formula ? formula_frame::Kind::fm
                                                : formula_frame::Kind::as;
        r.formula = formula_number(b, o);
        r.igno = statement_number(b, o);
        r.mrvline = mrv_line(b, o);
        r.name = names[b][o];
        r.divides = m.family == Family::share;
        // Other kinds define no set, so their subset and superset keep the row's default values.
        if (m.kind == Kind::set_formula) {
          r.subset = subset_number(b, o);
          r.big_set = big_set_of(b, o);
        }
        r.body = body_of(m.family);
      }
    }
  }
};

const Rows& all_rows() {
  static const Rows all;
  return all;
}

}  // namespace

// The indices are not checked here; formula_row tests the formula number before it derives them.
const formula_frame::Row& row(int b, int offset) { return all_rows().rows[b][offset]; }
const formula_frame::Row& sect_row(int b) { return all_rows().sect_rows[b]; }

}  // namespace nest
