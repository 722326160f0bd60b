// Tests of the names of the updated and intermediate update files: which slots are named and which
// are created (and deleted again) for a run's calculations, the default stems, a servant's own slot,
// the Johansen run, the refused names, and the header update files emptied before an update.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/fio/fio.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/run_records.hpp"
#include "har/har_files.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/pass_flags.hpp"
#include "tests/runtime/data_files_fixture.hpp"

namespace {

using data_files_test::DataFilesTest;

// BASE is updated, PAR is read and not updated, OUT is written, W only holds updated values.
const char* const model = R"(
file BASE old header updated
file PAR old header
file OUT new header
file W wuv header
set REG elements north south
coef V real over REG
coef P real over REG
read V from BASE header VVAL
read P from PAR header PPAR
write V to OUT header VOUT
data base.har VVAL real 2 1 2
data par.har PPAR real 2 3 4
)";
const std::string names = "file base = base.har ;\nfile par = par.har ;\nfile out = out.har ;\n";

class UpdatedFiles : public DataFilesTest {
 protected:
  // W only holds updated values, so every row names its updated version unless the row does.
  void begin(const std::string& cmf, std::int32_t nmstsl = 3) {
    start(model, cmf.find("updated file w") == std::string::npos ? cmf + "updated file w = w.upd ;\n" : cmf);
    s.pgdoud = s.pgdsim = true;
    s.nmstsl = nmstsl;
    s.mstsl = {2, 4, 6};
    if (nmstsl == 1) s.mstsl = {1, 0, 0};
    xqdebg::debg[174] = 1;
  }
  // How many intermediate files were created (each is announced under debug option 174).
  std::size_t created() const {
    std::size_t n = 0;
    for (std::size_t p = out().find("will be using temp update file"); p != std::string::npos;
         p = out().find("will be using temp update file", p + 1))
      ++n;
    return n;
  }
};

TEST_F(UpdatedFiles, ThreeCalculationsCreateAndDeleteTheirSlots) {
  begin(names + "updated file base = base.upd ;\nupdated file w = w.upd ;\n");
  ASSERT_EQ(run(), -1) << out();
  const std::int32_t b = entry("BASE"), p = entry("PAR"), w = entry("W");
  EXPECT_EQ(afn(b, 2), "base.upd");
  EXPECT_EQ(afs(b, 2), "n");
  EXPECT_EQ(afs(w, 2), "n");
  for (std::int32_t k = 3; k <= 9; ++k) EXPECT_EQ(afn(b, k), "base.ud" + std::to_string(k)) << k;
  for (std::int32_t k : {5, 6, 7}) EXPECT_EQ(afs(b, k), "n") << k;
  for (std::int32_t k : {3, 4, 8, 9}) EXPECT_EQ(afs(b, k), "") << k;  // named, never created
  EXPECT_EQ(afn(w, 5), "w.ud5");
  // The file read and not updated keeps its original name for the subinterval slots only.
  EXPECT_EQ(afn(p, 5), "");
  EXPECT_EQ(afn(p, 8), "par.har");
  EXPECT_EQ(afn(p, 9), "par.har");
  EXPECT_EQ(created(), 6u);  // base and w: slots 5, 6 and 7 once each
  EXPECT_EQ(files_on_disk(), (std::set<std::string>{"base.har", "par.har", "out.har", "base.upd", "w.upd"}));
}

TEST_F(UpdatedFiles, StemsByPreference) {
  struct Row {
    std::string cmf;
    std::int32_t nmstsl;
    const char* stem5;  // the name of BASE's slot 5, "" none
  } rows[] = {
      {names + "updated file base = base.upd ;\nintermediate file base = mid ;\n", 3, "mid.ud5"},
      {names + "updated file base = b.u ;\n", 3, "sim1-KQXXX1.ud5"},  // too short for a default stem
      {names + "updated file base = base.upd ;\n", 1, ""},         // Johansen: no intermediate names
      {names + "updated file base = <cmf>.upd ;\n", 2, "sim1.ud5"},
  };
  for (const Row& r : rows) {
    fresh_row();
    begin(r.cmf, r.nmstsl);
    ASSERT_EQ(run(), -1) << r.cmf << out();
    EXPECT_EQ(afn(entry("BASE"), 5), r.stem5) << r.cmf;
    if (r.nmstsl == 1) {
      EXPECT_EQ(afn(entry("BASE"), 3), "");
      EXPECT_EQ(afn(entry("PAR"), 8), "");
      EXPECT_EQ(created(), 0u);
    }
  }
}

