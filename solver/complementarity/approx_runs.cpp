// The approximate and accurate complementarity runs: their settings, the closure of a later
// approximate subinterval and the step length of the approximate run.
#include "solver/complementarity/approx_runs.hpp"

#include <cmath>
#include <string>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/m_str.hpp"
#include "cmf/complists.hpp"
#include "solver/complementarity/run_records.hpp"

namespace xqcppr_saved {
void reset_for_tests() {
  nstep = nmstp0 = 0;
  extra0 = dowr0 = dods0 = false;
}
}  // namespace xqcppr_saved

namespace {

void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

std::string int_text(std::int32_t i) { return m_str::s2c(m_str::str_from_int(i)); }
std::string real_text(double d) { return m_str::s2c(m_str::str_from_re(static_cast<float>(d))); }

// The end of a step of length len from cpsdon: cut at 1, and 0.9999995 or more counts as 1.
void step_end(double& len, double cpsdon, double& cpstot) {
  cpstot = cpsdon + len;
  if (cpstot > 1.0) {
    len = 1.0 - cpsdon;
    cpstot = 1.0;
  } else if (cpstot >= 0.9999995) {
    cpstot = 1.0;
  }
}

}  // namespace

void xqcppr(std::string_view which, std::int32_t cpstar, bool cpskac, FixedText<6>& method, std::int32_t,
            std::int32_t& nmstsl, std::int32_t, FArrayView<std::int32_t, 1> mstsl, std::int32_t& nmstps,
            bool& extrap, bool& autacc, bool& svef, bool dsalls, bool wtalls, bool& dowr, bool& dods, bool dolev,
            bool usoebc, std::int32_t ksinta, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPPR");
  errmes.clear();
  using namespace xqcppr_saved;
  if (text_equal(which, "approx")) {
    if (ksinta == 1) {
      if (usoebc) {
        kq_output::kq_to_out('t', 0,
                             "\\\\n %% Cannot use existing Equations and BCV file\\\\n   when model contains "
                             "complementarities.");
        return stop("XQCPPR", "E-Using old Eq/BCV not allowed with complementarities", errmes,
                    termination::user_err_id);
      }
      if (!dolev) {
        kq_output::kq_to_out('t', 0,
                             "\\\\n %% You must calculate levels results \\\\n   when model contains "
                             "complementarities.\\\\n  Remove ",
                             "\"levels results = no ;\"", " statement from CMF file.");
        return stop("XQCPPR", "E-Ignoring levels results not allowed with complementarities", errmes,
                    termination::user_err_id);
      }
      nmstp0 = nmstps;
      nstep = 0;
      for (std::int32_t k = 1; k <= nmstsl; ++k) nstep += mstsl(k);
      extra0 = extrap;
      dowr0 = dowr;
      dods0 = dods;
    }
    method = "euler";
    nmstsl = 1;
    mstsl(1) = cpstar > 0 ? cpstar : nstep;
    extrap = false;
    autacc = false;
    if (!cpskac) {
      nmstps = 1;
      if (!wtalls) dowr = false;
      if (!dsalls) dods = false;
    }
    kq_output::kq_to_out('t', 0, "\\\\n ===> Beginning approximate complementarity run (", int_text(mstsl(1)),
                         "-step Euler).");
    return;
  }
  if (text_equal(which, "accurate")) {
    method = cpch1::meth0;
    nmstsl = cpin1::nmsts0;
    for (std::int32_t k = 1; k <= cpin1::nmsts0; ++k) mstsl(k) = cpin1::mstsl0_at(k);
    nmstps = nmstp0;
    autacc = cplog4::autac0;
    extrap = extra0;
    dowr = dowr0;
    dods = dods0;
    svef = false;
    kq_output::kq_to_out('t', 0, "\\\\n ===> Beginning accurate complementarity calculation.\\\\n");
    return;
  }
  stop("XQCPPR", "E-Unexpected WHICH", errmes);
}

