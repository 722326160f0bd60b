// The options menu, the display, terminal and text-file screen and the help on options, driven
// from answers given to the terminal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqcop.hpp"
#include "cmf/xqhop_texts.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

constexpr std::string_view prognv = "<TEST 26-DEC-2026 (a MORVA-generated program)>";

class Menu : public test_support::RunCapture {
 protected:
  int menu(const std::vector<std::string>& answers) {
    cap.input.assign(answers.begin(), answers.end());
    return status_of([&] { xqcop("xq", s, prognv, e); });
  }
  std::string said() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  bool has(std::string_view text) const { return said().find(text) != std::string::npos; }
  MenuSettings s;
  ErrorText e;
};

TEST_F(Menu, BlankAnswerLeavesEveryDefault) {
  EXPECT_EQ(menu({""}), -1);
  EXPECT_EQ(xqrun1::wtmo.trimmed(), "row");
  EXPECT_TRUE(s.use48);
  EXPECT_TRUE(xqpf1::wrnens);
  EXPECT_FALSE(xqdspl::dspanp);
  EXPECT_FALSE(xqdspl::dspoim);
  EXPECT_TRUE(xqdspl::d1drow);
  EXPECT_FALSE(xqrun1::neltx);
  EXPECT_FALSE(s.dsalls || s.wtalls || s.svef || s.iscmdf);
  EXPECT_EQ(xqrun1::nsint, 1);
  EXPECT_EQ(vqinc1::reqf, 0);
  EXPECT_EQ(xqchel::chstel.view(), "wynn");
  EXPECT_EQ(s.ceaa, ' ');
  EXPECT_EQ(xqdspi::dsppw, 132);
  EXPECT_EQ(xqdspi::dsppl, 58);
  EXPECT_EQ(xqdspi::dspdec, 6);
  // With every default the markers stand at CPU and IZ1 only.
  EXPECT_TRUE(has("  --> CPU Report CPU times"));
  EXPECT_TRUE(has("--> IZ1 Ignore zero coefficients in step 1"));
}

TEST_F(Menu, TableOfAnswers) {
  struct Case {
    std::vector<std::string> answers;
    int status;
    const char* text;  // a line said, or the E- text of a stop
    std::function<bool(const MenuSettings&)> check;
  };
  const Case cases[] = {
      {{"-cpu", ""}, -1, "Not reporting CPU times", [](const MenuSettings&) { return !xqpf1::rcpu; }},
      {{"-CPU", ""}, -1, "Not reporting CPU times", [](const MenuSettings&) { return !xqpf1::rcpu; }},
      {{"cpux", ""}, -1, "Reporting CPU times", [](const MenuSettings&) { return xqpf1::rcpu; }},
      {{" cpu", ""}, -1, "Invalid option code", nullptr},
      {{"-cmf", ""}, -1, "Not taking inputs from a Command file", [](const MenuSettings& m) { return !m.iscmdf; }},
      {{"rqf", "-3", ""}, -1, "Default figures of accuracy changed", [](const MenuSettings&) { return vqinc1::reqf == 0; }},
      {{"rqf", "4", ""}, -1, "Default figures of accuracy changed", [](const MenuSettings&) { return vqinc1::reqf == 4; }},
      {{"ssi", "1", "3", ""}, -1, "More than one subinterval", [](const MenuSettings&) { return xqrun1::nsint == 3; }},
      {{"ssi", "3", "-ssi", ""}, -1, "Only one subinterval", [](const MenuSettings&) { return xqrun1::nsint == 1; }},
      {{"crn", ""}, -1, "Check-on-read turned off", [](const MenuSettings&) { return xqchel::chstel.view() == "nnnn"; }},
      {{"crf", "-crw", ""}, -1, "Check-on-read reverts to the default checks",
       [](const MenuSettings&) { return xqchel::chstel.view() == "wynn"; }},
      {{"?crw", ""}, -1, "CRF       Check-on-read discrepancies are fatal", nullptr},
      {{"-cr", ""}, -1, "Invalid option code", nullptr},
      {{"-deb", ""}, -1, "Invalid option code", nullptr},
      {{"eaa", "m28", "nwe", "iz1", "kz2", "nwt", "sui", ""}, -1, "Will use MA28 routines to solve equations",
       [](const MenuSettings& m) {
         return m.ceaa == 'y' && !m.use48 && !xqpf1::wrnens && !m.kzc1 && m.kzc2 && m.usenwt && m.suvfi;
       }},
      {{"-eaa", "neq", "nds", "nwr", "nud", "nsm", "nas", ""}, -1, "Not checking assertions",
       [](const MenuSettings& m) { return m.ceaa == 'n' && m.tneq && m.tnds && m.tnwr && m.tnud && m.tnsm && m.tnas; }},
      {{"nax"}, 1, "E-Option NAX no longer supported", nullptr},
      {{"-nse"}, 1, "E-Options NSC/NSE no longer available", nullptr},
      {{"?xyz", ""}, -1, " Either 'xyz' is not an option or help is not available yet.", nullptr},
      {{"?nsc"}, 1, "E-Options NSC/NSE no longer available", nullptr},
  };
  for (const auto& c : cases) {
    test_support::fresh_run_state();
    cap.terminal.clear();
    e.clear();
    const int status = menu(c.answers);
    EXPECT_EQ(status, c.status) << c.answers[0] << "\n" << said();
    if (status == -1) {
      EXPECT_TRUE(has(c.text)) << c.answers[0] << "\n" << said();
      if (c.check) {
        EXPECT_TRUE(c.check(s)) << c.answers[0];
      }
    } else {
      EXPECT_EQ(e.trimmed(), c.text) << c.answers[0];
    }
  }
}

