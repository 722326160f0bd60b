// Tests of the readers of lists, integers and choices: forms of a list, errors asked again in recovery
// mode, the end of the run without it, bounds, choices and text-file reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "env/kqanswers.hpp"
#include "env/kqcbop.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

// Feeds lines to the readers as user input or from text files, and checks the stored values, the
// complaints and how a run ends. Unit 0 takes its lines from cap.input, other units from a file
// opened first with opflpn. In recovery mode a bad answer from the user brings a complaint and
// another question, while a bad file read returns with doneok false. After kqsrec(false, errmes)
// such input ends the run. stops gives the status: 1 for bad input, 4 for a wrong call, -1 when
// the run went on.
class Answers : public UnitsTest {
 protected:
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
  // Reads n integers of user input.
  std::vector<std::int32_t> ints(std::int32_t n) {
    // Holds one element even for n = 0, so that the view has a valid address and bounds; -99 shows
    // up in a comparison when a value was not stored.
    std::vector<std::int32_t> v(static_cast<std::size_t>(std::max(n, 1)), -99);
    kqinia(static_cast<std::int32_t>(v.size()), FArrayView<std::int32_t, 1>(v.data(), {FBounds{1, std::max(n, 1)}}), 1,
           n, 1, errmes);
    return v;
  }
};

TEST_F(Answers, FormsOfAList) {
  // A list ends when enough values have come, not at the end of a line. For "", "4 ! c", "2*0" the
  // empty line is skipped, 4 is taken, the text from the exclamation mark on is ignored and 0 is
  // stored twice.
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::int32_t> values;
  };
  const Case cases[] = {{{"1 2 3"}, {1, 2, 3}},      {{"1,2,3"}, {1, 2, 3}},        {{"1 , 2 ,3"}, {1, 2, 3}},
                        {{"1", "2", "3"}, {1, 2, 3}}, {{"3*7"}, {7, 7, 7}},          {{"", "4 ! c", "2*0"}, {4, 0, 0}},
                        {{"1\t2 3"}, {1, 2, 3}},      {{"-5 6 0"}, {-5, 6, 0}}};
  for (const Case& c : cases) {
    cap.input.assign(c.lines.begin(), c.lines.end());
    EXPECT_EQ(stops([&] { EXPECT_EQ(ints(3), c.values) << c.lines[0]; }), -1) << out();
    // A line left behind would be taken as the answer to the next question.
    EXPECT_TRUE(cap.input.empty()) << c.lines[0];
  }
}

TEST_F(Answers, NothingIsReadForNoNumbers) {
  cap.input = {"untouched"};
  ints(0);
  EXPECT_EQ(cap.input.size(), 1u);
}

