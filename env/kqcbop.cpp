// Basic program options: the command-line options, the options menu, the single options and their
// file dialogues, the option table and the debug switches.
#include "env/kqcbop.hpp"

#include <algorithm>
#include <span>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_files_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/fio/fio.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "env/kqanswers.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "env/kqfile_dialogue.hpp"
#include "env/kqhop.hpp"
#include "base/run/kqinc2.hpp"
#include "env/kqlog_file.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/kqbuild.hpp"

namespace {

kqcbop_state::OptionUnits option_units;

constexpr std::string_view basic_codes[16] = {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg",
                                              "dro", "dre", "sh2", "rh2", "sh3", "rh3", "whs", "esh"};

bool interactive(const BasicOptionState& st) { return !st.tbat && st.tsti == 'n'; }

// Bad input that cannot be asked again ends the run (error_stop returns while REC is on).
void non_recoverable(ErrorText& errmes) {
  termination::error_stop("KQPBOP", errmes.view(), termination::inp_non_recov_err_id);
}

// Refusing an option: interactively only the message; in batch or from a Stored-input file the
// text (when there is one) is written and the run ends as bad input that cannot be asked again.
void refuse(BasicOptionState& st, std::string_view message, std::string_view text, ErrorText& errmes) {
  st.mes = message;
  if (interactive(st)) return;
  if (!text.empty()) kq_output::kq_to_out_1('t', 0, text);
  non_recoverable(errmes);
}

// A file name field for opfile, as long as the run-wide name fields.
using NameField = kqbas1_variables::FileName;
std::span<char> field(NameField& f) { return std::span<char>(f.data(), f.size()); }

// The [B]/[L] question: output to both the terminal and the LOG, or the LOG only.
char ask_log_channel(ErrorText& errmes) {
  kq_output::kq_to_out_1('t', 0,
                         " Do you want output to go both to the terminal and the log file   [B]  or just to the log "
                         "file  [L]?  ([B] is the default)");
  char answer = ' ';
  ansck(answer, "bl ", errmes);
  return answer == 'l' ? 'l' : 'b';
}

// Closes and deletes the file on unit, and returns the unit.
void close_delete(std::int32_t& unit, ErrorText& errmes) {
  if (unit == 0) return;
  clseq(unit, "delete", errmes);
  kqunit("end", unit, errmes);
  unit = 0;
}

// The LOG option turned on.
void log_on(BasicOptionState& st, std::string_view prognv, ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (st.tlog) {
    kq_output::kq_to_out_1('t', 0, " There is already a log file in use.");
    refuse(st, "(Not sending output to a log file)", "", errmes);
    return;
  }
  char channel = 'b';
  if (st.tsti != 'n' || st.tsif || st.tbat) {
    if (logcml) {
      channel = 'b';
    } else if (loncml) {
      channel = 'l';
    } else {
      bool isrec = false;
      kqrec(isrec, errmes);
      kqsrec(false, errmes);
      channel = ask_log_channel(errmes);
      kqsrec(isrec, errmes);
    }
  } else {
    channel = loncml ? 'l' : 'b';
  }
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  bool openok = false;
  if (logcml || loncml) {
    kq_output::kq_to_out('t', 0, "\\\\n (Opening log file '", logfil.trimmed(), "')");
    // Written under a temporary name until the end of the run, as the LOG the Command file names, so
    // that a file of its name stays whole until then (and is kept when it is an input of the run).
    // The temporary LOG is one of the run's work files meanwhile, as for the Command file's LOG
    // statement, so that a LOG named as it (-log kqxx1.log) is refused, not opened over it.
    const bool guard_temporary = st.tlogop && kqlog_file::temporary_log_in_use();
    if (guard_temporary) termination_types::register_work_file(kqlog_file::temporary_log_name());
    kqlog_file::stage_named_log(logfil.view());
    if (guard_temporary) termination_types::release_work_file(kqlog_file::temporary_log_name());
    opflpn(unit, logfil.view(), "nwk", "formatted", openok, errmes);
  } else {
    kq_output::kq_to_out_1('t', 0, "\\\\n FILE TO WRITE OUTPUT TO");
    opfile(unit, "nwk", "formatted", field(logfil), openok, errmes);
  }
  if (!openok) {
    kqunit("end", unit, errmes);
    // A run that cannot ask again ends here, saying why: the stop of bad input that cannot be asked
    // again would only say "Unexpected input".
    if ((logcml || loncml) && !interactive(st)) {
      errmes = "E-Cannot open the LOG file named on the command line";
      termination::error_stop("KQPBOP", errmes.view(), termination::user_err_id);
      return;
    }
    refuse(st, "(Not sending output to a log file)", "", errmes);
    return;
  }
  option_units.log = unit;
  st.tlog = true;
  st.mes = channel == 'b' ? "Sending output to a log file (and the terminal)" : "Sending output just to a log file";
  if (st.tlogop) {
    kqplog(unit, errmes);
    st.tlogop = false;
    kqslog(true, unit, std::string(1, channel), errmes);
  } else {
    kqslog(true, unit, std::string(1, channel), errmes);
    kq_output::kq_to_out('f', unit, log_heading(prognv, errmes));
  }
}

// The LOG option turned off.
void log_off(BasicOptionState& st, ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (logcml || loncml) {
    st.mes = "Cannot turn off since -LOG or -LON was on command line";
    return;
  }
  st.tlog = false;
  st.mes = "Not sending output to a log file";
  if (option_units.log != 0) {
    kqslog(false, 0, "n", errmes);
    close_delete(option_units.log, errmes);
  }
}

// The STI (code 'u') or ASI (code 'a') option turned on.
void stored_input_on(char code, BasicOptionState& st, ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (st.tsti != 'n') {
    kq_output::kq_to_out_1('t', 0, " Input is already being taken from a Stored-input file.");
    non_recoverable(errmes);
    return;
  }
  char channel = 'b';
  if (code == 'u' && st.tlog) channel = sticml ? (loncml ? 'l' : 'b') : ask_log_channel(errmes);
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  if (!sticml) kq_output::kq_to_out_1('t', 0, "\\\\n STORED-INPUT FILE TO USE");
  kqseci(false, errmes);
  bool openok = false;
  if (code == 'u') {
    if (sticml) {
      kq_output::kq_to_out('t', 0, "\\\\n (Opening Stored-input file '", stifil.trimmed(), "')");
      opflpn(unit, stifil.view(), "old", "formatted", openok, errmes);
    } else {
      opfile(unit, "old", "formatted", field(stifil), openok, errmes);
    }
  } else {
    kqunit("w512", unit, errmes);
    opfile(unit, "wro", "formatted", field(stifil), openok, errmes);
  }
  kqseci(true, errmes);
  if (!openok) {
    if (st.tbat) non_recoverable(errmes);
    kqunit("end", unit, errmes);
    st.mes = "(Not taking inputs from a Stored-input file)";
    return;
  }
  // An input of the run, as the Command file is: it reads the answers while it goes on (and adds to
  // an incomplete one in place), so no result of the run may take its name, nor another run write
  // it meanwhile (nor this run read it while another writes it).
  fio::protect_input(stifil.trimmed());
  claim_input_file(stifil.trimmed());
  st.tsti = code;
  if (code == 'u' && st.tlog) kqslog(true, option_units.log, std::string(1, channel), errmes);
  if (code == 'a' && st.tsif) {
    st.tsif = false;
    close_delete(option_units.sif, errmes);
    kqssif(false, 0, errmes);
  }
  option_units.sti = unit;
  kqssti(st.tsti, unit, errmes);
  st.tbat = true;
  kqsrec(false, errmes);
  st.mes = code == 'u' ? "Taking inputs from a Stored-input file" : "Adding to incomplete Stored-input file";
}

// The SIF option turned on: a new store-inputs file that begins with the batch option.
void sif_on(BasicOptionState& st, ErrorText& errmes) {
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  kqunit("w512", unit, errmes);
  kq_output::kq_to_out_1('t', 0, "\\\\n FILE TO STORE INPUTS ON");
  NameField name;
  bool openok = false;
  opfile(unit, "nwk", "formatted", field(name), openok, errmes);
  if (!openok) {
    kqunit("end", unit, errmes);
    refuse(st, "(Not storing inputs on a file)", "", errmes);
    return;
  }
  // Written while the run goes on: another run may not write it too, nor read it half written.
  claim_result_file(name.trimmed());
  st.tsif = true;
  option_units.sif = unit;
  kqssif(true, unit, errmes);
  st.tbat = true;
  kqsrec(false, errmes);
  kq_output::kq_to_out('f', unit, "bat  !  This runs the program in \"batch\" mode");
  st.mes = "Storing inputs on a file";
}

// The RPT option turned on: a new report file with its first lines.
void rpt_on(BasicOptionState& st, ErrorText& errmes) {
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (isrpt) {
    st.mes = "Is already a report file open";
    return;
  }
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  kqunit("w612", unit, errmes);
  kq_output::kq_to_out_1('t', 0, "\\\\n FILE TO WRITE REPORTS TO");
  NameField name;
  bool openok = false;
  opfile(unit, "nwk", "formatted", field(name), openok, errmes);
  if (!openok) {
    kqunit("end", unit, errmes);
    st.mes = "(Not writing a report file)";
    return;
  }
  st.trpt = true;
  kq_output::kq_to_out('f', unit, "[Result]");
  kqsrpt(true, unit, errmes);
  FixedText<70> release;
  relinf(std::span<char>(release.data(), release.size()), errmes);
  if (kqruni::kqrcni[14] > 0) kq_output::kq_to_out('f', unit, "KQVer Large = ", decimal_text(kqruni::kqrcni[14]));
  std::int32_t prveri = 0;
  kqpvi(prveri);
  if (prveri > 0) kq_output::kq_to_out('f', unit, "PRVer Integer = ", decimal_text(prveri));
  FixedText<6> compiler;
  kqccmp(std::span<char>(compiler.data(), compiler.size()), errmes);
  kq_output::kq_to_out('f', unit, "Compiler = ", compiler.trimmed());
  st.mes = "Writing a report file";
}

void rpt_off(BasicOptionState& st, ErrorText& errmes) {
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (isrpt) {
    kqsrpt(false, 0, errmes);
    close_delete(rptun, errmes);
  }
  st.trpt = false;
  st.mes = "Not writing a Report file";
}

// DRO (which 'o') or DRE ('e'): a file to delete at the end of a run without or with errors.
void delete_file_on(char which, BasicOptionState& st, ErrorText& errmes) {
  bool chosen = false;
  std::int32_t unit = 0;
  NameField name;
  kqdfro(which == 'o' ? "?o" : "?e", chosen, unit, field(name), errmes);
  if (chosen) {
    st.mes = which == 'o' ? "DRO already chosen" : "DRE already chosen";
    return;
  }
  kqunit("new", unit, errmes);
  kq_output::kq_to_out_1('t', 0, "\\\\n FILE TO DELETE IF RUN OK");
  bool openok = false;
  opfile(unit, "wro", "formatted", field(name), openok, errmes);
  if (!openok) {
    kqunit("end", unit, errmes);
    st.mes = "(Could not open file to delete)";
    return;
  }
  st.mes = which == 'o' ? "Deleting specified file if run ok" : "Deleting specified file if run with errors";
  bool on = true;
  kqdfro(which == 'o' ? "so" : "se", on, unit, field(name), errmes);
}

// SH2 / SH3: when to write header arrays of version 2 / 3.
void ask_header_version(char version, BasicOptionState& st, ErrorText& errmes) {
  const std::string v(1, version);
  kq_output::kq_to_out('t', 0, "\\\\n Enter N if never write V", v, " arrays, \\\\n enter A if always write V", v,
                       " arrays, or \\\\n enter Y (the default) if write V", v, " arrays if needed.");
  char answer = ' ';
  ansck(answer, "nay ", errmes);
  if (answer == ' ') answer = 'y';
  (version == '2' ? kqbas1_variables::writehav2char : kqbas1_variables::writehav3char) = answer;
  st.mes = cat_text("Set WriteHAV", v, "Char=", std::string_view(&answer, 1));
}

// RH2 / RH3: when header arrays of version 2 / 3 are written.
void report_header_version(char version, BasicOptionState& st) {
  const char setting = version == '2' ? kqbas1_variables::writehav2char : kqbas1_variables::writehav3char;
  const std::string v(1, version);
  if (setting == 'n') st.mes = cat_text("Never writing V", v, " header arrays");
  if (setting == 'a') st.mes = cat_text("Always writing V", v, " header arrays");
  if (setting == 'y') st.mes = cat_text("Only writing V", v, " header arrays if needed");
}

}  // namespace

