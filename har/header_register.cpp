// Module create_header_methods: the sub-header tree of a header registered for writing and its version.
#include "har/header_register.hpp"

#include <memory>
#include <string>
#include <vector>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "har/har_files.hpp"
#include "har/walk.hpp"

namespace create_header_methods {

namespace {
using header_index_types::header_index;
using header_index_types::header_index_ptr;
using header_info_types::header_info_ptr;
using m_str::str;
using termination::error_stop;
using termination::prog_err_id;

// Builds in memory the tree of sub-headers that describes one header, and settles whether that
// header needs version 3. set_header_data_obj comes first, as it is the call that creates a header
// in the unit's index; the others look the header up and report an error or return when it is
// missing. The names and set structures come back as keys, which add_header_friend then hangs on a
// parent such as "DATA". The calls share the header's dictionary, its list of structures and its
// version, which is changed here in one direction, to 3. The setting tested below keeps names
// whole and reals in double precision, at the price of version 3.
bool setting_always() { return kqbas1_variables::writehav3char == kqbas1_variables::writehav3always; }

// How many str values a sub-header holds (its owned or referred array; 0 for other data), and the
// k-th of them (from 0), read in place.
std::int64_t string_count(const header_info_types::header_info& h) {
  return h.in_data.thisdata == 's' ? h.in_data.str_dat.size() : 0;
}
const str& string_at(const header_info_types::header_info& h, std::int64_t k) {
  // Callers count from 0 while har_walk::at counts from 1, so k = 0 reads the first string.
  return har_walk::at(h.in_data.str_dat, k + 1);
}

// Owned data attached to a sub-header with has_data true.
template <typename T>
void attach_owned(header_info_ptr& hinfo, std::shared_ptr<std::vector<T>> values, std::vector<std::int32_t> dims,
                  std::optional<FArrayView<T, 1>> data_container_types::data_args::*member) {
  data_container_types::data_args a;
  // The view points straight into the vector's memory. Storage shares ownership of that vector,
  // and nobody may resize it while the sub-header is in use.
  a.*member = har_walk::flat_view(values->data(), static_cast<std::int64_t>(values->size()));
  a.should_release = true;
  // The view is flat whatever the rank, and the shape travels separately: three set pairs are six
  // strings with dims {2, 3}.
  a.data_dim = std::move(dims);
  a.storage = values;
  header_info_types::set_header_data(hinfo, true, a);
}

// One generated sub-header holding one string, with the given role.
m_str::str one_string_subheader(header_index& hx, std::string_view role, std::string_view text) {
  header_info_ptr h;
  str key;
  // This call supplies both the record and its key, so it has to precede the calls that fill h.
  header_index_types::add_generic_subheader(hx, h, key);
  header_info_types::set_header_info(h, "c", role);
  attach_owned_strings(h, {str(text)}, {1});
  return key;
}

// Long and symbol names: cut to limit (kept whole with the setting "a"); too long forces version 3.
void set_name_subheader(header_index_ptr& hindex, std::string_view name, std::size_t limit, std::string_view role,
                        std::string_view routine, str& subhead) {
  subhead = str("");
  if (!hindex) {
    error_stop(routine, "hindex not associated", prog_err_id);
    return;
  }
  // Trailing blanks go when the name is kept whole, so padding alone cannot force version 3. An
  // 80-character long name is cut to 70 with the setting off and leaves the version alone; with
  // the setting on, all 80 stay and the version becomes 3.
  const std::string_view text = setting_always() ? trim_right(name) : name.substr(0, std::min(name.size(), limit));
  if (text.size() > limit) hindex->headerversion = 3;
  // The new sub-header is not yet a friend of "DATA". The caller has to link the returned key,
  // because the version-1 writer finds names through the friends of "DATA".
  subhead = one_string_subheader(*hindex, role, text);
}

// Walks the (set name, key) pairs of the header's structures as the matching rules say; f returns
// true to stop. A "NONE" key ends the structure, "ElementInd" pairs are passed over. The pairs are
// read in place: no walk changes a structure's array.
template <typename F>
void walk_set_pairs(header_index& hx, const str& set_name, F&& f) {
  for (const str& skey : hx.sestructs) {
    header_info_ptr st = hx.hinfo_dict->get(skey);
    // A structure key without a record is passed over rather than treated as an error.
    if (!st) continue;
    const std::int64_t n = string_count(*st);
    // Pairs lie at j and j + 1, so a last string without a partner is never read.
    for (std::int64_t j = 0; j + 1 < n; j += 2) {
      if (!m_str::equals(string_at(*st, j), set_name)) continue;
      const str& key = string_at(*st, j + 1);
      // "NONE" marks a slot not filled yet. While a structure is being built it is already in the
      // list, so this break keeps the walk from using its unfinished part.
      if (m_str::equals_str_char(key, "NONE")) break;
      header_info_ptr link = hx.hinfo_dict->get(key);
      if (!link || m_str::equals_str_char(link->role, "ElementInd")) continue;
      // Returning leaves both loops, so the earliest structure with a suitable pair decides.
      if (f(key, *link)) return;
    }
  }
}

}  // namespace

// Takes the values by move into shared storage. The dims are not checked against the number of
// values, so the caller must keep them in step.
void attach_owned_strings(header_info_ptr& hinfo, std::vector<str> values, std::vector<std::int32_t> dims) {
  attach_owned(hinfo, std::make_shared<std::vector<str>>(std::move(values)), std::move(dims),
               &data_container_types::data_args::strdat);
}

void set_header_data_obj(std::int32_t unitnr, std::string_view header, char data_type, std::optional<std::string_view> role,
                         const data_container_types::data_args& data) {
  header_index_ptr hindex;
  // The last argument allows the header to be created; this is the one lookup in these functions
  // that does so.
  har_files::get_header_index(unitnr, header, hindex, true);
  if (!hindex) return;
  header_index& hx = *hindex;
  if (setting_always() || data_type == 'l' || data_type == 'q') hx.headerversion = 3;
  const str hnam_key("HNAM"), data_key("DATA");
  // A header that already has its name record keeps it, so the name is stored once.
  if (!hx.hinfo_dict->haskey(hnam_key)) {
    const std::string_view name = trim_right(header);
    // The name record on file has room for four characters. A longer name survives in full through
    // "HNAM", which needs version 3.
    if (name.size() > 4) hx.headerversion = 3;
    header_info_ptr h;
    header_info_types::set_header_info(h, "c", "HeaderName");
    attach_owned_strings(h, {str(name)}, {1});
    hx.hinfo_dict->set(hnam_key, h);
  }
  // A header carries one data array. A second registration is refused and the first one stays as
  // it was.
  if (hx.hinfo_dict->haskey(data_key)) {
    error_stop("set_header_data", std::string(" DATA already present at Header \"") + std::string(trim_right(header)) + "\"",
               prog_err_id);
    return;
  }
  // Ten characters is also the width of the role field in the version-3 sub-header record.
  FixedText<10> role10;
  role10 = role ? *role : std::string_view("DATA");
  char file_type = data_type;
  // Strings go to the file as characters: "c" is the only file type for them.
  if (data_type == 's') file_type = 'c';
  // The file type changes here while the values stay double in memory; the writer converts them as
  // it writes. With the setting on, 'd' remains the file type.
  if (data_type == 'd' && !setting_always()) file_type = 'r';
  else if (data_type == 'd') hx.headerversion = 3;
  header_info_ptr h;
  header_info_types::set_header_info(h, std::string_view(&file_type, 1), role10.view());
  header_info_types::set_header_data(h, true, data);
  // The rank is read from the record after the data is attached, because callers leave data_dim
  // out. A missing shape counts as rank 0 and passes the limits below.
  const std::size_t d = h->in_data.data_dim ? h->in_data.data_dim->size() : 0;
  // 8-byte reals written as 4-byte reals keep the rank limit of 4-byte reals: version 1 holds at most 7.
  if (((data_type == 'c' || data_type == 's') && d > 1) || (data_type == 'i' && d > 2) ||
      ((data_type == 'r' || file_type == 'r') && d > 7))
    hx.headerversion = 3;
  // An integer array of rank 3 arrives here with version 3. The writer may still lower it to
  // version 1 when its values and names fit the real form.
  hx.hinfo_dict->set(data_key, h);
}

// The limit of 70 is the width of the long-name field in the version-1 header record.
void set_header_lname_via_hindex(header_index_ptr& hindex, std::string_view lname, str& subhead) {
  set_name_subheader(hindex, lname, 70, "LongName", "set_header_lname_via_hindex", subhead);
}
// The limit of 12 is the width of the symbol field in the version-1 set and element record.
void set_header_sname_via_hindex(header_index_ptr& hindex, std::string_view sname, str& subhead) {
  set_name_subheader(hindex, sname, 12, "SymName", "set_header_sname_via_hindex", subhead);
}
void set_header_lname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view lname, str& subhead) {
  // Cleared before the lookup, so an empty key tells the caller that nothing was added.
  subhead = str("");
  header_index_ptr hindex;
  har_files::get_header_index(unitnr, header, hindex, false);
  set_header_lname_via_hindex(hindex, lname, subhead);
}
void set_header_sname_via_hname(std::int32_t unitnr, std::string_view header, std::string_view sname, str& subhead) {
  subhead = str("");
  header_index_ptr hindex;
  har_files::get_header_index(unitnr, header, hindex, false);
  set_header_sname_via_hindex(hindex, sname, subhead);
}

