// Stand-ins used by registration and writing: the file index, memory streams, model sets.
#pragma once

// Each service here is a stand-in until the owning module lands (the file index of the header array
// engine, memory streams in place of units for tests, and the model tables' set names and pointer
// sets). The names carry the har3_standins namespace so that the owning modules can land beside them.

#include <array>
#include <cstdint>
#include <span>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/fixed_text.hpp"
#include "base/m_str.hpp"
#include "har/header_records.hpp"
#include "har/record_stream.hpp"

namespace har3_standins {

// The dictionary template of the sub-header dictionaries, taken for header records.
template <typename Dict, typename V>
struct rebind_dict;
template <template <typename> class D, typename U, typename V>
struct rebind_dict<D<U>, V> {
  using type = D<V>;
};
// The unit's header dictionary (20 buckets, "HINDEX", insertion order): header name -> record.
using dict_str_header_index =
    rebind_dict<std::remove_cvref_t<decltype(*std::declval<header_index_types::header_index&>().hinfo_dict)>,
                header_index_types::header_index>::type;

// Gives the unit a new, empty header dictionary, dropping an earlier one.
void ensure_har_file_index(std::int32_t unitnr);
// Drops the unit's header dictionary (a unit without one is ignored).
void remove_har_file_index(std::int32_t unitnr);
// The record of a header (name trimmed); with should_generate a missing header is created, a name
// longer than four characters getting a generated four-byte file name. Stops: "Unit not in Index",
// "Header <name> not on file".
void get_header_index(std::int32_t unitnr,
                      std::string_view header,
                      header_index_types::header_index_ptr& hindex,
                      bool should_generate);
// The names of the unit's headers in insertion order.
std::vector<m_str::str> headers_on_file(std::int32_t unitnr);

// The byte stream of a unit: a memory stream attached by a test, else a new stream over the unit
// opened with stream access through the record I/O layer.
void attach_stream(std::int32_t unitnr, std::shared_ptr<har_io::ByteStream> stream, std::string_view file_name = "");
std::shared_ptr<har_io::ByteStream> unit_stream(std::int32_t unitnr);
// The error context of the record checks: the unit's file name and the header name.
void set_error_context(std::int32_t unitnr, std::string_view header);

// The model's sets as far as element names need them (model tables): status letter, first place in
// the element-name table and the 12-character names; index 0 is set 1.
struct model_sets {
  std::vector<char> stelst;
  std::vector<std::int32_t> stadd;
  std::vector<FixedText<12>> stel;
};
inline model_sets sets;

// The pointer sets of the generated model store: reference n (1..15) seen as the consecutive
// elements of its array, whatever its rank.
template <typename T>
struct pointer_set {
  std::array<std::span<T>, 15> ref{};
};

// Forgets every index and attached stream.
void reset_for_tests();

}  // namespace har3_standins
