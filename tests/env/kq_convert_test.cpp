// Framing converter: header and trailer bytes, both conversions byte for byte, framing tests, damaged
// files, file-level copies with their messages, failing writes, temporary names and conversion on open.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_convert.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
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
#include "base/core/run_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/os_fixture.hpp"
#include "tests/support/scratch_dir.hpp"

namespace {

using Bytes = std::string;  // file contents, one char per byte

std::vector<std::byte> to_bytes(const Bytes& s) {
  std::vector<std::byte> v;
  for (char c : s) v.push_back(static_cast<std::byte>(c));
  return v;
}
Bytes from_bytes(const std::vector<std::byte>& v) {
  Bytes s;
  for (std::byte b : v) s.push_back(static_cast<char>(b));
  return s;
}
Bytes hex(std::initializer_list<int> values) {
  Bytes s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}
Bytes le32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  return hex({static_cast<int>(u & 0xFF), static_cast<int>(u >> 8 & 0xFF), static_cast<int>(u >> 16 & 0xFF),
              static_cast<int>(u >> 24 & 0xFF)});
}
// Data of a record of length n: recognisable, different per record.
Bytes data_of(int n, int seed) {
  Bytes d;
  for (int i = 0; i < n; ++i) d.push_back(static_cast<char>((i * 7 + seed) & 0xFF));
  return d;
}

// Lahey header and trailer bytes of a record length, worked out by hand from the framing rules.
struct LaheyCase {
  std::int32_t length;
  Bytes header;
  Bytes trailer;
};
const std::vector<LaheyCase>& lahey_cases() {
  static const std::vector<LaheyCase> cases = {
      {0, hex({0x00}), hex({0x04})},                       // H 0, T 1
      {4, hex({0x10}), hex({0x14})},                       // H 16, T 5 -> 20
      {63, hex({0xFC}), hex({0x01, 0x01})},                // 1-byte header, T 64 needs 2 bytes: 257
      {64, hex({0x01, 0x01}), hex({0x01, 0x09})},          // H 257, T 66 -> 265
      {100, hex({0x91, 0x01}), hex({0x01, 0x99})},         // H 401, T 102 -> 409
      {16384, hex({0x02, 0x00, 0x01}), hex({0x01, 0x00, 0x0E})},  // H 65538, T 16387 -> 65550
  };
  return cases;
}

Bytes lahey_file(const std::vector<LaheyCase>& recs) {
  Bytes f = hex({0xFD});
  int seed = 1;
  for (const auto& r : recs) f += r.header + data_of(r.length, seed++) + r.trailer;
  return f;
}
Bytes four_byte_file(const std::vector<LaheyCase>& recs) {
  Bytes f;
  int seed = 1;
  for (const auto& r : recs) f += le32(r.length) + data_of(r.length, seed++) + le32(r.length);
  return f;
}


class Convert : public test_support::OsFixture {
 protected:
  // Runs the record copier over bytes in memory.
  kq_convert::CopyOutcome copy(const Bytes& in, kq_convert::Framing rd, bool quick, kq_convert::Framing wr,
                               Bytes* out) {
    kq_convert::MemoryInput input(to_bytes(in), 60);
    kq_convert::MemoryOutput output(61);
    ErrorText e;
    auto r = kq_convert::copy_records(rd, quick, input, wr, out ? &output : nullptr, true, e);
    if (out) *out = from_bytes(output.bytes);
    return r;
  }

};

