// Stand-ins for routines of other modules that the run environment needs before they land on main.
// Every routine here is a stand-in until the owning module lands; the real one replaces it.
#include "env/env_standins.hpp"

#include <string>

#include "base/fio/fio.hpp"
#include "base/kq_output.hpp"
#include "base/platform.hpp"
#include "env/env_text.hpp"
#include "env/kqrun.hpp"

// Stand-in until the owning module lands (operating-system commands and environment).
void kqwopsys(std::string& opsystem, ErrorText&) { opsystem = "unix   "; }

// Stand-in until the owning module lands (file opener with prompting).
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype, bool& openok,
            ErrorText& errmes) {
  std::int32_t acrecl = 0;
  const std::string_view t = trim_right(ftype);
  opseq(unit, fname, status, t == "header" ? "stream" : (t == "print" ? "formatted" : t), 0, acrecl, openok, errmes);
}

// Stand-in until the owning module lands (file-suffix table).
void kqsuf(std::string_view code, std::span<char> suffix, std::int32_t& lsuf, ErrorText&) {
  lsuf = 4;
  env_text::assign(suffix, env_text::cat(".", trim_right(code)));
}

// Stand-in until the owning module lands (file names and paths).
void kqtmn2(std::string_view suffix, std::string_view nothis, std::span<char> fname, ErrorText&) {
  auto same_ignoring_case = [](std::string_view a, std::string_view b) {
    a = trim_right(a);
    b = trim_right(b);
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (m_str::lower_map(static_cast<unsigned char>(a[i])) != m_str::lower_map(static_cast<unsigned char>(b[i])))
        return false;
    return true;
  };
  for (int k = 1; k <= 99; ++k) {
    std::string stem = "kqxxx";
    const std::string digits = std::to_string(k);
    stem.replace(stem.size() - digits.size(), digits.size(), digits);
    const std::string name = env_text::cat(stem, suffix);
    if (same_ignoring_case(name, nothis)) continue;
    if (!platform::file_exists(trim_right(name))) {
      env_text::assign(fname, name);
      return;
    }
  }
  env_text::assign(fname, env_text::cat("kqxxx", suffix));
}

// Stand-in until the owning module lands (file names and paths).
void kqfnrp(std::string_view fldesc, std::int32_t flunit, ErrorText& errmes) {
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (!isrpt) return;
  const fio::UnitInquiry q = fio::inquire_unit(flunit);
  if (!q.opened) return;
  std::string line = env_text::cat(fldesc, " = ", q.name);
  if (line.size() > 612) line.resize(612);
  kq_output::kq_to_out('f', rptun, line);
}
