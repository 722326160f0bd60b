// Tests of the history lines of created files: their text by file kind, method and Command-file
// name, the "XXHS" header read back, the comment-line form and the refusals.
#include "runtime/runfiles/history_lines.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "har/typed_headers.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

// Composes history lines for each file kind and method and compares them with fixed texts, first
// straight from compose and then through xqwhs, which writes them to a file. Both take the Command
// file from global state, a switch set by kqscmf and a name in cmdfil, so that state has to be set
// before each call and lasts until it is changed. A refusal by compose comes back in errmes, while
// xqwhs stops the run. The time is passed to compose as text but not to xqwhs, so the file tests
// leave the line with the time unchecked.
constexpr std::string_view stamp = "at 10:11:12 on 03-MAR-2024";
constexpr std::string_view prog = "<FENMOR 07-AUG-2023>";

class History : public UnitsTest {
 protected:
  // The lines composed for a file type, with the Command file cmf ("" when none drives the run).
  std::vector<std::string> lines(std::string_view ftype, std::vector<std::int32_t> counts, std::string_view method,
                                 const std::string& cmf = "") {
    // An empty name switches the Command file off, and the Command file line is then left out.
    kqscmf(!cmf.empty(), errmes);
    kqbas1_variables::cmdfil = cmf;
    // Cleared after the setup so that whatever a test finds in errmes comes from compose.
    errmes = "";
    return history_lines::compose(ftype, prog, static_cast<std::int32_t>(counts.size()), counts, method, stamp,
                                  errmes);
  }
  // Composed lines are filled with blanks to 60 characters. Adding them here keeps the expected
  // texts short without loosening the comparison.
  static std::string padded(std::string s) {
    s.resize(60, ' ');
    return s;
  }
};

