// Declarations of the services of other modules that the run environment calls before those modules
// land on main; env_standins.cpp holds the stand-ins (each removed when its owning module lands).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/error_text.hpp"

// Error-return lines: "  (ERROR RETURN FROM ROUTINE: " subnam ")"; peretm adds the error text.
void peret(std::string_view subnam);
void peretm(std::string_view subnam, const ErrorText& errmes);

// The platform word ("unix" in this build), blank-padded to 7 characters.
void kqwopsys(std::string& opsystem, ErrorText& errmes);

namespace nd_random_number {
// Seeds the program's own random-number generator once at start-up.
void seed_random();
}  // namespace nd_random_number

// Unit table: action "begin" starts it, "new" hands out a unit, "end" returns it.
void kqunit(std::string_view action, std::int32_t& lunit, ErrorText& errmes);
// Opens a sequential file: status "old", "wro", "new" or "nwk"; form "formatted", "unformatted", "stream".
void opseq(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t dsrecl, std::int32_t& acrecl, bool& openok, ErrorText& errmes);
// Opens a file by its full name: ftype "header", "formatted", "unformatted" or "print".
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype, bool& openok,
            ErrorText& errmes);
// Closes a sequential file with status "keep" or "delete".
void clseq(std::int32_t unit, std::string_view status, ErrorText& errmes);
// Rewinds a unit.
void kqrew(std::int32_t un, ErrorText& errmes);
// The suffix of a code word (".log" for "log"), blank-padded; lsuf 4.
void kqsuf(std::string_view code, std::span<char> suffix, std::int32_t& lsuf, ErrorText& errmes);
// A temporary name kqxx1<suffix>..kqx99<suffix> that is not nothis and names no existing file.
void kqtmn2(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText& errmes);
// Writes the description and the name of the unit's file into the report file.
void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes);
