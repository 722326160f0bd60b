// Records written straight from the caller's array: each a small head, values in place and the trailing length.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "har/read_write_error_handler.hpp"
#include "har/record_stream.hpp"

namespace har_blocks {

// Builds framed records [length][head][values][length] whose values stay in the caller's memory,
// and writes up to `batch` records at a time as one gathered write (no copy of the values). The
// memory given to values() must stay unchanged until finish().
class GatheredRecords {
 public:
  static constexpr std::size_t max_head = 36;  // head bytes after the leading length

  GatheredRecords(har_io::ByteStream& s, std::string_view caller, std::size_t batch = 128)
      : s_(s), caller_(caller), heads_(batch), tails_(batch) {}

  // Opens a record of content length len; returns where its head bytes (at most max_head) go.
  std::byte* begin(std::int32_t len, std::size_t head_bytes) {
    std::byte* h = heads_[n_].data();
    std::memcpy(h, &len, 4);
    std::memcpy(tails_[n_].data(), &len, 4);
    pieces_.emplace_back(h, 4 + head_bytes);
    ++records_;
    return h + 4;
  }
  // Values of the open record, straight from memory.
  void values(const void* p, std::size_t bytes) { pieces_.emplace_back(static_cast<const std::byte*>(p), bytes); }
  // Closes the open record; a full batch goes out.
  void end() {
    pieces_.emplace_back(tails_[n_].data(), 4);
    if (++n_ == heads_.size()) flush();
  }
  // Writes what is left.
  void finish() {
    if (!pieces_.empty()) flush();
  }

 private:
  void flush() {
    read_write_error_handler::check_write(caller_, records_, s_.write_gather(pieces_));
    pieces_.clear();
    n_ = 0;
  }
  har_io::ByteStream& s_;
  std::string_view caller_;
  std::vector<std::array<std::byte, 4 + max_head>> heads_;
  std::vector<std::array<std::byte, 4>> tails_;
  std::vector<std::span<const std::byte>> pieces_;
  std::size_t n_ = 0;        // records in the batch
  std::int32_t records_ = 0; // records so far, the line of a write failure
};

// Runs of at least this many values are written from the caller's array as they are.
inline constexpr std::int64_t gather_run = 1024;

}  // namespace har_blocks
