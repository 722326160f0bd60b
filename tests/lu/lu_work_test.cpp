// Tests of lu_work::Line: the same elements as the view it stands for, whatever the view's first index, after it
// is pointed at another view, and back as that view; a section that is not contiguous stops the run.
#include "lu/lu_work.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

#include "tests/support/run_capture.hpp"

namespace {

class LuWorkLine : public test_support::RunCapture {};

TEST_F(LuWorkLine, ReadsAndWritesTheViewsElementsForAnyFirstIndex) {
  for (const std::int64_t lo : {1, 0, -3, 7}) {
    SCOPED_TRACE(lo);
    std::vector<std::int32_t> store(6);
    std::iota(store.begin(), store.end(), 10);
    const FArrayView<std::int32_t, 1> v(store.data(), {FBounds{lo, lo + 5}});
    const lu_work::Line<std::int32_t> line = v;
    for (std::int64_t k = lo; k <= lo + 5; ++k) EXPECT_EQ(&line(k), &v(k));
    line(lo + 2) = -1;
    EXPECT_EQ(store[2], -1);
    const FArrayView<std::int32_t, 1> back = line;
    EXPECT_EQ(back.data(), store.data());
    EXPECT_EQ(back.lbound(1), lo);
    EXPECT_EQ(back.size(), 6);
  }
}

TEST_F(LuWorkLine, FollowsTheViewItIsGivenNext) {
  std::vector<float> first(4, 1.0F), second(3, 2.0F);
  lu_work::Line<float> line = FArrayView<float, 1>(first.data(), {FBounds{1, 4}});
  EXPECT_EQ(&line(4), &first[3]);
  line = FArrayView<float, 1>(second.data(), {FBounds{0, 2}});
  EXPECT_EQ(&line(0), &second[0]);
  EXPECT_EQ(&line(2), &second[2]);
  EXPECT_EQ(line.view().data(), second.data());
}

TEST_F(LuWorkLine, RefusesASectionThatIsNotContiguous) {
  FArray<std::int32_t, 2> grid(3, 4);
  // Row 2 of the grid: four elements three apart.
  const FArrayView<std::int32_t, 2> all = grid.view();
  farray_detail::Layout<1> row{};
  row.lo[0] = 1;
  row.ext[0] = 4;
  row.stride[0] = 3;
  const FArrayView<std::int32_t, 1> strided(&all(2, 1), row);
  EXPECT_EQ(status_of([&] { (void)lu_work::Line<std::int32_t>(strided); }), 4);
  bool named = false;
  for (const auto& l : cap.terminal) named = named || l.find("E-Array section not contiguous") != std::string::npos;
  EXPECT_TRUE(named);
  // One element or none is contiguous in any layout.
  row.ext[0] = 1;
  const FArrayView<std::int32_t, 1> single(&all(2, 1), row);
  EXPECT_EQ(status_of([&] { (void)lu_work::Line<std::int32_t>(single); }), -1);
}

// A debug build checks each index against the view's bounds, as the view's own indexing does.
TEST(LuWorkLineDeath, AnIndexOutsideTheViewStopsADebugBuild) {
#ifdef NDEBUG
  GTEST_SKIP() << "bounds are checked in debug builds only";
#else
  // Each death in a fresh start of this program, not a fork of it: the program has OpenBLAS's
  // threads, and a forked child of a process with threads can wait for ever on a lock of one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<double> store(3, 0.0);
  const lu_work::Line<double> line = FArrayView<double, 1>(store.data(), {FBounds{1, 3}});
  EXPECT_EQ(&line(3), &store[2]);
  EXPECT_DEATH((void)line(4), "");
  EXPECT_DEATH((void)line(0), "");
#endif
}

}  // namespace
