// Tests of the library's views by number: coefficients of every kind (real, integer, scalar,
// string-valued in either character store), unallocated and released ones, numbers outside the
// table, the views of updated copies and variables, and the run-time services' variable hook; every
// set member not viewed keeps its dummy.
#include "model/store/lib_views.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_u12.hpp"
#include "model/store/gen/fenmor_v11.hpp"
#include "model/store/gen/fenmor_v12.hpp"
#include "runtime/hooks.hpp"
#include "tables/psimmod2.hpp"
#include "tables/vqinc4.hpp"
#include "tests/support/store_fixture.hpp"

namespace {

using test_support::PointerSets;

class LibViews : public test_support::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ErrorText e;
    jqxqcom1::allcs(1205, e);
    jqxqcom1::numcs = 1205;
    for (std::int32_t n = 1; n <= 1205; ++n) jqxqcom1::cstp(n) = "r";
    jqxqcom1::cstp(6) = "i";
    for (std::int32_t n : {123, 265, 303, 1098, 1100}) jqxqcom1::cstp(n) = "s";
    jqxqcom1::csnam(9) = "VDFB";
    vqinc4::chcsmem.allocate(10);
    psimmod2::chcsmemps.allocate(4);
    std::copy_n("ABCDEFGHIJ", 10, vqinc4::chcsmem.data());
    std::copy_n("wxyz", 4, psimmod2::chcsmemps.data());
  }
  void TearDown() override {
    vqinc4::chcsmem.deallocate();
    psimmod2::chcsmemps.deallocate();
    StoreFixture::TearDown();
  }
  static void string_coefficient(std::int32_t csno, const char* postsim, std::int32_t first) {
    jqxqcom1::cspostsim(csno) = postsim;
    jqxqcom1::cschwkst(csno) = first;
    jqxqcom1::csisallocated(csno) = true;
  }
};

// A real, an integer and a scalar coefficient: the member of its rank and type views its array,
// every other member of the four sets is at its dummy, the buffer untouched.
TEST_F(LibViews, CoefficientIsViewedInTheMemberOfItsRankAndType) {
  fenmor_c11::c00001.allocate(1);
  fenmor_c11::c00006.allocate(3);
  fenmor_c11::c00009.allocate(2, 3, 4);
  const struct {
    std::int32_t csno;
    char set;
    std::int32_t member;
    const void* data;
    std::size_t count;
  } cases[] = {{1, 'r', 1, fenmor_c11::c00001.data(), 1},
               {6, 'i', 1, fenmor_c11::c00006.data(), 3},
               {9, 'r', 3, fenmor_c11::c00009.data(), 24}};
  for (const auto& c : cases) {
    jqxqcom1::csisallocated(c.csno) = true;
    PointerSets s;
    ErrorText errmes("kept");
    xqctp(c.csno, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes);
    EXPECT_TRUE(s.dummies_but(c.set, c.member)) << c.csno;
    const auto seen = c.set == 'r' ? xqbas1::member_elements(s.cvrp, c.member).size()
                                   : xqbas1::member_elements(s.cvip, c.member).size();
    EXPECT_EQ(c.set == 'r' ? test_support::member_data(s.cvrp, c.member) : test_support::member_data(s.cvip, c.member),
              c.data)
        << c.csno;
    EXPECT_EQ(seen, c.count) << c.csno;
    EXPECT_EQ(errmes.trimmed(), "kept");
  }
}

// A string-valued coefficient is viewed in the store of its part from its first character K to
// the store's end, renumbered from 1; K one past the end gives an empty view.
TEST_F(LibViews, StringCoefficientIsViewedFromItsFirstCharacterToTheStoresEnd) {
  const struct {
    std::int32_t csno;
    const char* postsim;
    std::int32_t first;
    std::string seen;
  } cases[] = {{123, "n", 1, "ABCDEFGHIJ"}, {265, "n", 10, "J"}, {303, "n", 11, ""},
               {1098, "y", 1, "wxyz"},      {1100, "y", 4, "z"}, {1100, "y", 5, ""}};
  for (const auto& c : cases) {
    string_coefficient(c.csno, c.postsim, c.first);
    PointerSets s;
    ErrorText errmes;
    xqctp(c.csno, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes);
    const FArrayView<char, 1>& v = s.cscp.pcvalues1;
    EXPECT_EQ(v.lbound(1), 1) << c.csno << ' ' << c.first;
    EXPECT_EQ(v.ubound(1), static_cast<std::int64_t>(c.seen.size())) << c.csno << ' ' << c.first;
    EXPECT_EQ(std::string(v.data() ? v.data() : "", static_cast<std::size_t>(v.size())), c.seen) << c.csno;
    EXPECT_TRUE(s.dummies_but(' ', 0, false)) << c.csno;
    EXPECT_TRUE(errmes.blank());
  }
}

