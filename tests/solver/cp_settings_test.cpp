// Tests of the complementarity tolerances from the Command file and of the run's pass flags.
#include "solver/complementarity/settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cmf/kqcm.hpp"
#include "solver/complementarity/cp_table.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

// Runs xqcpbt and xqpop on small inputs and compares what they set. For the tolerances the order
// is read, model, run: read supplies the Command file text, model builds the complementarity table
// with marked tolerances, and run lets xqcpbt fill them in from the kqcm tables. The pass flags
// need no such preparation: pass loads the arguments from a PassIn, calls xqpop and returns the
// results as a PassOut, which the table test compares as a whole.
class Tolerances : public CmfTest {
 protected:
  // A model with the complementarities named; tolerances set to a mark that shows what is left.
  void model(const std::vector<std::string>& names) {
    vqcomp::reset_for_tests();
    vqcomp::xqalcp("p", std::max<std::int32_t>(static_cast<std::int32_t>(names.size()), 1), errmes);
    vqcomp::numcp = static_cast<std::int32_t>(names.size());
    for (std::int32_t k = 1; k <= vqcomp::numcp; ++k) {
      // A name is stored behind three other characters, so "cpa" becomes "Lsscpa"; the cases and
      // the expected messages use the part after them.
      std::string text = "Lss" + names[static_cast<std::size_t>(k - 1)];
      vqcomp::cpchar(k) = text;
      vqcomp::cpeactol(k) = vqcomp::cpbactol(k) = -1.0F;
    }
  }
  void run(bool iscmdf = true) {
    // The kqcm tables are global and hold the last Command file read, so a case needs its own read
    // first. cmst is passed in writable form, unlike cmch and cmen.
    xqcpbt(iscmdf, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(), std::as_const(kqcm::cmen).view(), kqcm::ncm,
           errmes);
  }
  // "e/b" of every complementarity.
  static std::vector<std::pair<float, float>> tolerances() {
    std::vector<std::pair<float, float>> t;
    for (std::int32_t k = 1; k <= vqcomp::numcp; ++k) t.emplace_back(vqcomp::cpeactol(k), vqcomp::cpbactol(k));
    return t;
  }
};

using Pairs = std::vector<std::pair<float, float>>;

// A pair is the expression tolerance followed by the variable tolerance.
struct FillCase {
  const char* name;
  std::string cmf;
  Pairs expected;  // for complementarities "cpa" and "cpB"
};

// A plain tolerance sets both halves, and a name beats no name half by half: with 0.001 plain and
// 0.0001 for the expression of CPB, cpB gets 1E-4 but keeps 1E-3 for its variable, while cpa has
// 1E-3 twice. CPB for cpB also shows that case is ignored.
TEST_F(Tolerances, NamedWinsOverNamelessAndDefaultsStand) {
  const FillCase cases[] = {
      {"none", "", {{2E-05F, 2E-05F}, {2E-05F, 2E-05F}}},
      {"nameless expression", "complementarity expression_tolerance = 0.0001 ;", {{1E-4F, 2E-05F}, {1E-4F, 2E-05F}}},
      {"nameless plain with a named expression",
       "complementarity tolerance = 0.001 ;\ncomplementarity expression_tolerance = 0.0001 CPB ;",
       {{1E-3F, 1E-3F}, {1E-4F, 1E-3F}}},
      {"named plain, nameless variable",
       "complementarity variable_tolerance = 0.5 ; complementarity tolerance = 0.25 cpa ;",
       {{0.25F, 0.25F}, {2E-05F, 0.5F}}},
      {"named expression and variable",
       "complementarity variable_tolerance = 0.5 cpa ; complementarity expression_tolerance = 0.125 cpa ;",
       {{0.125F, 0.5F}, {2E-05F, 2E-05F}}},
  };
  for (const FillCase& c : cases) {
    ASSERT_TRUE(read(c.cmf + "\nmethod = euler ;")) << c.name;
    model({"cpa", "cpB"});
    ASSERT_EQ(stops([&] { run(); }), -1) << c.name << "\n" << out();
    EXPECT_EQ(tolerances(), c.expected) << c.name;
  }
  // Without a Command file nothing is read: the defaults.
  ASSERT_TRUE(read("complementarity tolerance = 0.5 ;"));
  model({"cpa"});
  // The file just read asks for 0.5, so the default can come out here just because iscmdf is
  // false.
  run(false);
  EXPECT_EQ(tolerances(), (Pairs{{2E-05F, 2E-05F}}));
}

