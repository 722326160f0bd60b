// String-valued coefficient stores: element offsets, copies in and out of both stores, their
// bounds, the post-simulation store's allocator and the coefficient memory totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/psimmod2.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc4.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqmemwf.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

// Sets of sizes 3 and 4. Coefficient 1: strings of 12 over both sets (simulation part, from
// position 1); 2: a scalar post-simulation string of 5 from position 3; 3: reals over set 2.
class Strings : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    tables();
  }
  // Kept apart from SetUp so that the case loops can rebuild the tables after fresh_tables.
  void tables() {
    ErrorText e;
    allst("p", 2, e);
    ssz(1) = 3;
    ssz(2) = 4;
    allcs(3, e);
    numcs = 3;
    vqinc1::allcss(3, e);
    csstn(1) = 1;
    csstn(2) = 2;
    csstn(3) = 2;
    cstp(1) = "s";
    csnind(1) = 2;
    csstnp(1) = 1;
    cschlen(1) = 12;
    // The 3 * 4 elements of 12 characters take positions 1 to 144 of the simulation store.
    cschwkst(1) = 1;
    cstp(2) = "s";
    cspostsim(2) = "y";
    cschlen(2) = 5;
    // Five characters from position 3 end at position 7, the smallest post-simulation store that
    // holds them.
    cschwkst(2) = 3;
    cstp(3) = "r";
    csnind(3) = 1;
    csstnp(3) = 3;
  }
  // Joins the captured lines, each ended by a newline, so that a report can be searched for as one
  // text.
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  // Returns just the characters from start to the end position that get1vchcs reports. The buffer
  // is prefilled with '#', so a reported end beyond what was written would show up in the result.
  std::string get(std::int32_t c, std::vector<std::int32_t> args, std::int32_t dim = 20, std::int32_t start = 1) {
    std::string out(static_cast<std::size_t>(dim), '#');
    std::int32_t end = 0;
    psimmod2::get1vchcs(c, args, dim, start, out, end, e);
    return out.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
  }
  // The length is passed separately from the text, and neither has to match the coefficient's own
  // string length.
  void put(std::int32_t c, std::vector<std::int32_t> args, const std::string& text, std::int32_t length) {
    psimmod2::put1vchcs(c, args, static_cast<std::int32_t>(text.size()), text, 1, length, e);
  }
  ErrorText e;
};

TEST_F(Strings, Offsets) {
  std::int64_t off = -1;
  psimmod2::getoffset1vchcs(1, std::vector<std::int32_t>{2, 3}, off, e);
  // The first argument varies fastest and offsets count from 0: {2, 3} is element 1 + 2 * 3 = 7,
  // hence 84 characters.
  EXPECT_EQ(off, (1 + 3 * 2) * 12);
  psimmod2::getoffset1vchcs(2, std::vector<std::int32_t>{}, off, e);
  // The offset is relative to the coefficient's own start, so the scalar gives 0 although its
  // string begins at position 3.
  EXPECT_EQ(off, 0);
  EXPECT_EQ(status_of([&] { psimmod2::getoffset1vchcs(3, std::vector<std::int32_t>{1}, off, e); }), 4);
  EXPECT_NE(terminal().find("E-Expect string-valued Coeff here"), std::string::npos);
}

TEST_F(Strings, CopiesInAndOutOfBothStores) {
  vqinc4::allchcsmem("p", 144, e);
  psimmod2::allchcsmemps("p", 7, e);
  EXPECT_TRUE(csisallocated(2));  // the post-simulation string coefficient lives in its store
  EXPECT_FALSE(csisallocated(1));
  // Five characters go into a string of 12, so the remaining seven read back as blanks.
  put(1, {2, 3}, "hello", 5);
  EXPECT_EQ(get(1, {2, 3}), "hello       ");
  // Twenty characters are cut to 12. Element {3, 4} is the last one, with offset 11 * 12 = 132, so
  // an uncut write would run past position 144.
  put(1, {3, 4}, "abcdefghijklmnopqrst", 20);
  EXPECT_EQ(get(1, {3, 4}), "abcdefghijkl");
  // Twelve characters from position 9 end at 20, exactly filling the output buffer.
  EXPECT_EQ(get(1, {2, 3}, 20, 9), "hello       ");
  put(2, {}, "xyz", 3);
  EXPECT_EQ(get(2, {}), "xyz  ");
  // Position 3 of the store is index 2 from the data pointer.
  EXPECT_EQ(std::string(psimmod2::chcsmemps.data() + 2, 5), "xyz  ");
  // "?" keeps a store large enough, contents and all.
  psimmod2::allchcsmemps("?", 7, e);
  EXPECT_EQ(get(2, {}), "xyz  ");
  psimmod2::allchcsmemps("?", 9, e);
  EXPECT_EQ(psimmod2::dimchcsmemps, 9);
  EXPECT_FALSE(is_error(e));
}

