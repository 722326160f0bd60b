// Solving a step with stored factors.
#include "lu/step_solve.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_textnum.hpp"
#include "lu/hooks.hpp"
#include "lu/lu_lines.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma28c.hpp"
#include "lu/ma48_record.hpp"
#include "lu/wqiflg.hpp"
#include "lu/wqrsid.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace lu_solve {

namespace {

using lu_lines::i0;
using lu_lines::re;

// A read-only view on the same storage and bounds, for the callees that take const views; no
// elements are copied.
CF1 cf(F1v v) { return CF1(v.data(), v.layout()); }
CI1 ci(I1v v) { return CI1(v.data(), v.layout()); }

// A CPU time as the edit descriptor F12.2 writes it, leading blanks dropped.
std::string f12_2(double t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%12.2f", t);
  std::string s(buf);
  // The width in the format is only a minimum, whereas a Fortran field that is too narrow is
  // filled with asterisks: 1234567890.12 needs 13 characters and becomes 12 stars.
  if (s.size() > 12) s.assign(12, '*');
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

float cpu_now(ErrorText& errmes) {
  float t = 0.0f;
  kqcpu(t, errmes);
  return t;
}

// MA48 returns its status in info(1); zero means there is nothing to report, so wqiflg is called
// for other values only.
void report_ma48c(I1v info, ErrorText& errmes) {
  if (info(1) != 0) wqiflg(" ", "ma48c", 0, ci(info), " ", 0, " ", 0, " ", 0, 0, errmes);
}

// The float machine epsilon, 2 to the power -23, used as an absolute floor under which a result is
// not judged.
constexpr float kEpsilon = 1.1920929e-07f;

}  // namespace

// Counts how many of the two measures, sum s and maximum m, failed to fall below their previous
// values: 0, 1 or 2. A tie in one is forgiven when the other fell. From s0 = 5, m0 = 2, the pair
// (5, 1) gives 0, (6, 1) gives 1 and an unchanged (5, 2) gives 2, so a stalled iteration counts as
// fully bad.
std::int32_t nbad_increase(double s, double m, double s0, double m0) {
  if ((s == s0 && m < m0) || (m == m0 && s < s0)) return 0;
  return (m >= m0 ? 1 : 0) + (s >= s0 ? 1 : 0);
}

// Compares each final component with the largest size it had among the candidates that m4828i
// recorded in itrefaccwarnvalues. The ratio's decimal logarithm estimates the figures lost to
// cancellation: a candidate of 20000 against a result of 5 gives 3.6, reported as 3 figures.
// Components are numbered through all variables in storage order, which must match the order of x.
void refinement_accuracy_warnings(std::int32_t n, F1v x, std::string_view cldesc, ErrorText& errmes) {
  const bool suppress = xqdebg::debg[42] == 0;
  std::int32_t p = 0;
  std::int32_t nwarn = 0;
  for (std::int32_t v = 1; v <= vqinc1::numcvc; ++v) {
    const char type = vqinc1::cvctp(v)(1);
    for (std::int32_t c = 1; c <= vqinc1::endcmp(v); ++c) {
      // Counted before any test can skip the component, so that p ends as the total number of
      // components for the comparison with n below.
      ++p;
      // When the variables have more components than the system has rows, the surplus is counted
      // but x is not read past its end.
      if (p > n) continue;
      const float ax = std::fabs(x(p));
      // Also keeps a zero result out of the division and the logarithm.
      if (ax <= kEpsilon) continue;
      const float acc = vqinc5::itrefaccwarnvalues(p);
      const float lose = std::log10(acc / ax);
      if (lose < 3.0f) continue;
      // Unless debg[29] is set, only types 'p' from 0.1 and 'c' from 5 upward are reported; other
      // types and smaller results are passed over.
      if (xqdebg::debg[29] == 0 && !((type == 'p' && ax >= 0.1f) || (type == 'c' && ax >= 5.0f))) continue;
      ++nwarn;
      if (nwarn == 1) {
        kq_output::kq_to_out('t', 0,
                             "\\\\n ITERATIVE REFINEMENT ACCURACY WARNINGS\\\\n --------------------------------------");
        kq_output::kq_to_out('t', 0,
                             " %%WARNING. Relatively large changes during iterative refinement indicate\\\\n   that the " +
                                 std::string(trim_right(cldesc)) + " results for the following variables");
        kq_output::kq_to_out('t', 0,
                             "   may not be very accurate. Please be careful when using/reporting\\\\n   results for "
                             "these variables.");
        kq_output::kq_to_out('t', 0,
                             " [NOTE. If you are able to backsolve for these variables,\\\\n         you may avoid "
                             "these problems.]");
      }
      // Suppressed warnings are still counted, so the closing line can give the remainder: 13
      // warnings print 10 and announce another 3.
      if (nwarn > 10 && suppress) continue;
      std::string name(160, ' ');
      std::int32_t len = 0;
      lu_hooks::eqdvlh(p, name, len, errmes);
      // The length comes from the hook, so it is held within the 160 characters of the buffer
      // before the name is cut to it.
      name.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(len, 0, 160)));
      const std::string loss = lose <= 11.0f ? "\\\\b [Lose " + i0(static_cast<std::int64_t>(lose)) + " figs.]"
                                             : std::string("\\\\b [Lose at least 10 figs.]");
      kq_output::kq_to_out('t', 0, "  " + std::string(trim_right(name)) + ". Result:",
                           re(x(p)) + ", \\\\bOne candidate:\\\\b" + re(acc) + loss);
      termination::kqwrn("in", 1, "accuracy");
      errmes = "W-Iterative refinement accuracy warnings";
    }
  }
  if (p != n) termination::error_stop("M4828I", "E-numTested/N mismatch", termination::prog_err_id);
  if (nwarn > 10 && suppress)
    kq_output::kq_to_out('t', 0,
                         " (%% Another " + i0(nwarn - 10) +
                             " iterative refinement accurace warnings\\\\n  for this RHS have been suppressed.)");
  if (nwarn > 0) {
    kq_output::kq_to_out('t', 0, " [End of iterative refinement accuracy warnings for " + std::string(trim_right(cldesc)) + "]\\\\n");
    base_hooks::manreftt("kqd9.7.6", "[See section 7.6 of KQD-9.]", errmes);
  }
}

