// Set-expression tables: operator codes, reading and writing the four headers of the auxiliary
// table file, and the growth of the tables and stacks.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/platform/platform.hpp"
#include "base/text/kq_words.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace xqbas1;
using I = std::vector<std::int32_t>;
using Names = std::vector<FixedText<12>>;

// Checks the tables that hold set expressions, through files written by the tests themselves. The
// terms of all sets lie end to end in one array and the single-element names in another, with a
// count per set telling how much belongs to each, so the reader depends on those counts adding up
// correctly. A test allocates the per-set counts first, then reads the four headers, which sizes
// the two flat arrays. Other tests grow tables and stacks and check that entries survive, or that
// a wrong request stops. The tables are shared state, so fresh_tables() comes before each case
// that needs them unallocated.
class SetExp : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    std::int32_t u = 0;
    kquni2("begin", u, std::string_view(), e);
  }
  void TearDown() override {
    // The units returned by made_file are still open when a test ends, so fio is reset before the
    // base fixture is taken down.
    fio::testing::reset();
    TablesTest::TearDown();
  }
  std::int32_t open_file(const std::string& name, std::string_view status) {
    std::int32_t u = 0;
    kqunit("new", u, e);
    bool ok = false;
    opflpn(u, dir.file(name), status, "header", ok, e);
    // EXPECT and not ASSERT, because a function returning a value cannot use ASSERT. After a
    // failure the unit is still returned.
    EXPECT_TRUE(ok) << name;
    return u;
  }
  // A header array file written by put on a new unit and closed; then opened again for reading.
  std::int32_t made_file(const std::string& name, const std::function<void(std::int32_t)>& put) {
    const std::int32_t u = open_file(name, "new");
    put(u);
    // The writing unit is closed with "keep" before the file is opened again as "old"; the number
    // returned belongs to the second opening and may differ from u.
    clnwhf(u, "keep", e);
    return open_file(name, "old");
  }
  void put_ints(std::int32_t u, std::string_view header, const I& v) {
    // The whole vector goes out as an n by 1 matrix; an empty vector gives a header with no
    // entries.
    const auto n = static_cast<std::int32_t>(v.size());
    putim(u, header, v, n, 1, n, 1, "", e);
  }
  void put_names(std::int32_t u, std::string_view header, const Names& v) {
    const auto n = static_cast<std::int32_t>(v.size());
    putcv(u, header, std::span<const FixedText<12>>(v), n, 1, n, 12, "", e);
  }
  // The four headers with these contents.
  std::int32_t setexp_file(const std::string& name, const I& ntse, const I& sxpa, const I& nssg, const Names& ssga) {
    return made_file(name, [&](std::int32_t u) {
      put_ints(u, "NTSE", ntse);
      put_ints(u, "SXPA", sxpa);
      put_ints(u, "NSSG", nssg);
      put_names(u, "SSGA", ssga);
    });
  }
  // A table file of three sets: set 2 is (1 u "a"), set 3 is (1 i 2) with "b" and "c" named.
  std::int32_t three_set_file() {
    // Counts 0, 3, 5 split the eight terms into none for set 1, {1, -3, -21} for set 2 and the
    // rest for set 3. Positive terms are set numbers and -3 and -4 are operators. The terms from
    // -21 downwards number a set's own single elements, starting again for each set: -21 is "a" in
    // set 2 but "b" in set 3.
    return setexp_file("three.axt", {0, 3, 5}, {1, -3, -21, 1, -4, 2, -21, -22}, {0, 1, 2}, {"a", "b", "c"});
  }
  // Header h of the file open on unit u as integers (n of them), and its long name.
  I read_ints(std::int32_t u, std::string_view h, std::int32_t n, std::string& lname) {
    // The fill of -99 marks entries that the read did not reach.
    I v(static_cast<std::size_t>(n), -99);
    FixedText<70> l;
    getimc(u, h, v, n, 1, n, 1, text_out(l), e);
    lname = std::string(l.trimmed());
    return v;
  }

  ScratchDir dir;
  platform::InstantSleep sleeps;
  ErrorText e;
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
  for (const auto& c : cases) {
    // Starts as 'x' so that the blank expected for a code that is no operator must have been
    // stored by the call.
    char ch = 'x';
    EXPECT_EQ(xqintissetop(c.code, ch, e), c.is_op) << c.code;
    EXPECT_EQ(ch, c.ch) << c.code;
    // Only operators are turned back into codes, since xqsetopasint stops on a character it does
    // not know.
    if (c.is_op) {
      EXPECT_EQ(xqsetopasint(std::string(1, c.ch), e), c.code);
    }
  }
  EXPECT_TRUE(e.blank());
}

