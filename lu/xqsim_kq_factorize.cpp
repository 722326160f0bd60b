// xqsim_kq::factorize_matrix and its singular-system reports: the own analyse and ma48bg with times and sizes.
#include "lu/xqsim_kq_factorize.hpp"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "base/hooks.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/m_str.hpp"
#include "lu/hooks.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma48_record.hpp"
#include "lu/ma48mod.hpp"
#include "lu/store_records.hpp"
#include "lu/wqiflg.hpp"
#include "lu/xqmnz.hpp"
#include "cmf/run_records.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace xqsim_kq {

namespace {

using m_str::str_from_int;

// Turns the LHS held in the store into LU factors in two phases, an analyse that leaves its pivot
// layout in vqinc5::ikeep1 and a numeric phase, ma48bg, that reads that layout. factorize_matrix
// drives both, and info(1) after the analyse decides whether the second phase runs at all. When
// the analyse fails, the report functions translate column and row numbers into model names
// through the naming hooks; the structural report depends on ikeep1 still being as the analyse
// left it. The store sizes, the work arrays and the running maxima are shared state in xqmnz,
// vqinc5, wqnz2 and xqnzbg, so the phases must stay in this order.
template <typename... P>
void say(const P&... pieces) {
  kq_output::kq_to_out('t', 0, pieces...);
}

m_str::str f12(float t) { return m_str::str_from_re(t, "F12.2"); }

float cpu_now(ErrorText& errmes) {
  float t = 0.0F;
  kqcpu(t, errmes);
  return t;
}

// An elapsed-time start.
struct Clock {
  // The three parts together mark one starting moment. start() must run before report(), which
  // otherwise would measure from zeros.
  std::int32_t year = 0, day = 0, seconds = 0;
  void start(ErrorText& errmes) { kqielaps(year, day, seconds, errmes); }
  void report(std::string_view first, ErrorText& errmes) const {
    kqrelaps(first, " ", " ", " ", year, day, seconds, errmes);
  }
};

// The name a naming hook gives, trimmed, at most 128 characters.
template <typename Namer>
std::string name_of(Namer namer, std::int32_t i, ErrorText& errmes) {
  char buf[128];
  std::fill(std::begin(buf), std::end(buf), ' ');
  std::int32_t len = 0;
  namer(i, std::span<char>(buf, sizeof buf), len, errmes);
  // The clamp keeps the length inside the buffer: a negative len would turn into a huge size_t,
  // and one above 128 would read past the end.
  std::string s(buf, static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, sizeof buf)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The return-code report of the analyse ("ma48a") or the factorize ("ma48b").
void return_code_report(std::string_view caller, std::string_view whichr, FArrayView<std::int32_t, 1> info,
                        ErrorText& errmes) {
  // Only the text naming the place of declaration depends on the caller. A caller other than "xq"
  // or "vq" gets no report, and nothing is put in errmes to say so.
  std::string_view namec;
  if (caller == "xq") {
    namec = "MMNZ1 declared in the main program";
  } else if (caller == "vq") {
    namec = "MMNZ1 declared in PALUNO Include file VQINC";
  } else {
    return;
  }
  wqiflg(caller, whichr, 0, FArrayView<const std::int32_t, 1>(info.data(), info.layout()), "m", xqmnz::mmnz1, namec,
         xqmnz::mmnz, "MMNZ", ma28f.minicn, ma28f.minirn, errmes);
}

}  // namespace

void factorize_matrix(std::int32_t lhsnz, std::string_view caller, bool autacc, float uma28,
                      FArrayView<std::int32_t, 1> info, FArrayView<std::int32_t, 1> icntl, FArrayView<float, 1> cntl,
                      bool rcpu, bool /*ok*/, bool decomposetr, ErrorText& errmes) {
  FArray<std::int32_t, 1> lindepj;
  std::int32_t job = 1;
  // The analyse takes its pivot threshold from here. ccntl is a view on the same numbers, so this
  // assignment and the later one to 0 are both seen through it.
  cntl(2) = uma28;
  const std::int32_t totrow = vqinc1::totrow;
  const auto ccntl = FArrayView<const float, 1>(cntl.data(), cntl.layout());
  const auto cicntl = FArrayView<const std::int32_t, 1>(icntl.data(), icntl.layout());

  // Analyse.
  const float xxx1 = cpu_now(errmes);
  // This clock runs across both phases and is read twice, after the analysis and again at the very
  // end.
  Clock whole;
  whole.start(errmes);
  say("\\\\n (Calculating the LU decomposition.)");
  kqaprw("before call to KQLU analysis", " ", errmes);
  float rinfo = 0.0F;
  ma48mod::ma48a_clean(totrow, totrow, lhsnz, job, xqmnz::mmnz48, xqmnz::eqcoef.view(), xqmnz::eqrow.view(),
                       xqmnz::eqcol.view(), vqinc5::ikeep1.view(), ccntl, cicntl, info, rinfo, lindepj);
  kqaprw("during call to KQLU analysis", " ", errmes);
  float xxx2 = cpu_now(errmes);
  if (rcpu) {
    say("  [CPU time for KQLU analysis is ", f12(xxx2 - xxx1), " seconds.]");
    whole.report("  Elapsed time for  KQLU analysis is:", errmes);
  }
  // Zero goes straight on to the factorisation. A nonzero code is reported first; then -4, 2 and
  // the other negative codes leave the function, while a remaining positive code still continues
  // to ma48bg.
  if (info(1) != 0) {
    if (lindepj.allocated()) print_identified_lindep(lindepj, decomposetr);
    return_code_report(caller, "ma48a", info, errmes);
    if (info(1) == -4) {
      // info(10) holds the structural rank for this code. With totrow 100 and info(10) 97 the
      // deficiency printed is 3, and the report below then lists three variables and three
      // equations.
      const std::int32_t strank = info(10);
      say("\\\\n Structural rank is " + std::string(str_from_int(strank).view()),
          ". Hence rank deficiency is " + std::string(str_from_int(totrow - strank).view()) + ".");
      base_hooks::manreftt("kqd3.15.1", "[See section 15.1 of KQD-3.]", errmes);
      base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", errmes);
      print_singularity_report(strank);
      return;
    }
    // A 2 ends the work although it is positive: the LHS is singular, and the reports above have
    // already been printed.
    if (info(1) == 2) return;
    // Any other failure leaves no layout to factorise (reached only when the report's stop returns).
    if (info(1) < 0) return;
  }

  // Factorise.
  xxx2 = cpu_now(errmes);
  Clock factorize;
  factorize.start(errmes);
  // ma48bg may enlarge the store, so the sizes are noted now and compared after the call to see
  // whether it did.
  const std::int32_t mmnzorig = xqmnz::mmnz, mmnz1orig = xqmnz::mmnz1;
  // Raised before the factorisation because the memory report further down takes this maximum as
  // an argument.
  xqnzbg::lhsnzbig = std::max(xqnzbg::lhsnzbig, lhsnz);
  // ma48bg sees 0 here instead of uma28. The caller's array keeps the 0 on return, so the
  // threshold has to be set again before each analyse, as is done at the top.
  cntl(2) = 0.0F;
  kqaprw("before call to MA48B", " ", errmes);
  say(" [Calling MA48BG.]");
  // Needs ikeep1 exactly as the analyse left it. The values and row indices are not in the
  // argument list: ma48bg works on the store itself and leaves the factors there.
  ma48bg(totrow, totrow, lhsnz, job, FArrayView<const std::int32_t, 1>(xqmnz::eqcol.view().data(), xqmnz::eqcol.view().layout()),
         vqinc5::ikeep1.view(), ccntl, cicntl, vqinc5::simrw.view(), vqinc5::iww.view(), info, rinfo, xqdebg::mmdebg,
         lu_const(xqdebg::debg_view()), errmes);
  kqaprw("during call to MA48B", " ", errmes);
  // These are maxima over all calls, so a smaller later need does not lower them: with minnz at
  // 5000 and info(4) 4200, minnz stays 5000.
  wqnz2::minnz = std::max(wqnz2::minnz, info(4));
  wqnz2::minnz1 = std::max(wqnz2::minnz1, info(4));
  wqnz2::minnz2 = wqnz2::minnz1;
  // Growth of either array is enough to print a new memory report; with unchanged sizes none is
  // printed.
  if (xqmnz::mmnz > mmnzorig || xqmnz::mmnz1 > mmnz1orig) {
    lu_hooks::xqtmem(autacc, xqrun1::nsint, vqinc1::pgdsim, false, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
                     xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big, true, xqnzbg::lhsnzbig, xqdebg::mmdebg,
                     lu_const(xqdebg::debg_view()), errmes);
  }
  // Comes before the error test so that a failed factorisation is still explained. A nonzero code
  // that leaves no error in errmes carries on to the times.
  if (info(1) != 0) return_code_report(caller, "ma48b", info, errmes);
  if (is_error(errmes)) return;
  const float xxx3 = cpu_now(errmes);
  if (rcpu) {
    say("  [CPU time for MA48B is ", f12(xxx3 - xxx2), " seconds.]");
    factorize.report("  Elapsed time for MA48B is:", errmes);
  }
  say(" (Minimum size of MMNZ and MMNZ1 to allow LU decomposition by MA48 is ", str_from_int(info(4)), ".)");
  // xxx2 is reused, now as the end of the whole decomposition. With xxx1 at 10.00 and this reading
  // at 16.00 the total printed is 6.00 seconds, which covers the analysis, the factorisation and
  // the reports between them.
  xxx2 = cpu_now(errmes);
  if (rcpu) {
    say(" [CPU time for LU decomposition is ", f12(xxx2 - xxx1), " seconds.]");
    whole.report(" Elapsed time for LU decomposition is:", errmes);
  }
}

// The numbers in lindepj are columns of the matrix as it was analysed. In a transposed LHS a
// column is an equation, hence kqeqn1; otherwise it is a variable, hence eqdvlh. Errors from the
// naming hooks stay in the local errmes and do not reach the caller.
void print_identified_lindep(const FArray<std::int32_t, 1>& lindepj, bool decomposetr) {
  ErrorText errmes;
  say("\\\\n A singluarity has been detected during analysis stage \\\\n");
  if (decomposetr) {
    say("\\\\n To help with debugging, one set of linear dependent equations has been identified");
    say(" If you are interested in linear dependent variables solve with 'LU decompose transpose=no;'\\\\n");
    say(" The set of linear dependent equations is:\\\\n");
    for (std::int64_t k = 1; k <= lindepj.size(); ++k) say("   " + name_of(lu_hooks::kqeqn1, lindepj(k), errmes));
  } else {
    say("\\\\n To help with debugging, one set of linear dependent variables has been identified");
    say(" If you are interested in linear dependent Equations solve with 'LU decompose transpose=yes;'\\\\n");
    say(" The set of linear dependent variables is:\\\\n");
    for (std::int64_t k = 1; k <= lindepj.size(); ++k) say("   " + name_of(lu_hooks::eqdvlh, lindepj(k), errmes));
  }
}

// Reads the unmatched rows from the front of ikeep1 and the unmatched columns from just after
// position totrow. With totrow 100 and strank 97, ikeep1(1) to ikeep1(3) are equations and
// ikeep1(101) to ikeep1(103) are variables. It must run before anything else writes to ikeep1.
void print_singularity_report(std::int32_t strank) {
  const std::int32_t totrow = vqinc1::totrow;
  const std::int32_t nprob = totrow - strank;
  // At full rank there is nothing to list, and the single-name wording below, which uses element
  // 0, would have no element to read.
  if (nprob < 1) return;
  ErrorText errmes;
  std::vector<std::string> variables, equations;
  try {
    variables.resize(static_cast<std::size_t>(nprob));
    equations.resize(static_cast<std::size_t>(nprob));
  } catch (const std::bad_alloc&) {
    termination::error_stop("print_singularity_report", "E-Allocation failure", termination::alloc_err_id, 5014);
    return;
  }
  // Pass 1: the variables.
  if (nprob > 1) {
    say(" If the equations were used to solve for the other\\\\n  ", str_from_int(strank),
        " endogenous variables, then it would not be possible\\\\n   to solve for the following ",
        str_from_int(nprob), " variables.");
    base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", errmes);
  }
  for (std::int32_t k = 1; k <= nprob; ++k) {
    variables[k - 1] = name_of(lu_hooks::eqdvlh, vqinc5::ikeep1(totrow + k), errmes);
    if (nprob > 1) say("  " + variables[k - 1]);
  }
  // A single variable is named inside the sentence, so this text has to wait until the loop has
  // fetched the name; for several, the heading comes first and the loop prints the list.
  if (nprob == 1) {
    say("\\\\n If the equations were used to solve for the other\\\\n  ", str_from_int(strank),
        " endogenous variables, then it would not be possible\\\\n  to solve for variable ",
        "\"" + variables[0] + "\"", ".\\\\n \\\\n");
    base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", errmes);
  }
  // Pass 2: the equations.
  if (nprob > 1) say("\\\\n The following ", str_from_int(nprob), " equations would not be used.");
  for (std::int32_t k = 1; k <= nprob; ++k) {
    equations[k - 1] = name_of(lu_hooks::kqeqn1, vqinc5::ikeep1(k), errmes);
    if (nprob > 1) say("  " + equations[k - 1]);
  }
  if (nprob > 1) {
    say(" ");
  } else {
    say(" Equation ", "\"" + equations[0] + "\"", " would not be used.\\\\n");
  }
}

}  // namespace xqsim_kq
