// Helpers of the header array tests: hand-made records, walks over whole arrays, and catching stops.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "har/indexing_types.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/record_stream.hpp"
#include "tests/support/fresh_state.hpp"

namespace har_test {

// Builds record contents field by field, then frames them.
class Rec {
 public:
  template <typename T>
  Rec& put(T v) {
    har_io::put_le<T>(b_, v);
    return *this;
  }
  Rec& i4(std::int32_t v) { return put(v); }
  Rec& i8(std::int64_t v) { return put(v); }
  Rec& f4(float v) { return put(v); }
  Rec& f8(double v) { return put(v); }
  Rec& text(std::string_view s) {
    har_io::put_text(b_, s);
    return *this;
  }
  // The common head of a data record.
  Rec& head(std::int64_t nrec, std::int64_t n, std::int64_t first) { return text("        ").i8(nrec).i8(n).i8(first); }
  std::vector<std::byte> content() const { return b_; }
  // Framed: [L][content][L], or with other length fields.
  std::vector<std::byte> framed() const { return framed(len(), len()); }
  std::vector<std::byte> framed(std::int32_t lead, std::int32_t trail) const {
    std::vector<std::byte> out;
    har_io::put_le<std::int32_t>(out, lead);
    out.insert(out.end(), b_.begin(), b_.end());
    har_io::put_le<std::int32_t>(out, trail);
    return out;
  }
  std::int32_t len() const { return static_cast<std::int32_t>(b_.size()); }

 private:
  std::vector<std::byte> b_;
};

inline std::vector<std::byte> cat(std::initializer_list<std::vector<std::byte>> parts) {
  std::vector<std::byte> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The records of a byte sequence: (leading length, content) each; stops at damage.
struct Framed {
  std::int32_t len;
  std::vector<std::byte> content;
  template <typename T>
  T at(std::size_t off) const {
    return har_io::get_le<T>(content, off);
  }
  bool operator==(const Framed&) const = default;
};
inline std::vector<Framed> records(const std::vector<std::byte>& bytes) {
  std::vector<Framed> out;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    std::int32_t l;
    std::memcpy(&l, bytes.data() + p, 4);
    if (l < 0 || p + 8 + static_cast<std::size_t>(l) > bytes.size()) break;
    out.push_back({l, std::vector<std::byte>(bytes.begin() + static_cast<std::ptrdiff_t>(p + 4),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(p + 4 + static_cast<std::size_t>(l)))});
    p += 8 + static_cast<std::size_t>(l);
  }
  return out;
}
// The records of header name (4 characters) in the bytes of a header array file: the record of its
// name (4 bytes long) and those up to the next such record; none when the file has no such header.
inline std::vector<Framed> header_records(const std::string& file, std::string_view name) {
  std::vector<std::byte> bytes(file.size());
  std::memcpy(bytes.data(), file.data(), file.size());
  std::vector<Framed> out;
  bool in = false;
  for (Framed& r : records(bytes)) {
    if (r.len == 4) in = name.size() == 4 && std::memcmp(r.content.data(), name.data(), 4) == 0;
    if (in) out.push_back(std::move(r));
  }
  return out;
}

// A damaged block, read full or sparse, with the one message it must give.
struct Damage {
  const char* what;
  std::vector<std::byte> bytes;
  bool sparse;
  const char* message;
};

// A walk over a whole array of the given extents.
inline indexing_types::indexer_ptr whole(std::vector<std::int32_t> dims) {
  indexing_types::indexer_ptr d;
  const std::vector<std::int32_t> ones(dims.size(), 1);
  indexing_types::indexer_init(d, dims, ones, dims);
  return d;
}

// The line of a damaged block's report that names the file and the header of HarTest.
inline constexpr std::string_view test_file_line =
    " %%Error-Encountered error while reading file \"/tmp/test.har\" at header \"ABCD\"";

// Fresh run state with a capturing console; stops are caught by expect_stop.
class HarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run_state();
    read_write_error_handler::reset_for_tests();
    read_write_error_handler::set_error_text("/tmp/test.har", "ABCD");
    console::install(&cap);
  }
  void TearDown() override { console::install(nullptr); }
  // Runs f twice: the run ends with status and the message, and the report names the file and header.
  template <typename F>
  void expect_damaged(F&& f, std::string_view message, const std::string& what = "") {
    expect_stop(f, 1, message, what);
    read_write_error_handler::set_error_text("/tmp/test.har", "ABCD");
    expect_stop(f, 1, test_file_line, what + " (the file and the header named)");
  }
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
  // Runs f, expects the run to end with status and the message among the terminal lines.
  template <typename F>
  void expect_stop(F&& f, int status, std::string_view message, const std::string& what = "") {
    cap.terminal.clear();
    try {
      f();
      ADD_FAILURE() << what << ": no stop, expected " << message;
    } catch (const RunEnd& e) {
      EXPECT_EQ(e.status, status) << what << "\n" << terminal();
      EXPECT_NE(terminal().find(std::string(message)), std::string::npos) << what << "\n" << terminal();
    }
    test_support::fresh_run_state();
  }
  console::CapturingConsole cap;
};

}  // namespace har_test
