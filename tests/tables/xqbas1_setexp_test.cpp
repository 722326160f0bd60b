// Set-expression tables: operator codes, reading and writing the four headers of the auxiliary
// table file, and the growth of the tables and stacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/record_layer_standins.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace xqbas1;
using record_layer_standins::stored_header;

constexpr std::int32_t axt = 61;

stored_header ints(std::vector<std::int32_t> v) {
  stored_header h;
  h.nrow = static_cast<std::int32_t>(v.size());
  h.ncol = 1;
  h.ints = std::move(v);
  return h;
}

stored_header names(std::vector<std::string> v) {
  stored_header h;
  h.is_char = true;
  h.chl = 12;
  h.strings = std::move(v);
  return h;
}

class SetExp : public tables_test::TablesTest {
 protected:
  // A table file of three sets: set 2 is (1 u "a"), set 3 is (1 i 2) with "b" and "c" named.
  static void three_set_file() {
    auto& f = record_layer_standins::units[axt];
    f["NTSE"] = ints({0, 3, 5});
    f["SXPA"] = ints({1, -3, -21, 1, -4, 2, -21, -22});
    f["NSSG"] = ints({0, 1, 2});
    f["SSGA"] = names({"a", "b", "c"});
  }
};

TEST_F(SetExp, OperatorCodes) {
  struct Case {
    std::int32_t code;
    bool is_op;
    char ch;
  };
  const Case cases[] = {{-1, true, '('}, {-2, true, ')'}, {-3, true, 'u'}, {-4, true, 'i'}, {-5, true, '+'},
                        {-6, true, '-'}, {-7, true, '\\'}, {-20, false, ' '}, {-21, false, ' '}, {0, false, ' '},
                        {5, false, ' '}};
  ErrorText e;
  for (const auto& c : cases) {
    char ch = 'x';
    EXPECT_EQ(xqintissetop(c.code, ch, e), c.is_op) << c.code;
    EXPECT_EQ(ch, c.ch) << c.code;
    if (c.is_op) {
      EXPECT_EQ(xqsetopasint(std::string(1, c.ch), e), c.code);
    }
  }
  EXPECT_TRUE(e.blank());
}

TEST_F(SetExp, OperatorCodesOutsideTheTableStop) {
  ErrorText e;
  char ch = ' ';
  EXPECT_EQ(status_of([&] { xqintissetop(-8, ch, e); }), 4);
  EXPECT_TRUE(error_says("XQSETOPASCHAR", "E-Unexpected ThisOpInt")) << cap.out;
  fresh_tables();
  cap.out.clear();
  EXPECT_EQ(status_of([&] { xqsetopasint("U", e); }), 4);
  EXPECT_TRUE(error_says("XQSETOPASINT", "E-Unexpected ThisOp:U")) << cap.out;
}

TEST_F(SetExp, ReadsTheFourHeaders) {
  ErrorText e;
  three_set_file();
  xqantermnsing(4, e);
  xqrdsetexpinfo(3, axt, e);
  EXPECT_EQ(ntermssetexp(3), 5);
  EXPECT_EQ(ntermssetexp(4), 0);
  ASSERT_EQ(dimsetexparray, 8);
  EXPECT_EQ(setexparray(6), 2);
  EXPECT_EQ(numsetsingleton(3), 2);
  ASSERT_EQ(dimsetsingletonarray, 3);
  EXPECT_EQ(setsingletonarray(3), FixedText<12>("c"));
}

TEST_F(SetExp, FilesWithoutExpressionsGiveOneEntryArrays) {
  struct Case {
    const char* what;
    bool with_headers;
  };
  for (const Case c : {Case{"no NTSE", false}, Case{"all counts 0", true}}) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    ErrorText e;
    auto& f = record_layer_standins::units[axt];
    f["XXXX"] = ints({1});
    if (c.with_headers) {
      f["NTSE"] = ints({0, 0});
      f["SXPA"] = ints({});
      f["NSSG"] = ints({0, 0});
      f["SSGA"] = names({});
    }
    xqantermnsing(2, e);
    ntermssetexp(1) = numsetsingleton(2) = 9;
    xqrdsetexpinfo(2, axt, e);
    EXPECT_EQ(ntermssetexp(1), 0);
    EXPECT_EQ(numsetsingleton(2), 0);
    EXPECT_EQ(dimsetexparray, 1);
    EXPECT_EQ(setexparray.size(), 1);
    EXPECT_EQ(dimsetsingletonarray, 1);
    EXPECT_EQ(setsingletonarray.size(), 1);
  }
}

