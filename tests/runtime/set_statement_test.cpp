// The run-time SET statement on a tool-made model: every kind gets size, place and names in the
// preliminary pass with the element layout holding after each statement; the pass gate; names
// read from a data file; product clashes; sizes from data; intertemporal names.
#include "runtime/sets/set_statement.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "cmf/run_records.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/sets/intertemporal_sets.hpp"
#include "runtime/sets/set_stores.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tests/runtime/runfiles_fixture.hpp"

namespace {

using Names = std::vector<std::string>;
using runfiles_test::RunFilesTest;

// Every kind of set statement. YRS, CND and RNK are declared as other kinds and made an
// intertemporal, a condition and a ranked set by editing their table entries.
const char* const set_model = R"(
file BASE old header
coef NREG int
set REG elements north south east
set COM elements food mfg
coef RVAL real over REG
set SZC size NREG
set RDS read BASE SETS
set ALL = REG u COM
set REQ = REG
set PRD = REG x COM
set CMP = REG - SZC
set YRS size 11
set EQY = YRS
set CND = REG
subset CND of REG
set RNK = REG
set LAST elements x y
value STTP 9 "i"
value ELST 9 "i"
value STSI 9 2010
value STEI 9 2020
value STTM 9 "p"
value STIS 11 -200
value STIE 11 -200
value STSI 11 1
value STEI 11 1
value ELST 11 "F"
value STIS 12 -210
value STIE 12 -210
value STSI 12 1
value STEI 12 2
value STTM 12 "d"
value ELST 12 "R"
)";

enum Set : std::int32_t { REG = 1, COM, SZC, RDS, ALL, REQ, PRD, CMP, YRS, EQY, CND, RNK, LAST };

// Integer coefficients served to the generated store's xqctp, by number.
std::map<std::int32_t, std::int32_t> integer_values;
void serve_integer(std::int32_t csno, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&,
                   xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText& errmes) {
  static std::int32_t value = 0;
  const auto it = integer_values.find(csno);
  if (it == integer_values.end()) {
    errmes = "E-Coeff not allocated";
    termination::error_stop("XQCTP", errmes.view(), termination::prog_err_id);
    return;
  }
  value = it->second;
  cvip.pivalues1 = FArrayView<std::int32_t, 1>(&value, {FBounds{1, 1}});
}

class SetStatement : public RunFilesTest {
 protected:
  void SetUp() override {
    RunFilesTest::SetUp();
    integer_values = {{1, 2}};
    tables_hooks::xqctp = &serve_integer;
    runtime_hooks::xqcuvtv = &runtime_hooks::default_xqcuvtv;  // the test store of values
    runtime_hooks::served_values = {{"cs", 2, {3.0F, 1.0F, 2.0F}}};
  }
  void TearDown() override {
    tables_hooks::reset_for_tests();
    runtime_hooks::reset_for_tests();
    RunFilesTest::TearDown();
  }
  void fresh_row() {
    TearDown();
    SetUp();
    cap.out.clear();
    cap.terminal.clear();
  }
  // The model of DESCRIPTION loaded, the data file of BASE named, the preliminary pass running.
  void model(const std::string& description) {
    write(files_of(description));
    ASSERT_EQ(stops([&] { load_tables(); }), -1) << out();
    if (jqxqcom1::numfl >= 1) jqxqcom1::afn(1, 1) = "base.har";
    xqrun1::rdun = new_unit();
    xqrun1::lfnord = 0;
    xqrun1::rdfsno = 1;
    xqrun1::fstpas = false;
    vqinc1::prelim = true;
    vqinc1::didpre = false;
    cap.out.clear();
  }
  // The statement number of set SETNO's statement.
  static std::int32_t statement_of(std::int32_t setno) {
    for (std::int32_t ig = 1; ig <= jqxqcom1::numig; ++ig)
      if (jqxqcom1::igtp(ig).view() == std::string_view("st") && jqxqcom1::igtbn(ig) == setno) return ig;
    return 0;
  }
  int run(std::int32_t setno) {
    return stops([&] { xqst("xq", statement_of(setno), true, errmes); });
  }
  // The membership entries the condition's formula writes for set CND (subset 1) over REG.
  void membership(const std::vector<std::int64_t>& entries) {
    jqxqcom1::ssmpst(1) = vqinc6::nssmp + 1;
    const auto n = static_cast<std::int64_t>(entries.size());
    xqincpi8(vqinc6::nssmp + n, vqinc6::dssmp, "DSSMP", errmes);
    for (std::int64_t k = 0; k < n; ++k) vqinc6::ssmp(jqxqcom1::ssmpst(1) + k) = entries[static_cast<std::size_t>(k)];
  }
  static Names names(std::int32_t s) {
    Names v;
    for (std::int32_t k = 0; k < jqxqcom1::ssz(s); ++k) v.push_back(vqinc3::stel(jqxqcom1::stadd(s) + k).trim_str());
    return v;
  }
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
};

