// The LOG file: the temporary LOG of start-up, its heading, the copy into a named LOG, settling
// the temporary LOG, and the LOG's name in the report file.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// Opens the temporary LOG (kqxx1.log, ...) and writes its heading; the LOG channel becomes "b".
void kqtlog(std::string_view prognv, ErrorText& errmes);
// Copies the whole temporary LOG into the LOG just opened on logun, then deletes the temporary LOG.
void kqplog(std::int32_t logun, ErrorText& errmes);
// Settles the temporary LOG: deleted (LOG off) unless kptlog keeps it; tlogop becomes false.
void kqtlg(bool& tlogop, bool kptlog, ErrorText& errmes);
// Writes the LOG's name into the report file; passes errors back to the caller.
void kqlfrp(ErrorText& errmes);
// The heading of a LOG file (one text with line-break escapes), as the temporary LOG receives it.
std::string log_heading(std::string_view prognv, ErrorText& errmes);

namespace kqlog_file {
// A LOG named by the user: staged as a result of the run (stage_result_file) and marked as a LOG, so
// that a run that fails never leaves it in place of a file that is not a LOG (fio::mark_log).
void stage_named_log(std::string_view name);
// True while the temporary LOG of start-up is open and still the LOG in use.
bool temporary_log_in_use();
// Its unit and name (meaningful while it is in use).
std::int32_t temporary_log_unit();
std::string_view temporary_log_name();
// Forgets the temporary LOG (tests only; the file itself is left alone).
void reset_for_tests();
}  // namespace kqlog_file
