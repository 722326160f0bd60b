// The arithmetic-error report end to end: a small model's token headers in an auxiliary table
// file, the failure record of each failure code, the report compared with its expected text, the
// failure values read back from their file, and the run's end with status 1 and the code's text.
#include "runtime/services/arith_error_report.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/termination.hpp"
#include "base/run/xqdebg.hpp"
#include "har/pointer_set.hpp"
#include "har/typed_headers.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/tokens/rewriter.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/hooks.hpp"
#include "tables/jqstack.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tests/runtime/tokens_fixture.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

using tokens_test::Records;

// The test model. Sets COMM (food, mfg, svc) and REG (north, south); indices i and r;
// coefficients Y(COMM,REG), A(COMM), B(REG) and the scalars P, Q, R, T; the variable xv(COMM).
enum : std::int32_t { COMM = 1, REG = 2 };
// The second index is RR because R is already an enumerator for a coefficient in this same scope.
enum : std::int32_t { I = 1, RR = 2 };
// These numbers must follow the order of the coefs table in build_tables, since number c names row
// c - 1 there and entry c - 1 of coefficient_values.
enum : std::int32_t { Y = 1, A = 2, B = 3, P = 4, Q = 5, R = 6, T = 7 };
enum : std::int32_t { XV = 1 };

// Values: Y 1.5 .. 6.5 in column order, A (2, 4, 6), B (1, 0), the scalars 2, 3, 4, 5, xv (0.5, 1, 1.5).
std::vector<std::vector<float>> coefficient_values;
// Kept at file level because build_tables hands out a view on this storage, which is still read
// while the report runs.
std::vector<float> xv_values{0.5F, 1.0F, 1.5F};

