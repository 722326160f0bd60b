// The update routine template and the update group driver: every update routine of the model is a
// row of a group's table (its coefficient, statements, kind and change), run through one template
// that sets the statement context, zeroes the change where needed, computes it, hands it to xquda2
// and reports arithmetic problems; the driver echoes, calls the routines in their order, releases
// statement memory and makes the range tests with their early returns.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "model/iface/model_program.hpp"

namespace update_pass {

// One UPDATE statement of a routine: update number, statement number, MRV line (0: a levels
// variable, whose texts say "which is a levels variable...").
struct Statement {
  std::int32_t update = 0;
  std::int32_t igno = 0;
  std::int32_t mrvline = 0;
};

// Flat single-precision values of one coefficient, updated copy or variable, 1-based, checked.
class Values {
 public:
  Values() = default;
  Values(float* data, std::int64_t size, std::string_view what) : data_(data), size_(size), what_(what) {}
  float& operator()(std::int64_t i) const;
  std::int64_t size() const { return size_; }
  std::span<float> span() const { return {data_, static_cast<std::size_t>(size_)}; }

 private:
  float* data_ = nullptr;
  std::int64_t size_ = 0;
  std::string_view what_;
};

// What a computed change sees: the coefficient's current values C, its updated copy U, the variables
// and other coefficients by number, the set sizes and the subset maps.
struct Context {
  std::int32_t csno = 0;
  std::string_view name;
  std::int32_t update = 0;  // update number of the statement being computed
  Values c, u;
  ErrorText& errmes;
  Values var(std::int32_t vcno) const;
  std::int32_t int_coefficient(std::int32_t csno, std::int64_t i) const;  // integer coefficient value
  // max(ssz(set), 0); the k-th element's position in subset's big set. A set past numst or a subset
  // past numss stops the run with "E-Unexpected SETNO n" or "E-Unexpected SSNO n".
  static std::int32_t size(std::int32_t set);
  // k must be an element of the subset's small set: one outside stops the run as kernel::map does.
  std::int32_t map(std::int32_t subset, std::int32_t k) const;
  // The position in subset's big set of element v = C(i) of its small set, C the integer coefficient
  // csno read from the data: a value outside the small set stops the run naming it.
  std::int32_t map_value(std::int32_t subset, std::int32_t csno, std::int64_t i) const;

 private:
  [[noreturn]] void element_outside(std::int32_t subset, std::int64_t k, std::string_view value) const;
};
using ComputedChange = void (*)(Context& x, std::int32_t statement);  // statement from 0, MRV order

// Standard forms of a change (computed: written out per routine).
enum class Form { zero, copy, percentage, product, computed };

// One update routine: a row of a group's table.
struct Routine {
  std::string_view routine;  // "s04014"
  std::int32_t csno = 0;
  std::string_view name;  // the coefficient's name as the MRV file writes it
  char kind = 'p';        // as handed to xquda2
  std::array<std::int32_t, 4> sets{};  // the coefficient's argument sets, 0 past the last
  std::array<Statement, 3> statements{};
  std::int32_t nstatements = 1;
  Form form = Form::zero;
  std::array<std::int32_t, 2> vars{};  // the variables of a standard form
  std::array<bool, 2> single{};        // a variable without arguments: its one value serves every element
  ComputedChange computed = nullptr;
  bool zero_first = false;  // kqcvar before the first statement
  bool range_test = false;  // xqpcuv after the routine
  bool returns = false;     // then the group returns when the continue flag is off
};

// One update group: an optional range test of the previous group's last coefficient, then its rows.
struct Group {
  std::int32_t number = 0;
  std::int32_t lead_test = 0;  // coefficient tested first (returning when the flag is off), 0 none
  std::span<const Routine> routines;
};

// The statement memory release after each routine (xqchmemaftig); tests may record it.
using AfterStatement = void (*)(std::int32_t igno, ErrorText& errmes);
void default_after_statement(std::int32_t igno, ErrorText& errmes);
inline AfterStatement after_statement = &default_after_statement;

// Runs one routine of the template (steps 1 to 10 of an update routine).
void run_routine(const Routine& r, model_program::UpdateArgs& a);
// Runs one group: echo, routine, memory release, range tests with their early returns.
void run_group(const Group& g, model_program::UpdateArgs& a);

// Texts of a routine.
std::string statement_place(const Statement& s);  // "at line N in the MRV file" or the levels text
std::string routine_text(std::string_view doing, std::string_view name);  // " before calculating ..."

}  // namespace update_pass
