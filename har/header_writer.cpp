// Module har_data_write: the header writer (name record, version-1 and version-3 header records, data dispatch).
#include "har/header_writer.hpp"

#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "har/data_blocks_char.hpp"
#include "har/data_blocks_numeric.hpp"
#include "har/har_files.hpp"
#include "har/data_blocks_v1_real.hpp"
#include "har/putheaders_v1.hpp"
#include "har/read_write_error_handler.hpp"
#include "har/walk.hpp"

namespace har_data_write {

namespace {
using header_index_types::header_index;
using header_info_types::header_info;
using header_info_types::header_info_ptr;
using m_str::str;
using termination::error_stop;
using termination::prog_err_id;

// Field of exactly n characters, blank-padded or cut.
std::string field(std::string_view s, std::size_t n) {
  // Cuts first and pads after, so the record lengths noted in this module hold for text of any
  // length.
  std::string out(s.substr(0, std::min(s.size(), n)));
  out.resize(n, ' ');
  return out;
}

// Closes the record, writes it and hands the outcome to the error check with the caller's name and
// a number that tells that caller's records apart. The buffer can be used again after the next
// begin_record.
void put_record(har_io::ByteStream& s, std::vector<std::byte>& rec, std::string_view caller, std::int32_t line) {
  har_io::finish_record(rec);
  read_write_error_handler::check_write(caller, line, har_io::write_record(s, rec));
}

// The first string of a sub-header's values ("" when none).
std::string first_string(const header_info& h) {
  if (h.in_data.thisdata != 's' || h.in_data.str_dat.size() < 1) return "";
  return std::string(har_walk::at(h.in_data.str_dat, 1).view());
}
std::vector<std::string> all_strings(const header_info& h) {
  std::vector<std::string> out;
  if (h.in_data.thisdata != 's') return out;
  for (std::int64_t j = 1; j <= h.in_data.str_dat.size(); ++j) out.emplace_back(har_walk::at(h.in_data.str_dat, j).view());
  return out;
}

// Data without a shape gives an empty list, that is rank 0.
std::vector<std::int32_t> data_dims(const header_info& h) { return h.in_data.data_dim.value_or(std::vector<std::int32_t>{}); }

std::string bad_combination(char ft, char mt) {
  if (ft == 'c' || ft == 'd' || ft == 'i' || ft == 'r')
    return std::string("Bad combination '") + ft + "' '" + mt + "'";
  return std::string("Bad combination '") + ft + "\" \"" + mt + "'";
}

// True when every integer the walk visits is exact as a 4-byte real.
bool ints_exact_as_real(header_info& h) {
  // The caller must have made sure that an index exists.
  indexing_types::indexer& ix = *h.in_data.index;
  // The walk moves the index, which the data writer uses again later. It is therefore restarted
  // before and after.
  indexing_types::indexer_restart(ix);
  bool exact = true;
  har_walk::runs(ix, [&](std::int64_t p, std::int64_t run) {
    for (std::int64_t j = 0; j < run && exact; ++j) {
      const std::int32_t v = har_walk::at(h.in_data.i_dat, p + j);
      // 16777217 becomes 16777216 as a 4-byte real and fails the test. The comparison is made in
      // 64 bits because the largest 4-byte integer rounds up to 2147483648, which no longer fits
      // in 32.
      exact = static_cast<std::int64_t>(static_cast<float>(v)) == v;
    }
    return exact;
  });
  indexing_types::indexer_restart(ix);
  return exact;
}

}  // namespace

// Must be called when the descriptive records are out and the data comes next, since the current
// position is stored as the start of the data.
void set_hinfo_data_onfile(har_io::ByteStream& s, header_info& h) {
  h.data_pos = s.position();
  h.onfile_clen = h.in_data.c_len;
  std::vector<std::int32_t> dims;
  if (h.in_data.index) {
    const indexing_types::indexer& ix = *h.in_data.index;
    // For 'c' data level 1 is left out of the dimensions; the string length is recorded in
    // onfile_clen instead.
    for (std::int32_t k = h.in_data.thisdata == 'c' ? 2 : 1; k <= ix.ndim; ++k)
      dims.push_back(static_cast<std::int32_t>(ix.level(k).dim_size));
  }
  h.onfile_dim = std::move(dims);
}

void set_hinfo_data_onfile(std::int32_t unitnr, header_info& h) { set_hinfo_data_onfile(*har_files::unit_stream(unitnr), h); }

// Applies the widths of the version-1 records: 4 for the header name, 70 for the long name, 12 for
// symbol, set and element names.
bool v1_keeps_names(const header_index& hx) {
  if (header_info_ptr hn = hx.hinfo_dict->get(str("HNAM")); hn && trim_right(first_string(*hn)).size() > 4) return false;
  header_info_ptr data = hx.hinfo_dict->get(str("DATA"));
  if (!data) return true;
  // The friends of the data are the ones looked at, because write_header_v1 takes its names from
  // the same list.
  for (const str& key : data->friends_list) {
    header_info_ptr f = hx.hinfo_dict->get(key);
    if (!f) continue;
    if (m_str::equals_str_char(f->role, "LongName") && first_string(*f).size() > 70) return false;
    if (m_str::equals_str_char(f->role, "SymName") && trim_right(first_string(*f)).size() > 12) return false;
    if (!m_str::equals_str_char(f->role, "SetElStruc")) continue;
    const std::vector<std::string> pairs = all_strings(*f);
    for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
      if (pairs[j].size() > 12) return false;
      header_info_ptr link = hx.hinfo_dict->get(str(pairs[j + 1]));
      // A link without a record, as for a pair still marked "NONE", has no element names to check.
      if (!link) continue;
      for (const std::string& el : all_strings(*link))
        if (trim_right(el).size() > 12) return false;
    }
  }
  return true;
}

