// A small instance of FENMOR's sets, variables and coefficients for equation groups m00195 to
// m00199: every row recorded by equation and variable, the services and the generic calls
// recorded in call order, the coefficients handed to the row builder from the test's own arrays.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/core/run_end.hpp"
#include "har/pointer_set.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/equations/production_equations.hpp"
#include "model/main/run_frame.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/submatrix_store.hpp"

namespace eq_test {

namespace jq = jqxqcom1;

inline constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, DEMD = 12, SET19 = 19, SET24 = 24, SET34 = 34,
                              FLOWS = 35, SET69 = 69, SET78 = 78, SET80 = 80, SET82 = 82, SET96 = 96, SET104 = 104;
// Rows of equation e start after 1000 e, columns of variable v after 1000 v.
inline constexpr std::int32_t base = 1000;

// The argument sets of the variables the groups' compiled routines fill.
inline const std::map<std::int32_t, std::vector<std::int32_t>>& variable_sets() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> v;
    for (const int n : {9, 10, 11, 17, 18, 60, 61}) v[n] = {COMM, SET5, REG};
    for (const int n : {15, 16, 86}) v[n] = {ENDW, SET5, REG};
    for (const int n : {24, 29, 34, 36, 125, 126, 127}) v[n] = {COMM, REG};
    for (const int n : {51, 52, 53, 56, 57, 58, 59, 94, 111, 112, 113, 114, 115, 117, 118, 119, 121, 122, 123, 124})
      v[n] = {REG};
    v[67] = {COMM, SET96, REG};
    for (const int n : {74, 75, 76, 77, 78, 79, 80, 81, 82, 87}) v[n] = {SET5, REG};
    for (const int n : {83, 84, 85, 95, 96, 97}) v[n] = {FLOWS, SET5, REG};
    v[98] = {FLOWS, REG};
    for (const int n : {6, 110}) v[n] = {COMM, REG};
    return v;
  }();
  return m;
}
// The argument sets of the coefficients they read.
inline const std::map<std::int32_t, std::vector<std::int32_t>>& coefficient_sets() {
  static const std::map<std::int32_t, std::vector<std::int32_t>> m = [] {
    std::map<std::int32_t, std::vector<std::int32_t>> c;
    for (const int n : {39, 40, 110, 115}) c[n] = {COMM, SET5, REG};
    for (const int n : {70, 104, 120, 141, 143, 144}) c[n] = {COMM, REG};
    for (const int n : {71, 75, 103, 122, 125, 130, 131, 132, 133, 134, 135, 136, 137, 145}) c[n] = {REG};
    for (const int n : {106, 108, 111, 116}) c[n] = {SET5, REG};
    c[107] = {DEMD, SET5, REG};
    c[142] = {COMM, COMM, REG};
    return c;
  }();
  return m;
}

struct Row {
  std::int32_t eq, var, row;
  std::vector<std::pair<std::int32_t, float>> entries;  // local column, value
};
struct Failure {
  std::int32_t ier, number, numactive;
  std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> indices;  // name, set, value
  float v1, v2;
};

inline std::vector<Row> rows;
inline std::vector<std::string> calls;  // "c eq var" per compiled call, "g eq" per generic call, "row", "ier n"
inline std::vector<Failure> failures;
inline bool stop_at_report = false;
inline std::map<std::int32_t, std::vector<float>> coefficients;

class Recorder : public submatrix_frame::RowSink {
 public:
  void take(std::int32_t& nz, std::int32_t row, const float* ent, const std::int32_t* icn, std::int32_t nrowbf,
            std::int32_t ncolbf, std::int32_t& smnz, std::int32_t&) override {
    Row r{nrowbf / base, ncolbf / base, row, {}};
    for (std::int32_t k = 0; k < nz; ++k) r.entries.emplace_back(icn[k], ent[k]);
    rows.push_back(r);
    calls.push_back("row " + std::to_string(r.eq) + " " + std::to_string(r.var) + " " + std::to_string(row));
    smnz += nz;
    nz = 0;
  }
};
inline Recorder recorder;

