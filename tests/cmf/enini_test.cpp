// Tests of the closure set-up driver: which statement names the closure file, files of a larger or
// another model, the failure report of an invalid Command-file closure with its diagnosis by
// argument types, the summary, and the interactive menu up to its dialogues.
#include "cmf/enini.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/enecl.hpp"
#include "cmf/envfile.hpp"
#include "har/equations_file.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "tests/cmf/closure_fixture.hpp"

namespace {

using V = std::vector<std::int32_t>;
using closure_fixture::cview;
using closure_fixture::vview;
using Names = std::vector<FixedText<15>>;

Names names(std::initializer_list<const char*> n) {
  Names out;
  for (const char* s : n) out.emplace_back(s);
  return out;
}
TextArrayView tview(const Names& n) { return TextArrayView(std::span<const FixedText<15>>(n)); }

const Names model_vars = names({"x", "y", "a", "p", "q", "u1", "u2", "u3"});
const V model_ncomp{6, 2, 6, 1, 1, 1, 1, 1};

class ClosureSetUp : public ClosureTest {
 protected:
  void SetUp() override {
    ClosureTest::SetUp();
    kqbas1_variables::programenvfilewritetype = "ha";
    // Equations: E1(COM,REG), E2(REG), three scalar equations and one substituted out: 11 rows.
    eqstat = {FixedText<1>("c"), FixedText<1>("c"), FixedText<1>("c"), FixedText<1>("c"), FixedText<1>("c"),
              FixedText<1>("o")};
    eqnind = {2, 1, 0, 0, 0, 1};
    eqstn = {COM, REG, REG, COM};
    m.numeq = 6;
    m.eqstat = TextArrayView(std::span<const FixedText<1>>(eqstat));
    m.eqnind = cview(eqnind);
    m.deqstn = 4;
    m.eqstn = cview(eqstn);
  }
  // An Environment file (a header array file) of the closure whose exogenous list is excmp/exlst.
  void write_env(const std::string& name, const V& excmp, const V& exlst, const Names& vars = model_vars,
                 const V& ncomp = model_ncomp) {
    V endcmp, endlst;
    for (std::size_t v = 0; v < vars.size(); ++v) endcmp.push_back(ncomp[v] - excmp[v]);
    // The complement of a partly exogenous variable's list.
    for (std::size_t v = 0, at = 0; v < vars.size(); ++v) {
      if (excmp[v] == 0 || excmp[v] == ncomp[v]) continue;
      std::vector<bool> on(static_cast<std::size_t>(ncomp[v]) + 1, false);
      for (std::int32_t k = 0; k < excmp[v]; ++k) on[static_cast<std::size_t>(exlst[at++])] = true;
      for (std::int32_t c = 1; c <= ncomp[v]; ++c)
        if (!on[static_cast<std::size_t>(c)]) endlst.push_back(c);
    }
    write_env_lists(name, excmp, exlst, endcmp, endlst, vars, ncomp);
  }
  // An Environment file whose two lists are as given, each other's complement or not.
  void write_env_lists(const std::string& name, const V& excmp, const V& exlst, const V& endcmp, const V& endlst,
                       const Names& vars = model_vars, const V& ncomp = model_ncomp) {
    const std::int32_t u = new_ha_file(name);
    if (u == 0) return;
    const V exl = exlst.empty() ? V{0} : exlst, enl = endlst.empty() ? V{0} : endlst;
    wren4(u, "FENMOR", 41000, "FENMOR model", static_cast<std::int32_t>(vars.size()), tview(vars), cview(ncomp),
          cview(excmp), cview(endcmp), 40, static_cast<std::int32_t>(exlst.size()), cview(exl),
          static_cast<std::int32_t>(endlst.size()), cview(enl), 0, 0, errmes);
    clnwhf(u, "keep", errmes);
  }
  // A Solution file of a model whose variable bk (3 components, backsolved) stands after y; x and
  // y exogenous. In "ha" form with its condensed-model records, or in "4b" form with the variables.
  void write_solution(const std::string& name, bool ha, const V& orex = {6, 2, 0, 0, 0, 0, 0, 0, 0},
                      const V& orel = {}) {
    const Names vars = names({"x", "y", "bk", "a", "p", "q", "u1", "u2", "u3"});
    const V vncp{6, 2, 3, 6, 1, 1, 1, 1, 1};
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "new", ha ? "header" : "unformatted", ok, errmes);
    ASSERT_TRUE(ok);
    std::array<char, 2> type{ha ? 'h' : '4', ha ? 'a' : 'b'};
    if (ha) {
      const std::vector<FixedText<2>> t{FixedText<2>("ha")};
      putcv(u, "XXWT", TextArrayView(std::span<const FixedText<2>>(t)), 1, 1, 1, 2, "How this file is written", errmes);
    } else {
      kqflwt("wr", u, type, errmes);
    }
    const std::string_view wt(type.data(), 2);
    wmodel(u, wt, "FENMOR", 41000, "FENMOR model", errmes);
    wrvars(u, wt, 'b', 9, 9, tview(vars), cview(vncp), errmes);
    if (!ha) {
      clseq(u, "keep", errmes);
      return;
    }
    putcv(u, "VCNM", tview(vars), 9, 1, 9, 15, "Names of all variables", errmes);
    std::vector<FixedText<1>> st;
    for (char ch : std::string("ccbcccccc")) st.emplace_back(std::string_view(&ch, 1));
    putcv(u, "VCS0", TextArrayView(std::span<const FixedText<1>>(st)), 9, 1, 9, 1, "Statuses", errmes);
    const V list = orel.empty() ? V{0} : orel;
    wrptr(u, "OREX", "ha", "Exogenous components", 9, 9, cview(orex), static_cast<std::int32_t>(orel.size()),
          static_cast<std::int32_t>(list.size()), cview(list), errmes);
    clnwhf(u, "keep", errmes);
  }

