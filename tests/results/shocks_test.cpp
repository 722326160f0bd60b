// Tests of the shocks of a simulation: zero shocks dropped or kept, variables of unspecified type,
// the Newton shock, the SWK records read back and the complementarity column flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/complist_records.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "results/shocks.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tests/results/condensed_fixture.hpp"

namespace {

// Feeds shock statements to the fixture's read, passes them on to xqshk, and hands back the tables
// that call leaves in vqinc1 and vqinc5 as vectors, so a test can compare them whole. The tables
// are globals: the accessors show the state after the latest run.
class ShockReader : public CondensedModelTest {
 protected:
  // The defaults describe a plain one-pass, one-subinterval simulation without a work file; a test
  // changes just the fields it is about.
  struct Options {
    std::int32_t npassa = 1;
    bool newton = false;
    bool pgdocp = false;
    std::int32_t nsint = 1;
    bool swk = false;
  };
  // Reads text and runs the shock reader; returns the exit status (-1 when it returns).
  int run(const std::string& text, const Options& o) {
    EXPECT_TRUE(read(text)) << out();
    std::int32_t lfnowr = 0;
    FixedText<1> lffowr;
    // Unit 0 goes to xqshk when no work file is asked for, so a unit left by an earlier run is not
    // reused.
    swkun = 0;
    if (o.swk) {
      kquni2("new", swkun, "SWK", errmes);
      bool ok = false;
      opflpn(swkun, cat_text(dir.path(), "/run.swk"), "new", "unformatted", ok, errmes);
      EXPECT_TRUE(ok);
    }
    return stops([&] {
      xqshk("xq", swkun, true, 3, o.npassa, 41, o.pgdocp, o.nsint, false, true, lfnowr, text_out(lffowr), 0, 1, o.swk,
            false, o.newton, errmes);
    });
  }
  // Shocked components per variable, in the order of the model's variables.
  std::vector<std::int32_t> counts() const {
    std::vector<std::int32_t> c;
    for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v) c.push_back(vqinc1::shcomp(v));
    return c;
  }
  // Component numbers of the partly shocked variables, one variable after another. A variable with
  // every component shocked adds nothing here, so an empty list can go with nonzero counts.
  std::vector<std::int32_t> list() const {
    std::vector<std::int32_t> l;
    for (std::int32_t k = 1; k <= vqinc5::tshlst; ++k) l.push_back(vqinc5::shlst(k));
    return l;
  }
  std::vector<float> values() const {
    std::vector<float> s;
    for (std::int32_t k = 1; k <= vqinc5::tshock; ++k) s.push_back(vqinc5::shock(k));
    return s;
  }
  void read_swk(std::vector<float>& shoc);
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }

  // Set by run and used by read_swk, which needs the file still open on this unit and closes it at
  // the end.
  std::int32_t swkun = 0;
};

struct ZeroRow {
  const char* name;
  const char* text;
  bool debug97;
  std::vector<std::int32_t> counts, list;
  std::vector<float> values;
  const char* line;  // the nonzero-count line, or "" for none
};

// In the first row p keeps components 1 and 3, gdp loses its only shock and qo keeps component 9.
// The counts become 1 for qo and 2 for p, and values follow variable order, not statement order: 2
// for qo, then 1 and 3 for p. Dropping zeros turns p from a full variable into a partly shocked
// one, which is why 1 and 3 appear in the list. When all shocks are zero, none is dropped.
const ZeroRow zero_rows[] = {
    {"MixedDropsZeros", "shock p = 1 0 3 ;\nshock gdp = 0 ;\nshock qo 4 9 = 0 2 ;", false, {1, 2, 0, 0, 0, 0},
     {9, 1, 3}, {2, 1, 3}, "(Total number of nonzero shocks is 3.)"},
    {"AllZeroKept", "shock p = 0 0 0 ;\nshock gdp = 0 ;", false, {0, 3, 1, 0, 0, 0}, {}, {0, 0, 0, 0}, ""},
    {"Debug97Keeps", "shock p = 1 0 3 ;", true, {0, 3, 0, 0, 0, 0}, {}, {1, 0, 3}, ""},
    {"NoZeros", "shock p = 1 2 3 ;", false, {0, 3, 0, 0, 0, 0}, {}, {1, 2, 3},
     "(Total number of nonzero shocks is 3.)"},
};