TEST_F(Convert, HeaderAndTrailerBytesAndTheirReadingBack) {
  for (const auto& c : lahey_cases()) {
    SCOPED_TRACE(c.length);
    kq_convert::MemoryOutput head, tail;
    std::int32_t n = -1, m = -1;
    ErrorText e;
    wr_lse(head, "s", c.length, n, e);
    EXPECT_EQ(from_bytes(head.bytes), c.header);
    wr_lse(tail, "e", c.length + n + 1, m, e);
    EXPECT_EQ(from_bytes(tail.bytes), c.trailer);
    EXPECT_EQ(n, static_cast<std::int32_t>(c.header.size()) - 1);
    EXPECT_EQ(m, static_cast<std::int32_t>(c.trailer.size()) - 1);

    kq_convert::MemoryInput in(to_bytes(c.header));
    std::int32_t rlen = 0, size = 0;
    bool eof = true;
    get_rl(in, true, rlen, size, eof, e);
    EXPECT_FALSE(eof);
    EXPECT_EQ(rlen, c.length);
    EXPECT_EQ(size, n);
  }
  kq_convert::MemoryInput empty({});
  std::int32_t rlen = 0, size = 0;
  bool eof = false;
  ErrorText e;
  get_rl(empty, true, rlen, size, eof, e);
  EXPECT_TRUE(eof);
  EXPECT_EQ(rlen, -1);
  EXPECT_EQ(size, -1);
}

TEST_F(Convert, BothDirectionsByteForByte) {
  const auto& recs = lahey_cases();
  Bytes out;
  auto r = copy(lahey_file(recs), kq_convert::Framing::lahey, false, kq_convert::Framing::four_byte, &out);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(out, four_byte_file(recs));
  r = copy(four_byte_file(recs), kq_convert::Framing::four_byte, false, kq_convert::Framing::lahey, &out);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(out, lahey_file(recs));
  // The smallest example: one record of 4 bytes is 7 bytes in the Lahey framing.
  r = copy(hex({0xFD, 0x10, 1, 2, 3, 4, 0x14}), kq_convert::Framing::lahey, false, kq_convert::Framing::four_byte,
           &out);
  EXPECT_TRUE(r.result);
  EXPECT_EQ(out, le32(4) + hex({1, 2, 3, 4}) + le32(4));
}