// Turns an integer header into a version-1 real header where nothing is lost, and otherwise leaves
// it untouched.
void downgrade_if_possible(header_index& hx) {
  header_info_ptr data = hx.hinfo_dict->get(str("DATA"));
  if (!data || data->in_data.thisdata != 'i' || !data->in_data.index) return;
  const std::size_t d = data_dims(*data).size();
  // The version-1 integer record holds two dimensions and the real one seven, so ranks 3 to 7 are
  // the ones that gain from the change.
  if (d < 3 || d > 7) return;
  // Kept in version 3 when the version-1 form would change a value or cut a name.
  if (!ints_exact_as_real(*data) || !v1_keeps_names(hx)) return;
  // Version and file type change together: write_header_v1 would cut an 'i' array to its first two
  // dimensions. The values stay integers in memory and are converted while writing.
  hx.headerversion = 1;
  data->data_type = 'r';
}

namespace {

// Flattens the structure into the lists that the record needs, one entry for each argument, then
// writes the element names of each distinct labelled set. Without a structure the record still
// goes out, carrying the symbol and zero counts.
void write_se_records_v1(har_io::ByteStream& s, header_index& hx, const header_info_ptr& se, std::string_view symbol) {
  std::vector<std::string> setnames, elnames;
  std::vector<char> status;
  std::vector<std::int32_t> elementnums;
  std::vector<std::pair<std::string, std::string>> distinct;  // (set name, link key) of known sets
  std::vector<header_info_ptr> distinct_links;
  const bool know = static_cast<bool>(se);
  if (se) {
    const std::vector<std::string> pairs = all_strings(*se);
    for (std::size_t j = 0; j + 1 < pairs.size(); j += 2) {
      const std::string name = field(pairs[j], 12);
      setnames.push_back(name);
      header_info_ptr link = hx.hinfo_dict->get(str(pairs[j + 1]));
      char st = ' ';
      std::int32_t num = 0;
      if (link && m_str::equals_str_char(link->role, "ElementSet")) {
        st = 'k';
        bool seen = false;
        // A set used by several arguments is written once: REG, COM, REG, all labelled, give n = 3
        // and nunique = 2. The search uses the full name, not the 12-character field.
        for (const auto& [dn, dl] : distinct) {
          if (dn != pairs[j]) continue;
          seen = true;
          if (dl != pairs[j + 1])
            error_stop("write_SE_records_v1", "%%WARNING same set name uses different links", prog_err_id);
        }
        if (!seen) {
          // Both lists grow together, so nunique in the record equals the number of name blocks
          // that follow it.
          distinct.emplace_back(pairs[j], pairs[j + 1]);
          distinct_links.push_back(link);
        }
      } else if (link && m_str::equals_str_char(link->role, "IntegerSet")) {
        st = 'u';
      } else if (link && m_str::equals_str_char(link->role, "ElementInd")) {
        st = 'e';
        // Element names are added for 'e' arguments alone, so nel can be smaller than n.
        elnames.push_back(field(first_string(*link), 12));
        header_info_ptr addr;
        str addr_key;
        // The position sits in a friend of the element's sub-header. If it is not found or is not
        // an integer, 0 is written.
        header_index_types::get_header_friend_by_role(hx, link->friends_list, "ElAddress", addr, addr_key);
        if (addr && addr->in_data.thisdata == 'i' && addr->in_data.i_dat.size() >= 1) num = har_walk::at(addr->in_data.i_dat, 1);
      }
      // Runs for every pair, whatever its link, which keeps statuses and positions in step with
      // the set names.
      status.push_back(st);
      elementnums.push_back(num);
    }
  }
  // [L = 36 + 17n + 12nel][4 blanks][nunique][know_dim][n][symbol ch12][know_sets][n x ch12 sets]
  //   [n x ch1 status][n x int4 element positions][nel][nel x ch12 element names][L]
  std::vector<std::byte> rec;
  // With n = 3 arguments and nel = 1 the length is 36 + 51 + 12 = 99 bytes.
  har_io::begin_record(rec);
  har_io::put_text(rec, "    ");
  har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(distinct.size()));
  har_io::put_le<std::int32_t>(rec, know ? 1 : 0);
  har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(setnames.size()));
  har_io::put_text(rec, field(symbol, 12));
  har_io::put_le<std::int32_t>(rec, know ? 1 : 0);
  for (const std::string& n : setnames) har_io::put_text(rec, n);
  for (char c : status) har_io::put_text(rec, std::string_view(&c, 1));
  for (std::int32_t v : elementnums) har_io::put_le<std::int32_t>(rec, v);
  har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(elnames.size()));
  for (const std::string& n : elnames) har_io::put_text(rec, n);
  put_record(s, rec, "write_SE_record_v1", 1);
  // The blocks follow in the order in which the sets first appeared among the arguments.
  for (const header_info_ptr& link : distinct_links) putheaders_v1::write_header_1c_s(s, *link, 12);
}

}  // namespace

