// Module m_str: construction, assignment, sharing, comparison and slicing of `str`.
#include "base/text/m_str.hpp"

#include <execinfo.h>

#include <algorithm>
#include <new>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"

namespace m_str {

// Builds, copies, joins, compares and slices `str` values, each holding characters in ch_vec that
// may be unset, a length kept in step with them, and a reference count. Most new values come from
// make, which sets characters and length together. Equality ignores the case of English letters,
// while ordering compares raw bytes. Pointers share an object through str_retain and str_release,
// which must be paired. Exhausted storage in make, or an unset operand in a join, ends in
// mstr_error_stop, which throws and does not return.
unsigned char lower_map(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
unsigned char upper_map(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

namespace {
// Makes a set string holding exactly the given characters; exhausted storage stops with `what`.
str make(std::string_view chars, std::string_view what) {
  str s;
  try {
    // ch_vec is set even for empty chars, so an empty string differs from one cleared by
    // str_destroy.
    s.ch_vec.emplace(chars);
  } catch (const std::bad_alloc&) {
    mstr_error_stop(what);
  }
  s.length = static_cast<std::int32_t>(chars.size());
  return s;
}
constexpr std::string_view kCreateError = "ERROR creating string type for";
}  // namespace

str::str(std::string_view s) : ch_vec(std::string(s)), length(static_cast<std::int32_t>(s.size())) {}
// The count belongs to the pointers that refer to one object, so a copy starts with its own count
// of 1.
str::str(const str& other) : ch_vec(other.ch_vec), length(other.length), ref_count(1) {}
str& str::operator=(const str& other) {
  if (this != &other) {
    ch_vec = other.ch_vec;
    length = other.length;
  }
  // The count restarts at 1 on self-assignment too, as in the matching branch of str_to_str.
  ref_count = 1;
  return *this;
}
str::str(str&& other) noexcept : ch_vec(std::move(other.ch_vec)), length(other.length), ref_count(1) {
  // Moving the contents out does not by itself unset the source, so it is reset here and its
  // length brought to 0 to match.
  other.ch_vec.reset();
  other.length = 0;
}
str& str::operator=(str&& other) noexcept {
  if (this != &other) {
    ch_vec = std::move(other.ch_vec);
    length = other.length;
    other.ch_vec.reset();
    other.length = 0;
  }
  ref_count = 1;
  return *this;
}

str str_from_line_char(std::string_view line) { return make(line, kCreateError); }
str str_from_str(const str& str1) { return make(str1.view(), kCreateError); }

void char_to_str(str& str1, std::string_view text) {
  str1 = make(text, kCreateError);
}
void str_to_str(str& str1, const str& str2) {
  if (&str1 == &str2) {
    str1.ref_count = 1;
    return;
  }
  str1 = make(str2.view(), kCreateError);
}
void str_to_char(std::span<char> text, const str& str1) {
  // The target is blanked first, so a short value is padded and a long one cut: "abc" fills five
  // characters as "abc  " and two as "ab".
  std::fill(text.begin(), text.end(), ' ');
  const std::string_view v = str1.view();
  std::copy_n(v.data(), std::min(v.size(), text.size()), text.begin());
}
void str_vec_to_str(str& str1, std::span<const str> strs) {
  std::string joined;
  for (const auto& s : strs) joined.append(s.view());
  str1 = make(joined, kCreateError);
}
void str_to_str_vec(std::span<str> strs, const str& value) {
  // Every element becomes a set, empty string; the value is stored only when there is exactly one
  // element.
  for (auto& s : strs) s = make("", kCreateError);
  if (strs.size() == 1) strs[0] = make(value.view(), kCreateError);
}
void char_to_str_vec(std::span<str> strs, std::string_view value) {
  for (auto& s : strs) s = make("", kCreateError);
  if (strs.size() == 1) strs[0] = make(value, kCreateError);
}
// Clears the contents only. The object itself is not freed and ref_count is left alone.
void str_destroy(str& self) {
  self.ch_vec.reset();
  self.length = 0;
}

void str_retain(str*& str1, str* str2) {
  if (str1 == str2) return;  // already refers to that object: the count stays as it is
  // The old object gives up its reference first and may be deleted by that, so str1 has to be null
  // or point to a live object on entry.
  if (str1) str_release(str1);
  str1 = str2;
  if (str1) ++str1->ref_count;
}
void str_release(str*& string) {
  if (!string) return;
  // With two pointers on one object the count goes from 2 to 1 at the first release, and that
  // pointer is left as it was. The second release reaches 0, deletes the object and nulls only the
  // pointer passed in. The object must therefore have been created with new.
  if (--string->ref_count <= 0) {
    delete string;
    string = nullptr;
  }
}

str concat_str_str(const str& a, const str& b) {
  if (!a.is_set()) mstr_error_stop("first entry on string concatination not initialized");
  if (!b.is_set()) mstr_error_stop("second entry on string concatination not initialized");
  str r;
  try {
    std::string joined;
    joined.reserve(a.view().size() + b.view().size());
    joined.append(a.view());
    joined.append(b.view());
    r.ch_vec.emplace(std::move(joined));
  } catch (const std::bad_alloc&) {
    mstr_error_stop("Problem allocating str in concatination");
  }
  r.length = a.length + b.length;
  return r;
}
// The plain text is wrapped in a set str first, so only the str operand can trigger the stop for
// an unset entry.
str concat_str_char(const str& a, std::string_view b) { return concat_str_str(a, str_from_line_char(b)); }
str concat_char_str(std::string_view a, const str& b) { return concat_str_str(str_from_line_char(a), b); }

namespace {
// Lengths are compared first, so trailing blanks count: "Ab" equals "aB" but not "ab ".
bool same_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    const auto ca = static_cast<unsigned char>(a[k]);
    const auto cb = static_cast<unsigned char>(b[k]);
    if (ca != cb && lower_map(ca) != lower_map(cb)) return false;
  }
  return true;
}
// Raw unsigned comparison; a proper prefix is the lesser.
int compare_raw(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    // The unsigned conversion puts bytes above 127 after the ASCII characters even where char is
    // signed.
    const auto ca = static_cast<unsigned char>(a[k]);
    const auto cb = static_cast<unsigned char>(b[k]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}
}  // namespace

bool equals(const str& a, const str& b) { return same_folded(a.view(), b.view()); }
bool equals_str_char(const str& a, std::string_view b) { return same_folded(a.view(), b); }
bool equals_char_str(std::string_view a, const str& b) { return same_folded(a, b.view()); }
bool nequals(const str& a, const str& b) { return !equals(a, b); }
bool nequals_str_char(const str& a, std::string_view b) { return !equals_str_char(a, b); }
bool nequals_char_str(std::string_view a, const str& b) { return !equals_char_str(a, b); }
// Ordering does not fold case as equals does: for "A" and "a", both equals and lesser are true.
bool lesser(const str& a, const str& b) { return compare_raw(a.view(), b.view()) < 0; }
bool lesser_eq(const str& a, const str& b) { return compare_raw(a.view(), b.view()) <= 0; }
bool greater(const str& a, const str& b) { return !lesser_eq(a, b); }
bool greater_eq(const str& a, const str& b) { return !lesser(a, b); }

std::int32_t ilen(const str& s) { return s.length; }
std::int32_t ilen_trim(const str& s) { return static_cast<std::int32_t>(len_trim(s.view())); }
std::int32_t ilen_str_vec(std::span<const str> strs) {
  std::int32_t n = 0;
  for (const auto& s : strs) n += s.length;
  return n;
}
str str_trim(const str& str1) { return make(trim_right(str1.view()), kCreateError); }
std::string s2c(const str& str1) { return std::string(str1.view()); }

// Positions count from 1 and iend is included; without iend the slice runs to the end. Positions
// outside the string yield blanks, so "abc" from 0 to 4 gives " abc ". A stride of 2 over "abcde"
// from 1 to 5 gives "ace", and a stride of 0 or less is treated as 1, which keeps the loop moving
// forward.
str slice(const str& self, std::int32_t istart, std::optional<std::int32_t> iend, std::int32_t stride) {
  const std::int32_t last = iend.value_or(self.length);
  if (last < istart) return make("", kCreateError);
  const std::string_view v = self.view();
  std::string out;
  if (stride <= 0) stride = 1;
  for (std::int32_t p = istart; p <= last; p += stride) {
    out.push_back(p >= 1 && p <= static_cast<std::int32_t>(v.size()) ? v[static_cast<std::size_t>(p - 1)] : ' ');
  }
  return make(out, kCreateError);
}

str lower(const str& self) {
  // The mapping is applied to a fresh copy, so self is unchanged.
  str r = str_from_str(self);
  if (r.ch_vec)
    for (auto& c : *r.ch_vec) c = static_cast<char>(lower_map(static_cast<unsigned char>(c)));
  return r;
}
str upper(const str& self) {
  str r = str_from_str(self);
  if (r.ch_vec)
    for (auto& c : *r.ch_vec) c = static_cast<char>(upper_map(static_cast<unsigned char>(c)));
  return r;
}

void mstr_error_stop(std::string_view mess) {
  auto& con = console::current();
  std::string text;
  text += " \n";
  text += " %%INTERNAL ERROR FROM m_str%%\n";
  text += " ";
  text.append(mess);
  text += "\n \n";
  text += " Backtrace for this error\n";
  void* frames[64];
  const int n = backtrace(frames, 64);
  // backtrace_symbols can return null, in which case the report goes out without frames. The names
  // share one allocated block, so a single free releases them all.
  if (char** names = backtrace_symbols(frames, n)) {
    for (int k = 0; k < n; ++k) {
      text += " ";
      text += names[k];
      text += "\n";
    }
    free(names);
  }
  text += " \n";
  con.stdout_write(text);
  // The report is flushed before the throw so that it is out before the stack unwinds. Callers
  // such as make rely on the throw and have no recovery path after the call.
  con.flush();
  throw RunEnd{1};
}

}  // namespace m_str
