// A test fixture with a fresh run state and a capturing console, and the exit status of a run end.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/output/kq_output.hpp"
#include "base/core/run_end.hpp"
#include "tests/support/fresh_state.hpp"

namespace test_support {

// Lines written to units other than the terminal, by unit.
inline std::map<int, std::vector<std::string>> captured_unit_lines;
inline int capture_unit_line(std::int32_t unit, std::string_view line) {
  captured_unit_lines[unit].emplace_back(line);
  return 0;
}

class RunCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh_run_state();
    captured_unit_lines.clear();
    kq_output::set_unit_line_writer(&capture_unit_line);
    console::install(&cap);
  }
  void TearDown() override {
    console::install(nullptr);
    kq_output::set_unit_line_writer(nullptr);
    fresh_run_state();
  }
  // The status of the RunEnd that f throws; -1 when it returns.
  static int status_of(const std::function<void()>& f) {
    try {
      f();
    } catch (const RunEnd& end) {
      return end.status;
    }
    return -1;
  }
  // True when a terminal line equals text.
  bool has_line(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l == text) return true;
    return false;
  }
  console::CapturingConsole cap;
};

}  // namespace test_support
