// Tests of the Newton correction variable's shock.
#include "solver/newton_shock.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Runs xqnwsh on small hand-made lists of variables and checks where the shock of the Newton
// variable lands and what happens to the others. Shocks lie back to back in variable order, so the
// position follows from the counts before it. The array starts as 10, 20, 30 and so on, which
// makes each untouched entry recognisable.
class NewtonShock : public test_support::RunCapture {
 protected:
  // Shocks of variables named as given with the shocked counts given; values 10, 20, ...
  std::vector<float> run(const std::vector<std::string>& names, const std::vector<std::int32_t>& counts,
                         const char* action, std::int32_t tshock = -1) {
    std::vector<FixedText<15>> nam(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) nam[i] = names[i];
    std::int32_t total = 0;
    for (std::int32_t c : counts) total += c;
    // At least one element exists even when the counts add up to zero, so the view never covers an
    // empty array.
    std::vector<float> shock(static_cast<std::size_t>(std::max(total, 1)));
    for (std::size_t i = 0; i < shock.size(); ++i) shock[i] = 10.0F * static_cast<float>(i + 1);
    ErrorText e;
    // A negative tshock passes the true total; another value lets a test claim fewer shocks than
    // the counts add up to.
    xqnwsh(action, static_cast<std::int32_t>(names.size()),
           FArrayView<const FixedText<15>, 1>(nam.data(), {FBounds{1, static_cast<std::int64_t>(nam.size())}}),
           FArrayView<const std::int32_t, 1>(counts.data(), {FBounds{1, static_cast<std::int64_t>(counts.size())}}),
           static_cast<std::int32_t>(shock.size()), tshock < 0 ? total : tshock, FArrayView<float, 1>(shock.data(), {FBounds{1, static_cast<std::int64_t>(shock.size())}}), e);
    return shock;
  }
};

TEST_F(NewtonShock, PositionAndActions) {
  EXPECT_EQ(run({"$del_Newton", "a"}, {1, 2}, "add"), (std::vector<float>{1, 20, 30}));
  // Three variables before it with 2, 0 and 5 shocked components: its shock is entry 8.
  const std::vector<float> added = run({"a", "b", "c", "$DEL_NEWTON", "d"}, {2, 0, 5, 1, 2}, "add");
  EXPECT_EQ(added, (std::vector<float>{10, 20, 30, 40, 50, 60, 70, 1, 90, 100}));
  // "add" leaves the other shocks alone, while "only" sets them to zero; both put 1 in entry 8.
  const std::vector<float> only = run({"a", "b", "c", "$del_Newton", "d"}, {2, 0, 5, 1, 2}, "only");
  EXPECT_EQ(only, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(NewtonShock, Stops) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::int32_t> counts;
    const char* action;
    std::int32_t tshock;
    const char* text;
  } cases[] = {
      {{"a", "b"}, {1, 1}, "add", -1, "(E-Newton variable not found)"},
      {{"a", "$del_Newton"}, {2, 1}, "add", 2, "(E-NBEF problem)"},
      {{"$del_Newton"}, {1}, "half", -1, "(E-Unexpected ACTION)"},
  };
  // In the second case the shock would be entry 3, after the two of "a", but tshock is 2.
  for (const Case& c : cases) {
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { run(c.names, c.counts, c.action, c.tshock); }), 4) << c.text;
    EXPECT_TRUE(has_line(std::string(" ") + c.text)) << c.text;
    test_support::fresh_run_state();
  }
}

}  // namespace
