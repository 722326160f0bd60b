// Tests of component lists: numbers and ranges over one or several pieces with their marked
// messages and counts, capacity failures, and the components that argument lists select.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/run/kqrun.hpp"
#include "cmf/cmcomps.hpp"
#include "tests/cmf/cmf_model.hpp"

namespace {

// Checks how text becomes component numbers, first as plain integers and ranges through clcmp and
// clcmp2, then as argument lists through clas and clcmpa. The number cases are rows of a table,
// each a sequence of pieces fed to the reader with the same output variables, so counts and flags
// build up from piece to piece. The selection tests parse a list with clas, pass its arguments to
// clcmpa and compare the component numbers with the small model. Refusals appear either as a false
// flag with a message or as a stop, depending on the recovery setting.
struct Piece {
  const char* action;
  std::string text;
};

// One row of the table: the pieces to feed, the rule that ends the list, and what must come out.
struct NumbersCase {
  const char* name;
  std::vector<Piece> pieces;
  // Exactly one ending rule applies in each row: a nonzero ntot, endni or endsco. A call that
  // combines them is stopped, as NumbersBeyondCapacity shows.
  std::int32_t ntot;
  // endni ends the list at the first thing that is not an integer, endsco at a semicolon. dupok
  // lets a number occur twice.
  bool endni, endsco, dupok;
  std::vector<std::int32_t> comps;  // the entries after skip
  // isinc means strictly increasing: 3 3 is not, even where duplicates are allowed. It is compared
  // only when ok is true.
  bool ok, isinc, fndend;
  std::int32_t endpos;              // checked when fndend
  // The three lines are the input, a '?' under the offending character, and the message.
  std::vector<std::string> marked;  // the last three terminal lines (empty: none), or
  std::string said;                 // a text the output holds
};

// A refused list keeps what was written before the error: "1-3,,4" leaves 1, 2, 3 and marks the
// second comma. A duplicate is still written, so "4 2-5" leaves 4, 2, 3, 4, 5, while the backwards
// range "5-2" leaves nothing. In the first row endpos is 3, the place of '=' within the last piece
// and not within the joined text. A tab in the input is repeated in the mark line so that the '?'
// stays aligned.
const NumbersCase numbers_cases[] = {
    {"EndsAtNonInteger", {{"s", "1-5,7"}, {"c", "9 ="}}, 0, true, false, false, {1, 2, 3, 4, 5, 7, 9}, true, true,
     true, 3, {}, ""},
    {"Duplicated", {{"w", "3 3"}}, 0, true, false, false, {3, 3}, false, false, false, 0,
     {"3 3", "  ?", " Number 3 is duplicated."}, ""},
    {"DuplicateAllowed", {{"w", "3 3"}}, 0, true, false, true, {3, 3}, true, false, false, 0, {}, ""},
    {"RangeBackwards", {{"w", "5-2"}}, 0, true, false, false, {}, false, true, false, 0,
     {"5-2", "  ?", " Input of the form M - N is only accepted if M is less than or equal to N."}, ""},
    {"RepeatInRange", {{"w", "4 2-5"}}, 0, true, false, false, {4, 2, 3, 4, 5}, false, false, false, 0,
     {"4 2-5", "    ?", " Number 4 is duplicated."}, ""},
    {"TwoCommas", {{"w", "1-3,,4"}}, 0, true, false, false, {1, 2, 3}, false, true, false, 0,
     {"1-3,,4", "    ?", " Expecting an integer."}, ""},
    {"CommaAfterRange", {{"w", "1-3,4"}}, 0, true, false, false, {1, 2, 3, 4}, true, true, false, 0, {}, ""},
    {"BlankAfterRange", {{"w", "1-3 4"}}, 0, true, false, false, {1, 2, 3, 4}, true, true, false, 0, {}, ""},
    {"CommaBeforeNumber", {{"w", ",2"}}, 0, false, true, false, {}, false, true, false, 0,
     {",2", "?", " Expecting an integer."}, ""},
    {"WordAfterRange", {{"w", "1-3 x"}}, 0, false, true, false, {1, 2, 3}, false, true, false, 0,
     {"1-3 x", "    ?", " Expecting ',' or an integer."}, ""},
    // The third number is counted but not written.
    {"MoreThanCount", {{"w", "1 2 3"}}, 2, false, false, false, {1, 2, -7}, false, true, true, 0, {},
     " Expected 2 integers but found 3."},
    {"CountByNumbers", {{"s", ""}, {"c", "1 2"}}, 2, false, false, false, {1, 2}, true, true, true, 0, {}, ""},
    {"CountByRange", {{"s", ""}, {"c", "1-2"}}, 2, false, false, false, {1, 2}, true, true, false, 0, {}, ""},
    {"FewerThanCount", {{"s", "4"}, {"e", "6"}}, 3, false, false, false, {4, 6}, false, true, false, 0, {},
     " Expected 3 integers but found 2."},
    {"EndsAtSemicolon", {{"w", "1 2;"}}, 0, false, true, false, {1, 2}, true, true, true, 5, {}, ""},
    {"RangeOpenAtSemicolon", {{"w", "1 -;"}}, 0, false, true, false, {}, false, true, false, 0,
     {"1 -;", "   ?", " Expecting an integer."}, ""},
    {"RangeOpenAtEnd", {{"w", "4-"}}, 0, true, false, false, {}, false, true, false, 0,
     {"4-", " ?", " Expecting an integer."}, ""},
    {"SignIsNoInteger", {{"w", "+5"}}, 0, true, false, false, {}, true, true, true, 1, {}, ""},
    {"TabBeforeWord", {{"w", "1\t1"}}, 0, true, false, false, {1, 1}, false, false, false, 0,
     {"1\t1", " \t?", " Number 1 is duplicated."}, ""},
};

class Numbers : public CmfTest, public ::testing::WithParamInterface<NumbersCase> {};

TEST_P(Numbers, ListedOrMarked) {
  const NumbersCase& c = GetParam();
  // The -7 fill shows which entries were written; with skip at 2 the list may use the remaining
  // 18.
  std::vector<std::int32_t> comp(20, -7);
  const std::int32_t skip = 2;
  // These live outside the loop because later pieces continue from them. The count starts at -1,
  // so the first piece, "s" or "w", has to reset it.
  std::int32_t nsofar = -1, endpos = 0;
  bool ok = false, isinc = false, fndend = false;
  cap.terminal.clear();
  for (const Piece& p : c.pieces)
    clcmp(p.action, p.text, 20, "DCOMP", vview(comp), skip, c.ntot, nsofar, ok, isinc, fndend, endpos, c.endni,
          c.endsco, c.dupok, errmes);
  // nsofar can exceed the number of entries written: "1 2 3" with a count of 2 gives 3, and the
  // third entry is still -7. The limit of 18 keeps the copy inside the vector.
  const std::vector<std::int32_t> got(comp.begin() + skip,
                                      comp.begin() + skip + std::min<std::int32_t>(nsofar, 18));
  EXPECT_EQ(got, c.comps);
  EXPECT_EQ(comp[0], -7);  // nothing before skip
  EXPECT_EQ(ok, c.ok);
  if (c.ok) {
    EXPECT_EQ(isinc, c.isinc);
  }
  EXPECT_EQ(fndend, c.fndend);
  // An endpos of 0 in the table means that the position is not compared, as in the rows that end
  // by count.
  if (c.fndend && c.endpos > 0) {
    EXPECT_EQ(endpos, c.endpos);
  }
  if (!c.marked.empty()) {
    ASSERT_GE(cap.terminal.size(), 3u) << out();
    const std::size_t n = cap.terminal.size();
    // Terminal lines carry one leading blank that the table leaves out.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(cap.terminal[n - 3 + k], cat_text(" ", c.marked[k])) << out();
  } else if (!c.said.empty()) {
    EXPECT_TRUE(said(c.said)) << out();
  } else {
    // A row with neither marked lines nor a text must print nothing at all.
    EXPECT_TRUE(cap.terminal.empty()) << out();
  }
}

// The row's name ends the test name, as in Table/Numbers.ListedOrMarked/TwoCommas, so names must
// be unique and made of characters that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Table, Numbers, ::testing::ValuesIn(numbers_cases),
                         [](const ::testing::TestParamInfo<NumbersCase>& i) { return std::string(i.param.name); });

