// Token records: packing and decoding as one table, the worked example, the stops of the packer and
// the decoders, the stack growth, a direct-access unit, the item decoder and the marking of entries.
#include "runtime/tokens/token_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "runtime/tokens/token_decoding.hpp"
#include "tables/jqstack.hpp"
#include "tests/runtime/tokens_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using namespace tokens_test;
using namespace std::string_literals;

class TokenRecords : public TokensTest {};

// One decoded token.
struct Decoded {
  FixedText<2> tktp;
  std::int32_t tkint = 0;
  FixedText<6> tkop;
  std::int32_t tkos = 0;
  std::string text;
  std::int32_t nxtpos = 0;
};

// Decodes one token with jqnxpt2, the decoder that leaves operator names as stored, and fails the
// calling test if an error comes back. The default room of 256 characters is enough for 85 text
// records of three characters each, which the 253-character case of the table needs.
Decoded decode(std::int32_t unit, std::int32_t dim, TextArrayView array, std::int32_t stpos, std::int32_t maxpos,
               std::size_t room = 256) {
  Decoded d;
  // Filled with '?' so that a character counted in lchar but never written by the decoder shows up
  // in the comparison of the text.
  std::vector<char> chr(room, '?');
  std::int32_t lchar = 0;
  ErrorText e;
  jqnxpt2(unit, dim, array, stpos, maxpos, d.nxtpos, d.tktp, d.tkint, d.tkop, d.tkos, std::span<char>(chr), lchar,
          e);
  EXPECT_FALSE(is_error(e)) << e.trimmed();
  // The buffer and lchar are read for these five text types alone; for other types text stays
  // empty, and the tests look at tkint or tkop instead.
  const bool text = d.tktp == "rc" || d.tktp == "fn" || d.tktp == "hd" || d.tktp == "lg" || d.tktp == "$p";
  if (text) d.text.assign(chr.data(), static_cast<std::size_t>(lchar));
  return d;
}