TEST_F(SetExp, CountsThatCannotGiveOffsetsStopNamingTheHeader) {
  struct Case {
    std::vector<std::int32_t> ntse, sxpa, nssg;
    const char* text;
  };
  const Case cases[] = {
      {{2, -1}, {7, 7}, {0, 0}, "E-Negative count in header NTSE"},
      {{0, 0}, {}, {-3, 0}, "E-Negative count in header NSSG"},
      {{2147483647, 1}, {7, 7}, {0, 0}, "E-Counts of header NTSE add up past 2147483647"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fresh_tables();
    cap.out.clear();
    auto& f = record_layer_standins::units[axt];
    f["NTSE"] = ints(c.ntse);
    f["SXPA"] = ints(c.sxpa);
    f["NSSG"] = ints(c.nssg);
    ErrorText e;
    xqantermnsing(2, e);
    EXPECT_EQ(status_of([&] { xqrdsetexpinfo(2, axt, e); }), 1);
    EXPECT_TRUE(error_says("XQRDSETEXPINFO", c.text)) << cap.out;
  }
}

TEST_F(SetExp, WrittenHeadersReadBack) {
  ErrorText e;
  three_set_file();
  xqantermnsing(3, e);
  xqrdsetexpinfo(3, axt, e);
  xqwrsetexpinfo(3, axt + 1, e);
  const auto& out = record_layer_standins::units[axt + 1];
  EXPECT_EQ(out.at("NTSE").lname, "NTermsSetExp");
  EXPECT_EQ(out.at("SSGA").lname, "SetSingletonArray");
  const auto& in = record_layer_standins::units[axt];
  for (const char* h : {"NTSE", "SXPA", "NSSG"}) EXPECT_EQ(out.at(h).ints, in.at(h).ints) << h;
  EXPECT_EQ(out.at("SSGA").strings, (std::vector<std::string>{"a           ", "b           ", "c           "}));
}

TEST_F(SetExp, PerSetTablesGrowKeepingTheirCounts) {
  ErrorText e;
  xqantermnsing(5, e);
  for (int s = 1; s <= 5; ++s) ntermssetexp(s) = numsetsingleton(s) = s;
  xqrantermnsing(8, e);
  EXPECT_EQ(dimntermssetexp, 8);
  EXPECT_EQ(dimnumsetsingleton, 8);
  for (int s = 1; s <= 8; ++s) {
    EXPECT_EQ(ntermssetexp(s), s <= 5 ? s : 0);
    EXPECT_EQ(numsetsingleton(s), s <= 5 ? s : 0);
  }
  xqasetsingletonarray(2, e);
  setsingletonarray(2) = "eu";
  xqrasetsingletonarray(4, e);
  EXPECT_EQ(setsingletonarray(2), FixedText<12>("eu"));
  EXPECT_EQ(dimsetsingletonarray, 4);
}

TEST_F(SetExp, GrowthRefusals) {
  struct Case {
    const char* what;
    void (*setup)(ErrorText&);
    void (*grow)(ErrorText&);
    const char* routine;
    const char* text;
  };
  const Case cases[] = {
      {"op stack before allocation", [](ErrorText&) {}, [](ErrorText& e) { xqrasetexpopstack(10, e); },
       "XQRASETEXPOPSTACK", "E-Expect already allocated"},
      {"op stack at its capacity", [](ErrorText& e) { xqasetexpstack(false, e); },
       [](ErrorText& e) { xqrasetexpopstack(100, e); }, "XQRASETEXPOPSTACK", "E-Expect to be increasing size"},
      {"element stack", [](ErrorText&) {}, [](ErrorText& e) { xqrasetexpeltstack(10, e); }, "XQRASETEXPELTSTACK",
       "E-Expect already allocated"},
      {"expression array", [](ErrorText&) {}, [](ErrorText& e) { xqrasetexparray(10, e); }, "XQRASETEXPARRAY",
       "E-Expect SetExpArray to be allocated"},
      {"counts at their capacity", [](ErrorText& e) { xqantermssetexp(4, e); },
       [](ErrorText& e) { xqrantermssetexp(4, e); }, "XQRANTERMSSETEXP", "E-Expect to be increasing size"},
      {"single-element counts below their capacity", [](ErrorText& e) { xqanumsetsingleton(4, e); },
       [](ErrorText& e) { xqranumsetsingleton(3, e); }, "XQRANUMSETSINGLETON", "E-Expect to be increasing size"},
      {"single elements below their capacity", [](ErrorText& e) { xqasetsingletonarray(4, e); },
       [](ErrorText& e) { xqrasetsingletonarray(2, e); }, "XQRASETSINGLETONARRAY", "E-Expect to be increasing size"},
      {"single elements not allocated", [](ErrorText&) {}, [](ErrorText& e) { xqrasetsingletonarray(2, e); },
       "XQRASETSINGLETONARRAY", "E-Expect SetSingletonArray to be allocated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    cap.out.clear();
    ErrorText e;
    c.setup(e);
    EXPECT_EQ(status_of([&] { c.grow(e); }), 4);
    EXPECT_TRUE(error_says(c.routine, c.text)) << cap.out;
  }
}

TEST_F(SetExp, StacksStartSmallOrLargeAndGrowKeepingEntries) {
  ErrorText e;
  xqasetexpstack(true, e);
  EXPECT_EQ(dimsetexpstack, 2);
  EXPECT_EQ(dimsetexpeltstack, 2);
  EXPECT_EQ(dimsetexpopstack, 2);
  setexpopstack(1) = "B";
  setexpopposstack(2) = 7;
  setexplongeltstack(2) = "a long element name";
  setexpendposstack(2) = 9;
  xqrasetexpopstack(5, e);
  xqrasetexpeltstack(3, e);
  xqrasetexpstack(4, e);
  EXPECT_EQ(setexpopstack(1), FixedText<1>("B"));
  EXPECT_EQ(setexpopposstack(2), 7);
  EXPECT_EQ(setexpopposstack.size(), 5);
  EXPECT_EQ(setexplongeltstack(2), FixedText<40>("a long element name"));
  EXPECT_EQ(setexpendposstack(2), 9);
  EXPECT_EQ(setexpsizestack.size(), 4);
  EXPECT_EQ(topsetexpstack, 0);

  fresh_tables();
  xqasetexpstack(false, e);
  EXPECT_EQ(setexpstartstack.size(), 100);
  EXPECT_EQ(setexpeltstack.size(), 20000);
  EXPECT_EQ(setexpopstack.size(), 100);
  cap.out.clear();
  EXPECT_EQ(status_of([&] { xqasetexpstack(false, e); }), 1);  // already allocated
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQASETEXPSTACK)"), std::string::npos) << cap.out;
}

}  // namespace