// Writes the descriptive record, then the set and element records where needed, then the data. The
// data's file type, its rank and the set information decide the two-letter type, which in turn
// picks the data writer.
void write_header_v1(har_io::ByteStream& s, header_index& hx) {
  header_info_ptr data = hx.hinfo_dict->get(str("DATA"));
  if (!data) {
    error_stop("write_header_v1", "DATA not registered", prog_err_id);
    return;
  }
  header_info& h = *data;
  // Blank defaults let the fixed fields be written when the header has no such friend.
  std::string longname(70, ' '), symbol(12, ' ');
  header_info_ptr se;
  // When several friends have the same role, the last one in the list is used.
  for (const str& key : h.friends_list) {
    header_info_ptr f = hx.hinfo_dict->get(key);
    if (!f) continue;
    if (m_str::equals_str_char(f->role, "LongName")) longname = field(first_string(*f), 70);
    else if (m_str::equals_str_char(f->role, "SymName")) symbol = field(first_string(*f), 12);
    else if (m_str::equals_str_char(f->role, "SetElStruc")) se = f;
  }
  // Symbol and set information are written for real data alone; either of the two is enough to ask
  // for it.
  const bool need_se = h.data_type == 'r' && (trim_right(symbol).size() > 0 || se);
  const std::vector<std::int32_t> dd = data_dims(h);
  // Unused dimensions become 1, so {4, 5, 2} is stored as 4, 5, 2, 1, 1, 1, 1, and a single
  // dimension of 8 as 8 x 1 in the two-dimensional forms.
  std::vector<std::int32_t> dims7(7, 1);
  for (std::size_t k = 0; k < dd.size() && k < 7; ++k) dims7[k] = dd[k];
  std::string type, storage = "FULL";
  std::vector<std::int32_t> dims;
  const char mt = h.in_data.thisdata;
  switch (h.data_type) {
    case 'i':
      type = "2I";
      dims = {dims7[0], dims7[1]};
      break;
    case 'c':
    case 's':
      type = "1C";
      // Strings are described by their number and their common length.
      dims = {dims7[0], h.in_data.c_len};
      break;
    case 'r':
      // The plain "2R" form is left for full arrays of rank 2 or less, without set information and
      // not held in double precision. Anything else takes the seven-dimension form.
      if (h.issparse || dd.size() > 2 || need_se || mt == 'd') {
        type = need_se ? "RE" : "RL";
        dims = dims7;
        if (h.issparse) storage = "SPSE";
      } else {
        type = "2R";
        dims = {dims7[0], dims7[1]};
      }
      break;
    default:
      error_stop("write_data_v1", bad_combination(h.data_type, mt), prog_err_id);
      return;
  }
  // [L = 84 + 4 ndim][4 blanks][type ch2][storage ch4][long name ch70][ndim][ndim x int4][L]
  std::vector<std::byte> rec;
  // With seven dimensions the length is 84 + 28 = 112 bytes.
  har_io::begin_record(rec);
  har_io::put_text(rec, "    ");
  har_io::put_text(rec, type);
  har_io::put_text(rec, storage);
  har_io::put_text(rec, longname);
  har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(dims.size()));
  for (std::int32_t v : dims) har_io::put_le<std::int32_t>(rec, v);
  put_record(s, rec, "write_meta_record_v1", 1);
  h.onfile_storage = storage;
  h.onfile_dtype = type;
  if (need_se) write_se_records_v1(s, hx, se, symbol);
  // Comes after the set and element records, so that the stored position is that of the data
  // itself.
  set_hinfo_data_onfile(s, h);
  indexing_types::indexer& ix = *h.in_data.index;
  if (type == "1C") {
    if (mt == 'c') putheaders_v1::write_header_1c(s, h);
    else if (mt == 's') putheaders_v1::write_header_1c_s(s, h, h.in_data.c_len);
    else error_stop("write_data_v1", std::string("Bad combination '1C' '") + mt + "'", prog_err_id);
  } else if (type == "2I") {
    putheaders_v1::write_header_2i(s, h, hx.max_rec_len);
  } else if (type == "2R") {
    putheaders_v1::write_header_2r(s, h, hx.max_rec_len);
  } else if (mt == 'i') {
    // Integers arrive here as real data, for example after downgrade_if_possible, and are
    // converted value by value while writing.
    har_data_write_i_r::write_header_i_r_v1(s, h.in_data.i_dat, ix, h.in_data.nnon_zero, h.issparse);
  } else if (mt == 'r') {
    har_data_write_r_r::write_header_r_r_v1(s, h.in_data.r_dat, ix, h.in_data.nnon_zero, h.issparse);
  } else if (mt == 'd') {
    har_data_write_d_r::write_header_d_r_v1(s, h.in_data.d_dat, ix, h.in_data.nnon_zero, h.issparse);
  } else {
    error_stop("write_data_v1", std::string("Bad combination 'r' '") + mt + "'", prog_err_id);
  }
}

