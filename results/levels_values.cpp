// Levels values: the levels variables, their pre-simulation levels and their post-simulation levels.
#include "results/levels_values.hpp"

#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "solver/value_copies.hpp"
#include "tables/jqxqcom1_variables.hpp"

namespace {

// Works out levels for the variables with status "c" or "b"; others are skipped. xqlevc marks
// which of them have a levels source and counts their components, xqorlv fills the levels before
// the simulation, and xqfnlv combines those with the cumulative solution. The three walk the
// variables in the same order with the same test, so packed positions agree between them although
// no index is stored.
constexpr float no_levels = 1.0E10F;  // levres marker of a component without a levels value

void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

bool solved(const FixedText<1>& status) { return status == "c" || status == "b"; }

}  // namespace

void xqlevc(std::int32_t /*mmnvc*/, std::int32_t numvc, FArrayView<const FixedText<1>, 1> vcstat,
            FArrayView<const std::int32_t, 1> ncp, FArrayView<const std::int32_t, 1> vclev, std::int32_t /*mmnbvc*/,
            std::int32_t numbvc, FArrayView<FixedText<1>, 1> vclvc1, std::int32_t& tlval, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQLEVC");
  std::int32_t kbvc = 0;
  tlval = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!solved(vcstat(v))) continue;
    // kbvc numbers the solved variables only: with statuses "c", something else, "b", the third
    // variable gets slot 2 of vclvc1. The final count must equal the caller's numbvc.
    ++kbvc;
    if (vclev(v) != 0) {
      vclvc1(kbvc) = "y";
      tlval += ncp(v);
    } else {
      vclvc1(kbvc) = "n";
    }
  }
  if (kbvc != numbvc) stop("XQLEVC", "E-Unexpected KBVC", errmes);
}

void xqorlv(bool jstpre, std::int32_t mbncol, std::int32_t dlevres, FArrayView<float, 1> levres,
            std::int32_t mmlval, FArrayView<float, 1> prelev, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQORLV");
  using namespace jqxqcom1;
  // With jstpre levres is never written, so its size matters only in the other case.
  if (!jstpre && dlevres < mbncol) return stop("XQORLV", "E-DLEVRES problem", errmes);
  std::int64_t lpos = 0;  // values of prelev filled
  std::int64_t rpos = 0;  // values of levres filled
  const std::span<float> pre(prelev.data(), static_cast<std::size_t>(std::max(mmlval, 0)));
  const std::span<float> res(levres.data(), static_cast<std::size_t>(jstpre ? 0 : std::max(dlevres, 0)));
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!solved(vcstat(v))) continue;
    const std::int32_t n = ncp(v);
    // A negative vclev means one constant, held as text in vclevc and given to every component. A
    // positive one is passed to xqcuvtvsd, which fetches the values.
    if (vclev(v) < 0) {
      bool ok = false;
      float level = 0.0F;
      kqchtr(vclevc(v).view(), ok, level, errmes);
      if (!ok) return stop("XQORLV", "E-VCLEVC conversion error", errmes, termination::user_err_id);
      for (std::int32_t i = 1; i <= n; ++i) {
        prelev(lpos + i) = level;
        if (!jstpre) levres(rpos + i) = level;
      }
    } else if (vclev(v) > 0) {
      xqcuvtvsd("xq", "cs", vclev(v), false, mmlval, pre, lpos + 1, false, 0, {}, 0, 0, {}, 0, errmes);
      if (is_error(errmes)) return;
      if (!jstpre) {
        xqcuvtvsd("xq", "cs", vclev(v), false, dlevres, res, rpos + 1, false, 0, {}, 0, 0, {}, 0, errmes);
        if (is_error(errmes)) return;
      }
    } else if (!jstpre) {
      for (std::int32_t i = 1; i <= n; ++i) levres(rpos + i) = no_levels;
    }
    // The two positions move apart: if a variable with 3 components has no levels and the next one
    // has 2 with levels, the latter fills prelev 1 to 2 but levres 4 to 5.
    if (vclev(v) != 0) lpos += n;
    if (!jstpre) rpos += n;
  }
}

void xqfnlv(bool jstpst, std::string_view which, std::int32_t /*mmnvc*/, std::int32_t numvc,
            FArrayView<const std::int32_t, 1> ncp, FArrayView<const FixedText<1>, 1> vcstat,
            FArrayView<const std::int32_t, 1> vclev, std::int32_t /*mmnbvc*/, FArrayView<const FixedText<1>, 1> bvctp,
            std::int32_t /*mbncol*/, FArrayView<const float, 1> endsol, std::int32_t /*dlevres*/,
            FArrayView<const float, 1> /*levres*/, std::int32_t /*mmlval*/, FArrayView<const float, 1> prelev,
            FArrayView<float, 1> pstlev, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQFNLV");
  kqaprw("before working out final levels values in routine XQFNLV", "", errmes);
  if (text_equal(which, "post")) {
    if (!jstpst) return stop("XQFNLV", "E-Unexpected call to XQFNLV", errmes);
  } else if (text_equal(which, "change")) {
    return stop("XQFNLV", "E-Unexpected call to XQFNLV", errmes);
  } else {
    return stop("XQFNLV", "E-Unexpected WHICH", errmes);
  }
  std::int64_t spos = 0;  // values of endsol passed
  std::int64_t lpos = 0;  // values of prelev and pstlev passed
  std::int32_t kbvc = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!solved(vcstat(v))) continue;
    ++kbvc;
    const std::int32_t n = ncp(v);
    if (vclev(v) != 0) {
      // bvctp is packed by solved variable and so takes kbvc, while ncp, vcstat and vclev take v.
      const bool percent = bvctp(kbvc) == "p";
      if (!percent && !(bvctp(kbvc) == "c")) return stop("XQFNLV", "E-Unexpected TYPE,VCLEV", errmes);
      for (std::int32_t i = 1; i <= n; ++i) {
        const float x = endsol(spos + i);
        const float pre = prelev(lpos + i);
        if (percent) {
          // A result of 10 on a level of 50 gives 1.1 * 50 = 55 for a percentage change; an
          // ordinary change gives 50 + 10 = 60. The product is formed in double and rounded once
          // on storing.
          const double m = static_cast<double>(x) / 100.0 + 1.0;
          pstlev(lpos + i) = static_cast<float>(m * static_cast<double>(pre));
        } else {
          pstlev(lpos + i) = pre + x;
        }
      }
      lpos += n;
    }
    // endsol has values for every solved variable, so spos moves on even when the variable has no
    // levels and lpos stays.
    spos += n;
  }
  kqaprw("while working out final levels values in routine XQFNLV", "", errmes);
}
