// TABLE writes: the header lines, the column line and the rows for first columns of short, long and
// no element names over 0, 1 and 2 arguments; entries over unlike sets read through their subset
// relations; a fixed element and a LOOP index; string values; and the refusals.
#include "runtime/statements/write_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/statements_fixture.hpp"

namespace {

using namespace statements_test;

class WriteTables : public StatementsModel {
 protected:
  // The lines the TABLE write of statement g writes to a text file.
  std::vector<std::string> table(std::int32_t g) {
    const std::int32_t u = open_text("table.txt");
    xqwrtbl(g, jqxqcom1::igtbn(g), u, errmes);
    close(u);
    return lines_of("table.txt");
  }
};

TEST_F(WriteTables, KindsAndArgumentCounts) {
  struct Case {
    const char* what;
    const char* kind;
    std::vector<std::int32_t> entries;
    std::vector<Arg> args;
    std::vector<std::string> lines;
  } cases[] = {
      {"two arguments, short names, over the subset FOOD of the entries' COMM",
       "S",
       {X, Z},
       {{FOOD, 0}, {REG, 0}},
       {"   ", "   ", "   ", "   ! Table with 2 columns of values", "   ! Table has 4 rows which range over (FOOD:REG)",
        "   ", "     (FOOD:REG)  , X,  Z, ", "     (rice:north) ,    12.000000,    0.0000000,",
        "     (wheat:north) ,    13.000000,    0.0000000,", "     (rice:south) ,    22.000000,    0.0000000,",
        "     (wheat:south) ,    23.000000,    0.0000000,"}},
      {"entries over FOOD and over COMM, each read at its own position",
       "S",
       {Y, U},
       {{FOOD, 0}},
       {"   ", "   ", "   ", "   ! Table with 2 columns of values", "   ! Table has 2 rows which range over FOOD", "   ",
        "     FOOD  , Y,  U, ", "     rice ,   0.50000000,    2.0000000,", "     wheat ,    1.5000000,    3.0000000,"}},
      {"one argument, long names, a variable entry",
       "L",
       {U, -V},
       {{COMM, 0}},
       {"   ", "   ", "   ", "   ! Table with 2 columns of values", "   ! Table has 3 rows which range over COMM", "   ",
        "     COMM  , U,  v, ", "     Manufactures ,    1.0000000,   0.25000000,",
        "     Paddy rice ,    2.0000000,   0.50000000,", "     Wheat grain ,    3.0000000,   0.75000000,"}},
      {"no first column", "N", {Y}, {{FOOD, 0}},
       {"   ", "   ", "   ", "   ! Table with 1 columns of values", "   ! Table has 2 rows which range over FOOD", "   ",
        "       Y, ", "         0.50000000,", "          1.5000000,"}},
      {"no arguments: one row labelled 1", "S", {S, LONGNM}, {},
       {"   ", "   ", "   ", "   ! Table with 2 columns of values", "   ! Table has 1 rows which range over  ", "   ",
        "        , S,  VERYLONGNAME, ", "     1 ,    2.5000000,    1.2500000,"}},
      {"integer and blank string values", "S", {XI, XS}, {{COMM, 0}},
       {"   ", "   ", "   ", "   ! Table with 2 columns of values", "   ! Table has 3 rows which range over COMM", "   ",
        "     COMM  , XI,  XS, ", "     mfg ,  -5,  ab,", "     rice ,  7,  cd,", "     wheat ,  100,   ,"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::int32_t g = add_table(c.kind, 1, c.entries, c.args);
    std::vector<std::string> got;
    EXPECT_EQ(stops([&] { got = table(g); }), -1) << errmes.trimmed() << cap.out;
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(WriteTables, FixedElementReadAtEachEntrysOwnPosition) {
  // X is over COMM, Y over FOOD: "wheat" is position 3 of COMM and 2 of FOOD.
  const std::int32_t g = add_table("S", 1, {Y, U}, {{-2, FOOD}});
  cap.terminal.clear();
  const std::vector<std::string> lines = table(g);
  ASSERT_EQ(lines.size(), 8U);
  EXPECT_EQ(lines[4], "   ! Table has 1 rows which range over \"wheat\"");
  EXPECT_EQ(lines[6], "     \"wheat\"  , Y,  U, ");
  EXPECT_EQ(lines[7], "     wheat ,    1.5000000,    3.0000000,");
  // The fixed first argument's position is shown once per entry and row.
  EXPECT_NE(cap.out.find("ArgPos(1,TableNo)=2"), std::string::npos);
  EXPECT_NE(cap.out.find("ArgPos(1,TableNo)=3"), std::string::npos);
}

TEST_F(WriteTables, LoopIndexStandsAtTheLoopsElement) {
  jqxqcom1::numloopig = 1;
  jqxqcom1::loopigarray(1).setnumber = REG;
  jqxqcom1::loopigarray(1).loopvalue = 2;
  // Argument 2 is the index of LOOP record 1 over REG, now at "south": one element, not a set.
  const std::int32_t g = add_table("S", 1, {X}, {{COMM, 0}, {1, REG}});
  const std::vector<std::string> lines = table(g);
  ASSERT_EQ(lines.size(), 10U);
  EXPECT_EQ(lines[4], "   ! Table has 3 rows which range over (COMM:\"south\")");
  EXPECT_EQ(lines[7], "     (mfg:south) ,    21.000000,");
  EXPECT_EQ(lines[9], "     (wheat:south) ,    23.000000,");
}

TEST_F(WriteTables, Refusals) {
  struct Case {
    const char* what;
    const char* kind;
    std::vector<std::int32_t> entries;
    std::vector<Arg> args;
    const char* message;
    std::size_t lines_before;  // lines written before the stop
  } cases[] = {
      {"table type", "x", {D}, {{REG, 0}}, "E-Unexpected wrTableType: x", 0},
      {"three arguments after the column line", "S", {X}, {{COMM, 0}, {REG, 0}, {REG, 0}}, "E-Not implemented", 7},
      {"a ranged set that is no subset of the entry's set", "S", {D, U}, {{REG, 0}}, "E-Not a subset: REG of COMM", 0},
      {"entries with different argument counts", "S", {D, Z}, {{REG, 0}}, "E-Table entry Z has 2 arguments, not 1", 0},
      {"a fixed element missing from an entry's set", "S", {U, Y}, {{-1, COMM}}, "E-Element mfg not found in FOOD", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A three-argument coefficient for the one case that needs it.
    if (c.args.size() == 3) {
      jqxqcom1::csnind(X) = 3;
      jqxqcom1::csstn(jqxqcom1::csstnp(X) + 2) = REG;
      // The next coefficient's sets move up one place.
      jqxqcom1::csstnp(XI) += 1;
      jqxqcom1::csstn(jqxqcom1::csstnp(XI)) = COMM;
    }
    const std::int32_t g = add_table(c.kind, 1, c.entries, c.args);
    const std::int32_t u = open_text("bad.txt");
    EXPECT_EQ(stops([&] { xqwrtbl(g, jqxqcom1::igtbn(g), u, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), c.message);
    close(u);
    EXPECT_EQ(lines_of("bad.txt").size(), c.lines_before);
  }
}

}  // namespace
