// Tests of variable and component selection: a variable and its component numbers read from a
// statement, and choices applied to a status array with their checks, lines and counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "cmf/cmvcsel.hpp"
#include "cmf/option_records.hpp"
#include "tests/cmf/cmf_model.hpp"

namespace {

// Runs cai1v2 on a small model with two flat status arrays, bigset for what is exogenous and
// subset for what is chosen from it. Component c of variable v is element colbf(v) + c - 1 in
// both. bgcomp and sscomp hold the matching counts for each variable, so a test that changes a
// status by hand must keep the count in step.
class Selection : public ModelTest {
 protected:
  void SetUp() override {
    // Comes first because the array sizes and component counts below are taken from the model it
    // sets up.
    ModelTest::SetUp();
    // The record is global and one test turns its sh0xok on, so each test starts from a cleared
    // one.
    sh0x = Sh0xRecord{};
    bigset.assign(static_cast<std::size_t>(total_components), 'y');
    subset.assign(static_cast<std::size_t>(total_components), 'n');
    bgcomp.assign(6, 0);
    sscomp.assign(6, 0);
    // bigset starts as 'y' throughout, so each variable has as many exogenous components as
    // components.
    for (std::int32_t v = 1; v <= 6; ++v) bgcomp[static_cast<std::size_t>(v - 1)] = jqxqcom1::ncp(v);
  }
  // Status of component c of variable v in bigset (b) or subset (s).
  char& big(std::int32_t v, std::int32_t c) { return bigset[static_cast<std::size_t>(jqxqcom1::colbf(v) + c - 1)]; }
  char& sub(std::int32_t v, std::int32_t c) { return subset[static_cast<std::size_t>(jqxqcom1::colbf(v) + c - 1)]; }
  std::string statuses(std::int32_t v) {
    std::string s;
    for (std::int32_t c = 1; c <= jqxqcom1::ncp(v); ++c) s.push_back(sub(v, c));
    return s;
  }
  // Only the listed components of v are exogenous.
  void exogenous_only(std::int32_t v, const std::vector<std::int32_t>& comps) {
    // Clears the variable before marking the listed components, then sets the count from the
    // length of the list. A number listed twice would therefore make bgcomp too large.
    for (std::int32_t c = 1; c <= jqxqcom1::ncp(v); ++c) big(v, c) = 'n';
    for (const std::int32_t c : comps) big(v, c) = 'y';
    bgcomp[static_cast<std::size_t>(v - 1)] = static_cast<std::int32_t>(comps.size());
  }
  // Calls cai1v2 with the model's tables and returns its doneok. The counts it reports are left in
  // nadd and notnew. By default it chooses exogenous components to be "shocked" with the mark "y",
  // and checks them against bigset.
  bool choose(std::string_view vname, char which, std::vector<std::int32_t> comps, std::string_view newval = "y",
              std::string_view ssdesc = "shocked", bool chkbig = true, bool knowelts = false, bool knowpos = false) {
    using namespace jqxqcom1;
    bool doneok = false;
    std::int32_t vnum = 0;
    // Component numbers are passed behind one filler: {2, 3} becomes {-1, 2, 3} with a count of
    // size() - 1 = 2. The list is taken by value, so the caller's own vector is not changed.
    comps.insert(comps.begin(), -1);  // skcomp 1
    cai1v2(numvc, cview(ncp), var_names(), cview(colbf), "exogenous", ssdesc, total_components, 0, cview(bigset),
           total_components, 0, vview(subset), vname, which, newval, "?", vnum, 40, 1,
           static_cast<std::int32_t>(comps.size()) - 1, cview(comps), chkbig, "y", cview(bgcomp), vview(sscomp), 60,
           nadd, notnew, false, levels_names(), cview(vcnind), nvcstn, cview(vcstn), knowelts, mmnst,
           TextArrayView(stelst), cview(ssz), cview(stadd), static_cast<std::int32_t>(stel.size()), elements(),
           knowpos, 1, 8, doneok, errmes);
    return doneok;
  }
  std::vector<char> bigset, subset;
  std::vector<std::int32_t> bgcomp, sscomp;
  // -1 is no possible count, so a check of these fails if cai1v2 did not set them.
  std::int32_t nadd = -1, notnew = -1;
};

TEST_F(Selection, VariableAndComponentsFromAStatement) {
  ASSERT_TRUE(read("shock QO 1-3 5 = uniform 1 ;\nshock p = uniform 2 ;\nshock c_x 4 = uniform 3 ;"));
  struct Case {
    std::int32_t cmdnum;
    bool levok;
    std::string vnam;
    char which;
    std::vector<std::int32_t> comps;
  };
  // "1-3 5" is spread out to {1, 2, 3, 5} with which = 's'. A variable without numbers gives 'a'
  // and an empty list. The third statement names the variable by its levels name, which is
  // accepted because levok is true.
  const Case cases[] = {{1, false, "QO", 's', {1, 2, 3, 5}}, {2, false, "p", 'a', {}}, {3, true, "c_x", 's', {4}}};
  for (const Case& c : cases) {
    FixedText<15> vnam;
    char which = '?';
    std::vector<std::int32_t> comps(10, 0);
    std::int32_t ncmp = -1, nextp = 0;
    bool isinc = false;
    cmgvcl(c.cmdnum, 6, nextp, text_out(vnam), which, jqxqcom1::numvc, var_names(), cview(jqxqcom1::ncp), c.levok,
           levels_names(), 10, "MMCOMP", vview(comps), ncmp, isinc, kqcm::mmcmch, cview(kqcm::cmch), kqcm::mmcm,
           kqcm::cmst.view(), cview(kqcm::cmen), errmes);
    EXPECT_EQ(vnam.trim_str(), c.vnam);
    EXPECT_EQ(which, c.which);
    // Only the first ncmp entries belong to the answer, and the rest of the ten stay as they were.
    EXPECT_EQ(std::vector<std::int32_t>(comps.begin(), comps.begin() + ncmp), c.comps);
    FixedText<10> word;
    // nextp must be left just behind the variable and its components, where the caller goes on
    // reading. In all three statements the next word there is "=".
    cmgnwc(text_out(word), c.cmdnum, nextp, nextp, 0, errmes);
    EXPECT_EQ(word.trim_str(), "=") << c.vnam;
  }
}

TEST_F(Selection, RefusedStatementVariables) {
  struct Case {
    std::string statement;
    bool levok;
    std::vector<std::string> lines;
  };
  // p has 3 components, so these rows go wrong by value or by form: a duplicate, a range running
  // down, a sign, an exponent, a fraction, or a number too large for 32 bits. The refused number
  // is quoted as typed, and from a range or list only the part at fault is quoted.
  const Case cases[] = {
      {"shock zz = uniform 1 ;", false,
       {" 'zz' is not one of the variables.", " (E-Unknown variable)", "  %% Semantic error in Command file statement number 1 near"}},
      {"shock c_p = uniform 1 ;", true, {" 'c_p' is not one of the variables (linear or levels).", " (E-Unknown variable)"}},
      {"shock p 2 2 = uniform 1 ;", false, {" Number 2 is duplicated.", " (E- can not find components.)"}},
      {"shock p 1 3-2 = uniform 1 ;", false, {" (E- can not find components.)"}},
      // Numbers that are no component numbers, wherever they stand in the list.
      {"shock p -1 = uniform 1 ;", false,
       {" Component numbers of 'p' are whole numbers from 1 to 3, not '-1'.", " (E- can not find components.)",
        "  %% Semantic error in Command file statement number 1 near"}},
      {"shock p +2 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '+2'."}},
      {"shock p 99999999999 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '99999999999'."}},
      {"shock p 1e5 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '1e5'."}},
      {"shock p 1 2e0 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '2e0'."}},
      {"shock p 1,-3 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '-3'."}},
      // Inside a range or a list.
      {"shock p 1-99999999999 = uniform 1 ;", false,
       {"  %% Semantic error in Command file statement number 1 near",
        " Component numbers of 'p' are whole numbers from 1 to 3, not '99999999999'.", " (E- can not find components.)"}},
      {"shock p 1,3e0 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '3e0'."}},
      {"shock p 1 2-2.5 = uniform 1 ;", false, {" Component numbers of 'p' are whole numbers from 1 to 3, not '2.5'."}},
  };
  for (const Case& c : cases) {
    // The row before ended in a stop, so the run state is made fresh before the next statement is
    // read and the model is built again.
    test_support::fresh_run_state();
    ASSERT_TRUE(read(c.statement));
    build_model();
    // Set after build_model() so that it stays in force. Without a levels name c_p, the second row
    // fails in the linear and in the levels table, and its message names both.
    levels[1] = "c_gdp2";  // no levels name c_p
    FixedText<15> vnam;
    char which = '?';
    std::vector<std::int32_t> comps(10, 0);
    std::int32_t ncmp = -1, nextp = 0;
    bool isinc = false;
    EXPECT_EQ(stops([&] {
                cmgvcl(1, 6, nextp, text_out(vnam), which, jqxqcom1::numvc, var_names(), cview(jqxqcom1::ncp),
                       c.levok, levels_names(), 10, "MMCOMP", vview(comps), ncmp, isinc, kqcm::mmcmch,
                       cview(kqcm::cmch), kqcm::mmcm, kqcm::cmst.view(), cview(kqcm::cmen), errmes);
              }),
              1)
        << c.statement;
    for (const auto& l : c.lines) EXPECT_TRUE(said(l)) << l << "\n" << out();
  }
}