inline void rec_icpu(std::string_view, double&, ErrorText&) {}
inline void rec_cpu(std::string_view, double, std::int32_t, std::int32_t, ErrorText&) {}
inline void rec_aprw(std::string_view, std::string_view, ErrorText&) {
  calls.push_back("c " + std::to_string(aritherror::currentactno1) + " " + std::to_string(aritherror::currentactno2));
}
inline void rec_aprw2(bool, std::int32_t, bool, std::int32_t, std::string_view, std::string_view, ErrorText&) {}
inline void rec_ier(std::int32_t ier, std::int32_t, ErrorText&) {
  calls.push_back("ier " + std::to_string(ier));
  Failure f{ier, ier == 32 ? aritherror::errorlogeno : aritherror::errordivno, aritherror::numactiveind, {},
            aritherror::errorrval1, aritherror::errorrval2};
  for (std::int32_t k = 0; k < aritherror::numactiveind; ++k)
    f.indices.emplace_back(aritherror::errorindname[static_cast<std::size_t>(k)].trim_str(),
                           aritherror::errorindsetno[static_cast<std::size_t>(k)],
                           aritherror::errorindval[static_cast<std::size_t>(k + 1)]);
  failures.push_back(f);
  if (stop_at_report) throw RunEnd{1};
}
inline void rec_csm2w(bool, std::int32_t, std::int32_t, bool, std::int32_t, bool, bool, bool, bool, std::int32_t&, bool,
                      std::int32_t, ErrorText&) {
  calls.push_back("g " + std::to_string(building_equation));
}

// Hands over v as coefficient csno's storage in the member of its rank (the sizes of its sets; a
// coefficient of at most one argument as one run of all values), as the model store does.
template <typename Set, typename T>
void hand_over(std::int32_t csno, std::vector<T>& v, Set& p) {
  const std::int32_t rank = std::max<std::int32_t>(jq::csnind(csno), 1);
  auto one = [&]<std::size_t R>(std::integral_constant<std::size_t, R>) {
    if (static_cast<std::int32_t>(R) != rank) return;
    std::array<FBounds, R> b{};
    for (std::size_t k = 0; k < R; ++k)
      b[k] = R == 1 ? FBounds{1, static_cast<std::int64_t>(v.size())}
                    : FBounds{1, jq::ssz(jq::csstn(jq::csstnp(csno) + static_cast<std::int32_t>(k)))};
    std::get<R - 1>(xqbas1::members(p)) = FArrayView<T, R>(v.data(), b);
  };
  [&]<std::size_t... R>(std::index_sequence<R...>) { (one(std::integral_constant<std::size_t, R + 1>{}), ...); }(
      std::make_index_sequence<7>{});
}

// The test's arrays in place of the model store: one view over all values of the coefficient.
inline void test_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&,
                       xqbas1::tpcsvcipointers&, xqbas1::tpcscpointers&, ErrorText&) {
  hand_over(csno, coefficients.at(csno), cvrp);
}

