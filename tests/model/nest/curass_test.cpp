// The set CURASS and its size through the formula frame: which values of coefficient 995 join, the count
// stored in single precision, and the flags left alone on a pass that does not reserve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "model/formulas/nest/curass.hpp"
#include "model/store/gen/fenmor_c14.hpp"
#include "tests/model/nest/nest_store_fixture.hpp"

namespace {

constexpr std::int32_t nsets = 870, nsubsets = 3370, room = 64;
constexpr std::int32_t after = 3363;  // a map placed right behind CURASS's

class nest_curass : public nest_test::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    tables(nsets, nsubsets, 0, -7, room);
    vqinc1::runtss = true;
  }
  // Set 864 with coefficient 995 holding `values`.
  static void data(const std::vector<float>& values) {
    jqxqcom1::ssz(nest::kCurassSuperset) = static_cast<std::int32_t>(values.size());
    fenmor_c14::c00995.deallocate();
    fenmor_c14::c00995.allocate(static_cast<std::int64_t>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) fenmor_c14::c00995(static_cast<std::int64_t>(i) + 1) = values[i];
    if (!fenmor_c14::c00996.allocated()) fenmor_c14::c00996.allocate(1);
    fenmor_c14::c00996(1) = -1.0F;
  }
  // s02029, then what set statement 10323 does on a pass that builds sets: flags into positions and the
  // size of CURASS; then a map placed behind it (on the reserving pass).
  static void run_curass() {
    ErrorText e;
    formula_frame::run(nest::curass_row(), 25, e);
    if (!(vqinc1::prelim || psimmod1::postsimpass2)) return;
    const std::int64_t p = jqxqcom1::ssmpst(nest::kCurassSubset);
    std::int32_t m = 0;
    for (std::int32_t i = 1; i <= jqxqcom1::ssz(nest::kCurassSuperset); ++i) {
      if (vqinc6::ssmp(p + i - 1) == 1) vqinc6::ssmp(p + m++) = i;
    }
    jqxqcom1::ssz(nest::kCurassSet) = m;
    vqinc6::nssmp += m;
    jqxqcom1::ssmpst(after) = vqinc6::nssmp + 1;
    vqinc6::ssmp(vqinc6::nssmp + 1) = 2;
    vqinc6::nssmp += 1;
  }
  static float size_curass() {
    ErrorText e;
    formula_frame::run(nest::size_curass_row(), 25, e);
    return fenmor_c14::c00996(1);
  }
  // The members of CURASS as positions in set 864.
  static std::vector<std::int64_t> members() {
    std::vector<std::int64_t> v;
    const std::int64_t p = jqxqcom1::ssmpst(nest::kCurassSubset);
    for (std::int32_t j = 0; j < jqxqcom1::ssz(nest::kCurassSet); ++j) v.push_back(vqinc6::ssmp(p + j));
    return v;
  }
};

// Only an exact single-precision 1.0 joins; the next float below, 2.0, -1.0, 0, NaN and infinity do not.
TEST_F(nest_curass, OnlyExactOnesJoin) {
  const float below = std::nextafter(1.0F, 0.0F);
  EXPECT_EQ(below, 0.99999994F);
  data({0.9999999F, 1.0F, 2.0F, -1.0F, 0.0F, std::numeric_limits<float>::quiet_NaN(), below,
        std::numeric_limits<float>::infinity(), 1.0F});
  run_curass();
  EXPECT_EQ(members(), (std::vector<std::int64_t>{2, 9}));
  EXPECT_EQ(size_curass(), 2.0F);
}

TEST_F(nest_curass, EmptySetsGiveSizeZero) {
  data({});
  run_curass();
  EXPECT_TRUE(members().empty());
  EXPECT_EQ(size_curass(), 0.0F);
  data({0.0F, 3.0F});
  run_curass();
  EXPECT_TRUE(members().empty());
  EXPECT_EQ(size_curass(), 0.0F);
}

TEST_F(nest_curass, ThreeMembersCountExactlyThree) {
  data({1.0F, 0.5F, 1.0F, 1.0F});
  run_curass();
  EXPECT_EQ(members(), (std::vector<std::int64_t>{1, 3, 4}));
  const float n = size_curass();
  EXPECT_EQ(n, 3.0F);
  EXPECT_EQ(std::memcmp(&n, &fenmor_c14::c00996(1), sizeof n), 0);
}

