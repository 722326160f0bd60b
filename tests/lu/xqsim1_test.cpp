// The step's right-hand sides on a hand-built column-sorted store: every column against its hand sum,
// under each Newton action, with and without subtotals, and the cases that do nothing or stop.
#include "lu/xqsim1.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "har/records_4b.hpp"
#include "lu/hooks.hpp"
#include "lu/solve_records.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

constexpr int swk = 81;
constexpr std::int32_t rows = 4, cols = 6, nshk = 3, nsbt = 2, ncalc = 3;

// Calls of the partition and Newton hooks, and what the recorders do: the share of a total is
// total / nstep; the Newton variable's shock is the first.
struct Call {
  std::string what;
  std::int32_t nstep, kmstsl;
  bool operator==(const Call&) const = default;
};
std::vector<Call> calls;
void record_xqpshk(std::int32_t, std::int32_t, std::int32_t, std::int32_t nstep, std::int32_t, std::int32_t,
                   std::int32_t, FArrayView<const std::int32_t, 1>, FArrayView<const FixedText<1>, 1>, std::int32_t,
                   std::int32_t tshock, FArrayView<float, 1> shock, std::int32_t, FArrayView<const std::int32_t, 1>,
                   std::int32_t kmstsl, std::string_view, FArrayView<const FixedText<15>, 1>, bool, double, double,
                   std::int32_t, FArrayView<const std::int32_t, 1>, ErrorText&) {
  calls.push_back({"xqpshk", nstep, kmstsl});
  for (std::int32_t i = 1; i <= tshock; ++i) shock(i) /= static_cast<float>(nstep);
}
void record_xqnwsh(std::string_view action, std::int32_t, FArrayView<const FixedText<15>, 1>,
                   FArrayView<const std::int32_t, 1>, std::int32_t, std::int32_t tshock, FArrayView<float, 1> shock,
                   ErrorText&) {
  calls.push_back({std::string(action), 0, 0});
  for (std::int32_t i = 1; i <= tshock; ++i)
    if (i == 1 || action == "only") shock(i) = i == 1 ? 1.0f : 0.0f;
}

using Column = std::array<float, rows>;
using Shocks = std::array<float, nshk>;

// Hand sums of the store below for shocks s on the shocked columns 2, 4 and 5: column set 1 is the whole
// shock, set 2 (subtotal 1) columns 2 and 5, set 3 (subtotal 2) column 4.
Column hand_sum(const Shocks& s, int set) {
  const float s1 = set == 3 ? 0.0f : s[0], s2 = set == 2 ? 0.0f : s[1], s3 = set == 3 ? 0.0f : s[2];
  return {0.5f * s1 + 1.5f * s3, -1.0f * s1 + 2.0f * s2, -4.0f * s3, 0.25f * s2};
}

