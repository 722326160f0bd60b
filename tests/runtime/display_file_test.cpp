// Tests of the Display file (xqdsp, xqdspss): title, size and page lines with and without pages of
// their own, parts, scalars, the empty-part notice, the layout checks and parts through subsets.
#include "runtime/services/display_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "cmf/kqcm.hpp"
#include "tests/har/text_files.hpp"

namespace {

using text_test::write_unit;
using Lines = std::vector<std::string>;
using V8 = std::array<std::int64_t, 15>;

// Sets the whole array to 1 before copying the list over its front, so a size not named counts as
// one: v8({10, 5}) gives 10, 5, 1, 1 and so on, and v8({}) gives fifteen ones. The list may hold
// at most 15 values, since the copy has no bound of its own.
V8 v8(std::initializer_list<std::int64_t> v) {
  V8 a{};
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// Sets: 1 REG (r1..r10), 2 COM (c1..c5), 3 SUB (c2, c4) in COM, 4 NONE (empty) in COM.
struct Sets {
  std::vector<FixedText<12>> stnm{"REG", "COM", "SUB", "NONE"};
  std::vector<FixedText<1>> stelst{"k", "k", "k", "k"};
  // One-based position in stel where the elements of each set begin. SUB takes 16 and 17; NONE
  // starts at 18, one past the 17 names stored, which is what makes it empty. Adding an element to
  // a set moves the later starts and the count of 17 passed in show().
  std::vector<std::int64_t> elad{1, 11, 16, 18};
  std::vector<FixedText<12>> stel;
  Sets() {
    // The names go in set by set, in the order elad counts on: ten for REG, five for COM, then the
    // two of SUB repeated under their COM names.
    for (int k = 1; k <= 10; ++k) stel.emplace_back("r" + std::to_string(k));
    for (int k = 1; k <= 5; ++k) stel.emplace_back("c" + std::to_string(k));
    stel.emplace_back("c2");
    stel.emplace_back("c4");
  }
};

// One display of a real array X of the given sizes holding 1, 2, 3, ..., each argument the set
// given, whole unless a part is set.
struct Display {
  Sets sets;
  std::string name = "X";
  std::int32_t cdim = 2;
  // The defaults describe the whole array, with amounts equal to dims. A test that shows a part
  // lowers amounts and leaves dims alone, because fill() sizes the data from dims.
  V8 dims = v8({10, 5}), starts = v8({}), amounts = v8({10, 5});
  // Set numbers by argument, counted from 1 as in Sets. big names the sets the array is declared
  // over and small the sets shown; a test changes small alone to show a subset, such as {1, 4} for
  // X(REG,NONE).
  std::array<std::int32_t, 15> big{1, 2}, small{1, 2};
  std::array<std::int64_t, 15> elts{};
  std::vector<float> r;
  std::vector<double> d;
  bool use_double = false;
  bool in_use = true;  // false: no array flagged
  std::string caller = "xq";
  std::vector<FixedText<200>> labels;
  bool dspanp = false, dspoim = false, d1drow = true;
  // The display call changes page, line and ndec, so tests read them back from this object after
  // the run.
  std::int32_t page = 1, line = 15, width = 132, length = 58, ndec = 6;
  std::array<std::int32_t, 15> nssmap{};
  // ssmp holds the places of SUB's elements within COM: c2 is the second and c4 the fourth. An
  // argument uses the map when its nssmap entry is 1, while 0 leaves it unmapped.
  std::vector<std::int64_t> ssmpsk{0}, ssmp{2, 4}, ssios{0};
  ErrorText e;

  // Multiplies the first cdim sizes, so 10x5 gives the values 1 to 50. With cdim 0 the product
  // stays 1, and a zero size is raised to one value so that the vectors are not empty. The double
  // copy receives the same numbers.
  void fill() {
    std::int64_t n = 1;
    for (std::int32_t k = 0; k < cdim; ++k) n *= dims[static_cast<std::size_t>(k)];
    r.resize(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)));
    std::iota(r.begin(), r.end(), 1.0F);
    d.assign(r.begin(), r.end());
  }
  void show(bool through_subsets) {
    // Data set by a test is kept, and a second show() reuses the first one's values. The check
    // looks at r alone, so a test that wants its own doubles must put something in r too, or they
    // are overwritten.
    if (r.empty()) fill();
    // Fills the integer array's place in the argument list, with its flag passed as false.
    std::vector<std::int32_t> no_int(1);
    // Each view starts at the first string's characters and steps by the width given, so 12 and 1
    // must match the FixedText widths in Sets. The views point into sets and are good for as long
    // as its vectors are not resized.
    const TextArrayView stnm(sets.stnm[0].data(), 12, 4), stelst(sets.stelst[0].data(), 1, 4),
        stel(sets.stel[0].data(), 12, static_cast<std::int64_t>(sets.stel.size()));
    const FArrayView<const std::int64_t, 1> elad(sets.elad.data(), {FBounds{1, 4}});
    // With no labels there is no element 0 to take an address from, so an empty view is passed
    // instead.
    const TextArrayView label =
        labels.empty() ? TextArrayView() : TextArrayView(labels[0].data(), 200, static_cast<std::int64_t>(labels.size()));
    const auto nl = static_cast<std::int32_t>(labels.size());
    const auto sr = static_cast<std::int64_t>(r.size()), sd = static_cast<std::int64_t>(d.size());
    // Both branches pass the same display; the subset entry point takes the mapping arrays in
    // addition. Clearing in_use turns off the real and the double flag together, whatever
    // use_double says.
    if (through_subsets)
      xqdspss(caller, write_unit, name, cdim, dims, starts, in_use && !use_double, sr, r, in_use && use_double, sd, d, false, 1, no_int,
              amounts, big, small, elts, 4, stnm, stelst, elad, 17, stel, nl, label, dspanp, dspoim, d1drow, page, line,
              width, length, ndec, nssmap, static_cast<std::int64_t>(ssmpsk.size()), ssmpsk,
              static_cast<std::int64_t>(ssmp.size()), ssmp, static_cast<std::int32_t>(ssios.size()), ssios, e);
    else
      xqdsp(caller, write_unit, name, cdim, dims, starts, in_use && !use_double, sr, r, in_use && use_double, sd, d, false, 1, no_int,
            amounts, big, small, elts, 4, stnm, stelst, elad, 17, stel, nl, label, dspanp, dspoim, d1drow, page, line,
            width, length, ndec, e);
  }
};

