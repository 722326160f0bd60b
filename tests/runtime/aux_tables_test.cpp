// The auxiliary table file into the model tables: a tool-made model loaded in the main program's
// order and compared table by table, the refusals, the element file and the text-file record lengths.
#include "runtime/runfiles/aux_tables.hpp"
#include "tables/jqxqcom1_mappings.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/kqrun.hpp"
#include "runtime/runfiles/aux_files.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

using runfiles_test::RunFilesTest;
using runfiles_test::small_model;

// Two variables of the condensed system over REG (no equations), for the variable tables.
const char* const variable_headers = R"(
flag pgdoeq y
count numvc 2
count numcvc 2
count numbvc 2
count nvcstn 2
count tcsmvc 1
axt VCNM strings 15 p_x q_y
axt VCST strings 1 c c
axt VNIN int 2 1 1
axt VSTN int 2 1 1
axt VCPG strings 1 y y
axt VCLB strings 80 "price" "quantity"
axt NCSV int 2 1 0
axt CSMV int 1 2
axt VCLV int 2 0 0
axt VCLC strings 16 a b
axt VCVT strings 1 p q
axt VCBE int 2 0 0
axt VCTP strings 1 p c
axt VCHO strings 1 n n
axt CVTP strings 1 p c
axt BVTP strings 1 p c
)";

// One equation over REG in two variables, for the equation tables.
const char* const one_equation = R"(
variable x percent over REG
variable p percent over REG
equation E_P over REG
term E_P p const 1
term E_P x const -2
)";

class AuxTables : public RunFilesTest {
 protected:
  bool has(std::string_view text) const { return out().find(text) != std::string::npos; }

};

template <typename A>
std::vector<std::int32_t> ints_of(const A& a, std::int64_t n) {
  std::vector<std::int32_t> v;
  for (std::int64_t i = 1; i <= n; ++i) v.push_back(a(i));
  return v;
}
template <typename A>
std::vector<std::string> texts_of(const A& a, std::int64_t n) {
  std::vector<std::string> v;
  for (std::int64_t i = 1; i <= n; ++i) v.push_back(a(i).trim_str());
  return v;
}
std::vector<std::string> trimmed(const std::vector<std::string>& in) {
  std::vector<std::string> v;
  for (std::string s : in) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    v.push_back(s);
  }
  return v;
}

