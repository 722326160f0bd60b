// The "xset" statement over a small model: header forms, element lists and ranges, sets made from
// other sets with their relations and expressions, intertemporal ranges, and the unchanged
// counts after an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "cmf/kqcm.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/extra/set_statement.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/runtime/extra_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using extra_test::Lines;
// Runs the parser of the "xset" statement on a small model and compares what it records with
// results worked out by hand. SetUp() opens a direct-access element file and model() fills the
// tables; xset() then stores one statement, parses it and returns the parser's output arguments,
// while names, sizes and relations are read back from the jqxqcom1 tables and the element file.
// vqinc1::tpstel, the last element position in use, ties the tables to that file. This state is
// global and xset() does not reset the tables, so table rows call fresh_row() first and a second
// xset() in one test builds on the first. The last test goes through the driver instead.
constexpr std::int32_t element_unit = 66;

// Set numbers of the fixture model.
enum : std::int32_t { REG = 1, COM, EU, UNK, T, PRD, EMPTY, SUB };
// Coefficient numbers.
enum : std::int32_t { NREG = 1, REALC, ARGC, VARLEV, GDP, FAR, PSIM, T0 };

// Holds the output arguments of jqsst, starting from zeros and blanks so that a refused statement
// can be seen to leave tbn at 0.
struct Result {
  bool eof = false;
  // iscn and isin give the coefficient and integer at the start of an intertemporal range, iecn
  // and iein those at its end: p[T0] - p[T0+5] gives T0, 0 and T0, 5. For a set made from other
  // sets, iscn and iecn both hold a negative definition code instead, and isin and iein the
  // numbers of the operands, or 0.
  std::int32_t tbn = 0, elfn = 0, szcn = 0, iscn = 0, iecn = 0, isin = 0, iein = 0, tbn2 = 0, enfn = 0;
  FixedText<1> szst, stcui, setcnd;
  FixedText<4> elhd, enhd;
  FixedText<6> istm;
  char stp = ' ';
};

class XsetTest : public extra_test::ExtraTest {
 protected:
  // The base part must run first: its fresh() sets eltun to 0 and resets the tables, which would
  // undo the unit and model set here. The file must be open before model(), which writes element
  // records to it.
  void SetUp() override {
    ExtraTest::SetUp();
    fio::OpenSpec spec;
    spec.file = dir.file("elements.bin");
    spec.status = fio::Status::replace;
    spec.access = fio::Access::direct;
    spec.form = fio::Form::unformatted;
    // A record is the 12-character element name followed by a 40-character form of it, 52 in all;
    // names_of() reads records of the same length.
    spec.recl = 52;
    ASSERT_EQ(fio::open(element_unit, spec), 0);
    jqunits::eltun = element_unit;
    model();
  }
  // Puts back dopre, which one test turns off, and drops the expression tables before the base
  // class resets the rest. eltun is cleared before the close so that it never names a closed unit.
  void TearDown() override {
    vqinc1::dopre = true;
    jqunits::eltun = 0;
    fio::close(element_unit);
    xqbas1::reset_setexp_for_tests();
    ExtraTest::TearDown();
  }

  // REG (usa, eu, row), COM (agr, man, ser, food, oil), EU (eu), UNK (no elements), T
  // intertemporal (TIME, fixed elements), PRD elements of a product ("p"), EMPTY (fixed, none), SUB (no elements);
  // relation EU in REG; coefficients of each kind; a variable over REG.
  void model() {
    using namespace jqxqcom1;
    // The order must follow the enumerators REG to SUB, since set numbers are positions in this
    // list. The 11 names take positions 1 to 3 (REG), 4 to 8 (COM), 9 (EU) and 10 to 11 (TIME).
    sets({{"REG", {"usa", "eu", "row"}},
          {"COM", {"agr", "man", "ser", "food", "oil"}},
          {"EU", {"eu"}},
          {"UNK", {}},
          {"TIME", {"t0", "t1"}},
          {"PRD", {}},
          {"EMPTY", {}},
          {"SUB", {}}});
    // sets() gives out type "n" and element status "u" for an empty list, so the sets that differ
    // are changed here.
    sttp(T) = "i";
    stelst(PRD) = "p";
    stelst(EMPTY) = "f";
    // Derives the size status from the element status, so it has to follow the changes above; PRD
    // comes after the loop, which would otherwise leave it as "f".
    for (std::int32_t s = 1; s <= numst; ++s) stszst(s) = stelst(s) == "u" ? "c" : "f";
    stszst(PRD) = "p";
    relation(EU, REG);
    for (std::size_t k = 0; k < elements.size(); ++k)
      jqptrc(element_unit, static_cast<std::int32_t>(k + 1),
             cat_text(elements[k].view(), FixedText<40>(elements[k].trimmed()).view()), errmes);
    // Becomes 11, the last record written, so the elements of the next set start at position 12.
    vqinc1::tpstel = static_cast<std::int32_t>(elements.size());
    xqbas1::xqantermnsing(mmnst, errmes);
    xqbas1::xqasetexparray(4, errmes);
    xqbas1::xqasetsingletonarray(2, errmes);
    xqbas1::xqasetexpstack(true, errmes);

    allcs(10, errmes);
    numcs = 8;
    // In the order of the coefficient enumerators, because csnam(c) takes names[c - 1].
    const char* names[] = {"NREG", "REALC", "ARGC", "VARLEV", "GDP", "FAR", "PSIM", "T0"};
    for (std::int32_t c = 1; c <= numcs; ++c) {
      csnam(c) = names[c - 1];
      cstp(c) = "i";
      cspostsim(c) = "n";
    }
    // NREG and T0 stay plain integer parameters. The others depart from that so that a statement
    // using them meets a particular refusal: a real type, an argument, a level that can change,
    // values not in memory, or Postsim. GDP, real with one argument over REG, is the one that can
    // rank REG.
    cstp(REALC) = "r";
    cstp(GDP) = "r";
    csnind(ARGC) = 1;
    csnind(GDP) = 1;
    csdif(VARLEV) = 1;
    csow(FAR) = true;
    cspostsim(PSIM) = "y";
    // One list holds the argument sets of the coefficients, and csstnp gives where a coefficient's
    // part starts: ARGC uses entry 1 (COM), GDP entry 2 (REG).
    csstn.allocate(4);
    csstnp(ARGC) = 1;
    csstn(1) = COM;
    csstnp(GDP) = 2;
    csstn(2) = REG;
    allvc(3, errmes);
    numvc = 1;
    vcnam(1) = "xv";
    vcnind(1) = 1;
    vcstnp(1) = 1;
    vcstn.allocate(2);
    vcstn(1) = REG;
  }

