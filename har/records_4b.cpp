// The "4b" array records and work records: writers, readers with their record checks, skarb and xmrcbd.
#include "har/records_4b.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/record_stream.hpp"

namespace records_4b {

void stop_read(std::string_view routine, std::int32_t unit, int ios, ErrorText& errmes) {
  if (ios == fio::iostat_end)
    termination::error_stop(routine, errmes.view(), termination::end_in_read_err_id, std::nullopt, unit);
  else
    termination::error_stop(routine, errmes.view(), termination::read_err_id, ios, unit);
}

void stop_write(std::string_view routine, std::int32_t unit, int ios, ErrorText& errmes) {
  termination::error_stop(routine, errmes.view(), termination::write_err_id, ios, unit);
}

void write_text_record(std::string_view routine, std::int32_t unit, std::string_view text, ErrorText& errmes) {
  const int ios = fio::write_record(unit, std::as_bytes(std::span<const char>(text.data(), text.size())));
  if (ios != 0) stop_write(routine, unit, ios, errmes);
}

}  // namespace records_4b

namespace {

using records_4b::stop_read;
using records_4b::stop_write;

// A 4-byte value for the assertions: an 8-byte sum past the 4-byte range keeps its side of the test.
std::int32_t clamp_i4(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// How the values of one family member reach the record and come back from it.
struct Family {
  std::string_view routine;
  bool filled;              // records begin with the fill string
  std::size_t elem;         // bytes per value
  std::int32_t per_record;  // MAXWRT
};

// After a check: a text beginning "E" in the buffer (left by the check or by an earlier call)
// stops the run under the routine's name; false then.
bool checked(const Family& f, ErrorText& errmes) {
  if (!is_error(errmes)) return true;
  termination::error_stop(f.routine, errmes.view(), termination::user_err_id);
  return false;
}

// Writing one array: the checks, then records of KREC, TOTAL, NHERE and values until none is left.
// put(rec, first, n) appends values first .. first + n - 1 (1-based positions of the caller's array).
template <class Put>
void write_array(const Family& f, std::int32_t unit, std::int32_t dimarr, std::int32_t arrst, std::int32_t total,
                 std::string_view filpb, Put put, ErrorText& errmes) {
  auto ok = [&] { return checked(f, errmes); };
  if (total > 0) {
    tstlei(1, arrst, "E 1 110", errmes);
    if (!ok()) return;
    tstlei(arrst, dimarr, "E 1 120", errmes);
    if (!ok()) return;
  }
  tstlei(0, total, "E 1 130", errmes);
  if (!ok()) return;
  const std::int64_t arrend = std::int64_t{arrst} + total - 1;
  if (total > 0) {
    tstlei(clamp_i4(arrend), dimarr, "E 1 140", errmes);
    if (!ok()) return;
  }
  tstlei(1, f.per_record, "E 1 150", errmes);
  if (!ok()) return;
  std::int32_t krec = (total - 1) / f.per_record + 1;
  std::int32_t nhere = std::min(f.per_record, total);
  std::int32_t newst = arrst;
  std::int32_t ntodo = total;
  std::vector<std::byte> rec;
  for (;;) {
    rec.clear();
    if (f.filled) har_io::put_text(rec, filpb);
    har_io::put_le<std::int32_t>(rec, krec);
    har_io::put_le<std::int32_t>(rec, total);
    har_io::put_le<std::int32_t>(rec, nhere);
    put(rec, newst, nhere);
    const int ios = fio::write_record(unit, rec);
    if (ios != 0) return stop_write(f.routine, unit, ios, errmes);
    --krec;
    ntodo -= nhere;
    newst += nhere;
    if (ntodo <= 0) {
      tsteqi(krec, 0, "E 4 210", errmes);
      ok();
      return;
    }
    nhere = std::min(f.per_record, ntodo);
  }
}

// Reading one array record by record with the checks of every record. store(at, bytes, n) stores n
// values (bytes of f.elem each) from position at on; only positions up to dimarr are passed.
// dimnam names the capacity for incpar; without it a count past the capacity is a damaged file.
template <class Store>
void read_array(const Family& f, std::int32_t unit, std::int32_t dimarr, std::optional<std::string_view> dimnam,
                std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::span<char> tfilpb, Store store,
                ErrorText& errmes) {
  auto ok = [&] { return checked(f, errmes); };
  tstlei(1, arrst, "E 1 110", errmes);
  if (!ok()) return;
  tstlei(arrst, dimarr, "E 1 120", errmes);
  if (!ok()) return;
  const std::size_t lfill = f.filled ? filpb.size() : 0;
  if (f.filled) {
    tsteqi(static_cast<std::int32_t>(filpb.size()), static_cast<std::int32_t>(tfilpb.size()), "E 1 130", errmes);
    if (!ok()) return;
  }
  std::int64_t nread = 0;
  bool fstrec = true;
  std::int64_t newst = arrst;
  std::int32_t krec1 = 0;
  std::vector<std::byte> rec;
  for (;;) {
    int ios = fio::read_record(unit, rec);
    if (ios != 0) return stop_read(f.routine, unit, ios, errmes);
    const std::size_t head = lfill + 12;
    // A record too short for its counts, or for the values it says it holds, is a failed read.
    if (rec.size() < head) return stop_read(f.routine, unit, fio::iostat_short_record, errmes);
    if (f.filled) std::memcpy(tfilpb.data(), rec.data(), lfill);
    const std::int32_t krec = har_io::get_le<std::int32_t>(rec, lfill);
    const std::int32_t ntot = har_io::get_le<std::int32_t>(rec, lfill + 4);
    const std::int32_t nhere = har_io::get_le<std::int32_t>(rec, lfill + 8);
    if (nhere > 0 && static_cast<std::uint64_t>(nhere) * f.elem > rec.size() - head)
      return stop_read(f.routine, unit, fio::iostat_short_record, errmes);
    // The counts are the file's: a record whose counts disagree with each other, with the records
    // before it or with the room of the array is a damaged file.
    const file_counts::FileSource from{f.routine, "\"4b\" file", unit};
    if (!file_counts::FileCount("NTOT", ntot).at_most(from, file_counts::int_most, errmes) ||
        !file_counts::FileCount("NHERE", nhere).at_most(from, ntot, errmes))
      return;
    if (f.filled) {
      tsteqc(std::string_view(tfilpb.data(), tfilpb.size()), filpb, "E 2 225", errmes);
      if (!ok()) return;
    }
    if (fstrec) {
      total = ntot;
      // No more values than the file can hold, whatever room the caller has.
      if (!file_counts::FileCount("NTOT", total).held(from, static_cast<std::int64_t>(f.elem), errmes)) return;
      if (dimnam) {
        incpar(clamp_i4(std::int64_t{arrst} + total - 1), dimarr, *dimnam, errmes);
        if (!ok()) return;
      } else if (!file_counts::FileCount("NTOT", total).at_most(from, std::int64_t{dimarr} - arrst + 1, errmes)) {
        return;
      }
    } else if (!file_counts::FileCount("KREC", krec).equal_to(from, std::int64_t{krec1} - 1, errmes) ||
               !file_counts::FileCount("NTOT", ntot).equal_to(from, total, errmes)) {
      return;
    }
    if (nhere > 0 && newst <= dimarr) {
      const std::int64_t n = std::min<std::int64_t>(nhere, std::int64_t{dimarr} - newst + 1);
      store(newst, rec.data() + head, n);
    }
    krec1 = krec;
    fstrec = false;
    nread += nhere;
    newst += nhere;
    if (krec < 2) {
      file_counts::FileCount("NHERE total", nread).equal_to({f.routine, "\"4b\" file", unit}, total, errmes);
      return;
    }
  }
}

template <class T>
auto put_numbers(std::span<const T> arr) {
  return [arr](std::vector<std::byte>& rec, std::int32_t first, std::int32_t n) {
    if (n > 0)
      har_io::put_text(rec, std::string_view(reinterpret_cast<const char*>(arr.data() + (first - 1)),
                                             static_cast<std::size_t>(n) * sizeof(T)));
  };
}

template <class T>
auto store_numbers(std::span<T> arr) {
  return [arr](std::int64_t at, const std::byte* bytes, std::int64_t n) {
    const std::int64_t room = static_cast<std::int64_t>(arr.size()) - (at - 1);
    if (room > 0) std::memcpy(arr.data() + (at - 1), bytes, static_cast<std::size_t>(std::min(n, room)) * sizeof(T));
  };
}

Family numeric(std::string_view routine, bool filled, std::int32_t mrecl) {
  return {routine, filled, 4, mrecl - (filled ? 4 : 3)};
}

}  // namespace

void wr1i1b(std::int32_t unit, std::int32_t dimarr, std::span<const std::int32_t> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, ErrorText& errmes) {
  write_array(numeric("WR1I1B", true, mrecl), unit, dimarr, arrst, total, filpb, put_numbers(arr), errmes);
}

void wr1r1b(std::int32_t unit, std::int32_t dimarr, std::span<const float> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, ErrorText& errmes) {
  write_array(numeric("WR1R1B", true, mrecl), unit, dimarr, arrst, total, filpb, put_numbers(arr), errmes);
}

void wr1c1b(std::int32_t unit, std::int32_t dimarr, TextArrayView arr, std::int32_t arrst, std::int32_t total,
            std::int32_t mrecl, std::string_view filpb, ErrorText& errmes) {
  const auto len = static_cast<std::int32_t>(std::max<std::size_t>(arr.len, 1));
  const Family f{"WR1C1B", true, arr.len, (mrecl - 4) / len};
  auto put = [&arr](std::vector<std::byte>& rec, std::int32_t first, std::int32_t n) {
    for (std::int32_t k = 0; k < n; ++k) har_io::put_text(rec, arr(first + k));
  };
  write_array(f, unit, dimarr, arrst, total, filpb, put, errmes);
}

void wr1i1(std::int32_t unit, std::int32_t dimarr, std::span<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  write_array(numeric("WR1I1 ", false, mrecl), unit, dimarr, arrst, total, "", put_numbers(arr), errmes);
}

void wr1r1(std::int32_t unit, std::int32_t dimarr, std::span<const float> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, ErrorText& errmes) {
  write_array(numeric("WR1R1 ", false, mrecl), unit, dimarr, arrst, total, "", put_numbers(arr), errmes);
}

void r1i1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<std::int32_t> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::span<char> tfilpb,
            ErrorText& errmes) {
  read_array(numeric("R1I1BD", true, 0), unit, dimarr, dimnam, arrst, total, filpb, tfilpb, store_numbers(arr),
             errmes);
}

