// Groups m00175 to m00177: the land-use nest's level sets from the table c01029 (an exact sum of 1.0
// makes an input a member), no membership rewrite on a pass that reserves no room, the nest values
// bottom up, and the cost shares (summing to 1, zero over zero the default, a cancelling sum code 4).
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <tuple>

#include "model/formulas/environment_forms.hpp"
#include "model/formulas/environment_groups.hpp"
#include "tests/model/formulas/environment_instance.hpp"

namespace {

using namespace fenmor_c14;
using environment_forms::Level;
using environment_test::calls;

// What the set statement of a level's set does with the membership its set formula wrote (on a pass
// that builds sets): the member positions in place, the member count the set's size.
struct LevelSet {
  std::int32_t set, map, parent;
};
std::map<std::int32_t, LevelSet>& level_sets() {
  static std::map<std::int32_t, LevelSet> m = [] {
    std::map<std::int32_t, LevelSet> v;
    for (std::int32_t n = 9; n >= 1; --n) {
      const Level lv{n};
      v[lv.sub_statement() - 1] = {lv.sub_set(), lv.sub_in_872(), 872};
      v[lv.inp_statement() - 1] = {lv.inp_set(), lv.inp_in_875(), 875};
    }
    return v;
  }();
  return m;
}
void building_xqst(std::string_view, std::int32_t igno, bool, ErrorText&) {
  calls.push_back("xqst " + std::to_string(igno));
  const auto it = level_sets().find(igno);
  if (it == level_sets().end() || !vqinc1::prelim || jqxqcom1::doig(igno + 1)(1) == 'n') return;
  const auto& s = it->second;
  const std::int64_t p = jqxqcom1::ssmpst(s.map);
  const std::int32_t n = jqxqcom1::ssz(s.parent);
  std::int32_t m = 0;
  for (std::int32_t i = 1; i <= n; ++i)
    if (vqinc6::ssmp(p + i - 1) == 1) vqinc6::ssmp(p + m++) = i;
  for (std::int32_t i = m + 1; i <= n; ++i) vqinc6::ssmp(p + i - 1) = 0;
  jqxqcom1::ssz(s.set) = m;
  vqinc6::nssmp += m;
}

class CetNest : public environment_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    formula_services::services.xqst = &building_xqst;
    for (std::int32_t n = 9; n >= 1; --n) jqxqcom1::ssz(Level{n}.sub_set()) = jqxqcom1::ssz(Level{n}.inp_set()) = 0;
  }
  // The members of a level's set after its set statement: positions in the parent set.
  static std::vector<std::int64_t> members(std::int32_t set, std::int32_t map) {
    return entries(map, jqxqcom1::ssz(set));
  }
  static std::vector<std::int64_t> inputs(std::int32_t n) { return members(Level{n}.inp_set(), Level{n}.inp_in_875()); }
  static std::vector<std::int64_t> subnest(std::int32_t n) { return members(Level{n}.sub_set(), Level{n}.sub_in_872()); }
};

using V = std::vector<std::int64_t>;

// Three inputs and three subnests: rows of 0/1 give the sets; 1.0000001 is no member.
TEST_F(CetNest, LevelSetsFromTheTable) {
  jqxqcom1::ssz(872) = jqxqcom1::ssz(875) = 3;
  jqxqcom1::ssz(870) = jqxqcom1::ssz(45) = 0;
  environment_test::allocate_environment();
  const float rows[3][3] = {{1, 0, 0}, {0, 1, 1}, {0, 0, 1.0000001F}};
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 3; ++s) c01029(i + 1, s + 1) = rows[i][s];
  vqinc1::prelim = true;
  environment_groups::m00175(args());
  for (std::int32_t n = 8; n >= 4; --n) {
    EXPECT_EQ(jqxqcom1::ssz(Level{n}.sub_set()), 0) << n;
    EXPECT_EQ(jqxqcom1::ssz(Level{n}.inp_set()), 0) << n;
  }
  environment_groups::m00176(args());
  EXPECT_EQ(subnest(3), V{3});
  EXPECT_EQ(inputs(3), V{2});
  EXPECT_EQ(subnest(2), V{2});
  EXPECT_EQ(inputs(2), V{2});
  EXPECT_EQ(subnest(1), V{1});
  EXPECT_EQ(inputs(1), V{1});
}

