// Message output: modes, the LOG channel, escapes, soft breaks, comment prefixes and NUL characters.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqrun.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// Checks how kq_output splits a message into lines and sends them to the terminal, to numbered
// units and to the LOG channel. In the fixture tests, capture_unit gathers unit lines in this
// global map while a capturing console keeps the terminal and error text, and both hooks are
// removed after the test. The final test works without them: it writes through fio to a real file
// and reads the lines back.
std::map<int, std::vector<std::string>> unit_lines;
// A plain function has no object to store into, hence the global map. The line is copied into a
// string because the view need not outlive the call; 0 reports success.
int capture_unit(std::int32_t unit, std::string_view line) {
  unit_lines[unit].emplace_back(line);
  return 0;
}

// Joins the pieces (keeps GCC 12's false -Wrestrict on string + string out of the way).
std::string cat(std::initializer_list<std::string> parts) {
  std::string out;
  for (const auto& p : parts) out += p;
  return out;
}

class KqOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    // The map is global and outlives the fixture object, so lines from an earlier test would
    // otherwise be counted again.
    unit_lines.clear();
    kq_output::set_unit_line_writer(&capture_unit);
    console::install(&cap);
  }
  void TearDown() override {
    // The console holds a pointer to cap, which is destroyed with the fixture, so it has to be
    // detached first.
    console::install(nullptr);
    kq_output::set_unit_line_writer(nullptr);
  }
  // Turns on the LOG channel for a unit. With 'l' terminal output goes to the log instead of the
  // terminal, with 'b' to both.
  void set_log(char ch, int unit) {
    ErrorText e;
    kqslog(true, unit, std::string(1, ch), e);
  }
  console::CapturingConsole cap;
};

// Pairs a message with the terminal lines it must produce. Four backslashes in the source are two
// in the message, so the escape for a line break is two backslashes and an n.
struct Case {
  const char* message;
  std::vector<std::string> terminal;
};

TEST_F(KqOutput, MessagesToTheTerminal) {
  // Terminal lines start with a blank. A break at the very end still produces a line, made of that
  // blank and one more. After a comment line the next one gets " !" in front unless it already
  // starts with an exclamation mark. An unknown escape such as the one with q stays as it is, and
  // blanks are trimmed at the end of the message but not before a break.
  const Case cases[] = {
      {"", {" "}},
      {"abc\\\\n", {" abc", "  "}},
      {"\\\\n", {" ", "  "}},
      {"! a\\\\nb", {" ! a", "  !b"}},
      {"! a\\\\n!b", {" ! a", " !b"}},
      {"a\\\\nb", {" a", " b"}},
      {"50\\\\% done", {" 50% done"}},
      {"\\\\\\n", {" \\n"}},
      {"a\\\\tb\\\\fc", {" a\tb\fc"}},
      {"keep \\\\q", {" keep \\\\q"}},
      {"trail   ", {" trail"}},
      {"a  \\\\nb", {" a  ", " b"}},
  };
  for (const auto& c : cases) {
    // Captured lines add up across calls, so they are dropped before the next case.
    cap.terminal.clear();
    kq_output::kq_to_out_1('t', 0, m_str::str(c.message));
    EXPECT_EQ(cap.terminal, c.terminal) << c.message;
  }
}

