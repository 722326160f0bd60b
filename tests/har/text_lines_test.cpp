// Tests of text lines stored under a header: the records of the "4b" and header array forms, every
// source form carried to every target form and back, and the failures.
#include "har/text_lines.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"
#include "tests/har/har_file_bytes.hpp"
#include "tests/har/record_files.hpp"

namespace {

using har_test::le32;

// Stores lines of text under a four-character header with kqdt4b, brings them back and compares
// the result with the source. The action string names source and target around "to": t is a text
// file, d a direct access file, 4b a sequential file of binary records and ha a header array file.
// The text or direct file is the first unit in both directions, and the store is the second. The
// helpers create each kind of file and read it back as plain lines, and as_written says what
// trimming leaves of the sample text. Files written sequentially are closed before their contents
// are compared.
class TextLines : public har_test::RecordFiles {
 protected:
  ErrorText e;
  // The samples include trailing blanks and an empty line, the two things that change on the way
  // through a store. The longest line has 57 characters after trimming.
  const std::vector<std::string> lines{"! a Command file", std::string(57, 'x') + "   ", "", "method = euler ;"};
  std::int32_t text_in(const std::string& name, const std::vector<std::string>& text) {
    std::string all;
    for (const std::string& l : text) all += l + "\n";
    make_file(name, all);
    return open_unit(name, fio::Status::old, fio::Access::sequential, 0, fio::Form::formatted);
  }
  std::int32_t text_out_file(const std::string& name) {
    return open_unit(name, fio::Status::replace, fio::Access::sequential, 0, fio::Form::formatted);
  }
  // Status unknown accepts an existing file as well as a new one, and lldaf is the record length.
  std::int32_t direct(const std::string& name, std::int32_t lldaf) {
    return open_unit(name, fio::Status::unknown, fio::Access::direct, lldaf, fio::Form::formatted);
  }
  void fill_direct(std::int32_t u, const std::vector<std::string>& text) {
    // Direct records are numbered from 1, hence i + 1.
    for (std::size_t i = 0; i < text.size(); ++i) fio::write_direct_line(u, static_cast<std::int64_t>(i + 1), text[i]);
  }
  std::vector<std::string> direct_lines(std::int32_t u, std::int32_t n) {
    std::vector<std::string> out;
    for (std::int32_t i = 1; i <= n; ++i) {
      std::string l;
      fio::read_direct_line(u, i, l);
      // The trailing blanks are dropped, so a blank record comes back as an empty string.
      out.emplace_back(trim_right(l));
    }
    return out;
  }
  // What the copies back must hold: lines without trailing blanks, a blank line as one blank.
  std::vector<std::string> as_written(const std::vector<std::string>& text) {
    std::vector<std::string> out;
    for (const std::string& l : text) {
      const std::string t(trim_right(l));
      out.push_back(t.empty() ? " " : t);
    }
    return out;
  }
  // A line counts when its newline is found; characters after the last newline would not be
  // returned.
  static std::vector<std::string> file_lines(const std::string& name) {
    std::vector<std::string> out;
    std::string all = file_bytes(name), line;
    for (char c : all) {
      if (c == '\n') {
        out.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    return out;
  }
};

TEST_F(TextLines, TheStoredForms) {
  // Three lines, the longest 57 characters without its trailing blanks.
  const std::vector<std::string> cmf{"a", std::string(57, 'x') + "  ", "b"};
  const std::int32_t t = text_in("run.cmf", cmf);
  const std::int32_t h = har_file("run.sl4", "new");
  bool headfd = false;
  std::int32_t totlin = 0;
  kqdt4b("ttoha", t, h, 0, "CMDF", headfd, totlin, e);
  EXPECT_EQ(totlin, 3);
  char found = ' ';
  std::int32_t numdim = 0, lenstrings = 0;
  std::int64_t dims[15], total = 0;
  kqbas1_procedures::tphabasicinfo info;
  // Asks the header array file itself what was stored: 3 strings of 57 characters, the length of
  // the longest line without its trailing blanks.
  hahmdv3(h, "CMDF", true, false, false, " ", found, numdim, dims, total, info, lenstrings, e);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(lenstrings, 57);
  EXPECT_EQ(info.longname.trimmed(), "Lines of the Command file");
  std::string first;
  EXPECT_EQ(fio::read_line(t, first), 0);  // the text file is left rewound
  EXPECT_EQ(first, "a");

  const std::int32_t b = new_seq("run.4b");
  kqdt4b("tto4b", t, b, 0, "CMDF", headfd, totlin, e);
  fio::close(b);
  const std::string x57(57, 'x');
  // The first record is the header. The second has four blanks, the number of lines and the line
  // length as 4-byte integers, low byte first. Then each line has a record with four blanks in
  // front and is padded to the common length, so "a" is followed by 56 blanks.
  EXPECT_EQ(contents("run.4b"), (std::vector<std::string>{"CMDF", "    " + le32(3) + le32(57),
                                                          "    a" + std::string(56, ' '), "    " + x57,
                                                          "    b" + std::string(56, ' ')}));
  // A text of blank lines has lines of 1 character; other headers get the default long name.
  const std::int32_t blank = text_in("blank.txt", {"", "   "});
  const std::int32_t b2 = new_seq("blank.4b");
  kqdt4b("tto4b", blank, b2, 0, "ABCD", headfd, totlin, e);
  fio::close(b2);
  // The length is never stored as 0: two blank lines give length 1, and each line record is four
  // blanks plus one.
  EXPECT_EQ(contents("blank.4b"), (std::vector<std::string>{"ABCD", "    " + le32(2) + le32(1), "     ", "     "}));
  kqdt4b("ttoha", blank, h, 0, "ABCD", headfd, totlin, e);
  hahmdv3(h, "ABCD", true, false, false, " ", found, numdim, dims, total, info, lenstrings, e);
  EXPECT_EQ(info.longname.trimmed(), "[Written by KQDT4B]");
  EXPECT_FALSE(is_error(e)) << e.view();
}

TEST_F(TextLines, EverySourceToEveryTargetAndBack) {
  // Two kinds of source, two kinds of store and two kinds of target make the eight pairs.
  struct Case {
    const char* store;   // action that stores the text
    const char* fetch;   // action that brings it back
  } cases[] = {
      {"tto4b", "4btot"}, {"tto4b", "4btod"}, {"ttoha", "hatot"}, {"ttoha", "hatod"},
      {"dto4b", "4btot"}, {"dto4b", "4btod"}, {"dtoha", "hatot"}, {"dtoha", "hatod"},
  };
  const std::int32_t lldaf = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.store) + " then " + c.fetch);
    const bool from_text = c.store[0] == 't', in_4b = std::string(c.store).ends_with("4b");
    const std::int32_t src = from_text ? text_in("src.txt", lines) : direct("src.da", lldaf);
    if (!from_text) fill_direct(src, lines);
    // The count is set beforehand for the direct source. A text source works it out itself, as the
    // calls that start from 0 show.
    std::int32_t totlin = static_cast<std::int32_t>(lines.size());
    bool headfd = false;
    const std::int32_t store = in_4b ? new_seq("mid.4b") : har_file("mid.har", "new");
    kqdt4b(c.store, src, store, lldaf, "CMDF", headfd, totlin, e);
    EXPECT_EQ(totlin, 4);
    std::int32_t back = store;
    // The sequential file was opened for writing, so it has to be closed and opened again for
    // reading. The header array file is read back through the unit it was written on.
    if (in_4b) {
      fio::close(store);
      back = old_seq("mid.4b");
    }
    const bool to_text = std::string(c.fetch).ends_with("t");
    const std::int32_t dst = to_text ? text_out_file("dst.txt") : direct("dst.da", lldaf);
    // Minus one proves that the count returned by the fetch comes from the store.
    totlin = -1;
    kqdt4b(c.fetch, dst, back, lldaf, "CMDF", headfd, totlin, e);
    EXPECT_TRUE(headfd);
    EXPECT_EQ(totlin, 4);
    EXPECT_FALSE(is_error(e)) << e.view();
    if (to_text) {
      fio::close(dst);
      EXPECT_EQ(file_lines("dst.txt"), as_written(lines));
    } else {
      std::vector<std::string> want = as_written(lines);
      // In the text file the empty line is written as one blank; direct_lines trims its records,
      // so here the same line is compared as empty.
      want[2] = "";
      EXPECT_EQ(direct_lines(dst, 4), want);
      fio::close(dst);
    }
    // The next pass uses the same file names, so the units are released first.
    fio::close(src);
    fio::close(back);
  }
  // From one "4b" file to another.
  const std::int32_t t = text_in("src.txt", lines);
  const std::int32_t a = new_seq("a.4b");
  bool headfd = false;
  std::int32_t totlin = 0;
  kqdt4b("tto4b", t, a, 0, "JQFL", headfd, totlin, e);
  fio::close(a);
  const std::int32_t ra = old_seq("a.4b");
  const std::int32_t b = new_seq("b.4b");
  // With a store on both sides, the first unit is the source and the second the target.
  kqdt4b("4bto4b", ra, b, 0, "JQFL", headfd, totlin, e);
  fio::close(b);
  EXPECT_TRUE(headfd);
  EXPECT_EQ(file_bytes("b.4b"), file_bytes("a.4b"));
}

