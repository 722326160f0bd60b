// A small instance of FENMOR's sets, variables and coefficients for equation groups m00230 to
// m00235: the land-transformation tree of three nests (node 1 the parent of nests 1 and 2, node 3
// a child of both, node 2 the parent of nest 3), every row recorded by equation and variable, the
// services and the generic calls recorded in call order, and the coefficients (real and integer)
// handed to the row builder from the test's own arrays.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/model/equations/eq_instance.hpp"

namespace land_test {

namespace jq = jqxqcom1;
using eq_test::base;
using eq_test::calls;
using eq_test::rows;

// These bounds size the arrays SetUp allocates, so they must reach the highest numbers used below:
// variable 346, equation 337, set 901 and subset 3433. Raise them first when a test needs a higher
// number.
inline constexpr std::int32_t nvar = 346, neqn = 337, nsets = 910, nsubsets = 3440;

// Maps a variable to the sets of its dimensions, in order; the map is built on the first call and
// shared afterwards. column() looks variables up with at(), so asking for one not entered here
// throws out_of_range.
inline const std::map<std::int32_t, std::vector<std::int32_t>>& variable_sets() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> v;
    for (const int n : {6, 323}) v[n] = {2, 1};
    for (const int n : {12, 13, 14, 15, 199}) v[n] = {6, 5, 1};
    v[63] = {6, 1};
    v[84] = {35, 5, 1};
    for (const int n : {167, 168}) v[n] = {10, 1};
    v[303] = {39};
    for (const int n : {304, 308}) v[n] = {43};
    v[305] = {5, 17, 1};
    for (const int n : {307, 309, 310, 311}) v[n] = {1};
    for (const int n : {312, 313, 314, 315, 316, 317}) v[n] = {41};
    for (const int n : {320, 321}) v[n] = {873, 45};
    v[4] = {89, 92, 1};
    for (const int n : {7, 9, 18}) v[n] = {2, 5, 1};
    for (const int n : {20, 21, 24, 29, 110, 148}) v[n] = {2, 1};
    // Set 1 stands twice because the variable has two separate dimensions over it: with the sizes
    // of SetUp that makes 2 * 2 * 2 = 8 elements.
    v[46] = {2, 1, 1};
    v[75] = {5, 1};
    v[96] = {35, 5, 1};
    v[204] = {1};
    for (const int n : {324, 325, 326}) v[n] = {895};
    for (const int n : {329, 330, 331, 332, 333, 341}) v[n] = {86, 89, 92, 1};
    v[334] = {96, 1};
    v[340] = {86, 89, 92, 20};
    for (const int n : {343, 346}) v[n] = {898, 1};
    for (const int n : {344, 345}) v[n] = {86, 89, 898, 1};
    return v;
  }();
  return m;
}
// The keys of this map decide which coefficients SetUp gives storage. A routine that reads a
// coefficient not entered here ends in an out_of_range throw from xqctp5, so a new coefficient
// needs its entry here before a test can run it.
inline const std::map<std::int32_t, std::vector<std::int32_t>>& coefficient_sets() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> c;
    c[14] = {5, 17, 1};
    for (const int n : {37, 180}) c[n] = {6, 5, 1};
    c[179] = {6, 1};
    for (const int n : {998, 999, 1002, 1010, 1011, 1012, 1013, 1018, 1019, 1020, 1021}) c[n] = {1};
    c[1000] = {17, 5, 1};
    c[1003] = {17, 1};
    c[1004] = {17, 43};
    c[1005] = {43};
    c[1009] = {39};
    for (const int n : {1023, 1024, 1025, 1026}) c[n] = {41};
    c[1028] = {872, 1};
    // Pairs coefficients 1033 to 1041 with every second set from 877 to 893. Only sets 877, 879
    // and 881 get a size in SetUp; t = 3 gives coefficient 1036 over set 883, whose size stays 0,
    // so its array is empty and coef() on it throws.
    for (int t = 0; t < 9; ++t) c[1033 + t] = {877 + 2 * t, 45};
    for (const int n : {1047, 1048, 1049}) c[n] = {895};
    c[6] = {2};
    for (const int n : {39, 119}) c[n] = {2, 5, 1};
    c[449] = {286, 27};
    c[450] = {319, 286, 27};
    c[551] = {388, 27};
    c[552] = {421, 388, 27};
    c[1042] = {66};
    for (const int n : {1054, 1055, 1056, 1060, 1061}) c[n] = {86, 89, 92, 1};
    for (const int n : {1057, 1058, 1059}) c[n] = {89, 92, 1};
    for (const int n : {1062, 1063}) c[n] = {86, 92, 1};
    for (const int n : {1064, 1065, 1067}) c[n] = {86, 89, 898, 1};
    c[1066] = {898, 1};
    return c;
  }();
  return m;
}
// Both SetUp and xqctp5 decide by this test, one where the values are stored and the other where
// they are looked up, so the two cannot disagree on a coefficient's type.
inline bool integer(std::int32_t c) { return c == 6 || c == 1042 || c == 1047 || c == 1048; }

