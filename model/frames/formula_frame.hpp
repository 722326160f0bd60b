// The formula routine frame: every coefficient formula, set formula and assertion of a model is a
// row (kind, formula and statement numbers, MRV line, name or label, whether it divides, its
// indices) and a body; one out-of-line function runs the frame around the body (timing, label,
// statement context, arithmetic checks before and after, the do-flag, zero-divide report, error
// report, room reservation and membership of a set formula, the failure protocol of an
// assertion). Every text the frame writes follows from the row.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "model/frames/arith.hpp"
#include "model/frames/kernel.hpp"
#include "model/iface/model_program.hpp"

namespace formula_frame {

enum class Kind : std::uint8_t { fm, st, as };  // coefficient formula, set formula, assertion

// What the group's echo line of an assertion names: its label in double quotes when it has one,
// else its MRV line; or always its MRV line.
enum class AssertionEcho : std::uint8_t { label_or_line, line };

struct Call;
using Body = void (*)(Call& c);

struct Row {
  Kind kind = Kind::fm;
  std::int32_t formula = 0;  // formula number (the routine's number)
  std::int32_t igno = 0;     // statement number IG
  std::int32_t mrvline = 0;
  std::string_view name;  // coefficient or set name; an assertion's label, empty when it has none
  bool divides = false;   // takes the zero-divide values and reports its counts
  kernel::Nest nest;      // the indices (failure records, assertion reports) and the loop nesting
  std::int32_t subset = 0;   // set formula: the subset relation of the new set in its big set
  std::int32_t big_set = 0;  // set formula: the big set
  Body body = nullptr;
  AssertionEcho assertion_echo = AssertionEcho::label_or_line;
};

// What a body sees during one call: its row, the guarded arithmetic, the error buffer, and for the
// body of a LOOP group the loop's arguments.
struct Call {
  const Row& row;
  arith::Guard guard;
  ErrorText& errmes;
  const model_program::LoopBodyArgs* loop = nullptr;
  bool assok = true;       // assertion: no failing position yet
  bool records = true;     // set formula: this pass writes membership

  // Set formula: entry j of the big set is (or is not) a member.
  void member(std::int32_t j, bool in) const;
  // Set formula: every entry of the big set from the condition pred(j).
  template <typename F>
  void members(F&& pred) const {
    if (!records) return;
    const std::int32_t n = kernel::size(row.big_set);
    for (std::int32_t j = 1; j <= n; ++j) member(j, pred(j));
  }
  // Assertion: the condition fails at the current positions (guard.at, in the nest's order).
  void fails_here();
};

// Runs one formula routine: the frame around the row's body. axtun is the unit of the auxiliary
// table file handed to the error report.
void run(const Row& r, std::int32_t axtun, ErrorText& errmes, const model_program::LoopBodyArgs* loop = nullptr);

// Texts of a row.
std::string description(const Row& r);  // 'formula for coefficient "X"', 'assertion', ... (62 at most)
std::string label(const Row& r);        // the call-information label, 32 characters
std::string line_text(const Row& r);    // "at line N in the MRV file"
std::string before_text(const Row& r);  // " before calculating ...", 61 at most
std::string while_text(const Row& r);   // " while calculating ...", 61 at most
std::string echo_text(const Row& r);    // the group's echo line
std::string assertion_label(const Row& r);  // the label, or one blank

// A set formula's pass reserves room: run-time subsets and the preliminary pass or post-simulation
// pass 2.
bool reserving_pass();

}  // namespace formula_frame
