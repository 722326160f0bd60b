// Fuzz target: an auxiliary statement file of any bytes split into its LOOP copies as a run splits
// it when it opens the file (each LOOP body into a temporary file of its own, nested LOOPs by their
// begin records), then every record of each copy read back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/containers/kq_lists.hpp"
#include "base/core/error_text.hpp"
#include "base/core/run_end.hpp"
#include "base/files/kq_units.hpp"
#include "base/fio/fio.hpp"
#include "base/numbers/kq_ieee.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "fuzz/fuzz_support.hpp"
#include "har/har_files.hpp"
#include "tables/axs_splitting.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz_support::fresh_state();
  const std::string file = fuzz_support::scratch_file("in.axs");
  fuzz_support::write_file(file, bytes, size);
  // The copies go to the scratch directory.
  kqbas1_variables::envvaluetempasstring = std::filesystem::path(file).parent_path().string();
  kqbas1_variables::envvaluetempknown = true;
  // Temporary names are drawn at random, as in a run (the fresh state puts the generator back).
  nd_random_number::seed_random();
  ErrorText e;
  try {
    std::int32_t u = 0;
    kqunit("new", u, e);
    axs_splitting::split_axs_loops(u, file);
    std::vector<std::byte> rec;
    for (std::int32_t i = 2; i <= kq_list_int::list_int_size(axs_splitting::unit_list); ++i) {
      const std::int32_t copy = kq_list_int::list_int_get(axs_splitting::unit_list, i);
      for (int n = 0; n < 4096 && fio::read_record(copy, rec) == 0; ++n) {
      }
    }
  } catch (const RunEnd&) {
  }
  axs_splitting::reset_for_tests();
  kqbas1_variables::envvaluetempknown = false;
  har_files::reset_for_tests();
  fio::testing::reset();
  // The copies of this input go with it (a run removes its temporary files at its end).
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path(), ec)) {
    const std::string leaf = f.path().filename().string();
    if (leaf.rfind("kq", 0) == 0 && f.path().extension() == ".taxs") std::filesystem::remove(f.path(), ec);
  }
  return 0;
}
