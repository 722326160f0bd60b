// Tests of input lines: the comment rule, terminal and Stored-input lines, control characters, long lines,
// file reads, the end of complete and incomplete Stored-input files and the store-inputs copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

// Helpers for reading through kqincs from the terminal queue or a Stored-input file. Tests that
// set up neither a file nor a unit read what they put in cap.input.
class InputLines : public UnitsTest {
 protected:
  // Opens name (status "old" or "wro") on a new unit.
  std::int32_t open_text(const std::string& name, std::string_view status = "old") {
    const std::int32_t unit = new_unit();
    bool ok = false;
    opflpn(unit, name, status, "formatted", ok, errmes);
    EXPECT_TRUE(ok) << out();
    return unit;
  }
  // A Stored-input file of these lines in use with the STI letter given, REC off as options leave it.
  std::int32_t use_stored_input(const std::string& lines, char letter = 'u') {
    make_file(dir.file("in.sti"), lines);
    // With the letter 'a' answers will later be added to the same file, so it is opened "wro"; a
    // complete file is opened "old".
    const std::int32_t unit = open_text("in.sti", letter == 'a' ? "wro" : "old");
    kqssti(letter, unit, errmes);
    kqsrec(false, errmes);
    return unit;
  }
  // Takes one answer from whichever source is in use. The field holds 40 characters and its
  // trailing blanks are dropped, so a blank line and an empty one both give "".
  std::string answer() {
    FixedText<40> a;
    kqincs(std::span<char>(a.data(), a.size()), errmes);
    return std::string(a.trimmed());
  }
  bool said(std::string_view text) const { return out().find(text) != std::string::npos; }
};

// A single ! starts the comment and a pair stands for one ! in the text, taken from left to right.
// In "a!!!b" the first two give "a!" and the third starts the comment, so the length is 2. Blanks
// before the comment count: "abc ! note" gives 4.
TEST(Kqisex, CommentRule) {
  struct Case {
    std::string line, kept;
    std::int32_t newlen;
  };
  const Case cases[] = {{"abc ! note", "abc ", 4}, {"! note", "", 0},  {"a!!b", "a!b", 3},  {"a!!!b", "a!", 2},
                        {"!!", "!", 1},           {"ab!", "ab", 2},   {"x!!y!!", "x!y!", 4}, {"plain", "plain", 5}};
  for (const Case& c : cases) {
    // kqisex changes the text in place, so it works on a copy and the messages can still show the
    // original line.
    std::string line = c.line;
    std::int32_t newlen = -1;
    ErrorText e;
    kqisex(std::span<char>(line.data(), line.size()), newlen, e);
    EXPECT_EQ(newlen, c.newlen) << c.line;
    EXPECT_EQ(line.substr(0, static_cast<std::size_t>(newlen)), c.kept.substr(0, static_cast<std::size_t>(newlen)))
        << c.line;
    // What lies past the new length must be blanked, so that a caller using the full field does
    // not see remains of the comment.
    EXPECT_EQ(trim_right(line.substr(static_cast<std::size_t>(newlen))), "") << c.line;
  }
}

// A line with ! in its first column is skipped and the next one is the answer, while "   ! note"
// is itself an answer, a blank one. The empty queue after each case shows that no more lines were
// taken than that.
TEST_F(InputLines, TerminalLinesAreCleanedAndEchoed) {
  struct Case {
    std::vector<std::string> typed;
    std::string delivered;
  };
  const Case cases[] = {{{""}, ""},
                        {{"   "}, ""},
                        {{"! only a comment", "next"}, "next"},
                        {{"   ! note"}, ""},
                        {{"abc ! note"}, "abc"},
                        {{"say !! hi"}, "say ! hi"},
                        {{"a\tb"}, "a b"}};
  for (const Case& c : cases) {
    cap.input.assign(c.typed.begin(), c.typed.end());
    cap.out.clear();
    EXPECT_EQ(answer(), c.delivered) << c.typed[0];
    EXPECT_TRUE(cap.input.empty());
  }
  // The echo keeps the comment; a comment line is echoed too.
  cap.input = {"! first", "x ! why"};
  cap.terminal.clear();
  EXPECT_EQ(answer(), "x");
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" ! first", " x ! why"}));
}

