// Values of the groups at the end of the formula pass: the copy family and the quantity changes on
// post-simulation pass 2 (the base values kept), the tax-rate paths of both shapes, the set FnG, the
// forbidden zero over zero of the quantity shares, BOUTAX and BINCTAX with their counts, and the
// third block of the flow table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "model/formulas/report_groups.hpp"
#include "tests/model/formulas/report_instance.hpp"

namespace {

using namespace fenmor_c11;
using namespace fenmor_c14;
using namespace fenmor_v11;
using namespace fenmor_v12;
using report_test::calls;

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class ReportValues : public report_test::Instance {
 protected:
  static void post_simulation_pass_2() {
    psimmod1::postsimpass2 = true;
    run_frame::formula_args().fstpas = false;
  }
};

// Each component row is its variable's results, bit for bit; a row whose formula does not run keeps
// its values; the income tables' storage is allocated after their set statements.
TEST_F(ReportValues, CopyFamilyOnPostSimulationPass2) {
  post_simulation_pass_2();
  v00203(1) = 1.5F;
  v00203(2) = std::numeric_limits<float>::quiet_NaN();
  v00404(1) = -0.0F;
  v00404(2) = std::numeric_limits<float>::infinity();
  v00131(2) = 3.0F;
  v00414(1) = 4.0F;
  c01144(3, 1) = c01144(3, 2) = 7.0F;
  jqxqcom1::doig(11355) = "n";  // row 3 of vGDPExp
  report_groups::m00187(run_frame::formula_args());
  for (int r = 1; r <= 2; ++r) {
    EXPECT_TRUE(same_bits(c01144(1, r), v00203(r))) << r;
    EXPECT_TRUE(same_bits(c01144(5, r), v00404(r))) << r;
    EXPECT_TRUE(same_bits(c01147(1, r), v00203(r))) << r;
    EXPECT_EQ(c01144(3, r), 7.0F);
  }
  EXPECT_EQ(c01146(3, 2), 3.0F);
  EXPECT_EQ(c01147(4, 1), 4.0F);
  EXPECT_EQ(count("echo Formula for 'vGDPExp'"), 5);
  EXPECT_EQ(count("xqal1c"), 3);
  // The income rows of m00188 run on this pass too; its base values do not.
  v00045(2) = 9.0F;
  c00038(1, 1, 1) = 5.0F;
  calls.clear();
  report_groups::m00188(run_frame::formula_args());
  EXPECT_EQ(c01149(4, 2), 9.0F);
  EXPECT_EQ(c01150(1, 1, 1), 0.0F);
  EXPECT_EQ(count("mem<"), 8);
}

// The quantity changes: (q / 100) x base value at every element, on a pass where the base values
// are not taken again (qxs = 10, BVXSB = 200 gives 20), and DTOT their sum over set 2.
TEST_F(ReportValues, QuantityChangesOnPostSimulationPass2) {
  post_simulation_pass_2();
  struct Member {
    std::int32_t out, base, var;
  };
  // From the table of the quantity changes: DQXS ... DQO.
  const Member members[] = {{1186, 1154, 46}, {1187, 1159, 148}, {1188, 1158, 15}, {1189, 1167, 9},
                            {1190, 1157, 7},  {1191, 1168, 29},  {1192, 1155, 24}, {1193, 1171, 21},
                            {1194, 1156, 20}, {1195, 1161, 110}, {1196, 64, 75}};
  const auto real = [](std::int32_t n, bool variable) -> float* {
    const auto& f = variable ? fenmor_store::registry.variables : fenmor_store::registry.coefficients;
    const store_registry::entry* e = store_registry::find(f, n);
    float* p = nullptr;
    std::visit(
        [&](auto a) {
          if constexpr (std::is_pointer_v<decltype(a)>)
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*a->data())>, float>) p = a->data();
        },
        e->array);
    return p;
  };
  for (const Member& m : members) {
    real(m.base, false)[1] = 200.0F;
    real(m.var, true)[1] = 10.0F;
  }
  c00058(2, 1, 1) = 999.0F;  // VXSB: BVXSB is not taken again
  report_groups::m00189(run_frame::formula_args());
  report_groups::m00190(run_frame::formula_args());
  for (const Member& m : members) {
    EXPECT_EQ(real(m.out, false)[1], 20.0F) << m.out;
    EXPECT_EQ(real(m.out, false)[0], 0.0F) << m.out;
  }
  EXPECT_EQ(c01154(2, 1, 1), 200.0F);
  EXPECT_EQ(fenmor_c14::c01197(1, 1), 20.0F);  // DTOT(1, 1) = DQXS(2, 1, 1)
  EXPECT_EQ(count("echo Formula for 'BEVOS'"), 0);
  EXPECT_EQ(count("echo Formula for 'DQXS'"), 1);
}

