// The rewriter's driver on whole statements packed as token records: the rebuilt text, the body's
// bounds, the operands of the failing operation that the error search finds, function calls, and
// the stops.
#include "runtime/tokens/rewriter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "runtime/tokens/statement_text.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqvqim.hpp"
#include "tests/runtime/tokens_fixture.hpp"

namespace {

using namespace tokens_test;

// c := BODY as a formula without quantifiers.
Records formula(const std::function<void(Records&)>& rhs) {
  Records r;
  r.op("BFM").rv(C).op(":=");
  rhs(r);
  r.op("EFM");
  return r;
}

struct Outcome {
  ArithErrorFound found;
  std::int32_t anxst = 0, anxend = 0, nquant = 0, input = 0;
  std::string body, first, second;  // printed texts; first and second only when found
};

class Driver : public TokensTest {
 protected:
  void TearDown() override {
    if (HasFailure()) std::cerr << cap.out;
    TokensTest::TearDown();
  }
  // The statement printer shows brackets as braces, and brackets within them as square brackets.
  // The test model's coefficient types (a and b integer, for the integer rules).
  std::vector<FixedText<1>> cstp{FixedText<1>("r"), FixedText<1>("i"), FixedText<1>("i"), FixedText<1>("r"),
                                 FixedText<1>("i")};

