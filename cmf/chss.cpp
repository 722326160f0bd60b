// The component-choice menu and its command loop.
#include "cmf/chss.hpp"

#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/numbers/kq_intcheck.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/choice_dialogues.hpp"
#include "cmf/complists.hpp"
#include "env/kqanswers.hpp"

namespace {

// Asks at the terminal which components of which variables are to be chosen, and turns the answers
// into counts per variable and a list of component numbers. The chss over a ClosureModel supplies
// work flags and calls the full chss, which offers the ways of choosing; the letter L leads on to
// chssl, a loop over typed commands. Except for all, none and macros, a choice is built as one
// flag per component in sset, and ssctl packs the flags into the list at the end. Until then the
// list's storage holds the flag offsets, so packing comes last.
template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

// An empty text leaves errmes as it stands, so that a message set by an earlier call is the one
// reported. error_stop can come back, which is why the callers leave their routine at once with
// return stop_with.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  if (!text.empty()) errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

constexpr std::int32_t mmarg = 7;  // arguments of a variable
const std::array<FixedText<1>, 8> commands{FixedText<1>("a"), FixedText<1>("s"), FixedText<1>("w"),
                                           FixedText<1>("f"), FixedText<1>("q"), FixedText<1>("m"),
                                           FixedText<1>("c"), FixedText<1>("?")};
// A view onto commands. The calls in chssl pass the count 8 beside it, so a new command letter
// means changing the array, its size and those counts together.
const TextArrayView legcom{std::span<const FixedText<1>>(commands)};

// The menu entry of one letter (full prompts).
void menu_entry(char c, std::string_view od, std::string_view nd) {
  switch (c) {
    case 'L':
      return say("  L     LISTS of variables, all or some of whose\\\\n         components are to be ", nd, ".");
    case 'a':
      return say("  a     ALL components of ALL\\\\b ", od, " \\\\n         variables to be ", nd, ".");
    case 'm':
      return say("  m     All ", od, " MACRO\\\\n ", "          variables to be ", nd, ".");
    case 'n':
      return say("  n     NO ", od, "\\\\n ", "          variables to be ", nd, ".");
    case '1':
      return say("  1     All components of ONE\\\\b ", od, " \\\\n         variable to be ", nd, ".");
    case 'f':
      return say("  f     All components of a FEW\\\\b ", od, " \\\\n         variables to be ", nd, ".");
    case 's':
      return say("  s     SOME components of SOME\\\\b ", od, " \\\\n         variables to be ", nd, ".");
    case 'w':
      return say("  w     WHICH are the ", od, " variables. ");
    default:
      return;
  }
}

// The character before the bracket is the one to type. L gives an empty word here because chss
// writes its wording into the line itself.
std::string_view brief_word(char c) {
  switch (c) {
    case 'a': return "A(ll)";
    case 'm': return "M(acros)";
    case 'n': return "N(one)";
    case '1': return "1(one)";
    case 'f': return "F(ew)";
    case 's': return "S(ome)";
    case 'w': return "W(hich)";
    default: return "";
  }
}

// The flag offsets of the variables: offsets(1) = 0, offsets(v+1) = offsets(v) + ncomp(v).
void fill_offsets(std::int32_t nvar, I4View ncomp, I4Out offsets) {
  // With ncomp 3, 1, 4 the offsets are 0, 3, 4, so the flags of the third variable are numbers 5
  // to 8.
  std::int32_t before = 0;
  for (std::int32_t v = 1; v <= nvar; ++v) {
    offsets(v) = before;
    before += ncomp(v);
  }
}

// Looks at the storage of a itself, so a later write to a shows through the view. A negative n is
// taken as 0 and gives an empty view.
I4View first_entries(I4Out a, std::int32_t n) { return I4View(a.data(), {FBounds{1, std::max<std::int64_t>(n, 0)}}); }
FlagsIn read_flags(FlagsOut f) { return FlagsIn(f.data(), f.layout()); }

}  // namespace

