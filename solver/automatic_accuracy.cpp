// Automatic accuracy: accepting a subinterval or shortening it for a redo, the next length, the XAC
// file rewound over a failed attempt, the AAL log line, and the start-up compatibility checks.
#include "solver/automatic_accuracy.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/m_str.hpp"
#include "solver/accuracy_standins.hpp"
#include "solver/subinterval_files.hpp"

namespace {

// Control never returns from here: even if error_stop comes back, the throw ends the run, so
// callers need no return after it and may rely on the code below being skipped.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::user_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{1};
}

std::string real(float x) { return std::string(m_str::str_from_re(x).view()); }
// The text is copied into a std::string because the view belongs to a temporary that ends with the
// statement.
std::string whole(std::int32_t i) { return std::string(m_str::str_from_int(i).view()); }

void say(std::string_view a, std::string_view b = {}, std::string_view c = {}, std::string_view d = {},
         std::string_view e = {}) {
  kq_output::kq_to_out('t', 0, a, b, c, d, e);
}

constexpr std::string_view kDeemed = " [This subinterval deemed not sufficiently accurate (command line).]";

// The accuracy percent of the figure counts chosen by acctst.
float accuracy_percent(char acctst, std::int32_t accfig, AutI1 dnpfig, AutI1 vnpfig) {
  const std::int32_t machf = machine_facts::kqbnf1("machf");
  // With a negative machf or an acctst other than 'd', 's' or 'b' there is nothing to judge by,
  // and 100 percent passes any limit up to 100.
  if (machf < 0 || (acctst != 'd' && acctst != 's' && acctst != 'b')) return 100.0F;
  std::int64_t total = 0, numok = 0;
  // Counts at index accfig or above are good. With accfig 4 and counts 0,0,1,1,3,5,0 the total is
  // 10, numok is 8 and the result 80 percent. For 'b' both sets go into one total, so the larger
  // set weighs more.
  auto add = [&](AutI1 n) {
    for (std::int32_t k = 0; k <= 6; ++k) {
      total += n(k);
      if (k >= accfig) numok += n(k);
    }
  };
  if (acctst == 'd' || acctst == 'b') add(dnpfig);
  if (acctst == 's' || acctst == 'b') add(vnpfig);
  // Nothing counted gives 100, which also keeps the division below away from zero.
  if (total < 1) return 100.0F;
  return static_cast<float>(numok) * 100.0F / static_cast<float>(total);
}

// Rewinds the XAC file to the start of the report of subinterval ksint and cuts it there, so that
// the redo's report replaces the failed attempt's.
void back_up_xac(std::int32_t slxun, std::int32_t ksint, bool rtsiok, float newlen, float osilen, ErrorText& errmes) {
  // The search starts at the top of the file because it counts headings from the first subinterval
  // on.
  kqrew(slxun, errmes);
  std::int32_t seen = 0;
  bool found = false;
  for (;;) {
    std::string line;
    std::string msg;
    const int ios = fio::read_line(slxun, line, &msg);
    if (ios == fio::iostat_end) break;
    if (ios != 0) {
      errmes = "E-Problem backing up on XAC file";
      termination::error_stop("XQACOK", errmes.view(), termination::read_err_id, ios, slxun);
      throw RunEnd{1};
    }
    // The headings are looked for in the first 128 characters of a line only.
    if (line.size() > 128) line.resize(128);
    // Subinterval 1 is cut from the "Method." line, a later one from the ksint-th heading. The
    // count goes up only on a line that holds the heading text, so ksint 3 stops at the third such
    // line.
    if (ksint == 1 ? line.find("Method.") != std::string::npos
                   : (line.find(" for SUBINTERVAL number ") != std::string::npos && ++seen == ksint)) {
      found = true;
      break;
    }
  }
  if (!found) {
    if (rtsiok) stop("XQACOK", "E-Problem backing up on XAC file", errmes);
    // Back before the end-of-file condition, so that the note is appended.
    fio::backspace(slxun);
  } else {
    // The read left the file behind the heading, so one step back puts the cut in front of it and
    // the heading goes too.
    kqbsp(slxun, 1, errmes);
    // Nothing of the failed attempt stays, even when no line follows.
    fio::endfile(slxun);
    // Standing behind the end-of-file mark, the unit could not be written; one step back lets the
    // note and the redo's report follow.
    fio::backspace(slxun);
  }
  if (newlen < osilen)
    kq_output::kq_to_out('f', slxun, " [Next subinterval was redone. Subinterval length reduced to ", real(newlen),
                         ".]\\\\n");
}

