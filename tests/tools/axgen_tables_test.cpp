// axgen's left-hand-side mapping records, updates with zero changes and the coefficients they read,
// value-price-quantity types and data headers with set information, read back through the
// program's own readers: the table loader, the left-hand-side mapping check and the header array
// engine.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "base/fio/fio.hpp"
#include "har/har_files.hpp"
#include "har/header_meta.hpp"
#include "har/header_parser.hpp"
#include "har/walk.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/sets/lhs_map_checks.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc5.hpp"
#include "tests/har/har_test_bytes.hpp"
#include "tests/runtime/mappings_fixture.hpp"

namespace {

using mappings_test::int_store;
using mappings_test::MappingsTest;

// Entries 1 to n of a table column: numbers as they are, texts without trailing blanks.
template <typename A>
auto column(const A& a, std::int64_t n) {
  using T = std::decay_t<decltype(a(1))>;
  if constexpr (std::is_integral_v<T>) {
    std::vector<std::int32_t> v;
    for (std::int64_t i = 1; i <= n; ++i) v.push_back(a(i));
    return v;
  } else {
    std::vector<std::string> v;
    for (std::int64_t i = 1; i <= n; ++i) v.push_back(a(i).trim_str());
    return v;
  }
}

// Three formulas with mappings on the left: X(MAP(r)) over r, Z(MAP(r), j) over r and j, and
// W(MAP(t)) with t the index of an enclosing LOOP.
const char* const kLhsModel = R"(
set RR elements r1 r2 r3 r4
set CC elements c1 c2 c3
set JJ elements j1 j2
mapping MAP from RR to CC
coef X over CC
coef Z over CC JJ
coef W over CC
formula X
lhsmap all r RR arg map MAP index r
formula Z
lhsmap all r RR j JJ arg map MAP index r arg index j
loop EACH over RR index t
formula W
lhsmap arg map MAP loop t RR
endloop
)";

class AxgenTables : public MappingsTest {};

// The records as the table loader reads them, the index names they use, and the check that the
// formula group calls before each formula: the collision of r2 and r3 in X and in Z; a LOOP index
// forms no group.
TEST_F(AxgenTables, LeftHandSideMappingRecordsReachTheCheck) {
  model(kLhsModel);
  ASSERT_EQ(run_program(1, 3), -1) << out();
  using namespace jqxqcom1;
  const std::int32_t x = coef("X"), z = coef("Z"), w = coef("W"), map = coef("MAP"), rr = set("RR"), jj = set("JJ");
  EXPECT_EQ(column(vqinc5::innam, vqinc5::numin), (std::vector<std::string>{"r", "j", "t"}));
  EXPECT_EQ(column(fmsizelhsmapinfo, numfm), (std::vector<std::int32_t>{10, 16, 8}));
  const std::vector<std::int32_t> records = {1, 1, rr, x, 1, map, 0, 1, 0, rr,                   // X(MAP(r))
                                             2, 1, rr, 2, jj, z, 1, map, 0, 1, 0, rr, 0, 2, 0, jj,  // Z(MAP(r), j)
                                             0, w, 1, map, 0, 1003, 0, rr};                       // W(MAP(t))
  EXPECT_EQ(column(fmlhsmapinfo, 34), records);
  int_store[map] = {1, 2, 2, 3};
  cap.out.clear();
  EXPECT_EQ(stops([&] { xqchfmlhsmap(statement("fm", 1), errmes); }), 1);
  EXPECT_TRUE(said("   X(MAP(r))")) << out();
  EXPECT_TRUE(said("   r = \"r2\"            --->  \"c2\"")) << out();
  EXPECT_TRUE(said("Repeated index in mapping on LHS leads to ambiguous expression"));
  fresh_row();
  model(kLhsModel);
  ASSERT_EQ(run_program(1, 3), -1) << out();
  int_store[map] = {1, 2, 2, 3};
  EXPECT_EQ(stops([&] { xqchfmlhsmap(statement("fm", 2), errmes); }), 1);
  EXPECT_TRUE(said("   Z(MAP(r),j)")) << out();
  EXPECT_EQ(stops([&] { xqchfmlhsmap(statement("fm", 3), errmes); }), -1) << out();
  // Formulas without a record keep size 0.
  fresh_row();
  model("set RR elements r1\ncoef X over RR\nformula X\n");
  EXPECT_EQ(column(fmsizelhsmapinfo, numfm), std::vector<std::int32_t>{0});
}

