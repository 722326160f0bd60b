// Tests of the variable arrays by number: every variable's shape at distinct set sizes, repeated
// allocation, release and allocation again, failed allocations and their labels, views by number
// through the slot of the array's rank, and numbers outside the store.
#include "model/store/var_store.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "model/store/gen/fenmor_v11.hpp"
#include "model/store/gen/fenmor_v12.hpp"
#include "tests/support/store_fixture.hpp"

namespace {

using test_support::StoreShape;

// Every variable by shape: rank, the sets of its dimensions (0: fixed at 1:1), its numbers.
const std::vector<StoreShape> variable_shapes = {
    {0, {}, {1, 2, 3, 65, 66, 176, 191, 192, 193, 194, 206, 210, 216, 225, 233, 244, 245, 257, 258, 259, 260, 318, 319, 328, 355, 356, 367, 370, 371, 377, 378}},
    {1, {1}, {42, 43, 44, 45, 51, 52, 53, 54, 55, 56, 57, 58, 59, 89, 94, 100, 104, 107, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 131, 140, 141, 166, 172, 173, 174, 175, 177, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 197, 198, 200, 201, 202, 203, 204, 205, 214, 218, 223, 227, 232, 234, 239, 240, 241, 242, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 307, 309, 310, 311, 379, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418}},
    {1, {5}, {88, 93, 99, 103, 106}},
    {1, {35}, {92}},
    {1, {6}, {102}},
    {1, {3}, {135, 136}},
    {1, {2}, {138, 139, 209, 211, 212, 215, 219, 220, 224, 228, 229, 300}},
    {1, {113}, {213, 221}},
    {1, {101}, {230}},
    {1, {20}, {246, 248, 250, 270, 273, 274, 275, 351, 352, 361, 365, 369}},
    {1, {22}, {256}},
    {1, {39}, {303}},
    {1, {43}, {304, 308}},
    {1, {41}, {312, 313, 314, 315, 316, 317}},
    {1, {895}, {324, 325, 326}},
    {1, {902}, {353, 354, 374, 375}},
    {1, {906}, {357, 366}},
    {1, {904}, {376}},
    {1, {103}, {392, 397}},
    {2, {2, 1}, {6, 8, 20, 21, 22, 23, 24, 27, 28, 29, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 64, 70, 71, 72, 73, 110, 125, 126, 127, 128, 129, 130, 143, 145, 147, 148, 149, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 164, 165, 195, 196, 208, 217, 222, 226, 231, 235, 236, 237, 238, 243, 261, 323}},
    {2, {3, 1}, {50}},
    {2, {6, 1}, {63}},
    {2, {5, 1}, {74, 75, 76, 77, 78, 79, 80, 81, 82, 87, 90, 91, 101, 108, 109, 207, 252, 306}},
    {2, {35, 1}, {98}},
    {2, {10, 1}, {167, 168}},
    {2, {0, 1}, {178}},
    {2, {5, 20}, {247, 249}},
    {2, {35, 5}, {251}},
    {2, {159, 20}, {264, 265, 267}},
    {2, {2, 20}, {266, 268, 269, 271, 272, 276, 288, 289, 295, 296, 297, 298, 299}},
    {2, {16, 1}, {301, 302}},
    {2, {873, 45}, {320, 321, 322}},
    {2, {895, 1}, {327}},
    {2, {96, 1}, {334, 336, 386, 387}},
    {2, {898, 1}, {343, 346}},
    {2, {96, 20}, {347, 349}},
    {2, {95, 20}, {348, 350}},
    {2, {86, 20}, {358, 368}},
    {2, {96, 902}, {372}},
    {2, {95, 902}, {373}},
    {2, {99, 103}, {394, 398, 399}},
    {3, {89, 92, 1}, {4, 5, 337, 338, 339, 381, 382, 383, 384, 385}},
    {3, {2, 5, 1}, {7, 9, 10, 11, 17, 18, 19, 60, 61, 150, 151, 152, 153}},
    {3, {6, 5, 1}, {12, 13, 14, 15, 16, 62, 86, 105, 170, 171, 199}},
    {3, {2, 99, 1}, {25, 26, 30, 31}},
    {3, {2, 1, 1}, {46, 47, 48, 49, 132, 133, 144, 146, 262}},
    {3, {2, 96, 1}, {67, 68, 69}},
    {3, {35, 5, 1}, {83, 84, 85, 95, 96, 97}},
    {3, {11, 5, 1}, {169}},
    {3, {35, 5, 20}, {253}},
    {3, {2, 5, 20}, {254, 287, 291, 292, 293, 294}},
    {3, {17, 157, 1}, {255}},
    {3, {6, 5, 20}, {290}},
    {3, {5, 17, 1}, {305}},
    {3, {86, 96, 1}, {335}},
    {3, {86, 92, 20}, {360, 364}},
    {3, {89, 92, 20}, {362}},
    {3, {2, 99, 103}, {391, 393}},
    {3, {99, 98, 103}, {395, 400}},
    {4, {3, 2, 1, 1}, {134, 137, 142}},
    {4, {149, 158, 1, 1}, {263}},
    {4, {86, 89, 92, 1}, {329, 330, 331, 332, 333, 341, 342}},
    {4, {86, 89, 92, 20}, {340, 359, 363, 380}},
    {4, {86, 89, 898, 1}, {344, 345}},
    {4, {2, 99, 98, 103}, {388, 389, 390, 396}},
};

const store_registry::entry& var(std::int32_t n) { return *store_registry::find(fenmor_store::registry.variables, n); }

class VarStore : public test_support::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    distinct_sizes(variable_shapes);
    build_variable_table();
  }

  // The variable table of the shapes: each variable's arguments are the sets of its shape (the
  // fixed dimension through a set of size 1).
  static void build_variable_table() {
    using namespace jqxqcom1;
    ErrorText e;
    allvc(418, e);
    numvc = 418;
    std::vector<std::int32_t> list;
    for (std::int32_t n = 1; n <= 418; ++n) {
      const StoreShape& s = shape_of(n);
      vcnind(n) = s.rank;
      vcstnp(n) = static_cast<std::int32_t>(list.size()) + 1;
      for (std::int32_t k : s.sets) list.push_back(k > 0 ? k : unit_set);
    }
    vcstn.allocate(static_cast<std::int64_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) vcstn(static_cast<std::int64_t>(i) + 1) = list[i];
  }
  static const StoreShape& shape_of(std::int32_t n) {
    for (const StoreShape& s : variable_shapes)
      for (std::int32_t m : s.members)
        if (m == n) return s;
    ADD_FAILURE() << "no shape for " << n;
    return variable_shapes.front();
  }
  static void allocate_all() {
    ErrorText errmes;
    fenmor_v5::ssalvc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes);
    EXPECT_TRUE(errmes.blank());
  }
  static std::int32_t allocated_count() {
    std::int32_t n = 0;
    for (const store_registry::entry& e : fenmor_store::registry.variables.entries) n += store_registry::is_allocated(e);
    return n;
  }
};