// Global because the service hook is a plain function without access to the fixture. SetUp refills
// both maps for each test, and a coefficient lives in just one of them.
inline std::map<std::int32_t, std::vector<float>> reals;
inline std::map<std::int32_t, std::vector<std::int32_t>> integers;

// Takes the place of the coefficient service: the number picks the array, and its type picks the
// pointer block that receives it, cvip for integers and cvrp for reals. The blocks left unnamed
// are not touched.
inline void xqctp5(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&,
                   xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText&) {
  if (integer(csno)) {
    auto& v = integers.at(csno);
    eq_test::hand_over(csno, v, cvip);
    return;
  }
  auto& v = reals.at(csno);
  eq_test::hand_over(csno, v, cvrp);
}

// The first failure handed to the report: code, counter (division or power), operands, indices.
struct Failure {
  // The number is the division counter when ier is 2 and the power counter for any other code.
  std::int32_t ier, number;
  float v1, v2;
  // Value of the first active index, the same one that opens the indices text.
  std::int32_t index_value;
  std::string indices;  // "name set value" per active index
};
// Each report appends one entry, so a test can also check how many came; SetUp empties the list.
inline std::vector<Failure> failures;
// Writes to calls as well as failures, which lets a test see where the report falls among the
// other recorded calls. The operands and indices are copied out of aritherror at once, as later
// arithmetic may overwrite them.
inline void rec_ier5(std::int32_t ier, std::int32_t, ErrorText&) {
  calls.push_back("ier " + std::to_string(ier));
  std::string indices;
  // Names and set numbers are read at k but values at k + 1, since the values start at position 1.
  // Two active indices a (set 1, value 2) and b (set 5, value 3) give "a 1 2, b 5 3".
  for (std::int32_t k = 0; k < aritherror::numactiveind; ++k)
    indices += (k ? ", " : "") + aritherror::errorindname[static_cast<std::size_t>(k)].trim_str() + " " +
               std::to_string(aritherror::errorindsetno[static_cast<std::size_t>(k)]) + " " +
               std::to_string(aritherror::errorindval[static_cast<std::size_t>(k + 1)]);
  failures.push_back({ier, ier == 2 ? aritherror::errordivno : aritherror::errorpowerno, aritherror::errorrval1,
                      aritherror::errorrval2, aritherror::errorindval[1], indices});
}

