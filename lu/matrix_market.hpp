// Sparse matrices in the Matrix Market exchange format, coordinate real general only: the reader the LU
// comparison runs on saved left-hand sides with, and the writer that saves them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace matrix_market {

// One entry, 1-based, in the order of the file.
struct Entry {
  std::int32_t row, col;
  double value;
};

struct Coordinate {
  std::int32_t rows = 0, cols = 0;
  std::vector<Entry> entries;
};

// Reads `path` into `out`. Returns "" on success, else an "E-..." text naming the file and the line; `out` is then
// left empty. Duplicate positions are kept as given (the caller decides whether they add up).
std::string read(const std::string& path, Coordinate& out);
// The same from a stream; `name` stands for the file in the messages.
std::string read(std::istream& in, std::string_view name, Coordinate& out);

// Writes `a` to `path` (each value in the shortest form that reads back exactly), with `comment` as "%" lines
// after the header. Returns "" or an "E-..." text.
std::string write(const std::string& path, const Coordinate& a, std::string_view comment = {});
void write(std::ostream& out, const Coordinate& a, std::string_view comment = {});

}  // namespace matrix_market