TEST_F(KqOutput, SoftBreaks) {
  // First backslash at position 110: removed; at 111: a line break.
  const std::string at110 = cat({std::string(109, 'a'), "\\\\b", "z"});
  kq_output::kq_to_out_1('t', 0, m_str::str(at110));
  ASSERT_EQ(cap.terminal.size(), 1u);
  EXPECT_EQ(cap.terminal[0], cat({" ", std::string(109, 'a'), "z"}));
  cap.terminal.clear();
  const std::string at111 = cat({std::string(110, 'a'), "\\\\b", "z"});
  kq_output::kq_to_out_1('t', 0, m_str::str(at111));
  ASSERT_EQ(cap.terminal.size(), 2u);
  EXPECT_EQ(cap.terminal[1], " z");
  // After a break at 120, the next soft break breaks only from 231 on.
  cap.terminal.clear();
  // The first marker fills positions 120 to 122 and the 107 b's fill 123 to 229, which puts the
  // second at 230. That is 110 past the previous break, one short of what is needed.
  std::string two = cat({std::string(119, 'a'), "\\\\b", std::string(107, 'b'), "\\\\b", "c"});
  kq_output::kq_to_out_1('t', 0, m_str::str(two));
  EXPECT_EQ(cap.terminal.size(), 2u);  // second soft break at 230: removed
  cap.terminal.clear();
  // One more b moves the second marker to 231, which is 111 past the break at 120, so the line is
  // split a second time.
  two = cat({std::string(119, 'a'), "\\\\b", std::string(108, 'b'), "\\\\b", "c"});
  kq_output::kq_to_out_1('t', 0, m_str::str(two));
  EXPECT_EQ(cap.terminal.size(), 3u);  // at 231: breaks
  // A comment message gets its prefix after a soft break, unless the rest is blank or a comment.
  cap.terminal.clear();
  // The exclamation mark and 110 a's put the marker at position 112, far enough along to break.
  kq_output::kq_to_out_1('t', 0, m_str::str(cat({"!", std::string(110, 'a'), "\\\\b", "z"})));
  ASSERT_EQ(cap.terminal.size(), 2u);
  EXPECT_EQ(cap.terminal[1], "  !z");
  cap.terminal.clear();
  // The rest already begins with an exclamation mark, so it gets the leading blank and no second
  // prefix.
  kq_output::kq_to_out_1('t', 0, m_str::str(cat({"!", std::string(110, 'a'), "\\\\b", "!z"})));
  EXPECT_EQ(cap.terminal[1], " !z");
}

TEST_F(KqOutput, ModesAndLogChannel) {
  // Unit lines have no leading blank, so the empty rest after the break becomes one blank here,
  // where the terminal would show two.
  kq_output::kq_to_out_1('f', 12, m_str::str("to file\\\\n"));
  EXPECT_EQ(unit_lines[12], (std::vector<std::string>{"to file", " "}));
  EXPECT_TRUE(cap.terminal.empty());
  // Mode 'u' chooses by the unit number: with 0 it acts like 't', and with 13 below it acts like
  // 'f'.
  kq_output::kq_to_out_1('u', 0, m_str::str("as t"));
  EXPECT_EQ(cap.terminal, std::vector<std::string>{" as t"});
  kq_output::kq_to_out_1('u', 13, m_str::str("as f"));
  EXPECT_EQ(unit_lines[13], std::vector<std::string>{"as f"});
  // An empty message gives a unit a truly empty line, while the terminal gets one blank.
  kq_output::kq_to_out_1('f', 14, m_str::str(""));
  EXPECT_EQ(unit_lines[14], std::vector<std::string>{""});

  set_log('l', 60);
  cap.terminal.clear();
  kq_output::kq_to_out_1('t', 0, m_str::str("log only"));
  EXPECT_TRUE(cap.terminal.empty());
  // Lines diverted to the log keep the leading blank of terminal output, unlike lines written
  // straight to a unit.
  EXPECT_EQ(unit_lines[60], std::vector<std::string>{" log only"});
  set_log('b', 60);
  // The two 'b' settings are independent: this one sends the message to the terminal and unit 15,
  // and the log setting adds a copy of the terminal line on unit 60.
  kq_output::kq_to_out('b', 15, "both", " and unit");
  EXPECT_EQ(cap.terminal, std::vector<std::string>{" both and unit"});
  EXPECT_EQ(unit_lines[60].back(), " both and unit");
  EXPECT_EQ(unit_lines[15], std::vector<std::string>{"both and unit"});
}

