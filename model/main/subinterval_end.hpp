// The end of a subinterval: the updated data extrapolated or copied and written, the command-line
// failure test, the accuracy summaries, the accuracy test and convergence check, the CPU lines and
// the redo decision; and the results of a completed simulation.
#pragma once

#include "base/core/error_text.hpp"
#include "model/main/run_frame.hpp"

namespace subinterval_end {

// The routines of the phases that tests replace with recorders.
struct Services {
  void (*xqextdat)(ErrorText& errmes);  // the updated data of the calculations (may clear contsi, rtsiok)
  void (*xqwuval)(ErrorText& errmes);   // the write statements of updated values
  void (*xqwfudf)(ErrorText& errmes);   // the final updated data files
  void (*levels_and_states)(ErrorText& errmes);  // accurate complementarity run: post levels, states
  void (*xqface)(ErrorText& errmes);    // the accuracy summaries of the subinterval
  void (*xqacok)(ErrorText& errmes);    // automatic accuracy: accok and the next lengths
  void (*xqcrmv)(ErrorText& errmes);    // the convergence check
  void (*xqcdf)(ErrorText& errmes);     // the data files of the extrapolation closed
  void (*xqtmem)(ErrorText& errmes);    // the memory report
  void (*wrvctp)(ErrorText& errmes);    // the variable types to the Solution file
  void (*xqthsim)(ErrorText& errmes);   // the homogeneity check of the results
};
Services default_services();
inline Services services = default_services();

// Whether the updated data of the calculations are extrapolated or copied at the end of this
// subinterval.
bool does_updated_data();

// The phase (run_frame::Phases::end_of_subinterval): redo, or on (the next subinterval, the accurate
// run or the results, as the run frame decides). Entered at the accuracy test when a step gave the
// subinterval up (run_frame::ls.at_accuracy_test).
run_frame::Next phase();

// The phase (run_frame::Phases::final_results): the results of the simulation to the Solution file
// under automatic accuracy, the variable types and the homogeneity check.
run_frame::Next final_results();

// Points the run frame's ends of calculations and subintervals, the accurate complementarity rerun
// and the matrix reallocation of a redo at this folder's routines.
void install();

void reset_for_tests();

}  // namespace subinterval_end
