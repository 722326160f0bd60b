// The table builder of the equation groups stops the run, with a program error, on an equation list
// that is not in number order without gap and on a place of an equation outside its list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/equations/equation_tables.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using namespace equation_tables;

// Each test builds a Tables object from small literal lists. One does so with broken lists inside
// status_of and reads back the status and the captured terminal; the other uses an ordered list
// and reads the finished places, groups and listing. RunCapture supplies the terminal lines that
// the failing cases search.
class EquationTables : public test_support::RunCapture {};

TEST_F(EquationTables, StopsOnAnEquationListOrPlaceOutOfOrder) {
  struct Case {
    const char* what;
    std::vector<Eq> equations;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"equations backwards", {{2, "E_b", 0, 1, 0, {}}, {1, "E_a", 0, 1, 0, {}}}, {generic(10, 2), generic(11, 1)}},
      {"a gap in the numbers", {{1, "E_a", 0, 1, 0, {}}, {3, "E_c", 0, 1, 0, {}}}, {generic(10, 1), generic(11, 3)}},
      {"a place before the first equation", {{5, "E_a", 0, 1, 0, {}}}, {generic(10, 4)}},
      {"a compiled place past the last", {{5, "E_a", 0, 1, 0, {}}}, {constant(10, 6, "x", 1, 1.0F, {})}},
  };
  for (const Case& c : cases) {
    // Cleared per case, since a message left by the case before would satisfy the search below.
    cap.terminal.clear();
    // The table is built inside the lambda, so the stop comes back as a status and the loop can go
    // on.
    EXPECT_EQ(status_of([&] { const Tables<1> t(std::span<const Eq>(c.equations), std::span<const Row>(c.rows), 1); }),
              4)
        << c.what;
    bool said = false;
    for (const std::string& l : cap.terminal) said = said || l.find("E-Equation table out of order") != std::string::npos;
    EXPECT_TRUE(said) << c.what;
  }
}

TEST_F(EquationTables, BuildsAnOrderedList) {
  const Eq equations[] = {{5, "E_a", 0, 1, 0, {}}, {6, "E_b", 7, 2, 1, {arith::Index{"r", 1, 0}}}};
  const Row rows[] = {generic(10, 5), merging(summing(constant(11, 6, "x", 3, 1.0F, {1}), arith::Index{"c", 2, 0}))};
  const Tables<2> t(equations, rows, 1);
  ASSERT_EQ(t.places.size(), 2u);
  EXPECT_EQ(t.places[0].routine, nullptr);
  ASSERT_NE(t.places[1].routine, nullptr);
  // Pointers are compared: the group's equation must refer to the same routine object as the
  // place, not to an equal copy.
  EXPECT_EQ(t.groups[1].equations.front().places.front(), t.places[1].routine);
  EXPECT_EQ(equation_tables::listing(t.groups[1], t.places), std::vector<std::string>{"11 s00011 E_b x 3 rows r:1 sum c:2 constant 1 at 1"});
  EXPECT_TRUE(t.places[1].routine->merged);
}

}  // namespace
