// Equation groups m00200 to m00204: the equations with their statement numbers and index sets,
// every submatrix place in call order (a compiled routine with its variable, coefficients, body or
// constant and column arguments, or a generic block), and the group routines.
#include "model/equations/market_equations.hpp"

#include <array>
#include <cstddef>

#include "model/equations/equation_tables.hpp"
#include "model/equations/market_rows.hpp"

namespace market_equations {
namespace {

namespace r1 = production_rows;
namespace r = market_rows;
using arith::Index;
// The table's row forms: Eq, Row, generic, constant, body and their modifiers.
using namespace equation_tables;

// These are set numbers, not sizes: they fill the second field of an Index, and the row bodies ask
// kernel::size for the member count. Subset map numbers are a separate numbering, so the 5 in
// Index{"x", SET9, 5} is map 5 and has nothing to do with SET5.
constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, SET5 = 5, ENDW = 6, SET7 = 7, SET8 = 8, SET9 = 9, SET11 = 11,
                       SET19 = 19, SET47 = 47, SET48 = 48, SET54 = 54, SET67 = 67, SET104 = 104, SET109 = 109;

// Each entry holds a letter, a set number and the subset map that leads out of that set, with 0
// for an index used at its own position. The digits in the constant's name repeat the set number,
// so i1 runs over REG while i2 runs over COMM under the same letter. r1_ has its underscore
// because r1 is already the alias of production_rows.
constexpr Index i2{"i", COMM, 0}, c2{"c", COMM, 0}, j2{"j", COMM, 0}, r1_{"r", REG, 0}, s1{"s", REG, 0},
    i1{"i", REG, 0}, k19{"k", SET19, 37}, r19{"r", SET19, 37}, s19{"s", SET19, 37}, i19{"i", SET19, 37},
    m3{"m", MARG, 1}, k5{"k", SET5, 0}, a5{"a", SET5, 0}, y5{"y", SET5, 0}, i104{"i", SET104, 205},
    e6{"e", ENDW, 0};

// Fields are equation number, name, statement number, group, index count and indices. Statement 0
// with no indices marks an equation whose places are all generic; an equation with a compiled
// place needs both filled in. Index order is part of the contract with the row bodies, which read
// slots by number: in E_pds1, j(1) is the first index taken through map 144 and j(2) the second
// through map 205, so swapping the two would make pds1_qxs address the wrong coefficients and
// columns.
constexpr Eq equations[] = {
    {46, "E_qgd", 0, 200, 0, {}},
    {47, "E_qgmA", 952, 200, 2, {i2, k19}},
    {48, "E_pga", 953, 200, 2, {i2, r1_}},
    {49, "E_qia", 0, 200, 0, {}},
    {50, "E_pinv", 958, 200, 1, {r1_}},
    {51, "E_qid", 0, 200, 0, {}},
    {52, "E_qimA", 960, 200, 2, {i2, k19}},
    {53, "E_pia", 965, 200, 2, {i2, r1_}},
    {54, "E_qms", 0, 200, 0, {}},
    {55, "E_qxsA", 983, 200, 3, {i2, r1_, k19}},
    {56, "E_pms", 0, 201, 0, {}},
    {57, "E_qtmfsdA", 996, 201, 4, {Index{"m", MARG, 0}, i2, r19, s19}},
    {58, "E_ptrans", 0, 201, 0, {}},
    {59, "E_qtm", 0, 201, 0, {}},
    {60, "E_qst", 1023, 201, 2, {m3, r1_}},
    {61, "E_pt", 1027, 201, 1, {m3}},
    {62, "E_atmfsd", 1033, 201, 4, {m3, i2, r1_, s1}},
    {63, "E_pfob", 0, 201, 0, {}},
    {64, "E_pcif", 0, 201, 0, {}},
    {65, "E_pmds", 0, 201, 0, {}},
    {66, "E_pr", 0, 201, 0, {}},
    {67, "E_qds1", 1060, 201, 2, {j2, i104}},
    {68, "E_pds1", 1077, 202, 2, {Index{"j", SET67, 144}, i104}},
    {69, "E_tfdA", 1082, 202, 3, {j2, k5, i19}},
    {70, "E_tfmA", 1083, 202, 3, {j2, k5, i19}},
    {71, "E_pfd", 1084, 202, 3, {j2, k5, i1}},
    {72, "E_pfm", 1085, 202, 3, {c2, a5, r1_}},
    {73, "E_tpdA", 1090, 202, 2, {c2, r19}},
    {74, "E_tpmA", 1091, 202, 2, {c2, r19}},
    {75, "E_ppd", 1092, 202, 2, {c2, r1_}},
    {76, "E_ppm", 1093, 202, 2, {c2, r1_}},
    {77, "E_tgdA", 1098, 203, 2, {c2, r19}},
    {78, "E_tgmA", 1099, 203, 2, {c2, r19}},
    {79, "E_pgd", 0, 203, 0, {}},
    {80, "E_pgm", 0, 203, 0, {}},
    {81, "E_pid", 0, 203, 0, {}},
    {82, "E_pim", 0, 203, 0, {}},
    {83, "E_atpd", 0, 203, 0, {}},
    {84, "E_atpm", 0, 203, 0, {}},
    {85, "E_pe1", 1119, 203, 2, {Index{"x", SET8, 4}, Index{"z", SET54, 119}}},
    {86, "E_qes1", 1120, 203, 3, {Index{"x", SET8, 4}, y5, Index{"z", REG, 0}}},
    {87, "E_qes2A", 1124, 203, 3, {Index{"x", SET9, 5}, y5, Index{"z", SET48, 106}}},
    {88, "E_pe2", 1129, 204, 2, {Index{"x", SET9, 5}, Index{"z", SET47, 103}}},
    {89, "E_qes3", 1131, 204, 3, {Index{"x", SET11, 10}, y5, Index{"z", REG, 0}}},
    {90, "E_tfeA", 1134, 204, 3, {e6, a5, r19}},
    {91, "E_pfe1", 1135, 204, 3, {Index{"e", SET8, 4}, a5, Index{"r", SET54, 119}}},
    {92, "E_pfe2", 1136, 204, 3, {Index{"e", SET9, 5}, a5, r1_}},
    {93, "E_pfe3", 1137, 204, 3, {Index{"e", SET11, 10}, a5, r1_}},
    {94, "E_pes", 0, 204, 0, {}},
    {95, "E_peb1", 1139, 204, 3, {e6, a5, r19}},
    {96, "E_peb3", 1140, 204, 3, {e6, a5, Index{"r", SET109, 220}}},
    {97, "E_ke", 1147, 204, 1, {r1_}},
    {98, "E_rental", 1155, 204, 1, {r1_}},
};
// Group numbers become array positions by subtracting this base: group 202 is groups[2]. The
// accessors below have those positions written out, so they must move with it.
constexpr std::int32_t first_group = 200;
// Covers groups 200 to 204, making groups[4] the last valid element. It is a template argument of
// Tables, so it has to stay a compile-time constant.
constexpr std::size_t ngroups = 5;

using A = Args;
// Each value lists the row slots that supply the variable's column arguments, in order, with 0 for
// an unused place. In E_qtmfsdA the slots are m, i, r, s, so a234 gives qxs the column (i, r, s)
// and drops m. Bodies paired with none build their columns themselves through b.column, usually
// because they loop over a further set; bodies that call default_column depend on the list given
// here.
constexpr A none{}, a1{1, 0, 0, 0}, a12{1, 2, 0, 0}, a13{1, 3, 0, 0}, a123{1, 2, 3, 0}, a234{2, 3, 4, 0},
    a1234{1, 2, 3, 4};

// Rows stand in call order with consecutive routine numbers. The braces list coefficient numbers
// in the order the body asks for them: for 2582, {39, 176}, pds1_qxs totals coef(1), number 39, to
// decide whether the row is active and takes its value from coef(2), number 176, so the order
// matters. summing names the extra index that quotient reports as slot 2 of a one-index row. map1
// gives the first column argument its own map: E_qes2A reads its coefficient through map 5 but
// reaches the pe column through map 7.
constexpr Row rows[] = {
    // m00200
    generic(2503, 46),
    generic(2504, 46),
    generic(2505, 46),
    generic(2506, 46),
    constant(2507, 47, "qgm", 21, 1.0F, a12),
    body(2508, 47, "pgm", 23, &r1::elasticity2, {104}, a12),
    body(2509, 47, "pga", 127, &r1::minus_elasticity2, {104}, a12),
    constant(2510, 47, "qga", 128, -1.0F, a12),
    body(2511, 48, "pgd", 22, &r1::ppa1_ppd, {146}, a12),
    generic(2512, 48),
    generic(2513, 48),
    generic(2514, 49),
    generic(2515, 49),
    generic(2516, 50),
    summing(body(2517, 50, "pia", 129, &r::pinv_pia, {74, 98}, none), c2),
    generic(2518, 51),
    generic(2519, 51),
    generic(2520, 51),
    generic(2521, 51),
    constant(2522, 52, "qim", 39, 1.0F, a12),
    body(2523, 52, "pim", 41, &r1::elasticity2, {104}, a12),
    body(2524, 52, "pia", 129, &r1::minus_elasticity2, {104}, a12),
    constant(2525, 52, "qia", 130, -1.0F, a12),
    body(2526, 53, "pid", 40, &r1::ppa1_ppd, {147}, a12),
    generic(2527, 53),
    generic(2528, 53),
    generic(2529, 54),
    generic(2530, 54),
    generic(2531, 54),
    generic(2532, 54),
    generic(2533, 54),
    body(2534, 55, "pms", 8, &r1::minus_elasticity3, {153}, a13),
    constant(2535, 55, "qxs", 46, 1.0F, a123),
    body(2536, 55, "pmds", 49, &r1::elasticity3, {153}, a123),
    constant(2537, 55, "qms", 64, -1.0F, a13),
    body(2538, 55, "ams", 132, &r::minus_less_one3, {153}, a123),
    // m00201
    generic(2539, 56),
    generic(2540, 56),
    generic(2541, 56),
    constant(2542, 57, "qxs", 46, -1.0F, a234),
    constant(2543, 57, "qtmfsd", 134, 1.0F, a1234),
    constant(2544, 57, "atmfsd", 137, 1.0F, a1234),
    generic(2545, 58),
    generic(2546, 58),
    generic(2547, 58),
    generic(2548, 59),
    generic(2549, 59),
    body(2550, 60, "pds", 6, &r::qst_pds, {165}, a12),
    generic(2551, 60),
    generic(2552, 60),
    generic(2553, 60),
    body(2554, 61, "pds", 6, &r::pt_pds, {166}, none),
    generic(2555, 61),
    generic(2556, 62),
    constant(2557, 62, "atm", 138, -1.0F, a1),
    generic(2558, 62),
    generic(2559, 62),
    generic(2560, 62),
    generic(2561, 62),
    generic(2562, 63),
    generic(2563, 63),
    generic(2564, 63),
    generic(2565, 63),
    generic(2566, 64),
    generic(2567, 64),
    generic(2568, 64),
    generic(2569, 65),
    generic(2570, 65),
    generic(2571, 65),
    generic(2572, 65),
    generic(2573, 66),
    generic(2574, 66),
    generic(2575, 66),
    body(2576, 67, "qfd", 7, &r::qds1_qfd, {170}, none),
    body(2577, 67, "qgd", 20, &r1::minus_elasticity2, {172}, a12),
    body(2578, 67, "qpd", 24, &r1::minus_elasticity2, {171}, a12),
    body(2579, 67, "qid", 38, &r1::minus_elasticity2, {173}, a12),
    constant(2580, 67, "qds", 148, 1.0F, a12),
    // m00202
    body(2581, 68, "pds", 6, &r::pds1_pds, {39}, a12),
    body(2582, 68, "qxs", 46, &r::pds1_qxs, {39, 176}, none),
    body(2583, 68, "qst", 50, &r::pds1_qst, {39, 175}, none),
    body(2584, 68, "qc", 110, &r::pds1_one, {39}, a12),
    body(2585, 68, "qds", 148, &r::pds1_qds, {39, 174}, a12),
    body(2586, 68, "tradslack", 149, &r::pds1_minus_one, {39}, a12),
    constant(2587, 69, "tfd", 150, 1.0F, a123),
    constant(2588, 69, "tfd_b", 152, -1.0F, a123),
    constant(2589, 70, "tfm", 151, 1.0F, a123),
    constant(2590, 70, "tfm_b", 153, -1.0F, a123),
    generic(2591, 71),
    generic(2592, 71),
    body(2593, 71, "tfdghg", 68, &r::ghg_member, {}, none),
    generic(2594, 71),
    generic(2595, 72),
    generic(2596, 72),
    body(2597, 72, "tfmghg", 69, &r::ghg_member, {}, none),
    generic(2598, 72),
    constant(2599, 73, "tpd", 154, 1.0F, a12),
    constant(2600, 73, "tpd_b", 157, -1.0F, a12),
    constant(2601, 74, "tpm", 155, 1.0F, a12),
    constant(2602, 74, "tpm_b", 156, -1.0F, a12),
    body(2603, 75, "pds", 6, &r::member_set104, {}, none),
    generic(2604, 75),
    body(2605, 75, "ppda", 35, &r::member_set103, {}, none),
    body(2606, 75, "tpdghg", 70, &r::member_set104, {}, none),
    body(2607, 75, "tpd", 154, &r::member_set104, {}, none),
    body(2608, 76, "pms", 8, &r::member_set104, {}, none),
    generic(2609, 76),
    body(2610, 76, "ppma", 37, &r::member_set103, {}, none),
    body(2611, 76, "tpmghg", 71, &r::member_set104, {}, none),
    body(2612, 76, "tpm", 155, &r::member_set104, {}, none),
    // m00203
    constant(2613, 77, "tgd", 158, 1.0F, a12),
    constant(2614, 77, "tgd_b", 161, -1.0F, a12),
    constant(2615, 78, "tgm", 159, 1.0F, a12),
    constant(2616, 78, "tgm_b", 160, -1.0F, a12),
    generic(2617, 79),
    generic(2618, 79),
    generic(2619, 79),
    generic(2620, 79),
    generic(2621, 80),
    generic(2622, 80),
    generic(2623, 80),
    generic(2624, 80),
    generic(2625, 81),
    generic(2626, 81),
    generic(2627, 81),
    generic(2628, 82),
    generic(2629, 82),
    generic(2630, 82),
    generic(2631, 83),
    generic(2632, 83),
    generic(2633, 83),
    generic(2634, 84),
    generic(2635, 84),
    generic(2636, 84),
    body(2637, 85, "qfe", 15, &r::minus_share_per_set5, {178}, none),
    constant(2638, 85, "endwslack", 63, -1.0F, a12),
    constant(2639, 85, "qe", 168, 1.0F, a12, map1(6)),
    body(2640, 86, "pes", 12, &r::qes1_pes, {37}, a123),
    body(2641, 86, "qes", 13, &r::qes1_qes, {37}, a123),
    body(2642, 86, "pe", 167, &r::qes1_pe, {37}, a13, map1(6)),
    body(2643, 87, "pes", 12, &r::qes2_pes, {179}, a123),
    constant(2644, 87, "qes", 13, 1.0F, a123),
    constant(2645, 87, "endwslack", 63, 1.0F, a13),
    body(2646, 87, "pe", 167, &r::qes2_pe, {179}, a13, map1(7)),
    constant(2647, 87, "qe", 168, -1.0F, a13, map1(7)),
    // m00204
    body(2648, 88, "pes", 12, &r::minus_share_per_set5, {180}, none),
    constant(2649, 88, "pe", 167, 1.0F, a12, map1(7)),
    constant(2650, 89, "qes", 13, 1.0F, a123),
    generic(2651, 89),
    constant(2652, 90, "tfe", 170, 1.0F, a123),
    constant(2653, 90, "tfe_b", 171, -1.0F, a123),
    constant(2654, 91, "peb", 14, -1.0F, a123),
    constant(2655, 91, "pfe", 16, 1.0F, a123),
    constant(2656, 91, "tfe", 170, -1.0F, a123),
    constant(2657, 92, "peb", 14, -1.0F, a123),
    constant(2658, 92, "pfe", 16, 1.0F, a123),
    constant(2659, 92, "tfe", 170, -1.0F, a123),
    constant(2660, 93, "peb", 14, -1.0F, a123),
    constant(2661, 93, "pfe", 16, 1.0F, a123),
    constant(2662, 93, "tfe", 170, -1.0F, a123),
    generic(2663, 94),
    generic(2664, 94),
    generic(2665, 94),
    body(2666, 95, "qes", 13, &r::peb_qes, {37}, a123),
    body(2667, 95, "peb", 14, &r::peb_peb, {37}, a123),
    body(2668, 95, "qfe", 15, &r::peb_qfe, {37}, a123),
    body(2669, 96, "qes", 13, &r::peb_qes, {37}, a123),
    body(2670, 96, "peb", 14, &r::peb_peb, {37}, a123),
    body(2671, 96, "qfe", 15, &r::peb_qfe, {37}, a123),
    body(2672, 97, "kb", 45, &r::ke_kb, {182}, a1),
    generic(2673, 97),
    generic(2674, 97),
    summing(body(2675, 98, "pe", 167, &r::rental_pe, {65, 183}, none), Index{"e", SET7, 0}),
    generic(2676, 98),
};

// 2676 - 2503 + 1 is 174, so a dropped or doubled row stops the build. Only the count is compared;
// two swapped rows or a mistyped routine number still give 174.
static_assert(std::size(rows) == 2676 - 2503 + 1);

// The tables are built on the first call and shared by every later one. The function-local static
// gives thread-safe construction and avoids depending on initialisation order between source
// files. It lives until program exit, which lets the functions below hand out references and spans
// into it.
const Tables<ngroups>& tables() {
  static const Tables<ngroups> t(equations, rows, first_group);
  return t;
}

}  // namespace

// The span is a view into the shared static, so callers neither own nor free it. It covers all
// five groups together; the part belonging to one group has to be picked out through that group's
// table.
std::span<const Place> places() { return tables().places; }

// The qualification is needed because this function hides the helper of the same name. The helper
// receives the places of all five groups, so g should be one of the groups built from this table.
std::vector<std::string> listing(const equation_group::Group& g) { return equation_tables::listing(g, places()); }

// Group 200 holds equations 46 to 55, routines 2503 to 2538, which is 36 places.
const equation_group::Group& m00200_table() { return tables().groups[0]; }
// Group 201 holds equations 56 to 67, routines 2539 to 2580, which is 42 places.
const equation_group::Group& m00201_table() { return tables().groups[1]; }
// Group 202 holds equations 68 to 76, routines 2581 to 2612, which is 32 places.
const equation_group::Group& m00202_table() { return tables().groups[2]; }
// Group 203 holds equations 77 to 87, routines 2613 to 2647, which is 35 places.
const equation_group::Group& m00203_table() { return tables().groups[3]; }
// Group 204 holds equations 88 to 98, routines 2648 to 2676, which is 29 places and brings the sum
// to 174.
const equation_group::Group& m00204_table() { return tables().groups[4]; }

// The first group run also pays for building the tables. In E_qxsA the ams entry is minus the
// coefficient less one, so a coefficient of 5 gives -4.
void m00200(model_program::EquationArgs& a) { equation_group::run_group(m00200_table(), a); }
void m00201(model_program::EquationArgs& a) { equation_group::run_group(m00201_table(), a); }
// E_pds1 switches on the row's total of coefficient 39 over set 5. Above zero, the qxs, qst, qds,
// qc and tradslack entries are active and pds is not; at zero or below, only pds gets a 1, which
// keeps the row from being empty.
void m00202(model_program::EquationArgs& a) { equation_group::run_group(m00202_table(), a); }
// E_qes1 switches in the same way on one coefficient: above zero the row is pes - pe, otherwise it
// is qes alone.
void m00203(model_program::EquationArgs& a) { equation_group::run_group(m00203_table(), a); }
// E_peb1 and E_peb3 share their three bodies and differ only in the region subset of the last
// index. A positive coefficient gives qfe - qes, any other ordinary value gives peb alone.
void m00204(model_program::EquationArgs& a) { equation_group::run_group(m00204_table(), a); }

}  // namespace market_equations
