// Module read_header_methods: the header parser, the indexing pass over a file and the copy of a header.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text/m_str.hpp"
#include "har/header_records.hpp"

namespace read_header_methods {

// Parses the header whose name record stands at the unit's position into hindex (a fresh record):
// its version, name, position, sub-headers and data positions, without reading its values. Leaves
// the unit at the next header's name record; at_end is true when the file ended after this header.
void parse_next_header(std::int32_t unitnr, header_index_types::header_index_ptr& hindex, bool& at_end);
// The sub-headers of a version-3 header up to its end key.
void parse_header_v3(std::int32_t unitnr, header_index_types::header_index_ptr& hindex);
// Indexes the file open on the unit (stream access) from its position: one record per header in
// the unit's header dictionary. A header that repeats an earlier one's name is reported and not
// indexed (the first is kept).
void create_har_file_index(std::int32_t unit);
// Copies a header record by record from the file on inunit to the end of the file on outunit and
// indexes the copy there.
void transfer_header(std::string_view header, std::int32_t inunit, std::int32_t outunit);

}  // namespace read_header_methods

namespace create_header_methods {
// Enters a version-3 sub-header from its meta and friends records (ipos: its key record's position).
void replicate_header_from_file(std::int32_t unitnr,
                                header_index_types::header_index_ptr& hindex,
                                std::string_view subhead,
                                std::int64_t ipos);
// Reads the values of a sub-header at once into arrays its record owns.
void store_data_from_file(std::int32_t unitnr, header_index_types::header_index_ptr& hindex, std::string_view subhead);
}  // namespace create_header_methods
