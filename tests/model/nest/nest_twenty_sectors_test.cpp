// All twenty nest blocks run routine by routine through the formula frame on the store's arrays, with
// twenty sectors each owning one activity and a small nest tree of its own: each block selects exactly
// its sector's activity, forms its two nests and its top nest, and its values and shares match a naive
// evaluator over the same data. Each set formula is followed by what its set statement and its subset
// statements do (the flags become positions; a sub-nest set's maps into set 30 and set 35 follow).
//
// Elements: set 35 (inputs) x1 x2 x3 p1 p2, set 31 the same; set 34 (subproducts) p1 p2; set 30 (nest
// entries) t p1 p2, set 29 the top entry t; set 5 activities a1..a20, set 32 sectors s1..s20 (activity i
// belongs to sector i); set 1 two regions, set 27 both. Sector d: nest p1 holds x1 and x2 (odd d) or x1
// (even d), nest p2 the other inputs of x1 x2 x3, the top nest p1 and p2.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/formulas/nest/nest_routines.hpp"
#include "model/formulas/nest/nest_template.hpp"
#include "tests/model/nest/nest_naive.hpp"
#include "tests/model/nest/nest_store_fixture.hpp"

namespace {

constexpr std::int32_t nsets = 870, nsubsets = 3370, room = 24;
constexpr std::int32_t nI = 5, nA = 20, nR = 2;  // inputs, activities, regions
constexpr std::int64_t P1 = 4, P2 = 5;           // the subproducts' positions in set 35 (and set 31)

// Sector d's nest of subproduct p (1 or 2): does input i (position in set 35) belong to it?
bool in_nest(int d, int p, std::int64_t i) {
  const bool first = i == 1 || (i == 2 && d % 2 == 1);
  if (i > 3) return false;
  return p == 1 ? first : !first;
}

float vfp0(std::int64_t i, std::int64_t a, std::int64_t r) {
  return 1.0F + static_cast<float>(i) + 0.5F * static_cast<float>(a) + 3.0F * static_cast<float>(r);
}

using nest_test::allocate_coef;
using nest_test::values;

void set_map(std::int32_t subset, const std::vector<std::int64_t>& v) {
  for (std::size_t j = 0; j < v.size(); ++j) vqinc6::ssmp(jqxqcom1::ssmpst(subset) + static_cast<std::int64_t>(j)) = v[j];
}

class NestTwentySectors : public nest_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    tables(nsets, nsubsets, room, -3);
    using jqxqcom1::ssz;
    ssz(1) = ssz(27) = nR;
    ssz(5) = ssz(32) = nA;
    ssz(35) = ssz(31) = nI;
    ssz(34) = 2;
    ssz(30) = 3;
    ssz(29) = 1;
    set_map(48, {1, 2});           // set 27 in set 1
    set_map(50, {1});              // set 29 in set 30
    set_map(73, {2, 3});           // set 34 in set 30
    set_map(74, {P1, P2});         // set 34 in set 31
    set_map(91, {1, 2, 3, 4, 5});  // set 35 in set 31
    for (const std::int32_t n : {9, 10, 63}) allocate_coef(n);
    float* assign = values(10);
    for (std::int32_t d = 1; d <= nA; ++d) {
      for (std::int32_t i = 1; i <= nA; ++i) assign[(i - 1) + nA * (d - 1)] = i == d ? 1.0F : 0.0F;
    }
    float* tree = values(9);
    for (std::int32_t d = 1; d <= nA; ++d) {
      for (std::int64_t c = 1; c <= 3; ++c) {
        for (std::int64_t a = 1; a <= nI; ++a) {
          const bool w = c == 1 ? a == P1 || a == P2 : in_nest(d, static_cast<int>(c - 1), a);
          tree[(a - 1) + nI * (c - 1) + nI * 3 * (d - 1)] = w ? 1.0F : 0.0F;
        }
      }
    }
    float* vfp = values(63);
    for (std::int64_t r = 1; r <= nR; ++r) {
      for (std::int64_t a = 1; a <= nA; ++a) {
        for (std::int64_t i = 1; i <= nI; ++i) vfp[(i - 1) + nI * (a - 1) + nI * nA * (r - 1)] = vfp0(i, a, r);
      }
    }
  }
  // Runs a set formula's row, then its set statement: the flags become the members' positions and the
  // set's size.
  static void run_set(const formula_frame::Row& r, std::int32_t set) {
    ErrorText e;
    formula_frame::run(r, 25, e);
    std::int32_t m = 0;
    for (std::int32_t i = 1; i <= jqxqcom1::ssz(r.big_set); ++i) {
      if (map(r.subset, i) == 1) vqinc6::ssmp(jqxqcom1::ssmpst(r.subset) + m++) = i;
    }
    jqxqcom1::ssz(set) = m;
  }
  static void run(int b, int o) {
    const formula_frame::Row& r = nest::row(b, o);
    const nest::Member& m = nest::members[o];
    if (m.coef >= 0) allocate_coef(nest::coef_number(b, o));
    if (r.kind != formula_frame::Kind::st) {
      ErrorText e;
      formula_frame::run(r, 25, e);
      return;
    }
    run_set(r, nest::set_number(b, o));
    if (m.family != nest::Family::sub_nest) return;
    // The subset statements of SUBk_X: its maps into set 30 and set 35 through SUBP_X and set 34.
    std::vector<std::int64_t> in30, in35;
    for (std::int32_t j = 1; j <= jqxqcom1::ssz(nest::sub_set(b, m.k)); ++j) {
      const std::int64_t p34 = map(nest::subp_subset(b), map(r.subset, j));
      in30.push_back(map(73, p34));
      in35.push_back(map(74, p34));  // set 35 is set 31 in order
    }
    set_map(nest::sub_in_nests(b, m.k), in30);
    set_map(nest::sub_in_inputs(b, m.k), in35);
  }
};

