// The closure set-up driver and the closure summary.
#include "cmf/enini.hpp"

#include <array>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/chss.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/compat.hpp"
#include "cmf/complists.hpp"
#include "cmf/enecl.hpp"
#include "cmf/enincf.hpp"
#include "cmf/enmod.hpp"
#include "cmf/envfile.hpp"
#include "env/kqanswers.hpp"
#include "har/header_position.hpp"
#include "har/header_queries.hpp"

namespace {

// Passes the pieces on in order, so one message can mix literals, keys and decimal_text results.
// Every call uses the same first two arguments of kq_to_out.
template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

// How reading a closure file ended.
enum class Read { ok, menu, stopped };

// Holds one run of the closure set-up, taking either the Command-file road or the interactive
// road. Both roads can read a closure file through read_file and both let ensum decide whether the
// exogenous count fits the equations. The roads steer that shared reading with onvan_, uselu_ and
// file1_, which must be set before it starts. Results go straight into the caller's objects
// through the references kept here.
class ClosureSetUp {
 public:
  ClosureSetUp(const ClosureModel& m, std::int32_t nequat, const ClosureFileNames& f, bool olupos,
               const ClosureCapacities& cap, bool initcm, bool& giveup, bool& luopen, ClosureLists& cl,
               ClosureFileRead& info, FlagsOut env, I4Out cmplst, I4Out cmlst2, I4Out colbf, FlagsOut subset,
               ErrorText& errmes)
      : m_(m), nequat_(nequat), f_(f), olupos_(olupos), cap_(cap), initcm_(initcm), giveup_(giveup), luopen_(luopen),
        cl_(cl), info_(info), env_(env), cmplst_(cmplst), cmlst2_(cmlst2), colbf_(colbf), subset_(subset),
        errmes_(errmes) {}

  void run();

 private:
  // Stops; true when the stop returned (the driver then returns at once).
  bool stop(std::string_view text, std::int32_t kind) {
    // An empty text keeps the message already in errmes_, so a caller can stop with what a failed
    // check left there.
    if (!text.empty()) errmes_ = text;
    termination::error_stop("ENINI", errmes_.view(), kind);
    return true;
  }
  // The suffix follows onvan_, so onvan_ has to be set before a file name is completed, claimed or
  // opened. A letter other than 'l' or 's' gives the environment suffix.
  std::string_view suffix() const { return onvan_ == 'l' ? f_.lusuf : onvan_ == 's' ? f_.slnsuf : f_.ensuf; }

  void command_file();
  bool command_file_start();
  bool use_statement(std::string_view key, char onvan, bool uselu, bool& found);
  bool closure_from(std::string_view key, bool modify, bool& found);
  void finish_command_file();
  void failure_report();
  Read read_file();
  Read refused_file();
  void interactive();
  void give_up_or_again(bool& again);

  // These references belong to the caller and must outlive the object, which enini builds and runs
  // within a single statement.
  const ClosureModel& m_;
  std::int32_t nequat_;
  const ClosureFileNames& f_;
  bool olupos_;
  const ClosureCapacities& cap_;
  bool initcm_;
  bool& giveup_;
  bool& luopen_;
  ClosureLists& cl_;
  ClosureFileRead& info_;
  FlagsOut env_;
  I4Out cmplst_, cmlst2_, colbf_;
  FlagsOut subset_;
  ErrorText& errmes_;

