// File opener: file types and how each is opened and echoed, recognition of header array files,
// converted copies, the failure paragraphs, names with suffixes and the prompting dialogue.
// Among the tests of har/: header array files are recognised through its hooks, and the dialogue is env/'s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/shared_routines.hpp"
#include "base/output/termination_services.hpp"
#include "base/platform/kqjobs.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbuild.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "env/kqfile_dialogue.hpp"
#include "base/platform/platform.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/os_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

// Shifting is done on the unsigned value, so negative numbers are well defined too, and the lowest
// byte comes first whatever the machine's own byte order. For example 92 gives the bytes 5C 00 00
// 00. The string holds zero bytes, so it must be joined as a std::string and never passed on as a
// C string.
std::string le32(std::int32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
  return s;
}
// One record of the 4-byte framing.
std::string rec(const std::string& content) {
  // The length stands before and after the content and counts the content alone: "XXWT" has length
  // 4 and takes 12 bytes in the file.
  const auto n = static_cast<std::int32_t>(content.size());
  return le32(n) + content + le32(n);
}
// The records of a header array file whose only header is "XXWT" holding the write type: the name
// record, the second record of a version-1 "1C" header (one string of 2 characters) and its data.
std::vector<std::string> write_type_records(const std::string& type) {
  // The text is 35 characters long and 35 blanks are added, which gives a long name of exactly 70.
  // Rewording it means changing the number of blanks, or the numbers after it move out of place.
  const std::string longname = std::string("How this file is written - ha or 4b").append(35, ' ');
  // The type must have 2 characters, because the second record declares that string length. The
  // three records are then 4, 92 and 18 bytes long; the 92 are 10 for the start, 70 for the long
  // name and 12 for three integers.
  return {"XXWT", "    1CFULL" + longname + le32(2) + le32(1) + le32(2), "    " + le32(1) + le32(1) + le32(1) + type};
}
std::string har_with_write_type(const std::string& type) {
  std::string f;
  for (const auto& r : write_type_records(type)) f += rec(r);
  return f;
}
// The same records in the Lahey framing: header 4L + n in n + 1 bytes, lowest first; trailer
// 4T + m, T = L + n + 1, in m + 1 bytes, highest first (n, m: 0 up to 63, 1 up to 16383).
std::string lahey_of(const std::vector<std::string>& records) {
  // Chooses how many extra bytes a length needs. It gives 1 for everything above 63, so records
  // must stay within the 16383 that two bytes can hold.
  auto size_code = [](int v) { return v <= 63 ? 0 : 1; };
  // One byte 0xFD stands once at the start of the file, before the first record's header.
  std::string f(1, static_cast<char>(0xFD));
  for (const auto& r : records) {
    // Worked for the 92-byte record: n = 1 and h = 4 * 92 + 1 = 369 = 0x171, written as 71 01. For
    // the 4-byte name record n = 0 and h = 16, a single byte 10.
    const auto l = static_cast<int>(r.size());
    const int n = size_code(l);
    const int h = 4 * l + n;
    for (int k = 0; k <= n; ++k) f += static_cast<char>((h >> (8 * k)) & 0xFF);
    f += r;
    // The trailer counts the header's bytes as well, so its size code is worked out afresh: a
    // record of 63 bytes has a one-byte header, but t = 64 needs a two-byte trailer. For 92 bytes
    // t = 94 and v = 377 = 0x179, written as 01 79.
    const int t = l + n + 1;
    const int m = size_code(t);
    const int v = 4 * t + m;
    for (int k = m; k >= 0; --k) f += static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  return f;
}

// Base of the tests below, which each get a fresh object and so their own scratch folder, captured
// terminal and queued answers. The tests queue input in cap.input before a call and look at the
// terminal text after it.
class Opener : public test_support::OsFixture {
 protected:
  std::int32_t new_unit() {
    std::int32_t u = 0;
    kqunit("new", u, e);
    return u;
  }
  // True when a terminal line holds the text.
  bool has(const std::string& text) const { return said().find(text) != std::string::npos; }
  // A member rather than a local, so that it lives as long as the test that uses it.
  platform::InstantSleep sleeps;
};

TEST_F(Opener, FileTypesAreOpenedAndEchoedAsTheySay) {
  kqsefo(true);
  // Only the files of the "old" and "wro" rows are made here; the new.* names must not exist
  // before their own row creates them. The two .bin files differ in content: one carries the write
  // type header, the other a single plain record.
  make_file(dir.file("old.txt"), "a line\n");
  make_file(dir.file("old.har"), har_with_write_type("ha"));
  make_file(dir.file("ha.bin"), har_with_write_type("ha"));
  make_file(dir.file("4b.bin"), rec("plain binary record"));
  // Each row gives the words passed to opflpn and what must follow from them. The mixed capitals
  // in "NEW" and "Unformatted" check that the words are taken without regard to case.
  struct Case {
    const char* file;
    const char* status;
    const char* type;
    const char* echo;
    bool isha;
    const char* access;
    const char* form;
  } cases[] = {
      {"new.har", "new", "header", "Opened new header file", true, "STREAM", "UNFORMATTED"},
      {"new.txt", "new", "formatted", "Opened new text file", false, "SEQUENTIAL", "FORMATTED"},
      {"new.bin", "NEW", "Unformatted", "Opened new binary file", false, "SEQUENTIAL", "UNFORMATTED"},
      {"new.prn", "nwk", "print", "Opened new print file", false, "SEQUENTIAL", "FORMATTED"},
      {"old.txt", "old", "formatted", "Opened, as text, existing file", false, "SEQUENTIAL", "FORMATTED"},
      {"old.txt", "wro", "formatted", "Opened, for writing, text file", false, "SEQUENTIAL", "FORMATTED"},
      {"old.har", "old", "header", "Opened, as header, existing file", true, "STREAM", "UNFORMATTED"},
      {"old.har", "wro", "header", "Opened, for writing, header file", true, "STREAM", "UNFORMATTED"},
      // An existing binary file of unstated kind is recognised by its write type, or reopened.
      {"ha.bin", "old", "unformatted", "Opened, as header, existing file", true, "STREAM", "UNFORMATTED"},
      {"4b.bin", "old", "unformatted", "Opened, as binary, existing file", false, "SEQUENTIAL", "UNFORMATTED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.status + " " + c.type);
    // Cleared for each row, so that an echo found below can only come from this opening.
    cap.terminal.clear();
    const std::string name = dir.file(c.file);
    std::int32_t unit = new_unit();
    bool openok = false;
    e.clear();
    opflpn(unit, name, c.status, c.type, openok, e);
    ASSERT_TRUE(openok) << said();
    EXPECT_FALSE(is_error(e));
    // A long name goes on a line of its own (the scratch folder may be of any length).
    const std::string echo = said();
    // The name is searched for from the echo onwards, so the two must come in that order, on one
    // line or on two. If the echo is absent, the second search starts at npos and fails as well.
    const std::size_t at = echo.find(std::string("(") + c.echo);
    EXPECT_NE(at, std::string::npos) << echo;
    EXPECT_NE(echo.find(" '" + name + "'.)", at), std::string::npos) << echo;
    EXPECT_EQ(kqbas1_procedures::getkqishafile(unit), c.isha);
    const fio::UnitInquiry q = fio::inquire_unit(unit);
    EXPECT_EQ(q.access, c.access);
    EXPECT_EQ(q.form, c.form);
    if (std::string(c.access) == "STREAM") {
      EXPECT_EQ(fio::stream_position(unit), 1);  // left at the start
    }
    // With no conversion the name opened and the original name are the same; the converted copy
    // test further down shows the 'y' case, where they differ.
    EXPECT_EQ(kqcvnm.convch, 'n');
    EXPECT_EQ(kqcvnm.convnm, name);
    EXPECT_EQ(kqcvnm.convor, name);
    // Closed with "keep" because old.txt and old.har are opened again by a later row. The unit is
    // handed back after the close.
    clseq(unit, "keep", e);
    kqunit("end", unit, e);
  }
  // ha.bin was asked for as plain unformatted and recognised from its content, which must not
  // alter a byte of it.
  EXPECT_EQ(file_bytes(dir.file("ha.bin")), har_with_write_type("ha"));  // inputs untouched
}

// Each misuse ends the run with status 4. Words are not trimmed: "old " with a blank is not "old",
// and the message shows it as given, hence the two blanks before OR.
TEST_F(Opener, MisusedWordsStop) {
  const std::int32_t unit = new_unit();
  bool openok = false;
  struct Case {
    const char* status;
    const char* type;
    const char* text;
  } cases[] = {
      {"old ", "formatted", "E-UNEXPECTED STATUS: old  OR TYPE: formatted"},
      {"old", "binary", "E-UNEXPECTED STATUS: old OR TYPE: binary"},
      {"wro", "print", "E-PRINT FILES CANNOT BE OLD FILES"},
      {"old", "PRINT", "E-PRINT FILES CANNOT BE OLD FILES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The row before has ended a run, so the state is made anew and the flags set again before the
    // next call.
    test_support::fresh_run_state();
    default_flags();
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { opflpn(unit, dir.file("a"), c.status, c.type, openok, e); }), 4);
    EXPECT_TRUE(has(c.text)) << said();
  }
  test_support::fresh_run_state();
  // 513 characters is one more than the 512 this file's name buffers hold, and the stop comes
  // before any question of whether the file exists.
  EXPECT_EQ(status_of([&] { opflpn(unit, std::string(513, 'a'), "new", "formatted", openok, e); }), 4);
  EXPECT_TRUE(has("E-CONVNM not long enough"));
}

// A file that cannot be opened does not end the run here: opflpn returns with openok false and
// explains itself on the terminal. openok starts as true so that the first check shows it was
// really set.
TEST_F(Opener, FailureParagraphs) {
  std::int32_t unit = new_unit();
  bool openok = true;
  // The blanks after the name are dropped, as the quoted name in the message shows. A file that is
  // plainly missing gets its own sentence and no IOSTAT value, and the error text stays clear.
  opflpn(unit, dir.file("missing.txt") + "   ", "old", "formatted", openok, e);
  EXPECT_FALSE(openok);
  EXPECT_TRUE(has(" %% UNABLE TO OPEN FILE '" + dir.file("missing.txt") + "'.")) << said();
  EXPECT_TRUE(has("\n   It seems that the file does not exist.\n")) << said();
  EXPECT_FALSE(has("IOSTAT"));
  EXPECT_FALSE(is_error(e));

  cap.terminal.clear();
  // Creating a file in a folder that does not exist gives the general paragraph instead, with its
  // possible reasons and the IOSTAT value.
  opflpn(unit, dir.file("no/such/dir/new.txt"), "new", "formatted", openok, e);
  EXPECT_FALSE(openok);
  EXPECT_TRUE(has(" %% UNABLE TO CREATE NEW FILE '" + dir.file("no/such/dir/new.txt") + "'.")) << said();
  EXPECT_TRUE(has(" This may be because this file does not exist, or")) << said();
  EXPECT_TRUE(has(" Alternatively, perhaps the file is owned by another ")) << said();
  EXPECT_TRUE(has("     [IOSTAT value is ")) << said();
}

TEST_F(Opener, ForeignFramedFileOpensAsConvertedCopy) {
  const std::string name = dir.file("lahey.har");
  const std::vector<std::string> records = write_type_records("ha");
  make_file(name, lahey_of(records));
  ErrorText flags;
  kqsclf(true, false, flags);
  std::int32_t unit = new_unit();
  bool openok = false;
  opflpn(unit, name, "old", "header", openok, e);
  ASSERT_TRUE(openok) << said();
  EXPECT_EQ(kqcvnm.convch, 'y');
  EXPECT_EQ(kqcvnm.convor, name);
  // convnm now names the copy while convor keeps the name asked for. Comparing rfind from position
  // 0 with 0 tests that the copy's path starts with the scratch folder and "/kq".
  const std::string copy = kqcvnm.convnm.trim_str();
  EXPECT_EQ(copy.rfind(dir.path() + "/kq", 0), 0u) << copy;
  // The copy must hold the same records, byte for byte, with only the framing changed and the
  // leading 0xFD gone.
  std::string framed;
  for (const auto& r : records) framed += rec(r);
  EXPECT_EQ(file_bytes(copy), framed);
  EXPECT_EQ(fio::inquire_unit(unit).name, copy);
  // The table is indexed by unit number less 50, so unit 52 has entry 2.
  EXPECT_EQ(kqbas1_variables::istempcopyopen[static_cast<std::size_t>(unit - 50)], 'y');
  EXPECT_TRUE(kqbas1_procedures::getkqishafile(unit));
  // "keep" does not save the copy, only the original, whose bytes are compared last.
  clseq(unit, "keep", e);  // a temporary copy goes when its unit is closed
  EXPECT_FALSE(platform::file_exists(copy));
  EXPECT_EQ(file_bytes(name), lahey_of(records));
}

TEST_F(Opener, NamesAndSuffixes) {
  // base.har, base.HAR and base.HAR.har all exist on purpose: a suffix added or left off wrongly
  // would still open a file, and the name returned in fname then shows the mistake.
  make_file(dir.file("MODEL.HAR"), "x");
  make_file(dir.file("base.har"), "x");
  make_file(dir.file("base.HAR"), "x");
  make_file(dir.file("base.HAR.har"), "x");
  make_file(dir.file("plain.txt"), "x");
  struct Case {
    const char* routine;
    std::string answer_or_name;
    const char* suffix;
    std::string used;
  } cases[] = {
      {"opapps", dir.file("base"), ".har", dir.file("base.har")},
      {"opapps", dir.file("MODEL.HAR"), ".har", dir.file("MODEL.HAR")},  // already ends with it (case-blind)
      {"opflps", dir.file("base"), ".har", dir.file("base.har")},
      {"opflps", dir.file("base.HAR"), ".har", dir.file("base.HAR")},
      {"opflps", dir.file("base.HAR.har"), ".har  ", dir.file("base.HAR.har")},
      {"opfile", dir.file("plain.txt"), "", dir.file("plain.txt")},
  };
  // The routine's name selects the call. opapps and opfile ask for the name, so an answer is
  // queued for them; opflps is given the name and must use no input and print nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.routine) + " " + c.answer_or_name);
    cap.terminal.clear();
    FixedText<512> fname;
    const std::int32_t unit = new_unit();
    bool openok = false;
    const std::string r = c.routine;
    if (r == "opapps") {
      cap.input.push_back(c.answer_or_name);
      opapps(unit, "old", "formatted", c.suffix, std::span<char>(fname.data(), fname.size()), openok, e);
      EXPECT_TRUE(has(std::string("  (The suffix '") + c.suffix + "' will be appended automatically to your input.)"))
          << said();
    } else if (r == "opflps") {
      opflps(unit, "old", "formatted", c.answer_or_name, c.suffix, std::span<char>(fname.data(), fname.size()), openok,
             e);
      EXPECT_TRUE(cap.terminal.empty()) << said();  // nothing is asked
    } else {
      cap.input.push_back(c.answer_or_name);
      opfile(unit, "old", "formatted", std::span<char>(fname.data(), fname.size()), openok, e);
      EXPECT_TRUE(has(" Input the full name (INCLUDING suffix) of this file.")) << said();
    }
    EXPECT_TRUE(openok) << said();
    EXPECT_EQ(fname.trim_str(), c.used);
    // An empty queue shows that the answer was taken, and that one question was enough.
    EXPECT_TRUE(cap.input.empty());
    clseq(unit, "keep", e);
  }
  // A given name that cannot take the suffix is a misuse.
  FixedText<16> small;
  const std::int32_t unit = new_unit();
  bool openok = false;
  // The name has 13 characters and the suffix 4, so 17 would be needed where the buffer holds 16.
  // The run stops with status 4 rather than cutting the name short.
  EXPECT_EQ(status_of([&] {
              opflps(unit, "old", "formatted", "0123456789abc", ".har", std::span<char>(small.data(), small.size()),
                     openok, e);
            }),
            4);
  EXPECT_TRUE(has("E-NAME plus SUFFIX too long"));
}

