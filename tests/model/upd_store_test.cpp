// Tests of the update arrays of the updated coefficients by number: every array's shape at
// distinct set sizes, the flag pass, repeated allocation, release and allocation again, failed
// allocations and their labels, views by number and numbers without an update array.
#include "model/store/upd_store.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "model/store/gen/fenmor_u11.hpp"
#include "model/store/gen/fenmor_u12.hpp"
#include "model/store/gen/fenmor_u14.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/store_fixture.hpp"

namespace {

using test_support::StoreShape;

// Every updated coefficient by shape: rank, the sets of its dimensions, its numbers.
const std::vector<StoreShape> update_shapes = {
    {0, {}, {2, 15, 277, 1022}},
    {1, {1}, {57, 75, 76, 105, 124, 130, 135, 136, 137, 181, 197, 260, 261, 998, 999, 1001, 1012, 1013, 1018, 1019, 1020, 1094}},
    {1, {43}, {1005}},
    {2, {2, 1}, {19, 20, 41, 42, 43, 44, 45, 46, 47, 49, 50, 51, 52, 53, 54, 55, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112}},
    {2, {3, 1}, {62}},
    {2, {17, 43}, {1004}},
    {2, {95, 902}, {1090}},
    {2, {96, 1}, {1099}},
    {2, {96, 902}, {1089}},
    {2, {159, 20}, {287}},
    {2, {873, 1}, {1031}},
    {2, {898, 1}, {1066}},
    {3, {2, 1, 1}, {58, 59, 60, 61, 272}},
    {3, {2, 5, 1}, {32, 33, 34, 35, 39, 40, 1101, 1102, 1103, 1104, 1113, 1114}},
    {3, {2, 99, 1}, {30, 48, 1129, 1131}},
    {3, {5, 17, 1}, {14}},
    {3, {6, 5, 1}, {36, 37, 38}},
    {3, {16, 5, 1}, {301}},
    {3, {89, 92, 1}, {1057, 1058, 1059, 1096, 1097}},
    {3, {89, 92, 20}, {1088}},
    {4, {2, 99, 98, 1}, {1128, 1130}},
    {4, {2, 99, 98, 103}, {1115, 1116}},
    {4, {3, 2, 1, 1}, {156}},
    {4, {86, 89, 92, 1}, {1053, 1054, 1055, 1056, 1060, 1061, 1095}},
    {4, {86, 89, 92, 20}, {1087}},
    {4, {86, 89, 898, 1}, {1064, 1065}},
    {4, {149, 158, 1, 1}, {284}},
};

const store_registry::entry* upd(std::int32_t n) { return store_registry::find(fenmor_store::registry.updates, n); }

std::set<std::int32_t> updated_numbers() {
  std::set<std::int32_t> out;
  for (const StoreShape& s : update_shapes) out.insert(s.members.begin(), s.members.end());
  return out;
}

class UpdStore : public test_support::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    distinct_sizes(update_shapes);
    ErrorText e;
    jqxqcom1::allcs(1205, e);
    jqxqcom1::numcs = 1205;
    for (std::int32_t n : updated_numbers()) jqxqcom1::csiufm(n) = "y";
  }
  void TearDown() override {
    xqbas1::usedoubleu = false;
    StoreFixture::TearDown();
  }
  static void allocate_all() {
    ErrorText errmes;
    fenmor_u5::ssaluc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes);
    EXPECT_TRUE(errmes.blank());
  }
  static std::int32_t allocated_count() {
    std::int32_t n = 0;
    for (const store_registry::entry& e : fenmor_store::registry.updates.entries) n += store_registry::is_allocated(e);
    return n;
  }
  // The numbers whose update flag is set.
  static std::set<std::int32_t> flagged() {
    std::set<std::int32_t> out;
    for (std::int32_t n = 1; n <= jqxqcom1::csucisallocated.size(); ++n)
      if (jqxqcom1::csucisallocated(n)) out.insert(n);
    return out;
  }
};