class StepRhs : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    calls.clear();
    lu_hooks::xqpshk = &record_xqpshk;
    lu_hooks::xqnwsh = &record_xqnwsh;
    fio::OpenSpec spec;
    spec.file = dir.file("swk");
    spec.status = fio::Status::replace;
    spec.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(swk, spec), 0);
    // The totals under "SHOC" and, for the accurate complementarity run, other ones under "SHCI".
    write_header("SHOC", {10.0f, 20.0f, 30.0f});
    write_header("SHCI", {1.0f, 2.0f, 3.0f});
    // Columns of the store, entries sorted by column: 1 (1:1, 3:2), 2 (1:0.5, 2:-1), 3 (4:3),
    // 4 (2:2, 4:0.25), 5 (3:-4, 1:1.5), 6 (2:7). Shocked: 2 and 4 of variable 1, 1 of variable 2.
    eqcoef = {1, 2, 0.5f, -1, 3, 2, 0.25f, -4, 1.5f, 7};
    eqrow = {1, 3, 1, 2, 4, 2, 4, 3, 1, 2};
    colptr = {1, 3, 5, 6, 8, 10, 11};
    for (std::int32_t j = 1; j <= cols; ++j) {
      const bool shocked = j == 2 || j == 4 || j == 5;
      shenv(j, 1) = shocked ? "s" : (j == 1 ? "n" : "x");
      shenv(j, 2) = j == 2 || j == 5 ? "s" : "n";
      shenv(j, 3) = j == 4 || j == 1 ? "s" : "n";  // column 1 is not shocked: its mark here is ignored
    }
    cumcol.allocate(rows, nsbt + 1);
    mstsol.allocate(rows, nsbt + 1, ncalc);
    preset();
  }
  void TearDown() override {
    fio::close(swk);
    RunCapture::TearDown();
  }
  void write_header(const char* name, std::vector<float> v) {
    std::vector<std::byte> rec(4);
    std::memcpy(rec.data(), name, 4);
    ASSERT_EQ(fio::write_record(swk, rec), 0);
    ErrorText e;
    wr1r1b(swk, 3, v, 1, 3, 8000, "    ", e);
  }
  void preset() {
    for (std::int32_t r = 1; r <= rows; ++r)
      for (std::int32_t s = 1; s <= nsbt + 1; ++s) {
        cumcol(r, s) = 99.0f;
        for (std::int32_t k = 1; k <= ncalc; ++k) mstsol(r, s, k) = 99.0f;
      }
  }
  struct Step {
    std::string newtan = "u";
    bool lhrhdn = false, rustp1 = false;
    std::int32_t kstepa = 1, kmstsl = 1, nmstsl = 3, nsubto = nsbt;
  };
  void run(const Step& st) {
    ErrorText e;
    std::vector<float> shock(nshk, -1.0f);
    xqsim1(st.lhrhdn, st.rustp1, st.kstepa, st.kstepa, st.kmstsl, st.nmstsl, ncalc, view(mstsl), 2, 1, 1, 2,
           FArrayView<const FixedText<1>, 1>(cvctp.data(), {FBounds{1, 2}}),
           FArrayView<const FixedText<15>, 1>(cvcnam.data(), {FBounds{1, 2}}), "euler ", view(cvcncp), swk, 0, nshk,
           4, st.newtan, false, 0.0, 1.0, 400, view(debg), 10, 10, cols, rows, cols, rows, rows,
           FArrayView<float, 1>(eqcoef.data(), {FBounds{1, 10}}), view(eqrow), view(colptr), 3, nshk,
           FArrayView<float, 1>(shock.data(), {FBounds{1, nshk}}), view(shcomp), nshk, view(shlst), cumcol.view(),
           mstsol.view(), nsbt, st.nsubto, FArrayView<const FixedText<1>, 2>(shenv.view().data(), shenv.view().layout()),
           e);
  }
  static FArrayView<const std::int32_t, 1> view(const std::vector<std::int32_t>& v) {
    return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  Column cum(std::int32_t s) const { return {cumcol(1, s), cumcol(2, s), cumcol(3, s), cumcol(4, s)}; }
  Column mst(std::int32_t s, std::int32_t k) const {
    return {mstsol(1, s, k), mstsol(2, s, k), mstsol(3, s, k), mstsol(4, s, k)};
  }
  static Column untouched() { return {99.0f, 99.0f, 99.0f, 99.0f}; }

  ScratchDir dir;
  std::vector<float> eqcoef;
  std::vector<std::int32_t> eqrow, colptr;
  std::vector<std::int32_t> mstsl = {2, 4, 8}, cvcncp = {4, 2}, shcomp = {2, 1}, shlst = {2, 4, 1}, debg =
      std::vector<std::int32_t>(400, 0);
  std::vector<FixedText<1>> cvctp = {FixedText<1>("p"), FixedText<1>("c")};
  std::vector<FixedText<15>> cvcnam = {FixedText<15>("x"), FixedText<15>("$del_Newton")};
  FArray<FixedText<1>, 2> shenv = FArray<FixedText<1>, 2>(cols, nsbt + 1);
  FArray<float, 2> cumcol;
  FArray<float, 3> mstsol;
};

TEST_F(StepRhs, NewtonActionsOnEveryColumn) {
  struct Case {
    const char* newtan;
    std::array<Shocks, ncalc> shocks;  // the shocks each calculation's columns are formed from
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"u",
       {Shocks{5, 10, 15}, Shocks{2.5f, 5, 7.5f}, Shocks{1.25f, 2.5f, 3.75f}},
       {{"xqpshk", 2, 1}, {"xqpshk", 4, 2}, {"xqpshk", 8, 3}}},
      {"n", {Shocks{1, 0, 0}, Shocks{1, 0, 0}, Shocks{1, 0, 0}}, {{"only", 0, 0}}},
      {"x", {Shocks{10, 20, 30}, Shocks{10, 20, 30}, Shocks{10, 20, 30}}, {}},
  };
  for (const Case& c : cases) {
    for (const std::int32_t nsubto : {nsbt, 0}) {
      SCOPED_TRACE(std::string(c.newtan) + (nsubto == 0 ? " without subtotals" : " with two subtotals"));
      calls.clear();
      preset();
      run({.newtan = c.newtan, .nsubto = nsubto});
      EXPECT_EQ(calls, c.calls);
      for (std::int32_t s = 1; s <= nsbt + 1; ++s) {
        const bool formed = nsubto > 0 || s == 1;
        EXPECT_EQ(cum(s), formed ? hand_sum(c.shocks[0], s) : untouched()) << "cumcol set " << s;
        EXPECT_EQ(mst(s, 1), untouched());
        for (std::int32_t k = 2; k <= ncalc; ++k)
          EXPECT_EQ(mst(s, k), formed ? hand_sum(c.shocks[k - 1], s) : untouched()) << "calc " << k << " set " << s;
      }
    }
  }
}

