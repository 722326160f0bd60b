// The model store generator: reads a store table, checks it, and writes the generated store
// (array declarations per module and the registry of every array by number).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace store_gen {

// One extent of an array: the size of set `set` when set > 0, else the constant `constant`.
struct Extent {
  std::int32_t set = 0;
  std::int32_t constant = 0;
  bool operator==(const Extent&) const = default;
};

// One row of the table: a coefficient (kind 'c') or a variable (kind 'v').
struct Row {
  int line = 0;                 // line of the table file, 1-based
  char kind = 'c';              // 'c' coefficient, 'v' variable
  std::int32_t number = 0;      // CSNO or VCNO, from 1
  char type = 'r';              // 'r' 4-byte real, 'i' 4-byte integer, 's' string-valued (no array)
  std::vector<Extent> extents;  // in argument order; empty for one element
  std::string extents_text;     // the extents as the table writes them
  bool updated = false;         // has an update array of the same shape
  std::string name;             // model name, "." when none is known

  bool has_array() const { return type != 's'; }
  // The rank of the array: one element is held as a rank-1 array of extent 1.
  int array_rank() const { return extents.empty() ? 1 : static_cast<int>(extents.size()); }
};

struct Table {
  std::string model;              // lower-case prefix of every generated name ("fenmor")
  std::vector<Row> coefficients;  // entry k is coefficient k + 1
  std::vector<Row> variables;     // entry k is variable k + 1
};

// Reads and checks a table. On a fault returns the message, which names the line and the row.
std::optional<std::string> read_table(std::string_view text, Table& table);

// The catalogue self-check of FENMOR's table (only for the table of model "fenmor").
std::optional<std::string> check_fenmor(const Table& table);

// The generated files by name: the module headers and MODEL_registry.cpp. `input` is the table's
// name for the banner; `include_dir` the folder under which the files are included.
std::map<std::string, std::string> generate(const Table& table, std::string_view input, std::string_view include_dir);

// The program: store_gen [--check] TABLE [OUTDIR INCLUDE_DIR]. Reads and checks TABLE; unless
// --check, writes the files into OUTDIR. Messages go to err; returns the exit status.
int run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace store_gen