  // Runs the driver over the Command file text (nothing read when text is empty); returns the exit
  // status (-1 when it returns).
  int run(const std::string& text, std::int32_t nequat = 11, bool olupos = true, std::string_view caller = "xq",
          std::int32_t mmncol = ncol) {
    if (!text.empty()) {
      EXPECT_TRUE(read(text)) << out();
    }
    fresh_closure();
    if (list_room < 40) {
      cl.mmlist = list_room;
      cl.exlst = FArrayView<std::int32_t, 1>(exlst.data(), {FBounds{1, list_room}});
      cl.endlst = FArrayView<std::int32_t, 1>(endlst.data(), {FBounds{1, list_room}});
    }
    env.assign(ncol, ' ');
    big.assign(ncol, ' ');
    cmplst.assign(20, 0);
    cmlst2.assign(20, 0);
    colbf.assign(8, -1);
    oncomp.assign(12, -1);
    ovar.assign(12, FixedText<15>());
    info = ClosureFileRead{};
    info.oncomp = vview(oncomp);
    info.omodel = std::span<char>(omodel);
    info.ovar = TextArraySpan(std::span<FixedText<15>>(ovar));
    info.ofile = std::span<char>(ofile);
    ClosureCapacities c;
    c.mmvar = 12;
    c.mmcomp = 20;
    c.mmncol = mmncol;
    files.unit1 = 51;
    files.model = "FENMOR";
    files.modid = "FENMOR model";
    files.versn = 41000;
    files.ensuf = ".en4";
    files.lusuf = ".lu";
    files.slnsuf = ".sl4";
    cap.terminal.clear();
    errmes = "";
    giveup = luopen = false;
    return stops([&] {
      enini(caller, m, nequat, files, olupos, c, false, giveup, luopen, cl, info, vview(env), vview(cmplst),
            vview(cmlst2), vview(colbf), vview(big), vview(subset), errmes);
    });
  }
  bool said(std::string_view text) const { return terminal().find(text) != std::string::npos; }
  std::string ofile_name() const { return std::string(trim_right(std::string_view(ofile.data(), ofile.size()))); }

