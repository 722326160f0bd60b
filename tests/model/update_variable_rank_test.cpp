// An UPDATE reads a variable through the pointer member of the variable's own rank: the model store
// points the other members at one-element dummies, which must not be taken for its values.
#include <gtest/gtest.h>

#include <vector>

#include "model/updates/update_pass.hpp"
#include "runtime/hooks.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/support/run_capture.hpp"

namespace {

std::vector<float> dummy{-7.0F};
std::vector<float> values{1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F};

// Variable 1 over three sets (1 x 2 x 3), its rank-1 member a one-element dummy, as the store serves it.
void serve(std::int32_t, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, xqbas1::tpcsvcipointers&,
           xqbas1::tpcscpointers&, ErrorText&) {
  cvrp.prvalues1 = FArrayView<float, 1>(dummy.data(), {FBounds{1, 1}});
  cvrp.prvalues3 = FArrayView<float, 3>(values.data(), {FBounds{1, 1}, FBounds{1, 2}, FBounds{1, 3}});
}

class UpdateVariableRank : public test_support::RunCapture {
 protected:
  void TearDown() override {
    runtime_hooks::reset_for_tests();
    jqxqcom1::vcnind.deallocate();
    RunCapture::TearDown();
  }
};

TEST_F(UpdateVariableRank, TheMemberOfTheVariablesRankHoldsItsValues) {
  runtime_hooks::xqvtp = &serve;
  jqxqcom1::vcnind.allocate(1);
  jqxqcom1::vcnind(1) = 3;
  ErrorText e;
  const update_pass::Context x{0, "", 0, {}, {}, e};
  const update_pass::Values v = x.var(1);
  ASSERT_EQ(v.size(), 6);
  EXPECT_EQ(v(1), 1.0F);
  EXPECT_EQ(v(6), 6.0F);
}

}  // namespace
