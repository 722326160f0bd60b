// The alternative forms of FENMOR's equations on the synthetic database hold on disjoint sets:
// each region takes one option of the land and endowment switches, and the plain sets one form
// leaves to another are the complements, at each scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace {

fensyn::Database database(std::int32_t scale, bool standard_closure = false) {
  static const fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  fensyn::Sizes s;
  s.scale = scale;
  s.standard_closure = standard_closure;
  return fensyn::invent(p, fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt"), s);
}

const std::vector<std::string>& elements(const fensyn::Database& db, std::int32_t set) { return db.set(set).elements; }

TEST(FensynSwitchSets, EachRegionTakesOneOptionOfEachSwitch) {
  for (std::int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const fensyn::Database db = database(scale);
    // The switch, whether the region comes first, and its three options' element subsets.
    struct Switch {
      std::int32_t coef;
      bool region_first;
      std::int32_t options[3];
    };
    for (const Switch& s : {Switch{12, true, {93, 95, 97}}, Switch{13, false, {102, 104, 110}}, Switch{16, true, {120, 122, 124}}}) {
      SCOPED_TRACE(s.coef);
      for (std::int32_t k = 0; k < 3; ++k) EXPECT_EQ(db.element_position(s.options[k]), k + 1);
      for (std::int32_t r = 1; r <= db.size(1); ++r) {
        std::int32_t taken = 0;
        for (std::int32_t k = 1; k <= 3; ++k)
          taken += fensyn::value(db, s.coef, s.region_first ? std::initializer_list<std::int32_t>{r, k}
                                                            : std::initializer_list<std::int32_t>{k, r}) == 1.0F;
        EXPECT_EQ(taken, 1) << "region " << r;
      }
    }
    // The complements: set 109 the regions outside PCLNDALL_REG (the third option).
    for (std::int32_t r = 1; r <= db.size(1); ++r) {
      const std::string& name = elements(db, 1)[static_cast<std::size_t>(r - 1)];
      const bool outside = std::count(elements(db, 109).begin(), elements(db, 109).end(), name) == 1;
      EXPECT_EQ(outside, (r - 1) % 3 != 2) << name;
    }
    // Set 871 and the land-use nest (set 870) split set 5.
    std::set<std::string> both(elements(db, 870).begin(), elements(db, 870).end());
    for (const std::string& e : elements(db, 871)) EXPECT_TRUE(both.insert(e).second) << e;
    EXPECT_EQ(both, std::set<std::string>(elements(db, 5).begin(), elements(db, 5).end()));
    // Sets 900 and 901: the activities of nest blocks G and D, the seventh and the fourth sector (3
    // sectors at scale 1, 6 at scale 2).
    EXPECT_TRUE(elements(db, 900).empty());
    EXPECT_EQ(elements(db, 901), scale == 1 ? std::vector<std::string>{} : std::vector<std::string>{"a4"});
    // Mobile, sluggish and specific endowments apart; the world one element.
    EXPECT_EQ(elements(db, 8), std::vector<std::string>{"e1"});
    EXPECT_EQ(elements(db, 9), std::vector<std::string>{"e2"});
    EXPECT_TRUE(elements(db, 11).empty());
    EXPECT_EQ(elements(db, 13), std::vector<std::string>{"wld"});
    EXPECT_EQ(elements(db, 905), std::vector<std::string>{elements(db, 1).back()});
    EXPECT_EQ(db.coef(1071).reals.back(), 0.0F);
  }
}

// The standard closure (--standard-closure): every region in the mobile endowment's market and firm
// price (GMOEND_REG), the other options empty, and E_tfeB's part v290 exogenous on every element
// (without it, only where tfe enters no row but its own); the check refuses a region left outside.
TEST(FensynSwitchSets, TheStandardClosurePutsEveryRegionInTheMobileMarket) {
  for (std::int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    fensyn::Database db = database(scale, true);
    ASSERT_EQ(db.element_position(120), 1);
    for (std::int32_t r = 1; r <= db.size(1); ++r)
      for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(fensyn::value(db, 16, {r, k}), k == 1 ? 1.0F : 0.0F) << r << " " << k;
    EXPECT_NO_THROW(fensyn::check(db));
    db.coef(16).reals.at(0) = 0.0F;
    try {
      fensyn::check(db);
      ADD_FAILURE() << "a region outside GMOEND_REG not refused";
    } catch (const fensyn::Error& e) {
      EXPECT_NE(std::string(e.what()).find("c00016 puts region r1 outside the option of subset 120"), std::string::npos)
          << e.what();
    }
  }
  for (const bool standard : {false, true}) {
    SCOPED_TRACE(standard);
    ScratchDir dir;
    std::ostringstream out, err;
    std::vector<std::string> args = {dir.file("d")};
    if (standard) args.insert(args.begin(), "--standard-closure");
    ASSERT_EQ(fensyn::run(args, out, err), 0) << err.str();
    std::ifstream cmf(dir.file("d") + "/syn.cmf");
    std::string line, v290;
    while (std::getline(cmf, line))
      if (line.rfind("exogenous v290 ", 0) == 0) v290 = line;
    // Without it the mobile endowment's rows lie over r1 alone: v290 exogenous in r2 and r3, and in r1
    // at the first activity (the wage level).
    EXPECT_EQ(v290, standard ? "exogenous v290 ;" : "exogenous v290 1 7 9 11 13 15 17 ;");
  }
}

}  // namespace
