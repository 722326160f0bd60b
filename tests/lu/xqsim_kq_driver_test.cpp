// The own-LU step driver on a small synthetic model (six endogenous components of one variable, two shocked
// components of another): a fresh first step and a second pass, the copied first step of a later calculation, the
// PWK copy read back, an LU file written by one run and used by the next (with and without scale factors, and
// larger than the store), an empty LHS column, the pass-variation bounds, a Newton correction and the tuning run.
#include "lu/xqsim_kq_driver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/run_records.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tests/har/record_files.hpp"
#include "tests/support/step_model.hpp"

namespace {

constexpr std::int32_t kN = 6, kShocks = 2, kCols = kN + kShocks;

using Entry = test_support::StepEntry;
// The condensed system by columns: A (columns 1..6, strong diagonal, a cycle below it, two entries above) and the
// shocked columns 7 and 8.
const test_support::StepSystem kModel = test_support::six_column_system();
const std::vector<Entry>& kSystem = kModel.entries;
const std::vector<float>& kShock = kModel.shock;

// Calls of the shock hooks.
std::vector<std::string> hook_calls;
void record_xqpshk(std::int32_t, std::int32_t, std::int32_t, std::int32_t nstep, std::int32_t, std::int32_t,
                   std::int32_t, FArrayView<const std::int32_t, 1>, FArrayView<const FixedText<1>, 1>, std::int32_t,
                   std::int32_t tshock, FArrayView<float, 1>, std::int32_t, FArrayView<const std::int32_t, 1>,
                   std::int32_t kmstsl, std::string_view, FArrayView<const FixedText<15>, 1>, bool, double, double,
                   std::int32_t, FArrayView<const std::int32_t, 1>, ErrorText&) {
  hook_calls.push_back("xqpshk " + std::to_string(nstep) + " " + std::to_string(kmstsl) + " " +
                       std::to_string(tshock));
}
void record_xqnwsh(std::string_view action, std::int32_t, FArrayView<const FixedText<15>, 1>,
                   FArrayView<const std::int32_t, 1>, std::int32_t, std::int32_t, FArrayView<float, 1>, ErrorText&) {
  hook_calls.push_back("xqnwsh " + std::string(action));
}

// One call's settings.
struct Step {
  std::int32_t kstepa = 1, npassa = 1, ksinta = 1;
  bool lhrhdn = false, scaleq = false, rustp1 = false, autacc = false, transpose = false;
  std::string newtan = " ";
  float prevas = 0.0f;
};

class Driver : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
    kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
    lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
    lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
    lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
    lu_hooks::xqpshk = &record_xqpshk;
    lu_hooks::xqnwsh = &record_xqnwsh;
    hook_calls.clear();
    model();
    xqun1::swkun = new_seq(dir.file("shocks.swk"));
    records_4b::write_text_record("TEST", xqun1::swkun, "SHOC", e);
    wr1r1b(xqun1::swkun, kShocks, kShock, 1, kShocks, 1000, "    ", e);
    xqun1::pwkun = new_seq(dir.file("pivots.pwk"));
    equations_file();
  }
  void TearDown() override {
    xqmnz::reset_for_tests();
    ma48mod::reset_for_tests();
    lu_settings_reset_for_tests();
    RecordFiles::TearDown();
  }

  // The tables of the model and the step's arrays.
  void model() { test_support::step_model(kModel); }
  // The condensed system in a store of len entries each, sorted by column.
  void load_store(std::int32_t len) { test_support::load_step_store(kModel, len, e); }
  // The Equations file of the condensed system ("4b").
  void equations_file() {
    const std::string name = dir.file("model.eq4");
    test_support::write_step_equations(new_seq(name), kModel, e);
    xqun1::eqsun = old_seq(name);
  }

  // Runs the driver; the exit status of a run end (-1 when it returns).
  int run(Step& s) {
    cap.terminal.clear();
    errmes = "";
    bool use48 = false;
    return stops([&] {
      xqsim_kq::xqsim_opt("xq", s.lhrhdn, use48, s.scaleq, s.rustp1, " ", " ", s.transpose, s.newtan, s.kstepa, s.npassa,
                          newtcn, s.ksinta, s.autacc, 0.0, 1.0, false, 0, 0, s.prevas, " ", " ", false, false, errmes);
    });
  }
  // The solution in cumcol(:, 1).
  std::vector<float> solution() const {
    std::vector<float> x;
    for (std::int32_t i = 1; i <= kN; ++i) x.push_back(vqinc5::cumcol(i, 1));
    return x;
  }
  // The largest |A x + B s| over the rows.
  static double residual(const std::vector<float>& x) {
    std::vector<double> r(kN, 0.0);
    for (const Entry& en : kSystem) {
      const double v = en.col <= kN ? x[static_cast<std::size_t>(en.col - 1)] : kShock[static_cast<std::size_t>(en.col - kN - 1)];
      r[static_cast<std::size_t>(en.row - 1)] += en.value * v;
    }
    double m = 0.0;
    for (double v : r) m = std::max(m, std::fabs(v));
    return m;
  }
  static float abs_sum(const std::vector<float>& x) {
    float s = 0.0f;
    for (float v : x) s += std::fabs(v);
    return s;
  }
  int count(std::string_view piece) const {
    int n = 0;
    for (const auto& l : cap.terminal)
      if (l.find(piece) != std::string::npos) ++n;
    return n;
  }
  // A fresh first step of the run with a new LU file asked for on the unit returned.
  std::vector<float> first_run_writing_lu(const std::string& form, bool scaleq, std::string& name) {
    kqbas1_variables::programenvfilewritetype = form;
    name = dir.file(std::string("saved-") + (scaleq ? "scaled" : "plain") + "." + form);
    const std::int32_t u = form == "ha" ? har_file(name, "new") : new_seq(name);
    std::array<char, 2> wt{form[0], form[1]};
    kqflwt("wr", u, wt, e);
    xqun1::saveun = u;
    xqlg1::savelu = true;
    load_store(200);
    Step s;
    s.scaleq = scaleq;
    EXPECT_EQ(run(s), -1);
    EXPECT_FALSE(xqlg1::savelu);
    EXPECT_EQ(count(" New LU file is"), 1);
    return solution();
  }

  ErrorText e;
  std::int32_t newtcn = 0;
};

