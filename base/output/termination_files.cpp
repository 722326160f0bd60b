// The call-graph file of a traced run: a formatted file on a fixed unit outside the unit table.
#include "base/fio/fio.hpp"
#include "base/output/termination_services.hpp"

namespace termination_services {

bool open_text_unit(std::int32_t unit, std::string_view name, std::string* iomsg) {
  fio::OpenSpec spec;
  spec.file = std::string(trim_right(name));
  spec.status = fio::Status::replace;
  spec.form = fio::Form::formatted;
  spec.action = fio::Action::write;
  return fio::open(unit, spec, iomsg) == 0;
}

void close_text_unit(std::int32_t unit) { fio::close(unit, fio::CloseStatus::keep); }

}  // namespace termination_services