str generate_set_match(header_index& hx, const str& set_name, std::vector<str> selements, std::string_view my_role,
                       bool& existing) {
  existing = false;
  str found;
  walk_set_pairs(hx, set_name, [&](const str& key, const header_info_types::header_info& link) {
    // A set known before with the other status, say first labelled and now unlabelled, is reported
    // by message only; the earlier sub-header is still the one returned.
    if (!m_str::equals_str_char(link.role, my_role)) {
      kq_output::kq_to_out('t', 0, " Set '", trim_right(set_name.view()),
                           "' on File was defined multiple times but elements status is inconsistent");
      kq_output::kq_to_out('t', 0, " Program will continue but you might want to investigate Header '", hx.header_name,
                           "'.");
    } else if (my_role == "ElementSet") {
      // Elements are compared place by place, so the same names in another order do not match.
      const auto have = static_cast<std::size_t>(string_count(link));
      for (std::size_t j = 0; j < selements.size(); ++j)
        if (j >= have || !m_str::equals(selements[j], string_at(link, static_cast<std::int64_t>(j)))) {
          error_stop("generate_set_match", "Elements in set do not match", prog_err_id);
          break;
        }
    }
    // The key is copied out, since the reference belongs to the structure being walked.
    found = key;
    existing = true;
    return true;
  });
  // The new sub-header is added after the walk has ended, so the dictionary does not change under
  // it.
  if (existing) return found;
  header_info_ptr h;
  str key;
  header_index_types::add_generic_subheader(hx, h, key);
  if (my_role == "ElementSet") {
    header_info_types::set_header_info(h, "c", "ElementSet");
    // The count must be taken before the vector is moved away on the next line.
    const std::int32_t n = static_cast<std::int32_t>(selements.size());
    attach_owned_strings(h, std::move(selements), {n});
  } else {
    // File type "v" stands for a sub-header without values: the version-3 writer puts out its
    // descriptive records and no data. The shape is therefore a single dimension of 0.
    header_info_types::set_header_info(h, "v", "IntegerSet");
    data_container_types::data_args a;
    a.data_dim = std::vector<std::int32_t>{0};
    header_info_types::set_header_data(h, true, a);
  }
  return key;
}

