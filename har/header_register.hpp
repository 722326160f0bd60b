// Module create_header_methods: registering a header for writing (data, names, set and element information).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/text/m_str.hpp"
#include "har/header_records.hpp"

namespace create_header_methods {

// Registers the header's data under "DATA" (and its name under "HNAM"), creating the header in the
// unit's index. data holds exactly one array and the iterator over it (data_dim left out). Decides
// version 3 for "l"/"q", long header names, "d" with the setting "a", and the rank limits.
void set_header_data_obj(std::int32_t unitnr,
                         std::string_view header,
                         char data_type,                        // memory type letter r d i q l c s
                         std::optional<std::string_view> role,  // default "DATA"
                         const data_container_types::data_args& data);

// A "LongName" sub-header (at most 70 characters unless the setting is "a").
void set_header_lname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view lname, m_str::str& subhead);
void set_header_lname_via_hindex(header_index_types::header_index_ptr& hindex, std::string_view lname, m_str::str& subhead);
// A "SymName" sub-header (at most 12 characters unless the setting is "a").
void set_header_sname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view sname, m_str::str& subhead);
void set_header_sname_via_hindex(header_index_types::header_index_ptr& hindex, std::string_view sname, m_str::str& subhead);

// The set-and-element sub-headers of a header of n = setnames.size() arguments; subhead receives
// the key of the "SetElStruc" sub-header (an equal earlier structure is shared).
void set_header_setel_info_via_hname(std::int32_t unitnr,
                                     std::string_view header,
                                     std::span<const std::string_view> setnames,  // n, set of each argument
                                     std::span<const char> argstatus,             // n, k u e
                                     std::span<const char> elements,              // all names back to back
                                     std::int32_t lenelements,                    // length of one name
                                     std::span<const std::int32_t> elemaddr,      // n, first name (k) or the name (e)
                                     std::span<const std::int32_t> arraydims,     // n, set size (k)
                                     std::span<const std::int32_t> elementnums,   // n, element position (e)
                                     m_str::str& subhead);
void set_header_setel_info_via_hindex(header_index_types::header_index_ptr& hindex,
                                      std::span<const std::string_view> setnames,
                                      std::span<const char> argstatus,
                                      std::span<const char> elements,
                                      std::int32_t lenelements,
                                      std::span<const std::int32_t> elemaddr,
                                      std::span<const std::int32_t> arraydims,
                                      std::span<const std::int32_t> elementnums,
                                      m_str::str& subhead);

// Appends friend to the friends of sub-header parent.
void add_header_friend(std::int32_t unitnr, std::string_view header, const m_str::str& parent, const m_str::str& friend_key);

// The set sub-header matching set_name among the header's structures, or a new one (ElementSet
// with selements handed over, or IntegerSet). Returns its key; existing tells which.
m_str::str generate_set_match(header_index_types::header_index& hindex,
                              const m_str::str& set_name,
                              std::vector<m_str::str> selements,
                              std::string_view my_role,
                              bool& existing);
// Refuses an element of a set that the header registered as unlabelled.
void generate_element_match(header_index_types::header_index& hindex, const m_str::str& set_name);

// An owned one-dimensional str array attached to a new sub-header (values handed over).
void attach_owned_strings(header_info_types::header_info_ptr& hinfo, std::vector<m_str::str> values,
                          std::vector<std::int32_t> dims);

}  // namespace create_header_methods
