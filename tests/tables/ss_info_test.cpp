// Subset answers and element maps: composition of membership maps and set mappings, offsets,
// caching, positions out of range, maps not placed and intertemporal sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/ss_info.hpp"
#include "tables/vqinc6.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

enum : std::int32_t { A = 1, B, C, D, E, F, G, H, I };

// Values of mapping coefficient 1 (D to E), handed out by the store hook.
std::vector<std::int32_t> mapping_values;
void test_xqctp(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&,
                xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText&) {
  cvip.pivalues1 = FArrayView<std::int32_t, 1>(mapping_values.data(), {FBounds{1, static_cast<std::int64_t>(mapping_values.size())}});
}

class SubsetMaps : public tables_test::TablesTest {
 protected:
  // Sets A(2) in B(3) in C(5); A in D(3); mapping 1 from D to E(2); E in C; A in F(2), that map
  // not placed. Intertemporal G(3), H(5), I(3): G and H with stem "yr", I with stem "t".
  void SetUp() override {
    TablesTest::SetUp();
    ErrorText e;
    allst("p", 9, e);
    allss("p", 6, e);
    numst = 9;
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    const std::int32_t sizes[] = {2, 3, 5, 3, 2, 2, 3, 5, 3};
    for (std::int32_t s = 1; s <= 9; ++s) {
      stnam(s) = names[s - 1];
      ssz(s) = sizes[s - 1];
      sttp(s) = s >= G ? "i" : "n";
      stelst(s) = s >= G ? "i" : "k";
      stistm(s) = s == I ? "t" : "yr";
    }
    stist(G) = 2002;
    stist(H) = 2000;
    stist(I) = 2002;
    struct Rel {
      std::int32_t small, big;
      std::int64_t start;
    };
    const Rel rels[] = {{A, B, 1}, {B, C, 3}, {A, D, 6}, {E, C, 8}, {A, F, no_subset_map}};
    numss = 5;
    for (std::int32_t r = 1; r <= numss; ++r) {
      ssltsn(r) = rels[r - 1].small;
      ssbgsn(r) = rels[r - 1].big;
      ssmpst(r) = rels[r - 1].start;
      sspostsim(r) = "n";
    }
    vqinc6::allssm("p", 9, e);
    const std::int64_t maps[] = {3, 1, 2, 4, 5, 1, 3, 4, 1};
    for (std::int64_t k = 1; k <= 9; ++k) vqinc6::ssmp(k) = maps[k - 1];
    allcs(1, e);
    csmpdm(1) = D;
    csmpcd(1) = E;
    mapping_values = {1, 2, 2};
    tables_hooks::xqctp = &test_xqctp;
  }

  std::vector<std::int32_t> map_of(std::int32_t dom, std::int32_t cod, std::int32_t offset = 0,
                                   std::vector<std::int32_t> stmap = {}, std::vector<std::int32_t> offsets = {},
                                   const char* postsim = "n") {
    FArray<std::int32_t, 1> index_struct;
    ss_info::get_map_from_to(dom, cod, offset, stmap, offsets, postsim, numss, index_struct);
    return std::vector<std::int32_t>(index_struct.data(), index_struct.data() + index_struct.size());
  }
  bool subset(std::int32_t a, std::int32_t b, std::int32_t nssbefig) {
    bool answer = false;
    ss_info::a_subset_b(a, b, "n", nssbefig, answer);
    return answer;
  }
  using V = std::vector<std::int32_t>;
};

TEST_F(SubsetMaps, DirectRelationsAnswerSubsetQuestions) {
  struct Case {
    std::int32_t a, b, nssbefig;
    bool answer;
  };
  const Case cases[] = {{A, B, 2, true}, {B, A, 2, false}, {A, A, 2, false}, {A, C, 2, false},
                        {A, D, 2, false},  // relation 3 is not among the first 2
                        {A, D, 3, true},  {A, D, 1, true}};  // entered entries stay
  for (const auto& c : cases) EXPECT_EQ(subset(c.a, c.b, c.nssbefig), c.answer) << c.a << c.b << c.nssbefig;
  EXPECT_EQ(ss_info::nssbefchecked, 3);
  EXPECT_EQ(map_of(A, C), (V{5, 2}));  // a chain found by a map counts as an answer
  EXPECT_TRUE(subset(A, C, 3));
}

TEST_F(SubsetMaps, MapsComposeAndAreStored) {
  EXPECT_EQ(map_of(A, A), (V{1, 2}));
  EXPECT_EQ(map_of(A, B), (V{3, 1}));
  EXPECT_EQ(map_of(A, C), (V{5, 2}));
  vqinc6::ssmp(2) = 2;  // a later change of the placed map does not reach the stored one
  EXPECT_EQ(map_of(A, B), (V{3, 1}));
  EXPECT_EQ(map_of(A, C), (V{5, 2}));
}

