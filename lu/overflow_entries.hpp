// The second equations work file's records (value, row, column), held in memory while memory can be
// had: the entries past the store's capacity during the equation pass, and the store's own entries
// while the store is reallocated. Records are read back in the order they were written, from the
// start, as from the file after a rewind. When an allocation fails, the records held so far are
// written to the file and every later record goes there too, until the next rewind for writing.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/core/error_text.hpp"

namespace overflow_entries {

// Starts a new set of records (the file rewound for writing): the records held are dropped and
// memory is used again.
void rewind_for_writing();

// Appends one record. False after a write error on unit `unit` (reported and stopped); with
// count_to_report the report first gives that count as TOTNZ.
bool put(std::int32_t unit, float value, std::int32_t row, std::int32_t col, std::string_view caller,
         const std::int32_t* count_to_report, ErrorText& errmes);

// One record to unit `unit` itself, as put writes it there; false after a write error (reported and
// stopped).
bool write_record(std::int32_t unit, float value, std::int32_t row, std::int32_t col, std::string_view caller,
                  const std::int32_t* count_to_report, ErrorText& errmes);

// True while the records are in memory (none went to the file since the last rewind for writing).
bool in_memory();

// Reads the next records into positions from .. to of the store (xqmnz::eqcoef, eqrow, eqcol),
// continuing where the last read ended, from the file when the records went there. False after an
// end of file or a read error (reported and stopped).
bool read_into_store(std::int32_t unit, std::int32_t from, std::int32_t to, std::string_view caller,
                     ErrorText& errmes);

// Back to the first record for reading (the file rewound).
void rewind_for_reading();

// Gives back the memory of the records held; the next read finds none.
void release();

// Tests: refuses the memory for a piece of records when it returns false.
inline std::function<bool()> allocation_gate;

// Tests: the records held in memory, in order, as (value, row, column).
struct Record {
  float value;
  std::int32_t row, col;
  bool operator==(const Record&) const = default;
};
std::int64_t held();
Record at(std::int64_t k);  // 0-based

void reset_for_tests();

}  // namespace overflow_entries