// The building blocks of the instances of every group stretch.
namespace setup {

using SetsOf = std::map<std::int32_t, std::vector<std::int32_t>>;
// Per row entry: (variable, local column) -> value.
using Entries = std::map<std::pair<std::int32_t, std::int32_t>, float>;

// Sets 1 to n, all empty and without subset maps, with room for `room` map entries.
inline void sets(std::int32_t n, std::int32_t room) {
  jq::numst = jq::mmnst = jq::numss = jq::mmnss = n;
  jq::ssz.allocate(n);
  jq::ssmpst.allocate(n);
  for (std::int32_t k = 1; k <= n; ++k) jq::ssz(k) = 0, jq::ssmpst(k) = 0;
  vqinc6::ssmp.allocate(room);
  vqinc6::dssmp = room;
  vqinc6::nssmp = 0;
}
// The map of a subset: its entries next in the map store.
inline void place(std::int32_t subset, const std::vector<std::int64_t>& entries) {
  jq::ssmpst(subset) = vqinc6::nssmp + 1;
  for (const auto e : entries) vqinc6::ssmp(++vqinc6::nssmp) = e;
}
// The component counts of variables 1 to n for the set sizes.
inline void count_components(std::int32_t n) {
  for (std::int32_t v = 1; v <= n; ++v) {
    std::int32_t c = 1;
    for (std::int32_t k = 0; k < jq::vcnind(v); ++k) c *= jq::ssz(jq::vcstn(jq::vcstnp(v) + k));
    jq::ncp(v) = c;
  }
}
// Variables 1 to n, each over its sets in `of` (none where it has no entry), the columns of v after
// base v, room for `room` set numbers; their component counts for the set sizes.
inline void variables(std::int32_t n, const SetsOf& of, std::int32_t room) {
  jq::numvc = jq::mmnvc = n;
  for (auto* a : {&jq::colbf, &jq::ncp, &jq::vcnind, &jq::vcstnp}) a->allocate(n);
  jq::smnd.allocate(n);
  jq::vcstn.allocate(room);
  std::int32_t next = 1;
  for (std::int32_t v = 1; v <= n; ++v) {
    jq::colbf(v) = base * v;
    jq::smnd(v) = "y";
    const auto it = of.find(v);
    const std::vector<std::int32_t> s = it == of.end() ? std::vector<std::int32_t>{} : it->second;
    jq::vcnind(v) = static_cast<std::int32_t>(s.size());
    jq::vcstnp(v) = next;
    for (const auto x : s) jq::vcstn(next++) = x;
  }
  count_components(n);
}
// Equations 1 to n, the rows of q after base q, no row information for the nvars variables yet.
inline void equations(std::int32_t n, std::int32_t nvars) {
  jq::numeq = n;
  jq::rowbf.allocate(n);
  for (std::int32_t q = 1; q <= n; ++q) jq::rowbf(q) = base * q;
  jq::ceqrinfo.allocate(n, nvars);
  jq::ceqrinfo.fill(-1.0F);
}
// Coefficients 1 to n, real, of rank 1 (over REG) for the test's xqctp, without storage.
inline void coefficients_of_rank1(std::int32_t n) {
  jq::numcs = jq::mmncs = n;
  for (auto* a : {&jq::csnind, &jq::csstnp}) a->allocate(n);
  jq::cssize.allocate(n);
  jq::cstp.allocate(n);
  jq::csstn.allocate(1);
  jq::csstn(1) = REG;
  for (std::int32_t c = 1; c <= n; ++c) {
    jq::csnind(c) = 1;
    jq::csstnp(c) = 1;
    jq::cstp(c) = "r";
    jq::cssize(c) = 0;
  }
}
// The coefficients of `of` sized for the set sizes and zero-filled (over an empty set: no storage,
// as in the store); the test's arrays of no others.
inline void declare_sets(const SetsOf& of) {
  std::int32_t total = 1;
  for (const auto& [c, s] : of) total += static_cast<std::int32_t>(s.size());
  jq::csstn.allocate(total);
  jq::csstn(1) = REG;
  std::int32_t at = 2;
  for (const auto& [c, s] : of) {
    jq::csnind(c) = static_cast<std::int32_t>(s.size());
    jq::csstnp(c) = s.empty() ? 1 : at;
    for (const auto x : s) jq::csstn(at++) = x;
  }
}
inline void size_coefficients(const SetsOf& of) {
  declare_sets(of);
  coefficients.clear();
  for (const auto& [c, s] : of) {
    std::int64_t n = 1;
    for (const auto x : s) n *= jq::ssz(x);
    jq::cssize(c) = n;
    coefficients[c].assign(static_cast<std::size_t>(n), 0.0F);
  }
}
// Equations built, nothing recorded yet, the rows and services going to the recorders.
inline void record() {
  run_frame::equation_args().pgdoeq = true;
  rows.clear();
  calls.clear();
  failures.clear();
  stop_at_report = false;
  submatrix_frame::row_sink = &recorder;
  submatrix_frame::services = {&rec_icpu, &rec_cpu, &rec_aprw, &rec_aprw2, &rec_ier, &rec_csm2w};
}
// The real row sink, services and coefficient hook again, the store and tables reset.
inline void release() {
  submatrix_frame::row_sink = nullptr;
  submatrix_frame::services = submatrix_frame::real_services();
  tables_hooks::xqctp = &tables_hooks::default_xqctp;
  xqmnz::reset_for_tests();
  vqinc5b::reset_for_tests();
  tables_reset_for_tests();
  vqinc6::ssmp.deallocate();
  vqinc6::dssmp = vqinc6::nssmp = 0;
}

// The offset from 0 of element (x1, x2, ...) over the sets, first fastest.
inline std::int64_t offset(const std::vector<std::int32_t>& of, std::initializer_list<std::int32_t> x) {
  std::int64_t p = 0, stride = 1;
  std::size_t k = 0;
  for (const auto i : x) {
    p += (i - 1) * stride;
    stride *= jq::ssz(of.at(k++));
  }
  return p;
}
// The assembled rows of equation eq: per row, (variable, local column) -> value.
inline std::map<std::int32_t, Entries> assembled(std::int32_t eq) {
  std::map<std::int32_t, Entries> m;
  for (const auto& r : rows) {
    if (r.eq != eq) continue;
    auto& row = m[r.row];
    for (const auto& [col, x] : r.entries) {
      EXPECT_EQ(row.count({r.var, col}), 0U) << "variable " << r.var << " column " << col << " twice";
      row[{r.var, col}] = x;
    }
  }
  return m;
}
// The raw rows of (eq, var), in order.
inline std::vector<Row> rows_of(std::int32_t eq, std::int32_t var) {
  std::vector<Row> v;
  for (const auto& r : rows)
    if (r.eq == eq && r.var == var) v.push_back(r);
  return v;
}

}  // namespace setup

