// A small instance of FENMOR's sets, variables and coefficients for equation groups m00240 to m00246, on the
// recorders of eq_instance.hpp: every set of size 2 with identity subset maps, sizes and maps a
// test changes before rebuilding.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "model/equations/retail_equations.hpp"
#include "tests/model/equations/eq_instance.hpp"

namespace retail_test {

using namespace eq_test;

inline constexpr std::int32_t SET20 = 20, SET89 = 89, SET90 = 90, SET91 = 91, SET92 = 92, SET94 = 94, SET98 = 98, SET99 = 99, SET101 = 101,
                              SET103 = 103, SET142 = 142, SET911 = 911, SET912 = 912, MARG = 3;
// The counts leave room above the highest numbers used below: variable 411 under 418, coefficient
// 1141 under 1205, set 912 and map 3467 under 3500. Raise them along with any higher number added
// to the tables.
inline constexpr std::int32_t nsets = 3500, nvariables = 418, nequations = 421, ncoefficients = 1205;

using Sets = std::map<std::int32_t, std::vector<std::int32_t>>;
// Maps a variable's number to its argument sets in argument order. The table is built at the first
// call and shared by later ones; column() looks it up with at(), so a variable missing here throws
// instead of giving a wrong column.
inline const Sets& variable_sets8() {
  static const Sets m = [] {
    Sets v;
    // An empty list is a variable without arguments, which is not the same as leaving the variable
    // out of the table.
    v[1] = {};
    for (const int n : {6, 8, 20, 21, 72, 73, 158, 159}) v[n] = {COMM, REG};
    for (const int n : {17, 18, 60}) v[n] = {COMM, SET5, REG};
    v[67] = {COMM, SET96, REG};
    for (const int n : {383, 384}) v[n] = {SET89, SET92, REG};
    v[386] = {SET96, REG};
    for (const int n : {25, 26, 30, 31}) v[n] = {COMM, SET99, REG};
    for (const int n : {24, 27, 28, 29, 32, 33, 34, 35, 36, 37, 38, 70, 71, 110, 125, 126, 148, 149, 154, 155})
      v[n] = {COMM, REG};
    for (const int n : {7, 9}) v[n] = {COMM, SET5, REG};
    for (const int n : {14, 15}) v[n] = {ENDW, SET5, REG};
    // A set may stand twice: with every size at 2 this variable has 2 * 2 * 2 = 8 elements, and
    // the order of its two region arguments matters.
    v[46] = {COMM, REG, REG};
    v[50] = {MARG, REG};
    for (const int n : {404, 405, 406, 407, 410, 411}) v[n] = {REG};
    v[52] = {REG};
    for (const int n : {388, 389}) v[n] = {COMM, SET99, SET98, SET103};
    v[391] = {COMM, SET99, SET103};
    return v;
  }();
  return m;
}
// The same layout for coefficients. Both build(), which sizes the storage, and coef(), which finds
// an element in it, read this table, so a changed shape reaches both together.
inline const Sets& coefficient_sets8() {
  static const Sets m = [] {
    Sets c;
    for (const int n : {41, 42, 43, 44, 45, 47, 50, 51, 1110, 1112}) c[n] = {COMM, REG};
    for (const int n : {32, 33, 34, 35, 39, 40, 1114}) c[n] = {COMM, SET5, REG};
    for (const int n : {37, 38}) c[n] = {ENDW, SET5, REG};
    for (const int n : {30, 48, 1133, 1134, 1135, 1136}) c[n] = {COMM, SET99, REG};
    for (const int n : {1138, 1139}) c[n] = {COMM, SET99, SET98, REG};
    for (const int n : {1115, 1116}) c[n] = {COMM, SET99, SET98, SET103};
    for (const int n : {1118, 1119}) c[n] = {COMM};
    for (const int n : {1120, 1121, 1140, 1141}) c[n] = {SET101, SET99, SET98, SET103};
    for (const int n : {1122, 1123}) c[n] = {SET101, SET103};
    for (const int n : {1126, 1127}) c[n] = {COMM, SET99, SET103};
    for (const int n : {46, 49, 144, 171, 172, 173, 174, 275}) c[n] = {COMM, REG};
    c[170] = {COMM, SET5, REG};
    c[175] = {MARG, REG};
    for (const int n : {58, 59, 60, 61, 176}) c[n] = {COMM, REG, REG};
    c[62] = {MARG, REG};
    return c;
  }();
  return m;
}
// The subset maps the group reads: (map, the subset's own set).
inline constexpr std::pair<std::int32_t, std::int32_t> subsets8[] = {
    {1, MARG}, {38, SET20}, {173, SET90}, {174, SET90}, {178, SET91}, {180, SET94},
    {184, SET96}, {185, SET96}, {191, SET98}, {193, SET101}, {202, SET103}, {205, SET104}, {282, SET142},
    {3462, SET911}, {3466, SET912}, {3467, SET912}};

// Fixture that builds the whole instance before each test. A test with other sizes or maps fills
// those two members and calls rebuild(), then sets coefficient values, runs one routine with run()
// and reads its rows back through rows_of().
class RetailInstance : public Instance {
 protected:
  void SetUp() override { build(); }

