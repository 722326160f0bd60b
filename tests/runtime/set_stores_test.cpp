// The growable stores of the set machinery: growth rule, kept and filled entries, refusals.
#include "runtime/sets/set_stores.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/core/fixed_text.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

class SetStores : public UnitsTest {};

// One growth case: the store holds capacity entries, minsiz are asked for, and grown is the
// capacity expected afterwards.
struct Growth {
  std::int32_t capacity, minsiz, grown;
};
// The new capacity is the larger of minsiz and one and a half times the old one, rounded down.
// From 5 with 6 asked for, 5 + 2 = 7 wins; from 10 with 20 asked for, 20 wins. A request that
// already fits, such as 3 out of 10, leaves the capacity alone.
const Growth growth_rows[] = {
    {10, 11, 15}, {10, 20, 20}, {1, 2, 2}, {0, 5, 5}, {5, 6, 7}, {10, 10, 10}, {10, 3, 10},
};

TEST_F(SetStores, SubsetMapGrowsByHalfKeepingEntriesAndZeroFilling) {
  for (const Growth& g : growth_rows) {
    vqinc6::allssm("p", g.capacity, errmes);
    for (std::int64_t k = 1; k <= g.capacity; ++k) vqinc6::ssmp(k) = 100 + k;
    // The name carries trailing blanks here and none in the refusals test; both spellings must
    // reach the same store.
    xqincpi8(g.minsiz, vqinc6::dssmp, "DSSMP   ", errmes);
    EXPECT_EQ(vqinc6::dssmp, g.grown) << g.capacity << "/" << g.minsiz;
    ASSERT_GE(vqinc6::ssmp.size(), g.grown);
    for (std::int64_t k = 1; k <= g.grown; ++k)
      EXPECT_EQ(vqinc6::ssmp(k), k <= g.capacity ? 100 + k : 0) << k;
    vqinc6::reset_for_tests();
  }
}

TEST_F(SetStores, ElementNamesGrowTogetherKeepingNamesAndBlankFilling) {
  for (const Growth& g : growth_rows) {
    // With capacity 0 the store is left as the reset leaves it, and growth from there must still
    // give 5 blank names.
    if (g.capacity > 0) vqinc3::allel("p", g.capacity, errmes);
    for (std::int32_t k = 1; k <= g.capacity; ++k) {
      vqinc3::stel(k) = cat_text("e", std::to_string(k));
      vqinc3::longstel(k) = cat_text("long ", std::to_string(k));
    }
    xqincp(g.minsiz, vqinc3::mmel, "MMEL", errmes);
    const std::int32_t want = std::max(g.grown, 1);
    EXPECT_EQ(vqinc3::mmel, want) << g.capacity << "/" << g.minsiz;
    ASSERT_GE(vqinc3::stel.size(), want);
    ASSERT_EQ(vqinc3::longstel.size(), vqinc3::stel.size());
    for (std::int32_t k = 1; k <= g.grown; ++k) {
      EXPECT_EQ(vqinc3::stel(k).trim_str(), k <= g.capacity ? cat_text("e", std::to_string(k)) : "") << k;
      EXPECT_EQ(vqinc3::longstel(k).trim_str(), k <= g.capacity ? cat_text("long ", std::to_string(k)) : "") << k;
    }
    vqinc3::reset_for_tests();
  }
}

// The half-as-much rule would give 6 here; this store takes twice the request, 2 * 6 = 12, and
// must keep its four values.
TEST_F(SetStores, IndexValueStackAsksForTwiceTheRoom) {
  vqinc3::xqaiinsvsk("p", 4, 4, errmes);
  for (std::int32_t k = 1; k <= 4; ++k) vqinc3::iins_values_stack(k) = k * 7;
  xqincp(6, vqinc3::dim_iins_values_stack, "Dim_IINS_Values_Stack", errmes);
  EXPECT_EQ(vqinc3::dim_iins_values_stack, 12);
  for (std::int32_t k = 1; k <= 4; ++k) EXPECT_EQ(vqinc3::iins_values_stack(k), k * 7);
}

// Names are matched with their case, and each routine accepts just its own stores: DSSMP is
// refused by xqincp and MMEL by xqincpi8.
TEST_F(SetStores, RefusalsStopAsProgramErrors) {
  struct Row {
    std::string dname;
    bool stale;  // curval out of step with the capacity field
    bool eight;  // xqincpi8
    std::string text;
  };
  const Row rows[] = {
      {"dssmp", false, true, "E-Unexpected DNAME 'dssmp'"},
      {"MMEL", false, true, "E-Unexpected DNAME 'MMEL'"},
      {"DSSMP", false, false, "E-Unexpected DNAME 'DSSMP'"},
      {"mmel", false, false, "E-Unexpected DNAME 'mmel'"},
      {"DSSMP", true, true, "E-curval/DSSMP problem"},
      {"MMEL", true, false, "E-curval/MMEL problem"},
      {"Dim_IINS_Values_Stack", true, false, "E-curval/Dim_IINS_Values_Stack problem"},
  };
  for (const Row& r : rows) {
    cap.out.clear();
    // Both starting values lie below the 10 asked for, so the early return for room already there
    // is not taken and the checks are reached.
    const std::int32_t curval = r.stale ? 3 : 0;
    const int status = stops([&] {
      if (r.eight)
        xqincpi8(10, curval, r.dname, errmes);
      else
        xqincp(10, curval, r.dname, errmes);
    });
    EXPECT_EQ(status, 4) << r.text;
    EXPECT_NE(out().find(r.text), std::string::npos) << out();
  }
  // Room already there: nothing is checked.
  EXPECT_EQ(stops([&] { xqincp(3, 3, "nonsense", errmes); }), -1);
}

}  // namespace
