// Every stop the generator's checks make on its data, tried once each on the invented database with
// one constraint broken: a clear "E-" line, exit status 1, and nothing written. Besides, the varied
// second database passes the checks with values no binary fraction holds, different by region.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/equation_checks.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

const fensyn::Program& program() {
  static const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  return p;
}
const fensyn::Database& invented() {
  static const fensyn::Database db =
      fensyn::invent(program(), fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"));
  return db;
}
// The same with the accounts as generated (--unbalanced-profits), where no one sells the households' margins.
const fensyn::Database& unbalanced() {
  static const fensyn::Database db = fensyn::invent(
      program(), fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), fensyn_fixtures::unbalanced_sizes());
  return db;
}

class FensynRefusals : public fensyn_fixtures::FilesTest {};

// VDEP of region 3 set to v, INCOME (factor income less depreciation, and taxes) moved with it, so
// that the region's and the world's accounts still balance.
void set_depreciation(fensyn::Database& d, float v) {
  d.coef(75).reals[2] -= v - d.coef(57).reals[2];
  d.coef(57).reals[2] = v;
}

TEST_F(FensynRefusals, EachBrokenConstraintStopsTheGeneratorBeforeItWrites) {
  struct Case {
    const char* what;  // a piece of the one line on standard error
    std::function<void(fensyn::Database&)> breaks;
    bool on_unbalanced = false;  // broken on the accounts as generated
  };
  const Case cases[] = {
      // The formula pass's constraints.
      {"VDFB holds nan: every value must be finite",
       [](fensyn::Database& d) { d.coef(32).reals[0] = std::numeric_limits<float>::quiet_NaN(); }},
      {"VDFB holds inf: every value must be finite",
       [](fensyn::Database& d) { d.coef(32).reals[1] = std::numeric_limits<float>::infinity(); }},
      {"VDFB holds -inf: every value must be finite",
       [](fensyn::Database& d) { d.coef(32).reals[2] = -std::numeric_limits<float>::infinity(); }},
      {"c00007 is 0", [](fensyn::Database& d) { d.coef(7).reals[0] = 0.0F; }},
      {"c00006 maps a commodity to 9", [](fensyn::Database& d) { d.coef(6).ints[0] = 9; }},
      {"is an indicator table", [](fensyn::Database& d) { d.coef(8).reals[0] = 0.5F; }},
      {"VDFB holds 0: every value flow must be positive", [](fensyn::Database& d) { d.coef(32).reals[0] = 0.0F; }},
      {"switches DIXONFIX", [](fensyn::Database& d) { d.coef(22).reals[0] = 0.5F; }},
      {"c00029 is 0: FUELSECT would be empty", [](fensyn::Database& d) { d.coef(29).ints[0] = 0; }},
      {"c104 holds a value below 0", [](fensyn::Database& d) { d.coef(104).reals[0] = -1.0F; }},
      {"c00116 holds a value above 0", [](fensyn::Database& d) { d.coef(116).reals[0] = 1.0F; }},
      {"DPARSUM (c00129) is 0 in region 1", [](fensyn::Database& d) { d.coef(129).reals[0] = 0.0F; }},
      {"c00179 is not below 0", [](fensyn::Database& d) { d.coef(179).reals[1] = 0.0F; }},
      {"outside set 906", [](fensyn::Database& d) { d.coef(1081).ints[0] = 0; }},
      {"coefficient 995 holds 2 entries of 1.0", [](fensyn::Database& d) { d.coef(995).reals[1] = 1.0F; }},
      // Each balance and account, broken by one value.
      {"TRDCHK does not balance at c1 from r1 to r1: VCIF is", [](fensyn::Database& d) { d.coef(60).reals[0] *= 2.0F; }},
      {"VDBCHK does not balance at c2 in r3: the uses VCB is", [](fensyn::Database& d) { fensyn::value_at(d, 52, {2, 3}) += 1.0F; }},
      {"VTMCHK does not balance at c3: the transport used VTMUSE is",
       [](fensyn::Database& d) {  // VTMFSD and VCIF alike: the route's CIF stays its FOB and transport
         fensyn::value_at(d, 156, {1, 1, 2, 1}) += 1.0F;
         fensyn::value_at(d, 60, {1, 2, 1}) += 1.0F;
       }},
      {"CHKMKClIMP does not balance at c1 in r2: the imports by source VMSB sum to",
       [](fensyn::Database& d) { fensyn::value_at(d, 53, {1, 2}) += 1.0F; }},
      {"VOSCHK does not balance at c2 of a2 in r1: the output tax PTAX = MAKEB - MAKES sums to",
       [](fensyn::Database& d) { fensyn::value_at(d, 39, {2, 2, 1}) = 0.001F; }},
      {"the income of the region does not balance in r2: INCOME is",
       [](fensyn::Database& d) { fensyn::value_at(d, 75, {2}) += 1.0F; }},
      {"the income of the region is not positive in r3: INCOME is -5",
       [](fensyn::Database& d) { fensyn::value_at(d, 75, {3}) = -5.0F; }},
      {"world saving does not balance: SAVE sums to",
       [](fensyn::Database& d) {  // one more private purchase at purchasers' prices, all of it margin that no one sells: no tax
         fensyn::value_at(d, 50, {1, 1}) += 1.0F;
         fensyn::value_at(d, 30, {1, 1, 1}) += 1.0F;
       },
       true},
      {"E-Synthetic data: the import tariff is negative at c1 from r2 to r1: VMSB",
       [](fensyn::Database& d) {  // a unit below its CIF value, moved to the first source: the imports still balance
         const float below = fensyn::value(d, 60, {1, 2, 1}) - 1.0F, by = fensyn::value(d, 61, {1, 2, 1}) - below;
         fensyn::value_at(d, 61, {1, 2, 1}) = below;
         fensyn::value_at(d, 61, {1, 1, 1}) += by;
       }},
      // The elasticities: each nonzero with its sign, varied by position and region.
      {"E-Synthetic data: the elasticity EL_PROD (c00011) is 0.000000 at c1, a2, r3: every elasticity FENMOR weighs "
       "by must be above 0",
       [](fensyn::Database& d) { fensyn::value_at(d, 11, {1, 2, 3}) = 0.0F; }},
      {"E-Synthetic data: the elasticity c00179 is -1.000000 at every position",
       [](fensyn::Database& d) { std::fill(d.coef(179).reals.begin(), d.coef(179).reals.end(), -1.0F); }},
      {"E-Synthetic data: the elasticity c01028 is 0.500000 and the same in every region",
       [](fensyn::Database& d) {  // varied over the subnests (set 872), but every region alike
         std::vector<float>& v = d.coef(1028).reals;
         const std::size_t n = v.size() / 3;
         for (std::size_t k = 0; k < v.size(); ++k) v[k] = 0.5F + 0.25F * static_cast<float>(k % n);
       }},
      // The equation side's.
      {"E-Synthetic data: NETINV (c00099) is 0 in region 3",
       [](fensyn::Database& d) {
         double reginv = 0.0;
         for (std::int32_t c = 1; c <= d.size(2); ++c)
           reginv += static_cast<double>(fensyn::value(d, 54, {c, 3}) + fensyn::value(d, 55, {c, 3}));
         set_depreciation(d, static_cast<float>(reginv));
       }},
      {"E-Synthetic data: GLOBINV (c00100) is 0",
       [](fensyn::Database& d) {
         // Net investment -1, -1 and 2 in the three regions, each region's depreciation and INCOME
         // moved by as much, so that no region's income falls to 0.
         const float target[] = {-1.0F, -1.0F, 2.0F};
         for (std::int32_t r = 1; r <= 3; ++r) {
           double reginv = 0.0;
           for (std::int32_t c = 1; c <= d.size(2); ++c)
             reginv += static_cast<double>(fensyn::value(d, 54, {c, r}) + fensyn::value(d, 55, {c, r}));
           const std::size_t k = static_cast<std::size_t>(r - 1);
           const float vdep = static_cast<float>(reginv) - target[k];
           d.coef(75).reals[k] -= vdep - d.coef(57).reals[k];
           d.coef(57).reals[k] = vdep;
         }
       }},
      {"E-Synthetic data: LPRICEI is not above 0 in region 2: the land supply curve",
       [](fensyn::Database& d) { d.coef(1012).reals[1] = 0.0F; }},
      {"E-Synthetic data: ASYMPTOTE is not above 0 in region 1", [](fensyn::Database& d) { d.coef(998).reals[0] = -2.0F; }},
      {"E-Synthetic data: c00186 is 2000000000, outside", [](fensyn::Database& d) { d.coef(186).ints[0] = 2000000000; }},
      {"E-Synthetic data: QLAB sums to 0 over set 16 at activity 2 in region 1",
       [](fensyn::Database& d) {
         for (std::int32_t l = 1; l <= d.size(d.coef(301).sets[0]); ++l) {
           const std::size_t nl = static_cast<std::size_t>(d.size(d.coef(301).sets[0]));
           d.coef(301).reals[static_cast<std::size_t>(l - 1) + nl] = 0.0F;  // activity 2, region 1
         }
       }},
  };
  for (const Case& c : cases) {
    fensyn::Database db = c.on_unbalanced ? unbalanced() : invented();
    c.breaks(db);
    std::ostringstream out, err;
    const std::string to = dir.file("out");
    EXPECT_EQ(fensyn::write_database(program(), db, to, "", out, err), 1) << c.what;
    const std::string line = err.str();
    EXPECT_EQ(line.rfind("E-", 0), 0u) << c.what;
    EXPECT_NE(line.find(c.what), std::string::npos) << c.what << ": " << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_FALSE(std::filesystem::exists(to)) << c.what;  // nothing written, not even the directory
    EXPECT_EQ(out.str(), "");
  }
}

