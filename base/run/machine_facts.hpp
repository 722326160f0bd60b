// The platform word, machine facts, compiler code and debug switches in the short forms the general
// utilities use (over kqwopsys, kqbnf1, kqbnfc, kqccmp and xqdebg).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <span>

#include "base/core/error_text.hpp"

namespace machine_facts {

// ---- platform word and machine facts (over kqwopsys, kqbnf1, kqbnfc, kqccmp) ----
// The 7-character platform word ("unix   ").
std::string_view kqwopsys();
// Machine fact "dirsep": "/".
char dirsep();
// Machine fact "tab": the horizontal tabulation character.
char tab_char();
// Integer machine fact by key (kqbnf1), e.g. the record-length limits "mmrlr", "mmrli", "mmrlch".
std::int32_t kqbnf1(std::string_view key);
// Machine facts by key as text: "max int" -> "2147483647", "min int" -> "-2147483647"; others blank.
std::string_view kqbnfc(std::string_view key);
// Compiler code of this build ("GF64").
std::string_view kqccmp();
// Debug switch n of the run (none is on).
bool debg(std::int32_t n);

// Forgets the cached texts (tests only).
void reset_for_tests();

}  // namespace machine_facts