TEST_F(StepRhs, NewtonCorrectionAddedOnlyWithOneCalculation) {
  run({.newtan = "c", .nmstsl = 1});
  EXPECT_EQ(calls, (std::vector<Call>{{"xqpshk", 2, 1}, {"add", 0, 0}}));
  for (std::int32_t s = 1; s <= nsbt + 1; ++s) EXPECT_EQ(cum(s), hand_sum(Shocks{1, 10, 15}, s));
  for (std::int32_t k = 2; k <= ncalc; ++k) EXPECT_EQ(mst(1, k), untouched());

  preset();
  EXPECT_EQ(status_of([&] { run({.newtan = "c"}); }), 4);
  EXPECT_NE(cap.out.find("(E-NEWTAN should not be c here)"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQSIM1)"), std::string::npos);
  EXPECT_EQ(mst(1, 2), untouched());
}

TEST_F(StepRhs, WhenTheColumnsAreFormed) {
  struct Case {
    const char* what;
    Step step;
    bool current, others;
  };
  const Case cases[] = {
      {"formed with the equations, a later step", {.lhrhdn = true, .rustp1 = true, .kstepa = 2}, false, false},
      {"formed with the equations, no reuse", {.lhrhdn = true}, false, false},
      {"formed with the equations, first step reused", {.lhrhdn = true, .rustp1 = true}, true, true},
      {"step 3 of calculation 2", {.kstepa = 3, .kmstsl = 2}, true, false},
      {"one calculation", {.nmstsl = 1}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    preset();
    run(c.step);
    EXPECT_EQ(calls.empty(), !c.current);
    const Shocks first{5, 10, 15};  // the recorder's share for the step count passed
    for (std::int32_t s = 1; s <= nsbt + 1; ++s) {
      EXPECT_EQ(cum(s), c.current ? hand_sum(first, s) : untouched());
      EXPECT_EQ(mst(s, 2), c.others ? hand_sum(Shocks{2.5f, 5, 7.5f}, s) : untouched());
      EXPECT_EQ(mst(s, 3), c.others ? hand_sum(Shocks{1.25f, 2.5f, 3.75f}, s) : untouched());
    }
  }
}

// A right-hand side that holds a NaN or an infinity stops the run before the solve, whether the
// entry of the equations formed it (a later step) or the shocks do here.
TEST_F(StepRhs, ARightHandSideThatIsNotFiniteStopsTheRun) {
  struct Case {
    const char* what;
    Step step;
    float cumcol_2, coefficient_3;  // row 2 of the preset column, the store's third entry (column 2, row 2)
    const char* line;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"formed with the equations", {.lhrhdn = true}, nan, -1.0f, " The right-hand side of the row of number 2 is NaN."},
      {"formed with the equations, a later step", {.lhrhdn = true, .rustp1 = true, .kstepa = 2}, -inf, -1.0f,
       " The right-hand side of the row of number 2 is -Infinity."},
      {"formed from the shocks", {}, 99.0f, -inf, " The right-hand side of the row of number 2 is -Infinity."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cap.out.clear();
    preset();
    cumcol(2, 1) = c.cumcol_2;
    eqcoef[3] = c.coefficient_3;
    EXPECT_EQ(status_of([&] { run(c.step); }), 1);
    EXPECT_NE(cap.out.find(c.line), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(E-Right-hand side value is not a finite number)"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQSIM1)"), std::string::npos) << cap.out;
  }
}

// The first-step right-hand sides of the other calculations are solved with the first one's factors:
// one that holds a NaN or an infinity stops the run as the first one's would, naming its calculation,
// whether the equations formed it (with the first, when the first step is not reused) or the shocks
// do here (calculation 2's share of the third shock overflowed, the first calculation's is finite).
// A later step, or a step of another calculation, does not look at them.
TEST_F(StepRhs, AnotherCalculationsFirstRightHandSideThatIsNotFiniteStopsTheRun) {
  struct Case {
    const char* what;
    Step step;
    std::int32_t calculation;  // the one whose preset row 3 is set, 0 for none
    float preset;
    const char* line;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"formed with the equations, calculation 2", {.lhrhdn = true}, 2, nan,
       " The right-hand side of the row of number 3 in multi-step calculation 2 is NaN."},
      {"formed with the equations, calculation 3", {.lhrhdn = true, .nsubto = 0}, 3, -inf,
       " The right-hand side of the row of number 3 in multi-step calculation 3 is -Infinity."},
      {"formed from the shocks, calculation 2", {}, 0, 0.0f,
       " The right-hand side of the row of number 1 in multi-step calculation 2 is +Infinity."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cap.out.clear();
    preset();
    if (c.calculation > 0) mstsol(3, 1, c.calculation) = c.preset;
    lu_hooks::xqpshk = [](std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t nstep, std::int32_t e,
                          std::int32_t f, std::int32_t g, FArrayView<const std::int32_t, 1> h,
                          FArrayView<const FixedText<1>, 1> i, std::int32_t j, std::int32_t tshock,
                          FArrayView<float, 1> shock, std::int32_t k, FArrayView<const std::int32_t, 1> l,
                          std::int32_t kmstsl, std::string_view m, FArrayView<const FixedText<15>, 1> n, bool o,
                          double p, double q, std::int32_t r, FArrayView<const std::int32_t, 1> t, ErrorText& u) {
      record_xqpshk(a, b, c, nstep, e, f, g, h, i, j, tshock, shock, k, l, kmstsl, m, n, o, p, q, r, t, u);
      if (kmstsl == 2) shock(3) = std::numeric_limits<float>::infinity();
    };
    EXPECT_EQ(status_of([&] { run(c.step); }), 1);
    lu_hooks::xqpshk = &record_xqpshk;
    EXPECT_NE(cap.out.find(c.line), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(E-Right-hand side value is not a finite number)"), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQSIM1)"), std::string::npos) << cap.out;
    EXPECT_EQ(cum(1), c.calculation > 0 ? untouched() : hand_sum(Shocks{5, 10, 15}, 1));
  }
  for (const Step& later : {Step{.lhrhdn = true, .kstepa = 2}, Step{.lhrhdn = true, .kmstsl = 2}}) {
    preset();
    mstsol(3, 1, 2) = nan;
    EXPECT_EQ(status_of([&] { run(later); }), -1) << cap.out;  // returns
  }
  // Finite values at the ends of the range (either sign's largest, the smallest denormal, a negative
  // zero) are right-hand sides like any other.
  for (const float end : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(), -0.0f}) {
    SCOPED_TRACE(end);
    preset();
    mstsol(3, 1, 2) = mstsol(3, 1, 3) = end;
    EXPECT_EQ(status_of([&] { run({.lhrhdn = true}); }), -1) << cap.out;
  }
}