TEST_F(Driver, FreshFirstStepThenASecondPass) {
  load_store(200);
  Step s;
  ASSERT_EQ(run(s), -1) << terminal();
  EXPECT_FALSE(is_error(errmes)) << errmes.view();
  const std::vector<float> x = solution();
  EXPECT_LT(residual(x), 1e-5);
  EXPECT_EQ(s.prevas, abs_sum(x));
  EXPECT_EQ(count("(Beginning a simulation.)"), 1);
  EXPECT_EQ(count(" [KSTEPA=1, NPASSA=1]"), 1);
  EXPECT_EQ(count("(Calculating the LU decomposition.)"), 1);
  EXPECT_EQ(count("ReUse of pivots"), 0);
  EXPECT_TRUE(hook_calls.empty());  // no shock preparation without newtan "u" or "c"

  // The second pass of a two-pass calculation on the same equations.
  load_store(200);
  s.kstepa = 2;
  s.npassa = 2;
  ASSERT_EQ(run(s), -1) << terminal();
  EXPECT_LT(residual(solution()), 1e-5);
  EXPECT_EQ(count(" (There are now 19 nonzeros in those parts of"), 1);
  EXPECT_EQ(count("(Beginning simulation for pass number 2 of a 2-pass simulation.)"), 1);
  EXPECT_EQ(count("%%WARNING. Variation"), 0);
  EXPECT_FALSE(is_error(errmes));
  EXPECT_EQ(count(" ReUse of pivots successful"), 1);

  // Without pivot reuse every pass analyses from scratch.
  xqpf1::rupiv = false;
  load_store(200);
  ASSERT_EQ(run(s), -1);
  EXPECT_EQ(count("ReUse of pivots"), 0);
  EXPECT_EQ(count("Reusing"), 0);
  EXPECT_LT(residual(solution()), 1e-5);
}

// The transpose of the LHS factorised, with and without scaling: the scale factors belong to the transposed
// matrix, and the solution is that of the step's own system.
TEST_F(Driver, TransposedLhsWithAndWithoutScaling) {
  for (const bool scaleq : {false, true}) {
    SCOPED_TRACE(scaleq);
    load_store(200);
    Step s;
    s.scaleq = scaleq;
    s.transpose = true;
    ASSERT_EQ(run(s), -1) << terminal();
    EXPECT_LT(residual(solution()), 1e-5);
  }
}

