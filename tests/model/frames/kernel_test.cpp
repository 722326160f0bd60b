// The kernel's subset maps: an element of the subset gives its position in the big set; one past
// the small set's size, which the next subset's map would answer, stops the run as a mismatch of
// the auxiliary files with the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/frames/kernel.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc6.hpp"
#include "tests/support/run_capture.hpp"

namespace {

constexpr std::int32_t REG = 1, COM = 2;             // 3 and 2 elements
constexpr std::int32_t com_in_reg = 1, reg_in_reg = 2;  // subsets, their maps one after the other

class Kernel : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    using namespace jqxqcom1;
    numst = mmnst = 2;
    ssz.allocate(2);
    stnam.allocate(2);
    ssz(REG) = 3;
    ssz(COM) = 2;
    stnam(REG) = "REG";
    stnam(COM) = "COM";
    numss = mmnss = 2;
    ssltsn.allocate(2);
    ssmpst.allocate(3);
    ssltsn(com_in_reg) = COM;
    ssltsn(reg_in_reg) = REG;
    ssmpst(com_in_reg) = 1;
    ssmpst(reg_in_reg) = 3;
    vqinc6::ssmp.allocate(5);
    vqinc6::dssmp = vqinc6::nssmp = 5;
    const std::int64_t entries[] = {3, 1, 1, 2, 3};
    for (std::int64_t p = 1; p <= 5; ++p) vqinc6::ssmp(p) = entries[p - 1];
  }
  void TearDown() override {
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = vqinc6::nssmp = 0;
    RunCapture::TearDown();
  }
  bool said(std::string_view part) const {
    return std::any_of(cap.terminal.begin(), cap.terminal.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(Kernel, SubsetMapGivesTheBigSetPositionOfEachElement) {
  EXPECT_EQ(kernel::map(com_in_reg, 1), 3);
  EXPECT_EQ(kernel::map(com_in_reg, 2), 1);
  EXPECT_EQ(kernel::map(reg_in_reg, 3), 3);
}

// An element outside the small set stops the run with a user's error (the auxiliary files name
// another small set than the formula runs over), before it reads a neighbour's entry: element 3 of
// subset 1 is entry 3, subset 2's first.
struct Outside {
  std::int32_t subset;
  std::int64_t j;
  const char* line;
};
class KernelOutside : public Kernel, public ::testing::WithParamInterface<Outside> {};

TEST_P(KernelOutside, ElementOutsideTheSmallSetStops) {
  const Outside& c = GetParam();
  std::int64_t got = -1;
  EXPECT_EQ(status_of([&] { got = kernel::map(c.subset, c.j); }), 1) << got;
  EXPECT_TRUE(said(std::string(" The auxiliary table file does not match the program: a formula asks for ") + c.line));
  EXPECT_TRUE(said("(E-Element " + std::to_string(c.j) + " outside subset " + std::to_string(c.subset) + ")"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KernelOutside,
    ::testing::Values(
        Outside{com_in_reg, 3, "element 3 of subset 1, whose small set 2 ('COM', header 'SSLS') has 2 elements."},
        Outside{com_in_reg, 0, "element 0 of subset 1, whose small set 2 ('COM', header 'SSLS') has 2 elements."},
        Outside{reg_in_reg, 4, "element 4 of subset 2, whose small set 1 ('REG', header 'SSLS') has 3 elements."}));

// The starts' last entry is the end of the maps, no subset's: asking for that subset reads no
// entry past the last map, where the room of the maps has more entries than are in use.
TEST_F(Kernel, TheEndOfTheMapsIsNoSubset) {
  jqxqcom1::ssmpst(3) = 6;
  vqinc6::ssmp.allocate(8);
  vqinc6::dssmp = 8;
  std::int64_t got = -1;
  EXPECT_EQ(status_of([&] { got = kernel::map(3, 1); }), 4) << got;
  EXPECT_EQ(got, -1);
}

// A small set that shrank to no elements leaves no element to ask for.
TEST_F(Kernel, EmptySmallSetHasNoElement) {
  jqxqcom1::ssz(COM) = 0;
  EXPECT_EQ(status_of([] { kernel::map(com_in_reg, 1); }), 1);
  EXPECT_TRUE(said("(E-Element 1 outside subset 1)"));
}

}  // namespace
