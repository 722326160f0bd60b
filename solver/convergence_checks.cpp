// Moving-value statistics, convergence problems and the report of equations not satisfied accurately.
#include "solver/convergence_checks.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/core/run_end.hpp"
#include "base/hooks.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "solver/component_labels.hpp"

namespace {

// Follows how fast each solution component moves and reports when the results look doubtful. xqsmv
// runs after each step and builds the statistics of the current subinterval; xqcrmv runs after the
// attempt, compares them with those of the earlier subintervals and merges them. xqsmv only clears
// the marks in mvxtpc, so a "b" that xqcrmv tests must be set between the two. wqrens works on
// warning counts alone. Errors raised through stop do not return, as it throws RunEnd even if
// error_stop comes back, while wqrens leaves its error in errmes.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes, std::int32_t type) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

std::string real(float x) { return std::string(m_str::str_from_re(x).view()); }
std::string whole(std::int32_t i) { return std::string(m_str::str_from_int(i).view()); }

}  // namespace

void xqsmv(std::int32_t /*mbncol*/, std::int32_t tbcol, FArrayView<const float, 1> fulsol, std::int32_t /*dimmv*/,
           FArrayView<float, 1> mvmaxc, FArrayView<float, 1> mvmeac, FArrayView<FixedText<1>, 1> mvxtpc,
           FArrayView<std::int32_t, 1> mvsint, double silen, std::int32_t nstep, std::int32_t kstep,
           std::int32_t kmstsl, std::int32_t /*ksinta*/, std::int32_t ksint, ErrorText& /*errmes*/) {
  kq_callinfo::Frame frame("XQSMV");
  // The length of one step. It divides the movement below, so nstep and silen must not be 0.
  const float a = static_cast<float>(silen / nstep);
  const bool first = kstep == 1 && kmstsl == 1;
  // The calculations of a subinterval are chained, each counting for the whole length.
  const float bracket = static_cast<float>(kstep - 1) / static_cast<float>(nstep) + static_cast<float>(kmstsl - 1);
  // The length already averaged in this subinterval. With silen 1, nstep 4, kstep 3 and kmstsl 1
  // it is 0.5; at the first step of calculation 2 it is 1.
  const float b = static_cast<float>(static_cast<double>(bracket) * silen);
  for (std::int32_t i = 1; i <= tbcol; ++i) {
    const float e = std::fabs(fulsol(i) / a);
    // Cleared only in the first subinterval, so that a problem recorded by xqcrmv outlasts the
    // later ones.
    if (first && ksint == 1) mvsint(i) = 0;
    if (first) {
      mvmaxc(i) = e;
      mvmeac(i) = e;
      mvxtpc(i) = " ";
    } else {
      mvmaxc(i) = std::max(mvmaxc(i), e);
      // Mean weighted by length. With a = 0.25, b = 0.5, an old mean of 2 and a new rate of 5, it
      // becomes (1.25 + 1) / 0.75 = 3.
      mvmeac(i) = (e * a + mvmeac(i) * b) / (b + a);
    }
  }
}

void xqcrmv(bool autacc, bool accok, bool accstp, std::int32_t /*nsint*/, std::int32_t ksint, double sidone,
            double silen, std::int32_t numbvc, FArrayView<const FixedText<15>, 1> /*bvcnam*/,
            FArrayView<const std::int32_t, 1> bvcncp, std::int32_t /*dimmv*/, std::int32_t tbcol,
            FArrayView<float, 1> mvmaxp, FArrayView<const float, 1> mvmaxc, FArrayView<float, 1> mvmeap,
            FArrayView<const float, 1> mvmeac, FArrayView<std::int32_t, 1> mvsint,
            FArrayView<const FixedText<1>, 1> mvxtpc, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCRMV");
  // The first subinterval has no earlier average to compare with. Its values are plain copies, so
  // another attempt at it simply overwrites them.
  if (ksint == 1) {
    for (std::int32_t i = 1; i <= tbcol; ++i) {
      mvmaxp(i) = mvmaxc(i);
      mvmeap(i) = mvmeac(i);
    }
  } else {
    // A subinterval that will be redone changes nothing.
    if (autacc && !accok && !accstp) return;
    for (std::int32_t i = 1; i <= tbcol; ++i) {
      const float m = mvmeap(i), x = mvmaxc(i);
      // An earlier average of 0.5 is exceeded once x is above 10. With an average of 0, a marked
      // component that moved at all is reported.
      if (mvxtpc(i) == "b" && x > 20.0F * m) {
        std::int32_t j = 0, before = 0;
        // Finds the variable that holds component i. With sizes 4, 0, 3 and i = 6, before is 4
        // when variable 3 is reached, and 4 + 3 >= 6, so it is component 2 of variable 3.
        // Variables without components are passed over.
        for (std::int32_t v = 1; v <= numbvc; ++v) {
          if (before + bvcncp(v) >= i) {
            j = v;
            break;
          }
          before += bvcncp(v);
        }
        if (j == 0) stop("XQCRMV", "E-I,BVC problem", errmes, termination::prog_err_id);
        std::string buf(128, ' ');
        std::int32_t len = 0;
        xqcvac("vb", j, true, i - before, 0, 0, 0, 0, 0, 0, 0, ",", false, buf, len, errmes);
        // xqcvac fills the buffer with blanks, which would otherwise stand before the full stop in
        // the message.
        buf.erase(buf.find_last_not_of(' ') + 1);
        kq_output::kq_to_out('t', 0, " %%Convergence problem with ", buf, ".");
        kq_output::kq_to_out('t', 0, "  [This subinterval moved by ", real(x), ". Previous average is ", real(m),
                             ".]");
        mvsint(i) = ksint;
      }
      if (x > m) mvmaxp(i) = x;
      // Weighted by simulated length, sidone being the part before this subinterval. A mean of 2
      // over 0.75 and one of 6 over 0.25 give 3.
      mvmeap(i) = static_cast<float>((static_cast<double>(m) * sidone + static_cast<double>(mvmeac(i)) * silen) /
                                     (silen + sidone));
    }
  }
  // Placed last so that convergence problems are still reported before the run ends. The early
  // return above lets accstp through for the same reason.
  if (autacc && accstp) stop("XQCRMV", "E-Insufficient accuracy", errmes, termination::user_err_id);
}