// cTPML: the region of set 104 first (VMPB), then that of set 103 (VMPBA), the later one winning;
// a zero denominator gives the numerator; TPM_L copies all of it; nothing is counted.
TEST_F(ReportValues, TaxRatePathsOfBothShapes) {
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 3; ++c) {
      c00051(c, r) = 3.0F;
      c00047(c, r) = 2.0F;
      c00049(c, r) = 4.0F;
      c00040(c, 1, r) = 6.0F;
      c00039(c, 1, r) = 3.0F;
    }
  c00049(1, 2) = 0.0F;
  report_groups::m00183(run_frame::formula_args());
  EXPECT_EQ(c01107(1, 1), 1.5F);
  EXPECT_EQ(c01107(2, 2), 0.75F);
  EXPECT_EQ(c01107(1, 2), 3.0F);
  EXPECT_EQ(c01108(1, 2), 3.0F);
  EXPECT_EQ(c01108(3, 1), 1.5F);
  EXPECT_EQ(c01113(2, 1, 2), 2.0F);
  EXPECT_EQ(c01113(2, 2, 2), 0.0F);  // 0 / ID01(0)
  EXPECT_EQ(c01114(2, 1, 2), 2.0F);
  EXPECT_TRUE(has(inside(11045), "jqedz 0 0 0 0 fm"));
  EXPECT_FALSE(has(inside(11050), "jqedz"));
}

// FnG: the elements of set 99 whose VDP at element 2 of set 98, summed over set 103 and set 2, is
// above 0; other elements of set 98 do not count.
TEST_F(ReportValues, FnGFromTheSumOfVdp) {
  c01115(1, 1, 2, 1) = 0.25F;
  c01116(2, 1, 2, 1) = -0.125F;  // element 1: 0.125 > 0
  c01115(1, 2, 1, 1) = 5.0F;     // element 2 only at element 1 of set 98
  c01116(3, 2, 2, 1) = -1.0F;
  report_groups::m00183(run_frame::formula_args());
  EXPECT_EQ(c01117(1, 1, 2, 1), 0.25F);
  const std::int64_t at = jqxqcom1::ssmpst(3446);
  EXPECT_EQ(vqinc6::ssmp(at), 1);
  EXPECT_EQ(vqinc6::ssmp(at + 1), 0);
  // An empty set 103 leaves no member.
  jqxqcom1::ssz(report_test::WREG) = 0;
  report_groups::m00183(run_frame::formula_args());
  EXPECT_EQ(vqinc6::ssmp(at), 0);
}

// shtQRDP over a zero total of QRPR: a nonzero numerator takes ndzval and is counted, the first zero
// numerator (c 2, j 1, r 1) sets code 3 with its indices; every element is still written.
TEST_F(ReportValues, QuantityShareZeroOverZero) {
  formula_services::services.xqier = [](std::int32_t ier, std::int32_t, ErrorText&) {
    std::ostringstream s;
    s << "xqier " << ier;
    for (int k = 0; k < aritherror::numactiveind; ++k)
      s << " " << aritherror::errorindname[k].view().substr(0, 1) << "/" << aritherror::errorindsetno[k] << "@"
        << aritherror::errorindval[k + 1];
    frames_test::note(s.str());
  };
  c01130(1, 1, 1, 1) = 1.0F;   // QMARGDB: QRDP(1, 1, 1) = 1
  c01128(1, 2, 2, 1) = -1.0F;  // QMARGMB: QRMP(1, 2, 1) = -1, so QRPR sums to 0 in region 1
  vqinc1::ndzval = 0.5F;
  c01133(3, 2, 2) = 9.0F;
  report_groups::m00184(run_frame::formula_args());
  EXPECT_EQ(c01132(1, 1), 1.0F);
  EXPECT_EQ(c01132(2, 1), -1.0F);
  EXPECT_EQ(c01133(1, 1, 1), 0.5F);
  EXPECT_EQ(c01133(2, 1, 1), 1.0F);
  EXPECT_EQ(c01133(3, 2, 2), 1.0F);
  EXPECT_TRUE(has(inside(11165), "xqier 3 c/2@2 j/99@1 r/1@1"));
  EXPECT_FALSE(has(inside(11165), "jqedz"));
  EXPECT_EQ(c01135(1, 1, 1), 1.0F);  // shQRDP = 1 / id01(1)
}

