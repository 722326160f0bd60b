// One real as left-justified decimal text under a run-time edit form; the expected texts are those
// GNU Fortran writes under the same forms (followed by adjustl).
#include "runtime/services/number_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_capture.hpp"

namespace {

// Fixture whose helper runs one conversion and hands back only the part of the buffer that the
// routine reported as used.
class NumberText : public test_support::RunCapture {
 protected:
  // The buffer starts as 40 '#' characters, so any position past the reported length that the
  // routine failed to blank shows up. The length starts at -1; if it were never set, the cast
  // makes it huge, the blank check finds nothing, and the whole '#' buffer comes back and fails
  // the text comparison.
  std::string text(float x, std::string_view type, int w, int d, int e, std::int32_t* length = nullptr) {
    std::vector<char> s(40, '#');
    std::int32_t len = -1;
    ErrorText err;
    xqr2dnc(x, type, w, d, e, s, len, err);
    const std::string all(s.begin(), s.end());
    EXPECT_EQ(all.find_first_not_of(' ', static_cast<std::size_t>(len)), std::string::npos) << "rest not blank";
    if (length) *length = len;
    return all.substr(0, static_cast<std::size_t>(len));
  }
};

TEST_F(NumberText, FormsAsGnuFortranWritesThem) {
  struct Case {
    float x;
    const char* type;
    int w, d, e;
    const char* want;
  };
  // A value that does not fit gives a field full of asterisks: 123456.70 takes 9 characters
  // against a width of 8, and 1.5e30 needs the exponent 31, which one exponent digit cannot hold.
  // G picks its form by size: with 4 digits 0.25 stays plain while 12345.67 gets an exponent, and
  // -99.95 rounded to 3 digits becomes -100.
  const Case cases[] = {
      {12.5F, "F", 8, 2, 0, "12.50"},
      {12.5F, "F", 8, 2, 3, "12.50"},  // F ignores the exponent digits
      {-0.001234F, "F", 10, 4, 0, "-0.0012"},
      {123456.7F, "F", 8, 2, 0, "********"},
      {0.0F, "F", 6, 2, 0, "0.00"},
      {3.14159F, "E", 12, 4, 0, "0.3142E+01"},
      {3.14159F, "E", 12, 4, 2, "0.3142E+01"},
      {-3.14159e-12F, "E", 12, 4, 2, "-0.3142E-11"},
      {1.5e30F, "E", 12, 4, 1, "************"},
      {1.5e30F, "E", 10, 3, 2, "0.150E+31"},
      {2.5F, "D", 12, 4, 0, "0.2500D+01"},
      {0.25F, "G", 12, 4, 0, "0.2500"},
      {12345.67F, "G", 12, 4, 0, "0.1235E+05"},
      {1.0e6F, "G", 12, 4, 0, "0.1000E+07"},
      {1.0e-3F, "G", 12, 4, 2, "0.1000E-02"},
      {-99.95F, "G", 10, 3, 0, "-100."},
      {1234.5F, "EN", 12, 4, 0, "1.2345E+03"},
      {0.0123F, "EN  ", 12, 3, 2, "12.300E-03"},
      {1234.5F, "ES", 12, 4, 2, "1.2345E+03"},
      {-0.000789F, "ES", 12, 3, 0, "-7.890E-04"},
      {7.0F, "ES", 10, 2, 3, "7.00E+000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(c.x, c.type, c.w, c.d, c.e), c.want) << c.type << c.w << "." << c.d << "E" << c.e << " " << c.x;
  }
  // The length is that of the adjusted text, 5 for "12.50", not the field width of 8.
  std::int32_t length = 0;
  EXPECT_EQ(text(12.5F, "F", 8, 2, 0, &length), "12.50");
  EXPECT_EQ(length, 5);
}

TEST_F(NumberText, Stops) {
  struct Case {
    const char* type;
    int w, d, e;
    std::size_t room;
    const char* message;
    int status;
  };
  // The first row gives a buffer of 9 for a width of 10; the others have ample room, so the form
  // itself is refused. "FF" and "ESS" begin with valid letters, so matching a prefix is not
  // enough.
  const Case cases[] = {
      {"F", 10, 2, 0, 9, "E-char string too small for field width", 4},
      {"E", 6, 3, 1, 20, "E-ndecimal+nexponents too big", 4},
      {"X", 10, 2, 0, 20, "E-illegal formattype", 4},
      {"FF", 10, 2, 0, 20, "E-illegal formattype", 4},
      {" ", 10, 2, 0, 20, "E-illegal formattype", 4},
      {"ESS", 10, 2, 0, 20, "E-illegal formattype", 4},
  };
  for (const Case& c : cases) {
    std::vector<char> s(c.room, ' ');
    std::int32_t len = 0;
    ErrorText e;
    EXPECT_EQ(status_of([&] { xqr2dnc(1.0F, c.type, c.w, c.d, c.e, s, len, e); }), c.status) << c.message;
    EXPECT_NE(cap.out.find(std::string("(") + c.message + ")"), std::string::npos) << cap.out;
    // Output and run state are reset for each case, otherwise a message left from an earlier stop
    // could satisfy the next search.
    cap.out.clear();
    test_support::fresh_run_state();
  }
}

TEST_F(NumberText, FormTheWriteRefusesStops) {
  // GNU Fortran refuses an exponent width on D (status 5006) at run time.
  std::vector<char> s(20, ' ');
  std::int32_t len = 0;
  ErrorText e;
  // Here the exact status is left open, unlike in the table above; any value but -1 passes, and
  // the routine's name must appear in the output.
  EXPECT_NE(status_of([&] { xqr2dnc(2.5F, "D", 12, 4, 2, s, len, e); }), -1);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQR2DNC)"), std::string::npos) << cap.out;
}

}  // namespace
