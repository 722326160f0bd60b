// Byte streams under the header array engine (a file unit or a memory buffer) and the record framing.
#pragma once

// Every record of a header array file is framed by its content length (int4, little-endian):
//   [L][L content bytes][L]
// The engine reads and writes the two length fields itself at byte positions (stream access).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace har_io {

// Status of a transfer: 0 success, -1 end of the data, positive an error.
inline constexpr int ios_end = -1;

// A positioned byte stream; positions count from 1.
class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Reads exactly out.size() bytes at the current position; ios_end when fewer remain.
  virtual int read(std::span<std::byte> out) = 0;
  // Writes the bytes at the current position.
  virtual int write(std::span<const std::byte> in) = 0;
  // Writes the pieces one after another at the current position (by default one write each).
  virtual int write_gather(std::span<const std::span<const std::byte>> pieces) {
    for (const auto& p : pieces)
      if (int ios = write(p)) return ios;
    return 0;
  }
  // Bytes from the current position to the end of the data.
  virtual std::int64_t remaining() = 0;
  // The current position.
  virtual std::int64_t position() = 0;
  // Moves to a position (1 = the first byte).
  virtual int seek(std::int64_t pos) = 0;
};

// A stream over a byte buffer of its own: what the tests and the block codecs use without a file.
class MemoryStream final : public ByteStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}
  int read(std::span<std::byte> out) override;
  int write(std::span<const std::byte> in) override;
  std::int64_t remaining() override { return static_cast<std::int64_t>(bytes_.size() - pos_); }
  std::int64_t position() override { return static_cast<std::int64_t>(pos_) + 1; }
  int seek(std::int64_t pos) override;
  std::vector<std::byte>& bytes() { return bytes_; }
  const std::vector<std::byte>& bytes() const { return bytes_; }
  // Makes the n-th write from now fail (1 = the next); 0 disarms (tests of write failures).
  void fail_write(int n) { fail_write_ = n; }

 private:
  std::vector<std::byte> bytes_;
  std::size_t pos_ = 0;  // 0-based
  int fail_write_ = 0;
};

// Little-endian fields of record contents (the target machine's own order).
template <typename T>
  requires std::is_trivially_copyable_v<T>
inline T get_le(std::span<const std::byte> content, std::size_t at) {
  T v;
  std::memcpy(&v, content.data() + at, sizeof(T));
  return v;
}
template <typename T>
  requires std::is_trivially_copyable_v<T>
inline void put_le(std::vector<std::byte>& out, T v) {
  const std::size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
}
inline void put_text(std::vector<std::byte>& out, std::string_view s) {
  const std::size_t at = out.size();
  out.resize(at + s.size());
  std::memcpy(out.data() + at, s.data(), s.size());
}
inline std::string_view text_at(std::span<const std::byte> content, std::size_t at, std::size_t n) {
  return std::string_view(reinterpret_cast<const char*>(content.data()) + at, n);
}

// One record read back: its content and the two length fields.
struct RecordIn {
  int ios = 0;                      // status of the read
  std::int32_t lead = 0;            // leading length field
  std::int32_t trail = 0;           // trailing length field (lead when it could not be read)
  std::vector<std::byte> content;   // the lead bytes of content
  // The first n content bytes as text (fewer when the record is shorter): the blank field.
  std::string_view lead_text(std::size_t n) const {
    return text_at(content, 0, n < content.size() ? n : content.size());
  }
};

// Reads the next record. A negative leading length leaves ios 0 and no content (the caller reports
// it); a length beyond the end of the data gives ios_end without reading it.
void read_record(ByteStream& s, RecordIn& rec);

// Starts a record in out: room for the leading length, which finish_record fills in.
inline void begin_record(std::vector<std::byte>& out) {
  out.clear();
  put_le<std::int32_t>(out, 0);
}
// Fills in the leading length and appends the trailing one; returns the content length.
std::int32_t finish_record(std::vector<std::byte>& out);
// Writes a record built with begin_record/finish_record in one write.
inline int write_record(ByteStream& s, const std::vector<std::byte>& out) { return s.write(out); }

}  // namespace har_io
