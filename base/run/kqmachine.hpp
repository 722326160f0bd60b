// Machine facts and limits by name, the operating-system line, the current directory and program
// path, and the measure of allocatable memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Integer fact by key ("page width", "dirsep", ...); an unknown key is a program error.
void kqbnf1(std::string_view key, std::int32_t& value, ErrorText& errmes);
// Text fact by key ("max real", "min int", ...): chst blank-padded, length its meaningful characters.
void kqbnfc(std::string_view key, std::span<char> chst, std::int32_t& length, ErrorText& errmes);
// Writes " Operating System is " and the caption.
void kqeopsys(ErrorText& errmes);
// Fills and reports the current directory and the program's full path (kqbas1_variables).
void kqpncd(ErrorText& errmes);
// Measures the allocatable memory by trial allocations and reports it; rmbyte in megabytes.
void kqhmem(std::string_view text, float& rmbyte, ErrorText& errmes);

namespace kqmachine {
// For tests: the trial allocator of kqhmem (nullptr back to malloc) and its release.
using TrialAllocate = void* (*)(std::size_t bytes);
using TrialRelease = void (*)(void* block);
void set_trial_allocator_for_tests(TrialAllocate allocate, TrialRelease release);
}  // namespace kqmachine
