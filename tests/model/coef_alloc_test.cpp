// Tests of coefficient allocation, refill and release by number: shapes at distinct set sizes,
// every coefficient allocated, released and allocated again, fills, failures and their labels,
// the recorded sizes, numbers outside the table, the shape check and the library's hooks.
#include "model/store/coef_alloc.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "model/store/coef_interface.hpp"
#include "model/store/coef_release.hpp"
#include "model/store/gen/fenmor_c11.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "runtime/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqincf.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using store_registry::entry;

constexpr std::int32_t num_sets = 940;
// The set that stands for constant extent c in the coefficient table.
constexpr std::int32_t constant_set(std::int32_t c) { return 930 + c; }
// Default set sizes: distinct for the sets of each arm checked below.
std::int32_t size_of_set(std::int32_t s) { return 2 + s % 19; }

template <typename T, std::size_t R>
constexpr std::size_t rank_of(FArray<T, R>*) {
  return R;
}

const entry& entry_of(std::int32_t n) { return *store_registry::find(fenmor_store::registry.coefficients, n); }

// The extents of an entry's array: empty when it has none or it is not allocated.
std::vector<std::int64_t> extents_of(const entry& e) {
  std::vector<std::int64_t> out;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_pointer_v<decltype(a)>) {
          if (!a->allocated()) return;
          const std::size_t r = rank_of(a);
          for (std::size_t d = 1; d <= r; ++d) out.push_back(a->ubound(d));
        }
      },
      e.array);
  return out;
}
bool allocated(const entry& e) { return store_registry::is_allocated(e); }

class CoefAlloc : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    store_registry::reset_for_tests(fenmor_store::registry);
    build_tables(1205);
  }
  void TearDown() override {
    store_alloc::fail_request = 0;
    xqincf::incflg = true;
    xqincf::incfrl = 0.0f;
    xqbas1::usedoublec = false;
    store_registry::reset_for_tests(fenmor_store::registry);
    jqxqcom1::reset_coefficient_table_for_tests();
    jqxqcom1::reset_set_tables_for_tests();
    RunCapture::TearDown();
  }

  // The coefficient table of FENMOR's store, `slots` slots, each coefficient's argument sets those
  // of its registry entry (a constant extent through its constant set); string-valued ones of
  // length 12 over sets 3 and 4.
  static void build_tables(std::int32_t slots) {
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", num_sets, e);
    for (std::int32_t s = 1; s <= num_sets; ++s) ssz(s) = size_of_set(s);
    for (std::int32_t c = 1; c <= 6; ++c) ssz(constant_set(c)) = c;
    allcs(slots, e);
    numcs = slots;
    std::vector<std::int32_t> list;
    for (const entry& x : fenmor_store::registry.coefficients.entries) {
      if (x.number > slots) break;
      const std::int32_t n = x.number;
      cstp(n) = std::string(1, x.type);
      std::string name = std::to_string(n);
      name.insert(name.begin(), 'C');
      csnam(n) = name;
      csstnp(n) = static_cast<std::int32_t>(list.size()) + 1;
      if (x.type == 's') {
        csnind(n) = 2;
        cschlen(n) = 12;
        list.push_back(3);
        list.push_back(4);
        continue;
      }
      csnind(n) = x.rank;
      for (std::int32_t d = 0; d < x.rank; ++d)
        list.push_back(x.extents[d].set > 0 ? x.extents[d].set : constant_set(x.extents[d].constant));
    }
    csstn.allocate(static_cast<std::int64_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) csstn(static_cast<std::int64_t>(i) + 1) = list[i];
  }

  // True when the output names routine `label` (blank-padded or not) in its error-return line.
  bool names_routine(std::string_view label) const {
    const std::string head = cat_text("(ERROR RETURN FROM ROUTINE:", label);
    for (std::size_t at = cap.out.find(head); at != std::string::npos; at = cap.out.find(head, at + 1)) {
      std::size_t k = at + head.size();
      while (k < cap.out.size() && cap.out[k] == ' ') ++k;
      if (k < cap.out.size() && cap.out[k] == ')') return true;
    }
    return false;
  }
  void expect_stop(const std::function<void()>& f, std::string_view label, std::string_view message, int status) {
    cap.out.clear();
    EXPECT_EQ(status_of(f), status) << label << ' ' << message;
    EXPECT_TRUE(names_routine(label)) << cap.out;
    EXPECT_NE(cap.out.find(cat_text("(", message, ")")), std::string::npos) << cap.out;
  }
};

