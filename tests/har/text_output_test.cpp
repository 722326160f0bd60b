// Tests of the size checks, strings and set mappings as text, the GAMS preamble and the order question.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "har/text/gams_preamble.hpp"
#include "har/text/hmd_reader.hpp"
#include "har/text/hmd_sizes.hpp"
#include "har/text/order_prompt.hpp"
#include "har/text/strings_mappings.hpp"
#include "tests/har/text_files.hpp"

namespace {

using text_test::read_unit;
using text_test::write_unit;

// Fixture shared by the tests below, and the base of Mappings. A test calls open_write, lets a
// routine write on write_unit and compares the bytes from written(). Some then pass the same text
// to read_back, so a writer must also produce a statement that txhmdf accepts, not just the
// expected characters.
class TextOutput : public text_test::TextFileTest {
 protected:
  // Reads a how-much-data statement of what was written and returns its shape.
  struct Read {
    bool isok = false;
    std::int32_t numdim = 0, strlen = 0;
    std::array<std::int32_t, 15> dimsz{};
    std::string lname;
  };
  // Calls txhmdf on the text just written, with dattp as the expected kind of data: 'c' for
  // strings, 'i' for integers. reread() has to come first because the statement is read from
  // read_unit, not from write_unit. The locals only receive outputs the tests do not look at; a
  // check on one of them needs a new field in Read.
  Read read_back(char dattp) {
    reread();
    Read r;
    FixedText<3> dftopt;
    FixedText<80> header, lname;
    FixedText<12> csname, set;
    std::array<std::int32_t, 15> arg{};
    FixedText<15> arge;
    bool imeof = false, hdfnd = false, lnfnd = false, cffnd = false;
    ErrorText e;
    txhmdf(read_unit, r.dimsz, r.numdim, true, dattp, dftopt, imeof, r.isok, r.strlen, hdfnd,
           std::span<char>(header.data(), 80), lnfnd, std::span<char>(lname.data(), 80), false, cffnd, 1, 1,
           TextArrayView(set.data(), 12, 1), std::span<char>(csname.data(), 12), arg, std::span<char>(arge.data(), 15),
           e);
    // The buffer holds 80 characters, so the blanks at its end are cut before a test compares it
    // with a short text such as "Sectors".
    r.lname = lname.trim_str();
    return r;
  }
};

TEST_F(TextOutput, SizeChecks) {
  struct Case {
    std::vector<std::int32_t> wanted, found;
    bool szok, perfm;
  };
  // Ones do not count for szok, but positions do for perfm. Wanted 3,1,4 against found 3,4 is
  // acceptable once the 1 is dropped, yet not perfect, since 1 meets 4 in the second place. A
  // trailing 1, as in 3,4 against 3,4,1, leaves the match perfect. A zero is a real size: 2,0 does
  // not match 2,5. The last row stands apart: wanted ones against a single found 0 is accepted but
  // not perfect.
  const std::vector<Case> cases = {
      {{3, 1, 4}, {3, 4}, true, false},
      {{3, 4}, {3, 4, 1}, true, true},
      {{3, 4}, {3, 1, 4}, true, false},
      {{4, 3}, {3, 4}, false, false},
      {{2, 0}, {2, 0}, true, true},
      {{2, 0}, {2, 5}, false, false},
      {{5}, {1, 5}, true, false},
      {{}, {1, 1}, true, true},
      {{}, {}, true, true},
      {{1, 1}, {0}, true, false},
  };
  for (const Case& c : cases) {
    std::array<std::int32_t, 15> rq, fl;
    // Both flags start as the opposite of the expected result, so a call that leaves one unset
    // fails the test.
    rq.fill(1);
    fl.fill(9);  // beyond fldim nothing is read
    std::copy(c.wanted.begin(), c.wanted.end(), rq.begin());
    std::copy(c.found.begin(), c.found.end(), fl.begin());
    bool szok = !c.szok, perfm = !c.perfm;
    ErrorText e;
    // Without this, the message of an earlier mismatch would still be there and the test for
    // silence below would fail.
    cap.terminal.clear();
    kqchmd(rq, static_cast<std::int32_t>(c.found.size()), fl, szok, perfm, e);
    EXPECT_EQ(szok, c.szok) << c.wanted.size() << " " << c.found.size();
    EXPECT_EQ(perfm, c.perfm);
    // A message belongs to a mismatch only: sizes that agree without being a perfect match are
    // accepted silently.
    EXPECT_EQ(cap.terminal.empty(), c.szok);
    // The 8-byte form agrees, and fills the found sizes beyond fldim with 1.
    std::array<std::int64_t, 15> rq8, fl8;
    std::copy(rq.begin(), rq.end(), rq8.begin());
    std::copy(fl.begin(), fl.end(), fl8.begin());
    kqchmdi8(rq8, static_cast<std::int32_t>(c.found.size()), fl8, szok, perfm, e);
    EXPECT_EQ(szok, c.szok);
    EXPECT_EQ(perfm, c.perfm);
    // fl8 was copied from fl, which holds 9 beyond the found sizes, so a 1 here can only come from
    // the call.
    for (std::size_t k = c.found.size(); k < 15; ++k) EXPECT_EQ(fl8[k], 1);
  }
}

TEST_F(TextOutput, SizeMismatchMessage) {
  std::array<std::int32_t, 15> rq, fl;
  rq.fill(1);
  fl.fill(1);
  // The message leaves the 1 out of the wanted sizes, so 4,1,3 reads 4x3, but prints the found
  // sizes in full up to fldim, as 3x4x1. The blanks that end the label "shock values   " are
  // dropped as well.
  rq[0] = 4, rq[1] = 1, rq[2] = 3;
  fl[0] = 3, fl[1] = 4, fl[2] = 1;
  bool szok = true, perfm = true;
  ErrorText e;
  kqchmd2(rq, 3, fl, "shock values   ", szok, perfm, e);
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" ", "  Expecting shock values of size 4x3 but found",
                                                    "      shock values of size 3x4x1 on the file."}));
  cap.terminal.clear();
  std::array<std::int64_t, 15> rq8, fl8;
  rq8.fill(1);
  fl8.fill(1);
  // This lies above 2147483647, the largest 32-bit integer, so the printed size is right only if
  // the 8-byte form never narrows it.
  rq8[0] = 5000000000;
  fl8[0] = 7;
  kqchmd2i8(rq8, 1, fl8, "data", szok, perfm, e);
  EXPECT_EQ(cap.terminal, (std::vector<std::string>{" ", "  Expecting data of size 5000000000 but found",
                                                    "      data of size 7 on the file."}));
}

