// One value of a coefficient or variable by argument positions, over every argument count and
// value type of the test model, and the folded 7th index.
#include "runtime/services/value_access.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tables/xqbas1.hpp"
#include "tests/runtime/services_fixture.hpp"

namespace {

using namespace services_test;

struct Read {
  bool isreal = true, isdouble = true;
  float r = -1.0F;
  double d = -1.0;
  std::int32_t i = -7;
};

class ValueAccess : public ServicesModel {
 protected:
  // Positions: the last element of each argument set, or (when first) the first of each.
  static std::array<std::int32_t, 15> last_positions(std::int32_t nind) {
    std::array<std::int32_t, 15> a{};
    a.fill(1);
    for (std::int32_t k = 1; k <= nind; ++k)
      a[static_cast<std::size_t>(k - 1)] = set_size(kArgSet[static_cast<std::size_t>(k - 1)]);
    return a;
  }
  // Positions that differ from argument to argument: 1, 2, 1, 2, ... within each set.
  static std::array<std::int32_t, 15> mixed_positions(std::int32_t nind) {
    std::array<std::int32_t, 15> a{};
    a.fill(1);
    for (std::int32_t k = 1; k <= nind; ++k)
      a[static_cast<std::size_t>(k - 1)] = std::min(1 + (k % 2), set_size(kArgSet[static_cast<std::size_t>(k - 1)]));
    return a;
  }
  static Read get(std::string_view kind, std::int32_t n, const std::array<std::int32_t, 15>& a) {
    Read out;
    ErrorText e;
    xqget1vri(n, kind, a, out.isreal, out.isdouble, out.r, out.d, out.i, e);
    return out;
  }
  int stop_of(std::string_view kind, std::int32_t n, const std::array<std::int32_t, 15>& a) {
    return status_of([&] { get(kind, n, a); });
  }
};

TEST_F(ValueAccess, RealCoefficientsOfEveryArgumentCount) {
  // maxdimptrxqprog 7 folds arguments 7 on into the 7th index; 15 keeps a view per rank and reads
  // ranks 8 to 11 in column order.
  for (std::int32_t maxdim : {7, 15}) {
    jqxqcom1::maxdimptrxqprog = maxdim;
    for (std::int32_t n = 0; n <= 13; ++n) {
      const bool too_many = maxdim == 7 ? n > 12 : n > 11;
      for (const auto& a : {last_positions(n), mixed_positions(n)}) {
        SCOPED_TRACE("MXDP " + std::to_string(maxdim) + ", arguments " + std::to_string(n));
        if (too_many) {
          EXPECT_EQ(stop_of("cs", n + 1, a), 4);
          EXPECT_TRUE(error_says("XQGET1VRI", maxdim == 7 ? "E-Not implemented (compress case) for NIND>12"
                                                          : "E-Not yet implemented for NIND>11"));
          fresh_tables();
          build();
          jqxqcom1::maxdimptrxqprog = maxdim;
          continue;
        }
        const Read v = get("cs", n + 1, a);
        EXPECT_TRUE(v.isreal);
        EXPECT_FALSE(v.isdouble);
        EXPECT_EQ(v.r, real_at(column_position(n, a)));
      }
    }
  }
}

TEST_F(ValueAccess, IntegerDoubleAndStringValues) {
  for (std::size_t j = 0; j < kIntArgs.size(); ++j) {
    const std::int32_t n = kIntArgs[j];
    const auto a = last_positions(n);
    SCOPED_TRACE("integer, arguments " + std::to_string(n));
    if (n > 12) {
      EXPECT_EQ(stop_of("cs", kFirstInt + static_cast<std::int32_t>(j), a), 4);
      fresh_tables();
      build();
      continue;
    }
    const Read v = get("cs", kFirstInt + static_cast<std::int32_t>(j), a);
    EXPECT_FALSE(v.isreal || v.isdouble);
    EXPECT_EQ(v.i, int_at(column_position(n, a)));
  }
  // With double-precision coefficients a real one comes back in the double value.
  xqbas1::usedoublec = true;
  const auto a = mixed_positions(8);
  const Read d = get("cs", 9, a);
  EXPECT_TRUE(d.isdouble);
  EXPECT_FALSE(d.isreal);
  EXPECT_EQ(d.d, static_cast<double>(column_position(8, a)) + 0.125);
  xqbas1::usedoublec = false;
  // A string-valued coefficient of 0 or 1 argument returns nothing; of 2 or more it stops.
  for (std::int32_t n = 0; n <= 3; ++n) {
    SCOPED_TRACE("string, arguments " + std::to_string(n));
    if (n >= 2) {
      EXPECT_EQ(stop_of("cs", kFirstString + n, last_positions(n)), 4);
      EXPECT_TRUE(error_says("XQGET1VRI", "E-Not yet implemented for NIND>11"));
      fresh_tables();
      build();
      continue;
    }
    const Read v = get("cs", kFirstString + n, last_positions(n));
    EXPECT_FALSE(v.isreal || v.isdouble);
    EXPECT_EQ(v.i, -7);
  }
}

TEST_F(ValueAccess, ScalarIgnoresPositions) {
  std::array<std::int32_t, 15> a{};
  a.fill(99);
  EXPECT_EQ(get("cs", 1, a).r, real_at(1));
  EXPECT_EQ(get("vc", 1, a).r, real_at(1));
}

TEST_F(ValueAccess, EightArgumentVariableFoldsItsLastTwoArguments) {
  // (1, ..., 1, 2, 2): 7th index 2 + (2 - 1) x 3, the 7th set having 3 elements.
  std::array<std::int32_t, 15> a{};
  a.fill(1);
  a[6] = 2;
  a[7] = 2;
  const std::int64_t seventh = 2 + 1 * 3;
  EXPECT_EQ(xqca78("vc", 3, 2, 2), seventh);
  const std::int64_t before = 2 * 3 * 1 * 2 * 1 * 1;  // elements per step of the 7th index
  EXPECT_EQ(get("vc", 3, a).r, real_at(1 + (seventh - 1) * before));
  // In double precision as well, with no line on the terminal.
  xqbas1::usedoublev = true;
  const Read d = get("vc", 3, a);
  EXPECT_TRUE(d.isdouble);
  EXPECT_EQ(d.d, static_cast<double>(1 + (seventh - 1) * before) + 0.125);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(ValueAccess, FoldFamilyReportsAnUnexpectedArgumentCount) {
  // R9 (coefficient 10) has 9 arguments: xqca78 says so and folds arguments 7 and 8 all the same.
  EXPECT_EQ(xqca78("cs", 10, 3, 2), 3 + 1 * 3);
  EXPECT_TRUE(has_line(" ** XQCA78. Expect NIND=8 but found NIND=9. Please tell KESTRAL developers. **")) << cap.out;
  // The right member for each count gives the column-order position of arguments 7 on.
  EXPECT_EQ(xqca79("cs", 10, 3, 2, 2), 3 + 1 * 3 + 1 * 6);
  EXPECT_EQ(xqca712("cs", 13, 1, 1, 2, 1, 3, 1), 1 + 1 * 6 + 2 * 12);
  EXPECT_EQ(cap.terminal.size(), 1u);
}

TEST_F(ValueAccess, PositionOutsideItsSetStops) {
  struct Case {
    const char* kind;
    std::int32_t number;
    std::int32_t argument;
    std::int32_t position;
    const char* message;
  };
  const Case cases[] = {
      {"cs", 3, 2, 4, "E-Position out of range: R2 argument 2"},
      {"cs", 2, 1, 0, "E-Position out of range: R1 argument 1"},
      {"cs", 9, 8, 3, "E-Position out of range: R8 argument 8"},
      {"cs", 17, 2, -1, "E-Position out of range: I2 argument 2"},
      {"vc", 3, 7, 4, "E-Position out of range: V8 argument 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::array<std::int32_t, 15> a{};
    a.fill(1);
    a[static_cast<std::size_t>(c.argument - 1)] = c.position;
    EXPECT_EQ(stop_of(c.kind, c.number, a), 4);
    EXPECT_TRUE(error_says("XQGET1VRI", c.message));
    fresh_tables();
    build();
  }
}

TEST_F(ValueAccess, UnexpectedKindStops) {
  std::array<std::int32_t, 15> a{};
  a.fill(1);
  EXPECT_EQ(stop_of("uc", 2, a), 4);
  EXPECT_TRUE(error_says("XQGET1VRI", "E-Unexpected CSVCTP: uc"));
}

}  // namespace
