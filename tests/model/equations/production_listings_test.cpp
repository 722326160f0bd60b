// The checked-in listings of equation groups m00195 to m00199 (model/equations/listings/): each
// equals the group's expanded table (FENMOR_WRITE_LISTINGS=1 rewrites them), and its lines run
// 2317 to 2502 across the five files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/equations/market_equations.hpp"
#include "model/equations/production_equations.hpp"
#include "tests/model/equations/listing_files.hpp"

namespace {

using eq_test::checked_in;

TEST(ProductionListings, CheckedInListingsMatchTheTables) {
  const equation_group::Group* groups[] = {&production_equations::m00195_table(), &production_equations::m00196_table(),
                                           &production_equations::m00197_table(), &production_equations::m00198_table(),
                                           &production_equations::m00199_table()};
  std::int32_t next = 2317;
  for (const auto* g : groups) {
    const auto lines = production_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 2503);
}

TEST(ProductionListings, CheckedInListingsOfGroups200To204) {
  const equation_group::Group* groups[] = {&market_equations::m00200_table(), &market_equations::m00201_table(),
                                           &market_equations::m00202_table(), &market_equations::m00203_table(),
                                           &market_equations::m00204_table()};
  std::int32_t next = 2503;
  for (const auto* g : groups) {
    const auto lines = market_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 2677);
}

}  // namespace
