// Tests of the closure and shock keywords (a table of Command files), the condensed variable names,
// and the choice of economic environment on a small condensed model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/kqcm.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/driver_records.hpp"
#include "cmf/option_records.hpp"
#include "results/closure_choice.hpp"
#include "results/shocks.hpp"
#include "results/subtotals.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tests/cmf/closure_fixture.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

class Keywords : public CmfTest {};

// One Command file text with the three answers xqclos must give for it. The homo letter is placed
// in autohomosimtodo before the call; a blank means no automatic homogeneity run.
struct KeywordRow {
  const char* name;
  const char* text;
  char homo;
  bool doclos, doshck, isfnlv;
};

// Shocks count only once there is a closure: "shock p = 1" alone gives false three times. The
// third answer depends on the form of the shock: "rate%" sets it in a shock statement but not in
// an ashock. Only the word straight after "=" matters, so "shock p = 2 coefficient C" leaves it
// false. The homo letters 'r' and 'n' make all three answers true whatever the statements say.
const KeywordRow keyword_rows[] = {
    {"ShocksWithoutClosure", "shock p = 1 ;", ' ', false, false, false},
    {"ClosureOnly", "rest endogenous ;", ' ', true, false, false},
    {"PlainShock", "exogenous p ; shock p = 1 ;", ' ', true, true, false},
    {"LevelsForm", "exogenous p ; final_level p = 3 ;", ' ', true, true, true},
    {"ChangeForm", "swap p = q ; tpercent_change p = 3 ;", ' ', true, true, true},
    {"RateInShock", "exogenous p ; shock p = rate% 3 ;", ' ', true, true, true},
    {"RateInAshock", "exogenous p ; ashock p = rate% 3 ;", ' ', true, true, false},
    {"Coefficient", "exogenous p ; shock p = coefficient C2 ;", ' ', true, true, true},
    {"SelectCoefficient", "exogenous p ; tshock p = select from coefficient C2 ;", ' ', true, true, true},
    {"SelectFile", "exogenous p ; shock p = select from file s.har header \"AB\" ;", ' ', true, true, false},
    {"SecondShockStatement", "exogenous p ; shock p = 2 ; ashock q = coefficient C ;", ' ', true, true, true},
    // A statement after the one that needs a coefficient stays for the shock reader.
    {"ShockAfterCoefficient", "exogenous p q ; shock p = coefficient C2 ; shock q = 1 ; shock r = 2 ;", ' ', true,
     true, true},
    {"TshockAfterSelectCoefficient", "exogenous p q ; tshock p = select from coefficient C2 ; tshock q = 1 ;", ' ',
     true, true, true},
    {"OnlyWordAfterEquals", "exogenous p ; shock p = 2 coefficient C ;", ' ', true, true, false},
    {"UseAnyFile", "use slc file x.slc ; ashock p = 1 ;", ' ', true, true, false},
    {"AutoHomogeneity", "shock p = 1 ;", 'r', true, true, true},
    {"AutoHomogeneityEmpty", "verbal description = none ;", 'n', true, true, true},
};

class KeywordTable : public Keywords, public ::testing::WithParamInterface<KeywordRow> {};

TEST_P(KeywordTable, AnswersAndLeavesEveryStatementAvailable) {
  const KeywordRow& r = GetParam();
  ASSERT_TRUE(read(r.text)) << out();
  // This is set only after the ASSERT above has passed, so a failed read returns early without
  // leaving the letter behind in the global.
  xqbas1::autohomosimtodo = r.homo;
  // The second call must give the same answers as the first, which holds only if the first call
  // left the statements it looked at available.
  for (int call = 1; call <= 2; ++call) {
    // Each output starts as the opposite of the expected answer, so one that xqclos forgets to set
    // fails the check.
    bool doclos = !r.doclos, doshck = !r.doshck, isfnlv = !r.isfnlv;
    xqclos(doclos, doshck, isfnlv, errmes);
    EXPECT_EQ(doclos, r.doclos) << "call " << call;
    EXPECT_EQ(doshck, r.doshck) << "call " << call;
    EXPECT_EQ(isfnlv, r.isfnlv) << "call " << call;
    // A positive cmst marks a statement that is still available; a negative one marks a statement
    // already taken.
    for (std::int32_t i = 1; i <= kqcm::ncm; ++i) EXPECT_GT(kqcm::cmst(i), 0) << "statement " << i;
  }
  xqbas1::autohomosimtodo = ' ';
}