// Solves A x = rhs with the stored MA48 or MA28 factors and, if itref is set, improves x by
// iterative refinement. The right-hand side stays intact because each residual is formed from it,
// while r, w, y, rd and abrd are workspace. An ordinary call makes one pass through the outer
// loop; with debg[228] set it makes four, solving afresh under different debug switches so that
// the printed residuals can be compared.
void m4828i(std::string_view, std::int32_t n, std::int32_t lhsst, std::int32_t nz, std::int32_t licn,
            std::int32_t dima, F1v a, I1v icn, std::int32_t lirn, I1v irn, I1v ikeep1, F1v rhs, F1v x, F1v r, F1v w,
            F1v y, D1v rd, F1v abrd, bool uwfref, std::int32_t lhsun, bool lhblnk, std::string_view lhhead,
            std::string_view cldesc, bool, bool itref, bool use48, std::int32_t mmnz48, I1v iww, F1v cntl,
            I1v icntl, F1v error, I1v info, bool ludecomposetranspose, ErrorText& errmes) {
  auto& debg = xqdebg::debg;
  auto& h = ma28h;
  const bool testmode = debg[228] != 0;
  std::int32_t kpass = 1;
  if (testmode) {
    debg[231] = 1;
    debg[77] = 0;
  }
  // MA28 expects its pivot and structure data as an n by 5 array, so ikeep1 must hold at least 5n
  // entries; this is a view on it, not a copy.
  FArrayView<std::int32_t, 2> ikeep28(ikeep1.data(), {FBounds{1, n}, FBounds{1, 5}});
  // MA28 gets a single length for a and icn, so it must not exceed the smaller of the two.
  const std::int32_t licn28 = std::min(licn, dima);
  // The factors of a transposed LHS solve the step through their transpose (MTYPE other than 1).
  const std::int32_t mtype28 = ludecomposetranspose ? 2 : 1;

  // The residual r = b - A y with the sum and maximum of the residual ratios.
  auto residual = [&](F1v sol, double& s, double& m) {
    wqrsid(n, lhsst, nz, false, cldesc, dima, cf(a), licn, ci(icn), lirn, ci(irn), cf(rhs), cf(sol), r, uwfref,
           lhsun, lhblnk, lhhead, rd, abrd, w, 0, use48, 10 * n + 7, ci(ikeep1), ludecomposetranspose, s, m, errmes);
  };
  // Solves A d = v, d overwriting v.
  auto correction = [&](F1v v) {
    if (use48) {
      // MA48 takes the right-hand side and the solution in separate arrays, so v is first copied
      // to abrd; MA28 below works in place.
      for (std::int32_t i = 1; i <= n; ++i) abrd(i) = v(i);
      ma48c(n, n, ludecomposetranspose, 2, mmnz48, cf(a), ci(irn), ci(ikeep1), cf(cntl), ci(icntl), abrd, v, error,
            w, iww, info);
      report_ma48c(info, errmes);
    } else {
      ma28c(n, a, licn28, icn, ikeep28, v, w, mtype28);
    }
  };

  for (;;) {
    std::int32_t nbad = 0;
    h.noiter = 0;
    h.errmax = 0.0f;
    const bool u48 = debg[77] != 0;
    std::int32_t job = 2;
    if (use48) {
      h.maxit = icntl(9);
      for (std::int32_t i = 1; i <= n; ++i) abrd(i) = rhs(i);
      // Job 4 leaves the refinement to MA48 itself, and the loop further down is then skipped;
      // with job 2 the refinement is done here.
      job = itref && u48 ? 4 : 2;
      ma48c(n, n, ludecomposetranspose, job, mmnz48, cf(a), ci(irn), ci(ikeep1), cf(cntl), ci(icntl), abrd, x,
            error, w, iww, info);
      report_ma48c(info, errmes);
    } else {
      // MA28 overwrites its right-hand side with the solution, so it is given a copy in x.
      for (std::int32_t i = 1; i <= n; ++i) x(i) = rhs(i);
      ma28c(n, a, licn28, icn, ikeep28, x, w, mtype28);
    }
    // Starts the record of largest candidate sizes. If no refinement follows here, it equals the
    // size of the result, the ratio is 1 and no accuracy warning arises.
    for (std::int32_t i = 1; i <= n; ++i) vqinc5::itrefaccwarnvalues(i) = std::fabs(x(i));

    if (job != 4 && h.maxit != 0 && itref) {
      if (h.maxit < 0) termination::error_stop("M4828I", "E-Should not reach here", termination::prog_err_id);
      float normx = 0.0f;
      float normrh = 0.0f;
      for (std::int32_t i = 1; i <= n; ++i) {
        // From here y is the candidate under trial and x the last one accepted.
        y(i) = x(i);
        normx = std::max(normx, std::fabs(x(i)));
        normrh = std::max(normrh, std::fabs(rhs(i)));
      }
      double s0 = 0.0, m0 = 0.0, sumrs0 = 0.0, maxrs0 = 0.0;
      // Each round judges y by its residual, accepts it into x, then computes the next correction.
      // A limit of 2 gives residuals in rounds 0, 1 and 2 but corrections only after rounds 0 and
      // 1, so the last correction is also judged before it is accepted.
      for (std::int32_t it = 0; it <= h.maxit; ++it) {
        double s = 0.0, m = 0.0;
        residual(y, s, m);
        double sumres = 0.0, maxres = 0.0;
        for (std::int32_t i = 1; i <= n; ++i) {
          const double ar = std::fabs(static_cast<double>(r(i)));
          sumres += ar;
          maxres = std::max(maxres, ar);
        }
        if (it == 0) {
          // The first solution is already exact to the residual's precision, and x holds it.
          if (maxres == 0.0) break;
          s0 = s;
          m0 = m;
        } else {
          const bool absolute = debg[231] != 0;
          // The count builds up over the rounds: one round in which neither measure fell, or two
          // rounds with one failure each, reaches 2 and ends the refinement. debg[231] selects the
          // plain residual sizes instead of the residual ratios.
          nbad += absolute ? nbad_increase(sumres, maxres, sumrs0, maxrs0) : nbad_increase(s, m, s0, m0);
          if (debg[10] != 0) {
            if (absolute) {
              lu_lines::say("ITERATION number ", i0(it), ". NBAD = ", i0(nbad), ". SUMRES=",
                            m_str::str_from_re8(sumres).view(), ", SUMRS0=", m_str::str_from_re8(sumrs0).view(), ".");
              lu_lines::say("MAXRES=", m_str::str_from_re8(maxres).view(), ", MAXRS0=",
                            m_str::str_from_re8(maxrs0).view(), " [0 ones from previous iteration]");
            } else {
              lu_lines::say("ITERATION number ", i0(it), ". NBAD = ", i0(nbad), ". SumResidRat=",
                            m_str::str_from_re8(s).view(), ", SumResidRat0=", m_str::str_from_re8(s0).view(), ".");
              lu_lines::say("MaxResidRat=", m_str::str_from_re8(m).view(), ", MaxResidRat0=",
                            m_str::str_from_re8(m0).view(), " [0 ones from previous iteration]");
            }
          }
          if (maxres != 0.0 && normx != 0.0f && normrh != 0.0f && debg[7] != 0) {
            // The relative size of the last correction divided by the relative residual left after
            // it. With normx and normrh both 1, a correction of 0.001 and a residual of 0.000001
            // give 1000. The test above keeps out zero divisors.
            const double cond = (static_cast<double>(h.errmax) / normx) / (maxres / normrh);
            lu_lines::say("(\"Condition\" estimate=", m_str::str_from_re8(cond).view(), ", Iteration number=", i0(it),
                          ")");
          }
          // Leaving before the copy below drops this candidate, so x keeps the previous one. A
          // nonzero debg[229] lets the iteration run on regardless.
          if (nbad > 1 && debg[229] == 0) break;
          // The next round is compared with this one, not with the first solution.
          s0 = s;
          m0 = m;
          ++h.noiter;
          for (std::int32_t i = 1; i <= n; ++i) x(i) = y(i);
          if (h.noiter == h.maxit || maxres == 0.0) break;
        }
        // The correction replaces the residual in r, so the residual's sum and maximum had to be
        // taken before this call.
        correction(r);
        float dmax = 0.0f;
        for (std::int32_t i = 1; i <= n; ++i) {
          dmax = std::max(dmax, std::fabs(r(i)));
          y(i) += r(i);
          // Recorded before the candidate is judged, so one that is later rejected still counts in
          // the accuracy warnings. The record is therefore never smaller than the size of the
          // accepted x.
          vqinc5::itrefaccwarnvalues(i) = std::max(vqinc5::itrefaccwarnvalues(i), std::fabs(y(i)));
        }
        h.errmax = dmax;
        // Also set in round 0, so the absolute test in round 1 has values to compare with.
        sumrs0 = sumres;
        maxrs0 = maxres;
      }
    }
    refinement_accuracy_warnings(n, x, cldesc, errmes);
    if (!testmode) return;

    double s = 0.0, m = 0.0;
    residual(x, s, m);
    lu_lines::say(" KPASS=", i0(kpass), ". SumResidRat=", m_str::str_from_re8(s).view(), ", MaxResidRat=",
                  m_str::str_from_re8(m).view());
    // Sets the switches for the next pass. Pass 1 refines here on absolute residuals, pass 2 lets
    // MA48 refine if it is in use, pass 3 refines here on ratios without the early stop, and pass
    // 4 does the same with it.
    switch (kpass) {
      case 1:
        debg[77] = 1;
        debg[231] = 1;
        break;
      case 2:
        debg[77] = 0;
        debg[229] = 1;
        debg[231] = 0;
        break;
      case 3:
        debg[229] = 0;
        debg[231] = 0;
        break;
      default:
        debg[231] = 0;
        return;
    }
    ++kpass;
  }
}

