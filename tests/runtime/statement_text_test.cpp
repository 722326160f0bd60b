// The statement printer: stored statements and conditions and the lines they print, the line
// layout, ignored tokens, the statement-information file, and the stops.
#include "runtime/tokens/statement_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/termination.hpp"
#include "base/run/shared_state.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/jqstack.hpp"
#include "tests/runtime/tokens_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using namespace tokens_test;
using Lines = std::vector<std::string>;

// A model with long names: sets and indices of up to 40 characters, a coefficient of five arguments.
struct LongModel {
  std::vector<FixedText<12>> csnam{FixedText<12>("FIVE")};
  std::vector<std::int32_t> csnind{5};
  std::vector<FixedText<40>> stnam, innam;
  // Each name is one letter repeated to the wanted length, the set S and the five indices a to e,
  // so a test picks the exact width of a printed piece through these two numbers.
  LongModel(std::size_t set_length, std::size_t index_length) {
    stnam.emplace_back(std::string(set_length, 'S'));
    for (char c : std::string("abcde")) innam.emplace_back(std::string(index_length, c));
  }
  // The name spans point into this object's own vectors, so the LongModel must outlive the tables
  // it returns. The tests therefore hold it in a named local while they print.
  TokenTables tables() const {
    TokenTables t;
    t.mmncs = t.numcs = 1;
    t.csnam = std::span<const FixedText<12>>(csnam);
    t.csnind = csnind;
    t.mmnst = t.numst = 1;
    t.stnam = std::span<const FixedText<40>>(stnam);
    t.mmnin = t.numin = 5;
    t.innam = std::span<const FixedText<40>>(innam);
    return t;
  }
};

class StatementText : public TokensTest {
 protected:
  // The lines that printing R in mode TER gives, from column 6 (an empty line as ""); each printed
  // line reaches the terminal as a blank, the five-blank indent and the text, then the line end.
  Lines print(const Records& r, const TokenTables& t, std::string_view caller = "xqvq") {
    // Emptied first, so that the pairing of lines below starts at entry 0 and sees the output of
    // this call alone.
    cap.terminal.clear();
    jqcndm2(caller, 0, r.dim(), r.view(), 1, r.last(), "TER", 0, t, e);
    Lines out;
    for (std::size_t k = 0; k < cap.terminal.size(); ++k) {
      const std::string& l = cap.terminal[k];
      // Entries 0, 2, 4 and so on hold text, and the entry after each is its line end. Output that
      // breaks this alternation, such as a warning, can't be read through this helper.
      if (k % 2 == 1) {
        EXPECT_EQ(l, "  ");
        continue;
      }
      EXPECT_EQ(l.substr(0, 7), "       ");
      // EXPECT_EQ lets the test run on after a mismatch, so the size is tested before the cut:
      // substr(7) throws on a line shorter than seven characters.
      out.push_back(l.size() > 7 ? l.substr(7) : "");
    }
    return out;
  }
  Lines print(const Records& r) { return print(r, model.tables()); }
  // Shared by all prints of one test and not cleared by print, so a blank check after a later case
  // also covers the cases before it.
  ErrorText e;
};

