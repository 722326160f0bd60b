// The bodies of groups m00020 and m00026 to m00031 and of the CES-tree rows: trade balances, the
// set formulas with the sets their set statements build, per-capita GDP with its forbidden 0/0,
// the dummies, world totals, ratios and shares, the food budget, FEREL's bounds, EL_PROD and the
// size assertions of sets 34 and 32.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/formulas/nest/nest_routines.hpp"
#include "runtime/services/statement_context.hpp"
#include "tests/model/formulas/rate_instance.hpp"

namespace {

using namespace fenmor_c11;
using namespace fenmor_c12;
using rate_test::calls;
using rate_test::row_of;
using Positions = std::vector<std::int64_t>;

class RateBodies : public rate_test::Instance {
 protected:
  static const formula_frame::Row& row(std::int32_t formula) {
    for (auto t : {&rate_groups::m00020_table, &rate_groups::m00026_table, &rate_groups::m00027_table,
                          &rate_groups::m00028_table, &rate_groups::m00029_table, &rate_groups::m00030_table,
                          &rate_groups::m00031_table})
      if (const formula_frame::Row* r = row_of((*t)(), formula)) return *r;
    for (const auto& r : rate_groups::cestree_rows())
      if (r.formula == formula) return r;
    ADD_FAILURE() << formula;
    return rate_groups::cestree_rows().front();
  }
  static void run(std::int32_t formula) {
    calls.clear();
    formula_frame::run(row(formula), 25, run_frame::formula_args().errmes);
  }
};

// TBAL_r is antisymmetric, TVOL symmetric, TBAL_s the sum of TBAL_r over partners; Eext and Mext
// leave out the region itself; with one region all of them but TVOL are 0.
TEST_F(RateBodies, TradeBalances) {
  for (int c = 1; c <= 3; ++c)
    for (int s = 1; s <= 2; ++s)
      for (int d = 1; d <= 2; ++d) {
        c00059(c, s, d) = static_cast<float>(c + 2 * s + 5 * d);  // VFOB
        c00060(c, s, d) = static_cast<float>(10 * s + d);         // VCIF
      }
  c00086(2, 1) = 7.0F;  // MITAX
  rate_groups::m00020(run_frame::formula_args());
  EXPECT_EQ(c00234(2, 1, 2, 2), 7.0F);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(c00236(c, 1, 2), -c00236(c, 2, 1));
    EXPECT_EQ(c00236(c, 2, 2), 0.0F);
    EXPECT_EQ(c00239(c, 1, 2), c00239(c, 2, 1));
    EXPECT_EQ(c00235(c, 1), c00236(c, 1, 1) + c00236(c, 1, 2));
    EXPECT_EQ(c00237(c, 1), c00059(c, 1, 2));
    EXPECT_EQ(c00238(c, 2), c00060(c, 1, 2));
  }
  jqxqcom1::ssz(rate_test::REG) = 1;
  rate_groups::m00020(run_frame::formula_args());
  EXPECT_EQ(c00237(1, 1), 0.0F);
  EXPECT_EQ(c00238(1, 1), 0.0F);
  EXPECT_EQ(c00235(1, 1), 0.0F);
  EXPECT_EQ(c00239(1, 1, 1), 2.0F * c00059(1, 1, 1));
}

// A do-flag "n" on 1494 leaves the last NVIP slice while the other three are refreshed.
TEST_F(RateBodies, SkippedSliceKeepsItsValues) {
  std::fill(c00234.data(), c00234.data() + c00234.size(), 9.0F);
  c00052(1, 1) = 1.0F;
  jqxqcom1::doig(1494) = "n";
  rate_groups::m00020(run_frame::formula_args());
  EXPECT_EQ(c00234(1, 1, 1, 1), 1.0F);
  EXPECT_EQ(c00234(1, 1, 2, 1), 0.0F);
  EXPECT_EQ(c00234(1, 1, 2, 2), 9.0F);
}

