// The closure modification dialogue, its help, swaps and component reports.
#include "cmf/enmod.hpp"

#include <array>
#include <initializer_list>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/choose_components.hpp"
#include "cmf/complists.hpp"
#include "cmf/envfile.hpp"
#include "env/kqanswers.hpp"
#include "har/header_position.hpp"
#include "har/new_file_close.hpp"

namespace {

// Runs the command loop that edits a closure held as one 'x' or 'n' flag per component in env,
// with exogenous and endogenous counts kept per variable. enmod first expands the closure's
// exogenous list into the flags; the commands then change flags and counts only, and the lists are
// rebuilt from them just before a save or a finish. Each turn re-judges the closure with ensum,
// reads a line, looks its first word up in the command table and hands the rest to the matching
// routine. The swap and report routines rely on the two counts of a variable adding up to its
// component count, so whatever changes flags must update both.
template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

// Each line goes out through its own call of say, so a caller passes a block of text as a list and
// can return this call directly.
void say_lines(std::initializer_list<std::string_view> lines) {
  for (const std::string_view l : lines) say(l);
}

// An empty text keeps the message already in errmes, so a caller can stop on an error that a
// called routine has reported.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  if (!text.empty()) errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

// Anything but 'x' reads as endogenous, so enchv and enwxn check the flag before they ask for its
// word.
std::string_view state_word(char comp) { return comp == 'x' ? "exogenous" : "endogenous"; }

// Word positions are 1-based and inclusive, as kqgnwl gives them: ts = 4, te = 6 becomes substr(3,
// 3). The result is a view into line and lasts only as long as that text. Call it only after a
// word was found.
std::string_view word_at(std::string_view line, std::int32_t ts, std::int32_t te) {
  return line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
}

// The variable a typed word names, or 0.
std::int32_t variable_named(std::string_view word, std::int32_t nvar, TextArrayView vname, ErrorText& errmes) {
  // Positions start at 1, so 0 is free to mean that no variable was found.
  bool found = false;
  std::int32_t pos = 0;
  gicfd(word, nvar, vname, 1, nvar, found, pos, errmes);
  return found ? pos : 0;
}

void no_such_variable(std::string_view word) { say("\\\\nThere is no variable called '", trim_right(word), "'."); }

// The command table, in the order the help numbers it.
const std::array<FixedText<4>, 11> enmod_commands{FixedText<4>("sx"),  FixedText<4>("sn"),  FixedText<4>("a"),
                                                  FixedText<4>("f"),   FixedText<4>("sw"),  FixedText<4>("sxs"),
                                                  FixedText<4>("sns"), FixedText<4>("wx"),  FixedText<4>("wn"),
                                                  FixedText<4>("save"), FixedText<4>("?")};

}  // namespace

