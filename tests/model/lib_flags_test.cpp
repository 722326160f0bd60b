// Tests of the post-simulation flags by number (stored flags, numbers of 0 or less, numbers past
// the table, flags neither "n" nor "y" with their report lines, a longer flag variable) and of the
// equation-row name behind the equations-matrix hook.
#include "model/store/lib_flags.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lu/hooks.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/vqinc3.hpp"
#include "tests/support/store_fixture.hpp"

namespace {

using Flag = void (*)(std::int32_t, std::span<char>, ErrorText&);

class LibFlags : public test_support::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();  // the set table, 940 sets
    ErrorText e;
    jqxqcom1::allss("p", 6, e);
    jqxqcom1::allcs(20, e);
    for (std::int32_t n = 1; n <= 6; ++n) {
      jqxqcom1::ssltsn(n) = 10 + n;
      jqxqcom1::ssbgsn(n) = 20 + n;
    }
  }
};

// Each routine with its table, the word of its number and the column of its message.
struct Routine {
  Flag f;
  std::string_view name;
  std::string_view word;
  std::string_view column;
  FArray<FixedText<1>, 1>& flags;
};

TEST_F(LibFlags, StoredFlagsAndNumbersOutsideTheTable) {
  const Routine routines[] = {{&jqsstp, "JQSSTP", "SETNO", "STPOSTSIM", jqxqcom1::stpostsim},
                              {&jqsssp, "JQSSSP", "SSNO", "SSPOSTSIM", jqxqcom1::sspostsim},
                              {&jqscsp, "JQSCSP", "CSNO", "CSPOSTSIM", jqxqcom1::cspostsim}};
  const struct {
    std::int32_t number;
    const char* stored;  // nullptr: nothing stored at that number
    std::size_t length;  // of the flag variable
    std::string want;
  } cases[] = {{2, "n", 1, "n"}, {2, "y", 1, "y"}, {3, "y", 3, "y  "}, {3, "n", 3, "n  "},
               {0, nullptr, 1, "n"}, {-3, nullptr, 3, "n  "}};
  for (const Routine& r : routines)
    for (const auto& c : cases) {
      if (c.stored) r.flags(c.number) = c.stored;
      std::string psimch(c.length, '#');
      ErrorText errmes;
      cap.out.clear();
      EXPECT_EQ(status_of([&] { r.f(c.number, psimch, errmes); }), -1) << r.name << c.number;
      EXPECT_EQ(psimch, c.want) << r.name << ' ' << c.number;
      EXPECT_TRUE(errmes.blank());
      EXPECT_TRUE(cap.out.empty()) << cap.out;
    }
  // Numbers past the table: the stop under the routine's name, the flag variable untouched.
  const std::pair<std::int32_t, Routine> past[] = {{941, routines[0]}, {7, routines[1]}, {21, routines[2]}};
  for (const auto& [n, r] : past) {
    std::string psimch(2, '#');
    ErrorText errmes;
    expect_stop([&] { r.f(n, psimch, errmes); }, r.name, cat_text("E-Unexpected ", r.word), 4, false);
    EXPECT_EQ(psimch, "##");
  }
}

// The model tables ask the store's routines.
TEST_F(LibFlags, TheTablesHooksAreTheStoreRoutines) {
  EXPECT_EQ(tables_hooks::jqsstp, &jqsstp);
  EXPECT_EQ(tables_hooks::jqsssp, &jqsssp);
  EXPECT_EQ(tables_hooks::jqscsp, &jqscsp);
}