  // iscmdf_ chooses the road. Together with isrec_ it also decides whether a failed file read may
  // return to the menu or has to stop the run.
  bool iscmdf_ = false, isrec_ = false, fullpr_ = false;
  std::int32_t ncol_ = 0;
  // Kind of closure file: 'e' environment, 's' solution, 'l' LU. It selects the suffix, the
  // headings and how an oversized variable count is treated.
  char onvan_ = 'e';
  FixedText<512> file1_;
  // uselu_ asks for the decomposition on the file as well as its closure. modify_ makes enincf
  // apply the closure statements. hvclos_ says the starting closure comes from a file. enok_ holds
  // the latest verdict on the closure.
  bool uselu_ = false, modify_ = false, hvclos_ = false, enok_ = false;
};

// Prepares what both roads need: the total number of components, checked against its capacity, and
// the offsets in colbf_. Only then does it choose a road.
void ClosureSetUp::run() {
  kqcmdf(iscmdf_, errmes_);
  kqrec(isrec_, errmes_);
  ncol_ = 0;
  for (std::int32_t v = 1; v <= m_.nvar; ++v) ncol_ += m_.ncomp(v);
  // The total must pass this check before component flags are written, since subset_ is filled up
  // to ncol_.
  tstlei(ncol_, cap_.mmncol, "E 1 110", errmes_);
  if (is_error(errmes_) && stop("", termination::user_err_id)) return;
  // colbf_(v) is the number of components in the variables before v, so component k of v has the
  // flag index colbf_(v)+k. With 3, 1 and 4 components the offsets are 0, 3 and 4. The loop step
  // adds ncomp(v) before it advances v, and that order matters.
  for (std::int32_t v = 1, before = 0; v <= m_.nvar; before += m_.ncomp(v), ++v) colbf_(v) = before;
  kqfprt(fullpr_, errmes_);
  uselu_ = false;
  if (iscmdf_)
    command_file();
  else
    interactive();
}

// ---- the Command-file road ----

void ClosureSetUp::command_file() {
  // A false result means a stop has returned or an error is set, so nothing further may be built
  // on the closure.
  if (!command_file_start()) return;
  if (hvclos_) {
    if (read_file() != Read::ok) return;
  } else if (!initcm_) {
    // With no closure file and initcm_ false, each component starts unspecified and both counts
    // start at zero. When initcm_ is true, the flags and counts are left as the caller supplied
    // them, and the statements add to those.
    for (std::int32_t k = 1; k <= ncol_; ++k) subset_(k) = 'u';
    for (std::int32_t v = 1; v <= m_.nvar; ++v) cl_.exog(v) = cl_.endog(v) = 0;
  }
  finish_command_file();
}

// Steps through the statements that name a closure file, in their precedence; false after a stop.
bool ClosureSetUp::command_file_start() {
  // Assumed true while the statements are tried and reset only when none is found. Each later
  // statement is looked for only if the earlier ones were absent, so "use lu file" wins over
  // "modify closure from".
  hvclos_ = true;
  bool found = false;
  if (!use_statement("use lu file", 'l', true, found)) return false;
  if (!found && !use_statement("use environment file", 'e', false, found)) return false;
  if (!found && !closure_from("take closure from", false, found)) return false;
  if (!found && !closure_from("modify closure from", true, found)) return false;
  if (found) return true;
  hvclos_ = false;
  // Without a closure file the whole closure must come from the statements, so the modifying step
  // has to run here too.
  modify_ = true;
  return true;
}

// Handles the two "use" statements, which take a closure whole. The result tells whether to go on,
// while found tells whether the statement was there; an absent statement gives true unless an
// error is set.
bool ClosureSetUp::use_statement(std::string_view key, char onvan, bool uselu, bool& found) {
  std::int32_t ival = 0;
  float rval = 0;
  cmpsc(key, 'c', 4, found, text_out(file1_), ival, rval, errmes_);
  if (!found) return !is_error(errmes_);
  if (onvan == 'l' && !olupos_) {
    // The file named stays the user's even though the run goes no further (its LOG may have its name).
    claim_named_input(file1_.trimmed(), f_.lusuf, "E-Closure file is a file the run writes");
    say("\\\\n Cannot use LU file here. Can only take closure from it.");
    stop("E-Cannot use LU file", termination::user_err_id);
    return false;
  }
  onvan_ = onvan;
  uselu_ = uselu;
  bool others = false;
  // A closure used whole leaves no room for "exogenous", "endogenous" or "swap" statements, so
  // finding one ends the run instead of letting it be ignored.
  cmusck(others, key, errmes_);
  if (others) {
    stop("E-Error in command file input", termination::user_err_id);
    return false;
  }
  modify_ = false;
  // suffix() reads onvan_, which is why the kind is stored before this call.
  kqomsf(text_out(file1_), suffix(), errmes_);
  return true;
}

// Handles "take closure from" and "modify closure from", where the statement itself names the kind
// of file. It takes only the closure, so uselu_ ends false even for an LU file.
bool ClosureSetUp::closure_from(std::string_view key, bool modify, bool& found) {
  std::int32_t n = 0;
  cmgnck(key, n, errmes_);
  found = n != 0;
  if (!found) return true;
  FixedText<512> clfltp;
  std::int32_t nextp = 0;
  cmgnwc(text_out(clfltp), n, 1, nextp, 3, errmes_);
  cmgnwc(text_out(file1_), n, 1, nextp, 5, errmes_);
  bool same = false;
  const std::string_view kind = clfltp.trimmed();
  // The comma runs the comparison first and then tests the flag it wrote. The kinds are tried in
  // turn and the first match sets onvan_; an unknown word is treated as a program error.
  if (icceq2(kind, "environment", same, errmes_), same)
    onvan_ = 'e';
  else if (icceq2(kind, "solution", same, errmes_), same)
    onvan_ = 's';
  else if (icceq2(kind, "lu", same, errmes_), same)
    onvan_ = 'l';
  else {
    stop("E-Unexpected CLFLTP", termination::prog_err_id);
    return false;
  }
  // Closure statements are expected beside "modify" and are applied later by enincf. Only the
  // "take" form must refuse them. modenv is raised solely for modifying an environment file.
  if (modify) {
    if (onvan_ == 'e') info_.modenv = true;
  } else {
    bool others = false;
    cmusck(others, "take closure from...", errmes_);
    if (others) {
      stop("E-Error in command file input", termination::user_err_id);
      return false;
    }
  }
  // The same key is searched for a second time, and a nonzero result counts as a repeated
  // statement. Two sources for one closure would be ambiguous.
  std::int32_t again = 0;
  cmgnck(key, again, errmes_);
  if (again != 0) {
    say("%% Found more than one command beginning with \\\\n '", key, "'\\\\n This should not happen.");
    stop("E-Repeated command not allowed here", termination::user_err_id);
    return false;
  }
  uselu_ = false;
  modify_ = modify;
  kqomsf(text_out(file1_), suffix(), errmes_);
  return true;
}

// Applies the closure statements when the closure is being modified or built from nothing, then
// has ensum judge the result. An invalid closure is listed in full before the run stops.
void ClosureSetUp::finish_command_file() {
  if (modify_) {
    if (luopen_) {
      clseq(f_.unit1, "keep", errmes_);
      luopen_ = false;
    }
    // The flags start at offset 0 of subset_, and cmplst_ and cmlst2_ serve as scratch lists of
    // capacity mmcomp. hvclos_ tells enincf whether to derive the flags from the exogenous list
    // just read.
    enincf(m_, ncol_, read_only(colbf_), cap_.mmncol, 0, subset_, cap_.mmcomp, cap_.mmnam3, 0, cmplst_, cmlst2_, cl_,
           cap_.llinew, hvclos_, errmes_);
  }
  ensum(ncol_, nequat_, m_.nvar, read_only(cl_.exog), enok_, errmes_);
  if (enok_) {
    say("\\\\n(Completed specifying a closure.)");
    return;
  }
  failure_report();
}

void ClosureSetUp::failure_report() {
  say("\\\\n  Current Closure on Command file:\\\\n   [Variables are grouped according to their set arguments.]");
  say("   [Only variables and equations in the condensed system\\\\n     are mentioned in this report.]");
  enecl(m_, cl_, errmes_);
  say("\\\\n End of Closure on Command file.");
  say("\\\\n %% E-Environment not ok for using.");
  bool ok = false;
  // The verdict is already known. ensum runs again so that its counts also appear after the long
  // listing, and ok is not looked at.
  ensum(ncol_, nequat_, m_.nvar, read_only(cl_.exog), ok, errmes_);
  if (nequat_ >= ncol_)
    say("\\\\n %% Serious problem. You do not have more equations\\\\n   than variables so do not have a valid model.\\\\n "
        "[That is why required number of exog is shown as ",
        decimal_text(ncol_ - nequat_), ".]");
  stop("", termination::inp_non_recov_err_id);
}

// ---- reading a closure file ----

Read ClosureSetUp::read_file() {
  if (onvan_ == 'e')
    say("\\\\nENVIRONMENT FILE TO BE USED\\\\n---------------------------");
  else if (onvan_ == 's')
    say("\\\\nSOLUTION FILE TO BE USED\\\\n------------------------");
  else
    say("\\\\nLU FILE TO BE USED\\\\n------------------");
  // On the interactive road an LU file is first taken to supply both parts, and the question below
  // may withdraw that. On the Command-file road the statement has already decided.
  if (onvan_ == 'l' && !iscmdf_) uselu_ = true;
  // An old binary file of either form: the opener takes the form from its write-type record (an LU
  // file, like the others, may be a "4b" file).
  const std::string_view ftype = "unformatted";
  bool openok = false;
  // A result of the run under the file's name (its LOG, its Solution file) would be read in its place.
  if (iscmdf_) claim_named_input(file1_.trimmed(), suffix(), "E-Closure file is a file the run writes");
  if (iscmdf_)
    opflps(f_.unit1, "old", ftype, file1_.trimmed(), suffix(), info_.ofile, openok, errmes_);
  else
    opapps(f_.unit1, "old", ftype, suffix(), info_.ofile, openok, errmes_);
  if (onvan_ == 'l' && !iscmdf_) {
    say("\\\\n Do you want to use\\\\n    both the closure AND LU decomposition on this file?  [B]\\\\n"
        "               or just take the closure from this file?  [c]");
    char ans = ' ';
    ansck(ans, " bc", errmes_);
    // Taking just the closure makes the file count as an environment file from here on. A blank
    // answer changes nothing and so has the effect of 'b'.
    if (ans == 'c') {
      onvan_ = 'e';
      uselu_ = false;
    }
  }
  if (!openok) {
    // Only an interactive run with isrec_ set can offer another try; otherwise a file that did not
    // open ends the run.
    if (isrec_ && !iscmdf_) return Read::menu;
    stop("", termination::inp_non_recov_err_id);
    return Read::stopped;
  }
  // The closure is read now, a decomposition used from the file only at the first step.
  if (uselu_) note_input_file(fio::inquire_unit(f_.unit1).name, f_.unit1, "LU file");
  std::array<char, 2> wt{' ', ' '};
  kqflwt("rd", f_.unit1, wt, errmes_);
  const std::string_view wtype(wt.data(), 2);
  bool found = false;
  std::int32_t onvar = 0;
  rhmdv2(f_.unit1, wtype, "VARS", false, found, onvar, errmes_);
  // A file without the names of the variables (a data file, say) holds no closure: the user's slip.
  if (!found && !is_error(errmes_)) {
    const std::string_view kind = onvan_ == 'l' ? "LU" : onvan_ == 's' ? "Solution" : "Environment";
    const std::string_view article = onvan_ == 's' ? "a " : "an ";
    say(" Header \"VARS\" not found.");
    say("\\\\n %% The file '", trim_right(std::string_view(info_.ofile.data(), info_.ofile.size())),
        "' holds no names of variables,\\\\n  so it is not ", article, kind, " file: it gives no closure.");
    stop("E-Closure file holds no variables (header VARS)", termination::user_err_id);
    return Read::stopped;
  }
  FixedText<60> omodid;
  std::int32_t oversn = 0;
  const TextArrayView ovar = info_.ovar;
  // More variables on the file than in the model normally rules it out. A solution file of type
  // "ha" gets a second look, because its VARS count can exceed the number in its condensed system.
  if (onvar > m_.nvar) {
    if (onvan_ == 's' && wtype == "ha") {
      std::int32_t numc = 0;
      // The first call supplies numc, and the second reads the closure only if numc equals the
      // model's count. With 50 names under VARS and 30 variables in the model, the file is
      // accepted here only when numc is 30, and onvar then becomes 30.
      rdensl(f_.unit1, true, numc, 0, cap_.mmcomp, cmplst_, info_.omodel, oversn, text_out(omodid), info_.ovar,
             info_.oncomp, cl_.exog, cl_.endog, cl_.mmlist, cl_.mmnam1, cl_.texlst, cl_.exlst, cl_.tndlst,
             cl_.endlst, false, errmes_);
      if (numc == m_.nvar) {
        rdensl(f_.unit1, false, numc, 0, cap_.mmcomp, cmplst_, info_.omodel, oversn, text_out(omodid), info_.ovar,
               info_.oncomp, cl_.exog, cl_.endog, cl_.mmlist, cl_.mmnam1, cl_.texlst, cl_.exlst, cl_.tndlst,
               cl_.endlst, true, errmes_);
        onvar = numc;
      } else {
        say("\\\\n Sorry, the closure specified to use or modify is not\\\\n  suitable since it relates to a model with");
        say("  ", decimal_text(numc), " variables in the condensed system but the current model\\\\n  has ",
            decimal_text(m_.nvar), " variables in the condensed system.");
        stop("E-Inappropriate closure from Solution file", termination::user_err_id);
        return Read::stopped;
      }
    } else {
      say("\\\\n The closure specified to use or modify is not\\\\n suitable since it relates to a model with");
      say(" ", decimal_text(onvar), " variables but the current model only has ", decimal_text(m_.nvar),
          " variables\\\\n  in the condensed system.");
      if (onvan_ == 's')
        say(" [Note that a pre-Release 9 Solution file containing solutions for\\\\n  variables which are backsolved "
            "for cannot be used\\\\n   to specify a closure for the associated condensed model.]");
      stop("E-Inappropriate closure", termination::user_err_id);
      return Read::stopped;
    }
  } else {
    std::int32_t maxncomp = 0;
    rden4(f_.unit1, info_.omodel, oversn, text_out(omodid), cap_.mmvar, cap_.mmnam2, onvar, info_.ovar, info_.oncomp,
          maxncomp, cl_.exog, cl_.endog, cl_.mmlist, cl_.mmnam1, cl_.texlst, cl_.exlst, cl_.tndlst, cl_.endlst, true,
          errmes_);
    // A variable on the file has more components than the lists can take, so this closure cannot
    // be used. compat is called to report the mismatch and is expected to answer "no"; another
    // answer is a program error.
    if (maxncomp > cap_.mmcomp) {
      std::array<char, 2> reply{' ', ' '};
      compat(f_.model, f_.versn, m_.nvar, m_.vcnam, m_.ncomp, std::string_view(info_.omodel.data(), 8), oversn,
             onvar, ovar, read_only(info_.oncomp), "current model", trim_right(std::string_view(info_.ofile.data(),
             info_.ofile.size())), std::string_view(&onvan_, 1), reply, errmes_);
      if (std::string_view(reply.data(), 2) == "no") return refused_file();
      say(" Incompatible environment not handled by call to COMPAT");
      stop("E-MMCOMP too small", termination::prog_err_id);
      return Read::stopped;
    }
  }
  std::array<char, 2> reply{' ', ' '};
  // Passing the count test is not enough: a file with 28 variables gets this far with a model of
  // 30. compat compares names and component counts, and an answer other than "ok" refuses the
  // file.
  compat(f_.model, f_.versn, m_.nvar, m_.vcnam, m_.ncomp, std::string_view(info_.omodel.data(), info_.omodel.size()),
         oversn, onvar, ovar, read_only(info_.oncomp), "current model",
         trim_right(std::string_view(info_.ofile.data(), info_.ofile.size())), std::string_view(&onvan_, 1), reply,
         errmes_);
  if (std::string_view(reply.data(), 2) != "ok") return refused_file();
  // Provisional only, since both roads call ensum before they accept the closure.
  enok_ = true;
  if (onvan_ == 'l' && !olupos_) {
    say("\\\\n (Will calculate LU decomposition of LHS matrix from scratch - not reading");
    say("  it from the old LU file accessed.)");
  }
  // All three conditions must hold for the unit to stay open, and luopen_ tells the caller that it
  // is. Otherwise the closure is all that was wanted and the unit is closed.
  if (onvan_ == 'l' && olupos_ && uselu_) {
    luopen_ = true;
  } else {
    clseq(f_.unit1, "keep", errmes_);
    luopen_ = false;
  }
  return Read::ok;
}

// Closes the unit first, so that unit1 is free if the user goes back to the menu and names another
// file.
Read ClosureSetUp::refused_file() {
  say("\\\\n (The environment on file '", trim_right(std::string_view(info_.ofile.data(), info_.ofile.size())),
      "' is not compatible with your model.)");
  say(" (Giving up attempt to specify a closure.)");
  clseq(f_.unit1, "keep", errmes_);
  if (isrec_ && !iscmdf_) return Read::menu;
  stop("", termination::inp_non_recov_err_id);
  return Read::stopped;
}

// ---- the interactive road ----

void ClosureSetUp::interactive() {
  for (;;) {
    say("\\\\nHow do you want to start specifying your closure ?");
    if (fullpr_) {
      say("    From an EXISTING closure (which you may modify if you wish)?   [e]");
      say("    By responding to PROMPTS about the variables one at a time?    [p]");
      say("    By setting all components of all variables EXOGENOUS?          [x]");
      say("    By setting all components of all variables ENDOGENOUS?         [n]");
      say("    GIVE UP trying to specify a closure                            [g]");
      say("\\\\nPlease enter your choice now.   ");
    } else {
      say(" E(xisting) P(rompts) X(exogenous) N(endogenous) G(ive up)");
    }
    char choice = ' ';
    ansck(choice, "epxng", errmes_);
    if (is_error(errmes_)) return;
    enok_ = false;
    bool again = false;
    if (choice == 'e') {
      say("Is the closure on an ENVIRONMENT file [e],\\\\na SOLUTION file [s], or on a LU file [l]?");
      ansck(onvan_, "esl", errmes_);
      uselu_ = false;
      const Read r = read_file();
      if (r == Read::stopped) return;
      // The file could not be used but another try is allowed, so the menu is shown again.
      if (r == Read::menu) continue;
    } else if (choice == 'p') {
      // Every component of every variable is a candidate.
      std::int32_t totalc = 0;
      chss(m_, " ", "exogenous", "s", m_.ncomp, 0, I4View(), cl_.exog, cl_.texlst, cl_.exlst, totalc, errmes_);
      if (is_error(errmes_)) return;
      // chss has settled the exogenous side; opptr works out the endogenous side from it, so the
      // two cannot overlap.
      opptr(m_.nvar, m_.ncomp, read_only(cl_.exog), cl_.texlst, read_only(cl_.exlst), cl_.mmlist, cap_.mmcomp,
            cl_.endog, cl_.tndlst, cl_.endlst, cmplst_, errmes_);
    } else if (choice == 'x' || choice == 'n') {
      // Every variable goes wholly to one side: with 'x', one of 5 components gets exog 5 and
      // endog 0. No component lists are needed for that, so both list totals become zero.
      for (std::int32_t v = 1; v <= m_.nvar; ++v) {
        cl_.exog(v) = choice == 'x' ? m_.ncomp(v) : 0;
        cl_.endog(v) = choice == 'n' ? m_.ncomp(v) : 0;
      }
      cl_.texlst = cl_.tndlst = 0;
    } else {
      give_up_or_again(again);
      if (again) continue;
      return;
    }
    // Accepting the closure.
    for (;;) {
      // Run afresh on each pass, because a modification changes the counts and with them the
      // choices offered below.
      ensum(ncol_, nequat_, m_.nvar, read_only(cl_.exog), enok_, errmes_);
      char ans = ' ';
      if (enok_) {
        if (fullpr_) {
          say("\\\\nDo you wish to USE this closure?      [U]   (the default)\\\\n                   or MODIFY it?      [m]");
          say("(Alternativly, type [s] to start again");
          say("                 or [g] to give up trying to specify a closure.)");
        } else {
          say("\\\\n U(se) M(odify) S(tart again) G(ive up) ?");
        }
        ansck(ans, " musg", errmes_);
        // A blank means "use" for a valid closure and "modify" for an invalid one.
        if (ans == ' ') ans = 'u';
      } else {
        say("\\\\nType a CARRIAGE RETURN (or [m]) if you wish");
        say(" to modify the current exogenous/endogenous split.");
        say("(Alternativly, type [s] to start again");
        say("                 or [g] to give up trying to specify a closure.)");
        // 'u' is left out of the permitted answers, so an invalid closure cannot be accepted.
        ansck(ans, " msg", errmes_);
        if (ans == ' ') ans = 'm';
      }
      if (is_error(errmes_)) return;
      // The decomposition on the file belongs to the closure as read. Unless that closure is used
      // as it stands, the file is closed and luopen_ cleared, so a later pass cannot pick it up.
      if (luopen_ && ans != 'u') {
        clseq(f_.unit1, "keep", errmes_);
        luopen_ = false;
      }
      if (ans == 'u') {
        say("\\\\n(Completed specifying a closure.)");
        return;
      }
      if (ans == 'm') {
        enmod(m_, nequat_, ncol_, f_, info_.ofile, read_only(colbf_), enok_, cl_, cap_.mmncol, env_, cmplst_,
              cap_.mmcomp, cap_.mmnam3, cap_.llinew, cap_.mmrli, cap_.mmrlch, errmes_);
        if (is_error(errmes_)) return;
        // enmod reports an abort through enok_. After a completed modification the loop goes round
        // and ensum sets enok_ anew.
        if (!enok_) break;  // aborted: back to the menu
        continue;
      }
      if (ans == 's') break;
      give_up_or_again(again);
      // Someone who decides not to give up returns to the starting menu, not to the question just
      // asked.
      if (again) break;
      return;
    }
  }
}

// Asks for confirmation only when isrec_ is set, and only 'n' takes the request back; a blank
// counts as yes. Otherwise giveup_ tells the caller that no closure was chosen.
void ClosureSetUp::give_up_or_again(bool& again) {
  again = false;
  if (isrec_) {
    say("\\\\nAre you sure?   [Y/n]");
    char sure = ' ';
    ansck(sure, " yn", errmes_);
    if (sure == 'n') {
      again = true;
      return;
    }
  }
  giveup_ = true;
}

}  // namespace

