// Formatted output under Fortran edit descriptors, and list-directed output, as GNU Fortran writes them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fio {

// One value of an output list.
using OutItem = std::variant<std::int32_t, std::int64_t, float, double, bool, std::string_view>;

// Writes the items under a format (the text of a format, enclosing parentheses
// included, such as "(1X,A,I5)"), as a formatted write statement does, and appends the records it
// makes to records. Returns the status: 0 on success, nonzero for a format that cannot be used or an
// item that does not match its edit descriptor; iomsg (when given) then receives the message.
int write_formatted(std::string_view format,
                    std::span<const OutItem> items,
                    std::vector<std::string>& records,
                    std::string* iomsg = nullptr);

// Writes into an internal file of one record of field.size() characters, blank-padded, as a write
// to a character variable does. A result longer than the field is an error (nonzero status).
int write_internal(std::string_view format,
                   std::span<const OutItem> items,
                   std::span<char> field,
                   std::string* iomsg = nullptr);

// List-directed output of the items (a write with "*"): the records as GNU Fortran lays them out.
std::vector<std::string> write_list_directed(std::span<const OutItem> items);

}  // namespace fio
