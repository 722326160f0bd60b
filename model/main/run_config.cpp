// The run's configuration phases: the Command file and auxiliary files, the model tables, the
// run set-up and the post-simulation, master and servant decisions.
#include "model/main/run_config.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/platform/kq_os.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/xqrwcmf.hpp"
#include "env/kqlog_file.hpp"
#include "har/header_queries.hpp"
#include "lu/run_units.hpp"
#include "lu/xqsnz.hpp"
#include "manual/kqmanref.hpp"
#include "model/main/compiled_numbers.hpp"
#include "model/main/main_standins.hpp"
#include "model/iface/model_program.hpp"
#include "model/main/program_main.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/step_phases.hpp"
#include "model/main/xqprog.hpp"
#include "results/closure_choice.hpp"
#include "results/subtotals.hpp"
#include "runtime/runfiles/new_files.hpp"
#include "runtime/extra/extra_driver.hpp"
#include "runtime/runfiles/aux_tables.hpp"
#include "runtime/runfiles/file_closing.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/services/actions_summary.hpp"
#include "runtime/services/statement_memory.hpp"
#include "solver/closure_save.hpp"
#include "solver/accuracy_standins.hpp"
#include "solver/automatic_accuracy.hpp"
#include "solver/complementarity/settings.hpp"
#include "solver/condensed_records.hpp"
#include "solver/organiser_records.hpp"
#include "solver/servants/servant_side.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_mappings.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/jqxqcom1_vqvec.hpp"
#include "tables/model_record_tables.hpp"
#include "tables/simulation_work.hpp"
#include "tables/table_alloc.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc1b.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"
#include "tables/xqbas1_setexp.hpp"
#include "tables/xqmemwf.hpp"

