// Tests of loading the Command file: command-line parameters put in, line lengths, the new Command
// file of -newcmf= (and its refusal to overwrite the Command file), and the parameter words.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cmf/cmf_startup.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrwcmf.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// Runs xqrwcmf on small Command files and checks the lines it stores, the messages it gives, its
// exit status and the new Command file it may write. A test first sets the command-line state in
// xqbas1 (parameters, the -newcmf= name), then calls load_file, and afterwards reads the result
// from the line store in kqcm, from newname and from the scratch folder. That state is global, so
// the settings must come before the load, and a test that loads twice resets kqcm in between.
class Load : public CmfTest {
 protected:
  // Gives <pd> its value as the command line would: text, length and the "set" flag belong
  // together and share the index d, the number in the reference.
  void parameter(int d, const std::string& value) {
    xqbas1::cmfparam[static_cast<std::size_t>(d)] = value;
    xqbas1::lencmfparam[static_cast<std::size_t>(d)] = static_cast<std::int32_t>(value.size());
    xqbas1::cmfparamset[static_cast<std::size_t>(d)] = true;
  }
  // Loads sim.cmf made of text; returns the exit status (-1 when it returns).
  int load_file(const std::string& text, const std::string& name = "sim.cmf") {
    make_file(dir.file("sim.cmf"), text);
    return stops([&] { xqrwcmf(name, text_out(newname), errmes); });
  }
  // The store counts its lines from 1. Each line is trimmed, so a comparison with this result says
  // nothing about trailing blanks.
  static std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (std::int32_t k = 1; k <= kqcm::numcmflines; ++k) out.push_back(kqcm::cmflines(k).trim_str());
    return out;
  }
  // Receives the name of the new Command file; it stays blank after a load that writes none.
  FixedText<512> newname;
};

// The file name in this text is the one load_file writes, so the two must change together.
const std::string report_c = "  [Have translated parameters <px> occurring in the original Command file \"sim.cmf\".]";
const std::string report_d = "  [No such parameters were found in non-comment parts of the file.]";

struct SubstCase {
  const char* name;
  std::string line;
  // A number left out of the map is never set, which is how NotGiven gets its reference replaced
  // by nothing.
  std::map<int, std::string> params;
  std::string stored;
  bool translated;      // report C
  bool only_comments;   // report D
};

// Inserted text is not searched again: with <p1> = "<p2>" and <p2> = "z", "a<p1>b<p2>" becomes
// "a<p2>bz", where only the second <p2> stood in the line itself. That is also why a parameter
// whose value is its own reference comes to an end. "<path>" begins like a reference but has no
// number, and the <p1> after it then stays as it is.
const SubstCase subst_cases[] = {
    {"Value", "dir = <p1>/data ;", {{1, "xyz"}}, "dir = xyz/data ;", true, false},
    {"NotGiven", "dir = <p1>/data ;", {}, "dir = /data ;", true, false},
    {"InAComment", "steps = 2 ; ! uses <p2>", {{2, "abc"}}, "steps = 2 ; ! uses abc", true, true},
    {"SearchStopsAtOtherText", "<path><p1>", {{1, "x"}}, "<path><p1>", false, false},
    {"CapitalPIsNoReference", "a<P1>b", {{1, "x"}}, "a<P1>b", false, false},
    {"Twice", "x<p3><p3>y", {{3, "abc"}}, "xabcabcy", true, false},
    {"SelfReferenceEnds", "a<p1>b", {{1, "<p1>"}}, "a<p1>b", true, false},
    {"ValueNotExpandedAgain", "a<p1>b<p2>", {{1, "<p2>"}, {2, "z"}}, "a<p2>bz", true, false},
    {"NoReference", "method = euler ;", {{1, "x"}}, "method = euler ;", false, false},
};

class Subst : public Load, public ::testing::WithParamInterface<SubstCase> {};

TEST_P(Subst, LineStored) {
  const SubstCase& c = GetParam();
  for (const auto& [d, v] : c.params) parameter(d, v);
  ASSERT_EQ(load_file("first ;\n" + c.line + "\n\nlast ;\n"), -1) << out();
  // The empty line is stored as a line of its own, so the lines after it keep their numbers.
  EXPECT_EQ(lines(), (std::vector<std::string>{"first ;", c.stored, "", "last ;"}));
  EXPECT_EQ(has_line(report_c), c.translated) << out();
  EXPECT_EQ(has_line(report_d), c.only_comments) << out();
  EXPECT_FALSE(xqbas1::newcmffilewritten);
  EXPECT_TRUE(newname.blank());
}

