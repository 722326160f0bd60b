// The record layer's hooks in the run-time base: the header index of a unit, a file's write type and creation report.
#include "har/install.hpp"

#include "base/hooks.hpp"
#include "har/creation_records.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "har/header_parser.hpp"

namespace har {
void install() {
  base_hooks::create_har_file_index = &read_header_methods::create_har_file_index;
  base_hooks::remove_har_file_index = &har_files::remove_har_file_index;
  base_hooks::kqflwt = &kqflwt;
  base_hooks::rcrepw = &rcrepw;
}
}  // namespace har