TEST_F(Menu, InvalidCodeStopsARunThatCannotAskAgain) {
  kqsrec(false, e);
  EXPECT_EQ(menu({"bat", "xyz"}), 1);
  EXPECT_EQ(e.trimmed(), "E-Unexpected input in non-recovery mode");
  EXPECT_TRUE(has("Invalid option code"));
}

// A LOG named on the command line is marked in effect when it is open, and not when its open failed
// (an interactive run goes on without it).
TEST_F(Menu, LogOfTheCommandLineIsMarkedOnlyWhenOpen) {
  for (const bool open : {true, false}) {
    SCOPED_TRACE(open);
    test_support::fresh_run_state();
    cap.terminal.clear();
    kqbas1_variables::loncml = true;
    kqslog(open, open ? 60 : 0, open ? "b" : "n", e);
    EXPECT_EQ(menu({""}), -1) << said();
    EXPECT_EQ(has("  --> LOG Output to log file"), open) << said();
    EXPECT_EQ(has("      LOG Output to log file"), !open) << said();
  }
}

TEST_F(Menu, CommandFileFromTheCommandLine) {
  ScratchDir dir;
  make_file(dir.file("sim.cmf"), "method = euler ;\n");
  kqbas1_variables::cmfcml = true;
  kqbas1_variables::cmdfil = dir.file("sim.cmf");
  EXPECT_EQ(menu({}), -1) << said();
  EXPECT_TRUE(s.iscmdf);
  EXPECT_NE(s.cmdfun, 0);
  EXPECT_TRUE(has(" (Taking inputs from a command file.)"));
  EXPECT_FALSE(has("Your selection >"));
  bool iscmdf = false;
  kqcmdf(iscmdf, e);
  EXPECT_TRUE(iscmdf);
  test_support::fresh_run_state();
  kqbas1_variables::cmfcml = true;
  kqbas1_variables::cmdfil = dir.file("none.cmf");
  EXPECT_EQ(menu({}), 1);
  EXPECT_EQ(e.trimmed(), "E-Unable to open Command file");
}

TEST_F(Menu, DisplayScreen) {
  EXPECT_EQ(menu({"dto", "dpw", "69", "80", "dpl", "20", "d1c", "twc", "doi", "nel", "dws", "", "dto", "-dpw", "",
                  ""}),
            -1)
      << said();
  EXPECT_EQ(xqdspi::dsppw, 132);  // deselected: the installation width again
  EXPECT_EQ(xqdspi::dsppl, 20);
  EXPECT_FALSE(xqdspl::d1drow);
  EXPECT_TRUE(xqdspl::dspoim);
  EXPECT_TRUE(xqrun1::neltx);
  EXPECT_EQ(xqrun1::wtmo.trimmed(), "col");
  EXPECT_TRUE(s.dsalls && s.wtalls);
  EXPECT_TRUE(has("Display page width changed to 80"));
  EXPECT_TRUE(has("Resetting display page width to its default value of 132"));
  EXPECT_TRUE(has("Display page length changed to 20"));
  EXPECT_TRUE(has(" Please enter new page width (between 70 and 200).\n   (Current value is 132.)"));
  // The second visit keeps the markers of the first; DPW lost its marker.
  EXPECT_TRUE(has("    --> DPL Change page length of display file"));
  EXPECT_TRUE(has("        DPW Change page width of display file\n"));
}

TEST_F(Menu, HelpParagraphs) {
  EXPECT_EQ(menu({"?cpuxyz", "?neq", "?nsm", "?bat", ""}), -1);
  EXPECT_TRUE(has("CPU  Report CPU times")) << said();
  // NEQ and NSM print the same paragraph (twice), with its manual reference.
  const std::string t = said();
  const std::string title = "N**  Do no eq,displays,writes,assertions,updates,simulations";
  EXPECT_EQ(t.find(title) != std::string::npos && t.find(title, t.find(title) + 1) != std::string::npos, true) << t;
  EXPECT_TRUE(has("[See Section 25.1 of the KESTRAL Manual"));
  // "??" with a non-blank reply at the first pause ends the help after the first paragraph.
  cap.terminal.clear();
  EXPECT_EQ(menu({"??", "x", ""}), -1);
  EXPECT_TRUE(has("EAA  Echo all activity"));
  EXPECT_FALSE(has("CPU  Report CPU times"));
  // On the second screen basic options have no help.
  cap.terminal.clear();
  EXPECT_EQ(menu({"dto", "?bat", "?dpn", "", ""}), -1);
  EXPECT_TRUE(has(" Either 'bat' is not an option or help is not available yet."));
  EXPECT_TRUE(has("By default, option DPN is selected."));
}

TEST(HelpTexts, EveryParagraphFillsItsLinesWithinTheWidth) {
  for (const auto list : {xqhop_texts::menu_paragraphs(), xqhop_texts::screen_paragraphs()}) {
    for (const auto& p : list) {
      EXPECT_EQ(3 + static_cast<std::int32_t>(p.text.size()) + 2 * static_cast<std::int32_t>(p.references.size()),
                p.lines)
          << p.title;
      for (const auto line : p.text) EXPECT_LE(10 + line.size(), 79u) << line;
    }
  }
}

}  // namespace
