// Conversion of unformatted files between the Lahey record framing and the 4-byte framing: the record
// copier, its framing tests, and the temporary converted copies that the file openers open instead.
//
// Byte layouts (all integers little-endian):
//   4-byte framing ("fuj"): per record  [L: int32][L data bytes][L: int32]; no leading byte.
//   Lahey framing ("lah"):  the file begins with one byte FD (253); per record
//       header  H = 4*L + n in n+1 bytes, lowest byte first; n (0..3) sits in the two low bits of
//               the first byte: n = 0 for L <= 63, 1 for L <= 16383, 2 for L <= 4194303, else 3;
//       data    L bytes;
//       trailer T = L + n + 1 coded the same way with its own size m (chosen from T), but written
//               highest byte first, so the byte holding m comes last.
//   Example: one record of 4 bytes is FD 10 d d d d 14; of 100 bytes FD 91 01 <100 bytes> 01 99.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace kq_convert {

enum class Framing { lahey, four_byte };
inline constexpr std::uint8_t lahey_file_mark = 0xFD;

// Byte reads of the record copier. read fills all of bytes and returns 0, -1 when the file ends
// first, or another status for a failure.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  virtual int read(std::span<std::byte> bytes) = 0;
  virtual int rewind() = 0;
  // Bytes from the current position to the end, -1 when unknown.
  virtual std::int64_t bytes_left() = 0;
  // The unit named in error reports.
  virtual std::int32_t unit() const = 0;
};

// Byte writes of the record copier: 0 or a failure status.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  virtual int write(std::span<const std::byte> bytes) = 0;
  virtual std::int32_t unit() const = 0;
};

// Reads from bytes held in memory.
class MemoryInput final : public ByteInput {
 public:
  explicit MemoryInput(std::vector<std::byte> bytes, std::int32_t unit = 0) : bytes_(std::move(bytes)), unit_(unit) {}
  int read(std::span<std::byte> bytes) override;
  int rewind() override {
    pos_ = 0;
    return 0;
  }
  std::int64_t bytes_left() override { return static_cast<std::int64_t>(bytes_.size() - pos_); }
  std::int32_t unit() const override { return unit_; }

 private:
  std::vector<std::byte> bytes_;
  std::size_t pos_ = 0;
  std::int32_t unit_;
};

// Collects the bytes written.
class MemoryOutput final : public ByteOutput {
 public:
  explicit MemoryOutput(std::int32_t unit = 0) : unit_(unit) {}
  int write(std::span<const std::byte> bytes) override {
    this->bytes.insert(this->bytes.end(), bytes.begin(), bytes.end());
    return 0;
  }
  std::int32_t unit() const override { return unit_; }
  std::vector<std::byte> bytes;

 private:
  std::int32_t unit_;
};

// The size code n of a Lahey length field holding value (0 to 3 extra bytes).
std::int32_t lahey_size_code(std::int64_t value);

// What a pass over the input found: result true when the whole input was read with consistent
// framing (full copy) or its first record is 4 bytes long (quick test); reason says why not.
struct CopyOutcome {
  bool result = false;
  FixedText<80> reason;
};

// Reads the input in framing rd (quick: only the first record length) and, when out is given,
// writes each record to it in framing wr (the Lahey leading byte first). A record cut off by the end
// of the input, and any failed write, stop the run with the I/O reports.
CopyOutcome copy_records(Framing rd,
                         bool quick,
                         ByteInput& in,
                         Framing wr,
                         ByteOutput* out,  // nullptr: no output
                         bool silent,
                         ErrorText& errmes);

// Empties the remembered TEMP directory (tests only).
void reset_for_tests();

}  // namespace kq_convert

// Reads one Lahey record header: its length into rlen and its size code into rl_size; eof at the end
// of the input (rlen and rl_size -1).
void get_rl(kq_convert::ByteInput& rdun,
            bool silent,
            std::int32_t& rlen,
            std::int32_t& rl_size,
            bool& eof,
            ErrorText& errmes);
// Writes one Lahey header (action "s") or trailer ("e") for the value rlen; nextra its size code.
void wr_lse(kq_convert::ByteOutput& wrun,
            std::string_view action,
            std::int32_t rlen,
            std::int32_t& nextra,
            ErrorText& errmes);

// Copies file rdflnm in framing rdfltp ("lah", "fuj"; "laq", "fuq" only test the first record) to
// wrflnm in framing wrfltp ("lah", "fuj"; blank: no output). doneok is true on every return.
void kqtclf(std::string_view rdfltp,
            std::string_view rdflnm,
            std::string_view wrfltp,
            std::string_view wrflnm,
            bool silent,
            bool& doneok,
            bool& result,
            ErrorText& errmes);
// While the TLF flag is on: omess = 22 when the file passes the quick Lahey test.
void kqlahtbf(std::string_view filnam, std::int32_t& omess, ErrorText& errmes);
// When the CLF flag asks for it, converts a file of the other framing; convnm is the name to open.
void kqcvbf(std::string_view filnam, bool& isconv, std::span<char> convnm, ErrorText& errmes);
// Converts a file of the other framing into a temporary copy in the native one.
void kqlahcvb(std::string_view filnam, bool echcon, bool& isconv, std::span<char> convnm, ErrorText& errmes);
// A fresh temporary file name in the TEMP directory (or "."): dir/kq<19 digits><suffix>.
void kqlahtmn(std::string_view suffix, std::span<char> tmpnam, ErrorText& errmes);