// Updates: a percentage change reading another coefficient, a zero change and a change; the
// update tables as the main program reads them; the coefficients updates need marked "y" in
// "CSNU"; the value-price-quantity types of coefficients and variables (condensed ones also in
// the condensed list).
TEST_F(AxgenTables, UpdatesAndTypesReadBack) {
  model(R"(
set REG elements north south
coef V over REG vpq v
coef A over REG
coef M int over REG vpq q
variable p percent over REG levels V vpq p
variable q change over REG vpq q
variable w change backsolved
equation E over REG
term E p const 1
update V percent p reads M
update A zero
update A change q
)");
  using namespace jqxqcom1;
  EXPECT_EQ(column(csnud, numcs), (std::vector<std::string>{"y", "y", "y"}));
  EXPECT_EQ(column(csvpqtype, numcs), (std::vector<std::string>{"v", "u", "q"}));
  EXPECT_EQ(column(vcvpqtype, numvc), (std::vector<std::string>{"p", "q", "u"}));
  EXPECT_EQ(column(vqinc1::cvcvpqtype, 2), (std::vector<std::string>{"p", "q"}));
  std::vector<std::int32_t> pgcn(13), udnc(3), udcv(3), udlc(3);
  axt_read::ints(xqun1::axtun, "PGCN", pgcn, errmes);
  axt_read::ints(xqun1::axtun, "UDNC", udnc, errmes);
  axt_read::ints(xqun1::axtun, "UDCV", udcv, errmes);
  axt_read::ints(xqun1::axtun, "UDLC", udlc, errmes);
  EXPECT_EQ(pgcn[10], 3);
  EXPECT_EQ(udnc, (std::vector<std::int32_t>{2, 0, 1}));
  EXPECT_EQ(udcv, (std::vector<std::int32_t>{3, -1, -2}));  // M, then p; q
  EXPECT_EQ(udlc, (std::vector<std::int32_t>{1, 2, 2}));
  // Without updates nothing is marked.
  fresh_row();
  model("set REG elements north\ncoef V over REG\nvariable p over REG\n");
  EXPECT_EQ(column(csnud, numcs), std::vector<std::string>{"n"});
}

