// The options menu: its screen, one answer at a time from the terminal or the Stored-input file,
// the program's own options and the basic ones, the Command file choice, and the display, terminal
// and text-file screen.
#include "cmf/xqcop.hpp"

#include <algorithm>
#include <string>

#include "base/core/farray.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/run_records.hpp"
#include "cmf/xqhop.hpp"
#include "env/kqanswers.hpp"
#include "env/kqcbop.hpp"

namespace {

void say(std::string_view line) { kq_output::kq_to_out_1('t', 0, line); }

// Looks at the first two characters alone and in lower case: "xqabc" passes, "XQABC" is a program
// error reported under the name of the calling routine.
void check_caller(std::string_view caller, std::string_view routine, ErrorText& errmes) {
  const std::string_view c = caller.substr(0, std::min<std::size_t>(2, caller.size()));
  if (c == "xq" || c == "vq") return;
  errmes = "E-Unexpected CALLER";
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Reads one answer of 70 characters, lower-cased.
FixedText<70> answer(ErrorText& errmes) {
  // Lower-casing here is what lets the menus compare codes with lower-case literals; both xqcop
  // and xqcxo1 read their answers through this function.
  FixedText<70> a;
  kqincs(std::span<char>(a.data(), a.size()), errmes);
  jqtrcs(std::span<char>(a.data(), a.size()), "LOWER", errmes);
  return a;
}

// An invalid code: prompt again in an interactive terminal run, otherwise the unexpected-input stop;
// true when the menu must finish (the stop returned).
bool invalid_code(bool tbat, char tsti, std::string_view routine, ErrorText& errmes) {
  say("\\\\n Invalid option code");
  // Asking again makes sense only when someone is at the terminal: not a batch run (tbat), and
  // tsti still 'n'. In other runs the remaining input would be out of step with the questions, so
  // the run is stopped.
  if (!tbat && tsti == 'n') return false;
  errmes = "E-Unexpected input in non-recovery mode";
  termination::error_stop(routine, errmes.view(), termination::inp_non_recov_err_id);
  return true;
}

// Both results are three characters wide, so the columns after the marker stay in line whether an
// option is on or off.
std::string marker(bool on) { return on ? "-->" : "   "; }

// What the menu needs while it is open. xqcop makes a new one on each call and turns tnwe, tm28
// and d into run settings at the end; tssi and tcr serve just to mark their options on the screen.
struct MenuState {
  BasicOptionState b;
  bool tnwe = false, tssi = false, tm28 = false, tcr = false;
  DisplayScreen d;
};

// Draws the main screen from the current settings and changes none of them. The basic options are
// drawn by kqdbop, in a "top" call before the program's own options and a "bot" call after them.
void xqdop(std::string_view caller, const MenuSettings& s, const MenuState& st, ErrorText& errmes) {
  check_caller(caller, "XQDOP", errmes);
  const std::string_view title = caller.substr(0, 2) == "vq" ? "PALUNO" : "MORVA-GENERATED PROGRAM";
  kqdbop(title, "top", st.b.tbat, st.b.tbpr, st.b.tsti, st.b.tsif, st.b.tlog, errmes);
  struct Item {
    std::string_view code;
    std::string_view text;
    bool on;
  };
  struct Line {
    Item left, right;
    std::string_view right_raw;
  };
  // Each row has a left option, a right option and, for rows with no right option, raw text for
  // the right half. The marks show whether the option is selected, not the value of the setting
  // behind it: NRP is marked when rupiv is false, and IZ1 when kzc1 is false.
  const Line lines[] = {
      {{"", "", false}, {"CMF", "Take inputs from a Command file", s.iscmdf}, {}},
      {{"EAA", "Echo all activity", s.ceaa == 'y'}, {"SVX", "Select variables on XAC file (later)", xqpf1::svslx}, {}},
      {{"CPU", "Report CPU times", xqpf1::rcpu}, {"RQF", "Required figures agreement (extrap)", vqinc1::reqf != 0}, {}},
      {{"NRP", "Don't reuse pivots", !xqpf1::rupiv}, {"NIR", "Don't do solution iterative refinement", !xqpf1::itref}, {}},
      {{"", "", false}, {"IZ1", "Ignore zero coefficients in step 1", !s.kzc1}, {}},
      {{"", "", false}, {"KZ2", "Keep zero coefficients in steps 2,3 etc", s.kzc2}, {}},
      {{"NEQ", "Do no equations", s.tneq}, {"NWE", "Don't warn how well equations solved", st.tnwe}, {}},
      {{"NDS", "Do no displays", s.tnds}, {"SSI", "Several subintervals; extrap after each", st.tssi}, {}},
      {{"NWR", "Do no writes", s.tnwr}, {"M28", "Use MA28 routines (rather than MA48)", st.tm28}, {}},
      {{"NAS", "Do no assertions", s.tnas}, {"SUI", "Save updated formula(initial) data", s.suvfi}, {}},
      {{"NUD", "Do no final updates", s.tnud}, {"", "", false}, "           Extra Options Screen"},
      {{"NSM", "Don't do simulation", s.tnsm}, {"", "", false}, "           --------------------"},
      {{"NWT", "Use Newton's method", s.usenwt}, {"", "", false}, "   DTO Display, Terminal/Text write Options"},
      {{"CR", "Check-on-read options", st.tcr}, {"", "", false}, {}},
  };
  for (const Line& l : lines) {
    std::string f(79, ' ');
    // Columns count from 1, so column 36 is f[35]. Text beyond column 79 is dropped, which keeps
    // the write inside the string.
    auto put = [&](std::size_t col, std::string_view t) {
      for (std::size_t k = 0; k < t.size() && col - 1 + k < f.size(); ++k) f[col - 1 + k] = t[k];
    };
    if (!l.left.code.empty()) {
      put(3, marker(l.left.on));
      FixedText<3> code(l.left.code);
      // A blank, a three-character code field and a blank fill columns 6 to 10, just before the
      // text at column 11.
      put(6, cat_text(" ", code.view(), " "));
      put(11, l.left.text);
    }
    if (!l.right.code.empty()) {
      put(33, marker(l.right.on));
      // These two codes are indented two places further, and their text moves with them: " CMF "
      // is 5 characters, so its text starts at column 41, while "   SVX " is 7 and its text starts
      // at 43.
      const bool wide = l.right.code == "SVX" || l.right.code == "RQF";
      const std::string field = cat_text(wide ? "   " : " ", l.right.code, " ");
      put(36, field);
      put(36 + field.size(), l.right.text);
    } else if (!l.right_raw.empty()) {
      put(33, l.right_raw);
    }
    say(trim_right(f));
  }
  kqdbop("", "bot", st.b.tbat, st.b.tbpr, st.b.tsti, st.b.tsif, st.b.tlog, errmes);
}

// Just prints the list; the codes it names are carried out by the option chain in xqcop.
void check_on_read_summary() {
  say("\\\\n There are several options related to how check-on-read\\\\n  discrepancies are treated.");
  say("\\\\n You can select these options directly from the main\\\\n  options menu (even though they are not shown on it).");
  say("\\\\n   Option      Meaning\\\\n    CRN       No check-on-read (ie, turned off)");
  say("    CRW       Check-on-read discrepancies generate warnings\\\\n    CRF       Check-on-read discrepancies are fatal\\\\n");
}

// Option CMF selected: opens the Command file; true when it opened (the menu then finishes).
bool open_command_file(MenuSettings& s, MenuState& st, FixedText<70>& mes, ErrorText& errmes) {
  using namespace kqbas1_variables;
  // outch and the log values matter only if the question below is asked, which chklog records for
  // the kqslog call after a successful open.
  char outch = '?';
  bool chklog = false;
  char logch = 'n';
  std::int32_t logun = 0;
  // The question is put only when a log is in use and the answers come from the terminal. With a
  // Command file named on the command line nothing may be asked, hence the test of cmfcml.
  if (st.b.tlog && st.b.tsti == 'n' && !st.b.tbat && !st.b.tsif && !cmfcml) {
    kqlog(logch, logun, errmes);
    say(" Do you want output to go both to the terminal and the log file   [B]  or just to the log file  [L]?  ([B] "
        "is the default)");
    char reply = ' ';
    ansck(reply, "bl ", errmes);
    // Everything but "l" counts as "b", the default the prompt announces.
    outch = reply == 'l' ? 'l' : 'b';
    chklog = true;
  }
  if (!cmfcml) say("\\\\n Command file to use");
  // The unit is obtained before the open and kept in s.cmdfun for the later reads; the failure
  // path below has to give it back.
  kquni2("new", s.cmdfun, "CMDFUN", errmes);
  // This call and the one with true after the open belong together. The second one stands before
  // the test of openok so that it is made on success and on failure.
  kqseci(false, errmes);
  bool openok = false;
  if (cmfcml) {
    check_input_file(cmdfil.trimmed());
    opflpn(s.cmdfun, cmdfil.trimmed(), "old", "formatted", openok, errmes);
  } else {
    // The name buffer cmdfil is passed as writable text, since here the name is still to be given.
    // The same cmdfil is what xqcmrt later takes the Command-file root from.
    opfile(s.cmdfun, "old", "formatted", std::span<char>(cmdfil.data(), cmdfil.size()), openok, errmes);
  }
  kqseci(true, errmes);
  if (openok) {
    s.iscmdf = true;
    say(" (Taking inputs from a command file.)");
    kqscmf(true, errmes);
    // From here the run counts as batch, and xqcop hands this on to kqsbop2 when the menu closes.
    st.b.tbat = true;
    kqsrec(false, errmes);
    if (chklog) kqslog(true, logun, std::string_view(&outch, 1), errmes);
    return true;
  }
  // Releases the unit and sets cmdfun to 0, so a second try with CMF starts by asking for a new
  // unit.
  kqunit("end", s.cmdfun, errmes);
  s.cmdfun = 0;
  // A name from the command line cannot be asked for again: xqcop would select "cmf" on every
  // round and never end. The error set here makes it leave its loop.
  if (cmfcml) {
    errmes = "E-Unable to open Command file";
    termination::error_stop("XQCOP", errmes.view(), termination::user_err_id);
    return false;
  }
  // In the interactive case the failure is just a message; xqcop shows it and asks for the next
  // selection.
  mes = "Unable to open command file";
  return false;
}

}  // namespace

// Resets the settings, then handles one answer per round until a blank answer, an opened Command
// file or an error ends the loop. Options change s, st or the shared records at once; settings
// that depend on the display screen and on a few menu flags are derived after the loop. Settings
// made by an earlier call do not carry over.
void xqcop(std::string_view caller, MenuSettings& s, std::string_view prognv, ErrorText& errmes) {
  check_caller(caller, "XQCOP", errmes);
  using namespace kqbas1_variables;
  // Every setting its default.
  s = MenuSettings{};
  MenuState st;
  xqpf1::rcpu = true;
  xqpf1::svslx = false;
  xqpf1::rupiv = true;
  xqpf1::itref = true;
  // The starting page sizes are kept in st.d as well as in xqdspi, because deselecting DPW or DPL
  // in xqcxo1 restores them from there.
  kqbnf1("page width", st.d.xdsppw, errmes);
  kqbnf1("page length", st.d.xdsppl, errmes);
  xqdspi::dsppw = st.d.xdsppw;
  xqdspi::dsppl = st.d.xdsppl;
  xqdspi::dspdec = 6;
  xqrun1::nsint = 1;
  vqinc1::reqf = 0;
  vqinc1::ascpv = true;
  vqinc1::scpvoc = false;
  xqchel::chstel = "wynn";
  // Any value but 'n' makes an invalid code stop the run and suppresses the log question in
  // open_command_file.
  if (sticml) st.b.tsti = 'u';
  if (logcml || loncml) {
    // The LOG of the command line is in effect only when it opened (an interactive run whose LOG
    // could not be opened goes on without one).
    char logch = 'n';
    std::int32_t logun = 0;
    kqlog(logch, logun, errmes);
    st.b.tlog = logch != 'n';
    s.tlogop = false;
  }
  st.b.tlogop = s.tlogop;
  // The screen is drawn on the first round, after "/" and after a return from DTO; after other
  // answers just the prompt is repeated.
  bool show = true;
  for (;;) {
    if (show) xqdop(caller, s, st, errmes);
    show = false;
    FixedText<70> a;
    // With a Command file named on the command line nothing is read: the round behaves as if "cmf"
    // had been typed, and it ends the loop either by success or by the error.
    if (cmfcml) {
      a = "cmf";
      st.b.tbat = true;
      kqsrec(false, errmes);
    } else {
      say("Your selection >");
      a = answer(errmes);
    }
    // Must come before the test for "?", or the request would go to xqhop. Only three characters
    // are compared, so "?cr", "?crn", "?crw" and "?crf" all bring up the check-on-read summary.
    if (a.view().substr(0, 3) == "?cr") a = "cr";
    if (a.blank()) break;
    const char first = a(1);
    if (first == '/') {
      show = true;
      continue;
    }
    if (first == '?') {
      FixedText<3> option;
      xqhop(caller, a.view().substr(1), 3, std::span<char>(option.data(), option.size()), errmes);
      continue;
    }
    const bool select = first != '-';
    // The code is at most three characters, after a leading "-" if there is one: "-cpu" gives
    // select false and code "cpu", and "cpuxx" gives "cpu". Trimming lets the two-letter "cr"
    // match.
    const std::string code(trim_right(select ? a.view().substr(0, 3) : a.view().substr(1, 3)));
    FixedText<70> mes;
    bool isbop = false;
    // Basic options are recognised first, so a code that kqbop claims never reaches the program's
    // own options below.
    kqbop(code, isbop, errmes);
    bool finish = false, no_confirmation = false;
    // Sets a switch and its confirmation together. For options worded as a negative the caller
    // passes !select, so selecting "nrp" makes rupiv false.
    auto set = [&](bool& flag, bool value, std::string_view text) {
      flag = value;
      mes = text;
    };
    if (isbop) {
      // tlogop and kptlog exist both in s and in the basic-option state. They are copied in before
      // kqpbop and back afterwards so that neither copy goes stale.
      st.b.tlogop = s.tlogop;
      st.b.kptlog = s.kptlog;
      kqpbop(select ? '+' : '-', code, st.b, prognv, errmes);
      s.tlogop = st.b.tlogop;
      s.kptlog = st.b.kptlog;
      mes = st.b.mes.view();
    } else if (code == "cmf") {
      if (select) {
        if (open_command_file(s, st, mes, errmes)) break;
        // After a failed open the loop ends only if an error was set; otherwise the message is
        // shown and the menu goes on.
        if (is_error(errmes)) break;
      } else {
        mes = "Not taking inputs from a Command file";
      }
    } else if (code == "eaa") {
      s.ceaa = select ? 'y' : 'n';
      mes = select ? "Echoing all activity" : "Not echoing all activity";
    } else if (code == "iz1") {
      set(s.kzc1, !select, select ? "Ignoring zero coefficients in step 1" : "Not ignoring zero coefficients in step 1");
    } else if (code == "kz2") {
      set(s.kzc2, select, select ? "Keeping zero coefficients in steps 2,3 etc" : "Not keeping zero coefficients in steps 2,3 etc");
    } else if (code == "cpu") {
      set(xqpf1::rcpu, select, select ? "Reporting CPU times" : "Not reporting CPU times");
    } else if (code == "svx") {
      set(xqpf1::svslx, select, select ? "Selecting variables on SLX file (later)" : "Not selecting variables on SLX file");
    } else if (code == "neq") {
      set(s.tneq, select, select ? "Not doing equations" : "Doing equations");
    } else if (code == "nds") {
      set(s.tnds, select, select ? "Not doing displays" : "Doing displays");
    } else if (code == "nwr") {
      set(s.tnwr, select, select ? "Not doing writes" : "Doing writes");
    } else if (code == "nud") {
      set(s.tnud, select, select ? "Not doing updates" : "Doing updates");
    } else if (code == "nsm") {
      set(s.tnsm, select, select ? "Not doing simulation" : "Doing simulation");
    } else if (code == "rqf") {
      if (select) {
        say("\\\\n Input number of figures required");
        std::int32_t n = 0;
        kqinnt(n, errmes);
        // A negative number is taken as 0, which means the default: entering -3 leaves reqf at 0
        // and the RQF option unmarked.
        vqinc1::reqf = std::max(n, 0);
        mes = "Default figures of accuracy changed";
      } else {
        vqinc1::reqf = 0;
        mes = "Not changing default figures of accuracy";
      }
    } else if (code == "nir") {
      set(xqpf1::itref, !select, select ? "Not doing iterative refinement" : "Doing iterative refinement");
    } else if (code == "nrp") {
      set(xqpf1::rupiv, !select, select ? "Not reusing pivots" : "Reusing pivots");
    } else if (code == "nwe") {
      set(st.tnwe, select,
          select ? "Warnings will not be given re how well equations are solved"
                 : "Warnings will be given re how well equations are solved");
    } else if (code == "ssi") {
      if (select) {
        say("\\\\n How many subintervals?");
        // The 2 is the lower bound, in the same way as 20 for the page length in xqcxo1, since one
        // subinterval is what deselecting SSI gives.
        kqinim(xqrun1::nsint, 2, errmes);
        st.tssi = true;
        mes = "More than one subinterval";
      } else {
        st.tssi = false;
        xqrun1::nsint = 1;
        mes = "Only one subinterval";
      }
    } else if (code == "nax") {
      // Withdrawn options are still recognised so that the user gets a specific error and not
      // "Invalid option code". If error_stop returns, the closing steps after the loop still run
      // and errmes carries the error to the caller.
      errmes = "E-Option NAX no longer supported";
      termination::error_stop("XQCOP", errmes.view(), termination::user_err_id);
      break;
    } else if (code == "nsc" || code == "nse") {
      say("\\\\n %% The options NSC and NSE are no longer available.\\\\n See section 14.4 of the Release 8 version of "
          "KQD-3.");
      errmes = "E-Options NSC/NSE no longer available";
      termination::error_stop("XQCOP", errmes.view(), termination::user_err_id);
      break;
    } else if (code == "m28") {
      set(st.tm28, select,
          select ? "Will use MA28 routines to solve equations" : "Will use MA48 routines to solve equations");
    } else if (code == "nwt") {
      set(s.usenwt, select,
          select ? "Will use Newton's method to solve equations" : "Will not use Newton's method to solve equations");
    } else if (code == "nas") {
      set(s.tnas, select, select ? "Not checking assertions" : "Will check assertions");
    } else if (code == "sui") {
      set(s.suvfi, select,
          select ? "Saving updated values of data initialised via formula(initial)s"
                 : "Not saving updated values of data initialised via formula(initial)s");
    } else if (code == "cr" && select) {
      // The summary is itself the reply, so no confirmation follows. There is nothing to deselect:
      // "-cr" falls through to the invalid-code branch.
      check_on_read_summary();
      no_confirmation = true;
    } else if ((code == "crn" || code == "crw" || code == "crf") && select) {
      // The four letters stand for sets, elements, coefficients and exact matching, in that order.
      // For "crf" the first three become "y" and exact matching stays "n".
      xqchel::chstel = code == "crn" ? "nnnn" : code == "crw" ? "wwwn" : "yyyn";
      st.tcr = true;
      mes = code == "crn"   ? "Check-on-read turned off"
            : code == "crw" ? "Check-on-read discrepancies generate warnings"
                            : "Check-on-read discrepancies are fatal";
    } else if (code == "crn" || code == "crw" || code == "crf") {
      // Deselecting any of the three codes restores the default, whichever one was in effect:
      // "crf" followed by "-crn" gives "wynn".
      xqchel::chstel = "wynn";
      st.tcr = false;
      mes = "Check-on-read reverts to the default checks";
    } else if (code == "deb" && select) {
      kqdbsl(xqdebg::mmdebg, xqdebg::debg_view(), errmes);
      mes = "Debug options selected";
    } else if (code == "dto") {
      // select is not tested, so "-dto" opens the screen too. A blank answer there returns to this
      // menu, which is then drawn again.
      xqcxo1(st.b.tbat, st.b.tsti, st.d, errmes);
      show = true;
      no_confirmation = true;
    } else {
      // A true result means that the stop returned, and the menu must close. Otherwise the round
      // ends without a confirmation, as there is no message to show.
      finish = invalid_code(st.b.tbat, st.b.tsti, "XQCOP", errmes);
      if (finish) break;
      continue;
    }
    if (!no_confirmation) say(mes.trimmed());
  }
  // Finish: the basic options applied, the final settings derived from the menu state.
  kqsbop2(st.b.tbat, st.b.tbpr, false, errmes);
  // The one option DWS governs both displays and terminal writes at all steps.
  s.dsalls = s.wtalls = st.d.tdws;
  xqrun1::wtmo = st.d.ttwc ? "col" : "row";
  // Several settings are the opposite of their menu flag: selecting NWE turns the warnings off,
  // DPN turns dspanp off, D1C turns d1drow off, and M28 turns use48 off.
  xqpf1::wrnens = !st.tnwe;
  s.svef = false;
  xqdspl::dspanp = !st.d.tdpn;
  xqdspl::dspoim = st.d.tdoi;
  xqdspl::d1drow = !st.d.td1c;
  xqrun1::neltx = st.d.tnel;
  s.use48 = !st.tm28;
}

// Marks which options are selected; the page sizes and the number of decimals themselves appear in
// the prompts of xqcxo1.
void xqdxo1(const DisplayScreen& d, ErrorText&) {
  say("\\\\n\\\\n ++++++++++++++++++++++++++++++++++++++++++++++++++++++++++++");
  say("\\\\n\\\\n              DISPLAY/TERMINAL/TEXT FILE OPTIONS");
  say("              ( --> indicates those in effect )\\\\n\\\\n");
  struct Item {
    std::string_view code, text;
    bool on;
  };
  const Item items[] = {
      {"DWS", "Displays, terminal writes at all steps of a multi-step sim", d.tdws},
      {"TWC", "Terminal writes in column order", d.ttwc},
      {"DPW", "Change page width of display file", d.tdpw},
      {"DPL", "Change page length of display file", d.tdpl},
      {"DDC", "Change number of figures after decimal point in displays", d.tddc},
      {"DPN", "New page in display files only if needed", d.tdpn},
      {"D1C", "In display files, show 1-dimensional array as a column", d.td1c},
      {"DOI", "In display files, omit \"identical\" row messages", d.tdoi},
      {"NEL", "No element labels on ROW_ORDER or COL_ORDER text files", d.tnel},
  };
  for (const Item& i : items) {
    // The text starts at column 13, after four blanks, the marker, a blank, the code and a blank;
    // the line is held to 79 characters.
    FixedText<79> line(cat_text("    ", marker(i.on), " ", i.code, " ", i.text));
    say(line.trimmed());
  }
  say("\\\\n  Select an option   :  <opt>      Deselect an option      : -<opt>");
  say("  Help for an option : ?<opt>      Help on all options     : ??");
  say("  Redisplay options  : /           Return to other Options : Carriage return");
}

// Runs the display screen until a blank answer. Page width, page length and decimals go straight
// into xqdspi, while the yes/no options stay in d and take effect when xqcop finishes, so d must
// be the caller's own state and not a copy.
void xqcxo1(bool tbat, char tsti, DisplayScreen& d, ErrorText& errmes) {
  bool show = true;
  for (;;) {
    if (show) xqdxo1(d, errmes);
    show = false;
    say("\\\\nYour selection >");
    const FixedText<70> a = answer(errmes);
    if (a.blank()) return;
    if (a(1) == '/') {
      show = true;
      continue;
    }
    if (a(1) == '?') {
      FixedText<3> option;
      xqhxo1(a.view().substr(1), 3, std::span<char>(option.data(), option.size()), errmes);
      continue;
    }
    const bool select = a(1) != '-';
    // Codes are cut out as in xqcop, so "-dpw" deselects "dpw".
    const std::string code(trim_right(select ? a.view().substr(0, 3) : a.view().substr(1, 3)));
    std::string mes;
    // The text passed in ends in an open bracket with the current value; this adds the number and
    // closes the bracket.
    auto prompt = [](std::string_view text, std::int32_t value) {
      kq_output::kq_to_out_3('t', 0, text, m_str::str_from_int(value).view(), ".)");
    };
    if (code == "dws") {
      d.tdws = select;
      mes = select ? "Doing displays and terminal writes at all steps" : "Not doing displays and terminal writes at all steps";
    } else if (code == "twc") {
      d.ttwc = select;
      mes = select ? "Terminal writes will be in column order" : "Terminal writes will be in row order";
    } else if (code == "dpw") {
      if (select) {
        prompt("\\\\n Please enter new page width (between 70 and 200).\\\\n  (Current value is ", xqdspi::dsppw);
        // The bounds repeat those in the prompt, and the two must be changed together.
        kqbet(70, 200, xqdspi::dsppw, errmes);
        mes = cat_text("Display page width changed to ", std::to_string(xqdspi::dsppw));
        d.tdpw = true;
      } else {
        // Goes back to the width xqcop obtained when the menu opened, not to the value before the
        // last change: with a start of 80, then 100, then 120, deselecting gives 80.
        xqdspi::dsppw = d.xdsppw;
        d.tdpw = false;
        mes = cat_text("Resetting display page width to its default value of ", std::to_string(xqdspi::dsppw));
      }
    } else if (code == "dpl") {
      if (select) {
        prompt("\\\\n Please enter new page length (at least 20).\\\\n  (Current value is ", xqdspi::dsppl);
        kqinim(xqdspi::dsppl, 20, errmes);
        mes = cat_text("Display page length changed to ", std::to_string(xqdspi::dsppl));
        d.tdpl = true;
      } else {
        xqdspi::dsppl = d.xdsppl;
        d.tdpl = false;
        mes = cat_text("Resetting display page length to its default value of ", std::to_string(xqdspi::dsppl));
      }
    } else if (code == "ddc") {
      if (select) {
        prompt("\\\\n Please enter number of figures after the decimal place (between 0 and 10).\\\\n  (Current value is ",
               xqdspi::dspdec);
        // Zero is allowed and shows no decimals.
        kqbet(0, 10, xqdspi::dspdec, errmes);
        mes = cat_text("Resetting number of figures after decimal point indisplays to ", std::to_string(xqdspi::dspdec));
        d.tddc = true;
      } else {
        xqdspi::dspdec = d.ddec;
        d.tddc = false;
        mes = cat_text("Resetting number of figures after decimal point in displays to ", std::to_string(xqdspi::dspdec));
      }
    } else if (code == "dpn") {
      d.tdpn = select;
      mes = select ? "Will start a new page on display file only when needed"
                   : "Each coefficient displayed will start on a new page";
    } else if (code == "d1c") {
      d.td1c = select;
      mes = select ? "Any one dimensional array will be displayed as a column"
                   : "Any one dimensional array will be displayed as a row";
    } else if (code == "doi") {
      d.tdoi = select;
      mes = select ? "\"Identical\" messages will be not be given in displays" : "\"Identical\" messages will be given in displays";
    } else if (code == "nel") {
      d.tnel = select;
      mes = select ? "Element labels will be not written onROW_ORDER or COL_ORDER text files"
                   : "Element labels will be written onROW_ORDER or COL_ORDER text files.";
    } else {
      // Leaves the screen if the stop returned; otherwise the prompt is repeated without drawing
      // the screen again.
      if (invalid_code(tbat, tsti, "XQCXO1", errmes)) return;
      continue;
    }
    // Confirmations here are held to 70 characters, the same width as the message text in xqcop.
    say(FixedText<70>(mes).trimmed());
  }
}
