// The closure, shock and subtotal reports of the first pass: the condensed system's size, the
// condensation, SVI and Closure Information files and the closure (closure side), the shocks and
// subtotals (shock side), each made once per run, right after the model's formula groups or among the
// Command file's extra actions; and the loop over those extra actions.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"

namespace step_reports {

// Where the closure-side sequence goes on: the shock reports, the late formula group m00193, the
// tail after the shock reports (the coefficient files on the first step of a run from an Equations
// file, else m00193), or the coefficient files straight away.
enum class After { shock_reports, m00193, tail, coefficient_files };
// Where the reports of the last formula pass left the pass: m00193 on, or the coefficient files.
inline After last_after = After::m00193;

// The routines the reports call (tests put recorders in their place).
struct Services {
  void (*xqpreq)(ErrorText& errmes);  // rows and columns of the condensed system
  void (*xqcnsi)(ErrorText& errmes);  // the condensation-information file
  void (*xqcvc)(ErrorText& errmes);   // names and component counts of the condensed variables
  void (*write_svi)(ErrorText& errmes);
  void (*xqen)(ErrorText& errmes);    // the closure
  void (*write_cli)(ErrorText& errmes);
  void (*xqshk)(ErrorText& errmes);   // the shocks
  void (*wquist)(std::int32_t& count, ErrorText& errmes);  // the subtotals, counting their columns
  void (*xqdeac)(std::string_view actp, std::int32_t igno, FixedText<2>& lsactp, std::int32_t& lsacno,
                 ErrorText& errmes);  // one extra action
  void (*end_of_run)();               // the end of the run (does not return)
};
Services default_services();
inline Services services = default_services();

// The closure-side sequence (items 1 to 7 of either copy).
After closure_side();
// The shock reports: shocks, subtotals, and shdone set.
void shock_reports();

// Copy 1, right after the model's formula groups (pass_phases::reports.closure_reports).
void after_formula_groups();
// The shock reports due after the late formula group m00193 (pass_phases::reports.shock_reports).
void after_m00193();
// The loop over the extra actions with copy 2 among them (pass_phases::reports.extra_actions).
void extra_actions();

// Sets the placement flags to their values before the first subinterval: the reports belong right
// after the formula groups until the search for the last WRITE to a new file says otherwise.
void start_of_simulation();

// Points pass_phases::reports at the three routines above.
void install();

void reset_for_tests();

}  // namespace step_reports