// Each case is packed twice, first as a preliminary pass that counts and then for real, and the
// records are decoded again. An integer of up to three characters fits behind its type letter (-12
// gives "C-12"). A longer one puts two characters and a '*' in the first record and up to four in
// the second, so 12345 gives "S12*" and "345 ".
TEST_F(TokenRecords, PackAndDecodeTable) {
  const std::string t253(253, 'q');
  // The longest text the packer takes: 3 characters in the first record, 83 x 3 = 249 in the
  // continuations and 1 in the last make 253, spread over 85 records.
  std::vector<std::string> r253{"Lqqq"};
  for (int k = 1; k < 84; ++k) r253.push_back("*qqq");
  r253.push_back("*q  ");
  struct Case {
    std::string tktp;
    std::int32_t tkint;
    std::string text;
    // An operator of up to three characters is stored whole behind 'O'; a longer one becomes 'X'
    // and a three-letter code, so RSUM gives "XRSU". Trailing blanks do not count: "NOT   " still
    // packs as "ONOT".
    std::vector<std::string> records;
    std::string back_type;  // the type the decoder gives
    // Continued text comes back padded with blanks to whole records, so "0.25" returns as six
    // characters, while text that fits in one record keeps its own length, as "ab" does. Left
    // empty for the integer types, which makes the check below compare tkint.
    std::string back;       // the operator or text that comes back
  } cases[] = {
      {"rv", 0, " ", {"C0  "}, "rv", ""},
      {"rv", 7, " ", {"C7  "}, "rv", ""},
      {"rv", -12, " ", {"C-12"}, "rv", ""},
      {"st", 100, " ", {"S100"}, "st", ""},
      {"st", 1000, " ", {"S10*", "00  "}, "st", ""},
      {"rv", -123, " ", {"C-1*", "23  "}, "rv", ""},
      {"st", 12345, " ", {"S12*", "345 "}, "st", ""},
      {"rv", -99999, " ", {"C-9*", "9999"}, "rv", ""},
      {"st", 999999, " ", {"S99*", "9999"}, "st", ""},
      {"ar", 5, " ", {"A5  "}, "ar", ""},
      {"vv", 5, " ", {"V5  "}, "vv", ""},
      {"ln", 5, " ", {"F5  "}, "ln", ""},
      {"in", 5, " ", {"I5  "}, "in", ""},
      {"el", 5, " ", {"E5  "}, "el", ""},
      {"i*", 5, " ", {"i5  "}, "i*", ""},
      {"ex", 5, " ", {"e5  "}, "ex", ""},
      {"df", 5, " ", {"d5  "}, "df", ""},
      {"mp", 5, " ", {"m5  "}, "mp", ""},
      {"op", 0, "+", {"O+  "}, "op", "+"},
      {"op", 0, "R+", {"OR+ "}, "op", "R+"},
      {"op", 0, "AND", {"OAND"}, "op", "AND"},
      {"op", 0, "NOT   ", {"ONOT"}, "op", "NOT"},
      {"op", 0, "RSUM", {"XRSU"}, "op", "RSUM"},
      {"op", 0, "BREAD ", {"XBRE"}, "op", "BREAD"},
      {"op", 0, "BICE", {"XBIC"}, "op", "BICE"},
      {"rc", 0, "0.2", {"R0.2"}, "rc", "0.2"},
      {"rc", 0, "0.25", {"R0.2", "*5  "}, "rc", "0.25  "},
      {"fn", 0, "LOGE", {"fLOG", "*E  "}, "fn", "LOGE  "},
      {"hd", 0, "ab", {"Hab\0"s}, "hd", "ab"},
      {"lg", 0, "a", {"La\0\0"s}, "lg", "a"},
      {"$p", 0, "ignored", {"p \0\0"s}, "$p", " "},
      {"lg", 0, t253, r253, "lg", t253 + "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tktp + " " + std::to_string(c.tkint) + " " + c.text.substr(0, 8));
    // The filler "####" marks slots that were not written. 90 slots leave at least one untouched
    // slot behind the 85 records of the longest case.
    std::vector<FixedText<4>> recs(90, FixedText<4>("####"));
    ErrorText e;
    // Starting at -1, which is no valid count, shows whether each pass really sets its result.
    std::int32_t nrec = -1, nprelim = -1;
    jqttk0(0, 90, "MMTEST", RecordArray(std::span<FixedText<4>>(recs)), 1, c.tktp, c.tkint, c.text, nprelim, true,
           e);
    EXPECT_EQ(recs[0].str(), "####");  // a preliminary pass packs nothing
    jqttk0(0, 90, "MMTEST", RecordArray(std::span<FixedText<4>>(recs)), 1, c.tktp, c.tkint, c.text, nrec, false, e);
    ASSERT_FALSE(is_error(e)) << e.trimmed();
    // Fatal on purpose: nrec is passed on as the end of the stretch to decode, so a wrong count
    // would make the later checks meaningless.
    ASSERT_EQ(nrec, static_cast<std::int32_t>(c.records.size()));
    EXPECT_EQ(nprelim, nrec);
    for (std::size_t k = 0; k < c.records.size(); ++k) EXPECT_EQ(recs[k].str(), c.records[k]) << k;
    // The slot right after the last record must still hold the filler, so the packer wrote no more
    // records than it counted.
    EXPECT_EQ(recs[c.records.size()].str(), "####");

    const Decoded d = decode(0, 90, std::span<const FixedText<4>>(recs), 1, nrec);
    EXPECT_EQ(d.tktp.str(), c.back_type);
    // Packing started at position 1, so the next token starts at 1 + nrec; a two-record integer
    // gives 3.
    EXPECT_EQ(d.nxtpos, 1 + nrec);
    EXPECT_EQ(d.tkos, 0);
    if (c.back_type == "op")
      EXPECT_EQ(d.tkop.trim_str(), c.back);
    else if (!c.back.empty())
      EXPECT_EQ(d.text, c.back);
    else
      EXPECT_EQ(d.tkint, c.tkint);
  }
}

// Builds ten tokens in 13 records, checks the raw records, then walks the array with the decoder
// and expects the same token boundaries that packing produced.
TEST_F(TokenRecords, WorkedExampleAndItsDecoding) {
  Records r;
  std::vector<std::int32_t> next;
  // Notes where the next token will start after each append. The constant 0.25 takes records 4 and
  // 5, so the entry after it is 6.
  auto step = [&](Records& x) { next.push_back(x.last() + 1); };
  step(r.op("("));
  step(r.rv(12));
  step(r.op("R+"));
  step(r.rc("0.25"));
  step(r.op("RSUM"));
  step(r.tok("in", 3));
  step(r.st(1234));
  step(r.in(2, -1));
  step(r.tok("hd", 0, "ab"));
  step(r.pos());
  EXPECT_EQ(next, (std::vector<std::int32_t>{2, 3, 4, 6, 7, 8, 10, 12, 13, 14}));
  const std::vector<std::string> records{"O(  ", "C12 ", "OR+ ", "R0.2", "*5  ", "XRSU", "I3  ",
                                         "S12*", "34  ", "J2  ", "o-1 ", "Hab\0"s, "p \0\0"s};
  // Records are numbered from 1, as positions are, hence the k + 1.
  for (std::size_t k = 0; k < records.size(); ++k) EXPECT_EQ(r.record(static_cast<std::int32_t>(k + 1)), records[k]);

  struct Back {
    std::string tktp;
    std::int32_t tkint;
    std::string op_or_text;
    std::int32_t tkos;
  } back[] = {{"op", 0, "(", 0},      {"rv", 12, "", 0},  {"op", 0, "R+", 0}, {"rc", 0, "0.25  ", 0},
              {"op", 0, "RSUM", 0},   {"in", 3, "", 0},   {"st", 1234, "", 0}, {"in", 2, "", -1},
              {"hd", 0, "ab", 0},     {"$p", 0, " ", 0}};
  std::int32_t pos = 1;
  for (std::size_t k = 0; k < std::size(back); ++k) {
    SCOPED_TRACE(k);
    const Decoded d = decode(0, r.dim(), r.view(), pos, r.last());
    EXPECT_EQ(d.tktp.str(), back[k].tktp);
    // Operators and texts are expected to leave tkint at 0, so this check holds for the whole
    // table and not just for the integer types.
    EXPECT_EQ(d.tkint, back[k].tkint);
    EXPECT_EQ(d.tkos, back[k].tkos);
    if (back[k].tktp == "op") {
      EXPECT_EQ(d.tkop.trim_str(), back[k].op_or_text);
    } else if (!back[k].op_or_text.empty()) {
      EXPECT_EQ(d.text, back[k].op_or_text);
    }
    EXPECT_EQ(d.nxtpos, next[k]);
    // The walk follows the position the decoder returned, not the expected one, so it proves that
    // decoding can be chained from token to token.
    pos = d.nxtpos;
  }
}

// Both decoders read the same stored record: jqnxpt2 gives the name as packed, jqnxpt turns the
// integer forms into their counterparts, for instance ISUM into RSUM. VSUM stands in the table to
// show that a name without a counterpart passes through unchanged.
TEST_F(TokenRecords, IntegerOperatorsAreRenamedByTheRenamingDecoderOnly) {
  const std::pair<std::string, std::string> renames[] = {
      {"ISUM", "RSUM"}, {"IPROD", "RPROD"}, {"IMAXS", "MAXS"}, {"IMINS", "MINS"}, {"BICE", "BCE"}, {"VSUM", "VSUM"}};
  for (const auto& [stored, renamed] : renames) {
    Records r;
    r.op(stored);
    Decoded plain = decode(0, r.dim(), r.view(), 1, 1);
    EXPECT_EQ(plain.tkop.trim_str(), stored);
    FixedText<2> tktp;
    FixedText<6> tkop;
    std::int32_t tkint = 0, tkos = 0, lchar = 0, nxt = 0;
    std::array<char, 24> chr{};
    ErrorText e;
    jqnxpt(0, r.dim(), r.view(), 1, 1, nxt, tktp, tkint, tkop, tkos, std::span<char>(chr), lchar, e);
    EXPECT_EQ(tkop.trim_str(), renamed);
  }
}

TEST_F(TokenRecords, TextBuffersAndTheEndOfAStretch) {
  // A 24-character buffer holds 8 records of text; a ninth stops.
  Records r;
  r.tok("lg", 0, std::string(24, 'w')).op("(");
  // Record 9 holds the operator "(", not a continuation, so the text ends there with the buffer
  // exactly full and no error.
  Decoded d = decode(0, r.dim(), r.view(), 1, r.last(), 24);
  EXPECT_EQ(d.text, std::string(24, 'w'));
  EXPECT_EQ(d.nxtpos, 9);
  // A continuation beyond MAXPOS is cut there without error.
  d = decode(0, r.dim(), r.view(), 1, 3, 24);
  // Records 1 to 3 carry 3 x 3 = 9 characters, and the next position is the one after MAXPOS even
  // though the text goes on in record 4.
  EXPECT_EQ(d.text, std::string(9, 'w'));
  EXPECT_EQ(d.nxtpos, 4);
  // A two-record integer whose second record lies beyond MAXPOS is still read whole.
  Records s;
  s.st(1234);
  d = decode(0, s.dim(), s.view(), 1, 1);
  EXPECT_EQ(d.tkint, 1234);
  EXPECT_EQ(d.nxtpos, 3);
  // Pointer with offset, mapping with offset.
  Records p;
  // Packs four records: the pointer 4 with its offset in 1 and 2, the mapping with its offset in 3
  // and 4. The second decode therefore starts at 3 and ends at 5.
  p.in(4, 5, true).np(MAP, -2);
  d = decode(0, p.dim(), p.view(), 1, p.last());
  EXPECT_EQ(d.tktp.str(), "i*");
  EXPECT_EQ(d.tkos, 5);
  // A lower-case 'j' marks a pointer followed by an offset record, where a plain index with an
  // offset has 'J'.
  EXPECT_EQ(p.record(1), "j4  ");
  EXPECT_EQ(p.record(2), "o5  ");
  d = decode(0, p.dim(), p.view(), 3, p.last());
  EXPECT_EQ(d.tktp.str(), "mp");
  EXPECT_EQ(d.tkint, MAP);
  EXPECT_EQ(d.tkos, -2);
  EXPECT_EQ(d.nxtpos, 5);
}

// The array has 10 records, so a start from 1 to 11 passes the position check. Starting at 11
// leaves no slot at all, and a two-record integer starting at 10 would need slot 11; both stop
// with the parameter message. Integers stop at seven characters, because two records hold 2 + 4.
TEST_F(TokenRecords, ThePackerStops) {
  struct Case {
    std::string what;
    std::int32_t stpos;
    std::string tktp;
    std::int32_t tkint;
    std::string text;
    std::string message;
  } cases[] = {
      {"seven digits", 1, "st", 1000000, " ", "E-TKINT too large"},
      {"six characters negative", 1, "rv", -100000, " ", "E-TKINT too large"},
      {"254 characters", 1, "lg", 0, std::string(254, 'x'), "E-TKCHA2 too short"},
      {"unknown type", 1, "xx", 0, " ", "E-Unexpected TKTP"},
      {"half a type", 1, "r", 0, " ", "E-Unexpected TKTP"},
      {"position 0", 0, "rv", 1, " ", "E-Impossible starting position"},
      {"beyond DIM+1", 12, "rv", 1, " ", "E-Impossible starting position"},
      {"long operator not in the table", 1, "op", 0, "ABCD", "E-Unexpected operator:ABCD"},
      {"long operator with a known code", 1, "op", 0, "RSUMX", "E-Unexpected operator:RSUMX"},
      {"no room at DIM+1", 11, "rv", 1, " ", "E-Parameter value problem"},
      {"second record beyond DIM", 10, "st", 1234, " ", "E-Parameter value problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tables and captured output are reset for each case, so a message left by an earlier stop
    // cannot satisfy a later check.
    fresh_tables();
    cap.terminal.clear();
    cap.out.clear();
    std::vector<FixedText<4>> recs(10);
    ErrorText e;
    std::int32_t nrec = 0;
    EXPECT_EQ(status_of([&] {
                jqttk0(0, 10, "MMTEST", RecordArray(std::span<FixedText<4>>(recs)), c.stpos, c.tktp, c.tkint, c.text,
                       nrec, false, e);
              }),
              4);
    // The parameter message is accepted anywhere in the output, whereas the other messages must be
    // reported under the name JQTTK0.
    EXPECT_TRUE(c.message == "E-Parameter value problem" ? cap.out.find(c.message) != std::string::npos
                                                          : error_says("JQTTK0", c.message))
        << cap.out;
  }
}

TEST_F(TokenRecords, PreliminaryPasses) {
  std::vector<FixedText<4>> recs(10);
  ErrorText e;
  std::int32_t nrec = 0;
  // At DIM+1 the count comes back without a room check.
  jqttk0(0, 10, "MMTEST", RecordArray(std::span<FixedText<4>>(recs)), 11, "st", 1234, " ", nrec, true, e);
  EXPECT_EQ(nrec, 2);
  EXPECT_FALSE(is_error(e));
  // On a unit the count is 0.
  jqttk0(77, 0, "MMTEST", RecordArray(), 1, "st", 1234, " ", nrec, true, e);
  // nrec still held 2 from the call before, so 0 shows that the count is set and not merely left
  // alone.
  EXPECT_EQ(nrec, 0);
}

TEST_F(TokenRecords, TheOperatorStackGrowsToTwiceTheRoomNeeded) {
  ErrorText e;
  jqstack::jqaoek("p", 10, 10, e);
  // A known record in the first slot, checked again after the growth, shows that the old contents
  // are carried over.
  jqstack::oesk(1) = "O(  ";
  std::int32_t nrec = 0;
  // The record array passed is empty: the name MMOESK directs the records to the operator stack,
  // and mmoesk is handed over as the dimension that grows.
  jqttk(0, jqstack::mmoesk, "MMOESK", RecordArray(), 10, "st", 1234, " ", nrec, e);
  EXPECT_FALSE(is_error(e));
  EXPECT_EQ(nrec, 2);
  // The token starts at 10 and takes two records, so slot 11 is needed and the new size is 2 x 11
  // = 22.
  EXPECT_EQ(jqstack::mmoesk, 22);
  EXPECT_EQ(jqstack::oesk(1).str(), "O(  ");
  EXPECT_EQ(jqstack::oesk(10).str(), "S12*");
  EXPECT_EQ(jqstack::oesk(11).str(), "34  ");
  // The value-element array the same way, for an index with its offset packed by jqtio.
  jqstack::jqavek("p", 2, 2, e);
  // The false asks for a plain index, giving 'J'. Index 3 fits in slot 2, the last one there is,
  // and its offset 1 goes to slot 3.
  jqtio(0, jqstack::mmvesk, "MMVESK", RecordArray(), 2, false, 3, 1, nrec, e);
  EXPECT_EQ(nrec, 2);
  EXPECT_EQ(jqstack::mmvesk, 6);  // the offset record at 3 asks for 2 x 3
  EXPECT_EQ(jqstack::vesk(2).str(), "J3  ");
  EXPECT_EQ(jqstack::vesk(3).str(), "o1  ");
}

// Unlike the two growing stacks, an array named MMREC keeps its size. Two records starting at 5
// would need slot 6 of 5, so jqttk prints the numbers involved and stops.
TEST_F(TokenRecords, TheRecordArrayOfAnExtraStatementIsFull) {
  std::vector<FixedText<4>> recs(5);
  ErrorText e;
  std::int32_t nrec = 0;
  EXPECT_EQ(status_of([&] {
              jqttk(0, 5, "MMREC", RecordArray(std::span<FixedText<4>>(recs)), 5, "st", 1234, " ", nrec, e);
            }),
            4);
  EXPECT_TRUE(has_line("  JQTTK. STPOS=5, NREC0=2, DNAME=MMREC"));
  EXPECT_TRUE(has_line("  But DIM=5"));
  EXPECT_TRUE(error_says("JQTTK", "E-Not enough room in REC [declared in XQPE3T?]"));
}

// An unknown array name comes back as an error in e and does not stop the run. nrec starts at 9 so
// that its reset to 0 can be seen, and the filler shows that no record was written.
TEST_F(TokenRecords, AnyOtherArrayNameIsRefusedWithoutPacking) {
  std::vector<FixedText<4>> recs(5, FixedText<4>("####"));
  ErrorText e;
  std::int32_t nrec = 9;
  jqttk(0, 5, "MMOTHER", RecordArray(std::span<FixedText<4>>(recs)), 1, "rv", 1, " ", nrec, e);
  EXPECT_TRUE(is_error(e));
  EXPECT_EQ(nrec, 0);
  EXPECT_EQ(recs[0].str(), "####");
}

// Writes tokens to a file and reads them back through the same routines. With a unit other than 0
// the records live in the file, so the dimension is 0 and the arrays are empty.
TEST_F(TokenRecords, ADirectAccessUnit) {
  ScratchDir dir;
  fio::OpenSpec spec;
  spec.file = dir.file("tokens.bin");
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  // One file record holds one four-character token record, so token positions serve as record
  // numbers of the file.
  spec.recl = 4;
  const int unit = 61;
  ASSERT_EQ(fio::open(unit, spec), 0);
  ErrorText e;
  std::int32_t nrec = 0, n2 = 0;
  jqttk1(unit, 0, "", RecordArray(), 1, "op", 0, "EFARG", nrec, e);
  // The long operator took just record 1 as a code. The true asks for a pointer, and with its
  // offset it fills records 2 and 3, which is why the constant is packed from 4.
  jqtio(unit, 0, "", RecordArray(), 2, true, 7, -3, n2, e);
  jqttk(unit, 0, "", RecordArray(), 4, "rc", 0, "12.5", nrec, e);
  ASSERT_FALSE(is_error(e));
  EXPECT_EQ(n2, 2);
  Decoded d = decode(unit, 0, TextArrayView(), 1, 5);
  EXPECT_EQ(d.tkop.trim_str(), "EFARG");
  d = decode(unit, 0, TextArrayView(), 2, 5);
  EXPECT_EQ(d.tktp.str(), "i*");
  EXPECT_EQ(d.tkint, 7);
  EXPECT_EQ(d.tkos, -3);
  EXPECT_EQ(d.nxtpos, 4);
  d = decode(unit, 0, TextArrayView(), 4, 5);
  EXPECT_EQ(d.text, "12.5  ");
  std::array<char, 4> rec{};
  // Reads one raw record without decoding it; record 3 is the offset of the pointer.
  jqgtrc(unit, 3, std::span<char>(rec), e);
  EXPECT_EQ(std::string(rec.data(), 4), "o-3 ");
  fio::close(unit);
  // A record beyond the end of the file is a read error of the unit.
  ASSERT_EQ(fio::open(unit, spec), 0);
  // A failed read stops with status 1, in contrast to the 4 expected for failed checks. Opening
  // with status replace has emptied the file, so record 9 does not exist.
  EXPECT_EQ(status_of([&] { jqgtrc(unit, 9, std::span<char>(rec), e); }), 1);
  EXPECT_TRUE(error_says("JQGTRC", ""));
  fio::close(unit);
}

// Each case breaks one rule of the record format or its limits, and the name in the message tells
// which routine noticed: JQNXTC for text, JQNXTI for integers, JQNXPT2 for the rest. maxpos ends
// the stretch and dim ends the array, and they are tested apart: "J2  " with maxpos 5 and dim 1
// fails because its offset would lie outside the array.
TEST_F(TokenRecords, TheDecoderStops) {
  struct Case {
    std::string what;
    std::vector<std::string> records;
    std::int32_t stpos, maxpos, dim;
    std::size_t room;
    std::string routine, message;
  } cases[] = {
      {"unknown letter", {"Z1  "}, 1, 1, 1, 24, "JQNXPT2", "E-Unexpected next token: \"Z1  \""},
      {"offset missing", {"J2  ", "I3  "}, 1, 2, 2, 24, "JQNXPT2", "E-Expected offset"},
      {"offset beyond the array", {"J2  "}, 1, 5, 1, 24, "JQNXPT2", "E-MAXPOS too small"},
      {"long operator code not in the table", {"XABC"}, 1, 1, 1, 24, "JQNXPT2", "E-Unexpected operator:ABC"},
      {"text beyond MAXPOS", {"Rabc"}, 1, 0, 1, 24, "JQNXTC", "E-MAXPOS too small"},
      {"ninth text record", {"Lwww", "*www", "*www", "*www", "*www", "*www", "*www", "*www", "*www"},
       1, 9, 9, 24, "JQNXTC", "E-No room for continuation"},
      {"buffer shorter than a record", {"Rabc", "*d  "}, 1, 2, 2, 4, "JQNXTC", "E-CHAR not long enough"},
      {"integer beyond MAXPOS", {"C5  "}, 1, 0, 1, 24, "JQNXTI", "E-MAXPOS too small"},
      {"second record beyond the array", {"S12*"}, 1, 1, 1, 24, "JQNXTI", "E-MAXPOS too small"},
      {"position beyond the array", {"C5  "}, 2, 2, 1, 24, "JQNXPT2", "E-MAXPOS too small"},
      {"damaged digits", {"C1x "}, 1, 1, 1, 24, "JQNXTI", "E-Unexpected next token: \"C1x \""},
      {"damaged second record", {"S12*", "3?  "}, 1, 2, 2, 24, "JQNXTI", "E-Unexpected next token: \"3?  \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    cap.terminal.clear();
    cap.out.clear();
    std::vector<FixedText<4>> recs;
    for (const std::string& s : c.records) recs.emplace_back(s);
    // The usual room of 24 takes eight records of three characters, which makes the ninth text
    // record the one that stops.
    std::vector<char> chr(c.room);
    FixedText<2> tktp;
    FixedText<6> tkop;
    std::int32_t tkint = 0, tkos = 0, lchar = 0, nxt = 0;
    ErrorText e;
    EXPECT_EQ(status_of([&] {
                jqnxpt2(0, c.dim, std::span<const FixedText<4>>(recs), c.stpos, c.maxpos, nxt, tktp, tkint, tkop,
                        tkos, std::span<char>(chr), lchar, e);
              }),
              4);
    EXPECT_TRUE(error_says(c.routine, c.message)) << cap.out;
  }
}

// MAXPOS lies before the start, so decoding cannot succeed; the point is that the terminal line
// still shows the record concerned, with its trailing blanks removed.
TEST_F(TokenRecords, AnIntegerBeyondMaxposNamesItsRecord) {
  Records r;
  r.rv(5);
  FixedText<2> tktp;
  FixedText<6> tkop;
  std::int32_t tkint = 0, tkos = 0, lchar = 0, nxt = 0;
  std::array<char, 24> chr{};
  ErrorText e;
  EXPECT_EQ(status_of([&] {
              jqnxpt2(0, r.dim(), r.view(), 1, 0, nxt, tktp, tkint, tkop, tkos, std::span<char>(chr), lchar, e);
            }),
            4);
  EXPECT_TRUE(has_line(" JQNXTI. STPOS=1, MAXPOS=0, CURCON=\"C5\""));
}

// jqtoix walks the tokens of the stretch and writes the mark at the number of each token of the
// wanted type. Indices, sets and variables in the same stretch must leave the marks alone.
TEST_F(TokenRecords, MarkingTheEntriesAStretchNames) {
  Records r;
  r.op("BFM").rv(VAL).in(I).in(J, 1).op(":=").rv(C).op("*").mp(MAP).in(K).op("ISUM").tok("in", 1).st(COM)
      .vv(X).in(J).op("ESUM").op("EFM");
  std::vector<FixedText<1>> marks(5, FixedText<1>("n"));
  ErrorText e;
  jqtoix(0, r.dim(), r.view(), 1, r.last(), "rv", "y", 5, RecordArray(std::span<FixedText<1>>(marks)), e);
  EXPECT_FALSE(is_error(e));
  std::string got;
  for (const auto& m : marks) got += m.str();
  // The two coefficients named in the stretch are entries 1 and 4; the others keep the "n" they
  // began with.
  EXPECT_EQ(got, "ynnyn");
  // A second pass over the same marks adds to them, so callers can collect several token types in
  // one array by starting from the result of the last call.
  jqtoix(0, r.dim(), r.view(), 1, r.last(), "mp", "y", 5, RecordArray(std::span<FixedText<1>>(marks)), e);
  EXPECT_EQ(marks[MAP - 1].str(), "y");
  // A number beyond the marks stops; so does a start beyond the end.
  EXPECT_EQ(status_of([&] {
              // With 3 marks declared, the coefficient numbered 4 is out of range, though the
              // array behind it has 5.
              jqtoix(0, r.dim(), r.view(), 1, r.last(), "rv", "y", 3, RecordArray(std::span<FixedText<1>>(marks)), e);
            }),
            4);
  EXPECT_TRUE(error_says("JQTOIX", "E-TKINT out of range"));
  EXPECT_EQ(status_of([&] {
              jqtoix(0, r.dim(), r.view(), 3, 2, "rv", "y", 5, RecordArray(std::span<FixedText<1>>(marks)), e);
            }),
            4);
  EXPECT_TRUE(cap.out.find("E-MAXPOS too small") != std::string::npos);
}

// Reads one item with storage for its mappings and text.
struct ItemReader {
  std::array<std::int32_t, 10> stmap{}, mapos{};
  std::array<char, 24> chr{};
  // Its spans point into the arrays of this same object. A copied ItemReader would still refer to
  // the storage of the one it was copied from.
  TokenItem item;
  // maps is the capacity the decoder is told about and must not exceed the 10 elements of the
  // arrays; a smaller value serves to provoke the stop for too many mappings.
  explicit ItemReader(std::size_t maps = 10) {
    item.stmap = std::span<std::int32_t>(stmap.data(), maps);
    item.mapos = std::span<std::int32_t>(mapos.data(), maps);
    // The name the decoder puts in its message when the mapping arrays are too small.
    item.dname = "DSTMAP";
    item.chr = std::span<char>(chr);
  }
  // Decodes one item and returns the position after it. A negative maxpos means the whole of r;
  // renamed picks jqnxt3, which renames integer operators, in place of jqnxt4. The item is kept
  // between calls, so a later read overwrites the earlier result.
  std::int32_t read(const Records& r, const TokenTables& t, std::int32_t stpos = 1, std::string_view caller = "xqvq",
                    bool renamed = false, std::int32_t maxpos = -1) {
    std::int32_t nxt = 0;
    ErrorText e;
    if (renamed)
      jqnxt3(caller, 0, r.dim(), r.view(), stpos, maxpos < 0 ? r.last() : maxpos, nxt, item, t, e);
    else
      jqnxt4(caller, 0, r.dim(), r.view(), stpos, maxpos < 0 ? r.last() : maxpos, nxt, item, t, e);
    return nxt;
  }
  // Joins the kind of each argument into one string: 'i' for an index, 'e' for an element, '*' for
  // an index pointer. Only the first tkvnie entries belong to the item.
  std::string kinds() const {
    std::string s;
    for (std::int32_t k = 0; k < item.tkvnie; ++k) s += item.isinel[static_cast<std::size_t>(k)].str();
    return s;
  }
};

class ItemDecoder : public TokensTest {};

TEST_F(ItemDecoder, ArgumentsOfCoefficientsVariablesAndPositions) {
  const TokenTables t = model.tables();
  {
    Records r;  // VAL(i,"usa")
    r.rv(VAL).in(I).el(1, REG).op(")");
    ItemReader x;
    // The element takes two records, its number and its set, so the item covers records 1 to 4 and
    // the closing bracket at 5 is left for the next read.
    EXPECT_EQ(x.read(r, t), 5);
    EXPECT_EQ(x.item.tktp.str(), "rv");
    EXPECT_EQ(x.item.tkvnie, 2);
    EXPECT_EQ(x.kinds(), "ie");
    EXPECT_EQ(x.item.ieint[0], I);
    EXPECT_EQ(x.item.ieint[1], 1);
    EXPECT_EQ(x.item.elstn[1], REG);
  }
  {
    Records r;  // x(MAP(j-1)+2)
    r.vv(X).np(MAP, 2).in(J, -1);
    ItemReader x;
    EXPECT_EQ(x.read(r, t), 6);
    // A mapping is not counted as an argument: it is attached to the index it wraps, so there is
    // one argument with one mapping.
    EXPECT_EQ(x.item.tkvnie, 1);
    EXPECT_EQ(x.kinds(), "i");
    EXPECT_EQ(x.item.ieint[0], J);
    // Two offsets are kept apart: -1 belongs to the index inside the mapping, and 2, in mapos, to
    // the value of the mapping.
    EXPECT_EQ(x.item.ieos[0], -1);
    EXPECT_EQ(x.item.nstmap[0], 1);
    EXPECT_EQ(x.item.tstmap, 1);
    EXPECT_EQ(x.stmap[0], MAP);
    EXPECT_EQ(x.mapos[0], 2);
  }
  {
    Records r;  // VAL(*03,k)
    r.rv(VAL).in(3, 0, true).in(K);
    ItemReader x;
    EXPECT_EQ(x.read(r, t), 4);
    EXPECT_EQ(x.kinds(), "*i");
    EXPECT_EQ(x.item.ieint[0], 3);
  }
  {
    Records r;  // an item outside the coefficient table with two arguments, and one with none
    // For a coefficient number of zero or below, the argument count is the number without its
    // sign: -2 reads two arguments, 0 reads none.
    r.rv(-2).in(I).in(J).rv(0).op("+");
    ItemReader x;
    EXPECT_EQ(x.read(r, t), 4);
    EXPECT_EQ(x.item.tkvnie, 2);
    EXPECT_EQ(x.read(r, t, 4), 5);
    // The same reader held two arguments a moment ago, so this also shows that the count is set
    // anew for each item.
    EXPECT_EQ(x.item.tkvnie, 0);
  }
  {
    Records r;  // $POS(i , COM)
    r.pos().in(I).st(COM);
    ItemReader x;
    EXPECT_EQ(x.read(r, t), 4);
    EXPECT_EQ(x.item.tktp.str(), "$p");
    EXPECT_EQ(x.item.tkvnie, 1);
    // The set closing $POS is stored as the set of the item and is not counted among its
    // arguments.
    EXPECT_EQ(x.item.tksetn, COM);
  }
  {
    Records r;  // a bare index is its own only argument, read once
    r.in(K).op("+");
    ItemReader x;
    EXPECT_EQ(x.read(r, t), 2);
    // The type changes from the "in" that was packed to "ie", which tells the caller that the
    // index stands alone as an item.
    EXPECT_EQ(x.item.tktp.str(), "ie");
    EXPECT_EQ(x.kinds(), "i");
    EXPECT_EQ(x.item.ieint[0], K);
  }
  {
    Records r;  // Zero has no arguments
    r.vv(ZERO).op("+");
    ItemReader x;
    EXPECT_EQ(x.read(r, t), 2);
    EXPECT_EQ(x.item.tkvnie, 0);
  }
}

// A quantifier or sum takes its index and set along, three records in all. A BCOND behind them is
// only looked at: tkcond becomes true, but the next position is still that of the BCOND.
TEST_F(ItemDecoder, QuantifiersAndSums) {
  const TokenTables t = model.tables();
  struct Case {
    std::string what;
    Records r;
    bool renamed;
    std::string tkop;
    std::int32_t tkindn, tksetn;
    bool tkcond;
    std::int32_t nxtpos;
  };
  std::vector<Case> cases;
  cases.push_back({"ALL", Records().op("ALL").in(J).st(COM).rv(A), false, "ALL", J, COM, false, 4});
  cases.push_back({"ALL with condition", Records().op("ALL").in(J).st(COM).op("BCOND"), false, "ALL", J, COM, true, 4});
  cases.push_back({"RSUM", Records().op("RSUM").in(K).st(REG).rv(A), false, "RSUM", K, REG, false, 4});
  cases.push_back({"RSUM with condition", Records().op("RSUM").in(K).st(REG).op("BCOND"), false, "RSUM", K, REG, true, 4});
  // An index pointer is reported as a negative number, here -2, so that it cannot be mistaken for
  // index 2.
  cases.push_back({"ISUM over a pointer", Records().op("ISUM").in(2, 0, true).st(COM).rv(A), false, "ISUM", -2, COM, false, 4});
  cases.push_back({"ISUM renamed", Records().op("ISUM").in(2, 0, true).st(COM).rv(A), true, "RSUM", -2, COM, false, 4});
  // BCE and BICE have no index or set, so both numbers are 0 and the condition is looked for
  // directly at position 2.
  cases.push_back({"BCE with condition", Records().op("BCE").op("BCOND"), false, "BCE", 0, 0, true, 2});
  cases.push_back({"BICE renamed", Records().op("BICE").op("BCOND"), true, "BCE", 0, 0, true, 2});
  // Nothing follows the set, and the look ahead must then give no condition instead of stopping at
  // the end of the records.
  cases.push_back({"a sum that ends the stretch", Records().op("VSUM").in(J).st(COM), false, "VSUM", J, COM, false, 4});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ItemReader x;
    EXPECT_EQ(x.read(c.r, t, 1, "xqvq", c.renamed), c.nxtpos);
    EXPECT_EQ(x.item.tktp.str(), "op");
    EXPECT_EQ(x.item.tkop.trim_str(), c.tkop);
    EXPECT_EQ(x.item.tkindn, c.tkindn);
    EXPECT_EQ(x.item.tksetn, c.tksetn);
    EXPECT_EQ(x.item.tkcond, c.tkcond);
  }
}

TEST_F(ItemDecoder, Stops) {
  struct Case {
    std::string what;
    Records r;
    std::string caller;
    std::string message;
    std::string line;  // a terminal line said before the stop ("" none)
  };
  std::vector<Case> cases;
  cases.push_back({"caller", Records().rv(A), "other", "E-unexpected caller: other", ""});
  cases.push_back({"bare index pointer", Records().in(2, 0, true), "xqvq", "E-Index pointers not expected here", ""});
  // tok packs the element number without the set that el would add, so the decoder meets an index
  // where the set belongs.
  cases.push_back({"element without set", Records().rv(MAP).tok("el", 1).in(I), "xqvq", "E-Expect set following element", ""});
  cases.push_back({"set of the element", Records().rv(MAP).el(1, 9), "xqvq", "E-ELSTN out of range", ""});
  cases.push_back({"fixed elements", Records().rv(MAP).el(1, FIX), "xqvq", "E-STELST not known",
                   "  Set 'FIX' does not have known elements."});
  // The caller name decides how strict the check is: "morva" needs a set with fixed elements,
  // while for "xqvq" known ones are enough, as the next case shows by getting as far as the
  // element number.
  cases.push_back({"known elements for the translator", Records().rv(MAP).el(1, COM), "morva", "E-STELST not fixed",
                   "  Set 'COM' does not have fixed elements."});
  cases.push_back({"element number", Records().rv(MAP).el(4, COM), "xqvq", "E-IEINT(INDREC) out of range",
                   "  Element number 4 is out of range for set 'COM'."});
  // VAL takes two arguments and the second is a coefficient, so the terminal line gives the
  // failing argument and the expected count, both 2.
  cases.push_back({"argument type", Records().rv(VAL).in(I).rv(A), "xqvq", "E-Unexpected TKTP1: rv",
                   "  INDREC=2, TKVNIE=2"});
  cases.push_back({"set of $POS", Records().pos().in(I).in(J), "xqvq", "E-Expect set for $POS", ""});
  cases.push_back({"index of ALL", Records().op("ALL").st(COM).st(COM), "xqvq", "E-Index expected", ""});
  cases.push_back({"set of ALL", Records().op("ALL").in(I).in(J), "xqvq", "E-Set expected", ""});
  cases.push_back({"coefficient number", Records().rv(9), "xqvq", "E-Coefficient number out of range", ""});
  cases.push_back({"variable number", Records().vv(5), "xqvq", "E-Variable number out of range", ""});
  // The sign gives the argument count directly, as with -2 above, so -8 asks for eight and is
  // refused before any argument is read from the records.
  cases.push_back({"eight arguments", Records().rv(-8), "xqvq", "E-More arguments than an item can have", ""});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    cap.terminal.clear();
    cap.out.clear();
    const TokenTables t = model.tables();
    ItemReader x;
    EXPECT_EQ(status_of([&] { x.read(c.r, t, 1, c.caller); }), 4);
    // The reader runs here without renaming, so jqnxt4 is the routine expected in the message.
    EXPECT_TRUE(error_says("JQNXT4", c.message)) << cap.out;
    if (!c.line.empty()) {
      EXPECT_TRUE(has_line(c.line)) << cap.out;
    }
  }
  // More mappings than their arrays hold.
  fresh_tables();
  const TokenTables t = model.tables();
  // Room for one mapping, while the record list below wraps one index in two.
  ItemReader x(1);
  Records r;
  r.rv(MAP).mp(MAP).mp(MAP).in(I);
  EXPECT_EQ(status_of([&] { x.read(r, t); }), 4);
  EXPECT_NE(cap.out.find("DSTMAP"), std::string::npos);
}

}  // namespace
