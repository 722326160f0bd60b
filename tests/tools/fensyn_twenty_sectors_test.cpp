// The 20-sector variant of the synthetic database (fensyn --sectors 20) run in process through
// FENMOR's own program: every nest block A to T selects exactly its sector and its sector's activity,
// and its nest values and cost shares on the first pass match a naive evaluator of the database's nest
// tree over the VFP the run holds; the land supply curve and the land-use nest's top keep their
// entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/formulas/nest/nest_template.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"
#include "tests/model/nest/nest_naive.hpp"
#include "tests/model/store_arrays.hpp"
#include "tests/tools/fensyn_run.hpp"

namespace {

using jqxqcom1::ssz;

std::int64_t map(std::int32_t subset, std::int64_t j) { return vqinc6::ssmp(jqxqcom1::ssmpst(subset) + j - 1); }

std::int64_t position(const std::vector<std::string>& set, const std::string& e) {
  const auto it = std::find(set.begin(), set.end(), e);
  return it == set.end() ? 0 : (it - set.begin()) + 1;
}

class FensynTwentySectors : public fensyn_run::SyntheticRun {
 protected:
  void SetUp() override {
    SyntheticRun::SetUp();
    fensyn::Sizes sizes;
    sizes.sectors = 20;
    run_synthetic(sizes);
  }

