// The synthetic economy's conditioning: the emissions are of the order of the values their
// intensity divides them by, no generic record leaves a shared scalar in rows where no term stands
// for it, and the first step's left-hand side of the ready database stays below a condition bound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/closure.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"
#include "tools/fensyn/transversal.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace {

std::string store() { return std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"; }

const fensyn::Program& placed() { return fensyn_fixtures::placed_program(); }

fensyn::Database database(std::int32_t scale, std::int32_t sectors = 0, bool make_supply = false,
                          fensyn::Sizes s = {}) {
  s.scale = scale;
  s.sectors = sectors;
  s.make_supply = make_supply;
  return fensyn::invent(placed(), fensyn::read_store(store()), s);
}

std::int32_t position(const fensyn::Database& db, std::int32_t set, const std::string& x) {
  const std::vector<std::string>& e = db.set(set).elements;
  for (std::size_t k = 0; k < e.size(); ++k)
    if (e[k] == x) return static_cast<std::int32_t>(k) + 1;
  return 0;
}

// EI, the emissions per value of use, is QGHGX over the firms' domestic and imported purchases
// (E_aghgg weighs d_EI by 100 / EI): with emissions of a few units against purchases in the hundreds
// the weight was some 30,000 against 1 on aghgg, and E_aghgg and E_d_EI nearly one row; below some 0.1
// the repair fixes the emissions in aghgg's place. The gas-tax chains gain 100 times the emissions
// over the value into the prices: on both databases the firms' fuels emit 0.15 to 0.2 (0.2 by default), since at 0.1225
// to 0.3325 on the base database a firm's chain led the inverse at scale 4 into the mobile endowment's
// split between two activities outside GMOEND_REG (3.92e7 against 2.95e7). On the balanced accounts
// the margin's two makers emit as the other firms do, so that their emission rows balance under a real
// change; on the accounts as generated (--unbalanced-profits) and on the make supply they emit nothing
// (a gas tax there reaches every route's margin price).
TEST(FensynEconomy, EmissionsAreOfTheOrderOfThePurchasesThatEmitThem) {
  constexpr std::int32_t kDqghgx = 1053, kVdfb = 32, kVmfb = 33, kMakeb = 40, kComm = 2, kActs = 5, kRegions = 1;
  struct Case {
    std::int32_t scale;
    bool make_supply, balanced;
  };
  for (const Case& k : {Case{1, false, true}, Case{2, false, true}, Case{1, true, true}, Case{2, false, false}, Case{1, true, false},
                        Case{2, true, false}}) {
    const auto [scale, make_supply, balanced] = k;
    SCOPED_TRACE(std::to_string(scale) + (make_supply ? " make-supply" : "") + (balanced ? "" : " --unbalanced-profits"));
    fensyn::Sizes sizes;
    if (!balanced) fensyn::unbalance_profits(sizes);
    const fensyn::Database db = database(scale, 0, make_supply, sizes);
    const bool clean_makers = !balanced || make_supply;
    const std::int32_t margin = position(db, kComm, "c3");
    std::int32_t clean = 0;
    const fensyn::CoefData& q = db.coef(kDqghgx);
    ASSERT_EQ(q.sets.size(), 4u);
    std::int32_t checked = 0;
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
      for (std::int32_t s = 1; s <= db.size(q.sets[2]); ++s)
        for (std::int32_t f = 1; f <= db.size(q.sets[1]); ++f) {
          const std::int32_t c = position(db, kComm, db.set(q.sets[1]).elements.at(static_cast<std::size_t>(f - 1)));
          const std::int32_t a = position(db, kActs, db.set(q.sets[2]).elements.at(static_cast<std::size_t>(s - 1)));
          if (c == 0 || a == 0) continue;
          const double v = fensyn::value(db, kVdfb, {c, a, r}) + fensyn::value(db, kVmfb, {c, a, r});
          const bool maker = clean_makers && fensyn::value(db, kMakeb, {margin, a, r}) >= 1.0F;
          clean += maker ? 1 : 0;
          for (std::int32_t g = 1; g <= db.size(q.sets[0]); ++g) {
            const double ei = fensyn::value(db, kDqghgx, {g, f, s, r}) / v;
            EXPECT_GE(ei, maker ? 0.0 : 0.149) << g << " " << f << " " << s << " " << r;
            EXPECT_LE(ei, maker ? 0.0 : 0.201) << g << " " << f << " " << s << " " << r;
            ++checked;
          }
        }
    EXPECT_GT(checked, 0);
    // Two makers of the margin in every region, each with its fuels; the other activities emit.
    if (clean_makers) {
      EXPECT_GE(clean, 2 * db.size(kRegions));
    }
    EXPECT_LT(clean * db.size(q.sets[0]), checked);
  }
}

// From four regions on the government's fuels emit three quarters as much per value as the other
// emitters (0.15, with --varied-gas-emissions 0.1125 to 0.15): its gas-tax chain of its c1 imports,
// whose gain into its import price is 100 times that, led the first step's inverse at scale 3 (6.35e3,
// every column solved; 4.76e3 so). --government-emissions K gives K twentieths (17 balanced the chain
// against the emission rows at scale 4 with the government's fuel purchases a quarter),
// --even-emissions keeps the firms' 0.2 (0.15 to 0.2); at three regions every emitter is alike.
TEST(FensynEconomy, TheGovernmentsFuelsEmitThreeQuartersAsMuchPerValue) {
  constexpr std::int32_t kDqghgx = 1053, kVdgb = 41, kVmgb = 42, kComm = 2, kRegions = 1;
  struct Case {
    std::int32_t scale;
    bool lighter;
    std::int32_t twentieths;
    double top;
  };
  for (const bool varied : {false, true})
    for (const Case& k : {Case{2, true, 15, 0.15}, Case{2, true, 17, 0.17}, Case{2, false, 17, 0.2}, Case{1, true, 17, 0.2}}) {
      SCOPED_TRACE("scale " + std::to_string(k.scale) + (k.lighter ? "" : " --even-emissions") + " --government-emissions " +
                   std::to_string(k.twentieths) + (varied ? " --varied-gas-emissions" : ""));
      fensyn::Sizes sizes;
      sizes.scale = k.scale;
      sizes.government_emissions = k.lighter;
      sizes.government.emissions = k.twentieths;
      sizes.varied_gas_emissions = varied;
      const fensyn::Database db = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
      const fensyn::CoefData& q = db.coef(kDqghgx);
      ASSERT_EQ(q.sets.size(), 4u);
      const std::int32_t gov = position(db, q.sets[2], "gov");
      ASSERT_GT(gov, 0);
      double least = 1.0, most = 0.0;
      for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
        for (std::int32_t f = 1; f <= db.size(q.sets[1]); ++f) {
          const std::int32_t c = position(db, kComm, db.set(q.sets[1]).elements.at(static_cast<std::size_t>(f - 1)));
          if (c == 0) continue;
          const double v = fensyn::value(db, kVdgb, {c, r}) + fensyn::value(db, kVmgb, {c, r});
          for (std::int32_t g = 1; g <= db.size(q.sets[0]); ++g) {
            const double ei = fensyn::value(db, kDqghgx, {g, f, gov, r}) / v;
            least = std::min(least, ei);
            most = std::max(most, ei);
          }
        }
      EXPECT_NEAR(least, varied ? 0.75 * k.top : k.top, 1e-6);
      EXPECT_NEAR(most, k.top, 1e-6);
    }
}

// Each purchase's emission rows (E_d_EI, E_aghgg) have inverse columns of some 500 / EI, its gas-tax
// chain K EI for each gas: by default every gas emits at the band's top (a purchase's least EI was its
// chain's least gas) and every user as much per value as the firms' fuels; with
// --heavier-user-emissions the households (whose gas taxes have no rows) and the endowment (K some
// 1.2e3 against 1.5e4 for a firm's fuel) emit more per value. The emissions per value by the user's
// kind (the firms' commodity fuels, the endowment at an activity, the households', the government's),
// least and most over the gases, fuels and regions, for each of the options that write other data.
TEST(FensynEconomy, EachKindOfUserEmitsAtItsOwnLevelPerValue) {
  constexpr std::int32_t kDqghgx = 1053, kVdfb = 32, kVmfb = 33, kMakeb = 40, kVdgb = 41, kVmgb = 42, kVdpb = 45, kVmpb = 47;
  constexpr std::int32_t kComm = 2, kActs = 5, kEndw = 6, kRegions = 1;
  struct Band {
    double least, most;
  };
  struct Case {
    bool varied_gas, even_users;
    Band firm, endowment, households, government;
  };
  for (const Case& k : {Case{false, false, {0.2, 0.2}, {0.3, 0.3}, {0.3, 0.3}, {0.15, 0.15}},
                        Case{true, false, {0.15, 0.2}, {0.225, 0.3}, {0.225, 0.3}, {0.1125, 0.15}},
                        Case{false, true, {0.2, 0.2}, {0.2, 0.2}, {0.2, 0.2}, {0.15, 0.15}},
                        Case{true, true, {0.15, 0.2}, {0.15, 0.2}, {0.15, 0.2}, {0.1125, 0.15}}}) {
    SCOPED_TRACE(std::string(k.varied_gas ? "--varied-gas-emissions " : "") + (k.even_users ? "--even-user-emissions" : "--heavier-user-emissions"));
    fensyn::Sizes sizes;
    sizes.scale = 2;
    sizes.varied_gas_emissions = k.varied_gas;
    sizes.varied_user_emissions = k.even_users;
    const fensyn::Database db = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    const fensyn::CoefData& q = db.coef(kDqghgx);
    ASSERT_EQ(q.sets.size(), 4u);
    std::map<std::string, Band> seen;
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
      for (std::int32_t s = 1; s <= db.size(q.sets[2]); ++s)
        for (std::int32_t f = 1; f <= db.size(q.sets[1]); ++f) {
          const std::string& fx = db.set(q.sets[1]).elements.at(static_cast<std::size_t>(f - 1));
          const std::string& fu = db.set(q.sets[2]).elements.at(static_cast<std::size_t>(s - 1));
          const std::int32_t c = position(db, kComm, fx), e = position(db, kEndw, fx), a = position(db, kActs, fu);
          double v = 0.0;
          std::string kind;
          // The margin's makers emit as the other firms do on the balanced accounts (the default).
          if (c > 0 && a > 0) kind = "firm", v = fensyn::value(db, kVdfb, {c, a, r}) + fensyn::value(db, kVmfb, {c, a, r});
          else if (c > 0 && fu == "hh") kind = "households", v = fensyn::value(db, kVdpb, {c, r}) + fensyn::value(db, kVmpb, {c, r});
          else if (c > 0 && fu == "gov") kind = "government", v = fensyn::value(db, kVdgb, {c, r}) + fensyn::value(db, kVmgb, {c, r});
          else if (e > 0 && a > 0) {
            kind = "endowment";
            for (std::int32_t m = 1; m <= db.size(kComm); ++m) v += fensyn::value(db, kMakeb, {m, a, r});
          }
          if (kind.empty() || !(v > 0.0)) continue;
          Band& b = seen.try_emplace(kind, Band{1e9, 0.0}).first->second;
          for (std::int32_t g = 1; g <= db.size(q.sets[0]); ++g) {
            const double ei = fensyn::value(db, kDqghgx, {g, f, s, r}) / v;
            b.least = std::min(b.least, ei);
            b.most = std::max(b.most, ei);
          }
        }
    for (const auto& [kind, want] : {std::pair{"firm", k.firm}, {"endowment", k.endowment}, {"households", k.households}, {"government", k.government}}) {
      SCOPED_TRACE(kind);
      ASSERT_EQ(seen.count(kind), 1u);
      EXPECT_NEAR(seen.at(kind).least, want.least, 1e-6);
      EXPECT_NEAR(seen.at(kind).most, want.most, 1e-6);
    }
  }
}

// With qo held, E_ao (ao + 1.6 (qint - qo)) lets an activity scale its inputs against ao at fixed
// prices with the net weight 1 - 1.6 (1 - s) of its top nest's elasticity s, zero at 0.375: a1 in r9
// at scale 5 had 0.352 (weight -0.04), and the largest column of the inverse rested on E_ao(a1,r9)
// (2.49e8; 1.52e8 with the value at the band's edge, 0.3375). Every top-nest elasticity keeps 0.0375 from it.
TEST(FensynEconomy, NoTopNestElasticityLeavesAnActivitysScaleFree) {
  constexpr std::int32_t kElProd = 11;
  for (const std::int32_t scale : {1, 5}) {
    SCOPED_TRACE(scale);
    const fensyn::Database db = database(scale);
    const fensyn::CoefData& el = db.coef(kElProd);
    ASSERT_EQ(el.sets.size(), 3u);
    const std::vector<std::string>& nodes = db.set(el.sets[0]).elements;
    const std::int32_t top = position(db, el.sets[0], "c1");
    ASSERT_GT(top, 0);
    std::int32_t checked = 0;
    for (std::size_t k = 0; k < el.reals.size(); ++k) {
      if (static_cast<std::int32_t>(k % nodes.size()) + 1 != top) continue;
      EXPECT_GE(std::fabs(1.0 - 1.6 * (1.0 - el.reals[k])), 0.059) << "EL_PROD " << el.reals[k] << " at position " << k;
      ++checked;
    }
    EXPECT_EQ(checked, db.size(el.sets[1]) * db.size(el.sets[2]));
  }
}

// An endowment's productivity in an activity (E_afe's row, afe = afecom + afesec + afereg + afeall),
// which in GPROD_REG E_aint's regional part v107 takes up over every intermediate input with E_qintA's
// weight 1 - c of the top elasticity c00106 (0 to -2 on the generator's 1 to 3). With the elasticity
// near one (--top-elasticity-near-one: 0.8, 1.1, 1.4) the rows' columns of the inverse over e2 at a1
// and a2 in r1 and r2 (GPROD_REG at scale 1) fall from 139 to 79 (E_pdw(e2)'s column, the
// productivity in every activity and region while E_pdw held afecom, from 166 to 81); a value of
// exactly 1 would drop the aint entry of its rows. The ready databases' first step, the closure repaired.
double endowment_productivity_columns(const std::string& ready) {
  double sum = 0.0;
  for (const char* row : {"E_afe(e2,a1,r1)", "E_afe(e2,a2,r1)", "E_afe(e2,a1,r2)", "E_afe(e2,a2,r2)"}) {
    std::ostringstream out, err;
    EXPECT_EQ(lhscond::run({"--worst", "1", "--column", row, ready + "/syn.eq4", ready + "/ready/syn.cmf"}, out, err), 0)
        << err.str();
    const std::string key = std::string("column of the inverse (rows and columns scaled): at ") + row + ", 1-norm ";
    const std::size_t at = out.str().find(key);
    EXPECT_NE(at, std::string::npos) << row;
    if (at != std::string::npos) sum += std::stod(out.str().substr(at + key.size()));
  }
  return sum;
}

TEST(FensynTopElasticityRun, NearOneItMovesTheInputsLessForAnEndowmentsProductivity) {
  const std::string plain = fensyn_fixtures::ready_database();
  const std::string near = fensyn_fixtures::ready_database("fensyn-ready-near-one-top", {"--top-elasticity-near-one"});
  for (const std::string& d : {plain, near})
    ASSERT_EQ(file_bytes(d + "/repair.status"), "0\n") << file_bytes(d + "/repair.out");
  const double generator = endowment_productivity_columns(plain), near_one = endowment_productivity_columns(near);
  EXPECT_GT(generator, 100.0);
  EXPECT_LT(near_one, 0.65 * generator);
  fensyn::Sizes s;
  s.near_one_top_elasticity = true;
  const auto invented = fensyn::invent(placed(), fensyn::read_store(store()), s);
  for (const float c : invented.coef(106).reals) EXPECT_GT(std::fabs(c - 1.0F), 0.05F) << c;
}

// --top-elasticity-tenths K maps the generator's top elasticity v (1, 2 or 3) to 1 + K v / 10 from twelve
// regions on, every value above one and none exactly 1 (the aint entry would drop); with fewer regions the
// generator's values stay.
TEST(FensynEconomy, TheTopElasticityInTenthsAboveOneFromTwelveRegionsOn) {
  constexpr std::int32_t kTop = 106;
  const auto invent = [&](std::int32_t scale, std::int32_t tenths) {
    fensyn::Sizes sizes;
    sizes.scale = scale;
    sizes.top_elasticity_tenths = tenths;
    return fensyn::invent(placed(), fensyn::read_store(store()), sizes);
  };
  struct Case {
    std::int32_t scale, tenths;
  };
  for (const Case& k : {Case{4, 2}, Case{4, 5}, Case{3, 2}}) {
    SCOPED_TRACE("scale " + std::to_string(k.scale) + " tenths " + std::to_string(k.tenths));
    const fensyn::Database given = invent(k.scale, 0), db = invent(k.scale, k.tenths);
    const std::vector<float>& before = given.coef(kTop).reals;
    const std::vector<float>& after = db.coef(kTop).reals;
    ASSERT_EQ(after.size(), before.size());
    ASSERT_FALSE(after.empty());
    const bool from_twelve = db.size(1) >= 12;
    for (std::size_t i = 0; i < after.size(); ++i) {
      ASSERT_TRUE(before[i] == 1.0F || before[i] == 2.0F || before[i] == 3.0F) << before[i];
      EXPECT_EQ(after[i], from_twelve ? static_cast<float>(1.0 + k.tenths * static_cast<double>(before[i]) / 10.0) : before[i]) << i;
      if (from_twelve) {
        EXPECT_GT(after[i], 1.0F) << i;
      }
    }
  }
}

// The capital stock and its depreciation as a modeller's database holds them: depreciation a few
// percent of the stock, at rates that differ between regions, and below gross investment, so that
// INVKERATIO = REGINV / (VKB + NETINV), the weight of investment in the capital at the end of the
// year, is a few percent. When VKB was VDEP, INVKERATIO was exactly 1 and the capital stock at the
// start of the year had no weight at all in that capital. With 8 commodities the third region's
// investment put its depreciation at its whole capital payments (GROSSCAP equal to VDEP), which the
// data checks refuse.
TEST(FensynEconomy, TheCapitalStockHoldsManyYearsOfDepreciation) {
  constexpr std::int32_t kVdip = 54, kVmip = 55, kVdep = 57, kVkb = 181, kEvos = 36, kComm = 2, kActs = 5, kEndw = 6, kRegions = 1;
  struct Size {
    std::int32_t scale, commodities;
  };
  for (const Size size : {Size{1, 0}, Size{3, 0}, Size{1, 8}}) {
    SCOPED_TRACE(testing::Message() << "scale " << size.scale << ", " << size.commodities << " commodities");
    fensyn::Sizes sizes;
    sizes.scale = size.scale;
    sizes.commodities = size.commodities;
    const fensyn::Database db = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    const std::int32_t capital = position(db, kEndw, "e1");
    ASSERT_GT(capital, 0);
    std::set<float> rates;
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r) {
      SCOPED_TRACE(r);
      double reginv = 0.0;
      for (std::int32_t c = 1; c <= db.size(kComm); ++c) reginv += fensyn::value(db, kVdip, {c, r}) + fensyn::value(db, kVmip, {c, r});
      const double vdep = fensyn::value(db, kVdep, {r}), vkb = fensyn::value(db, kVkb, {r});
      EXPECT_GE(vdep / vkb, 0.03);
      EXPECT_LE(vdep / vkb, 0.08);
      EXPECT_GT(reginv, vdep);
      const double invkeratio = reginv / (vkb + reginv - vdep);
      EXPECT_GT(invkeratio, 0.02);
      EXPECT_LT(invkeratio, 0.2);
      // The capital's rental (GROSSCAP, EVOS of the capital endowment) earns more than its
      // depreciation: GRNETRATIO = GROSSCAP / (GROSSCAP - VDEP), gross over net, between 1 and 4.
      double grosscap = 0.0;
      for (std::int32_t a = 1; a <= db.size(kActs); ++a) grosscap += fensyn::value(db, kEvos, {capital, a, r});
      EXPECT_GT(grosscap / (grosscap - vdep), 1.0);
      EXPECT_LE(grosscap / (grosscap - vdep), 4.0);
      rates.insert(static_cast<float>(vdep / vkb));
    }
    EXPECT_GE(rates.size(), 3u);
  }
}

// E_labforce weighs the endowments' demands by QLAB, E_pe1 by ENDWSHR (EVFB's shares): with QLAB
// invented apart from the payments the two employment indices of one region differed (2.26 against
// 2.0 percent in a population shock at scale 1). QLAB is the payments at their base price of 1.
TEST(FensynEconomy, TheLabourQuantitiesAreTheEndowmentsPayments) {
  constexpr std::int32_t kEvfb = 37, kQlab = 301, kActs = 5, kEndw = 6, kLabour = 16, kRegions = 1;
  for (const auto& [scale, make] : {std::pair{1, false}, std::pair{2, true}}) {
    SCOPED_TRACE(scale);
    const fensyn::Database db = database(scale, 0, make);
    ASSERT_GT(db.size(kLabour), 0);
    for (std::int32_t j = 1; j <= db.size(kLabour); ++j) {
      const std::int32_t e = position(db, kEndw, db.set(kLabour).elements.at(static_cast<std::size_t>(j - 1)));
      ASSERT_GT(e, 0);
      for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
        for (std::int32_t a = 1; a <= db.size(kActs); ++a) {
          EXPECT_GT(fensyn::value(db, kQlab, {j, a, r}), 0.0f) << j << " " << a << " " << r;
          EXPECT_EQ(fensyn::value(db, kQlab, {j, a, r}), fensyn::value(db, kEvfb, {e, a, r})) << j << " " << a << " " << r;
        }
    }
  }
}

// The scalar v3 (E_pb's own variable) took the first generic record of nineteen equations whose
// terms do not hold it: one column in thousands of rows, on which the rows left without another
// endogenous entry all depended. Only E_pb's own record and E_vxwfob's (weighed by VXW) enter it.
TEST(FensynEconomy, TheScalarV3EntersOnlyTheRowsThatHoldItsTerm) {
  fensyn::Database db = database(1);
  db.simulation = fensyn::simulation(placed(), db, store());
  fensyn::make_homogeneous(db.simulation, db);
  std::set<std::string> entering;
  std::int32_t records = 0;
  for (const fensyn::EquationData& e : db.simulation.equations)
    for (const fensyn::BlockData& b : e.blocks) {
      if (!b.generic || db.simulation.variables.at(static_cast<std::size_t>(b.variable - 1)).name != "v3") continue;
      ++records;
      if (b.coef != 0 || b.constant != 0.0F) entering.insert(e.name);
    }
  EXPECT_GT(records, 2);
  EXPECT_EQ(entering, (std::set<std::string>{"E_pb", "E_vxwfob"}));
}

// An invented term that shares a row with that row's own variable and enters no other row is a
// column the closure cannot determine: the count keeps it endogenous and the repair makes it
// exogenous (or the row's own variable) in its place. These rows held such terms: the household's
// indices (E_uelas v277, E_dpav v278 to v280, E_p v282 and v283), the private domestic purchase
// tax power (E_tpdB v295 and v296), the food shift (E_ffap v289), E_pr (v244, v245) and E_c3_cr
// (v300); their records are FENMOR's terms now, on variables other rows determine, or enter nothing.
// A tax power's part by 1 in its B equation (E_tfdB's v291, E_tfeB's v290) is the power's own term.
TEST(FensynEconomy, RowsGivenFenmorsTermsHoldNoInventedTermOfTheirOwn) {
  fensyn::Database db = database(1);
  db.simulation = fensyn::simulation(placed(), db, store());
  fensyn::make_homogeneous(db.simulation, db);
  const auto alone_terms = [](const fensyn::Simulation& s) {
    const auto enters = [](const fensyn::BlockData& b) { return !b.generic || b.coef != 0 || b.constant != 0.0F; };
    // The equations whose entries reach each variable (a record entering nothing reaches none).
    std::map<std::int32_t, std::set<std::string>> reached;
    for (const fensyn::EquationData& e : s.equations)
      for (const fensyn::BlockData& b : e.blocks)
        if (enters(b)) reached[b.variable].insert(e.name);
    std::map<std::string, std::vector<std::string>> alone;
    for (const fensyn::EquationData& e : s.equations)
      for (const fensyn::BlockData& b : e.blocks) {
        const std::string& name = s.variables.at(static_cast<std::size_t>(b.variable - 1)).name;
        // A row's own term: an entry of 1 or -1 on a variable over the row's sets (E_ffap's ffap).
        const bool own = b.own || (b.coef == 0 && std::fabs(b.constant) == 1.0F && b.var_pos.empty() && b.extra_sets.empty() &&
                                   s.variables.at(static_cast<std::size_t>(b.variable - 1)).sets == e.sets);
        if (b.generic && !own && enters(b) && fensyn::invented(name) && reached[b.variable].size() == 1) alone[e.name].push_back(name);
      }
    return alone;
  };
  std::map<std::string, std::vector<std::string>> alone = alone_terms(db.simulation);
  // The check finds such a term where one is left: E_tfeB's part by its earlier invented 1.2.
  fensyn::Simulation earlier = db.simulation;
  fensyn::generic_block(earlier, 3106).constant = 1.2F;
  EXPECT_EQ(alone_terms(earlier)["E_tfeB"], (std::vector<std::string>{"v290"}));
  for (const char* eq : {"E_uelas", "E_dpav", "E_p", "E_tpdB", "E_ffap", "E_pr", "E_c3_cr", "E_tfeB"}) {
    EXPECT_TRUE(std::any_of(db.simulation.equations.begin(), db.simulation.equations.end(),
                            [&](const fensyn::EquationData& e) { return e.name == eq; }))
        << eq;
    EXPECT_TRUE(alone[eq].empty()) << eq << " " << alone[eq].front();
  }
}

