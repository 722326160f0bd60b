// The main program's memory-plan and step-solve phases over the step solver's routines.
#include "model/main/step_phases.hpp"

#include <algorithm>
#include <cstdint>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "cmf/run_records.hpp"
#include "lu/driver_records.hpp"
#include "lu/solve_records.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/memory_plan.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/run_facts.hpp"
#include "solver/memory_estimates.hpp"
#include "solver/model_report.hpp"
#include "solver/organiser_records.hpp"
#include "solver/step_organiser.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace step_phases {
namespace {

bool fail(const ErrorText& e) { return is_error(e); }

// What xqeqb carries from one step to the next: the count it last sized the condensed system for,
// the previous step's accuracy measure and the left-hand side's entries of the first step.
struct Carried {
  std::int32_t newtcn = 0;
  float prevas = 0.0F;
  std::int32_t lhsnz1 = 0;
};
Carried carried;

}  // namespace

run_frame::Next step_solve() {
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  std::int32_t& newtcn = carried.newtcn;
  float& prevas = carried.prevas;
  std::int32_t& lhsnz1 = carried.lhsnz1;
  vqinc1::docbc = true;
  const char ssl[1] = {mv.ssl};
  xqeqb(mv.caller.view(), " ", newtcn, settings.use48, std::string_view(ssl, 1), xqrun1::kstepa, xqrun1::npassa,
        xqrun1::ksinta, xqrcw1::autacc, ls.sidone, ls.silen, settings.scaleq, ls.rustp1, ls.rhonew, ls.strhnz,
        ls.svef, settings.usenwt, ls.pgdocp, cplog1::cpdoac, mv.cpalsc, mv.ludecomposetranspose, true, lhsnz1, prevas,
        mv.keepaddingrupivcmffile.view(), mv.modifypivotinfocmffile.view(), mv.likeserv1, mv.likeserv2,
        xqprog::running_banner(), errmes);
  return fail(errmes) ? run_frame::Next::end : run_frame::Next::on;
}

void reset_for_tests() {
  carried = Carried{};
  settings = Settings{};
}

void install() {
  run_frame::phases.memory_plan = &memory_plan::plan;
  run_frame::phases.step_solve = &step_solve;
}

}  // namespace step_phases
