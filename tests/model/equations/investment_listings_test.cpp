// The checked-in listings of equation groups m00205 to m00210 (model/equations/listings/): each
// equals the group's expanded table (FENMOR_WRITE_LISTINGS=1 rewrites them), and its lines run
// 2677 to 2910 across the six files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/equations/investment_equations.hpp"
#include "tests/model/equations/listing_files.hpp"

namespace {

using eq_test::checked_in;

TEST(InvestmentListings, CheckedInListingsMatchTheTables) {
  const equation_group::Group* groups[] = {&investment_equations::table(205), &investment_equations::table(206),
                                           &investment_equations::table(207), &investment_equations::table(208),
                                           &investment_equations::table(209), &investment_equations::table(210)};
  std::int32_t next = 2677;
  for (const auto* g : groups) {
    const auto lines = investment_equations::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 2911);
}

}  // namespace
