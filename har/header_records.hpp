// Header records in memory: header_index (a header), header_info (a sub-header), data_container (its values).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/containers/kq_record_dicts.hpp"
#include "base/text/m_str.hpp"
#include "har/indexing_types.hpp"

namespace data_container_types {

// The values of one sub-header: a view of the caller's array (never a copy), its dimensions and walk.
struct data_container {
  char thisdata = ' ';         // kind: r d i q l c s, v registered without values, blank when empty
  bool should_release = false; // the container owns the array (kept alive through `storage`)
  FArrayView<float, 1> r_dat;
  FArrayView<double, 1> d_dat;
  FArrayView<std::int32_t, 1> i_dat;
  FArrayView<std::int64_t, 1> q_dat;
  FArrayView<bool, 1> l_dat;
  FArrayView<char, 1> c_dat;   // every character of the array, element after element
  FArrayView<m_str::str, 1> str_dat;
  std::optional<std::vector<std::int32_t>> data_dim;  // dimensions, without the string length
  std::int32_t c_len = 0;      // c: element length; s: longest string (once counted)
  indexing_types::indexer_ptr index;  // walk over the elements; for c dimension 1 is the character
  std::int64_t nnon_zero = 0;
  float sparsity = 0.0f;       // fraction of zero elements
  std::shared_ptr<void> storage;  // the handed-over array while should_release
};

// What set_data attaches: the first array present is taken, in the order of the members.
struct data_args {
  std::optional<FArrayView<float, 1>> rdat{};
  std::optional<FArrayView<double, 1>> ddat{};
  std::optional<FArrayView<std::int32_t, 1>> idat{};
  std::optional<FArrayView<std::int64_t, 1>> qdat{};
  std::optional<FArrayView<bool, 1>> ldat{};
  std::optional<FArrayView<char, 1>> cdat{};
  std::optional<FArrayView<m_str::str, 1>> strdat{};
  std::optional<bool> should_release{};
  std::optional<std::vector<std::int32_t>> data_dim{};
  indexing_types::indexer_ptr index{};   // null = absent
  std::optional<std::int32_t> c_len{};
  std::shared_ptr<void> storage{};       // owner of the array handed over with should_release
};

// Attaches one array to a container (clearing what it held).
void set_data(data_container& in_data, const data_args& args);
// Counts the nonzero elements and sets sparsity.
void compute_data_sparsity(data_container& in_data);
// Clears a container: frees a handed-over array, drops the walk and the dimensions.
void data_container_destroy(data_container& dat);

}  // namespace data_container_types

namespace header_info_types {

// One sub-header of a header.
struct header_info {
  std::int64_t pos = -1;        // file position of its key record
  std::int64_t data_pos = -1;   // file position of its data block
  char data_type = ' ';         // type of the values on file
  char transfer_type = 't';
  bool issparse = false;
  std::int32_t onfile_clen = 0;
  std::optional<std::vector<std::int32_t>> onfile_dim;
  FixedText<4> onfile_storage;  // FULL or SPSE
  FixedText<2> onfile_dtype;
  std::vector<m_str::str> friends_list;
  m_str::str role;
  data_container_types::data_container in_data;
  ~header_info() { data_container_types::data_container_destroy(in_data); }
};
using header_info_ptr = std::shared_ptr<header_info>;

void header_info_init(header_info_ptr& hinfo);
void header_info_retain(header_info_ptr& hinfo_source, const header_info_ptr& hinfo_target);
void header_info_release(header_info_ptr& hinfo);
// Sets the fields given; makes the record when hinfo is null.
void set_header_info(header_info_ptr& hinfo,
                     std::optional<std::string_view> data_type = std::nullopt,
                     std::optional<std::string_view> role = std::nullopt,
                     std::optional<std::string_view> transfer = std::nullopt,
                     std::optional<std::span<const std::int32_t>> onfile_dim = std::nullopt,
                     std::optional<std::int32_t> onfile_clen = std::nullopt);
// Attaches an array to the sub-header; checks it against the dimensions on file; with has_data
// counts its nonzeros and decides between full and sparse storage.
void set_header_data(header_info_ptr& hinfo, bool has_data, const data_container_types::data_args& args);
// True when the two dimension lists describe the same shape, extents of 1 aside.
bool dims_match(std::span<const std::int32_t> onfile, std::span<const std::int32_t> data);

}  // namespace header_info_types

// The dictionaries of the run-time base hold header records through std::shared_ptr.
template <>
struct kq_record_dicts::rc_value<header_info_types::header_info> : kq_record_dicts::shared_value<header_info_types::header_info> {};

namespace m_dict_str_header_info {
// Sub-header key to sub-header record.
using dict_str_header_info = kq_record_dicts::rc_dict<header_info_types::header_info>;
using str_header_info_key_val = dict_str_header_info::key_val;
}

namespace header_index_types {

// One header of a file.
struct header_index {
  std::int32_t headerversion = 1;  // 1 or 3
  m_str::str header_name;
  std::int32_t nsubhead = 0;       // generated sub-header keys handed out
  std::vector<m_str::str> sestructs;
  std::int64_t pos = 0;            // file position of the name record
  std::int64_t max_rec_len = 0;    // largest record length on file
  std::shared_ptr<m_dict_str_header_info::dict_str_header_info> hinfo_dict;
};
using header_index_ptr = std::shared_ptr<header_index>;

void header_index_init(header_index_ptr& hindex);
void header_index_retain(header_index_ptr& hindex_source, const header_index_ptr& hindex_target);
void header_index_release(header_index_ptr& hindex);
// A new sub-header stored under the next generated key (0001, 0002, ...).
void add_generic_subheader(header_index& hindex, header_info_types::header_info_ptr& hinfo, m_str::str& subhead);
// The first friend in list order whose role equals role (case-blind, full length); null and "" when none.
void get_header_friend_by_role(const header_index& hindex,
                               std::span<const m_str::str> friends_list,
                               std::string_view role,
                               header_info_types::header_info_ptr& friend_out,
                               m_str::str& shead_name);

}  // namespace header_index_types

template <>
struct kq_record_dicts::rc_value<header_index_types::header_index>
    : kq_record_dicts::shared_value<header_index_types::header_index> {};

namespace m_dict_str_header_index {
// Header name to header record (one file).
using dict_str_header_index = kq_record_dicts::rc_dict<header_index_types::header_index>;
using str_header_index_key_val = dict_str_header_index::key_val;
using dict_str_header_index_ptr = std::shared_ptr<dict_str_header_index>;
}  // namespace m_dict_str_header_index

template <>
struct kq_record_dicts::rc_value<m_dict_str_header_index::dict_str_header_index>
    : kq_record_dicts::shared_value<m_dict_str_header_index::dict_str_header_index> {};

namespace m_dict_str_dict_str_header_index {
// Unit number (decimal text) to the unit's header dictionary.
using dict_str_dict_str_header_index = kq_record_dicts::rc_dict<m_dict_str_header_index::dict_str_header_index>;
using str_dict_str_header_index_key_val = dict_str_dict_str_header_index::key_val;
}  // namespace m_dict_str_dict_str_header_index