// Looks through every matching pair until it meets an unlabelled set. A set not yet registered
// passes, since there is nothing to contradict the element.
void generate_element_match(header_index& hx, const str& set_name) {
  walk_set_pairs(hx, set_name, [&](const str&, const header_info_types::header_info& link) {
    if (m_str::equals_str_char(link.role, "IntegerSet")) {
      error_stop("generate_set_match", "Can not have element of IntegerSet", prog_err_id);
      return true;
    }
    return false;
  });
}

// Works in three steps: attach a structure whose links all read "NONE", fill the links argument by
// argument, then replace the structure by an equal earlier one if there is one. The caller links
// the returned key to the data.
void set_header_setel_info_via_hindex(header_index_ptr& hindex, std::span<const std::string_view> setnames,
                                      std::span<const char> argstatus, std::span<const char> elements,
                                      std::int32_t lenelements, std::span<const std::int32_t> elemaddr,
                                      std::span<const std::int32_t> arraydims, std::span<const std::int32_t> elementnums,
                                      str& subhead) {
  subhead = str("");
  if (!hindex) {
    error_stop("set_header_setel_info", "hindex not associated", prog_err_id);
    return;
  }
  header_index& hx = *hindex;
  // A length below 1 is raised to 1, which keeps the division on the next line defined.
  const std::size_t len = static_cast<std::size_t>(std::max(lenelements, 1));
  // An incomplete name at the end is not counted: 25 characters with length 12 give 2 names.
  const std::int64_t nnames = static_cast<std::int64_t>(elements.size() / len);
  auto name_at = [&](std::int64_t k) {  // name k, trailing blanks removed
    // Names count from 1, so with length 12 name 3 starts at offset 24.
    return trim_right(std::string_view(elements.data() + static_cast<std::size_t>(k - 1) * len, len));
  };
  const std::size_t n = setnames.size();
  // Sized once and never grown, because the sub-header holds a view into this memory and the links
  // are written in place later.
  auto pairs = std::make_shared<std::vector<str>>(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view sn = trim_right(setnames[i]);
    // Version 1 stores set names in 12 characters, so a longer one needs version 3.
    if (sn.size() > 12) hx.headerversion = 3;
    (*pairs)[2 * i] = str(sn);
    (*pairs)[2 * i + 1] = str("NONE");
  }
  header_info_ptr st;
  header_index_types::add_generic_subheader(hx, st, subhead);
  header_info_types::set_header_info(st, "c", "SetElStruc");
  attach_owned(st, pairs, {2, static_cast<std::int32_t>(n)}, &data_container_types::data_args::strdat);
  // Listed before the links are filled, so that a set repeated within this call is found. For REG,
  // COM, REG, all labelled, the third argument reuses the key stored for the first.
  hx.sestructs.push_back(subhead);
  for (std::size_t i = 0; i < n; ++i) {
    const str& set_name = (*pairs)[2 * i];
    // An argument without a status gets a blank and ends in the unknown-status error below.
    const char status = i < argstatus.size() ? argstatus[i] : ' ';
    bool existing = false;
    if (status == 'k') {
      // The 64-bit copies keep a + m - 1 from overflowing. With a = 4 and m = 3 the last name is
      // 6, so at least 6 names must have been given.
      const std::int64_t a = elemaddr[i], m = arraydims[i];
      if (a + m - 1 > nnames || a < 1) {
        error_stop("set_header_setel_info", "Bad Dim for elements", prog_err_id);
        return;
      }
      std::vector<str> els;
      for (std::int64_t k = a; k < a + m; ++k) {
        // One long element name is enough to move the whole header to version 3.
        if (name_at(k).size() > 12) hx.headerversion = 3;
        els.emplace_back(name_at(k));
      }
      (*pairs)[2 * i + 1] = generate_set_match(hx, set_name, std::move(els), "ElementSet", existing);
    } else if (status == 'u') {
      (*pairs)[2 * i + 1] = generate_set_match(hx, set_name, {}, "IntegerSet", existing);
    } else if (status == 'e') {
      // The element's position must name one of the names given.
      if (elemaddr[i] < 1 || elemaddr[i] > nnames) {
        error_stop("set_header_setel_info", "Bad Dim for elements", prog_err_id);
        return;
      }
      // Called before anything is added for the element, and it returns normally when the set is
      // labelled or unknown.
      generate_element_match(hx, set_name);
      header_info_ptr addr;
      str addr_key;
      header_index_types::add_generic_subheader(hx, addr, addr_key);
      header_info_types::set_header_info(addr, "i", "ElAddress");
      // The element's position is kept as an array of one integer in a sub-header of its own.
      attach_owned(addr, std::make_shared<std::vector<std::int32_t>>(1, elementnums[i]), {1},
                   &data_container_types::data_args::idat);
      const str el_key = one_string_subheader(hx, "ElementInd", name_at(elemaddr[i]));
      // This friendship is how the version-1 writer gets from the element's name to its position.
      hx.hinfo_dict->get(el_key)->friends_list.push_back(addr_key);
      (*pairs)[2 * i + 1] = el_key;
    } else {
      error_stop("set_header_setel_info", std::string("Unknown Argument status ") + status, prog_err_id);
      return;
    }
  }
  // An equal earlier structure is shared: the new one is dropped.
  for (const str& other : hx.sestructs) {
    // The new structure is in the list too and would otherwise match itself.
    if (m_str::equals(other, subhead)) continue;
    header_info_ptr o = hx.hinfo_dict->get(other);
    if (!o) continue;
    const auto on = static_cast<std::size_t>(string_count(*o));
    bool same = on == pairs->size();
    // Equal pairs mean equal set names and equal links, so both structures describe the same
    // arguments.
    for (std::size_t j = 0; same && j < on; ++j) same = m_str::equals(string_at(*o, static_cast<std::int64_t>(j)), (*pairs)[j]);
    if (!same) continue;
    hx.hinfo_dict->del(subhead);
    // The new key was pushed last, so erasing it leaves the reference to the earlier key valid. It
    // must leave the list as well as the dictionary, or later walks would meet a dead key.
    std::erase_if(hx.sestructs, [&](const str& k) { return m_str::equals(k, subhead); });
    subhead = other;
    // The erase has made the loop's end iterator stale, so the loop must stop here.
    break;
  }
}

