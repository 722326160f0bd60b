// Full solution vectors of a step.
#include "lu/fulsln.hpp"

#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace lu_solve {

// Builds full solution vectors by scattering the packed endogenous values and shocks over all
// components. Both routines read the packed arrays strictly in order through running counters, so
// their order must match the closure lists or codes.
void fulsln(std::int32_t numcvc, CI1c ncomp, CI1c endcmp, CI1c excmp, CI1c shcmp, std::int32_t, CI1c endlst,
            CI1c exlst, CI1c shlst, std::int32_t, std::int32_t, CF1c shock, std::int32_t, CF1c endsol, std::int32_t,
            FArrayView<float, 1> fulsol, ErrorText&) {
  std::int32_t base = 0, kend = 0, kshk = 0, lend = 0, lex = 0, lsh = 0;
  for (std::int32_t v = 1; v <= numcvc; ++v) {
    const std::int32_t nc = ncomp(v);
    // A variable wholly in one class has no list entries, so the list cursor must stay where it
    // is. Otherwise the list gives positions within the variable: with base 5 and entries 1 and 3,
    // fulsol(6) and fulsol(8) are filled.
    if (endcmp(v) == nc) {
      for (std::int32_t c = 1; c <= nc; ++c) fulsol(base + c) = endsol(++kend);
    } else {
      for (std::int32_t e = 1; e <= endcmp(v); ++e) fulsol(base + endlst(++lend)) = endsol(++kend);
    }
    if (excmp(v) == nc) {
      for (std::int32_t c = 1; c <= nc; ++c) fulsol(base + c) = 0.0f;
    } else {
      for (std::int32_t e = 1; e <= excmp(v); ++e) fulsol(base + exlst(++lex)) = 0.0f;
    }
    if (shcmp(v) == nc) {
      for (std::int32_t c = 1; c <= nc; ++c) fulsol(base + c) = shock(++kshk);
    } else {
      for (std::int32_t e = 1; e <= shcmp(v); ++e) fulsol(base + shlst(++lsh)) = shock(++kshk);
    }
    base += nc;
  }
}

void xqfssb(std::int32_t, std::int32_t tshock, CF1c shock, std::int32_t, std::int32_t totrow, CF1c endsol,
            std::int32_t, std::int32_t totcol, FArrayView<float, 1> fulsol, std::int32_t, std::int32_t,
            std::int32_t ksubto, FArrayView<const FixedText<1>, 2> shenv, ErrorText& errmes) {
  for (std::int32_t i = 1; i <= totcol; ++i) fulsol(i) = 0.0f;
  std::int32_t kend = 0, kshk = 0;
  for (std::int32_t i = 1; i <= totcol; ++i) {
    const char code = shenv(i, 1)(1);
    if (code == 'n') {
      ++kend;
      // The bound keeps the read inside endsol; kend still counts on, so the surplus shows in the
      // check after the loop.
      if (kend <= totrow) fulsol(i) = endsol(kend);
    } else if (code == 's') {
      ++kshk;
      // kshk advances for every "s" in column 1, even when column ksubto leaves that shock out,
      // because shock holds the values of all shocked components.
      if (kshk <= tshock && shenv(i, ksubto)(1) == 's') fulsol(i) = shock(kshk);
    }
  }
  tsteqi(kend, totrow, "E 1 360", errmes);
  if (is_error(errmes)) termination::error_stop("XQFSSB", errmes.view(), termination::prog_err_id);
  tsteqi(kshk, tshock, "E 2 360", errmes);
  if (is_error(errmes)) termination::error_stop("XQFSSB", errmes.view(), termination::prog_err_id);
}

}  // namespace lu_solve