// Opens the AAL file at its end and reads the time of day for its next line.
std::int32_t open_aal(std::string& curtim, ErrorText& errmes) {
  // The unit taken here stays open on return; append_aal_line closes it and gives it back, so the
  // two calls belong together.
  std::int32_t unit = 0;
  kquni2("new", unit, "AAL", errmes);
  std::int32_t acrecl = 0;
  bool ok = false;
  opseq(unit, xqaal1::aalfil.trimmed(), "wro", "formatted", 0, acrecl, ok, errmes);
  if (!ok) stop("XQACOK", "E-Could not open AAL file", errmes);
  bool endok = false;
  endseq(unit, "formatted", endok, errmes);
  if (!endok) stop("XQACOK", "E-Could not go to end of AAL file", errmes);
  // kqtime is handed a field of 20 blanks and the trailing ones are cut afterwards; an all-blank
  // field becomes empty, since npos + 1 is 0.
  curtim.assign(20, ' ');
  kqtime(curtim, errmes);
  curtim.erase(curtim.find_last_not_of(' ') + 1);
  return unit;
}

void append_aal_line(std::int32_t unit, std::int32_t ksint, float percent, const std::string& curtim,
                     ErrorText& errmes) {
  kq_output::kq_to_out('f', unit, " Subinterval ", whole(ksint), ". Completed ", real(percent), " percent. ", curtim);
  clfile(unit, "keep", errmes);
  kqunit("end", unit, errmes);
}

}  // namespace