class DisplayFile : public text_test::TextFileTest {
 protected:
  // The display is taken by reference so that the page, line and ndec it ends with are left for
  // the test to check.
  Lines lines_of(Display& d, bool through_subsets = false) {
    open_write();
    d.show(through_subsets);
    return written_lines();
  }
  // Compares whole lines, leading blanks included, so part of a heading does not count as found.
  static bool has(const Lines& lines, std::string_view text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // Gives -1 when the line is missing. Tests assert the result is not negative before turning it
  // into an unsigned index.
  static std::ptrdiff_t index_of(const Lines& lines, std::string_view text) {
    const auto it = std::find(lines.begin(), lines.end(), text);
    return it == lines.end() ? -1 : it - lines.begin();
  }
  // Brackets round each line make leading and trailing blanks visible in a failure message.
  static std::string joined(const Lines& lines) {
    std::string all;
    for (const auto& l : lines) all += "[" + l + "]\n";
    return all;
  }
};

// The rules are four characters narrower than the page: 128 for the default width of 132, and 196
// for the width of 200 used further down.
const std::string dash_rule(128, '-');

TEST_F(DisplayFile, WholeArraySharingPages) {
  // The first display of the file: line 15 of page 1 leaves too little room, so it starts page 2.
  Display d;
  d.length = 30;
  const Lines lines = lines_of(d);
  const std::ptrdiff_t head = index_of(lines, std::string(128, '+'));
  ASSERT_GE(head, 0) << joined(lines);
  const std::size_t h = static_cast<std::size_t>(head);
  EXPECT_EQ(lines[h + 1], "Display of (all of) 'X(REG,COM)'.");
  EXPECT_EQ(lines[h + 2], " This coefficient is of size 10x5. real (single) data.");
  EXPECT_EQ(lines[h + 3], "");
  const std::ptrdiff_t page = index_of(lines, "Page 2 of this Display file");
  ASSERT_GE(page, 0) << joined(lines);
  // Puts the display heading below both the page line and the dash rule that follows it.
  EXPECT_GT(head, page + 1);
  EXPECT_EQ(lines[static_cast<std::size_t>(page + 1)], dash_rule);
  EXPECT_FALSE(has(lines, "Page 1 of this Display file"));
  // The page and line the display ended on carry to the next display.
  EXPECT_EQ(d.page, 2);
  const std::int32_t line = d.line;
  EXPECT_GT(line, 0);
  // Runs the same object again, so the second display starts from the page and line the first one
  // left. It is already on page 2 and must not announce that page a second time, though it may run
  // on to a later one.
  const Lines next = lines_of(d);
  EXPECT_FALSE(has(next, "Page 2 of this Display file")) << joined(next);
  EXPECT_GE(d.page, 2);
}

TEST_F(DisplayFile, WholeArrayOnPagesOfItsOwn) {
  Display d;
  d.dspanp = true;
  // Values unlike the defaults, so that a display which touched the shared counters would be
  // noticed at the end.
  d.page = 7;
  d.line = 33;
  const Lines lines = lines_of(d);
  const std::string title = "Page 1 of Display of (all of) 'X(REG,COM)'.";
  const std::ptrdiff_t top = index_of(lines, title);
  ASSERT_GE(top, 0) << joined(lines);
  EXPECT_EQ(lines[static_cast<std::size_t>(top + 1)], " This coefficient is of size 10x5. real (single) data.");
  EXPECT_EQ(lines[static_cast<std::size_t>(top + 2)], dash_rule);
  // The foot: the rule and the title again, the last lines of the page.
  const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(lines.size()) - 1;
  EXPECT_EQ(lines[static_cast<std::size_t>(last)], title) << joined(lines);
  EXPECT_EQ(lines[static_cast<std::size_t>(last - 1)], dash_rule);
  EXPECT_FALSE(has(lines, "Page 1 of this Display file"));
  // Pages of its own leave the file's counters alone.
  EXPECT_EQ(d.page, 7);
  EXPECT_EQ(d.line, 33);
}

TEST_F(DisplayFile, PartScalarAndLabels) {
  Display row;
  // One row: starting at element 1 of REG and taking 1 by 5 values, with elts naming that element,
  // gives the title X("r1",COM).
  row.starts = v8({1});
  row.amounts = v8({1, 5});
  row.elts = {1};
  // The blank label in the middle takes no line: the second label is expected directly below the
  // first, followed by the blank line that ends the heading.
  row.labels = {FixedText<200>("First label"), FixedText<200>(""), FixedText<200>("Second label")};
  const Lines lines = lines_of(row);
  const std::ptrdiff_t t = index_of(lines, "Display of the X(\"r1\",COM) part of");
  ASSERT_GE(t, 0) << joined(lines);
  const std::size_t k = static_cast<std::size_t>(t);
  EXPECT_EQ(lines[k + 1], " 'X(REG,COM)'. This part is of size 1x5. real (single) data.");
  EXPECT_EQ(lines[k + 2], "First label");
  EXPECT_EQ(lines[k + 3], "Second label");
  EXPECT_EQ(lines[k + 4], "");

  // More labels than the display heading holds beside its own lines and the submatrix lines.
  Display many;
  for (const char* l : {"L1", "L2", "L3", "L4"}) many.labels.emplace_back(l);
  Lines shown;
  // shown is assigned when lines_of returns, so finding L2 in it also proves that surplus labels
  // are dropped without ending the run.
  EXPECT_EQ(status_of([&] { shown = lines_of(many); }), -1) << cap.out;
  EXPECT_TRUE(has(shown, "L2")) << joined(shown);
  EXPECT_FALSE(has(shown, "L3")) << joined(shown);

  Display scalar;
  scalar.name = "SC";
  scalar.cdim = 0;
  // A scalar has no arguments, and every size stays at 1. Its title therefore has no brackets and
  // its size line reads 1.
  scalar.dims = scalar.amounts = v8({});
  scalar.r = {2.5F};
  scalar.d = {2.5};
  const Lines one = lines_of(scalar);
  EXPECT_TRUE(has(one, "Display of (all of) 'SC'.")) << joined(one);
  EXPECT_TRUE(has(one, " This coefficient is of size 1. real (single) data.")) << joined(one);
}

TEST_F(DisplayFile, EmptySubsetNotice) {
  const std::string notice = "  (There is no data to show since one of the sets is empty.)";
  for (const bool own_pages : {false, true}) {
    Display d;
    d.dspanp = own_pages;
    d.length = 30;
    d.small = {1, 4};
    // The second amount is 0 to agree with NONE, while dims stays 10x5, so the heading can give
    // both the full array and the 10x0 part.
    d.amounts = v8({10, 0});
    d.nssmap = {0, 1};
    const Lines lines = lines_of(d, true);
    ASSERT_TRUE(has(lines, notice)) << own_pages << "\n" << joined(lines);
    EXPECT_TRUE(has(lines, own_pages ? "Page 1 of Display of the X(REG,NONE) part of" : "Display of the X(REG,NONE) part of"))
        << joined(lines);
    EXPECT_TRUE(has(lines, " 'X(REG,COM)'. This part is of size 10x0. real (single) data.")) << joined(lines);
    EXPECT_FALSE(has(lines, "  COLUMN")) << joined(lines);
    if (own_pages) {
      // Padded to the foot: the page length in lines from the form feed to the repeated title.
      EXPECT_EQ(lines.front(), "\f");
      EXPECT_EQ(lines.back(), "Page 1 of Display of the X(REG,NONE) part of") << joined(lines);
      EXPECT_EQ(lines.size(), 30U) << joined(lines);
    } else {
      // That makes 27, which still fits the page length of 30, so no new page is started.
      EXPECT_EQ(d.line, 15 + 4 + 3 + 5);  // the four heading lines, three line ends, the notice
    }
  }
}

TEST_F(DisplayFile, LayoutChecksAndDecimals) {
  struct Case {
    std::int32_t width, length;
    std::string caller;
    bool in_use;
    std::string message;
  } bad[] = {{69, 58, "xq", true, "E-DSPWID or DSPLPG not as expected"},
             {201, 58, "xq", true, "E-DSPWID or DSPLPG not as expected"},
             {132, 19, "xq", true, "E-DSPWID or DSPLPG not as expected"},
             {132, 58, "zz", true, "E-Unexpected CALLER"},
             {132, 58, "xq", false, "E-Should not get here"}};
  // The widths 69 and 201 are refused, while 200 passes further down. Each case spoils one setting
  // and leaves the rest valid, so its message can come from that setting alone.
  for (const Case& c : bad) {
    Display d;
    d.width = c.width;
    d.length = c.length;
    d.caller = c.caller;
    d.in_use = c.in_use;
    // The captured output builds up over the loop, and three cases share one message; without
    // clearing it an earlier case could satisfy the search.
    cap.out.clear();
    open_write();
    EXPECT_EQ(status_of([&] { d.show(false); }), 4) << c.message;
    // The refusal must come before the first write, leaving no half-made heading in the file.
    EXPECT_TRUE(written().empty()) << c.message;
    EXPECT_NE(cap.out.find(c.message), std::string::npos) << cap.out;
  }
  Display d;
  d.cdim = 1;
  d.dims = d.amounts = v8({2});
  d.r = {1.5F, 2.25F};
  // More decimals than the display gives: the call lowers 12 to 10 and hands the new value back.
  // The text search below would also match a longer number, so the check on ndec is needed beside
  // it.
  d.ndec = 12;
  d.width = 200;
  const Lines lines = lines_of(d);
  EXPECT_EQ(d.ndec, 10);
  const bool ten = std::any_of(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find("2.2500000000") != std::string::npos; });
  EXPECT_TRUE(ten) << joined(lines);
  EXPECT_TRUE(has(lines, std::string(196, '+'))) << joined(lines);
}