TEST_F(StatementText, StoredStatementsAndTheLinesTheyPrint) {
  struct Case {
    std::string what;
    Records r;
    Lines lines;
  };
  std::vector<Case> cases;
  // RSUM takes the index and set records that follow it into "SUM(j,COM," and ESUM supplies the
  // closing bracket. The argument of x is again a record of its own.
  cases.push_back({"the example", Records().rv(VAL).in(I).in(K).op("*").op("RSUM").in(J).st(COM).vv(X).in(J).op("ESUM"),
                   {"VAL(i,k) * SUM(j,COM,x(j))"}});
  // BFM and EFM leave no text, ":=" is shown as "=", and the outermost round brackets come out as
  // braces. The minus gets blanks around it while "^" gets none.
  cases.push_back({"a formula", Records().op("BFM").rv(A).op(":=").rv(B).op("/").op("(").rv(C).op("R-").rc("1.5")
                                    .op(")").op("^").rc("2").op("EFM"),
                   {"a = b / {c - 1.5}^2"}});
  // The bracket shape follows the depth in a cycle of three: braces, square, round, then braces
  // again at level four.
  cases.push_back({"four bracket levels", Records().op("(").op("(").op("(").op("(").rv(A).op(")").op(")").op(")").op(")"),
                   {"{[({a})]}"}});
  // Inside a sum, BCOND prints the colon after the set and ECOND the comma before the summed
  // expression.
  cases.push_back({"a sum with a condition",
                   Records().op("RSUM").in(J).st(COM).op("BCOND").rv(A).op("GT").rc("0").op("ECOND").rv(B).op("ESUM"),
                   {"SUM(j,COM: a GT 0 , b)"}});
  // ECOND closes the bracket of a quantifier here, where in a sum it prints a comma, so its text
  // depends on the construct that is open. The EALL records add nothing.
  cases.push_back({"a quantifier with a condition",
                   Records().op("BFM").op("ALL").in(I).st(COM).op("BCOND").rv(A).op("NE").rc("0").op("AND").op("NOT")
                       .rv(B).op("LT").rv(C).op("ECOND").op("ALL").in(K).st(REG).rv(C).op(":=").rv(A).op("EALL")
                       .op("EALL").op("EFM"),
                   {"(ALL,i,COM:  a NE 0 AND  NOT b LT c ) (ALL,k,REG) c = a"}});
  // In a conditional expression the condition stands directly after "IF(", without a colon. ECOND
  // gives the comma and ECE the closing bracket.
  cases.push_back({"a conditional expression",
                   Records().op("BCE").op("BCOND").in(I).op("IN").st(COM).op("ECOND").rv(A).op("ECE").op("R+").rv(B),
                   {" IF( i IN COM  , a) + b"}});
  // An index offset follows the index at once, as in i+1, but a mapping's offset waits for the
  // closing bracket: MAP with offset 1 over j gives MAP(j)+1. Nested mappings all close after the
  // innermost index, and element 2 of COM is printed as its quoted name.
  cases.push_back({"offsets, mappings and elements",
                   Records().rv(VAL).in(I, 1).in(J, -2).op("SM").vv(X).np(MAP, 1).in(J).op("V+").rv(VAL).el(2, COM)
                       .mp(MAP).mp(MAP).in(K, 3),
                   {"VAL(i+1,j-2) * x(MAP(j)+1) + VAL(\"mnf\",MAP(MAP(k+3)))"}});
  // A pointer is printed as a star and two digits, so 3 gives *03. The number 100 doesn't fit in
  // two digits and gives three stars, with its offset still after them.
  cases.push_back({"index pointers", Records().rv(VAL).in(3, 0, true).in(100, -1, true).op("*").op("ISUM")
                                         .in(7, 0, true).st(REG).rv(A).op("ESUM").op("RN").op("IPROD").in(2, 0, true)
                                         .st(COM).rv(B).op("ESUM"),
                   {"VAL(*03,***-1) * SUM(*07,REG,a)-SUM(*02,COM,b)"}});
  cases.push_back({"products, maxima and minima over indices",
                   Records().op("RPROD").in(I).st(COM).rv(A).op("EPROD").op("RP").op("MAXS").in(J).st(COM)
                       .op("BCOND").rv(A).op("GE").rv(B).op("ECOND").rv(B).op("EMAXS").op("*").op("IMINS").in(K).st(REG)
                       .rv(C).op("EMINS"),
                   {"PROD(i,COM,a) MAXS(j,COM: a GE b , b) * MINS(k,REG,c)"}});
  cases.push_back({"a $POS and a function", Records().fn("LOGE").op("BFARG").pos().in(I).st(COM).op("EFARG")
                                                .op("OR").vv(ZERO).op("EQ").rc("0.5"),
                   {"LOGE$POS(i , COM ) OR  Zero EQ 0.5"}});
  cases.push_back({"a quantifier over an index pointer", Records().op("ALL").in(4, 0, true).st(COM).rv(A),
                   {"(ALL,*04,COM) a"}});
  cases.push_back({"separators", Records().rv(A).op(",").rv(B).op(";;").rv(C).op("!!"), {"a , b ; c !"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(print(c.r), c.lines);
    EXPECT_TRUE(e.blank()) << e.trimmed();
  }
}

// The extra-statement driver resets numin to 0 for its own index names; a report after it still
// prints the model's index names, which stay in the table.
TEST_F(StatementText, IndexNamesAfterTheExtraStatementsResetTheirCount) {
  TokenTables t = model.tables();
  // Just the count is changed; the span of names is left as the model gave it.
  t.numin = 0;
  EXPECT_EQ(print(Records().rv(VAL).in(I).in(K), t), (Lines{"VAL(i,k)"}));
  EXPECT_TRUE(e.blank()) << e.trimmed();
}

TEST_F(StatementText, NothingForAnEmptyStretch) {
  Records r;
  r.rv(A);
  cap.terminal.clear();
  // A first record of 2 and a last record of 1 make the stretch empty. The call is made directly
  // because print starts at record 1, and not even a line end may appear.
  jqcndm2("xqvq", 0, r.dim(), r.view(), 2, 1, "TER", 0, model.tables(), e);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(StatementText, LongPiecesAndLineBreaks) {
  // A simple piece of 70 characters gets a line of its own ending in column 75; 71 stop.
  {
    const LongModel m(31, 31);
    Records r;
    r.op("ALL").in(1).st(1).op("ALL").in(1).st(1);
    const std::string piece = "(ALL," + std::string(31, 'a') + "," + std::string(31, 'S') + ") ";
    ASSERT_EQ(piece.size(), 70u);
    const std::string shown = piece.substr(0, 69);  // the terminal line has no trailing blank
    // The leading empty line is part of the result: a piece this long starts a new line even when
    // nothing stands on the current one.
    EXPECT_EQ(print(r, m.tables()), (Lines{"", shown, shown}));
  }
  {
    // One more character in the set name makes the piece 5 + 31 + 1 + 32 + 2 = 71 long.
    const LongModel m(32, 31);
    Records r;
    r.op("ALL").in(1).st(1);
    EXPECT_EQ(status_of([&] { print(r, m.tables()); }), 4);
    EXPECT_TRUE(error_says("JQCNDM2", "E-NUMADD too long"));
  }
  // Five arguments of long names break between arguments, never inside one; a piece over 37
  // characters starts a line of its own.
  {
    // The block above ended in a stop, so the shared state is made fresh before printing goes on.
    fresh_tables();
    const LongModel m(3, 20);
    Records r;
    r.rv(1).in(1).in(2).in(3).in(4).in(5);
    const std::string a(20, 'a'), b(20, 'b'), c(20, 'c'), d(20, 'd'), x(20, 'e');
    // "FIVE(" and three arguments with their commas take 5 + 3 * 21 = 68 characters. A fourth
    // would make 89, over the 70 that a line holds, so d opens the second line.
    EXPECT_EQ(print(r, m.tables()), (Lines{"FIVE(" + a + "," + b + "," + c + ",", d + "," + x + ")"}));
  }
  {
    const LongModel m(3, 36);
    Records r;
    r.st(1).rv(1).in(1).in(2).in(3).in(4).in(5);
    const std::string a(36, 'a'), b(36, 'b'), c(36, 'c'), d(36, 'd'), x(36, 'e');
    // "FIVE(" and the first argument come to 42 characters: the line is written first.
    EXPECT_EQ(print(r, m.tables()), (Lines{"SSS", "FIVE(" + a + ",", b + ",", c + ",", d + ",", x + ")"}));
  }
}

TEST_F(StatementText, AnIgnoredTokenAddsNothingAndCountsAWarning) {
  Records r;
  r.rv(A).op("BREAD").rv(B).tok("hd", 0, "XY");
  cap.terminal.clear();
  // Called directly rather than through print, since the warnings upset the alternation of text
  // and line end that print relies on.
  jqcndm2("xqvq", 0, r.dim(), r.view(), 1, r.last(), "TER", 0, model.tables(), e);
  EXPECT_EQ(e.trimmed(), "W-Unexpected token encountered in JQCNDM2");
  // Both warnings come before "ab": they are written when their record is met, while the text is
  // held back until its line is finished. The two names touch because the ignored operator leaves
  // not even a blank between them.
  EXPECT_EQ(cap.terminal, (Lines{" ", "  %%W Record number 2 ignored. TKTP is 'op'.", "   [TKOP=\"BREAD\"]", " ",
                                 "  %%W Record number 4 ignored. TKTP is 'hd'.", "       ab", "  "}));
  EXPECT_EQ(kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("general"), 0), 2);
}

TEST_F(StatementText, TheStatementInformationFile) {
  ScratchDir dir;
  fio::OpenSpec spec;
  spec.file = dir.file("statement.inf");
  spec.status = fio::Status::replace;
  ASSERT_EQ(fio::open(63, spec), 0);
  jqunits::infun = 63;
  Records r;
  r.rv(VAL).in(I).in(K).op("*").rv(B);
  for (std::string_view mode : {"INF", "BOT"}) {
    cap.terminal.clear();
    jqcndm2("xqvq", 0, r.dim(), r.view(), 1, r.last(), mode, 0, model.tables(), e);
    // INF writes to the file alone, BOT to the file and the terminal.
    EXPECT_EQ(cap.terminal.empty(), mode == "INF");
  }
  // Closed before the file is read back, so that everything written is in it. The unit number is
  // shared state and goes back to 0 for later tests.
  fio::close(63);
  jqunits::infun = 0;
  const std::string line = "          VAL(i,k) * b\n\n";
  // The same text stands twice, once for each mode.
  EXPECT_EQ(file_bytes(dir.file("statement.inf")), line + line);
}

TEST_F(StatementText, CoefficientsOutsideTheTable) {
  struct Case {
    std::string igtp;
    std::string text;  // "" when the printer stops
  } cases[] = {{"as", "Assertion(i,j)"}, {"st", "Data dependent set(i,j)"}, {"fm", ""}};
  // With a negative coefficient number there is no table entry to name, so the text comes from the
  // kind of the current statement. A formula has no such text and stops.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.igtp);
    fresh_tables();
    aritherror::currentigtp = c.igtp;
    Records r;
    r.rv(-2).in(I).in(J);
    if (c.text.empty()) {
      EXPECT_EQ(status_of([&] { print(r); }), 4);
      EXPECT_TRUE(error_says("JQCNDM2", "E-unexpected currentIGTP with tkint<0"));
    } else {
      EXPECT_EQ(print(r), Lines{c.text});
    }
  }
  fresh_tables();
  Records r;
  r.rv(0);
  // Zero is refused as well: it is neither a table entry nor one of the negative numbers above.
  EXPECT_EQ(status_of([&] { print(r, model.tables(), "morva"); }), 4);
  EXPECT_TRUE(error_says("JQCNDM2", "E-Expecting tkint greater than 0"));
}

TEST_F(StatementText, Stops) {
  struct Case {
    std::string what;
    Records r;
    std::string caller, mode;
    std::string message;
  };
  std::vector<Case> cases;
  cases.push_back({"caller", Records().rv(A), "other", "TER", "E-unexpected caller: other"});
  cases.push_back({"mode", Records().rv(A), "xqvq", "TXT", "E-Invalid MODE value: TXT"});
  // FIL is a known mode, but it is accepted together with the caller morva and refused for xqvq.
  cases.push_back({"file mode of the translator", Records().rv(A), "xqvq", "FIL", "E-Invalid MODE value for morva: FIL"});
  cases.push_back({"BCOND outside a construct", Records().op("BCOND"), "xqvq", "TER", "E-Expect TPMOSK > 0"});
  cases.push_back({"ECOND outside a construct", Records().op("ECOND"), "xqvq", "TER", "E-MOSK problem"});
  // The first ECOND ends the condition that BCOND began. The second still finds the BCE open, but
  // no condition in it to end.
  cases.push_back({"ECOND of a plain sum", Records().op("BCE").op("BCOND").rv(A).op("ECOND").op("ECOND"), "xqvq", "TER",
                   "E-MOSK problem"});
  cases.push_back({"index beyond the table", Records().in(9), "xqvq", "TER", "E-Index number out of range"});
  cases.push_back({"set beyond the table", Records().st(9), "xqvq", "TER", "E-Set number out of range"});
  cases.push_back({"mapping beyond the table", Records().rv(MAP).mp(9).in(I), "xqvq", "TER",
                   "E-Mapping number out of range"});
  // The index of a sum is tested against the table too, not just one that stands as an argument.
  cases.push_back({"sum over an index beyond the table", Records().op("RSUM").in(4).st(COM), "xqvq", "TER",
                   "E-Index number out of range"});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case ends in a stop, so the next needs fresh state.
    fresh_tables();
    EXPECT_EQ(status_of([&] {
                jqcndm2(c.caller, 0, c.r.dim(), c.r.view(), 1, c.r.last(), c.mode, 0, model.tables(), e);
              }),
              4);
    EXPECT_TRUE(error_says("JQCNDM2", c.message)) << cap.out;
  }
  // An element position beyond the element names.
  fresh_tables();
  TestModel broken;
  // Moves the start of COM so that its second element falls past the last name. The change is made
  // in a local model, which leaves the fixture's own intact.
  broken.stadd[COM - 1] = 6;
  Records r;
  r.rv(MAP).el(2, COM);
  EXPECT_EQ(status_of([&] { print(r, broken.tables()); }), 4);
  EXPECT_TRUE(error_says("JQCNDM2", "E-Unexpected eltpos"));
}