TEST_F(Opener, DefaultIsOfferedUntilItFails) {
  make_file(dir.file("other.txt"), "x");
  FixedText<512> used;
  std::int32_t lusnam = 0, acrecl = 0;
  bool openok = false;
  const std::int32_t unit = new_unit();
  cap.input = {"", "y", dir.file("other")};  // take the default (missing), try again, another name
  // The suffix ".txt" is added to the default as well as to a typed name. The empty answer
  // therefore tries default.txt, which is missing, and "other" then opens other.txt.
  opsfl(unit, false, " ", "old", "formatted", true, ".txt", true, dir.file("default"), 0, acrecl,
        std::span<char>(used.data(), used.size()), lusnam, false, openok, e);
  EXPECT_TRUE(openok) << said();
  EXPECT_EQ(used.trim_str(), dir.file("other.txt"));
  // lusnam is the length of the name really used, with its suffix and without the buffer's
  // trailing blanks.
  EXPECT_EQ(lusnam, static_cast<std::int32_t>(dir.file("other.txt").size()));
  const std::string text = said();
  // The offer quotes the default as it was given, without the suffix, while the failure message
  // below quotes the full name tried.
  const std::string offer = "   Enter a CARRIAGE-RETURN to use the name '" + dir.file("default") + "'.";
  const std::size_t first = text.find(offer);
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_EQ(text.find(offer, first + 1), std::string::npos) << text;  // not offered after it failed
  EXPECT_TRUE(has("UNABLE TO OPEN FILE '" + dir.file("default.txt") + "'."));
  EXPECT_TRUE(has(" Do you wish to enter a different file name?    [Y/n]"));

  // An empty answer opens the default when it exists.
  make_file(dir.file("default.txt"), "x");
  // The unit is still open on other.txt and must be closed before it is used again.
  clseq(unit, "keep", e);
  cap.input = {""};
  opsfl(unit, false, " ", "old", "formatted", true, ".txt", true, dir.file("default"), 0, acrecl,
        std::span<char>(used.data(), used.size()), lusnam, false, openok, e);
  EXPECT_TRUE(openok);
  EXPECT_EQ(used.trim_str(), dir.file("default.txt"));
}

