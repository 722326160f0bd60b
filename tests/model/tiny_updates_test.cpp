// Tests of the tiny model's update list: N Euler steps of a 10 per cent rise of X in equal level
// increments, with y = 2 x (Y = X squared), move X to 1.1 and Y to 1.1 (11N + 1) / (10N + 1); midpoint
// and Gragg passes, through the Data Work file, follow the levels recurrence of the leapfrog.
#include "tests/model/tiny/tiny_updates.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/fio/fio.hpp"
#include "lu/run_units.hpp"
#include "solver/data_work_file.hpp"
#include "tests/support/scratch_dir.hpp"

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
    // Two single values, as the Data Work file writer's size and rank routines see them.
    using namespace jqxqcom1;
    for (auto* a : {&csnind, &csstnp, &cschlen}) a->allocate(numcs);
    csstn.allocate(numcs);
    csow.allocate(numcs);
    for (std::int32_t c = 1; c <= numcs; ++c) {
      csnind(c) = cschlen(c) = 0;
      csstnp(c) = 1;
      csstn(c) = 0;
      csow(c) = false;
    }
    run_frame::update_args().errmes.clear();
    vqinc1::echo1 = false;
  }
  // One pass of step k: the step's solution from the current X (it rises by h), the update group,
  // the Data Work file for the next pass, then the updated values become the current ones.
  void pass(std::int32_t k, double h, bool store) {
    auto& X = test_support::stored_coefficients[1].r;
    auto& Y = test_support::stored_coefficients[2].r;
    xqrun1::kstep = k;
    const float x = static_cast<float>(100.0 * h / X[0]);
    test_support::stored_variables[1].r = {x};
    test_support::stored_variables[2].r = {2.0F * x};
    tiny_updates::update_group(run_frame::update_args());
    ErrorText e;
    if (store) xqwdwk(xqun1::dwkun, true, 200, e);
    ASSERT_TRUE(e.blank()) << e.view();
    X = test_support::stored_updates[1].r;
    Y = test_support::stored_updates[2].r;
  }
  void start(std::int32_t n) {
    xqrun1::nstep = n;
    test_support::stored_coefficients[1].r = {1.0F};
    test_support::stored_coefficients[2].r = {1.0F};
    for (std::int32_t c : {1, 2}) {
      test_support::stored_updates[c].r = {0.0F};
      jqxqcom1::cssize(c) = 1;
    }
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
    start(n);
    for (std::int32_t k = 1; k <= n; ++k) pass(k, 0.1 / n, false);
    EXPECT_NEAR(test_support::stored_coefficients[1].r[0], 1.1, 1e-6);
    EXPECT_NEAR(test_support::stored_coefficients[2].r[0], 1.1 * (11.0 * n + 1.0) / (10.0 * n + 1.0), 1e-6);
  }
}

// h = 0.1 / N, X_k = 1 + k h, Y_0 = 1, Y_1 = 1 + 2h, Y_k = Y_k-2 + 4h Y_k-1 / X_k-1; Gragg's last
// pass (Y_N-1 + Y_N + 2h Y_N / X_N) / 2.
TEST_F(TinyUpdates, MidpointAndGraggFollowTheLeapfrog) {
  ScratchDir dir;
  fio::OpenSpec spec;
  spec.file = dir.file("dwk.dat");
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  spec.recl = 800;
  xqun1::dwkun = 72;
  ASSERT_EQ(fio::open(xqun1::dwkun, spec), 0);
  jqxqcom1::dwkpos(1) = 1;
  jqxqcom1::dwkpos(2) = 3;
  for (const char* method : {"midpt", "gragg"})
    for (std::int32_t n : {2, 4, 6}) {
      SCOPED_TRACE(std::string(method) + " " + std::to_string(n));
      const bool gragg = std::string_view(method) == "gragg";
      vqinc1::method = method;
      const double h = 0.1 / n;
      std::vector<double> y{1.0, 1.0 + 2.0 * h};
      for (std::int32_t k = 2; k <= n; ++k)
        y.push_back(y[static_cast<std::size_t>(k - 2)] + 4.0 * h * y[static_cast<std::size_t>(k - 1)] / (1.0 + (k - 1) * h));
      const double yn = y.back();
      const double expected = gragg ? (y[static_cast<std::size_t>(n - 1)] + yn + 2.0 * h * yn / (1.0 + n * h)) / 2.0 : yn;
      start(n);
      const int status = status_of([&] {
        for (std::int32_t k = 1; k <= (gragg ? n + 1 : n); ++k) pass(k, h, true);
      });
      ASSERT_EQ(status, -1) << [&] {
        std::string t;
        for (const auto& l : cap.terminal) t += l + "\n";
        return t;
      }();
      EXPECT_NEAR(test_support::stored_coefficients[1].r[0], 1.1, 1e-6);
      EXPECT_NEAR(test_support::stored_coefficients[2].r[0], expected, 1e-6);
    }
  fio::close(xqun1::dwkun);
  xqun1::dwkun = 0;
}

}  // namespace
