#include "base/output/file_counts.hpp"

#include <algorithm>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace file_counts {

namespace {
template <typename R>
std::int64_t saturating(const R& sizes) {
  std::int64_t p = 1;
  for (const auto n : sizes)
    if (n < 0) return -1;
  for (const auto n : sizes) {
    if (n == 0) return 0;
    p = p > most / n ? most : std::min<std::int64_t>(p * n, most);
  }
  return p;
}
}  // namespace

std::int64_t product(std::span<const std::int32_t> sizes) { return saturating(sizes); }
std::int64_t product(std::span<const std::int64_t> sizes) { return saturating(sizes); }
std::int64_t product(std::initializer_list<std::int64_t> sizes) { return saturating(sizes); }

std::int64_t unit_bytes(std::int32_t unit) {
  if (unit <= 0) return most;
  const fio::UnitInquiry q = fio::inquire_unit(unit);
  return q.opened && q.size >= 0 ? q.size : most;
}

bool fits(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
          std::int64_t value, std::int64_t limit, ErrorText& errmes) {
  if (value >= 0 && value <= limit) return true;
  std::string name;
  if (unit > 0) name = fio::inquire_unit(unit).name;
  kq_output::kq_to_out('t', 0, "\\\\n %% The ", kind, name.empty() ? "" : " '", name, name.empty() ? "" : "'",
                       " is damaged:\\\\n  its count ", count, " is ", std::to_string(value),
                       value < 0 ? ", but a count cannot be negative." : ", but at most ",
                       value < 0 ? "" : std::to_string(limit), value < 0 ? "" : " can be there.");
  errmes = std::string("E-Damaged ") + std::string(kind) + ": " + std::string(count) + " " + std::to_string(value);
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
  return false;
}

bool fits_file(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
               std::int64_t value, std::int64_t bytes_each, ErrorText& errmes) {
  const std::int64_t bytes = unit_bytes(unit);
  return fits(routine, kind, unit, count, value, bytes >= most ? most : bytes / std::max<std::int64_t>(bytes_each, 1),
              errmes);
}

}  // namespace file_counts
