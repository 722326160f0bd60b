// A small instance of FENMOR's sets, variables and coefficients for equation groups m00211 to
// m00217 and equations 218 to 222, on the recorders of eq_instance.hpp: every row recorded by
// equation and variable, the services and generic calls in call order, the coefficients (real and
// integer) handed to the row builder from the test's own arrays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "base/numbers/kq_intcheck.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "model/equations/food_trade_equations.hpp"
#include "tests/model/equations/eq_instance.hpp"
#include "tests/support/submatrix_store.hpp"

namespace food_trade_test {

using namespace eq_test;  // NOLINT: the recorders and their records
namespace jq = jqxqcom1;

// Per row entry: (variable, local column) -> value.
using setup::Entries;

inline constexpr std::int32_t SETG = 23, SET101 = 101;  // the argument sets of globalcgds and qowu
inline constexpr std::int32_t nsets = 340, nvars = 301, neqs = 222, ncoefs = 301;

inline const std::map<std::int32_t, std::vector<std::int32_t>>& variable_sets() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> v;
    for (const int n : {9, 11, 60, 61, 150, 151, 152, 153}) v[n] = {2, 5, 1};
    for (const int n : {12, 13, 15, 86, 170, 171}) v[n] = {6, 5, 1};
    for (const int n : {8, 21, 23, 24, 29, 34, 36, 39, 41, 64, 125, 126, 127, 128, 129, 130, 154, 155, 156, 157, 158,
                        159, 160, 161, 195, 196})
      v[n] = {2, 1};
    for (const int n : {45, 52, 57, 94, 131, 173, 177, 197, 198}) v[n] = {1};
    for (const int n : {46, 49, 132, 262}) v[n] = {2, 1, 1};
    for (const int n : {63}) v[n] = {6, 1};
    for (const int n : {65, 176}) v[n] = {SETG};
    for (const int n : {75, 78, 81, 252}) v[n] = {5, 1};
    for (const int n : {83, 84, 85, 95, 96, 97}) v[n] = {35, 5, 1};
    v[92] = {35};
    v[93] = {5};
    v[98] = {35, 1};
    for (const int n : {134, 137}) v[n] = {3, 2, 1, 1};
    v[135] = {3};
    for (const int n : {167, 168}) v[n] = {10, 1};
    for (const int n : {215, 228, 229}) v[n] = {2};
    v[230] = {SET101};
    for (const int n : {246, 248, 250, 270, 273, 274, 275}) v[n] = {20};
    for (const int n : {247, 249}) v[n] = {5, 20};
    v[251] = {35, 5};
    v[254] = {2, 5, 20};
    v[256] = {22};
    v[263] = {149, 158, 1, 1};
    for (const int n : {264, 265, 267}) v[n] = {159, 20};
    for (const int n : {266, 268, 269}) v[n] = {2, 20};
    v[301] = {16, 1};
    return v;
  }();
  return m;
}
inline const std::map<std::int32_t, std::vector<std::int32_t>>& coefficient_sets() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> c;
    for (const int n : {33, 110}) c[n] = {2, 5, 1};
    for (const int n : {44, 53, 70, 72, 74, 104, 141, 191, 193, 208, 212, 275, 276, 288, 289, 290}) c[n] = {2, 1};
    for (const int n : {57, 98, 99, 192, 194, 295, 298}) c[n] = {1};
    for (const int n : {100, 186, 294, 297}) c[n] = {};
    c[58] = {2, 1, 1};
    c[63] = {35, 5, 1};
    for (const int n : {114, 180}) c[n] = {6, 5, 1};
    c[142] = {2, 2, 1};
    c[164] = {3, 2, 1, 1};
    c[179] = {6, 1};
    for (const int n : {200, 204}) c[n] = {2};
    c[205] = {SET101};
    c[214] = {3, 1};
    c[266] = {35};
    c[267] = {5};
    c[269] = {35, 5, 20};
    c[270] = {35, 5};
    c[278] = {154, 159};
    c[279] = {149, 159};
    c[283] = {1, 1};
    c[284] = {149, 158, 1, 1};
    c[285] = {154, 149, 158, 1, 1};
    c[286] = {158};
    c[287] = {159, 20};
    c[293] = {148, 1};
    c[296] = {149, 1};
    c[299] = {143, 1};
    c[301] = {16, 5, 1};
    return c;
  }();
  return m;
}
// The sets of the instance with their sizes (every other set is empty) and the subset maps.
inline std::map<std::int32_t, std::int32_t> default_sizes() {
  std::map<std::int32_t, std::int32_t> z;
  for (const int s : {2, 3, 5, 6, 9, 16, 17, 20, 22, 27, 49, 72, 83, 105, 113, 143, 148, 149, 154, 157, 158, 159,
                      SETG, SET101})
    z[s] = 2;
  z[1] = 3;
  z[10] = 3;
  z[35] = 4;
  return z;
}
inline std::map<std::int32_t, std::vector<std::int64_t>> default_maps() {
  return {{1, {2, 1}},     {5, {2, 1}},    {7, {3, 1}},    {26, {2, 1}},   {28, {3, 2}},   {38, {3, 1}},
          {40, {2, 1}},    {48, {2, 3}},   {77, {1, 3}},   {80, {2, 4}},   {89, {4, 2}},   {108, {3, 2}},
          {151, {1, 3}},   {166, {2, 3}},  {167, {2, 1}},  {207, {2, 3}},  {233, {2, 1}},  {234, {2, 1}},
          {237, {3, 4}},   {290, {2, 1}},  {306, {2, 1}},  {311, {1, 2}},  {329, {2, 1}},  {330, {2, 1}}};
}

