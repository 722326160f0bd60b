// Module read_write_error_handler: the checks made after every record the engine reads or writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text/m_str.hpp"

namespace read_write_error_handler {

// Error context shown in the reports: the file's and the header's names, each in double quotes.
inline m_str::str filename;
inline m_str::str headname;

// Checks one record read: status (positive, then negative), leading against trailing length, then
// that the blanks field holds only blanks. Returns only when all is well.
void check_read(std::string_view caller,
                std::int32_t line,
                std::int32_t ios,
                std::int32_t rec_len,
                std::int32_t rec_len1,
                std::string_view blanks);
// Checks one record written: returns when ios <= 0.
void check_write(std::string_view caller, std::int32_t line, std::int32_t ios);
// Checks a fact about the contents of a record read (a count, a length, an ordinal) and reports a
// damaged file with the same two lines as check_read when it does not hold.
void check_data(std::string_view caller, std::int32_t line, bool holds, std::string_view errmes);

// A data block read whole that ends otherwise than its records say (records left over, entries not
// used, strings not taken): the line naming the file and the header, then the stop under the
// reader's name with errmes (the user's error type). Returns only under a special error handling.
void block_end_stop(std::string_view caller, std::string_view errmes);

// Stores the unit's file name (up to 300 characters) and the header's name for later reports.
void set_error_info(std::int32_t unitnr, std::string_view header);
// The same with the file name given.
void set_error_text(std::string_view file_name, std::string_view header);

// Messages of the checks.
inline constexpr std::string_view msg_read = "E-Error in read";
inline constexpr std::string_view msg_end = "E-End of file during read";
inline constexpr std::string_view msg_mismatch = "E-Record length mismatch ";
inline constexpr std::string_view msg_nonblank = "E-Nonblank at start of record ";
inline constexpr std::string_view msg_write = "E-Error in write";
// Checks of counts read from a file.
inline constexpr std::string_view msg_bad_length = "E-Record length out of range";
inline constexpr std::string_view msg_count = "E-Record length does not match its counts";
inline constexpr std::string_view msg_positions = "E-Sparse positions out of order or out of range";
inline constexpr std::string_view msg_short_block = "E-Data block holds fewer values than the array";
inline constexpr std::string_view msg_dims = "E-Negative dimension size on file";
inline constexpr std::string_view msg_setel = "E-Set and element information does not fit the header";

void reset_for_tests();

}  // namespace read_write_error_handler