  std::vector<FixedText<1>> eqstat;
  V eqnind, eqstn;
  ClosureFileNames files;
  ClosureFileRead info;
  std::vector<char> env, big;
  V cmplst, cmlst2, colbf, oncomp;
  Names ovar;
  std::array<char, 8> omodel{};
  std::array<char, 512> ofile{};
  bool giveup = false, luopen = false;
  std::int32_t list_room = 40;  // capacity of the closure lists
};

TEST_F(ClosureSetUp, StatementPrecedence) {
  // Each closure has 8 exogenous components.
  write_env("e1.en4", {6, 0, 0, 1, 1, 0, 0, 0}, {});  // x p q
  write_env("l1.lu", {0, 0, 6, 0, 0, 1, 1, 0}, {});   // a u1 u2
  write_env("t.en4", {0, 2, 6, 0, 0, 0, 0, 0}, {});   // y a
  write_env("m.en4", {6, 2, 0, 0, 0, 0, 0, 0}, {});   // x y
  const std::string lu = "use lu file l1 ;\n", en = "use environment file e1.en4 ;\n",
                    take = "take closure from environment file t ;\n",
                    mod = "modify closure from environment file m ;\n";
  struct Case {
    std::string text;
    V exog;
    std::string file;
    bool luopen, modenv;
  } cases[] = {
      {mod + take + en + lu, {0, 0, 6, 0, 0, 1, 1, 0}, "l1.lu", true, false},
      {mod + take + en, {6, 0, 0, 1, 1, 0, 0, 0}, "e1.en4", false, false},
      {mod + take, {0, 2, 6, 0, 0, 0, 0, 0}, "t.en4", false, false},
      {mod + "swap y = a 1 2 ;", {6, 0, 2, 0, 0, 0, 0, 0}, "m.en4", false, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.text), -1) << c.text << terminal();
    EXPECT_EQ(exog, c.exog) << c.text;
    EXPECT_EQ(ofile_name(), c.file) << c.text;
    EXPECT_EQ(luopen, c.luopen) << c.text;
    EXPECT_EQ(info.modenv, c.modenv) << c.text;
    EXPECT_FALSE(giveup);
    EXPECT_TRUE(shown("(Completed specifying a closure.)")) << terminal();
    EXPECT_TRUE(said("[ Current closure is valid, namely,")) << terminal();
    EXPECT_EQ(colbf, (V{0, 6, 8, 14, 15, 16, 17, 18}));
    if (luopen) clseq(51, "keep", errmes);
  }
  // The closure statements alone, and statements modifying a closure read from a file.
  ASSERT_EQ(run("exogenous a p q ; rest endogenous ;"), -1) << terminal();
  EXPECT_EQ(exog, (V{0, 0, 6, 1, 1, 0, 0, 0}));
  ASSERT_EQ(run("modify closure from environment file e1 ;\nswap p = u1 ; endogenous q ; exogenous u3 ;"), -1)
      << terminal();
  EXPECT_EQ(exog, (V{6, 0, 0, 0, 0, 1, 0, 1}));
  EXPECT_TRUE(info.modenv);
}

TEST_F(ClosureSetUp, CommandFileRefusals) {
  write_env("e1.en4", {6, 0, 0, 1, 1, 0, 0, 0}, {});
  write_env("l1.lu", {6, 0, 0, 1, 1, 0, 0, 0}, {});
  struct Case {
    std::string text;
    bool olupos;
    const char* report;
    const char* code;
  } cases[] = {
      {"take closure from environment file e1 ; exogenous p ;", true,
       " 'take closure from...' cannot be used with statements: ", "E-Error in command file input"},
      {"use environment file e1 ; swap p = q ;", true, " 'use environment file' cannot be used with statements: ",
       "E-Error in command file input"},
      {"use lu file l1 ;", false, " Cannot use LU file here. Can only take closure from it.", "E-Cannot use LU file"},
      {"take closure from environment file e1 ;\ntake closure from lu file l1 ;", true,
       "%% Found more than one command beginning with ", "E-Repeated command not allowed here"},
      {"modify closure from environment file e1 ;\nmodify closure from lu file l1 ;", true,
       " 'modify closure from'", "E-Repeated command not allowed here"},
      {"take closure from environment file none ;", true, "", "E-Unexpected input in non-recovery mode"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text, 11, c.olupos), 1) << c.text;
    EXPECT_TRUE(said(c.report)) << c.text << "\n" << terminal();
    EXPECT_TRUE(shown(cat_text("(", c.code, ")"))) << c.text << "\n" << terminal();
  }
}