inline std::map<std::int32_t, std::int32_t> int_coefficients;
inline void serve(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&,
                  xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText&) {
  if (const auto it = int_coefficients.find(csno); it != int_coefficients.end()) {
    cvip.pivalues1 = FArrayView<std::int32_t, 1>(&it->second, {FBounds{1, 1}});
    return;
  }
  auto& v = coefficients.at(csno);
  eq_test::hand_over(csno, v, cvrp);
}

class FoodTradeInstance : public test_support::RunCapture {
 protected:
  void SetUp() override { build(default_sizes(), default_maps()); }
  void TearDown() override { release(); }

  void release() {
    setup::release();
    kqbas1_variables::intarithproblem = false;
    RunCapture::TearDown();
  }
  // The instance again with other set sizes or maps.
  void rebuild(const std::map<std::int32_t, std::int32_t>& sizes,
               const std::map<std::int32_t, std::vector<std::int64_t>>& maps) {
    release();
    build(sizes, maps);
  }

  void build(const std::map<std::int32_t, std::int32_t>& sizes,
             const std::map<std::int32_t, std::vector<std::int64_t>>& maps) {
    RunCapture::SetUp();
    setup::sets(nsets, 200);
    for (const auto& [s, n] : sizes) jq::ssz(s) = n;
    for (const auto& [s, m] : maps) setup::place(s, m);
    setup::variables(nvars, variable_sets(), 600);
    setup::equations(neqs, nvars);
    test_support::submatrix_store(base * (nvars + 1), 50, 100, 40);
    setup::coefficients_of_rank1(ncoefs);
    setup::size_coefficients(coefficient_sets());
    // Every real coefficient element distinct and nonzero: c + p / 16 at its position p from 1.
    for (auto& [c, v] : coefficients)
      for (std::size_t p = 1; p <= v.size(); ++p) v[p - 1] = static_cast<float>(c) + static_cast<float>(p) / 16.0F;
    int_coefficients.clear();
    jq::cstp(186) = "i";
    coefficients.erase(186);
    int_coefficients[186] = 0;
    tables_hooks::xqctp = &serve;
    kqbas1_variables::intarithproblem = false;
    setup::record();
  }

 public:
  static model_program::EquationArgs& args() { return run_frame::equation_args(); }
  static std::int32_t z(std::int32_t set) { return jq::ssz(set); }
  static std::int32_t map(std::int32_t subset, std::int32_t i) {
    return static_cast<std::int32_t>(vqinc6::ssmp(jq::ssmpst(subset) + i - 1));
  }
  // Element (x1, x2, ...) of coefficient c over its sets.
  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    return coefficients.at(c).at(static_cast<std::size_t>(setup::offset(coefficient_sets().at(c), x)));
  }
  static void fill(std::int32_t c, float v) { std::fill(coefficients.at(c).begin(), coefficients.at(c).end(), v); }
  // Local column of variable v's element (x1, x2, ...).
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return static_cast<std::int32_t>(setup::offset(variable_sets().at(v), x)) + 1;
  }
  // The routine of place `number`.
  static const submatrix_frame::Submatrix& routine(std::int32_t number) {
    for (const auto& p : food_trade_equations::places())
      if (p.number == number && p.routine) return *p.routine;
    ADD_FAILURE() << "no routine " << number;
    static const submatrix_frame::Submatrix none{};
    return none;
  }
  static void run(std::int32_t number) { submatrix_frame::run_submatrix(routine(number), args()); }

  // The assembled rows of equation eq: per row, (variable, local column) -> value.
  static std::map<std::int32_t, Entries> assembled(std::int32_t eq) { return setup::assembled(eq); }
  // Runs every compiled routine of equation eq.
  static void run_equation(std::int32_t eq) {
    for (const auto& p : food_trade_equations::places())
      if (p.eqno == eq && p.routine) submatrix_frame::run_submatrix(*p.routine, args());
  }
};

// The rows of an equation as the model states them: per row, (variable, column) -> value, without zeros.
using Stated = std::map<std::int32_t, Entries>;
inline void put(Stated& s, std::int32_t row, std::int32_t var, std::int32_t col, float x) {
  s[row];
  if (x != 0.0F || std::isnan(x)) s[row][{var, col}] = x;
}

}  // namespace food_trade_test