TEST_F(StepRhs, AccurateComplementarityRunReadsItsOwnShocks) {
  cplog1::cpdoac = true;
  run({.newtan = "x", .nmstsl = 1});
  for (std::int32_t s = 1; s <= nsbt + 1; ++s) EXPECT_EQ(cum(s), hand_sum(Shocks{1, 2, 3}, s));
}

// A column set whose shocked columns outnumber the shocks stops before the column is touched.
TEST_F(StepRhs, MoreShockedColumnsThanShocks) {
  const std::vector<float> shock = {1, 2};
  ErrorText e;
  auto strh = [&](std::int32_t tshock) {
    xqstrh(3, tshock, FArrayView<const float, 1>(shock.data(), {FBounds{1, 2}}), rows, rows, cols, cols, rows, nsbt,
           nsbt, 1, FArrayView<const FixedText<1>, 2>(shenv.view().data(), shenv.view().layout()), ncalc, ncalc, 1,
           10, view(eqrow), 10, FArrayView<const float, 1>(eqcoef.data(), {FBounds{1, 10}}), view(colptr),
           cumcol.view(), mstsol.view(), e);
  };
  EXPECT_EQ(status_of([&] { strh(2); }), 4);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQSTRH)"), std::string::npos) << cap.out;
  EXPECT_EQ(cum(1), untouched());
}

}  // namespace