TEST_F(Selection, AllComponentsOfAVariable) {
  EXPECT_TRUE(choose("P", 'a', {}));
  // The name was given as "P" and found as p. All three components are exogenous and none was
  // chosen before, so three are added and none is counted as chosen already.
  EXPECT_EQ(statuses(P), "yyy");
  EXPECT_EQ(sscomp[P - 1], 3);
  EXPECT_EQ(nadd, 3);
  EXPECT_EQ(notnew, 0);
  EXPECT_TRUE(said(" (All components of 'p' chosen to be")) << out();
  // Only the exogenous components of a partly exogenous variable are chosen, and listed.
  exogenous_only(QO, {2, 3, 4, 9});
  cap.terminal.clear();
  EXPECT_TRUE(choose("qo", 'a', {}));
  // 'a' means all that may be chosen: the other eight of the twelve components are not exogenous
  // and stay 'n' without causing a refusal.
  EXPECT_EQ(statuses(QO), "nyyynnnnynnn");
  EXPECT_EQ(nadd, 4);
  EXPECT_TRUE(said(" (The following components of 'qo' have been chosen to be")) << out();
  // Neighbouring numbers are written as a range, so 2, 3, 4 and 9 become "2-4, 9".
  EXPECT_TRUE(has_line("  2-4, 9")) << out();
  // When the exogenous components are all the components, the all-components line is written.
  cap.terminal.clear();
  EXPECT_TRUE(choose("kt", 'a', {}));
  EXPECT_TRUE(said(" (All components of 'kt' chosen to be")) << out();
}

