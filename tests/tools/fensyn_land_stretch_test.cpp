// The statements from 10319 on in the synthetic database: the stretches after the nest stretch
// read into one program (the repeated statements reconciled, the open set and subset numbers
// derived), and the data checks of the land, resource and greenhouse-gas groups.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

const fensyn::Program& program() {
  static const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  return p;
}
const fensyn::Row& row(std::int32_t ig) { return program().rows.at(static_cast<std::size_t>(ig - 1)); }

// The whole program through 11621; the numbers the tables leave open follow from those given.
TEST(FensynLandStretch, TheProgramRunsToTheEndOfTheFormulaPass) {
  ASSERT_EQ(program().rows.size(), 11621u);
  struct Case {
    std::int32_t ig;
    const char* kind;
    std::int32_t number;
  };
  const Case cases[] = {
      {10212, "fm", 2015}, {10319, "st", 864},  {10320, "st", 865},   {10323, "st", 866},  {10325, "ss", 3362},
      {10479, "st", 874},  {10481, "ss", 3372}, {10484, "ss", 3374},  {10494, "ss", 3375}, {10495, "ss", 3376},
      {10701, "st", 895},  {10722, "ss", 3419}, {10906, "st", 906},   {10912, "lp", 20},   {11101, "ss", 3447},
      {11104, "ss", 3446}, {11105, "ss", 3448}, {11621, "as", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row(c.ig).kind, c.kind) << c.ig;
    if (c.number > 0) {
      EXPECT_EQ(row(c.ig).number, c.number) << c.ig;
    }
  }
  // The nest stretch's rows stand where environment_statements repeats them (its set formulas name no sets).
  EXPECT_EQ(row(10219).sets.empty(), false);
  // The variables a formula reads are no coefficients; the projection step is kept.
  bool project = false;
  for (const fensyn::Step& s : program().steps) project = project || (s.kind == "project" && s.after == 10701);
  EXPECT_TRUE(project);
}

fensyn::Program parsed(const std::string& text, std::int32_t first = 1) { return fensyn::parse_program(text, first); }

// Open set and subset numbers: in statement order, the set formula's subset first after its set
// statement, an element subset that the next set formula reads one above that formula's subset, and
// the set of the fixed element that formula reads (declared just before it) one above its set.
TEST(FensynLandStretch, OpenNumbersAreDerived) {
  fensyn::Program p = parsed(
      "1 st 1 - - - - -\n2 ss - - - - - -\n3 st - F cond:1/3 - - -\n4 sf 1 F 1/3 - 9 -\n5 ss - - - - - -\n"
      "6 ss - - - - - -\n7 st - - - - - -\n8 ss - - elt/1 - - -\n9 st - G cond:1/5 - - -\n10 ss - - - - - -\n"
      "11 ss - - - - - -\n");
  fensyn::number_sets(p);
  const std::int32_t want[] = {1, 1, 2, 1, 3, 4, 4, 6, 3, 5, 7};
  for (std::size_t k = 0; k < p.rows.size(); ++k) EXPECT_EQ(p.rows[k].number, want[k]) << "statement " << k + 1;
  fensyn::Program bad = parsed("1 st 2 - - - - -\n");
  try {
    fensyn::number_sets(bad);
    ADD_FAILURE() << "no error";
  } catch (const fensyn::Error& e) {
    EXPECT_STREQ(e.what(), "E-Statement 1 makes set 2 where set 1 comes next");
  }
}