// A tax power's greenhouse-gas part, which its own row makes from the gas-tax revenue, enters the
// price the tax falls on: the output's (E_psA), the firms' (E_pfd, E_pfm), the household's (E_ppda,
// E_ppma) and the government's (E_pgd, E_pgm). The government's parts entered no other row: its
// purchase prices held invented shifters in their place, so that its gas taxes reached no price.
TEST(FensynEconomy, EveryGreenhouseGasPartOfATaxPowerEntersAPrice) {
  fensyn::Database db = database(1);
  db.simulation = fensyn::simulation(placed(), db, store());
  fensyn::make_homogeneous(db.simulation, db);
  const fensyn::Simulation& s = db.simulation;
  for (const char* part : {"toghg", "tfdghg", "tfmghg", "tpdghg", "tpmghg", "tgdghg", "tgmghg"}) {
    const auto v = std::find_if(s.variables.begin(), s.variables.end(), [&](const fensyn::VariableData& x) { return x.name == part; });
    ASSERT_NE(v, s.variables.end()) << part;
    std::set<std::string> others;
    for (const fensyn::EquationData& e : s.equations)
      for (const fensyn::BlockData& b : e.blocks)
        if (b.variable == v->number && e.name != "E_" + std::string(part) && (!b.generic || b.coef != 0 || b.constant != 0.0F))
          others.insert(e.name);
    EXPECT_FALSE(others.empty()) << part << " enters its own row alone";
  }
}

// The database of these sizes with its description's records made homogeneous, as fensyn writes them.
fensyn::Database homogeneous_database(const fensyn::Sizes& sizes) {
  fensyn::Database db = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
  db.simulation = fensyn::simulation(placed(), db, store());
  fensyn::make_homogeneous(db.simulation, db);
  return db;
}

// The number of the variable of that name, 0 where there is none.
std::int32_t variable_number(const fensyn::Simulation& s, const char* name) {
  const auto v = std::find_if(s.variables.begin(), s.variables.end(), [&](const fensyn::VariableData& x) { return x.name == name; });
  return v == s.variables.end() ? 0 : v->number;
}

// The one generic record of that equation on that variable that enters its rows, or nullptr.
const fensyn::BlockData* record_on(const fensyn::Simulation& s, const char* equation, const char* variable) {
  const std::int32_t v = variable_number(s, variable);
  const fensyn::BlockData* found = nullptr;
  for (const fensyn::EquationData& e : s.equations)
    if (e.name == equation)
      for (const fensyn::BlockData& b : e.blocks)
        if (b.generic && b.variable == v && (b.coef != 0 || b.constant != 0.0F)) found = &b;
  return found;
}

// A purchaser's price is the market price with the tax power by 1 (price - market - power = 0, the
// compiled blocks the greenhouse-gas parts), so that the purchase's value over its base stays the
// power on updated data. E_pfm weighed the base power tfm_b by 1.5 with the sign that lowered the price.
TEST(FensynEconomy, APurchasersPriceAddsItsTaxPowerByOne) {
  const fensyn::Database db = homogeneous_database({});
  const fensyn::Simulation& s = db.simulation;
  const struct {
    const char* equation;
    const char* market;
    const char* power;
  } wedges[] = {{"E_pfm", "pms", "tfm"}, {"E_pgd", "pds", "tgd"}, {"E_pgm", "pms", "tgm"}, {"E_pid", "pds", "tid"},
                {"E_pim", "pms", "tim"}, {"E_pmds", "pcif", "tms"}, {"E_pfob", "pds", "tx"}};
  for (const auto& w : wedges) {
    SCOPED_TRACE(w.equation);
    for (const char* part : {w.market, w.power}) {
      const fensyn::BlockData* b = record_on(s, w.equation, part);
      ASSERT_NE(b, nullptr) << part;
      EXPECT_EQ(b->coef, 0) << part;
      EXPECT_EQ(b->constant, -1.0F) << part;
    }
  }
  // No record of E_pfm rests on the base power: the power's own row ties it to its base. E_pfd's
  // power holds E_tfdB's invented part, so its record weighs the base power alike (it weighed it by
  // 1.2 with the sign that lowered the price).
  EXPECT_EQ(record_on(s, "E_pfm", "tfm_b"), nullptr);
  const fensyn::BlockData* base = record_on(s, "E_pfd", "tfd_b");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->coef, 0);
  EXPECT_EQ(base->constant, -1.0F);
}

// A technical change is the sum of its shifters by 1 (afe = afeall + afecom + ...): every record of
// these rows that enters beside the own one weighs its shifter by -1 (E_afaA's compiled blocks weigh
// theirs so). E_ao weighed aIr by 1.2 with the sign that made ao = -1.2 aIr; E_afaA E_atpd's own v88
// by 1.4 and afcom by 1.5.
TEST(FensynEconomy, ATechnicalChangeIsItsShiftersSum) {
  const fensyn::Database db = homogeneous_database({});
  const fensyn::Simulation& s = db.simulation;
  for (const char* equation : {"E_ao", "E_afaA", "E_ava", "E_afe", "E_aint"}) {
    SCOPED_TRACE(equation);
    const auto e = std::find_if(s.equations.begin(), s.equations.end(), [&](const fensyn::EquationData& x) { return x.name == equation; });
    ASSERT_NE(e, s.equations.end());
    std::int32_t shifters = 0;
    for (const fensyn::BlockData& b : e->blocks) {
      if (!b.generic || b.own || (b.coef == 0 && b.constant == 0.0F)) continue;
      ++shifters;
      EXPECT_EQ(b.coef, 0) << s.variables.at(static_cast<std::size_t>(b.variable - 1)).name;
      EXPECT_EQ(b.constant, -1.0F) << s.variables.at(static_cast<std::size_t>(b.variable - 1)).name;
    }
    EXPECT_GT(shifters, 0);
  }
}

// The land demand totals' compiled blocks hold the whole total (AGRILDEM p_agrildem = sum(a, l, LDEM
// p_ldem) over the group's activities): no generic record adds to it. Each weighed E_uelas's own v42,
// the households' utility elasticity, by an invented 1.3 to 1.5.
TEST(FensynEconomy, TheLandDemandTotalsAreTheirCompiledSumsAlone) {
  const fensyn::Database db = homogeneous_database({});
  for (const char* equation : {"E_p_agrildem", "E_p_grassldem", "E_p_aglandsupply"}) {
    SCOPED_TRACE(equation);
    const auto e = std::find_if(db.simulation.equations.begin(), db.simulation.equations.end(),
                                [&](const fensyn::EquationData& x) { return x.name == equation; });
    ASSERT_NE(e, db.simulation.equations.end());
    for (const fensyn::BlockData& b : e->blocks)
      if (b.generic) EXPECT_TRUE(b.coef == 0 && b.constant == 0.0F) << b.place;
  }
}

// The records that put the supply price ps into a row beside its own (E_psA) and the tax reports:
// on the invented E_po (po = pint) none, so an output tax lowers ps and no cost, and its revenue is income no one
// pays (a world emissions tax raised welfare); --make-price puts ps into E_po, weighted by MAKES
// over the activity's MAKESCOM on po.
TEST(FensynEconomy, TheSupplyPriceReachesTheActivitysPriceOnlyWithTheMakePrice) {
  for (const bool make_price : {false, true}) {
    SCOPED_TRACE(make_price ? "--make-price" : "default");
    fensyn::Sizes sizes;
    sizes.scale = 1;
    sizes.make_price = make_price;
    const fensyn::Database db = homogeneous_database(sizes);
    const fensyn::Simulation& s = db.simulation;
    const auto number = [&](const char* name) { return variable_number(s, name); };
    const std::int32_t ps = number("ps"), po = number("po");
    ASSERT_NE(ps, 0);
    ASSERT_NE(po, 0);
    std::set<std::string> reached;
    std::map<std::int32_t, std::int32_t> po_row;  // variable -> coefficient of E_po's entering records
    for (const fensyn::EquationData& e : s.equations)
      for (const fensyn::BlockData& b : e.blocks) {
        if (b.generic && b.coef == 0 && b.constant == 0.0F) continue;
        // The compiled blocks on ps (E_qca1's transformation, E_toghg's) give no entry on this data.
        if (b.generic && b.variable == ps && e.name != "E_psA" && e.name.rfind("E_del_", 0) != 0 && e.name.rfind("E_DEL_", 0) != 0)
          reached.insert(e.name);
        if (e.name == "E_po") po_row[b.variable] = b.coef;
      }
    if (make_price) {
      EXPECT_EQ(reached, (std::set<std::string>{"E_po"}));
      EXPECT_EQ(po_row, (std::map<std::int32_t, std::int32_t>{{po, 117}, {ps, 39}}));  // MAKESCOM, MAKES
    } else {
      EXPECT_TRUE(reached.empty()) << *reached.begin();
      EXPECT_EQ(po_row.count(ps), 0U);
    }
  }
}

// --walras-records: E_walras_sup, E_walras_dem and E_walraslack are the world's accounts on scalars of
// their own, walras_sup = pcgdswld + globalcgds, GLOBINV walras_dem = sum(r, SAVE (y + dpsave)) and
// walras_sup = walras_dem + walraslack; E_ava's parts by activity and over activities and regions,
// which the rows made by default from other rows' invented variables, are then held as technical
// change. Each row balances under a uniform change of prices and values (nominal) and of quantities
// and values (real): the sum of its entries over the variables that move is 0.
TEST(FensynEconomy, TheWalrasRecordsAreTheWorldsInvestmentAndSavingAccounts) {
  for (const bool walras : {false, true}) {
    SCOPED_TRACE(walras ? "--walras-records" : "default");
    fensyn::Sizes sizes;
    sizes.scale = 1;
    sizes.walras_records = walras;
    const fensyn::Database db = homogeneous_database(sizes);
    const fensyn::Simulation& s = db.simulation;
    std::set<std::string> held;
    for (const fensyn::Exogenous& x : fensyn::role_exogenous(s, db))
      held.insert(s.variables.at(static_cast<std::size_t>(x.variable - 1)).name);
    // Each entering record of the three rows: its variable's name -> (coefficient, constant, sign, summed sets).
    using Entering = std::tuple<std::int32_t, float, char, std::vector<std::int32_t>>;
    std::map<std::string, std::map<std::string, Entering>> rows;
    // The three scalars enter no other row (371 carried E_c2_cr's and E_anpd's invented records).
    std::set<std::string> others;
    for (const fensyn::EquationData& e : s.equations)
      for (const fensyn::BlockData& b : e.blocks) {
        const std::string& name = s.variables.at(static_cast<std::size_t>(b.variable - 1)).name;
        if (e.name.rfind("E_walras", 0) != 0 && (b.coef != 0 || b.constant != 0.0F) && (name == "walras_sup" || name == "walras_dem" || name == "walraslack"))
          others.insert(e.name + " on " + name);
      }
    EXPECT_TRUE(others.empty()) << *others.begin();
    for (const fensyn::EquationData& e : s.equations)
      if (e.name.rfind("E_walras", 0) == 0 && e.name != "E_walrasshift") {
        if (walras) EXPECT_TRUE(e.sets.empty()) << e.name;
        for (const fensyn::BlockData& b : e.blocks)
          if (b.generic && (b.own || b.coef != 0 || b.constant != 0.0F))
            rows[e.name][s.variables.at(static_cast<std::size_t>(b.variable - 1)).name] = {
                b.coef, b.own ? 1.0F : b.constant, b.sign, b.extra_sets};
      }
    ASSERT_EQ(rows.size(), 3U);
    if (!walras) {
      // E_ava's parts are the rows' own, endogenous.
      EXPECT_EQ(rows["E_walras_sup"].count("v99"), 1U);
      EXPECT_EQ(rows["E_walraslack"].count("v101"), 1U);
      EXPECT_EQ(held.count("v99") + held.count("v101"), 0U);
      continue;
    }
    using Row = std::map<std::string, Entering>;
    EXPECT_EQ(rows["E_walras_sup"], (Row{{"walras_sup", {0, 1.0F, '+', {}}}, {"v257", {0, -1.0F, '+', {}}},
                                         {"globalcgds", {0, -1.0F, '+', {}}}}));
    EXPECT_EQ(rows["E_walras_dem"], (Row{{"walras_dem", {100, 0.0F, '+', {}}}, {"y", {56, 0.0F, '-', {1}}},
                                         {"dpsave", {56, 0.0F, '-', {1}}}}));  // GLOBINV, SAVE over the regions
    EXPECT_EQ(rows["E_walraslack"], (Row{{"walraslack", {0, 1.0F, '+', {}}}, {"walras_sup", {0, -1.0F, '+', {}}},
                                         {"walras_dem", {0, 1.0F, '+', {}}}}));
    EXPECT_EQ(held.count("avasec") + held.count("avaall"), 2U);
    for (const char* own : {"walras_sup", "walras_dem", "walraslack"}) EXPECT_EQ(held.count(own), 0U) << own;
    // The constant rows under both changes, by the variables' types (a value moves under both, a
    // price under the nominal, a quantity under the real one).
    for (const char* eq : {"E_walras_sup", "E_walraslack"})
      for (const char moved : {'p', 'q'}) {
        double sum = 0.0;
        for (const auto& [name, entering] : rows[eq]) {
          const char type = fensyn::homogeneity_type(s, variable_number(s, name.c_str()));
          if (type == 'v' || type == moved) sum += std::get<1>(entering);
        }
        EXPECT_EQ(sum, 0.0) << eq << " under the " << (moved == 'p' ? "nominal" : "real") << " change";
      }
  }
}

// E_ppriv's entering records: by default the households' price ppriv follows the price of the region's
// supplies to the world (ppriv = v284); --households-price-index makes it their budget-share index,
// ppriv = sum(c, CONSHR ppa), CONSHR (c00143) over the commodities.
TEST(FensynEconomy, TheHouseholdsPriceIndexReplacesTheSupplyPriceInEPpriv) {
  for (const bool index : {false, true}) {
    SCOPED_TRACE(index ? "--households-price-index" : "default");
    fensyn::Sizes sizes;
    sizes.scale = 1;
    sizes.households_price_index = index;
    const fensyn::Database db = homogeneous_database(sizes);
    const fensyn::Simulation& s = db.simulation;
    const auto number = [&](const char* name) { return variable_number(s, name); };
    const std::int32_t ppriv = number("ppriv"), ppa = number("ppa"), supply = number("v284");
    ASSERT_NE(ppriv, 0);
    ASSERT_NE(ppa, 0);
    ASSERT_NE(supply, 0);
    // Each entering record of E_ppriv: its variable -> (coefficient, constant, sign, summed sets).
    using Entering = std::tuple<std::int32_t, float, char, std::vector<std::int32_t>>;
    std::map<std::int32_t, Entering> row;
    for (const fensyn::EquationData& e : s.equations)
      if (e.name == "E_ppriv")
        for (const fensyn::BlockData& b : e.blocks)
          if (b.generic && (b.own || b.coef != 0 || b.constant != 0.0F))
            row[b.variable] = {b.coef, b.own ? 1.0F : b.constant, b.sign, b.extra_sets};
    ASSERT_EQ(row.size(), 2U);
    EXPECT_EQ(row.at(ppriv), (Entering{0, 1.0F, '+', {}}));
    if (index)
      EXPECT_EQ(row.at(ppa), (Entering{143, 0.0F, '-', {2}}));  // CONSHR over COMM
    else
      EXPECT_EQ(row.at(supply), (Entering{0, -1.0F, '+', {}}));
  }
}

// The tax powers' rows and the household's preference shift share no invented variable: v271 was
// in E_tgdB, E_tgmB and E_ap by invented constants and v272 in E_tgmB and E_ap, so that the
// government's taxes moved with the household's preferences.
TEST(FensynEconomy, TheTaxPowersAndThePreferenceShiftShareNoInventedTerm) {
  fensyn::Database db = database(1);
  db.simulation = fensyn::simulation(placed(), db, store());
  fensyn::make_homogeneous(db.simulation, db);
  const fensyn::Simulation& s = db.simulation;
  const std::set<std::string> rows = {"E_tpdB", "E_tpmB", "E_tgdB", "E_tgmB", "E_ap"};
  std::map<std::string, std::set<std::string>> holders;  // invented variable -> the rows entering it
  for (const fensyn::EquationData& e : s.equations)
    if (rows.count(e.name))
      for (const fensyn::BlockData& b : e.blocks) {
        const std::string& name = s.variables.at(static_cast<std::size_t>(b.variable - 1)).name;
        if (b.generic && (b.coef != 0 || b.constant != 0.0F) && fensyn::invented(name)) holders[name].insert(e.name);
      }
  EXPECT_FALSE(holders.empty());
  for (const auto& [name, in] : holders) EXPECT_EQ(in.size(), 1u) << name << " in " << *in.begin() << " and " << *in.rbegin();
}

// The government's purchase tax powers are their bases and a part, tgd = tgd_b + v299 and tgm = tgm_b
// + v272, as E_tfdB's tfd = tfd_b + v291: each row's one entering generic record is its part by -1.
// Before, the parts by invented constants (1.2 and 1.4).
TEST(FensynEconomy, TheGovernmentsTaxPowersAreTheirBasesAndAPart) {
  fensyn::Database db = database(1);
  db.simulation = fensyn::simulation(placed(), db, store());
  fensyn::make_homogeneous(db.simulation, db);
  const fensyn::Simulation& s = db.simulation;
  for (const auto& [equation, part] : {std::pair{"E_tgdB", "v299"}, {"E_tgmB", "v272"}, {"E_tfdB", "v291"}}) {
    const auto e = std::find_if(s.equations.begin(), s.equations.end(), [&](const fensyn::EquationData& x) { return x.name == equation; });
    ASSERT_NE(e, s.equations.end()) << equation;
    std::vector<std::pair<std::string, float>> entering;
    for (const fensyn::BlockData& b : e->blocks)
      if (b.generic && (b.coef != 0 || b.constant != 0.0F))
        entering.emplace_back(s.variables.at(static_cast<std::size_t>(b.variable - 1)).name, b.coef != 0 ? 0.0F : b.constant);
    EXPECT_EQ(entering, (std::vector<std::pair<std::string, float>>{{part, -1.0F}})) << equation;
  }
}

// The balances close without one flow taking up their remainders: each commodity's supply is
// spread evenly over its two makers, the activity at its place and the next (MAKEB within 2 of each
// other, an output tax below half of it whose power MAKEB / MAKES is exact, so that E_toghg holds no
// rounding of 0 on ps), the other activities a trace of 2^-12 that the balances leave alone, the margins'
// transport over the regions, and world saving's gap over the factor payments or, where saving is
// the larger (20 sectors), the private purchases, so that the regions' incomes are positive and
// within a factor of 3. Before, the first activity made all but one unit of every commodity, at an
// output tax many times its make value, the first region provided all the transport, the gap sat
// in one purchase of the first region (1,134 beside flows of 1 to 3 at scale 3), and every region
// but the first had a negative income from scale 2 on. The makers' even spread is the generated
// accounts' (--unbalanced-profits): on the default data the firms in profit buy the products of those at
// a loss, moving a commodity's supply from one maker to the other (by 6 to 70 at scales 1 and 3; with 20
// sectors the losers' traces grow to whole units, 18 makers of c1).
TEST(FensynEconomy, NoOneFlowTakesUpTheBalances) {
  constexpr std::int32_t REG = 1, COMM = 2, ACTS = 5, ENDW = 6, EVFB = 37, MAKES = 39, MAKEB = 40, INCOME = 75;
  // The scale, the sectors and how far apart the makers' supply of a commodity may lie: with 20
  // sectors saving is the larger, and the households' purchases raise the untaxed maker's supply
  // alone (some 65 at scale 1; 6 while every activity made every commodity, half of them untaxed).
  struct Case {
    std::int32_t scale, sectors;
    float spread;
  };
  for (const Case& k : {Case{1, 0, 2.0F}, Case{3, 0, 2.0F}, Case{1, 20, 72.0F}})
  for (const bool balanced : {true, false}) {
    const std::int32_t scale = k.scale, sectors = k.sectors;
    SCOPED_TRACE(std::to_string(scale) + " " + std::to_string(sectors) + (balanced ? "" : " --unbalanced-profits"));
    const fensyn::Database db = database(scale, sectors, false, balanced ? fensyn::Sizes{} : fensyn_fixtures::unbalanced_sizes());
    float low = 0.0F, high = 0.0F;
    for (std::int32_t r = 1; r <= db.size(REG); ++r) {
      const float income = fensyn::value(db, INCOME, {r});
      EXPECT_GT(income, 0.0F) << "r" << r;
      low = r == 1 ? income : std::min(low, income);
      high = std::max(high, income);
      for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
        float fewest = 0.0F, most = 0.0F;
        std::int32_t makers = 0;
        for (std::int32_t a = 1; a <= db.size(ACTS); ++a) {
          const float made = fensyn::value(db, MAKEB, {i, a, r}), supplied = fensyn::value(db, MAKES, {i, a, r});
          if (made < 1.0F) {
            EXPECT_EQ(made, 1.0F / 4096.0F) << "c" << i << " a" << a << " r" << r;
          } else {
            fewest = makers++ == 0 ? made : std::min(fewest, made);
            most = std::max(most, made);
          }
          // An output tax below half the make value, and E_toghg's weight on ps exactly 0.
          EXPECT_TRUE(supplied <= made && 2.0F * supplied > made) << "c" << i << " a" << a << " r" << r << ": " << supplied;
          const float power = made / supplied;
          EXPECT_EQ(1.0F - supplied * power / made, 0.0F) << "c" << i << " a" << a << " r" << r;
        }
        if (balanced) continue;
        EXPECT_EQ(makers, 2) << "c" << i << " r" << r;
        EXPECT_LE(most - fewest, k.spread) << "c" << i << " r" << r;
      }
    }
    EXPECT_LE(high, 3.0F * low);
    // The transport the margins provide, spread over the regions (it was all in the first).
    constexpr std::int32_t MARG = 3, VST = 62;
    for (std::int32_t m = 1; m <= db.size(MARG); ++m) {
      float fewest = fensyn::value(db, VST, {m, 1}), most = fewest;
      for (std::int32_t r = 1; r <= db.size(REG); ++r) {
        fewest = std::min(fewest, fensyn::value(db, VST, {m, r}));
        most = std::max(most, fensyn::value(db, VST, {m, r}));
      }
      EXPECT_LE(most - fewest, most / 64.0F) << "margin " << m;
    }
    // The gap spread over the factor payments, seen before the freed output's activity takes its labour
    // (TheFreedOutputsActivityIsItsNestRegionsLargestEmployer).
    fensyn::Sizes invented = fensyn_fixtures::unbalanced_sizes();
    invented.scale = scale;
    invented.sectors = sectors;
    invented.free_output_labour = false;
    const std::vector<float> factors = fensyn::invent(placed(), fensyn::read_store(store()), invented).coef(EVFB).reals;
    ASSERT_EQ(factors.size(), static_cast<std::size_t>(db.size(ENDW) * db.size(ACTS) * db.size(REG)));
    EXPECT_LE(*std::max_element(factors.begin(), factors.end()) - *std::min_element(factors.begin(), factors.end()), 3.0F);
  }
}

// The margins' world price is the supply shares' sum of the regions' margin prices (E_pt); the
// shares VTSUPPSHR are VST over its world total, formed in double and stored single. With the
// transport spread in even whole parts (1/3, 1/12, 1/15 of the total) the stored shares summed to 1
// only within some 3e-8, and a shock of the numeraire pt alone moved the quantities by that residual
// times the inverse (1.4e-5 of the shock at scale 4, the government's margin purchase in r1). The
// parts, at least 64 units of 2^-n each, stay within 1/64 of even, so that each region's share of the
// exports is nearly its share of the imports.
TEST(FensynEconomy, TheMarginsSupplySharesAreExactAndSumToOne) {
  constexpr std::int32_t REG = 1, MARG = 3, VST = 62;
  for (const std::int32_t scale : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(scale);
    const fensyn::Database db = database(scale);
    for (std::int32_t m = 1; m <= db.size(MARG); ++m) {
      double world = 0.0;
      for (std::int32_t r = 1; r <= db.size(REG); ++r) world += static_cast<double>(fensyn::value(db, VST, {m, r}));
      const float stored = static_cast<float>(world);
      double shares = 0.0;
      float fewest = fensyn::value(db, VST, {m, 1}), most = fewest;
      for (std::int32_t r = 1; r <= db.size(REG); ++r) {
        const float v = fensyn::value(db, VST, {m, r});
        shares += static_cast<double>(static_cast<float>(static_cast<double>(v) / static_cast<double>(stored)));
        fewest = std::min(fewest, v);
        most = std::max(most, v);
      }
      EXPECT_EQ(static_cast<double>(stored), world) << "margin " << m;
      EXPECT_EQ(shares, 1.0) << "margin " << m;
      EXPECT_LE(most - fewest, most / 64.0F) << "margin " << m;
    }
  }
}