  // Adds the keyword, which only() then skips. The statement store is emptied on each call, so the
  // text is always statement number 1, but sets recorded by earlier calls remain.
  Result xset(const std::string& text) {
    const StatementContext sc = only("xset " + text);
    Result r;
    jqsst(r.eof, false, 1, "MMEL1", vqinc1::tpstel, TextArrayView(), r.tbn, r.szst, r.elfn, r.elhd, r.szcn, r.iscn,
          r.iecn, r.isin, r.iein, r.istm, r.stcui, r.tbn2, r.enhd, r.enfn, r.stp, r.setcnd, sc, true, errmes);
    return r;
  }
  // The element names of the set recorded last.
  static Lines names_of(std::int32_t s) {
    // Reads through the element file, not the parser's memory, so it also proves that the records
    // were written at stadd onwards. A set of size 0 gives an empty list.
    Lines out;
    for (std::int32_t i = 0; i < jqxqcom1::stszub(s); ++i) {
      FixedText<52> rec;
      ErrorText e;
      jqgtrc(element_unit, jqxqcom1::stadd(s) + i, text_out(rec), e);
      out.push_back(std::string(FixedText<12>(rec.view().substr(0, 12)).trimmed()));
    }
    return out;
  }
  // The relations recorded after the fixture's own one.
  static std::vector<std::pair<std::int32_t, std::int32_t>> new_relations() {
    // Entry 1 is EU in REG from model(), so the statement's own relations start at 2. Pairs are
    // (smaller set, bigger set).
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (std::int32_t r = 2; r <= jqxqcom1::numss; ++r) out.emplace_back(jqxqcom1::ssltsn(r), jqxqcom1::ssbgsn(r));
    return out;
  }
  std::string out() const { return cap.out; }
  // The lines of MESSAGES that go to the information file; the manual references among them
  // ("[TopicID:...]") are checked on the terminal.
  Lines without_references(const Lines& messages) const {
    // Has a side effect besides its result: a reference missing from the terminal output fails the
    // test here, while the other lines are returned in order for an exact comparison.
    Lines rest;
    for (const std::string& m : messages) {
      if (m.rfind("[TopicID:", 0) == 0)
        EXPECT_NE(cap.out.find(m), std::string::npos) << m << "\n" << cap.out;
      else
        rest.push_back(m);
    }
    return rest;
  }
  // A fresh model for the next row of a table.
  void fresh_row() {
    // Repeats the full cycle, base class included, so table rows cannot affect one another. The
    // scratch directory stays the same, and the element file is opened again with status replace.
    TearDown();
    SetUp();
  }

  ScratchDir dir;
};

constexpr std::int32_t K = SUB + 1;  // the new set's number

// Accepted header and list forms: what is recorded for the new set.
TEST_F(XsetTest, RecordsEachHeaderAndListForm) {
  // szst is "f" for a fixed size and "c" for one given by a coefficient, whose number is then
  // szcn; stelst is "f" when the elements are listed and "u" when they are unknown.
  struct Row {
    std::string text;
    std::string szst, stelst;
    std::int32_t size, szcn;
    Lines names;
    std::string label;
  };
  // A range counts both ends, so "a, c8 - c10, z" has 1 + 3 + 1 = 5 elements. A leading zero sets
  // the width, hence y08, y09, y10, but y8, y9, y10 without it. With MAXIMUM SIZE 10 SIZE NREG the
  // number 10 is kept as the size and NREG as the coefficient.
  const Row rows[] = {
      {"s (a, b, c) ;", "f", "f", 3, 0, {"a", "b", "c"}, ""},
      {"E ( ) ;", "f", "f", 0, 0, {}, ""},
      {"s #Regions# (x) ;", "f", "f", 1, 0, {"x"}, "Regions"},
      {"s (OR, AND) ;", "f", "f", 2, 0, {"OR", "AND"}, ""},
      {"s SIZE 12 ;", "f", "u", 12, 0, {}, ""},
      {"s SIZE NREG ;", "c", "u", 0, NREG, {}, ""},
      {"s MAXIMUM SIZE 10 SIZE NREG ;", "c", "u", 10, NREG, {}, ""},
      {"s MAXIMUM SIZE NREG ;", "c", "u", 0, NREG, {}, ""},
      {"s (c1 - c4) ;", "f", "f", 4, 0, {"c1", "c2", "c3", "c4"}, ""},
      {"s (y08 - y11) ;", "f", "f", 4, 0, {"y08", "y09", "y10", "y11"}, ""},
      {"s (y8 - y11) ;", "f", "f", 4, 0, {"y8", "y9", "y10", "y11"}, ""},
      {"s (a, c8 - c10, z) ;", "f", "f", 5, 0, {"a", "c8", "c9", "c10", "z"}, ""},
  };
  for (const Row& row : rows) {
    fresh_row();
    const std::int32_t tpstel0 = vqinc1::tpstel;
    const Result r = xset(row.text);
    EXPECT_EQ(out().find("error"), std::string::npos) << row.text << "\n" << out();
    // Must stop the test on failure, since the checks below read table entry K.
    ASSERT_EQ(jqxqcom1::numst, K) << row.text;
    EXPECT_EQ(r.tbn, K);
    EXPECT_EQ(r.szst, row.szst) << row.text;
    EXPECT_EQ(jqxqcom1::stelst(K), row.stelst) << row.text;
    EXPECT_EQ(jqxqcom1::stszub(K), row.size) << row.text;
    EXPECT_EQ(r.szcn, row.szcn) << row.text;
    EXPECT_EQ(jqxqcom1::stlb(K).trim_str(), row.label) << row.text;
    // Only listed elements take up positions. For "c1 - c4" the set starts at 12 and tpstel goes
    // from 11 to 15; the empty list also gets start 12 but leaves tpstel at 11.
    if (row.stelst == "f") {
      EXPECT_EQ(jqxqcom1::stadd(K), tpstel0 + 1) << row.text;
      EXPECT_EQ(vqinc1::tpstel, tpstel0 + row.size) << row.text;
      EXPECT_EQ(names_of(K), row.names) << row.text;
    } else {
      EXPECT_EQ(vqinc1::tpstel, tpstel0) << row.text;
    }
  }
}

