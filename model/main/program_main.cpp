// The process entry of a model program: the run of one model behind the model interface, from the
// command line to the status the process ends with.
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>
#include <new>
#include <string>
#include <vector>

#include "base/core/console.hpp"
#include "base/core/error_text.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/core/process.hpp"
#include "base/core/run_end.hpp"
#include "model/main/program_main.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/main_standins.hpp"
#include "model/main/run_config.hpp"
#include "model/main/step_phases.hpp"
#include "model/main/memory_plan.hpp"
#include "model/main/pass_phases.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/simulation_step.hpp"
#include "model/main/subinterval_end.hpp"
#include "model/main/xqprog.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_ioerr.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_units.hpp"
#include "base/platform/platform.hpp"
#include "cmf/cmf_startup.hpp"
#include "cmf/xqopcf.hpp"
#include "cmf/xqcop.hpp"
#include "env/kqcbop.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqrun.hpp"
#include "env/install.hpp"
#include "env/kqstrt.hpp"
#include "har/install.hpp"
#include "tables/install.hpp"
#include "runtime/install.hpp"
#include "solver/install.hpp"
#include "manual/install.hpp"

// The option statements of the Command file, over the settings that the menu and the start-up gave.
void command_file_options(MenuSettings& m, std::string_view prognv, ErrorText& errmes) {
  xqprog::MainVariables& mv = xqprog::mv;
  CommandFileOptions s;
  s.reqf = vqinc1::reqf;
  s.kzc1 = m.kzc1;
  s.kzc2 = m.kzc2;
  s.rcpu = xqpf1::rcpu;
  s.rupiv = xqpf1::rupiv;
  s.itref = xqpf1::itref;
  s.dsppw = xqdspi::dsppw;
  s.dsppl = xqdspi::dsppl;
  s.dspdec = xqdspi::dspdec;
  s.dsalls = m.dsalls;
  s.wtalls = m.wtalls;
  s.wtmo = xqrun1::wtmo.view();
  s.wrnens = xqpf1::wrnens;
  s.dspanp = xqdspl::dspanp;
  s.dspoim = xqdspl::dspoim;
  s.d1drow = xqdspl::d1drow;
  s.neltx = xqrun1::neltx;
  s.scshm = vqinc1::scshm;
  s.svef = m.svef;
  s.tneq = m.tneq;
  s.tnds = m.tnds;
  s.tnwr = m.tnwr;
  s.tnud = m.tnud;
  s.tnsm = m.tnsm;
  s.ceaa = m.ceaa;
  s.use48 = m.use48;
  s.tlogop = mv.tlogop;
  s.tnas = m.tnas;
  s.usenwt = m.usenwt;
  s.nwtyes = newtl::nwtyes;
  s.nwtask = newtl::nwtask;
  s.tssl = mv.ssl;
  s.tsup = mv.sup;
  s.suvfi = m.suvfi;
  s.sh0xok = sh0x.sh0xok;
  s.dolev = mv.dolev;
  s.randst = mv.randst;
  s.sermrv = mv.sertab;
  s.cpalsc = mv.cpalsc;
  s.cprpsc = mv.cprpsc;
  s.cpstar = mv.cpstar;
  s.cprsar = cplog5::cprsar;
  s.cpslmf = mv.cpslmf;
  s.cpsbef = cplog6::cpsbef;
  s.cpskac = cplog7::cpskac;
  s.autshk = mv.autshk;
  s.stsgse = orsng::stsgse;
  s.offer_csshm = mv.offer_csshm;
  s.cpapproxassubtotset = mv.cpapproxassubtotset;
  s.ludecomposetranspose = mv.ludecomposetranspose;
  s.nopostsimprocessing = mv.nopostsimprocessing;
  s.ismastersetcommandline = mv.ismastersetcommandline;
  s.numberslavessetcommandline = mv.numberslavessetcommandline;
  s.keepaddingrupivcmffile = mv.keepaddingrupivcmffile.view();
  s.modifypivotinfocmffile = mv.modifypivotinfocmffile.view();
  xqopcf(mv.caller.view(), s, prognv, errmes);
  vqinc1::reqf = s.reqf;
  m.kzc1 = s.kzc1;
  m.kzc2 = s.kzc2;
  xqpf1::rcpu = s.rcpu;
  xqpf1::rupiv = s.rupiv;
  xqpf1::itref = s.itref;
  xqdspi::dsppw = s.dsppw;
  xqdspi::dsppl = s.dsppl;
  xqdspi::dspdec = s.dspdec;
  m.dsalls = s.dsalls;
  m.wtalls = s.wtalls;
  xqrun1::wtmo = s.wtmo.view();
  xqpf1::wrnens = s.wrnens;
  xqdspl::dspanp = s.dspanp;
  xqdspl::dspoim = s.dspoim;
  xqdspl::d1drow = s.d1drow;
  xqrun1::neltx = s.neltx;
  m.tneq = s.tneq;
  m.tnds = s.tnds;
  m.tnwr = s.tnwr;
  m.tnud = s.tnud;
  m.tnsm = s.tnsm;
  m.ceaa = s.ceaa;
  m.use48 = s.use48;
  mv.tlogop = s.tlogop;
  m.tnas = s.tnas;
  m.usenwt = s.usenwt;
  newtl::nwtyes = s.nwtyes;
  newtl::nwtask = s.nwtask;
  mv.ssl = s.tssl;
  mv.sup = s.tsup;
  m.suvfi = s.suvfi;
  sh0x.sh0xok = s.sh0xok;
  mv.dolev = s.dolev;
  xqrun1::wrcli = s.wrcli;
  xqrun1::clifil = s.clifil;
  xqrun1::wrsvi = s.wrsvi;
  xqrun1::svifil = s.svifil;
  xqrun1::wrcdi = s.wrcdi;
  xqrun1::cdifil = s.cdifil;
  xqrun1::wrsmz = s.wrsmz;
  xqrun1::smzfil = s.smzfil;
  mv.randst = s.randst;
  mv.sertab = s.sermrv;
  mv.cpalsc = s.cpalsc;
  mv.cprpsc = s.cprpsc;
  mv.cpstar = s.cpstar;
  cplog5::cprsar = s.cprsar;
  mv.cpslmf = s.cpslmf;
  cplog6::cpsbef = s.cpsbef;
  cplog7::cpskac = s.cpskac;
  mv.autshk = s.autshk;
  orsng::stsgse = s.stsgse;
  mv.cpapproxassubtotset = s.cpapproxassubtotset;
  cplog8::flag = s.cpsubtotonapprox;
  mv.ludecomposetranspose = s.ludecomposetranspose;
  mv.nopostsimprocessing = s.nopostsimprocessing;
  mv.keepaddingrupivcmffile = s.keepaddingrupivcmffile.view();
  mv.modifypivotinfocmffile = s.modifypivotinfocmffile.view();
}