using S = std::vector<std::int64_t>;
std::int64_t z(std::int32_t s) { return size_of_set(s); }

// Extents in argument order, constants in place, at distinct set sizes; the recorded sizes agree.
TEST_F(CoefAlloc, ShapesFollowTheArmsAtDistinctSetSizes) {
  const std::vector<std::pair<std::int32_t, S>> cases = {
      {8, {z(1), 2}},
      {9, {z(31), z(30), z(32)}},
      {195, {z(1), 6}},
      {231, {z(12), z(5), z(1), 2, 2}},
      {285, {z(154), z(149), z(158), z(1), z(1)}},
      {600, {z(479), z(456), z(27)}},
      {601, {z(456), z(27)}},
      {602, {z(480), z(456), z(27)}},
      {620, {z(489), z(456), z(27)}},
      {900, {z(782), z(762), z(27)}},
      {994, {z(863), z(830), z(27)}},
      {995, {z(864)}},
      {996, {1}},
      {1142, {z(913), z(913), z(103)}},
      {1144, {6, z(1)}},
      {1147, {4, z(1)}},
      {1200, {z(2), z(1), 6}},
      {1203, {z(3)}},
      {1205, {z(2), z(5), z(1)}},
  };
  for (const auto& [n, ext] : cases) {
    ErrorText errmes;
    xqal1c(n, errmes);
    EXPECT_EQ(extents_of(entry_of(n)), ext) << n;
    EXPECT_TRUE(jqxqcom1::csisallocated(n)) << n;
    std::int64_t count = 1;
    for (std::int64_t x : ext) count *= x;
    EXPECT_EQ(jqxqcom1::cssize(n), count) << n;
    for (std::size_t d = 0; d < ext.size() && entry_of(n).rank > 0; ++d)
      EXPECT_EQ(jqxqcom1::csdim(n, d + 1), ext[d]) << n;
    EXPECT_TRUE(errmes.blank()) << n;
  }
}

// Every coefficient allocates, releases (array and flag both) and allocates again: a gap in the
// release would stop the second allocation.
TEST_F(CoefAlloc, EveryCoefficientAllocatesReleasesAndAllocatesAgain) {
  using namespace jqxqcom1;
  for (std::int32_t s = 1; s < constant_set(1); ++s) ssz(s) = 1 + s % 2;
  ErrorText errmes;
  for (int round = 1; round <= 2; ++round) {
    for (std::int32_t n = 1; n <= 1205; ++n) {
      ASSERT_EQ(status_of([&] { xqal1c(n, errmes); }), -1) << n << " round " << round << cap.out;
      EXPECT_TRUE(csisallocated(n)) << n;
      EXPECT_EQ(allocated(entry_of(n)), entry_of(n).type != 's') << n;
    }
    for (std::int32_t n = 1; n <= 1205; ++n) {
      xqda1c(n, errmes);
      EXPECT_FALSE(csisallocated(n)) << n;
      EXPECT_FALSE(allocated(entry_of(n))) << n;
    }
  }
  // A release of what is not allocated does nothing.
  xqda1c(1, errmes);
  EXPECT_FALSE(csisallocated(1));
  EXPECT_TRUE(errmes.blank());
}