TEST_F(SubsetMaps, MappingsAndOffsets) {
  struct Case {
    std::int32_t dom, cod, offset, offset1;
    V expect;
  };
  // A into D: (1, 3); mapping values (1, 2, 2) take D into E; E into C: (4, 1).
  const Case cases[] = {
      {A, C, 0, 0, {4, 1}},
      {A, C, 0, 1, {5, 2}},
      {A, E, 0, 0, {1, 2}},
      {A, E, -1, 0, {}},  // A's first element lands before D
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cod * 100 + c.offset * 10 + c.offset1);
    if (!c.expect.empty()) {
      EXPECT_EQ(map_of(c.dom, c.cod, c.offset, {1}, {c.offset1}), c.expect);
    } else {
      cap.out.clear();
      EXPECT_EQ(status_of([&] { map_of(c.dom, c.cod, c.offset, {1}, {c.offset1}); }), 1);
      EXPECT_NE(cap.out.find("(E-Argument out of range)"), std::string::npos) << cap.out;
    }
  }
}

TEST_F(SubsetMaps, PositionsOutsideTheTargetStop) {
  struct Case {
    const char* what;
    std::int32_t offset, offset1;
    V values;
  };
  const Case cases[] = {
      {"offset past the end of D", 1, 0, {1, 2, 2}},
      {"offset past the end of C", 0, 2, {1, 2, 2}},
      {"mapping value 0", 0, 0, {0, 2, 2}},
      {"mapping value past E", 0, 0, {3, 2, 2}},
      {"fewer mapping values than D has elements", 0, 0, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mapping_values = c.values;
    ss_info::reset_for_tests();
    cap.out.clear();
    EXPECT_EQ(status_of([&] { map_of(A, C, c.offset, {1}, {c.offset1}); }), 1);
    EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:get_map_from_to)"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(E-Argument out of range)"), std::string::npos) << cap.out;
    test_support::fresh_run_state();
    SetUp();
  }
}

TEST_F(SubsetMaps, UnrelatedOrUnplacedStop) {
  struct Case {
    const char* what;
    std::int32_t dom, cod;
    const char* line;
    const char* text;
  };
  const Case cases[] = {
      {"map not placed", A, F, nullptr, "(E-Subset map 5 not placed: A in F)"},
      {"not a subset", B, A, "%% B not subset of A", "(E-Not a subset [2])"},
      {"intertemporal, other stems", G, I, nullptr, "(E-Not a subset [1])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cap.out.clear();
    EXPECT_EQ(status_of([&] { map_of(c.dom, c.cod); }), 4);
    EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:compute_subset_map)"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find(c.text), std::string::npos) << cap.out;
    if (c.line) {
      EXPECT_NE(cap.out.find(c.line), std::string::npos) << cap.out;
    }
    test_support::fresh_run_state();
    SetUp();
  }
}

TEST_F(SubsetMaps, PostSimulationRelationsAndTheStoredMap) {
  sspostsim(2) = "y";  // B in C belongs to the post-simulation part
  EXPECT_EQ(map_of(A, C, 0, {}, {}, "y"), (V{5, 2}));
  EXPECT_EQ(map_of(A, C, 0, {}, {}, "n"), (V{5, 2}));  // stored: whatever the request
  ss_info::reset_for_tests();
  EXPECT_EQ(status_of([&] { map_of(A, C, 0, {}, {}, "n"); }), 4);
  EXPECT_NE(cap.out.find("(E-Not a subset [2])"), std::string::npos) << cap.out;
}

TEST_F(SubsetMaps, IntertemporalMaps) {
  // Same stems, no relation: by the first index values (G starts 2 after H).
  EXPECT_EQ(map_of(G, H), (V{3, 4, 5}));
  // A relation with its offset of the small set in the big one.
  numss = 6;
  ssltsn(6) = I;
  ssbgsn(6) = H;
  sspostsim(6) = "n";
  ssios(6) = 1;
  EXPECT_EQ(map_of(I, H), (V{2, 3, 4}));
  ss_info::reset_for_tests();
  ssios(6) = no_subset_map;
  EXPECT_EQ(status_of([&] { map_of(I, H); }), 4);
  EXPECT_NE(cap.out.find("(E-Intertemporal offset of subset relation 6 not known)"), std::string::npos) << cap.out;
}

TEST_F(SubsetMaps, RecordsStartEmptyAndAreShared) {
  ss_info_types::ss_info_type* info = nullptr;
  ss_info_types::ss_info_init(info);
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->is_ss);
  EXPECT_TRUE(info->map.empty());
  EXPECT_EQ(info->ref_count, 1);
  info->is_ss = true;
  ss_info_types::ss_info_init(info);  // the old record is released, a new one made
  EXPECT_FALSE(info->is_ss);
  ss_info_types::ss_info_type_release(info);
  EXPECT_EQ(info, nullptr);
}

}  // namespace