TEST_F(SetStatement, EveryKindGetsSizePlaceAndNamesInThePreliminaryPass) {
  const std::string data = "data base.har SETS strings 40 usa chn:::China ind\n";
  model(cat_text(set_model, data));
  for (std::int32_t s = REG; s <= LAST; ++s) {
    if (s == CND) {
      ASSERT_EQ(stops([&] { membership({1, 2, 1}); }), -1) << out();  // 2 is no member
    }
    ASSERT_EQ(run(s), -1) << "set " << s << "\n" << out();
    EXPECT_EQ(jqxqcom1::stszub(s), jqxqcom1::ssz(s)) << s;
  }
  using namespace jqxqcom1;
  const Names reg = {"north", "south", "east"};
  EXPECT_EQ(names(REG), reg);
  EXPECT_EQ(ssz(SZC), 2);  // from NREG; no names
  EXPECT_EQ(names(RDS), (Names{"usa", "chn", "ind"}));
  EXPECT_EQ(vqinc3::longstel(stadd(RDS) + 1).trim_str(), "China");
  EXPECT_EQ(vqinc3::longstel(stadd(RDS)).trim_str(), "usa");
  EXPECT_EQ(names(ALL), (Names{"north", "south", "east", "food", "mfg"}));
  EXPECT_EQ(names(REQ), reg);
  EXPECT_EQ(names(PRD), (Names{"north_food", "south_food", "east_food", "north_mfg", "south_mfg", "east_mfg"}));
  EXPECT_EQ(ssz(CMP), 1);  // REG less the 2 of SZC, sizes only
  EXPECT_EQ(ssz(YRS), 11);
  EXPECT_EQ(names(YRS).front(), "p[2010]");
  EXPECT_EQ(names(YRS).back(), "p[2020]");
  EXPECT_EQ(stist(YRS), 2010);
  EXPECT_EQ(names(EQY).front(), "p2010");  // brackets dropped for the non-intertemporal copy
  EXPECT_EQ(vqinc3::longstel(stadd(EQY)).trim_str(), "p[2010]");
  EXPECT_TRUE(said("  [Converting intertemporal set to non-intertemporal]"));
  EXPECT_EQ(names(CND), (Names{"north", "east"}));
  EXPECT_EQ(vqinc6::ssmp(ssmpst(1)), 1);
  EXPECT_EQ(vqinc6::ssmp(ssmpst(1) + 1), 3);
  EXPECT_EQ(vqinc6::ssmp(ssmpst(1) + 2), 0);
  EXPECT_EQ(vqinc6::nssmp, 2);
  EXPECT_EQ(names(RNK), (Names{"north", "east", "south"}));  // values 3, 1, 2 ranked down
  // Run-time sets went in before LAST, which moved up each time and kept its names.
  EXPECT_EQ(names(LAST), (Names{"x", "y"}));
  EXPECT_EQ(stadd(LAST), vqinc1::tpstel - 1);
  EXPECT_TRUE(said("Set 'RDS'"));
  EXPECT_TRUE(said("  [Set has size 3.]"));
}