namespace kqcbop_state {
OptionUnits& units() { return option_units; }
void reset_for_tests() {
  option_units = OptionUnits{};
  std::fill(std::begin(xqdebg::debg), std::end(xqdebg::debg), 0);
}
}  // namespace kqcbop_state

void kqbop(std::string_view curopt, bool& isbop, ErrorText&) {
  kq_callinfo::Frame frame("KQBOP");
  const std::string_view c = curopt.substr(0, std::min<std::size_t>(3, curopt.size()));
  isbop = std::find(std::begin(basic_codes), std::end(basic_codes), c) != std::end(basic_codes);
}

void kqpbop(char onoff, std::string_view curopt, BasicOptionState& st, std::string_view prognv, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQPBOP");
  if (onoff != '+' && onoff != '-') {
    errmes = "E-Unexpcted ONOFF";
    termination::error_stop("KQPBOP", errmes.view(), termination::prog_err_id);
    return;
  }
  const bool on = onoff == '+';
  const std::string_view code = curopt.substr(0, std::min<std::size_t>(3, curopt.size()));
  if (code == "bat") {
    st.tbat = on;
    st.mes = on ? "Running in batch" : "Not running in batch";
  } else if (code == "bpr") {
    st.tbpr = on;
    st.mes = on ? "Brief prompts" : "Full prompts";
  } else if (code == "sti" || code == "asi") {
    const bool sti = code == "sti";
    if (on) {
      stored_input_on(sti ? 'u' : 'a', st, errmes);
    } else if (st.tsti == 'n') {
      st.mes = sti ? "Not taking inputs from a Stored-input file" : "Not adding to an incomplete Stored-input file";
    } else {
      // Never interactive here (a Stored-input file is in use), so this always ends the run.
      refuse(st, sti ? "Cannot turn off Stored-input file input." : "Cannot turn off adding to Stored-input file.",
             sti ? "\\\\n Cannot turn off Stored-input file input." : "\\\\n Cannot turn off adding to Stored-input file.",
             errmes);
    }
  } else if (code == "sif") {
    if (on) {
      sif_on(st, errmes);
    } else {
      st.tsif = false;
      st.mes = "Not storing inputs on a file";
      if (option_units.sif != 0) {
        close_delete(option_units.sif, errmes);
        kqssif(false, 0, errmes);
      }
    }
  } else if (code == "log") {
    if (on) {
      log_on(st, prognv, errmes);
    } else {
      log_off(st, errmes);
    }
  } else if (code == "rpt") {
    if (on) {
      rpt_on(st, errmes);
    } else {
      rpt_off(st, errmes);
    }
  } else if (code == "klg") {
    st.kptlog = on;
    st.mes = on ? "Keeping temporary log file" : "Not keeping temporary log file";
  } else if ((code == "dro" || code == "dre") && on) {
    delete_file_on(code == "dro" ? 'o' : 'e', st, errmes);
  } else if ((code == "sh2" || code == "sh3") && on) {
    ask_header_version(code[2], st, errmes);
  } else if ((code == "rh2" || code == "rh3") && on) {
    report_header_version(code[2], st);
  } else if (code == "whs") {
    kqbas1_variables::writesparseha = on;
    st.mes = on ? "Writing Header Arrays in sparse format" : "Not writing Header Arrays in sparse format";
  } else if (code == "esh") {
    kqbas1_variables::echosparseheaderreadswrites = on;
    st.mes = on ? "Echoing sparse header reads and writes" : "Not echoing sparse header reads and writes";
  } else {
    refuse(st, "Invalid option", "\\\\n Invalid option", errmes);
  }
}

