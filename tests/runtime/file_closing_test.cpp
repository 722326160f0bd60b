// Tests of closing the run files: the status each phase end leaves, the intermediate files an update
// uses up, the cut of a rejected subinterval's updated files at "XXCR", the end after a normal run
// and after a fatal problem, the closing of every run-file record at the end, and the Display-file
// name check.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/har_files.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/pass_flags.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/runtime/data_files_fixture.hpp"

namespace {

const char* const model = R"(
file BASE old header updated
file OUT new header
set REG elements north south
coef V real over REG
read V from BASE header VVAL
write V to OUT header VOUT
data base.har VVAL real 2 1 2
data cut.har AAAA real 2 1 2
data cut.har XXCR strings 4 ab cd
data cut.har BBBB real 2 3 4
data front.har AAAA real 2 1 2
)";

class Closing : public data_files_test::DataFilesTest {
 protected:
  // The data files named and opened, the updated file base.upd and the stem base for 3 calculations.
  void named() {
    start(model, "file base = base.har ;\nfile out = out.har ;\nupdated file base = base.upd ;\n");
    s.pgdoud = s.pgdsim = true;
    s.nmstsl = 3;
    s.mstsl = {2, 4, 6};
    ASSERT_EQ(run(), -1) << out();
    b = entry("BASE");
    cap.out.clear();
  }
  // Version v of BASE open for reading ("r") or writing ("w") on its unit, the file created.
  void open_version(char how, std::int32_t v) {
    bool ok = false;
    const std::int32_t unit = how == 'r' ? xqrun1::rdun : xqrun1::wrun;
    opflpn(unit, afn(b, v), "new", "header", ok, errmes);
    ASSERT_TRUE(ok) << out();
    jqxqcom1::afs(b, v) = std::string(1, how);
    if (how == 'r') {
      xqrun1::lfnord = b;
      xqrun1::rdfsno = v;
    } else {
      xqrun1::lfnowr = b;
      xqrun1::wrfsno = v;
      xqrun1::lffowr = "h";
    }
  }
  // A file of the scratch directory with the headers it holds.
  bool has_header(const std::string& file, const char* header) {
    std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, file, "old", "header", ok, errmes);
    EXPECT_TRUE(ok) << file;
    const bool has = ok && har_files::file_has_header(u, header);
    if (ok) clseq(u, "keep", errmes);
    kqunit("end", u, errmes);
    return has;
  }
  int cdf(std::string_view phase, bool autacc = false, bool accok = false, std::int32_t ksint = 1,
          std::int32_t nsint = 1, bool ucshm = false) {
    return stops([&] { xqcdf(phase, false, ucshm, autacc, accok, ksint, nsint, errmes); });
  }
  std::string bytes(const char* file) {
    std::ifstream in(dir.file(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::int32_t b = 0;
};

TEST_F(Closing, PhaseEndStatuses) {
  struct Row {
    char how;
    std::int32_t version;
    bool servant;
    const char* status;
  } rows[] = {
      {'r', 1, false, "k"}, {'r', 2, false, "k"}, {'r', 5, false, "d"}, {'r', 8, false, "k"},
      {'w', 2, false, "k"}, {'w', 5, false, "d"}, {'w', 5, true, "k"},  {'w', 9, false, "k"},
  };
  for (const Row& r : rows) {
    fresh_row();
    named();
    if (r.version == 1) {
      xqrun1::lfnord = b;
      xqrun1::rdfsno = 1;
      bool ok = false;
      opflpn(xqrun1::rdun, "base.har", "old", "header", ok, errmes);
      jqxqcom1::afs(b, 1) = "r";
    } else {
      open_version(r.how, r.version);
    }
    mslave::isslave = r.servant;
    ASSERT_EQ(cdf("c"), -1) << out();
    EXPECT_EQ(afs(b, r.version), r.status) << r.how << r.version << r.servant;
    EXPECT_EQ(xqrun1::lfnord, 0);
    EXPECT_EQ(xqrun1::lfnowr, 0);
    EXPECT_FALSE(fio::is_connected(r.how == 'r' ? xqrun1::rdun : xqrun1::wrun));
  }
  // In post-simulation pass 1 the file read is version 3.
  fresh_row();
  named();
  open_version('r', 4);
  psimmod1::postsimpass1 = true;
  EXPECT_EQ(cdf("c"), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Expect RDFSNO=3 during PostsimPass1");
  fresh_row();
  named();
  EXPECT_EQ(cdf("x"), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected PHASE");
}

TEST_F(Closing, UpdateUsesUpItsIntermediateFile) {
  named();
  open_version('r', 3);
  ASSERT_EQ(cdf("u", false, false, 1, 1, true), -1) << out();
  EXPECT_EQ(afs(b, 3), "n");
  EXPECT_FALSE(exists("base.ud3"));
  EXPECT_TRUE(said_text("      ... and has now been deleted.")) << out();
  // Without shared update memory the file read stays, marked as read and closed.
  fresh_row();
  named();
  open_version('r', 3);
  ASSERT_EQ(cdf("u"), -1) << out();
  EXPECT_EQ(afs(b, 3), "d");
  EXPECT_TRUE(exists("base.ud3"));
}

TEST_F(Closing, RejectedLastSubintervalCutsAtCreationRecord) {
  struct Row {
    bool autacc, accok;
    std::int32_t ksint, nsint;
    bool cut;
  } rows[] = {
      {true, false, 2, 2, true},
      {true, true, 2, 2, false},   // accepted
      {true, false, 1, 2, false},  // not the last subinterval
      {false, false, 2, 2, false}, // no automatic accuracy
  };
  for (const Row& r : rows) {
    fresh_row();
    named();
    std::filesystem::copy_file(dir.file("cut.har"), dir.file("base.upd"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(cdf("e", r.autacc, r.accok, r.ksint, r.nsint), -1) << out();
    EXPECT_TRUE(has_header("base.upd", "AAAA"));
    EXPECT_EQ(has_header("base.upd", "XXCR"), !r.cut) << r.autacc << r.accok << r.ksint;
    EXPECT_EQ(has_header("base.upd", "BBBB"), !r.cut);
    if (r.cut) {
      EXPECT_LT(std::filesystem::file_size(dir.file("base.upd")), std::filesystem::file_size(dir.file("cut.har")));
      // Exactly the bytes in front of the "XXCR" header are left.
      EXPECT_EQ(bytes("base.upd"), bytes("front.har"));
    }
  }
}

TEST_F(Closing, EndOfRunDataFiles) {
  // A normal end deletes the temporary copies and nothing else.
  named();
  { std::ofstream(dir.file("kqcopy.har")) << "copy"; }
  jqxqcom1::afn(b, 1) = "kqcopy.har";
  jqxqcom1::fltempcopy(b) = "y";
  open_version('r', 5);
  clseq(xqrun1::rdun, "keep", errmes);
  xqrun1::lfnord = 0;
  jqxqcom1::afs(b, 5) = "d";
  ASSERT_EQ(stops([&] { xqcdfe(false, errmes); }), -1) << out();
  EXPECT_FALSE(exists("kqcopy.har"));
  EXPECT_EQ(jqxqcom1::fltempcopy(b).view(), "n");
  EXPECT_TRUE(exists("base.ud5"));
  EXPECT_TRUE(errmes.blank());
  // A fatal end keeps the updated file and version 3, possibly incomplete, and deletes the rest.
  fresh_row();
  named();
  for (std::int32_t v : {3, 5, 6}) {
    open_version('w', v);
    clseq(xqrun1::wrun, "keep", errmes);
    jqxqcom1::afs(b, v) = "d";
  }
  jqxqcom1::afs(b, 2) = "d";
  xqrun1::lfnowr = 0;
  errmes = "E-Something went wrong";
  ASSERT_EQ(stops([&] { xqcdfe(false, errmes); }), -1) << out();
  EXPECT_EQ(errmes.trimmed(), "E-Something went wrong");
  EXPECT_TRUE(exists("base.upd"));
  EXPECT_TRUE(exists("base.ud3"));
  EXPECT_FALSE(exists("base.ud5"));
  EXPECT_FALSE(exists("base.ud6"));
  EXPECT_TRUE(said_text("%%Information. Retained (possibly incomplete) file")) << out();
  EXPECT_EQ(files_on_disk(), (std::set<std::string>{"base.har", "cut.har", "front.har", "out.har", "base.upd", "base.ud3"}));
}

// A fatal end while the updated file, a result of the run written under a temporary name, is open for
// writing: the incomplete file goes and the earlier updated file stays whole under its name.
TEST_F(Closing, FatalEndDropsAnIncompleteUpdatedResult) {
  named();
  std::filesystem::copy_file(dir.file("cut.har"), dir.file("base.upd"), std::filesystem::copy_options::overwrite_existing);
  fio::set_result_staging(true);
  fio::stage_result(dir.file("base.upd"), fio::Role::companion);
  open_version('w', 2);
  errmes = "E-Something went wrong";
  ASSERT_EQ(stops([&] { xqcdfe(false, errmes); }), -1) << out();
  EXPECT_FALSE(said_text("%%Information. Retained (possibly incomplete) file")) << out();
  EXPECT_TRUE(fio::settle_results(true).empty());
  fio::set_result_staging(false);
  EXPECT_EQ(bytes("base.upd"), bytes("cut.har"));
  for (const std::string& f : files_on_disk()) EXPECT_EQ(f.find(".tmp"), std::string::npos) << f;
}

// During an extrapolation the files open on the extrapolation units are deleted; of the closed ones
// only the updated file is kept.
TEST_F(Closing, FatalEndDuringAnExtrapolation) {
  named();
  xqun1::uxun1 = new_unit();
  bool ok = false;
  opflpn(xqun1::uxun1, "base.ud5", "new", "header", ok, errmes);
  ASSERT_TRUE(ok);
  jqxqcom1::afs(b, 5) = "r";
  open_version('w', 6);
  clseq(xqrun1::wrun, "keep", errmes);
  xqrun1::lfnowr = 0;
  jqxqcom1::afs(b, 6) = "d";
  jqxqcom1::afs(b, 2) = "d";
  vqinc1::isextp = true;
  errmes = "E-Failed during extrapolation";
  ASSERT_EQ(stops([&] { xqcdfe(false, errmes); }), -1) << out();
  EXPECT_EQ(errmes.trimmed(), "E-Failed during extrapolation");
  EXPECT_FALSE(exists("base.ud5"));
  EXPECT_FALSE(exists("base.ud6"));
  EXPECT_TRUE(exists("base.upd"));
}

class EndFiles : public data_files_test::DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    ErrorText e;
    kqsrpt(false, 0, e);
    kqsefo(true, e);
  }
  // A new file on a new unit: its unit.
  std::int32_t file(const std::string& name) {
    std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "new", "formatted", ok, errmes);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  int cmf_end() { return stops([&] { xqcmf(f, errmes); }); }
  RunEndFiles f;
};

TEST_F(EndFiles, KeptDeletedAndWorkFilesUnderDebug124) {
  struct Row {
    bool debug124;
    bool work_kept;
  } rows[] = {{false, false}, {true, true}};
  for (const Row& r : rows) {
    xqdebg::debg[124] = r.debug124 ? 1 : 0;
    xqun1::axsun = file("m.axs");
    xqlg1::axsop = true;
    xqun1::cwkun = file("run.cwk");
    xqlg1::cwkop = true;
    xqun1::swkun = file("run.swk");
    xqlg1::swkop = true;
    xqun1::eqsun = file("run.eq4");
    xqlg1::eqsop = xqlg1::kpeqs = true;
    mslave::ismaster = true;
    mslave::dokmstslbyslave = {false, true, false, true};
    static std::vector<std::int32_t> removed;
    removed.clear();
    runtime_hooks::masterdeleteslaveworkfiles = [](std::int32_t k, ErrorText&) { removed.push_back(k); };
    errmes.clear();
    ASSERT_EQ(cmf_end(), -1) << out();
    EXPECT_TRUE(exists("m.axs"));
    EXPECT_FALSE(exists("run.cwk"));
    EXPECT_EQ(exists("run.swk"), r.work_kept);
    EXPECT_TRUE(exists("run.eq4"));
    EXPECT_TRUE(said_text("New Equations file is")) << out();
    const std::vector<std::int32_t> expected = r.debug124 ? std::vector<std::int32_t>() : std::vector<std::int32_t>({1, 3});
    EXPECT_EQ(removed, expected);
    EXPECT_FALSE(xqlg1::axsop || xqlg1::cwkop || xqlg1::swkop || xqlg1::eqsop);
    fresh_row();
  }
}

TEST_F(EndFiles, StopsOfANormalRunAndDeletionsOfAFatalOne) {
  struct Row {
    bool fatal;
    void (*set)(std::int32_t unit);
    const char* stop;     // the stop of a normal run
    const char* deleted;  // the line of a fatal run
  } rows[] = {
      {false, [](std::int32_t u) { xqun1::eqsun = u; xqlg1::eqsop = true; }, "E-EQS should be kept", ""},
      {true, [](std::int32_t u) { xqun1::eqsun = u; xqlg1::eqsop = true; }, "",
       "(Incomplete new Equations file has been deleted.)"},
      {false, [](std::int32_t u) { xqun1::saveun = u; xqlg1::savelu = true; }, "E-SAVELU should be false", ""},
      {true, [](std::int32_t u) { xqun1::saveun = u; xqlg1::savelu = true; }, "",
       "(Incomplete new LU file has been deleted.)"},
      {false, [](std::int32_t u) { xqun1::bcvun = u; xqlg1::bcvop = true; },
       "E-BCVOP should not be true if USOEBC is false", ""},
      {false, [](std::int32_t u) { xqun1::slnun = u; xqlg1::slnop = true; }, "E-SLN should be kept", ""},
  };
  for (const Row& r : rows) {
    fresh_row();
    f = RunEndFiles{};
    f.pgdsim = true;
    r.set(file("target.bin"));
    errmes = r.fatal ? "E-Earlier problem" : "";
    const int st = cmf_end();
    if (*r.stop) {
      EXPECT_EQ(st, 4) << r.stop;
      EXPECT_EQ(errmes.trimmed(), r.stop);
    } else {
      EXPECT_EQ(st, -1) << out();
      EXPECT_TRUE(said_text(r.deleted)) << out();
      EXPECT_FALSE(exists("target.bin"));
    }
  }
}

// At a fatal end the failure-values file that the report names (it holds a header) is kept; an empty
// one goes with the other unfinished new files.
TEST(FatalEndFiles, FailureValuesFileKeptOnceItHoldsAHeader) {
  constexpr std::int32_t unit = 77;
  for (const std::int32_t headers : {0, 1}) {
    SCOPED_TRACE(headers);
    termination_types::reset_for_tests();
    termination_types::add_file_handle(unit, "assertion failures", "keep", "run-assert-arith-fail.har",
                                       /*new_output=*/true);
    xqbas1::assertfailunit = unit;
    xqbas1::assertfailopen = true;
    xqbas1::numheadassertfailwritten = headers;
    mark_completed_run_files();
    ASSERT_NE(termination_types::ft_start, nullptr);
    EXPECT_EQ(termination_types::ft_start->new_output, headers == 0);
  }
  xqbas1::assertfailopen = false;
  xqbas1::numheadassertfailwritten = 0;
  termination_types::reset_for_tests();
}

// A close that fails makes the run fatal for the rest: the incomplete Equations file is deleted
// instead of stopping the run.
TEST_F(EndFiles, FailedCloseMakesTheRestFatal) {
  for (int n = 1; n <= 3; ++n) {
    fresh_row();
    xqun1::axsun = file("m.axs");
    xqlg1::axsop = true;
    xqun1::axtun = file("m.axt");
    xqlg1::axtop = true;
    xqun1::cwkun = file("run.cwk");
    xqlg1::cwkop = true;
    xqun1::eqsun = file("run.eq4");
    xqlg1::eqsop = true;  // not to be kept
    errmes.clear();
    fio::testing::fail_operations(fio::testing::Op::close, n, 4);
    const int st = cmf_end();
    fio::testing::fail_operations(fio::testing::Op::close, 0);
    EXPECT_EQ(st, -1) << n << out();
    EXPECT_EQ(errmes.trimmed(), "E-Error closing unit") << n;
    EXPECT_TRUE(said_text("(Incomplete new Equations file has been deleted.)")) << n;
    EXPECT_FALSE(exists("run.eq4")) << n;
  }
}

// The CND work file goes at the end of a normal run; when it cannot be opened to be deleted the run
// still ends as it would (its removal is best effort) but says that the file is left and where.
TEST_F(EndFiles, ACndWorkFileThatCannotBeOpenedIsSaidToBeLeft) {
  const std::string left = " (The CND work file 'run.cdk' could not be opened to be deleted and is left in place: "
                           "remove it by hand.)";
  for (const bool refused : {false, true}) {
    SCOPED_TRACE(refused);
    fresh_row();
    std::ofstream(dir.file("run.cdk")) << "cnd";
    xqmemwf::cndwkfil = "run.cdk";
    xqmemwf::iscndwkfil = true;
    errmes.clear();
    cap.out.clear();
    if (refused) fio::testing::fail_operations(fio::testing::Op::open, 1, 1 << 30, EACCES);
    const int st = cmf_end();
    fio::testing::fail_operations(fio::testing::Op::open, 0);
    EXPECT_EQ(st, -1) << out();
    EXPECT_EQ(errmes.trimmed(), "");
    EXPECT_FALSE(xqmemwf::iscndwkfil);
    EXPECT_EQ(exists("run.cdk"), refused);
    EXPECT_EQ(said_text(left), refused) << out();
  }
  std::filesystem::remove(dir.file("run.cdk"));
}

TEST_F(EndFiles, CommandFileNameEchoed) {
  kqbas1_variables::cmdfil = "sim1.cmf";
  kqbas1_variables::currentdirectory = "/runs";
  kqbas1_variables::currentdirectoryknown = true;
  f.iscmdf = true;
  ASSERT_EQ(cmf_end(), -1) << out();
  EXPECT_TRUE(said_text("(Inputs have been taken from the Command file")) << out();
  EXPECT_TRUE(said_text("\"/runs/sim1.cmf\")")) << out();
  cap.out.clear();
  errmes = "E-Earlier problem";
  ASSERT_EQ(cmf_end(), -1) << out();
  EXPECT_TRUE(said_text("Inputs have been taken from the Command file\n sim1.cmf")) << out();
}

// A Command-file name that cannot be made a full one (a hidden file's name, which kqflpn refuses, or
// a folder whose name leaves no room for the Command file's within 512 characters) is shown by its
// own name: the run that has completed ends as it is, not with "E-Output name too long" or an
// internal error after its results were in place.
TEST_F(EndFiles, CommandFileNameThatCannotBeMadeFullIsShownAsGiven) {
  const struct {
    std::string folder, cmf;
  } rows[] = {
      {"/runs", ".sim1.cmf"},
      {"/" + std::string(503, 'd'), "sim1.cmf"},  // 504 + 1 + 8 = 513 characters
      {"/" + std::string(510, 'd'), "sim1.cmf"},
  };
  for (const auto& r : rows) {
    kqbas1_variables::cmdfil = r.cmf;
    kqbas1_variables::currentdirectory = r.folder;
    kqbas1_variables::currentdirectoryknown = true;
    f.iscmdf = true;
    errmes.clear();
    cap.out.clear();
    ASSERT_EQ(cmf_end(), -1) << r.cmf << " in a folder of " << r.folder.size() << " characters\n" << out();
    EXPECT_EQ(errmes.trimmed(), "") << out();
    EXPECT_TRUE(said_text("Inputs have been taken from the Command file\n " + r.cmf)) << out();
    EXPECT_FALSE(said_text("E-")) << out();
  }
}

TEST_F(Closing, DisplayFileNamedLikeAnotherFile) {
  named();
  struct Row {
    const char* display;
    int rule;
    const char* said;
  } rows[] = {
      {"base.upd", -1, "%% The name of the updated file with logical name 'BASE'"},
      {"base.har", -1, "%% The name of the original file with logical name 'BASE'"},
      {"out.har", -1, "%% The name of the output file with logical name 'OUT'"},
      {"base.ud7", -1, "%% The name of the intermediate file with logical name 'BASE'"},
      {"BASE.UPD", 0, "%% The name of the updated file with logical name 'BASE'"},
      {"BASE.UPD", 1, ""},
      {"display.txt", -1, ""},
  };
  for (const Row& r : rows) {
    cap.out.clear();
    run_file_names::override_case_rule = r.rule;
    const std::string d = r.display;
    const int st = stops([&] { xqntds(true, d, static_cast<std::int32_t>(d.size()), errmes); });
    if (*r.said) {
      EXPECT_EQ(st, 1) << d;
      EXPECT_EQ(errmes.trimmed(), "E-Display file is same as for another file");
      EXPECT_TRUE(said_text(r.said)) << out();
    } else {
      EXPECT_EQ(st, -1) << d << out();
    }
  }
  // No Display file: nothing to compare.
  EXPECT_EQ(stops([&] { xqntds(false, "base.upd", 8, errmes); }), -1);
}

}  // namespace
