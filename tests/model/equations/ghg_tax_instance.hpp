// A small instance of FENMOR's sets, variables and coefficients for equation groups m00236 to
// m00239, on the recorders of eq_instance.hpp: every set of size 2 with identity subset maps,
// sizes and maps a test changes before rebuilding, c01081 an integer array.
#pragma once

#include <map>
#include <vector>

#include "model/equations/ghg_tax_equations.hpp"
#include "tests/model/equations/eq_instance.hpp"

namespace ghg_tax_test {

using namespace eq_test;

// Builds the global state that the compiled routines of these equation groups read, so that a test
// can run one routine and look at the rows it hands over. The two tables give the index sets of
// each variable and coefficient, and build turns them into sizes and storage once the set sizes
// and subset maps are in place. Real coefficients reach a routine through the xqctp hook from the
// shared coefficients store, the integer one from gas4_map. A test that changes sizes or maps must
// rebuild before it fills in values.
inline constexpr std::int32_t nsets = 910, nvariables = 384, nequations = 375, ncoefficients = 1108;
inline constexpr std::int32_t GAS4MAP = 1081;  // c01081, integer

// Index sets of each variable, in the order in which column takes its indices. The table is built
// once on the first call; column looks numbers up with at, so a variable not listed here throws.
inline const std::map<std::int32_t, std::vector<std::int32_t>>& variable_sets7() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> v;
    for (const int n : {6, 8, 24, 27, 28, 29, 32, 33, 70, 71, 154, 155}) v[n] = {2, 1};
    for (const int n : {7, 9, 150, 151}) v[n] = {2, 5, 1};
    for (const int n : {68, 69}) v[n] = {2, 96, 1};
    for (const int n : {113, 379}) v[n] = {1};
    for (const int n : {329, 330, 331}) v[n] = {86, 89, 92, 1};
    v[346] = {898, 1};
    v[347] = {96, 20};
    v[348] = {95, 20};
    for (const int n : {351, 365, 369}) v[n] = {20};
    v[362] = {89, 92, 20};
    for (const int n : {363, 380}) v[n] = {86, 89, 92, 20};
    v[364] = {86, 92, 20};
    v[366] = {906};
    v[372] = {96, 902};
    v[373] = {95, 902};
    v[376] = {904};
    for (const int n : {383, 384}) v[n] = {89, 92, 1};
    return v;
  }();
  return m;
}
inline const std::map<std::int32_t, std::vector<std::int32_t>>& coefficient_sets7() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> c;
    for (const int n : {32, 33, 34, 35, 1102, 1104}) c[n] = {2, 5, 1};
    for (const int n : {45, 46, 47, 49, 50, 51, 1106, 1108}) c[n] = {2, 1};
    for (const int n : {1054, 1055, 1056, 1095}) c[n] = {86, 89, 92, 1};
    for (const int n : {1068, 1085}) c[n] = {86, 92, 20};
    for (const int n : {1069, 1074}) c[n] = {96, 20};
    for (const int n : {1070, 1075}) c[n] = {95, 20};
    for (const int n : {1071, 1073, 1076, 1086}) c[n] = {20};
    c[1077] = {902};
    // An empty list means no index at all: a single value, reached as coef(1079, {}).
    for (const int n : {1079, 1093}) c[n] = {};
    c[1080] = {96, 20};
    c[1082] = {906};
    c[1083] = {86, 20};
    c[1084] = {86, 89, 92, 20};
    c[1089] = {96, 902};
    c[1090] = {95, 902};
    c[1091] = {902};
    c[1092] = {904};
    c[1094] = {1};
    c[1081] = {20};  // GAS4MAP, handed over as gas4_map
    return c;
  }();
  return m;
}
// Subset maps: number, smaller set, bigger set.
struct Subset {
  std::int32_t number, small, big;
};
// build gives ssmpst 3500 entries, so a map number added here must not exceed that.
inline constexpr Subset subsets7[] = {{37, 19, 1},      {38, 20, 1},      {173, 90, 89},    {174, 90, 2},
                                      {179, 93, 92},    {183, 95, 92},    {184, 96, 5},     {185, 96, 92},
                                      {202, 103, 1},    {204, 103, 20},   {3421, 898, 96},  {3435, 902, 20},
                                      {3439, 904, 20},  {3440, 904, 1},   {3442, 905, 1},   {3444, 907, 20},
                                      {3445, 907, 1}};

inline std::vector<std::int32_t> gas4_map;  // c01081 over set 20

