// Column-order text arrays of a write statement's part of a coefficient: the sizes and labels of a
// subset, a fixed element and a LOOP index, a scalar, integer and string values with their "!"
// columns, the argument limits; and a subset position carried up to its set.
#include "runtime/statements/column_order.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/runtime/statements_fixture.hpp"

namespace {

using namespace statements_test;

class ColumnOrder : public StatementsModel {
 protected:
  // The non-empty terminal lines written by xqwctxa for coefficient cs and the arguments.
  std::vector<std::string> write(std::int32_t cs, const std::vector<Arg>& args) {
    std::array<std::int32_t, 15> arg{}, in{};
    for (std::size_t k = 0; k < args.size(); ++k) {
      arg[k] = args[k].arg;
      in[k] = args[k].in;
    }
    cap.terminal.clear();
    xqwctxa(cs, 15, arg, in, 0, jqxqcom1::numss, errmes);
    // Terminal lines begin with one blank, which is left out here.
    std::vector<std::string> lines;
    for (const std::string& l : cap.terminal)
      if (!trim_right(l).empty()) lines.push_back(l.substr(1));
    return lines;
  }
};

TEST_F(ColumnOrder, PartsOfACoefficient) {
  struct Case {
    const char* what;
    std::int32_t cs;
    std::vector<Arg> args;
    std::vector<std::string> lines;
  } cases[] = {
      {"subset FOOD of COMM: FOOD's sizes, values at COMM positions",
       X,
       {{FOOD, 0}, {REG, 0}},
       {" 2  2  real col_order coefficient X ;",
        "    12.000000    !    (\"rice\",\"north\")",
        "    13.000000    !    (\"wheat\",\"north\")",
        "    22.000000    !    (\"rice\",\"south\")",
        "    23.000000    !    (\"wheat\",\"south\")"}},
      {"second argument fixed at south",
       X,
       {{COMM, 0}, {-2, REG}},
       {" 3  1  real col_order coefficient X ;",
        "    21.000000    !    (\"mfg\",\"south\")",
        "    22.000000    !    (\"rice\",\"south\")",
        "    23.000000    !    (\"wheat\",\"south\")"}},
      {"scalar", S, {}, {" real col_order coefficient S ;", "    2.5000000    !"}},
      {"integer values in a field of 10",
       XI,
       {{COMM, 0}},
       {" 3  integer col_order coefficient XI ;", "  -5        !    (\"mfg\")", "  7         !    (\"rice\")",
        "  100       !    (\"wheat\")"}},
      {"strings keep their trailing blanks",
       XS,
       {{FOOD, 0}},
       {" 2  strings length 4 col_order coefficient XS ;", " \"cd  \" !  (\"rice\")", " \"    \" !  (\"wheat\")"}},
      {"unnamed set: position numbers", N, {{NUM, 0}}, {" 2  real col_order coefficient N ;", "    7.0000000    !    (1)",
                                                        "    8.0000000    !    (2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> got;
    EXPECT_EQ(stops([&] { got = write(c.cs, c.args); }), -1) << errmes.trimmed() << cap.out;
    EXPECT_EQ(got, c.lines);
  }
}

TEST_F(ColumnOrder, TheExclamationMarkColumns) {
  // Single precision: "!" in column 18, the label from column 23; integers: 13 and 18.
  const std::vector<std::string> real_lines = write(X, {{COMM, 0}, {REG, 0}});
  ASSERT_GE(real_lines.size(), 2U);
  EXPECT_EQ(real_lines[1].find('!'), 17U);
  EXPECT_EQ(real_lines[1].find('('), 22U);
  const std::vector<std::string> ints = write(XI, {{COMM, 0}});
  ASSERT_GE(ints.size(), 2U);
  EXPECT_EQ(ints[2].find('!'), 12U);
  EXPECT_EQ(ints[2].find('('), 17U);
  // A value outside 0.1 to 10**8 takes the exponent form in the same 15 characters.
  reals[Y - 1] = {1.0e9F, 0.03125F};
  EXPECT_EQ(write(Y, {{FOOD, 0}}),
            (std::vector<std::string>{" 2  real col_order coefficient Y ;", "   1.00000000E+09!    (\"rice\")",
                                      "   3.12500000E-02!    (\"wheat\")"}));
}

TEST_F(ColumnOrder, ALoopIndexStandsAtTheLoopsElement) {
  jqxqcom1::numloopig = 1;
  jqxqcom1::loopigarray(1).setnumber = REG;
  jqxqcom1::loopigarray(1).loopvalue = 2;
  // A positive argument with a positive set is the index of LOOP record 1, now at "south".
  EXPECT_EQ(write(D, {{1, REG}}),
            (std::vector<std::string>{" 1  real col_order coefficient D ;", "    5.0000000    !    (\"south\")"}));
  jqxqcom1::loopigarray(1).loopvalue = -1;
  EXPECT_EQ(stops([&] { write(D, {{1, REG}}); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-LOOP not running");
}

TEST_F(ColumnOrder, Limits) {
  std::array<std::int32_t, 16> none{};
  EXPECT_EQ(stops([&] { xqwctxa(X, 16, none, none, 0, 1, errmes); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-DimArgArrays too large");
  // Twelve arguments: the how-much-data line, then the stop.
  using namespace jqxqcom1;
  csnind(S) = 12;
  csstnp(S) = 15;
  for (std::int32_t k = 0; k < 12; ++k) csstn(15 + k) = REG;
  std::vector<Arg> args(12, Arg{REG, 0});
  cap.terminal.clear();
  EXPECT_EQ(stops([&] { write(S, args); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-Not implemented NIND>1");
  EXPECT_NE(cap.out.find(" 2  2  2  2  2  2  2  2  2  2  2  2  real col_order coefficient S ;"), std::string::npos);
}

TEST_F(ColumnOrder, SubsetPositions) {
  std::int32_t big = 0;
  xqss2bs(1, FOOD, COMM, 1, big, errmes);
  EXPECT_EQ(big, 2);
  xqss2bs(2, FOOD, COMM, 1, big, errmes);
  EXPECT_EQ(big, 3);
  xqss2bs(2, COMM, COMM, 0, big, errmes);
  EXPECT_EQ(big, 2);
  // The relation is not among those in force, and REG has none to COMM.
  for (std::int32_t numss : {0, 1}) {
    SCOPED_TRACE(numss);
    const std::int32_t small = numss == 0 ? FOOD : REG;
    cap.terminal.clear();
    EXPECT_EQ(stops([&] { xqss2bs(1, small, COMM, numss, big, errmes); }), 4);
    EXPECT_EQ(errmes.trimmed(), "E-Not a subset");
    ASSERT_FALSE(cap.terminal.empty());
    EXPECT_NE(cap.out.find(std::string("Set \"") + (numss == 0 ? "FOOD" : "REG") + "\" is not a subset of set \"COMM\"."),
              std::string::npos);
  }
}

}  // namespace