TEST_F(Selection, AlreadyChosenComponents) {
  exogenous_only(QO, {2, 3, 4, 9, 10});
  // Two components are marked as chosen beforehand, and sscomp is set to 2 with them, because
  // cai1v2 adds to that count and does not work it out again from subset.
  sub(QO, 3) = sub(QO, 9) = 'y';
  sscomp[QO - 1] = 2;
  EXPECT_TRUE(choose("qo", 's', {2, 3, 4, 9, 10}));
  // Of the five components named, 3 and 9 were chosen already, which leaves three new ones. The
  // total for the variable goes from 2 to 2 + 3 = 5.
  EXPECT_EQ(nadd, 3);
  EXPECT_EQ(notnew, 2);
  EXPECT_EQ(sscomp[QO - 1], 5);
  EXPECT_EQ(statuses(QO), "nyyynnnnyynn");
  EXPECT_TRUE(said(" (2 of these components were already shocked.)")) << out();
}

TEST_F(Selection, RefusedChoicesChangeNothing) {
  exogenous_only(QO, {2, 3});
  // The count and the status are changed together, so that gdp, which has one component, has
  // nothing exogenous left.
  bgcomp[GDP - 1] = 0;
  big(GDP, 1) = 'n';
  struct Case {
    const char* name;
    const char* vname;
    char which;
    std::vector<std::int32_t> comps;
    bool knowelts;
    std::vector<std::string> said;
  };
  // In several rows a valid component comes with the bad one, such as {2, 0} or {2, 5}. These show
  // that the whole list is checked before anything is marked: component 2 must stay 'n' as well.
  const Case cases[] = {
      {"ZeroComponent", "qo", 's', {2, 0}, false, {" Component number 0 chosen is out of range."}},
      {"BeyondTheVariable", "qo", 's', {13}, false, {" Component number 13 chosen is out of range."}},
      {"TooMany", "p", 's', {1, 2, 3, 1}, false,
       {" The number of components nominated (4) is out of range.", " Variable 'p' only has 3 components."}},
      {"NotExogenous", "qo", 's', {2, 5}, false, {" Component number 5 of variable 'qo' is not", "exogenous",
                                                   "  and so it cannot be chosen to be shocked."}},
      {"NotExogenousNamed", "qo", 's', {1}, true, {"qo(\"food\",\"usa\") [this is component number 1] is not"}},
      {"NoneExogenous", "gdp", 'a', {}, false,
       {" No components of 'gdp' are exogenous.", " Hence none can be chosen to be shocked."}},
      {"Unknown", "zz", 'a', {}, false, {" 'zz' is not one of the variables."}},
  };
  ErrorText e;
  for (const Case& c : cases) {
    subset.assign(subset.size(), 'n');
    sscomp.assign(6, 0);
    cap.terminal.clear();
    // With recovery on, a refusal comes back as false and the run goes on, so the arrays can be
    // looked at afterwards. The same choice is made again below with recovery off, where it has to
    // stop the run with 1.
    kqsrec(true, e);
    EXPECT_FALSE(choose(c.vname, c.which, c.comps, "y", "shocked", true, c.knowelts)) << c.name;
    EXPECT_EQ(std::string(subset.begin(), subset.end()), std::string(subset.size(), 'n')) << c.name;
    EXPECT_EQ(sscomp, std::vector<std::int32_t>(6, 0)) << c.name;
    for (const auto& s : c.said) EXPECT_TRUE(said(s)) << c.name << ": " << s << "\n" << out();
    // An unknown name has no variable whose components could be said to be unchanged, so the
    // closing line is not expected for it.
    if (std::string_view(c.name) != "Unknown") {
      EXPECT_TRUE(said(cat_text(" (No change made to components of '", c.vname, "'.)"))) << c.name;
    }
    kqsrec(false, e);
    EXPECT_EQ(stops([&] { choose(c.vname, c.which, c.comps); }), 1) << c.name;
    EXPECT_TRUE(has_line(" (E-Unexpected input in non-recovery mode)")) << c.name;
    // The stop is followed by a fresh run state and a rebuilt model. bigset and bgcomp are members
    // of this fixture, so the settings made before the loop still hold for the next row.
    test_support::fresh_run_state();
    build_model();
  }
}

