// Header meta data compiled from the file index, the basic-information records and their services.
#include "har/header_meta.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "base/output/file_counts.hpp"
#include "base/output/termination.hpp"
#include "har/header_records.hpp"
#include "har/har_files.hpp"
#include "har/hooks.hpp"
#include "har/pointer_set.hpp"
#include "har/walk.hpp"

namespace kqbas1_procedures {

namespace {
using termination::error_stop;
using termination::prog_err_id;
// The largest 4-byte integer (the machine fact "max int").
constexpr std::int64_t max_int4 = std::numeric_limits<std::int32_t>::max();
}  // namespace

void inithasetandeltinfo(tphasetandeltinfo& x, ErrorText& errmes) {
  errmes = "";
  x.coeffdimknown = false;
  x.coeffdim = -1;
  x.csname = "";
  x.setinfoknown = false;
  for (std::size_t i = 0; i < 15; ++i) {
    x.setnames[i] = "";
    x.argstatus[i] = ' ';
    x.argelad[i] = 0;
    x.argelno[i] = 0;
    x.argeltnames[i] = "";
  }
  // -1 marks a count as not known, which 0 could not do.
  x.numsetargwitheltshere = -1;
  x.numargwhichareelements = -1;
  x.numstringsinstel = -1;
  x.lenstringsinstel = -1;
  x.coeffplusargsasstring = "";
  x.totalsizestel = x.stel ? static_cast<std::int64_t>(x.stel->size()) : 0;
}

void workoutcoeffplusargsasstring(const tphasetandeltinfo& x, std::span<char> out, ErrorText& errmes) {
  errmes = "";
  std::fill(out.begin(), out.end(), ' ');
  // Unless both the dimensions and the set information are known, out stays blank and errmes
  // empty.
  if (!x.coeffdimknown || !x.setinfoknown) return;
  std::size_t p = 0;
  auto put = [&](std::string_view s) {
    for (char c : s) {
      if (p >= out.size()) return;
      out[p++] = c;
    }
  };
  const std::string_view cs = x.csname.view();
  std::copy_n(cs.begin(), std::min(cs.size(), out.size()), out.begin());
  // At least one character is kept for the name, so an empty csname gives a blank before the
  // bracket. For "ABC" p is 3 and the bracket goes to out[3].
  p = std::max<std::size_t>(1, len_trim(cs));
  // A coefficient without arguments is the bare name, with no brackets.
  if (x.coeffdim < 1) return;
  put("(");
  // argeltnames is read in the order of the 'e' arguments, not by argument number: with statuses
  // k, e, u, e, argument 2 takes entry 0 and argument 4 takes entry 1.
  std::size_t next_element = 0;
  for (std::int32_t i = 1; i <= x.coeffdim && i <= 15; ++i) {
    const std::size_t u = static_cast<std::size_t>(i - 1);
    std::string arg;
    const char st = x.argstatus[u];
    if (st == 'k' || st == 'u') {
      arg = std::string(x.setnames[u].view());
    } else if (st == 'e') {
      const std::string_view el = next_element < 15 ? x.argeltnames[next_element++].trimmed() : std::string_view();
      arg.append("\"").append(el).append("\":").append(x.setnames[u].view());
    } else {
      errmes = std::string("E-Unexpected ArgStatus: ") + st;
      error_stop("WorkOutCoeffPlusArgsAsString", errmes.view(), prog_err_id);
      return;
    }
    arg.resize(std::min<std::size_t>(arg.size(), 128));
    // Trailing blanks go, but one character stays, so an argument without a name still shows as a
    // blank between the commas.
    arg.resize(std::max<std::size_t>(1, len_trim(arg)), ' ');
    put(arg);
    put(i < x.coeffdim ? "," : ")");
  }
}

bool haeltsizebiggerthani4(const tphasetandeltinfo& x, ErrorText& errmes) {
  errmes = "";
  // 2147483647 still fits; 2147483648 is the first size that gives true.
  return x.totalsizestel > max_int4;
}

bool hasizebiggerthani4(const tphabasicinfo& x, ErrorText& errmes) {
  errmes = "";
  // The total is tested on its own because sizes that fit one by one can have a product that does
  // not: 50000 by 50000 is 2500000000.
  if (x.totalarraysizei8 > max_int4) return true;
  for (std::int32_t d = 1; d <= std::min(x.numdims, 15); ++d)
    if (x.sizearrayi8[static_cast<std::size_t>(d - 1)] > max_int4) return true;
  return false;
}

}  // namespace kqbas1_procedures

