// The routines s00248 to s00261, run alone in number order: each copies into its slice of NVFP,
// NVPP, NVGP or NVIP; DEMD elements outside ENDW and COMM and the slices no routine names keep their
// values; a do-flag "n" leaves only that slice as it was.
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;

constexpr std::int32_t DEMD = 12, SET116 = 116;

class NvSlices : public share_test::Instance {
 protected:
  void SetUp() override {
    Instance::SetUp();
    using namespace share_test;
    jqxqcom1::ssz(DEMD) = 6;
    place(12, {1, 2, 3});
    place(11, {4, 5});
    jqxqcom1::ssz(SET116) = 2;
    alloc(c00231, 6, 2, 2, 2, 2);
    for (auto* a : {&c00232, &c00233, &c00234}) alloc(*a, 3, 2, 2, 2);
    std::fill(c00231.data(), c00231.data() + c00231.size(), 9.0F);
    for (auto* a : {&c00232, &c00233, &c00234}) std::fill(a->data(), a->data() + a->size(), 9.0F);
    // Each source holds its storage number: DFTAX 88, MFTAX 89, VDPB 45, ...
    std::fill(c00088.data(), c00088.data() + c00088.size(), 88.0F);
    std::fill(c00089.data(), c00089.data() + c00089.size(), 89.0F);
    const std::pair<FArray<float, 2>*, float> two[] = {{&c00045, 45.0F}, {&c00047, 47.0F}, {&c00082, 82.0F},
                                                       {&c00083, 83.0F}, {&c00041, 41.0F}, {&c00042, 42.0F},
                                                       {&c00079, 79.0F}, {&c00080, 80.0F}, {&c00052, 52.0F},
                                                       {&c00053, 53.0F}, {&c00085, 85.0F}};
    for (const auto& [a, v] : two) std::fill(a->data(), a->data() + a->size(), v);
  }
  static void run() {
    const group_runner::Step steps[] = {group_runner::formulas(share_groups::nv_slice_rows())};
    group_runner::run(group_runner::Group{20, steps}, run_frame::formula_args());
  }
};

TEST_F(NvSlices, SlicesCopiedOthersKept) {
  const auto rows = share_groups::nv_slice_rows();
  ASSERT_EQ(rows.size(), 14U);
  EXPECT_EQ(rows.front().formula, 248);
  EXPECT_EQ(rows.back().igno, 1493);
  run();
  for (int r = 1; r <= 2; ++r)
    for (int a = 1; a <= 2; ++a) {
      for (int e = 4; e <= 5; ++e) {
        EXPECT_EQ(c00231(e, a, r, 2, 2), 0.0F);
        EXPECT_EQ(c00231(e, a, r, 1, 1), 9.0F);  // written by m00019, not here
      }
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(c00231(c, a, r, 1, 2), 88.0F);
        EXPECT_EQ(c00231(c, a, r, 2, 2), 89.0F);
      }
      for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) EXPECT_EQ(c00231(6, a, r, i, j), 9.0F);
    }
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      const float nvpp[] = {45.0F, 47.0F, 82.0F, 83.0F}, nvgp[] = {41.0F, 42.0F, 79.0F, 80.0F},
                  nvip[] = {52.0F, 53.0F, 85.0F, 9.0F};
      for (int k = 0; k < 4; ++k) {
        const int i = k % 2 + 1, j = k / 2 + 1;
        EXPECT_EQ(c00232(c, r, i, j), nvpp[k]);
        EXPECT_EQ(c00233(c, r, i, j), nvgp[k]);
        EXPECT_EQ(c00234(c, r, i, j), nvip[k]);  // (2, 2) is statement 1494's, after these
      }
    }
}

TEST_F(NvSlices, DoFlagNoLeavesOnlyThatSlice) {
  jqxqcom1::doig(1481) = "n";
  run();
  EXPECT_EQ(c00232(1, 1, 1, 2), 9.0F);
  EXPECT_EQ(c00232(1, 1, 1, 1), 45.0F);
  EXPECT_EQ(c00232(1, 1, 2, 2), 83.0F);
}

}  // namespace