// BOUTAX = 100 (BMAKEACT - BVOS) / BMAKEACT: 25 for 200 against 150; 0 over 0 and 5 over 0 take the
// defaults m00188 has just set to 0, and are counted.
TEST_F(ReportValues, OutputTaxRate) {
  c00066(1, 1) = 200.0F;
  c00035(1, 1, 1) = 100.0F;  // VMFP
  c00034(2, 1, 1) = 30.0F;   // VDFP
  c00038(2, 1, 1) = 20.0F;   // EVFP: BVOS(1, 1) = 150
  c00035(3, 2, 2) = 5.0F;
  vqinc1::zdzval = vqinc1::ndzval = 0.5F;
  report_groups::m00188(run_frame::formula_args());
  EXPECT_EQ(c01153(1, 1), 150.0F);
  EXPECT_EQ(c01164(1, 1), 25.0F);
  EXPECT_EQ(c01164(2, 1), 0.0F);
  EXPECT_EQ(c01164(2, 2), 0.0F);
  EXPECT_TRUE(has(inside(11430), "jqedz 2 0 1 0 fm"));
}

// BINCTAX sums the percentage over set 5: (200, 0) against (150, 0) gives 25 + 100 zdzval; (0, 80)
// against (10, 60) gives 100 ndzval + 25.
TEST_F(ReportValues, IncomeTaxRateSum) {
  c00037(1, 1, 1) = 200.0F;  // EVFB, copied to BVEB by m00188
  c00036(1, 1, 1) = 150.0F;  // EVOS, copied to BEVOS by m00189
  c00037(2, 2, 1) = 80.0F;
  c00036(2, 1, 1) = 10.0F;
  c00036(2, 2, 1) = 60.0F;
  report_groups::m00188(run_frame::formula_args());
  vqinc1::zdzval = 0.01F;
  vqinc1::ndzval = 0.02F;
  calls.clear();
  report_groups::m00189(run_frame::formula_args());
  EXPECT_FLOAT_EQ(c01166(1, 1), 26.0F);
  EXPECT_FLOAT_EQ(c01166(2, 1), 27.0F);
  EXPECT_TRUE(has(inside(11434), "jqedz 5 0.01 1 0.02 fm"));
  jqxqcom1::ssz(report_test::SET5) = 0;
  calls.clear();
  report_groups::m00189(run_frame::formula_args());
  EXPECT_EQ(c01166(1, 1), 0.0F);
}

// The third block spreads the margin quantities at (w, r) over set 914 in proportion to the NVFP
// totals; with those totals all 0 every node gets 0.
TEST_F(ReportValues, FlowsFromMarginsToSet914) {
  c01128(1, 1, 1, 2) = 4.0F;           // QMARGMB at w 1 in the region of set 103 (region 2)
  c00231(1, 1, 2, 1, 1) = 1.0F;        // NVFP of element 1 of set 914
  c00231(2, 1, 2, 2, 2) = 3.0F;        // and of element 2
  report_groups::m00186(run_frame::formula_args());
  EXPECT_EQ(c01142(5, 7, 1), 1.0F);
  EXPECT_EQ(c01142(5, 8, 1), 3.0F);
  EXPECT_EQ(c01142(6, 7, 1), 0.0F);
  EXPECT_EQ(c01142(3, 5, 1), 0.0F);  // block 2 takes only the commodities of set 101 (COMM 2 and 3)
}

