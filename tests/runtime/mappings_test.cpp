// Set mappings on tool-made models: element names read from a header array file, a text data file
// and the terminal (prompt, then read back in the first pass), placed over the whole domain, a
// subset or a fixed element; the range and onto checks; projection mappings.
#include "runtime/sets/mappings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/sets/map_checks.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "tests/runtime/mappings_fixture.hpp"

namespace {

using mappings_test::int_store;
using mappings_test::MappingsTest;
using Values = std::vector<std::int32_t>;
using Args = std::array<std::int32_t, 15>;

// Positions matter more than names here: AREG numbers USA 1, EU 2, ROW 3 and XX 4, and these are
// the integers a read must store. SUB picks b and d, positions 2 and 4 of REG. Each test appends
// its own data line for header MAPH.
const char* const mapping_model = R"(
file BASE old header
set REG elements a b c d
set AREG elements USA EU ROW XX
set SUB elements b d
subset SUB of REG
mapping MAPR from REG to AREG
read MAPR from BASE header MAPH
)";

// Order of calls within a test: load, then open_base or a hand-made unit, then read_mapping, then
// values. The loaded model supplies the file name and unit that open_base uses, so load has to
// come first.
class Mappings : public MappingsTest {
 protected:
  void load(const std::string& data) {
    model(cat_text(mapping_model, data));
    // run_program carries out only the "st", "ss" and "mf" statements, so the read statement is
    // still pending afterwards and read_mapping can drive it directly.
    ASSERT_EQ(run_program(), -1) << out();
    mapr = coef("MAPR");
    rd = statement("rd", 1);
    // Dropping the set-up output means a later said() can match only what the read itself
    // reported.
    cap.out.clear();
  }
  void open_base() {
    using namespace jqxqcom1;
    xqcofl(afn(1, 1).view(), xqrun1::rdun, xqrun1::lfnord, " ", "r", "h", 1, 1, mmnfl, afs.view(), 0, errmes);
    ASSERT_FALSE(is_error(errmes)) << errmes.trimmed();
  }
  // xqrmpe over the set COVERED (0: the whole domain) or at the fixed element FIXED.
  int read_mapping(std::int32_t covered = 0, std::int32_t fixed = 0) {
    // There are fifteen argument slots, but a mapping has one argument, so only slot 0 is filled
    // and the rest stay 0.
    Args full{}, arg{}, elt{};
    full[0] = set("REG");
    arg[0] = covered > 0 ? covered : full[0];
    // Zero means no fixed element. With 3, the single value read goes to position 3 of REG,
    // element "c".
    elt[0] = fixed;
    return stops([&] {
      xqrmpe(rd, unit, full, arg, elt, jqxqcom1::numss, false, dftopt, errmes);
    });
  }
  // An unallocated coefficient yields an empty list, since at() would throw on a missing key.
  Values values() const { return int_store.count(mapr) ? int_store.at(mapr) : Values{}; }

  std::int32_t mapr = 0, rd = 0;
  // Passed to xqrmpe, which can change it: in the terminal test it starts at 0 and ends as the
  // unit of the saved-input file.
  std::int32_t unit = 0;
  // Starts as a non-blank marker so that a test can tell that the read blanked it.
  FixedText<3> dftopt{"xxx"};
};

TEST_F(Mappings, NamesFromAHeaderArrayFileIgnoreCaseAndTakeTheFirstMatch) {
  // Mixed case is deliberate: "usa" and "Eu" must still match USA and EU. The last two strings
  // differ only in case and must give the same number.
  load("data base.har MAPH strings 12 usa Eu ROW row\n");
  vqinc3::stel(jqxqcom1::stadd(set("AREG")) + 3) = "ROW";  // a second ROW in the codomain
  open_base();
  unit = xqrun1::rdun;
  ASSERT_EQ(read_mapping(), -1) << out();
  EXPECT_EQ(values(), (Values{1, 2, 3, 3}));
  EXPECT_TRUE(said(" Reading the values of set mapping 'MAPR'"));
  EXPECT_EQ(dftopt.view(), "   ");
}