void r1r1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::span<float> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::span<char> tfilpb,
            ErrorText& errmes) {
  read_array(numeric("R1R1BD", true, 0), unit, dimarr, dimnam, arrst, total, filpb, tfilpb, store_numbers(arr),
             errmes);
}

void r1c1bd(std::int32_t unit, std::int32_t dimarr, std::optional<std::string_view> dimnam, TextArraySpan arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::span<char> tfilpb,
            ErrorText& errmes) {
  const Family f{"R1C1BD", true, arr.len, 0};
  auto store = [&arr](std::int64_t at, const std::byte* bytes, std::int64_t n) {
    for (std::int64_t k = 0; k < n && at + k <= arr.count; ++k)
      std::memcpy(arr(at + k).data(), bytes + static_cast<std::size_t>(k) * arr.len, arr.len);
  };
  read_array(f, unit, dimarr, dimnam, arrst, total, filpb, tfilpb, store, errmes);
}

void rd1i1b(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, std::span<char> tfilpb, ErrorText& errmes) {
  read_array(numeric("RD1I1B", true, 0), unit, dimarr, std::nullopt, arrst, total, filpb, tfilpb,
             store_numbers(arr), errmes);
}

// ---- skarb ---------------------------------------------------------------------------------------

namespace {

// Where skarb reads the head of each record: the fill string and the counter (4 or 8 bytes). On a
// stream unit the leading byte count is read first and the next record starts after the trailing one.
class RecordHeads {
 public:
  RecordHeads(std::int32_t unit, std::size_t lfill, ErrorText& errmes)
      : unit_(unit), lfill_(lfill), errmes_(errmes) {
    stream_ = fio::inquire_unit(unit).access == "STREAM";
    if (stream_) ipos_ = fio::stream_position(unit);
  }
  // Reads the next record's fill into tfilpb and its counter (8 bytes when wide); false after a stop.
  bool next(std::span<char> tfilpb, std::int64_t& counter, bool wide) {
    std::vector<std::byte> head(lfill_ + (wide ? 8 : 4));
    int ios = 0;
    if (stream_) {
      std::byte len[4];
      ios = fio::read_stream(unit_, ipos_, len);
      std::int32_t rlen = 0;
      if (ios == 0) {
        std::memcpy(&rlen, len, 4);
        ios = fio::read_stream(unit_, 0, head);
        ipos_ += std::int64_t{rlen} + 8;
      }
    } else {
      ios = fio::read_record_into(unit_, head);
    }
    if (ios != 0) {
      stop_read("SKARB", unit_, ios, errmes_);
      return false;
    }
    std::memcpy(tfilpb.data(), head.data(), lfill_);
    if (wide)
      counter = har_io::get_le<std::int64_t>(head, lfill_);
    else
      counter = har_io::get_le<std::int32_t>(head, lfill_);
    return true;
  }
  bool stream() const { return stream_; }
  // A stream unit is left at the start of the record after the last one read.
  void settle() {
    if (!stream_) return;
    std::byte trail[4];
    const int ios = fio::read_stream(unit_, ipos_ - 4, trail);
    if (ios != 0) stop_read("SKARB", unit_, ios, errmes_);
  }

