// Tests of the extrapolation of updated data: the tiny model's levels data from the UC5 to UC7
// files (X stays 1.1, Y follows the extrapolated y), the UC8 file, the agreement codes over two
// subintervals, two calculations, no updated coefficient, the range test of extrapolated values
// under automatic accuracy and a missing UC file.
#include "solver/updated_data_extrapolation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/run_records.hpp"
#include "har/any_version_headers.hpp"
#include "har/new_file_close.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/services/value_writer.hpp"
#include "solver/extrapolation.hpp"
#include "solver/install.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tests/har/record_files.hpp"

namespace {

// Tests xqextdat, which combines the updated coefficient values left by the two or three
// calculations of a subinterval into extrapolated ones. A test writes one UC file per calculation
// out of this map, which the xqutp hook presents to the solver as its storage of updated values.
// The extrapolation then reads the files and leaves its results in the same map, where they are
// compared with numbers from an Euler formula. The tests also follow the agreement counts and
// codes, the range test, the removal of files and the stop on a missing one.
std::map<std::int32_t, std::vector<float>> updated;

// Gives the solver a 1-based view straight onto the vector in the map, so what it writes is what
// the tests read. The view does not own the values: resizing the vector would leave an earlier
// view dangling.
void test_xqutp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, ErrorText&) {
  auto& v = updated[csno];
  cvrp.prvalues1 = FArrayView<float, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// The tiny model's Euler results with N steps: x shocked by 10 percent, y = 2x.
double euler_y(std::int32_t n) {
  // The growth of x per step, so that n steps compound to 1.1. One step gives y = 20, two give
  // about 20.48 and three about 20.65, rising towards the exact 1.1 * 1.1, which is 21 percent.
  const double p = std::pow(1.1, 1.0 / n) - 1.0;
  return 100.0 * (std::pow(1.0 + 2.0 * p, n) - 1.0);
}

class UpdatedData : public har_test::RecordFiles {
 protected:
  // Updated coefficients X and Y (scalars) and Z over a set of three; W not updated.
  void SetUp() override {
    RecordFiles::SetUp();
    tables_reset_for_tests();
    solver::install();
    // Set after the reset and the install, so that this hook is the one in force whatever those
    // two leave there.
    runtime_hooks::xqutp = &test_xqutp;
    updated.clear();
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", 1, e);
    numst = 1;
    stnam(1) = "S";
    ssz(1) = 3;
    stelst(1) = "u";
    numcs = 4;
    allcs(4, e);
    vqinc1::allcss(1, e);
    csstn(1) = 1;
    const char* names[] = {"X", "Y", "Z", "W"};
    for (std::int32_t c = 1; c <= 4; ++c) {
      csnam(c) = names[c - 1];
      csnind(c) = c == 3 ? 1 : 0;
      // Every coefficient points at entry 1 of csstn, but Z alone has an argument and so uses it.
      csstnp(c) = 1;
      cstp(c) = "r";
      cspostsim(c) = "n";
      csiufm(c) = c == 4 ? "n" : "y";
      csisallocated(c) = csucisallocated(c) = true;
      cssize(c) = c == 3 ? 3 : 1;
      csdim(c, 1) = c == 3 ? 3 : 1;
      csvrp(c) = 0;
    }
    // The stem of this name begins the UC file names, as in tiny-1-2.uc6.
    kqbas1_variables::cmdfil = "tiny.cmf";
    vqinc1::method = "euler";
    vqinc5::nmstsl = 3;
    vqinc5::mstsl(1) = 1, vqinc5::mstsl(2) = 2, vqinc5::mstsl(3) = 3;
    xqrun1::nsint = 2;
    // One entry for each of the four coefficients and one more, which the tests also check.
    vqinc5::datnfga.allocate(5);
    vqinc5::datnfga.fill("    ");
  }
  void TearDown() override {
    xqdebg::debg[6] = 0;
    RecordFiles::TearDown();
  }

  // The UC file of calculation k: X, Y and Z as the calculation left them.
  void write_uc(std::int32_t k, std::int32_t ksint, float x, float y, std::vector<float> z) {
    // The writer fetches the values through the hook, so they go into the map first.
    updated[1] = {x};
    updated[2] = {y};
    updated[3] = z;
    std::string name(512, ' ');
    ErrorText e;
    xqbas1::getucxfilename(k, ksint, name, e);
    std::int32_t unit = 0;
    kquni2("new", unit, "UC", e);
    // The name comes back padded with blanks, so it is cut at the first one.
    bool ok = false;
    opflpn(unit, name.substr(0, name.find(' ')), "new", "header", ok, e);
    ASSERT_TRUE(ok);
    // W is not updated and has no values in the map, so the files hold coefficients 1 to 3, each
    // under its number as header.
    for (std::int32_t c = 1; c <= 3; ++c) {
      const std::string h = "000" + std::to_string(c);
      xqwcuvv("uc", c, "har", unit, h, "values", false, true, e);
    }
    clnwhf(unit, "keep", e);
    kqunit("end", unit, e);
  }
  // Leaves the map with the values of the last calculation, Y at about 1.2065 after three. A later
  // 1.21 therefore shows that the extrapolation stored its result.
  void write_tiny(std::int32_t ksint, std::vector<float> z = {0.0F, 0.0F, 0.0F}) {
    for (std::int32_t n = 1; n <= vqinc5::nmstsl; ++n)
      write_uc(n, ksint, 1.1F, static_cast<float>(1.0 + euler_y(n) / 100.0), z);
  }
  struct Outcome {
    // contsi starts false, so a true one must have been set by the extrapolation.
    bool rtsiok = true, contsi = false;
    std::array<std::int32_t, 18> dsum{};
    std::array<std::int32_t, 21> dnpfig{};
  };
  Outcome extrapolate(std::int32_t ksint, bool autacc = false, char udrtst = 'b') {
    Outcome o;
    ErrorText e;
    // The two count arrays differ in their lower bound: dsum runs from 1 to 18, dnpfig from 0 to
    // 20, so dnpfig[6] in the tests is also entry 6 for the solver.
    xqextdat(ksint, 18, FArrayView<std::int32_t, 1>(o.dsum.data(), {FBounds{1, 18}}), 20,
             FArrayView<std::int32_t, 1>(o.dnpfig.data(), {FBounds{0, 20}}), autacc, udrtst, 0.5, 0.1F, 's',
             o.rtsiok, o.contsi, e);
    return o;
  }
  // A line matches with or without the blank that the terminal puts in front.
  bool has_line(std::string_view t) const {
    for (const auto& l : cap.terminal)
      if (l == t || l == " " + std::string(t)) return true;
    return false;
  }
  std::size_t lines_with(std::string_view t) const {
    std::size_t n = 0;
    for (const auto& l : cap.terminal) n += l.find(t) != std::string::npos;
    return n;
  }
};

TEST_F(UpdatedData, TinyModelLevelsFollowTheExtrapolatedResults) {
  xqdebg::debg[6] = 1;  // keep the files
  write_tiny(1);
  const Outcome o = extrapolate(1);
  EXPECT_TRUE(o.contsi);
  double y = 0.0;
  ErrorText e;
  const FArrayView<const std::int32_t, 1> steps(vqinc5::mstsl.data(), {FBounds{1, 3}});
  // The reference extrapolates the percentage results, while the solver works on levels 1 + y /
  // 100. Both agree because the extrapolation is a weighted sum with weights that add up to one.
  xqrex1(3, steps, euler_y(1), euler_y(2), euler_y(3), y, e);
  EXPECT_NEAR(updated[1][0], 1.1F, 1e-6F);
  EXPECT_NEAR(updated[2][0], 1.0 + y / 100.0, 1e-6);
  EXPECT_NEAR(updated[2][0], 1.21F, 2e-5F);
  // The UC8 file holds the same values under the coefficient's number.
  ASSERT_TRUE(std::filesystem::exists("tiny-1.uc8"));
  std::int32_t unit = 0;
  kquni2("new", unit, "UC8", e);
  bool ok = false;
  opflpn(unit, "tiny-1.uc8", "old", "header", ok, e);
  ASSERT_TRUE(ok);
  std::vector<double> v(1, 0.0);
  std::string lname(70, ' ');
  const std::array<std::int32_t, 15> sizes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  grdvc(unit, "0002", false, 1, {}, 1, true, 1, v, 1, sizes, false, lname, e);
  EXPECT_NEAR(v[0], updated[2][0], 1e-6);
  EXPECT_EQ(lname.substr(0, lname.find_last_not_of(' ') + 1), "Updated Y end subint 1");
  // Counts: five elements judged, the summary printed.
  std::int32_t judged = 0;
  // X and Y have one element each and Z has three.
  for (std::int32_t n : o.dnpfig) judged += n;
  EXPECT_EQ(judged, 5);
  EXPECT_EQ(o.dnpfig[6], 4);  // X and the three zeros agree fully
  EXPECT_TRUE(has_line(" NEXT SUMMARY IS FOR ALL UPDATED DATA"));
  // Agreement codes: the three zero values of Z give "6633".
  EXPECT_EQ(vqinc5::datnfga(3), "6633");
  EXPECT_EQ(vqinc5::datnfga(5), "6633");
}

TEST_F(UpdatedData, AgreementCodesCombineOverSubintervals) {
  write_tiny(1);
  extrapolate(1);
  // Debug switch 6 is off here, unlike in the test above.
  EXPECT_FALSE(std::filesystem::exists("tiny-1-1.uc5"));  // deleted after use
  EXPECT_FALSE(std::filesystem::exists("tiny-1.uc8"));
  // Earlier combined codes 5, 16 and 9 (as characters), this subinterval's code 3.
  vqinc5::datnfga(3) = "6655";
  vqinc5::datnfga(4) = std::string("66") + char('0' + 16) + char('0' + 16);
  vqinc5::datnfga(5) = "6699";
  write_tiny(2);
  extrapolate(2);
  // Only the fourth character changes: 5 combined with 3 gives 7, and below 9 with 3 gives 8.
  // Entry 4 belongs to W, which is not updated, so it stays.
  EXPECT_EQ(vqinc5::datnfga(3), "6657");
  EXPECT_EQ(vqinc5::datnfga(4), std::string("66") + char('0' + 16) + char('0' + 16));
  EXPECT_EQ(vqinc5::datnfga(5), "6698");
}

TEST_F(UpdatedData, TwoCalculationsExtrapolateWithoutCounts) {
  vqinc5::nmstsl = 2;
  // A pattern that no agreement code would leave, to show that two calculations do not touch the
  // codes.
  vqinc5::datnfga.fill("abcd");
  write_tiny(1);
  const Outcome o = extrapolate(1);
  double y = 0.0;
  ErrorText e;
  const FArrayView<const std::int32_t, 1> steps(vqinc5::mstsl.data(), {FBounds{1, 3}});
  // With two calculations the third result is just a filler argument.
  xqrex1(2, steps, euler_y(1), euler_y(2), 0.0, y, e);
  EXPECT_NEAR(updated[2][0], 1.0 + y / 100.0, 1e-6);
  for (std::int32_t n : o.dnpfig) EXPECT_EQ(n, 0);
  EXPECT_EQ(vqinc5::datnfga(3), "abcd");
  EXPECT_EQ(lines_with("NEXT SUMMARY"), 0U);
}

TEST_F(UpdatedData, NoUpdatedCoefficient) {
  for (std::int32_t c = 1; c <= 4; ++c) jqxqcom1::csiufm(c) = "n";
  const Outcome o = extrapolate(1);  // no UC file exists: nothing is opened
  EXPECT_TRUE(o.contsi);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(UpdatedData, RangeTestOfExtrapolatedValues) {
  // Y LE 1: the extrapolated 1.21 fails.
  const std::string text = "LE1";
  vqinc1::dcsvrs = 3;
  jqxqcom1::csvrst.allocate(3);
  // The test text is stored one character per entry, and csvrp below gives the entry where the
  // text for Y starts.
  for (std::size_t i = 0; i < 3; ++i) jqxqcom1::csvrst(static_cast<std::int64_t>(i + 1)) = std::string(1, text[i]);
  jqxqcom1::tpcsvr = 3;
  jqxqcom1::csvrp(2) = 1;
  xqrcw1::mxexrw = 5;
  struct Case {
    bool autacc;
    char udrtst;
    bool rtsiok, contsi, tested;
  } cases[] = {{true, 'e', false, false, true}, {false, 'b', false, true, true}, {true, 'u', true, true, false},
               {true, 'w', true, true, true}};
  for (const Case& c : cases) {
    cap.terminal.clear();
    xqrcw1::autacc = c.autacc;
    xqrcw2::udrtst = std::string(1, c.udrtst);
    // The files are written anew for each case because the extrapolation deletes them after use.
    write_tiny(1);
    const Outcome o = extrapolate(1, c.autacc, c.udrtst);
    EXPECT_EQ(o.rtsiok, c.rtsiok) << c.udrtst;
    EXPECT_EQ(o.contsi, c.contsi) << c.udrtst;
    EXPECT_EQ(lines_with("%% Test that extrapolated values of Y LE 1 fails since") > 0, c.tested) << c.udrtst;
    EXPECT_EQ(has_line(" (Will redo this subinterval.)"), !c.contsi) << c.udrtst;
  }
}

TEST_F(UpdatedData, MissingUcFileStops) {
  write_uc(1, 1, 1.1F, 1.2F, {0, 0, 0});
  // Calculation 2 is left out, so the first file opens and the second one stops the run.
  write_uc(3, 1, 1.1F, 1.2F, {0, 0, 0});
  EXPECT_EQ(stops([&] { extrapolate(1); }), 1);
  EXPECT_NE(terminal().find("E-Error opening UC5/6/7 file: tiny-1-2.uc6"), std::string::npos) << terminal();
}

}  // namespace
