// The record framing read back: the leading and trailing lengths and the contents, and what a cut or
// damaged frame gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "har/read_write_error_handler.hpp"
#include "har/record_stream.hpp"

namespace {

// Builds record frames in memory, reads them with har_io::read_record, and checks that the error
// texts of read_write_error_handler follow each setting. A frame is a 4-byte length, the contents
// and the length again. bytes_of writes the first number, the text and then the remaining numbers,
// so a case can give lengths that disagree with the text or leave the trailing one out. The list
// must hold at least one number, as the first is taken without a check. The error texts are shared
// state, so their test resets them at both ends.
std::vector<std::byte> bytes_of(std::initializer_list<std::int32_t> lengths_and_text, std::string_view text = "") {
  std::vector<std::byte> out;
  auto put = [&](std::int32_t v) {
    std::byte b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
  };
  auto it = lengths_and_text.begin();
  put(*it++);
  for (const char c : text) out.push_back(static_cast<std::byte>(c));
  for (; it != lengths_and_text.end(); ++it) put(*it);
  return out;
}

std::string text_of(const har_io::RecordIn& r) {
  return std::string(reinterpret_cast<const char*>(r.content.data()), r.content.size());
}

// Positions count from 1: five characters take 4 + 5 + 4 = 13 bytes, so the next read starts at
// 14. Where no trailing length can be read, trail is expected to equal lead, as in the cut record
// (4, 4) and the negative one (-6, -6).
TEST(RecordStream, FramesReadBack) {
  struct Case {
    const char* what;
    std::vector<std::byte> file;
    int ios;
    std::int32_t lead, trail;
    std::string content;
    std::int64_t position_after;  // where the next read starts (0: not checked)
  } cases[] = {
      {"a whole record", bytes_of({5, 5}, "ABCDE"), 0, 5, 5, "ABCDE", 14},
      {"an empty record", bytes_of({0, 0}), 0, 0, 0, "", 9},
      {"the trailing length differs", bytes_of({3, 4}, "XYZ"), 0, 3, 4, "XYZ", 12},
      {"two records: the first", [] {
         auto a = bytes_of({2, 2}, "AB");
         auto b = bytes_of({1, 1}, "C");
         a.insert(a.end(), b.begin(), b.end());
         return a;
       }(),
       0, 2, 2, "AB", 11},
      {"cut in the trailing length", [] {
         auto a = bytes_of({4, 4}, "ABCD");
         a.pop_back();
         return a;
       }(),
       har_io::ios_end, 4, 4, "", 0},
      {"a length past the end", bytes_of({9}, "ABC"), har_io::ios_end, 9, 9, "", 0},
      {"a negative length", bytes_of({-6}), 0, -6, -6, "", 0},
      {"cut in the leading length", std::vector<std::byte>(3, std::byte{1}), har_io::ios_end, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    har_io::MemoryStream s(c.file);
    har_io::RecordIn r;
    har_io::read_record(s, r);
    EXPECT_EQ(r.ios, c.ios);
    EXPECT_EQ(r.lead, c.lead);
    EXPECT_EQ(r.trail, c.trail);
    // After a failed read only the status and the two lengths are fixed, not the contents.
    if (c.ios == 0) {
      EXPECT_EQ(text_of(r), c.content);
    }
    if (c.position_after > 0) {
      EXPECT_EQ(s.position(), c.position_after);
    }
  }
}

// The read reports' file and header texts follow every setting, also when one is the last one's
// text with a character more or less, or was put in place from elsewhere.
TEST(RecordStream, ErrorTextsFollowTheLastFileAndHeader) {
  namespace rw = read_write_error_handler;
  rw::reset_for_tests();
  struct Step {
    const char* file;
    const char* header;
    const char* file_text;
    const char* header_text;
  } steps[] = {
      {"/tmp/a.har", "ABCD", "\"/tmp/a.har\"", "\"ABCD\""},
      {"/tmp/a.har", "ABCD", "\"/tmp/a.har\"", "\"ABCD\""},
      {"/tmp/a.har  ", "ABC ", "\"/tmp/a.har\"", "\"ABC\""},
      {"/tmp/a.ha", "ABCDE", "\"/tmp/a.ha\"", "\"ABCDE\""},
      {"\"/tmp/a.ha\"", "", "\"\"/tmp/a.ha\"\"", "\"\""},
      {"/tmp/b.har", "ABCD", "\"/tmp/b.har\"", "\"ABCD\""},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.file);
    rw::set_error_text(st.file, st.header);
    EXPECT_EQ(rw::filename.view(), st.file_text);
    EXPECT_EQ(rw::headname.view(), st.header_text);
  }
  // Both texts are changed without set_error_text, which then gets the same arguments as in the
  // last step. Skipping the work because the arguments are unchanged would leave "other" in place.
  rw::filename = m_str::str("other");
  rw::headname = m_str::str("\"ABCD");
  rw::set_error_text("/tmp/b.har", "ABCD");
  EXPECT_EQ(rw::filename.view(), "\"/tmp/b.har\"");
  EXPECT_EQ(rw::headname.view(), "\"ABCD\"");
  rw::reset_for_tests();
  rw::set_error_text("", "");
  EXPECT_EQ(rw::filename.view(), "\"\"");
  rw::reset_for_tests();
}

}  // namespace
