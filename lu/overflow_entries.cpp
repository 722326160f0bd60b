// The second equations work file's records, held in memory in pieces of fixed size (no piece is
// ever copied or moved, so a record costs its twelve bytes once), or on the file after memory ran
// out.
#include "lu/overflow_entries.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/output/termination.hpp"
#include "lu/lu_lines.hpp"
#include "lu/xqmnz.hpp"

namespace overflow_entries {
namespace {

constexpr std::int64_t piece_size = std::int64_t{1} << 16;  // records a piece

struct Piece {
  std::unique_ptr<float[]> value;
  std::unique_ptr<std::int32_t[]> row, col;
};

struct Records {
  std::vector<Piece> pieces;
  std::int64_t count = 0;  // records held
  std::int64_t next = 0;   // 0-based: the next record to read
  bool on_file = false;    // the records went to the file
};
Records records;

// One more piece; false when its memory cannot be had.
bool add_piece() {
  if (allocation_gate && !allocation_gate()) return false;
  try {
    Piece p;
    p.value.reset(new float[piece_size]);
    p.row.reset(new std::int32_t[piece_size]);
    p.col.reset(new std::int32_t[piece_size]);
    records.pieces.push_back(std::move(p));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Moves the records held to the file, in order, and gives back their memory.
bool spill(std::int32_t unit, std::string_view caller, const std::int32_t* count_to_report, ErrorText& errmes) {
  records.on_file = true;
  for (std::int64_t k = 0; k < records.count; ++k) {
    const Piece& p = records.pieces[static_cast<std::size_t>(k / piece_size)];
    const std::int64_t i = k % piece_size;
    if (!write_record(unit, p.value[i], p.row[i], p.col[i], caller, count_to_report, errmes)) return false;
  }
  release();
  return true;
}

bool read_from_file(std::int32_t unit, std::int32_t from, std::int32_t to, std::string_view caller,
                    ErrorText& errmes) {
  std::array<std::byte, 12> rec{};
  for (std::int32_t k = from; k <= to; ++k) {
    int ios = fio::read_record_into(unit, rec);
    if (ios < 0) {
      kqeofe(unit, errmes);
      termination::error_stop(caller, errmes.view(), termination::user_err_id);
      return false;
    }
    if (ios > 0) {
      errmes = "E-Read error";
      termination::error_stop(caller, errmes.view(), termination::read_err_id, ios, unit);
      return false;
    }
    std::memcpy(&xqmnz::eqcoef(k), rec.data(), 4);
    std::memcpy(&xqmnz::eqrow(k), rec.data() + 4, 4);
    std::memcpy(&xqmnz::eqcol(k), rec.data() + 8, 4);
  }
  return true;
}

}  // namespace

// Value, row, column: 4 bytes each.
bool write_record(std::int32_t unit, float value, std::int32_t row, std::int32_t col, std::string_view caller,
                  const std::int32_t* count_to_report, ErrorText& errmes) {
  std::array<std::byte, 12> rec{};
  std::memcpy(rec.data(), &value, 4);
  std::memcpy(rec.data() + 4, &row, 4);
  std::memcpy(rec.data() + 8, &col, 4);
  const int ios = fio::write_record(unit, rec);
  if (ios == 0) return true;
  if (count_to_report)
    lu_lines::say("At write error, TOTNZ=", std::to_string(*count_to_report), " (may not be quite up-to-date)");
  errmes = "E-WRITE ERROR";
  termination::error_stop(caller, errmes.view(), termination::write_err_id, ios, unit);
  return false;
}

void rewind_for_writing() {
  release();
  records.on_file = false;
}

bool put(std::int32_t unit, float value, std::int32_t row, std::int32_t col, std::string_view caller,
         const std::int32_t* count_to_report, ErrorText& errmes) {
  if (!records.on_file) {
    const std::int64_t i = records.count % piece_size;
    if (i != 0 || add_piece()) {
      Piece& p = records.pieces.back();
      p.value[i] = value;
      p.row[i] = row;
      p.col[i] = col;
      ++records.count;
      return true;
    }
    if (!spill(unit, caller, count_to_report, errmes)) return false;
  }
  return write_record(unit, value, row, col, caller, count_to_report, errmes);
}

bool in_memory() { return !records.on_file; }

bool read_into_store(std::int32_t unit, std::int32_t from, std::int32_t to, std::string_view caller,
                     ErrorText& errmes) {
  if (records.on_file) return read_from_file(unit, from, to, caller, errmes);
  std::int32_t k = from;
  while (k <= to && records.next < records.count) {
    const Piece& p = records.pieces[static_cast<std::size_t>(records.next / piece_size)];
    const std::int64_t i = records.next % piece_size;
    const std::int64_t n = std::min({piece_size - i, records.count - records.next, std::int64_t{to} - k + 1});
    std::copy_n(p.value.get() + i, n, &xqmnz::eqcoef(k));
    std::copy_n(p.row.get() + i, n, &xqmnz::eqrow(k));
    std::copy_n(p.col.get() + i, n, &xqmnz::eqcol(k));
    k += static_cast<std::int32_t>(n);
    records.next += n;
  }
  if (k > to) return true;
  // Fewer records than asked for: the end of the file, as a read would find it.
  kqeofe(unit, errmes);
  termination::error_stop(caller, errmes.view(), termination::user_err_id);
  return false;
}

void rewind_for_reading() { records.next = 0; }

void release() {
  records.pieces.clear();
  records.pieces.shrink_to_fit();
  records.count = 0;
  records.next = 0;
}

std::int64_t held() { return records.count; }

Record at(std::int64_t k) {
  const Piece& p = records.pieces[static_cast<std::size_t>(k / piece_size)];
  const std::int64_t i = k % piece_size;
  return Record{p.value[i], p.row[i], p.col[i]};
}

void reset_for_tests() {
  rewind_for_writing();
  allocation_gate = nullptr;
}

}  // namespace overflow_entries