TEST_F(Driver, VariationBoundsAreStrict) {
  load_store(200);
  Step first;
  ASSERT_EQ(run(first), -1);
  const float curas = first.prevas;
  // In an approximate complementarity run only a pass of the same step length (within 0.01 %) and no state
  // change is compared.
  struct Case {
    float prevas;
    bool warned;
    bool cpdoap = false;
    double previous_length = 1.0;
    bool state_changed = false;
  };
  for (const Case c : {Case{2.0f * curas, false}, Case{0.5f * curas, false}, Case{2.1f * curas, true},
                       Case{0.45f * curas, true}, Case{10.0f * curas, true, true, 1.00005},
                       Case{10.0f * curas, false, true, 1.0002}, Case{10.0f * curas, false, true, 0.9998},
                       Case{10.0f * curas, false, true, 1.0, true}}) {
    SCOPED_TRACE(testing::Message() << c.prevas << " " << c.cpdoap << " " << c.previous_length);
    cplog1::cpdoap = c.cpdoap;
    cpdbl2::cpslen = 1.0;
    cpdbl3::cpslenpreviousstep = c.previous_length;
    cplog9::cpstatechprevstep = c.state_changed;
    load_store(200);
    Step s;
    s.kstepa = 2;
    s.npassa = 2;
    s.prevas = c.prevas;
    ASSERT_EQ(run(s), -1);
    EXPECT_EQ(count(" %%WARNING. Variation in endogenous values between this"), c.warned ? 1 : 0);
    EXPECT_EQ(std::string(errmes.trimmed()), c.warned ? "W-Variation in solutions between passes" : "");
    EXPECT_EQ(s.prevas, curas);
  }
}

TEST_F(Driver, NewtonCorrectionReportsInsteadOfTheVariationTest) {
  load_store(200);
  Step s;
  s.kstepa = 2;
  s.npassa = 2;
  s.newtan = "n";
  s.prevas = 1.0e6f;
  newtcn = 0;
  ASSERT_EQ(run(s), -1);
  EXPECT_EQ(newtcn, 1);
  EXPECT_EQ(count(" [After Newton correction number 1 after 1 Euler steps.]"), 1);
  EXPECT_EQ(count(" Sum of absolute values of endogenous variables for Newton correction is "), 1);
  EXPECT_EQ(count("%%WARNING. Variation"), 0);
  load_store(200);
  ASSERT_EQ(run(s), -1);
  EXPECT_EQ(newtcn, 2);
  load_store(200);
  s.newtan = "u";
  ASSERT_EQ(run(s), -1);
  EXPECT_EQ(newtcn, 0);
}

TEST_F(Driver, LaterCalculationCopiesItsFirstStep) {
  xqrun1::kmstsl = 2;
  vqinc5::nmstsl = 2;
  for (std::int32_t i = 1; i <= kN; ++i) vqinc5::mstsol(i, 1, 2) = static_cast<float>(i) - 3.5f;
  Step s;
  s.newtan = "u";
  ASSERT_EQ(run(s), -1);
  EXPECT_EQ(solution(), (std::vector<float>{-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f}));
  EXPECT_EQ(s.prevas, 9.0f);
  EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
  EXPECT_EQ(count("(Beginning"), 0);
  EXPECT_EQ(hook_calls, (std::vector<std::string>{"xqpshk 1 2 2"}));
}

TEST_F(Driver, RepeatedFirstStepReadsThePwkCopy) {
  for (const bool scaleq : {false, true}) {
    SCOPED_TRACE(scaleq);
    load_store(200);
    Step s;
    s.autacc = true;
    s.scaleq = scaleq;
    ASSERT_EQ(run(s), -1) << terminal();
    const std::vector<float> x = solution();
    EXPECT_LT(residual(x), 1e-5);
    // The subinterval redone: the store holds whatever the run left; the LHS comes from the Equations file.
    load_store(200);
    for (std::int32_t k = 1; k <= 200; ++k) xqmnz::eqcoef(k) = -7.0f;
    s.rustp1 = true;
    ASSERT_EQ(run(s), -1) << terminal();
    EXPECT_EQ(count(" (Read LU decomposition from PWK file.)"), 1);
    EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
    EXPECT_EQ(solution(), x);
  }
  // Debug switch 53 keeps the PWK file untouched.
  xqdebg::debg[53] = 1;
  fio::close(xqun1::pwkun);
  xqun1::pwkun = new_seq(dir.file("empty.pwk"));
  load_store(200);
  Step s;
  s.autacc = true;
  ASSERT_EQ(run(s), -1);
  xqdebg::debg[53] = 0;
  fio::flush_all();
  EXPECT_EQ(std::filesystem::file_size(dir.file("empty.pwk")), 0u);
}