// The refusal of a check, or "" when it passes.
std::string refusal(const fensyn::Database& db, void (*check)(const fensyn::Database&)) {
  try {
    check(db);
  } catch (const fensyn::Error& e) {
    return e.what();
  }
  return "";
}

// The government's fuel purchases above four quarters from twelve regions on take their value from its
// other purchases: where one is then left without value the refusal names the option and what to give
// (before, only the flow), and nothing is written; below that the database is written.
TEST_F(FensynRefusals, GovernmentFuelsThatEmptyItsOtherPurchasesAreRefusedByTheOption) {
  struct Case {
    const char* k;
    int status;
    const char* said;  // the line on standard error
  };
  const Case cases[] = {
      {"8", 1,
       "E-VDGB holds -7: every value flow must be positive (--government-fuels 8 at 12 regions: the government's fuel "
       "purchases, more than four quarters of what the final demands give them, take that value from its other "
       "purchases; give a smaller K, at most 4 to keep them)\n"},
      {"5", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const std::string out_dir = dir.file(std::string("k") + c.k);
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::run({"--regions", "12", "--government-fuels", c.k, out_dir}, out, err), c.status);
    EXPECT_EQ(err.str(), c.said);
    EXPECT_EQ(std::filesystem::exists(out_dir + "/base.har"), c.status == 0);
  }
}

// Every tax of the invented databases is 0 or above, the import tariffs above 0 and of more than
// one rate (they were 1 from every source but the first, below the CIF value: negative tariffs),
// and the investment tax 0 at the margin, whose investment purchase takes up the margin flows (it
// was -20 to -30 a region at basic prices raised alone).
TEST(FensynTaxes, EveryTaxOfTheInventedDatabasesIsZeroOrAbove) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  for (const fensyn::Sizes& sizes : {fensyn::Sizes{0, 1}, fensyn::Sizes{0, 2}, fensyn::Sizes{20, 1}}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale));
    const fensyn::Database db = fensyn::invent(p, store, sizes);
    EXPECT_EQ(refusal(db, fensyn::check_taxes), "");
    std::set<double> rates;
    for (std::size_t k = 0; k < db.coef(61).reals.size(); ++k) {
      const double cif = db.coef(60).reals[k], vmsb = db.coef(61).reals[k];
      EXPECT_GT(vmsb, cif) << k;
      rates.insert(vmsb / cif);
    }
    EXPECT_GT(rates.size(), 3u);
    for (std::int32_t r = 1; r <= db.size(1); ++r) EXPECT_EQ(fensyn::value(db, 54, {3, r}), fensyn::value(db, 52, {3, r})) << r;
  }
}

// Each tax below 0 at one position is refused by its name, its elements and both values.
TEST(FensynTaxes, ANegativeTaxIsRefusedByName) {
  const struct {
    std::int32_t paid, basic;
    std::initializer_list<std::int32_t> at;
    const char* refused;
  } cases[] = {
      {40, 39, {2, 1, 3}, "E-Synthetic data: the output tax is negative at c2 of a1 in r3: MAKEB "},
      {34, 32, {1, 2, 1}, "E-Synthetic data: the firms' tax on domestic purchases is negative at c1 of a2 in r1: VDFP "},
      {44, 42, {3, 2}, "E-Synthetic data: the government's tax on imported purchases is negative at c3 in r2: VMGP "},
      {54, 52, {3, 1}, "E-Synthetic data: the investment tax on domestic purchases is negative at c3 in r1: VDIP "},
      {59, 58, {2, 1, 3}, "E-Synthetic data: the export tax is negative at c2 from r1 to r3: VFOB "},
      {61, 60, {1, 3, 2}, "E-Synthetic data: the import tariff is negative at c1 from r3 to r2: VMSB "},
      {38, 37, {1, 3, 2}, "E-Synthetic data: the factor tax is negative at e1 of c1 in r2: EVFP "},
      {37, 36, {2, 1, 1}, "E-Synthetic data: the income tax is negative at e2 of a1 in r1: EVFB "},
  };
  for (const auto& k : cases) {
    fensyn::Database db = invented();
    fensyn::value_at(db, k.paid, k.at) = fensyn::value(db, k.basic, k.at) - 0.5F;
    const std::string line = refusal(db, fensyn::check_taxes);
    EXPECT_EQ(line.substr(0, std::string(k.refused).size()), k.refused) << line;
    EXPECT_NE(line.find("a difference of -0.5; every tax must be 0 or above"), std::string::npos) << line;
  }
}

