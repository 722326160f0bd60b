// Tests of the saving dialogue: the save statements with their refusals, both files saved, the
// Environment file's name against the one being modified, the file's write type, and the question
// asked without a Command file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/envfile.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "solver/closure_save.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// Drives the save dialogue end to end: run feeds it save statements, or typed answers when there
// are none, together with a fixed closure of two variables, and the tests then look at the printed
// lines, the files left in the scratch directory and the closure read back from them. SetUp leaves
// the program in Command file mode, so a test of the questions has to turn that off first.
class ClosureSave : public CmfTest {
 protected:
  void SetUp() override {
    CmfTest::SetUp();
    ErrorText e;
    kqsrec(false, e);
    kqscmf(true, e);
    // The stem of this name replaces <cmf> in the file names of the statements, which is why the
    // LU file test finds run-lu.lu4.
    kqbas1_variables::cmdfil = "run.cmf";
  }
  void TearDown() override {
    // The write type is a global that one test changes. It goes back to "ha" here, so that a
    // failed assertion in that test cannot leave "4b" behind for the next one.
    kqbas1_variables::programenvfilewritetype = "ha";
    CmfTest::TearDown();
  }
  // The defaults describe a plain simulation that neither reuses an LU file nor modifies an
  // Environment file, so a test sets just the flags that its rule depends on.
  struct Flags {
    bool useolu = false, dosim = true, transpose = false, modenv = false;
    std::string spfile;
  };
  // The dialogue over the Command file text (or the answers, without one) for two variables.
  int run(const std::string& text, const Flags& f) {
    // Empty text means there are no statements to read; the dialogue then takes its answers from
    // cap.input.
    if (!text.empty()) {
      EXPECT_TRUE(read(text)) << out();
    }
    // A test may call run more than once, so the unit number is cleared and asked for again each
    // time.
    savun = 0;
    kquni2("new", savun, "SAVEUN", errmes);
    errmes = "";
    // The value is -1 when the dialogue runs to its end; the refusal tests expect 1.
    return stops([&] {
      wqesvgp(f.useolu, f.dosim, savun, f.transpose, "prog 1.0", "FENMOR", 41000, "FENMOR model", 2,
              TextArrayView{std::span<const FixedText<15>>(names)}, closure_fixture_view(ncomp),
              closure_fixture_view(exog), closure_fixture_view(endog), 4, 1, closure_fixture_view(exl), 2,
              closure_fixture_view(endl), savelu, f.spfile, f.modenv, errmes);
    });
  }
  // Gives a vector the bounds 1 to size that the solver routines index by, so element 1 of ncomp
  // is 3. The view owns nothing and the vector must outlive the call.
  static FArrayView<const std::int32_t, 1> closure_fixture_view(const std::vector<std::int32_t>& v) {
    return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  std::string path(const std::string& name) const { return cat_text(dir.path(), "/", name); }
  // Opening with "rb" never creates a file, so asking does not change the answer.
  bool exists(const std::string& name) const {
    FILE* f = std::fopen(path(name).c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
  }
  // The closure on a saved Environment file, as "names counts exogenous list".
  std::string closure_on(const std::string& name) {
    std::int32_t u = 0;
    kquni2("new", u, "ENV", errmes);
    bool ok = false;
    // The file is opened as a header file, so this helper reads Environment files of write type
    // "ha" and not those of "4b".
    opflpn(u, path(name), "old", "header", ok, errmes);
    EXPECT_TRUE(ok);
    FixedText<8> model;
    FixedText<60> modid;
    std::int32_t versn = 0, nvar = 0, maxn = 0, tex = 0, tnd = 0;
    // The 4 here must agree with both sizes of 4 handed to rden4 below. The loops at the end index
    // these vectors by the counts it reads, so a larger test closure needs larger vectors.
    std::vector<FixedText<15>> vn(4);
    std::vector<std::int32_t> nc(4), ex(4), en(4), exlst(4), enlst(4);
    auto w = [](std::vector<std::int32_t>& v) {
      return FArrayView<std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
    };
    rden4(u, text_out(model), versn, text_out(modid), 4, "MMNVAR", nvar, TextArraySpan(std::span<FixedText<15>>(vn)),
          w(nc), maxn, w(ex), w(en), 4, "MMLIST", tex, w(exlst), tnd, w(enlst), false, errmes);
    clseq(u, "keep", errmes);
    std::string s = cat_text(model.trimmed(), " ", std::to_string(nvar));
    // Each variable adds name/components/exogenous components, so x with 3 components, 1 of them
    // exogenous, becomes " x/3/1".
    for (std::int32_t v = 0; v < nvar; ++v)
      s += cat_text(" ", vn[static_cast<std::size_t>(v)].trimmed(), "/", std::to_string(nc[static_cast<std::size_t>(v)]), "/",
                    std::to_string(ex[static_cast<std::size_t>(v)]));
    for (std::int32_t k = 0; k < tex; ++k) s += cat_text(" ", std::to_string(exlst[static_cast<std::size_t>(k)]));
    return s;
  }
  bool said(std::string_view t) const { return out().find(t) != std::string::npos; }

  const std::vector<FixedText<15>> names = {"x", "y"};
  // Component 2 of x is exogenous and 1 and 3 are endogenous, which gives the lists {2} and {1,
  // 3}. All of y is exogenous, so it needs no entry in either list. The zeros fill the lists up to
  // their size of 4, and the counts 1 and 2 passed in run say how much of them is used.
  const std::vector<std::int32_t> ncomp = {3, 2}, exog = {1, 2}, endog = {2, 0}, exl = {2, 0, 0, 0},
                                   endl = {1, 3, 0, 0};
  std::int32_t savun = 0;
  // Starts as true, so that a false after the first run shows that the dialogue itself cleared it.
  bool savelu = true;
};

// A Command file without a save statement is accepted: the dialogue ends normally and asks for no
// LU file.
TEST_F(ClosureSave, NothingToSave) {
  ASSERT_EQ(run("shock x = 1 ;", {}), -1) << out();
  EXPECT_FALSE(savelu);
}

TEST_F(ClosureSave, EnvironmentAndLuFile) {
  // Neither name has a suffix; .en4 and .lu4 are added when the files are made.
  const std::string text = cat_text("save environment file \"", path("keep"), "\" ;\nsave LU file \"", path("<cmf>-lu"), "\" ;");
  ASSERT_EQ(run(text, {}), -1) << out();
  EXPECT_TRUE(savelu);
  EXPECT_TRUE(exists("keep.en4")) << out();
  EXPECT_TRUE(exists("run-lu.lu4")) << out();
  EXPECT_TRUE(fio::is_connected(savun));  // the LU file waits for the decomposition
  EXPECT_TRUE(said(" Saved Environment file")) << out();
  // The dialogue leaves this unit connected, so the test has to close it itself.
  clnwhf(savun, "keep", errmes);
  // Model name, 2 variables, x with 1 of 3 components exogenous, y with 2 of 2, and last the
  // exogenous list, whose one entry is component 2 of x.
  EXPECT_EQ(closure_on("keep.en4"), "FENMOR 2 x/3/1 y/2/2 2");
}

TEST_F(ClosureSave, WriteTypeOfTheFile) {
  for (const char* type : {"4b", "ha"}) {
    kqbas1_variables::programenvfilewritetype = type;
    ASSERT_EQ(run(cat_text("save environment file \"", path(type), "\" ;"), {}), -1) << out();
    EXPECT_FALSE(savelu);
    std::int32_t u = 0;
    kquni2("new", u, "ENV", errmes);
    bool ok = false;
    // The way of opening must fit the write type: "4b" is read as unformatted, "ha" as a header
    // file.
    opflpn(u, path(cat_text(type, ".en4")), "old", std::string_view(type) == "4b" ? "unformatted" : "header", ok,
           errmes);
    ASSERT_TRUE(ok);
    // The type is found from the file's contents, so the test does not just read back the setting
    // made above.
    EXPECT_EQ(found_write_type(u, errmes), type);
    clseq(u, "keep", errmes);
  }
}

struct RefusalRow {
  const char* name;
  const char* text;
  bool useolu, dosim, transpose, modenv;
  const char* spfile;
  const char* line;
  const char* stop;
};

// Each row breaks one rule. The last two show that names are compared without regard to case or to
// the .en4 suffix, on whichever side it stands: OLD.en4 against old, and OLD against old.en4.
const RefusalRow refusal_rows[] = {
    {"UsingOldLu", "save LU file new ;", true, true, false, false, "", "Cannot save an LU file when are using one.",
     "E-Cannot save LU file if using one"},
    {"NoSimulation", "save LU file new ;", false, false, false, false, "",
     "Cannot save an LU file when are not doing a simulation.", "E-Cannot save LU file when no sim"},
    {"Transpose", "save environment file e ;\nsave LU file new ;", false, true, true, false, "",
     "Cannot save an LU file when are LU decomposing transpose of LHS Matrix.",
     "E-Cannot save LU file when LU decompose transpose"},
    {"SameNameAsModified", "save environment file OLD.en4 ;", false, true, false, true, "old",
     "%% Cannot save a new Environment file with same name as the old Environment file being modified.",
     "E-Modify/Save Environment file must not have same name"},
    // The closure set-up gives the full name of the file it read.
    {"SameNameAsModifiedFullName", "save environment file OLD ;", false, true, false, true, "old.en4",
     "%% Cannot save a new Environment file with same name as the old Environment file being modified.",
     "E-Modify/Save Environment file must not have same name"},
};

class SaveRefusals : public ClosureSave, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(SaveRefusals, Stop) {
  const RefusalRow& r = GetParam();
  Flags f;
  f.useolu = r.useolu;
  f.dosim = r.dosim;
  f.transpose = r.transpose;
  f.modenv = r.modenv;
  f.spfile = r.spfile;
  EXPECT_EQ(run(r.text, f), 1);
  EXPECT_TRUE(said(r.line)) << out();
  EXPECT_TRUE(said(r.stop)) << out();
  EXPECT_TRUE(said("(ERROR RETURN FROM ROUTINE:WQESV)")) << out();
}

// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, SaveRefusals, ::testing::ValuesIn(refusal_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClosureSave, AskedWithoutCommandFile) {
  ErrorText e;
  kqscmf(false, e);
  Flags nosim;
  // Without a simulation there is no LU decomposition to save, so the question must leave out the
  // [l] choice; the second run, with a simulation, must offer it.
  nosim.dosim = false;
  cap.input = {"n"};
  ASSERT_EQ(run("", nosim), -1) << out();
  EXPECT_TRUE(said("Do you wish to save an Environment file  [e] or not [N]?")) << out();
  EXPECT_FALSE(said("LU file                     [l]"));
  // The first answer picks the Environment file and the second names it, again without the suffix.
  cap.input = {"e", path("asked")};
  ASSERT_EQ(run("", {}), -1) << out();
  EXPECT_TRUE(said("  LU file                     [l]")) << out();
  EXPECT_TRUE(said("NAME OF ENVIRONMENT FILE TO BE SAVED")) << out();
  EXPECT_TRUE(exists("asked.en4")) << out();
  EXPECT_FALSE(savelu);
}

}  // namespace

namespace {

TEST_F(ClosureSave, FileThatCannotBeMadeIsNamed) {
  ErrorText e;
  kqsrec(true, e);  // the opener returns instead of ending the run
  // The directories no/such do not exist, so the file cannot be created.
  const std::string where = path("no/such/env");
  EXPECT_EQ(run(cat_text("save environment file \"", where, "\" ;"), {}), 1);
  EXPECT_TRUE(said(" %% Could not open the Environment file to be saved.")) << out();
  EXPECT_FALSE(said("\\n %% Could not open")) << out();  // the line break is a break, not text
  // Just the first 70 characters are compared, so a long scratch path that is cut off after them
  // does not fail the test.
  EXPECT_TRUE(said(cat_text("E-Save file not opened: ", where).substr(0, 70))) << out();
  kqsrec(false, e);
}

}  // namespace
