// The Map Checks register shared by the subset statements, mapping checks and left-hand-side checks.
#include "runtime/sets/map_checks.hpp"

#include "base/text/kq_words.hpp"

namespace mapping_methods {

// Holds the register in one dictionary that is created on first use, where a null hash_entries
// means it does not exist. Lookups and entries both go through the creation step, so callers need
// no set-up call.
void ensure_mapping_checked() {
  if (!mapping_checked.hash_entries) mapping_checked = kq_dict_str_int::create_dict(40, "Map Checks");
}

bool mapping_checked_has(const std::string& key) {
  ensure_mapping_checked();
  return kq_dict_str_int::dict_str_int_haskey(mapping_checked, key);
}

void mapping_checked_enter(const std::string& key) {
  ensure_mapping_checked();
  kq_dict_str_int::dict_str_int_set(mapping_checked, key, 1);
}

std::string statement_key(std::int32_t igno) { return decimal_text(igno); }
std::string mapping_key(std::int32_t csno) { return "cs" + decimal_text(csno); }

void reset_for_tests() {
  if (mapping_checked.hash_entries) kq_dict_str_int::dict_str_int_destroy(mapping_checked);
  // The fresh value has to replace the destroyed dictionary, or the next use would take it for an
  // existing one.
  mapping_checked = kq_dict_str_int::dict_str_int{};
}

}  // namespace mapping_methods
