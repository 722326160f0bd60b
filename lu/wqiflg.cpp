// wqiflg: the decision table on the sparse LU return codes and its messages.
#include "lu/wqiflg.hpp"

#include <string>

#include "base/output/termination.hpp"

#include "lu/lu_lines.hpp"
#include "lu/solve_records.hpp"

namespace {

using lu_lines::i0;
using lu_lines::say;

constexpr std::string_view kRoutine = "WQIFLG";

// Leaves text in errmes and stops; returns when the error handling lets the run go on.
void stop(std::string_view text, std::int32_t error_type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(kRoutine, errmes.view(), error_type);
}

// The flag is set first because the stop may end the run before anything after it is reached.
void singular_stop(std::string_view text, ErrorText& errmes) {
  xqsin1::lhsing = true;
  stop(text, termination::user_err_id, errmes);
}

constexpr std::string_view kNotEnough = "\\\\n  %% Not enough memory has been allocated to carry out";
constexpr std::string_view kOfLhs = "    the LU decomposition of the left-hand-side matrix.";

// For MA28A only the column array is named, with its present size licn and the needed minicn. For
// MA48B both arrays are named and share the one size info4, and licn and minicn are not used.
void one_parameter(std::string_view r, std::int32_t iflag, std::int32_t info1, std::int32_t info4,
                   std::string_view calctp, std::int32_t licn, std::string_view namec, std::string_view namer,
                   std::int32_t minicn) {
  say(kNotEnough);
  say(kOfLhs);
  if (r == "ma28a") {
    say("    (IFLAG returned from MA28A has the value ", i0(iflag), ".)");
    say("\\\\n  The parameter ", trim_right(namec), " must be increased\\\\n   from its present value of ", i0(licn),
        " to ", i0(minicn), ".");
  } else {
    say("    (INFO(1) returned from MA48B has the value ", i0(info1), ".)");
    say("\\\\n  The parameters ", trim_right(namer), " and ", trim_right(namec),
        "\\\\n   must be increased from their present value to ", i0(info4), ".");
  }
  // The size was worked out for this step's matrix only, hence the caution in a multi-step
  // calculation.
  if (calctp == "m") {
    say("  (Increasing to this value will ensure completion of the LU decomposition");
    say("   for the current step of your multi-step calculation, but it may need to \\\\n   be more for subsequent "
        "steps.)");
  }
}

void may_not_suffice(std::int32_t v) {
  say("  However the value ", i0(v), " may not be large enough to ensure completion of");
  say("   the LU decomposition, so we suggest using a larger value if possible.");
}

// MA48A gives one size, info3, for both arrays, and its message is printed without comparing
// sizes. For MA28A each array is judged by itself: licn 1000 with minicn 1200 and lirn 900 with
// minirn 800 prints only the advice on the column array, and two short arrays print both.
void one_or_both(std::string_view r, std::int32_t iflag, std::int32_t info1, std::int32_t info3, std::int32_t licn,
                 std::string_view namec, std::int32_t lirn, std::string_view namer, std::int32_t minicn,
                 std::int32_t minirn) {
  const std::string not_enough = std::string(kNotEnough) + "\\\\n" + std::string(kOfLhs);
  if (r == "ma48a" || licn < minicn) {
    say(not_enough);
    if (r == "ma28a") {
      say("   (IFLAG returned from MA28A has the value ", i0(iflag), ".)");
      say("\\\\n  The parameter ", trim_right(namec), " must be increased\\\\n   from its present value of ", i0(licn),
          " to ", i0(minicn), ".");
      may_not_suffice(minicn);
    } else {
      say("   (INFO(1) returned from MA48A has the value ", i0(info1), ".)");
      say("\\\\n  The parameters ", trim_right(namer), " and ", trim_right(namec),
          "\\\\n   must be increased from their present value to ", i0(info3), ".");
      may_not_suffice(info3);
    }
  }
  // Not an alternative to the block above, since MA28A can find both arrays short in the same
  // call.
  if (r == "ma28a" && lirn < minirn) {
    say(not_enough, "\\\\n   (IFLAG returned from MA28A has the value ", i0(iflag), ".)");
    say("\\\\n  The parameter ", trim_right(namer), " must be increased\\\\n   from its present value of ", i0(lirn),
        " to ", i0(minirn), ".");
    may_not_suffice(minirn);
  }
}

// The advice for the generated program, then the "must increase" stop.
void increase_stop(std::string_view caller, const std::string& text, ErrorText& errmes) {
  // The advice has to be printed ahead of the stop, after which nothing more may be shown. The
  // other callers get the stop alone.
  if (caller == "xq") {
    say("\\\\n  You should edit this MORVA-generated program to make this change or\\\\n   rerun MORVA and choose Code "
        "option CDM to set the desired values.");
    say("  In either case you must then recompile and relink\\\\n   the program before running it again.");
  }
  stop(text, termination::user_err_id, errmes);
}

}  // namespace

