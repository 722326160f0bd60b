// Fuzz target: an LU file of any bytes read as a run reads an old LU decomposition: its kind and
// size, then the factors, the pivot sequence and the scale factors into arrays of the program's
// room. The first byte chooses the form (bit 0: a header array file; else a sequential "4b" file)
// and the action (bit 1: the pivots only); the second the number of endogenous variables (1 to 64);
// the third and fourth the left-hand side's entry count.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "lu/lu_file.hpp"

namespace {

constexpr std::int32_t room = 4096;  // factor entries the arrays hold

template <typename T>
FArrayView<T, 1> v(std::vector<T>& x) {
  return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 4) return 0;
  fuzz_support::fresh_state();
  const bool ha = (bytes[0] & 1) != 0;
  const bool pivots = (bytes[0] & 2) != 0;
  const std::int32_t n = 1 + bytes[1] % 64;
  const std::int32_t lhsnz = bytes[2] | (bytes[3] << 8);
  ErrorText e;
  try {
    const std::int32_t u = fuzz_support::open_input("in.lu4", bytes + 4, size - 4, ha ? "header" : "unformatted");
    if (u != 0) {
      bool use48 = false, scaleq = false;
      std::int32_t lunz = 0;
      wqrnlu(u, use48, lunz, e);
      std::vector<std::int32_t> idisp(2), icn(room), irn(room), keep(10 * n + 7);
      std::vector<float> a(room), rscal(n), cscal(n);
      wqrlu(u, pivots ? "pivot" : "all", n, v(idisp), room, "LLICN", v(a), v(icn),
            static_cast<std::int32_t>(keep.size()), "DKEEP1", v(keep), use48, room, "MMNZ48", v(irn), scaleq, n,
            "MMTEND", v(rscal), v(cscal), room / 2, lhsnz, e);
    }
  } catch (const RunEnd&) {
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