TEST_F(InputLines, ShortFieldGetsTheFirstCharacters) {
  cap.input = {"yes please"};
  char c = ' ';
  kqincs(std::span<char>(&c, 1), errmes);
  EXPECT_EQ(c, 'y');
}

TEST_F(InputLines, ControlZEndsTheLastLineOnly) {
  cap.input = {"last\x1a", "", "  ", "more"};
  EXPECT_EQ(answer(), "last");
  EXPECT_EQ(answer(), "");
  EXPECT_EQ(answer(), "");
  EXPECT_EQ(stops([&] { answer(); }), 1);
  EXPECT_TRUE(said("  %% Found a Control-Z character in the terminal data (or input file)\n"
                   "    at character position 5 in line 1.\n"))
      << out();
  EXPECT_TRUE(said("(E-Control character in Stored-input file/terminal input)")) << out();
}

struct ControlCase {
  const char* name;
  std::string line, expect;
};

// Built on InputLines so that the table rows use the same answer and said helpers.
class ControlCharacters : public InputLines, public ::testing::WithParamInterface<ControlCase> {};

// Refused even in recovery mode (REC is on here).
TEST_P(ControlCharacters, AreRefused) {
  cap.input = {GetParam().line};
  EXPECT_EQ(stops([&] { answer(); }), 1);
  EXPECT_TRUE(said(GetParam().expect)) << out();
  EXPECT_TRUE(said("(E-Control character in Stored-input file/terminal input)"));
}

// The literal of the first row is split because \x takes in as many hex digits as follow, and c
// and d are hex digits. The message shows the offending character as a blank, so the line appears
// as " ab cd".
INSTANTIATE_TEST_SUITE_P(
    Table, ControlCharacters,
    ::testing::Values(
        ControlCase{"ControlZInside", "ab\x1a" "cd",
                    "  %% Found a Control-Z character in the terminal data (or input file)\n    at character position 3 "
                    "in line 1 \n ab cd\n    Please remove this character and try again.\n  \n [Having such a character "
                    "before the end of the file will  confuse some compilers and editors.]"},
        ControlCase{"OtherControl", "x\x01y",
                    "  %% Found a Control Character in the terminal data (or input file)\n    at character position 2 in "
                    "line 1\n x y\n    Please remove this character and try again.\n"},
        ControlCase{"Delete", "x\x7f", "    [The offending character has ICHAR value 127.]"}),
    [](const ::testing::TestParamInfo<ControlCase>& i) { return std::string(i.param.name); });

// The limit of 500 applies to the text without its comment. The first line has 500 + 3 + 97 = 600
// characters and is accepted because the comment starts at 501; the second has 501 characters of
// text and is refused.
TEST_F(InputLines, LongUserLines) {
  cap.input = {std::string(500, 'a') + "! c" + std::string(97, 'z')};  // 600 characters, comment at 501
  FixedText<600> a;
  kqincs(std::span<char>(a.data(), a.size()), errmes);
  EXPECT_EQ(a.len_trim(), 500u);
  cap.input = {std::string(501, 'b')};
  EXPECT_EQ(stops([&] { kqincs(std::span<char>(a.data(), a.size()), errmes); }), 1);
  EXPECT_TRUE(said("Maximum number of characters accepted is 500 but\n    input line has at least 501 non-comment "
                   "characters."))
      << out();
  EXPECT_TRUE(said("(E-Terminal input too long)"));
}

// Text typed past the 512 characters kept is not dropped without a word.
TEST_F(InputLines, TerminalTextPastTheLimit) {
  // The count runs to the last character that is not blank: 3 + 700 + 1 = 704, though the answer
  // field holds just 40.
  cap.input = {"1 2" + std::string(700, ' ') + "3"};
  EXPECT_EQ(stops([&] { answer(); }), 1);
  EXPECT_TRUE(said("input line has at least 704 non-comment characters.")) << out();
  EXPECT_TRUE(said("(E-Terminal input too long)"));
}

TEST_F(InputLines, EndOfTerminalInput) {
  EXPECT_EQ(stops([&] { answer(); }), 1);
  EXPECT_TRUE(said("   **STOP since end of file reached during\n     a read statement from default input unit *."))
      << out();
  EXPECT_TRUE(said("(E--END OF FILE DURING READ)"));
}

