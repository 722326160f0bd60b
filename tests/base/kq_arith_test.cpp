// Arithmetic-problem report: flag descriptions, fatal and warning modes, the 20-report limit, the
// integer-overflow flag (always fatal), the arithmetic-error reporter path, the component check and
// the appending of a text file to an open unit.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/files/kq_files.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/core/process.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_callinfo_record.hpp"
#include "base/platform/platform.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/base/kq_words_testing.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

namespace kb = kqbas1_variables;
using util_testing::cview;
using util_testing::run_end_status;

class KqArith : public util_testing::UtilTest {
 protected:
  void TearDown() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    util_testing::UtilTest::TearDown();
  }
  static std::size_t count(const std::string& all, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = all.find(what); p != std::string::npos; p = all.find(what, p + 1)) ++n;
    return n;
  }
};

TEST_F(KqArith, DescribesTheRaisedFlags) {
  struct Case {
    int flags;
    std::string_view text;
  };
  const Case cases[] = {{FE_OVERFLOW, "arithmetic overflow"},
                        {FE_DIVBYZERO | FE_INVALID, "division by zero, invalid operation"},
                        {FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID, "arithmetic overflow, division by zero, invalid operation"}};
  for (const auto& c : cases) {
    std::feraiseexcept(c.flags);
    FixedText<78> d("old");
    bool isprob = false;
    ErrorText e;
    kqaprb(false, isprob, text_out(d), e);
    EXPECT_TRUE(isprob);
    EXPECT_EQ(d, c.text);
    kqaprb(true, isprob, text_out(d), e);  // reset clears
    kqaprb(true, isprob, text_out(d), e);
    EXPECT_FALSE(isprob);
    EXPECT_EQ(d, c.text);  // left as it was
  }
  FixedText<20> shortd;
  bool isprob = false;
  ErrorText e;
  std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);
  kqaprb(true, isprob, text_out(shortd), e);
  EXPECT_EQ(shortd, "arithmetic overflow,");
}