  // Sizes and subset maps (entries from the first) that differ from size 2 and identity.
  std::map<std::int32_t, std::int32_t> sizes;
  // Keyed by map number; only the maps listed in subsets8 are looked up, so an entry under another
  // number has no effect.
  std::map<std::int32_t, std::vector<std::int64_t>> maps;

  // Element references taken from coef() earlier should not be used after this call, as the
  // coefficients are sized again.
  void rebuild() {
    release();
    build();
  }

  void build() {
    test_support::RunCapture::SetUp();
    ErrorText e;
    setup::sets(nsets, 2000);
    // Sizes come first because the map loop below reads them. Testing with count() keeps the
    // lookup from adding zero entries to the member.
    for (std::int32_t k = 1; k <= nsets; ++k) jq::ssz(k) = sizes.count(k) ? sizes[k] : 2;
    for (const auto& [s, small] : subsets8) {
      std::vector<std::int64_t> m = maps.count(s) ? maps[s] : std::vector<std::int64_t>{};
      // Fills the entries a test left out with identity, and the resize then cuts extra ones. For
      // map 38 with SET20 of size 3, a given {2} becomes {2, 2, 3}; with size 1, a given {2, 1}
      // becomes {2}.
      for (std::int64_t x = static_cast<std::int64_t>(m.size()) + 1; x <= jq::ssz(small); ++x) m.push_back(x);
      m.resize(static_cast<std::size_t>(jq::ssz(small)));
      setup::place(s, m);
    }
    setup::variables(nvariables, variable_sets8(), 800);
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
    vqinc5b::allmco1(200, e);
    setup::coefficients_of_rank1(ncoefficients);
    setup::size_coefficients(coefficient_sets8());
    tables_hooks::xqctp = &test_xqctp;
    vqinc1::kzc = vqinc1::fmrhsc = vqinc1::echo1 = false;
    xqrun1::rcpueachact = false;
    setup::record();
  }

  // Returns a reference, so a test can assign through it. An unlisted coefficient or an offset
  // past its storage throws from at().
  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    return coefficients.at(c).at(static_cast<std::size_t>(setup::offset(coefficient_sets8().at(c), x)));
  }
  static void fill(std::int32_t c, float v) { std::fill(coefficients.at(c).begin(), coefficients.at(c).end(), v); }
  // The offset counts from 0 and columns from 1, hence the added 1. The result is relative to this
  // variable's own first column.
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return static_cast<std::int32_t>(setup::offset(variable_sets8().at(v), x)) + 1;
  }
  static std::vector<Row> rows_of(std::int32_t eq, std::int32_t var) { return setup::rows_of(eq, var); }
  // Runs the compiled routine `number` alone.
  static void run(std::int32_t number) {
    for (const auto& p : retail_equations::places())
      if (p.number == number) return submatrix_frame::run_submatrix(*p.routine, args());
    // FAIL() leaves only this function, so the calling test goes on after the recorded failure
    // unless it checks for one.
    FAIL() << "no routine " << number;
  }
};

}  // namespace retail_test