// The set formulas on the preliminary pass: each reserves its block behind the maps placed so far,
// writes 1 or 0 per element of its big set (a total exactly 0, negative or NaN gives 0, 1e-30
// gives 1), and its set statement builds the set from it.
TEST_F(RateBodies, SetFormulasBuildTheirSets) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  vqinc1::prelim = true;
  // CRO2WF: set 136 = activities 1, 2; VFP over set 17 (flow 6) and both regions.
  c00063(6, 1, 1) = 1e-30F;
  c00063(6, 2, 1) = 2.0F;
  c00063(6, 2, 2) = -2.0F;
  const std::int64_t before = vqinc6::nssmp;
  rate_groups::m00026(run_frame::formula_args());
  EXPECT_EQ(jqxqcom1::ssmpst(272), before + 1);
  EXPECT_EQ(members(138, 272), Positions{1});
  EXPECT_EQ(vqinc6::nssmp, before + 1);
  EXPECT_EQ(matching("xqincpi8"), std::vector<std::string>{"xqincpi8 " + std::to_string(before + 2) + " 200 DSSMP"});
  // SERVICE_ACTS: MAKEB over set 143 (commodity 3); FOODSERVACTS over set 151 (commodity 1).
  c00040(3, 2, 1) = 1.0F;
  c00040(3, 1, 2) = nan;
  c00040(1, 1, 1) = 4.0F;
  rate_groups::m00027(run_frame::formula_args());
  EXPECT_EQ(members(144, 294), Positions{2});
  rate_groups::m00028(run_frame::formula_args());
  EXPECT_EQ(members(rate_test::FOODSERV, 323), Positions{1});
  // LANDUSERS: VFP over set 17; CROPS: VFP over set 161 (flow 6 too).
  rate_groups::m00029(run_frame::formula_args());
  EXPECT_EQ(members(157, 329), Positions{1});
  rate_groups::m00031(run_frame::formula_args());
  EXPECT_EQ(members(rate_test::CROPS, 341), Positions{1});
  jqxqcom1::ssz(161) = 0;
  rate_groups::m00031(run_frame::formula_args());
  EXPECT_TRUE(members(rate_test::CROPS, 341).empty());
}

// A skipped set formula is neither echoed nor run, and its set statement still follows; an empty
// big set still reserves its block (of no entries) on the preliminary pass.
TEST_F(RateBodies, SkippedSetFormulaAndEmptyBigSet) {
  jqxqcom1::doig(1822) = "n";
  rate_groups::m00026(run_frame::formula_args());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "echo Formula for set 'CRO2WF'"), 0);
  EXPECT_TRUE(inside(1822).empty());
  EXPECT_EQ(calls.back(), "xqst 1821");
  jqxqcom1::doig(1822) = "y";
  vqinc1::prelim = true;
  jqxqcom1::ssz(rate_test::SET136) = 0;
  const std::int64_t before = vqinc6::nssmp;
  calls.clear();
  rate_groups::m00026(run_frame::formula_args());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "echo Formula for set 'CRO2WF'"), 1);
  EXPECT_EQ(jqxqcom1::ssmpst(272), before + 1);
  EXPECT_EQ(matching("xqincpi8"), std::vector<std::string>{"xqincpi8 " + std::to_string(before) + " 200 DSSMP"});
  EXPECT_EQ(jqxqcom1::ssz(138), 0);
}

// SECT_A (the nest template's row of block A) is the first sector whatever the data; with no sectors
// it is empty.
TEST_F(RateBodies, SectAIsTheFirstSector) {
  vqinc1::prelim = true;
  for (const int n : {3, 1, 0}) {
    jqxqcom1::ssz(rate_test::SECTORS) = n;
    calls.clear();
    formula_frame::run(nest::sect_row(0), 25, run_frame::formula_args().errmes);
    calls.clear();
    ErrorText& e = run_frame::formula_args().errmes;
    Instance::xqst("xq", 2219, true, e);
    EXPECT_EQ(members(164, 342), n > 0 ? Positions{1} : Positions{}) << n;
  }
}

// RGDPPERCAPB = 1000 RGDP / RPOP; RPOP 0 with RGDP 5 gives ndzval, counted; both 0 stop with code 3
// naming "r" and the region, the value 1.
TEST_F(RateBodies, PerCapitaGdp) {
  vqinc1::ndzval = 0.75F;
  c00260(1) = 2.0F;
  c00261(1) = 4.0F;
  c00260(2) = 5.0F;
  run(301);
  EXPECT_EQ(c00262(1), 500.0F);
  EXPECT_EQ(c00262(2), 0.75F);
  EXPECT_EQ(matching("jqedz"), std::vector<std::string>{"jqedz 0 0 1 0.75 fm"});
  EXPECT_TRUE(matching("xqier").empty());
  c00260(2) = 0.0F;
  run(301);
  EXPECT_EQ(c00262(2), 1.0F);
  EXPECT_EQ(matching("xqier"), std::vector<std::string>{"xqier 3 25"});
  EXPECT_TRUE(matching("jqedz").empty());
  EXPECT_EQ(aritherror::numactiveind, 1);
  EXPECT_EQ(aritherror::errorindname[0].view().substr(0, 2), "r ");
  EXPECT_EQ(aritherror::errorindsetno[0], 1);
  EXPECT_EQ(aritherror::errorindval[1], 2);
  EXPECT_EQ(aritherror::errordivno, 1);
}

