// A small condensed model for tests of the step drivers: n endogenous components of the variable "x" and the
// shocked components of "s", its tables and step arrays, its LHS in the equations-matrix store and its Equations
// file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"

namespace test_support {

struct StepEntry {
  std::int32_t row, col;
  float value;
};
// A system of n endogenous columns followed by its shocked columns.
struct StepSystem {
  const char* name;
  std::int32_t n;
  std::vector<StepEntry> entries;  // by column
  std::vector<float> shock;
  std::int32_t shocks() const { return static_cast<std::int32_t>(shock.size()); }
  std::int32_t cols() const { return n + shocks(); }
};

// Six columns with a strong diagonal, a cycle below it and entries above; two shocked columns.
StepSystem six_column_system();

// Ten columns in three diagonal blocks of the natural order, upper block triangular: rows and columns 1-3 a
// cycle, 4-7 a triangular chain (diagonal and the entry right of it), 8-10 a cycle; four entries couple an
// earlier block's rows to a later block's columns. Values from the seed; two shocked columns.
StepSystem block_triangular_system(std::uint32_t seed);

// The model tables (vqinc1: two condensed variables "x" and "s") and the step's arrays (vqinc5) for the system,
// one calculation of one step in one subinterval.
void step_model(const StepSystem& s);

// The system in a store of len entries each (eqnz of them), sorted by column.
void load_step_store(const StepSystem& s, std::int32_t len, ErrorText& e);

// The start of a step-driver test: the unit table begun, the store's work file named store_file and the naming
// and checking hooks of the LU folder at their defaults.
void step_driver_begin(const std::string& store_file, ErrorText& e);

// The end of a step-driver test: the store, the MA48 and MA50 records, the classic step's pivot state and the
// driver records back to their first values.
void step_driver_end();

// The shocks of the system on the step work file u: "SHOC", then the shock values.
void write_step_shocks(std::int32_t u, const StepSystem& s, ErrorText& e);

// The Equations file of the system ("4b") written on unit u, which is closed ("keep").
void write_step_equations(std::int32_t u, const StepSystem& s, ErrorText& e);

}  // namespace test_support
