// Equation scaling of the step's left-hand side.
#include "lu/xqsim2.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "lu/mc19ax.hpp"
#include "lu/mc29a.hpp"

namespace {

std::string real_text(float x) { return m_str::s2c(m_str::str_from_re(x)); }

// The first positions of the smallest and of the largest of f(1..n).
void spread(FArrayView<const float, 1> f, std::int32_t n, std::int32_t& lo, std::int32_t& hi) {
  // Both positions start at 1 and the comparisons are strict, so ties keep the earliest position:
  // 3, 1, 1, 3 gives lo = 2 and hi = 1.
  lo = hi = 1;
  for (std::int32_t i = 2; i <= n; ++i) {
    if (f(i) < f(lo)) lo = i;
    if (f(i) > f(hi)) hi = i;
  }
}

FArrayView<const float, 1> as_const(FArrayView<float, 1> v) { return {v.data(), v.layout()}; }

}  // namespace

void xqsim2(std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg, std::int32_t, std::int32_t totrow,
            std::int32_t lhsnz, std::int32_t dsimrw, std::int32_t, std::int32_t, std::int32_t, std::int32_t kstepa,
            std::int32_t kmstsl, std::int32_t ksinta, std::int32_t, FArrayView<float, 1> rscal,
            FArrayView<float, 1> cscal, FArrayView<float, 1> eqcoef, FArrayView<const std::int32_t, 1> eqrow,
            FArrayView<const std::int32_t, 1> eqcol, FArrayView<float, 1> simrw, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQSIM2");
  // The bound is tested first, so debg is not read past mmdebg.
  auto on = [&](std::int32_t n) { return n <= mmdebg && debg(n) != 0; };
  kqaprw("before scaling equations in XQSIM2", " ", errmes);

  // The three views stop at lhsnz, so the scaling routines see the entries in use and not the
  // spare room behind them.
  const FArrayView<const float, 1> a(eqcoef.data(), {FBounds{1, lhsnz}});
  const FArrayView<const std::int32_t, 1> irn(eqrow.data(), {FBounds{1, lhsnz}});
  const FArrayView<const std::int32_t, 1> icn(eqcol.data(), {FBounds{1, lhsnz}});
  // Debug switch 74 selects mc19ax in place of mc29a. Its workspace is simrw seen as columns of
  // totrow values: dsimrw = 53 with totrow = 10 gives 5 columns and leaves 3 values over. The max
  // avoids a division by zero when there are no rows.
  if (on(74)) {
    // The adapted routine reports its own failures; the step goes on with its (unit) factors.
    mc19ax(totrow, lhsnz, a, irn, icn, rscal, cscal,
           FArrayView<float, 2>(simrw.data(), {FBounds{1, totrow}, FBounds{1, dsimrw / std::max(totrow, 1)}}));
  } else {
    std::int32_t ifail = 0;
    mc29a(totrow, totrow, lhsnz, a, irn, icn, rscal, cscal, simrw, 0, ifail);
    if (ifail < 0) {
      kq_output::kq_to_out('t', 0, " \\\\n Error scaling the LHS.");
      errmes = "E-Error scaling LHS";
      termination::error_stop("XQSIM2", errmes.view(), termination::user_err_id);
    }
  }
  // Both routines leave natural logarithms of the factors, so exp turns them into multipliers; a
  // logarithm of 0 becomes 1, which leaves its row or column unchanged. This has to come before
  // the entries are scaled.
  for (std::int32_t i = 1; i <= totrow; ++i) {
    rscal(i) = std::exp(rscal(i));
    cscal(i) = std::exp(cscal(i));
  }
  // Scales in place, so a second pass over the same entries would scale them twice. An entry 4
  // with row factor 0.5 and column factor 0.25 becomes 0.5. The system solved is now the scaled
  // one: right-hand sides need the factors in rscal, and solutions those in cscal, to match the
  // original equations.
  for (std::int32_t k = 1; k <= lhsnz; ++k) eqcoef(k) = rscal(eqrow(k)) * eqcoef(k) * cscal(eqcol(k));

  // At least one row is required because the report reads the factors at lo and hi, which are 1
  // even for an empty range.
  if (on(73) && totrow >= 1) {
    std::int32_t lo = 1, hi = 1;
    spread(as_const(rscal), totrow, lo, hi);
    kq_output::kq_to_out('t', 0, " [Equation row scalings vary from ", real_text(rscal(lo)), " (row ",
                         decimal_text(lo), ") to ", real_text(rscal(hi)), " (row ", decimal_text(hi), ").]");
    spread(as_const(cscal), totrow, lo, hi);
    kq_output::kq_to_out('t', 0, " [Equation column scalings vary from ", real_text(cscal(lo)), " (col ",
                         decimal_text(lo), ") to ", real_text(cscal(hi)), " (col ", decimal_text(hi), ").]");
  }
  // The full listing is limited to the first step, calculation and subinterval, so it is not
  // repeated at each later call.
  if (on(72) && kstepa == 1 && kmstsl == 1 && ksinta == 1) {
    kq_output::kq_to_out('t', 0, "\\\\n RSCAL values:");
    kqtoar('t', 0, totrow, std::span<const float>(rscal.data(), static_cast<std::size_t>(totrow)), 1, totrow, 1,
           errmes);
    kq_output::kq_to_out('t', 0, "\\\\n CSCAL values:");
    kqtoar('t', 0, totrow, std::span<const float>(cscal.data(), static_cast<std::size_t>(totrow)), 1, totrow, 1,
           errmes);
  }
  kqaprw("after scaling the equations", " ", errmes);
}
