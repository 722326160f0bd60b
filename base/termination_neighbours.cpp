// Stand-ins for the services of later subsystems that the run-time base calls, each the least its
// callers rely on, until the owning subsystem lands (jqcnsi and the header array marks are whole).
#include "base/termination_neighbours.hpp"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "base/kq_output.hpp"
#include "base/kq_reports.hpp"
#include "base/termination.hpp"
#include "base/termination_services.hpp"
#include "base/kq_dicts_dup.hpp"
#include "env/kqbas1_variables.hpp"

// Marks a stand-in; an ordinary definition, so that the real one arriving is a link error to resolve.
#define STANDIN

namespace {
void put_blank_padded(std::span<char> out, std::string_view text) {
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = k < text.size() ? (text[k] == '\0' ? ' ' : text[k]) : ' ';
}
}  // namespace

// Stand-in until the servant code lands: no master-stop file is written (as when it cannot be opened).
STANDIN void xqcmsf(std::string_view, ErrorText&) {}

namespace kqjobs {
void ic_filename(std::string_view) {}
// Stand-in until the servant code lands: a regular file (not a directory) of that name exists.
STANDIN void kqfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, ErrorText&) {
  knowresult = true;
  std::error_code ec;
  const std::filesystem::path p{std::string(trim_right(thisfile))};
  fileexists = std::filesystem::exists(p, ec) && !std::filesystem::is_directory(p, ec);
}
// Stand-in until the servant code lands.
STANDIN void kqgetcurrentdirectory(std::span<char> currentdirectoryname, bool& foundok) {
  std::error_code ec;
  const std::string dir = std::filesystem::current_path(ec).string();
  foundok = !ec && dir.size() <= currentdirectoryname.size();
  put_blank_padded(currentdirectoryname, foundok ? std::string_view(dir) : std::string_view());
}
// Stand-in until the servant code lands.
STANDIN void kqgetprogrampathname(std::span<char> thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok) {
  std::error_code ec;
  const std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  fullnamefoundok = !ec && !path.empty() && path.size() <= thisprogrampathname.size();
  relativenamefoundok = false;
  put_blank_padded(thisprogrampathname, fullnamefoundok ? std::string_view(path) : std::string_view());
}
// Stand-in until the servant code lands: the caption is not looked up.
STANDIN FixedText<128> kqosversionwmic() { return FixedText<128>("Unknwon/ Error retrieving info"); }
}  // namespace kqjobs

void jqcnsi(ErrorText& errmes) {
  kqncal("JQCNSI", errmes);
  peret("JQCNSI");
}

namespace kqbas1_procedures {
namespace {
// The handed-out position of the unit table whose unit number is unit (0 when none).
int position_of(std::int32_t unit) {
  for (int pos = 1; pos <= kqbas1_variables::mmaxun; ++pos)
    if (kqbas1_variables::unitalloc[static_cast<std::size_t>(pos)] &&
        kqbas1_variables::kqunitnumber[static_cast<std::size_t>(pos)] == unit)
      return pos;
  return 0;
}
}  // namespace

void setkqishafile(std::int32_t unit, bool ishafile, ErrorText& errmes) {
  const int pos = position_of(unit);
  if (pos == 0) {
    errmes = "E-Unit not allocated";
    termination::error_stop("SetKQIsHAFile", errmes, termination::prog_err_id);
    return;
  }
  kqbas1_variables::kqishafile[static_cast<std::size_t>(pos)] = ishafile;
}

void getkqishafile(std::int32_t unit, bool& ishafile, ErrorText& errmes) {
  const int pos = position_of(unit);
  if (pos == 0) {
    errmes = "E-Unit not allocated";
    termination::error_stop("GetKQISHAFile", errmes, termination::prog_err_id);
    return;
  }
  ishafile = kqbas1_variables::kqishafile[static_cast<std::size_t>(pos)];
}
}  // namespace kqbas1_procedures

// Stand-in until the header array record layer lands: succeeds quietly.
STANDIN void rcrepw(std::int32_t, std::string_view, bool, std::int32_t, ErrorText&) {}

// Stand-in until the statement services land: the closing lines of the report and the end of the run.
STANDIN void xqier(std::int32_t, std::int32_t, ErrorText& errmes) {
  kq_output::kq_to_out_1('t', 0, "\\\\n    End of arithmetic error report\\\\n    ------------------------------");
  errmes = "E-Arithmetic error";
  termination::error_stop("XQIER", errmes, termination::user_err_id);
}

void kqtoac(char act, std::int32_t unit, std::span<const std::string_view> array, std::int32_t start,
            std::int32_t number, ErrorText& errmes) {
  const auto dim = static_cast<std::int32_t>(array.size());
  if (number < 0 || start < 1 || start + number - 1 > dim) {
    errmes = "E-Array bounds in KQTOAC";
    termination::error_stop("KQTOAC", errmes, termination::prog_err_id);
    return;
  }
  for (std::int32_t k = start; k <= start + number - 1; ++k)
    kq_output::kq_to_out_1(act, unit, array[static_cast<std::size_t>(k - 1)]);
}

namespace kqmanref {
// Stand-in until the manual references land: the run has no installed manual index.
STANDIN void manreftt(std::string_view, std::string_view oldref, ErrorText& errmes) {
  if (oldref.size() > 79) {
    errmes = "E-Old manual reference string too long";
    termination::error_stop("MANREFTT", errmes, termination::prog_err_id);
    return;
  }
  kq_output::kq_to_out('t', 0, "  ", trim_right(oldref));
}
STANDIN void manrefr2l(std::string_view, std::string_view oldref, std::int32_t, std::int32_t margin1,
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
}  // namespace kqmanref

void neighbours_reset_for_tests() {
  mslave::isslave = false;
  mslave::thisslavefinishedfile.clear();
  jqunits::infun = 0;
  jqxqcom1::origseedvalues.clear();
  ErrorText e;
  kqdup1::dallhst(e);
}
