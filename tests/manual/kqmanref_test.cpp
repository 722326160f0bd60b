// Manual references: the layout of references, the built-in table, the lookup cases against an
// installed KQMANUAL.HTM, printable dates, and the reader over damaged index files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "manual/kqmanref.hpp"
#include "manual/kqref1.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using test_support::RunCapture;

// Throws for an id that is not in the built-in table, so a mistyped id in a test fails at once
// instead of comparing against some other row.
const kqref1::Row& row_of(std::string_view id) {
  for (const auto& r : kqref1::known_rows())
    if (id == r.id) return r;
  throw std::runtime_error("no row");
}

class ManualRefs : public RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    // With the flag false, the KQDIR value is taken from the environment again, not from a
    // directory that an earlier test stored.
    kqbas1_variables::envvaluekqdirknown = false;
  }
  // Puts an index file in a package directory of its own and points KQDIR at it.
  void install_index(const std::string& bytes) {
    // Marking the value as known makes the reader use this directory and leave the environment
    // variable alone. A reset of the run state has to come before this call, since these are run
    // variables too.
    make_file(dir.file("kqmanual.htm"), bytes);
    kqbas1_variables::envvaluekqdirknown = true;
    kqbas1_variables::envvaluekqdirasstring = dir.path();
  }
  // Joins the terminal lines with newlines, so one search can cover text that runs over several
  // lines.
  std::string terminal() const {
    std::string t;
    for (const auto& l : cap.terminal) t += l + "\n";
    return t;
  }
  ScratchDir dir;
};

// A row line of the index: id, section number and title in their fixed columns.
std::string index_row(std::string_view id, std::string_view sec, std::string_view title) {
  // The id starts at column 1, the section number at column 21 and the title at column 33. Ids may
  // have up to 20 characters and section numbers up to 12; a longer section number would push the
  // title out of its column. An empty title leaves a row of exactly 32 characters.
  std::string line(32, ' ');
  line.replace(0, id.size(), id);
  line.replace(20, sec.size(), sec);
  return line + std::string(title);
}
// The count takes four columns and the date eight, after two blanks. The last three numbers equal
// the widths of id, section number and title, 20 + 12 + 70 = 102 columns.
std::string count_line(int n, int date) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d  %8d  20  12  70", n, date);
  return buf;
}
// The count is taken from the rows, so these files agree with themselves. Tests that need a wrong
// count or a missing marker put the text together by hand.
std::string index_file(int date, const std::vector<std::string>& rows) {
  std::string s = "<html><head><title>Manual</title></head>\n<!-- BeginHelpIDs -->\n";
  s += count_line(static_cast<int>(rows.size()), date) + "\n";
  for (const auto& r : rows) s += r + "\n";
  return s + "<!-- EndHelpIDs -->\n</html>\n";
}

TEST_F(ManualRefs, LayoutOfReferences) {
  struct Case {
    const char* id;
    int L, m1, m2;
    const char* line1_end;
    int len1;
    const char* line2;
    int len2;
  };
  const Case cases[] = {
      {"kqd9.7.4", 79, 2, 3, "\"Reporting arithmetic errors\".]", 74, "  [TopicID:kqd9.7.4]", 20},
      {"kqd3.15.1", 79, 2, 3, "\"Simulation fails because of a", 73,
       "   singular LHS matrix\".][TopicID:kqd3.15.1]", 44},
      {"kqd3.7.3", 67, 11, 12, "\"Splitting a si", 67,
       "            mulation into several subintervals\".][TopicID:kqd3.7.3]", 67},
      {"kqd3.7.2.3", 67, 11, 12, "KESTRAL Manual,", 53,
       "            \"Extrapolation accuracy files\".][TopicID:kqd3.7.2.3]", 64},
      {"kqd3.12.5", 67, 11, 12, "KESTRAL Manual,", 51, "            \"Ignoring/keeping zero coefficients\".]", 50},
      {"kqd3.7.2.4", 67, 11, 12, "\"Command", 0, "            file statements affecting extrapolation accuracy...\".]", 66},
      {"kqd3.2", 0, 0, 3, "\"Command (CMF) files\".][TopicID:kqd3.2]", 78, "", 1},
  };
  for (const auto& c : cases) {
    const auto& r = row_of(c.id);
    // 99 characters is more than the longest line allowed, 79, so the buffer length cannot cause a
    // stop here.
    char m1[99], m2[99];
    std::int32_t l1 = 0, l2 = 0;
    bool two = false;
    ErrorText e;
    kqmanref::kqfmtmrtts(c.id, FixedText<12>(r.sectionno), FixedText<70>(r.title), true, c.L, c.m1, m1, l1, c.m2, m2,
                         l2, two, e);
    // Just the first l1 and l2 characters belong to the result, so the views end there.
    const std::string_view line1(m1, static_cast<std::size_t>(l1)), line2(m2, static_cast<std::size_t>(l2));
    EXPECT_TRUE(line1.ends_with(c.line1_end)) << c.id << ": " << line1;
    if (c.len1 > 0) {
      EXPECT_EQ(l1, c.len1) << c.id;
    }
    EXPECT_EQ(trim_right(line2), c.line2) << c.id;
    EXPECT_EQ(l2, c.len2) << c.id;
    EXPECT_EQ(two, c.len2 > 1) << c.id;
    // The text after the indent says "Chapter" for a number without a dot, such as 20, and
    // "Section" for one with a dot, such as 34.3.
    const std::string_view head = line1.substr(static_cast<std::size_t>(c.m1));
    EXPECT_TRUE(head.starts_with(std::string_view(r.sectionno).find('.') == std::string_view::npos ? "[See Chapter "
                                                                                                   : "[See Section "))
        << c.id;
  }
}

