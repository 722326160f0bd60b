// Stand-ins until the owning modules land: platform word, machine facts, file existence and exclusive
// creation, a list-directed item reader, exception flags, xqier, kqcta2, manreftt and kqdup1.
#include "base/util_standins.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/kq_output.hpp"
#include "base/termination.hpp"

namespace util_standins {

// ---- env helper (stand-in until the owning module lands) ----

std::string_view kqwopsys() { return "unix   "; }
char dirsep() { return '/'; }
char tab_char() { return '\t'; }
std::string_view kqbnfc(std::string_view key) {
  const std::string_view k = trim_right(key);
  if (k == "max int") return "2147483647";
  if (k == "min int") return "-2147483647";
  return " ";
}
std::string_view kqccmp() { return "GF64"; }
bool debg(std::int32_t) { return false; }

// ---- platform services (stand-in until base/platform lands) ----

bool file_exists(std::string_view name) {
  const std::string n(trim_right(name));
  struct stat st {};
  return !n.empty() && ::stat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

CreateResult create_new_file(std::string_view name, std::string* error) {
  const std::string n(trim_right(name));
  const int fd = ::open(n.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    return CreateResult::created;
  }
  if (errno == EEXIST) return CreateResult::exists;
  if (error) *error = std::strerror(errno);
  return CreateResult::failed;
}

// ---- one list-directed item (stand-in until fio::read_list lands) ----

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

// Finds the first item: skips blanks; a comma or slash first gives a null item. Returns -1 at the
// end of the text, 1 for a null item, 0 with the item's characters in item (a repeat count removed).
int first_item(std::string_view text, std::string_view& item) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i >= text.size()) return -1;
  if (text[i] == ',' || text[i] == '/') return 1;
  std::size_t j = i;
  while (j < text.size() && !is_separator(text[j])) ++j;
  item = text.substr(i, j - i);
  // A repeat count r*value: the value alone counts; r* alone is a null value.
  const std::size_t star = item.find('*');
  if (star != std::string_view::npos && star > 0) {
    bool digits = true;
    for (std::size_t k = 0; k < star; ++k) digits = digits && item[k] >= '0' && item[k] <= '9';
    if (digits) {
      item = item.substr(star + 1);
      if (item.empty()) return 1;
    }
  }
  return 0;
}

}  // namespace

int read_list_item(std::string_view text, std::int64_t& value, std::string* iomsg) {
  std::string_view item;
  const int r = first_item(text, item);
  if (r != 0) {
    if (r < 0 && iomsg) *iomsg = "End of file";
    return r < 0 ? -1 : 0;
  }
  std::size_t k = 0;
  bool negative = false;
  if (item[0] == '+' || item[0] == '-') {
    negative = item[0] == '-';
    k = 1;
  }
  if (k >= item.size()) {
    if (iomsg) *iomsg = "Bad integer for item 1 in list input";
    return 5010;
  }
  // Accumulated as a negative number so that the most negative 8-byte value is readable.
  std::int64_t acc = 0;
  constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min();
  for (; k < item.size(); ++k) {
    const char c = item[k];
    if (c < '0' || c > '9') {
      if (iomsg) *iomsg = "Bad integer for item 1 in list input";
      return 5010;
    }
    const int d = c - '0';
    if (acc < (lo + d) / 10) {
      if (iomsg) *iomsg = "Integer overflow while reading item 1";
      return 5010;
    }
    acc = acc * 10 - d;
  }
  if (!negative && acc == lo) {
    if (iomsg) *iomsg = "Integer overflow while reading item 1";
    return 5010;
  }
  value = negative ? acc : -acc;
  return 0;
}