  // The records of R in vesk(1..N), re-read with the output after them.
  Outcome rewrite(const Records& r, std::string_view kind, bool search, std::string_view type = "divz",
                  ArithErrorOrdinals ord = {}, bool useintvt = false, std::string_view action = "check",
                  std::string_view keep = "k") {
    fresh_tables();
    ErrorText e;
    Outcome o;
    o.input = r.last();
    jqstack::jqavek("p", 10 * o.input, 10 * o.input, e);
    for (std::int32_t k = 1; k <= o.input; ++k) jqstack::vesk(k) = r.record(k);
    if (!search) {
      jqstack::jqaopk("p", 4, 4, e);
      jqstack::jqavtk("p", 4, 4, e);
      jqstack::jqamok("p", 2, 2, e);
      jqstack::jqaink("p", 2, 2, e);
      jqstack::jqaoek("p", 4, 4, e);
    }
    bool isdvbz = false;
    jqrwov2("xqvq", 1, kind, 0, false, action, 1, o.input, 1, keep, false, isdvbz, o.input, o.anxst, o.anxend, 1,
            o.nquant, model.tables(), std::span<const FixedText<1>>(cstp), useintvt, search, type, ord, o.found, e);
    EXPECT_FALSE(is_error(e)) << e.trimmed();
    if (o.anxend >= o.anxst && o.anxst > 0) o.body = printed(o.anxst, o.anxend);
    if (o.found.errorfound) {
      const std::int32_t end = o.found.errorexpend, l1 = o.found.lenerrorexp1, l2 = o.found.lenerrorexp2;
      if (l1 > 0) o.first = printed(end - l1 - l2 + 1, end - l2);
      o.second = printed(end - l2 + 1, end);
    }
    return o;
  }
  // Records FIRST..LAST of vesk as the statement printer shows them.
  std::string printed(std::int32_t first, std::int32_t last) {
    cap.terminal.clear();
    ErrorText e;
    const std::vector<FixedText<4>> recs(jqstack::vesk.data(), jqstack::vesk.data() + jqstack::mmvesk);
    jqcndm2("xqvq", 0, jqstack::mmvesk, std::span<const FixedText<4>>(recs), first, last, "TER", 0, model.tables(), e);
    std::string out;
    for (std::size_t k = 0; k < cap.terminal.size(); k += 2) out += cap.terminal[k].substr(7);
    return out;
  }
};

TEST_F(Driver, StatementsAreRebuiltAndTheFailingOperationFound) {
  const auto power_chain = formula([](Records& r) { r.rv(A).op("^").rv(B).op("^").rv(C); });
  const auto nested_division = formula([](Records& r) { r.rv(A).op("/").op("(").rv(B).op("/").rv(C).op(")"); });
  const auto log_of_sum = formula([](Records& r) { r.fn("LOG10").op("(").op("BFARG").rv(A).op("R+").rv(B).op("EFARG").op(")"); });
  struct Case {
    std::string what;
    Records r;
    std::string type;
    ArithErrorOrdinals ord;
    bool found;
    std::string body, first, second;
    std::int32_t len1, len2;
  } cases[] = {
      {"plus then minus", formula([](Records& r) { r.rv(A).op("R+").rv(B).op("R-").rv(C); }), "divz", {1}, false,
       "c = a + b - c", "", "", 0, 0},
      {"a division and a product", formula([](Records& r) { r.rv(A).op("/").rv(B).op("*").rv(C); }), "divz", {1},
       true, "", "a", "b", 1, 1},
      {"a power chain, the first power", power_chain, "power", {0, 1}, true, "", "a", "b", 1, 1},
      // The second power has the first as its base: the base prints with its brackets and the
      // exponent is c, the last record of the input.
      {"a power chain, the second power", power_chain, "power", {0, 2}, true, "", "{a}^{b}", "c", 7, 1},
      {"a power chain rebuilt", power_chain, "power", {0, 3}, false, "c = {[a]^[b]}^{c}", "", "", 0, 0},
      {"the inner division comes first", nested_division, "divz", {1}, true, "", "b", "c", 1, 1},
      {"the outer division second", nested_division, "divz", {2}, true, "", "a", "b / c", 1, 3},
      {"a division beyond the last", nested_division, "divz", {3}, false, "c = a / {b / c}", "", "", 0, 0},
      // The argument's run holds the argument records and its BFARG and EFARG, not the name or brackets.
      {"LOG10 of a sum", log_of_sum, "log10", {0, 0, 1}, true, "", "", "a + b", 0, 5},
      {"LOG10 rebuilt", log_of_sum, "log10", {0, 0, 2}, false, "c = LOG10{a + b}", "", "", 0, 0},
      {"a second LOGE", formula([](Records& r) {
         r.fn("LOGE").op("(").op("BFARG").rv(A).op("EFARG").op(")").op("*").fn("LOGE").op("(").op("BFARG").rv(B)
             .op("EFARG").op(")");
       }),
       "loge", {0, 0, 0, 2}, true, "", "", "b", 0, 3},
      {"a square root inside a power", formula([](Records& r) {
         r.fn("SQRT").op("(").op("BFARG").rv(A).op("/").rv(B).op("EFARG").op(")").op("^").rv(C);
       }),
       "sqrt", {0, 0, 0, 0, 1}, true, "", "", "a / b", 0, 5},
      {"a function of two arguments", formula([](Records& r) {
         r.fn("MAX").op("(").op("BFARG").rv(A).op("EFARG").op(",").op("BFARG").rv(B).op("EFARG").op(")");
       }),
       "divz", {1}, false, "c = MAX{a , b}", "", "", 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Outcome o = rewrite(k.r, "fm", true, k.type, k.ord);
    EXPECT_EQ(o.found.errorfound, k.found);
    EXPECT_EQ(o.found.lenerrorexp1, k.len1);
    EXPECT_EQ(o.found.lenerrorexp2, k.len2);
    if (k.found) {
      EXPECT_EQ(o.first, k.first);
      EXPECT_EQ(o.second, k.second);
      EXPECT_GT(o.found.errorexpend, o.input);
      EXPECT_LE(o.found.errorexpend, jqstack::tpvesk);
    } else {
      EXPECT_EQ(o.found.errorexpend, 0);
      EXPECT_EQ(o.body, k.body);
    }
  }
}

TEST_F(Driver, QuantifiersConditionsAndTheBodyBounds) {
  struct Case {
    std::string what;
    Records r;
    std::string kind;
    std::string body;
    std::int32_t nquant;
  } cases[] = {
      {"no quantifier", formula([](Records& r) { r.rv(A).op("/").rv(B); }), "fm", "c = a / b", 0},
      {"two quantifiers", Records().op("BFM").op("ALL").in(I).st(COM).op("ALL").in(K).st(REG).rv(VAL).in(I).in(K)
                              .op(":=").rv(A).op("EALL").op("EALL").op("EFM"),
       "fm", "VAL(i,k) = a", 2},
      {"a conditional quantifier", Records().op("BFM").op("ALL").in(I).st(COM).op("BCOND").rv(A).op("GT").rv(B)
                                       .op("ECOND").rv(C).op(":=").rv(A).op("EALL").op("EFM"),
       "fm", "c = a", 1},
      {"a sum with a condition", formula([](Records& r) {
         r.op("RSUM").in(I).st(COM).op("BCOND").rv(A).op("GT").rv(B).op("ECOND").rv(A).op("ESUM");
       }),
       "fm", "c = SUM(i,COM: a GT b , a)", 0},
      {"an index-in-set condition", formula([](Records& r) {
         r.op("BCE").op("BCOND").in(I).op("IN").st(COM).op("ECOND").rv(A).op("ECE").op("R+").rv(B);
       }),
       "fm", "c =  IF( i IN COM  , a) + b", 0},
      {"an update", Records().op("BUD").rv(C).op(":=").rv(C).op("*").rv(A).op("EUD"), "ud", "c = c * a", 0},
      {"a submatrix", Records().op("BEQ").rv(A).op("SM").vv(X).in(J).op("EEQ"), "sm", "a * x(j)", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const Outcome o = rewrite(k.r, k.kind, false);
    EXPECT_EQ(o.body, k.body);
    EXPECT_EQ(o.nquant, k.nquant);
    EXPECT_EQ(jqstack::tpvtsk, 1);
    EXPECT_EQ(jqvqim::tpfskjqrwof, 0);
  }
}

TEST_F(Driver, ARasMatrixStatementIsCopiedUnchanged) {
  const Records r = formula([](Records& s) { s.fn("RAS_MATRIX").op("(").op("BFARG").rv(A).op("EFARG").op(")"); });
  const Outcome o = rewrite(r, "fm", true, "divz", {1});
  EXPECT_FALSE(o.found.errorfound);
  EXPECT_EQ(o.anxend, 2 * o.input);
  EXPECT_EQ(jqstack::tpvesk, 2 * o.input);
  for (std::int32_t k = 1; k <= o.input; ++k) EXPECT_EQ(jqstack::vesk(o.input + k).str(), r.record(k));
}

TEST_F(Driver, IntegerRulesRenameIntegerCalls) {
  // Each call is built as the driver builds it: the name and bracket by jqrwof, each argument a
  // value pushed in its place once its BFARG has been taken off the operator stack again.
  struct Arg {
    Records r;
    char type;
  };
  struct Case {
    std::string what, function;
    std::vector<Arg> args;
    std::string text, type;
  } cases[] = {
      {"maximum of two integers", "MAX", {{Records().rv(A), 'i'}, {Records().rv(B), 'i'}}, "IMX{a , b}", "i"},
      {"maximum of an integer and a real", "MAX", {{Records().rv(A), 'i'}, {Records().rv(C), 'r'}}, "MAX{a , c}", "r"},
      {"minimum of two integers", "MIN", {{Records().rv(A), 'i'}, {Records().rv(B), 'i'}}, "IMN{a , b}", "i"},
      {"absolute value of an integer", "ABS", {{Records().rv(A), 'i'}}, "IAB{a}", "i"},
      {"absolute value of a real", "ABS", {{Records().rv(C), 'r'}}, "ABS{c}", "r"},
      {"rounding", "ROUND", {{Records().rv(C), 'r'}}, "ROUND{c}", "i"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    ErrorText e;
    jqstack::jqavek("p", 50, 50, e);
    jqstack::jqavtk("p", 4, 4, e);
    jqstack::jqaopk("p", 4, 4, e);
    jqstack::jqaoek("p", 4, 4, e);
    jqvqim::jqafskjqrwof("p", 4, 4, e);
    std::int32_t state = 1;
    jqrwof(state, "fn", " ", k.function, static_cast<std::int32_t>(k.function.size()), false, true, e);
    jqrwof(state, "op", "(", " ", 1, false, true, e);
    for (std::size_t a = 0; a < k.args.size(); ++a) {
      jqrwof(state, "op", "BFARG", " ", 5, false, true, e);
      jqstack::tpopsk -= 1;
      jqstack::tpoesk -= jqstack::oelsk(jqstack::tpopsk + 1);
      using namespace jqstack;
      const Records& r = k.args[a].r;
      for (std::int32_t n = 1; n <= r.last(); ++n) vesk(tpvesk + n) = r.record(n);
      tpvesk += r.last();
      ++tpvtsk;
      vtsk(tpvtsk) = std::string_view(&k.args[a].type, 1);
      ecsk(tpvtsk) = "t";
      velsk(tpvtsk) = r.last();
      state = 8;
      jqrwof(state, "op", a + 1 == k.args.size() ? ")" : ",", " ", 1, false, true, e);
    }
    EXPECT_TRUE(e.blank()) << e.trimmed();
    EXPECT_EQ(state, 2);
    EXPECT_EQ(jqstack::tpvtsk, 1);
    EXPECT_EQ(jqstack::vtsk(1).str(), k.type);
    EXPECT_EQ(printed(jqstack::tpvesk - jqstack::velsk(1) + 1, jqstack::tpvesk), k.text);
  }
}

TEST_F(Driver, FunctionCallsStepByStep) {
  ErrorText e;
  jqstack::jqavek("p", 50, 50, e);
  jqstack::jqavtk("p", 4, 4, e);
  jqstack::jqaopk("p", 4, 4, e);
  jqstack::jqaoek("p", 4, 4, e);
  jqvqim::jqafskjqrwof("p", 1, 1, e);
  std::int32_t state = 1;
  // A long name is kept whole in the output and cut to 12 characters on the function stack.
  jqrwof(state, "fn", " ", "AVERYLONGFUNCTIONNAME", 21, false, false, e);
  EXPECT_EQ(state, 6);
  EXPECT_EQ(jqvqim::fnskjqrwof(1).str(), "AVERYLONGFUN");
  EXPECT_EQ(jqstack::vtsk(1).str(), "f");
  const std::int32_t name_records = jqstack::velsk(1);
  EXPECT_EQ(name_records, 7);
  jqrwof(state, "op", "(", " ", 1, false, false, e);
  EXPECT_EQ(state, 7);
  jqrwof(state, "op", "BFARG", " ", 5, false, false, e);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(jqstack::tpopsk, 1);
  EXPECT_EQ(jqstack::tpvesk, name_records + 1);  // the BFARG waits on the operator stack
  // A second call grows the function stack.
  jqrwof(state, "fn", " ", "MIN", 3, false, false, e);
  EXPECT_EQ(jqvqim::tpfskjqrwof, 2);
  EXPECT_GE(jqvqim::mmfskjqrwof, 2);
  EXPECT_TRUE(e.blank()) << e.trimmed();

  // ")" after an argument with only the function value on the stack.
  state = 8;
  jqstack::tpvtsk = 1;
  EXPECT_EQ(status_of([&] { jqrwof(state, "op", ")", " ", 1, false, false, e); }), 4);
  EXPECT_TRUE(error_says("JQRWOF", "E-Expected TPVTSK at least 2"));
  struct Case {
    std::int32_t state;
    std::string tktp, tkop, message, line;
  } cases[] = {
      {1, "rv", " ", "E-Expected function", ""},
      {6, "rv", " ", "E-Expected operator", " STATE=6, TKTP=\"rv\""},
      {7, "op", ",", "E-Unexpected operator for this state", " STATE=7, TKOP=\",\""},
      {3, "op", "(", "E-Unexpected state", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.message);
    std::int32_t s = k.state;
    ErrorText own;
    EXPECT_EQ(status_of([&] { jqrwof(s, k.tktp, k.tkop, "F", 1, false, false, own); }), 4);
    EXPECT_TRUE(error_says("JQRWOF", k.message)) << cap.out;
    if (!k.line.empty()) {
      EXPECT_TRUE(has_line(k.line)) << cap.out;
    }
  }
}

TEST_F(Driver, Stops) {
  struct Case {
    std::string what;
    Records r;
    std::string kind, message;
    int status;
    std::string action = "check", keep = "k";
    std::string diagnostic = "";
  };
  std::vector<Case> cases;
  cases.push_back({"a constant on the left", Records().op("BFM").rc("2").op(":=").rv(A).op("EFM"), "fm",
                   "E-Expected LHS of update/formula", 4});
  cases.push_back({"no assignment", Records().op("BFM").rv(C).op("R+").rv(A).op("EFM"), "fm", "E-Expected :=", 4});
  cases.push_back({"a backsolve of a coefficient", Records().op("BEQ").rv(C).op(":=").rv(A).op("EEQ"), "bs",
                   "E-Expected LHS of backsolve", 4});
  cases.push_back({"a conditional quantifier in a submatrix",
                   Records().op("BEQ").op("ALL").in(I).st(COM).op("BCOND").rv(A).op("GT").rv(B).op("ECOND").rv(A)
                       .op("SM").vv(X).in(J).op("EALL").op("EEQ"),
                   "sm", "E-ALL condition not allowed in eq/bs", 4});
  cases.push_back({"an index outside a condition", formula([](Records& r) { r.in(I).op("IN").st(COM); }), "fm",
                   "E-IE not allowed here", 4});
  cases.push_back({"an operator no list knows", formula([](Records& r) { r.rv(A).op("EBS").rv(B); }), "fm",
                   "E-Unknown operator: EBS", 4});
  cases.push_back({"the wrong begin operator", Records().op("BUD").rv(C).op(":=").rv(A).op("EUD"), "fm",
                   "E-Begin operator expected. TKOP=BUD", 4});
  cases.push_back({"a statement that begins with a value", Records().rv(C).op(":=").rv(A).op("EFM"), "fm",
                   "E-BEQ operator expected", 1});
  cases.push_back({"an operator that cannot start an operand", formula([](Records& r) { r.op("*").rv(A); }), "fm",
                   "E-Invalid operator for state 1: *", 1});
  cases.push_back({"a set where an operand belongs", formula([](Records& r) { r.st(COM); }), "fm",
                   "E-Invalid token type", 1});
  cases.push_back({"an unclosed bracket", formula([](Records& r) { r.op("(").rv(A); }), "fm",
                   "E-Invalid use of an operation", 1, "check", "k", "[TOPOP=\"(\"]"});
  cases.push_back({"an equation from the simulation program", Records().op("BEQ").rv(A).op("SM").vv(X).in(J).op("EEQ"),
                   "eq", "E-Begin operator expected. TKOP=BEQ", 4});
  cases.push_back({"an omitted variable", Records().op("BEQ").rv(A).op("SM").vv(X).in(J).op("EEQ"), "sm",
                   "E-Omitted variables are not rewritten by this program", 4, "check", "o"});
  cases.push_back({"the action fix", formula([](Records& r) { r.rv(A); }), "fm",
                   "E-The action fix is the translator's and is not done by this program", 4, "fix"});
  cases.push_back({"another action", formula([](Records& r) { r.rv(A); }), "fm", "E-Unexpected CheckFixACTION:mend",
                   4, "mend"});
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    const Records& r = k.r;
    EXPECT_EQ(status_of([&] { rewrite(r, k.kind, true, "divz", {1}, false, k.action, k.keep); }), k.status);
    EXPECT_TRUE(error_says("JQRWOV2", k.message) || error_says("JQPREC", k.message)) << cap.out;
    if (!k.diagnostic.empty()) {
      EXPECT_NE(cap.out.find(k.diagnostic), std::string::npos) << cap.out;
    }
  }
}

TEST_F(Driver, PrecedenceTable) {
  ErrorText e;
  struct Case {
    std::string op;
    std::int32_t prec;
  } cases[] = {{"^", 5},      {"/", 40},     {"R-", 60},    {"R+", 70},    {"-+", 70},  {"++", 70},
               {"NOT", 74},   {":=", 113},   {"EALL", 120}, {"ALL", 130},  {"EFM", 140}, {"BFM", 150},
               {"ECOND", 105}, {"BCOND", 106}, {"EFARG", 111}, {"BFARG", 112}, {"VSU(", 90}, {"EPROD", 82}};
  for (const Case& k : cases) EXPECT_EQ(jqprec(k.op, e), k.prec) << k.op;
  EXPECT_TRUE(e.blank());
  // Closing operators bind just below their openers.
  EXPECT_LT(jqprec(")", e), jqprec("(", e));
  EXPECT_LT(jqprec("ESUM", e), jqprec("RSUM", e));
  for (const std::string& bad : {std::string(" R+"), std::string("ABCDEF")}) {
    fresh_tables();
    EXPECT_EQ(status_of([&] { jqprec(bad, e); }), 4);
    EXPECT_TRUE(error_says("JQPREC", "E-Length error for '" + bad)) << cap.out;
  }
}

}  // namespace

// The error type is checked and the search's stacks allocated before the statement kind is looked
// at, so a translator's call with an unknown kind and an unknown type stops on the type.
TEST_F(Driver, TheSetUpChecksTheErrorTypeBeforeTheKind) {
  struct Case {
    std::string what, type, message;
  } cases[] = {{"an unknown type", "bogus", "E-Unexpected ArithErrorType: bogus"},
               {"a known type", "divz", "E-Unexpected type:zz"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    const Records r = formula([](Records& x) { x.rv(A); });
    ErrorText e;
    jqstack::jqavek("p", 10 * r.last(), 10 * r.last(), e);
    for (std::int32_t j = 1; j <= r.last(); ++j) jqstack::vesk(j) = r.record(j);
    bool isdvbz = false;
    std::int32_t anxst = 0, anxend = 0, nquant = 0;
    ArithErrorFound found;
    EXPECT_EQ(status_of([&] {
                jqrwov2("morva", 1, "zz", 0, false, "check", 1, r.last(), 1, "k", false, isdvbz, r.last(), anxst,
                        anxend, 1, nquant, model.tables(), std::span<const FixedText<1>>(cstp), false, true, k.type,
                        {1}, found, e);
              }),
              4);
    EXPECT_TRUE(error_says("JQRWOV2", k.message)) << cap.out;
  }
  // The kind stop comes after the stacks were allocated for the search.
  EXPECT_GE(jqstack::mmopsk, 10000);
}