// Judges the attempt that runs from sidone to sitot. Acceptance moves sidone to sitot and chooses
// the next silen and sitot; a rejection shortens silen, leaves sidone alone and returns before the
// advance. At the minimum length, minsfl decides between stopping (accstp) and accepting anyway.
// For "path" the accok passed in is the verdict and the figure counts are not used.
void xqacok(std::int32_t ksint, std::int32_t ksinta, char acctst, std::int32_t accfig, float accpc, double& sidone,
            double& silen, double& sitot, std::int32_t /*mmres*/, AutI1 /*dsum*/, AutI1 /*vsum*/,
            std::int32_t /*mmfig*/, AutI1 dnpfig, AutI1 vnpfig, std::int32_t mbncol, std::int32_t tbcol,
            FArrayView<float, 1> endsol, FArrayView<float, 1> pndsol, std::int32_t mmdebg, AutI1 debg, bool slxop,
            std::int32_t slxun, bool rtsiok, float minsil, char minsfl, bool& accok, bool& accstp,
            std::int32_t nsubto, std::int32_t pnsun, bool pnsop, std::int32_t ensun, bool ensop,
            std::string_view method, bool autaccfailsisetcommandline, std::int32_t autaccfailsiintegercommandline,
            bool& autaccfailsidone, bool autaccfailsiasetcommandline, std::int32_t autaccfailsiaintegercommandline,
            bool autaccfaillastsisetcommandline, bool& autaccfaillastsidone, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQACOK");
  // An index outside 1..mmdebg counts as switched off, so debg is not read beyond its end.
  auto debug = [&](std::int32_t n) { return n >= 1 && n <= mmdebg && debg(n) != 0; };
  std::string_view meth = method.substr(0, std::min<std::size_t>(method.find_last_not_of(' ') + 1, method.size()));
  const bool path = meth == "path";
  // silen is overwritten below; the old length is needed for the comparison with the minimum and
  // for the messages.
  const float osilen = static_cast<float>(silen);
  const float least = least_subinterval_length(minsil);
  accstp = false;
  float pcok = 100.0F;
  // Steps 1 to 4: the verdict.
  bool accepted_growth = false;
  if (path) {
    accepted_growth = accok;
  } else if (!rtsiok) {
    accok = false;
  } else {
    pcok = accuracy_percent(acctst, accfig, dnpfig, vnpfig);
    // Reaching the limit exactly is a pass: 80 percent against accpc 80 is accepted.
    bool pass = !(pcok < accpc);
    if (autaccfailsisetcommandline && !autaccfailsidone && ksint == autaccfailsiintegercommandline) {
      // The flag is set even if the subinterval failed by itself, so the forced failure is used up
      // and the redo is judged normally.
      autaccfailsidone = true;
      if (pass) {
        say(kDeemed);
        pass = false;
      }
    } else if (autaccfailsiasetcommandline && !autaccfailsisetcommandline &&
               ksinta == autaccfailsiaintegercommandline) {
      if (pass) {
        say(kDeemed);
        pass = false;
      }
    }
    if (pass && autaccfaillastsisetcommandline && !autaccfaillastsidone &&
        sidone + silen >= static_cast<double>(0.999995F)) {
      // Set only when a passing attempt is turned down, so the redo can be accepted. The limit
      // just below 1 lets a sum that misses 1 by rounding still count as the end.
      autaccfaillastsidone = true;
      say(" [This subinterval (would have been the last) deemed\\\\n  not sufficiently accurate (command line).]");
      pass = false;
    }
    accok = pass;
    if (pass) {
      say("\\\\n Accuracy for subinterval ", whole(ksint), " is sufficient - accuracy was ", real(pcok), " percent.");
      accepted_growth = true;
    }
  }
  const std::string done_line = " [Have completed about ";
  if (accepted_growth) {
    // Step 5: the length grows with the margin of accuracy.
    float factor = 1.2F;
    // The growth follows the margin: pcok 95 against accpc 80 gives a factor of 1.15, or 1 + 30/80
    // = 1.375 with debug 55. "path" has no percentage and keeps 1.2.
    if (!path) {
      const float d = pcok - accpc;
      factor = debug(55) ? 1.0F + 2.0F * d / accpc : 1.0F + d / 100.0F;
      // Growth is capped at doubling. With accpc 0 the debug 55 formula divides by zero, and an
      // infinite or NaN factor ends up as 2 as well.
      if (factor > 2.0F || std::isnan(factor)) factor = 2.0F;
    }
    silen = factor * silen;
    // A limit of 100 leaves no margin, so the factor is exactly 1; the extra 2 percent lets a
    // length that was once reduced grow again.
    if (!path && accpc == 100.0F) silen *= 1.02F;
  } else if (!accok) {
    // A subinterval already at the minimum cannot be redone shorter, so minsfl has to settle it.
    if (!(least < osilen)) {
      // Step 6: the subinterval already has the minimum length.
      if (minsfl == 's') {
        if (rtsiok && !path)
          say("\\\\n Accuracy for subinterval ", whole(ksint), " not sufficient - accuracy was ", real(pcok),
              " percent.");
        say(done_line, real(static_cast<float>(sidone * 100.0)), " percent of the simulation.]");
        say("\\\\n %% Stopping since this subinterval not ok yet it has\\\\n  minimum allowed length.\\\\n  (Does this "
            "simulation really have a solution?)");
        accstp = true;
        return;
      }
      if (minsfl != 'c') stop("XQACOK", "E-Unexpected MINSFL", errmes, termination::prog_err_id);
      // accepted_growth stays false, so the subinterval is accepted and step 9 advances, but the
      // length is not increased.
      accok = true;
      if (sitot + silen <= 1.0)
        kq_output::kq_to_out('t', 0,
                             " Accepting these results (even though this interval not really successful)\\\\n  since "
                             "this subinterval had minumum allowed length.\\\\n [Keeping subinterval length at ",
                             std::string(real(static_cast<float>(silen))) + " (minimum allowed).]");
    } else {
      // Step 7: a shorter length for the redo.
      if (!rtsiok || path) {
        silen = 0.6F * silen;
      } else {
        // Falls with the shortfall, but to no less than 1/2.5 of the old length. From 0.1 with
        // accpc 80, pcok 60 gives 0.75 * 0.1 / 1.5 = 0.05; pcok 20 would give about 0.017 and is
        // held at 0.04.
        const float ratio = pcok / accpc;
        const double second = ratio * silen / 1.5;
        silen = std::isnan(second) ? silen / 2.5 : std::max(silen / 2.5, second);
      }
      // At exactly the minimum, the next attempt finds least < osilen false and goes to step 6, so
      // the redos come to an end.
      if (static_cast<float>(silen) <= least) silen = least;
      const float newlen = static_cast<float>(silen);
      if (rtsiok && !path)
        say("\\\\n Accuracy for subinterval ", whole(ksint), " not sufficient - accuracy was ", real(pcok),
            " percent.");
      if (newlen < osilen) say(" Reducing subinterval length from ", real(osilen), " to ", real(newlen), ".");
      say(done_line, real(static_cast<float>(sidone * 100.0)), " percent of the simulation.]");
      // The redo starts from the same sidone; only its end moves.
      sitot = sidone + silen;
      // The failed attempt's result is discarded: endsol gets back the solution at the start of
      // this subinterval.
      if (!path)
        for (std::int32_t i = 1; i <= tbcol; ++i) endsol(i) = pndsol(i);
      // Step 8.
      if (slxop && !debug(75) && !path) back_up_xac(slxun, ksint, rtsiok, newlen, osilen, errmes);
      return;
    }
  }
  // Step 9: advancing after acceptance.
  sidone = sitot;
  std::int32_t aalun = 0;
  std::string curtim;
  // Opened and stamped before the progress message; the line is written after it, once percent is
  // known.
  if (xqaal2::doaal) aalun = open_aal(curtim, errmes);
  float percent = 100.0F;
  if (sidone < 1.0) {
    percent = static_cast<float>(sidone * 100.0);
    say(" (Now have completed an interval of length ", real(static_cast<float>(sidone)), ",\\\\n  which means about ",
        real(percent), " percent of the simulation is done.)");
  } else {
    say(" (Now have completed the whole simulation.)");
  }
  if (xqaal2::doaal) append_aal_line(aalun, ksint, percent, curtim, errmes);
  // Step 10: the next length.
  if (sidone >= 1.0) return;
  sitot = sidone + silen;
  if (sitot <= 1.0) {
    if (osilen < silen)
      say(" Increasing subinterval length from ", real(osilen), " to ", real(static_cast<float>(silen)), ".");
  } else {
    // Exactly 1.0 matters: sidone takes this value on acceptance and then meets the sidone >= 1.0
    // test that ends the run. With sidone 0.7 and silen 0.4, the end 1.1 becomes 1.0 and silen
    // 0.3.
    sitot = 1.0;
    silen = 1.0 - sidone;
    say(" Subinterval length set at ", real(static_cast<float>(silen)), " (hopefully the last subinterval).");
  }
  // Step 11: the accepted solution is the start of the next subinterval.
  if (path) return;
  if (!pnsop) {
    for (std::int32_t i = 1; i <= tbcol; ++i) pndsol(i) = endsol(i);
  } else {
    xqceps(mbncol, pndsol, ensun, pnsun, ensop, pnsop, tbcol, nsubto, true, accok, ksint, errmes);
  }
}