// Solves in place for each column of cols: column 1 is the cumulative solution and column k + 1 is
// subtotal k. Each column passes through negation, m4828i, the optional accuracy check and the
// undoing of the column scaling, in that order. The caller must already have applied the row
// scaling to the columns.
void xqs1c(std::int32_t, std::int32_t totrow, F2v cols, F1v rhs, std::int32_t mmnz1, std::int32_t mmnz,
           std::int32_t mmnz2, std::int32_t mmnz48, F1v eqcoef, I1v eqcol, I1v eqrow, std::int32_t dkeep1,
           I1v ikeep1, std::int32_t, F1v simrw, bool itref, bool wrnens, std::int32_t, std::int32_t lhscst,
           std::int32_t lhsrst, std::int32_t lhsnz, F1v itrefr, F1v itrefy, D1v itrfrd, F1v itrfar, bool uwfref,
           std::int32_t swkun, bool rcpu, std::int32_t, I1v debg, bool use48, F1v cntl, I1v icntl, F1v error,
           I1v info, std::int32_t, I1v iww, bool ludecomposetranspose, bool scaleq, std::int32_t, F1v rscal,
           F1v cscal, std::int32_t, std::int32_t nsubto, std::int32_t, ErrorText& errmes) {
  // The row indices of the kept LHS run from lhsrst to mmnz in eqrow; with mmnz 1000 and lhsrst
  // 601 there are 400 of them.
  const std::int32_t lirn = mmnz - lhsrst + 1;
  // Without a kept copy of the LHS (MA28 with neither check) lhsrst lies one past the store and irn is empty.
  I1v irn(eqrow.data() + (lhsrst - 1), {FBounds{1, std::max(lirn, 0)}});
  float t0 = cpu_now(errmes);
  for (std::int32_t k = 1; k <= nsubto + 1; ++k) {
    std::string cldesc = "Cumulative solution";
    if (k > 1) {
      char digits[16];
      std::int32_t len = 0;
      kqpitc(k - 1, digits, len, errmes);
      cldesc = "Subtotal number " + std::string(digits, static_cast<std::size_t>(len));
    }
    cldesc.resize(64, ' ');
    F1v x(&cols(1, k), {FBounds{1, totrow}});
    kqaprw("before calculating " + std::string(trim_right(cldesc)), " ", errmes);
    for (std::int32_t i = 1; i <= totrow; ++i) {
      // The column arrives with the sign it has on the left of the equations, so it is negated to
      // become the right-hand side. The copy in rhs is needed because x is overwritten by the
      // solution.
      x(i) = -x(i);
      rhs(i) = x(i);
    }
    m4828i("xqvq", totrow, lhscst, lhsnz, mmnz2, mmnz1, eqcoef, eqcol, lirn, irn, ikeep1, rhs, x, itrefr, simrw,
           itrefy, itrfrd, itrfar, uwfref, swkun, true, "    ", cldesc, wrnens, itref, use48, mmnz48, iww, cntl,
           icntl, error, info, ludecomposetranspose, errmes);
    if (use48) report_ma48c(info, errmes);
    float t1 = cpu_now(errmes);
    if (rcpu && nsubto == 0)
      lu_lines::say(" [CPU time for MA48C/MA28I is ", f12_2(t1 - t0), " seconds.]");
    if (wrnens) {
      // The clock restarts only when there is a single column; with subtotals t0 must stay at the
      // start, since the final message gives the time for all columns.
      if (nsubto == 0) t0 = cpu_now(errmes);
      double sum = 0.0, max = 0.0;
      // This check has to come before x is unscaled, because rhs still belongs to the scaled
      // system.
      wqrsid(totrow, lhscst, lhsnz, true, cldesc, mmnz1, cf(eqcoef), mmnz2, ci(eqcol), lirn, ci(irn), cf(rhs),
             cf(x), itrefr, uwfref, swkun, true, "    ", itrfrd, itrfar, simrw, debg(10), use48, dkeep1, ci(ikeep1),
             ludecomposetranspose, sum, max, errmes);
      t1 = cpu_now(errmes);
      if (rcpu && nsubto == 0)
        lu_lines::say(" [CPU time for solution accuracy check is ", f12_2(t1 - t0), " seconds.]");
    }
    if (scaleq) {
      // The factors of a transposed LHS were scaled as the transpose: its row factors belong to the columns.
      const F1v& colscal = ludecomposetranspose ? rscal : cscal;
      for (std::int32_t i = 1; i <= totrow; ++i) x(i) *= colscal(i);
      if (wrnens && debg(10) != 0)
        wqrsos(totrow, lhscst, lhsnz, true, cldesc, mmnz1, eqcoef, mmnz2, ci(eqcol), lirn, ci(irn), rhs, cf(x),
               itrefr, uwfref, swkun, true, "    ", itrfrd, itrfar, simrw, debg(10), use48, dkeep1, ci(ikeep1),
               cf(rscal), cf(cscal), ludecomposetranspose, errmes);
    }
    kqaprw("while calculating " + std::string(trim_right(cldesc)), " ", errmes);
  }
  const float t1 = cpu_now(errmes);
  if (rcpu && nsubto > 0) lu_lines::say(" [CPU time for solving all RH sides is ", f12_2(t1 - t0), " seconds.]");
}

