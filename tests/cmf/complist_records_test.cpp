// Component-list pairs on header array files: writing and reading back, and every check of the
// reader on damaged pairs.
#include "cmf/complist_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/records_4b.hpp"
#include "tests/cmf/closure_files.hpp"
#include "tests/har/har_test_bytes.hpp"

namespace {

using closure_test::in;
using closure_test::into;
using closure_test::V;

// The tests write a pair with wrptr, or with damaged where wrptr's checks must be bypassed, then
// reopen the file and go through rptrd. A pair is the counts under the given header and the
// components under the same first three letters plus L: OREX goes with OREL, ORND with ORNL.
// Errors and warnings arrive in the shared text e, which the loops over failing cases blank before
// each call.
class Records : public closure_test::FileTest {
 protected:
  // Reads the pair "OREX" of the file over the counts vectle; returns the counts and the list.
  std::pair<V, V> read(std::int32_t u, const V& vectle, std::int32_t mmlist = 40, std::string_view type = "ha") {
    // The fill of -7 is neither a valid count nor a component, so places the reader misses show up
    // in comparisons. The list has at least one element even when mmlist is 0 or less.
    V num(vectle.size(), -7), list(static_cast<std::size_t>(std::max(mmlist, 1)), -7);
    std::int32_t totlis = -1;
    rptrd(u, "OREX", true, type, static_cast<std::int32_t>(vectle.size()), in(vectle), into(num), totlis, mmlist,
          "MMLIST", into(list), e);
    // Cuts the list to the total that the reader reported. If the total is still -1, the result is
    // an empty list rather than a huge size from the cast.
    list.resize(static_cast<std::size_t>(std::max(totlis, 0)));
    return {num, list};
  }
  // A file holding the pair as given, written header by header (nothing checked).
  std::int32_t damaged(const V& counts, const V& list, std::int32_t listcols = 1) {
    // Giving listcols as 2 stores the list as a table of two columns, a shape the reader must
    // refuse.
    const std::int32_t u = new_har("pair.har");
    put_ints(u, "OREX", counts);
    put_ints(u, "OREL", list, listcols);
    return reopen(u, "pair.har");
  }
  ErrorText e;
};

TEST_F(Records, RandomListsComeBackAsWritten) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const closure_test::RandomList r(seed);
    const std::string name = std::to_string(seed).append(".har");
    const std::int32_t w = new_har(name);
    // An empty list is replaced by one dummy 0, so the view and the declared room have one
    // element. The total passed is still 0, and the comparison with r.list shows that the dummy
    // does not come back.
    const V list = r.list.empty() ? V{0} : r.list;
    wrptr(w, "OREX", "ha", "Exogenous components", r.nvar(), r.nvar(), in(r.numcom), r.totlis(),
          static_cast<std::int32_t>(list.size()), in(list), e);
    const std::int32_t u = reopen(w, name);
    const auto [num, back] = read(u, r.ncomp);
    EXPECT_EQ(num, r.numcom) << "seed " << seed;
    EXPECT_EQ(back, r.list) << "seed " << seed;
    EXPECT_EQ(e(1), ' ') << e.trimmed();
  }
}

TEST_F(Records, RandomListsComeBackInTheFourByteForm) {
  for (unsigned seed = 41; seed <= 80; ++seed) {
    const closure_test::RandomList r(seed);
    const std::string name = std::to_string(seed).append(".bin");
    const std::int32_t w = open_seq(name, "new");
    const V list = r.list.empty() ? V{0} : r.list;
    // Other records before the pair; "ha" asked of a sequential unit still gives the "4b" form.
    records_4b::write_text_record("TEST", w, "ABCD", e);
    // Odd seeds write as "4b" and read as "ha", even seeds the reverse, so every pair is asked for
    // under both names on the same kind of unit.
    wrptr(w, "OREX", seed % 2 ? "4b" : "ha", "Exogenous components", r.nvar(), r.nvar(), in(r.numcom), r.totlis(),
          static_cast<std::int32_t>(list.size()), in(list), e);
    const std::int32_t u = reopen_seq(w, name);
    const auto [num, back] = read(u, r.ncomp, 40, seed % 2 ? "ha" : "4b");
    EXPECT_EQ(num, r.numcom) << "seed " << seed;
    EXPECT_EQ(back, r.list) << "seed " << seed;
    EXPECT_EQ(e(1), ' ') << e.trimmed();
  }
}

