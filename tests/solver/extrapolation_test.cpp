// Tests of the end of a subinterval: figures of agreement, the judgement of three results and the
// value kept, extrapolation of the tiny model's calculations, combination over subintervals through
// the ENS and PNS work files, the PNS preparation and the record-order stops.
#include "solver/extrapolation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <limits>

#include "base/core/process.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/complist_records.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "solver/extrapolation_report.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc3.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/solver/subinterval_run.hpp"

namespace {

using solver_test::in;

FArray<std::int32_t, 1> steps(std::initializer_list<std::int32_t> n) {
  FArray<std::int32_t, 1> s(3);
  s.fill(0);
  std::int32_t k = 0;
  for (std::int32_t v : n) s(++k) = v;
  return s;
}

// The code xqtds gives the three results s of method over the step counts n, with their figures nfig.
std::int32_t judged(const char* method, const FArray<std::int32_t, 1>& n, const std::array<double, 3>& s,
                    std::int32_t& nfig) {
  ErrorText e;
  std::int32_t code = 0, lnfig = 0;
  xqtds(3, 3, in(n), static_cast<float>(s[0]), static_cast<float>(s[1]), static_cast<float>(s[2]), method, 6, 0,
        code, nfig, ' ', lnfig, e);
  return code;
}

class Extrapolation : public solver_test::TinyModel {};

TEST_F(Extrapolation, FiguresOfAgreement) {
  struct Case {
    float a, b;
    std::int32_t want;
  } cases[] = {{1.0F, 1.0F, 6},          {1.0F, 1.0004F, 4}, {1.0F, 1.0000001F, 6}, {0.0F, 1e-30F, 0},
               {100.0F, -100.0F, 0},     {2.0F, 0.0F, 0},    {123456.0F, 123457.0F, 5}, {-3.0F, -3.0F, 6},
               {0.00123F, 0.00124F, 2}};
  for (const Case& c : cases) {
    ErrorText e;
    std::int32_t nfig = -9;
    xqnfa(c.a, c.b, 6, nfig, e);
    EXPECT_EQ(nfig, c.want) << c.a << " " << c.b;
    EXPECT_TRUE(e.view().find_first_not_of(' ') == std::string_view::npos) << c.a << " " << c.b;
  }
}

TEST_F(Extrapolation, OverflowWarnsUnlessTheBufferHoldsIt) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string warning = "%%Warning. Implied floating point overflow detected while extrapolating.";
  const auto count = [&] {
    std::size_t n = 0;
    for (const auto& l : cap.terminal) n += l.find(warning) != std::string::npos;
    return n;
  };
  ErrorText e;
  std::int32_t nfig = -9;
  xqnfa(1.0F, nan, 6, nfig, e);
  EXPECT_EQ(nfig, 0);
  EXPECT_TRUE(e.view().starts_with("W-Implied floating point overflow detected in routineXQNFA"));
  xqnfa(2.0F, nan, 6, nfig, e);  // the buffer still holds it: no second warning
  EXPECT_EQ(count(), 1U);
  ErrorText fresh;
  xqnfa(2.0F, nan, 6, nfig, fresh);
  EXPECT_EQ(count(), 2U);
}

