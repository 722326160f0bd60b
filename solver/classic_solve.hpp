// The classic step after its factorisation: the decomposition report and block statistics, the new LU file,
// the stored decompositions (the step-1 copy on the pivot work file, an old LU file), the MA28 pivot
// information, the solution's size against the previous pass, the next shocks and the end of the step.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace classic_solve {

// What the phases after the factorisation know of it.
struct Factorised {
  bool use48 = true;
  bool nd48a = false, nd28a = false;  // an MA48 or MA28 analysis was due in this step
  bool us28a = false;                 // MA28A ran in this step
  bool uselu = false;                 // the factors came from an old LU file
  std::int32_t lhscst = 1, lhsrst = 1;  // the kept MA28 LHS copy (none when lhscst > mmnz1)
  FArrayView<const std::int32_t, 1> info;  // the MA48 information array (12)
};

// The end of the decomposition: the MA28 factor count after a fresh analysis, the CPU and elapsed times from
// xxx1 and the start stamp (with rcpu), and with debug switch 2 the diagonal-block statistics.
void end_of_decomposition(const Factorised& f, float xxx1, std::int32_t year, std::int32_t day,
                          std::int32_t seconds, ErrorText& errmes);

// The new LU file at the first step of the run when one is asked for (savelu); clears savelu.
void new_lu_file(bool use48, std::int32_t info4, bool scaleq, ErrorText& errmes);

// The step-1 decomposition kept on the pivot work file ("PIV1"), in either form; for MA28 with iterative
// refinement or the warning on badly satisfied equations also the kept LHS copy (lhscst, lhsrst, lhsnz set).
void read_kept_decomposition(bool use48, bool scaleq, std::int32_t& lhsnz, std::int32_t& lhnzor,
                             std::int32_t& lhscst, std::int32_t& lhsrst, ErrorText& errmes);

// Whether the store holds the old LU file's factors (beside the kept MA28 LHS copy); false leaves the sizes
// wanted in nwnz. Debug switch 129 forces a reallocation at unchanged sizes while numnwalnz <= 1.
bool old_lu_file_fits(std::int32_t lhscst, std::int32_t lhsrst, ErrorText& errmes);

// Reads the old LU file's factors, checks their form and scaling against the step's, closes the file unless
// automatic accuracy needs it again and, for MA48 with pivot reuse, resets the pivot work file's tags.
void read_old_lu_file(bool use48, bool scaleq, bool autacc, std::int32_t lhscst, std::int32_t lhsnz,
                      ErrorText& errmes);

// The MA28 pivot information on the pivot work file when it is new in this step (MA28A ran or an old LU file
// was read) and pivot reuse, or automatic accuracy at the first step, wants it.
void save_ma28_pivots(const Factorised& f, bool autacc, bool rustp1, bool scaleq, ErrorText& errmes);

// The diagnostics before the solve: debug switch 24 finds the traced variable component's column and its
// permuted position, debug switch 206 lists the right-hand side.
void before_solve(ErrorText& errmes);

// The size of the solution in cumcol(:, 1), the pass-variation test or Newton report (kstepa > 1), prevas,
// and at the first pass the shocks of the following steps.
void after_solve(std::int32_t kstepa, std::string_view newtan, std::int32_t newtcn, float& prevas, bool autacc,
                 double sidone, double silen, ErrorText& errmes);

// The end of the step: the pivot work file after the last step of the simulation, and the solve arrays given
// back to the store when the simulation arrays share its memory.
void end_of_step(std::int32_t kstepa, std::int32_t npassa, bool autacc, bool scaleq, ErrorText& errmes);

}  // namespace classic_solve
