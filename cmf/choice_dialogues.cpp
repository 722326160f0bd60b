// The one-or-few and variable-by-variable choices, the listings and the command loop's help.
#include "cmf/choice_dialogues.hpp"

#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_fields.hpp"
#include "base/text/kq_words.hpp"
#include "env/kqanswers.hpp"

namespace {

template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

template <typename... P>
void say_on(std::int32_t unit, const P&... p) {
  kq_output::kq_to_out('u', unit, p...);
}

std::string_view name_of(TextArrayView var, std::int32_t v) { return trim_right(var(v)); }

}  // namespace

// Chooses whole vectors by name: it settles how many, then reads and checks one name at a time.
// doneok becomes true only when every name has been accepted. The first bad answer ends the
// routine, and nothing here takes back the names accepted before it, so newcom, sset and ord may
// already hold them.
void chfew(std::int32_t nvar, TextArrayView var, I4View vectle, I4View colbf, I4View oldcom, I4Out newcom,
           std::int32_t dbset, FlagsIn bset, std::int32_t dsset, FlagsOut sset, std::string_view olddes,
           std::string_view newdes, std::int32_t numcho, ChoiceOrder& ord, std::int32_t llinew, bool& doneok,
           ErrorText& errmes) {
  const std::string_view od = trim_right(olddes), nd = trim_right(newdes);
  tstlei(static_cast<std::int32_t>(var.len), 80, "E 1 110", errmes);
  // With remord set, the remembered order starts afresh; otherwise the new choices are added
  // behind the earlier ones.
  if (ord.remord) ord.nvch = 0;
  // Shared exit for a refused answer. If kqrec reports that input can be recovered, the routine
  // just returns with doneok false and the caller can try again. Otherwise the run stops, with the
  // message already in errmes or, if that is blank, a general one.
  auto fail = [&] {
    doneok = false;
    bool isrec = false;
    kqrec(isrec, errmes);
    if (isrec) return;
    if (errmes.blank()) errmes = "E-Choice not made in batch";
    termination::error_stop("CHFEW", errmes.view(), termination::inp_non_recov_err_id);
  };
  // A positive numcho is taken as it is, zero means that the user is asked, and a negative one is
  // a program error.
  std::int32_t n = numcho;
  if (numcho < 0) {
    errmes = "E-Unexpected NUMCHO";
    termination::error_stop("CHFEW", errmes.view(), termination::prog_err_id);
    return;
  }
  if (numcho == 0) {
    std::int32_t count = 0;
    // Counts the variables with at least one component on offer, which is the upper limit for the
    // answer.
    for (std::int32_t v = 1; v <= nvar; ++v) count += oldcom(v) > 0 ? 1 : 0;
    // No number from 1 to 0 can be given: the answer fails at once.
    if (count == 0) {
      say("\\\\n  There are no ", od, " variables to choose from.");
      return fail();
    }
    say("\\\\n  Type in the NUMBER of ", od, " vector variables you\\\\n   wish to be ", nd, ".");
    kqbet(1, count, n, errmes);
  }
  if (n > 1) say("\\\\n  Type in the ", decimal_text(n), " NAMES of the vectors you want\\\\n   to be ", nd, "    (one per line).");
  std::string name(var.len, ' ');
  for (std::int32_t i = 1; i <= n; ++i) {
    // Each word carries its own spaces, so a single name gives "the vector" with one blank. Three
    // names are asked for as first, next and last, and two as first and last.
    const std::string_view word = n == 1 ? " " : i == 1 ? " first " : i == n ? " last " : " next ";
    say(" Enter the NAME of the", word, "vector to be ", nd, ".");
    // Blanked for each round so that no letters of a longer previous name can stay behind a
    // shorter one.
    std::fill(name.begin(), name.end(), ' ');
    kqincs(std::span<char>(name), errmes);
    std::int32_t vnum = 0, nadd = 0, notnew = 0;
    bool ok = false;
    // The 'a' asks for all components of the named vector. The call marks them in sset and newcom
    // and hands back the vector's number in vnum.
    chai1v(nvar, vectle, var, colbf, olddes, newdes, dbset, 0, bset, dsset, 0, sset, name, 'a', "y", "t", vnum, 1, 0, 0,
           I4View(), true, "y", oldcom, newcom, llinew, nadd, notnew, ok, errmes);
    // This test has to come first: vnum starts at 0, which is no valid index for newcom below.
    if (!ok) return fail();
    if (newcom(vnum) == 0) {
      say("\\\\n   No components of '", trim_right(name), "' are ", nd, ".");
      return fail();
    }
    // A positive notnew means that components of this vector had been chosen before, so naming a
    // vector twice is refused, not ignored.
    if (notnew > 0) {
      say("\\\\n   This is a repetition since vector '", trim_right(name), "' has\\\\n    already been chosen to be ", nd,
          ".");
      return fail();
    }
    // The order is recorded only after all the checks, so a refused name never enters it.
    record_order(ord, vnum, "CHFEW", errmes);
  }
  doneok = true;
}