TEST_F(SetStatement, ThePassGateLetsTheStatementWorkOnce) {
  struct Row {
    char flag;
    bool fstpas, prelim, didpre, postsim2, runs;
  };
  const Row rows[] = {
      {'n', true, false, false, false, true},  {'n', true, false, true, false, false},
      {'n', false, true, false, false, true},  {'n', false, false, true, false, false},
      {'y', false, false, true, false, false}, {'y', false, false, true, true, true},
      {'y', true, false, true, true, false},   {'y', true, false, false, true, true},
  };
  for (const Row& r : rows) {
    model(set_model);
    jqxqcom1::igpostsim(statement_of(REG)) = std::string(1, r.flag);
    xqrun1::fstpas = r.fstpas;
    vqinc1::prelim = r.prelim;
    vqinc1::didpre = r.didpre;
    psimmod1::postsimpass2 = r.postsim2;
    jqxqcom1::ssz(REG) = -1;
    ASSERT_EQ(run(REG), -1) << out();
    EXPECT_EQ(said("Set 'REG'"), r.runs) << r.flag << r.fstpas << r.prelim << r.didpre << r.postsim2;
    EXPECT_EQ(jqxqcom1::ssz(REG), r.runs ? 3 : -1);
    fresh_row();
  }
}

TEST_F(SetStatement, NamesReadFromADataFileAreChecked) {
  struct Row {
    std::string strings;  // the strings of header SETS
    std::string line;     // a line the refusal writes; empty: accepted
    std::string stop;
  };
  const Row rows[] = {
      {"usa u_s@a x9::Nine", "", ""},  // the short name ends at "::"
      {"1usa", "Element number 1 \"1usa\" does not begin with a letter.", "E-Illegal element name (MORVA style)"},
      {"usa \"  \"", "Element name number 2 is all blanks.", "E-One name blank"},
      {"usa us-a", "Element number 2 \"us-a\" contains character \"-\".", "E-Illegal element name (MORVA style)"},
      {"\"us a\"", "Element number 1 \"us a\" has a space in its name.", "E-Illegal element name (MORVA style)"},
      {"usa chn USA", "Element numbers 1 and 3 are the same 'usa' (ignoring case).", "E-Duplicate names"},
      {"a:b", "Element number 1 \"a:b\" contains character \":\".", "E-Illegal element name (MORVA style)"},
  };
  for (const Row& r : rows) {
    model(cat_text(set_model, "data base.har SETS strings 20 ", r.strings, "\n"));
    ASSERT_EQ(run(REG), -1);
    ASSERT_EQ(run(COM), -1);
    ASSERT_EQ(run(SZC), -1);
    const int status = run(RDS);
    if (r.stop.empty()) {
      EXPECT_EQ(status, -1) << r.strings << "\n" << out();
      EXPECT_EQ(names(RDS), (Names{"usa", "u_s@a", "x9"}));
    } else {
      EXPECT_EQ(status, 1) << r.strings;
      EXPECT_TRUE(said(r.line)) << r.strings << "\n" << out();
      EXPECT_TRUE(said(r.stop)) << r.strings;
      if (r.stop.find("MORVA") != std::string::npos) {
        EXPECT_TRUE(said("\"set elements read style = flexible ;\"")) << out();
        EXPECT_TRUE(said("[TopicID:kqd2.4.6.9]")) << out();
      }
    }
    fresh_row();
  }
  // A size fixed beforehand must match the count; the file already open is not reopened.
  model(cat_text(set_model, "value STZS 4 \"f\"\nvalue SZUB 4 3\ndata base.har SETS strings 12 usa chn\n"));
  ASSERT_EQ(run(REG), -1);
  EXPECT_EQ(run(RDS), 1);
  EXPECT_TRUE(said("At header 'SETS' expected 3 names but found 2.")) << out();
  EXPECT_TRUE(said("E-Unexpected number of names"));
  EXPECT_EQ(xqrun1::lfnord, 1);
  // A set of size 0 without a place (no preliminary pass) refuses the count without storing names.
  fresh_row();
  model(cat_text(set_model, "value STZS 4 \"f\"\nvalue SZUB 4 0\ndata base.har SETS strings 12 usa chn\n"));
  vqinc1::prelim = false;
  xqrun1::fstpas = true;
  jqxqcom1::stadd(RDS) = 0;
  EXPECT_EQ(run(RDS), 1) << out();  // the store's bound checks catch a name written at position 0
  EXPECT_TRUE(said("At header 'SETS' expected 0 names but found 2.")) << out();
}

