// The memory-in-use report: totals by kind of run and memory sharing, their number forms, the sizes line,
// the detail lines of MA48 and MA28 runs, and an error text passed through.
#include "lu/xqtmem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lu/hooks.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// A power of two, so whole megabytes and their sums stay exact in float.
constexpr float mb = 1048576.0f;

class MemoryReport : public test_support::RunCapture {
 protected:
  // The defaults describe a plain simulation run with MA48; a case changes just the fields it is
  // about. The megabytes noted below count four bytes per element: 131072 * 4 is 524288 bytes, or
  // 0.5.
  struct Run {
    bool autacc = false, pgdsim = true, svef = false, use48 = true;
    std::int32_t nsint = 1;
    std::int32_t mmnz = 131072, mmnz1 = 262144, mmnz2 = 131072;  // 0.5, 1 and 0.5 megabytes
  };
  // Estimates in whole megabytes: their sum over a simulation run is 511, with the store and the
  // LU-solve work 514; with sharing 12.
  static void estimates() {
    using namespace xqmemwf;
    // The nine estimates from here to mstsolmem are distinct powers of two, 1 to 256, so one that
    // is left out or counted twice shifts the total by an amount that identifies it. The store
    // adds 2 and the LU-solve work 1, which makes 514.
    tmem2 = 1 * mb;
    unshareablexqmem1 = 2 * mb;
    coeffmem = 4 * mb;
    updatedcoeffmem = 8 * mb;
    variablesmem = 16 * mb;
    dimmvmem = 32 * mb;
    vnfgamem = 64 * mb;
    sol1mem = 128 * mb;
    mstsolmem = 256 * mb;
    lusolvememexcmmnz = 1 * mb;
    // These three and extrapmem are not part of the 514, so a total that included them by mistake
    // would show.
    formulasmem = 5 * mb;
    backsolvemem = 6 * mb;
    updatemem = 7 * mb;
    extrapmem = 9 * mb;
  }
  // Turns all five switches together. A case that wants one of them off has to clear it after this
  // call, and then the total falls back to the unshared 514.
  static void sharing(bool on) {
    using namespace xqmemwf;
    csshm = usesol1wk = usemstsolwk = usemvwk = usefgawk = on;
  }
  // The debug switches are seen through a view with bounds 1 to 400, so switch n is debg[n - 1].
  void report(const Run& r, ErrorText& e) {
    xqtmem(r.autacc, r.nsint, r.pgdsim, r.svef, r.mmnz, r.mmnz1, r.mmnz2, 0, 0, 0, r.use48, 0, 400,
           FArrayView<const std::int32_t, 1>(debg.data(), {FBounds{1, 400}}), e);
  }
  bool says(std::string_view text) const { return cap.out.find(text) != std::string::npos; }
  std::vector<std::int32_t> debg = std::vector<std::int32_t>(400, 0);
};

