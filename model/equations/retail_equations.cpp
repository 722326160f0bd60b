// Equation groups m00240 to m00246: the equations with their statement numbers and index sets, every
// submatrix place in call order (a compiled routine with its variable, coefficients, body or
// constant and column arguments, or a generic block), and the group routines.
#include "model/equations/retail_equations.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "model/equations/equation_tables.hpp"
#include "model/equations/market_rows.hpp"
#include "model/equations/retail_rows.hpp"

namespace retail_equations {
namespace {

namespace r = retail_rows;
namespace rows2 = market_rows;
using arith::Index;
using submatrix_frame::Body;

// The equations and places in the shared table form.
using equation_tables::Eq;
using equation_tables::Row;

// Rows (c, r): c over COMM, r over set 20 at its position in REG (map 38).
constexpr Index c2{"c", 2, 0}, r20{"r", 20, 38};
// The retail rows: j over set 99, k over set 103 into REG (map 202), i over set 101 into COMM (map 193).
constexpr Index j99{"j", 99, 0}, k103{"k", 103, 202}, i101{"i", 101, 193}, j103{"j", 103, 202};
// The macro rows: j over REG.
constexpr Index j1{"j", 1, 0};
constexpr Eq equations[] = {
    {376, "E_tgdghg", 11058, 240, 2, {c2, r20}},
    {377, "E_tgmghg", 11065, 240, 2, {c2, r20}},
    // c over set 142 into COMM (map 282), a over set 96 into set 5 (map 184).
    {378, "E_toghg", 11072, 240, 3, {Index{"c", 142, 282}, Index{"a", 96, 184}, r20}},
    {379, "E_arpd", 0, 240, 0, {}},
    {380, "E_anpd", 0, 240, 0, {}},
    // k over set 103 into REG (map 202).
    {381, "E_tqrp", 11190, 240, 1, {Index{"k", 103, 202}}},
    {382, "E_qrp", 11192, 241, 2, {j99, k103}},
    {383, "E_qrppc", 11194, 241, 2, {j99, k103}},
    {384, "E_qnp", 11196, 241, 3, {j99, Index{"m", 98, 0}, k103}},
    // i over set 101 into COMM (map 193), m over set 98 into COMM (map 191).
    {385, "E_qmargm", 11197, 241, 4, {i101, j99, Index{"m", 98, 191}, k103}},
    {386, "E_qmargd", 11198, 241, 4, {i101, j99, Index{"m", 98, 191}, k103}},
    {387, "E_qrpm", 11199, 241, 3, {i101, j99, k103}},
    {388, "E_qrpd", 11200, 241, 3, {i101, j99, k103}},
    {389, "E_mmpds", 11201, 241, 3, {i101, j99, k103}},
    {390, "E_dmpds", 11202, 242, 3, {i101, j99, k103}},
    // i over COMM, j over set 103 into REG.
    {391, "E_qpm3", 11207, 242, 2, {Index{"i", 2, 0}, j103}},
    {392, "E_qpd3", 11208, 242, 2, {Index{"i", 2, 0}, j103}},
    {393, "E_ppmb", 11209, 242, 2, {i101, j103}},
    {394, "E_ppdb", 11210, 242, 2, {i101, j103}},
    {395, "E_qpma", 11211, 242, 2, {i101, j103}},
    {396, "E_qpda", 11212, 243, 2, {i101, j103}},
    {397, "E_ppma", 11213, 243, 2, {i101, j103}},
    {398, "E_ppda", 11214, 243, 2, {i101, j103}},
    {399, "E_ppa2", 11215, 243, 2, {Index{"i", 2, 0}, j103}},
    // i over set 98 into COMM (map 191).
    {400, "E_qds4", 11216, 243, 2, {Index{"i", 98, 191}, j103}},
    {401, "E_qds3", 11217, 243, 2, {i101, j103}},
    // i over set 911 into COMM (map 3462).
    {402, "E_pds3", 11235, 243, 2, {Index{"i", 911, 3462}, j103}},
    {403, "E_pds4", 11236, 244, 2, {Index{"i", 98, 191}, j103}},
    {404, "E_vpriv", 0, 244, 0, {}},
    {405, "E_vINV", 0, 244, 0, {}},
    {406, "E_vgov", 0, 244, 0, {}},
    {407, "E_vexp", 11318, 244, 1, {j1}},
    {408, "E_vimp", 11319, 244, 1, {j1}},
    {409, "E_pexp", 11322, 244, 1, {j1}},
    {410, "E_pimp", 11323, 244, 1, {j1}},
    {411, "E_qpriv", 0, 244, 0, {}},
    {412, "E_qgovt", 0, 244, 0, {}},
    {413, "E_qexp", 11330, 244, 1, {j1}},
    {414, "E_qimp", 11331, 244, 1, {j1}},
    {415, "E_vfactinc", 0, 244, 0, {}},
    {416, "E_del_vtaxrev", 11337, 245, 1, {Index{"i", 1, 0}}},
    {417, "E_vdepr", 0, 246, 0, {}},
    {418, "E_pfactinc", 0, 246, 0, {}},
    {419, "E_DEL_ptaxrev", 11343, 246, 1, {Index{"r", 1, 0}}},
    {420, "E_qfactinc", 0, 246, 0, {}},
    {421, "E_del_qtaxrev", 11347, 246, 1, {Index{"r", 1, 0}}},
};
constexpr std::int32_t first_equation = 376, last_equation = 421, first_group = 240;
constexpr std::size_t ngroups = 7;
static_assert(std::size(equations) == last_equation - first_equation + 1);

// The place forms of the stretch: a constant routine may still receive coefficients, E_toghg's
// summing routines run its summation index fx over set 91, a merging routine merges the
// candidates of one column in a row.
using A = equation_tables::Args;
using C = equation_tables::Coefs;
constexpr A none{}, a2{2, 0, 0}, a12{1, 2, 0}, a13{1, 3, 0}, a123{1, 2, 3};
constexpr Index toghg_sum{"fx", 91, 0};

using equation_tables::body;
using equation_tables::generic;
constexpr Row constant(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, float x, C coefs, A args) {
  Row w = equation_tables::constant(n, e, v, vc, x, args);
  w.coefs = coefs;
  return w;
}
constexpr Row summed(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, Body f, C coefs) {
  return equation_tables::summing(body(n, e, v, vc, f, coefs, none), toghg_sum);
}
constexpr Row merged(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, Body f, C coefs) {
  return equation_tables::merging(body(n, e, v, vc, f, coefs, none));
}

// The routines of the tax-revenue decomposition, one per variable: each stands in the value part
// and in the price or the quantity part with the same body and coefficients (the trade and the
// two purchase routines merge the candidates of one column in a row), but for the purchase totals,
// whose price-part body differs from the value part's in the sign of a kept zero.
struct TaxPart {
  std::string_view variable;
  std::int32_t vcno;
  Body body;
  C coefs;
  bool merges;
  Body price_body = body;  // the body in the price part (another where it differs)
};
constexpr TaxPart tax_parts[] = {
    {"pds", 6, &r::domestic_tax_value, {32, 41, 45, 58}, true, &r::domestic_tax_price},
    {"qfd", 7, &r::block_difference, {32, 34}, false},
    {"pms", 8, &r::imported_tax_value, {33, 42, 47}, true, &r::imported_tax_price},
    {"qfm", 9, &r::block_difference, {33, 35}, false},
    {"peb", 14, &r::endowment_self, {37}, false},
    {"qfe", 15, &r::endowment_difference, {37, 38}, false},
    {"qca", 18, &r::block_difference, {39, 40}, false},
    {"qgd", 20, &r::vector_difference, {41, 43}, false},
    {"qgm", 21, &r::vector_difference, {42, 44}, false},
    {"qpd", 24, &r::difference_set104, {45, 50}, false},
    {"qpda", 27, &r::difference_set103, {46, 50}, false},
    {"ppdb", 28, &r::value_set103, {46}, false},
    {"qpm", 29, &r::difference_set104, {47, 51}, false},
    {"qpma", 32, &r::difference_set103, {49, 51}, false},
    {"ppmb", 33, &r::value_set103, {49}, false},
    {"ppd", 34, &r::minus_value_set104, {50}, false},
    {"ppda", 35, &r::minus_value_set103, {50}, false},
    {"ppm", 36, &r::minus_value_set104, {51}, false},
    {"ppma", 37, &r::minus_value_set103, {51}, false},
    {"qxs", 46, &r::trade_tax_value, {58, 59, 60, 61}, true},
};
constexpr std::int32_t price_part = 419;  // E_DEL_ptaxrev
// The routine of variable vc at place n of equation e.
constexpr Row tax(std::int32_t n, std::int32_t e, std::int32_t vc) {
  for (const TaxPart& t : tax_parts)
    if (t.vcno == vc) {
      // A function's address is no constant against null in a shared library (it may be interposed), so
      // the price part's body defaults to the value part's rather than to none.
      const Body f = e == price_part ? t.price_body : t.body;
      const Row w = body(n, e, t.variable, vc, f, t.coefs, none);
      return t.merges ? equation_tables::merging(w) : w;
    }
  return generic(n, e);
}

// The toghg entry 1 sits at (c', a, r'): a unmapped, unlike the equation's other columns.
void output_tax_rate(submatrix_frame::RowBuilder& b) { b.add_constant(b.column(b.j(1), b.i(2), b.j(3)), 1.0F); }

constexpr Row rows[] = {
    // E_tgdghg: purchases VDGP (c00043), base VDGB (c00041), rate share TGD_L (c01110)
    constant(3784, 376, "time", 1, 0.0F, {43}, none),
    body(3785, 376, "pds", 6, &r::gov_tax_share, {41, 43, 1110}, a12),
    body(3786, 376, "qgd", 20, &r::gov_tax_share, {41, 43, 1110}, a12),
    constant(3787, 376, "tgdghg", 72, 1.0F, {}, a12),
    body(3788, 376, "tgd", 158, &r::gov_tax_share, {41, 43, 1110}, a12),
    body(3789, 376, "c_GHGTAXREVD", 383, &r::gov_tax_revenue, {43}, none),
    // E_tgmghg: VMGP (c00044), VMGB (c00042), TGM_L (c01112)
    constant(3790, 377, "time", 1, 0.0F, {44}, none),
    body(3791, 377, "pms", 8, &r::gov_tax_share, {42, 44, 1112}, a12),
    body(3792, 377, "qgm", 21, &r::gov_tax_share, {42, 44, 1112}, a12),
    constant(3793, 377, "tgmghg", 73, 1.0F, {}, a12),
    body(3794, 377, "tgm", 159, &r::gov_tax_share, {42, 44, 1112}, a12),
    body(3795, 377, "c_GHGTAXREVM", 384, &r::gov_tax_revenue, {44}, none),
    // E_toghg: MAKES (c00039), MAKEB (c00040), TO_L (c01114)
    constant(3796, 378, "time", 1, 0.0F, {39}, none),
    body(3797, 378, "ps", 17, &r::output_tax_ps, {39, 40, 1114}, a123),
    body(3798, 378, "qca", 18, &r::output_tax_qca, {39, 40, 1114}, a123),
    body(3799, 378, "to", 60, &r::output_tax_to, {39, 40, 1114}, a123),
    body(3800, 378, "toghg", 67, &output_tax_rate, {}, none),
    summed(3801, 378, "c_GHGTAXREVD", 383, &r::output_tax_revenue, {39, 40}),
    body(3802, 378, "c_SUBSIDY", 386, &r::output_tax_subsidy, {39, 40}, none),
    generic(3803, 379),
    generic(3804, 379),
    generic(3805, 379),
    generic(3806, 379),
    generic(3807, 380),
    generic(3808, 380),
    generic(3809, 380),
    // E_tqrp: shtQRDP (c01133), shtQRMP (c01134)
    body(3810, 381, "qrpd", 25, &r::retail_shares, {1133}, none),
    body(3811, 381, "qrpm", 30, &r::retail_shares, {1134}, none),
    generic(3812, 381),
    // m00241. E_qrp: shQRDP (c01135), shQRMP (c01136)
    body(3813, 382, "qrpd", 25, &r::retail_margin_shares, {1135}, none),
    body(3814, 382, "qrpm", 30, &r::retail_margin_shares, {1136}, none),
    generic(3815, 382),
    constant(3816, 383, "pop", 52, 1.0F, {}, a2),
    generic(3817, 383),
    generic(3818, 383),
    // E_qnp: shQNDP (c01138), shQNIP (c01139)
    body(3819, 384, "qmargd", 388, &r::margin_demand_shares, {1138}, none),
    body(3820, 384, "qmargm", 389, &r::margin_demand_shares, {1139}, none),
    generic(3821, 384),
    // E_qmargm: VMARGMB (c01115), c01118, QMRMSHR (c01140); E_qmargd: VMARGDB (c01116), QMRDSHR (c01141)
    merged(3822, 385, "pds", 6, &r::margin_prices, {1115, 1118, 1140}),
    body(3823, 385, "qrpm", 30, &r::margin_source_quantity, {1115}, none),
    body(3824, 385, "qmargm", 389, &r::margin_own, {}, none),
    merged(3825, 386, "pds", 6, &r::margin_prices, {1116, 1118, 1141}),
    body(3826, 386, "qrpd", 25, &r::margin_source_quantity, {1116}, none),
    body(3827, 386, "qmargd", 388, &r::margin_own, {}, none),
    // E_qrpm: MMARGB (c00048), c01119
    constant(3828, 387, "qrpm", 30, 1.0F, {}, a123),
    body(3829, 387, "mmpds", 31, &r::conditional_share, {48, 1119}, a123),
    body(3830, 387, "qpma", 32, &r::conditional_minus_one, {48}, a13),
    body(3831, 387, "ppmb", 33, &r::conditional_minus_share, {48, 1119}, a13),
    body(3832, 387, "arpd", 391, &r::conditional_one_less, {48, 1119}, none),
    // E_qrpd: DMARGB (c00030), c01119
    constant(3833, 388, "qrpd", 25, 1.0F, {}, a123),
    body(3834, 388, "dmpds", 26, &r::conditional_share, {30, 1119}, a123),
    body(3835, 388, "qpda", 27, &r::conditional_minus_one, {30}, a13),
    body(3836, 388, "ppdb", 28, &r::conditional_minus_share, {30, 1119}, a13),
    body(3837, 388, "arpd", 391, &r::conditional_one_less, {30, 1119}, none),
    // E_mmpds: VMRMSHR (c01120)
    body(3838, 389, "pds", 6, &r::margin_mix_prices, {1120}, none),
    constant(3839, 389, "qrpm", 30, 1.0F, {}, a123),
    constant(3840, 389, "mmpds", 31, 1.0F, {}, a123),
    body(3841, 389, "qmargm", 389, &r::margin_mix_margins, {1120}, none),
    // m00242. E_dmpds: VMRDSHR (c01121)
    body(3842, 390, "pds", 6, &r::margin_mix_prices, {1121}, none),
    constant(3843, 390, "qrpd", 25, 1.0F, {}, a123),
    constant(3844, 390, "dmpds", 26, 1.0F, {}, a123),
    body(3845, 390, "qmargd", 388, &r::margin_mix_margins, {1121}, none),
    // E_qpm3, E_qpd3: c01119; time's entry is the constant -0.0
    constant(3846, 391, "time", 1, -0.0F, {}, none),
    body(3847, 391, "pms", 8, &r::member_share, {1119}, none),
    constant(3848, 391, "qpm", 29, 1.0F, {}, a12),
    body(3849, 391, "qpma", 32, &r::member_minus_one, {}, none),
    body(3850, 391, "ppmb", 33, &r::member_minus_share, {1119}, none),
    constant(3851, 392, "time", 1, -0.0F, {}, none),
    body(3852, 392, "pds", 6, &r::member_share, {1119}, none),
    constant(3853, 392, "qpd", 24, 1.0F, {}, a12),
    body(3854, 392, "qpda", 27, &r::member_minus_one, {}, none),
    body(3855, 392, "ppdb", 28, &r::member_minus_share, {1119}, none),
    // E_ppmb: PMRMSHR (c01122), SHRTYPM (c01127); E_ppdb: PMRDSHR (c01123), SHRTYPD (c01126)
    body(3856, 393, "pms", 8, &r::own_price_share, {1122}, a12),
    body(3857, 393, "mmpds", 31, &r::type_price_shares, {1122, 1127}, none),
    constant(3858, 393, "ppmb", 33, 1.0F, {}, a12),
    body(3859, 393, "arpd", 391, &r::type_margin_shares, {1122, 1127}, none),
    body(3860, 394, "pds", 6, &r::own_price_share, {1123}, a12),
    body(3861, 394, "dmpds", 26, &r::type_price_shares, {1123, 1126}, none),
    constant(3862, 394, "ppdb", 28, 1.0F, {}, a12),
    body(3863, 394, "arpd", 391, &r::type_margin_shares, {1123, 1126}, none),
    // E_qpma: VMPBA (c00049), ESUBDS (c00275)
    constant(3864, 395, "qpma", 32, 1.0F, {}, a12),
    body(3865, 395, "ppma", 37, &r::purchase_elasticity, {49, 275}, a12),
    body(3866, 395, "ppa", 125, &r::purchase_minus_elasticity, {49, 275}, a12),
    body(3867, 395, "qpa", 126, &r::purchase_minus_one, {49}, a12),
    // m00243. E_qpda: VDPBA (c00046), ESUBDS (c00275)
    constant(3868, 396, "qpda", 27, 1.0F, {}, a12),
    body(3869, 396, "ppda", 35, &r::purchase_elasticity, {46, 275}, a12),
    body(3870, 396, "ppa", 125, &r::purchase_minus_elasticity, {46, 275}, a12),
    body(3871, 396, "qpa", 126, &r::purchase_minus_one, {46}, a12),
    constant(3872, 397, "ppmb", 33, -1.0F, {}, a12),
    constant(3873, 397, "ppma", 37, 1.0F, {}, a12),
    constant(3874, 397, "tpmghg", 71, -1.0F, {}, a12),
    constant(3875, 397, "tpm", 155, -1.0F, {}, a12),
    constant(3876, 398, "ppdb", 28, -1.0F, {}, a12),
    constant(3877, 398, "ppda", 35, 1.0F, {}, a12),
    constant(3878, 398, "tpdghg", 70, -1.0F, {}, a12),
    constant(3879, 398, "tpd", 154, -1.0F, {}, a12),
    // E_ppa2: PMSHR (c00144)
    constant(3880, 399, "time", 1, -0.0F, {}, none),
    body(3881, 399, "ppda", 35, &r::domestic_share, {144}, none),
    body(3882, 399, "ppma", 37, &r::imported_share, {144}, none),
    constant(3883, 399, "ppa", 125, 1.0F, {}, a12),
    constant(3884, 400, "qds", 148, 1.0F, {}, a12),
    generic(3885, 400),
    generic(3886, 400),
    // E_qds3: FDCSHR (c00170), GDCSHR (c00172), PDCSHR (c00171), IDCSHR (c00173)
    body(3887, 401, "qfd", 7, &r::minus_by_purpose, {170}, none),
    body(3888, 401, "qgd", 20, &r::minus_at_source, {172}, a12),
    body(3889, 401, "qpd", 24, &r::minus_at_source, {171}, a12),
    body(3890, 401, "qid", 38, &r::minus_at_source, {173}, a12),
    constant(3891, 401, "qds", 148, 1.0F, {}, a12),
    // E_pds3 on the total make S of MAKES (c00039), as E_pds1: XSSHR (c00176), STSHR (c00175),
    // DSSHR (c00174)
    body(3892, 402, "pds", 6, &rows2::pds1_pds, {39}, a12),
    body(3893, 402, "qxs", 46, &rows2::pds1_qxs, {39, 176}, none),
    body(3894, 402, "qst", 50, &r::pds3_qst, {39, 175}, none),
    body(3895, 402, "qc", 110, &rows2::pds1_one, {39}, a12),
    body(3896, 402, "qds", 148, &rows2::pds1_qds, {39, 174}, a12),
    body(3897, 402, "tradslack", 149, &rows2::pds1_minus_one, {39}, a12),
    // m00244. E_pds4
    constant(3898, 403, "qc", 110, 1.0F, {}, a12),
    constant(3899, 403, "qds", 148, -1.0F, {}, a12),
    constant(3900, 403, "tradslack", 149, -1.0F, {}, a12),
    generic(3901, 404),
    generic(3902, 404),
    generic(3903, 404),
    generic(3904, 405),
    generic(3905, 405),
    generic(3906, 405),
    generic(3907, 406),
    generic(3908, 406),
    generic(3909, 406),
    // E_vexp, E_pexp, E_qexp: VFOB (c00059), VST (c00062); E_vimp, E_pimp, E_qimp: VCIF (c00060)
    body(3910, 407, "pds", 6, &r::margin_price_terms, {62}, none),
    generic(3911, 407),
    generic(3912, 407),
    generic(3913, 407),
    body(3914, 407, "vexp", 404, &r::export_weight, {59, 62}, none),
    generic(3915, 408),
    generic(3916, 408),
    body(3917, 408, "vimp", 405, &r::import_weight, {60}, none),
    body(3918, 409, "pds", 6, &r::margin_price_terms, {62}, none),
    generic(3919, 409),
    body(3920, 409, "pexp", 406, &r::export_weight, {59, 62}, none),
    generic(3921, 410),
    body(3922, 410, "pimp", 407, &r::import_weight, {60}, none),
    generic(3923, 411),
    generic(3924, 411),
    generic(3925, 412),
    generic(3926, 412),
    generic(3927, 413),
    generic(3928, 413),
    body(3929, 413, "qexp", 410, &r::export_weight, {59, 62}, none),
    generic(3930, 414),
    body(3931, 414, "qimp", 411, &r::import_weight, {60}, none),
    generic(3932, 415),
    generic(3933, 415),
    generic(3934, 415),
    generic(3935, 415),
    generic(3936, 415),
    // m00245: E_del_vtaxrev, the value part of the tax-revenue change
    tax(3937, 416, 6),
    tax(3938, 416, 7),
    tax(3939, 416, 8),
    tax(3940, 416, 9),
    generic(3941, 416),
    generic(3942, 416),
    generic(3943, 416),
    generic(3944, 416),
    tax(3945, 416, 14),
    tax(3946, 416, 15),
    generic(3947, 416),
    generic(3948, 416),
    tax(3949, 416, 18),
    generic(3950, 416),
    tax(3951, 416, 20),
    tax(3952, 416, 21),
    generic(3953, 416),
    generic(3954, 416),
    tax(3955, 416, 24),
    tax(3956, 416, 27),
    tax(3957, 416, 28),
    tax(3958, 416, 29),
    tax(3959, 416, 32),
    tax(3960, 416, 33),
    tax(3961, 416, 34),
    tax(3962, 416, 35),
    tax(3963, 416, 36),
    tax(3964, 416, 37),
    tax(3965, 416, 46),
    generic(3966, 416),
    generic(3967, 416),
    generic(3968, 416),
    generic(3969, 416),
    // m00246: the price part E_DEL_ptaxrev and the quantity part E_del_qtaxrev take the value
    // part's routines of their variables
    generic(3970, 417),
    generic(3971, 417),
    generic(3972, 417),
    generic(3973, 418),
    generic(3974, 418),
    generic(3975, 418),
    tax(3976, 419, 6),
    tax(3977, 419, 8),
    generic(3978, 419),
    generic(3979, 419),
    generic(3980, 419),
    tax(3981, 419, 14),
    generic(3982, 419),
    generic(3983, 419),
    generic(3984, 419),
    generic(3985, 419),
    generic(3986, 419),
    tax(3987, 419, 28),
    tax(3988, 419, 33),
    tax(3989, 419, 34),
    tax(3990, 419, 35),
    tax(3991, 419, 36),
    tax(3992, 419, 37),
    generic(3993, 419),
    generic(3994, 419),
    generic(3995, 419),
    generic(3996, 419),
    generic(3997, 420),
    generic(3998, 420),
    generic(3999, 420),
    tax(4000, 421, 7),
    tax(4001, 421, 9),
    generic(4002, 421),
    tax(4003, 421, 15),
    tax(4004, 421, 18),
    tax(4005, 421, 20),
    tax(4006, 421, 21),
    tax(4007, 421, 24),
    tax(4008, 421, 27),
    tax(4009, 421, 29),
    tax(4010, 421, 32),
    tax(4011, 421, 46),
    generic(4012, 421),
};
static_assert(std::size(rows) == 4012 - 3784 + 1);

using Tables = equation_tables::Tables<ngroups>;
const Tables& tables() {
  static const Tables t(std::span<const Eq>(equations), std::span<const Row>(rows), first_group);
  return t;
}

}  // namespace

std::span<const Place> places() { return tables().places; }

std::vector<std::string> listing(const equation_group::Group& g) { return production_equations::listing(g, places()); }

const equation_group::Group& table(std::int32_t number) { return tables().group(number); }
void run(std::int32_t number, model_program::EquationArgs& a) { equation_group::run_group(table(number), a); }

}  // namespace retail_equations