TEST_F(CmfTest, NumbersBeyondCapacity) {
  // Ten entries, more than the dcomp values passed below, so the stated capacity is what gets
  // tested and not the real end of the vector.
  std::vector<std::int32_t> comp(10, 0);
  std::int32_t nsofar = 0, endpos = 0;
  bool ok = false, isinc = false, fndend = false;
  // A zero ntot switches to ending at a non-integer, which keeps exactly one ending rule in force.
  auto list = [&](bool knvcsz, std::int32_t dcomp, std::string_view text, std::int32_t ntot = 0) {
    clcmp2("w", text, knvcsz, "p", 3, dcomp, "DCOMP", vview(comp), 0, ntot, nsofar, ok, isinc, fndend, endpos,
           ntot == 0, false, false, errmes);
  };
  // With knvcsz true the size of the variable, 3, is the limit that 1-5 breaks. That is an error
  // in the input and stops with 1; the array limits and bad call arguments below stop with 4.
  EXPECT_EQ(stops([&] { list(true, 4, "1-5"); }), 1);
  EXPECT_TRUE(said(" You have specified at least 5 components of")) << out();
  EXPECT_TRUE(said(" variable 'p' but this only has 3 components.")) << out();
  EXPECT_TRUE(has_line(" (E-Too many components specified)")) << out();
  test_support::fresh_run_state();
  EXPECT_EQ(stops([&] { list(false, 3, "1 2 3 4"); }), 4);
  EXPECT_TRUE(said("DCOMP")) << out();
  test_support::fresh_run_state();
  // The text is empty, so this stop comes from the count of 4 against a capacity of 3, before any
  // number is read.
  EXPECT_EQ(stops([&] { list(false, 3, "", 4); }), 4);  // the count cannot fit
  test_support::fresh_run_state();
  EXPECT_EQ(stops([&] { clcmp2("w", "1", false, "", 0, 3, "D", vview(comp), 0, 1, nsofar, ok, isinc, fndend,
                               endpos, true, false, false, errmes); }),
            4);
  EXPECT_TRUE(has_line(" (E-NTOT,ENDNI,ENDSCO problem)")) << out();
  test_support::fresh_run_state();
  EXPECT_EQ(stops([&] { clcmp2("x", "1", false, "", 0, 3, "D", vview(comp), 0, 0, nsofar, ok, isinc, fndend,
                               endpos, true, false, false, errmes); }),
            4);
  EXPECT_TRUE(has_line(" (E-Unexpected ACTION)")) << out();
}

