// Tests of the closure modification dialogue over the tiny model: setting, swapping and listing
// components, saving an Environment file that reads back, finishing and aborting, the help, and
// the batch stops.
#include "cmf/enmod.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/envfile.hpp"
#include "tests/cmf/closure_fixture.hpp"

namespace {

using V = std::vector<std::int32_t>;
using closure_fixture::cview;
using closure_fixture::vview;

// The closure is kept as a count per variable in exog and endog, and the lists hold component
// numbers just for variables that are partly exogenous. Each test puts this state back to a chosen
// start through modify(), lets the dialogue consume the answers, and then compares the arrays,
// enok and the captured terminal text.
class ClosureDialogue : public ClosureTest {
 protected:
  void SetUp() override {
    ClosureTest::SetUp();
    // The write type is a global that outlives a test, so it is set again for each one. "ha" makes
    // "save" produce a header array file, which FinishSaveAndAbort opens and reads back by
    // headers.
    kqbas1_variables::programenvfilewritetype = "ha";
    files.unit1 = new_unit();
    files.model = "FENMOR";
    files.modid = "FENMOR model";
    files.versn = 41000;
    // The suffix is joined to the name typed after "save", so the answer "second" gives the file
    // "second.en4".
    files.ensuf = ".en4";
  }
  // Recovery decides what a mistake does. With it on, the mistake is reported and the dialogue
  // asks again; with it off, as in a batch run, mistakes such as an unknown command end the run
  // with status 1.
  void recovery(bool on) {
    ErrorText e;
    kqsrec(on, e);
  }
  // Runs the dialogue from the closure whose exogenous list is ex/exl (nequat equations) with the
  // input lines; returns the exit status (-1 when it returns).
  int modify(const V& ex, const V& exl, std::int32_t nequat, const std::vector<std::string>& input) {
    // Starting afresh matters because several tests call modify() in a loop, and the dialogue
    // changes the closure in place.
    fresh_closure();
    for (std::size_t v = 0; v < ex.size(); ++v) {
      exog[v] = ex[v];
      // The endogenous count is derived, so the two always add up to the variable's size: a has 6
      // components, and with 4 exogenous it gets 2 endogenous. Variables are numbered from 1 in
      // ncomp() but from 0 in these arrays.
      endog[v] = m.ncomp(static_cast<std::int64_t>(v + 1)) - ex[v];
    }
    // The numbers go into the front of the existing list, and texlst then says how many of them
    // count. A variable that is wholly exogenous or endogenous adds nothing: for x = 6 and a = 4
    // the list holds just a's four numbers.
    for (std::size_t k = 0; k < exl.size(); ++k) exlst[k] = exl[k];
    cl.texlst = static_cast<std::int32_t>(exl.size());
    env.assign(ncol, ' ');
    cmplst.assign(20, 0);
    ofile.fill(' ');
    cap.input.assign(input.begin(), input.end());
    cap.terminal.clear();
    // Cleared first, so that a true value afterwards can only come from this run of the dialogue.
    enok = false;
    return stops([&] {
      enmod(m, nequat, ncol, files, std::span<char>(ofile), cview(colbf), enok, cl, ncol, vview(env), vview(cmplst), 20,
            "MMCOMP", 78, 0, 0, errmes);
    });
  }
  bool in_terminal(std::string_view text) const { return terminal().find(text) != std::string::npos; }
  // One letter per component, 'x' for exogenous and 'n' for endogenous, in the order given by
  // colbf.
  std::string flags_text() const { return std::string(env.begin(), env.end()); }