TEST_F(ClosureSetUp, InternalRefusals) {
  // Flags beyond their capacity fail the assertion, an internal error.
  EXPECT_EQ(run("rest endogenous ;", 11, true, "xq", ncol - 1), 4);
  EXPECT_TRUE(said("should not have been greater than 18.")) << terminal();
  EXPECT_TRUE(shown("(E--TYPE: 1  POSITION: 110)"));
  EXPECT_EQ(run("rest endogenous ;", 11, true, "vq"), 4);
  EXPECT_TRUE(shown("(E-Unexpected CALLER: vq)")) << terminal();
}

TEST_F(ClosureSetUp, LuFileWithoutItsDecomposition) {
  write_env("l1.lu", {6, 0, 0, 1, 1, 0, 0, 0}, {});
  ASSERT_EQ(run("take closure from lu file l1 ;", 11, false), -1) << terminal();
  EXPECT_FALSE(luopen);
  EXPECT_TRUE(shown(" (Will calculate LU decomposition of LHS matrix from scratch - not reading")) << terminal();
  // A modification never keeps the LU file open.
  ASSERT_EQ(run("modify closure from lu file l1 ; swap p = u1 ;", 11, true), -1) << terminal();
  EXPECT_FALSE(luopen);
  EXPECT_EQ(exog, (V{6, 0, 0, 0, 1, 1, 0, 0}));
}

// The LU file whose closure is read here gives the decomposition at the first step: the unit it stays
// open on is checked then, so that a file edited meanwhile stops the run with an E- line rather than
// give factors of another matrix.
TEST_F(ClosureSetUp, AnLuFileKeptOpenIsCheckedForChange) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "edited" : "unchanged");
    const std::string file = edited ? "l2.lu" : "l1.lu";
    write_env(file, {0, 0, 6, 0, 0, 1, 1, 0}, {});
    ASSERT_EQ(run("use lu file " + file.substr(0, 2) + " ;"), -1) << terminal();
    ASSERT_TRUE(luopen);
    if (edited) std::ofstream(file, std::ios::binary | std::ios::app) << '\0';
    const std::string name = fio::inquire_unit(51).name;
    EXPECT_EQ(stops([&] { check_input_unchanged(51, name, errmes); }), edited ? 1 : -1) << terminal();
    if (edited) {
      EXPECT_EQ(errmes.trimmed(), "E-LU file changed during the run: " + name);
      EXPECT_TRUE(said("%% The LU file ") && said("has changed since this run first opened it.")) << terminal();
      EXPECT_FALSE(fio::is_connected(51));
    } else {
      clseq(51, "keep", errmes);
    }
  }
}

