// Byte streams of the header array engine: the memory stream and the record framing.
#include "har/record_stream.hpp"

#include <algorithm>

namespace har_io {

int MemoryStream::read(std::span<std::byte> out) {
  if (out.size() > bytes_.size() - pos_) {
    pos_ = bytes_.size();
    return ios_end;
  }
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), out.size(), out.begin());
  pos_ += out.size();
  return 0;
}

int MemoryStream::write(std::span<const std::byte> in) {
  if (fail_write_ > 0 && --fail_write_ == 0) return 5;  // as an I/O error status
  // At the end the bytes are appended (no zero fill first); elsewhere they overwrite, then append.
  const std::size_t over = std::min(in.size(), bytes_.size() - pos_);
  std::copy_n(in.begin(), over, bytes_.begin() + static_cast<std::ptrdiff_t>(pos_));
  bytes_.insert(bytes_.end(), in.begin() + static_cast<std::ptrdiff_t>(over), in.end());
  pos_ += in.size();
  return 0;
}

int MemoryStream::seek(std::int64_t pos) {
  if (pos < 1 || pos > static_cast<std::int64_t>(bytes_.size()) + 1) return 5002;
  pos_ = static_cast<std::size_t>(pos - 1);
  return 0;
}

void read_record(ByteStream& s, RecordIn& rec) {
  rec.content.clear();
  rec.lead = rec.trail = 0;
  std::byte len[4];
  rec.ios = s.read(len);
  if (rec.ios != 0) return;
  std::memcpy(&rec.lead, len, 4);
  rec.trail = rec.lead;
  if (rec.lead < 0) return;
  // A length that runs past the end of the data cannot be a whole record: end of file.
  if (static_cast<std::int64_t>(rec.lead) + 4 > s.remaining()) {
    rec.ios = ios_end;
    return;
  }
  // The contents and the trailing length in one read: the check above leaves room for both.
  const auto n = static_cast<std::size_t>(rec.lead);
  rec.content.resize(n + 4);
  rec.ios = s.read(rec.content);
  if (rec.ios == 0) std::memcpy(&rec.trail, rec.content.data() + n, 4);
  rec.content.resize(n);
}

std::int32_t finish_record(std::vector<std::byte>& out) {
  const std::int32_t len = static_cast<std::int32_t>(out.size() - 4);
  std::memcpy(out.data(), &len, 4);
  put_le<std::int32_t>(out, len);
  return len;
}

}  // namespace har_io
