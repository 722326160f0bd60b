// The synthetic database with a route margin of its own (--route-margin): the commodity after the
// others, set 98's only element, is not traded and bought by no agent, so that its market is
// E_pds4 and E_qds4 alone, while c3 stays the international margin, cleared by E_pds3 like the
// other commodities of set 101. The generator refuses a route margin with trade or purchases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/lhscond/lhscond.hpp"

namespace {

constexpr std::int32_t kRegions = 1, kComm = 2, kActs = 5, kRoutes = 99, kRouteMargins = 98, kCarried = 101,
                       kMakeb = 40, kVmargmb = 1115, kVmargdb = 1116;

fensyn::Database database(std::int32_t scale) {
  fensyn::Sizes s;
  s.scale = scale;
  s.route_margin = true;
  return fensyn::invent(fensyn_fixtures::placed_program(),
                        fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), s);
}

// The sets at scales 1 and 2: the route margin is the last commodity, outside sets 101 and 910, and
// it is made for its margin flows alone (the supply balance at base: MAKEB summed over the
// activities is the margin flows on the other commodities' routes).
TEST(FensynRouteMargin, TheRouteMarginIsTheLastCommodityAndMadeForItsMarginFlows) {
  for (const std::int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fensyn::Database db = database(scale);
    EXPECT_NO_THROW(fensyn::check(db));
    const std::int32_t n = 3 * scale;
    ASSERT_EQ(db.size(kComm), n + 1);
    const std::string m = "c" + std::to_string(n + 1);
    EXPECT_EQ(db.set(kRouteMargins).elements, std::vector<std::string>{m});
    std::vector<std::string> others = db.set(kComm).elements;
    others.pop_back();
    EXPECT_EQ(db.set(kCarried).elements, others);
    EXPECT_EQ(db.set(3).elements, std::vector<std::string>{"c3"});
    EXPECT_EQ(db.size(910), 0);
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r) {
      double made = 0.0, flows = 0.0;
      for (std::int32_t a = 1; a <= db.size(kActs); ++a) made += fensyn::value(db, kMakeb, {n + 1, a, r});
      for (std::int32_t j = 1; j <= db.size(kRoutes); ++j)
        for (std::int32_t c = 1; c <= db.size(kComm); ++c)
          flows += fensyn::value(db, kVmargmb, {c, j, 1, r}) + fensyn::value(db, kVmargdb, {c, j, 1, r});
      EXPECT_GT(flows, 0.0) << r;
      EXPECT_EQ(made, flows) << r;
    }
  }
}

// A trade flow or an agent's purchase of the route margin is refused by name: its market holds
// neither. The route margin is c4 (position 4 of COMM at scale 1).
TEST(FensynRouteMargin, TradeOrPurchasesOfTheRouteMarginAreRefused) {
  struct Case {
    const char* what;
    std::function<void(fensyn::Database&)> make;
  };
  const std::vector<Case> cases = {
      {"VXSB is not 0 at the route margin c4 in region 2", [](fensyn::Database& d) { fensyn::value_at(d, 58, {4, 3, 2}) = 1.0F; }},
      {"VTMFSD is not 0 at the route margin c4 in region 1", [](fensyn::Database& d) { fensyn::value_at(d, 156, {1, 4, 2, 1}) = 1.0F; }},
      {"VMPB is not 0 at the route margin c4 in region 3", [](fensyn::Database& d) { fensyn::value_at(d, 47, {4, 3}) = 1.0F; }},
      {"VDGB is not 0 at the route margin c4 in region 1", [](fensyn::Database& d) { fensyn::value_at(d, 41, {4, 1}) = 1.0F; }},
  };
  const fensyn::Database good = database(1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    fensyn::Database db = good;
    k.make(db);
    try {
      fensyn::check(db);
      ADD_FAILURE() << "not refused";
    } catch (const fensyn::Error& e) {
      EXPECT_NE(std::string(e.what()).find(k.what), std::string::npos) << e.what();
    }
  }
}

class FensynRouteMarginRun : public fensyn_fixtures::FilesTest {};

// The road at scale 1: the first run, the repair and the Johansen run end as on the base database,
// and the route margin has one market: E_pds4 and E_qds4 rows, none of E_pds3 or E_qds3 (c3 the
// other way round). The trade rows of the untraded commodity are not empty (E_pcif and E_qms in the
// shares' forms), and the step's left-hand side stays below a condition bound.
TEST_F(FensynRouteMarginRun, TheRouteMarginClearsThroughItsOwnMarketAlone) {
  const std::string shared = fensyn_fixtures::ready_database("fensyn-ready-route", {"--route-margin"});
  ASSERT_EQ(test_support::load_run(shared, "step").status, 1);
  ASSERT_EQ(file_bytes(shared + "/repair.status"), "0\n") << file_bytes(shared + "/repair.out");
  const std::string repair = file_bytes(shared + "/repair.out");
  EXPECT_EQ(repair.find("dependent row"), std::string::npos) << repair;
  std::ostringstream out, err;
  const auto rows = [&](const std::string& label) {
    out.str("");
    EXPECT_EQ(lhscond::run({"--rows", label, shared + "/syn.eq4", shared + "/ready/syn.cmf"}, out, err), 0) << err.str();
    std::string listed;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
      if (line.rfind(label, 0) == 0) listed += line.substr(0, line.find(':')) + " ";
    return listed;
  };
  EXPECT_EQ(rows("E_pds4("), "E_pds4(c4,r1) E_pds4(c4,r2) E_pds4(c4,r3) ");
  EXPECT_EQ(rows("E_qds4("), "E_qds4(c4,r1) E_qds4(c4,r2) E_qds4(c4,r3) ");
  EXPECT_EQ(rows("E_pds3(c4"), "");
  EXPECT_EQ(rows("E_qds3(c4"), "");
  EXPECT_EQ(rows("E_pds3(c3,r1"), "E_pds3(c3,r1) ");
  EXPECT_NE(rows("E_pcif(c4,r1,r2"), "");
  EXPECT_NE(rows("E_qms(c4,r1"), "");
  const std::string d = dir.file("run");
  fensyn_fixtures::copy_ready(shared, d);
  const test_support::ProgramRun r = test_support::run_program(d + "/fenmor", d, {"-cmf", "syn.cmf"});
  EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
  // Scaled, 6.0e6 (2.4e6 on the base database; 1.5e11 with the positive tariffs, whose shortfall the
  // government's imports take up, before every region was in GCON_REG, the smallest vector then in
  // the government's emission rows on the mobile endowment's columns of r3). The bound only catches
  // the margin's market made singular again.
  const lhscond::Report c = lhscond::condition_report(lhscond::read_equations_file(shared + "/syn.eq4", shared + "/ready/syn.cmf"));
  EXPECT_TRUE(std::isfinite(c.scaled_condition));
  EXPECT_LT(c.scaled_condition, 1e11);
}

}  // namespace
