// The services of the file, utility and run-environment layers that the end of the run, the
// fatal-error path and the call trace use, declared under the names those layers give them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/error_text.hpp"
#include "base/fixed_text.hpp"

// Unit table, closing and I/O reports.
#include "base/kq_files.hpp"
#include "base/kq_ioerr.hpp"
#include "base/kq_units.hpp"
#include "base/platform.hpp"

// Opening a file by name (the file opener with prompting).
void opflpn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype, bool& openok,
            ErrorText& errmes);

// Utilities: error-return lines, sorting, arithmetic problems.
void peret(std::string_view subnam);
void peretm(std::string_view subnam, std::string_view errmes);
void kqqsorti8(std::int32_t numbertosort, bool rankdown, std::span<std::int64_t> list, std::span<std::int32_t> order);
void kqaprb(bool reset, bool& isprob, std::span<char> prbdsc, ErrorText& errmes);

// Run control and clock.
void kqsti(char& issti, std::int32_t& stiun, ErrorText& errmes);
void kqsif(bool& sif, std::int32_t& sifun, ErrorText& errmes);
void kqdfro(std::string_view action, bool& dfro, std::int32_t& dfroun, std::span<char> drofil, ErrorText& errmes);
void kqrpt(bool& isrpt, std::int32_t& rptun, ErrorText& errmes);
void kqdphs(std::string_view action, char& dupfat, char& dupocc, std::int32_t dupun, ErrorText& errmes);
void kqrec(bool& isrec, ErrorText& errmes);
void kqrelaps(std::string_view line1, std::string_view line2, std::string_view line3, std::string_view line4,
              std::int32_t startyearno, std::int32_t startdayno, std::int32_t startsecondsno, ErrorText& errmes);
void kqtdc(std::span<char> tmdate, ErrorText& errmes);


namespace termination_services {
// Opens a text file for writing (created or replaced) on a fixed unit outside the unit table,
// and closes it with keep: the call-graph file. False when it could not be opened.
bool open_text_unit(std::int32_t unit, std::string_view name);
void close_text_unit(std::int32_t unit);
}  // namespace termination_services