TEST_F(DisplayFile, DoublePartThroughASubsetShownFromSingleCopies) {
  Display d;
  d.use_double = true;
  d.cdim = 1;
  d.dims = v8({5});
  d.amounts = v8({2});
  d.big = {2};
  d.small = {3};
  d.nssmap = {1};
  // Something in r keeps fill() from replacing the doubles set on the next line.
  d.r = {0.0F};
  // At ten decimals the double 2.000000001 would show as 2.0000000010. Single precision cannot
  // hold the extra 1e-9 next to 2 or 4, so finding 2.0000000000 and 4.0000000000 proves that the
  // values went through single copies.
  d.d = {1.0, 2.0 + 1e-9, 3.0, 4.0 + 1e-9, 5.0};
  d.ndec = 10;
  const Lines lines = lines_of(d, true);
  EXPECT_TRUE(has(lines, "Display of the X(SUB) part of")) << joined(lines);
  EXPECT_TRUE(has(lines, " 'X(COM)'. This part is of size 2. real (single) data.")) << joined(lines);
  // The values of c2 and c4, in single precision.
  const bool shown = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("2.0000000000") != std::string::npos && l.find("4.0000000000") != std::string::npos;
  });
  EXPECT_TRUE(shown) << joined(lines);
  // The work arrays must be given back by the time the call returns.
  EXPECT_FALSE(kqrwk::rwork.allocated());
  EXPECT_FALSE(kqiwk::iwork.allocated());
}

}  // namespace
