// The unit table (kquni2, kqunit) and the unit reports kqtun, kqflatun, kqiefn and kqtios.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"

// Hands out, describes and takes back unit numbers 51..1074 (the members live in kqbas1_variables).
// Actions: "begin", "new", "end", "width", "w<digits>", "desc", "tempcopy", "nottempc", "tempc?".
void kquni2(std::string_view action,
            std::int32_t& lunit,     // in-out: the unit ("new" and "width" return into it)
            std::span<char> undesc,  // in for "new", out for "desc" and "tempc?"
            ErrorText& errmes);
// The same for the actions that only read undesc.
void kquni2(std::string_view action, std::int32_t& lunit, std::string_view undesc, ErrorText& errmes);
// kquni2 with a blank description; refuses "desc", "tempcopy", "nottempc" and "tempc?".
void kqunit(std::string_view action, std::int32_t& lunit, ErrorText& errmes);

// Prints the unit's description and the name of the file on it.
void kqtun(std::int32_t lunit);
// Tells whether a file is connected; with erroriffail reports (and stops) when none is.
void kqflatun(std::int32_t thisunit,
              bool erroriffail,
              std::string_view typeerroriffail,  // "fatal" (user error) or anything else (program error)
              bool& isfileattached,
              ErrorText& errmes);
// Writes mes and the name of the file on unit filun to unit outun (0: the terminal).
void kqiefn(std::int32_t outun, std::int32_t filun, std::string_view mes, ErrorText& errmes);
// kqiefn's lines for the file name given (the name a unit had, the file closed since).
void say_file_named(std::int32_t outun, std::string_view name, std::string_view mes, ErrorText& errmes);
// Prints the I/O library's explanation of a status value.
void kqtios(std::int32_t iostat);

namespace kqbas1_procedures {
// The header array mark of a unit of the table.
void setkqishafile(std::int32_t unit, bool isha);
bool getkqishafile(std::int32_t unit);
}  // namespace kqbas1_procedures

// Helpers shared by the file routines of this folder.
namespace kq_units_detail {
// The table position of a unit (1..mmaxun), 0 when the unit is not in the table.
int position_of(std::int32_t unit);
// A number right-justified in six columns, as the I6 edit descriptor writes it.
std::string i6(std::int64_t value);
// Equal ignoring letter case, texts of different lengths unequal.
bool same_word(std::string_view a, std::string_view b);
}  // namespace kq_units_detail
