// A small instance of FENMOR's sets for the formula groups at the end of the formula pass: two
// regions, three commodities, two margins, two activities and endowments, the margin and node sets
// of the flow table and the component sets of the report tables, with the subset maps the groups
// read, every array they touch allocated at those sizes (zero) and the formula services recording.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/main/run_frame.hpp"
#include "model/store/coef_alloc.hpp"
#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_c14.hpp"
#include "model/store/gen/fenmor_c15.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "model/store/gen/fenmor_v11.hpp"
#include "model/store/gen/fenmor_v12.hpp"
#include "tests/model/formulas/formula_instance.hpp"

namespace report_test {

using frames_test::calls;

inline constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET4 = 4, SET5 = 5, ENDW = 6, SET98 = 98, SET99 = 99,
                              SET101 = 101, WREG = 103, SET104 = 104;

// The tables of these groups: margins 1, 2 are COMM 3, 1 (subset 1) and set 98 (subset 191); set 4
// is COMM 2; set 101 is COMM 2 and 3; the region of set 103 is 2; set 104 is both regions.
inline formulas_test::Layout layout() {
  return {.sets = 922,
          .sizes = {{REG, 2},   {COMM, 3},  {SET3, 2},  {SET4, 1},  {SET5, 2},  {ENDW, 2},  {12, 2},    {86, 1},
                    {89, 1},    {92, 2},    {SET98, 2}, {SET99, 2}, {SET101, 2}, {WREG, 1}, {SET104, 2}, {115, 2},
                    {116, 2},   {910, 2},   {913, 9},   {914, 2},   {915, 6},   {916, 6},   {917, 6},   {918, 4},
                    {919, 4},   {920, 4},   {921, 5},   {922, 3}},
          .subsets = 3560,
          .map_entries = 200,
          .placements = {{1, {3, 1}},
                         {2, {2}},
                         {191, {1, 3}},
                         {193, {2, 3}},
                         {202, {2}},
                         {205, {1, 2}},
                         {3446, {0, 0}},  // FnG's membership over set 99
                         {3447, {2}},     // FnG tests set 98 at element 2
                         {3453, {1, 2}},  // set 910 in set 3 ...
                         {3454, {2, 2}},  // ... both sent to element 2 of set 98
                         // The nodes of set 913: set 101 at 1-2, set 99 at 3-4, set 98 at 5-6, set 914
                         // at 7-8, set 86 at 9.
                         {3485, {1, 2}},
                         {3474, {3, 4}},
                         {3484, {5, 6}},
                         {3511, {7, 8}},
                         {3475, {9}},
                         {3512, {1, 2}},
                         {3515, {1, 2}},
                         {3518, {1, 2}},
                         // COSTSUM's third set: VDFP at 1, endowments at 2-3, VMFP at 4, PTAX at 5;
                         // GDPINC's second set: endowments at 1-2, net taxes at 3.
                         {3519, {2, 3}},
                         {3537, {1, 2}},
                         {3555, {1}},
                         {3556, {4}},
                         {3557, {5}},
                         {3558, {3}}},
          .statements = 11700,
          .runtss = false};  // sets are not worked out at run time: a set formula writes in place
}

class Instance : public formulas_test::Instance {
 protected:
  Instance() : formulas_test::Instance(layout()) {}
  void SetUp() override {
    formulas_test::Instance::SetUp();
    run_frame::formula_args().rangetested = false;
  }
  void TearDown() override {
    run_frame::formula_args().rangetested = false;
    store_registry::reset_for_tests(fenmor_store::registry);
    formulas_test::Instance::TearDown();
  }
  void allocate_arrays() override { allocate_all(); }
  static void allocate(const store_registry::entry* e) {
    ASSERT_NE(e, nullptr);
    if (store_registry::is_allocated(*e)) return;
    ASSERT_EQ(store_alloc::allocate_array(*e, jqxqcom1::ssz), 0) << e->number;
    std::visit(
        [](auto a) {
          if constexpr (std::is_pointer_v<decltype(a)>) std::fill(a->data(), a->data() + a->size(), 0);
        },
        e->array);
  }
  // Every coefficient the groups read or write, and every variable they read.
  static void allocate_all() {
    for (std::int32_t n : {30, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 49, 48, 50, 51,
                           52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 64, 65, 66, 67, 68, 69, 77, 92, 99, 125,
                           157, 159, 161, 201, 231, 1042, 1054})
      allocate(store_registry::find(fenmor_store::registry.coefficients, n));
    for (std::int32_t n = 1107; n <= 1205; ++n) allocate(store_registry::find(fenmor_store::registry.coefficients, n));
    for (std::int32_t n : {7, 9, 15, 20, 21, 24, 29, 44, 45, 46, 53, 56, 75, 110, 131, 148})
      allocate(store_registry::find(fenmor_store::registry.variables, n));
    for (std::int32_t n = 203; n <= 205; ++n) allocate(store_registry::find(fenmor_store::registry.variables, n));
    for (std::int32_t n = 401; n <= 418; ++n) allocate(store_registry::find(fenmor_store::registry.variables, n));
  }
};

}  // namespace report_test