// The repeated first step with the shocked entries kept on the equations work file: they alone form the
// right-hand side; more of them than eqcol holds is refused before any is read.
TEST_F(Driver, RepeatedFirstStepWithStoredShockedEntries) {
  load_store(200);
  Step s;
  s.autacc = true;
  ASSERT_EQ(run(s), -1);
  const std::vector<float> x = solution();
  xqun1::ewkun = new_seq(dir.file("shocked.ewk"));
  std::int32_t strhnz = 0;
  for (const Entry& en : kSystem)
    if (en.col > kN) {
      std::vector<std::byte> rec(12);
      std::memcpy(rec.data(), &en.value, 4);
      std::memcpy(rec.data() + 4, &en.row, 4);
      std::memcpy(rec.data() + 8, &en.col, 4);
      ASSERT_EQ(fio::write_record(xqun1::ewkun, rec), 0);
      ++strhnz;
    }
  load_store(200);
  for (std::int32_t k = 1; k <= 200; ++k) xqmnz::eqcoef(k) = -7.0f;
  const auto again = [&](std::int32_t entries) {
    cap.terminal.clear();
    errmes = "";
    bool use48 = false;
    s.rustp1 = true;
    return stops([&] {
      xqsim_kq::xqsim_opt("xq", false, use48, s.scaleq, true, " ", " ", false, s.newtan, 1, 1, newtcn, 1, true, 0.0,
                          1.0, true, entries, 0, s.prevas, " ", " ", false, false, errmes);
    });
  };
  ASSERT_EQ(again(strhnz), -1) << terminal();
  EXPECT_EQ(count(" (Read LU decomposition from PWK file.)"), 1);
  EXPECT_EQ(solution(), x);
  // eqcol shorter than the other two arrays: its length is the limit.
  xqmnz::reset_for_tests();
  xqmnz::allmnz2("p", 200, 200, strhnz - 1, e);
  EXPECT_EQ(again(strhnz), 4);
  EXPECT_EQ(count("E-STRHNZ exceeds MMNZ"), 1);
}

TEST_F(Driver, LuFileWrittenByOneRunIsUsedByTheNext) {
  for (const std::string form : {"4b", "ha"})
    for (const bool scaled_then : {false, true}) {
      SCOPED_TRACE(form + (scaled_then ? " scaled" : " unscaled"));
      std::string name;
      const std::vector<float> x = first_run_writing_lu(form, scaled_then, name);
      EXPECT_LT(residual(x), 1e-5);
      // The next run: a new process state, the same model, the old LU file open.
      TearDown();
      SetUp();
      xqun1::envun = form == "ha" ? har_file(name, "old") : old_seq(name);
      xqlg1::luop = true;
      xqrun1::usoebc = true;
      load_store(200);
      Step s;
      s.scaleq = !scaled_then;
      ASSERT_EQ(run(s), -1) << terminal();
      EXPECT_EQ(s.scaleq, scaled_then);
      EXPECT_EQ(count(scaled_then ? "Scaling the equations since this was done when producing the LU file.)"
                                  : "Not scaling the equations since this happened when producing the LU file."),
                1);
      EXPECT_EQ(count("(Old LU decomposition read.)"), 1);
      EXPECT_EQ(count("(Calculating the LU decomposition.)"), 0);
      EXPECT_FALSE(xqlg1::luop);
      EXPECT_LT(residual(solution()), 1e-5);
      for (std::int32_t i = 0; i < kN; ++i) EXPECT_NEAR(solution()[i], x[i], 1e-5f * (1.0f + std::fabs(x[i])));
      TearDown();
      SetUp();
    }
}

