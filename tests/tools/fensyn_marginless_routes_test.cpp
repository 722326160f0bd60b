// Commodities whose routes carry no margins (--marginless-services K): from the K-th commodity on, the
// fuels and the route margin c3 aside, the households pay no margin on any route (DMARGB, MMARGB) and
// the margin flows on those routes are 0, the database's checks and balances still holding. On the
// program's run each such route's margin share is 0, so its rows lose their entries on the margin.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

constexpr std::int32_t kRegions = 1, kComm = 2, kSources = 99, kDmargb = 30, kMmargb = 48, kVmargmb = 1115,
                       kVmargdb = 1116, kQmargmb = 1128, kQmargdb = 1130;

// Nine commodities over three regions: c1 and c2 the fuels, c3 the margin, c4 to c9 the others.
fensyn::Database database(std::int32_t marginless_from) {
  fensyn::Sizes s;
  s.commodities = 9;
  s.margin_market.marginless_from = marginless_from;
  return fensyn::invent(fensyn_fixtures::placed_program(),
                        fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), s);
}

TEST(FensynMarginlessRoutes, FromTheGivenCommodityOnNoRouteCarriesAMargin) {
  const fensyn::Database base = database(0);
  struct Case {
    std::int32_t from;
    std::set<std::int32_t> marginless;
  };
  const Case cases[] = {
      {0, {}},                     // the default data
      {7, {7, 8, 9}},              // the commodities whose households' purchases the closure holds
      {9, {9}},
      {1, {4, 5, 6, 7, 8, 9}},     // never a fuel nor the margin
      {3, {4, 5, 6, 7, 8, 9}},
      {10, {}},                    // past the last commodity
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const fensyn::Database db = database(c.from);
    EXPECT_NO_THROW(fensyn::check(db));
    EXPECT_NO_THROW(fensyn::check_balances(db));
    EXPECT_NO_THROW(fensyn::check_land_stretch(db));
    ASSERT_EQ(db.size(kComm), 9);
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
      for (std::int32_t j = 1; j <= db.size(kSources); ++j)
        for (std::int32_t i = 1; i <= db.size(kComm); ++i) {
          SCOPED_TRACE("c" + std::to_string(i) + " from r" + std::to_string(j) + " into r" + std::to_string(r));
          const bool none = c.marginless.count(i) > 0;
          for (const std::int32_t m : {kDmargb, kMmargb}) {
            const float v = fensyn::value(db, m, {i, j, r});
            // The others keep the margins of the default data.
            if (none) EXPECT_EQ(v, 0.0F) << m;
            else EXPECT_EQ(v, fensyn::value(base, m, {i, j, r})) << m;
          }
          if (none) {
            for (const std::int32_t f : {kVmargmb, kVmargdb, kQmargmb, kQmargdb}) EXPECT_EQ(fensyn::value(db, f, {i, j, 1, r}), 0.0F) << f;
          }
        }
  }
  // The default data's households pay margins on every commodity's routes.
  for (float v : base.coef(kDmargb).reals) EXPECT_GT(v, 0.0F);
}

// The program's run on such a database: the margin shares VMRMSHR and VMRDSHR divide by their sum
// through id01, so on a route without margins they are 0 and E_mmpds and E_dmpds hold no entry on the
// margin's price pds or quantity, leaving the route's margin price its quantity's negative; E_qrpm,
// E_qrpd, E_qmargm and E_qmargd hold their own variable alone. The routes with margins keep the
// margin's price. The role closure needs no repair.
TEST(FensynMarginlessRoutesRun, ARouteWithoutMarginsLosesItsEntriesOnTheMargin) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-marginless-routes",
                                                             {"--commodities", "9", "--marginless-services", "7"});
  ASSERT_EQ(test_support::load_run(shared, "step").status, 0) << test_support::load_run(shared, "step").out;
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  struct Row {
    std::string label, text;
  };
  const Row rows[] = {
      {"E_mmpds(c8,r2,r3)", "E_mmpds(c8,r2,r3): qrpm(c8,r2,r3) 1 mmpds(c8,r2,r3) 1"},
      {"E_dmpds(c7,r1,r1)", "E_dmpds(c7,r1,r1): qrpd(c7,r1,r1) 1 dmpds(c7,r1,r1) 1"},
      {"E_qrpm(c9,r3,r2)", "E_qrpm(c9,r3,r2): qrpm(c9,r3,r2) 1"},
      {"E_qrpd(c9,r3,r2)", "E_qrpd(c9,r3,r2): qrpd(c9,r3,r2) 1"},
      {"E_qmargm(c7,r2,c3,r1)", "E_qmargm(c7,r2,c3,r1): qmargm(c7,r2,c3,r1) 1"},
      {"E_qmargd(c7,r2,c3,r1)", "E_qmargd(c7,r2,c3,r1): qmargd(c7,r2,c3,r1) 1"},
  };
  for (const Row& r : rows) EXPECT_EQ(fensyn_fixtures::printed_rows(shared, r.label), std::vector<std::string>{r.text});
  const std::vector<std::string> margined = fensyn_fixtures::printed_rows(shared, "E_mmpds(c6,r2,r3)");
  ASSERT_EQ(margined.size(), 1U);
  EXPECT_NE(margined[0].find("pds(c3,r3) -1"), std::string::npos) << margined[0];
}

}  // namespace