TEST_F(Extrapolation, JudgementAndKeptValue) {
  struct Case {
    const char* method;
    std::array<std::int32_t, 3> n;
    std::array<double, 3> s;
    std::int32_t code, nfig;
    double kept;
  } cases[] = {
      {"euler", {2, 4, 8}, {1.0, 1.5, 1.75}, 3, 6, 2.0},
      {"euler", {2, 4, 8}, {1.0, 1.5, 1.76}, 7, 2, 2.0266667},
      {"gragg", {2, 4, 6}, {1.0, 1.5, 1.76}, 11, 2, 1.76},
      // A small result far from its one-step value (a synthetic tariff cut): Delta2/Delta1 in the wider
      // band, but the two-result extrapolations agree to no figure, so code 8 turns 11.
      {"gragg", {2, 4, 6}, {0.12502986, 0.080448851, 0.068986975}, 11, 0, 0.068986975},
      // One result of a synthetic tariff cut by 2, 4, 6 and 8 steps: the 2-step run's higher-order term puts
      // Delta2/Delta1 of 2-4-6 at 0.309, just past the wider band's 0.296 (8/5 of 0.185), so the 6-step result
      // is kept; 4-6-8's 0.386 lies in the narrow band about its 0.35 and its extrapolation is kept.
      {"gragg", {2, 4, 6}, {0.22151151, 0.22212195, 0.2223108}, 11, 3, 0.2223108},
      {"gragg", {4, 6, 8}, {0.22212195, 0.2223108, 0.22238365}, 7, 4, 0.22248246},
      // A result whose limit is 0, the step error alone (a synthetic tariff cut's gas-tax power of a
      // government import, about 4.7 / n^2): Delta2/Delta1 in the narrow band, but two-result
      // extrapolations of 0.03, 0.003 and 0.01 agree to no figure, so code 7 turns 11 and each run keeps
      // its last result, 2-4-6 and 4-6-8 then differing by (8/6)^2 - 1 whatever the data.
      {"gragg", {2, 4, 6}, {1.068394, 0.2900225, 0.1306927}, 11, 0, 0.1306927},
      {"gragg", {4, 6, 8}, {0.2900225, 0.1306927, 0.07384896}, 11, 0, 0.07384896},
      {"euler", {2, 4, 8}, {0.0, 0.0, 0.0}, 3, 6, 0.0},
      {"euler", {2, 4, 8}, {1e-9, 2e-9, 3e-9}, 5, -1, 4.3333333e-9},
      {"euler", {2, 4, 8}, {1e-6, 2e-6, 3e-6}, 6, -1, 4.3333333e-6},
      {"euler", {2, 4, 8}, {5e-5, 6e-5, 9e-5}, 10, 0, 6.6666667e-5},
      {"euler", {2, 4, 8}, {1.0, 1.2, 1.1}, 16, 0, 1.1},
      {"euler", {2, 4, 8}, {1.0, 1.1, 1.5}, 13, 0, 1.5},
  };
  for (const Case& c : cases) {
    vqinc1::method = c.method;
    const FArray<std::int32_t, 1> n = steps({c.n[0], c.n[1], c.n[2]});
    ErrorText e;
    std::int32_t nfig = 0;
    EXPECT_EQ(judged(c.method, n, c.s, nfig), c.code) << c.method << " " << c.s[2];
    if (c.code <= 8) {
      EXPECT_EQ(nfig, c.nfig) << c.method << " " << c.s[2];
    }
    double x = -1.0;
    xqrex1(3, in(n), c.s[0], c.s[1], c.s[2], x, e);
    EXPECT_NEAR(x, c.kept, std::max(1e-6, std::fabs(c.kept)) * 1e-6) << c.method << " " << c.s[2];
  }
}

TEST_F(Extrapolation, DebugSwitchesKeepTheExtrapolation) {
  // Switch 194 keeps it for every code, 196 for codes 11 and 16, 195 for 12, 13, 17 and 18.
  struct Case {
    const char* method;
    std::array<std::int32_t, 3> n;
    std::array<double, 3> s;
    std::int32_t code;
    double extrapolated;
  } cases[] = {
      {"gragg", {2, 4, 6}, {0.12502986, 0.080448851, 0.068986975}, 11, 0.059096094},
      {"euler", {2, 4, 8}, {1.0, 1.2, 1.1}, 16, 0.8666667},
      {"euler", {2, 4, 8}, {1.0, 1.1, 1.5}, 13, 2.1333333},
  };
  for (const Case& c : cases) {
    vqinc1::method = c.method;
    const FArray<std::int32_t, 1> n = steps({c.n[0], c.n[1], c.n[2]});
    ErrorText e;
    std::int32_t nfig = 0;
    ASSERT_EQ(judged(c.method, n, c.s, nfig), c.code);
    const bool converging = c.code == 11 || c.code == 16;
    for (const std::int32_t sw : {0, 194, 195, 196}) {
      const bool keeps = sw == 194 || (sw == 196 && converging) || (sw == 195 && !converging);
      if (sw != 0) xqdebg::debg[sw] = 1;
      double x = -1.0;
      xqrex1(3, in(n), c.s[0], c.s[1], c.s[2], x, e);
      if (sw != 0) xqdebg::debg[sw] = 0;
      EXPECT_NEAR(x, keeps ? c.extrapolated : c.s[2], 1e-6) << "switch " << sw << ", code " << c.code;
    }
  }
}