// Where the users of an import spend less than its landed value, the government's imports take up
// the rest; its domestic purchase grows with them, so that its domestic share holds as the sources
// grow in number. With the imports alone raised it fell to 0.1 at scale 1 and 0.03 at scale 3: pgd
// and qgd were then nearly out of E_pga and E_qds3, and the largest columns of the first step's
// inverse ran through them. On the margin pair's first commodity c4, whose routes carry four times the
// others' transport by default (--transport-weights 1,1,1,4/1), the government's imports take up most
// of the heavier landed values: its domestic share there is 0.204 to 0.301 at scale 3, above 0.45
// with the transport unweighted; every other commodity's stays above 0.45 either way.
TEST(FensynEconomy, TheGovernmentsDomesticShareHoldsAsTheSourcesGrow) {
  constexpr std::int32_t REG = 1, COMM = 2, VDGB = 41, VMGB = 42, VDGP = 43, VMGP = 44, kPair = 4;
  struct Case {
    std::int32_t scale;
    bool weighted;
    double pair_least;  // c4's least share
  };
  for (const Case& k : {Case{1, true, 0.4}, Case{3, true, 0.2}, Case{3, false, 0.4}}) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << (k.weighted ? "" : ", --unweighted-transport"));
    fensyn::Sizes sizes;
    if (!k.weighted) sizes.transport_weights.reset();
    const fensyn::Database db = database(k.scale, 0, false, sizes);
    double least = 1.0, pair_least = 1.0;
    for (std::int32_t r = 1; r <= db.size(REG); ++r)
      for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
        const double domestic = fensyn::value(db, VDGB, {i, r}), imported = fensyn::value(db, VMGB, {i, r});
        if (domestic + imported > 0.0) {
          double& to = i == kPair ? pair_least : least;
          to = std::min(to, domestic / (domestic + imported));
        }
        // The taxes on them stay 0 or above.
        EXPECT_GE(fensyn::value(db, VDGP, {i, r}), domestic) << "c" << i << " r" << r;
        EXPECT_GE(fensyn::value(db, VMGP, {i, r}), imported) << "c" << i << " r" << r;
      }
    EXPECT_GT(least, 0.45);
    EXPECT_GT(pair_least, k.pair_least);
  }
}

// From twelve regions on the government's fuel purchases are a quarter of what the final demands give them
// (whole units, at least one), the value given up going to its domestic purchases of the other
// commodities, before it takes up what the users leave of each import's landed value (which gives some
// of the fuels' imports back, its domestic purchase growing with them): its gas-tax chain's gain K
// grows with its purchase's value, 1.8e4 to 3.9e4 at scale 4 with the purchases the final demands
// give (--government-fuels 4). Its spending stays in every region (without the value moved the
// households took 0.466 of income at scale 2); below twelve regions nothing changes. On the accounts
// as generated (--unbalanced-profits): the balance by the firms' purchases moves the purchases again.
TEST(FensynEconomy, TheGovernmentsFuelPurchasesAreAQuarterFromTwelveRegionsOn) {
  constexpr std::int32_t REG = 1, COMM = 2, VDGB = 41, VMGB = 42, VDGP = 43, VMGP = 44, kDqghgx = 1053;
  for (const std::int32_t scale : {3, 4}) {
    SCOPED_TRACE(scale);
    fensyn::Sizes given = fensyn_fixtures::unbalanced_sizes();
    given.scale = scale;
    given.government.purchases = 4;
    const fensyn::Database db = database(scale, 0, false, fensyn_fixtures::unbalanced_sizes()), earlier = fensyn::invent(placed(), fensyn::read_store(store()), given);
    const std::vector<std::string>& fuels = db.set(db.coef(kDqghgx).sets[1]).elements;
    double fuel = 0.0, fuel_before = 0.0, total = 0.0, total_before = 0.0;
    for (std::int32_t r = 1; r <= db.size(REG); ++r) {
      double spending = 0.0, spending_before = 0.0;
      for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
        const bool is_fuel = std::find(fuels.begin(), fuels.end(), db.set(COMM).elements.at(static_cast<std::size_t>(i - 1))) != fuels.end();
        for (const std::int32_t c : {VDGB, VMGB, VDGP, VMGP}) {
          const double v = fensyn::value(db, c, {i, r}), before = fensyn::value(earlier, c, {i, r});
          if (c == VDGP || c == VMGP) spending += v, spending_before += before;
          if (scale == 3 || (!is_fuel && c == VMGB)) {
            EXPECT_EQ(v, before) << c << " c" << i << " r" << r;
          } else if (!is_fuel) {
            EXPECT_GE(v, before) << c << " c" << i << " r" << r;
          } else {
            EXPECT_GE(v, 1.0) << c << " c" << i << " r" << r;
            if (c == VDGB || c == VMGB) fuel += v, fuel_before += before;
          }
        }
      }
      // The imports' take-up gives back to the fuels what the users leave of their landed values.
      EXPECT_GE(spending, spending_before) << "r" << r;
      total += spending, total_before += spending_before;
    }
    EXPECT_LT(total, 1.05 * total_before);
    if (scale > 3) {
      EXPECT_LT(fuel, 0.4 * fuel_before);
    }
  }
}

// From twelve regions on the government's substitution elasticity ESUBG (E_qga) is at most 2, varied by
// region: its demand for a fuel falls by ESUBG times the gas tax's price rise, every emission of the
// purchase with it, so that its gas-tax chain's gain goes with ESUBG however small the purchase (2.3e4 at
// scale 4 where it was 3). --government-substitution 3 writes the generator's 1 to 3, as do fewer regions.
// --government-substitution-eighths K takes those values to K eighths of themselves from twelve regions on.
TEST(FensynEconomy, TheGovernmentsSubstitutionElasticityIsAtMostTwoFromTwelveRegionsOn) {
  constexpr std::int32_t kEsubg = 145;
  struct Case {
    std::int32_t scale, top, eighths;
    float least, most;
  };
  // top 0 and eighths 8: the default
  for (const Case& k : {Case{4, 0, 8, 1.0F, 2.0F}, Case{4, 3, 8, 1.0F, 3.0F}, Case{3, 0, 8, 1.0F, 3.0F},
                        Case{4, 0, 3, 0.375F, 0.75F}, Case{3, 0, 2, 1.0F, 3.0F}}) {
    SCOPED_TRACE("scale " + std::to_string(k.scale) + " --government-substitution " + std::to_string(k.top) +
                 " --government-substitution-eighths " + std::to_string(k.eighths));
    fensyn::Sizes sizes;
    sizes.scale = k.scale;
    if (k.top > 0) sizes.government.substitution = k.top;
    sizes.government.substitution_eighths = k.eighths;
    const fensyn::Database db = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    const std::vector<float>& e = db.coef(kEsubg).reals;
    ASSERT_EQ(e.size(), static_cast<std::size_t>(db.size(1)));
    EXPECT_EQ(*std::max_element(e.begin(), e.end()), k.most);
    EXPECT_EQ(*std::min_element(e.begin(), e.end()), k.least);  // varied by region, above 0
  }
}

// --margin-substitution-eighths K and --domestic-substitution-eighths K take ESUBT (c00165) and ESUBD
// (c00104) to K eighths of the generator's values, each in whole thousandths, from twelve regions on; with
// fewer regions, or K 8, the values stay, and neither lever moves the other's elasticity.
TEST(FensynEconomy, TheMarginAndDomesticSubstitutionElasticitiesInEighthsFromTwelveRegionsOn) {
  constexpr std::int32_t kEsubt = 165, kEsubd = 104;
  const auto invent = [&](std::int32_t scale, std::int32_t margins, std::int32_t domestic) {
    fensyn::Sizes sizes;
    sizes.scale = scale;
    sizes.substitution.margins = margins;
    sizes.substitution.domestic = domestic;
    return fensyn::invent(placed(), fensyn::read_store(store()), sizes);
  };
  struct Case {
    std::int32_t scale, margins, domestic;
  };
  for (const Case& k : {Case{4, 4, 8}, Case{4, 8, 6}, Case{4, 3, 5}, Case{3, 4, 6}}) {
    SCOPED_TRACE("scale " + std::to_string(k.scale) + " eighths " + std::to_string(k.margins) + " / " + std::to_string(k.domestic));
    const fensyn::Database given = invent(k.scale, 8, 8), db = invent(k.scale, k.margins, k.domestic);
    const double from_twelve = db.size(1) >= 12 ? 1.0 : 0.0;
    for (const auto& [coef, eighths] : {std::pair{kEsubt, k.margins}, std::pair{kEsubd, k.domestic}}) {
      const std::vector<float>& before = given.coef(coef).reals;
      const std::vector<float>& after = db.coef(coef).reals;
      ASSERT_EQ(after.size(), before.size());
      ASSERT_FALSE(after.empty());
      const double by = from_twelve * eighths / 8.0 + (1.0 - from_twelve);
      for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], static_cast<float>(std::round(static_cast<double>(before[i]) * by * 1000.0) / 1000.0)) << coef << " at " << i;
    }
  }
}

// Where the users of an import spend below its landed value and least tariffs, the households take up a
// part of the rest on every commodity but the fuels and the government the rest, its domestic purchase
// growing by twice as much. With the routes' transport twice the invented units (from four regions on)
// the households take up half of it: the larger landed values left to the government with the
// households' quarter gave them 0.23 of income at scale 3, the government up to 0.72; from nine regions
// on the government's domestic purchase then grows by one and a half times as much (its domestic share
// of such a market at most 0.69 in place of 0.74), which kept the scale-4 population and technology
// shocks' Gragg pairs within 1e-4, and the households take up five eighths of the first traded
// commodity's rest at nine to eleven regions (c4, the margin pair's first; pair_take_up()), a quarter
// from nine regions on with --nine-region-transport. With the invented
// transport (--invented-transport, and at three regions) their quarter, but at nine to twelve regions the
// government takes up the whole rest (the households 0.21 of such a market at scale 3). On the fuels (c1,
// c2) the households' gas-tax rows weigh their imports: taking up a part there left the first step 50
// percent worse conditioned at scale 1, and the domestic purchase grown there parted the scale-1 tariff
// cut's Gragg pair, so the government clears them as before. The firms' fuels grow with the regions
// (min(R / 3, 2) times the invented 1 to 3 units).
TEST(FensynEconomy, TheHouseholdsTakeUpAPartOfTheImportsTheGovernmentClears) {
  constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, ACTS = 5, VDFB = 32, VMFB = 33, VDGB = 41, VMGB = 42, VMPB = 47,
                         VMIB = 53, VFOB = 59, VTMFSD = 156;
  struct Case {
    std::int32_t scale;
    bool heavier_transport;
    double least, most;  // bounds on the households' least share of a market the government clears, not the fuels'
    double domestic;     // above the government's largest domestic share of such a market
    // --nine-region-transport: c4's households below 0.6 from nine regions on (below half before their
    // own purchases of it were doubled, household_pair_purchases(); 0.56 so)
    bool nine_region = false;
    // c4's households' least share at least pair_least, their largest from pair_high
    // to below pair_most (with the other commodities' half their largest was 0.51).
    double pair_least = 0.0, pair_high = 0.0, pair_most = 1.0;
  };
  for (const Case& k : {Case{1, true, 0.3, 0.5, 0.76}, Case{2, true, 0.5, 1.0, 0.76}, Case{3, true, 0.5, 1.0, 0.7, false, 0.5, 0.55, 0.75},
                        Case{5, true, 0.5, 1.0, 0.7}, Case{2, false, 0.3, 0.5, 0.76}, Case{3, false, 0.0, 0.25, 0.76},
                        Case{5, false, 0.3, 0.5, 0.76}, Case{3, true, 0.5, 1.0, 0.7, true, 0.25, 0.4, 0.6},
                        Case{5, true, 0.5, 1.0, 0.7, true, 0.25, 0.4, 0.6}}) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << (k.heavier_transport ? "" : ", --invented-transport")
                                    << (k.nine_region ? ", --nine-region-transport" : ""));
    // The shares as measured on the earlier default data (the margins' levers aside).
    fensyn::Sizes sizes = fensyn_fixtures::earlier_default_sizes();
    sizes.scale = k.scale;
    sizes.heavier_transport = k.heavier_transport;
    sizes.nine_region_transport = k.nine_region;
    const fensyn::Database db = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    double others = 1.0, fuels = 1.0, domestic_others = 0.0, domestic_fuels = 0.0, pair_least = 1.0, pair_most = 0.0;
    float least_fuel = 1e9F;
    const bool pair = k.pair_high > 0.0;  // the households' own part of c4's rest
    for (std::int32_t r = 1; r <= db.size(REG); ++r)
      for (std::int32_t i = 1; i <= db.size(COMM); ++i) {
        const bool fuel = i <= 2;
        double users = fensyn::value(db, VMPB, {i, r}) + fensyn::value(db, VMGB, {i, r}) + fensyn::value(db, VMIB, {i, r});
        double landed = 0.0;
        for (std::int32_t a = 1; a <= db.size(ACTS); ++a) {
          users += fensyn::value(db, VMFB, {i, a, r});
          if (fuel) least_fuel = std::min({least_fuel, fensyn::value(db, VDFB, {i, a, r}), fensyn::value(db, VMFB, {i, a, r})});
        }
        for (std::int32_t s = 1; s <= db.size(REG); ++s) {
          landed += fensyn::value(db, VFOB, {i, s, r}) + 1.0 + (i + s + r) % 2;
          for (std::int32_t m = 1; m <= db.size(MARG); ++m) landed += fensyn::value(db, VTMFSD, {m, i, s, r});
        }
        if (users != landed) continue;  // no take-up: the users spend more than the landed value
        const double households = fensyn::value(db, VMPB, {i, r}) / (fensyn::value(db, VMPB, {i, r}) + fensyn::value(db, VMGB, {i, r}));
        if (pair && i == 4) {
          pair_least = std::min(pair_least, households);
          pair_most = std::max(pair_most, households);
        } else {
          (fuel ? fuels : others) = std::min(fuel ? fuels : others, households);
        }
        const double domestic = fensyn::value(db, VDGB, {i, r}) / (fensyn::value(db, VDGB, {i, r}) + fensyn::value(db, VMGB, {i, r}));
        (fuel ? domestic_fuels : domestic_others) = std::max(fuel ? domestic_fuels : domestic_others, domestic);
      }
    EXPECT_GE(others, k.least);
    EXPECT_LT(others, k.most);
    if (pair) {
      EXPECT_GE(pair_least, k.pair_least);
      EXPECT_GE(pair_most, k.pair_high);
      EXPECT_LT(pair_most, k.pair_most);
    }
    EXPECT_GT(domestic_others, 0.65);
    EXPECT_LT(domestic_others, k.domestic);
    EXPECT_LT(domestic_fuels, 0.65);
    // At scale 1 the government clears some fuel's imports alone; from scale 2 the firms' fuels grown
    // leave it none, but from twelve regions on some where its fuel purchases cut to a quarter fall
    // below the rest, the households keeping more than half of such a market.
    if (k.scale == 1) {
      EXPECT_LT(fuels, 0.3);
    } else if (db.size(REG) < 12) {
      EXPECT_EQ(fuels, 1.0);
    } else {
      EXPECT_GT(fuels, 0.5);
      EXPECT_LT(fuels, 1.0);
    }
    EXPECT_GE(least_fuel, std::min(db.size(REG) / 3.0F, 2.0F));  // min(R / 3, 2) times at least one unit
  }
}

// The margins' transport on the routes (VTMFSD) twice the invented 1 to 3 units from four regions on, but
// on the fuels (c1, c2), whose doubled transport let the government's gas-tax rows of its c1 imports lead
// the first step's inverse at scale 3; the routes' FOB values as invented. The margin c3's world supply
// VST, which closes the transport balance, then holds over half of c3's supply by value in every region
// (0.51 at scale 3, 0.37 before; the first step's inverse there went as one over VST's weight in the
// margin's market); at three regions, where twice was 26 percent worse, the invented units. With
// --nine-region-transport 2.25 times (whole units) from nine regions on.
TEST(FensynEconomy, TheRoutesTransportIsTwiceTheInventedUnitsFromFourRegionsOnButOnTheFuels) {
  constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, VDPB = 45, VDGB = 41, VDIB = 52, VDFB = 32, ACTS = 5, VXSB = 58,
                         VFOB = 59, VST = 62, VTMFSD = 156;
  for (const std::int32_t scale : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    fensyn::Sizes sizes = fensyn_fixtures::earlier_default_sizes();  // the transport unweighted
    sizes.scale = scale;
    const fensyn::Database heavier = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    sizes.nine_region_transport = true;
    const fensyn::Database nine = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    sizes.nine_region_transport = false;
    sizes.heavier_transport = false;
    const fensyn::Database invented = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    const std::int32_t nr = heavier.size(REG);
    const float by = nr >= 4 ? 2.0F : 1.0F;
    const double nine_by = nr >= 9 ? 2.25 : by;
    for (std::int32_t i = 1; i <= heavier.size(COMM); ++i)
      for (std::int32_t s = 1; s <= nr; ++s)
        for (std::int32_t r = 1; r <= nr; ++r) {
          const float fuel_or_by = i <= 2 ? 1.0F : by;
          for (std::int32_t m = 1; m <= heavier.size(MARG); ++m) {
            const float v = fensyn::value(invented, VTMFSD, {m, i, s, r});
            ASSERT_EQ(fensyn::value(heavier, VTMFSD, {m, i, s, r}), fuel_or_by * v) << "c" << i << " from r" << s << " to r" << r;
            ASSERT_EQ(fensyn::value(nine, VTMFSD, {m, i, s, r}), i <= 2 ? v : std::round(nine_by * v))
                << "--nine-region-transport: c" << i << " from r" << s << " to r" << r;
          }
          ASSERT_EQ(fensyn::value(heavier, VFOB, {i, s, r}), fensyn::value(invented, VFOB, {i, s, r}));
        }
    // VST's weight in c3's market: its domestic sales (the agents' purchases and the margins they sell),
    // VST and its exports.
    const auto weight = [&](const fensyn::Database& db, std::int32_t r) {
      constexpr std::int32_t c3 = 3;
      double domestic = fensyn::value(db, VDPB, {c3, r}) + fensyn::value(db, VDGB, {c3, r}) + fensyn::value(db, VDIB, {c3, r});
      for (std::int32_t a = 1; a <= db.size(ACTS); ++a) domestic += fensyn::value(db, VDFB, {c3, a, r});
      double exports = 0.0;
      for (std::int32_t d = 1; d <= nr; ++d) exports += fensyn::value(db, VXSB, {c3, r, d});
      const double vst = fensyn::value(db, VST, {1, r});
      return vst / (domestic + vst + exports);
    };
    for (std::int32_t r = 1; r <= nr; ++r) {
      if (by == 1.0F) {
        EXPECT_EQ(weight(heavier, r), weight(invented, r)) << "r" << r;
      } else {
        EXPECT_LT(weight(invented, r), 0.41) << "r" << r;
        EXPECT_GT(weight(heavier, r), 0.5) << "r" << r;
      }
    }
  }
}

// The share report (fensyn --shares): one line per kind, "KIND: LEAST at (ELEMENTS) to MOST at (ELEMENTS)",
// every share within 0 and 1; one purchase made a thousand times larger is the households' largest
// domestic share and largest budget share, at its own commodity and region.
struct ShareLine {
  std::string kind, least_at, most_at;
  double least = 0.0, most = 0.0;
};
std::map<std::string, ShareLine> share_lines(const fensyn::Database& db) {
  std::map<std::string, ShareLine> out;
  for (const std::string& line : fensyn::share_report(db)) {
    const std::size_t colon = line.find(": "), at1 = line.find(" at ", colon), to = line.find(" to ", at1),
                      at2 = line.find(" at ", to + 1);
    EXPECT_TRUE(colon != std::string::npos && at1 != std::string::npos && to != std::string::npos && at2 != std::string::npos) << line;
    if (at2 == std::string::npos) continue;
    ShareLine s{line.substr(0, colon), line.substr(at1 + 4, to - at1 - 4), line.substr(at2 + 4)};
    s.least = std::stod(line.substr(colon + 2, at1 - colon - 2));
    s.most = std::stod(line.substr(to + 4, at2 - to - 4));
    out[s.kind] = s;
  }
  return out;
}

// By default (--invented-labour aside), in each region of set 27 the activity whose output the closure frees
// (the least maker of the margin) takes a tenth (whole units) of every other activity's payments to
// labour, EVOS, EVFB and EVFP alike: the region's labour and every factor tax stay, the land is not
// moved, and the freed activity is the region's largest employer; outside set 27 nothing moves. The
// freed activity's output took up alone the labour that the technology shock frees at the held outputs
// (qes(e1,a1,r9) +72 percent at scale 5), and the Gragg runs' 2-step results there left the 2-4-6
// accuracy code keeping the 6-step result 1.2e-4 off the limit at scales 4 and 5. On the accounts as
// generated (--unbalanced-profits): the balance then cuts the losers' capital payments and moves the
// purchases.
TEST(FensynEconomy, TheFreedOutputsActivityIsItsNestRegionsLargestEmployer) {
  constexpr std::int32_t REG = 1, COMM = 2, ACTS = 5, ENDW = 6, NEST_REGIONS = 27, EVOS = 36, EVFB = 37, EVFP = 38;
  for (const std::int32_t scale : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    fensyn::Sizes sizes = fensyn_fixtures::unbalanced_sizes();
    sizes.scale = scale;
    sizes.free_output_labour = false;
    const fensyn::Database plain = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    sizes.free_output_labour = true;
    const fensyn::Database moved = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    EXPECT_NO_THROW(fensyn::check(moved));
    const std::int32_t nr = moved.size(REG), na = moved.size(ACTS), margin = position(moved, COMM, "c3");
    ASSERT_GT(margin, 0);
    std::int32_t nest_regions = 0;
    for (std::int32_t r = 1; r <= nr; ++r) {
      const std::vector<std::string>& nest = moved.set(NEST_REGIONS).elements;
      const bool in_nest = std::find(nest.begin(), nest.end(), moved.set(REG).elements[static_cast<std::size_t>(r - 1)]) != nest.end();
      nest_regions += in_nest;
      const std::int32_t freed = static_cast<std::int32_t>(fensyn::least_maker(moved, static_cast<std::size_t>(margin - 1), static_cast<std::size_t>(r - 1),
                                                                               static_cast<std::size_t>(moved.size(COMM)), static_cast<std::size_t>(na),
                                                                               static_cast<std::size_t>(nr))) + 1;
      double before = 0.0, after = 0.0, given = 0.0;
      for (std::int32_t a = 1; a <= na; ++a) {
        for (std::int32_t e = 1; e <= moved.size(ENDW); ++e) {
          // The taxes between the three payments stay.
          EXPECT_EQ(fensyn::value(moved, EVFB, {e, a, r}) - fensyn::value(moved, EVOS, {e, a, r}),
                    fensyn::value(plain, EVFB, {e, a, r}) - fensyn::value(plain, EVOS, {e, a, r}));
          EXPECT_EQ(fensyn::value(moved, EVFP, {e, a, r}) - fensyn::value(moved, EVFB, {e, a, r}),
                    fensyn::value(plain, EVFP, {e, a, r}) - fensyn::value(plain, EVFB, {e, a, r}));
          if (e != 1 || !in_nest) {
            EXPECT_EQ(fensyn::value(moved, EVFB, {e, a, r}), fensyn::value(plain, EVFB, {e, a, r})) << "e" << e << " a" << a << " r" << r;
          }
        }
        const double was = fensyn::value(plain, EVFB, {1, a, r}), is = fensyn::value(moved, EVFB, {1, a, r});
        before += was;
        after += is;
        if (!in_nest || a == freed) continue;
        EXPECT_EQ(was - is, std::floor(std::min({static_cast<double>(fensyn::value(plain, EVOS, {1, a, r})), was,
                                                 static_cast<double>(fensyn::value(plain, EVFP, {1, a, r}))}) / 10.0)) << "a" << a << " r" << r;
        given += was - is;
        EXPECT_GT(fensyn::value(moved, EVFB, {1, freed, r}), fensyn::value(moved, EVFB, {1, a, r})) << "a" << a << " r" << r;
      }
      EXPECT_EQ(after, before) << "r" << r;
      if (in_nest) {
        EXPECT_GT(given, 0.0) << "r" << r;
        EXPECT_EQ(fensyn::value(moved, EVFB, {1, freed, r}) - fensyn::value(plain, EVFB, {1, freed, r}), given) << "r" << r;
      }
    }
    EXPECT_GT(nest_regions, 0);
  }
}

