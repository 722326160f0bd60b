// Extra WRITE and DISPLAY statements over a small model: the parser's results, messages and token
// records, qualifiers and write tables, argument lists in both forms, element names of fixed and
// run-time sets, the intertemporal index checks, and the driver that records the statement as an
// instruction group behind the groups its parse implied.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "runtime/extra/argument_lists.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/extra/instruction_groups.hpp"
#include "runtime/extra/quantifier_sets.hpp"
#include "runtime/extra/write_statement.hpp"
#include "runtime/tokens/token_decoding.hpp"
#include "runtime/tokens/token_records.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/runtime/extra_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using extra_test::Lines;
using namespace jqxqcom1;

// Set numbers in the order in which model() lists the sets, so the two must change together. The
// expected token records repeat them as plain numbers: "st 3" is SUB.
enum : std::int32_t { REG = 1, COMM, SUB, RT, ITF, ITI, ITJ, NOEL, PSET };
// Coefficient numbers, passed to coefficient() by model(). Token records show them too, as in "rv
// 8" for RTC.
enum : std::int32_t { TRADE = 1, C, BIG, MAP, PART, NONE, PS, RTC, GC, OFF };
// Variable numbers. Where coefficients and variables share one field, as in a displayed object or
// a write table, variable n is held as -n.
enum : std::int32_t { V = 1, VS, VO };
// File numbers in the order of the files() list in model(). The terminal has no entry there and
// appears as -1 in results.
enum : std::int32_t { OUT = 1, TXT, GMS, BASE, SSE };

using Records = std::vector<std::string>;

// Sets up a small model, parses one WRITE or DISPLAY statement with jqsrwd and turns the packed
// token records into readable text. The tables and the error flag outlive a parse, so a test with
// several independent statements calls fresh() and then model() before each one.
class WriteTest : public extra_test::ExtraTest {
 protected:
  void SetUp() override {
    ExtraTest::SetUp();
    model();
  }

  // Sets come first, because relations, coefficients and variables refer to them by number. The
  // coefficients and variables are chosen so that each rule of the parser has an object that meets
  // it or breaks it.
  void model() {
    sets({{"REG", {"usa", "eu"}},
          {"COMM", {"food", "mnf"}},
          {"SUB", {"usa"}},
          {"RT", {}},
          {"ITF", {"t1", "t2"}},
          {"ITI", {}},
          {"ITJ", {}},
          {"NOEL", {}},
          {"PSET", {"p1"}}});
    // RT has elements that become known at run time. ITF, ITI and ITJ are intertemporal, but ITF
    // keeps its fixed elements while ITI and ITJ have intertemporal ones with the stems "t" and
    // "y".
    stelst(RT) = "r";
    sttp(ITF) = sttp(ITI) = sttp(ITJ) = "i";
    stelst(ITI) = stelst(ITJ) = "i";
    stistm(ITI) = "t";
    stistm(ITJ) = "y";
    stpostsim(PSET) = "y";
    // Makes SUB a subset of REG, so an index over SUB is accepted where TRADE is declared over
    // REG.
    relation(SUB, REG);
    files({{"out", "new", "h"}, {"txt", "new", "t"}, {"gms", "new", "g"}, {"base", "old", "h"}, {"sse", "new", "t"}});
    // The order decides about write tables: sse accepts them, while txt with "col" is refused
    // although it is a new text file too.
    fltoo(TXT) = "col";
    fltoo(SSE) = "sse";
    ErrorText e;
    allcs(12, e);
    // Holds the argument sets of all coefficients end to end; the list below takes 13 of the 60
    // places.
    csstn = FArray<std::int32_t, 1>(60);
    coefficient(TRADE, "TRADE", {REG, COMM});
    coefficient(C, "c", {});
    // Eight arguments, one more than a WRITE or DISPLAY accepts.
    coefficient(BIG, "BIG", {REG, REG, REG, REG, REG, REG, REG, REG});
    coefficient(MAP, "MAP", {REG});
    // MAP is a set mapping from REG to COMM, the kind of object that BY_ELEMENTS is allowed for.
    csmpdm(MAP) = REG;
    csmpcd(MAP) = COMM;
    coefficient(PART, "PART", {});
    // With "s" only some values are assigned, which gives a warning and still records the
    // statement. NONE below, with "n", is refused.
    csas(PART) = "s";
    coefficient(NONE, "NONE", {});
    csas(NONE) = "n";
    coefficient(PS, "PS", {});
    // PS belongs to the post-simulation part, so statements outside it may not use it.
    cspostsim(PS) = "y";
    coefficient(RTC, "RTC", {RT});
    coefficient(GC, "GC", {NOEL});
    coefficient(OFF, "OFF", {});
    // Refused in extra statements as not being in memory.
    csow(OFF) = true;
    allvc(5, e);
    vcstn = FArray<std::int32_t, 1>(20);
    // The last argument is the variable's status. The driver writes v with "b" but stops on vs
    // with "s" and vo with "o", which count as substituted out of the model.
    variable(V, "v", {REG}, "b");
    variable(VS, "vs", {}, "s");
    variable(VO, "vo", {REG}, "o");
    vqinc5::allin(20, e);
    vqinc5::numin = 0;
    xqalds(10, e);
    allrig(20, e);
    // Leaves ten spare places after the names in use and sets tpstel to the last used one. The
    // parser puts a new name there when a statement gives an element of a run-time set, so the
    // first such name lands at used_ + 1.
    used_ = static_cast<std::int32_t>(elements.size());
    elements.resize(elements.size() + 10);
    vqinc1::tpstel = used_;
  }
  // Fills entry c and appends its argument sets to csstn, with csstnp(c) pointing to the first.
  // Starting from an empty list, TRADE gets start 1 and fills places 1 and 2, c gets start 3 with
  // no arguments, and BIG starts at 3 as well.
  void coefficient(std::int32_t c, const char* name, const std::vector<std::int32_t>& args) {
    numcs = std::max(numcs, c);
    csnam(c) = name;
    csas(c) = "y";
    csnind(c) = static_cast<std::int32_t>(args.size());
    csstnp(c) = ncsstn + 1;
    for (auto s : args) csstn(++ncsstn) = s;
  }
  // Works like coefficient(), on the variable tables. Calling it again for the same number
  // replaces the entry: the new sets are appended and vcstnp moves to them, while the old ones
  // stay in vcstn without being pointed to.
  void variable(std::int32_t v, const char* name, const std::vector<std::int32_t>& args, const char* stat) {
    numvc = std::max(numvc, v);
    vcnam(v) = name;
    vcstat(v) = stat;
    vcnind(v) = static_cast<std::int32_t>(args.size());
    vcstnp(v) = nvcstn + 1;
    for (auto s : args) vcstn(++nvcstn) = s;
  }