TEST_F(TextOutput, StringsAsText) {
  const std::vector<FixedText<12>> names{"agr", "mnf", "servi", "x"};
  // The view walks the vector's storage as four strings of 12 characters, which holds only while
  // FixedText<12> elements lie end to end with nothing between them.
  const TextArrayView arr(names[0].data(), 12, 4);
  ErrorText e;
  open_write();
  // Start 1 and count 3 leave out "x". Each string goes on its own line without its trailing
  // blanks, although the heading gives length 12.
  txwcar(write_unit, arr, 4, 1, 3, 12, false, "", "", e);
  EXPECT_EQ(written(), " 3 strings length 12 ;\nagr\nmnf\nservi\n");
  open_write();
  // Strings 2 to 4 are written, cut to two characters: mnf becomes mn, servi becomes se, and x
  // stays x without padding. The blank that ends the long name is dropped before the closing
  // quote.
  txwcar(write_unit, arr, 4, 2, 3, 2, true, "SET1", "Sectors ", e);
  EXPECT_EQ(written(), " 3 strings length 2 header \"SET1\"  longname\n  \"Sectors\" ;\nmn\nse\nx\n");
  const Read r = read_back('c');
  EXPECT_TRUE(r.isok);
  EXPECT_EQ(r.numdim, 1);
  EXPECT_EQ(r.dimsz[0], 3);
  EXPECT_EQ(r.strlen, 2);
  EXPECT_EQ(r.lname, "Sectors");
  open_write();
  // A count of 0 is valid and gives the heading alone, unlike the negative count that StringChecks
  // expects to be refused.
  txwcar(write_unit, arr, 4, 1, 0, 12, false, "", "", e);
  EXPECT_EQ(written(), " 0 strings length 12 ;\n");
}