// Goes through the variables in order and repeats the question for each until an answer is
// accepted. Both a and s end in chai1v, which updates sset and finaln; n only sets finaln to 0,
// and w shows a list and asks again.
void chsome(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
            I4View colbf, I4View orignu, std::int32_t mmlist, std::int32_t totino, I4View origli, std::int32_t dbset,
            FlagsIn bset, std::int32_t dsset, FlagsOut sset, std::int32_t llinew, I4Out finaln, std::int32_t mmcomp,
            std::string_view dname, std::int32_t skcomp, I4Out comps, bool& doneok, ErrorText& errmes) {
  const std::string_view od = trim_right(olddes), nd = trim_right(newdes);
  say("\\\\n What follows is a list of all the ", od, " variables.");
  bool fullp = false, isrec = false;
  // fullp picks the long or the short form of the instructions. isrec is fetched once here and
  // decides, further down, whether a faulty answer may be given again.
  kqfprt(fullp, errmes);
  kqrec(isrec, errmes);
  if (!fullp) {
    say("   In each case enter A(ll)/S(ome)/N(one)/W(hich) to say which \\\\n     are to be ", nd, ".");
  } else {
    say("\\\\n In each case type:     a, s or n     and RETURN\\\\n depending on whether you wish  ALL, SOME or NONE  of the");
    say(" ", od, " components of this variable to\\\\n  be ", nd, ".");
    say(" (Alternatively, type:   w   and RETURN  to find out  which are the ");
    say("  ", od, " components of this variable.)");
  }
  say(" ");
  // A read-only view of the same storage: chgcn writes component numbers through comps, and chai1v
  // then reads them through this view.
  const I4View compsin(comps.data(), comps.layout());
  std::int32_t nlistu = 0;  // list entries of the partly chosen variables before v
  // The sum is advanced in the loop header so that variables skipped by continue are passed
  // correctly too. Only partly chosen variables have entries in origli. With 2 of 5, 4 of 4 and 3
  // of 6 components, nlistu is 0, 2 and 2 at the three variables.
  for (std::int32_t v = 1; v <= nvar; nlistu += (orignu(v) > 0 && orignu(v) < vectle(v)) ? orignu(v) : 0, ++v) {
    // A variable with no components on offer is not asked about and ends with none chosen.
    if (orignu(v) == 0) {
      finaln(v) = 0;
      continue;
    }
    const std::string_view name = name_of(var, v);
    say(name);
    for (;;) {
      char ans = ' ';
      ansck(ans, "asnw", errmes);
      if (ans == 'w') {
        avlc(olddes, nvar, v, var, vectle, orignu, mmlist, totino, origli, nlistu, llinew, errmes);
        say(" Now enter a response  (a/s/n)  for variable '", name, "'.");
        continue;
      }
      if (ans == 'n') {
        finaln(v) = 0;
        break;
      }
      bool ok = false;
      std::int32_t vnum = 0, nadd = 0, notnew = 0, ncmp = 0;
      // For s the component numbers are read first, and ncmp and ok come from that step. For a,
      // ncmp stays 0 and no numbers are read.
      if (ans == 's') chgcn(name, orignu(v), newdes, mmcomp, dname, skcomp, comps, llinew, ncmp, ok, errmes);
      // An a goes straight in; an s only if its numbers were read without fault. The result
      // replaces ok, so one test below covers both steps.
      if (ans == 'a' || ok)
        chai1v(nvar, vectle, var, colbf, olddes, newdes, dbset, 0, bset, dsset, 0, sset, var(v), ans, "y", "t", vnum,
               mmcomp, skcomp, ncmp, compsin, true, "y", orignu, finaln, llinew, nadd, notnew, ok, errmes);
      if (ok) {
        // chai1v looks the variable up by name; this confirms that it found the one being asked
        // about.
        tsteqi(vnum, v, "E 1 200", errmes);
        break;
      }
      // A message beginning with E stops the run even when input could be repeated. Other failures
      // lead to a new question if isrec allows it.
      if (errmes.view().starts_with('E')) {
        termination::error_stop("CHSOME", errmes.view(), termination::user_err_id);
        return;
      }
      if (!isrec) {
        errmes = "E-Choice not made in batch";
        termination::error_stop("CHSOME", errmes.view(), termination::inp_non_recov_err_id);
        return;
      }
      say(" Please enter the information for variable '", name, "' again.");
      say(" Begin by entering again the response (a/s/n/w) for this variable.");
    }
  }
  doneok = true;
}

