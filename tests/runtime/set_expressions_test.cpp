// Set expressions: a table of encoded expressions over small sets, with sizes, names, order and
// the first operand's letter case; failures with their lines for both callers; operand texts.
#include "runtime/sets/set_expressions.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "cmf/kqcm.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/xqdebg.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc3.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

using Names = std::vector<std::string>;

// One named set and its elements in stored order. Its position in the table below, counted from 1,
// is the set number that the encoded expressions and the set arrays use, so a row moved or
// inserted renumbers the sets after it.
struct SetDef {
  std::string name;
  Names elements;
};
// Set 6 (R) is the one whose expression is evaluated; set 5 carries an expression of its own
// (with a single element) so that R's terms and single elements lie behind it.
const std::vector<SetDef> sets = {
    {"A", {"a", "b", "c", "d"}}, {"B", {"C", "e", "f"}}, {"X", {"b", "d"}},
    {"Y", {"e", "g"}},           {"Q", {"q", "a"}},      {"R", {}},
};
// Must stay the position of R in the table above, and R must stay the last set, because its terms
// are appended behind those of set 5.
constexpr std::int32_t result_set = 6;
constexpr std::int32_t element_unit = 66;
// Lines sent to this unit are caught by the capture writer and kept under its number, so the tests
// open no file for it.
constexpr std::int32_t info_unit = 77;

// A test row goes through three steps: tables() builds the sets and encodes the expressions,
// evaluate() or a direct xqstexp call works out R, and result() reads the names back from the
// element stack.
class SetExpressions : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    // The captured lines are kept in a global, so they are emptied before the writer is installed;
    // otherwise info() would also return lines of an earlier test or row.
    test_support::captured_unit_lines.clear();
    kq_output::set_unit_line_writer(&test_support::capture_unit_line);
  }
  void TearDown() override {
    kq_output::set_unit_line_writer(nullptr);
    xqdebg::debg[258] = 0;
    UnitsTest::TearDown();
  }

  // A fresh run for the next row of a table.
  void fresh_row() {
    TearDown();
    SetUp();
    // The checks search the whole captured output for a text, so output left from one row could
    // satisfy the next.
    cap.out.clear();
    cap.terminal.clear();
  }
  // The sets and their names; the expression of set Q ("[q] u A"), then R's of TOKENS.
  void tables(const std::vector<std::string>& tokens) {
    using namespace jqxqcom1;
    tables_reset_for_tests();
    const auto n = static_cast<std::int32_t>(sets.size());
    allst("p", n, errmes);
    numst = n;
    // The sets need 13 of these 20 places. The arrays below have similar room: the longest case
    // uses 3 + 11 = 14 of 40 terms and 1 + 2 = 3 of 10 single elements. A longer case may need
    // larger numbers here.
    vqinc3::allel("p", 20, errmes);
    xqbas1::xqantermnsing(n, errmes);
    xqbas1::xqasetexparray(40, errmes);
    xqbas1::xqasetsingletonarray(10, errmes);
    xqbas1::xqasetexpstack(true, errmes);  // the smallest stacks, so that they grow
    std::int32_t at = 0;
    for (std::int32_t s = 1; s <= n; ++s) {
      const SetDef& d = sets[static_cast<std::size_t>(s - 1)];
      stnam(s) = d.name;
      ssz(s) = static_cast<std::int32_t>(d.elements.size());
      stszub(s) = ssz(s);
      // Elements lie one set after another: A starts at 1, B at 5, X at 8, Y at 10 and Q at 12. R
      // is empty and gets 14, the next place.
      stadd(s) = at + 1;
      for (const std::string& e : d.elements) {
        ++at;
        vqinc3::stel(at) = e;
        vqinc3::longstel(at) = "long " + e;
      }
    }
    // encode() appends to arrays shared by the sets, so both positions restart here and set 5 must
    // be encoded before R.
    terms_ = 0;
    singles_ = 0;
    encode(5, {"[q]", "u", "A"});
    encode(result_set, tokens);
  }
  // Appends one expression to the shared term array, one code per token, and counts its terms and
  // single elements under setno. Tokens must not be empty, since the first character is examined.
  // Q's "[q] u A" becomes -21, -3, 1.
  void encode(std::int32_t setno, const std::vector<std::string>& tokens) {
    const std::string ops = "()ui+-\\";
    std::int32_t k = 0;
    for (const std::string& t : tokens) {
      std::int32_t code = 0;
      if (t.front() == '[') {
        xqbas1::setsingletonarray(++singles_) = t.substr(1, t.size() - 2);
        ++xqbas1::numsetsingleton(setno);
        // The code numbers single elements within their own expression, while singles_ runs on
        // over the expressions. R's first one is therefore -21 again, although its name lies in
        // slot 2 behind Q's.
        code = -20 - (++k);
      } else if (t.size() == 1 && ops.find(t) != std::string::npos) {
        // The position in ops fixes the code: "(" gives -1, "u" gives -3 and "\" gives -7.
        // Reordering that string would change the meaning of the encoded terms.
        code = -1 - static_cast<std::int32_t>(ops.find(t));
      } else {
        // A set name becomes its set number. A name that matches no set leaves the code at 0, so a
        // misspelt operand in a test row is not reported here.
        for (std::size_t s = 0; s < sets.size(); ++s)
          if (sets[s].name == t) code = static_cast<std::int32_t>(s + 1);
      }
      xqbas1::setexparray(++terms_) = code;
      ++xqbas1::ntermssetexp(setno);
    }
  }
  // Copies the names at start to start + size - 1 of the element stack, without trailing blanks; a
  // size of 0 gives an empty list.
  Names result(std::int32_t start, std::int32_t size) const {
    Names v;
    for (std::int32_t k = start; k < start + size; ++k) v.push_back(xqbas1::setexpeltstack(k).trim_str());
    return v;
  }
  // Evaluates R for caller "xq" (with elements unless justdosize).
  void evaluate(bool justdosize = false) {
    const StatementContext none;
    xqstexp("xq", result_set, 0, !justdosize, justdosize, 0, false, 0, 0, none, doneok, errortype, setsize,
            neweltstart, errmes);
  }
  std::vector<std::string> info() const {
    // Looks the unit up with find, as a unit that received no line has no entry; the caller then
    // gets an empty list.
    const auto it = test_support::captured_unit_lines.find(info_unit);
    return it == test_support::captured_unit_lines.end() ? std::vector<std::string>{} : it->second;
  }

  // The last positions filled in the shared term and single-element arrays, counted over the
  // expressions encoded so far.
  std::int32_t terms_ = 0, singles_ = 0;
  bool doneok = false;
  FixedText<20> errortype;
  // No set has size -1, so a call that never stores a size cannot pass for an empty result.
  std::int32_t setsize = -1, neweltstart = 0;
};

