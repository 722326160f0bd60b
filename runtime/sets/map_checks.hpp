// The Map Checks register: what the subset statements, mapping checks and left-hand-side checks
// have done once in this run.
#pragma once

#include <cstdint>
#include <string>

#include "base/containers/kq_dicts.hpp"

namespace mapping_methods {

// Keys: a statement's number in shortest decimal form ("117"); a mapping's "cs" and its
// coefficient number ("cs12"), which no statement key can equal. Values 1. Never emptied.
inline kq_dict_str_int::dict_str_int mapping_checked;

// Creates the register (40 buckets, "Map Checks") when it does not exist yet.
void ensure_mapping_checked();
// Whether KEY is entered (the register is created first when missing).
bool mapping_checked_has(const std::string& key);
// Enters KEY with the value 1.
void mapping_checked_enter(const std::string& key);

std::string statement_key(std::int32_t igno);
std::string mapping_key(std::int32_t csno);

// Destroys the register (tests only).
void reset_for_tests();

}  // namespace mapping_methods
