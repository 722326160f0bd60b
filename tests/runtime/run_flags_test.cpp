// The run-file records, the per-run statement and coefficient flags, the last WRITE to a new data
// file and the file-name guard.
#include "runtime/runfiles/run_flags.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/hooks.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using tables_test::TablesTest;

class RunFlags : public TablesTest {};

// The flags start as true so that clearing them shows, and the two unit numbers must come through
// unchanged. The second call checks that repeating the initialiser gives the same result.
TEST_F(RunFlags, FlagInitialiserClearsEveryFlagAndNoUnit) {
  xqlg1::axsop = xqlg1::kpsln = xqlg1::ensop = xqlg1::savelu = true;
  xqun1::axsun = 57;
  xqun1::smdun = -1;
  xqipfl();
  xqipfl();
  EXPECT_FALSE(xqlg1::axsop || xqlg1::kpsln || xqlg1::ensop || xqlg1::savelu);
  EXPECT_EQ(xqun1::axsun, 57);
  EXPECT_EQ(xqun1::smdun, -1);
}

TEST_F(RunFlags, WarningLimits) {
  // The counters start above the limit of 5, so a counter that is not reset shows in the checks
  // below.
  xqrcw1::ninrw = xqrcw1::nexrw = xqbas1::naswn = 9;
  xqrcw1::autacc = true;
  ErrorText e;
  xqirwa(e);
  EXPECT_EQ(xqrcw1::mxinrw, 5);
  EXPECT_EQ(xqrcw1::mxudrw, 5);
  EXPECT_EQ(xqrcw1::mxexrw, 5);
  EXPECT_EQ(xqrcw1::ninrw + xqrcw1::nudrw + xqrcw1::nexrw, 0);
  EXPECT_EQ(xqbas1::mxaswn, 5);
  EXPECT_EQ(xqbas1::naswn, 0);
  EXPECT_EQ(xqbas1::mxassfailpos, 20);
  EXPECT_TRUE(xqrcw1::autacc);  // not touched
}

