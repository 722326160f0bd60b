// Stand-ins until the owning modules land: the services of other modules that the general utilities
// use (platform word, machine facts, exclusive file creation, exception flags, the arithmetic-error
// reporter, component text, manual reference, the duplicate hash table).
// Each is marked with the module that will own it; callers use these names until then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_text.hpp"
#include "base/farray.hpp"
#include "base/kq_words.hpp"

namespace util_standins {

// ---- env helper: platform word and machine facts (stand-in until the owning module lands) ----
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

// ---- platform service missing from base/platform (stand-in until it is added there) ----
enum class CreateResult { created, exists, failed };
// Creates an empty file of that name only when no file of that name exists (O_CREAT | O_EXCL).
CreateResult create_new_file(std::string_view name, std::string* error = nullptr);

// ---- m_ieee (term helper): processor exception flags (stand-in until the owning module lands) ----
// flags[0] overflow, flags[1] division by zero, flags[2] invalid operation.
void ieee_testflag(bool flags[3]);
void ieee_reset();

// ---- subsystem 16: the arithmetic-error reporter (least stand-in) ----
// Prints the end of the arithmetic-error report, sets "E-Arithmetic error" and ends the run.
void xqier(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);

// ---- subsystem 30: text of one component of a variable (least stand-in) ----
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

// ---- subsystem 59: manual reference (least stand-in: the lookup is off) ----
void manreftt(std::string_view topicid, std::string_view oldref, ErrorText& errmes);

// ---- subsystem 9: module kqdup1, the duplicate-name hash table (stand-in) ----
namespace kqdup1 {
inline std::vector<std::int32_t> hashtable;  // slots: indices into the strings, -1 empty
inline std::int32_t lenhashtable = 0;        // slots in use, 0 when not allocated
inline bool allocated = false;
void allhst(std::string_view action, std::int32_t n1, ErrorText& errmes);
void dallhst(ErrorText& errmes);
void kqhashpr(std::string_view s,
              TextArrayView theset,
              std::int32_t sizset,
              std::int32_t lenstring,
              std::int32_t lenstringstocheck,
              bool ignorecase,
              std::vector<std::int32_t>& table,
              std::int32_t sizhash,
              std::int32_t& pos,
              std::int32_t& stat,
              std::int32_t& skips,
              ErrorText& errmes);
}  // namespace kqdup1

// Forgets the stand-ins' state (tests only).
void reset_for_tests();

}  // namespace util_standins