class ZeroShocks : public ShockReader, public ::testing::WithParamInterface<ZeroRow> {};

TEST_P(ZeroShocks, Selection) {
  const ZeroRow& r = GetParam();
  // The switch has to be on before the shocks are processed; with it the zero in "1 0 3" stays and
  // p still counts as fully shocked.
  if (r.debug97) xqdebg::debg[97] = 1;
  ASSERT_EQ(run(r.text, {}), -1) << out();
  EXPECT_EQ(counts(), r.counts);
  EXPECT_EQ(list(), r.list);
  EXPECT_EQ(values(), r.values);
  EXPECT_TRUE(said("\n \n  SHOCKS\n  ------\n")) << out();
  if (*r.line)
    EXPECT_TRUE(said(r.line)) << out();
  else
    EXPECT_FALSE(said("(Total number of nonzero shocks is")) << out();
  xqdebg::debg[97] = 0;
}

INSTANTIATE_TEST_SUITE_P(Rows, ZeroShocks, ::testing::ValuesIn(zero_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShockReader, UnspecifiedTypeOnlyInOnePassSimulation) {
  // One pass accepts the unspecified type; the same statement with two passes is refused.
  vqinc1::cvctp(QF) = "x";
  ASSERT_EQ(run("shock qf = 1 2 ;", {}), -1) << out();
  EXPECT_EQ(values(), (std::vector<float>{1, 2}));
  Options multi;
  multi.npassa = 2;
  EXPECT_EQ(run("shock qf = 1 2 ;", multi), 1);
  EXPECT_TRUE(said(" Variable 'qf' is of unspecified type, and so")) << out();
  EXPECT_TRUE(said("  cannot be shocked in a multi-step simulation.")) << out();
  EXPECT_TRUE(said("E-Unexpected input in non-recovery mode")) << out();
  // A variable of unspecified type that is not shocked does not matter.
  EXPECT_EQ(run("shock p = 1 2 3 ;", multi), -1) << out();
}

struct NewtonRow {
  const char* name;
  // Index of the variable to rename, or 0 to leave the model without a Newton variable.
  std::int32_t renamed;  // the variable named $del_Newton
  const char* text;
  int status;
  std::vector<float> values;
  const char* said;
};

// Variable 3 has one component and lies between p and x, so its shock of 0 lands between their
// values: 1 2 3, 0, 5. That zero survives although the other shocks are nonzero. Variable 6 has
// two components and is therefore refused.
const NewtonRow newton_rows[] = {
    {"AtItsColumnPosition", 3, "shock p = 1 2 3 ;\nshock x 1 = 5 ;", -1, {1, 2, 3, 0, 5}, ""},
    {"AfterAllZeroShocks", 3, "shock p = 0 0 0 ;", -1, {0, 0, 0, 0}, ""},
    {"NotInModel", 0, "shock p = 1 2 3 ;", 1, {}, "E-Newton variable not found"},
    {"AlreadyShocked", 3, "shock $del_Newton = 1 ;", 4, {}, "E-Newton variable should not be shocked"},
    {"MoreThanOneComponent", 6, "shock p = 1 2 3 ;", 4, {}, "E-Newton variable $del_Newton must have exactly one"},
};

class NewtonShock : public ShockReader, public ::testing::WithParamInterface<NewtonRow> {};

TEST_P(NewtonShock, Added) {
  const NewtonRow& r = GetParam();
  // The renaming comes before run because one row's statement refers to the variable by its new
  // name.
  if (r.renamed > 0) vqinc1::cvcnam(r.renamed) = "$del_Newton";
  Options o;
  o.newton = true;
  ASSERT_EQ(run(r.text, o), r.status) << out();
  if (r.status == -1) {
    EXPECT_EQ(values(), r.values);
    // The Newton variable counts as shocked even though its value is zero.
    EXPECT_EQ(vqinc1::shcomp(r.renamed), 1);
  } else {
    EXPECT_TRUE(said(r.said)) << out();
  }
  if (r.renamed == 0) {
    EXPECT_TRUE(said("%% The Newton variable \"$del_Newton\" is not in the model.")) << out();
    EXPECT_TRUE(said("Did you use option NWT when you ran MORVA?")) << out();
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, NewtonShock, ::testing::ValuesIn(newton_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShockReader, SwkRecordsReadBack) {
  Options o;
  o.swk = true;
  ASSERT_EQ(run("shock p = 1 0 3 ;\nshock qo 4 9 = 7 8 ;", o), -1) << out();
  std::vector<float> shoc;
  ASSERT_EQ(stops([&] { read_swk(shoc); }), -1) << out();
}

// Checks the records in the work file against the shocks of the calling test: qo 4 and 9 with 7
// and 8, p with 1 0 3. The zero is gone from the file, and qo comes first as the earlier variable.
void ShockReader::read_swk(std::vector<float>& shoc) {
  kqrew(swkun, errmes);
  auto read_values = [&](std::string_view tag) {
    FixedText<4> t;
    posfil(swkun, tag, std::span<char>(t.data(), 4), errmes);
    // 60 is only the room offered; the total read back cuts the vector to size, and an entry the
    // reader did not fill would show as -1.
    std::vector<float> v(60, -1);
    std::int32_t total = 0;
    FixedText<4> tfilpb;
    r1r1bd(swkun, 60, "MMSHK", v, 1, total, "    ", std::span<char>(tfilpb.data(), 4), errmes);
    v.resize(static_cast<std::size_t>(total));
    return v;
  };
  shoc = read_values("SHOC");
  EXPECT_EQ(shoc, (std::vector<float>{7, 8, 1, 3}));
  EXPECT_EQ(read_values("SHCI"), shoc);
  // Components per variable, which rptrd is given along with the header to read a count and list
  // pair.
  const std::vector<std::int32_t> ncomp = {12, 3, 1, 12, 4, 2};
  // Returns the six counts followed by the list. For SHCK that is 2 2 0 0 0 0, then 4 9 for qo and
  // 1 3 for p.
  auto read_pair = [&](std::string_view header) {
    std::vector<std::int32_t> c(6, -1), l(40, -1);
    std::int32_t tot = 0;
    rptrd(swkun, header, true, "ha", 6, cview(ncomp), vview(c), tot, 40, "MMLIST", vview(l), errmes);
    l.resize(static_cast<std::size_t>(tot));
    c.insert(c.end(), l.begin(), l.end());
    return c;
  };
  // Only qo is split between exogenous and endogenous, so both lists hold components of qo alone:
  // 1 4 5 8 9 12 here and the other six under ORND.
  EXPECT_EQ(read_pair("OREX"), (std::vector<std::int32_t>{6, 3, 1, 12, 0, 2, 1, 4, 5, 8, 9, 12}));
  EXPECT_EQ(read_pair("ORND"), (std::vector<std::int32_t>{6, 0, 0, 0, 4, 0, 2, 3, 6, 7, 10, 11}));
  EXPECT_EQ(read_pair("SHCK"), (std::vector<std::int32_t>{2, 2, 0, 0, 0, 0, 4, 9, 1, 3}));
  clseq(swkun, "keep", errmes);
}

TEST_F(ShockReader, ComplementarityColumnFlags) {
  Options o;
  o.pgdocp = true;
  o.nsint = 2;
  ASSERT_EQ(run("shock p 2 = 5 ;", o), -1) << out();
  std::string x, s;
  // One flag per column: 12 for qo, 3 for p and 1 for gdp. The first string marks exogenous
  // columns with x, the second shocked ones with y; p 2 is column 12 + 2 = 14.
  for (std::int32_t k = 1; k <= 16; ++k) {
    x += vqinc5::cpxnap(k).view();
    s += vqinc5::cpshap(k).view();
  }
  EXPECT_EQ(x, "xnnxxnnxxnnxxxxx");
  EXPECT_EQ(s, "nnnnnnnnnnnnnynn");
  // Flags that do not fit stop the run.
  vqinc5::mmncol = total_components - 1;
  EXPECT_EQ(run("shock p 2 = 5 ;", o), 4);
  EXPECT_TRUE(said(cat_text("DimCPAP=", std::to_string(total_components - 1),
                            " is too small. Needs to be at least TCOL=", std::to_string(total_components))))
      << out();
  EXPECT_TRUE(said("E-DimCPAP too small"));
}

TEST_F(ShockReader, ExpectsCondensedTables) {
  std::int32_t lfnowr = 0;
  FixedText<1> lffowr;
  // The third argument is false here, unlike in run, and the call stops with status 4 on that
  // alone.
  EXPECT_EQ(stops([&] {
              xqshk("xq", 0, false, 3, 1, 41, false, 1, false, true, lfnowr, text_out(lffowr), 0, 1, false, false,
                    false, errmes);
            }),
            4);
  EXPECT_TRUE(said("E-Expect SZENDN true"));
}

}  // namespace

namespace {

// Status 1 comes back in either mode, so the messages have to show that the shocks were asked for
// again.
TEST_F(ShockReader, UnspecifiedTypeAsksAgainInRecoveryMode) {
  ErrorText e;
  kqsrec(true, e);
  vqinc1::cvctp(QF) = "x";
  Options multi;
  multi.npassa = 2;
  // The shocks are read again; a Command file has no statements left to give them.
  EXPECT_EQ(run("shock qf = 1 2 ;", multi), 1);
  EXPECT_TRUE(said(" Please re-specify the shocks.")) << out();
  EXPECT_TRUE(said("E-No shock statements")) << out();
  EXPECT_FALSE(said("E-Unexpected input in non-recovery mode")) << out();
  kqsrec(false, e);
}

}  // namespace

namespace {

TEST_F(ShockReader, NoRoomForTheNewtonShock) {
  // The three shocks of p fill this capacity exactly; the Newton shock would be the fourth.
  vqinc5::mmshk = 3;  // the capacity the shocks are checked against
  vqinc1::cvcnam(GDP) = "$del_Newton";
  Options o;
  o.newton = true;
  EXPECT_EQ(run("shock p = 1 2 3 ;", o), 4);  // the capacity report of an internal limit
  EXPECT_TRUE(said("MMSHK")) << out();
}

}  // namespace

namespace {

TEST_F(ShockReader, FileOfTheWriteStatementsIsClosedFirst) {
  // Rows are indexed by the file number, columns by the statement number; the call below uses row
  // 3 with column 2 or 4.
  jqxqcom1::afs.allocate_bounds({FBounds{0, 6}, FBounds{1, 9}});
  for (const std::int32_t wrfsno : {2, 4}) {
    ASSERT_TRUE(read("shock p = 1 2 3 ;")) << out();
    std::int32_t wrun = 0;
    kquni2("new", wrun, "WRUN", errmes);
    bool ok = false;
    opflpn(wrun, cat_text(dir.path(), "/w", std::to_string(wrfsno), ".txt"), "new", "formatted", ok, errmes);
    ASSERT_TRUE(ok);
    // Calls xqshk directly because run always passes 0 as the open file's number, and this case
    // needs a file that is open.
    std::int32_t lfnowr = 3;
    FixedText<1> lffowr("t");
    ASSERT_EQ(stops([&] {
                xqshk("xq", 0, true, 3, 1, 41, false, 1, false, true, lfnowr, text_out(lffowr), wrun, wrfsno, false,
                      false, false, errmes);
              }),
              -1)
        << out();
    EXPECT_EQ(lfnowr, 0);
    EXPECT_TRUE(lffowr.blank());
    EXPECT_FALSE(fio::is_connected(wrun));
    // The closed file's entry depends on the statement number: "d" for 4, "k" for 2.
    EXPECT_EQ(jqxqcom1::afs(3, wrfsno).view(), wrfsno == 4 ? "d" : "k");
  }
}

}  // namespace
