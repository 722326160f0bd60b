// Choosing components from typed input: "a"/"s" commands, argument-set patterns, one variable and
// typed component numbers.
#include "cmf/choose_components.hpp"

#include <array>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmargs.hpp"
#include "cmf/cmcomps.hpp"
#include "env/kqanswers.hpp"

namespace {

template <typename... P>
void say(const P&... p) {
  kq_output::kq_to_out('t', 0, p...);
}

// An empty text keeps whatever errmes already holds, so a message set by a called routine is the
// one reported.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  if (!text.empty()) errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

// A mistake that may not be asked again ends the run.
void no_recovery(bool isrec, std::string_view caller, ErrorText& errmes) {
  // With recovery this simply returns, and the caller must itself skip the word or line. A message
  // already in errmes takes precedence over the general batch text.
  if (isrec) return;
  stop_with(caller, errmes.blank() ? std::string_view("E-Input error in batch") : std::string_view(), 
            termination::inp_non_recov_err_id, errmes);
}

}  // namespace

// A single model flag, m.ssinav, sets both availability flags, so tables built here have stvaav
// and ssinav equal, although chasl tests them separately.
ChoiceTables choice_tables(const ClosureModel& m) {
  ChoiceTables t;
  t.stvaav = t.ssinav = m.ssinav;
  t.mmnst = m.mmnst;
  t.numst = m.numst;
  t.stnam = m.stnam;
  t.dvcnin = m.nvar;
  t.vcnind = m.vcnind;
  t.dvcstn = m.dvcstn;
  t.vcstn = m.vcstn;
  t.ssz = m.ssz;
  t.stelst = m.stelst;
  t.sttp = m.sttp;
  t.elad = m.elad;
  t.mmel = m.mmel;
  t.stel = m.stel;
  t.mmnss = m.mmnss;
  t.numss = m.numss;
  t.ssltsn = m.ssltsn;
  t.ssbgsn = m.ssbgsn;
  t.ssios = m.ssios;
  t.ssmpst = m.ssmpst;
  t.dssmp = m.dssmp;
  t.nssmp = m.nssmp;
  t.ssmp = m.ssmp;
  return t;
}

// Does nothing unless remord is set. A variable already listed keeps its first position, so
// choosing it again does not move it.
void record_order(ChoiceOrder& ord, std::int32_t v, std::string_view caller, ErrorText& errmes) {
  if (!ord.remord) return;
  bool found = false;
  std::int32_t pos = 0;
  // An empty order skips the search and leaves found false, so the first variable is appended
  // directly.
  if (ord.nvch > 0) iarfd(v, ord.dvord, I4View(ord.vord.data(), ord.vord.layout()), 1, ord.nvch, found, pos, errmes);
  if (found) return;
  // The capacity is tested before nvch is raised: with dvord 2 and nvch 2, a third variable gives
  // 3 > 2 and stops with nvch still 2.
  if (ord.nvch + 1 > ord.dvord) return stop_with(caller, "E-DVORD is too small", termination::prog_err_id, errmes);
  ord.vord(++ord.nvch) = v;
}

