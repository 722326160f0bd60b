// Module kqdup1: the open-addressing hash table used to find duplicate names in a text array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"

namespace kqdup1 {

// Slots hold indices into the array of texts being checked; -1 marks an empty slot.
inline std::vector<std::int32_t> hashtable;
inline bool hashtable_allocated = false;
inline std::int32_t lenhashtable = 0;

// Action "p": allocates max(n1, 1) empty slots; "d": frees them; any other action stops the run.
void allhst(std::string_view action, std::int32_t n1, ErrorText& errmes);
// Frees the table when it is allocated.
void dallhst(ErrorText& errmes);

// ELF hash of the text's characters from the last non-blank one back to the first.
std::uint32_t elf_hash(std::string_view key);

// Finds or places s among the texts of theset (sizset texts of lenstring characters, one after
// another) through table (sizhash slots, 1-based positions). Only the first lenstringstocheck
// characters count; ignorecase compares upper-cased. stat 1: found, pos its index in theset;
// stat 0: not present, pos the empty slot where the caller stores its index. skips counts probes
// past occupied slots.
void kqhashpr(std::string_view s, std::string_view theset, std::int32_t sizset, std::int32_t lenstring,
              std::int32_t lenstringstocheck, bool ignorecase, std::span<std::int32_t> table, std::int32_t sizhash,
              std::int32_t& pos, std::int32_t& stat, std::int32_t& skips, ErrorText& errmes);

}  // namespace kqdup1