void xqcaa(bool usenwt, bool lowmem, bool scshm, bool ndewk, bool ucshm, bool /*usoebc*/, bool /*extuf*/, bool doud,
           char sup, char ssl, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCAA");
  struct Check {
    bool failed;
    std::string_view paragraph, text;
  };
  // The order of the entries decides which conflict is reported when several settings clash.
  const Check checks[] = {
      {usenwt, "\\\\n %% Automatic accuracy cannot be used with Newton's method.", "E-Aut acc and Newton incompatible"},
      {lowmem || scshm || ndewk || ucshm,
       "\\\\n %% Automatic accuracy cannot be used with \\\\n low memory options LMC,ECS,SCS,UCS.",
       "E-Aut acc and low memory options incompatible"},
      {!doud, "\\\\n %% Automatic accuracy cannot be used when not doing final updates.",
       "E-Aut acc and NUD incompatible"},
      {sup != 'n' || ssl != 'n', "\\\\n %% Automatic accuracy cannot be used when SUP or SSL are selected.",
       "E-Aut acc and SUP,SSL incompatible"},
  };
  for (const Check& c : checks)
    if (c.failed) {
      // The explanation goes out first, because stop does not return; later entries are then not
      // looked at.
      say(c.paragraph);
      stop("XQCAA", c.text, errmes);
    }
}