TEST_F(StatementText, TheModeStackGrowsByOneEntry) {
  Records r;
  for (int k = 0; k < 51; ++k) r.op("BCE");
  // Seventeen pieces take 68 characters and an eighteenth would make 72, so the 51 pieces fill
  // exactly three lines.
  EXPECT_EQ(print(r).size(), 3u);  // 17 pieces of 4 characters to a line
  EXPECT_EQ(jqstack::mmmosk, 51);
  // No construct is closed, so the depth is still 51 after the call, equal to the size of the
  // stack.
  EXPECT_EQ(jqstack::tpmosk, 51);
}

TEST_F(StatementText, TheTranslatorsFileModeAndElementFile) {
  ScratchDir dir;
  fio::OpenSpec spec;
  spec.file = dir.file("elements.bin");
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  // One record holds one name of 12 characters, the width of the FixedText written below.
  spec.recl = 12;
  ASSERT_EQ(fio::open(65, spec), 0);
  const char* names[] = {"agr", "mnf", "svc", "usa", "eu", "fixed1"};
  // Direct-access records count from 1, so name k goes to record k + 1 and "fixed1" is record 6,
  // matching stel[5] in the table.
  for (int k = 0; k < 6; ++k) jqptrc(65, k + 1, FixedText<12>(names[k]).view(), e);
  jqunits::eltun = 65;
  // The translator's element (of a set of fixed elements) comes from the element file, not from
  // the table of names.
  TestModel m;
  // A different name in the same place of the table: printing "fixed1" then proves that the file
  // was read.
  m.stel[5] = FixedText<12>("unused");
  Records r;
  r.rv(VAL).el(1, FIX).in(I).op("*").rv(A).op("*").op("(").rv(B).op("R+").rv(C).op(")");
  // Makes the text long enough to break. After the third repeat and the next minus it has 65
  // characters, and another VAL(j,k) would bring it to 73.
  for (int k = 0; k < 5; ++k) r.op("R-").rv(VAL).in(J).in(K);
  jqcndm2("morva", 0, r.dim(), r.view(), 1, r.last(), "FIL", 64, m.tables(), e);
  fio::close(65);
  jqunits::eltun = 0;
  EXPECT_TRUE(cap.terminal.empty());
  // The last line of the call has no line end of its own.
  EXPECT_EQ(test_support::captured_unit_lines[64],
            (Lines{"     VAL(\"fixed1\",i) * a * {b + c} - VAL(j,k) - VAL(j,k) - VAL(j,k) -", " ",
                   "     VAL(j,k) - VAL(j,k)"}));
}

}  // namespace