 private:
  std::int32_t unit_;
  std::size_t lfill_;
  ErrorText& errmes_;
  bool stream_ = false;
  std::int64_t ipos_ = 1;
};

void skarb_stop(std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("SKARB", errmes.view(), kind);
}

}  // namespace

void skarb(std::int32_t unit, std::int32_t nskip, std::string_view filpb, std::span<char> tfilpb, ErrorText& errmes) {
  const std::int32_t plain = termination::user_err_id, internal = termination::prog_err_id;
  if (filpb.size() != tfilpb.size()) return skarb_stop("File size is wrong", plain, errmes);
  if (nskip < 1) return termination::error_stop("SKARB", errmes.view(), plain);
  RecordHeads heads(unit, filpb.size(), errmes);
  const std::string_view got(tfilpb.data(), tfilpb.size());
  auto fill_ok = [&](bool with_text) {
    if (got == filpb) return true;
    if (with_text)
      skarb_stop(std::string("Header Corrupted: Non blank at start:") + std::string(got), plain, errmes);
    else
      skarb_stop("Header Corrupted: Non blank at start", plain, errmes);
    return false;
  };
  auto caller_stop = [&] { termination::error_stop("SKARB", errmes.view(), plain); };
  for (std::int32_t n = 1; n <= nskip; ++n) {
    std::int64_t nrec = 0;
    if (!heads.next(tfilpb, nrec, false) || !fill_ok(true)) return;
    if (nrec == -1 && !heads.stream()) return skarb_stop("E-V3-Header not allowed on 4B file", internal, errmes);
    if (nrec < -1) return skarb_stop("E-Unexpected negative NREC", internal, errmes);
    if (nrec == 1) continue;
    if (nrec == -1) {
      // A run with 8-byte counters.
      std::int64_t nreci8 = 0;
      if (!heads.next(tfilpb, nreci8, true) || !fill_ok(false)) return;
      if (nreci8 < 1) return skarb_stop("E-Expect NRECI8 to be at least 1", internal, errmes);
      std::int64_t prev = nreci8;
      for (std::int64_t k = 2; k <= nreci8; ++k) {
        std::int64_t kreci8 = 0;
        if (!heads.next(tfilpb, kreci8, true) || !fill_ok(false)) return;
        if (kreci8 != prev - 1) return skarb_stop("E-Expect KRECI8 to decrease by 1 [1]", internal, errmes);
        prev = kreci8;
      }
      if (prev != 1) return skarb_stop("E-Expect KRECI8=1 at the end", internal, errmes);
      continue;
    }
    // A run of 4-byte counters: nrec - 2 middle records and the last, whose counter must be 1. A
    // first counter of 0 does not occur in files the system writes: it is refused at once.
    if (nrec < 2) return caller_stop();
    std::int64_t prev = nrec;
    for (std::int64_t k = 2; k <= nrec; ++k) {
      const bool last = k == nrec;
      std::int64_t krec = 0;
      if (!heads.next(tfilpb, krec, false) || !fill_ok(last && !heads.stream())) return;
      if (krec != prev - 1 || (last && krec != 1)) return caller_stop();
      prev = krec;
    }
  }
  heads.settle();
}

