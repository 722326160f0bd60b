// Blocks A and B run routine by routine through the formula frame on the store's arrays, each set
// formula followed by what its set statement does: the nest values against a naive sum over the store,
// and the set formulas leave every map unchanged on a pass that does not reserve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/formulas/nest/nest_routines.hpp"
#include "model/formulas/nest/nest_template.hpp"
#include "model/main/run_frame.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tests/model/nest/nest_store_fixture.hpp"
#include "tests/model/set_tables.hpp"
#include "tests/model/store_arrays.hpp"

namespace {

constexpr std::int32_t nsets = 260, nsubsets = 700, map_base = 1000, map_room = 6000;

using nest_test::values;

class NestBlockRun : public nest_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    using jqxqcom1::ssz;
    model_test::size_sets(nsets, 2);
    ssz(5) = 3;
    ssz(35) = 5;
    ssz(164) = ssz(165) = 1;  // SECT_A, SECT_B: one sector each
    model_test::unmapped_subsets(nsubsets, map_room);
    // Every map: positions 1, 2, 1, 2, 1 (within every set of the fixture).
    model_test::slot_maps(map_base, 6, [](std::int64_t j) { return j % 2 + 1; });
    for (const std::int32_t n : {9, 10, 63}) allocate_coef(n);
    // Nest entry 1 holds every input with weight 1, entry 2 none: nest 1 and the top nest take all of
    // set 35.
    float* tree = values(9);
    for (std::int64_t d = 0; d < ssz(32); ++d) {
      for (std::int64_t c = 0; c < ssz(30); ++c) {
        for (std::int64_t a = 0; a < ssz(31); ++a) tree[a + ssz(31) * c + ssz(31) * ssz(30) * d] = c == 0 ? 1.0F : 0.0F;
      }
    }
  }
  // Coefficient n over the current set sizes, its values 0.5, 1, ..., 2.5 over and over.
  static void allocate_coef(std::int32_t n) {
    model_test::with_coefficient(n, [](auto& a, const store_registry::entry& e) {
      model_test::allocate_at_sizes(a, e, [](auto t, std::int64_t k) {
        using T = decltype(t);
        return T(static_cast<int>(k % 5) + 1) * T(0.5);
      });
    });
  }
  // Runs member o of block b; a set formula is followed by its set statement: the flags become the
  // members' positions and the set's size.
  static void run(int b, int o) {
    const formula_frame::Row& r = nest::row(b, o);
    // The block's own coefficients take their shape from the sizes the earlier statements set.
    if (nest::members[o].coef >= 0) allocate_coef(nest::coef_number(b, o));
    ErrorText e;
    formula_frame::run(r, 25, e);
    if (r.kind != formula_frame::Kind::st || !(vqinc1::prelim || psimmod1::postsimpass2)) return;
    const std::int64_t p = jqxqcom1::ssmpst(r.subset);
    const std::int32_t n = jqxqcom1::ssz(r.big_set);
    std::int32_t m = 0;
    for (std::int32_t i = 1; i <= n; ++i) {
      if (vqinc6::ssmp(p + i - 1) == 1) vqinc6::ssmp(p + m++) = i;
    }
    jqxqcom1::ssz(nest::set_number(b, o)) = m;
    if (vqinc1::runtss) vqinc6::nssmp += m;
  }
  static void run_block(int b) {
    for (int o = 0; o < nest::kMembers; ++o) run(b, o);
  }
};