// Sizes of sectors and scale with the accounts as generated (--unbalanced-profits), on which each
// balancing option below is named as on the command line.
fensyn::Sizes generated(std::int32_t sectors, std::int32_t scale) {
  return fensyn_fixtures::unbalanced_sizes(fensyn::Sizes{sectors, scale});
}

// With the households paying their margins (--paid-margins) their purchase tax, the purchasers'
// value less the margins and the basic value as DPTAX and MPTAX take it, is above 0 at every
// purchase and varied, and every check before writing passes; on the accounts as generated
// (--unbalanced-profits, the database the cases here start from) it is minus the margins.
// A purchasers' value below the purchase with its margins is refused by name.
TEST(FensynTaxes, TheHouseholdsPayingTheirMarginsPayATaxAboveZero) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  // The private tax of commodity c in region r, VDPP - VDPB - sum(j, DMARGB), and its imported twin.
  const auto tax = [](const fensyn::Database& db, bool imported, std::int32_t c, std::int32_t r) {
    double t = static_cast<double>(fensyn::value(db, imported ? 51 : 50, {c, r})) - fensyn::value(db, imported ? 47 : 45, {c, r});
    for (std::int32_t j = 1; j <= db.size(99); ++j) t -= fensyn::value(db, imported ? 48 : 30, {c, j, r});
    return t;
  };
  fensyn::Sizes supply = generated(0, 2);
  supply.make_supply = true;
  for (fensyn::Sizes sizes : {generated(0, 1), generated(0, 2), generated(20, 1), supply}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale));
    double least = 0.0;
    const fensyn::Database before = fensyn::invent(p, store, sizes);
    for (std::int32_t r = 1; r <= before.size(1); ++r)
      for (std::int32_t c = 1; c <= before.size(2); ++c) least = std::min(least, tax(before, false, c, r));
    EXPECT_LT(least, 0.0);
    sizes.paid_margins = true;
    const fensyn::Database db = fensyn::invent(p, store, sizes);
    EXPECT_EQ(refusal(db, fensyn::check), "");
    std::set<double> rates;
    for (std::int32_t r = 1; r <= db.size(1); ++r)
      for (std::int32_t c = 1; c <= db.size(2); ++c)
        for (const bool imported : {false, true}) {
          const double basic = fensyn::value(db, imported ? 47 : 45, {c, r});
          if (basic == 0.0) continue;
          EXPECT_GT(tax(db, imported, c, r), 0.0) << c << " " << r << " " << imported;
          EXPECT_EQ(tax(db, imported, c, r), static_cast<double>(fensyn::value(db, imported ? 51 : 50, {c, r})) -
                                                   fensyn::value(db, imported ? 49 : 46, {c, r}));
          rates.insert(tax(db, imported, c, r) / basic);
        }
    EXPECT_GE(rates.size(), 3u);  // 2, 4 and 6 percent
  }
  fensyn::Sizes sizes = generated(0, 1);
  sizes.paid_margins = true;
  fensyn::Database db = fensyn::invent(p, store, sizes);
  for (const auto& [paid, with, refused] : {std::tuple{50, 46, "the households' tax on domestic purchases is negative at c1 in r2: VDPP "},
                                             {51, 49, "the households' tax on imported purchases is negative at c1 in r2: VMPP "}}) {
    fensyn::Database d = db;
    fensyn::value_at(d, paid, {1, 2}) = fensyn::value(d, with, {1, 2}) - 0.5F;
    const std::string line = refusal(d, fensyn::check_taxes);
    EXPECT_NE(line.find(std::string("E-Synthetic data: ") + refused), std::string::npos) << line;
    EXPECT_NE(line.find("a difference of -0.5; every tax must be 0 or above"), std::string::npos) << line;
  }
}

// On the accounts as generated (--unbalanced-profits) the households' margins are paid to no one: each
// activity's output at supply prices (MAKES) falls short of its cost (purchases and factor payments) by exactly those margins in all,
// which closing world saving parks in the factor payments (--paid-margins alike). With --zero-profit
// the margin c3 sells them: its margin flows, which the end of the formula pass makes its VDB, are
// its direct uses and the households' margins, its makers' output covers both, and every
// activity's output is its cost, with every factor payment positive (20 sectors too, where some
// activities make only traces). One make value moved by half a unit is refused by activity and
// region.
TEST(FensynZeroProfit, TheMarginSellsTheHouseholdsMarginsAndOutputPaysForCost) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  const auto sum = [](const fensyn::Database& db, std::int32_t set, const auto& f) {
    double s = 0.0;
    for (std::int32_t k = 1; k <= db.size(set); ++k) s += f(k);
    return s;
  };
  fensyn::Sizes supply = generated(0, 2);
  supply.make_supply = true;
  for (fensyn::Sizes sizes : {generated(0, 1), generated(0, 2), generated(20, 1), supply}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale));
    for (const int mode : {0, 1, 2}) {
      SCOPED_TRACE(mode == 0 ? "default" : mode == 1 ? "paid margins" : "zero profit");
      const bool sells = mode == 2;  // c3 sells the households' margins
      sizes.paid_margins = mode == 1;
      sizes.zero_profit = mode == 2;
      const fensyn::Database db = fensyn::invent(p, store, sizes);
      double gap = 0.0, margins = 0.0;
      for (std::int32_t r = 1; r <= db.size(1); ++r) {
        for (std::int32_t a = 1; a <= db.size(5); ++a)
          gap += sum(db, 2, [&](std::int32_t c) {
                   return static_cast<double>(fensyn::value(db, 34, {c, a, r})) + fensyn::value(db, 35, {c, a, r}) -
                          fensyn::value(db, 39, {c, a, r});
                 }) +
                 sum(db, 6, [&](std::int32_t e) { return static_cast<double>(fensyn::value(db, 38, {e, a, r})); });
        margins += fensyn::households_margins(db, r);
        // c3 (set 98's only element, COMM's third): its margin flows against its direct uses.
        const double flows = sum(db, 99, [&](std::int32_t j) {
          return sum(db, 2, [&](std::int32_t c) {
            return static_cast<double>(fensyn::value(db, 1115, {c, j, 1, r})) + fensyn::value(db, 1116, {c, j, 1, r});
          });
        });
        const double direct = sum(db, 5, [&](std::int32_t a) { return static_cast<double>(fensyn::value(db, 32, {3, a, r})); }) +
                              fensyn::value(db, 41, {3, r}) + fensyn::value(db, 45, {3, r}) + fensyn::value(db, 52, {3, r});
        EXPECT_EQ(flows, direct + (sells ? fensyn::households_margins(db, r) : 0.0)) << "r" << r;
      }
      EXPECT_GT(margins, 0.0);
      EXPECT_EQ(gap, sells ? 0.0 : margins);
      EXPECT_EQ(refusal(db, fensyn::check), "");
      if (mode == 2) {
        EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
      } else {
        EXPECT_NE(refusal(db, fensyn::check_zero_profit), "");
      }
    }
  }
  fensyn::Sizes sizes = generated(0, 1);
  sizes.zero_profit = true;
  fensyn::Database db = fensyn::invent(p, store, sizes);
  fensyn::value_at(db, 39, {2, 1, 3}) += 0.5F;  // MAKES(c2, a1, r3)
  const std::string line = refusal(db, fensyn::check_zero_profit);
  EXPECT_EQ(line.substr(0, 63), "E-Synthetic data: the output of a1 in r3 at supply prices (MAKE") << line;
  EXPECT_NE(line.find("a difference of 0.5; zero profit needs them equal"), std::string::npos) << line;
}

