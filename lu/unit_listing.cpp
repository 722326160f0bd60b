// Formatted records of the sparse LU routines on their units LP and MP.
#include "lu/unit_listing.hpp"

#include <string>

#include "base/fio/fio.hpp"

namespace unit_listing {

void write(std::int32_t unit, std::string_view format, std::span<const fio::OutItem> items) {
  if (unit <= 0) return;
  std::vector<std::string> records;
  if (fio::write_formatted(format, items, records) != 0) return;
  for (const std::string& r : records) {
    if (fio::write_line(unit, r) != 0) return;
  }
}

}  // namespace unit_listing