void xqcpep(std::int32_t mmncol, TextArrayView cpxnap, TextArrayView cpshap, std::int32_t, std::int32_t numcvc,
            FArrayView<const std::int32_t, 1> cvcncp, std::int32_t mmlist, FArrayView<std::int32_t, 1> excmp,
            FArrayView<std::int32_t, 1> endcmp, std::int32_t& texlst, FArrayView<std::int32_t, 1> exlst,
            std::int32_t& tndlst, FArrayView<std::int32_t, 1> endlst, FArrayView<std::int32_t, 1> shcomp,
            std::int32_t& tshlst, FArrayView<std::int32_t, 1> shlst, std::int32_t, FArrayView<const std::int32_t, 1>,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPEP");
  errmes.clear();
  // One character per column, for the list conversions.
  std::vector<char> xn(static_cast<std::size_t>(std::max(mmncol, 1)), ' ');
  std::vector<char> sh(xn.size(), ' ');
  auto counts = [](FArrayView<std::int32_t, 1> a) { return I4View(a.data(), {FBounds{1, a.size()}}); };
  // The exogenous and endogenous columns and their lists first, then the shocked ones.
  for (std::int32_t v = 1, col = 0; v <= numcvc; ++v) {
    excmp(v) = endcmp(v) = 0;
    for (std::int32_t j = 1; j <= cvcncp(v); ++j) {
      const char x = cpxnap(++col)[0];
      if (x == 'x') {
        ++excmp(v);
      } else if (x == 'n') {
        ++endcmp(v);
      } else {
        return stop("XQCPEP", std::string("E-Unexpected CPXNAP character ") + x, errmes);
      }
      xn[static_cast<std::size_t>(col - 1)] = x;
    }
  }
  const FlagsIn xnv(xn.data(), {FBounds{1, static_cast<std::int64_t>(xn.size())}});
  ssctl('x', mmncol, 1, xnv, numcvc, cvcncp, numcvc, 0, counts(excmp), mmlist, "MMLIST", 0, exlst, texlst, errmes);
  ssctl('n', mmncol, 1, xnv, numcvc, cvcncp, numcvc, 0, counts(endcmp), mmlist, "MMLIST", 0, endlst, tndlst, errmes);
  for (std::int32_t v = 1, col = 0; v <= numcvc; ++v) {
    shcomp(v) = 0;
    for (std::int32_t j = 1; j <= cvcncp(v); ++j) {
      const char s = cpshap(++col)[0];
      if (s == 'y') {
        ++shcomp(v);
      } else if (s != 'n') {
        return stop("XQCPEP", std::string("E-Unexpected CPSHAP character ") + s, errmes);
      }
      sh[static_cast<std::size_t>(col - 1)] = s;
    }
  }
  const FlagsIn shv(sh.data(), {FBounds{1, static_cast<std::int64_t>(sh.size())}});
  ssctl('y', mmncol, 1, shv, numcvc, cvcncp, numcvc, 0, counts(shcomp), mmlist, "MMLIST", 0, shlst, tshlst, errmes);
}

void xqcprs(bool cprdos, bool& cprds2, bool cpskac, std::int32_t, std::int32_t& lfnowr, double& cpslen, double& cpsdon,
            double& cpstot, double cpslor, double& cpslfr, float cpslmf, bool strhs, std::int32_t& strhnz,
            std::int32_t ewkun, std::int32_t, FArrayView<const std::int32_t, 1> debg, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQCPRS");
  errmes.clear();
  auto on = [&](std::int32_t k) { return debg(k) != 0; };
  if (!cprdos) {
    cprds2 = false;
    cpsdon += cpslen;
    if (cpsdon < 1.0) {
      cpdbl3::cpslenpreviousstep = cpslen;
      cpslen = cpslor;
      step_end(cpslen, cpsdon, cpstot);
    }
    return;
  }
  const double taken = cpslen;
  double len = 0.0;
  if (cprds2) {
    const float lf = static_cast<float>(taken);
    const float factor = lf >= 0.001F ? 1.01F : lf >= 0.0001F ? 1.08F : lf >= 0.00001F ? 1.15F : 1.3F;
    len = taken * static_cast<double>(factor);
  } else if (on(190)) {
    len = taken * cpslfr;
  } else {
    const float fr = static_cast<float>(cpslfr);
    const float use = std::isnan(fr) ? cpslmf : std::max(fr, cpslmf);
    len = taken * static_cast<double>(use);
  }
  step_end(len, cpsdon, cpstot);
  cpslfr = cprds2 ? len / taken * cpslfr : len / taken;
  cpslen = len;
  kq_output::kq_to_out('t', 0, "\\\\n (Redoing this step to change state more gradually.)");
  kq_output::kq_to_out('t', 0, " Have completed ", real_text(cpsdon), " of the approximate run so far.\\\\n Will have done ",
                       real_text(cpstot), " by the end of this (redone) step.\\\\n");
  if (on(188)) kq_output::kq_to_out('t', 0, "  [CPSLEN=", real_text(cpslen), ".]");
  if (strhs) {
    strhnz = 0;
    kqrew(ewkun, errmes);
  }
  if (cpskac) lfnowr = 0;
}