// A variable with no exogenous component may be named when nothing is to be chosen from it.
TEST_F(Selection, NothingToChooseAllowed) {
  bgcomp[GDP - 1] = 0;
  big(GDP, 1) = 'n';
  // The same choice is refused in the row NoneExogenous above. Two things allow it here: this
  // flag, and, once the flag is off again, the description "summed over" in place of "shocked".
  sh0x.sh0xok = true;
  EXPECT_TRUE(choose("gdp", 'a', {}));
  EXPECT_EQ(nadd, 0);
  EXPECT_TRUE(said(" (Zero components of 'gdp' have been chosen to be")) << out();
  sh0x.sh0xok = false;
  EXPECT_TRUE(choose("gdp", 'a', {}, "y", "summed over"));
  EXPECT_EQ(statuses(GDP), "n");
}

TEST_F(Selection, AdditionalAndTargetShockMarks) {
  sub(P, 1) = 'n';
  sub(P, 2) = 'y';
  sub(P, 3) = 't';
  EXPECT_TRUE(choose("p", 'a', {}, "a"));
  // With the mark "a", a component at 'n' becomes 'N' and one at 'y' or 't' becomes 'A'. One of
  // the three had no mark before, and sscomp grows by one. notnew stays 0, unlike in the target
  // shock below.
  EXPECT_EQ(statuses(P), "NAA");
  EXPECT_EQ(sscomp[P - 1], 1);
  EXPECT_EQ(notnew, 0);
  EXPECT_TRUE(said(" (All components of 'p' chosen to be")) << out();
  EXPECT_TRUE(said("\"ashocked\".)")) << out();
  // A target shock counts earlier additional shocks as chosen already.
  sub(X, 1) = 'a';
  sub(X, 2) = 'n';
  sub(X, 3) = 't';
  cap.terminal.clear();
  EXPECT_TRUE(choose("x", 's', {1, 2, 3}, "t"));
  // The three named components get capital marks, while the fourth was not named and keeps its
  // small 'n'.
  EXPECT_EQ(statuses(X).substr(0, 4), "TNTn");
  EXPECT_EQ(notnew, 2);
  EXPECT_EQ(nadd, 1);
  EXPECT_EQ(sscomp[X - 1], 1);
  EXPECT_TRUE(said("\"tshocked\" :")) << out();
  // Any other status is a program fault.
  sub(X, 5) = 'q';
  EXPECT_EQ(stops([&] { choose("x", 's', {5}, "t"); }), 4);
  EXPECT_TRUE(has_line(" (E-Unexpected SUBSET case 0)")) << out();
}