struct StopCase {
  const char* name;
  std::string cmf;
  std::vector<std::string> model;
  std::string line;  // the explaining line
  std::string stop;
};

// For a plain and a special tolerance the order does not change the message: the special one is
// named both times. Setting the same value twice stops as well. In the cut subject
// "variable_tolerance" takes 18 characters and " for complementarity " 21, which leaves 50 - 39 =
// 11 for the name: abcdefghijk.
TEST_F(Tolerances, Stops) {
  const std::string conflict = "(E-conflict in setting complementarity tolerance)";
  const StopCase cases[] = {
      {"plain then expression", "complementarity tolerance = 1 ; complementarity expression_tolerance = 2 ;",
       {"cpa"}, " Complementarity expression_tolerance has already been set.", conflict},
      {"expression then plain", "complementarity expression_tolerance = 2 ; complementarity tolerance = 1 ;",
       {"cpa"}, " Complementarity expression_tolerance has already been set.", conflict},
      {"variable then plain", "complementarity variable_tolerance = 2 ; complementarity tolerance = 1 ;",
       {"cpa"}, " Complementarity variable_tolerance has already been set.", conflict},
      {"two plain", "complementarity tolerance = 1 ; complementarity tolerance = 1 ;", {"cpa"},
       " Complementarity tolerance has already been set.", conflict},
      {"named plain then named expression",
       "complementarity tolerance = 1 cpa ; complementarity expression_tolerance = 2 CPA ;", {"cpa"},
       " Complementarity expression_tolerance for complementarity cpa has already been set.", conflict},
      {"named expression then named plain",
       "complementarity expression_tolerance = 2 cpa ; complementarity tolerance = 1 cpa ;", {"cpa"},
       " Complementarity expression_tolerance for complementarity cpa has already been set.", conflict},
      {"subject cut to 50 characters",
       "complementarity variable_tolerance = 1 abcdefghijklmnopqrst ;\n"
       "complementarity variable_tolerance = 2 ABCDEFGHIJKLMNOPQRST ;",
       {"abcdefghijklmnopqrst"}, " Complementarity variable_tolerance for complementarity abcdefghijk has already been set.",
       conflict},
      {"not a number", "complementarity tolerance = abc ;", {"cpa"},
       " Expected real value for complementarity tolerance", "(E-real value complementarity tolerance not valid)"},
      {"a comma inside", "complementarity tolerance = 0,5 ;", {"cpa"},
       " Expected real value for complementarity tolerance", "(E-real value complementarity tolerance not valid)"},
      {"unknown name", "complementarity tolerance = 1 cpz ;", {"cpa"}, " Complementarity name \"cpz\" not in model",
       "(E-Complementarity name not found)"},
      {"name in a model without complementarities", "complementarity variable_tolerance = 1 cpa ;", {},
       " Complementarity name \"cpa\" not in model", "(E-Complementarity name not found)"},
  };
  for (const StopCase& c : cases) {
    ASSERT_TRUE(read(c.cmf)) << c.name;
    model(c.model);
    // Whatever reading wrote is dropped, so the lines found below come from the run.
    cap.terminal.clear();
    EXPECT_EQ(stops([&] { run(); }), 1) << c.name;
    // The table leaves out a leading blank, which is added here; the explaining lines thus begin
    // with two.
    EXPECT_TRUE(has_line(" " + c.line)) << c.name << "\n" << out();
    EXPECT_TRUE(has_line(" " + c.stop)) << c.name << "\n" << out();
  }
}

// ---- pass flags ----

struct PassIn {
  // The defaults describe a run that skips nothing, and a case names just what differs. Designated
  // initializers must follow the order of declaration, so moving a field can break the cases
  // below.
  bool pgdoeq = true, pgdsim = true, pgdoud = true, pgdocp = false;
  bool tneq = false, tnds = false, tnwr = false, tnsm = false, tnud = false, tnas = false;
  char ceaa = 'y';
  std::int32_t numtr = 0;
  std::int32_t nwrpg = 1;  // writes counted before
};
// Expected rows are written by position, so the order of the fields matters: first the flags, then
// the display, write and assertion counts.
struct PassOut {
  bool pgdoeq, pgdods, pgdowr, pgdsim, pgdoud, pgdoas, doud, echall, svef;
  std::int32_t ndspg, nwrpg, naspg;
  bool operator==(const PassOut&) const = default;
};