// Takes the line word by word and applies each choice before reading the next, so words ahead of a
// faulty one keep their effect. A word is an argument-set pattern, a name with arguments or a
// plain name, decided by which and by where its first "(" stands. After a mistake, isrec decides
// between going on and ending the run.
void chasl(std::string_view line, std::int32_t startp, std::int32_t nvar, I4View ncomp, TextArrayView vnam,
           I4View colbf, std::string_view bsdesc, std::string_view ssdesc, std::int32_t dbset, std::int32_t skbset,
           FlagsIn bigset, std::int32_t dsset, std::int32_t sksset, FlagsOut subset, char which,
           std::string_view newval, std::string_view tmpval, std::int32_t mmcomp, std::string_view dname,
           std::int32_t skcomp, I4Out comps, bool chkbig, std::string_view bigval, I4View bgcomp, I4Out sscomp,
           std::int32_t llinew, const ChoiceTables& t, std::int32_t mmarg, I4Out arg, ChoiceOrder& ord,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("CHASL");
  // argev below has room for 15 entries, so a larger mmarg must be refused before arge is handed
  // to the parser.
  if (mmarg > 15) return stop_with("CHASL", "E-XMMARG too small", termination::prog_err_id, errmes);
  bool isrec = false;
  kqrec(isrec, errmes);
  std::array<FixedText<12>, 15> argev{};
  const ArgElements arge(argev.data(), {FBounds{1, 15}});
  // argin and compsin are read-only views of the storage behind arg and comps, so they show what
  // parse and clcmpa have just written there.
  const I4View argin(arg.data(), arg.layout());
  const I4View compsin(comps.data(), comps.layout());
  // Parses the argument list that begins at position from of line; false when the rest of the line
  // is dropped. narg and the position after ")" come back.
  auto parse = [&](std::int32_t from, bool elements, std::int32_t& narg, bool& argok, std::int32_t& after) {
    bool syntok = false, fndend = false;
    std::int32_t endpos = 0;
    // clas sees a text that starts at from, so its endpos counts from there.
    clas("w", line.substr(static_cast<std::size_t>(from - 1)), t.mmnst, t.numst, t.stnam, elements, mmarg, narg, arg,
         arge, syntok, argok, fndend, endpos, false, errmes);
    // After a syntax error there is no dependable place to resume, so the caller gives up the
    // line. Bad arguments in a well-formed list come back through argok instead, and cost just
    // that one word.
    if (!syntok) {
      no_recovery(isrec, "CHASL", errmes);
      say("\\\\n Ignoring the rest of this input line.");
      return false;
    }
    if (!fndend) {
      stop_with("CHASL", "E-FNDEND should be TRUE", termination::prog_err_id, errmes);
      return false;
    }
    // Turns endpos back into a column of the whole line: a list "(REG,COM)" starting in column 5
    // ends at endpos 9, column 13, and after becomes 14.
    after = from + endpos;
    return true;
  };
  std::int32_t pos = startp;
  bool any = false;
  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    kqgnwl(line, pos, found, ts, te, errmes);
    if (!found) {
      // any separates a command without words, which is a mistake, from the normal end of a line
      // whose words have been handled.
      if (!any) {
        say("\\\\n No variables specified. (No change made.)");
        no_recovery(isrec, "CHASL", errmes);
      }
      return;
    }
    any = true;
    // ts and te are inclusive and count from 1: ts 3 and te 6 give substr(2, 4).
    const std::string_view word = line.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1));
    // This holds for plain names; a word with an argument list later replaces pos with the
    // position parse found after its ")".
    pos = te + 1;
    const std::size_t paren = word.find('(');
    // Parentheses have a meaning for "a" alone. Under "s" a word containing them is treated as a
    // plain name.
    if (which == 'a' && paren == 0) {
      // An argument-set pattern.
      if (!t.stvaav) {
        say("Cannot process '", word, "'.\\\\n ", "Set name and/or variable argument info is not available.");
        no_recovery(isrec, "CHASL", errmes);
        continue;
      }
      std::int32_t narg = 0, after = 0;
      bool argok = false;
      if (!parse(ts, false, narg, argok, after)) return;
      pos = after;
      if (!argok) {
        no_recovery(isrec, "CHASL", errmes);
        continue;
      }
      std::int32_t nfound = 0;
      chsvs(bsdesc, ssdesc, nvar, vnam, ncomp, colbf, t.mmnst, t.stnam, bgcomp, sscomp, llinew, dbset, skbset, bigset,
            dsset, sksset, subset, t.vcnind, t.dvcstn, t.vcstn, mmarg, narg, argin, nfound, ord, chkbig, newval, errmes);
      // chsvs has already told the user that nothing matched, so what remains is to end a run that
      // cannot recover.
      if (nfound == 0) no_recovery(isrec, "CHASL", errmes);
      continue;
    }
    std::int32_t vnum = 0, nadd = 0, notnew = 0;
    bool doneok = false;
    if (which == 'a' && paren != std::string_view::npos) {
      // A variable with an argument list.
      if (!t.stvaav || !t.ssinav) {
        say("Cannot process '", word, "'.\\\\n ", "Set,subset and/or variable argument info is not available.");
        no_recovery(isrec, "CHASL", errmes);
        continue;
      }
      const std::string_view name = word.substr(0, paren);
      if (name.size() > 80) return stop_with("CHASL", "E-VNAME not long enough", termination::prog_err_id, errmes);
      std::int32_t narg = 0, after = 0;
      bool argok = false;
      // paren counts from 0 and ts from 1, so their sum is the column of "(": for T(GAS) at ts 5,
      // paren is 1 and parsing starts in column 6.
      if (!parse(ts + static_cast<std::int32_t>(paren), true, narg, argok, after)) return;
      pos = after;
      if (!argok) {
        no_recovery(isrec, "CHASL", errmes);
        continue;
      }
      std::int32_t ncmp = 0;
      bool isinc = false;
      // Turns the arguments into component numbers stored in comps after the first skcomp entries,
      // which belong to the caller; hence the capacity passed is mmcomp - skcomp.
      clcmpa(name, mmarg, narg, argin, arge, t.mmnst, t.numst, t.stnam, t.ssz, t.stelst, t.sttp, t.elad, nvar, vnam,
             t.vcnind, t.dvcstn, t.vcstn, t.mmel, t.stel, t.mmnss, t.numss, t.ssltsn, t.ssbgsn, t.ssios, t.ssmpst,
             t.dssmp, t.nssmp, t.ssmp, mmcomp - skcomp, dname, skcomp, comps, ncmp, false, vnam, argok, isinc,
             errmes);
      if (!argok) {
        if (!isrec) return stop_with("CHASL", "E-CLCMPA error", termination::prog_err_id, errmes);
        continue;
      }
      // The mode is 's' although the command is "a", because the arguments have been resolved to
      // ncmp listed components and not to the whole variable.
      chai1v(nvar, ncomp, vnam, colbf, bsdesc, ssdesc, dbset, skbset, bigset, dsset, sksset, subset, name, 's', newval,
             tmpval, vnum, mmcomp, skcomp, ncmp, compsin, chkbig, bigval, bgcomp, sscomp, llinew, nadd, notnew, doneok,
             errmes);
      if (!doneok) {
        if (!isrec) return stop_with("CHASL", "E-CHAI1V error", termination::prog_err_id, errmes);
        continue;
      }
      // Repeated components are reported after the choice has been made. With recovery the
      // variable still counts as chosen and enters the order.
      if (notnew > 0) {
        say("\\\\n Some components of '", trim_right(vnam(vnum)), "' have been specified more than once.");
        no_recovery(isrec, "CHASL", errmes);
      }
      record_order(ord, vnum, "CHASL", errmes);
      continue;
    }
    // A plain variable name.
    std::int32_t ncmp = 0;
    // The name is looked up first so that component numbers are asked for known variables alone.
    // An unknown name goes on to chai1v with ncmp 0.
    if (which == 's') {
      bool known = false;
      std::int32_t v = 0;
      gicfd(word, nvar, vnam, 1, nvar, known, v, errmes);
      if (known) {
        bool asked = false;
        chgcn(word, ncomp(v), ssdesc, mmcomp, dname, skcomp, comps, llinew, ncmp, asked, errmes);
        // asked is false when rdcmp answered "no"; the variable is then left out before chai1v can
        // change anything.
        if (!asked) {
          say(" (No change made to the variable '", word, "'.)");
          no_recovery(isrec, "CHASL", errmes);
          continue;
        }
      }
    }
    chai1v(nvar, ncomp, vnam, colbf, bsdesc, ssdesc, dbset, skbset, bigset, dsset, sksset, subset, word, which, newval,
           tmpval, vnum, mmcomp, skcomp, ncmp, compsin, chkbig, bigval, bgcomp, sscomp, llinew, nadd, notnew, doneok,
           errmes);
    if (doneok) record_order(ord, vnum, "CHASL", errmes);
  }
}

