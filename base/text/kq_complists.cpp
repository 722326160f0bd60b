// Component lists: cntpos, vlset and sbset on packed lists, the component-number lines of prcmp,
// prcmpc and prseqc, and the argument-set text of kqagst.
#include "base/text/kq_complists.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/output/termination.hpp"

using kq_callinfo::Frame;

void cntpos(std::int32_t lenvar, std::int32_t numcom, std::int32_t, std::int32_t,
            FArrayView<const std::int32_t, 1> list, std::int32_t& nlistu, FArrayView<std::int32_t, 1> positi,
            ErrorText&) {
  if (numcom == lenvar) {
    for (std::int32_t k = 1; k <= lenvar; ++k) positi(k) = k;
    return;
  }
  if (numcom > lenvar) return;
  for (std::int32_t k = 1; k <= lenvar; ++k) positi(k) = 0;
  for (std::int32_t k = 1; k <= numcom; ++k) positi(list(nlistu + k)) = k;
  nlistu += numcom;
}

void vlset(std::int32_t ntot, std::int32_t nset, std::int32_t value, std::int32_t, std::int32_t,
           FArrayView<const std::int32_t, 1> list, std::int32_t& nlistu, FArrayView<std::int32_t, 1> setval,
           ErrorText&) {
  if (nset == ntot) {
    for (std::int32_t k = 1; k <= ntot; ++k) setval(k) = value;
    return;
  }
  if (nset > ntot) return;
  for (std::int32_t k = 1; k <= nset; ++k) setval(list(nlistu + k)) = value;
  nlistu += nset;
}

void sbset(std::int32_t number, FArrayView<const std::int32_t, 1> maxnum, FArrayView<const std::int32_t, 1> bignum,
           std::int32_t mmlist, std::int32_t nbiglis, FArrayView<const std::int32_t, 1> biglis,
           FArrayView<const std::int32_t, 1> subnum, std::int32_t nsublis, FArrayView<const std::int32_t, 1> sublis,
           std::int32_t maxfun, std::int32_t dmwork, FArrayView<std::int32_t, 1> fun, std::int32_t& nflags,
           std::int32_t& nones, FArrayView<std::int32_t, 1> workin, ErrorText& errmes) {
  std::int32_t nbig = 0;
  std::int32_t nsub = 0;
  nflags = 0;
  nones = 0;
  auto check = [&](std::int32_t a, std::int32_t b, std::string_view code) {
    tstlei(a, b, code, errmes);
    if (!is_error(errmes)) return true;
    termination::error_stop("SBSET", errmes.view(), termination::user_err_id);
    return false;
  };
  for (std::int32_t k = 1; k <= number; ++k) {
    if (bignum(k) == 0) continue;
    const std::int32_t size = maxnum(k);
    if (!check(size, dmwork, "E 3 110")) return;
    std::int32_t none = 0;
    vlset(size, size, 0, mmlist, nbiglis, biglis, none, workin, errmes);
    vlset(size, bignum(k), -1, mmlist, nbiglis, biglis, nbig, workin, errmes);
    vlset(size, subnum(k), 1, mmlist, nsublis, sublis, nsub, workin, errmes);
    for (std::int32_t j = 1; j <= size; ++j) {
      if (workin(j) == 0) continue;
      ++nflags;
      if (!check(nflags, maxfun, "E 3 120")) return;
      if (workin(j) == 1) {
        fun(nflags) = 1;
        ++nones;
      } else {
        fun(nflags) = 0;
      }
    }
  }
}

void prcmp(std::int32_t unit, std::int32_t ndim, FArrayView<const std::int32_t, 1> comp, std::int32_t total,
           std::int32_t nignor, std::int32_t maxwid, ErrorText& errmes) {
  Frame frame("PRCMP");
  const std::int32_t mwid1 = std::min(maxwid, 200);
  std::int32_t curign = nignor;
  std::int32_t nleft = total;
  for (;;) {
    FixedText<200> line;
    std::int32_t actwid = 0;
    std::int32_t ndone = 0;
    prcmpc(ndim, comp, nleft, curign, mwid1, text_out(line), actwid, ndone, errmes);
    if (ndone <= 0) {
      errmes = "E-No room to write next part";
      termination::error_stop("PRCMP", errmes.view(), termination::user_err_id);
      return;
    }
    kq_output::kq_to_out('u', unit, " ", trim_right(line.sub(1, static_cast<std::size_t>(actwid))));
    if (ndone >= nleft) return;
    curign += ndone;
    nleft -= ndone;
  }
}

