// The step's right-hand sides from the shocks and the shocked columns of the equations matrix.
#include "lu/xqsim1.hpp"

#include <algorithm>
#include <new>
#include <span>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqinc2.hpp"
#include "base/text/kq_words.hpp"
#include "har/header_position.hpp"
#include "har/records_4b.hpp"
#include "lu/alloc_check.hpp"
#include "lu/hooks.hpp"
#include "lu/lhs_load.hpp"
#include "lu/wqcirh.hpp"
#include "lu/solve_records.hpp"

namespace {

using lu_rhs::I1c;

bool on(std::int32_t n, std::int32_t mmdebg, I1c debg) { return n <= mmdebg && debg(n) != 0; }

// The total shocks from the shock work file: rewound, positioned at header, read into shock(1..).
void read_shocks(std::int32_t swkun, std::string_view header, std::int32_t mmshk, FArrayView<float, 1> shock,
                 ErrorText& errmes) {
  kqrew(swkun, errmes);
  FixedText<4> tempch;
  posfil(swkun, header, text_out(tempch), errmes);
  if (is_error(errmes)) return;
  std::int32_t total = 0;
  r1r1bd(swkun, mmshk, "MMSHK", std::span<float>(shock.data(), static_cast<std::size_t>(mmshk)), 1, total, "    ",
         text_out(kqbas1_variables::tfilpb), errmes);
}

// Column 1 of a target (the leading rows of cumcol or of one calculation's slice of mstsol).
FArrayView<float, 1> first_column(float* data, std::int32_t rows) {
  return FArrayView<float, 1>(data, {FBounds{1, rows}});
}

}  // namespace

void xqstrh(std::int32_t, std::int32_t tshock, lu_rhs::F1c shock, std::int32_t, std::int32_t totrow, std::int32_t,
            std::int32_t totcol, std::int32_t, std::int32_t, std::int32_t, std::int32_t ksubto, lu_rhs::Shenv shenv,
            std::int32_t, std::int32_t, std::int32_t kmstsl, std::int32_t, I1c eqrow, std::int32_t,
            lu_rhs::F1c eqcoef, I1c colptr, FArrayView<float, 2> cumcol, FArrayView<float, 3> mstsol,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSTRH");
  // Every shocked column takes the next shock: more of them than shocks would read past the values.
  std::int32_t nshocked = 0;
  for (std::int32_t j = 1; j <= totcol; ++j)
    if (shenv(j, 1)(1) == 's') ++nshocked;
  if (nshocked > tshock) {
    errmes = "E-More shocked columns than shocks";
    termination::error_stop("XQSTRH", errmes.view(), termination::prog_err_id);
    return;
  }
  auto t = [&](std::int32_t r) -> float& { return kmstsl == 1 ? cumcol(r, ksubto) : mstsol(r, ksubto, kmstsl); };
  for (std::int32_t r = 1; r <= totrow; ++r) t(r) = 0.0f;
  std::int32_t i = 0;
  for (std::int32_t j = 1; j <= totcol; ++j) {
    if (shenv(j, 1)(1) != 's') continue;
    ++i;
    if (shenv(j, ksubto)(1) != 's') continue;
    for (std::int32_t p = colptr(j); p < colptr(j + 1); ++p) {
      const float term = shock(i) * eqcoef(p);
      t(eqrow(p)) = t(eqrow(p)) + term;
    }
  }
}