// Within the first 4 entries, "u" stays and the other letters become "k".
TEST_F(RunFlags, KnownElementsExceptUnknownSets) {
  FArray<FixedText<1>, 1> stelst(5);
  const char* before[] = {"u", "f", "r", "k", "u"};
  for (int i = 1; i <= 5; ++i) stelst(i) = before[i - 1];
  ErrorText e;
  xqmels(5, 4, stelst, e);  // the fifth is behind the count
  const char* after[] = {"u", "k", "k", "k", "u"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(stelst(i).view(), after[i - 1]) << i;
}

TEST_F(RunFlags, PreliminaryPassResetsDimensionsAndSubsetStarts) {
  ErrorText e;
  jqxqcom1::allcs(3, e);
  jqxqcom1::allss("p", 3, e);
  jqxqcom1::numcs = 2;
  jqxqcom1::csnind(1) = 2;
  jqxqcom1::csnind(2) = 0;
  // The value 7 here and the 11 in ssmpst below are results that the pass does not produce, so
  // entries it resets can be told from entries it leaves alone.
  for (std::int64_t p = 0; p < jqxqcom1::csdim.size(); ++p) jqxqcom1::csdim.data()[p] = 7;
  jqxqcom1::numss = 2;
  for (std::int32_t k = 1; k <= 3; ++k) jqxqcom1::ssmpst(k) = 11;
  vqinc6::nssmp = 40;
  vqinc1::tpicm = 3;
  vqinc1::tprcm = 4;
  xqbpre(e);
  // Coefficient 1 has two arguments, so its first two dimensions become -1, meaning not yet known
  // to this pass, and the remaining ones 1.
  EXPECT_EQ(jqxqcom1::csdim(1, 1), -1);
  EXPECT_EQ(jqxqcom1::csdim(1, 2), -1);
  EXPECT_EQ(jqxqcom1::csdim(1, 3), 1);
  for (std::int32_t j = 1; j <= 7; ++j) EXPECT_EQ(jqxqcom1::csdim(2, j), 1);  // no arguments
  EXPECT_EQ(jqxqcom1::csdim(3, 1), 1);                                       // behind the count
  EXPECT_EQ(jqxqcom1::ssmpst(1), 0);
  EXPECT_EQ(jqxqcom1::ssmpst(2), 0);
  // The subset starts are reset only up to numss, which is 2 here. The dimensions differ: their
  // rows are reset behind numcs as well.
  EXPECT_EQ(jqxqcom1::ssmpst(3), 11);
  EXPECT_EQ(vqinc6::nssmp, 0);
  EXPECT_EQ(vqinc1::tpicm + vqinc1::tprcm, 0);
}

// Shared by both recording functions. It lives outside the fixture and keeps its content between
// tests, so it must be cleared before each stretch that is checked.
std::vector<std::int32_t> calls;
void record_alloc(std::int32_t csno, ErrorText&) {
  calls.push_back(csno);
  // Marking the coefficient as allocated lets a second xqalanpc find nothing left to do.
  jqxqcom1::csisallocated(csno) = true;
}
void record_reinit(bool doalloc, bool doinit, std::int32_t csno, ErrorText&) {
  // Packs the call into one number: coefficient 3 with doalloc false and doinit true gives 301.
  calls.push_back(csno * 100 + (doalloc ? 10 : 0) + (doinit ? 1 : 0));
}

TEST_F(RunFlags, ReleaseAndBringBackSimulationCoefficients) {
  ErrorText e;
  jqxqcom1::allcs(4, e);
  jqxqcom1::numcs = 3;
  const char* post[] = {"n", "y", "n"};
  for (int i = 1; i <= 3; ++i) jqxqcom1::cspostsim(i) = post[i - 1];
  for (int i = 1; i <= 3; ++i) jqxqcom1::csisallocated(i) = true;
  xqdaac(e);
  // The release also covers coefficient 2, although it is a post-simulation one; only bringing
  // back makes that distinction.
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(jqxqcom1::csisallocated(i)) << i;
  calls.clear();
  runtime_hooks::xqal1c = &record_alloc;
  runtime_hooks::xqal1cv2 = &record_reinit;
  jqxqcom1::csisallocated(3) = true;
  xqalanpc(e);
  EXPECT_EQ(calls, std::vector<std::int32_t>{1});  // 2 is post-simulation, 3 already allocated
  calls.clear();
  xqalanpc(e);
  EXPECT_TRUE(calls.empty());
  xqalanpcv2(false, true, e);
  // Coefficients 1 and 3 are already allocated here and are still passed on, unlike in xqalanpc.
  // Coefficient 2 is skipped by both.
  EXPECT_EQ(calls, (std::vector<std::int32_t>{101, 301}));
  EXPECT_FALSE(jqxqcom1::csisallocated(2));
}

TEST_F(RunFlags, NoCoefficientsNothingToDo) {
  ErrorText e;
  calls.clear();
  runtime_hooks::xqal1c = &record_alloc;
  jqxqcom1::numcs = 0;
  xqdaac(e);
  xqalanpc(e);
  EXPECT_TRUE(calls.empty());
}

// Looks for the last WRITE to a file of type "new" that is not post-simulation. With none in the
// list the answer is "1 " and 0, or "eu" and numigo + 1 on a final run. A qualifying WRITE behind
// numigo wins even on a final run and clears noxssw.
TEST_F(RunFlags, LastWriteToANewDataFile) {
  struct Row {
    const char* name;
    std::string igtp;     // one letter per statement: w a WRITE, f other
    std::string post;     // "n"/"y" per statement
    // One entry for each WRITE in statement order, post-simulation ones included, and -1 where
    // there is no logical file. In "fwfw" with {2, 1}, statement 2 writes to the new file and
    // statement 4 to the old one, so the answer is 2.
    std::vector<std::int32_t> wrfln;
    // Statements after this count are the extra ones: with 2 out of 4, statements 3 and 4.
    std::int32_t numigo;
    bool isfnlv;
    std::string shactp;
    std::int32_t shacno;
    bool noxssw;
  };
  // Files: 1 "old", 2 "new".
  const std::vector<Row> rows = {
      {"NoWrite", "fff", "nnn", {}, 3, false, "1 ", 0, true},
      {"NoWriteFinal", "fff", "nnn", {}, 3, true, "eu", 4, true},
      {"WriteToOldFile", "fwf", "nnn", {1}, 3, false, "1 ", 0, true},
      {"LastModelWrite", "wwf", "nnn", {2, 2}, 3, false, "wr", 2, true},
      {"ModelWriteFinal", "wwf", "nnn", {2, 2}, 3, true, "eu", 4, true},
      {"PostSimulationSkipped", "wfw", "nny", {2, 2}, 3, false, "wr", 1, true},
      {"NoLogicalFileStillCounted", "ww", "nn", {2, -1}, 2, false, "wr", 1, true},
      {"ExtraStatement", "fwfw", "nnnn", {2, 2}, 2, true, "wr", 4, false},
      {"ExtraToOldFile", "fwfw", "nnnn", {2, 1}, 2, false, "wr", 2, true},
  };
  FArray<FixedText<3>, 1> fltyp(2), flfm(2);
  fltyp(1) = "old";
  fltyp(2) = "new";
  for (const Row& r : rows) {
    const auto n = static_cast<std::int32_t>(r.igtp.size());
    FArray<FixedText<2>, 1> igtp(n);
    FArray<FixedText<1>, 1> post(n);
    for (std::int32_t i = 1; i <= n; ++i) {
      igtp(i) = r.igtp[i - 1] == 'w' ? "wr" : "fm";
      post(i) = std::string(1, r.post[i - 1]);
    }
    // The array keeps at least one element, also for the rows without a WRITE.
    FArray<std::int32_t, 1> wrfln(std::max<std::int32_t>(1, static_cast<std::int32_t>(r.wrfln.size())));
    for (std::size_t w = 0; w < r.wrfln.size(); ++w) wrfln(static_cast<std::int64_t>(w + 1)) = r.wrfln[w];
    FixedText<2> shactp;
    std::int32_t shacno = -5;
    // Starts as the opposite of the expected value, and shacno as -5, so an output that xqlssw
    // fails to set cannot pass by chance.
    bool noxssw = !r.noxssw;
    ErrorText e;
    xqlssw(n, n, igtp, post, r.numigo, 0, wrfln, true, 2, fltyp, FArray<FixedText<1>, 1>(2), r.isfnlv, shactp,
           shacno, noxssw, e);
    EXPECT_EQ(shactp.view(), r.shactp) << r.name;
    EXPECT_EQ(shacno, r.shacno) << r.name;
    EXPECT_EQ(noxssw, r.noxssw) << r.name;
  }
}

// An index outside the 2 by 9 array stops with a message on that argument. The pair (2,2) is in
// range but its name was not filled in, so it reaches the check for a blank name.
TEST_F(RunFlags, FileNameGuard) {
  struct Row {
    std::int32_t i, k;
    const char* line;
    const char* text;  // empty: returns
  };
  const Row rows[] = {
      {1, 1, "", ""},
      {0, 1, "XQFCN. ARG1=0, ARG2=1", "(E-ARG1 problem)"},
      {3, 1, "XQFCN. ARG1=3, ARG2=1", "(E-ARG1 problem)"},
      {1, 10, "XQFCN. ARG1=1, ARG2=10", "(E-ARG2 problem)"},
      {2, 2, "[AFN(2,2) is blank.]", "(E-AFN problem)"},
  };
  FArray<FixedText<512>, 2> afn(2, 9);
  afn(1, 1) = "base.har";
  for (const Row& r : rows) {
    fresh_tables();
    ErrorText e;
    const int status = status_of([&] { xqcfn(2, afn, r.i, r.k, e); });
    // status_of gives -1 when the call returns normally, as it must for the one filled name at
    // (1,1).
    EXPECT_EQ(status, std::string_view(r.text).empty() ? -1 : 4) << r.i << "," << r.k;
    if (*r.line) {
      EXPECT_NE(cap.out.find(r.line), std::string::npos) << cap.out;
    }
    if (*r.text) {
      EXPECT_NE(cap.out.find(r.text), std::string::npos) << cap.out;
    }
  }
}

}  // namespace