TEST_F(TextOutput, StringChecks) {
  const std::vector<FixedText<12>> names{"agr", "mnf"};
  const TextArrayView arr(names[0].data(), 12, 2);
  // Length 2049 has to fit inside its string to get past the check with code 120, which 13 out of
  // 12 characters meets. With an element of 3000 characters the refusal is code 130 instead.
  const std::string wide(3000, 'w');
  struct Case {
    TextArrayView a;
    std::int32_t arrst, nput, chl;
    std::string code;
  };
  // Each row breaks one rule. In the last one, two strings from position 2 would end at 2 + 2 - 1
  // = 3, but the array has only 2.
  const std::vector<Case> cases = {
      {arr, 1, 2, 0, "E 1 110"},  {arr, 1, 2, 13, "E 1 120"},
      {TextArrayView(wide.data(), 3000, 1), 1, 1, 2049, "E 1 130"},
      {arr, 0, 2, 12, "E 1 140"}, {arr, 1, -1, 12, "E 1 150"}, {arr, 2, 2, 12, "E 1 160"},
  };
  for (const Case& c : cases) {
    ErrorText e;
    open_write();
    EXPECT_EQ(status_of([&] { txwcar(write_unit, c.a, static_cast<std::int32_t>(c.a.count), c.arrst, c.nput, c.chl,
                                     false, "", "", e); }),
              4)
        << c.code;
    // The arguments are checked before any output, so a refused call leaves not even a heading
    // behind.
    EXPECT_EQ(written(), "") << c.code;
    // substr(4) skips "E 1 " and keeps the position number, for example 110 from "E 1 110".
    EXPECT_EQ(e.trim_str(), "E--TYPE: 1  POSITION: " + c.code.substr(4)) << c.code;
  }
}

// Sets: 1 COM (agr, mnf, svc), 2 AGG (prim, sec), 3 DOM3 and 4 COD2 without element names.
class Mappings : public TextOutput {
 protected:
  std::vector<FixedText<12>> stnam{"COM", "AGG", "DOM3", "COD2"};
  std::vector<std::int32_t> ssz{3, 2, 3, 2};
  // Gives the 1-based place in stel of each set's first element, with 0 for a set without names.
  // Element 2 of AGG is therefore at 4 + 2 - 1 = 5, which is "sec". Changing stel or ssz means
  // changing these too.
  std::vector<std::int32_t> elad{1, 4, 0, 0};
  std::vector<FixedText<12>> stel{"agr", "mnf", "svc", "prim", "sec"};
  ErrorText e;

  // Writes one map over the fixture's four sets. domstn and codstn are 1-based set numbers, and
  // the size of values is passed as the bound of the map array, which the last case of Refusals
  // relies on. Errors arrive in the member e, where a test can read them after a stop.
  void write_map(char wrtp, const std::vector<std::int32_t>& values, std::int32_t mapisk, std::int32_t domstn,
                 std::int32_t codstn, std::string_view name = "MAP") {
    wrmptx(wrtp, write_unit, name, static_cast<std::int32_t>(values.size()),
           FArrayView<const std::int32_t, 1>(values.data(), {FBounds{1, static_cast<std::int64_t>(values.size())}}),
           mapisk, domstn, codstn, 4, FArrayView<const std::int32_t, 1>(ssz.data(), {FBounds{1, 4}}),
           TextArrayView(stnam[0].data(), 12, 4), FArrayView<const std::int32_t, 1>(elad.data(), {FBounds{1, 4}}), 5,
           TextArrayView(stel[0].data(), 12, 5), e);
  }
};

TEST_F(Mappings, IntegerForm) {
  open_write();
  // With mapisk 1 the leading 9 is skipped, and the next three values serve the three elements of
  // COM.
  write_map('i', {9, 1, 2, 2}, 1, 1, 2);
  EXPECT_EQ(written(),
            " 3 integer longname\n"
            " \"Mapping MAP from COM(3) to AGG(2)\" ;\n"
            "1         ! agr maps to prim\n"
            "2         ! mnf maps to sec\n"
            "2         ! svc maps to sec\n");
  const Read r = read_back('i');
  EXPECT_TRUE(r.isok);
  EXPECT_EQ(r.numdim, 1);
  EXPECT_EQ(r.dimsz[0], 3);
  EXPECT_EQ(r.lname, "Mapping MAP from COM(3) to AGG(2)");
}

