// The duplicate-detection hash table: its hash, lookups, allocators and the string array.
#include <gtest/gtest.h>

#include <string>

#include "base/containers/kq_dicts_dup.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Works on the table kept in namespace kqdup1, which outlives a single call, so the tests allocate
// and release it explicitly.
class DupTable : public test_support::RunCapture {
 protected:
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  // Indexes names (4 characters each) in a table of sizhash slots; the position of each lookup.
  std::vector<std::int32_t> index(const std::string& names, std::int32_t sizhash, std::int32_t check, bool ignorecase) {
    ErrorText e;
    kqdup1::allhst("p", sizhash, e);
    const auto n = static_cast<std::int32_t>(names.size() / 4);
    std::vector<std::int32_t> found;
    for (std::int32_t k = 1; k <= n; ++k) {
      std::int32_t pos = 0, stat = 0, skips = 0;
      // The lookup only reports; storing is left to the caller. When stat is not 1, pos is the
      // 1-based slot to fill, and the name's index k goes there. When stat is 1, pos is the index
      // of the earlier equal name, and the duplicate is not stored, so later repeats still lead to
      // the first one.
      kqdup1::kqhashpr(std::string_view(names).substr(static_cast<std::size_t>(4 * (k - 1)), 4), names, n, 4, check,
                       ignorecase, kqdup1::hashtable, kqdup1::lenhashtable, pos, stat, skips, e);
      if (stat == 1) {
        found.push_back(pos);
      } else {
        kqdup1::hashtable[static_cast<std::size_t>(pos - 1)] = k;
        found.push_back(0);
      }
    }
    return found;
  }
};

// Characters are taken from last to first, each step multiplying by 16 and adding the next code.
// "ab" gives 98 * 16 + 97 = 1665, and 1665 mod 10 + 1 = 6; "ba" gives 1650, hence 1. Blanks at the
// end do not count: six of them act as an empty name, hash 0, slot 1.
TEST_F(DupTable, HashOfReversedCharacters) {
  ErrorText e;
  std::int32_t h = 0;
  kqdup1::kqelfhsh("ab", 10, h, e);
  EXPECT_EQ(h, 6);
  kqdup1::kqelfhsh("ba", 10, h, e);
  EXPECT_EQ(h, 1);
  kqdup1::kqelfhsh("      ", 10, h, e);
  EXPECT_EQ(h, 1);
}

TEST_F(DupTable, LookupsByCaseAndLength) {
  struct Case {
    const char* names;
    std::int32_t check;
    bool ignorecase;
    std::vector<std::int32_t> found;  // 0 new, else the earlier position
  };
  // With check 2 only the first two characters are compared, so "abcd", "abxy" and "ab  " are one
  // name; with 4 they are three.
  const Case cases[] = {
      {"Reg REG reg ", 4, true, {0, 1, 1}},
      {"Reg REG reg ", 4, false, {0, 0, 0}},
      {"abcdabxyab  ", 2, false, {0, 1, 1}},
      {"abcdabxyab  ", 4, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    ErrorText e;
    // Releases the previous case's table, so its indices cannot be taken for names of this case.
    kqdup1::dallhst(e);
    EXPECT_EQ(index(c.names, 9, c.check, c.ignorecase), c.found);
  }
  ErrorText e;
  std::int32_t pos = 7, stat = 7, skips = 0;
  // With no names to search, pos becomes 1 and stat 0, although the table still holds the last
  // case's entries.
  kqdup1::kqhashpr("x", "", 0, 4, 4, false, kqdup1::hashtable, kqdup1::lenhashtable, pos, stat, skips, e);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(stat, 0);
}

TEST_F(DupTable, FullTableStops) {
  // Three different names fill all three slots. The fourth finds its first slot taken, skips
  // twice, and stops with nowhere left to go.
  index("aaaabbbbcccc", 3, 4, false);
  ErrorText e;
  std::int32_t pos = 0, stat = 0, skips = 0;
  EXPECT_NE(status_of([&] {
              kqdup1::kqhashpr("dddd", "aaaabbbbcccc", 3, 4, 4, false, kqdup1::hashtable, 3, pos, stat, skips, e);
            }),
            -1);
  EXPECT_NE(terminal().find("E-Hash table full"), std::string::npos);
  EXPECT_EQ(skips, 2);
}

TEST_F(DupTable, Allocators) {
  ErrorText e;
  // "d" frees and allocates afresh; without a table it reports the failed release.
  kqdup1::allhst("p", 4, e);
  // A marker that must be gone after "d": the new table is all -1, the mark of an empty slot.
  kqdup1::hashtable[0] = 3;
  kqdup1::allhst("d", 6, e);
  EXPECT_EQ(kqdup1::lenhashtable, 6);
  EXPECT_EQ(kqdup1::hashtable, std::vector<std::int32_t>(6, -1));
  kqdup1::dallhst(e);
  // A second release is harmless, unlike "d" without a table, which stops.
  kqdup1::dallhst(e);
  EXPECT_EQ(kqdup1::lenhashtable, 0);
  EXPECT_NE(status_of([&] { kqdup1::allhst("d", 2, e); }), -1);
  EXPECT_NE(terminal().find("Trying to deallocate something not allocated."), std::string::npos);

  test_support::fresh_run_state();
  cap.terminal.clear();
  ErrorText f;
  EXPECT_NE(status_of([&] { kqdup1::allhst("x", 2, f); }), -1);
  EXPECT_NE(terminal().find("E-Unexpected ACTION"), std::string::npos);

  test_support::fresh_run_state();
  ErrorText g;
  kqdup1::alldup1("p", 2, g);
  kqdup1::dupteststrings[1] = "usa";
  // Unlike the hash table's "d", this one keeps the contents while growing from 2 to 5. Shrinking
  // to 3 is refused below, with the array left at 5.
  kqdup1::alldup1("d", 5, g);
  ASSERT_EQ(kqdup1::dupteststrings.size(), 5U);
  EXPECT_EQ(kqdup1::dupteststrings[1], "usa");
  EXPECT_EQ(kqdup1::dimdupteststrings, 5);
  cap.terminal.clear();
  EXPECT_NE(status_of([&] { kqdup1::alldup1("d", 3, g); }), -1);
  EXPECT_NE(terminal().find("ALLDUP1"), std::string::npos);
  EXPECT_EQ(kqdup1::dupteststrings.size(), 5U);

  test_support::fresh_run_state();
  ErrorText h;
  kqdup1::allhst("p", 3, h);
  kqdup1::alldup1("p", 3, h);
  // Releases both the hash table and the string array.
  kqdup1::kqedp1(h);
  EXPECT_FALSE(kqdup1::hashtable_allocated);
  EXPECT_FALSE(kqdup1::dupteststrings_allocated);
}

}  // namespace
