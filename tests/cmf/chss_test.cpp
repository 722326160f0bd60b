// Tests of the component-choice dialogue over the tiny model: the menu in full and brief form, the
// variable-by-variable and one-or-few answers, the command loop with its help, and the batch stops.
#include "cmf/chss.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "cmf/choice_dialogues.hpp"
#include "cmf/choose_components.hpp"
#include "tests/cmf/closure_fixture.hpp"

namespace {

using V = std::vector<std::int32_t>;
using closure_fixture::cview;
using closure_fixture::vview;

class ChoiceTest : public ClosureTest {
 protected:
  void SetUp() override {
    ClosureTest::SetUp();
    ErrorText e;
    kqsfpr(true, e);
  }
  void recovery(bool on) {
    ErrorText e;
    kqsrec(on, e);
  }
  void brief() {
    ErrorText e;
    kqsfpr(false, e);
  }
  // Runs the menu globan over the candidates oldcom/oldlis with the input lines; returns the exit
  // status (-1 when it returns).
  int choose(std::string_view globan, std::string_view olddes, std::string_view newdes, const V& oldcom,
             const V& oldlis, const std::vector<std::string>& input, bool remord = false) {
    cap.input.assign(input.begin(), input.end());
    cap.terminal.clear();
    newcom.assign(8, -1);
    newlis.assign(40, -1);
    bset.assign(ncol, ' ');
    sset.assign(ncol, ' ');
    vord.assign(8, 0);
    ord = ChoiceOrder{};
    ord.remord = remord;
    ord.dvord = 8;
    ord.vord = vview(vord);
    totnew = totalc = -1;
    const V oldl = oldlis.empty() ? V{0} : oldlis;
    const ChoiceTables t = choice_tables(m);
    return stops([&] {
      chss(olddes, newdes, globan, 8, m.vcnam, m.ncomp, 40, "MMLIST", cview(oldcom),
           static_cast<std::int32_t>(oldlis.size()), cview(oldl), vview(newcom), totnew, vview(newlis), totalc, 80, ncol,
           vview(bset), ncol, vview(sset), t, ord, errmes);
    });
  }
  // The components chosen as the list, whole variables without entries.
  V new_list() const { return {newlis.begin(), newlis.begin() + std::max(totnew, 0)}; }
  std::vector<std::int32_t> order() const { return {vord.begin(), vord.begin() + ord.nvch}; }

