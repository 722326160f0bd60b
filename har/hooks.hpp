// Every call of the header array engine into a higher folder goes through one of these hooks: a
// function pointer whose default (har/hooks.cpp) is what the run does while the owning folder has
// nothing to do; the owning folder sets it in its install(). Callers in har/ call har_hooks::name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace har_hooks {

// ---- model tables (tables/) ----
// The model's sets as far as element names need them: status letter, first place in the
// element-name table and the 12-character names; index 0 is set 1.
struct model_sets {
  std::vector<char> stelst;
  std::vector<std::int32_t> stadd;
  std::vector<FixedText<12>> stel;
};
// Default: the table below, empty unless a test fills it.
inline model_sets standin_sets;
using model_sets_fn = const model_sets& (*)();
const model_sets& default_model_sets();
inline model_sets_fn sets_of_model = &default_model_sets;

// ---- statement token records (runtime/) ----
// One record of a direct-access file of fixed-length records: read into record (as many characters
// as it holds) or written from it, record numbers from 1. A failed transfer stops the run as a read
// or write error on the unit. Default: the record transferred as it stands.
using jqgtrc_fn = void (*)(std::int32_t unit, std::int32_t recno, std::span<char> record, ErrorText& errmes);
void default_jqgtrc(std::int32_t unit, std::int32_t recno, std::span<char> record, ErrorText& errmes);
inline jqgtrc_fn jqgtrc = &default_jqgtrc;
using jqptrc_fn = void (*)(std::int32_t unit, std::int32_t recno, std::string_view record, ErrorText& errmes);
void default_jqptrc(std::int32_t unit, std::int32_t recno, std::string_view record, ErrorText& errmes);
inline jqptrc_fn jqptrc = &default_jqptrc;

// Puts every hook back to its default and empties the default tables (tests only).
void reset_for_tests();

}  // namespace har_hooks
