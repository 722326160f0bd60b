// Formatted output under Fortran edit descriptors, and list-directed output, as GNU Fortran writes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fio {

// Status codes (iostat values, those of GNU Fortran) returned by the writes below.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusEndOfFile = -1;     // "End of file": a second record for a one-record internal file
inline constexpr int kStatusEndOfRecord = -2;   // "End of record": a record longer than the internal file
inline constexpr int kStatusFormatError = 5006; // a format that cannot be used, or an item that does not suit
                                                // its edit descriptor ("Expected INTEGER for item 1 ...")

// One value of an output list.
using OutItem = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string_view>;

// Writes the items under a format (the text of a format, enclosing parentheses
// included, such as "(1X,A,I5)"), as a formatted write statement does, and appends the records it
// makes to records. Returns the status: 0 on success, nonzero for a format that cannot be used or an
// item that does not match its edit descriptor; iomsg (when given) then receives the message (for a
// fault at a place in the format: the message, the format's first 80 characters and a caret line,
// separated by line ends, as GNU Fortran gives it). On failure no record is appended.
// Each edit descriptor takes its own type (I integers, F/E/ES/EN/D reals, L logicals, A texts; G any).
// Tn, TLn, TRn and nX follow the standard: T counts from the record's start, TL and TR from the
// current position, even after an X (where GNU Fortran carries pending X skips past a T).
int write_formatted(std::string_view format,
                    std::span<const OutItem> items,
                    std::vector<std::string>& records,
                    std::string* iomsg = nullptr);

// Writes into an internal file of one record of field.size() characters, blank-padded, as a write
// to a character variable does. A result longer than the field is an error (kStatusEndOfRecord), and
// so is a second record (kStatusEndOfFile); on any failure the field is left as it was.
int write_internal(std::string_view format,
                   std::span<const OutItem> items,
                   std::span<char> field,
                   std::string* iomsg = nullptr);

// List-directed output of the items (a write with "*"): the records as GNU Fortran lays them out:
// each item after a blank (a text item directly after another text item has none), integers in 11
// (4-byte) or 20 (8-byte) characters, logicals as T or F, 4-byte reals in 16 characters with 9
// significant digits, 8-byte reals in 25 with 17. GNU Fortran does not split a list-directed record on
// a sequential unit, so all items go into one record.
std::vector<std::string> write_list_directed(std::span<const OutItem> items);

}  // namespace fio