// The tests form a chain in which the first match decides, so the particular codes must stay ahead
// of the tests for any non-zero code. Each test names its routine, because the same number means
// different things from different routines. A zero code passes them all, prints nothing and leaves
// errmes as it was.
void wqiflg(std::string_view caller, std::string_view whichr, std::int32_t iflag,
            FArrayView<const std::int32_t, 1> info, std::string_view calctp, std::int32_t licn,
            std::string_view namec, std::int32_t lirn, std::string_view namer, std::int32_t minicn,
            std::int32_t minirn, ErrorText& errmes) {
  // Trailing blanks are dropped from whichr only; caller and calctp must match exactly, so "xq"
  // followed by a blank is refused.
  const std::string_view r = trim_right(whichr);
  const bool is28a = r == "ma28a", is48a = r == "ma48a", is48b = r == "ma48b", is48c = r == "ma48c";
  if (!is28a && !is48a && !is48b && !is48c) return stop("E-Unexpected WHICHR", termination::prog_err_id, errmes);
  // The MA48C branches use neither calctp nor caller, so those two are not checked for it.
  if (!is48c) {
    if (calctp != "1" && calctp != "m") return stop("E-Unexpected CALCTP", termination::prog_err_id, errmes);
    if (caller != "xq" && caller != "vq" && caller != "wq")
      return stop("E-Unexpected CALLER", termination::prog_err_id, errmes);
  }
  // MA28A reports through iflag, so info is not read for it and need not be filled.
  const std::int32_t info1 = is28a ? 0 : info(1);

  if ((is28a && iflag == -1) || (is48a && info1 == -4)) {
    say("\\\\n  %% Left-hand-side matrix is STRUCTURALLY singular.");
    say("   This indicates that either the exogenous/endogenous split is not");
    say("    appropriate or else there is an error in the model implementation.");
    // The rank comes from info(10) here but from info(5) in the numerical case below.
    if (is48a) say("   (Structural rank is ", i0(info(10)), ".)");
    return singular_stop("E-LHS structurally singular", errmes);
  }
  if ((is28a && iflag == -2) || ((is48a || is48b) && info1 == 2)) {
    say("\\\\n  %% Left-hand-side matrix is NUMERICALLY singular.");
    if (!is28a) say("  (Numerical rank seems to be ", i0(info(5)), ".)");
    return singular_stop("E-LHS numerically singular", errmes);
  }
  // A single need is known here, so the advice gives it as sufficient for this step, unlike the
  // next case, whose sizes may still fall short.
  if ((is28a && iflag == -5) || (is48b && info1 == -3)) {
    one_parameter(r, iflag, info1, is48b ? info(4) : 0, calctp, licn, namec, namer, minicn);
    return increase_stop(caller, "E-Must increase " + std::string(namec), errmes);
  }
  // The sizes are passed on for the comparison in one_or_both; the stop text names both arrays
  // even when only one was found short.
  if ((is28a && (iflag == -3 || iflag == -4 || iflag == -6)) || (is48a && info1 == -3)) {
    one_or_both(r, iflag, info1, is48a ? info(3) : 0, licn, namec, lirn, namer, minicn, minirn);
    return increase_stop(caller, "E-Must increase " + std::string(namec) + " and/or " + std::string(namer), errmes);
  }
  // Takes the MA28A codes left over, positive ones included: -1 to -6 have returned above, so -7
  // or 1 ends here.
  if (is28a && iflag != 0) {
    say("\\\\n  After call to MA28A, IFLAG = ", i0(iflag), ".");
    return stop("E--Problem detected in MA28A", termination::user_err_id, errmes);
  }
  // Code 4 from MA48A is noted and accepted, with errmes untouched. It must come before the next
  // test, which would stop on it; the same code from MA48B does stop there.
  if (is48a && info1 == 4) {
    say("  [After call to ", r, ", INFO(1) = ", i0(info1), ".]");
    return;
  }
  if ((is48a || is48b) && info1 != 0) {
    say("\\\\n  After call to ", r, ", INFO(1) = ", i0(info1), ".");
    return stop("E--Problem detected in MA48A/MA48B", termination::user_err_id, errmes);
  }
  // The one outcome that fills errmes without a stop. Callers therefore have to tell its "W-" text
  // from an "E-" text and not treat every filled errmes as a failure.
  if (is48c && info1 == -8) {
    say("\\\\n %%WARNING. Iterative refinement in MA48C has not converged.\\\\n   The LHS matrix may be very "
        "ill-conditioned.");
    errmes = "W-Iterative refinement in MA48C did not converge";
    termination::kqwrn("in", 1, "accuracy");
    return;
  }
  if (is48c && info1 != 0) {
    say("\\\\n  After call to MA48C, INFO(1) = ", i0(info1), ".");
    return stop("E--Problem detected in MA48C", termination::user_err_id, errmes);
  }
}
