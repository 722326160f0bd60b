// Group m00011: its calls in order on the first pass and on a later pass, the listing of its
// steps, and the totals and tax values on a small instance (the VCB scan over set 110, the two
// scans of DPTAX and MPTAX, the nested totals).
#include <gtest/gtest.h>

#include "model/formulas/share_groups.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/formulas/share_instance.hpp"

namespace {

using namespace fenmor_c11;
using share_test::calls;
using Strings = std::vector<std::string>;

// The statements of the group and their echo names, from its description.
struct Fm {
  std::int32_t ig;
  const char* name;
};
const Fm first_formulas[] = {{620, "VCB"}, {622, "VGP"}, {624, "GOVEXP"}, {626, "VPP"}, {628, "PRIVEXP"}, {630, "VIP"}};
const Fm middle_formulas[] = {{637, "SAVE"},  {639, "PTAX"},  {641, "TAXROUT"},
                              {643, "DGTAX"}, {645, "MGTAX"}, {647, "TAXRGC"}};
const Fm last_formulas[] = {{653, "DPTAX"}, {655, "MPTAX"}, {657, "TAXRPC"}, {659, "DITAX"}, {661, "MITAX"},
                            {663, "TAXRIC"}, {665, "DFTAX"}, {667, "MFTAX"}, {669, "TAXRIU"}, {671, "ETAX"}};

// gate: the first or the preliminary pass; fstpas: the first-pass flag xq1mf receives.
Strings expected_calls(bool gate, bool fstpas = true) {
  Strings v{"xqniss 618", "xqniss 619"};
  auto add = [&](const Fm& f) {
    v.push_back(std::string("echo Formula for '") + f.name + "'");
    v.push_back("mem< " + std::to_string(f.ig));
  };
  for (const auto& f : first_formulas) add(f);
  v.push_back("xqdorwd 632");
  if (gate) add({634, "TRANSFR"});
  v.push_back("xqdorwd 635");
  for (const auto& f : middle_formulas) add(f);
  if (gate) {
    const std::string f = fstpas ? " 1" : " 0";
    v.insert(v.end(), {"xq1mf 649" + f, "xq1mf 651" + f});
  }
  for (const auto& f : last_formulas) add(f);
  return v;
}

class M00011 : public share_test::Instance {
 protected:
  static void run() { share_groups::m00011(run_frame::formula_args()); }
};

TEST_F(M00011, CallsInOrderOnTheFirstPass) {
  run();
  EXPECT_EQ(group_calls(), expected_calls(true));
  EXPECT_EQ(count("mem<"), 23);
  EXPECT_EQ(count("mem>"), 23);
  EXPECT_EQ(count("xqniss"), 2);
  EXPECT_EQ(count("xqdorwd"), 2);
  EXPECT_EQ(count("xq1mf"), 2);
  EXPECT_EQ(count("xqier"), 0);
  EXPECT_EQ(count("jqedz"), 0);  // nothing here divides
}

// On a later pass TRANSFR keeps its value, is neither echoed nor run, and the mappings are skipped.
TEST_F(M00011, LaterPassSkipsTransfersAndMappings) {
  run_frame::formula_args().fstpas = false;
  c00076(1) = 7.0F;
  c00075(1) = 10.0F;
  run();
  EXPECT_EQ(group_calls(), expected_calls(false));
  EXPECT_EQ(c00076(1), 7.0F);
  EXPECT_EQ(c00056(1), 3.0F);  // SAVE reads the kept TRANSFR
  // A preliminary pass opens the gate as the first pass does.
  vqinc1::prelim = true;
  calls.clear();
  run();
  EXPECT_EQ(group_calls(), expected_calls(true, false));
  EXPECT_EQ(c00076(1), 0.0F);
}

// A do-flag "n" skips the routine and its memory calls; the statement services still run.
TEST_F(M00011, DoFlagNoSkipsOnlyTheFormula) {
  jqxqcom1::doig(634) = "n";
  jqxqcom1::doig(632) = "n";
  run();
  EXPECT_EQ(count("mem< 634"), 0);
  EXPECT_EQ(count("mem> 634"), 0);
  EXPECT_EQ(count("xqdorwd 632"), 1);
  EXPECT_EQ(count("mem<"), 22);
}

TEST_F(M00011, TotalsAndTaxValues) {
  // VCB: set 101 = COMM 1 and 3; the second element of set 101 is the one in set 110 (VST row 2).
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      c00068(c, r) = static_cast<float>(10 * c + r);  // VDB
      for (int s = 1; s <= 2; ++s) c00058(c, r, s) = static_cast<float>(s);  // VXSB
    }
  c00062(1, 1) = 100.0F;
  c00062(2, 1) = 200.0F;
  c00062(2, 2) = 300.0F;
  c00069(2, 1) = -5.0F;  // COMM 2 is outside set 101
  // Purchases: P - B = 2 everywhere, margins 1 and 0.5 in region 2 (WREG) and in region 1.
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r) {
      c00050(c, r) = 5.0F;
      c00045(c, r) = 3.0F;
      c00051(c, r) = 4.0F;
      c00047(c, r) = 1.0F;
      c00030(c, 1, r) = 1.0F;
      c00030(c, 2, r) = 0.5F;
    }
  // Production taxes: MAKEB - MAKES = c + a + r.
  for (int c = 1; c <= 3; ++c)
    for (int a = 1; a <= 2; ++a)
      for (int r = 1; r <= 2; ++r) {
        c00040(c, a, r) = static_cast<float>(10 + c + a + r);
        c00039(c, a, r) = 10.0F;
      }
  c00075(1) = 50.0F;
  c00043(1, 1) = 4.0F;
  c00044(2, 1) = 6.0F;
  c00050(3, 1) = 5.0F;
  run();
  EXPECT_EQ(c00069(1, 1), 11.0F + 3.0F);           // no VST term
  EXPECT_EQ(c00069(3, 1), 31.0F + 3.0F + 200.0F);  // VST(2, 1)
  EXPECT_EQ(c00069(3, 2), 32.0F + 3.0F + 300.0F);
  EXPECT_EQ(c00069(2, 1), -5.0F);
  // Region 1 is in set 104 only: P - B; region 2 in both: (P - B) + (P - B - margins).
  EXPECT_EQ(c00082(1, 1), 2.0F);
  EXPECT_EQ(c00082(1, 2), 2.0F + (2.0F - 1.5F));
  EXPECT_EQ(c00083(2, 2), 3.0F + 3.0F);  // MPTAX: no MMARGB
  EXPECT_EQ(c00084(2), 3.0F * (2.5F + 6.0F));
  // TAXROUT(r) = SUM(a, SUM(c, c + a + r)).
  EXPECT_EQ(c00078(1), 27.0F);
  EXPECT_EQ(c00078(2), 33.0F);
  EXPECT_EQ(c00071(1), 10.0F);   // GOVEXP
  EXPECT_EQ(c00073(1), 27.0F);   // PRIVEXP: 3 x (5 + 4)
  EXPECT_EQ(c00056(1), 13.0F);   // SAVE = 50 - 27 - 10 - 0
  EXPECT_EQ(c00081(1), 10.0F);   // TAXRGC = DGTAX + MGTAX, VDGB and VMGB 0
}

// Region 1 outside both WREG and set 104 gets 0.
TEST_F(M00011, RegionOutsideBothScansGetsZero) {
  jqxqcom1::ssz(share_test::SET104) = 1;
  vqinc6::ssmp(jqxqcom1::ssmpst(205)) = 2;
  c00050(1, 1) = 5.0F;
  c00082(1, 1) = 9.0F;
  run();
  EXPECT_EQ(c00082(1, 1), 0.0F);
}

// The runner makes exactly the calls of the group's checked-in listing.
TEST_F(M00011, FollowsItsListing) {
  listing_check::expect_listing_followed(11, share_groups::m00011_table(), run_frame::formula_args(), calls);
}

}  // namespace
