// Tests of the closure statements of the Command file: the closure they build in file order, swaps,
// value-file items from header array and text files, their refusals with their exit status, and
// the closure-only check that lets a refusal go on.
#include "cmf/enincf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/encksw.hpp"
#include "cmf/kqcm.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "tests/cmf/closure_fixture.hpp"

namespace {

using V = std::vector<std::int32_t>;

class ClosureStatements : public ClosureTest {
 protected:
  // Reads text as the Command file and applies its closure statements to a new closure (or, with
  // hvclos, to the one in exog/exlst); returns the exit status (-1 when it returns).
  int run(const std::string& text, bool hvclos = false) {
    EXPECT_TRUE(read(text)) << out();
    if (!hvclos) fresh_closure();
    if (!hvclos && list_room < 40) {
      cl.mmlist = list_room;
      cl.exlst = room_of(exlst, list_room);
      cl.endlst = room_of(endlst, list_room);
    }
    comps.assign(20, -7);
    comp2.assign(20, -7);
    cap.terminal.clear();
    errmes = "";
    return stops([&] {
      enincf(m, ncol, std::as_const(jqxqcom1::colbf).view(), ncol, 0, closure_fixture::vview(subset), comp_room,
             "MMCOMP", 0, room_of(comps, comp_room), room_of(comp2, comp_room), cl, 78, hvclos, errmes);
    });
  }
  // The first n entries of v: the entries past them show a write beyond the capacity.
  static FArrayView<std::int32_t, 1> room_of(std::vector<std::int32_t>& v, std::int32_t n) {
    return FArrayView<std::int32_t, 1>(v.data(), {FBounds{1, n}});
  }
  static bool untouched_past(const std::vector<std::int32_t>& v, std::int32_t n, std::int32_t fill) {
    return std::all_of(v.begin() + n, v.end(), [fill](std::int32_t e) { return e == fill; });
  }
  // Writes the real values under header VALS (and a 5-value header FIVE) of a header array file;
  // VALS is 2 x 3, another shape than the 3 x 2 of x: only the count matters.
  void write_values(const std::string& name, const std::vector<float>& values) {
    const std::int32_t u = new_ha_file(name);
    if (u == 0) return;
    putrv(u, "VALS", values, static_cast<std::int32_t>(values.size()), 1, 2, 3, "closure values", errmes);
    const std::vector<float> five{1, 2, 3, 4, 5};
    putrv(u, "FIVE", five, 5, 1, 5, 1, "five values", errmes);
    clnwhf(u, "keep", errmes);
  }
  std::vector<std::int32_t> comps, comp2;
  std::int32_t list_room = 40, comp_room = 20;  // capacities of the closure lists and the component work lists
};

// The flags of the 19 components: x (6), y (2), a (6), p, q, u1, u2, u3.
TEST_F(ClosureStatements, ClosuresInFileOrder) {
  struct Case {
    const char* text;
    const char* flags;
    V exlst;
  } cases[] = {
      {"exogenous a ; rest endogenous ;", "nnnnnnnnxxxxxxnnnnn", {}},
      {"exogenous x 1-2 4 y ; rest endogenous ;", "xxnxnnxxnnnnnnnnnnn", {1, 2, 4}},
      {"exogenous x(\"c1\",REG) a(COM,\"r2\") ; rest endogenous ;", "xnnxnnnnnnnxxxnnnnn", {1, 4, 4, 5, 6}},
      {"exogenous c_y p ; rest endogenous ;", "nnnnnnxxnnnnnnxnnnn", {}},
      // A later statement wins, whatever its kind.
      {"exogenous x ; endogenous x 2 ; rest exogenous ;", "xnxxxxxxxxxxxxxxxxx", {1, 3, 4, 5, 6}},
      {"rest endogenous ; exogenous p q ;", "nnnnnnnnnnnnnnxxnnn", {}},
      {"endogenous y ; rest exogenous ; swap p = y 2 ; endogenous u1 ;", "xxxxxxnxxxxxxxnxnxx", {2}},
      // One variable named in statements of every kind, its names in other cases.
      {"rest endogenous ; exogenous X 2 ; exogenous x 4 ; swap x 2 = p ; endogenous X 4 ; exogenous C_Y 1 ;",
       "nnnnnnxnnnnnnnxnnnn", {1}},
      // Items before and after "rest" on one variable: the counts the rest statement leaves are those taken on.
      {"exogenous x 1 ; rest endogenous ; endogenous x 1 ; exogenous x 2-3 a 2 ; endogenous x 3 ;",
       "nxnnnnnnnxnnnnnnnnn", {2, 2}},
      // An exogenous statement without items changes nothing.
      {"exogenous ; exogenous u3 ; rest endogenous ;", "nnnnnnnnnnnnnnnnnnx", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text), -1) << c.text << terminal();
    EXPECT_EQ(flags(), c.flags) << c.text;
    EXPECT_EQ(ex_list(), c.exlst) << c.text;
    // Counts agree with the flags and both lists cover the closure.
    std::int32_t tx = 0;
    for (std::int32_t v = 1; v <= 8; ++v) {
      EXPECT_EQ(exog[v - 1] + endog[v - 1], m.ncomp(v)) << c.text;
      tx += exog[v - 1];
    }
    EXPECT_EQ(tx, static_cast<std::int32_t>(std::count(subset.begin(), subset.end(), 'x'))) << c.text;
    EXPECT_TRUE(shown("(Finished specifying closure.)")) << c.text;
    for (std::int32_t i = 1; i <= kqcm::ncm; ++i) EXPECT_LT(kqcm::cmst(i), 0) << c.text << " statement " << i;
  }
}

