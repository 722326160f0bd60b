// Quantifiers of the extra statements: the look-ahead test, one quantifier with its errors and
// token records, and the index names entered on the stack and in the index-name table.
#include "runtime/extra/set_statement_parts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/tokens/token_decoding.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tests/runtime/extra_fixture.hpp"

namespace {

using extra_test::Lines;

// Feeds statement text through jqsgq and jqsiq and checks the parts they return, the messages they
// print and the token records they leave. The inherited only, store and begin helpers supply the
// statement context. The fixture then holds the three things jqsgq builds up between calls: the
// index stack (tpinsk, innisk, stnisk, inisk), the index-name table (numin, innam) and the records
// (rec, tprec). Nothing here clears them between calls in one test, so a second quantifier sees
// the index of the first, and a test that wants a fresh start must zero the counters itself.
class Quantifiers : public extra_test::ExtraTest {
 protected:
  void SetUp() override {
    ExtraTest::SetUp();
    sets({{"REG", {"usa", "eu"}}, {"COM", {"agr"}}});
    jqunits::recun = 0;
  }

  struct Parsed {
    // The defaults are those of a quantifier without errors, except setno: -9 is no set number, so
    // a call that never sets it can be told from one that finds a set.
    bool eof = false, syer = false, iscond = false;
    std::string index, set;
    std::int32_t indno = 0, setno = -9;
  };
  // One quantifier at the start of the text after the keyword of a statement of kind KIND.
  Parsed quantifier(const std::string& text, const std::string& kind = "wr") {
    const StatementContext sc = only("xwrite " + text);
    return next_quantifier(sc, kind);
  }
  // Successive calls with the same context read successive quantifiers of the statement, which
  // IndexNames relies on.
  Parsed next_quantifier(const StatementContext& sc, const std::string& kind = "wr") {
    Parsed p;
    FixedText<255> index, set;
    std::int32_t lindex = 0, lset = 0;
    // The literals 10 and 7 are the extents of innam and of the three stack arrays declared below;
    // change them together.
    jqsgq(kind, p.eof, p.syer, false, index, lindex, p.indno, set, lset, p.setno, p.iscond, false, jqxqcom1::mmnst,
          jqxqcom1::numst, jqxqcom1::stnam, static_cast<std::int32_t>(rec.size()), tprec,
          RecordArray(std::span<FixedText<4>>(rec)), 10, numin, innam.view(), 7, tpinsk, innisk.view(), stnisk.view(),
          inisk.view(), sc, errmes);
    // The buffers are 255 characters wide, so only the reported length is kept; otherwise "i"
    // would carry its padding into the comparisons.
    p.index = index.view().substr(0, static_cast<std::size_t>(lindex));
    p.set = set.view().substr(0, static_cast<std::size_t>(lset));
    return p;
  }

