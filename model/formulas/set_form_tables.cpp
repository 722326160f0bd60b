// The set formulas of groups m00001 to m00010 that take a standard form, as rows, and the body of
// every routine of these groups by number.
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "model/formulas/set_bodies.hpp"
#include "model/formulas/set_forms.hpp"

namespace set_groups {
namespace {

using formula_frame::Body;
using formula_frame::Call;

constexpr std::int32_t mreg_in_reg = 38;

// Scalar switches: GREG, MREG, GWorld, MWorld, GLNDALL_GREG, GLNDALL_MREG, GCON_GREG, GCON_MREG
// (c00007 = 0 or 1); GTPINV_REG, DIXINV_REG (DIXONFIX = 0 or 1).
constexpr set_forms::Switch switches[] = {{6, 7, 0.0F},   {7, 7, 1.0F},   {8, 7, 0.0F},  {9, 7, 1.0F},
                                          {18, 7, 0.0F},  {19, 7, 1.0F},  {35, 23, 0.0F}, {36, 23, 1.0F},
                                          {43, 7, 0.0F},  {44, 7, 1.0F}};
// A fixed element equal to 1: GPROD_REG (c00008(r, 1)); GLAND_REG, ENDLAND_REG, DIXLAND_REG
// (c00012(r, e)); CETLAND_REG, GLNDALL_REG, PCLNDALL_REG (c00013(e, r)); GMOEND_REG, CETMOEND_REG,
// DYNMOEND_REG (c00016(r, e)); CAP_REG (c00017(e, pos_38(j)) over MREG); GCON_REG, PCON_REG
// (c00025(r, e)).
constexpr set_forms::FixedOne fixed[] = {
    {10, 8, 0, false},    {13, 12, 93, false},  {14, 12, 95, false},  {15, 12, 97, false},
    {16, 13, 102, true},  {17, 13, 104, true},  {20, 13, 110, true},  {21, 16, 120, false},
    {22, 16, 122, false}, {23, 16, 124, false}, {24, 17, 129, true, mreg_in_reg},
    {42, 25, 162, false}, {45, 25, 169, false}};
// A sum above 0: PQUOTA_REG (over MREG), PQUOTA_COMM (REG_PQOT_CH), RES_COMM (RCOMM), BTRQ_DREG,
// BTRQ_SREG, BTRQ_COMM (REG_BTRQ_CH), WREG (DMARGB), MREG_NRS (c00031 over MREG).
constexpr set_forms::PositiveSum sums[] = {{26, 18, 1, mreg_in_reg}, {27, 18, 0}, {31, 21, 0}, {39, 24, 2},
                                           {40, 24, 1},              {41, 24, 0}, {47, 30, 2}, {48, 31, 0, mreg_in_reg}};

}  // namespace

std::span<const set_forms::Switch> switch_forms() { return switches; }
std::span<const set_forms::FixedOne> fixed_forms() { return fixed; }
std::span<const set_forms::PositiveSum> sum_forms() { return sums; }

namespace {

void switch_form(Call& c) { set_forms::scalar_switch(c, *set_forms::find<set_forms::Switch>(switches, c.row.formula)); }
void fixed_form(Call& c) { set_forms::fixed_one(c, *set_forms::find<set_forms::FixedOne>(fixed, c.row.formula)); }
void sum_form(Call& c) { set_forms::positive_sum(c, *set_forms::find<set_forms::PositiveSum>(sums, c.row.formula)); }

}  // namespace

Body body(std::int32_t formula) {
  if (set_forms::find<set_forms::Switch>(switches, formula)) return &switch_form;
  if (set_forms::find<set_forms::FixedOne>(fixed, formula)) return &fixed_form;
  if (set_forms::find<set_forms::PositiveSum>(sums, formula)) return &sum_form;
  for (Body b : {region_body(formula), commodity_body(formula), total_body(formula)})
    if (b != nullptr) return b;
  no_body(formula);
}

void no_body(std::int32_t formula) {
  ErrorText e;
  e = cat_text("E-Formula ", decimal_text(formula), " has no body");
  termination::final_error_stop("FORMULA", e.view(), termination::prog_err_id);
}

}  // namespace set_groups
