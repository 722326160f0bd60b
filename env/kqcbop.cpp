// Basic program options: the command-line options, the options menu and the single options.
#include "env/kqcbop.hpp"

#include <string>

#include "base/kq_callinfo.hpp"
#include "base/kq_output.hpp"
#include "base/termination.hpp"
#include "base/kq_files.hpp"
#include "base/kq_filenames.hpp"
#include "base/kq_ieee.hpp"
#include "base/kq_opener.hpp"
#include "base/kq_os.hpp"
#include "base/kq_suffix.hpp"
#include "base/kq_units.hpp"
#include "base/termination_services.hpp"
#include "env/kqfile_dialogue.hpp"
#include "env/kqbas1_variables.hpp"
#include "env/kqlog_file.hpp"
#include "env/kqrun.hpp"
#include "env/kqstrt.hpp"

namespace {

kqcbop_state::OptionUnits option_units;

constexpr std::string_view basic_codes[16] = {"bat", "bpr", "asi", "sti", "sif", "log", "rpt", "klg",
                                              "dro", "dre", "sh2", "rh2", "sh3", "rh3", "whs", "esh"};

// Refusing an option: interactively only the message; in batch or from a Stored-input file the
// text (when there is one) is written and the run ends as bad input that cannot be asked again.
void refuse(BasicOptionState& st, std::string_view message, std::string_view text, ErrorText& errmes) {
  st.mes = message;
  if (!st.tbat && st.tsti == 'n') return;
  if (!text.empty()) kq_output::kq_to_out_1('t', 0, text);
  errmes = message;
  termination::error_stop("KQPBOP", errmes.view(), termination::inp_non_recov_err_id);
}

// The LOG option turned on.
void log_on(BasicOptionState& st, std::string_view prognv, ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (st.tlog) {
    kq_output::kq_to_out_1('t', 0, " There is already a log file in use.");
    refuse(st, "There is already a log file in use.", "", errmes);
    return;
  }
  char channel = 'b';
  if (st.tsti != 'n' || st.tsif || st.tbat) {
    channel = logcml ? 'b' : (loncml ? 'l' : 'b');
  } else {
    channel = loncml ? 'l' : 'b';
  }
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  bool openok = false;
  if (logcml || loncml) {
    kq_output::kq_to_out('t', 0, "\\\\n (Opening log file '", logfil.trimmed(), "')");
    opflpn(unit, logfil.view(), "nwk", "formatted", openok, errmes);
  }
  if (!openok) {
    kqunit("end", unit, errmes);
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

// The STI option turned on (a Stored-input file named on the command line).
void sti_on(BasicOptionState& st, ErrorText& errmes) {
  using namespace kqbas1_variables;
  if (st.tsti != 'n') {
    kq_output::kq_to_out_1('t', 0, " Input is already being taken from a Stored-input file.");
    errmes = "E-Input is already being taken from a Stored-input file";
    termination::error_stop("KQPBOP", errmes.view(), termination::inp_non_recov_err_id);
    return;
  }
  char channel = 'b';
  if (st.tlog) channel = loncml ? 'l' : 'b';
  std::int32_t unit = 0;
  kqunit("new", unit, errmes);
  kqseci(false, errmes);
  bool openok = false;
  if (sticml) {
    kq_output::kq_to_out('t', 0, "\\\\n (Opening Stored-input file '", stifil.trimmed(), "')");
    opflpn(unit, stifil.view(), "old", "formatted", openok, errmes);
  }
  kqseci(true, errmes);
  if (!openok) {
    st.mes = "(Not taking inputs from a Stored-input file)";
    if (st.tbat) {
      errmes = "E-Cannot open the Stored-input file";
      termination::error_stop("KQPBOP", errmes.view(), termination::inp_non_recov_err_id);
      return;
    }
    kqunit("end", unit, errmes);
    return;
  }
  st.tsti = 'u';
  if (st.tlog) kqslog(true, option_units.log, std::string(1, channel), errmes);
  option_units.sti = unit;
  kqssti(st.tsti, unit, errmes);
  st.tbat = true;
  kqsrec(false, errmes);
  st.mes = "Taking inputs from a Stored-input file";
}

}  // namespace

namespace kqcbop_state {
OptionUnits& units() { return option_units; }
void reset_for_tests() { option_units = OptionUnits{}; }
}  // namespace kqcbop_state

void kqbop(std::string_view curopt, bool& isbop, ErrorText&) {
  kq_callinfo::Frame frame("KQBOP");
  const std::string_view c = curopt.substr(0, std::min<std::size_t>(3, curopt.size()));
  isbop = false;
  for (const auto code : basic_codes)
    if (c == code) isbop = true;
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
  } else if (code == "log" && on) {
    log_on(st, prognv, errmes);
  } else if (code == "sti" && on) {
    sti_on(st, errmes);
  } else if (code == "klg") {
    st.kptlog = on;
    st.mes = on ? "Keeping temporary log file" : "Not keeping temporary log file";
  } else {
    refuse(st, "Invalid option", "\\\\n Invalid option", errmes);
  }
}

void kqsbop2(bool tbat, bool tbpr, bool, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQSBOP2");
  if (tbat) kqsrec(false, errmes);
  if (tbpr) kqsfpr(false, errmes);
  char issti = 'n';
  std::int32_t stiun = 0;
  kqsti(issti, stiun, errmes);
  if (issti == 'u' || issti == 'a') kqfnrp(issti == 'u' ? "STI file" : "ASI file", stiun, errmes);
}

void kqsbop(bool tbat, bool tbpr, ErrorText& errmes) { kqsbop2(tbat, tbpr, true, errmes); }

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
  (void)jstcml;
  kqsbop(st.tbat, st.tbpr, errmes);
  if (!(jstcml && !logcml && !loncml)) kqtlg(st.tlogop, st.kptlog, errmes);
}