TEST_F(KqArith, NoProblemChangesNothing) {
  ErrorText e("W-earlier");
  kqaprw(" before calculating formula for coefficient \"A\"", "at line 3 in the MRV file", e);
  EXPECT_EQ(e, "W-earlier");
  EXPECT_EQ(kb::numberarithmeticproblemsfound, 0);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(KqArith, FatalModeReportsWithContextAndStops) {
  volatile float zero = 0.0f;
  volatile float x = 1.0f / zero;  // division by zero
  (void)x;
  ErrorText e;
  EXPECT_EQ(run_end_status([&] { kqaprw(" before calculating formula for coefficient \"A\"", "at line 3 in the MRV file", e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-Arithmetic problem - division by zero");
  const std::string t = terminal();
  EXPECT_NE(t.find(" %% Have encountered the following arithmetic problem(s)\n    division by zero"), std::string::npos) << t;
  EXPECT_NE(t.find("  This problem occurred   before calculating formula for coefficient \"A\""), std::string::npos) << t;
  EXPECT_NE(t.find("  at line 3 in the MRV file"), std::string::npos);
  EXPECT_NE(t.find("   [See Section 34.3 of the KESTRAL Manual, \"Reporting arithmetic errors\".]\n   [TopicID:kqd9.7.4]"),
            std::string::npos)
      << t;
  EXPECT_EQ(kb::numberarithmeticproblemsfound, 1);
  EXPECT_EQ(std::fetestexcept(FE_DIVBYZERO), 0);
}

TEST_F(KqArith, FatalWithoutStopReturnsToTheCaller) {
  std::feraiseexcept(FE_INVALID);
  bool found = false;
  ErrorText e("keep");
  kqapw2("line one", " ", false, found, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(e, "keep");
  EXPECT_EQ(count(terminal(), "[See Section 34.3"), 1u);
}

TEST_F(KqArith, ReporterPathPrintsNoContext) {
  // The reporter the run-time base has of its own (the statement services install the full report).
  base_hooks::xqier = &base_hooks::default_xqier;
  std::feraiseexcept(FE_OVERFLOW);
  ErrorText e;
  EXPECT_EQ(run_end_status([&] { kqaprw2(true, 55, false, 0, " while calculating submatrix", "at line 9", e); }), 1);
  const std::string t = terminal();
  EXPECT_NE(t.find("     Arithmetic error report\n     -----------------------"), std::string::npos) << t;
  EXPECT_EQ(t.find("This problem occurred"), std::string::npos);
  EXPECT_EQ(e.trimmed(), "E-Arithmetic error");
}

TEST_F(KqArith, WarningModePrintsTwentyAndCountsAll) {
  kb::arithmeticproblemfatal = false;
  for (int k = 1; k <= 22; ++k) {
    std::feraiseexcept(FE_DIVBYZERO);
    ErrorText e;
    kqaprw(" while calculating formula", " ", e);
    EXPECT_EQ(e.trimmed(), "W-Arithmetic problem - division by zero");
  }
  EXPECT_EQ(kb::numberarithmeticproblemsfound, 22);
  EXPECT_EQ(count(terminal(), "%%WARNING. Have encountered"), 20u);
  // The warning count shows in the end-of-run summary.
  EXPECT_EQ(run_end_status([] { termination::kqstop(""); }), 0);
  EXPECT_NE(terminal().find("There were 22 arithmetic problem warnings."), std::string::npos) << terminal();
}

TEST_F(KqArith, WarningModeWithReporterPrintsOnlyTheWarning) {
  kb::arithmeticproblemfatal = false;
  std::feraiseexcept(FE_INVALID);
  ErrorText e;
  kqaprw2(true, 3, true, 7, " while completing update", "at line 1", e);
  EXPECT_EQ(e.trimmed(), "W-Arithmetic problem - invalid operation");
  EXPECT_EQ(terminal().find("This problem occurred"), std::string::npos);
  EXPECT_EQ(terminal().find("Arithmetic error report"), std::string::npos);
}

// An integer overflow leaves made-up results (1): fatal mode stops at once; warning mode reports
// it at every later check (the flag is sticky) and the end of the run fails.
TEST_F(KqArith, IntegerOverflowNeverEndsWithSuccess) {
  for (bool fatal : {true, false}) {
    test_support::fresh_run_state();
    cap.terminal.clear();
    kb::arithmeticproblemfatal = fatal;
    EXPECT_EQ(kqintop("*", 65536, 65536), 1);
    ErrorText e;
    if (fatal) {
      EXPECT_EQ(run_end_status([&] { kqaprw(" while calculating formula", " ", e); }), 1);
      EXPECT_EQ(e.trimmed(), "E-Arithmetic problem - integer overflow");
    } else {
      kqaprw(" while calculating formula", " ", e);
      EXPECT_EQ(e.trimmed(), "W-Arithmetic problem - integer overflow");
      e.clear();
      kqaprw(" while calculating formula", " ", e);  // reported again: the flag is sticky
      EXPECT_EQ(count(terminal(), "%%WARNING. Have encountered"), 2u);
      EXPECT_EQ(run_end_status([] { termination::kqstop(""); }), 1);
    }
    EXPECT_TRUE(kb::intarithproblem);
  }
  kb::arithmeticproblemfatal = true;
  std::feraiseexcept(FE_DIVBYZERO);
  bool found = false;
  ErrorText e;
  kqapw2("x", " ", false, found, e);
  EXPECT_TRUE(found);
  EXPECT_NE(terminal().find("division by zero, integer overflow"), std::string::npos);
}

TEST_F(KqArith, ComponentCheck) {
  const std::vector<FixedText<15>> vcnam{FixedText<15>("xvar"), FixedText<15>("yvar")};
  const std::vector<std::int32_t> vcnind{2, 0};
  const std::vector<std::int32_t> vcstn{1, 2, 0, 0};
  const std::vector<FixedText<1>> stelst{FixedText<1>("k"), FixedText<1>("n")};
  const std::vector<std::int32_t> ssz{2, 3};
  const std::vector<std::int32_t> elad{1, 3};
  const std::vector<FixedText<12>> stel{FixedText<12>("food"), FixedText<12>("mfg")};
  auto check = [&](bool stop, bool& found, ErrorText& e) {
    kqapsc(stop, 1, 4, " while computing", "for component", 2, 2, std::span<const FixedText<15>>(vcnam), cview(vcnind),
           2, cview(vcstn), 2, std::span<const FixedText<1>>(stelst), cview(ssz), cview(elad), 2,
           std::span<const FixedText<12>>(stel), "", "", false, found, e);
  };
  bool found = true;
  ErrorText e;
  check(false, found, e);
  EXPECT_FALSE(found);
  EXPECT_TRUE(cap.terminal.empty());
  std::feraiseexcept(FE_OVERFLOW);
  check(false, found, e);
  EXPECT_TRUE(found);
  // Component 4 of a 2 x 3 variable is element 2 of the first set and 2 of the second.
  EXPECT_NE(terminal().find("  for component xvar(\"mfg\",2)."), std::string::npos) << terminal();
}

// The lines of a text file go to the open unit trimmed, cut at 256 characters, a blank line as one
// blank; an empty file adds nothing; a missing file stops the run.
TEST_F(KqArith, AppendsATextFileToAnOpenUnit) {
  const platform::InstantSleep no_waits;
  ScratchDir dir;
  const std::string long_line(300, 'x');
  make_file(dir.file("in.txt"), "first  \n\n" + long_line + "\nlast\n");
  make_file(dir.file("empty.txt"), "");
  std::int32_t out = 0;
  ErrorText e;
  kqunit("new", out, e);
  bool openok = false;
  opflpn(out, dir.file("out.txt"), "new", "formatted", openok, e);
  ASSERT_TRUE(openok);
  kqaptf(out, dir.file("empty.txt"), e);
  kqaptf(out, dir.file("in.txt"), e);
  clseq(out, "keep", e);
  EXPECT_EQ(file_bytes(dir.file("out.txt")), "first\n \n" + std::string(256, 'x') + "\nlast\n");
  EXPECT_EQ(file_bytes(dir.file("in.txt")), "first  \n\n" + long_line + "\nlast\n");
  EXPECT_FALSE(is_error(e));

  EXPECT_EQ(run_end_status([&] { kqaptf(6, dir.file("missing.txt"), e); }), 1);
  EXPECT_EQ(e.trimmed(), "E-Unable to open old text file");
}

// The check with nothing raised leaves no frame behind and records none, except under a trace at its
// level, where its frame is counted like any other.
TEST_F(KqArith, CheckWithNothingRaisedIsTracedAtItsLevel) {
  for (const int level : {2, 3}) {
    test_support::fresh_run_state();
    process::set_arguments({"--trace=" + std::to_string(level)});
    kq_callinfo::init_callinfo(0.05f, false, 55);
    ErrorText e;
    kqaprw(" while extrapolating", " ", e);
    EXPECT_TRUE(e.blank());
    EXPECT_EQ(kq_callinfo::depth(), 0);
    const std::int32_t id =
        kq_dict_str_int::dict_str_int_get(kq_callinfo::cinfo_ref().routine_id_dict, m_str::str("KQAPW3"), 0);
    EXPECT_EQ(id != 0, level == 3) << level;
    process::set_arguments({});
  }
}

}  // namespace
