// Module termination: warnings, the end of every run (kqstop) and fatal errors (error_stop).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/containers/kq_dicts.hpp"

namespace termination {

// Error types of error_stop.
inline constexpr std::int32_t prog_err_id = 15300;           // misuse by the program (internal error)
inline constexpr std::int32_t user_err_id = 15500;           // conditions a user can cause
inline constexpr std::int32_t inp_non_recov_err_id = 17000;  // bad input when the run cannot ask again
inline constexpr std::int32_t int_write_err_id = 23200;
inline constexpr std::int32_t end_in_read_err_id = 23500;
inline constexpr std::int32_t write_err_id = 23600;
inline constexpr std::int32_t read_err_id = 23700;
inline constexpr std::int32_t alloc_err_id = 24200;
inline constexpr std::int32_t dealloc_err_id = 24300;

// While false, error_stop lists neither kept or deleted files nor the call stack.
inline bool print_file_mess = false;

// Warning counts by category ("WARNINGS"); made by the first kqwrn, destroyed by kqstop.
inline kq_dict_str_int::dict_str_int warning_count;

// Counts warnings: action "in" adds counter to the category, "st" sets it; wtype defaults to "general".
void kqwrn(std::string_view action, std::int32_t counter, std::optional<std::string_view> wtype = std::nullopt);

// Ends the run: settles files, prints the closing lines and the warning summary, then throws RunEnd
// with status 4 after an internal error, 2 for a final message beginning "E2", 1 for "E", else 0.
[[noreturn]] void kqstop(std::string_view errmes);

// Reports a fatal problem and ends the run through kqstop; returns only in the cases that allow it
// (bad input while the program may ask again, and the active survivable special handlings).
void error_stop(std::string_view caller,
                std::string_view errmes,
                std::int32_t error_type,
                std::optional<std::int32_t> iostatus = std::nullopt,
                std::optional<std::int32_t> unit_nr = std::nullopt);

// error_stop for a stop after which the caller cannot go on (an inconsistency that the work after
// it would index or divide by): a special handling that would let error_stop return has its say,
// and the run ends all the same by error_stop's own steps (the error type's report, the files
// settled as at any fatal error, the error lines, kqstop); a recoverable input error keeps the
// caller's text.
[[noreturn]] void final_error_stop(std::string_view caller,
                                   std::string_view errmes,
                                   std::int32_t error_type,
                                   std::optional<std::int32_t> iostatus = std::nullopt,
                                   std::optional<std::int32_t> unit_nr = std::nullopt);

// The lines " ", "(ERROR RETURN FROM ROUTINE:" caller ")" and "(" errmes ")".
void print_original_err_format(std::string_view caller, std::string_view errmes);

// How the end of the run asks whether a file is open on a unit and closes it (by default the
// unit table's kqflatun and clfile); tests put recorders in their place.
struct FileCloser {
  bool (*is_open)(std::int32_t unit);
  void (*close)(std::int32_t unit, std::string_view status, ErrorText& errmes);
};
// Puts c in use and returns the one that was in use.
FileCloser set_file_closer(FileCloser c);
FileCloser default_file_closer();

// Forgets every warning and special state (tests only).
void reset_for_tests();

}  // namespace termination
