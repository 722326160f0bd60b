// The read, write, display, transfer and file tables: shapes after allocation, "d", and second allocations.
#include <gtest/gtest.h>

#include <string>

#include "tables/jqxqcom1_statements.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class Statements : public tables_test::TablesTest {};

TEST_F(Statements, ProgramSideAllocatorsGiveTheirShapesAndInitialValues) {
  ErrorText e;
  allfl(1, e);
  EXPECT_EQ(afn.size(1), 1);
  EXPECT_EQ(afn.size(2), 9);
  EXPECT_EQ(afs.size(), 9);
  EXPECT_EQ(flrls(1), 0);
  EXPECT_EQ(fltempcopy(1), "n");
  xqalrd(3, e);
  EXPECT_EQ(rdarg.size(1), 3);
  EXPECT_EQ(rdarg.size(2), 7);
  EXPECT_EQ(rddrls(3), 0);
  EXPECT_TRUE(rdlnm(2).blank());
  xqalds(2, e);
  EXPECT_EQ(mmnds, 2);
  EXPECT_EQ(dsseteltisin.size(), 14);
  EXPECT_EQ(cvwritetable.size(), dimcvwritetable);
}

TEST_F(Statements, SecondAllocationIsAFailedAllocation) {
  struct Case {
    const char* caller;
    void (*call)(ErrorText&);
  };
  const Case cases[] = {
      {"XQALDS", [](ErrorText& e) { xqalds(2, e); }},
      {"JQXQALRD", [](ErrorText& e) { xqalrd(2, e); }},
      {"JQALFL", [](ErrorText& e) { allfl(2, e); }},
      {"JQALTR", [](ErrorText& e) { alltr(2, e); }},
      {"JQXQALWR", [](ErrorText& e) { xqalwr(2, e); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caller);
    fresh_tables();
    ErrorText e;
    c.call(e);
    cap.out.clear();
    EXPECT_EQ(status_of([&] { c.call(e); }), 1);
    EXPECT_NE(cap.out.find(cat_text("(ERROR RETURN FROM ROUTINE:", c.caller, ")")), std::string::npos) << cap.out;
    EXPECT_NE(cap.out.find("(IOSTAT value is 5014.)"), std::string::npos) << cap.out;
  }
}

TEST_F(Statements, PlainReallocationDropsTheContents) {
  ErrorText e;
  jqxqalrd("p", 2, e);
  rdhd(1) = "ABCD";
  rdlnm(1) = "long name";
  jqxqalrd("d", 5, e);
  EXPECT_EQ(mmnrd, 5);
  EXPECT_TRUE(rdhd(1).blank());
  for (int k = 1; k <= 5; ++k) EXPECT_TRUE(rdlnm(k).blank());
  EXPECT_EQ(rdinit(5), "n");

  jqalwr("p", 2, e);
  EXPECT_EQ(wrastp.size(), 2);
  jqalwr("d", 4, e);
  EXPECT_EQ(wrsm.size(), 4);
  EXPECT_EQ(wrarg.size(1), 4);
}

}  // namespace