// A subnest set of two members (built elsewhere): halves that add up to 1.0 make a member.
TEST_F(CetNest, HalvesAddUpToMembership) {
  jqxqcom1::ssz(872) = jqxqcom1::ssz(875) = 3;
  jqxqcom1::ssz(870) = jqxqcom1::ssz(45) = 0;
  environment_test::allocate_environment();
  jqxqcom1::doig(Level{3}.sub_statement()) = "n";
  jqxqcom1::ssz(Level{3}.sub_set()) = 2;
  place(Level{3}.sub_in_872(), {1, 2, 0});
  const float rows[3][3] = {{0.5F, 0.5F, 0}, {1.0000001F, 0, 0}, {1, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 3; ++s) c01029(i + 1, s + 1) = rows[i][s];
  vqinc1::prelim = true;
  environment_groups::m00176(args());
  EXPECT_EQ(inputs(3), (V{1, 3}));
}

// m00175 on the preliminary pass reserves and writes each map; on a later pass it reserves nothing
// and leaves the maps (positions by then) as the set statements made them.
TEST_F(CetNest, M00175TwiceKeepsTheSetsOfThePassThatReserved) {
  jqxqcom1::ssz(872) = 8;
  jqxqcom1::ssz(875) = 3;
  environment_test::allocate_environment();
  c01029(1, 8) = 1.0F;
  c01029(2, 5) = 1.0F;
  c01029(3, 4) = c01029(3, 6) = 1.0F;
  vqinc1::prelim = true;
  environment_groups::m00175(args());
  EXPECT_EQ(count("xqincpi8"), 10);
  const auto first = vqinc6::nssmp;
  std::vector<V> after;
  for (std::int32_t n = 8; n >= 4; --n) {
    after.push_back(subnest(n));
    after.push_back(inputs(n));
  }
  EXPECT_EQ(after, (std::vector<V>{{8}, {1}, {7}, {}, {6}, {3}, {5}, {2}, {4}, {3}}));
  c01029(1, 8) = 0.0F;
  c01029(1, 7) = 1.0F;
  vqinc1::prelim = false;
  args().fstpas = false;
  calls.clear();
  const std::vector<std::int64_t> before(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + vqinc6::dssmp);
  environment_groups::m00175(args());
  EXPECT_EQ(count("xqincpi8"), 0);
  EXPECT_EQ(count("mem< "), 10);  // every set formula ran its frame
  EXPECT_EQ(vqinc6::nssmp, first);  // no set statement builds a set off the preliminary pass
  EXPECT_EQ(std::vector<std::int64_t>(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + vqinc6::dssmp), before);
}

// The nest valued bottom up: two inputs in subnest 2 (level 2), subnest 2 and one input in subnest 1
// (level 1); CETLANDVA of the subnests and CETLND_SUB of the last level.
TEST_F(CetNest, NestValuesBottomUp) {
  jqxqcom1::ssz(873) = 5;  // inputs 1-3, subnests 4 (level 2) and 5 (level 1)
  jqxqcom1::ssz(870) = 3;
  jqxqcom1::ssz(45) = 1;
  jqxqcom1::ssz(17) = 1;
  for (const std::int32_t n : {2, 1}) {
    jqxqcom1::ssz(Level{n}.inp_set()) = 2;
    jqxqcom1::ssz(Level{n}.sub_set()) = 1;
  }
  environment_test::allocate_environment();
  place(101, {2});
  place(3370, {1, 2, 3});
  place(3368, {1, 2, 1});
  place(35, {1});
  for (int a = 1; a <= 2; ++a) fenmor_c11::c00037(1, a, 2) = static_cast<float>(10 * a);
  // Level 2: CETINP2 = inputs 1, 2; CETSUB2 = element 4. Level 1: CETINP1 = input 3 and element 4.
  place(Level{2}.inp_in_873(), {1, 2});
  place(Level{2}.sub_in_873(), {4});
  place(Level{1}.inp_in_873(), {3, 4});
  place(Level{1}.sub_in_873(), {5});
  for (std::int32_t ig = 10541; ig <= 10561; ig += 4) jqxqcom1::doig(ig) = "n";  // keep the levels above
  vqinc1::prelim = true;
  environment_groups::m00176(args());
  environment_groups::m00177(args());
  // EVFB(1, a, 2) = 10 a: inputs 1, 2, 3 take 10, 20, 10.
  EXPECT_EQ(c01031(1, 2), 10.0F);
  EXPECT_EQ(c01031(2, 2), 20.0F);
  EXPECT_EQ(c01031(4, 2), 30.0F);
  EXPECT_EQ(c01031(5, 2), 40.0F);
  EXPECT_EQ(c01032(1), 40.0F);
  EXPECT_EQ(c01040(1, 1), static_cast<float>(10.0 / 30.0));
  EXPECT_EQ(c01041(2, 1), static_cast<float>(30.0 / 40.0));
}

// Cost shares of one level sum to 1; all zero values take zdzval 0 (counted); values cancelling
// to a zero sum fail with code 4 and store 1.0; the levels run on every pass.
TEST_F(CetNest, CostShares) {
  jqxqcom1::ssz(873) = 6;
  jqxqcom1::ssz(45) = 1;
  jqxqcom1::ssz(877) = 3;
  jqxqcom1::ssz(879) = 2;
  jqxqcom1::ssz(881) = 1;
  environment_test::allocate_environment();
  place(101, {2});
  place(3378, {1, 2, 3});
  place(3382, {4, 5});
  place(3386, {6});
  const float va[] = {1, 2, 5, 3, -3, 0};
  for (int e = 0; e < 6; ++e) c01031(e + 1, 2) = va[e];
  args().fstpas = false;
  vqinc1::zdzval = 9.0F;
  environment_groups::m00177(args());
  EXPECT_EQ(c01033(1, 1), 0.125F);
  EXPECT_EQ(c01033(3, 1), 0.625F);
  EXPECT_EQ(std::accumulate(&c01033(1, 1), &c01033(1, 1) + 3, 0.0), 1.0);
  EXPECT_EQ(code_of(10597), 0);
  EXPECT_EQ(code_of(10601), 4);
  EXPECT_EQ(c01034(1, 1), 1.0F);
  EXPECT_EQ(c01034(2, 1), 1.0F);
  EXPECT_EQ(c01035(1, 1), 0.0F);
  EXPECT_TRUE(called("jqedz 1 0 0 0 fm"));
  EXPECT_EQ(count("xq1mf"), 0);
  EXPECT_FALSE(called("mem< 10579"));  // the level values are gated
}

}  // namespace
