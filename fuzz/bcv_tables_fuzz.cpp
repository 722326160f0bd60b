// Fuzz target: the set information of a BCV file (the SLC file of an earlier run, a header array
// file of any bytes) read as a run that reuses an Equations file reads it: its counts, the set and
// subset tables grown to them, the set-size bounds and the elements with their status and addresses
// (rdste2). The first byte gives the model's numbers of sets (1 to 4) and subsets (0 to 3), the
// second the room for element names (1 to 64).
#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "lu/run_units.hpp"
#include "model/main/memory_plan.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 2) return 0;
  fuzz_support::fresh_state();
  tables_reset_for_tests();
  ErrorText e;
  try {
    const std::int32_t numst = 1 + bytes[0] % 4, numss = (bytes[0] >> 2) % 4;
    jqxqcom1::allst("p", 6, e);
    jqxqcom1::allss("p", 6, e);
    vqinc6::allssm("p", 10, e);
    vqinc6::nssmp = 0;
    vqinc3::allel("p", 1 + bytes[1] % 64, e);
    jqxqcom1::numst = numst;
    jqxqcom1::numss = numss;
    xqun1::bcvun = fuzz_support::open_input("in.slc", bytes + 2, size - 2, "header");
    if (xqun1::bcvun != 0) memory_plan::bcv_set_tables(e);
  } catch (const RunEnd&) {
  }
  xqun1::bcvun = 0;
  tables_reset_for_tests();
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
