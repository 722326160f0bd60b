// The generator's check of the five balances that the data checks of the formula pass assert: a
// balanced database passes; each balance broken at one position is refused with its name and the
// elements and the amounts; only an exact balance of single-precision totals passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace {

// Two regions, three commodities (c3 the margin), two activities; values that balance.
fensyn::Database balanced() {
  fensyn::Database db;
  db.sets.resize(5);
  db.sets[0].elements = {"r1", "r2"};
  db.sets[1].elements = {"c1", "c2", "c3"};
  db.sets[2].elements = {"c3"};
  db.sets[4].elements = {"a1", "a2"};
  db.coefs.resize(156);
  const auto coef = [&](std::int32_t n, const char* name, std::vector<std::int32_t> sets, float v) {
    fensyn::CoefData& c = db.coef(n);
    c.number = n;
    c.name = name;
    c.sets = sets;
    std::size_t count = 1;
    for (std::int32_t s : sets) count *= db.sets.at(static_cast<std::size_t>(s - 1)).elements.size();
    c.reals.assign(count, v);
  };
  coef(32, "VDFB", {2, 5, 1}, 0.5F);
  coef(33, "VMFB", {2, 5, 1}, 0.5F);
  coef(39, "MAKES", {2, 5, 1}, 1.0F);
  coef(40, "MAKEB", {2, 5, 1}, 2.0F);
  coef(41, "VDGB", {2, 1}, 1.0F);
  coef(42, "VMGB", {2, 1}, 0.25F);
  coef(45, "VDPB", {2, 1}, 0.5F);
  coef(47, "VMPB", {2, 1}, 0.5F);
  coef(52, "VDIB", {2, 1}, 0.5F);
  coef(53, "VMIB", {2, 1}, 0.25F);
  coef(58, "VXSB", {2, 1, 1}, 0.5F);
  coef(59, "VFOB", {2, 1, 1}, 2.0F);
  coef(60, "VCIF", {2, 1, 1}, 2.25F);
  coef(61, "VMSB", {2, 1, 1}, 1.0F);
  coef(62, "VST", {3, 1}, 1.5F);
  coef(156, "VTMFSD", {3, 2, 1, 1}, 0.25F);
  // The margin's own uses leave room for the transport it provides.
  db.coef(41).reals[2] = db.coef(41).reals[5] = -0.5F;
  return db;
}

// The refusal of the check, or "" when it passes.
std::string refusal(const fensyn::Database& db, void (*check)(const fensyn::Database&) = fensyn::check_balances) {
  try {
    check(db);
  } catch (const fensyn::Error& e) {
    return e.what();
  }
  return "";
}

TEST(FensynBalances, BalancedDataPasses) { EXPECT_EQ(refusal(balanced()), ""); }

TEST(FensynBalances, EachBalanceBrokenAtOnePosition) {
  const struct {
    std::function<void(fensyn::Database&)> change;
    const char* refused;
  } cases[] = {
      {[](fensyn::Database& db) { db.coef(52).reals[3] = 0.75F; },  // VDIB(c1, r2)
       "E-Synthetic data: VDBCHK does not balance at c1 in r2: the uses VCB is 4.25 against the supply MAKEBCOM 4, "
       "a difference of 0.25"},
      {[](fensyn::Database& db) { db.coef(60).reals[4] = 2.5F; },  // VCIF(c2, r2, r1)
       "E-Synthetic data: TRDCHK does not balance at c2 from r2 to r1: VCIF is 2.5 against VFOB + VTFSD 2.25, a "
       "difference of 0.25"},
      {[](fensyn::Database& db) { db.coef(62).reals[1] = 1.0F; },  // VST(c3, r2): VTMCHK first breaks at m 1
       "E-Synthetic data: VDBCHK does not balance at c3 in r2"},
      {[](fensyn::Database& db) { db.coef(156).reals[0] = 0.5F; db.coef(60).reals[0] = 2.5F; },
       "E-Synthetic data: VTMCHK does not balance at c3: the transport used VTMUSE is 3.25 against the transport "
       "provided VTMPROV 3, a difference of 0.25"},
      {[](fensyn::Database& db) { db.coef(47).reals[4] = 1.0F; },  // VMPB(c2, r2)
       "E-Synthetic data: CHKMKClIMP does not balance at c2 in r2: the imports by source VMSB sum to 2, their "
       "users' VMFB, VMPB, VMGB and VMIB to 2.5, a difference of -0.5"},
      // MAKEB less MAKES is no single-precision value: PTAX rounds, and MAKES + PTAX is not MAKEB.
      {[](fensyn::Database& db) { db.coef(39).reals[7] = 0.001F; },  // MAKES(c2, a1, r2)
       "E-Synthetic data: VOSCHK does not balance at c2 of a1 in r2: the output tax PTAX = MAKEB - MAKES sums to "
       "1.999, which single precision rounds to 1.998999953"},
  };
  for (const auto& k : cases) {
    fensyn::Database db = balanced();
    k.change(db);
    EXPECT_EQ(refusal(db).substr(0, std::string(k.refused).size()), k.refused);
  }
}

// The model accepts half a percent; the generator only an exact balance, so that the model's checks
// come out 0: 0.4 percent of VCIF is refused, and so is one single-precision step.
TEST(FensynBalances, OnlyAnExactBalancePasses) {
  for (const float off : {2.25F * 1.004F, std::nextafter(2.25F, 3.0F)}) {
    fensyn::Database db = balanced();
    db.coef(60).reals[0] = off;
    EXPECT_NE(refusal(db).find("TRDCHK does not balance at c1 from r1 to r1: VCIF is "), std::string::npos) << off;
  }
}