// From nine regions on the firms buy the margin c3 domestically R / 3 times the invented units (three
// times at scale 3), every other purchase as it was; below nine regions, and with --firms-margin 4, the
// invented units. The database so grown still passes every check before it is written. On the
// accounts as generated (--unbalanced-profits): the balance by the firms' purchases moves them again.
TEST(FensynEconomy, TheFirmsBuyTheMarginRThirdsTimesFromNineRegionsOn) {
  constexpr std::int32_t COMM = 2, ACTS = 5, REG = 1, VDFB = 32, VDFP = 34, VMFB = 33;
  for (const auto& [scale, times] : {std::pair{2, 1.0}, {3, 3.0}}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    fensyn::Sizes sizes = fensyn_fixtures::unbalanced_sizes();
    sizes.scale = scale;
    sizes.margin_market.firms = 4;
    const fensyn::Database invented = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    sizes.margin_market.firms = 0;
    const fensyn::Database grown = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    EXPECT_NO_THROW(fensyn::check(grown));
    const std::int32_t margin = position(grown, COMM, "c3");
    ASSERT_GT(margin, 0);
    double bought = 0.0;
    for (std::int32_t r = 1; r <= grown.size(REG); ++r)
      for (std::int32_t a = 1; a <= grown.size(ACTS); ++a) {
        for (const std::int32_t c : {VDFB, VDFP})
          EXPECT_EQ(fensyn::value(grown, c, {margin, a, r}), std::round(times * fensyn::value(invented, c, {margin, a, r})))
              << c << " a" << a << " r" << r;
        bought += fensyn::value(grown, VDFB, {margin, a, r});
        for (std::int32_t i = 1; i <= grown.size(COMM); ++i) {
          EXPECT_EQ(fensyn::value(grown, VMFB, {i, a, r}), fensyn::value(invented, VMFB, {i, a, r}));
          if (i != margin) {
            EXPECT_EQ(fensyn::value(grown, VDFB, {i, a, r}), fensyn::value(invented, VDFB, {i, a, r}));
          }
        }
      }
    EXPECT_GT(bought, 0.0) << "the firms buy the margin";
  }
}

// The households buy the margin pair's first commodity (c4 from scale 2) twice as much as the final
// demands give them, at home exactly twice, from abroad more (the government's imports take up less of
// each landed value), every other commodity of theirs as it was; --household-pair 4 writes the earlier
// data. Scale 1 has no such commodity (three: the two fuels and the margin), so its database is the
// earlier one. The database so changed still passes every check before it is written. On the accounts
// as generated (--unbalanced-profits): the balance has the final demands buy the losses left.
TEST(FensynEconomy, TheHouseholdsBuyThePairsFirstCommodityTwiceAsMuch) {
  constexpr std::int32_t COMM = 2, REG = 1, VDPB = 45, VDPBA = 46, VMPB = 47, VMPBA = 49, VDPP = 50, VMPP = 51;
  for (const std::int32_t scale : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    fensyn::Sizes sizes = fensyn_fixtures::unbalanced_sizes();
    sizes.scale = scale;
    sizes.household_pair = 4;
    const fensyn::Database earlier = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    sizes.household_pair = 0;
    const fensyn::Database twice = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    EXPECT_NO_THROW(fensyn::check(twice));
    const std::int32_t pair = scale == 1 ? 0 : position(twice, COMM, "c4");
    double home = 0.0, abroad = 0.0, abroad_before = 0.0;
    for (std::int32_t r = 1; r <= twice.size(REG); ++r)
      for (std::int32_t i = 1; i <= twice.size(COMM); ++i) {
        for (const std::int32_t c : {VDPB, VDPBA, VDPP, VMPB, VMPBA, VMPP}) {
          const double was = fensyn::value(earlier, c, {i, r}), is = fensyn::value(twice, c, {i, r});
          if (i != pair) {
            EXPECT_EQ(is, was) << c << " c" << i << " r" << r;
          }
        }
        if (i != pair) continue;
        for (const std::int32_t c : {VDPB, VDPBA, VDPP})
          EXPECT_EQ(fensyn::value(twice, c, {i, r}), 2.0 * fensyn::value(earlier, c, {i, r})) << c << " r" << r;
        for (const std::int32_t c : {VMPB, VMPBA, VMPP})
          EXPECT_GE(fensyn::value(twice, c, {i, r}), fensyn::value(earlier, c, {i, r})) << c << " r" << r;
        home += fensyn::value(twice, VDPB, {i, r});
        abroad += fensyn::value(twice, VMPB, {i, r});
        abroad_before += fensyn::value(earlier, VMPB, {i, r});
      }
    if (scale == 1) continue;
    EXPECT_GT(home, 0.0) << "the households buy the commodity at home";
    EXPECT_GT(abroad, abroad_before) << "and more of it from abroad";
  }
}

// --household-pair-margins K: the households' margins on the margin pair's first commodity (c4 from
// scale 2) K quarters of the default's on every route, domestic and imported, every other commodity's
// as they were; the database passes every check before it is written, balanced by the firms'
// purchases too. Scale 1 has no such commodity: its margins are the default's.
TEST(FensynEconomy, TheHouseholdsMarginsOnThePairsFirstCommodityInQuarters) {
  constexpr std::int32_t COMM = 2, REG = 1, SET99 = 99, DMARGB = 30, MMARGB = 48;
  for (const auto& [scale, balanced] : {std::pair{1, false}, std::pair{2, false}, std::pair{2, true}}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale << (balanced ? ", balanced by the firms' purchases" : ""));
    fensyn::Sizes sizes;
    sizes.scale = scale;
    sizes.zero_profit = sizes.profit_by_purchases = balanced;
    const fensyn::Database as_much = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    sizes.household_pair_margins = 12;
    const fensyn::Database thrice = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
    EXPECT_NO_THROW(fensyn::check(thrice));
    if (balanced) {
      EXPECT_NO_THROW(fensyn::check_zero_profit(thrice));
      EXPECT_NO_THROW(fensyn::check_gdp(thrice));
    }
    const std::int32_t pair = scale == 1 ? 0 : position(thrice, COMM, "c4");
    double margins = 0.0;
    for (const std::int32_t c : {DMARGB, MMARGB})
      for (std::int32_t r = 1; r <= thrice.size(REG); ++r)
        for (std::int32_t i = 1; i <= thrice.size(COMM); ++i)
          for (std::int32_t j = 1; j <= thrice.size(SET99); ++j) {
            const float was = fensyn::value(as_much, c, {i, j, r}), is = fensyn::value(thrice, c, {i, j, r});
            EXPECT_EQ(is, i == pair ? 3.0F * was : was) << c << " c" << i << " j" << j << " r" << r;
            if (i == pair) margins += is;
          }
    if (scale > 1) {
      EXPECT_GT(margins, 0.0) << "the commodity carries margins";
    }
  }
}

TEST(FensynShares, TheReportGivesEachKindsLeastAndLargestShareWhereItIs) {
  constexpr std::int32_t VDPB = 45, VDPP = 50;
  fensyn::Database db = database(1);
  const std::map<std::string, ShareLine> lines = share_lines(db);
  // Not shares: the tax rates, output over cost, saving (negative in a region that borrows) and the
  // indirect taxes (negative with the households' purchase tax).
  const std::set<std::string> not_shares = {"tax rate (firms, gov, exports, tariffs, output)", "activity output (MAKES) over cost",
                                            "saving's share of income", "indirect taxes' share of income"};
  EXPECT_GE(lines.size(), 25u);
  for (const auto& [kind, s] : lines) {
    SCOPED_TRACE(kind);
    EXPECT_LE(s.least, s.most);
    EXPECT_EQ(s.least_at.back(), ')');
    EXPECT_EQ(s.most_at.back(), ')');
    if (not_shares.count(kind) == 0) {
      EXPECT_GE(s.least, 0.0);
      EXPECT_LE(s.most, 1.0);
    }
  }
  EXPECT_EQ(lines.at("households' domestic share (basic)").most, 0.5);
  for (const std::int32_t c : {VDPB, VDPP}) fensyn::value_at(db, c, {2, 3}) *= 1000.0F;
  const std::map<std::string, ShareLine> doctored = share_lines(db);
  for (const char* kind : {"households' domestic share (basic)", "households' budget share (purchasers' prices)"}) {
    SCOPED_TRACE(kind);
    EXPECT_GT(doctored.at(kind).most, 0.99);
    EXPECT_EQ(doctored.at(kind).most_at, "(c2,r3)");
  }
}

// The world's transport weighted by commodity (--transport-weights 1,1,1/2,2,0.5 on the invented
// transport): c1 to c3 keep weight 1 and from c4 on the goods weigh 2 and every third commodity (the
// services) 1/2, the world's total the same (on a grid of 1/16), the margins' supply shares exact;
// "--transport-weights 1" leaves the transport as it is. Where a landed value grows the households'
// imports take up a quarter of the growth (none on the fuels c1, c2) and the government's the rest, its
// domestic purchase and the other users' imports as without the weights, the shares of income in their
// ranges at scales 2 to 5 (the domestic purchase grown with the heavier landed values left the
// households below 0.25 of income at scale 3; the government taking up the growth alone, at 0.246 at
// scale 4). At three commodities the weights are 1 and the database is the unweighted one. On the
// accounts as generated (--unbalanced-profits): the balance by the firms' purchases moves the purchases
// again.
TEST(FensynTransportWeights, TheRoutesCarryTheirCommoditysWeightOfTheWorldsTransport) {
  constexpr std::int32_t REG = 1, COMM = 2, MARG = 3, VDGB = 41, VMGB = 42, VDGP = 43, VMGP = 44, VMPB = 47, VMPP = 51,
                         VMIB = 53, VTMFSD = 156;
  const auto invented = [](std::int32_t scale, const std::optional<fensyn::TransportWeights>& weights) {
    fensyn::Sizes sizes = fensyn_fixtures::unbalanced_sizes();
    sizes.scale = scale;
    sizes.heavier_transport = false;
    sizes.transport_weights = weights;
    return fensyn::invent(placed(), fensyn::read_store(store()), sizes);
  };
  const auto carried = [&](const fensyn::Database& db, std::int32_t c, std::int32_t d) {
    double t = 0.0;
    for (std::int32_t s = 1; s <= db.size(REG); ++s)
      for (std::int32_t m = 1; m <= db.size(MARG); ++m) t += fensyn::value(db, VTMFSD, {m, c, s, d});
    return t;
  };
  for (const std::int32_t scale : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const fensyn::Database even = invented(scale, std::nullopt);
    std::int32_t grown = 0;
    const fensyn::Database db = invented(scale, fensyn::TransportWeights{{1.0, 1.0, 1.0}, {2.0, 2.0, 0.5}});
    const fensyn::Database unit = invented(scale, fensyn::TransportWeights{{1.0}, {}});
    EXPECT_EQ(unit.coef(VTMFSD).reals, even.coef(VTMFSD).reals);
    EXPECT_EQ(unit.coef(VMGB).reals, even.coef(VMGB).reals);
    EXPECT_NO_THROW(fensyn::check(db));
    const std::int32_t nr = db.size(REG), nc = db.size(COMM);
    std::vector<double> before(static_cast<std::size_t>(nc), 0.0), after(before);
    for (std::int32_t c = 1; c <= nc; ++c)
      for (std::int32_t d = 1; d <= nr; ++d) {
        before[static_cast<std::size_t>(c - 1)] += carried(even, c, d);
        after[static_cast<std::size_t>(c - 1)] += carried(db, c, d);
      }
    double world_before = 0.0, world_after = 0.0;
    for (std::int32_t c = 1; c <= nc; ++c) world_before += before[static_cast<std::size_t>(c - 1)], world_after += after[static_cast<std::size_t>(c - 1)];
    EXPECT_NEAR(world_after / world_before, 1.0, 0.01);
    if (nc == 3) {
      EXPECT_EQ(after, before);
    } else {
      // Each commodity's routes by its weight, the grid's rounding aside.
      const double unit = after[0] / before[0];
      EXPECT_LT(unit, 1.0);
      for (std::int32_t c = 1; c <= nc; ++c) {
        const double weight = c <= 3 ? 1.0 : (c - 4) % 3 == 2 ? 0.5 : 2.0;
        EXPECT_NEAR(after[static_cast<std::size_t>(c - 1)] / before[static_cast<std::size_t>(c - 1)] / unit, weight, 0.08 * weight) << "c" << c;
      }
    }
    for (std::int32_t r = 1; r <= nr; ++r)
      for (std::int32_t i = 1; i <= nc; ++i) {
        SCOPED_TRACE(testing::Message() << "c" << i << " r" << r);
        for (const std::int32_t c : {VDGB, VDGP, VMIB}) EXPECT_EQ(fensyn::value(db, c, {i, r}), fensyn::value(even, c, {i, r})) << c;
        double growth = 0.0;
        for (std::int32_t s = 1; s <= nr; ++s)
          for (std::int32_t m = 1; m <= db.size(MARG); ++m)
            growth += fensyn::value(db, VTMFSD, {m, i, s, r}) - fensyn::value(even, VTMFSD, {m, i, s, r});
        const double taken_up = std::max(growth, 0.0), households = i <= 2 ? 0.0 : std::round(16.0 * taken_up / 4.0) / 16.0;  // a quarter on the grid
        EXPECT_DOUBLE_EQ(fensyn::value(db, VMPB, {i, r}) - fensyn::value(even, VMPB, {i, r}), households);
        EXPECT_DOUBLE_EQ(fensyn::value(db, VMPP, {i, r}) - fensyn::value(even, VMPP, {i, r}), households);
        EXPECT_DOUBLE_EQ(fensyn::value(db, VMGB, {i, r}) - fensyn::value(even, VMGB, {i, r}), taken_up - households);
        EXPECT_DOUBLE_EQ(fensyn::value(db, VMGP, {i, r}) - fensyn::value(even, VMGP, {i, r}), taken_up - households);
        if (taken_up > 0.0) ++grown;
      }
    EXPECT_EQ(grown > 0, scale > 1);
    const std::map<std::string, ShareLine> shares = share_lines(db);
    EXPECT_GT(shares.at("households' share of income").least, 0.25);
    EXPECT_LT(shares.at("government's share of income").most, 0.7);
  }
  // The option's weights reach the data on --make-supply too.
  fensyn::Sizes sizes;
  sizes.scale = 2;
  sizes.make_supply = true;
  sizes.transport_weights.reset();
  const fensyn::Database plain = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
  sizes.transport_weights = fensyn::TransportWeights{{1.0, 1.0, 1.0}, {2.0, 2.0, 0.25}};
  const fensyn::Database weighted = fensyn::invent(placed(), fensyn::read_store(store()), sizes);
  EXPECT_GT(carried(weighted, 4, 1), 1.5 * carried(plain, 4, 1));
  EXPECT_LT(carried(weighted, 6, 1), 0.5 * carried(plain, 6, 1));
}

// The households' margin flows follow the margins they pay on each route: the flows VMARGDB and
// VMARGMB of the margin c3 are DMARGB and MMARGB at every commodity and route, but the first domestic
// flow, which takes up what the margin's own uses leave, and their quantities QMARGDB and QMARGMB are
// the margins at every one. On the default data, where c3 sells the households' margins, the flows are
// scaled to its sales, one factor a region on a grid of 2^-8 (twice the margins at scale 1); on the
// accounts as generated (--unbalanced-profits) they are the margins. Invented apart, each flow lay a step
// ahead of its margin (the route paying the largest margin carried the smallest flow) and the first step
// was 21 percent worse conditioned at scale 1.
TEST(FensynMarginFlows, TheHouseholdsMarginFlowsFollowTheirMarginsOnEachRoute) {
  constexpr std::int32_t REG = 1, COMM = 2, ROUTES = 99, DMARGB = 30, MMARGB = 48, VMARGMB = 1115, VMARGDB = 1116,
                         QMARGMB = 1128, QMARGDB = 1130;
  for (const auto& [scale, make_supply] : {std::pair{1, false}, {2, false}, {1, true}})
  for (const bool balanced : {true, false}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale << (make_supply ? ", --make-supply" : "")
                                    << (balanced ? "" : ", --unbalanced-profits"));
    const fensyn::Database db = database(scale, 0, make_supply, balanced ? fensyn::Sizes{} : fensyn_fixtures::unbalanced_sizes());
    const auto each_margin = [&](std::int32_t r, const auto& f) {
      for (std::int32_t c = 1; c <= db.size(COMM); ++c)
        for (std::int32_t j = 1; j <= db.size(ROUTES); ++j)
          for (const auto& [margin, flow, quantity] : {std::tuple{DMARGB, VMARGDB, QMARGDB}, {MMARGB, VMARGMB, QMARGMB}})
            f(c, j, margin, flow, quantity, fensyn::value(db, margin, {c, j, r}));
    };
    std::int32_t differ = 0;
    for (std::int32_t r = 1; r <= db.size(REG); ++r) {
      // The region's factor: its flows over its margins, the first domestic flow aside.
      double flows = 0.0, margins = 0.0;
      each_margin(r, [&](std::int32_t c, std::int32_t j, std::int32_t, std::int32_t flow, std::int32_t, float m) {
        if (c == 1 && j == 1 && flow == VMARGDB) return;
        flows += fensyn::value(db, flow, {c, j, 1, r}), margins += m;
      });
      const double by = balanced ? flows / margins : 1.0;
      if (balanced) {
        EXPECT_GT(by, 1.5) << "r" << r;
      }
      each_margin(r, [&](std::int32_t c, std::int32_t j, std::int32_t margin, std::int32_t flow, std::int32_t quantity, float m) {
        EXPECT_EQ(fensyn::value(db, quantity, {c, j, 1, r}), m) << c << " " << j << " " << r;
        if (c == 1 && j == 1 && flow == VMARGDB) return;
        if (balanced) {
          EXPECT_NEAR(fensyn::value(db, flow, {c, j, 1, r}), m * by, 1.0 / 256.0) << c << " " << j << " " << r;
        } else {
          EXPECT_EQ(fensyn::value(db, flow, {c, j, 1, r}), m) << c << " " << j << " " << r;
        }
        differ += m != fensyn::value(db, margin, {1 + c % db.size(COMM), j, r});
      });
    }
    EXPECT_GT(differ, 0);  // the margins, and so the flows, vary by commodity
  }
}

// The households' margins by household_margin_share() (--household-margins 0, the earlier default) are a
// share of the invented 1 to 3 units a route on every commodity but the fuels, half at six regions, three
// quarters at nine and twelve and fifteen sixteenths at fifteen (each of share x 1, 2, 3 somewhere), the
// fuels' the invented units; at three regions and on --make-supply every margin keeps the invented units.
// The default database's are one and a quarter of them (--household-margins 20; at six regions, where no
// route is marginless). At half everywhere the
// one-numeraire closure was 4.5 percent worse than at the invented units at scale 4; above half 16 to
// 20 percent worse at scale 2.
TEST(FensynMarginFlows, TheHouseholdsMarginsAreAShareOfTheInventedUnitsButOnTheFuels) {
  constexpr std::int32_t REG = 1, COMM = 2, ROUTES = 99, DMARGB = 30, MMARGB = 48;
  struct Case {
    std::int32_t scale;
    bool make_supply;
    float share;
    bool by_regions = true;  // --household-margins 0
  };
  const std::set<float> invented = {1.0F, 2.0F, 3.0F};
  for (const Case& k : {Case{1, false, 1.0F}, Case{2, false, 0.5F}, Case{3, false, 0.75F}, Case{4, false, 0.75F},
                        Case{5, false, 0.9375F}, Case{2, true, 1.0F}, Case{2, false, 1.25F, false}}) {
    SCOPED_TRACE(testing::Message() << "scale " << k.scale << (k.make_supply ? ", --make-supply" : "")
                                    << (k.by_regions ? ", --household-margins 0" : ""));
    const std::set<float> shared = {k.share, 2.0F * k.share, 3.0F * k.share};
    fensyn::Sizes sizes = fensyn_fixtures::earlier_default_sizes();
    if (!k.by_regions) sizes = fensyn::Sizes{};
    const fensyn::Database db = database(k.scale, 0, k.make_supply, sizes);
    std::set<float> seen_fuels, seen_others;
    for (std::int32_t r = 1; r <= db.size(REG); ++r)
      for (std::int32_t c = 1; c <= db.size(COMM); ++c) {
        const std::string& name = db.set(COMM).elements[static_cast<std::size_t>(c - 1)];
        const bool fuel = name == "c1" || name == "c2";
        const std::set<float>& levels = fuel ? invented : shared;
        for (std::int32_t j = 1; j <= db.size(ROUTES); ++j)
          for (const std::int32_t margin : {DMARGB, MMARGB}) {
            const float m = fensyn::value(db, margin, {c, j, r});
            EXPECT_EQ(levels.count(m), 1u) << margin << " " << name << " " << j << " " << r << ": " << m;
            (fuel ? seen_fuels : seen_others).insert(m);
          }
      }
    EXPECT_EQ(seen_fuels, invented);
    EXPECT_EQ(seen_others, shared);
  }
}

// The households spend 0.5 to 0.6 of income and the government less than 0.45 at every scale (0.513 to
// 0.582 and 0.336 to 0.430 at scales 1 to 3; on the accounts as generated, --unbalanced-profits, where no
// one was paid the households' margins, 0.30 to 0.41 and up to 0.60): on the default database its final
// demands grow with the regions, on --make-supply the households' purchases with --household-purchases
// (0.419 to 0.561 at scales 1 and 2 and the government up to 0.48). With the invented units alone
// (--make-supply on the accounts as generated) the households spent below 0.2 and the government up to
// 0.93, its imports taking up each import's landed value, which grows with the sources.
TEST(FensynShares, TheHouseholdsAndTheGovernmentsSharesOfIncomeHoldAsTheRegionsGrow) {
  const auto shares = [](const fensyn::Sizes& sizes) {
    return share_lines(fensyn::invent(placed(), fensyn::read_store(store()), sizes));
  };
  for (const std::int32_t scale : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    fensyn::Sizes sizes;
    sizes.scale = scale;
    const std::map<std::string, ShareLine> grown = shares(sizes);
    EXPECT_GT(grown.at("households' share of income").least, 0.5);
    EXPECT_LT(grown.at("households' share of income").most, 0.6);
    EXPECT_LT(grown.at("government's share of income").most, 0.45);
    sizes.household_purchases = true;  // the default database's final demands grow once
    EXPECT_EQ(shares(sizes).at("households' share of income").least, grown.at("households' share of income").least);
    if (scale == 3) continue;
    fensyn::Sizes generated = fensyn_fixtures::unbalanced_sizes(sizes);
    generated.make_supply = true;
    generated.household_purchases = false;
    const std::map<std::string, ShareLine> invented = shares(generated);
    EXPECT_LT(invented.at("households' share of income").least, 0.2);
    EXPECT_GT(invented.at("government's share of income").most, 0.7);
    sizes.make_supply = true;
    const std::map<std::string, ShareLine> supplied = shares(sizes);
    const ShareLine s = supplied.at("households' share of income");
    EXPECT_GT(s.least, 0.4);
    EXPECT_LT(s.most, 0.6);
    EXPECT_LT(supplied.at("government's share of income").most, 0.5);
  }
}

// The first step's left-hand side of the ready database (scale 1, the repaired closure), rows and
// columns scaled: 2.5e10 with the invented greenhouse-gas, Armington and technology records, 2.8e9
// with FENMOR's terms for them, 2.6e7 with the emission block's, 4.0e6 with the gas taxes' weights
// as shares, 2.4e7 with the output tax its base (E_toB): the invented v292 no row determined gave
// the count 27 free columns that it took from the gas-tax block, whose rows of two fuels at one
// user and region now hold the smallest singular vectors; 1.1e7 with each commodity's supply
// spread over the activities and world saving's gap over the factor payments, 2.9e6 with exact
// output tax powers and the transport spread over the regions; 1.0e6 with the activities' own
// emissions following their output (E_actghg), the gas weight Z above 1 (every gas-tax row weighs
// its own gas tax) and the gas-tax rows making d_ghgtax_gasg in the role closure; 8.8e5 with factor
// income's value, price and quantity rows in their own terms (before, two invented columns with a
// 2x2 determinant of -0.02); 5.7e5 with the government's domestic purchase growing with the imports
// it takes up, and with each commodity made by two activities; 5.2e5 with the margin's makers
// emitting nothing. The bound, some 10% above, lies below 1e6, the condition at which refining
// single-precision factors converges; it catches a record or a weight that brings back a near
// dependency.
class FensynConditionReady : public fensyn_fixtures::ReadyTest {};

TEST_F(FensynConditionReady, TheFirstStepsLeftHandSideStaysBelowTheBound) {
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"));
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  // 2.176e5 exactly and by the estimate on the balanced default (E_pds4(c3,r3)); 3.01e5 exactly (estimate
  // 2.61e5) with the better conditioned of columns of one size kept (3.57e5 with the food quantity on real
  // spending, 3.61e5 with the final demands grown, 4.65e5 before, 5.14e5 before E_qc's exogenous supply)
  EXPECT_LT(r.scaled_condition, 2.4e5);
}