// The store holds an update array for exactly the updated coefficients.
TEST_F(UpdStore, StoreHoldsExactlyTheUpdatedCoefficients) {
  std::size_t members = 0;
  for (const StoreShape& s : update_shapes) members += s.members.size();
  EXPECT_EQ(members, 107u);
  std::set<std::int32_t> held;
  for (const store_registry::entry& e : fenmor_store::registry.updates.entries) held.insert(e.number);
  EXPECT_EQ(held, updated_numbers());
}

// Rank and every extent of all 107 arrays at distinct set sizes; the flags of exactly those.
TEST_F(UpdStore, EveryUpdateArrayTakesItsShapeAndIsFlagged) {
  allocate_all();
  for (const StoreShape& s : update_shapes)
    for (std::int32_t n : s.members) {
      ASSERT_NE(upd(n), nullptr) << n;
      EXPECT_EQ(test_support::array_rank(*upd(n)), static_cast<std::size_t>(std::max(s.rank, 1))) << n;
      EXPECT_EQ(test_support::store_extents(*upd(n)), expected_extents(s)) << n;
    }
  EXPECT_EQ(allocated_count(), 107);
  EXPECT_EQ(flagged(), updated_numbers());
}

// Set 1 of size 0: every array over set 1 is allocated and empty; the scalars keep one element.
TEST_F(UpdStore, EmptySetGivesAllocatedEmptyArrays) {
  jqxqcom1::ssz(1) = 0;
  allocate_all();
  EXPECT_EQ(allocated_count(), 107);
  for (const StoreShape& s : update_shapes)
    for (std::int32_t n : s.members) {
      const bool over_set_1 = std::find(s.sets.begin(), s.sets.end(), 1) != s.sets.end();
      std::int64_t count = 1;
      for (std::int64_t x : test_support::store_extents(*upd(n))) count *= x;
      EXPECT_EQ(count == 0, over_set_1) << n;
    }
  EXPECT_EQ(fenmor_u11::u00002.size(), 1);
  EXPECT_EQ(fenmor_u14::u01022.size(), 1);
}

// A second call keeps every array, its bounds and values, and sets the flags again.
TEST_F(UpdStore, SecondCallKeepsEveryArrayAndFlagsAgain) {
  allocate_all();
  fenmor_u11::u00284(2, 1, 1, 2) = 3.5f;
  const std::vector<std::int64_t> ext = test_support::store_extents(*upd(284));
  const void* data = fenmor_u14::u01131.data();
  jqxqcom1::ssz(1) = 11;
  jqxqcom1::csucisallocated(284) = false;
  allocate_all();
  EXPECT_EQ(test_support::store_extents(*upd(284)), ext);
  EXPECT_EQ(fenmor_u11::u00284(2, 1, 1, 2), 3.5f);
  EXPECT_EQ(fenmor_u14::u01131.data(), data);
  EXPECT_EQ(flagged(), updated_numbers());
}

// The flag pass: a "y" entry is set when its update array is allocated, any other entry keeps
// what it had; with numcs 0 nothing is touched.
TEST_F(UpdStore, FlagPassSetsOnlyTheUpdatedEntries) {
  struct Case {
    std::int32_t csno;
    const char* iufm;
    bool before;
    bool after;
  };
  const Case cases[] = {
      {2, "y", false, true},    {301, "y", true, true},   {14, "n", false, false}, {15, "n", true, true},
      {1, "n", true, true},     {3, "n", false, false},   {1, "y", false, false},  // no update array
  };
  for (const Case& c : cases) {
    store_registry::reset_for_tests(fenmor_store::registry);
    jqxqcom1::csiufm(c.csno) = c.iufm;
    jqxqcom1::csucisallocated(c.csno) = c.before;
    allocate_all();
    EXPECT_EQ(jqxqcom1::csucisallocated(c.csno), c.after) << c.csno << c.iufm << c.before;
    jqxqcom1::csiufm(c.csno) = updated_numbers().count(c.csno) ? "y" : "n";
  }
  store_registry::reset_for_tests(fenmor_store::registry);
  for (std::int32_t n = 1; n <= 1205; ++n) jqxqcom1::csucisallocated(n) = false;
  jqxqcom1::csucisallocated(700) = true;
  jqxqcom1::numcs = 0;
  allocate_all();
  EXPECT_EQ(allocated_count(), 107);
  EXPECT_EQ(flagged(), (std::set<std::int32_t>{700}));
}

