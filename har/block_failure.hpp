// Shared pieces of the data-block readers and writers: abandoning a block after a reported error.
#pragma once

#include <cstring>

#include <cstdint>
#include <string_view>
#include <vector>

#include "har/read_write_error_handler.hpp"
#include "har/record_stream.hpp"

namespace har_blocks {

// Thrown when a check has reported a failure and the run goes on (a special error handling is
// active): the routine stops handling the block, restarts its walk and returns.
struct block_abandoned {};

// check_data that abandons the block when the fact does not hold.
inline void require(std::string_view caller, std::int32_t line, bool holds, std::string_view errmes) {
  if (holds) return;
  read_write_error_handler::check_data(caller, line, false, errmes);
  throw block_abandoned{};
}

// The fixed head of a data record's contents: 8 blanks, records left, count, first ordinal (int8 each).
inline constexpr std::int32_t data_head_bytes = 32;

// Reads the next record and checks its framing, its blanks field of nblank bytes and that it holds
// at least min_len content bytes; the caller checks the length against the counts.
inline void read_checked_record(har_io::ByteStream& s, har_io::RecordIn& rec, std::string_view caller, std::int32_t line,
                                std::size_t nblank, std::int32_t min_len) {
  har_io::read_record(s, rec);
  require(caller, line, rec.ios != 0 || rec.lead >= 0, read_write_error_handler::msg_bad_length);
  read_write_error_handler::check_read(caller, line, rec.ios, rec.lead, rec.trail, rec.lead_text(nblank));
  if (rec.ios != 0 || rec.lead != rec.trail) throw block_abandoned{};
  require(caller, line, rec.lead >= min_len, read_write_error_handler::msg_count);
}

// Reads the next version-3 data record (8 blanks and the fixed head).
inline void read_data_record(har_io::ByteStream& s, har_io::RecordIn& rec, std::string_view caller, std::int32_t line) {
  read_checked_record(s, rec, caller, line, 8, data_head_bytes);
}

// A version-1 record under construction: four blanks, then the fields; written with its check.
class V1Record {
 public:
  V1Record& start() {
    har_io::begin_record(b_);
    har_io::put_text(b_, "    ");
    return *this;
  }
  template <typename T>
  V1Record& put(T v) {
    har_io::put_le<T>(b_, v);
    return *this;
  }
  // Appends n values from src, stride st, in their 4-byte little-endian form.
  template <typename T>
  V1Record& put_values(const T* src, std::int64_t st, std::int64_t n) {
    if (n <= 0) return *this;  // src may be null then
    const std::size_t at = b_.size();
    b_.resize(at + static_cast<std::size_t>(n) * sizeof(T));
    std::byte* dst = b_.data() + at;
    if (st == 1) {
      std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(T));
    } else {
      for (std::int64_t j = 0; j < n; ++j) std::memcpy(dst + j * static_cast<std::int64_t>(sizeof(T)), src + j * st, sizeof(T));
    }
    return *this;
  }
  V1Record& text(std::string_view t) {
    har_io::put_text(b_, t);
    return *this;
  }
  // Frames and writes the record; returns its length.
  std::int32_t write(har_io::ByteStream& s, std::string_view caller, int line) {
    const std::int32_t len = har_io::finish_record(b_);
    read_write_error_handler::check_write(caller, line, har_io::write_record(s, b_));
    return len;
  }

 private:
  std::vector<std::byte> b_;
};

// Records left, count and first ordinal of a data record read.
inline std::int64_t records_left(const har_io::RecordIn& rec) { return har_io::get_le<std::int64_t>(rec.content, 8); }
inline std::int64_t record_count(const har_io::RecordIn& rec) { return har_io::get_le<std::int64_t>(rec.content, 16); }

// True when n >= 0 and the record length is exactly 32 + n * per_item + extra.
inline bool length_fits(std::int32_t lead, std::int64_t n, std::int64_t per_item) {
  if (n < 0) return false;
  const std::int64_t room = lead - data_head_bytes;
  return per_item == 0 ? room == 0 : n <= room / per_item && n * per_item == room;
}

// Writes the fixed head of a data record into out at its place after the leading length.
inline void put_data_head(std::byte* at, std::int64_t nrec, std::int64_t n, std::int64_t first) {
  std::memset(at, ' ', 8);
  std::memcpy(at + 8, &nrec, 8);
  std::memcpy(at + 16, &n, 8);
  std::memcpy(at + 24, &first, 8);
}

}  // namespace har_blocks
