// Fuzz target: the subtotals (SBT) file, sequential records of any bytes, read as the master reads
// it and as a servant reads the master's copy: for the right-hand sides of the subtotal columns
// (each subtotal into rooms of fixed size; first byte, bit 0 clear) or for the Solution file's
// subtotal columns (the component list grown to the length the file gives; bit 0 set). Bits 1-2
// give the condensed variables (1 to 4), bits 3-4 the subtotals (1 to 3).
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "results/solution_results.hpp"
#include "solver/step_rhs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  fuzz_support::fresh_state();
  const bool solution = (bytes[0] & 1) != 0;
  const std::int32_t numcvc = 1 + (bytes[0] >> 1) % 4, nsubto = 1 + (bytes[0] >> 3) % 3;
  ErrorText e;
  try {
    const std::int32_t u = fuzz_support::open_input("in.sbt", bytes + 1, size - 1, "unformatted");
    if (u != 0) {
      kqrew(u, e);
      for (std::int32_t k = 1; k <= nsubto; ++k) {
        if (solution) {
          // The Solution file's writer keeps room for the counts of every variable and a list it grows.
          std::vector<std::int32_t> counts(static_cast<std::size_t>(numcvc + 2), 0);
          FArray<std::int32_t, 1> list(4);
          std::string description;
          std::int32_t listlen = 0;
          read_sbt_subtotal(u, k, numcvc, counts, list, description, listlen, e);
        } else {
          FArray<std::int32_t, 1> counts(numcvc), list(8);
          FixedText<77> description;
          std::int32_t listlen = 0;
          read_subtotal_shocks(u, k, numcvc, counts.view(), list.view(), description, listlen, e);
        }
      }
    }
  } catch (const RunEnd&) {
  }
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
