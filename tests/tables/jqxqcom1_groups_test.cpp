// LOOP lookups over the LOOP records and the stack of open LOOPs, and the instruction-group allocators.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/table_alloc.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class Groups : public tables_test::TablesTest {};

tploopig loop_record(std::int32_t igno, const char* be, std::int32_t matching) {
  tploopig r;
  r.igno = igno;
  r.beginendtype = be;
  r.matchingigno = matching;
  return r;
}

TEST_F(Groups, EnclosingLoopStartIsTheOutermostBegin) {
  // Begins at 10 (end 40) and 20 (end 30), with their end records, in statement order.
  numloopig = 4;
  loopigarray(1) = loop_record(10, "b", 40);
  loopigarray(2) = loop_record(20, "b", 30);
  loopigarray(3) = loop_record(30, "e", 20);
  loopigarray(4) = loop_record(40, "e", 10);
  const std::pair<int, int> cases[] = {{25, 10}, {35, 10}, {10, 10}, {40, 40}, {5, 5}, {45, 45}, {15, 10}, {20, 10}};
  for (const auto& [igno, start] : cases) EXPECT_EQ(enclosing_loop_start_igno(igno), start) << igno;
  numloopig = 0;
  for (int igno : {1, 25, 600}) EXPECT_EQ(enclosing_loop_start_igno(igno), igno);
}

TEST_F(Groups, LoopIndexIsFoundOnTheStackOutermostFirst) {
  FArray<FixedText<12>, 1> innam(4);
  innam(1) = "reg";
  innam(2) = "comm";
  innam(3) = "averylongind";  // 12 characters of a longer index name
  innam(4) = "REG";
  ErrorText e;
  allig(10, e);
  igtbn(5) = 2;
  igtbn(7) = 3;
  igtbn(8) = 4;
  auto open_loop = [](std::int32_t pos, std::int32_t igno, std::int32_t index, std::int32_t set) {
    tploopig r;
    r.igno = igno;
    r.beginendtype = "b";
    r.indexnumber = index;
    r.setnumber = set;
    loopigstack(pos) = r;
  };
  open_loop(1, 5, 1, 11);  // outer loop over reg
  open_loop(2, 7, 4, 12);  // inner loop over REG: the outer one wins
  open_loop(3, 8, 3, 13);
  toploopigstack = 3;
  struct Case {
    const char* name;
    bool is;
    std::int32_t index, set, loop;
  };
  const Case cases[] = {
      {"REG", true, 1, 11, 2},
      {"Reg", true, 1, 11, 2},
      {"averylongindexname", true, 3, 13, 4},
      {"averylongind", true, 3, 13, 4},
      {"comm", false, -1, -1, -1},  // an index name, but of no open loop
      {"re", false, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool is = !c.is;
    std::int32_t index = 0, set = 0, loop = 0;
    indexisloopindex2(c.name, 4, std::as_const(innam).view(), is, index, set, loop, e);
    EXPECT_EQ(is, c.is);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(set, c.set);
    EXPECT_EQ(loop, c.loop);
    indexisloopindex(c.name, 4, std::as_const(innam).view(), is, index, set, e);
    EXPECT_EQ(is, c.is);
    EXPECT_EQ(index, c.index);
  }
  toploopigstack = 0;  // as in every run of this program
  bool is = true;
  std::int32_t index = 0, set = 0, loop = 0;
  indexisloopindex2("reg", 4, std::as_const(innam).view(), is, index, set, loop, e);
  EXPECT_FALSE(is);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(set, -1);
  EXPECT_EQ(loop, -1);
}

TEST_F(Groups, AllocatorsSizeTheColumns) {
  ErrorText e;
  allig(1, e);
  EXPECT_EQ(mmnig, 1);
  ASSERT_EQ(igdone.size(), 1);
  EXPECT_FALSE(igdone(1));
  EXPECT_EQ(ncsrig.size(), 1);
  allrig(7, e);
  EXPECT_EQ(dcsrig, 7);
  EXPECT_EQ(csrig.size(), 7);
  cap.out.clear();
  EXPECT_EQ(status_of([&] { allig(3, e); }), 1);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:ALLIG )"), std::string::npos) << cap.out;
  EXPECT_EQ(mmnig, 3);  // the capacity is changed before the allocation
}

// The translator-side growth keeps the old entries, fresh ones hold the new-entry values, and a
// fallback to a MINVAL below the old capacity is refused instead of copying past the columns.
TEST_F(Groups, TranslatorGrowthIsBounded) {
  ErrorText e;
  jqalig("p", 4, 4, e);
  for (int k = 1; k <= 4; ++k) iglno(k) = 100 + k;
  jqalig("d", 9, 9, e);
  EXPECT_EQ(mmnig, 9);
  EXPECT_EQ(iglno(4), 104);
  EXPECT_EQ(iglno(5), -1);
  EXPECT_EQ(igsyer(9), "n");
  EXPECT_EQ(igtp(9).view(), "  ");

  table_alloc::fail_nth_allocation(1);
  cap.out.clear();
  EXPECT_EQ(status_of([&] { jqalig("d", 20, 3, e); }), 4);
  EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:JQALIG)"), std::string::npos) << cap.out;
  EXPECT_NE(cap.out.find("(E-New table capacity below the old one"), std::string::npos) << cap.out;
}

// The translator-side allocators of one column each (csrig, udcvi, eqstn) grow it to the capacity
// asked for, keeping the entries held.
TEST_F(Groups, SingleColumnTranslatorAllocatorsKeepTheirEntries) {
  struct Case {
    const char* name;
    void (*grow)(std::string_view, std::int32_t, std::int32_t, ErrorText&);
    FArray<std::int32_t, 1>* column;
    std::int32_t* capacity;
  };
  for (const Case& c : {Case{"jqacrg", &jqacrg, &csrig, &dcsrig}, Case{"jqacvu", &jqacvu, &udcvi, &mmncvu},
                        Case{"jqaest", &jqaest, &eqstn, &mmestn}}) {
    SCOPED_TRACE(c.name);
    ErrorText e;
    c.grow("p", 3, 3, e);
    ASSERT_EQ(*c.capacity, 3);
    ASSERT_EQ(c.column->size(), 3);
    for (int k = 1; k <= 3; ++k) (*c.column)(k) = 40 + k;
    c.grow("d", 7, 7, e);
    EXPECT_EQ(*c.capacity, 7);
    ASSERT_EQ(c.column->size(), 7);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ((*c.column)(k), 40 + k);
    EXPECT_FALSE(is_error(e));
  }
}

}  // namespace