// With --zero-profit-by-output every activity's output is its cost and GDP balances while the
// factor payments stay those of --paid-margins but for the world's gap spread evenly over them (the
// same change in every payment, to within 1; --zero-profit moves one by 125): the outputs, the final demands and a few firms'
// purchases move in their place. Every check holds. So with the invented labour; where the nest regions'
// freed activity takes a tenth of every other activity's labour payment (free_output_labour()), each
// tenth is rounded down from a payment the spread has moved by a few units, so that the freed
// activity's payment may differ by one for each other activity (9 at scale 3 on the default data).
TEST(FensynZeroProfit, ByOutputKeepsTheFactorPaymentsAndBalancesGdp) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  for (const bool labour_moved : {false, true})
  for (fensyn::Sizes sizes : {generated(0, 1), generated(0, 2), generated(0, 3)}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale) +
                 (labour_moved ? "" : ", --invented-labour"));
    sizes.free_output_labour = labour_moved;
    sizes.paid_margins = true;
    const fensyn::Database paid = fensyn::invent(p, store, sizes);
    sizes.paid_margins = false;
    sizes.zero_profit = sizes.profit_by_output = true;
    const fensyn::Database db = fensyn::invent(p, store, sizes);
    EXPECT_NE(refusal(paid, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_gdp), "");
    EXPECT_EQ(refusal(db, fensyn::check), "");
    const float within = labour_moved ? static_cast<float>(db.size(5)) : 1.0F;  // set 5: the activities
    for (const std::int32_t c : {36, 37, 38}) {  // EVOS, EVFB, EVFP
      const std::vector<float>& by_output = db.coef(c).reals;
      ASSERT_EQ(by_output.size(), paid.coef(c).reals.size());
      const float first = by_output.front() - paid.coef(c).reals.front();
      for (std::size_t k = 0; k < by_output.size(); ++k)
        EXPECT_LE(std::abs(by_output[k] - paid.coef(c).reals[k] - first), within) << db.coef(c).name << " at " << k;
    }
    EXPECT_NE(db.coef(39).reals, paid.coef(39).reals);  // MAKES moved
  }
  // With 20 sectors a1 in r1 makes 178 more than it costs and the region's final demands have no
  // room for the cut: refused by activity and region, nothing written.
  fensyn::Sizes sizes = generated(20, 1);
  sizes.zero_profit = sizes.profit_by_output = true;
  try {
    (void)fensyn::invent(p, store, sizes);
    ADD_FAILURE() << "not refused";
  } catch (const std::exception& e) {
    const std::string line = e.what();
    EXPECT_EQ(line.substr(0, 48), "E-Synthetic data: the output of a1 in r1 is 727.") << line;
    EXPECT_NE(line.find("no final demand's purchase of its products can take up the difference"), std::string::npos) << line;
  }
}

// With --zero-profit-by-purchases every activity's output is its cost and GDP balances at every
// scale 1 to 3, with 20 sectors (activities that make only traces) and with the make matrix's supply
// (taxed outputs): every check holds.
TEST(FensynZeroProfit, ByPurchasesBalancesEveryActivityAndGdp) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  fensyn::Sizes supply = generated(0, 2);
  supply.make_supply = true;
  for (fensyn::Sizes sizes : {generated(0, 1), generated(0, 2), generated(0, 3), generated(20, 1), supply}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale));
    sizes.zero_profit = sizes.profit_by_purchases = true;
    const fensyn::Database db = fensyn::invent(p, store, sizes);
    EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_gdp), "");
    EXPECT_EQ(refusal(db, fensyn::check), "");
  }
}

// The scale-1 database balanced by --zero-profit-by-purchases.
fensyn::Database balanced_by_purchases() {
  fensyn::Sizes sizes = generated(0, 1);
  sizes.zero_profit = sizes.profit_by_purchases = true;
  return fensyn::invent(fensyn_fixtures::placed_program(),
                        fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), sizes);
}

