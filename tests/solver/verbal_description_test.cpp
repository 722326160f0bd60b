// Tests of the verbal description: the automatic method, homogeneity and Command-file lines, the
// statement of the Command file with its refusals, and the description typed in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/option_records.hpp"
#include "solver/verbal_description.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// Checks the lines that describe a simulation, both those generated from the solution method and
// those a user supplies. The generated lines are built by vbdsce into a local array, while wqvdcf
// and vbdsc leave theirs in the verbal_description state, which stored() reads back. That state,
// the Command-file switch and the homogeneity code outlive a case, so SetUp and TearDown put them
// back and a case changes what it needs before its call.
class Verbal : public CmfTest {
 protected:
  void SetUp() override {
    CmfTest::SetUp();
    verbal_description::reset_for_tests();
    ErrorText e;
    kqsrec(false, e);
    kqscmf(true, e);
    kqbas1_variables::cmdfil = "sim.cmf";
  }
  void TearDown() override {
    verbal_description::reset_for_tests();
    // SetUp does not set this code, so an 'n' or 'r' left by one case would add a homogeneity line
    // to the next and upset its line count.
    xqbas1::autohomosimtodo = ' ';
    CmfTest::TearDown();
  }
  // The automatic lines after none, in room for `room` lines.
  std::vector<std::string> automatic(std::string_view method, std::vector<std::int32_t> steps, std::int32_t nsint,
                                     bool autacc, std::int32_t room = 10) {
    std::vector<FixedText<79>> desc(static_cast<std::size_t>(room));
    std::int32_t n = 0;
    vbdsce(room, n, FArrayView<FixedText<79>, 1>(desc.data(), {FBounds{1, room}}), method,
           static_cast<std::int32_t>(steps.size()), FArrayView<const std::int32_t, 1>(steps.data(), {FBounds{1, 3}}),
           nsint, autacc, errmes);
    std::vector<std::string> lines;
    // vbdsce counts in n the lines it has filled, starting here from 0; trimming drops the padding
    // of the 79-character texts so that they compare with plain strings.
    for (std::int32_t k = 0; k < n; ++k) lines.push_back(desc[static_cast<std::size_t>(k)].trim_str());
    return lines;
  }
  std::vector<std::string> stored() const {
    std::vector<std::string> lines;
    for (std::int32_t k = 1; k <= verbal_description::numdes; ++k)
      lines.push_back(verbal_description::desc(k).trim_str());
    return lines;
  }
  // Gives -1 when wqvdcf returns normally and 1 when it refuses the statement. The reading itself
  // must succeed, so a refusal comes from wqvdcf and not from the reader.
  int from_command_file(const std::string& text) {
    EXPECT_TRUE(read(text)) << out();
    std::vector<std::int32_t> steps{2, 4, 6};
    return stops([&] {
      wqvdcf("euler", 1, FArrayView<const std::int32_t, 1>(steps.data(), {FBounds{1, 3}}), 1, false, errmes);
    });
  }
};

TEST_F(Verbal, MethodLines) {
  struct Row {
    const char* method;
    std::vector<std::int32_t> steps;
    std::int32_t nsint;
    bool autacc;
    const char* line;
  };
  // The steps are listed for the count given, a single subinterval goes unmentioned, and JOHANSEN
  // shows no steps although one is passed.
  const Row rows[] = {
      {"gragg", {2, 4, 6}, 1, true, "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"},
      {"euler", {3}, 1, false, "[Solution method is euler. Steps = 3.]"},
      {"midpt", {4, 8}, 4, false, "[Solution method is midpt. Steps = 4,8. 4 subintervals.]"},
      {"JOHANSEN", {1}, 1, false, "[Solution method is JOHANSEN.]"},
  };
  kqbas1_variables::cmdfil = "sim.cmf";
  for (const Row& r : rows) {
    const auto lines = automatic(r.method, r.steps, r.nsint, r.autacc);
    ASSERT_EQ(lines.size(), 2u) << r.line;
    EXPECT_EQ(lines[0], r.line);
    EXPECT_EQ(lines[1], "[CMF file: sim.cmf]");
  }
}

TEST_F(Verbal, HomogeneityAndCommandFileLines) {
  xqbas1::autohomosimtodo = 'n';
  // The opening "[CMF file: " takes 11 characters, so a name of 68 fills the 79-character line
  // exactly and the closing bracket moves to a line of its own.
  const std::string name68(68, 'a');
  kqbas1_variables::cmdfil = name68;
  auto lines = automatic("euler", {2}, 1, false);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "[Automated nominal homogeneity simulation.]");
  EXPECT_EQ(lines[2], cat_text("[CMF file: ", name68));
  EXPECT_EQ(lines[2].size(), 79u);
  EXPECT_EQ(lines[3], "]");
  // Without a Command file the name is not recorded; without room nothing more is added.
  ErrorText e;
  kqscmf(false, e);
  xqbas1::autohomosimtodo = 'r';
  lines = automatic("euler", {2}, 1, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"[Solution method is euler. Steps = 2.]",
                                             "[Automated real homogeneity simulation.]"}));
  EXPECT_EQ(automatic("euler", {2}, 1, false, 1).size(), 1u);
}

TEST_F(Verbal, FromTheCommandFile) {
  // The reader ends each line of the description with the line-break character.
  ASSERT_EQ(from_command_file("verbal description =\nFirst line\nSecond line\n;"), -1) << out();
  const auto lines = stored();
  ASSERT_EQ(lines.size(), 5u) << out();
  EXPECT_EQ(lines[0], "First line");
  EXPECT_EQ(lines[1], "Second line");
  // A blank line parts the user's text from the automatic lines, which makes five lines in all.
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "[Solution method is euler. Steps = 2.]");
  EXPECT_EQ(lines.back(), "[CMF file: sim.cmf]");
  EXPECT_TRUE(out().find("VERBAL DESCRIPTION IS AS FOLLOWS:") != std::string::npos);
}

TEST_F(Verbal, MissingDescription) {
  EXPECT_EQ(from_command_file("shock p = 1 ;"), 1);
  EXPECT_TRUE(out().find("Verbal description missing.") != std::string::npos);
  EXPECT_TRUE(out().find("E-no verbal description") != std::string::npos);
}

TEST_F(Verbal, RepeatedDescription) {
  EXPECT_EQ(from_command_file("verbal description = one ;\nverbal description = two ;"), 1);
  EXPECT_TRUE(out().find("Found at least two lots of verbal description.") != std::string::npos) << out();
  EXPECT_TRUE(out().find("E-Repeated verbal description") != std::string::npos);
}

TEST_F(Verbal, TypedInHasRoomForTheMethodLineOnly) {
  ErrorText e;
  kqscmf(false, e);
  xqbas1::autohomosimtodo = 'r';
  cap.input = {"A first line", "and a second", "**END"};
  std::vector<std::int32_t> steps{2, 4, 6};
  ASSERT_EQ(stops([&] {
              vbdsc("gragg", 3, FArrayView<const std::int32_t, 1>(steps.data(), {FBounds{1, 3}}), 1, true, errmes);
            }),
            -1)
      << out();
  // The "**END" line closes the typing and is not stored. The homogeneity line is absent although
  // its code is 'r', unlike in the automatic lines built with ample room.
  EXPECT_EQ(stored(), (std::vector<std::string>{"A first line", "and a second",
                                                "[Solution method is gragg. Steps = 2,4,6. Automatic accuracy.]"}));
}

}  // namespace