TEST_F(ClosureStatements, ListsOfPartlyChosenVariables) {
  ASSERT_EQ(run("exogenous x 2 5 a ; endogenous a 3 ; rest endogenous ;"), -1) << terminal();
  EXPECT_EQ(exog, (V{2, 0, 5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(endog, (V{4, 2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(ex_list(), (V{2, 5, 1, 2, 4, 5, 6}));
  EXPECT_EQ(end_list(), (V{1, 3, 4, 6, 3}));
}

TEST_F(ClosureStatements, RefusalsAndTheirStatus) {
  struct Case {
    const char* text;
    const char* report;
    const char* code;
  } cases[] = {
      {"exogenous p ; exogenous p ; rest endogenous ;", "Some components of 'p' have been specified more than once.",
       "E-NOTNEW > 0 after CHAI1V called."},
      {"rest endogenous ; endogenous y ;", "have been specified more than once.", "E-NOTNEW > 0 after CHAI1V called."},
      {"exogenous x 1 2 3 ; exogenous x 3 ;", "(1 of these components were already exogenous.)",
       "E-NOTNEW > 0 after CHAI1V called."},
      {"exogenous zz ; rest endogenous ;", "is not one of the variables", "E-Unknown variable"},
      // A number that is no component number is refused, not read as all components and a next item.
      {"exogenous x 1 ; exogenous x -1 ; rest endogenous ;", "Component numbers of 'x' are whole numbers from 1 to 6, not '-1'.",
       "E- can not find components."},
      {"exogenous x 99999999999 ; rest endogenous ;", "not '99999999999'.", "E- can not find components."},
      {"exogenous x 1-99999999999 ; rest endogenous ;", "Component numbers of 'x' are whole numbers from 1 to 6, not '99999999999'.",
       "E- can not find components."},
      {"exogenous x (COM,REG) ; rest endogenous ;", "Variable name expected immediately before '('.",
       "E-No variable name before '('"},
      {"exogenous p x ;", "not been specified exogenous or endogenous:",
       "E-not all variables specified exogenous or endogenous"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text), 1) << c.text;
    EXPECT_NE(terminal().find(c.report), std::string::npos) << c.text << "\n" << terminal();
    EXPECT_NE(terminal().find(cat_text("(", c.code, ")")), std::string::npos) << c.text << "\n" << terminal();
  }
}

TEST_F(ClosureStatements, CompletenessTable) {
  ASSERT_EQ(run("exogenous p x 1 ; endogenous a 2-6 ;"), 1);
  const char* lines[] = {
      "   Variable              Exog        Endog       Unspecified  Total",
      "    x                      1           0           5           6",
      "    y                      0           0           2           2",
      "    a                      0           5           1           6",
      "    q                      0           0           1           1",
  };
  for (const char* l : lines) EXPECT_TRUE(shown(l)) << l << "\n" << terminal();
  EXPECT_FALSE(shown("    p                      1           0           0           1"));
  EXPECT_NE(terminal().find("? Maybe put \"rest endogenous ;\" in Command file?"), std::string::npos);
  // A 15-character name shows its first 12 characters.
  jqxqcom1::vcnam(U3) = "abcdefghijklmno";
  ASSERT_EQ(run("exogenous p ;"), 1);
  EXPECT_TRUE(shown("    abcdefghijkl           0           0           1           1")) << terminal();
}

TEST_F(ClosureStatements, ArgumentsWithoutSetInformation) {
  m.ssinav = false;
  EXPECT_EQ(run("exogenous x(COM,\"r1\") ; rest endogenous ;"), 1);
  EXPECT_TRUE(shown("Cannot process 'x(COM,\"r1\")'.")) << terminal();
  EXPECT_NE(terminal().find("(E-Set or variable info not available)"), std::string::npos);
}

TEST_F(ClosureStatements, Swaps) {
  struct Case {
    const char* text;
    int status;
    const char* flags;  // after a swap that is carried out
    std::vector<const char*> lines;
  } cases[] = {
      {"exogenous a ; rest endogenous ; swap a = x ;", -1, "xxxxxxnnnnnnnnnnnnn",
       {" (Swapped 6 component(s) of 'a' and 'x'.)"}},
      {"exogenous x ; rest endogenous ; swap x(\"c1\",REG) = a 1 2 ;", -1, "nxxnxxnnxxnnnnnnnnn",
       {" (Swapped 2 component(s) of 'x' and 'a'.)"}},
      {"exogenous y ; rest endogenous ; swap c_y = x 1 2 ;", -1, "xxnnnnnnnnnnnnnnnnn",
       {" (Swapped 2 component(s) of 'y' and 'x'.)"}},
      {"exogenous y ; rest endogenous ; swap y = x 1-3 ;", 1, nullptr,
       {" Number of components to be swapped between 'y'", " This is because the number of swap components (2) of  on the left hand side",
        " is not equal to the number (3) on the right hand side."}},
      {"exogenous x 1 ; rest endogenous ; swap x 1 2 = y ;", 1, nullptr,
       {" x(\"c1\",\"r1\") [this is component number 1] and", "   [First is exogenous while the second is endogenous.]"}},
      {"exogenous y a 1 2 ; rest endogenous ; swap y = a 1 2 ;", 1, nullptr,
       {" a(\"c1\",\"r1\") [this is component number 1] on the RHS side of the",
        "  components on the LHS of the swap statement, namely exogenous.",
        "  [Those on RHS should be of opposite type from those on LHS.]"}},
      {"swap y = a 1 2 ; rest endogenous ;", 1, nullptr,
       {" y(\"r1\") [this is component number 1] on the LHS of the swap",
        "  statement has not been specified as exogenous or endogenous.",
        "  [Remember that the order of exog/endog/swap statements is important.]"}},
      {"exogenous y ; rest endogenous ; swap p 1 2 = y ;", 1, nullptr,
       {" Swap of components of variables 'p' and 'y' failed because:",
        " The number of swap components (2) of 'p' is greater than",
        " the total number of components of 'p', (1)."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.text), c.status) << c.text << "\n" << terminal();
    if (c.flags) {
      EXPECT_EQ(flags(), c.flags) << c.text;
    }
    for (const char* l : c.lines) EXPECT_TRUE(shown(l)) << c.text << "\n[" << l << "]\n" << terminal();
    if (c.status == 1) {
      EXPECT_TRUE(shown("(E-Swap failed)")) << c.text;
    }
    if (std::string_view(c.text).starts_with("swap")) {
      EXPECT_NE(terminal().find("[TopicID:kqd3.5.2.4]"), std::string::npos) << terminal();
    }
  }
}

TEST_F(ClosureStatements, SwapReportsWithoutSetInformation) {
  m.ssinav = false;
  EXPECT_EQ(run("exogenous x 1 ; rest endogenous ; swap x 1 2 = y ;"), 1);
  EXPECT_TRUE(shown(" Component numbers 1 and 2 of x")) << terminal();
  EXPECT_EQ(run("swap y = a 1 2 ; rest endogenous ;"), 1);
  EXPECT_TRUE(shown(" Component number 1 of y on the LHS of the swap")) << terminal();
}

TEST_F(ClosureStatements, SwapOfNothingAndEnchvc) {
  ASSERT_EQ(run("exogenous y ; rest endogenous ;"), -1);
  const V none{0};
  const std::string before = flags();
  encksw(20, "y", 0, closure_fixture::cview(none), 0, "x", 0, closure_fixture::cview(none), 0,
         std::as_const(jqxqcom1::colbf).view(), m, cl.endog, cl.exog, ncol, 0, closure_fixture::vview(subset), 1, 1,
         errmes);
  EXPECT_EQ(flags(), before);
  EXPECT_TRUE(shown(" (Swapped 0 component(s) of 'y' and 'x'.)"));
  // A name that is no variable (the statement reader refuses it first in a Command file).
  EXPECT_EQ(stops([&] {
              encksw(20, "zz", 0, closure_fixture::cview(none), -1, "x", 0, closure_fixture::cview(none), -1,
                     std::as_const(jqxqcom1::colbf).view(), m, cl.endog, cl.exog, ncol, 0,
                     closure_fixture::vview(subset), 1, 1, errmes);
            }),
            1);
  EXPECT_TRUE(shown(" There is no variable called 'zz'.")) << terminal();
  EXPECT_EQ(flags(), before);
  // All components of a variable at once move their count between the kinds.
  std::vector<char> env(6, 'x');
  std::int32_t ex = 6, en = 0;
  enchvc('n', 20, 0, closure_fixture::cview(none), -1, 6, 0, 6, closure_fixture::vview(env), ex, en, errmes);
  EXPECT_EQ(std::string(env.begin(), env.end()), "nnnnnn");
  EXPECT_EQ(ex, 0);
  EXPECT_EQ(en, 6);
}

TEST_F(ClosureStatements, ValueFileItems) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  write_values("v.har", {0.0f, -0.0f, 1.5f, -2.0f, nan, 0.0f});
  struct Case {
    const char* test;
    V exlst;
  } cases[] = {{"zero", {1, 2, 6}}, {"nonzero", {3, 4, 5}}, {"POSITIVE", {3}}, {"negative", {4}}};
  for (const Case& c : cases) {
    const std::string text = cat_text("exogenous x = ", c.test, " value on file v.har header \"VALS\" ;\nrest endogenous ;");
    ASSERT_EQ(run(text), -1) << text << terminal();
    EXPECT_EQ(ex_list(), c.exlst) << c.test;
  }
  // A plain item before the value-file item of the same statement is applied first.
  ASSERT_EQ(run("exogenous p x = zero value on file v.har header \"VALS\" ; rest endogenous ;"), -1) << terminal();
  EXPECT_EQ(flags(), "xxnnnxnnnnnnnnxnnnn");
  // No component passes: nothing changes.
  write_values("pos.har", {1, 2, 3, 4, 5, 6});
  ASSERT_EQ(run("endogenous x = negative value on file pos.har header \"VALS\" ; rest exogenous ;"), -1);
  EXPECT_TRUE(shown(" (No components of 'x' set endogenous.)")) << terminal();
  EXPECT_EQ(flags(), std::string(19, 'x'));
}

TEST_F(ClosureStatements, ValueFileRefusals) {
  write_values("v.har", {0, 1, 0, 1, 0, 1});
  struct Case {
    const char* item;
    const char* report;
    const char* code;
  } cases[] = {
      {"x = zero value on file v.har header \"FIVE\" ;", " Expected 6 values but found 5.",
       "E-Unexpected amount of data on closure values file"},
      {"x = zero value on file v.har header \"VALSX\" ;", "but found header 'VALSX'.", "E-Header is too long"},
      {"x = zero value on file v.har header VALS ;", "but found VALS", "E-Unexpected header"},
      {"x = zero value on file v.har header \"\" ;", "but found \"\"", "E-Unexpected header"},
      {"x = small value on file v.har ;", "'negative' but found 'small'.", "E-Expected zero/nonzero etc"},
      {"x = zero value on file v.har headr \"VALS\" ;", "but found \"headr\".", "E-Expected \"header\" or \";\""},
      {"c_x = zero value on file v.har header \"VALS\" ;", "%% Unknown variable 'c_x'.", "E-Unknown variable"},
      {"x = zero value on file none.har header \"VALS\" ;", "", "E-Closure values file not opened"},
      {"x = zero values on file v.har header \"VALS\" ;", "Expected 'value' but found 'values'",
       "E-Error in Command file statement"},
  };
  for (const Case& c : cases) {
    const std::string text = cat_text("exogenous ", c.item, " rest endogenous ;");
    EXPECT_EQ(run(text), 1) << text;
    EXPECT_NE(terminal().find(c.report), std::string::npos) << text << "\n" << terminal();
    EXPECT_NE(terminal().find(cat_text("(", c.code, ")")), std::string::npos) << text << "\n" << terminal();
  }
}

TEST_F(ClosureStatements, ValueFileNamesAreUsedAsGiven) {
  // A name with blanks and shell characters is one file name, opened as it stands.
  write_values("my $(touch pwned) v.har", {1, 0, 0, 0, 0, 1});
  ASSERT_EQ(run("exogenous x = nonzero value on file \"my $(touch pwned) v.har\" header \"VALS\" ;\nrest endogenous ;"),
            -1)
      << terminal();
  EXPECT_EQ(ex_list(), (V{1, 6}));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
  // "<cmf>" stands for the Command file's name without ".cmf".
  write_values("run-v.har", {0, 0, 1, 0, 0, 0});
  kqbas1_variables::cmdfil = "run.cmf";
  ASSERT_EQ(run("exogenous x = positive value on file <cmf>-v.har header \"VALS\" ;\nrest endogenous ;"), -1)
      << terminal();
  EXPECT_EQ(ex_list(), (V{3}));
  kqbas1_variables::cmdfil = "run.txt";
  EXPECT_EQ(run("exogenous x = positive value on file <cmf>-v.har header \"VALS\" ;\nrest endogenous ;"), 1);
  EXPECT_NE(terminal().find("(E-<cmf> replacement not allowed here)"), std::string::npos) << terminal();
}

TEST_F(ClosureStatements, ValueFileInTextForm) {
  make_file("v.txt", "6 real ;\n0 2 0\n3 0 -1\n");
  ASSERT_EQ(run("exogenous x = positive value on file v.txt ; rest endogenous ;"), -1) << terminal();
  EXPECT_EQ(ex_list(), (V{2, 4}));
  make_file("short.txt", "6 real spreadsheet ;\n0 2 0\n");
  EXPECT_EQ(run("exogenous x = positive value on file short.txt ; rest endogenous ;"), 1);
  EXPECT_NE(terminal().find("(E-Error reading closure values file)"), std::string::npos) << terminal();
  // Sizes whose product passes 8 bytes (2^64 would wrap to 0): the count saturates and matches no
  // variable's.
  make_file("huge.txt", "65536 65536 65536 65536 real ;\n0 2 0\n");
  EXPECT_EQ(run("exogenous x = positive value on file huge.txt ; rest endogenous ;"), 1);
  EXPECT_NE(terminal().find(" Expected 6 values but found 1099511627776."), std::string::npos) << terminal();
  EXPECT_NE(terminal().find("(E-Unexpected amount of data on closure values file)"), std::string::npos) << terminal();
}

TEST_F(ClosureStatements, ModifyingAClosureReadFromAFile) {
  // The closure read: x, y exogenous, the rest endogenous.
  fresh_closure();
  exog = {6, 2, 0, 0, 0, 0, 0, 0};
  endog = {0, 0, 6, 1, 1, 1, 1, 1};
  ASSERT_EQ(run("exogenous y ; rest exogenous ; swap x 1 = p ;", true), -1) << terminal();
  EXPECT_EQ(flags(), "nxxxxxxxnnnnnnxnnnn");
  EXPECT_TRUE(shown(" (2 of these components were already exogenous.)")) << terminal();
  // The "rest" statement is left untaken.
  EXPECT_GT(kqcm::cmst(2), 0);
}

TEST_F(ClosureStatements, ClosureOnlyCheckGoesOn) {
  termination_types::activate_error_handling("xqvqen1clos");
  // An unknown variable drops the rest of its statement; a repeat goes on with the next item.
  EXPECT_EQ(run("exogenous zz p ; exogenous q ; exogenous q u1 ; rest endogenous ;"), -1) << terminal();
  EXPECT_EQ(errmes.trimmed(), "E-Unknown variable");
  EXPECT_EQ(flags(), "nnnnnnnnnnnnnnnxxnn");
  EXPECT_TRUE(shown("(Finished specifying closure.)"));
  // An incomplete closure: the lists hold the components specified.
  EXPECT_EQ(run("exogenous p x 1 ; endogenous a ;"), -1);
  EXPECT_EQ(errmes.trimmed(), "E-not all variables specified exogenous or endogenous");
  EXPECT_EQ(ex_list(), (V{1}));
  EXPECT_EQ(exog, (V{1, 0, 0, 1, 0, 0, 0, 0}));
  EXPECT_EQ(endog, (V{0, 0, 6, 0, 0, 0, 0, 0}));
  // A refused swap changes nothing.
  EXPECT_EQ(run("exogenous y ; rest endogenous ; swap y = x 1-3 ; swap y = x 1 2 ;"), -1);
  EXPECT_EQ(errmes.trimmed(), "E-Swap failed");
  EXPECT_EQ(flags(), "xxnnnnnnnnnnnnnnnnn");
  termination_types::deactivate_error_handling("xqvqen1clos");
}

// Under the closure-only check a full list stops the run and the stop returns: the statements go on
// without a write past the list.
TEST_F(ClosureStatements, ClosureOnlyCheckFullListsHoldTheirRoom) {
  struct Case {
    const char* text;
    std::int32_t lists, comps;
    const char* name;
  } cases[] = {
      {"exogenous x 1-3 ; rest endogenous ;", 2, 20, "MMLIST"},
      {"exogenous x 1 2 a 1-4 ; rest endogenous ;", 3, 20, "MMLIST"},
      {"exogenous x(COM,REG) ; rest endogenous ;", 40, 3, "MMCOMP"},
  };
  termination_types::activate_error_handling("xqvqen1clos");
  for (const Case& c : cases) {
    list_room = c.lists;
    comp_room = c.comps;
    EXPECT_EQ(run(c.text), -1) << c.text << terminal();
    EXPECT_EQ(errmes.trimmed(), "E-Parameter value problem") << c.text;
    EXPECT_NE(terminal().find(cat_text("(Parameter problem with '", c.name, "'.)")), std::string::npos)
        << c.text << terminal();
    EXPECT_LE(cl.texlst, c.lists) << c.text;
    EXPECT_LE(cl.tndlst, c.lists) << c.text;
    EXPECT_TRUE(untouched_past(exlst, c.lists, -1)) << c.text;
    EXPECT_TRUE(untouched_past(endlst, c.lists, -1)) << c.text;
    EXPECT_TRUE(untouched_past(comps, c.comps, -7)) << c.text;
  }
  termination_types::deactivate_error_handling("xqvqen1clos");
}

TEST_F(ClosureStatements, CmusckFindsClosureStatements) {
  struct Case {
    const char* text;
    bool found;
  } cases[] = {{"take closure from environment file e ; exogenous p ;", true},
               {"take closure from environment file e ; swap p = q ;", true},
               {"take closure from environment file e ; rest endogenous ;", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(read(c.text));
    cap.terminal.clear();
    bool found = !c.found;
    cmusck(found, "take closure from...", errmes);
    EXPECT_EQ(found, c.found) << c.text;
    EXPECT_EQ(shown(" 'take closure from...' cannot be used with statements: "), c.found) << terminal();
  }
}

}  // namespace
