// Tests of the coefficient views by number: every coefficient's slot against the model's catalogue,
// the dispatcher's ranges and refusals, error buffers of other lengths, writes through a view read
// by name, the library's view routine behind the tables' hook, and the views of a fixed rank that
// bodies bind by number.
#include "model/store/coef_views.hpp"
#include "model/store/lib_views.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <variant>

#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_c14.hpp"
#include "model/store/gen/fenmor_c15.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/psimmod2.hpp"
#include "tables/vqinc4.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/fenmor_catalogue.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/store_fixture.hpp"
#include "tests/model/set_tables.hpp"
#include "tests/model/store_arrays.hpp"

namespace {

using store_registry::entry;

// The four sets, each member 1 to 7 at its dummy.
struct Sets : test_support::PointerSets {
  Sets() {
    ErrorText e;
    xqbas1::xqinitspv3(cvrp, e);
    xqbas1::xqinitdpv3(cvdp, e);
    xqbas1::xqinitipv3(cvip, e);
    xqbas1::xqinitcp(cscp, e);
  }
};

// Allocates an array with every extent 2 (one element for a scalar); its data and element count.
template <typename T, std::size_t R>
std::pair<const void*, std::size_t> allocate_twos(FArray<T, R>* a, std::int32_t rank) {
  std::array<FBounds, R> b{};
  for (FBounds& x : b) x = FBounds{1, rank == 0 ? 1 : 2};
  a->allocate_bounds(b);
  return {a->data(), static_cast<std::size_t>(a->size())};
}
std::pair<const void*, std::size_t> allocate_twos(const entry& e) {
  std::pair<const void*, std::size_t> out{nullptr, 0};
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) out = allocate_twos(a, e.rank);
      },
      e.array);
  return out;
}

class CoefViews : public test_support::RunCapture {
 protected:
  // The stop of a call: its exit status, with the routine line and the message line checked.
  void expect_stop(const std::function<void()>& f, std::string_view label, std::string_view message, int status = 1) {
    cap.out.clear();
    EXPECT_EQ(status_of(f), status) << label;
    EXPECT_NE(cap.out.find(cat_text("(ERROR RETURN FROM ROUTINE:", label, ")")), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find(cat_text("(", message, ")")), std::string::npos) << cap.out;
  }
  static std::span<char> buffer(ErrorText& e) { return std::span<char>(&e(1), ErrorText::size()); }
};

// Every coefficient that has an array is viewed in its catalogue slot, with every other slot at
// its dummy; string-valued numbers are refused by the routine of their range.
TEST_F(CoefViews, EveryCoefficientIsViewedThroughItsCatalogueSlot) {
  const std::string_view labels[] = {"SSCTP1    ", "SSCTP2    ", "SSCTP3    ", "SSCTP4    ", "SSCTP5    "};
  for (std::int32_t n = 1; n <= 1205; ++n) {
    const char code = test_support::fenmor_catalogue[static_cast<std::size_t>(n - 1)];
    const entry* e = store_registry::find(fenmor_store::registry.coefficients, n);
    ASSERT_NE(e, nullptr) << n;
    ASSERT_EQ(e->number, n);
    Sets s;
    ErrorText errmes;
    if (code == '-') {
      expect_stop([&] { fenmor_c3::ssctp(n, s.cvrp, s.cvdp, s.cvip, s.cscp, buffer(errmes)); },
                  labels[(n - 1) / 300], "E-Unexpected CSNO");
      EXPECT_TRUE(s.dummies_but(' ', 0)) << n;
      continue;
    }
    const auto [data, size] = allocate_twos(*e);
    fenmor_c3::ssctp(n, s.cvrp, s.cvdp, s.cvip, s.cscp, buffer(errmes));
    const bool integer = code == 'i' || code == 'j';
    const std::int32_t rank = code == 's' || code == 'j' || code == 'i' ? 1 : code - 'v' + 1;
    const std::size_t elements = code == 's' || code == 'j' ? 1 : (std::size_t{1} << rank);
    const void* seen = integer ? static_cast<const void*>(xqbas1::member_elements(s.cvip, rank).data())
                               : static_cast<const void*>(xqbas1::member_elements(s.cvrp, rank).data());
    const std::size_t seen_size =
        integer ? xqbas1::member_elements(s.cvip, rank).size() : xqbas1::member_elements(s.cvrp, rank).size();
    EXPECT_EQ(seen, data) << n;
    EXPECT_EQ(seen_size, elements) << n;
    EXPECT_EQ(size, elements) << n;
    EXPECT_TRUE(s.dummies_but(integer ? 'i' : 'r', rank)) << n;
    EXPECT_TRUE(errmes.blank()) << n;
  }
}

