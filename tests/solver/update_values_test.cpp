// Tests of the updates by solution method against a Data Work file that its writer made, in both
// storage precisions, the Data Work file writer's checks, the copy of updated values and the dump
// header prefixes.
#include "solver/update_values.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/run/xqdebg.hpp"
#include "solver/data_work_file.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/xqbas1.hpp"
#include "tests/har/record_files.hpp"
#include "tests/support/update_storage.hpp"

namespace {

using namespace jqxqcom1;

class UpdateValues : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    test_support::install_update_storage();
    test_support::update_tables(2, 1, 0, 1);
    ssz(1) = 3;
    for (auto* a : {&csnind, &csstnp, &cschlen}) a->allocate(numcs);
    csstn.allocate(numcs);
    csow.allocate(numcs);
    for (std::int32_t c = 1; c <= numcs; ++c) {
      csnind(c) = 1;
      csstnp(c) = c;
      csstn(c) = 1;
      cschlen(c) = 0;
      csow(c) = false;
      cssize(c) = 3;
    }
    dwkpos(1) = 1;
    csow(2) = true;  // no work position: neither written nor checked
  }
  void TearDown() override {
    xqbas1::usedoublec = false;
    xqdebg::debg[11] = 0;
    tables_hooks::reset_for_tests();
    runtime_hooks::reset_for_tests();
    RecordFiles::TearDown();
  }
  std::int32_t work_file(const std::string& name, std::int32_t recl) {
    return open_unit(name, fio::Status::replace, fio::Access::direct, recl);
  }
  int status_of(const std::function<void()>& f) { return stops(f); }
  bool has_line(std::string_view text) const {
    for (const auto& l : cap.terminal)
      if (l == text) return true;
    return false;
  }
  ErrorText e;
};

// The values one step back as stored in coefficient 1 (its double twin differs from the single
// values, so that a reader of the wrong precision gives other results).
const std::vector<float> w_single{5.0F, 5.0F, -3.0F};
const std::vector<double> w_double{5.5, 5.5, -3.5};
const std::vector<float> cx{10.0F, 4.0F, 1.0F};
const std::vector<float> change{-12.0F, -4.0F, 0.5F};

// The value of one element as the method table says (single precision).
float expected(const std::string& method, std::int32_t kstep, std::int32_t nstep, char kind, bool floored, float c,
               float p, float u) {
  const bool leap = kstep >= 2 && (method == "gragg" || method == "midpt");
  const bool guard = floored && kind == 'p';
  if (!leap) {
    const float r = u + c;
    return guard && r < 0 ? c / 100.0F : r;
  }
  if (kstep > nstep) {
    const float r = (c + p + u) * 0.5F;
    return guard && r < 0 ? c / 100.0F : r;
  }
  if (guard && p + u < 0) return c / 100.0F;
  return p + 2.0F * u;
}

TEST_F(UpdateValues, MethodsAgainstTheDataWorkFile) {
  const std::int32_t nstep = 2;
  for (bool dbl : {false, true}) {
    xqbas1::usedoublec = dbl;
    auto& stored = test_support::stored_coefficients[1];
    stored.r = w_single;
    stored.d = w_double;
    const std::int32_t u = work_file(dbl ? "dwk8.dat" : "dwk4.dat", 1600);
    e.clear();
    xqwdwk(u, true, 200, e);
    ASSERT_TRUE(e.blank()) << e.view();
    for (const std::string method : {"euler", "midpt", "gragg"})
      for (std::int32_t kstep : {1, 2, nstep + 1})
        for (char kind : {'p', 'c'})
          for (bool floored : {false, true}) {
            SCOPED_TRACE(method + " step " + std::to_string(kstep) + " " + kind + (floored ? " debug 11" : "") +
                         (dbl ? " double" : " single"));
            xqdebg::debg[11] = floored ? 1 : 0;
            std::vector<float> ux = change;
            xquda2(u, 1, kstep, nstep, method, 3, cx, ux, true, kind, e);
            ASSERT_TRUE(e.blank()) << e.view();
            for (std::size_t i = 0; i < 3; ++i) {
              const float p = dbl ? static_cast<float>(w_double[i]) : w_single[i];
              EXPECT_FLOAT_EQ(ux[i], expected(method, kstep, nstep, kind, floored, cx[i], p, change[i])) << i;
            }
          }
  }
}

