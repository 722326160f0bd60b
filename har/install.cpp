// The header array engine's hooks in the run-time base: the in-memory header index of a unit.
#include "har/install.hpp"

#include "base/hooks.hpp"
#include "har/har_files.hpp"
#include "har/header_parser.hpp"

namespace har {
void install() {
  base_hooks::create_har_file_index = &read_header_methods::create_har_file_index;
  base_hooks::remove_har_file_index = &har_files::remove_har_file_index;
}
}  // namespace har