TEST_F(TextLines, MissingHeadersEmptyTextsAndLongLines) {
  // The file holds a valid header of another name, so the search has something to pass over before
  // it fails.
  const std::int32_t a = seq_file("other.4b", har_test::framed("XXXX") + har_test::array_rec(1, 1, 1, le32(1)));
  const std::int32_t out = text_out_file("none.txt");
  bool headfd = true;
  // A missing header must turn headfd from true to false and leave the count at 77. It is no
  // error, and nothing is written to the target.
  std::int32_t totlin = 77;
  kqdt4b("4btot", out, a, 0, "CMDF", headfd, totlin, e);
  EXPECT_FALSE(headfd);
  EXPECT_EQ(totlin, 77);
  const std::int32_t h = har_file("long.har", "new");
  kqdt4b("hatot", out, h, 0, "CMDF", headfd, totlin, e);
  EXPECT_FALSE(headfd);
  fio::close(out);
  EXPECT_EQ(file_bytes("none.txt"), "");
  // An empty text is stored without lines and brought back as none.
  const std::int32_t empty = text_in("empty.txt", {});
  const std::int32_t b = new_seq("empty.4b");
  kqdt4b("tto4b", empty, b, 0, "CMDF", headfd, totlin, e);
  EXPECT_EQ(totlin, 0);
  fio::close(b);
  // Count 0 with length 1, and no line records after them.
  EXPECT_EQ(contents("empty.4b"), (std::vector<std::string>{"CMDF", "    " + le32(0) + le32(1)}));
  kqdt4b("ttoha", empty, h, 0, "EMPT", headfd, totlin, e);
  const std::int32_t back = text_out_file("back.txt");
  totlin = -1;
  kqdt4b("hatot", back, h, 0, "EMPT", headfd, totlin, e);
  EXPECT_TRUE(headfd);
  EXPECT_EQ(totlin, 0);
  // Strings longer than a line keep their first 512 characters.
  std::vector<FixedText<600>> longs(1);
  // The last of the 600 characters is a Z, and it must not show up in the 512 that are kept.
  longs[0] = std::string(599, 'L') + "Z";
  putcv(h, "LONG", std::span<const FixedText<600>>(longs), 1, 1, 1, 600, "long lines", e);
  kqdt4b("hatot", back, h, 0, "LONG", headfd, totlin, e);
  fio::close(back);
  // Both fetches went to this file. The single line also shows that the empty text added nothing.
  EXPECT_EQ(file_lines("back.txt"), (std::vector<std::string>{std::string(512, 'L')}));
  EXPECT_FALSE(is_error(e)) << e.view();
}

