// A small instance of FENMOR's sets, variables and coefficients for equation groups m00205 to
// m00210, on the recorders of eq_instance.hpp: every set of size 2 with identity subset maps,
// sizes and maps a test changes before building, the integer switch c00186 as an integer scalar.
#pragma once

#include <map>
#include <vector>

#include "model/equations/investment_equations.hpp"
#include "tests/model/equations/eq_instance.hpp"

namespace investment_test {

using namespace eq_test;

// These are set numbers, used as indexes into jq::ssz and as entries of the set lists below. The
// sizes themselves are given in build.
inline constexpr std::int32_t MARG = 3, SET7 = 7, SET10 = 10, SET21 = 21, SET22 = 22, SET54 = 54, SET72 = 72,
                              SET77 = 77, SET101 = 101, SET103 = 103, SET113 = 113;
inline constexpr std::int32_t nsets = 250, nvariables = 226, nequations = 156, ncoefficients = 205;

// Gives for a variable number the sets its indices run over, in index order; column works out
// positions from this list. A variable that is not listed makes column throw, so a test that
// addresses a new one has to add it here.
inline const std::map<std::int32_t, std::vector<std::int32_t>>& variable_sets3() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> v;
    for (const int n : {6, 8, 24, 27, 28, 29, 32, 33, 70, 71, 125, 126, 127, 128, 143, 145, 154, 155, 195, 196, 208, 217,
                        222, 226})
      v[n] = {COMM, REG};
    for (const int n : {14, 15, 170}) v[n] = {ENDW, SET5, REG};
    for (const int n : {44, 45, 51, 131, 172, 173, 174, 177, 180, 181, 182, 183, 184, 185, 186, 187, 188}) v[n] = {REG};
    for (const int n : {46, 47, 48, 146}) v[n] = {COMM, REG, REG};
    v[50] = {MARG, REG};
    for (const int n : {65, 176}) v[n] = {SET22};
    for (const int n : {67, 68, 69}) v[n] = {COMM, SET96, REG};
    for (const int n : {83, 84}) v[n] = {FLOWS, SET5, REG};
    v[168] = {SET10, REG};
    for (const int n : {209, 211, 212, 215, 219, 220, 224}) v[n] = {COMM};
    for (const int n : {213, 221}) v[n] = {SET113};
    return v;
  }();
  return m;
}
inline const std::map<std::int32_t, std::vector<std::int32_t>>& coefficient_sets3() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> c;
    c[65] = {ENDW, REG};
    for (const int n : {56, 57, 75, 84, 92, 97, 98, 99, 183, 185, 196}) c[n] = {REG};
    // An empty list means a scalar with one element, read as coef(100, {}).
    for (const int n : {100, 186}) c[n] = {};
    for (const int n : {34, 35, 40, 88, 89}) c[n] = {COMM, SET5, REG};
    c[91] = {ENDW, SET5, REG};
    c[63] = {FLOWS, SET5, REG};
    for (const int n : {50, 51, 70, 72, 74, 82, 83, 191, 193}) c[n] = {COMM, REG};
    for (const int n : {59, 60, 61, 94, 96}) c[n] = {COMM, REG, REG};
    c[62] = {MARG, REG};
    for (const int n : {198, 200, 204}) c[n] = {COMM};
    c[205] = {SET101};
    return c;
  }();
  return m;
}
inline constexpr std::int32_t SWITCH = 186;  // the integer scalar c00186
inline std::int32_t switch_value = 0;

inline void xqctp3(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&,
                   xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText&) {
  // This test comes first because build erases the number from coefficients, so the lookup below
  // would throw for it. The view has the single index 1 and points at switch_value itself, so a
  // value assigned after build is what the next request hands over.
  if (csno == SWITCH) {
    cvip.pivalues1 = FArrayView<std::int32_t, 1>(&switch_value, {FBounds{1, 1}});
    return;
  }
  auto& v = coefficients.at(csno);
  eq_test::hand_over(csno, v, cvrp);
}

class InvestmentInstance : public Instance {
 protected:
  void SetUp() override { build(); }

  // Sizes and subset maps (smaller set, larger set, entries) that differ from size 2 and identity.
  std::map<std::int32_t, std::int32_t> sizes;
  // Keyed by subset number; entry x is the 1-based element of the larger set that element x of the
  // smaller one stands for.
  std::map<std::int32_t, std::vector<std::int64_t>> maps;

  // Needed when a test changes sizes or maps after SetUp, since they are read only while build
  // runs.
  void rebuild() {
    release();
    build();
  }

  void build() {
    test_support::RunCapture::SetUp();
    setup::sets(nsets, 2000);
    // Sizes are set before the subset maps, whose lengths are taken from them below.
    for (std::int32_t k = 1; k <= nsets; ++k) jq::ssz(k) = sizes.count(k) ? sizes[k] : 2;
    const std::pair<std::int32_t, std::int32_t> subsets[] = {{1, MARG},    {3, SET7},    {9, SET7},     {39, SET21},
                                                             {80, ENDW},   {119, SET54}, {151, SET72},  {159, SET77},
                                                             {184, SET96}, {202, SET103}, {205, SET104}, {233, SET113},
                                                             {234, SET113}, {237, SET113}};
    for (const auto& [s, small] : subsets) {
      std::vector<std::int64_t> m = maps.count(s) ? maps[s] : std::vector<std::int64_t>{};
      // Completes a short list with identity entries: with a smaller set of size 3, {3} becomes
      // {3, 2, 3}, and no list at all becomes {1, 2, 3}. A list that is already long enough stays
      // as it is.
      for (std::int64_t x = static_cast<std::int64_t>(m.size()) + 1; x <= jq::ssz(small); ++x) m.push_back(x);
      setup::place(s, m);
    }
    setup::variables(nvariables, variable_sets3(), 800);
    setup::equations(nequations, nvariables);
    test_support::submatrix_store(base * (nvariables + 1), 50, 100, 200);
    setup::coefficients_of_rank1(ncoefficients);
    jq::cstp(SWITCH) = "i";
    setup::size_coefficients(coefficient_sets3());
    coefficients.erase(SWITCH);  // held as an integer
    // Each build puts the switch back to 0, so a test that wants another value assigns it
    // afterwards.
    switch_value = 0;
    tables_hooks::xqctp = &xqctp3;
    setup::record();
  }

  // Returns a reference, so tests can both set and read an element. The indices are 1-based. The
  // integer switch cannot be reached this way, as it has no entry in coefficients.
  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    return coefficients.at(c).at(static_cast<std::size_t>(setup::offset(coefficient_sets3().at(c), x)));
  }
  // The offset counts from 0 and columns from 1, hence the added 1. The result counts within the
  // variable, not across all variables.
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return static_cast<std::int32_t>(setup::offset(variable_sets3().at(v), x)) + 1;
  }
  // Runs the compiled routine `number` alone.
  static void run(std::int32_t number) {
    for (const auto& p : investment_equations::places())
      if (p.number == number) return submatrix_frame::run_submatrix(*p.routine, args());
    // FAIL leaves only this function and the caller carries on; in check, an unknown number
    // therefore also shows up as a wrong row count.
    FAIL() << "no routine " << number;
  }
};

}  // namespace investment_test