// "READ ELEMENTS" with a file location: element status "r", the size status by what came before.
TEST_F(XsetTest, ReadElementsForms) {
  struct Row {
    std::string text;
    std::string szst;
    std::int32_t size;
  };
  // SIZE 10 fixes the size before anything is read ("f"), whereas MAXIMUM SIZE 10 only keeps 10 as
  // a bound and leaves the size to the elements ("e").
  const Row rows[] = {
      {"s READ ELEMENTS FROM FILE setfile HEADER \"REG\" ;", "e", 0},
      {"s SIZE 10 READ ELEMENTS FROM FILE setfile HEADER \"REG\" ;", "f", 10},
      {"s MAXIMUM SIZE 10 READ ELEMENTS FROM FILE setfile HEADER \"REG\" ;", "e", 10},
  };
  for (const Row& row : rows) {
    fresh_row();
    // Has to follow fresh_row(), which clears the file tables. With one logical file, elfn must
    // come out as 1.
    files({{"setfile", "old", "h"}});
    const Result r = xset(row.text);
    EXPECT_EQ(jqxqcom1::numst, K) << row.text << "\n" << out();
    EXPECT_EQ(jqxqcom1::stelst(K), "r") << row.text;
    EXPECT_EQ(r.szst, row.szst) << row.text;
    EXPECT_EQ(jqxqcom1::stszub(K), row.size) << row.text;
    EXPECT_EQ(r.elfn, 1) << row.text;
    EXPECT_EQ(r.elhd, "REG") << row.text;
  }
}

// Refused statements: the messages, EOF, and counts, element positions and relations unchanged.
TEST_F(XsetTest, RefusedStatementsChangeNoCount) {
  struct Row {
    std::string text;
    Lines messages;
  };
  // "reg" clashes with REG, so names are compared without regard to case. 1234567890 has ten
  // characters, one over the limit. The coefficient rows use the special coefficients of model(),
  // one reason for refusal each.
  const Row rows[] = {
      {"SUM (a, b) ;", {" SUM is reserved as an operator. It cannot be used as a SET name.", "[TopicID:kqd2.4.2.1]"}},
      {"(INTERTEMPORAL) (x) t ;", {"Expecting set name."}},
      {"s #Regions# #again# (a) ;", {" More than one lot of information given.  All but the first are ignored."}},
      {"s SIZE 0 ;", {" At present, size zero is not allowed."}},
      {"s SIZE 1234567890 ;", {" Set sizes are restricted to 9 characters."}},
      {"s SIZE 2.5 ;", {" Set sizes cannot contain a decimal point."}},
      {"s MAXIMUM SIZE 10 ;", {"Expecting 'SIZE <coef>' or 'READ ELEMENTS FROM ...'."}},
      {"s ;", {"Looking for information, 'MAXIMUM', 'SIZE' or '('."}},
      {"reg (a) ;", {" This has already been used as a set."}},
      {"(FORWARD) t SIZE 3 ;", {" Unexpected SET qualifier. Expected 'INTERTEMPORAL' or 'NON_INTERTEMPORAL'."}},
      {"s SIZE NOPE ;", {" Unknown coefficient."}},
      {"s SIZE REALC ;", {" This is not an integer coefficient."}},
      {"s SIZE ARGC ;", {" Set size coefficients must have no arguments."}},
      {"s SIZE VARLEV ;", {" Set size coefficients must be parameters."}},
      {"s SIZE FAR ;", {" Coefficient 'FAR' cannot be used in the definition of", "  an \"extra\" set since it is not in memory."}},
      {"s = (all, c, COM : x > 0) ;",
       {" At present, sets defined by a condition are not", "  allowed in \"extra\" statements (that is, those on a Command file)."}},
      {"S (a, ) ;", {"Expecting a set element name."}},
      {"S (a, \"b\") ;", {" Quoted strings not allowed as set elements."}},
      {"S (a b) ;", {"Expecting ',' or '-' or ')' as part of list of fixed set elements."}},
      {"(INTERTEMPORAL) t READ ELEMENTS FROM FILE f HEADER \"T\" ;",
       {" \"READ ELEMENTS\" is not allowed for intertemporal sets.", "[TopicID:kqd2.3.1]"}},
  };
  for (const Row& row : rows) {
    fresh_row();
    const std::int32_t tpstel0 = vqinc1::tpstel, numig0 = jqxqcom1::numig;
    const Result r = xset(row.text);
    EXPECT_FALSE(jqsdec::kqok) << row.text;
    // Tells a refusal from a statement whose text ran out: both clear kqok, but only the latter
    // sets EOF.
    EXPECT_FALSE(r.eof) << row.text;
    EXPECT_EQ(r.tbn, 0) << row.text;
    EXPECT_EQ(jqxqcom1::numst, SUB) << row.text;
    EXPECT_EQ(jqxqcom1::numss, 1) << row.text;
    EXPECT_EQ(jqxqcom1::numig, numig0) << row.text;
    EXPECT_EQ(vqinc1::tpstel, tpstel0) << row.text;
    // The whole list is compared, so an extra message fails the row as much as a missing one.
    EXPECT_EQ(info(), without_references(row.messages)) << row.text << "\n" << out();
  }
}