TEST_F(ManualRefs, LineLengthOutsideItsRangeStops) {
  // 47 and 80 lie just outside the allowed 48 to 79. -1 shows that a negative length is refused
  // and not treated like 0.
  for (const int L : {47, 80, -1}) {
    char m1[99], m2[99];
    std::int32_t l1 = 0, l2 = 0;
    bool two = false;
    ErrorText e;
    EXPECT_EQ(status_of([&] { kqmanref::kqfmtmrtts("kqd3.2", "20", "Command (CMF) files", true, L, 2, m1, l1, 3, m2, l2, two, e); }), 4);
    EXPECT_EQ(e.trimmed(), "E-ReqMaxLL out of allowed range");
    EXPECT_NE(terminal().find("KQFMTMRTTS: ReqMaxLL=" + std::to_string(L)), std::string::npos);
  }
  char small1[60], m2[99];
  std::int32_t l1 = 0, l2 = 0;
  bool two = false;
  ErrorText e;
  // Length 0 passes the range check, so the stop comes from the first buffer: 60 characters cannot
  // hold a line of the default length.
  EXPECT_EQ(status_of([&] { kqmanref::kqfmtmrtts("kqd3.2", "20", "x", true, 0, 2, small1, l1, 3, m2, l2, two, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-length of ManRefMess1/2 too small");
}

// A short title, a room on line 1 one wider than the title and a topic id that fits on line 2 only
// after a break at the end of line 1: the title ends line 1 whole, line 2 holds the closing mark.
TEST_F(ManualRefs, BreakAtTheEndOfLineOneWithRoomBeyondTheTitle) {
  char m1[99], m2[99];
  std::int32_t l1 = 0, l2 = 0;
  bool two = false;
  ErrorText e;
  kqmanref::kqfmtmrtts("abcdefghij", FixedText<12>("1"), FixedText<70>("ab cdefg"), true, 48, 0, m1, l1, 21, m2, l2,
                       two, e);
  EXPECT_EQ(std::string_view(m1, static_cast<std::size_t>(l1)), "[See Chapter 1 of the KESTRAL Manual, \"ab cdefg");
  EXPECT_EQ(std::string_view(m2, static_cast<std::size_t>(l2)), std::string(21, ' ') + "\".][TopicID:abcdefghij]");
  EXPECT_TRUE(two);
}

// Under a special handling that lets the stop return, the routines go on with what they have and
// keep every line within its buffer.
TEST_F(ManualRefs, StopsThatReturnLeaveBoundedLines) {
  // While this handling is active a stop comes back to its caller, so the calls below can be made
  // directly, without status_of. It is switched off again at the end of the test.
  termination_types::activate_error_handling("xqvqen1clos");
  char m1[99], m2[99];
  std::int32_t l1 = 0, l2 = 0;
  bool two = false;
  ErrorText e;
  // Line length 47 is refused, then used.
  kqmanref::kqfmtmrtts("kqd3.2", FixedText<12>("20"), FixedText<70>("Command (CMF) files"), true, 47, 2, m1, l1, 3, m2,
                       l2, two, e);
  EXPECT_EQ(e.trimmed(), "E-ReqMaxLL out of allowed range");
  EXPECT_EQ(std::string_view(m1, static_cast<std::size_t>(l1)), "  [See Chapter 20 of the KESTRAL Manual,");
  EXPECT_EQ(std::string_view(m2, static_cast<std::size_t>(l2)), "   \"Command (CMF) files\".][TopicID:kqd3.2]");
  // A buffer shorter than the line: the line is cut at the buffer.
  char small1[30];
  kqmanref::kqfmtmrtts("kqd3.2", FixedText<12>("20"), FixedText<70>("Command (CMF) files"), true, 79, 2, small1, l1, 3,
                       m2, l2, two, e);
  EXPECT_EQ(e.trimmed(), "E-length of ManRefMess1/2 too small");
  // The whole buffer is compared, which shows that the text is cut at its 30th character.
  EXPECT_EQ(std::string_view(small1, 30), "  [See Chapter 20 of the KESTR");
  // The lookup off: an old text too long is printed cut to the line, or returned cut to the buffer.
  kqmanref::use_kqmanref = false;
  const std::string old(120, 'x');
  // Drops what the earlier stops printed, so that the last terminal line is the old reference.
  cap.terminal.clear();
  kqmanref::manreftt("kqd9.7.4", old, e);
  EXPECT_EQ(e.trimmed(), "E-Old manual reference string too long");
  // The printed line has 100 characters, 3 of indent and 97 of the old text.
  EXPECT_EQ(cap.terminal.back(), "   " + std::string(97, 'x'));
  char r1[79], r2[79];
  kqmanref::manrefr2l("kqd9.7.4", old, 67, 11, r1, l1, 12, r2, l2, e);
  EXPECT_EQ(e.trimmed(), "E-Old manual ref string longer than defaultMaxLL");
  // The indent counts against the buffer: 11 blanks leave room for 68 of the 120 characters.
  EXPECT_EQ(std::string_view(r1, 79), std::string(11, ' ') + std::string(68, 'x'));
  EXPECT_EQ(l1, 79);
  EXPECT_EQ(l2, 0);
  termination_types::deactivate_error_handling("xqvqen1clos");
}

TEST_F(ManualRefs, BlankTitleAndSectionAreCitedAsOneBlank) {
  char m1[99], m2[99];
  std::int32_t l1 = 0, l2 = 0;
  bool two = false;
  ErrorText e;
  // The fifth argument is false, so no topic id is added. The blank section number is cited as one
  // blank between the two separating blanks, which gives three in a row after "Chapter".
  kqmanref::kqfmtmrtts("x", FixedText<12>(""), FixedText<70>(""), false, 79, 0, m1, l1, 0, m2, l2, two, e);
  EXPECT_EQ(std::string_view(m1, static_cast<std::size_t>(l1)), "[See Chapter   of the KESTRAL Manual, \" \".]");
}

TEST_F(ManualRefs, PrintsWithTheNotesOfNoInstalledIndex) {
  ErrorText e;
  kqmanref::manreftt("kqd3.15.1", "[See section 15.1 of KQD-3.]", e);
  const std::string t = terminal();
  EXPECT_NE(t.find("   [See Section 34.1 of the KESTRAL Manual, \"Simulation fails because of a\n"
                   "    singular LHS matrix\".][TopicID:kqd3.15.1]\n"
                   "   The reference given above is for the version of KQMANUAL.HTM dated\n"
                   "   17 December 2019. A local copy of KQMANUAL.HTM was not found. Download\n"
                   "   the appropriate version at:\n     "),
            std::string::npos)
      << t;
  // Two lines for the reference and four for the notes, the last of them with the download
  // address.
  EXPECT_EQ(cap.terminal.size(), 6u) << t;  // blank note lines are not written
  // The test did not load the table itself; the first reference did.
  EXPECT_TRUE(kqmanref::kqrefinitialised);
}

TEST_F(ManualRefs, TopicTheTableDoesNotCarryFallsBackToTheOldText) {
  ErrorText e;
  kqmanref::manreftt("kqd7.1", "[See section 1 of KQD-7.]", e);
  EXPECT_EQ(cap.terminal, std::vector<std::string>{"   [See section 1 of KQD-7.]"});
  char m1[79], m2[79];
  std::int32_t l1 = 0, l2 = 3;
  kqmanref::manrefr2l("kqd7.1", "[See section 1 of KQD-7.]", 67, 11, m1, l1, 12, m2, l2, e);
  EXPECT_EQ(std::string_view(m1, static_cast<std::size_t>(l1)), "           [See section 1 of KQD-7.]");
  EXPECT_EQ(l2, 0);
  EXPECT_TRUE(e.blank());
}

TEST_F(ManualRefs, LookupOff) {
  kqmanref::use_kqmanref = false;
  ErrorText e;
  // 79 characters is the longest old text that manreftt accepts, not counting the 3 blanks of
  // indent it prints in front. One more stops the run.
  const std::string t79(79, 'x');
  kqmanref::manreftt("kqd9.7.4", t79, e);
  EXPECT_EQ(cap.terminal.back(), "   " + t79);
  // With the lookup off, the table is not even loaded.
  EXPECT_FALSE(kqmanref::kqrefinitialised);
  EXPECT_EQ(status_of([&] { kqmanref::manreftt("kqd9.7.4", std::string(80, 'x'), e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-Old manual reference string too long");
  char m1[79], m2[79];
  std::int32_t l1 = 0, l2 = 0;
  ErrorText e2;
  // Here the indent is counted: 11 + 68 = 79 just fits, and 69 characters would make 80 and stop.
  kqmanref::manrefr2l("kqd9.7.4", std::string(68, 'y'), 67, 11, m1, l1, 12, m2, l2, e2);
  EXPECT_EQ(l1, 79);
  EXPECT_EQ(status_of([&] { kqmanref::manrefr2l("kqd9.7.4", std::string(69, 'y'), 67, 11, m1, l1, 12, m2, l2, e2); }), 4);
  EXPECT_EQ(e2.trimmed(), "E-Old manual ref string longer than defaultMaxLL");
  // kqwhichmanref has no old text to fall back on, so it refuses the call when the lookup is off.
  EXPECT_EQ(status_of([&] {
              char s[12], l[70], x[800];
              bool have = false;
              kqmanref::kqwhichmanref("kqd9.7.4", s, l, have, 10, x, e2);
            }),
            4);
  EXPECT_EQ(e2.trimmed(), "E-USE_KQMANREF is FALSE");
}

TEST_F(ManualRefs, PrintableDates) {
  struct Case {
    std::int32_t date;
    const char* text;  // nullptr: the stop
    const char* message;
  };
  // The month must be 01 to 12, but the day is copied as it stands, so 99 passes. The digit count
  // is checked as well: 2019121 has seven digits and 201912170 has nine.
  const Case cases[] = {{20191217, "17 December 2019", nullptr},
                        {20200105, "05 January 2020", nullptr},
                        {20190999, "99 September 2019", nullptr},
                        {2019121, nullptr, "E-DateInt must be exactly 8 digits"},
                        {201912170, nullptr, "E-DateInt must be exactly 8 digits"},
                        {20191317, nullptr, "E-Month identifier must be one of 01,...,12"},
                        {20190017, nullptr, "E-Month identifier must be one of 01,...,12"}};
  for (const auto& c : cases) {
    // 17 characters hold the longest date, a two-digit day with September: 2 + 1 + 9 + 1 + 4.
    FixedText<17> p;
    std::int32_t len = 0;
    ErrorText e;
    const int status = status_of([&] { kqmanref::kqmrcdps(c.date, std::span<char>(p.data(), 17), len, e); });
    if (c.text) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(p.trimmed(), c.text);
      EXPECT_EQ(len, static_cast<std::int32_t>(std::string_view(c.text).size()));
    } else {
      EXPECT_EQ(status, 4) << c.date;
      EXPECT_EQ(e.trimmed(), c.message);
    }
  }
}

// Section numbers compared component by component as integers.
std::vector<int> components(std::string_view s) {
  // Compared as text, 3.10 would sort before 3.9; as integers it comes after. A chapter sorts
  // before its own sections, because a shorter vector that begins a longer one is the smaller.
  std::vector<int> v;
  std::stringstream in{std::string(s)};
  std::string part;
  while (std::getline(in, part, '.')) v.push_back(std::stoi(part));
  return v;
}

TEST_F(ManualRefs, BuiltInTable) {
  ErrorText e;
  kqmanref::kqimanrefs(e);
  EXPECT_EQ(kqmanref::nmanref, 1387);
  EXPECT_EQ(kqmanref::manref_id.row(1), std::string_view("kqd1.1              "));
  EXPECT_EQ(kqmanref::manref_text.row(1387).substr(0, 15), "End of document");
  EXPECT_EQ(kqmanref::manref_id.row(1388)[0], '\0');  // past the table: untouched
  EXPECT_NE(kqmanref::manref_text.row(1338).find('\x96'), std::string_view::npos);
  // Titles keep their HTML entities as they are; nothing turns them back into characters.
  EXPECT_EQ(trim_right(kqmanref::manref_text.row(461)), "Using &lt;CMF&gt; in command files");
  // This title fills the field of 70 characters completely.
  EXPECT_EQ(trim_right(kqmanref::manref_text.row(378)).size(), 70u);
  std::set<std::string> ids;
  std::vector<int> previous;
  std::int32_t previous_row = 0;
  for (const auto& r : kqref1::known_rows()) {
    // Row numbers must rise but may skip, because the table also has blank rows that known_rows()
    // leaves out.
    EXPECT_GT(r.row, previous_row);
    previous_row = r.row;
    const std::string id(r.id);
    EXPECT_TRUE(ids.insert(id).second) << id;
    // The lookup distinguishes case, so an id with a capital letter would not match the lower-case
    // topics that messages pass.
    EXPECT_TRUE(std::none_of(id.begin(), id.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) << id;
    const auto sec = components(r.sectionno);
    EXPECT_LT(previous, sec) << r.sectionno;
    previous = sec;
    std::int32_t at = 0;
    // Finding each id at its own row also shows that no earlier row answers to it.
    kqmanref::kqfindmanrefid(r.id, at, e);
    EXPECT_EQ(at, r.row) << id;
  }
  // The topics that messages pass.
  const char* cited[] = {"kqd1.2.8.1", "kqd1.2.13.2", "kqd2.3.1", "kqd2.4.2.1", "kqd2.4.2.4", "kqd2.4.6.9",
                         "kqd2.4.6.10", "kqd2.4.14", "kqd2.7.2.1", "kqd2.7.4", "kqd3.2", "kqd3.2.7", "cmfparm",
                         "newcmf", "kqd3.4.4", "kqd3.5.2.4", "kqd3.5.2.6", "kqd3.5.5.3", "kqd3.5.5.4b", "kqd3.6.1",
                         "kqd3.7.2.3", "kqd3.7.2.4", "kqd3.7.3", "kqd3.7.5", "kqd3.7.6", "kqd3.7.7.1", "kqd3.12.1",
                         "kqd9.7.6", "kqd3.12.2", "kqd3.12.3", "kqd3.12.5", "kqd3.12.6.1", "kqd3.12.6.2",
                         "kqd3.13.3", "kqd3.14", "kqd3.14.2", "kqd3.14.4", "kqd3.15.1", "kqd3.15.2", "kqd9.7.4",
                         "kqd3.18", "kqd4.6", "kqd1.5.3", "kqd1.5.3.3", "kqd1.5.4", "kqd9.4.1.1", "kqd9.4.1.2",
                         "kqd3.16.5.6", "kqd9.5.2", "kqd9.5.4", "kqd5.5.2.1", "kqd5.5.2.2", "kqd3.5.8"};
  // Makes a topic dropped from the list by accident show up as a failure.
  EXPECT_EQ(std::size(cited), 53u);
  for (const char* id : cited) EXPECT_TRUE(kqmanref::known_topic(id)) << id;
  // Case, a leading blank and the blank rows never match; trailing blanks do.
  EXPECT_FALSE(kqmanref::known_topic("KQD9.7.4"));
  EXPECT_FALSE(kqmanref::known_topic(" kqd9.7.4"));
  EXPECT_FALSE(kqmanref::known_topic(""));
  EXPECT_TRUE(kqmanref::known_topic("kqd9.7.4                    "));
  std::int32_t at = 0;
  // An unknown topic stops the run here, whereas known_topic answers false, so a caller that is
  // unsure has to ask known_topic first.
  EXPECT_EQ(status_of([&] { kqmanref::kqfindmanrefid("nosuchtopic", at, e); }), 4);
  EXPECT_EQ(e.trimmed(), "E-ManRef identifier not found:nosuchtopic");
}

// Rows of an installed table that copies the built-in one at its row numbers (blank rows get
// made-up topics), with the section numbers of rows changed.
std::vector<std::string> installed_rows(const std::string& sec_prefix) {
  std::vector<std::string> rows;
  // All rows get text first, and the known topics then replace the filler at their own places. Row
  // numbers start at 1 and the vector at 0, hence the r.row - 1 below.
  for (int i = 1; i <= kqref1::nhelpid; ++i) rows.push_back(index_row("filler" + std::to_string(i), "0", "Filler"));
  for (const auto& r : kqref1::known_rows())
    rows[static_cast<std::size_t>(r.row - 1)] = index_row(r.id, sec_prefix + r.sectionno, r.title);
  return rows;
}

// The outcome of one lookup. have tells whether notes come with the reference: it is true when the
// built-in table is cited and false when the installed index settles the section number.
struct Which {
  std::string secno, title;
  bool have = false;
  std::vector<std::string> notes;
};
Which which(std::string_view id) {
  Which w;
  FixedText<12> s;
  FixedText<70> t;
  // Ten notes of 80 characters lie one after another without terminators, so note k starts at k *
  // 80.
  char x[10 * 80];
  ErrorText e;
  kqmanref::kqwhichmanref(id, std::span<char>(s.data(), 12), std::span<char>(t.data(), 70), w.have, 10, x, e);
  w.secno = s.trim_str();
  w.title = t.trim_str();
  for (int k = 0; k < 10; ++k) w.notes.emplace_back(trim_right(std::string_view(x + k * 80, 80)));
  return w;
}

TEST_F(ManualRefs, InstalledIndexCases) {
  ErrorText e;
  // A: no index.
  kqmanref::kqimanrefs(e);
  Which a = which("kqd9.7.4");
  // 34.3 is the built-in section number. The installed tables below put a digit in front of it or
  // replace it, so the number shows which table was cited.
  EXPECT_EQ(a.secno, "34.3");
  EXPECT_TRUE(a.have);
  EXPECT_EQ(a.notes[3], "    " + std::string(kqmanref::manual_download_address) + ".");
  EXPECT_TRUE(a.notes[4].empty());

  // B: the same date; the installed row at the built-in row number is cited.
  kqmanref::reset_for_tests();
  // The prefix is joined directly to the number, so 34.3 becomes 934.3, a value that exists only
  // in the installed file.
  install_index(index_file(20191217, installed_rows("9")));
  kqmanref::kqimanrefs(e);
  EXPECT_TRUE(kqmanref::havehtmmanrefs);
  Which b = which("kqd9.7.4");
  EXPECT_EQ(b.secno, "934.3");
  EXPECT_FALSE(b.have);

  // Same date, another order: the row there holds another topic, so the search decides (case D).
  kqmanref::reset_for_tests();
  auto moved = installed_rows("9");
  // Swaps row 701, which holds kqd9.7.4, with row 1, which holds kqd1.1. With equal dates the row
  // number alone would now lead to the wrong topic, so both ids must be found by searching.
  std::swap(moved[700], moved[0]);
  install_index(index_file(20191217, moved));
  kqmanref::kqimanrefs(e);
  Which bm = which("kqd9.7.4");
  EXPECT_EQ(bm.secno, "934.3");
  EXPECT_EQ(which("kqd1.1").secno, "91");

  // C, D, E: another date.
  kqmanref::reset_for_tests();
  auto rows = installed_rows("8");
  // Index 700 is row 701, the place kqd9.7.4 has in the built-in table as well.
  rows[700] = index_row("kqd9.7.4", "7.7", "REPORTING ARITHMETIC ERRORS");  // D: the title agrees but for case
  rows[696] = index_row("kqd3.15.1", "7.8", "Another title");             // C
  rows[650] = index_row("gone", "7.9", "Reusing pivots");                 // E: kqd3.12.3 is not there
  install_index(index_file(20200301, rows));
  kqmanref::kqimanrefs(e);
  Which d = which("kqd9.7.4");
  EXPECT_EQ(d.secno, "7.7");
  // The section number comes from the installed index, but the title keeps the built-in spelling,
  // not the capitals of the file.
  EXPECT_EQ(d.title, "Reporting arithmetic errors");
  EXPECT_FALSE(d.have);
  Which c = which("kqd3.15.1");
  // The topic exists in the installed index under another title, so it may be about something
  // else: the built-in number is cited and the notes give both dates.
  EXPECT_EQ(c.secno, "34.1");
  EXPECT_TRUE(c.have);
  EXPECT_EQ(c.notes[1], "  17 December 2019. The local file");
  EXPECT_EQ(c.notes[2], ("    " + dir.file("kqmanual.htm")).substr(0, 80));  // as far as a note line holds it
  EXPECT_EQ(c.notes[3], "  is dated 01 March 2020 and may be significantly different at the");
  Which x = which("kqd3.12.3");
  EXPECT_EQ(x.secno, "30.3");
  // A topic that the local file lacks gets its own wording, again with the built-in number.
  EXPECT_EQ(x.notes[3], "  is dated 01 March 2020 and does not contain the reference given above.");
  EXPECT_EQ(x.notes[4], "  Download the appropriate version at:");
}

TEST_F(ManualRefs, ReaderOverDamagedFiles) {
  const std::string good_row = index_row("kqd1.1", "1", "Introduction");
  const std::string head = "<html>\n<!-- BeginHelpIDs -->\n";
  struct Case {
    const char* what;
    std::string bytes;
    int status;  // -1: returns
    bool readok;
    bool warning;
  };
  // A count of 0 is valid, and lines may end in a carriage return alone. The begin marker must
  // match in case and is not found at column 190. The end marker has to follow the last row
  // directly, so one empty line between them already counts as damage.
  const Case cases[] = {
      {"good", head + count_line(1, 20191217) + "\n" + good_row + "\nEndHelpIDs\n", -1, true, false},
      {"no rows", head + count_line(0, 20191217) + "\nEndHelpIDs\n", -1, true, false},
      {"carriage returns", "x\rBeginHelpIDs\r" + count_line(1, 20191217) + "\r" + good_row + "\rEndHelpIDs\r", -1,
       true, false},
      {"empty file", "", -1, false, true},
      {"no marker", "<html>\n</html>\n", -1, false, true},
      {"lower-case marker", "beginhelpids\n" + count_line(1, 20191217) + "\n" + good_row + "\nEndHelpIDs\n", -1,
       false, true},
      {"marker at column 190", std::string(189, ' ') + "BeginHelpIDs\n" + count_line(0, 20191217) + "\nEndHelpIDs\n",
       -1, false, true},
      {"count 2001", head + count_line(2001, 20191217) + "\n", -1, false, true},
      {"a 32-character row", head + count_line(1, 20191217) + "\n" + index_row("kqd1.1", "1", "") + "\n", -1, false,
       true},
      {"no end marker", head + count_line(1, 20191217) + "\n" + good_row + "\n\nEndHelpIDs\n", -1, false, true},
      // The index is an optional help file: damage that the reader meets on its way, or a date that
      // cannot be printed, makes it a corrupt index, never the end of the run.
      {"end of file in the block", head + count_line(2, 20191217) + "\n" + good_row + "\n", -1, false, true},
      {"end of file at the count line", head, -1, false, true},
      {"a letter in the count", head + "  x1  20191217\n", -1, false, true},
      {"a date of seven digits", head + count_line(1, 2019121) + "\n" + good_row + "\nEndHelpIDs\n", -1, false, true},
      {"a month 13", head + count_line(1, 20191317) + "\n" + good_row + "\nEndHelpIDs\n", -1, false, true},
      {"a negative date", head + count_line(1, -2019121) + "\n" + good_row + "\nEndHelpIDs\n", -1, false, true},
  };
  for (const auto& c : cases) {
    // The reset has to come before install_index, which sets the KQDIR variables for this case.
    test_support::fresh_run_state();
    cap.terminal.clear();
    install_index(c.bytes);
    bool readok = false;
    ErrorText e;
    const int status = status_of([&] { kqmanref::kqreadhtmmanrefs(readok, e); });
    EXPECT_EQ(status, c.status) << c.what;
    if (status != -1) {
      EXPECT_TRUE(status > 0) << c.what;
    }
    EXPECT_EQ(readok, c.readok) << c.what;
    // Compares in both directions: a damaged file must give the warning, and a good one must not.
    EXPECT_EQ(terminal().find("%%WARNING. Corrupt KQMANUAL.HTM file.") != std::string::npos, c.warning)
        << c.what << "\n" << terminal();
    EXPECT_EQ(file_bytes(dir.file("kqmanual.htm")), c.bytes) << c.what;  // never changed
  }
  // A count 2000 is allowed, a title longer than column 102 is cut there.
  test_support::fresh_run_state();
  // 2000 is the largest count accepted; 2001 is refused above. The title starts at column 33, so
  // of its 150 characters the 70 up to column 102 are kept.
  std::vector<std::string> rows(2000, index_row("t", "1", std::string(150, 'z')));
  install_index(index_file(20191217, rows));
  bool readok = false;
  ErrorText e;
  kqmanref::kqreadhtmmanrefs(readok, e);
  EXPECT_TRUE(readok);
  EXPECT_EQ(kqmanref::htm_manref_text.row(2000), std::string(70, 'z'));
}

// A reference made while a damaged index is installed (a warning of a run that goes on, say) cites
// the built-in table with the notes of no installed index, after the corrupt-file warning; before,
// a date that could not be printed ended the run as an internal error and a file cut short in its
// block ended it at its end of file.
TEST_F(ManualRefs, ADamagedIndexLeavesTheReferenceToTheBuiltInTable) {
  // The damaged file gives this topic section 9.9, while the built-in table has 30.6.2, so the
  // printed number shows which of them was used.
  const std::string row = index_row("kqd3.12.6.2", "9.9", "Another title");
  const std::string head = "x\nBeginHelpIDs\n";
  // The four kinds of damage are a date of seven digits, a month 13, a count of 3 with one row
  // present, and a file that ends before its count line.
  for (const std::string& bytes : {head + count_line(1, 2020011) + "\n" + row + "\nEndHelpIDs\n",
                                   head + count_line(1, 20201301) + "\n" + row + "\nEndHelpIDs\n",
                                   head + count_line(3, 20200101) + "\n" + row + "\n", head}) {
    test_support::fresh_run_state();
    cap.terminal.clear();
    install_index(bytes);
    ErrorText e;
    // -1 means that the reference returned to its caller; the damage costs a warning and not the
    // run.
    EXPECT_EQ(status_of([&] { kqmanref::manreftt("kqd3.12.6.2", "[See section 12.6.2 of KQD-3.]", e); }), -1)
        << bytes;
    EXPECT_TRUE(e.blank()) << e.trimmed();
    // The file is there, but since it could not be read this stays false, and the notes therefore
    // say that no local copy was found.
    EXPECT_FALSE(kqmanref::havehtmmanrefs);
    const std::string t = terminal();
    EXPECT_NE(t.find("%%WARNING. Corrupt KQMANUAL.HTM file."), std::string::npos) << t;
    EXPECT_NE(t.find("[See Section 30.6.2 of the KESTRAL Manual"), std::string::npos) << t;
    EXPECT_NE(t.find("A local copy of KQMANUAL.HTM was not found."), std::string::npos) << t;
    EXPECT_EQ(file_bytes(dir.file("kqmanual.htm")), bytes);
  }
}

TEST_F(ManualRefs, NoIndexFoundIsSilentAndADirectoryIsNoFile) {
  // A directory with the name of the index must count as not found, not as a damaged file.
  std::filesystem::create_directory(dir.file("kqmanual.htm"));
  kqbas1_variables::envvaluekqdirknown = true;
  kqbas1_variables::envvaluekqdirasstring = dir.path();
  // Starts as true, so the false below has to come from the reader.
  bool readok = true;
  ErrorText e;
  kqmanref::kqreadhtmmanrefs(readok, e);
  EXPECT_FALSE(readok);
  // A missing index gives no warning, unlike a damaged one.
  EXPECT_TRUE(cap.terminal.empty());
}

// Where the index is sought: the package directory of KQDIR first, then the folder of the program;
// a folder named "C:\KQ" under the working directory is no location.
TEST_F(ManualRefs, TheIndexIsSoughtInKqdirThenBesideTheProgram) {
  // Separate folders for KQDIR, the program and the working directory, so the path that was read
  // tells which location was used.
  ScratchDir package, program, work;
  const std::string in_package = index_file(20200101, {index_row("a1", "1.1", "In the package")});
  const std::string beside = index_file(20200202, {index_row("b1", "2.1", "Beside the program")});
  const std::string too_long = "/" + std::string(510, 'd');
  // On a POSIX system the backslash is an ordinary character, so this makes one folder with that
  // literal name. The index inside it would be found if the name were tried as a relative path.
  std::filesystem::create_directory(work.file("C:\\KQ"));
  make_file(work.file("C:\\KQ") + "/kqmanual.htm", beside);
  struct Case {
    const char* what;
    const char* kqdir;  // nullptr: unset
    bool beside_program;
    bool readok;
    std::string file;  // read from
  };
  const Case cases[] = {
      {"both: the package directory wins", package.path().c_str(), true, true, package.file("kqmanual.htm")},
      {"KQDIR unset", nullptr, true, true, program.file("kqmanual.htm")},
      {"KQDIR blank", " ", true, true, program.file("kqmanual.htm")},
      {"KQDIR names a folder without it", work.path().c_str(), true, true, program.file("kqmanual.htm")},
      {"neither", nullptr, false, false, ""},
      // A folder name too long to hold the index's name is no location (before, the run ended there
      // with "E-Output name too long" at its first reference).
      {"KQDIR too long for the index's name", too_long.c_str(), true, true, program.file("kqmanual.htm")},
  };
  // This file stays for all cases, so KQDIR alone decides whether it is found.
  make_file(package.file("kqmanual.htm"), in_package);
  const std::string previous = std::filesystem::current_path().string();
  // The folder named "C:\KQ" can be reached by a relative path only while this is the working
  // directory.
  std::filesystem::current_path(work.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the value found in the previous case would be used again, and the setenv below
    // would have no effect.
    kqbas1_variables::envvaluekqdirknown = false;
    kqbas1_variables::envvaluekqdirasstring.clear();
    if (c.kqdir)
      ::setenv("KQDIR", c.kqdir, 1);
    else
      ::unsetenv("KQDIR");
    // Removed for each case and written again on demand, so that "neither" does not find the file
    // of an earlier case.
    std::filesystem::remove(program.file("kqmanual.htm"));
    if (c.beside_program) make_file(program.file("kqmanual.htm"), beside);
    // The folder of this path takes the place of the real program's folder until the end of the
    // loop body, so it must exist before the reader runs.
    platform::ProgramPathOverride path(program.file("fenmor"));
    // Starts as the opposite of the expected answer, so a reader that left it alone would fail.
    bool readok = !c.readok;
    ErrorText e;
    kqmanref::kqreadhtmmanrefs(readok, e);
    EXPECT_EQ(readok, c.readok);
    if (c.readok) {
      EXPECT_EQ(kqmanref::fullnamekqhtmmanfile.trimmed(), c.file);
    }
  }
  ::unsetenv("KQDIR");
  // The environment and the working directory belong to the whole process, so a later test would
  // otherwise inherit both.
  std::filesystem::current_path(previous);
}

TEST_F(ManualRefs, HelpTextsGetTwoLinesThroughTheHook) {
  char m1[79], m2[79];
  std::int32_t l1 = 0, l2 = 0;
  ErrorText e;
  // Goes through the hook without setting it first, so this also checks that the hook leads to the
  // manual lookup by default.
  base_hooks::manrefr2l("kqd1.5.4", "[See Section 5.4 of KQD-1]", 67, 11, std::span<char>(m1), l1, 12,
                        std::span<char>(m2), l2, e);
  EXPECT_EQ(trim_right(std::string_view(m1, 79)), "           [See Section 48.4 of the KESTRAL Manual, \"Other program");
  EXPECT_EQ(trim_right(std::string_view(m2, 79)), "            options\".][TopicID:kqd1.5.4]");
}

}  // namespace
