// Stand-ins for the registration routines that the version-1 parser calls (names, set and element information).
#pragma once

// Stand-in until header registration lands in har/: the declarations are those of the owning
// module (create_header_methods), the definitions in parser_standins.cpp are weak and the least
// the parser needs. Delete both files when the owning module is merged.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/m_str.hpp"
#include "har/header_records.hpp"

namespace create_header_methods {
void set_header_lname_via_hindex(header_index_types::header_index_ptr& hindex, std::string_view lname, m_str::str& subhead);
void set_header_sname_via_hindex(header_index_types::header_index_ptr& hindex, std::string_view sname, m_str::str& subhead);
void set_header_setel_info_via_hindex(header_index_types::header_index_ptr& hindex,
                                      std::span<const std::string_view> setnames,
                                      std::span<const char> argstatus,
                                      std::span<const char> elements,
                                      std::int32_t lenelements,
                                      std::span<const std::int32_t> elemaddr,
                                      std::span<const std::int32_t> arraydims,
                                      std::span<const std::int32_t> elementnums,
                                      m_str::str& subhead);
}  // namespace create_header_methods
