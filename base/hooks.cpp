// The defaults of the hooks through which the run-time base calls higher folders: what the run does
// while the owning folder has nothing to do.
#include "base/hooks.hpp"

#include <algorithm>
#include <string>

#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace base_hooks {
namespace {
// Supplies the functions that the hook pointers hold until a higher folder replaces them, and the
// reset that puts them back. Some do nothing, some write a neutral answer to their output
// arguments, and an arithmetic error or an over-long reference ends in termination::error_stop.
// Character outputs go through one padding helper, which fills the whole span, cuts longer text
// and turns a NUL into a blank.
void put_blank_padded(std::span<char> out, std::string_view text) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < text.size() ? (text[k] == '\0' ? ' ' : text[k]) : ' ';
}
}  // namespace

// Writes tryag although nothing is asked, so that a true left there by the caller cannot pass for
// an answer.
void default_kqdfnm(bool& tryag, ErrorText&) { tryag = false; }

void default_no_index(std::int32_t) {}

void default_xqcmsf(std::string_view, ErrorText&) {}
void default_mark_completed_files() {}
void default_stop_servants() {}

void default_rcrepw(std::int32_t, std::string_view, bool, std::int32_t, ErrorText&) {}

void default_xqier(std::int32_t, std::int32_t, ErrorText& errmes) {
  errmes = "E-Arithmetic error";
  termination::error_stop("XQIER", errmes, termination::user_err_id);
}

void default_manreftt(std::string_view, std::string_view oldref, ErrorText& errmes) {
  // The length is tested before trimming, so trailing blanks count: 79 characters pass and 80
  // stop.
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
  // Here the trimmed length counts, together with the margin: margin 4 with 75 characters gives 79
  // and passes, with 76 it stops.
  if (margin1 + static_cast<std::int32_t>(ref.size()) >= 80) {
    errmes = "E-Old manual ref string longer than defaultMaxLL";
    termination::error_stop("MANREFR2L", errmes, termination::prog_err_id);
    return;
  }
  put_blank_padded(mess1, std::string(static_cast<std::size_t>(std::max(margin1, 0)), ' ') + std::string(ref));
  // len1 includes the margin and is at least 1, even for a blank line: margin 4 and a 7-character
  // reference give 11 if mess1 has the room.
  len1 = std::max(static_cast<std::int32_t>(len_trim(std::string_view(mess1.data(), mess1.size()))), 1);
  len2 = 0;
}

void default_kqflwt(std::string_view, std::int32_t, std::span<char> thisfilewritetype, ErrorText&) {
  put_blank_padded(thisfilewritetype, "4b");
}

// A new hook needs its line here too, or a function set by one test would still be in place for
// the next.
void reset_for_tests() {
  kqdfnm = &default_kqdfnm;
  create_har_file_index = &default_no_index;
  remove_har_file_index = &default_no_index;
  kqflwt = &default_kqflwt;
  rcrepw = &default_rcrepw;
  xqier = &default_xqier;
  mark_completed_files = &default_mark_completed_files;
  xqcmsf = &default_xqcmsf;
  stop_servants = &default_stop_servants;
  manreftt = &default_manreftt;
  manrefr2l = &default_manrefr2l;
}

}  // namespace base_hooks