TEST_F(Answers, StrideAndRealTargets) {
  cap.input = {"1.5 2.5e1"};
  float f[5] = {0, 0, 0, 0, 0};
  bool doneok = false;
  // Start 2, two values and step 3 give elements 2 and 5, which are f[1] and f[4] counted from 0.
  kqinra(0, "kq", 5, FArrayView<float, 1>(f, {FBounds{1, 5}}), 2, 2, 3, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(f[1], 1.5f);
  EXPECT_EQ(f[4], 25.0f);
  cap.input = {"0.1"};
  double d = 0;
  // 0.1 has no exact binary form, so the check below holds only if the word is converted straight
  // to double; by way of a float it would be about 0.1000000015.
  kqinrdia(0, "kq", false, 0, {}, true, 1, FArrayView<double, 1>(&d, {FBounds{1, 1}}), false, 0, {}, 1, 1, 1, doneok,
           errmes);
  EXPECT_EQ(d, 0.1);
  cap.input = {"2.75"};
  float r = 0;
  kqinrl(r, errmes);
  EXPECT_EQ(r, 2.75f);
}

// Bad lists in recovery mode: the complaint, the marker and the whole list again.
TEST_F(Answers, BadListsAreAskedForAgain) {
  // Each row ends with the good line that answers the repeated question. In the echo the marker
  // stands below the offending word: two blanks of indent and the six characters of "1 2 3 " put
  // it behind 8 blanks, under the 4.
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {{"1 2 3 4", "4 5 6"}, {"  1 2 3 4\n        ?\n  Expecting 3 numbers but found (at least) 4.",
                              "  Please input the 3 numbers again."}},
      {{"2*1 2*2", "4 5 6"}, {"Expecting 3 numbers but found (at least) 4."}},
      {{"1 2 x", "4 5 6"}, {"  1 2 x\n      ?\n  Expecting one or more integers."}},
      {{"*5", "4 5 6"}, {"Expecting one or more integers."}},
      {{"5*", "4 5 6"}, {"Expecting one or more integers."}},
      {{"x*5", "4 5 6"}, {"Expecting one or more integers."}},
      {{"1.5", "4 5 6"}, {"Expecting one or more integers."}},
      {{"1", "2 x 9", "4 5 6"}, {"Expecting one or more integers."}},  // the whole list again
      // A repeat count beyond the values still wanted is refused at once (it never overflows the count).
      {{"9223372036854775807*1 2", "4 5 6"}, {"Expecting 3 numbers but found (at least) 9,223,372,036,854,775,807."}},
      {{"1 9223372036854775807*1", "4 5 6"}, {"Expecting 3 numbers but found (at least) 9,223,372,036,854,775,807."}},
  };
  for (const Case& c : cases) {
    cap.input.assign(c.lines.begin(), c.lines.end());
    // Several rows share a complaint, so text from earlier rows has to go first.
    cap.out.clear();
    EXPECT_EQ(ints(3), (std::vector<std::int32_t>{4, 5, 6})) << c.lines[0];
    for (const auto& text : c.said) EXPECT_TRUE(said(text)) << text << "\n" << out();
  }
  cap.input = {"x", "8"};
  EXPECT_EQ(ints(1), std::vector<std::int32_t>{8});
  EXPECT_TRUE(said("  Please input the number again."));
}

TEST_F(Answers, BadListEndsABatchRun) {
  kqsrec(false, errmes);
  cap.input = {"1 2"};
  EXPECT_EQ(stops([&] { ints(1); }), 1);
  EXPECT_TRUE(said("Expecting 1 numbers but found (at least) 2.")) << out();
  EXPECT_TRUE(said("(E-Unexpected input in non-recovery mode)")) << out();
}

// A bad list read from a text file by a run that cannot ask again ends the run as unexpected input. A
// repeat count beyond 8 bytes is a bad word like any other; before, its failed conversion was reported
// as a read error on unit 0 and the run ended with "E - LUNIT does not exist".
TEST_F(Answers, BadListOnATextFileEndsTheRunNamingTheFile) {
  // The counts lie on both sides of the largest 8-byte integer, 9223372036854775807: that one is
  // still compared with the 3 values wanted, one more makes a bad word. 4294967297 is 2 to the
  // power 32 plus 1, so cut to 4 bytes it would become 1 and pass as a single value.
  struct Case {
    const char* line;
    const char* said;
  } const cases[] = {
      {"99999999999999999999*1", "  99999999999999999999*1\n  ?\n  Expecting one or more single precision real numbers."},
      {"9223372036854775808*1", "  9223372036854775808*1\n  ?\n  Expecting one or more single precision real numbers."},
      {"9223372036854775807*1", "Expecting 3 numbers but found (at least) 9,223,372,036,854,775,807."},
      {"4294967297*1", "Expecting 3 numbers but found (at least) 4,294,967,297."},
      {"1 x 3", "  1 x 3\n    ?\n  Expecting one or more single precision real numbers."},
  };
  for (const Case& c : cases) {
    make_file(dir.file("vals.txt"), std::string(c.line) + "\n");
    const std::int32_t unit = new_unit();
    bool ok = false;
    opflpn(unit, "vals.txt", "old", "formatted", ok, errmes);
    ASSERT_TRUE(ok);
    kqsrec(false, errmes);
    cap.out.clear();
    float f[3] = {0, 0, 0};
    bool doneok = false;
    EXPECT_EQ(stops([&] { kqinra(unit, "kq", 3, FArrayView<float, 1>(f, {FBounds{1, 3}}), 1, 3, 1, doneok, errmes); }),
              1)
        << c.line;
    EXPECT_TRUE(said(c.said)) << c.line << "\n" << out();
    EXPECT_TRUE(said("(E-Unexpected input in non-recovery mode)")) << c.line << "\n" << out();
    EXPECT_FALSE(said("LUNIT")) << c.line << "\n" << out();
    EXPECT_EQ(f[1], 0.0F) << c.line;
    // The run has ended and recovery is off, so the fixture is rebuilt by hand for the next row.
    // SetUp comes last because the framework calls TearDown once more after the test.
    TearDown();
    SetUp();
  }
}