namespace {

// Chooses the writer by the pair of file type and memory type; a pair that is not listed ends in
// the error at the bottom.
void write_subheader_data_v3(har_io::ByteStream& s, header_info& h) {
  const char ft = h.data_type, mt = h.in_data.thisdata;
  // An unlabelled set has descriptive records but no data, so it leaves before the index is
  // needed.
  if (ft == 'v') return;
  data_container_types::data_container& d = h.in_data;
  indexing_types::indexer* ix = d.index.get();
  // Data without an index counts as a pair that cannot be written.
  bool done = ix != nullptr;
  if (done) {
    if (ft == 'c' && mt == 'c') har_data_write_c_c::write_header_c_c(s, d.c_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'c' && mt == 's') har_data_write_s_c::write_header_s_c(s, d.str_dat, *ix, d.nnon_zero, h.issparse, d.c_len);
    else if (ft == 'd' && mt == 'i') har_data_write_i_d::write_header_i_d(s, d.i_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'd' && mt == 'r') har_data_write_r_d::write_header_r_d(s, d.r_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'd' && mt == 'd') har_data_write_d_d::write_header_d_d(s, d.d_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'i' && mt == 'i') har_data_write_i_i::write_header_i_i(s, d.i_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'r' && mt == 'i') har_data_write_i_r::write_header_i_r(s, d.i_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'r' && mt == 'r') har_data_write_r_r::write_header_r_r(s, d.r_dat, *ix, d.nnon_zero, h.issparse);
    else if (ft == 'r' && mt == 'd') har_data_write_d_r::write_header_d_r(s, d.d_dat, *ix, d.nnon_zero, h.issparse);
    else done = false;
  }
  if (!done) error_stop("write_subheader_data_v3", bad_combination(ft, mt), prog_err_id);
}

// Writes the sub-header's description, the keys of its friends and its data, in that order.
void write_subheader_v3(har_io::ByteStream& s, header_info& h) {
  const std::vector<std::int32_t> dims = data_dims(h);
  // Meta: [8 blanks][file type][transfer type][storage ch4][role ch10][ndim][dims] ("c": ndim + 1,
  // then the string length before the dims). Friends: [8 blanks][m][m x ch4].
  std::vector<std::byte> rec;
  har_io::begin_record(rec);
  har_io::put_text(rec, "        ");
  har_io::put_text(rec, std::string_view(&h.data_type, 1));
  har_io::put_text(rec, std::string_view(&h.transfer_type, 1));
  const std::string_view storage = h.issparse ? "SPSE" : "FULL";
  har_io::put_text(rec, storage);
  har_io::put_text(rec, field(h.role.view(), 10));
  if (h.data_type == 'c') {
    // Strings count their length as an extra first dimension: five strings of length 12 give 2,
    // then 12 and 5.
    har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(dims.size()) + 1);
    har_io::put_le<std::int32_t>(rec, h.in_data.c_len);
  } else {
    har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(dims.size()));
  }
  for (std::int32_t v : dims) har_io::put_le<std::int32_t>(rec, v);
  put_record(s, rec, "write_subheader_v3", 1);
  h.onfile_storage = storage;
  // The same buffer is started afresh for the second record.
  har_io::begin_record(rec);
  har_io::put_text(rec, "        ");
  har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(h.friends_list.size()));
  // Friends are stored by key in four characters, the same form as the key record in front of each
  // sub-header, so the two can be matched on reading.
  for (const str& f : h.friends_list) har_io::put_text(rec, field(f.view(), 4));
  put_record(s, rec, "write_subheader_v3", 2);
  // Both descriptive records are out by now, so the position stored is where the data begins.
  set_hinfo_data_onfile(s, h);
  write_subheader_data_v3(s, h);
}

}  // namespace

