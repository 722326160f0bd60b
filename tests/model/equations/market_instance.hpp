// A small instance of FENMOR's sets, variables and coefficients for equation groups m00200 to
// m00204, on the recorders of eq_instance.hpp: rows by equation and variable, services and generic
// calls in call order, the coefficients from the test's own arrays.
#pragma once

#include "model/equations/market_equations.hpp"
#include "tests/model/equations/eq_instance.hpp"

namespace market_test {

using namespace eq_test;

inline constexpr std::int32_t MARG = 3, SET7 = 7, SET8 = 8, SET9 = 9, SET10 = 10, SET11 = 11, SET47 = 47,
                              SET48 = 48, SET54 = 54, SET67 = 67, SET103 = 103, SET109 = 109, SET111 = 111;
inline constexpr std::int32_t nsets = 228, nvariables = 171, nequations = 98, ncoefficients = 183;

using setup::SetsOf;
// Fills m[n] = sets for every n of the list.
inline void put(SetsOf& m, std::initializer_list<std::int32_t> numbers, std::vector<std::int32_t> sets) {
  for (const auto n : numbers) m[n] = sets;
}
// The argument sets of the variables the groups' compiled routines fill.
inline const SetsOf& variable_sets() {
  static const SetsOf m = [] {
    SetsOf v;
    put(v, {6, 8, 20, 21, 22, 23, 24, 35, 37, 38, 39, 40, 41, 64, 70, 71, 110, 127, 128, 129, 130, 148, 149, 154, 155,
            156, 157, 158, 159, 160, 161},
        {COMM, REG});
    put(v, {7, 150, 151, 152, 153}, {COMM, SET5, REG});
    put(v, {46, 49, 132}, {COMM, REG, REG});
    put(v, {50}, {MARG, REG});
    put(v, {68, 69}, {COMM, SET96, REG});
    put(v, {134, 137}, {MARG, COMM, REG, REG});
    put(v, {138}, {COMM});
    put(v, {12, 13, 14, 15, 16, 170, 171}, {ENDW, SET5, REG});
    put(v, {63}, {ENDW, REG});
    put(v, {167, 168}, {SET10, REG});
    put(v, {45}, {REG});
    return v;
  }();
  return m;
}
// The argument sets of the coefficients they read.
inline const SetsOf& coefficient_sets() {
  static const SetsOf m = [] {
    SetsOf c;
    put(c, {74, 104, 146, 147, 153, 171, 172, 173, 174}, {COMM, REG});
    put(c, {98, 182, 183}, {REG});
    put(c, {165}, {MARG});
    put(c, {166, 175}, {MARG, REG});
    put(c, {39, 170}, {COMM, SET5, REG});
    put(c, {176}, {COMM, REG, REG});
    put(c, {37, 178, 180}, {ENDW, SET5, REG});
    put(c, {65, 179}, {ENDW, REG});
    return c;
  }();
  return m;
}

// The instance of m00195 to m00199 with the sets, tables and arrays of m00200 to m00204 in place of
// its own (its release, fill, assembled rows and expected entries serve both).
class MarketInstance : public Instance {
 protected:
  void SetUp() override { build(false); }

  // Mixed sizes and maps, or every set of size 2 with the identity maps.
  void build(bool all_two) {
    RunCapture::SetUp();
    const std::pair<std::int32_t, std::int32_t> sizes[] = {
        {REG, 3},   {COMM, 2},  {MARG, 2},  {SET5, 2},  {ENDW, 3},  {SET7, 2},   {SET8, 2},   {SET9, 2},
        {SET10, 3}, {SET11, 1}, {SET19, 2}, {SET47, 2}, {SET48, 2}, {SET54, 2},  {SET67, 2},  {SET96, 1},
        {SET103, 2}, {SET104, 2}, {SET109, 2}, {SET111, 1}};
    setup::sets(nsets, 80);
    for (const auto& [s, n] : sizes) jq::ssz(s) = all_two ? 2 : n;
    const std::pair<std::int32_t, std::vector<std::int64_t>> maps[] = {
        {1, {2, 1}},    {3, {1, 3}},    {4, {1, 2}},    {5, {2, 3}},    {6, {1, 2}},    {7, {2, 3}},    {9, {3, 1}},
        {10, {3}},      {37, {1, 3}},   {103, {1, 2}},  {106, {2, 3}},  {119, {1, 3}},  {144, {2, 1}},  {184, {2}},
        {202, {1, 2}},  {205, {2, 3}},  {220, {3, 1}},  {227, {2}},     {228, {2}}};
    for (const auto& [s, m] : maps) setup::place(s, all_two ? std::vector<std::int64_t>{1, 2} : m);
    setup::variables(nvariables, variable_sets(), 600);
    setup::equations(nequations, nvariables);
    test_support::submatrix_store(base * (nvariables + 1), 100, 100, 20);
    setup::coefficients_of_rank1(ncoefficients);
    size_storage();
    tables_hooks::xqctp = &test_xqctp;
    setup::record();
  }
  // The variables' component counts and the coefficients (zero-filled) for the set sizes.
  static void size_storage() {
    setup::count_components(nvariables);
    for (std::int32_t c = 1; c <= ncoefficients; ++c) jq::cssize(c) = 0;
    setup::size_coefficients(coefficient_sets());
  }
  void rebuild_all_two() {
    release();
    build(true);
  }

  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    return coefficients.at(c).at(static_cast<std::size_t>(setup::offset(coefficient_sets().at(c), x)));
  }
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return static_cast<std::int32_t>(setup::offset(variable_sets().at(v), x)) + 1;
  }
};

}  // namespace market_test