// Compares each variable's argument sets with arg(1..narg) and hands the matches to chai1v as
// whole-variable choices. The unnamed parameters are accepted but not used.
void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
           I4View colbf, std::int32_t, TextArrayView stnam, I4View oldcom, I4Out newcom, std::int32_t llinew,
           std::int32_t dbset, std::int32_t skbset, FlagsIn bset, std::int32_t dsset, std::int32_t sksset,
           FlagsOut sset, I4View vcnind, std::int32_t, I4View vcstn, std::int32_t, std::int32_t narg, I4View arg,
           std::int32_t& nfound, ChoiceOrder& ord, bool chkbig, std::string_view newval, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHSVS");
  nfound = 0;
  std::int32_t before = 0;  // argument entries of the variables before v
  // vcstn holds the argument sets of all variables end to end. The step adds vcnind(v) before
  // raising v, and runs after continue too: with counts 2, 0, 1 variable 3 has before 2 and its
  // set in vcstn(3).
  for (std::int32_t v = 1; v <= nvar; before += vcnind(v), ++v) {
    if (vcnind(v) != narg || oldcom(v) == 0) continue;
    bool same = true;
    // Sets must agree in number and order, so (REG,COM) does not match (COM,REG). With narg 0 the
    // loop does not run and same stays true, which selects variables without arguments.
    for (std::int32_t k = 1; k <= narg && same; ++k) same = vcstn(before + k) == arg(k);
    if (!same) continue;
    ++nfound;
    std::int32_t vnum = 0, nadd = 0, notnew = 0;
    bool doneok = false;
    // Mode 'a' needs no component list, hence the zero count and empty view. The candidate counts
    // oldcom and chosen counts newcom take the places of bgcomp and sscomp.
    chai1v(nvar, vectle, var, colbf, olddes, newdes, dbset, skbset, bset, dsset, sksset, sset, var(v), 'a', newval, "t",
           vnum, 1, 0, 0, I4View(), chkbig, "y", oldcom, newcom, llinew, nadd, notnew, doneok, errmes);
    // A failure here ends the run even where recovery is allowed, unlike a failed plain name in
    // chasl.
    if (!doneok) return stop_with("CHSVS", "E-var by set arg choice not done correctly", termination::user_err_id, errmes);
    record_order(ord, vnum, "CHSVS", errmes);
  }
  if (nfound > 0) return;
  if (narg == 0) return say("\\\\n There are no macro variables available for selection.");
  std::string sets = " '(";
  for (std::int32_t k = 1; k <= narg; ++k) {
    // A set with a blank name is shown as one space, so its place between the commas stays
    // visible.
    const std::string_view name = trim_right(stnam(arg(k)));
    sets = cat_text(sets, k > 1 ? "," : "", name.empty() ? std::string_view(" ") : name);
  }
  sets += ")'";
  if (sets.size() > 81) return stop_with("CHSVS", "E-LINE not long enough", termination::prog_err_id, errmes);
  say("\\\\n There are no variables of the form");
  say(sets, "\\\\n available for selection.");
}

