// A byte description of a file's header index, for telling whether a kept index is still the one its parse made.
#pragma once

#include <string>
#include <vector>

#include "har/header_records.hpp"

namespace har_index_description {

// Writes into out, from its start, every value the index holds: the header names in file order,
// each dictionary's buckets, chains and order, every header and sub-header field, each record's
// holder count, the arrays a sub-header points to and the values of the arrays it owns; returns the
// description's length (out may be longer: a buffer used again is not shrunk). Two descriptions are
// equal only when nothing in the index differs. A field added to the header records must be added here.
std::size_t describe(const m_dict_str_header_index::dict_str_header_index& dict, const std::vector<m_str::str>& names,
                     std::string& out);

}  // namespace har_index_description
