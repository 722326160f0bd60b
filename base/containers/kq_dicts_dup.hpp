// Module kqdup1: the open-addressing hash table used to find duplicate names in a text array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace kqdup1 {

// Slots hold indices into the array of texts being checked; -1 marks an empty slot.
inline std::vector<std::int32_t> hashtable;
inline bool hashtable_allocated = false;
inline std::int32_t lenhashtable = 0;

// Strings to be tested (dimdupteststrings entries), and the copy that carries them while the
// array is enlarged.
inline std::vector<FixedText<12>> dupteststrings;
inline bool dupteststrings_allocated = false;
inline std::int32_t dimdupteststrings = 0;
inline std::vector<FixedText<12>> dupteststrings2;
inline std::int32_t dimdupteststrings2 = 0;

// Action "p": allocates max(n1, 1) empty slots (failed-allocation report when allocated);
// "d": frees the table (failed-deallocation report when it is not allocated), then as "p"; any
// other action stops with "E-Unexpected ACTION". Caller "ALLHST".
void allhst(std::string_view action, std::int32_t n1, ErrorText& errmes);
// Frees the table when it is allocated and sets lenhashtable to 0.
void dallhst(ErrorText& errmes);

// "p": allocates DESVAL strings. "d": enlarges to DESVAL keeping entries 1..old capacity; a
// DESVAL below the old capacity is refused ("E-", internal error). Caller "ALLDUP1".
void alldup1(std::string_view action, std::int32_t desval, ErrorText& errmes);
// Frees dupteststrings when it is allocated.
void dalldup1(ErrorText& errmes);
// End of use: the table, then the strings.
void kqedp1(ErrorText& errmes);

// ELF hash of the text's characters from the last non-blank one back to the first.
std::uint32_t elf_hash(std::string_view key);
// HASH = (ELF hash of VALUE mod TABLESIZE) + 1, in 1..TABLESIZE.
void kqelfhsh(std::string_view value, std::int32_t tablesize, std::int32_t& hash, ErrorText& errmes);

// Finds or places s among the texts of theset (sizset texts of lenstring characters, one after
// another) through table (sizhash slots, 1-based positions). Only the first lenstringstocheck
// characters count; ignorecase compares upper-cased. stat 1: found, pos its index in theset;
// stat 0: not present, pos the empty slot where the caller stores its index. skips counts probes
// past occupied slots.
void kqhashpr(std::string_view s, std::string_view theset, std::int32_t sizset, std::int32_t lenstring,
              std::int32_t lenstringstocheck, bool ignorecase, std::span<std::int32_t> table, std::int32_t sizhash,
              std::int32_t& pos, std::int32_t& stat, std::int32_t& skips, ErrorText& errmes);

}  // namespace kqdup1