  // Number of components before each variable, so a, after x (6) and y (2), begins at position 8
  // of the flags. The last variable, u3, begins at 18 and has one component, which makes 19 in
  // all.
  const V colbf{0, 6, 8, 14, 15, 16, 17, 18};
  // x and p exogenous: 7 of 19, valid with 12 equations.
  const V xp{6, 0, 0, 1, 0, 0, 0, 0};
  ClosureFileNames files;
  std::vector<char> env;
  V cmplst;
  std::array<char, 512> ofile{};
  bool enok = false;
};

// Every case begins with 7 exogenous components, the number wanted for 12 equations (19 - 12). The
// expected counts show whether a command took effect, and refused commands must leave them at xp.
// For "sx y" then "sn p" the total goes 7, 9, 8, so the line about a valid closure belongs to the
// start of the dialogue.
TEST_F(ClosureDialogue, SwapsAndSettings) {
  recovery(true);
  struct Case {
    std::vector<std::string> input;  // "a", "y" follow to end the dialogue
    V exog;
    std::vector<std::string> lines;  // terminal lines (after the terminal's blank)
  } cases[] = {
      {{"sw x a"}, {0, 0, 6, 1, 0, 0, 0, 0},
       {" All 6 component(s) of variable 'x' set endogenous.", " All 6 component(s) of variable 'a' set exogenous."}},
      {{"sw x y"}, xp, {"'x' does not have the same number of components as 'y'.", "(No change made.)"}},
      {{"SW X x"}, xp, {"Both variables are all exogenous.", "(No change made.)"}},
      {{"sw a A"}, xp, {"Both variables are all endogenous."}},
      {{"sw nosuch alsono"}, xp, {"There is no variable called 'nosuch'.", "There is no variable called 'alsono'."}},
      {{"sw p"}, xp, {"Only one variable specified."}},
      {{"sw"}, xp, {"No variables specified."}},
      {{"sx", "sn"}, xp, {" No variables specified. (No change made.)"}},
      {{"sx y", "sn p"}, {6, 2, 0, 0, 0, 0, 0, 0}, {" [ Current closure is valid, namely,"}},
      // Components 1, 3, 4 and 5 of a exogenous; a then mixes the states.
      {{"sxs a", "4", "1 3-5", "sw a x"}, {6, 0, 4, 1, 0, 0, 0, 0},
       {"Components of 'a' are a mixture of exogenous/endogenous."}},
      // Components 1 and 6 of x endogenous.
      {{"sns x", "2", "1", "6"}, {4, 0, 0, 1, 0, 0, 0, 0}, {"   (You require 2 more exogenous.)"}},
      {{"sx x(COM,\"r2\")"}, xp, {" Some components of 'x' have been specified more than once."}},
      {{"sn x(COM,\"r2\")"}, {3, 0, 0, 1, 0, 0, 0, 0}, {"  [ Closure is not yet valid."}},
      {{"sx (REG)", "sn p"}, {6, 2, 0, 0, 0, 0, 0, 0}, {}},
      {{"sxs y", "3"}, xp, {}},  // out of range: asked again, then the answer runs out
  };
  for (const Case& c : cases) {
    std::vector<std::string> input = c.input;
    // "a" asks to abort and "y" confirms it. Aborting needs no valid closure, so cases that end
    // with too many or too few exogenous components can still return normally.
    input.insert(input.end(), {"a", "y"});
    const int status = modify(xp, {}, 12, input);
    // Here the "a" and "y" added above are taken as further answers to the component question, so
    // no abort takes place and the run stops with status 1 when the input is used up. The closure
    // checks below are meant for a dialogue that returned.
    if (c.input.front() == "sxs y") {
      EXPECT_EQ(status, 1) << terminal();
      continue;
    }
    ASSERT_EQ(status, -1) << c.input.front() << "\n" << terminal();
    // An abort leaves enok false while the arrays still hold the edited counts, so a caller must
    // look at enok before using them.
    EXPECT_FALSE(enok);
    EXPECT_EQ(exog, c.exog) << c.input.front() << "\n" << terminal();
    // Each command must move components between the two counts without losing or doubling one.
    // After "sns x" with components 1 and 6, x has 4 exogenous and 2 endogenous, still 6.
    for (std::size_t v = 0; v < 8; ++v) EXPECT_EQ(exog[v] + endog[v], m.ncomp(static_cast<std::int64_t>(v + 1)));
    for (const auto& l : c.lines) EXPECT_TRUE(shown(l) || has_line(l)) << l << "\n" << terminal();
  }
}

// The listing commands are tried on a mixed variable, on all variables and on an unknown name.
// Names match in any case but are echoed as typed, hence 'A' in the second report. The empty
// answer after "a" confirms the abort just as "y" does.
TEST_F(ClosureDialogue, Reports) {
  recovery(true);
  // Components 1, 3, 4 and 5 of a exogenous.
  ASSERT_EQ(modify({6, 0, 4, 1, 0, 0, 0, 0}, {1, 3, 4, 5}, 12, {"wx a", "wn A", "wx", "wn nosuch", "a", ""}), -1)
      << terminal();
  const char* lines[] = {
      "The following component(s) of 'a' are exogenous.",
      " 1, 3 - 5",
      "The following component(s) of 'A' are endogenous.",
      " 2, 6",
      " All of the 6 component(s) of 'x' are exogenous.",
      " None of the 2 component(s) of 'y' are exogenous.",
      " None of the 1 component(s) of 'u3' are exogenous.",
      "There is no variable called 'nosuch'.",
      "WARNING - If you abort you will have lost all the changes you made",
      "(Giving up attempt to specify closure.)",
  };
  for (const char* l : lines) EXPECT_TRUE(shown(l) || has_line(l)) << l << "\n" << terminal();
  // The flags for a start at position 8. Components 1, 3, 4 and 5 are 'x', and 2 and 6 are 'n',
  // matching the starting list.
  EXPECT_EQ(flags_text().substr(8, 6), "xnxxxn");
}

// The edits take the exogenous total from 8 to the 7 that is wanted: "sn x q" leaves only p (1),
// components 2 and 5 of a make 3, and y (2), u1 and u2 make 7. "SAVEIT" works as "save", while
// "abort" is not accepted for "a".
TEST_F(ClosureDialogue, FinishSaveAndAbort) {
  recovery(true);
  // Invalid at first (8 exogenous, 7 wanted): "f" and "save" refused; then made valid and saved twice.
  ASSERT_EQ(modify({6, 0, 0, 1, 1, 0, 0, 0}, {}, 12,
                   {"", "f", "save", "abort", "a", "n", "sn x q", "sxs a", "2", "2 5", "sx y u1 u2", "SAVEIT", "first",
                    "save", "second", "f"}),
            -1)
      << terminal();
  EXPECT_TRUE(enok);
  EXPECT_EQ(exog, (V{0, 2, 2, 1, 0, 1, 1, 0}));
  EXPECT_EQ(endog, (V{6, 0, 4, 0, 1, 0, 0, 1}));
  // Only a is split between the two states, so both lists hold a's numbers alone: 2 and 5
  // exogenous, the other four endogenous.
  EXPECT_EQ(ex_list(), (V{2, 5}));
  EXPECT_EQ(end_list(), (V{1, 3, 4, 6}));
  for (const char* l : {"   (You require 1 more endogenous.)", "(Because your current closure is invalid,",
                        "(Your current closure cannot be used,", "This is not one of the expected commands.",
                        "(Enter '?' for a list of legal commands)", "(Continuing to modify your current closure.)",
                        "(Environment saved.)", "(Finished specifying closure.)"})
    EXPECT_TRUE(shown(l) || has_line(l)) << l << "\n" << terminal();
  // The last file saved is named; both read back as the closure.
  EXPECT_NE(std::string_view(ofile.data(), ofile.size()).find("second.en4"), std::string_view::npos);
  // Both saves were made from the same closure, so the two files must give equal contents.
  for (const char* name : {"first.en4", "second.en4"}) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "old", "header", ok, errmes);
    ASSERT_TRUE(ok) << name;
    std::array<char, 8> model{};
    std::array<char, 60> modid{};
    std::int32_t versn = 0, nvar = 0, maxncomp = 0, texlst = 0, tndlst = 0;
    std::vector<FixedText<15>> vnam(12);
    // The arrays have more room than the file needs, 12 places for 8 variables and 40 for the
    // lists. The comparisons below therefore take just the first 8 entries, or the first texlst
    // and tndlst entries.
    V ncomp(12, 0), ex(12, 0), en(12, 0), exl(40, 0), enl(40, 0);
    rden4(u, model, versn, modid, 12, "NUMCVC", nvar, TextArraySpan(std::span<FixedText<15>>(vnam)), vview(ncomp),
          maxncomp, vview(ex), vview(en), 40, "MMLIST", texlst, vview(exl), tndlst, vview(enl), false, errmes);
    clseq(u, "keep", errmes);
    EXPECT_EQ(nvar, 8);
    EXPECT_EQ(std::string_view(model.data(), 6), "FENMOR");
    EXPECT_EQ(V(ex.begin(), ex.begin() + 8), exog) << name;
    EXPECT_EQ(V(en.begin(), en.begin() + 8), endog) << name;
    EXPECT_EQ(V(exl.begin(), exl.begin() + texlst), (V{2, 5})) << name;
    EXPECT_EQ(V(enl.begin(), enl.begin() + tndlst), (V{1, 3, 4, 6})) << name;
  }
  // A file that cannot be made is reported and the dialogue goes on.
  ASSERT_EQ(modify(xp, {}, 12, {"save", "no/such/dir/f", "n", "f"}), -1) << terminal();
  EXPECT_TRUE(shown("(Current closure NOT saved to an Environment file.)")) << terminal();
  // A failed save does not spoil the closure: after "n" the dialogue is back at its commands and
  // "f" still finishes with it.
  EXPECT_TRUE(enok);
}