TEST_F(UpdatedFiles, ServantCreatesOnlyItsOwnSlot) {
  begin(names + "updated file base = base.upd ;\n");
  mslave::isslave = true;
  mslave::thisslavekmstsl = 2;
  runtime_hooks::master_cmf_name = [](FixedText<512>& name, ErrorText&) { name = "sim1.cmf"; };
  ASSERT_EQ(run(), -1) << out();
  EXPECT_EQ(afn(entry("BASE"), 6), "base.ud6");
  EXPECT_EQ(afs(entry("BASE"), 6), "n");
  EXPECT_EQ(afs(entry("BASE"), 5), "");
  EXPECT_EQ(afs(entry("BASE"), 2), "");  // a servant creates no updated file
  EXPECT_EQ(created(), 2u);  // slot 6 of BASE and of W
  EXPECT_TRUE(said_text("will be using temp update file\n    base.ud6")) << out();
  EXPECT_FALSE(exists("base.upd"));
}

TEST_F(UpdatedFiles, RefusedNames) {
  struct Row {
    std::string cmf;
    int rule;  // the case rule, -1 the installation's
    const char* error;
  } rows[] = {
      {names + "updated file base = base.har ;\n", -1, "E-Update file name same as orig file name"},
      {names + "updated file base = x.upd ;\nupdated file w = x.upd ;\n", -1, "E-Update file name problem"},
      {names + "updated file base = X.UPD ;\nupdated file w = x.upd ;\n", 1, ""},
      {names + "updated file base = X.UPD ;\nupdated file w = x.upd ;\n", 0, "E-Update file name problem"},
      // An updated file may not take the name of a new data file: both would be written to one file.
      {names + "updated file base = out.har ;\n", -1, "E-Update file name problem"},
      {names + "updated file out = o.upd ;\n", -1, "E-Do not update NEW file"},
      {names + "updated file base = a.upd ;\nupdated file base = b.upd ;\n", -1, "E-Updated file name specified twice"},
      {names, -1, "E-One updated data file not named"},
      {names + "updated file base = base.upd ;\nupdated file w = w.upd ;\nintermediate file base = s ;\n"
               "intermediate file w = s ;\n",
       -1, "E-Intermediate file name problem"},
  };
  for (const Row& r : rows) {
    fresh_row();
    begin(r.cmf);
    run_file_names::override_case_rule = r.rule;
    EXPECT_EQ(run(), std::string(r.error).empty() ? -1 : 1) << r.cmf << out();
    EXPECT_EQ(errmes.trimmed(), r.error) << r.cmf;
  }
  // The new data file kept its creation record: the refused name created nothing over it.
  fresh_row();
  begin(names + "updated file base = out.har ;\nupdated file w = w.upd ;\n");
  ASSERT_EQ(run(), 1);
  std::int32_t u = new_unit();
  bool ok = false;
  opflpn(u, "out.har", "old", "header", ok, errmes);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(har_files::file_has_header(u, "XXCR"));
  clseq(u, "keep", errmes);
}

// The same names with the results staged, as in a run of the program, where the first updated file
// is a result of the run by the time the second is named: two updated files of one name are still
// said to be so, not refused as two results of one name.
TEST_F(UpdatedFiles, TwoOfOneNameAreSaidToBeSoWhenTheResultsAreStaged) {
  for (const char* base : {"x.upd", "./x.upd"}) {
    fresh_row();
    begin(names + "updated file base = " + std::string(base) + " ;\nupdated file w = x.upd ;\n");
    fio::set_result_staging(true);
    EXPECT_EQ(run(), 1) << base << out();
    EXPECT_EQ(errmes.trimmed(), "E-Update file name problem") << base << out();
    EXPECT_TRUE(said_text("be different for different logical files.")) << out();
    fio::settle_results(true);
    fio::set_result_staging(false);
    kq_run_lock::release();
    EXPECT_FALSE(exists("x.upd")) << base;
  }
}

// Names written differently that reach one file count as the same name: an updated file written
// there would replace the original data, or two updated files would be written into one (which
// ended the run at its very end with an internal error).
TEST_F(UpdatedFiles, NamesThatReachOneFile) {
  struct Row {
    std::string base;  // the updated name of BASE (W's is x.upd)
    const char* error;
  } rows[] = {
      {"./x.upd", "E-Update file name problem"},
      {"<dir>/x.upd", "E-Update file name problem"},
      {"./base.har", "E-Update file name same as orig file name"},
      {"<dir>/base.har", "E-Update file name same as orig file name"},
      {"./y.upd", ""},
  };
  for (const Row& r : rows) {
    fresh_row();
    std::string base = r.base;
    if (base.starts_with("<dir>")) base.replace(0, 5, dir.path());
    begin(names + "updated file base = \"" + base + "\" ;\nupdated file w = x.upd ;\n");
    EXPECT_EQ(run(), std::string(r.error).empty() ? -1 : 1) << base << out();
    EXPECT_EQ(errmes.trimmed(), r.error) << base;
  }
  // A hard link of the original data file is that file.
  fresh_row();
  begin(names + "updated file base = h.har ;\n");
  std::filesystem::create_hard_link("base.har", "h.har");
  EXPECT_EQ(run(), 1) << out();
  EXPECT_EQ(errmes.trimmed(), "E-Update file name same as orig file name");
}