// Installed as the tables' xqctp hook, through which the report reaches coefficient values. The
// four pointer sets are initialised first, then one real view is set: Y gets bounds 1 to 3 by 1 to
// 2 over its six values, and the others get one dimension, a scalar being an array of length 1.
void serve_coefficient(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                       xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  // Coefficient numbers start at 1 and the vector at 0, so A, number 2, is found at subscript 1.
  std::vector<float>& v = coefficient_values[static_cast<std::size_t>(csno - 1)];
  if (csno == Y)
    cvrp.prvalues2 = FArrayView<float, 2>(v.data(), {FBounds{1, 3}, FBounds{1, 2}});
  else
    cvrp.prvalues1 = FArrayView<float, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// The token headers: FM1 a division in two quantifiers, FM2 a power chain, FM3 LOG10 of a sum,
// FM4 a damaged division, FM5 no assignment, FM6 records of 8 characters, FM7 a variable on the
// right, SME1V1 a submatrix, UD1 an update.
struct TokenHeader {
  std::string name;
  Records records;
};

// Builds the headers whose records are four characters wide. FM6 and FM8 are left to write_axt,
// because they need another record width and a record count of zero.
std::vector<TokenHeader> token_headers() {
  std::vector<TokenHeader> h;
  // Reads Y(i,r) = A(i) / B(r). At the position set by active_indices, mfg and south, A is 4 and B
  // is 0, which agrees with the operands 4 and 0 that the division tests store.
  h.push_back({"FM1", Records().op("BFM").op("ALL").in(I).st(COMM).op("ALL").in(RR).st(REG).rv(Y).in(I).in(RR)
                          .op(":=").rv(A).in(I).op("/").rv(B).in(RR).op("EALL").op("EALL").op("EFM")});
  // Two powers in a row let the tests tell the first, with exponent R, from the second, with
  // exponent T.
  h.push_back({"FM2", Records().op("BFM").rv(P).op(":=").rv(Q).op("^").rv(R).op("^").rv(T).op("EFM")});
  h.push_back({"FM3", Records().op("BFM").rv(P).op(":=").fn("LOG10").op("(").op("BFARG").rv(Q).op("R+").rv(R)
                          .op("EFARG").op(")").op("EFM")});
  // The division has no right operand: EFM follows the slash directly.
  // ARewriterFaultBecomesAWarning depends on this.
  h.push_back({"FM4", Records().op("BFM").rv(P).op(":=").rv(Q).op("/").op("EFM")});
  // An addition stands where the assignment would be, so a search for := finds nothing and the
  // report stops with status 4.
  h.push_back({"FM5", Records().op("BFM").rv(P).op("R+").rv(Q).op("EFM")});
  // The right side holds a variable and no coefficient, so the first header of the values file
  // goes to xv.
  h.push_back({"FM7", Records().op("BFM").op("ALL").in(I).st(COMM).rv(A).in(I).op(":=").vv(XV).in(I).op("EALL")
                          .op("EFM")});
  // A submatrix has no assignment; the SM record comes between the coefficient and the variable.
  h.push_back({"SME1V1", Records().op("BEQ").op("ALL").in(I).st(COMM).rv(A).in(I).op("SM").vv(XV).in(I).op("EALL")
                             .op("EEQ")});
  h.push_back({"UD1", Records().op("BUD").op("ALL").in(I).st(COMM).op("ALL").in(RR).st(REG).rv(Y).in(I).in(RR)
                          .op(":=").rv(Y).in(I).in(RR).op("*").vv(XV).in(I).op("EALL").op("EALL").op("EUD")});
  return h;
}

// Built from the source directory given at compile time, so the expected texts are found whatever
// the working directory. The model files, in contrast, are opened relative to it.
std::string expected_dir() { return std::string(FENMOR_SOURCE_DIR) + "/tests/data/arith_error_report/"; }

// Gives a test the tables of the small model, an auxiliary file open for reading and an empty
// failure-values file. Tests that go through several cases call TearDown and SetUp themselves, so
// both have to work repeatedly within one test.
class ArithReport : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    tables_reset_for_tests();
    // Both files are created as new below, and an earlier test or case may have left its own
    // behind.
    std::filesystem::remove("model.axt");
    std::filesystem::remove("model-assert-arith-fail.har");
    build_tables();
    write_axt();
    bool ok = false;
    axtun = new_unit();
    // write_axt has closed the file by now, so it is opened again as old; axtun is the unit the
    // tests pass to the report.
    opflpn(axtun, "model.axt", "old", "header", ok, errmes);
    ASSERT_TRUE(ok);
    // The report writes coefficient and variable values to this unit, and read_back later opens
    // the same file by name.
    xqbas1::assertfailunit = new_unit();
    xqbas1::assertfailfilename = "model-assert-arith-fail.har";
    opflpn(xqbas1::assertfailunit, "model-assert-arith-fail.har", "new", "header", ok, errmes);
    ASSERT_TRUE(ok);
    // Leaves out what the set-up may have printed, because report_text starts from the first
    // captured line.
    cap.terminal.clear();
  }
  void TearDown() override {
    // The captured lines are printed while they still exist, since the reset of the fixture
    // follows.
    if (HasFailure()) {
      for (const std::string& l : cap.terminal) std::cerr << l << "\n";
    }
    // build_tables appends an entry for xv on each set-up, so without this the list would grow
    // from case to case.
    runtime_hooks::served_variables.clear();
    tables_reset_for_tests();
    UnitsTest::TearDown();
  }

  // Fills the tables by hand in the order sets, elements, indices, coefficients, variable, update.
  // The allocation of a table comes before its entries are assigned, and the set sizes must be
  // there before the coefficients, whose value counts are computed from them.
  static void build_tables() {
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", 2, e);
    numst = 2;
    stnam(COMM) = "COMM";
    stnam(REG) = "REG";
    ssz(COMM) = 3;
    ssz(REG) = 2;
    stelst(COMM) = "k";
    stelst(REG) = "k";
    // Position of a set's first element in the common element list: COMM takes places 1 to 3 and
    // REG 4 to 5, so mfg, element 2 of COMM, is place 2 and south, element 2 of REG, is place 5.
    stadd(COMM) = 1;
    stadd(REG) = 4;
    vqinc3::allel("p", 5, e);
    const char* elements[] = {"food", "mfg", "svc", "north", "south"};
    for (std::int32_t k = 1; k <= 5; ++k) vqinc3::stel(k) = elements[k - 1];
    vqinc5::allin(2, e);
    vqinc5::numin = 2;
    vqinc5::innam(I) = "i";
    vqinc5::innam(RR) = "r";

    allcs(7, e);
    numcs = 7;
    // Y uses entries 1 and 2, A uses 3 and B uses 4, so four of the eight places are filled.
    vqinc1::allcss(8, e);
    struct Coef {
      const char* name;
      std::vector<std::int32_t> sets;
    } coefs[] = {{"Y", {COMM, REG}}, {"A", {COMM}}, {"B", {REG}}, {"P", {}}, {"Q", {}}, {"R", {}}, {"T", {}}};
    std::int32_t at = 1;
    coefficient_values.clear();
    for (std::int32_t c = 1; c <= 7; ++c) {
      const Coef& k = coefs[c - 1];
      csnam(c) = k.name;
      cstp(c) = "r";
      csnind(c) = static_cast<std::int32_t>(k.sets.size());
      // The start is stored before the inner loop moves the position on. The scalars add no
      // entries, so P, Q, R and T are all given start 5.
      csstnp(c) = at;
      // Starting the product at 1 gives a scalar one value; Y gets 3 times 2, that is 6.
      std::size_t size = 1;
      for (std::int32_t s : k.sets) {
        csstn(at++) = s;
        size *= static_cast<std::size_t>(ssz(s));
      }
      csisallocated(c) = true;
      coefficient_values.emplace_back(size, 0.0F);
    }
    for (std::size_t k = 0; k < 6; ++k) coefficient_values[Y - 1][k] = 1.5F + static_cast<float>(k);
    coefficient_values[A - 1] = {2.0F, 4.0F, 6.0F};
    // The zero belongs to south and is what makes FM1 fail at the second element of REG.
    coefficient_values[B - 1] = {1.0F, 0.0F};
    // The scalar's value is its number less 2: P, number 4, is 2 and T, number 7, is 5.
    for (std::int32_t c = P; c <= T; ++c) coefficient_values[static_cast<std::size_t>(c - 1)] = {static_cast<float>(c - 2)};
    tables_hooks::xqctp = &serve_coefficient;

    allvc(1, e);
    numvc = 1;
    vqinc1::allvcs(1, e);
    vcnam(XV) = "xv";
    vcnind(XV) = 1;
    vcstnp(XV) = 1;
    vcstn(1) = COMM;
    // Variable values are found through this list of served variables and not through the
    // coefficient hook, so xv needs an entry here besides its place in the tables.
    runtime_hooks::served_variable sv;
    sv.vcno = XV;
    xqbas1::xqinitspv3(sv.cvrp, e);
    xqbas1::xqinitdpv3(sv.cvdp, e);
    sv.cvrp.prvalues1 = FArrayView<float, 1>(xv_values.data(), {FBounds{1, 3}});
    runtime_hooks::served_variables.push_back(sv);

    // One update, of Y, whose list names Y, A and xv.
    allud(1, e);
    numud = 1;
    udlscn(1) = Y;
    udncvi(1) = 3;
    alludcvi(3, e);
    dimudcvi = 3;
    udcvi(1) = Y;
    udcvi(2) = A;
    // A negative number marks a variable: -1 is xv, while 1 is Y. The order of the three entries
    // decides the headers, so xv is read back from header 0003.
    udcvi(3) = -XV;
    ASSERT_FALSE(is_error(e)) << e.trimmed();
  }

  // Writes the token headers to a new auxiliary file and closes it. Besides the well-formed
  // statements it adds two that the report must refuse, FM8 for its record count and FM6 for its
  // record width.
  void write_axt() {
    bool ok = false;
    const std::int32_t u = new_unit();
    opflpn(u, "model.axt", "new", "header", ok, errmes);
    ASSERT_TRUE(ok);
    for (TokenHeader& h : token_headers()) {
      // The record count is passed both as the size and as the number to write, with records four
      // characters wide.
      const std::int32_t n = h.records.last();
      putcv(u, h.name, std::span<const FixedText<4>>(h.records.recs()), n, 1, n, 4, "Tokens", errmes);
    }
    std::vector<FixedText<4>> none(1, FixedText<4>("OBFM"));
    // The array has one record, but the count passed is 0, which gives the header with no records.
    putcv(u, "FM8", std::span<const FixedText<4>>(none), 1, 1, 0, 4, "Tokens", errmes);
    // Eight characters a record instead of four; the text in the records plays no part in the stop
    // that is tested.
    std::vector<FixedText<8>> wide(3, FixedText<8>("OBFM"));
    putcv(u, "FM6", std::span<const FixedText<8>>(wide), 3, 1, 3, 8, "Tokens", errmes);
    ErrorText e;
    clseq(u, "keep", e);
    // Checked after the close, so an error from one of the putcv calls ends the set-up here.
    ASSERT_FALSE(is_error(errmes)) << errmes.trimmed();
  }

  // The statement context of formula F at MRV line 100 F, statement 10 F.
  static void formula_context(std::int32_t f, std::string_view what = "formula for coefficient \"Y\"") {
    aritherror::currentaction = what;
    aritherror::currentaction2 = "at line " + std::to_string(100 * f) + " in the MRV file";
    aritherror::currentigno = 10 * f;
    aritherror::currentigtp = "fm";
    // This number picks the token header: with kind fm, a value of 2 leads to FM2.
    aritherror::currentactno1 = f;
    aritherror::currentactno2 = 0;
  }
  // The first failing position: I at mfg, RR at south.
  static void active_indices(std::int32_t n) {
    // Both indices are filled in whatever n is, and n says how many are active. The names and set
    // numbers start at subscript 0 but the values at 1, so the value of the first index is in
    // errorindval[1].
    aritherror::numactiveind = n;
    aritherror::errorindname[0] = "i";
    aritherror::errorindsetno[0] = COMM;
    aritherror::errorindval[1] = 2;
    aritherror::errorindname[1] = "r";
    aritherror::errorindsetno[1] = REG;
    aritherror::errorindval[2] = 2;
  }

  // Runs the report through the run-time base's hook; its status.
  int report(std::int32_t ier, std::int32_t unit) {
    ErrorText e;
    return stops([&] { base_hooks::xqier(ier, unit, e); });
  }
  // The terminal lines up to the report's last line.
  std::string report_text() const {
    std::string out;
    bool ending = false;
    for (const std::string& l : cap.terminal) {
      out += l + "\n";
      // The test comes after the line is added and before the flag is updated, so one line beyond
      // the one with "End of arithmetic error report" is still included.
      if (ending) break;
      ending = l.find("End of arithmetic error report") != std::string::npos;
    }
    return out;
  }
  // The report compared with tests/data/arith_error_report/NAME.txt (written there instead when
  // FENMOR_WRITE_EXPECTED is set).
  void matches_expected(const std::string& name) {
    const std::string path = expected_dir() + name + ".txt";
    if (std::getenv("FENMOR_WRITE_EXPECTED") != nullptr) {
      std::ofstream(path) << report_text();
      return;
    }
    // If the file cannot be opened, the wanted text stays empty and the comparison fails with the
    // path in its message.
    std::ifstream in(path);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(report_text(), want.str()) << path;
  }
  // The run's final message line.
  bool ended_with(std::string_view text) const {
    // Both parts are needed: the first shows that the stop came from XQIER, the second that it
    // carried the text of this failure code.
    return cap.out.find("(ERROR RETURN FROM ROUTINE:XQIER)") != std::string::npos &&
           cap.out.find(cat_text("(", text, ")")) != std::string::npos;
  }
  // A header of the failure-values file: its values and long name.
  struct Written {
    std::vector<float> values;
    std::string longname;
  };
  // Closes the failure-values file if the report has left it open, opens it again as old and reads
  // one header. It can be called repeatedly in a test, because the unit number is set to 0 once
  // closed and the file is closed again after reading.
  Written read_back(const std::string& header) {
    if (xqbas1::assertfailunit != 0) clseq(xqbas1::assertfailunit, "keep", errmes);
    xqbas1::assertfailunit = 0;
    bool ok = false;
    const std::int32_t u = new_unit();
    opflpn(u, "model-assert-arith-fail.har", "old", "header", ok, errmes);
    EXPECT_TRUE(ok);
    Written w;
    // Ten places are enough for the largest array of the model, the six values of Y. The -1 is a
    // value that no array here contains.
    w.values.assign(10, -1.0F);
    std::int32_t nr = 0, nc = 0;
    FixedText<70> lname;
    ErrorText e;
    getrvn(u, header, w.values, 10, 1, nr, nc, std::span<char>(lname.data(), 70), e);
    EXPECT_FALSE(is_error(e)) << e.trimmed();
    // Cuts the buffer to the number of values read, so that comparing vectors also checks the
    // length.
    w.values.resize(static_cast<std::size_t>(std::max(nr * nc, 0)));
    w.longname = lname.trimmed();
    clseq(u, "keep", e);
    return w;
  }

  std::int32_t axtun = 0;
};