TEST_F(Mappings, ASubsetOrAFixedElementPlacesTheValues) {
  struct Row {
    std::string data;
    bool subset;
    std::int32_t fixed;
    Values values;
    std::string line;
  };
  // Positions that the read does not cover keep the 0 from allocation. In the first row EU (2)
  // lands at b and ROW (3) at d, giving 0 2 0 3; in the second, XX (4) lands at c alone.
  const Row rows[] = {
      {"strings 12 EU ROW", true, 0, {0, 2, 0, 3}, " Reading the values of set mapping 'MAPR(SUB)'"},
      {"strings 12 xx", false, 3, {0, 0, 4, 0}, " Reading the values of set mapping 'MAPR(\"c\")'"},
  };
  for (const Row& r : rows) {
    load(cat_text("data base.har MAPH ", r.data, "\n"));
    open_base();
    unit = xqrun1::rdun;
    ASSERT_EQ(read_mapping(r.subset ? set("SUB") : 0, r.fixed), -1) << out();
    EXPECT_EQ(values(), r.values) << r.data;
    EXPECT_TRUE(said(r.line)) << out();
    // Every row loads a model of its own, so tables, hooks, store and captured output are all
    // reset before the next one.
    fresh_row();
  }
  // An intertemporal subset: value i goes to i plus the subset's offset.
  load("data base.har MAPH strings 12 EU ROW\n");
  jqxqcom1::sttp(set("SUB")) = "i";
  // With offset 2, values 1 and 2 go to positions 3 and 4, giving 0 0 2 3. Placing them by the
  // subset's elements b and d would give 0 2 0 3 instead, so the two rules can be told apart.
  jqxqcom1::ssios(1) = 2;
  open_base();
  unit = xqrun1::rdun;
  ASSERT_EQ(read_mapping(set("SUB")), -1) << out();
  EXPECT_EQ(values(), (Values{0, 0, 2, 3}));
}

TEST_F(Mappings, HeaderArrayFailuresStopWithTheirReports) {
  struct Row {
    std::string data;
    std::vector<std::string> lines;
    std::string stop;
    int status;
  };
  // The first two rows fail on the data type and the third on the count, 3 strings for the 4
  // elements of REG. The last supplies 4 strings so that it passes the count check and fails only
  // on the name zzz.
  const Row rows[] = {
      {"real 4 1 2 3 4", {" Expected character data, found real data", "  at header 'MAPH'."},
       "E-Expected character data, found real data", 1},
      {"int 4 1 2 3 4", {" Expected character data, found integer data"}, "E-Expected character data, found integer data",
       1},
      {"strings 12 usa eu row",
       {" %% Error reading elements for set mapping 'MAPR'.", "  Expected 4 strings at header 'MAPH' but found 3."},
       "E-Unexpected number of strings", 1},
      {"strings 12 usa eu zzz row",
       {" %% The element 'zzz' is not in the codomain of", "     the set mapping 'MAPR'."},
       "E-Element not in codomain", 1},
  };
  for (const Row& r : rows) {
    load(cat_text("data base.har MAPH ", r.data, "\n"));
    open_base();
    unit = xqrun1::rdun;
    EXPECT_EQ(read_mapping(), r.status) << r.data;
    for (const std::string& l : r.lines) EXPECT_TRUE(said(l)) << l << "\n" << out();
    EXPECT_TRUE(said(r.stop)) << out();
    fresh_row();
  }
}

TEST_F(Mappings, TextDataFilesAcceptStringsOfTwelveCharactersOnly) {
  struct Row {
    std::string text;
    Values values;
    std::string stop;
  };
  const Row rows[] = {
      {"4 strings length 12 ;\nusa\neu\nROW\nUSA\n", {1, 2, 3, 1}, ""},
      {"4 strings length 13 ;\nusa\neu\nROW\nUSA\n", {}, "E-Unexpected length of strings"},
      {"3 strings length 12 ;\nusa\neu\nROW\n", {}, "E-Unexpected number of strings"},
  };
  for (const Row& r : rows) {
    load("");
    // A blank header name makes the read statement take its strings from a text file rather than
    // from a header array.
    jqxqcom1::rdhd(jqxqcom1::igtbn(rd)) = "    ";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before fio::open reads it.
    std::ofstream("map.txt") << r.text;
    unit = new_unit();
    fio::OpenSpec spec;
    spec.file = "map.txt";
    spec.status = fio::Status::old;
    ASSERT_EQ(fio::open(unit, spec), 0);
    const int status = read_mapping();
    if (r.stop.empty()) {
      ASSERT_EQ(status, -1) << out();
      EXPECT_EQ(values(), r.values);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(said(r.stop)) << out();
    }
    // Only the length failure has these two report lines checked; the wrong count is recognised by
    // its stop message alone.
    if (r.text.find("length 13") != std::string::npos) {
      EXPECT_TRUE(said(" %% Error reading elements for set mapping 'MAPR'."));
      EXPECT_TRUE(said(" Found strings of length 13 but expect strings of length 12 or less."));
    }
    fresh_row();
  }
}