TEST_F(Mappings, EveryComment) {
  open_write();
  write_map('i', {0, -1, 2}, 0, 1, 2);  // out of range: 0, and a negative value with its sign
  write_map('i', {1, 2, 1}, 0, 3, 2);   // codomain names only
  write_map('i', {1, 2, 1}, 0, 1, 4);   // domain names only
  write_map('i', {2, 1, 1}, 0, 3, 4);   // no names
  // The four maps follow each other in one file, so this text depends on the order of the calls.
  // An integer fills ten columns before its "!", sign included. When only the domain has names,
  // the name is padded to 12 characters before "maps"; when both sets have names, it is not
  // padded.
  EXPECT_EQ(written(),
            " 3 integer longname\n \"Mapping MAP from COM(3) to AGG(2)\" ;\n"
            "0         ! %% Value not in the required range 1 to 2\n"
            "-1        ! %% Value not in the required range 1 to 2\n"
            "2         ! svc maps to sec\n"
            " 3 integer longname\n \"Mapping MAP from DOM3(3) to AGG(2)\" ;\n"
            "1         ! Element number 1 of set DOM3 maps to prim\n"
            "2         ! Element number 2 of set DOM3 maps to sec\n"
            "1         ! Element number 3 of set DOM3 maps to prim\n"
            " 3 integer longname\n \"Mapping MAP from COM(3) to COD2(2)\" ;\n"
            "1         ! agr          maps to element number 1 of set COD2\n"
            "2         ! mnf          maps to element number 2 of set COD2\n"
            "1         ! svc          maps to element number 1 of set COD2\n"
            " 3 integer longname\n \"Mapping MAP from DOM3(3) to COD2(2)\" ;\n"
            "2         ! Element number 1 of set DOM3 maps to element number 2 of set COD2\n"
            "1         ! Element number 2 of set DOM3 maps to element number 1 of set COD2\n"
            "1         ! Element number 3 of set DOM3 maps to element number 1 of set COD2\n");
}

TEST_F(Mappings, StringForm) {
  open_write();
  write_map('c', {1, 2, 3}, 0, 1, 2);  // 3 is outside AGG: no name, the range comment
  write_map('c', {2, 0, 1}, 0, 3, 2);
  // The codomain name fills 12 columns, with three blanks before the "!". A value out of range
  // keeps its line with those 15 columns blank, so the number of lines still equals the 3 in the
  // heading.
  EXPECT_EQ(written(),
            " 3 strings length 12 longname\n \"Mapping MAP from COM(3) to AGG(2)\" ;\n"
            "prim           ! agr maps to prim\n"
            "sec            ! mnf maps to sec\n"
            "               ! %% Value not in the required range 1 to 2\n"
            " 3 strings length 12 longname\n \"Mapping MAP from DOM3(3) to AGG(2)\" ;\n"
            "sec            ! Element number 1 of set DOM3 maps to sec\n"
            "               ! %% Value not in the required range 1 to 2\n"
            "prim           ! Element number 3 of set DOM3 maps to prim\n");
  open_write();
  write_map('c', {1, 2, 1}, 0, 1, 2);
  const Read r = read_back('c');
  EXPECT_TRUE(r.isok);
  EXPECT_EQ(r.strlen, 12);
  EXPECT_EQ(r.dimsz[0], 3);
}

TEST_F(Mappings, LongNameIsCutAt70) {
  stnam = {"COMMODITIES1", "AGGREGATES12", "DOM3", "COD2"};
  open_write();
  write_map('i', {1, 1, 1}, 0, 1, 2, "AVERYLONGMAPPINGNAMEINDEED");
  // This text has 74 characters, so the cut at 70 falls inside the second set name and drops
  // "2(2)". The closing quote is still written after the cut.
  const std::string full = "Mapping AVERYLONGMAPPINGNAMEINDEED from COMMODITIES1(3) to AGGREGATES12(2)";
  const std::string bytes = written();
  // The first line ends at index 19, so a search from 21 finds the end of the second line, and the
  // comparison covers exactly the two heading lines.
  EXPECT_EQ(bytes.substr(0, bytes.find('\n', 21) + 1),
            " 3 integer longname\n \"" + full.substr(0, 70) + "\" ;\n");
}

