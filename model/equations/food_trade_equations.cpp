// Equation groups m00211 to m00217 and equations 218 to 222: the equations with their statement
// numbers and index sets, every submatrix place in call order (a compiled routine with its
// variable, coefficients, body or constant, column arguments, subset maps, loop nesting and
// summation index, or a generic block), and the group routines.
#include "model/equations/food_trade_equations.hpp"

#include <cstddef>

#include "model/equations/equation_tables.hpp"
#include "model/equations/food_trade_rows.hpp"

namespace food_trade_equations {
namespace {

namespace r = food_trade_rows;
using arith::Index;
// The table's row forms: Eq, Row, generic, constant, body and their modifiers.
using namespace equation_tables;

// Holds equations 157 to 222 and their places 2911 to 3151 as constant tables, and offers them as
// runnable groups, a place list and text listings. Each place row names its equation by number; on
// first use tables() joins the two lists into routines, places and eight groups, and later calls
// share that one result. The functions m00211 to m00217 pass their group with the caller's
// arguments to run_group, while the last group is also handed out as a list of equations. A change
// to either list must keep its numbers consecutive.
constexpr Index i2{"i", 2, 0}, c2{"c", 2, 0}, r1{"r", 1, 0}, s1{"s", 1, 0}, j5{"j", 5, 0}, a5{"a", 5, 0},
    i5{"i", 5, 0}, k35{"k", 35, 0}, i20{"i", 20, 38}, r20{"r", 20, 38}, k20{"k", 20, 38}, w22{"w", 22, 40},
    j16{"j", 16, 0}, r27{"r", 27, 48};

// Group 218: the equations that m00218 runs first.
constexpr Eq equations[] = {
    {157, "E_qmwcom", 1334, 211, 1, {i2}},
    {158, "E_qow", 1336, 211, 1, {i2}},
    {159, "E_qowu", 1338, 211, 1, {Index{"i", 113, 0}}},
    {160, "E_del_tbalc", 1340, 211, 2, {i2, r1}},
    {161, "E_del_tbal", 1342, 211, 1, {r1}},
    {162, "E_ywld", 0, 211, 0, {}},
    {163, "E_del_tbalry", 0, 211, 0, {}},
    {164, "E_pm_cr", 1369, 211, 2, {i2, r1}},
    {165, "E_c1_cr", 1371, 211, 2, {i2, r1}},
    {166, "E_c2_cr", 0, 211, 0, {}},
    {167, "E_c3_cr", 0, 211, 0, {}},
    {168, "E_c1_r", 0, 211, 0, {}},
    {169, "E_c2_r", 0, 211, 0, {}},
    {170, "E_c3_r", 0, 212, 0, {}},
    {171, "E_tot2", 0, 212, 0, {}},
    {172, "E_pdswrite", 0, 212, 0, {}},
    {173, "E_pfactwld", 0, 212, 0, {}},
    {174, "E_af_food_ser", 1953, 212, 3, {k35, j5, i20}},
    {175, "E_afaB", 1954, 212, 3, {k35, j5, i20}},
    {176, "E_yield", 1959, 213, 3, {Index{"i", 17, 89}, Index{"j", 157, 329}, r1}},
    {177, "E_qinvB", 1961, 213, 2, {Index{"r", 72, 151}, w22}},
    {178, "E_walrasshift", 1962, 213, 1, {w22}},
    {179, "E_globalcgdsB", 1963, 213, 1, {w22}},
    {180, "E_qxswld", 0, 213, 0, {}},
    {181, "E_qgdpwld", 0, 213, 0, {}},
    {182, "E_qes4", 1979, 213, 3, {Index{"i", 9, 5}, j5, Index{"r", 49, 108}}},
    {183, "E_qgmB", 1986, 213, 2, {c2, r20}},
    {184, "E_qpd2", 1987, 214, 2, {c2, Index{"r", 105, 207}}},
    {185, "E_qpm2", 1988, 214, 2, {c2, Index{"r", 105, 207}}},
    {186, "E_qfmB", 1989, 214, 3, {c2, a5, r20}},
    {187, "E_qxsB", 1990, 214, 3, {c2, s1, r20}},
    {188, "E_qtmfsdB", 1991, 214, 4, {Index{"t", 3, 0}, c2, Index{"r2", 20, 38}, Index{"r1", 20, 38}}},
    {189, "E_qimB", 1992, 214, 2, {c2, r20}},
    {190, "E_stayzero", 1998, 215, 0, {}},
    {191, "E_qpc", 0, 215, 0, {}},
    {192, "E_qpms", 0, 215, 0, {}},
    {193, "E_qpcpeq", 2030, 215, 4, {Index{"x", 149, 0}, Index{"k", 158, 330}, s1, r1}},
    {194, "E_qfbdg", 2043, 215, 2, {Index{"f", 159, 0}, r20}},
    {195, "E_apfbdgs", 2046, 215, 2, {Index{"k", 158, 330}, r20}},
    {196, "E_tfbdgs", 2049, 215, 2, {Index{"k", 158, 330}, r20}},
    {197, "E_qpaB", 2067, 215, 2, {c2, Index{"r", 83, 166}}},
    {198, "E_ap_ave", 2068, 215, 1, {r20}},
    {199, "E_ap", 2069, 215, 2, {c2, r20}},
    {200, "E_ffap", 2070, 216, 2, {i2, Index{"k", 20, 0}}},
    {201, "E_shrfoodexp", 2080, 216, 1, {r1}},
    {202, "E_slackfood", 0, 216, 0, {}},
    {203, "E_shrpragexp", 2090, 216, 1, {r1}},
    {204, "E_slackprag", 2091, 216, 1, {r1}},
    {205, "E_shrsvcesexp", 2100, 216, 1, {r1}},
    {206, "E_slacksvces", 2101, 216, 1, {r1}},
    {207, "E_ppriag", 2104, 216, 1, {r1}},
    {208, "E_ppriaf", 2105, 216, 1, {r1}},
    {209, "E_qpfoopriv", 2109, 216, 1, {r1}},
    {210, "E_tfeB", 2129, 217, 3, {Index{"a", 6, 0}, i5, k20}},
    {211, "E_tfdB", 2130, 217, 3, {Index{"a", 2, 0}, i5, k20}},
    {212, "E_tfmB", 2131, 217, 3, {Index{"a", 2, 0}, i5, k20}},
    {213, "E_tpdB", 2132, 217, 2, {Index{"a", 2, 0}, k20}},
    {214, "E_tpmB", 2133, 217, 2, {Index{"a", 2, 0}, k20}},
    {215, "E_tgdB", 2134, 217, 2, {Index{"a", 2, 0}, k20}},
    {216, "E_tgmB", 2135, 217, 2, {Index{"a", 2, 0}, k20}},
    {217, "E_toB", 2137, 217, 3, {Index{"a", 2, 0}, i5, k20}},
    {218, "E_labforce", 2145, 218, 2, {j16, r1}},
    {219, "E_labgap", 2146, 218, 2, {j16, r1}},
    {220, "E_qvaB", 2210, 218, 2, {j5, r27}},
    {221, "E_qintB", 2211, 218, 2, {j5, r27}},
    {222, "E_qfeB", 2212, 218, 3, {Index{"i", 6, 0}, j5, r27}},
};
// An equation's group number minus this value is its slot in the table, so group 215 lands in slot
// 4. It has to be the lowest group number in equations: a lower one would give a negative
// difference, which turns into a huge unsigned index that by_group.at rejects with
// std::out_of_range.
constexpr std::int32_t first_group = 211;
// Covers groups 211 to 218. The count is a template argument of Tables and fixes the size of its
// groups array, so an equation given group 219 would reach slot 8 and make the build throw until
// this number is raised.
constexpr std::size_t ngroups = 8;

using A = Args;
using M = Maps;
// The digits are 1-based positions in the equation's index list, in the order of the column's
// arguments; unused entries stay 0. For E_qxsB, whose indices are c, s and r, a13 gives pms the c
// and the r of the row and passes over s. For E_qpcpeq with x, k, s and r, a24 gives qpd k and r.
// The same name therefore stands for different sets in different equations, and reordering an
// equation's indices means changing the arguments of its places.
constexpr A none{}, a1{1}, a2{2}, a3{3}, a12{1, 2}, a13{1, 3}, a23{2, 3}, a123{1, 2, 3}, a1234{1, 2, 3, 4},
    a234{2, 3, 4}, a24{2, 4}, a4{4};
// The entry 0 takes the map away from one index, while -1 leaves the others as the equation has
// them. E_afaB runs i over set 20 with map 38; under own3, as for aknreg and aland, that third
// index stays in set 20 without a map. own2 does the same for walrasshift in E_qinvB, whose second
// index w runs over set 22 with map 40. A -1 in place of the 0 would bring the equation's map
// back.
constexpr M own3{-1, -1, 0, -1}, own2{-1, 0, -1, -1};
// Loop order II of E_afaB: j outermost, then i, then k.
constexpr Nest order2{2, 3, 1};

// routine() puts a summation index in the slot right after the equation's own indices, so that
// slot must be free; the summing places below belong to equations with one or two indices. Place
// 3073 has one, r, so food becomes the second, and its listing reads: 3073 s03073 E_shrfoodexp yp
// 57 rows r:1 sum j:148@306 c293.
constexpr Index r20sum{"r", 20, 0}, food{"j", 148, 306}, prag{"j", 149, 311}, svces{"j", 143, 290};

// Row order is call order, and also the order of the places within each equation. The variable
// name decides the kind of a place: without one it is generic and gets a null routine, with one it
// gets a compiled routine, even where the constant is 0, as in place 3038. Each row's second
// number must be in equations, or the build stops the run through out_of_order. The first numbers
// must rise by one, because a listing looks up the group's first number and from there only
// counts.
constexpr Row rows[] = {
    // m00211
    generic(2911, 157),
    body(2912, 157, "qmwcom", 228, &r::id01_value, {200}, a1),
    generic(2913, 158),
    body(2914, 158, "qow", 229, &r::id01_value, {204}, a1),
    body(2915, 159, "qfa", 84, &r::qowu_qfa, {63}, none, map1(237)),
    body(2916, 159, "qpa", 126, &r::qowu_use, {72}, none, map1(234)),
    body(2917, 159, "qga", 128, &r::qowu_use, {70}, none, map1(234)),
    body(2918, 159, "qia", 130, &r::qowu_use, {74}, none, map1(234)),
    body(2919, 159, "qowu", 230, &r::qowu_own, {205}, a1, map1(233)),
    body(2920, 160, "vxwfob", 195, &r::minus_hundredth2, {191}, a12),
    body(2921, 160, "vmwcif", 196, &r::hundredth2, {193}, a12),
    generic(2922, 160),
    body(2923, 161, "vxwreg", 197, &r::minus_hundredth1, {192}, a1),
    body(2924, 161, "vmwreg", 198, &r::hundredth1, {194}, a1),
    generic(2925, 161),
    generic(2926, 162),
    generic(2927, 162),
    generic(2928, 163),
    generic(2929, 163),
    generic(2930, 163),
    generic(2931, 163),
    generic(2932, 164),
    body(2933, 164, "pt", 135, &r::pm_cr_pt, {214}, none),
    generic(2934, 164),
    body(2935, 165, "pxwcom", 215, &r::minus_margin, {208, 212}, a1),
    body(2936, 165, "pxwwld", 216, &r::margin, {208, 212}, none),
    generic(2937, 165),
    generic(2938, 166),
    generic(2939, 166),
    generic(2940, 166),
    generic(2941, 167),
    generic(2942, 167),
    generic(2943, 167),
    generic(2944, 168),
    generic(2945, 168),
    generic(2946, 169),
    generic(2947, 169),
    // m00212
    generic(2948, 170),
    generic(2949, 170),
    generic(2950, 171),
    generic(2951, 171),
    generic(2952, 171),
    generic(2953, 171),
    generic(2954, 172),
    generic(2955, 172),
    generic(2956, 173),
    generic(2957, 173),
    generic(2958, 173),
    constant(2959, 174, "zeroupdate", 2, -0.0F, none),
    body(2960, 174, "qo", 75, &r::food_qo, {}, a23),
    body(2961, 174, "qpa", 126, &r::food_qpa, {}, none),
    generic(2962, 174),
    body(2963, 174, "slck_affood", 254, &r::food_slack, {}, none),
    constant(2964, 175, "afa", 85, 1.0F, a123),
    nested(body(2965, 175, "afcom", 92, &r::afab_w, {270}, a1), order2),
    nested(body(2966, 175, "afsec", 93, &r::afab_w, {270}, a2), order2),
    nested(body(2967, 175, "afreg", 94, &r::afab_w, {270}, a3), order2),
    nested(body(2968, 175, "afall", 95, &r::afab_w, {270}, a123), order2),
    nested(body(2969, 175, "afall1", 96, &r::afab_w, {270}, a123), order2),
    nested(body(2970, 175, "afall2", 97, &r::afab_w, {270}, a123), order2),
    nested(body(2971, 175, "afcomreg", 98, &r::afab_w, {270}, a13), order2),
    body(2972, 175, "aknreg", 246, &r::afab_ascale, {269, 270}, a3, own3),
    nested(body(2973, 175, "aland", 247, &r::afab_iland, {266, 270}, a23, own3), order2),
    nested(body(2974, 175, "p_alandc", 248, &r::afab_iland, {266, 270}, a3, own3), order2),
    nested(body(2975, 175, "p_alandc_com", 249, &r::afab_iland, {266, 270}, a23, own3), order2),
    nested(body(2976, 175, "p_alandg", 250, &r::afab_gland, {267, 270}, a3, own3), order2),
    nested(body(2977, 175, "afcomsec", 251, &r::afab_w, {270}, a12), order2),
    nested(body(2978, 175, "aIr", 252, &r::afab_iland, {266, 270}, a23), order2),
    generic(2979, 175),
    // m00213
    constant(2980, 176, "qo", 75, -1.0F, a23),
    constant(2981, 176, "qfa", 84, 1.0F, a123),
    generic(2982, 176),
    body(2983, 177, "kb", 45, &r::qinv_kb, {57, 99, 186}, a1),
    body(2984, 177, "globalcgds", 65, &r::qinv_minus_d, {186}, a2),
    body(2985, 177, "qinv", 131, &r::qinv_qinv, {98, 99, 186}, a1),
    body(2986, 177, "rore", 173, &r::qinv_rore, {186}, a1),
    body(2987, 177, "rorg", 176, &r::qinv_rorg, {186}, a2),
    body(2988, 177, "cgdslack", 177, &r::qinv_slack, {98, 99, 186}, a1),
    body(2989, 177, "walrasshift", 256, &r::qinv_shift, {186}, a2, own2),
    summing(body(2990, 178, "rore", 173, &r::walras_rore, {99, 100}, none), r20sum),
    constant(2991, 178, "rorg", 176, 1.0F, a1),
    summing(body(2992, 179, "kb", 45, &r::global_kb, {57, 100}, none), r20sum),
    constant(2993, 179, "globalcgds", 65, 1.0F, a1),
    summing(body(2994, 179, "qinv", 131, &r::global_qinv, {98, 100}, none), r20sum),
    generic(2995, 180),
    generic(2996, 180),
    generic(2997, 181),
    generic(2998, 181),
    generic(2999, 182),
    body(3000, 182, "pes", 12, &r::qes4_pes, {179, 180}, a123),
    constant(3001, 182, "qes", 13, 1.0F, a123),
    body(3002, 182, "endwslack", 63, &r::qes4_slack, {180}, a13),
    body(3003, 182, "pe", 167, &r::qes4_pe, {179, 180}, none),
    body(3004, 182, "qe", 168, &r::qes4_qe, {180}, none),
    generic(3005, 183),
    constant(3006, 183, "qgm", 21, 1.0F, a12),
    body(3007, 183, "pgm", 23, &r::if2_value, {44, 275}, a12),
    body(3008, 183, "pga", 127, &r::if2_minus_value, {44, 275}, a12),
    body(3009, 183, "qga", 128, &r::if2_minus_one, {44}, a12),
    // m00214
    constant(3010, 184, "qpd", 24, 1.0F, a12),
    body(3011, 184, "ppd", 34, &r::value2, {275}, a12),
    body(3012, 184, "ppa", 125, &r::minus_value2, {275}, a12),
    constant(3013, 184, "qpa", 126, -1.0F, a12),
    constant(3014, 185, "qpm", 29, 1.0F, a12),
    body(3015, 185, "ppm", 36, &r::value2, {275}, a12),
    body(3016, 185, "ppa", 125, &r::minus_value2, {275}, a12),
    constant(3017, 185, "qpa", 126, -1.0F, a12),
    generic(3018, 186),
    constant(3019, 186, "qfm", 9, 1.0F, a123),
    body(3020, 186, "pfm", 11, &r::qfm_pfm, {33, 275}, a123),
    body(3021, 186, "pfa", 83, &r::qfm_pfa, {33, 275}, none),
    body(3022, 186, "qfa", 84, &r::qfm_qfa, {33}, none),
    generic(3023, 187),
    body(3024, 187, "pms", 8, &r::qxs_minus_value, {58, 276}, a13),
    constant(3025, 187, "qxs", 46, 1.0F, a123),
    body(3026, 187, "pmds", 49, &r::qxs_value, {58, 276}, a123),
    body(3027, 187, "qms", 64, &r::qxs_minus_one, {58}, a13),
    body(3028, 187, "ams", 132, &r::qxs_ams, {58, 276}, a123),
    generic(3029, 188),
    body(3030, 188, "qxs", 46, &r::tmfsd_minus_one, {164}, a234),
    constant(3031, 188, "qtmfsd", 134, 1.0F, a1234),
    body(3032, 188, "atmfsd", 137, &r::tmfsd_one, {164}, a1234),
    generic(3033, 189),
    constant(3034, 189, "qim", 39, 1.0F, a12),
    body(3035, 189, "pim", 41, &r::if2_value, {53, 104}, a12),
    body(3036, 189, "pia", 129, &r::if2_minus_value, {53, 104}, a12),
    body(3037, 189, "qia", 130, &r::if2_minus_one, {53}, a12),
    // m00215
    constant(3038, 190, "zero2one", 259, 0.0F, none),
    generic(3039, 190),
    generic(3040, 191),
    generic(3041, 191),
    generic(3042, 191),
    generic(3043, 192),
    generic(3044, 192),
    body(3045, 193, "qpd", 24, &r::qpcpeq_qpd, {283}, a24),
    body(3046, 193, "pop", 52, &r::qpcpeq_pop, {283}, a4),
    body(3047, 193, "qpms", 262, &r::qpcpeq_qpms, {283}, a234),
    generic(3048, 193),
    body(3049, 194, "qpcpeq", 263, &r::qfbdg_qpcpeq, {278, 279, 285, 286}, none),
    body(3050, 194, "qfbdg", 264, &r::qfbdg_own, {287}, none),
    body(3051, 195, "apfbdg", 265, &r::fbdg_parts, {279, 284}, none),
    body(3052, 195, "apfbdgs", 266, &r::fbdg_total, {279, 284}, none),
    body(3053, 196, "tfbdg", 267, &r::fbdg_parts, {279, 284}, none),
    body(3054, 196, "tfbdgs", 268, &r::fbdg_total, {279, 284}, none),
    body(3055, 197, "pop", 52, &r::qpa_pop, {141}, a2),
    body(3056, 197, "yp", 57, &r::qpa_yp, {141}, a2),
    body(3057, 197, "ppa", 125, &r::qpa_ppa, {142}, none),
    constant(3058, 197, "qpa", 126, 1.0F, a12),
    constant(3059, 197, "ap", 269, -1.0F, a12, map2(167)),
    constant(3060, 197, "ap_ave", 270, 1.0F, a2, map2(167)),
    body(3061, 198, "ap", 269, &r::ap_ave_ap, {72}, none),
    body(3062, 198, "ap_ave", 270, &r::ap_ave_own, {72}, none),
    generic(3063, 199),
    generic(3064, 199),
    generic(3065, 199),
    body(3066, 199, "apfood", 273, &r::ap_dummy, {288}, none),
    body(3067, 199, "apprag", 274, &r::ap_dummy, {289}, none),
    body(3068, 199, "apsvces", 275, &r::ap_dummy, {290}, none),
    generic(3069, 199),
    // m00216
    constant(3070, 200, "afcom", 92, 1.0F, a1, map1(77)),
    generic(3071, 200),
    generic(3072, 200),
    summing(body(3073, 201, "yp", 57, &r::shares_total, {293}, a1), food),
    summing(body(3074, 201, "ppa", 125, &r::shares_each, {293}, none), food),
    summing(body(3075, 201, "qpa", 126, &r::shares_each, {293}, none), food),
    generic(3076, 201),
    generic(3077, 202),
    generic(3078, 202),
    generic(3079, 202),
    generic(3080, 202),
    generic(3081, 202),
    summing(body(3082, 203, "yp", 57, &r::shares_total, {296}, a1), prag),
    summing(body(3083, 203, "ppa", 125, &r::shares_each, {296}, none), prag),
    summing(body(3084, 203, "qpa", 126, &r::shares_each, {296}, none), prag),
    generic(3085, 203),
    body(3086, 204, "pop", 52, &r::slack_pop, {294, 295}, a1),
    body(3087, 204, "yp", 57, &r::slack_yp, {294, 295}, a1),
    generic(3088, 204),
    generic(3089, 204),
    summing(body(3090, 205, "yp", 57, &r::shares_total, {299}, a1), svces),
    summing(body(3091, 205, "ppa", 125, &r::shares_each, {299}, none), svces),
    summing(body(3092, 205, "qpa", 126, &r::shares_each, {299}, none), svces),
    generic(3093, 205),
    body(3094, 206, "pop", 52, &r::slack_pop, {297, 298}, a1),
    body(3095, 206, "yp", 57, &r::slack_yp, {297, 298}, a1),
    generic(3096, 206),
    generic(3097, 206),
    summing(body(3098, 207, "ppa", 125, &r::shares_each, {296}, none), prag),
    generic(3099, 207),
    summing(body(3100, 208, "ppa", 125, &r::shares_each, {293}, none), food),
    generic(3101, 208),
    summing(body(3102, 209, "qpa", 126, &r::shares_vpp, {72}, none), food),
    generic(3103, 209),
    // m00217
    constant(3104, 210, "tfe", 170, 1.0F, a123),
    constant(3105, 210, "tfe_b", 171, -1.0F, a123),
    generic(3106, 210),
    constant(3107, 211, "tfd", 150, 1.0F, a123),
    constant(3108, 211, "tfd_b", 152, -1.0F, a123),
    generic(3109, 211),
    generic(3110, 211),
    generic(3111, 211),
    constant(3112, 212, "tfm", 151, 1.0F, a123),
    constant(3113, 212, "tfm_b", 153, -1.0F, a123),
    generic(3114, 212),
    generic(3115, 212),
    generic(3116, 212),
    constant(3117, 213, "tpd", 154, 1.0F, a12),
    constant(3118, 213, "tpd_b", 157, -1.0F, a12),
    generic(3119, 213),
    generic(3120, 213),
    constant(3121, 214, "tpm", 155, 1.0F, a12),
    constant(3122, 214, "tpm_b", 156, -1.0F, a12),
    generic(3123, 214),
    generic(3124, 214),
    constant(3125, 215, "tgd", 158, 1.0F, a12),
    constant(3126, 215, "tgd_b", 161, -1.0F, a12),
    generic(3127, 215),
    generic(3128, 215),
    constant(3129, 216, "tgm", 159, 1.0F, a12),
    constant(3130, 216, "tgm_b", 160, -1.0F, a12),
    generic(3131, 216),
    generic(3132, 216),
    constant(3133, 217, "to", 60, 1.0F, a123),
    constant(3134, 217, "to_b", 61, -1.0F, a123),
    generic(3135, 217),
    generic(3136, 217),
    generic(3137, 217),
    generic(3138, 217),
    // equations 218 to 222, run by m00218
    body(3139, 218, "qfe", 15, &r::labforce_qfe, {301}, none),
    body(3140, 218, "labforce", 301, &r::labforce_own, {301}, a12),
    constant(3141, 219, "qe", 168, -1.0F, a12, map1(28)),
    generic(3142, 219),
    generic(3143, 219),
    constant(3144, 220, "qva", 81, 1.0F, a12),
    summing(body(3145, 220, "qfa", 84, &r::composite_each, {114}, none), Index{"i", 6, 80}),
    summing(body(3146, 220, "afe", 86, &r::composite_each, {114}, none), Index{"i", 6, 0}),
    constant(3147, 221, "qint", 78, 1.0F, a12),
    summing(body(3148, 221, "qfa", 84, &r::composite_each, {110}, none), Index{"i", 2, 77}),
    summing(body(3149, 221, "afa", 85, &r::composite_each, {110}, none), Index{"i", 2, 77}),
    constant(3150, 222, "qfe", 15, 1.0F, a123),
    constant(3151, 222, "qfa", 84, -1.0F, a123, map1(80)),
};
constexpr std::size_t nplaces = std::size(rows);
// 3151 - 2911 + 1 is 241, so dropping a row or adding one without changing the bounds stops the
// compile. Only the total is compared: the numbers inside the table have to be kept consecutive by
// hand. New rows at the end need the last number raised here.
static_assert(nplaces == 3151 - 2911 + 1);

// The table is a local static, built by the first caller and kept until the program ends; C++
// makes concurrent first calls wait for that one build. References, spans and routine pointers
// taken from it therefore outlast the call. If the build throws, the static counts as not built
// and the next call tries again.
const Tables<ngroups>& tables() {
  // This constructor supplies its own maker: for each row with a variable it looks up the equation
  // at position eqno - 157 and calls routine() on the pair. Place 2964 names equation 175, so it
  // takes its indices from slot 18, E_afaB.
  static const Tables<ngroups> t(equations, rows, first_group);
  return t;
}

}  // namespace

// The span looks into the shared table without copying it, with place 2911 first.
std::span<const Place> places() { return tables().places; }

// Gives no lines for a group whose first equation has no place in this table; the group must have
// at least one equation, as the search reads its front. For m00212, whose first equation is 170,
// the first line is 2948 generic E_c3_r. Loop nesting is shown and merging is not, as the default
// marks have it.
std::vector<std::string> listing(const equation_group::Group& g) { return tables().listing(g); }

// The slot in each of these accessors is the group number minus first_group, written out by hand,
// so the slots must be changed along with first_group. Operator [] does no range check, unlike
// Tables::group.
const equation_group::Group& m00211_table() { return tables().groups[0]; }
const equation_group::Group& m00212_table() { return tables().groups[1]; }
const equation_group::Group& m00213_table() { return tables().groups[2]; }
const equation_group::Group& m00214_table() { return tables().groups[3]; }
const equation_group::Group& m00215_table() { return tables().groups[4]; }
const equation_group::Group& m00216_table() { return tables().groups[5]; }
const equation_group::Group& m00217_table() { return tables().groups[6]; }
// 218 is both a group number and an equation number: the group sits in slot 7 (218 - 211), while
// equation 218 sits in slot 61 of the equation list (218 - 157).
const equation_group::Group& head_218_222_table() { return tables().groups[7]; }
// Gives the five equations in list order without their group number; their places are 3139 to
// 3151.
std::span<const equation_group::Equation> equations_218_222() { return head_218_222_table().equations; }

// Each of these functions runs one whole group and hands a on by reference, so the caller sees
// what run_group changes in it. This one covers equations 157 to 169, places 2911 to 2947.
// Whichever is called first, the table is built for all eight groups at once.
void m00211(model_program::EquationArgs& a) { equation_group::run_group(m00211_table(), a); }
void m00212(model_program::EquationArgs& a) { equation_group::run_group(m00212_table(), a); }
void m00213(model_program::EquationArgs& a) { equation_group::run_group(m00213_table(), a); }
void m00214(model_program::EquationArgs& a) { equation_group::run_group(m00214_table(), a); }
void m00215(model_program::EquationArgs& a) { equation_group::run_group(m00215_table(), a); }
void m00216(model_program::EquationArgs& a) { equation_group::run_group(m00216_table(), a); }
// Covers equations 210 to 217, places 3104 to 3138, and stops short of equation 218, which belongs
// to the next group.
void m00217(model_program::EquationArgs& a) { equation_group::run_group(m00217_table(), a); }

}  // namespace food_trade_equations