// Without refinement and residual checks the LHS is still formed, so that the file's LHS count is tested.
TEST_F(Driver, OldLuFileWithoutResidualChecks) {
  std::string name;
  const std::vector<float> x = first_run_writing_lu("4b", false, name);
  TearDown();
  SetUp();
  xqun1::envun = old_seq(name);
  xqlg1::luop = true;
  xqrun1::usoebc = true;
  xqpf1::itref = xqpf1::wrnens = false;
  load_store(200);
  Step s;
  ASSERT_EQ(run(s), -1) << terminal();
  EXPECT_EQ(count("(Old LU decomposition read.)"), 1);
  for (std::int32_t i = 0; i < kN; ++i) EXPECT_NEAR(solution()[i], x[i], 1e-5f * (1.0f + std::fabs(x[i])));
}

TEST_F(Driver, OldLuFileLargerThanTheStoreRedoesTheStepOnce) {
  std::string name;
  const std::vector<float> x = first_run_writing_lu("4b", false, name);
  TearDown();
  SetUp();
  xqun1::envun = old_seq(name);
  xqlg1::luop = true;
  xqrun1::usoebc = true;
  // Room for twice the LHS but not for the stored factors.
  load_store(2 * 14);
  Step s;
  ASSERT_EQ(run(s), -1) << terminal();
  EXPECT_EQ(count("(Redoing simulation with MMNZ allocation number 1.)"), 1);
  EXPECT_EQ(count("(Beginning a simulation.)"), 2);
  EXPECT_EQ(xqmnz::numnwalnz, 1);
  EXPECT_EQ(nwnz::nmnzal, 1);
  EXPECT_GT(xqmnz::mmnz, 2 * 14);
  EXPECT_LT(residual(solution()), 1e-5);
  for (std::int32_t i = 0; i < kN; ++i) EXPECT_NEAR(solution()[i], x[i], 1e-5f * (1.0f + std::fabs(x[i])));
}

TEST_F(Driver, OldLuFileForAnotherLhsOrNotFromMa48) {
  std::string name;
  first_run_writing_lu("4b", false, name);
  TearDown();
  SetUp();
  xqun1::envun = old_seq(name);
  xqlg1::luop = true;
  // Without the Equations-file LHS the old-LU path is refused.
  load_store(200);
  Step s;
  EXPECT_EQ(run(s), 4);
  EXPECT_EQ(count("E-Expect USOEBC true for WQRNLU"), 1);
  // A file holding no MA48 factors.
  TearDown();
  SetUp();
  const std::int32_t u = new_seq(dir.file("empty.lu"));
  std::array<char, 2> wt{'4', 'b'};
  kqflwt("wr", u, wt, e);
  clseq(u, "keep", e);
  xqun1::envun = old_seq(dir.file("empty.lu"));
  xqlg1::luop = true;
  xqrun1::usoebc = true;
  load_store(200);
  EXPECT_EQ(run(s), 1);
  EXPECT_EQ(count(" %% Old LU file is not from MA48. So please adjust"), 1);
  EXPECT_EQ(count("E-LU not from MA48"), 1);
}

TEST_F(Driver, EmptyLhsColumnIsASingularSystem) {
  // The LHS formed during the equation pass, with column 5 missing.
  xqmnz::reset_for_tests();
  xqmnz::allmnz2("p", 200, 200, 200, e);
  std::int32_t k = 0;
  for (const Entry& en : kSystem)
    if (en.col <= kN && en.col != 5) {
      ++k;
      xqmnz::eqcoef(k) = en.value;
      xqmnz::eqrow(k) = en.row;
      xqmnz::eqcol(k) = en.col;
    }
  xqmnz::eqnz = k;
  Step s;
  s.lhrhdn = true;
  EXPECT_EQ(run(s), 1);
  EXPECT_TRUE(xqsin1::lhsing);
  EXPECT_EQ(count("  (Total number of nonzero entries "), 1);
  EXPECT_EQ(count("The LHS Matrix must be singular because"), 1);
  EXPECT_EQ(count("Column 5 (x(5)) has no entries."), 1);
  for (const char* key : {"kqd1.2.13.2", "kqd3.15.1", "kqd3.15.2"}) EXPECT_EQ(count(key), 1) << key;
  EXPECT_EQ(count("E-One row or column of LHS Matrix has no entries"), 1);
}