TEST_F(KqOutput, NulCharactersAreReplacedAndAnnounced) {
  std::string msg = "one\\\\ntw";
  // The NUL is pushed separately because it would end the text if written inside the literal.
  msg.push_back('\0');
  msg += "o\\\\nthree";
  kq_output::kq_to_out_1('t', 0, m_str::str(msg));
  ASSERT_EQ(cap.terminal.size(), 4u);
  EXPECT_EQ(cap.terminal[0], " one");
  // The notice comes directly before the affected line, not at the head of the message, so three
  // message lines become four. The single NUL is replaced by one character with code 164, leaving
  // the line's length unchanged.
  EXPECT_EQ(cap.terminal[1], std::string(" Found control character NULL in the following line. Replaced them with ") +
                                 static_cast<char>(164));
  EXPECT_EQ(cap.terminal[2], std::string(" tw") + static_cast<char>(164) + "o");
  EXPECT_EQ(cap.terminal[3], " three");
}

TEST_F(KqOutput, BadModesStopAtOnce) {
  // Modes 'f' and 'b' need a real unit, so unit 0 is fatal for them, whereas the unknown mode
  // fails for itself.
  const std::pair<char, const char*> cases[] = {
      {'f', "unit 0 and output type f causes fatal error"},
      {'b', "unit 0 and output type b causes fatal error"},
      {'x', "ERROR: unknown output mode in kq_output"},
  };
  for (const auto& [mode, text] : cases) {
    cap.err.clear();
    try {
      kq_output::kq_to_out_1(mode, 0, m_str::str("m"));
      // Reached when the call returns normally, which would mean the bad mode did not stop the
      // run.
      ADD_FAILURE() << mode;
    } catch (const RunEnd& e) {
      EXPECT_NE(e.status, 0);
      EXPECT_EQ(cap.err, std::string("STOP ") + text + "\n");
    }
  }
}

TEST_F(KqOutput, UnsetPiecesStopAsTheirJoinDoes) {
  // A default-constructed str is unset, which is not the same as holding an empty text: joining it
  // is an error.
  const m_str::str unset;
  // Pieces are joined from left to right. In the last case "a" and "x" are joined first, so the
  // unset third piece is the second operand of the next join and the message says "second".
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { kq_output::kq_to_out_2('t', 0, unset, "x"); }, "first entry on string concatination not initialized"},
      {[&] { kq_output::kq_to_out_2('t', 0, "x", unset); }, "second entry on string concatination not initialized"},
      {[&] { kq_output::kq_to_out_3('t', 0, m_str::str("a"), "x", unset); },
       "second entry on string concatination not initialized"},
  };
  for (const auto& [call, text] : cases) {
    cap.out.clear();
    try {
      call();
      ADD_FAILURE() << text;
    } catch (const RunEnd& e) {
      EXPECT_EQ(e.status, 1);
      // The text is searched for within the output rather than compared whole, so other output
      // around it does not matter.
      EXPECT_NE(cap.out.find(std::string(" ") + text + "\n"), std::string::npos) << cap.out;
    }
  }
  // The join fails before anything is written, so no part of a message may reach the terminal.
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(KqOutput, DebugLines) {
  kq_output::kq_to_debug2("x=", m_str::str_from_int(3));
  EXPECT_EQ(cap.terminal, std::vector<std::string>{" >>>DEBUG: x=3"});
}

