// Tests of closing new header array files: the duplicate-header report, each duplicate setting, the LOG text.
#include "har/new_file_close.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "har/typed_headers.hpp"
#include "tests/support/fresh_state.hpp"
#include "tests/support/units_fixture.hpp"

namespace {

std::int32_t log_unit = 0;
std::vector<std::string> log_lines;
int capture_log(std::int32_t unit, std::string_view line) {
  if (unit == log_unit) log_lines.emplace_back(line);
  return 0;
}

class CloseNew : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    start_log();
  }
  // A LOG file that takes what the terminal shows; its lines are caught on their way to it.
  void start_log() {
    log_lines.clear();
    log_unit = new_unit();
    bool ok = false;
    ErrorText e;
    opflpn(log_unit, "run" + std::to_string(log_unit) + ".log", "new", "formatted", ok, e);
    kq_output::set_unit_line_writer(&capture_log);
    kqslog(true, log_unit, "b", e);
    kqrun::kqrcon(13) = 'n';  // no echo lines between the reports
  }
  void TearDown() override {
    kq_output::set_unit_line_writer(nullptr);
    UnitsTest::TearDown();
  }
  std::string log() const {
    std::string all;
    for (const std::string& l : log_lines) all += l + "\n";
    return all;
  }
  // A new header array file with 2 x 1 real headers of the names given.
  std::int32_t new_file(const std::string& name, const std::vector<std::string>& headers) {
    const std::int32_t u = new_unit();
    bool ok = false;
    ErrorText e;
    opflpn(u, name, "new", "header", ok, e);
    EXPECT_TRUE(ok) << name;
    const std::vector<float> v{1, 2};
    for (const std::string& h : headers) putrm(u, h, v, 2, 1, 2, 1, "", e);
    return u;
  }
  // An open file whose headers repeat names apart from letter case: two files written, joined.
  std::int32_t file_with_duplicates(const std::string& name) {
    ErrorText e;
    clnwhf(new_file("first.har", {"ABCD", "XY12"}), "keep", e);
    clnwhf(new_file("second.har", {"abcd"}), "keep", e);
    make_file(name, file_bytes("first.har") + file_bytes("second.har"));
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "old", "header", ok, e);
    EXPECT_TRUE(ok);
    log_lines.clear();
    cap.terminal.clear();
    return u;
  }
  void set_dupfat(char d) {
    char occ = 'n';
    ErrorText e;
    kqdphs("s", d, occ, 0, e);
  }
  static std::int32_t warnings() {
    if (!termination::warning_count.hash_entries) return 0;
    return kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("general"), 0);
  }
};

TEST_F(CloseNew, DistinctHeadersCloseQuietly) {
  ErrorText e;
  const std::int32_t u = new_file("plain.har", {"ABCD", "XY12", "ABC1"});
  log_lines.clear();
  clnwhf(u, "keep", e);
  EXPECT_TRUE(e.blank()) << e.view();
  EXPECT_EQ(log().find("WARNING"), std::string::npos) << log();
  EXPECT_TRUE(std::filesystem::exists("plain.har"));
  EXPECT_FALSE(kqbas1_procedures::getkqishafile(u));
  // A file thrown away is not searched: status DELETE in capitals deletes it.
  const std::int32_t d = file_with_duplicates("dup.har");
  clnwhf(d, "DELETE", e);
  EXPECT_FALSE(std::filesystem::exists("dup.har"));
  EXPECT_EQ(log().find("WARNING"), std::string::npos) << log();
  // A unit that does not hold a header array file.
  EXPECT_EQ(stops([&] { clnwhf(99, "keep", e); }), 4);
}

TEST_F(CloseNew, DuplicatesUnderEachSetting) {
  struct Case {
    char dupfat;
    int status;  // -1: the run goes on
  } cases[] = {{'w', -1}, {'i', -1}, {'d', 1}, {'k', 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.dupfat));
    const std::int32_t u = file_with_duplicates(std::string("dup_") + c.dupfat + ".har");
    set_dupfat(c.dupfat);
    ErrorText e;
    const std::int32_t before = warnings();
    cap.terminal.clear();
    EXPECT_EQ(stops([&] { clnwhf(u, "keep", e); }), c.status) << [&] { std::string t; for (auto& l : cap.terminal) t += l + "\n"; return t; }();
    const std::string text = log();
    for (const char* want :
         {" %%WARNING.   This Header Array file contains two or more", "  different arrays with headers which are identical (apart",
          "   from possible differences between upper and lower case", "    letters).",
          " NOTE that a Header Array file should not contain two such",
          "  headers because results of reading data from such a file", "   are unpredictable.",
          " Details of such duplicate headers are displayed below.",
          " **** Below are details of two (or more) identical headers. ***", "   POSITION ON FILE        HEADER",
          "       1                  ABCD", "       3                  abcd",
          "**** END OF WARNING about duplicate headers.  ********",
          "(Headers above are on file '"})
      EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
    if (c.status < 0) {
      // A warned run goes on as a success: nothing left in the buffer, one warning counted, file kept.
      EXPECT_TRUE(e.blank()) << e.view();
      EXPECT_EQ(warnings(), before + 1);
      EXPECT_TRUE(std::filesystem::exists(std::string("dup_") + c.dupfat + ".har"));
      EXPECT_EQ(text.find("E-Duplicate headers"), std::string::npos);
    } else {
      EXPECT_NE(text.find("E-Duplicate headers"), std::string::npos) << text;
    }
    // The next case starts a run of its own.
    UnitsTest::TearDown();
    UnitsTest::SetUp();
    start_log();
  }
}

// The detail report of a list of names, as it reaches the terminal.
class Duphd : public UnitsTest {
 protected:
  std::string report(const std::vector<std::string>& names, bool& distinct) {
    std::vector<FixedText<40>> head(names.begin(), names.end());
    cap.terminal.clear();
    ErrorText e;
    duphd(static_cast<std::int32_t>(head.size()), static_cast<std::int32_t>(head.size()),
          std::span<const FixedText<40>>(head), distinct, e);
    EXPECT_EQ(e.trimmed(), distinct ? "" : "W-Duplicate headers");
    std::string all;
    for (const std::string& l : cap.terminal) all += std::string(trim_right(l)) + "\n";
    return all;
  }
  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }
};

TEST_F(Duphd, OneBlockPerRepeatedName) {
  bool distinct = true;
  const std::string one = report({"ABCD", "abcd", "XY12", "Abcd"}, distinct);
  EXPECT_FALSE(distinct);
  EXPECT_EQ(count(one, "Below are details"), 1u);
  EXPECT_NE(one.find("       1                  ABCD\n        2                  abcd\n        4                  Abcd\n"),
            std::string::npos)
      << one;
  EXPECT_EQ(count(one, "XY12"), 0u);
  // Two pairs: the paragraphs once, two detail blocks, one end line, one warning.
  const std::string two = report({"AAAA", "BBBB", "aaaa", "CCCC", "bbbb"}, distinct);
  EXPECT_EQ(count(two, "%%WARNING"), 1u);
  EXPECT_EQ(count(two, "Below are details"), 2u);
  EXPECT_EQ(count(two, "END OF WARNING"), 1u);
  EXPECT_EQ(kq_dict_str_int::dict_str_int_get(termination::warning_count, m_str::str("general"), 0), 2);  // one per list
  for (const std::vector<std::string>& none : {std::vector<std::string>{}, {"ONE"}, {"A1", "A2", "a3"}}) {
    EXPECT_EQ(report(none, distinct), "");
    EXPECT_TRUE(distinct);
  }
}

}  // namespace