TEST_F(Opener, BlankAnswerAndGivingUp) {
  FixedText<512> fname;
  bool openok = true;
  // The first answer starts with a blank and is refused before any open is tried; "n" then
  // declines another attempt, and the call returns with openok false.
  cap.input = {std::string(1, ' ').append(dir.file("x")), "n"};
  opfile(new_unit(), "old", "formatted", std::span<char>(fname.data(), fname.size()), openok, e);
  EXPECT_FALSE(openok);
  EXPECT_TRUE(has(" Filenames should not begin with a blank character.")) << said();
  EXPECT_TRUE(has("  (Not attempting again to open the file.)")) << said();
  EXPECT_FALSE(has("UNABLE TO OPEN FILE"));  // nothing was opened
}

TEST_F(Opener, FailuresThatEndTheRun) {
  FixedText<512> used;
  std::int32_t lusnam = 0, acrecl = 0;
  bool openok = false;
  const std::int32_t unit = new_unit();
  // An essential file, in any run.
  EXPECT_EQ(status_of([&] {
              opsfl(unit, true, dir.file("gone"), "old", "formatted", false, " ", false, " ", 0, acrecl,
                    std::span<char>(used.data(), used.size()), lusnam, true, openok, e);
            }),
            1);
  EXPECT_TRUE(has("E-Unable to open an essential file")) << said();

  // A run that cannot ask again.
  test_support::fresh_run_state();
  default_flags();
  ErrorText flags;
  kqsrec(false, flags);
  cap.terminal.clear();
  // A single answer is queued: after kqsrec(false) the failed name is not followed by the offer of
  // another one, and the run ends with status 1.
  cap.input = {dir.file("gone")};
  FixedText<512> fname;
  EXPECT_EQ(status_of([&] { opfile(unit, "old", "formatted", std::span<char>(fname.data(), fname.size()), openok, e); }),
            1);
  EXPECT_TRUE(has("E-Unexpected input in non-recovery mode")) << said();

  // A given name that fails in an interactive run just returns.
  test_support::fresh_run_state();
  default_flags();
  opsfl(unit, true, dir.file("gone"), "old", "formatted", false, " ", false, " ", 0, acrecl,
        std::span<char>(used.data(), used.size()), lusnam, false, openok, e);
  EXPECT_FALSE(openok);
}

}  // namespace
