// The synthetic database with two route margins (--two-margins): set 98 holds c3 and the last other
// commodity, every route carries both, so that the margins' shares lie below 1 and E_qmargd and
// E_qmargm weigh the two margins' prices; the role closure frees E_qnp's total at one source for
// each margin and destination, as it does for the one margin.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.hpp"
#include "tests/tools/fensyn_fixtures.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

constexpr std::int32_t kRegions = 1, kComm = 2, kSources = 99, kRouteMargins = 98, kQmargdb = 1130, kQmargmb = 1128;

fensyn::Database database(std::int32_t scale) {
  fensyn::Sizes s;
  s.scale = scale;
  s.two_margins = true;
  return fensyn::invent(fensyn_fixtures::placed_program(),
                        fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), s);
}

// Both margins ride on every route with a positive quantity, so that each one's share of a route's
// margins is strictly between 0 and 1, and the database passes its checks.
TEST(FensynTwoMargins, EveryRouteCarriesBothMargins) {
  for (const auto& [scale, second] : {std::pair{1, "c2"}, std::pair{2, "c6"}}) {
    SCOPED_TRACE(scale);
    const fensyn::Database db = database(scale);
    EXPECT_NO_THROW(fensyn::check(db));
    ASSERT_EQ(db.set(kRouteMargins).elements, (std::vector<std::string>{"c3", second}));
    for (std::int32_t r = 1; r <= db.size(kRegions); ++r)
      for (std::int32_t j = 1; j <= db.size(kSources); ++j)
        for (std::int32_t c = 1; c <= db.size(kComm); ++c)
          for (const std::int32_t q : {kQmargdb, kQmargmb}) {
            const double first = fensyn::value(db, q, {c, j, 1, r}), other = fensyn::value(db, q, {c, j, 2, r});
            EXPECT_GT(first, 0.0) << q << " " << c << " " << j << " " << r;
            EXPECT_GT(other, 0.0) << q << " " << c << " " << j << " " << r;
          }
  }
}

// The line of syn.cmf that holds `name`, empty where none does.
std::string held_line(const std::string& dir, const std::string& name) {
  std::ifstream in(dir + "/syn.cmf");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("exogenous " + name + " ", 0) == 0) return line;
  return {};
}

// The role closure holds E_qnp's total v395(s,m,d) at every source but one for the second margin and
// each destination (v395 over three sources, two margins and three destinations at scale 1), and
// leaves the international margin's (c3's) free at every source, as the repair did.
// The two margins together with a route margin of its own are refused.
TEST(FensynTwoMargins, TheRouteTotalsAreFreeAtOneSourcePerMargin) {
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--two-margins", "--program", FENMOR_BINARY, d}, out, err), 0) << err.str();
  const std::string held = held_line(d, "v395");
  EXPECT_EQ(held, "exogenous v395 5-6 11-12 17-18 ;");
  err.str("");
  EXPECT_EQ(fensyn::run({"--two-margins", "--route-margin", scratch.file("both")}, out, err), 1);
  EXPECT_EQ(err.str(),
            "E-Options --two-margins and --route-margin together: the second margin rides on the routes, a route margin of "
            "its own on none\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.file("both")));
}

// The second margin's market is the first's (E_pds3 and E_pds4 on its price, E_qds3 and E_qds4 on its
// sales): its domestic prices are free where the first's are (scale 2, c6 in every region; before,
// held beside the numeraire), its imports are held from no source (at scale 1 qxs(c2,r3,r1),
// qxs(c2,r1,r2) and qxs(c2,r2,r3) free, the other commodities' as without the option), and at scale 1
// the government's tax part of c2 (v299 2 5 8) is free as c3's is while the agricultural index stays
// with its row (before, both held). Scale 2 on the role closure without the pinned tariff rule
// (--unpinned-tariff), which holds the domestic prices where the supply is held; the default holds none.
TEST(FensynTwoMargins, TheSecondMarginsMarketIsLeftToItsRows) {
  struct Case {
    const char* scale;
    const char* name;
    const char* held;
  };
  const Case cases[] = {
      {"1", "v299", ""},
      {"1", "v409", ""},
      {"1", "qxs", "exogenous qxs 9-10 12 22 24 ;"},
      {"2", "pds", "exogenous pds 1-2 7-8 10-11 13-14 16-17 19-20 22-23 25-26 28-29 31-32 34-35 ;"},
  };
  const ScratchDir scratch;
  for (const char* scale : {"1", "2"}) {
    const std::string d = scratch.file(std::string("s") + scale);
    std::ostringstream out, err;
    std::vector<std::string> args = {"--two-margins", "--scale", scale, "--program", FENMOR_BINARY, d};
    if (std::string(scale) == "2") args.insert(args.begin(), "--unpinned-tariff");
    ASSERT_EQ(fensyn::run(args, out, err), 0) << err.str();
    for (const Case& c : cases) {
      if (std::string(c.scale) == scale) {
        EXPECT_EQ(held_line(d, c.name), c.held) << scale << " " << c.name;
      }
    }
  }
}

}  // namespace