// Compares the exogenous total with the number required, reports both sides and returns the
// verdict in enok. It reads only the counts per variable, not the component lists.
void ensum(std::int32_t ncol, std::int32_t nequat, std::int32_t nvar, I4View exog, bool& enok, ErrorText&) {
  kq_callinfo::Frame frame("ENSUM");
  std::int64_t texog = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) texog += exog(v);
  // Each equation needs one endogenous component, so the remaining ncol - nequat must be
  // exogenous. With 10 components and 6 equations, 4 are required: 3 exogenous lacks one
  // exogenous, while 5 leaves 5 endogenous and lacks one endogenous.
  const std::int64_t tendog = ncol - texog, rexog = static_cast<std::int64_t>(ncol) - nequat;
  // Testing one side is enough, because the two totals always add up to ncol.
  enok = rexog == texog;
  if (enok) {
    kq_output::kq_to_out_5('t', 0, "\\\\n [ Current closure is valid, namely,\\\\n   there are ", decimal_text(texog),
                           " exogenous and ", decimal_text(tendog), " endogenous.]");
  } else {
    say("\\\\n [ Closure is not yet valid.\\\\n   Current closure : ", decimal_text(texog), " exog, ",
        decimal_text(tendog), " endog.");
    say("   You require     : ", decimal_text(rexog), " exog, ", decimal_text(nequat), " endog.  ]");
    if (texog < rexog)
      say("   (You require ", decimal_text(rexog - texog), " more exogenous.)");
    else
      say("   (You require ", decimal_text(nequat - tendog), " more endogenous.)");
  }
  say("");
}

