// GAMS blocks of real and integer arrays: the declaration with its name cut to 10 characters, sets
// written once per file, data lines of the nonzero values in E20.12 as GNU Fortran writes them, the
// one line of an all-zero array, a scalar, and the refusals.
#include "runtime/statements/parameter_writes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "runtime/statements/rwd_helpers.hpp"
#include "tests/runtime/statements_fixture.hpp"

namespace {

using namespace statements_test;

// Fixture that calls the block writer with the model's set tables and returns the terminal lines
// it produced. The set flags live in the fixture, so successive writes in one test act like writes
// to the same file.
class ParameterWrites : public StatementsModel {
 protected:
  // Every set starts as "n", not yet written; the base set-up runs first.
  void SetUp() override {
    StatementsModel::SetUp();
    setdn.assign(static_cast<std::size_t>(jqxqcom1::mmnst), FixedText<1>("n"));
  }
  // The terminal lines (their leading blank left out) of one block of values over the sets.
  std::vector<std::string> write(std::string_view name, std::vector<std::int32_t> sets, std::vector<float> values,
                                 bool wrsets = true, std::string_view desc = "Some text",
                                 std::vector<std::int32_t> ints = {}) {
    // Dimensions beyond the number of sets keep extent 1 and set number 0, so a scalar, with no
    // sets at all, goes through the same code. The same extents are passed for the real and the
    // integer array.
    std::array<std::int64_t, 7> d{};
    d.fill(1);
    std::array<std::int32_t, 7> stn{};
    for (std::size_t k = 0; k < sets.size(); ++k) {
      stn[k] = sets[k];
      d[k] = jqxqcom1::ssz(sets[k]);
    }
    cap.terminal.clear();
    // The type letter follows from the arguments: an empty integer list means "r", otherwise "i".
    // The array that is not used is passed empty.
    xqwrig(0, ints.empty() ? "r" : "i", static_cast<std::int32_t>(sets.size()), d, values, d, ints, name, stn,
           jqxqcom1::mmnst, rwd_helpers::set_names(), std::as_const(jqxqcom1::ssz).view(), rwd_helpers::set_status(),
           std::as_const(jqxqcom1::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(), false, wrsets,
           jqxqcom1::mmnst, setdn, true, desc, errmes);
    std::vector<std::string> lines;
    for (const std::string& l : cap.terminal)
      if (!trim_right(l).empty()) lines.push_back(l.substr(1));
    return lines;
  }
  // One flag per set, changed by the writer from "n" to "w" and kept between calls of write.
  std::vector<FixedText<1>> setdn;
};

TEST_F(ParameterWrites, ValuesAsGnuFortranWritesThem) {
  // E20.12 of single-precision values, compared with what gfortran writes for the same reals.
  EXPECT_EQ(write("X", {COMM, REG}, {1.25F, -3.0F, 0.1F, 123456789.0F, 1.0e-20F, 0.0F}, false),
            (std::vector<std::string>{"PARAMETER X(COMM,REG) Some text /",
                                      "\"mfg\".\"north\"   0.125000000000E+01",
                                      "\"rice\".\"north\"  -0.300000000000E+01",
                                      "\"wheat\".\"north\"   0.100000001490E+00",
                                      "\"mfg\".\"south\"   0.123456792000E+09",
                                      "\"rice\".\"south\"   0.999999968266E-20", "/;"}));
}

TEST_F(ParameterWrites, ShapesOfTheBlock) {
  struct Case {
    const char* what;
    std::string name;
    std::vector<std::int32_t> sets;
    std::vector<float> values;
    std::string desc;
    // Expected lines in full, closing line included. For six zeros over 3 by 2 elements the one
    // line is the sixth position, "wheat"."south"; in the second case the leading zero for "north"
    // is left out.
    std::vector<std::string> lines;
  } cases[] = {
      {"all zero: the last position only", "Z", {COMM, REG}, std::vector<float>(6, 0.0F), "Zeros",
       {"PARAMETER Z(COMM,REG) Zeros /", "\"wheat\".\"south\"   0.000000000000E+00", "/;"}},
      {"name cut to 10 characters, blank description", "VERYLONGNAME", {REG}, {0.0F, 2.0F}, "",
       {"PARAMETER VERYLONGNA(REG)   /", "\"south\"   0.200000000000E+01", "/;"}},
      {"scalar", "S", {}, {2.5F}, "A scalar", {"SCALAR S A scalar /", "  0.250000000000E+01", "/;"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(write(c.name, c.sets, c.values, false, c.desc), c.lines);
  }
  // An integer array is written as reals.
  EXPECT_EQ(write("XI", {COMM}, {}, false, "Integers", {-5, 0, 100}),
            (std::vector<std::string>{"PARAMETER XI(COMM) Integers /", "\"mfg\"  -0.500000000000E+01",
                                      "\"wheat\"   0.100000000000E+03", "/;"}));
}

TEST_F(ParameterWrites, EachSetIsWrittenOncePerFile) {
  // The order of these two calls matters: the second finds both flags already at "w" and so must
  // write no set at all.
  const std::vector<std::string> first = write("X", {COMM, REG}, {1, 0, 0, 0, 0, 0});
  const std::vector<std::string> second = write("Z", {COMM, REG}, std::vector<float>(6, 0.0F));
  // Counts the lines that contain the text, not the occurrences within a line.
  auto count = [](const std::vector<std::string>& lines, std::string_view text) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count(first, "SET COMM"), 1);
  EXPECT_EQ(count(first, "SET REG"), 1);
  EXPECT_EQ(count(second, "SET"), 0);
  // COMM and REG are marked as written, while FOOD, which neither block uses, keeps its "n". Set
  // numbers start at 1, the vector at 0.
  EXPECT_EQ(setdn[COMM - 1], "w");
  EXPECT_EQ(setdn[REG - 1], "w");
  EXPECT_EQ(setdn[FOOD - 1], "n");
  // The sets come before the declaration.
  ASSERT_FALSE(first.empty());
  // If "SET REG" were missing, its search would give end(), which is not before anything, and the
  // check would fail.
  EXPECT_LT(std::find_if(first.begin(), first.end(), [](const std::string& l) { return l.find("SET REG") != std::string::npos; }),
            std::find_if(first.begin(), first.end(), [](const std::string& l) { return l.rfind("PARAMETER", 0) == 0; }));
}

TEST_F(ParameterWrites, Refusals) {
  // A set without element names stops the write before any data line.
  EXPECT_EQ(stops([&] { write("N", {NUM}, {7, 8}, false); }), 4);
  EXPECT_EQ(errmes.trimmed(), "E-The elements of one of the sets have not been specified");
  // The value 7 would print as 0.700000000000E+01, so finding no "0.7" shows that no data line
  // came out.
  EXPECT_EQ(cap.out.find("0.7"), std::string::npos);
  // The remaining direct calls use a scalar, with zero sets and unit extents, so nothing about
  // sets or elements can stop them first.
  std::array<std::int64_t, 7> d{};
  d.fill(1);
  std::array<std::int32_t, 7> stn{};
  const std::vector<float> one{1.0F};
  // The type letter "x" is neither "r" nor "i". The helper can pass only those two, hence the
  // direct call.
  EXPECT_EQ(stops([&] {
              xqwrig(0, "x", 0, d, one, d, {}, "S", stn, jqxqcom1::mmnst, rwd_helpers::set_names(),
                     std::as_const(jqxqcom1::ssz).view(), rwd_helpers::set_status(),
                     std::as_const(jqxqcom1::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(), false, false,
                     jqxqcom1::mmnst, setdn, true, "", errmes);
            }),
            4);
  EXPECT_EQ(errmes.trimmed(), "E-Unexpected DATTP");
  // The type is valid this time and set writing is on, but the size passed for the set flags is
  // one less than mmnst.
  EXPECT_EQ(stops([&] {
              xqwrig(0, "r", 0, d, one, d, {}, "S", stn, jqxqcom1::mmnst, rwd_helpers::set_names(),
                     std::as_const(jqxqcom1::ssz).view(), rwd_helpers::set_status(),
                     std::as_const(jqxqcom1::stadd).view(), vqinc3::mmel, rwd_helpers::element_names(), false, true,
                     jqxqcom1::mmnst - 1, setdn, true, "", errmes);
            }),
            4);
  EXPECT_EQ(errmes.trimmed(), "E-MMNST2 problem");
  // A flag that is neither "n" nor "w" is refused once sets are to be written, so this write turns
  // set writing on.
  setdn[COMM - 1] = "x";
  EXPECT_EQ(stops([&] { write("XI", {COMM}, {}, true, "", {1, 2, 3}); }), 4);
  // The message variable is shared by all the stops in this test, so each check has to follow its
  // own stop directly.
  EXPECT_EQ(errmes.trimmed(), "E-SETDN problem");
}

}  // namespace
