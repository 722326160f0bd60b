// The standard reports of I/O and allocation failures, looked up by the build's compiler code.
#include "base/files/kq_ioerr.hpp"

#include <cstring>
#include <optional>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"

namespace {

// The allocation status meaning "already allocated" and the release status meaning "not allocated",
// by compiler code.
struct CompilerStatuses {
  // Codes sharing one pair of statuses; a compiler with a single code repeats it in both fields,
  // so the lookup needs no special case.
  std::string_view code1, code2;
  std::int32_t already_allocated, not_allocated;
};
constexpr CompilerStatuses statuses[] = {
    {"IF32", "IF64", 151, 153}, {"LF95", "LF95", 1001, 1003}, {"LF90", "LF90", 165, 166}, {"GF32", "GF64", 5014, 1}};

// Returns the table row for a compiler code, or null when no row has it, so callers test the
// pointer before using it. The row is in static storage and stays valid.
const CompilerStatuses* statuses_of(std::string_view code) {
  // The build's code is padded with blanks ("GF64  "), and without the trim it would equal no
  // entry of the table.
  const std::string_view c = trim_right(code);
  for (const CompilerStatuses& s : statuses) {
    if (c == s.code1 || c == s.code2) return &s;
  }
  return nullptr;
}

void iostat_line(std::int32_t astat) {
  kq_output::kq_to_out('t', 0, " (IOSTAT value is ", std::to_string(astat), ".)");
}

}  // namespace

// Reports the failure and returns, so the caller learns of it from errmes and must not use the
// storage it asked for.
void kqaerr(std::int32_t astat, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQAERR");
  const std::string_view code = kq_files::compiler_code;
  const CompilerStatuses* st = statuses_of(code);
  // With code GF64, astat 5014 matches the last row; another status, or a code with no row, is
  // reported as a lack of memory.
  const bool matched = st && st->already_allocated == astat;
  kq_output::kq_to_out_1('t', 0,
                         m_str::str_from_line_char(matched ? "\\\\n %% Trying to allocate something already allocated."
                                                           : "\\\\n %% Unable to allocate sufficient memory."));
  iostat_line(astat);
  kqtios(astat);
  const std::string_view c = trim_right(code);
  if (!matched) {
    // For a matched status the GF codes get a text that leaves both causes open, while the other
    // compilers' text names just the second allocation.
    errmes = "E-Insufficient memory";
  } else if (c == "GF32" || c == "GF64") {
    errmes = "E-Insufficient memory, or, trying to allocate something already allocated";
  } else {
    errmes = "E-Trying to allocate something already allocated";
  }
}

void kqderr(std::int32_t astat, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDERR");
  const CompilerStatuses* st = statuses_of(kq_files::compiler_code);
  if (st && st->not_allocated == astat) {
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char("\\\\n %% Trying to deallocate something not allocated."));
    errmes = "E-Trying to deallocate something not allocated";
  } else {
    kq_output::kq_to_out_1('t', 0, m_str::str_from_line_char("\\\\n %% Error deallocating memory."));
    errmes = "E-Deallocation error";
  }
  // The status is printed before error_stop, which ends the run.
  iostat_line(astat);
  kqtios(astat);
  termination::error_stop("KQDERR", errmes.trimmed(), termination::prog_err_id);
}

// The printed text says STOP, but the run is not ended here: the caller has to act on errmes.
void kqeofe(std::int32_t unit, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQEOFE");
  kq_output::kq_to_out('t', 0, "\\\\n  **STOP since end of file reached during\\\\n    a read statement from unit number ",
                       std::to_string(unit), ".");
  kqtun(unit);
  errmes = "E--END OF FILE DURING READ";
}

void kqrerr(std::int32_t unit, std::int32_t ios, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQRERR");
  kq_output::kq_to_out('t', 0, "\\\\n  **STOP since error during read from unit number ", std::to_string(unit),
                       ".\\\\n     (IOSTAT value is ", std::to_string(ios), ".)");
  kqtun(unit);
  kqtios(ios);
  errmes = "E-Read error";
}

void kqwerr(std::int32_t unit, std::int32_t ios, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQWERR");
  // Set before the report, so that whatever the printing calls already finds the write error
  // recorded.
  kqswer(true);
  kq_output::kq_to_out('t', 0, "\\\\n  ** ERROR during write to unit number ", std::to_string(unit),
                       ".\\\\n     (IOSTAT value is ", std::to_string(ios), ".) \\\\n Is the disk full?\\\\n");
  kqtun(unit);
  kqtios(ios);
  errmes = "E-WRITE ERROR";
}

void kq_write_refused(const std::string& name, int error, bool reading) {
  // Ending the run can itself write or close files; without this test, a refusal there would start
  // a second stop from inside the first.
  bool stopping = false;
  kqistp(stopping);
  if (stopping) return;
  std::string text = reading ? "E-Error reading file '" : "E-Error writing file '";
  text += name;
  text += "': ";
  text += std::strerror(error);
  // This copy is cut to the buffer's 70 characters: with "No space left on device" the fixed words
  // take 48, so a name longer than 22 loses the end of the reason.
  const ErrorText errmes(text);
  // The report reaches the terminal too when the LOG takes everything: the LOG may be the file refused.
  ErrorText e;
  log_also_to_terminal(e);
  // The error buffer holds 70 characters: a longer line is shown whole first.
  if (text.size() > errmes.view().size()) kq_output::kq_to_out('t', 0, text);
  // The file's data are lost: no stop handling lets the run go on from here.
  termination::final_error_stop("KQWRITE", errmes.trimmed(), termination::user_err_id);
}
