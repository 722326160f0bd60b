// The stand-in object-size service: products of the argument sets' current sizes and its stops.
#include <gtest/gtest.h>

#include <string>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/step_solver_standins.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class ObjectSize : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    fill();
  }
  // The tables of the cases (a fresh run state frees them).
  static void fill() {
    ErrorText e;
    allst("p", 3, e);
    numst = 3;
    ssz(1) = 3;
    ssz(2) = 4;
    ssz(3) = -1;  // not worked out yet
    allcs(3, e);
    numcs = 3;
    csstn.allocate(4);
    // 1: scalar; 2: string-valued over sets 1 and 2, strings of 10; 3: over set 3.
    csnind(2) = 2;
    csstnp(2) = 1;
    cstp(2) = "s";
    cschlen(2) = 10;
    csnind(3) = 1;
    csstnp(3) = 3;
    csstn(1) = 1;
    csstn(2) = 2;
    csstn(3) = 3;
    allvc(1, e);
    numvc = 1;
    vcstn.allocate(2);
    vcnind(1) = 2;
    vcstnp(1) = 1;
    vcstn(1) = 2;
    vcstn(2) = 2;
  }
};

TEST_F(ObjectSize, ProductsAndStops) {
  struct Case {
    const char* kind;
    std::int32_t no;
    std::int64_t size;     // when it returns
    const char* message;   // when it stops
  };
  const Case cases[] = {
      {"cs", 1, 1, nullptr},
      {"cs", 2, 3 * 4 * 10, nullptr},
      {"vc", 1, 16, nullptr},
      {"cs", 3, 0, "(E-Set size should not be negative)"},
      {"cs", 4, 0, "(E - csno out of range)"},
      {"vc", 0, 0, "(E - vcno out of range)"},
      {"xx", 1, 0, "(E-bad csvctp (cs/vc))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(cat_text(c.kind, std::to_string(c.no)));
    test_support::fresh_run_state();
    fill();
    cap.out.clear();
    ErrorText e;
    std::int64_t size = -7;
    const int status = status_of([&] { xqcvsizi8(c.kind, c.no, size, e); });
    if (c.message == nullptr) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(size, c.size);
    } else {
      EXPECT_EQ(status, 4);
      EXPECT_NE(cap.out.find(c.message), std::string::npos) << cap.out;
      EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQCVSIZI8)"), std::string::npos) << cap.out;
    }
  }
}

}  // namespace
