// Stand-ins for the one-dimensional array records of sequential work files.
#include "lu/array_records_standins.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "har/record_stream.hpp"

namespace {

using har_io::get_le;
using har_io::put_le;

// Both directions share one record layout: a three-word header (records still to come, total,
// values here) and then the values as little-endian 4-byte fields. The writer cuts the array into
// pieces and counts the header's first word down to 1; the reader stores piece after piece until
// it meets that 1. So a reader needs no record length, but it must be positioned at the first
// record of an array. The four public routines only choose the element type and the name used in
// error reports.
template <typename T>
void write_array(std::string_view caller, std::int32_t unit, FArrayView<const T, 1> arr, std::int32_t arrst,
                 std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  kq_callinfo::Frame frame(caller);
  const std::int32_t per = std::max<std::int32_t>(1, mrecl - 3);
  std::int32_t left = total < 0 ? 0 : total;
  // Rounds up, and keeps one record for an empty array so that the reader still finds a header.
  // With mrecl 7 and total 10, per is 4 and records is (10 + 3) / 4 = 3, holding 4, 4 and 2
  // values.
  std::int32_t records = left == 0 ? 1 : (left + per - 1) / per;
  std::int64_t at = arrst;
  std::vector<std::byte> rec;
  for (; records >= 1; --records) {
    const std::int32_t here = std::min(left, per);
    rec.clear();
    put_le<std::int32_t>(rec, records);
    put_le<std::int32_t>(rec, total);
    put_le<std::int32_t>(rec, here);
    for (std::int32_t k = 0; k < here; ++k) put_le<T>(rec, arr(at + k));
    const int ios = fio::write_record(unit, rec);
    if (ios != 0) {
      errmes = "E-Write error";
      termination::error_stop(caller, errmes.view(), termination::write_err_id, ios, unit);
      return;
    }
    at += here;
    left -= here;
  }
}

template <typename T>
void read_array(std::string_view caller, std::int32_t unit, std::int32_t dimarr, FArrayView<T, 1> arr,
                std::int32_t arrst, std::int32_t& total, ErrorText& errmes) {
  kq_callinfo::Frame frame(caller);
  total = 0;
  std::vector<std::byte> rec;
  // Kept in 64 bits so that the sum at + here in the check below cannot overflow.
  std::int64_t at = arrst;
  for (;;) {
    const int ios = fio::read_record(unit, rec);
    // The three header words take 12 bytes, so a shorter record is treated as a read error even
    // when the read itself reported success.
    if (ios != 0 || rec.size() < 12) {
      errmes = "E-Read error";
      termination::error_stop(caller, errmes.view(),
                              ios < 0 ? termination::end_in_read_err_id : termination::read_err_id,
                              ios == 0 ? fio::iostat_short_record : ios, unit);
      return;
    }
    const auto records = get_le<std::int32_t>(rec, 0);
    total = get_le<std::int32_t>(rec, 4);
    const auto here = get_le<std::int32_t>(rec, 8);
    // Checked before anything is stored, so that a bad header cannot write outside the array. With
    // dimarr 10 and arrst 4 a total of up to 7 passes. The last condition stops the records
    // together from delivering more than total values.
    if (total > dimarr - arrst + 1 || here < 0 || rec.size() < 12 + 4 * static_cast<std::size_t>(here) ||
        at + here > static_cast<std::int64_t>(arrst) + total) {
      errmes = "E 3 240";
      termination::error_stop(caller, errmes.view(), termination::prog_err_id);
      return;
    }
    for (std::int32_t k = 0; k < here; ++k) arr(at + k) = get_le<T>(rec, 12 + 4 * static_cast<std::size_t>(k));
    at += here;
    // The countdown ends the loop, not the number of values read; an empty array stops here after
    // its single record.
    if (records <= 1) return;
  }
}

}  // namespace

void wr1i1(std::int32_t unit, std::int32_t, FArrayView<const std::int32_t, 1> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  write_array("WR1I1", unit, arr, arrst, total, mrecl, errmes);
}
void wr1r1(std::int32_t unit, std::int32_t, FArrayView<const float, 1> arr, std::int32_t arrst, std::int32_t total,
           std::int32_t mrecl, ErrorText& errmes) {
  write_array("WR1R1", unit, arr, arrst, total, mrecl, errmes);
}
void rd1i1(std::int32_t unit, std::int32_t dimarr, FArrayView<std::int32_t, 1> arr, std::int32_t arrst,
           std::int32_t& total, ErrorText& errmes) {
  read_array("RD1I1", unit, dimarr, arr, arrst, total, errmes);
}
void rd1r1(std::int32_t unit, std::int32_t dimarr, FArrayView<float, 1> arr, std::int32_t arrst,
           std::int32_t& total, ErrorText& errmes) {
  read_array("RD1R1", unit, dimarr, arr, arrst, total, errmes);
}