// The components that an argument list written as text selects.
class Selections : public ModelTest {
 protected:
  // Parses the list with clas, then turns the parsed arguments into component numbers with clcmpa.
  // argok is set by both calls: it must be true after clas, so a false value on return comes from
  // clcmpa. A lower mmcomp provokes the capacity stop.
  std::vector<std::int32_t> select(std::string_view vname, std::string_view list, bool& argok, bool& isinc,
                                   bool levok = false, std::int32_t mmcomp = 40) {
    std::vector<std::int32_t> arg(7, 0);
    std::vector<FixedText<12>> arge(7);
    std::int32_t narg = 0, endpos = 0;
    bool syntok = false, fndend = false;
    clas("w", list, jqxqcom1::mmnst, jqxqcom1::numst, set_names(), true, 7, narg, vview(arg), vview(arge), syntok,
         argok, fndend, endpos, false, errmes);
    EXPECT_TRUE(syntok && argok) << list << "\n" << out();
    // One entry more than mmcomp, because the selection starts after one skipped position.
    std::vector<std::int32_t> comps(static_cast<std::size_t>(mmcomp) + 1, -1);
    std::int32_t ncmp = 0;
    using namespace jqxqcom1;
    clcmpa(vname, 7, narg, cview(arg), vview(arge), mmnst, numst, set_names(), cview(ssz), TextArrayView(stelst),
           set_kinds(), cview(stadd), numvc, var_names(), cview(vcnind), nvcstn, cview(vcstn),
           static_cast<std::int32_t>(stel.size()), elements(), mmnss, numss, cview(ssltsn), cview(ssbgsn),
           cview(ssios4), cview(ssmpst4), 4, 4, cview(ssmp4), mmcomp, "MMCOMP", 1, vview(comps), ncmp, levok,
           levels_names(), argok, isinc, errmes);
    EXPECT_EQ(comps[0], -1);  // position skcomp is not written
    return std::vector<std::int32_t>(comps.begin() + 1, comps.begin() + 1 + ncmp);
  }
};