TEST_F(ArithReport, ADivisionInATwoIndexFormula) {
  formula_context(1);
  active_indices(2);
  aritherror::errorrval1 = 4.0F;
  aritherror::errorrval2 = 0.0F;
  aritherror::errordivno = 1;
  EXPECT_EQ(report(4, axtun), 1);
  matches_expected("ier4_two_indices");
  EXPECT_TRUE(ended_with("E-Unexpected division of nonzero by zero")) << cap.out;
  // Headers are numbered in the order of the right side, A then B. Y, on the left, gets none,
  // hence the count of 2.
  const Written a = read_back("0001");
  EXPECT_EQ(a.values, (std::vector<float>{2.0F, 4.0F, 6.0F}));
  EXPECT_EQ(a.longname, "Values of A");
  const Written b = read_back("0002");
  EXPECT_EQ(b.values, (std::vector<float>{1.0F, 0.0F}));
  EXPECT_EQ(xqbas1::numheadassertfailwritten, 2);
}

TEST_F(ArithReport, EachFailureCode) {
  struct Case {
    std::string name;
    std::int32_t ier, formula, indices;
    float op1, op2;
    // The initialisers give the ordinals in the order division, power, log10, so {0, 2} is the
    // second power and {0, 0, 1} the first log10.
    ArithErrorOrdinals ord;
    std::string stop;
  } cases[] = {
      {"ier2_division", 2, 1, 2, 4.0F, 0.0F, {1}, "E-Division by zero"},
      {"ier3_one_index", 3, 1, 1, 0.0F, 0.0F, {1}, "E-Unexpected division of zero by zero"},
      {"ier11_first_power", 11, 2, 0, 0.0F, 0.0F, {0, 1}, "E-Zero raised to power zero"},
      // The failing power's exponent is T, the last record of the statement.
      {"ier12_second_power", 12, 2, 0, 0.0F, -5.0F, {0, 2}, "E-Zero raised to negative power"},
      {"ier13_negative_base", 13, 2, 0, -3.0F, 0.0F, {0, 1}, "E-Negative number raised to power zero"},
      {"ier14_non_integer_power", 14, 2, 0, -3.0F, 0.5F, {0, 1}, "E-Negative raised to non-integer power"},
      {"ier33_log10_of_a_sum", 33, 3, 0, -1.0F, 0.0F, {0, 0, 1}, "E-log10 of zero or of a negative number"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // GoogleTest calls these once for the whole test, but a case needs header numbers that start
    // again at 0001 and output free of the previous case.
    TearDown();
    SetUp();
    // The text has to fit the statement shown: FM1 assigns to Y, while the other formulas used
    // here assign to P.
    formula_context(k.formula, k.formula == 1 ? "formula for coefficient \"Y\"" : "formula for coefficient \"P\"");
    active_indices(k.indices);
    aritherror::errorrval1 = k.op1;
    aritherror::errorrval2 = k.op2;
    aritherror::errordivno = k.ord.errordivno;
    aritherror::errorpowerno = k.ord.errorpowerno;
    aritherror::errorlog10no = k.ord.errorlog10no;
    EXPECT_EQ(report(k.ier, axtun), 1);
    matches_expected(k.name);
    EXPECT_TRUE(ended_with(k.stop)) << cap.out;
  }
}

TEST_F(ArithReport, ASubmatrixShowsItsWholeExpressionAndCoefficientsOnly) {
  aritherror::currentaction = "submatrix for variable \"xv\"";
  aritherror::currentaction2 = " in equation \"E_xv\"";
  aritherror::currentigtp = "sm";
  // With kind sm the two numbers are those of the equation and the variable, so 1 and 1 lead to
  // header SME1V1.
  aritherror::currentactno1 = 1;
  aritherror::currentactno2 = 1;
  active_indices(1);
  aritherror::errorrval1 = 4.0F;
  aritherror::errordivno = 1;
  EXPECT_EQ(report(2, axtun), 1);
  matches_expected("submatrix");
  // A is the one coefficient in the submatrix; its variable xv is not written, so the count stops
  // at 1.
  EXPECT_EQ(xqbas1::numheadassertfailwritten, 1);
}

TEST_F(ArithReport, AnAssertionIsLookedUpUnderItsFormula) {
  formula_context(2, "assertion \"positive\"");
  // The kind is changed after formula_context has set the number to 2, so the assertion's tokens
  // are those of FM2.
  aritherror::currentigtp = "as";
  aritherror::errorpowerno = 1;
  EXPECT_EQ(report(11, axtun), 1);
  matches_expected("assertion");
}

TEST_F(ArithReport, TheLastHeaderOfTheValuesFile) {
  // Q, R and T on the right: Q gets header 9999, R is named as lost, T is skipped silently.
  formula_context(2, "formula for coefficient \"P\"");
  aritherror::errorpowerno = 1;
  // Leaves a single number free, since 9998 + 1 is 9999, the last that fits in four digits.
  xqbas1::numheadassertfailwritten = 9998;
  EXPECT_EQ(report(11, axtun), 1);
  matches_expected("header_9999");
  EXPECT_EQ(xqbas1::numheadassertfailwritten, 9999);
  // Q is coefficient 5, and its value is 5 - 2 = 3.
  EXPECT_EQ(read_back("9999").values, (std::vector<float>{3.0F}));
}

// With code -120 the second argument is the number of the coefficient being completed and not a
// unit, so the report finds the update through the tables and needs no statement from the
// auxiliary file.
TEST_F(ArithReport, CompletingAnUpdate) {
  aritherror::currentaction = "update of coefficient \"Y\"";
  aritherror::currentaction2 = "at line 700 in the MRV file";
  aritherror::currentigtp = "ud";
  aritherror::currentactno1 = 1;
  // Y has an update whose list names Y, A and xv.
  EXPECT_EQ(report(-120, Y), 1);
  matches_expected("ier120_updated");
  EXPECT_TRUE(ended_with("E-Arithmetic error"));
  EXPECT_EQ(read_back("0003").values, xv_values);
  // P has none: no values and no line about them.
  TearDown();
  // A fresh set-up makes the final check meaningful: the count of headers starts again at 0 and
  // must stay there for P.
  SetUp();
  aritherror::currentaction = "update of coefficient \"P\"";
  aritherror::currentigtp = "ud";
  EXPECT_EQ(report(-120, P), 1);
  matches_expected("ier120_not_updated");
  EXPECT_EQ(xqbas1::numheadassertfailwritten, 0);
}

TEST_F(ArithReport, AProblemAfterAStatement) {
  aritherror::currentaction = "update of coefficient \"Y\"";
  aritherror::currentaction2 = "at line 700 in the MRV file";
  aritherror::currentigtp = "ud";
  aritherror::currentactno1 = 1;
  active_indices(2);  // not shown after a statement
  // The operands and ordinals are left unset, because after a statement there is no single failing
  // operation to point at.
  EXPECT_EQ(report(-100, axtun), 1);
  matches_expected("ier100");
  EXPECT_TRUE(ended_with("E-Arithmetic error"));
}

TEST_F(ArithReport, OnlyAVariableOnTheRight) {
  formula_context(7, "formula for coefficient \"A\"");
  EXPECT_EQ(report(-100, axtun), 1);
  // The searched text begins and ends with a line end, so the note must fill a whole line.
  EXPECT_NE(report_text().find("\n  [Have written Variable values to header \"0001\"\n"), std::string::npos)
      << report_text();
  EXPECT_EQ(read_back("0001").values, xv_values);
}

TEST_F(ArithReport, TheArithmeticCheckAfterAStatementEndsWithTheReport) {
  // An overflow found by the run-time base's check after formula 2 reaches the report.
  formula_context(2, "formula for coefficient \"P\"");
  // Sets the overflow flag directly, which is what the check looks at, so no overflowing
  // calculation is needed.
  std::feraiseexcept(FE_OVERFLOW);
  ErrorText e;
  EXPECT_EQ(stops([&] { kqaprw2(true, axtun, false, 0, " while calculating formula", "at line 200", e); }), 1);
  // The flags belong to the thread and outlive the test, so they are cleared for whatever runs
  // next.
  std::feclearexcept(FE_ALL_EXCEPT);
  const std::string text = report_text();
  // The line number comes from formula_context, where formula 2 gives 100 times 2.
  EXPECT_NE(text.find("\n    This occurred doing formula for coefficient \"P\",\n     at line 200 in the MRV file.\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n       P = Q^R^T\n"), std::string::npos) << text;
  EXPECT_TRUE(ended_with("E-Arithmetic error")) << cap.out;
}

TEST_F(ArithReport, ARewriterFaultBecomesAWarning) {
  formula_context(4, "formula for coefficient \"P\"");
  aritherror::errordivno = 1;
  aritherror::errorrval1 = 3.0F;
  // The switch is global, so it is set just before the report and put back to 0 before the checks.
  xqdebg::debg[45] = 1;
  EXPECT_EQ(report(2, axtun), 1);
  xqdebg::debg[45] = 0;
  matches_expected("rewriter_fault");
  // The report still ends with the code's own text, and the fault is counted as a warning.
  EXPECT_TRUE(ended_with("E-Division by zero")) << cap.out;
  EXPECT_NE(cap.out.find("(There was 1 general warning.)"), std::string::npos) << cap.out;
}

TEST_F(ArithReport, AStatementReaderStillInUseCostsOnlyTheSubexpression) {
  // The value-element array is already allocated: its allocation for the search is refused, and
  // the report goes on without the sub-expression.
  ErrorText e;
  // Takes the array ahead of the report, so that the allocation inside the report meets one
  // already in use.
  jqstack::jqavek("p", 10, 10, e);
  formula_context(1);
  active_indices(2);
  aritherror::errorrval1 = 4.0F;
  aritherror::errordivno = 1;
  EXPECT_EQ(report(2, axtun), 1);
  const std::string text = report_text();
  EXPECT_NE(text.find("INFORMATION. Suppressing the fatal error from JQRWOV2"), std::string::npos) << text;
  // The statement is still written out in full; what is lost is the failing part alone.
  EXPECT_NE(text.find("\n       (ALL,i,COMM) (ALL,r,REG) Y(i,r) = A(i) / B(r)\n"), std::string::npos) << text;
  EXPECT_TRUE(ended_with("E-Division by zero")) << cap.out;
}

TEST_F(ArithReport, StacksStillInUseCostOnlyTheSubexpression) {
  ErrorText e;
  // Occupies the operator stack this time, again before the report tries to allocate its own.
  jqstack::jqaopk("p", 10, 10, e);
  formula_context(2, "formula for coefficient \"P\"");
  aritherror::errorpowerno = 1;
  EXPECT_EQ(report(11, axtun), 1);
  const std::string text = report_text();
  EXPECT_NE(text.find("INFORMATION. Suppressing the fatal error from JQRWOV2"), std::string::npos) << text;
  EXPECT_NE(text.find(" [Extra info about the error not found in JQRWOV2]"), std::string::npos) << text;
  EXPECT_TRUE(ended_with("E-Zero raised to power zero")) << cap.out;
}

// Conditions the report cannot handle end the run with status 4, where a reported arithmetic
// failure ends it with 1. The rows for formulas 6, 8 and 5 depend on the unusual headers made for
// them in the auxiliary file.
TEST_F(ArithReport, InternalStops) {
  struct Case {
    std::string what;
    std::int32_t ier, formula;
    std::string igtp;
    std::int32_t indices;
    std::string message;
  } cases[] = {
      {"code 1", 1, 1, "fm", 0, "E-Do not expect IER=1 here"},
      {"an unknown code", 99, 1, "fm", 0, "E-Unexpected IER=99"},
      {"an unknown kind", 2, 1, "zz", 0, "E-Unexpected currentIGTP:zz"},
      {"too many active indices", 2, 1, "fm", 11, "E-Unexpected number of active indices: 11"},
      {"records of 8 characters", 2, 6, "fm", 0, "E-Unexpected NUMDIM or LenStrings"},
      {"no records", 2, 8, "fm", 0, "E-Unexpected NUMDIM or LenStrings"},
      {"no assignment", -100, 5, "fm", 0, "E-Did not find assignment operator"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    TearDown();
    SetUp();
    formula_context(k.formula);
    aritherror::currentigtp = k.igtp;
    // Set directly and not through active_indices, which would fill in names for two indices; the
    // count of 11 is refused by itself.
    aritherror::numactiveind = k.indices;
    EXPECT_EQ(report(k.ier, axtun), 4);
    // No closing bracket is looked for, so the message may continue after the expected words.
    EXPECT_TRUE(cap.out.find(cat_text("(", k.message)) != std::string::npos) << cap.out;
  }
}

// The header name is made from the kind and one or two numbers: sm with 291 and 313 gives
// SME291V313, while fm and ud use the first number and leave out the second.
TEST_F(ArithReport, TokenHeaderNames) {
  struct Case {
    std::string actp;
    std::int32_t no1, no2;
    std::string header;
  } cases[] = {{"fm", 89, 0, "FM89"}, {"sm", 291, 313, "SME291V313"}, {"bs", 5, 12, "BSE5V12"}, {"ud", 1, 0, "UD1"}};
  for (const Case& k : cases) {
    FixedText<40> h;
    std::int32_t len = 0;
    ErrorText e;
    xqierheader(k.actp, k.no1, k.no2, std::span<char>(h.data(), 40), len, e);
    EXPECT_EQ(h.trimmed(), k.header);
    // The length counts the name without the blanks that fill the 40 characters, so FM89 gives 4.
    EXPECT_EQ(len, static_cast<std::int32_t>(k.header.size()));
  }
  FixedText<40> h;
  std::int32_t len = 0;
  ErrorText e;
  EXPECT_EQ(stops([&] { xqierheader("eq", 1, 1, std::span<char>(h.data(), 40), len, e); }), 4);
  EXPECT_NE(cap.out.find("(E-Unexpected ACTP: eq [Expect fm,sm,bs or ud])"), std::string::npos) << cap.out;
}

}  // namespace
