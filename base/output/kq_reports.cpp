// Small run-time reports and the misuse stops.
#include "base/output/kq_reports.hpp"

#include <string>

#include "base/core/console.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/core/run_end.hpp"
#include "base/output/termination_services.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"

namespace {
// Fills the whole span: a longer text is cut at its end, a shorter one is followed by blanks, and
// no terminating NUL is added. ".gz" in five characters gives ".gz" and two blanks.
void fill_blank_padded(std::span<char> out, std::string_view text) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < text.size() ? text[k] : ' ';
}
}  // namespace

void kqapn(std::span<char> abbrev) { fill_blank_padded(abbrev, kqrun::kqrcon.sub(2, 2)); }

void kqrpwe(const ErrorText&) {
  kq_callinfo::Frame frame("KQRPWE");
  kq_output::kq_to_out_1('t', 0, " ");
  kq_output::kq_to_out_1('t', 0, " ** There has been a write error. Is the disk full?? **");
  kq_output::kq_to_out_1('t', 0, " ");
}

// "a.tar.gz" gives ".gz" and length 3; a name without a dot gives an all-blank suffix and length
// 1.
void kqflsf(std::string_view thisfilename, std::span<char> thisfilesuffix, std::int32_t& lenthisfilesuffix,
            const ErrorText&) {
  kq_callinfo::Frame frame("KQFLSF");
  const std::size_t dot = thisfilename.rfind('.');
  fill_blank_padded(thisfilesuffix, dot == std::string_view::npos ? std::string_view() : thisfilename.substr(dot));
  // Measured on the filled buffer, so a suffix cut to fit counts only the characters kept.
  const auto n = static_cast<std::int32_t>(len_trim(std::string_view(thisfilesuffix.data(), thisfilesuffix.size())));
  lenthisfilesuffix = n < 1 ? 1 : n;
}

void kqiwer(std::int32_t ios, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQIWER");
  // The leading hard break puts an empty line before the report.
  kq_output::kq_to_out('t', 0, "\\\\n  ** ERROR during internal write.\\\\n     (IOSTAT value is ", m_str::str_from_int(ios),
                       ".)");
  kqtios(ios);
  errmes = "E-Internal write error";
}

void kqncal(std::string_view subr, ErrorText& errmes) {
  kq_output::kq_to_out('t', 0, "\\\\n Subroutine '", trim_right(subr), "' should not be called in this setting.");
  // Set before the call because peretm is handed this text.
  errmes = "E-Routine should not be called";
  peretm("KQNCAL", errmes);
}

void kqpger(std::int32_t unit, const ErrorText&) {
  kq_callinfo::Frame frame("KQPGER");
  // Set before the first write, so the flag stands even if writing the banner fails. The function
  // itself returns to its caller.
  kqbas1_variables::kqinternalerroroccurred = true;
  const std::string percents = "  " + std::string(56, '%');
  kq_output::kq_to_out_1('u', unit, " ");
  kq_output::kq_to_out_1('u', unit, percents);
  kq_output::kq_to_out_1('u', unit, "  A fatal error has occurred while running this program.");
  kq_output::kq_to_out_1('u', unit, " This is probably the result of an internal program error.");
  kq_output::kq_to_out_1('u', unit, " Please keep a copy of all relevant files EXACTLY as they");
  kq_output::kq_to_out_1('u', unit, "  are now in case they are needed to reproduce the error.");
  kq_output::kq_to_out_1('u', unit, percents);
  kq_output::kq_to_out_1('u', unit, "  ");
}

namespace kq_reports {

void list_record(std::initializer_list<fio::OutItem> items) {
  // The explicit span selects the other overload; passing the list on would call this one again.
  list_record(std::span<const fio::OutItem>(items.begin(), items.size()));
}

void list_record(std::span<const fio::OutItem> items) {
  // One list may yield several records, each ended by its own newline. They go straight to the
  // console, without the escape rewriting and LOG copy of kq_output.
  for (const std::string& record : fio::write_list_directed(items)) console::current().stdout_write(record + "\n");
}

void misuse_stop(std::string_view text) { stop_run(text, 4); }

void plain_stop() {
  // Flushed first, since the throw leaves at once with status 4 for whoever catches RunEnd.
  console::current().flush();
  throw RunEnd{4};
}

}  // namespace kq_reports
