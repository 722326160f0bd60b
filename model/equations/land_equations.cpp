// Equation groups m00230 to m00235: the equations with their statement numbers and index sets,
// every submatrix place in call order (a compiled routine with its variable, coefficients, body or
// constant and column arguments, or a generic block), and the group routines.
#include "model/equations/land_equations.hpp"

#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "base/output/termination.hpp"
#include "model/equations/emission_rows.hpp"
#include "model/equations/equation_tables.hpp"
#include "model/equations/land_rows.hpp"

namespace land_equations {
namespace {

namespace r = land_rows;
namespace t = emission_rows;
using arith::Index;
using submatrix_frame::Body;

using equation_tables::Eq;
using equation_tables::Row;

// Each entry gives an index letter, the number of the set it runs over and the number of its
// subset map, with 0 for no map. A row body reads the position in the set itself as i(k) and the
// position the map leads to as j(k), so l17 in slot 1 makes j(1) the value of map 35 at i(1). The
// letter alone settles nothing: r stands for sets 1, 27, 41 and 45 here. Names show the set but
// not the map, which is why set 17 with map 89 or with no map is written out in the table below.
constexpr Index r1{"r", 1, 0}, j5{"j", 5, 0}, r41{"r", 41, 96}, l17{"l", 17, 35}, r45{"r", 45, 101},
    n873{"n", 873, 0}, i895{"i", 895, 0}, t896{"t", 896, 3419}, a68{"a", 68, 148}, g86{"g", 86, 0},
    i89{"i", 89, 0}, u92{"u", 92, 0}, i90{"i", 90, 173}, u96{"u", 96, 185}, fx89{"fx", 89, 0}, fu92{"fu", 92, 0},
    m898{"m", 898, 3423}, r27{"r", 27, 48};

// Fields are equation number, name, statement number, group, index count and the indices. E_qe3
// reads as equation 283, statement 10352, group 230, two indices: l over set 17 through map 35, r
// over set 43 through map 100. Bodies address indices by slot and the first slot runs fastest:
// with sets of 3 and 2 elements, (3, 1) is row 3 and (1, 2) is row 4. Reordering indices or
// changing a map therefore moves the columns that qe3_pfactreal and the other bodies write to.
// Equations of one group stand together, in ascending number.
constexpr Eq equations[] = {
    {283, "E_qe3", 10352, 230, 2, {l17, Index{"r", 43, 100}}},
    {284, "E_p_tldemA", 10356, 230, 2, {j5, r1}},
    {285, "E_p_landsupplyA", 10383, 230, 1, {Index{"r", 39, 98}}},
    {286, "E_p_ldem", 10384, 230, 3, {j5, Index{"l", 17, 89}, r1}},
    {287, "E_p_agrildem", 10390, 230, 1, {r1}},
    {288, "E_p_grassldem", 10392, 230, 1, {r1}},
    {289, "E_p_aglandsupply", 10394, 231, 1, {r1}},
    {290, "E_p_lprice", 10395, 231, 2, {Index{"l", 17, 0}, Index{"t", 43, 100}}},
    {291, "E_d_z1", 10450, 231, 1, {r41}},
    {292, "E_d_z2", 10451, 231, 1, {r41}},
    {293, "E_d_z3", 10452, 231, 1, {r41}},
    {294, "E_p_landsupplyB", 10453, 231, 1, {r41}},
    {295, "E_d_a1", 10454, 231, 1, {r41}},
    {296, "E_d_b1", 10455, 231, 1, {r41}},
    {297, "E_d_dum_year1", 0, 231, 0, {}},
    {298, "E_pebB", 10462, 231, 3, {l17, j5, Index{"r", 50, 109}}},
    {299, "E_qesX", 10463, 232, 2, {l17, Index{"r", 50, 109}}},
    {300, "E_pebC", 10464, 232, 3, {Index{"e", 129, 249}, j5, Index{"r", 50, 109}}},
    {301, "E_qes2B", 10590, 232, 3, {Index{"e", 52, 114}, j5, r45}},
    {302, "E_qes2C", 10591, 232, 3, {l17, Index{"n", 870, 3368}, r45}},
    {303, "E_qes2D", 10592, 232, 3, {l17, Index{"n", 871, 3369}, r45}},
    {304, "E_pe4", 10593, 232, 2, {l17, r45}},
    {305, "E_pcetlandA", 10594, 232, 3, {l17, Index{"n", 870, 3368}, r45}},
    {306, "E_pcetlandB", 10649, 232, 2, {Index{"n", 872, 0}, Index{"r", 45, 0}}},
    {307, "E_qcetland", 10670, 232, 2, {n873, r45}},
    {308, "E_bres", 10707, 232, 1, {i895}},
    {309, "E_pds6", 10709, 232, 1, {i895}},
    {310, "E_qdsTup", 10713, 233, 1, {i895}},
    {311, "E_qxsTup", 10717, 233, 2, {i895, r1}},
    {312, "E_pdsTup", 10725, 233, 1, {t896}},
    {313, "E_bresTup", 10726, 233, 1, {t896}},
    {314, "E_qca2", 10727, 233, 3, {Index{"c", 66, 138}, a68, r1}},
    {315, "E_qca3", 10728, 233, 3, {Index{"c", 67, 144}, a68, r1}},
    {316, "E_xghgtot", 10776, 233, 0, {}},
    {317, "E_xghg", 10777, 233, 4, {g86, i89, u92, r1}},
    {318, "E_xghgdA", 10778, 233, 4, {g86, i90, u96, r1}},
    {319, "E_xghgmA", 10779, 233, 4, {g86, i90, u96, r1}},
    {320, "E_actghg", 10780, 234, 3, {g86, u96, r1}},
    {321, "E_xghgdB", 10781, 234, 4, {g86, Index{"i", 91, 178}, u96, r1}},
    {322, "E_xghgdC", 10782, 234, 4, {g86, i90, Index{"u", 93, 179}, r1}},
    {323, "E_xghgmB", 10783, 234, 4, {g86, i90, Index{"u", 93, 179}, r1}},
    {324, "E_xghgdD", 10784, 234, 4, {g86, i90, Index{"u", 94, 180}, r1}},
    {325, "E_xghgmC", 10785, 234, 4, {g86, i90, Index{"u", 94, 180}, r1}},
    {326, "E_xghg_g", 10786, 235, 3, {i89, u92, r1}},
    {327, "E_xghgd_g", 10787, 235, 3, {i89, u92, r1}},
    {328, "E_xghgm_g", 10788, 235, 3, {i89, u92, r1}},
    {329, "E_d_EI", 10806, 235, 4, {g86, fx89, fu92, r1}},
    {330, "E_aghgg", 10807, 235, 4, {g86, fx89, fu92, r1}},
    {331, "E_AFALL1_G", 10828, 235, 3, {Index{"c", 421, 1410}, Index{"j", 900, 3427}, r1}},
    {332, "E_AFALL1_D", 10829, 235, 3, {Index{"c", 319, 960}, Index{"j", 901, 3432}, r1}},
    {333, "E_CEMAC", 10833, 235, 4, {g86, i89, m898, r1}},
    {334, "E_c_MACCtax", 10837, 235, 4, {g86, i89, m898, r1}},
    {335, "E_MACC", 10843, 235, 2, {Index{"m", 898, 0}, r1}},
    {336, "E_aomac_G", 10844, 235, 2, {Index{"j", 900, 3425}, r27}},
    {337, "E_aomac_D", 10845, 235, 2, {Index{"j", 901, 3430}, r27}},
};

// The rows of the stretch take no other subset maps and no summation index: a body reads its
// coefficients (up to nine) at its equation's indices; `merged` marks a merging routine and
// `body_nested` the rows that run with their second index outermost.
using C = equation_tables::Coefs;
using A = equation_tables::Args;
// Slot numbers of the equation's indices in the order the variable takes them, 0 filling the
// unused places. For E_p_ldem, with indices (j, l, r), a213 puts the entry at qfa(l, j, r), while
// a123 would swap land type and user.
constexpr A a1{1, 0, 0, 0}, a12{1, 2, 0, 0}, a213{2, 1, 3, 0}, a123{1, 2, 3, 0}, a1234{1, 2, 3, 4};

using equation_tables::constant;
using equation_tables::generic;
// Gives the last argument of a row a readable name. The flag is set by hand and is not derived
// from the body: pcetlandb_pcetland, which can name a column in several of its nine terms, carries
// it, and so does pair_minus_one, which adds a single entry.
constexpr bool merged = true;
// The arguments are place number, equation number, variable name, variable number, row routine and
// coefficient numbers. Name and number of a variable must agree from row to row, as with pe and
// 167. Leaving out the last argument gives a routine that does not merge.
constexpr Row body(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, Body f, C coefs,
                   bool merging = false) {
  // A body asks for coefficients by their position in coefs, counted from 1, not by their number.
  // In row 3494 lprice_lfor takes 1003 as its first and 1004 as its second; in row 3536 term t = 1
  // reads 1033 and t = 9 reads 1041. Swapping two numbers in a list still compiles but feeds the
  // body the wrong data. The empty braces stand for the further maps and summation index these
  // rows do without; a body needing another map, such as 112 or 99, looks it up itself.
  const Row w = equation_tables::body(n, e, v, vc, f, coefs, {});
  return merging ? equation_tables::merging(w) : w;
}
// The nest lists index slots from the outermost loop to the innermost. With {2, 3, 1, 0} on
// E_AFALL1_G, whose indices are (c, j, r), j runs outermost, then r, and c fastest, instead of the
// usual r, j, c. A nested row built here is never a merging one.
constexpr Row body_nested(std::int32_t n, std::int32_t e, std::string_view v, std::int32_t vc, Body f, C coefs, A nest) {
  return equation_tables::nested(body(n, e, v, vc, f, coefs), nest);
}

// Several rows work as sets, so change them together. In E_p_agrildem, a positive total in 1010
// gives own_total that total and agrildem_ldem minus each demand; a total of 0 gives the own
// variable 1 and each demand 0, so the row still has a nonzero entry. In row 3475, demands 2, 3
// and 5 sum to 10 and give -0.2, -0.3 and -0.5, while a sum of 0 gives zeros and avoids the
// division.
constexpr Row rows[] = {
    // m00230, after E_qfaT and E_qoT
    body(3472, 283, "pfactreal", 199, &r::qe3_pfactreal, {1000}),
    generic(3473, 283),
    generic(3474, 284),
    body(3475, 284, "p_ldem", 305, &r::tldem_share, {14}),
    generic(3476, 284),
    body(3477, 285, "p_asymptote", 303, &r::landsupply_asymptote, {998, 1005}),
    body(3478, 285, "p_lprice", 304, &r::landsupply_elasticity, {1009}),
    constant(3479, 285, "p_landsupply", 308, 1.0F, a1),
    constant(3480, 286, "qfa", 84, -1.0F, a213),
    generic(3481, 286),
    generic(3482, 287),
    body(3483, 287, "p_ldem", 305, &r::agrildem_ldem, {14, 1010}),
    body(3484, 287, "p_agrildem", 309, &r::own_total, {1010}),
    generic(3485, 288),
    body(3486, 288, "p_ldem", 305, &r::grassldem_ldem, {14, 1011}),
    body(3487, 288, "p_grassldem", 310, &r::own_total, {1011}),
    // m00231
    generic(3488, 289),
    body(3489, 289, "p_ldem", 305, &r::aglandsupply_ldem, {14, 1002}),
    body(3490, 289, "p_aglandsupply", 311, &r::own_total, {1002}),
    generic(3491, 290),
    body(3492, 290, "pe", 167, &r::lprice_pe, {1004}),
    body(3493, 290, "p_ldem", 305, &r::lprice_ldem, {14, 1004}),
    body(3494, 290, "d_lfor", 307, &r::lprice_lfor, {1003, 1004}),
    body(3495, 290, "p_landsupply", 308, &r::lprice_landsupply, {1004}),
    body(3496, 291, "d_b1", 313, &r::z1_b1, {1020, 1021, 1023, 1026}),
    body(3497, 291, "d_g1", 314, &r::z1_g1, {1019, 1020, 1021, 1023, 1026}),
    generic(3498, 291),
    body(3499, 292, "d_b1", 313, &r::z2_b1, {1020, 1024}),
    body(3500, 292, "d_g1", 314, &r::minus_b_z, {1019, 1024}),
    generic(3501, 292),
    body(3502, 293, "p_landsupply", 308, &r::z3_landsupply, {1005, 1013, 1019, 1025}),
    body(3503, 293, "d_b1", 313, &r::z3_b1, {1005, 1013, 1020, 1025}),
    body(3504, 293, "d_g1", 314, &r::minus_b_z, {1019, 1025}),
    generic(3505, 293),
    body(3506, 294, "p_lprice", 304, &r::landsupplyb_lprice, {999, 1012}),
    body(3507, 294, "d_a1", 312, &r::landsupplyb_a1, {1025}),
    body(3508, 294, "d_z3", 317, &r::landsupplyb_z3, {1018, 1025}),
    generic(3509, 295),
    body(3510, 295, "d_z2", 316, &r::minus_a_over_z, {1018, 1024}),
    generic(3511, 296),
    body(3512, 296, "d_z1", 315, &r::minus_a_over_z, {1018, 1023}),
    generic(3513, 297),
    generic(3514, 297),
    body(3515, 298, "peb", 14, &r::peb_peb, {37}),
    body(3516, 298, "qfe", 15, &r::peb_qfe, {37}),
    body(3517, 298, "pe", 167, &r::peb_pe, {37}),
    // m00232
    body(3518, 299, "qes", 13, &r::minus_evfb, {37}),
    body(3519, 299, "qe", 168, &r::evfb_total, {37}),
    constant(3520, 300, "qes", 13, -1.0F, a123),
    constant(3521, 300, "qfe", 15, 1.0F, a123),
    generic(3522, 301),
    body(3523, 301, "pes", 12, &r::qes2b_pes, {179, 180}),
    constant(3524, 301, "qes", 13, 1.0F, a123),
    body(3525, 301, "endwslack", 63, &r::qes2b_slack, {180}),
    body(3526, 301, "pe", 167, &r::qes2b_pe, {179, 180}),
    body(3527, 301, "qe", 168, &r::qes2b_qe, {180}),
    constant(3528, 302, "qes", 13, 1.0F, a123),
    body(3529, 302, "qcetland", 320, &r::cetland_minus_one, {}),
    constant(3530, 303, "qes", 13, 1.0F, a123),
    body(3531, 304, "pes", 12, &r::minus_evfb, {37}),
    body(3532, 304, "pe", 167, &r::evfb_total_id01, {37}),
    constant(3533, 305, "pes", 12, -1.0F, a123),
    body(3534, 305, "pcetland", 321, &r::cetland_one, {}),
    generic(3535, 306),
    body(3536, 306, "pcetland", 321, &r::pcetlandb_pcetland, {1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041},
         merged),
    generic(3537, 307),
    body(3538, 307, "qe", 168, &r::qcetland_qe, {}),
    body(3539, 307, "qcetland", 320, &r::qcetland_qcetland, {}, merged),
    body(3540, 307, "pcetland", 321, &r::qcetland_pcetland, {1028}, merged),
    generic(3541, 307),
    body(3542, 308, "bres", 323, &r::pair_minus_one, {1047, 1048}, merged),
    generic(3543, 308),
    body(3544, 309, "pds", 6, &r::pair_minus_one, {1047, 1048}, merged),
    generic(3545, 309),
    // m00233
    body(3546, 310, "qds", 148, &r::pair_minus_one, {1047, 1048}, merged),
    generic(3547, 310),
    body(3548, 311, "qxs", 46, &t::qxs_pair, {1047, 1048}, merged),
    generic(3549, 311),
    body(3550, 312, "qc", 110, &t::tup_qc, {1042, 1047, 1048}, merged),
    body(3551, 312, "pgdp", 204, &t::tup_pgdp, {1048, 1049}, merged),
    constant(3552, 312, "bresTup", 324, 1.0F, a1),
    body(3553, 312, "pdsTup", 325, &t::tup_minus_elasticity, {1049}),
    constant(3554, 313, "bresTup", 324, 1.0F, a1),
    constant(3555, 313, "qdsTup", 326, -1.0F, a1),
    constant(3556, 314, "qca", 18, 1.0F, a123),
    body(3557, 314, "bres", 323, &t::qca2_bres, {39}),
    body(3558, 315, "qca", 18, &t::qca3_qca, {6, 39, 119}, merged),
    body(3559, 315, "qo", 75, &t::qca3_qo, {39}),
    body(3560, 316, "xghgtot", 328, &t::ghg_total, {1054}),
    generic(3561, 316),
    generic(3562, 316),
    body(3563, 317, "xghg", 329, &t::ghg_id01, {1054}),
    generic(3564, 317),
    generic(3565, 317),
    generic(3566, 318),
    body(3567, 318, "aghg", 4, &t::ghg_where_aghg, {1055}),
    body(3568, 318, "qfd", 7, &t::ghg_where_input, {1055}),
    constant(3569, 318, "xghgd", 330, 1.0F, a1234),
    body(3570, 318, "aghgg", 332, &t::ghg_where_own, {1055}),
    body(3571, 318, "aghgge", 333, &t::ghg_where_own, {1055}),
    body(3572, 318, "aghg_fx", 334, &t::ghg_where_fx, {1055}),
    generic(3573, 319),
    body(3574, 319, "aghg", 4, &t::ghg_where_aghg, {1056}),
    body(3575, 319, "qfm", 9, &t::ghg_where_input, {1056}),
    constant(3576, 319, "xghgm", 331, 1.0F, a1234),
    body(3577, 319, "aghgg", 332, &t::ghg_where_own, {1056}),
    body(3578, 319, "aghgge", 333, &t::ghg_where_own, {1056}),
    body(3579, 319, "aghg_fx", 334, &t::ghg_where_fx, {1056}),
    // m00234
    generic(3580, 320),
    body(3581, 320, "qo", 75, &t::actghg_qo, {1055}),
    generic(3582, 320),
    constant(3583, 321, "xghgd", 330, 1.0F, a1234),
    constant(3584, 321, "aghgg", 332, -1.0F, a1234),
    constant(3585, 321, "aghgge", 333, -1.0F, a1234),
    generic(3586, 321),
    generic(3587, 321),
    generic(3588, 321),
    generic(3589, 322),
    body(3590, 322, "aghg", 4, &t::ghg_where_aghg, {1055}),
    body(3591, 322, "qpd", 24, &t::ghg_where_demand, {1055}),
    constant(3592, 322, "xghgd", 330, 1.0F, a1234),
    body(3593, 322, "aghgg", 332, &t::ghg_where_own, {1055}),
    body(3594, 322, "aghgge", 333, &t::ghg_where_own, {1055}),
    generic(3595, 323),
    body(3596, 323, "aghg", 4, &t::ghg_where_aghg, {1056}),
    body(3597, 323, "qpm", 29, &t::ghg_where_demand, {1056}),
    constant(3598, 323, "xghgm", 331, 1.0F, a1234),
    body(3599, 323, "aghgg", 332, &t::ghg_where_own, {1056}),
    body(3600, 323, "aghgge", 333, &t::ghg_where_own, {1056}),
    generic(3601, 324),
    body(3602, 324, "aghg", 4, &t::ghg_where_aghg, {1055}),
    body(3603, 324, "qgd", 20, &t::ghg_where_demand, {1055}),
    constant(3604, 324, "xghgd", 330, 1.0F, a1234),
    body(3605, 324, "aghgg", 332, &t::ghg_where_own, {1055}),
    body(3606, 324, "aghgge", 333, &t::ghg_where_own, {1055}),
    generic(3607, 325),
    body(3608, 325, "aghg", 4, &t::ghg_where_aghg, {1056}),
    body(3609, 325, "qgm", 21, &t::ghg_where_demand, {1056}),
    constant(3610, 325, "xghgm", 331, 1.0F, a1234),
    body(3611, 325, "aghgg", 332, &t::ghg_where_own, {1056}),
    body(3612, 325, "aghgge", 333, &t::ghg_where_own, {1056}),
    // m00235
    generic(3613, 326),
    body(3614, 326, "xghg", 329, &t::ghg_share, {1054, 1057}),
    generic(3615, 326),
    generic(3616, 327),
    body(3617, 327, "xghgd", 330, &t::ghg_share, {1055, 1058}),
    generic(3618, 327),
    generic(3619, 328),
    body(3620, 328, "xghgm", 331, &t::ghg_share, {1056, 1059}),
    generic(3621, 328),
    generic(3622, 329),
    body(3623, 329, "zero2one", 259, &t::dei_zero2one, {1060, 1061, 1062}),
    body(3624, 329, "MACCtax0", 340, &t::dei_macctax0, {1060, 1061, 1063}),
    generic(3625, 329),
    generic(3626, 330),
    generic(3627, 330),
    body(3628, 330, "d_EI", 341, &t::aghgg_dei, {1054, 1060}),
    generic(3629, 331),
    constant(3630, 331, "afall1", 96, 1.0F, a123),
    body_nested(3631, 331, "aomac", 343, &t::afall1_aomac_g, {552}, {2, 3, 1, 0}),
    generic(3632, 332),
    constant(3633, 332, "afall1", 96, 1.0F, a123),
    body_nested(3634, 332, "aomac", 343, &t::afall1_aomac_d, {450}, {2, 3, 1, 0}),
    body(3635, 333, "aghgg", 332, &t::cemac_aghgg, {1054}),
    generic(3636, 333),
    body(3637, 334, "MACCtax0", 340, &t::cmacctax_macctax0, {}),
    generic(3638, 334),
    body(3639, 335, "c_CEMAC", 344, &t::macc_cemac, {1065}),
    body(3640, 335, "c_MACCtax", 345, &t::macc_macctax, {1064, 1067}),
    generic(3641, 335),
    generic(3642, 336),
    constant(3643, 336, "aomac", 343, 1.0F, a12),
    body(3644, 336, "c_MACC", 346, &t::aomac_cmacc_g, {551, 1061, 1066}),
    generic(3645, 337),
    constant(3646, 337, "aomac", 343, 1.0F, a12),
    body(3647, 337, "c_MACC", 346, &t::aomac_cmacc_d, {449, 1061, 1066}),
};
constexpr std::size_t nplaces = std::size(rows);
// Place numbers run without a gap from 3472 to 3647, which makes 176 rows, generic blocks
// included. A dropped or doubled row stops the build here; two rows in the wrong order, or a wrong
// equation number, do not.
static_assert(nplaces == 3647 - 3472 + 1);

// The template argument is the number of groups and the last constructor argument the first group
// number, so together they cover 230 to 235. A further group needs both the count here and the
// count in the header's routines raised.
const equation_tables::Tables<6>& tables() {
  // Built once, on the first call, and shared by the functions below; the language makes that
  // first initialization safe across threads. Both arrays have static storage, so the spans over
  // them stay valid. Inside this function t is the table and hides the namespace alias t.
  static const equation_tables::Tables<6> t(std::span<const Eq>(equations), std::span<const Row>(rows), 230);
  return t;
}

}  // namespace

// The result views the shared static table, so callers need not keep anything alive. Places 3459
// to 3471 of the nest equations are not among these.
std::span<const Place> places() { return tables().places; }

std::vector<std::string> listing(const equation_group::Group& g) {
  std::vector<std::string> out;
  // places() has no entries for the nest equations, so one fixed line stands in for their 13
  // routines. It depends on the group number alone and appears whatever nest_281_282 currently
  // points to.
  if (g.number == 230) out.emplace_back("- equations 281 and 282: E_qfaT, E_qoT (s03459 to s03471)");
  // Merging routines are marked in the text but the nest order is not asked for, so rows 3631 and
  // 3634 show no sign of their different loop order. The strings are moved, not copied, into the
  // result.
  for (auto& l : equation_tables::listing(g, places(), {.nest = false, .merged = true})) out.push_back(std::move(l));
  return out;
}

// Expects a number from 230 to 235. For 230 the table starts at equation 283, so running it
// directly would leave out equations 281 and 282; run adds them.
const equation_group::Group& table(std::int32_t number) { return tables().group(number); }

// m00230 first builds the last two nest equations, which the nest equation groups hold.
void run(std::int32_t number, model_program::EquationArgs& a) {
  if (number == 230) {
    // Called through a replaceable function pointer on every run of group 230, so a source swapped
    // in by a test takes effect at once.
    const std::span<const equation_group::Equation> nest = nest_281_282();
    if (nest.empty()) {
      // The message goes into the run's own arguments first, and the stop then reads it back from
      // there.
      a.errmes = "E-Equations 281 and 282 not linked to m00230";
      termination::error_stop("XQPROG", a.errmes.view(), termination::prog_err_id);
      // Should error_stop come back to its caller, this keeps the group from being built without
      // its first two equations.
      return;
    }
    // The nest equations run as a temporary group that also bears the number 230. They must come
    // before the table below, since their submatrices 3459 to 3471 precede 3472 in call order.
    equation_group::run_group({230, nest}, a);
  }
  equation_group::run_group(table(number), a);
}

}  // namespace land_equations