void set_header_setel_info_via_hname(std::int32_t unitnr, std::string_view header, std::span<const std::string_view> setnames,
                                     std::span<const char> argstatus, std::span<const char> elements, std::int32_t lenelements,
                                     std::span<const std::int32_t> elemaddr, std::span<const std::int32_t> arraydims,
                                     std::span<const std::int32_t> elementnums, str& subhead) {
  subhead = str("");
  header_index_ptr hindex;
  har_files::get_header_index(unitnr, header, hindex, false);
  set_header_setel_info_via_hindex(hindex, setnames, argstatus, elements, lenelements, elemaddr, arraydims, elementnums,
                                   subhead);
}

void add_header_friend(std::int32_t unitnr, std::string_view header, const str& parent, const str& friend_key) {
  header_index_ptr hindex;
  har_files::get_header_index(unitnr, header, hindex, false);
  if (!hindex) return;
  // Both keys must already be in this header's dictionary; friends are held as keys, not as
  // pointers to records.
  header_info_ptr p = hindex->hinfo_dict->get(parent);
  if (!p) {
    error_stop("add_header_friend", std::string("Parent ") + std::string(parent.view()) + " not in header " + std::string(header),
               prog_err_id);
    return;
  }
  if (!hindex->hinfo_dict->haskey(friend_key)) {
    error_stop("add_header_friend",
               std::string("Friend ") + std::string(friend_key.view()) + " not in header " + std::string(header), prog_err_id);
    return;
  }
  // Appends without looking for duplicates, so adding the same friend twice lists it twice.
  p->friends_list.push_back(friend_key);
}

}  // namespace create_header_methods