// Shows which components of one variable are in the given group. The caller must pass in nlistu
// the number of list entries that belong to earlier variables, and the variable must have at least
// one component in the group.
void avlc(std::string_view desc, std::int32_t, std::int32_t wanted, TextArrayView var, I4View vectle, I4View comp,
          std::int32_t mmlist, std::int32_t, I4View list, std::int32_t nlistu, std::int32_t llinew, ErrorText& errmes) {
  const std::int32_t k = comp(wanted), m = vectle(wanted);
  tstlei(1, k, "E 1 110", errmes);
  tstlei(k, m, "E 1 120", errmes);
  const std::string_view name = name_of(var, wanted), d = trim_right(desc);
  say(" ");
  if (k == m) {
    // With no description, or one starting with "original", the sentence just gives the number of
    // components, as "All ... are original" would tell the user nothing.
    if (d.empty() || desc.starts_with("original"))
      say(" Variable '", name, "' has ", decimal_text(m), " components.");
    else
      say(" All ", decimal_text(m), " components of variable '", name, "' are\\\\n     ", d, ".");
  } else {
    say(" Just ", decimal_text(k), " of the ", decimal_text(m), " components of variable '", name, "' are\\\\n   ", d,
        ". These are components numbered:");
    // The k numbers of this variable start right after the first nlistu entries of the list.
    prcmp(0, mmlist, list, k, nlistu, llinew, errmes);
  }
  say(" ");
}

// Prints the chosen components of every variable from a packed list. The list holds component
// numbers for partly chosen variables only, one variable after the other, so the position in it
// has to be worked out along the way.
void whichc(std::int32_t unit, std::int32_t nvar, TextArrayView var, I4View len1, I4View numcom, std::int32_t mmlist,
            std::int32_t, I4View list, std::string_view descri, std::int32_t llinew, ErrorText& errmes) {
  tstlei(0, unit, "E 1 110", errmes);
  // Summed in 64 bits, since the total over all variables may be larger than a 32-bit count.
  std::int64_t total = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) total += numcom(v);
  say_on(unit, "\\\\n  TOTAL NUMBER OF ", trim_right(descri), " VARIABLES IS ", decimal_text(total),
         ".\\\\n    THEY ARE AS FOLLOWS:\\\\n");
  std::int32_t used = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    const std::int32_t n = numcom(v);
    if (n == 0) continue;
    tstlei(0, n, "E 1 110", errmes);
    tstlei(n, len1(v), "E 1 120", errmes);
    // A fully chosen variable has no entries in the list, so used must stay as it is.
    if (n == len1(v)) {
      say_on(unit, " All ", decimal_text(n), " components of '", name_of(var, v), "'");
      continue;
    }
    say_on(unit, " Just ", decimal_text(n), " of the ", decimal_text(len1(v)), " components of '", name_of(var, v),
           "' -- namely components:");
    prcmp(unit, mmlist, list, n, used, llinew, errmes);
    // Moves past the entries just printed. If variables 1 and 3 have 2 and 3 components listed and
    // variable 2 is complete, variable 3 starts after 2 entries and used ends at 5.
    used += n;
  }
}

// Gives the same kind of report as whichc, but finds the components by scanning one flag per
// component in sset for the character setch, so no packed list is needed.
void chwch(std::int32_t unit, std::int32_t nvar, TextArrayView vnam, I4View ncomp, I4View scomp, std::int32_t,
           std::int32_t sksset, FlagsIn sset, std::string_view setdes, char setch, std::int32_t linwid,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("CHWCH");
  std::int64_t total = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) total += scomp(v);
  say_on(unit, "\\\\n  TOTAL NUMBER OF ", trim_right(setdes), " VARIABLES (SO FAR) IS ", decimal_text(total),
         ".\\\\n    THEY ARE AS FOLLOWS:\\\\n");
  // Unlike the position in whichc, this offset grows by the full size of every variable, chosen or
  // not. With sksset 0 and sizes 3 and 4, the second variable's flags are 4 to 7.
  std::int32_t before = sksset;
  for (std::int32_t v = 1; v <= nvar; before += ncomp(v), ++v) {
    const std::int32_t n = scomp(v);
    if (n == 0) continue;
    tstlei(0, n, "E 1 110", errmes);
    tstlei(n, ncomp(v), "E 1 120", errmes);
    if (n == ncomp(v)) {
      say_on(unit, " All ", decimal_text(n), " components of '", name_of(vnam, v), "'");
      continue;
    }
    say_on(unit, " Just ", decimal_text(n), " of the ", decimal_text(ncomp(v)), " components of '", name_of(vnam, v),
           "' -- namely components:");
    // At least one character wide, so that a width of zero or less still gives a valid buffer.
    std::string line(static_cast<std::size_t>(std::max(linwid, 1)), ' ');
    bool islast = false;
    // kqlstc keeps its place between calls in these variables. They are declared inside the loop
    // so that each variable's list starts from a clean state.
    std::int32_t last = 0, rngst = 0, curend = 0;
    // Components are handed over one at a time in rising order, numbered within the variable and
    // not by their place in sset.
    for (std::int32_t j = 1; j <= ncomp(v); ++j)
      if (sset(before + j) == setch) kqlstc(unit, linwid, std::span<char>(line), true, j, islast, last, rngst, curend, errmes);
    // This last call brings no component; its false tells kqlstc that the list is complete, so
    // that what is still held in the line gets written.
    kqlstc(unit, linwid, std::span<char>(line), false, 0, islast, last, rngst, curend, errmes);
  }
}

