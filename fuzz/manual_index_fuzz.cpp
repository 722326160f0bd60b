// Fuzz target: an installed manual index (KQMANUAL.HTM in the program's directory) of any content,
// read as a run reads it when it first lays out a manual reference, then the references of a few
// topics looked up in it.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/core/run_end.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "fuzz/fuzz_support.hpp"
#include "manual/kqmanref.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzz_support::fresh_state();
  kqmanref::reset_for_tests();
  const std::string file = fuzz_support::scratch_file("kqmanual.htm");
  fuzz_support::write_file(file, bytes, size);
  kqbas1_variables::envvaluekqdirknown = true;
  kqbas1_variables::envvaluekqdirasstring = std::filesystem::path(file).parent_path().string();
  ErrorText e;
  try {
    kqmanref::kqimanrefs(e);
    for (const char* id : {"kqd1.1", "kqd3.15.1", "kqd9.7.4", "none"}) {
      FixedText<12> secno;
      FixedText<70> title;
      char notes[10 * 80];
      bool have = false;
      ErrorText e2;
      kqmanref::kqwhichmanref(id, std::span<char>(secno.data(), 12), std::span<char>(title.data(), 70), have, 10,
                              notes, e2);
    }
  } catch (const RunEnd&) {
  }
  kqmanref::reset_for_tests();
  kqbas1_variables::envvaluekqdirknown = false;
  return 0;
}