// Stands in the xqctp hook and points the caller's view at the test's own storage, so values
// written through coef are what a routine reads.
inline void xqctp7(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&,
                   xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText&) {
  if (csno == GAS4MAP) {
    // The view is made afresh at each call with bounds 1 to the current size, because assign in
    // build may move or resize the vector.
    cvip.pivalues1 = FArrayView<std::int32_t, 1>(gas4_map.data(), {FBounds{1, static_cast<std::int64_t>(gas4_map.size())}});
    return;
  }
  auto& v = coefficients.at(csno);
  eq_test::hand_over(csno, v, cvrp);
}

class GhgTaxInstance : public Instance {
 protected:
  void SetUp() override { build(); }

  // Sizes and subset maps (entries from the first) that differ from size 2 and identity.
  std::map<std::int32_t, std::int32_t> sizes;
  // A short list is completed with identity: {184, {2}} with set 96 of size 2 becomes 2, 2.
  std::map<std::int32_t, std::vector<std::int64_t>> maps;

  // Switches and gas4_map entries go back to their defaults here, so a test sets them after this
  // call.
  void rebuild() {
    release();
    build();
  }

  void build() {
    test_support::RunCapture::SetUp();
    ErrorText e;
    jq::numst = jq::mmnst = nsets;
    jq::ssz.allocate(nsets);
    // Sizes come first, since the maps, gas4_map and the coefficient sizes below depend on them.
    // Testing count lets an explicit 0 stand as an empty set.
    for (std::int32_t k = 1; k <= nsets; ++k) jq::ssz(k) = sizes.count(k) ? sizes[k] : 2;
    jq::numss = jq::mmnss = 3500;
    jq::ssmpst.allocate(3500);
    for (std::int32_t k = 1; k <= 3500; ++k) jq::ssmpst(k) = 0;
    vqinc6::ssmp.allocate(2000);
    vqinc6::dssmp = 2000;
    vqinc6::nssmp = 0;
    for (const auto& s : subsets7) {
      std::vector<std::int64_t> m = maps.count(s.number) ? maps[s.number] : std::vector<std::int64_t>{};
      // The identity tail follows the small set alone. If set 96 grows to 3 while set 5 stays at
      // 2, the third entry would point past set 5 unless the test supplies it.
      for (std::int64_t x = static_cast<std::int64_t>(m.size()) + 1; x <= jq::ssz(s.small); ++x) m.push_back(x);
      setup::place(s.number, m);
    }
    setup::variables(nvariables, variable_sets7(), 1600);
    setup::equations(nequations, nvariables);
    vqinc5::shenv.allocate(base * (nvariables + 1), 1);
    for (std::int32_t c = 1; c <= base * (nvariables + 1); ++c) vqinc5::shenv(c, 1) = "n";
    vqinc5::lhsmap.allocate(base * (nvariables + 1));
    vqinc5::xshock.allocate(base * (nvariables + 1));
    vqinc5::mmnrow = 50;
    vqinc5::cumcol.allocate(50, 1);
    xqmnz::allmnz2("p", 100, 100, 100, e);
    xqmnz::eqnz = 0;
    e2wk::use2un = false;
    vqinc5b::allmco1(400, e);
    setup::coefficients_of_rank1(ncoefficients);
    jq::cstp(GAS4MAP) = "i";
    setup::size_coefficients(coefficient_sets7());
    jq::cssize(GAS4MAP) = jq::ssz(20);
    // Every element starts mapped to 1; with set 20 of size 3 this gives 1, 1, 1.
    gas4_map.assign(static_cast<std::size_t>(jq::ssz(20)), 1);
    tables_hooks::xqctp = &xqctp7;
    vqinc1::kzc = vqinc1::fmrhsc = vqinc1::echo1 = false;
    xqrun1::rcpueachact = false;
    setup::record();
  }

  // Indices count from 1 in the order of the coefficient's sets. Entries of c01081 are set in
  // gas4_map instead, because the hook never reads that number from coefficients.
  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    return coefficients.at(c).at(static_cast<std::size_t>(setup::offset(coefficient_sets7().at(c), x)));
  }
  // The offset counts from 0 and columns from 1, so the variable's first element is column 1.
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return static_cast<std::int32_t>(setup::offset(variable_sets7().at(v), x)) + 1;
  }
  static std::vector<Row> rows_of(std::int32_t eq, std::int32_t var) { return setup::rows_of(eq, var); }
  // The number must belong to a place with a compiled routine, since the pointer is dereferenced
  // unchecked.
  static void run(std::int32_t number) {
    for (const auto& p : ghg_tax_equations::places())
      if (p.number == number) return submatrix_frame::run_submatrix(*p.routine, args());
    FAIL() << "no routine " << number;
  }
};

}  // namespace ghg_tax_test