// Every variable once; the store holds an entry for each.
TEST_F(VarStore, MemberTableCoversEveryVariableOnce) {
  std::set<std::int32_t> seen;
  for (const StoreShape& s : variable_shapes) {
    EXPECT_EQ(s.sets.size(), static_cast<std::size_t>(s.rank));
    for (std::int32_t m : s.members) EXPECT_TRUE(seen.insert(m).second) << m;
  }
  ASSERT_EQ(seen.size(), 418u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 418);
}

// Rank and every extent of all 418 arrays at distinct set sizes.
TEST_F(VarStore, EveryVariableTakesItsShapeAtTheCurrentSetSizes) {
  allocate_all();
  for (const StoreShape& s : variable_shapes)
    for (std::int32_t n : s.members) {
      EXPECT_EQ(test_support::array_rank(var(n)), static_cast<std::size_t>(std::max(s.rank, 1))) << n;
      EXPECT_EQ(test_support::store_extents(var(n)), expected_extents(s)) << n;
    }
  EXPECT_EQ(allocated_count(), 418);
}

// Scalars, a shape repeating a set, the fixed dimension and an empty set.
TEST_F(VarStore, ScalarsRepeatedSetsFixedDimensionAndEmptySet) {
  using jqxqcom1::ssz;
  ssz(113) = 0;
  allocate_all();
  using S = std::vector<std::int64_t>;
  const std::pair<std::int32_t, S> cases[] = {
      {1, {1}},
      {2, {1}},
      {3, {1}},
      {4, {ssz(89), ssz(92), ssz(1)}},
      {134, {ssz(3), ssz(2), ssz(1), ssz(1)}},
      {178, {1, ssz(1)}},
      {213, {0}},
      {221, {0}},
  };
  for (const auto& [n, ext] : cases) {
    EXPECT_TRUE(store_registry::is_allocated(var(n))) << n;
    EXPECT_EQ(test_support::store_extents(var(n)), ext) << n;
  }
  EXPECT_EQ(fenmor_v11::v00213.size(), 0);
}