namespace {

// The run: start-up, the command line, the options, the Command file, the auxiliary files, the set-up
// of the run, then the simulation's loops and passes to the end of the run.
[[noreturn]] void run(const model_program::Model& model) {
  // Each folder sets the hooks through which the folders beneath call it, lowest first.
  env::install();
  har::install();
  tables::install();
  runtime::install();
  solver::install();
  manual::install();
  model_program::current = &model;
  xqprog::startup();
  xqprog::command_line_words();
  ErrorText& errmes = kqmain1::errmes;
  // The options menu; the Command file it opened is read again by name below.
  MenuSettings options;
  options.tlogop = xqprog::mv.tlogop;
  xqcop(xqprog::mv.caller.view(), options, model.program_line, errmes);
  if (options.iscmdf && options.cmdfun != 0) {
    clseq(options.cmdfun, "keep", errmes);
    kqunit("end", options.cmdfun, errmes);
  }
  xqprog::mv.kptlog = options.kptlog;
  xqprog::mv.tlogop = options.tlogop && kqlog_file::temporary_log_in_use();
  cmf_startup::read_command_file(options.iscmdf, errmes);
  // The configuration: options and auxiliary files, the model tables, the set-up of the run and its
  // decisions, up to the head of the subinterval loop.
  run_config::command_file_and_aux_files(options, model.program_line, errmes);
  run_config::allocate_tables(options, errmes);
  run_config::read_table_file(options, errmes);
  run_config::run_setup(options, errmes);
  run_config::run_decisions(options, errmes);
  // The step solver's phases of the simulation: the condensed system's sizes and every pass and step.
  step_phases::settings.use48 = options.use48;
  step_phases::settings.usenwt = options.usenwt;
  step_phases::install();
  memory_plan::settings.scaleq = step_phases::settings.scaleq;
  pass_phases::install(options);
  simulation_step::install();
  subinterval_end::install();
  run_frame::run_simulation();
  termination::kqstop(kqmain1::errmes.view());
}

}  // namespace