// The dispatcher's ranges: each number reaches the routine of its range, and the routine of the
// neighbouring range refuses it under its own label; numbers outside 1 to 1205 stop in the
// dispatcher.
TEST_F(CoefViews, NumbersFallOnTheirSideOfEachRangeBoundary) {
  using Routine = void (*)(std::int32_t, xqbas1::tpcsvcrpointers&, xqbas1::tpcsvcdpointers&,
                           xqbas1::tpcsvcipointers&, xqbas1::tpcscpointers&, std::span<char>);
  const Routine routines[] = {&fenmor_c31::ssctp1, &fenmor_c32::ssctp2, &fenmor_c33::ssctp3, &fenmor_c34::ssctp4,
                              &fenmor_c35::ssctp5};
  const char* labels[] = {"SSCTP1    ", "SSCTP2    ", "SSCTP3    ", "SSCTP4    ", "SSCTP5    "};
  const struct {
    std::int32_t csno;
    int routine;  // 0-based index of the routine that serves it
    int other;    // a routine that must refuse it
  } cases[] = {{1, 0, 1},   {300, 0, 1},  {301, 1, 0},  {600, 1, 2},   {601, 2, 1},   {900, 2, 3},
               {901, 3, 2}, {1200, 3, 4}, {1201, 4, 3}, {1205, 4, 3}};
  for (const auto& c : cases) {
    allocate_twos(*store_registry::find(fenmor_store::registry.coefficients, c.csno));
    Sets s;
    ErrorText errmes;
    routines[c.routine](c.csno, s.cvrp, s.cvdp, s.cvip, s.cscp, buffer(errmes));
    EXPECT_FALSE(s.dummies_but(' ', 0)) << c.csno;
    Sets t;
    expect_stop([&] { routines[c.other](c.csno, t.cvrp, t.cvdp, t.cvip, t.cscp, buffer(errmes)); }, labels[c.other],
                "E-Unexpected CSNO");
    EXPECT_TRUE(t.dummies_but(' ', 0)) << c.csno;
  }
  for (const std::int32_t csno : {0, -1, 1206}) {
    Sets s;
    ErrorText errmes;
    expect_stop([&] { fenmor_c3::ssctp(csno, s.cvrp, s.cvdp, s.cvip, s.cscp, buffer(errmes)); }, "SSCTP     ",
                "E-Unexpected CSNO");
    EXPECT_EQ(errmes.view(), std::string("E-Unexpected CSNO") + std::string(53, ' '));
    EXPECT_TRUE(s.dummies_but(' ', 0)) << csno;
  }
}

// Error buffers shorter or longer than the message get it cut or blank-padded.
TEST_F(CoefViews, ErrorBuffersOfOtherLengthsGetTheMessageCutOrPadded) {
  const struct {
    std::size_t length;
    std::string want;
  } cases[] = {{10, "E-Unexpect"}, {17, "E-Unexpected CSNO"}, {20, "E-Unexpected CSNO   "}, {0, ""}};
  for (const auto& c : cases) {
    std::string buf(c.length, '#');
    Sets s;
    EXPECT_EQ(status_of([&] { fenmor_c3::ssctp(1206, s.cvrp, s.cvdp, s.cvip, s.cscp, std::span<char>(buf)); }), 1);
    EXPECT_EQ(buf, c.want) << c.length;
  }
}

// A write through a view is what the arrays hold by name, and a write by name shows in the view.
TEST_F(CoefViews, WritesThroughAViewAreTheArraysOwn) {
  fenmor_c11::c00001.allocate(1);
  fenmor_c11::c00006.allocate(3);
  fenmor_c11::c00231.allocate(2, 2, 2, 2, 2);
  fenmor_c14::c01142.allocate(3, 3, 2);
  fenmor_c15::c01205.allocate(4, 3, 2);
  Sets s;
  ErrorText errmes;
  for (const std::int32_t n : {1, 6, 231, 1142}) fenmor_c3::ssctp(n, s.cvrp, s.cvdp, s.cvip, s.cscp, buffer(errmes));
  s.cvrp.prvalues1(1) = 1.5f;
  s.cvip.pivalues1(3) = -7;
  s.cvrp.prvalues5(2, 2, 2, 2, 2) = 2.5f;
  s.cvrp.prvalues3(1, 2, 2) = 3.5f;
  EXPECT_EQ(fenmor_c11::c00001(1), 1.5f);
  EXPECT_EQ(fenmor_c11::c00006(3), -7);
  EXPECT_EQ(fenmor_c11::c00231(2, 2, 2, 2, 2), 2.5f);
  EXPECT_EQ(fenmor_c14::c01142(1, 2, 2), 3.5f);
  fenmor_c15::c01205(4, 3, 2) = 4.5f;
  fenmor_c3::ssctp(1205, s.cvrp, s.cvdp, s.cvip, s.cscp, buffer(errmes));
  EXPECT_EQ(s.cvrp.prvalues3(4, 3, 2), 4.5f);
  EXPECT_EQ(s.cvrp.prvalues3.size(), 24);
  EXPECT_EQ(s.cvrp.prvalues3.ubound(1), 4);
  EXPECT_EQ(s.cvrp.prvalues3.ubound(2), 3);
}