PassOut pass(const PassIn& in, ErrorText& errmes) {
  // A starting value that xqpop does not set passes straight through to the result. The 1 for
  // displays and for assertions differs from the expected 4 or 0, so a count left unset there is
  // noticed.
  PassOut o{in.pgdoeq, true, true, in.pgdsim, in.pgdoud, true, true, false, false, 1, in.nwrpg, 1};
  xqpop(o.pgdoeq, o.pgdods, o.pgdowr, o.pgdsim, o.pgdoud, o.pgdoas, in.pgdocp, in.tneq, in.tnds, in.tnwr, in.tnsm,
        in.tnud, in.ceaa, o.doud, o.echall, o.svef, in.tnas, 5, 2, o.ndspg, 3, 3, o.nwrpg, 4, 1, o.naspg, in.numtr,
        errmes);
  return o;
}

class PassFlags : public CmfTest {};

TEST_F(PassFlags, Table) {
  // A blank ceaa leaves echall to the run: true without a simulation, false with one, while y and
  // n decide it directly. svef becomes true when tnsm drops the simulation but not when tneq does.
  // With tnwr set, even 2 transfers do not bring the writes back.
  struct Case {
    const char* name;
    PassIn in;
    PassOut out;
  } cases[] = {
      // counts: displays 5 - 2 + 1, writes 3 - 3 + 1, assertions 4 - 1 + 1
      {"everything", {}, {true, true, true, true, true, true, true, true, false, 4, 1, 4}},
      {"no displays, writes, assertions",
       {.tnds = true, .tnwr = true, .tnas = true, .numtr = 2},
       {true, false, false, true, true, false, true, true, false, 0, 0, 0}},
      {"no simulation", {.tnsm = true, .ceaa = 'n'}, {true, true, true, false, false, true, false, false, true, 4, 1, 4}},
      {"no simulation, echo blank", {.tnsm = true, .ceaa = ' '}, {true, true, true, false, false, true, false, true, true, 4, 1, 4}},
      {"no final updates", {.tnud = true, .ceaa = ' '}, {true, true, true, true, true, true, false, false, false, 4, 1, 4}},
      {"no equations", {.tneq = true}, {false, true, true, false, false, true, false, true, false, 4, 1, 4}},
      {"no updates at all", {.pgdoud = false}, {true, true, true, true, false, true, false, true, false, 4, 1, 4}},
      {"complementarities without simulation", {.pgdocp = true, .tnsm = true, .tnud = true},
       {true, true, true, false, false, true, false, true, true, 4, 1, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(pass(c.in, errmes), c.out) << c.name;
  // Transfers alone make the writes go ahead.
  PassIn transfers{.nwrpg = 0};
  // The count stays 0 although the write range 3 to 3 holds one place, so a count of 0 on entry is
  // not recomputed. One transfer is then enough to turn pgdowr on.
  PassOut o = pass(transfers, errmes);
  EXPECT_EQ(o.nwrpg, 0);
  EXPECT_FALSE(o.pgdowr);
  transfers.numtr = 1;
  EXPECT_TRUE(pass(transfers, errmes).pgdowr);
}

TEST_F(PassFlags, ComplementaritiesNeedFinalUpdates) {
  PassIn in{.pgdocp = true, .tnud = true};
  // The same two settings pass in the last row of the table, where tnsm is also set, so the demand
  // for final updates does not apply once the simulation is dropped.
  EXPECT_EQ(stops([&] { pass(in, errmes); }), 1);
  EXPECT_TRUE(has_line("  %% You must do final updates for models containing Complementarity statements.")) << out();
  EXPECT_TRUE(has_line("    [Remove \"nud = yes ;\" from your Command file if it is there.]")) << out();
  EXPECT_TRUE(has_line(" (E-Must do final updates when are complementarities)")) << out();
}

}  // namespace
