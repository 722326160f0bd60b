// Positioning a sequential unformatted file at a tagged record (stand-ins of the record layer).
#include "runtime/runfiles/positioning_standins.hpp"

#include <array>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace {

// Reads records until one begins with tag (true), the end of the file (false) or a read failure.
bool scan(std::int32_t unit, std::string_view tag, int& iostat) {
  for (;;) {
    std::array<std::byte, 4> head{};
    iostat = fio::read_record_into(unit, head);
    if (iostat == fio::iostat_end) {
      iostat = 0;
      return false;
    }
    if (iostat != 0 && iostat != fio::iostat_short_record) return false;
    if (iostat == 0 && std::memcmp(head.data(), tag.data(), 4) == 0) return true;
    iostat = 0;
  }
}

}  // namespace

void psfils(std::int32_t unit, std::string_view tag, bool& success, ErrorText& errmes) {
  std::string t(tag.substr(0, 4));
  t.resize(4, ' ');
  int iostat = 0;
  success = scan(unit, t, iostat);
  if (!success && iostat == 0) {
    fio::rewind(unit);
    success = scan(unit, t, iostat);
  }
  if (iostat != 0) {
    errmes = "E-Read error positioning file";
    termination::error_stop("PSFILS", errmes.view(), termination::read_err_id, iostat, unit);
  }
}

void posfil(std::int32_t unit, std::string_view tag, ErrorText& errmes) {
  bool found = false;
  psfils(unit, tag, found, errmes);
  if (found) return;
  kq_output::kq_to_out('t', 0, " %% While searching unit number ", std::to_string(unit),
                       ",\\\\n  unable to find header '", tag, "'.");
  errmes = std::string("E-Header \"").append(tag).append("\" not found");
  termination::error_stop("POSFIL", errmes.view(), termination::user_err_id);
}
