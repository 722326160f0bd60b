// Module kqdup1: allocation of the duplicate-name hash table and its probe.
#include "base/containers/kq_dicts_dup.hpp"

#include <algorithm>
#include <string>

#include "base/output/termination.hpp"

namespace kqdup1 {

namespace {
// The statuses of the build's compiler: already allocated, not allocated.
constexpr std::int32_t already_allocated_status = 5014;
constexpr std::int32_t not_allocated_status = 1;

void unexpected_action(std::string_view caller, ErrorText& errmes) {
  errmes = "E-Unexpected ACTION";
  termination::error_stop(caller, errmes, termination::prog_err_id);
}

// Brings a text to exactly n characters, cut or padded with blanks, so that texts of different
// lengths compare equal when they differ only in trailing blanks. With n 5 and ignorecase, "ab"
// becomes "AB" plus three blanks. A negative n counts as 0.
std::string key_of(std::string_view text, std::int32_t n, bool ignorecase) {
  std::string key(text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(n, 0)))));
  key.resize(static_cast<std::size_t>(std::max(n, 0)), ' ');
  // Only the letters a to z change, whatever the locale; other bytes compare as they are.
  if (ignorecase)
    for (char& c : key)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

// Reports a failed probe under one caller name. Its void result lets kqhashpr write "return
// fail(...)", which leaves pos and stat unset.
void fail(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("KQHashPr", errmes, termination::prog_err_id);
}
}  // namespace

void allhst(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLHST";
  if (text_equal(action, "d")) {
    // The flag is read before dallhst clears it; afterwards the two cases could not be told apart.
    const bool was_allocated = hashtable_allocated;
    dallhst(errmes);
    if (!was_allocated) termination::error_stop(caller, errmes, termination::dealloc_err_id, not_allocated_status);
  } else if (!text_equal(action, "p")) {
    unexpected_action(caller, errmes);
    return;
  }
  if (hashtable_allocated) {
    termination::error_stop(caller, errmes, termination::alloc_err_id, already_allocated_status);
    return;
  }
  lenhashtable = std::max(n1, 1);
  // The -1 fill is required: the probe in kqhashpr ends at the first -1 and treats other values as
  // indices.
  hashtable.assign(static_cast<std::size_t>(lenhashtable), -1);
  hashtable_allocated = true;
}

// An unallocated table is silently accepted, so kqedp1 can run at any time and more than once.
void dallhst(ErrorText&) {
  if (!hashtable_allocated) return;
  hashtable.clear();
  // clear alone would keep the vector's memory; shrink_to_fit asks for it to be given back.
  hashtable.shrink_to_fit();
  hashtable_allocated = false;
  lenhashtable = 0;
}

void alldup1(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  constexpr std::string_view caller = "ALLDUP1";
  const std::int32_t n = std::max(desval, 0);
  if (text_equal(action, "p")) {
    if (dupteststrings_allocated) {
      termination::error_stop(caller, errmes, termination::alloc_err_id, already_allocated_status);
      return;
    }
    dimdupteststrings = desval;
    dupteststrings.assign(static_cast<std::size_t>(n), FixedText<12>());
    dupteststrings_allocated = true;
    return;
  }
  if (!text_equal(action, "d")) {
    unexpected_action(caller, errmes);
    return;
  }
  // An equal capacity is accepted: with 100 strings held, 100 and 200 pass and 99 is refused.
  if (desval < dimdupteststrings) {
    errmes = "E-New capacity below the old one: strings cannot be kept";
    termination::error_stop(caller, errmes, termination::prog_err_id);
    return;
  }
  if (!dupteststrings_allocated) {
    termination::error_stop(caller, errmes, termination::dealloc_err_id, not_allocated_status);
    return;
  }
  // The old entries go through the copy into the enlarged array.
  dimdupteststrings2 = dimdupteststrings;
  dupteststrings2 = std::move(dupteststrings);
  dimdupteststrings = desval;
  // The move above took the old strings away, so the array is filled afresh before they are copied
  // to its front. Entries past the old capacity keep the default FixedText value.
  dupteststrings.assign(static_cast<std::size_t>(n), FixedText<12>());
  std::copy_n(dupteststrings2.begin(), std::min(dupteststrings2.size(), dupteststrings.size()), dupteststrings.begin());
  dupteststrings2.clear();
  dupteststrings2.shrink_to_fit();
  dimdupteststrings2 = 0;
}