TEST_F(SetExp, OperatorCodesOutsideTheTableStop) {
  char ch = ' ';
  // -8 lies between the last operator, -7, and -20, which is accepted as no operator, so it is an
  // error and not a plain "false".
  EXPECT_EQ(status_of([&] { xqintissetop(-8, ch, e); }), 4);
  EXPECT_TRUE(error_says("XQSETOPASCHAR", "E-Unexpected ThisOpInt")) << cap.out;
  fresh_tables();
  cap.out.clear();
  // The match is case-sensitive: "u" is code -3, while "U" stops.
  EXPECT_EQ(status_of([&] { xqsetopasint("U", e); }), 4);
  EXPECT_TRUE(error_says("XQSETOPASINT", "E-Unexpected ThisOp:U")) << cap.out;
}

TEST_F(SetExp, ReadsTheFourHeaders) {
  const std::int32_t axt = three_set_file();
  // Room for four sets with only three read, so the fourth count must come out as 0.
  xqantermnsing(4, e);
  xqrdsetexpinfo(3, axt, e);
  EXPECT_EQ(ntermssetexp(3), 5);
  EXPECT_EQ(ntermssetexp(4), 0);
  // The size is the sum of the counts, 0 + 3 + 5. Asserted, because the next line indexes the
  // array: entry 6 is the third term of set 3, after the three terms of set 2.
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
    e = ErrorText{};
    const std::int32_t axt = made_file(c.with_headers ? "zeros.axt" : "none.axt", [&](std::int32_t u) {
      // An unrelated header, so that the file has content even in the case without the four
      // headers.
      put_ints(u, "ABCD", {1});
      if (c.with_headers) {
        put_ints(u, "NTSE", {0, 0});
        put_ints(u, "SXPA", {});
        put_ints(u, "NSSG", {0, 0});
        put_names(u, "SSGA", {});
      }
    });
    xqantermnsing(2, e);
    // Non-zero leftovers in both tables, which the read must set to 0 even when the headers are
    // absent.
    ntermssetexp(1) = numsetsingleton(2) = 9;
    xqrdsetexpinfo(2, axt, e);
    EXPECT_EQ(ntermssetexp(1), 0);
    EXPECT_EQ(numsetsingleton(2), 0);
    // With no terms at all the arrays still get one entry, not zero.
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
  // The first case adds up to 1, so only a check of each count finds the -1. In the last,
  // 2147483647 + 1 no longer fits a 4-byte integer.
  const Case cases[] = {
      {{2, -1}, {7, 7}, {0, 0}, "E-Negative count in header NTSE"},
      {{0, 0}, {}, {-3, 0}, "E-Negative count in header NSSG"},
      {{2147483647, 1}, {7, 7}, {0, 0}, "E-Counts of header NTSE add up past 2147483647"},
  };
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fresh_tables();
    e = ErrorText{};
    // Each case gets its own file name because made_file opens its file as "new".
    const std::int32_t axt = setexp_file("counts" + std::to_string(++k) + ".axt", c.ntse, c.sxpa, c.nssg, {});
    // Cleared after the file is made, so that the text searched below comes from the allocation
    // and the read alone.
    cap.out.clear();
    xqantermnsing(2, e);
    EXPECT_EQ(status_of([&] { xqrdsetexpinfo(2, axt, e); }), 1);
    EXPECT_TRUE(error_says("XQRDSETEXPINFO", c.text)) << cap.out;
  }
}

