// Equation groups m00205 to m00210: the equations with their statement numbers and index sets,
// every submatrix place in call order (a compiled routine with its variable, coefficients, body or
// constant and column arguments, or a generic block), and the group routines.
#include "model/equations/investment_equations.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "model/equations/equation_tables.hpp"
#include "model/equations/investment_rows.hpp"
#include "model/equations/production_rows.hpp"

namespace investment_equations {
namespace {

namespace r = investment_rows;
namespace rows1 = production_rows;
using arith::Index;
// The table's row forms: Eq, Row, generic, constant, body and their modifiers.
using namespace equation_tables;

// An Index holds a name, a set number and the number of a subset map, 0 where there is none. These
// two run over whole sets, REG (1) and COMM (2), so no map is needed. An index over a subset
// carries its map, as Index{"r", 54, 119} does in E_del_taxrfu1. Bodies such as hundred_value read
// b.j(1), the mapped position, which lets one body serve rows over REG and rows over a subset
// alike.
constexpr Index r1{"r", 1, 0}, i2{"i", 2, 0};
// For equations whose places are all generic. The statement number, the index count and the index
// list stay zero or empty, since no compiled body here reads them. Before such an equation takes
// its first compiled row, give it a full entry: with neq 0 a body has no row index to ask for
// through b.i(1) or b.j(1).
constexpr Eq generic_only(std::int32_t eqno, std::string_view name, std::int32_t group) {
  return {eqno, name, 0, group, 0, {}};
}
// One row per region, so slot 1 is the region. The bodies listed under these equations take it
// from b.j(1) and use it directly as the region position in coefficients and columns. minus_total,
// for instance, sums coefficient 74 over COMM at (k, r) with r = b.j(1).
constexpr Eq over_reg(std::int32_t eqno, std::string_view name, std::int32_t igno, std::int32_t group) {
  return {eqno, name, igno, group, 1, {r1}};
}
// One row per commodity. The index count of 1 also steers own_id01: it tests neq == 1 to read a
// one-dimensional coefficient at b.i(1), and otherwise reads a two-dimensional one at (b.i(1),
// b.i(2)). Each equation made here has such a row, for example vxwcom with coefficient 198.
constexpr Eq over_comm(std::int32_t eqno, std::string_view name, std::int32_t igno, std::int32_t group) {
  return {eqno, name, igno, group, 1, {i2}};
}
// The order of the two indices is a rule: commodity in slot 1, running fastest, and region in slot
// 2. fob_flow, margin_terms and own_id01 take i from b.i(1) and r from b.i(2) and index
// coefficients as (i, r). Swapped slots would still compile but would read the coefficients
// transposed.
constexpr Eq over_comm_reg(std::int32_t eqno, std::string_view name, std::int32_t igno, std::int32_t group) {
  return {eqno, name, igno, group, 2, {i2, r1}};
}

// Fields are equation number, name, statement number, group, index count and indices. Keep the
// entries in rising equation number without gaps, because the position is taken as the number less
// 99: equation 101 belongs at position 2. The index count must equal the number of Index entries
// given, and their order fixes the slots the bodies use. E_qinvA has r in slot 1 and w in slot 2.
// An entry with a statement number but no indices, such as E_pcgdswld, is a scalar equation with a
// single row.
constexpr Eq equations[] = {
    generic_only(99, "E_rorc", 205),
    {100, "E_kb", 1157, 205, 1, {r1}},
    {101, "E_roreA", 1160, 205, 1, {Index{"i", 72, 151}}},
    {102, "E_qinvA", 1165, 205, 2, {Index{"r", 72, 151}, Index{"w", 21, 39}}},
    {103, "E_expand", 1167, 205, 2, {Index{"j", 7, 9}, r1}},
    {104, "E_globalcgdsA", 1168, 205, 1, {Index{"w", 21, 39}}},
    {105, "E_psave", 1170, 205, 1, {r1}},
    {106, "E_pcgdswld", 1171, 205, 0, {}},
    over_reg(107, "E_del_taxrout", 1181, 205),
    {108, "E_del_taxrfu1", 1182, 206, 1, {Index{"r", 54, 119}}},
    over_reg(109, "E_del_taxriu1", 1183, 206),
    {110, "E_del_taxrpc1a", 1184, 206, 1, {Index{"r", 104, 205}}},
    {111, "E_del_taxrpc1b", 1185, 206, 1, {Index{"r", 103, 202}}},
    over_reg(112, "E_del_taxrgc", 1186, 207),
    over_reg(113, "E_del_taxric", 1187, 207),
    over_reg(114, "E_del_taxrexp", 1188, 207),
    {115, "E_del_taxrimp1", 1189, 207, 1, {Index{"j", 77, 159}}},
    over_reg(116, "E_del_taxrinc", 1192, 207),
    generic_only(117, "E_del_indtaxr", 207),
    generic_only(118, "E_del_ttaxr", 208),
    generic_only(119, "E_pfactor", 208),
    generic_only(120, "E_rorg", 208),
    generic_only(121, "E_walras_sup", 208),
    generic_only(122, "E_walras_dem", 208),
    generic_only(123, "E_walraslack", 208),
    generic_only(124, "E_pfactreal", 208),
    over_reg(125, "E_psw", 1229, 208),
    generic_only(126, "E_pdw", 208),
    generic_only(127, "E_tot", 208),
    over_reg(128, "E_vgdp", 1246, 208),
    over_reg(129, "E_pgdp", 1250, 208),
    over_reg(130, "E_qgdp", 1251, 209),
    generic_only(131, "E_compvalad", 209),
    {132, "E_pgdpwrld", 1257, 209, 0, {}},
    over_comm_reg(133, "E_vxwfob", 1277, 209),
    generic_only(134, "E_vxwreg", 209),
    over_comm(135, "E_vxwcom", 1280, 209),
    generic_only(136, "E_vxwwld", 209),
    {137, "E_vmwcif", 1283, 209, 2, {Index{"j", 2, 0}, Index{"k", 1, 0}}},
    generic_only(138, "E_vmwreg", 209),
    over_comm(139, "E_vmwcom", 1286, 209),
    over_comm(140, "E_valuew", 1288, 209),
    {141, "E_valuewu", 1303, 209, 1, {Index{"i", 113, 0}}},
    over_comm_reg(142, "E_pxw", 1304, 210),
    generic_only(143, "E_pxwreg", 210),
    over_comm(144, "E_pxwcom", 1308, 210),
    generic_only(145, "E_pxwwld", 210),
    over_comm_reg(146, "E_pmw", 1312, 210),
    generic_only(147, "E_pmwreg", 210),
    over_comm(148, "E_pmwcom", 1316, 210),
    over_comm(149, "E_pw", 1318, 210),
    {150, "E_pwu", 1320, 210, 1, {Index{"c", 113, 0}}},
    over_comm_reg(151, "E_qxw", 1322, 210),
    generic_only(152, "E_qxwreg", 210),
    over_comm(153, "E_qxwcom", 1326, 210),
    generic_only(154, "E_qxwwld", 210),
    over_comm_reg(155, "E_qmw", 1330, 210),
    generic_only(156, "E_qmwreg", 210),
};
// These bounds describe the table above: 156 - 99 + 1 gives the 58 entries that the assertion
// below demands. It checks the count alone, so the order and the numbers themselves are kept by
// hand. first_group is the base from which the groups are counted.
constexpr std::int32_t first_equation = 99, last_equation = 156, first_group = 205;
// Groups 205 to 210, so 205 + 6 - 1 is the last. The group field of each equation must fall in
// that range. The header gives 205 and 6 again as literals to group_routines, so a change in the
// number of groups has to be made in both places.
constexpr std::size_t ngroups = 6;
static_assert(std::size(equations) == last_equation - first_equation + 1);

using A = Args;
// The numbers are slots of the equation's index list, counted from 1, with 0 for an unused
// argument. In E_qinvA, with rows (r, w), a1 puts kb at r and a2 puts globalcgds at w; a12 serves
// variables with both indices. none goes with bodies that work out their columns through b.column,
// and with the scalar pgdpwrld.
constexpr A none{}, a1{1, 0}, a2{2, 0}, a12{1, 2};

// The indices that the summing routines of E_kb (e), of E_globalcgdsA and E_pcgdswld (r) and of
// E_psave (s) run within a row.
constexpr Index sum_e{"e", 7, 0}, sum_r{"r", 1, 0}, sum_s{"s", 1, 0};

// Coefficient order is part of a body's contract: b.coef(k) and b.int_coef(k) count from 1 along
// the braces. In row 2686, {57, 99, 186} makes 57 the numerator, 99 the divisor and 186 the
// integer switch. summing names the index a body sets with b.sum_index, in the slot after the
// equation's own: slot 2 in E_kb, slot 1 in the scalar E_pcgdswld. merging marks bodies that can
// meet one column twice: psave_pinv writes -1 at region r, then a quotient for every region, r
// included.
constexpr Row rows[] = {
    // m00205
    generic(2677, 99),
    generic(2678, 99),
    generic(2679, 99),
    generic(2680, 100),
    summing(body(2681, 100, "qe", 168, &r::kb_qe, {65, 183}, none), sum_e),
    body(2682, 101, "kb", 45, &rows1::minus_value, {185}, a1),
    body(2683, 101, "ke", 172, &rows1::value, {185}, a1),
    constant(2684, 101, "rore", 173, 1.0F, a1),
    constant(2685, 101, "rorc", 174, -1.0F, a1),
    body(2686, 102, "kb", 45, &r::qinv_kb, {57, 99, 186}, a1),
    body(2687, 102, "globalcgds", 65, &r::qinv_globalcgds, {186}, a2),
    body(2688, 102, "qinv", 131, &r::qinv_qinv, {98, 99, 186}, a1),
    body(2689, 102, "rore", 173, &r::switch_value, {186}, a1),
    body(2690, 102, "rorg", 176, &r::minus_switch, {186}, a2),
    constant(2691, 102, "cgdslack", 177, -1.0F, a1),
    generic(2692, 103),
    constant(2693, 103, "qe", 168, 1.0F, a12),
    generic(2694, 103),
    summing(body(2695, 104, "kb", 45, &r::global_kb, {57, 100, 186}, none), sum_r),
    body(2696, 104, "globalcgds", 65, &r::switch_value, {186}, a1),
    summing(body(2697, 104, "qinv", 131, &r::global_qinv, {98, 100, 186}, none), sum_r),
    summing(body(2698, 104, "rore", 173, &r::global_rore, {99, 100, 186}, none), sum_r),
    body(2699, 104, "rorg", 176, &r::one_less_switch, {186}, a1),
    generic(2700, 105),
    summing(merging(body(2701, 105, "pinv", 44, &r::psave_pinv, {56, 99, 100}, none)), sum_s),
    generic(2702, 105),
    summing(body(2703, 106, "pinv", 44, &r::pcgdswld_pinv, {99, 100}, none), sum_r),
    generic(2704, 106),
    generic(2705, 107),
    generic(2706, 107),
    generic(2707, 107),
    generic(2708, 107),
    body(2709, 107, "toghg", 67, &r::selected_sum, {40}, none),
    body(2710, 107, "del_taxrout", 180, &r::hundred_value, {75}, a1),
    // m00206
    body(2711, 108, "peb", 14, &r::use_tax, {91}, none),
    body(2712, 108, "qfe", 15, &r::use_tax, {91}, none),
    body(2713, 108, "y", 51, &rows1::value, {92}, a1),
    body(2714, 108, "tfe", 170, &r::use_value, {63}, none),
    body(2715, 108, "del_taxrfu", 181, &r::hundred_value, {75}, a1),
    body(2716, 109, "pds", 6, &r::sum_over_set5, {88}, none),
    generic(2717, 109),
    body(2718, 109, "pms", 8, &r::sum_over_set5, {89}, none),
    generic(2719, 109),
    generic(2720, 109),
    body(2721, 109, "tfdghg", 68, &r::selected_sum, {34}, none),
    body(2722, 109, "tfmghg", 69, &r::selected_sum, {35}, none),
    generic(2723, 109),
    generic(2724, 109),
    body(2725, 109, "del_taxriu", 182, &r::hundred_value, {75}, a1),
    body(2726, 110, "pds", 6, &r::minus_by_commodity, {82}, none),
    body(2727, 110, "pms", 8, &r::minus_by_commodity, {83}, none),
    body(2728, 110, "qpd", 24, &r::minus_by_commodity, {82}, none),
    body(2729, 110, "qpm", 29, &r::minus_by_commodity, {83}, none),
    body(2730, 110, "y", 51, &rows1::value, {84}, a1),
    body(2731, 110, "tpdghg", 70, &r::minus_by_commodity, {50}, none),
    body(2732, 110, "tpmghg", 71, &r::minus_by_commodity, {51}, none),
    body(2733, 110, "tpd", 154, &r::minus_by_commodity, {50}, none),
    body(2734, 110, "tpm", 155, &r::minus_by_commodity, {51}, none),
    body(2735, 110, "del_taxrpc", 183, &r::hundred_value, {75}, a1),
    body(2736, 111, "qpda", 27, &r::minus_by_commodity, {82}, none),
    body(2737, 111, "ppdb", 28, &r::minus_by_commodity, {82}, none),
    body(2738, 111, "qpma", 32, &r::minus_by_commodity, {83}, none),
    body(2739, 111, "ppmb", 33, &r::minus_by_commodity, {83}, none),
    body(2740, 111, "y", 51, &rows1::value, {84}, a1),
    body(2741, 111, "tpdghg", 70, &r::minus_by_commodity, {50}, none),
    body(2742, 111, "tpmghg", 71, &r::minus_by_commodity, {51}, none),
    body(2743, 111, "tpd", 154, &r::minus_by_commodity, {50}, none),
    body(2744, 111, "tpm", 155, &r::minus_by_commodity, {51}, none),
    body(2745, 111, "del_taxrpc", 183, &r::hundred_value, {75}, a1),
    // m00207
    generic(2746, 112),
    generic(2747, 112),
    generic(2748, 112),
    generic(2749, 112),
    generic(2750, 112),
    generic(2751, 112),
    generic(2752, 112),
    generic(2753, 112),
    generic(2754, 112),
    body(2755, 112, "del_taxrgc", 184, &r::hundred_value, {75}, a1),
    generic(2756, 113),
    generic(2757, 113),
    generic(2758, 113),
    generic(2759, 113),
    generic(2760, 113),
    generic(2761, 113),
    generic(2762, 113),
    body(2763, 113, "del_taxric", 185, &r::hundred_value, {75}, a1),
    body(2764, 114, "pds", 6, &r::sum_over_destination, {94}, none),
    generic(2765, 114),
    generic(2766, 114),
    body(2767, 114, "tx", 143, &r::sum_over_destination, {59}, none),
    generic(2768, 114),
    body(2769, 114, "del_taxrexp", 186, &r::hundred_value, {75}, a1),
    body(2770, 115, "qxs", 46, &r::minus_by_source, {96}, none),
    body(2771, 115, "pcif", 48, &r::minus_by_source, {96}, none),
    body(2772, 115, "y", 51, &rows1::value, {97}, a1),
    body(2773, 115, "tm", 145, &r::sum_over_source, {61}, none),
    body(2774, 115, "tms", 146, &r::minus_by_source, {61}, none),
    body(2775, 115, "del_taxrimp", 187, &r::hundred_value, {75}, a1),
    generic(2776, 116),
    generic(2777, 116),
    generic(2778, 116),
    generic(2779, 116),
    body(2780, 116, "del_taxrinc", 188, &r::hundred_value, {75}, a1),
    generic(2781, 117),
    generic(2782, 117),
    generic(2783, 117),
    generic(2784, 117),
    generic(2785, 117),
    generic(2786, 117),
    generic(2787, 117),
    generic(2788, 117),
    generic(2789, 117),
    // m00208
    generic(2790, 118),
    generic(2791, 118),
    generic(2792, 118),
    generic(2793, 119),
    generic(2794, 119),
    generic(2795, 120),
    generic(2796, 120),
    generic(2797, 121),
    generic(2798, 121),
    generic(2799, 121),
    generic(2800, 122),
    generic(2801, 122),
    generic(2802, 122),
    generic(2803, 123),
    generic(2804, 123),
    generic(2805, 123),
    generic(2806, 124),
    generic(2807, 124),
    generic(2808, 124),
    body(2809, 125, "pds", 6, &r::margin_prices, {62}, none),
    generic(2810, 125),
    generic(2811, 125),
    generic(2812, 126),
    generic(2813, 126),
    generic(2814, 127),
    generic(2815, 127),
    generic(2816, 127),
    body(2817, 128, "pds", 6, &r::margin_prices, {62}, none),
    body(2818, 128, "pinv", 44, &r::minus_total, {74}, a1),
    merging(body(2819, 128, "qxs", 46, &r::exports_imports, {59, 60}, none)),
    generic(2820, 128),
    generic(2821, 128),
    generic(2822, 128),
    generic(2823, 128),
    generic(2824, 128),
    generic(2825, 128),
    generic(2826, 128),
    body(2827, 128, "qinv", 131, &r::minus_total, {74}, a1),
    generic(2828, 128),
    body(2829, 129, "pds", 6, &r::margin_prices, {62}, none),
    generic(2830, 129),
    generic(2831, 129),
    generic(2832, 129),
    generic(2833, 129),
    generic(2834, 129),
    generic(2835, 129),
    // m00209
    merging(body(2836, 130, "qxs", 46, &r::exports_imports, {59, 60}, none)),
    generic(2837, 130),
    generic(2838, 130),
    generic(2839, 130),
    generic(2840, 130),
    generic(2841, 130),
    generic(2842, 131),
    generic(2843, 131),
    generic(2844, 131),
    generic(2845, 132),
    body(2846, 132, "pgdpwrld", 206, &r::gdp_total, {196}, none),
    generic(2847, 133),
    body(2848, 133, "pds", 6, &r::fob_margin_price, {62, 191}, none),
    body(2849, 133, "qxs", 46, &r::fob_flow, {59, 191}, none),
    body(2850, 133, "pfob", 47, &r::fob_flow, {59, 191}, none),
    body(2851, 133, "qst", 50, &r::fob_margin_quantity, {62, 191}, none),
    body(2852, 133, "vxwfob", 195, &r::own_id01, {191}, a12),
    generic(2853, 134),
    generic(2854, 134),
    generic(2855, 135),
    body(2856, 135, "vxwcom", 209, &r::own_id01, {198}, a1),
    generic(2857, 136),
    generic(2858, 136),
    generic(2859, 137),
    generic(2860, 137),
    body(2861, 137, "vmwcif", 196, &r::own_id01, {193}, a12),
    generic(2862, 138),
    generic(2863, 138),
    generic(2864, 139),
    body(2865, 139, "vmwcom", 211, &r::own_id01, {200}, a1),
    generic(2866, 140),
    generic(2867, 140),
    body(2868, 140, "valuew", 212, &r::own_id01, {204}, a1),
    body(2869, 141, "pfa", 83, &r::world_use_flow, {63}, none),
    body(2870, 141, "qfa", 84, &r::world_use_flow, {63}, none),
    body(2871, 141, "ppa", 125, &r::world_use_final, {72}, none),
    body(2872, 141, "qpa", 126, &r::world_use_final, {72}, none),
    body(2873, 141, "pga", 127, &r::world_use_final, {70}, none),
    body(2874, 141, "qga", 128, &r::world_use_final, {70}, none),
    body(2875, 141, "valuewu", 213, &r::world_use_value, {205}, a1),
    // m00210
    body(2876, 142, "pds", 6, &r::margin_price, {62}, none),
    generic(2877, 142),
    body(2878, 142, "pxw", 208, &r::own_id01, {191}, a12),
    generic(2879, 143),
    generic(2880, 143),
    generic(2881, 144),
    body(2882, 144, "pxwcom", 215, &r::own_id01, {198}, a1),
    generic(2883, 145),
    generic(2884, 145),
    generic(2885, 146),
    body(2886, 146, "pmw", 217, &r::own_id01, {193}, a12),
    generic(2887, 147),
    generic(2888, 147),
    generic(2889, 148),
    body(2890, 148, "pmwcom", 219, &r::own_id01, {200}, a1),
    generic(2891, 149),
    body(2892, 149, "pw", 220, &r::own_id01, {204}, a1),
    body(2893, 150, "pinv", 44, &r::world_use_investment, {74}, none),
    body(2894, 150, "pfa", 83, &r::world_use_flow, {63}, none),
    body(2895, 150, "ppa", 125, &r::world_use_final, {72}, none),
    body(2896, 150, "pga", 127, &r::world_use_final, {70}, none),
    body(2897, 150, "pwu", 221, &r::world_use_value, {205}, a1),
    generic(2898, 151),
    body(2899, 151, "qst", 50, &r::margin_quantity, {62}, none),
    body(2900, 151, "qxw", 222, &r::own_id01, {191}, a12),
    generic(2901, 152),
    generic(2902, 152),
    generic(2903, 153),
    body(2904, 153, "qxwcom", 224, &r::own_id01, {198}, a1),
    generic(2905, 154),
    generic(2906, 154),
    generic(2907, 155),
    body(2908, 155, "qmw", 226, &r::own_id01, {193}, a12),
    generic(2909, 156),
    generic(2910, 156),

};
// Counts generic and compiled places alike, since a generic block also takes a row to hold its
// position in the call order.
constexpr std::size_t nplaces = std::size(rows);
// 2910 - 2677 + 1 is 234, the count the header states. A row added or dropped at the end moves the
// last number here too.
static_assert(nplaces == 2910 - 2677 + 1);

// Built on the first call and kept for the rest of the run. Language rules make that first
// construction happen once, even with several threads, and before any use, whatever the order of
// static initialisation across source files. Callers get a const reference to the one object, so
// spans and references taken from it keep pointing at live data.
const Tables<ngroups>& tables() {
  static const Tables<ngroups> t(equations, rows, first_group);
  return t;
}

}  // namespace

// A view into the shared tables, not a copy. Places follow the row table, so number n stands at
// position n - 2677: 2681 is at position 4.
std::span<const Place> places() { return tables().places; }

// The qualified name is needed: plain listing would find this function itself, which takes one
// argument, and hide the two-argument one. The whole place list is passed, not just the places of
// g.
std::vector<std::string> listing(const equation_group::Group& g) { return equation_tables::listing(g, places()); }

// Takes the group number itself, 205 to 210, not a position from 0. The reference leads into the
// shared tables, so it must not be freed by the caller.
const equation_group::Group& table(std::int32_t number) { return tables().group(number); }
// The header passes the address of this function as a template argument to make one routine per
// group, so its signature has to stay in step with group_routines. Whichever group runs first also
// builds the tables for all six.
void run(std::int32_t number, model_program::EquationArgs& a) { equation_group::run_group(table(number), a); }

}  // namespace investment_equations
