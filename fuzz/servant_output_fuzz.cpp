// Fuzz target: a servant's output file (a header array file of any bytes) read by the master as it
// collects the servant's results: the token, the multi-step solution into the master's arrays, the
// residual ratios. The first byte gives the solution's rows (1 to 8) and subtotals (0 to 3); the
// token is "seed".
#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "solver/servants/master_side.hpp"
#include "solver/servants/mslave.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc5.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  fuzz_support::fresh_state();
  tables_reset_for_tests();
  const std::string file = fuzz_support::scratch_file("servant-output");
  fuzz_support::write_file(file, bytes + 1, size - 1);
  ErrorText e;
  try {
    using namespace vqinc5;
    mbncol = tbcol = 1 + bytes[0] % 8;
    mmsbt = nsubto = (bytes[0] >> 3) % 4;
    dmstsl = 3;
    mstsol.allocate(mbncol, mmsbt + 1, dmstsl);
    mslave::slaveoutputfile[3] = file;
    mslave::slavetoken[3] = "seed";
    xqrslo(3, 1, 0, e);
  } catch (const RunEnd&) {
  }
  mslave::slaveoutputfile[3] = "";
  mslave::slavetoken[3] = "";
  tables_reset_for_tests();
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