// Help is asked for with or without a space after "?", in either case, and for several commands in
// one line. The start is already valid, so a single "f" ends each dialogue.
TEST_F(ClosureDialogue, Help) {
  recovery(true);
  struct Case {
    const char* line;
    std::vector<std::string> lines;
  } cases[] = {
      {"?", {"COMMAND           MEANING", "sw <v1> <v2>      SWap v1 and v2 (two variables).",
             "a                 Abort (Give up this attempt to specify closure)."}},
      {"?sx", {"To set ALL components of a variable exogenous.", "Command: sx <list>  (for 'Setting all eXogenous')"}},
      {"? SW", {"      - If v1 has all components being exogenous, then v2 must have"}},
      {"? sxs sns", {"To set SOME components of a variable exdogenous.", "Command: sns <list>  (for 'Setting eNdogenous Some')",
                     "                The ACTUAL components."}},
      {"? wx wn", {"Commands: wx", "          wn <list>  (for 'Which variables are eNdogenous')",
                   "   (Note if NO list is specified all variables are shown.)"}},
      {"? f a save", {"Command: f    (for 'Finish')", "made, and you will have to start again from Step 1.)",
                      "Command: save  (for 'SAVE a closure')", "Prompted for:  The name of the file to be saved."}},
      {"? abort", {" There is no command called 'abort'."}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(modify(xp, {}, 12, {c.line, "f"}), -1) << terminal();
    for (const auto& l : c.lines) EXPECT_TRUE(shown(l) || has_line(l)) << c.line << ": " << l << "\n" << terminal();
  }
}

// The edits match those of FinishSaveAndAbort, so the same closure must result. The text after "!"
// has to be dropped, or its words would be looked up as variable names.
TEST_F(ClosureDialogue, FromStoredInputFile) {
  // The answers come from a Stored-input file, comments and all, in a batch run.
  make_file(dir.file("closure.sti"), "sn x q ! x and q endogenous\nsxs a\n2\n2 5\nsx y u1 u2\nf\n");
  const std::int32_t unit = new_unit();
  bool ok = false;
  opflpn(unit, "closure.sti", "old", "formatted", ok, errmes);
  ASSERT_TRUE(ok);
  // The file must be open and handed over before modify() runs, because that call passes no
  // terminal input and every answer has to come from here.
  kqssti('u', unit, errmes);
  recovery(false);
  ASSERT_EQ(modify({6, 0, 0, 1, 1, 0, 0, 0}, {}, 12, {}), -1) << terminal();
  EXPECT_TRUE(enok);
  EXPECT_EQ(exog, (V{0, 2, 2, 1, 0, 1, 1, 0}));
  EXPECT_EQ(ex_list(), (V{2, 5}));
  EXPECT_TRUE(shown("(Finished specifying closure.)")) << terminal();
}

// With recovery off, a mistake ends the run where the dialogue would otherwise ask again. "sx p q"
// raises the total from 7 to 8, since p is exogenous already, and the "f" that follows then stops.
// An abort needs no confirmation here and returns normally.
TEST_F(ClosureDialogue, BatchMistakesStop) {
  struct Case {
    std::vector<std::string> input;
    int status;
    const char* line;
  } cases[] = {
      {{"bogus"}, 1, "This is not one of the expected commands."},
      {{"sx p q", "f"}, 1, "(Because your current closure is invalid,"},
      {{"sx q", "save"}, 1, " and will NOT be saved to an Environment file.)"},
      {{"wx nosuch"}, 1, "There is no variable called 'nosuch'."},
      {{"sx"}, 1, " No variables specified. (No change made.)"},
      {{"sx nosuch"}, 1, "'nosuch' is not one of the variables."},
      {{"a"}, -1, "(Aborting in non-recovery mode)"},
      {{"sw x y", "f"}, -1, "(Finished specifying closure.)"},  // a refused swap is only reported
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modify(xp, {}, 12, c.input), c.status) << c.input.front() << "\n" << terminal();
    EXPECT_TRUE(in_terminal(c.line)) << c.line << "\n" << terminal();
  }
}

}  // namespace
