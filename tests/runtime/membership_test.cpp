// Membership functions from condensation on a tool-made model: values by name, the identity,
// empty sets, growth of the value store, the pass rules, the range form and the value check.
#include "runtime/sets/membership.hpp"

#include <gtest/gtest.h>

#include "runtime/services/services_standins.hpp"
#include "runtime/sets/mapping_standins.hpp"
#include "tests/runtime/mappings_fixture.hpp"

namespace {

using mappings_test::MappingsTest;
using Values = std::vector<std::int32_t>;

const char* const mf_model = R"(
set AA elements usa EU CHN
set BB elements USA ROW EU
set EMP size 0
mf AA to BB
mf AA to AA
mf EMP to BB
mf BB to AA
)";

class Membership : public MappingsTest {
 protected:
  void load() {
    model(mf_model);
    ASSERT_EQ(run_program(1, 3), -1) << out();
    jqxqcom1::stelst(3) = "k";  // the empty set's names are known: there are none
    cap.out.clear();
  }
  static Values function(std::int32_t m) {
    using namespace jqxqcom1;
    Values v;
    for (std::int32_t j = 1; j <= ssz(mfdomain(m)); ++j) v.push_back(mfvaluesarray(mfskippos(m) + j));
    return v;
  }
  int compute(std::int32_t m) { return stops([&] { xq1mf(statement("mf", m), xqrun1::fstpas, errmes); }); }
};

TEST_F(Membership, ValuesArePositionsByNameTheIdentityOrNothing) {
  load();
  for (std::int32_t m = 1; m <= 3; ++m) ASSERT_EQ(compute(m), -1) << out();
  EXPECT_EQ(function(1), (Values{1, 3, 0}));
  EXPECT_EQ(function(2), (Values{1, 2, 3}));
  EXPECT_EQ(jqxqcom1::mfskippos(3), 6);  // the empty function: offset at the fill level
  EXPECT_EQ(jqxqcom1::topmfvaluesarray, 6);
  EXPECT_TRUE(said(" Membership function from \"AA\" to \"BB\""));
  // Computed again (the first pass after the preliminary one): a new block, the offset names it.
  vqinc1::prelim = false;
  xqrun1::fstpas = true;
  ASSERT_EQ(compute(1), -1);
  EXPECT_EQ(jqxqcom1::mfskippos(1), 6);
  EXPECT_EQ(function(1), (Values{1, 3, 0}));
}

TEST_F(Membership, TheValueStoreGrowsToTheNeedAndTwentyMore) {
  load();
  using namespace jqxqcom1;
  for (std::int32_t k = 1; k <= 8; ++k) mfvaluesarray(k) = 100 + k;
  topmfvaluesarray = 8;
  // A five-element domain (the identity needs no names): the store of 10 becomes 33.
  ssz(1) = 5;
  ASSERT_EQ(dimmfvaluesarray, 10);
  ASSERT_EQ(compute(2), -1) << out();
  EXPECT_EQ(dimmfvaluesarray, 33);
  for (std::int32_t k = 1; k <= 8; ++k) EXPECT_EQ(mfvaluesarray(k), 100 + k);
  EXPECT_EQ(function(2), (Values{1, 2, 3, 4, 5}));
  EXPECT_EQ(mfvaluesarray(14), -1);
}

TEST_F(Membership, ThePassesAndSwitchesDecideWhatIsComputed) {
  struct Row {
    bool prelim, fstpas, converted;
    char postsim;
    bool postsim1;
    bool computed;
  };
  const Row rows[] = {
      {true, false, false, 'n', false, true},  {false, true, false, 'n', false, true},
      {false, false, false, 'n', false, false}, {false, false, false, 'y', true, true},
      {false, false, false, 'y', false, false}, {true, false, true, 'n', false, false},
  };
  for (const Row& r : rows) {
    load();
    vqinc1::prelim = r.prelim;
    xqrun1::fstpas = r.fstpas;
    jqxqcom1::haveconvertediinstosums = r.converted;
    psimmod1::postsimpass1 = r.postsim1;
    jqxqcom1::igpostsim(statement("mf", 1)) = std::string(1, r.postsim);
    ASSERT_EQ(compute(1), -1) << out();
    EXPECT_EQ(jqxqcom1::topmfvaluesarray, r.computed ? 3 : 0) << r.prelim << r.fstpas << r.converted << r.postsim;
    EXPECT_EQ(said("Membership function"), r.computed);
    psimmod1::postsimpass1 = false;
    fresh_row();
  }
}

TEST_F(Membership, TheRangeFormComputesEveryFunctionOfThisProgramInTheFirstPass) {
  load();
  vqinc1::prelim = false;
  xqrun1::fstpas = true;
  jqxqcom1::mfneededforxqorvq(3) = "g";  // for the interpreting program only
  ASSERT_EQ(stops([&] { xq1mf(-statement("mf", 1), true, errmes); }), -1) << out();
  EXPECT_TRUE(said(" [Calculating membership functions from condensation.]"));
  EXPECT_TRUE(said(" [End of membership functions from condensation.]"));
  EXPECT_EQ(function(4), (Values{1, 0, 2}));
  EXPECT_EQ(jqxqcom1::topmfvaluesarray, 9);  // functions 1, 2 and 4
  EXPECT_FALSE(said("from \"EMP\""));
  // The first statement of the range must be a mapping statement.
  EXPECT_EQ(stops([&] { xq1mf(-1, true, errmes); }), 4);
  EXPECT_TRUE(said("E-Expect MF"));
}

TEST_F(Membership, ACodomainWithoutKnownNamesIsAProgramError) {
  load();
  jqxqcom1::stelst(2) = "u";
  EXPECT_EQ(compute(1), 4);
  EXPECT_TRUE(said("E-Element names of set not known")) << out();
  fresh_row();
  load();
  jqxqcom1::stelst(1) = "u";
  EXPECT_EQ(compute(1), 4);
  EXPECT_TRUE(said("E-Expect known elements")) << out();
}

TEST_F(Membership, TheCheckStopsAtTheFirstValueOutsideTheCodomain) {
  load();
  ASSERT_EQ(compute(1), -1);
  cap.out.clear();
  ASSERT_EQ(stops([&] { xqchmf(1, false, errmes); }), -1) << out();
  const std::string line = " [Checking values of MF function from 1 \"AA\" to 2 \"BB\".]";
  EXPECT_TRUE(said(line));
  jqxqcom1::mfvaluesarray(jqxqcom1::mfskippos(1) + 2) = 4;
  cap.out.clear();
  EXPECT_EQ(stops([&] { xqchmf(1, false, errmes); }), 4);
  EXPECT_EQ(out().find(line, out().find(line) + 1) != std::string::npos, true) << out();  // the line twice
  EXPECT_TRUE(said("E-MF value out of range"));
  fresh_row();
  load();
  jqxqcom1::mfpostsim(1) = "y";
  EXPECT_EQ(stops([&] { xqchmf(-1, true, errmes); }), 4);
  EXPECT_TRUE(said("E-Expect MFPostsim=n, got y"));
}

}  // namespace
