// Formatted output: not written yet; every call reports that the format cannot be used.
#include "base/fio/format.hpp"

namespace fio {

int write_formatted(std::string_view, std::span<const OutItem>, std::vector<std::string>&, std::string* iomsg) {
  if (iomsg) *iomsg = "formatted output not available";
  return 5000;
}

int write_internal(std::string_view, std::span<const OutItem>, std::span<char>, std::string* iomsg) {
  if (iomsg) *iomsg = "formatted output not available";
  return 5000;
}

std::vector<std::string> write_list_directed(std::span<const OutItem>) { return {}; }

}  // namespace fio