// On a balanced database a1 in r1 made to earn 5 and a2 to lose 3 (each one's product and its
// largest final purchase moved alike, so that the markets still clear): a1 buys 3 of a2's untaxed
// products (its purchases at basic and purchasers' prices, a2's supplies back to 3 in all), spread
// by a2's supplies where it makes two (its taxed c1 made untaxed, the buyers of c1 taking 5 less),
// its other 2 go to its capital's payment; no final demand and no other factor payment moves. With
// half of each profit to the purchases (--profit-purchases-tenths 5) a1 buys 1.5, its other 3.5 go to
// its capital and the final demands buy a2's other 1.5; with none (0) a1's whole 5 goes to its capital
// and the final demands buy a2's 3.
TEST(FensynZeroProfit, ByPurchasesTheOneInProfitBuysFromTheOneAtALoss) {
  constexpr std::int32_t kVdfb = 32, kVdfp = 34, kEvos = 36, kEvfb = 37, kEvfp = 38, kMakes = 39, kMakeb = 40, kVdgb = 41,
                         kVdgp = 43, kVdpb = 45, kVdpba = 46, kVdpp = 50, kVdib = 52, kVdip = 54;
  // The final demands, each at every price it holds.
  const std::vector<std::vector<std::int32_t>> finals = {{kVdpb, kVdpba, kVdpp}, {kVdgb, kVdgp}, {kVdib, kVdip}};
  for (const auto& [two_products, tenths] : {std::pair{false, 10}, std::pair{true, 10}, std::pair{false, 5}, std::pair{true, 5}, std::pair{false, 0}}) {
    SCOPED_TRACE(testing::Message() << (two_products ? "a2 makes two untaxed products, " : "a2 makes one untaxed product, ")
                                    << tenths << " tenths");
    fensyn::Database db = balanced_by_purchases();
    db.profit_purchases_tenths = tenths;
    const float share = 3.0F * static_cast<float>(tenths) / 10.0F;  // what a1 buys of a2
    const auto untaxed = [&](std::int32_t i, std::int32_t a) {
      return i != 3 && fensyn::value(db, kMakeb, {i, a, 1}) >= 1.0F &&
             fensyn::value(db, kMakes, {i, a, 1}) == fensyn::value(db, kMakeb, {i, a, 1});
    };
    // The final demand of a product that buys the most of it.
    const auto largest = [&](std::int32_t i) {
      std::size_t u = 0;
      for (std::size_t k = 1; k < finals.size(); ++k)
        if (fensyn::value(db, finals[k][0], {i, 1}) > fensyn::value(db, finals[u][0], {i, 1})) u = k;
      return finals[u];
    };
    if (two_products) {
      // a2's taxed c1 made untaxed: its basic value down to its supply price, c1's largest buyer buying as much less.
      ASSERT_FALSE(untaxed(1, 2));
      const float tax = fensyn::value(db, kMakeb, {1, 2, 1}) - fensyn::value(db, kMakes, {1, 2, 1});
      for (const std::int32_t c : largest(1)) fensyn::value_at(db, c, {1, 1}) -= tax;
      fensyn::value_at(db, kMakeb, {1, 2, 1}) -= tax;
    }
    // Each activity's largest untaxed product outside c3 (set 98's margin).
    const auto product = [&](std::int32_t a) {
      std::int32_t best = 0;
      for (std::int32_t i = 1; i <= db.size(2); ++i)
        if (untaxed(i, a) && (best == 0 || fensyn::value(db, kMakes, {i, a, 1}) > fensyn::value(db, kMakes, {best, a, 1}))) best = i;
      return best;
    };
    const std::int32_t i1 = product(1), i2 = product(2);
    ASSERT_GT(i1, 0);
    ASSERT_GT(i2, 0);
    for (const auto& [a, i, x] : {std::tuple{1, i1, 5.0F}, std::tuple{2, i2, -3.0F}}) {
      for (const std::int32_t c : {kMakes, kMakeb}) fensyn::value_at(db, c, {i, a, 1}) += x;
      for (const std::int32_t c : largest(i)) fensyn::value_at(db, c, {i, 1}) += x;
    }
    std::vector<std::int32_t> sold;  // a2's untaxed products
    double supplies = 0.0;
    for (std::int32_t i = 1; i <= db.size(2); ++i)
      if (untaxed(i, 2)) sold.push_back(i), supplies += fensyn::value(db, kMakes, {i, 2, 1});
    ASSERT_EQ(sold.size(), two_products ? 2U : 1U);
    ASSERT_EQ(refusal(db, fensyn::check_taxes), "");
    EXPECT_NE(refusal(db, fensyn::check_zero_profit), "");
    const fensyn::Database before = db;
    fensyn::zero_profit_by_purchases(db);
    const fensyn::Database balanced = db;  // before the world's saving moves the households' purchases
    fensyn::close_accounts(db);
    EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_gdp), "");
    EXPECT_EQ(refusal(db, fensyn::check), "");
    float bought = 0.0F, made = 0.0F;
    for (const std::int32_t i : sold) {
      SCOPED_TRACE("c" + std::to_string(i));
      const float x = fensyn::value(db, kVdfb, {i, 1, 1}) - fensyn::value(before, kVdfb, {i, 1, 1});
      bought += x;
      // Each by its supply, to a 64th (the largest product takes the rest).
      EXPECT_NEAR(x, share * fensyn::value(before, kMakes, {i, 2, 1}) / supplies, 1.0 / 64.0);
      EXPECT_EQ(fensyn::value(db, kVdfp, {i, 1, 1}) - fensyn::value(before, kVdfp, {i, 1, 1}), x);
      // a2's supply grows by what a1 buys and, below ten tenths, what the final demands buy of the rest.
      for (const std::int32_t c : {kMakes, kMakeb}) {
        const float rise = fensyn::value(db, c, {i, 2, 1}) - fensyn::value(before, c, {i, 2, 1});
        if (tenths == 10) {
          EXPECT_EQ(rise, x);
        } else {
          EXPECT_GT(rise, x);
        }
        made += c == kMakes ? rise : 0.0F;
      }
    }
    EXPECT_EQ(bought, share);
    EXPECT_EQ(made, 3.0F);  // a2's whole loss
    float finals_rise = 0.0F;
    for (const std::vector<std::int32_t>& f : finals) {
      for (std::int32_t i = 1; i <= db.size(2); ++i)
        finals_rise += fensyn::value(balanced, f[0], {i, 1}) - fensyn::value(before, f[0], {i, 1});
      if (tenths == 10) {
        for (const std::int32_t c : f) EXPECT_EQ(db.coef(c).reals, before.coef(c).reals) << db.coef(c).name;
      }
    }
    EXPECT_EQ(finals_rise, 3.0F - share);
    for (const std::int32_t c : {kEvos, kEvfb, kEvfp}) {
      float rise = 0.0F;
      std::int32_t moved = 0;
      for (std::int32_t a = 1; a <= db.size(5); ++a)
        for (std::int32_t e = 1; e <= db.size(6); ++e) {
          const float d = fensyn::value(db, c, {e, a, 1}) - fensyn::value(before, c, {e, a, 1});
          rise += d;
          moved += d != 0.0F ? 1 : 0;
          if (a != 1) {
            EXPECT_EQ(d, 0.0F) << db.coef(c).name << " of a" << a;
          }
        }
      EXPECT_EQ(rise, 5.0F - share) << db.coef(c).name;
      EXPECT_EQ(moved, 1) << db.coef(c).name;  // the one capital endowment's
    }
  }
}

