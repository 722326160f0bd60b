// Stand-ins until the owning modules land: platform word, machine facts, exclusive file creation,
// exception flags, xqier, kqcta2, manreftt and kqdup1.
#include "base/util_standins.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfenv>
#include <cstring>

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