// The repair tries the trade flows from the region before each destination offered last too, and
// keeps the better conditioned closure, the late flows where the two lie within 1 percent: at 3
// regions the late flows give 3.01e5 and are kept (6.32e5 against 3.60e5 while E_slackfood's
// free share v239 took up the food rows; 1.06e6 before that). The repair's figure is the block
// estimate of 48 test columns, lhscond's by default, and meets the exact condition (blocks of 16 read
// 1.27e5 against 2.34e5 while the households' margin flows followed their margins before E_qc's make
// record; before, 3.01e5 within 1 percent of it).
TEST_F(FensynConditionReady, TheRepairKeepsTheBetterOfTheTwoOrders) {
  const std::string out = file_bytes(shared + "/repair.out");
  const std::string key = "trade flows from the region before the destination offered last: condition estimate ";
  const std::size_t at = out.find(key);
  ASSERT_NE(at, std::string::npos) << out;
  const double late = std::atof(out.c_str() + at + key.size());
  EXPECT_EQ(out.substr(out.find('\n', at) - 6, 7), ", kept\n") << out;
  const lhscond::Matrix a = lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  EXPECT_NEAR(late / lhscond::condition_report(a).scaled_condition, 1.0, 0.01);
  const double exact = lhscond::condition_report(a, 2, true).exact_scaled_condition;
  EXPECT_LE(late, 1.01 * exact);
  EXPECT_GE(late, 0.9 * exact);
}

// At scale 2 (6 regions and commodities, the repaired closure) the condition grows with the sources
// that each import comes from: 1.85e7 while the government's imports alone took up what the users
// spent below the landed value (its domestic share 0.03 at scale 3), 5.5e6 with its domestic
// purchase growing with them, 5.1e6 with each commodity made by two activities (not every one),
// 3.0e6 with the margin's makers emitting nothing (exactly 4.8e6), 3.0e6 exactly with E_qc on the
// exogenous supply and the late flows kept, 2.46e6 exactly with the final demands grown with the
// regions; 2.25e6 exactly (estimate 1.74e6) with the firms' fuels emitting 0.7 as much per value (their
// gas-tax chains led into the mobile endowment's prices outside its market); 2.14e6 exactly (estimate
// 1.06e6) with one output free in each region of B-form nests and the households' import tax part
// held there (1.83e6 exactly with the part held at the margin); 3.578e5 exactly and by the estimate on
// the balanced default (E_pds4(c3,r4)). The bound lies some 10% above the estimate.
TEST(FensynConditionAtScaleTwo, TheFirstStepsLeftHandSideStaysBelowTheBound) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"));
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  EXPECT_LT(r.scaled_condition, 3.9e5);
}

// The role closure without the pinned tariff rule (--unpinned-tariff), which holds the domestic prices
// where the supply is held: the repair's order of what it frees is still fensyn's to keep.
std::string unpinned_scale_two() {
  return fensyn_fixtures::ready_database("fensyn-ready-scale-2-unpinned", {"--scale", "2", "--unpinned-tariff"});
}

// The default closure (the pinned tariff rule) leaves every domestic price to its market. Without the
// rule (--unpinned-tariff), beside the margin's price in every region the repair frees two domestic
// prices, which take up the world's margin market through the swap of one region's exports between the two commodities. The
// first two of equal size were the fuels' in r1 (c1 and c2), whose purchases every gas's emission
// and gas-tax rows follow: the largest column of the inverse, 1.83e4 at E_pds3(c3,r4), ran through
// the government's purchases of c1 in r1 and their emissions. Offered after the others, the fuels'
// prices stay held, c4 and c5 are freed, and the column is 1.41e4 (E_pds4(c3,r3), a chain in r3).
// The estimate stops at 1.06e6 on another mode either way; every column solved, the bound lies
// some 10% above.
TEST(FensynConditionAtScaleTwo, TheDomesticPricesFreedBesideTheMarginsAreNotTheFuels) {
  const auto freed_prices = [](const std::string& shared) {
    const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
    const std::vector<bool> exogenous = fensyn::command_file_closure(f, shared + "/ready/syn.cmf");
    std::vector<std::string> freed;
    for (std::int32_t c = 1; c <= static_cast<std::int32_t>(exogenous.size()); ++c) {
      const std::string label = fensyn::column_label(f, c);
      if (label.rfind("pds(", 0) == 0 && label.rfind("pds(c3,", 0) != 0 && !exogenous[static_cast<std::size_t>(c - 1)])
        freed.push_back(label);
    }
    return freed;
  };
  const std::string pinned = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(pinned + "/repair.status"), "0\n") << file_bytes(pinned + "/repair.out");
  EXPECT_EQ(freed_prices(pinned).size(), 30u);  // five commodities besides the margin in six regions
  const std::string shared = unpinned_scale_two();
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  EXPECT_EQ(freed_prices(shared), (std::vector<std::string>{"pds(c4,r1)", "pds(c5,r1)"}));
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "every column of the inverse is solved in the optimised build";
#endif
  const lhscond::Report r =
      lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"), 2, true);
  EXPECT_LT(r.exact_scaled_condition, 1.55e6);
}

// From two regions on the MAC sectors' rows of E_AFALL1_D and E_aomac_D have elements before the run:
// the role closure frees afall1 at every one of them (E_AFALL1_G's and E_AFALL1_D's records on E_uelas's
// v42 enter nothing; before, each activity and region's last row made v42), and aomac at E_aomac_D's rows, so that the repair no longer makes technology endogenous (it freed
// afall1 30 and aomac 2 here, the repaired closure the same). The freed components are the repair's.
TEST(FensynConditionAtScaleTwo, TheRoleClosureFreesTheAbatementsProductivityOnTheMacSectorsRows) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const std::string repair = file_bytes(shared + "/repair.out");
  const std::size_t at = repair.find("made endogenous: ");
  ASSERT_NE(at, std::string::npos) << repair;
  const std::string freed_by_repair = repair.substr(at, repair.find('\n', at) - at) + ",";
  for (const char* v : {" afall1 ", " aomac "}) EXPECT_EQ(freed_by_repair.find(v), std::string::npos) << v << repair;
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const std::vector<bool> exogenous = fensyn::command_file_closure(f, shared + "/ready/syn.cmf");
  std::vector<std::string> freed, want;
  for (std::int32_t c = 1; c <= static_cast<std::int32_t>(exogenous.size()); ++c) {
    const std::string label = fensyn::column_label(f, c);
    if ((label.rfind("afall1(", 0) == 0 || label.rfind("aomac(", 0) == 0) && !exogenous[static_cast<std::size_t>(c - 1)])
      freed.push_back(label);
  }
  for (const char* r : {"r1", "r2", "r3", "r4", "r5", "r6"})
    for (const char* c : {"c4", "c5", "c6", "e1", "p1", "p2"}) want.push_back(std::string("afall1(") + c + ",a4," + r + ")");
  for (const char* r : {"r3", "r6"}) want.push_back(std::string("aomac(a4,") + r + ")");
  std::sort(freed.begin(), freed.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(freed, want);
}

// At scale 4 (12 regions and commodities) the largest column of the inverse rested on a firm's gas-tax
// chain into the mobile endowment's split between two activities of r9, outside GMOEND_REG, where no
// row gives the endowment one price across its users: 3.92e7 with the firms' fuels emitting 0.1225 to
// 0.3325 per value, 2.95e7 with 0.15 to 0.2 (the column then at the chain's revenue row, E_ETAXREVD,
// whose gain into the price is E_tfdghg's 100 / VDFP), 2.23e7 with one output free in each region of
// B-form nests and the households' import tax part held there (at the commodity after the margin),
// 1.95e7 with the part held at the margin, 1.29e7 with the fuels' domestic prices offered after the
// others of their size (the repair frees c4's and c5's in r1 in place of c1's and c2's, as at scale 2).
// Those are estimates from two start columns; from sixteen the same closure gave 1.45e7 (1.51e7 in blocks
// of sixteen). On the balanced default the estimate is 1.548e6, the condition itself (E_pxwreg(c1)'s
// inverse column), the bound some 10% above it.
TEST(FensynConditionAtScaleFour, TheFirstStepsLeftHandSideStaysBelowTheBound) {
#if defined(__SANITIZE_ADDRESS__)
  // The scale-4 database and its condition take a third to the whole of CTest's time limit under the
  // sanitizers on a loaded machine; the scale-2 and 3 cases run the same code there.
  GTEST_SKIP() << "scale 4 is run in the optimised build";
#endif
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-4", {"--scale", "4"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"));
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  EXPECT_LT(r.scaled_condition, 1.7e6);
}

// The government's gas tax on a fuel (E_d_GHGTAX_GASG2's row, d_ghgtax_gasg) moves its purchase's price
// by 100 EI, its quantity by ESUBG times that (its real spending per head v54 held) and, by the value
// it gives up, the region's markets: an inverse column of K EI, K some 1e4 plus its purchase's value
// times ESUBG. Its emission rows (E_d_EI, E_aghgg) have columns of some 500 / EI, so that only a lower
// K brings both down. At scale 4 (EI 0.15) the largest of the chain's columns was 5.43e3 with the fuel
// purchases the final demands gave and ESUBG 1 to 3, 2.71e3 with a quarter of those purchases (their
// value spent on the other commodities) and ESUBG at most 2; the emission rows' stay at 3.5e3 (the
// 1e6 line over the scaled 1-norm is 2.99e3 there).
TEST(FensynConditionAtScaleFour, TheGovernmentsGasTaxChainAndEmissionRowsStayBelowALine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "scale 4 is run in the optimised build";
#endif
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-4", {"--scale", "4"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  lhscond::Matrix a = lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  const lhscond::Labels labels = lhscond::equations_file_labels(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  lhscond::scale_to_unit(a);
  const lhscond::Solver solver(a);
  std::map<std::string, double> largest;  // by equation
  std::map<std::string, std::int32_t> rows;
  for (std::int32_t i = 0; i < a.n; ++i) {
    const std::string row = labels.row(i), equation = row.substr(0, row.find('('));
    if (row.find(",gov,") == std::string::npos || (equation != "E_d_GHGTAX_GASG2" && equation != "E_d_EI" && equation != "E_aghgg"))
      continue;
    std::vector<double> x(static_cast<std::size_t>(a.n), 0.0);
    x[static_cast<std::size_t>(i)] = 1.0;
    solver.solve(x);
    double norm = 0.0;
    for (const double v : x) norm += std::abs(v);
    largest[equation] = std::max(largest[equation], norm);
    ++rows[equation];
  }
  for (const std::string e : {"E_d_GHGTAX_GASG2", "E_d_EI", "E_aghgg"}) {
    EXPECT_EQ(rows[e], 3 * 3 * 12) << e;  // gases, fuels (the endowment's too), regions
    EXPECT_LT(largest[e], e == "E_d_GHGTAX_GASG2" ? 3.2e3 : 3.7e3) << e;
  }
}

// From six regions on the role closure is nonsingular by itself too: the first run ends 0 and the repair
// finds nothing to change. It exchanged the margin's domestic price in every region and two of r1's
// (c4's and c5's) for the households' prices of c5 and c6 in every region and their purchase of c1 in
// the nest regions, and the count's remainder on v359 (14 / 21 / 28 columns at scales 2 / 3 / 4), now
// the role closure's own.
void expect_no_repair(const std::string& shared) {
  const test_support::ProgramRun step = test_support::load_run(shared, "step");
  EXPECT_EQ(step.status, 0) << step.out.substr(step.out.size() > 4000 ? step.out.size() - 4000 : 0);
  const std::string repair = file_bytes(shared + "/repair.out");
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << repair;
  EXPECT_NE(repair.find(", 0 dependent columns given up"), std::string::npos) << repair;
  EXPECT_NE(repair.find("made exogenous: 0 columns\n"), std::string::npos) << repair;
  EXPECT_NE(repair.find("made endogenous: 0 columns\n"), std::string::npos) << repair;
}

TEST(FensynConditionAtScaleTwo, TheRoleClosureNeedsNoRepair) {
  expect_no_repair(fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"}));
}

TEST(FensynConditionAtScaleThree, TheRoleClosureNeedsNoRepair) {
  expect_no_repair(fensyn_fixtures::ready_database("fensyn-ready-scale-3", {"--scale", "3"}));
}

TEST(FensynConditionAtScaleFour, TheRoleClosureNeedsNoRepair) {
#if defined(__SANITIZE_ADDRESS__)
  // The scale-4 database and its condition take a third to the whole of CTest's time limit under the
  // sanitizers on a loaded machine; the scale-2 and 3 cases run the same code there.
  GTEST_SKIP() << "scale 4 is run in the optimised build";
#endif
  expect_no_repair(fensyn_fixtures::ready_database("fensyn-ready-scale-4", {"--scale", "4"}));
}

// The first step's condition as the 1e6 line reads it: rows and columns equilibrated (every row's and
// column's largest entry 1), the 1-norm estimate in blocks of lhscond's test columns at or below 1e6,
// and with every column solved (`exact`) the condition itself. Measured (scripts/condition, lhscond
// --equilibrate --exact): 2.758e5 / 1.025e5 / 2.539e5 exactly at scales 1 to 3 (E_pds4(c3,r3),
// E_pds4(c3,r4), E_slackprag(r6)), the estimates 3.374e5 and 6.894e5 at scales 4 and 5 (3.467e5 and
// 6.894e5 exactly). Rows and columns scaled in one pass the condition is 1.548e6 at scale 4 and 2.538e6
// at 5 (E_pxwreg(c1)'s inverse column), over the line: the line is read by the standard balancing.
void expect_equilibrated_condition_within_the_line(const std::string& shared, bool exact) {
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"),
                                                      lhscond::kDefaultBlock, exact, lhscond::Scale::equilibrated);
  EXPECT_LT(r.scaling_off, 1e-6);
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  EXPECT_LE(r.scaled_condition, 1e6);
  if (!exact) return;
  EXPECT_TRUE(std::isfinite(r.exact_scaled_condition));
  EXPECT_LE(r.exact_scaled_condition, 1e6);
  EXPECT_GE(r.scaled_condition, 0.9 * r.exact_scaled_condition);
}

TEST_F(FensynConditionReady, TheEquilibratedConditionIsWithinTheLine) { expect_equilibrated_condition_within_the_line(shared, true); }

TEST(FensynConditionAtScaleTwo, TheEquilibratedConditionIsWithinTheLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "every column of the inverse is solved in the optimised build";
#endif
  expect_equilibrated_condition_within_the_line(fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"}), true);
}

TEST(FensynConditionAtScaleThree, TheEquilibratedConditionIsWithinTheLine) {
  expect_equilibrated_condition_within_the_line(fensyn_fixtures::ready_database("fensyn-ready-scale-3", {"--scale", "3"}), false);
}

// Scales 4 and 5 in one case: the two databases are the full-size shocks' too.
TEST(FensynConditionAtScaleFour, TheEquilibratedConditionIsWithinTheLineAtScalesFourAndFive) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "scales 4 and 5 are run in the optimised build";
#endif
  for (const char* s : {"4", "5"}) {
    SCOPED_TRACE(std::string("scale ") + s);
    expect_equilibrated_condition_within_the_line(fensyn_fixtures::ready_database(std::string("fensyn-ready-scale-") + s, {"--scale", s}),
                                                  false);
  }
}

// An Equations file of another scale than the Command file's database is refused either way round,
// the Command file left byte for byte: the scale-2 file's larger variables would otherwise take the
// scale-1 closure's components and write components the database lacks (pds 34-36 of 9).
TEST(FensynConditionAtScaleTwo, TheRepairRefusesTheEquationsFileOfAnotherScale) {
  const std::string one = fensyn_fixtures::ready_database();
  const std::string two = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ScratchDir dir;
  for (const auto& [eq4, ready, what] : {std::tuple{two, one, "scale 2 on scale 1"}, std::tuple{one, two, "scale 1 on scale 2"}}) {
    const std::string d = dir.file(what);
    fensyn_fixtures::copy_ready(ready, d);
    const std::string before = file_bytes(d + "/syn.cmf");
    std::ostringstream out, err;
    EXPECT_EQ(fensyn::repair_command_file(eq4 + "/syn.eq4", d + "/syn.cmf", out, err), 1) << what;
    EXPECT_EQ(err.str().rfind("E-The Command file \"" + d + "/syn.cmf\" is not for the Equations file \"" + eq4 + "/syn.eq4\" (its model, " +
                                  d + "/fenmor.axt, differs): set ",
                              0),
              0u)
        << what << ": " << err.str();
    EXPECT_NE(err.str().find(" elements in the model, "), std::string::npos) << err.str();
    EXPECT_EQ(file_bytes(d + "/syn.cmf"), before) << what;
  }
}

// The two orders' estimates lie within 1 percent of each other at scale 2 (3.02e6, one mode): a tie,
// at which the repair keeps the late flows rather than the last figures of two estimates deciding.
TEST(FensynConditionAtScaleTwo, TheRepairKeepsTheLateFlowsAtATie) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  const std::string out = file_bytes(shared + "/repair.out");
  const std::string key = "trade flows from the region before the destination offered last: condition estimate ";
  const std::size_t at = out.find(key);
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.compare(out.find(',', at), 7, ", kept\n"), 0) << out;
}

// With the supply from the make matrix (each activity making one commodity) the largest column of
// the inverse rests on the mobile endowment's gas-tax chain, whose gain follows the largest
// emissions per value: 5.2e5 with the factors 0.175 to 0.475, 2.5e5 with 0.175 to 0.225 and with
// 0.15 to 0.2 (8.9e6 and 7.8e6 at scale 2); 2.2e5 (5.0e6) with the margin made by two activities
// that emit nothing, so that no gas tax reaches the routes' margin prices (4.8e6 with the next one
// making three quarters of it; exactly 2.72e5 at scale 1, which the estimate from two start columns put
// at 1.56e5 and from sixteen meets). The bound lies some 10% above it. On the accounts as generated
// (--unbalanced-profits): with the balance by the firms' purchases the makers buy one another's products
// and the estimate is 1.20e6.
TEST(FensynConditionMakeSupply, TheFirstStepsLeftHandSideStaysBelowTheBound) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-make-unbalanced", {"--make-supply", "--unbalanced-profits"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"));
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  EXPECT_LT(r.scaled_condition, 3.0e5);
}

// The region's income counts the taxes' revenue (the example's database): each E_del_indtaxr row is
// the indirect tax ratio less the eight ratios whose revenues INDTAX sums, so that E_y1's 100 INCOME
// del_indtaxr term follows them. 1 percent technical change alone (the first step, Johansen) then
// raises r1's income, where the factor tax's wedge takes up the gain in the firms' endowment prices.
// Before, the ratio rested on the invented dpsum and the preferences' shifts, all held: it stayed 0,
// and the income of r1 fell by 0.012 percent. The make matrix's database on the accounts as generated
// (--unbalanced-profits), on which the figures were measured (with the balance r1's income falls by 0.44).
TEST(FensynIndirectTaxes, TheIncomeCountsTheTaxRevenue) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-make-unbalanced", {"--make-supply", "--unbalanced-profits"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const std::vector<std::string> rows = fensyn_fixtures::printed_rows(shared, "E_del_indtaxr(");
  ASSERT_EQ(rows.size(), 3u);
  for (const std::string& row : rows) {
    const std::string r = row.substr(14, row.find(')') - 14);
    EXPECT_EQ(row.rfind("E_del_indtaxr(" + r + "): del_indtaxr(" + r + ") 1 ", 0), 0u) << row;
    // The ratios the role closure leaves endogenous everywhere (the factor tax's is held outside set 54).
    for (const char* ratio : {"del_taxrout", "del_taxriu", "del_taxrpc", "del_taxrgc", "del_taxric", "del_taxrexp", "del_taxrimp"})
      EXPECT_NE(row.find(std::string(" ") + ratio + "(" + r + ") -1"), std::string::npos) << ratio << ": " << row;
    EXPECT_EQ(row.find("dpsum"), std::string::npos) << row;
  }
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const lhscond::RealMiss m =
      lhscond::real_miss(f, fensyn::command_file_closure(f, shared + "/ready/syn.cmf"), {{"afall", 1.0}}, 1u << 20);
  std::map<std::string, double> result(m.largest.begin(), m.largest.end());
  ASSERT_EQ(result.count("y(r1)"), 1u);
  ASSERT_EQ(result.count("del_indtaxr(r1)"), 1u);
  EXPECT_GT(result.at("del_indtaxr(r1)"), 0.005);
  EXPECT_GT(result.at("y(r1)"), 0.3);
}

// The make block: E_toB's record on the invented v292 (to = to_b + v292) left its 27 rows with
// E_psA's and E_qca1's over ps, qca, to and v292, one column too many per row, and the repair fixed
// 24 supply prices ps in their place. The supply prices are the rows' own now.
// The repair's line of the columns it made exogenous ("made exogenous: N columns: name count, ...").
std::string made_exogenous(const std::string& shared) {
  const std::string repair = file_bytes(shared + "/repair.out");
  const std::size_t at = repair.find("made exogenous: ");
  if (at == std::string::npos) return repair;
  return repair.substr(at, repair.find('\n', at) - at);
}

TEST_F(FensynConditionReady, TheRepairFixesNoSupplyPrice) {
  const std::string line = made_exogenous(shared);
  EXPECT_EQ(line.find(" ps "), std::string::npos) << line;
  EXPECT_EQ(line.rfind("made exogenous: ", 0), 0u) << line;
}

// The role closure holds a source of each import: at three regions the repair keeps the order that
// frees c1's market into r1 and the margin's into r1 and r2 (their sources held from r3 and r1),
// and holds no other flow in their place (three while the food rows held the food purchases against
// a free share, eight before).
TEST_F(FensynConditionReady, TheRepairFixesFewTradeFlows) {
  const std::string line = made_exogenous(shared);
  ASSERT_EQ(line.rfind("made exogenous: ", 0), 0u) << line;
  EXPECT_EQ((line + ",").find(" qxs "), std::string::npos) << line;
}

// The role closure holds the outputs but the nest region's first activity's, leaves the domestic
// prices to E_pds3's and E_pds4's rows (the repair freed all nine when the role closure held them) and
// E_c_SUBSLACK makes its own v387: the repair fixes no qo and no pds (eight and the margin's three
// before), nor E_xghgdB's shift v336 (six before), E_tot's v103 or E_aint's v107 (one each), and frees
// no pds, no qo (one, a1's in r3, while the role closure held them all), no v387 (nine before, every
// region's, which the count had fixed) nor the route totals v392 and v395 (three each before).
TEST_F(FensynConditionReady, TheRepairFixesNoOutputOrDomesticPriceAndFreesNoSubsidySlack) {
  const std::string repair = file_bytes(shared + "/repair.out");
  const std::string fixed = made_exogenous(shared) + ",";
  for (const char* v : {" qo ", " pds ", " v336 ", " v103 ", " v107 "}) EXPECT_EQ(fixed.find(v), std::string::npos) << v << fixed;
  const std::size_t at = repair.find("made endogenous: ");
  ASSERT_NE(at, std::string::npos) << repair;
  const std::string freed = repair.substr(at, repair.find('\n', at) - at) + ",";
  for (const char* v : {" v387 ", " v392 ", " v395 ", " qo ", " pds "}) EXPECT_EQ(freed.find(v), std::string::npos) << v << freed;
}

// The repair at scale 1 finds nothing to change: the mobile endowment's wage level (E_tfeB's part at the
// first activity where E_pe1 clears it), the land's supply in the land nest's regions and one emission of
// each emitting element but the first are held by role, so that the repair no longer holds a wage, a
// land supply or an emission (peb, qe and xghg 2 before); the domestic prices are free and the import
// source of c1 into r1 too, the count holding the gas taxes' part v368 and the gas tax d_ghgINTtax in
// their place (the repair exchanged those ten columns while the role closure held the prices and the
// source). The land's price outside the mobile endowment's market is free, its real rent (the land price
// index p_lprice of r3) held in its place (pe(e2,r3) was held besides the numeraire).
// The households' agricultural price index is left to its row (E_ppriag's v409, which the count held in
// every region): E_tgdB's part is held at the second commodity, so that no price but the numeraire is held.
TEST_F(FensynConditionReady, TheRepairHoldsNoWageLandSupplyOrEmission) {
  const std::string repair = file_bytes(shared + "/repair.out");
  EXPECT_NE(repair.find(", 0 dependent columns given up"), std::string::npos) << repair;
  EXPECT_NE(made_exogenous(shared).find("made exogenous: 0 columns"), std::string::npos) << repair;
  EXPECT_NE(repair.find("made endogenous: 0 columns\n"), std::string::npos) << repair;
  EXPECT_NE(repair.find("prices and values held besides the numeraire: 0 columns\n"), std::string::npos) << repair;
}

// No invented link runs from the emissions into the economy's productivity: E_pxwreg(a) makes the
// activities' part of E_aint's technical change, v106, alone (its record on the emission bloc's total
// v355 by 1.5 tied every activity's inputs to the bloc's emissions), and with E_xghgdB's shift v336
// held the repair holds no emission (two of e1's before, v336 free where the activity emits).
TEST_F(FensynConditionReady, TheRepairHoldsNoEmissionAndNoProductivityFollowsTheEmissions) {
  const std::string fixed = made_exogenous(shared) + ",";
  ASSERT_EQ(fixed.rfind("made exogenous: ", 0), 0u) << fixed;
  EXPECT_EQ(fixed.find(" xghg "), std::string::npos) << fixed;
  const std::vector<std::string> rows = fensyn_fixtures::printed_rows(shared, "E_pxwreg(");
  ASSERT_FALSE(rows.empty());
  for (const std::string& row : rows) {
    const std::string a = row.substr(9, row.find(')') - 9);
    EXPECT_EQ(row.rfind("E_pxwreg(" + a + "): v106(" + a + ") 1", 0), 0u) << row;
    EXPECT_EQ(row.find("v355"), std::string::npos) << row;
  }
}