TEST_F(Strings, BoundsOfStoresAndOutput) {
  struct Case {
    const char* what;
    std::int64_t store;  // capacity of the simulation store
    std::int32_t c;
    std::vector<std::int32_t> args;
    std::int32_t dim;
    bool put;
    const char* text;
  };
  // Element {3, 4} ends at position 144, so a store of 143 is one short. Argument 0 gives offset
  // -12, before the store begins. The scalar needs 7 positions where the loop allocates 4, and a
  // string of 12 does not fit an output of 11.
  const Case cases[] = {
      {"last element fits", 144, 1, {3, 4}, 20, false, ""},
      {"last element one past", 143, 1, {3, 4}, 20, false, "E-DimCHCSMem error"},
      {"element 0: before the store", 144, 1, {0, 1}, 20, false, "E-DimCHCSMem error"},
      {"element 0 on a write", 144, 1, {0, 1}, 20, true, "E-DimCHCSMem error"},
      {"past the end on a write", 100, 1, {3, 4}, 20, true, "NewTop=144, DimCHCSMem=100"},
      {"post-simulation store too small", 144, 2, {}, 20, false, "E-DimCHCSMemPS error"},
      {"output array one short", 144, 1, {1, 1}, 11, false, "E-Not room in output array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    tables();
    // The error text is a member shared by get, put and the allocators, so it is emptied before
    // each case.
    e = "";
    vqinc4::allchcsmem("p", c.store, e);
    psimmod2::allchcsmemps("p", 4, e);
    // Cleared after the allocations, so that the text searched below comes from the copy alone.
    cap.terminal.clear();
    const int status = status_of([&] {
      if (c.put)
        put(c.c, c.args, "abc", 3);
      else
        get(c.c, c.args, c.dim);
    });
    if (*c.text == '\0') {
      EXPECT_EQ(status, -1);
    } else {
      EXPECT_EQ(status, 4);
      EXPECT_NE(terminal().find(c.text), std::string::npos) << terminal();
    }
  }
}

TEST_F(Strings, MemoryTotals) {
  struct Case {
    bool doublec, current, updated;
    const char* type;
    float coeff, upd;
  };
  // Set 2 has 4 elements; 4 bytes a real; stores of 10 and 3 characters.
  const Case cases[] = {
      {false, true, false, "r", 16 + 13, 0},
      {true, true, true, "r", 32 + 13, 32},
      {false, false, true, "i", 13, 16},
      {false, true, false, "s", 13, 0},
      {false, false, false, "r", 13, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + (c.doublec ? " double" : ""));
    fresh_tables();
    tables();
    vqinc4::allchcsmem("p", 10, e);
    psimmod2::allchcsmemps("p", 3, e);
    // allchcsmemps has marked the post-simulation string as allocated; clearing the mark leaves
    // coefficient 3 as the only one flagged.
    csisallocated(2) = false;
    xqbas1::usedoublec = c.doublec;
    cstp(3) = c.type;
    csisallocated(3) = c.current;
    csucisallocated(3) = c.updated;
    psimmod2::csucmemalloc(e);
    EXPECT_EQ(xqmemwf::coeffmemalloc, c.coeff);
    EXPECT_EQ(xqmemwf::updatedcoeffmemalloc, c.upd);
  }
  // The type is looked at for an allocated coefficient, so the flag is set before the unknown type
  // is tried.
  csisallocated(3) = true;
  cstp(3) = "x";
  EXPECT_EQ(status_of([&] { psimmod2::csucmemalloc(e); }), 4);
  EXPECT_NE(terminal().find("E-Unexpected CSTP: x"), std::string::npos);
}

}  // namespace