// A "4b" array record: fill, records left, total, count here, values.
std::vector<std::byte> array_record(std::string_view fill, std::int32_t left, std::int32_t total, const V& values) {
  // The count in the record comes from the values themselves, so a case can falsify the fill, the
  // records left and the total but not this number. For example, ("    ", 1, 3, {1, 0, 0}) gives
  // the fill, then 1, 3, 3, 1, 0, 0.
  har_test::Rec r;
  r.text(fill).i4(left).i4(total).i4(static_cast<std::int32_t>(values.size()));
  for (const std::int32_t v : values) r.i4(v);
  return r.framed();
}

TEST_F(Records, DamagedFourBytePairsStopTheReader) {
  struct Case {
    std::string what;
    std::vector<std::byte> bytes;
    std::string text;
  };
  const std::vector<std::byte> tag = har_test::Rec().text("OREX").framed();
  // All are read as three variables of 3 components. The last case has sound records but places
  // component 4 in variable 1.
  const std::vector<Case> cases = {
      {"two counts for three variables", har_test::cat({tag, array_record("    ", 1, 2, {1, 0}), array_record("    ", 1, 1, {2})}),
       "NVAR1 is not NVAR"},
      // The record reader refuses another fill before the pair's own check of it.
      {"a list under another fill", har_test::cat({tag, array_record("    ", 1, 3, {1, 0, 0}), array_record("LIST", 1, 1, {2})}),
       "E--TYPE: 2  POSITION: 225"},
      {"a list entry beyond the variable", har_test::cat({tag, array_record("    ", 1, 3, {1, 0, 0}), array_record("    ", 1, 1, {4})}),
       " N1 < N3"},
  };
  for (const Case& c : cases) {
    write_bytes("d.bin", c.bytes);
    e = "";
    // The status -1 means that the call returned without stopping, so this asks for a stop of
    // whatever status.
    EXPECT_NE(stop_status([&] { read(open_seq("d.bin", "old"), {3, 3, 3}, 40, "4b"); }), -1) << c.what;
    EXPECT_EQ(e.trimmed(), c.text) << c.what;
  }
}

TEST_F(Records, ListHeaderNameAndLongName) {
  // Whole variables only: the list header has no rows and reads back empty.
  const std::int32_t w = new_har("whole.har");
  // The counts 0 and 3 mean none of the first variable and all of the second, which is read below
  // with 3 components. Neither needs entries, so the total is 0 and the 0 in the list argument is
  // a placeholder.
  wrptr(w, "ORND", "ha", "Endogenous components", 2, 2, in({0, 3}), 0, 1, in({0}), e);
  const std::int32_t u = reopen(w, "whole.har");
  FixedText<70> lname;
  V got(4, -1);
  std::int32_t nr = -1, nc = -1;
  getivn(u, "ORNL", got, 4, 1, nr, nc, text_out(lname), e);
  EXPECT_EQ(nr, 0);
  EXPECT_EQ(lname.trimmed(), "LIST for Endogenous components");
  V num(2), list(1);
  std::int32_t totlis = -1;
  rptrd(u, "ORND", true, "ha", 2, in({2, 3}), into(num), totlis, 1, "MMLIST", into(list), e);
  EXPECT_EQ(num, (V{0, 3}));
  EXPECT_EQ(totlis, 0);
}

TEST_F(Records, WriterRefusals) {
  struct Case {
    std::string header, type;
    std::int32_t nvar, mmcomp, totlis, mmlist;
    std::string text;
  };
  // Each case breaks one rule, such as a total of 3 in room for 2. In the last, the header OREL
  // would lead to the list header OREL again, and the two parts of the pair would share one name.
  const std::vector<Case> cases = {
      {"OREX", "ha", 2, 2, 3, 2, "MMLIST is less than TOTLIS"},
      {"OREX", "ha", 0, 2, 0, 2, "NVAR is less than 1"},
      {"OREX", "ha", 3, 2, 0, 2, "MMCOMP is less than NVAR"},
      {"OREX", "xy", 2, 2, 0, 2, "E-Unexpected WriteType:xy"},
      {"OREL", "ha", 2, 2, 0, 2, "E-Headers must not agree"},
  };
  for (const Case& c : cases) {
    const std::int32_t w = new_har("refused.har");
    e = "";
    EXPECT_NE(stop_status([&] { wrptr(w, c.header, c.type, "x", c.nvar, c.mmcomp, in({0, 0, 0}), c.totlis, c.mmlist, in({1, 2, 3}), e); }), -1);
    EXPECT_EQ(e.trimmed(), c.text);
  }
}