TEST_F(TextLines, Failures) {
  const std::int32_t t = text_in("src.txt", lines);
  const std::int32_t b = new_seq("f.4b");
  bool headfd = false;
  std::int32_t totlin = 0;
  kqdt4b("tto4b", t, b, 0, "CMDF", headfd, totlin, e);
  fio::close(b);
  const std::int32_t r = old_seq("f.4b");
  // Records of 40 characters can't hold the stored line length of 57. The stop must come before
  // the first record is written, which the size check confirms.
  const std::int32_t narrow = direct("narrow.da", 40);
  expect_stop([&] { ErrorText e; kqdt4b("4btod", narrow, r, 40, "CMDF", headfd, totlin, e); }, 4,
              "E-LLDAF,MAXL problem");
  EXPECT_EQ(fio::inquire_unit(narrow).size, 0);  // nothing written
  // The limits are tested from just outside: a record length of 513 where lines have at most 512,
  // and headers of 3 and 5 characters where exactly 4 are needed. Such wrong arguments end with
  // status 4.
  struct Case {
    const char* action;
    std::int32_t lldaf;
    const char* header;
    const char* message;
  } cases[] = {
      {"ttoxx", 0, "CMDF", "E-Unexpected ACTION: ttoxx"},
      {"dto4b", 513, "CMDF", "E-MMLINE is too small"},
      {"tto4b", 0, "CMD", "E-HEADER problem"},
      {"tto4b", 0, "CMDFX", "E-HEADER problem"},
  };
  for (const Case& c : cases)
    expect_stop([&] { ErrorText e; kqdt4b(c.action, t, r, c.lldaf, c.header, headfd, totlin, e); }, 4, c.message,
                c.action);
  // A line record shorter than its announced length is a failed read.
  const std::int32_t bad = seq_file("bad.4b", har_test::framed("CMDF") + har_test::framed("    " + le32(1) + le32(9)) +
                                                   har_test::framed("    abc"));
  const std::int32_t out = text_out_file("o.txt");
  // The record announces 9 characters and has 3. A fault in the data gives status 1, in contrast
  // to the 4 for wrong arguments above.
  expect_stop([&] { ErrorText e; kqdt4b("4btot", out, bad, 0, "CMDF", headfd, totlin, e); }, 1, "Read error");
  // A header that claims more lines than its file has bytes is a damaged file, found before room is made.
  const auto big = har_test::cat(
      {har_test::v1_head("CMDF", "1C", "FULL", "text", {2000000000, 10}), har_test::strings_block({"abc"}, 10)});
  make_file("big.har", har_test::bytes_text(big));
  const std::int32_t h = har_file("big.har", "old");
  // The header claims 2000000000 strings of 10 characters while the file holds a single short one.
  // The message repeats the claimed number.
  expect_stop([&] { ErrorText e; kqdt4b("hatot", out, h, 0, "CMDF", headfd, totlin, e); }, 1,
              "E-Damaged Header Array file: CMDF 2000000000");
}

}  // namespace
