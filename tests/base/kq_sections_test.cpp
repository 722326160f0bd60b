// Array sections of rank 7: fill and copy of exact sections, the assertion codes (nothing written
// on failure), vector copies, linear positions and the single-element read.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/numbers/kq_sections.hpp"
#include "tests/base/kq_words_testing.hpp"

namespace {

using util_testing::cview;
using util_testing::run_end_status;
using util_testing::view;

// Checks routines working on column-major arrays whose positions and section starts count from 1.
// Each test keeps its data in local vectors and hands them over through view or cview, with one
// ErrorText collecting the message. Failing calls run inside run_end_status, which yields the end
// status, so a test can go on to inspect the message and the destination afterwards.
class KqSections : public util_testing::UtilTest {};

std::int64_t total(const Dims7& d) {
  std::int64_t n = 1;
  for (auto x : d) n *= x;
  return n;
}

// The section starts at (2,2,1,1,1,1,2) with lengths (2,3,2,1,1,1,1), so it covers 12 of the 48
// elements. The whole array is scanned, so a write outside the section fails as well as a missed
// one.
TEST_F(KqSections, FillsExactlyTheSection) {
  const Dims7 d{3, 4, 2, 1, 1, 1, 2};
  std::vector<float> a(static_cast<std::size_t>(total(d)), 0.0f);
  const Dims7 s{2, 2, 1, 1, 1, 1, 2};
  const Dims7 n{2, 3, 2, 1, 1, 1, 1};
  ErrorText e;
  kqcvar(d, view(a), 7.5f, s, n, e);
  std::int64_t set = 0;
  for (int i7 = 1; i7 <= 2; ++i7)
    for (int i3 = 1; i3 <= 2; ++i3)
      for (int i2 = 1; i2 <= 4; ++i2)
        for (int i1 = 1; i1 <= 3; ++i1) {
          // The first index varies fastest, giving strides 1, 3, 12 and 24 for i1, i2, i3 and i7.
          // Element (2,2,1,1,1,1,2) lands at offset 1 + 3 + 0 + 24 = 28. Dimensions 4 to 6 have
          // extent 1 and add nothing.
          const std::size_t p = static_cast<std::size_t>((i1 - 1) + 3 * ((i2 - 1) + 4 * ((i3 - 1) + 2 * (i7 - 1))));
          // i3 is not tested because the section spans both of its values.
          const bool inside = i1 >= 2 && i2 >= 2 && i7 == 2;
          EXPECT_EQ(a[p], inside ? 7.5f : 0.0f) << i1 << i2 << i3 << i7;
          set += inside;
        }
  EXPECT_EQ(set, 2 * 3 * 2);
  std::vector<double> b(1, 0.0);
  const Dims7 one{1, 1, 1, 1, 1, 1, 1};
  kqcvardbl(one, view(b), 0.1f, one, one, e);
  // The fill value is a float even for a double array, so the result is 0.1f widened, which
  // differs from the double 0.1.
  EXPECT_EQ(b[0], static_cast<double>(0.1f));
}

TEST_F(KqSections, CopiesSectionsAndWholeArrays) {
  const Dims7 d{2, 3, 1, 1, 1, 1, 2};
  std::vector<float> src(12), dst(12, -1.0f);
  std::iota(src.begin(), src.end(), 1.0f);
  ErrorText e;
  // Starting at 3 in dimension 2 skips 2 * 2 = 4 elements, and dimension 7 has stride 6, so
  // offsets 4, 5, 10 and 11 are copied and the rest keep -1.
  kqeqar(d, cview(src), view(dst), Dims7{1, 3, 1, 1, 1, 1, 1}, Dims7{2, 1, 1, 1, 1, 1, 2}, e);
  const std::vector<float> want{-1, -1, -1, -1, 5, 6, -1, -1, -1, -1, 11, 12};
  EXPECT_EQ(dst, want);
  kqeqr7(d, cview(src), view(dst), e);
  EXPECT_EQ(dst, src);
  std::vector<double> s8{1.5, 2.5}, d8(2);
  kqeqardbl(Dims7{2, 1, 1, 1, 1, 1, 1}, cview(s8), view(d8), Dims7{1, 1, 1, 1, 1, 1, 1}, Dims7{2, 1, 1, 1, 1, 1, 1}, e);
  EXPECT_EQ(d8, s8);
}

TEST_F(KqSections, AssertionsStopBeforeAnythingIsWritten) {
  const Dims7 d{2, 3, 4, 1, 1, 1, 1};
  struct Case {
    Dims7 s, n;
    std::string_view code;
  };
  // The hundreds digit tells which check failed: 1 for a start below 1, 2 for a length below 1, 3
  // for a section running past the extent. The tens digit is the dimension. In the fourth case 2 +
  // 3 - 1 = 4 exceeds extent 3 in dimension 2, hence 320.
  const Case cases[] = {
      {{0, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 110"},
      {{1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 170"},
      {{1, 1, 1, 1, 1, 1, 1}, {1, 1, 0, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 230"},
      {{1, 2, 1, 1, 1, 1, 1}, {1, 3, 1, 1, 1, 1, 1}, "E--TYPE: 1  POSITION: 320"},
      {{1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 2, 1}, "E--TYPE: 1  POSITION: 360"},
  };
  for (const auto& c : cases) {
    std::vector<float> a(24, 0.0f), b(24, 1.0f);
    // A fresh ErrorText per case keeps an earlier code from satisfying the comparison.
    ErrorText e;
    EXPECT_EQ(run_end_status([&] { kqcvar(d, view(a), 9.0f, c.s, c.n, e); }), 4) << c.code;
    EXPECT_EQ(e.trimmed(), c.code);
    EXPECT_EQ(run_end_status([&] { kqeqar(d, cview(b), view(a), c.s, c.n, e); }), 4) << c.code;
    // Checked after both calls; the fill value 9 and the source value 1 both differ from 0, so a
    // partial write by either would show.
    EXPECT_EQ(a, std::vector<float>(24, 0.0f));
  }
}

TEST_F(KqSections, VectorCopiesConvert) {
  std::vector<float> f{1.0f / 3.0f, -2.5f, 1e-30f}, f2(3, 0.0f);
  std::vector<double> d(3, 0.0), d2(3, 0.0);
  ErrorText e;
  kqcrtd(3, cview(f), view(d), e);
  kqcdtr(3, cview(d), view(f2), e);
  EXPECT_EQ(f2, f);  // widening then narrowing gives the same 4-byte values
  kqcdtd(3, cview(d), view(d2), e);
  EXPECT_EQ(d2, d);
  std::vector<float> f3(3, 7.0f);
  // A count of zero must leave the destination untouched.
  kqcrtr(0, cview(f), view(f3), e);
  EXPECT_EQ(f3, std::vector<float>(3, 7.0f));
  kqcrtr(2, cview(f), view(f3), e);
  EXPECT_EQ(f3[1], -2.5f);
  EXPECT_EQ(f3[2], 7.0f);
}

TEST_F(KqSections, LinearPositions) {
  const std::vector<std::int32_t> dims{3, 4, 5}, args{2, 3, 4};
  std::int32_t p4 = 0;
  ErrorText e;
  kqarrposi4(2, 3, cview(args), cview(dims), p4, e);
  EXPECT_EQ(p4, 8);
  kqarrposi4(3, 3, cview(args), cview(dims), p4, e);
  // The first argument is the number of leading dimensions used: two give 2 + 3 * (3 - 1) = 8, and
  // three add 12 * (4 - 1) for 44. With none the position is 1.
  EXPECT_EQ(p4, 2 + 3 * 2 + 12 * 3);
  kqarrposi4(0, 3, cview(args), cview(dims), p4, e);
  EXPECT_EQ(p4, 1);
  const std::vector<std::int64_t> dims8{100000, 100000}, args8{1, 100000};
  std::int64_t p8 = 0;
  kqarrposi8(2, 2, cview(args8), cview(dims8), p8, e);
  // The result, 9999900001, does not fit in 32 bits, so this fails if any step of the sum is
  // narrowed.
  EXPECT_EQ(p8, 1 + 100000LL * 99999LL);
}

TEST_F(KqSections, SingleElementRead) {
  const std::vector<float> s{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
  const std::vector<double> d{9.0};
  const std::vector<std::int32_t> i{11, 12, 13, 14, 15, 16};
  const std::vector<std::int32_t> dims{2, 3}, pos{2, 2};
  float sv = -1;
  double dv = -1;
  std::int32_t iv = -1;
  ErrorText e;
  // Position (2,2) in a 2 by 3 array is linear position 2 + 2 * (2 - 1) = 4, the fourth element.
  // Outputs of the types not selected are set to zero, replacing the -1 they started with.
  get1vria(true, 6, cview(s), false, 1, cview(d), false, 6, cview(i), 2, cview(dims), cview(pos), sv, dv, iv, e);
  EXPECT_EQ(sv, 4.5f);
  EXPECT_EQ(dv, 0.0);
  get1vria(false, 6, cview(s), false, 1, cview(d), true, 6, cview(i), 2, cview(dims), cview(pos), sv, dv, iv, e);
  EXPECT_EQ(iv, 14);
  EXPECT_EQ(sv, 0.0f);
  const std::vector<std::int64_t> dims8{6};
  EXPECT_EQ(run_end_status([&] {
              // Exactly one of the three type flags may be true; two end the call, and the count
              // is printed as NHERE.
              get1vriap(true, 6, cview(s), true, 1, cview(d), false, 6, cview(i), 1, cview(dims8), 1, sv, dv, iv, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-Problem with logicals");
  EXPECT_NE(terminal().find(" NHERE=2\n"), std::string::npos);
  // Both values lie just outside the valid range 1 to 6.
  for (std::int64_t bad : {0LL, 7LL}) {
    EXPECT_EQ(run_end_status([&] {
                get1vriap(true, 6, cview(s), false, 1, cview(d), false, 6, cview(i), 1, cview(dims8), bad, sv, dv, iv, e);
              }),
              4);
    EXPECT_EQ(e.trimmed(), "E-ArrPosition error");
  }
  const std::vector<std::int32_t> many(16, 1);
  EXPECT_EQ(run_end_status([&] {
              get1vria(true, 6, cview(s), false, 1, cview(d), false, 6, cview(i), 16, cview(many), cview(many), sv, dv,
                       iv, e);
            }),
            4);
  EXPECT_EQ(e.trimmed(), "E-SizeArrays problem");
}

}  // namespace
