// Tests of the second equations work file's records held in memory: read back in the order written
// across pieces, continued reads, the move to the file when memory runs out (records already held
// kept in front), the end of the records, and a fresh start after the rewind for writing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "lu/overflow_entries.hpp"
#include "lu/xqmnz.hpp"
#include "tests/lu/store_entries.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

constexpr int unit = 71;
constexpr std::int32_t piece = 1 << 16;  // records a piece of memory

class OverflowTest : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    ASSERT_EQ(store_tests::open_work_file(unit, dir.file("e2k")), 0);
  }
  void TearDown() override {
    fio::close(unit);
    xqmnz::reset_for_tests();
    RunCapture::TearDown();
  }
  // Record k as written: (k / 4, k, -k).
  static store_tests::Entry record(std::int32_t k) { return {static_cast<float>(k) / 4.0f, k, -k}; }
  void write(std::int32_t n) {
    for (std::int32_t k = 1; k <= n; ++k) {
      const store_tests::Entry r = record(k);
      ASSERT_TRUE(overflow_entries::put(unit, r.value, r.row, r.col, "TEST", nullptr, e));
    }
  }
  // The store's positions 1 .. n as entries.
  static std::vector<store_tests::Entry> store(std::int32_t n) {
    std::vector<store_tests::Entry> out;
    for (std::int32_t k = 1; k <= n; ++k) out.push_back({xqmnz::eqcoef(k), xqmnz::eqrow(k), xqmnz::eqcol(k)});
    return out;
  }
  ScratchDir dir;
  ErrorText e;
};

TEST_F(OverflowTest, ReadBackInOrderWhereverTheyAreHeld) {
  struct Case {
    std::string name;
    int pieces_given;  // pieces of memory given before the refusal (-1: never refused)
    bool in_memory;
  };
  const Case cases[] = {
      {"all in memory", -1, true},
      {"memory runs out at the third piece", 2, false},
      {"no memory from the start", 0, false},
  };
  const std::int32_t n = 2 * piece + 5;
  std::vector<store_tests::Entry> want;
  for (std::int32_t k = 1; k <= n; ++k) want.push_back(record(k));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fio::rewind(unit);
    overflow_entries::rewind_for_writing();
    int given = 0;
    overflow_entries::allocation_gate = [&] { return c.pieces_given < 0 || given++ < c.pieces_given; };
    write(n);
    EXPECT_EQ(overflow_entries::in_memory(), c.in_memory);
    if (!c.in_memory) {
      EXPECT_EQ(store_tests::file_records(unit), want);
    }
    xqmnz::allmnz2("p", n, n, n, e);
    fio::rewind(unit);
    overflow_entries::rewind_for_reading();
    // Two reads, the second continuing inside a piece.
    ASSERT_TRUE(overflow_entries::read_into_store(unit, 1, piece + 7, "TEST", e));
    ASSERT_TRUE(overflow_entries::read_into_store(unit, piece + 8, n, "TEST", e));
    EXPECT_EQ(store(n), want);
    // Read again from the start after a rewind: the same records.
    fio::rewind(unit);
    overflow_entries::rewind_for_reading();
    ASSERT_TRUE(overflow_entries::read_into_store(unit, 1, 3, "TEST", e));
    EXPECT_EQ(store(3), (std::vector<store_tests::Entry>{record(1), record(2), record(3)}));
    xqmnz::reset_for_tests();
  }
}

TEST_F(OverflowTest, AReadPastTheLastRecordIsTheEndOfTheFile) {
  for (const bool on_file : {false, true}) {
    SCOPED_TRACE(on_file ? "on the file" : "in memory");
    test_support::fresh_run_state();
    console::install(&cap);
    fio::rewind(unit);
    overflow_entries::allocation_gate = [on_file] { return !on_file; };
    write(4);
    xqmnz::allmnz2("p", 5, 5, 5, e);
    fio::rewind(unit);
    overflow_entries::rewind_for_reading();
    EXPECT_EQ(status_of([&] { overflow_entries::read_into_store(unit, 1, 5, "XQCMNZ", e); }), 1);
    EXPECT_NE(e.view().find("END OF FILE"), std::string_view::npos) << e.view();
    EXPECT_EQ(store(4), (std::vector<store_tests::Entry>{record(1), record(2), record(3), record(4)}));
  }
}

TEST_F(OverflowTest, RewindForWritingStartsAgainInMemory) {
  overflow_entries::allocation_gate = [] { return false; };
  write(3);
  ASSERT_FALSE(overflow_entries::in_memory());
  overflow_entries::allocation_gate = nullptr;
  fio::rewind(unit);
  overflow_entries::rewind_for_writing();
  write(2);
  EXPECT_TRUE(overflow_entries::in_memory());
  EXPECT_EQ(store_tests::work_file_records(unit), (std::vector<store_tests::Entry>{record(1), record(2)}));
  overflow_entries::release();
  EXPECT_EQ(overflow_entries::held(), 0);
}

}  // namespace
