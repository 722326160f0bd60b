// The sizes of the synthetic database's variants: scale 1 with 3 sectors is the base database, byte for
// byte; each scale keeps the limits of the sector-type sets and of the land-use subnests and passes
// every data check; options outside their range are refused; and FENMOR's program runs the scaled
// and the 20-sector databases as far as it runs the base database.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/equations/food_trade_equations.hpp"
#include "model/equations/ghg_tax_equations.hpp"
#include "model/equations/investment_equations.hpp"
#include "model/equations/land_equations.hpp"
#include "model/equations/market_equations.hpp"
#include "model/equations/production_equations.hpp"
#include "model/equations/retail_equations.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tests/tools/fensyn_run.hpp"

namespace {

std::vector<std::string> elements(std::initializer_list<const char*> e) { return {e.begin(), e.end()}; }

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const fensyn::Program& program() {
  static const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  return p;
}
fensyn::Database database(const fensyn::Sizes& s) {
  return fensyn::invent(program(), fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), s);
}
fensyn::Database database(std::int32_t scale, std::int32_t sectors = 0) {
  fensyn::Sizes s;
  s.scale = scale;
  s.sectors = sectors;
  return database(s);
}

class FensynSizesFiles : public fensyn_fixtures::FilesTest {};

TEST_F(FensynSizesFiles, ScaleOneWithThreeSectorsIsTheBaseDatabase) {
  std::ostringstream out, err;
  const std::string base = dir.file("base"), one = dir.file("one");
  ASSERT_EQ(fensyn::run({base}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--scale", "1", "--sectors", "3", one}, out, err), 0) << err.str();
  // Both dimensions given as the scale's: scale 2's database.
  const std::string two = dir.file("two"), sized = dir.file("sized");
  ASSERT_EQ(fensyn::run({"--scale", "2", two}, out, err), 0) << err.str();
  ASSERT_EQ(fensyn::run({"--regions", "6", "--commodities", "6", sized}, out, err), 0) << err.str();
  for (const char* f : {"fenmor.axs", "fenmor.axt", "switch.har", "base.har", "maps.har", "syn.cmf"}) {
    const std::string a = file_text(base + "/" + f);
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_TRUE(a == file_text(one + "/" + f)) << f;
    EXPECT_TRUE(file_text(two + "/" + f) == file_text(sized + "/" + f)) << f;
  }
  // The sets the sizes give elements to hold the base database's.
  const fensyn::Database db = database(1);
  const std::vector<std::string> inputs = elements({"c1", "c2", "c3", "e1", "e2", "p1", "p2"});
  const std::vector<std::pair<std::int32_t, std::vector<std::string>>> sets = {
      {1, elements({"r1", "r2", "r3"})}, {2, elements({"c1", "c2", "c3"})}, {4, elements({"c1", "c2"})},
      {5, elements({"a1", "a2", "c1"})}, {30, inputs}, {31, inputs}, {32, elements({"s1", "s2", "s3"})},
      {35, inputs}, {92, elements({"a1", "a2", "c1", "hh", "gov"})}, {101, elements({"c1", "c2", "c3"})},
      {872, elements({"n1", "n2"})}, {906, elements({"r1", "r2", "r3"})}};
  for (const auto& [n, want] : sets) EXPECT_EQ(db.set(n).elements, want) << "set " << n;
}

// Regions, commodities and activities grow by 3 a step; sectors with them to 20; the nest inputs are
// COMM, ENDW and the two subproduct candidates; the land-use nest keeps its tree; every check holds.
TEST(FensynSizes, EachScaleKeepsTheLimitsAndPassesTheChecks) {
  for (const std::int32_t scale : {2, 3, 7, 10}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const fensyn::Database db = database(scale);
    EXPECT_NO_THROW(fensyn::check(db));
    const std::int32_t n = 3 * scale;
    EXPECT_EQ(db.size(1), n);
    EXPECT_EQ(db.size(2), n);
    EXPECT_EQ(db.size(5), n);
    EXPECT_EQ(db.size(4), n - 1);
    EXPECT_EQ(db.set(3).elements, elements({"c3"}));
    EXPECT_EQ(db.size(32), std::min(n, 20));
    EXPECT_EQ(db.size(28), 2);
    EXPECT_EQ(db.size(35), n + 4);
    EXPECT_EQ(db.set(30).elements, db.set(35).elements);
    EXPECT_EQ(db.size(92), n + 2);
    EXPECT_EQ(db.set(872).elements, elements({"n1", "n2"}));  // the land-use nest keeps its tree
    EXPECT_EQ(db.size(906), n);  // the LOOP maps each region of MREG to an element of its own
    EXPECT_EQ(db.set(5).elements.at(2), "c1");
    // Every region's activities have a production nest: each region lies in GPROD_REG (c00008 at
    // its first column) or in set 27, the nests' regions outside it, and not in both.
    const std::vector<std::string>& nests = db.set(27).elements;
    for (std::int32_t r = 1; r <= n; ++r) {
      const bool gprod = fensyn::value(db, 8, {r, 1}) == 1.0F;
      EXPECT_NE(gprod, std::count(nests.begin(), nests.end(), "r" + std::to_string(r)) > 0) << "r" << r;
    }
  }
}

// The rows of the equations that compiled routines build, on the database's set sizes: for each
// equation the product of the sizes of its indices' sets (a set that a set formula picks counts 0).
// Equations built wholly by the generic builder and the nest equations are left out, so this is a
// lower bound of the system's rows.
std::int64_t compiled_rows(const fensyn::Database& db) {
  std::map<std::int32_t, std::int64_t> rows;
  for (const std::span<const production_equations::Place> places :
       {production_equations::places(), market_equations::places(), investment_equations::places(), food_trade_equations::places(),
        land_equations::places(), ghg_tax_equations::places(), retail_equations::places()})
    for (const production_equations::Place& p : places) {
      if (p.routine == nullptr || rows.count(p.eqno)) continue;
      std::int64_t n = 1;
      for (std::int32_t k = 0; k < p.routine->neq; ++k)
        n *= std::max(db.size(p.routine->indices[static_cast<std::size_t>(k)].set), 0);
      rows[p.eqno] = n;
    }
  std::int64_t total = 0;
  for (const auto& [eq, n] : rows) total += n;
  return total;
}

// Some 2,800 rows at scale 1, more than 100,000 at scale 5.
TEST(FensynSizes, TheScaledSystemPassesTenToTheFiveRows) {
  const std::int64_t base = compiled_rows(database(1)), five = compiled_rows(database(5));
  EXPECT_GT(base, 1000);
  EXPECT_LT(base, 10000);
  EXPECT_GT(five, 100000) << base;
}

// --regions and --commodities size one dimension alone: the regions (and the sets that copy them), or the
// commodities with the activities and the sectors; the other keeps scale 1's, and every check holds.
TEST(FensynSizes, OneDimensionGrowsAlone) {
  struct Case {
    std::int32_t regions, commodities, want_regions, want_commodities;
  };
  for (const Case& c : {Case{7, 0, 7, 3}, Case{0, 8, 3, 8}, Case{4, 5, 4, 5}}) {
    SCOPED_TRACE(std::to_string(c.regions) + " regions, " + std::to_string(c.commodities) + " commodities");
    fensyn::Sizes s;
    s.regions = c.regions;
    s.commodities = c.commodities;
    const fensyn::Database db = database(s);
    EXPECT_NO_THROW(fensyn::check(db));
    EXPECT_EQ(db.size(1), c.want_regions);
    EXPECT_EQ(db.size(906), c.want_regions);
    EXPECT_EQ(db.size(2), c.want_commodities);
    EXPECT_EQ(db.size(4), c.want_commodities - 1);
    EXPECT_EQ(db.size(5), c.want_commodities);
    EXPECT_EQ(db.size(32), c.want_commodities);
    EXPECT_EQ(db.size(92), c.want_commodities + 2);
    EXPECT_EQ(db.set(3).elements, elements({"c3"}));
    // Every third region from r3 on lies in set 27 (the nests' regions outside GPROD_REG).
    EXPECT_EQ(db.size(27), c.want_regions / 3);
  }
}

// With --second-kind-nests the second kind's regions after r2 are nests' regions: in set 27 and outside
// GPROD_REG (c00008's first column), each region in exactly one of them; without it every third region.
TEST(FensynSizes, TheSecondKindsRegionsAreNestsRegionsOnlyWhenAsked) {
  struct Case {
    std::int32_t regions;
    bool second_kind_nests;
    std::vector<std::string> nests;
  };
  const std::vector<Case> cases = {
      {15, false, elements({"r3", "r6", "r9", "r12", "r15"})},
      {15, true, elements({"r3", "r5", "r6", "r8", "r9", "r11", "r12", "r14", "r15"})},
      {5, true, elements({"r3", "r5"})},
      {3, true, elements({"r3"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.regions << " regions" << (c.second_kind_nests ? ", second kind's nests" : ""));
    fensyn::Sizes s;
    s.regions = c.regions;
    s.second_kind_nests = c.second_kind_nests;
    const fensyn::Database db = database(s);
    EXPECT_NO_THROW(fensyn::check(db));
    EXPECT_EQ(db.set(27).elements, c.nests);
    for (std::int32_t r = 1; r <= c.regions; ++r) {
      const bool nest = std::count(c.nests.begin(), c.nests.end(), "r" + std::to_string(r)) > 0;
      EXPECT_EQ(fensyn::production_kind(s, r) == 3, nest) << "r" << r;
      EXPECT_EQ(fensyn::value(db, 8, {r, 1}) == 1.0F, !nest) << "r" << r;
    }
  }
}

TEST(FensynSizes, TwentySectorsGiveEachItsOwnActivity) {
  const fensyn::Database db = database(1, 20);
  EXPECT_NO_THROW(fensyn::check(db));
  ASSERT_EQ(db.size(32), 20);
  ASSERT_EQ(db.size(5), 20);
  EXPECT_EQ(db.set(5).elements.at(3), "a4");
  EXPECT_EQ(db.set(5).elements.at(19), "a20");
  EXPECT_EQ(db.size(1), 3);
  EXPECT_EQ(db.size(92), 22);
  // Coefficient 10: activity i in sector i alone.
  const fensyn::CoefData& assign = db.coef(10);
  for (std::int32_t d = 1; d <= 20; ++d)
    for (std::int32_t i = 1; i <= 20; ++i)
      EXPECT_EQ(assign.reals.at(static_cast<std::size_t>((i - 1) + 20 * (d - 1))), i == d ? 1.0F : 0.0F);
}

TEST(FensynSizes, OptionsOutsideTheirRangeAreRefused) {
  const std::string usage =
      "E-Usage: fensyn [--tables DIR] [--program FENMOR] [--sectors N] [--scale N] [--regions N] [--commodities N] [--sizes LOG ...] [--varied] [--route-margin] [--two-margins] [--extra-statements] "
      "[--count-closure] [--block-closure] [--match-closure] [--shares] [--standard-emissions] [--make-supply] [--standard-closure] [--pinned-tariff | --unpinned-tariff] [--every-pinned-tariff | --c1-pinned-tariff] [--pair-government-imports] [--whole-route-terms | --first-route-terms] [--margin-column route|price|exports|imports] [--unbalanced-profits] [--paid-margins] [--zero-profit] [--zero-profit-by-output] [--zero-profit-by-purchases] [--carried-freed-loss] [--profit-purchases-tenths K] [--loss-capital-tenths K] [--income-share] [--food-quantity-shares] [--household-purchases] [--make-record] [--invented-transport] [--nine-region-transport | --twice-transport] [--even-emissions] [--varied-gas-emissions] [--even-user-emissions] [--heavier-user-emissions] [--make-price] [--walras-records] [--invented-labour] [--second-kind-nests] [--top-elasticity-near-one] [--households-price-index] [--transport-weights LEAD/CYCLE | --unweighted-transport] [--household-margins K] [--government-margin K] [--firms-margin K] [--pair-households K] [--marginless-services K] [--household-pair K] [--household-pair-margins K] [--government-fuels K] [--government-substitution K] [--government-substitution-eighths K] [--government-emissions K] [--margin-substitution-eighths K] [--domestic-substitution-eighths K] [--top-elasticity-tenths K] OUTDIR | fensyn --check-options [database options...] | fensyn --check-closure EQFILE [CMF] | fensyn --repair-closure EQFILE CMF [--one-numeraire] [--hold NAME[:LIST] ...]\n";
  const ScratchDir scratch;  // a folder no other process uses
  const std::string out_dir = scratch.file("refused");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--sectors", "0", out_dir}, usage},
      {{"--sectors", "x", out_dir}, usage},
      {{"--scale", "0", out_dir}, usage},
      {{"--scale", "-2", out_dir}, usage},
      {{"--scale", "3.5", out_dir}, usage},
      {{"--scale", "10000", out_dir}, usage},
      {{"--one-numeraire", out_dir}, usage},  // an option of the repair alone
      {{"--sectors", "21", out_dir}, "E-21 sectors: set 32 holds at most 20"},
      {{"--scale", "21", out_dir}, "E-Scale 21: it must lie in 1 to 20"},
      {{"--regions", "0", out_dir}, usage},
      {{"--commodities", "y", out_dir}, usage},
      // The margin market's levers take a whole count (sixteenths, quarters or a commodity's position; 0
      // their earlier default data), the households' pair purchases and their import part one above 0.
      {{"--firms-margin", "", out_dir}, usage},
      {{"--household-margins", "1.5", out_dir}, usage},
      {{"--government-margin", "-4", out_dir}, usage},
      {{"--marginless-services", "12345", out_dir}, usage},
      {{"--pair-households", out_dir}, usage},
      {{"--pair-households", "0", out_dir}, usage},
      {{"--household-pair-margins", "0", out_dir}, usage},
      {{"--household-pair", "0", out_dir}, usage},
      // Weights are positive numbers (at most 1000) joined by commas, the cycle after one slash.
      {{"--transport-weights", "0", out_dir}, usage},
      {{"--transport-weights", "1,,2", out_dir}, usage},
      {{"--transport-weights", "1/", out_dir}, usage},
      {{"--transport-weights", "/2", out_dir}, usage},
      {{"--transport-weights", "1/2/3", out_dir}, usage},
      {{"--transport-weights", "-1", out_dir}, usage},
      {{"--transport-weights", "1e3", out_dir}, usage},
      {{"--transport-weights", "1.2.3", out_dir}, usage},
      {{"--transport-weights", ".", out_dir}, usage},
      {{"--transport-weights", "1001", out_dir}, usage},
      {{"--regions", "2", out_dir}, "E-2 regions: they must lie in 3 to 60"},
      {{"--commodities", "61", out_dir}, "E-61 commodities: they must lie in 3 to 60"},
      // Four and five commodities leave the closure from roles singular: refused, naming the counts that work.
      {{"--commodities", "4", out_dir}, "E-4 commodities: the closure from roles is singular at 4 and 5"},
      {{"--commodities", "5", "--scale", "2", out_dir}, "E-5 commodities: the closure from roles is singular at 4 and 5"},
      {{"--make-supply", "--commodities", "4", out_dir}, "give 3, or 6 or more"},
      {{"--regions", "6", "--commodities", "5", "--standard-closure", out_dir}, "give 3, or 6 or more"},
      // The tariff rule edits the default role closure only: beside another it would be dropped unseen.
      {{"--pinned-tariff", "--standard-closure", out_dir},
       "E-Options --pinned-tariff and --standard-closure together: the tariff rule holds and frees parts of the "
       "default role closure only, and would be ignored\n"},
      {{"--match-closure", "--pinned-tariff", out_dir}, "E-Options --pinned-tariff and --match-closure together"},
      {{"--unpinned-tariff", "--pinned-tariff", out_dir}, "E-Options --pinned-tariff and --unpinned-tariff together"},
      {{"--every-pinned-tariff", "--unpinned-tariff", out_dir}, "E-Options --every-pinned-tariff and --unpinned-tariff together"},
      {{"--every-pinned-tariff", "--standard-closure", out_dir}, "E-Options --every-pinned-tariff and --standard-closure together"},
      {{"--c1-pinned-tariff", "--every-pinned-tariff", out_dir}, "E-Options --every-pinned-tariff and --c1-pinned-tariff together"},
      {{"--c1-pinned-tariff", "--unpinned-tariff", out_dir}, "E-Options --c1-pinned-tariff and --unpinned-tariff together"},
      {{"--c1-pinned-tariff", "--match-closure", out_dir}, "E-Options --c1-pinned-tariff and --match-closure together"},
      {{"--margin-column", "west", out_dir}, usage},
      {{"--margin-column", out_dir}, usage},
      // The margin column replaces the default rule's route tariff: beside another closure it would act on nothing.
      {{"--margin-column", "price", "--c1-pinned-tariff", out_dir},
       "E-Option --margin-column replaces the margin pair's route tariff of the default closure and cannot go with "
       "--c1-pinned-tariff\n"},
      {{"--unpinned-tariff", "--margin-column", "imports", out_dir}, "cannot go with --unpinned-tariff"},
      {{"--margin-column", "exports", "--standard-closure", out_dir}, "cannot go with --standard-closure"},
      {{"--pair-government-imports", "--unpinned-tariff", out_dir},
       "E-Option --pair-government-imports needs the tariff rule of the default role closure, which --unpinned-tariff drops\n"},
      {{"--standard-closure", "--pair-government-imports", out_dir}, "--standard-closure does without"},
      {{"--pair-government-imports", "--match-closure", out_dir}, "--match-closure does without"},
      {{"--first-route-terms", "--whole-route-terms", out_dir}, "E-Options --whole-route-terms and --first-route-terms together"},
      // The labour moved to the freed output's activity leaves no activity's output its cost.
      {{"--free-output-labour", "--zero-profit", out_dir}, "E-Options --free-output-labour and --zero-profit together"},
      {{"--invented-labour", "--free-output-labour", out_dir}, "E-Options --free-output-labour and --invented-labour together"},
      // Each default flag and the flag that turns it off: the one given last would silently win.
      {{"--twice-transport", "--nine-region-transport", out_dir}, "E-Options --nine-region-transport and --twice-transport together"},
      {{"--unweighted-transport", "--transport-weights", "2", out_dir},
       "E-Options --transport-weights and --unweighted-transport together"},
      // Both levers set c00106: the one given last would silently win.
      {{"--top-elasticity-near-one", "--top-elasticity-tenths", "2", out_dir},
       "E-Options --top-elasticity-near-one and --top-elasticity-tenths together"},
      {{"--top-elasticity-tenths", "0", out_dir}, usage},  // 1 + 0 v would be exactly 1: the aint entry would drop
      // More than the whole profit would buy the losers' products: the buyer would fall to a loss.
      {{"--profit-purchases-tenths", "11", out_dir},
       "E-Option --profit-purchases-tenths 11: the tenths of a profit that buy the losers' products lie in 0 to 10"},
      {{"--profit-purchases-tenths", "-1", out_dir}, usage},
      // All of a loser's capital payments would leave it none (EVOS 0 is refused).
      {{"--loss-capital-tenths", "10", out_dir},
       "E-Option --loss-capital-tenths 10: the tenths of a loser's capital payments that may take up its loss lie in 1 to 9 (all of them would leave no payment)"},
      {{"--loss-capital-tenths", "0", out_dir}, usage},
      // The make supply keeps the households' route margins as generated: the levers would act on nothing.
      {{"--make-supply", "--household-margins", "8", out_dir},
       "E-Options --household-margins and --make-supply together: the make supply keeps the households' route "
       "margins as generated, and would ignore the lever\n"},
      {{"--household-pair-margins", "12", "--make-supply", out_dir},
       "E-Options --household-pair-margins and --make-supply together"},
      // Nor its government's and firms' purchases, whose levers would act on nothing either.
      {{"--make-supply", "--government-margin", "8", out_dir},
       "E-Options --government-margin and --make-supply together: the make supply keeps the government's and the "
       "firms' purchases as generated, and would ignore the lever\n"},
      {{"--firms-margin", "16", "--make-supply", out_dir}, "E-Options --firms-margin and --make-supply together"},
      {{"--make-supply", "--government-fuels", "4", out_dir}, "E-Options --government-fuels and --make-supply together"},
      // The accounts left as generated beside an option that balances them.
      {{"--unbalanced-profits", "--carried-freed-loss", out_dir},
       "E-Options --unbalanced-profits and --carried-freed-loss together: the one leaves the activities' profits "
       "unbalanced, the other balances them\n"},
      {{"--loss-capital-tenths", "3", "--unbalanced-profits", out_dir},
       "E-Options --unbalanced-profits and --loss-capital-tenths together"},
      {{"--unbalanced-profits", "--zero-profit", out_dir}, "E-Options --unbalanced-profits and --zero-profit together"},
      // Two ways of balancing the activities: one would undo the other.
      {{"--zero-profit-by-purchases", "--zero-profit-by-output", out_dir},
       "E-Options --zero-profit-by-output and --zero-profit-by-purchases together: the one balances each activity by its "
       "output, the other by the firms' purchases of one another\n"},
  };
  for (const auto& [args, text] : cases) {
    SCOPED_TRACE(args.at(1));
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::run(args, out, err), 1);
    EXPECT_EQ(err.str().rfind("E-", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(text), std::string::npos) << err.str();
    const std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line: " << said;
    EXPECT_FALSE(std::filesystem::exists(out_dir)) << "nothing is written";
    // The same options looked at alone, with no folder, as scripts do before they make one.
    std::vector<std::string> alone = {"--check-options"};
    alone.insert(alone.end(), args.begin(), args.end() - 1);
    std::ostringstream alone_out, alone_err;
    EXPECT_EQ(fensyn::run(alone, alone_out, alone_err), 1);
    EXPECT_NE(alone_err.str().find(text), std::string::npos) << alone_err.str();
  }
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::run({"--check-options", "--scale", "3", "--regions", "4", "--paid-margins"}, out, err), 0) << err.str();
  // The households paying their margins on the accounts as generated; the labour moved to the freed output's
  // activity, named, on the default balance, which keeps it.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--check-options", "--unbalanced-profits", "--paid-margins"},
                                                 {"--check-options", "--free-output-labour"},
                                                 {"--check-options", "--free-output-labour", "--carried-freed-loss"}})
    EXPECT_EQ(fensyn::run(args, out, err), 0) << args.back() << ": " << err.str();
  for (const char* weights : {"2", "1,1,1/2,2,0.25", "0.5/.25,3"})
    EXPECT_EQ(fensyn::run({"--check-options", "--transport-weights", weights}, out, err), 0) << weights << ": " << err.str();
  // The earlier default database's command line, candidate C's and X's.
  for (const std::vector<std::string>* line : {&fensyn_fixtures::kEarlierDefault, &fensyn_fixtures::kCandidateC, &fensyn_fixtures::kX}) {
    std::vector<std::string> args = {"--check-options"};
    args.insert(args.end(), line->begin(), line->end());
    EXPECT_EQ(fensyn::run(args, out, err), 0) << err.str();
  }
  EXPECT_EQ(out.str() + err.str(), "");
  EXPECT_EQ(fensyn::run({"--check-options", "--scale", "3", out_dir}, out, err), 1);  // no folder to write
  EXPECT_EQ(err.str(), usage);
  EXPECT_FALSE(std::filesystem::exists(out_dir));
}