// Entry point: resets the result flags, checks the caller and hands the work to a ClosureSetUp
// that lives only for this call.
void enini(std::string_view caller, const ClosureModel& m, std::int32_t nequat, const ClosureFileNames& f,
           bool olupos, const ClosureCapacities& cap, bool initcm, bool& giveup, bool& luopen, ClosureLists& cl,
           ClosureFileRead& info, FlagsOut env, I4Out cmplst, I4Out cmlst2, I4Out colbf, FlagsOut,
           FlagsOut subset, ErrorText& errmes) {
  kq_callinfo::Frame frame("ENINI");
  // Cleared before the caller is checked, so these flags have definite values even when the call
  // is refused.
  giveup = false;
  luopen = false;
  info.modenv = false;
  // Only "xq" is accepted, and trailing blanks are ignored. Another caller is a program error, and
  // the closure is left untouched.
  if (trim_right(caller) != "xq") {
    errmes = cat_text("E-Unexpected CALLER: ", trim_right(caller));
    termination::error_stop("ENINI", errmes.view(), termination::prog_err_id);
    return;
  }
  ClosureSetUp(m, nequat, f, olupos, cap, initcm, giveup, luopen, cl, info, env, cmplst, cmlst2, colbf, subset,
               errmes)
      .run();
}