// A second call keeps every array, its bounds and values, and still makes the size check of
// every variable: with the checks refused and the stop returning, 418 refusals.
TEST_F(VarStore, SecondCallKeepsEveryArrayAndChecksEverySize) {
  allocate_all();
  fenmor_v11::v00004(2, 3, 1) = 7.5f;
  fenmor_v12::v00418(2) = -1.0f;
  std::vector<const void*> before;
  for (const store_registry::entry& e : fenmor_store::registry.variables.entries)
    before.push_back(test_support::store_data(e));
  const std::vector<std::int64_t> ext134 = test_support::store_extents(var(134));
  jqxqcom1::ssz(1) = 9;
  jqxqcom1::numvc = 0;
  termination_types::activate_error_handling("xqvqen1clos");
  cap.out.clear();
  ErrorText errmes;
  EXPECT_EQ(status_of([&] { fenmor_v5::ssalvc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }), -1);
  termination_types::deactivate_error_handling("xqvqen1clos");
  std::size_t refusals = 0;
  for (std::size_t at = cap.out.find("simulation = closure-only"); at != std::string::npos;
       at = cap.out.find("simulation = closure-only", at + 1))
    ++refusals;
  EXPECT_EQ(refusals, 418u);
  std::size_t k = 0;
  for (const store_registry::entry& e : fenmor_store::registry.variables.entries)
    EXPECT_EQ(test_support::store_data(e), before[k++]) << e.number;
  EXPECT_EQ(test_support::store_extents(var(134)), ext134);
  EXPECT_EQ(fenmor_v11::v00004(2, 3, 1), 7.5f);
  EXPECT_EQ(fenmor_v12::v00418(2), -1.0f);
}

// Release frees every array, twice in a row without a report; the next call allocates all again
// at the sizes of the moment.
TEST_F(VarStore, ReleaseTwiceThenAllocateAtNewSizes) {
  allocate_all();
  ErrorText errmes;
  fenmor_v6::ssdavc(errmes);
  EXPECT_EQ(allocated_count(), 0);
  cap.out.clear();
  fenmor_v6::ssdavc(errmes);
  EXPECT_EQ(allocated_count(), 0);
  EXPECT_TRUE(cap.out.empty()) << cap.out;
  EXPECT_TRUE(errmes.blank());
  jqxqcom1::ssz(1) = 6;
  jqxqcom1::ssz(89) = 1;
  allocate_all();
  EXPECT_EQ(allocated_count(), 418);
  EXPECT_EQ(test_support::store_extents(var(4)), (std::vector<std::int64_t>{1, jqxqcom1::ssz(92), 6}));
  EXPECT_EQ(test_support::store_extents(var(418)), (std::vector<std::int64_t>{6}));
}

// A memory request not granted stops with the piece's label and 5014; the variables before are
// allocated. When the stop returns, the failed variable stays unallocated and the later ones are
// allocated.
TEST_F(VarStore, FailedAllocationStopsWithThePieceLabel) {
  const std::pair<std::int32_t, std::string_view> cases[] = {{250, "SSALVC1"}, {301, "SSALVC2"}};
  for (const auto& [n, label] : cases) {
    store_registry::reset_for_tests(fenmor_store::registry);
    store_alloc::fail_request = n;  // the nth request: variable n
    ErrorText errmes;
    expect_stop([&] { fenmor_v5::ssalvc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }, label,
                insufficient, 1);
    EXPECT_NE(cap.out.find("IOSTAT value is 5014"), std::string::npos) << cap.out;
    EXPECT_TRUE(store_registry::is_allocated(var(n - 1))) << n;
    EXPECT_FALSE(store_registry::is_allocated(var(n))) << n;
    EXPECT_FALSE(store_registry::is_allocated(var(n + 1))) << n;

    store_registry::reset_for_tests(fenmor_store::registry);
    store_alloc::fail_request = n;
    termination_types::activate_error_handling("xqvqen1clos");
    EXPECT_EQ(status_of([&] { fenmor_v5::ssalvc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }), -1) << n;
    termination_types::deactivate_error_handling("xqvqen1clos");
    EXPECT_FALSE(store_registry::is_allocated(var(n))) << n;
    EXPECT_EQ(allocated_count(), 417) << n;
  }
}

// A byte count beyond signed 64 bits stops before memory is asked for: the element count
// (2.56e18) still fits, its 4 bytes each do not. Every variable before 255 made one request.
TEST_F(VarStore, ByteCountBeyondSixtyFourBitsStops) {
  jqxqcom1::ssz(17) = 1600000000;
  jqxqcom1::ssz(157) = 1600000000;  // variable 255: 17, 157, 1
  store_alloc::fail_request = 1000;  // counts the requests, fails none here
  ErrorText errmes;
  expect_stop([&] { fenmor_v5::ssalvc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }, "SSALVC1",
              insufficient, 1);
  EXPECT_EQ(store_alloc::fail_request, 1000 - 254);
  EXPECT_TRUE(store_registry::is_allocated(var(254)));
  EXPECT_FALSE(store_registry::is_allocated(var(255)));
}

