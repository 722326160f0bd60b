// One-dimensional work records: the checks, record transfers and readers of numbers.
#include "tables/work_records.hpp"

#include <algorithm>
#include <limits>

#include "base/fio/fio.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace work_records {

namespace detail {

namespace {

// Supplies the parts of the record templates that do not depend on the element type. Checks pass
// through 4-byte assertions, and an error text in errmes then stops the run; transfers stop it on
// a nonzero status. The writer fills the leading integers with put_lead before write_record, while
// the reader unpacks them with get_lead and has require_bytes confirm the length before it copies
// values.
std::int32_t to4(std::int64_t v) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}

void stop_on_error(std::string_view caller, ErrorText& errmes) {
  if (is_error(errmes)) termination::error_stop(caller, errmes.view(), termination::user_err_id);
}

}  // namespace

void check_le(std::string_view caller, std::int64_t a, std::int64_t b, std::string_view code, ErrorText& errmes) {
  // Clamped to 4 bytes the order of a and b stays as it is.
  tstlei(to4(a), to4(b), code, errmes);
  stop_on_error(caller, errmes);
}

void check_eq(std::string_view caller, std::int64_t a, std::int64_t b, std::string_view code, ErrorText& errmes) {
  // Unequal 8-byte values that clamp alike are made to differ.
  std::int32_t a4 = to4(a);
  const std::int32_t b4 = to4(b);
  // 2147483648 and 2147483647 both clamp to 2147483647, so a4 becomes 2147483646. At the low end 1
  // is added instead, as subtracting would overflow.
  if (a != b && a4 == b4) a4 = b4 == std::numeric_limits<std::int32_t>::max() ? b4 - 1 : b4 + 1;
  tsteqi(a4, b4, code, errmes);
  stop_on_error(caller, errmes);
}

void write_record(std::string_view caller, std::int32_t unit, const std::vector<std::byte>& rec, ErrorText& errmes) {
  const int st = fio::write_record(unit, rec);
  if (st != 0) termination::error_stop(caller, errmes.view(), termination::write_err_id, st, unit);
}

void read_record(std::string_view caller, std::int32_t unit, std::vector<std::byte>& rec, ErrorText& errmes) {
  const int st = fio::read_record(unit, rec);
  // End of file has its own error id and is tested before the general status, which would report
  // it as a plain read error.
  if (st == fio::iostat_end) termination::error_stop(caller, errmes.view(), termination::end_in_read_err_id, std::nullopt, unit);
  if (st != 0) termination::error_stop(caller, errmes.view(), termination::read_err_id, st, unit);
}

void put_lead(std::vector<std::byte>& rec, std::int32_t krec, std::int32_t ntot, std::int32_t nhere) {
  // rec must already hold lead_bytes bytes; write_array sizes it before calling.
  std::memcpy(rec.data(), &krec, 4);
  std::memcpy(rec.data() + 4, &ntot, 4);
  std::memcpy(rec.data() + 8, &nhere, 4);
}

void get_lead(const std::vector<std::byte>& rec, std::int32_t& krec, std::int32_t& ntot, std::int32_t& nhere) {
  krec = ntot = nhere = 0;
  // The zeros are not used as counts: read_array next requires at least 12 bytes, which stops the
  // run for such a record.
  if (static_cast<std::int64_t>(rec.size()) < lead_bytes) return;
  std::memcpy(&krec, rec.data(), 4);
  std::memcpy(&ntot, rec.data() + 4, 4);
  std::memcpy(&nhere, rec.data() + 8, 4);
}

void require_bytes(std::string_view caller, std::int32_t unit, const std::vector<std::byte>& rec, std::int64_t bytes,
                   ErrorText& errmes) {
  // Only a shortfall stops the run; bytes beyond the needed ones are ignored.
  if (static_cast<std::int64_t>(rec.size()) < bytes)
    termination::error_stop(caller, errmes.view(), termination::read_err_id, fio::iostat_short_record, unit);
}

}  // namespace detail

void rd1i1(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst, std::int32_t& total,
           ErrorText& errmes) {
  read_array<std::int32_t>("RD1I1 ", unit, dimarr, arr, arrst, total, errmes);
}

void rd1r1(std::int32_t unit, std::int32_t dimarr, std::span<float> arr, std::int32_t arrst, std::int32_t& total,
           ErrorText& errmes) {
  read_array<float>("RD1R1 ", unit, dimarr, arr, arrst, total, errmes);
}

}  // namespace work_records