class Land : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    jq::numst = jq::mmnst = nsets;
    jq::ssz.allocate(nsets);
    // Zero first, so that a set without an entry in the list below counts as empty instead of
    // holding leftover memory.
    for (std::int32_t k = 1; k <= nsets; ++k) jq::ssz(k) = 0;
    const std::pair<std::int32_t, std::int32_t> sizes[] = {
        {1, 2},   {2, 2},   {5, 3},   {6, 3},   {10, 3},  {17, 2},  {20, 2},  {35, 4},  {39, 2},
        {41, 2},  {43, 3},  {45, 2},  {50, 2},  {52, 2},  {66, 2},  {129, 2}, {134, 2}, {135, 1},
        {870, 2}, {871, 1}, {872, 4}, {873, 5}, {874, 2}, {876, 2}, {877, 1}, {878, 2}, {879, 1},
        {880, 1}, {881, 1}, {895, 3}, {27, 3},  {66, 2},  {67, 2},  {68, 2},  {70, 2},  {86, 2},  {89, 2},
        {90, 2},  {91, 1},  {92, 2},  {93, 1},  {94, 1},  {96, 2},  {286, 2}, {319, 2}, {388, 2}, {421, 2},
        {896, 2}, {898, 2}, {900, 2}, {901, 1}};
    for (const auto& [s, n] : sizes) jq::ssz(s) = n;
    jq::numss = jq::mmnss = nsubsets;
    jq::ssmpst.allocate(nsubsets);
    jq::ssltsn.allocate(nsubsets);
    for (std::int32_t k = 1; k <= nsubsets; ++k) jq::ssmpst(k) = 0, jq::ssltsn(k) = 0;
    // Subsets 138, 38 and 3415 are tied to sets 66, 20 and 70. Each of these sets has size 2,
    // matching the two entries of each subset's map, so element 3 is already outside.
    jq::ssltsn(138) = 66;
    jq::ssltsn(38) = 20;
    jq::ssltsn(3415) = 70;
    // The maps listed below hold 98 entries in all; the rest of the 300 is room for maps a test
    // places itself.
    vqinc6::ssmp.allocate(300);
    vqinc6::dssmp = 300;
    vqinc6::nssmp = 0;
    const std::pair<std::int32_t, std::vector<std::int64_t>> maps[] = {
        {35, {3, 1}},     {38, {1, 2}},      {89, {4, 2}},     {94, {2, 1}},    {96, {2, 1}},     {98, {3, 1}},
        {99, {1, 3}},     {100, {1, 2, 2}},  {101, {2, 1}},    {109, {1, 2}},   {112, {2, 3}},    {114, {2, 3}},
        {115, {1, 3}},    {138, {2, 1}},     {249, {3, 2}},    {269, {3, 1}},   {270, {2}},       {3368, {2, 3}},
        {3369, {1}},      {3370, {4, 2}},    {3371, {2, 3, 4, 5}}, {3373, {2, 5}}, {3375, {1, 2}}, {3376, {2, 3}},
        {3378, {1}},      {3379, {2, 3}},    {3380, {3, 4}},   {3382, {1}},     {3383, {4}},      {3384, {5}},
        {3386, {2}},      {48, {1, 2, 1}},   {144, {2, 1}},    {148, {3, 1}},   {173, {2, 1}},    {174, {1, 2}},
        {178, {2}},       {179, {2}},        {180, {1}},       {184, {2, 3}},   {185, {2, 1}},    {960, {1, 3}},
        {1410, {2, 4}},   {3415, {2, 1}},    {3419, {3, 1}},   {3423, {2, 1}},  {3425, {2, 1}},   {3426, {1, 2}},
        {3427, {3, 2}},   {3428, {1, 2}},    {3430, {2}},      {3431, {2}},     {3432, {1}},      {3433, {2}}};
    for (const auto& [s, m] : maps) place(s, m);
    eq_test::setup::variables(nvar, variable_sets(), 4 * nvar);
    eq_test::setup::equations(neqn, nvar);
    test_support::submatrix_store(eq_test::base * (nvar + 1), 50, 100, 40);
    eq_test::setup::coefficients_of_rank1(1100);
    eq_test::setup::declare_sets(coefficient_sets());
    // The maps are globals and outlive a test, so values set by an earlier test must go before the
    // arrays are built again.
    reals.clear();
    integers.clear();
    for (const auto& [c, sets] : coefficient_sets()) {
      std::int64_t n = 1;
      // The product needs the set sizes assigned above. Coefficient 1028 over sets 872 and 1 gets
      // 4 * 2 = 8 elements; one set of size 0 makes the whole array empty.
      for (const auto s : sets) n *= jq::ssz(s);
      jq::cssize(c) = n;
      if (integer(c)) {
        jq::cstp(c) = "i";
        // Ones, not zeros: element numbers count from 1, so an integer coefficient used as an
        // element number starts at a valid one.
        integers[c].assign(static_cast<std::size_t>(n), 1);
      } else {
        reals[c].assign(static_cast<std::size_t>(n), 0.0F);
      }
    }
    tables_hooks::xqctp = &xqctp5;
    eq_test::setup::record();
    // Assigned after record(), so that rec_ier5 is the last report service put in place here.
    submatrix_frame::services.xqier = &rec_ier5;
    failures.clear();
  }
  void TearDown() override {
    eq_test::setup::release();
    RunCapture::TearDown();
  }

  static void place(std::int32_t subset, const std::vector<std::int64_t>& entries) {
    eq_test::setup::place(subset, entries);
  }
  static model_program::EquationArgs& args() { return run_frame::equation_args(); }
  // The run's stop on element `value` of subset `subset` that an integer coefficient read from the
  // data gave, its lines as the terminal holds them: the value named (value_text, "c01047(2) = 3,
  // where submatrix s03542 asks for element 3 of subset 138") and the E- line.
  void expect_element_stop(const std::string& value_text, std::int32_t value, std::int32_t subset) const {
    // Each of the two texts must occur within some line of the terminal; they may stand on
    // different lines, and their order is not checked.
    const std::string e = "(E-Element " + std::to_string(value) + " outside subset " + std::to_string(subset) + ")";
    for (const std::string& text : {" An element number read from the data lies outside its set: " + value_text, e})
      EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(),
                              [&](const std::string& l) { return l.find(text) != std::string::npos; }))
          << text;
  }
  // Here i counts from 1 and is not checked against the map's length; a larger i would read
  // whatever follows in the shared store. With subset 89 placed as {4, 2}, map(89, 2) is 2.
  static std::int32_t map(std::int32_t subset, std::int32_t i) {
    return static_cast<std::int32_t>(vqinc6::ssmp(jq::ssmpst(subset) + i - 1));
  }
  // Element (x1, x2, ...) of coefficient c over its sets.
  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    // Returns a reference, so tests assign through it before running a routine. It serves real
    // coefficients only; an integer one is not in reals and throws.
    return reals.at(c).at(static_cast<std::size_t>(eq_test::setup::offset(coefficient_sets().at(c), x)));
  }
  static void fill(std::int32_t c, float v) { std::fill(reals.at(c).begin(), reals.at(c).end(), v); }
  // The offset counts from 0 and columns from 1, so the variable's first element is column 1. The
  // result is local to the variable, as are the column keys of rows_of.
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return 1 + static_cast<std::int32_t>(eq_test::setup::offset(variable_sets().at(v), x));
  }
  // The compiled routine numbered n of the three groups.
  static const submatrix_frame::Submatrix& routine(std::int32_t n) {
    // Generic places carry a null routine and are passed over, so asking for the number of a
    // generic place fails like an unknown number.
    for (const auto& p : land_equations::places())
      if (p.number == n && p.routine) return *p.routine;
    // ADD_FAILURE does not end the function and a reference must still be returned, so the first
    // place's routine stands in; the test is already marked failed by then.
    ADD_FAILURE() << "no routine " << n;
    return *land_equations::places().front().routine;
  }
  static void run(std::int32_t n) { submatrix_frame::run_submatrix(routine(n), args()); }

  // The rows of variable var in equation eq: per local row, local column -> value.
  using Entries = std::map<std::int32_t, float>;
  // Gathers all records of the pair, so a row written in several pieces comes back as one map.
  // Rows with no record are absent, and a pair never written gives an empty map.
  static std::map<std::int32_t, Entries> rows_of(std::int32_t eq, std::int32_t var) {
    std::map<std::int32_t, Entries> m;
    for (const auto& r : rows) {
      if (r.eq != eq || r.var != var) continue;
      auto& row = m[r.row];
      for (const auto& [col, x] : r.entries) {
        // Checked before the assignment, because storing into the map would silently replace the
        // first value and hide a column written twice.
        EXPECT_EQ(row.count(col), 0U) << "column " << col << " twice";
        row[col] = x;
      }
    }
    return m;
  }
};

}  // namespace land_test