TEST_F(Selections, ComponentsOfArgumentLists) {
  struct Case {
    const char* vname;
    const char* list;
    bool levok;
    std::vector<std::int32_t> comps;
    bool isinc;
  };
  // With the first argument fastest, x(REG,"mnfc") starts after (2 - 1) x 3 components and gives
  // 4, 5, 6. SVCOM maps to positions 3 and 1 of COM, so its numbers come out as 3, 1, 7, 5, 11, 9
  // and isinc is false. FWD lies 2 places into TIME, hence 3 and 4. Upper or lower case makes no
  // difference to variable and element names.
  const Case cases[] = {
      {"x", "(REG,\"mnfc\")", false, {4, 5, 6}, true},
      {"QO", "(AGCOM,\"eu\")", false, {5, 8}, true},
      {"qo", "(SVCOM,REG)", false, {3, 1, 7, 5, 11, 9}, false},
      {"qo", "(\"CROPS\",\"row\")", false, {12}, true},
      {"gdp", "", false, {1}, true},
      {"kt", "(FWD)", false, {3, 4}, true},
      {"c_p", "(\"eu\")", true, {2}, true},
  };
  for (const Case& c : cases) {
    // isinc starts as the opposite of the expected value, so the check fails if clcmpa does not
    // set it.
    bool argok = false, isinc = !c.isinc;
    std::vector<std::int32_t> got;
    // clas is left out here; clcmpa gets zero arguments and no skipped position, and gdp yields
    // its single component 1.
    if (std::string_view(c.list).empty()) {
      // No list at all: no arguments.
      std::vector<std::int32_t> comps(3, 0);
      std::vector<std::int32_t> arg(7, 0);
      std::vector<FixedText<12>> arge(7);
      std::int32_t ncmp = 0;
      using namespace jqxqcom1;
      clcmpa(c.vname, 7, 0, cview(arg), vview(arge), mmnst, numst, set_names(), cview(ssz), TextArrayView(stelst),
             set_kinds(), cview(stadd), numvc, var_names(), cview(vcnind), nvcstn, cview(vcstn),
             static_cast<std::int32_t>(stel.size()), elements(), mmnss, numss, cview(ssltsn), cview(ssbgsn),
             cview(ssios4), cview(ssmpst4), 4, 4, cview(ssmp4), 3, "MMCOMP", 0, vview(comps), ncmp, false,
             levels_names(), argok, isinc, errmes);
      got.assign(comps.begin(), comps.begin() + ncmp);
    } else {
      got = select(c.vname, c.list, argok, isinc, c.levok);
    }
    EXPECT_TRUE(argok) << c.vname << c.list << "\n" << out();
    EXPECT_EQ(got, c.comps) << c.vname << c.list;
    EXPECT_EQ(isinc, c.isinc) << c.vname << c.list;
  }
}