TEST_F(Extrapolation, TwoResultsAndLevelsFigures) {
  const FArray<std::int32_t, 1> n = steps({2, 4});
  ErrorText e;
  double x = 0.0;
  vqinc1::method = "euler";
  xqrex1(2, in(n), 1.0, 1.5, 0.0, x, e);
  EXPECT_DOUBLE_EQ(x, 2.0);
  vqinc1::method = "midpt";
  xqrex1(2, in(n), 1.0, 1.5, 0.0, x, e);
  EXPECT_NEAR(x, 1.6666667, 1e-7);
  x = 7.0;
  xqrex1(1, in(n), 1.0, 1.5, 0.0, x, e);
  EXPECT_EQ(x, 7.0) << "one result leaves the value";
  // Under a trace its frame is counted all the same.
  process::set_arguments({"--trace=1"});
  kq_callinfo::init_callinfo(0.05f, false, 55);
  xqrex1(1, in(n), 1.0, 1.5, 0.0, x, e);
  EXPECT_NE(kq_dict_str_int::dict_str_int_get(kq_callinfo::cinfo_ref().routine_id_dict, m_str::str("XQREX1"), 0), 0);
  EXPECT_EQ(kq_callinfo::depth(), 0);
  process::set_arguments({});
  kq_callinfo::destroy_callinfo();

  // Percentage changes are also judged on the levels 50 + e/2: one more figure here.
  const FArray<std::int32_t, 1> n3 = steps({2, 4, 8});
  std::int32_t code = 0, nfig = 0, lnfig = 0;
  xqtds(3, 3, in(n3), 1.0F, 1.5F, 1.76F, "euler", 6, 0, code, nfig, 'p', lnfig, e);
  EXPECT_EQ(nfig, 2);
  EXPECT_EQ(lnfig, 3);
  // Required figures met by the extrapolations: code 4.
  xqtds(3, 3, in(n3), 1.0F, 1.5F, 1.76F, "euler", 6, 2, code, nfig, ' ', lnfig, e);
  EXPECT_EQ(code, 4);
  expect_stop([&] { xqtds(3, 2, in(n3), 1.0F, 1.5F, 1.76F, "euler", 6, 0, code, nfig, ' ', lnfig, e); }, 4,
              "E-Not implemented");
}