TEST_F(AuxTables, ToolModelLoadsTableByTable) {
  axgen::Files f = files_of(std::string(small_model) + variable_headers);
  write(f);
  kqseha("local", errmes);
  ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
  FixedText<5> eha;
  kqeha(eha, errmes);
  EXPECT_EQ(eha.trimmed(), "local");  // the reads were not echoed, and the setting is back
  EXPECT_EQ(out().find("VCNM"), std::string::npos);
  // Only the table readers are quiet: the date check and the element file echo their reads.
  const std::string dtxt = "Header \"DTXT\")";
  EXPECT_NE(out().find(dtxt), std::string::npos) << out();
  EXPECT_EQ(out().find(dtxt), out().rfind(dtxt));
  EXPECT_TRUE(has("Header 'ELAD')"));
  EXPECT_TRUE(has("Header \"STEL\")"));
  EXPECT_TRUE(has("Header \"LSTL\")"));
  using namespace jqxqcom1;
  struct IntTable {
    const char* header;
    std::vector<std::int32_t> got;
  };
  const std::vector<IntTable> int_tables = {
      {"IGLN", ints_of(iglno, numig)},          {"NCSR", ints_of(ncsrig, numig)},
      {"CSRI", ints_of(csrig, tcsrig)},         {"IGTN", ints_of(igtbn, numig)},
      {"FSLM", ints_of(fmsizelhsmapinfo, numfm)}, {"FMLC", ints_of(fmlscn, numfm)},
      {"CNIN", ints_of(csnind, numcs)},         {"CSTN", ints_of(csstn, ncsstn)},
      {"SZUB", ints_of(stszub, numst)},         {"ELAD", ints_of(stadd, numst)},
      {"SSLS", ints_of(ssltsn, numss)},         {"SSBS", ints_of(ssbgsn, numss)},
      {"RDFN", ints_of(rdfln, numrd)},          {"WRFN", ints_of(wrfln, numwr)},
      {"WRCN", ints_of(wrcsn, numwr)},          {"DSCN", ints_of(dscsn, numds)},
      {"VNIN", ints_of(vcnind, numvc)},         {"VSTN", ints_of(vcstn, nvcstn)},
      {"CSMV", ints_of(csmvc, tcsmvc)},
  };
  for (const IntTable& t : int_tables) {
    const axgen::Header* h = f.header(t.header);
    ASSERT_NE(h, nullptr) << t.header;
    EXPECT_EQ(t.got, h->ints) << t.header;
  }
  struct TextTable {
    const char* header;
    std::vector<std::string> got;
  };
  const std::vector<TextTable> text_tables = {
      {"IGTP", texts_of(igtp, numig)},    {"IGPS", texts_of(igpostsim, numig)}, {"FMTP", texts_of(fmtp, numfm)},
      {"CSNM", texts_of(csnam, numcs)},   {"CSTP", texts_of(cstp, numcs)},      {"CSLB", texts_of(cslb, numcs)},
      {"STNM", texts_of(stnam, numst)},   {"STLB", texts_of(stlb, numst)},      {"FLLN", texts_of(fllnam, numfl)},
      {"FLTP", texts_of(fltyp, numfl)},   {"FLFM", texts_of(flfm, numfl)},      {"RDHD", texts_of(rdhd, numrd)},
      {"WRHD", texts_of(wrhd, numwr)},    {"WRLN", texts_of(wrln, numwr)},      {"INNM", texts_of(vqinc5::innam, vqinc5::numin)},
      {"VCNM", texts_of(vcnam, numvc)},   {"VCVT", texts_of(vcvpqtype, numvc)}, {"CVTP", texts_of(vqinc1::cvctp, 2)},
  };
  for (const TextTable& t : text_tables) {
    const axgen::Header* h = f.header(t.header);
    ASSERT_NE(h, nullptr) << t.header;
    EXPECT_EQ(t.got, trimmed(h->strings)) << t.header;
  }
  // The LOOP records field by field.
  ASSERT_EQ(numloopig, 2);
  EXPECT_EQ(loopigarray(1).igno, f.header("LPIG")->ints[0]);
  EXPECT_EQ(loopigarray(2).matchingigno, f.header("LPMI")->ints[1]);
  EXPECT_EQ(loopigarray(1).beginendtype.trimmed(), "b");
  EXPECT_EQ(loopigarray(2).beginendtype.trimmed(), "e");
  EXPECT_EQ(loopigarray(1).loopname.trimmed(), "EACH");
  EXPECT_EQ(loopigarray(1).loopvalue, -1);
  // Derived: argument pointers, the coefficient of the READ, the slots behind the counts.
  EXPECT_EQ(csstnp(1), 1);
  EXPECT_EQ(csstnp(2), 1 + csnind(1));
  EXPECT_EQ(vcstnp(2), 2);
  EXPECT_EQ(rdcsn(1), 1);  // V
  EXPECT_EQ(stpostsim(numst + 1).view(), "?");
  EXPECT_EQ(sspostsim(numss + 1).view(), "?");
  EXPECT_TRUE(ssenhd(numss + 1).blank());
  EXPECT_EQ(ssenfn(numss + 1), 0);
  EXPECT_EQ(fludst.size() >= numfl + 1, true);
  EXPECT_EQ(vqinc1::cvcvpqtype(1).view(), "p");
  EXPECT_EQ(vqinc1::cvcvpqtype(2).view(), "q");
  // The element names came through the element file, which is gone; listed sets are now known.
  const std::int32_t reg = 1;
  EXPECT_EQ(vqinc3::stel(stadd(reg)).trimmed(), "north");
  EXPECT_EQ(vqinc3::stel(stadd(reg) + 1).trimmed(), "south");
  EXPECT_EQ(stelst(reg).view(), "k");
  EXPECT_FALSE(std::filesystem::exists("run.el2"));
}

// The element file lives from the reading of the table file to the reading back of the names: a run
// ended meanwhile (a signal, a stop) removes it with its other work files, and it leaves their list
// once the run has removed it, so that a later run's file of the name is never taken for it.
TEST_F(AuxTables, TheElementFileIsAWorkFileWhileItLasts) {
  write(files_of(small_model));
  std::string name;
  on_element_file = [&](std::int32_t unit) {
    name = fio::inquire_unit(unit).name;
    EXPECT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(termination_types::is_work_file(name)) << name;
  };
  ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
  ASSERT_FALSE(name.empty());
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_FALSE(termination_types::is_work_file(name));
}

