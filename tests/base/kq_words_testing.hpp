// Shared by the tests of the general utilities: a fixture with a fresh run state and a captured
// console, the status of a run that ends, and 1-based views over test arrays.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/farray.hpp"
#include "base/core/run_end.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/run/machine_facts.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/vector_views.hpp"

namespace util_testing {

class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    m_ieee::reset_ieee();
    scope_ = std::make_unique<console::ScopedConsole>(cap);
  }
  void TearDown() override { scope_.reset(); }
  // Every terminal line, each ended by "\n".
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
  console::CapturingConsole cap;

 private:
  std::unique_ptr<console::ScopedConsole> scope_;
};

// The exit status of the run ended inside f, or -1 when f returned.
template <typename F>
int run_end_status(F&& f) {
  try {
    f();
  } catch (const RunEnd& e) {
    return e.status;
  }
  return -1;
}

using vector_views::cview;
using vector_views::view;

}  // namespace util_testing