TEST_F(UpdateValues, EdgeValuesOfTheGuardedForms) {
  xqdebg::debg[11] = 1;
  // Euler: current 10, change -12 gives 0.1 for a percentage update and -2 for a change update.
  std::vector<float> ux{-12.0F};
  xquda2(0, 1, 1, 1, "euler", 1, std::vector<float>{10.0F}, ux, true, 'p', e);
  EXPECT_FLOAT_EQ(ux[0], 0.1F);
  ux = {-12.0F};
  xquda2(0, 1, 1, 1, "euler", 1, std::vector<float>{10.0F}, ux, true, 'c', e);
  EXPECT_FLOAT_EQ(ux[0], -2.0F);
  // Euler never reads the work file: unit 0 and position 0 are never touched.
  EXPECT_TRUE(e.blank()) << e.view();
  // Leapfrog with p = 5, change -4: p + change = 1, so the result 5 - 8 = -3 stands.
  const std::int32_t u = work_file("dwk.dat", 800);
  test_support::stored_coefficients[1].r = {5.0F, 5.0F, 5.0F};
  xqwdwk(u, true, 200, e);
  std::vector<float> three{-4.0F, -4.0F, -4.0F};
  xquda2(u, 1, 2, 3, "midpt", 3, std::vector<float>{1.0F, 1.0F, 1.0F}, three, true, 'p', e);
  EXPECT_FLOAT_EQ(three[0], -3.0F);
  // The leapfrog keeps p + 2 change only where p + change >= 0 holds: a NaN change fails that test
  // and takes the floor, current / 100. The Euler and final-pass forms floor only a result below 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  three = {nan, -4.0F, nan};
  xquda2(u, 1, 2, 3, "gragg", 3, std::vector<float>{50.0F, 1.0F, 50.0F}, three, true, 'p', e);
  EXPECT_FLOAT_EQ(three[0], 0.5F);
  EXPECT_FLOAT_EQ(three[1], -3.0F);
  three = {nan, nan, nan};
  xquda2(u, 1, 4, 3, "gragg", 3, std::vector<float>{50.0F, 50.0F, 50.0F}, three, true, 'p', e);
  EXPECT_TRUE(std::isnan(three[0]));
  three = {nan, nan, nan};
  xquda2(u, 1, 1, 3, "euler", 3, std::vector<float>{50.0F, 50.0F, 50.0F}, three, true, 'p', e);
  EXPECT_TRUE(std::isnan(three[0]));
}

TEST_F(UpdateValues, Stops) {
  std::vector<float> ux{1.0F};
  EXPECT_NE(status_of([&] { xquda2(0, 1, 1, 1, "euler", 1, std::vector<float>{1.0F}, ux, false, 'p', e); }), -1);
  EXPECT_EQ(e.trimmed(), "E-Expect PCSHM true");
  e.clear();
  EXPECT_NE(status_of([&] { xqwdwk(0, false, 200, e); }), -1);
  EXPECT_EQ(e.trimmed(), "E-Expect PCSHM to be true");
  e.clear();
  csow(1) = true;
  EXPECT_NE(status_of([&] { xqwdwk(0, true, 200, e); }), -1);
  EXPECT_EQ(e.trimmed(), "E-Expect CSOW false");
}

// With echo1 the writer says what it does, before the check of pcshm.
TEST_F(UpdateValues, DataWorkFileEcho) {
  vqinc1::echo1 = true;
  test_support::stored_coefficients[1].r = w_single;
  const std::int32_t u = work_file("dwk.dat", 800);
  xqwdwk(u, true, 200, e);
  EXPECT_TRUE(e.blank()) << e.view();
  EXPECT_TRUE(said(" (Writing the Data Work file.)")) << terminal();
  EXPECT_NE(status_of([&] { xqwdwk(u, false, 200, e); }), -1);
  EXPECT_TRUE(said(" (Storing coefficient values for update at next step.)")) << terminal();
  vqinc1::echo1 = false;
}

TEST_F(UpdateValues, CopyOfUpdatedValues) {
  csnam(1) = "ABC";
  test_support::stored_coefficients[1].r = {1.0F, 2.0F, 3.0F};
  test_support::stored_updates[1].r = {7.0F, 8.0F, 9.0F};
  // Not updated: the line and the stop.
  EXPECT_NE(status_of([&] { xqutca(1, false, {}, {}, true, 0, e); }), -1);
  EXPECT_TRUE(has_line(" Coefficient is \"ABC\" - not updated")) << terminal();
  EXPECT_EQ(e.trimmed(), "E-Invalid CSNO");
  // No updated coefficient: only the line.
  e.clear();
  cap.terminal.clear();
  xqutcall(e);
  EXPECT_TRUE(e.blank()) << e.view();
  EXPECT_TRUE(has_line("  [Copying all updated values for use in this pass.]")) << terminal();
}

TEST_F(UpdateValues, DumpPrefixes) {
  struct Case {
    DumpPosition at;
    const char* prefix;
  } cases[] = {
      {{1, 2, 3, false, false, false}, "I1M2S3"},
      {{4, 1, 12, false, false, true}, "I4M1AP12"},
      {{2, 3, 5, true, true, false}, "PSJS5"},
  };
  for (const Case& k : cases) EXPECT_EQ(dump_prefix(k.at), k.prefix);
  EXPECT_NE(status_of([&] { xqdcuvalls("xx", {}, 0, e); }), -1);
  EXPECT_EQ(e.trimmed(), "E-Unexpected CSVCTP: xx");
}

}  // namespace
