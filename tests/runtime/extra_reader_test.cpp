// The extra-statement reader: tokens of every kind, the errors found inside tokens with their
// reports, saving and restoring the position, the expected-word check and the error flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/extra/reader.hpp"
#include "tests/runtime/extra_fixture.hpp"

namespace {

using extra_test::Lines;

// Feeds the reader one stored statement at a time and checks its tokens together with the flags,
// information lines and terminal report an error leaves. only() stores the text and leaves
// jqsdec::rdcpos on the last character of the keyword, so the next token read is the first word
// after it. The position and error flags live in shared jqsdec and jqpflags state, not in the
// StatementContext, so the order of calls within a test matters and nothing is rewound unless a
// saved position is restored.
class Reader : public extra_test::ExtraTest {
 protected:
  // Every token up to and including the first "f", as kind ":" text.
  Lines tokens(const StatementContext& sc) {
    Lines out;
    // The bound ends the loop even if the reader never gives "f"; the longest row needs 8 tokens.
    for (int guard = 0; guard < 40; ++guard) {
      Token tk;
      jqsnt2(false, tk, sc, errmes);
      const std::string text = tk.token.trim_str();
      // An empty text still counts as length 1, as for the quoted "" and for the end of the
      // statement.
      EXPECT_EQ(tk.ltoken, std::max<std::int32_t>(1, static_cast<std::int32_t>(text.size()))) << text;
      out.push_back(std::string(1, tk.type) + ":" + text);
      if (tk.type == 'f') break;
    }
    return out;
  }
};

struct TokenCase {
  std::string statement;  // keyword first
  Lines tokens;           // kind ":" text, ending with the end of the statement
  Lines info;             // messages on the information file
  // Counted from 1 over the whole statement with its keyword: in "xset a.b ;" the dot is character
  // 7.
  std::int32_t marked;    // position of the first error's "?" in the statement (0: no error)
};

TEST_F(Reader, TokensOfEveryKind) {
  // 255 characters is the longest text accepted, so q255 passes while one more q, or the 256
  // letters of w256, is an error.
  const std::string q255(255, 'q');
  const std::string w256(256, 'w');
  const TokenCase cases[] = {
      {"xfile (new) out ;", {"o:(", "n:new", "o:)", "n:out", "o:;", "f:"}, {}, 0},
      {"xset a<=b>c ;", {"n:a", "o:LT", "o:=", "n:b", "o:GT", "n:c", "o:;", "f:"}, {}, 0},
      {"xset and And AND ANDY sum prods ;", {"o:AND", "o:AND", "o:AND", "n:ANDY", "o:SUM", "n:prods", "o:;", "f:"}, {}, 0},
      {"xset 12 12.5 .5 12. 2x ;", {"d:12", "r:12.5", "r:.5", "r:12.", "n:2x", "o:;", "f:"}, {}, 0},
      {"xset 1.2.3 ;", {"e:", "d:3", "o:;", "f:"}, {" Two decimal points."}, 9},
      {"xset a.b ;", {"n:a", "r:.", "n:b", "o:;", "f:"}, {" Not a real number. (No digit before or after dot.)"}, 7},
      {"xset $pos $Abc ;", {"$:$POS", "e:", "o:;", "f:"}, {" Unexpected word."}, 14},
      {"xset \"\" \"a b;c\" #info one# ;", {"q:", "q:a b;c", "i:info one", "o:;", "f:"}, {}, 0},
      {"xset \"" + q255 + "\" ;", {"q:" + q255, "o:;", "f:"}, {}, 0},
      {"xset \"" + q255 + "q\" ;", {"e:", "n:q", "e:", "f:"}, {" Expected '\"'.", " Expected '\"'."}, 6 + 255},
      {"xset \"abc ;", {"e:", "f:"}, {" Expected '\"'."}, 11},
      {"xset x ! note ;", {"n:x", "e:", "n:note", "o:;", "f:"},
       {" MORVA-like comments are not allowed in \"extra\" statements."}, 8},
      {"xset % ;", {"e:", "o:;", "f:"}, {" Unexpected character '%'.", "   [ICHAR value is 37.]"}, 6},
      {"xset a\tb ;", {"n:a", "n:b", "o:;", "f:"}, {}, 0},
      {"xset " + w256 + " 7 ;", {"e:", "d:7", "o:;", "f:"}, {" Words and numbers may have at most 255 characters."}, 6},
      {"xset 1" + std::string(255, '0') + " ;", {"e:", "o:;", "f:"},
       {" Words and numbers may have at most 255 characters."}, 6},
  };
  for (const TokenCase& c : cases) {
    fresh();
    const StatementContext sc = only(c.statement);
    // Set by hand for each row so that the check after the reads shows this statement's errors
    // only.
    jqpflags::semok = true;
    EXPECT_EQ(tokens(sc), c.tokens) << c.statement;
    EXPECT_EQ(info(), c.info) << c.statement;
    // Every further call gives the end again.
    Token tk;
    jqsnt2(false, tk, sc, errmes);
    EXPECT_EQ(tk.type, 'f');
    EXPECT_EQ(tk.sttok, sc.cmchen);
    EXPECT_EQ(jqsdec::kqok, c.marked == 0) << c.statement;
    EXPECT_EQ(jqpflags::semok, c.marked == 0) << c.statement;
    if (c.marked == 0) {
      EXPECT_TRUE(cap.terminal.empty()) << c.statement;
      continue;
    }
    // The report shows the statement (76 characters at most) with "?" under the position.
    const auto len = static_cast<std::int32_t>(c.statement.size());
    std::string excerpt = c.statement;
    std::int32_t offset = c.marked - 1;
    // A long statement with its error in the last 38 characters is shown by its last 76. For the
    // 256 q row the length is 265 and the error at 261, so the excerpt starts at character 190 and
    // "?" has offset 75 - 4 = 71.
    if (len > 76 && len - c.marked <= 38) {
      excerpt = c.statement.substr(static_cast<std::size_t>(len - 76));
      offset = 75 - (len - c.marked);
    } else if (len > 76) {
      excerpt = c.statement.substr(0, 76);
    }
    Lines first(cap.terminal.begin(), cap.terminal.begin() + std::min<std::size_t>(5, cap.terminal.size()));
    Lines want = report(excerpt, offset);
    // report() works the number out from the offset, which would give 72 for that row; the real
    // report counts in the whole statement, 261.
    want[4] = "       character number " + std::to_string(c.marked) + ".";
    EXPECT_EQ(first, want) << c.statement;
    ASSERT_GT(cap.terminal.size(), 5u);
    EXPECT_EQ(cap.terminal[5], " " + c.info[0]) << c.statement;
  }
}

TEST_F(Reader, SavedPositionIsRestoredOnce) {
  const StatementContext sc = only("xset a b c ;");
  Token tk;
  jqsnt2(false, tk, sc, errmes);
  // Saved after "a", so the restore below makes "b" the next token although "c" has been read
  // already.
  jqssrp(errmes);
  jqsnt2(false, tk, sc, errmes);
  jqsnt2(false, tk, sc, errmes);
  EXPECT_EQ(tk.token.trim_str(), "c");
  jqsrrp(errmes);
  jqsnt2(false, tk, sc, errmes);
  EXPECT_EQ(tk.token.trim_str(), "b");
  EXPECT_FALSE(jqsdec::stok);
  // The first restore used up the saved position, so a second one stops the run with status 4.
  EXPECT_EQ(status_of([&] { jqsrrp(errmes); }), 4);
  EXPECT_NE(cap.out.find("(E-values not stored)"), std::string::npos) << cap.out;
}

TEST_F(Reader, RestoreWithoutAnySaveStops) {
  EXPECT_EQ(status_of([&] { jqsrrp(errmes); }), 4);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:JQSRRP)"), std::string::npos) << cap.out;
}