// Fills of a real scalar, an integer vector and a real rank-3 array.
TEST_F(CoefAlloc, FillsRealsAndTruncatedClampedIntegers) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::int32_t big = std::numeric_limits<std::int32_t>::max();
  const std::int32_t small = std::numeric_limits<std::int32_t>::min();
  struct Case {
    float v;
    std::int32_t integer;
  };
  const Case cases[] = {{2.5f, 2}, {-1.75f, -1}, {-0.5f, 0}, {2.0f, 2}, {-1.0f, -1},
                        {0.0f, 0}, {1e30f, big},  {-1e30f, small}, {nan, 0}};
  for (const Case& c : cases) {
    store_registry::reset_for_tests(fenmor_store::registry);
    for (std::int32_t n : {1, 6, 9}) jqxqcom1::csisallocated(n) = false;
    xqincf::incfrl = c.v;
    ErrorText errmes;
    for (std::int32_t n : {1, 6, 9}) xqal1c(n, errmes);
    ASSERT_EQ(fenmor_c11::c00001.size(), 1);
    ASSERT_EQ(fenmor_c11::c00006.size(), z(2));
    for (std::int64_t i = 1; i <= fenmor_c11::c00006.size(); ++i) EXPECT_EQ(fenmor_c11::c00006(i), c.integer) << c.v;
    const float* p = fenmor_c11::c00009.data();
    for (std::int64_t i = 0; i < fenmor_c11::c00009.size(); ++i) {
      if (std::isnan(c.v))
        EXPECT_TRUE(std::isnan(p[i]));
      else
        EXPECT_EQ(p[i], c.v);
    }
    if (std::isnan(c.v))
      EXPECT_TRUE(std::isnan(fenmor_c11::c00001(1)));
    else
      EXPECT_EQ(fenmor_c11::c00001(1), c.v);
  }
}

// A refill writes the value of the moment into the bounds of the allocation; without incflg or
// INIT it writes nothing; the records stay as at allocation.
TEST_F(CoefAlloc, RefillKeepsBoundsAndRecords) {
  ErrorText errmes;
  xqincf::incfrl = 2.5f;
  xqal1c(9, errmes);
  const S before = extents_of(entry_of(9));
  jqxqcom1::ssz(31) = 1;
  xqincf::incfrl = -1.0f;
  xqal1cv2(false, true, 9, errmes);
  EXPECT_EQ(extents_of(entry_of(9)), before);
  EXPECT_EQ(jqxqcom1::csdim(9, 1), z(31));
  EXPECT_EQ(fenmor_c11::c00009(2, 2, 2), -1.0f);
  xqincf::incfrl = 7.0f;
  xqal1cv2(false, false, 9, errmes);
  xqincf::incflg = false;
  xqal1cv2(false, true, 9, errmes);
  EXPECT_EQ(fenmor_c11::c00009(1, 1, 1), -1.0f);
  // A new array without a fill: value-initialised elements.
  xqal1c(1, errmes);
  EXPECT_EQ(fenmor_c11::c00001(1), 0.0f);
  // A repeated allocation request is a no-op: no refill.
  xqincf::incflg = true;
  xqal1c(9, errmes);
  EXPECT_EQ(fenmor_c11::c00009(1, 1, 1), -1.0f);
}

// A memory request that is not granted stops with the range routine's label and status 5014,
// nothing allocated, filled or recorded; an array already allocated keeps its contents.
TEST_F(CoefAlloc, FailedAllocationsStopWithTheRangeLabel) {
  const std::pair<std::int32_t, std::string_view> cases[] = {
      {1, "SSAL1C1"}, {301, "SSAL1C2"}, {601, "SSAL1C3"}, {901, "SSAL1C4"}, {1201, "SSAL1C5"}};
  for (const auto& [n, label] : cases) {
    store_alloc::fail_request = 1;
    ErrorText errmes;
    cap.out.clear();
    EXPECT_EQ(status_of([&] { xqal1c(n, errmes); }), 1) << n;
    EXPECT_TRUE(names_routine(label)) << cap.out;
    EXPECT_NE(cap.out.find("5014"), std::string::npos) << cap.out;
    EXPECT_FALSE(allocated(entry_of(n))) << n;
    EXPECT_FALSE(jqxqcom1::csisallocated(n)) << n;
    EXPECT_EQ(jqxqcom1::cssize(n), -1) << n;
    EXPECT_TRUE(errmes.blank()) << n;
  }
  // The second request fails: the first coefficient is allocated.
  store_alloc::fail_request = 2;
  ErrorText errmes;
  xqal1c(2, errmes);
  EXPECT_EQ(status_of([&] { xqal1c(3, errmes); }), 1);
  EXPECT_TRUE(allocated(entry_of(2)));
  EXPECT_FALSE(allocated(entry_of(3)));

  // Already allocated without the flag: 5014, the contents kept.
  store_alloc::fail_request = 0;
  fenmor_c11::c00007.allocate(1);
  fenmor_c11::c00007(1) = 9.0f;
  xqincf::incfrl = 1.0f;
  cap.out.clear();
  EXPECT_EQ(status_of([&] { xqal1c(7, errmes); }), 1);
  EXPECT_NE(cap.out.find("SSAL1C1"), std::string::npos) << cap.out;
  EXPECT_EQ(fenmor_c11::c00007(1), 9.0f);
}

