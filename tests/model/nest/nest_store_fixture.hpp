// The fixture of the nest tests that run routines through the formula frame on the store's arrays: set
// and subset tables of a given size (every set empty, every subset map at a fixed slot of its own), all
// do-flags "y", the preliminary pass without run-time subsets, the formula services recording; and the
// store's single-precision arrays by number.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "model/store/gen/fenmor_store.hpp"
#include "tests/model/frames/formula_instance.hpp"
#include "tests/model/set_tables.hpp"
#include "tests/model/store_arrays.hpp"

namespace nest_test {

using model_test::values;

// Coefficient n (single precision) over the current sizes of its extents' sets, every value `fill`.
inline void allocate_coef(std::int32_t n, float fill = -1.0F) {
  model_test::with_coefficient(n, [&](auto& a, const store_registry::entry& e) {
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(a.data())>, float>)
      model_test::allocate_at_sizes(a, e, [&](float, std::int64_t) { return fill; });
  });
}

class StoreFixture : public test_support::RunCapture {
 protected:
  // nsets sets of size 0 and nsubsets subsets whose maps start `room` entries apart (from position room),
  // every map entry `fill`; with room 0 no subset has a map yet and the maps hold `entries` entries.
  void tables(std::int32_t nsets, std::int32_t nsubsets, std::int64_t room, std::int64_t fill, std::int64_t entries = 0) {
    model_test::size_sets(nsets, 0);
    model_test::unmapped_subsets(nsubsets, room > 0 ? room * (nsubsets + 1) : entries);
    for (std::int64_t p = 1; p <= vqinc6::ssmp.size(); ++p) vqinc6::ssmp(p) = fill;
    if (room > 0)
      for (std::int32_t k = 1; k <= nsubsets; ++k) jqxqcom1::ssmpst(k) = room * k;
  }
  void SetUp() override {
    RunCapture::SetUp();
    model_test::all_statements(10400);
    model_test::set_run_flags({.echo = false, .prelim = true, .runtss = false});
    frames_test::calls.clear();
    formula_services::services = frames_test::recording();
  }
  void TearDown() override {
    formula_services::services = formula_services::standard();
    store_registry::reset_for_tests(fenmor_store::registry);
    model_test::release_tables();
    vqinc1::runtss = false;
    RunCapture::TearDown();
  }
  static std::int64_t map(std::int32_t subset, std::int64_t j) {
    return vqinc6::ssmp(jqxqcom1::ssmpst(subset) + j - 1);
  }
};

}  // namespace nest_test