// The comment line is skipped and the empty line is returned, so the four lines of the file give
// three reads. The fourth read meets the end: with REC on it comes back with doneok false, with
// REC off it stops the run.
TEST_F(InputLines, FileReads) {
  make_file(dir.file("data.txt"), "a\tb ! c\n! skipped\n\nlast\n");
  const std::int32_t unit = open_text("data.txt");
  FixedText<20> line;
  bool doneok = false;
  auto read = [&] {
    kqinc2(unit, std::span<char>(line.data(), line.size()), doneok, errmes);
    return std::string(line.trimmed());
  };
  // Clears what opening the file may have written, so the check for no echo covers the reads
  // alone.
  cap.out.clear();
  EXPECT_EQ(read(), "a\tb");  // a tab stays in a file line
  EXPECT_EQ(read(), "");
  EXPECT_EQ(read(), "last");
  EXPECT_TRUE(doneok);
  EXPECT_EQ(out().find("a\tb"), std::string::npos);  // no echo
  read();
  EXPECT_FALSE(doneok);  // recovery mode: the end is returned
  EXPECT_TRUE(said("  Error reading from file."));
  kqsrec(false, errmes);
  EXPECT_EQ(stops(read), 1);
  EXPECT_TRUE(said("E-Unexpected input in non-recovery mode")) << out();
}

// A file line whose text goes on past the 512 characters read is refused: the "3" after 700 blanks
// was dropped and the next line's "4" taken in its place. Blanks or a comment past them lose nothing.
struct WideFileLine {
  const char* name;
  std::string line;
  bool refused;
};

// In NumberAcrossTheLimit the digits take positions 511 to 515, so the first 512 characters end in
// "12", which would pass for a whole number. The accepted rows have just blanks or comment text
// past that point and must all read as "1 2 3".
const WideFileLine wide_file_lines[] = {
    {"NumberPastTheLimit", "1 2" + std::string(700, ' ') + "3", true},
    {"NumberAcrossTheLimit", std::string(510, ' ') + "12345", true},
    {"CommentPastTheLimit", "1 2 3 !" + std::string(700, 'c'), false},
    {"BlanksPastTheLimit", "1 2 3" + std::string(700, ' '), false},
    {"CommentAfterBlanksPastTheLimit", "1 2 3" + std::string(700, ' ') + "! note", false},
};

class WideFileLines : public InputLines, public ::testing::WithParamInterface<WideFileLine> {};

