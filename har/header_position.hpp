// Finding a header's name record on a sequential binary file (psfils, posfil) and the records that
// tell a file's form: the write type "XXWT" (kqflwt) and the number of blanks "XXNB" (kqflnb).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"

// Searches from the current position to the end, then once from the start, for a record whose first
// LEN(tempch) characters equal chr. Found: the unit stands just after that name record; not found:
// succes false and the unit rewound. Pushes nothing.
void psfils(std::int32_t unit, std::string_view chr, std::span<char> tempch, bool& succes, ErrorText& errmes);
// psfils for a header that must exist: a missing one is reported and stops the run.
void posfil(std::int32_t unit, std::string_view chr, std::span<char> tempch, ErrorText& errmes);

// "wr": writes "XXWT" holding the first 2 characters of thisfilewritetype at the current position:
// a header array header ("ha") or a name record and a "4b" character record ("4b").
// "rd": thisfilewritetype = the value of "XXWT" among the first six headers of the file, "4b" when
// there is none; the unit is left rewound. Reads both layouts on sequential and stream units, and
// "XXWT" headers written in version 3.
void kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype, ErrorText& errmes);
// "wr": writes "XXNB" holding numberofblanks; "rd": its value, 4 when the file has none. On a unit
// that holds no header array file the header is a name record and a "4b" integer record.
// The form of the file open on unit as kqflwt "rd" finds it: "ha" or "4b" (the unit rewound).
std::string found_write_type(std::int32_t unit, ErrorText& errmes);
void kqflnb(std::string_view action, std::int32_t thisunit, std::int32_t& numberofblanks, ErrorText& errmes);