TEST_F(UpdatedFiles, NothingUpdatedNeedsNoName) {
  begin(names + "updated file par = par.upd ;\nupdated file base = base.upd ;\nupdated file w = w.upd ;\n");
  ASSERT_EQ(run(), -1) << out();
  EXPECT_TRUE(said_text("%% For information only. Nothing read from logical file 'PAR' is")) << out();
  EXPECT_EQ(afn(entry("PAR"), 2), "");
  EXPECT_FALSE(exists("par.upd"));
}

TEST_F(UpdatedFiles, StartFromEquationsNeedsUpdatedData) {
  begin("updated file base = base.upd ;\nupdated file w = w.upd ;\n");
  s.usoebc = true;
  s.nsint = 2;
  EXPECT_EQ(run(), 1) << out();
  EXPECT_EQ(errmes.trimmed(), "E-Must start from original data");
  EXPECT_EQ(afn(entry("BASE"), 1), "");  // no original file was named
}

TEST_F(UpdatedFiles, HeaderUpdateFilesEmptiedBeforeTheyAreWritten) {
  begin(names + "updated file base = base.upd ;\nupdated file w = w.upd ;\n");
  ASSERT_EQ(run(), -1) << out();
  for (const char* f : {"base.upd", "w.upd"}) {
    std::ofstream(dir.path() + "/" + f, std::ios::binary) << "old contents of an earlier step";
  }
  errmes.clear();
  ASSERT_EQ(stops([&] { xqocuf(2, s.extuf, s.extif, s.ucshm, s.suvfi, errmes); }), -1) << out();
  for (const char* f : {"base.upd", "w.upd"})
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "/" + f), 0u) << f;
  // A slot with no name is refused before anything is written.
  jqxqcom1::afn(entry("BASE"), 6).clear();
  EXPECT_EQ(stops([&] { xqocuf(6, s.extuf, s.extif, s.ucshm, s.suvfi, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-AFN problem");
}

// The terminal data's flags come from the Auxiliary Statement file: terminal data updated (EXTUF)
// without terminal data read (EXTIF) leaves the extra entry unnamed, the file's damage and the
// user's error (one changed flag of FENMOR's file ended the run as an internal error, status 4).
TEST_F(UpdatedFiles, TerminalDataUpdatedButNeverReadIsTheUsersError) {
  const struct {
    bool extuf, extif;
    int status;
  } rows[] = {{true, false, 1}, {true, true, -1}};
  for (const auto& r : rows) {
    fresh_row();
    begin(names + "updated file base = base.upd ;\n");
    s.extuf = r.extuf;
    s.extif = r.extif;
    ASSERT_EQ(run(), -1) << out();
    errmes.clear();
    EXPECT_EQ(stops([&] { xqocuf(2, s.extuf, s.extif, s.ucshm, s.suvfi, errmes); }), r.status) << out();
    if (r.status == 1) {
      EXPECT_EQ(errmes.trimmed(), "E-AFN problem");
      EXPECT_TRUE(said_text("[AFN(5,5) is blank.]")) << out();
    }
  }
}

}  // namespace

namespace {

// The updated FORMULA(INITIAL) data: a name from the Command file, a default when the first
// post-simulation pass runs, or a stop; a model without such formulas never writes the file.
TEST_F(UpdatedFiles, FormulaInitialFile) {
  struct Row {
    std::string extra;
    bool anyinu, pass1;
    const char* suifil;
    const char* error;
  } rows[] = {
      {"updated formula initial data = fi.ud0 ;\n", true, false, "fi.ud0", ""},
      {"", true, true, "sim1-suifil.ud0", ""},
      {"", true, false, "", "E-Updated formula initial data file not named"},
      {"", false, false, "", ""},
  };
  for (const Row& r : rows) {
    fresh_row();
    begin(names + "updated file base = base.upd ;\n" + r.extra);
    s.anyinu = r.anyinu;
    s.suvfi = s.suvfiaskedbyuser = true;
    psimmod1::dopostsimpass1 = r.pass1;
    EXPECT_EQ(run(), *r.error ? 1 : -1) << r.extra << out();
    EXPECT_EQ(errmes.trimmed(), r.error);
    if (*r.error) continue;
    EXPECT_EQ(s.suifil.trimmed(), r.suifil) << r.extra;
    EXPECT_EQ(s.suvfi, r.anyinu);
    if (*r.suifil) {
      EXPECT_FALSE(exists(r.suifil));  // created once to prove the name, then deleted
    }
  }
}

}  // namespace