// With --loss-capital-tenths K, a2 in r1 made to lose 3 (its product and that product's largest final
// purchase 3 less) pays its capital 3 less where K tenths of that payment cover it (EVOS, EVFB and EVFP
// alike, on its one capital endowment), and nothing else moves; where they do not (K 1), the payment
// falls by its tenth, to a 64th, and the final demands buy the rest of the loss from a2 (no one else
// in the region is in profit).
TEST(FensynZeroProfit, ByPurchasesTheLosersCapitalTakesUpItsLoss) {
  constexpr std::int32_t kEvos = 36, kEvfb = 37, kEvfp = 38, kMakes = 39, kMakeb = 40, kVdgb = 41, kVdpb = 45, kVdib = 52;
  for (const std::int32_t tenths : {9, 1}) {
    SCOPED_TRACE(testing::Message() << tenths << " tenths");
    fensyn::Database db = balanced_by_purchases();
    db.loss_capital_tenths = tenths;
    std::int32_t product = 0;
    for (std::int32_t i = 1; i <= db.size(2); ++i)
      if (i != 3 && fensyn::value(db, kMakes, {i, 2, 1}) >= 1.0F && fensyn::value(db, kMakes, {i, 2, 1}) == fensyn::value(db, kMakeb, {i, 2, 1}) &&
          (product == 0 || fensyn::value(db, kMakes, {i, 2, 1}) > fensyn::value(db, kMakes, {product, 2, 1})))
        product = i;
    ASSERT_GT(product, 0);
    std::int32_t buyer = kVdpb;
    for (const std::int32_t c : {kVdgb, kVdib})
      if (fensyn::value(db, c, {product, 1}) > fensyn::value(db, buyer, {product, 1})) buyer = c;
    const std::vector<std::int32_t> prices = buyer == kVdpb ? std::vector<std::int32_t>{45, 46, 50} : std::vector<std::int32_t>{buyer, buyer + 2};
    for (const std::int32_t c : {kMakes, kMakeb}) fensyn::value_at(db, c, {product, 2, 1}) -= 3.0F;
    for (const std::int32_t c : prices) fensyn::value_at(db, c, {product, 1}) -= 3.0F;
    const fensyn::Database before = db;
    fensyn::zero_profit_by_purchases(db);
    fensyn::close_accounts(db);
    EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_gdp), "");
    EXPECT_EQ(refusal(db, fensyn::check), "");
    double payment = 0.0, cut = 0.0;
    std::int32_t moved = 0;
    for (std::int32_t e = 1; e <= db.size(6); ++e) {
      const float d = fensyn::value(db, kEvos, {e, 2, 1}) - fensyn::value(before, kEvos, {e, 2, 1});
      if (d == 0.0F) continue;
      ++moved, cut -= d, payment += fensyn::value(before, kEvos, {e, 2, 1});
      for (const std::int32_t c : {kEvfb, kEvfp}) EXPECT_EQ(fensyn::value(db, c, {e, 2, 1}) - fensyn::value(before, c, {e, 2, 1}), d);
    }
    EXPECT_EQ(moved, 1);
    const double made = fensyn::value(db, kMakes, {product, 2, 1}) - fensyn::value(before, kMakes, {product, 2, 1});
    if (tenths == 9) {
      ASSERT_GT(0.9 * payment, 3.0);
      EXPECT_EQ(cut, 3.0);
      EXPECT_EQ(made, 0.0);
    } else {
      ASSERT_LT(0.1 * payment, 3.0);
      EXPECT_EQ(cut, std::floor(0.1 * payment * 64.0) / 64.0);
      EXPECT_NEAR(made, 3.0 - cut, 1e-5);
    }
    // No other activity's factor payments or purchases move.
    for (const std::int32_t c : {kEvos, 32})
      for (std::int32_t a = 1; a <= db.size(5); ++a)
        for (std::int32_t k = 1; k <= (c == kEvos ? db.size(6) : db.size(2)); ++k)
          if (c != kEvos || a != 2) {
            EXPECT_EQ(fensyn::value(db, c, {k, a, 1}), fensyn::value(before, c, {k, a, 1})) << db.coef(c).name << " a" << a;
          }
  }
}

// An activity at a loss that makes nothing outside set 98 is refused by activity and region.
TEST(FensynZeroProfit, ByPurchasesRefusesALossNoFinalDemandCanBuy) {
  fensyn::Database db = balanced_by_purchases();
  constexpr std::int32_t kMakes = 39, kMakeb = 40;
  // a2 in r3 makes its products outside c3 no more; its output falls below its cost.
  for (std::int32_t i = 1; i <= db.size(2); ++i)
    if (i != 3)
      for (const std::int32_t c : {kMakes, kMakeb}) fensyn::value_at(db, c, {i, 2, 3}) = 0.0F;
  try {
    fensyn::zero_profit_by_purchases(db);
    ADD_FAILURE() << "not refused";
  } catch (const std::exception& e) {
    const std::string line = e.what();
    EXPECT_EQ(line.substr(0, 41), "E-Synthetic data: the output of a2 in r3 ") << line;
    EXPECT_NE(line.find("it makes nothing outside set 98 that a final demand could buy more of"), std::string::npos) << line;
  }
}

// With --carried-freed-loss every activity balances but in the nest regions, where the closure frees
// one activity's output: that activity keeps its loss and one other activity earns exactly as much,
// so each region's profits still sum to 0 and GDP's two sides agree (scales 1 to 3, 20 sectors). At
// scales 1 to 3 some region carries a loss (with 20 sectors the freed activity earns and is balanced
// as by --zero-profit-by-purchases), and one unit more of the earner's profit is refused by activity
// and region.
TEST(FensynZeroProfit, CarriedFreedLossLeavesOneLossAndItsEqualProfitPerNestRegion) {
  constexpr std::int32_t kVdfp = 34, kVmfp = 35, kEvos = 36, kEvfb = 37, kEvfp = 38, kMakes = 39;
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  for (auto [sizes, carries] : {std::pair{generated(0, 1), true}, std::pair{generated(0, 2), true},
                                std::pair{generated(0, 3), true}, std::pair{generated(20, 1), false}}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale));
    sizes.zero_profit = sizes.profit_by_purchases = sizes.carried_freed_loss = true;
    fensyn::Database db = fensyn::invent(p, store, sizes);
    EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_gdp), "");
    EXPECT_EQ(refusal(db, fensyn::check), "");
    const auto profit = [&](std::int32_t a, std::int32_t r) {
      double x = 0.0;
      for (std::int32_t c = 1; c <= db.size(2); ++c)
        x += static_cast<double>(fensyn::value(db, kMakes, {c, a, r})) - fensyn::value(db, kVdfp, {c, a, r}) -
             fensyn::value(db, kVmfp, {c, a, r});
      for (std::int32_t e = 1; e <= db.size(6); ++e) x -= fensyn::value(db, kEvfp, {e, a, r});
      return x;
    };
    std::int32_t carried = 0, earner = 0, region = 0;
    for (std::int32_t r = 1; r <= db.size(1); ++r) {
      SCOPED_TRACE("r" + std::to_string(r));
      const std::int32_t freed = fensyn::freed_activity(db, r);
      double total = 0.0, loss = 0.0, gain = 0.0;
      std::int32_t gainers = 0;
      for (std::int32_t a = 1; a <= db.size(5); ++a) {
        const double x = profit(a, r);
        total += x;
        if (a == freed) {
          EXPECT_LE(x, 0.0);
          loss = -x;
        } else if (x != 0.0) {
          EXPECT_GT(x, 0.0) << "a" << a;
          gain = x, ++gainers, earner = a;
        }
      }
      EXPECT_EQ(total, 0.0);
      EXPECT_EQ(gain, loss);
      EXPECT_LE(gainers, 1);
      if (freed == 0) {
        EXPECT_EQ(gain, 0.0);
      }
      if (loss > 0.0) ++carried, region = r;
    }
    if (!carries) {
      EXPECT_EQ(carried, 0);
      continue;
    }
    ASSERT_GT(carried, 0);
    for (const std::int32_t c : {kEvos, kEvfb, kEvfp}) fensyn::value_at(db, c, {1, earner, region}) -= 1.0F;
    const std::string line = refusal(db, fensyn::check_zero_profit);
    const auto name = [&](std::int32_t set, std::int32_t k) { return db.set(set).elements.at(static_cast<std::size_t>(k - 1)); };
    EXPECT_EQ(line.find("E-Synthetic data: the output of " + name(5, earner) + " in " + name(1, region) + " "), 0U) << line;
    EXPECT_NE(line.find("only the freed " + name(5, fensyn::freed_activity(db, region)) + "'s loss of "), std::string::npos) << line;
  }
}