// A byte count beyond 64 bits stops with 5014 before memory is asked for.
TEST_F(CoefAlloc, ByteCountBeyondSixtyFourBitsStops) {
  for (std::int32_t s : {30, 31, 32}) jqxqcom1::ssz(s) = 1900000;  // 6.9e18 elements, 2.7e19 bytes
  ErrorText errmes;
  cap.out.clear();
  EXPECT_EQ(status_of([&] { xqal1c(9, errmes); }), 1);
  EXPECT_NE(cap.out.find("SSAL1C1"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("5014"), std::string::npos) << cap.out;
  EXPECT_FALSE(allocated(entry_of(9)));
}

// Recorded sizes and multipliers: a scalar, three arguments 4, 5, 6, and a string-valued
// coefficient of two arguments 3, 2 and length 12 (flag and records, no array).
TEST_F(CoefAlloc, RecordsSizesAndMultipliers) {
  using namespace jqxqcom1;
  ErrorText errmes;
  xqal1c(1, errmes);
  EXPECT_EQ(cssize(1), 1);
  for (std::int32_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(csdim(1, i), 1);
    EXPECT_EQ(csmult(1, i), 1);
  }
  ssz(31) = 4;
  ssz(30) = 5;
  ssz(32) = 6;
  xqal1c(9, errmes);
  EXPECT_EQ(cssize(9), 120);
  const std::int32_t dims[] = {4, 5, 6, 1, 1, 1, 1};
  const std::int64_t mults[] = {1, 4, 20, 20, 20, 20, 20};
  for (std::int32_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(csdim(9, i), dims[i - 1]) << i;
    EXPECT_EQ(csmult(9, i), mults[i - 1]) << i;
  }
  ssz(3) = 3;
  ssz(4) = 2;
  xqal1c(123, errmes);
  EXPECT_TRUE(csisallocated(123));
  EXPECT_EQ(cssize(123), 72);
  const std::int32_t sdims[] = {3, 2, 1, 1, 1, 1, 1};
  const std::int64_t smults[] = {1, 3, 3, 3, 3, 3, 3};
  for (std::int32_t i = 1; i <= 7; ++i) {
    EXPECT_EQ(csdim(123, i), sdims[i - 1]) << i;
    EXPECT_EQ(csmult(123, i), smults[i - 1]) << i;
  }
  // Released and allocated again at new sizes: recorded anew.
  xqda1c(9, errmes);
  ssz(31) = 2;
  xqal1c(9, errmes);
  EXPECT_EQ(cssize(9), 60);
  EXPECT_EQ(csmult(9, 3), 10);
  EXPECT_EQ(extents_of(entry_of(9)), (S{2, 5, 6}));
}

// Numbers outside the coefficient table or the ranges stop before the table is read.
TEST_F(CoefAlloc, BadNumbersStopBeforeTheTableIsRead) {
  for (std::int32_t n : {0, -3, 1206}) {
    ErrorText errmes;
    expect_stop([&] { xqal1c(n, errmes); }, "SSAL1C", "E-Unexpected CSNO", 1);
    expect_stop([&] { xqal1cv2(false, true, n, errmes); }, "SSAL1C", "E-Unexpected CSNO", 1);
    expect_stop([&] { xqda1c(n, errmes); }, "SSDA1C", "E-Unexpected CSNO", 1);
  }
  // The dispatcher itself refuses a number outside its ranges.
  ErrorText errmes;
  expect_stop([&] { fenmor_c5::ssal1c(true, true, 1206, jqxqcom1::mmnst, jqxqcom1::ssz, errmes); }, "SSAL1C",
              "E-Unexpected CSNO", 1);
  // A table smaller than the store: a number past it is refused, not read.
  store_registry::reset_for_tests(fenmor_store::registry);
  jqxqcom1::reset_coefficient_table_for_tests();
  jqxqcom1::reset_set_tables_for_tests();
  build_tables(1000);
  expect_stop([&] { xqal1c(1100, errmes); }, "SSAL1C", "E-Unexpected CSNO", 1);
  expect_stop([&] { xqda1c(1100, errmes); }, "SSDA1C", "E-Unexpected CSNO", 1);
  // A refill of what is not allocated.
  expect_stop([&] { xqal1cv2(false, true, 5, errmes); }, "XQAL1CV2", "E-Expect CSNO to be allocated", 4);
  EXPECT_FALSE(allocated(entry_of(5)));
}

// A table that holds more coefficients than the store: releasing one past the store whose flag is
// false does nothing and says nothing; with its flag set it stops, and the flag is cleared when the
// stop returns.
TEST_F(CoefAlloc, ReleasePastTheStoreStopsOnlyWhenAllocated) {
  store_registry::reset_for_tests(fenmor_store::registry);
  jqxqcom1::reset_coefficient_table_for_tests();
  jqxqcom1::reset_set_tables_for_tests();
  build_tables(1300);
  ErrorText errmes = "W-kept";
  cap.out.clear();
  EXPECT_EQ(status_of([&] { xqda1c(1206, errmes); }), -1);
  EXPECT_EQ(errmes, "W-kept");
  EXPECT_TRUE(cap.out.empty()) << cap.out;
  jqxqcom1::csisallocated(1206) = true;
  expect_stop([&] { xqda1c(1206, errmes); }, "SSDA1C", "E-Unexpected CSNO", 1);
  termination_types::activate_error_handling("xqvqen1clos");
  xqda1c(1206, errmes);
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_FALSE(jqxqcom1::csisallocated(1206));
}

// The store's array against the table's type and sizes: a difference stops naming both shapes.
TEST_F(CoefAlloc, ShapeDifferingFromTheTableStops) {
  ErrorText errmes;
  jqxqcom1::cstp(6) = "r";
  expect_stop([&] { xqal1c(6, errmes); }, "XQAL1CV2", "E-Coefficient shape differs from the auxiliary table file", 1);
  EXPECT_NE(cap.out.find("Coefficient 6 \"C6\" has shape i(" + std::to_string(z(2)) + ") in the model store and r(" +
                         std::to_string(z(2)) + ") in the auxiliary table file."),
            std::string::npos)
      << cap.out;
  // Constant extent 2 of coefficient 8 against a table set of size 3.
  jqxqcom1::ssz(constant_set(2)) = 3;
  expect_stop([&] { xqal1c(8, errmes); }, "XQAL1CV2", "E-Coefficient shape differs from the auxiliary table file", 1);
}

TEST_F(CoefAlloc, DoublePrecisionDataStops) {
  xqbas1::usedoublec = true;
  ErrorText errmes;
  expect_stop([&] { xqal1c(1, errmes); }, "XQAL1CV2", "E-Double-precision model data is not supported", 1);
  EXPECT_FALSE(allocated(entry_of(1)));
}

// The library reaches the store through the run-time hooks.
TEST_F(CoefAlloc, RuntimeHooksReachTheStore) {
  ErrorText errmes;
  runtime_hooks::xqal1c(10, errmes);
  EXPECT_TRUE(allocated(entry_of(10)));
  runtime_hooks::xqal1cv2(false, true, 10, errmes);
  runtime_hooks::xqda1c(10, errmes);
  EXPECT_FALSE(allocated(entry_of(10)));
  EXPECT_FALSE(jqxqcom1::csisallocated(10));
}

TEST(IntegerFill, TruncatesClampsAndZeroesNaN) {
  EXPECT_EQ(store_alloc::integer_fill(2.9f), 2);
  EXPECT_EQ(store_alloc::integer_fill(-2.9f), -2);
  EXPECT_EQ(store_alloc::integer_fill(3e9f), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store_alloc::integer_fill(-3e9f), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store_alloc::integer_fill(std::numeric_limits<float>::infinity()), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(store_alloc::integer_fill(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