// The faults of the new lines, each naming its line.
TEST(AxgenTableFaults, BadRecordsUpdatesAndTypesAreRefused) {
  struct Case {
    const char* description;
    const char* message;
  };
  const std::string base = "set RR elements r1 r2\nmapping MAP from RR to RR\ncoef X over RR\ncoef S\nvariable v over RR\n";
  const Case cases[] = {
      {"lhsmap arg index r\n", "E-Line 6: \"lhsmap\" follows a coefficient formula"},
      {"formula X\nlhsmap arg index r\n", "E-Line 7: \"r\" is not an ALL index of the formula"},
      {"formula X\nlhsmap all r RR arg index r arg index r\n",
       "E-Line 7: coefficient \"X\" has 1 arguments, its left-hand-side mapping record 2"},
      {"formula X\nlhsmap all r RR arg map X index r\n", "E-Line 7: \"X\" is not a set mapping"},
      {"formula X\nlhsmap all r RR arg map NOPE index r\n", "E-Line 7: unknown coefficient \"NOPE\""},
      {"formula X\nlhsmap all r RR arg loop t\n", "E-Line 7: missing set"},
      {"formula X\nlhsmap all r RR arg sum r\n", "E-Line 7: expected \"index\", \"loop\" or \"element\", found \"sum\""},
      {"formula X\nlhsmap all r RR\n", "E-Line 7: a left-hand-side mapping record needs an argument"},
      {"formula X\nlhsmap all r RR arg index r\nlhsmap all r RR arg index r\n",
       "E-Line 8: the formula has a left-hand-side mapping record already"},
      {"update X percent\n", "E-Line 6: an update needs a variable"},
      {"update X zero v\n", "E-Line 6: a zero change has no variable"},
      {"update X change v reads\n", "E-Line 6: \"reads\" needs a coefficient"},
      {"update X change v reads NOPE\n", "E-Line 6: unknown coefficient \"NOPE\""},
      {"coef Y vpq x\n", "E-Line 6: expected v, p, q or u after \"vpq\", found \"x\""},
      {"variable y vpq\n", "E-Line 6: missing value-price-quantity type"},
      {"data b.har H3 real 2x2x2 sets RR RR 1 2 3 4 5 6 7 8\n", "E-Line 6: header \"H3\" needs one set a dimension"},
      {"data b.har H3 real 2x3 sets RR RR 1 2 3 4 5 6\n", "E-Line 6: set \"RR\" does not have 3 elements"},
      {"set N size 2\ndata b.har H3 real 2 sets N 1 2\n", "E-Line 7: set \"N\" has no listed elements for a header"},
      {"data b.har H3 real 2x2x2x2x2x2x2x2 1\n", "E-Line 6: at most 7 dimensions"},
      {"data b.har H3 real 2x2x2 1 2\n", "E-Line 6: header \"H3\" has 2 values for 8 entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    try {
      axgen::build(axgen::parse_description(base + c.description));
      ADD_FAILURE() << "accepted";
    } catch (const axgen::DescriptionError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // A model built in code gets the checks of the builder.
  axgen::Model m = axgen::parse_description(base + "formula X\n");
  m.updates.push_back({"X", 'p', {}, 9, {}});
  EXPECT_THROW(axgen::build(m), axgen::DescriptionError);
  m.updates.back().kind = 'c';  // a zero change
  EXPECT_NO_THROW(axgen::build(m));
  m.vars[0].vpq = 'z';
  EXPECT_THROW(axgen::build(m), axgen::DescriptionError);
  m.vars[0].vpq = 'u';
  m.program.back().lhsmap.args.push_back({"t", 'l', "NOSET", 0, {}, {}});
  EXPECT_THROW(axgen::build(m), axgen::DescriptionError);
}

// A data header of three dimensions with the set and element names of each and its coefficient,
// as the header array engine reads it back; in code and in the text form alike.
TEST_F(AxgenTables, DataHeadersOfThreeDimensionsCarryTheirSets) {
  const axgen::Model m = axgen::parse_description(
      "set RR elements r1 r2\nset CC elements c1 c2 c3\n"
      "data d.har VVAL real 2x3x2 sets RR CC RR coefficient VALS 1 2 3 4 5 6 7 8 9 10 11 12\n"
      "data d.har VEC1 real 3 sets CC 1 2 3\n");
  const axgen::Header& h = m.data_files[0].headers[0];
  EXPECT_EQ(h.dims, (std::vector<std::int32_t>{2, 3, 2}));
  EXPECT_EQ(h.set_names, (std::vector<std::string>{"RR", "CC", "RR"}));
  EXPECT_EQ(h.set_elements[1], (std::vector<std::string>{"c1", "c2", "c3"}));
  axgen::write(m, dir.file("m"));
  constexpr int unit = 75;
  fio::OpenSpec spec;
  spec.file = dir.file("d.har");
  spec.status = fio::Status::old;
  spec.access = fio::Access::stream;
  spec.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(unit, spec), 0);
  read_header_methods::create_har_file_index(unit);
  struct Want {
    const char* header;
    std::vector<std::string> sets;
    std::vector<std::int64_t> sizes;
    const char* coefficient;
    std::string elements;              // the element names on file
    std::vector<std::int64_t> first;   // the position of each dimension's first name among them
  };
  const Want wants[] = {{"VVAL", {"RR", "CC", "RR"}, {2, 3, 2}, "VALS", "r1r2c1c2c3", {1, 3, 1}},
                        {"VEC1", {"CC"}, {3}, "", "c1c2c3", {1}}};
  for (const Want& want : wants) {
    SCOPED_TRACE(want.header);
    kqbas1_procedures::tphabasicinfo b;
    kqbas1_procedures::tphasetandeltinfo s;
    kq_header_interface::translate_header_info(unit, m_str::str(want.header), std::nullopt, &b, &s);
    ASSERT_EQ(b.numdims, static_cast<std::int32_t>(want.sizes.size()));
    for (std::size_t k = 0; k < want.sizes.size(); ++k) EXPECT_EQ(b.sizearrayi8[k], want.sizes[k]);
    ASSERT_TRUE(s.setinfoknown);
    for (std::size_t k = 0; k < want.sets.size(); ++k) {
      EXPECT_EQ(s.setnames[k].trim_str(), want.sets[k]);
      EXPECT_EQ(s.argstatus[k], 'k');
    }
    EXPECT_EQ(s.csname.trim_str(), want.coefficient);
    ASSERT_TRUE(s.stel.has_value());
    EXPECT_EQ(std::string(s.stel->begin(), s.stel->end()), want.elements);  // each set's names once
    for (std::size_t k = 0; k < want.sets.size(); ++k) EXPECT_EQ(s.argelad[k], want.first[k]);
  }
  // The values in column order.
  std::vector<float> v(12);
  data_container_types::data_args a;
  a.index = har_test::whole({2, 3, 2});
  a.rdat = har_walk::flat_view(v.data(), 12);
  create_header_methods::register_header_data_obj(unit, "VVAL", std::nullopt, a);
  read_header_methods::read_header_data(unit, "VVAL");
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  fio::close(unit);
  har_files::remove_har_file_index(unit);
  // A header whose sets do not fit its dimensions is refused when it is written.
  axgen::Model bad = m;
  bad.data_files[0].headers[0].set_elements[1].pop_back();
  EXPECT_THROW(axgen::write(bad, dir.file("b")), axgen::DescriptionError);
}

}  // namespace