  const V all{6, 2, 6, 1, 1, 1, 1, 1};
  V newcom, newlis, vord;
  std::vector<char> bset, sset;
  ChoiceOrder ord;
  std::int32_t totnew = 0, totalc = 0;
};

// ---- the menu ----

TEST_F(ChoiceTest, ClosureByPrompts) {
  // All of x; components 2 and 4-6 of a, typed over two lines; none of y; "w" on p first.
  const int status = choose("s", " ", "exogenous", all, {},
                            {"a", "n", "s", "4", "2,4-", "5 6", "w", "n", "a", "n", "n", "n"});
  ASSERT_EQ(status, -1) << terminal();
  EXPECT_EQ(newcom, (V{6, 0, 4, 0, 1, 0, 0, 0}));
  EXPECT_EQ(new_list(), (V{2, 4, 5, 6}));
  EXPECT_EQ(totalc, 11);
  // The heading with a blank description: two blanks between WHICH and VARIABLES.
  EXPECT_TRUE(has_line("    CHOICE OF WHICH  VARIABLES YOU WANT")) << terminal();
  EXPECT_TRUE(shown("                TO BE exogenous.")) << terminal();
  EXPECT_FALSE(said("Make ONE of the following choices:"));
  EXPECT_TRUE(shown(" (Alternatively, type:   w   and RETURN  to find out  which are the")) << terminal();
  EXPECT_TRUE(shown(" Type in the NUMBER of components of 'a' you wish to set exogenous.")) << terminal();
  EXPECT_TRUE(shown(" Type in the 4 ACTUAL COMPONENT(S) of 'a' you wish to set exogenous.")) << terminal();
  // "w" with a blank description: the candidates are all components.
  EXPECT_TRUE(shown(" Variable 'p' has 1 components.")) << terminal();
  EXPECT_TRUE(shown(" Now enter a response  (a/s/n)  for variable 'p'.")) << terminal();
  EXPECT_TRUE(shown("   be exogenous is 11.")) << terminal();
  // Brief prompts: one line of letters, no lines about "w".
  brief();
  ASSERT_EQ(choose("s", " ", "exogenous", all, {}, {"A", "n", "n", "n", "n", "n", "n", "n"}), -1) << terminal();
  EXPECT_EQ(newcom, (V{6, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(shown("   In each case enter A(ll)/S(ome)/N(one)/W(hich) to say which ")) << terminal();
  EXPECT_EQ(terminal().find("Alternatively"), std::string::npos);
}

TEST_F(ChoiceTest, MenuForms) {
  const V exo{6, 0, 0, 1, 1, 0, 0, 0};
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, {}, {"A"}), -1) << terminal();
  EXPECT_EQ(newcom, exo);
  const std::vector<std::string> full = {
      "  Make ONE of the following choices:",
      "   L     LISTS of variables, all or some of whose",
      "          components are to be shocked.",
      "   a     ALL components of ALL exogenous ",
      "          variables to be shocked.",
      "   m     All exogenous MACRO",
      "            variables to be shocked.",
      "   1     All components of ONE exogenous ",
      "          variable to be shocked.",
      "   f     All components of a FEW exogenous ",
      "          variables to be shocked.",
      "   s     SOME components of SOME exogenous ",
      "          variables to be shocked.",
      "   w     WHICH are the exogenous variables.",
      "  Enter your choice now. ('L' is the default.)",
  };  // as the terminal shows them, each after one blank
  // The menu lines follow one another as shown.
  std::size_t at = 0;
  while (at < cap.terminal.size() && cap.terminal[at] != full.front()) ++at;
  ASSERT_LE(at + full.size(), cap.terminal.size()) << terminal();
  for (std::size_t k = 0; k < full.size(); ++k) EXPECT_EQ(cap.terminal[at + k], full[k]);
  // Brief: the letters from column 25 after the default.
  brief();
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, {}, {"m"}), -1) << terminal();
  EXPECT_EQ(newcom, (V{0, 0, 0, 1, 1, 0, 0, 0}));
  EXPECT_TRUE(shown("  L(ists - the default) A(ll) M(acros) 1(one) F(ew) S(ome) W(hich)")) << terminal();
  // Without "L" the words start in column 3.
  ASSERT_EQ(choose("an", "exogenous", "shocked", exo, {}, {"n"}), -1) << terminal();
  EXPECT_TRUE(shown("  A(ll) N(one)")) << terminal();
  EXPECT_EQ(totalc, 0);
}

TEST_F(ChoiceTest, MenuAnswers) {
  const V exo{6, 0, 0, 1, 1, 0, 0, 0};
  struct Case {
    std::vector<std::string> input;
    V counts;
    const char* line;  // a terminal line shown
  } cases[] = {
      // "w" lists and asks again; "l" opens the command loop.
      {{"w", "l", "a p", "f"}, {0, 0, 0, 1, 0, 0, 0, 0}, "  TOTAL NUMBER OF exogenous VARIABLES IS 8."},
      {{"w", "l", "a p", "f"}, {0, 0, 0, 1, 0, 0, 0, 0}, " You will now be asked again to choose the"},
      // A blank answer is "L".
      {{"", "m", "f"}, {0, 0, 0, 1, 1, 0, 0, 0}, "   be shocked is 2."},
      // "1": one name, a single blank around the word.
      {{"1", "x"}, {6, 0, 0, 0, 0, 0, 0, 0}, " Enter the NAME of the vector to be shocked."},
      // "f" with first/next/last prompts.
      {{"f", "3", "q", "X", "p"}, {6, 0, 0, 1, 1, 0, 0, 0}, " Enter the NAME of the next vector to be shocked."},
      {{"f", "3", "q", "X", "p"}, {6, 0, 0, 1, 1, 0, 0, 0}, " Enter the NAME of the last vector to be shocked."},
      // A repetition fails the answer; the next attempt starts afresh.
      {{"f", "2", "p", "p", "1", "q"}, {0, 0, 0, 0, 1, 0, 0, 0}, "    already been chosen to be shocked."},
      // A variable without candidates fails the answer.
      {{"1", "y", "1", "p"}, {0, 0, 0, 1, 0, 0, 0, 0}, " Please make your choice again."},
      // Nothing chosen while "n" is not offered: refused, then chosen.
      {{"L", "f", "a"}, {6, 0, 0, 1, 1, 0, 0, 0}, "This is not a valid choice since there must be at least one."},
      // "q" then "n" keeps the choice; "q" then "y" gives up the attempt.
      {{"L", "a x", "q", "n", "f"}, {6, 0, 0, 0, 0, 0, 0, 0}, " Are you sure [y/n] ?"},
      {{"L", "a x", "q", "y", "L", "a q", "f"}, {0, 0, 0, 0, 1, 0, 0, 0}, " Please make your choice again."},
  };
  recovery(true);
  for (const Case& c : cases) {
    ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, {}, c.input), -1) << c.input.front() << terminal();
    EXPECT_EQ(newcom, c.counts) << c.input.front() << terminal();
    EXPECT_TRUE(shown(c.line)) << c.line << "\n" << terminal();
  }
}