// Both names are looked up and every condition is tested before a flag is touched, so a refused
// swap leaves flags and counts as they were. Equal component counts also keep the closure's
// exogenous total unchanged: with 3 components each, one variable gives up 3 exogenous components
// and the other gains 3.
void enswp(std::string_view line, std::int32_t startp, std::int32_t nvar, I4View ncomp, I4View colbf,
           TextArrayView vname, std::int32_t mmncol, FlagsOut env, I4Out exog, I4Out endog, ErrorText& errmes) {
  bool found = false;
  std::int32_t ts = 0, te = 0;
  kqgnwl(line, startp, found, ts, te, errmes);
  if (!found) return say_lines({"\\\\nNo variables specified.", "(No change made.)"});
  const std::string_view first = word_at(line, ts, te);
  const std::int32_t f = variable_named(first, nvar, vname, errmes);
  // An unknown first name is reported but does not end the command yet, so a wrong second name is
  // reported in the same go; the refusal for either comes after both lookups.
  if (f == 0) no_such_variable(first);
  kqgnwl(line, te + 1, found, ts, te, errmes);
  if (!found) return say_lines({"\\\\nOnly one variable specified.", "(No change made.)"});
  const std::string_view second = word_at(line, ts, te);
  const std::int32_t s = variable_named(second, nvar, vname, errmes);
  if (s == 0) no_such_variable(second);
  if (f == 0 || s == 0) return say("(No change made.)");
  if (ncomp(f) != ncomp(s)) {
    say("\\\\n'", trim_right(first), "' does not have the same number of components as '", trim_right(second), "'.");
    return say("(No change made.)");
  }
  // Gives the reason in three pieces, then the closing line that nothing changed. It returns void
  // so that the tests below can return the call directly.
  auto refuse = [&](std::string_view a, std::string_view b, std::string_view c) {
    say(a, b, c);
    say("(No change made.)");
  };
  // The four tests together leave one case: one variable wholly exogenous, the other wholly
  // endogenous. They also catch a variable named twice, which is all endogenous, mixed or all
  // exogenous on both sides. Two variables without components have zero counts and stop here, so
  // the first flag of an empty variable is not read further down.
  if (exog(f) == 0 && exog(s) == 0) return refuse("\\\\nBoth variables are all endogenous.", "", "");
  if (exog(f) > 0 && endog(f) > 0)
    return refuse("\\\\nComponents of '", trim_right(first), "' are a mixture of exogenous/endogenous.");
  if (exog(s) > 0 && endog(s) > 0)
    return refuse("\\\\nComponents of '", trim_right(second), "' are a mixture of exogenous/endogenous.");
  if (endog(f) == 0 && endog(s) == 0) return refuse("\\\\nBoth variables are all exogenous.", "", "");
  // The first flag speaks for the whole variable because neither is mixed by now. Both flags must
  // be read before the first enchv call, which overwrites those of f; read later, news would pick
  // up the new state of f instead of its old one.
  const char newf = env(colbf(s) + 1), news = env(colbf(f) + 1);
  // The counts go in by reference and are updated with the flags. If f was exogenous with 3
  // components, its counts go from 3 and 0 to 0 and 3, and the second call does the reverse for s.
  enchv(newf, true, first, ncomp(f), colbf(f), mmncol, env, exog(f), endog(f), errmes);
  enchv(news, true, second, ncomp(s), colbf(s), mmncol, env, exog(s), endog(s), errmes);
}

void enchv(char comp, bool report, std::string_view vname, std::int32_t ncomp, std::int32_t colbf, std::int32_t,
           FlagsOut env, std::int32_t& exog, std::int32_t& endog, ErrorText& errmes) {
  if (comp != 'x' && comp != 'n') return stop_with("ENCHV", "E-invalid value for variable COMP.", termination::prog_err_id, errmes);
  // The scan stops at the first flag that differs. When none does, which includes a variable
  // without components, the routine says so and returns with flags and counts untouched. That
  // message does not depend on report, which governs only the confirmation of a change.
  bool differs = false;
  for (std::int32_t j = 1; j <= ncomp && !differs; ++j) differs = env(colbf + j) != comp;
  const std::string_view name = trim_right(vname);
  if (!differs)
    return say("\\\\n All ", decimal_text(ncomp), cat_text(" component(s) of variable '", name, "' were already ",
                                                            state_word(comp), "."));
  for (std::int32_t j = 1; j <= ncomp; ++j) env(colbf + j) = comp;
  // The whole variable now has one state, so one count is ncomp and the other 0, and their sum
  // stays ncomp.
  exog = comp == 'x' ? ncomp : 0;
  endog = comp == 'n' ? ncomp : 0;
  if (report)
    say("\\\\n All ", decimal_text(ncomp), cat_text(" component(s) of variable '", name, "' set ", state_word(comp), "."));
}

// With no name on the line it reports all variables in order; otherwise it takes the names one by
// one, so those before an unknown name have already been reported when that name is met.
void enwxn(char comp, std::string_view line, std::int32_t startp, std::int32_t nvar, TextArrayView vname,
           std::int32_t mmncol, FlagsIn env, I4View exog, I4View endog, I4View ncomp, I4View colbf, I4Out cmplst,
           std::int32_t mmcomp, ErrorText& errmes) {
  if (comp != 'x' && comp != 'n')
    return stop_with("ENWXN", "E-illegal value in the variable COMParer.", termination::prog_err_id, errmes);
  const FixedText<11> type(state_word(comp));
  // The component count is tested against mmcomp, the capacity that goes with cmplst, before endec
  // collects component numbers there.
  auto report = [&](std::int32_t v, std::string_view name) {
    tstlei(ncomp(v), mmcomp, "E 1 110", errmes);
    endec(comp, type.view(), name, mmncol, env, exog(v), endog(v), ncomp(v), colbf(v), cmplst, errmes);
  };
  bool found = false;
  std::int32_t ts = 0, te = 0;
  kqgnwl(line, startp, found, ts, te, errmes);
  if (!found) {
    for (std::int32_t v = 1; v <= nvar; ++v) report(v, vname(v));
    return;
  }
  bool isrec = false;
  // isrec decides what an unknown name does: with recovery it is reported and the next name is
  // taken, without it the run is stopped.
  kqrec(isrec, errmes);
  while (found) {
    const std::string_view word = word_at(line, ts, te);
    const std::int32_t v = variable_named(word, nvar, vname, errmes);
    if (v > 0) {
      report(v, word);
    } else {
      no_such_variable(word);
      if (!isrec) return stop_with("ENWXN", "E-No such variable in batch", termination::inp_non_recov_err_id, errmes);
    }
    // Searching from te + 1 moves past the word just handled; this call alone ends the loop, by
    // clearing found.
    kqgnwl(line, te + 1, found, ts, te, errmes);
  }
}

