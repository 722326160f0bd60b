// The rewriter's reductions on stacks built by hand, their results printed with the statement
// printer: each binary operator's brackets, the unary operators, the closing constructs, the stops.
#include "runtime/tokens/rewriter.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/tokens/statement_text.hpp"
#include "tables/jqstack.hpp"
#include "tests/runtime/tokens_fixture.hpp"

namespace {

using namespace tokens_test;

// The stacks of one re-reading: an input area of closing tokens in vesk(1..input), the values
// and operators above it.
class Rewriter : public TokensTest {
 public:  // the stop cases build their stacks through these
  // Positions 1 to 20 of vesk are left for closing tokens, so the first run pushed on an empty
  // value stack starts at position 21. The expected dump lines in BinaryStops and the vesk checks
  // at input + 1 rest on this.
  static constexpr std::int32_t input = 20;

  void SetUp() override {
    TokensTest::SetUp();
    allocate(200);
  }
  // Gives the four stacks their room and marks them empty. The top of vesk starts at input and not
  // at 0, which keeps pushed runs clear of the input area. Tests that rebuild their stacks call
  // this again after fresh_tables(), so that the tops and the next closing position start over
  // together.
  void allocate(std::int32_t vesk_room) {
    ErrorText e;
    jqstack::jqaopk("p", 20, 20, e);
    jqstack::jqaoek("p", 50, 50, e);
    jqstack::jqavtk("p", 20, 20, e);
    jqstack::jqavek("p", vesk_room, vesk_room, e);
    jqstack::tpvesk = input;
    jqstack::tpopsk = jqstack::tpoesk = jqstack::tpvtsk = 0;
    next_input_ = 1;
  }
  // Pushes a value whose records are those of R.
  void value(const Records& r, char type, char cls) {
    using namespace jqstack;
    // The records go in above the current top before the top moves. Nothing here enlarges vesk, so
    // the room given to allocate() must cover the input area and the runs a test pushes by hand.
    for (std::int32_t k = 1; k <= r.last(); ++k) vesk(tpvesk + k) = r.record(k);
    tpvesk += r.last();
    ++tpvtsk;
    // The address of a single char has no terminating null behind it, so the view needs its
    // explicit length of 1.
    vtsk(tpvtsk) = std::string_view(&type, 1);
    ecsk(tpvtsk) = std::string_view(&cls, 1);
    // Only the length of a run is stored. Its start is worked out from the tops, so velsk and
    // tpvesk must change together.
    velsk(tpvtsk) = r.last();
  }
  // Pushes an operator with the records of R (or of the operator token itself).
  void op(std::string_view text, const Records* r = nullptr) {
    using namespace jqstack;
    Records own;
    own.op(text);
    // The name on opsk and the records on oesk can differ in extent: RSUM with a head of index and
    // set is one operator holding three records, while "*" pushed without R holds one.
    const Records& recs = r ? *r : own;
    ++tpopsk;
    opsk(tpopsk) = text;
    for (std::int32_t k = 1; k <= recs.last(); ++k) oesk(tpoesk + k) = recs.record(k);
    tpoesk += recs.last();
    oelsk(tpopsk) = recs.last();
  }
  // Places a closing token in the input area; its first position and the one after it.
  std::pair<std::int32_t, std::int32_t> closing(std::string_view text) {
    // Only the first record built from the text is copied, so the closing text has to be a
    // one-record token. The returned pair is passed on to jqrwoe as the token's start and the
    // position after it.
    Records r;
    r.op(text);
    const std::int32_t at = next_input_;
    jqstack::vesk(at) = r.record(1);
    ++next_input_;
    return {at, at + 1};
  }
  std::string type() const { return jqstack::vtsk(jqstack::tpvtsk).str(); }
  std::string cls() const { return jqstack::ecsk(jqstack::tpvtsk).str(); }
  // The top value's run printed as model text.
  std::string shown() {
    // Output captured from an earlier print would otherwise be joined to this one.
    cap.terminal.clear();
    ErrorText e;
    const std::int32_t last = jqstack::tpvesk;
    // For a * b alone on the stack, tpvesk is 23 and velsk is 3, so the run starts at 21.
    const std::int32_t first = last - jqstack::velsk(jqstack::tpvtsk) + 1;
    const std::vector<FixedText<4>> recs(jqstack::vesk.data(), jqstack::vesk.data() + jqstack::mmvesk);
    jqcndm2("xqvq", 0, jqstack::mmvesk, std::span<const FixedText<4>>(recs), first, last, "TER", 0, model.tables(), e);
    std::string out;
    // Takes entries 0, 2, 4 and so on of the captured terminal output and drops the first seven
    // characters of each. substr throws if such an entry is shorter than seven characters.
    for (std::size_t k = 0; k < cap.terminal.size(); k += 2) out += cap.terminal[k].substr(7);
    return out;
  }
  void binary(std::string_view o) {
    // Starts as true so that the check after the call proves that jqrwob itself cleared it.
    bool isdvbz = true;
    ErrorText e;
    jqrwob(o, false, isdvbz, false, false, e);
    EXPECT_FALSE(isdvbz);
  }
  void unary(std::string_view o, bool useintvt = false) {
    ErrorText e;
    jqrwou(o, false, useintvt, e);
  }
  // Puts the closing token into the input area first, because jqrwoe is given its positions and
  // not only its text. anxst goes in and comes back, and ClosingsThatMoveTheBodyStart compares the
  // two values.
  void close(std::string_view topop, std::string_view tkop, std::int32_t& anxst) {
    const auto [st, nx] = closing(tkop);
    ErrorText e;
    jqrwoe(topop, tkop, 0, st, nx, anxst, false, false, e);
  }
  // Takes the opening operator from the top of opsk, so at least one operator must have been
  // pushed. Tests of mismatched pairs rely on this: the opening is whatever lies there. The
  // position in anxst is dropped.
  void close(std::string_view tkop) {
    std::int32_t anxst = 0;
    close(jqstack::opsk(jqstack::tpopsk).view(), tkop, anxst);
  }