// Cuts at blanks. Runs of blanks give no empty word, which encode() relies on, and the last word
// needs no blank after it.
std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> v;
  std::string w;
  for (char c : s) {
    if (c == ' ') {
      if (!w.empty()) v.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) v.push_back(w);
  return v;
}

TEST_F(SetExpressions, ResultsKeepOrderAndTheFirstOperandsCase) {
  struct Row {
    std::string expression;
    Names names;
  };
  const Row rows[] = {
      {"A", {"a", "b", "c", "d"}},
      {"A u B", {"a", "b", "c", "d", "e", "f"}},
      {"B u A", {"C", "e", "f", "a", "b", "d"}},
      {"A + Y", {"a", "b", "c", "d", "e", "g"}},
      {"A - X", {"a", "c"}},
      {"A \\ B", {"a", "b", "d"}},
      {"A \\ Y", {"a", "b", "c", "d"}},
      {"A i B", {"c"}},
      {"B i A", {"C"}},
      {"X i A", {"b", "d"}},
      {"A - X u Y", {"a", "c", "e", "g"}},
      {"A \\ ( X u Y )", {"a", "c"}},
      {"A i ( B u X )", {"b", "c", "d"}},
      {"( ( A ) )", {"a", "b", "c", "d"}},
      {"A + [z]", {"a", "b", "c", "d", "z"}},
      {"[z] + [w] u X", {"z", "w", "b", "d"}},
      {"Y i [G]", {"g"}},
  };
  for (const bool check : {false, true}) {
    xqdebg::debg[258] = check ? 1 : 0;  // the linear cross-check must agree with every row
    for (const Row& r : rows) {
      tables(split(r.expression));
      // A result of -1 means that the evaluation returned without stopping the run; otherwise the
      // value is the exit status, as the failure tests below use it.
      ASSERT_EQ(stops([&] { evaluate(); }), -1) << r.expression << out();
      EXPECT_TRUE(doneok) << r.expression;
      EXPECT_EQ(setsize, static_cast<std::int32_t>(r.names.size())) << r.expression;
      EXPECT_EQ(result(neweltstart, setsize), r.names) << r.expression;
      fresh_row();
    }
  }
  // Long names travel with the names; a single element's long name is its name.
  tables(split("B u [z]"));
  evaluate();
  EXPECT_EQ(xqbas1::setexplongeltstack(neweltstart).trim_str(), "long C");
  // B supplies the first three names, C, e and f, so z stands three places after the start.
  EXPECT_EQ(xqbas1::setexplongeltstack(neweltstart + 3).trim_str(), "z");
}