class Instance : public test_support::RunCapture {
 protected:
  // The sets: every set of the groups of size 2 with the identity maps, or the mixed instance.
  void SetUp() override { build(false); }
  void TearDown() override { release(); }

  void release() {
    setup::release();
    RunCapture::TearDown();
  }

  // Mixed: REG 3, COMM 2, set 5 2, ENDW 2, DEMD 4 (COMM then ENDW), FLOWS 6 (COMM, ENDW, set 34,
  // one more), set 34 1, set 96 1 (set 5's second), the subsets of REG picking 2 of its 3.
  void build(bool all_two) {
    RunCapture::SetUp();
    setup::sets(210, 60);
    const std::pair<std::int32_t, std::int32_t> mixed[] = {
        {REG, 3},   {COMM, 2},  {SET5, 2},  {ENDW, 2},  {DEMD, 4},  {SET19, 2}, {SET24, 2}, {SET34, 1},
        {FLOWS, 6}, {SET69, 2}, {SET78, 2}, {SET80, 2}, {SET82, 2}, {SET96, 1}, {SET104, 2}};
    for (const auto& [s, n] : mixed) jq::ssz(s) = all_two ? 2 : n;
    const std::pair<std::int32_t, std::vector<std::int64_t>> maps[] = {
        {11, {3, 4}}, {12, {1, 2}}, {37, {1, 3}}, {41, {3, 2}}, {76, {5}},    {77, {1, 2}}, {80, {3, 4}},
        {149, {2, 1}}, {160, {2, 3}}, {161, {1, 3}}, {164, {3, 1}}, {184, {2}}, {205, {2, 3}}};
    for (const auto& [s, m] : maps) setup::place(s, all_two ? std::vector<std::int64_t>{1, 2} : m);
    // Variables 1 to 127, equations 1 to 45.
    setup::variables(127, variable_sets(), 400);
    setup::equations(45, 127);
    test_support::submatrix_store(base * 128, 50, 100, 20);
    // Coefficients: every one the routines read, zero-filled, of rank 1 for the test's xqctp.
    setup::coefficients_of_rank1(145);
    size_storage();
    tables_hooks::xqctp = &test_xqctp;
    setup::record();
  }
  // The variables' component counts and the coefficients (zero-filled) for the set sizes.
  static void size_storage() {
    setup::count_components(127);
    setup::size_coefficients(coefficient_sets());
  }
  // The instance again with every set of size 2.
  void rebuild_all_two() {
    release();
    build(true);
  }

  static model_program::EquationArgs& args() { return run_frame::equation_args(); }

  // Element (x1, x2, ...) of coefficient c over its sets.
  static float& coef(std::int32_t c, std::initializer_list<std::int32_t> x) {
    return coefficients.at(c).at(static_cast<std::size_t>(setup::offset(coefficient_sets().at(c), x)));
  }
  static void fill(std::int32_t c, float v) { std::fill(coefficients.at(c).begin(), coefficients.at(c).end(), v); }
  // Local column of variable v's element (x1, x2, ...).
  static std::int32_t column(std::int32_t v, std::initializer_list<std::int32_t> x) {
    return static_cast<std::int32_t>(setup::offset(variable_sets().at(v), x)) + 1;
  }
  static std::int32_t map(std::int32_t subset, std::int32_t i) {
    return static_cast<std::int32_t>(vqinc6::ssmp(jq::ssmpst(subset) + i - 1));
  }

  // The assembled rows of equation eq: per row, (variable, local column) -> value.
  using Entries = setup::Entries;
  static std::map<std::int32_t, Entries> assembled(std::int32_t eq) { return setup::assembled(eq); }
  // The raw rows of (eq, var), in order.
  static std::vector<Row> rows_of(std::int32_t eq, std::int32_t var) { return setup::rows_of(eq, var); }
  // Expected entries without the zeros (kzc off).
  static Entries nonzero(std::initializer_list<std::pair<std::pair<std::int32_t, std::int32_t>, float>> e) {
    Entries m;
    for (const auto& [k, x] : e)
      if (x != 0.0F) m[k] = x;
    return m;
  }
};

}  // namespace eq_test