TEST_F(Selection, RefusalPointsAtTheStatement) {
  // The statement has to be in the store, because the refusal shows statement 1 with a marker
  // under it. The last argument of choose() says that the place in the statement is known.
  ASSERT_TRUE(read("shock p 7 = uniform 1 ;"));
  ErrorText e;
  kqscmf(true, e);
  kqsrec(true, e);
  EXPECT_FALSE(choose("p", 's', {7}, "y", "shocked", true, false, true));
  EXPECT_TRUE(has_line("  %% Semantic error in Command file statement number 1 near")) << out();
  EXPECT_TRUE(has_line("          ?")) << out();
}

TEST_F(Selection, ProgramFaults) {
  struct Case {
    char which;
    std::string ssdesc;
    const char* line;
  };
  // Neither fault can come from a user's text: a selector other than 's' or 'a', and a description
  // of 81 characters, too long for the message buffer. So both stop with 4, not with the 1 of an
  // input error.
  const Case cases[] = {{'x', "shocked", " (E-Unexpected WHICH)"},
                        {'a', std::string(81, 'd'), " (E-SSDSC2 not long enough)"}};
  for (const Case& c : cases) {
    EXPECT_EQ(stops([&] { choose("p", c.which, {}, "y", c.ssdesc); }), 4);
    EXPECT_TRUE(has_line(c.line)) << out();
    test_support::fresh_run_state();
    build_model();
  }
}

