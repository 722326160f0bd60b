// Header records in memory: life cycle, attaching arrays, the dimension check and the sparse decision.
#include "har/header_records.hpp"

#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "har/nonzero_counts.hpp"

namespace data_container_types {

namespace {
constexpr std::string_view kSetHeaderData = "set_header_data";
}

void set_data(data_container& in_data, const data_args& a) {
  using termination::error_stop;
  using termination::prog_err_id;
  if (a.cdat && a.data_dim && !a.c_len)
    error_stop(kSetHeaderData, "Character data needs character length as additional input", prog_err_id);
  if (in_data.index || in_data.data_dim) data_container_destroy(in_data);
  if (a.should_release) in_data.should_release = *a.should_release;
  if (a.index) {
    if (a.data_dim) error_stop(kSetHeaderData, "index and data_dim mutally exclusive", prog_err_id);
    in_data.index = a.index;
    std::vector<std::int32_t> dd;
    for (std::int32_t k = 1; k <= a.index->ndim; ++k) dd.push_back(static_cast<std::int32_t>(a.index->level(k).dim_size));
    if (a.cdat && !dd.empty()) {
      in_data.c_len = dd.front();
      dd.erase(dd.begin());
    }
    in_data.data_dim = std::move(dd);
  } else if (a.data_dim) {
    in_data.data_dim = *a.data_dim;
    std::vector<std::int32_t> dims;
    if (a.cdat) dims.push_back(*a.c_len);
    dims.insert(dims.end(), a.data_dim->begin(), a.data_dim->end());
    const std::vector<std::int32_t> ones(dims.size(), 1);
    indexing_types::indexer_init(in_data.index, dims, ones, dims);
    if (a.cdat) in_data.c_len = *a.c_len;
  } else {
    error_stop(kSetHeaderData, "Need either index or data_dim", prog_err_id);
    return;
  }
  if (in_data.thisdata != ' ') error_stop(kSetHeaderData, "Multiple Data not allowed", prog_err_id);
  if (a.rdat) {
    in_data.r_dat = *a.rdat;
    in_data.thisdata = 'r';
  } else if (a.ddat) {
    in_data.d_dat = *a.ddat;
    in_data.thisdata = 'd';
  } else if (a.idat) {
    in_data.i_dat = *a.idat;
    in_data.thisdata = 'i';
  } else if (a.qdat) {
    in_data.q_dat = *a.qdat;
    in_data.thisdata = 'q';
  } else if (a.ldat) {
    in_data.l_dat = *a.ldat;
    in_data.thisdata = 'l';
  } else if (a.cdat) {
    in_data.c_dat = *a.cdat;
    in_data.thisdata = 'c';
  } else if (a.strdat) {
    in_data.str_dat = *a.strdat;
    in_data.thisdata = 's';
  } else {
    in_data.thisdata = 'v';
  }
  if (in_data.should_release) in_data.storage = a.storage;
}

void compute_data_sparsity(data_container& d) {
  if (d.index) {
    indexing_types::indexer& ix = *d.index;
    switch (d.thisdata) {
      case 'r': har_data_write_r_r::compute_sparsity_r(d.r_dat, ix, d.nnon_zero); break;
      case 'd': har_data_write_d_d::compute_sparsity_d(d.d_dat, ix, d.nnon_zero); break;
      case 'i': har_data_write_i_i::compute_sparsity_i(d.i_dat, ix, d.nnon_zero); break;
      case 'q': har_data_write_q_q::compute_sparsity_q(d.q_dat, ix, d.nnon_zero); break;
      case 'l': har_data_write_l_l::compute_sparsity_l(d.l_dat, ix, d.nnon_zero); break;
      case 'c':
        har_data_write_c_c::compute_sparsity_c(d.c_dat, ix, d.nnon_zero);
        d.c_len = ix.ndim >= 1 ? static_cast<std::int32_t>(ix.level(1).dim_size) : 0;
        break;
      case 's': har_data_write_s_c::compute_sparsity_s(d.str_dat, ix, d.nnon_zero, d.c_len); break;
      default: break;
    }
  }
  std::int32_t n = 1;
  if (d.data_dim)
    for (std::int32_t e : *d.data_dim) n = static_cast<std::int32_t>(static_cast<std::int64_t>(n) * e);
  d.sparsity = n == 0 ? 0.0f : 1.0f - static_cast<float>(d.nnon_zero) / static_cast<float>(n);
}

void data_container_destroy(data_container& dat) {
  if (dat.should_release) {
    dat.storage.reset();
    dat.r_dat = {};
    dat.d_dat = {};
    dat.i_dat = {};
    dat.q_dat = {};
    dat.l_dat = {};
    dat.c_dat = {};
    dat.str_dat = {};
  }
  indexing_types::indexer_release(dat.index);
  dat.data_dim.reset();
  dat.thisdata = ' ';
}

}  // namespace data_container_types