TEST_F(Driver, TuningRunPrintsItsRecommendationAndEndsTheRun) {
  m_ma50flo::kqluoptimize = true;
  load_store(200);
  Step s;
  EXPECT_EQ(run(s), 0) << terminal();
  EXPECT_EQ(count("================ Starting KQLUEpsColFilter test ================"), 1);
  EXPECT_EQ(count("================ Starting KQLUSearchDepth test ================"), 1);
  for (const char* v : {"0.005", "0.01", "0.02", "0.05", "0.1"})
    EXPECT_EQ(count(std::string(" Testing KQLUEpsColFilter value of ") + v), 1) << v;
  EXPECT_EQ(count("    Analysis time      =  "), 10);
  EXPECT_EQ(count("    Factorisation time =  "), 10);
  EXPECT_EQ(count(" Recommended input settings are:"), 1);
  bool depth = false, filter = false;
  for (const auto& l : cap.terminal) {
    for (const char* d : {"32;", "64;", "128;", "256;", "512;"})
      depth = depth || l.ends_with(std::string(" KQLUSearchDepth  = ") + d);
    for (const char* f : {"0.005;", "0.01;", "0.02;", "0.05;", "0.1;"})
      filter = filter || l.ends_with(std::string(" KQLUEpsColFilter = ") + f);
  }
  EXPECT_TRUE(depth);
  EXPECT_TRUE(filter);
  EXPECT_EQ(count(" start with mmnz  = "), 1);
  EXPECT_EQ(count("(The program has completed without error.)"), 1);
  EXPECT_EQ(count(" [KSTEPA=1, NPASSA=1]"), 1);
}

}  // namespace

namespace {

// The tuning run called directly on an LHS of the store (the LHS entries of the model, or a structurally
// singular one).
class Tuning : public Driver {
 protected:
  void lhs(std::int32_t len, bool singular) {
    xqmnz::reset_for_tests();
    xqmnz::allmnz2("p", len, len, len, e);
    lhsnz = 0;
    for (const Entry& en : kSystem)
      if (en.col <= kN) {
        ++lhsnz;
        xqmnz::eqcoef(lhsnz) = en.value;
        // Singular: every entry of columns 4 and 5 in row 4.
        xqmnz::eqrow(lhsnz) = singular && (en.col == 4 || en.col == 5) ? 4 : en.row;
        xqmnz::eqcol(lhsnz) = en.col;
      }
    ma48i(FArrayView<float, 1>(cntl.data(), {FBounds{1, 5}}),
          FArrayView<std::int32_t, 1>(icntl.data(), {FBounds{1, 9}}));
    cap.terminal.clear();
    xqsim_kq::optimize_factorization(lhsnz, 0.1f, FArrayView<std::int32_t, 1>(info.data(), {FBounds{1, 12}}),
                                     FArrayView<std::int32_t, 1>(icntl.data(), {FBounds{1, 9}}),
                                     FArrayView<float, 1>(cntl.data(), {FBounds{1, 5}}), errmes);
  }
  std::int32_t lhsnz = 0;
  std::array<std::int32_t, 12> info{};
  std::array<std::int32_t, 9> icntl{};
  std::array<float, 5> cntl{};
};

TEST_F(Tuning, GrowthOfTheStoreRedoesOneTest) {
  lhs(2 * 14, false);
  EXPECT_EQ(count(" Redoing this value with new mmnz as reallocations were performed"), 1);
  EXPECT_EQ(count("    Total Time         =  "), 10);
  EXPECT_GT(xqmnz::mmnz, 2 * 14);
  // The store holds the LHS as it was given.
  for (std::int32_t k = 1; k <= lhsnz; ++k) EXPECT_NE(xqmnz::eqrow(k), 0);
}

TEST_F(Tuning, FailedAnalysesAreLeftOutOfTheChoice) {
  lhs(200, true);
  EXPECT_EQ(count("    Analysis time      =  "), 10);
  EXPECT_EQ(count("; no factorisation for this value."), 10);
  EXPECT_EQ(count("    Factorisation time =  "), 0);
  // Nothing was factorised: the first values of both lists are named.
  bool depth = false, filter = false, mmnz = false;
  for (const auto& l : cap.terminal) {
    depth = depth || l.ends_with(" KQLUSearchDepth  = 32;");
    filter = filter || l.ends_with(" KQLUEpsColFilter = 0.005;");
    mmnz = mmnz || l.ends_with(" start with mmnz  = 0; ! or larger");
  }
  EXPECT_TRUE(depth);
  EXPECT_TRUE(filter);
  EXPECT_TRUE(mmnz);
}

}  // namespace