void kqsbop2(bool tbat, bool tbpr, bool initialisedebg, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSBOP2");
  if (tbat) kqsrec(false, errmes);
  if (tbpr) kqsfpr(false, errmes);
  if (initialisedebg) std::fill(std::begin(xqdebg::debg), std::end(xqdebg::debg), 0);
  bool isrpt = false;
  std::int32_t rptun = 0;
  kqrpt(isrpt, rptun, errmes);
  if (isrpt) {
    FixedText<70> release;
    relinf(std::span<char>(release.data(), release.size()), errmes);
    kq_output::kq_to_out('f', rptun, "Release = ", trim_right(release.sub(18, 70)));
  }
  char issti = 'n';
  std::int32_t stiun = 0;
  kqsti(issti, stiun, errmes);
  if (issti == 'u' || issti == 'a') kqfnrp(issti == 'u' ? "STI file" : "ASI file", stiun, errmes);
}

void kqsbop(bool tbat, bool tbpr, ErrorText& errmes) { kqsbop2(tbat, tbpr, true, errmes); }

void kqdbop(std::string_view prname, std::string_view part, bool tbat, bool tbpr, char tsti, bool tsif, bool tlog,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDBOP");
  const std::string_view p = trim_right(part);
  if (p == "top") {
    auto mark = [](bool on) { return std::string_view(on ? "-->" : "   "); };
    kq_output::kq_to_out('t', 0, "\\\\n\\\\n ", std::string(60, '+'));
    kq_output::kq_to_out('t', 0, "\\\\n\\\\n", std::string(19, ' '), trim_right(prname), " OPTIONS");
    kq_output::kq_to_out_1('t', 0, "              ( --> indicates those in effect )");
    kq_output::kq_to_out('t', 0, "\\\\n  ", mark(tbat), " BAT Run in batch          ", mark(tsti == 'u'),
                         " STI Take inputs from a Stored-input file");
    kq_output::kq_to_out('t', 0, "  ", mark(tbpr), " BPR Brief prompts          ", mark(tsif),
                         " SIF Store inputs on a file");
    kq_output::kq_to_out('t', 0, "  ", mark(tlog), " LOG Output to log file    ", mark(tsti == 'a'),
                         " ASI Add to incomplete Stored-input file");
  } else if (p == "bot") {
    kq_output::kq_to_out_1('t', 0, "\\\\n Select an option   :  <opt>      Deselect an option      : -<opt>");
    kq_output::kq_to_out_1('t', 0, " Help for an option : ?<opt>      Help on all options     : ??");
    kq_output::kq_to_out_1('t', 0, " Redisplay options  : /           Finish option selection : Carriage return\\\\n");
  } else {
    errmes = "E-Unexpected PART";
    termination::error_stop("KQDBOP", errmes.view(), termination::prog_err_id);
  }
}

