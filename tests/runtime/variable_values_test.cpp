// All values of one variable from a stretch of a real array: the order, the start position and
// the checks made before anything is copied.
#include "runtime/services/variable_values.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/services_fixture.hpp"

namespace {

using namespace services_test;

class VariableValues : public ServicesModel {
 protected:
  // xq1datcv over in(1..dim), from position start.
  void set(std::string_view caller, std::string_view kind, std::int32_t vcno, std::int32_t dim, std::int32_t start) {
    const std::vector<std::int32_t> ints{0};
    ErrorText e;
    xq1datcv(caller, kind, vcno, dim, FArrayView<const float, 1>(in.data(), {FBounds{1, dim}}), start, 1,
             FArrayView<const std::int32_t, 1>(ints.data(), {FBounds{1, 1}}), 1, e);
  }
  std::vector<float>& values(std::int32_t vcno) { return variable_storage[static_cast<std::size_t>(vcno - 1)].reals; }
  std::vector<float> in{10, 11, 12, 13, 14, 15, 16, 17};
};

TEST_F(VariableValues, ScalarTakesOneValue) {
  set("xq", "vc", 1, 8, 4);
  EXPECT_EQ(values(1), std::vector<float>{13});
}

TEST_F(VariableValues, ColumnOrderFromTheStartPosition) {
  // V32 over (THREE, TWO): (1,1), (2,1), (3,1), (1,2), (2,2), (3,2).
  set("xq", "vc", 2, 8, 3);
  EXPECT_EQ(values(2), (std::vector<float>{12, 13, 14, 15, 16, 17}));
}

TEST_F(VariableValues, AVariableOverAnEmptySetTakesNothing) {
  // V32 over (THREE, an empty set): no values, none read, not even from a stretch of none.
  std::vector<float> none;
  runtime_hooks::served_variables[1].cvrp.prvalues2 = FArrayView<float, 2>(none.data(), {FBounds{1, 3}, FBounds{1, 0}});
  EXPECT_EQ(status_of([&] { set("xq", "vc", 2, 1, 1); }), -1);
  EXPECT_TRUE(cap.out.empty()) << cap.out;
  EXPECT_TRUE(none.empty());
}

TEST_F(VariableValues, StopsBeforeCopying) {
  struct Case {
    const char* caller;
    const char* kind;
    std::int32_t vcno, dim, start;
    bool doublev;
    const char* message;
  };
  const Case cases[] = {
      {"xq", "vc", 2, 7, 3, false, "E-Not enough values in InRealArray"},  // one short
      {"xq", "vc", 2, 8, 0, false, "E-InRealArrayStartPos below 1"},
      {"xq", "vc", 1, 8, -3, false, "E-InRealArrayStartPos below 1"},
      {"qq", "vc", 2, 8, 1, false, "E-Unexpected CALLER: qq"},
      {"xq", "cs", 2, 8, 1, false, "E-Do not expect Coeff here"},
      {"xq", "uc", 2, 8, 1, false, "E-Unexpected CSVCTP:uc"},
      {"xq", "vc", 2, 8, 1, true, "E-Expect UseDoubleV to be false here"},
      {"xq", "vc", 3, 8, 1, false, "E-Not implemented NIND>7 here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    values(2).assign(6, -1.0F);
    values(1).assign(1, -1.0F);
    xqbas1::usedoublev = c.doublev;
    EXPECT_EQ(status_of([&] { set(c.caller, c.kind, c.vcno, c.dim, c.start); }), 4);
    EXPECT_TRUE(error_says("XQ1DATCV", c.message)) << cap.out;
    EXPECT_EQ(values(2), std::vector<float>(6, -1.0F));
    EXPECT_EQ(values(1), std::vector<float>(1, -1.0F));
    cap.out.clear();
    fresh_tables();
    build();
  }
}

}  // namespace