// With no word after startp it prints the summary of commands; otherwise it gives details for each
// word in turn. An unknown word is reported and the rest are still handled.
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::int32_t mmcomm, TextArrayView legcom, ErrorText& errmes) {
  const std::string_view b = trim_right(bname), s = trim_right(sname);
  bool found = false;
  std::int32_t ts = 0, te = 0;
  kqgnwl(line, startp, found, ts, te, errmes);
  if (!found) {
    say("\\\\nThe commands are:\\\\nCOMMAND          MEANING");
    say("a <list>         All  ", b, " components of                 the variables in the list.");
    say("s <list>         Some ", b, " components of                 the variables in the list.");
    say("m                Choose all ", b, " MACRO variables.");
    say("w                Which are the ", b, " variables?");
    say("c                Which are the ", s, " variables (so far)?");
    say("f                Finish.");
    say("q                Quit. (Give up this attempt\\\\n                 to choose a set of variables.)");
    say("?                Help.\\\\n? <list>         Detailed help for the specified commands.");
    return;
  }
  while (found) {
    // ts and te count from 1 and include both ends, so a word at 3 to 5 is the substring from
    // offset 2 with length 3.
    const std::string_view word = line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
    bool known = false;
    std::int32_t pos = 0;
    // Commands are single letters. A longer word such as "all" is not looked up and counts as
    // unknown.
    if (word.size() == 1) gicfd(word, mmcomm, legcom, 1, mmcomm, known, pos, errmes);
    // The letter is taken from the command table at the position found. A command in the table
    // without a branch below prints nothing.
    const char c = known ? legcom(pos).front() : ' ';
    if (!known) {
      say("\\\\n There is no command called '", word, "'.");
    } else if (c == 'a') {
      say("\\\\n TO CHOOSE ALL ", b, " COMPONENTS OF A VARIABLE\\\\n\\\\n Command:  a <list>     (for 'choosing ALL components')");
      say("\\\\n  <list>  is the variables which are to have all components selected.");
    } else if (c == 's') {
      say("\\\\n TO CHOOSE SOME ", b, " COMPONENTS OF A VARIABLE\\\\n\\\\n Command:  s <list>     (for 'choosing SOME components')");
      say("\\\\n  <list>  is the variables which are to have some components selected.");
    } else if (c == 'm') {
      say("\\\\n TO CHOOSE ALL ", b, " MACRO VARIABLES\\\\n", "\\\\n Command:  m   (for 'MACRO')");
      say("\\\\n [Here, MACRO just means variables with exactly 1 component.]");
    } else if (c == 'w') {
      say("\\\\n TO BE REMINDED OF WHICH COMPONENTS OF");
      say(" THE VARIABLES ARE ", b, "\\\\n\\\\n ", "Command:  w     (for 'WHICH')");
    } else if (c == 'c') {
      say("\\\\n TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES");
      say(" HAVE ALREADY BEEN CHOSEN AS ", s, "\\\\n\\\\n ", "Command:  c     (for 'CHOSEN?')");
    } else if (c == 'f') {
      say("\\\\n TO FINISH SELECTING A SET OF VARIABLES\\\\n\\\\n Command:  f     (for 'FINISH')");
    } else if (c == 'q') {
      say("\\\\n TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES\\\\n\\\\n Command  q     (for 'QUIT')");
      say("\\\\n (Note that if you quit you will lose any changes you have made,\\\\n and will be able to start choosing a set of variables again.)");
    }
    // The search goes on just behind the current word, and the loop ends when no further word is
    // found.
    kqgnwl(line, te + 1, found, ts, te, errmes);
  }
}
