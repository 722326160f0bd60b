// The header array engine's file access: a byte stream over a unit opened with stream access.
#pragma once

#include <cstdint>

#include "har/record_stream.hpp"

namespace har_io {

// Reads and writes at the unit's current position through the record I/O layer.
class UnitStream final : public ByteStream {
 public:
  explicit UnitStream(std::int32_t unit);
  int read(std::span<std::byte> out) override;
  int write(std::span<const std::byte> in) override;
  // One write of all the pieces, straight from their memory.
  int write_gather(std::span<const std::span<const std::byte>> pieces) override;
  std::int64_t remaining() override;
  std::int64_t position() override;
  int seek(std::int64_t pos) override;
  std::int32_t unit() const { return unit_; }

 private:
  std::int32_t unit_;
  std::int64_t size_;  // the file's size, kept up to date by this stream's writes
};

}  // namespace har_io
