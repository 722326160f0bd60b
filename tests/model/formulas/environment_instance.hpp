// A small instance for the formula groups m00172 to m00182: every set of the groups with two or
// three elements unless a test sizes it, subset maps placed by hand, the coefficients the groups
// touch allocated over those sizes, and the formula services recording their calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/formulas/environment_groups.hpp"
#include "model/main/run_frame.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_c14.hpp"
#include "tests/model/formulas/formula_instance.hpp"
#include "tests/model/store_arrays.hpp"

namespace environment_test {

using frames_test::calls;

using formulas_test::alloc;

// Allocates coefficient csno over the current set sizes (zero-filled).
inline void allocate_coefficient(std::int32_t csno) {
  model_test::with_coefficient(csno, [](auto& a, const store_registry::entry& e) { model_test::allocate_zero(a, e); });
}
// Every coefficient the groups m00172 to m00182 read or write.
inline void allocate_environment() {
  for (const std::int32_t c : {14, 19, 20, 32, 33, 34, 35, 37, 40, 41, 42, 45, 46, 47, 50, 174, 176})
    allocate_coefficient(c);
  for (std::int32_t c = 995; c <= 1106; ++c)
    if (c != 1098 && c != 1100) allocate_coefficient(c);
}

class Instance : public formulas_test::Instance {
 protected:
  static constexpr std::int32_t sets = 910, subsets = 3440, statements = 11040;
  Instance()
      : formulas_test::Instance(
            {.sets = sets, .set_size = 2, .subsets = subsets, .map_entries = 4000, .statements = statements}) {}
  void TearDown() override {
    if (HasFailure())
      for (const auto& l : cap.terminal) std::printf("terminal: %s\n", l.c_str());
    if (HasFailure() && std::getenv("PASS3_CALLS") != nullptr)
      for (const auto& l : calls) std::printf("call: %s\n", l.c_str());
    formulas_test::Instance::TearDown();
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
  static bool called(std::string_view text) { return std::find(calls.begin(), calls.end(), text) != calls.end(); }
  // The first problem code xqier received, 0 when none.
  static std::int32_t problem_code() {
    for (const auto& s : calls)
      if (s.rfind("xqier ", 0) == 0) return std::stoi(s.substr(6));
    return 0;
  }
  // The problem code that statement ig's routine reported, 0 when none.
  static std::int32_t code_of(std::int32_t ig) {
    for (const auto& s : inside(ig))
      if (s.rfind("xqier ", 0) == 0) return std::stoi(s.substr(6));
    return 0;
  }
  bool terminal_has(std::string_view text) const {
    return std::any_of(cap.terminal.begin(), cap.terminal.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  static model_program::FormulaArgs& args() { return run_frame::formula_args(); }
};

// m00172's table with `body` in place of the bodies of block T's routines and the CURASS routines
// (s02015 to s02030), whose own bodies read the nest block's coefficients; the rest as generated.
class StubbedBlockT {
 public:
  explicit StubbedBlockT(formula_frame::Body body) {
    const group_runner::Group& g = environment_groups::m00172_table();
    steps_.assign(g.steps.begin(), g.steps.end());
    for (group_runner::Step& s : steps_) {
      if (s.rows.empty() || s.rows.front().formula < 2015 || s.rows.front().formula > 2030) continue;
      auto& rows = rows_.emplace_back(s.rows.begin(), s.rows.end());
      for (formula_frame::Row& r : rows) r.body = body;
      s.rows = rows;
    }
    group_ = {g.number, steps_};
  }
  const group_runner::Group& group() const { return group_; }

 private:
  std::deque<std::vector<formula_frame::Row>> rows_;
  std::vector<group_runner::Step> steps_;
  group_runner::Group group_;
};

}  // namespace environment_test