void kqdbsl(std::int32_t mmdeb, FArrayView<std::int32_t, 1> debug, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQDBSL");
  constexpr std::int32_t ddno = 500;
  kq_output::kq_to_out_1('t', 0, "\\\\n Setting DEBUG options");
  if (mmdeb > ddno) {
    errmes = "E-Must increase DDNO";
    termination::error_stop("KQDBSL", errmes.view(), termination::prog_err_id);
    return;
  }
  for (std::int32_t n = 1; n <= mmdeb; ++n) debug(n) = 0;
  kq_output::kq_to_out_1('t', 0, "\\\\n Enter the total number of DEBUG options:");
  std::int32_t count = 0;
  kqbet(0, std::min(mmdeb, ddno), count, errmes);
  kq_output::kq_to_out_1('t', 0, "\\\\n Enter the list of DEBUG numbers:");
  std::int32_t list[ddno] = {};
  kqinia(ddno, FArrayView<std::int32_t, 1>(list, {FBounds{1, ddno}}), 1, count, 1, errmes);
  bool isrec = true;
  kqrec(isrec, errmes);
  for (std::int32_t k = 0; k < count; ++k) {
    const std::int32_t n = list[k];
    if (n >= 1 && n <= mmdeb) {
      debug(n) = 1;
      continue;
    }
    kq_output::kq_to_out('t', 0, " DEBUG option number ", decimal_text(n), " is invalid and has been ignored.");
    if (!isrec) termination::error_stop("KQDBSL", errmes.view(), termination::inp_non_recov_err_id);
  }
}

