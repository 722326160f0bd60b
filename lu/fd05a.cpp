// fd05a and fd05ad: constants of the single- and double-precision arithmetic.
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/run_end.hpp"
#include "base/fio/format.hpp"
#include "lu/ma48_record.hpp"

namespace {

// INUM outside 1..5 is an internal fault: the line, then the run ends at once.
[[noreturn]] void out_of_range(std::int32_t inum, const char* format) {
  std::vector<std::string> records;
  const fio::OutItem item = inum;
  fio::write_formatted(format, std::span<const fio::OutItem>(&item, 1), records);
  for (const std::string& r : records) console::current().stdout_write(r + "\n");
  throw RunEnd{4};
}

}  // namespace

float fd05a(std::int32_t inum) {
  // The decimal constants, converted to the nearest single-precision number.
  static const float values[5] = {1.1921E-07F, 5.96047E-08F, 1.4013E-45F, 1.1755E-38F, 3.40281E+38F};
  if (inum < 1 || inum > 5) out_of_range(inum, "( ' INUM =', I3, ' OUT OF RANGE IN FD05A.',' EXECUTION TERMINATED.' )");
  return values[inum - 1];
}

double fd05ad(std::int32_t inum) {
  static const double values[5] = {2.22044604925032E-16, 1.11022302462517E-16, 4.94065645841247E-324,
                                   2.22507385850721E-308, 1.79769313486231E+308};
  if (inum < 1 || inum > 5) {
    out_of_range(inum, "( ' INUM =', I3, ' OUT OF RANGE IN FD05AD.',' EXECUTION TERMINATED.' )");
  }
  return values[inum - 1];
}