// A flag raised while the figures are judged stops the run as the user's error (results the data and
// shocks took beyond single precision), also when another flag was already set.
TEST_F(Extrapolation, NewArithmeticFlagWhileJudging) {
  const FArray<std::int32_t, 1> n3 = steps({2, 4, 8});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const bool overflow_before : {false, true}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    if (overflow_before) std::feraiseexcept(FE_OVERFLOW);
    cap.terminal.clear();
    std::int32_t code = 0, nfig = 0, lnfig = 0;
    expect_stop(
        [&] {
          ErrorText e;
          xqtds(3, 3, in(n3), 1.0F, nan, 1.76F, "euler", 6, 0, code, nfig, ' ', lnfig, e);
        },
        1, "E-Arithmetic problems in XQNFA", overflow_before ? "overflow before" : "clear before");
    EXPECT_TRUE(said("%% Has been arithmetic problems in XQNFA. PRBDSC=\"")) << terminal();
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// y of the tiny model (Y = X^2, X up 10 per cent, exact 21) for each step count, extrapolated.
TEST_F(Extrapolation, TinyModelReferenceFigures) {
  struct Case {
    const char* method;
    std::vector<std::int32_t> n;
    double want;
    std::int32_t code, nfig;
  } cases[] = {
      {"euler", {2, 4}, 20.987224, 0, 0},         {"euler", {2, 4, 8}, 20.999842, 7, 3},
      {"midpt", {2, 4, 6}, 21.000000, 7, 5},      {"gragg", {2, 4, 6}, 21.000002, 7, 5},
      {"gragg", {4, 6, 8}, 21.0, 3, 6},
  };
  for (const Case& c : cases) {
    std::vector<double> y;
    for (std::int32_t n : c.n) {
      build({10.0F}, {2.0F});
      calculation(c.method, n);
      y.push_back(result(2));
    }
    vqinc1::method = c.method;
    const auto nm = static_cast<std::int32_t>(c.n.size());
    const FArray<std::int32_t, 1> n = steps({c.n[0], c.n[1], nm == 3 ? c.n[2] : 0});
    ErrorText e;
    double x = 0.0;
    xqrex1(nm, in(n), y[0], y[1], nm == 3 ? y[2] : 0.0, x, e);
    EXPECT_NEAR(x, c.want, 2e-5) << c.method << " " << nm;
    if (nm == 3) {
      std::int32_t code = 0, nfig = 0, lnfig = 0;
      xqtds(3, 3, in(n), static_cast<float>(y[0]), static_cast<float>(y[1]), static_cast<float>(y[2]), c.method, 6,
            0, code, nfig, 'p', lnfig, e);
      EXPECT_EQ(code, c.code) << c.method;
      EXPECT_EQ(nfig, c.nfig) << c.method;
    }
  }
}

TEST_F(Extrapolation, CombinationOverSubintervals) {
  struct Case {
    char type;
    std::int32_t ksint;
    float old_end, ext, previous, want;
    bool minus100;
  } cases[] = {
      {'p', 1, 99.0F, 10.0F, 0.0F, 10.0F, false},  {'p', 2, 10.0F, 10.0F, 10.0F, 21.0F, false},
      {'p', 2, -50.0F, -50.0F, -50.0F, -75.0F, false}, {'p', 2, -50.0F, -100.0F, -50.0F, -100.0F, true},
      {'c', 2, 3.0F, 4.0F, 100.0F, 7.0F, false},   {'n', 2, 3.0F, 4.0F, 100.0F, 4.0F, false},
  };
  for (const Case& c : cases) {
    build({10.0F}, {2.0F});
    FArray<float, 1> endsol(2), extsol(2), pndsol(2);
    endsol.fill(c.old_end);
    extsol.fill(c.ext);
    pndsol.fill(c.previous);
    FArray<FixedText<1>, 1> tp(2);
    tp.fill(std::string(1, c.type));
    bool scpvoc = false;
    ErrorText e;
    xqcbs2(2, endsol.view(), in(extsol), in(pndsol), 2, in(vqinc1::bvcncp), in(tp), c.ksint, scpvoc, e);
    EXPECT_FLOAT_EQ(endsol(1), c.want) << c.type << c.ksint << " " << c.ext;
    EXPECT_EQ(scpvoc, c.minus100) << c.type << c.ksint << " " << c.ext;
  }
  FArray<float, 1> v(2);
  FArray<FixedText<1>, 1> bad(2);
  bad.fill("x");
  bool scpvoc = false;
  ErrorText e;
  expect_stop([&] { xqcbs2(2, v.view(), in(v), in(v), 2, in(vqinc1::bvcncp), in(bad), 2, scpvoc, e); }, 4,
              "E-Unexpected variable type");

  // A percentage change compounded beyond single precision is the user's error, as any arithmetic problem.
  FArray<float, 1> big(2);
  big.fill(1e30F);
  FArray<FixedText<1>, 1> pct(2);
  pct.fill("p");
  std::feclearexcept(FE_ALL_EXCEPT);
  expect_stop([&] { xqcbs2(2, big.view(), in(big), in(big), 2, in(vqinc1::bvcncp), in(pct), 2, scpvoc, e); }, 1,
              "E-Arithmetic problem encountered during routine XQCBS2");
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(Extrapolation, ResultCodeCombinationRows) {
  struct Case {
    std::int32_t old_code, new_code, want;
  } cases[] = {{5, 3, 7},   {6, 4, 8},   {9, 2, 8},   {9, 10, 9},  {10, 9, 9},  {14, 12, 14},
               {15, 14, 14}, {3, 12, 12}, {18, 1, 18}, {1, 17, 17}, {7, 7, 7},   {15, 10, 15}};
  for (const Case& c : cases)
    EXPECT_EQ(combined_result_code(c.old_code, c.new_code), c.want) << c.old_code << " " << c.new_code;
  for (std::int32_t k = 1; k <= 18; ++k) EXPECT_EQ(combined_result_code(k, k), k);
  // A figures-agree record left blank reads as a negative code: an internal stop, not a read outside the table.
  expect_stop([] { combined_result_code(' ' - '0', 3); }, 4,
              "E-Unexpected extrapolation result code");
  expect_stop([] { combined_result_code(3, 19); }, 4, "E-Unexpected extrapolation result code");
}

}  // namespace

namespace {

class Subintervals : public solver_test::SubintervalRun {};

TEST_F(Subintervals, ResultsOverSubintervalsThroughTheWorkFiles) {
  struct Case {
    const char* method;
    std::vector<std::int32_t> n;
    std::int32_t nsint;
    double want;
  } cases[] = {
      {"euler", {2}, 2, 20.731707},          {"euler", {2, 4, 8}, 2, 20.999979},
      {"gragg", {2, 4, 6}, 3, 21.000002},    {"euler", {2, 4}, 1, 20.987224},
  };
  for (const Case& c : cases) {
    for (const bool subtotal : {false, true}) {
      setup(subtotal ? std::vector<std::vector<std::int32_t>>{{1}} : std::vector<std::vector<std::int32_t>>{});
      run(c.method, c.n, c.nsint);
      EXPECT_NEAR(vqinc5::endsol(2), c.want, 2e-5) << c.method << c.n.size() << " in " << c.nsint;
      EXPECT_NEAR(vqinc5::endsol(1), 10.0, 2e-5) << c.method << c.n.size() << " in " << c.nsint;
      if (!subtotal) continue;
      // The ENS file: subtotal 1 then the cumulative block, each of the end solution.
      ErrorText e;
      kqrew(xqun1::ensun, e);
      EXPECT_EQ(subinterval_files::read_header(xqun1::ensun, "TEST", 1, e)[0], 1);
      FArray<float, 1> v(vqinc5::mbncol);
      EXPECT_EQ(subinterval_files::read_vector(xqun1::ensun, vqinc5::mbncol, v.view(), e), 2);
      EXPECT_NEAR(v(2), c.want, 2e-5) << "the one subtotal is the whole";
      EXPECT_EQ(subinterval_files::read_header(xqun1::ensun, "TEST", 1, e)[0], 0);
    }
  }
}

TEST_F(Subintervals, AgreementCodesCarryOver) {
  setup();
  run("euler", {2, 4, 8}, 2);
  // Column 2 (y): code 7 in both subintervals, its least figures and levels figures kept.
  const std::string_view code = vqinc5::vnfga(2).view();
  EXPECT_EQ(code[5], '0' + 7) << code;
  EXPECT_EQ(code[4], '0' + 7) << code;
  EXPECT_LE(code[1], code[0]) << code;
  std::int32_t counted = 0;
  for (std::int32_t v : vsum) counted += v;
  EXPECT_EQ(counted, 2) << "both columns counted in the last subinterval";
}

// A value that overflows single precision stops the column set after the walk, as the user's error; the
// report names the component, introduced by ", for", with its element when the variable has an argument.
TEST_F(Subintervals, ArithmeticProblemWhileExtrapolating) {
  for (const bool with_argument : {false, true}) {
    setup();
    if (with_argument) {
      // x1 over a set of one element, c1, whose name is at position 2 of the element names.
      jqxqcom1::mmnst = jqxqcom1::numst = 1;
      for (auto* a : {&jqxqcom1::ssz, &jqxqcom1::stadd}) a->allocate(1);
      jqxqcom1::ssz(1) = 1;
      jqxqcom1::stadd(1) = 2;
      jqxqcom1::stelst.allocate(1);
      jqxqcom1::stelst(1) = "k";
      vqinc3::mmel = 2;
      vqinc3::stel.allocate(2);
      vqinc3::stel(1) = "zz";
      vqinc3::stel(2) = "c1";
      vqinc1::bvcnin(1) = 1;
      vqinc1::bvcstn(1) = 1;
    }
    vqinc1::method = "euler";
    FArray<std::int32_t, 1> n = steps({2, 4});
    FArray<float, 3> sols(vqinc5::mbncol, 1, 2);
    sols.fill(1.0F);
    sols(1, 1, 1) = -3e38F;
    sols(1, 1, 2) = 3e38F;  // 2 * 3e38 + 3e38 is beyond single precision
    FArray<float, 1> ext(vqinc5::mbncol);
    const FArrayView<const float, 3> in3(sols.data(), sols.view().layout());
    std::feclearexcept(FE_ALL_EXCEPT);
    cap.terminal.clear();
    expect_stop(
        [&] {
          ErrorText e;
          xqrext(2, in(n), vqinc5::tbcol, in3, ext.view(), 0, 1, e);
        },
        1, "E-Arithmetic problem encountered during routine XQREXT");
    EXPECT_TRUE(said(with_argument ? "while extrapolating multistep solutions\n  , for x1(\"c1\")."
                                   : "while extrapolating multistep solutions\n  , for x1."))
        << terminal();
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

TEST_F(Subintervals, RecordOrderStops) {
  setup({{1}});
  subinterval("euler", {2, 4, 8}, 1, 2);
  // Taking the cumulative set first finds subtotal 1's record on the PNS file.
  const auto again = [&] {
    ErrorText e;
    kqrew(xqun1::pnsun, e);
    kqrew(xqun1::ensun, e);
    end_of(1, 3, 2, 2);
  };
  vqinc5::mstsol.allocate(vqinc5::mbncol, vqinc5::mmsbt + 1, 3);
  expect_stop(again, 4, "E-Unexepcted SubtNoRead (PNSUN)");
  // A PNS file of the subinterval before the previous one.
  setup({{1}});
  subinterval("euler", {2, 4, 8}, 1, 3);
  vqinc5::mstsol.allocate(vqinc5::mbncol, vqinc5::mmsbt + 1, 3);
  const auto later = [&] {
    ErrorText e;
    kqrew(xqun1::pnsun, e);
    end_of(2, 3, 3, 3);
  };
  expect_stop(later, 4, "E-Unexpected SubIntRead (PNSUN)");
}

}  // namespace

namespace {

class SpecialCase : public solver_test::SubintervalRun {
 protected:
  void special(std::int32_t ksubto, std::int32_t ksint) {
    ErrorText e;
    const FArrayView<std::int32_t, 1> sums(vsum.data(), {FBounds{1, 18}});
    const FArrayView<std::int32_t, 1> figs(vnpfig.data(), {FBounds{0, 20}});
    xqpext(false, 1, 1, ksubto, ksint, 2, false, true, scpvoc, sums, figs, e);
  }
};

// After the approximate run of a complementarity simulation the subtotal columns are folded in from
// the first calculation alone and put back into it.
TEST_F(SpecialCase, SubtotalFromTheFirstCalculation) {
  setup({{1}});
  ErrorText e;
  // The PNS file of subinterval 1 with subtotal 1 at 10 per cent for both columns.
  FArray<float, 1> v(vqinc5::mbncol);
  v.fill(10.0F);
  subinterval_files::write_header(xqun1::pnsun, "TEST", {1, 1}, e);
  subinterval_files::write_vector(xqun1::pnsun, vqinc5::mbncol, vqinc5::tbcol, in(v), e);
  kqrew(xqun1::pnsun, e);
  vqinc5::pndsol.fill(10.0F);
  vqinc5::mstsol(1, 2, 1) = 10.0F;
  vqinc5::mstsol(2, 2, 1) = -50.0F;
  special(2, 2);
  EXPECT_NEAR(vqinc5::mstsol(1, 2, 1), 21.0F, 1e-5);
  EXPECT_NEAR(vqinc5::mstsol(2, 2, 1), -45.0F, 1e-5);  // 10 - 50 - 5
  kqrew(xqun1::ensun, e);
  EXPECT_EQ(subinterval_files::read_header(xqun1::ensun, "TEST", 1, e)[0], 1);
  EXPECT_EQ(subinterval_files::read_vector(xqun1::ensun, vqinc5::mbncol, v.view(), e), 2);
  EXPECT_NEAR(v(1), 21.0F, 1e-5);

  setup({{1}});
  xqlg1::ensop = xqlg1::pnsop = false;
  expect_stop([&] { special(2, 1); }, 4, "E-Expect ENSOP true");
}

}  // namespace