void wqrens(std::int32_t nwens, bool autacc, std::int32_t nwensalloksubint, std::int32_t /*nsint*/,
            std::int32_t /*dmstsl*/, std::int32_t /*nmstsl*/, FArrayView<const std::int32_t, 1> /*mstsl*/,
            std::int32_t /*totrow*/, ErrorText& errmes) {
  kq_callinfo::Frame frame("WQRENS");
  constexpr std::string_view closing =
      "\\\\n The more of these not satisfied warnings there are,\\\\n   the more likely it is that the solution is not "
      "valid,\\\\n  indeed that one or more of the LHS matrices is not really invertible.";
  auto say = [](auto... pieces) { kq_output::kq_to_out('t', 0, pieces...); };
  // Without automatic accuracy no count of accepted subintervals is expected, so a nonzero one
  // ends the report as an error.
  if (!autacc && nwensalloksubint != 0) {
    errmes = "E-Expect NWENSAllOKSubint=0";
    peretm("WQRENS", errmes.view());
    return;
  }
  if (nwens < 1) return;
  // With 12 warnings of which 5 fall in accepted subintervals, the second form reports 5 and 7.
  // This first form applies when there is nothing to separate.
  if (!autacc || nwens == nwensalloksubint) {
    say("\\\\n %%WARNING. There have been ", whole(nwens),
        " warnings about\\\\n  equations not being satisfied very accurately.");
    say(closing);
  } else if (nwensalloksubint > 0) {
    say("\\\\n %%WARNING. There have been ", whole(nwensalloksubint),
        " warnings about\\\\n   equations not being satisfied very accurately in\\\\n   subintervals which were not "
        "redone.");
    say("\\\\n There were also ", whole(nwens - nwensalloksubint),
        " such warnings in subintervals which\\\\n  were redone. You can ignore warnings in these\\\\n  redone "
        "subintervals since redone subintervals do not affect the solution.");
    say(closing);
  } else {
    say("\\\\n %%", "INFORMATION. Although there have been ", whole(nwens),
        " warnings about\\\\n  equations not being satisfied very accurately, all\\\\n  such warnings were in "
        "subintervals which were redone.");
    say(" So you can ignore all of these warnings since redone\\\\n  subintervals do not affect the solution.");
  }
  ErrorText ref;
  base_hooks::manreftt("kqd3.12.6.1", "[See Section 12.6.1 of KQD-3.]", ref);
  // Only warnings that bear on the solution count towards the limit. Under automatic accuracy, 150
  // warnings with 40 in accepted subintervals do not end in an error; exactly 100 decisive ones do
  // not either.
  const std::int32_t decisive = autacc ? nwensalloksubint : nwens;
  if (decisive > 100) {
    say("\\\\n %% Because of the large number of not satisfied\\\\n   warnings, this program is ending with a fatal "
        "error.\\\\n  However ALL output files have been generated, so\\\\n   otherwise it is as if no error occurred.");
    say(" %% We suggest you check your results VERY CAREFULLY\\\\n   since it is possible (even likely) they are not "
        "meaningful.");
    errmes = "E-Too many equations not well satisfied";
    peretm("WQRENS", errmes.view());
  }
}