// The name index gives what the search of the table gives: the first name equal ignoring case and
// trailing blanks (a blank name matching a blank entry), levels names in their own table; it serves
// only the tables it was built on, and only while it lives, the innermost of nested ones.
TEST(IndexedNames, SameVariablesAsTheSearch) {
  const std::vector<FixedText<15>> names{"QO", "p", "P", "x", "", "x_1"};
  const std::vector<FixedText<15>> levels{"c_qo", "c_p", "c_P", "C_X", "c_b", "c_x"};
  const TextArrayView nv{std::span<const FixedText<15>>(names)}, lv{std::span<const FixedText<15>>(levels)};
  // A copy with equal names at another address. It shows that the index goes by which table it is
  // given, not by what the table holds.
  const std::vector<FixedText<15>> other(names);
  const TextArrayView ov{std::span<const FixedText<15>>(other)};
  // An empty optional means that no index serves this table and the caller has to search it. That
  // differs from 0, which means that the index was used and the name is not there.
  EXPECT_EQ(IndexedVariableNames::find("p", 6, nv), std::nullopt);
  {
    const IndexedVariableNames index(6, nv, lv);
    struct Case {
      // "P" gives 2 because entry 2, "p", comes before the "P" of entry 3. In the same way "c_x"
      // finds the "C_X" of entry 4 among the levels names, not entry 6.
      std::string_view name;
      std::int32_t in_names, in_levels;
    } cases[] = {{"qo", 1, 0},  {"Qo   ", 1, 0}, {"P", 2, 0},     {"p", 2, 0},   {"c_x", 0, 4},
                 {"x_1", 6, 0}, {" ", 5, 0},     {"", 0, 0},      {"zz", 0, 0},  {"c_p", 0, 2},
                 {"x ", 4, 0},  {"QO_", 0, 0},   {"c_qo  ", 0, 1}};
    for (const Case& c : cases) {
      EXPECT_EQ(IndexedVariableNames::find(c.name, 6, nv), c.in_names) << c.name;
      EXPECT_EQ(IndexedVariableNames::find(c.name, 6, lv), c.in_levels) << c.name;
      // The search the index stands in for.
      std::int32_t searched = 0;
      // Runs from the last name to the first, so the value left at the end is the lowest number
      // that matches.
      for (std::int32_t v = 6; v >= 1; --v) {
        bool same = false;
        ErrorText e;
        icceq2(c.name, nv(v), same, e);
        if (same) searched = v;
      }
      EXPECT_EQ(searched, c.in_names) << c.name;
    }
    // Another table, or the same with another count, is searched as before.
    EXPECT_EQ(IndexedVariableNames::find("p", 6, ov), std::nullopt);
    EXPECT_EQ(IndexedVariableNames::find("p", 5, nv), std::nullopt);
    {
      // While the inner index lives it hides the outer one completely: the outer table is not
      // served either, although its index still exists. The end of this block brings the outer one
      // back.
      const IndexedVariableNames inner(6, ov, TextArrayView());
      EXPECT_EQ(IndexedVariableNames::find("x", 6, ov), 4);
      EXPECT_EQ(IndexedVariableNames::find("x", 6, nv), std::nullopt);
    }
    EXPECT_EQ(IndexedVariableNames::find("x", 6, nv), 4);
  }
  EXPECT_EQ(IndexedVariableNames::find("x", 6, nv), std::nullopt);
}

// Many names, so that keys share slots and probes run on, past the table's end too: every name,
// its other-case spelling, a trailing blank and a name not in the table find what the search finds,
// the first of names equal but for case included.
TEST(IndexedNames, ManyNamesAsTheSearch) {
  std::vector<FixedText<15>> names;
  for (std::int32_t k = 1; k <= 3000; ++k)
    names.emplace_back(k % 7 == 0 ? cat_text("V", std::to_string(k / 7)) : cat_text("v", std::to_string(k)));
  names.emplace_back("");
  names.emplace_back("   ");
  const auto n = static_cast<std::int32_t>(names.size());
  const TextArrayView nv{std::span<const FixedText<15>>(names)};
  // Plain search from the front with icceq2, the comparison the index must agree with. It gives 0
  // when no name is equal.
  const auto searched = [&](std::string_view name) {
    for (std::int32_t v = 1; v <= n; ++v) {
      bool same = false;
      ErrorText e;
      icceq2(name, nv(v), same, e);
      if (same) return v;
    }
    return 0;
  };
  const IndexedVariableNames index(n, nv, TextArrayView());
  std::int32_t found = 0;
  // Goes on past 3000 and also starts at 0, so numbers that are not in the table are looked up
  // too.
  for (std::int32_t k = 0; k <= 3100; ++k) {
    const std::string digits = std::to_string(k);
    for (const std::string& name : {"v" + digits, "V" + digits, "v" + digits + " ", "w" + digits}) {
      const std::int32_t v = searched(name);
      EXPECT_EQ(IndexedVariableNames::find(name, n, nv), v) << name;
      found += v != 0;
    }
  }
  // Entries 3001 and 3002 are both blank, and the first of them is the answer.
  EXPECT_EQ(IndexedVariableNames::find(" ", n, nv), 3001);
  // Guards against a loop that agrees only because nothing is found. 3000 - 428 = 2572 names have
  // a small v. Of V1 to V428 only the 61 multiples of 7 are new, which makes 2633. Each is found
  // in three spellings, and the "w" names are never found.
  EXPECT_EQ(found, 3 * 2633);  // the distinct names among the 3,000
}

}  // namespace
