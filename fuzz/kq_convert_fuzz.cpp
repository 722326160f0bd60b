// Fuzz target: the record-framing converter copies bytes of any kind between the two framings.
// The first byte chooses the framing read, the quick test and the framing written.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_convert.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  fuzz_support::fresh_state();
  const std::uint8_t mode = bytes[0];
  const auto rd = (mode & 1) ? kq_convert::Framing::lahey : kq_convert::Framing::four_byte;
  const bool quick = (mode & 2) != 0;
  const auto wr = (mode & 4) ? kq_convert::Framing::lahey : kq_convert::Framing::four_byte;
  const bool write = (mode & 8) == 0;
  std::vector<std::byte> data(size - 1);
  for (std::size_t k = 1; k < size; ++k) data[k - 1] = static_cast<std::byte>(bytes[k]);
  try {
    kq_convert::MemoryInput in(std::move(data), 31);
    kq_convert::MemoryOutput out(32);
    ErrorText errmes;
    const kq_convert::CopyOutcome first = kq_convert::copy_records(rd, quick, in, wr, write ? &out : nullptr, true, errmes);
    // What was written in the other framing reads back.
    if (first.result && write && !quick) {
      kq_convert::MemoryInput back(std::move(out.bytes), 33);
      kq_convert::copy_records(wr, false, back, rd, nullptr, true, errmes);
    }
  } catch (const RunEnd&) {
    // A record cut off by the end of the input stops the run with a report.
  }
  return 0;
}
