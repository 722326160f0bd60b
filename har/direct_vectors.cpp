// The direct-access work vectors: records with counters down to 1, written and read with their checks.
#include "har/direct_vectors.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_words.hpp"
#include "har/record_stream.hpp"

namespace {

constexpr std::size_t head_bytes = 16;  // KREC i8, N i8
// The fields are packed, 8 + 4 + 8 bytes, so the values begin at byte 20, which is not a multiple
// of 8. They are therefore moved as bytes and not accessed in place as doubles.
constexpr std::size_t data_head = 20;   // KREC i8, NHERE i4, START i8

// Leaves the message in errmes before stopping, so a caller finds it there if error_stop comes
// back. The callers return straight after a failed check and do not rely on the stop ending the
// run.
void internal_stop(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// The flags and the declared size of the chosen vector (which must also fit the caller's storage).
bool arguments_ok(std::string_view routine, std::int64_t n, bool single, std::int64_t sizesingle,
                  std::size_t spansingle, bool dbl, std::int64_t sizedouble, std::size_t spandouble,
                  ErrorText& errmes) {
  // Equal flags mean that both vectors or neither were chosen, and then there is no single element
  // size to work with.
  if (single == dbl) {
    internal_stop(routine, "E-Error specifying logicals", errmes);
    return false;
  }
  // The declared size must equal n exactly, while the span may be longer: it only has to hold n
  // values.
  if (single && (sizesingle != n || static_cast<std::int64_t>(spansingle) < n)) {
    internal_stop(routine, "E-Size error, single case", errmes);
    return false;
  }
  if (dbl && (sizedouble != n || static_cast<std::int64_t>(spandouble) < n)) {
    internal_stop(routine, "E-Size error, double case", errmes);
    return false;
  }
  return true;
}

// Values per data record, the same for singles and doubles: an mmrdr of 200 gives 180. Only the
// writer cuts by it; the reader takes each count from the record itself.
std::int64_t values_per_record(ErrorText& errmes) {
  std::int32_t mmrdr = 0;
  kqbnf1("mmrdr", mmrdr, errmes);
  return std::int64_t{mmrdr} - 20;
}

}  // namespace

// Writes the head at dirst, then the data records behind it with a counter falling to 1. For n =
// 400 and m = 180, k is 3: the head carries 4, and the data records carry 3, 2, 1 with starts 1,
// 181, 361 and counts 180, 180, 40.
void wrvda(std::int32_t outunit, std::int64_t dirst, std::int64_t totalsizevectortowrite, bool writesinglevector,
           std::int64_t totalsizesinglevector, std::span<const float> singlevector, bool writedoublevector,
           std::int64_t totalsizedoublevector, std::span<const double> doublevector, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRVDA");
  const std::int64_t n = totalsizevectortowrite;
  if (!arguments_ok("WRVDA", n, writesinglevector, totalsizesinglevector, singlevector.size(), writedoublevector,
                    totalsizedoublevector, doublevector.size(), errmes))
    return;
  const std::int64_t m = values_per_record(errmes);
  const std::size_t elem = writesinglevector ? 4 : 8;
  const auto* values = writesinglevector ? reinterpret_cast<const std::byte*>(singlevector.data())
                                         : reinterpret_cast<const std::byte*>(doublevector.data());
  // Rounds n / m up, with at least one record: n = 180 gives 1, n = 181 gives 2, and n = 0 gives 1
  // because -1 / 180 truncates to 0.
  const std::int64_t k = (n - 1) / m + 1;
  std::vector<std::byte> rec;
  // Writes whatever rec holds at that moment, so rec must be complete before each call.
  auto write = [&](std::int64_t recno) {
    const int ios = fio::write_direct(outunit, recno, rec);
    if (ios != 0) termination::error_stop("WRVDA", errmes.view(), termination::write_err_id, ios, outunit);
    return ios == 0;
  };
  har_io::put_le<std::int64_t>(rec, k + 1);
  har_io::put_le<std::int64_t>(rec, n);
  if (!write(dirst)) return;
  std::int64_t counter = k + 1, done = 0, rec_k = 0;
  // The body runs once even for n = 0, which writes the one data record, with a count of 0, that
  // the head's counter has announced.
  do {
    ++rec_k;
    --counter;
    const std::int64_t nhere = std::min(n - done, m);
    rec.clear();
    har_io::put_le<std::int64_t>(rec, counter);
    har_io::put_le<std::int32_t>(rec, static_cast<std::int32_t>(nhere));
    har_io::put_le<std::int64_t>(rec, done + 1);
    if (nhere > 0)
      har_io::put_text(rec, std::string_view(reinterpret_cast<const char*>(values) + done * elem,
                                             static_cast<std::size_t>(nhere) * elem));
    if (!write(dirst + rec_k)) return;
    done += nhere;
  } while (done < n);
  // Checks the loop against k: the counter started at k + 1 and fell once a record, so it ends at
  // 1 only if exactly k records were written.
  if (counter != 1) internal_stop("WRVDA", "E-Expect KREC=1", errmes);
}

// Checks the head against n before storing anything, then follows the data records until n values
// have arrived. Values from records read before a failed check stay in the vector.
void rdvda(std::int32_t readunit, std::int64_t dirst, std::int64_t totalsizevectortoread, bool readsinglevector,
           std::int64_t totalsizesinglevector, std::span<float> singlevector, bool readdoublevector,
           std::int64_t totalsizedoublevector, std::span<double> doublevector, ErrorText& errmes) {
  kq_callinfo::Frame frame("RDVDA");
  constexpr std::string_view routine = "RDVDA";
  const std::int64_t n = totalsizevectortoread;
  if (!arguments_ok(routine, n, readsinglevector, totalsizesinglevector, singlevector.size(), readdoublevector,
                    totalsizedoublevector, doublevector.size(), errmes))
    return;
  // The start record must be one of the file's records.
  const fio::UnitInquiry inq = fio::inquire_unit(readunit);
  if (inq.recl > 0 && inq.size >= 0) {
    // The division drops an incomplete last record. This covers the start record alone; a data
    // record missing further on shows up as a read error.
    const std::int64_t nrecords = inq.size / inq.recl;
    if (dirst < 1 || dirst > nrecords)
      return internal_stop(routine,
                           "E-Start record " + std::to_string(dirst) + " outside the " + std::to_string(nrecords) +
                               " records of the file",
                           errmes);
  }
  const std::size_t elem = readsinglevector ? 4 : 8;
  auto* values = readsinglevector ? reinterpret_cast<std::byte*>(singlevector.data())
                                  : reinterpret_cast<std::byte*>(doublevector.data());
  std::vector<std::byte> rec(head_bytes);
  auto read = [&](std::int64_t recno) {
    const int ios = fio::read_direct(readunit, recno, rec);
    if (ios != 0) termination::error_stop(routine, errmes.view(), termination::read_err_id, ios, readunit);
    return ios == 0;
  };
  if (!read(dirst)) return;
  std::int64_t prev = har_io::get_le<std::int64_t>(rec, 0);
  const std::int64_t onfile = har_io::get_le<std::int64_t>(rec, 8);
  if (onfile != n) {
    kq_output::kq_to_out('t', 0, "TotalNumHere=", decimal_text(onfile), ", TotalSizeVectorToRead=", decimal_text(n));
    return internal_stop(routine, "E-Expect TotalNumHere=TotalSizeVectorToRead", errmes);
  }
  std::int64_t left = n;
  for (std::int64_t recno = dirst + 1;; ++recno) {
    // Each data record is read twice: first its 20 bytes of fields to learn the count, then, if it
    // has values, the whole record. The resize also shrinks the buffer the previous round had
    // enlarged.
    rec.resize(data_head);
    if (!read(recno)) return;
    const std::int64_t krec = har_io::get_le<std::int64_t>(rec, 0);
    const std::int64_t nhere = har_io::get_le<std::int32_t>(rec, 8);
    const std::int64_t start = har_io::get_le<std::int64_t>(rec, 12);
    // prev starts as the head's counter, so the first data record is checked against the head and
    // each later one against its predecessor.
    if (krec != prev - 1) return internal_stop(routine, "E-Expect KREC to decrease by 1", errmes);
    // The range is tested before the copy because the vector is only known to hold n values: with
    // n = 400, start 361 and count 40 end at 400 and pass, a count of 41 does not.
    if (start + nhere - 1 > n) return internal_stop(routine, "E-Too many numbers on the file", errmes);
    if (start < 1 || nhere < 0) return internal_stop(routine, "E-Bad START or NHERE on the file", errmes);
    if (nhere > 0) {
      rec.resize(data_head + static_cast<std::size_t>(nhere) * elem);
      if (!read(recno)) return;
      std::memcpy(values + (start - 1) * static_cast<std::int64_t>(elem), rec.data() + data_head,
                  static_cast<std::size_t>(nhere) * elem);
    }
    prev = krec;
    // The count of values still due decides the end, and the counter must then agree. For n = 400
    // left goes 400, 220, 40 and the third record ends the loop; for n = 0 the single empty record
    // does.
    if (nhere == left) {
      if (krec != 1) internal_stop(routine, "E-Expect KREC=1 at the end", errmes);
      return;
    }
    // Records that each lie inside 1..n can still add up to more than n when they overlap.
    if (nhere > left) return internal_stop(routine, "E-Expect NumLeft>=0", errmes);
    left -= nhere;
  }
}