namespace {

// Under an address-space limit the libraries' threads do not fit: OpenBLAS starts a thread for each
// core as it is loaded, each of which asks for a buffer of 128 MB and asks again, for ever, while it
// is refused (the run hangs), and OpenMP ends the process without a word when it cannot have a
// thread's stack. Unless the user chose them, BLAS gets one thread and OpenMP as many as a quarter
// of the limit holds stacks for. The libraries read their settings as they are loaded, from the
// environment the process started with, so the program starts again at once with them added: run
// from the program file's start-up array, before anything else. Nothing changes without a limit.
// First of all, memory that runs out in the start-up of the program's tables ends the run with an E-
// line, not an abort.
void fit_threads_to_address_space(int, char** argv, char** envp) {
  kq_run_lock::end_by_uncaught_memory_failure();
  rlimit as{};
  if (::getrlimit(RLIMIT_AS, &as) != 0 || as.rlim_cur == RLIM_INFINITY || argv == nullptr || envp == nullptr) return;
  static constexpr std::string_view blas_name = "OPENBLAS_NUM_THREADS=", omp_name = "OMP_NUM_THREADS=";
  auto chosen = [envp](std::string_view name) {
    for (char** e = envp; *e != nullptr; ++e)
      if (std::string_view(*e).starts_with(name) && (*e)[name.size()] != '\0') return true;
    return false;
  };
  static char blas[] = "OPENBLAS_NUM_THREADS=1";
  static char omp[40] = "";
  const bool set_blas = !chosen(blas_name);
  if (!chosen(omp_name)) {
    rlimit st{};
    const rlim_t stack = ::getrlimit(RLIMIT_STACK, &st) == 0 && st.rlim_cur != RLIM_INFINITY && st.rlim_cur > 0
                             ? st.rlim_cur
                             : rlim_t{8} << 20;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    const long cores = ::sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
    const long fit = static_cast<long>(std::min<rlim_t>(as.rlim_cur / 4 / stack, 1 << 20));
    if (fit < cores) std::snprintf(omp, sizeof omp, "OMP_NUM_THREADS=%ld", std::max(fit, 1L));
  }
  if (!set_blas && omp[0] == '\0') return;
  // The environment as it is, less the empty settings replaced, with the settings added.
  static char* env[4096];
  std::size_t n = 0;
  for (char** e = envp; *e != nullptr; ++e) {
    const std::string_view v(*e);
    if ((set_blas && v.starts_with(blas_name)) || (omp[0] != '\0' && v.starts_with(omp_name))) continue;
    if (n + 3 >= std::size(env)) return;
    env[n++] = *e;
  }
  if (set_blas) env[n++] = blas;
  if (omp[0] != '\0') env[n++] = omp;
  env[n] = nullptr;
  ::execve("/proc/self/exe", argv, env);
  // Not started again (no /proc): the run goes on as it is.
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const fit_threads_at_start)(int, char**, char**) =
    &fit_threads_to_address_space;

// Memory that ran out where no allocation of the run asks for it with a refusal of its own: the run
// ends as at any fatal error (its files settled, its work files removed), saying so.
int out_of_memory_end() {
  try {
    termination::final_error_stop("XQPROG", "E-Not enough memory for this run", termination::user_err_id);
  } catch (const RunEnd& end) {
    return end.status;
  } catch (const std::bad_alloc&) {
  }
  // The fatal end could not be made either: nothing removes the run's files but the lock's list,
  // and the LOG the user named would go with them. It takes its name first, as at any failed end,
  // with the E- line when that can still be written.
  try {
    fio::settle_log_at_once(kq_run_lock::out_of_memory_line());
  } catch (const std::bad_alloc&) {
  }
  kq_run_lock::end_out_of_memory();
}

}  // namespace

int program_main(int argc, char** argv, const model_program::Model& model) {
  std::vector<std::string> words;
  for (int k = 1; k < argc; ++k) words.emplace_back(argv[k]);
  process::set_arguments(std::move(words));
  platform::keep_standard_streams();
  // A file-size limit makes the write that passes it fail (reported as such) instead of ending the
  // process without a word; a refused write ends the run at once, naming the file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Screen output to a pipe whose reader has gone (a run piped into head or less) is a failed write,
  // reported at the end, not a signal that ends the run before its results are written.
  std::signal(SIGPIPE, SIG_IGN);
  kq_run_lock::end_by_signals();
  kq_run_lock::end_by_exit();
  fio::set_write_failure_handler(&kq_write_refused);
  fio::set_result_staging(true);
  fio::set_temporary_note(&termination_types::note_temporary_file);
  int status = 0;
  try {
    run(model);
  } catch (const RunEnd& end) {
    status = end.status;
  } catch (const std::bad_alloc&) {
    status = out_of_memory_end();
  }
  // A run that ended without settling its results (an immediate stop) leaves the earlier ones.
  kq_run_lock::settle_results();
  fio::settle_results(true);
  kq_run_lock::release();
  fio::set_write_failure_handler(nullptr);
  fio::set_result_staging(false);
  fio::flush_all();
  console::current().flush();
  // The run's results and LOG are written; screen output that could not be written is a failure
  // the user hears of, not a run that ends as a success.
  if (const int failure = console::current().stdout_failure(); failure != 0) {
    console::current().stderr_write("E-Unable to write the screen output to standard output: " +
                                    std::string(std::strerror(failure)) + "\n");
    if (status == 0) status = 1;
  }
  return status;
}