void write_header_v3(har_io::ByteStream& s, header_index& hx) {
  // [L = 84][4 blanks]["V4"]["Ver4"][text ch70][ndim = 0][L]
  std::vector<std::byte> rec;
  har_io::begin_record(rec);
  // The layout is that of the version-1 descriptive record, with "V4" in the place of the type,
  // "Ver4" in that of the storage and no dimensions.
  har_io::put_text(rec, "    V4Ver4");
  har_io::put_text(rec, field("This record only distinguishes V1 and V3 headers", 70));
  har_io::put_le<std::int32_t>(rec, 0);
  put_record(s, rec, "write_header_v3", 1);
  for (const str& key : hx.hinfo_dict->keys()) {
    header_info_ptr h = hx.hinfo_dict->get(key);
    // Taken before the key record is written, so pos leads to the key and not to the description
    // after it.
    h->pos = s.position();
    // Key: [L = 8][4 blanks][name ch4]
    har_io::begin_record(rec);
    har_io::put_text(rec, "    ");
    har_io::put_text(rec, field(key.view(), 4));
    put_record(s, rec, "write_header_v3", 2);
    write_subheader_v3(s, *h);
  }
  // "END " takes the place of a key and closes the list; no sub-header follows it.
  har_io::begin_record(rec);
  har_io::put_text(rec, "    END ");
  put_record(s, rec, "write_header_v3", 3);
}

// Appends a registered header to the unit's stream: the name record first, then the body in the
// form its version asks for.
void write_header_to_file(std::int32_t unitnr, std::string_view header, std::optional<std::int32_t> forced_hversion) {
  header_index_types::header_index_ptr hindex;
  har_files::get_header_index(unitnr, header, hindex, false);
  if (!hindex) {
    error_stop("write_header_to_file", std::string("Header ") + std::string(trim_right(header)) + "not registered",
               prog_err_id);
    return;
  }
  header_index& hx = *hindex;
  if (forced_hversion) hx.headerversion = *forced_hversion;
  const std::shared_ptr<har_io::ByteStream> stream = har_files::unit_stream(unitnr);
  har_io::ByteStream& s = *stream;
  // Positions count from 1, so what remains from there is the whole stream. With 100 bytes present
  // the header starts at 101, and in an empty stream at 1.
  s.seek(1);
  const std::int64_t p = s.remaining() + 1;
  s.seek(p);
  // Four characters are all the record holds; a longer name is kept in full in the "HNAM"
  // sub-header, which is written in version 3.
  const std::string name = field(hx.header_name.view(), 4);
  // Set before the first write, so that a failure there is already reported with this unit and
  // header.
  read_write_error_handler::set_error_info(unitnr, name);
  hx.pos = p;
  // Name: [L = 4][name ch4][L]
  std::vector<std::byte> rec;
  har_io::begin_record(rec);
  har_io::put_text(rec, name);
  put_record(s, rec, "write_header_to_file", 1);
  // Must come before the version is tested, as it may change 3 to 1. The name record above is the
  // same in both versions, so it can already be out.
  downgrade_if_possible(hx);
  if (hx.headerversion == 1) write_header_v1(s, hx);
  else if (hx.headerversion == 3) write_header_v3(s, hx);
  else error_stop("write_header_to_file", "Bad Header version", prog_err_id);
}

}  // namespace har_data_write
