// Fuzz target: an LU file of any bytes read as a run reads an old LU decomposition: its kind and
// size, then the factors, the pivot sequence and the scale factors into arrays of the program's
// room (the input's head as lu_input.hpp says).
#include <cstdint>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "fuzz/lu_input.hpp"
#include "har/har_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 4) return 0;
  fuzz_support::fresh_state();
  ErrorText e;
  try {
    lu_input::Factors f;
    lu_input::read(bytes, size, f, e);
  } catch (const RunEnd&) {
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