void xqsim1(bool lhrhdn, bool rustp1, std::int32_t kstep, std::int32_t kstepa, std::int32_t kmstsl,
            std::int32_t nmstsl, std::int32_t dmstsl, I1c mstsl, std::int32_t nstep, std::int32_t ksint,
            std::int32_t nsint, std::int32_t numcvc, FArrayView<const FixedText<1>, 1> cvctp,
            FArrayView<const FixedText<15>, 1> cvcnam, std::string_view method, I1c cvcncp, std::int32_t swkun,
            std::int32_t axtun, std::int32_t mmshk, std::int32_t mmcomp, std::string_view newtan, bool autacc,
            double sidone, double silen, std::int32_t mmdebg, I1c debg, std::int32_t mmnz, std::int32_t mmnz1,
            std::int32_t mmncol, std::int32_t mbncol, std::int32_t totcol, std::int32_t mmnrow, std::int32_t totrow,
            FArrayView<float, 1> eqcoef, I1c eqrow, I1c colptr, std::int32_t mmlist, std::int32_t tshock,
            FArrayView<float, 1> shock, I1c shcomp, std::int32_t tshlst, I1c shlst, FArrayView<float, 2> cumcol,
            FArrayView<float, 3> mstsol, std::int32_t mmsbt, std::int32_t nsubto, lu_rhs::Shenv shenv,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSIM1");
  if (on(135, mmdebg, debg)) {
    kq_output::kq_to_out('t', 0, "Calling XQSIM1. C/R to continue");
    FixedText<80> line;
    kqincs(text_out(line), errmes);
  }
  // The two per-component position arrays of the right-hand-side former.
  std::vector<std::int32_t> work1, work2;
  try {
    work1.assign(static_cast<std::size_t>(std::max(mmcomp, 1)), 0);
    work2.assign(static_cast<std::size_t>(std::max(mmcomp, 1)), 0);
  } catch (const std::bad_alloc&) {
    lu_alloc::failed("XQSIM1");
  }
  const auto nwork = static_cast<std::int64_t>(work1.size());
  const std::string_view header = cplog1::cpdoac ? "SHCI" : "SHOC";

  // The right-hand side of this calculation (the leading rows of cumcol's first column): formed with
  // the submatrices, or from the shocks below.
  const FArrayView<const float, 1> rhs(cumcol.data(), {FBounds{1, totrow}});
  // At the first step of the first of several calculations, the other calculations' first-step
  // right-hand sides (mstsol(:, 1, k)) are solved with the same factors: refused alike.
  const bool others = kstepa == 1 && kmstsl == 1 && nmstsl > 1;
  const auto refuse_others = [&] {
    for (std::int32_t k = 2; k <= std::min(nmstsl, 3) && !is_error(errmes); ++k)
      refuse_nonfinite_rhs("XQSIM1", totrow, FArrayView<const float, 1>(&mstsol(1, 1, k), {FBounds{1, totrow}}),
                           errmes, k);
  };
  if (lhrhdn && !(rustp1 && kstepa == 1 && kmstsl == 1)) {
    refuse_nonfinite_rhs("XQSIM1", totrow, rhs, errmes);
    if (others && !is_error(errmes)) refuse_others();
    return;
  }

  const char action = newtan.empty() ? ' ' : newtan.front();
  const lu_rhs::F1c shock_in(shock.data(), shock.layout());
  auto partition = [&](std::int32_t steps, std::int32_t calculation) {
    lu_hooks::xqpshk(axtun, kstep, kstepa, steps, ksint, nsint, numcvc, shcomp, cvctp, mmshk, tshock, shock, nmstsl,
                     mstsl, calculation, method, cvcnam, autacc, sidone, silen, mmdebg, debg, errmes);
  };
  // The columns of one calculation: the total alone without subtotals, else one per column set.
  auto form_columns = [&](std::int32_t target, float* first, std::int32_t rows) {
    if (nsubto < 1) {
      std::int32_t nshuse = 0, numrhs = 0;
      wqcirh(numcvc, numcvc, cvcncp, totrow, shcomp, tshlst, mmlist, shlst, mmshk, shock_in, true, false, false,
             shcomp, tshlst, shlst, mmnz1, eqcoef, mmnz, eqrow, mmncol + 1, colptr, false, 0, 0, 0, false, rows,
             first_column(first, rows), nshuse, static_cast<std::int32_t>(nwork),
             FArrayView<std::int32_t, 1>(work1.data(), {FBounds{1, nwork}}),
             FArrayView<std::int32_t, 1>(work2.data(), {FBounds{1, nwork}}), numrhs, errmes);
      return;
    }
    const lu_rhs::F1c coef(eqcoef.data(), eqcoef.layout());
    for (std::int32_t ksubto = 1; ksubto <= nsubto + 1; ++ksubto)
      xqstrh(mmshk, tshock, shock_in, mmnrow, totrow, mmncol, totcol, mbncol, mmsbt, nsubto, ksubto, shenv, dmstsl,
             nmstsl, target, mmnz, eqrow, mmnz1, coef, colptr, cumcol, mstsol, errmes);
  };

  // The shocks of this step.
  read_shocks(swkun, header, mmshk, shock, errmes);
  if (is_error(errmes)) return;
  if (action == 'u' || action == 'c') partition(nstep, kmstsl);
  if (action == 'c')
    lu_hooks::xqnwsh("add", numcvc, cvcnam, shcomp, mmshk, tshock, shock, errmes);
  else if (action == 'n')
    lu_hooks::xqnwsh("only", numcvc, cvcnam, shcomp, mmshk, tshock, shock, errmes);

  form_columns(1, &cumcol(1, 1), mmnrow);
  if (!is_error(errmes)) {
    refuse_nonfinite_rhs("XQSIM1", totrow, rhs, errmes);
    if (is_error(errmes)) return;
  }

  // The first-step columns of the other calculations, from their own partitions of the same totals.
  if (!others) return;
  for (std::int32_t k = 2; k <= std::min(nmstsl, 3); ++k) {
    kqrew(swkun, errmes);
    if (action == 'u' || action == 'c') {
      read_shocks(swkun, header, mmshk, shock, errmes);
      if (is_error(errmes)) return;
      partition(mstsl(k), k);
    }
    if (action == 'c') {
      errmes = "E-NEWTAN should not be c here";
      termination::error_stop("XQSIM1", errmes.view(), termination::prog_err_id);
      return;
    }
    form_columns(k, &mstsol(1, 1, k), mbncol);
  }
  refuse_others();
}
