// The checked-in listings of equation groups m00236 to m00239 (model/equations/listings/): each
// equals the group's expanded table (FENMOR_WRITE_LISTINGS=1 rewrites them), and its lines run
// 3648 to 3783 across the four files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/equations/ghg_tax_equations.hpp"
#include "tests/model/equations/listing_files.hpp"

namespace {

TEST(GhgTaxListings, CheckedInListingsMatchTheTables) {
  const equation_group::Group* groups[] = {&ghg_tax_equations::table(236), &ghg_tax_equations::table(237),
                                           &ghg_tax_equations::table(238), &ghg_tax_equations::table(239)};
  std::int32_t next = 3648;
  for (const auto* g : groups) {
    const auto lines = ghg_tax_equations::listing(*g);
    EXPECT_EQ(eq_test::checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 3784);
}

}  // namespace