namespace {

// The item as a C number text (Fortran "d" exponents and bare exponent signs mended), or empty when
// it is not a real number of list-directed input.
std::string real_text(std::string_view item) {
  std::string lower;
  for (char c : item) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  std::string_view body = lower;
  std::string sign;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    sign = std::string(1, body[0]);
    body.remove_prefix(1);
  }
  if (body == "inf" || body == "infinity") return sign + "inf";
  if (body == "nan" || (body.size() > 4 && body.substr(0, 4) == "nan(" && body.back() == ')')) return "nan";
  std::string out = sign;
  std::size_t i = 0;
  bool mantissa_digits = false;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') out.push_back(body[i++]), mantissa_digits = true;
  if (i < body.size() && body[i] == '.') {
    out.push_back(body[i++]);
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') out.push_back(body[i++]), mantissa_digits = true;
  }
  if (!mantissa_digits) return {};
  if (i < body.size()) {
    if (body[i] == 'e' || body[i] == 'd' || body[i] == 'q') ++i;
    else if (body[i] != '+' && body[i] != '-') return {};
    out.push_back('e');
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) out.push_back(body[i++]);
    bool exp_digits = false;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') out.push_back(body[i++]), exp_digits = true;
    if (!exp_digits || i != body.size()) return {};
  }
  return out;
}

template <typename T>
int read_real_item(std::string_view text, T& value, std::string* iomsg) {
  std::string_view item;
  const int r = first_item(text, item);
  if (r != 0) {
    if (r < 0 && iomsg) *iomsg = "End of file";
    return r < 0 ? -1 : 0;
  }
  const std::string t = real_text(item);
  if (t.empty()) {
    if (iomsg) *iomsg = "Bad real number in item 1 of list input";
    return 5010;
  }
  if constexpr (sizeof(T) == 4)
    value = std::strtof(t.c_str(), nullptr);
  else
    value = std::strtod(t.c_str(), nullptr);
  return 0;
}

}  // namespace

int read_list_item(std::string_view text, float& value, std::string* iomsg) {
  return read_real_item(text, value, iomsg);
}
int read_list_item(std::string_view text, double& value, std::string* iomsg) {
  return read_real_item(text, value, iomsg);
}

// ---- m_ieee (stand-in until the owning module lands) ----

void ieee_testflag(bool flags[3]) {
  flags[0] = std::fetestexcept(FE_OVERFLOW) != 0;
  flags[1] = std::fetestexcept(FE_DIVBYZERO) != 0;
  flags[2] = std::fetestexcept(FE_INVALID) != 0;
}
void ieee_reset() { std::feclearexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID); }

// ---- subsystem 16 (least stand-in) ----

void xqier(std::int32_t, std::int32_t, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n    End of arithmetic error report\\\\n    ------------------------------");
  errmes = "E-Arithmetic error";
  termination::error_stop("XQIER", errmes.view(), termination::user_err_id);
}

// ---- subsystem 30 (least stand-in) ----

void kqcta2(std::int32_t vcno, std::int32_t cmpno, std::int32_t, std::int32_t numvc, TextArrayView vcnam,
            FArrayView<const std::int32_t, 1> vcnind, std::int32_t dvcstn, FArrayView<const std::int32_t, 1> vcstn,
            std::int32_t, TextArrayView stelst, FArrayView<const std::int32_t, 1> ssz,
            FArrayView<const std::int32_t, 1> elad, std::int32_t, TextArrayView stel, std::string_view sep,
            bool addquo, std::span<char> chr, std::int32_t& lchar, ErrorText& errmes) {
  if (vcno < 1 || vcno > numvc) {
    errmes = "E-VCNO out of range";
    termination::error_stop("KQCTA2", errmes.view(), termination::prog_err_id);
    return;
  }
  std::string text(trim_right(vcnam(vcno)));
  const std::int32_t narg = vcnind(vcno);
  if (narg > 0) {
    text += "(";
    std::int64_t rest = cmpno - 1;
    for (std::int32_t i = 1; i <= narg; ++i) {
      const std::int32_t s = vcstn(static_cast<std::int64_t>(vcno - 1) * dvcstn + i);
      const std::int32_t size = std::max<std::int32_t>(ssz(s), 1);
      const std::int32_t j = static_cast<std::int32_t>(rest % size) + 1;
      rest /= size;
      if (i > 1) text += sep;
      if (stelst(s)[0] == 'k') {
        const std::string_view e = trim_right(stel(elad(s) + j - 1));
        text += addquo ? cat_text(std::string_view("\""), e, std::string_view("\"")) : std::string(e);
      } else {
        text += std::to_string(j);
      }
    }
    text += ")";
  }
  assign_text(chr, text);
  lchar = static_cast<std::int32_t>(std::min(text.size(), chr.size()));
}