// The library's view routine behind the tables' hook: an unallocated coefficient stops the run
// naming it; an allocated one is viewed; a string-valued one is refused with its own message.
TEST_F(CoefViews, TheTablesHookChecksTheAllocatedFlagFirst) {
  ASSERT_EQ(tables_hooks::xqctp, static_cast<tables_hooks::xqctp_fn>(&xqctp));
  jqxqcom1::csisallocated.allocate(1205);
  jqxqcom1::csnam.allocate(1205);
  jqxqcom1::cstp.allocate(1205);
  for (std::int32_t n = 1; n <= 1205; ++n) jqxqcom1::cstp(n) = "r";
  jqxqcom1::cstp(123) = "s";
  jqxqcom1::csnam(6) = "MAPX";
  Sets s;
  ErrorText errmes;
  expect_stop([&] { tables_hooks::xqctp(6, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes); }, "XQCTP ",
              "E-Coeff not allocated", 4);
  EXPECT_NE(cap.out.find(" %% Coeff number 6 \"MAPX\" is not allocated yet are about to use it.\n"),
            std::string::npos);

  fenmor_c11::c00006.allocate(4);
  jqxqcom1::csisallocated(6) = true;
  s.cvip.pivalues1 = {};
  errmes.clear();
  tables_hooks::xqctp(6, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes);
  EXPECT_EQ(s.cvip.pivalues1.data(), fenmor_c11::c00006.data());
  EXPECT_TRUE(s.dummies_but('i', 1));
  EXPECT_TRUE(errmes.blank());
}

// A string-valued coefficient is viewed in the character store of its part, from its first
// character to the store's end, renumbered from 1; the other sets keep their dummies.
TEST_F(CoefViews, StringValuedCoefficientsAreViewedInTheirCharacterStore) {
  jqxqcom1::csisallocated.allocate(1205);
  jqxqcom1::csnam.allocate(1205);
  jqxqcom1::cstp.allocate(1205);
  jqxqcom1::cspostsim.allocate(1205);
  jqxqcom1::cschwkst.allocate(1205);
  vqinc4::chcsmem.allocate(10);
  psimmod2::chcsmemps.allocate(4);
  std::copy_n("ABCDEFGHIJ", 10, vqinc4::chcsmem.data());
  std::copy_n("wxyz", 4, psimmod2::chcsmemps.data());
  const struct {
    std::int32_t csno;
    const char* postsim;
    std::int32_t first;
    std::string seen;
  } cases[] = {{123, "n", 1, "ABCDEFGHIJ"}, {265, "n", 3, "CDEFGHIJ"}, {303, "n", 10, "J"},
               {1098, "y", 2, "xyz"},       {1100, "y", 4, "z"}};
  for (const auto& c : cases) {
    jqxqcom1::cstp(c.csno) = "s";
    jqxqcom1::cspostsim(c.csno) = c.postsim;
    jqxqcom1::cschwkst(c.csno) = c.first;
    jqxqcom1::csisallocated(c.csno) = true;
    Sets s;
    ErrorText errmes;
    xqctp(c.csno, s.cvrp, s.cvdp, s.cvip, s.cscp, errmes);
    const FArrayView<char, 1>& v = s.cscp.pcvalues1;
    ASSERT_EQ(v.lbound(1), 1) << c.csno;
    ASSERT_EQ(v.ubound(1), static_cast<std::int64_t>(c.seen.size())) << c.csno;
    EXPECT_EQ(std::string(v.data(), static_cast<std::size_t>(v.size())), c.seen) << c.csno;
    EXPECT_EQ(v(1), c.seen[0]) << c.csno;
    s.cscp.pcvalues1 = xqbas1::tempca1.view();
    EXPECT_TRUE(s.dummies_but(' ', 0)) << c.csno;
    EXPECT_TRUE(errmes.blank());
  }
}

}  // namespace

// ---- coefficient views of a fixed rank by number ----

