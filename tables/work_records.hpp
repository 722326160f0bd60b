// One-dimensional work records: the record layout in which simulation arrays are parked in work
// files, one writer and one reader over the element type, and the character writer and the
// three readers.
#pragma once

// One array of TOTAL values is N >= 1 consecutive unformatted sequential records (each framed by
// the record layer's 4-byte counts). Record k = 1..N, little-endian:
//   bytes 0..3   KREC   4-byte signed: records of this array still to come, this one included
//                       (N, N-1, ..., 1)
//   bytes 4..7   NTOT   4-byte signed: TOTAL, the same in every record
//   bytes 8..11  NHERE  4-byte signed: values in this record
//   bytes 12..   NHERE values in index order: 4-byte integers, 4-byte IEEE reals, or character
//                elements of the array's element length L, blank-padded as stored.
// Every record but the last holds MAXWRT values, MAXWRT = MRECL - 3 for numbers and
// (MRECL - 3) / L for characters; an empty array is the one record (1, 0, 0). No header, names or
// end marker: arrays are read back in the order and with the element types written.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace work_records {

// Bytes of one element in a record and its copy in and out.
template <typename T>
struct Element;
template <>
struct Element<std::int32_t> {
  static constexpr std::int64_t bytes = 4;
  static constexpr std::int64_t length = 1;  // counted in values for the record capacity
  static void put(const std::int32_t& v, std::byte* out) { std::memcpy(out, &v, 4); }
  static void get(const std::byte* in, std::int32_t& v) { std::memcpy(&v, in, 4); }
};
template <>
struct Element<float> {
  static constexpr std::int64_t bytes = 4;
  static constexpr std::int64_t length = 1;
  static void put(const float& v, std::byte* out) { std::memcpy(out, &v, 4); }
  static void get(const std::byte* in, float& v) { std::memcpy(&v, in, 4); }
};
template <std::size_t N>
struct Element<FixedText<N>> {
  static constexpr std::int64_t bytes = N;
  static constexpr std::int64_t length = N;
  static void put(const FixedText<N>& v, std::byte* out) { std::memcpy(out, v.data(), N); }
  static void get(const std::byte* in, FixedText<N>& v) { std::memcpy(v.data(), in, N); }
};

// The three leading integers of a record.
inline constexpr std::int64_t lead_bytes = 12;

// Parts of the writer and the reader that do not depend on the element type.
namespace detail {
// The assertions: A <= B, A = B under the code; then a text beginning "E" in ERRMES (left by the
// assertion or by an earlier call) stops the run under the caller name (plain error). Values
// beyond 4 bytes are passed to the assertion at its largest value, which fails as they do.
void check_le(std::string_view caller, std::int64_t a, std::int64_t b, std::string_view code, ErrorText& errmes);
void check_eq(std::string_view caller, std::int64_t a, std::int64_t b, std::string_view code, ErrorText& errmes);
// Writes one record; a write error stops the run (write-error report naming the unit).
void write_record(std::string_view caller, std::int32_t unit, const std::vector<std::byte>& rec, ErrorText& errmes);
// Reads the next record whole; an end of file or a read error stops the run.
void read_record(std::string_view caller, std::int32_t unit, std::vector<std::byte>& rec, ErrorText& errmes);
// The leading integers; a record shorter than them, or than the values to be stored from it,
// stops the run as a read error.
void put_lead(std::vector<std::byte>& rec, std::int32_t krec, std::int32_t ntot, std::int32_t nhere);
void get_lead(const std::vector<std::byte>& rec, std::int32_t& krec, std::int32_t& ntot, std::int32_t& nhere);
void require_bytes(std::string_view caller, std::int32_t unit, const std::vector<std::byte>& rec, std::int64_t bytes,
                   ErrorText& errmes);
}  // namespace detail

