// The defaults of the hooks through which the run-time base calls higher folders: what the run does
// while the owning folder has nothing to do.
#include "base/hooks.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace base_hooks {
namespace {
void put_blank_padded(std::span<char> out, std::string_view text) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < text.size() ? (text[k] == '\0' ? ' ' : text[k]) : ' ';
}
}  // namespace

void default_kqdfnm(bool& tryag, ErrorText&) { tryag = false; }

void default_no_index(std::int32_t) {}

void default_xqcmsf(std::string_view, ErrorText&) {}

void default_rcrepw(std::int32_t, std::string_view, bool, std::int32_t, ErrorText&) {}

void default_xqier(std::int32_t, std::int32_t, ErrorText& errmes) {
  kq_output::kq_to_out_1('t', 0, "\\\\n    End of arithmetic error report\\\\n    ------------------------------");
  errmes = "E-Arithmetic error";
  termination::error_stop("XQIER", errmes, termination::user_err_id);
}

void default_manreftt(std::string_view, std::string_view oldref, ErrorText& errmes) {
  if (oldref.size() > 79) {
    errmes = "E-Old manual reference string too long";
    termination::error_stop("MANREFTT", errmes, termination::prog_err_id);
    return;
  }
  kq_output::kq_to_out('t', 0, "  ", trim_right(oldref));
}

void default_manrefr2l(std::string_view, std::string_view oldref, std::int32_t, std::int32_t margin1,
                       std::span<char> mess1, std::int32_t& len1, std::int32_t, std::span<char> mess2,
                       std::int32_t& len2, ErrorText& errmes) {
  put_blank_padded(mess1, "");
  put_blank_padded(mess2, "");
  const std::string_view ref = trim_right(oldref);
  if (margin1 + static_cast<std::int32_t>(ref.size()) >= 80) {
    errmes = "E-Old manual ref string longer than defaultMaxLL";
    termination::error_stop("MANREFR2L", errmes, termination::prog_err_id);
    return;
  }
  put_blank_padded(mess1, std::string(static_cast<std::size_t>(std::max(margin1, 0)), ' ') + std::string(ref));
  len1 = std::max(static_cast<std::int32_t>(len_trim(std::string_view(mess1.data(), mess1.size()))), 1);
  len2 = 0;
}

void default_kqflwt(std::string_view action, std::int32_t thisunit, std::span<char> thisfilewritetype,
                    ErrorText& errmes) {
  if (trim_right(action) != "rd") {
    errmes = "E-Unexpected action";
    termination::error_stop("KQFLWT", errmes.view(), termination::prog_err_id);
    return;
  }
  std::string type = "4b";
  fio::rewind(thisunit);
  const std::int64_t size = fio::inquire_unit(thisunit).size;
  auto next_record = [&](std::vector<std::byte>& content) {
    std::byte len[4];
    if (fio::read_stream(thisunit, 0, len) != 0) return false;
    std::int32_t l = 0;
    std::memcpy(&l, len, 4);
    if (l < 0 || l > size - fio::stream_position(thisunit) + 1) return false;
    content.resize(static_cast<std::size_t>(l));
    return fio::read_stream(thisunit, 0, content) == 0 && fio::read_stream(thisunit, 0, len) == 0;
  };
  std::vector<std::byte> rec;
  int names = 0;
  while (names < 6 && next_record(rec)) {
    if (rec.size() != 4) continue;
    const std::string name(reinterpret_cast<const char*>(rec.data()), 4);
    if (trim_right(name).empty()) continue;
    ++names;
    if (name != "XXWT") continue;
    if (next_record(rec) && next_record(rec) && rec.size() >= 2)
      type.assign(reinterpret_cast<const char*>(rec.data()) + rec.size() - 2, 2);
    break;
  }
  fio::rewind(thisunit);
  for (std::size_t k = 0; k < thisfilewritetype.size(); ++k) thisfilewritetype[k] = k < type.size() ? type[k] : ' ';
}

void reset_for_tests() {
  kqdfnm = &default_kqdfnm;
  create_har_file_index = &default_no_index;
  remove_har_file_index = &default_no_index;
  kqflwt = &default_kqflwt;
  rcrepw = &default_rcrepw;
  xqier = &default_xqier;
  xqcmsf = &default_xqcmsf;
  manreftt = &default_manreftt;
  manrefr2l = &default_manrefr2l;
}

}  // namespace base_hooks