// The dummies: zero fills, then 1 at the subsets' places; on a later pass they are not recomputed.
TEST_F(RateBodies, Dummies) {
  rate_groups::m00028(run_frame::formula_args());
  EXPECT_EQ(c00266(6), 1.0F);
  EXPECT_EQ(c00266(5), 0.0F);
  EXPECT_EQ(c00267(2), 1.0F);
  EXPECT_EQ(c00267(1), 0.0F);
  rate_groups::m00029(run_frame::formula_args());
  EXPECT_EQ(c00270(1, 2), 1.0F);  // set 148 x FOODSERVACTS
  EXPECT_EQ(c00270(1, 1), 0.0F);
  EXPECT_EQ(c00271(1, 2), 1.0F);
  EXPECT_EQ(c00271(1, 1), 1.0F);  // set 148 x set 148 through subset 310
  EXPECT_EQ(c00271(2, 1), 0.0F);
  c00266(5) = 3.0F;
  run_frame::formula_args().fstpas = false;
  rate_groups::m00028(run_frame::formula_args());
  EXPECT_EQ(c00266(5), 3.0F);
}

// ASCALE at DEMD's places in set 35 from c00268 at MREG's places; the zero fill elsewhere.
TEST_F(RateBodies, Ascale) {
  c00269(7, 1, 1) = 5.0F;
  c00268(2, 1, 2) = 4.0F;
  rate_groups::m00028(run_frame::formula_args());
  EXPECT_EQ(c00269(7, 1, 1), 0.0F);
  rate_groups::m00029(run_frame::formula_args());
  EXPECT_EQ(c00269(2, 1, 2), 4.0F);
}

// World totals, copies, NUTRI (standard division: both defaults 0 after the group's reset),
// REGTRDSHR (ID01 of the total) and SELVAR.
TEST_F(RateBodies, TotalsRatiosSharesSelvar) {
  vqinc1::zdzval = vqinc1::ndzval = 9.0F;
  c00272(1, 1, 2) = 1.5F;
  c00272(3, 2, 1) = 2.5F;
  c00197(1) = 10.0F;
  c00197(2) = 20.0F;
  c00104(3, 2) = 0.5F;
  c00153(1, 1) = 0.25F;
  // c00255(n, h, r): reference n = 2; column 1 has a reference total of 4, column 2 of 0.
  c00255(1, 1, 1) = 2.0F;
  c00255(2, 1, 1) = 3.0F;
  c00255(2, 1, 2) = 1.0F;
  c00255(1, 2, 2) = 6.0F;
  // VXSB(c, s, d): entries 5 and -5 cancel in the total for (1, ., 1).
  c00058(1, 1, 1) = 5.0F;
  c00058(1, 2, 1) = -5.0F;
  c00058(2, 1, 2) = 1.0F;
  c00058(2, 2, 2) = 3.0F;
  rate_groups::m00029(run_frame::formula_args());
  EXPECT_EQ(vqinc1::zdzval, 0.0F);
  EXPECT_EQ(vqinc1::ndzval, 0.0F);
  EXPECT_EQ(c00273(1), 4.0F);
  EXPECT_EQ(c00274(1), 30.0F);
  EXPECT_EQ(c00275(3, 2), 0.5F);
  EXPECT_EQ(c00276(1, 1), 0.25F);
  EXPECT_EQ(c00281(1, 1), 0.5F);
  EXPECT_EQ(c00281(2, 1), 1.0F);
  EXPECT_EQ(c00281(1, 2), 0.0F);  // nonzero over 0: ndzval
  EXPECT_EQ(c00281(2, 2), 0.0F);  // 0 / 0: zdzval
  EXPECT_EQ(c00282(1, 1, 1), 5.0F);
  EXPECT_EQ(c00282(1, 2, 1), -5.0F);
  EXPECT_EQ(c00282(2, 2, 2), 0.75F);
  EXPECT_EQ(c00282(3, 1, 1), 0.0F);
  EXPECT_EQ(c00283(1, 2), 1.0F);
  EXPECT_EQ(c00283(2, 2), 0.0F);
  // Outside the reset (post-simulation pass 2 or 3) NUTRI takes the values in force.
  psimmod1::postsimpass3 = true;
  vqinc1::zdzval = 2.0F;
  vqinc1::ndzval = 3.0F;
  rate_groups::m00029(run_frame::formula_args());
  EXPECT_EQ(c00281(1, 2), 3.0F);
  EXPECT_EQ(c00281(2, 2), 2.0F);
}

