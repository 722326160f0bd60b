// xqopcf: the option statements in their fixed order, the reader they share, the LOG named in the
// Command file, and the run, display and report statements.
#include "cmf/xqopcf.hpp"

#include <utility>

#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/shared_state.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/cmrdf.hpp"
#include "cmf/kqcm.hpp"
#include "cmf/option_records.hpp"
#include "cmf/xqcmrt.hpp"
#include "cmf/xqopcf_groups.hpp"
#include "env/kqlog_file.hpp"

namespace {
constexpr std::string_view routine = "XQOPCF";
}  // namespace

// ---- the shared reader ------------------------------------------------------------------------

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }

// The lookups pass on the same statement tables and errmes held by the reader, so a caller gives
// only the keyword, the setting and the two messages.
void OptionReader::yes_no(std::string_view keywd, bool& flag, std::string_view ymes, std::string_view nmes) {
  cmpyn(keywd, flag, ymes, nmes, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
}

void OptionReader::yes_no_not(std::string_view keywd, bool& setting, std::string_view ymes, std::string_view nmes) {
  // The setting is turned round before and after the lookup, so it keeps its value if the lookup
  // leaves answer alone. With itref true, answer starts false; "NIR = yes ;" makes it true and
  // itref becomes false.
  bool answer = !setting;
  yes_no(keywd, answer, ymes, nmes);
  setting = !answer;
}

// In the calls here wrdno is the place of the value with the equals sign counted as a word: 3 for
// "EAA = y", 4 for "log file = x", 5 for "report newton errors = a". Use value only when the
// result is true.
bool OptionReader::letter(std::string_view keywd, std::int32_t wrdno, std::string_view opts, char& value) {
  bool found = false;
  cmpsoc(keywd, wrdno, opts, found, value, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  return found;
}

// cmpsc has one result argument for each kind of value. The kind 'c' asks for text, so ival and
// rval only fill the other two places.
bool OptionReader::text(std::string_view keywd, std::int32_t wrdno, std::span<char> value) {
  bool found = false;
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(keywd, 'c', wrdno, found, value, ival, rval, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  return found;
}

bool OptionReader::integer(std::string_view keywd, std::int32_t wrdno, std::int32_t& value) {
  bool found = false;
  FixedText<1> cval;
  float rval = 0.0f;
  std::int32_t ival = 0;
  cmpsc(keywd, 'i', wrdno, found, text_out(cval), ival, rval, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  // The number goes through a local, so the caller's value changes only when the statement is
  // present.
  if (found) value = ival;
  return found;
}

bool OptionReader::real(std::string_view keywd, std::int32_t wrdno, float& value) {
  bool found = false;
  FixedText<1> cval;
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(keywd, 'r', wrdno, found, text_out(cval), ival, rval, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (found) value = rval;
  return found;
}

std::int32_t OptionReader::next(std::string_view keywrd) {
  std::int32_t number = 0;
  cmgnck(keywrd, number, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  return number;
}

// Uses cmrtok and cmroot, which xqopcf fills through xqcmrt, so it must not be called before that.
// The name is changed in place.
void OptionReader::replace_cmf(std::span<char> name) { kqreps("cmf", cmrtok, cmroot.trimmed(), name, errmes); }

// Stops with errmes as it stands, so the caller has to explain the problem to the user with say
// first. fail and internal set the text themselves.
void OptionReader::bad_input() { termination::error_stop(routine, errmes.view(), termination::inp_non_recov_err_id); }

void OptionReader::fail(std::string_view text) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::user_err_id);
}

// Differs from fail in the kind of stop: prog_err_id marks an error of the program, user_err_id
// one in the user's input.
void OptionReader::internal(std::string_view text) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// The value and its allowed range go to the terminal only; the error text that stops the run names
// just the statement.
void OptionReader::out_of_range(std::string_view statement, std::string_view value, std::string_view range) {
  kq_output::kq_to_out('t', 0, "\\\\n %% The value ", value, " in the statement \"", statement,
                       " ;\" is out of range:\\\\n    it must be ", range, ".");
  fail(cat_text("E-Value out of range in \"", statement, "\" statement"));
}

// ---- the LOG named in the Command file --------------------------------------------------------

void log_statements(OptionReader& r, CommandFileOptions& s, std::string_view prognv) {
  ErrorText& errmes = r.errmes;
  // Read into locals, so that a LOG named on the command line keeps its name when neither is given.
  FixedText<512> file_name;
  FixedText<512> only_name;
  // Both statements are looked up before a choice is made, because finding the two together is an
  // error and neither takes precedence.
  const bool file_found = r.text("log file", 4, text_out(file_name));
  const bool only_found = r.text("log only", 4, text_out(only_name));
  if (file_found && only_found) {
    say("\\\\n \"LOG FILE =\" and \"LOG ONLY =\" cannot both occur.");
    r.bad_input();
    return;
  }
  // 'b' writes to the LOG and the terminal, 'l' to the LOG only. The same letter later selects the
  // messages and is passed to kqslog.
  char channel = 'b';
  FixedText<512> name;
  // A servant uses the name it was given, whatever its Command file says, and channel stays 'b'
  // even if "log only" was found.
  if (mslave::isslave) {
    name = mslave::thisslavelogfile.view();
  } else if (file_found) {
    name = file_name.view();
  } else if (only_found) {
    channel = 'l';
    name = only_name.view();
  } else {
    return;
  }
  char logch = 'n';
  std::int32_t logun = 0;
  kqlog(logch, logun, errmes);
  // logch stays 'n' when no LOG is open. An open LOG is accepted only if it is the temporary one,
  // which tlogop marks, since that one can be copied into the named file.
  if (!s.tlogop && logch != 'n') {
    say("\\\\n %% LOG file command invalid since a log file is already open..");
    r.fail("E-Log command invalid");
    return;
  }
  std::int32_t unit = 0;
  kquni2("new", unit, "LOGUN ", errmes);
  say(channel == 'b' ? "\\\\n (Writing output to log file, and also to the terminal.)"
                     : "\\\\n (Writing output to log file only.)");
  // The substitution comes before the test for "yes", so the test sees the name in its final form.
  r.replace_cmf(text_out(name));
  bool is_yes = false;
  icceq2(name.view(), "yes", is_yes, errmes);
  // Here "yes" is not a file name but a request for the Command file's own name: a root of "sim"
  // gives "sim.log". This works only when cmrtok says a root was found. A servant's name is taken
  // literally.
  if (!mslave::isslave && is_yes) {
    if (r.cmrtok) {
      name = cat_text(r.cmroot.trimmed(), ".log");
    } else {
      // The message quotes the statement the user wrote, which channel still tells apart.
      const std::string_view statement = channel == 'b' ? "log file = yes ;" : "log only = yes ;";
      kq_output::kq_to_out('t', 0, "\\\\n %% \"", statement,
                           "\" statement not allowed\\\\n    because Command file name does not end with \".CMF\".");
      r.fail("E-\"Log=yes\" problem");
      return;
    }
  }
  kqbas1_variables::logfil = name.view();
  // The LOG named here is to take over the temporary LOG: a run stopped before it does (the name
  // refused, or another run's) leaves neither.
  if (s.tlogop) termination_types::register_work_file(kqlog_file::temporary_log_name());
  // The LOG is claimed for the run (another run that writes the name stops this one here), written
  // under a temporary name and takes its name at the end of the run. A servant's LOG belongs to its
  // master's protocol.
  if (!mslave::isslave) kqlog_file::stage_named_log(name.view());
  bool openok = false;
  opflpn(unit, name.view(), "nwk", "formatted", openok, errmes);
  if (!openok) {
    r.fail("E-Unable to open log file");
    return;
  }
  // outch is a view of the local channel, not a copy, so channel must keep its value until kqslog
  // has been called.
  const std::string_view outch(&channel, 1);
  if (s.tlogop) {
    // Kept by a run that fails from here on; listed until the copy into the LOG deletes it (taken off
    // the list here, a signal during the copy left it for good).
    termination_types::release_work_file(kqlog_file::temporary_log_name());
    // The earlier output is copied into the new file before kqslog switches to it, so the LOG
    // begins with what the run has already reported.
    kqplog(unit, errmes);
    s.tlogop = false;
    kqslog(true, unit, outch, errmes);
  } else {
    // With no temporary LOG there is nothing to copy, so the file is switched to first and then
    // given its heading.
    kqslog(true, unit, outch, errmes);
    kq_output::kq_to_out('f', unit, log_heading(prognv, errmes));
  }
  s.tlogop = false;
}

// ---- run, display and report statements -------------------------------------------------------

namespace {

// The member pointer lets one table drive different settings. ymes belongs to the answer yes, not
// to a true setting: "NRP = yes ;" goes with "Not reusing pivots" although rupiv becomes false.
struct YesNo {
  std::string_view keyword;
  bool CommandFileOptions::*setting;
  bool opposite;  // the setting is the opposite of the answer
  std::string_view ymes, nmes;
};

// The statements are looked up in table order, whatever their order in the Command file.
void yes_no_table(OptionReader& r, CommandFileOptions& s, std::initializer_list<YesNo> table) {
  for (const YesNo& y : table) {
    if (y.opposite)
      r.yes_no_not(y.keyword, s.*y.setting, y.ymes, y.nmes);
    else
      r.yes_no(y.keyword, s.*y.setting, y.ymes, y.nmes);
  }
}

void simulation_statement(OptionReader& r, CommandFileOptions& s) {
  char v = ' ';
  // Without the statement nothing changes. The letters 'a' and 'p' set their global flags but
  // leave tnsm as it was; only 'y' and 'n' change it. 'p' is handled by the default branch.
  if (!r.letter("simulation", 3, "ynap", v)) return;
  switch (v) {
    case 'y':
      say("\\\\n (Doing a simulation.)");
      s.tnsm = false;
      break;
    case 'n':
      say("\\\\n (Not doing a simulation.)");
      s.tnsm = true;
      break;
    case 'a':
      xqclospluszeros::solnisclosurepluszeros = true;
      say("\\\\n (Creating SLC and SL4 files for closure analysis.)");
      break;
    default:
      xqanalpolclosure::analysepolclosure = true;
      say("\\\\n (Creating SLC and SL4 files for analysis of Policy closure.)");
      break;
  }
}

void cpu_statement(OptionReader& r, CommandFileOptions& s) {
  FixedText<32> word;
  if (!r.text("CPU =", 3, text_out(word))) return;
  // The word is put in lower case first, because the comparisons below are with lower-case words.
  jqtrcs(text_out(word), "LOWER", r.errmes);
  const std::string_view w = word.trimmed();
  bool set_here = false;
  if (w == "yes" || w == "ye" || w == "y") {
    s.rcpu = set_here = true;
  } else if (w == "no" || w == "n") {
    // set_here stays false, so the message that CPU times are reported is not given for "no".
    s.rcpu = false;
  } else if (w == "each-action" || w == "each-act" || (!w.empty() && w[0] == 'e')) {
    xqrun1::rcpueachact = true;
    s.rcpu = set_here = true;
  } else {
    // An empty word is shown as one blank between the quotes.
    r.fail(cat_text("E-Unexpected word \"", w.empty() ? std::string_view(" ") : w,
                    "\" after \"CPU =\" in Command file"));
    return;
  }
  if (set_here) say(" [Reporting CPU times]");
  if (!w.empty() && w[0] == 'n') say(" [Not reporting CPU times]");
  if (xqrun1::rcpueachact) say(" [Reporting CPU times for each action]");
}

// The answer is not looked at: "NSC = no ;" is refused just as "NSC = yes ;" is. The help routine
// xqhop stops in the same way and quotes the same section.
void refused_statements(OptionReader& r) {
  FixedText<32> word;
  const bool nsc = r.text("nsc =", 3, text_out(word));
  const bool nse = r.text("nse =", 3, text_out(word));
  if (!nsc && !nse) return;
  say("\\\\n %% The statements \"NSC = yes|no ;\" and \"NSE = yes|no ;\"\\\\n  are no longer available.");
  base_hooks::manreftt("kqd3.14.4", "[See section 14.4 of KQD-3.]", r.errmes);
  r.fail("E-NSC/NSE statements no longer available");
}

void assertions_statement(OptionReader& r, CommandFileOptions& s) {
  char v = ' ';
  if (!r.letter("assertions =", 3, "ywn", v)) {
    // With no statement the letter is derived from tnas, so NAS must already have been read. With
    // a statement the letter wins: "NAS = yes ;" together with "assertions = w ;" ends with tnas
    // false and doasch 'w'.
    xqbas1::doasch = s.tnas ? 'n' : 'y';
    return;
  }
  xqbas1::doasch = v;
  switch (v) {
    case 'y':
      s.tnas = false;
      say("(Assertion failures will be treated as fatal.)");
      break;
    case 'w':
      s.tnas = false;
      say("(Will only warn about assertion failures.)");
      break;
    default:
      s.tnas = true;
      say("(Will ignore any assertion failures.)");
      break;
  }
}

void display_sizes(OptionReader& r, CommandFileOptions& s) {
  std::int32_t n = 0;
  if (r.integer("display width =", 4, n)) {
    // Both ends are allowed: 70 and 200 pass, 69 and 201 do not. A size is stored only after its
    // check, and the first bad one skips the sizes after it.
    if (n < 70 || n > 200) {
      say("\\\\n %% Display width must be between 70 and 200.");
      return r.bad_input();
    }
    s.dsppw = n;
    kq_output::kq_to_out('t', 0, "\\\\n (Display file width set to ", decimal_text(n), ".)");
  }
  if (r.integer("display length =", 4, n)) {
    if (n < 20) {
      say("\\\\n %% Display length must be at least 20.");
      return r.bad_input();
    }
    s.dsppl = n;
    kq_output::kq_to_out('t', 0, "\\\\n (Display file length set to ", decimal_text(n), ".)");
  }
  if (r.integer("display decimals =", 4, n)) {
    if (n < 0 || n > 10) {
      say("\\\\n %% Display decimals must be between 0 and 10.");
      return r.bad_input();
    }
    s.dspdec = n;
    kq_output::kq_to_out('t', 0, "\\\\n (", decimal_text(n), " figures after decimal place in display files.)");
  }
}

void newton_reports(OptionReader& r) {
  float v = 0.0f;
  if (r.real("report newton min_error =", 5, v)) {
    newtr::nwtres = v;
    // Giving a threshold also turns on the report at the start; the letter read below can still
    // turn it off.
    newtrptlog::rnwterrinit = true;
    kq_output::kq_to_out('t', 0, "(Will only report equations where Newton residual exceeds ",
                         m_str::str_from_re(v).view(), ".)");
  }
  char c = ' ';
  if (!r.letter("report newton errors =", 5, "ifsan", c)) return;
  using namespace newtrptlog;
  // The letters build on one another: 'f' adds the end of the simulation to the start, 's' adds
  // the subintervals and 'a' adds everything. They only switch flags on, so 'i' leaves the others
  // as they were; 'n' clears all four.
  switch (c) {
    case 'i':
      rnwterrinit = true;
      say("(Report Newton errors at the start)");
      break;
    case 'f':
      rnwterrinit = rnwterrend = true;
      say("(Report Newton errors after the simulation)");
      break;
    case 's':
      rnwterrinit = rnwterrsubint = rnwterrend = true;
      say("(Report Newton errors after each subinterval)");
      break;
    case 'a':
      rnwterrinit = rnwterrsubint = rnwterrend = rnwterrall = true;
      say("(Report Newton errors at all stages)");
      break;
    default:
      rnwterrinit = rnwterrsubint = rnwterrend = rnwterrall = false;
      say("(Do not report Newton errors)");
      break;
  }
}

void information_files(OptionReader& r, CommandFileOptions& s) {
  const struct {
    std::string_view keyword;
    std::int32_t word;
    bool CommandFileOptions::*flag;
    FixedText<512> CommandFileOptions::*name;
  } files[] = {
      {"closure information file =", 5, &CommandFileOptions::wrcli, &CommandFileOptions::clifil},
      {"SVI file =", 4, &CommandFileOptions::wrsvi, &CommandFileOptions::svifil},
      {"condensation information file =", 5, &CommandFileOptions::wrcdi, &CommandFileOptions::cdifil},
      {"submatrix nonzeros information file =", 6, &CommandFileOptions::wrsmz, &CommandFileOptions::smzfil},
  };
  for (const auto& f : files) {
    // The flag takes the result of the lookup directly, so a missing statement sets it to false
    // even if it was true before.
    s.*f.flag = r.text(f.keyword, f.word, text_out(s.*f.name));
    r.replace_cmf(text_out(s.*f.name));
  }
}

}  // namespace

// The order of the calls matters where a later statement refines an earlier one: NAS comes before
// the assertions statement and NWT before the Newton reports.
void run_statements(OptionReader& r, CommandFileOptions& s) {
  using O = CommandFileOptions;
  simulation_statement(r, s);
  r.yes_no_not("NIR", s.itref, "Not doing iterative refinement of solutions",
               "Doing iterative refinement of solutions");
  cpu_statement(r, s);
  refused_statements(r);
  char v = ' ';
  // v is reused for the other one-letter statements below, so its value counts only inside the
  // test that found it.
  if (r.letter("EAA", 3, "yn", v)) {
    s.ceaa = v;
    say(v == 'y' ? "\\\\n (Echoing all activity.)" : "\\\\n (Not echoing all activity.)");
  }
  yes_no_table(r, s,
               {{"NRP", &O::rupiv, true, "Not reusing pivots", "Reusing pivots"},
                {"NWE", &O::wrnens, true, "Not warning how well equations are solved",
                 "Warning how well equations are solved"},
                {"IZ1", &O::kzc1, true, "Ignoring zero coefficients on step 1",
                 "Not ignoring zero coefficients on step 1"},
                {"KZ2", &O::kzc2, false, "Keeping zero coefficients on steps 2,3 etc",
                 "Not keeping zero coefficients on steps 2,3 etc"},
                {"DWS", &O::wtalls, false, "Doing displays and writes to terminal at all steps",
                 "Not doing displays and writes to terminal at all steps"}});
  // DWS covers displays as well as terminal writes. The copy is made whether or not the statement
  // is present, so dsalls always ends equal to wtalls.
  s.dsalls = s.wtalls;
  // Starts from the present order, so a missing TWC can keep it. A value of wtmo other than "col"
  // counts as row order and is written back as "row".
  bool column_order = s.wtmo == "col";
  r.yes_no("TWC", column_order, "Writes to the terminal will be in column order",
           "Writes to the terminal will be in row order");
  s.wtmo = column_order ? "col" : "row";
  yes_no_table(r, s,
               {{"NEQ", &O::tneq, false, "Doing no equations", "Doing equations"},
                {"NDS", &O::tnds, false, "Doing no displays", "Doing displays"},
                {"NWR", &O::tnwr, false, "Doing no writes", "Doing writes"},
                {"NUD", &O::tnud, false, "Not doing the final updates", "Doing the final updates"},
                {"NAS", &O::tnas, false, "Doing no assertions", "Doing assertions"}});
  assertions_statement(r, s);
  std::int32_t n = 0;
  if (r.integer("RQF =", 3, n)) {
    s.reqf = n;
    kq_output::kq_to_out('t', 0, "\\\\n (Requiring ", decimal_text(n), " figures accuracy.)");
  }
  display_sizes(r, s);
  yes_no_table(r, s,
               {{"DPN", &O::dspanp, true, "New page will be started on display file only when needed",
                 "New page will be started on display file for each coefficient"},
                {"D1C", &O::d1drow, true, "Will display 1-dimensional arrays as columns",
                 "Will display 1-dimensional arrays as rows"},
                {"DOI", &O::dspoim, false, "\"Identical\" row messages will be suppressed in displays",
                 "\"Identical\" row messages will be shown in displays"},
                {"NEL", &O::neltx, false, "No element labels will be written on text files",
                 "Element labels will be written on text files"},
                {"NWT", &O::nwtyes, false, "Using Newtons method", "Not using Newtons method"}});
  // Only a true nwtyes acts here: it turns on the three flags together, while a false one leaves
  // them as they are.
  if (s.nwtyes) newtrptlog::rnwterrinit = s.usenwt = s.nwtask = true;
  r.yes_no("SUI", s.suvfi, "Saving updated formula(initial) data", "Not saving updated formula(initial) data");
  newton_reports(r);
  if (r.letter("SSL", 3, "aln", v)) s.tssl = v;
  if (r.letter("SUP", 3, "aln", v)) s.tsup = v;
  yes_no_table(r, s,
               {{"Statements to shock variable with none exogenous are ok", &O::sh0xok, false,
                 "\"Shock <x> = select from ..\" ok even if <x> has none exogenous",
                 "\"Shock <x> = select from ..\" not ok if <x> has none exogenous"},
                {"levels results", &O::dolev, false, "Will put levels results on Solution file",
                 "Will not put levels results on Solution file"}});
  information_files(r, s);
}

// ---- the routine ------------------------------------------------------------------------------

void xqopcf(std::string_view caller, CommandFileOptions& s, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm,
            CmStarts cmst, CmEnds cmen, std::int32_t ncm, std::string_view prognv, ErrorText& errmes) {
  kq_callinfo::Frame frame(routine);
  OptionReader r{mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes, false, {}};
  const std::string_view who = trim_right(caller);
  // Only these two callers are accepted. Others end in a program error, since the name comes from
  // the calling code and not from the user.
  if (who != "xq" && who != "vq") {
    r.internal("E-Unexpected CALLER");
    return;
  }
  std::int32_t lcmroot = 0;
  // The root has to be known before any statement is read, because the LOG name and the
  // information file names may be built from it.
  xqcmrt(r.cmrtok, text_out(r.cmroot), lcmroot, errmes);
  // The LOG comes first so that the messages of the statements after it are given when the LOG is
  // already in use.
  log_statements(r, s, prognv);
  run_statements(r, s);
  reading_check_statements(r, s);
  solver_statements(r, who, s);
  arithmetic_statements(r, s);
}

// Supplies the statement tables held in kqcm. std::as_const selects the const form of view() for
// cmch and cmen.
void xqopcf(std::string_view caller, CommandFileOptions& s, std::string_view prognv, ErrorText& errmes) {
  xqopcf(caller, s, kqcm::mmcmch, std::as_const(kqcm::cmch).view(), kqcm::mmcm, kqcm::cmst.view(),
         std::as_const(kqcm::cmen).view(), kqcm::ncm, prognv, errmes);
}