// The name field becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Table, Subst, ::testing::ValuesIn(subst_cases),
                         [](const ::testing::TestParamInfo<SubstCase>& i) { return std::string(i.param.name); });

TEST_F(Load, LineLengths) {
  // The limit is 500 characters of statement text. The second line has 701 characters but only 499
  // before its "!", so it is accepted.
  ASSERT_EQ(load_file(std::string(500, 'a') + "\n" + std::string(499, 'b') + "! " + std::string(200, 'c') + "\n"), -1);
  EXPECT_EQ(kqcm::numcmflines, 2);

  kqcm::reset_for_tests();
  EXPECT_EQ(load_file(std::string(501, 'a') + "\n"), 1);
  EXPECT_TRUE(has_line("  %% This line of the new Command file is too long.")) << out();
  // The expected echo has 500 of the line's 501 characters, after three blanks.
  EXPECT_TRUE(has_line(cat_text("   ", std::string(500, 'a'))));
  EXPECT_TRUE(said("[TopicID:kqd3.2.7]")) << out();
  EXPECT_TRUE(has_line(" (E-Line too long)"));
}

// A line wider than the store's 512 characters: statement text past them is refused, not cut off
// (the statement "shock b = 1 ;" after 600 blanks was dropped and the run went on without it); a
// comment past them is no loss.
struct WideCase {
  const char* name;
  std::string line;
  bool refused;
};

// Columns decide these cases. In StatementEndPastTheStore the "b" is at column 517 (11 + 505 + 1).
// In DoubledBangAcrossTheStoresEnd the two "!" are at columns 512 and 513: the first alone would
// look like the start of a comment and hide the "b ;" behind it.
const WideCase wide_cases[] = {
    {"StatementPastTheStore", "shock a = uniform 1 ;" + std::string(600, ' ') + "shock b = 1 ;", true},
    {"StatementEndPastTheStore", "exogenous a" + std::string(505, ' ') + "b ;", true},
    {"EscapedBangsPushTextPast", std::string(600, '!') + " x ;", true},
    {"CommentPastTheStore", "steps = 2 ; !" + std::string(600, 'c'), false},
    {"BlanksPastTheStore", "steps = 2 ;" + std::string(700, ' '), false},
    // Blanks up to a comment that begins past the store: nothing of the statement is lost.
    {"CommentAfterBlanksPastTheStore", "steps = 2 ;" + std::string(600, ' ') + "! a comment", false},
    // A doubled "!" (one "!" of the statement) whose second half the store cuts off.
    {"DoubledBangAcrossTheStoresEnd", "exogenous a" + std::string(500, ' ') + "!! b ;", true},
};

class Wide : public Load, public ::testing::WithParamInterface<WideCase> {};

