// Tests of the coefficient-values files: the SLC file's top part and values headers (names, long
// names, integer or real values, the coefficients left out), the updated and post-simulation values
// of the post-simulation job, the temporary UDC file's name, the AVC averages and the closing rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "har/any_version_headers.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "results/coefficient_files.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tests/results/solution_fixture.hpp"

namespace {

// The values of each coefficient, served as its pointer set of its rank.
std::map<std::int32_t, std::vector<float>> reals;
std::map<std::int32_t, std::vector<std::int32_t>> integers;

void serve(std::int32_t c, xqbas1::tpcsvcrpointers& r, xqbas1::tpcsvcdpointers&, xqbas1::tpcsvcipointers& i,
           xqbas1::tpcscpointers&, ErrorText&) {
  using namespace jqxqcom1;
  std::array<std::int64_t, 3> d{1, 1, 1};
  for (std::int32_t a = 1; a <= csnind(c); ++a) d[static_cast<std::size_t>(a - 1)] = ssz(csstn(csstnp(c) + a - 1));
  const FBounds b1{1, d[0]}, b2{1, d[1]}, b3{1, d[2]};
  if (cstp(c) == "i") {
    std::int32_t* p = integers[c].data();
    i.pivalues1 = FArrayView<std::int32_t, 1>(p, {b1});
    i.pivalues2 = FArrayView<std::int32_t, 2>(p, {b1, b2});
    i.pivalues3 = FArrayView<std::int32_t, 3>(p, {b1, b2, b3});
  } else {
    float* p = reals[c].data();
    r.prvalues1 = FArrayView<float, 1>(p, {b1});
    r.prvalues2 = FArrayView<float, 2>(p, {b1, b2});
  }
}

// Coefficients over the sets REG (2) and COM (3): 1 A(REG) real, 2 IC(REG,COM) integer, 3
// I3(REG,COM,REG) integer, 4 P post-simulation scalar, 5 S not calculated, 6 N not allocated,
// 7 SEVEN scalar, 1205 LAST scalar; all others not calculated.
class CoefficientFiles : public results_test::SolutionFiles {
 protected:
  void SetUp() override {
    SolutionFiles::SetUp();
    using namespace jqxqcom1;
    const std::int32_t n = 1205;
    numcs = mmncs = n;
    csnam.allocate(n), cslb.allocate(n);
    for (auto* t : {&cstp, &cspostsim, &cscalc}) t->allocate(n);
    for (auto* t : {&csnind, &csstnp, &cschlen, &csmpdm, &csmpcd}) t->allocate(n);
    csow.allocate(n), csisallocated.allocate(n);
    csstn.allocate(6);
    const std::int32_t args[] = {1, 1, 2, 1, 2, 1};
    for (std::int32_t k = 1; k <= 6; ++k) csstn(k) = args[k - 1];
    for (std::int32_t c = 1; c <= n; ++c) {
      csnam(c) = "C" + std::to_string(c);
      cslb(c) = "label " + std::to_string(c);
      cstp(c) = "r";
      cspostsim(c) = "n";
      cscalc(c) = "n";
      csnind(c) = 0;
      csstnp(c) = 1;
      csow(c) = false;
      csisallocated(c) = false;
    }
    auto coefficient = [&](std::int32_t c, const char* name, const char* type, std::int32_t nind, std::int32_t stnp) {
      csnam(c) = name;
      cstp(c) = type;
      csnind(c) = nind;
      csstnp(c) = stnp;
      cscalc(c) = "y";
      csisallocated(c) = true;
    };
    coefficient(1, "A", "r", 1, 1);
    coefficient(2, "IC", "i", 2, 2);
    coefficient(3, "I3", "i", 3, 4);
    coefficient(4, "P", "r", 0, 1);
    cspostsim(4) = "y";
    coefficient(5, "S", "r", 0, 1);
    cscalc(5) = "n";
    coefficient(6, "N", "r", 0, 1);
    csisallocated(6) = false;
    coefficient(7, "SEVEN", "r", 0, 1);
    coefficient(1205, "LAST", "r", 0, 1);
    reals[1] = {2.0F, 10.0F};
    integers[2] = {1, 2, 3, 4, 5, 6};
    integers[3] = std::vector<std::int32_t>(12, 9);
    reals[4] = {0.5F};
    reals[7] = {7.0F};
    reals[1205] = {12.05F};
    numrd = numig = 0;
    rdtxor.allocate(1), rdlnm.allocate(1), igpostsim.allocate(1);
    tables_hooks::xqctp = &serve;
    xqslc1::slcun = har_file("t.slc", "new");
    xqslc1::slcop = true;
  }
  void TearDown() override {
    tables_hooks::xqctp = &tables_hooks::default_xqctp;
    SolutionFiles::TearDown();
  }
  void acv(std::string_view stssact, std::string_view acttp, std::int32_t unit = 0, bool fstpas = false,
           std::int32_t numcp = 0, const std::string& udcfil = "t.udc") {
    xqwacv(stssact, 0, acttp, unit, udcfil, unit, 2, 0, 1205, 0, 0, 0, true, fstpas, numcp, false, "", true, e);
  }
  // The values headers (names of four characters beginning with a digit or a letter U..) of a file.
  std::vector<std::string> values_headers(const std::string& name) {
    std::vector<std::string> out;
    for (const std::string& h : headers_of(name))
      if (std::isdigit(static_cast<unsigned char>(h[0])) || (h[0] >= 'U' && h[0] <= 'V' && std::isdigit(static_cast<unsigned char>(h[1]))))
        out.push_back(h);
    return out;
  }
};

TEST_F(CoefficientFiles, SolutionCoefficientsFileOfTheFirstPass) {
  acv("all", "slc", 0, true);
  EXPECT_TRUE(said("(Writing the Solution Coefficients (SLC) file.)"));
  EXPECT_TRUE(xqslc1::kpslc);
  EXPECT_TRUE(xqslc1::slcop) << "stays open for the post-simulation job";
  clnwhf(xqslc1::slcun, "keep", e);
  const std::vector<std::string> all = headers_of("t.slc");
  const std::vector<std::string> top(all.begin(), all.begin() + 33);
  EXPECT_EQ(top, (std::vector<std::string>{"VRNO", "SZUB", "SSZ ", "SIST", "STNM", "STTP", "STIM", "ELST", "STLB",
                                           "ELAD", "STEL", "LSTL", "SSMP", "SSIO", "SSMS", "SSLS", "SSBS", "STPS",
                                           "SSPS", "RDTX", "RDLN", "LCNH", "CSNM", "CSNI", "CSSN", "CSLB", "CSTP",
                                           "CSMD", "CSMC", "CSPS", "IGPS", "CSCL", "0001"}));
  // Not calculated (5), not allocated (6) and post-simulation (4) coefficients have no header.
  EXPECT_EQ(values_headers("t.slc"), (std::vector<std::string>{"0001", "0002", "0003", "0007", "1205"}));
  const std::int32_t r = har_file("t.slc", "old");
  EXPECT_EQ(ints_of(r, "ha", "VRNO"), (std::vector<std::int32_t>{6}));
  EXPECT_EQ(ints_of(r, "ha", "LCNH"), (std::vector<std::int32_t>{1205}));
  EXPECT_EQ(describe(r, "STEL").total, 14) << "the element names of the known sets";
  EXPECT_EQ(describe(r, "0001").lname, pad70("A label 1"));
  EXPECT_EQ(describe(r, "0007").lname, pad70("SEVEN label 7"));
  // An integer coefficient with 2 arguments keeps its integers; with 3 it is written as reals.
  EXPECT_EQ(describe(r, "0002").type, 'i');
  EXPECT_EQ(describe(r, "0003").type, 'r');
  EXPECT_EQ(describe(r, "0003").total, 12);
  std::vector<float> a(2);
  FixedText<70> ln;
  getrmc(r, "0001", a, 2, 1, 2, 1, text_out(ln), e);
  EXPECT_EQ(a, (std::vector<float>{2.0F, 10.0F}));
  clseq(r, "keep", e);
}

TEST_F(CoefficientFiles, PostSimulationPasses) {
  psimmod1::postsimjob = psimmod1::postsimpass1 = true;
  psimmod1::dopostsimpass1 = psimmod1::dopostsimpass3 = true;
  acv("none", "slc");
  EXPECT_TRUE(xqslc1::slcop) << "pass 3 follows";
  psimmod1::postsimpass1 = false;
  psimmod1::postsimpass3 = true;
  acv("juststss", "slc");
  EXPECT_TRUE(said("(Completing the Solution Coefficients (SLC) file.)"));
  EXPECT_FALSE(xqslc1::slcop);
  EXPECT_TRUE(xqslc1::kpslc);
  const std::vector<std::string> all = headers_of("t.slc");
  EXPECT_EQ(values_headers("t.slc"), (std::vector<std::string>{"U001", "U002", "U003", "U007", "V205", "0004"}));
  EXPECT_NE(std::find(all.begin(), all.end(), "STNM"), all.end()) << "the sets come with pass 3";
  EXPECT_EQ(std::find(all.begin(), all.end(), "CSNM"), all.end());
  const std::int32_t r = har_file("t.slc", "old");
  EXPECT_EQ(describe(r, "U001").lname, pad70("[Updated] A label 1"));
  EXPECT_EQ(describe(r, "V205").lname, pad70("[Updated] LAST label 1205"));
  EXPECT_EQ(describe(r, "0004").lname, pad70("P [Postsim] label 4"));
  clseq(r, "keep", e);
}

TEST_F(CoefficientFiles, NothingWrittenAndClosingRules) {
  // No SLC file and no CVL file wanted; an accurate complementarity run; "none" with "top".
  xqslc1::slcop = false;
  acv("all", "slc", 0, true);
  xqslc1::slcop = true;
  cplog1::cpdoac = true;
  acv("all", "top");
  cplog1::cpdoac = false;
  acv("none", "top");
  // With complementarities the SLC file is never closed here.
  psimmod1::postsimpass3 = true;
  acv("juststss", "slc", 0, false, 2);
  EXPECT_TRUE(xqslc1::slcop);
  clnwhf(xqslc1::slcun, "keep", e);
  const std::vector<std::string> all = headers_of("t.slc");
  EXPECT_EQ(all.front(), "SZUB") << "only the last call wrote";
  EXPECT_EQ(values_headers("t.slc"), (std::vector<std::string>{"0004"}));
}

TEST_F(CoefficientFiles, CoefficientValuesFileAndDeletedSlcFile) {
  // A run without a simulation: the CVL file on the SLC unit, closed at once.
  xqslc1::slcop = false;
  xqwacv("all", 0, "slc", 0, "", 0, 1, 0, 1205, 0, 0, 0, true, true, 0, true, "", true, e);
  EXPECT_TRUE(said("(Writing the Coefficient Values (CVL) file.)"));
  EXPECT_EQ(values_headers("t.slc"), (std::vector<std::string>{"0001", "0002", "0003", "0007", "1205"}));
  // A new SLC file to be deleted goes when the post-simulation job closes it.
  xqslc1::slcun = har_file("d.slc", "new");
  xqslc1::slcop = true;
  xqslc2::delnewslc = true;
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::dopostsimpass1 = true;
  acv("none", "slc");
  EXPECT_TRUE(said("Closing and deleting new SLC file"));
  EXPECT_FALSE(xqslc1::slcop);
  EXPECT_FALSE(std::filesystem::exists("d.slc"));
}

TEST_F(CoefficientFiles, TemporaryUdcFileName) {
  acv("all", "udctmp", 0, false, 0, "run.udc");
  const std::vector<std::string> h = headers_of("run.uc6");
  EXPECT_EQ(values_headers("run.uc6"), (std::vector<std::string>{"0001", "0002", "0003", "0007", "1205"}));
  EXPECT_EQ(std::find(h.begin(), h.end(), "VRNO"), h.end()) << "no top part";
}

TEST_F(CoefficientFiles, AverageValues) {
  // Near the top of the single-precision range the average is formed before it is rounded.
  reals[7] = {3.0E38F};
  acv("all", "slc", 0, true);
  clnwhf(xqslc1::slcun, "keep", e);
  reals[1] = {4.0F, 20.0F};
  reals[7] = {3.2E38F};
  integers[2] = {7, 8, 9, 10, 11, 12};
  const std::int32_t udc = har_file("t.udc", "new");
  acv("none", "udc", udc);
  clnwhf(udc, "keep", e);
  const std::int32_t avc = har_file("t.avc", "new");
  psimmod1::postsimpass1 = true;
  acv("notstss", "avc", avc);
  psimmod1::postsimpass1 = false;
  // Coefficients 5 (not calculated) and 6 (not allocated) have no header on the SLC and UDC files
  // and are passed over rather than looked for.
  xqwavc("t.udc", avc, "t.slc", 0, 0, nullptr, "euler", 0, 1205, 0, 0, 0, nullptr, e);
  EXPECT_TRUE(said("(Writing Average values of all Coefficients to AVC file.)"));
  EXPECT_EQ(values_headers("t.avc"), (std::vector<std::string>{"0001", "0002", "0003", "0007", "1205"}));
  const std::int32_t r = har_file("t.avc", "old");
  std::vector<float> a(2);
  FixedText<70> ln;
  getrmc(r, "0001", a, 2, 1, 2, 1, text_out(ln), e);
  EXPECT_EQ(a, (std::vector<float>{3.0F, 15.0F}));
  std::vector<float> big(1);
  getrmc(r, "0007", big, 1, 1, 1, 1, text_out(ln), e);
  EXPECT_EQ(big[0], static_cast<float>((static_cast<double>(3.0E38F) + static_cast<double>(3.2E38F)) / 2.0));
  EXPECT_EQ(describe(r, "0001").lname, pad70("A             (Average values)"));
  EXPECT_EQ(describe(r, "0002").type, 'i');
  std::vector<std::int32_t> ic(6);
  getimc(r, "0002", ic, 2, 3, 2, 3, text_out(ln), e);
  EXPECT_EQ(ic, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6})) << "integers keep their pre-simulation values";
  clseq(r, "keep", e);
}

TEST_F(CoefficientFiles, Stops) {
  expect_stop([&] { acv("some", "slc"); }, 4, "E-Unexpected STSSACT:some");
  expect_stop([&] { acv("all", "sl4"); }, 4, "E-Unexpected ACTTP: sl4");
  jqxqcom1::csow(7) = true;
  expect_stop([&] { acv("none", "slc", 0, true); }, 4, "E-CSCALC,CSOW mismatch");
}

}  // namespace
