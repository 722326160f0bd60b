// A test fixture with a fresh run state, a capturing console and every model table freed.
#pragma once

#include <string>
#include <string_view>

#include "tables/tables_reset.hpp"
#include "tests/support/run_capture.hpp"

namespace tables_test {

class TablesTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    tables_reset_for_tests();
  }
  void TearDown() override {
    tables_reset_for_tests();
    RunCapture::TearDown();
  }
  // True when the output holds the error-return line of ROUTINE and a message beginning TEXT.
  bool error_says(std::string_view routine, std::string_view text) const {
    std::string line = "(ERROR RETURN FROM ROUTINE:";
    line.append(routine).append(")");
    std::string message = "(";
    message.append(text);
    return cap.out.find(line) != std::string::npos && cap.out.find(message) != std::string::npos;
  }
  // A fresh run and freed tables, for each row of a table of cases.
  static void fresh_tables() {
    test_support::fresh_run_state();
    tables_reset_for_tests();
  }
};

}  // namespace tables_test