// A first position outside the store (below 1, or past its end plus 1), or a store not
// allocated, stops instead of giving a view outside the store.
TEST_F(LibViews, StringPositionOutsideTheStoreStops) {
  const struct {
    std::int32_t csno;
    const char* postsim;
    std::int32_t first;
  } cases[] = {{123, "n", 0}, {123, "n", -4}, {265, "n", 12}, {1098, "y", 6}};
  for (const auto& c : cases) {
    string_coefficient(c.csno, c.postsim, c.first);
    PointerSets s;
    ErrorText errmes;
    expect_stop([&] { xqctp(c.csno, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "XQCTP ", "E-String store position out of range", 4, false);
  }
  psimmod2::chcsmemps.deallocate();
  string_coefficient(1098, "y", 1);
  PointerSets s;
  ErrorText errmes;
  expect_stop([&] { xqctp(1098, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "XQCTP ", "E-String store position out of range", 4, false);
}

// A released coefficient: the line with its number and trimmed name in quotes, then the stop; a
// 10-character buffer holds the start of the message.
TEST_F(LibViews, ReleasedCoefficientStopsNamingIt) {
  fenmor_c11::c00009.allocate(2, 3, 4);
  jqxqcom1::csisallocated(9) = true;
  jqxqcom1::csisallocated(9) = false;
  fenmor_c11::c00009.deallocate();
  PointerSets s;
  ErrorText errmes;
  expect_stop([&] { xqctp(9, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "XQCTP ", "E-Coeff not allocated", 4, false);
  EXPECT_NE(cap.out.find(" %% Coeff number 9 \"VDFB\" is not allocated yet are about to use it.\n"), std::string::npos)
      << cap.out;
  EXPECT_EQ(errmes.trimmed(), "E-Coeff not allocated");
  char shorter[10];
  expect_stop([&] { xqctp(9, s.cvrp, s.cvdp, s.cvip, s.cscp, shorter); }, "XQCTP ", "E-Coeff no", 4, false);
  EXPECT_EQ(std::string(shorter, 10), "E-Coeff no");
}

// A number outside the coefficient table stops as the dispatcher would, before the table is read
// (no line about an allocation).
TEST_F(LibViews, NumberOutsideTheTableStopsBeforeItIsRead) {
  for (std::int32_t n : {0, -2, 1206}) {
    PointerSets s;
    ErrorText errmes;
    expect_stop([&] { xqctp(n, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "SSCTP", "E-Unexpected CSNO", 1);
    EXPECT_EQ(cap.out.find("Coeff number"), std::string::npos) << cap.out;
    EXPECT_TRUE(s.dummies_but(' ', 0)) << n;
  }
  jqxqcom1::reset_coefficient_table_for_tests();
  ErrorText e;
  jqxqcom1::allcs(100, e);
  PointerSets s;
  ErrorText errmes;
  expect_stop([&] { xqctp(101, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "SSCTP", "E-Unexpected CSNO", 1);
  EXPECT_EQ(cap.out.find("Coeff number"), std::string::npos) << cap.out;
}

// The updated copy: only its rank's member of cvrp moves, cvdp keeps its dummies; an unallocated
// copy gives the empty view without a message; a coefficient without a copy stops.
TEST_F(LibViews, UpdatedCopyIsViewedWithoutAnAllocatedTest) {
  fenmor_u12::u00301.allocate(2, 3, 4);
  expect_only_slot([](auto& cvrp, auto& cvdp, std::span<char> errmes) { xqutp(301, cvrp, cvdp, errmes); },
                   *store_registry::find(fenmor_store::registry.updates, 301), 3);
  // Sets that referred to nothing before: both initialised.
  PointerSets s;
  ErrorText errmes;
  xqutp(301, s.cvrp, s.cvdp, errmes);
  EXPECT_EQ(test_support::member_data(s.cvrp, 3), fenmor_u12::u00301.data());
  for (std::int32_t k = 1; k <= 7; ++k) {
    EXPECT_EQ(xqbas1::member_elements(s.cvrp, k).size(), k == 3 ? 24u : 1u) << k;
    EXPECT_EQ(xqbas1::member_elements(s.cvdp, k).size(), 1u) << k;
  }
  EXPECT_TRUE(errmes.blank());
  fenmor_u12::u00301.deallocate();
  PointerSets t;
  cap.out.clear();
  xqutp(301, t.cvrp, t.cvdp, errmes);
  EXPECT_EQ(t.cvrp.prvalues3.data(), nullptr);
  EXPECT_TRUE(cap.out.empty()) << cap.out;
  expect_stop([&] { xqutp(1, t.cvrp, t.cvdp, errmes); }, "SSUTP1", "E-Unexpected CSNO", 1);
}

// A variable: only its rank's member of cvrp moves, the other three sets are initialised only; a
// number past the store stops.
TEST_F(LibViews, VariableIsViewedInTheMemberOfItsRank) {
  fenmor_v11::v00004.allocate(2, 2, 3);
  fenmor_v12::v00418.allocate(5);
  const struct {
    std::int32_t vcno;
    std::int32_t member;
    const void* data;
  } cases[] = {{4, 3, fenmor_v11::v00004.data()}, {418, 1, fenmor_v12::v00418.data()}};
  for (const auto& c : cases) {
    PointerSets s;
    ErrorText errmes;
    xqvtp(c.vcno, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes);
    EXPECT_EQ(test_support::member_data(s.cvrp, c.member), c.data) << c.vcno;
    EXPECT_TRUE(s.dummies_but('r', c.member)) << c.vcno;
  }
  PointerSets s;
  ErrorText errmes;
  expect_stop([&] { xqvtp(419, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "SSVTP", "E-Unexpected VCNO", 1);
}

// The run-time services' variable hook is the store's view: a variable that no test serves is seen in
// its own array.
TEST_F(LibViews, VariableHookServesTheStoresArray) {
  ASSERT_EQ(runtime_hooks::xqvtp, static_cast<runtime_hooks::xqvtp_fn>(&xqvtp));
  runtime_hooks::served_variables.clear();
  fenmor_v11::v00004.allocate(2, 2, 3);
  PointerSets s;
  ErrorText errmes;
  runtime_hooks::xqvtp(4, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes);
  EXPECT_TRUE(errmes.blank());
  EXPECT_EQ(test_support::member_data(s.cvrp, 3), fenmor_v11::v00004.data());
  EXPECT_TRUE(s.dummies_but('r', 3));
}

}  // namespace
