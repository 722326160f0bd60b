// Equation groups m00195 to m00199: the equations with their statement numbers and index sets,
// every submatrix place in call order (a compiled routine with its variable, coefficients, body or
// constant and column arguments, or a generic block), and the group routines.
#include "model/equations/production_equations.hpp"

#include <cstddef>

#include "model/equations/equation_tables.hpp"
#include "model/equations/production_rows.hpp"

namespace production_equations {
namespace {

namespace r = production_rows;
using arith::Index;
// The table's row forms: Eq, Row, generic, constant, body and their modifiers.
using namespace equation_tables;

// REG, COMM, SET5, ENDW and FLOWS repeat values that production_rows.hpp also defines, where the
// row bodies loop over some of them. Keep both lists equal, or an index here runs over a different
// set from the one its body assumes.
constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, SET19 = 19, SET24 = 24, SET34 = 34, FLOWS = 35,
                       SET69 = 69, SET78 = 78, SET80 = 80, SET82 = 82, SET104 = 104;

// Each index is a letter, a set number and a subset map, with 0 where it has no map. For r24 a
// body reads b.j to get the position map 41 leads to, while b.i stays the position within set 24.
// Entries such as c2 and i2 cover the same set and differ only in letter.
constexpr Index j5{"j", SET5, 0}, i5{"i", SET5, 0}, a5{"a", SET5, 0}, r24{"r", SET24, 41}, k24{"k", SET24, 41},
    r1{"r", REG, 0}, k19{"k", SET19, 37}, c2{"c", COMM, 0}, i2{"i", COMM, 0}, e6{"e", ENDW, 0},
    r80{"r", SET80, 161}, r19{"r", SET19, 37};

// The fields are equation number, name, statement number, group, index count and indices. The
// bodies and the column arguments address indices by slot, so their order cannot change alone: in
// E_qfa1 slot 1 is j, slot 2 is i and slot 3 is r, and the share is read at b.i(2), b.j(3).
// Statement number 0 marks equations whose places are all generic; they need no indices here.
constexpr Eq equations[] = {
    {1, "ZEROUPDATE1", 10, 195, 0, {}},
    {2, "E_qintA", 735, 195, 2, {j5, r24}},
    {3, "E_qvaA", 739, 195, 2, {j5, r24}},
    {4, "E_qo1", 750, 195, 2, {i5, r24}},
    {5, "E_qfa1", 760, 195, 3, {Index{"j", FLOWS, 0}, i5, r24}},
    {6, "E_pint", 768, 196, 2, {a5, r1}},
    {7, "E_qfeA", 779, 196, 3, {e6, a5, k24}},
    {8, "E_pva", 0, 196, 0, {}},
    {9, "E_qfdA", 781, 196, 3, {Index{"c", COMM, 77}, a5, r1}},
    {10, "E_qfmA", 782, 196, 3, {c2, a5, k19}},
    {11, "E_pfa1", 787, 196, 3, {Index{"e", ENDW, 80}, a5, r1}},
    {12, "E_pfa3", 788, 196, 3, {c2, a5, r1}},
    {13, "E_pfa2", 789, 196, 3, {Index{"m", SET34, 76}, a5, k24}},
    {14, "E_ao", 0, 196, 0, {}},
    {15, "E_afaA", 802, 196, 3, {Index{"d", FLOWS, 0}, a5, k19}},
    {16, "E_ava", 0, 197, 0, {}},
    {17, "E_afe", 0, 197, 0, {}},
    {18, "E_aint", 0, 197, 0, {}},
    {19, "E_toA", 826, 197, 3, {i2, a5, k19}},
    {20, "E_qca1", 827, 197, 3, {i2, Index{"b", SET69, 149}, r1}},
    {21, "E_po", 0, 197, 0, {}},
    {22, "E_psA", 831, 197, 3, {i2, a5, r1}},
    {23, "E_pb", 0, 197, 0, {}},
    {24, "E_pca", 849, 197, 3, {i2, a5, r1}},
    {25, "E_qc", 0, 197, 0, {}},
    {26, "E_fincome", 0, 197, 0, {}},
    {27, "E_y1", 866, 197, 1, {Index{"k", SET78, 160}}},
    {28, "E_qsave", 0, 198, 0, {}},
    {29, "E_yg", 0, 198, 0, {}},
    {30, "E_yp", 0, 198, 0, {}},
    {31, "E_uelas", 0, 198, 0, {}},
    {32, "E_dpav", 0, 198, 0, {}},
    {33, "E_p", 0, 198, 0, {}},
    {34, "E_uA", 910, 198, 1, {r80}},
    {35, "E_dpsumA", 911, 198, 1, {r80}},
    {36, "E_qpaA", 926, 198, 2, {c2, Index{"r", SET82, 164}}},
    {37, "E_ueprivA", 929, 199, 1, {r80}},
    {38, "E_ppriv", 0, 199, 0, {}},
    {39, "E_upA", 931, 199, 1, {r80}},
    {40, "E_qpd1", 932, 199, 2, {c2, r19}},
    {41, "E_qpm1", 937, 199, 2, {c2, r19}},
    {42, "E_ppa1", 938, 199, 2, {c2, Index{"r", SET104, 205}}},
    {43, "E_qga", 944, 199, 2, {c2, r1}},
    {44, "E_pgov", 945, 199, 1, {r1}},
    {45, "E_ug", 0, 199, 0, {}},
};
// Group numbers map to table positions by their distance from this value: group 197 is groups[2].
constexpr std::int32_t first_group = 195;
// The last group is first_group + ngroups - 1 = 199. The accessors below index 0 to 4 by hand, so
// a new group needs a larger count here and an accessor of its own.
constexpr std::size_t ngroups = 5;

using A = Args;
// Column arguments name the equation slots that address the variable, with 0 for an unused place:
// a23 in E_qfa1 drops j and gives pint the column (i, r). Bodies listed with an argument set write
// to b.default_column(). Bodies listed with none compute their columns through b.column, because
// one row touches several elements of the variable.
constexpr A none{}, a1{1, 0, 0}, a2{2, 0, 0}, a3{3, 0, 0}, a12{1, 2, 0}, a13{1, 3, 0}, a23{2, 3, 0}, a123{1, 2, 3};

// A body row gives place number, equation, variable name and number, body, coefficient numbers and
// column arguments. Coefficients are bound by position: with {39, 107}, b.coef<3>(1) reads 39 and
// b.coef<3>(2) reads 107, so swapping them changes the result without a compile error. One body
// can serve many rows: value reads 130 in E_dpsumA and 103 in E_upA. A constant row has a fixed
// entry instead; -0.0F equals zero and differs from 0.0F only in its sign bit.
constexpr Row rows[] = {
    // m00195
    constant(2317, 1, "time", 1, -0.0F, none),
    generic(2318, 1),
    body(2319, 2, "po", 74, &r::minus_share, {106}, a12),
    constant(2320, 2, "qo", 75, -1.0F, a12),
    body(2321, 2, "ao", 76, &r::share_less_one, {106}, a12),
    body(2322, 2, "pint", 77, &r::share, {106}, a12),
    constant(2323, 2, "qint", 78, 1.0F, a12),
    body(2324, 2, "aint", 79, &r::share_less_one, {106}, a12),
    body(2325, 3, "po", 74, &r::minus_share, {106}, a12),
    constant(2326, 3, "qo", 75, -1.0F, a12),
    body(2327, 3, "ao", 76, &r::share_less_one, {106}, a12),
    body(2328, 3, "pva", 80, &r::share, {106}, a12),
    constant(2329, 3, "qva", 81, 1.0F, a12),
    body(2330, 3, "ava", 82, &r::share_less_one, {106}, a12),
    body(2331, 4, "pfe", 16, &r::qo1_pfe, {39, 107}, none),
    body(2332, 4, "po", 74, &r::qo1_one, {39}, a12),
    body(2333, 4, "qo", 75, &r::qo1_qo, {39}, a12),
    body(2334, 4, "ao", 76, &r::qo1_one, {39}, a12),
    body(2335, 4, "aint", 79, &r::qo1_aint, {39, 107}, a12),
    body(2336, 4, "ava", 82, &r::qo1_ava, {39, 107}, a12),
    body(2337, 4, "pfa", 83, &r::qo1_pfa, {39, 107}, none),
    body(2338, 4, "afa", 85, &r::qo1_afa, {39, 107}, none),
    body(2339, 4, "afe", 86, &r::qo1_afe, {39, 107}, none),
    body(2340, 4, "profitslack", 87, &r::qo1_slack, {39}, a12),
    constant(2341, 5, "time", 1, -0.0F, none),
    body(2342, 5, "qfe", 15, &r::qfa1_qfe, {}, none),
    body(2343, 5, "pint", 77, &r::qfa1_pint, {108}, a23),
    body(2344, 5, "qint", 78, &r::qfa1_qint, {}, a23),
    body(2345, 5, "pfa", 83, &r::qfa1_pfa, {108}, none),
    constant(2346, 5, "qfa", 84, 1.0F, a123),
    body(2347, 5, "afa", 85, &r::qfa1_afa, {108}, none),
    // m00196
    generic(2348, 6),
    body(2349, 6, "pfa", 83, &r::pint_pfa, {110}, none),
    body(2350, 6, "afa", 85, &r::pint_afa, {110}, none),
    constant(2351, 7, "qfe", 15, 1.0F, a123),
    body(2352, 7, "pfe", 16, &r::qfe_share, {111}, a123),
    body(2353, 7, "pva", 80, &r::qfe_minus_share, {111}, a23),
    constant(2354, 7, "qva", 81, -1.0F, a23),
    body(2355, 7, "afe", 86, &r::qfe_share_less_one, {111}, a123),
    generic(2356, 8),
    generic(2357, 8),
    generic(2358, 8),
    generic(2359, 9),
    generic(2360, 9),
    body(2361, 9, "pfa", 83, &r::minus_elasticity3, {104}, a123),
    constant(2362, 9, "qfa", 84, -1.0F, a123),
    constant(2363, 10, "qfm", 9, 1.0F, a123),
    body(2364, 10, "pfm", 11, &r::elasticity3, {104}, a123),
    body(2365, 10, "pfa", 83, &r::minus_elasticity3, {104}, a123, map1(77)),
    constant(2366, 10, "qfa", 84, -1.0F, a123, map1(77)),
    generic(2367, 11),
    constant(2368, 11, "pfa", 83, 1.0F, a123),
    body(2369, 12, "pfd", 10, &r::pfa3_pfd, {115}, a123),
    generic(2370, 12),
    constant(2371, 12, "pfa", 83, 1.0F, a123, map1(77)),
    generic(2372, 13),
    constant(2373, 13, "pfa", 83, 1.0F, a123),
    generic(2374, 14),
    generic(2375, 14),
    generic(2376, 14),
    generic(2377, 14),
    generic(2378, 14),
    constant(2379, 15, "afa", 85, 1.0F, a123),
    generic(2380, 15),
    generic(2381, 15),
    constant(2382, 15, "afreg", 94, -1.0F, a3),
    constant(2383, 15, "afall", 95, -1.0F, a123),
    constant(2384, 15, "afall1", 96, -1.0F, a123),
    constant(2385, 15, "afall2", 97, -1.0F, a123),
    constant(2386, 15, "afcomreg", 98, -1.0F, a13),
    // m00197
    generic(2387, 16),
    generic(2388, 16),
    generic(2389, 16),
    generic(2390, 16),
    generic(2391, 17),
    generic(2392, 17),
    generic(2393, 17),
    generic(2394, 17),
    generic(2395, 17),
    generic(2396, 18),
    generic(2397, 18),
    generic(2398, 18),
    generic(2399, 18),
    constant(2400, 19, "to", 60, 1.0F, a123),
    constant(2401, 19, "to_b", 61, -1.0F, a123),
    body(2402, 20, "ps", 17, &r::qca1_ps, {39, 116}, a123),
    constant(2403, 20, "qca", 18, 1.0F, a123),
    body(2404, 20, "po", 74, &r::qca1_po, {39, 116}, a23),
    body(2405, 20, "qo", 75, &r::qca1_qo, {39}, a23),
    generic(2406, 21),
    generic(2407, 21),
    generic(2408, 22),
    generic(2409, 22),
    generic(2410, 22),
    body(2411, 22, "toghg", 67, &r::psa_toghg, {}, none),
    generic(2412, 23),
    generic(2413, 23),
    body(2414, 24, "pds", 6, &r::pca_pds, {40}, a13),
    body(2415, 24, "qca", 18, &r::pca_qca, {40, 120}, a123),
    generic(2416, 24),
    body(2417, 24, "qc", 110, &r::pca_qc, {40, 120}, a13),
    generic(2418, 25),
    generic(2419, 25),
    generic(2420, 26),
    generic(2421, 26),
    generic(2422, 26),
    generic(2423, 26),
    generic(2424, 26),
    body(2425, 27, "y", 51, &r::y1_y, {75, 125}, a1),
    body(2426, 27, "fincome", 111, &r::minus_value, {122}, a1),
    constant(2427, 27, "c_NETPOS_L", 112, -100.0F, a1),
    constant(2428, 27, "DVCO2TRA", 113, -100.0F, a1),
    body(2429, 27, "incomeslack", 114, &r::minus_value, {75}, a1),
    body(2430, 27, "del_indtaxr", 115, &r::y1_indtax, {75}, a1),
    // m00198
    generic(2431, 28),
    generic(2432, 28),
    generic(2433, 28),
    generic(2434, 28),
    generic(2435, 28),
    generic(2436, 29),
    generic(2437, 29),
    generic(2438, 29),
    generic(2439, 29),
    generic(2440, 30),
    generic(2441, 30),
    generic(2442, 30),
    generic(2443, 30),
    generic(2444, 30),
    generic(2445, 31),
    generic(2446, 31),
    generic(2447, 31),
    generic(2448, 32),
    generic(2449, 32),
    generic(2450, 32),
    generic(2451, 32),
    generic(2452, 33),
    generic(2453, 33),
    generic(2454, 33),
    generic(2455, 33),
    body(2456, 34, "y", 51, &r::ua_y, {131}, a1),
    body(2457, 34, "pop", 52, &r::ua_pop, {131}, a1),
    body(2458, 34, "dpsave", 117, &r::ua_log, {134, 137}, a1),
    body(2459, 34, "dpgov", 118, &r::ua_log, {133, 136}, a1),
    body(2460, 34, "dppriv", 119, &r::ua_log, {132, 135}, a1),
    body(2461, 34, "p", 121, &r::ua_p, {131}, a1),
    constant(2462, 34, "au", 122, -1.0F, a1),
    constant(2463, 34, "u", 124, 1.0F, a1),
    body(2464, 35, "dpsave", 117, &r::minus_value, {134}, a1),
    body(2465, 35, "dpgov", 118, &r::minus_value, {133}, a1),
    body(2466, 35, "dppriv", 119, &r::minus_value, {132}, a1),
    body(2467, 35, "dpsum", 123, &r::value, {130}, a1),
    body(2468, 36, "pop", 52, &r::qpa_pop, {141}, a2),
    body(2469, 36, "yp", 57, &r::qpa_yp, {141}, a2),
    body(2470, 36, "ppa", 125, &r::qpa_ppa, {142}, none),
    constant(2471, 36, "qpa", 126, 1.0F, a12),
    // m00199
    body(2472, 37, "yp", 57, &r::uep_yp, {143}, a1),
    constant(2473, 37, "uepriv", 58, 1.0F, a1),
    body(2474, 37, "ppa", 125, &r::uep_share, {143}, none),
    body(2475, 37, "qpa", 126, &r::uep_share, {143}, none),
    generic(2476, 38),
    generic(2477, 38),
    constant(2478, 39, "pop", 52, 1.0F, a1),
    constant(2479, 39, "ppriv", 56, 1.0F, a1),
    constant(2480, 39, "yp", 57, -1.0F, a1),
    body(2481, 39, "up", 59, &r::value, {103}, a1),
    constant(2482, 40, "qpd", 24, 1.0F, a12),
    body(2483, 40, "ppd", 34, &r::elasticity2, {104}, a12),
    body(2484, 40, "ppa", 125, &r::minus_elasticity2, {104}, a12),
    constant(2485, 40, "qpa", 126, -1.0F, a12),
    constant(2486, 41, "qpm", 29, 1.0F, a12),
    body(2487, 41, "ppm", 36, &r::elasticity2, {104}, a12),
    body(2488, 41, "ppa", 125, &r::minus_elasticity2, {104}, a12),
    constant(2489, 41, "qpa", 126, -1.0F, a12),
    body(2490, 42, "ppd", 34, &r::ppa1_ppd, {144}, a12),
    body(2491, 42, "ppm", 36, &r::minus_elasticity2, {144}, a12),
    constant(2492, 42, "ppa", 125, 1.0F, a12),
    body(2493, 43, "pgov", 53, &r::qga_pgov, {145}, a2),
    generic(2494, 43),
    generic(2495, 43),
    generic(2496, 43),
    generic(2497, 44),
    summing(body(2498, 44, "pga", 127, &r::pgov_pga, {70, 71}, none), Index{"c", COMM, 0}),
    generic(2499, 45),
    generic(2500, 45),
    generic(2501, 45),
    generic(2502, 45),
};
constexpr std::size_t nplaces = std::size(rows);
// The groups hold 31, 39, 44, 41 and 31 places, 186 in all. This stops the build when a row is
// lost or added, but it compares only the count; consecutive numbers and call order must be kept
// when editing.
static_assert(nplaces == 2502 - 2317 + 1);

// The tables are built on the first call and shared by every later one. A local static is
// initialised once even with concurrent callers, and it is ready even if another file's static
// initialiser asks for it. References and spans into it stay valid until the program's static
// objects are destroyed.
const Tables<ngroups>& tables() {
  static const Tables<ngroups> t(equations, rows, first_group);
  return t;
}

}  // namespace

// The span is a view into the shared tables, so callers must not expect a copy. Place 2317 comes
// first; 2331, the first of E_qo1, is at index 14.
std::span<const Place> places() { return tables().places; }

// The qualified name matters: this function has the same name and parameters, so an unqualified
// call could resolve to itself and recurse.
std::vector<std::string> listing(const equation_group::Group& g, std::span<const Place> all) {
  return equation_tables::listing(g, all);
}

// E_qo1 switches on D, the MAKES total of its row. Above zero, qo gets 0 and the price and
// technology terms enter; otherwise qo gets 1 and the other entries are 0, so the row keeps a
// nonzero entry.
const equation_group::Group& m00195_table() { return tables().groups[0]; }
// E_qfdA and E_pfa1 carry their map into FLOWS in the index itself. E_qfmA and E_pfa3 use the
// unmapped c2, since qfm, pfm and pfd are addressed by COMM position, so just their pfa and qfa
// rows add map1(77).
const equation_group::Group& m00196_table() { return tables().groups[1]; }
// In E_qca1 the qo entry is -(P + Z). Where MAKES is positive, P is 1 and the ps and po terms
// enter. Where the whole MAKES column sums to 0, Z is 1, leaving qca - qo. Where only this
// commodity's MAKES is 0, both are 0 and qca stands alone.
const equation_group::Group& m00197_table() { return tables().groups[2]; }
// E_uA divides by UTILELAS in three rows, each with its own division number: at 0.5 the entries
// are -2 for y and 2 for pop and p.
const equation_group::Group& m00198_table() { return tables().groups[3]; }
// E_pgov has r as its sole slot, so the pga row declares c through summing and its body sets it as
// index 2 before each division. With VGP 20 and GOVEXP 80 the entry is -0.25.
const equation_group::Group& m00199_table() { return tables().groups[4]; }

// Each group routine runs the same table its accessor returns, so a listing and a run cannot
// disagree on the places. The first call to any of them also builds the tables for all five
// groups.
void m00195(model_program::EquationArgs& a) { equation_group::run_group(m00195_table(), a); }
void m00196(model_program::EquationArgs& a) { equation_group::run_group(m00196_table(), a); }
void m00197(model_program::EquationArgs& a) { equation_group::run_group(m00197_table(), a); }
void m00198(model_program::EquationArgs& a) { equation_group::run_group(m00198_table(), a); }
void m00199(model_program::EquationArgs& a) { equation_group::run_group(m00199_table(), a); }

}  // namespace production_equations