TEST_F(Convert, FramingTestsAndReasons) {
  using F = kq_convert::Framing;
  const Bytes lah4 = lahey_file({lahey_cases()[1]});
  const Bytes lah100 = lahey_file({lahey_cases()[4]});
  const Bytes fuj4 = four_byte_file({lahey_cases()[1]});
  const Bytes fuj100 = four_byte_file({lahey_cases()[4]});
  struct Case {
    const char* what;
    Bytes in;
    F rd;
    bool quick;
    bool result;
    const char* reason;
  } cases[] = {
      {"mark only, quick", hex({0xFD}), F::lahey, true, true, ""},
      {"mark only, full", hex({0xFD}), F::lahey, false, true, ""},
      {"empty, Lahey", "", F::lahey, false, false, "This is an empty file"},
      {"empty, 4-byte", "", F::four_byte, true, false, "This is an empty file"},
      {"4-byte file, quick Lahey", fuj4, F::lahey, true, false, "This is not a Lahey file"},
      {"Lahey 4, quick Lahey", lah4, F::lahey, true, true, ""},
      {"Lahey 100, quick Lahey", lah100, F::lahey, true, false, "This is not a Lahey file"},
      {"Lahey file, quick 4-byte", lah4, F::four_byte, true, false, "This is not a Fujitsu file"},
      {"4-byte 4, quick 4-byte", fuj4, F::four_byte, true, true, ""},
      {"4-byte 100, quick 4-byte", fuj100, F::four_byte, true, false, "This is not a Fujitsu file"},
      {"4-byte file, full Lahey", fuj100, F::lahey, false, false, "This is not a Lahey file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = copy(c.in, c.rd, c.quick, F::four_byte, nullptr);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.reason.trimmed(), c.reason);
  }
}

TEST_F(Convert, DamagedFiles) {
  using F = kq_convert::Framing;
  const Bytes good_lah = lahey_file({lahey_cases()[4]});   // FD 91 01 <100> 01 99
  const Bytes good_fuj = four_byte_file({lahey_cases()[4]});
  struct Case {
    const char* what;
    Bytes in;
    F rd;
    bool stops;          // the run ends with the end-of-file report
    const char* reason;  // otherwise: result false with this reason
  } cases[] = {
      {"Lahey trailer value off by one", good_lah.substr(0, good_lah.size() - 1) + hex({0x9D}), F::lahey, false,
       "This is not a Lahey file"},
      {"Lahey trailer size bits wrong", good_lah.substr(0, good_lah.size() - 1) + hex({0x98}), F::lahey, false,
       "This is not a Lahey file"},
      {"4-byte trailer differs", good_fuj.substr(0, good_fuj.size() - 4) + le32(99), F::four_byte, false,
       "This is not a Fujitsu file"},
      {"Lahey data cut off", good_lah.substr(0, 50), F::lahey, true, ""},
      {"Lahey trailer cut off", good_lah.substr(0, good_lah.size() - 1), F::lahey, true, ""},
      {"Lahey header cut off", hex({0xFD, 0x91}), F::lahey, true, ""},
      {"4-byte data cut off", good_fuj.substr(0, 40), F::four_byte, true, ""},
      {"4-byte length cut off", good_fuj + hex({0x04, 0x00}), F::four_byte, true, ""},
      {"4-byte trailer missing", good_fuj.substr(0, good_fuj.size() - 4), F::four_byte, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cap.terminal.clear();
    test_support::fresh_run_state();
    if (c.stops) {
      EXPECT_EQ(status_of([&] { copy(c.in, c.rd, false, F::four_byte, nullptr); }), 1);
      EXPECT_NE(said().find("END OF FILE DURING READ"), std::string::npos) << said();
    } else {
      Bytes out;
      auto r = copy(c.in, c.rd, false, c.rd == F::lahey ? F::four_byte : F::lahey, &out);
      EXPECT_FALSE(r.result);
      EXPECT_EQ(r.reason.trimmed(), c.reason);
    }
  }
}

TEST_F(Convert, FileCopiesBothWays) {
  const auto& recs = lahey_cases();
  const std::string lah = dir.file("in.lah"), fuj = dir.file("out.fuj"), back = dir.file("back.lah");
  make_file(lah, lahey_file(recs));
  make_file(fuj, "an older version, replaced");
  bool doneok = false, result = false;
  ErrorText e;
  kqtclf("lah", lah, "fuj", fuj, false, doneok, result, e);
  EXPECT_TRUE(doneok);
  EXPECT_TRUE(result);
  EXPECT_EQ(file_bytes(fuj), four_byte_file(recs));
  kqtclf("fuj", fuj, "lah", back, false, doneok, result, e);
  EXPECT_TRUE(result);
  EXPECT_EQ(file_bytes(back), lahey_file(recs));
  EXPECT_EQ(file_bytes(lah), lahey_file(recs));  // the input is untouched
  EXPECT_TRUE(cap.terminal.empty());
  // Every unit went back and no file stays connected.
  for (std::size_t i = 1; i <= static_cast<std::size_t>(kqbas1_variables::mmaxun); ++i)
    EXPECT_FALSE(kqbas1_variables::unitalloc[i]);
  EXPECT_FALSE(fio::inquire_file(lah).opened);
  EXPECT_FALSE(fio::inquire_file(fuj).opened);
}

TEST_F(Convert, FileCopyMessages) {
  bool doneok = false, result = true;
  ErrorText e;
  kqtclf("lah", dir.file("missing"), "fuj", dir.file("out"), false, doneok, result, e);
  EXPECT_TRUE(doneok);
  EXPECT_FALSE(result);
  EXPECT_NE(said().find("Unable to open old file"), std::string::npos);
  EXPECT_FALSE(platform::file_exists(dir.file("out")));

  cap.terminal.clear();
  make_file(dir.file("empty"), "");
  kqtclf("lah", dir.file("empty"), "fuj", dir.file("out"), false, doneok, result, e);
  EXPECT_FALSE(result);
  // The reason is written with its 80 characters, then the full stop.
  EXPECT_NE(said().find("This is an empty file" + std::string(59, ' ') + "."), std::string::npos) << said();
  EXPECT_TRUE(platform::file_exists(dir.file("out")));  // a started output stays

  cap.terminal.clear();
  make_file(dir.file("x.lah"), lahey_file({lahey_cases()[1]}));
  kqtclf("lah", dir.file("x.lah"), "fuj", dir.file("no/such/dir/out"), false, doneok, result, e);
  EXPECT_FALSE(result);
  EXPECT_NE(said().find("Unable to open new file"), std::string::npos);

  cap.terminal.clear();
  kqtclf("lah", dir.file("missing"), "fuj", dir.file("out"), true, doneok, result, e);
  EXPECT_TRUE(cap.terminal.empty());  // silent
}

TEST_F(Convert, UnknownCodesStop) {
  bool doneok = false, result = false;
  ErrorText e;
  EXPECT_EQ(status_of([&] { kqtclf("xyz", dir.file("a"), "   ", " ", true, doneok, result, e); }), 4);
  EXPECT_NE(said().find("E-Unexpected RDFLTP"), std::string::npos);
  test_support::fresh_run_state();
  EXPECT_EQ(status_of([&] { kqtclf("lah", dir.file("a"), "laq", dir.file("b"), true, doneok, result, e); }), 4);
  EXPECT_NE(said().find("E-Unexpected WRFLTP"), std::string::npos);
}

// Every failing write of the output, counted from the first: the run ends with the write-error
// report, never with a wrong result.
TEST_F(Convert, EveryFailingWriteEndsTheRun) {
  const auto& recs = lahey_cases();
  const std::string lah = dir.file("in.lah"), fuj = dir.file("out.fuj");
  make_file(lah, lahey_file(recs));
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    test_support::fresh_run_state();
    default_flags();
    fio::testing::reset();
    cap.terminal.clear();
    fio::testing::fail_operations(fio::testing::Op::write, n);
    bool doneok = false, result = false;
    ErrorText e;
    const int status = status_of([&] { kqtclf("lah", lah, "fuj", fuj, true, doneok, result, e); });
    fio::testing::fail_operations(fio::testing::Op::write, 0);
    if (status == -1) {
      EXPECT_TRUE(result);
      EXPECT_EQ(file_bytes(fuj), four_byte_file(recs));
      EXPECT_GT(n, 3 * static_cast<int>(recs.size()) - 1);
      break;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(said().find("E-WRITE ERROR"), std::string::npos);
    ASSERT_LT(n, 100);
  }
}

TEST_F(Convert, TemporaryNames) {
  FixedText<512> name;
  ErrorText e;
  kqlahtmn(".tmg", std::span<char>(name.data(), name.size()), e);
  const std::regex form(std::regex_replace(dir.path(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                        R"(/kq[0-9]{19}\.tmg)");
  EXPECT_TRUE(std::regex_match(name.trim_str(), form)) << name.trim_str();
  EXPECT_FALSE(platform::file_exists(name.trimmed()));  // the probe file is gone again
  // TEMP is read once per run.
  ::setenv("TEMP", "/somewhere/else", 1);
  FixedText<512> second;
  kqlahtmn(".tmg", std::span<char>(second.data(), second.size()), e);
  EXPECT_TRUE(std::regex_match(second.trim_str(), form));
  EXPECT_NE(name, second);
  // Unset: the current directory.
  kq_convert::reset_for_tests();
  ::unsetenv("TEMP");
  kqlahtmn(".tmg", std::span<char>(name.data(), name.size()), e);
  EXPECT_TRUE(std::regex_match(name.trim_str(), std::regex(R"(\./kq[0-9]{19}\.tmg)"))) << name.trim_str();
}

TEST_F(Convert, FramingTestOfTheOpeners) {
  const std::string lah = dir.file("a.har"), fuj = dir.file("b.har");
  make_file(lah, lahey_file({lahey_cases()[1], lahey_cases()[4]}));
  make_file(fuj, four_byte_file({lahey_cases()[1], lahey_cases()[4]}));
  ErrorText e;
  std::int32_t omess = 0;
  kqlahtbf(lah, omess, e);
  EXPECT_EQ(omess, 0);  // TLF off
  kqstlf(true, e);
  kqlahtbf(lah, omess, e);
  EXPECT_EQ(omess, 22);
  omess = 0;
  kqlahtbf(fuj, omess, e);
  EXPECT_EQ(omess, 0);
  EXPECT_TRUE(cap.terminal.empty());
}

TEST_F(Convert, OpeningAnOtherFramingFileFailsWithItsReason) {
  const std::string lah = dir.file("a.bin"), fuj = dir.file("b.bin");
  make_file(lah, lahey_file({lahey_cases()[1], lahey_cases()[4]}));
  make_file(fuj, four_byte_file({lahey_cases()[1], lahey_cases()[4]}));
  ErrorText e;
  kqstlf(true, e);
  std::int32_t unit = 0, acrecl = 0;
  kqunit("new", unit, e);
  bool ok = true;
  opseq(unit, lah, "old", "unformatted", 0, acrecl, ok, e);
  EXPECT_FALSE(ok);
  EXPECT_EQ(oseq.omess, 22);
  opseq(unit, fuj, "old", "unformatted", 0, acrecl, ok, e);
  EXPECT_TRUE(ok);
  clfile(unit, "keep", e);
}

TEST_F(Convert, ConversionWhenTheSettingsAskForIt) {
  const auto recs = std::vector<LaheyCase>{lahey_cases()[1], lahey_cases()[4]};
  const std::string lah = dir.file("a.har"), fuj = dir.file("b.har");
  make_file(lah, lahey_file(recs));
  make_file(fuj, four_byte_file(recs));
  ErrorText e;
  FixedText<512> convnm;
  bool isconv = true;
  kqcvbf(lah, isconv, std::span<char>(convnm.data(), convnm.size()), e);  // CLF "n"
  EXPECT_FALSE(isconv);
  EXPECT_EQ(convnm, lah);

  kqsclf(true, true, e);  // "Y": convert and echo
  kqcvbf(fuj, isconv, std::span<char>(convnm.data(), convnm.size()), e);
  EXPECT_FALSE(isconv);
  EXPECT_EQ(convnm, fuj);
  kqcvbf(lah, isconv, std::span<char>(convnm.data(), convnm.size()), e);
  EXPECT_TRUE(isconv);
  EXPECT_NE(convnm, lah);
  EXPECT_EQ(file_bytes(convnm.trim_str()), four_byte_file(recs));
  EXPECT_EQ(file_bytes(lah), lahey_file(recs));
  const std::string text = said();
  EXPECT_EQ(text.rfind(" [Converted Lahey file", 0), 0u) << text;
  EXPECT_NE(text.find("\"" + lah + "\""), std::string::npos) << text;
  EXPECT_NE(text.find("to Fujitsu file"), std::string::npos) << text;
  const std::string tail = std::string(1, '"').append(convnm.trimmed()).append("\".]");
  EXPECT_NE(text.find(tail), std::string::npos) << text;

  FixedText<8> too_short;
  test_support::fresh_run_state();
  EXPECT_EQ(status_of([&] { kqcvbf(lah, isconv, std::span<char>(too_short.data(), too_short.size()), e); }), 4);
  EXPECT_NE(said().find("E-CONVNM not long enough"), std::string::npos);
}

}  // namespace

namespace {
TEST_F(Convert, NoTemporaryNameStopsTheRun) {
  ::setenv("TEMP", dir.file("not-there").c_str(), 1);
  FixedText<512> name;
  ErrorText e;
  EXPECT_EQ(status_of([&] { kqlahtmn(".tmg", std::span<char>(name.data(), name.size()), e); }), 1);
  const std::string text = said();
  EXPECT_NE(text.find("%% Unable to find a suitable name to use when"), std::string::npos) << text;
  EXPECT_NE(text.find("[At present, it seems that TEMP points to"), std::string::npos) << text;
  EXPECT_NE(text.find(dir.file("not-there") + "]"), std::string::npos) << text;
  EXPECT_NE(text.find("E-Cannot find new temporary file name"), std::string::npos) << text;
}
}  // namespace

namespace {
// A folder that makes no new file (full, out of inodes, not writable) refuses every trial name alike:
// the search stops at the first refusal, with a line naming the file and the system's reason before
// the stop's own "E-Cannot find new temporary file name", instead of trying 999999 names. Only a
// name another file holds is passed over. (The opens are refused 50 times, then made: a search that
// passes over a refusal ends with a name.)
TEST_F(Convert, AFolderThatMakesNoFileStopsTheNameSearchWithTheReason) {
  for (const int error : {ENOSPC, EDQUOT, EIO, EACCES, EROFS}) {
    SCOPED_TRACE(error);
    test_support::fresh_run_state();
    default_flags();
    fio::testing::reset();
    kq_convert::reset_for_tests();
    cap.terminal.clear();
    fio::testing::fail_operations(fio::testing::Op::open, 1, 50, error);
    FixedText<512> name;
    ErrorText e;
    EXPECT_EQ(status_of([&] { kqlahtmn(".tmg", std::span<char>(name.data(), name.size()), e); }), 1);
    EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::open), 1);
    fio::testing::fail_operations(fio::testing::Op::open, 0);
    const std::string text = said();
    const std::string reason = std::strerror(error);
    EXPECT_NE(text.find("%% Cannot create temporary file \"" + dir.path() + "/kq"), std::string::npos) << text;
    EXPECT_NE(text.find(".tmg\": " + reason + "."), std::string::npos) << text;
    EXPECT_NE(text.find("E-Cannot find new temporary file name"), std::string::npos) << text;
    EXPECT_EQ(text.find("E-Cannot create"), std::string::npos) << text;
  }
  // A name another file holds is passed over: the next one is taken.
  test_support::fresh_run_state();
  default_flags();
  fio::testing::reset();
  fio::testing::fail_operations(fio::testing::Op::open, 1, 3, EEXIST);
  FixedText<512> name;
  ErrorText e;
  EXPECT_EQ(status_of([&] { kqlahtmn(".tmg", std::span<char>(name.data(), name.size()), e); }), -1);
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::open), 3);
  EXPECT_FALSE(name.blank());
}
}  // namespace