// ---- xmrcbd --------------------------------------------------------------------------------------

void xmrcbd(std::int32_t unit, std::int32_t dimarr, std::optional<std::string_view> dimnam, TextArraySpan arr,
            std::int32_t arrst, std::int32_t lentoread, std::int32_t& total, std::string_view filpb, std::span<char> tfilpb,
            ErrorText& errmes) {
  constexpr std::string_view routine = "XMRCBD";
  const std::int32_t plain = termination::user_err_id;
  auto stop = [&](std::string_view text, std::int32_t kind = termination::user_err_id,
                  std::optional<std::int32_t> ios = std::nullopt, std::optional<std::int32_t> on = std::nullopt) {
    errmes = text;
    termination::error_stop(routine, errmes.view(), kind, ios, on);
  };
  if (arrst < 1) return stop("Header Corrupted: Array start too small");
  if (filpb.size() != tfilpb.size()) return stop("Header Corrupted: Wrong size for fill string");
  if (dimarr > 0 && static_cast<std::int64_t>(arr.len) < lentoread) {
    kq_output::kq_to_out('t', 0, "\\\\n  **STOP because of attempt to read  more characters from unit ",
                         decimal_text(unit),
                         "\\\\n   than there is room for in the receiving character variables.");
    kq_output::kq_to_out('t', 0, "    LENTOREAD = ", decimal_text(lentoread));
    kq_output::kq_to_out('t', 0, "    LEN(ARR(1)) = ", decimal_text(static_cast<std::int64_t>(arr.len)));
    return stop("E-ATTEMPT TO READ TOO MANY CHARACTERS");
  }
  const std::size_t lfill = filpb.size();
  const std::size_t lread = static_cast<std::size_t>(std::max(lentoread, 0));
  std::int64_t count = 0;
  std::int64_t newst = arrst;
  std::int32_t krec1 = 0;
  bool first = true;
  std::vector<std::byte> body;
  for (;;) {
    auto read_failed = [&](int ios) {
      if (ios == fio::iostat_end)
        stop("E--END OF FILE DURING READ", termination::end_in_read_err_id, std::nullopt, unit);
      else
        stop("E--READ ERROR", termination::read_err_id, ios, unit);
    };
    std::byte len[4];
    int ios = fio::read_stream(unit, 0, len);
    if (ios != 0) return read_failed(ios);
    std::int32_t lead = 0;
    std::memcpy(&lead, len, 4);
    body.resize(lfill + 12);
    ios = fio::read_stream(unit, 0, body);
    if (ios != 0) return read_failed(ios);
    std::memcpy(tfilpb.data(), body.data(), lfill);
    const std::int32_t krec = har_io::get_le<std::int32_t>(body, lfill);
    const std::int32_t ntot = har_io::get_le<std::int32_t>(body, lfill + 4);
    const std::int32_t nhere = har_io::get_le<std::int32_t>(body, lfill + 8);
    // The values must lie inside the record its leading count announces.
    const std::int64_t want = nhere > 0 ? std::int64_t{nhere} * static_cast<std::int64_t>(lread) : 0;
    if (lead < 0 || want > std::int64_t{lead} - static_cast<std::int64_t>(lfill + 12))
      return stop("Header Corrupted: record length do not match [1]");
    // ... and inside the file: the values are read into memory sized by their count.
    if (want > fio::inquire_unit(unit).size - (fio::stream_position(unit) - 1))
      return read_failed(fio::iostat_end);
    std::vector<std::byte> values(static_cast<std::size_t>(want));
    ios = fio::read_stream(unit, 0, values);
    if (ios != 0) return read_failed(ios);
    // Whatever else the record holds is passed over to its trailing count.
    const std::int64_t rest = std::int64_t{lead} - static_cast<std::int64_t>(lfill + 12) - want;
    std::byte trail_bytes[4];
    ios = fio::read_stream(unit, fio::stream_position(unit) + rest, trail_bytes);
    if (ios != 0) return read_failed(ios);
    std::int32_t trail = 0;
    std::memcpy(&trail, trail_bytes, 4);
    for (std::int64_t k = 0; k < nhere && newst + k <= std::min<std::int64_t>(dimarr, arr.count); ++k)
      std::memcpy(arr(newst + k).data(), values.data() + static_cast<std::size_t>(k) * lread, lread);
    if (lead != trail) return stop("Header Corrupted: record length do not match [1]");
    if (nhere < 0) return stop("Header Corrupted: NHERE too small");
    if (ntot < nhere) return stop("Header Corrupted: NHERE too large");
    if (std::string_view(tfilpb.data(), lfill) != filpb) return stop("Header Corrupted: Non blanks at start");
    if (first) {
      total = ntot;
      // No more values than the file can hold, whatever room the caller has.
      if (!file_counts::FileCount("NTOT", total)
               .held({routine, "Header Array file", unit}, std::max<std::int64_t>(lread, 1), errmes))
        return;
      if (dimnam) {
        incpar(clamp_i4(std::int64_t{arrst} + total - 1), dimarr, *dimnam, errmes);
        if (is_error(errmes)) return;
      } else if (!file_counts::FileCount("NTOT", total)
                      .at_most({routine, "Header Array file", unit}, std::int64_t{dimarr} - arrst + 1, errmes)) {
        return;
      }
    } else if (krec != krec1 - 1) {
      return stop("Header Corrupted: Records missing");
    }
    if (ntot != total) return stop("Header Corrupted: Different number of entries");
    first = false;
    krec1 = krec;
    count += nhere;
    newst += nhere;
    if (krec < 2) {
      if (count != total) return stop("Header Corrupted: Not enough data in Header", plain);
      return;
    }
  }
}
