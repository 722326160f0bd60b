// Fuzz target: the files a master hands a servant, of any bytes: the job file read for each action
// of a servant run, or the set file read into the set, element and subset tables. The first byte
// chooses the file (bit 0: the set file) and, for the job file, whether its last action is read
// (bit 1; for the set file, whether it holds the READs' records).
#include <cstdint>
#include <string>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "solver/servants/mslave.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"

namespace {

// The tables of a small model: sets, subsets, elements and READs.
void small_tables(ErrorText& e) {
  tables_reset_for_tests();
  jqxqcom1::allst("p", 8, e);
  jqxqcom1::allss("p", 8, e);
  vqinc3::allel("p", 64, e);
  jqxqcom1::xqalrd(4, e);
  jqxqcom1::numst = 4;
  jqxqcom1::numss = 2;
  jqxqcom1::numrd = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  fuzz_support::fresh_state();
  const std::uint8_t mode = bytes[0];
  const std::string name = fuzz_support::scratch_file("in.ms0");
  fuzz_support::write_file(name, bytes + 1, size - 1);
  ErrorText e;
  try {
    small_tables(e);
    mslave::isslave = true;
    if (mode & 1) {
      // Bit 1: the READs' layout letters and long names are on the file too.
      jqxqcom1::numrd = (mode & 2) ? 2 : 0;
      mslave::thisslavesetinfofile = name;
      xqrssl(e);
    } else {
      mslave::thisslavejobinfofile = name;
      vqinc5::mmnrow = 4;
      vqinc5::mmsbt = 1;
      vqinc5::cumcol = FArray<float, 2>(4, 2);
      std::int32_t ksint = 0, ksinta = 0, lhsnz1 = 0, m1 = 0, m2 = 0, m3 = 0;
      double sidone = 0, silen = 0, sitot = 0;
      bool use48 = false, cpdoac = false, psp1 = false;
      for (const char* action : {"psp1", "cmffile", "ksint", "rest"})
        if (mode & 2 || action[0] != 'r')
          xqrjsl(action, 4, ksint, ksinta, sidone, silen, sitot, lhsnz1, use48, m1, m2, m3, cpdoac, psp1, e);
    }
  } catch (const RunEnd&) {
  }
  mslave::isslave = false;
  vqinc5::mmnrow = vqinc5::mmsbt = 0;
  vqinc5::cumcol = FArray<float, 2>();
  tables_reset_for_tests();
  har_files::reset_for_tests();
  fio::testing::reset();
  return 0;
}