namespace {
// A folder that takes no deletion (append-only) keeps each trial file the search makes: the search
// stops at the first, with a line naming the file and the system's reason and the line that says it
// is left in place, then the stop's own "E-Cannot find new temporary file name" (status 1), as when
// no name is found. Before, it went on in silence, each name tried leaving its file (up to 999999).
// (The deletions are refused 50 times, then made: a search that passes over a refusal ends with a
// name.)
TEST_F(Convert, AFolderThatTakesNoDeletionStopsTheNameSearchAndSaysTheFileIsLeft) {
  fio::testing::fail_operations(fio::testing::Op::delete_on_close, 1, 50, EPERM);
  FixedText<512> name;
  ErrorText e;
  EXPECT_EQ(status_of([&] { kqlahtmn(".taxs", std::span<char>(name.data(), name.size()), e); }), 1);
  EXPECT_EQ(fio::testing::failures_injected(fio::testing::Op::delete_on_close), 1);
  fio::testing::fail_operations(fio::testing::Op::delete_on_close, 0);
  const std::string text = said();
  const std::smatch found = [&] {
    std::smatch m;
    std::regex_search(text, m, std::regex("%% Cannot delete temporary file \"([^\"]*)\": ([^\n]*)\\."));
    return m;
  }();
  ASSERT_EQ(found.size(), 3u) << text;
  const std::string trial = found[1];
  EXPECT_TRUE(trial.starts_with(dir.path() + "/kq") && trial.ends_with(".taxs")) << trial;
  EXPECT_EQ(found[2], std::strerror(EPERM));
  EXPECT_NE(text.find(" (The file '" + trial + "' could not be deleted and is left in place: remove it by hand.)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("E-Cannot find new temporary file name"), std::string::npos) << text;
  // The one trial file is there, and no other.
  EXPECT_TRUE(platform::file_exists(trial));
  int trials = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    trials += entry.path().extension() == ".taxs" ? 1 : 0;
  EXPECT_EQ(trials, 1);
}
}  // namespace
