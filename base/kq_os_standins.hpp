// Stand-ins until the owning modules land: the services of other modules that the operating-system
// routines, the framing converter and the file opener use, declared under their own names.
// Each group is marked with the module that will own it; base/os_standins.cpp holds the bodies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/error_text.hpp"
#include "base/fixed_text.hpp"
#include "base/kq_files.hpp"
#include "base/kq_units.hpp"
#include "base/platform.hpp"
#include "env/kqrun.hpp"

// ---- kqjobs, operating-system services of multi-step control (stand-in until the owning module lands) ----
namespace kqjobs {
// Sleeps waitmilliseconds / 1000 rounded to whole seconds, at least one.
void kqsleep(std::int32_t waitmilliseconds);
// The file-name hook: no effect.
void ic_filename(std::string_view fname);
}  // namespace kqjobs

// ---- file names (util helper; stand-in until the owning module lands) ----
// Whether a file (not a directory) of that name exists.
void kqflexst(std::string_view filename, bool& fileexists, ErrorText& errmes);

// ---- run-control accessors (env helper; stand-in until the owning module lands) ----
void kqclf(bool& convlf, bool& echcon, ErrorText& errmes);
void kqsclf(bool convlf, bool echcon, ErrorText& errmes);
void kqtlf(bool& testlf, ErrorText& errmes);
void kqstlf(bool testlf, ErrorText& errmes);
// The 6-character compiler code of this build ("GF64  ").
void kqccmp(std::span<char> code, ErrorText& errmes);

// ---- random numbers (term helper; stand-in until the owning module lands) ----
namespace nd_random_number {
// The next random value written with exactly 19 decimal digits.
FixedText<19> random_str_ch19();
}  // namespace nd_random_number

// ---- files settled at the end of the run (term helper; stand-in until the owning module lands) ----
namespace termination_types {
void add_file_handle(std::int32_t unit_nr,
                     std::string_view description,
                     std::string_view faction,
                     std::string_view fname,
                     bool new_output = false);
void delete_file_handle(std::int32_t unit_nr);
}  // namespace termination_types

// ---- header array index (har helper; stand-in until the owning module lands) ----
namespace read_header_methods {
// Builds the in-memory header index of the header array file just opened on unit.
void create_har_file_index(std::int32_t unit);
}  // namespace read_header_methods

// ---- header array record layer (subsystem 6; stand-in until the owning module lands) ----
// Action "rd": the write type of the file on the unit ("ha" or "4b"; "4b" when it has no "XXWT").
void kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype, ErrorText& errmes);
// Reads the creation information of a file opened as old and prints it when write is true.
void rcrepw(std::int32_t inun, std::string_view ftype, bool write, std::int32_t outun, ErrorText& errmes);

// ---- more run-control accessors, answers (env helper; stand-in until the owning module lands) ----
void kqeci(bool& eci, ErrorText& errmes);
void kqseci(bool eci, ErrorText& errmes);
void kqrec(bool& isrec, ErrorText& errmes);
void kqsrec(bool isrec, ErrorText& errmes);
// One answer line from the terminal or the Stored-input file.
void kqincs(std::span<char> chstr, ErrorText& errmes);
// Asks whether to give another file name (util helper).
void kqdfnm(bool& tryag, ErrorText& errmes);
