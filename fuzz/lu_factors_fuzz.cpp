// Fuzz target: the factors of an old LU file (either form, any bytes) as a run that uses the file
// solves with them: read as lu_file reads them (the input's head as lu_input.hpp says, bit 1 of the
// first byte aside: always the whole factors), then, when the read ends without an error, the step's
// solve by those factors and by their transpose on a right-hand side of ones.
#include <cstdint>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/lu_input.hpp"
#include "har/har_files.hpp"
#include "lu/ma48_record.hpp"

namespace {

template <typename T>
FArrayView<const T, 1> in(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 4) return 0;
  fuzz_support::fresh_state();
  ErrorText e;
  try {
    std::vector<std::uint8_t> input(bytes, bytes + size);
    input[0] &= ~std::uint8_t{2};
    lu_input::Factors f;
    if (lu_input::read(input.data(), input.size(), f, e) && !is_error(e) && f.use48) {
      using lu_input::view;
      const std::int32_t n = f.n;
      std::vector<float> cntl(10), error(3), w(4 * n), rhs(n), x(n);
      std::vector<std::int32_t> icntl(20), iw(n), info(20);
      ma48i(view(cntl), view(icntl));
      for (const bool trans : {false, true}) {
        rhs.assign(static_cast<std::size_t>(n), 1.0f);
        ma48c(n, n, trans, 1, lu_input::room, in(f.a), in(f.irn), in(f.keep), in(cntl), in(icntl), view(rhs), view(x),
              view(error), view(w), view(iw), view(info));
      }
    }
  } catch (const RunEnd&) {
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