TEST_F(NestTwentySectors, EveryBlockSelectsItsSectorAndMatchesTheNaiveShares) {
  for (int b = 0; b < nest::kBlocks; ++b) run_set(nest::sect_row(b), nest::sect_set(b));
  for (int b = 0; b < nest::kBlocks; ++b) {
    for (int o = 0; o < nest::kMembers; ++o) run(b, o);
  }
  EXPECT_TRUE(frames_test::calls.end() ==
              std::find_if(frames_test::calls.begin(), frames_test::calls.end(),
                           [](const std::string& s) { return s.rfind("xqasf", 0) == 0; }));
  const float* vfp = values(63);
  for (int b = 0; b < nest::kBlocks; ++b) {
    SCOPED_TRACE(std::string("block ") + nest::block_letter(b));
    const int d = b + 1;
    ASSERT_EQ(jqxqcom1::ssz(nest::sect_set(b)), 1);
    EXPECT_EQ(map(nest::sect_subset(b), 1), d);
    ASSERT_EQ(jqxqcom1::ssz(nest::sectors_set(b)), 1);
    EXPECT_EQ(map(nest::sectors_subset(b), 1), d);  // its own activity, and only that
    EXPECT_EQ(jqxqcom1::ssz(nest::subp_set(b)), 2);
    EXPECT_EQ(values(nest::cntnsubp_coef(b))[0], 0.0F);
    for (int k = 3; k <= nest::kNests; ++k) {
      EXPECT_EQ(jqxqcom1::ssz(nest::sub_set(b, k)), 0) << k;
      EXPECT_EQ(jqxqcom1::ssz(nest::inp_set(b, k)), 0) << k;
    }
    for (int p = 1; p <= 2; ++p) {
      ASSERT_EQ(jqxqcom1::ssz(nest::sub_set(b, p)), 1);
      EXPECT_EQ(map(nest::sub_in_inputs(b, p), 1), p == 1 ? P1 : P2);
      std::vector<std::int64_t> want, got;
      for (std::int64_t i = 1; i <= 3; ++i) {
        if (in_nest(d, p, i)) want.push_back(i);
      }
      for (std::int32_t j = 1; j <= jqxqcom1::ssz(nest::inp_set(b, p)); ++j) got.push_back(map(nest::inp_subset(b, p), j));
      EXPECT_EQ(got, want) << "nest " << p;
    }
    ASSERT_EQ(jqxqcom1::ssz(nest::inp_set(b, 0)), 2);
    EXPECT_EQ(map(nest::inp_subset(b, 0), 1), P1);
    EXPECT_EQ(map(nest::inp_subset(b, 0), 2), P2);
    // Naive values and shares.
    nest_naive::Tree tree;
    tree.nest_of = {-1, 0, 0, 0, 0, 0};
    for (std::int64_t i = 1; i <= 3; ++i) tree.nest_of[static_cast<std::size_t>(i)] = in_nest(d, 1, i) ? 1 : 2;
    tree.own_input = {0, P1, P2};
    for (std::int64_t r = 1; r <= nR; ++r) {
      const std::vector<nest_naive::Nest> naive = nest_naive::evaluate(tree, [&](std::int64_t i) { return vfp0(i, d, r); });
      const float v1 = naive[1].value, v2 = naive[2].value, top = naive[0].value;
      EXPECT_EQ(values(nest::value_coef(b, 1))[r - 1], v1);
      EXPECT_EQ(values(nest::value_coef(b, 2))[r - 1], v2);
      EXPECT_EQ(values(nest::value_coef(b, 0))[r - 1], top);
      EXPECT_EQ(vfp[(P1 - 1) + nI * (d - 1) + nI * nA * (r - 1)], v1);
      EXPECT_EQ(vfp[(P2 - 1) + nI * (d - 1) + nI * nA * (r - 1)], v2);
      for (int p = 1; p <= 2; ++p) {
        const std::int32_t n = jqxqcom1::ssz(nest::inp_set(b, p));
        const float* share = values(nest::share_coef(b, p));
        for (std::int32_t j = 1; j <= n; ++j) {
          const std::int64_t i = map(nest::inp_subset(b, p), j);
          ASSERT_EQ(naive[static_cast<std::size_t>(p)].inputs.at(static_cast<std::size_t>(j - 1)), i);
          EXPECT_FLOAT_EQ(share[(j - 1) + n * (r - 1)], naive[static_cast<std::size_t>(p)].shares[static_cast<std::size_t>(j - 1)])
              << "nest " << p;
        }
      }
      const float* top_share = values(nest::share_coef(b, 0));
      EXPECT_FLOAT_EQ(top_share[0 + 2 * (r - 1)], naive[0].shares[0]);
      EXPECT_FLOAT_EQ(top_share[1 + 2 * (r - 1)], naive[0].shares[1]);
    }
  }
  // Every activity's VFP entries of the plain inputs are as they were.
  for (std::int64_t r = 1; r <= nR; ++r) {
    for (std::int64_t a = 1; a <= nA; ++a) {
      for (std::int64_t i = 1; i <= 3; ++i) EXPECT_EQ(vfp[(i - 1) + nI * (a - 1) + nI * nA * (r - 1)], vfp0(i, a, r));
    }
  }
}

}  // namespace
