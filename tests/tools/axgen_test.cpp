// Tests of the auxiliary-file writer: descriptions and the headers and records they give, read back
// through the header array engine and the record layer; bad descriptions; repeatable bytes.
#include "tools/axgen/axgen.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/text/m_str.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"
#include "har/walk.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/support/har_contents.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using m_str::str;

// What an auxiliary table file holds, read back through the header array engine.
using Axt = test_support::HarContents;
Axt read_axt(const std::string& name) { return test_support::read_har_contents(name); }

// The records of an auxiliary statement file, read back through the record layer.
std::vector<std::string> read_axs(const std::string& name) {
  constexpr int unit = 72;
  fio::OpenSpec spec;
  spec.file = name;
  spec.status = fio::Status::old;
  spec.form = fio::Form::unformatted;
  EXPECT_EQ(fio::open(unit, spec), 0) << name;
  std::vector<std::string> out;
  std::vector<std::byte> rec;
  while (fio::read_record(unit, rec) == 0) out.emplace_back(reinterpret_cast<const char*>(rec.data()), rec.size());
  fio::close(unit);
  return out;
}

// Record contents made of a text and 4-byte integers.
std::string rec(std::string_view tag, std::vector<std::int32_t> v = {}) {
  std::string out(tag);
  for (std::int32_t x : v) {
    char b[4];
    std::memcpy(b, &x, 4);
    out.append(b, 4);
  }
  return out;
}
std::string lp(std::int32_t igno, char be) { return rec("    lp", {igno}) + be; }

// The position of the record whose contents begin with the tag.
std::size_t find_tag(const std::vector<std::string>& recs, std::string_view tag) {
  for (std::size_t i = 0; i < recs.size(); ++i)
    if (recs[i].compare(0, tag.size(), tag) == 0) return i;
  return recs.size();
}

// The records between a block's tag record and the next block.
std::vector<std::string> block(const std::vector<std::string>& recs, std::string_view tag, std::string_view next) {
  const std::size_t a = find_tag(recs, tag), b = next.empty() ? recs.size() : find_tag(recs, next);
  EXPECT_LT(a, recs.size()) << tag;
  return std::vector<std::string>(recs.begin() + static_cast<std::ptrdiff_t>(a + 1), recs.begin() + static_cast<std::ptrdiff_t>(b));
}

class AxgenTest : public har_test::HarTest {
 protected:
  void TearDown() override {
    har_files::reset_for_tests();
    fio::testing::reset();
    HarTest::TearDown();
  }
  // Writes the description's files under the stem "m" and reads them back.
  void write(const std::string& description) {
    axgen::write(axgen::parse_description(description), dir.file("m"));
    axt = read_axt(dir.file("m.axt"));
    axs = read_axs(dir.file("m.axs"));
  }
  ScratchDir dir;
  Axt axt;
  std::vector<std::string> axs;
};

// One expected header: integers or strings (trailing blanks dropped); absent when both are empty
// and absent is set.
struct Want {
  std::string header;
  std::vector<std::int32_t> ints;
  std::vector<std::string> strings;
  bool absent = false;
};

struct Case {
  const char* what;
  const char* description;
  std::vector<Want> headers;
  // Records 1 to 12 of the statement file are checked through these counts (name, value).
  std::map<std::string, std::int32_t> counts;
  std::vector<std::string> bcbc;  // records after "BCBC" up to "BEQS"
};

const char* const kSets = R"(
# three sets with listed elements and the sets made from them at run time
set REG elements usa eu row label "Regions"
set COM size 2 elements food mfg
file BASE
set SEC read BASE H1 size 4
set ALL = REG u COM
set XR = ( REG - [row] ) + [xx]
set REG2 = REG
subset COM of ALL
subset SEC of ALL read BASE SSH
coef NR int
set NSET size NR
set PAIR = REG x COM
set SIZED size 4
set REST = REG - SIZED
)";

const char* const kProgram = R"(
set REG elements usa eu
file BASE old header
file OUT new text
coef V real over REG REG label "Values"
coef T real over REG
mapping M from REG to REG
read V from BASE header VVAL longname "the values"
formula T = V V initial write OUT TOUT longname "totals"
write T to OUT header TT table x V T
display V label "shown"
transfer HX from BASE to OUT
mf REG to REG
)";

const char* const kLoops = R"(
set REG elements usa eu
coef V over REG
axs BCBC "RAW1" 7
loop OUTER over REG index r
formula V
loop INNER over REG
axs BCBC "RAW2" r4:1.5 l4:y i8:9
formula V
endloop INNER
endloop
loop LAST over REG index r
endloop
axs BEQS "EQ01" 1 2
axs BUPD "UD01"
)";

// Variables, equations with their blocks, and an update.
const char* const kEquations = R"(
set REG elements north south
coef V real over REG range GE 0 LT 100
coef A real over REG range GT -1.5
file BASE old header
read V from BASE header VVAL
read A from BASE header AVAL
variable x percent over REG label "Quantity"
variable p percent over REG levels V
variable z change
variable w change backsolved
equation E_P over REG label "Prices"
term E_P p const 1
term E_P x coef -A
equation E_Z
term E_Z z const 1
term E_Z z const -3.5
update V percent p
)";

// A set formula with its condition set and subset, an assertion, a zero-divide statement, an
// equation's statement, statements with no action, post-simulation reads and displays, lines of
// the model's own text and numbering checks.
const char* const kStatementKinds = R"(
set REG elements r1 r2 r3
coef SW
file BASE
read SW from BASE header SWCH postsim line 40 at 2
set MREG condition REG line 50
setformula MREG = SW SW line 51 at 4
subset MREG of REG
assertion = SW line 60
zerodivide zero 0 nonzero 1
variable x
equation E_X
eq E_X at 8
none 2
display SW postsim
)";