// GDP by expenditure (VPP + VIP + VGP + VFOB + VST - VCIF) against GDP by income (EVFP + INDTAX -
// TAXRFU) in every region. With --zero-profit they agree exactly (20 sectors too). On the accounts as
// generated (--unbalanced-profits) the activities' profits and the households' unpaid margins part them (r1 at scale 1 by 0.140625). A
// transport sale moved by half a unit is refused by region and gap; a tax raised moves both sides.
TEST(FensynGdp, BothSidesAgreeWithZeroProfitAndAGapIsNamedByRegion) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  for (fensyn::Sizes sizes : {generated(0, 1), generated(0, 2), generated(20, 1)}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale));
    sizes.zero_profit = true;
    EXPECT_EQ(refusal(fensyn::invent(p, store, sizes), fensyn::check_gdp), "");
  }
  const std::string by_default = refusal(fensyn::invent(p, store, generated(0, 1)), fensyn::check_gdp);
  EXPECT_EQ(by_default.substr(0, 40), "E-Synthetic data: GDP does not balance i") << by_default;
  EXPECT_NE(by_default.find("in r1: by expenditure 91.140625 ("), std::string::npos) << by_default;
  EXPECT_NE(by_default.find("a difference of 0.140625"), std::string::npos) << by_default;
  fensyn::Sizes sizes = generated(0, 1);
  sizes.zero_profit = true;
  const fensyn::Database db = fensyn::invent(p, store, sizes);
  struct Case {
    std::int32_t coef;
    std::string refused;
  };
  for (const Case& c : {Case{62, "in r2: "}, Case{43, ""}}) {  // VST(c3's margin, r2); VDGP(c1, r2)
    SCOPED_TRACE(c.coef);
    fensyn::Database d = db;
    fensyn::value_at(d, c.coef, {1, 2}) += 0.5F;
    const std::string line = refusal(d, fensyn::check_gdp);
    if (c.refused.empty()) {
      EXPECT_EQ(line, "");
    } else {
      EXPECT_NE(line.find(c.refused), std::string::npos) << line;
      EXPECT_NE(line.find("a difference of 0.5"), std::string::npos) << line;
    }
  }
}