TEST_F(Mappings, TerminalInputIsPromptedInThePreliminaryPassAndReadBackInTheFirst) {
  load("");
  // File number -1 makes this a read from the terminal.
  jqxqcom1::rdfln(jqxqcom1::igtbn(rd)) = -1;
  const std::int32_t rdt = new_unit();
  bool ok = false;
  opflpn(rdt, "rdt.har", "new", "header", ok, errmes);
  ASSERT_TRUE(ok);
  // The strings typed in the preliminary pass are saved on this unit, and the first pass takes
  // them from there.
  vqinc1::rdtun = rdt;
  cap.input = {"usa", "EU", "row", "xx"};
  ASSERT_EQ(read_mapping(), -1) << out();
  EXPECT_EQ(values(), (Values{1, 2, 3, 4}));
  EXPECT_TRUE(said(" Reading the set mapping 'MAPR' which maps"));
  EXPECT_TRUE(said("  the set 'REG' into the set 'AREG'."));
  EXPECT_TRUE(said(" Expecting 4 character strings, all elements of"));
  EXPECT_TRUE(said("  the set 'AREG'. Please input them one per line."));
  // Closing and reopening as an old file puts the unit back at its start, ready for reading what
  // was just written.
  clseq(rdt, "keep", errmes);
  opflpn(rdt, "rdt.har", "old", "header", ok, errmes);
  ASSERT_TRUE(ok);
  // The first pass reads the saved strings and asks nothing.
  int_store.erase(mapr);
  // These three flags reverse what model() set, turning the preliminary pass into the first pass.
  // The stored values are already erased, so the ones checked below can come only from the saved
  // file.
  vqinc1::prelim = false;
  vqinc1::didpre = true;
  xqrun1::fstpas = true;
  cap.out.clear();
  ASSERT_EQ(read_mapping(), -1) << out();
  EXPECT_EQ(values(), (Values{1, 2, 3, 4}));
  EXPECT_FALSE(said("Please input them"));
  EXPECT_EQ(unit, rdt);
}

TEST_F(Mappings, ACodomainWithoutKnownNamesIsAProgramError) {
  load("data base.har MAPH strings 12 usa eu row usa\n");
  // The data are valid names, so the "u" status, names unknown, is the only cause of the stop. It
  // ends with status 4, whereas the bad-data cases above end with 1.
  jqxqcom1::stelst(set("AREG")) = "u";
  open_base();
  unit = xqrun1::rdun;
  EXPECT_EQ(read_mapping(), 4);
  EXPECT_TRUE(said("The element names of set 'AREG' (set number 2) are not known.")) << out();
  EXPECT_TRUE(said("E-Element names of set not known"));
}

// Both mappings join the same sets and differ only in "onto". Neither is read: the test writes the
// values into the store itself.
const char* const check_model = R"(
file BASE old header
set REG elements a b c
set AREG elements USA EU ROW
mapping MAPR from REG to AREG
mapping ONTO from REG to AREG onto
)";