void chai1v(std::int32_t nvar, I4View ncomp, TextArrayView vnam, I4View colbf, std::string_view bsdesc,
            std::string_view ssdesc, std::int32_t dbset, std::int32_t skbset, FlagsIn bigset, std::int32_t dsset,
            std::int32_t sksset, FlagsOut subset, std::string_view vname, char which, std::string_view newval,
            std::string_view tmpval, std::int32_t& vnum, std::int32_t mmcomp, std::int32_t skcomp,
            std::int32_t number, I4View comps, bool chkbig, std::string_view bigval, I4View bgcomp, I4Out sscomp,
            std::int32_t llinew, std::int32_t& nadd, std::int32_t& notnew, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHAI1V");
  const I4View none;
  // Forwards to the more general cai1v2 with its additional inputs switched off: false flags, zero
  // sizes and empty views, with vnam filling the text-array places.
  cai1v2(nvar, ncomp, vnam, colbf, bsdesc, ssdesc, dbset, skbset, bigset, dsset, sksset, subset, vname, which, newval,
         tmpval, vnum, mmcomp, skcomp, number, comps, chkbig, bigval, bgcomp, sscomp, llinew, nadd, notnew, false, vnam,
         none, 0, none, false, 0, vnam, none, none, 0, vnam, false, 0, 0, doneok, errmes);
}