// The count is the size of set 866 as it stands, whatever set 864 holds.
TEST_F(nest_curass, SizeCountsSet866) {
  data({1.0F});
  jqxqcom1::ssz(nest::kCurassSet) = 20000001;
  EXPECT_EQ(size_curass(), 20000000.0F);  // the nearest float to 20000001
  jqxqcom1::ssz(nest::kCurassSet) = 16777215;
  EXPECT_EQ(size_curass(), 16777215.0F);
}

// The second run, on a pass that does not reserve, leaves the finished map of CURASS and the map behind
// it as they were; on the preliminary pass the set formula reserves room for every element of set 864.
TEST_F(nest_curass, SecondRunOnAPassThatDoesNotReserveWritesNothing) {
  data({1.0F, 0.0F, 0.0F, 1.0F, 0.0F});
  run_curass();
  EXPECT_EQ(jqxqcom1::ssmpst(nest::kCurassSubset), 1);
  EXPECT_EQ(members(), (std::vector<std::int64_t>{1, 4}));
  std::vector<std::int64_t> before(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + room);
  EXPECT_EQ(vqinc6::ssmp(jqxqcom1::ssmpst(after)), 2);
  vqinc1::prelim = false;
  fenmor_c14::c00995(2) = 1.0F;  // the data changed since; the set is fixed for the run
  run_curass();
  const std::vector<std::int64_t> now(&vqinc6::ssmp(1), &vqinc6::ssmp(1) + room);
  EXPECT_EQ(now, before);
  EXPECT_EQ(vqinc6::nssmp, 3);
  EXPECT_EQ(size_curass(), 2.0F);
}

// Without run-time subsets every pass writes the flags.
TEST_F(nest_curass, WithoutRunTimeSubsetsEveryPassWritesTheFlags) {
  vqinc1::runtss = false;
  vqinc1::prelim = false;
  jqxqcom1::ssmpst(nest::kCurassSubset) = 10;
  data({0.0F, 1.0F, 1.0F});
  ErrorText e;
  formula_frame::run(nest::curass_row(), 25, e);
  EXPECT_EQ(vqinc6::ssmp(10), 0);
  EXPECT_EQ(vqinc6::ssmp(11), 1);
  EXPECT_EQ(vqinc6::ssmp(12), 1);
  EXPECT_EQ(vqinc6::ssmp(13), -7);
}

// The rows' numbers and texts.
TEST_F(nest_curass, RowsAndTexts) {
  const formula_frame::Row& c = nest::curass_row();
  EXPECT_EQ(c.formula, 2029);
  EXPECT_EQ(c.igno, 10324);
  EXPECT_EQ(c.mrvline, 21341);
  EXPECT_EQ(c.subset, 3362);
  EXPECT_EQ(c.big_set, 864);
  EXPECT_EQ(formula_frame::label(c), "Set formula CURASS              ");
  EXPECT_EQ(formula_frame::echo_text(c), " Formula for set 'CURASS'");
  const formula_frame::Row& s = nest::size_curass_row();
  EXPECT_EQ(s.formula, 2030);
  EXPECT_EQ(s.igno, 10327);
  EXPECT_EQ(s.mrvline, 21345);
  EXPECT_FALSE(s.divides);
  EXPECT_EQ(formula_frame::label(s), "Coef formula SIZE_CURASS        ");
  EXPECT_EQ(formula_frame::line_text(s), "at line 21345 in the MRV file");
}

// With the do-flag "n" neither routine touches its results.
TEST_F(nest_curass, DoFlagNoLeavesResultsAlone) {
  data({1.0F});
  jqxqcom1::doig(10324) = "n";
  jqxqcom1::doig(10327) = "n";
  jqxqcom1::ssmpst(nest::kCurassSubset) = 5;
  ErrorText e;
  formula_frame::run(nest::curass_row(), 25, e);
  EXPECT_EQ(vqinc6::ssmp(5), -7);
  EXPECT_EQ(size_curass(), -1.0F);
}

}  // namespace