// The households' group share rows on the default database: each row of E_shrfoodexp, E_shrpragexp
// and E_shrsvcesexp is the group's spending against the households' (the compiled blocks) with an
// Engel term on their utility per head up, by 1.5, 1.5 and 1.2, which neither a uniform price change
// nor a uniform quantity change moves: the rows balance under the nominal and the real check. With
// --food-quantity-shares they hold the food quantity v140 by the same constants, the earlier records,
// which a real change moves by 1 (a miss of 5.4 at scale 1).
TEST_F(FensynConditionReady, TheGroupShareRowsTakeAnEngelTermOnTheUtilityPerHead) {
  const std::string earlier = fensyn_fixtures::ready_database("fensyn-ready-food-quantity-shares", {"--food-quantity-shares"});
  ASSERT_EQ(file_bytes(earlier + "/repair.status"), "0\n") << file_bytes(earlier + "/repair.out");
  for (const auto& [name, k] : {std::pair<const char*, const char*>{"E_shrfoodexp", "1.5"}, {"E_shrpragexp", "1.5"}, {"E_shrsvcesexp", "1.2"}}) {
    for (const auto& [dir, term, other] : {std::tuple<std::string, const char*, const char*>{shared, "up", "v140"}, {earlier, "v140", "up"}}) {
      SCOPED_TRACE(std::string(name) + " " + term);
      const std::vector<std::string> rows = fensyn_fixtures::printed_rows(dir, std::string(name) + "(");
      ASSERT_EQ(rows.size(), 3u);
      for (const std::string& row : rows) {
        const std::string r = row.substr(std::string(name).size() + 1, 2);
        EXPECT_EQ(row.rfind(std::string(name) + "(" + r + "): yp(" + r + ") 1 ", 0), 0u) << row;
        EXPECT_NE(row.find(std::string(" ") + term + "(" + r + ") " + k), std::string::npos) << row;
        EXPECT_EQ(row.find(std::string(" ") + other + "("), std::string::npos) << row;
      }
    }
  }
}

// The households' food quantity follows their real spending on the default database: each
// E_slackfood row is v166 = yp - ppriv (E_c1_r's food quantity v140 = v166, which E_qpfoopriv holds
// against the food purchases), its records on the food share's shift v239 and on pop entering
// nothing. With v239 free there the food purchases were held against a column of their own, and the
// repair held the margin's pds in every region at scale 1 and 10 ppa at scale 2 in its place.
TEST_F(FensynConditionReady, TheFoodQuantityFollowsTheRealSpending) {
  const std::vector<std::string> rows = fensyn_fixtures::printed_rows(shared, "E_slackfood(");
  ASSERT_EQ(rows.size(), 3u);
  for (const std::string& row : rows) {
    const std::string r = row.substr(12, row.find(')') - 12);
    EXPECT_EQ(row, "E_slackfood(" + r + "): ppriv(" + r + ") 1 yp(" + r + ") -1 v166(" + r + ") 1");
  }
}

// With the households' spending a fixed share of the region's income (--income-share) each E_yp row
// is yp - y and nothing else (by default yp = v241 - 1.2 v234, the invented v234 taking up the row),
// so that the food rows no longer set yp. The condition was 1.06e6 (4.66e5 without: the margin
// price's column pds(c3,r1), which the repair then leaves endogenous, sets the scaled 1-norm, 36.1
// against 19.9); 5.81e6 since the food rows no longer hold the utility u and E_y1 alone makes y
// (its del_indtaxr entry scales y's to 0.011, and with yp = y that weak column reaches the
// households' demands; tools/fensyn/README.md, "--income-share"); 1.42e6 since E_del_indtaxr sums
// the tax ratios (the invented dpsum no longer reaches y). The bound lies some 10% above.
TEST(FensynIncomeShare, TheHouseholdsSpendAFixedShareOfIncome) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-income", {"--income-share"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const std::vector<std::string> rows = fensyn_fixtures::printed_rows(shared, "E_yp(");
  for (const std::string& row : rows) {
    const std::string region = row.substr(5, row.find(')') - 5);
    EXPECT_EQ(row, "E_yp(" + region + "): y(" + region + ") -1 yp(" + region + ") 1");
  }
  EXPECT_EQ(rows.size(), 3u);
  const lhscond::Report c = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"));
  EXPECT_LT(c.scaled_condition, 1.6e6);
}

// The columns a Command file's closure holds exogenous, by variable: every variable of kinds (from
// the auxiliary table beside it; empty: of any kind) that holds one.
std::map<std::string, std::int32_t> exogenous_columns(const std::string& eq4, const std::string& cmf, std::string_view kinds = "") {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eq4);
  std::vector<char> kind(f.variables.size(), ' ');
  if (!kinds.empty()) kind = fensyn::variable_types(std::filesystem::path(cmf).parent_path() / "fenmor.axt", f);
  const std::vector<bool> exo = fensyn::command_file_closure(f, cmf);
  EXPECT_EQ(kind.size(), f.variables.size());
  std::map<std::string, std::int32_t> out;
  std::size_t col = 0;
  for (std::size_t v = 0; v < f.variables.size() && v < kind.size(); ++v)
    for (std::int32_t k = 0; k < f.components[v]; ++k, ++col)
      if (exo[col] && (kinds.empty() || kinds.find(kind[v]) != std::string_view::npos)) ++out[f.variables[v]];
  return out;
}

// The price and value columns held exogenous, by variable.
std::map<std::string, std::int32_t> exogenous_prices(const std::string& eq4, const std::string& cmf) {
  return exogenous_columns(eq4, cmf, "pv");
}

// The repaired closure holds no price but the numeraire (peb no longer, which the greedy pass gave up
// while the factor tax was free at every activity of the mobile endowment's market, the wage level
// held nowhere; the margin's domestic price pds(c3) in each region while E_slackfood's free share v239
// took up the food rows; the land's pes in the CET region while its factor tax was free where the
// revenue sums it; the count's pe of the land outside the mobile endowment's market, whose real rent
// p_lprice is held in its place, and the capital's, whose rate of return rorc is; the invented v409,
// E_ppriag's own, while E_tgdB's part was free at every commodity, and E_psave's v417 while its
// invented record made the government's spending). So --one-numeraire finds nothing to exchange: the
// role closure is the one-numeraire closure, 2.18e5 exactly (1.81e5 while the margin's makers emitted
// nothing and E_qpms followed bres; with v409 held the repair exchanged it for the governments' tgd and
// qgm, 1.80e5 exactly on earlier data; 3.57e5 before the margin flows' records).
TEST_F(FensynConditionReady, WithOneNumeraireTheRepairedClosureHoldsNoPriceButTheNumeraire) {
  const std::map<std::string, std::int32_t> today = {{"pgdpwrld", 1}};
  EXPECT_EQ(exogenous_prices(shared + "/syn.eq4", shared + "/ready/syn.cmf"), today);
  // The repair says so, in the Equations file's order of the variables.
  EXPECT_NE(file_bytes(shared + "/repair.out").find("\nprices and values held besides the numeraire: 0 columns\n"),
            std::string::npos)
      << file_bytes(shared + "/repair.out");
  const std::string d = dir.file("one");
  fensyn_fixtures::copy_ready(shared, d);
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", d + "/syn.cmf", out, err, true), 0) << out.str() << err.str();
  EXPECT_EQ(out.str().find(" prices and values exchanged for other columns"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("price left exogenous"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nmade exogenous: 0 columns\nmade endogenous: 0 columns\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nprices and values held besides the numeraire: 0 columns\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("\nnumeraire: "), std::string::npos) << out.str();
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  EXPECT_EQ(fensyn::command_file_closure(f, d + "/syn.cmf"), fensyn::command_file_closure(f, shared + "/ready/syn.cmf"));
  const lhscond::Report r =
      lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", d + "/syn.cmf"), lhscond::kDefaultBlock, true);
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  EXPECT_LT(r.scaled_condition, 2.3e5);
  EXPECT_GE(r.scaled_condition, 0.9 * r.exact_scaled_condition);
  // Without the auxiliary table the kinds are not known: refused, the Command file left as it was.
  const std::string bare = dir.file("bare");
  fensyn_fixtures::copy_ready(shared, bare);
  std::filesystem::remove(bare + "/fenmor.axt");
  std::ostringstream o, e;
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", bare + "/syn.cmf", o, e, true), 1);
  EXPECT_EQ(e.str().rfind("E-No auxiliary table fenmor.axt beside ", 0), 0u) << e.str();
  EXPECT_EQ(file_bytes(bare + "/syn.cmf"), cmf);
}

// Repairs a copy of the ready database's Command file with one numeraire: pt(c3) takes the role's
// place and is the one price held; the condition (lhscond's estimate in blocks of `blocks`) below
// bound. The repair's report goes to report.
void check_one_numeraire_at_pt(const std::string& shared, double bound, std::string& report, std::int32_t blocks = 2) {
  ScratchDir dir;
  const std::string d = dir.file("one");
  fensyn_fixtures::copy_ready(shared, d);
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", d + "/syn.cmf", out, err, true), 0) << out.str() << err.str();
  report = out.str();
  EXPECT_NE(out.str().find("\nnumeraire: pt(c3), the held price of most entries, in place of the role's\n"), std::string::npos) << out.str();
  EXPECT_EQ(exogenous_prices(shared + "/syn.eq4", d + "/syn.cmf"), (std::map<std::string, std::int32_t>{{"pt", 1}}));
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", d + "/syn.cmf"), blocks);
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  EXPECT_LT(r.scaled_condition, bound);
}

// At scale 2 the repaired closure holds the world margin price pt(c3) besides the numeraire: it enters
// every route's CIF price (E_pcif, 216 rows), so that freed, its column sets the scaled 1-norm (121
// against 100). With --one-numeraire the numeraire moves to it (pgdpwrld, of two entries, exchanged
// as a held price is) and the condition is the default closure's, 1.06e6 by the estimate in blocks of
// two (1.29e6 with pgdpwrld kept and pt exchanged), 1.97e6 exactly. Since the role closure holds the
// wage level, the land's supply and the emissions where E_xghgdB's rows leave a column spare, the
// estimate in blocks of two falls further short (1.59e6 against 1.69e6), so the blocks of sixteen (the
// repair's) measure it. The bound lies some 10% above. That is the role closure without the pinned
// tariff rule (--unpinned-tariff); the default closure holds no price but pt (5.76e5 by the estimate, as
// exactly; 4.75e5 against 5.99e5 exactly with the invented transport), so that the one-numeraire repair
// exchanges nothing there.
TEST(FensynConditionAtScaleTwo, WithOneNumeraireTheWorldMarginPriceIsTheNumeraire) {
  const std::string pinned = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(pinned + "/repair.status"), "0\n") << file_bytes(pinned + "/repair.out");
  EXPECT_EQ(exogenous_prices(pinned + "/syn.eq4", pinned + "/ready/syn.cmf"), (std::map<std::string, std::int32_t>{{"pt", 1}}));
  std::string none;
  ASSERT_NO_FATAL_FAILURE(check_one_numeraire_at_pt(pinned, 6.3e5, none, 16));
  EXPECT_NE(none.find("\nmade exogenous: 0 columns\nmade endogenous: 0 columns\n"), std::string::npos) << none;
  const std::string shared = unpinned_scale_two();
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  EXPECT_EQ(exogenous_prices(shared + "/syn.eq4", shared + "/ready/syn.cmf").count("pt"), 1u);
  std::string out;
  ASSERT_NO_FATAL_FAILURE(check_one_numeraire_at_pt(shared, 1.86e6, out, 16));
  EXPECT_NE(out.find("\nprices and values held besides the numeraire: 0 columns\n"), std::string::npos) << out;
  // The exchanges by pair sum to the prices kept and to the columns given up, kind by kind; the
  // households' agricultural index is left to its row, so none of them frees it (6 did, one a region,
  // while the count held it).
  const auto counts = [&](const std::string& head) {
    std::map<std::string, std::int32_t> m;
    const std::size_t at = out.find("\n  " + head + ":");
    if (at == std::string::npos) return m;
    std::istringstream line(out.substr(at + head.size() + 4, out.find('\n', at + 1) - at - head.size() - 4));
    for (std::string name, n; line >> name >> n;) m[name] += std::stoi(n);
    return m;
  };
  const std::map<std::string, std::int32_t> kept = counts("prices kept"), given = counts("given up in their place"),
                                            pairs = counts("by pair (price kept / column given up)");
  std::map<std::string, std::int32_t> freed_by_pair, held_by_pair;
  for (const auto& [pair, n] : pairs) {
    const std::size_t slash = pair.find('/');
    ASSERT_NE(slash, std::string::npos) << pair;
    freed_by_pair[pair.substr(0, slash)] += n;
    held_by_pair[pair.substr(slash + 1)] += n;
  }
  EXPECT_FALSE(pairs.empty()) << out;
  EXPECT_EQ(freed_by_pair, kept) << out;
  EXPECT_EQ(held_by_pair, given) << out;
  EXPECT_EQ(kept.count("v409"), 0u) << out;
}

// With one numeraire the exchanges free every held domestic price in the end, and the repair offers
// the held pds of a repaired closure as it offers the role closure's, which holds them whole: the
// repaired copy (c4 and c5 free in r1 beside the margins, the fuels' c1 and c2 held) and the role
// closure come to one closure. Taken from the repaired copy as it stood, the exchanges reached
// 2.04e6 against 1.06e6.
TEST(FensynConditionAtScaleTwo, WithOneNumeraireTheRepairedCopyComesToTheRoleClosures) {
#if defined(__SANITIZE_ADDRESS__)
  // A database of its own and two repairs with one numeraire: up to the whole of CTest's time limit
  // under the sanitizers on a loaded machine; the case above runs the same passes there.
  GTEST_SKIP() << "the repaired copy and the role closure are compared in the optimised build";
#endif
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-2", {"--scale", "2"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  ScratchDir dir;
  const std::string role = dir.file("role"), copy = dir.file("copy");
  std::filesystem::create_directories(role);
  std::ostringstream written, refused;
  ASSERT_EQ(fensyn::run({"--scale", "2", "--program", FENMOR_BINARY, role}, written, refused), 0) << refused.str();
  fensyn_fixtures::copy_ready(shared, copy);
  for (const std::string& d : {role, copy}) {
    std::ostringstream out, err;
    ASSERT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", d + "/syn.cmf", out, err, true), 0) << d << out.str() << err.str();
  }
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  EXPECT_EQ(fensyn::command_file_closure(f, copy + "/syn.cmf"), fensyn::command_file_closure(f, role + "/syn.cmf"));
}

// At scale 3 the numeraire moves to pt as at scale 2, and each other held price (pds, ppa, pe,
// v409: 119 in the default closure) is exchanged: 1.14e7 (exactly too) against 2.19e7 with pgdpwrld
// kept, the default closure's 7.08e6 (7.27e6 exactly). What is left is the inverse's: a mode of the
// households' imports of c4 in r8 (tpm, ppm, v297), which quantities of other regions held in place
// of prices leave (qgm, qpd, qrpd). The bound lies some 10% above.
TEST(FensynConditionAtScaleThree, WithOneNumeraireTheWorldMarginPriceIsTheNumeraire) {
#if defined(__SANITIZE_ADDRESS__)
  // The four exchange passes take some 90 s optimised, beyond CTest's time limit under the
  // sanitizers; the scale-2 case runs the same passes there.
  GTEST_SKIP() << "scale 3 with one numeraire is run in the optimised build";
#endif
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-scale-3", {"--scale", "3"});
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  std::string out;
  ASSERT_NO_FATAL_FAILURE(check_one_numeraire_at_pt(shared, 1.25e7, out));
}

// Held columns (--hold) stay exogenous whatever the passes: the government's import tax parts v272
// (E_tgmB), which the greedy choice keeps, held as a modeller would (tgm = tgm_b), the repair freeing
// as many columns in their place (from the repaired closure E_arpd's v393, 8.5e5 against 3.57e5 with
// v272 free, 9.6e6 while E_slackfood's free share v239 took up the food rows; from the role closure
// 9.4e8, the mobile endowment's allocation in r1 then the smallest mode). A component outside
// its variable stops the repair before the Command file is touched.
TEST_F(FensynConditionReady, HeldColumnsStayExogenous) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  const std::vector<bool> held = fensyn::held_columns(f, {"v272"});
  const auto count = [](const std::vector<bool>& v) { return std::count(v.begin(), v.end(), true); };
  ASSERT_GT(count(held), 0);
  const std::vector<bool> before = fensyn::command_file_closure(f, shared + "/ready/syn.cmf");
  for (std::size_t j = 0; j < held.size(); ++j) ASSERT_FALSE(held[j] && before[j]) << "v272 is endogenous today";
  const std::string d = dir.file("held");
  fensyn_fixtures::copy_ready(shared, d);
  // The repaired Command file keeps the earlier one's mode.
  std::filesystem::permissions(d + "/syn.cmf", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                                   std::filesystem::perms::group_read);
  std::ostringstream out, err;
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", d + "/syn.cmf", out, err, false, {"v272"}), 0) << out.str() << err.str();
  EXPECT_EQ(std::filesystem::status(d + "/syn.cmf").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);
  const std::vector<bool> after = fensyn::command_file_closure(f, d + "/syn.cmf");
  for (std::size_t j = 0; j < held.size(); ++j) EXPECT_TRUE(!held[j] || after[j]) << j;
  EXPECT_EQ(count(after), count(before));  // square: as many columns freed elsewhere
  const lhscond::Report r = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", d + "/syn.cmf"));
  EXPECT_TRUE(std::isfinite(r.scaled_condition));
  // The free tax part takes up a near dependency today: 3.33e5 held against some 1.8e5 free by the same
  // estimate on the default data (4.3e5 against 1.3e5, 2.3e5 exactly, on the accounts as generated);
  // above 5e5 against 3.0e5 while the households' margin flows lay a step ahead of their margins.
  EXPECT_GT(r.scaled_condition, 3.0e5);
  const std::string bad = dir.file("bad");
  fensyn_fixtures::copy_ready(shared, bad);
  std::ostringstream o, e;
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", bad + "/syn.cmf", o, e, false, {"v272", "qxs:0"}), 1);
  EXPECT_EQ(e.str().rfind("E-The option \"--hold qxs:0\" names components 0 of \"qxs\"", 0), 0u) << e.str();
  EXPECT_EQ(file_bytes(bad + "/syn.cmf"), cmf);
}

// A Command file with CRLF line ends is read as the same statements and written back with the
// repair's own line ends throughout: the same bytes as from the file with LF ends, no CR left.
TEST_F(FensynConditionReady, ACrlfCommandFileIsRepairedAsItsLfTwin) {
  const std::string lf = dir.file("lf"), crlf = dir.file("crlf");
  fensyn_fixtures::copy_ready(shared, lf);
  fensyn_fixtures::copy_ready(shared, crlf);
  std::string dos;
  for (const char c : cmf) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
  make_file(crlf + "/syn.cmf", dos);
  std::ostringstream out, err, crlf_out, crlf_err;
  const int status = fensyn::repair_command_file(shared + "/syn.eq4", lf + "/syn.cmf", out, err);
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", crlf + "/syn.cmf", crlf_out, crlf_err), status)
      << crlf_err.str();
  EXPECT_EQ(crlf_out.str(), out.str());
  const std::string repaired = file_bytes(crlf + "/syn.cmf");
  EXPECT_EQ(repaired.find('\r'), std::string::npos);
  EXPECT_EQ(repaired, file_bytes(lf + "/syn.cmf"));
}

// The file a killed repair left beside the Command file ("syn.cmf.repair.PID.XXXXXX" of a process that
// is gone) goes at the next repair; one of a living process, one of the name without a process id, and
// the repair's own file stay or go as they should, the repaired file taking its name.
TEST_F(FensynConditionReady, ARepairRemovesTheFileOfAKilledOne) {
  const long gone = test_support::no_process_id;
  const std::string d = dir.file("left");
  fensyn_fixtures::copy_ready(shared, d);
  const std::string dead = d + "/syn.cmf.repair." + std::to_string(gone) + ".a1B2c3";
  const std::string living = d + "/syn.cmf.repair." + std::to_string(::getppid()) + ".a1B2c3";
  const std::string unnamed = d + "/syn.cmf.repair.a1B2c3";
  for (const std::string& f : {dead, living, unnamed}) make_file(f, "cut short");
  std::ostringstream out, err;
  fensyn::repair_command_file(shared + "/syn.eq4", d + "/syn.cmf", out, err);
  EXPECT_EQ(err.str().find("E-Unable"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(living));
  EXPECT_TRUE(std::filesystem::exists(unnamed));
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(d)) files += e.path().filename().string().starts_with("syn.cmf.repair.");
  EXPECT_EQ(files, 2u);
}

// The Command file is read by statements, as the program reads it: up to the ";" across lines,
// items of several variables, comments skipped, keywords in any case. A statement split over lines
// was taken as ending at its line (qxs whole, the rest of it kept and the repair's added beside it).
TEST_F(FensynConditionReady, ACommandFileIsReadByStatementsAcrossLines) {
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = cmf;
    const std::size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  const std::string plain = dir.file("plain"), split = dir.file("split");
  fensyn_fixtures::copy_ready(shared, plain);
  fensyn_fixtures::copy_ready(shared, split);
  make_file(split + "/syn.cmf",
            replaced("exogenous qxs 8-12,22-24 ;\nexogenous pop ;\n",
                     "Exogenous qxs ! the flows; and\n  8-12, 22-24 pop\n\n ! the population\n  ;\n"));
  const fensyn::EquationsFile f = fensyn::read_equations_file(shared + "/syn.eq4");
  EXPECT_EQ(fensyn::command_file_closure(f, split + "/syn.cmf"), fensyn::command_file_closure(f, plain + "/syn.cmf"));
  std::ostringstream out, err, split_out, split_err;
  const int status = fensyn::repair_command_file(shared + "/syn.eq4", plain + "/syn.cmf", out, err);
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", split + "/syn.cmf", split_out, split_err), status) << split_err.str();
  EXPECT_EQ(split_out.str(), out.str());
  EXPECT_EQ(file_bytes(split + "/syn.cmf"), file_bytes(plain + "/syn.cmf"));
  // Keywords abbreviated as the program takes them (pop was left endogenous, and "rest endo" not found).
  const std::string short_words = dir.file("short");
  fensyn_fixtures::copy_ready(shared, short_words);
  std::string abbreviated = replaced("exogenous pop ;\n", "exo pop ;\n");
  abbreviated.replace(abbreviated.find("rest endogenous ;"), 17, "rest endo ;");
  make_file(short_words + "/syn.cmf", abbreviated);
  std::ostringstream short_out, short_err;
  EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", short_words + "/syn.cmf", short_out, short_err), status) << short_err.str();
  EXPECT_EQ(short_out.str(), out.str());
  std::string plain_repaired = file_bytes(plain + "/syn.cmf");
  plain_repaired.replace(plain_repaired.find("rest endogenous ;"), 17, "rest endo ;");
  EXPECT_EQ(file_bytes(short_words + "/syn.cmf"), plain_repaired);
  // What the repair cannot rewrite as the program reads it is refused, the Command file untouched.
  const struct {
    std::string text, message;
  } refused[] = {
      {cmf + "exogenous pop\n", "\" ends inside a statement (no \";\" after line "},
      {replaced("exogenous pop ;\n", "exogenous pop ; shock pop = uniform 2 ;\n"),
       "\" holds an exogenous statement and another: the repair rewrites only statements on lines of their own"},
      {replaced("exogenous pop ;\n", "exogenous pop(\"r1\") ;\n"), "chooses components by arguments or a file"},
      // Statements that change the closure otherwise were passed over.
      {cmf + "swap pop = qxs 1 ;\n", "\" holds a statement \"swap ...\", which the repair does not read"},
      {cmf + "endo pop ;\n", "\" holds a statement \"endogenous ...\", which the repair does not read"},
  };
  for (const auto& c : refused) {
    const std::string d = dir.file("refused");
    std::filesystem::remove_all(d);
    fensyn_fixtures::copy_ready(shared, d);
    make_file(d + "/syn.cmf", c.text);
    std::ostringstream o, e;
    EXPECT_EQ(fensyn::repair_command_file(shared + "/syn.eq4", d + "/syn.cmf", o, e), 1) << c.message;
    EXPECT_EQ(e.str().rfind("E-", 0), 0u) << e.str();
    EXPECT_NE(e.str().find(c.message), std::string::npos) << e.str();
    EXPECT_EQ(file_bytes(d + "/syn.cmf"), c.text);
  }
}

