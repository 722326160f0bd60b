// A fixture for the tests of the generated store's arrays: a fresh run with a capturing console,
// the store released before and after, and checks of the stops, the arrays and the pointer sets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "har/pointer_set.hpp"
#include "model/store/coef_alloc.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "model/store/store_registry.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/run_capture.hpp"

namespace test_support {

// One shape of a member table: the rank (0 for one element), the set of each dimension (0 for a
// dimension fixed at 1:1) and the numbers of that shape.
struct StoreShape {
  std::int32_t rank;
  std::vector<std::int32_t> sets;
  std::vector<std::int32_t> members;
};

template <typename T, std::size_t R>
constexpr std::size_t rank_of(FArray<T, R>*) {
  return R;
}

// The rank of an entry's array type (0 when it has none).
inline std::size_t array_rank(const store_registry::entry& e) {
  std::size_t r = 0;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) r = rank_of(a);
      },
      e.array);
  return r;
}

// The upper bounds of an entry's array, every lower bound being 1 (empty when not allocated).
inline std::vector<std::int64_t> store_extents(const store_registry::entry& e) {
  std::vector<std::int64_t> out;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) {
          if (!a->allocated()) return;
          for (std::size_t d = 1; d <= rank_of(a); ++d) {
            EXPECT_EQ(a->lbound(d), 1) << e.number;
            out.push_back(a->ubound(d));
          }
        }
      },
      e.array);
  return out;
}

// The first element's address of an entry's array (nullptr when not allocated or empty).
inline const void* store_data(const store_registry::entry& e) {
  const void* out = nullptr;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) out = a->data();
      },
      e.array);
  return out;
}

// The data address of member k (1..15) of a numeric set.
template <typename Set>
const void* member_data(const Set& p, std::int32_t k) {
  return xqbas1::member_elements(p, k).data();
}

// The four pointer sets of a caller, as it declares them (members referring to nothing).
struct PointerSets {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cscp;
  // True when members 1 to 7 of every numeric set and the character member show their dummies,
  // but for member `member` of set `set` ('r' or 'i'; ' ' for none); the character member is left
  // out when `chars` is false.
  bool dummies_but(char set, std::int32_t member, bool chars = true) const {
    const void* r[] = {xqbas1::tempra1.data(), xqbas1::tempra2.data(), xqbas1::tempra3.data(), xqbas1::tempra4.data(),
                       xqbas1::tempra5.data(), xqbas1::tempra6.data(), xqbas1::tempra7.data()};
    const void* d[] = {xqbas1::tempda1.data(), xqbas1::tempda2.data(), xqbas1::tempda3.data(), xqbas1::tempda4.data(),
                       xqbas1::tempda5.data(), xqbas1::tempda6.data(), xqbas1::tempda7.data()};
    const void* i[] = {xqbas1::tempia1.data(), xqbas1::tempia2.data(), xqbas1::tempia3.data(), xqbas1::tempia4.data(),
                       xqbas1::tempia5.data(), xqbas1::tempia6.data(), xqbas1::tempia7.data()};
    for (std::int32_t k = 1; k <= 7; ++k) {
      if (!(set == 'r' && k == member) && member_data(cvrp, k) != r[k - 1]) return false;
      if (!(set == 'i' && k == member) && member_data(cvip, k) != i[k - 1]) return false;
      if (member_data(cvdp, k) != d[k - 1]) return false;
    }
    return !chars || cscp.pcvalues1.data() == xqbas1::tempca1.data();
  }
};

class StoreFixture : public RunCapture {
 protected:
  static constexpr std::int32_t num_sets = 940;
  // A set of size 1, for a dimension fixed at 1:1.
  static constexpr std::int32_t unit_set = 931;

  void SetUp() override {
    RunCapture::SetUp();
    ErrorText e;
    jqxqcom1::allst("p", num_sets, e);
    for (std::int32_t s = 1; s <= num_sets; ++s) jqxqcom1::ssz(s) = 1;
  }
  void TearDown() override {
    store_alloc::fail_request = 0;
    store_registry::reset_for_tests(fenmor_store::registry);
    jqxqcom1::reset_coefficient_table_for_tests();
    jqxqcom1::reset_variable_table_for_tests();
    jqxqcom1::reset_set_tables_for_tests();
    RunCapture::TearDown();
  }

