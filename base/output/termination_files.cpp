// The call-graph file of a traced run: a formatted file on a fixed unit outside the unit table.
#include "base/fio/fio.hpp"
#include "base/output/termination_services.hpp"

namespace termination_services {

int open_text_unit(std::int32_t unit, std::string_view name) {
  fio::OpenSpec spec;
  spec.file = std::string(trim_right(name));
  spec.status = fio::Status::replace;
  spec.form = fio::Form::formatted;
  spec.action = fio::Action::write;
  return fio::open(unit, spec);
}

int close_text_unit(std::int32_t unit) {
  int e = fio::refused_data(unit);
  if (e == 0) e = fio::close(unit, fio::CloseStatus::keep);
  if (e != 0) fio::close(unit, fio::CloseStatus::delete_file);
  return e;
}

}  // namespace termination_services