TEST_P(WideFileLines, RefusedOrRead) {
  const WideFileLine& c = GetParam();
  make_file(dir.file("data.txt"), c.line + "\n4\n");
  const std::int32_t unit = open_text("data.txt");
  // As wide as the part of the line that is kept, so the size of the field is not what cuts the
  // text.
  FixedText<512> line;
  bool doneok = false;
  auto read = [&] { kqinc2(unit, std::span<char>(line.data(), line.size()), doneok, errmes); };
  if (c.refused) {
    EXPECT_EQ(stops(read), 1);
    EXPECT_TRUE(said("is too long.")) << out();
    EXPECT_TRUE(said("(E-Line too long in text file)")) << out();
  } else {
    read();
    EXPECT_TRUE(doneok);
    EXPECT_EQ(std::string(line.trimmed()), "1 2 3");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WideFileLines, ::testing::ValuesIn(wide_file_lines),
                         [](const ::testing::TestParamInfo<WideFileLine>& i) { return std::string(i.param.name); });

// A Stored-input line whose text goes on past the 512 characters kept is refused as too long: the
// "3" after 700 blanks was dropped and the answer taken as "1 2". Blanks, tabs or a comment past
// them lose nothing, and the next line is the next answer.
struct WideStoredLine {
  const char* name;
  std::string line;
  std::int32_t counted;  // the non-comment characters the refusal reports; 0 when the line is read
};

// The counts run to the last character of text: 3 + 700 + 1 = 704 and 5 + 505 + 5 = 515.
const WideStoredLine wide_stored_lines[] = {
    {"NumberPastTheLimit", "1 2" + std::string(700, ' ') + "3", 704},
    {"NumberAcrossTheLimit", "1 2 3" + std::string(505, ' ') + "12345", 515},
    {"CommentPastTheLimit", "1 2 3 !" + std::string(700, 'c'), 0},
    {"BlanksPastTheLimit", "1 2 3" + std::string(700, ' '), 0},
    {"TabsPastTheLimit", "1 2 3" + std::string(700, ' ') + "\t\t", 0},
    {"CommentAfterBlanksPastTheLimit", "1 2 3" + std::string(700, ' ') + "! note", 0},
};

class WideStoredLines : public InputLines, public ::testing::WithParamInterface<WideStoredLine> {};

TEST_P(WideStoredLines, RefusedOrRead) {
  const WideStoredLine& c = GetParam();
  use_stored_input(c.line + "\n4\n");
  if (c.counted != 0) {
    // The refusal is the one for terminal input, with its count, and not the "Line too long in
    // text file" of kqinc2 reads, as Stored-input lines are answers.
    EXPECT_EQ(stops([&] { answer(); }), 1);
    EXPECT_TRUE(said("input line has at least " + std::to_string(c.counted) + " non-comment characters.")) << out();
    EXPECT_TRUE(said("(E-Terminal input too long)")) << out();
  } else {
    EXPECT_EQ(answer(), "1 2 3");
    // The rest of the wide line must be used up with it; left over, it would be taken as the next
    // answer in place of "4".
    EXPECT_EQ(answer(), "4");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, WideStoredLines, ::testing::ValuesIn(wide_stored_lines),
                         [](const ::testing::TestParamInfo<WideStoredLine>& i) { return std::string(i.param.name); });

TEST_F(InputLines, EndOfCompleteStoredInputFileEndsTheRun) {
  use_stored_input("one ! first\n");
  // use_stored_input turned REC off, so it is turned on again here. In FileReads that lets the end
  // of a file return to the caller; for a Stored-input file the run stops all the same.
  kqsrec(true, errmes);  // whatever REC says
  EXPECT_EQ(answer(), "one");
  EXPECT_EQ(stops([&] { answer(); }), 1);
  EXPECT_TRUE(said("in.sti")) << out();
  EXPECT_TRUE(said("E--END OF FILE DURING READ")) << out();
}

TEST_F(InputLines, StoredInputControlZNamesTheFile) {
  use_stored_input("a\nb\x1a\nc\n");
  EXPECT_EQ(answer(), "a");
  EXPECT_EQ(answer(), "b");
  EXPECT_EQ(stops([&] { answer(); }), 1);
  EXPECT_TRUE(said("  %% Found a Control-Z character in the Stored-input file\n    at character position 2 in line 2."))
      << out();
}

// When the file runs out, the read that met its end takes its answer from the terminal instead of
// failing. STI then goes to 'n' and SIF is on with the same unit, so typed lines are added behind
// "first", comments included.
TEST_F(InputLines, IncompleteStoredInputFileContinuesAtTheTerminal) {
  const std::int32_t unit = use_stored_input("first\n", 'a');
  EXPECT_EQ(answer(), "first");
  cap.input = {"second ! typed", "third"};
  EXPECT_EQ(answer(), "second");
  EXPECT_TRUE(said("Finished reading incomplete Stored-input file")) << out();
  EXPECT_TRUE(said("   Please respond to the previous prompt and to all that follow.\n   Your answers will be added "
                   "to this Stored-input file."));
  EXPECT_EQ(answer(), "third");
  char issti = '?';
  std::int32_t stiun = 0;
  kqsti(issti, stiun, errmes);
  EXPECT_EQ(issti, 'n');
  bool sif = false;
  std::int32_t sifun = 0;
  kqsif(sif, sifun, errmes);
  EXPECT_TRUE(sif);
  EXPECT_EQ(sifun, unit);
  // The unit is closed before the file is read back, so that the added lines are on disk.
  clfile(unit, "keep", errmes);
  EXPECT_EQ(file_bytes(dir.file("in.sti")), "first\nsecond ! typed\nthird\n");
}

// The copy takes lines as they were typed. "! why" is no answer but is stored too, and the empty
// answer becomes an empty line, so reading the copy back gives the same answers in the same order.
TEST_F(InputLines, StoreInputsCopyKeepsComments) {
  const std::int32_t unit = new_unit();
  bool ok = false;
  opflpn(unit, "store.sti", "new", "formatted", ok, errmes);
  kqssif(true, unit, errmes);
  cap.input = {"! why", "7 ! seven", ""};
  EXPECT_EQ(answer(), "7");
  EXPECT_EQ(answer(), "");
  clfile(unit, "keep", errmes);
  EXPECT_EQ(file_bytes(dir.file("store.sti")), "! why\n7 ! seven\n\n");
}

}  // namespace