  std::vector<FixedText<4>> rec = std::vector<FixedText<4>>(40);
  std::int32_t tprec = 0, numin = 0, tpinsk = 0;
  FArray<FixedText<12>, 1> innam{10}, inisk{7};
  FArray<std::int32_t, 1> innisk{7}, stnisk{7};
};

TEST_F(Quantifiers, LookAheadTest) {
  struct Row {
    std::string text;
    std::int32_t n;
    bool answer;
  };
  // The number says how far the look-ahead goes. "(x)" passes at 1, where the parenthesis is
  // enough, and fails at 2, where ALL is needed too; "(ALL i, REG)" fails at 3 for want of the
  // comma.
  const Row rows[] = {
      {"(ALL, i, REG) x ;", 3, true}, {"(all, i, REG) x ;", 2, true}, {"(x) ;", 1, true},
      {"(x) ;", 2, false},            {"(ALL i, REG) ;", 3, false},  {"x ;", 1, false},
  };
  for (const Row& r : rows) {
    const StatementContext sc = only("xwrite " + r.text);
    // Both results start opposite to what is expected, so a call that leaves either one unset
    // fails the test.
    bool syer = true, answer = !r.answer;
    jqsiq(r.n, syer, answer, sc, errmes);
    EXPECT_EQ(answer, r.answer) << r.text << " " << r.n;
    EXPECT_FALSE(syer) << r.text;
  }
  EXPECT_TRUE(info().empty());
  const StatementContext sc = only("xwrite (ALL, i, REG) ;");
  bool syer = false, answer = false;
  // A look-ahead of 4 is outside the accepted range and stops the run with status 4.
  EXPECT_EQ(status_of([&] { jqsiq(4, syer, answer, sc, errmes); }), 4);
  EXPECT_NE(cap.out.find("E-Unexpected value of NMCHRQ"), std::string::npos) << cap.out;
}

TEST_F(Quantifiers, AWellFormedQuantifierAndItsRecords) {
  const Parsed p = quantifier("(all, i, REG) x ;");
  EXPECT_FALSE(p.syer);
  EXPECT_FALSE(p.iscond);
  EXPECT_EQ(p.index, "i");
  EXPECT_EQ(p.set, "REG");
  EXPECT_EQ(p.setno, 1);
  EXPECT_EQ(p.indno, 1);
  EXPECT_EQ(tpinsk, 1);
  EXPECT_EQ(stnisk(1), 1);
  EXPECT_EQ(inisk(1), "i");
  EXPECT_TRUE(info().empty());
  // The three token records: "ALL", the index, the set.
  std::vector<std::string> got;
  // Walks the records from position 1, each call giving the start of the next one in nxtpos.
  std::int32_t at = 1;
  for (int t = 0; t < 3; ++t) {
    FixedText<2> tktp;
    FixedText<6> tkop;
    std::int32_t tkint = 0, tkos = 0, nxtpos = 0, lchar = 0;
    std::vector<char> chr(20, ' ');
    jqnxpt2(0, static_cast<std::int32_t>(rec.size()), RecordArray(std::span<FixedText<4>>(rec)).view(), at, tprec,
            nxtpos, tktp, tkint, tkop, tkos, std::span<char>(chr), lchar, errmes);
    // Operator records are shown by name and the others by number, so index 1 and set 1 appear as
    // "in:1" and "st:1".
    got.push_back(cat_text(tktp.view(), ":", tktp == "op" ? tkop.trim_str() : decimal_text(tkint)));
    at = nxtpos;
  }
  EXPECT_EQ(got, (std::vector<std::string>{"op:ALL", "in:1", "st:1"}));
  // The walk ends one past tprec, so the three records fill the used part exactly.
  EXPECT_EQ(at, tprec + 1);
}

TEST_F(Quantifiers, NoRecordsAfterAnEarlierErrorOrForOtherKinds) {
  jqpflags::semok = false;
  quantifier("(ALL, i, REG) ;");
  EXPECT_EQ(tprec, 0);
  // Switched back on so that the kind "st" alone accounts for the missing records in the second
  // half.
  jqpflags::semok = true;
  quantifier("(ALL, j, REG) ;", "st");
  EXPECT_EQ(tprec, 0);
}

TEST_F(Quantifiers, MalformedQuantifiers) {
  struct Row {
    std::string text;
    Lines messages;
    bool syer;
  };
  // In the first six rows the form itself is broken and syer is set. The last four can be parsed
  // but break a rule, so syer stays false although kqok is cleared.
  const Row rows[] = {
      {"(ALL i, REG) ;", {" Expecting ',' as part of a quantifier."}, true},
      {"ALL, i, REG) ;", {" Expecting '(' as part of a quantifier."}, true},
      {"(EACH, i, REG) ;", {" Expecting 'ALL' as part of a quantifier."}, true},
      {"(ALL, (, REG) ;", {" Expecting 'index name' as part of a quantifier."}, true},
      {"(ALL, i, ;) ;", {" Expecting 'set name' as part of a quantifier."}, true},
      {"(ALL, i, REG ;", {" Expecting ')' as part of a quantifier."}, true},
      {"(ALL, i, REG: x > 0) ;", {" Conditionals not allowed here."}, false},
      {"(ALL, 1i, REG) ;", {" Index names must begin with a letter."}, false},
      {"(ALL, abcdefghijklm, REG) ;", {" Indices are limited to 12 characters."}, false},
      {"(ALL, i, NOPE) ;", {" Unknown set."}, false},
  };
  for (const Row& r : rows) {
    test_support::captured_unit_lines.clear();
    // Without this the index i of an earlier row would still be on the stack and add the "already
    // active" message.
    tpinsk = numin = tprec = 0;
    const Parsed p = quantifier(r.text);
    EXPECT_EQ(p.syer, r.syer) << r.text;
    EXPECT_FALSE(jqsdec::kqok) << r.text;
    EXPECT_EQ(info(), r.messages) << r.text;
  }
  // The condition is flagged; the long index enters with its first 12 letters.
  tpinsk = numin = 0;
  EXPECT_TRUE(quantifier("(ALL, i, REG: x > 0) ;").iscond);
  tpinsk = numin = 0;
  quantifier("(ALL, abcdefghijklm, REG) ;");
  EXPECT_EQ(innam(1), "abcdefghijkl");
  // The end of the statement inside a quantifier.
  tpinsk = numin = 0;
  const Parsed end = quantifier("(ALL, i");
  EXPECT_TRUE(end.eof);
  EXPECT_TRUE(end.syer);
}

// Index names: active twice in one statement, shared across statements, new ones appended.
TEST_F(Quantifiers, IndexNames) {
  store({"xwrite (ALL, i, REG) (ALL, I, COM) ;", "xwrite (ALL, i, COM) (ALL, j, REG) ;"});
  StatementContext sc = begin(1);
  EXPECT_EQ(next_quantifier(sc).indno, 1);
  EXPECT_EQ(next_quantifier(sc).indno, 1);
  EXPECT_EQ(info(), (Lines{" Index is already active."}));
  EXPECT_EQ(tpinsk, 2);
  // Empties the stack but keeps numin and innam, so i is found again as number 1 in the next
  // statement and j is appended as number 2.
  tpinsk = 0;
  test_support::captured_unit_lines.clear();
  sc = begin(2);
  EXPECT_EQ(next_quantifier(sc).indno, 1);
  EXPECT_EQ(next_quantifier(sc).indno, 2);
  EXPECT_EQ(numin, 2);
  EXPECT_TRUE(info().empty());
}

}  // namespace
