// The checked-in listings of equation groups m00195 to m00199 (model/equations/listings/): each
// equals the group's expanded table (FENMOR_WRITE_LISTINGS=1 rewrites them), and its lines run
// 2317 to 2502 across the five files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "model/equations/eq_groups_1.hpp"
#include "tests/model/equations/listing_file.hpp"

namespace {

using eq_test::checked_in;

TEST(EquationsListings, CheckedInListingsMatchTheTables) {
  const equation_group::Group* groups[] = {&eq_groups_1::m00195_table(), &eq_groups_1::m00196_table(),
                                           &eq_groups_1::m00197_table(), &eq_groups_1::m00198_table(),
                                           &eq_groups_1::m00199_table()};
  std::int32_t next = 2317;
  for (const auto* g : groups) {
    const auto lines = eq_groups_1::listing(*g);
    EXPECT_EQ(checked_in(g->number, lines), lines) << g->number;
    for (const auto& l : lines) EXPECT_EQ(std::stoi(l), next++) << l;
  }
  EXPECT_EQ(next, 2503);
}

}  // namespace
