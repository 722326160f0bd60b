// Stand-ins for what the run-time base needs of later subsystems (header array engine and record
// layer, model tables, statement services, servants, extra statements, text output, manual
// references): the least each is asked for, under the names those subsystems will complete.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_text.hpp"
#include "base/fixed_text.hpp"

// Servant state and the servant's master-stop file.
namespace mslave {
inline bool isslave = false;
inline FixedText<512> thisslavefinishedfile;
}  // namespace mslave
// Writes the servant's master-stop file (the stand-in writes none).
void xqcmsf(std::string_view stopreason, ErrorText& errmes);

// Operating-system services of the servant code.
namespace kqjobs {
void ic_filename(std::string_view fname);
void kqsleep(std::int32_t waitmilliseconds);
void kqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, ErrorText& errmes);
void kqgetcurrentdirectory(std::span<char> currentdirectoryname, bool& foundok);
void kqgetprogrampathname(std::span<char> thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok);
FixedText<128> kqosversionwmic();
}  // namespace kqjobs

// Unit of the statement text being parsed (0 when none).
namespace jqunits {
inline std::int32_t infun = 0;
}  // namespace jqunits

// Translator routine that must not run in this program: reports and returns an error.
void jqcnsi(ErrorText& errmes);

// Model-table array that receives the run-time random seed.
namespace jqxqcom1 {
inline std::vector<std::int32_t> origseedvalues;
}  // namespace jqxqcom1

// Header array marks of the unit table and the in-memory header index.
namespace kqbas1_procedures {
void setkqishafile(std::int32_t unit, bool ishafile, ErrorText& errmes);
void getkqishafile(std::int32_t unit, bool& ishafile, ErrorText& errmes);
}  // namespace kqbas1_procedures
namespace har_files {
void remove_har_file_index(std::int32_t unit);
}  // namespace har_files
namespace read_header_methods {
void create_har_file_index(std::int32_t unit);
}  // namespace read_header_methods

// Header array record layer: write type and creation information of a file.
void kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype, ErrorText& errmes);
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, ErrorText& errmes);

// Arithmetic-error reporter of the statement services: ends the run.
void xqier(std::int32_t ier, std::int32_t axtun, ErrorText& errmes);

// Text output: an array of texts written line by line (the component text kqcta2: util_standins.hpp).
void kqtoac(char act, std::int32_t unit, std::span<const std::string_view> array, std::int32_t start,
            std::int32_t number, ErrorText& errmes);

// Manual references, for runs without an installed manual index.
namespace kqmanref {
void manreftt(std::string_view topicid, std::string_view oldref, ErrorText& errmes);
void manrefr2l(std::string_view topicid, std::string_view oldref, std::int32_t maxll, std::int32_t margin1,
               std::span<char> mess1, std::int32_t& len1, std::int32_t margin2, std::span<char> mess2,
               std::int32_t& len2, ErrorText& errmes);
}  // namespace kqmanref

// Puts the stand-ins' state back (servant flags, statement unit, seed array) and frees the
// duplicate-name table (tests only).
void neighbours_reset_for_tests();
