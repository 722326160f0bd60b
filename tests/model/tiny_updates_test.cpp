// Tests of the tiny model's update list: N Euler steps of a 10 per cent rise of X in equal level
// increments, with y = 2 x (Y = X squared), move X to 1.1 and Y to 1.1 (11N + 1) / (10N + 1).
#include "tests/model/tiny/tiny_updates.hpp"

#include <gtest/gtest.h>

#include "cmf/run_records.hpp"
#include "model/main/run_frame.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/update_storage.hpp"

namespace {

class TinyUpdates : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    test_support::install_update_storage();
    test_support::update_tables(2, 1, 0, 1);
    run_frame::update_args().errmes.clear();
    vqinc1::echo1 = false;
  }
  void TearDown() override {
    runtime_hooks::reset_for_tests();
    tables_hooks::reset_for_tests();
    tables_reset_for_tests();
    RunCapture::TearDown();
  }
};

TEST_F(TinyUpdates, EulerStepsFollowTheClosedForm) {
  for (std::int32_t n : {1, 2, 3, 5, 10}) {
    SCOPED_TRACE(n);
    vqinc1::method = "euler";
    xqrun1::nstep = n;
    auto& X = test_support::stored_coefficients[1].r;
    auto& Y = test_support::stored_coefficients[2].r;
    X = {1.0F};
    Y = {1.0F};
    for (std::int32_t c : {1, 2}) {
      test_support::stored_updates[c].r = {0.0F};
      jqxqcom1::cssize(c) = 1;
    }
    for (std::int32_t k = 1; k <= n; ++k) {
      xqrun1::kstep = k;
      // This step's solution: X rises by 0.1 / N, y = 2 x.
      const float x = static_cast<float>(100.0 * (0.1 / n) / X[0]);
      test_support::stored_variables[1].r = {x};
      test_support::stored_variables[2].r = {2.0F * x};
      tiny_updates::update_group(run_frame::update_args());
      // The next pass starts from the updated values.
      X = test_support::stored_updates[1].r;
      Y = test_support::stored_updates[2].r;
    }
    EXPECT_NEAR(X[0], 1.1, 1e-6);
    EXPECT_NEAR(Y[0], 1.1 * (11.0 * n + 1.0) / (10.0 * n + 1.0), 1e-6);
  }
}

}  // namespace