void chss(std::string_view olddes, std::string_view newdes, std::string_view globan, std::int32_t nvar,
          TextArrayView var, I4View vectle, std::int32_t mmlist, std::string_view name1, I4View oldcom,
          std::int32_t totold, I4View oldlis, I4Out newcom, std::int32_t& totnew, I4Out newlis, std::int32_t& totalc,
          std::int32_t llinew, std::int32_t dbset, FlagsOut bset, std::int32_t dsset, FlagsOut sset,
          const ChoiceTables& t, ChoiceOrder& ord, ErrorText& errmes) {
  const std::string_view od = trim_right(olddes), nd = trim_right(newdes);
  for (const char c : globan)
    if (std::string_view("amn1fsLw").find(c) == std::string_view::npos)
      return stop_with("CHSS", "E--UNEXPECTED CHOICE IN GLOBANSCHOICE", termination::user_err_id, errmes);
  // A menu that reads nothing would repeat a refused attempt for ever.
  if (globan.empty() || globan == "a" || globan == "m" || globan == "w")
    return stop_with("CHSS", "E-GLOBAN offers no choice to ask for", termination::prog_err_id, errmes);
  const bool single = globan.size() == 1;
  // After the stops above this is false just for L alone and n alone; it governs both the heading
  // and the line with the total.
  const bool heading = !single || globan == "1" || globan == "f" || globan == "s";
  const bool offers_l = globan.find('L') != std::string_view::npos;
  const bool none_ok = globan.find('n') != std::string_view::npos;
  bool isrec = false;
  // isrec decides what follows a failed attempt: another round when it is true, a stop of the run
  // when it is false.
  kqrec(isrec, errmes);
  char choice = ' ';
  for (;;) {
    // Variables recorded during a refused attempt must not stay in the order kept for the next
    // one.
    if (ord.remord) ord.nvch = 0;
    if (heading)
      say("\\\\n   CHOICE OF WHICH ", od, " VARIABLES YOU WANT\\\\n ", "               TO BE ", nd, ".");
    if (single) {
      choice = globan.front();
    } else {
      say(" Make ONE of the following choices:");
      bool fullp = false;
      kqfprt(fullp, errmes);
      if (fullp) {
        if (offers_l) menu_entry('L', od, nd);
        for (const char c : globan)
          if (c != 'L') menu_entry(c, od, nd);
        say(offers_l ? " Enter your choice now. ('L' is the default.)" : " Enter your choice now.");
      } else {
        std::string line(79, ' ');
        // The column counts from 1 while the string counts from 0. The 21 characters for L fill
        // columns 3 to 23, so going on at 25 leaves one blank; a following "A(ll) " takes columns
        // 25 to 30.
        std::size_t col = 3;  // next free column
        if (offers_l) {
          line.replace(2, 21, "L(ists - the default)");
          col = 25;
        }
        for (const char c : globan) {
          if (c == 'L') continue;
          const std::string word = cat_text(brief_word(c), " ");
          // A word that would run over the edge is left out, but col still grows, so the checks
          // below see the width the whole menu needs and not the width that was written.
          if (col - 1 + word.size() <= line.size()) line.replace(col - 1, word.size(), word);
          col += word.size();
        }
        const std::int32_t used = static_cast<std::int32_t>(col) - 1;
        incpar(used, llinew, "LLINEW in CHSS", errmes);
        incpar(used, 79, "LLTMPL in CHSS", errmes);
        say(trim_right(line));
      }
      // The blank is an accepted answer just when L is offered; it is turned into L below, as the
      // prompt promises.
      const std::string accepted = cat_text(globan, offers_l ? " " : "");
      tstlei(static_cast<std::int32_t>(accepted.size()), 20, "E 1 133", errmes);
      ansck(choice, accepted, errmes);
      if (choice == ' ') choice = 'L';
    }
    bool failed = false;
    if (choice == 'w') {
      whichc(0, nvar, var, vectle, oldcom, mmlist, totold, oldlis, olddes, llinew, errmes);
      say("\\\\n You will now be asked again to choose the\\\\n      ", nd, " variables.");
      continue;
    }
    // The choices a, n and m fill the new counts and list directly from the old ones and leave
    // bset and sset alone.
    if (choice == 'a') {
      eqptr(nvar, oldcom, mmlist, totold, oldlis, newcom, totnew, newlis, errmes);
    } else if (choice == 'n') {
      zroptr(nvar, newcom, totnew, errmes);
    } else if (choice == 'm') {
      std::int32_t navmac = 0;
      mcptr(nvar, vectle, oldcom, newcom, totnew, navmac, errmes);
      if (navmac == 0) {
        say("\\\\n  None of the ", od, " variables are macros.");
        failed = true;
      }
    } else {
      std::int32_t ncol = 0;
      inttot(nvar, nvar, vectle, ncol, errmes);
      // The candidates are spread out to one flag per component, y or n, so that the dialogues can
      // test a single component without searching oldlis.
      ssltc('y', 'n', oldcom, oldlis, vectle, ncol, nvar, mmlist, dbset, 1, bset, errmes);
      for (std::int32_t k = 1; k <= ncol; ++k) sset(k) = 'n';
      for (std::int32_t v = 1; v <= nvar; ++v) newcom(v) = 0;
      if (nvar > mmlist) {
        incpar(nvar, mmlist, name1, errmes);
        return;  // the stop returned (closure-only check): newlis has no room for the offsets
      }
      // newlis serves as scratch space here: its first nvar places hold the offsets that colbf
      // reads. They must stay intact until the dialogue is over, and ssctl then writes the real
      // list over them.
      fill_offsets(nvar, vectle, newlis);
      const I4View colbf = first_entries(newlis, nvar);
      bool ok = false;
      if (choice == '1' || choice == 'f') {
        chfew(nvar, var, vectle, colbf, oldcom, newcom, dbset, read_flags(bset), dsset, sset, olddes, newdes,
              choice == '1' ? 1 : 0, ord, llinew, ok, errmes);
      } else if (choice == 's') {
        chsome(olddes, newdes, nvar, var, vectle, colbf, oldcom, mmlist, totold, oldlis, dbset, read_flags(bset), dsset,
               sset, llinew, newcom, mmlist, name1, nvar, newlis, ok, errmes);
      } else {
        bool quit = false;
        std::int32_t nchosn = 0;
        // chssl sets up the flags, counts and offsets again by itself and does not rely on the
        // preparation above.
        chssl(nvar, vectle, var, oldcom, mmlist, oldlis, dbset, 1, bset, olddes, newdes, quit, nchosn, newcom, mmlist,
              name1, newlis, totnew, dsset, 1, sset, llinew, t, ord, errmes);
        // Giving up in the command loop counts as a failed attempt, so the menu is offered again
        // or, when isrec is false, the run stops.
        ok = !quit;
      }
      if (ok) {
        // newcom goes in read only, so its counts must by now agree with the y flags in sset;
        // newlis and totnew are the results. After L this repeats, from the same flags, the
        // packing that chssl has done.
        ssctl('y', dsset, 1, read_flags(sset), nvar, vectle, nvar, 0, I4View(newcom.data(), newcom.layout()), mmlist,
              name1, 0, newlis, totnew, errmes);
      } else {
        failed = true;
      }
    }
    if (!failed) {
      inttot(nvar, nvar, I4View(newcom.data(), newcom.layout()), totalc, errmes);
      if (heading)
        say("\\\\n  Total number (of components) chosen to\\\\n   be ", nd, " is ", decimal_text(totalc), ".");
      // What matters is that n was offered, not that it was typed: with globan "nf" an answer f
      // that ends with no components is accepted, with "af" it is refused.
      if (none_ok || totalc > 0) break;
      say("This is not a valid choice since there must be at least one.");
      say("   Please choose again. ");
      continue;
    }
    say("\\\\n Please make your choice again.");
    if (!isrec) return stop_with("CHSS", "E-Choice not made in batch", termination::inp_non_recov_err_id, errmes);
  }
  say(" ");
  if (!ord.remord) return;
  // For 1, f and L the order recorded during the dialogue is kept. The other ways name no order
  // that is kept, so it becomes that of the variable numbers: newcom 0, 2, 0, 5 gives vord 2, 4
  // and nvch 2.
  if (choice == 'n') {
    ord.nvch = 0;
  } else if (choice == 'a' || choice == 'm' || choice == 's') {
    ord.nvch = 0;
    for (std::int32_t v = 1; v <= nvar; ++v) {
      if (newcom(v) <= 0) continue;
      // Tested before the write, so that vord is not filled beyond dvord entries.
      if (ord.nvch + 1 > ord.dvord) return stop_with("CHSS", "E-DVORD is too small", termination::prog_err_id, errmes);
      ord.vord(++ord.nvch) = v;
    }
  }
}