  // The operands of the test model.
  static Records a() { return Records().rv(A); }
  static Records b() { return Records().rv(B); }
  static Records c() { return Records().rv(C); }
  // Takes two records, one for the variable and one for its index, where the operands a, b and c
  // take one each.
  static Records xj() { return Records().vv(X).in(J); }

 private:
  // The next free position of the input area. It must not pass input, or a closing token would
  // overwrite the first value run.
  std::int32_t next_input_ = 1;
};

// The classes in these cases are t for a single term or comparison, s for a product or AND, and w
// for a sum or OR. They decide the brackets together with the operator and the side: a product to
// the right of "*" stays bare but is bracketed to the right of "/", and a sum is bracketed to the
// right of "R-" but not of "R+".
TEST_F(Rewriter, BinaryOperatorsBracketTheirOperandsByBinding) {
  struct Operand {
    Records r;
    char type, cls;
  };
  const Operand sum{Records().rv(A).op("R+").rv(B), 'r', 'w'};
  const Operand product{Records().rv(B).op("*").rv(C), 'r', 's'};
  const Operand ta{a(), 'r', 't'}, tb{b(), 'r', 't'}, tc{c(), 'r', 't'};
  const Operand comparison{Records().rv(A).op("LT").rv(B), 'l', 't'};
  const Operand disjunction{Records().rv(A).op("LT").rv(B).op("OR").rv(B).op("GT").rv(C), 'l', 'w'};
  const Operand term_x{xj(), 'v', 't'}, product_x{Records().rv(C).op("SM").vv(X).in(J), 'v', 's'};
  const Operand sum_x{Records().vv(X).in(J).op("V+").vv(X).in(J), 'v', 'w'};
  const Operand var_x{xj(), 'v', 't'};
  struct Case {
    Operand left;
    std::string op;
    Operand right;
    std::string text;
    std::string type, cls;
    // The operator itself counts 1 and a pair of brackets 2. So {a + b} * c adds 3 to the
    // operands' 3 + 1 records and makes a run of 7, while "^" brackets both sides and adds 5.
    std::int32_t added;  // records beyond the operands'
  } cases[] = {
      {ta, "*", tb, "a * b", "r", "s", 1},
      {sum, "*", tc, "{a + b} * c", "r", "s", 3},
      {tc, "*", sum, "c * {a + b}", "r", "s", 3},
      {ta, "*", product, "a * b * c", "r", "s", 1},
      {ta, "/", product, "a / {b * c}", "r", "s", 3},
      {sum, "/", tc, "{a + b} / c", "r", "s", 3},
      {ta, "^", tb, "{a}^{b}", "r", "w", 5},
      {sum, "R+", sum, "a + b + a + b", "r", "w", 1},
      {ta, "R-", sum, "a - {a + b}", "r", "w", 3},
      {ta, "R-", product, "a - b * c", "r", "w", 1},
      {sum, "LE", tc, "a + b LE c", "l", "t", 1},
      {comparison, "AND", comparison, "a LT b AND a LT b", "l", "s", 1},
      {comparison, "OR", comparison, "a LT b OR  a LT b", "l", "w", 1},
      {sum, "SM", term_x, "{a + b} * x(j)", "v", "s", 3},
      {ta, "SM", sum_x, "a * {x(j) + x(j)}", "v", "s", 3},
      {term_x, "V+", product_x, "x(j) + c * x(j)", "v", "w", 1},
      {term_x, "V-", sum_x, "x(j) - {x(j) + x(j)}", "v", "w", 3},
      {ta, ":=", sum, "a = a + b", "r", "w", 1},
      {var_x, ":=", sum, "x(j) = a + b", "v", "w", 1},
      {var_x, ":=", sum_x, "x(j) = x(j) + x(j)", "v", "w", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    // SetUp() runs once for the whole test, so every case has to renew the tables and stacks
    // itself before it pushes anything.
    fresh_tables();
    allocate(200);
    value(k.left.r, k.left.type, k.left.cls);
    op(k.op);
    value(k.right.r, k.right.type, k.right.cls);
    binary(k.op);
    // The reduction takes two values and one operator and leaves one value, with the operator's
    // records gone from oesk as well.
    EXPECT_EQ(jqstack::tpvtsk, 1);
    EXPECT_EQ(jqstack::tpopsk, 0);
    EXPECT_EQ(jqstack::tpoesk, 0);
    EXPECT_EQ(type(), k.type);
    EXPECT_EQ(cls(), k.cls);
    EXPECT_EQ(jqstack::velsk(1), k.left.r.last() + k.right.r.last() + k.added);
    // The merged run must begin directly after the input area, with no gap left where the operands
    // and operator were joined.
    EXPECT_EQ(jqstack::tpvesk, input + jqstack::velsk(1));
    EXPECT_EQ(shown(), k.text);
  }
}

TEST_F(Rewriter, AScaledProductGetsOneStarToken) {
  value(c(), 'r', 't');
  op("SM");
  value(Records().rv(B).op("SM").vv(X).in(J), 'v', 's');
  binary("SM");
  // c lies at position 21 and the operator at 22. As the right operand b * x(j) has class s, the
  // outer SM is written as a plain star, and the SM that joins b to x(j) remains further along the
  // run.
  EXPECT_EQ(jqstack::vesk(input + 2).str(), "O*  ");
  EXPECT_EQ(shown(), "c * b * x(j)");
  // A single-term right operand keeps the operator's own records.
  fresh_tables();
  allocate(200);
  value(c(), 'r', 't');
  op("SM");
  value(xj(), 'v', 't');
  binary("SM");
  // Here x(j) has class t, so the record at the same position is still the SM token.
  EXPECT_EQ(jqstack::vesk(input + 2).str(), "OSM ");
}

TEST_F(Rewriter, AFullValueArrayIsEnlargedBeforeAnyMove) {
  fresh_tables();
  // The room is 26: 20 input positions and two sums of 3 records each.
  allocate(input + 6);  // a+b and c+b fill it exactly
  value(Records().rv(A).op("R+").rv(B), 'r', 'w');
  op("*");
  value(Records().rv(C).op("R+").rv(B), 'r', 'w');
  // Without a full array the reduction could fit as it is, and the test would not reach the
  // enlargement.
  ASSERT_EQ(jqstack::tpvesk, jqstack::mmvesk);
  binary("*");
  // The result needs 5 more records, the star and two pairs of brackets, so it ends at position
  // 31. The array grows to twice that, 62, and not merely to the size needed.
  EXPECT_EQ(jqstack::mmvesk, 2 * (input + 6 + 5));
  EXPECT_EQ(shown(), "{a + b} * {c + b}");
}

// Each case builds a stack that jqrwob must refuse with status 4 and its own message. The build
// functions take the fixture as an argument because they run later, in the loop, after the tables
// have been renewed.
TEST_F(Rewriter, BinaryStops) {
  struct Case {
    std::string what;
    std::function<void(Rewriter&)> build;
    std::string op, message;
    std::vector<std::string> lines;
  };
  std::vector<Case> cases;
  cases.push_back({"unknown operator", [](Rewriter& t) { t.value(a(), 'r', 't'); t.op("XX"); t.value(b(), 'r', 't'); },
                   "XX", "E-UNEXPECTED OPERATION [2]:XX", {}});
  cases.push_back({"one value", [](Rewriter& t) { t.op("*"); t.value(b(), 'r', 't'); }, "*",
                   "E-TOO FEW VALUES ON STACK", {}});
  // The dump follows the stack layout: a fills position 21 and x(j) fills 22 and 23, which gives
  // LV1=1 and LV2=2.
  cases.push_back({"a variable under *",
                   [](Rewriter& t) { t.value(a(), 'r', 't'); t.op("*"); t.value(xj(), 'v', 't'); }, "*",
                   "E-Unexpected value types",
                   {" LV1=1, LV2=2", " VESK(21)=\"C2\"", " VESK(22)=\"V1\"", " VESK(23)=\"I2\"", "  JQRWOB. OP=\"*\"",
                    "  JQRWOB. VT1=\"r\", VT2=\"v\""}});
  cases.push_back({"a real under V+",
                   [](Rewriter& t) { t.value(xj(), 'v', 't'); t.op("V+"); t.value(a(), 'r', 't'); }, "V+",
                   "E-Unexpected value types", {}});
  // The types matter by side: a real sum may be assigned to x(j), as the binding test shows, but a
  // variable term may not be assigned to a real.
  cases.push_back({"a variable term assigned to a real",
                   [](Rewriter& t) { t.value(a(), 'r', 't'); t.op(":="); t.value(xj(), 'v', 't'); }, ":=",
                   "E-Unexpected value types", {}});
  cases.push_back({"class", [](Rewriter& t) { t.value(a(), 'r', 'q'); t.op("*"); t.value(b(), 'r', 't'); }, "*",
                   "E-unexpected expression complexity", {}});
  // An OR under AND is refused and not bracketed, unlike a sum under "*". A logical value gets its
  // brackets earlier, when ")" closes around it and turns its class into t.
  cases.push_back({"AND of an OR",
                   [](Rewriter& t) { t.value(a(), 'l', 'w'); t.op("AND"); t.value(b(), 'l', 't'); }, "AND",
                   "E-Unexpected EC for AND", {}});
  // The length is spoiled by hand after the push, since value() itself stores only the number of
  // records it copied.
  cases.push_back({"negative count", [](Rewriter& t) { t.value(a(), 'r', 't'); jqstack::velsk(1) = -1; t.op("*");
                                                        t.value(b(), 'r', 't'); },
                   "*", "E-LV error", {}});
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    allocate(200);
    k.build(*this);
    EXPECT_EQ(status_of([&] { binary(k.op); }), 4);
    EXPECT_TRUE(error_says("JQRWOB", k.message)) << cap.out;
    for (const std::string& l : k.lines) EXPECT_TRUE(has_line(l)) << l << "\n" << cap.out;
  }
}

// A minus adds 1 record for its token and 3 when it must also bracket a sum, which then has class
// t. A product keeps class s and gets no brackets. A plus disappears and adds nothing, and so does
// a minus on a zero value, which has no records at all.
TEST_F(Rewriter, UnaryOperators) {
  struct Case {
    std::string what;
    Records operand;
    char type, cls;
    std::string op;
    std::string text;  // "" when the output stays as it was
    std::string type_after, cls_after;
    std::int32_t added;
  } cases[] = {
      {"plus on a real", a(), 'r', 't', "RP", "a", "r", "t", 0},
      {"minus on a term", c(), 'r', 't', "RN", "-c", "r", "t", 1},
      {"minus on a sum", Records().rv(A).op("R+").rv(B), 'r', 'w', "RN", "-{a + b}", "r", "t", 3},
      {"minus on a product", Records().rv(A).op("*").rv(B), 'r', 's', "RN", "-a * b", "r", "s", 1},
      {"vector minus on a product", Records().rv(C).op("SM").vv(X).in(J), 'v', 's', "VN", "-c * x(j)", "v", "s", 1},
      {"vector minus on a sum", Records().vv(X).in(J).op("V+").vv(X).in(J), 'v', 'w', "VN", "-{x(j) + x(j)}", "v",
       "t", 3},
      {"vector plus", xj(), 'v', 't', "VP", "x(j)", "v", "t", 0},
      {"NOT on a comparison", Records().rv(A).op("LT").rv(B), 'l', 't', "NOT", " NOT a LT b", "l", "t", 1},
      {"minus on a zero", Records(), '0', 't', "RN", "", "0", "t", 0},
      {"vector minus on a zero vector", Records(), 'z', 't', "VN", "", "z", "t", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    allocate(200);
    // A unary operator is pushed before its operand, so its token ends up in front of the run.
    op(k.op);
    value(k.operand, k.type, k.cls);
    unary(k.op);
    EXPECT_EQ(jqstack::tpopsk, 0);
    EXPECT_EQ(jqstack::tpoesk, 0);
    EXPECT_EQ(jqstack::tpvtsk, 1);
    EXPECT_EQ(type(), k.type_after);
    EXPECT_EQ(cls(), k.cls_after);
    EXPECT_EQ(jqstack::velsk(1), k.operand.last() + k.added);
    EXPECT_EQ(jqstack::tpvesk, input + k.operand.last() + k.added);
    // An empty run would start one position after its end, so there is nothing to print for the
    // zero values.
    if (!k.text.empty()) {
      EXPECT_EQ(shown(), k.text);
    }
  }
  // A vector minus on a product writes one real minus token, not its own records.
  fresh_tables();
  allocate(200);
  op("VN");
  value(Records().rv(C).op("SM").vv(X).in(J), 'v', 's');
  unary("VN");
  // The minus stands before the real factor c at position 21, which is why the real token is used
  // although the whole value is a variable term.
  EXPECT_EQ(jqstack::vesk(input + 1).str(), "ORN ");
  // An integer operand stays integer with integer value types.
  fresh_tables();
  allocate(200);
  op("RN");
  value(a(), 'i', 't');
  unary("RN", true);
  EXPECT_EQ(type(), "i");
}

TEST_F(Rewriter, UnaryOperatorsUnderFix) {
  // With this flag set, a real minus on a variable term is accepted and written as a vector minus.
  // Without it, RN refuses a value that is not real, as UnaryStops shows for a logical one.
  jqrw.arefixing = true;
  op("RN");
  value(xj(), 'v', 't');
  unary("RN");
  EXPECT_EQ(type(), "v");
  EXPECT_EQ(jqstack::vesk(input + 1).str(), "OVN ");
  EXPECT_EQ(shown(), "-x(j)");
  fresh_tables();
  allocate(200);
  jqrw.arefixing = true;
  // The conversion covers the minus but not the plus: RP on the same operand stops.
  op("RP");
  value(xj(), 'v', 't');
  EXPECT_EQ(status_of([&] { unary("RP"); }), 4);
  EXPECT_TRUE(error_says("JQRWOU", "E-Unexpected OP to be converted"));
}

// Type and class are checked separately: NOT refuses a real value, and also a logical one whose
// class is s. A value of type 0 must have length 0, so the single record of a is enough to stop
// the minus.
TEST_F(Rewriter, UnaryStops) {
  struct Case {
    std::string what;
    Records operand;
    char type, cls;
    std::string op, message;
    bool no_value;
  } cases[] = {
      {"operator", a(), 'r', 't', "XX", "E-UNEXPECTED OPERATION [2]:XX", false},
      {"no value", a(), 'r', 't', "RN", "E-TOO FEW VALUES ON STACK", true},
      {"minus on a logical", a(), 'l', 't', "RN", "E-UNEXPECTED VALUE TYPE FOR REAL OPERATION [2]:l", false},
      {"vector minus on a real", a(), 'r', 't', "VN", "E-UNEXPECTED VALUE TYPE FOR VECTOR OPERATION:r", false},
      {"NOT on a real", a(), 'r', 't', "NOT", "E-UNEXPECTED VALUE TYPE FOR LOGICAL OPERATION:r", false},
      {"class", a(), 'r', 'q', "RN", "E-Unexpected expression complexity", false},
      {"zero with records", a(), '0', 't', "RN", "E-length error", false},
      {"NOT on an index-in-set value", a(), 'l', 's', "NOT", "E-NOT only applies to t", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    allocate(200);
    op(k.op);
    // The operator is on the stack in every case; leaving out the value is what brings about the
    // message on too few values.
    if (!k.no_value) value(k.operand, k.type, k.cls);
    EXPECT_EQ(status_of([&] { unary(k.op); }), 4);
    EXPECT_TRUE(error_says("JQRWOU", k.message)) << cap.out;
  }
}

TEST_F(Rewriter, AMinusOnALogicalSaysWhatItHad) {
  op("RN");
  value(a(), 'l', 't');
  EXPECT_EQ(status_of([&] { unary("RN"); }), 4);
  EXPECT_TRUE(has_line(" AreFixing is False"));
  EXPECT_TRUE(has_line(" VT=\"l\", OP=\"RN\""));
}

TEST_F(Rewriter, BracketsAndWrappedConstructs) {
  // A bracket around a real value disappears; a product puts it back.
  value(c(), 'r', 't');
  // The star stays below the bracket on opsk. Closing the bracket removes only the "(", and the
  // star is then on top for binary("*").
  op("*");
  op("(");
  value(Records().rv(A).op("R+").rv(B), 'r', 'w');
  close(")");
  EXPECT_EQ(jqstack::tpopsk, 1);
  EXPECT_EQ(cls(), "w");
  // The three records of a + b remain without brackets. The class w that stays with them is what
  // makes the later product bracket the sum again.
  EXPECT_EQ(jqstack::velsk(2), 3);
  binary("*");
  EXPECT_EQ(shown(), "c * {a + b}");

  // Around a logical value the brackets stay and the value becomes a term.
  fresh_tables();
  allocate(200);
  op("(");
  value(Records().rv(A).op("LT").rv(B).op("OR").rv(B).op("LT").rv(A), 'l', 'w');
  close(")");
  EXPECT_EQ(cls(), "t");
  // Two comparisons of 3 records and the OR make 7, and the brackets add 2. With class t the value
  // can then stand under an operator such as AND.
  EXPECT_EQ(jqstack::velsk(1), 9);
  EXPECT_EQ(shown(), "{a LT b OR  b LT a}");

  // A function argument and a sum are wrapped by their opening and closing records.
  fresh_tables();
  allocate(200);
  op("BFARG");
  value(Records().rv(A).op("R+").rv(B), 'r', 'w');
  close("EFARG");
  EXPECT_EQ(cls(), "t");
  EXPECT_EQ(jqstack::vesk(input + 1).str(), "XBFA");
  // The opening record is at 21 and a + b at 22 to 24, so the closing one is at 25.
  EXPECT_EQ(jqstack::vesk(input + 5).str(), "XEFA");
  fresh_tables();
  allocate(200);
  const Records sum_head = Records().op("RSUM").in(J).st(COM);
  op("RSUM", &sum_head);
  value(a(), 'r', 't');
  close("ESUM");
  // Three head records, the one record of a and the closing token.
  EXPECT_EQ(jqstack::velsk(1), 5);
  EXPECT_EQ(shown(), "SUM(j,COM,a)");
}

TEST_F(Rewriter, AConditionJoinsTheRecordsOfItsConstruct) {
  const Records sum_head = Records().op("RSUM").in(J).st(COM);
  op("RSUM", &sum_head);
  op("BCOND");
  value(Records().rv(A).op("GT").rv(B), 'l', 't');
  close("ECOND");
  EXPECT_EQ(jqstack::tpvtsk, 0);
  EXPECT_EQ(jqstack::tpopsk, 1);
  // The head of the sum has 3 records, then follow BCOND, the 3 records of a GT b, and ECOND. The
  // condition has moved from the value stack to the operator stack, so tpvesk falls back to input
  // and the body of the sum can be pushed as if no condition had been there.
  EXPECT_EQ(jqstack::oelsk(1), 3 + 1 + 3 + 1);
  EXPECT_EQ(jqstack::tpvesk, input);
  value(c(), 'r', 't');
  close("ESUM");
  EXPECT_EQ(shown(), "SUM(j,COM: a GT b , c)");

  // An index-in-set expression closed by ESUM gets a packed ECE token.
  fresh_tables();
  allocate(200);
  // BCE lies under BCOND when the condition is closed, so it receives the records of the condition
  // just as RSUM does.
  op("BCE");
  op("BCOND");
  value(Records().in(I).op("IN").st(COM), 'l', 's');
  close("ECOND");
  value(Records().rv(A).op("R+").rv(B), 'r', 'w');
  close("ESUM");
  EXPECT_EQ(jqstack::vesk(jqstack::tpvesk).str(), "OECE");
  EXPECT_EQ(shown(), " IF( i IN COM  , a + b)");
}

TEST_F(Rewriter, ClosingsThatMoveTheBodyStart) {
  struct Case {
    std::string open, close;
    bool moves;
  } cases[] = {{"BEQ", "EEQ", true}, {"BUD", "EUD", true}, {"ALL", "EALL", true}, {"BFM", "EFM", false},
               {"(", ")", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.close);
    fresh_tables();
    allocate(200);
    const Records all_head = Records().op("ALL").in(I).st(COM);
    op(k.open, k.open == "ALL" ? &all_head : nullptr);
    value(Records().rv(A).op(":=").rv(B), 'r', 'w');
    // Starts at the first record of the body, before the opening records have been put in front of
    // it.
    std::int32_t anxst = input + 1;
    close(k.open, k.close, anxst);
    // The body has 3 records and the closing token 1, so velsk(1) - 4 is the number of opening
    // records: 1 for BEQ and BUD, and 3 for ALL with its index and set. The body start moves by
    // just that many positions. BFM and "(" leave it where it was.
    EXPECT_EQ(anxst, input + 1 + (k.moves ? jqstack::velsk(1) - 4 : 0));
  }
}

TEST_F(Rewriter, ClosingStops) {
  struct Case {
    std::string what;
    std::function<void(Rewriter&)> build;
    std::string close, message;
  };
  std::vector<Case> cases;
  cases.push_back({"pair", [](Rewriter& t) { t.op("("); t.value(a(), 'r', 't'); }, "ESUM", "E-UNEXPECTED OPERATIONS"});
  cases.push_back({"no value", [](Rewriter& t) { t.op("("); }, ")", "E-TOO FEW VALUES"});
  cases.push_back({"a variable term in a real sum", [](Rewriter& t) { t.op("RSUM"); t.value(xj(), 'v', 't'); }, "ESUM",
                   "E-UNEXPECTED VALUE TYPE: v"});
  cases.push_back({"class", [](Rewriter& t) { t.op("BFM"); t.value(a(), 'r', 'q'); }, "EFM",
                   "E-Unexpected expression complexity"});
  // ECOND needs an operator below BCOND that can take a condition. BEQ cannot, and in the next
  // case nothing lies below BCOND.
  cases.push_back({"condition under a statement",
                   [](Rewriter& t) { t.op("BEQ"); t.op("BCOND"); t.value(a(), 'l', 't'); }, "ECOND",
                   "E-Unexp OPSK at ECOND"});
  cases.push_back({"condition alone", [](Rewriter& t) { t.op("BCOND"); t.value(a(), 'l', 't'); }, "ECOND",
                   "E-Unexp OPSK at ECOND"});
  for (Case& k : cases) {
    SCOPED_TRACE(k.what);
    fresh_tables();
    allocate(200);
    k.build(*this);
    // The opening text comes from the top of opsk, so the pair case hands jqrwoe "(" together with
    // ESUM.
    EXPECT_EQ(status_of([&] { close(k.close); }), 4);
    EXPECT_TRUE(error_says("JQRWOE", k.message)) << cap.out;
  }
}

TEST_F(Rewriter, AContentOfTheWrongTypeSaysWhatItHad) {
  op("RSUM");
  value(xj(), 'v', 't');
  EXPECT_EQ(status_of([&] { close("ESUM"); }), 4);
  EXPECT_TRUE(has_line(" JQRWOE. VT=\"v\""));
  EXPECT_TRUE(has_line(" JQRWOE. TOPOP=\"RSUM\", TKOP=\"ESUM"));
}

}  // namespace