void kqcbop_menu(std::string_view prname, std::string_view prognv, BasicOptionState& st, ErrorText& errmes) {
  kqdbop(prname, "top", st.tbat, st.tbpr, st.tsti, st.tsif, st.tlog, errmes);
  kqdbop(prname, "bot", st.tbat, st.tbpr, st.tsti, st.tsif, st.tlog, errmes);
  for (;;) {
    kq_output::kq_to_out_1('t', 0, "Your selection >");
    FixedText<70> selection;
    kqincs(std::span<char>(selection.data(), selection.size()), errmes);
    jqtrcs(std::span<char>(selection.data(), selection.size()), "LOWER", errmes);
    if (selection.blank()) return;
    if (selection(1) == '/') {
      kqdbop(prname, "top", st.tbat, st.tbpr, st.tsti, st.tsif, st.tlog, errmes);
      kqdbop(prname, "bot", st.tbat, st.tbpr, st.tsti, st.tsif, st.tlog, errmes);
      continue;
    }
    if (selection(1) == '?') {
      FixedText<3> option;
      kqhop(selection.sub(2, 70), 3, std::span<char>(option.data(), option.size()), errmes);
      continue;
    }
    if (selection(1) == '-') {
      kqpbop('-', selection.sub(2, 4), st, prognv, errmes);
    } else {
      kqpbop('+', selection.sub(1, 3), st, prognv, errmes);
    }
    kq_output::kq_to_out('t', 0, st.mes.trimmed(), "\\\\n");
  }
}

void kqcbop(std::string_view prognv, bool docommandline, bool jstcml, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCBOP");
  using namespace kqbas1_variables;
  BasicOptionState st;
  if (docommandline && (sticml || cmfcml || logcml || loncml)) {
    kq_output::kq_to_out_1('t', 0, "\\\\n (Processing command line options.)\\\\n");
    st.tbat = sticml || cmfcml;
  }
  st.tlogop = kqlog_file::temporary_log_in_use();
  if (docommandline) {
    if (logcml || loncml) {
      kqpbop('+', "log", st, prognv, errmes);
      kq_output::kq_to_out('t', 0, st.mes.trimmed(), "\\\\n");
    }
    if (sticml) {
      kqpbop('+', "sti", st, prognv, errmes);
      kq_output::kq_to_out('t', 0, st.mes.trimmed(), "\\\\n");
    }
  }
  if (!jstcml) kqcbop_menu("KESTRAL", prognv, st, errmes);
  kqsbop(st.tbat, st.tbpr, errmes);
  if (!(jstcml && !logcml && !loncml)) kqtlg(st.tlogop, st.kptlog, errmes);
}