TEST_F(SetExp, WrittenHeadersReadBack) {
  const std::int32_t axt = three_set_file();
  xqantermnsing(3, e);
  xqrdsetexpinfo(3, axt, e);
  // Writes from the tables just filled by the read, which must still hold the three sets.
  const std::int32_t out = made_file("out.axt", [&](std::int32_t u) { xqwrsetexpinfo(3, u, e); });
  struct Case {
    const char* header;
    std::int32_t n;
    const char* lname;
  };
  for (const Case& c : {Case{"NTSE", 3, "NTermsSetExp"}, Case{"SXPA", 8, "SetExpArray"},
                        Case{"NSSG", 3, "NumSetSingleton"}}) {
    std::string lin, lout;
    // Compared with the input file, not with constants. Only the values have to agree: put_ints
    // wrote the input with empty long names, so the long name is checked on the output alone.
    EXPECT_EQ(read_ints(out, c.header, c.n, lout), read_ints(axt, c.header, c.n, lin)) << c.header;
    EXPECT_EQ(lout, c.lname);
  }
  // One entry more than is read; the "?" in the fourth place must be left as it is.
  Names got(4, FixedText<12>("?"));
  FixedText<70> lname;
  getcvc(out, "SSGA", std::span<FixedText<12>>(got), 4, 1, 3, 12, text_out(lname), e);
  EXPECT_EQ(got, (Names{"a", "b", "c", "?"}));
  EXPECT_EQ(lname.trimmed(), "SetSingletonArray");
  EXPECT_TRUE(e.blank()) << e.view();
}

TEST_F(SetExp, PerSetTablesGrowKeepingTheirCounts) {
  xqantermnsing(5, e);
  for (int s = 1; s <= 5; ++s) ntermssetexp(s) = numsetsingleton(s) = s;
  xqrantermnsing(8, e);
  EXPECT_EQ(dimntermssetexp, 8);
  EXPECT_EQ(dimnumsetsingleton, 8);
  for (int s = 1; s <= 8; ++s) {
    // The old counts 1 to 5 are kept and the new places 6 to 8 start at 0.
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
    // Plain function pointers, so the lambdas cannot capture and get the error text as an
    // argument.
    void (*grow)(ErrorText&);
    const char* routine;
    const char* text;
  };
  // Growth is refused for a table not yet allocated, and for a new size equal to or below the
  // present one (4 to 4, 4 to 3). The op stack case relies on the large allocation having 100
  // entries, so asking for 100 is no increase.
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
    e = ErrorText{};
    cap.out.clear();
      // Runs outside status_of: it only brings the table to the state the case needs and is
      // expected to succeed.
      c.setup(e);
    EXPECT_EQ(status_of([&] { c.grow(e); }), 4);
    EXPECT_TRUE(error_says(c.routine, c.text)) << cap.out;
  }
}

TEST_F(SetExp, StacksStartSmallOrLargeAndGrowKeepingEntries) {
  xqasetexpstack(true, e);
  // Starting with two entries lets the growth be tested with the last place in use.
  EXPECT_EQ(dimsetexpstack, 2);
  EXPECT_EQ(dimsetexpeltstack, 2);
  EXPECT_EQ(dimsetexpopstack, 2);
  setexpopstack(1) = "B";
  setexpopposstack(2) = 7;
  setexplongeltstack(2) = "a long element name";
  setexpendposstack(2) = 9;
  // Three different new sizes, so the sizes checked below show which call enlarged which array: 5
  // for the operator positions, 4 for setexpsizestack.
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

  // Needed before allocating again, since a second allocation stops, as the end of this test
  // shows.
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