TEST_P(Wide, LineTooLongOrStored) {
  const WideCase& c = GetParam();
  const int status = load_file("first ;\n" + c.line + "\nlast ;\n");
  if (c.refused) {
    EXPECT_EQ(status, 1) << out();
    EXPECT_TRUE(has_line("  %% This line of the new Command file is too long.")) << out();
    EXPECT_TRUE(has_line(" (E-Line too long)")) << out();
  } else {
    ASSERT_EQ(status, -1) << out();
    EXPECT_EQ(lines().size(), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, Wide, ::testing::ValuesIn(wide_cases),
                         [](const ::testing::TestParamInfo<WideCase>& i) { return std::string(i.param.name); });

TEST_F(Load, TooLongAfterSubstitution) {
  parameter(1, "abcde");
  // As typed the line has 496 + 4 = 500 characters and fits; with the five characters of the value
  // it has 501. The error differs from that of a line too long from the start.
  EXPECT_EQ(load_file(std::string(496, 'a') + "<p1>\n"), 1);
  EXPECT_TRUE(has_line("  %% This line of the new Command file is too long.")) << out();
  EXPECT_TRUE(has_line("  It is your responsibilty to modify the original ")) << out();
  EXPECT_TRUE(has_line(" (E-New Line too long after command-line parameter substitution)"));
}

TEST_F(Load, MissingCommandFile) {
  EXPECT_EQ(stops([&] { xqrwcmf("none.cmf", text_out(newname), errmes); }), 1);
  EXPECT_TRUE(has_line(" (E-Could not open original Command file)")) << out();
}

struct NewCase {
  const char* asked;
  const char* written;
};

// The ending is recognised in either case, so "NEW.CMF" stays as it is, while another ending such
// as ".txt" is kept and added to. "a" and "ab" are shorter than the ending itself.
const NewCase new_cases[] = {{"new", "new.cmf"}, {"NEW.CMF", "NEW.CMF"}, {"a", "a.cmf"}, {"ab", "ab.cmf"},
                             {"run.txt", "run.txt.cmf"}};

class NewFile : public Load, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewFile, WrittenAndUsed) {
  const NewCase& c = GetParam();
  xqbas1::newcmfsetcommandline = true;
  xqbas1::newcmfnamecommandline = c.asked;
  parameter(1, "4");
  ASSERT_EQ(load_file("steps = <p1> ;   \n\nmethod = euler ;\n"), -1) << out();
  EXPECT_TRUE(xqbas1::newcmffilewritten);
  EXPECT_EQ(newname.trim_str(), c.written);
  // Trailing blanks are dropped and an empty line is written as one blank, so the new file is not
  // a byte copy even outside the references.
  EXPECT_EQ(file_bytes(dir.file(c.written)), "steps = 4 ;\n \nmethod = euler ;\n");
  EXPECT_EQ(file_bytes(dir.file("sim.cmf")), "steps = <p1> ;   \n\nmethod = euler ;\n");
  EXPECT_TRUE(has_line(report_c)) << out();
  EXPECT_TRUE(has_line(cat_text(" New Command file (contains translated parameters passed in) is:    ", c.written)))
      << out();
  EXPECT_TRUE(has_line("  [Will now proceed as if this were the original CMF file.]"));
}

// No name generator here: the file names contain dots, which test names may not, so the cases are
// numbered.
INSTANTIATE_TEST_SUITE_P(Table, NewFile, ::testing::ValuesIn(new_cases));

TEST_F(Load, NewFileWithoutReferencesIsACopy) {
  xqbas1::newcmfsetcommandline = true;
  xqbas1::newcmfnamecommandline = "copy";
  // An existing file of the new name is replaced, unlike the Command file itself.
  make_file(dir.file("copy.cmf"), "old contents\n");
  ASSERT_EQ(load_file("steps = 2 ;  \n! note\n"), -1) << out();
  EXPECT_EQ(file_bytes(dir.file("copy.cmf")), "steps = 2 ;\n! note\n");
  EXPECT_FALSE(has_line(report_c));
  // The doubled backslash puts a backslash and a zero in the expected line, not a null character.
  EXPECT_TRUE(has_line("  %\\0INFORMATION. Did not find any parameters <px> in")) << out();
  EXPECT_TRUE(has_line("   the original Command file \"sim.cmf\"."));
}

// The Command file itself, however it is named, is never the new Command file.
TEST_F(Load, NewFileNeverOverwritesTheCommandFile) {
  for (const char* asked : {"sim.cmf", "sim", "./sim.cmf", "../" }) {
    std::string name = asked;
    // "../" only marks this case: the full name leaves the scratch folder and comes back to the
    // same sim.cmf, so comparing names as text would not find the match.
    if (name == "../") name += std::filesystem::path(dir.path()).filename().string() + "/sim.cmf";
    // Without this, the message of an earlier round could satisfy the check of a later one.
    cap.terminal.clear();
    kqcm::reset_for_tests();
    xqbas1::newcmfsetcommandline = true;
    xqbas1::newcmfnamecommandline = name;
    parameter(1, "4");
    EXPECT_EQ(load_file("steps = <p1> ;\n"), 1) << name;
    EXPECT_TRUE(has_line(" (E-newcmf= names the Command file itself)")) << name << "\n" << out();
    EXPECT_EQ(file_bytes(dir.file("sim.cmf")), "steps = <p1> ;\n") << name;
    EXPECT_FALSE(xqbas1::newcmffilewritten);
  }
}

TEST_F(Load, NewFileNameTooLong) {
  xqbas1::newcmfsetcommandline = true;
  // With ".cmf" added the name would have 509 + 4 = 513 characters, one more than newname holds.
  xqbas1::newcmfnamecommandline = std::string(509, 'n');
  EXPECT_EQ(load_file("steps = 2 ;\n"), 1);
  EXPECT_TRUE(has_line("  %% Command-line -newcmf=filename too long, cannot add \".cmf\" file extension.")) << out();
  EXPECT_TRUE(has_line(" (E-newcmf=filename too long)"));
}

}  // namespace