void dalldup1(ErrorText&) {
  if (!dupteststrings_allocated) return;
  dupteststrings.clear();
  dupteststrings.shrink_to_fit();
  dupteststrings_allocated = false;
}

void kqedp1(ErrorText& errmes) {
  dallhst(errmes);
  dalldup1(errmes);
}

// Starting at the last non-blank character makes the hash independent of trailing blanks. "AB"
// takes B first, 66, then 16 * 66 + 65 = 1121. A blank or empty text gives 0.
std::uint32_t elf_hash(std::string_view key) {
  std::uint32_t h = 0;
  for (std::size_t k = len_trim(key); k > 0; --k) {
    h = 16 * h + static_cast<unsigned char>(key[k - 1]);
    const std::uint32_t g = h & 0xF0000000u;
    // Folds the top four bits into bits 4 to 7 and clears them, so h stays below 2^28 and the next
    // multiplication by 16 loses no bits.
    if (g != 0) h = (h ^ (g >> 24)) & ~g;
  }
  return h;
}

void kqelfhsh(std::string_view value, std::int32_t tablesize, std::int32_t& hash, ErrorText&) {
  // The unsigned remainder cannot be negative, and the lower limit of 1 avoids division by zero.
  // Hash 1121 with 10 slots gives 1121 mod 10 + 1 = 2.
  hash = static_cast<std::int32_t>(elf_hash(value) % static_cast<std::uint32_t>(std::max(tablesize, 1))) + 1;
}

void kqhashpr(std::string_view s, std::string_view theset, std::int32_t sizset, std::int32_t lenstring,
              std::int32_t lenstringstocheck, bool ignorecase, std::span<std::int32_t> table, std::int32_t sizhash,
              std::int32_t& pos, std::int32_t& stat, std::int32_t& skips, ErrorText& errmes) {
  if (sizset == 0) {
    stat = 0;
    pos = 1;
    return;
  }
  // The hash is taken from the cut and folded key, so lenstringstocheck, ignorecase and sizhash
  // must stay the same for as long as one table is in use.
  const std::string key = key_of(s, lenstringstocheck, ignorecase);
  std::int32_t first = 0;
  kqelfhsh(key, sizhash, first, errmes);
  std::int32_t slot = first;
  for (;;) {
    if (slot < 1 || slot > sizhash || static_cast<std::size_t>(slot) > table.size()) return fail("E-Inx out of range", errmes);
    const std::int32_t q = table[static_cast<std::size_t>(slot - 1)];
    if (q == -1) {
      stat = 0;
      pos = slot;
      return;
    }
    if (q < 1 || q > sizset) return fail("E-Q out of range", errmes);
    // Texts lie back to back, so with lenstring 12 index 3 starts at offset 24. An offset past the
    // end of theset is read as a blank text.
    const auto at = static_cast<std::size_t>(q - 1) * static_cast<std::size_t>(lenstring);
    const std::string candidate =
        key_of(at < theset.size() ? theset.substr(at, static_cast<std::size_t>(lenstring)) : std::string_view(),
               lenstringstocheck, ignorecase);
    if (candidate == key) {
      stat = 1;
      pos = q;
      return;
    }
    // Linear probing with wrap-around: after slot 10 of 10 comes slot 1. Arriving back at the
    // first slot means that no slot is empty and none matches.
    slot = slot == sizhash ? 1 : slot + 1;
    if (slot == first) return fail("E-Hash table full", errmes);
    // The count is added to and not reset here, so it accumulates over calls until the caller
    // clears it.
    ++skips;
  }
}

}  // namespace kqdup1