void prcmpc(std::int32_t ndim, FArrayView<const std::int32_t, 1> comp, std::int32_t total, std::int32_t nignor,
            std::int32_t maxwid, std::span<char> line, std::int32_t& actwid, std::int32_t& ndone, ErrorText& errmes) {
  Frame frame("PRCMPC");
  auto check = [&](std::int64_t a, std::int64_t b, std::string_view code) {
    tstlei(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b), code, errmes);
    if (!is_error(errmes)) return true;
    termination::error_stop("PRCMPC", errmes.view(), termination::user_err_id);
    return false;
  };
  if (!check(0, nignor, "E 1 110") || !check(1, total, "E 1 120") ||
      !check(static_cast<std::int64_t>(nignor) + total, ndim, "E 1 130") || !check(1, maxwid, "E 1 140"))
    return;
  ndone = 0;
  std::int32_t chleft = maxwid;
  std::int32_t stseq = nignor + 1;
  const std::int32_t last = nignor + total;
  for (std::int32_t i = nignor + 1; i <= last; ++i) {
    if (i != last && comp(i + 1) == comp(i) + 1) continue;
    std::int32_t newdn = 0;
    bool isroom = false;
    prseqc(comp, stseq, i, maxwid, chleft, line, newdn, isroom, errmes);
    ndone += newdn;
    if (!isroom) break;
    stseq = i + 1;
  }
  actwid = maxwid - chleft;
}

void prseqc(FArrayView<const std::int32_t, 1> comp, std::int32_t stseq, std::int32_t endseq, std::int32_t width,
            std::int32_t& chleft, std::span<char> line, std::int32_t& newdn, bool& isroom, ErrorText& errmes) {
  Frame frame("PRSEQC");
  newdn = 0;
  auto check = [&](std::int32_t a, std::int32_t b, std::string_view code) {
    tstlei(a, b, code, errmes);
    if (!is_error(errmes)) return true;
    termination::error_stop("PRSEQC", errmes.view(), termination::user_err_id);
    return false;
  };
  if (!check(1, stseq, "E 1 110") || !check(stseq, endseq, "E 1 120")) return;
  if (endseq - stseq > 1) {
    prdshc(comp(stseq), comp(endseq), width, chleft, line, isroom, errmes);
    if (isroom) newdn = endseq - stseq + 1;
    return;
  }
  for (std::int32_t i = stseq; i <= endseq; ++i) {
    prnumc(comp(i), 1, width, chleft, line, isroom, errmes);
    if (!isroom) return;
    ++newdn;
  }
}

void kqagst(std::int32_t narg, std::int32_t, FArrayView<const std::int32_t, 1> agsetn, std::int32_t start,
            std::int32_t, TextArrayView stnam, std::string_view sep, std::span<char> chr, std::int32_t& lchar,
            ErrorText& errmes) {
  Frame frame("KQAGST");
  lchar = 0;
  if (narg <= 0) return;
  const auto size = static_cast<std::int32_t>(chr.size());
  for (std::int32_t i = 1; i <= narg; ++i) {
    if (i == 1) {
      if (!chr.empty()) chr[0] = '(';
      lchar = 1;
    }
    const std::string_view full = stnam(agsetn(start + i - 1));
    const std::string_view name = full.substr(0, std::max<std::size_t>(len_trim(full), 1));
    const auto n = static_cast<std::int32_t>(name.size());
    tstlei(lchar + n + 1, size, "E 3 110", errmes);
    if (is_error(errmes)) {
      termination::error_stop("KQAGST", errmes.view(), termination::user_err_id);
      return;
    }
    std::copy(name.begin(), name.end(), chr.begin() + lchar);
    lchar += n + 1;
    chr[static_cast<std::size_t>(lchar - 1)] = i < narg ? (sep.empty() ? ' ' : sep[0]) : ')';
  }
}