TEST_F(ClosureSetUp, FilesOfALargerModel) {
  write_solution("ha.sl4", true);
  ASSERT_EQ(run("take closure from solution file ha ;"), -1) << terminal();
  EXPECT_EQ(exog, (V{6, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(endog, (V{0, 0, 6, 1, 1, 1, 1, 1}));
  // The same model in the "4b" form has no condensed-model records.
  write_solution("fb.sl4", false);
  EXPECT_EQ(run("take closure from solution file fb ;"), 1);
  EXPECT_TRUE(shown(" 9 variables but the current model only has 8 variables")) << terminal();
  EXPECT_TRUE(said("[Note that a pre-Release 9 Solution file")) << terminal();
  EXPECT_TRUE(shown("(E-Inappropriate closure)"));
  // An Environment file of a larger model.
  write_env("big.en4", {0, 0, 0, 0, 0, 0, 0, 0, 1}, {}, names({"x", "y", "a", "p", "q", "u1", "u2", "u3", "w"}),
            V{6, 2, 6, 1, 1, 1, 1, 1, 1});
  EXPECT_EQ(run("use environment file big ;"), 1);
  EXPECT_TRUE(shown("(E-Inappropriate closure)"));
  EXPECT_FALSE(said("pre-Release 9"));
}

TEST_F(ClosureSetUp, ListsThatAreNotEachOthersComplementAreRefused) {
  // x has 6 components, y 2; the other variables endogenous. Each file names a component of x (or
  // y) twice or not at all between its two lists, which the readers of the lists accept.
  struct Case {
    const char* what;
    V excmp, exlst, endcmp, endlst;
    const char* variable;
  };
  // p, q, u1 and u2 exogenous, a and u3 endogenous: with x's two and y's two, the 8 the model needs.
  auto with = [](std::int32_t x, std::int32_t y, bool exogenous = true) {
    V c = exogenous ? V{0, 0, 0, 1, 1, 1, 1, 0} : V{0, 0, 6, 0, 0, 0, 0, 1};
    c[0] = x;
    c[1] = y;
    return c;
  };
  const Case cases[] = {
      {"an exogenous component named twice", with(2, 2), {3, 3}, with(4, 0, false), {1, 2, 4, 5}, "x"},
      {"a component in both lists", with(2, 2), {2, 3}, with(4, 0, false), {3, 4, 5, 6}, "x"},
      {"a component in neither list", with(2, 2), {2, 3}, with(3, 0, false), {4, 5, 6}, "x"},
      {"a whole variable listed on the other side too", with(2, 2), {2, 3}, with(4, 1, false), {1, 4, 5, 6, 2}, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_env_lists("bad.en4", c.excmp, c.exlst, c.endcmp, c.endlst);
    EXPECT_EQ(run("take closure from environment file bad ;"), 1) << terminal();
    const std::string line = "each component of variable '" + std::string(c.variable) + "'";
    EXPECT_TRUE(said(line)) << terminal();
    EXPECT_TRUE(shown("(E-Exogenous and endogenous lists on file disagree)")) << terminal();
    std::remove("bad.en4");
  }
  // A Solution file whose exogenous list names a component of x twice (its endogenous list is made
  // as the complement).
  write_solution("twice.sl4", true, {2, 2, 0, 0, 0, 1, 1, 1, 1}, {3, 3});
  EXPECT_EQ(run("take closure from solution file twice ;"), 1) << terminal();
  EXPECT_TRUE(said("each component of variable 'x'")) << terminal();
  EXPECT_TRUE(shown("(E-Exogenous and endogenous lists on file disagree)")) << terminal();
  // The same lists made each other's complement are taken.
  write_env_lists("good.en4", with(2, 2), {2, 3}, with(4, 0, false), {1, 4, 5, 6});
  EXPECT_EQ(run("take closure from environment file good ;"), -1) << terminal();
  EXPECT_EQ(exog, with(2, 2));
  EXPECT_EQ(endog, with(4, 0, false));
}

TEST_F(ClosureSetUp, IncompatibleFile) {
  write_env("other.en4", {6, 2, 0, 0, 0, 0, 0, 0}, {}, names({"x", "y", "a", "p", "q", "u1", "u2", "w"}));
  EXPECT_EQ(run("use environment file other ;"), 1);
  EXPECT_TRUE(said("' is not compatible with your model.)")) << terminal();
  EXPECT_TRUE(shown(" (Giving up attempt to specify a closure.)"));
  EXPECT_TRUE(shown("(E-Unexpected input in non-recovery mode)"));
}

TEST_F(ClosureSetUp, InvalidClosureIsDiagnosed) {
  ASSERT_EQ(run("exogenous a 1-3 x 4-6 y p q u1 ; rest endogenous ;"), 1);
  const char* lines[] = {
      "  Current Closure on Command file:",
      "! SCALARS (ie MACROS)",
      "!3 equations",
      "!2 variables with ALL components endogenous",
      "! REG  [Size: 2.]",
      "!0 variables with ALL components endogenous",
      "! COM*REG  [Size: 3x2=6.]",
      "!2 var with SOME endog components.  (Total these endog comps is 6.)",
      "!Total equations here is 6. Total endog comps here is 6.",
      " There may be a problem with the following 2 argument types:",
      "  SCALARS (ie MACROS)",
      "  REG",
      " Of course there may be problems with other argument types.",
      " End of Closure on Command file.",
      " %% E-Environment not ok for using.",
      "   You require     : 8 exog, 11 endog.  ]",
      "   (You require 3 more endogenous.)",
      "(E-Unexpected input in non-recovery mode)",
  };
  for (const char* l : lines) EXPECT_TRUE(shown(l)) << l << "\n" << terminal();
  // Two suspect types (REG and the scalars), the matching COM*REG type without the problem line.
  const std::string t = terminal();
  std::size_t problems = 0;
  for (std::size_t at = t.find("?? Possible closure problem here ??"); at != std::string::npos;
       at = t.find("?? Possible closure problem here ??", at + 1))
    ++problems;
  EXPECT_EQ(problems, 2u);
  EXPECT_TRUE(said(" Endogenous\n x\n  1 - 3\n a\n  4 - 6\n  ;")) << t;
  EXPECT_TRUE(said("[TopicID:kqd3.5.2.6]")) << t;
  EXPECT_FALSE(said("Serious problem"));
}

TEST_F(ClosureSetUp, NoMoreComponentsThanEquations) {
  EXPECT_EQ(run("rest endogenous ;", 20), 1);
  EXPECT_TRUE(said("[That is why required number of exog is shown as -1.]")) << terminal();
  // With as many equations as components the all-endogenous closure is valid.
  EXPECT_EQ(run("rest endogenous ;", 19), -1) << terminal();
}

TEST_F(ClosureSetUp, Summary) {
  struct Case {
    V exog;
    bool enok;
    const char* last;
  } cases[] = {
      {{6, 0, 0, 0}, true, "   there are 6 exogenous and 4 endogenous.]"},
      {{5, 0, 0, 0}, false, "   (You require 1 more exogenous.)"},
      {{6, 1, 0, 0}, false, "   (You require 1 more endogenous.)"},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    bool enok = !c.enok;
    ensum(10, 4, 4, cview(c.exog), enok, errmes);
    EXPECT_EQ(enok, c.enok);
    EXPECT_TRUE(shown(c.last)) << terminal();
  }
}

TEST_F(ClosureSetUp, ArgumentTypeOfMoreThanThirtySets) {
  fresh_closure();
  V many(31, COM), nind{31};
  m.nvar = 1;
  m.vcnind = cview(nind);
  m.vcstn = cview(many);
  m.dvcstn = 31;
  m.numeq = 0;
  EXPECT_EQ(stops([&] { enecl(m, cl, errmes); }), 4);
  EXPECT_TRUE(shown("(E-More than 30 sets in one argument type)")) << terminal();
}

TEST_F(ClosureSetUp, InteractiveMenu) {
  ErrorText e;
  kqscmf(false, e);
  struct Case {
    std::vector<std::string> answers;
    std::int32_t nequat;
    int status;
    bool giveup, luopen;
    const char* line;
  } cases[] = {
      {{"x", ""}, 0, -1, false, false, "(Completed specifying a closure.)"},
      {{"N", "u"}, 19, -1, false, false, "(Completed specifying a closure.)"},
      {{"g"}, 11, -1, true, false, ""},
      {{"x", "g"}, 11, -1, true, false, "to modify the current exogenous/endogenous split."},
      // The modification dialogue aborted in batch: the menu is shown again.
      {{"x", "", "a", "g"}, 11, -1, true, false, "(Aborting in non-recovery mode)"},
      // Closure by prompts: all of x and y exogenous (8 of 19 with 11 equations).
      {{"p", "a", "a", "n", "n", "n", "n", "n", "n", "u"}, 11, -1, false, false, "(Completed specifying a closure.)"},
      // All exogenous, then modified to x and y exogenous and finished.
      {{"x", "", "sn a p q u1 u2 u3", "f", "u"}, 11, -1, false, false, "(Finished specifying closure.)"},
      {{"e", "l", "l1", "", "u"}, 11, -1, false, true, "LU FILE TO BE USED"},
      {{"e", "l", "l1", "b", "g"}, 11, -1, true, false, "    both the closure AND LU decomposition on this file?  [B]"},
      {{"e", "l", "l1", "c", "u"}, 11, -1, false, false, "or just take the closure from this file?  [c]"},
      {{"e", "e", "e1", "u"}, 11, -1, false, false, "ENVIRONMENT FILE TO BE USED"},
  };
  write_env("e1.en4", {6, 0, 0, 1, 1, 0, 0, 0}, {});
  write_env("l1.lu", {0, 0, 6, 0, 0, 1, 1, 0}, {});
  for (const Case& c : cases) {
    cap.input.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(run("", c.nequat), c.status) << c.answers.front() << "\n" << terminal();
    EXPECT_EQ(giveup, c.giveup) << c.answers.front();
    EXPECT_EQ(luopen, c.luopen) << c.answers.front();
    if (luopen) clseq(51, "keep", errmes);
    EXPECT_TRUE(said(c.line)) << c.answers.front() << "\n" << terminal();
    EXPECT_FALSE(said("Are you sure?"));  // batch: no confirmation
  }
  EXPECT_EQ(exog, (V{6, 0, 0, 1, 1, 0, 0, 0}));
  // The dialogues' closures reach the caller.
  auto run_case = [&](std::vector<std::string> answers) {
    cap.input.assign(answers.begin(), answers.end());
    EXPECT_EQ(run("", 11), -1) << terminal();
  };
  run_case({"p", "a", "a", "n", "n", "n", "n", "n", "n", "u"});
  EXPECT_EQ(exog, (V{6, 2, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(endog, (V{0, 0, 6, 1, 1, 1, 1, 1}));
  run_case({"x", "", "sn x y p q u1", "f", "u"});
  EXPECT_EQ(exog, (V{0, 0, 6, 0, 0, 0, 1, 1}));
  EXPECT_EQ(endog, (V{6, 2, 0, 1, 1, 1, 0, 0}));
  // With recovery the give-up is confirmed; "n" shows the menu again.
  kqsrec(true, e);
  cap.input = {"g", "n", "x", "u"};
  EXPECT_EQ(run("", 0), -1) << terminal();
  EXPECT_FALSE(giveup);
  EXPECT_TRUE(said("Are you sure?")) << terminal();
}

// Under the closure-only check the prompts' lists too small for their work stop the run and the stop
// returns: nothing is written past them.
TEST_F(ClosureSetUp, ClosureOnlyCheckPromptsWithinTheirLists) {
  ErrorText e;
  kqscmf(false, e);
  termination_types::activate_error_handling("xqvqen1clos");
  list_room = 4;  // fewer than the 8 variables
  cap.input = {"p", "a", "a", "n", "n", "n", "n", "n", "n", "u"};
  EXPECT_EQ(run("", 11), -1) << terminal();
  termination_types::deactivate_error_handling("xqvqen1clos");
  EXPECT_EQ(errmes.trimmed(), "E-Parameter value problem");
  EXPECT_TRUE(said("(Parameter problem with 'MMLIST'.)")) << terminal();
  EXPECT_TRUE(std::all_of(exlst.begin() + list_room, exlst.end(), [](std::int32_t k) { return k == -1; }));
  EXPECT_TRUE(std::all_of(endlst.begin() + list_room, endlst.end(), [](std::int32_t k) { return k == -1; }));
}

}  // namespace