// A total that single precision does not hold is refused though the sums agree in double: the model
// rounds it before the check, and the check then depends on the order of the sums.
TEST(FensynBalances, TotalsMustBeSinglePrecisionValues) {
  fensyn::Database db = balanced();
  db.coef(32).reals[0] = 16777216.0F;  // VDFB(c1, a1, r1) = 2^24, beside 0.5 at a2 and 2 of final uses
  EXPECT_EQ(refusal(db),
            "E-Synthetic data: VDBCHK does not balance at c1 in r1: VDB sums to 16777218.5, which single precision "
            "rounds to 16777218");
}

// With the margin quantities (sets 98 and 99), the margin flows VMARGMB + VMARGDB of the margin c3
// (set 98) equal to its VDB, and the mapping c01042 into set 5.
fensyn::Database end_of_pass() {
  fensyn::Database db = balanced();
  db.sets.resize(99);
  db.sets[97].elements = {"c3"};
  db.sets[98].elements = {"t1", "t2"};
  db.coefs.resize(1130);
  for (const std::int32_t n : {1115, 1116}) {
    fensyn::CoefData& c = db.coef(n);
    c.number = n;
    c.sets = {2, 99, 98, 1};
    c.reals.assign(3 * 2 * 1 * 2, 0.0F);
    // VDB(c3, r) = 2 x 0.5 + (-0.5 + 0.5 + 0.5) = 1.5 in both regions.
    c.reals[0] = c.reals[6] = n == 1115 ? 0.5F : 1.0F;
  }
  for (const std::int32_t n : {1128, 1130}) {
    fensyn::CoefData& c = db.coef(n);
    c.number = n;
    c.sets = {2, 99, 98, 1};
    c.reals.assign(3 * 2 * 1 * 2, n == 1130 ? 1.0F : -1.0F);
  }
  db.coef(1130).reals[0] = 2.0F;  // region 1 sums to 1, region 2 to 0 ...
  db.coef(1130).reals[6] = 2.0F;  // ... and to 1 as well
  fensyn::CoefData& m = db.coef(1042);
  m.type = 'i';
  m.codomain = 5;
  m.ints = {1, 2, 2};
  return db;
}

std::string end_of_pass_refusal(const fensyn::Database& db) { return refusal(db, fensyn::check_end_of_formula_pass); }

TEST(FensynBalances, MarginQuantitiesAndTheMapping) {
  EXPECT_EQ(end_of_pass_refusal(end_of_pass()), "");
  fensyn::Database db = end_of_pass();
  db.coef(1130).reals[6] = 1.0F;
  EXPECT_EQ(end_of_pass_refusal(db),
            "E-Synthetic data: the margin quantities of region 2 sum to 0: shtQRDP and shtQRMP divide by that total");
  db = end_of_pass();
  db.coef(1042).ints[2] = 3;
  EXPECT_EQ(end_of_pass_refusal(db),
            "E-Synthetic data: c01042 maps to 3, outside its target set 5: the check of the set mapping stops the run");
  db.coef(1042).codomain = 0;  // no target known yet: not checked
  EXPECT_EQ(end_of_pass_refusal(db), "");
}

}  // namespace

namespace {

// The end of the formula pass rewrites VDB at the margins as their margin flows before VDBCHK: the
// flows must sum to VDB in every region.
TEST(FensynBalances, MarginFlowsMakeTheMarginsVdb) {
  fensyn::Database db = end_of_pass();
  db.coef(1116).reals[9] = 0.25F;  // VMARGDB(c1, t2, c3, r2)
  EXPECT_EQ(end_of_pass_refusal(db),
            "E-Synthetic data: the margin flows VMARGMB + VMARGDB of c3 in region 2 sum to 1.750000, not to its VDB "
            "1.500000: the end of the formula pass rewrites VDB so before VDBCHK");
  db.sets[97].elements = {"x9"};
  EXPECT_EQ(end_of_pass_refusal(db), "E-Synthetic data: element 1 of set 98 is no commodity");
}

// Where each activity's output is its cost (the households paying their margins), the margin c3 (set 98, carried by the routes of set 101)
// sells them: its margin flows, which VDBCHK then takes as its VDB, are its direct uses and those
// margins, and its makers make both.
TEST(FensynBalances, TheMarginThatSellsTheHouseholdsMarginsHasThemInItsFlows) {
  fensyn::Database db = end_of_pass();
  db.paid_margins = db.zero_profit = true;
  db.sets.resize(101);
  db.sets[100].elements = {"c1", "c2", "c3"};
  for (const std::int32_t n : {30, 48}) {  // DMARGB, MMARGB
    fensyn::CoefData& c = db.coef(n);
    c.number = n;
    c.sets = {2, 99, 1};
    c.reals.assign(3 * 2 * 2, 0.0F);
  }
  EXPECT_EQ(end_of_pass_refusal(db), "");
  db.coef(30).reals[6] = 0.25F;  // DMARGB(c1, t1, r2)
  EXPECT_EQ(end_of_pass_refusal(db),
            "E-Synthetic data: the margin flows VMARGMB + VMARGDB of c3 in region 2 sum to 1.500000, not to its direct "
            "uses and the households' margins 1.750000: the end of the formula pass rewrites VDB so before VDBCHK");
  db.coef(1116).reals[9] = 0.25F;  // VMARGDB(c1, t2, c3, r2)
  EXPECT_NE(end_of_pass_refusal(db).find("VDBCHK does not balance at c3 in r2: the uses VCB is "), std::string::npos)
      << end_of_pass_refusal(db);
  db.coef(40).reals[8] += 0.25F;  // MAKEB(c3, a1, r2)
  EXPECT_EQ(end_of_pass_refusal(db), "");
}

}  // namespace