TEST_F(AuxTables, RefusalsStopWithTheirText) {
  struct Row {
    const char* name;
    std::string lines;
    std::vector<std::string> expect;
    int status = 1;
  };
  // The statement numbers of the small model: 1-2 files are not statements; REG, COM, ALL, the
  // subset, then the READ (5), the LOOP begin (6), the FORMULA (7), the LOOP end, WRITE, DISPLAY.
  const std::vector<Row> rows = {
      {"CsowCapital", "value CSOW 1 \"Y\"", {"(E-Unexpected CSOW)"}},
      {"WrvrUnknown", "value WRVR 1 \"x\"", {"(E-Unexpected WRTP value: x)"}},
      {"CondensedCount", std::string(variable_headers) + "count numcvc 3\n",
       {" [KCVC=2, NUMCVC=3.]", "(E-Damaged Auxiliary Statement file: NUMCVC 3)"}},
      {"CondensedAndBacksolvedCount", std::string(variable_headers) + "count numbvc 3\n",
       {"its count NUMBVC is 3, but the Auxiliary Table file has 2 variables of status \"b\" or \"c\".",
        "(E-Damaged Auxiliary Statement file: NUMBVC 3)"}},
      {"BacksolvedVariablesCount", std::string(variable_headers) + "value VCST 2 \"b\"\ncount numcvc 1\ncount numbvc 1\n",
       {"(E-Damaged Auxiliary Statement file: NUMBVC 1)"}},
      {"EquationCount", std::string(one_equation) + "count numeq 2\n",
       {"its count NUMEQ is 2, but the Auxiliary Table file has 1 equations (header 'EQNM').",
        "(E-Damaged Auxiliary Statement file: NUMEQ 2)"}},
      {"NoEquationsCounted", std::string(one_equation) + "count numeq 0\n",
       {"(E-Damaged Auxiliary Statement file: NUMEQ 0)"}},
      {"ComplementarityCount", "count numcp 1\n",
       {"its count NUMCP is 1, but the Auxiliary Table file has 0 complementarities (header 'CPCH').",
        "(E-Damaged Auxiliary Statement file: NUMCP 1)"}},
      {"TooManyLoops", "value NMLP 1 601", {"at most 600 are allowed", "(E-Too many LOOPs on AXT file)"}},
      {"SubsetSetOutOfRange", "value SSLS 1 9",
       {"Entry 1 of header 'SSLS' on the Auxiliary Table file is 9:", "it must be 1 to 3.",
        "(E-Index out of range on AXT file)"}},
      {"FileNumberOutOfRange", "value RDFN 1 5",
       {"Entry 1 of header 'RDFN' on the Auxiliary Table file is 5:", "it must be 1 to 2 or -1."}},
      {"SetExpressionSetOutOfRange", "value SXPA 1 9",
       {"Entry 1 of header 'SXPA' on the Auxiliary Table file is 9:", "it must be 1 to 3."}},
      {"SetExpressionSingleElementNotListed", "value SXPA 2 -21",
       {"Entry 2 of header 'SXPA' on the Auxiliary Table file is -21:",
        "set 3 names more single elements than the 0 of header 'NSSG'.", "(E-Index out of range on AXT file)"}},
      // A set is worked out from the sets made before it, and only -1 to -7 of the operator codes
      // have an operator: one changed term of FENMOR's table file ended the run as an internal error
      // (status 4) where the expression met it.
      {"SetExpressionNamesItself", "value SXPA 1 3",
       {"Entry 1 of header 'SXPA' on the Auxiliary Table file is 3:",
        "the expression of set 3 can name only the sets made before it, 1 to 2.",
        "(E-Names of a set without size or place)"}},
      {"SetExpressionOperatorReservedHigh", "value SXPA 2 -8",
       {"Entry 2 of header 'SXPA' on the Auxiliary Table file is -8:",
        "an operator code without an operator: only -1 to -7 have one.", "(E-Unexpected ThisOpInt)"}},
      {"SetExpressionOperatorReservedLow", "value SXPA 2 -19",
       {"Entry 2 of header 'SXPA' on the Auxiliary Table file is -19:", "(E-Unexpected ThisOpInt)"}},
      {"StatementNumberOutOfRange", "value LPMI 1 99", {"header 'LPMI'", "(E-Index out of range on AXT file)"}},
      // A LOOP matched with the FORMULA inside it: the run would take the formula's table number for a LOOP record.
      {"LoopMatchedWithAFormula", "value LPMI 1 7",
       {"Entry 1 of header 'LPMI' on the Auxiliary Table file is 7:", "statement 7 is of kind 'fm', not a LOOP statement.",
        "(E-Index out of range on AXT file)"}},
      {"LoopStatementAFormula", "value LPIG 2 7", {"Entry 2 of header 'LPIG' on the Auxiliary Table file is 7:"}},
      {"MoreReadsThanCounted", "value IGTP 7 \"rd\"", {"(E-Too many READs on AXT file)"}},
      {"ReadWithoutCoefficient", "value NCSR 5 0", {"(E-READ without coefficient on AXT file)"}},
      // A set-size bound past the elements of STEL would size the element lists and the element file.
      {"SizeBoundPastTheListedElements", "value SZUB 1 100000000",
       {"is damaged:", "its count SZUB is 1000000", "(E-Damaged Auxiliary Table file: SZUB 1000000"}},
      {"SizeBoundAtTheIntLimit", "value SZUB 1 2147483647", {"(E-Damaged Auxiliary Table file: SZUB 21474836"}},
      {"FixedSizeNegative", "value SZUB 1 -1", {"its count SZUB is -1", "(E-Damaged Auxiliary Table file: SZUB -1)"}},
      // The arguments of the READ of V(COM, REG), the WRITE of TOT(REG) and the DISPLAY of V: a set, or
      // minus an element of the set beside it; a WRITE's argument with a set beside it is a LOOP.
      {"ReadArgumentZero", "value RDAG 1 0",
       {"Entry (1, 1) of header 'RDAG' on the Auxiliary Table file is 0:", "(E-Index out of range on AXT file)"}},
      {"ReadArgumentSetOutOfRange", "value RDAG 2 9",
       {"Entry (1, 2) of header 'RDAG' on the Auxiliary Table file is 9:", "it must be 1 to 3."}},
      {"ReadFixedElementWithoutItsSet", "value RDAG 1 -1",
       {"Entry (1, 1) of header 'RDEI' on the Auxiliary Table file is 0:", "it must be 1 to 3."}},
      {"WriteSetNegative", "value WREI 1 -1", {"Entry (1, 1) of header 'WREI' on the Auxiliary Table file is -1:"}},
      {"WriteLoopOutOfRange", "value WREI 1 1\nvalue WRAG 1 5",
       {"Entry (1, 1) of header 'WRAG' on the Auxiliary Table file is 5:", "it must be 1 to 2."}},
      {"DisplayArgumentZero", "value DSAG 2 0", {"Entry (1, 2) of header 'DSAG' on the Auxiliary Table file is 0:"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh_row();
    axgen::Files f = files_of(std::string(small_model) + row.lines + "\n");
    write(f);
    EXPECT_EQ(stops([&] { load_tables(); }), row.status) << out();
    for (const std::string& e : row.expect) EXPECT_TRUE(has(e)) << e << "\n" << out();
  }
}

// Another writer may put one blank entry in the header of an empty table: at a count of 0 it is none,
// while a named entry, or more than one, still tells a count that the table file does not hold.
TEST_F(AuxTables, OneBlankEntryOfAnEmptyTableIsNone) {
  struct Row {
    const char* name;
    const char* model;  // the model's lines past the small model
    const char* header;
    std::vector<std::string> entries;  // the header's entries in place of the derived ones
    std::string refusal;               // "" the tables load
  };
  const std::vector<Row> rows = {
      {"BlankComplementarity", "", "CPCH", {" "}, ""},
      {"NamedComplementarity", "", "CPCH", {"   cmp_x"},
       "its count NUMCP is 0, but the Auxiliary Table file has 1 complementarities (header 'CPCH')."},
      {"TwoBlankComplementarities", "", "CPCH", {" ", " "},
       "its count NUMCP is 0, but the Auxiliary Table file has 2 complementarities (header 'CPCH')."},
      {"BlankEquation", variable_headers, "EQNM", {" "}, ""},
      {"NamedEquation", variable_headers, "EQNM", {"E_P"},
       "its count NUMEQ is 0, but the Auxiliary Table file has 1 equations (header 'EQNM')."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fresh_row();
    axgen::Files f = files_of(std::string(small_model) + row.model);
    // Without equations the table file has no header of their names.
    if (!f.header(row.header)) {
      axgen::Header names;
      names.name = row.header;
      names.type = 'c';
      names.len = 20;
      f.axt.push_back(names);
    }
    f.header(row.header)->strings = row.entries;
    // The complementarities' integers beside a placeholder name: one column of 11.
    if (axgen::Header* cpin = f.header("CPIN"); std::string_view(row.header) == "CPCH" && row.entries.size() == 1) {
      cpin->cols = 1;
      cpin->ints.assign(11, 0);
    }
    write(f);
    EXPECT_EQ(stops([&] { load_tables(); }), row.refusal.empty() ? -1 : 1) << out();
    if (!row.refusal.empty()) {
      EXPECT_TRUE(has(row.refusal)) << out();
    }
  }
}

// The domain and codomain of each mapping name sets of the model: a number past them (a damaged file)
// stops the run naming the entry, before a mapping formula indexes the set table by it.
TEST_F(AuxTables, AMappingsDomainAndCodomainAreSetsOfTheModel) {
  struct Row {
    std::int32_t domain, codomain;
    std::string line;  // "" the check passes
  };
  const Row rows[] = {
      {1, 3, ""},
      {2147483647, 1, "Entry 1 of header 'MFDM' on the Auxiliary Table file is 2147483647:"},
      {0, 1, "Entry 1 of header 'MFDM' on the Auxiliary Table file is 0:"},
      {1, 4, "Entry 1 of header 'MFCD' on the Auxiliary Table file is 4:"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    fresh_row();
    jqxqcom1::numst = 3;
    ErrorText e;
    jqxqcom1::xqallmf("p", 1, e);
    jqxqcom1::nummf = 1;
    jqxqcom1::mfdomain(1) = r.domain;
    jqxqcom1::mfcodomain(1) = r.codomain;
    EXPECT_EQ(stops([&] { check_mapping_sets(e); }), r.line.empty() ? -1 : 1) << out();
    if (!r.line.empty()) {
      EXPECT_TRUE(has(r.line)) << out();
      EXPECT_TRUE(has("(E-Index out of range on AXT file)")) << out();
    }
  }
}

// A formula without a left-hand coefficient (FMLC 0: a set formula, an assertion, the two others)
// begins its list with a code; no other entry may be below 1, and a formula with a left-hand
// coefficient begins its list with it. The small model's lists: the READ (1), the FORMULA (2, 1; its
// left-hand coefficient 2), the WRITE (2), the DISPLAY (1).
TEST_F(AuxTables, FormulaListsMayBeginWithACode) {
  for (const char* code : {"-1", "-100", "-101", "-102"}) {
    SCOPED_TRACE(code);
    fresh_row();
    write(files_of(std::string(small_model) + "value CSRI 2 " + code + "\nvalue FMLC 1 0\n"));
    EXPECT_EQ(stops([&] { load_tables(); }), -1) << out();
  }
  const std::string other_formula = "the list of formula 1 (statement 7) begins with its left-hand coefficient, 2 of "
                                    "header 'FMLC': the file does not match the program.";
  struct Refused {
    const char* edit;
    const char* line;
    bool other_formula;  // the list begins otherwise than with the left-hand coefficient
  };
  const Refused refused[] = {
      {"value CSRI 2 -2\nvalue FMLC 1 0", "Entry 2 of header 'CSRI' on the Auxiliary Table file is -2:", false},
      {"value CSRI 3 -1", "Entry 3 of header 'CSRI' on the Auxiliary Table file is -1:", false},
      {"value CSRI 1 -1", "Entry 1 of header 'CSRI' on the Auxiliary Table file is -1:", false},
      {"value CSRI 2 -100\nvalue CSRI 3 -1", "Entry 3 of header 'CSRI' on the Auxiliary Table file is -1:", false},
      // The code of a formula without a left-hand coefficient, or another coefficient, where the
      // tables name the left-hand coefficient 2.
      {"value CSRI 2 -1", "Entry 2 of header 'CSRI' on the Auxiliary Table file is -1:", true},
      {"value CSRI 2 1", "Entry 2 of header 'CSRI' on the Auxiliary Table file is 1:", true}};
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.edit);
    fresh_row();
    write(files_of(std::string(small_model) + r.edit + "\n"));
    EXPECT_EQ(stops([&] { load_tables(); }), 1) << out();
    EXPECT_TRUE(has(r.line)) << out();
    EXPECT_EQ(has(other_formula), r.other_formula) << out();
  }
}

// A program without equations reads no variable or equation tables, and checks none.
TEST_F(AuxTables, VariableCountsWithoutEquationsAreNotChecked) {
  write(files_of(std::string(small_model) +
                 "flag pgdoeq n\ncount numvc 2\ncount nvcstn 2\ncount tcsmvc 1\ncount numeq 1\ncount neqstn 1\n"));
  ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
  EXPECT_EQ(jqxqcom1::numvc, 2);
}

TEST(TextRecordLengths, LargestReadOfOriginSPerFile) {
  struct Row {
    const char* name;
    std::vector<std::string> origin;
    std::vector<std::int32_t> file, drls;
    std::vector<std::int32_t> flrls;  // expected, files 1..3
  };
  const std::vector<Row> rows = {
      {"LargestOfTwo", {"s", "s"}, {1, 1}, {3, 5}, {81, 0, 0}},
      {"OtherOriginSkipped", {"t", "s"}, {9, 2}, {7, 2}, {0, 33, 0}},
      {"NoReads", {}, {}, {}, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    const auto n = static_cast<std::int32_t>(r.origin.size());
    FArray<FixedText<1>, 1> txor(std::max(n, 1));
    FArray<std::int32_t, 1> fln(std::max(n, 1)), drls(std::max(n, 1)), flrls(3);
    for (std::int32_t i = 1; i <= n; ++i) {
      txor(i) = r.origin[i - 1];
      fln(i) = r.file[i - 1];
      drls(i) = r.drls[i - 1];
    }
    for (std::int32_t f = 1; f <= 3; ++f) flrls(f) = 0;
    ErrorText e;
    xqrlut(n, n, txor, fln, drls, 3, 3, flrls, e);
    EXPECT_EQ(ints_of(flrls, 3), r.flrls) << r.name;
  }
}

TEST_F(AuxTables, RecordLengthOfAFileOutsideTheTableStops) {
  for (std::int32_t bad : {0, 4}) {
    FArray<FixedText<1>, 1> txor(1);
    FArray<std::int32_t, 1> fln(1), drls(1), flrls(3);
    txor(1) = "s";
    fln(1) = bad;
    drls(1) = 2;
    ErrorText e;
    EXPECT_EQ(stops([&] { xqrlut(1, 1, txor, fln, drls, 3, 3, flrls, e); }), 4) << bad;
    EXPECT_TRUE(has("(E-FLNO out of range)"));
  }
}

// A listed set whose element addresses reach past the listed elements is refused, however the
// names would be read back.
TEST_F(AuxTables, ElementAddressesPastTheListedElements) {
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole);
    fresh_row();
    write(files_of(std::string(small_model) + "value ELAD 2 5\n"));
    vqinc1::dopre = vqinc1::runtel = whole;
    EXPECT_EQ(stops([&] { load_tables(); }), 1) << out();
    EXPECT_TRUE(has("Entry 2 of header 'ELAD' on the Auxiliary Table file is 5:")) << out();
    EXPECT_TRUE(has("it must be 1 to 3."));
  }
}

// The names of a listed set are the table file's: two the same, case ignored (one changed name of
// FENMOR's table file), are its damage, the user's error, before any set is worked out; the subset
// statement that hashed them ended the run as an internal error (status 4).
TEST_F(AuxTables, RepeatedNamesOfAListedSet) {
  struct Row {
    const char* edit;
    std::string line;
    std::string stop;
  };
  const Row rows[] = {
      {"value STEL 4 \"FOOD\"", "Elements 1 and 2 of set 'COM' on the Auxiliary Table file are the same 'food'",
       "(E-Found duplicate elements in set COM)"},
      {"value STEL 2 \"north\"", "Elements 1 and 2 of set 'REG' on the Auxiliary Table file are the same 'north'",
       "(E-Found duplicate elements in set REG)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.edit);
    fresh_row();
    write(files_of(std::string(small_model) + r.edit + "\n"));
    EXPECT_EQ(stops([&] { load_tables(); }), 1) << out();
    EXPECT_TRUE(has(r.line)) << out();
    EXPECT_TRUE(has(r.stop)) << out();
  }
  // A name shared by two sets is no repeat.
  fresh_row();
  write(files_of(std::string(small_model) + "value STEL 3 \"north\"\n"));
  EXPECT_EQ(stops([&] { load_tables(); }), -1) << out();
}

TEST_F(AuxTables, ElementNamesReadBackSetBySet) {
  write(files_of(small_model));
  vqinc1::dopre = false;
  ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
  const std::int32_t com = 2;
  EXPECT_EQ(vqinc3::stel(jqxqcom1::stadd(com)).trimmed(), "food");
  EXPECT_EQ(vqinc3::stel(jqxqcom1::stadd(com) + 1).trimmed(), "mfg");
  EXPECT_EQ(jqxqcom1::stelst(com).view(), "k");
}

}  // namespace