// The data file open on the read unit serves the next set without being opened again.
TEST_F(SetStatement, TwoSetsReadFromOneFileOpenItOnce) {
  model(R"(
file BASE old header
set R1 read BASE SETS
set R2 read BASE SETT
data base.har SETS strings 12 usa
data base.har SETT strings 12 chn eur
)");
  ASSERT_EQ(run(1), -1) << out();
  ASSERT_EQ(run(2), -1) << out();
  EXPECT_EQ(names(1), (Names{"usa"}));
  EXPECT_EQ(names(2), (Names{"chn", "eur"}));
  const std::string opened = "(Opened, as header, existing file 'base.har'.)";
  EXPECT_NE(out().find(opened), std::string::npos) << out();
  EXPECT_EQ(out().find(opened), out().rfind(opened));
}

TEST_F(SetStatement, AnEmptyHeaderGivesAnEmptySet) {
  model(cat_text(set_model, "data base.har SETS strings 12\n"));
  for (std::int32_t s = REG; s <= RDS; ++s) ASSERT_EQ(run(s), -1) << out();
  EXPECT_EQ(jqxqcom1::ssz(RDS), 0);
  EXPECT_TRUE(said("  [Set has size 0.]"));
}

TEST_F(SetStatement, ProductNamesThatClashAfterTheCutStop) {
  model(R"(
set F elements ab cd
set S elements s12xyzabcdef fill2 fill3 fill4 fill5 fill6 fill7 fill8 fill9 fill10 fill11 xyzabcdefgh
set P = F x S
)");
  ASSERT_EQ(run(1), -1);
  ASSERT_EQ(run(2), -1);
  EXPECT_EQ(run(3), 1) << out();
  EXPECT_TRUE(said(" Unable to assign names for elements of Set product.")) << out();
  EXPECT_TRUE(said(" [Problem occurs with elements \"s12xyzabcdef\" (number 1 and")) << out();
  EXPECT_TRUE(said("   \"xyzabcdefgh \" (number 12) of the second set.")) << out();
  EXPECT_TRUE(said("   truncated to \"S12xyzabc\".]")) << out();
  EXPECT_TRUE(said("[TopicID:kqd2.4.6.10]")) << out();
  EXPECT_TRUE(said("E-Product not set up"));
}

// A condition no element meets; an equality from intertemporal names without brackets.
TEST_F(SetStatement, EmptyConditionsAndPlainIntertemporalNames) {
  model(cat_text(set_model, "data base.har SETS strings 12 usa\n"));
  for (std::int32_t s = REG; s <= EQY; ++s) {
    if (s == EQY)
      for (std::int32_t k = 0; k < 11; ++k)
        vqinc3::stel(jqxqcom1::stadd(YRS) + k) = cat_text("y", std::to_string(2010 + k));
    ASSERT_EQ(run(s), -1) << out();
  }
  EXPECT_EQ(names(EQY).front(), "y2010");
  cap.out.clear();
  ASSERT_EQ(stops([&] { membership({0, 2, -1}); }), -1);
  ASSERT_EQ(run(CND), -1) << out();
  EXPECT_EQ(jqxqcom1::ssz(CND), 0);
  EXPECT_TRUE(said("  [Set has size 0.]"));
  for (std::int64_t k = 0; k < 3; ++k) EXPECT_EQ(vqinc6::ssmp(jqxqcom1::ssmpst(1) + k), 0);
  EXPECT_EQ(vqinc6::nssmp, 0);
  ASSERT_EQ(run(RNK), -1) << out();
  ASSERT_EQ(run(LAST), -1) << out();
  EXPECT_EQ(jqxqcom1::stadd(LAST), vqinc1::tpstel - 1);
}

// A post-simulation set is placed in post-simulation pass 2 when it had no size yet.
TEST_F(SetStatement, PostSimulationSetsArePlacedInTheirPass) {
  model(cat_text(set_model, "data base.har SETS strings 12 usa chn\n"));
  ASSERT_EQ(run(REG), -1);
  vqinc1::prelim = false;
  vqinc1::didpre = true;
  psimmod1::postsimpass2 = true;
  jqxqcom1::igpostsim(statement_of(REQ)) = "y";
  ASSERT_EQ(run(REQ), -1) << out();
  EXPECT_EQ(names(REQ), (Names{"north", "south", "east"}));
  EXPECT_EQ(vqinc1::tpstel, 3 + 2 + 3 + 2);  // REG, COM, REQ and LAST
  psimmod1::postsimpass2 = false;
}