// The default database is balanced, and its balances are among the checks before writing: every
// activity's output is its cost (the nest regions' freed loss carried) and GDP's two sides agree, at
// scales 1 to 3, with 20 sectors and on the make matrix's supply. A unit of the first endowment's
// payments moved from a1 to a2 in r1 (EVOS, EVFB and EVFP alike, so that no market or tax moves) is
// refused by the zero-profit check, naming the activity, and nothing is written. On the accounts as
// generated (--unbalanced-profits) neither balance is checked: the same change passes the checks.
TEST_F(FensynRefusals, TheDefaultDatabasesBalancesAreCheckedBeforeItIsWritten) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  fensyn::Sizes supply{0, 2};
  supply.make_supply = true;
  for (const fensyn::Sizes& sizes : {fensyn::Sizes{0, 1}, fensyn::Sizes{0, 2}, fensyn::Sizes{0, 3}, fensyn::Sizes{20, 1}, supply}) {
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale) +
                 (sizes.make_supply ? ", --make-supply" : ""));
    const fensyn::Database db = fensyn::invent(p, store, sizes);
    EXPECT_EQ(refusal(db, fensyn::check_zero_profit), "");
    EXPECT_EQ(refusal(db, fensyn::check_gdp), "");
    EXPECT_EQ(refusal(db, fensyn::check), "");
  }
  for (const bool balanced : {true, false}) {
    SCOPED_TRACE(balanced ? "default" : "--unbalanced-profits");
    fensyn::Database db = fensyn::invent(p, store, balanced ? fensyn::Sizes{} : fensyn_fixtures::unbalanced_sizes());
    for (const std::int32_t c : {36, 37, 38}) {  // EVOS, EVFB, EVFP of e1
      fensyn::value_at(db, c, {1, 1, 1}) -= 1.0F;
      fensyn::value_at(db, c, {1, 2, 1}) += 1.0F;
    }
    if (!balanced) {
      EXPECT_EQ(refusal(db, fensyn::check), "");
      continue;
    }
    std::ostringstream out, err;
    const std::string to = dir.file("out");
    EXPECT_EQ(fensyn::write_database(p, db, to, "", out, err), 1);
    const std::string line = err.str();
    EXPECT_EQ(line.substr(0, 41), "E-Synthetic data: the output of a1 in r1 ") << line;
    EXPECT_NE(line.find("a difference of 1; zero profit needs them equal"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_FALSE(std::filesystem::exists(to));
  }
}

// A value flow whose regions all hold the same values is refused by name; one region's value
// changed passes. VST, spread nearly evenly over the regions on purpose, is not checked.
TEST(FensynRegions, AValueFlowTheSameInEveryRegionIsRefused) {
  EXPECT_EQ(refusal(invented(), fensyn::check_regions_differ), "");
  fensyn::Database db = invented();
  std::vector<float>& v = db.coef(32).reals;  // VDFB (c, a, r)
  const std::size_t per_region = v.size() / 3;
  for (std::size_t k = per_region; k < v.size(); ++k) v[k] = v[k % per_region];
  EXPECT_EQ(refusal(db, fensyn::check_regions_differ),
            "E-Synthetic data: the value flow VDFB holds the same values in every region: the rows of the regions "
            "would differ by nothing but their region");
  v.back() += 1.0F;
  EXPECT_EQ(refusal(db, fensyn::check_regions_differ), "");
}

TEST(FensynEquationSide, TheInventedDataPassesAndShowsTheFormsItTakes) {
  EXPECT_NO_THROW(fensyn::check_equation_side(invented()));
  const std::vector<fensyn::SignForms> forms = fensyn::sign_forms(invented());
  ASSERT_FALSE(forms.empty());
  EXPECT_EQ(forms[0].condition, "EVFB > 0 (E_qes1, E_peb1, E_peb3, E_pebB)");
  EXPECT_EQ(forms[0].first, static_cast<std::int64_t>(invented().coef(37).reals.size()));
  EXPECT_EQ(forms[0].second, 0);  // the invented flows take only the positive form
}

// The sets that leave an equation without rows in a database, by name.
std::set<std::string> rowless_in(const fensyn::Database& db) {
  std::set<std::string> out;
  for (const fensyn::EquationData& e : db.simulation.equations)
    for (const std::int32_t n : e.sets)
      if (fensyn::run_size(db.simulation, db, n) == 0) out.insert(db.set(n).name);
  return out;
}

// An equation over a set the data leave empty has no rows: the generator refuses such a set by
// name with the equations it empties, but for the known forms (a switch's other form, FENMOR's own
// zeros, what the data leave empty, each with its reason) and the nest blocks beyond the sectors'
// count. Every known set is in fact empty under an equation of the invented database, so that the
// list holds no stale entry.
TEST(FensynEquationRows, AnEmptySetUnderAnEquationIsRefusedByName) {
  const fensyn_fixtures::ReadySimulation ready = fensyn_fixtures::ready_simulation();
  EXPECT_EQ(refusal(ready.db, fensyn::check_equation_rows), "");
  const std::set<std::string> rowless = rowless_in(ready.db);
  for (const auto& [set, why] : fensyn::rowless_sets()) {
    EXPECT_TRUE(rowless.count(set)) << set << " is listed but leaves no equation without rows";
    EXPECT_FALSE(why.empty()) << set;
  }
  EXPECT_TRUE(rowless.count("SECTORS_D"));  // three sectors: the blocks from D on have no activity
  struct Case {
    std::int32_t set;          // emptied
    const char* named;         // and the equation the refusal names with it
  };
  for (const Case& c : {Case{9, "E_pfe2"}, Case{8, "E_qes1"}, Case{17, "E_pebB"}}) {
    fensyn::Database db = ready.db;
    const std::string name = db.set(c.set).name;
    ASSERT_GT(db.size(c.set), 0) << name;
    db.sets.at(static_cast<std::size_t>(c.set - 1)).elements.clear();
    const std::string why = refusal(db, fensyn::check_equation_rows);
    EXPECT_EQ(why.rfind("E-Synthetic data: empty sets leave equations without rows: ", 0), 0u) << why;
    EXPECT_NE(why.find(name + " ("), std::string::npos) << name << ": " << why;
    EXPECT_NE(why.find(c.named), std::string::npos) << name << ": " << why;
  }
  // The first block's activities are there at any count of sectors (a set formula picks them):
  // emptied, they are refused.
  fensyn::Database db = ready.db;
  ASSERT_GT(db.simulation.run_sizes.at("SECTORS_A"), 0);
  db.simulation.run_sizes["SECTORS_A"] = 0;
  EXPECT_NE(refusal(db, fensyn::check_equation_rows).find("SECTORS_A (E_pfaA"), std::string::npos)
      << refusal(db, fensyn::check_equation_rows);
}

// The binary step of the varied values is found for each variant: every one passes the checks, its
// balances exact, and on the accounts as generated (--unbalanced-profits) its scaled flows still no binary
// fractions of few digits. On the default data the balance by the firms' purchases, which moves them on a
// grid of a 64th, holds exactly only on a coarser step: of the firms' domestic purchases VDFB that hold a
// fraction 22 of 130 are multiples of 1/512 at scale 2 and all 521 at scale 3 (none with 20 sectors or
// one), so there only the balances are checked.
TEST(FensynVaried, EveryVariantBalancesExactly) {
  const fensyn::Program& p = fensyn_fixtures::placed_program();
  const std::vector<fensyn::StoreCoef> store =
      fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
  for (const bool balanced : {true, false})
  for (const fensyn::Sizes& given : {fensyn::Sizes{0, 2}, fensyn::Sizes{0, 3}, fensyn::Sizes{20, 1}, fensyn::Sizes{1, 1}}) {
    const fensyn::Sizes sizes = balanced ? given : fensyn_fixtures::unbalanced_sizes(given);
    SCOPED_TRACE("sectors " + std::to_string(sizes.sectors) + ", scale " + std::to_string(sizes.scale) +
                 (balanced ? "" : ", --unbalanced-profits"));
    fensyn::Database db = fensyn::invent(p, store, sizes);
    fensyn::vary(db);
    EXPECT_NO_THROW(fensyn::check(db));
    // The step is as fine as single precision allows the closed balances: 2^-10 at scale 3, where
    // the largest value (the firms' fuels) lies above 4096, finer elsewhere. A value on a coarser
    // grid, a multiple of 1 / 512, is a short fraction.
    std::size_t short_fractions = 0, scaled = 0;
    for (const float v : db.coef(32).reals)  // VDFB
      if (v != std::floor(v)) {
        ++scaled;
        short_fractions += std::fmod(static_cast<double>(v) * 512.0, 1.0) == 0.0 ? 1 : 0;
      }
    EXPECT_GT(scaled, 0u);
    if (!balanced) {
      EXPECT_EQ(short_fractions, 0u);
    }
  }
}

TEST(FensynVaried, TheSecondDatabasePassesWithNonDyadicRegionVariedValues) {
  fensyn::Database db = invented();
  fensyn::vary(db);
  EXPECT_NO_THROW(fensyn::check(db));
  // VDFB (c, a, r): the same commodity and activity differs between regions, and no value is a
  // binary fraction with few digits (a multiple of 1/1024), but at the margin c3.
  const std::vector<float>& v = db.coef(32).reals;
  const std::size_t per_region = v.size() / 3;
  for (std::size_t k = 0; k < per_region; ++k) {
    if (k % 3 == 2) continue;  // the margin c3 keeps its flows
    EXPECT_NE(v[k], v[k + per_region]) << k;
    EXPECT_NE(v[k + per_region], v[k + 2 * per_region]) << k;
  }
  // At the commodities other than the margin c3 (the last), which keeps its flows.
  for (std::size_t k = 0; k < v.size(); ++k)
    if (k % 3 != 2) {
      EXPECT_NE(std::fmod(static_cast<double>(v[k]) * 1024.0, 1.0), 0.0) << k << " " << v[k];
    }
  // The switches keep their values.
  EXPECT_EQ(db.coef(7).reals, invented().coef(7).reals);
  EXPECT_EQ(db.coef(8).reals, invented().coef(8).reals);
}

}  // namespace