// The commodity counts whose database the program solves under the closure from roles (each run at
// scale 1: 3 and 6 to 20, but 16 and 18 that the data checks refuse) are taken; 4 and 5, singular
// there, are refused at every scale with the counts that work.
// The top elasticity's lever acts from twelve regions on: with fewer the database is written as without
// it, and a warning says so; from twelve on it acts and nothing is said.
TEST_F(FensynSizesFiles, TheTopElasticityLeverBelowTwelveRegionsIsTakenWithAWarning) {
  struct Case {
    const char* regions;
    bool warned;
  };
  for (const Case& c : {Case{"3", true}, Case{"11", true}, Case{"12", false}}) {
    SCOPED_TRACE(c.regions);
    std::ostringstream out, err, plain_out, plain_err;
    const std::string with = dir.file(std::string("with") + c.regions), without = dir.file(std::string("without") + c.regions);
    ASSERT_EQ(fensyn::run({"--regions", c.regions, "--top-elasticity-tenths", "2", with}, out, err), 0) << err.str();
    ASSERT_EQ(fensyn::run({"--regions", c.regions, without}, plain_out, plain_err), 0) << plain_err.str();
    EXPECT_EQ(plain_err.str(), "");
    if (c.warned) {
      EXPECT_EQ(err.str(), std::string("W-Option --top-elasticity-tenths acts from twelve regions on: the ") + c.regions +
                                    " regions keep the generator's top elasticities c00106\n");
      EXPECT_TRUE(file_text(with + "/base.har") == file_text(without + "/base.har"));
    } else {
      EXPECT_EQ(err.str(), "");
      EXPECT_FALSE(file_text(with + "/base.har") == file_text(without + "/base.har"));
    }
    // Looked at alone the options are taken without a word.
    std::ostringstream alone_out, alone_err;
    EXPECT_EQ(fensyn::run({"--check-options", "--regions", c.regions, "--top-elasticity-tenths", "2"}, alone_out, alone_err), 0);
    EXPECT_EQ(alone_out.str() + alone_err.str(), "");
  }
}