// Sizes worked out from data stop when negative or past the 4-byte range, whatever the source.
TEST_F(SetStatement, SizesFromDataMustBeUsable) {
  struct Row {
    std::string edits;
    std::int32_t nreg;
    std::int32_t setno;
    std::string stop;
    int status;
  };
  const Row rows[] = {
      {"", -1, SZC, "E-SSZ(SETNO) problem", 4},
      {"", 5, CMP, "E-SSZ(SETNO) problem", 4},  // REG (3) less SZC (5)
      {"value STTM 12 \"x\"\n", 2, RNK, "E-Unexpected ISTEM value for Set Ranked:x", 4},
      {"value STEI 12 0\n", 2, RNK, "E-Unexpected IEIN value for ranked set", 4},
  };
  for (const Row& r : rows) {
    model(cat_text(set_model, r.edits, "data base.har SETS strings 12 usa\n"));
    integer_values[1] = r.nreg;
    for (std::int32_t s = REG; s < r.setno; ++s) {
      if (s == CND) {
        membership({1, 0, 0});
      }
      ASSERT_EQ(run(s), -1) << s << out();
    }
    EXPECT_EQ(run(r.setno), r.status) << r.stop;
    EXPECT_TRUE(said(r.stop)) << out();
    fresh_row();
  }
  // A product past the 4-byte range stops before any room is asked for.
  model(cat_text(set_model, "data base.har SETS strings 12 usa\n"));
  ASSERT_EQ(run(REG), -1);
  ASSERT_EQ(run(COM), -1);
  jqxqcom1::ssz(REG) = 100000;
  jqxqcom1::ssz(COM) = 100000;
  EXPECT_EQ(run(PRD), 4);
  EXPECT_TRUE(said("E-SSZ(SETNO) problem")) << out();
  fresh_row();
  // An intertemporal size past the 4-byte range.
  model(cat_text(set_model, "value STSI 9 -2000000000\nvalue STEI 9 2000000000\nvalue STZS 9 \"e\"\n"));
  EXPECT_EQ(run(YRS), 4);
  EXPECT_TRUE(said("E-SSZ(SETNO) problem")) << out();
}

// A condition's membership area must lie in the subset map: one outside comes of a set description
// that its formula did not write for (a damaged table file), the user's error.
TEST_F(SetStatement, AConditionAreaOutsideTheMapIsAnInputError) {
  model(set_model);
  jqxqcom1::ssz(REG) = 3;
  jqxqcom1::ssmpst(1) = 2;  // the map holds nothing yet
  EXPECT_EQ(run(CND), 1);
  EXPECT_TRUE(said("E-Membership area outside the subset map")) << out();
}

// Names copied from a set without a place are refused before they are read.
TEST_F(SetStatement, ACopiedSetWithoutPlaceIsAProgramError) {
  model(set_model);
  jqxqcom1::stadd(REG) = 0;
  jqxqcom1::ssz(REG) = 3;
  EXPECT_EQ(run(REQ), 4);
  EXPECT_TRUE(said("Set 'REG' has size 3 and first element position 0.")) << out();
  // Without a preliminary pass a run-time set is not placed: it is refused, not written at 0.
  fresh_row();
  model(set_model);
  vqinc1::prelim = false;
  xqrun1::fstpas = true;
  ASSERT_EQ(run(REG), -1);
  EXPECT_EQ(run(REQ), 4);
  EXPECT_TRUE(said("Set 'REQ' has size 3 and first element position 0.")) << out();
}

// The positions are the table file's: one changed position (ELAD 1 made 2 on FENMOR's table file)
// is the file's damage, the user's error; it ended as an internal error (status 4).
TEST_F(SetStatement, TheLayoutCheckFindsAMisplacedSet) {
  model(set_model);
  jqxqcom1::stadd(COM) = 5;
  EXPECT_EQ(run(REG), 1);
  EXPECT_TRUE(said(" %% For set number 2, ELAD is 5 but it should be 4.")) << out();
  EXPECT_TRUE(said("E-ELAD,SSZ,STELST not consistent"));
}

