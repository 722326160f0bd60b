// The translator-only routines: each one's report lines and error text, and the capacity test of
// jqincp.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tables/translator_stubs.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

// Calls every routine in its case list through a lambda and compares the complete terminal output
// and the error text, which differ between routines only in the name. A second test covers jqincp,
// which reports nothing until the value needed exceeds the current one.
class Stubs : public tables_test::TablesTest {};

TEST_F(Stubs, EachReportsAndReturnsAnError) {
  struct Case {
    const char* name;
    std::function<void(ErrorText&)> call;
  };
  // Output arguments shared by the lambdas, captured by reference; their values are not checked
  // afterwards.
  bool flag = false;
  std::int32_t n = 0;
  const std::vector<Case> cases = {
      {"JQCDFA", [&](ErrorText& e) { jqcdfa(1, 2, true, e); }},
      {"JQCDSC", [&](ErrorText& e) { jqcdsc(e); }},
      {"JQSAOR", [&](ErrorText& e) {
         jqsaor(1, 2, 0, 1, 0, 3, "tok", 0, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, 0, {}, e);
       }},
      {"JQSCVI", [&](ErrorText& e) { jqscvi(1, 0, 0, {}, {}, 0, "DCSI", {}, e); }},
      {"JQSEL", [&](ErrorText& e) { jqsel(4, "line", e); }},
      {"JQSESC", [&](ErrorText& e) { jqsesc(true, flag, e); }},
      {"JQSGNL", [&](ErrorText& e) { jqsgnl(1, true, flag, "line", n, e); }},
      {"JQSGNT", [&](ErrorText& e) { jqsgnt(true, "t", "tok", "token", n, e); }},
      {"JQSGSC", [&](ErrorText& e) { jqsgsc(";", true, false, flag, flag, e); }},
      {"JQSME", [&](ErrorText& e) { jqsme(1, 2, e); }},
      {"JQSSE", [&](ErrorText& e) { jqsse(1, 2, e); }},
      {"JQSSNM", [&](ErrorText& e) { jqssnm(1, 2, e); }},
      {"JQTTK9", [&](ErrorText& e) { jqttk9(60, 0, "DIM", {}, 1, {}, {}, {}, 0, e); }},
      {"JQTMO", [&](ErrorText& e) { jqtmo(60, 0, "DIM", {}, 1, 1, 1, 0, e); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The comparison below is with the whole list of lines, so nothing from the previous routine
    // may remain.
    cap.terminal.clear();
    ErrorText e;
    c.call(e);
    EXPECT_EQ(e, ErrorText("E-Routine should not be called"));
    const std::string name(c.name);
    // The error-return line pads the routine name to six characters, so JQSEL is followed by one
    // blank before the bracket. The first message line uses the name without padding.
    const std::string field = (name + "      ").substr(0, 6);
    // Terminal lines as written, each after the carriage-control blank.
    const std::vector<std::string> expect = {
        " ",
        "  Subroutine '" + name + "' should not be called in this setting.",
        " ",
        "   (ERROR RETURN FROM ROUTINE: KQNCAL)",
        "   (E-Routine should not be called)",
        "   (ERROR RETURN FROM ROUTINE: " + field + ")",
    };
    EXPECT_EQ(cap.terminal, expect);
  }
}

TEST_F(Stubs, ParameterTestIsSilentWhenTheCapacitySuffices) {
  ErrorText e;
  // Equal values suffice; the parameter problem starts at one more than the capacity.
  jqincp(10, 10, "MMNSS", e);
  jqincp(3, 10, "MMNSS", e);
  EXPECT_TRUE(cap.terminal.empty());
  EXPECT_TRUE(e.blank());
  // The first argument is the value needed and the second the current one, which is why the
  // message asks for at least 12. The error return names INCPAR, not jqincp.
  EXPECT_EQ(status_of([&] { jqincp(12, 10, "MMNSS", e); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'MMNSS'.)"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(Current value is 10 but should be at least 12.)"), std::string::npos) << cap.out;
  EXPECT_TRUE(error_says("INCPAR", "E-Parameter value problem")) << cap.out;
}

}  // namespace