// Applies the row scaling to a set of columns and has xqs1c solve them, first for the cumulative
// columns and then, where wanted, for the second and third solutions in mstsol. Every set reuses
// the same factors; only the right-hand sides differ.
void xqs3c(std::int32_t mmnrow, std::int32_t totrow, F2v cumcol, F1v rhs, std::int32_t mmnz1, std::int32_t mmnz,
           std::int32_t mmnz2, std::int32_t mmnz48, F1v eqcoef, I1v eqcol, I1v eqrow, std::int32_t dkeep1,
           I1v ikeep1, std::int32_t dsimrw, F1v simrw, bool itref, bool wrnens, std::int32_t kstepa,
           std::int32_t lhscst, std::int32_t lhsrst, std::int32_t lhsnz, F1v itrefr, F1v itrefy, D1v itrfrd,
           F1v itrfar, bool uwfref, std::int32_t swkun, bool rcpu, std::int32_t mmdebg, I1v debg, bool use48,
           F1v cntl, I1v icntl, F1v error, I1v info, std::int32_t diww, I1v iww, bool ludecomposetranspose,
           bool scaleq, std::int32_t dscal, F1v rscal, F1v cscal, std::int32_t kmstsl, std::int32_t nmstsl,
           std::int32_t mbncol, std::int32_t, F3v mstsol, std::int32_t mmsbt, std::int32_t nsubto,
           ErrorText& errmes) {
  auto solve_set = [&](F2v cols, std::int32_t lead) {
    if (scaleq)
      for (std::int32_t j = 1; j <= nsubto + 1; ++j)
        for (std::int32_t i = 1; i <= totrow; ++i) cols(i, j) *= ludecomposetranspose ? cscal(i) : rscal(i);
    xqs1c(mmnrow, totrow, cols, rhs, mmnz1, mmnz, mmnz2, mmnz48, eqcoef, eqcol, eqrow, dkeep1, ikeep1, dsimrw, simrw,
          itref, wrnens, kstepa, lhscst, lhsrst, lhsnz, itrefr, itrefy, itrfrd, itrfar, uwfref, swkun, rcpu, mmdebg,
          debg, use48, cntl, icntl, error, info, diww, iww, ludecomposetranspose, scaleq, dscal, rscal, cscal, mmsbt,
          nsubto, lead, errmes);
  };
  solve_set(cumcol, mmnrow);
  lu_lines::say(" (Cumulative solution obtained.)");
  // The further solutions are computed only when kstepa and kmstsl are both 1.
  if (kstepa != 1 || kmstsl != 1) return;
  for (std::int32_t k = 2; k <= 3; ++k) {
    // With nmstsl 1 neither plane is solved, with 2 only the second, and from 3 on both.
    if (k == 2 ? nmstsl <= 1 : nmstsl < 3) continue;
    // Plane k is viewed as a matrix with mbncol rows to a column, so its solutions land directly
    // in mstsol.
    F2v plane(&mstsol(1, 1, k), {FBounds{1, mbncol}, FBounds{1, mmsbt + 1}});
    solve_set(plane, mbncol);
    lu_lines::say(k == 2 ? " (Second cumulative solution obtained.)" : " (Third cumulative solution obtained.)");
  }
}

}  // namespace lu_solve