// Release frees every array and clears every flag up to numcs, twice in a row without a report;
// the next call allocates all again at the sizes of the moment. With numcs 0 no flag is touched.
TEST_F(UpdStore, ReleaseTwiceThenAllocateAtNewSizes) {
  allocate_all();
  jqxqcom1::csucisallocated(700) = true;  // not an updated coefficient: cleared as well
  ErrorText errmes;
  fenmor_u6::ssdauc(errmes);
  EXPECT_EQ(allocated_count(), 0);
  EXPECT_TRUE(flagged().empty());
  cap.out.clear();
  fenmor_u6::ssdauc(errmes);
  EXPECT_EQ(allocated_count(), 0);
  EXPECT_TRUE(flagged().empty());
  EXPECT_TRUE(cap.out.empty()) << cap.out;
  EXPECT_TRUE(errmes.blank());
  jqxqcom1::ssz(43) = 9;
  allocate_all();
  EXPECT_EQ(test_support::store_extents(*upd(1005)), (std::vector<std::int64_t>{9}));
  EXPECT_EQ(flagged(), updated_numbers());
  jqxqcom1::numcs = 0;
  fenmor_u6::ssdauc(errmes);
  EXPECT_EQ(allocated_count(), 0);
  EXPECT_EQ(flagged(), updated_numbers());
}

// A memory request not granted stops with the piece's label and 5014. When the stop returns, the
// failed coefficient stays unallocated and unflagged and the later ones are allocated.
TEST_F(UpdStore, FailedAllocationStopsWithThePieceLabel) {
  const struct {
    std::int32_t csno;
    std::int64_t request;  // its place among the updated coefficients
    std::string_view label;
  } cases[] = {{14, 2, "SSALUC1"}, {301, 54, "SSALUC2"}, {1131, 107, "SSALUC4"}};
  for (const auto& c : cases) {
    store_registry::reset_for_tests(fenmor_store::registry);
    store_alloc::fail_request = c.request;
    ErrorText errmes;
    expect_stop([&] { fenmor_u5::ssaluc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }, c.label, insufficient, 1);
    EXPECT_NE(cap.out.find("IOSTAT value is 5014"), std::string::npos) << cap.out;
    EXPECT_FALSE(store_registry::is_allocated(*upd(c.csno))) << c.csno;
    EXPECT_EQ(allocated_count(), c.request - 1) << c.csno;

    store_registry::reset_for_tests(fenmor_store::registry);
    for (std::int32_t n = 1; n <= 1205; ++n) jqxqcom1::csucisallocated(n) = false;
    store_alloc::fail_request = c.request;
    termination_types::activate_error_handling("xqvqen1clos");
    EXPECT_EQ(status_of([&] { fenmor_u5::ssaluc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }), -1) << c.csno;
    termination_types::deactivate_error_handling("xqvqen1clos");
    EXPECT_FALSE(store_registry::is_allocated(*upd(c.csno))) << c.csno;
    EXPECT_EQ(allocated_count(), 106) << c.csno;
    std::set<std::int32_t> others = updated_numbers();
    others.erase(c.csno);
    EXPECT_EQ(flagged(), others) << c.csno;
  }
}

