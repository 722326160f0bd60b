// Start-up of the main program: program kind, auxiliary stems, the call-information stack, the
// first values of every run-wide switch, then kqstrt and the LOG choice.
#include "model/main/xqprog.hpp"
#include "model/main/run_config.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/xqdebg.hpp"
#include "cmf/xqrwcmf.hpp"
#include "env/kqstrt.hpp"
#include "model/main/main_standins.hpp"
#include "model/iface/model_program.hpp"

namespace xqprog {

void reset_for_tests() {
  mv = MainVariables{};
  main_standins_reset_for_tests();
  run_config::reset_for_tests();
  kqmain1::errmes.clear();
}

void startup() {
  // 1. Program kind and the auxiliary file stems.
  xqbas1::isxqprog = 1;
  xqbas1::ispaluno = 0;
  xqbas1::axsfil = "FENMOR";
  xqbas1::axtfil = xqbas1::axsfil;
  // 2-3. The call-information stack; an XQ-program passes "xq" to the shared routines.
  kq_callinfo::init_callinfo(0.05f, false, 55);
  mv.caller = "xq";
  static constexpr std::string_view main_label = "XQ_PROGRAM";
  kq_callinfo::callinfo_push(main_label);
  // 4. Shock/solution checks, the coefficient-value report, the second equations work file, run files.
  shsolcheck1::shsolcheckfatalerror = false;
  shsolcheck1::numshsolfatalerrors = 0;
  for (auto& m : shsolcheck2::shsolcheckmess) m.clear();
  kqbas1_variables::putcv_write_log_report = true;
  e2wk::e2kop = false;
  e2wk::use2un = true;
  xqipfl();
  // 5. Every other run-wide switch.
  xqrun1::lfnord = xqrun1::lfnowr = 0;
  xqrun1::rdfsno = xqrun1::wrfsno = 1;
  xqrun1::wrcli = xqrun1::wrsvi = xqrun1::wrcdi = xqrun1::wrsmz = xqrun1::wrcvl = xqrun1::wrudc = xqrun1::wravc =
      false;
  xqrun1::slcasc = true;
  xqrun1::dumpcuvallsteps = false;
  vqinc1::rdtop = vqinc1::scshm = false;
  sh0x.sh0xok = false;
  dolevl::dolev = true;
  wqwens::nwens = 0;
  wqnz2::minnz = wqnz2::minnz1 = 1;
  complementarity_records_reset();
  cinril::cinri = xqbas1::ispaluno != 0;
  orsng::orsing = orsng::stsgse = false;
  xqincf::incflg = true;
  xqincf::incfrl = 0.0f;
  xqnzbg::mmnzbig = xqnzbg::mmnz1big = xqnzbg::mmnz2big = xqnzbg::lhsnzbig = 0;
  xqmemwf::csshm = xqmemwf::nzshm = xqmemwf::udcshm = xqmemwf::vcshm = false;
  xqmemwf::usefgawk = xqmemwf::fgawkop = xqmemwf::usemvwk = xqmemwf::mvwkop = xqmemwf::usesol1wk =
      xqmemwf::sol1wkop = xqmemwf::usemstsolwk = xqmemwf::mstsolwkop = xqmemwf::iscndwkfil = false;
  xqmkow::markowitzpivots = false;
  xq48or::use48orig = false;
  newtl::nwtask = newtl::nwtopt = newtl::nwtyes = newtl::nwmeth = false;
  newtc::nwtucd = 'c';
  newti::nwtcad = 2;
  newti::nwtext = 4;
  newtr::nwtres = 0.0f;
  newtrptlog::rnwterrinit = true;
  newtrptlog::rnwterrsubint = newtrptlog::rnwterrend = newtrptlog::rnwterrall = newtrptlog::rnwtpasend = false;
  delnewtl::delnewtavailable = delnewtl::calcnewterr = false;
  psimmod1::postsimjob = psimmod1::postsimpass1 = psimmod1::postsimpass2 = psimmod1::postsimpass3 = false;
  psimmod1::dopostsim = psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = false;
  xqlowacc::programaccuracytoolow = false;
  jqxqcom1::maxprecsmem = jqxqcom1::maxpostcsmem = jqxqcom1::maxucmem = jqxqcom1::maxvcmem = 0;
  xqslc2::delnewslc = false;
  xqclospluszeros::solnisclosurepluszeros = false;
  xqanalpolclosure::analysepolclosure = false;
  xqpiv2lh2::piv2lh2valid = false;
  for (std::int32_t k = 1; k <= xqdebg::mmdebg; ++k) xqdebg::debg[k] = 0;
  for (std::size_t d = 0; d < 10; ++d) {
    xqbas1::cmfparamset[d] = false;
    xqbas1::cmfparam[d].clear();
  }
  mv = MainVariables{};
  // 6. The program start routine: banner, temporary LOG, the command line split.
  kqbas1_variables::pgmaxotherwordscommandline = mmotherwords;
  const model_program::Model* m = model_program::current;
  kqstrt(running_banner(), yeartext, 1, 0, progname, m ? m->version : progversion, kqmain1::errmes);
  // 7. A LOG chosen on the command line is already settled.
  if (kqbas1_variables::logcml || kqbas1_variables::loncml) mv.tlogop = false;
  // 8. The table of extra words must hold what kqstrt may hand over.
  if (kqbas1_variables::pgmaxotherwordscommandline > mmotherwords) {
    kqmain1::errmes = "E-LocalDimOtherWords too small";
    termination::error_stop(progname, kqmain1::errmes.view(), termination::prog_err_id);
  }
}

}  // namespace xqprog
