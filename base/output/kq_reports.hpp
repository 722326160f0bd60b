// Small run-time reports (program letter, write-error notice, file suffix, internal-write error,
// routine that must not be called, internal-error banner) and the stops used for misuse.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/fio/format.hpp"

// abbrev = the program letter (run-control flag APN), blank-padded.
void kqapn(std::span<char> abbrev);
// Write-error notice on the terminal.
void kqrpwe(const ErrorText& errmes);
// Suffix of a file name from its last "." (blank when none); its trimmed length, at least 1.
void kqflsf(std::string_view thisfilename, std::span<char> thisfilesuffix, std::int32_t& lenthisfilesuffix,
            const ErrorText& errmes);
// Internal-write error report; errmes = "E-Internal write error".
void kqiwer(std::int32_t ios, ErrorText& errmes);
// Report of a routine that must not be called in this program; errmes = "E-Routine should not be called".
void kqncal(std::string_view subr, ErrorText& errmes);
// Internal-program-error banner on the terminal (unit 0) or the unit; the run will end with status 4.
void kqpger(std::int32_t unit, const ErrorText& errmes);

namespace kq_reports {

// One list-directed record on standard output (the direct writes of the containers and the trace).
void list_record(std::initializer_list<fio::OutItem> items);
void list_record(std::span<const fio::OutItem> items);
// The immediate stop for misuse by the program: "STOP " and the text, status 4 (an internal fault).
[[noreturn]] void misuse_stop(std::string_view text);
// The same stop without a text: nothing is written, status 4.
[[noreturn]] void plain_stop();

}  // namespace kq_reports