// The counts decide whether the list is needed at all: the flags are read only for a variable that
// is partly exogenous and partly endogenous.
void endec(char comp, std::string_view type, std::string_view vname, std::int32_t, FlagsIn env, std::int32_t exog,
           std::int32_t endog, std::int32_t ncomp, std::int32_t colbf, I4Out cmplst, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENDEC");
  // a counts the components in the state asked for, b those in the opposite state, so the code
  // below serves both reports.
  const std::int32_t a = comp == 'x' ? exog : endog, b = comp == 'x' ? endog : exog;
  const std::string_view name = trim_right(vname), word = trim_right(type);
  // b == 0 means every component has the state asked for. a is tested first in the wording, so a
  // variable without components is reported as "None of the 0".
  if (a == 0 || b == 0)
    return say(a == 0 ? " None of the " : " All of the ", decimal_text(ncomp),
               cat_text(" component(s) of '", name, "' are ", word, "."));
  std::int32_t count = 0;
  // cmplst receives component numbers within the variable, not positions in env. With flags x, n,
  // x and comp 'x' it holds 1 and 3, and count ends at 2.
  for (std::int32_t j = 1; j <= ncomp; ++j)
    if (env(colbf + j) == comp) cmplst(++count) = j;
  say("The following component(s) of '", name, "' are ", word, ".");
  prcmp(0, ncomp, I4View(cmplst.data(), cmplst.layout()), count, 0, 78, errmes);
}