namespace kq_header_interface {

namespace {
using header_info_types::header_info;
using header_info_types::header_info_ptr;
using m_str::str;
using termination::error_stop;
using termination::prog_err_id;

// Copies the strings out of the one-based str_dat view into a zero-based vector; a header that
// holds no string data gives an empty vector.
std::vector<str> strings_of(const header_info& h) {
  std::vector<str> out;
  if (h.in_data.thisdata != 's') return out;
  for (std::int64_t j = 1; j <= h.in_data.str_dat.size(); ++j) out.push_back(har_walk::at(h.in_data.str_dat, j));
  return out;
}
str first_string(const header_info& h) {
  const std::vector<str> v = strings_of(h);
  return v.empty() ? str("") : v.front();
}

// Fills the argument entries of m from the string pairs of st and appends the element names to
// m.stel. m.dims must be set and m.stel emptied beforehand, since the sizes are checked against
// the one and the starting places are counted from the length of the other.
void compile_se_info(const header_index_types::header_index& hx, const header_info& st, har_meta_type& m) {
  const std::vector<str> pairs = strings_of(st);
  // The strings come in pairs, a set name and then the key of the sub-header that describes the
  // argument. Six strings make three arguments, the second at places 2 and 3; an unpaired last
  // string is ignored.
  const std::size_t n = pairs.size() / 2;
  m.setnames = std::vector<str>(n);
  m.argstatus = std::vector<char>(n, ' ');
  m.argpos = std::vector<std::int32_t>(n, 0);
  m.startinstel = std::vector<std::int32_t>(n, 0);
  m.maxsetlen = 0;
  m.maxellen = 0;
  // maxellen has to cover every name in stel, because translate_header_info uses it as the fixed
  // width of a name.
  auto note_el = [&](const str& e) {
    m.stel.push_back(e);
    m.maxellen = std::max(m.maxellen, m_str::ilen(e));
  };
  for (std::size_t j = 0; j < n; ++j) {
    const str& name = pairs[2 * j];
    (*m.setnames)[j] = name;
    m.maxsetlen = std::max(m.maxsetlen, m_str::ilen(name));
    bool repeated = false;
    // A name met before takes over the earlier argument's entries, so its elements are stored
    // once. With REG, COMM, REG the third argument gets the startinstel of the first, and stel
    // does not grow.
    for (std::size_t k = 0; k < j && !repeated; ++k)
      if (m_str::equals(pairs[2 * k], name)) {
        (*m.argstatus)[j] = (*m.argstatus)[k];
        (*m.argpos)[j] = (*m.argpos)[k];
        (*m.startinstel)[j] = (*m.startinstel)[k];
        repeated = true;
      }
    if (repeated) continue;
    header_info_ptr link = hx.hinfo_dict->get(pairs[2 * j + 1]);
    // Without a linked sub-header the argument keeps its blank status and zero places.
    if (!link) continue;
    // An argument beyond the known dimensions counts as having size 1.
    const std::int64_t dim = m.dims && j < m.dims->size() ? (*m.dims)[j] : 1;
    if (m_str::equals_str_char(link->role, "ElementSet")) {
      (*m.argstatus)[j] = 'k';
      (*m.startinstel)[j] = static_cast<std::int32_t>(m.stel.size()) + 1;
      // The starting place was taken before these names are appended and counts from 1: with 4
      // names already in stel the set begins at 5.
      const std::vector<str> els = strings_of(*link);
      if (static_cast<std::int64_t>(els.size()) != dim) {
        error_stop("compile_SE_info", "Dim does not match set size", prog_err_id);
        return;
      }
      for (const str& e : els) note_el(e);
    } else if (m_str::equals_str_char(link->role, "IntegerSet")) {
      (*m.argstatus)[j] = 'u';
    } else if (m_str::equals_str_char(link->role, "ElementInd")) {
      (*m.argstatus)[j] = 'e';
      (*m.startinstel)[j] = static_cast<std::int32_t>(m.stel.size()) + 1;
      // A single element picks one place of its set, so the dimension it stands on can only have
      // size 1.
      if (dim != 1) {
        error_stop("compile_SE_info", "Element Index with dim /= 1", prog_err_id);
        return;
      }
      note_el(first_string(*link));
      header_info_ptr addr;
      str addr_key;
      // The element's place in its set is held by a friend of the linked sub-header, not by the
      // sub-header itself; the first integer of that friend becomes argpos.
      header_index_types::get_header_friend_by_role(hx, link->friends_list, "ElAddress", addr, addr_key);
      if (!addr || addr->in_data.thisdata != 'i' || addr->in_data.i_dat.size() < 1) {
        error_stop("compile_SE_info", "Element without address", prog_err_id);
        return;
      }
      (*m.argpos)[j] = har_walk::at(addr->in_data.i_dat, 1);
    }
  }
}

}  // namespace

void compile_har_meta_data(std::int32_t unitnr, const str& header, const str& subheader, har_meta_type& m) {
  header_index_types::header_index_ptr hindex;
  har_files::get_header_index(unitnr, header.view(), hindex, false);
  // Without an index m is left as it came in.
  if (!hindex) return;
  header_info_ptr h = hindex->hinfo_dict->get(subheader);
  if (!h) {
    error_stop("compile_meta", "Subheader does not exist", prog_err_id);
    return;
  }
  m.headerversion = hindex->headerversion;
  m.headername = header;
  m.data_type = h->data_type;
  m.dtype = h->onfile_dtype;
  m.storage = h->onfile_storage;
  m.max_str_len_data = h->onfile_clen;
  // The sizes are widened to 8 bytes here, ahead of the loop over the friends, because
  // compile_se_info compares them with the set sizes.
  if (h->onfile_dim) m.dims = std::vector<std::int64_t>(h->onfile_dim->begin(), h->onfile_dim->end());
  m.longname = str("");
  m.symname = str("");
  m.maxsetlen = 0;
  m.maxellen = 0;
  m.stel.clear();
  // Friends are recognised by their role, not by their key or order; a key without an entry in the
  // index is passed over.
  for (const str& key : h->friends_list) {
    header_info_ptr f = hindex->hinfo_dict->get(key);
    if (!f) continue;
    if (m_str::equals_str_char(f->role, "LongName")) m.longname = first_string(*f);
    else if (m_str::equals_str_char(f->role, "SymName")) m.symname = first_string(*f);
    else if (m_str::equals_str_char(f->role, "SetElStruc")) compile_se_info(*hindex, *f, m);
  }
}

void destroy_meta(har_meta_type& m) { m = har_meta_type{}; }

void meta_to_basic(const har_meta_type& m, kqbas1_procedures::tphabasicinfo& b) {
  b.header = m.headername.view();
  // For later versions the letter is joined with the set mark: 'r' gives "re" when set names are
  // present and "rl" when they are not.
  if (m.headerversion == 1) b.datatype = m.dtype;
  else b.datatype = std::string(1, m.data_type) + (m.setnames ? "e" : "l");
  b.stmeth = m.storage;
  // Unused dimensions must be 1, since the total below is the product of all 15 entries: sizes 2
  // and 3 give 6.
  b.sizearrayi8.fill(1);
  const std::size_t d = m.dims ? m.dims->size() : 0;
  for (std::size_t k = 0; k < d && k < 15; ++k) b.sizearrayi8[k] = (*m.dims)[k];
  // With set information the number of arguments decides; otherwise the number of sizes on file.
  b.numdims = m.setnames ? static_cast<std::int32_t>(m.setnames->size()) : static_cast<std::int32_t>(d);
  // The sizes are the file's: their product saturates (a negative size gives -1).
  b.totalarraysizei8 = file_counts::product(std::span<const std::int64_t>(b.sizearrayi8.data(), b.sizearrayi8.size()));
  b.longname = m.longname.view();
  b.stringlength = m.max_str_len_data;
  b.haversioninteger = m.headerversion;
  b.knownumsetandelt = m.setnames.has_value();
  b.maxlenseteltname = m.maxellen;
  b.numseteltherei8 = static_cast<std::int64_t>(m.stel.size());
}

void translate_header_info(std::int32_t unitnr, const str& header, std::optional<str> subheader,
                           kqbas1_procedures::tphabasicinfo* basicinfo, kqbas1_procedures::tphasetandeltinfo* setelinfo) {
  har_meta_type m;
  // Should the compilation give up and return, m still has its initial members and the outputs are
  // filled from those.
  compile_har_meta_data(unitnr, header, subheader.value_or(str("DATA")), m);
  if (basicinfo) meta_to_basic(m, *basicinfo);
  if (setelinfo) {
    kqbas1_procedures::tphasetandeltinfo& s = *setelinfo;
    ErrorText e;
    kqbas1_procedures::inithasetandeltinfo(s, e);
    if (m_str::ilen(m.symname) > 0) s.csname = m.symname.view();
    s.coeffdimknown = false;
    s.setinfoknown = false;
    if (m.setnames) {
      s.coeffdimknown = true;
      s.setinfoknown = true;
      const std::size_t n = m.setnames->size();
      s.coeffdim = static_cast<std::int32_t>(n);
      for (std::size_t i = 0; i < n && i < 15; ++i) {
        s.setnames[i] = (*m.setnames)[i].view();
        s.argstatus[i] = (*m.argstatus)[i];
        // startinstel is a place in the whole name list, while argpos below is the element's place
        // within its own set.
        s.argelad[i] = (*m.startinstel)[i];
        s.argelno[i] = (*m.argpos)[i];
      }
      s.numstringsinstel = static_cast<std::int64_t>(m.stel.size());
      s.lenstringsinstel = m.maxellen;
      // The count is 8 bytes wide, so the product is formed in 8 bytes too.
      s.totalsizestel = s.numstringsinstel * s.lenstringsinstel;
      s.stel = std::vector<char>(static_cast<std::size_t>(s.totalsizestel), ' ');
      for (std::size_t j = 0; j < m.stel.size(); ++j) {
        const std::string_view v = m.stel[j].view();
        // Name j starts at j * maxellen and keeps the blanks after it as padding. With "north" and
        // "east" the width is 5, and the second name fills characters 5 to 8 with a blank at 9.
        std::copy(v.begin(), v.end(), s.stel->begin() + static_cast<std::ptrdiff_t>(j * static_cast<std::size_t>(m.maxellen)));
      }
      // This comes last because it reads the name, the two known flags, the set names and the
      // statuses set above. It writes straight into the 128 characters of the field.
      kqbas1_procedures::workoutcoeffplusargsasstring(s, std::span<char>(s.coeffplusargsasstring.data(), 128), e);
    }
  }
  destroy_meta(m);
}

void get_header_info(std::int32_t unitnr, std::string_view header, std::optional<std::string_view> subheader,
                     std::span<char>* lname, std::optional<std::vector<std::int32_t>>* dims, std::int32_t* c_len,
                     char* data_type, FixedText<2>* dtype, std::int32_t* version) {
  header_index_types::header_index_ptr hindex;
  har_files::get_header_index(unitnr, header, hindex, false);
  // Without an index the outputs are left untouched.
  if (!hindex) return;
  // Sub-headers are entered under names without trailing blanks, so the key is trimmed before the
  // lookup.
  header_info_ptr h = hindex->hinfo_dict->get(str(trim_right(subheader.value_or("DATA"))));
  if (!h) {
    error_stop("compile_meta", "Subheader does not exist", prog_err_id);
    return;
  }
  if (dtype) *dtype = h->onfile_dtype;
  if (data_type) *data_type = h->data_type;
  if (dims) *dims = h->onfile_dim;
  if (c_len) *c_len = h->onfile_clen;
  if (lname) {
    // Blanked before the search, so a header without a long name gives blanks rather than the
    // caller's old text.
    std::fill(lname->begin(), lname->end(), ' ');
    for (const str& key : h->friends_list) {
      header_info_ptr f = hindex->hinfo_dict->get(key);
      if (!f || !m_str::equals_str_char(f->role, "LongName")) continue;
      // Blanked again so that a second long name does not keep the tail of a longer first one.
      std::fill(lname->begin(), lname->end(), ' ');
      const str text = first_string(*f);
      const std::string_view v = text.view();
      std::copy_n(v.begin(), std::min(v.size(), lname->size()), lname->begin());
    }
  }
  if (version) *version = hindex->headerversion;
}

}  // namespace kq_header_interface

namespace set_methods {

m_str::str element_name_from_index(std::int32_t index, std::int32_t setno) {
  const har_hooks::model_sets& ms = har_hooks::sets_of_model();
  const std::size_t s = static_cast<std::size_t>(setno - 1);
  if (setno >= 1 && s < ms.stelst.size() && ms.stelst[s] == 'k') {
    // stadd is the one-based place of the set's first name: with stadd 11, element 3 is at place
    // 13, which is stel[12]. The sum is formed in 8 bytes, and a place outside the table falls
    // through to the decimal number.
    const std::int64_t at = static_cast<std::int64_t>(ms.stadd[s]) + index - 1;
    if (at >= 1 && at <= static_cast<std::int64_t>(ms.stel.size())) return m_str::str(ms.stel[static_cast<std::size_t>(at - 1)].trimmed());
  }
  return m_str::str_from_int(index);
}

}  // namespace set_methods
