// Module har_files: the index of open header array files, header lookups, attaching arrays and reading values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/core/farray.hpp"
#include "base/text/m_str.hpp"
#include "har/header_records.hpp"
#include "har/record_stream.hpp"

namespace har_files {

// The index: unit number as decimal text -> the unit's header dictionary (20 buckets, "HINDEX",
// insertion order). Created on first use, released when its last unit goes.
inline std::shared_ptr<m_dict_str_dict_str_header_index::dict_str_dict_str_header_index> index;

// Whether the unit's file has a header index: a header array file is open on it.
bool indexed(std::int32_t unitnr);

// Gives the unit a new, empty header dictionary, dropping an earlier one.
void ensure_har_file_index(std::int32_t unitnr);
// Stores the header under its header_name (replacing a record of that name).
void add_header_to_har_file(std::int32_t unitnr, const header_index_types::header_index_ptr& hindex);
// Drops the unit's header dictionary and records; a unit without one is passed over. An index
// may_keep_index allowed is kept for the file's next opening while it is still exactly as its parse
// made it.
void remove_har_file_index(std::int32_t unit);
// Returns when the large indexes dropped so far have been freed (remove_har_file_index frees them
// beside the run).
void settle_released_indexes();
// After the unit's file was indexed from position start, with nothing reported: when a file of the
// name has been closed before, its index may be kept when the unit is closed (the file's bytes are
// taken now).
void may_keep_index(std::int32_t unitnr, std::int64_t start);
// Gives the unit the index kept from an earlier opening of the same file name when the file now
// holds the same bytes, and leaves the unit's position and the read reports' texts where the
// parse left them; false (the unit as it was) otherwise.
bool take_kept_index(std::int32_t unitnr);
// The record of a header (name trimmed). With should_generate a missing header is created; a name
// longer than four characters gets the file name "X" and three bytes 128 + parts of the count of
// headers before it. Stops: "Unit not in Index", "Header <name> not on file".
void get_header_index(std::int32_t unitnr,
                      std::string_view header,
                      header_index_types::header_index_ptr& hindex,
                      bool should_generate);
// A sub-header record of a header on file (default "DATA"). Stops: "Subheader does not exist".
void get_subheader_info(std::int32_t unitnr,
                        const m_str::str& header,
                        const std::optional<m_str::str>& subheader,
                        header_info_types::header_info_ptr& hinfo);
// Whether the header (and its sub-header, when given) is on file; headerpos returns its position
// (the sub-header's when given), 0 when absent. Stops: "File not in index".
bool file_has_header(std::int32_t unitnr,
                     std::string_view header,
                     std::optional<std::string_view> subheader = std::nullopt,
                     std::int64_t* headerpos = nullptr);
// The names of the unit's headers in file order, then those registered later (headers allocated
// here). A header whose name repeats an earlier one of the file is listed again at its place,
// although the index keeps only the first. Stops: "File not in index".
void get_headers_on_file(std::int32_t unitnr, FArray<m_str::str, 1>& headers);
std::vector<m_str::str> headers_on_file(std::int32_t unitnr);
// Notes a header of the file that repeats an earlier header's name (the index keeps the first).
void note_duplicate_header(std::int32_t unitnr, const m_str::str& name);

// The header (into hindex) and its sub-header (default "DATA"); a missing sub-header stops under
// routine with "Subheader does not exist".
header_info_types::header_info_ptr subheader_on_file(std::int32_t unitnr,
                                                    std::string_view header,
                                                    std::optional<std::string_view> subheader,
                                                    header_index_types::header_index_ptr& hindex,
                                                    std::string_view routine);

// The byte stream of a unit: the unit's file through the record I/O layer, or a stream a test attached.
std::shared_ptr<har_io::ByteStream> unit_stream(std::int32_t unitnr);
// For tests: the unit reads and writes the given stream (file name for the reports) until its
// index is removed.
void attach_stream(std::int32_t unitnr, std::shared_ptr<har_io::ByteStream> stream, std::string_view file_name = "");
// The unit's file name and access word ("STREAM" for an attached stream).
std::string unit_file_name(std::int32_t unitnr);
std::string unit_access(std::int32_t unitnr);
// unit_access(unitnr) == "STREAM", without the inquiry's text.
bool stream_unit(std::int32_t unitnr);

// Forgets every index and stream, and every kept index (tests only).
void reset_for_tests();
// How shortly before its indexing a file's change makes its kept index depend on its bytes rather
// than its times (3 s; tests only).
void set_recent_window_for_tests(std::int64_t ns);

}  // namespace har_files

namespace create_header_methods {
// Attaches the caller's array (data: one array and its walk, or data_dim) as the destination of the
// header's sub-header (default "DATA"); the caller keeps the array.
void register_header_data_obj(std::int32_t unitnr,
                              std::string_view header,
                              std::optional<std::string_view> subheader,
                              const data_container_types::data_args& data);
}  // namespace create_header_methods

namespace read_header_methods {
// Reads the values of a header's sub-header (default "DATA") into the array attached to it.
void read_header_data(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader = std::nullopt);
}  // namespace read_header_methods

namespace har_data_read {
// Reads one sub-header's values at the unit's position into its attached array, by the pair of
// the type on file and the memory type; an incompatible pair stops with a report.
void read_data_v1(std::int32_t unitnr, header_info_types::header_info& hinfo, std::int64_t& max_rec_len);
void read_data_v3(std::int32_t unitnr, header_info_types::header_info& hinfo);
}  // namespace har_data_read