// The row's name becomes part of the test name, so names must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, KeywordTable, ::testing::ValuesIn(keyword_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keywords, StatementTakenBeforeStaysTaken) {
  ASSERT_TRUE(read("exogenous p ; shock p = coefficient C2 ; shock q = 1 ;")) << out();
  // Changing the sign marks the coefficient shock as taken. With it out of sight isfnlv must be
  // false, where the same statement gives true in the table; doshck stays true because of the
  // third statement.
  kqcm::cmst(2) = -kqcm::cmst(2);
  bool doclos = false, doshck = false, isfnlv = false;
  xqclos(doclos, doshck, isfnlv, errmes);
  EXPECT_TRUE(doclos);
  EXPECT_TRUE(doshck);
  EXPECT_FALSE(isfnlv);
  // The signs must come back as they were: xqclos may neither release a statement taken by others
  // nor take the free ones.
  EXPECT_LT(kqcm::cmst(2), 0);
  EXPECT_GT(kqcm::cmst(1), 0);
  EXPECT_GT(kqcm::cmst(3), 0);
}

// ---- xqcvc ----

class Names : public UnitsTest {};

// Action "c" picks the variables with status c, here a and c with counts 3 and 4. Action "b" picks
// both c and b, giving a3, b1, c4, e5 in table order; d, with status x, is left out of both.
TEST_F(Names, CondensedAndBacksolvedInTableOrder) {
  const std::vector<FixedText<15>> names = {"a", "b", "c", "d", "e"};
  const std::vector<FixedText<1>> status = {"c", "b", "c", "x", "b"};
  const std::vector<std::int32_t> ncp = {3, 1, 4, 2, 5};
  std::vector<FixedText<15>> picked(5);
  std::vector<std::int32_t> counts(5, -1);
  auto view_out = closure_fixture::vview(picked);
  auto view_counts = closure_fixture::vview(counts);
  const TextArrayView vn{std::span<const FixedText<15>>(names)};
  const TextArrayView vs{std::span<const FixedText<1>>(status)};
  // The number passed after the status view is how many variables the caller expects to be picked;
  // it has to agree with the table.
  xqcvc("c", 5, vn, closure_fixture::cview(ncp), vs, 2, view_out, view_counts, errmes);
  EXPECT_EQ(picked[0].trimmed(), "a");
  EXPECT_EQ(picked[1].trimmed(), "c");
  EXPECT_EQ(counts[1], 4);
  xqcvc("b", 5, vn, closure_fixture::cview(ncp), vs, 4, view_out, view_counts, errmes);
  std::vector<std::string> got;
  for (int k = 0; k < 4; ++k) got.push_back(picked[static_cast<std::size_t>(k)].trim_str() + std::to_string(counts[static_cast<std::size_t>(k)]));
  EXPECT_EQ(got, (std::vector<std::string>{"a3", "b1", "c4", "e5"}));

  // An action other than those known stops with status 4, even though every other argument is
  // valid.
  EXPECT_EQ(stops([&] { xqcvc("x", 5, vn, closure_fixture::cview(ncp), vs, 2, view_out, view_counts, errmes); }), 4);
  EXPECT_NE(out().find("E-Unexpected ACTION"), std::string::npos);
  termination::print_file_mess = true;  // the report then shows the call stack
  // Only two variables have status c, so asking for three is a mismatch and stops at position 100.
  EXPECT_EQ(stops([&] { xqcvc("c", 5, vn, closure_fixture::cview(ncp), vs, 3, view_out, view_counts, errmes); }), 4);
  EXPECT_NE(out().find("POSITION: 100"), std::string::npos) << out();
  EXPECT_NE(out().find("\tXQCVC"), std::string::npos) << out();
}

}  // namespace

