// Stand-ins of the classic step: a pattern decision that keeps the test's answer, the singular-system report
// through the return-code diagnosis, and a stop where the store would be enlarged.
#include "solver/classic_standins.hpp"

#include "base/output/termination.hpp"
#include "cmf/run_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/wqiflg.hpp"

namespace classic_standins {

void xqsim3(bool pvfail, bool& nd48a) { nd48a = pvfail || !xqpf1::rupiv || xqsim3_nd48a; }

void singular_system(std::string_view caller, std::string_view whichr, std::int32_t iflag,
                     FArrayView<const std::int32_t, 1> info, ErrorText& errmes) {
  wqiflg(caller, whichr, iflag, info, "m", xqmnz::mmnz1, "MMNZ1 declared in the main program", xqmnz::mmnz, "MMNZ",
         0, 0, errmes);
}

void enlarge_and_redo(ErrorText& errmes) {
  errmes = "E-Enlarging MMNZ and redoing the step is not in this program";
  termination::error_stop("XQSIM", errmes.view(), termination::prog_err_id);
}

void reset_for_tests() { xqsim3_nd48a = true; }

}  // namespace classic_standins
