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

template <typename T>
FArrayView<const T, 1> in(const FArray<T, 1>& a) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, a.size()}});
}

bool fail(const ErrorText& e) { return is_error(e); }

}  // namespace

run_frame::Next memory_plan() {
  using namespace jqxqcom1;
  ErrorText& errmes = kqmain1::errmes;
  const run_frame::LoopState& ls = run_frame::ls;
  bool didpre = false;
  xqapr1(vqinc1::prelim, didpre, errmes);
  std::int32_t xmnrow = 0, xmncol = 0, xmcomp = 0;
  double xmnrowdouble = 0.0, xmncoldouble = 0.0, xmcompdouble = 0.0;
  xqapr2(xqprog::mv.caller.view(), ls.pgdoeq, vqinc1::pgdsim, xmnrow, xmncol, xmcomp, xmnrowdouble, xmncoldouble,
         xmcompdouble, errmes);
  if (vqinc1::dopre) {
    // The components of the simulation's variables and the Gragg and midpoint extra are not kept by the
    // main program yet and count as 0.
    const auto tpucm = static_cast<std::int32_t>(std::min<std::int64_t>(totucmem, 2147483647));
    xqmem1(xqprog::mv.caller.view(), vqinc1::pgdsim, ls.pgdoeq, ls.pgdoeq, settings.scaleq, vqinc5::tlval, xmncol,
           xmnrow, xmcomp, vqinc5::newterr_dim, xmnrowdouble, xmncoldouble, xmcompdouble, tpucm, 0, vqinc5::mbncol, 0,
           0, vqinc5::mmsbt, xqrun1::nsint, xqrcw1::autacc, vqinc5::nmstsl, errmes);
    xqmem2(xqprog::mv.caller.view(), ls.pgdoeq, vqinc1::pgdsim, tcsmvc, numig, tcsrig, numst, numss, numcs, ncsstn,
           numwr, numrd, numfl + 3, numvc, nvcstn, numeq, neqstn, vqinc1::numcvc, vqinc1::numbvc, vqinc1::ncvcsn,
           vqinc1::nbvcsn, 0, 0, 0, 0, 0, 0, 0, 0, 0, errmes);
  }
  if (ls.pgdoeq && numvc > 0 && numeq > 0)
    xqpreq(numvc, in(vcnind), in(vcpgch), ncp.view(), in(vcstat), vqinc1::dvcstn, in(vcstn), numeq, in(eqnind),
           in(eqpgch), neq.view(), in(eqstat), deqstn, in(eqstn), mmnst, in(ssz), vqinc5::mmncol, vqinc5::mmnrow,
           colbf.view(), vqinc1::totcol, rowbf.view(), vqinc1::totrow, errmes);
  return fail(errmes) ? run_frame::Next::end : run_frame::Next::on;
}

run_frame::Next step_solve() {
  ErrorText& errmes = kqmain1::errmes;
  run_frame::LoopState& ls = run_frame::ls;
  xqprog::MainVariables& mv = xqprog::mv;
  static std::int32_t newtcn = 0;
  static float prevas = 0.0F;
  vqinc1::docbc = true;
  const char ssl[1] = {mv.ssl};
  xqeqb(mv.caller.view(), " ", newtcn, settings.use48, std::string_view(ssl, 1), xqrun1::kstepa, xqrun1::npassa,
        xqrun1::ksinta, xqrcw1::autacc, ls.sidone, ls.silen, settings.scaleq, ls.rustp1, ls.rhonew, ls.strhnz,
        ls.svef, settings.usenwt, ls.pgdocp, cplog1::cpdoac, mv.cpalsc, mv.ludecomposetranspose, true, 0, prevas,
        mv.keepaddingrupivcmffile.view(), mv.modifypivotinfocmffile.view(), mv.likeserv1, mv.likeserv2,
        xqprog::banner, errmes);
  return fail(errmes) ? run_frame::Next::end : run_frame::Next::on;
}

void install() {
  run_frame::phases.memory_plan = &memory_plan;
  run_frame::phases.step_solve = &step_solve;
}

}  // namespace step_phases
