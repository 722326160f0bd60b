// Tests of the header and footer template lines: fields, centring, right fields, placeholders, nesting.
#include "har/text/display_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/har/text_files.hpp"

namespace {

class TemplateLines : public text_test::TextFileTest {
 protected:
  // The line that one template gives with the parameters "7" and "twelve" (first lenpar characters).
  std::string expand(std::string_view tmpl, std::int32_t linlen, std::int32_t numpar = 2,
                     std::vector<std::int32_t> lenpar = {1, 6}) {
    // The view is built from the address of the first element and steps 200 characters at a time,
    // so it relies on the FixedText objects lying in the vector without gaps.
    const std::vector<FixedText<200>> lines{FixedText<200>(tmpl)};
    const std::vector<FixedText<12>> pars{"7", "twelve"};
    ErrorText e;
    open_write();
    wrparl(text_test::write_unit, 1, TextArrayView(lines[0].data(), 200, 1), 1, 1, TextArrayView(pars[0].data(), 12, 2),
           numpar, lenpar, linlen, e);
    const std::string bytes = written();
    EXPECT_EQ(bytes.back(), '\n');
    // The newline is taken off so that the cases can state the bare line.
    return bytes.substr(0, bytes.size() - 1);
  }
};

// A line holds at most linlen - 1 characters: 26 letters at 20 are cut to 19, and right fields end
// in column 19. Centred text starts after (linlen - length) / 2 places, so "Display" at 40 follows
// 16. A centred field overwrites plain text under it: "ab" at 10 replaces the 4 and 5. A second
// right field goes to the left of the first. Fields nested in another are dropped, and unclosed
// ones are printed as they stand.
TEST_F(TemplateLines, Expansion) {
  struct Case {
    std::string tmpl;
    std::int32_t linlen;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"%L(Page %1%L)%C(Display%C)", 40, "Page 7" + std::string(10, ' ') + "Display"},
      {"%C(0123456789%C)", 70, std::string(30, ' ') + "0123456789"},
      {"  plain text   ", 40, "  plain text"},
      {"abcdefghijklmnopqrstuvwxyz", 20, "abcdefghijklmnopqrs"},
      {"x %1", 40, "x 7"},
      {"%L(p%1%L)", 40, "p7"},
      {"%2 and %1 ", 40, "twelve and 7"},
      {"%0 %3 %1x 100%", 40, "%0 %3 %1x 100%"},
      {"% 1", 40, "% 1"},
      {"%1 %L(x%L) %1", 40, "%1 x 7"},
      {"%C(%C)abc", 40, "abc"},
      {"%L(ab%L)%L(cd%L)", 40, "abcd"},
      {"%R(one%R)%R(two%R)", 20, std::string(13, ' ') + "twoone"},
      {"%L(Display%L)%R(Page %2%R)", 30, "Display" + std::string(11, ' ') + "Page twelve"},  // ends in column 29
      {"0123456789%C(ab%C)", 10, "0123ab678"},
      {"%L(unclosed", 40, "%L(unclosed"},
      {"ab%R(x%R", 40, "ab%R(x%R"},
      {"%L(A%C(B%R(C%R(D%R)E%C)F%L)", 40, "AF"},
      {"", 40, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(expand(c.tmpl, c.linlen), c.line) << c.tmpl;
}

TEST_F(TemplateLines, ParameterLengthsAndLineRanges) {
  EXPECT_EQ(expand("[%2]", 40, 2, {1, 3}), "[%2]");  // no blank after the digits: "2]" is no number
  // lenpar limits the parameter to its first three characters, and the blank that ends the number
  // stays in the line.
  EXPECT_EQ(expand("[%2 ]", 40, 2, {1, 3}), "[twe ]");
  // A length of 0 makes the parameter empty, but the blank behind it remains.
  EXPECT_EQ(expand("[%2 ]", 40, 2, {1, 0}), "[ ]");
  // With only one parameter in use, %2 refers to nothing and is printed unchanged.
  EXPECT_EQ(expand("[%2 ]", 40, 1), "[%2 ]");
  // Lines 2 to 3 of three, and none when the range is empty.
  const std::vector<FixedText<200>> lines{"one", "two", "%C(three%C)"};
  ErrorText e;
  open_write();
  wrparl(text_test::write_unit, 3, TextArrayView(lines[0].data(), 200, 3), 2, 3, TextArrayView(), 0, {}, 11, e);
  // The first line number is above the last, so this call writes nothing. Both calls go to the
  // same open file, so anything it wrote would follow "three" in the check.
  wrparl(text_test::write_unit, 3, TextArrayView(lines[0].data(), 200, 3), 3, 2, TextArrayView(), 0, {}, 11, e);
  // "three" is centred in 11: (11 - 5) / 2 = 3 blanks.
  EXPECT_EQ(written(), "two\n   three\n");
}

}  // namespace
