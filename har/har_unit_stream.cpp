// The header array engine's file access through the record I/O layer (stream access at byte positions).
#include "har/har_unit_stream.hpp"

#include <algorithm>

#include "base/fio/fio.hpp"

namespace har_io {

// A negative size from the inquiry counts as 0.
UnitStream::UnitStream(std::int32_t unit) : unit_(unit), size_(std::max<std::int64_t>(0, fio::inquire_unit(unit).size)) {}

int UnitStream::read(std::span<std::byte> out) {
  // Position 0 stands for the unit's current position.
  const int ios = fio::read_stream(unit_, 0, out);
  return ios == fio::iostat_end ? ios_end : ios;
}

int UnitStream::write(std::span<const std::byte> in) {
  const int ios = fio::write_stream(unit_, 0, in);
  // Positions count from 1, so position() - 1 is the last byte written; overwriting bytes 11 to 18
  // of a 100-byte file leaves the size at 100.
  if (ios == 0) size_ = std::max(size_, position() - 1);
  return ios;
}

int UnitStream::write_gather(std::span<const std::span<const std::byte>> pieces) {
  const int ios = fio::write_stream_gather(unit_, pieces);
  if (ios == 0) size_ = std::max(size_, position() - 1);
  return ios;
}

// The byte at the position itself still counts: in a 100-byte file position 1 gives 100 and
// position 101 gives 0.
std::int64_t UnitStream::remaining() { return std::max<std::int64_t>(0, size_ - position() + 1); }

std::int64_t UnitStream::position() { return fio::stream_position(unit_); }

// An empty read at pos moves the unit without transferring bytes.
int UnitStream::seek(std::int64_t pos) { return fio::read_stream(unit_, pos, std::span<std::byte>()); }

}  // namespace har_io