// ---- subsystem 59 (least stand-in) ----

void manreftt(std::string_view, std::string_view oldref, ErrorText& errmes) {
  if (len_trim(oldref) > 79) {
    errmes = "E-Old manual reference string too long";
    termination::error_stop("MANREFTT", errmes.view(), termination::prog_err_id);
    return;
  }
  kq_output::kq_to_out('t', 0, "  ", trim_right(oldref));
}

// ---- subsystem 9: kqdup1 (stand-in) ----

namespace kqdup1 {

void allhst(std::string_view action, std::int32_t n1, ErrorText& errmes) {
  const std::string_view a = trim_right(action);
  if (a != "p" && a != "d") {
    errmes = "E-Unexpected ACTION";
    termination::error_stop("ALLHST", errmes.view(), termination::prog_err_id);
    return;
  }
  if (allocated) {
    errmes = "E-Hash table already allocated";
    termination::error_stop("ALLHST", errmes.view(), termination::alloc_err_id, 1);
    return;
  }
  lenhashtable = std::max<std::int32_t>(n1, 1);
  hashtable.assign(static_cast<std::size_t>(lenhashtable), -1);
  allocated = true;
}

void dallhst(ErrorText&) {
  hashtable.clear();
  hashtable.shrink_to_fit();
  lenhashtable = 0;
  allocated = false;
}

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The first n characters of s, blank-padded, upper-cased when asked.
std::string key_of(std::string_view s, std::int32_t n, bool ignorecase) {
  std::string k(static_cast<std::size_t>(std::max(n, 0)), ' ');
  for (std::size_t i = 0; i < k.size() && i < s.size(); ++i) k[i] = ignorecase ? upper(s[i]) : s[i];
  return k;
}
}  // namespace

void kqhashpr(std::string_view s, TextArrayView theset, std::int32_t sizset, std::int32_t,
              std::int32_t lenstringstocheck, bool ignorecase, std::vector<std::int32_t>& table,
              std::int32_t sizhash, std::int32_t& pos, std::int32_t& stat, std::int32_t& skips,
              ErrorText& errmes) {
  stat = 0;
  if (sizset == 0) {
    pos = 1;
    return;
  }
  if (sizhash <= 0 || table.size() < static_cast<std::size_t>(sizhash)) {
    errmes = "E-Inx out of range";
    termination::error_stop("KQHashPr", errmes.view(), termination::prog_err_id);
    return;
  }
  const std::string key = key_of(s, lenstringstocheck, ignorecase);
  // ELF hash over the characters from the last non-blank one back to the first.
  std::uint32_t h = 0;
  for (std::size_t i = len_trim(key); i > 0; --i) {
    h = 16u * h + static_cast<unsigned char>(key[i - 1]);
    const std::uint32_t g = h & 0xF0000000u;
    if (g != 0) h = (h ^ (g >> 24)) & ~g;
  }
  const std::int32_t first = static_cast<std::int32_t>(h % static_cast<std::uint32_t>(sizhash)) + 1;
  std::int32_t inx = first;
  for (;;) {
    if (inx < 1 || inx > sizhash) {
      errmes = "E-Inx out of range";
      termination::error_stop("KQHashPr", errmes.view(), termination::prog_err_id);
      return;
    }
    const std::int32_t q = table[static_cast<std::size_t>(inx - 1)];
    if (q == -1) {
      pos = inx;
      stat = 0;
      return;
    }
    if (q < 1 || q > sizhash) {
      errmes = "E-Q out of range";
      termination::error_stop("KQHashPr", errmes.view(), termination::prog_err_id);
      return;
    }
    if (key_of(theset(q), lenstringstocheck, ignorecase) == key) {
      pos = q;
      stat = 1;
      return;
    }
    ++skips;
    inx = inx == sizhash ? 1 : inx + 1;
    if (inx == first) {
      errmes = "E-Hash table full";
      termination::error_stop("KQHashPr", errmes.view(), termination::prog_err_id);
      return;
    }
  }
}

}  // namespace kqdup1

void reset_for_tests() {
  ErrorText e;
  kqdup1::dallhst(e);
}

}  // namespace util_standins