// The food-budget chain: NQPC_PEQ = NUTRI QPC_PEQ, Q_FBDG sums the weighted terms at MREG's region.
TEST_F(RateBodies, FoodBudget) {
  c00280(1, 1, 1, 2) = 2.0F;  // QPC_PEQ source (c, k, r, s)
  c00280(2, 2, 2, 2) = 3.0F;
  c00281(1, 1) = 0.5F;  // NUTRI(m, c)
  c00281(2, 2) = 4.0F;
  c00278(1, 1) = 10.0F;  // c00278(m, x)
  c00278(2, 1) = 1.0F;
  c00279(1, 1) = 1.0F;  // c00279(c, x)
  c00279(2, 1) = 2.0F;
  rate_groups::m00030(run_frame::formula_args());
  EXPECT_EQ(c00284(2, 2, 2, 2), 3.0F);
  EXPECT_EQ(c00285(1, 1, 1, 1, 2), 1.0F);
  EXPECT_EQ(c00285(2, 2, 2, 2, 2), 12.0F);
  EXPECT_EQ(c00286(2), 1.0F);
  // x = 1, i = 2 (region 2): 10 * 1 * 1 + 1 * 2 * 12 = 34; region 1 has nothing.
  EXPECT_EQ(c00287(1, 2), 34.0F);
  EXPECT_EQ(c00287(1, 1), 0.0F);
  EXPECT_EQ(c00288(1, 2), 1.0F);
  EXPECT_EQ(c00288(2, 2), 0.0F);
  EXPECT_EQ(c00289(2, 1), 1.0F);
  EXPECT_EQ(c00290(3, 1), 1.0F);
  EXPECT_EQ(c00290(1, 1), 0.0F);
}

// Shares of private purchases; PFOODEXP; QTLAB. A zero total with a zero purchase stops the run
// with code 3 after the loops, naming "c" of the subset's set and "r", the share 1; a nonzero
// purchase over a zero total takes ndzval.
TEST_F(RateBodies, SharesForbidZeroByZero) {
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) c00072(c, r) = static_cast<float>(c * r);  // VPP
  c00301(2, 1, 1) = 1.5F;
  c00301(2, 2, 1) = 2.5F;
  rate_groups::m00030(run_frame::formula_args());
  EXPECT_EQ(c00293(1, 2), 1.0F);
  EXPECT_EQ(c00296(1, 2), 1.0F / 3.0F);
  EXPECT_EQ(c00296(2, 1), 2.0F / 3.0F);
  EXPECT_EQ(c00299(1, 1), 1.0F);
  EXPECT_EQ(c00300(2), 2.0F);
  EXPECT_EQ(c00302(2, 1), 4.0F);
  EXPECT_TRUE(matching("xqier").empty());
  c00072(1, 2) = 0.0F;
  c00072(1, 1) = 0.0F;
  run(332);
  EXPECT_EQ(c00293(1, 1), 1.0F);
  EXPECT_EQ(c00293(1, 2), 1.0F);
  EXPECT_EQ(matching("xqier"), std::vector<std::string>{"xqier 3 25"});
  EXPECT_EQ(aritherror::numactiveind, 2);
  EXPECT_EQ(aritherror::errorindsetno[0], 148);
  EXPECT_EQ(aritherror::errorindsetno[1], 1);
  EXPECT_EQ(aritherror::errorindval[2], 1);  // the first failure: r = 1
  // Purchases 3 and -3 of set 149 cancel: each share is ndzval.
  vqinc1::ndzval = 0.5F;
  c00072(1, 1) = 3.0F;
  c00072(2, 1) = -3.0F;
  run(333);
  EXPECT_EQ(c00296(1, 1), 0.5F);
  EXPECT_EQ(c00296(2, 1), 0.5F);
  EXPECT_EQ(matching("jqedz"), std::vector<std::string>{"jqedz 0 0 2 0.5 fm"});
}