TEST_F(History, LinesByKindMethodAndCommandFile) {
  // The text before the name takes 18 characters and the closing quote 1, so 18 + 41 + 1 = 60 just
  // fills a line. With 42 characters the name moves to a line of its own, without quotes.
  const std::string name41(41, 'a');
  const std::string name42 = std::string(41, 'b') + "c";
  struct Case {
    const char* name;
    std::string_view ftype;
    std::vector<std::int32_t> counts;
    std::string_view method;
    std::string cmf;
    std::vector<std::string> expected;  // without their blank padding
  } const cases[] = {
      {"Gragg Solution file", "sl4", {2, 4, 6}, "gragg", "sim.cmf",
       {"This Solution file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "A 2,4,6-step simulation using Gragg's method.", "Command file was \"sim.cmf\""}},
      {"Johansen, whatever the method text", "header", {1}, "path", "",
       {"This updated data file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "Simulation used Johansen's method."}},
      {"Euler text data", "text", {4, 8}, "euler", "",
       {"This updated data file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "A 4,8-step simulation using Euler's method."}},
      {"midpoint", "sl4", {3}, "midpt", "",
       {"This Solution file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "A 3-step simulation using the midpoint method."}},
      {"Equations file: no method line", "eq4", {2, 4, 6}, "gragg", "x",
       {"This Equations file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "Command file was \"x\""}},
      {"SLC file, 41 characters fit one line", "slc", {1}, "euler", name41,
       {"This SLC file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "Command file was \"" + name41 + "\""}},
      {"42 characters take two lines", "slc", {1}, "euler", name42,
       {"This SLC file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "Command file was:", name42}},
      {"a long name in pieces of 60", "eq4", {1}, "euler", std::string(70, 'n'),
       {"This Equations file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "Command file was:", std::string(60, 'n'), std::string(10, 'n')}},
      {"large counts cut at column 60", "sl4", {1000000001, 1000000003, 1000000005}, "gragg", "",
       {"This Solution file was created", " at 10:11:12 on 03-MAR-2024 by the program", "  <FENMOR 07-AUG-2023>.",
        "A 1000000001,1000000003,1000000005-step simulation using Gra"}},
  };
  // A method line that is too long is cut, not continued: with three counts of ten digits it
  // breaks off at "using Gra", the 60th character. A long Command file name goes on in further
  // pieces instead, 70 characters giving 60 and 10.
  for (const Case& c : cases) {
    const std::vector<std::string> got = lines(c.ftype, c.counts, c.method, c.cmf);
    EXPECT_TRUE(errmes.blank()) << c.name << ": " << errmes.trimmed();
    std::vector<std::string> want;
    for (const std::string& l : c.expected) want.push_back(padded(l));
    // Comparing whole lists also catches a method or Command file line that appears where the file
    // kind should have none.
    EXPECT_EQ(got, want) << c.name;
  }
  // The closing quote of a 41-character name ends at column 60.
  EXPECT_EQ(lines("slc", {1}, "euler", name41).back().back(), '"');
}

TEST_F(History, UnknownTypeOrMethodIsAProgramError) {
  // The returned lines do not matter here, only the message left in errmes.
  lines("sl5", {2}, "gragg");
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected FTYPE: sl5");
  // Two counts are needed to reach the method check, because a single count of 1 is taken as
  // Johansen's whatever the method text says.
  lines("sl4", {2, 4}, "newton");
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected METHOD");
  // A Solution file of one unknown method and one 1-step calculation is Johansen's.
  lines("sl4", {1}, "newton");
  EXPECT_TRUE(errmes.blank());
  kqscmf(false, errmes);
  const std::array<std::int32_t, 1> one{2};
  // The same refusal that compose only reports ends the run here with status 4, and the output
  // also names XQWHS.
  EXPECT_EQ(stops([&] { xqwhs(0, "dat", prog, 1, 1, one, "euler", errmes); }), 4);
  EXPECT_NE(out().find("E-Unexpected FTYPE: dat"), std::string::npos) << out();
  EXPECT_NE(out().find("XQWHS"), std::string::npos) << out();
}

TEST_F(History, HeaderReadBackAndCommentLines) {
  kqscmf(true, errmes);
  // Set directly, since xqwhs has no argument for the Command file.
  kqbas1_variables::cmdfil = "run.cmf";
  const std::array<std::int32_t, 3> counts{2, 4, 6};
  const std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "h.sl4", "new", "header", ok, errmes);
  ASSERT_TRUE(ok) << out();
  errmes = "";
  xqwhs(u, "sl4", prog, 3, 3, counts, "gragg", errmes);
  // Closed and opened again as an old file, so the lines checked below come from the file itself.
  clfile(u, "keep", errmes);
  opflpn(u, "h.sl4", "old", "header", ok, errmes);
  ASSERT_TRUE(ok) << out();
  errmes = "";
  // Room for 20 lines, well above the 5 expected, so a surplus line would show in n.
  std::array<FixedText<60>, 20> hist{};
  std::int32_t n = 0, chl = 0;
  FixedText<70> lname;
  getcvn(u, "XXHS", TextArraySpan(std::span<FixedText<60>>(hist)), 20, 1, n, chl, text_out(lname), errmes);
  ASSERT_TRUE(errmes.blank()) << errmes.trimmed();
  // Three opening lines, the method line and the Command file line.
  EXPECT_EQ(n, 5);
  EXPECT_EQ(chl, 60);
  EXPECT_EQ(lname.trimmed(), "HISTORY OF THIS HEADER ARRAY FILE");
  EXPECT_EQ(hist[0].trimmed(), "This Solution file was created");
  EXPECT_EQ(hist[3].trimmed(), "A 2,4,6-step simulation using Gragg's method.");
  EXPECT_EQ(hist[4].trimmed(), "Command file was \"run.cmf\"");
  clfile(u, "keep", errmes);

  // The text form: comment lines framed by two lines of one blank (the output routines write
  // every line without its trailing blanks).
  opflpn(u, "h.txt", "new", "formatted", ok, errmes);
  ASSERT_TRUE(ok) << out();
  errmes = "";
  xqwhs(u, "text", prog, 3, 3, counts, "euler", errmes);
  clfile(u, "keep", errmes);
  std::ifstream in("h.txt");
  std::vector<std::string> text;
  for (std::string l; std::getline(in, l);) text.push_back(l);
  // The five history lines and the two framing lines.
  ASSERT_EQ(text.size(), 7U);
  // The framing line is a single blank, which is dropped on output as a trailing blank, so it
  // reads back empty.
  EXPECT_EQ(text[0], "");
  EXPECT_EQ(text[1], " ! This updated data file was created");
  // The comment mark " ! " goes in front of the line's own two blanks, which gives three blanks
  // after the mark.
  EXPECT_EQ(text[3], " !   <FENMOR 07-AUG-2023>.");
  EXPECT_EQ(text[4], " ! A 2,4,6-step simulation using Euler's method.");
  EXPECT_EQ(text[5], " ! Command file was \"run.cmf\"");
  EXPECT_EQ(text[6], "");
}

}  // namespace
