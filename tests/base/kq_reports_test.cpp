// Small run-time reports, the duplicate-name hash table and the no-manual-index references.
#include <gtest/gtest.h>

#include "base/hooks.hpp"
#include "base/containers/kq_dicts_dup.hpp"
#include "base/output/kq_reports.hpp"
#include "base/output/shared_routines.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using test_support::RunCapture;

class Reports : public RunCapture {};

TEST_F(Reports, FileSuffix) {
  struct Case {
    const char* name;
    const char* suffix;
    int len;
  };
  // The suffix runs from the last dot, so "model.data.har" gives ".har" and 4. A name without a
  // dot gives a blank suffix but still length 1, the same length as a lone ".", so the length
  // alone does not tell these two apart.
  const Case cases[] = {{"model.data.har", ".har", 4}, {"model", "", 1}, {"model.", ".", 1}};
  for (const auto& c : cases) {
    // The buffer starts uninitialised and is compared over its full ten characters, so the call
    // has to pad the suffix with blanks to the end.
    char suffix[10];
    std::int32_t len = 0;
    kqflsf(c.name, suffix, len, ErrorText());
    EXPECT_EQ(trim_right(std::string_view(suffix, 10)), c.suffix);
    EXPECT_EQ(len, c.len);
  }
}

TEST_F(Reports, InternalWriteAndNotCalledReports) {
  ErrorText e;
  kqiwer(5010, e);
  EXPECT_TRUE(has_line("      (IOSTAT value is 5010.)"));
  EXPECT_EQ(e.trimmed(), "E-Internal write error");
  // Emptied so that the next search can match nothing but what jqcnsi prints.
  cap.terminal.clear();
  ErrorText f;
  jqcnsi(f);
  EXPECT_TRUE(has_line("  Subroutine 'JQCNSI' should not be called in this setting."));
  EXPECT_EQ(f.trimmed(), "E-Routine should not be called");
}

TEST_F(Reports, InternalErrorBannerOnAUnitHasNoLeadingBlank) {
  kqpger(33, ErrorText());
  // The size is asserted first because the next line indexes into the captured lines.
  ASSERT_EQ(test_support::captured_unit_lines[33].size(), 8u);
  EXPECT_EQ(test_support::captured_unit_lines[33][2], "  A fatal error has occurred while running this program.");
  EXPECT_TRUE(kqbas1_variables::kqinternalerroroccurred);
}

TEST_F(Reports, DuplicateNamesThroughTheHashTable) {
  const std::string names = "ABC DEF abc GHI ";  // four names of four characters
  ErrorText e;
  kqdup1::allhst("p", 12, e);
  ASSERT_EQ(kqdup1::lenhashtable, 12);
  std::vector<int> found;
  std::int32_t skips = 0;
  for (int k = 1; k <= 4; ++k) {
    std::int32_t pos = 0, stat = 0;
    // A stat of 1 means the name is already in the table, and pos is then the number of the
    // earlier name. Otherwise pos is the slot, counted from 1, where the caller must store k
    // itself; without that store, later repeats would not be found. For k = 3 the substring starts
    // at 8 and is "abc ", which matches name 1.
    kqdup1::kqhashpr(std::string_view(names).substr(static_cast<std::size_t>(4 * (k - 1)), 4), names, 4, 4, 4, true,
                     kqdup1::hashtable, 12, pos, stat, skips, e);
    if (stat == 1) {
      found.push_back(pos);
    } else {
      kqdup1::hashtable[static_cast<std::size_t>(pos - 1)] = k;
    }
  }
  EXPECT_EQ(found, (std::vector<int>{1}));  // "abc" repeats "ABC" when case is ignored
  EXPECT_EQ(status_of([&] { kqdup1::allhst("p", 5, e); }), 1);  // already allocated: the allocation report
  // The table is shared state that outlives the test, and a second allocation is refused while it
  // exists, so it must be released here.
  kqdup1::dallhst(e);
  EXPECT_EQ(kqdup1::lenhashtable, 0);
  EXPECT_EQ(kqdup1::elf_hash("A"), 65u);
  // The trailing blank is skipped, B gives 66, then 16 * 66 + 65 = 1121. Hashing forwards would
  // give 16 * 65 + 66 = 1106, so the check fixes the direction.
  EXPECT_EQ(kqdup1::elf_hash("AB "), 16u * 66u + 65u);  // from the last non-blank character back
}

TEST_F(Reports, ManualReferenceWithoutAnIndex) {
  ErrorText e;
  // The reference passed in is not what gets printed: section 7.4 of KQD-9 comes out as section
  // 34.3 of the manual, followed by the topic id and the notice that no local copy was found.
  base_hooks::manreftt("kqd9.7.4", "[See section 7.4 of KQD-9 about arithmetic problems.]", e);
  EXPECT_TRUE(has_line("   [See Section 34.3 of the KESTRAL Manual, \"Reporting arithmetic errors\".]"));
  EXPECT_TRUE(has_line("   [TopicID:kqd9.7.4]"));
  EXPECT_TRUE(has_line("   17 December 2019. A local copy of KQMANUAL.HTM was not found. Download"));
  char m1[80], m2[80];
  std::int32_t l1 = 0, l2 = 5;
  // 11 and 12 are the indents of the two lines, and 67 fits as the width: the first line has 64
  // characters, and " and" would make it 68. l2 starts at 5 to show that the call overwrites it.
  // The buffers are read by the returned lengths, not up to a terminator.
  base_hooks::manrefr2l("kqd1.5.3", "[See Section 5.3 of KQD-1]", 67, 11, std::span<char>(m1), l1, 12, std::span<char>(m2), l2, e);
  EXPECT_EQ(std::string_view(m1, static_cast<std::size_t>(l1)),
            "           [See Section 48.3 of the KESTRAL Manual, \"Interactive");
  EXPECT_EQ(std::string_view(m2, static_cast<std::size_t>(l2)),
            "            and batch operation, stored-input and log files\".]");
}

}  // namespace