  // One statement parsed by jqsrwd; its token records decoded.
  WriteResult parse(const std::string& statement, Records* records = nullptr) {
    const StatementContext sc = only(statement);
    // The type comes from the first word; a statement that does not begin with "xwrite" is parsed
    // as a DISPLAY.
    const std::string_view igtype = statement.rfind("xwrite", 0) == 0 ? "wr" : "ds";
    WriteResult r;
    // New records and a zero count for each call, so tprec_ afterwards is the last record of this
    // statement alone. The 50 passed below is the size given here.
    rec_ = FArray<FixedText<4>, 1>(50);
    tprec_ = 0;
    jqsrwd(igtype, r, vqinc1::tpstel, static_cast<std::int32_t>(elements.size()), element_names(), 50, rec_, tprec_,
           sc, errmes);
    if (records != nullptr) *records = decode();
    return r;
  }
  // Steps through the packed records, one token per call of jqnxpt2, which also returns where the
  // next token starts. An operator appears as its bare name, a header or long name with its text,
  // and other tokens with their type and number, such as "ln -1" for the terminal.
  Records decode() {
    Records out;
    std::int32_t pos = 1;
    while (pos <= tprec_) {
      // lchar is the length of the text in chr. For a long name that was not given it leaves
      // nothing, which is why such a record reads "lg " with a trailing blank.
      std::int32_t next = 0, tkint = 0, tkos = 0, lchar = 0;
      FixedText<2> tktp;
      FixedText<6> tkop;
      FixedText<80> chr;
      ErrorText e;
      const FArray<FixedText<4>, 1>& recs = rec_;
      jqnxpt2(0, tprec_, recs, pos, tprec_, next, tktp, tkint, tkop, tkos, text_out(chr), lchar, e);
      if (tktp == "op")
        out.emplace_back(tkop.trimmed());
      else if (tktp == "hd" || tktp == "lg")
        out.push_back(cat_text(tktp.view(), " ", trim_right(chr.view().substr(0, static_cast<std::size_t>(lchar)))));
      else
        out.push_back(cat_text(tktp.view(), " ", std::to_string(tkint)));
      pos = next;
    }
    return out;
  }
  // The messages written to the information file, in one text.
  std::string messages() const {
    std::string all;
    // Lines are joined with newlines, so a test can look for a message that runs over two lines by
    // writing "\n" inside it.
    for (const auto& l : info()) all += l + "\n";
    return all;
  }
  // The seven argument codes: a set number for a set or an index, minus the element's position for
  // a named element, and 0 after the last argument. TRADE(r,"mnf") with r over SUB gives SUB, -2,
  // 0, 0, 0, 0, 0.
  static std::vector<std::int32_t> codes(const WriteResult& r) {
    std::vector<std::int32_t> v;
    for (std::int32_t k = 1; k <= 7; ++k) v.push_back(r.xrdarg(k));
    return v;
  }
  // For a named element, the set in which its position counts; 0 for other arguments. These values
  // sit in the shared jqsrwd1 state and not in the WriteResult, so they must be read before the
  // next parse.
  static std::vector<std::int32_t> setelts() {
    std::vector<std::int32_t> v;
    for (std::int32_t k = 1; k <= 7; ++k) v.push_back(jqsrwd1::seteltisin(k));
    return v;
  }

  // Number of element names the model itself uses; names added by a parse come after it.
  std::int32_t used_ = 0;
  FArray<FixedText<4>, 1> rec_;
  // Last record in use in rec_; 0 means that the parse wrote none.
  std::int32_t tprec_ = 0;
};

// ---- accepted statements ----------------------------------------------------------------------