TEST_F(MemoryReport, Cases) {
  struct Case {
    const char* what;
    std::function<void(Run&)> setup;
    std::vector<std::string> present, absent;
  };
  // The two cases without simulation fix the change of number form: 9999.99 has two decimals,
  // 10000.0 has one. Setting tmem2 to 9994 reaches exactly 10000, as the other parts counted there
  // add 6.
  const Case cases[] = {
      {"simulation without sharing", [](Run&) {},
       {" Total memory currently used for all arrays is approximately 514.00 megabytes.",
        " [This includes memory relating to current values:    MMNZ=131072, MMNZ1=262144 and MMNZ2=131072.]",
        " [Add about 5-10 megabytes for the memory used by the code.]",
        " [Total memory currently allocated for Coefficients and Updated\n   Coefficients is about 0.0 and 0.0 MB "
        "respectively.]"},
       {"If memory sharing", "FormulasMem"}},
      {"equations-matrix sizes all 1", [](Run& r) { r.mmnz = r.mmnz1 = r.mmnz2 = 1; },
       {" [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2. The\n   associated arrays are not "
        "allocated.]"},
       {"This includes memory"}},
      {"sharing in force", [](Run& r) { sharing(true), r.autacc = true; },
       {"approximately 12.00 megabytes.",
        " [If memory sharing was not being used, this would be approx 514.00 megabytes.]"},
       {}},
      {"sharing, one work-file switch off", [](Run& r) { sharing(true), xqmemwf::usemvwk = false, r.autacc = true; },
       {"approximately 514.00 megabytes."},
       {"If memory sharing"}},
      {"no simulation, no Equations file: exactly 10000 MB",
       [](Run& r) { r.pgdsim = false, xqmemwf::tmem2 = 9994 * mb; },
       {"approximately 10000.0 megabytes."},
       {"MMNZ=", "does NOT include"}},
      {"no simulation, no Equations file: 9999.99 MB",
       [](Run& r) { r.pgdsim = false, xqmemwf::tmem2 = 9993.99f * mb; },
       {"approximately 9999.99 megabytes."},
       {}},
      {"MA48 details", [](Run&) { xqmemwf::nzshm = false; },
       {" [FormulasMem=", " [LHSNZBIG=0.]", " In megabytes, MA48AMMNZMemUseIfShare_RMB= ",
        " In megabytes, LUSolveMemUseIfShare_RMB = "},
       {}},
      {"MA28 details", [](Run& r) { r.use48 = false; },
       {" [FormulasMem=", " [BacksolveMem=", " [ExtrapMem=", " In megabytes, TmemUseIfShare_RMB = "},
       {"LHSNZBIG", "MA48AMMNZ", "LUSolveMemUseIfShare_RMB", "MMNZMemUseIfShare_RMB"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The order matters: the reset comes first, then the capture is installed again, then the
    // common estimates are set, and the case's own setup comes last so that its changes win.
    test_support::fresh_run_state();
    console::install(&cap);
    cap.out.clear();
    estimates();
    sharing(false);
    // The word "details" in a case's name is what turns the detail lines on, so renaming a case
    // can change what it tests.
    const bool details = std::string(c.what).find("details") != std::string::npos;
    // Written in both directions because debg is kept from one case to the next.
    debg[96 - 1] = details ? 1 : 0;
    Run r;
    c.setup(r);
    ErrorText e;
    report(r, e);
    EXPECT_TRUE(e.blank()) << e.view();
    for (const std::string& p : c.present) EXPECT_TRUE(says(p)) << p << "\n" << cap.out;
    for (const std::string& a : c.absent) EXPECT_FALSE(says(a)) << a << "\n" << cap.out;
  }
}

// After a failed allocation the caller reports memory and gets its own text back; the details come
// without the debug switch.
TEST_F(MemoryReport, ErrorTextPassedThrough) {
  // Switch 96 stays 0 here, so the detail lines can come only from the error text that is passed
  // in.
  estimates();
  ErrorText e("E-Allocation of the store failed");
  report(Run{}, e);
  // Both sides are views of an ErrorText, so they have the same form whatever the type does to the
  // literal.
  EXPECT_EQ(e.view(), ErrorText("E-Allocation of the store failed").view());
  EXPECT_TRUE(says(" [FormulasMem=5.000000 MB, LUSolveMemExcMMNZ=1.000000 MB.]")) << cap.out;
  EXPECT_TRUE(says(" [LHSNZBIG=0.]"));
}

// The store's memory report through the hook runs this report while no other owner sets it.
TEST_F(MemoryReport, HookDefault) {
  ErrorText e;
  // Sizes of 1 select the "does NOT include" wording, which is enough to recognise the report
  // without setting any estimates.
  lu_hooks::xqtmem(false, 1, true, false, 1, 1, 1, 1, 1, 1, true, 0, 400,
                   FArrayView<const std::int32_t, 1>(debg.data(), {FBounds{1, 400}}), e);
  EXPECT_TRUE(says(" [This does NOT include memory related to MMNZ, MMNZ1 and MMNZ2.")) << cap.out;
}

}  // namespace
