// A small instance of FENMOR's sets for the formula groups m00020 to m00031: two regions, three
// commodities, two activities, two endowments and the small sets and subsets these groups read;
// every coefficient up to 314 allocated from the store's extents and zero; the formula services
// recording their calls, the set statements of the set formulas building their sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "model/formulas/rate_groups.hpp"
#include "model/main/run_frame.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_c12.hpp"
#include "tests/model/formulas/share_instance.hpp"
#include "tests/model/store_arrays.hpp"

namespace rate_test {

using frames_test::calls;

inline constexpr std::int32_t REG = 1, COMM = 2, SET5 = 5, ENDW = 6, DEMD = 12, SET16 = 16, SET17 = 17, MREG = 20,
                              SET30 = 30, SECTORS = 32, SUBPRODUCTS = 34, FLOWS = 35, WREG = 103, SET104 = 104,
                              SET116 = 116, SET127 = 127, SET135 = 135, SET136 = 136, SET143 = 143, SET148 = 148,
                              SET149 = 149, SET151 = 151, FOODSERV = 152, SET154 = 154, SET158 = 158, SET159 = 159,
                              SET161 = 161, SET162 = 162, CROPS = 163;
inline constexpr std::int32_t last_coefficient = 314;  // the highest these groups use

// The tables of these groups.
inline formulas_test::Layout layout() {
  return {.sets = 170,
          .sizes = {{REG, 2},     {COMM, 3},    {SET5, 2},     {ENDW, 2},   {DEMD, 5},   {SET16, 2},  {SET17, 1},
                    {MREG, 2},    {SET30, 3},   {SECTORS, 3},  {SUBPRODUCTS, 2},         {FLOWS, 7},  {WREG, 1},
                    {SET104, 2},  {SET116, 2},  {SET127, 4},   {SET135, 1}, {SET136, 2}, {SET143, 1}, {SET148, 1},
                    {SET149, 2},  {SET151, 1},  {FOODSERV, 1}, {SET154, 2}, {SET158, 2}, {SET159, 2}, {SET161, 1},
                    {SET162, 1},  {CROPS, 1}},
          .subsets = 350,
          .map_entries = 200,
          .placements = {{11, {4, 5}},           // ENDW in DEMD
                         {12, {1, 2, 3}},        // COMM in DEMD
                         {38, {1, 2}},           // MREG = set 1
                         {75, {1, 2, 3, 4, 5}},  // DEMD in set 35
                         {80, {4, 5}},           // ENDW in set 35
                         {89, {6}},              // set 17 in set 35
                         {202, {2}},             // WREG: region 2
                         {205, {1, 2}},          // set 104: both regions
                         {270, {2}},             // set 135 in set 5
                         {271, {1, 2}},          // set 136 in set 5
                         {290, {3}},             // set 143 in COMM
                         {306, {1}},             // set 148 in COMM
                         {309, {1}},             // set 148 in set 35
                         {310, {1}},             // set 148 in set 5
                         {311, {1, 2}},          // set 149 in COMM
                         {319, {1}},             // set 151 in COMM
                         {323, {2}},             // FOODSERVACTS: activity 2
                         {335, {2}},             // the reference element of set 154
                         {339, {6}},             // set 161 in set 35
                         {340, {2}},             // set 162 in set 30
                         {341, {1}}},            // CROPS: activity 1
          .statements = 2300};
}

// The first-pass instance (its run switches, recording services, helpers and tear-down) with sets,
// subsets and coefficients of its own.
class Instance : public share_test::Instance {
 protected:
  Instance() : share_test::Instance(layout()) {}
  void allocate_arrays() override { allocate_all(); }
  void SetUp() override {
    share_test::Instance::SetUp();
    formula_services::services.xqst = &xqst;
  }
  // The set statement of a set formula's set builds it from the membership in its block on the
  // passes that reserve the block, as the library does; every set statement is recorded.
  static void xqst(std::string_view, std::int32_t igno, bool, ErrorText&) {
    frames_test::note("xqst " + std::to_string(igno));
    struct Built {
      std::int32_t igno, set, subset, big;
    };
    constexpr Built built[] = {{1821, 138, 272, SET136}, {1853, 144, 294, SET5}, {1891, FOODSERV, 323, SET5},
                               {1955, 157, 329, SET5},   {2192, CROPS, 341, SET5}, {2219, 164, 342, SECTORS}};
    if (!formula_frame::reserving_pass()) return;
    for (const Built& b : built) {
      if (b.igno != igno) continue;
      const std::int64_t p = jqxqcom1::ssmpst(b.subset);
      const std::int32_t n = jqxqcom1::ssz(b.big);
      std::int32_t m = 0;
      for (std::int32_t i = 1; i <= n; ++i)
        if (vqinc6::ssmp(p + i - 1) == 1) vqinc6::ssmp(p + m++) = i;
      for (std::int32_t i = m + 1; i <= n; ++i) vqinc6::ssmp(p + i - 1) = 0;
      jqxqcom1::ssz(b.set) = m;
      vqinc6::nssmp += m;
    }
  }
  // The members of a set built from a set formula's block (its subset map).
  static std::vector<std::int64_t> members(std::int32_t set, std::int32_t subset) {
    std::vector<std::int64_t> v;
    for (std::int32_t j = 1; j <= jqxqcom1::ssz(set); ++j) v.push_back(kernel::map(subset, j));
    return v;
  }
  void TearDown() override {
    for_each_array([](auto& a, std::int32_t) { a.deallocate(); });
    share_test::Instance::TearDown();
  }
  // f(array, number) for the array of every coefficient 1 to last_coefficient.
  template <typename F>
  static void for_each_array(F&& f) {
    for (std::int32_t n = 1; n <= last_coefficient; ++n) {
      const store_registry::entry* e = store_views::coefficient(n);
      if (e == nullptr) continue;
      std::visit(
          [&](const auto& a) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(a)>>) {
              if (a != nullptr) f(*a, n);
            }
          },
          e->array);
    }
  }
  // Every coefficient at the current set sizes (a constant extent as it is), all zero.
  static void allocate_all() {
    for_each_array([](auto& a, std::int32_t n) {
      model_test::allocate_zero(a, *store_views::coefficient(n));
    });
  }
  static std::vector<std::string> matching(std::string_view prefix) {
    std::vector<std::string> v;
    for (const auto& s : calls)
      if (s.rfind(prefix, 0) == 0) v.push_back(s);
    return v;
  }
};

// The row of formula routine `formula` in a group's table (or among rows), nullptr when absent.
inline const formula_frame::Row* row_of(const group_runner::Group& g, std::int32_t formula) {
  for (const auto& s : g.steps)
    for (const auto& r : s.rows)
      if (r.formula == formula) return &r;
  return nullptr;
}

}  // namespace rate_test