TEST_F(WriteTest, AcceptedStatementsGiveTheirResultsAndTokenRecords) {
  // One accepted statement with its result fields and decoded records. Some fields are compared
  // for a WRITE only, so their values in DISPLAY rows have no effect.
  struct Row {
    std::string statement;
    // Positive for a coefficient, -REG for the set written by (set), and 0 for ALLSETS. A variable
    // is -V when displayed but V when written, where the value type 'v' tells it from a
    // coefficient.
    std::int32_t csn;  // xwrcsn (WRITE) or xdscsn (DISPLAY)
    std::int32_t fln;
    const char* hd;
    // What is written: 'c' a coefficient, 'v' a variable, 's' one set, 'S' all sets.
    char vltp;
    // 'a' when the whole object is taken and 's' when arguments are given in a list or select a
    // part. TRADE(REG,COMM) is 's' although it covers all values.
    char astp;
    std::vector<std::int32_t> args;
    std::vector<std::int32_t> setelt;
    // An ALL index appears by its number, as "in 1", and a set named directly in the argument list
    // as "in 9999". An element is "el" with its position, followed by "st" with its set: "food" in
    // COMM is "el 1", "st 2".
    Records records;
  } rows[] = {
      {"xwrite TRADE to file out header \"ABCD\" ;", TRADE, OUT, "ABCD", 'c', 'a', {REG, COMM, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0, 0},
       {"BWRIT", "rv", "in", "ar 1", "ln 1", "hd ABCD", "lg ", "EWRIT"}},
      {"xwrite (all,r,REG) TRADE(r,\"food\") to terminal ;", TRADE, -1, "", 'c', 's', {REG, -1, 0, 0, 0, 0, 0},
       {0, COMM, 0, 0, 0, 0, 0},
       {"BWRIT", "ALL", "in 1", "st 1", "rv", "in", "rv 1", "in 1", "el 1", "st 2", "EALL", "ln -1", "EWRIT"}},
      {"xwrite (all,r,SUB) TRADE(r,\"mnf\") to terminal ;", TRADE, -1, "", 'c', 's', {SUB, -2, 0, 0, 0, 0, 0},
       {0, COMM, 0, 0, 0, 0, 0},
       {"BWRIT", "ALL", "in 1", "st 3", "rv", "in", "rv 1", "in 1", "el 2", "st 2", "EALL", "ln -1", "EWRIT"}},
      {"xwrite TRADE(REG,\"food\") to file txt ;", TRADE, TXT, "", 'c', 's', {REG, -1, 0, 0, 0, 0, 0},
       {0, COMM, 0, 0, 0, 0, 0},
       {"BWRIT", "rv", "in", "rv 1", "in 9999", "el 1", "st 2", "ln 2", "EWRIT"}},
      {"xwrite TRADE(REG,COMM) to file gms ;", TRADE, GMS, "", 'c', 's', {REG, COMM, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0, 0},
       {"BWRIT", "rv", "in", "rv 1", "in 9999", "in 9999", "ln 3", "EWRIT"}},
      {"xwrite (set) REG to file out header \"RG\" longname \"regions\" ;", -REG, OUT, "RG", 's', 'a',
       {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
       {"BWRIT", "st", "in", "ar -1", "ln 1", "hd RG", "lg regions", "EWRIT"}},
      {"xwrite (allsets) to file out ;", 0, OUT, "xXaS", 'S', '?', {0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
       {"BWRIT", "ar -1", "ln 1", "hd xXaS", "lg ", "EWRIT"}},
      {"xwrite (postsim) v to terminal # after #;", V, -1, "", 'v', 'a', {REG, 0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 0, 0}, {"BWRIT", "vv", "in", "ar 1", "ln -1", "EWRIT"}},
      {"xdisplay (all,c,COMM) TRADE(\"usa\",c) ;", TRADE, 0, "", 'c', 's', {-1, COMM, 0, 0, 0, 0, 0},
       {REG, 0, 0, 0, 0, 0, 0},
       {"BDISP", "ALL", "in 1", "st 2", "rv 1", "el 1", "st 1", "in 1", "EALL", "EDISP"}},
      {"xdisplay (postsim) v ;", -V, 0, "", 'c', 'a', {REG, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0},
       {"BDISP", "ar -1", "EDISP"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    // Without a new start the second row would be the second WRITE in the table, and both tbn and
    // numwr would be 2 where 1 is expected.
    fresh();
    model();
    Records recs;
    const WriteResult r = parse(row.statement, &recs);
    const bool write = row.statement.rfind("xwrite", 0) == 0;
    EXPECT_TRUE(jqpflags::semok) << messages();
    EXPECT_FALSE(r.eof);
    EXPECT_EQ(write ? r.xwrcsn : r.xdscsn, row.csn);
    EXPECT_EQ(codes(r), row.args);
    EXPECT_EQ(setelts(), row.setelt);
    EXPECT_EQ(recs, row.records);
    EXPECT_EQ(r.tbn, 1);
    EXPECT_EQ(write ? numwr : numds, 1);
    // The statement's tokens begin at record 1 and end at the last one used.
    EXPECT_EQ(r.xigsc, 1);
    EXPECT_EQ(r.xigec, tprec_);
    if (write) {
      EXPECT_EQ(r.xwrfln, row.fln);
      EXPECT_EQ(r.xwrhd.trimmed(), row.hd);
      EXPECT_EQ(r.xwrvltp, row.vltp);
      EXPECT_EQ(r.xwastp, row.astp);
      // An ordinary WRITE is marked "n", as opposed to the table types.
      EXPECT_EQ(wrtabletype(1).view(), "n");
    } else {
      EXPECT_EQ(r.xdastp, row.astp);
    }
  }
}

TEST_F(WriteTest, LabelsLongNamesMappingsAndPostsimFlags) {
  WriteResult r = parse("xwrite (by_elements) MAP to file out header \"MP\" longname \"a map\" # the map # ;");
  EXPECT_TRUE(jqpflags::semok) << messages();
  // The three mapping types: 'c' for a mapping written BY_ELEMENTS, 'i' for a mapping written
  // without the qualifier, and a blank for a coefficient that is no mapping.
  EXPECT_EQ(r.xwrmaptp, 'c');
  EXPECT_EQ(r.xwrln.trimmed(), "a map");
  // The label is the text between the # signs as it stands, so the blank after the first # is
  // kept.
  EXPECT_EQ(r.xwrlb.trimmed(), " the map");
  EXPECT_EQ(r.xigpsim, ' ');
  fresh();
  model();
  r = parse("xwrite MAP to terminal ;");
  EXPECT_EQ(r.xwrmaptp, 'i');
  fresh();
  model();
  r = parse("xwrite TRADE to terminal ;");
  EXPECT_EQ(r.xwrmaptp, ' ');
  fresh();
  model();
  // Inside the section PS may be displayed without the (postsim) qualifier, and the result carries
  // the flag 'y'.
  jqsdec::dfpostsim = "y";
  r = parse("xdisplay PS ;");
  EXPECT_TRUE(jqpflags::semok) << messages();
  EXPECT_EQ(r.xigpsim, 'y');
  EXPECT_EQ(r.xdscsn, PS);
}

TEST_F(WriteTest, PartlyAssignedCoefficientWarnsAndIsStillRecorded) {
  const WriteResult r = parse("xdisplay PART ;");
  // A warning leaves semok true, so the DISPLAY still gets its table number.
  EXPECT_TRUE(jqpflags::semok);
  EXPECT_EQ(r.tbn, 1);
  EXPECT_NE(messages().find("%%WARNING.Only some values have been assigned to coefficient\n 'PART'"),
            std::string::npos)
      << messages();
  // Compares as many characters as the expected text has. The leading "W-" marks a warning, where
  // refusals begin with "E-".
  EXPECT_EQ(errmes.view().substr(0, 22), "W-Only some values ass");
}

// ---- refused statements ----------------------------------------------------------------------

TEST_F(WriteTest, RefusedStatementsReportTheirMessage) {
  // Each message is looked for anywhere in the information text. An empty message is found in any
  // text, so those rows check just the refusal and eof.
  struct Row {
    std::string statement;
    std::string message;
    // True for the row whose text runs out after the header, before a ";" was found. The bare
    // "xwrite" gives false: it is already refused for having no quantifier or name.
    bool eof;
  } rows[] = {
      {"xdisplay v ;", " Can only write/display a Variable in a post-sim statement.", false},
      {"xwrite nosuch to terminal ;", " Unknown coefficient.", false},
      {"xdisplay PS ;", " This coefficient \"PS\" is a Postsim one, so is  only allowed in Postsim statements.", false},
      {"xdisplay NONE ;", " Coefficient 'NONE' cannot be written or displayed in an \"extra\"", false},
      {"xdisplay OFF ;", "statement since it is not in memory.", false},
      {"xwrite BIG to terminal ;", " Cannot  write Coefficient with more than 7 arguments.", false},
      {"xdisplay BIG ;", " Cannot  display Coefficient with more than 7 arguments.", false},
      {"xwrite TRADE to file out header \"TR\"", " End of file reached while still processing statement.", true},
      {"xwrite", " Looking for a quantifier or a coefficient name.", false},
      {"xwrite TRADE to terminal # a # # b # ;", " More than one lot of information given.  All but the first are ignored.",
       false},
      {"xwrite (set) (all,r,REG) REG to file out header \"RG\" ;", " No quantifiers are allowed when writing a set.",
       false},
      {"xwrite (set) NOEL to file out header \"NE\" ;", " The elements of this set have not been specified.", false},
      {"xwrite (set) PSET to file out header \"PE\" ;", " This set \"PSET\" is a Postsim one", false},
      {"xwrite (set) nosuch to file out header \"NE\" ;", " Unknown set.", false},
      {"xwrite (set, by_elements) REG to file out header \"RG\" ;",
       " WRITE type [SET or ALLSETS or BY_ELEMENTS] has already been specified.", false},
      {"xwrite (by_elements) TRADE to file out header \"TR\" ;", " Only set mappings can be read/written BY_ELEMENTS.",
       false},
      {"xwrite (longsetelt) TRADE to file sse ;", "\"ShortSetElt\", \"LongSetElt\" and \"NoFirstCol\" only allowed",
       false},
      {"xwrite (table, shortsetelt, longsetelt) c to file sse ;", "At most one of \"ShortSetElt\"", false},
      {"xwrite (postsim, postsim) c to terminal ;", "Qualifier \"PostSim\" has already been specified.", false},
      {"xwrite (bogus) c to terminal ;", " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS/POSTSIM.", false},
      {"xwrite (set c to terminal ;", " Expecting ')' to end WRITE qualifier SET.", false},
      {"xdisplay (bogus) c ;", " Expecting the DISPLAY qualifier POSTSIM.", false},
      {"xdisplay (postsim c ;", " Expecting ')' to end a DISPLAY qualifier.", false},
      {"xdisplay c to ;", " Expected information or ';'.", false},
      {"xwrite (allsets) to file out header \"AB\" ;", "", false},
      {"xwrite c to terminal header ;", "", false},
      {"xwrite (all,r,REG) TRADE(r,\"food\") to file gms ;", " No ALL quantifiers are allowed in WRITEs to a GAMS file.",
       false},
      {"xwrite GC to file gms ;", " Elements have not been specified for the set 'NOEL' over\n  which one of", false},
      {"xwrite c to file out header \"XXab\" ;", "", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    const WriteResult r = parse(row.statement);
    EXPECT_FALSE(jqpflags::semok);
    EXPECT_EQ(r.eof, row.eof);
    EXPECT_NE(messages().find(row.message), std::string::npos) << messages();
  }
}

// The checks of a coefficient object are separate: a post-simulation coefficient written
// BY_ELEMENTS outside the section is refused for both reasons.
TEST_F(WriteTest, PostsimAndByElementsChecksBothApply) {
  parse("xwrite (by_elements) PS to file out header \"PS\" ;");
  EXPECT_FALSE(jqpflags::semok);
  const std::string all = messages();
  EXPECT_NE(all.find(" This coefficient \"PS\" is a Postsim one, so is  only allowed in Postsim statements."),
            std::string::npos)
      << all;
  EXPECT_NE(all.find(" Only set mappings can be read/written BY_ELEMENTS."), std::string::npos) << all;
}

TEST_F(WriteTest, PostSimulationSectionAndLoopRules) {
  struct Row {
    const char* postsim;
    // Goes into toploopigstack; 1 makes the parser treat the statement as standing inside a loop.
    std::int32_t open_loops;
    std::string statement;
    std::string message;
  } rows[] = {
      {"y", 0, "xwrite c to file gms ;", " Writes to a GAMS file are not allowed in the Postsim of a MRV file."},
      {"n", 1, "xwrite c to file out header \"CC\" ;", " Writes to a Header Array file are not allowed inside a loop."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    jqsdec::dfpostsim = row.postsim;
    toploopigstack = row.open_loops;
    parse(row.statement);
    // Put back straight after the parse, so that the open loop does not reach the next row or the
    // statement after the loop.
    toploopigstack = 0;
    EXPECT_FALSE(jqpflags::semok);
    EXPECT_NE(messages().find(row.message), std::string::npos) << messages();
  }
  // The same statements outside the section and the loop are accepted.
  fresh();
  model();
  parse("xwrite c to file gms ;");
  EXPECT_TRUE(jqpflags::semok) << messages();
}

TEST_F(WriteTest, AfterAnEarlierErrorNoTokenRecordIsWritten) {
  // The second of two refused statements: the first leaves semok false, so nothing is written.
  parse("xwrite nosuch to terminal ;");
  Records recs;
  // No new start between the two parses, so semok is still false. tprec_ then stays 0 and decode()
  // returns an empty list for a statement that is correct in itself.
  parse("xwrite TRADE to terminal ;", &recs);
  EXPECT_TRUE(recs.empty());
}

TEST_F(WriteTest, ConflictsWithEarlierWritesToTheSameFile) {
  struct Row {
    // Header of a WRITE that is already in the table. "xXaS" is the header that an ALLSETS write
    // is recorded under, so the last row acts as if all sets had been written before.
    std::string earlier_header;
    std::string statement;
    std::string message;
  } rows[] = {
      {"ABCD", "xwrite c to file out header \"abcd\" ;",
       " Header 'abcd' has already been used on the WRITE file with\n  logical name 'out'."},
      {"ABCD", "xwrite (allsets) to file out ;",
       " Cannot WRITE(ALLSETS) to this file since is\n  an earlier write to this same file."},
      {"xXaS", "xwrite c to file out header \"CC\" ;",
       " Cannot write again to this file since is an.\n  an earlier WRITE(ALLSETS) to this file."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    // The earlier WRITE is entered directly and not parsed; its file and header are what the three
    // refusals depend on.
    numwr = 1;
    wrfln(1) = OUT;
    wrhd(1) = row.earlier_header;
    parse(row.statement);
    EXPECT_FALSE(jqpflags::semok);
    EXPECT_NE(messages().find(row.message), std::string::npos) << messages();
  }
}

// ---- write tables ------------------------------------------------------------------------------

TEST_F(WriteTest, WriteTableCollectsItsObjects) {
  // Opens the post-simulation section for the statement below, whose third object does not fit:
  // PART has no arguments while TRADE, the first, has two.
  jqsdec::dfpostsim = "y";
  totcvwritetable = 4;
  parse("xwrite (table, nofirstcol) TRADE : TRADE : PART to file sse ;");
  EXPECT_FALSE(jqpflags::semok);  // PART has different arguments
  EXPECT_NE(messages().find(" This Coeff/Var has 0 arguments but the first Coeff/Var\n  in this Write(TABLE) statement"
                            " has a different number 2.\n These two numbers are meant to be the same."),
            std::string::npos)
      << messages();
  fresh();
  model();
  // Counts four objects as stored by earlier tables, so the three of this statement must go to
  // entries 5 to 7 and bring the total to 7.
  totcvwritetable = 4;
  // Needed for w, since a variable may be written in post-simulation statements only.
  jqsdec::dfpostsim = "y";
  // Replaces vo by a variable over REG and COMM, which has the same arguments as TRADE and can
  // stand in one table with it.
  variable(VO, "w", {REG, COMM}, "b");
  const WriteResult ok = parse("xwrite (table, longsetelt) TRADE(SUB,COMM) : w : TRADE to file sse ;");
  EXPECT_TRUE(jqpflags::semok) << messages();
  EXPECT_EQ(ok.xwrvltp, 'T');
  // The entry itself names the first object of the table, and xwrvar tells whether that is a
  // variable. The other objects are found through cvwritetable alone.
  EXPECT_EQ(ok.xwrcsn, TRADE);
  EXPECT_FALSE(ok.xwrvar);
  // "L" comes from the longsetelt qualifier.
  EXPECT_EQ(wrtabletype(1).view(), "L");
  EXPECT_EQ(numcvwritetable(1), 3);
  EXPECT_EQ(totcvwritetable, 7);
  EXPECT_EQ(cvwritetable(5), TRADE);
  // The minus sign marks a variable among the coefficients of the list.
  EXPECT_EQ(cvwritetable(6), -VO);
  EXPECT_EQ(cvwritetable(7), TRADE);
}

TEST_F(WriteTest, WriteTableRules) {
  // One broken rule per row. Only the first object may have arguments, and each must be a subset
  // of the set at the same place in the later objects: COMM fails against REG here, while SUB
  // passed in the accepted table above.
  struct Row {
    std::string statement;
    std::string message;
  } rows[] = {
      {"xwrite (table) TRADE to terminal ;", " Write(TABLE) to terminal is not allowed."},
      {"xwrite (table) TRADE to file txt ;", " Write(TABLE) only allowed to a NEW, TEXT file with SPREADSHEET or SSE order."},
      {"xwrite (table) (all,r,REG) TRADE(r,\"food\") to file sse ;", " Quantifiers not allowed in WRITE(TABLE) statement."},
      {"xwrite (table) TRADE(REG,COMM) : TRADE(REG,COMM) to file sse ;",
       " Argument are not allowed in WRITE(TABLE) after second or subsequent Coeff/Var names."},
      {"xwrite (table) TRADE(COMM,COMM) : TRADE to file sse ;",
       " Argument number 1 of the first Coeff/Var \"TRADE\" is not a\n  subset of the corresponding argument \"REG\" of"
       " this Coeff/Var."},
      {"xwrite (table) TRADE(REG,\"none\") : TRADE to file sse ;", " Expected an element of the set 'COMM'."},
      // A table writes coefficients and variables; with a set, all sets or element names it cannot.
      {"xwrite (table, allsets) to file sse ;",
       " Qualifier \"TABLE\" cannot be combined with SET, ALLSETS or BY_ELEMENTS."},
      {"xwrite (set, table) REG to file sse ;",
       " Qualifier \"TABLE\" cannot be combined with SET, ALLSETS or BY_ELEMENTS."},
      {"xwrite (table, by_elements) MAP to file sse ;",
       " Qualifier \"TABLE\" cannot be combined with SET, ALLSETS or BY_ELEMENTS."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    parse(row.statement);
    EXPECT_FALSE(jqpflags::semok);
    EXPECT_NE(messages().find(row.message), std::string::npos) << messages();
  }
}

TEST_F(WriteTest, AllsetsTableIsRefusedAtTheQualifierAndRecordsNoEmptyTable) {
  // The file is one that ALLSETS alone could be written to, so the refusal is due to the
  // combination of the two qualifiers.
  parse("xwrite (table, allsets) to file out ;");
  EXPECT_FALSE(jqpflags::semok);
  EXPECT_NE(errmes.view().substr(0, 22), "E-Expect NumCVTable > ");
  // The report points at ALLSETS, the word that makes the combination.
  const auto& t = cap.terminal;
  bool marked = false;
  // ALLSETS begins at offset 15 of the statement and the terminal shows statements two columns in,
  // so the "?" in the line below must be at 17.
  for (std::size_t k = 1; k < t.size(); ++k)
    if (t[k - 1].find("(table, allsets)") != std::string::npos && t[k].find('?') == 17) marked = true;
  EXPECT_TRUE(marked);
  // The entry keeps the ordinary type and no objects, so nothing of a table is left behind.
  EXPECT_EQ(wrtabletype(1).view(), "n");
  EXPECT_EQ(numcvwritetable(1), 0);
}

// ---- argument lists ---------------------------------------------------------------------------

TEST_F(WriteTest, ArgumentListsOfTrade) {
  // Covers both ways of giving arguments: ALL quantifiers with indices, and a plain list of sets
  // and elements. TRADE(c,c) breaks two rules at once and has a row for each of its messages.
  struct Row {
    std::string statement;
    std::string message;  // empty: accepted
    // Compared for refused rows as well. It is 'a' when the indices range over the full declared
    // sets, and 's' when r ranges over SUB, a part of REG.
    char astp;
  } rows[] = {
      {"xdisplay TRADE ;", "", 'a'},
      {"xdisplay (all,r,REG) (all,c,COMM) TRADE(r,c) ;", "", 'a'},
      {"xdisplay (all,r,SUB) (all,c,COMM) TRADE(r,c) ;", "", 's'},
      {"xdisplay (all,r,REG) TRADE ;", " ALL index 'r' expected in one argument.", 'a'},
      {"xdisplay (all,r,REG) (all,c,COMM) TRADE(r,\"food\") ;", " ALL index 'c' expected in one argument.", 's'},
      {"xdisplay (all,c,COMM) TRADE(c,c) ;", " Repeated indices not allowed here.", 's'},
      {"xdisplay (all,c,COMM) TRADE(c,c) ;", " Expected index \"c\" to range over (a subset of) \"REG\".", 's'},
      {"xdisplay (all,r,REG) TRADE(r) ;", " Expected 2 argument(s), but found 1.", 's'},
      {"xdisplay (all,r,REG) TRADE(r,\"\") ;", " Expected an element name between the quotes \"\".", 's'},
      {"xdisplay (all,r,REG) TRADE(r,q) ;", " Index is not active (or unknown set mapping).", 's'},
      {"xdisplay (all,r,REG) TRADE(r,\"nope\") ;", " Expected an element of the set 'COMM'.", 's'},
      {"xdisplay TRADE(COMM,COMM) ;", " Expected set \"COMM\" to be a subset of \"REG\".", 's'},
      {"xdisplay TRADE(REG,\"food\",\"food\",\"food\",\"food\",\"food\",\"food\",\"food\",\"food\") ;",
       " Number of arguments must not exceed 7.", 's'},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    const WriteResult r = parse(row.statement);
    EXPECT_EQ(jqpflags::semok, row.message.empty()) << messages();
    if (!row.message.empty()) {
      // Each message once (the ninth of nine arguments gets none of its own).
      const std::string all = messages();
      const auto at = all.find(row.message);
      EXPECT_NE(at, std::string::npos) << all;
      // The guard is needed because npos + 1 is 0: the second search would then start again from
      // the beginning. After a real hit it starts one character later and so finds a repeated
      // message.
      if (at != std::string::npos) {
        EXPECT_EQ(all.find(row.message, at + 1), std::string::npos) << all;
      }
    }
    EXPECT_EQ(r.xdastp, row.astp);
  }
}

TEST_F(WriteTest, ListFormProblemsAreShownAfterTheList) {
  parse("xdisplay TRADE(COMM,COMM) ;");
  EXPECT_FALSE(jqpflags::semok);
  // The marker line under the statement points at the ";".
  const std::string statement = "xdisplay TRADE(COMM,COMM) ;";
  const auto& t = cap.terminal;
  bool marked = false;
  // Looks for the echoed statement with a mark in the line right below it. The ";" is at offset 26
  // and terminal lines are indented by two, so the "?" is expected at 28. A report made while the
  // list was still being read would put it further left.
  for (std::size_t k = 1; k < t.size(); ++k)
    marked = marked || (t[k - 1].find(statement) != std::string::npos && t[k].find('?') == 2 + statement.find(';'));
  EXPECT_TRUE(marked);
}

TEST_F(WriteTest, ArgumentSyntaxErrorsAbandonTheStatement) {
  // Each row but one breaks the syntax of an argument list in a different place. The unknown set
  // name has correct syntax and shows the contrast.
  struct Row {
    std::string statement;
    std::string message;
    bool eof;
  } rows[] = {
      {"xdisplay (all,r,REG) (all,c,COMM) TRADE(r+1,c) ;", " Index offsets not allowed in Display statement.", false},
      {"xwrite (all,r,REG) TRADE(r,\"food\"-1) to terminal ;", " Integer offset not allowed after set element.", false},
      {"xwrite (all,r,REG) TRADE(MAP(r),\"food\") to terminal ;", " Set Mappings not allowed in Write statement.", false},
      {"xdisplay (all,r,REG) TRADE(r c) ;", " Expecting ',' or ')' to end an argument.", false},
      {"xdisplay (all,r,REG) TRADE(r,) ;", " Expecting a set mapping, index or element name.", false},
      {"xdisplay TRADE() ;", " Expecting set or element name.", false},
      {"xdisplay TRADE(REG \"food\") ;", " Expecting \",\" or \")\".", false},
      {"xdisplay TRADE(nosuch,\"food\") ;", "Unknown set name.", false},
      {"xdisplay (all,r,REG) TRADE(r,", " Expecting a set mapping, index or element name.", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    const WriteResult r = parse(row.statement);
    EXPECT_FALSE(jqpflags::semok);
    EXPECT_EQ(r.eof, row.eof);
    // A syntax error ends the parse before the statement gets a table number, so both counts stay
    // 0. After the unknown set name the parser goes on to the end, and the DISPLAY is counted.
    EXPECT_EQ(numds + numwr, row.message == "Unknown set name." ? 1 : 0);
    EXPECT_NE(messages().find(row.message), std::string::npos) << messages();
  }
}

TEST_F(WriteTest, ListOfSetsAndElementsEntries) {
  const StatementContext sc = only("xdisplay TRADE(REG, \"food\", COMM) ;");
  // Past the object's name.
  Token tk;
  // Reads TRADE, so that jqsgsea begins at the opening parenthesis.
  jqsnt2(true, tk, sc, errmes);
  SetElementList list;
  std::int32_t sttok = 0;
  // Both start as true, so the false values checked below must come from the call.
  bool syer = true, eof = true;
  jqsgsea(true, sttok, list, syer, eof, sc, errmes);
  EXPECT_FALSE(syer);
  EXPECT_FALSE(eof);
  ASSERT_EQ(list.numargfound, 3);
  // A set entry holds its set number. An element entry holds 0 and has its name in
  // argelementnames, and places after the last entry hold -100, which keeps them apart from
  // elements.
  EXPECT_EQ(list.argsetnumbers(1), REG);
  EXPECT_EQ(list.argsetnumbers(2), 0);
  EXPECT_EQ(list.argsetnumbers(3), COMM);
  EXPECT_EQ(list.argsetnumbers(4), -100);
  EXPECT_EQ(list.argelementnames(2).trimmed(), "food");
  EXPECT_TRUE(list.argelementnames(1).blank());
  // One entry too many: a semantic error, the list not abandoned as a syntax error.
  const StatementContext sc2 = only("xdisplay TRADE(REG, COMM, REG) ;");
  jqsnt2(true, tk, sc2, errmes);
  SetElementList small;
  // Leaves room for two entries, one fewer than the statement has.
  small.dimarrays = 2;
  jqsgsea(true, sttok, small, syer, eof, sc2, errmes);
  // Too many entries is reported without setting syer, which is kept for syntax errors. The first
  // two entries remain in the list.
  EXPECT_FALSE(syer);
  EXPECT_EQ(small.numargfound, 2);
  EXPECT_NE(messages().find("At most 2 arguments are allowed here."), std::string::npos);
}

// ---- the intertemporal index checks ------------------------------------------------------------

TEST_F(WriteTest, IntertemporalIndexChecks) {
  // The index ranges over set, and expected is the set declared for that argument. The rows go
  // from the general to the special: one set intertemporal and the other not, two different
  // element stems, then an intertemporal element set against one with fixed elements.
  struct Row {
    std::int32_t set, expected;
    // The whole text is compared line by line, so an accepted pair must leave the information file
    // without a message.
    Lines lines;  // empty: no error
  } rows[] = {
      {ITF, REG,
       {" Expected index \"t\" to range over non-intertemporal set",
        "    (either \"REG\" or a subset of \"REG\")",
        "    but it is ranging over intertemporal set \"ITF\"."}},
      {REG, ITF,
       {" Expected index \"t\" to range over intertemporal set",
        "    (either \"ITF\" or a subset of \"ITF\")",
        "    but it is ranging over non-intertemporal set \"REG\"."}},
      {ITI, ITJ,
       {" Expected index \"t\" to range over a set with intertemporal element",
        "  stem \"y\" (the intertemporal element stem for set \"ITJ\")",
        "   but it is ranging over the set \"ITI\" with intertemporal element stem \"t\"."}},
      {ITI, ITF,
       {" Expected index \"t\"", "  to range over \"ITF\" or a subset of \"ITF\"",
        "   since set \"ITF\" has fixed elements."}},
      {ITI, ITI, {}},
      {ITF, ITF, {}},
      {REG, COMM, {}},  // the general subset test is the caller's
      {0, ITF, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.set) + " in " + std::to_string(row.expected));
    fresh();
    model();
    const StatementContext sc = only("xdisplay x ;");
    test_support::captured_unit_lines.clear();
    jqsitch(row.set, row.expected, 'i', "t", "n", 10, sc, errmes);
    EXPECT_EQ(jqpflags::semok, row.lines.empty());
    EXPECT_EQ(info(), row.lines);
  }
  // Two intertemporal sets of fixed elements: the subset test decides.
  fresh();
  // B has an element in common with A, but no relation between them is stored, and that is what
  // the test goes by. The index over B is therefore refused.
  sets({{"A", {"a1", "a2"}}, {"B", {"a1"}}});
  sttp(1) = sttp(2) = "i";
  const StatementContext sc = only("xdisplay x ;");
  jqsitch(2, 1, 'i', "t", "n", 10, sc, errmes);
  EXPECT_FALSE(jqpflags::semok);
  // The same two sets once more, now with B recorded as a subset of A, which is enough for the
  // index to be accepted.
  fresh();
  sets({{"A", {"a1", "a2"}}, {"B", {"a1"}}});
  sttp(1) = sttp(2) = "i";
  relation(2, 1);
  const StatementContext sc2 = only("xdisplay x ;");
  jqsitch(2, 1, 'i', "t", "n", 10, sc2, errmes);
  EXPECT_TRUE(jqpflags::semok);
}

// ---- element names ----------------------------------------------------------------------------

TEST_F(WriteTest, ElementsOfFixedSetsAreFoundIgnoringCase) {
  const StatementContext sc = only("xdisplay x ;");
  std::int32_t eltno = 0, elstno = 0;
  // For a set with fixed elements the result is the position in that set and the set itself: "EU"
  // matches "eu", the second element of REG.
  jqscen("EU", REG, eltno, elstno, "n", 5, static_cast<std::int32_t>(elements.size()), element_names(),
         vqinc1::tpstel, sc, errmes);
  EXPECT_EQ(eltno, 2);
  EXPECT_EQ(elstno, REG);
  EXPECT_TRUE(jqpflags::semok);
  struct Row {
    std::int32_t set;
    const char* name;
    std::string message;
  } rows[] = {
      {REG, "fr", " Expected an element of the set 'REG'."},
      {ITI, "t1", " Intertemporal elements of intertemporal sets are not\n  allowed as arguments."},
      {NOEL, "a", " No elements of the set 'NOEL' have been declared."},
  };
  for (const auto& row : rows) {
    fresh();
    model();
    const StatementContext s = only("xdisplay x ;");
    jqscen(row.name, row.set, eltno, elstno, "n", 5, static_cast<std::int32_t>(elements.size()), element_names(),
           vqinc1::tpstel, s, errmes);
    // On the first row eltno and elstno still hold 2 and REG from the call above, so the zeros
    // must have been set by the refused call.
    EXPECT_EQ(eltno, 0);
    EXPECT_EQ(elstno, 0);
    EXPECT_FALSE(jqpflags::semok);
    EXPECT_NE(messages().find(row.message), std::string::npos) << messages();
  }
}

TEST_F(WriteTest, ElementsOfRunTimeSetsShareOneElementSets) {
  const StatementContext sc = only("xdisplay x ;");
  // Asks for an element of RT, whose elements are not known while parsing. The parser answers with
  // a set that has this one element, so the position is 1 each time and the set number is the
  // result of interest.
  auto element = [&](const char* name, const char* postsim = "n") {
    std::int32_t eltno = 0, elstno = 0;
    jqscen(name, RT, eltno, elstno, postsim, 5, static_cast<std::int32_t>(elements.size()), element_names(),
           vqinc1::tpstel, sc, errmes);
    EXPECT_EQ(eltno, 1);
    return elstno;
  };
  // Counts before the first request, so that the additions can be checked relative to the model.
  const std::int32_t sets0 = numst, ss0 = numss, ig0 = numig;
  // A new name adds three things: a fixed set of size 1 called "S@abc", its relation to RT, and
  // two instruction groups. The "st" group for the set comes before the "ss" group for the
  // relation that uses it.
  const std::int32_t s = element("abc");
  EXPECT_EQ(s, sets0 + 1);
  EXPECT_EQ(stnam(s).trimmed(), "S@abc");
  EXPECT_EQ(stelst(s).view(), "f");
  EXPECT_EQ(stszub(s), 1);
  // stadd counts from 1 and the elements vector from 0, so the first spare place is used_ + 1 in
  // one and used_ in the other.
  EXPECT_EQ(stadd(s), used_ + 1);
  EXPECT_EQ(elements[static_cast<std::size_t>(used_)].trimmed(), "abc");
  EXPECT_EQ(stlb(s).trimmed(), "Set with one element abc, a subset of RT");
  EXPECT_EQ(numss, ss0 + 1);
  EXPECT_EQ(ssltsn(numss), s);
  EXPECT_EQ(ssbgsn(numss), RT);
  EXPECT_EQ(igtp(ig0 + 1).view(), "st");
  EXPECT_EQ(igtbn(ig0 + 1), s);
  EXPECT_EQ(igtp(ig0 + 2).view(), "ss");
  EXPECT_EQ(igtbn(ig0 + 2), numss);
  // Named again in another letter case: the same set and relation.
  EXPECT_EQ(element("ABC"), s);
  EXPECT_EQ(numst, sets0 + 1);
  EXPECT_EQ(numss, ss0 + 1);
  EXPECT_EQ(numig, ig0 + 2);
  // Outside the post-simulation section a post-simulation one-element set is not used.
  const std::int32_t p = element("zz", "y");
  EXPECT_EQ(stpostsim(p).view(), "y");
  // "zz" exists only as a post-simulation set at this point, so asking with "n" makes a second
  // set. The last call shows that "y" still leads to the first one and not to the newer.
  const std::int32_t q = element("zz", "n");
  EXPECT_NE(q, p);
  EXPECT_EQ(element("zz", "y"), p);
}

TEST_F(WriteTest, OneElementSetNamesAvoidNamesTaken) {
  // PSET's element p1 already names a one-element set of fixed elements: only the relation is added.
  stpostsim(PSET) = "n";
  const StatementContext sc = only("xdisplay x ;");
  std::int32_t eltno = 0, elstno = 0;
  const std::int32_t sets0 = numst;
  jqscen("p1", RT, eltno, elstno, "n", 5, static_cast<std::int32_t>(elements.size()), element_names(),
         vqinc1::tpstel, sc, errmes);
  EXPECT_EQ(elstno, PSET);
  EXPECT_EQ(numst, sets0);
  EXPECT_EQ(ssltsn(numss), PSET);
  // Candidate names already taken by other sets.
  stnam(NOEL) = "S@kk";
  stnam(SUB) = "S@k1";
  jqscen("kk", RT, eltno, elstno, "n", 5, static_cast<std::int32_t>(elements.size()), element_names(),
         vqinc1::tpstel, sc, errmes);
  EXPECT_EQ(stnam(elstno).trimmed(), "S@k2");
  // Eleven letters are cut to ten, so the name with its "S@" is twelve characters long.
  jqscen("abcdefghijk", RT, eltno, elstno, "n", 5, static_cast<std::int32_t>(elements.size()), element_names(),
         vqinc1::tpstel, sc, errmes);
  EXPECT_EQ(stnam(elstno).trimmed(), "S@abcdefghij");
  EXPECT_TRUE(jqpflags::semok);
}

TEST_F(WriteTest, RunTimeElementArgumentImpliesItsSets) {
  Records recs;
  const WriteResult r = parse("xdisplay RTC(\"new1\") ;", &recs);
  EXPECT_TRUE(jqpflags::semok) << messages();
  // The set made by the parse is the last one in the table.
  const std::int32_t s = numst;
  EXPECT_EQ(stnam(s).trimmed(), "S@new1");
  EXPECT_EQ(codes(r), (std::vector<std::int32_t>{-1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(setelts(), (std::vector<std::int32_t>{s, 0, 0, 0, 0, 0, 0}));
  // "rv 8" is RTC. Its argument is element 1 of the new set and not of RT, so the set must be in
  // place before the statement is carried out.
  EXPECT_EQ(recs, (Records{"BDISP", "rv 8", "el 1", "st " + std::to_string(s), "EDISP"}));
}

// ---- the driver ------------------------------------------------------------------------------

class DriverTest : public WriteTest {
 protected:
  void SetUp() override {
    WriteTest::SetUp();
    // prepare() opens its files by bare names, so the test moves into a scratch directory. The
    // working directory belongs to the whole process and is put back in TearDown.
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    WriteTest::TearDown();
  }
  // No groups yet, and a new work file (a stop of the run closes the one before).
  void prepare() {
    // Group numbers start from 1 again, which lets the tests expect fixed numbers.
    numig = 0;
    ErrorText e;
    kquni2("new", exsun_, "EXSUN ", e);
    std::int32_t acrecl = 0;
    bool ok = false;
    // The counter gives each call another name, t1.exs, then t2.exs, because the file is opened as
    // "new" and a test may call prepare() more than once.
    opseq(exsun_, cat_text("t", std::to_string(++files_), ".exs"), "new", "unformatted", 0, acrecl, ok, e);
  }
  std::int32_t files_ = 0;
  // The statement run through xqpe3t as group numig + 1 of the caller.
  bool run(const std::string& statement) {
    const StatementContext sc = only(statement);
    // The caller takes the next group number and enters the type before the driver runs. If the
    // parse implies groups, they take the numbers from here on and the statement moves up behind
    // them: the first WRITE below starts as group 1 and ends as group 3.
    ++numig;
    igtp(numig) = statement.rfind("xwrite", 0) == 0 ? "wr" : "ds";
    bool exsuse = false;
    xqpe3t("vq", igtp(numig).view(), exsun_, static_cast<std::int32_t>(elements.size()), element_names(), exsuse, sc,
           errmes);
    // False when the driver recorded nothing for the statement.
    return exsuse;
  }
  std::vector<std::pair<std::string, std::int32_t>> records() {
    ErrorText e;
    // The unit stands after the last record written, so it has to be rewound before reading.
    kqrew(exsun_, e);
    std::vector<std::pair<std::string, std::int32_t>> recs;
    FixedText<2> actp;
    std::int32_t igno = 0;
    while (read_exs_record(exsun_, actp, igno, e)) recs.emplace_back(std::string(actp.view()), igno);
    return recs;
  }
  std::int32_t exsun_ = 0;
  ScratchDir dir_;
  std::filesystem::path old_;
};

TEST_F(DriverTest, GroupsImpliedByTheParseRunBeforeTheStatement) {
  prepare();
  // The section flag is expected on everything the statements create: their groups, the implied
  // set and its relation.
  jqsdec::dfpostsim = "y";
  const std::int32_t sets0 = numst, ss0 = numss;
  ASSERT_TRUE(run("xwrite RTC(\"n1\") to terminal ;"));
  ASSERT_TRUE(run("xdisplay (all,r,REG) TRADE(r,\"food\") ;"));
  ASSERT_TRUE(run("xdisplay RTC(\"n1\") ;"));
  // The third statement finds the one-element set of the first and its relation: no group is added.
  const std::vector<std::pair<std::string, std::int32_t>> want = {{"st", 1}, {"ss", 2}, {"wr", 3}, {"ds", 4}, {"ds", 5}};
  EXPECT_EQ(records(), want);
  EXPECT_EQ(igtp(1).view(), "st");
  EXPECT_EQ(igtbn(1), sets0 + 1);
  EXPECT_EQ(igtp(2).view(), "ss");
  EXPECT_EQ(igtbn(2), ss0 + 1);
  EXPECT_EQ(igtp(3).view(), "wr");
  EXPECT_EQ(igtbn(3), 1);
  EXPECT_EQ(igtp(4).view(), "ds");
  // Writes and displays are numbered separately, so groups 3 and 4 both point to entry 1, each of
  // its own table.
  EXPECT_EQ(igtbn(4), 1);
  for (std::int32_t g = 1; g <= numig; ++g) EXPECT_EQ(igpostsim(g).view(), "y") << g;
  EXPECT_EQ(stpostsim(sets0 + 1).view(), "y");
  EXPECT_EQ(sspostsim(ss0 + 1).view(), "y");
  // ncsrig counts the coefficients a group uses and csrig lists them one group after another. The
  // implied set uses none and the three statements one each, which makes the total 3.
  EXPECT_EQ(ncsrig(1), 0);
  EXPECT_EQ(ncsrig(3), 1);
  EXPECT_EQ(tcsrig, 3);
  EXPECT_EQ(csrig(1), RTC);
  EXPECT_EQ(csrig(2), TRADE);
  EXPECT_EQ(nssbfi::nssbefig, numss);
  // The tables the run time reads.
  EXPECT_EQ(wrcsn(1), RTC);
  EXPECT_EQ(wrfln(1), -1);
  // The codes are those of a parse result: -1 is the first element, and wrseteltisin names the
  // one-element set it belongs to.
  EXPECT_EQ(wrarg(1, 1), -1);
  EXPECT_EQ(wrseteltisin(1, 1), sets0 + 1);
  EXPECT_EQ(wrtp(1).view(), "c");
  EXPECT_EQ(wrvltp(1).view(), "c");
  EXPECT_EQ(wrtabletype(1).view(), "n");
  EXPECT_EQ(dscsn(1), TRADE);
  EXPECT_EQ(dsarg(1, 1), REG);
  EXPECT_EQ(dsarg(1, 2), -1);
  EXPECT_EQ(dsseteltisin(1, 2), COMM);
  // The second DISPLAY refers to the set that was made for the WRITE, under the same number.
  EXPECT_EQ(dsarg(2, 1), -1);
  EXPECT_EQ(dsseteltisin(2, 1), sets0 + 1);
}

TEST_F(DriverTest, AStatementWithAnErrorRecordsNothing) {
  prepare();
  EXPECT_FALSE(run("xdisplay nosuch ;"));
  EXPECT_EQ(numds, 1);  // counted by the parser; the run stops after the extra statements
  EXPECT_TRUE(records().empty());
  // A refused statement also leaves no coefficient in the list of those used by groups.
  EXPECT_EQ(tcsrig, 0);
}

// The variables are refused by the driver after a parse that allows them, so each refused row
// stops the run. In the last row the first object v is acceptable and the stop is due to the
// second, which shows that all objects of that table are looked at.
TEST_F(DriverTest, SubstitutedVariablesCannotBeWrittenOrDisplayed) {
  struct Row {
    std::string statement;
    const char* name;  // empty: accepted
  } rows[] = {
      {"xdisplay (postsim) v ;", ""},
      {"xdisplay (postsim) vs ;", "vs"},
      {"xwrite (postsim) vo to terminal ;", "vo"},
      {"xwrite (postsim, table) v : vo to file sse ;", "vo"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.statement);
    fresh();
    model();
    prepare();
    cap.terminal.clear();
    if (std::string_view(row.name).empty()) {
      EXPECT_TRUE(run(row.statement)) << messages();
      EXPECT_EQ(igpostsim(numig).view(), "y");
      continue;
    }
    // This stop has status 1, unlike the 4 of a full table or a wrong caller.
    EXPECT_EQ(status_of([&] { run(row.statement); }), 1);
    // The message goes over two lines.
    const std::string first = cat_text("  %% Sorry, cannot write or display values of variable \"", row.name, "\"");
    const auto& lines = cap.terminal;
    const auto at = std::find(lines.begin(), lines.end(), first);
    ASSERT_NE(at, lines.end()) << messages();
    // at[1] is read next, so the line after the match has to exist.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(at[1], "   since it has been substituted out of the model.");
    EXPECT_EQ(errmes.view().substr(0, 34), "E-Cannot write subbed out variable");
  }
}

TEST_F(DriverTest, FullWriteAndDisplayTablesStop) {
  prepare();
  // With the count at its limit the next WRITE would need entry mmnwr + 1. The DISPLAY below is
  // tested in the same way against mmnds.
  numwr = mmnwr;
  EXPECT_EQ(status_of([&] { run("xwrite c to terminal ;"); }), 4);
  numds = mmnds;
  EXPECT_EQ(status_of([&] { run("xdisplay c ;"); }), 4);
  bool mmnds_named = false;
  // The stop has to name the limit that was reached, and this may be on any of the terminal lines.
  for (const auto& l : cap.terminal) mmnds_named = mmnds_named || l.find("MMNDS") != std::string::npos;
  EXPECT_TRUE(mmnds_named);
}

// Each call has one thing wrong: an unknown caller "zz", a type other than "wr" or "ds", and a
// context that does not allow extra statements. No work file is opened and exsun_ is still 0, so
// the stop has to come before anything is recorded.
TEST_F(DriverTest, CallerAndStatementTypeAreChecked) {
  const StatementContext sc = only("xwrite c to terminal ;");
  bool exsuse = false;
  EXPECT_EQ(status_of([&] { xqpe3t("zz", "wr", exsun_, 1, element_names(), exsuse, sc, errmes); }), 4);
  EXPECT_EQ(status_of([&] { xqpe3t("vq", "rd", exsun_, 1, element_names(), exsuse, sc, errmes); }), 4);
  StatementContext no_extras = sc;
  no_extras.extras = false;
  EXPECT_EQ(status_of([&] { xqpe3t("vq", "wr", exsun_, 1, element_names(), exsuse, no_extras, errmes); }), 4);
}

}  // namespace
