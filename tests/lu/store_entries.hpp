// Helpers of the equations-matrix store tests: an entry as the store and the work files hold it,
// and one-line filling of model-table columns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "base/core/farray.hpp"
#include "base/fio/fio.hpp"
#include "har/record_stream.hpp"
#include "lu/overflow_entries.hpp"

namespace store_tests {

struct Entry {
  float value;
  std::int32_t row, col;
  bool operator==(const Entry&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << "(" << e.value << ", " << e.row << ", " << e.col << ")";
}

// Allocates the column at the number of values given and puts them in, in order.
template <typename T, typename V>
void fill(FArray<T, 1>& a, std::initializer_list<V> values) {
  a.deallocate();
  a.allocate(static_cast<std::int64_t>(values.size()));
  std::int64_t k = 1;
  for (const V& v : values) a(k++) = v;
}

// Opens unit on the file at path, replaced, for unformatted sequential records: a work file of a
// test. 0 or the open's status.
inline int open_work_file(int unit, const std::string& path) {
  fio::OpenSpec spec;
  spec.file = path;
  spec.status = fio::Status::replace;
  spec.form = fio::Form::unformatted;
  return fio::open(unit, spec);
}

// The records of a sequential work file from its start.
inline std::vector<Entry> file_records(int unit) {
  fio::rewind(unit);
  std::vector<Entry> out;
  std::vector<std::byte> rec;
  while (fio::read_record(unit, rec) == 0)
    out.push_back({har_io::get_le<float>(rec, 0), har_io::get_le<std::int32_t>(rec, 4),
                   har_io::get_le<std::int32_t>(rec, 8)});
  return out;
}

// The second equations work file's records as the entry leaves them: those held in memory, or the
// file's when they went there.
inline std::vector<Entry> work_file_records(int unit) {
  if (!overflow_entries::in_memory()) return file_records(unit);
  std::vector<Entry> out;
  for (std::int64_t k = 0; k < overflow_entries::held(); ++k) {
    const overflow_entries::Record r = overflow_entries::at(k);
    out.push_back({r.value, r.row, r.col});
  }
  return out;
}

}  // namespace store_tests
