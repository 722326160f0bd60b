// The run frame: the subinterval, attempt, multi-step and pass loops with their counters, the redo
// and skip paths and the master's jump convention, over one table of phases. Each phase returns
// where control goes; the reads-and-formulas driver runs the model's formula list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "model/iface/model_program.hpp"

namespace run_frame {

// Where control goes after a phase.
enum class Next {
  on,                // the next phase of the pass
  end_of_pass,       // the end-of-pass test
  next_calculation,  // skip the rest of this multi-step calculation
  redo,              // redo the subinterval (back to the attempt head)
  next_subinterval,  // leave the subinterval (back to the subinterval head)
  results,           // the results at the end of the simulation, then the end of the run
  end,               // the end of the run
  // Jumps within the pass.
  to_formula_end,    // the end of the formula pass (its reports and checks)
  to_memory_plan,    // the memory plan that follows a preliminary pass
  to_equations,
  to_step_solve,
  to_backsolve,
  to_end_of_step,
  to_newton_correction,  // a Newton correction step: the prologue again from its updated values
};

// The phases the frame calls, in the order of a pass and of the ends of the loops. A phase left
// at its default records its call and goes on.
struct Phases {
  Next (*pass_start)();          // servant and master checks, pass heading
  Next (*pass_prologue)();       // servant short cuts, Newton decision, post-simulation texts
  Next (*formula_start)();       // the start of a reads-and-formulas pass
  Next (*formulas)();            // the model's formula list (the driver below by default)
  Next (*formula_end)();         // reports, late formula groups, extra actions
  Next (*pass_results)();        // results and files of a pass
  Next (*memory_plan)();         // end of the preliminary pass: memory plan, solution arrays
  Next (*equations)();           // the model's equation groups
  Next (*step_solve)();
  Next (*backsolve)();
  Next (*updates)();             // the model's update groups, contsi tested after each
  Next (*end_of_step)();
  Next (*end_of_calculation)();  // extrapolation, accuracy of a multi-step calculation
  Next (*end_of_subinterval)();  // redo decision: redo, or on
  Next (*accurate_rerun)();      // after an approximate complementarity run
  Next (*final_results)();       // after the last subinterval
  Next (*postsim_start)();       // starts the post-simulation job (then the subinterval head again)
  Next (*results)();             // results at the end of the simulation
  Next (*end_of_run)();
  // Services the frame calls itself.
  void (*xqrjsl)(std::string_view action);                   // servant: read the job file
  void (*xqcpep)();                                           // complementarity lists between runs
  void (*xqcppr)(std::string_view which);                     // approximate / accurate run settings
  void (*xqmwsf)();                                           // master waits for its servants
  void (*allmnz2)(std::string_view action, std::int64_t mmnz, std::int64_t mmnz1, std::int64_t mmnz2);
  // The prologue of a Newton correction step, which the end of a step enters with kstepa raised: from
  // the updated values on, then the pass goes on as after the prologue.
  Next (*newton_correction)() = nullptr;
};
// The default table: every phase records its call and goes on; the formula, equation and update
// phases run the current model's groups.
Phases default_phases();
inline Phases phases = default_phases();

// The calls the default phases and services record, in order ("pass_start", "formulas", ...).
inline std::vector<std::string> trace;

// The run-long values of the loops that are the main program's own.
struct LoopState {
  std::int32_t nmstps = 1;
  double sidone = 0.0, silen = 1.0, sitot = 1.0;
  bool strhs = false, strhs_kept = false, rustp1 = false, rhonew = false;
  std::int32_t strhnz = 0;
  bool cpsiok = true, autaccprev = false;
  bool mastermuststop = false;
  FixedText<10> masterjumpsto;
  FixedText<70> stopreason;
  bool pgdoeq = true, pgdocp = false, svef = false;
  bool postsim_done = false;  // the post-simulation job has run
  bool results_written = false;  // xqcmst has put the cumulative results on the Solution file
  std::int32_t nwens_at_attempt = 0;
  std::int32_t thisslaveksint = 0;
  bool at_accuracy_test = false;  // a step gave the subinterval up: its end starts at the accuracy test
  // Loop variables of the LOOP statement and the range-test flag of a pass.
  std::int32_t indexvalue = 0;
  bool is_break = false, is_cycle = false, rangetested = false;
};
inline LoopState ls;

// The master's jump convention after a wait for its servants: "8260" clears mastermuststop and goes on
// with the end of the step; any other label stops the run.
Next master_jump();

// Runs the simulation part of the run: the subinterval loop and what follows it, ending with the
// end of the run (which ends the process).
void run_simulation();

// The reads-and-formulas driver: the groups and the LOOP of the model's formula list.
void run_formulas(const model_program::Model& m, model_program::FormulaArgs& args);
// The group argument records over the main program's variables.
model_program::FormulaArgs& formula_args();
model_program::EquationArgs& equation_args();
model_program::UpdateArgs& update_args();

// The loop service of a LOOP statement that the driver calls (the statement services' xqloop; a
// test may put a recorder in its place).
using XqloopService = void (*)(std::int32_t&, std::int32_t, std::int32_t&, bool&, bool&, ErrorText&);
extern XqloopService xqloop_service;

// Takes the minimum subinterval length and fail setting and the data work file's record length that
// the opening of the new files left in run_config::cfg.ondf, for the group argument records.
void take_ondf_settings();

void reset_for_tests();

}  // namespace run_frame