namespace run_config {
namespace {

using xqprog::mv;

void say(std::string_view line) { kq_output::kq_to_out_1('t', 0, line); }
bool debg(int n) { return xqdebg::debg[n] != 0; }
std::string num(std::int64_t v) { return std::to_string(v); }

// Callers depend on this not returning: many checks below end in a stop with nothing after it, so
// the code that follows takes the tested condition as settled. The text is put in the run-wide
// message first, and the termination call is given the view of that record.
[[noreturn]] void stop(std::string_view text, std::int32_t kind = termination::user_err_id) {
  kqmain1::errmes = text;
  termination::final_error_stop(xqprog::progname, kqmain1::errmes.view(), kind);
}

// A program flag of the auxiliary statement file that this program cannot run with: the file was
// not written for it, or is damaged. The stop keeps its text after the report of the flag.
[[noreturn]] void flag_unfit(std::string_view flag, bool value, std::string_view why, std::string_view text) {
  file_counts::report_damaged({xqprog::progname, "Auxiliary Statement file", xqun1::axsun}, "program flag", flag,
                              value ? "1" : "0", why);
  stop(text);
}

// Unlike stop, this lets the run go on; the short code is merely left in the run-wide message,
// while the paragraph goes to the output. A caller that warns must therefore also switch off what
// it warned about.
void warn(std::string_view paragraph, std::string_view code) {
  say(paragraph);
  termination::kqwrn("in", 1);
  kqmain1::errmes = code;
}

// The master's post-simulation pass 1 decision from the servant's job file.
bool master_postsim_pass1(ErrorText& errmes) {
  // The job file yields a dozen results and only psp1 is wanted. The others go into throwaway
  // locals, so that reading the decision does not disturb the run's own records, such as its ksint
  // and ksinta. The exception is totrow, which is passed straight from the run's record.
  std::int32_t ksint = 0, ksinta = 0, lhsnz1 = 0, mmnz = 0, mmnz1 = 0, mmnz2 = 0;
  double sidone = 0, silen = 0, sitot = 0;
  bool use48 = false, cpdoac = false, psp1 = false;
  xqrjsl("psp1", vqinc1::totrow, ksint, ksinta, sidone, silen, sitot, lhsnz1, use48, mmnz, mmnz1, mmnz2, cpdoac,
         psp1, errmes);
  return psp1;
}

// These three views are made anew at each call, so a phase sees the Command file storage as it
// stands at that moment. Keep it that way rather than holding a view across phases.
CmChars cm_chars() { return std::as_const(kqcm::cmch).view(); }
CmStarts cm_starts() { return kqcm::cmst.view(); }
CmEnds cm_ends() { return std::as_const(kqcm::cmen).view(); }

// The counts of the statement file into the model tables' count variables.
void take_counts(const AxsCounts& c) {
  using namespace jqxqcom1;
  // This copies the counts as read; cfg.counts keeps its own values alongside. From here on some
  // code reads a count or flag from the run-wide record and some from cfg.counts (pgdsim is read
  // both ways), so a change to one of the two does not reach readers of the other.
  vqinc1::numcvc = c.numcvc;
  vqinc1::numbvc = c.numbvc;
  numig = c.numig;
  tcsrig = c.tcsrig;
  tcsmvc = c.tcsmvc;
  vqinc5::numin = c.numin;
  vqinc1::mxvqrs = c.mxvqrs;
  vqinc1::mxvqis = c.mxvqis;
  vqinc1::mxvqlg = c.mxvqlg;
  vqinc1::mxvqop = c.mxvqop;
  vqinc1::mxvqin = c.mxvqin;
  vqinc1::mxvqrc = c.mxvqrc;
  vqinc1::mxvqic = c.mxvqic;
  mxvqstr = c.mxvqstr;
  numcs = c.numcs;
  numvc = c.numvc;
  numeq = c.numeq;
  numfl = c.numfl;
  numst = c.numst;
  numss = c.numss;
  numrd = c.numrd;
  numwr = c.numwr;
  numds = c.numds;
  numtr = c.numtr;
  numfm = c.numfm;
  nvcstn = c.nvcstn;
  neqstn = c.neqstn;
  ncsstn = c.ncsstn;
  vqcomp::numcp = c.numcp;
  topeqoccinfo = c.topeqoccinfo;
  topvcoccinfo = c.topvcoccinfo;
  vqinc1::pgdsim = c.pgdsim;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Command file, options and auxiliary files.

void command_file_and_aux_files(MenuSettings& menu, std::string_view program_line, ErrorText& errmes) {
  // Settings are settled here in rising order of precedence: the options menu first, then the
  // Command file's statements, then the command line switches. The checks that combine several
  // settings come after all three, and the counts of the statement file are read last.
  cfg.iscmdf = menu.iscmdf;
  cfg.prognv = program_line;
  // Both flags later go into xqondf through method_and_files, but only nwtask is copied back from
  // there; nwtopt keeps recording that the option itself was chosen.
  if (menu.usenwt) {
    newtl::nwtask = true;
    newtl::nwtopt = true;
  }
  kqrpt(cfg.isrpt, cfg.rptun, errmes);
  if (debg(95)) {
    float rmbyte = 0.0f;
    kqhmem("at the start", rmbyte, errmes);
  }
  // Counts the extra statements in the Command file. It has to run before allocate_tables, because
  // table_capacities adds these counts to the program's own to leave room for the statements.
  xqcexs(cfg.iscmdf, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), kqcm::ncm, cfg.extra.nexfl, cfg.extra.nexst, cfg.extra.nexss,
         cfg.extra.nexwr, cfg.extra.nexds, cfg.extra.nexig, cfg.extra.nextr, errmes);
  // Without a Command file there can be no extra statements, so the counts are put back to zero
  // and the tables get no room on their account.
  if (!cfg.iscmdf) cfg.extra = ExtraCounts{};
  vqinc1::dopre = true;
  vqinc1::prelim = false;
  vqinc1::didpre = false;
  // runtcs has to stay true until the table file is read: read_table_file stops the run when it
  // finds it false, and also refuses a LOWMEM program because it is true.
  vqinc1::runtcs = vqinc1::runtel = vqinc1::runtss = vqinc1::runtsz = true;
  // The two units settled here serve the calls below: axtun goes to xqipnv and kqsrnd, axsun to
  // xqraxs. None of those may be moved above this call.
  xqoaxf(mv.caller.view(), xqbas1::axsfil, xqbas1::axtfil, xqun1::axsun, xqun1::axtun, xqlg1::axsop, xqlg1::axtop,
         cfg.iscmdf, errmes);
  xqipnv(mv.caller.view(), program_line, xqun1::axtun, cfg.informativeprognv, errmes);
  if (cfg.iscmdf) command_file_options(menu, program_line, errmes);
  // The command line switches are applied after the Command file options so that they win. For
  // instance, a menu or Command file that leaves use48 on is overruled by the MA28 switch, which
  // turns it off.
  if (mv.trcommandline) {
    mv.ludecomposetranspose = true;
    say("[Will LU decompose transpose (command line)]");
  }
  if (mv.nrpcommandline) {
    xqpf1::rupiv = false;
    say("[Will not reuse pivots (command line)]");
  }
  if (mv.m28commandline) {
    menu.use48 = false;
    say("[Will use MA28 (command line)]");
  }
  if (mv.nosimcommandline) {
    menu.tnsm = true;
    say("[Not doing a simulation (command line)]");
  }
  // The transpose and MA28 can be asked for in different places, so they are compared only when
  // both are final. With the transpose set and use48 turned off by the command line just above,
  // the run stops here and not in the middle of a decomposition.
  if (mv.ludecomposetranspose && !menu.use48) {
    say("\\\\n %% Sorry. You cannot LU decompose the tranpose of the LHS Matrix\\\\n   when using the MA28 routines.");
    stop("E-Cannot LU decomp tranpose if using MA28");
  }
  kqbnf1("machf", vqinc1::machf, errmes);
  // reqf is brought into 0..machf, so machf must have its value first and must not be negative, as
  // std::clamp needs ordered bounds. With machf 800, a reqf of 1000 becomes 800 and one of -1
  // becomes 0.
  vqinc1::reqf = std::clamp(vqinc1::reqf, 0, vqinc1::machf);
  // Debug option 184: the Equations, Environment and LU files in the "4b" form. The Solution file
  // stays a header array file: its results are header arrays, and its readers read that form only.
  const std::string_view form = debg(184) ? "4b" : "ha";
  kqbas1_variables::programslfilewritetype = "ha";
  kqbas1_variables::programenvfilewritetype = form;
  kqbas1_variables::programeqfilewritetype = form;
  if (mslave::isslave) {
    cplog1a::cpfstpasdoneaccrun = true;
    if (menu.dsalls) {
      // Only the displays are dropped on a servant. The setting for terminal writes stays as it
      // was, and the second message tells the user so when it is on.
      menu.dsalls = false;
      say("\\\\n [This servant program will not do Displays at all steps\\\\n   though the master program will do so for "
          "steps it carries out.]");
      say(menu.wtalls ? " [However this program will do writes to the terminal\\\\n  for all steps it carries out.]\\\\n"
                      : " ");
    }
    // With both flags off, a servant passes over the choice of an approximate-run subtotal in
    // run_setup, which is made only under pgdocp. Any other run takes pgdocp from cpalsc.
    mv.cpalsc = false;
    cfg.pgdocp = false;
  } else {
    cfg.pgdocp = mv.cpalsc;
  }
  // This copy is taken before the statement file is read, so it keeps the setting even when pgdocp
  // is cleared below for a program with no complementarities.
  cfg.pgdocpsim = cfg.pgdocp;
  kqsrnd(xqun1::axtun, mv.randst, errmes);
  kqcpu(cfg.cpu_start, errmes);
  // Fills cfg.counts, on which the rest of the set-up is built. take_counts must follow directly,
  // and the test of numcp is possible only after both.
  xqraxs(xqun1::axsun, 62, cfg.counts, errmes);
  take_counts(cfg.counts);
  if (cfg.counts.numcp == 0) cfg.pgdocp = false;
}

// ---------------------------------------------------------------------------------------------
// Model dimensions and table allocation.

Capacities table_capacities(const AxsCounts& c, const ExtraCounts& x, bool no_reserves) {
  // Reserves of 50 and 3000 entries are added to some tables unless the caller declines them. Each
  // extra display or write statement also claims seven entries through w: with nexds 2 and nexwr
  // 1, w is 7 * 3 = 21.
  const std::int32_t r50 = no_reserves ? 0 : 50, r3000 = no_reserves ? 0 : 3000;
  const std::int32_t w = 7 * (x.nexds + x.nexwr);
  // No capacity falls below one, so a table whose count is zero still has an entry and can be
  // allocated and passed on like the others.
  auto one = [](std::int32_t v) { return std::max(v, 1); };
  // A program without equations gets one entry in the variable and equation tables whatever its
  // counts say, and one that does not simulate gets one in the argument set tables. Code that
  // walks such a table by its count must therefore test the flag first; read_table_file refuses
  // the flag combination that would break this.
  auto eq = [&](std::int32_t v) { return c.pgdoeq ? one(v) : 1; };
  auto sim = [&](std::int32_t v) { return c.pgdsim ? one(v) : 1; };
  Capacities k;
  k.cmv = one(c.tcsmvc);
  // Worked case: numig 100, nexig 0, w 21 and the reserves in force give 100 + 0 + 42 + 50 + 3000
  // = 3192 entries. The factor 2 allows two statements for each of the w entries.
  k.ig = one(c.numig + x.nexig + 2 * w + r50 + r3000);
  k.fm = one(c.numfm);
  k.in = one(c.numin);
  // The range table gets two entries for every added set, counting the w and r50 allowances, and
  // one more for each extra write or display. With nexst 0, w 21, nexwr 1 and nexds 2 that is 2 *
  // 71 + 1 + 2 = 145 above the program's own count.
  k.rig = one(c.tcsrig + 2 * (x.nexst + w + r50) + x.nexwr + x.nexds);
  k.st = one(c.numst + x.nexst + w + r50);
  k.ss = one(c.numss + x.nexss + w + r3000);
  k.cs = one(c.numcs);
  k.css = one(c.ncsstn);
  k.wr = one(c.numwr + x.nexwr);
  k.tr = one(c.numtr + x.nextr);
  k.rd = one(c.numrd);
  k.ds = one(c.numds + x.nexds);
  // The entries beyond the counted files include the one past the last file: read_table_file
  // writes fludst(numfl + 1) when the Command file has added files.
  k.fl = one(c.numfl + x.nexfl + 3);
  k.vc = eq(c.numvc);
  k.vcs = eq(c.nvcstn);
  k.eq = eq(c.numeq);
  k.eqs = eq(c.neqstn);
  k.eqocc = eq(c.topeqoccinfo);
  k.vcocc = eq(c.topvcoccinfo);
  k.cvc = eq(c.numcvc);
  k.bvc = eq(c.numbvc);
  k.cvs = sim(c.xcvcsn);
  k.bvs = sim(c.xbvcsn);
  k.cp = one(c.numcp);
  return k;
}

void allocate_tables(const MenuSettings&, ErrorText& errmes) {
  const AxsCounts& c = cfg.counts;
  jqxqcom1::allocate_string_work_area(errmes);
  if (c.ucshm)
    flag_unfit("UCSHM", true, "this program keeps no string-valued coefficients in shared memory",
               "E-Expect UCSHM false");
  // Missing either equations or variables is enough to drop these four outputs. Two later results
  // follow from it: their names are not checked in run_decisions, and nacfat in run_setup becomes
  // true when there is no closure to do.
  if (c.numeq == 0 || c.numvc == 0) xqrun1::wrcli = xqrun1::wrsvi = xqrun1::wrcdi = xqrun1::wrsmz = false;
  xqbas1::datamaniplowmem = 0;
  xqbas1::datamanipminmem = 0;
  // A data job has neither equations nor variables. Low memory is its default, which a Command
  // file statement may turn off; without a Command file the default stands. Other programs keep
  // both settings at zero.
  if (c.numeq == 0 && c.numvc == 0) {
    bool low = true;
    if (cfg.iscmdf)
      cmpyn("data job low memory", low, "Using low memory for data jobs",
            "Not using low memory for data jobs", errmes);
    xqbas1::datamaniplowmem = low;
    if (debg(236)) {
      xqbas1::datamanipminmem = 1;
      kqmkdir(xqbas1::progscratchdir.trimmed(), errmes);
    }
  }
  // Debug option 165 leaves out the fixed reserves of 50 and 3000, so the tables then fit the
  // counts much more closely. The room for extra statements of the Command file is kept.
  const Capacities k = table_capacities(c, cfg.extra, debg(165));
  vqinc1::allcmv(k.cmv, errmes);
  jqxqcom1::allig(k.ig, errmes);
  jqxqcom1::allfm(k.fm, errmes);
  vqinc5::allin(k.in, errmes);
  jqxqcom1::allrig(k.rig, errmes);
  jqxqcom1::allst("p", k.st, errmes);
  // These two are sized by mmnst, the capacity of the set table, so they have to stay after allst.
  xqbas1::xqantermssetexp(jqxqcom1::mmnst, errmes);
  xqbas1::xqanumsetsingleton(jqxqcom1::mmnst, errmes);
  jqxqcom1::allss("p", k.ss, errmes);
  jqxqcom1::allcs(k.cs, errmes);
  if (xqbas1::isxqprog && jqxqcom1::mmncs > 0) {
    table_alloc::Columns positions{{jqxqcom1::cspos}};
    table_alloc::allocate_or_report(xqprog::progname, jqxqcom1::mmncs, positions, errmes);
  }
  vqinc1::allcss(k.css, errmes);
  jqxqcom1::xqalwr(k.wr, errmes);
  jqxqcom1::alltr(k.tr, errmes);
  jqxqcom1::xqalrd(k.rd, errmes);
  jqxqcom1::xqalds(k.ds, errmes);
  jqxqcom1::allfl(k.fl, errmes);
  jqxqcom1::allvc(k.vc, errmes);
  vqinc1::allvcs(k.vcs, errmes);
  jqxqcom1::alleq(k.eq, errmes);
  jqxqcom1::alleqs(k.eqs, errmes);
  vqinc1::alloccinfo(k.eqocc, k.vcocc, errmes);
  vqinc1::allcvc(k.cvc, errmes);
  vqinc1::allbvc(k.bvc, errmes);
  vqinc1::allcvs(k.cvs, errmes);
  vqinc1::allbvs(k.bvs, errmes);
  vqcomp::xqalcp("p", k.cp, errmes);
  xqslc1::slcop = false;
  xqslc1::kpslc = false;
  // pgdms keeps whether the program is able to simulate, while vqinc1::pgdsim goes on to say
  // whether this run does. run_decisions needs both, to tell a program without equations or
  // updates from a run in which the simulation was switched off.
  cfg.pgdms = vqinc1::pgdsim;
  kqseha("off", errmes);
}

void dimension_report() {
  using namespace jqxqcom1;
  // Each pair shows the entries in use beside the capacity, so the difference is the room left.
  // Under debug option 81 it is printed at the end of read_table_file, after the Command file's
  // extra statements have been handled.
  say(cat_text("\\\\n [NUMST=", num(numst), ", MMNST=", num(mmnst), "]"));
  say(cat_text(" [NUMSS=", num(numss), ", MMNSS=", num(mmnss), "]"));
  say(cat_text(" [NUMIG=", num(numig), ", MMNIG=", num(mmnig), "]"));
  say(cat_text(" [NUMFL=", num(numfl), ", MMNFL=", num(mmnfl), "]"));
  say(cat_text(" [NUMWR=", num(numwr), ", MMNWR=", num(mmnwr), "]"));
  say(cat_text(" [NUMTR=", num(numtr), ", MMNTR=", num(mmntr), "]\\\\n"));
}

// ---------------------------------------------------------------------------------------------
// The auxiliary table file and the release checks.

void read_table_file(const MenuSettings&, ErrorText& errmes) {
  const AxsCounts& c = cfg.counts;
  const std::int32_t axtun = xqun1::axtun;
  if (debg(260)) stop("E-Error because DEBG(260) is set");
  const model_program::Model* model = model_program::current;
  // The current model may be null. Fixed texts then take the place of its creation text and
  // folder, so that the check and the message below can run in either case.
  const std::string_view created = model ? model->creation_text : std::string_view("at 14:02:05 on 07-AUG-2023");
  const std::string_view kqdir = model ? model->kqdir_text : std::string_view("C:\\KQ");
  if (!debg(26)) xqcaxd(mv.caller.view(), c.datexs.view(), cfg.datext, axtun, created, errmes);
  say(cat_text("When MORVA was run, KQDIR=\\\\b\"", kqdir, "\""));
  // A value of 8 turns on both double flags together; any other value turns both off.
  const std::int32_t copr = axt_read::int1(axtun, "COPR", errmes);
  xqbas1::usedoublec = xqbas1::usedoubleu = copr == 8;
  xqcgrn(axtun, errmes);
  // runtcs was set true when the auxiliary files were opened, so a LOWMEM program normally ends
  // with the first message. The second is counted as a program error, since it means that the flag
  // was changed on the way.
  if (c.lowmem) {
    if (vqinc1::runtcs) stop("E-LOWMEM and RUNTSS incompatible");
    stop("E-Program flag inconsistency", termination::prog_err_id);
  }
  // The flags this program runs a model with equations under; such a model is simulated.
  if (c.pgdoeq) {
    const std::pair<std::string_view, bool> needed[] = {
        {"NDEWK", false}, {"UCSHM", false}, {"PGDOST", false}, {"PCSHM", true}, {"SKPSMD", true}, {"PGDSIM", true}};
    // The values must stand in the same order as the names in needed, because the loop pairs them
    // by index. With PGDOST set, for example, entry 2 is true where false is required, and the run
    // stops with that flag reported as 1.
    const bool values[] = {c.ndewk, c.ucshm, c.pgdost, c.pcshm, c.skpsmd, c.pgdsim};
    for (std::size_t k = 0; k < std::size(needed); ++k)
      if (values[k] != needed[k].second)
        flag_unfit(needed[k].first, values[k],
                   needed[k].second ? "a program with equations needs it 1" : "a program with equations needs it 0",
                   "E-Program flag inconsistency");
  }
  // A program without equations reads no variable or equation tables and sizes them for one entry
  // each: simulated, its closure and model report would walk the counts over those tables.
  if (!c.pgdoeq && c.pgdsim)
    flag_unfit("PGDSIM", true, "a program without equations (PGDOEQ 0) needs it 0", "E-Program flag inconsistency");
  vqinc1::zdzval = 0.0f;
  vqinc1::ndzval = 0.0f;
  xqpf1::abtsim = false;
  cfg.coefficients_in_range = true;
  mv.leqsf = mv.ldspf = mv.lslnf = true;
  vqinc1::scshm = false;

  using namespace jqxqcom1;
  if (!range_list_count(axtun, errmes)) return;
  // At least one entry is allocated, so an empty list still has valid storage.
  vqinc1::dcsvrs = std::max(tpcsvr, 1);
  vqinc1::alcsvr(vqinc1::dcsvrs, errmes);
  std::array<std::int32_t, 20> pgcn{};
  axt_read::ints(axtun, "PGCN", std::span<std::int32_t>(pgcn.data(), pgcn.size()), errmes);
  // The array counts from zero, so the number of updates is the eleventh of the twenty values.
  numud = pgcn[10];
  if (numud < 0) stop(cat_text("E-Negative number of updates ", num(numud), " in PGCN"));
  // The counts of the tables size them: no more than the file's tables hold.
  const file_counts::FileSource axt{"XQPROG", "Auxiliary Table file", axtun};
  // The claimed count is held against the number of values actually present before it sizes
  // anything, so a damaged count cannot ask for a huge table or a read past the data. A failed
  // check leaves the phase at once, with the tables below still unread.
  if (!file_counts::FileCount("PGCN", numud).at_most(axt, values_or_none(axtun, "UDTP", errmes), errmes)) return;
  allud(std::max(numud, 1), errmes);
  std::int32_t total = 0;
  if (numud > 0) {
    axt_read::texts(axtun, "UDTP", TextArraySpan(udtp), errmes);
    axt_read::ints(axtun, "UDLC", udlscn, errmes);
    axt_read::ints(axtun, "UDNC", udncvi, errmes);
    // The total is built in 64 bits and compared with the 32-bit limit before inttot forms it in
    // 32 bits. Negative entries are refused one by one, as they could otherwise cancel part of an
    // excessive total: 5, -3 and 1 would pass as 3.
    std::int64_t sum = 0;
    for (std::int32_t u = 1; u <= numud; ++u) {
      if (udncvi(u) < 0) stop(cat_text("E-Negative UDNC entry ", num(udncvi(u)), " for update ", num(u)));
      sum += udncvi(u);
    }
    if (sum > std::numeric_limits<std::int32_t>::max()) stop("E-UDNC total too large for update variable list");
    if (!file_counts::FileCount("UDNC", sum).at_most(axt, values_or_none(axtun, "UDCV", errmes), errmes)) return;
    inttot(udncvi.size(), numud, std::as_const(udncvi).view(), total, errmes);
    axt_read::ints(axtun, "UDCP", udcvip, errmes);
  }
  alludcvi(std::max(total, 1), errmes);
  // Only total values are asked of the file, not the size of the list. When no update has entries,
  // the list holds one spare element that has no counterpart in the file.
  if (numud > 0) axt_read::ints(axtun, "UDCV", std::span<std::int32_t>(udcvi.data(), total), errmes);
  xqrxt1(axtun, mv.caller.view(), cfg.datext, c.pgdoeq, cfg.numucs, errmes);
  nummf = axt_read::int1(axtun, "NOMF", errmes);
  if (nummf < 0) stop(cat_text("E-Negative number of mappings ", num(nummf), " in NOMF"));
  if (!file_counts::FileCount("NOMF", nummf).at_most(axt, values_or_none(axtun, "MFDM", errmes), errmes)) return;
  xqallmf("p", std::max(nummf, 1), errmes);
  if (nummf > 0) {
    axt_read::ints(axtun, "MFDM", std::span<std::int32_t>(mfdomain.data(), nummf), errmes);
    axt_read::ints(axtun, "MFCD", std::span<std::int32_t>(mfcodomain.data(), nummf), errmes);
    check_mapping_sets(errmes);
    axt_read::texts(axtun, "MFGT", TextArraySpan(std::span(mfneededforxqorvq.data(), nummf)), errmes);
    // Carries the post-simulation mark from each mapping statement to its mapping. If statement 12
    // is of type mf with table number 3, mfpostsim(3) takes igpostsim(12). The number is used as
    // an index, hence the range test; for other statement types it is not a mapping number, so
    // they are passed over. If two statements name one mapping, the later one decides.
    for (std::int32_t ig = 1; ig <= numig; ++ig) {
      if (igtp(ig) != "mf") continue;
      const std::int32_t m = igtbn(ig);
      if (m < 1 || m > nummf)
        stop(cat_text("E-Mapping number ", num(m), " of statement ", num(ig), " outside 1..", num(nummf)));
      mfpostsim(m) = igpostsim(ig);
    }
  }
  xqallmfval("p", 1, errmes);
  FixedText<1> flag;
  axt_read::text1(axtun, "CITS", flag, errmes);
  haveconvertediinstosums = flag == "y";
  axt_read::text1(axtun, "SVFM", flag, errmes);
  // The vector tables are needed if the file says so or the program is PALUNO. Their sizes are the
  // mxvq counts taken over from the statement file, each raised to at least one.
  if (flag == "y" || xqbas1::ispaluno) {
    vqinc1b::allril(std::max(vqinc1::mxvqrs, 1), std::max(vqinc1::mxvqis, 1), std::max(vqinc1::mxvqlg, 1), errmes);
    vqinc1b::alloir(std::max(vqinc1::mxvqop, 1), std::max(vqinc1::mxvqin, 1), std::max(vqinc1::mxvqrc, 1),
                    std::max(vqinc1::mxvqic, 1), errmes);
  }
  maxdimptrxqprog = axt_read::int1(axtun, "MXDP", errmes);
  if (c.pgdoeq || c.pgdost) xqrxt2(axtun, mv.caller.view(), c.pgdoeq, vqinc1::pgdsim, errmes);
  if (c.pgdoeq && c.pgdsim) {
    // The statement file's room for the argument sets of the condensed variables, and of those with the
    // backsolved ones, against the variables' own sets.
    std::int64_t condensed = 0, all = 0;
    // Condensed variables (status c) count in both sums, backsolved ones (status b) only in the
    // second. With statuses c, b and another and 2, 3 and 1 sets, condensed is 2 and all is 5, so
    // XCVCSN is tested against 2 and XBVCSN against 5. The statuses must have been read before
    // this.
    for (std::int32_t v = 1; v <= numvc; ++v) {
      const bool c_status = vcstat(v) == std::string_view("c");
      if (c_status) condensed += vcnind(v);
      if (c_status || vcstat(v) == std::string_view("b")) all += vcnind(v);
    }
    const file_counts::FileSource axs{"XQPROG", "Auxiliary Statement file", 0};
    if (!file_counts::FileCount("XCVCSN", c.xcvcsn).within(axs, condensed, file_counts::int_most, errmes) ||
        !file_counts::FileCount("XBVCSN", c.xbvcsn).within(axs, all, file_counts::int_most, errmes))
      return;
  }
  compiled_numbers::check(model_program::current, errmes);
  vqinc3::xqaiinsvsk("p", 1, 1, errmes);
  if (vqcomp::numcp > 0)
    xqcpbt(cfg.iscmdf, kqcm::mmcmch, cm_chars(), kqcm::mmcm, cm_starts(), cm_ends(), kqcm::ncm, errmes);
  if (!vqinc1::runtcs) stop("E-Expect RUNTCS to be true", termination::prog_err_id);
  xqrfe(axtun, mmnst, numst, stelst, stadd, stszub, cfg.el2un, errmes);
  kqseha("on", errmes);
  // Cleared first because xqpeac, which may set it, runs only with a Command file; without one the
  // flag has to say that there is no such file open.
  xqlg1::exsop = false;
  if (cfg.iscmdf) {
    // The scratch folder is looked for again at this point, so the folder is created after the
    // call and under the name then in force, although allocate_tables may have created one
    // already.
    xqfindscrdir(errmes);
    if (xqbas1::datamanipminmem) kqmkdir(xqbas1::progscratchdir.trimmed(), errmes);
    xqpeac(xqun1::exsun, xqlg1::exsop, cfg.exsuse, cfg.counts.allexs, kqcm::mmcm, kqcm::cmst.view(),
           std::as_const(kqcm::cmen).view(), kqcm::ncm, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), true,
           cfg.el2un, errmes);
    // ssmpst holds start positions, with one entry past the last subset, so the last position in
    // use is that entry less one. With starts 1, 4 and 6 for three subsets and 9 in the fourth
    // entry, nssmp is 8. numss must already include the subsets added by the Command file.
    vqinc6::nssmp = ssmpst(numss + 1) - 1;
    if (numfl > c.numflo) {
      // The entry past the last file has to move before the loop writes over it. With numflo 4 and
      // numfl 6, entry 5 is copied to entry 7, and then the added files 5 and 6 are marked n.
      fludst(numfl + 1) = fludst(c.numflo + 1);
      for (std::int32_t f = c.numflo + 1; f <= numfl; ++f) fludst(f) = "n";
    }
  }
  if (debg(81)) dimension_report();
}

// ---------------------------------------------------------------------------------------------
// Run set-up: closure, shocks, subtotals, method and new files.

// The method, step and file settings and the new files (xqondf), from and into the main program's
// records.
void method_and_files(MenuSettings& menu, ErrorText& errmes) {
  AxsCounts& c = cfg.counts;
  OndfArgs& a = cfg.ondf;
  // The argument record lives in cfg and so outlasts the call; clearing it first keeps values of
  // an earlier call from showing through in fields that are not set below.
  a = OndfArgs{};
  a.pgdoeq = c.pgdoeq;
  a.pgdods = c.pgdods;
  a.pgdsim = vqinc1::pgdsim;
  a.pgdms = cfg.pgdms;
  a.pgdocp = cfg.pgdocp;
  a.prognv = cfg.prognv;
  a.dsppw = xqdspi::dsppw;
  a.ndewk = c.ndewk;
  a.wrsvi = xqrun1::wrsvi;
  // By now this count includes the approximate run when that was made a subtotal, which is why
  // run_setup settles the subtotals before it calls this function.
  a.nsubto = vqinc5::nsubto;
  OndfCommandLine& cl = a.cl;
  cl.numsubintsetcommandline = mv.numsubintsetcommandline;
  cl.numsubintcommandline = mv.numsubintcommandline;
  cl.solutionmethodsetcommandline = mv.solutionmethodsetcommandline;
  cl.solutionmethodcommandline = mv.solutionmethodcommandline;
  cl.automaticaccuracysetcommandline = mv.automaticaccuracysetcommandline;
  cl.autaccpercentsetcommandline = mv.autaccpercentsetcommandline;
  cl.autaccpercentcommandline = mv.autaccpercentcommandline;
  cl.autaccfiguressetcommandline = mv.autaccfiguressetcommandline;
  cl.autaccfigurescommandline = mv.autaccfigurescommandline;
  cl.autacccriterionsetcommandline = mv.autacccriterionsetcommandline;
  cl.autacccriterioncommandline = mv.autacccriterioncommandline;
  cl.stepssetcommandline = mv.stepssetcommandline;
  cl.stepscommandline = mv.stepscommandline;
  cl.multistepcalcssetcommandline = mv.multistepcalcssetcommandline;
  cl.multistepcalcscommandline = mv.multistepcalcscommandline;
  cl.udcsetcommandline = mv.udcsetcommandline;
  OndfServant& sv = a.servant;
  sv.isslave = mslave::isslave;
  sv.thisslavekmstsl = mslave::thisslavekmstsl;
  sv.thisslaveoutputfile = mslave::thisslaveoutputfile;
  sv.thisslaveslcinfofile = mslave::thisslaveslcinfofile;
  sv.thisslavepwkfile = mslave::thisslavepwkfile;
  sv.thisslaveiwkfile = mslave::thisslaveiwkfile;
  sv.thisslavepnsfile = mslave::thisslavepnsfile;
  sv.thisslaveensfile = mslave::thisslaveensfile;
  sv.thisslavesbtfile = mslave::thisslavesbtfile;
  a.nwtopt = newtl::nwtopt;
  a.nwtyes = newtl::nwtyes;
  a.rnwterrinit = newtrptlog::rnwterrinit;
  a.rnwterrend = newtrptlog::rnwterrend;
  a.cpskac = cplog7::cpskac;
  a.nsint = xqrun1::nsint;
  a.usenwt = mv.usenwt || menu.usenwt;  // the options' NWT, or an earlier "method = newton"
  a.nwtask = newtl::nwtask;
  a.nwmeth = newtl::nwmeth;
  a.nwtucd = newtc::nwtucd;
  a.nwtcad = newti::nwtcad;
  a.nwtext = newti::nwtext;
  a.slcasc = xqrun1::slcasc;

  xqondf(mv.caller.view(), a, errmes);
  run_frame::take_ondf_settings();

  // What xqondf may change is written back field by field. A setting with no line here, such as
  // nsubto or pgdocp, is not written back by this function, so a newly returned setting needs its
  // own line.
  c.pgdoeq = a.pgdoeq;
  vqinc1::method = a.method;
  vqinc5::nmstsl = a.nmstsl;
  // The record's array counts from zero and the run's from one: mstsl[0] goes to mstsl(1), and so
  // on up to the third.
  for (std::int32_t k = 1; k <= 3; ++k) vqinc5::mstsl(k) = a.mstsl[static_cast<std::size_t>(k - 1)];
  mv.extrap = a.extrap;
  xqrun1::nsint = a.nsint;
  xqrcw1::autacc = a.autacc;
  // Each of these is a single character without a terminator, so the view is given the length 1
  // explicitly.
  xqrcw2::udrtst = std::string_view(&a.udrtst, 1);
  xqrcw2::inrtst = std::string_view(&a.inrtst, 1);
  step_phases::settings.scaleq = a.scaleq;
  mv.usenwt = a.usenwt;
  menu.usenwt = a.usenwt;  // "method = newton" puts Newton's method in use for the passes too
  newtl::nwtask = a.nwtask;
  newtl::nwmeth = a.nwmeth;
  newtc::nwtucd = a.nwtucd;
  newti::nwtcad = a.nwtcad;
  newti::nwtext = a.nwtext;
  menu.svef = a.svef;
  xqrun1::usoebc = a.usoebc;
  vqinc1::model = a.model.view();
  vqinc1::vers = a.vers;
  vqinc1::modid = a.modid.view();
  xqrun1::wrudc = a.wrudc;
  xqrun1::wravc = a.wravc;
  xqrun1::wrcvl = a.wrcvl;
  xqrun1::wrslc = a.doslc;
  xqrun1::udcun = a.udcun;
  xqrun1::avcun = a.avcun;
  vqinc1::rdtop = a.rdtop;
  mv.cstsun = a.cstsun;
  mv.cstsop = a.cstsop;
  xqslc2::delnewslc = a.delnewslc;
  xqaal2::doaal = a.doaal;
  xqaal1::aalfil = a.aalfil;
  xqrun1::dumpcuvallstepsunit = a.dumpcuvallstepsunit;
}

void run_setup(MenuSettings& menu, ErrorText& errmes) {
  using namespace jqxqcom1;
  AxsCounts& c = cfg.counts;
  xqtem(mmnst, numst, stelst, stadd, stszub, cfg.el2un, errmes);
  xqpop(c.pgdoeq, c.pgdods, c.pgdowr, vqinc1::pgdsim, c.pgdoud, c.pgdoas, cfg.pgdocp, menu.tneq, menu.tnds,
        menu.tnwr, menu.tnsm, menu.tnud, menu.ceaa, cfg.doud, cfg.echall, menu.svef, menu.tnas, numds, c.numdso,
        c.ndspg, numwr, c.numwro, c.nwrpg, c.numas, c.numaso, c.naspg, numtr, errmes);
  // The run-time sets read the statuses as read, before xqmels reduces them.
  for (std::int32_t s = 1; s <= numst; ++s) stelstorig(s) = stelst(s);
  xqmels(mmnst, numst, stelst, errmes);
  // Both answers start as no, because xqclos is asked only when there is a Command file and the
  // program can simulate. doclos is used again below, for nacfat.
  cfg.doclos = cfg.doshck = false;
  if (cfg.iscmdf && cfg.pgdms) xqclos(cfg.doclos, cfg.doshck, mv.isfnlv, errmes);
  // The debug array is used from index 1. The view starts one element in and has bounds 1..mmdebg,
  // so that its element n is the same option that debg(n) tests.
  xqcsbt(cfg.iscmdf, vqinc1::pgdsim, kqcm::mmcmch, cm_chars(), kqcm::mmcm, cm_starts(), cm_ends(), kqcm::ncm,
         vqinc5::nsubto, xqdebg::mmdebg, FArrayView<const std::int32_t, 1>(xqdebg::debg + 1, {FBounds{1, xqdebg::mmdebg}}), errmes);
  xqsubt1::nsubtoac = vqinc5::nsubto;
  cpch2::flag = ' ';
  // The choice has three cases: n means no, another letter is used as given, and a blank means
  // nothing was asked. A blank becomes f only if there is already a subtotal and cpalsc is on.
  if (cfg.pgdocp && cplog8::flag) {
    const char set = mv.cpapproxassubtotset;
    if (set == 'n') {
      cpch2::flag = ' ';
    } else if (set != ' ') {
      cpch2::flag = set;
    } else if (vqinc5::nsubto >= 1 && mv.cpalsc) {
      cpch2::flag = 'f';
      say("\\\\n (Approximate solution will be first subtotal.)");
    }
  }
  // The approximate run then counts as one more subtotal in both counters. With two subtotals from
  // the Command file and flag f, nsubto and nsubtoac both become 3.
  if (cpch2::flag != ' ') xqsubt1::nsubtoac = ++vqinc5::nsubto;
  // A servant of a model with complementarities does no subtotals. The counts are cleared after
  // the choice above and before mmsbt takes its size from them.
  if (mslave::isslave && vqcomp::numcp > 0) vqinc5::nsubto = xqsubt1::nsubtoac = 0;
  vqinc5::mmsbt = xqsubt1::nsubtoac;
  if (xqrun1::rcpueachact) {
    fmcputime.allocate(std::max(mmnfm, 0));
    vcbscputime.allocate(std::max(mmnvc, 0));
    csudcputime.allocate(std::max(mmncs, 0));
  }
  // Groups of actions that the run leaves out get a count of zero, so that they add nothing to the
  // figures given to jqcdpd. The flags are final only after xqpop.
  if (!c.pgdoeq) c.neqpg = 0;
  if (!c.pgdods) c.ndspg = 0;
  if (!c.pgdowr) c.nwrpg = 0;
  if (!c.pgdoas) c.naspg = 0;
  const std::string_view rule = "\\\\n++++++++++++++++++++++++++++++++++++++++++++++++++";
  if (xqbas1::isxqprog) {
    say(cat_text(rule, "\\\\n This program was written by the KESTRAL program MORVA \\\\n as described in the "
                       "Information file\\\\n '", c.inffil.trimmed(), "'"));
    say("\\\\n This run of the MORVA-generated program");
  } else if (xqbas1::ispaluno) {
    say(cat_text(rule, "\\\\n The instructions for this run of PALUNO were produced\\\\n from the run of MORVA described "
                       "in the Information file\\\\n '", c.inffil.trimmed(), "'"));
    say("\\\\n This run of PALUNO");
  }
  // When there is a closure to do, nacfat is false whatever wrsvi says; otherwise it is the
  // opposite of wrsvi.
  const bool nacfat = cfg.doclos ? false : !xqrun1::wrsvi;
  jqcdpd(0, c.neqpg, c.tnumce, numeq, c.ndspg, c.nwrpg, c.naspg, numtr, c.skpsmd, vqinc1::pgdsim, nacfat, errmes);
  say(rule);
  xqdspi::dspcpn = 1;
  xqdspi::dspcln = 15;
  // Comes last because it hands on the subtotal count and pgdocp, which the steps above settle.
  method_and_files(menu, errmes);
}

// ---------------------------------------------------------------------------------------------
// Post-simulation, master and servant decisions, data files and LOG.

std::array<bool, 3> servant_calculations(std::int32_t nmstsl, std::int32_t& numberslaves, bool debug145) {
  // Element k - 1 answers for multi-step calculation k. numberslaves is changed in place: two
  // servants for two calculations become one, which leaves the master a calculation of its own.
  // nmstsl must lie in 1..3, as it becomes an index.
  std::array<bool, 3> by{};
  if (nmstsl == 2 && numberslaves == 2) {
    numberslaves = 1;
    say(" [Will only use one servant since only doing 2 multi-step calculations.]");
  }
  // A single servant takes the last calculation, or the one before it under debug option 145: with
  // nmstsl 3 that is calculation 3, or 2. Two servants take 2 and 3, or 1 and 2 under the option,
  // so one of three calculations is left to the master.
  if (numberslaves < 2) {
    const std::int32_t k = debug145 && nmstsl >= 2 ? nmstsl - 1 : nmstsl;
    by[static_cast<std::size_t>(k - 1)] = true;
  } else {
    by[debug145 ? 0 : 1] = by[debug145 ? 1 : 2] = true;
  }
  return by;
}

void run_decisions(MenuSettings& menu, ErrorText& errmes) {
  using namespace jqxqcom1;
  AxsCounts& c = cfg.counts;
  const bool sim = vqinc1::pgdsim;
  // Post-simulation statements.
  psimmod1::pgdopostsim = false;
  // One marked statement is enough to bring the post-simulation part into play.
  for (std::int32_t ig = 1; ig <= numig; ++ig)
    if (igpostsim(ig) == "y") psimmod1::pgdopostsim = true;
  if (psimmod1::pgdopostsim) {
    // The order of the two tests decides the message. A program that cannot simulate also has sim
    // false, so it must be caught first to be given the right reason.
    if (!cfg.pgdms) {
      warn("\\\\n %%WARNING. \\\\n    There are no EQUATIONs or UPDATEs so the postsim\\\\n     statements will be ignored.",
           "W-Postsim actions will be ignored (no Eq etc)");
      psimmod1::pgdopostsim = false;
    } else if (!sim) {
      warn("\\\\n %%WARNING. \\\\n    Are not doing a simulation so the postsim\\\\n     statements will be ignored.",
           "W-Postsim actions will be ignored (not doing sim)");
      psimmod1::pgdopostsim = false;
    }
  }
  // From here the two flags differ: pgdopostsim says that the statements exist and count, and the
  // checks below go by it, while dopostsim says whether they will be carried out. The special
  // closure runs clear only the second.
  psimmod1::dopostsim = psimmod1::pgdopostsim;
  if (xqclospluszeros::solnisclosurepluszeros || xqanalpolclosure::analysepolclosure) psimmod1::dopostsim = false;
  if (sim && psimmod1::pgdopostsim && !cfg.doud) {
    say("\\\\n %% Cannot do postsim statements since you are not writing updated data.  [Remove \"nud = yes ;\" from "
        "your Command file if it is there.]");
    stop("E-Must do updated data for postsim statements");
  }
  if (psimmod1::pgdopostsim && xqrun1::usoebc)
    for (std::int32_t s = 1; s <= numst; ++s)
      if (stpostsim(s) == "y") {
        say("\\\\n %% Sorry, you cannot start from Equations and BCV files\\\\n   since there are postsim sets in the "
            "model.\\\\n");
        stop("E-Using Eq,SLC not allowed with postsim sets");
      }
  if (mv.npscommandline) {
    mv.nopostsimprocessing = true;
    say("[Postsim processing suppressed (from command line)]");
  }
  // All three passes are switched on together. Pass 1 can still be turned on further down without
  // any post-simulation statements, for the updated data or the Newton error, and a servant takes
  // its answer from the master.
  if (mv.nopostsimprocessing)
    psimmod1::dopostsim = false;
  else if (psimmod1::dopostsim)
    psimmod1::dopostsimpass1 = psimmod1::dopostsimpass2 = psimmod1::dopostsimpass3 = true;

  // Master decision.
  if (mslave::ismaster) {
    run_frame::ls.mastermuststop = false;
    run_frame::ls.masterjumpsto.clear();
    run_frame::ls.stopreason.clear();
    // Cases where servants have no use or cannot work only clear ismaster, and the run goes on
    // alone. Complementarity settings that a master cannot honour stop the run instead.
    if (!sim) {
      say("\\\\n %% INFORMATION. Ignoring servants statement in Command file since are not doing a simulation.  "
          "[Will not be a master.]");
      mslave::ismaster = false;
    } else if (vqinc5::nmstsl == 1) {
      say("\\\\n %% INFORMATION. Ignoring servants statement in Command file since only doing 1 multi-step "
          "calculation.\\\\n   [Will not be a master.]");
      mslave::ismaster = false;
    } else if (xqmemwf::nzshm || xqmemwf::csshm) {
      say("\\\\n %% INFORMATION. Ignoring servants statement in Command file since are sharing memory. [Will not be a "
          "master.]");
      mslave::ismaster = false;
    } else {
      if (xqrun1::usoebc) stop("E-Cannot be a master since are using existing EQ/BCV files");
      if (vqcomp::numcp > 0) {
        if (!mv.cpalsc) stop("E-Not be master. Are complementarities but not doing approx run");
        if (cplog7::cpskac) stop("E-Not a master. Complementarities but not doing accurate run");
        if (vqinc5::nsubto > 0 && !cplog8::flag) {
          say("\\\\n %% Cannot be a master. There are complementarities and subtotals\\\\n   but you are not doing "
              "subtotals on the approximate run.\\\\n");
          stop("E-When a master, complement subtots must be done on approx run");
        }
      }
      const auto by = servant_calculations(vqinc5::nmstsl, mslave::numberslaves, debg(145));
      // The run's arrays are indexed 1..3 and the answer 0..2. For an answer of false, true, true,
      // entries 2 and 3 are switched on with calculation numbers 2 and 3, and entry 1 gets number
      // 0 for none.
      for (std::int32_t k = 1; k <= 3; ++k) {
        mslave::dokmstslbyslave[static_cast<std::size_t>(k)] = by[static_cast<std::size_t>(k - 1)];
        mslave::slavekmstsl[static_cast<std::size_t>(k)] = by[static_cast<std::size_t>(k - 1)] ? k : 0;
      }
      // The names have to be made before the loop, which reads the work folders. Each folder is
      // created first and claimed afterwards.
      mslave_methods::masterslavefilenames(mv.caller.view(), xqbas1::slnfil.view(), errmes);
      for (std::int32_t k = 1; k <= 3; ++k)
        if (mslave::dokmstslbyslave[static_cast<std::size_t>(k)]) {
          kqmkdir(mslave::slaveworkdir[static_cast<std::size_t>(k)].trimmed(), errmes);
          // Its files are this run's and its servant's until the run removes them: no other run may
          // write or read one meanwhile.
          claim_servants_folder(mslave::slaveworkdir[static_cast<std::size_t>(k)].trimmed());
        }
    }
  }
  // Writing these files needs pass 1 even if post-simulation processing was suppressed, so this
  // comes after that decision.
  if (xqrun1::wrudc) psimmod1::dopostsimpass1 = true;
  // The method, the steps and the accuracy setting are kept as settled here, so that later changes
  // to the working values do not lose them. At most three step counts are copied, the size of the
  // list.
  cpch1::meth0 = vqinc1::method.view();
  vqinc5::dmstsl = vqinc5::nmstsl;
  cpin1::nmsts0 = vqinc5::nmstsl;
  if (sim)
    for (std::int32_t k = 1; k <= std::min(vqinc5::nmstsl, 3); ++k) cpin1::mstsl0_at(k) = vqinc5::mstsl(k);
  cplog4::autac0 = xqrcw1::autacc;
  cfg.autacc_kept = xqrcw1::autacc;
  cfg.ensop_kept = xqlg1::ensop;
  cfg.pnsop_kept = xqlg1::pnsop;
  if (sim) kqwiacs("i", 0, 0, errmes);
  // numig above numigo means that statements were added to the program's own.
  if (numig > c.numigo && xqrun1::usoebc) {
    say("\\\\n Using existing BCV file is not compatible with\\\\n  extra MORVA-like statements on Command file.");
    stop("E-BCV and extra statements not compatible");
  }
  // Newton's method is chosen in the options (NWT) or by the Command file's method.
  if (xqrcw1::autacc)
    xqcaa(menu.usenwt || mv.usenwt, c.lowmem, vqinc1::scshm, c.ndewk, c.ucshm, xqrun1::usoebc, c.extuf, cfg.doud,
          mv.ssl, mv.sup, errmes);

  // Levels results.
  if (dolevl::dolev && sim) {
    // Levels results stay on only if at least one variable has a nonzero vclev and the run does
    // not start from existing files. The message is limited to users who asked for levels and
    // would otherwise have had them.
    bool any = false;
    for (std::int32_t k = 1; k <= numvc && !any; ++k) any = vclev(k) != 0;
    if (!any || xqrun1::usoebc) {
      if (any && mv.dolev)
        say("\\\\n Levels results will not be available since are\\\\n starting from existing Equations and BCV files.");
      dolevl::dolev = false;
    }
  } else if (!sim) {
    // Every run that does not simulate comes through here, whether or not dolev was on, so pgdocp
    // is cleared for all of them.
    dolevl::dolev = false;
    cfg.pgdocp = false;
  }

  // The Newton error term.
  delnewtl::delnewtavailable = false;
  // -1 marks that there is no such variable; it is replaced by the variable's position when the
  // search succeeds.
  delnewti::delnewti = -1;
  bool found = false;
  std::int32_t pos = 0;
  // The search is skipped for a program without equations or variables, and found then stays
  // false. With Newton's method chosen, such a run ends in the stop below; otherwise only the
  // Newton error reports are turned off.
  if (c.pgdoeq && numvc > 0) gicfd("$del_Newton", numvc, TextArrayView(vcnam), 1, numvc, found, pos, errmes);
  if (found) {
    delnewtl::delnewtavailable = true;
    delnewti::delnewti = pos;
    if (newtrptlog::rnwterrend) psimmod1::dopostsimpass1 = true;
  } else if (menu.usenwt) {
    say("\\\\n %% The Newton variable \"$del_Newton\" is not in the model.\\\\n   Did you use option NWT when you ran "
        "MORVA?");
    kqmanref::manreftt("kqd3.7.5", "[See section 7.5 of KQD-3.]", errmes);
    stop("E-Newton variable not found");
  } else {
    newtrptlog::rnwterrinit = newtrptlog::rnwterrsubint = newtrptlog::rnwterrend = newtrptlog::rnwterrall = false;
  }
  // Must follow the two places above that can switch pass 1 on, since the master's answer replaces
  // whatever the servant worked out for itself.
  if (mslave::isslave) psimmod1::dopostsimpass1 = master_postsim_pass1(errmes);

  // Data files.
  cfg.suvfiaskedbyuser = menu.suvfi;
  {
    DataFileSettings& d = cfg.data_files;
    d.pgdoud = c.pgdoud;
    d.pgdowr = c.pgdowr;
    // This is the run's own answer and not the statement file's flag, so a simulation that was
    // switched off is treated as absent.
    d.pgdsim = sim;
    d.doud = cfg.doud;
    d.usoebc = xqrun1::usoebc;
    d.extif = c.extif;
    d.extuf = c.extuf;
    d.ucshm = c.ucshm;
    d.anyinu = c.anyinu;
    d.autacc = xqrcw1::autacc;
    d.nsint = xqrun1::nsint;
    d.nmstsl = vqinc5::nmstsl;
    // Entries beyond the number of calculations are set to zero instead of keeping old values:
    // with nmstsl 2 and steps 4 and 8, the record gets 4, 8 and 0.
    for (std::int32_t k = 1; k <= 3; ++k)
      d.mstsl[static_cast<std::size_t>(k - 1)] = k <= vqinc5::nmstsl ? vqinc5::mstsl(k) : 0;
    d.method = vqinc1::method.view();
    d.prognv = cfg.informativeprognv.view();
    d.suvfi = menu.suvfi;
    d.suvfiaskedbyuser = cfg.suvfiaskedbyuser;
    xqoadf(d, errmes);
    // Every result the Command file names is staged now, but those the run writes only once it has
    // computed: the saved closure's and the information files.
    std::vector<std::pair<std::string, std::string>> later = saved_closure_names(errmes);
    if (xqrun1::wrcli) later.emplace_back(xqrun1::clifil.trim_str(), "");
    if (xqrun1::wrsvi) later.emplace_back(xqrun1::svifil.trim_str(), "");
    if (xqrun1::wrcdi) later.emplace_back(xqrun1::cdifil.trim_str(), "");
    if (xqrun1::wrsmz) later.emplace_back(submatrix_nonzeros_file(), "");
    check_later_results(later, &xqbas1::names_simulation_work_file);
    // The CND work file is made only as the run computes: a result staged under its name is refused now.
    if (vqinc1::pgdsim) refuse_own_file_over_result(xqmemwf::cndwkfil.trimmed());
    // So is a LOG, named before the run knew whether it simulates, under the name of such a work file.
    const std::string_view log = kqbas1_variables::logfil.trimmed();
    if (!mslave::isslave && xqbas1::names_simulation_work_file(log)) refuse_own_file_over_result(log);
    menu.suvfi = d.suvfi;
    cfg.suvfiaskedbyuser = d.suvfiaskedbyuser;
    xqrun1::suifil = d.suifil.view();  // the passes delete the file when it was only temporary
  }
  {
    const std::string_view dspfil = xqbas1::dspfil.trimmed();
    xqntds(xqlg1::dspop, dspfil, static_cast<std::int32_t>(dspfil.size()), errmes);
  }
  xqsnz(mv.caller.view(), menu.use48, xqstmnz::stmnz, xqstmnz::stmnz1, xqstmnz::stmnz2, kqcm::mmcmch, cm_chars(),
        kqcm::mmcm, cm_starts(), cm_ends(), kqcm::ncm, errmes);
  xqirwa(errmes);
  if (c.pgdoeq)
    for (std::int32_t k = 1; k <= numvc; ++k) smnd(k) = "y";
  for (std::int32_t k = 1; k <= numrd; ++k) rdtxor(k).clear();

  // LOG.
  kqseha("off", errmes);
  if (!vqinc1::runtcs) incpar(vcwkst(numvc + 1), simres0::dsmres, "DSMRES", errmes);
  kqtlg(mv.tlogop, mv.kptlog, errmes);
  kqseha("on", errmes);

  // Loop bounds and counters.
  run_frame::ls.nmstps = vqinc5::nmstsl + 1;
  if (!c.pgdoeq || !sim) {
    run_frame::ls.nmstps = 1;
    mv.extrap = false;
  }
  if (xqrun1::nsint >= 2 && (mv.ssl != 'n' || mv.sup != 'n')) {
    say("\\\\n %% Options SSL and SUP are not   allowed when you have more than one subinterval.");
    kqmanref::manreftt("kqd3.7.7.1", "[See section 7.7.1 of KQD-3.]", errmes);
    stop("E-SSL/SUP incompatible with more than one subinterval");
  }
  // Done after the check above on purpose of order: SSL or SUP with several subintervals still
  // stops the run when there is just one calculation, and is quietly turned off only with a single
  // subinterval.
  if (vqinc5::nmstsl == 1) mv.ssl = mv.sup = 'n';
  cfg.szendn = cfg.shdone = false;
  cfg.shactp = {FixedText<2>("1 "), FixedText<2>("1 ")};
  cfg.lsactp = "1 ";
  cfg.shacno = {0, 0};
  cfg.lsacno = 0;
  // Automatic accuracy starts with nothing done and a first step of one subinterval: with nsint 4,
  // both lengths are 0.25. The 1.0 keeps the division in floating point.
  if (xqrcw1::autacc) {
    run_frame::ls.sidone = 0.0;
    run_frame::ls.silen = run_frame::ls.sitot = 1.0 / xqrun1::nsint;
  }
  cfg.csifludexsi_done = cfg.csiflud_done = cfg.formula_setup_done = false;
  // The loops read the run's model flags from their own record.
  run_frame::ls.pgdoeq = c.pgdoeq;
  // Copied only now because pgdocp may still have been cleared above for a run without a
  // simulation. A later change to cfg would not reach the loops.
  run_frame::ls.pgdocp = cfg.pgdocp;
  run_frame::ls.svef = menu.svef;
  xqrun1::ksint = 0;
  xqrun1::ksinta = 0;
}

// Only this module's own settings are reset. The run-wide records that the phases fill in other
// namespaces keep their values from one test to the next.
void reset_for_tests() { cfg = Settings{}; }

}  // namespace run_config