namespace header_info_types {

void header_info_init(header_info_ptr& hinfo) {
  hinfo = std::make_shared<header_info>();
}

void header_info_retain(header_info_ptr& hinfo_source, const header_info_ptr& hinfo_target) {
  hinfo_source = hinfo_target;
}

void header_info_release(header_info_ptr& hinfo) { hinfo.reset(); }

void set_header_info(header_info_ptr& hinfo, std::optional<std::string_view> data_type,
                     std::optional<std::string_view> role, std::optional<std::string_view> transfer,
                     std::optional<std::span<const std::int32_t>> onfile_dim, std::optional<std::int32_t> onfile_clen) {
  if (!hinfo) header_info_init(hinfo);
  if (data_type) hinfo->data_type = data_type->empty() ? ' ' : data_type->front();
  if (transfer) hinfo->transfer_type = transfer->empty() ? ' ' : transfer->front();
  if (role) hinfo->role = m_str::str(trim_right(*role));
  if (onfile_clen) hinfo->onfile_clen = *onfile_clen;
  if (onfile_dim) hinfo->onfile_dim = std::vector<std::int32_t>(onfile_dim->begin(), onfile_dim->end());
}

bool dims_match(std::span<const std::int32_t> onfile, std::span<const std::int32_t> data) {
  auto product = [](std::span<const std::int32_t> v) {
    std::int32_t p = 1;
    for (std::int32_t e : v) p = static_cast<std::int32_t>(static_cast<std::int64_t>(p) * e);
    return p;
  };
  if (product(onfile) != product(data)) return false;
  std::size_t i = 0, j = 0;
  for (;;) {
    while (i < onfile.size() && onfile[i] == 1) ++i;
    while (j < data.size() && data[j] == 1) ++j;
    if (i >= onfile.size() || j >= data.size()) return true;
    if (onfile[i] != data[j]) return false;
    ++i;
    ++j;
  }
}

namespace {
std::string joined_extents(std::span<const std::int32_t> v) {
  std::string out;
  for (std::size_t k = 0; k < v.size(); ++k) {
    if (k > 0) out += " x ";
    out += std::to_string(v[k]);
  }
  return out;
}
}  // namespace

void set_header_data(header_info_ptr& hinfo, bool has_data, const data_container_types::data_args& args) {
  data_container_types::data_container& d = hinfo->in_data;
  data_container_types::set_data(d, args);
  const std::vector<std::int32_t> data_dim = d.data_dim.value_or(std::vector<std::int32_t>{});
  if (hinfo->onfile_dim) {
    if (!dims_match(*hinfo->onfile_dim, data_dim)) {
      kq_output::kq_to_out_1('t', 0, "   Mismatch between Header dimensions on file and coefficient dimensions.");
      kq_output::kq_to_out('t', 0, "   Dimensions on file       : ", joined_extents(*hinfo->onfile_dim));
      kq_output::kq_to_out('t', 0, "   Dimensions of coefficient: ", joined_extents(data_dim), "\\\\n");
      termination::error_stop("set_header_data", "Mismatch between on file dimensions and coefficient dimensions",
                              termination::user_err_id);
    }
  } else {
    hinfo->onfile_dim = data_dim;
  }
  if (has_data) {
    data_container_types::compute_data_sparsity(d);
    hinfo->issparse = kqbas1_variables::writesparseha && d.sparsity > kqbas1_variables::sparsehamaxfraction;
  }
}

}  // namespace header_info_types

namespace header_index_types {

void header_index_init(header_index_ptr& hindex) {
  hindex = std::make_shared<header_index>();
  hindex->hinfo_dict = std::make_shared<m_dict_str_header_info::dict_str_header_info>(14, "HinfoDict", false);
}

void header_index_retain(header_index_ptr& hindex_source, const header_index_ptr& hindex_target) {
  hindex_source = hindex_target;
}

void header_index_release(header_index_ptr& hindex) { hindex.reset(); }

void add_generic_subheader(header_index& hindex, header_info_types::header_info_ptr& hinfo, m_str::str& subhead) {
  header_info_types::header_info_init(hinfo);
  hindex.nsubhead += 1;
  subhead = m_str::str_from_int(hindex.nsubhead, "I4.4");
  hindex.hinfo_dict->set(subhead, hinfo);
}

void get_header_friend_by_role(const header_index& hindex, std::span<const m_str::str> friends_list,
                               std::string_view role, header_info_types::header_info_ptr& friend_out,
                               m_str::str& shead_name) {
  friend_out.reset();
  shead_name = m_str::str("");
  for (const m_str::str& key : friends_list) {
    // A key that names no sub-header of this header is passed over.
    header_info_types::header_info_ptr h = hindex.hinfo_dict->get(key);
    if (h && m_str::equals_str_char(h->role, role)) {
      friend_out = h;
      shead_name = key;
      return;
    }
  }
}

}  // namespace header_index_types
