/*
 * Tests integers taken from a file against a bound and, when one fails, prints what is wrong, sets
 * the error text and stops the run. Count checks narrow their limit to the int32 range, and to the
 * file's length where asked, before comparing. Most failures pass through refuse, which prints
 * first and stops second. Because the stop can return, the checks then hand back false or an empty
 * optional, which callers must test before using a number.
 */
#include "base/output/file_counts.hpp"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"

namespace file_counts {

namespace {
template <typename R>
std::int64_t saturating(const R& sizes) {
  std::int64_t p = 1;
  // A separate pass finds negatives first, so {0, -1} gives -1 rather than 0.
  for (const auto n : sizes)
    if (n < 0) return -1;
  for (const auto n : sizes) {
    // Keeps the division below from dividing by zero, and makes a zero size win even after the
    // product has saturated.
    if (n == 0) return 0;
    // Dividing before multiplying avoids overflow: with p = 2^30 and n = 2^11, most / n is 2^29,
    // which p exceeds, so p becomes most.
    p = p > most / n ? most : std::min<std::int64_t>(p * n, most);
  }
  return p;
}

void damaged(const FileSource& from, std::string_view what, std::string_view name, std::int64_t value,
             const std::string& why, ErrorText& errmes) {
  refuse(from, what, name, std::to_string(value), why, errmes);
}

std::int32_t int_at(std::span<const std::byte> record, std::size_t at) {
  std::int32_t v = 0;
  // The copy works at any byte offset, aligned or not; a record too short for four bytes leaves 0.
  if (at + 4 <= record.size()) std::memcpy(&v, record.data() + at, 4);
  return v;
}

std::int64_t file_limit(std::int32_t unit, std::int64_t bytes_each) {
  const std::int64_t bytes = unit_bytes(unit);
  // An unknown length stays at most instead of being divided into a limit that looks real.
  // Otherwise 1000 bytes at 8 each allow 125 values, and a bytes_each below 1 counts as 1.
  return bytes >= most ? most : bytes / std::max<std::int64_t>(bytes_each, 1);
}
}  // namespace

void report_damaged(const FileSource& from, std::string_view what, std::string_view name, std::string_view value,
                    std::string_view why) {
  std::string file;
  if (from.unit > 0) file = fio::inquire_unit(from.unit).name;
  kq_output::kq_to_out('t', 0, "\\\\n %% The ", from.kind, file.empty() ? "" : " '", file, file.empty() ? "" : "'",
                       " is damaged:\\\\n  its ", what, " ", name, " is ", value, ", but ", why, ".");
}

void refuse(const FileSource& from, std::string_view what, std::string_view name, std::string_view value,
            std::string_view why, ErrorText& errmes) {
  report_damaged(from, what, name, value, why);
  // Set before the stop, which takes its text from errmes; if the stop returns, the caller still
  // finds the error there.
  errmes = std::string("E-Damaged ") + std::string(from.kind) + ": " + std::string(name) + " " + std::string(value);
  termination::error_stop(from.routine, errmes.view(), termination::user_err_id);
}

void refuse_with(const FileSource& from, std::string_view what, std::string_view name, std::string_view value,
                 std::string_view why, std::string_view text, ErrorText& errmes) {
  report_damaged(from, what, name, value, why);
  errmes = text;
  termination::error_stop(from.routine, errmes.view(), termination::user_err_id);
}

std::string shown(std::string_view chars) {
  std::string out;
  for (const char c : chars) {
    // Through unsigned char, a byte above 127 shows as its code 128..255 even where char is
    // signed. A line feed after "A" gives "A<10>".
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f)
      out += c;
    else
      out.append("<").append(std::to_string(u)).append(">");
  }
  return out;
}

std::int64_t product(std::span<const std::int32_t> sizes) { return saturating(sizes); }
std::int64_t product(std::span<const std::int64_t> sizes) { return saturating(sizes); }
std::int64_t product(std::initializer_list<std::int64_t> sizes) { return saturating(sizes); }