TEST_F(ChoiceTest, OrderOfNaming) {
  recovery(true);
  const V exo{6, 2, 0, 1, 1, 0, 0, 0};
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, {}, {"f", "2", "q", "x"}, true), -1) << terminal();
  EXPECT_EQ(order(), (V{5, 1}));
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, {}, {"L", "a p", "a (REG)", "a x p", "f"}, true), -1);
  EXPECT_EQ(order(), (V{4, 2, 1}));
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, {}, {"a"}, true), -1);
  EXPECT_EQ(order(), (V{1, 2, 4, 5}));
}

TEST_F(ChoiceTest, PartlyCandidateVariables) {
  // Components 2 and 5 of x and all of p are exogenous.
  const V exo{2, 0, 0, 1, 0, 0, 0, 0}, exl{2, 5};
  recovery(true);
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, exl, {"s", "w", "s", "1", "5", "n"}), -1) << terminal();
  EXPECT_EQ(newcom, (V{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(new_list(), (V{5}));
  EXPECT_TRUE(shown(" Just 2 of the 6 components of variable 'x' are")) << terminal();
  EXPECT_TRUE(shown("   exogenous. These are components numbered:")) << terminal();
  // A component that is not a candidate is refused and the variable asked again.
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, exl, {"s", "s", "1", "3", "a", "a"}), -1) << terminal();
  EXPECT_EQ(newcom, (V{2, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_TRUE(shown(" Please enter the information for variable 'x' again.")) << terminal();
  // The listing of the candidates.
  ASSERT_EQ(choose("am1fsLw", "exogenous", "shocked", exo, exl, {"w", "n"}), 1) << terminal();  // "n" is not offered
  EXPECT_TRUE(shown(" Just 2 of the 6 components of 'x' -- namely components:")) << terminal();
  EXPECT_TRUE(shown(" All 1 components of 'p'")) << terminal();
}

// ---- the command loop ----

TEST_F(ChoiceTest, CommandLoop) {
  recovery(true);
  const V exo{6, 2, 6, 1, 1, 0, 0, 0};
  ASSERT_EQ(choose("L", "exogenous", "shocked", exo, {},
                   {"m", "w", "a (REG)", "a x(\"c1\",\"r1\") x(COM,\"r2\")", "a (NOSET)", "a (COM,REG", "?a",
                    "? a q", "? all", "q", "n", "bogus", "n", " m", "w more", "y", "c", "f"}),
            -1)
      << terminal();
  EXPECT_EQ(newcom, (V{4, 2, 0, 1, 1, 0, 0, 0}));
  EXPECT_EQ(new_list(), (V{1, 4, 5, 6}));
  const char* lines[] = {
      " > Next command (or ? for help)",
      "  TOTAL NUMBER OF exogenous VARIABLES IS 16.",
      " TO CHOOSE ALL exogenous COMPONENTS OF A VARIABLE",
      " TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES",
      " There is no command called 'all'.",
      " This is not one of the expected commands.",
      " Do you want a list of the legal commands?   [Y/n]",
      "a <list>         All  exogenous components of                 the variables in the list.",
      "c                Which are the shocked variables (so far)?",
      "  TOTAL NUMBER OF shocked VARIABLES (SO FAR) IS 8.",
      " Just 4 of the 6 components of 'x' -- namely components:",
      " 1, 4-6",
      " Ignoring the rest of this input line.",
  };
  for (const char* l : lines) EXPECT_TRUE(shown(l)) << l << "\n" << terminal();
  // No set NOSET: the word is skipped.
  EXPECT_TRUE(said("Unknown set name 'NOSET'.")) << terminal();
}

TEST_F(ChoiceTest, CommandLoopRefusals) {
  recovery(true);
  const V exo{6, 2, 6, 1, 1, 0, 0, 0};
  ASSERT_EQ(choose("L", "exogenous", "shocked", exo, {},
                   {"a", "a x", "a x(\"c1\",\"r1\")", "a nothing", "a (REG,COM)", "s y", "1", "2", "f"}),
            -1)
      << terminal();
  EXPECT_EQ(newcom, (V{6, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(new_list(), (V{2}));
  for (const char* l : {" No variables specified. (No change made.)", " Some components of 'x' have been specified more than once.",
                        "  'nothing' is not one of the variables.", " There are no variables of the form",
                        " '(REG,COM)'", " available for selection."})
    EXPECT_TRUE(said(l)) << l << "\n" << terminal();
}

TEST_F(ChoiceTest, BatchMistakesStop) {
  const V exo{6, 2, 0, 1, 1, 0, 0, 0};
  struct Case {
    const char* globan;
    std::vector<std::string> input;
  } cases[] = {
      {"am1fsLw", {"z"}},                 // an answer not offered
      {"am1fsLw", {"1", "y3"}},           // an unknown name
      {"am1fsLw", {"1", "a"}},            // a variable without candidates
      {"am1fsLw", {"f", "2", "p", "p"}},  // a repetition
      {"L", {"bogus"}},                   // an unknown command
      {"L", {"q"}},                       // quitting
      {"L", {"a"}},                       // no names
      {"L", {"a (NOSET)"}},               // an unknown set
      {"L", {"a (REG"}},                  // a syntax error
      {"L", {"a x", "a x(\"c1\",\"r1\")"}},  // chosen twice
      {"L", {"f"}},                       // nothing chosen
      {"am1fsLw", {"m"}},                 // no macros among the candidates
      {"s", {"s", "9"}},                  // a number of components out of range
  };
  for (const Case& c : cases) {
    const V old = std::string_view(c.globan) == "am1fsLw" && c.input.front() == "m" ? V{6, 2, 0, 0, 0, 0, 0, 0} : exo;
    EXPECT_EQ(choose(c.globan, "exogenous", "shocked", old, {}, c.input), 1) << c.input.back() << "\n" << terminal();
  }
}

TEST_F(ChoiceTest, NoCandidateForFew) {
  // "f" when no variable has a candidate fails at once instead of asking for a number from 1 to 0.
  recovery(true);
  EXPECT_EQ(choose("fn", "exogenous", "shocked", V(8, 0), {}, {"f", "n"}), -1) << terminal();
  EXPECT_TRUE(shown(" Please make your choice again.")) << terminal();
  recovery(false);
  EXPECT_EQ(choose("fn", "exogenous", "shocked", V(8, 0), {}, {"f"}), 1) << terminal();
}

TEST_F(ChoiceTest, RefusedMenus) {
  const V exo{6, 2, 0, 1, 1, 0, 0, 0};
  // A lone "n" chooses nothing without asking.
  EXPECT_EQ(choose("n", "exogenous", "shocked", exo, {}, {}), -1);
  EXPECT_EQ(totalc, 0);
  EXPECT_EQ(choose("amx", "exogenous", "shocked", exo, {}, {}), 1);
  EXPECT_TRUE(said("E--UNEXPECTED CHOICE IN GLOBANSCHOICE")) << terminal();
  // Menus that read nothing would repeat a refused attempt without end.
  for (const char* g : {"", "a", "m", "w"}) EXPECT_EQ(choose(g, "exogenous", "shocked", exo, {}, {}), 4) << g;
}

// ---- pieces ----

TEST_F(ChoiceTest, CommandLoopHelp) {
  const std::array<FixedText<1>, 8> c{FixedText<1>("a"), FixedText<1>("s"), FixedText<1>("w"), FixedText<1>("f"),
                                      FixedText<1>("q"), FixedText<1>("m"), FixedText<1>("c"), FixedText<1>("?")};
  const TextArrayView legcom{std::span<const FixedText<1>>(c)};
  struct Case {
    const char* line;
    std::vector<std::string> shown;
  } cases[] = {
      {"?", {"COMMAND          MEANING", "s <list>         Some exogenous components of                 the variables in the list.",
             "m                Choose all exogenous MACRO variables.", "w                Which are the exogenous variables?",
             "f                Finish.", "? <list>         Detailed help for the specified commands."}},
      {"? A q", {" TO CHOOSE ALL exogenous COMPONENTS OF A VARIABLE", " Command  q     (for 'QUIT')"}},
      {"?s m", {" Command:  s <list>     (for 'choosing SOME components')", " TO CHOOSE ALL exogenous MACRO VARIABLES",
                " [Here, MACRO just means variables with exactly 1 component.]"}},
      {"? w c f", {" THE VARIABLES ARE exogenous", " HAVE ALREADY BEEN CHOSEN AS shocked", " Command:  f     (for 'FINISH')"}},
      {"? all", {" There is no command called 'all'."}},
  };
  for (const Case& k : cases) {
    cap.terminal.clear();
    chhlp(k.line, 2, "exogenous", "shocked", 8, legcom, errmes);
    for (const auto& l : k.shown) EXPECT_TRUE(has_line(l) || shown(l)) << k.line << ": " << l << "\n" << terminal();
  }
  cap.terminal.clear();
  chhlp("? ?", 2, "exogenous", "shocked", 8, legcom, errmes);
  EXPECT_TRUE(cap.terminal.empty()) << terminal();
}

TEST_F(ChoiceTest, ChoiceListing) {
  // Components 1-3, 5 of x and all of y flagged "y".
  std::vector<char> flags(ncol, 'n');
  for (const int k : {0, 1, 2, 4, 6, 7}) flags[static_cast<std::size_t>(k)] = 'y';
  const V scomp{4, 2, 0, 0, 0, 0, 0, 0};
  cap.terminal.clear();
  chwch(0, 8, m.vcnam, m.ncomp, cview(scomp), ncol, 0, FlagsIn(flags.data(), {FBounds{1, ncol}}), "shocked", 'y', 79,
        errmes);
  EXPECT_TRUE(shown(" Just 4 of the 6 components of 'x' -- namely components:")) << terminal();
  EXPECT_TRUE(shown(" 1-3, 5")) << terminal();
  EXPECT_TRUE(shown(" All 2 components of 'y'")) << terminal();
  cap.terminal.clear();
  chwch(0, 8, m.vcnam, m.ncomp, cview(V(8, 0)), ncol, 0, FlagsIn(flags.data(), {FBounds{1, ncol}}), "shocked", 'y', 79,
        errmes);
  EXPECT_TRUE(shown("  TOTAL NUMBER OF shocked VARIABLES (SO FAR) IS 0.")) << terminal();
  EXPECT_EQ(terminal().find("components of"), std::string::npos);
}

TEST_F(ChoiceTest, ArgumentSetPatterns) {
  // chsvs on its own: a pattern of set names that matches nothing and is too long to echo stops.
  std::vector<char> big(ncol, 'y'), sub(ncol, 'n');
  V counts(8, 0), colbf{0, 6, 8, 14, 15, 16, 17, 18}, arg{1, 2, 1, 2, 1, 2, 1};
  ChoiceOrder ord0;
  std::int32_t nfound = 0;
  auto run = [&](std::int32_t narg, const V& oldcom) {
    return stops([&] {
      chsvs("exogenous", "shocked", 8, m.vcnam, m.ncomp, cview(colbf), 2, m.stnam, cview(oldcom), vview(counts), 80,
            ncol, 0, FlagsIn(big.data(), {FBounds{1, ncol}}), ncol, 0, FlagsOut(sub.data(), {FBounds{1, ncol}}),
            m.vcnind, m.dvcstn, m.vcstn, 7, narg, cview(arg), nfound, ord0, true, "y", errmes);
    });
  };
  EXPECT_EQ(run(2, all), -1);
  EXPECT_EQ(nfound, 2);  // x and a run over (COM,REG)
  EXPECT_EQ(counts, (V{6, 0, 6, 0, 0, 0, 0, 0}));
  EXPECT_EQ(run(0, V{6, 2, 6, 0, 0, 0, 0, 0}), -1);
  EXPECT_TRUE(shown(" There are no macro variables available for selection.")) << terminal();
  // Twelve-character set names: seven of them do not fit the echo line.
  jqxqcom1::stnam(1) = "COMMODITIES1";
  jqxqcom1::stnam(2) = "REGIONSREGIO";
  EXPECT_EQ(run(7, all), 4);
  EXPECT_TRUE(said("E-LINE not long enough")) << terminal();
}

}  // namespace
