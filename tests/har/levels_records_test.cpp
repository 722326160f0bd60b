// Tests of the levels results and the accuracy summaries on Solution files of both forms.
#include "har/levels_records.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/run/kqrun.hpp"
#include "har/har_files.hpp"
#include "tests/har/model_files.hpp"

namespace {

using har_test::flags;
using har_test::ints;
using har_test::le32;
using har_test::texts;
using har_test::view;
using V = std::vector<std::int32_t>;
using F = std::vector<float>;
using S = std::vector<std::string>;

// Copies the floats' bytes in memory order, so the expected text can be compared with a record
// byte for byte.
std::string reals(const F& v) {
  std::string s(v.size() * 4, '\0');
  std::memcpy(s.data(), v.data(), s.size());
  return s;
}
// The content of an array record (without its framing).
std::string array_content(std::int32_t total, const std::string& values) {
  // KREC is 1 and NHERE equals TOTAL, so the whole array is expected in a single record.
  const std::string r = har_test::array_rec(1, total, total, values);
  // Drops the 4-byte length at each end. For "yny" the framed record has 27 bytes, and the 19 kept
  // are fill, three integers and three characters.
  return r.substr(4, r.size() - 8);
}

// The arrays depend on each other: the component counts add up to the length of endsol, and prelev
// and pstlev hold values only for variables flagged "y". Change one and the others must follow.
class LevelsRecords : public har_test::ModelFiles {
 protected:
  // Three variables of 2, 5 and 3 components; the first and third have levels.
  std::vector<FixedText<1>> vclvc1 = flags("yny");
  // 2 + 5 + 3 = 10 values in endsol; the levels arrays have 2 + 3 = 5.
  V bvcncp{2, 5, 3};
  F endsol{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  F prelev{10, 20, 30, 40, 50}, pstlev{11, 22, 33, 44, 55};
  // Retained: both components of the first variable, component 4 of the second, none of the third.
  ReadRetainedComponents retained = [](I4Out cndcmp, std::int32_t& n, I4Out cndlst, ErrorText&) {
    // A full count (2 of 2) needs no list entry. The partial count of the second variable puts its
    // component number in cndlst, and n is the length of that list.
    cndcmp(1) = 2;
    cndcmp(2) = 1;
    cndcmp(3) = 0;
    cndlst(1) = 4;
    n = 1;
  };
  // The default tlval matches the five levels values; a test passes another number to provoke the
  // length check.
  void write(std::int32_t u, const std::string& form, const char* which, std::int32_t tlval = 5) {
    wrlsl4(u, form, which, 3, view(vclvc1), 10, 10, endsol, 5, tlval, prelev, pstlev, bvcncp, 1, 10, retained, e);
  }
  std::vector<std::string> headers(std::int32_t u) {
    std::vector<FixedText<40>> head(20);
    std::int32_t n = 0;
    lsthd2(u, false, true, 20, "MMHEAD", std::span<FixedText<40>>(head), n, e);
    S out;
    for (std::int32_t i = 0; i < n; ++i) out.emplace_back(head[static_cast<std::size_t>(i)].trimmed());
    return out;
  }
};

TEST_F(LevelsRecords, HeaderArrayRecords) {
  const std::int32_t w = new_file("lev.ha", "ha");
  write(w, "ha", "A");
  write(w, "ha", "L");  // nothing on a header array file
  const std::int32_t u = reopen(w, "lev.ha", "ha");
  EXPECT_EQ(headers(u), S({"XXWT", "LV61", "LVOK", "PLEV", "LEVB", "LEVA"}));
  EXPECT_EQ(describe(u, "LV61").total, 0);
  EXPECT_EQ(describe(u, "LV61").lname, pad70("No data here. Just a marker on the file."));
  // Start of each variable's values in the levels arrays: the first begins at 1, the second has
  // none and gets 0, the third begins at 1 + 2 = 3.
  EXPECT_EQ(ints_of(u, "ha", "PLEV"), V({1, 0, 3}));
  EXPECT_EQ(strings_of_len<1>(u, "ha", "LVOK"), S({"y", "n", "y"}));
  F got(5);
  std::int32_t nr = 0, nc = 0;
  FixedText<70> lname;
  getrvn(u, "LEVA", got, 5, 1, nr, nc, text_out(lname), e);
  EXPECT_EQ(got, pstlev);
  // The closing bracket is missing because the full text has 71 characters and a long name holds
  // 70; the "Pre-sim" text is one shorter and fits.
  EXPECT_EQ(lname.view(), "Post-sim levels results for all levels variables (cond+backs, inc exog");
  EXPECT_EQ(describe(u, "LEVB").lname, "Pre-sim levels results for all levels variables (cond+backs, inc exog)");
}

TEST_F(LevelsRecords, FourBRecordsWithTheRetainedComponents) {
  const std::int32_t w = new_file("lev.4b", "4b");
  write(w, "4b", "A");
  // The file is closed before contents reads it from disk by name.
  clseq(w, "keep", e);
  const std::vector<std::string> recs = contents("lev.4b");
  std::vector<std::string> want = {"LV61",
                                   "LVOK",
                                   array_content(3, "yny"),
                                   "LINS",
                                   array_content(10, reals(endsol)),
                                   "LEVB",
                                   array_content(5, reals(prelev)),
                                   "LEVA",
                                   array_content(5, reals(pstlev)),
                                   "STLV",
                                   "    " + le32(3),
                                   "    " + le32(3)};
  const char* titles[] = {"Original (that is, pre-simulation) levels values",
                          "Final (that is, post-simulation) levels values", "Changes in levels values"};
  // Positions 1, 2 (first variable) and 7 (component 4 of the second, which has no levels).
  const F values[] = {{10, 20, 1.0E10f}, {11, 22, 1.0E10f}, {1, 2, 1.0E10f}};
  // Five records per set of values. The changes are post minus pre, as 11 - 10 = 1, but a
  // component without levels keeps 1.0E10 in all three sets.
  for (int k = 1; k <= 3; ++k) {
    std::string title = std::string("    ") + titles[k - 1];
    // Four fill characters plus the title, blank-padded to 77.
    title.resize(81, ' ');
    // The counts 2, 1 and 0 add up to the three values in the last record.
    for (const std::string& r : {"    " + ints({0, k}), title, array_content(3, ints({2, 1, 0})),
                                 array_content(1, ints({4})), array_content(3, reals(values[k - 1]))})
      want.push_back(r);
  }
  // Must be fatal: recs.begin() + 2 below is invalid on a shorter list.
  ASSERT_GE(recs.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(recs.begin() + 2, recs.end()), want);  // after the write-type record
}

TEST_F(LevelsRecords, Stops) {
  const std::int32_t u = new_file("stops.ha", "ha");
  expect_stop([&] { write(u, "ha", "x"); }, 4, "E-Unexpected WhichToWrite:x");
  // The flags give 2 + 3 = 5 levels components, which disagrees with the 4 passed.
  expect_stop([&] { write(u, "ha", "v", 4); }, 4, "SKIP/TLVAL problem");
  // expect_stop clears the terminal lines only when it starts, so those of the last stop can still
  // be searched.
  EXPECT_TRUE(said("SKIP=5, TLVAL=4")) << terminal();
  const std::int32_t b = new_file("stops.4b", "4b");
  // Claims a list of two while filling in neither counts nor entries. write reads the member at
  // each call, so the replacement takes effect.
  retained = [](I4Out, std::int32_t& n, I4Out, ErrorText&) { n = 2; };
  expect_stop([&] { write(b, "4b", "A"); }, 4, "TCNLST problem");
}

class AccuracySummaryRecords : public har_test::ModelFiles {
 protected:
  // The temporary string lives until the end of the full expression, by which time texts has
  // copied it.
  std::vector<FixedText<132>> var_lines = texts<132>({"short line", std::string(57, 'v').c_str(), ""});
  std::vector<FixedText<132>> data_lines = texts<132>({"data line"});
  std::int32_t num_var = 3, num_data = 0;
  char var_type = '1', data_type = 'o';
  // The result points at the fixture's own counts and type letters, so changes made through it
  // show up in these members.
  AccuracySummaries sums() {
    AccuracySummaries s;
    s.var_lines = view(var_lines);
    s.num_var = &num_var;
    s.var_type = &var_type;
    s.data_lines = view(data_lines);
    s.num_data = &num_data;
    s.data_type = &data_type;
    return s;
  }
};

TEST_F(AccuracySummaryRecords, WrittenCopiedAndReset) {
  // Turned on here so that the end of the test can tell whether the calls left it alone.
  kqseha("on", e);
  const std::int32_t w = new_file("acc.ha", "ha");
  kqwiacs("w", w, 0, sums(), e);
  const std::int32_t u = reopen(w, "acc.ha", "ha");
  const Described acsv = describe(u, "ACSV");
  EXPECT_EQ(acsv.total, 3);
  // Length of the longest of the three lines, not the 132 of the buffer.
  EXPECT_EQ(acsv.lenstrings, 57);
  EXPECT_EQ(acsv.lname, pad70("Variable Accuracy Summary"));
  // num_data is still 0, so the data line in the buffer is not written.
  EXPECT_FALSE(har_files::file_has_header(u, "ACSD"));

  // Only ACSD on the old file: the copy holds ACSD alone.
  num_var = 0;
  num_data = 1;
  const std::int32_t d = new_file("data_only.ha", "ha");
  kqwiacs("w", d, 0, sums(), e);
  const std::int32_t old = reopen(d, "data_only.ha", "ha");
  const std::int32_t c = new_file("copy.ha", "ha");
  kqwiacs("rw", c, old, sums(), e);
  const std::int32_t copy = reopen(c, "copy.ha", "ha");
  EXPECT_FALSE(har_files::file_has_header(copy, "ACSV"));
  EXPECT_EQ(describe(copy, "ACSD").lname, pad70("Overall Updated Data Accuracy Summary"));

  // A reset leaves nothing to write; the echo setting is what it was.
  kqwiacs("i", 0, 0, sums(), e);
  EXPECT_EQ(num_var, 0);
  EXPECT_EQ(num_data, 0);
  EXPECT_EQ(var_type, ' ');
  const std::int32_t n = new_file("nothing.ha", "ha");
  kqwiacs("w", n, 0, sums(), e);
  const std::int32_t none = reopen(n, "nothing.ha", "ha");
  EXPECT_FALSE(har_files::file_has_header(none, "ACSV"));
  FixedText<5> eha;
  kqeha(eha, e);
  EXPECT_EQ(eha.trimmed(), "on");

  num_var = 1;
  // The bad letter comes with a count above zero; the blank letter with zero counts went through
  // above without a stop.
  var_type = 'x';
  expect_stop([&] { kqwiacs("w", n, 0, sums(), e); }, 4, "E-Unexpected VarAccSumType:x");
  // var_type is still 'x', yet the message is about the action, so the action is reported ahead of
  // the type.
  expect_stop([&] { kqwiacs("q", n, 0, sums(), e); }, 4, "E-Unexpected ACTION:q");
}

}  // namespace