// Intertemporal names by stem length: brackets while the size leaves room for them.
TEST_F(SetStatement, IntertemporalNamesFollowTheStemLength) {
  struct Row {
    std::string stem;
    std::int64_t start, size;
    std::string first, last;  // empty first: "E-ISTEM too long"
  };
  const Row rows[] = {
      {"p", 2010, 11, "p[2010]", "p[2020]"},
      {"", 1, 2, " [1]", " [2]"},
      {"abcdef", 1, 9999, "abcdef[1]", "abcdef[9999]"},
      {"abcdef", 1, 10000, "abcdef1", "abcdef10000"},
      {"abcdef", 1, 999999, "abcdef1", "abcdef999999"},
      {"abcdef", 1, 1000000, "", ""},
      {"abcdef", 5, 1, "abcdef[5]", "abcdef[5]"},
      {"t", -3, 2, "t[-3]", "t[-2]"},
      {"abcde", 123456789, 1, "abcde[123456", "abcde[123456"},  // cut at 12 characters
  };
  for (const Row& r : rows) {
    model(set_model);
    jqxqcom1::stistm(YRS) = r.stem;
    jqxqcom1::ssz(YRS) = static_cast<std::int32_t>(r.size);
    jqxqcom1::stadd(YRS) = 1;
    const int status = stops([&] { name_intertemporal_set(YRS, r.start, errmes); });
    if (r.first.empty()) {
      EXPECT_EQ(status, 4);
      EXPECT_TRUE(said("E-ISTEM too long"));
    } else {
      ASSERT_EQ(status, -1) << out();
      EXPECT_EQ(vqinc3::stel(1).str(), FixedText<12>(r.first).str()) << r.stem << r.size;
      EXPECT_EQ(vqinc3::stel(static_cast<std::int32_t>(r.size)).str(), FixedText<12>(r.last).str());
      EXPECT_EQ(jqxqcom1::stist(YRS), r.start);
    }
    fresh_row();
  }
  // End below start: size 0, no names, the start kept; a start coefficient shifts the numbers.
  model(cat_text(set_model, "value STSI 9 2020\nvalue STEI 9 2010\nvalue STZS 9 \"e\"\n"));
  ASSERT_EQ(run(YRS), -1) << out();
  EXPECT_EQ(jqxqcom1::ssz(YRS), 0);
  EXPECT_EQ(jqxqcom1::stist(YRS), 2020);
  fresh_row();
  model(cat_text(set_model, "value STSI 9 0\nvalue STEI 9 7\nvalue STIS 9 1\nvalue STZS 9 \"e\"\n"));
  integer_values[1] = 5;
  ASSERT_EQ(run(YRS), -1) << out();
  EXPECT_EQ(names(YRS), (Names{"p[5]", "p[6]", "p[7]"}));
}

}  // namespace

namespace {

// Inconsistent set descriptions stop as program errors with the values that disagree.
// A set or subset-relation number of a set's description that names none (a damaged auxiliary table
// file) stops the statement as the user's error, before any table is indexed by it.
TEST_F(SetStatement, ANumberOfTheDescriptionThatNamesNoSetStopsAsTheUsersError) {
  struct Row {
    std::string edits;
    std::int32_t setno;
    std::string line;
  };
  const Row rows[] = {
      {"value STSI 6 2147483647\n", REQ, "gives the set number 2147483647, outside 1 to 13."},
      {"value STSI 6 0\n", REQ, "gives the set number 0, outside 1 to 13."},
      {"value STEI 7 14\n", PRD, "gives the set number 14, outside 1 to 13."},
      {"value STEI 11 99\n", CND, "gives the subset relation 99, outside 1 to "},
  };
  for (const Row& r : rows) {
    model(cat_text(set_model, r.edits, "data base.har SETS strings 12 usa\n"));
    for (std::int32_t s = REG; s < r.setno; ++s) ASSERT_EQ(run(s), -1) << r.edits << s << out();
    EXPECT_EQ(run(r.setno), 1) << r.edits << out();
    EXPECT_TRUE(said(r.line)) << r.line << "\n" << out();
    EXPECT_TRUE(said("E-Index out of range on AXT file")) << out();
    fresh_row();
  }
}

// The type and sources of a set are the table file's: a combination no set statement writes (the
// size source's name blanked on FENMOR's table file) is the file's damage, the user's error; it
// ended as an internal error (status 4).
TEST_F(SetStatement, AnUnknownTypeOrSourceOfTheDescriptionIsTheUsersError) {
  struct Row {
    std::string edits;
    std::int32_t setno;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"value STZS 1 \"x\"\n", REG, {"TYPE=\"n\", SZST=\"x\"", "ELST=\"f\""}},
      {"value STZS 1 \" \"\n", REG, {"TYPE=\"n\", SZST=\" \"", "ELST=\"f\""}},
      {"value STTP 1 \"x\"\n", REG, {"TYPE=\"x\", SZST=\"f\"", "ELST=\"f\""}},
      // One kind code of a set made from other sets changed: the set reads as a plain one, whose
      // size nothing gives (one code of a condition set of FENMOR's table file, status 4 before).
      {"value STIS 11 -199\n", CND,
       {"The description of set 11 on the Auxiliary Table file has the kind codes -199 and -200, of no set "
        "statement that makes its names from element source \"F\".",
        "TYPE=\"n\", SZST=\"e\"", "ELST=\"F\""}},
      {"value STIE 11 -199\n", CND, {"has the kind codes -200 and -199,", "ELST=\"F\""}},
      {"value STIS 6 -129\n", REQ, {"ELST=\"=\""}},
      {"value STIS 7 -139\n", PRD, {"ELST=\"p\""}},
      {"value STIS 12 -209\n", RNK, {"ELST=\"R\""}},
      {"value STIS 5 -149\n", ALL, {"ELST=\"E\""}},
  };
  for (const Row& r : rows) {
    model(cat_text(set_model, r.edits, "data base.har SETS strings 12 usa\n"));
    EXPECT_EQ(run(r.setno), 1) << r.edits << out();
    for (const std::string& line : r.lines) EXPECT_TRUE(said(line)) << line << "\n" << out();
    EXPECT_TRUE(said("E-Unexpected TYPE, SZST and/or ELST")) << out();
    fresh_row();
  }
}

