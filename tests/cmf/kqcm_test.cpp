// Tests of the Command-file store's allocators and of the borrowed work arrays.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cmf/kqcm.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace {

using Store = CmfTest;

TEST_F(Store, SizedThenResized) {
  kqcm::kqalcm("p", 1, 1, errmes);
  EXPECT_EQ(kqcm::mmcm, 1);
  EXPECT_EQ(kqcm::cmst.size(), 1);
  kqcm::kqalcm("d", 3, 40, errmes);
  EXPECT_EQ(kqcm::mmcm, 3);
  EXPECT_EQ(kqcm::mmcmch, 40);
  EXPECT_EQ(kqcm::cmst.size(), 3);
  EXPECT_EQ(kqcm::cmen.size(), 3);
  EXPECT_EQ(kqcm::cmch.size(), 40);
  // No statements: empty arrays.
  kqcm::kqalcm("d", 0, 0, errmes);
  EXPECT_TRUE(kqcm::cmst.allocated());
  EXPECT_EQ(kqcm::cmst.size(), 0);
  // The lines are dropped and allocated anew without a report.
  kqcm::kqalcmfl(2, errmes);
  kqcm::cmflines(1) = "abc";
  kqcm::kqalcmfl(5, errmes);
  EXPECT_EQ(kqcm::dimcmflines, 5);
  EXPECT_TRUE(kqcm::cmflines(1).blank());
  EXPECT_EQ(out(), "");
}

struct StopCase {
  const char* name;
  std::function<void(ErrorText&)> call;
  int status;
  std::string line;
};

const std::string not_allocated = "  %% Trying to deallocate something not allocated.";

const StopCase stop_cases[] = {
    {"UnexpectedAction", [](ErrorText& e) { kqcm::kqalcm("x", 1, 1, e); }, 4, " (E-Unexpected ACTION)"},
    {"ResizeBeforeFirst", [](ErrorText& e) { kqcm::kqalcm("d", 1, 1, e); }, 4, not_allocated},
    {"FirstTwice",
     [](ErrorText& e) {
       kqcm::kqalcm("p", 1, 1, e);
       kqcm::kqalcm("p", 1, 1, e);
     },
     1, " (ERROR RETURN FROM ROUTINE:KQALCM)"},
    {"TextWorkTwice",
     [](ErrorText& e) {
       kqcwk::kqacw(2, e);
       kqcwk::kqacw(2, e);
     },
     1, " (ERROR RETURN FROM ROUTINE:KQACW)"},
    {"TextWorkReleasedUnallocated", [](ErrorText& e) { kqcwk::kqdcw(e); }, 4, not_allocated},
    {"IntegerWorkReleasedUnallocated", [](ErrorText& e) { kqiwk::kqdiw(e); }, 4, not_allocated},
    {"RealWorkTooLarge", [](ErrorText& e) { kqrwk::kqarwi8(std::int64_t{1} << 62, e); }, 1,
     " (ERROR RETURN FROM ROUTINE:KQARWI8)"},
};

class Stops : public CmfTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(Stops, WithTheReport) {
  const StopCase& c = GetParam();
  EXPECT_EQ(stops([&] { c.call(errmes); }), c.status);
  EXPECT_TRUE(has_line(c.line)) << out();
}

INSTANTIATE_TEST_SUITE_P(Table, Stops, ::testing::ValuesIn(stop_cases),
                         [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

TEST_F(Store, WorkArraysAreBorrowedAndReturned) {
  kqcwk::kqacw(3, errmes);
  kqiwk::kqaiw(4, errmes);
  kqrwk::kqarw(5, errmes);
  EXPECT_EQ(kqcwk::cwork.size(), 3);
  EXPECT_EQ(kqiwk::iwork.size(), 4);
  EXPECT_EQ(kqrwk::rwork.size(), 5);
  kqcwk::kqdcw(errmes);
  kqiwk::kqdiw(errmes);
  kqrwk::kqdrw(errmes);
  kqrwk::kqdrw(errmes);  // quiet when not allocated
  EXPECT_FALSE(kqrwk::rwork.allocated());
  // The sizes asked last are kept after the release.
  EXPECT_EQ(kqcwk::dcwork, 3);
  EXPECT_EQ(kqrwk::drwork, 5);
  kqrwk::kqarwi8(0, errmes);
  EXPECT_EQ(kqrwk::rwork.size(), 0);
  EXPECT_EQ(out(), "");
}

}  // namespace