// FEREL = c00308 - RGDPPERCAPB c00309, then within [c00310, c00311] (the bounds themselves stay,
// a NaN becomes 0); EL_PROD only at (set 162 place, CROPS place, r).
TEST_F(RateBodies, FerelBoundsAndElProd) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  c00308(1) = 10.0F;
  c00309(1) = 1.0F;
  c00310(1) = 2.0F;
  c00311(1) = 6.0F;
  struct Case {
    float gdp, ferel;
  };
  for (const Case k : {Case{9.0F, 2.0F}, Case{8.0F, 2.0F}, Case{5.0F, 5.0F}, Case{4.0F, 6.0F}, Case{1.0F, 6.0F},
                       Case{nan, 0.0F}}) {
    c00262(1) = k.gdp;
    run(342);
    run(343);
    EXPECT_EQ(c00312(1), k.ferel) << k.gdp;
  }
  c00312(1) = 3.0F;
  c00312(2) = 4.0F;
  std::fill(c00011.data(), c00011.data() + c00011.size(), 7.0F);
  run(344);
  EXPECT_EQ(c00011(2, 1, 1), 3.0F);
  EXPECT_EQ(c00011(2, 1, 2), 4.0F);
  EXPECT_EQ(c00011(1, 1, 1), 7.0F);
  EXPECT_EQ(c00011(2, 2, 1), 7.0F);
}

// SIZE_SUBCES <= 15 and SIZE_CESACTS <= 20: the limit passes, one more fails once with no indices.
TEST_F(RateBodies, SizeAssertions) {
  struct Case {
    std::int32_t size_formula, check, set, size;
    bool holds;
  };
  for (const Case k : {Case{345, 346, rate_test::SUBPRODUCTS, 15, true}, Case{345, 346, rate_test::SUBPRODUCTS, 16, false},
                       Case{347, 348, rate_test::SECTORS, 20, true}, Case{347, 348, rate_test::SECTORS, 21, false},
                       Case{345, 346, rate_test::SUBPRODUCTS, 0, true}}) {
    jqxqcom1::ssz(k.set) = k.size;
    run(k.size_formula);
    run(k.check);
    EXPECT_EQ(k.size_formula == 345 ? c00313(1) : c00314(1), static_cast<float>(k.size));
    const auto f = matching("xqasf1");
    EXPECT_EQ(f.size(), k.holds ? 0U : 1U) << k.set << " " << k.size;
    if (!k.holds) {
      EXPECT_EQ(f[0].substr(0, 11), "xqasf1 1 0 ");
      EXPECT_EQ(matching("xqasf2").size(), 1U);
    }
  }
  EXPECT_EQ(formula_frame::label(row(346)), "assertion \"Check that not more t");
  EXPECT_EQ(formula_frame::before_text(row(348)), " before calculating assertion \"Check that not more than avail");
  EXPECT_EQ(formula_frame::while_text(row(346)), " while calculating assertion \"Check that not more than availa");
  EXPECT_EQ(formula_frame::description(row(346)), "assertion \"Check that not more than available subnests in CES ");
  EXPECT_EQ(formula_frame::description(row(348)), "assertion \"Check that not more than available sectors in CESTR");
}

// The CES-tree rows for the nest-block group: statements 2217 and 2218; then the set formula of
// SECT_A at 2220, the nest template's row of block A, with its block in set 32.
TEST_F(RateBodies, CestreeRows) {
  const auto rows = rate_groups::cestree_rows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].igno, 2217);
  EXPECT_EQ(rows[0].mrvline, 7952);
  EXPECT_EQ(rows[1].igno, 2218);
  EXPECT_EQ(rows[1].kind, formula_frame::Kind::as);
  const formula_frame::Row& sect_a = nest::sect_row(0);
  EXPECT_EQ(sect_a.formula, 349);
  EXPECT_EQ(sect_a.igno, 2220);
  EXPECT_EQ(sect_a.mrvline, 7959);
  EXPECT_EQ(sect_a.kind, formula_frame::Kind::st);
  EXPECT_EQ(sect_a.subset, 342);
  EXPECT_EQ(sect_a.big_set, rate_test::SECTORS);
  EXPECT_EQ(formula_frame::echo_text(sect_a), " Formula for set 'SECT_A'");
}

}  // namespace
