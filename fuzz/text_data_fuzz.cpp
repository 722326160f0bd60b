// Fuzz target: a text data file of any content: each array's how-much-data statement (type and
// sizes), then its values into an array of that type of the size the statement gives (when the
// harness makes one of that size), up to four arrays; then the file again from its start as the
// shock and closure-value readers read it, a vector from the first array.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/fio/fio.hpp"
#include "base/output/file_counts.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/text/array_reader.hpp"
#include "har/text/hmd_reader.hpp"
#include "har/text/real_arrays.hpp"

namespace {

// The harness makes arrays of the size on file up to this many values (a reader's own checks are
// what the target exercises, not the harness's allocations).
constexpr std::int64_t most_values = 1 << 16;

// One array: its statement, then its values; false when nothing more can be read.
bool one_array(std::int32_t u, ErrorText& e) {
  char type = ' ';
  std::int32_t ndim = 0;
  std::array<std::int32_t, 15> sizes{};
  sizes.fill(1);
  FixedText<3> order;
  bool imeof = false, isok = false, hdfnd = false, lnfnd = false, cffnd = false, argfound = false;
  std::int32_t lenstrings = 0;
  FixedText<4> header;
  FixedText<70> lname;
  FixedText<12> csname;
  std::array<std::int32_t, 15> arg{};
  FixedText<15> arge;
  txhmdf(u, sizes, ndim, false, type, order, imeof, isok, lenstrings, hdfnd, text_out(header), lnfnd, text_out(lname),
         false, cffnd, 0, 0, TextArrayView(), text_out(csname), arg, text_out(arge), e);
  (void)argfound;
  if (imeof || !isok) return false;
  const std::int64_t n = file_counts::product(std::span<const std::int32_t>(sizes.data(), 15));
  if (n < 0 || n > most_values) return false;
  const std::int64_t room = std::max<std::int64_t>(n, 1);
  std::vector<float> r(type == 'r' ? room : 0);
  std::vector<std::int32_t> i(type == 'i' ? room : 0);
  const std::int32_t len = std::clamp(lenstrings, 1, 256);
  std::vector<char> c(type == 'c' ? static_cast<std::size_t>(room * len) : 0, ' ');
  bool doneok = false;
  rdricvtx(u, order.view(), sizes, ndim, type == 'r', static_cast<std::int64_t>(r.size()), r, false, 0, {}, type == 'i',
           static_cast<std::int64_t>(i.size()), i, type == 'c', static_cast<std::int64_t>(c.size()), len, 1, len,
           doneok, e, c);
  return doneok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz_support::fresh_state();
  ErrorText e;
  try {
    const std::int32_t u = fuzz_support::open_input("in.txt", bytes, size, "formatted");
    if (u != 0) {
      for (int k = 0; k < 4 && one_array(u, e); ++k) {
      }
      kqrew(u, e);
      std::vector<float> v(1024);
      bool doneok = false;
      rwr7tx_read_vector(u, v, "ROOM", doneok, e);
    }
  } catch (const RunEnd&) {
  }
  fio::testing::reset();
  return 0;
}