TEST_F(SetExpressions, JustDoSizeAddsAndSubtractsSizes) {
  // Sizes alone are combined: 4 + 3 - 2 = 5. The shared element c, which makes "A + B" fail when
  // names are compared, goes unnoticed here.
  ASSERT_EQ(stops([&] { tables(split("A + B - X")); }), -1) << out();
  evaluate(true);
  EXPECT_EQ(setsize, 5);
  EXPECT_EQ(xqbas1::topsetexpeltstack, 0);  // no element was touched
  tables(split("A u B"));
  // The size of a union depends on the names: A u B has 6 elements, not 4 + 3, because c and C are
  // one. Asking for the size alone therefore stops with the program error status 4.
  EXPECT_EQ(stops([&] { evaluate(true); }), 4);
  EXPECT_NE(out().find("E-When JustDoSize is true, do not expect u"), std::string::npos) << out();
}

// A failed disjoint union or complement: the lines, then a user error for "xq".
TEST_F(SetExpressions, FailuresExplainTheOperandsForTheModel) {
  struct Row {
    std::string expression;
    std::vector<std::string> lines;
    std::string stop;
  };
  // The message names the first offending element in the spelling of the right operand, hence "C"
  // for A + B. A plain set is quoted by name, while a bracketed expression or a single element is
  // shown as text between angle brackets.
  const Row rows[] = {
      {"A + B",
       {" Problem forming disjoint union of sets \"A\" and \"B\"", "  since element \"C\" is in both sets.",
        " Maybe use operator \"UNION\" here instead of \"+\"?"},
       "E-Sets not disjoint"},
      {"A - Y",
       {" Problem forming complement of set \"Y\" in \"A\"",
        "  since element \"e\" is in first set above but not in second.",
        " Maybe use relative complement operator \"\\\" here instead of \"-\"?"},
       "E-Error forming set complement"},
      {"( A u X ) - [e]",
       {" Problem forming complement of expression <\"e\"> in <(AuX)>",
        "  since element \"e\" is in first expression above but not in second."},
       "E-Error forming set complement"},
      {"A + ( X u Y )",
       {" Problem forming disjoint union of expressions  <A> and", "  <(XuY)>  since element \"b\" is in both sets."},
       "E-Sets not disjoint"},
      {"A - ( X u Y )",
       {" Problem forming complement of expression <(XuY)> in <A>",
        "  since element \"e\" is in first expression above but not in second."},
       "E-Error forming set complement"},
  };
  for (const Row& r : rows) {
    tables(split(r.expression));
    EXPECT_EQ(stops([&] { evaluate(); }), 1) << r.expression << out();
    EXPECT_NE(out().find(" %% Sorry, there was an error while working out the"), std::string::npos) << out();
    EXPECT_NE(out().find("     expression for set \"R\"."), std::string::npos) << out();
    // Each line is looked for by itself, so the order in which the lines appear is not checked.
    for (const std::string& l : r.lines) EXPECT_NE(out().find(l), std::string::npos) << r.expression << "\n" << out();
    EXPECT_NE(out().find(r.stop), std::string::npos) << out();
    fresh_row();
  }
}