TEST_F(Mappings, TheCheckReportsEveryValueOutOfRangeAndEveryElementMissed) {
  struct Row {
    std::string name;
    Values values;
    bool names_known;
    std::vector<std::string> lines;
    std::string stop;
  };
  // AREG has 3 elements, so in 0 2 4 both the first and third values are out of range, and both
  // must be reported before the stop. The values 1 1 2 miss element 3, ROW. The values 3 3 3 miss
  // two elements, yet pass because MAPR is not declared onto.
  const Row rows[] = {
      {"MAPR", {0, 2, 4}, true,
       {" %% The value 0 in position 1 of set mapping 'MAPR'", "     is out of range.",
        " (This value should be between 1 and 3.)", " %% The value 4 in position 3 of set mapping 'MAPR'"},
       "E-Set mapping goes out of range"},
      {"ONTO", {1, 1, 2}, true,
       {" %% Set mapping \"ONTO\" is not onto since nothing from",
        "  set \"REG\" maps onto element \"ROW\" of set \"AREG\"."},
       "E-Mapping ONTO         is not onto"},
      {"ONTO", {1, 1, 2}, false,
       {" %% Set mapping \"ONTO\" is not onto since nothing from", "  set \"REG\" maps onto element number 3 of set \"AREG\"."},
       "E-Mapping ONTO         is not onto"},
      {"ONTO", {3, 1, 2}, true, {}, ""},
      {"MAPR", {3, 3, 3}, true, {}, ""},
  };
  for (const Row& r : rows) {
    model(check_model);
    ASSERT_EQ(run_program(), -1);
    const std::int32_t c = coef(r.name);
    int_store[c] = r.values;
    if (!r.names_known) jqxqcom1::stelst(set("AREG")) = "u";
    cap.out.clear();
    const int status = stops([&] { xqchmr(true, c, errmes); });
    if (r.stop.empty()) {
      EXPECT_EQ(status, -1) << out();
      // Checked once per run: bad values later go unremarked.
      int_store[c] = {0, 0, 0};
      // The zeros just stored are out of range, so a stop here would mean that the mapping was
      // checked a second time.
      EXPECT_EQ(stops([&] { xqchmr(true, c, errmes); }), -1);
    } else {
      EXPECT_EQ(status, 1) << out();
      EXPECT_TRUE(said(r.stop)) << out();
    }
    for (const std::string& l : r.lines) EXPECT_TRUE(said(l)) << l << "\n" << out();
    if (r.name == "ONTO" && !r.stop.empty()) {  // element 3 only, once
      // Searching again from one character past the first match must find nothing, which proves
      // that a single missed element was reported.
      EXPECT_EQ(out().find("maps onto element", out().find("maps onto element") + 1), std::string::npos);
    }
    fresh_row();
  }
  // A coefficient the tables do not hold as a set mapping stops the check, before any set size is read.
  model(check_model);
  ASSERT_EQ(run_program(), -1);
  jqxqcom1::csmpdm(coef("MAPR")) = 0;
  EXPECT_EQ(stops([&] { xqchmr(true, coef("MAPR"), errmes); }), 4) << out();
  EXPECT_TRUE(said("E-Expect set mapping here")) << out();
  fresh_row();
  // Not asked for: nothing happens at all.
  model(check_model);
  ASSERT_EQ(run_program(), -1);
  // Out-of-range values make sure that a check run by mistake would stop.
  int_store[coef("MAPR")] = {0, 0, 0};
  EXPECT_EQ(stops([&] { xqchmr(false, coef("MAPR"), errmes); }), -1);
  // A skipped check must not mark the mapping as checked, or a later requested check would pass
  // over it.
  EXPECT_FALSE(mapping_methods::mapping_checked_has(mapping_methods::mapping_key(coef("MAPR"))));
}

TEST_F(Mappings, ProjectionsOfATwoByThreeProductFollowTheFirstFactorFastest) {
  model(R"(
set AA elements a1 a2
set BB elements b1 b2 b3
set PRD = AA x BB
mapping P1 from PRD to AA
mapping P2 from PRD to BB
)");
  ASSERT_EQ(run_program(), -1) << out();
  ASSERT_EQ(stops([&] {
              xqpmp(coef("P1"), errmes);
              xqpmp(coef("P2"), errmes);
            }),
            -1)
      << out();
  // Element (a, b) of PRD has number a + 2 (b - 1). Number 4 is therefore (a2, b2), and the fourth
  // value of both projections is 2.
  EXPECT_EQ(int_store[coef("P1")], (Values{1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(int_store[coef("P2")], (Values{1, 1, 2, 2, 3, 3}));
  EXPECT_TRUE(said("Projection mapping from \"PRD\" to \"BB\""));
  // A post-simulation projection waits for post-simulation pass 2 or 3.
  int_store.clear();
  jqxqcom1::cspostsim(coef("P1")) = "y";
  ASSERT_EQ(stops([&] { xqpmp(coef("P1"), errmes); }), -1);
  // The call returns without a stop and without even allocating the coefficient.
  EXPECT_EQ(int_store.count(coef("P1")), 0U);
  psimmod1::postsimpass3 = true;
  ASSERT_EQ(stops([&] { xqpmp(coef("P1"), errmes); }), -1);
  // Lowered at once so that the flag covers only the one call.
  psimmod1::postsimpass3 = false;
  EXPECT_EQ(int_store[coef("P1")], (Values{1, 2, 1, 2, 1, 2}));
}

}  // namespace