// Each nest value, right after it runs, is the sum of VFP over its input set as the store holds it.
TEST_F(NestBlockRun, NestValuesAreSumsOverTheInputSets) {
  std::int32_t inputs = 0, compared = 0;
  for (int b = 0; b < 2; ++b) {
    for (int o = 0; o < nest::kMembers; ++o) {
      run(b, o);
      if (nest::members[o].family != nest::Family::nest_value) continue;
      const int k = nest::members[o].k;
      const float* vfp = values(63);
      const float* v = values(nest::value_coef(b, k));
      const std::int64_t n35 = jqxqcom1::ssz(35), n5 = jqxqcom1::ssz(5);
      const std::int32_t nS = jqxqcom1::ssz(nest::sectors_set(b)), nI = jqxqcom1::ssz(nest::inp_set(b, k));
      inputs += nI;
      for (std::int32_t r = 1; r <= jqxqcom1::ssz(27); ++r) {
        for (std::int32_t j = 1; j <= nS; ++j) {
          double s = 0.0;
          for (std::int32_t i = 1; i <= nI; ++i) {
            const std::int64_t at = (map(nest::inp_subset(b, k), i) - 1) +
                                    n35 * (map(nest::sectors_subset(b), j) - 1) + n35 * n5 * (map(48, r) - 1);
            s += static_cast<double>(vfp[at]);
          }
          EXPECT_EQ(v[(j - 1) + nS * (r - 1)], static_cast<float>(s)) << b << " " << k;
          ++compared;
        }
      }
    }
  }
  EXPECT_EQ(inputs, 2 * 2 * 5);  // nest 1 and the top nest of both blocks
  EXPECT_GT(compared, 0);
}

// SECT_X takes the (b + 1)-th sector of set 32 (of 2): one element for A and B, none for C.
TEST_F(NestBlockRun, SectorTypeSetsTakeTheirPosition) {
  const std::vector<std::vector<std::int64_t>> want = {{1, 0}, {0, 1}, {0, 0}};
  for (int b = 0; b < 3; ++b) {
    ErrorText e;
    formula_frame::run(nest::sect_row(b), 25, e);
    const std::int64_t p = jqxqcom1::ssmpst(nest::sect_subset(b));
    EXPECT_EQ((std::vector<std::int64_t>{vqinc6::ssmp(p), vqinc6::ssmp(p + 1)}), want[b]) << b;
  }
}

// A stretch of a subset's map is read for the elements of the subset's small set only: block A's
// first input set (2 elements) over its subset when the auxiliary files give that subset a small set
// of one element (SECT_A) stops the run, a user's error, as every reader of the subset maps does,
// rather than take the next subset's entry as the second element's.
TEST_F(NestBlockRun, StretchPastTheSubsetsSmallSetStops) {
  const std::int32_t ss = nest::inp_subset(0, 0), small = nest::inp_set(0, 0);
  ASSERT_EQ(jqxqcom1::ssz(small), 2);
  jqxqcom1::ssltsn.allocate(nsubsets);
  jqxqcom1::ssltsn(ss) = small;
  EXPECT_EQ(nest::stretch(ss, small, nest::kSetInputs).size(), 2U);
  jqxqcom1::ssltsn(ss) = 164;
  EXPECT_EQ(status_of([&] { nest::stretch(ss, small, nest::kSetInputs); }), 1);
  const std::string e = "(E-Element 2 outside subset " + std::to_string(ss) + ")";
  EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(),
                          [&](const std::string& l) { return l.find(e) != std::string::npos; }))
      << e;
}

// A pass that does not reserve (run-time subsets on, not the preliminary pass) writes no map.
TEST_F(NestBlockRun, SetFormulasWriteNoMapOnAPassThatDoesNotReserve) {
  vqinc1::runtss = true;
  const std::vector<std::int64_t> initial(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + map_room);
  run_block(0);
  run_block(1);
  const std::vector<std::int64_t> before(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + map_room);
  const std::int64_t reserved = vqinc6::nssmp;
  EXPECT_NE(before, initial);  // the reserving pass wrote the maps
  vqinc1::prelim = false;
  run_block(0);
  run_block(1);
  const std::vector<std::int64_t> after(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + map_room);
  EXPECT_EQ(after, before);
  EXPECT_EQ(vqinc6::nssmp, reserved);
}

}  // namespace
