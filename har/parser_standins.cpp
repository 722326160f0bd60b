// Weak stand-ins for the registration routines the version-1 parser calls, until header registration lands.
#include "har/parser_standins.hpp"

#include <memory>
#include <string>
#include <vector>

#include "base/termination.hpp"
#include "env/kqbas1_variables.hpp"

// Registers long names, symbol names and set or element information as sub-headers of a header
// index, and hands back the key of the sub-header made. Names pass through one_name to
// owned_strings, which builds sub-headers of strings; the set routine uses owned_strings too and
// ties its sub-headers together in one structure of (name, key) pairs. The exported routines are
// weak symbols, so an ordinary definition of the same function elsewhere in the program takes
// precedence at link time.
#define STANDIN __attribute__((weak))

namespace create_header_methods {

namespace {

using header_index_types::header_index;
using header_info_types::header_info_ptr;
using m_str::str;

// A new generated sub-header of data type "c" holding the strings given (owned, dimensions dims).
str owned_strings(header_index& hx, std::string_view role, std::vector<str> values, std::vector<std::int32_t> dims) {
  header_info_ptr h;
  str key;
  header_index_types::add_generic_subheader(hx, h, key);
  header_info_types::set_header_info(h, "c", role);
  // The view in strdat points into this vector, so the shared pointer is passed along as storage
  // to keep the strings alive after this function returns.
  auto owned = std::make_shared<std::vector<str>>(std::move(values));
  header_info_types::set_header_data(h, true, {.strdat = FArrayView<str, 1>(owned->data(), {FBounds{1, static_cast<std::int64_t>(owned->size())}}),
                                               .should_release = true,
                                               .data_dim = std::move(dims),
                                               .storage = owned});
  return key;
}

// Clears subhead first, so it stays empty when hindex is null. With writehav3char at 'a' the whole
// name is kept without its trailing blanks; otherwise it is cut to limit characters.
void one_name(header_index_types::header_index_ptr& hindex, std::string_view name, std::size_t limit,
              std::string_view role, std::string_view routine, str& subhead) {
  subhead = str("");
  if (!hindex) {
    termination::error_stop(routine, "hindex not associated", termination::prog_err_id);
    return;
  }
  const std::string_view text =
      kqbas1_variables::writehav3char == 'a' ? trim_right(name) : name.substr(0, std::min(name.size(), limit));
  // Only an uncut name can exceed limit: with limit 12, a 15-character name stays whole and sets
  // headerversion to 3 under 'a', but otherwise becomes 12 characters and leaves the version
  // alone.
  if (text.size() > limit) hindex->headerversion = 3;
  subhead = owned_strings(*hindex, role, {str(text)}, {1});
}

}  // namespace

STANDIN void set_header_lname_via_hindex(header_index_types::header_index_ptr& hindex, std::string_view lname, str& subhead) {
  one_name(hindex, lname, 70, "LongName", "set_header_lname_via_hindex", subhead);
}

STANDIN void set_header_sname_via_hindex(header_index_types::header_index_ptr& hindex, std::string_view sname, str& subhead) {
  one_name(hindex, sname, 12, "SymName", "set_header_sname_via_hindex", subhead);
}

// The least of the set-and-element registration: one structure sub-header of (set name, key)
// pairs; a set seen earlier in this structure shares its set sub-header (no comparison of element
// lists and no merging with earlier structures).
STANDIN void set_header_setel_info_via_hindex(header_index_types::header_index_ptr& hindex,
                                              std::span<const std::string_view> setnames, std::span<const char> argstatus,
                                              std::span<const char> elements, std::int32_t lenelements,
                                              std::span<const std::int32_t> elemaddr,
                                              std::span<const std::int32_t> arraydims,
                                              std::span<const std::int32_t> elementnums, str& subhead) {
  subhead = str("");
  header_index& hx = *hindex;
  const std::size_t n = setnames.size();
  // At least 1, because the next step divides by it.
  const std::int64_t len = std::max(lenelements, 1);
  const std::int64_t nnames = static_cast<std::int64_t>(elements.size()) / len;
  auto name_at = [&](std::int64_t k) {
    // k counts from 1: with len 12, name 3 starts at offset 24.
    return str(trim_right(std::string_view(elements.data() + (k - 1) * len, static_cast<std::size_t>(len))));
  };
  std::vector<str> pairs;
  for (std::size_t i = 0; i < n; ++i) {
    pairs.push_back(str(trim_right(setnames[i])));
    pairs.push_back(str("NONE"));
  }
  // The structure is registered before the sub-headers it refers to, with "NONE" in place of their
  // keys; the true keys are written in at the end.
  const str skey = owned_strings(hx, "SetElStruc", pairs, {2, static_cast<std::int32_t>(n)});
  hx.sestructs.push_back(skey);
  for (std::size_t i = 0; i < n; ++i) {
    const char st = argstatus[i];
    str key;
    // Earlier pairs already hold their final keys. Entries of status 'e' are passed over because
    // their key leads to a single element, not to a set.
    for (std::size_t j = 0; j < i && key.view().empty(); ++j)
      if (argstatus[j] != 'e' && pairs[2 * j] == pairs[2 * i]) key = pairs[2 * j + 1];
    if (st == 'k') {
      const std::int64_t a = elemaddr[i], m = arraydims[i];
      // The set's names are a to a + m - 1: with 7 names, a = 5 and m = 3 just fit, while m = 4
      // would end at 8 and stops.
      if (a < 1 || a + m - 1 > nnames) {
        termination::error_stop("set_header_setel_info", "Bad Dim for elements", termination::prog_err_id);
        return;
      }
      if (key.view().empty()) {
        std::vector<str> els;
        for (std::int64_t k = a; k < a + m; ++k) els.push_back(name_at(k));
        key = owned_strings(hx, "ElementSet", std::move(els), {static_cast<std::int32_t>(m)});
      }
    } else if (st == 'u') {
      if (key.view().empty()) {
        header_info_ptr h;
        header_index_types::add_generic_subheader(hx, h, key);
        header_info_types::set_header_info(h, "v", "IntegerSet");
        // A set of status 'u' has no element names here, so its sub-header gets dimension 0 and no
        // values.
        header_info_types::set_header_data(h, true, {.data_dim = std::vector<std::int32_t>{0}});
      }
    } else if (st == 'e') {
      if (elemaddr[i] < 1 || elemaddr[i] > nnames) {
        termination::error_stop("set_header_setel_info", "Bad Dim for elements", termination::prog_err_id);
        return;
      }
      header_info_ptr addr;
      str akey;
      header_index_types::add_generic_subheader(hx, addr, akey);
      header_info_types::set_header_info(addr, "i", "ElAddress");
      auto v = std::make_shared<std::vector<std::int32_t>>(1, elementnums[i]);
      header_info_types::set_header_data(addr, true, {.idat = FArrayView<std::int32_t, 1>(v->data(), {FBounds{1, 1}}),
                                                      .should_release = true,
                                                      .data_dim = std::vector<std::int32_t>{1},
                                                      .storage = v});
      key = owned_strings(hx, "ElementInd", {name_at(elemaddr[i])}, {1});
      // The pair has room for one key, that of the element name; the sub-header with the element
      // number is reached through this friends list.
      hx.hinfo_dict->get(key)->friends_list.push_back(akey);
    } else {
      termination::error_stop("set_header_setel_info", "Unknown Argument status " + std::string(1, st),
                              termination::prog_err_id);
      return;
    }
    pairs[2 * i + 1] = key;
  }
  // The structure's values are the final pairs.
  header_info_ptr st = hx.hinfo_dict->get(skey);
  // str_dat counts from 1, so a set's name and key sit side by side: the first set uses positions
  // 1 and 2, the second 3 and 4.
  for (std::size_t k = 0; k < pairs.size(); ++k) st->in_data.str_dat(static_cast<std::int64_t>(k) + 1) = pairs[k];
  subhead = skey;
}

}  // namespace create_header_methods