// ---- xqen ----

namespace {

// The closure model of the closure tests with u3 backsolved: 7 condensed variables, 18 columns,
// 10 equation rows; coefficient 1 ("LEVY") holds the levels of y, coefficient 2 of no variable.
class Environment : public ClosureTest {
 protected:
  void SetUp() override {
    // The base class builds the variable table first; the lines below change and extend it, so the
    // order cannot be swapped.
    ClosureTest::SetUp();
    using namespace jqxqcom1;
    // The status must change before xqcvc is called further down: with u3 out of the "c" group
    // exactly seven variables remain, the count passed there.
    vcstat(U3) = "b";
    allcs(2, errmes);
    numcs = 2;
    csnam(1) = "LEVY";
    // csdif ties a coefficient to the number of the variable whose levels it holds; 0 means it
    // belongs to no variable.
    csdif(1) = Y;
    csnam(2) = "OTHER";
    csdif(2) = 0;
    vqinc1::allcvc(8, errmes);
    vqinc1::allbvc(8, errmes);
    vqinc1::allcvs(nvcstn, errmes);
    // The counts must agree with the status table, since xqen checks them: 7 condensed variables,
    // and 8 once the backsolved u3 is added.
    vqinc1::numcvc = 7;
    vqinc1::numbvc = 8;
    vqinc1::totrow = 10;
    // Fills the condensed names and component counts that xqen relies on; it needs the storage
    // allocated above.
    xqcvc("c", numvc, TextArrayView(vcnam), std::as_const(ncp).view(), TextArrayView(vcstat), 7,
          vqinc1::cvcnam.view(), vqinc1::cvcncp.view(), errmes);
    vqinc5::allmnc(18, errmes);
    vqinc5::allmli(40, errmes);
    vqinc5::mmcomp = 6;
    vqinc1::pgdsim = true;
  }
  // Reads the Command file text and then runs xqen, returning its stop status or -1 when it does
  // not stop. Empty text skips the reading. The answers of xqen are left in the fixture's fields
  // for the test to inspect.
  int run(const std::string& text, bool usoebc = false, std::string_view caller = "xq") {
    if (!text.empty()) {
      EXPECT_TRUE(read(text)) << out();
    }
    errmes = "";
    return stops([&] {
      xqen(caller, usoebc, "prog 1.0", 8000, 8000, 30000, 0, false, uma28, luop, savelu, saveun, abtsim, true,
           errmes);
    });
  }
  // Gives the number of exogenous components for each of the seven condensed variables, in table
  // order.
  std::vector<std::int32_t> exogenous() const {
    std::vector<std::int32_t> v;
    for (std::int32_t k = 1; k <= 7; ++k) v.push_back(vqinc1::excmp(k));
    return v;
  }
  // The start value -1 lets a test tell whether xqen settled the threshold or left it alone.
  float uma28 = -1;
  bool luop = false, savelu = false, abtsim = false;
  std::int32_t saveun = 0;
};

TEST_F(Environment, ClosureFromTheCommandFile) {
  // The name given in the statement has no suffix; the file looked for below is "cl.en4".
  ASSERT_EQ(run(cat_text("exogenous a p q ;\nrest endogenous ;\nsave environment file \"", dir.path(), "/cl\" ;")), -1)
      << terminal();
  EXPECT_TRUE(shown(" CHOICE OF ECONOMIC ENVIRONMENT")) << terminal();
  // Variable a is third with all 6 components exogenous, p and q have 1 each, and "rest
  // endogenous" leaves 0 for the others.
  EXPECT_EQ(exogenous(), (std::vector<std::int32_t>{0, 0, 6, 1, 1, 0, 0}));
  EXPECT_EQ(vqinc1::endcmp(X), 6);
  EXPECT_FALSE(abtsim);
  EXPECT_GT(uma28, 0.0F);  // the pivot threshold is settled
  FILE* f = std::fopen(cat_text(dir.path(), "/cl.en4").c_str(), "rb");
  EXPECT_NE(f, nullptr) << terminal();
  if (f) std::fclose(f);
  // Argument sets of the condensed variables and the levels names found through csdif.
  EXPECT_EQ(vqinc1::cvcnin(X), 2);
  EXPECT_EQ(vqinc1::cvcnin(Y), 1);
  EXPECT_EQ(vqinc1::cvcstn(3), REG);  // y(REG) follows x(COM,REG)
  // The name is found by following csdif(1) = Y back to the coefficient. No coefficient points at
  // x, so its entry is blank.
  EXPECT_EQ(vqinc1::cvclvn(Y).trimmed(), "LEVY");
  EXPECT_TRUE(vqinc1::cvclvn(X).blank());
  EXPECT_EQ(vqinc1::bvclvn(Y).trimmed(), "LEVY");
}

TEST_F(Environment, NoSimulationWithEarlierEquations) {
  // With no simulation to do and the earlier equations in use, xqen sets abtsim and leaves uma28
  // at its start value.
  vqinc1::pgdsim = false;
  ASSERT_EQ(run("exogenous a p q ;\nrest endogenous ;", true), -1) << terminal();
  EXPECT_TRUE(abtsim);
  EXPECT_EQ(uma28, -1.0F);  // not settled
}

struct EnvironmentRefusal {
  const char* name;
  // A plain function pointer is enough because the values to be changed are globals, so the
  // lambdas capture nothing.
  void (*spoil)();
  const char* caller;
  const char* text;
};

// Each row upsets one thing that SetUp had right. The first changes only the caller; the others
// make the argument-set space too small, or put a count one below its true value, 6 for 7 and 7
// for 8.
const EnvironmentRefusal environment_refusals[] = {
    {"Caller", [] {}, "vq", "E-Unexpected CALLER: vq"},
    {"ArgumentSets", [] { vqinc1::dcvcsn = 2; }, "xq", "E-DCVCSN error"},
    {"Condensed", [] { vqinc1::numcvc = 6; }, "xq", "E - NUMCVC incorrect"},
    {"Backsolved", [] { vqinc1::numbvc = 7; }, "xq", "E - NUMBVC incorrect"},
};

class EnvironmentRefusals : public Environment, public ::testing::WithParamInterface<EnvironmentRefusal> {};

TEST_P(EnvironmentRefusals, Stop) {
  const EnvironmentRefusal& r = GetParam();
  // This has to run after SetUp has filled the tables and before xqen reads them.
  r.spoil();
  EXPECT_EQ(run("rest endogenous ;", false, r.caller), 4);
  EXPECT_NE(out().find(r.text), std::string::npos) << out();
}

INSTANTIATE_TEST_SUITE_P(Rows, EnvironmentRefusals, ::testing::ValuesIn(environment_refusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---- the closure, the shocks and the subtotals of one Command file ----

namespace {

TEST_F(Environment, ClosureShocksAndSubtotalsReachTheWorkFiles) {
  const std::string text =
      "exogenous a p q ;\nrest endogenous ;\nshock a = 1 0 2 0 3 0 ;\nshock p = 5 ;\n"
      "subtotal a = from a ;\nsubtotal q = not shocked ;";
  // The closure comes first because the shocks and subtotals below are checked against the
  // exogenous components it leaves in vqinc1.
  ASSERT_EQ(run(text), -1) << terminal();
  for (std::int32_t v = 1; v <= 7; ++v) {
    vqinc1::cvctp(v) = "p";
    vqinc1::cvcvpqtype(v) = "q";
  }
  // The element names move from the fixture's vector, counted from 0, to the table counted from 1,
  // hence the k - 1.
  vqinc3::mmel = static_cast<std::int32_t>(stel.size());
  vqinc3::stel = FArray<FixedText<12>, 1>(vqinc3::mmel);
  for (std::int32_t k = 1; k <= vqinc3::mmel; ++k) vqinc3::stel(k) = stel[static_cast<std::size_t>(k - 1)].view();
  vqinc5::allsh(20, errmes);
  std::int32_t swkun = 0, sbtun = 0;
  kquni2("new", swkun, "SWK", errmes);
  kquni2("new", sbtun, "SBT", errmes);
  bool ok = false;
  opflpn(swkun, cat_text(dir.path(), "/run.swk"), "new", "unformatted", ok, errmes);
  ASSERT_TRUE(ok);
  std::int32_t lfnowr = 0, nsubto = 0;
  FixedText<1> lffowr;
  FixedText<77> sbtdes;
  bool sbtope = false;
  // Both calls share one stop check, and their order matters: the subtotals are defined in terms
  // of the shocks that xqshk has just set up.
  ASSERT_EQ(stops([&] {
              xqshk("xq", swkun, true, 0, 1, 41, false, 1, false, true, lfnowr, text_out(lffowr), 0, 1, true, false,
                    false, errmes);
              wquist("xq", true, sbtope, sbtun, cat_text(dir.path(), "/run.sl4"), "sln", nsubto, true,
                     text_out(sbtdes), ' ', false, errmes);
            }),
            -1)
      << terminal();
  // The zero shocks of a are dropped: a 1, 3, 5 and p remain.
  EXPECT_EQ(vqinc5::tshock, 4);
  // The six values 1 0 2 0 3 0 keep only components 1, 3 and 5, so a counts 3 and the total with p
  // is 4. The component list has just 3 entries: p is shocked in its only component and adds none.
  EXPECT_EQ(vqinc1::shcomp(A), 3);
  EXPECT_EQ(vqinc5::tshlst, 3);
  EXPECT_EQ(nsubto, 2);
  EXPECT_TRUE(sbtope);
  // The SWK file holds the shocks and the closure.
  kqrew(swkun, errmes);
  FixedText<4> tag, tfilpb;
  // The file was rewound after writing, so the search for the SHCI record starts from the
  // beginning.
  posfil(swkun, "SHCI", std::span<char>(tag.data(), 4), errmes);
  std::vector<float> values(20, -1);
  std::int32_t total = 0;
  r1r1bd(swkun, 20, "MMSHK", values, 1, total, "    ", std::span<char>(tfilpb.data(), 4), errmes);
  // The vector was made larger than needed and filled with -1; cutting it to the total read leaves
  // just the stored shocks for the comparison.
  values.resize(static_cast<std::size_t>(total));
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 5}));
  std::vector<std::int32_t> counts(7, -1), list(40, -1);
  std::int32_t tot = 0;
  rptrd(swkun, "OREX", true, "ha", 7, std::as_const(vqinc1::cvcncp).view(), closure_fixture::vview(counts), tot, 40,
        "MMLIST", closure_fixture::vview(list), errmes);
  // These are the same counts that exogenous() gives for this closure, now read back from the
  // file.
  EXPECT_EQ(counts, (std::vector<std::int32_t>{0, 0, 6, 1, 1, 0, 0}));
  // The SBT file: subtotal 2 ("not shocked") has no components.
  EXPECT_TRUE(shown(" SHOCKED VARIABLES DEFINING SUBTOTAL NUMBER 2 ")) << terminal();
  // The subtotal tables hold the one handled last, number 2. Everything exogenous here but
  // unshocked falls outside q's choice, so its list and counts are all zero.
  EXPECT_EQ(vqinc5::tsubli, 0);
  for (std::int32_t v = 1; v <= 7; ++v) EXPECT_EQ(vqinc1::sbcomp(v), 0) << v;
  EXPECT_EQ(sbtdes.trimmed(), "not shocked");
  clseq(swkun, "keep", errmes);
  clseq(sbtun, "keep", errmes);
}

}  // namespace
