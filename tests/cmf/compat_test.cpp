// The compatibility check of a stored closure's variables with the model: answers and reports.
#include "cmf/compat.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/run_capture.hpp"

namespace {

using V = std::vector<std::int32_t>;
using Names = std::vector<FixedText<15>>;

// The view does not own the numbers and counts from 1, so an empty vector gives the bounds 1 to 0.
// A vector built inside a call's argument list lives until that full expression ends, which is why
// in({3}) can be passed straight to compat but must not be kept.
I4View in(const V& v) { return I4View(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }
TextArrayView names(const Names& n) { return TextArrayView(std::span<const FixedText<15>>(n)); }

// Each check goes through run, which hands both sides to compat and turns what it wrote into two
// strings. The model side comes first (var, vec), the stored side second (oldvar, oldvec). The
// counts are taken from the name tables, so a vector must hold at least as many lengths as its
// table has names.
class Compat : public test_support::RunCapture {
 protected:
  // The reply and the terminal text (lines joined by "|").
  std::pair<std::string, std::string> run(const Names& var, const V& vec, const Names& oldvar, const V& oldvec,
                                          std::string_view eqssuf, std::string_view model = "FENMOR",
                                          std::string_view oldmod = "FENMOR") {
    cap.terminal.clear();
    // Starts as neither answer, so a call that leaves the reply alone cannot pass for "ok" or
    // "no".
    std::array<char, 2> reply{'?', '?'};
    ErrorText e;
    // The versions 1 and 7 differ on every run, so the "ok" cases also show that this difference
    // alone is accepted. The file name carries trailing blanks on purpose: the expected reports
    // quote it as 'old.en4', without them.
    compat(model, 1, static_cast<std::int32_t>(var.size()), names(var), in(vec), oldmod, 7,
           static_cast<std::int32_t>(oldvar.size()), names(oldvar), in(oldvec), eqssuf, "old.en4   ", "env", reply, e);
    std::string text;
    // A bar is added only once there is text before it, so a wholly empty first line would vanish
    // from the result. The expected texts begin with a line of one blank, which does count as
    // text.
    for (const auto& l : cap.terminal) text += (text.empty() ? "" : "|") + l;
    return {std::string(reply.data(), 2), text};
  }
};

// Report lines as the terminal shows them: a leading blank, trailing blanks removed.
std::string shown(const std::string& lines) {
  // Turns "|ab  |c" into " | ab| c": the empty first piece becomes a single blank, "ab  " loses
  // its trailing blanks, and each piece gains a leading one.
  std::string out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t bar = lines.find('|', from);
    std::string line(1, ' ');
    line += lines.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    while (line.size() > 1 && line.back() == ' ') line.pop_back();
    // After the first bar, from is at least 1, so zero marks the first piece even when that piece
    // is empty.
    if (from != 0) out += '|';
    out += line;
    if (bar == std::string::npos) return out;
    from = bar + 1;
  }
}

const Names kVars{FixedText<15>("x"), FixedText<15>("y"), FixedText<15>("a")};

TEST_F(Compat, AgreeingTablesAnswerOkSilently) {
  // Names equal apart from letter case, other model names and versions, and two empty tables.
  const auto [r1, t1] = run(kVars, {3, 2, 1}, {FixedText<15>("X"), FixedText<15>("Y"), FixedText<15>("A")}, {3, 2, 1},
                            "current model", "FENMOR", "OTHER");
  EXPECT_EQ(r1, "ok");
  EXPECT_EQ(t1, "");
  // With no variables on either side there is nothing to differ, and the other value of eqssuf
  // must also answer "ok" without output.
  const auto [r2, t2] = run({}, {}, {}, {}, "Equations");
  EXPECT_EQ(r2, "ok");
  EXPECT_EQ(t2, "");
}

TEST_F(Compat, FirstDifferenceIsReportedInBothForms) {
  const std::string head = "|  %% ERROR reading old economic environment.";
  // The two forms break their lines at different places around "is incompatible with", so the
  // heads cannot share more than the error line.
  const std::string eq_head = head +
                              "| Some information on the old file 'old.en4'| is incompatible with the corresponding "
                              "| information on the original 'Equations' file.";
  const std::string cm_head = head +
                              "| Some information on the old file 'old.en4' is incompatible with"
                              "| the corresponding information in the current model.";
  struct Case {
    Names oldvar;
    V oldvec;
    std::string eqssuf, text;
  };
  const Names renamed{FixedText<15>("x"), FixedText<15>("z"), FixedText<15>("b")};
  // Three kinds of difference, once for each form: the number of variables (3 against 1), a name
  // (y against z at variable 2) and a length (1 against 4 for a).
  const std::vector<Case> cases = {
      {{FixedText<15>("x")}, {3}, "Equations",
       eq_head + "| The 'Equations' file shows the model has 3 vector variables |  but the information on old file "
                 "'old.en4' | is that there are 1 vector variables."},
      // Name and count differ at variable 2, and variable 3 differs too: the name at 2 is reported.
      {renamed, {3, 5, 1}, "Equations",
       eq_head + "| The 'Equations' file indicates that variable number 2| has name 'y'|  but the information on old "
                 "file 'old.en4' | is that its name is 'z'."},
      {kVars, {3, 2, 4}, "Equations",
       eq_head + "|| The 'Equations' file indicates that variable 'a'| has length 1|  but the information on old file "
                 "'old.en4' | is that its length is 4"},
      {{FixedText<15>("x")}, {3}, "current model",
       cm_head + "| The environment read from the file indicates there are|   1 vector variables| but the current "
                 "model has|   3 vector variables"},
      {renamed, {3, 2, 1}, "current model",
       cm_head + "| The environment read from the file indicates that|   variable number 2 has name 'z'| but in the "
                 "current model|   variable number 2 has name 'y'."},
      {kVars, {3, 2, 4}, "current model",
       cm_head + "| The environment read from the file indicates that|   variable 'a' has length 4| but in the current "
                 "model|   variable 'a' has length 1."},
  };
  for (const Case& c : cases) {
    const auto [reply, text] = run(kVars, {3, 2, 1}, c.oldvar, c.oldvec, c.eqssuf);
    EXPECT_EQ(reply, "no");
    EXPECT_EQ(text, shown(c.text));
  }
}

TEST_F(Compat, UnknownSideStopsAndEmptyReplyIsKept) {
  ErrorText e;
  // An empty span leaves no room for an answer, so compat must return without writing the two
  // letters.
  std::span<char> none;
  EXPECT_EQ(status_of([&] {
              compat("m", 1, 0, names({}), in({}), "m", 1, 0, names({}), in({}), "Solution", "f", "", none, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-unexpected EQSSUF: Solution");
  // One variable against none is a difference, so this call reaches the "no" answer with nowhere
  // to put it. It has no expectation of its own: coming back normally is the test.
  compat("m", 1, 1, names(kVars), in({3}), "m", 1, 0, names({}), in({}), "Equations", "f", "", none, e);
}

}  // namespace
