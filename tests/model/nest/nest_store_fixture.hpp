// The fixture of the nest tests that run routines through the formula frame on the store's arrays: set
// and subset tables of a given size (every set empty, every subset map at a fixed slot of its own), all
// do-flags "y", the preliminary pass without run-time subsets, the formula services recording; and the
// store's single-precision arrays by number.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <type_traits>
#include <variant>

#include "model/store/gen/fenmor_store.hpp"
#include "tests/model/frames/formula_instance.hpp"

namespace nest_test {

// Calls f(array, entry) with the single-precision array of coefficient n.
template <typename F>
void with_array(std::int32_t n, F&& f) {
  const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, n);
  ASSERT_NE(e, nullptr) << n;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) {
          if constexpr (std::is_same_v<std::remove_pointer_t<decltype(a->data())>, float>) f(*a, *e);
        }
      },
      e->array);
}

// The array over the current sizes of its extents' sets, every value `fill`.
template <std::size_t R>
void allocate(FArray<float, R>& a, const store_registry::entry& e, float fill) {
  std::array<FBounds, R> b{};
  for (std::size_t k = 0; k < R; ++k) {
    const store_registry::extent& x = e.extents[k];
    b[k] = FBounds{1, e.rank == 0 ? 1 : x.set > 0 ? jqxqcom1::ssz(x.set) : x.constant};
  }
  if (a.allocated()) a.deallocate();
  a.allocate_bounds(b);
  for (std::int64_t k = 0; k < a.size(); ++k) a.data()[k] = fill;
}

inline void allocate_coef(std::int32_t n, float fill = -1.0F) {
  with_array(n, [&](auto& a, const store_registry::entry& e) { allocate(a, e, fill); });
}

inline float* values(std::int32_t n) {
  float* out = nullptr;
  with_array(n, [&](auto& a, const store_registry::entry&) { out = a.data(); });
  return out;
}

class StoreFixture : public test_support::RunCapture {
 protected:
  // nsets sets of size 0 and nsubsets subsets whose maps start `room` entries apart (from position room),
  // every map entry `fill`; with room 0 no subset has a map yet and the maps hold `entries` entries.
  void tables(std::int32_t nsets, std::int32_t nsubsets, std::int64_t room, std::int64_t fill, std::int64_t entries = 0) {
    using namespace jqxqcom1;
    numst = mmnst = nsets;
    ssz.allocate(nsets);
    for (std::int32_t k = 1; k <= nsets; ++k) ssz(k) = 0;
    numss = mmnss = nsubsets;
    ssmpst.allocate(nsubsets);
    for (std::int32_t k = 1; k <= nsubsets; ++k) ssmpst(k) = room > 0 ? room * k : no_subset_map;
    vqinc6::ssmp.allocate(room > 0 ? room * (nsubsets + 1) : entries);
    for (std::int64_t p = 1; p <= vqinc6::ssmp.size(); ++p) vqinc6::ssmp(p) = fill;
    vqinc6::dssmp = vqinc6::ssmp.size();
    vqinc6::nssmp = 0;
  }
  void SetUp() override {
    RunCapture::SetUp();
    jqxqcom1::doig.allocate(10400);
    for (std::int32_t i = 1; i <= 10400; ++i) jqxqcom1::doig(i) = "y";
    vqinc1::echo1 = false;
    vqinc1::prelim = true;
    vqinc1::runtss = false;
    vqinc1::zdzval = vqinc1::ndzval = 0.0F;
    xqrun1::rcpueachact = false;
    psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
    frames_test::calls.clear();
    formula_services::services = frames_test::recording();
  }
  void TearDown() override {
    formula_services::services = formula_services::standard();
    store_registry::reset_for_tests(fenmor_store::registry);
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = vqinc6::nssmp = 0;
    vqinc1::runtss = false;
    RunCapture::TearDown();
  }
  static std::int64_t map(std::int32_t subset, std::int64_t j) {
    return vqinc6::ssmp(jqxqcom1::ssmpst(subset) + j - 1);
  }
};

}  // namespace nest_test