// A stretch that repeats statements must agree with them; a gap between stretches is refused.
TEST(FensynLandStretch, RepeatedStatementsMustAgree) {
  const std::string base = "1 st 1 - - - - -\n2 fm 1 X c00001 - 5 -\n";
  struct Case {
    const char* stretch;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"2 fm 1 X c00001 - 5 -\n3 no - - - - - -\n", ""},
      {"2 fm 2 X c00001 - 5 -\n", "E-Statement 2 is fm 1 in the program and fm 2 in the stretch that repeats it"},
      {"2 as 1 - - - 5 -\n", "E-Statement 2 is fm 1 in the program and as 1 in the stretch that repeats it"},
      {"2 fm 1 X c00002 - 5 -\n", "E-Statement 2 is fm 1 in the program and fm 1 in the stretch that repeats it"},
      {"4 no - - - - - -\n", "E-Statement 4 follows statement 2: the stretches leave a gap"},
      {"3 sf 2 S - - 7 -\n", "E-Statement 3: a set formula names its set, big set and subset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stretch);
    fensyn::Program p = parsed(base);
    try {
      fensyn::append_stretch(p, parsed(c.stretch, 0));
      EXPECT_STREQ("", c.error);
    } catch (const fensyn::Error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// The checks of the data these groups need.
class FensynLandData : public ::testing::Test {
 protected:
  fensyn::Database db = fensyn::invent(
      program(), fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"));
  std::string refusal() {
    try {
      fensyn::check_land_stretch(db);
    } catch (const fensyn::Error& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(FensynLandData, TheInventedDataPassesAndEachFaultIsRefused) {
  EXPECT_NO_THROW(fensyn::check(db));
  EXPECT_EQ(db.set(895).product_of, (std::vector<std::int32_t>{66, 20}));  // the pairs of the resource formulas
  EXPECT_EQ(db.coef(1047).codomain, 66);
  EXPECT_EQ(db.coef(1048).codomain, 20);
  EXPECT_EQ(db.size(20), 3);  // MREG, every region: the READs over it know its size
  // The land-use nest's tree: every activity at its bottom, a1 and n2 feeding the top n1, a2 and c1
  // feeding n2 (c01029 over set 875, a1 a2 c1 n2, by set 872); c01042 maps into set 894.
  EXPECT_EQ(db.set(872).elements, (std::vector<std::string>{"n1", "n2"}));
  EXPECT_EQ(db.set(870).elements, db.set(5).elements);
  EXPECT_TRUE(db.set(871).elements.empty());
  EXPECT_EQ(db.set(875).elements, (std::vector<std::string>{"a1", "a2", "c1", "n2"}));
  EXPECT_EQ(db.coef(1029).reals, (std::vector<float>{1, 0, 0, 1, 0, 1, 1, 0}));
  EXPECT_EQ(db.coef(1042).codomain, 894);
  EXPECT_EQ(db.coef(1081).codomain, 906);
  struct Fault {
    const char* what;
    std::function<void(fensyn::Database&)> make;
  };
  const Fault faults[] = {
      {"coefficient 995 holds 0 entries of 1.0", [](fensyn::Database& d) { d.coef(995).reals[0] = 0.9999999F; }},
      {"coefficient 995 holds 2 entries of 1.0", [](fensyn::Database& d) { d.coef(995).reals[1] = 1.0F; }},
      {"outside set 906", [](fensyn::Database& d) { d.coef(1081).ints[0] = 0; }},
      {"two regions to element 1", [](fensyn::Database& d) { d.coef(1081).ints[1] = 1; }},
      {"FUELSECT", [](fensyn::Database& d) { d.coef(29).ints[0] = -1; }},
      {"WREG", [](fensyn::Database& d) {
         for (float& v : d.coef(30).reals) v = 0.0F;
       }},
      // The land supply curve. LDEM (over set 5 x set 17 x set 1) all 0 in region 2.
      {"AGLANDSUPPLY (the land use LDEM summed) is 0.000000 in region 2", [](fensyn::Database& d) {
         for (std::size_t k = 3; k < 6; ++k) d.coef(14).reals[k] = 0.0F;
       }},
      // DIXLAND_REG is r3 (each region takes one land supply option).
      {"COEF_G1_I comes out at 0.000000 in region 3 of DIXLAND_REG", [](fensyn::Database& d) { d.coef(1021).reals[2] = 0.0F; }},
      // DUM_YEAR1 = 0: COEF_G1_I takes the table's value of the year of set 869 (yr2), here -1.
      {"COEF_G1_I comes out at -1.000000 in region 3", [](fensyn::Database& d) {
         d.coef(1022).reals[0] = 0.0F;
         d.coef(1017).reals[5] = -1.0F;
       }},
      {"LANDSUPPLYI is 0 in region 3 of DIXLAND_REG", [](fensyn::Database& d) { d.coef(1013).reals[2] = 0.0F; }},
      {"below c01006 times its asymptotes", [](fensyn::Database& d) { d.coef(1006).reals[0] = 100.0F; }},
      // The land-use nest.
      {"set 872 holds 10 subnests", [](fensyn::Database& d) {
         d.sets[871].elements = {"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10"};
       }},
      // EVFB(e2, a2, r1): the land rent of a2, an input of n2.
      {"CETLANDVA of a2, an input of subnest n2, is 0.000000 in region 1", [](fensyn::Database& d) { d.coef(37).reals[3] = 0.0F; }},
      // c01029(n2, n2): n2 feeds itself.
      {"subnest n2 feeds subnest n2 at or below its own position", [](fensyn::Database& d) { d.coef(1029).reals[7] = 1.0F; }},
  };
  const fensyn::Database good = db;
  for (const Fault& f : faults) {
    db = good;
    f.make(db);
    EXPECT_NE(refusal().find(f.what), std::string::npos) << f.what << ": " << refusal();
  }
}

// The five balances hold on the invented flows, which the generator closes itself.
TEST_F(FensynLandData, TheBalancesHold) {
  EXPECT_NO_THROW(fensyn::check_balances(db));
  db.coef(60).reals[0] += 1.0F;  // VCIF off FOB plus transport
  EXPECT_THROW(fensyn::check_balances(db), fensyn::Error);
}

// A formula over simulation results (a variable among its READS), or one that computes a
// post-simulation coefficient, is a post-simulation statement; the others, the data checks among
// them, run on the first pass.
class FensynLandFiles : public fensyn_fixtures::FilesTest {};

TEST_F(FensynLandFiles, FormulasOverSimulationResultsArePostSimulationStatements) {
  const fensyn::Database db =
      fensyn::invent(program(), fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"));
  const fensyn::Written w = fensyn::generate(program(), db, dir.path());
  const axgen::Header* igps = w.files.header("IGPS");
  ASSERT_NE(igps, nullptr);
  const struct {
    std::int32_t ig;
    const char* post;
  } cases[] = {
      {11353, "y"},  // vGDPExp from v00203
      {11476, "y"},  // DQXS from v00046
      {11498, "y"},  // DTOT, of the post-simulation DQXS, itself post-simulation (c01197)
      {11099, "n"},  // VDP
      {11130, "n"},  // VDB at the margins
      {11617, "n"},  // the first data check
  };
  for (const auto& c : cases) EXPECT_EQ(igps->strings.at(static_cast<std::size_t>(c.ig - 1)), c.post) << c.ig;
}

}  // namespace
