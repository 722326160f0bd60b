// The right-hand sides from the shocked columns: the total against its hand sum, the own columns and the total
// on the unit in order (an empty shocked column still written), the matrix left alone or multiplied in place.
#include "lu/wqcirh.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "tests/lu/unit_capture.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using unit_capture::cv;
using unit_capture::v;

constexpr int kUnit = 83;

std::int32_t i32(const std::vector<std::byte>& r, std::size_t at) {
  std::int32_t x = 0;
  std::memcpy(&x, r.data() + at, 4);
  return x;
}
float f32(const std::vector<std::byte>& r, std::size_t at) {
  float x = 0;
  std::memcpy(&x, r.data() + at, 4);
  return x;
}

// One column as the unit holds it: the pair, then the values and (own columns) the rows.
struct Col {
  std::int32_t k, j;
  std::vector<float> values;
  std::vector<std::int32_t> rows;
  bool operator==(const Col&) const = default;
};

class Wqcirh : public test_support::RunCapture {
 protected:
  // Two variables of 3 and 2 components; columns 1 (1:1, 2:2), 2 (2:5), 3 (none), 4 (1:7), 5 (3:0.5, 1:1.5).
  // Shocked: components 1 and 3 of the first (10, 20), 2 of the second (30).
  std::vector<float> a = {1, 2, 5, 7, 0.5f, 1.5f};
  std::vector<std::int32_t> irn = {1, 2, 2, 1, 3, 1}, colptr = {1, 3, 4, 4, 5, 7};
  std::vector<std::int32_t> vectle = {3, 2}, shockc = {2, 1}, shockl = {1, 3, 2};
  std::vector<float> shock = {10, 20, 30}, sbtcol = std::vector<float>(3, -1.0f);
  std::vector<std::int32_t> iexcom = {1, 1}, iexlis = {3, 2}, w1 = std::vector<std::int32_t>(3),
                             w2 = std::vector<std::int32_t>(3);
  std::int32_t nshuse = -1, numrhs = -1;
  ScratchDir dir;

  void run(bool anyivc, bool shinic, bool tconrh, bool isup16) {
    fio::OpenSpec spec;
    spec.file = dir.file("rhs.wk");
    spec.status = fio::Status::replace;
    spec.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(kUnit, spec), 0);
    ErrorText e;
    wqcirh(2, 2, cv(vectle), 3, cv(shockc), 3, 3, cv(shockl), 3, cv(shock), true, anyivc, shinic, cv(iexcom), 2,
           cv(iexlis), 6, v(a), 6, cv(irn), 6, cv(colptr), tconrh, kUnit, 100, 100, isup16, 3, v(sbtcol), nshuse, 3,
           v(w1), v(w2), numrhs, e);
    EXPECT_FALSE(is_error(e));
  }
  // The columns on the unit, from its start.
  std::vector<Col> columns() {
    fio::rewind(kUnit);
    std::vector<Col> out;
    std::vector<std::byte> r;
    while (fio::read_record(kUnit, r) == 0) {
      Col c{i32(r, 0), i32(r, 4), {}, {}};
      EXPECT_EQ(fio::read_record(kUnit, r), 0);
      for (std::int32_t i = 0; i < i32(r, 8); ++i) c.values.push_back(f32(r, 12 + 4 * i));
      if (c.k != 0) {
        EXPECT_EQ(fio::read_record(kUnit, r), 0);
        for (std::int32_t i = 0; i < i32(r, 8); ++i) c.rows.push_back(i32(r, 12 + 4 * i));
      }
      out.push_back(c);
    }
    fio::close(kUnit);
    return out;
  }
};

TEST_F(Wqcirh, TotalAndOwnColumnsOnTheUnit) {
  for (const bool shinic : {false, true}) {
    SCOPED_TRACE(shinic);
    a = {1, 2, 5, 7, 0.5f, 1.5f};
    run(true, shinic, true, false);
    EXPECT_EQ(sbtcol, (std::vector<float>{55, 20, 15}));
    EXPECT_EQ(nshuse, 3);
    EXPECT_EQ(numrhs, 2);
    const std::vector<float> own2 = shinic ? std::vector<float>{15, 45} : std::vector<float>{0.5f, 1.5f};
    EXPECT_EQ(columns(), (std::vector<Col>{{1, 3, {}, {}}, {2, 2, own2, {3, 1}}, {0, 0, {55, 20, 15}, {}}}));
    const std::vector<float> after = shinic ? std::vector<float>{10, 20, 5, 7, 15, 45}
                                            : std::vector<float>{1, 2, 5, 7, 0.5f, 1.5f};
    EXPECT_EQ(a, after);
  }
}

TEST_F(Wqcirh, TotalOnlyAndTheListing) {
  run(false, false, false, false);
  EXPECT_EQ(sbtcol, (std::vector<float>{55, 20, 15}));
  EXPECT_EQ(numrhs, 0);
  EXPECT_TRUE(columns().empty());
  run(true, false, false, true);
  EXPECT_EQ(columns().size(), 2u);  // the own columns, no total
  std::string all;
  for (const auto& l : cap.terminal) all += l + "\n";
  EXPECT_NE(all.find("KVAR = 2\n"), std::string::npos) << all;
  EXPECT_NE(all.find("J = 2,   KK = 2\n"), std::string::npos) << all;
  EXPECT_NE(all.find("J = 3,   KK = 0\n"), std::string::npos) << all;
}

}  // namespace