// Columns that no row can determine, which the repair used to fix: the emissions of use where there
// is no flow have no entry (the role closure fixes them: 63 at scale 1), and invented terms held by
// one row beside its own variable (the records enter nothing now, or the role closure holds them as
// the row's shift: E_slackfood's food share v239, E_pva's v306, E_tot's v319; E_anpd's stand-in for
// the carbon tax, v356, as a tax); E_pb's v3, on which the records that enter nothing rest; ap_ave,
// which a free level of ap left to the repair in every region; and the columns surplus on their rows
// over every entry the blocks may hold (qcetland in two regions).
TEST_F(FensynConditionReady, TheRepairFixesNoColumnThatNoRowDetermines) {
  const std::string line = made_exogenous(shared) + ",";
  ASSERT_EQ(line.rfind("made exogenous: ", 0), 0u) << line;
  const char* const columns[] = {
      " time ", " zeroupdate ", " zero2one ",  // the step's length and the switches: zeros alone
      " xghgd ", " xghgm ",    // the emissions of use
      " v240 ",                // E_yp's share term
      " v244 ", " v245 ",      // E_pr's
      " v300 ",                // E_c3_cr's
      " v298 ",                // E_tpmB's second shift
      " v239 ", " v306 ",      // E_slackfood's and E_pva's shifts
      " v319 ", " v356 ",      // E_tot's shift, E_anpd's carbon tax
      " v3 ",                  // the scalar the silent records rest on
      " ap_ave ",              // the preference shift's average: E_ap's part held at one commodity
      " qcetland ",            // surplus on E_qcetland's rows
  };
  for (const char* v : columns) EXPECT_EQ(line.find(v), std::string::npos) << v << line;
}

// The private demand: its utility and utility parts have rows in GCON_REG alone, and a region outside
// it left them to the repair, which fixed u, up and uepriv there. Every region is in GCON_REG now.
TEST_F(FensynConditionReady, TheRepairFixesNoPartOfThePrivateUtility) {
  const std::string line = made_exogenous(shared);
  ASSERT_EQ(line.rfind("made exogenous: ", 0), 0u) << line;
  for (const char* v : {" u ", " up ", " uepriv ", " dpsum "}) EXPECT_EQ(line.find(v), std::string::npos) << v << line;
}

// Factor income's three rows on the first step's Equations file, every column with its value: the
// value row is E_fincome's (the same income) on its own variable, and it is the price row plus the
// quantity row, the price row holding only prices and the quantity row only quantities. Before,
// E_vfactinc and E_qfactinc tied two invented columns by invented constants (a 2x2 determinant of
// -0.02), and E_vfactinc held GDP's quantity index.
// Each row of an Equations file by its label: the entries by column label (variable and elements).
std::map<std::string, std::map<std::string, float>> rows_by_label(const std::string& eq4) {
  const fensyn::EquationsFile f = fensyn::read_equations_file(eq4);
  std::map<std::string, std::map<std::string, float>> rows;
  const fensyn::SystemPattern& p = f.pattern;
  for (std::int32_t j = 1; j <= p.columns(); ++j)
    for (std::int32_t e = p.colptr[static_cast<std::size_t>(j - 1)]; e < p.colptr[static_cast<std::size_t>(j)]; ++e)
      rows[fensyn::row_label(f, p.rowind[static_cast<std::size_t>(e - 1)])][fensyn::column_label(f, j)] +=
          f.values[static_cast<std::size_t>(e - 1)];
  return rows;
}

std::string variable_of(const std::string& column) { return column.substr(0, column.find('(')); }

// Each row of an equation (by label) with its entries summed by variable.
std::map<std::string, std::map<std::string, float>> sums_by_variable(const std::string& eq4, const std::string& equation) {
  std::map<std::string, std::map<std::string, float>> out;
  for (const auto& [row, entries] : rows_by_label(eq4)) {
    if (row.rfind(equation + "(", 0) != 0) continue;
    std::map<std::string, float>& by_variable = out[row];
    for (const auto& [column, value] : entries) by_variable[variable_of(column)] += value;
  }
  return out;
}

// Each row of an equation holds exactly the entries that `expected` gives for its element label "(...)".
void expect_rows_exactly(const std::string& eq4, const std::string& equation,
                         const std::function<std::map<std::string, float>(const std::string&)>& expected) {
  std::size_t seen = 0;
  for (const auto& [row, entries] : rows_by_label(eq4)) {
    if (row.rfind(equation + "(", 0) != 0) continue;
    ++seen;
    EXPECT_EQ(entries, expected(row.substr(equation.size()))) << row;
  }
  EXPECT_GT(seen, 0u) << equation;
}

// E_c2_cr's rows hold no quota total: its invented record put v377 by 1.2 into every row (endowments
// by activities by regions), a column that grew as the square of the scale, the scaled matrix's
// second widest. Each row keeps its own v62 by 1 (and the exogenous v371's shift).
TEST_F(FensynConditionReady, E_c2_crHoldsNoQuotaTotal) {
  std::size_t seen = 0;
  for (auto [row, by_variable] : sums_by_variable(shared + "/syn.eq4", "E_c2_cr")) {
    ++seen;
    EXPECT_EQ(by_variable["v377"], 0.0F) << row;
    EXPECT_EQ(by_variable["v62"], 1.0F) << row;
  }
  EXPECT_GT(seen, 0u);
}

// A tax power's B equation makes the power its base and, where the equation keeps one, an invented
// part by 1, t = t_b + part, the same for every power: each row holds the part at -1 beside the
// power's +1 and the base's -1. Before, E_tfeB's part stood by +1.2 (tfe = tfe_b - 1.2 v290), so that
// a rise of the part lowered the tax, and E_tpmB's by +1.5.
TEST_F(FensynConditionReady, EachTaxPowersPartEntersItsBEquationByOne) {
  const struct {
    const char* equation;
    const char* part;
  } cases[] = {{"E_tfdB", "v291"}, {"E_tgdB", "v299"}, {"E_tgmB", "v272"}, {"E_tfeB", "v290"}, {"E_tpmB", "v297"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation);
    std::size_t seen = 0;
    for (auto [row, by_variable] : sums_by_variable(shared + "/syn.eq4", c.equation)) {
      ++seen;
      EXPECT_EQ(by_variable[c.part], -1.0F) << row;
    }
    EXPECT_GT(seen, 0u);
  }
}

// The price of an activity's factors (E_pfactor's own v91) is the price of its value added, v91 =
// pva: each row holds the two by 1 and -1 and nothing else. Before, the balancing of the rows' prices
// took pva's entry to 0, v91 being typed as weighing nothing, so that v91 = 0 whatever the prices.
TEST_F(FensynConditionReady, TheFactorsPriceIsTheValueAddedsPrice) {
  expect_rows_exactly(shared + "/syn.eq4", "E_pfactor", [](const std::string& at) {
    return std::map<std::string, float>{{"pva" + at, -1.0F}, {"v91" + at, 1.0F}};
  });
}

// The subproducts' prices in the regions of GPROD_REG, which no nest there uses (their pfa enters no
// other row), follow the world margin price pt, the role closure's numeraire, pfa = pt: each of
// E_pfa2's rows holds its own pfa by 1 and pt by -1, nothing else. The rows run over set 24, which no
// variable lies over, so the record names a variable without a region; before, the world's price
// index pgdpwrld, endogenous, whose column then held one entry for each subproduct, activity and
// region of GPROD_REG (300 at scale 5, the scaled matrix's widest column: 301.0 against pds(c3,r)'s
// 236.0).
TEST_F(FensynConditionReady, TheUnusedSubproductsPricesFollowTheNumeraire) {
  expect_rows_exactly(shared + "/syn.eq4", "E_pfa2", [](const std::string& at) {
    return std::map<std::string, float>{{"pfa" + at, 1.0F}, {"pt(c3)", -1.0F}};
  });
}

// The price of saving is E_psave's own: each row holds v417 by 1 beside the investment prices, and
// the closure leaves it endogenous in every region. Before, an invented record put the government's
// real spending per head (E_ug's v54) by 1.6 into the row while the closure held v417, so that the
// row made the government's spending from the investment prices. v54 is held, as a modeller holds
// government consumption (no row here ties the government's spending to income).
TEST_F(FensynConditionReady, ThePriceOfSavingIsE_psavesOwnAndTheGovernmentsSpendingIsHeld) {
  std::size_t seen = 0;
  for (auto [row, by_variable] : sums_by_variable(shared + "/syn.eq4", "E_psave")) {
    ++seen;
    EXPECT_EQ(by_variable["v54"], 0.0F) << row;
    EXPECT_EQ(by_variable["v417"], 1.0F) << row;
    EXPECT_NE(by_variable["pinv"], 0.0F) << row;
  }
  EXPECT_EQ(seen, 3u);
  const std::map<std::string, std::int32_t> held = exogenous_columns(shared + "/syn.eq4", shared + "/ready/syn.cmf");
  EXPECT_EQ(held.count("v417"), 0u);
  ASSERT_EQ(held.count("v54"), 1u);
  EXPECT_EQ(held.at("v54"), 3);
}

TEST_F(FensynConditionReady, FactorIncomesValueRowIsItsPriceAndQuantityRows) {
  std::map<std::string, std::map<std::string, float>> rows = rows_by_label(shared + "/syn.eq4");
  const auto name = variable_of;
  std::int32_t regions = 0;
  for (const auto& [label, value] : rows) {
    if (label.rfind("E_vfactinc(", 0) != 0) continue;
    ++regions;
    const std::string at = label.substr(label.find('('));  // "(r1)"
    SCOPED_TRACE(label);
    const std::map<std::string, float>& price = rows["E_pfactinc" + at];
    const std::map<std::string, float>& quantity = rows["E_qfactinc" + at];
    const std::map<std::string, float>& fincome = rows["E_fincome" + at];
    ASSERT_TRUE(value.count("vfactinc" + at));
    const float own = value.at("vfactinc" + at);
    EXPECT_GT(own, 0.0F);
    EXPECT_EQ(price.at("pfactinc" + at), own);
    EXPECT_EQ(quantity.at("qfactinc" + at), own);
    EXPECT_EQ(fincome.at("fincome" + at), own);
    std::map<std::string, float> parts;
    for (const auto& [column, v] : price)
      if (column != "pfactinc" + at) {
        EXPECT_TRUE(name(column) == "peb" || name(column) == "pinv") << column;
        parts[column] += v;
      }
    for (const auto& [column, v] : quantity)
      if (column != "qfactinc" + at) {
        EXPECT_TRUE(name(column) == "qfe" || name(column) == "kb") << column;
        parts[column] += v;
      }
    std::map<std::string, float> terms = value, same = fincome;
    terms.erase("vfactinc" + at);
    same.erase("fincome" + at);
    EXPECT_EQ(terms, parts);
    EXPECT_EQ(terms, same);
    // The endowments' payments and depreciation, both there.
    for (const char* v : {"peb", "qfe", "pinv", "kb"})
      EXPECT_TRUE(std::any_of(terms.begin(), terms.end(), [&](const auto& t) { return name(t.first) == v; })) << v;
  }
  EXPECT_EQ(regions, 3);
}

// The price of value added is the cost-share average of the endowments' firm prices net of their
// factor-augmenting change, pva = sum(e, VASHR (pfe - afe)), the price E_qfeA's demands weigh. Before,
// each row held pva and an exogenous shift alone, so that the demands were relative to a fixed price.
TEST_F(FensynConditionReady, ThePriceOfValueAddedIsTheEndowmentsCostShareAverage) {
  std::int32_t rows = 0;
  for (const auto& [label, row] : rows_by_label(shared + "/syn.eq4")) {
    if (label.rfind("E_pva(", 0) != 0) continue;
    ++rows;
    SCOPED_TRACE(label);
    const std::string at = label.substr(label.find('(') + 1);  // "a1,r1)"
    EXPECT_EQ(row.at("pva(" + at), 1.0F);
    double shares = 0.0;
    std::int32_t endowments = 0;
    for (const auto& [column, v] : row) {
      const std::string name = variable_of(column);
      if (name == "pva") continue;
      ASSERT_TRUE(name == "pfe" || name == "afe") << column;
      if (name != "pfe") continue;
      ++endowments;
      EXPECT_LT(v, 0.0F) << column;
      shares -= v;
      EXPECT_EQ(row.at("afe" + column.substr(3)), -v) << column;
    }
    EXPECT_EQ(endowments, 2);
    EXPECT_NEAR(shares, 1.0, 1e-6);
  }
  EXPECT_EQ(rows, 9);
}

// A tax ratio's row of each region against the entries it should hold, each to 1e-5 of its size and no
// other (but the columns of the variables aside, which the compiled blocks hold): 100 INCOME on the
// ratio, the entries fill(region's position, expected) adds, which returns the revenue, and that
// revenue on y.
void expect_ratio_rows(const std::string& eq4, const fensyn::Database& db, const std::string& equation, const std::string& ratio,
                       const std::function<double(std::int32_t, std::map<std::string, float>&)>& fill,
                       const std::vector<std::string>& aside = {}) {
  constexpr std::int32_t kReg = 1, kIncome = 75;
  const std::vector<std::string>& regions = db.set(kReg).elements;
  std::map<std::string, std::map<std::string, float>> rows = rows_by_label(eq4);
  for (std::size_t r = 0; r < regions.size(); ++r) {
    const std::string label = equation + "(" + regions[r] + ")";
    SCOPED_TRACE(label);
    ASSERT_EQ(rows.count(label), 1u);
    const std::int32_t ri = static_cast<std::int32_t>(r + 1);
    std::map<std::string, float> expected;
    expected[ratio + "(" + regions[r] + ")"] = 100.0F * fensyn::value(db, kIncome, {ri});
    const double revenue = fill(ri, expected);
    if (revenue != 0.0) expected["y(" + regions[r] + ")"] = static_cast<float>(revenue);
    std::map<std::string, float> row = rows[label];
    std::erase_if(row, [&](const auto& e) {
      return std::any_of(aside.begin(), aside.end(), [&](const std::string& v) { return variable_of(e.first) == v; });
    });
    ASSERT_EQ(row.size(), expected.size());
    for (const auto& [column, v] : expected) {
      ASSERT_EQ(row.count(column), 1u) << column;
      EXPECT_NEAR(row.at(column), v, 1e-5 * std::fabs(v)) << column;
    }
  }
}

// The element label "(e1,e2,...)" of elements of the sets given with their positions.
std::string element_label(const fensyn::Database& db, std::initializer_list<std::pair<std::int32_t, std::int32_t>> elements) {
  std::string out;
  for (const auto& [set, k] : elements) out += (out.empty() ? "(" : ",") + db.set(set).elements[static_cast<std::size_t>(k - 1)];
  return out + ")";
}

constexpr std::int32_t kRegSet = 1, kCommSet = 2, kActsSet = 5;

// A final user's tax ratio whose revenue is the purchasers' less the basic values of its domestic
// and imported purchases: the coefficients of the four values, the purchases' quantities and the
// powers on each source.
struct PurchaseTaxRatio {
  const char* equation;
  const char* ratio;
  std::int32_t domestic_purchasers, domestic_basic, imported_purchasers, imported_basic;
  const char* domestic_quantity;
  const char* imported_quantity;
  std::vector<const char*> domestic_powers, imported_powers;
};

const PurchaseTaxRatio kPurchaseTaxRatios[] = {
    {"E_del_taxrgc", "del_taxrgc", 43, 41, 44, 42, "qgd", "qgm", {"tgdghg", "tgd"}, {"tgmghg", "tgm"}},
    {"E_del_taxric", "del_taxric", 54, 52, 55, 53, "qid", "qim", {"tid"}, {"tim"}},
};

// A final user's tax ratio to income changes with the revenue DTAX = VDP - VDB (MTAX = VMP - VMB)
// through its bases and its powers, less the ratio times the income's change: 100 INCOME del_taxr +
// TAXR y - sum(c, DTAX (pds + qd) + MTAX (pms + qm) + VDP td + VMP tm) = 0, as the households'
// compiled rows are (E_del_taxrpc1a). Before, the government's row carried the powers' change alone,
// so that TAXRGC left its ratio on updated data as the purchases' values moved, and the investment's
// held its own change alone.
TEST_F(FensynConditionReady, AFinalUsersTaxRatioChangesWithItsRevenue) {
  const fensyn::Database db = fensyn_fixtures::ready_simulation().db;
  for (const PurchaseTaxRatio& t : kPurchaseTaxRatios) {
    int powered = 0;
    expect_ratio_rows(shared + "/syn.eq4", db, t.equation, t.ratio, [&](std::int32_t ri, std::map<std::string, float>& expected) {
      double revenue = 0.0;
      for (std::int32_t ci = 1; ci <= db.size(kCommSet); ++ci) {
        const std::string pos = element_label(db, {{kCommSet, ci}, {kRegSet, ri}});
        const auto source = [&](std::int32_t purchasers, std::int32_t basic, const char* price, const char* quantity,
                                const std::vector<const char*>& powers) {
          const float value = fensyn::value(db, purchasers, {ci, ri});
          const float tax = value - fensyn::value(db, basic, {ci, ri});
          revenue += tax;
          if (tax != 0.0F) expected[price + pos] = expected[quantity + pos] = -tax;
          if (value != 0.0F)
            for (const char* power : powers) expected[power + pos] = -value, ++powered;
        };
        source(t.domestic_purchasers, t.domestic_basic, "pds", t.domestic_quantity, t.domestic_powers);
        source(t.imported_purchasers, t.imported_basic, "pms", t.imported_quantity, t.imported_powers);
      }
      return revenue;
    });
    EXPECT_GT(powered, 0) << t.equation;
  }
}

// The export tax's ratio to income changes with its revenue XTAXD = VFOB - VXSB through its bases and
// its powers, less the ratio times the income's change: 100 INCOME del_taxrexp + TAXREXP y - sum(c, s,
// XTAXD (pds + qxs) + VFOB (tx + txs)) = 0, the compiled blocks the price's and tx's sums (txs is the
// store's variable 144, E_pfob's route power). Before, the row held the compiled blocks alone.
TEST_F(FensynConditionReady, TheExportTaxRatioChangesWithItsRevenue) {
  const fensyn::Database db = fensyn_fixtures::ready_simulation().db;
  constexpr std::int32_t kVxsb = 58, kVfob = 59;
  int routes = 0;
  expect_ratio_rows(shared + "/syn.eq4", db, "E_del_taxrexp", "del_taxrexp", [&](std::int32_t ri, std::map<std::string, float>& expected) {
    double revenue = 0.0;
    for (std::int32_t ci = 1; ci <= db.size(kCommSet); ++ci) {
      double tax = 0.0, fob = 0.0;
      for (std::int32_t ki = 1; ki <= db.size(kRegSet); ++ki) {
        const float value = fensyn::value(db, kVfob, {ci, ri, ki});
        const float route = value - fensyn::value(db, kVxsb, {ci, ri, ki});
        const std::string pos = element_label(db, {{kCommSet, ci}, {kRegSet, ri}, {kRegSet, ki}});
        tax += route, fob += value;
        if (route != 0.0F) expected["qxs" + pos] = -route;
        if (value != 0.0F) expected["v144" + pos] = -value, ++routes;
      }
      revenue += tax;
      const std::string pos = element_label(db, {{kCommSet, ci}, {kRegSet, ri}});
      if (static_cast<float>(tax) != 0.0F) expected["pds" + pos] = -static_cast<float>(tax);
      if (static_cast<float>(fob) != 0.0F) expected["tx" + pos] = -static_cast<float>(fob);
    }
    return revenue;
  });
  EXPECT_GT(routes, 0);
}

// The firms' purchase taxes' ratio to income changes with their revenue DFTAX = VDFP - VDFB (MFTAX =
// VMFP - VMFB) through its bases and its powers, less the ratio times the income's change: 100 INCOME
// del_taxriu + TAXRIU y - sum(c, a, DFTAX (pds + qfd) + MFTAX (pms + qfm) + VDFP (tfdghg + tfd) + VMFP
// (tfmghg + tfm)) = 0, the compiled blocks the prices' sums and the gas-tax parts (left aside here).
// Before, the row held the compiled blocks alone.
TEST_F(FensynConditionReady, TheFirmsTaxRatioChangesWithItsRevenue) {
  const fensyn::Database db = fensyn_fixtures::ready_simulation().db;
  constexpr std::int32_t kVdfb = 32, kVmfb = 33, kVdfp = 34, kVmfp = 35;
  int powered = 0;
  expect_ratio_rows(
      shared + "/syn.eq4", db, "E_del_taxriu1", "del_taxriu",
      [&](std::int32_t ri, std::map<std::string, float>& expected) {
        double revenue = 0.0;
        for (std::int32_t ci = 1; ci <= db.size(kCommSet); ++ci) {
          double domestic = 0.0, imported = 0.0;
          for (std::int32_t ai = 1; ai <= db.size(kActsSet); ++ai) {
            const std::string pos = element_label(db, {{kCommSet, ci}, {kActsSet, ai}, {kRegSet, ri}});
            const auto source = [&](std::int32_t purchasers, std::int32_t basic, const char* quantity, const char* power,
                                    double& sum) {
              const float value = fensyn::value(db, purchasers, {ci, ai, ri});
              const float tax = value - fensyn::value(db, basic, {ci, ai, ri});
              sum += tax;
              if (tax != 0.0F) expected[quantity + pos] = -tax;
              if (value != 0.0F) expected[power + pos] = -value, ++powered;
            };
            source(kVdfp, kVdfb, "qfd", "tfd", domestic);
            source(kVmfp, kVmfb, "qfm", "tfm", imported);
          }
          revenue += domestic + imported;
          const std::string pos = element_label(db, {{kCommSet, ci}, {kRegSet, ri}});
          if (static_cast<float>(domestic) != 0.0F) expected["pds" + pos] = -static_cast<float>(domestic);
          if (static_cast<float>(imported) != 0.0F) expected["pms" + pos] = -static_cast<float>(imported);
        }
        return revenue;
      },
      {"tfdghg", "tfmghg"});
  EXPECT_GT(powered, 0);
}

// The output tax's ratio to income changes with the tax's revenue PTAX = MAKEB - MAKES through its
// bases and its power, less its ratio times the income's change: 100 INCOME del_taxrout + TAXROUT y -
// sum(c, a, PTAX (qca + ps) + MAKEB (to + toghg)) = 0, as the import tax's compiled rows are. Before,
// the records entered nothing: the ratio moved with the powers alone while TAXROUT moved with the
// output's value, and on a technology run's updated data INCOME left FY + INDTAX by 1.2e-3 in r1.
TEST_F(FensynConditionReady, TheOutputTaxRatioChangesWithItsRevenue) {
  const fensyn::Database db = fensyn_fixtures::ready_simulation().db;
  constexpr std::int32_t kMakes = 39, kMakeb = 40;
  int taxed = 0;
  expect_ratio_rows(
      shared + "/syn.eq4", db, "E_del_taxrout", "del_taxrout",
      [&](std::int32_t ri, std::map<std::string, float>& expected) {
        double revenue = 0.0;
        for (std::int32_t ci = 1; ci <= db.size(kCommSet); ++ci)
          for (std::int32_t ai = 1; ai <= db.size(kActsSet); ++ai) {
            const float makeb = fensyn::value(db, kMakeb, {ci, ai, ri});
            const float tax = makeb - fensyn::value(db, kMakes, {ci, ai, ri});
            const std::string pos = element_label(db, {{kCommSet, ci}, {kActsSet, ai}, {kRegSet, ri}});
            revenue += tax;
            if (tax != 0.0F) expected["qca" + pos] = expected["ps" + pos] = -tax, ++taxed;
            if (makeb != 0.0F) expected["to" + pos] = -makeb;
          }
        return revenue;
      },
      {"toghg"});
  EXPECT_GT(taxed, 0);  // the fixture taxes some output
}

// The income tax's ratio to income changes with its revenue INCTAX = EVFB - EVOS, the endowments' basic
// less their supply values: 100 INCOME del_taxrinc + TAXRINC y - sum(e, a, EVFB peb - EVOS pes + INCTAX
// qes) = 0. The fixture taxes no income, so the rows hold the two prices' entries, which cancel where
// pes = peb, and no quantity's. Before, the records entered nothing.
TEST_F(FensynConditionReady, TheIncomeTaxRatioChangesWithItsRevenue) {
  const fensyn::Database db = fensyn_fixtures::ready_simulation().db;
  constexpr std::int32_t kEndwSet = 6, kEvos = 36, kEvfb = 37;
  int priced = 0;
  expect_ratio_rows(shared + "/syn.eq4", db, "E_del_taxrinc", "del_taxrinc", [&](std::int32_t ri, std::map<std::string, float>& expected) {
    double revenue = 0.0;
    for (std::int32_t ei = 1; ei <= db.size(kEndwSet); ++ei)
      for (std::int32_t ai = 1; ai <= db.size(kActsSet); ++ai) {
        const float basic = fensyn::value(db, kEvfb, {ei, ai, ri}), supply = fensyn::value(db, kEvos, {ei, ai, ri});
        const std::string pos = element_label(db, {{kEndwSet, ei}, {kActsSet, ai}, {kRegSet, ri}});
        revenue += basic - supply;
        if (basic != 0.0F) expected["peb" + pos] = -basic, ++priced;
        if (supply != 0.0F) expected["pes" + pos] = supply;
        if (basic != supply) expected["qes" + pos] = -(basic - supply);
      }
    return revenue;
  });
  EXPECT_GT(priced, 0);
}