void chgcn(std::string_view vname, std::int32_t ncomp0, std::string_view desc, std::int32_t mmcomp,
           std::string_view dname, std::int32_t skcomp, I4Out comps, std::int32_t llinew, std::int32_t& ncmp,
           bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHGCN");
  const std::string_view name = trim_right(vname), d = trim_right(desc);
  say("\\\\n Type in the NUMBER of components of '", name, "' you wish to set ", d, ".");
  // The count must be settled first, since it is both shown in the next prompt and passed to rdcmp
  // as the number of components to read.
  kqbet(1, ncomp0, ncmp, errmes);
  say("\\\\n Type in the ", decimal_text(ncmp), " ACTUAL COMPONENT(S) of '", name, "' you wish to set ", d, ".");
  std::array<char, 2> reply{' ', ' '};
  // rdcmp takes the count before the skip, while clcmp takes the skip first. Both are plain
  // integers, so a swap would compile unnoticed.
  rdcmp(mmcomp, dname, comps, ncmp, skcomp, llinew, std::span<char>(reply), errmes);
  // Just the reply "no" counts as failure.
  doneok = !(reply[0] == 'n' && reply[1] == 'o');
}

void rdcmp(std::int32_t dcomp, std::string_view dname, I4Out comp, std::int32_t ntot, std::int32_t skip,
           std::int32_t llinew, std::span<char> reply, ErrorText& errmes) {
  // Fits the reply to the caller's span: a longer span is padded with blanks, a shorter one cuts
  // the text.
  auto set_reply = [&](std::string_view r) {
    for (std::size_t k = 0; k < reply.size(); ++k) reply[k] = k < r.size() ? r[k] : ' ';
  };
  // llinew is checked before it sizes the buffer, where a negative width would convert to an
  // enormous length.
  tstlei(1, llinew, "E 1 105", errmes);
  std::int32_t width = llinew;
  // Wider lines are cut with a warning: llinew 250 gives width 200, while 120 stays 120.
  if (llinew > 200) {
    say("\\\\n %%WARNING from routine 'RDCMP'.\\\\n Only the first ", "200", " characters per line will be read.\\\\n");
    termination::kqwrn("in", 1);
    errmes = "W-INPUT LINE SHORTENED IN RDCMP";
    width = 200;
  }
  std::string line(static_cast<std::size_t>(width), ' ');
  std::int32_t nsofar = 0;
  bool first = true;
  for (;;) {
    // The buffer is reused, so it is blanked to keep the tail of a longer earlier line from being
    // read as more numbers.
    std::fill(line.begin(), line.end(), ' ');
    kqincs(std::span<char>(line), errmes);
    bool ok = false, isinc = false, fndend = false;
    std::int32_t endpos = 0;
    // "s" starts the list and "c" continues it, with nsofar carrying the count across lines: for
    // ntot 5, three numbers on the first line leave two for the next.
    clcmp(first ? "s" : "c", line, dcomp, dname, comp, skip, ntot, nsofar, ok, isinc, fndend, endpos, false, false,
          false, errmes);
    first = false;
    // Numbers stored before the failure stay in comp, so the caller must go by the reply and not
    // by the contents.
    if (!ok) return set_reply("no");
    if (fndend || nsofar >= ntot) return set_reply("ok");
  }
}