// Caller "jq": sizes are the bounds, names come from the element unit, failures return.
TEST_F(SetExpressions, TheParserPathReadsAndWritesTheElementUnit) {
  tables(split("A u B"));
  fio::OpenSpec spec;
  spec.file = dir.file("elements.bin");
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  // A record holds the name padded to 12 characters, then "L", then the long name, with blanks up
  // to 52.
  spec.recl = 52;
  ASSERT_EQ(fio::open(element_unit, spec), 0);
  // The unit holds other names than the element store: A's first is "w" there; B's bound is 2.
  for (std::int32_t k = 1; k <= 20; ++k) {
    std::string name = k <= vqinc3::stel.size() ? vqinc3::stel(k).trim_str() : "";
    if (k == 1) name = "w";
    jqptrc(element_unit, k, FixedText<52>(FixedText<12>(name).str() + "L" + name).view(), errmes);
  }
  // Only the bound is lowered; ssz of B stays 3. If the size were used instead, f would appear as
  // a sixth name.
  jqxqcom1::stszub(2) = 2;
  // The five names of R are written from this record on, so they fill records 13 to 17, the first
  // and last of which are read back below.
  jqxqcom1::stadd(result_set) = 13;
  const StatementContext none;
  xqstexp("jq", result_set, element_unit, true, false, info_unit, true, 0, 0, none, doneok, errortype, setsize,
          neweltstart, errmes);
  ASSERT_TRUE(doneok);
  EXPECT_EQ(result(neweltstart, setsize), (Names{"w", "b", "c", "d", "e"}));
  std::array<char, 52> rec{};
  jqgtrc(element_unit, 13, rec, errmes);
  EXPECT_EQ(std::string(rec.data(), 13), "w           L");
  jqgtrc(element_unit, 17, rec, errmes);
  EXPECT_EQ(std::string(rec.data(), 13), "e           L");
  // A failure comes back to the parser after the lines on both channels.
  tables(split("A + B"));
  jqxqcom1::stszub(2) = 3;
  const std::string statement = "xset R = A + B ;";
  // The error is reported against a Command file statement, so one is laid in memory: it starts at
  // character 1 and ends at the length of the text.
  kqcm::kqalcm("p", 1, static_cast<std::int32_t>(statement.size()), errmes);
  kqcm::cmst(1) = 1;
  for (std::size_t k = 0; k < statement.size(); ++k) kqcm::cmch(static_cast<std::int32_t>(k + 1)) = statement[k];
  kqcm::cmen(1) = static_cast<std::int32_t>(statement.size());
  kqcm::ncm = 1;
  jqpflags::semchk = true;
  jqunits::infun = info_unit;
  const StatementContext sc = kqcm_statement(1);
  EXPECT_EQ(stops([&] {
              // Neither names nor size alone are requested, yet "+" still compares its operands: c
              // in record 3 meets C in record 5, both left in the unit by the first call.
              xqstexp("jq", result_set, element_unit, false, false, info_unit, true, 0, 14, sc, doneok, errortype,
                      setsize, neweltstart, errmes);
            }),
            -1)
      << out();
  EXPECT_FALSE(doneok);
  EXPECT_EQ(errortype.trim_str(), "disj union");
  const std::vector<std::string> want = {" Problem forming disjoint union of sets \"A\" and \"B\"",
                                         "  since element \"C\" is in both sets.",
                                         " Maybe use operator \"UNION\" here instead of \"+\"?"};
  std::vector<std::string> got = info();
  // Must hold before the erase below, whose end iterator would otherwise lie before the beginning.
  ASSERT_GE(got.size(), want.size());
  // Keeps the last three lines, so lines written to the unit earlier do not disturb the
  // comparison.
  got.erase(got.begin(), got.end() - static_cast<std::ptrdiff_t>(want.size()));
  EXPECT_EQ(got, want);
  EXPECT_NE(out().find("Semantic error in Command file statement number 1"), std::string::npos) << out();
  EXPECT_FALSE(jqpflags::semok);  // the parser counts the error
  // This unit number is global and would otherwise stay set for later tests.
  jqunits::infun = 0;
  // The "Sorry" text belongs to the failure report of caller "xq"; the parser's report must not
  // contain it.
  EXPECT_EQ(out().find("Sorry"), std::string::npos);
  fio::close(element_unit);
}

