// Tests of subtotal and component-selection statements: items of every kind, descriptions,
// defaults, joined statements and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "cmf/cmchss.hpp"
#include "tests/cmf/cmf_model.hpp"

namespace {

// Drives cmchss through statements stored by read and checks which exogenous components each one
// picks. SetUp fixes the exogenous reference list and a default list over the six model variables,
// and run hands both to cmchss with fresh output buffers, returning the counts, list, total and
// description. What carries over from one run to the next therefore lies in the shared tables: a
// statement that has been used is gone for the next call. The tests call read and build_model
// before run, because the statement's names are looked up in the model tables.
class Subtotals : public ModelTest {
 protected:
  struct Chosen {
    // newcom has one count per variable, in model order. newlis has component numbers just for
    // variables chosen in part, so a variable taken in full adds to newcom and nothing to newlis.
    std::vector<std::int32_t> newcom, newlis;
    std::int32_t totalc = -1;
    std::string description;
  };
  // The reference list: qo at its AGCOM components, p, gdp, kt and qf in full, x not at all.
  void SetUp() override {
    // The base SetUp builds the model; the counts below mean something only against its variable
    // order qo, p, gdp, x, kt, qf.
    ModelTest::SetUp();
    // qo has 4 x 3 = 12 components and 6 of them are here, so it alone needs entries in oldlis.
    // The counts for p, gdp, kt and qf equal their full sizes.
    oldcom = {6, 3, 1, 0, 4, 2};
    // The first argument runs fastest in qo(COM,REG). AGCOM is elements 1 and 4 of COM, which
    // gives 1 and 4 for usa, 5 and 8 for eu, 9 and 12 for row.
    oldlis = {1, 4, 5, 8, 9, 12};
    // The default choice is one component of p, number 2, which is p("eu").
    defcom = {0, 1, 0, 0, 0, 0};
    deflis = {2};
  }
  Chosen run(std::string_view newdes, char deflt, std::size_t desc_len = 40) {
    using namespace jqxqcom1;
    Chosen c;
    // The -1 fill makes an entry that cmchss leaves unset differ from a true count of 0.
    c.newcom.assign(6, -1);
    std::vector<std::int32_t> newlis(40, -1);
    std::vector<char> bset(40, ' '), sset(40, ' ');
    std::vector<std::int32_t> comps(40, 0);
    // Filled with '#' rather than blanks, so a description that is not padded to its full length
    // shows up in the comparison. Its length is also the limit that the too-long cases run into.
    std::string sbtdes(desc_len, '#');
    std::int32_t nnewls = -1;
    cmchss("exogenous", newdes, deflt, numvc, var_names(), cview(ncp), 40, "MMLIST", cview(oldcom),
           static_cast<std::int32_t>(oldlis.size()), cview(oldlis), cview(defcom),
           static_cast<std::int32_t>(deflis.size()), cview(deflis), vview(c.newcom), nnewls, vview(newlis), c.totalc,
           60, 40, vview(bset), 40, vview(sset), 40, "MMCOMP", vview(comps), true, mmnst, numst, set_names(),
           cview(vcnind), nvcstn, cview(vcstn), kqcm::mmcmch, cview(kqcm::cmch), kqcm::mmcm, kqcm::cmst.view(),
           cview(kqcm::cmen), kqcm::ncm, std::span<char>(sbtdes), true, cview(ssz), TextArrayView(stelst),
           set_kinds(), cview(stadd), static_cast<std::int32_t>(stel.size()), elements(), mmnss, numss,
           cview(ssltsn), cview(ssbgsn), cview(ssios4), cview(ssmpst4), 4, 4, cview(ssmp4), false, levels_names(),
           errmes);
    // nnewls starts at -1; the max keeps the range valid if the call never sets it.
    c.newlis.assign(newlis.begin(), newlis.begin() + std::max(nnewls, 0));
    c.description = std::string(trim_right(sbtdes));
    return c;
  }
  std::vector<std::int32_t> oldcom, oldlis, defcom, deflis;
};

TEST_F(Subtotals, ItemsOfEveryKind) {
  struct Case {
    const char* statement;
    std::vector<std::int32_t> newcom;
    std::vector<std::int32_t> newlis;
    std::string description;
  };
  // Expected values follow from the reference list. A set list such as (REG) picks variables with
  // just those arguments in that order, so (COM,REG) takes qo but not x(REG,COM). The macro words
  // pick gdp, which has no arguments, and %none drops what %All chose before it.
  const Case cases[] = {
      {"subtotal p qo = Prices and output ;", {6, 3, 0, 0, 0, 0}, {1, 4, 5, 8, 9, 12}, "Prices and output"},
      {"subtotal qo(AGCOM,\"eu\") = agriculture in eu ;", {2, 0, 0, 0, 0, 0}, {5, 8}, "agriculture in eu"},
      {"subtotal kt 2-3 = two years ;", {0, 0, 0, 0, 2, 0}, {2, 3}, "two years"},
      {"subtotal %macro = macros ;", {0, 0, 1, 0, 0, 0}, {}, "macros"},
      {"subtotal %Scalar = macros ;", {0, 0, 1, 0, 0, 0}, {}, "macros"},
      {"subtotal (REG) = by region ;", {0, 3, 0, 0, 0, 0}, {}, "by region"},
      {"subtotal (COM,REG) = by commodity ;", {6, 0, 0, 0, 0, 0}, {1, 4, 5, 8, 9, 12}, "by commodity"},
      {"subtotal p %ALL = everything ;", {6, 3, 1, 0, 4, 2}, {1, 4, 5, 8, 9, 12}, "everything"},
      {"subtotal %All %none p = prices only ;", {0, 3, 0, 0, 0, 0}, {}, "prices only"},
      {"subtotal x = ;", {0, 0, 0, 0, 0, 0}, {}, ""},  // nothing of x is exogenous
  };
  for (const Case& c : cases) {
    // State left by the previous case must go before the next statement is read, and the model is
    // then built again for it.
    test_support::fresh_run_state();
    ASSERT_TRUE(read(c.statement)) << c.statement;
    build_model();
    Chosen got;
    // A result of -1 means that the call returned normally; other values are the stop status.
    ASSERT_EQ(stops([&] { got = run("subtotal", '?'); }), -1) << c.statement << "\n" << out();
    EXPECT_EQ(got.newcom, c.newcom) << c.statement << "\n" << out();
    EXPECT_EQ(got.newlis, c.newlis) << c.statement;
    EXPECT_EQ(got.description, c.description) << c.statement;
    std::int32_t total = 0;
    for (const auto n : c.newcom) total += n;
    EXPECT_EQ(got.totalc, total) << c.statement;
    EXPECT_TRUE(said(cat_text(" (Subtotal description is '", c.description, "'.)"))) << out();
    EXPECT_TRUE(has_line(cat_text("    be summed over is ", std::to_string(total), "."))) << c.statement << out();
  }
}

TEST_F(Subtotals, OneSubtotalPerCallOtherKeywordsJoined) {
  ASSERT_TRUE(read("subtotal p = first ;\nXAC-retained kt ;\nsubtotal gdp = second ;\nXAC-retained p 2 ;"));
  build_model();
  Chosen first = run("subtotal", '?');
  EXPECT_EQ(first.description, "first");
  EXPECT_EQ(first.totalc, 3);
  Chosen second = run("subtotal", '?');
  EXPECT_EQ(second.description, "second");
  EXPECT_EQ(second.newcom, (std::vector<std::int32_t>{0, 0, 1, 0, 0, 0}));
  // Both XAC-retained statements count, although a subtotal stands between them: kt in full gives
  // 4 and p 2 gives 1, so the total is 5. The list holds just the 2 of p, since kt is complete.
  Chosen xac = run("XAC-retained", 'd');
  EXPECT_EQ(xac.newcom, (std::vector<std::int32_t>{0, 1, 0, 0, 4, 0}));
  EXPECT_EQ(xac.newlis, (std::vector<std::int32_t>{2}));
  EXPECT_TRUE(has_line("    be XAC-retained is 5.")) << out();
  // Nothing left: the defaults.
  EXPECT_EQ(run("XAC-retained", 'd').newcom, defcom);
  // With the statements used up, the deflt letter decides: 'd' takes the default list, 'n'
  // nothing, 'a' the whole reference list, and '?' stops the run.
  EXPECT_EQ(run("XAC-retained", 'n').totalc, 0);
  const Chosen all = run("cumulatively-retained endogenous", 'a');
  EXPECT_EQ(all.newcom, oldcom);
  EXPECT_EQ(all.newlis, oldlis);
  EXPECT_EQ(stops([&] { run("subtotal", '?'); }), 1);
  EXPECT_TRUE(said(" The subtotal variables have not been specified.")) << out();
  EXPECT_TRUE(has_line(" (E-set not specified)")) << out();
}

TEST_F(Subtotals, RefusedStatements) {
  struct Case {
    const char* statement;
    std::size_t desc_len;
    int status;
    std::vector<std::string> said;
  };
  // In the fourth row qo(COM,"eu") means components 5 to 8. Number 5 is a repeat, but the message
  // expected is about 6, which is not exogenous. In the fifth row 5 and 8 are both exogenous, so
  // the repeat itself is refused. The row for x is accepted with an empty choice.
  const Case cases[] = {
      {"subtotal %sum = x ;", 40, 1, {" Unknown % command '%sum',.", "(E-Unknown % command)"}},
      {"subtotal % = x ;", 40, 1, {"(E-Unknown % command)"}},
      {"subtotal p p = twice ;", 40, 1,
       {" Some components of 'p' have been specified more than once.", "(E-NOTNEW > 0 after CHAI1V called.)"}},
      {"subtotal qo(AGCOM,REG) qo(COM,\"eu\") = twice ;", 40, 1,
       {"qo(\"mnfc\",\"eu\") [this is component number 6] is not exogenous"}},
      {"subtotal qo(AGCOM,REG) qo(AGCOM,\"eu\") = twice ;", 40, 1, {"(E-NOTNEW > 0 after CLCMPA called.)"}},
      {"subtotal (TIME,REG) = none such ;", 40, 1,
       {" '(TIME,REG)'", "(E-None chosen from set spec" "ification)"}},
      {"subtotal x = none exogenous ;", 40, -1, {}},
      {"subtotal p = a description of thirty chars ;", 20, 1,
       {" Subtotal description is too long.", "  (Subtotal descriptions cannot exceed 20 characters.)",
        "(E-Subtotal too long)"}},
  };
  for (const Case& c : cases) {
    test_support::fresh_run_state();
    ASSERT_TRUE(read(c.statement)) << c.statement;
    build_model();
    ErrorText e;
    // Recovery is off, so an error stops the run instead of returning to the caller.
    kqsrec(false, e);
    kqscmf(true, e);
    // Drops the terminal lines captured while reading and building, leaving those of the run.
    cap.terminal.clear();
    EXPECT_EQ(stops([&] { run("subtotal", '?', c.desc_len); }), c.status) << c.statement << "\n" << out();
    for (const auto& s : c.said) EXPECT_TRUE(said(s)) << c.statement << ": " << s << "\n" << out();
    if (c.status == 1) {
      EXPECT_TRUE(said("%% Semantic error in Command file statement number 1")) << c.statement << out();
    }
  }
}

TEST_F(Subtotals, DescriptionMarkedWhenTooLong) {
  ASSERT_TRUE(read("subtotal p = a description of thirty chars ;"));
  build_model();
  // The description has 29 characters, which fits the usual 40 but not the 20 given here.
  EXPECT_EQ(stops([&] { run("subtotal", '?', 20); }), 1);
  EXPECT_TRUE(has_line("  subtotal p = a description of thirty chars ;")) << out();
  // The mark stands in column 16, under the first character of the description.
  EXPECT_TRUE(has_line("               ?")) << out();
}

}  // namespace
