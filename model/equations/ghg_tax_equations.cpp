// Equation groups m00236 to m00239: the equations with their statement numbers and index sets,
// every submatrix place in call order (a compiled routine with its variable, coefficients, body or
// constant, column arguments and the summation indices its failure record names, or a generic
// block), and the group routines.
#include "model/equations/ghg_tax_equations.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/equations/equation_tables.hpp"
#include "model/equations/ghg_tax_rows.hpp"

namespace ghg_tax_equations {
namespace {

namespace r = ghg_tax_rows;
using arith::Index;
using submatrix_frame::Body;
using submatrix_frame::Submatrix;

// An equation: number, name, statement number (0: built wholly by the generic builder), group and
// its indices, first fastest (an index over a subset carries the map its rows use).
using Eq = equation_tables::Eq;

// Statement number 0, no indices and an empty index list, so the entry only ties a number and name
// to a group. The places of such an equation in `rows` are all generic blocks: 340, for example,
// owns 3652 and 3653.
constexpr Eq generic_only(std::int32_t eqno, std::string_view name, std::int32_t group) {
  return {eqno, name, 0, group, 0, {}};
}

// r20m and r20 run over the same set 20, but only r20m carries a map. A body that reaches the
// region through j(k), such as emis_df, needs r20m. The tax-rate equations 353, 354, 365 and 366
// use r20, and their bodies take the region with i(k).
constexpr Index r20m{"r", 20, 38}, r20{"r", 20, 0}, g86{"g", 86, 0}, f89{"f", 89, 0}, s92{"s", 92, 0};
// Position matters twice here. equation() finds an entry by its offset from 338, so the rows must
// stay in number order without gaps. The order of indices within a row fixes the slots the bodies
// read: for 349, {g86, r20m} makes the gas i(1), the region i(2) and the mapped region j(2), so
// swapping them would make emis_df read the wrong elements.
constexpr Eq equations[] = {
    {338, "E_p_EMISSR_T", 10868, 236, 2, {Index{"j", 96, 185}, Index{"i", 20, 38}}},
    {339, "E_p_EMISCR_T", 10872, 236, 2, {Index{"j", 95, 183}, Index{"i", 20, 38}}},
    generic_only(340, "E_d_EMISSR_T", 236),
    generic_only(341, "E_d_EMISCR_T", 236),
    {342, "E_p_EMISREG_T", 10880, 236, 1, {Index{"i", 20, 38}}},
    generic_only(343, "E_d_EMISREG_T", 236),
    {344, "E_p_EMISR_T", 10886, 236, 1, {Index{"i", 902, 3435}}},
    generic_only(345, "E_d_EMISR_T", 236),
    {346, "E_p_EMISETR_T", 10901, 236, 0, {}},
    generic_only(347, "E_d_EMISETR_T", 236),
    {348, "E_p_EMIS_SHK", 10915, 236, 1, {Index{"r", 906, 0}}},
    {349, "E_p_EMIS_DF", 10919, 236, 2, {g86, r20m}},
    {350, "E_p_EMIS_G1", 10923, 236, 4, {g86, f89, s92, r20m}},
    {351, "E_p_EMIS_G2", 10927, 236, 3, {g86, s92, r20m}},
    {352, "E_p_EMIS_G3", 10931, 236, 1, {r20m}},
    {353, "E_d_ghgtaxA", 10950, 236, 3, {f89, Index{"s", 96, 185}, r20}},
    // m00237
    {354, "E_d_ghgtaxB", 10951, 237, 3, {f89, Index{"s", 95, 183}, r20}},
    {355, "E_p_EMISSCQ_T", 10963, 237, 1, {Index{"r", 902, 3435}}},
    generic_only(356, "E_p_EMISTR_slack", 237),
    {357, "E_p_EMISRQ_T", 10972, 237, 0, {}},
    generic_only(358, "E_p_EMISTW_slck", 237),
    {359, "E_d_NOMCTAX1", 10979, 237, 1, {Index{"r", 904, 3440}}},
    {360, "E_d_NOMCTAX2", 10980, 237, 1, {Index{"r", 905, 3442}}},
    {361, "E_d_NOMCTAX3", 10981, 237, 1, {Index{"r", 19, 37}}},
    {362, "E_DVCO2TRA1", 10982, 237, 1, {Index{"i", 904, 3440}}},
    {363, "E_DVCO2TRA2", 10983, 237, 1, {Index{"i", 905, 3442}}},
    // m00238
    {364, "E_DVCO2TRA3", 10984, 238, 1, {Index{"i", 19, 37}}},
    {365, "E_d_GHGTAX_GASG1", 10986, 238, 4, {Index{"a", 86, 0}, Index{"b", 89, 0}, Index{"e", 96, 185}, r20}},
    {366, "E_d_GHGTAX_GASG2", 10987, 238, 4, {Index{"a", 86, 0}, Index{"b", 89, 0}, Index{"e", 95, 183}, r20}},
    {367, "E_ETAXREVD", 10993, 238, 3, {f89, s92, Index{"r", 1, 0}}},
    {368, "E_ETAXREVM", 10995, 238, 3, {f89, s92, Index{"r", 1, 0}}},
    generic_only(369, "E_c_GHGTAXREVD", 238),
    generic_only(370, "E_c_GHGTAXREVM", 238),
    // m00239
    {371, "E_c_SUBSLACK", 11013, 239, 2, {Index{"p", 96, 0}, Index{"q", 1, 0}}},
    {372, "E_tfdghg", 11020, 239, 3, {Index{"c", 2, 0}, Index{"a", 96, 0}, r20m}},
    {373, "E_tfmghg", 11027, 239, 3, {Index{"c", 2, 0}, Index{"a", 96, 0}, r20m}},
    {374, "E_tpdghg", 11043, 239, 2, {Index{"c", 2, 0}, r20m}},
    {375, "E_tpmghg", 11051, 239, 2, {Index{"c", 2, 0}, r20m}},
};
// first_equation is also the offset equation() subtracts, and first_group is the base from which
// the tables number their groups, so both must match the first row of `equations`.
constexpr std::int32_t first_equation = 338, last_equation = 375, first_group = 236;
constexpr std::size_t ngroups = 4;
// 375 - 338 + 1 = 38 entries. This catches a missing or extra row, but not two rows in the wrong
// order.
static_assert(std::size(equations) == last_equation - first_equation + 1);

// A place: its number and equation; for a compiled routine its variable, the coefficients it
// reads (in argument order), its body (none: the constant at its column), its column's arguments
// as equation indices, whether it merges the candidates of one column in a row, and the summation
// indices a failure record names with the order of the record's slots (none: loops outermost
// first, then the summation indices).
struct Row {
  std::int32_t number;
  // Must lie within 338 to 375, because equation() turns it straight into an array position.
  std::int32_t eqno;
  std::string_view variable{};
  // A variable keeps one number wherever it appears, as xghg does with 329 in every equation that
  // uses it.
  std::int32_t vcno = 0;
  // Order is the contract with the body, which asks for coefficients by position starting at 1: in
  // place 3648, {1054, 1068, 1074}, coefficient 3 is c01074. This lets one body serve twin rows,
  // such as tf_price with {32, 34, 1102} and with {33, 35, 1104}. Unused places stay 0.
  std::array<std::int16_t, 5> coefs{};
  // Null for generic blocks as well as constants; the two differ in that a constant row also names
  // a variable.
  Body body = nullptr;
  float constant = 0.0F;
  // One-based equation slots, with 0 for unused. Used by constant rows only, since a body works
  // out its own columns.
  std::array<std::int8_t, 4> args{};
  bool merged = false;
  // These take the slots after the equation's own indices, and a body reports its loop position by
  // that slot number. Equation 352 has one index, so its s, f and g are slots 2, 3 and 4, matching
  // the sum_index calls in emis_g3. The first entry with set 0 ends the list.
  std::array<Index, 3> sums{};
  // One-based slots in the order a record names them. For place 3673 the slots are g, r, s, f, so
  // {2, 1, 4, 3} names r, g, f, s. A leading 0 means no special order.
  std::array<std::int8_t, 4> listed{};
};
using A = std::array<std::int8_t, 4>;
using C = std::array<std::int16_t, 5>;
using S = std::array<Index, 3>;
using L = std::array<std::int8_t, 4>;
// Column arguments by slot: a123 on equation 353, whose indices are f, s, r, gives the column (f,
// s, r).
constexpr A none{}, a1{1, 0, 0, 0}, a12{1, 2, 0, 0}, a123{1, 2, 3, 0}, a1234{1, 2, 3, 4};

constexpr Row generic(std::int32_t n, std::int32_t e) { return {n, e}; }
// The coefficient list is given only by the "time" rows of equations 372 to 375; the other
// constants leave it empty.
constexpr Row constant(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, float x, A args,
                       C coefs = {}) {
  return {n, e, v, vc, coefs, nullptr, x, args};
}
// `sums` must be filled whenever the body calls sum_index, in the slot order the body uses; bodies
// without such calls leave it out, even when they loop.
constexpr Row body(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, Body f, C coefs,
                   S sums = {}, L listed = {}) {
  return {n, e, v, vc, coefs, f, 0.0F, none, false, sums, listed};
}
// Used for gas4 alone, whose column is not an equation index but the value of c01081 at the row's
// region.
constexpr Row merged(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, Body f, C coefs) {
  return {n, e, v, vc, coefs, f, 0.0F, none, true};
}

// Shared by places 3666 and 3709. Their equations, 346 and 357, have no indices of their own, so
// this becomes slot 1, the one emisetr and emisrq report.
constexpr Index r904{"r", 904, 0};
// The eight blocks of a greenhouse-gas tax equation after its gas weights, over the weight w
// (c01069 or c01070); the generic block of variable 368 stands between gas and domestic ones in
// equations 353 and 365.
#define FENMOR_GHGTAX_REST(eq, n3, n4, n5, w)                                             \
  body(n3, eq, "d_ghgtax_gas3", 365, &r::rest_region, {w}),                                \
      merged(n4, eq, "d_ghgtax_gas4", 366, &r::gas4, {w, 1081}),                           \
      body(n5, eq, "d_ghgtax_gas", 367, &r::rest_scalar, {w})
// Shares the weight w between a domestic and an international rate by c01071 of the region. With w
// = 0.4, c01071 = 0.25 and c01073 = 1, domestic gives -(0.75 * 1 * 0.4) = -0.3 and international
// -(0.25 * 0.4) = -0.1. The coefficient order must stay w, 1071, 1073, as both bodies read by
// position.
#define FENMOR_GHGTAX_SPLIT(eq, n7, n8, w)                                                \
  body(n7, eq, "d_ghgtaxdom", 369, &r::domestic, {w, 1071, 1073}),                         \
      body(n8, eq, "d_ghgINTtax", 370, &r::international, {w, 1071})

// Rows stand in call order, with numbers rising by one, also through the macro rows. Twin
// equations share bodies and differ only in their numbers: 374 and 375 both use tp_stock, tp_flow,
// tp_rate and tp_revenue, and each passes its coefficients in the same roles.
constexpr Row rows[] = {
    // m00236
    body(3648, 338, "xghg", 329, &r::target_share, {1054, 1068, 1074}),
    generic(3649, 338),
    body(3650, 339, "xghg", 329, &r::target_share, {1054, 1068, 1075}),
    generic(3651, 339),
    generic(3652, 340),
    generic(3653, 340),
    generic(3654, 341),
    generic(3655, 341),
    body(3656, 342, "xghg", 329, &r::region_target_share, {1054, 1068, 1076}),
    generic(3657, 342),
    generic(3658, 343),
    generic(3659, 343),
    body(3660, 344, "p_EMISSR_T", 347, &r::emisr_stock, {1069, 1074, 1077}),
    body(3661, 344, "p_EMISCR_T", 348, &r::emisr_flow, {1070, 1075, 1077}),
    generic(3662, 344),
    generic(3663, 345),
    generic(3664, 345),
    generic(3665, 346),
    body(3666, 346, "p_EMISREG_T", 351, &r::emisetr, {1076, 1079}, {r904}),
    generic(3667, 346),
    generic(3668, 347),
    generic(3669, 347),
    body(3670, 348, "xghg", 329, &r::emis_shk, {1054, 1068, 1081, 1082}),
    generic(3671, 348),
    generic(3672, 349),
    body(3673, 349, "xghg", 329, &r::emis_df, {1054, 1068, 1080, 1083}, {Index{"s", 96, 0}, f89}, {2, 1, 4, 3}),
    generic(3674, 349),
    generic(3675, 350),
    body(3676, 350, "xghg", 329, &r::emis_g1, {1054, 1068, 1084}),
    generic(3677, 350),
    generic(3678, 351),
    body(3679, 351, "xghg", 329, &r::emis_g2, {1054, 1068, 1085}, {f89}),
    generic(3680, 351),
    generic(3681, 352),
    body(3682, 352, "xghg", 329, &r::emis_g3, {1054, 1068, 1086}, {s92, f89, g86}, {1, 4, 3, 2}),
    generic(3683, 352),
    constant(3684, 353, "d_ghgtax", 362, 1.0F, a123),
    body(3685, 353, "d_ghgtax_gas1", 363, &r::gas_weighted1, {1054, 1068}),
    body(3686, 353, "d_ghgtax_gas2", 364, &r::gas_weighted2, {1054, 1068}),
    FENMOR_GHGTAX_REST(353, 3687, 3688, 3689, 1069),
    generic(3690, 353),
    FENMOR_GHGTAX_SPLIT(353, 3691, 3692, 1069),
    // m00237
    constant(3693, 354, "d_ghgtax", 362, 1.0F, a123),
    body(3694, 354, "d_ghgtax_gas1", 363, &r::gas_share1, {1068}),
    body(3695, 354, "d_ghgtax_gas2", 364, &r::gas_share2, {1068}),
    FENMOR_GHGTAX_REST(354, 3696, 3697, 3698, 1070),
    FENMOR_GHGTAX_SPLIT(354, 3699, 3700, 1070),
    generic(3701, 355),
    body(3702, 355, "p_EMISSQ", 372, &r::emisscq_stock, {1069, 1070, 1089, 1090, 1091}, {Index{"s", 96, 0}}),
    body(3703, 355, "p_EMISCQ", 373, &r::emisscq_flow, {1069, 1070, 1089, 1090, 1091}, {Index{"t", 95, 0}}),
    generic(3704, 355),
    generic(3705, 356),
    generic(3706, 356),
    generic(3707, 356),
    generic(3708, 357),
    body(3709, 357, "p_EMISRQ", 376, &r::emisrq, {1071, 1092, 1093}, {r904}),
    generic(3710, 357),
    generic(3711, 358),
    generic(3712, 358),
    generic(3713, 358),
    body(3714, 359, "d_ghgINTtax", 370, &r::nomctax_int, {1071}),
    constant(3715, 359, "d_NOMCTAX", 379, 1.0F, a1),
    constant(3716, 360, "d_NOMCTAX", 379, 1.0F, a1),
    constant(3717, 361, "d_NOMCTAX", 379, 1.0F, a1),
    constant(3718, 362, "DVCO2TRA", 113, 1.0F, a1),
    body(3719, 362, "p_EMISREG_T", 351, &r::permit_target, {1076, 1094}),
    body(3720, 362, "p_EMISRQ", 376, &r::permit_quantity, {1092, 1094}),
    body(3721, 362, "d_NOMCTAX", 379, &r::permit_tax, {1076, 1092}),
    constant(3722, 363, "DVCO2TRA", 113, 1.0F, a1),
    // m00238
    constant(3723, 364, "DVCO2TRA", 113, 1.0F, a1),
    body(3724, 365, "d_ghgtax_gas1", 363, &r::gas_group1, {1068}),
    body(3725, 365, "d_ghgtax_gas2", 364, &r::gas_group2, {1068}),
    FENMOR_GHGTAX_REST(365, 3726, 3727, 3728, 1069),
    generic(3729, 365),
    FENMOR_GHGTAX_SPLIT(365, 3730, 3731, 1069),
    constant(3732, 365, "d_ghgtax_gasg", 380, 1.0F, a1234),
    body(3733, 366, "d_ghgtax_gas1", 363, &r::gas_group1, {1068}),
    body(3734, 366, "d_ghgtax_gas2", 364, &r::gas_group2, {1068}),
    FENMOR_GHGTAX_REST(366, 3735, 3736, 3737, 1070),
    FENMOR_GHGTAX_SPLIT(366, 3738, 3739, 1070),
    constant(3740, 366, "d_ghgtax_gasg", 380, 1.0F, a1234),
    body(3741, 367, "xghgd", 330, &r::etax_emissions, {1055, 1095}),
    body(3742, 367, "d_ghgtax_gasg", 380, &r::etax_gasg, {1055}),
    generic(3743, 367),
    body(3744, 368, "xghgm", 331, &r::etax_emissions, {1056, 1095}),
    body(3745, 368, "d_ghgtax_gasg", 380, &r::etax_gasg, {1056}),
    generic(3746, 368),
    generic(3747, 369),
    generic(3748, 369),
    generic(3749, 369),
    generic(3750, 370),
    generic(3751, 370),
    generic(3752, 370),
    // m00239
    body(3753, 371, "c_MACC", 346, &r::subslack, {}),
    generic(3754, 371),
    generic(3755, 371),
    constant(3756, 372, "time", 1, 0.0F, none, {34}),
    body(3757, 372, "pds", 6, &r::tf_price, {32, 34, 1102}),
    body(3758, 372, "qfd", 7, &r::tf_quantity, {32, 34, 1102}),
    constant(3759, 372, "tfdghg", 68, 1.0F, a123),
    body(3760, 372, "tfd", 150, &r::tf_quantity, {32, 34, 1102}),
    body(3761, 372, "c_GHGTAXREVD", 383, &r::tf_revenue, {34}),
    constant(3762, 373, "time", 1, 0.0F, none, {35}),
    body(3763, 373, "pms", 8, &r::tf_price, {33, 35, 1104}),
    body(3764, 373, "qfm", 9, &r::tf_quantity, {33, 35, 1104}),
    constant(3765, 373, "tfmghg", 69, 1.0F, a123),
    body(3766, 373, "tfm", 151, &r::tf_quantity, {33, 35, 1104}),
    body(3767, 373, "c_GHGTAXREVM", 384, &r::tf_revenue, {35}),
    constant(3768, 374, "time", 1, 0.0F, none, {50}),
    body(3769, 374, "pds", 6, &r::tp_stock, {45, 46, 50, 1106}),
    body(3770, 374, "qpd", 24, &r::tp_stock, {45, 46, 50, 1106}),
    body(3771, 374, "qpda", 27, &r::tp_flow, {45, 46, 50, 1106}),
    body(3772, 374, "ppdb", 28, &r::tp_flow, {45, 46, 50, 1106}),
    constant(3773, 374, "tpdghg", 70, 1.0F, a12),
    body(3774, 374, "tpd", 154, &r::tp_rate, {45, 46, 50, 1106}),
    body(3775, 374, "c_GHGTAXREVD", 383, &r::tp_revenue, {50}),
    constant(3776, 375, "time", 1, 0.0F, none, {51}),
    body(3777, 375, "pms", 8, &r::tp_stock, {47, 49, 51, 1108}),
    body(3778, 375, "qpm", 29, &r::tp_stock, {47, 49, 51, 1108}),
    body(3779, 375, "qpma", 32, &r::tp_flow, {47, 49, 51, 1108}),
    body(3780, 375, "ppmb", 33, &r::tp_flow, {47, 49, 51, 1108}),
    constant(3781, 375, "tpmghg", 71, 1.0F, a12),
    body(3782, 375, "tpm", 155, &r::tp_rate, {47, 49, 51, 1108}),
    body(3783, 375, "c_GHGTAXREVM", 384, &r::tp_revenue, {51}),
};
#undef FENMOR_GHGTAX_REST
#undef FENMOR_GHGTAX_SPLIT
constexpr std::size_t nplaces = std::size(rows);
// 136 places, counted after the macros expand, so dropping a block from a macro also stops the
// build. Order and duplicate numbers are not checked.
static_assert(nplaces == 3783 - 3648 + 1);

// 338 maps to entry 0 and 375 to entry 37. There is no range check, so the caller must pass a
// number from the table.
const Eq& equation(std::int32_t eqno) { return equations[static_cast<std::size_t>(eqno - first_equation)]; }

// Turns a compiled row into the Submatrix its body runs with: routine_of fills the common part,
// then the summation indices, record order and merge flag are added. The tables receive it as a
// callback.
Submatrix routine(const Row& w) {
  const Eq& e = equation(w.eqno);
  Submatrix s = equation_tables::routine_of(e, w);
  for (const Index& x : w.sums) {
    if (x.set == 0) break;
    // Appends behind the equation's indices and counts as it goes. For equation 352, neq = 1 puts
    // s, f and g at positions 1, 2 and 3 counted from zero, which are slots 2, 3 and 4 to the
    // body. Indices and sums together reach at most four in this table.
    s.indices[static_cast<std::size_t>(e.neq + s.nsum++)] = x;
  }
  // Only places 3673 and 3682 set this; the others keep the order routine_of gave them.
  if (w.listed[0] != 0) {
    s.failure_order = submatrix_frame::FailureOrder::listed;
    for (std::size_t k = 0; k < w.listed.size(); ++k) s.listed[k] = w.listed[k];
  }
  s.merged = w.merged;
  return s;
}

using Tables = equation_tables::Tables<ngroups>;
const Tables& tables() {
  // Built once, on the first call from any entry point, and kept until the program ends, so
  // references and spans handed out below stay valid. The two arrays it views have static storage
  // as well.
  static const Tables t(std::span<const Eq>(equations), std::span<const Row>(rows), first_group, &routine);
  return t;
}

}  // namespace

// A view into the shared tables, not a copy; the caller owns nothing.
std::span<const Place> places() { return tables().places; }

// Passes the places of all four groups, whichever group g is.
std::vector<std::string> listing(const equation_group::Group& g) { return production_equations::listing(g, places()); }

const equation_group::Group& table(std::int32_t number) { return tables().group(number); }
// The header's group routines are generated around this function, so whichever runs first may also
// pay for building the tables of all four groups.
void run(std::int32_t number, model_program::EquationArgs& a) { equation_group::run_group(table(number), a); }

}  // namespace ghg_tax_equations