TEST_F(Selections, RefusedArgumentLists) {
  struct Case {
    const char* vname;
    const char* list;
    std::vector<std::string> said;
  };
  // These lists are well formed and name known sets, so clas accepts them and the refusal comes
  // from matching them against the variable. (REG,COM) has the right sets for qo in the wrong
  // order.
  const Case cases[] = {
      {"qo", "(REG,COM)",
       {" Argument number 1 of variable 'qo' is 'REG'.", "  This is not a subset of the required set 'COM'."}},
      {"p", "(\"food\")",
       {" Argument number 1 of variable 'p' is '\"food\"'.", "  This is not an element of the required set 'REG'."}},
      {"zz", "(REG)", {" Unknown variable 'zz'."}},
      {"c_p", "(REG)", {" Unknown variable 'c_p'."}},  // levels names only when asked
      {"p", "(REG,COM)", {" Expected 1 arguments for variable 'p', but found 2."}},
      {"qf", "(COM)", {" This is not a subset of the required set 'AGCOM'."}},  // no superset
  };
  for (const Case& c : cases) {
    // Interactive use: the caller may ask again.
    test_support::fresh_run_state();
    build_model();
    ErrorText e;
    // With recovery on, a refusal returns with argok false and the messages printed; with it off,
    // the same list stops the run.
    kqsrec(true, e);
    bool argok = true, isinc = false;
    cap.terminal.clear();
    EXPECT_EQ(stops([&] { select(c.vname, c.list, argok, isinc); }), -1) << c.vname << c.list << out();
    EXPECT_FALSE(argok);
    for (const auto& s : c.said) EXPECT_TRUE(said(s)) << s << "\n" << out();
    // A Command-file run stops.
    kqsrec(false, e);
    EXPECT_EQ(stops([&] { select(c.vname, c.list, argok, isinc); }), 1) << c.vname << c.list;
    EXPECT_TRUE(has_line(" (E-Unexpected input in non-recovery mode)")) << out();
  }
}

TEST_F(Selections, PostSimulationSubsetsAndCapacity) {
  bool argok = true, isinc = false;
  // Relation 1 is AGCOM in COM. Marked this way it no longer counts as a subset for the argument
  // check, though its map is unchanged.
  jqxqcom1::sspostsim(1) = "y";
  ErrorText e;
  kqsrec(true, e);
  EXPECT_EQ(stops([&] { select("qo", "(AGCOM,REG)", argok, isinc); }), -1);
  EXPECT_FALSE(argok);
  EXPECT_TRUE(said(" This is not a subset of the required set 'COM'.")) << out();
  test_support::fresh_run_state();
  build_model();
  // qo(COM,"usa") needs 4 components and mmcomp allows 3. The rebuild before it has set the
  // relation back to "n".
  EXPECT_EQ(stops([&] { select("qo", "(COM,\"usa\")", argok, isinc, false, 3); }), 4);
  EXPECT_TRUE(said("MMCOMP")) << out();
}

// A broken subset map would address a component of another argument tuple: refused.
TEST_F(Selections, MapOutsideTheSetIsRefused) {
  bool argok = false, isinc = false;
  // Index 1 is the map entry for crops, the second element of AGCOM, normally 4. A position of 9
  // with region usa would give component 9, which is really qo("food","row").
  ssmp4[1] = 9;
  EXPECT_EQ(stops([&] { select("qo", "(AGCOM,REG)", argok, isinc); }), 4);
  EXPECT_TRUE(said(" Argument number 1 of variable 'qo' leads to position 9 of set 'COM', which has 4 elements."))
      << out();
  EXPECT_TRUE(has_line(" (E-Subset map outside its set)")) << out();
}

}  // namespace
