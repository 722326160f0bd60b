// Direct-access character records (stand-ins of the statement token records' services).
#include "runtime/runfiles/element_record_standins.hpp"

#include <cstddef>

#include "base/fio/fio.hpp"
#include "base/output/termination.hpp"

// Hands the record's characters to fio::write_direct as a byte view, with no copy and no padding.
// A nonzero status goes into errmes first, because error_stop takes its text from there along with
// the status and the unit.
void jqptrc(std::int32_t unit, std::int64_t recno, std::string_view record, ErrorText& errmes) {
  const int st = fio::write_direct(unit, recno, std::as_bytes(std::span<const char>(record.data(), record.size())));
  if (st != 0) {
    errmes = "E-Write error";
    termination::error_stop("JQPTRC", errmes.view(), termination::write_err_id, st, unit);
  }
}

// The size of the span alone sets how many bytes are requested.
void jqgtrc(std::int32_t unit, std::int64_t recno, std::span<char> record, ErrorText& errmes) {
  const int st = fio::read_direct(unit, recno, std::as_writable_bytes(record));
  if (st != 0) {
    errmes = "E-Read error";
    termination::error_stop("JQGTRC", errmes.view(), termination::read_err_id, st, unit);
  }
}