// Returns with enok true only from "f" on a valid closure. On an abort the counts in cl keep the
// changes made while the lists are not rebuilt, so cl is not to be used as a closure after enok
// false.
void enmod(const ClosureModel& m, std::int32_t nequat, std::int32_t ncol, const ClosureFileNames& f,
           std::span<char> enfil, I4View colbf, bool& enok, ClosureLists& cl, std::int32_t mmncol, FlagsOut env,
           I4Out cmplst, std::int32_t mmcomp, std::string_view mmnam2, std::int32_t llinew, std::int32_t mmrli,
           std::int32_t mmrlch, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENMOD");
  const TextArrayView table{std::span<const FixedText<4>>(enmod_commands)};
  const std::int32_t nvar = m.nvar;
  say("(Starting modifying your current closure.)");
  bool isrec = false;
  kqrec(isrec, errmes);
  // These read-only views lie over the same storage that the commands write, so ensum and the
  // reports see each change without being passed anything new.
  const I4View exog_in(cl.exog.data(), cl.exog.layout()), endog_in(cl.endog.data(), cl.endog.layout());
  const FlagsIn env_in(env.data(), env.layout());
  // Expands the exogenous counts and list into the flags. This has to come before the loop, since
  // the commands and reports work from env and not from the lists.
  ssltc('x', 'n', exog_in, I4View(cl.exlst.data(), cl.exlst.layout()), m.ncomp, ncol, nvar, cl.mmlist, mmncol, 1, env,
        errmes);
  const ChoiceTables t = choice_tables(m);
  ChoiceOrder ord;
  std::array<std::int32_t, 7> argv{};
  const I4Out arg(argv.data(), {FBounds{1, 7}});
  // Turns the flags back into the exogenous and endogenous lists with their total lengths. Between
  // calls the lists can be out of date, as the set and swap commands do not touch them, so call
  // this before anything reads cl.exlst or cl.endlst.
  auto rebuild_lists = [&] {
    ssctl('x', mmncol, 1, env_in, nvar, m.ncomp, nvar, 0, exog_in, cl.mmlist, cl.mmnam1, 0, cl.exlst, cl.texlst, errmes);
    ssctl('n', mmncol, 1, env_in, nvar, m.ncomp, nvar, 0, endog_in, cl.mmlist, cl.mmnam1, 0, cl.endlst, cl.tndlst,
          errmes);
  };
  // Without recovery an unusable closure ends the run. With recovery this does nothing and the
  // user gets the prompt again.
  auto batch_stop = [&] {
    if (!isrec) stop_with("ENMOD", "E-Closure not usable in batch", termination::inp_non_recov_err_id, errmes);
  };
  FixedText<80> line;
  for (;;) {
    // Judged afresh on each turn, so the enok that "save" and "f" test below belongs to the
    // closure as the previous command left it. With ncol = 10 and nequat = 7, for instance, 3
    // components must be exogenous.
    ensum(ncol, nequat, nvar, exog_in, enok, errmes);
    say("\\\\n > Next command (or ? for help)\\\\n");
    line.clear();
    kqincs(text_out(line), errmes);
    const std::string_view l = line.view();
    bool found = false;
    std::int32_t ts = 0, te = 0;
    kqgnwl(l, 1, found, ts, te, errmes);
    // An empty line is no command: the summary and prompt simply come again.
    if (!found) continue;
    const std::string_view word = word_at(l, ts, te);
    // Help is recognised by the first character, before the table lookup, and the search for names
    // starts straight after it. So "?sx" works like "? sx": with the mark at position 1, enhlp
    // starts at 2.
    if (word.front() == '?') {
      enhlp(l, ts + 1, 11, table, errmes);
      continue;
    }
    bool known = false;
    std::int32_t cmd = 0;
    // Only the first four characters of the word are looked up, padded with blanks if it is
    // shorter, so "saves" is looked up as "save". The 11 here and in the enhlp call must match the
    // size of enmod_commands when a command is added.
    gicfd(FixedText<4>(word.substr(0, 4)).view(), 11, table, 1, 11, known, cmd, errmes);
    if (!known) {
      say("\\\\nThis is not one of the expected commands.");
      if (!isrec) return stop_with("ENMOD", "E-Unexpected command in batch", termination::inp_non_recov_err_id, errmes);
      say("(Enter '?' for a list of legal commands)");
      continue;
    }
    // cmd is a 1-based position in the table, hence the minus 1. The branches below compare the
    // command's text, so they do not depend on the table's order.
    const std::string_view name = enmod_commands[static_cast<std::size_t>(cmd - 1)].trimmed();
    const std::int32_t rest = te + 1;
    if (name == "sx" || name == "sxs" || name == "sn" || name == "sns") {
      // The command's spelling carries its options: the second letter gives the target state, and
      // a third letter selects 's' for some components instead of 'a' for all. "sns" therefore
      // means some components, endogenous.
      const bool to_exog = name[1] == 'x';
      const I4Out counts = to_exog ? cl.exog : cl.endog;
      chasl(l, rest, nvar, m.ncomp, m.vcnam, colbf, " ", to_exog ? "exogenous" : "endogenous", mmncol, 0, env_in, mmncol,
            0, env, name.size() == 3 ? 's' : 'a', to_exog ? "x" : "n", "t", mmcomp, mmnam2, 0, cmplst, false, " ",
            m.ncomp, counts, llinew, t, 7, arg, ord, errmes);
      // chasl is given the counts of the target state only, so the opposite ones are derived here
      // for every variable. If "sxs" leaves 2 of 5 components exogenous, the endogenous count
      // becomes 3. Without this step the counts would no longer add up to ncomp, and enswp and
      // endec would misjudge the variable.
      const I4Out other = to_exog ? cl.endog : cl.exog;
      for (std::int32_t v = 1; v <= nvar; ++v) other(v) = m.ncomp(v) - counts(v);
    } else if (name == "sw") {
      enswp(l, rest, nvar, m.ncomp, colbf, m.vcnam, mmncol, env, cl.exog, cl.endog, errmes);
    } else if (name == "wx" || name == "wn") {
      enwxn(name[1], l, rest, nvar, m.vcnam, mmncol, env_in, exog_in, endog_in, m.ncomp, colbf, cmplst, mmcomp, errmes);
    } else if (name == "save") {
      // An invalid closure is turned away before a file name is asked for or a file is opened.
      if (!enok) {
        say_lines({"(Your current closure cannot be used,", " and will NOT be saved to an Environment file.)"});
        batch_stop();
        continue;
      }
      say("\\\\nENVIRONMENT FILE TO BE SAVED\\\\n----------------------------");
      // Written as the save step writes it, so that the Environment-file reader finds its form.
      FixedText<2> wt = kqbas1_variables::programenvfilewritetype;
      const std::string_view ftype = wt.trimmed() == "ha" ? "header" : "unformatted";
      bool openok = false;
      // The kind of file opened follows the write type, and the same ftype picks the matching
      // close below. A failed open drops only the save; the dialogue goes on with the closure
      // unchanged.
      opapps(f.unit1, "new", ftype, trim_right(f.ensuf), enfil, openok, errmes);
      if (!openok) {
        say("(Current closure NOT saved to an Environment file.)");
        continue;
      }
      // wren4 writes the lists and not the flags, so they must be brought up to date first.
      rebuild_lists();
      // The write type goes to the file ahead of the data. wren4 takes its own type from the same
      // program variable that wt was copied from, so the two agree.
      kqflwt("wr", f.unit1, text_out(wt), errmes);
      wren4(f.unit1, f.model, f.versn, f.modid, nvar, m.vcnam, m.ncomp, exog_in, endog_in, cl.mmlist, cl.texlst,
            I4View(cl.exlst.data(), cl.exlst.layout()), cl.tndlst, I4View(cl.endlst.data(), cl.endlst.layout()), mmrli,
            mmrlch, errmes);
      if (ftype == "header")
        clnwhf(f.unit1, "keep", errmes);
      else
        clseq(f.unit1, "keep", errmes);
      say("(Environment saved.)");
    } else if (name == "f") {
      // A finish is the one way out with a usable closure. The lists are rebuilt first because the
      // caller gets its result in cl and not in the views used here.
      if (enok) {
        rebuild_lists();
        say("(Finished specifying closure.)");
        return;
      }
      say_lines({"(Because your current closure is invalid,", "you must use the 'a' command to finish closure selection.)"});
      batch_stop();
    } else if (name == "a") {
      say_lines({"\\\\nWARNING - If you abort you will have lost all the changes you made",
                 "and will have to specify the closure from the start."});
      // The question is put only when recovery is possible; otherwise the abort goes ahead
      // unasked. Only 'n' goes back to the prompt, so a blank answer counts as yes, as the capital
      // in [Y/n] suggests.
      if (isrec) {
        say("\\\\nDo you still wish to abort?  [Y/n]");
        char ans = ' ';
        ansck(ans, " yn", errmes);
        if (ans == 'n') {
          say("\\\\n(Continuing to modify your current closure.)");
          continue;
        }
      } else {
        say("(Aborting in non-recovery mode)");
      }
      // ensum may have set enok true this turn, so it has to be cleared, or the caller would take
      // the abort for a finish.
      enok = false;
      say("(Giving up attempt to specify closure.)");
      return;
    }
  }
}