// The role closure of the scale-1 database, before any run, with the greenhouse-gas block's standard
// closure (--standard-emissions) or without.
struct RoleClosure {
  fensyn::Database db;
  std::vector<fensyn::Exogenous> closure;
  const fensyn::Exogenous* exogenous(const std::string& name) const {
    for (const fensyn::Exogenous& x : closure)
      if (db.simulation.variables.at(static_cast<std::size_t>(x.variable - 1)).name == name) return &x;
    return nullptr;
  }
};

RoleClosure role_closure_of(bool standard_emissions, bool make_supply = false, std::int32_t regions = 0, std::int32_t scale = 1,
                            bool income_share = false, bool households_price_index = false) {
  fensyn::Sizes sizes;
  sizes.income_share = income_share;
  sizes.households_price_index = households_price_index;
  sizes.standard_emissions = standard_emissions;
  sizes.make_supply = make_supply;
  sizes.regions = regions;
  sizes.scale = scale;
  RoleClosure r{fensyn::invent(placed(), fensyn::read_store(store()), sizes), {}};
  r.db.simulation = fensyn::simulation(placed(), r.db, store());
  r.db.simulation.standard_emissions = standard_emissions;
  const fensyn::FormulaSets picked = fensyn::work_out_formula_sets(placed(), r.db);  // as the generator does
  r.db.simulation.run_sizes = fensyn::formula_set_sizes(picked, r.db);
  r.db.simulation.run_members = picked.members;
  fensyn::make_homogeneous(r.db.simulation, r.db);
  r.closure = fensyn::role_exogenous(r.db.simulation, r.db);
  return r;
}

// With E_ppriv the households' price index (--households-price-index) the role closure leaves the
// households' food purchase (c1, which the food share's row names alone) to its demand and holds the
// import tax part of the budget's commodity (c4 at six commodities) in its place, region by region;
// by default the purchase is held and the part free. The count is the same both ways.
TEST(FensynEconomy, TheHouseholdsPriceIndexFreesTheFoodPurchaseForTheBudgetCommoditysTaxPart) {
  std::size_t held_count[2] = {0, 0};
  for (const bool index : {false, true}) {
    SCOPED_TRACE(index ? "--households-price-index" : "default");
    const RoleClosure r = role_closure_of(false, false, 0, 2, false, index);
    const auto held = [&](const std::string& name) {
      std::set<std::int32_t> out;
      for (const fensyn::Exogenous& x : r.closure)
        if (r.db.simulation.variables.at(static_cast<std::size_t>(x.variable - 1)).name == name) {
          EXPECT_FALSE(x.components.empty()) << name << " held whole";
          out.insert(x.components.begin(), x.components.end());
        }
      return out;
    };
    const std::set<std::int32_t> qpa = held("qpa"), part = held("v297");
    ASSERT_EQ(r.db.set(1).elements.size(), 6U);
    ASSERT_EQ(r.db.set(2).elements.size(), 6U);
    for (std::int32_t region = 0; region < 6; ++region) {
      EXPECT_EQ(qpa.count(1 + 6 * region), index ? 0U : 1U) << "qpa(c1,r" << region + 1 << ")";
      EXPECT_EQ(part.count(4 + 6 * region), index ? 1U : 0U) << "v297(c4,r" << region + 1 << ")";
    }
    for (const fensyn::Exogenous& x : r.closure) held_count[index ? 1 : 0] += x.components.size();
  }
  EXPECT_EQ(held_count[0], held_count[1]);
}

// The greenhouse-gas block's standard closure (--standard-emissions): the emission levels of the
// targets' groups, the sums over the gases, the activities' own emissions and the abatement's changes
// are endogenous (their rows make them). By default the count fixes the levels, the only unknowns of
// their rows, and the repair frees them again in place of as many columns of the economy.
TEST(FensynStandardEmissions, TheCountKeepsTheLevels) {
  const RoleClosure r = role_closure_of(true);
  for (const char* v : {"p_EMIS_DF", "p_EMIS_G1", "p_EMIS_G2", "p_EMIS_G3", "p_EMISR_T", "p_EMISETR_T", "xghg_g", "xghgd_g",
                        "xghgm_g", "actghg", "c_CEMAC", "c_MACC", "c_SUBSLACK", "xghg", "aghgg"}) {
    EXPECT_TRUE(std::any_of(r.db.simulation.variables.begin(), r.db.simulation.variables.end(),
                            [&](const fensyn::VariableData& x) { return x.name == v; }))
        << v;
    EXPECT_EQ(r.exogenous(v), nullptr) << v;
  }
  // The technology and the taxes keep their roles.
  for (const char* v : {"aghgge", "c_SUBSIDY", "d_ghgtax_gas1"}) EXPECT_NE(r.exogenous(v), nullptr) << v;
  // The targets' gas weight is a share.
  constexpr std::int32_t kGasWeight = 1068;
  for (float z : r.db.coef(kGasWeight).reals) EXPECT_TRUE(z > 0.0F && z < 1.0F) << z;
}

// In either closure the emissions of use are exogenous exactly where there is no flow: an endowment
// that households or the government buy, or that is imported (the rows of E_xghgdA to D and E_xghgmA
// to C reach every flow there is). Before, the default closure left them endogenous and the repair
// fixed them as columns without an entry (63 at scale 1).
TEST(FensynClosure, TheEmissionsOfUseAreExogenousWhereThereIsNoFlow) {
  for (const bool standard : {false, true}) {
    const RoleClosure r = role_closure_of(standard);
    const fensyn::Database& db = r.db;
    // Components (1-based, gas fastest) over gases, fuels, users, regions.
    constexpr std::int32_t kEndowments = 6;
    const std::vector<std::string>& endowments = db.set(kEndowments).elements;
    for (const char* v : {"xghgd", "xghgm"}) {
      const fensyn::Exogenous* x = r.exogenous(v);
      ASSERT_NE(x, nullptr) << v << (standard ? ", standard" : ", default");
      const fensyn::VariableData& var = db.simulation.variables.at(static_cast<std::size_t>(x->variable - 1));
      ASSERT_EQ(var.sets.size(), 4u);
      const std::int32_t ng = db.size(var.sets[0]), nf = db.size(var.sets[1]), nu = db.size(var.sets[2]), nr = db.size(var.sets[3]);
      std::vector<std::int32_t> want;
      for (std::int32_t k = 0; k < ng * nf * nu * nr; ++k) {
        const std::string& fuel = db.set(var.sets[1]).elements.at(static_cast<std::size_t>(k / ng % nf));
        const std::string& user = db.set(var.sets[2]).elements.at(static_cast<std::size_t>(k / (ng * nf) % nu));
        const bool endowment = std::find(endowments.begin(), endowments.end(), fuel) != endowments.end();
        if (endowment && (std::string(v) == "xghgm" || user == "hh" || user == "gov")) want.push_back(k + 1);
      }
      EXPECT_FALSE(want.empty()) << v;
      EXPECT_EQ(x->components, want) << v << (standard ? ", standard" : ", default");
    }
  }
}

// One source of each import is exogenous in the role closure, the region before the destination
// (r3 into r1): without one the sources' shares left each market a free flow, which the government's
// imports took up, and the repair fixed eight flows at scale 1 (every one from r9 on). Where the margin
// is the last commodity (scale 1) the flow of c1 from the last region into the first is free (the
// world's margin market a row over; the repair freed it).
TEST(FensynClosure, OneSourceOfEachImportIsHeldTheRegionBefore) {
  for (const std::int32_t scale : {1, 2}) {
    const RoleClosure r = role_closure_of(false, false, 0, scale);
    const fensyn::Exogenous* x = r.exogenous("qxs");
    ASSERT_NE(x, nullptr);
    const fensyn::VariableData& v = r.db.simulation.variables.at(static_cast<std::size_t>(x->variable - 1));
    ASSERT_EQ(v.sets.size(), 3u);
    const std::int32_t nc = r.db.size(v.sets[0]), nr = r.db.size(v.sets[1]);
    ASSERT_EQ(nr, 3 * scale);
    std::vector<std::int32_t> want;  // (commodity, source, destination), commodity fastest
    for (std::int32_t k = 0; k < nc * nr * nr; ++k)
      if ((k / nc % nr + 1) % nr == k / (nc * nr) && !(scale == 1 && k == nc * (nr - 1))) want.push_back(k + 1);
    EXPECT_EQ(want.size(), static_cast<std::size_t>(nc * nr - (scale == 1 ? 1 : 0))) << "scale " << scale;
    EXPECT_EQ(x->components, want) << "scale " << scale;
  }
}

// E_tqrp's row makes its total v392 (the routes' quantities weighed by their shares, the total by 1):
// endogenous on both databases, where the count fixed it and the repair freed it at every scale.
TEST(FensynClosure, TheRoutesTotalIsItsRowsOwn) {
  for (const bool make : {false, true}) {
    const RoleClosure r = role_closure_of(false, make);
    EXPECT_EQ(r.exogenous("v392"), nullptr) << (make ? "make-supply" : "default");
  }
}

// E_arpd's invented term v393 (commodity, source, destination): the database's routes repeat their
// margin shares every three sources, so that E_qnp's totals held at a repeating source ask for nothing
// new; as many terms of each destination are free, at c1 from the first sources, the rest held. With
// three regions nothing repeats and on --make-supply E_qnp's totals are the count's: v393 held whole.
// With the route pairs' terms (Simulation::whole_route_terms, fensyn's default) v393 is held whole and
// E_arpd's v398 (source, destination) free at those sources instead, held at the others.
TEST(FensynClosure, TheRouteTermIsFreeAtTheFirstCommodityFromAsManySourcesAsRepeat) {
  struct Case {
    std::int32_t regions;
    bool make;
    std::int32_t free_sources;  // a destination's free terms at c1; -1: held whole
  };
  for (const Case& c : {Case{3, false, -1}, Case{4, false, 1}, Case{6, false, 3}, Case{6, true, -1}}) {
    SCOPED_TRACE(testing::Message() << c.regions << " regions" << (c.make ? ", make-supply" : ""));
    const RoleClosure r = role_closure_of(false, c.make, c.regions);
    const fensyn::Exogenous* x = r.exogenous("v393");
    ASSERT_NE(x, nullptr);
    if (c.free_sources < 0) {
      EXPECT_TRUE(x->components.empty());
      continue;
    }
    const std::int32_t nc = static_cast<std::int32_t>(r.db.set(2).elements.size()), n = c.regions;
    std::vector<std::int32_t> want;  // commodity fastest, then source, then destination
    for (std::int32_t d = 0; d < n; ++d)
      for (std::int32_t s = 0; s < n; ++s)
        for (std::int32_t k = 0; k < nc; ++k)
          if (k != 0 || s >= c.free_sources) want.push_back(1 + k + nc * (s + n * d));
    EXPECT_EQ(x->components, want);
    RoleClosure w = role_closure_of(false, c.make, c.regions);
    w.db.simulation.whole_route_terms = true;
    w.closure = fensyn::role_exogenous(w.db.simulation, w.db);
    const fensyn::Exogenous* whole = w.exogenous("v393");
    const fensyn::Exogenous* pairs = w.exogenous("v398");
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(pairs, nullptr);
    EXPECT_TRUE(whole->components.empty());
    std::vector<std::int32_t> held_pairs;  // source fastest, then destination
    for (std::int32_t d = 0; d < n; ++d)
      for (std::int32_t s = c.free_sources; s < n; ++s) held_pairs.push_back(1 + s + n * d);
    EXPECT_EQ(pairs->components, held_pairs);
    // Nothing else moves: the count holds the same columns besides.
    const auto others = [](const RoleClosure& c) {
      std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> out;
      for (const fensyn::Exogenous& x : c.closure) {
        const std::string& name = c.db.simulation.variables.at(static_cast<std::size_t>(x.variable - 1)).name;
        if (name != "v393" && name != "v398") out.emplace_back(x.variable, x.components);
      }
      return out;
    };
    EXPECT_EQ(others(w), others(r));
  }
}

// E_qnp's total v395 (source, margin, destination) on the default database: free at the source whose
// routes use the most of the margin into the destination (VTMFSD), held at the others (the count held
// it whole and the repair freed that source); on --make-supply the rule holds nothing (the count's).
TEST(FensynClosure, TheMarginsRouteTotalIsFreeAtItsLargestSource) {
  constexpr std::int32_t kVtmfsd = 156, kRegions = 1, kComm = 2, kMargins = 3;
  for (const bool make : {false, true}) {
    const RoleClosure r = role_closure_of(false, make);
    const fensyn::Database& db = r.db;
    const fensyn::Exogenous* x = r.exogenous("v395");
    ASSERT_NE(x, nullptr) << (make ? "make-supply" : "default");
    if (make) {
      EXPECT_TRUE(x->components.empty());
      continue;
    }
    const std::size_t nr = db.set(kRegions).elements.size(), nm = db.set(kMargins).elements.size(),
                      nc = db.set(kComm).elements.size();
    const std::vector<float>& use = db.coef(kVtmfsd).reals;
    ASSERT_EQ(use.size(), nm * nc * nr * nr);
    std::vector<std::int32_t> want;  // source fastest, then margin, then destination
    for (std::size_t d = 0; d < nr; ++d)
      for (std::size_t m = 0; m < nm; ++m) {
        std::vector<double> by_source(nr, 0.0);
        for (std::size_t s = 0; s < nr; ++s)
          for (std::size_t c = 0; c < nc; ++c) by_source[s] += use[m + nm * (c + nc * (s + nr * d))];
        const std::size_t most = static_cast<std::size_t>(std::max_element(by_source.begin(), by_source.end()) - by_source.begin());
        for (std::size_t s = 0; s < nr; ++s)
          if (s != most) want.push_back(static_cast<std::int32_t>(1 + s + nr * (m + nm * d)));
      }
    EXPECT_EQ(x->components, want);
  }
}

// E_aint's regional part v107 is exogenous where no row but E_aint's reads aint (the regions outside
// GPROD_REG, set 27, whose nests take the B forms; the repair fixed it there) and free elsewhere; E_tot's
// invented scalar v318, in E_tot's rows alone, is held as a row's shift, so that E_tot makes v103
// (the repair held v103 at the last activity in its place). Both databases.
TEST(FensynClosure, TheIntermediateShiftIsHeldWhereNoNestReadsIt) {
  constexpr std::int32_t kRegions = 1, kNestRegions = 27;
  for (const bool make : {false, true}) {
    const RoleClosure r = role_closure_of(false, make);
    const fensyn::Exogenous* x = r.exogenous("v107");
    ASSERT_NE(x, nullptr) << (make ? "make-supply" : "default");
    const std::vector<std::string>& regions = r.db.set(kRegions).elements;
    std::vector<std::int32_t> want;
    for (const std::string& n : r.db.set(kNestRegions).elements)
      want.push_back(static_cast<std::int32_t>(1 + std::find(regions.begin(), regions.end(), n) - regions.begin()));
    std::sort(want.begin(), want.end());
    EXPECT_FALSE(want.empty());
    EXPECT_LT(want.size(), regions.size());
    EXPECT_EQ(x->components, want);
    const fensyn::Exogenous* shift = r.exogenous("v318");
    ASSERT_NE(shift, nullptr);
    EXPECT_TRUE(shift->components.empty());
    EXPECT_EQ(r.exogenous("v103"), nullptr);
  }
}

// At scale 1 (three sectors) no activity is in the MAC sectors' domestic block, so that E_AFALL1_D and
// E_aomac_D have no rows: afall1 and aomac keep their role whole (an equation of their name freed
// afall1 whole there, 64 columns for the repair against 10).
TEST(FensynClosure, TheAbatementsProductivityIsHeldWholeWhereItsRowsAreNotKnown) {
  const RoleClosure r = role_closure_of(false);
  for (const char* v : {"afall1", "aomac"}) {
    const fensyn::Exogenous* x = r.exogenous(v);
    ASSERT_NE(x, nullptr) << v;
    EXPECT_TRUE(x->components.empty()) << v;
  }
}

// E_xghgdB's invented shift v336 (activity, region), one shift of the activity's endowment emissions
// for every gas, is exogenous on every element on the default database (where it enters no row now,
// E_xghgdB's records being the activity's emissions), and no emission is held in its place. Held only where the activity makes the margin and emits nothing, with one gas's emission held
// at each other emitting element but the first, the first one left free took up every other's change
// of emissions per unit.
TEST(FensynClosure, TheEmissionShiftIsHeldWhole) {
  for (const bool make : {false}) {
    const RoleClosure r = role_closure_of(false, make);
    const fensyn::Exogenous* x = r.exogenous("v336");
    ASSERT_NE(x, nullptr) << (make ? "make-supply" : "default");
    EXPECT_TRUE(x->components.empty()) << (make ? "make-supply" : "default");
    EXPECT_EQ(r.exogenous("xghg"), nullptr) << (make ? "make-supply" : "default");
  }
}

// E_xghgdB's invented shift v336 (activity, region) is exogenous where the activity makes the margin
// and so emits nothing (each of E_xghgdB's rows then makes its own emission, the shift surplus: the
// repair fixed those six at scale 1) and free where it emits, on the make supply, which keeps the
// records before inputs followed output; where it emits but at the first emitting element an emission
// of e1's use is held in its place (the repair held one there).
TEST(FensynClosure, TheEmissionShiftIsHeldWhereTheActivityEmitsNothing) {
  constexpr std::int32_t kMakeb = 40, kComm = 2, kMargins = 3, kActs = 5, kRegions = 1;
  for (const bool make : {true}) {
    const RoleClosure r = role_closure_of(false, make);
    const fensyn::Database& db = r.db;
    const fensyn::Exogenous* x = r.exogenous("v336");
    ASSERT_NE(x, nullptr) << (make ? "make-supply" : "default");
    const fensyn::VariableData& v = db.simulation.variables.at(static_cast<std::size_t>(x->variable - 1));
    ASSERT_EQ(v.sets.size(), 2u);
    const std::vector<std::string>& acts = db.set(v.sets[0]).elements;
    const std::vector<std::string>& regions = db.set(v.sets[1]).elements;
    const std::vector<std::string>& comms = db.set(kComm).elements;
    const auto index = [](const std::vector<std::string>& e, const std::string& n) {
      return static_cast<std::size_t>(std::find(e.begin(), e.end(), n) - e.begin());
    };
    std::vector<std::int32_t> want;  // activity fastest
    bool first_emitter = true;       // no emitting element met yet
    std::vector<std::pair<std::string, std::string>> emitting;  // the others: activity, region
    for (std::size_t q = 0; q < regions.size(); ++q)
      for (std::size_t a = 0; a < acts.size(); ++a) {
        const std::size_t ai = index(db.set(kActs).elements, acts[a]), ri = index(db.set(kRegions).elements, regions[q]);
        bool maker = false;
        for (const std::string& m : db.set(kMargins).elements)
          maker = maker || db.coef(kMakeb).reals.at(index(comms, m) + comms.size() * (ai + db.set(kActs).elements.size() * ri)) >= 1.0F;
        if (maker) want.push_back(static_cast<std::int32_t>(1 + a + acts.size() * q));
        else if (!first_emitter) emitting.push_back({acts[a], regions[q]});
        first_emitter = first_emitter && maker;
      }
    EXPECT_FALSE(want.empty());
    EXPECT_EQ(want.size() + emitting.size() + 1, acts.size() * regions.size());
    // The emissions held: each other emitting element's, of the first gas from the first source.
    const fensyn::Exogenous* e = r.exogenous("xghg");
    ASSERT_NE(e, nullptr);
    const fensyn::VariableData& ev = db.simulation.variables.at(static_cast<std::size_t>(e->variable - 1));
    ASSERT_EQ(ev.sets.size(), 4u);
    const std::size_t ng = db.set(ev.sets[0]).elements.size(), ns = db.set(ev.sets[1]).elements.size(),
                      nu = db.set(ev.sets[2]).elements.size();
    std::vector<std::int32_t> held;
    for (const auto& [a, q] : emitting)
      held.push_back(static_cast<std::int32_t>(
          1 + ng * (index(db.set(ev.sets[1]).elements, "e1") + ns * (index(db.set(ev.sets[2]).elements, a) + nu * index(db.set(ev.sets[3]).elements, q)))));
    EXPECT_EQ(e->components, held) << (make ? "make-supply" : "default");
    EXPECT_EQ(x->components, want) << (make ? "make-supply" : "default");
  }
}

// On the default database E_qc sums the makers' outputs with each activity's output mix fixed, so no
// market sets the activities' output or the domestic prices: the role closure holds qo there but in
// each region whose nests take the B form (r3 at scale 1; the repair freed it) the output of the first
// activity that makes the least of the margin (a2 at scale 1, where a1 and c1 make c3), and pds with
// yp = y, where the food rows hold a share of their own (--income-share; the repair held the margin's),
// and from six regions on but the margin's (c3) in every region and c4's and c5's in r1, the first two
// that are neither the margin nor a fuel (the repair freed those); at scale 1 on the default database
// E_pds3's and E_pds4's rows take the prices (the repair freed all nine). It leaves them to the make
// matrix on --make-supply.
TEST(FensynClosure, TheOutputAndTheDomesticPricesAreHeldWhereNoMarketSetsThem) {
  struct Case {
    const char* what;
    bool make, income_share;
    std::int32_t scale;
    bool prices_held;
  };
  for (const Case& c : {Case{"default", false, false, 1, false}, Case{"income share", false, true, 1, true},
                        Case{"scale 2", false, false, 2, true}, Case{"make-supply", true, false, 1, false}}) {
    const RoleClosure r = role_closure_of(false, c.make, 0, c.scale, c.income_share);
    const fensyn::Exogenous* pds = r.exogenous("pds");
    const fensyn::Exogenous* qo = r.exogenous("qo");
    EXPECT_EQ(pds != nullptr, c.prices_held) << c.what;
    if (pds != nullptr && c.scale == 1) {
      EXPECT_TRUE(pds->components.empty()) << c.what;
    }
    if (pds != nullptr && c.scale == 2) {
      // pds(c, r), commodity fastest: six commodities, six regions.
      std::vector<std::int32_t> held;
      for (std::int32_t j = 1; j <= 36; ++j)
        if (j != 4 && j != 5 && (j - 1) % 6 != 2) held.push_back(j);
      EXPECT_EQ(pds->components, held) << c.what;
    }
    if (c.make) {
      EXPECT_EQ(qo, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(qo, nullptr) << c.what;
    // qo(a, r), activity fastest: three activities, three regions; a2 of r3 free.
    if (c.scale == 1) {
      EXPECT_EQ(qo->components, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 9})) << c.what;
    }
  }
}

// The margins' world price pt is held where every supply is held and the margin (c3) is not the last
// commodity (six commodities at scale 2); with three commodities the margin is the last and pt stays
// free, and on the make matrix's supply no rule holds it.
TEST(FensynClosure, TheMarginsWorldPriceIsHeldWhereTheMarginIsNotTheLastCommodity) {
  struct Case {
    std::int32_t scale;
    bool make;
    bool held;
  };
  for (const Case& c : {Case{1, false, false}, Case{2, false, true}, Case{2, true, false}}) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << (c.make ? ", make-supply" : ""));
    const RoleClosure r = role_closure_of(false, c.make, 0, c.scale);
    const fensyn::Exogenous* pt = r.exogenous("pt");
    EXPECT_EQ(pt != nullptr, c.held);
    if (pt != nullptr) {
      EXPECT_TRUE(pt->components.empty());
    }
  }
}

// The road on that database (run, repair): the first run ends 0 (its role closure nonsingular by
// itself at scale 1, as the default's), the repair gives up no column of the emission block and frees
// none, and the run after it ends with status 0.
class FensynStandardEmissionsRun : public fensyn_fixtures::FilesTest {};

TEST_F(FensynStandardEmissionsRun, TheRepairLeavesTheEmissionBlockAlone) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-emissions", {"--standard-emissions"});
  ASSERT_EQ(test_support::load_run(shared, "step").status, 0);
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const std::string repair = file_bytes(shared + "/repair.out");
  for (const char* line : {"made exogenous: ", "made endogenous: "}) {
    const std::size_t at = repair.find(line);
    ASSERT_NE(at, std::string::npos) << repair;
    const std::string changed = repair.substr(at, repair.find('\n', at) - at) + ",";
    for (const char* v : {"xghg", "xghgd", "xghgm", "xghg_g", "xghgd_g", "xghgm_g", "actghg", "aghgg", "d_EI", "c_CEMAC",
                          "c_MACCtax", "c_MACC", "c_SUBSLACK", "p_EMIS_SHK", "p_EMIS_DF", "p_EMIS_G1", "p_EMIS_G2",
                          "p_EMIS_G3", "ETAXREVD", "ETAXREVM", "c_GHGTAXREVD", "c_GHGTAXREVM", "d_ghgtax_gasg"})
      EXPECT_EQ(changed.find(" " + std::string(v) + " "), std::string::npos) << v << ": " << changed;
  }
  const std::string d = dir.file("after");
  fensyn_fixtures::copy_ready(shared, d);
  EXPECT_EQ(test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"}).status, 0);
}

}  // namespace