// Each round reads one line. Single letters are dealt with first, then help, then a and s with
// their arguments, and what is left is refused. The loop ends by f or q, and both ways reach the
// packing at the end.
void chssl(std::int32_t nvar, I4View ncomp, TextArrayView vname, I4View bcomp, std::int32_t dblist, I4View blist,
           std::int32_t dbset, std::int32_t stbset, FlagsOut bset, std::string_view bname, std::string_view sname,
           bool& quit, std::int32_t& nchosn, I4Out scomp, std::int32_t dslist, std::string_view dslnam, I4Out slist,
           std::int32_t& tslist, std::int32_t dsset, std::int32_t stsset, FlagsOut sset, std::int32_t mmline,
           const ChoiceTables& t, ChoiceOrder& ord, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHSSL");
  if (ord.remord) ord.nvch = 0;
  if (t.stvaav) tstlei(nvar, t.dvcnin, "E 1 95", errmes);
  bool isrec = false;
  kqrec(isrec, errmes);
  // Stops on an error text that is already in errmes; the empty text passed here keeps that
  // message.
  if (errmes.view().starts_with('E')) return stop_with("CHSSL", "", termination::user_err_id, errmes);
  if (mmline > 200) return stop_with("CHSSL", "E-Variable LINE not long enough", termination::prog_err_id, errmes);
  std::int32_t ncol = 0, nb = 0;
  inttot(nvar, nvar, ncomp, ncol, errmes);
  inttot(nvar, nvar, bcomp, nb, errmes);
  incpar(nvar, dslist, dslnam, errmes);
  // slist holds the offsets while the loop runs, which is why its room for nvar entries is checked
  // first. colbf is not valid after the ssctl call at the end.
  fill_offsets(nvar, ncomp, slist);
  const I4View colbf = first_entries(slist, nvar);
  ssltc('y', 'n', bcomp, blist, ncomp, ncol, nvar, dblist, dbset, stbset, bset, errmes);
  const FlagsIn big = read_flags(bset);
  quit = false;
  // The flags in use are stsset to stsset + ncol - 1: a start of 11 with 5 components needs dsset
  // to be at least 15.
  tstlei(stsset + ncol - 1, dsset, "E 1 110", errmes);
  for (std::int32_t k = stsset; k <= stsset + ncol - 1; ++k) sset(k) = 'n';
  for (std::int32_t v = 1; v <= nvar; ++v) scomp(v) = 0;
  std::array<std::int32_t, mmarg> argv{};
  const I4Out arg(argv.data(), {FBounds{1, mmarg}});
  // At least one character long, even when mmline is zero or negative.
  std::string line(static_cast<std::size_t>(std::max(mmline, 1)), ' ');
  for (;;) {
    say("\\\\n > Next command (or ? for help)");
    // Blanked before every read, so that the tail of a longer command cannot follow a shorter one.
    std::fill(line.begin(), line.end(), ' ');
    kqincs(std::span<char>(line), errmes);
    const std::string_view whole = trim_right(line);
    // Set just when the line is one character in the first column, in either case. Something like
    // "m x" leaves it blank and goes on to the word scan below, which acts on a, s and ? alone.
    const char one = whole.size() == 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(whole[0]))) : ' ';
    if (one == 'm') {
      // With argument information the choice asks for zero arguments; the branch below goes by
      // size, so there a variable with an argument over a set of one element counts as a macro
      // too.
      if (t.stvaav) {
        std::int32_t nfound = 0;
        // The routines called here take the number of flags to skip, hence stbset - 1 and stsset -
        // 1 in place of the first positions.
        chsvs(bname, sname, nvar, vname, ncomp, colbf, t.mmnst, t.stnam, bcomp, scomp, mmline, dbset, stbset - 1, big,
              dsset, stsset - 1, sset, t.vcnind, t.dvcstn, t.vcstn, mmarg, 0, I4View(arg.data(), arg.layout()), nfound,
              ord, true, "y", errmes);
      } else {
        // Without argument information the macros are the one-component variables.
        bool any = false;
        for (std::int32_t v = 1; v <= nvar; ++v) {
          if (ncomp(v) != 1 || bcomp(v) == 0) continue;
          std::int32_t vnum = 0, nadd = 0, notnew = 0;
          bool ok = false;
          chai1v(nvar, ncomp, vname, colbf, bname, sname, dbset, stbset - 1, big, dsset, stsset - 1, sset, vname(v),
                 'a', "y", "t", vnum, 1, 0, 0, I4View(), true, "y", bcomp, scomp, mmline, nadd, notnew, ok, errmes);
          any = any || ok;
          if (ok) record_order(ord, vnum, "CHSSL", errmes);
        }
        if (!any) say("\\\\n There are no macro variables available for selection.");
      }
      continue;
    }
    if (one == 'w') {
      whichc(0, nvar, vname, ncomp, bcomp, dblist, nb, blist, bname, mmline, errmes);
      continue;
    }
    if (one == 'c') {
      chwch(0, nvar, vname, ncomp, I4View(scomp.data(), scomp.layout()), dsset, stsset - 1, read_flags(sset), sname,
            'y', 79, errmes);
      continue;
    }
    if (one == 'f') break;
    if (one == 'q') {
      // When isrec is false no confirmation is read, so the next input line is not used up as an
      // answer.
      if (!isrec) {
        quit = true;
        break;
      }
      say("\\\\n Are you sure [y/n] ?   ");
      char sure = ' ';
      ansck(sure, "yn", errmes);
      if (sure == 'y') {
        quit = true;
        break;
      }
      continue;
    }
    bool found = false;
    std::int32_t ts = 0, te = 0;
    // ts and te count from 1 and include both ends, so 3 and 5 become substr(2, 3) below. An empty
    // line just brings the prompt back.
    kqgnwl(line, 1, found, ts, te, errmes);
    if (!found) continue;
    const std::string_view word =
        std::string_view(line).substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(std::min(te - ts + 1, 200)));
    if (word.front() == '?') {
      // Help starts reading right after the question mark, so "?a" and "? a" both hand on the a.
      chhlp(line, ts + 1, bname, sname, 8, legcom, errmes);
      continue;
    }
    bool known = false;
    std::int32_t pos = 0;
    // Longer words are not looked up, so "all" is refused although a is a command.
    if (word.size() == 1) gicfd(word, 8, legcom, 1, 8, known, pos, errmes);
    const char c = known ? legcom(pos).front() : ' ';
    if (c == 'a' || c == 's') {
      // te + 1 hands on the rest of the line, where the arguments of the command stand.
      chasl(line, te + 1, nvar, ncomp, vname, colbf, bname, sname, dbset, stbset - 1, big, dsset, stsset - 1, sset, c,
            "y", "t", dslist, dslnam, nvar, slist, true, "y", bcomp, scomp, mmline, t, mmarg, arg, ord, errmes);
      continue;
    }
    say("\\\\n This is not one of the expected commands.");
    if (!isrec) return stop_with("CHSSL", "E-Unexpected command in batch", termination::inp_non_recov_err_id, errmes);
    say(" Do you want a list of the legal commands?   [Y/n]");
    char want = ' ';
    // A blank answer is accepted and counts as yes, since just n declines the list.
    ansck(want, " yn", errmes);
    if (want != 'n') chhlp("? ", 2, bname, sname, 8, legcom, errmes);
  }
  // Done after q as well, so the list and nchosn then describe what had been chosen up to that
  // point; the caller has to look at quit.
  ssctl('y', dsset, stsset, read_flags(sset), nvar, ncomp, nvar, 0, I4View(scomp.data(), scomp.layout()), dslist,
        dslnam, 0, slist, tslist, errmes);
  inttot(nvar, nvar, I4View(scomp.data(), scomp.layout()), nchosn, errmes);
}

