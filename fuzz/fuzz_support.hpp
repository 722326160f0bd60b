// What every fuzz target shares: a fresh run state for each input, a console that discards its
// output, and a scratch file of this process for the readers that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz_support {

// Puts the run-time state of the base, environment and header array folders back to a fresh run,
// closes every unit and puts the discarding console in use (standard input at its end); with
// FENMOR_FUZZ_SHOW in the environment the standard console instead.
void fresh_state();

// Puts the discarding console in use (standard input at its end; with FENMOR_FUZZ_SHOW the standard
// console) and makes the sleeps of the run return at once.
void quiet_console();

// A file of the scratch directory of this process, named leaf.
std::string scratch_file(std::string_view leaf);

// Writes the bytes to the file, replacing it.
void write_file(const std::string& name, const std::uint8_t* data, std::size_t size);

// Writes the bytes to the scratch file of leaf and opens it on a new unit of the unit table, as a
// header array file ("header"), a sequential binary file ("unformatted") or a text file
// ("formatted"); 0 when it cannot be opened.
std::int32_t open_input(std::string_view leaf, const std::uint8_t* data, std::size_t size, std::string_view form);

// The input as text.
inline std::string_view text_of(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support

// The entry point of each target (the libFuzzer name), called by libFuzzer or by the replay main.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