// Takes the words after startp one at a time and prints an entry for each. An unknown word is only
// reported, whether or not recovery is on, and the remaining words are still handled.
void enhlp(std::string_view line, std::int32_t startp, std::int32_t mmcomm, TextArrayView legcom, ErrorText& errmes) {
  bool found = false;
  std::int32_t ts = 0, te = 0;
  kqgnwl(line, startp, found, ts, te, errmes);
  if (!found)
    return say_lines({"\\\\nThe commands are:\\\\n\\\\nCOMMAND           MEANING",
                      "sx  <list>        Set eXogenous   all components of all variables in the list.",
                      "sn  <list>        Set eNdogenous  all components of all variables in the list.",
                      "sxs <list>        Set eXogenous  Some components of the variables in the list.",
                      "sns <list>        Set eNdogenous Some components of the variables in the list.",
                      "sw <v1> <v2>      SWap v1 and v2 (two variables).",
                      "wx                Which components of all variables are eXogenous?",
                      "wn                Which components of all variables are eNdogenous?",
                      "wx <list>         Which components of the listed variables are eXogenous?",
                      "wn <list>         Which components of the listed variables are eNdogenous?",
                      "save              SAVE the current closure.",
                      "?                 Help.",
                      "?  <list>         Detailed help for the specified commands.",
                      "f                 Finish.",
                      "a                 Abort (Give up this attempt to specify closure)."});
  // Text shared by the entries for "sxs" and "sns", and below it by those for "wx" and "wn".
  constexpr std::string_view prompted_last1 = "\\\\n  Prompted for: The number of components to be set.";
  constexpr std::string_view prompted_last2 = "                The ACTUAL components.";
  constexpr std::string_view viewed1 = "\\\\n   <list> Is the variables which are to be viewed.";
  constexpr std::string_view viewed2 = "   (Note if NO list is specified all variables are shown.)";
  while (found) {
    const std::string_view word = word_at(line, ts, te);
    bool known = false;
    std::int32_t pos = 0;
    // A word longer than the four characters of a table entry is not looked up, so "saves" is
    // unknown here although the dialogue shortens it to "save".
    if (word.size() <= 4) gicfd(word, mmcomm, legcom, 1, mmcomm, known, pos, errmes);
    // c stays empty for an unknown word, and pos is used only after a successful lookup, since 0
    // is no valid position in legcom.
    const std::string_view c = known ? trim_right(legcom(pos)) : std::string_view();
    if (!known) {
      say("\\\\n There is no command called '", trim_right(word), "'.");
    } else if (c == "sx") {
      say_lines({"\\\\nTo set ALL components of a variable exogenous.\\\\n---------------------------------------------",
                 "\\\\nCommand: sx <list>  (for 'Setting all eXogenous')",
                 "\\\\n  <list> Is the variables which are to have all\\\\n         components set exogenous."});
    } else if (c == "sn") {
      say_lines({"\\\\nTo set ALL components of a variable endogenous.\\\\n----------------------------------------------",
                 "\\\\nCommand: sn <list>  (for 'Setting all eNdogenous')",
                 "\\\\n  <list> Is the variables which are to have all\\\\n         components set endogenous."});
    } else if (c == "sw") {
      say_lines({"\\\\nTo SWAP two variables.\\\\n---------------------",
                 "\\\\nCommand: sw <v1> <v2>  (for 'SWap two variables')", "\\\\n<v1> and <v2> are variables.",
                 "\\\\nRules for use:", "      - Variables v1 and v2 must have the same number of components.",
                 "      - Both variables must either have all components being exogenous,",
                 "        or all components being endogenous.",
                 "      - If v1 has all components being exogenous, then v2 must have",
                 "        all components being endogenous (and vice-versa)."});
    } else if (c == "sxs") {
      say_lines({"\\\\nTo set SOME components of a variable exdogenous.\\\\n----------------------------------------------",
                 "\\\\nCommand: sxs <list>  (for 'Setting eXogenous Some')",
                 "\\\\n  <list> Is the variables which are to have some\\\\n         components set exogenous.",
                 prompted_last1, prompted_last2});
    } else if (c == "sns") {
      say_lines({"\\\\nTo set SOME components of a variable endogenous.\\\\n-----------------------------------------------",
                 "\\\\nCommand: sns <list>  (for 'Setting eNdogenous Some')",
                 "\\\\n  <list> Is the variables which are to have some\\\\n         components set endogenous.",
                 prompted_last1, prompted_last2});
    } else if (c == "wx") {
      say_lines({"\\\\nTo see which components of variables are exogenous.",
                 "--------------------------------------------------", "\\\\nCommands: wx",
                 "          wx <list>  (for 'Which variables are eXogenous')", viewed1, viewed2});
    } else if (c == "wn") {
      say_lines({"\\\\nTo see which components of variables are endogenous.",
                 "---------------------------------------------------", "\\\\nCommands: wn",
                 "          wn <list>  (for 'Which variables are eNdogenous')", viewed1, viewed2});
    } else if (c == "f") {
      say_lines({"\\\\nTo finish modification.\\\\n----------------------", "\\\\nCommand: f    (for 'Finish')",
                 "\\\\nRules for use:", "      - Must have the correct numbers of exogenous and",
                 "        endogenous variables."});
    } else if (c == "a") {
      say_lines({"\\\\nTo abort an attempt at specifying a closure.\\\\n-------------------------------------------",
                 "\\\\nCommand: a    (for 'Abort')",
                 "\\\\n(Note that if you abort you will lose any changes you have",
                 "made, and you will have to start again from Step 1.)"});
    } else if (c == "save") {
      say_lines({"\\\\nTo save a closure.\\\\n-----------------", "Command: save  (for 'SAVE a closure')",
                 "\\\\nPrompted for:  The name of the file to be saved.", "\\\\nRules for use:",
                 "      - Must have the correct numbers of exogenous and\\\\n        endogenous variables."});
    }
    kqgnwl(line, te + 1, found, ts, te, errmes);
  }
}