TEST_F(SetStatement, InconsistentDescriptionsAreProgramErrors) {
  struct Row {
    std::string edits;             // table values changed in the model
    std::int32_t setno;            // the statement that stops; the sets before it run first
    void (*tweak)();               // a change made just before that statement, or none
    std::vector<std::string> lines;  // the lines written, the stop text last
  };
  const Row rows[] = {
      {"value STTP 11 \"i\"\n", CND, nullptr, {"E-Unexpected ISCOMP/SETCND,TYPE"}},
      {"value STTP 7 \"i\"\n", PRD, nullptr, {"E-Unexpected ISCOMP/SETCND,TYPE"}},
      {"value STIS 2 -100\nvalue STIE 2 -100\n", COM, nullptr, {"E-Expected simple KU set complement"}},
      {"value STTP 6 \"x\"\n", REQ, nullptr, {"E-Unexpected STTP combination in Set Equality case"}},
      {"value STZC 3 0\n", SZC, nullptr, {"E-Unexpected SZCN"}},
      {"value STZS 9 \"f\"\nvalue SZUB 9 10\n", YRS, nullptr, {"E-Size and Max size expected equal"}},
      {"", REG, [] { jqxqcom1::stelstorig(REG) = "F"; }, {"E-Expect SETCND"}},
      {"value STIS 8 -150\nvalue STIE 8 -150\nvalue ELST 8 \"E\"\n", CMP, nullptr,
       {"BIGSETNO=1, LITSETNO=3,", "STELST(SETNO)=k, SETNO=8", "E-Expect stelstUnknown"}},
      {"", CMP, [] { jqxqcom1::sttp(SZC) = "i"; }, {"E-Expect Non-Intertemporal sets"}},
      {"", REG, [] { ++vqinc1::tpstel; }, {"XQST, end. TPSTEL=", "E-Expect TPSTEL=SKIP"}},
  };
  for (const Row& r : rows) {
    model(cat_text(set_model, r.edits, "data base.har SETS strings 12 usa\n"));
    for (std::int32_t s = REG; s < r.setno; ++s) ASSERT_EQ(run(s), -1) << r.edits << s << out();
    if (r.tweak) r.tweak();
    EXPECT_EQ(run(r.setno), 4) << r.edits << out();
    for (const std::string& line : r.lines) EXPECT_TRUE(said(line)) << line << "\n" << out();
    fresh_row();
  }
  // A statement that is not a set statement.
  model(set_model);
  std::int32_t other = 1;
  while (jqxqcom1::igtp(other).view() == std::string_view("st")) ++other;
  EXPECT_EQ(stops([&] { xqst("xq", other, true, errmes); }), 4);
  EXPECT_TRUE(said("E-Expect set here")) << out();
}

}  // namespace
