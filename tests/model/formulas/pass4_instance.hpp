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
#include "tests/model/frames/formula_instance.hpp"

namespace pass4_test {

using frames_test::calls;

inline constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET4 = 4, SET5 = 5, ENDW = 6, SET98 = 98, SET99 = 99,
                              SET101 = 101, WREG = 103, SET104 = 104;

class Instance : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    using namespace jqxqcom1;
    numst = mmnst = 922;
    ssz.allocate(922);
    for (std::int32_t k = 1; k <= 922; ++k) ssz(k) = 0;
    const std::pair<std::int32_t, std::int32_t> sizes[] = {
        {REG, 2},   {COMM, 3},  {SET3, 2},  {SET4, 1},  {SET5, 2},  {ENDW, 2},  {12, 2},    {86, 1},
        {89, 1},    {92, 2},    {SET98, 2}, {SET99, 2}, {SET101, 2}, {WREG, 1}, {SET104, 2}, {115, 2},
        {116, 2},   {910, 2},   {913, 9},   {914, 2},   {915, 6},   {916, 6},   {917, 6},   {918, 4},
        {919, 4},   {920, 4},   {921, 5},   {922, 3}};
    for (const auto& [s, n] : sizes) ssz(s) = n;
    numss = mmnss = 3560;
    ssmpst.allocate(3560);
    for (std::int32_t k = 1; k <= 3560; ++k) ssmpst(k) = no_subset_map;
    vqinc6::ssmp.allocate(200);
    vqinc6::dssmp = 200;
    vqinc6::nssmp = 0;
    // Margins 1, 2 are COMM 3, 1 (subset 1) and set 98 (subset 191); set 4 is COMM 2; set 101 is
    // COMM 2 and 3; the region of set 103 is 2; set 104 is both regions.
    place(1, {3, 1});
    place(2, {2});
    place(191, {1, 3});
    place(193, {2, 3});
    place(202, {2});
    place(205, {1, 2});
    place(3446, {0, 0});  // FnG's membership over set 99
    place(3447, {2});     // FnG tests set 98 at element 2
    place(3453, {1, 2});  // set 910 in set 3 ...
    place(3454, {2, 2});  // ... both sent to element 2 of set 98
    // The nodes of set 913: set 101 at 1-2, set 99 at 3-4, set 98 at 5-6, set 914 at 7-8, set 86 at 9.
    place(3485, {1, 2});
    place(3474, {3, 4});
    place(3484, {5, 6});
    place(3511, {7, 8});
    place(3475, {9});
    place(3512, {1, 2});
    place(3515, {1, 2});
    place(3518, {1, 2});
    // COSTSUM's third set: VDFP at 1, endowments at 2-3, VMFP at 4, PTAX at 5; GDPINC's second set:
    // endowments at 1-2, net taxes at 3.
    place(3519, {2, 3});
    place(3537, {1, 2});
    place(3555, {1});
    place(3556, {4});
    place(3557, {5});
    place(3558, {3});
    doig.allocate(11700);
    for (std::int32_t i = 1; i <= 11700; ++i) doig(i) = "y";
    vqinc1::echo1 = true;
    vqinc1::prelim = false;
    vqinc1::runtss = false;  // sets are not worked out at run time: a set formula writes in place
    vqinc1::zdzval = vqinc1::ndzval = 0.0F;
    xqrun1::rcpueachact = false;
    xqrun1::fstpas = false;
    psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
    run_frame::formula_args().fstpas = true;
    run_frame::formula_args().rangetested = false;
    allocate_all();
    calls.clear();
    formula_services::services = frames_test::recording();
  }
  void TearDown() override {
    run_frame::formula_args().fstpas = false;
    run_frame::formula_args().rangetested = false;
    formula_services::services = formula_services::standard();
    store_registry::reset_for_tests(fenmor_store::registry);
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = vqinc6::nssmp = 0;
    RunCapture::TearDown();
  }
  static void place(std::int32_t subset, std::initializer_list<std::int64_t> entries) {
    jqxqcom1::ssmpst(subset) = vqinc6::nssmp + 1;
    for (const auto e : entries) vqinc6::ssmp(++vqinc6::nssmp) = e;
  }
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
  static std::int64_t count(std::string_view prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
  // The calls between the memory calls of statement ig.
  static std::vector<std::string> inside(std::int32_t ig) {
    const auto b = std::find(calls.begin(), calls.end(), "mem< " + std::to_string(ig));
    const auto e = std::find(b, calls.end(), "mem> " + std::to_string(ig));
    return std::vector<std::string>(b, e);
  }
  static bool has(const std::vector<std::string>& v, std::string_view prefix) {
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
};

}  // namespace pass4_test