TEST(FensynSizes, CommodityCountsTheClosureCannotSolveAreRefused) {
  const std::vector<std::pair<const char*, bool>> counts = {{"3", true},  {"4", false}, {"5", false}, {"6", true},
                                                            {"7", true},  {"9", true},  {"12", true}, {"20", true}};
  for (const auto& [n, taken] : counts)
    for (const char* scale : {"1", "2"}) {
      SCOPED_TRACE(std::string(n) + " commodities at scale " + scale);
      std::ostringstream out, err;
      EXPECT_EQ(fensyn::run({"--check-options", "--scale", scale, "--commodities", n}, out, err), taken ? 0 : 1);
      if (taken) {
        EXPECT_EQ(err.str(), "");
      } else {
        EXPECT_EQ(err.str(), std::string("E-") + n +
                                 " commodities: the closure from roles is singular at 4 and 5 (c3 the margin neither the last "
                                 "commodity nor followed by the margin pair c4, c5 and a commodity past them); give 3, or 6 or more\n");
      }
    }
}

// A database built in code with more sectors than blocks is refused by the checks.
TEST(FensynSizes, MoreThanTwentySectorsAreRefusedByTheChecks) {
  EXPECT_THROW(fensyn::check(database(1, 21)), fensyn::Error);
}

// The line of the stop that ended a run (empty when none).
class FensynSizesRun : public fensyn_run::SyntheticRun {
 protected:
  std::string stop() const {
    const std::string t = out();
    const std::size_t at = t.rfind(" (E-");
    return at == std::string::npos ? std::string() : t.substr(at, t.find('\n', at) - at);
  }
  // Runs the variant; its stop must be the base database's, after the preliminary pass.
  void stops_as_the_base(const fensyn::Sizes& sizes, const std::string& base_stop) {
    next_run();
    run_synthetic(sizes);
    const std::size_t first = out().find("Beginning the reads, formulas (etc)");
    ASSERT_NE(first, std::string::npos) << out();
    EXPECT_GT(out().find("(E-"), first);
    EXPECT_EQ(stop(), base_stop);
  }
};

TEST_F(FensynSizesRun, ScaledAndTwentySectorDatabasesStopWhereTheBaseStops) {
  run_synthetic();
  const std::string base_stop = stop();
  ASSERT_NE(out().find("Beginning the reads, formulas (etc)"), std::string::npos) << out();
  {
    SCOPED_TRACE("scale 3");
    fensyn::Sizes s;
    s.scale = 3;
    stops_as_the_base(s, base_stop);
    // Nine sectors at scale 3: SECT_I holds one, SECT_J none.
    EXPECT_TRUE(said(" Set 'SECT_I'\n   [Set has size 1.]"));
    EXPECT_TRUE(said(" Set 'SECT_J'\n   [Set has size 0.]"));
    EXPECT_TRUE(said(" Set 'MREG'\n   [Set has size 9.]"));
  }
  {
    SCOPED_TRACE("20 sectors");
    fensyn::Sizes s;
    s.sectors = 20;
    stops_as_the_base(s, base_stop);
    EXPECT_TRUE(said(" Set 'SECTORS_T'\n   [Set has size 1.]"));
  }
}

}  // namespace
