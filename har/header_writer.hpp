// Module har_data_write: appending a registered header to its file in version-1 or version-3 form.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "har/header_records.hpp"
#include "har/record_stream.hpp"

namespace har_data_write {

// Appends the registered header at the end of the unit's file; forced_hversion (1 or 3) overrides
// the version decided at registration.
void write_header_to_file(std::int32_t unitnr, std::string_view header, std::optional<std::int32_t> forced_hversion = std::nullopt);

// Version adjustment before writing: a 4-byte integer array of 3 to 7 dimensions goes out as a
// version-1 array of 4-byte reals, provided that loses nothing (every value exact as a 4-byte
// real, and every name fits the version-1 fields); otherwise the version stays.
void downgrade_if_possible(header_index_types::header_index& hindex);
// True when every name of the header fits the version-1 fields (header name 4, long name 70,
// symbol, set and element names 12).
bool v1_keeps_names(const header_index_types::header_index& hindex);

// Records the data position (the stream's current position) and the shape that goes to the file.
void set_hinfo_data_onfile(har_io::ByteStream& s, header_info_types::header_info& hdata);
void set_hinfo_data_onfile(std::int32_t unitnr, header_info_types::header_info& hdata);

// The two forms (stream positioned after the name record).
void write_header_v1(har_io::ByteStream& s, header_index_types::header_index& hindex);
void write_header_v3(har_io::ByteStream& s, header_index_types::header_index& hindex);

}  // namespace har_data_write