TEST_F(Records, DamagedPairsStopTheReader) {
  struct Case {
    V counts, list, vectle;
    std::int32_t listcols;
    std::string text;
  };
  // The file's fault, each named in the report of the damaged file (empty: no report).
  const std::vector<std::pair<Case, std::string>> cases = {
      {{{-1, 0}, {}, {3, 3}, 1, " NUMCOM(I) < 0"}, "its count OREX is -1, but a count cannot be negative."},
      {{{4, 0}, {}, {3, 3}, 1, "  VECTLE(I) < NUMCOM(I)"}, "its count OREX is 4, but variable 1 has 3 components."},
      {{{2, 0}, {0, 2}, {3, 3}, 1, " N3 < 1"}, "its component OREL is 0, but variable 1 has 3 components."},
      {{{2, 0}, {1, 4}, {3, 3}, 1, " N1 < N3"}, "its component OREL is 4, but variable 1 has 3 components."},
      {{{1, 0}, {1, 2}, {3, 3}, 1, " TOTLIS /= NLISTU"},
       "its count of components OREL is 2, but the counts of OREX place 1."},
      // A variable with all its components has no entries: the list's entry is left over.
      {{{3, 1}, {2, 1}, {3, 3}, 1, " TOTLIS /= NLISTU"}, "its count of components OREL is 2"},
      // Counts that reach past the list.
      {{{2, 2}, {1, 3, 2}, {3, 3}, 1, "E-Damaged Header Array file: OREL 4"}, "its count OREL is 4"},
      {{{2, 0}, {1, 2, 1, 3}, {3, 3}, 2, "E-Expect NCREAD=1"}, ""},
  };
  for (const auto& [c, report] : cases) {
    const std::int32_t u = damaged(c.counts, c.list, c.listcols);
    e = "";
    // Without this, a report left by an earlier case could satisfy the search below.
    cap.terminal.clear();
    EXPECT_EQ(stop_status([&] { read(u, c.vectle); }), 1) << c.text;
    EXPECT_EQ(e.trimmed(), c.text);
    if (!report.empty()) {
      EXPECT_NE(terminal().find(report), std::string::npos) << terminal();
    }
  }
  std::int32_t u = damaged({0}, {});
  e = "";
  EXPECT_NE(stop_status([&] {
              V num(1), list(1);
              std::int32_t t = 0;
              // The count of variables is passed as 0 while the arrays keep one element, so the
              // refusal comes from the count and not from an empty view.
              rptrd(u, "OREX", true, "ha", 0, in({1}), into(num), t, 1, "MMLIST", into(list), e);
            }),
            -1);
  EXPECT_EQ(e.trimmed(), "NVAR is less than 1");
  u = damaged({0}, {});
  e = "";
  EXPECT_NE(stop_status([&] { read(u, {1}, 1, "xy"); }), -1);
  EXPECT_EQ(e.trimmed(), "E-Unexpected ReadType:xy");
}

TEST_F(Records, ComponentsOutOfOrderWarnAndAreReturned) {
  // (3, 3) for the first variable, (5, 2, 1) for the second: three offending pairs.
  const std::int32_t u = damaged({2, 3}, {3, 3, 5, 2, 1}, 1);
  const auto [num, list] = read(u, {4, 6});
  EXPECT_EQ(num, (V{2, 3}));
  // The entries come back in the order of the file, neither sorted nor stripped of the repeated 3,
  // so a caller that needs increasing order cannot rely on the reader for it.
  EXPECT_EQ(list, (V{3, 3, 5, 2, 1}));
  EXPECT_EQ(e.trimmed(), "W-Components not in increasing order");
  EXPECT_EQ(warnings(), 3);
  const std::string t = terminal();
  EXPECT_NE(t.find("%%WARNING IN RPTRD"), std::string::npos) << t;
  // J is the place within the variable's own list: for (5, 2, 1), J = 2 names the second entry, 2,
  // and the one after it, 1.
  EXPECT_NE(t.find(" Components in list for variable number  2 are not in strictly increasing order. When J= 2 N3= 2 "
                   "and N4= 1"),
            std::string::npos)
      << t;
}

}  // namespace