TEST_F(Mappings, Refusals) {
  struct Case {
    char wrtp;
    std::vector<std::int32_t> values;
    std::int32_t mapisk, domstn, codstn;
    std::string message;
  };
  // The second row asks for names from COD2, which has none, so there is nothing to write as
  // strings. In the third, skipping 1 value and reading 3 needs 4, but the map holds 3.
  const std::vector<Case> cases = {
      {'x', {1, 1, 1}, 0, 1, 2, "E-Unexpected WRTP"},
      {'c', {1, 1, 1}, 0, 1, 4, "E-Unexpected CODESK for WRTP c"},
      {'i', {1, 1, 1}, 1, 1, 2, "E-MAPISK plus the domain size is beyond DMAPI"},
  };
  for (const Case& c : cases) {
    open_write();
    EXPECT_EQ(status_of([&] { write_map(c.wrtp, c.values, c.mapisk, c.domstn, c.codstn); }), 4) << c.message;
    EXPECT_EQ(e.trim_str(), c.message);
    EXPECT_EQ(written(), "") << c.message;
  }
}

TEST_F(TextOutput, GamsPreamble) {
  ErrorText e;
  open_write();
  // The lines starting with "*" are GAMS comments by themselves and can stand before "$eolcom !",
  // which makes the rest of a line after "!" a comment from there on.
  txtbgf("top", write_unit, e);
  EXPECT_EQ(written(),
            "*\n* In what follows, any part of a line beginning with !\n* is treated as a comment.\n"
            "* [This is the KESTRAL comment style.]\n*\n \n$offeolcom\n$eolcom !\n \n");
  open_write();
  // The action is matched with its case: "TOP" is refused and nothing is written.
  EXPECT_EQ(status_of([&] { txtbgf("TOP", write_unit, e); }), 4);
  EXPECT_EQ(e.trim_str(), "E-Unexpected ACTION");
  EXPECT_EQ(written(), "");
}

TEST_F(TextOutput, GamsPreambleWriteFailure) {
  ErrorText e;
  open_write();
  // The third write fails, so exactly two lines reach the file. The stop has status 1, where a
  // refused ACTION has status 4.
  fio::testing::fail_operations(fio::testing::Op::write, 3);
  EXPECT_EQ(status_of([&] { txtbgf("top", write_unit, e); }), 1);
  EXPECT_EQ(written(), "*\n* In what follows, any part of a line beginning with !\n");
}

TEST_F(TextOutput, OrderQuestion) {
  ErrorText e;
  // The value "xxx" shows that the routine itself sets "col" when its first argument is 1, where
  // no question is asked.
  FixedText<3> dftopt("xxx");
  txortr(1, dftopt, e);
  EXPECT_EQ(dftopt.str(), "col");
  EXPECT_TRUE(cap.terminal.empty());
  struct Case {
    std::string answer, order;
  };
  // dftopt enters the first case as "col", so "row" after an empty answer is the default, not the
  // old value kept. Either case of the letter is accepted.
  for (const Case& c : {Case{"", "row"}, Case{"R", "row"}, Case{"r", "row"}, Case{"C", "col"}, Case{"c", "col"}}) {
    cap.terminal.clear();
    cap.input = {c.answer};
    txortr(2, dftopt, e);
    EXPECT_EQ(dftopt.str(), c.order) << c.answer;
    // The question is the second line shown, hence at(1).
    EXPECT_EQ(cap.terminal.at(1),
              "  Are you going to input the data in row order [R]   (the default)                       or in "
              "column order     [c] ?");
  }
  kqsrec(false, e);
  cap.input = {"x"};
  EXPECT_EQ(status_of([&] { txortr(3, dftopt, e); }), 1);
  EXPECT_TRUE(has_line("  Your choice 'x' is not one of those expected."));
}

}  // namespace
