// The defaults of the hooks through which the header array engine calls higher folders.
#include "har/hooks.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/termination.hpp"

namespace har_hooks {

const model_sets& default_model_sets() { return standin_sets; }

namespace {
bool formatted(std::int32_t unit) { return fio::inquire_unit(unit).form == "FORMATTED"; }
}  // namespace

void default_jqgtrc(std::int32_t unit, std::int32_t recno, std::span<char> record, ErrorText& errmes) {
  int ios = 0;
  if (formatted(unit)) {
    std::string line;
    ios = fio::read_direct_line(unit, recno, line);
    for (std::size_t k = 0; k < record.size(); ++k) record[k] = k < line.size() ? line[k] : ' ';
  } else {
    ios = fio::read_direct(unit, recno, std::as_writable_bytes(record));
  }
  if (ios != 0) termination::error_stop("JQGTRC", errmes.view(), termination::read_err_id, ios, unit);
}

void default_jqptrc(std::int32_t unit, std::int32_t recno, std::string_view record, ErrorText& errmes) {
  const int ios = formatted(unit) ? fio::write_direct_line(unit, recno, record)
                                  : fio::write_direct(unit, recno, std::as_bytes(std::span(record)));
  if (ios != 0) termination::error_stop("JQPTRC", errmes.view(), termination::write_err_id, ios, unit);
}

void reset_for_tests() {
  standin_sets = model_sets{};
  sets_of_model = &default_model_sets;
  jqgtrc = &default_jqgtrc;
  jqptrc = &default_jqptrc;
}

}  // namespace har_hooks