// A malformed expression comes of the table file that holds it (one changed operator code of FENMOR's
// table file ended the run with status 4): the user's error. A malformed call is the program's.
TEST_F(SetExpressions, MalformedExpressionsStopAsInputErrorsAndCallsAsProgramErrors) {
  struct Row {
    std::string expression;
    std::string caller;
    std::int32_t eltun;
    bool both;
    std::string text;
    int status;
  };
  // The first six rows break the expression and end with status 1; the last four break the call
  // and end with 4. "( A" ends right after an operand, so it is the check of the set stack that
  // stops it, not the check of the state.
  const Row rows[] = {
      {"A u", "xq", 0, false, "E-Expect STATE=2 at end of expression", 1},
      {"u A", "xq", 0, false, "E-Unexpected OP in state 1: u", 1},
      {"A B", "xq", 0, false, "E-Unexpected value in state 2", 1},
      {"A )", "xq", 0, false, "E-Expect STATE=2 at end of expression", 1},
      {"( A", "xq", 0, false, "E-Expect 2 sets on set expression stack", 1},
      {"A ) B", "xq", 0, false, "E-Unexpected operator in state 2: )", 1},
      {"A", "vq", 0, false, "E-Unexpected CALLER: vq", 4},
      {"A", "jq", 0, false, "E-Expect ELTUN nonzero for JQSST", 4},
      {"A", "xq", 5, false, "E-Expect ELTUN zero for XQST", 4},
      {"A", "xq", 0, true, "E-Do not allow both JustDoSize and DoElements true", 4},
  };
  for (const Row& r : rows) {
    tables(split(r.expression));
    cap.out.clear();
    const StatementContext none;
    EXPECT_EQ(stops([&] {
                // Elements are requested in every row, so a row with both set to true also asks
                // for the size alone, a pair that is refused.
                xqstexp(r.caller, result_set, r.eltun, true, r.both, 0, false, 0, 0, none, doneok, errortype,
                        setsize, neweltstart, errmes);
              }),
              r.status)
        << r.expression;
    EXPECT_NE(out().find(r.text), std::string::npos) << r.expression << "\n" << out();
    fresh_row();
  }
}

// A set whose names an operand would copy must have a size and a place.
TEST_F(SetExpressions, AnOperandWithoutPlaceIsAProgramError) {
  tables(split("A u B"));
  // Set after tables(), which would store B's true position 5 again.
  jqxqcom1::stadd(2) = 0;
  EXPECT_EQ(stops([&] { evaluate(); }), 4);
  EXPECT_NE(out().find("Set 'B' has size 3 and first element position 0."), std::string::npos) << out();
  EXPECT_NE(out().find("E-Names of a set without size or place"), std::string::npos);
}

TEST_F(SetExpressions, OperandTextShowsOperatorsSetsAndQuotedElements) {
  tables(split("( A u [z] ) \\ ( [y] i Y )"));
  FixedText<2048> text;
  bool isset = false;
  // R's terms follow Q's three; Q has one single element before R's.
  xqstexp1(4, 1, 4, 8, jqxqcom1::mmnst, jqxqcom1::stnam, isset, text, errmes);
  EXPECT_EQ(text.trim_str(), "(Au\"z\")");
  EXPECT_FALSE(isset);
  // The base arguments stay the same while the range moves to the right bracket. Here "[y]" is
  // coded -22 and so comes from slot 1 + 2 = 3.
  xqstexp1(4, 1, 10, 14, jqxqcom1::mmnst, jqxqcom1::stnam, isset, text, errmes);
  EXPECT_EQ(text.trim_str(), "(\"y\"iY)");
  xqstexp1(4, 1, 13, 13, jqxqcom1::mmnst, jqxqcom1::stnam, isset, text, errmes);
  EXPECT_EQ(text.trim_str(), "Y");
  // The flag is true for a range that is one set name, and false for the bracketed ranges above.
  EXPECT_TRUE(isset);
}

}  // namespace