// The double-precision mode is refused before anything is allocated or flagged.
TEST_F(UpdStore, DoublePrecisionIsRefused) {
  xqbas1::usedoubleu = true;
  ErrorText errmes;
  expect_stop([&] { fenmor_u5::ssaluc(jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }, "SSALUC",
              "E-Double-precision model data is not supported", 1);
  EXPECT_EQ(allocated_count(), 0);
  EXPECT_TRUE(flagged().empty());
}

// The lookup points only the slot of the array's rank at the whole update array; every other
// slot of both sets keeps its dummy. Values pass both ways.
TEST_F(UpdStore, LookupSetsOnlyTheSlotOfTheRank) {
  allocate_all();
  const std::pair<std::int32_t, std::int32_t> cases[] = {{2, 1},    {14, 3},   {284, 4},  {287, 2},  {301, 3},
                                                          {998, 1},  {1005, 1}, {1022, 1}, {1115, 4}, {1131, 3}};
  for (const auto& [n, slot] : cases)
    expect_only_slot([n](auto& cvrp, auto& cvdp, std::span<char> errmes) { fenmor_u3::ssutp(n, cvrp, cvdp, errmes); },
                     *upd(n), slot);
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  char errmes[70];
  fenmor_u3::ssutp(301, cvrp, cvdp, errmes);
  EXPECT_EQ(cvrp.prvalues3.ubound(1), jqxqcom1::ssz(16));
  EXPECT_EQ(cvrp.prvalues3.ubound(2), jqxqcom1::ssz(5));
  cvrp.prvalues3(2, 1, 2) = 1.25f;
  EXPECT_EQ(fenmor_u12::u00301(2, 1, 2), 1.25f);
  fenmor_u12::u00301(1, 2, 1) = -2.0f;
  EXPECT_EQ(cvrp.prvalues3(1, 2, 1), -2.0f);
  // After the release: the empty view, no report.
  ErrorText e;
  fenmor_u6::ssdauc(e);
  cap.out.clear();
  fenmor_u3::ssutp(301, cvrp, cvdp, errmes);
  EXPECT_EQ(cvrp.prvalues3.data(), nullptr);
  EXPECT_EQ(cvrp.prvalues3.size(1), 0);
  EXPECT_TRUE(cap.out.empty()) << cap.out;
}

// Numbers without an update array stop under the label of the piece of their range, numbers
// outside every range under the dispatcher's; the text is cut to a short buffer.
TEST_F(UpdStore, NumbersWithoutAnUpdateArrayStop) {
  const std::pair<std::int32_t, std::string_view> cases[] = {{1, "SSUTP1"},    {302, "SSUTP2"}, {700, "SSUTP3"},
                                                              {1000, "SSUTP4"}, {1203, "SSUTP5"}, {0, "SSUTP"},
                                                              {-3, "SSUTP"},   {1206, "SSUTP"}};
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  for (const auto& [n, label] : cases) {
    char errmes[70];
    expect_stop([&] { fenmor_u3::ssutp(n, cvrp, cvdp, errmes); }, label, "E-Unexpected CSNO", 1);
    EXPECT_EQ(std::string(errmes, 70), "E-Unexpected CSNO" + std::string(53, ' ')) << n;
  }
  char shorter[10];
  expect_stop([&] { fenmor_u3::ssutp(1206, cvrp, cvdp, shorter); }, "SSUTP", "E-Unexpect", 1);
  EXPECT_EQ(std::string(shorter, 10), "E-Unexpect");
  // When the stop returns the sets are untouched.
  ErrorText e;
  xqbas1::xqinitspv3(cvrp, e);
  const xqbas1::tpcsvcrpointers dummies = cvrp;
  char errmes[70];
  termination_types::activate_error_handling("xqvqen1clos");
  EXPECT_EQ(status_of([&] { fenmor_u3::ssutp(700, cvrp, cvdp, errmes); }), -1);
  termination_types::deactivate_error_handling("xqvqen1clos");
  for (std::int32_t k = 1; k <= 7; ++k)
    EXPECT_EQ(test_support::member_data(cvrp, k), test_support::member_data(dummies, k)) << k;
}

}  // namespace