void chss(const ClosureModel& m, std::string_view olddes, std::string_view newdes, std::string_view globan,
          I4View oldcom, std::int32_t totold, I4View oldlis, I4Out newcom, std::int32_t& totnew, I4Out newlis,
          std::int32_t& totalc, ErrorText& errmes) {
  std::int32_t ncol = 0;
  for (std::int32_t v = 1; v <= m.nvar; ++v) ncol += m.ncomp(v);
  // At least one flag, so that the bounds 1 to nflags are not empty for a model without
  // components.
  const std::int32_t nflags = std::max(ncol, 1);
  std::vector<char> bset(static_cast<std::size_t>(nflags), ' '), sset(static_cast<std::size_t>(nflags), ' ');
  const ChoiceTables t = choice_tables(m);
  ChoiceOrder ord;
  // The views point into the two vectors, which therefore have to live until the call returns.
  // newlis must also have room for one offset per variable, as the flag dialogues borrow it.
  chss(olddes, newdes, globan, m.nvar, m.vcnam, m.ncomp, static_cast<std::int32_t>(newlis.size()), "MMLIST", oldcom,
       totold, oldlis, newcom, totnew, newlis, totalc, 80, nflags, FlagsOut(bset.data(), {FBounds{1, nflags}}), nflags,
       FlagsOut(sset.data(), {FBounds{1, nflags}}), t, ord, errmes);
}