// Writes ARR(ARRST .. ARRST+TOTAL-1) of an array of capacity DIMARR (arr holds at least DIMARR
// elements, arr[0] being element 1) to UNIT, with records of MRECL values.
template <typename T>
void write_array(std::string_view caller, std::int32_t unit, std::int32_t dimarr, std::span<const T> arr,
                 std::int32_t arrst, std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  using E = Element<T>;
  if (total > 0) {
    detail::check_le(caller, 1, arrst, "E 1 110", errmes);
    detail::check_le(caller, arrst, dimarr, "E 1 120", errmes);
  }
  detail::check_le(caller, 0, total, "E 1 130", errmes);
  const std::int64_t arrend = std::int64_t{arrst} + total - 1;
  if (total > 0) detail::check_le(caller, arrend, dimarr, "E 1 140", errmes);
  const std::int64_t maxwrt = (std::int64_t{mrecl} - 3) / E::length;
  detail::check_le(caller, 1, maxwrt, "E 1 150", errmes);
  std::int64_t krec = total == 0 ? 1 : (std::int64_t{total} + maxwrt - 1) / maxwrt;
  std::int64_t ntodo = total;
  std::int64_t newst = arrst;
  std::vector<std::byte> rec;
  do {
    const std::int64_t nhere = std::min(maxwrt, ntodo);
    rec.assign(static_cast<std::size_t>(lead_bytes + nhere * E::bytes), std::byte{0});
    detail::put_lead(rec, static_cast<std::int32_t>(krec), total, static_cast<std::int32_t>(nhere));
    for (std::int64_t k = 0; k < nhere; ++k)
      E::put(arr[static_cast<std::size_t>(newst - 1 + k)], rec.data() + lead_bytes + k * E::bytes);
    detail::write_record(caller, unit, rec, errmes);
    --krec;
    ntodo -= nhere;
    newst += nhere;
  } while (ntodo > 0);
  detail::check_eq(caller, krec, 0, "E 4 210", errmes);
}

// Reads one stored array from UNIT into ARR(ARRST ..) of an array of capacity DIMARR; TOTAL
// receives the stored count. Never stores past DIMARR; the checks follow each record's storing.
template <typename T>
void read_array(std::string_view caller, std::int32_t unit, std::int32_t dimarr, std::span<T> arr, std::int32_t arrst,
                std::int32_t& total, ErrorText& errmes) {
  using E = Element<T>;
  detail::check_le(caller, 1, arrst, "E 1 110", errmes);
  detail::check_le(caller, arrst, dimarr, "E 1 120", errmes);
  bool fstrec = true;
  std::int64_t nread = 0;
  std::int64_t newst = arrst;
  std::int32_t krec = 0;
  std::int32_t prev_krec = 0;
  std::vector<std::byte> rec;
  do {
    detail::read_record(caller, unit, rec, errmes);
    std::int32_t ntot = 0;
    std::int32_t nhere = 0;
    detail::get_lead(rec, krec, ntot, nhere);
    const std::int64_t room = std::max<std::int64_t>(std::int64_t{dimarr} - newst + 1, 0);
    const std::int64_t nstore = std::max<std::int64_t>(std::min<std::int64_t>(nhere, room), 0);
    detail::require_bytes(caller, unit, rec, lead_bytes + nstore * E::bytes, errmes);
    for (std::int64_t k = 0; k < nstore; ++k)
      E::get(rec.data() + lead_bytes + k * E::bytes, arr[static_cast<std::size_t>(newst - 1 + k)]);
    detail::check_le(caller, 0, nhere, "E 1 210", errmes);
    detail::check_le(caller, nhere, ntot, "E 1 220", errmes);
    if (fstrec) {
      total = ntot;
      detail::check_le(caller, std::int64_t{arrst} + ntot - 1, dimarr, "E 3 240", errmes);
    } else {
      detail::check_eq(caller, krec, std::int64_t{prev_krec} - 1, "E 2 230", errmes);
    }
    detail::check_eq(caller, ntot, total, "E 4 250", errmes);
    fstrec = false;
    prev_krec = krec;
    nread += nhere;
    newst += nhere;
  } while (krec > 1);
  detail::check_eq(caller, nread, total, "E 4 260", errmes);
}

// The character writer and the readers, under their own caller names. DIMARR is the capacity
// of ARR; ARRST the first element to write or fill.
template <std::size_t N>
void wr1c1(std::int32_t unit, std::int32_t dimarr, std::span<const FixedText<N>> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  write_array<FixedText<N>>("WR1C1 ", unit, dimarr, arr, arrst, total, mrecl, errmes);
}
template <std::size_t N>
void rd1c1(std::int32_t unit, std::int32_t dimarr, std::span<FixedText<N>> arr, std::int32_t arrst, std::int32_t& total,
           ErrorText& errmes) {
  read_array<FixedText<N>>("RD1C1 ", unit, dimarr, arr, arrst, total, errmes);
}
void rd1i1(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst, std::int32_t& total,
           ErrorText& errmes);
void rd1r1(std::int32_t unit, std::int32_t dimarr, std::span<float> arr, std::int32_t arrst, std::int32_t& total,
           ErrorText& errmes);

}  // namespace work_records
