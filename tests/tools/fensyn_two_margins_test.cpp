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

// The role closure holds E_qnp's total v395(s,m,d) at every source but one for each margin and
// destination (v395 over three sources, two margins and three destinations at scale 1): the second
// margin's totals too, which were held whole when the rule read only the international margins.
// The two margins together with a route margin of its own are refused.
TEST(FensynTwoMargins, TheRouteTotalsAreFreeAtOneSourcePerMargin) {
  const ScratchDir scratch;
  const std::string d = scratch.file("db");
  std::ostringstream out, err;
  ASSERT_EQ(fensyn::run({"--two-margins", "--program", FENMOR_BINARY, d}, out, err), 0) << err.str();
  std::ifstream in(d + "/syn.cmf");
  std::string line, held;
  while (std::getline(in, line))
    if (line.rfind("exogenous v395", 0) == 0) held = line;
  EXPECT_EQ(held, "exogenous v395 2-3 5-6 8-9 11-12 14-15 17-18 ;");
  err.str("");
  EXPECT_EQ(fensyn::run({"--two-margins", "--route-margin", scratch.file("both")}, out, err), 1);
  EXPECT_EQ(err.str(),
            "E-Options --two-margins and --route-margin together: the second margin rides on the routes, a route margin of "
            "its own on none\n");
  EXPECT_FALSE(std::filesystem::exists(scratch.file("both")));
}

}  // namespace
