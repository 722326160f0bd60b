// Counts and sizes read from a file are checked before they size an allocation, a loop or a write:
// a count past what the file can hold (or past the room the run has for it) means a damaged file,
// reported with the file and the count, and the run stops with status 1.
//
// A reader takes each count or position through FileCount, FilePos or FilePositions: they hold the
// file's integer as it was read and give it out only through a check against what bounds it (the
// file's size, another count already checked, the model's tables, the program's limits), in 64-bit
// arithmetic. A failed check reports "E-Damaged <file>: <name> <value>".
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"

namespace file_counts {

// What a product of sizes saturates at: far beyond any room, yet safe to add to and compare.
inline constexpr std::int64_t most = std::int64_t{1} << 40;

// The product of the sizes, saturating at most; -1 when a size is negative.
std::int64_t product(std::span<const std::int32_t> sizes);
std::int64_t product(std::span<const std::int64_t> sizes);
std::int64_t product(std::initializer_list<std::int64_t> sizes);

// The bytes of the file connected to the unit (most when it cannot be told).
std::int64_t unit_bytes(std::int32_t unit);

// True when 0 <= value <= limit. Otherwise reports the count, the file (kind and, when the unit has
// one, its name) and the limit, and stops the run with "E-Damaged <kind>: <count> <value>"; false
// when the stop returns.
bool fits(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
          std::int64_t value, std::int64_t limit, ErrorText& errmes);

// fits() with the limit a file of bytes_each bytes a value can hold: the file's length over bytes_each.
bool fits_file(std::string_view routine, std::string_view kind, std::int32_t unit, std::string_view count,
               std::int64_t value, std::int64_t bytes_each, ErrorText& errmes);

// The file a count comes from: the routine that reads it, the kind of file as the messages name it
// ("Equations file") and its unit (0 when it has none; the report then names no file).
struct FileSource {
  std::string_view routine;
  std::string_view kind;
  std::int32_t unit = 0;
};

// Reports field name of the file, whose value is shown, as damaged ("its <what> <name> is <value>,
// but <why>.") and stops the run with "E-Damaged <kind>: <name> <value>" (status 1).
void refuse(const FileSource& from, std::string_view what, std::string_view name, std::string_view value,
            std::string_view why, ErrorText& errmes);
// The report of refuse alone, for a caller that stops with a text of its own (status 1 still).
void report_damaged(const FileSource& from, std::string_view what, std::string_view name, std::string_view value,
                    std::string_view why);
// The report of refuse, then the stop with the caller's own text (status 1).
void refuse_with(const FileSource& from, std::string_view what, std::string_view name, std::string_view value,
                 std::string_view why, std::string_view text, ErrorText& errmes);

// Characters read from a file as a message shows them: a character outside printable ASCII as its
// code in angle brackets ("<255>").
std::string shown(std::string_view chars);

// The limit that keeps a checked value an int32.
inline constexpr std::int64_t int_most = 2147483647;

// A count as a file holds it. Only a check gives it out as a number; a failed check reports the file
// damaged and stops the run, and gives nothing (when the stop returns).
class FileCount {
 public:
  FileCount(std::string_view name, std::int64_t value) : name_(name), value_(value) {}
  // The file's 4-byte little-endian integer at byte at of a record (0 when the record is shorter).
  static FileCount read(std::string_view name, std::span<const std::byte> record, std::size_t at);

  // The count when 0 <= count <= limit (and an int32).
  std::optional<std::int32_t> at_most(const FileSource& from, std::int64_t limit, ErrorText& errmes) const;
  // The count when the file can hold that many items of bytes_each bytes (and limit, when given).
  std::optional<std::int32_t> held(const FileSource& from, std::int64_t bytes_each, ErrorText& errmes,
                                   std::int64_t limit = int_most) const;
  // The count when least <= count <= most (and an int32).
  std::optional<std::int32_t> within(const FileSource& from, std::int64_t least, std::int64_t most,
                                     ErrorText& errmes) const;
  // The count when it is the expected one.
  std::optional<std::int32_t> equal_to(const FileSource& from, std::int64_t expected, ErrorText& errmes) const;

  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::int64_t value_;
};

// A 1-based position a file gives into an extent (a row, an element, a pointer into a table).
class FilePos {
 public:
  FilePos(std::string_view name, std::int64_t value) : name_(name), value_(value) {}
  static FilePos read(std::string_view name, std::span<const std::byte> record, std::size_t at);

  // The position when first <= position <= last.
  std::optional<std::int32_t> within(const FileSource& from, std::int64_t first, std::int64_t last,
                                     ErrorText& errmes) const;

 private:
  std::string name_;
  std::int64_t value_;
};

// Positions a file gives as one array: the array is read into place, then handed out only through the
// check that every value lies in the extent it indexes.
class FilePositions {
 public:
  FilePositions(std::string_view name, std::span<const std::int32_t> values) : name_(name), values_(values) {}

  // The values when each lies in first..last; otherwise reports the first that does not.
  std::optional<std::span<const std::int32_t>> within(const FileSource& from, std::int64_t first, std::int64_t last,
                                                      ErrorText& errmes) const;

 private:
  std::string name_;
  std::span<const std::int32_t> values_;
};

// first + count - 1, the last position of count values from first, in 64-bit arithmetic.
inline std::int64_t last_of(std::int64_t first, std::int64_t count) { return first + count - 1; }

}  // namespace file_counts