// A negative set size ends the run in the size check, before that variable's array.
TEST_F(VarStore, NegativeSetSizeStopsInTheSizeCheck) {
  jqxqcom1::ssz(10) = -1;  // variables 167 and 168 (10, 1)
  ErrorText errmes;
  expect_stop([&] { fenmor_v5::ssalvc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }, "XQCVSIZI8",
              "E-Set size should not be negative", 4, false);
  EXPECT_TRUE(store_registry::is_allocated(var(166)));
  EXPECT_FALSE(store_registry::is_allocated(var(167)));
}

// The lookup points only the slot of the array's rank at the whole array; every other slot of
// both sets keeps its dummy. Values pass both ways.
TEST_F(VarStore, LookupSetsOnlyTheSlotOfTheRank) {
  allocate_all();
  const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 1}, {3, 1}, {4, 3}, {134, 4}, {178, 2},
                                                          {300, 1}, {301, 2}, {392, 1}, {418, 1}};
  for (const auto& [n, slot] : cases)
    expect_only_slot([n](auto& cvrp, auto& cvdp, std::span<char> errmes) { fenmor_v3::ssvtp(n, cvrp, cvdp, errmes); },
                     var(n), slot);
  // Through the slot into the array and back.
  ErrorText e;
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  char errmes[70];
  fenmor_v3::ssvtp(4, cvrp, cvdp, errmes);
  EXPECT_EQ(cvrp.prvalues3.ubound(2), jqxqcom1::ssz(92));
  cvrp.prvalues3(2, 1, 2) = 4.25f;
  EXPECT_EQ(fenmor_v11::v00004(2, 1, 2), 4.25f);
  fenmor_v11::v00004(1, 2, 1) = -3.0f;
  EXPECT_EQ(cvrp.prvalues3(1, 2, 1), -3.0f);
  fenmor_v3::ssvtp(1, cvrp, cvdp, errmes);
  EXPECT_EQ(cvrp.prvalues1.lbound(1), 1);
  EXPECT_EQ(cvrp.prvalues1.ubound(1), 1);
}

// Before the allocation and after the release a lookup gives the empty view, no report.
TEST_F(VarStore, LookupOfAnUnallocatedArrayGivesTheEmptyView) {
  ErrorText errmes;
  for (int round = 1; round <= 2; ++round) {
    xqbas1::tpcsvcrpointers cvrp;
    xqbas1::tpcsvcdpointers cvdp;
    xqbas1::xqinitspv3(cvrp, errmes);
    cap.out.clear();
    fenmor_v3::ssvtp(4, cvrp, cvdp, std::span<char>(&errmes(1), ErrorText::size()));
    fenmor_v3::ssvtp(301, cvrp, cvdp, std::span<char>(&errmes(1), ErrorText::size()));
    EXPECT_EQ(cvrp.prvalues3.data(), nullptr) << round;
    EXPECT_EQ(cvrp.prvalues3.size(), 0) << round;
    EXPECT_EQ(cvrp.prvalues3.size(1), 0) << round;
    EXPECT_EQ(cvrp.prvalues2.data(), nullptr) << round;
    EXPECT_TRUE(cap.out.empty()) << cap.out;
    EXPECT_TRUE(errmes.blank());
    allocate_all();
    fenmor_v6::ssdavc(errmes);
  }
}

// Numbers outside the store or the piece's range stop under the routine's label; the text is
// cut to a short buffer and padded in a long one; when the stop returns the sets are untouched.
TEST_F(VarStore, NumbersOutsideTheRangesStop) {
  const std::pair<std::int32_t, std::string_view> cases[] = {{0, "SSVTP"}, {-1, "SSVTP"}, {419, "SSVTP"}};
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  for (const auto& [n, label] : cases) {
    char errmes[70];
    expect_stop([&] { fenmor_v3::ssvtp(n, cvrp, cvdp, errmes); }, label, "E-Unexpected VCNO", 1);
    EXPECT_EQ(std::string(errmes, 70), "E-Unexpected VCNO" + std::string(53, ' '));
  }
  char shorter[10];
  expect_stop([&] { fenmor_v31::ssvtp1(301, cvrp, cvdp, shorter); }, "SSVTP1", "E-Unexpect", 1);
  EXPECT_EQ(std::string(shorter, 10), "E-Unexpect");
  char errmes[70];
  expect_stop([&] { fenmor_v32::ssvtp2(300, cvrp, cvdp, errmes); }, "SSVTP2", "E-Unexpected VCNO", 1);

  ErrorText e;
  xqbas1::xqinitspv3(cvrp, e);
  const xqbas1::tpcsvcrpointers dummies = cvrp;
  termination_types::activate_error_handling("xqvqen1clos");
  EXPECT_EQ(status_of([&] { fenmor_v3::ssvtp(419, cvrp, cvdp, errmes); }), -1);
  termination_types::deactivate_error_handling("xqvqen1clos");
  for (std::int32_t k = 1; k <= 7; ++k)
    EXPECT_EQ(test_support::member_data(cvrp, k), test_support::member_data(dummies, k)) << k;
}

}  // namespace
