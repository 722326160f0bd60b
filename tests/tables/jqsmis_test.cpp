// The subset relation test: direct relations, chains under the shared stack's name only, cycles,
// post-simulation relations, relations never followed, the order of chains and the stack's room.
#include "tables/jqsmis.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/hooks.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

enum : std::int32_t { A = 1, B, C, D, E, X };

class SubsetTest : public tables_test::TablesTest {
 protected:
  // Relations in table order, each "n" unless flagged.
  void relations(const std::vector<std::pair<std::int32_t, std::int32_t>>& rels, const std::vector<std::int32_t>& postsim = {}) {
    ErrorText e;
    allss("p", 20, e);
    numss = static_cast<std::int32_t>(rels.size());
    for (std::int32_t r = 1; r <= numss; ++r) {
      ssltsn(r) = rels[static_cast<std::size_t>(r - 1)].first;
      ssbgsn(r) = rels[static_cast<std::size_t>(r - 1)].second;
      sspostsim(r) = "n";
    }
    for (std::int32_t r : postsim) sspostsim(r) = "y";
  }
  struct Answer {
    bool answer = false;
    std::int32_t level = -7;
    std::vector<std::int32_t> chain;  // the stack entries after the skip, up to the level
  };
  Answer ask(std::int32_t s1, std::int32_t s2, bool ignore = true, std::string_view name = kqbas1_variables::mssdec_name,
             std::int32_t dssdc = 10, std::int32_t skip = 2) {
    Answer a;
    stack.allocate(dssdc > 0 ? dssdc : 1);
    stack.fill(-1);
    const FArray<std::int32_t, 1>& small = ssltsn;
    const FArray<std::int32_t, 1>& big = ssbgsn;
    jqsmis(s1, s2, ignore, mmnss, numss, small.view(), big.view(), a.answer, a.level, dssdc, name, skip, stack.view(),
           errmes);
    if (a.answer)
      for (std::int32_t k = 1; k <= a.level; ++k) a.chain.push_back(stack(skip + k));
    return a;
  }
  using Chain = std::vector<std::int32_t>;
  FArray<std::int32_t, 1> stack;
  ErrorText errmes;
};

TEST_F(SubsetTest, SameSetDirectRelationsAndChains) {
  // 1: A-X, 2: X-C, 3: C-D, 4: A-B, 5: B-E, 6: E-D, 7: A-C
  relations({{A, X}, {X, C}, {C, D}, {A, B}, {B, E}, {E, D}, {A, C}});
  const struct {
    std::int32_t s1, s2;
    std::string_view name;
    bool answer;
    std::int32_t level;
    Chain chain;
  } cases[] = {
      {B, B, kqbas1_variables::mssdec_name, true, 0, {}},
      {A, C, kqbas1_variables::mssdec_name, true, 1, {7}},  // the relation, whatever chains exist
      {A, C, "MSSDEC declared locally in JQSSS", true, 1, {7}},
      {X, D, kqbas1_variables::mssdec_name, true, 2, {2, 3}},
      {X, D, "MSSDEC declared locally in JQSSS", false, -7, {}},
      {A, D, kqbas1_variables::mssdec_name, true, 3, {1, 2, 3}},  // first in depth-first order
      {A, E, kqbas1_variables::mssdec_name, true, 2, {4, 5}},
      {D, A, kqbas1_variables::mssdec_name, false, -7, {}},
      {C, E, kqbas1_variables::mssdec_name, false, -7, {}},
  };
  for (const auto& c : cases) {
    const Answer a = ask(c.s1, c.s2, true, c.name);
    EXPECT_EQ(a.answer, c.answer) << c.s1 << " " << c.s2 << " " << c.name;
    EXPECT_EQ(a.level, c.level) << c.s1 << " " << c.s2 << " " << c.name;
    EXPECT_EQ(a.chain, c.chain) << c.s1 << " " << c.s2 << " " << c.name;
    EXPECT_EQ(stack(2), -1);  // nothing below the skip is touched
  }
  // The same set is a subset of itself even with an empty table.
  numss = 0;
  EXPECT_TRUE(ask(C, C).answer);
}

