// The base of the formula groups' small instances: sets of the given sizes, subset maps placed by
// hand behind each other, every statement's do-flag "y", the first pass with the echo on, the
// formula services recording their calls; and the helpers that read the calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/main/run_frame.hpp"
#include "tests/model/frames/formula_instance.hpp"
#include "tests/model/set_tables.hpp"

namespace formulas_test {

using frames_test::calls;

// a allocated with the extents n..., every value 0.
template <typename T, std::size_t R, typename... N>
void alloc(FArray<T, R>& a, N... n) {
  a.allocate(static_cast<std::int64_t>(n)...);
  std::fill(a.data(), a.data() + a.size(), T{});
}

// Subset `subset`'s map holds `entries`.
struct Placement {
  std::int32_t subset;
  std::vector<std::int64_t> entries;
};

// The tables of an instance: `sets` sets of `set_size` elements but those `sizes` gives, `subsets`
// subsets with room for `map_entries` map entries, the maps of `placements` placed in that order, and
// `statements` statements.
struct Layout {
  std::int32_t sets = 0;
  std::int32_t set_size = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {};
  std::int32_t subsets = 0;
  std::int64_t map_entries = 0;
  std::vector<Placement> placements = {};
  std::int32_t statements = 0;
  bool runtss = true;  // sets worked out at run time
};

class Instance : public test_support::RunCapture {
 protected:
  explicit Instance(Layout layout) : layout_(std::move(layout)) {}
  void SetUp() override {
    RunCapture::SetUp();
    model_test::size_sets(layout_.sets, layout_.set_size);
    model_test::set_sizes(layout_.sizes);
    model_test::unmapped_subsets(layout_.subsets, layout_.map_entries);
    for (const Placement& p : layout_.placements) model_test::place(p.subset, p.entries);
    model_test::all_statements(layout_.statements);
    model_test::set_run_flags({.echo = true, .prelim = false, .runtss = layout_.runtss, .fstpas = true});
    allocate_arrays();
    calls.clear();
    formula_services::services = frames_test::recording();
  }
  void TearDown() override {
    run_frame::formula_args().fstpas = false;
    formula_services::services = formula_services::standard();
    model_test::release_tables();
    RunCapture::TearDown();
  }
  // The arrays the instance's groups touch, once the tables are in place.
  virtual void allocate_arrays() {}

  static void place(std::int32_t subset, std::initializer_list<std::int64_t> entries) {
    model_test::place(subset, entries);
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

 private:
  Layout layout_;
};

}  // namespace formulas_test