TEST_F(Answers, MisuseIsAnInternalError) {
  std::int32_t v[2] = {0, 0};
  bool doneok = false;
  // Two values from index 1 in steps of 2 reach index 1 + (2 - 1) * 2 = 3, but the array has 2
  // elements.
  EXPECT_EQ(stops([&] {
              kqini3(0, "kq", 2, FArrayView<std::int32_t, 1>(v, {FBounds{1, 2}}), 1, 2, 2, doneok, errmes);
            }),
            4);
  EXPECT_TRUE(said(" ST=1, NUMBER=2\n DimIntArray=2, JUMP=2")) << out();
  EXPECT_TRUE(said("E-DimIntArray problem"));
  errmes.clear();
  // Here the sizes fit, since the last index is 2; what is refused is "ft" for user input, a form
  // that TextFileReads uses on a file.
  EXPECT_EQ(stops([&] {
              kqini3(0, "ft", 2, FArrayView<std::int32_t, 1>(v, {FBounds{1, 2}}), 1, 2, 1, doneok, errmes);
            }),
            4);
}

TEST_F(Answers, BoundsAndMinimum) {
  // 0 and 6 are refused and 1 is taken, so the lower bound itself is allowed; the 5 further down
  // shows the same for the upper one.
  cap.input = {"0", "6", "1"};
  std::int32_t v = 0;
  kqbet(1, 5, v, errmes);
  EXPECT_EQ(v, 1);
  EXPECT_TRUE(said("  Your input 0 is lower than expected.\n   It must be at least 1."));
  EXPECT_TRUE(said("  Your input 6 is larger than expected.\n   It must not be more than 5."));
  EXPECT_TRUE(said("  Please input the integer again.\n   (It must be between 1 and 5.)"));
  cap.input = {"5"};
  kqbet(1, 5, v, errmes);
  EXPECT_EQ(v, 5);
  cap.input = {"2", "3"};
  kqinim(v, 3, errmes);
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(said("  Your response must be greater than or equal to 3.\n  Please enter your response again.")) << out();
  kqsrec(false, errmes);
  cap.input = {"9"};
  EXPECT_EQ(stops([&] { kqbet(1, 5, v, errmes); }), 1);
  EXPECT_TRUE(said("(E-INVALID INPUT IN NON-RECOVERY MODE)")) << out();
}

