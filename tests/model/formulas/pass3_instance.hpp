// A small instance for the formula groups m00172 to m00182: every set of the groups with two or
// three elements unless a test sizes it, subset maps placed by hand, the coefficients the groups
// touch allocated over those sizes, and the formula services recording their calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/main/run_frame.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_c14.hpp"
#include "tests/model/frames/formula_instance.hpp"

namespace pass3_test {

using frames_test::calls;

template <typename T, std::size_t R, typename... N>
void alloc(FArray<T, R>& a, N... n) {
  a.allocate(static_cast<std::int64_t>(n)...);
  std::fill(a.data(), a.data() + a.size(), T{});
}

inline void allocate_over(std::monostate, const std::array<FBounds, 7>&) {}
template <typename T, std::size_t R>
void allocate_over(FArray<T, R>* a, const std::array<FBounds, 7>& b) {
  std::array<FBounds, R> ab{};
  std::copy_n(b.begin(), R, ab.begin());
  a->allocate_bounds(ab);
  std::fill(a->data(), a->data() + a->size(), T{});
}
// Allocates coefficient csno over the current set sizes (zero-filled); a one-element one gets 1.
inline void allocate_coefficient(std::int32_t csno) {
  const store_registry::entry* e = store_views::coefficient(csno);
  ASSERT_NE(e, nullptr) << csno;
  std::array<FBounds, 7> b{};
  for (std::int32_t k = 0; k < 7; ++k) {
    const auto& x = e->extents[static_cast<std::size_t>(k)];
    const std::int64_t n = k >= e->rank ? 1 : x.set > 0 ? std::max<std::int32_t>(jqxqcom1::ssz(x.set), 0) : x.constant;
    b[static_cast<std::size_t>(k)] = FBounds{1, n};
  }
  std::visit([&](auto a) { allocate_over(a, b); }, e->array);
}
// Every coefficient the groups m00172 to m00182 read or write.
inline void allocate_pass3() {
  for (const std::int32_t c : {14, 19, 20, 32, 33, 34, 35, 37, 40, 41, 42, 45, 46, 47, 50, 174, 176})
    allocate_coefficient(c);
  for (std::int32_t c = 995; c <= 1106; ++c)
    if (c != 1098 && c != 1100) allocate_coefficient(c);
}

class Instance : public test_support::RunCapture {
 protected:
  static constexpr std::int32_t sets = 910, subsets = 3440, statements = 11040;
  void SetUp() override {
    RunCapture::SetUp();
    using namespace jqxqcom1;
    numst = mmnst = sets;
    ssz.allocate(sets);
    for (std::int32_t k = 1; k <= sets; ++k) ssz(k) = 2;
    numss = mmnss = subsets;
    ssmpst.allocate(subsets);
    for (std::int32_t k = 1; k <= subsets; ++k) ssmpst(k) = no_subset_map;
    vqinc6::ssmp.allocate(4000);
    vqinc6::dssmp = 4000;
    vqinc6::nssmp = 0;
    doig.allocate(statements);
    for (std::int32_t i = 1; i <= statements; ++i) doig(i) = "y";
    vqinc1::echo1 = true;
    vqinc1::prelim = false;
    vqinc1::runtss = true;
    vqinc1::zdzval = vqinc1::ndzval = 0.0F;
    xqrun1::rcpueachact = false;
    xqrun1::fstpas = false;
    psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
    run_frame::formula_args().fstpas = true;
    calls.clear();
    formula_services::services = frames_test::recording();
  }
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : cap.terminal) std::printf("terminal: %s\n", l.c_str());
    if (HasFailure() && std::getenv("PASS3_CALLS") != nullptr)
      for (const auto& l : calls) std::printf("call: %s\n", l.c_str());
    run_frame::formula_args().fstpas = false;
    formula_services::services = formula_services::standard();
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = vqinc6::nssmp = 0;
    RunCapture::TearDown();
  }
  // Subset map k holds the entries (behind the maps placed so far).
  static void place(std::int32_t subset, std::initializer_list<std::int64_t> entries) {
    jqxqcom1::ssmpst(subset) = vqinc6::nssmp + 1;
    for (const auto e : entries) vqinc6::ssmp(++vqinc6::nssmp) = e;
  }
  // Map k is the identity 1 .. n.
  static void identity(std::int32_t subset, std::int32_t n) {
    jqxqcom1::ssmpst(subset) = vqinc6::nssmp + 1;
    for (std::int32_t j = 1; j <= n; ++j) vqinc6::ssmp(++vqinc6::nssmp) = j;
  }
  static std::int64_t entry(std::int32_t subset, std::int32_t j) { return vqinc6::ssmp(jqxqcom1::ssmpst(subset) + j - 1); }
  static std::vector<std::int64_t> entries(std::int32_t subset, std::int32_t n) {
    std::vector<std::int64_t> v;
    for (std::int32_t j = 1; j <= n; ++j) v.push_back(entry(subset, j));
    return v;
  }
  static std::int64_t count(std::string_view prefix) {
    return std::count_if(calls.begin(), calls.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
  }
  static bool called(std::string_view text) { return std::find(calls.begin(), calls.end(), text) != calls.end(); }
  // The first problem code xqier received, 0 when none.
  static std::int32_t problem_code() {
    for (const auto& s : calls)
      if (s.rfind("xqier ", 0) == 0) return std::stoi(s.substr(6));
    return 0;
  }
  // The problem code that statement ig's routine reported, 0 when none.
  static std::int32_t code_of(std::int32_t ig) {
    const auto b = std::find(calls.begin(), calls.end(), "mem< " + std::to_string(ig));
    const auto e = std::find(b, calls.end(), "mem> " + std::to_string(ig));
    for (auto it = b; it != e; ++it)
      if (it->rfind("xqier ", 0) == 0) return std::stoi(it->substr(6));
    return 0;
  }
  bool terminal_has(std::string_view text) const {
    return std::any_of(cap.terminal.begin(), cap.terminal.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  static model_program::FormulaArgs& args() { return run_frame::formula_args(); }
};

}  // namespace pass3_test