std::int64_t unit_bytes(std::int32_t unit) {
  if (unit <= 0) return most;
  const fio::UnitInquiry q = fio::inquire_unit(unit);
  // An open but empty file keeps its length of 0, so only a count of 0 fits it.
  return q.opened && q.size >= 0 ? q.size : most;
}

bool fits(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
          std::int64_t value, std::int64_t limit, ErrorText& errmes) {
  // Both ends are included. A negative limit, such as the -1 that product gives for a negative
  // size, refuses every value, even 0.
  if (value >= 0 && value <= limit) return true;
  damaged({routine, kind, unit}, "count", count, value,
          value < 0 ? "a count cannot be negative" : "at most " + std::to_string(limit) + " can be there", errmes);
  return false;
}

bool fits_file(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
               std::int64_t value, std::int64_t bytes_each, ErrorText& errmes) {
  return fits(routine, kind, unit, count, value, file_limit(unit, bytes_each), errmes);
}

FileCount FileCount::read(std::string_view name, std::span<const std::byte> record, std::size_t at) {
  return FileCount(name, int_at(record, at));
}

std::optional<std::int32_t> FileCount::at_most(const FileSource& from, std::int64_t limit, ErrorText& errmes) const {
  // Capping the limit at int_most makes the cast below exact even when the caller passes a limit
  // as large as most.
  if (!fits(from.routine, from.kind, from.unit, name_, value_, std::min(limit, int_most), errmes)) return std::nullopt;
  return static_cast<std::int32_t>(value_);
}

std::optional<std::int32_t> FileCount::held(const FileSource& from, std::int64_t bytes_each, ErrorText& errmes,
                                            std::int64_t limit) const {
  // The tighter of the caller's limit and the file's capacity decides.
  return at_most(from, std::min(limit, file_limit(from.unit, bytes_each)), errmes);
}

std::optional<std::int32_t> FileCount::within(const FileSource& from, std::int64_t least, std::int64_t most,
                                              ErrorText& errmes) const {
  // A lower bound of 0 or less adds nothing to at_most, which already refuses negatives; a
  // negative least therefore does not admit negative counts.
  if (least <= 0) return at_most(from, most, errmes);
  if (value_ >= least && value_ <= std::min(most, int_most)) return static_cast<std::int32_t>(value_);
  damaged(from, "count", name_, value_,
          "it must lie in " + std::to_string(least) + " to " + std::to_string(std::min(most, int_most)), errmes);
  return std::nullopt;
}

std::optional<std::int32_t> FileCount::equal_to(const FileSource& from, std::int64_t expected,
                                                ErrorText& errmes) const {
  // A negative expected value can match here, so the int32 range is tested on both sides before
  // the cast.
  if (value_ == expected && value_ >= -int_most - 1 && value_ <= int_most) return static_cast<std::int32_t>(value_);
  damaged(from, "count", name_, value_, "it must be " + std::to_string(expected), errmes);
  return std::nullopt;
}

FilePos FilePos::read(std::string_view name, std::span<const std::byte> record, std::size_t at) {
  return FilePos(name, int_at(record, at));
}

std::optional<std::int32_t> FilePos::within(const FileSource& from, std::int64_t first, std::int64_t last,
                                            ErrorText& errmes) const {
  if (value_ >= first && value_ <= last && value_ >= -int_most - 1 && value_ <= int_most)
    return static_cast<std::int32_t>(value_);
  damaged(from, "position", name_, value_,
          last < first ? "the extent it indexes is empty"
                       : "it must lie in " + std::to_string(first) + " to " + std::to_string(last),
          errmes);
  return std::nullopt;
}

std::optional<std::span<const std::int32_t>> FilePositions::within(const FileSource& from, std::int64_t first,
                                                                   std::int64_t last, ErrorText& errmes) const {
  for (const std::int32_t v : values_)
    if (v < first || v > last) {
      // FilePos is built only for a value already found outside, so that it words the report;
      // values in range cost just the comparison.
      if (!FilePos(name_, v).within(from, first, last, errmes)) return std::nullopt;
    }
  // The span still refers to the caller's storage, so that must outlive it and stay unchanged for
  // the check to hold.
  return values_;
}

}  // namespace file_counts
