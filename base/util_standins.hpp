// The platform word and machine facts in the forms the general utilities use (over the run
// environment's routines); stand-ins for the debug switches and the component text of text output.
// Each is marked with the module that will own it; callers use these names until then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <span>

#include "base/error_text.hpp"
#include "base/farray.hpp"
#include "base/kq_words.hpp"

namespace util_standins {

// ---- platform word and machine facts (over kqwopsys, kqbnf1, kqbnfc, kqccmp) ----
// The 7-character platform word ("unix   ").
std::string_view kqwopsys();
// Machine fact "dirsep": "/".
char dirsep();
// Machine fact "tab": the horizontal tabulation character.
char tab_char();
// Machine facts by key as text: "max int" -> "2147483647", "min int" -> "-2147483647"; others blank.
std::string_view kqbnfc(std::string_view key);
// Compiler code of this build ("GF64").
std::string_view kqccmp();
// Debug switch n of the run (none is on).
bool debg(std::int32_t n);

// Forgets the stand-ins' state (tests only).
void reset_for_tests();

}  // namespace util_standins

// Text of one component of a variable (stand-in until the text output layer lands).
// vcstn holds the argument set numbers, dvcstn per variable: argument i of variable v is
// vcstn((v - 1) * dvcstn + i); element j of set s is stel(elad(s) + j - 1).
void kqcta2(std::int32_t vcno,
            std::int32_t cmpno,
            std::int32_t mmnvc,
            std::int32_t numvc,
            TextArrayView vcnam,                      // variable names
            FArrayView<const std::int32_t, 1> vcnind,  // argument count per variable
            std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn,   // argument set numbers
            std::int32_t mmnst,
            TextArrayView stelst,                     // element status per set ("k": names known)
            FArrayView<const std::int32_t, 1> ssz,     // set sizes
            FArrayView<const std::int32_t, 1> elad,    // position of each set's first element
            std::int32_t mmel,
            TextArrayView stel,                       // element names
            std::string_view sep,
            bool addquo,
            std::span<char> chr,
            std::int32_t& lchar,
            ErrorText& errmes);