  // Gives the sets of the shapes distinct sizes 2, 3, ... in ascending set number.
  static void distinct_sizes(const std::vector<StoreShape>& shapes) {
    std::vector<std::int32_t> used;
    for (const StoreShape& s : shapes)
      for (std::int32_t k : s.sets)
        if (k > 0) used.push_back(k);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (std::size_t i = 0; i < used.size(); ++i) jqxqcom1::ssz(used[i]) = static_cast<std::int32_t>(i) + 2;
  }
  // The expected upper bounds of a shape at the current set sizes (0 for an empty dimension).
  static std::vector<std::int64_t> expected_extents(const StoreShape& s) {
    if (s.rank == 0) return {1};
    std::vector<std::int64_t> out;
    for (std::int32_t k : s.sets) out.push_back(k > 0 ? std::max(0, jqxqcom1::ssz(k)) : 1);
    return out;
  }

  // The number of stops that name routine `label` in their error-return line (blank-padded to
  // exactly 10 characters when `padded`).
  std::size_t stops_naming(std::string_view label, bool padded = true) const {
    const std::string name = padded ? std::string(label) + std::string(10 - label.size(), ' ') : std::string(label);
    const std::string head = cat_text("(ERROR RETURN FROM ROUTINE:", name, ")");
    std::size_t n = 0;
    for (std::size_t at = cap.out.find(head); at != std::string::npos; at = cap.out.find(head, at + 1)) ++n;
    return n;
  }
  // Runs the lookup on freshly initialised sets: member `slot` of cvrp views the entry's array
  // (its address and element count), every other member of cvrp and cvdp keeps its dummy, and
  // the error buffer is not written.
  static void expect_only_slot(
      const std::function<void(xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&, std::span<char>)>& lookup,
      const store_registry::entry& e, std::int32_t slot) {
    ErrorText unused;
    xqbas1::tpcsvcrpointers cvrp;
    xqbas1::tpcsvcdpointers cvdp;
    xqbas1::xqinitspv3(cvrp, unused);
    xqbas1::xqinitdpv3(cvdp, unused);
    const xqbas1::tpcsvcrpointers rdummies = cvrp;
    const xqbas1::tpcsvcdpointers ddummies = cvdp;
    char errmes[70];
    std::fill(std::begin(errmes), std::end(errmes), '#');
    lookup(cvrp, cvdp, errmes);
    for (std::int32_t k = 1; k <= 15; ++k) {
      EXPECT_EQ(member_data(cvrp, k), k == slot ? store_data(e) : member_data(rdummies, k)) << e.number << ' ' << k;
      EXPECT_EQ(member_data(cvdp, k), member_data(ddummies, k)) << e.number << ' ' << k;
    }
    std::int64_t count = 1;
    for (std::int64_t x : store_extents(e)) count *= x;
    EXPECT_EQ(static_cast<std::int64_t>(xqbas1::member_elements(cvrp, slot).size()), count) << e.number;
    EXPECT_EQ(std::string(errmes, 70), std::string(70, '#')) << e.number;
  }

  // The message of a failed allocation, as the 70-character buffer holds it.
  static constexpr std::string_view insufficient =
      "E-Insufficient memory, or, trying to allocate something already alloca";

  // f ends the run with the status, naming the routine (blank-padded to 10 characters when
  // `padded`) and the message.
  void expect_stop(const std::function<void()>& f, std::string_view label, std::string_view message, int status,
                   bool padded = true) {
    cap.out.clear();
    EXPECT_EQ(status_of(f), status) << label << ' ' << message;
    EXPECT_EQ(stops_naming(label, padded), 1u) << label << cap.out;
    EXPECT_NE(cap.out.find(cat_text("(", message, ")")), std::string::npos) << cap.out;
  }
};

}  // namespace test_support
