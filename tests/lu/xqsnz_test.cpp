// Starting sizes of the equations-matrix store from the "start with" statements for each kind of LU
// routines, their refusals, and the guard MMNZ1 >= MMNZ.
#include "lu/xqsnz.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/run/kqrun.hpp"
#include "cmf/option_records.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// Each test feeds "start with" statements through read() and kqscmf() before calling xqsnz,
// because xqsnz takes the statement tables in kqcm as arguments.
class StartSizes : public CmfTest {
 protected:
  struct Sizes {
    // No expected size in these tests is 0, so a field that xqsnz left unwritten would fail the
    // comparison.
    std::int32_t a = 0, b = 0, c = 0;
    bool operator==(const Sizes&) const = default;
  };
  // Reads text as the Command file and runs xqsnz on it.
  Sizes run(const std::string& text, bool use48 = true, std::string_view caller = "xq") {
    // errmes outlives a single call, so text from the previous case has to go before this one
    // reads and runs.
    errmes.clear();
    EXPECT_TRUE(read(text)) << out();
    kqscmf(true, errmes);
    Sizes s;
    xqsnz(caller, use48, s.a, s.b, s.c, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm,
          kqcm::cmst.view(), std::as_const(kqcm::cmen).view(), kqcm::ncm, errmes);
    return s;
  }
};

// -1 marks a size that no statement set. With MA48, MMNZ and MMNZ1 both end at the larger of the
// two: 100 and 500 give 500 and 500. With MA28, MMNZ keeps its own value, so 700 and 900 stay 700
// and 900. MMNZ2 follows the larger size unless a statement of its own counts; the published MA48
// routines ignore that statement, so 50 becomes 500.
TEST_F(StartSizes, SizesByTheLuRoutinesInUse) {
  struct Case {
    const char* what;
    const char* text;
    bool use48, original;
    Sizes sizes;
    // An empty string is for cases that check the sizes without fixing the wording.
    const char* report;  // nullptr: no report line
  };
  const Case cases[] = {
      {"no statement", "", true, false, {-1, -1, -1}, nullptr},
      {"MMNZ only", "start with MMNZ = 200000 ;", true, false, {200000, 200000, 200000},
       "(Starting with MMNZ=200000, MMNZ1=200000, MMNZ2=200000.)"},
      {"MMNZ1 only", "start with MMNZ1 = 300000 ;", true, false, {300000, 300000, 300000}, ""},
      {"MMNZ1 raised to MMNZ", "start with MMNZ = 500000 ;\nstart with MMNZ1 = 400000 ;", true, false,
       {500000, 500000, 500000}, ""},
      {"MMNZ2 only", "start with MMNZ2 = 100000 ;", true, false, {-1, -1, 100000},
       "(Starting with MMNZ=-1, MMNZ1=-1, MMNZ2=100000.)"},
      {"MA28, MMNZ and MMNZ2", "start with MMNZ = 5000 ;\nstart with MMNZ2 = 8000 ;", false, false,
       {5000, 8000, 8000}, ""},
      {"MA28, MMNZ only", "start with mmnz = 5000 ;", false, false, {5000, 5000, 5000}, ""},
      {"MMNZ below MMNZ1", "start with MMNZ = 100 ;\nstart with MMNZ1 = 500 ;", true, false, {500, 500, 100},
       "(Starting with MMNZ=500, MMNZ1=500, MMNZ2=100.)"},
      {"published MA48", "start with MMNZ = 100 ;\nstart with MMNZ1 = 500 ;\nstart with MMNZ2 = 50 ;", true, true,
       {500, 500, 500}, "(Ignoring \"start with mmnz2\" statement since are using original MA48 routines.)"},
      {"published routines with MA28", "start with MMNZ = 700 ;\nstart with MMNZ1 = 500 ;", false, true,
       {700, 700, 700}, ""},
      {"published routines with MA28, MMNZ1 larger", "start with MMNZ1 = 900 ;\nstart with MMNZ = 700 ;", false,
       true, {700, 900, 900}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Otherwise a report line left by the previous case could satisfy this one.
    cap.out.clear();
    // xqsnz reads this global flag instead of getting it as an argument, so it must be set before
    // run().
    xq48or::use48orig = c.original;
    EXPECT_EQ(run(c.text, c.use48), c.sizes);
    EXPECT_EQ(errmes.blank(), true) << errmes.view();
    if (c.report == nullptr)
      EXPECT_EQ(out().find("start with"), std::string::npos) << out();
    else
      EXPECT_TRUE(said(c.report)) << out();
  }
  // The last case leaves the flag true, and it would outlast the loop.
  xq48or::use48orig = false;
}

TEST_F(StartSizes, SharedMemoryWording) {
  // Shared memory changes the wording from "Starting with" to "Will start with"; the sizes follow
  // the same rule.
  xqmemwf::nzshm = true;
  EXPECT_EQ(run("start with MMNZ = 40 ;"), (Sizes{40, 40, 40}));
  EXPECT_TRUE(said("(Will start with MMNZ=40, MMNZ1=40, MMNZ2=40.)")) << out();
}

TEST_F(StartSizes, WithoutCommandFile) {
  kqscmf(false, errmes);
  // Starting from 7 shows that xqsnz itself writes -1 into all three sizes when there are no
  // statements.
  Sizes s{7, 7, 7};
  xqsnz("xq", true, s.a, s.b, s.c, 0, {}, 0, {}, {}, 0, errmes);
  EXPECT_EQ(s, (Sizes{-1, -1, -1}));
}

TEST_F(StartSizes, Refusals) {
  struct Case {
    const char* what;
    const char* text;
    const char* caller;
    int status;
    const char* says;
    const char* error;
  };
  // Bad statements stop with status 1, while an unknown caller stops with status 4 even when the
  // Command file is empty.
  const Case cases[] = {
      {"size 0", "start with MMNZ1 = 0 ;", "xq", 1, "Semantic error", "(E-Start with value must be positive)"},
      {"another start with", "start with MMNZ = 10 ;\nstart with MMNZ3 = 10 ;", "xq", 1, "Unexpected statement.",
       "(E-Unexpected \"start with\" statement)"},
      {"another caller", "", "vq", 4, "", "(E-Unexpected CALLER: vq)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cap.out.clear();
    EXPECT_EQ(stops([&] { run(c.text, true, c.caller); }), c.status);
    EXPECT_TRUE(said(c.says)) << out();
    EXPECT_TRUE(said(c.error)) << out();
    EXPECT_TRUE(said("(ERROR RETURN FROM ROUTINE:XQSNZ)")) << out();
  }
}

TEST_F(StartSizes, ValueArrayNotShorterThanRows) {
  ErrorText e;
  // Equal lengths pass, and -1 means that the call returned without a stop. One element fewer, 499
  // against 500, is refused. MMNZ1 comes before MMNZ in the arguments.
  EXPECT_EQ(stops([&] { xqtzz1("xq", 500, 500, false, e); }), -1);
  EXPECT_EQ(out().find("MMNZ1 should"), std::string::npos);
  EXPECT_EQ(stops([&] { xqtzz1("xq", 499, 500, false, e); }), 1);
  EXPECT_TRUE(said(" %% MMNZ1 should be at least as large as MMNZ.  But MMNZ=500 and MMNZ1=499.")) << out();
  EXPECT_TRUE(said("(E-MMNZ1 less than MMNZ)"));
  EXPECT_TRUE(said("(ERROR RETURN FROM ROUTINE:XQTZZ1)"));
}

}  // namespace