// A stored flag neither "n" nor "y": the line with the flag in quotes and the number (for a
// subset relation also its two sets), then the stop with the column's name.
TEST_F(LibFlags, FlagNeitherNNorYIsReportedAndStops) {
  const struct {
    Flag f;
    std::string_view name;
    std::int32_t number;
    FArray<FixedText<1>, 1>& flags;
    const char* stored;
    std::string line;
    std::string second;
    std::string message;
  } cases[] = {
      {&jqsstp, "JQSSTP", 7, jqxqcom1::stpostsim, " ", "PSIMCH=\"\", SETNO=7", "", "E-Invalid value for STPOSTSIM"},
      {&jqsssp, "JQSSSP", 2, jqxqcom1::sspostsim, " ", "PSIMCH=\"\", SSNO=2", "LitSetNo=12, BigSetNo=22",
       "E-Invalid value for SSPOSTSIM"},
      {&jqscsp, "JQSCSP", 5, jqxqcom1::cspostsim, "x", "PSIMCH=\"x\", CSNO=5", "", "E-Invalid value for CSPOSTSIM"},
  };
  for (const auto& c : cases) {
    c.flags(c.number) = c.stored;
    std::string psimch(1, '#');
    ErrorText errmes;
    expect_stop([&] { c.f(c.number, psimch, errmes); }, c.name, c.message, 4, false);
    const std::string lines = c.second.empty() ? c.line + "\n" : c.line + "\n " + c.second + "\n";
    EXPECT_NE(cap.out.find(" " + lines), std::string::npos) << cap.out;
    EXPECT_EQ(cap.out.find("LitSetNo") != std::string::npos, !c.second.empty()) << cap.out;
  }
}

// The row name behind the equations-matrix hook: the service's text cut to the buffer and blank
// padded, its full length returned.
TEST_F(LibFlags, RowNameComesFromTheEquationNameService) {
  ASSERT_EQ(lu_hooks::kqeqn1, &kqeqn1);
  // Two condensed equations, E_ONE without arguments and E_TWO(REG) over set 2 (two named
  // elements), with an omitted equation between them whose rows are not counted.
  ErrorText e;
  jqxqcom1::numst = 2;
  jqxqcom1::ssz(1) = 3;
  jqxqcom1::ssz(2) = 2;
  jqxqcom1::stelst(2) = "k";
  jqxqcom1::stadd(2) = 1;
  vqinc3::allel("p", 4, e);
  vqinc3::stel(1) = "r1";
  vqinc3::stel(2) = "r2";
  jqxqcom1::alleq(3, e);
  jqxqcom1::alleqs(2, e);
  ASSERT_TRUE(e.blank());
  jqxqcom1::numeq = 3;
  const char* names[] = {"E_ONE", "E_OMIT", "E_TWO"};
  const std::int32_t args[] = {0, 1, 1};
  const char* stat[] = {"c", "o", "c"};
  for (std::int32_t q = 1; q <= 3; ++q) {
    jqxqcom1::eqnam(q) = names[q - 1];
    jqxqcom1::eqnind(q) = args[q - 1];
    jqxqcom1::eqstat(q) = stat[q - 1];
  }
  jqxqcom1::eqstn(1) = 1;  // E_OMIT over set 1
  jqxqcom1::eqstn(2) = 2;  // E_TWO over REG
  const struct {
    std::int32_t row;
    std::size_t length;
    std::string want;
    std::int32_t full;
  } cases[] = {{1, 8, "E_ONE   ", 5},
               {3, 20, "E_TWO(\"r2\")         ", 11},
               {2, 14, "E_TWO(\"r1\")   ", 11},
               {3, 8, "E_TWO(\"r", 11}};  // a name longer than the buffer is cut, not refused
  for (const auto& c : cases) {
    std::string text(c.length, '#');
    std::int32_t len = -1;
    ErrorText errmes;
    EXPECT_EQ(status_of([&] { lu_hooks::kqeqn1(c.row, text, len, errmes); }), -1) << c.row;
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(len, c.full);
    EXPECT_TRUE(errmes.blank());
  }
  // The last row plus one lies beyond the counted rows.
  std::string text(12, ' ');
  std::int32_t len = 0;
  ErrorText errmes;
  EXPECT_EQ(status_of([&] { lu_hooks::kqeqn1(4, text, len, errmes); }), 4);
  EXPECT_EQ(errmes.trim_str(), "E-EQBLNO problem no 1");
}

}  // namespace
