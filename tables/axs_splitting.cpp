// Module axs_splitting: the per-LOOP copies of the auxiliary statement file and their units.
#include "tables/axs_splitting.hpp"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_convert.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_groups.hpp"

namespace axs_splitting {

namespace {

using namespace kq_list_int;

constexpr std::string_view split_caller = "split_axs_loops";
constexpr std::string_view copy_description = "AXS split";

// Record framing of the file and of the copies: a 4-byte little-endian count n, n bytes, n again.
// A LOOP marker is a record of n = 11:
//   bytes 0..3 characters, 4..5 statement kind ("lp" marks a LOOP), 6..9 instruction-group
//   number (4-byte little-endian), 10 "b" begin or "e" end.
constexpr std::int32_t marker_length = 11;
constexpr std::size_t kind_at = 4;
constexpr std::size_t end_at = 10;

// A record of the file that cannot be read whole: the end-of-file or read-error report.
void bad_read(std::int32_t unit, int iostat) {
  ErrorText e;
  e = "Bad Read in axs file";
  if (iostat == fio::iostat_end)
    termination::error_stop(split_caller, e.view(), termination::end_in_read_err_id, std::nullopt, unit);
  else
    termination::error_stop(split_caller, e.view(), termination::read_err_id, iostat, unit);
}

// LOOP markers that do not pair off (an end with no LOOP begun, a LOOP never ended): the file is
// damaged, and the copies made so far go with the run's end.
void unpaired_loops(std::string_view text) {
  ErrorText e;
  e = text;
  termination::error_stop(split_caller, e.view(), termination::user_err_id);
}

// Reads exactly bytes.size() bytes; the status of the read.
int read_bytes(std::int32_t unit, std::span<std::byte> bytes) {
  if (bytes.empty()) return 0;
  return fio::read_stream(unit, 0, bytes);
}

std::int32_t count_of(const std::array<std::byte, 4>& b) {
  std::int32_t n = 0;
  std::memcpy(&n, b.data(), 4);
  return n;
}

void write_record(std::int32_t unit, const std::vector<std::byte>& framed) {
  const int st = fio::write_stream(unit, 0, framed);
  if (st != 0) {
    ErrorText e;
    e = "E-Error writing AXS split copy";
    termination::error_stop(split_caller, e.view(), termination::write_err_id, st, unit);
  }
}

// A new copy in TEMP, open as a new stream file and registered for deletion at once, so that a
// split that fails leaves nothing behind.
std::int32_t new_copy() {
  ErrorText e;
  std::int32_t unit = 0;
  kqunit("new", unit, e);
  FixedText<512> name;
  kqlahtmn(".taxs", std::span<char>(name.data(), name.size()), e);
  // A work file from before it is made: a run killed while it makes the copy leaves it to the next.
  termination_types::register_work_file(name.trimmed());
  std::int32_t acrecl = 0;
  bool ok = false;
  opseq(unit, name.trimmed(), "new", "stream", 0, acrecl, ok, e);
  if (!ok) {
    e = cat_text("E-Unable to open AXS split copy ", name.trimmed());
    termination::error_stop(split_caller, e.view(), termination::user_err_id);
  }
  termination_types::set_file_handle(unit, copy_description, "delete");
  return unit;
}

}  // namespace

void split_axs_loops(std::int32_t axsun, std::string_view axsfile) {
  ErrorText e;
  unit_list = create_list_int(20, "unit_list");
  list_int stack = create_list_int(20, "unit_stack");
  std::int32_t acrecl = 0;
  bool ok = false;
  opseq(axsun, trim_right(axsfile), "old", "stream", 0, acrecl, ok, e);
  if (!ok) {
    e = cat_text("E-Unable to open essential file ", trim_right(axsfile));
    termination::error_stop(split_caller, e.view(), termination::user_err_id);
    return;
  }
  std::int32_t current = new_copy();
  list_int_append(unit_list, current);
  list_int_append(stack, current);

  std::vector<std::byte> framed;
  for (;;) {
    // The file ends cleanly only after a record's trailing count: part of a count is damage.
    if (fio::stream_position(axsun) > fio::inquire_unit(axsun).size) break;
    std::array<std::byte, 4> lead{};
    const int st = read_bytes(axsun, lead);
    if (st != 0) return bad_read(axsun, st);
    const std::int32_t n = count_of(lead);
    // The record buffer is sized from the count, which must be a byte count; a record the rest of
    // the file cannot hold (with its trailing count) ends the file inside it.
    if (n < 0) return bad_read(axsun, fio::iostat_corrupt);
    const std::int64_t left = fio::inquire_unit(axsun).size - (fio::stream_position(axsun) - 1);
    if (n > left - 4) return bad_read(axsun, fio::iostat_end);
    framed.resize(static_cast<std::size_t>(n) + 8);
    std::memcpy(framed.data(), lead.data(), 4);
    const std::span<std::byte> payload(framed.data() + 4, static_cast<std::size_t>(n));
    int rs = read_bytes(axsun, payload);
    std::array<std::byte, 4> trail{};
    if (rs == 0) rs = read_bytes(axsun, trail);
    if (rs != 0) return bad_read(axsun, rs);
    if (count_of(trail) != n) return bad_read(axsun, fio::iostat_corrupt);
    std::memcpy(framed.data() + 4 + n, trail.data(), 4);

    write_record(current, framed);
    const bool loop_marker = n == marker_length && static_cast<char>(payload[kind_at]) == 'l' &&
                             static_cast<char>(payload[kind_at + 1]) == 'p';
    if (!loop_marker) continue;
    const char end = static_cast<char>(payload[end_at]);
    if (end == 'b') {
      current = new_copy();
      write_record(current, framed);
      list_int_append(unit_list, current);
      list_int_append(stack, current);
    } else if (end == 'e') {
      // The stack keeps the top-level copy: popping it would leave no copy to write to.
      if (list_int_size(stack) < 2) return unpaired_loops("E-LOOP end with no LOOP begun in the AXS file");
      list_int_pop(stack);
      current = list_int_top(stack);
    }
  }
  if (list_int_size(stack) != 1) return unpaired_loops("E-LOOP begun and not ended in the AXS file");

  // The top-level copy goes; every LOOP copy is reopened as an existing sequential file.
  for (std::int32_t i = 1; i <= list_int_size(unit_list); ++i) {
    std::int32_t unit = list_int_get(unit_list, i);
    const std::string name = fio::inquire_unit(unit).name;
    if (i == 1) {
      clfile(unit, "delete", e);
      termination_types::unregister_work_file(name);
      kqunit("end", unit, e);
      continue;
    }
    clfile(unit, "keep", e);
    opseq(unit, name, "old", "unformatted", 0, acrecl, ok, e);
    if (!ok) {
      e = cat_text("E-Unable to open AXS split copy ", name);
      termination::error_stop(split_caller, e.view(), termination::user_err_id);
    }
    kquni2("tempcopy", unit, std::string_view(" "), e);
    termination_types::set_file_handle(unit, copy_description, "delete");
  }
  list_int_set(unit_list, axsun, 1);
  clfile(axsun, "keep", e);
  list_int_destroy(stack);
}

void assign_loop_axs_files(std::int32_t numloop) {
  // The LOOP table is the Auxiliary Table file's: entries that do not pair off, or more begins than
  // the AXS file has LOOPs, are a damaged file (the user's error), not the program's.
  auto damaged = [](std::string_view text) {
    ErrorText e;
    e = text;
    termination::error_stop("assign_loop_axs_files", e.view(), termination::user_err_id);
  };
  list_int stack = create_list_int(20, "unit_stack");
  std::int32_t c = 1;
  std::int32_t u = list_int_get(unit_list, 1);
  list_int_append(stack, u);
  for (std::int32_t j = 1; j <= numloop; ++j) {
    jqxqcom1::tploopig& rec = jqxqcom1::loopigarray(j);
    if (rec.beginendtype == "b") {
      if (c >= list_int_size(unit_list)) return damaged("E-LOOP begin on AXT file with no LOOP of the AXS file");
      ++c;
      u = list_int_get(unit_list, c);
      list_int_append(stack, u);
    } else if (rec.beginendtype == "e") {
      if (list_int_size(stack) < 2) return damaged("E-LOOP end on AXT file with no LOOP begun");
      list_int_pop(stack);
      u = list_int_top(stack);
    }
    rec.switch_axsun = u;
  }
  const bool done = list_int_size(stack) == 1;
  list_int_destroy(stack);
  if (!done) damaged("Stack not done");
}

void reset_for_tests() { unit_list = kq_list_int::list_int{}; }

}  // namespace axs_splitting