TEST_F(SubsetTest, CyclesEndTheSearch) {
  relations({{A, B}, {B, A}, {B, C}, {C, B}});
  EXPECT_FALSE(ask(A, D).answer);
  const Answer a = ask(A, C);
  EXPECT_TRUE(a.answer);
  EXPECT_EQ(a.chain, (Chain{1, 3}));
}

TEST_F(SubsetTest, PostSimulationRelationsAndRelationsNotFollowed) {
  // 1: A-B (post-simulation), 2: B-C, 3: A-0, 4: A-D, 5: D-C, 6: 0-E
  relations({{A, B}, {B, C}, {A, 0}, {A, D}, {D, C}, {0, E}}, {1});
  EXPECT_FALSE(ask(A, B, true).answer);
  EXPECT_TRUE(ask(A, B, false).answer);
  EXPECT_EQ(ask(A, C, true).chain, (Chain{4, 5}));
  EXPECT_EQ(ask(A, C, false).chain, (Chain{1, 2}));
  EXPECT_TRUE(ask(A, 0, true, "local").answer);  // a direct test still matches big set 0
  EXPECT_FALSE(ask(A, E).answer);                // but a chain never goes through it
}

// The flags are asked through the tables' hook; a bad flag stops the run there.
TEST_F(SubsetTest, FlagsComeThroughTheHook) {
  relations({{A, B}});
  sspostsim(1) = "q";
  EXPECT_EQ(status_of([&] { ask(A, B, true); }), 4);
  EXPECT_TRUE(error_says("JQSSSP", "E-Invalid value for SSPOSTSIM")) << cap.out;
  // Without skipping no flag is asked.
  EXPECT_TRUE(ask(A, B, false).answer);
}

TEST_F(SubsetTest, TheStackMustHoldTheChain) {
  relations({{A, B}, {B, C}, {C, D}});
  // The direct answer needs one entry past the skip.
  EXPECT_EQ(status_of([&] { ask(A, B, true, "DSSDECN", 2, 2); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'DSSDECN'.)"), std::string::npos) << cap.out;
  EXPECT_TRUE(ask(A, B, true, "DSSDECN", 3, 2).answer);
  // A chain of three relations does not fit four entries after a skip of two.
  cap.out.clear();
  EXPECT_EQ(status_of([&] { ask(A, D, true, kqbas1_variables::mssdec_name, 4, 2); }), 4);
  EXPECT_NE(cap.out.find("(Parameter problem with 'MSSDEC declared in KQBAS1'.)"), std::string::npos) << cap.out;
  EXPECT_EQ(ask(A, D, true, kqbas1_variables::mssdec_name, 5, 2).level, 3);
}

TEST_F(SubsetTest, ChainStepRefusesANegativeLevelAndCreatesMissingFlags) {
  relations({{A, B}});
  sspostsim.deallocate();
  std::int32_t curlev = 0;
  bool found = false;
  stack.allocate(3);
  const FArray<std::int32_t, 1>& small = ssltsn;
  const FArray<std::int32_t, 1>& big = ssbgsn;
  jqsmns(A, curlev, true, mmnss, numss, small.view(), big.view(), 3, "S", 0, stack.view(), found, errmes);
  EXPECT_TRUE(found);
  EXPECT_EQ(curlev, 1);
  ASSERT_TRUE(sspostsim.allocated());
  EXPECT_EQ(sspostsim(1).trim_str(), "n");
  curlev = -1;
  EXPECT_EQ(status_of([&] {
              jqsmns(A, curlev, true, mmnss, numss, small.view(), big.view(), 3, "S", 0, stack.view(), found, errmes);
            }),
            4);
  EXPECT_TRUE(error_says("JQSMNS", "E-CURLEV must not be negative")) << cap.out;
}

}  // namespace
