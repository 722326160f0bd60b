// The commented text headings against their examples, the set-and-element record of a write and
// the ordinal numbers of simulation-part sets.
#include "runtime/services/headings.hpp"

#include <utility>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/services/set_element_info.hpp"
#include "tests/runtime/writer_fixture.hpp"

namespace {

using namespace writer_test;

// Sends headings through xqhwct2 and the older xqhwct and compares the captured terminal text line
// by line, then checks the records filled by xqhasecv and the ordinals filled by xqords. The class
// turns short lists into the fixed 15-slot arrays the calls take and splits the captured output
// back into lines. Refusals are run through stops, where -1 stands for a call that came back, and
// the message is then looked up in the same capture.
class Headings : public WriterModel {
 public:
  using UnitsTest::errmes;
  // The lines the terminal got from a heading (the terminal's leading blank removed).
  std::vector<std::string> lines() const {
    std::vector<std::string> all;
    std::string text = out();
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find('\n', at);
      // A last line without a newline runs to the end of the text, and the break below then ends
      // the loop.
      std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      // Just one blank goes, so the blank that belongs to the heading itself stays and the
      // expected lines still begin with " !".
      if (!line.empty() && line[0] == ' ') line.erase(0, 1);
      all.push_back(line);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    while (!all.empty() && all.back().empty()) all.pop_back();
    // Empty lines at the end are gone by now, but an empty first line is kept, which is why each
    // expected list opens with "".
    return all;
  }
  // Element number 0 takes the whole set and any other number fixes the argument at that element:
  // {REG, NUM} with {2, 3} prints as X("south":3), by name where the set has names and by number
  // where it has none. No list may exceed 15 entries, the size of the arrays they are copied into.
  void heading(std::string_view name, char type, std::vector<std::int32_t> sets, std::vector<std::int32_t> elts,
               std::vector<std::int64_t> sizes, std::string_view sep = ",", std::string_view label = "") {
    std::array<std::int32_t, 15> st{}, el{};
    std::array<std::int64_t, 15> num{};
    // Sizes that are not given stay 1, while unused sets and elements stay 0.
    num.fill(1);
    std::copy(sets.begin(), sets.end(), st.begin());
    std::copy(elts.begin(), elts.end(), el.begin());
    std::copy(sizes.begin(), sizes.end(), num.begin());
    using namespace jqxqcom1;
    // The number of arguments comes from sets alone, so elts and sizes must have the same length
    // as sets to describe the same arguments.
    xqhwct2(0, name, type, static_cast<std::int32_t>(sets.size()), num, sep, label, st, el, mmnst, stnam, stelst,
            std::as_const(stadd).view(), vqinc3::mmel, vqinc3::stel, errmes);
  }
};

// The dash rule under a heading that begins with head.
std::string rule(const std::string& head) { return " !" + std::string(head.size() - 2, '-'); }

TEST_F(Headings, TheExamplesOfTheTextHeading) {
  // With this name the first part, " ! Values of " and "(REG,COM)" included, takes 13 + 40 + 9 =
  // 62 characters. The size text would bring it to 90, so it moves to a line of its own below the
  // rule.
  const std::string long_name(40, 'L');
  // In brackets the label of 74 makes a line of 4 + 74 + 1 = 79 characters. One of 75 would need
  // 80, so it is printed without brackets.
  const std::string label74(74, 'a'), label75(75, 'b');
  struct Case {
    const char* what;
    std::function<void(Headings&)> call;
    std::vector<std::string> expected;
  } cases[] = {
      {"real over two sets", [](Headings& t) { t.heading("X", 'r', {REG, COM}, {0, 0}, {10, 5}); },
       {"", " !", " ! Values of X(REG,COM) - a real array of size 10x5", rule(" ! Values of X(REG,COM)"), " !"}},
      {"size on its own line",
       [&](Headings& t) { t.heading(long_name, 'r', {REG, COM}, {0, 0}, {10, 5}); },
       {"", " !", " ! Values of " + long_name + "(REG,COM)", " !" + std::string(60, '-'), " !",
        " ! This real array is of size 10x5", " !"}},
      {"colon separator and elements", [](Headings& t) { t.heading("X", 'i', {REG, NUM}, {2, 3}, {1, 1}, ":"); },
       {"", " !", " ! Values of X(\"south\":3) - an integer array of size 1x1", rule(" ! Values of X(\"south\":3)"), " !"}},
      {"label with leading blanks",
       [](Headings& t) { t.heading("S", 'r', {}, {}, {}, ",", "  Stocks of capital"); },
       {"", " !", " ! Values of S  (a single real)", rule(" ! Values of S"), " !", " ! [Stocks of capital]", " !"}},
      {"label of 74 characters", [&](Headings& t) { t.heading("T", 's', {COM}, {0}, {3}, ",", label74); },
       {"", " !", " ! Values of T(COM) - a string array of size 3", rule(" ! Values of T(COM)"), " !", " ! [" + label74 + "]",
        " !"}},
      {"label of 75 characters", [&](Headings& t) { t.heading("T", 's', {COM}, {0}, {3}, ",", label75); },
       {"", " !", " ! Values of T(COM) - a string array of size 3", rule(" ! Values of T(COM)"), " !", " ! " + label75, " !"}},
      {"older form", [](Headings& t) {
         using namespace jqxqcom1;
         // The older form takes the number of arguments and seven sizes but no type letter, so its
         // text says "an array" and not "a real array".
         xqhwct(0, "X", 2, {}, {10, 5, 1, 1, 1, 1, 1}, ",", "", {REG, COM}, {0, 0}, mmnst, stnam, stelst,
                std::as_const(stadd).view(), vqinc3::mmel, vqinc3::stel, t.errmes);
       },
       {"", " !", " ! Values of X(REG,COM) - an array of size 10x5", rule(" ! Values of X(REG,COM)"), " !"}},
      {"older form of a scalar", [](Headings& t) {
         using namespace jqxqcom1;
         xqhwct(0, "S", 0, {}, {}, ",", "", {}, {}, mmnst, stnam, stelst, std::as_const(stadd).view(), vqinc3::mmel,
                vqinc3::stel, t.errmes);
       },
       {"", " !", " ! Values of S  (a single number)", rule(" ! Values of S"), " !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, lines() would also return the headings of the earlier cases.
    cap.out.clear();
    c.call(*this);
    EXPECT_EQ(lines(), c.expected) << out();
  }
}

TEST_F(Headings, StopsBeforeWriting) {
  // The type letters accepted above are r, i and s.
  EXPECT_NE(stops([&] { heading("X", 'q', {COM}, {0}, {3}); }), -1);
  EXPECT_NE(out().find("(E-Unexpected type: q"), std::string::npos) << out();
  // The refusal has to come before the first heading line is written, not halfway through it.
  EXPECT_EQ(out().find("Values of"), std::string::npos) << out();
  cap.out.clear();
  EXPECT_NE(stops([&] {
              using namespace jqxqcom1;
              // Eight arguments is one more than the older form can take.
              xqhwct(0, "X", 8, {}, {}, ",", "", {}, {}, mmnst, stnam, stelst, std::as_const(stadd).view(),
                     vqinc3::mmel, vqinc3::stel, errmes);
            }),
            -1);
  EXPECT_NE(out().find("(E-Cannot handle NIND>7. Use XQHWCT2 instead"), std::string::npos) << out();
  EXPECT_EQ(out().find("Values of"), std::string::npos) << out();
}

TEST_F(Headings, SetAndElementRecords) {
  struct Case {
    const char* what;
    std::int32_t csno;
    // When false, the lists are empty and the arguments come from the model's own tables, as the
    // description X(REG,COM) shows.
    bool usearginfo;
    std::vector<std::int32_t> sets, elts;
    // One status letter per argument: e for an argument fixed at an element, k for a whole set
    // with names, u for a set without names. The store holds the names padded to one common
    // length, here 8 for "services", so south plus the three names of COM take 4 x 8 = 32
    // characters.
    std::string statuses, store;
    std::vector<std::int64_t> starts;
    std::int32_t length, nk, ne;
    std::string element, description;
  } cases[] = {
      {"scalar", S, false, {}, {}, "", " ", {}, 1, 0, 0, "", "S"},
      {"set without names", N, false, {}, {}, "u", " ", {0}, 1, 0, 0, "", "N(NUM)"},
      {"one element then a whole set", X, true, {REG, COM}, {2, 0}, "ek", "south   food    mfg     services", {1, 2},
       8, 1, 1, "south", "X(\"south\":REG,COM)"},
      {"names of unequal length", X, false, {}, {}, "kk", "north   south   food    mfg     services", {1, 3}, 8, 2, 0,
       "", "X(REG,COM)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::array<std::int32_t, 15> sets{}, elts{};
    std::copy(c.sets.begin(), c.sets.end(), sets.begin());
    std::copy(c.elts.begin(), c.elts.end(), elts.begin());
    kqbas1_procedures::tphasetandeltinfo info;
    xqhasecv("cs", c.csno, c.usearginfo, sets, elts, info, errmes);
    ASSERT_TRUE(info.stel.has_value());
    EXPECT_TRUE(info.coeffdimknown && info.setinfoknown);
    EXPECT_EQ(info.coeffdim, static_cast<std::int32_t>(c.statuses.size()));
    EXPECT_EQ(std::string(info.argstatus.begin(), info.argstatus.begin() + static_cast<std::ptrdiff_t>(c.statuses.size())),
              c.statuses);
    // The slot after the last argument also reads u, so coeffdim is needed to tell an unnamed set
    // from no argument at all.
    EXPECT_EQ(info.argstatus[c.statuses.size()], 'u');
    EXPECT_EQ(std::string(info.stel->begin(), info.stel->end()), c.store);
    EXPECT_EQ(info.totalsizestel, static_cast<std::int64_t>(c.store.size()));
    EXPECT_EQ(info.lenstringsinstel, c.length);
    EXPECT_EQ(info.numsetargwitheltshere, c.nk);
    EXPECT_EQ(info.numargwhichareelements, c.ne);
    // Starts count names from 1, not characters: after north and south, the names of COM begin at
    // 3. A set without names has start 0.
    for (std::size_t k = 0; k < c.starts.size(); ++k) EXPECT_EQ(info.argelad[k], c.starts[k]) << k;
    EXPECT_EQ(info.argeltnames[0].trim_str(), c.element);
    EXPECT_EQ(info.coeffplusargsasstring.trim_str(), c.description);
  }
  // A variable outside the condensed model has no record.
  kqbas1_procedures::tphasetandeltinfo info;
  EXPECT_NE(stops([&] { xqhasecv("vc", 4, false, {}, {}, info, errmes); }), -1);
  EXPECT_NE(out().find("(E-Variable not in condensed model"), std::string::npos) << out();
}

TEST_F(Headings, OrdinalsOfSimulationPartSets) {
  FArray<FixedText<1>, 1> flags;
  flags.allocate(4);
  const char* letters[] = {"n", "y", "n", "n"};
  for (std::int32_t i = 1; i <= 4; ++i) flags(i) = letters[i - 1];
  FArray<std::int32_t, 1> ord;
  ord.allocate(4);
  // A set flagged y gets 0 and uses up no number, so the next n set carries on the count: n y n n
  // gives 1 0 2 3.
  xqords(4, 4, std::as_const(flags).view(), ord.view(), errmes);
  EXPECT_EQ((std::vector<std::int32_t>{ord(1), ord(2), ord(3), ord(4)}), (std::vector<std::int32_t>{1, 0, 2, 3}));
  // Letters other than y and n are refused, not counted as either.
  flags(3) = "x";
  EXPECT_NE(stops([&] { xqords(4, 4, std::as_const(flags).view(), ord.view(), errmes); }), -1);
  EXPECT_NE(out().find("(E-Unexpected STPOSTSIM: x"), std::string::npos) << out();
}

}  // namespace