// COSTSUM, GDPINC and SALESUM piece by piece at the positions their one-entry subsets name; where
// two pieces name one position the later formula's value stands.
TEST_F(ReportValues, SumsPiecedTogether) {
  c00034(1, 1, 1) = 1.0F;  // VDFP
  c00034(2, 1, 1) = 2.0F;
  c00035(3, 1, 1) = 4.0F;  // VMFP
  c00038(2, 1, 1) = 5.0F;  // EVFP
  c00038(2, 2, 1) = 6.0F;
  c00038(1, 1, 1) = 0.5F;
  c00077(1, 2, 2) = 7.0F;  // PTAX
  c00125(1) = 10.0F;       // INDTAX
  c00092(1) = 4.0F;        // TAXRFU
  c00062(1, 2) = 8.0F;     // VST of margin 1 (COMM 3) and margin 2 (COMM 1)
  c00062(2, 2) = 9.0F;
  c00045(2, 1) = 3.0F;     // VDPB
  fenmor_c14::c01200(2, 2, 6) = 5.0F;
  report_groups::m00191(run_frame::formula_args());
  report_groups::m00192(run_frame::formula_args());
  using fenmor_c14::c01198, fenmor_c14::c01199, fenmor_c14::c01200;
  EXPECT_EQ(c01198(1, 1, 1), 3.0F);
  EXPECT_EQ(c01198(1, 1, 4), 4.0F);
  EXPECT_EQ(c01198(1, 1, 3), 5.0F);
  EXPECT_EQ(c01198(1, 1, 2), 0.5F);
  EXPECT_EQ(c01198(2, 2, 5), 7.0F);
  EXPECT_EQ(c01199(1, 2), 11.0F);
  EXPECT_EQ(c01199(1, 3), 6.0F);
  EXPECT_EQ(c01200(2, 1, 2), 3.0F);
  EXPECT_EQ(c01200(3, 2, 6), 8.0F);
  EXPECT_EQ(c01200(1, 2, 6), 9.0F);
  EXPECT_EQ(c01200(2, 2, 6), 0.0F);
  EXPECT_EQ(count("echo Formula for 'COSTSUM'"), 6);
  // VMFP's piece and the first endowment's on one position; set 4 on the first margin's.
  vqinc6::ssmp(jqxqcom1::ssmpst(3556)) = 2;
  vqinc6::ssmp(jqxqcom1::ssmpst(2)) = 3;
  report_groups::m00191(run_frame::formula_args());
  report_groups::m00192(run_frame::formula_args());
  EXPECT_EQ(c01198(1, 1, 2), 0.5F);
  EXPECT_EQ(c01200(3, 2, 6), 0.0F);
}

// Empty sets: a left-hand side over an empty set writes nothing (its zero-divide report still comes,
// with both counts 0); a sum over an empty set stores 0 at the other indices.
TEST_F(ReportValues, EmptySets) {
  using fenmor_c14::c01186, fenmor_c14::c01197, fenmor_c14::c01200;
  jqxqcom1::ssz(report_test::COMM) = 0;
  c01186(1, 1, 1) = 5.0F;
  c01197(2, 1) = 5.0F;
  report_groups::m00189(run_frame::formula_args());
  report_groups::m00190(run_frame::formula_args());
  EXPECT_EQ(c01186(1, 1, 1), 5.0F);  // DQXS over set 2: untouched
  EXPECT_EQ(c01197(2, 1), 0.0F);     // DTOT sums over set 2
  EXPECT_TRUE(has(inside(11462), "jqedz 0 0 0 0 fm"));
  jqxqcom1::ssz(report_test::COMM) = 3;
  jqxqcom1::ssz(report_test::SET5) = 0;
  c01200(2, 1, 1) = 5.0F;
  c00061(1, 1, 1) = 4.0F;  // VMSB
  c00047(1, 1) = 1.0F;     // VMPB
  c00042(1, 1) = 0.5F;     // VMGB
  c00053(1, 1) = 0.25F;    // VMIB
  report_groups::m00191(run_frame::formula_args());
  report_groups::m00192(run_frame::formula_args());
  EXPECT_EQ(c01200(2, 1, 1), 0.0F);  // SALESUM(i, r, 1): VDFB summed over set 5
  EXPECT_EQ(fenmor_c15::c01204(1, 1), static_cast<float>(static_cast<double>(100.0F * 2.25F) / 4.0));
}

}  // namespace
