// The memory plan that follows a preliminary pass, the BCV file's set tables and the allocations of
// the equations matrix that the passes make ahead of the step solver.
#include "model/main/memory_plan.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "har/equations_file.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/run_units.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "model/main/frame_standins.hpp"
#include "model/main/main_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_common.hpp"
#include "model/main/xqprog.hpp"
#include "results/closure_choice.hpp"
#include "results/levels_values.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/bcv_tables.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/sets/ranked_sets.hpp"
#include "solver/memory_estimates.hpp"
#include "solver/model_report.hpp"
#include "solver/servants/servant_side.hpp"
#include "solver/step_organiser.hpp"
#include "solver/update_memory.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_positions.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/psimmod2.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc1b.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc4.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"

namespace memory_plan {
namespace {

using run_frame::Next;
using step_common::debg;
using step_common::debug_switches;
using step_common::in;
using step_common::program_fatal;
using step_common::say;
using step_common::user_fatal;

// Serves three cases: sizes of 1 when no Equations file is reused, the sizes held after an
// allocation, and the sizes asked for when an allocation fails.
void report_memory(std::int32_t n, std::int32_t n1, std::int32_t n2, std::int32_t nb, std::int32_t n1b,
                   std::int32_t n2b, std::int32_t lhsnzbig, ErrorText& errmes) {
  lu_hooks::xqtmem(xqrcw1::autacc, xqrun1::nsint, vqinc1::pgdsim, settings.svef, n, n1, n2, nb, n1b, n2b,
                   settings.use48, lhsnzbig, xqdebg::mmdebg, debug_switches(), errmes);
}

// Steps 19.1 to 19.7: the Equations file that the run reuses.
void reused_equations_file(std::int32_t xmnrow, std::int32_t xmncol, ErrorText& errmes) {
  if (xqbas1::isxqprog) xqalanpc(errmes);
  // The file's counts go into local variables, so the model's own tables stay unchanged while the
  // two are compared.
  std::int32_t nvar = 0, nvarstn = 0, maxncp = 0, numeq = 0, neqstn = 0, nequat = 0, eqnz = 0, numcol = 0;
  std::int32_t numst = 0, numstel = 0, numss = 0, nssmp = 0;
  bool stav = false, stelav = false, vcalav = false, eqalav = false, ssinav = false;
  rdneq(xqun1::eqsun, false, " ", nvar, nvarstn, maxncp, numeq, neqstn, nequat, eqnz, numcol, stav, numst, numstel,
        stelav, vcalav, eqalav, ssinav, numss, nssmp, errmes);
  // Only the number of condensed variables, the rows and the columns are compared. A difference is
  // treated as the user's error, because the file belongs to another model or condensation.
  if (nvar != vqinc1::numcvc || nequat != xmnrow || numcol != xmncol) {
    say("\\\\n Is count mismatch between some features of the\\\\n  Equations file being used and the Auxiliary files.");
    user_fatal("E-Eq file not compatible with Auxiliary files");
  }
  const bool simulates = vqinc1::pgdsim;
  // The accurate complementarity run keeps the left-hand side of the approximate one.
  if (!(simulates && cplog1::cpdoac)) {
    // Each of the three sizes has its own starting figure, but none falls below twice the file's
    // entries in a simulation. With eqnz = 1000 and stmnz = 1500, n becomes 2000.
    const std::int32_t n = lhs_size_for_equations_file(eqnz, xqstmnz::stmnz, simulates);
    if (simulates)
      allocate_lhs(n, lhs_size_for_equations_file(eqnz, xqstmnz::stmnz1, true),
                   lhs_size_for_equations_file(eqnz, xqstmnz::stmnz2, true), false);
    else
      allocate_lhs(n, n, n, true);
    // A starting size of 0 leaves the least the file itself calls for: with eqnz = 1000, 2000 in a
    // simulation and 1000 otherwise. The recorded minimums are only ever raised here.
    const std::int32_t big = simulates ? lhs_size_for_equations_file(eqnz, 0, true) : eqnz;
    wqnz2::minnz = std::max(wqnz2::minnz, big);
    wqnz2::minnz1 = std::max(wqnz2::minnz1, big);
    // Reports the sizes now held in the matrix records, not the ones that were asked for.
    report_memory(xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2, xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big,
                  xqnzbg::lhsnzbig, errmes);
  }
  if (debg(95)) {
    float mbytes = 0.0f;
    kqhmem("after preliminary allocation of MMNZ,MMNZ1 (USOEBC case)", mbytes, errmes);
  }
  // Set on both paths, also when the accurate run keeps its matrix and nothing is allocated here.
  nwnz::nmnzal = 1;
}

// Either name is enough, so the arrays these methods need are there even when only one of method
// and meth0 asks for them.
bool gragg_or_midpoint() {
  const auto m = vqinc1::method.trimmed();
  const auto m0 = cpch1::meth0.trimmed();
  return m == "gragg" || m == "midpt" || m0 == "gragg" || m0 == "midpt";
}

}  // namespace

// The set tables of a BCV file, before the first preliminary pass of a run that reuses an Equations
// and BCV file.
void bcv_set_tables(ErrorText& errmes) {
  using namespace jqxqcom1;
  // The file may hold more sets, subsets or elements than the model's tables. Its counts are
  // therefore read first, and each table is enlarged before anything is read into it.
  std::int32_t numstf = 0, numssf = 0, nssmpf = 0, neltf = 0;
  xqntb1(xqun1::bcvun, numst, numss, numstf, numssf, nssmpf, errmes);
  if (numstf > numst) allst("d", numstf, errmes);
  incpar(numstf, mmnst, "MMNST", errmes);
  if (numssf > numss) {
    allss("d", numssf, errmes);
    numss = numssf;
  }
  incpar(numssf, mmnss, "MMNSS", errmes);
  vqinc6::nssmp = nssmpf;
  if (vqinc6::nssmp > vqinc6::dssmp) vqinc6::allssm("d", vqinc6::nssmp, errmes);
  // Checks that the enlargement took effect, since going on with too small a capacity would
  // overrun the subset table.
  if (vqinc6::dssmp < vqinc6::nssmp) program_fatal("E-NSSMP/DSSMP error");
  // The file's set-size bounds go to a work array of their own: xqszub checks the sizes read against
  // them and sets the model's bounds stszub to the sizes.
  FArray<std::int32_t, 1> szubf(std::max(numstf, 1));
  xqrtb1(xqun1::bcvun, numstf, std::span<std::int32_t>(szubf.data(), static_cast<std::size_t>(szubf.size())),
         vqinc1::echo1, neltf, errmes);
  xqszub("e", mmnst, numst, numstf, ssz, stszub, szubf, errmes);
  // The element count is known only after xqrtb1, and xqrtb2 fills stel, so the enlargement has to
  // come between them. With tpstel = 500 and neltf = 620 the table is allocated for 621.
  if (neltf > vqinc1::tpstel) vqinc3::allel("d", neltf + 1, errmes);
  xqrtb2(xqun1::bcvun, mmnst, numst, std::span<const std::int32_t>(ssz.data(), static_cast<std::size_t>(ssz.size())),
         std::span<const std::int32_t>(stszub.data(), static_cast<std::size_t>(stszub.size())),
         std::span<std::int32_t>(stadd.data(), static_cast<std::size_t>(stadd.size())), TextArraySpan(stelst),
         vqinc3::mmel, TextArraySpan(vqinc3::stel), vqinc1::echo1, errmes);
}

LhsAllocators default_lhs_allocators() { return LhsAllocators{&xqmnz::allmnz2, &xqmnz::allmnz}; }

// Works in 64 bits because doubling can pass the 32-bit limit: eqnz = 1,200,000,000 wants
// 2,400,000,000 and stops the run. A negative eqnz is tested by itself, since in a simulation the
// larger stmnz would hide it.
std::int32_t lhs_size_for_equations_file(std::int32_t eqnz, std::int32_t stmnz, bool simulates) {
  const std::int64_t wanted = simulates ? std::max<std::int64_t>(stmnz, 2 * static_cast<std::int64_t>(eqnz)) : eqnz;
  if (eqnz < 0 || wanted > std::numeric_limits<std::int32_t>::max()) {
    say("\\\\n The Equations file being used holds more entries than the equations matrix can take.");
    user_fatal("E-Eq file not compatible with Auxiliary files");
  }
  return static_cast<std::int32_t>(wanted);
}

// A failure does not return to the caller: the sizes asked for are reported first and then the run
// stops with the allocator's text. With two_sizes set, n2 is not allocated and appears only in
// that report.
void allocate_lhs(std::int32_t n, std::int32_t n1, std::int32_t n2, bool two_sizes) {
  ErrorText& errmes = kqmain1::errmes;
  ErrorText e;
  if (two_sizes)
    lhs_allocators.allmnz("p", n, n1, e);
  else
    lhs_allocators.allmnz2("p", n, n1, n2, e);
  if (is_error(e)) {
    report_memory(n, n1, n2, n, n1, n2, 1, e);
    errmes = e;
    termination::final_error_stop(xqprog::progname, errmes.view(), termination::alloc_err_id);
  }
}

// Sizes are worked out first, then estimated, then allocated, because nearly every allocation
// depends on figures from xqapr2 and xqapr3. The left-hand side and the model's storage follow,
// and the step solver's bases come last.
Next plan() {
  using namespace jqxqcom1;
  ErrorText& errmes = kqmain1::errmes;
  const run_frame::LoopState& ls = run_frame::ls;
  const run_config::Settings& cfg = run_config::cfg;
  const bool pgdsim = vqinc1::pgdsim;
  // Entry.
  if (xqrun1::usoebc && vqinc1::prelim && !vqinc1::didpre) bcv_set_tables(errmes);
  // The second post-simulation pass skips this set-up unless it is preliminary.
  if (!(psimmod1::postsimpass2 && !vqinc1::prelim)) {
    // A servant calls xqrssl first and xqdaac only in a preliminary pass, while the main program
    // calls xqdaac each time that csshm is set.
    if (mslave::isslave) {
      xqrssl(errmes);
      if (xqmemwf::csshm && vqinc1::prelim) xqdaac(errmes);
    } else if (xqmemwf::csshm) {
      xqdaac(errmes);
    }
  }
  bool didpre = vqinc1::didpre;
  xqapr1(vqinc1::prelim, didpre, errmes);
  vqinc1::didpre = didpre;
  // This pass needs only the memory for its own checks, so it leaves before the report, the
  // estimates and the solution arrays.
  if (psimmod1::postsimpass2) {
    psimmod2::allchcsmemps("d", std::max<std::int64_t>(psimmod2::tpchcsmemps, 1), errmes);
    return Next::on;
  }
  // Model report and memory plan.
  const bool doeq = ls.pgdoeq || cfg.doclos || xqrun1::wrsvi;
  std::int32_t xmnrow = 0, xmncol = 0, xmcomp = 0;
  double xmnrowdouble = 0.0, xmncoldouble = 0.0, xmcompdouble = 0.0;
  xqapr2(xqprog::mv.caller.view(), doeq, pgdsim, xmnrow, xmncol, xmcomp, xmnrowdouble, xmncoldouble, xmcompdouble,
         errmes);
  UpdateMemoryPlan up;
  xqapr3(xqprog::mv.caller.view(), pgdsim || cfg.doshck, cfg.counts.ucshm, vqinc1::didpre, vqinc1::runtcs, xmnrow, up,
         errmes);
  // Keeps the full 64-bit total; the 32-bit copy made further down may be cut.
  totucmem = up.tpucm;
  if (ls.pgdoeq) setupvcwkst(errmes);
  // The full-column length of the solutions, known here for every run: a servant never makes the
  // first pass of calculation 1, where the backsolve would otherwise take it.
  vqinc5::tbcol = up.xbncol;
  if (ls.pgdoeq && numvc > 0)
    xqobsz(mmnvc, numvc, in(vcnind), vqinc1::dvcstn, in(vcstn), in(vcpgch), mmnst, in(ssz), ncp.view(), errmes);
  if (pgdsim && numvc > 0)
    xqcvc("b", numvc, TextArrayView(vcnam), in(ncp), TextArrayView(vcstat), vqinc1::numbvc, vqinc1::bvcnam.view(),
          vqinc1::bvcncp.view(), errmes);
  // Cleared first because xqlevc runs only under the conditions below, and a value from an earlier
  // plan would otherwise enter the estimates.
  vqinc5::tlval = 0;
  if (pgdsim && dolevl::dolev && numvc > 0)
    xqlevc(mmnvc, numvc, in(vcstat), in(ncp), in(vclev), vqinc1::mmnbvc, vqinc1::numbvc, vqinc1::vclvc1.view(),
           vqinc5::tlval, errmes);
  // Two elements more than the rows when available: 100 rows give 102. The allocation further down
  // repeats this formula, and the two have to stay equal for the estimate to hold.
  vqinc5::newterr_dim = delnewtl::delnewtavailable ? std::max(xmnrow + 2, 1) : 1;
  // The estimates take 32-bit counts, so larger figures are cut to the limit rather than wrapped:
  // 3,000,000,000 becomes 2,147,483,647. alldatnfga below also receives the cut value.
  const std::int32_t tpucm = static_cast<std::int32_t>(std::clamp<std::int64_t>(up.tpucm, 0, 2147483647));
  const std::int32_t xsmres = static_cast<std::int32_t>(std::min<std::int64_t>(up.xsmres, 2147483647));
  const std::int32_t xrcow = static_cast<std::int32_t>(std::min<std::int64_t>(up.xrcow, 2147483647));
  if (vqinc1::dopre) {
    const run_config::ExtraCounts& x = cfg.extra;
    xqmem1(xqprog::mv.caller.view(), cfg.doshck, ls.pgdoeq, doeq, settings.scaleq, vqinc5::tlval, xmncol, xmnrow,
           xmcomp, vqinc5::newterr_dim, xmnrowdouble, xmncoldouble, xmcompdouble, tpucm, xsmres, up.xbncol, xrcow,
           up.xmcndr, vqinc5::mmsbt, xqrun1::nsint, xqrcw1::autacc, vqinc5::nmstsl, errmes);
    // The run's extra statements are added to the model's counts. In the third count an extra set
    // weighs two: nexst = 3, nexwr = 1 and nexds = 2 add 9 to tcsrig.
    xqmem2(xqprog::mv.caller.view(), ls.pgdoeq, pgdsim, tcsmvc, numig + x.nexig, tcsrig + 2 * x.nexst + x.nexwr + x.nexds,
           numst + x.nexst, numss + x.nexss, numcs, ncsstn, numwr + x.nexwr, numrd, numfl + x.nexfl + 3, numvc, nvcstn,
           numeq, neqstn, vqinc1::numcvc, vqinc1::numbvc, vqinc1::ncvcsn, vqinc1::nbvcsn, vqinc1b::dmmtog,
           vqinc1::mxvqrs, vqinc1::mxvqis, vqinc1::mxvqlg, vqinc1::mxvqop, vqinc1::mxvqin, vqinc1::mxvqrc,
           vqinc1::mxvqic, xqdebg::mmdebg, errmes);
  }
  // Condensed-system arrays.
  if (doeq) {
    // The equation pass later sizes its component arrays from this value, so it must be at least 1
    // even for a model without components.
    vqinc5::mmcomp = std::max(xmcomp, 1);
    vqinc5::allmnr(std::max(xmnrow + 1, 1), errmes);
    vqinc5::all_newterr(delnewtl::delnewtavailable ? std::max(xmnrow + 2, 1) : 1, errmes);
    vqinc5::allmnc(std::max(xmncol + 1, 1), errmes);
  }
  // Here and below, an array that the run does not use still gets one element, so it can be passed
  // on as an argument.
  if (pgdsim || cfg.doshck || cfg.doclos) vqinc5::allmli(std::max(xmncol + 1, 1), errmes);
  // With 500 columns, 300 rows and 10 components the length is 500 + 20 - 300 + 1 = 221. The lower
  // limit of 1 covers a sum that is zero or negative.
  vqinc5::allsh(pgdsim || cfg.doshck ? std::max(xmncol + 2 * xmcomp - xmnrow + 1, 1) : 1, errmes);
  // Solution arrays.
  simres0::allsmr(pgdsim && !xqbas1::isxqprog && !xqmemwf::vcshm ? std::max(xsmres + 1, 1) : 1, errmes);
  vqinc5::allbnc(pgdsim || cfg.doshck ? std::max(up.xbncol + 1, 1) : 1, errmes);
  // Read only after allbnc, so b holds what that call leaves in mbncol. The solution arrays below
  // take it as their length.
  const std::int32_t b = vqinc5::mbncol;
  // Several subintervals or autac0 call for the arrays that hold figures across subintervals;
  // otherwise these stay at one element.
  const bool many = xqrun1::nsint > 1 || cplog4::autac0;
  // Full length only in a simulation that keeps this solution in memory; usesol1wk leaves one
  // element. The other switches below work in the same way for their own arrays.
  vqinc5::all_sol1(pgdsim && !xqmemwf::usesol1wk ? b : 1, errmes);
  vqinc5::all_lstsol(pgdsim && !xqmemwf::usesol1wk && gragg_or_midpoint() ? b : 1, errmes);
  vqinc5::all_mstsol(pgdsim && !xqmemwf::usemstsolwk ? b : 1, errmes);
  vqinc5::all_levres(pgdsim ? b : 1, errmes);
  vqinc5::allsrw(pgdsim && !xqmemwf::nzshm ? std::max(5 * xmnrow, 1) : 1, errmes);
  if (pgdsim && (gragg_or_midpoint() || cplog1::cpdoap)) vqinc8::allcow("d", std::max(xrcow, 1), errmes);
  vqinc5::allfga(pgdsim && many && !xqmemwf::usefgawk ? b : 1, errmes);
  vqinc5::allmv(pgdsim && many ? b : 1, errmes);
  vqinc5::alldatnfga(pgdsim && many ? std::max(tpucm, 1) : 1, errmes);
  vqinc5::all_sim1(pgdsim && !xqmemwf::nzshm ? std::max(vqinc5::mmnrow, 1) : 1, errmes);
  vqinc5::all_scal(pgdsim && settings.scaleq && !xqmemwf::nzshm ? std::max(vqinc5::mmnrow, 1) : 1, errmes);
  // Either setting, when not zero, holds back this allocation.
  if (xqbas1::datamaniplowmem == 0 && xqbas1::datamanipminmem == 0) xqalanpc(errmes);
  vqinc4::allchcsmem("d", std::max<std::int64_t>(vqinc4::tpchcsmem, 1), errmes);
  if (xqlg1::axtop) {
    // Starts blank, so if the read leaves it unset the test below fails and xqchmmtog is not
    // called. The inner braces end the echo suppression before that test.
    FixedText<1> svfm;
    {
      axt_read::EchoOff quiet;
      axt_read::text1(xqun1::axtun, "SVFM", svfm, errmes);
    }
    if (svfm == "y") xqchmmtog(errmes);
  }
  // The left-hand side.
  if (!xqrun1::usoebc)
    report_memory(1, 1, 1, 1, 1, 1, 1, errmes);
  else
    reused_equations_file(xmnrow, xmncol, errmes);
  // Model storage.
  const model_program::Model* m = model_program::current;
  // A model may leave either hook empty, so each is tested before it is called. With no current
  // model there is nothing to allocate.
  if (pgdsim && m) {
    if (xqbas1::isxqprog && !xqmemwf::vcshm && m->store.ssalvc)
      m->store.ssalvc(mmnst, std::span<const std::int32_t>(ssz.data(), static_cast<std::size_t>(ssz.size())), errmes);
    if (!xqmemwf::udcshm && m->store.ssaluc)
      m->store.ssaluc(mmnst, std::span<const std::int32_t>(ssz.data(), static_cast<std::size_t>(ssz.size())), errmes);
  }
  // The condensed system's sizes and bases for the step solver.
  if (ls.pgdoeq && numvc > 0 && numeq > 0)
    xqpreq(numvc, in(vcnind), in(vcpgch), ncp.view(), in(vcstat), vqinc1::dvcstn, in(vcstn), numeq, in(eqnind),
           in(eqpgch), neq.view(), in(eqstat), deqstn, in(eqstn), mmnst, in(ssz), vqinc5::mmncol, vqinc5::mmnrow,
           colbf.view(), vqinc1::totcol, rowbf.view(), vqinc1::totrow, errmes);
  // The calls above are not tested one by one, so an error still held in errmes is acted on here
  // and ends the run before any step begins.
  return is_error(errmes) ? Next::end : Next::on;
}

void reset_for_tests() {
  settings = Settings{};
  lhs_allocators = default_lhs_allocators();
}

}  // namespace memory_plan