const std::vector<Case> kCases = {
    {"an empty model still has the always-read tables",
     "",
     {{"DTXT", {}, {"at 14:02:05 on 07-AUG-2023"}},
      {"90CD", {}, {"y"}},
      {"XXPR", {0, 121007}, {}},
      {"XXCP", {}, {"GF64"}},
      {"TSFN", {}, {"fenmor.tab", ""}},
      {"FLUS", {}, {"n"}},
      {"SSLS", {}, {}},
      {"SSTP", {}, {}},
      {"NMLP", {0}, {}},
      {"TPCR", {0}, {}},
      {"NOMF", {0}, {}},
      {"PGCN", std::vector<std::int32_t>(13, 0), {}},
      {"COPR", {4}, {}},
      {"CITS", {}, {"n"}},
      {"SVFM", {}, {"n"}},
      {"MXDP", {0}, {}},
      {"CPIN", {}, {}},
      {"CPCH", {}, {}},
      {"CSNM", {}, {}, true},
      {"STNM", {}, {}, true},
      {"FLSM", {}, {}, true},
      {"RDFN", {}, {}, true},
      {"MFDM", {}, {}, true}},
     {{"vnofl", 62}, {"numig", 0}, {"numst", 0}, {"numfl", 0}, {"numcs", 0}},
     {}},
    {"sets: sources, kinds, element layout and set expressions",
     kSets,
     {{"STNM", {}, {"REG", "COM", "SEC", "ALL", "XR", "REG2", "NSET", "PAIR", "SIZED", "REST"}},
      {"SZUB", {3, 2, 4, 5, 5, 3, 0, 6, 4, 3}, {}},
      {"ELAD", {1, 4, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {"ELST", {}, {"f", "f", "r", "E", "E", "=", "u", "p", "u", "u"}},
      {"STZS", {}, {"f", "f", "e", "e", "e", "e", "c", "e", "f", "e"}},
      {"STIS", {0, 0, 0, -150, -150, -130, 0, -140, 0, -100}, {}},
      {"STIE", {0, 0, 0, -150, -150, -130, 0, -140, 0, -100}, {}},
      {"STSI", {0, 0, 0, 0, 0, 1, 0, 1, 0, 0}, {}},
      {"STEI", {0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, {}},
      {"STZC", {0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {}},
      {"STEF", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {}},
      {"STEH", {}, {"", "", "H1", "", "", "", "", "", "", ""}},
      {"STLB", {}, {"Regions", "", "", "", "", "", "", "", "", ""}},
      {"STEL", {}, {"usa", "eu", "row", "food", "mfg"}},
      {"LSTL", {}, {"usa", "eu", "row", "food", "mfg"}},
      {"NTSE", {0, 0, 0, 3, 7, 0, 0, 0, 0, 3}, {}},
      {"SXPA", {1, -3, 2, -1, 1, -6, -21, -2, -5, -22, 1, -6, 9}, {}},
      {"NSSG", {0, 0, 0, 0, 2, 0, 0, 0, 0, 0}, {}},
      {"SSGA", {}, {"row", "xx"}},
      {"SSLS", {2, 3}, {}},
      {"SSBS", {4, 4}, {}},
      {"SSTP", {}, {"e", "n"}},
      {"SSEF", {0, 1}, {}},
      {"SSEH", {}, {"", "SSH"}},
      {"IGTP", {}, {"st", "st", "st", "st", "st", "st", "ss", "ss", "st", "st", "st", "st"}},
      {"IGTN", {1, 2, 3, 4, 5, 6, 1, 2, 7, 8, 9, 10}, {}},
      {"IGLN", {3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16}, {}},
      {"NCSR", {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {}},
      {"CSRI", {1}, {}},
      {"FLUS", {}, {"n", "n"}}},
     {{"numst", 10}, {"numss", 2}, {"numig", 12}, {"tcsrig", 1}, {"numfl", 1}, {"numcs", 1}},
     {}},
    {"statements: per-kind numbers, coefficient lists, arguments and the write table",
     kProgram,
     {{"IGTP", {}, {"st", "rd", "fm", "wr", "ds", "tr", "mf"}},
      {"IGTN", {1, 1, 1, 1, 1, 1, 1}, {}},
      {"NCSR", {0, 1, 2, 1, 1, 0, 0}, {}},
      {"CSRI", {1, 2, 1, 2, 1}, {}},
      {"CSNM", {}, {"V", "T", "M"}},
      {"CNIN", {2, 1, 1}, {}},
      {"CSTN", {1, 1, 1, 1}, {}},
      {"CSTP", {}, {"r", "r", "i"}},
      {"CSAS", {}, {"a", "a", "n"}},
      {"CSMD", {0, 0, 1}, {}},
      {"CSMC", {0, 0, 1}, {}},
      {"CSLB", {}, {"Values", "", ""}},
      {"MXDP", {2}, {}},
      {"FLLN", {}, {"BASE", "OUT"}},
      {"FLTP", {}, {"old", "new"}},
      {"FLFM", {}, {"h", "t"}},
      {"FLUS", {}, {"n", "n", "n"}},
      {"RDFN", {1}, {}},
      {"RDHD", {}, {"VVAL"}},
      {"RDLN", {}, {"the values"}},
      {"RDAG", {1, 1, 0, 0, 0, 0, 0}, {}},
      {"FMLC", {2}, {}},
      {"FMIN", {}, {"y"}},
      {"FMIU", {}, {"y"}},
      {"FMIF", {2}, {}},
      {"FMIH", {}, {"TOUT"}},
      {"FMIL", {}, {"totals"}},
      {"WRFN", {2}, {}},
      {"WRCN", {2}, {}},
      {"WRTB", {}, {"x"}},
      {"WRTN", {2}, {}},
      {"WRCV", {1, 2}, {}},
      {"WRAG", {1, 0, 0, 0, 0, 0, 0}, {}},
      {"DSLB", {}, {"shown"}},
      {"DSCN", {1}, {}},
      {"TRF1", {1}, {}},
      {"TRF2", {2}, {}},
      {"TRHD", {}, {"HX"}},
      {"NOMF", {1}, {}},
      {"MFDM", {1}, {}},
      {"MFCD", {1}, {}},
      {"MFGT", {}, {"t"}}},
     {{"numig", 7}, {"tcsrig", 5}, {"numfm", 1}, {"numcs", 3}, {"ncsstn", 4}, {"numrd", 1}, {"numwr", 1},
      {"numds", 1}, {"numtr", 1}, {"numfl", 2}, {"nwrpg", 1}, {"ndspg", 1}},
     {}},
    {"coefficients of the simulation are held in memory during it, post-simulation ones not",
     "set REG elements usa eu\ncoef V over REG\ncoef P over REG postsim\n",
     {{"CSNM", {}, {"V", "P"}}, {"CSSM", {}, {"y", "n"}}, {"CSPI", {}, {"n", "y"}}},
     {{"numcs", 2}},
     {}},
    {"LOOPs: the LOOP table, the index names and the markers among raw records",
     kLoops,
     {{"IGTP", {}, {"st", "lp", "fm", "lp", "fm", "lp", "lp", "lp", "lp"}},
      {"IGTN", {1, 1, 1, 2, 2, 3, 4, 5, 6}, {}},
      {"NMLP", {6}, {}},
      {"LPIG", {2, 4, 6, 7, 8, 9}, {}},
      {"LPBE", {}, {"b", "b", "e", "e", "b", "e"}},
      {"LPMI", {7, 6, 4, 2, 9, 8}, {}},
      {"LPLV", {1, 2, 2, 1, 1, 1}, {}},
      {"LPSN", {1, 1, 1, 1, 1, 1}, {}},
      {"LPIN", {1, 2, 2, 1, 1, 1}, {}},
      {"LPNM", {}, {"OUTER", "INNER", "INNER", "OUTER", "LAST", "LAST"}},
      {"INNM", {}, {"r", "i"}}},
     {{"numig", 9}, {"numin", 2}, {"numfm", 2}},
     {rec("RAW1", {7}), lp(2, 'b'), lp(4, 'b'),
      std::string("RAW2") + std::string("\x00\x00\xc0\x3f\x01\x00\x00\x00\x09\x00\x00\x00\x00\x00\x00\x00", 16), lp(6, 'e'),
      lp(7, 'e'), lp(8, 'b'), lp(9, 'e')}},
    {"variables, equations and their occurrences, updates",
     kEquations,
     {{"VCNM", {}, {"x", "p", "z", "w"}},
      {"VCST", {}, {"c", "c", "c", "b"}},
      {"VNIN", {1, 1, 0, 0}, {}},
      {"VSTN", {1, 1}, {}},
      {"VCLB", {}, {"Quantity", "", "", ""}},
      {"VCLV", {0, 1, 0, 0}, {}},
      {"VCLC", {}, {"", "V", "", ""}},
      {"VCTP", {}, {"p", "p", "c", "c"}},
      // x takes its entries from A (coefficient 2), the others from constants.
      {"NCSV", {1, 0, 0, 0}, {}},
      {"CSMV", {2}, {}},
      {"VCBE", {0, 0, 0, 0}, {}},
      {"CVTP", {}, {"p", "p", "c"}},
      {"BVTP", {}, {"p", "p", "c", "c"}},
      {"EQNM", {}, {"E_P", "E_Z"}},
      {"EQLB", {}, {"Prices", ""}},
      {"EQST", {}, {"c", "c"}},
      {"ENIN", {1, 0}, {}},
      {"ESTN", {1}, {}},
      {"ENSB", {2, 1}, {}},
      {"EOIN", {2, 1, 0, 1, 1, 1, 3, 2, 2}, {}},
      {"VOIN", {1, 1}, {}},
      {"VOSI", {1, 1}, {}},
      {"UDTP", {}, {"p"}},
      {"UDLC", {1}, {}},
      {"UDNC", {1}, {}},
      {"UDCP", {1}, {}},
      {"UDCV", {-2}, {}},
      {"PGCN", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}, {}},
      {"IGTP", {}, {"st", "rd", "rd", "ud"}},
      {"IGTN", {1, 1, 2, 1}, {}},
      {"NCSR", {0, 1, 1, 1}, {}},
      {"CSRI", {1, 2, 1}, {}},
      {"RDIN", {}, {"y", "y"}},
      {"CSIU", {}, {"y", "n"}},
      {"CSRP", {-1, 9}, {}},
      {"TPCR", {14}, {}},
      {"CSRT", {}, {"G", "E", "0", "L", "T", "1", "0", "0", "G", "T", "-", "1", ".", "5"}}},
     {{"numvc", 4}, {"numeq", 2}, {"nvcstn", 2}, {"neqstn", 1}, {"numcvc", 3}, {"xcvcsn", 2}, {"numbvc", 4},
      {"xbvcsn", 2}, {"topeqoccinfo", 9}, {"topvcoccinfo", 2}, {"neqpg", 2}, {"numig", 4}, {"tcsmvc", 1}},
     {}},
    {"set formulas, assertions, zero-divide, equation and no-action statements",
     kStatementKinds,
     {{"IGTP", {}, {"st", "rd", "st", "fm", "ss", "fm", "zd", "eq", "no", "no", "ds"}},
      {"IGTN", {1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1}, {}},
      {"IGLN", {2, 40, 50, 51, 8, 60, 10, 13, 14, 14, 15}, {}},
      {"IGPS", {}, {"n", "y", "n", "n", "n", "n", "n", "n", "n", "n", "y"}},
      {"NCSR", {0, 1, 0, 2, 0, 2, 0, 0, 0, 0, 1}, {}},
      {"CSRI", {1, -1, 1, -100, 1, 1}, {}},
      {"FMLC", {0, 0}, {}},
      {"CSAS", {}, {"a"}},
      {"ELST", {}, {"f", "F"}},
      {"SZUB", {3, 3}, {}},
      {"STIS", {0, -200}, {}},
      {"STIE", {0, -200}, {}},
      {"STSI", {0, 1}, {}},
      {"STEI", {0, 1}, {}},
      {"SSTP", {}, {"f"}},
      {"SSLS", {2}, {}},
      {"SSBS", {1}, {}}},
     {{"numig", 11}, {"numfm", 2}, {"numas", 1}, {"tcsrig", 6}, {"numst", 2}, {"numss", 1}, {"numeq", 1}},
     {}},
};

// Where each count sits in the statement file: record (from 0) and 4-byte field (from 0).
const std::map<std::string, std::pair<int, int>> kCountAt = {
    {"vnofl", {0, 0}}, {"numig", {2, 0}},  {"tcsrig", {2, 1}}, {"tcsmvc", {2, 2}}, {"numin", {3, 0}},  {"numfm", {4, 0}},
    {"numcs", {8, 0}}, {"numfl", {8, 3}},  {"numst", {8, 4}},  {"numss", {8, 5}},  {"numrd", {8, 6}},
    {"numwr", {8, 7}}, {"numds", {8, 8}},  {"ncsstn", {8, 11}}, {"numtr", {8, 13}}, {"ndspg", {9, 1}},
    {"nwrpg", {9, 2}}, {"numcvc", {1, 0}}, {"xcvcsn", {1, 1}}, {"numbvc", {1, 2}}, {"xbvcsn", {1, 3}},
    {"topeqoccinfo", {5, 0}}, {"topvcoccinfo", {5, 1}}, {"numvc", {8, 1}}, {"numeq", {8, 2}}, {"nvcstn", {8, 9}},
    {"neqstn", {8, 10}}, {"neqpg", {9, 0}}, {"numas", {8, 12}}};

std::int32_t field_at(const std::string& r, int k) {
  std::int32_t v = 0;
  std::memcpy(&v, r.data() + 4 + 4 * k, 4);
  return v;
}

TEST_F(AxgenTest, DescriptionsGiveTheirHeadersAndRecords) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    write(c.description);
    for (const Want& w : c.headers) {
      SCOPED_TRACE(w.header);
      if (w.absent) {
        EXPECT_FALSE(axt.has(w.header));
      } else if (axt.ints.count(w.header)) {
        EXPECT_EQ(axt.ints[w.header], w.ints);
      } else {
        ASSERT_TRUE(axt.strings.count(w.header));
        EXPECT_EQ(axt.strings[w.header], w.strings);
      }
    }
    ASSERT_GE(axs.size(), 16u);
    const char* tags[] = {"XSVN", "BENF", "    ", "    ", "    ", "    ", "VQEN", "BPNF", "    ", "    ", "    ", "    ", "BCBC"};
    for (std::size_t i = 0; i < 13; ++i) EXPECT_EQ(axs[i].substr(0, 4), tags[i]) << "record " << i;
    for (const auto& [name, value] : c.counts) {
      const auto [r, k] = kCountAt.at(name);
      EXPECT_EQ(field_at(axs[static_cast<std::size_t>(r)], k), value) << name;
    }
    EXPECT_EQ(block(axs, "BCBC", "BEQS"), c.bcbc);
    har_files::reset_for_tests();
    fio::testing::reset();
  }
}

// The fixed layout of the counts blocks: lengths, flags, the 512-character name and the date.
TEST_F(AxgenTest, CountsBlocksHaveTheirLayout) {
  write("info \"tiny.inf\"\naxsdate \"at 01:02:03 on 01-JAN-2024\"\n");
  const std::size_t lengths[] = {8, 20, 16, 8, 8, 12, 40, 72, 64, 24, 516, 44, 4, 4, 4, 4};
  ASSERT_EQ(axs.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(axs[i].size(), lengths[i]) << "record " << i;
  // pgdods pgdoeq pgdoud skpsmd pgdsim pgdost lowmem pgdowr ndewk extuf extif anyinu ucshm pcshm oldtx pgdoas allexs
  const std::vector<std::int32_t> flags = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  for (int k = 0; k < 17; ++k) EXPECT_EQ(field_at(axs[7], k), flags[static_cast<std::size_t>(k)]) << "flag " << k;
  EXPECT_EQ(axs[10].substr(4), std::string("tiny.inf").append(504, ' '));
  EXPECT_EQ(axs[11].substr(4), std::string("at 01:02:03 on 01-JAN-2024").append(14, ' '));
  EXPECT_EQ(axt.strings["DTXT"], std::vector<std::string>{"at 14:02:05 on 07-AUG-2023"});
  EXPECT_EQ(axs[12], "BCBC");
  EXPECT_EQ(axs[13], "BEQS");
  EXPECT_EQ(axs[14], "BBSL");
  EXPECT_EQ(axs[15], "BUPD");
  EXPECT_EQ(axt.lens["TSFN"], 256);
  EXPECT_EQ(axt.lens["DTXT"], 40);
  EXPECT_EQ(axt.dims["XXPR"], (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(axt.dims["CPIN"], (std::vector<std::int32_t>{11, 0}));
  EXPECT_EQ(axt.dims["SSLS"], (std::vector<std::int32_t>{0, 1}));
}

// The blocks of the equations after "BEQS", in equation and term order: the kind record, the
// numbers, the description (sign, kind, constant, equation indices, variable and its index
// positions, coefficient, condensed equation and variable) and a coefficient's index record; then
// any raw records. A model with equations simulates; one with updates updates.
TEST_F(AxgenTest, EquationBlocksFollowBeqsAndSetTheFlags) {
  write(std::string(kEquations) + "axs BEQS \"RAW9\"\n");
  auto text20 = [](std::string t) { return t.append(20 - t.size(), ' '); };
  const std::vector<std::string> want = {
      "    sf",
      rec("    ", {1, 2}) + "rc" + rec("", {0}),
      "    +rc" + rec("", {1}) + text20("1") + rec("", {1, 1, 0, 1, 1, 2, 1, 0, 1, 2}),
      "    sf",
      rec("    ", {1, 1}) + "cf" + rec("", {2}),
      "    -cf" + rec("", {0}) + text20("") + rec("", {1, 1, 0, 1, 1, 1, 1, 2, 1, 1}),
      rec("    ", {1}),
      "    sf",
      rec("    ", {2, 3}) + "rc" + rec("", {0}),
      "    +rc" + rec("", {1}) + text20("1") + rec("", {2, 0, 0, 0, 3, 0, 2, 3}),
      "    sf",
      rec("    ", {2, 3}) + "rc" + rec("", {0}),
      "    -rc" + rec("", {3}) + text20("3.5") + rec("", {2, 0, 0, 0, 3, 0, 2, 3}),
      "RAW9"};
  EXPECT_EQ(block(axs, "BEQS", "BBSL"), want);
  // pgdods pgdoeq pgdoud skpsmd pgdsim
  const std::vector<std::int32_t> flags = {0, 1, 1, 1, 1};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(field_at(axs[7], k), flags[static_cast<std::size_t>(k)]) << "flag " << k;
}

// An assertion asks for the assertions to be done; a model without one does not.
TEST_F(AxgenTest, AnAssertionSetsItsFlag) {
  write(kStatementKinds);
  EXPECT_EQ(field_at(axs[7], 15), 1);
  write(kProgram);
  EXPECT_EQ(field_at(axs[7], 15), 0);
}

// A compiled block keeps its place in the equation's tables but has no description in "BEQS".
TEST_F(AxgenTest, CompiledBlocksHaveNoDescription) {
  std::string d = kEquations;
  d.replace(d.find("term E_P x coef -A"), 18, "term E_P x coef -A compiled");
  const axgen::Files f = axgen::build(axgen::parse_description(d));
  EXPECT_EQ(f.beqs.size(), 9U);  // E_P's p, E_Z's two blocks: three records each
  EXPECT_THROW(axgen::parse_description(std::string(kEquations) + "term E_Z z const 1 built\n"),
               axgen::DescriptionError);
}

// Raw records after the other blocks' tags, and raw extra headers after the derived ones.
TEST_F(AxgenTest, RawRecordsAndHeadersGoWhereTheDescriptionPutsThem) {
  write(std::string(kLoops) + "axt ZZZ1 int 2x3 1 2 3 4 5 6\naxt ZZZ2 strings 3 ab cde\n");
  EXPECT_EQ(block(axs, "BEQS", "BBSL"), std::vector<std::string>{rec("EQ01", {1, 2})});
  EXPECT_EQ(block(axs, "BBSL", "BUPD"), std::vector<std::string>{});
  EXPECT_EQ(block(axs, "BUPD", ""), std::vector<std::string>{"UD01"});
  EXPECT_EQ(axt.names.back(), "ZZZ2");
  EXPECT_EQ(axt.ints["ZZZ1"], (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(axt.dims["ZZZ1"], (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(axt.strings["ZZZ2"], (std::vector<std::string>{"ab", "cde"}));
  EXPECT_EQ(axt.lens["ZZZ2"], 3);
}

// One item changed after the tables are derived: a count, a flag, a value, a date, a header left out.
TEST_F(AxgenTest, EditsChangeOneItem) {
  write(std::string(kProgram) +
        "count numig 99\nflag lowmem y\nvalue XXPR 2 121008\nvalue XXCP 1 \"IF64\"\nomit FLUS\nversion 61\n"
        "date \"at 10:00:00 on 01-JAN-2024\"\n");
  EXPECT_EQ(field_at(axs[2], 0), 99);
  EXPECT_EQ(field_at(axs[0], 0), 61);
  EXPECT_EQ(field_at(axs[7], 6), 1);
  EXPECT_EQ(axt.ints["XXPR"], (std::vector<std::int32_t>{0, 121008}));
  EXPECT_EQ(axt.strings["XXCP"], std::vector<std::string>{"IF64"});
  EXPECT_EQ(axt.dims["RDAG"], (std::vector<std::int32_t>{1, 7}));
  EXPECT_EQ(axt.dims["WRAG"], (std::vector<std::int32_t>{1, 7}));
  EXPECT_FALSE(axt.has("FLUS"));
  EXPECT_TRUE(axt.has("FLLN"));
  EXPECT_EQ(axt.strings["DTXT"], std::vector<std::string>{"at 10:00:00 on 01-JAN-2024"});
  EXPECT_EQ(axs[11].substr(4, 26), "at 10:00:00 on 01-JAN-2024");

  // The same through the library: a model built in code, its files changed before writing.
  axgen::Model m;
  m.sets.push_back({});
  m.sets.back().name = "S";
  m.sets.back().size = 2;
  m.program.push_back({});
  m.program.back().kind = "st";
  m.program.back().object = "S";
  axgen::Files f = axgen::build(m);
  f.counts["numst"] = 3;
  ASSERT_TRUE(f.omit("STNM"));
  EXPECT_FALSE(f.omit("STNM"));
  f.header("SZUB")->ints = {7};
  axgen::write_files(f, dir.file("c"));
  const Axt c = read_axt(dir.file("c.axt"));
  const std::vector<std::string> r = read_axs(dir.file("c.axs"));
  EXPECT_FALSE(c.has("STNM"));
  EXPECT_EQ(c.ints.at("SZUB"), std::vector<std::int32_t>{7});
  EXPECT_EQ(c.strings.at("ELST"), std::vector<std::string>{"u"});
  EXPECT_EQ(field_at(r[8], 4), 3);
}

TEST_F(AxgenTest, DataFilesHoldTheHeadersNamed) {
  write("data base.har VVAL int 2x2 1 2 3 4\ndata base.har H1 strings 12 a b c\ndata other.har ONE int 1 5\n");
  const Axt base = read_axt(dir.file("base.har"));
  EXPECT_EQ(base.names, (std::vector<std::string>{"VVAL", "H1"}));
  EXPECT_EQ(base.ints.at("VVAL"), (std::vector<std::int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(base.strings.at("H1"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(base.lens.at("H1"), 12);
  EXPECT_EQ(read_axt(dir.file("other.har")).ints.at("ONE"), std::vector<std::int32_t>{5});
}

// A data file that the device cannot take (full) stops the writer with one E- line that names the file
// and the engine's reason, the engine's report kept off the terminal. Before, with no LOG state set
// outside a run, the stop became a fault report of its own ("Unexpected LOG info in KQRCON") printed
// above a line without the reason.
TEST_F(AxgenTest, AFileTheDeviceCannotTakeStopsWithOneLine) {
  std::filesystem::create_symlink("/dev/full", dir.file("full.har"));
  std::string values;  // more than the writer holds before it writes
  for (int k = 0; k < 50000; ++k) values += " 5";
  try {
    axgen::write(axgen::parse_description("data full.har BIG int 50000" + values + "\n"), dir.file("m"));
    ADD_FAILURE() << "no stop";
  } catch (const axgen::DescriptionError& e) {
    EXPECT_EQ(std::string(e.what()), "E-Unable to write \"" + dir.file("full.har") + "\": No space left on device");
  }
  EXPECT_EQ(terminal(), "");
  EXPECT_TRUE(cap.err.empty()) << cap.err;
}

// Files written again keep the modes the earlier files had (as a rewrite in place would); new ones
// get the mode a new file gets. Before, each took the new file's mode, made under its temporary name.
TEST_F(AxgenTest, FilesWrittenAgainKeepTheirModes) {
  const mode_t mask = ::umask(022);
  const std::string description = "data base.har BIG int 2 1 2\n";
  axgen::write(axgen::parse_description(description), dir.file("m"));
  const std::map<std::string, mode_t> modes = {{"m.axs", 0600}, {"m.axt", 0640}, {"base.har", 0664}};
  for (const auto& [name, mode] : modes) ASSERT_EQ(::chmod(dir.file(name).c_str(), mode), 0);
  axgen::write(axgen::parse_description(description), dir.file("m"));
  axgen::write(axgen::parse_description(description), dir.file("n"));
  ::umask(mask);
  for (const auto& [name, mode] : modes) {
    struct stat sb {};
    ASSERT_EQ(::stat(dir.file(name).c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 0777, mode) << name;
  }
  for (const char* name : {"n.axs", "n.axt"}) {
    struct stat sb {};
    ASSERT_EQ(::stat(dir.file(name).c_str(), &sb), 0);
    EXPECT_EQ(sb.st_mode & 0777, 0644u) << name;
  }
}

// A device that fills while the files are written, at points from the first byte to the last, or a
// close that the system refuses (a small tmpfs takes the data at the close): one E- line naming the
// file with the system's reason, the earlier statement, table and data files as they were, and no
// temporary file left. The table file's close that failed left it half written, and a stop of the
// header array engine said "Error in write" without the reason.
TEST_F(AxgenTest, AFullDeviceLeavesTheEarlierFilesAsTheyWere) {
  const auto description = [](int first) {
    std::string values;
    for (int k = 0; k < 2000; ++k) values += " " + std::to_string(first + k);
    return "data base.har BIG int 2000" + values + "\n";
  };
  axgen::write(axgen::parse_description(description(1)), dir.file("m"));
  const std::vector<std::string> names = {"m.axs", "m.axt", "base.har"};
  const std::map<std::string, std::string> earlier = files_as_they_are(dir, names);
  ASSERT_EQ(earlier.size(), names.size());
  std::int64_t total = 0;
  for (const std::string& n : names) total += static_cast<std::int64_t>(std::filesystem::file_size(dir.file(n)));
  const auto temporaries = [&] {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() == ".tmp") left.push_back(e.path().filename().string());
    return left;
  };
  struct Failure {
    std::string what;
    std::function<void()> arm;
    std::string said;  // the words of the E- line before the file's name
  };
  std::vector<Failure> failures;
  for (const std::int64_t bytes : {std::int64_t{0}, std::int64_t{1}, total / 4, total / 2, total - 9000, total - 1})
    failures.push_back({"full after " + std::to_string(bytes) + " bytes",
                        [bytes] { fio::testing::fail_writes_after(bytes, ENOSPC); }, "E-Unable to "});
  for (int close = 1; close <= 3; ++close)
    failures.push_back({"close " + std::to_string(close) + " refused",
                        [close] { fio::testing::fail_operations(fio::testing::Op::close, close, 1, ENOSPC); },
                        "E-Unable to close \""});
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    f.arm();
    try {
      axgen::write(axgen::parse_description(description(7)), dir.file("m"));
      ADD_FAILURE() << "no stop";
    } catch (const axgen::DescriptionError& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind(f.said, 0), 0u) << text;
      EXPECT_TRUE(text.ends_with("\": No space left on device")) << text;
      bool named = false;
      for (const std::string& n : names) named = named || text.find("\"" + dir.file(n) + "\"") != std::string::npos;
      EXPECT_TRUE(named) << text;
    }
    fio::testing::reset();
    EXPECT_TRUE(files_as_they_are(dir, names) == earlier);
    EXPECT_EQ(temporaries(), std::vector<std::string>());
  }
  axgen::write(axgen::parse_description(description(7)), dir.file("m"));
  EXPECT_EQ(read_axt(dir.file("base.har")).ints.at("BIG").front(), 7);
  EXPECT_EQ(temporaries(), std::vector<std::string>());
}

// Two files of a description that lead to one file (a data file named as the statement or table
// file, ./base.har beside base.har, a symbolic link to it): one E- line naming both, the earlier files
// as they were and no temporary file left. Both were written under one temporary name: the run
// ended "No such file or directory" with the new statement file beside a table file the data file
// had replaced.
TEST_F(AxgenTest, TwoNamesOfOneFileAreRefusedWritingNothing) {
  axgen::write(axgen::parse_description("data base.har BIG int 2 1 2\n"), dir.file("m"));
  std::filesystem::create_symlink("base.har", dir.file("alias.har"));
  const std::vector<std::string> names = {"m.axs", "m.axt", "base.har"};
  const std::map<std::string, std::string> earlier = files_as_they_are(dir, names);
  ASSERT_EQ(earlier.size(), names.size());
  struct Clash {
    const char* description;
    const char* second;  // the name refused
    const char* first;   // the name it leads to the file of
  };
  const Clash cases[] = {
      {"data m.axt ONE int 1 5\n", "m.axt", "m.axt"},
      {"data m.axs ONE int 1 5\n", "m.axs", "m.axs"},
      {"data base.har ONE int 1 5\ndata ./base.har TWO int 1 6\n", "./base.har", "base.har"},
      {"data base.har ONE int 1 5\ndata alias.har TWO int 1 6\n", "alias.har", "base.har"},
  };
  for (const Clash& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      axgen::write(axgen::parse_description(c.description), dir.file("m"));
      ADD_FAILURE() << "no stop";
    } catch (const axgen::DescriptionError& e) {
      EXPECT_EQ(std::string(e.what()), "E-Unable to write \"" + dir.file(c.second) + "\": the description writes it as \"" +
                                           dir.file(c.first) + "\" too");
    }
    EXPECT_TRUE(files_as_they_are(dir, names) == earlier);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(e.path().extension(), ".tmp") << e.path();
  }
}

// A data header of any rank, through the library: its extents (a real array of more than two on
// file as seven) and values as written.
TEST_F(AxgenTest, DataHeadersOfThreeDimensionsKeepTheirExtents) {
  axgen::Model m;
  axgen::Header h;
  h.name = "V3";
  h.type = 'r';
  h.dims = {2, 3, 2};
  for (int i = 0; i < 12; ++i) h.reals.push_back(static_cast<float>(i) + 0.5f);
  axgen::Header k = h;  // integers: two dimensions at most on file
  k.name = "K2";
  k.type = 'i';
  k.dims = {3, 4};
  k.reals.clear();
  k.ints = {1, 2, 3};  // the rest are 0
  m.data_files.push_back({"d3.har", {h, k}});
  axgen::write(m, dir.file("m"));
  const Axt d = read_axt(dir.file("d3.har"));
  EXPECT_EQ(d.dims.at("V3"), (std::vector<std::int32_t>{2, 3, 2, 1, 1, 1, 1}));  // the rank of the file: 7
  EXPECT_EQ(d.reals.at("V3"), h.reals);
  EXPECT_EQ(d.dims.at("K2"), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(d.ints.at("K2"), (std::vector<std::int32_t>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(AxgenTest, TheSameDescriptionGivesTheSameBytes) {
  axgen::write(axgen::parse_description(std::string(kLoops) + "data d.har X int 2 1 2\n"), dir.file("a"));
  const std::string a_axs = file_bytes(dir.file("a.axs")), a_axt = file_bytes(dir.file("a.axt")), a_d = file_bytes(dir.file("d.har"));
  axgen::write(axgen::parse_description(std::string(kLoops) + "data d.har X int 2 1 2\n"), dir.file("a"));
  EXPECT_FALSE(a_axs.empty());
  EXPECT_FALSE(a_axt.empty());
  EXPECT_EQ(file_bytes(dir.file("a.axs")), a_axs);
  EXPECT_EQ(file_bytes(dir.file("a.axt")), a_axt);
  EXPECT_EQ(file_bytes(dir.file("d.har")), a_d);
}

// The example of the README is a working description.
TEST_F(AxgenTest, TheReadmeExampleWrites) {
  const std::string readme = file_bytes(std::string(FENMOR_SOURCE_DIR) + "/tools/axgen/README.md");
  const std::size_t at = readme.find("## Example");
  ASSERT_NE(at, std::string::npos);
  const std::size_t b = readme.find("```\n", at) + 4, e = readme.find("```", b);
  make_file(dir.file("example.axd"), readme.substr(b, e - b));
  std::ostringstream err;
  ASSERT_EQ(axgen::run({dir.file("example.axd"), dir.file("tiny")}, err), 0) << err.str();
  const Axt t = read_axt(dir.file("tiny.axt"));
  EXPECT_EQ(t.strings.at("IGTP"), (std::vector<std::string>{"st", "st", "st", "ss", "rd", "lp", "fm", "lp", "wr", "ds"}));
  EXPECT_EQ(t.ints.at("ELAD"), (std::vector<std::int32_t>{1, 3, 0}));
  EXPECT_EQ(t.strings.at("TSFN"), (std::vector<std::string>{"tiny.tab", ""}));
  EXPECT_EQ(t.strings.at("DTXT"), std::vector<std::string>{"at 09:30:00 on 01-MAR-2024"});
  const std::vector<std::string> r = read_axs(dir.file("tiny.axs"));
  EXPECT_EQ(block(r, "BCBC", "BEQS"), (std::vector<std::string>{lp(6, 'b'), lp(8, 'e')}));
  EXPECT_EQ(block(r, "BEQS", "BBSL"), std::vector<std::string>{rec("EQ01", {1, 2})});
  const Axt base = read_axt(dir.file("base.har"));
  EXPECT_EQ(base.reals.at("VVAL"), (std::vector<float>{1.5f, 2.0f, 3.0f, 4.25f}));
  EXPECT_EQ(base.strings.at("CNAM"), (std::vector<std::string>{"food", "mfg"}));
}

struct Bad {
  const char* description;
  const char* message;
};

TEST_F(AxgenTest, BadDescriptionsNameTheLineAndExitWithOne) {
  const Bad cases[] = {
      {"set A size 2\nsubset B of A\n", "E-Line 2: unknown set \"B\""},
      {"set A size 2\nset U = A u C\n", "E-Line 2: unknown set \"C\""},
      {"set A size 2\nloop L over A\ncoef X\n", "E-Line 2: LOOP \"L\" has no endloop"},
      {"set A size 2\nendloop\n", "E-Line 2: endloop without a LOOP"},
      {"set A size 2\nloop L over A\nloop K over A\nendloop L\nendloop\n", "E-Line 4: endloop \"L\" closes LOOP \"K\""},
      {"set A size 3 elements a b\n", "E-Line 1: set \"A\" lists 2 elements but has size 3"},
      {"set A size 2\nmapping M from A\n", "E-Line 2: mapping \"M\" has no codomain"},
      {"set A size 2\nmf A\n", "E-Line 2: mapping from \"A\" has no codomain"},
      {"set A size 2\nfrobnicate A\n", "E-Line 2: unknown item \"frobnicate\""},
      {"read X from F header H\n", "E-Line 1: unknown coefficient \"X\""},
      {"coef X\nread X from F header H\n", "E-Line 2: unknown file \"F\""},
      {"coef X\nfile F old header\nread X from F header HEADER\n", "E-Line 3: header name \"HEADER\" must have 1 to 4 characters"},
      {"coef X\nfile F new header\nwrite X to F header TOTAL\n", "E-Line 3: header name \"TOTAL\" must have 1 to 4 characters"},
      {"set A size two\n", "E-Line 1: expected a number, found \"two\""},
      {"omit ABCD\n", "E-Line 1: no header \"ABCD\" to omit"},
      {"# fine\ncount numwhat 3\n", "E-Line 2: unknown count \"numwhat\""},
      {"set A elements a \"b\n", "E-Line 1: unclosed quote"},
      {"variable x over R\n", "E-Line 1: unknown set \"R\""},
      {"variable x\nvariable x\n", "E-Line 2: variable \"x\" declared twice"},
      {"variable x\nterm E x const 1\n", "E-Line 2: unknown equation \"E\""},
      {"equation E\nterm E y const 1\n", "E-Line 2: unknown variable \"y\""},
      {"equation E\nvariable x\nterm E x const one\n", "E-Line 3: expected a constant, found \"one\""},
      {"equation E\nvariable x\nterm E x coef -C\n", "E-Line 3: unknown coefficient \"C\""},
      {"equation E\nvariable x\nterm E x sum 1\n", "E-Line 3: expected \"const\", \"coef\" or \"compiled\", found \"sum\""},
      {"set A size 2\nequation E\nvariable x over A\nterm E x const 1\n",
       "E-Line 4: variable \"x\" has more arguments than equation \"E\""},
      {"coef V\nvariable x\nupdate V levels x\n", "E-Line 3: expected \"percent\", \"change\" or \"zero\", found \"levels\""},
      {"coef V\nupdate V percent\n", "E-Line 2: an update needs a variable"},
      {"coef V range GE x\n", "E-Line 1: expected a range bound, found \"x\""},
      {"coef V range 0\n", "E-Line 1: a range needs GE, GT, LE or LT and a bound"},
      {"set A size 2 at 2\n", "E-Line 1: the statement is number 1, not 2"},
      {"set A size 2\nnone 3\nset B size 1 line 9 at 5\nset C size 1 at 4\n", "E-Line 4: the statement is number 6, not 4"},
      {"coef X at 3\n", "E-Line 1: \"line\" and \"at\" belong to a line that makes one statement"},
      {"none 2 at 1\n", "E-Line 1: \"line\" and \"at\" belong to a line that makes one statement"},
      {"set A size 2 line 0\n", "E-Line 1: \"line\" needs a number of 1 or more"},
      {"set A size 2\nsetformula A\n", "E-Line 2: set \"A\" is not picked by a set formula"},
      {"set A size 2\nset B condition A\n", "E-Line 2: set \"B\" has no subset of \"A\" for its set formula"},
      {"set A size 2\nset B condition A elements x\n", "E-Line 2: set \"B\" has more than one source of elements"},
      {"setformula Q\n", "E-Line 1: unknown set \"Q\""},
      {"assertion = Q\n", "E-Line 1: unknown coefficient \"Q\""},
      {"eq E\n", "E-Line 1: unknown equation \"E\""},
      {"zerodivide\n", "E-Line 1: a zero-divide statement needs zero or nonzero"},
      {"zerodivide zero x\n", "E-Line 1: expected a number, found \"x\""},
      {"zerodivide half 1\n", "E-Line 1: expected \"zero\" or \"nonzero\", found \"half\""},
      {"coef V\ndisplay V shown\n", "E-Line 2: unexpected \"shown\""},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.description);
    make_file(dir.file("bad.axd"), b.description);
    std::ostringstream err;
    EXPECT_EQ(axgen::run({dir.file("bad.axd"), dir.file("bad")}, err), 1);
    EXPECT_EQ(err.str(), std::string(b.message) + "\n");
  }
  std::ostringstream err;
  EXPECT_EQ(axgen::run({dir.file("none.axd"), dir.file("x")}, err), 1);
  EXPECT_EQ(err.str().rfind("E-Unable to open description", 0), 0u) << err.str();
  EXPECT_EQ(axgen::run({"only-one"}, err), 1);
  make_file(dir.file("good.axd"), "set A size 2\n");
  err.str("");
  EXPECT_EQ(axgen::run({dir.file("good.axd"), dir.file("no-such-dir/m")}, err), 1);
  EXPECT_EQ(err.str().rfind("E-Unable to create \"" + dir.file("no-such-dir/m.axs") + "\"", 0), 0u) << err.str();

  // A model built in code gets the same checks.
  axgen::Model m;
  m.program.push_back({});
  m.program.back().kind = "rd";
  m.program.back().object = "X";
  m.program.back().line = 3;
  try {
    axgen::build(m);
    ADD_FAILURE() << "no error";
  } catch (const axgen::DescriptionError& e) {
    EXPECT_STREQ(e.what(), "E-Line 3: unknown coefficient \"X\"");
  }
  m.program.back().kind = "lp";
  m.program.back().over = "S";
  m.sets.push_back({});
  m.sets.back().name = "S";
  EXPECT_THROW(axgen::build(m), axgen::DescriptionError);  // a LOOP without its end
}

}  // namespace