  // Sector d's tree from coefficient 9: the nest of each input of set 35 (0 the top, k the k-th
  // subproduct of set 28 that holds an input), and the input each nest's value goes to.
  nest_naive::Tree tree_of(std::int32_t d) const {
    const std::vector<std::string>& e30 = db.set(30).elements;
    const std::vector<std::string>& e31 = db.set(31).elements;
    const std::vector<std::string>& e35 = db.set(35).elements;
    const fensyn::CoefData& w = db.coef(9);
    const auto weight = [&](std::int64_t a, std::int64_t c) {
      return w.reals.at(static_cast<std::size_t>((a - 1) + static_cast<std::int64_t>(e31.size()) * (c - 1) +
                                                 static_cast<std::int64_t>(e31.size() * e30.size()) * (d - 1)));
    };
    nest_naive::Tree t;
    t.own_input = {0};
    std::vector<std::int64_t> nest_at(e30.size() + 1, -1);  // element of set 30 -> nest number
    for (const std::string& top : db.set(29).elements) nest_at[static_cast<std::size_t>(position(e30, top))] = 0;
    for (const std::string& p : db.set(28).elements) {
      const std::int64_t c = position(e30, p);
      bool holds = false;
      for (std::int64_t a = 1; a <= static_cast<std::int64_t>(e31.size()); ++a) holds = holds || weight(a, c) == 1.0F;
      if (!holds) continue;
      nest_at[static_cast<std::size_t>(c)] = static_cast<std::int64_t>(t.own_input.size());
      t.own_input.push_back(position(e35, p));
    }
    t.nest_of.assign(e35.size() + 1, -1);
    for (std::size_t i = 1; i <= e35.size(); ++i) {
      const std::int64_t a = position(e31, e35[i - 1]);
      for (std::int64_t c = 1; c <= static_cast<std::int64_t>(e30.size()); ++c)
        if (weight(a, c) == 1.0F) t.nest_of[i] = static_cast<int>(nest_at[static_cast<std::size_t>(c)]);
    }
    return t;
  }
};

TEST_F(FensynTwentySectors, EveryBlockSelectsItsSectorAndMatchesTheNaiveShares) {
  // The preliminary pass runs through, the first pass past m00171 (its stop is the base database's,
  // fensyn_sizes_test.cpp).
  const std::size_t first = out().find("Beginning the reads, formulas (etc)");
  ASSERT_NE(first, std::string::npos) << out();
  EXPECT_GT(out().find("(E-"), first);
  EXPECT_NE(out().find(" Formula for 'CSINPTOP_T'", first), std::string::npos);

  ASSERT_EQ(ssz(32), 20);
  ASSERT_EQ(ssz(5), 20);
  const std::int32_t n35 = ssz(35), n5 = ssz(5);
  const float* vfp = model_test::values(nest::kCoefVfp);
  ASSERT_NE(vfp, nullptr);
  for (int b = 0; b < nest::kBlocks; ++b) {
    SCOPED_TRACE(std::string("block ") + nest::block_letter(b));
    const std::int32_t d = b + 1;
    ASSERT_EQ(ssz(nest::sect_set(b)), 1);
    EXPECT_EQ(map(nest::sect_subset(b), 1), d);
    // Exactly its sector's elements of set 5: coefficient 10 puts activity d alone in sector d.
    ASSERT_EQ(ssz(nest::sectors_set(b)), 1);
    EXPECT_EQ(map(nest::sectors_subset(b), 1), d);
    EXPECT_EQ(model_test::values(nest::cntnsubp_coef(b))[0], 0.0F);
    const nest_naive::Tree tree = tree_of(d);
    const int nests = static_cast<int>(tree.own_input.size()) - 1;
    ASSERT_EQ(ssz(nest::subp_set(b)), nests);
    for (int k = nests + 1; k <= nest::kNests; ++k) {
      EXPECT_EQ(ssz(nest::sub_set(b, k)), 0) << k;
      EXPECT_EQ(ssz(nest::inp_set(b, k)), 0) << k;
    }
    const std::int32_t n27 = ssz(nest::kSetTerms);
    ASSERT_GT(n27, 0);
    for (std::int32_t j = 1; j <= n27; ++j) {
      const std::int64_t r = map(nest::kSubsetTermsIn1, j);
      const auto vfp_at = [&](std::int64_t i) { return vfp[(i - 1) + n35 * (d - 1) + static_cast<std::int64_t>(n35) * n5 * (r - 1)]; };
      const std::vector<nest_naive::Nest> naive = nest_naive::evaluate(tree, vfp_at);
      for (int k = 0; k <= nests; ++k) {
        SCOPED_TRACE("nest " + std::to_string(k) + " in region " + std::to_string(r));
        const nest_naive::Nest& want = naive[static_cast<std::size_t>(k)];
        const std::int32_t n = ssz(nest::inp_set(b, k));
        std::vector<std::int64_t> got;
        for (std::int32_t i = 1; i <= n; ++i) got.push_back(map(nest::inp_subset(b, k), i));
        ASSERT_EQ(got, want.inputs);
        ASSERT_GT(want.value, 0.0F);
        EXPECT_EQ(model_test::values(nest::value_coef(b, k))[j - 1], want.value);
        if (k > 0) {
          EXPECT_EQ(vfp_at(tree.own_input[static_cast<std::size_t>(k)]), want.value);
        }
        // Shares of 0 only for a subproduct without a nest of its own (sector 3 puts p1 and p2 at the top).
        const float* share = model_test::values(nest::share_coef(b, k));
        float most = 0.0F;
        for (std::int32_t i = 1; i <= n; ++i) {
          most = std::max(most, share[(i - 1) + n * (j - 1)]);
          EXPECT_FLOAT_EQ(share[(i - 1) + n * (j - 1)], want.shares[static_cast<std::size_t>(i - 1)]) << i;
        }
        EXPECT_GT(most, 0.0F);
      }
    }
  }
}

// With twenty activities using land: COEF_Z3 = exp(COEF_B1 (COEF_G1 - LANDSUPPLY / LANDSUPPLYI)) - 1
// is positive in every region of set 41, as on a modeller's curve, not the -1 that drops E_d_z3's
// entries (they carry 1 + COEF_Z3) when LANDSUPPLYI lags the land use; and TOP_COMM (set 874, the
// first subnest) has its place among the nodes (map 3373 into set 873), where E_qcetland counts it.
TEST_F(FensynTwentySectors, TheLandCurveAndTheTopSubnestKeepTheirEntries) {
  const std::int32_t n41 = ssz(41);
  ASSERT_GT(n41, 0);
  const float* z3 = model_test::values(1025);
  for (std::int32_t r = 1; r <= n41; ++r) EXPECT_GT(z3[r - 1], 0.5F) << "region " << r;
  ASSERT_EQ(ssz(874), 1);
  EXPECT_EQ(map(3373, 1), position(db.set(873).elements, "n1"));
}

}  // namespace