// Every arity writes what kq_to_out_1 writes for its pieces joined left to right (the debugging
// lines behind ">>>DEBUG: ").
TEST_F(KqOutput, EveryArityJoinsItsPieces) {
  // The order matters: the entry at index k passes k + 6 letters, and the loop below works out the
  // expected text from that index.
  const std::function<void()> outs[] = {
      [] { kq_output::kq_to_out_6('t', 0, "a", "b", "c", "d", "e", "f"); },
      [] { kq_output::kq_to_out_7('t', 0, "a", "b", "c", "d", "e", "f", "g"); },
      [] { kq_output::kq_to_out_8('t', 0, "a", "b", "c", "d", "e", "f", "g", "h"); },
      [] { kq_output::kq_to_out_9('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i"); },
      [] { kq_output::kq_to_out_10('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"); },
      [] { kq_output::kq_to_out_11('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"); },
      [] { kq_output::kq_to_out_12('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"); },
      [] { kq_output::kq_to_out_13('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"); },
      [] { kq_output::kq_to_out_14('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"); },
      [] { kq_output::kq_to_out_15('t', 0, "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"); },
  };
  // Here the entry at index k passes k + 1 letters, from one piece up to fifteen.
  const std::function<void()> debugs[] = {
      [] { kq_output::kq_to_debug1("a"); },
      [] { kq_output::kq_to_debug2("a", "b"); },
      [] { kq_output::kq_to_debug3("a", "b", "c"); },
      [] { kq_output::kq_to_debug4("a", "b", "c", "d"); },
      [] { kq_output::kq_to_debug5("a", "b", "c", "d", "e"); },
      [] { kq_output::kq_to_debug6("a", "b", "c", "d", "e", "f"); },
      [] { kq_output::kq_to_debug7("a", "b", "c", "d", "e", "f", "g"); },
      [] { kq_output::kq_to_debug8("a", "b", "c", "d", "e", "f", "g", "h"); },
      [] { kq_output::kq_to_debug9("a", "b", "c", "d", "e", "f", "g", "h", "i"); },
      [] { kq_output::kq_to_debug10("a", "b", "c", "d", "e", "f", "g", "h", "i", "j"); },
      [] { kq_output::kq_to_debug11("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"); },
      [] { kq_output::kq_to_debug12("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"); },
      [] { kq_output::kq_to_debug13("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"); },
      [] { kq_output::kq_to_debug14("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"); },
      [] { kq_output::kq_to_debug15("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"); },
  };
  const std::string letters = "abcdefghijklmno";
  // Clears the capture, runs the call and returns a copy of its lines. The copy is needed because
  // both sides of a comparison use the same capture, and the second call would wipe the result of
  // the first.
  auto lines_of = [&](const std::function<void()>& call) {
    cap.terminal.clear();
    call();
    return cap.terminal;
  };
  for (std::size_t k = 0; k < std::size(outs); ++k) {
    // For k = 0 this takes the first 6 letters, "abcdef", and for k = 9 all 15.
    const std::string joined = letters.substr(0, k + 6);
    EXPECT_EQ(lines_of(outs[k]), lines_of([&] { kq_output::kq_to_out_1('t', 0, m_str::str(joined)); })) << joined;
  }
  for (std::size_t k = 0; k < std::size(debugs); ++k) {
    const std::string joined = ">>>DEBUG: " + letters.substr(0, k + 1);
    EXPECT_EQ(lines_of(debugs[k]), lines_of([&] { kq_output::kq_to_out_1('t', 0, m_str::str(joined)); })) << joined;
  }
  // The loops compare one output call with another, so they would also pass if both wrote nothing;
  // this literal pins down the actual text.
  EXPECT_EQ(lines_of(debugs[14]), std::vector<std::string>{" >>>DEBUG: abcdefghijklmno"});
}

}  // namespace

// Does not use the KqOutput fixture, so no capturing writer is installed and the lines go to the
// unit that fio has connected. The run state therefore has to be reset here.
TEST(KqOutputFile, LinesReachTheConnectedFile) {
  test_support::fresh_run_state();
  const ScratchDir dir;
  const std::string path = dir.file("kq_output_unit.txt");
  fio::OpenSpec spec;
  spec.file = path;
  spec.status = fio::Status::replace;
  spec.form = fio::Form::formatted;
  ASSERT_EQ(fio::open(77, spec), 0);
  kq_output::kq_to_out_1('f', 77, m_str::str("first\\\\nsecond"));
  // The unit is closed first so that the written text is in the file before unit 77 is connected
  // again for reading.
  ASSERT_EQ(fio::close(77), 0);
  // Reopens with a copy of the same settings but status old, so the existing file is read from its
  // first line.
  ASSERT_EQ(fio::open(77, [&] {
              fio::OpenSpec old = spec;
              old.status = fio::Status::old;
              return old;
            }()),
            0);
  std::string line;
  ASSERT_EQ(fio::read_line(77, line), 0);
  EXPECT_EQ(line, "first");
  ASSERT_EQ(fio::read_line(77, line), 0);
  EXPECT_EQ(line, "second");
  // The value -1 marks the end of the file and shows that the message produced exactly two lines.
  EXPECT_EQ(fio::read_line(77, line), -1);
  fio::close(77, fio::CloseStatus::delete_file);
}
