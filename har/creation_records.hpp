// Where a file came from: the creation records of new files (wrcref) and their report from old ones
// (rcrepw), time-and-date stamps (wrtmdt, rdtmdt), the version integers "XXPR" (kqwpri) and copying
// one header between header array files (kqtrhd).
#pragma once

// Creation records by file kind ("header", "formatted", "unformatted", "print"; letter case
// ignored, length exact):
//   header       "XXCR" 2 x 70 (program and version, release), "XXCD" 1 x 70 (time and date),
//                "XXCP" 1 x 6 (compiler code), character headers, long name "CREATION INFORMATION"
//   formatted    lines "CREI", program (70), release (70)
//   unformatted  record "CREI", then one record [4 blanks][program ch70][release ch70][date ch70]
//                (an older layout lacks the date: 144 bytes)
//   print        comment lines " ! ..." for the reader of the report

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"

// Writes the creation records at the current position of a new file.
void wrcref(std::int32_t unit, std::string_view prognv, std::string_view ftype, ErrorText& errmes);
// Rewinds inun, reads its creation records and, when write, prints them in mode "u" on outun (0:
// terminal and LOG), or a note that there are none. The file is left rewound.
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, ErrorText& errmes);
// A 40-character time-and-date stamp under header: a character header of a header array file
// (filtyp "unformatted", long name lname) or two lines of a text file ("formatted").
void wrtmdt(std::int32_t outun,
            std::string_view filtyp,
            std::string_view tmdate,  // 40 characters
            std::string_view header,
            std::string_view lname,
            ErrorText& errmes);
// Finds the stamp; tmdate "??" and lname "?" (blank-padded) when there is none.
void rdtmdt(std::int32_t rdunit,
            std::string_view filtyp,
            std::string_view header,
            bool& found,
            std::span<char> tmdate,  // 40 characters
            std::span<char> lname,
            ErrorText& errmes);
// "XXPR": the program version integer, then the release version integer (2 x 1).
void kqwpri(std::int32_t thisunit, ErrorText& errmes);
// Copies the header unchanged from the header array file inun to the header array file outun.
void kqtrhd(std::string_view header, std::int32_t inun, std::int32_t outun, ErrorText& errmes);