class RankedViews : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    model_test::size_sets(120, 2);
    jqxqcom1::ssz(1) = 3;
    for (const std::int32_t n : {2, 6, 8, 9, 195})
      model_test::with_coefficient(n, [](auto& a, const store_registry::entry& e) {
        model_test::allocate_at_sizes(a, e, [](auto t, std::int64_t k) { return decltype(t)(k + 1); });
      });
  }
  void TearDown() override {
    store_registry::reset_for_tests(fenmor_store::registry);
    model_test::release_tables();
    RunCapture::TearDown();
  }
  bool terminal_names(std::string_view text) const {
    return std::any_of(cap.terminal.begin(), cap.terminal.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

// A view's extents are its sets' sizes now and its constant extents; its name and elements are
// the store's (c00195's second extent is the constant 6 of its table row, whatever set 112 holds).
TEST_F(RankedViews, ExtentsNameAndElementsComeFromTheStore) {
  const auto c8 = store_views::coef<2>(8);
  EXPECT_EQ(c8.extent(1), 3);
  EXPECT_EQ(c8.extent(2), 2);
  EXPECT_EQ(c8.name(), "c00008");
  EXPECT_EQ(c8.data(), fenmor_c11::c00008.data());
  EXPECT_EQ(&c8(2, 2), &fenmor_c11::c00008(2, 2));
  EXPECT_EQ(c8(3, 1), 3.0F);
  c8(1, 2) = 40.0F;
  EXPECT_EQ(fenmor_c11::c00008(1, 2), 40.0F);
  jqxqcom1::ssz(112) = 1;
  const auto c195 = store_views::coef<2>(195);
  EXPECT_EQ(c195.extent(2), 6);
  EXPECT_EQ(c195(3, 6), 18.0F);
  const auto vernum = store_views::coef<0>(2);
  EXPECT_EQ(vernum.name(), "VERNUM");
  EXPECT_EQ(&vernum(), fenmor_c11::c00002.data());
  const auto map = store_views::int_coef<1>(6);
  EXPECT_EQ(map.extent(1), 2);
  EXPECT_EQ(map(2), 2);
  const auto c9 = store_views::coef<3>(9);
  EXPECT_EQ(&c9.at({2, 1, 2}), &fenmor_c11::c00009(2, 1, 2));
  const kernel::View<const float, 3> read = c9;
  EXPECT_EQ(read(2, 2, 2), fenmor_c11::c00009(2, 2, 2));
}

// A view of another rank or element type than the store's, of a string-valued coefficient or of a
// number without one stops the run before anything is read.
TEST_F(RankedViews, AnotherRankOrTypeStops) {
  const struct {
    const char* what;
    std::function<void()> bind;
  } cases[] = {
      {"rank 1 of a rank-2 array", [] { store_views::coef<1>(8); }},
      {"rank 3 of a rank-2 array", [] { store_views::coef<3>(8); }},
      {"rank 1 of one element", [] { store_views::coef<1>(2); }},
      {"one element of rank 1", [] { store_views::int_coef<0>(6); }},
      {"integer view of a real array", [] { store_views::int_coef<2>(8); }},
      {"real view of an integer array", [] { store_views::coef<1>(6); }},
      {"string-valued", [] { store_views::coef<0>(303); }},
      {"number 0", [] { store_views::coef<0>(0); }},
      {"number past the last", [] { store_views::coef<1>(1206); }},
  };
  for (const auto& c : cases) {
    cap.terminal.clear();
    EXPECT_EQ(status_of(c.bind), 4) << c.what;
    EXPECT_TRUE(terminal_names("E-Position outside the coefficient table")) << c.what;
  }
}

// Every index is checked against its own extent, not only the whole offset against the storage:
// (1, 3) of a 3 x 2 array lies inside its six elements and still stops.
TEST_F(RankedViews, AnIndexOutsideItsExtentStopsNamingTheArray) {
  const auto c8 = store_views::coef<2>(8);
  const std::array<std::array<std::int64_t, 2>, 5> outside = {{{0, 1}, {4, 1}, {1, 3}, {1, 0}, {-1, 2}}};
  for (const auto& x : outside) {
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { c8(x[0], x[1]); }), 4) << x[0] << "," << x[1];
    EXPECT_TRUE(terminal_names("E-Position outside c00008"));
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { c8.at({x[0], x[1]}); }), 4) << x[0] << "," << x[1];
    EXPECT_TRUE(terminal_names("E-Position outside c00008"));
  }
}

// Storage smaller than the sets are now stops at the binding, naming the array; an array not
// allocated over an empty set binds to no elements.
TEST_F(RankedViews, StorageSmallerThanTheExtentsStopsAtTheBinding) {
  jqxqcom1::ssz(1) = 4;
  EXPECT_EQ(status_of([] { store_views::coef<2>(8); }), 4);
  EXPECT_TRUE(terminal_names("E-Position outside c00008"));
  fenmor_c11::c00008.deallocate();
  jqxqcom1::ssz(1) = 1;
  cap.terminal.clear();
  EXPECT_EQ(status_of([] { store_views::coef<2>(8); }), 4);
  EXPECT_TRUE(terminal_names("E-Position outside c00008"));
  jqxqcom1::ssz(1) = 0;
  EXPECT_EQ(store_views::coef<2>(8).size(), 0);
}