TEST_F(Answers, Choices) {
  // got is the letter as spelled in the list, not as typed: "n" against "YNQ" gives 'N'. Only the
  // first character of the answer counts, so "yes" is y, and an empty line chooses the blank when
  // the list has one.
  struct Case {
    std::vector<std::string> lines;
    std::string list;
    char got;
  };
  const Case cases[] = {{{"n"}, "YNQ", 'N'}, {{"yes"}, "yn", 'y'}, {{""}, "bl ", ' '}, {{"x", "Q"}, "YNQ", 'Q'}};
  for (const Case& c : cases) {
    cap.input.assign(c.lines.begin(), c.lines.end());
    char ch = '?';
    ansck(ch, c.list, errmes);
    EXPECT_EQ(ch, c.got) << c.lines[0];
  }
  EXPECT_TRUE(said("  Your choice 'x' is not one of those expected.\n  Your choice must be one of the following:\n   Y  N  Q\n"
                   " Please enter your choice again."))
      << out();
  kqsrec(false, errmes);
  cap.input = {"z"};
  char ch = ' ';
  EXPECT_EQ(stops([&] { ansck(ch, "yn", errmes); }), 1);
  EXPECT_TRUE(said("(E-Unexpected choice in batch)"));
}

TEST_F(Answers, TextFileReads) {
  make_file(dir.file("nums.txt"), "1 2\n! note\n3\n" + std::string(505, '9') + "\n7 x\n");
  const std::int32_t unit = new_unit();
  bool ok = false;
  opflpn(unit, "nums.txt", "old", "formatted", ok, errmes);
  std::int32_t v[3] = {0, 0, 0};
  const FArrayView<std::int32_t, 1> view(v, {FBounds{1, 3}});
  bool doneok = false;
  kqini3(unit, "kq", 3, view, 1, 3, 1, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(v[2], 3);
  cap.out.clear();
  // A refused line is used up: this read fails on the line of 505 nines, and the next one starts
  // at "7 x".
  kqini3(unit, "kq", 3, view, 1, 1, 1, doneok, errmes);
  EXPECT_FALSE(doneok);  // recovery mode: the problem is returned
  EXPECT_TRUE(said("  (Reading real data from a text file.)\n  %% Line is too long. Line length should not exceed 500."))
      << out();
  // The line ends at position 505, so this range holds only 505 - 460 + 1 = 46 nines.
  EXPECT_TRUE(said(" Positions 460 to 510 in this line are \n  '" + std::string(46, '9') + "'")) << out();
  kqini3(unit, "kq", 3, view, 1, 2, 1, doneok, errmes);
  EXPECT_FALSE(doneok);
  EXPECT_TRUE(said("  7 x\n    ?\n  Expecting one or more integers.")) << out();
  // List-directed reading of a file.
  make_file(dir.file("list.txt"), "4, 5\n6\n");
  const std::int32_t lunit = new_unit();
  opflpn(lunit, "list.txt", "old", "formatted", ok, errmes);
  kqini3(lunit, "ft", 3, view, 1, 3, 1, doneok, errmes);
  EXPECT_TRUE(doneok);
  EXPECT_EQ(v[0] + v[1] + v[2], 15);
  // The three values used up the file, and in recovery mode this too comes back as doneok false
  // instead of ending the run.
  kqini3(lunit, "ft", 3, view, 1, 1, 1, doneok, errmes);
  EXPECT_FALSE(doneok);
  EXPECT_TRUE(said("  End of file reached unexpectedly while reading data from a text file."));
}

TEST_F(Answers, DebugSwitches) {
  // The first answer says how many options follow, the second gives their numbers.
  cap.input = {"3", "5 401 7"};
  // Switched on beforehand to show that an option missing from the new list is switched off.
  xqdebg::debg[9] = 1;
  kqdbsl(xqdebg::mmdebg, xqdebg::debg_view(), errmes);
  EXPECT_EQ(xqdebg::debg[5], 1);
  EXPECT_EQ(xqdebg::debg[7], 1);
  EXPECT_EQ(xqdebg::debg[9], 0);
  EXPECT_TRUE(said(" DEBUG option number 401 is invalid and has been ignored."));
  kqsrec(false, errmes);
  // One option is announced and 0 is given for it; with recovery off this ends the run, where 401
  // above was only ignored.
  cap.input = {"1", "0"};
  EXPECT_EQ(stops([&] { kqdbsl(xqdebg::mmdebg, xqdebg::debg_view(), errmes); }), 1);
}

}  // namespace
