// The expanded listings of FENMOR's formula groups m00011 to m00019 equal the checked-in ones
// (each group's test, on its own instance, checks that the runner makes exactly the listed calls).
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"

namespace {

const group_runner::Group& (*const tables[])() = {
    share_groups::m00011_table, share_groups::m00012_table, share_groups::m00013_table,
    share_groups::m00014_table, share_groups::m00015_table, share_groups::m00016_table,
    share_groups::m00017_table, share_groups::m00018_table, share_groups::m00019_table};

TEST(ShareListings, AreCheckedIn) {
  for (std::size_t k = 0; k < std::size(tables); ++k) {
    const int group = static_cast<int>(k + 11);
    const std::vector<std::string> lines = group_runner::listing(tables[k]());
    EXPECT_FALSE(lines.empty()) << group;
    EXPECT_EQ(lines, listing_check::checked_in(group, lines)) << listing_check::listing_file(group);
  }
}

}  // namespace
