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
  const equation_group::Group* groups[] = {&production_equations::table(195), &production_equations::table(196),
                                           &production_equations::table(197), &production_equations::table(198),
                                           &production_equations::table(199)};
  // The counter is set once, outside the loop, so numbering must carry on from the last line of
  // one group to the first line of the next.
  std::int32_t next = 2317;
  for (const auto* g : groups) {
    const auto lines = production_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    // std::stoi reads the leading integer and ignores the text after it; a line without one
    // throws. The counter advances even when a check fails, so one skipped number also fails the
    // lines behind it.
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  // One past the last number: 2503 - 2317 = 186 lines. Lines lost at the very end show only here.
  EXPECT_EQ(next, 2503);
}

// Takes up the sequence at 2503, where the test above ends, and covers 174 lines up to 2676.
TEST(ProductionListings, CheckedInListingsOfGroups200To204) {
  const equation_group::Group* groups[] = {&market_equations::table(200), &market_equations::table(201),
                                           &market_equations::table(202), &market_equations::table(203),
                                           &market_equations::table(204)};
  std::int32_t next = 2503;
  for (const auto* g : groups) {
    const auto lines = market_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 2677);
}

}  // namespace
