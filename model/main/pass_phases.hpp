// The main program's phases of a reads-and-formulas pass: the pass start (servant and master checks,
// the preliminary pass, announcements, stamps), the pass prologue (Newton decision, texts, updated
// values, echo and seed, shock columns, route), the start of the formula pass (name slots, skips, the
// statements to run), the fixed end of every formula pass, the post-simulation job, the results and
// files of a pass with where it goes next, and the results at the end of the simulation.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "cmf/xqcop.hpp"
#include "model/main/run_frame.hpp"

namespace pass_phases {

// The main program's own values of the passes (settings kept from the options, stamps, the pass
// decisions).
struct PassState {
  // Options kept for the passes.
  bool kzc1 = false, kzc2 = false, echall = false, usenwt = false, svef = false, dsalls = false, wtalls = false;
  bool use48 = true;
  bool repmastservelapsed = true;
  // Decisions of the pass.
  bool ctrthr = false;      // a later pass (ksint > 1 or kstepa > 1)
  bool ftdset = false;      // the statements to run are set for this subinterval
  bool autaccprev = false;  // automatic accuracy as it stood at the end of the previous subinterval
  char newtan = ' ';
  std::int32_t newtca = 0;
  bool dostep = false;
  bool pgdods = false;      // displays are done
  bool dowr_saved = false, pgdods_saved = false;  // at the set-up of the post-simulation job
  bool autacc_saved = false;
  std::int32_t nmstsl_saved = 0;
  // Stamps: CPU seconds and (year, day, seconds) clocks.
  float cpu_pass = 0.0f, cpu_formulas = 0.0f;
  std::array<std::int32_t, 3> clock_pass{}, clock_calculation{}, clock_formulas{};
  // The two searches for the last WRITE to a new file before the first pass.
  std::array<FixedText<2>, 2> shactp{};
  std::array<std::int32_t, 2> shacno{};
  std::array<bool, 2> noxssw{};
  bool suvfi = false;  // a SUIFIL is made
  bool postsim_finished = false;  // "[Finished the Post-sim Job.]" has been written
};
inline PassState ps;

// The reports that the end of a formula pass makes when they are due (closure, SVI and Closure
// Information; shocks and subtotals in the first subinterval; the extra actions of the Command file
// with the reports due among them). Defaults: none are due, and the extra-actions loop leaves at once.
// to_coefficient_files: the closure reports just made send the pass straight to its coefficient files
// (the first step of a run from an existing Equations file), after the shock reports that wait for
// the model's values; default false.
struct Reports {
  void (*closure_reports)();
  void (*shock_reports)();
  void (*extra_actions)();
  bool (*to_coefficient_files)();
};
Reports default_reports();
inline Reports reports = default_reports();

// The report of the complementarity states at the end of a simulation with complementarities, with
// the 4-byte subset maps made for it and freed again. Default: nothing.
struct SimulationResults {
  void (*complementarity_states)();
};
SimulationResults default_simulation_results();
inline SimulationResults simulation_results = default_simulation_results();

// The first step of a servant: its solution from the master's files, then the backsolve. Default: stops
// with "E-Servant first step not available".
run_frame::Next default_servant_first_step();
inline run_frame::Next (*servant_first_step)() = &default_servant_first_step;
// The equations-matrix sizes a servant's job file passes (the master's sizes).
struct ServantSizes {
  std::int32_t mmnz = 0, mmnz1 = 0, mmnz2 = 0;
};
inline ServantSizes servant_sizes;

// The phases (run_frame::Phases members).
run_frame::Next pass_start();
run_frame::Next pass_prologue();
// The prologue from the updated values on: the entry of a Newton correction step.
run_frame::Next newton_correction_entry();
run_frame::Next formula_start();
run_frame::Next formula_end();
run_frame::Next pass_results();
// The coefficient files of the pass, the dumps and where the pass goes next (the end of pass_results;
// also entered from formula_end on the first step of a run from an existing Equations file).
run_frame::Next coefficient_files_and_next();
run_frame::Next postsim_start();
run_frame::Next results();

// The name slots and first-pass flags of a reads-and-formulas pass (xqrun1 rdfsno, wrfsno, calc1 from
// kstepa, kmstsl, ksint and the post-simulation pass flags); in post-simulation pass 1 and ordinary
// pass 1 of a job the final file names are copied into the read slot.
void read_write_slots();
// Copies the final file names into name slot rdfsno (kept status "k").
void copy_final_file_names();
// The coefficient files of the pass (after its formulas) and the equations matrix allocated ahead of
// the first step.
void write_coefficient_files();
void first_lhs_allocation();
// Puts the stored seed back as the seed of the run-time random-number generator.
void restore_seed();

// One call of the coefficient-file writer: its kind ("slc", "udc", "avc") and action ("all",
// "notstss", "juststss", "none").
struct CoefficientFileCall {
  std::string kind, action;
  bool operator==(const CoefficientFileCall&) const = default;
};
// The coefficient-file calls of the pass as it stands (post-simulation flags, first pass, wrslc,
// wrudc, wravc), in order; avc_after: xqwavc follows them.
std::vector<CoefficientFileCall> coefficient_file_calls(bool& avc_after);

// The coefficient-file writers the passes call (tests put recorders in their place).
struct CoefficientWriters {
  void (*xqwacv)(std::string_view stssact, std::string_view acttp, ErrorText& errmes);
  void (*xqwavc)(ErrorText& errmes);
};
CoefficientWriters default_coefficient_writers();
inline CoefficientWriters writers = default_coefficient_writers();

// Takes the options the passes use and points the run frame's pass phases at the ones above.
void install(const MenuSettings& menu);

void reset_for_tests();

}  // namespace pass_phases
