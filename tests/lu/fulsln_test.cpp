// Tests of the full solution vectors of a step: from the closure lists (total) and from the closure codes
// (a subtotal).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "lu/fulsln.hpp"
#include "lu/lu_work.hpp"
#include "tests/support/run_capture.hpp"

namespace {

template <typename T>
FArrayView<const T, 1> cv(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

// Four variables: v1 wholly endogenous (3), v2 partly endogenous with one shock (4), v3 wholly shocked (2),
// v4 partly endogenous (3). The lists hold entries only for the partial variables.
struct Closure {
  std::vector<std::int32_t> ncomp = {3, 4, 2, 3}, endcmp = {3, 2, 0, 1}, excmp = {0, 2, 2, 2}, shcmp = {0, 1, 2, 0};
  std::vector<std::int32_t> endlst = {1, 3, 2}, exlst = {2, 4, 1, 3}, shlst = {4};
  std::vector<float> endsol = {11, 12, 13, 14, 15, 16}, shock = {101, 102, 103};
  // Closure codes column 1, and a subtotal column holding the shocks of v2 and the first of v3.
  std::string codes = "nnnnxnsssxnx", subtotal = "      ss    ", empty_subtotal = "            ";
  std::vector<FixedText<1>> shenv;
  const std::vector<float> total = {11, 12, 13, 14, 0, 15, 101, 102, 103, 0, 16, 0};

  FArrayView<const FixedText<1>, 2> codes_view(const std::string& second) {
    shenv.clear();
    for (const std::string& col : {codes, second})
      for (char ch : col) shenv.emplace_back(std::string(1, ch));
    return FArrayView<const FixedText<1>, 2>(shenv.data(), {FBounds{1, 12}, FBounds{1, 2}});
  }
};

std::vector<float> full_total(Closure& c) {
  std::vector<float> ful(12, -1.0f);
  ErrorText errmes;
  lu_solve::fulsln(4, cv(c.ncomp), cv(c.endcmp), cv(c.excmp), cv(c.shcmp), 3, cv(c.endlst), cv(c.exlst),
                   cv(c.shlst), 3, 3, cv(c.shock), 6, cv(c.endsol), 12, lu_work::view(ful), errmes);
  return ful;
}

std::vector<float> full_subtotal(Closure& c, const std::string& column, std::int32_t ksubto,
                                 std::int32_t totrow = 6) {
  std::vector<float> ful(12, -1.0f);
  ErrorText errmes;
  lu_solve::xqfssb(3, 3, cv(c.shock), 6, totrow, cv(c.endsol), 12, 12, lu_work::view(ful), 1, 1, ksubto,
                   c.codes_view(column), errmes);
  return ful;
}

class FullSolution : public test_support::RunCapture {};

TEST_F(FullSolution, TotalFromTheClosureLists) {
  Closure c;
  EXPECT_EQ(full_total(c), c.total);
}

TEST_F(FullSolution, SubtotalsFromTheClosureCodes) {
  Closure c;
  EXPECT_EQ(full_subtotal(c, c.subtotal, 1), c.total);  // column 1 marks every shock
  const std::vector<float> part = {11, 12, 13, 14, 0, 15, 101, 102, 0, 0, 16, 0};
  EXPECT_EQ(full_subtotal(c, c.subtotal, 2), part);
  const std::vector<float> none = {11, 12, 13, 14, 0, 15, 0, 0, 0, 0, 16, 0};
  EXPECT_EQ(full_subtotal(c, c.empty_subtotal, 2), none);
}

TEST_F(FullSolution, CountMismatchStops) {
  Closure c;
  // One endogenous value fewer than the codes name: no read past the solution, then the stop.
  EXPECT_EQ(status_of([&] { full_subtotal(c, c.subtotal, 2, 5); }), 4);
  bool named = false;
  for (const auto& l : cap.terminal) named = named || l.find("(E--TYPE: 1  POSITION: 360)") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