TEST_F(Reader, ExpectedWordIgnoresCaseButNotKind) {
  const StatementContext sc = only("xtransfer from \"FROM\" ;");
  Token tk;
  // Starts as true so that the false below proves that jqsxw wrote it.
  bool syer = true;
  jqsnt2(false, tk, sc, errmes);
  jqsxw(tk, "FROM", syer, sc, errmes);
  EXPECT_FALSE(syer);
  EXPECT_TRUE(jqsdec::kqok);
  jqsnt2(false, tk, sc, errmes);
  jqsxw(tk, "FROM", syer, sc, errmes);
  EXPECT_TRUE(syer);
  EXPECT_EQ(info(), (Lines{" Expecting 'FROM'."}));
  EXPECT_FALSE(jqsdec::kqok);
  EXPECT_FALSE(jqpflags::semok);
  // Character 16 is the opening quote of "FROM": the letters match, but a quoted string is not a
  // word.
  EXPECT_TRUE(has_line("       character number 16.")) << cap.out;
}

TEST_F(Reader, SemanticErrorsOnlyWhileChecking) {
  const StatementContext sc = only("xset a ;");
  jqsme2(0, 6, sc, errmes);
  EXPECT_FALSE(jqsdec::kqok);
  EXPECT_FALSE(jqpflags::semok);
  jqpflags::semchk = false;
  EXPECT_EQ(status_of([&] { jqsme2(0, 6, sc, errmes); }), 4);
  EXPECT_NE(cap.out.find("(E-Cannot be semantic error if SEMCHK is FALSE)"), std::string::npos) << cap.out;
}

}  // namespace