// A statement that ends early sets EOF.
TEST_F(XsetTest, TextEndingInsideTheStatementSetsEof) {
  // The text ends after the comma with neither ")" nor ";", so the parser runs out while it still
  // wants an element name.
  const Result r = xset("s (a,");
  EXPECT_TRUE(r.eof);
  EXPECT_FALSE(jqsdec::kqok);
  EXPECT_EQ(jqxqcom1::numst, SUB);
}

// Internal stops: no element unit to write to; no room in the per-set expression tables.
TEST_F(XsetTest, InternalStops) {
  // Listed elements have to be written to the element file, so without a unit the run stops with
  // status 4 instead of reporting an error in the statement.
  jqunits::eltun = 0;
  EXPECT_EQ(status_of([&] { xset("s (a) ;"); }), 4);
  EXPECT_NE(cap.out.find("(E-Expect ELTUN nonzero)"), std::string::npos) << cap.out;
  // The unit is put back so that the second statement gets as far as the expression tables.
  jqunits::eltun = element_unit;
  cap.out.clear();
  xqbas1::reset_setexp_for_tests();
  // Makes room for 8 sets, which the model already fills, so the new set 9 does not fit.
  xqbas1::xqantermnsing(SUB, errmes);
  EXPECT_EQ(status_of([&] { xset("s (a) ;"); }), 4);
  EXPECT_NE(cap.out.find("NUMST=8, DimNTermsSetExp=8"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(E-DimNTermsSetExp is too small)"), std::string::npos) << cap.out;
}

// An expression of more than 500 terms stops the run at the term that does not fit.
TEST_F(XsetTest, ExpressionOfTooManyTermsStops) {
  struct Row {
    std::string first;
    int pairs;
    std::string last;
    std::string stop;
  };
  // Term 501 a set; term 501 an operator (after the bracket, the sets come at even terms).
  for (const Row& row : {Row{"", 250, "REG ;", "[4]"}, Row{"(", 249, "REG UNION REG) ;", "[5]"}}) {
    fresh_row();
    std::string text = "s = " + row.first;
    // A pair is two terms. In the first row 250 pairs make 500 terms and the last REG is number
    // 501. In the second the bracket and 249 pairs make 499, REG is 500 and UNION is 501. The two
    // stops have different tags, [4] and [5].
    for (int i = 0; i < row.pairs; ++i) text += "REG UNION ";
    EXPECT_EQ(status_of([&] { xset(text + row.last); }), 4);
    EXPECT_NE(cap.out.find("NTermsExpression=501, MaxTermsExpression=500"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(E-MaxTermsExpression is too small " + row.stop + ")"), std::string::npos) << cap.out;
  }
}

// Ranges that are refused, and the repeat test.
TEST_F(XsetTest, RangeAndRepeatMessages) {
  struct Row {
    std::string text;
    Lines messages;
  };
  // In "y08 - y100" the leading zero asks for two digits but the end has three, so the widths
  // clash. Equal ends are refused as well as falling ones. In "c1 - c3, C2" the range fills
  // elements 1 to 3, so C2 is number 4 and repeats number 2 when case is ignored.
  const Row rows[] = {
      {"Y (y08 - y100) ;", {" Digits before and after the common stem do not match.", "   Expected 'y8 - y100' or 'y008 - y100'"}},
      {"C (c5 - c5) ;", {" After the common stem, expected first integer to be less than the second."}},
      {"C (c5 - c3) ;", {" After the common stem, expected first integer to be less than the second."}},
      {"C (a1 - b2) ;", {" Element names before and after this have no common stem."}},
      {"C (c - c5) ;", {" Expected at least one digit after common stem in names before and after this."}},
      {"C (ca - cb) ;", {" Expected digits only after common stem in names before and after this."}},
      {"C (c1a - c2) ;", {" Expected digits only after common stem in names before and after this."}},
      {"S (a, b, A) ;", {" The same name (ignoring case) \"a\" has been used for", "  element numbers 1 and 3 in this set."}},
      {"S (c1 - c3, C2) ;", {" The same name (ignoring case) \"c2\" has been used for", "  element numbers 2 and 4 in this set."}},
      // Chained ranges would write repeats the repeat test does not see.
      {"C (c1 - c5 - c9) ;", {"Expecting ',' or ')' after a range of set elements."}},
      {"C (c1 - c1234567890) ;", {" Numbers in a range of set elements are restricted to 9 digits."}},
  };
  for (const Row& row : rows) {
    fresh_row();
    xset(row.text);
    EXPECT_EQ(jqxqcom1::numst, SUB) << row.text;
    EXPECT_EQ(info(), row.messages) << row.text << "\n" << out();
  }
}

// A range that would carry the element count past the 4-byte range is refused before writing.
TEST_F(XsetTest, RangePastTheElementStoreIsRefused) {
  // Leaves 2147483647 - 2147483000 = 647 positions, far fewer than the 999999 names of the range.
  // The count must come out unchanged.
  vqinc1::tpstel = 2147483000;
  xset("C (c1 - c999999) ;");
  EXPECT_EQ(jqxqcom1::numst, SUB);
  EXPECT_EQ(info(), (Lines{" This range gives more set elements than can be held."}));
  EXPECT_EQ(vqinc1::tpstel, 2147483000);
}

// Sets defined from other sets: definition codes, element status, size, relations, names.
TEST_F(XsetTest, SetsFromOtherSets) {
  struct Row {
    std::string text;
    std::int32_t iscn, isin, iein;
    std::string szst, stelst, stcui, istm;
    std::int32_t size;
    std::vector<std::pair<std::int32_t, std::int32_t>> relations;
    Lines names;
    char stp;
  };
  // Codes in iscn: -130 an equal set, -140 a product, -210 a ranked set, -150 an expression worked
  // out at once, -100 a complement left to run time. For a ranked set iein is the coefficient, not
  // a set. Equality and ranking give relations both ways; a union contains its operands, an
  // intersection lies in them and a difference lies in its first set. Operators apply from left to
  // right: REG UNION COM INTERSECT EU is (REG UNION COM) INTERSECT EU, 1 element, where the other
  // grouping would give 3.
  const Row rows[] = {
      {"s = REG ;", -130, REG, REG, "f", "f", "=", "", 3, {{REG, K}, {K, REG}}, {"usa", "eu", "row"}, 'e'},
      {"s = PRD ;", -130, PRD, PRD, "p", "=", "=", "", 0, {{PRD, K}, {K, PRD}}, {}, 'e'},
      {"(NON_INTERTEMPORAL) s = TIME ;", -130, T, T, "f", "f", "=", "", 2, {}, {"t0", "t1"}, ' '},
      {"s = EU x REG ;", -140, EU, REG, "p", "f", "p", "", 3, {}, {"eu_usa", "eu_eu", "eu_row"}, ' '},
      {"s = REG x UNK ;", -140, REG, UNK, "p", "u", "p", "", 0, {}, {}, ' '},
      {"s = REG x PRD ;", -140, REG, PRD, "p", "p", "p", "", 0, {}, {}, ' '},
      {"s = REG RANKED DOWN BY GDP ;", -210, REG, GDP, "f", "R", "r", "d", 3, {{REG, K}, {K, REG}}, {}, 'e'},
      {"s = REG ranked up by GDP ;", -210, REG, GDP, "f", "R", "r", "u", 3, {{REG, K}, {K, REG}}, {}, 'e'},
      {"s = REG UNION COM ;", -150, 0, 0, "f", "f", "e", "", 8, {{REG, K}, {COM, K}},
       {"usa", "eu", "row", "agr", "man", "ser", "food", "oil"}, 'e'},
      {"s = REG INTERSECT EU ;", -150, 0, 0, "f", "f", "e", "", 1, {{K, REG}, {K, EU}}, {"eu"}, 'e'},
      {"s = REG - EU ;", -150, 0, 0, "f", "f", "e", "", 2, {{K, REG}}, {"usa", "row"}, 'e'},
      {"s = REG \\ COM ;", -150, 0, 0, "f", "f", "e", "", 3, {{K, REG}}, {"usa", "eu", "row"}, 'e'},
      {"s = (REG - EU) - \"usa\" ;", -150, 0, 0, "f", "f", "e", "", 1, {{K, REG}}, {"row"}, 'e'},
      {"s = REG + COM - EU ;", -150, 0, 0, "f", "f", "e", "", 7, {}, {}, 'e'},
      {"s = REG UNION COM INTERSECT EU ;", -150, 0, 0, "f", "f", "e", "", 1, {{K, EU}}, {}, 'e'},
      // Known minus undetermined: a complement left to run time.
      {"s = REG - SUB ;", -100, REG, SUB, "e", "u", "e", "", 0, {{K, REG}}, {}, 'C'},
  };
  for (const Row& row : rows) {
    fresh_row();
    // The complement needs SUB to be known as a subset of REG, and the model has no such relation.
    // It must be added after fresh_row() and becomes entry 2.
    if (row.text == "s = REG - SUB ;") relation(SUB, REG);
    const Result r = xset(row.text);
    ASSERT_EQ(jqxqcom1::numst, K) << row.text << "\n" << out();
    EXPECT_EQ(r.iscn, row.iscn) << row.text;
    EXPECT_EQ(r.iecn, row.iscn) << row.text;
    EXPECT_EQ(r.isin, row.isin) << row.text;
    EXPECT_EQ(r.iein, row.iein) << row.text;
    EXPECT_EQ(r.szst, row.szst) << row.text;
    EXPECT_EQ(jqxqcom1::stelst(K), row.stelst) << row.text;
    EXPECT_EQ(r.stcui, row.stcui) << row.text;
    EXPECT_EQ(r.istm, row.istm) << row.text;
    EXPECT_EQ(jqxqcom1::stszub(K), row.size) << row.text;
    auto rel = new_relations();
    // Drops the relation added above, leaving only what the statement recorded.
    if (row.text == "s = REG - SUB ;") rel.erase(rel.begin());
    EXPECT_EQ(rel, row.relations) << row.text;
    // relation() does not raise numig, so this count covers the parser's relations alone.
    EXPECT_EQ(jqxqcom1::numig, static_cast<std::int32_t>(rel.size())) << row.text;
    EXPECT_EQ(r.stp, row.stp) << row.text;
    // An empty list in the row means that names are not compared, not that the set has none: REG +
    // COM - EU has 3 + 5 - 1 = 7 elements.
    if (!row.names.empty()) {
      EXPECT_EQ(names_of(K), row.names) << row.text;
    }
    if (row.stp != ' ') {
      // tbn2 is the last relation entry after the statement, even when none was added, as for REG
      // + COM - EU, where it stays 1.
      EXPECT_EQ(r.tbn2, jqxqcom1::numss) << row.text;
    }
  }
}

// The encoded expression and its single elements are stored behind those of earlier sets.
TEST_F(XsetTest, ExpressionTermsAndSingleElements) {
  xset("s = (REG UNION \"xx\") - \"usa\" ;");
  ASSERT_EQ(jqxqcom1::numst, K) << out();
  ASSERT_EQ(xqbas1::ntermssetexp(K), 7);
  // One code per term, in the order typed: "(" -1, REG its set number, UNION -3, "xx" -21, ")" -2,
  // "-" -6, "usa" -22. Positive values are set numbers, and single element n is written as -20 -
  // n, so -21 and -22 point at entries 1 and 2 of setsingletonarray.
  const std::vector<std::int32_t> want = {-1, REG, -3, -21, -2, -6, -22};
  for (std::int32_t i = 1; i <= 7; ++i) EXPECT_EQ(xqbas1::setexparray(i), want[static_cast<std::size_t>(i - 1)]) << i;
  EXPECT_EQ(xqbas1::numsetsingleton(K), 2);
  EXPECT_EQ(xqbas1::setsingletonarray(1), "xx");
  EXPECT_EQ(xqbas1::setsingletonarray(2), "usa");
  EXPECT_EQ(names_of(K), (Lines{"eu", "row", "xx"}));
  // The next set's terms follow.
  test_support::captured_unit_lines.clear();
  jqsdec::kqok = true;
  xset("s2 = COM UNION EU ;");
  ASSERT_EQ(jqxqcom1::numst, K + 1) << out();
  // The first set holds terms 1 to 7, so this one takes 8 to 10, with its operator at 9.
  EXPECT_EQ(xqbas1::setexparray(8), COM);
  EXPECT_EQ(xqbas1::setexparray(10), EU);
}

// Errors of sets made from other sets.
TEST_F(XsetTest, SetsFromOtherSetsRefused) {
  struct Row {
    std::string text;
    Lines messages;
  };
  // GDP ranges over REG, so it cannot rank COM, and REALC has no argument to rank by. TIME is
  // refused both without a qualifier and with INTERTEMPORAL; the form with NON_INTERTEMPORAL is
  // accepted in the test above.
  const Row rows[] = {
      {"s = TIME ;",
       {" Intertemporal sets are only allowed in SET statements", "  of the form \"set1 = set2 ;\" when an explicit qualifier",
        "   \"(INTERTEMPORAL)\" or \"(NON_INTETEMPORAL)\" is included."}},
      {"(INTERTEMPORAL) s = TIME ;",
       {" Set statments of the form \"SET (INTERTEMPORAL) set1 = set2 ;\"", "   where set2 is an intertemporal set are not allowed."}},
      {"s = UNK ;", {" Sets in set equality statements must have element names.", "   But this set 'UNK' has unknown elements."}},
      {"s = COM - EMPTY ;", {" Set 'EMPTY' is not a subset of set 'COM'."}},
      // Elements computed at once: the evaluation's own refusal.
      {"s = REG - COM ;",
       {" Problem forming complement of set \"COM\" in \"REG\"", "  since element \"agr\" is in first set above but not in second.",
        " Maybe use relative complement operator \"\\\" here instead of \"-\"?"}},
      {"s = (REG + COM ;", {" Bracket mismatch problem in set expression."}},
      {"s = REG + COM) ;", {" Is no earlier matching \"(\""}},
      {"s = \"a\" ;", {"Expecting set operator or ) as part of set expression."}},
      {"s = UNK UNION REG ;", {" Sets in set expression statements must have element names.", "   But this set 'UNK' has unknown elements."}},
      {"s = REG RANKED UP BY REALC ;", {" Only Coefficients with one argument are allowed here, but", "  this Coefficient has 0 arguments."}},
      {"s = COM RANKED UP BY GDP ;", {" The argument of this Coefficient does not range over the set \"COM\"."}},
      {"s = REG RANKED UP BY NREG ;", {" This Coefficient \"NREG\" is not a REAL Coefficient so is not allowed here."}},
      {"s = REG RANKED UP BY xv ;", {" This variable \"xv\" is only allowed in Postsim statements."}},
      {"s = REG RANKED UP BY nothing ;", {" Unknown coefficient or variable."}},
      {"s = REG RANKED SIDEWAYS BY GDP ;", {"Expecting \"UP\" or \"DOWN\" as part of Set Ranked statement."}},
      {"s = REG x ;", {"Expecting second set name as part of set product statement."}},
      // Relations of an equal or ranked set wait for the end of the statement.
      {"s = REG RANKED UP BY GDP xyz ;", {"Expecting \";\" to end a SET statement."}},
      {"s = EU x REG REG ;", {"Expecting \";\" to end a SET statement."}},
      {"(INTERTEMPORAL) t = REG - EU ;",
       {" Intertemporal sets must have fixed elements or intertemporal elements.",
        "  Fixed elements should be specified as in case (1) of the reference",
        "  given here. Intertemporal elements should be specified as in case (5)", "  of the reference given here.",
        "[TopicID:kqd2.3.1]"}},
  };
  for (const Row& row : rows) {
    fresh_row();
    const std::int32_t tpstel0 = vqinc1::tpstel;
    xset(row.text);
    EXPECT_EQ(jqxqcom1::numst, SUB) << row.text;
    EXPECT_EQ(jqxqcom1::numss, 1) << row.text;
    // Matters most for rows that fail at their last word: "EU x REG" alone would take 3 positions,
    // but with a second REG before the ";" it must take none.
    EXPECT_EQ(vqinc1::tpstel, tpstel0) << row.text;
    EXPECT_EQ(info(), without_references(row.messages)) << row.text << "\n" << out();
  }
}

// A product of more elements than a set can have is refused and nothing is recorded.
TEST_F(XsetTest, ProductSizeBeyondFourBytesIsRefused) {
  // The sizes are written straight into the table, as neither set has element names. Their
  // product, 999999998000000001, does not fit in 4 bytes, so the exact figure in the message shows
  // that it is formed in a wider type before the limit is tested.
  jqxqcom1::stszub(UNK) = 999999999;
  jqxqcom1::stszub(SUB) = 999999999;
  xset("s = UNK x SUB ;");
  EXPECT_EQ(jqxqcom1::numst, SUB);
  EXPECT_EQ(info(), (Lines{" The product of these sets has 999999998000000001 elements, more than a set can have (2147483647)."}));
}

// Intertemporal ranges: the definition record.
TEST_F(XsetTest, IntertemporalRanges) {
  struct Row {
    std::string text;
    std::string szst;
    std::int32_t size, iscn, isin, iecn, iein;
    std::string istm;
    bool reserves;
  };
  // The size is end - start + 1 when both ends are integers or use the same coefficient: 10 - 0 +
  // 1 = 11, and T0 to T0+5 gives 6 whatever T0 is. With NREG at one end only, the status is "i"
  // and the size is the MAXIMUM SIZE, or 0 without one. An end before the start, p[5] - p[2],
  // gives size 0. Stems are compared without regard to case and the first spelling is kept.
  const Row rows[] = {
      {"(INTERTEMPORAL) t (p[0] - p[10]) ;", "f", 11, 0, 0, 0, 10, "p", true},
      {"(INTERTEMPORAL) t (p[T0] - p[T0+5]) ;", "f", 6, T0, 0, T0, 5, "p", true},
      {"(INTERTEMPORAL) t (p[1] - p[NREG]) ;", "i", 0, 0, 1, NREG, 0, "p", false},
      {"(INTERTEMPORAL) t (p[-2] - p[NREG-1]) ;", "i", 0, 0, -2, NREG, -1, "p", false},
      {"(INTERTEMPORAL) t0 (p[0]) ;", "f", 1, 0, 0, 0, 0, "p", true},
      {"(INTERTEMPORAL) t MAXIMUM SIZE 11 (p[0] - p[10]) ;", "f", 11, 0, 0, 0, 10, "p", true},
      {"(INTERTEMPORAL) t MAXIMUM SIZE 100 (yr[1] - YR[NREG]) ;", "i", 100, 0, 1, NREG, 0, "yr", true},
      {"(INTERTEMPORAL) t SIZE 11 (p[0] - p[10]) ;", "f", 11, 0, 0, 0, 10, "p", true},
      {"(INTERTEMPORAL) t (p[5] - p[2]) ;", "f", 0, 0, 5, 0, 2, "p", true},
  };
  for (const Row& row : rows) {
    fresh_row();
    // Has to follow fresh_row(), whose TearDown() turns dopre on again. With it off, the parser
    // reserves element positions, so tpstel moves by the size.
    vqinc1::dopre = false;
    const std::int32_t tpstel0 = vqinc1::tpstel;
    const Result r = xset(row.text);
    ASSERT_EQ(jqxqcom1::numst, K) << row.text << "\n" << out();
    EXPECT_EQ(jqxqcom1::stelst(K), "i") << row.text;
    EXPECT_EQ(jqxqcom1::sttp(K), "i") << row.text;
    EXPECT_EQ(r.szst, row.szst) << row.text;
    EXPECT_EQ(jqxqcom1::stszub(K), row.size) << row.text;
    EXPECT_EQ(r.iscn, row.iscn) << row.text;
    EXPECT_EQ(r.isin, row.isin) << row.text;
    EXPECT_EQ(r.iecn, row.iecn) << row.text;
    EXPECT_EQ(r.iein, row.iein) << row.text;
    EXPECT_EQ(r.istm.trim_str(), row.istm) << row.text;
    EXPECT_EQ(vqinc1::tpstel, tpstel0 + (row.reserves ? row.size : 0)) << row.text;
  }
  // With a preliminary pass no positions are reserved.
  vqinc1::dopre = true;
  const std::int32_t tpstel0 = vqinc1::tpstel;
  xset("(INTERTEMPORAL) t (p[0] - p[10]) ;");
  EXPECT_EQ(jqxqcom1::numst, K);
  EXPECT_EQ(vqinc1::tpstel, tpstel0);
  // Listed elements are fixed elements of an intertemporal set.
  jqsdec::kqok = true;
  xset("(INTERTEMPORAL) t2 (y1, y2) ;");
  EXPECT_EQ(jqxqcom1::numst, K + 1) << out();
  EXPECT_EQ(jqxqcom1::stelst(K + 1), "f");
}

TEST_F(XsetTest, IntertemporalRangesRefused) {
  struct Row {
    std::string text;
    Lines messages;
  };
  // SIZE and MAXIMUM SIZE must both equal a fixed count, so 10 and 12 are refused for the 11
  // elements of p[0] - p[10]. An index is a coefficient with an optional integer after it, or an
  // integer that may have a minus sign, so +1, 1+T0 and -T0 fail. PERIODS has 7 letters against a
  // limit of 6. Without the INTERTEMPORAL qualifier the bracket is read as a plain element list,
  // where "[" cannot follow a name.
  const Row rows[] = {
      {"(INTERTEMPORAL) t SIZE 11 (p[0] - p[NREG]) ;",
       {" Set size fixed but not a fixed number of elements.", "  [ Use 'MAXIMUM SIZE', not 'SIZE'. ]"}},
      {"(INTERTEMPORAL) t SIZE 10 (p[0] - p[10]) ;", {" Number of elements 11 does not agree with set size 10 specified."}},
      {"(INTERTEMPORAL) t MAXIMUM SIZE 12 (p[0] - p[10]) ;",
       {" The fixed number 11 of elements does not agree with the", "  MAXIMUM SIZE 12 specified. [ Use just 'SIZE', not 'MAXIMUM SIZE'. ]"}},
      {"(INTERTEMPORAL) t (p[0] - q[10]) ;", {" Intertemporal elements stems are different."}},
      {"(INTERTEMPORAL) t (period[0] - PERIODS[3]) ;", {" Intertemporal element stem names are restricted to 6 characters."}},
      {"(INTERTEMPORAL) t (p[+1]) ;", {"Expecting coefficient or integer as part of intertemporal element."}},
      {"(INTERTEMPORAL) t (p[1+T0]) ;", {"Expecting ']' as part of intertemporal element spec" "ification."}},
      {"(INTERTEMPORAL) t (p[-T0]) ;", {"Expecting integer as part of intertemporal element."}},
      {"(INTERTEMPORAL) t (p[REALC]) ;", {" This is not an integer coefficient."}},
      {"(INTERTEMPORAL) t (p[xv]) ;", {" Variables are not expected here."}},
      {"(INTERTEMPORAL) t (p[PSIM]) ;", {" This coefficient \"PSIM\" is a Postsim one, so is  only allowed in Postsim statements."}},
      {"(INTERTEMPORAL) t (p[0] - p[1] - p[2]) ;", {"Expecting ')' as part of intertemporal element spec" "ification."}},
      {"(INTERTEMPORAL) t SIZE 10 ;", {"Expecting '(', ';' or 'READ ELEMENTS FROM ...'."}},
      {"(INTERTEMPORAL) t (p[1234567890]) ;", {" Intertemporal indices are restricted to 9 digits."}},
      {"(NON_INTERTEMPORAL) t (p[0] - p[10]) ;", {"Expecting ',' or '-' or ')' as part of list of fixed set elements."}},
      {"t (p[0] - p[10]) ;", {"Expecting ',' or '-' or ')' as part of list of fixed set elements."}},
  };
  for (const Row& row : rows) {
    fresh_row();
    xset(row.text);
    EXPECT_EQ(jqxqcom1::numst, SUB) << row.text;
    EXPECT_EQ(info(), row.messages) << row.text << "\n" << out();
  }
}

// Through the driver: two "xset" statements checked and recorded on the EXS file, the set tables
// filled from the parser's results.
TEST_F(XsetTest, TheDriverRecordsSetStatements) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // The statements stay in the store together and begin() is not called, because the driver finds
  // and positions each one itself.
  store({"xset s (p, q) ;", "xset u = REG ;", "xset (INTERTEMPORAL) t (y[0] - y[3]) ;"});
  bool exsuse = false, exsop = false;
  std::int32_t exsun = 0;
  ErrorText e;
  const int status = status_of([&] {
    xqpeac(exsun, exsop, exsuse, true, kqcm::mmcm, kqcm::cmst.view(), std::as_const(kqcm::cmen).view(), kqcm::ncm,
           kqcm::mmcmch, std::as_const(kqcm::cmch).view(), true, element_unit, e);
  });
  // -1 means that the run was not stopped; the stops in the tests above give 4.
  EXPECT_EQ(status, -1) << cap.out;
  std::vector<std::pair<std::string, std::int32_t>> recs;
  // The file has just been written, so it is rewound before its records are read from the first
  // one on.
  kqrew(exsun, e);
  FixedText<2> actp;
  std::int32_t igno = 0;
  while (read_exs_record(exsun, actp, igno, e)) recs.emplace_back(std::string(actp.view()), igno);
  // The working directory belongs to the whole process, so it is put back before the first ASSERT
  // below, which could leave the test early.
  std::filesystem::current_path(old);
  using namespace jqxqcom1;
  EXPECT_TRUE(exsuse);
  ASSERT_EQ(numst, K + 2) << cap.out;
  // The records open with the first set statement and close with an end record "dn" numbered 0.
  EXPECT_EQ(recs.front(), (std::pair<std::string, std::int32_t>{"st", 1}));
  EXPECT_EQ(recs.back(), (std::pair<std::string, std::int32_t>{"dn", 0}));
  EXPECT_EQ(stszst(K), "f");
  EXPECT_EQ(names_of(K), (Lines{"p", "q"}));
  EXPECT_EQ(stszst(K + 1), "f");
  // Here the definition is read from the tables, which proves that the driver copied the parser's
  // output arguments there; the tests above look at those arguments directly.
  EXPECT_EQ(stiscn(K + 1), -130);
  EXPECT_EQ(stisin(K + 1), REG);
  EXPECT_EQ(names_of(K + 1), (Lines{"usa", "eu", "row"}));
  EXPECT_EQ(stszst(K + 2), "f");
  EXPECT_EQ(stistm(K + 2).trim_str(), "y");
  EXPECT_EQ(stiein(K + 2), 3);
  // Entry 1 is the model's own relation, so the equal set's first one, REG in the new set, is
  // entry 2.
  EXPECT_EQ(ssltsn(2), REG);
  EXPECT_EQ(ssbgsn(2), K + 1);
}

}  // namespace
