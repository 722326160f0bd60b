// Stand-ins for the closure's component-list services.
#include "cmf/closure_standins.hpp"

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

void ssltc(char ch1, char ch2, I4View scomp, I4View list, I4View ncomp, std::int32_t ncol, std::int32_t nvar,
           std::int32_t, std::int32_t dchlst, std::int32_t schlst, FlagsOut chlst, ErrorText& errmes) {
  kq_callinfo::Frame frame("SSLTC");
  incpar(schlst + ncol, dchlst, "DCHLST", errmes);
  for (std::int32_t k = 1; k <= ncol; ++k) chlst(schlst + k) = ch2;
  std::int32_t offset = schlst;
  std::int32_t used = 0;
  for (std::int32_t i = 1; i <= nvar; ++i) {
    if (scomp(i) == ncomp(i)) {
      for (std::int32_t c = 1; c <= ncomp(i); ++c) chlst(offset + c) = ch1;
    } else {
      for (std::int32_t k = 1; k <= scomp(i); ++k) chlst(offset + list(++used)) = ch1;
    }
    offset += ncomp(i);
  }
}

void ssctl(char ch1, std::int32_t, std::int32_t schlst, FlagsIn chlst, std::int32_t nvar, I4View ncomp, std::int32_t,
           std::int32_t scskip, I4View scomp, std::int32_t dslist, std::string_view dslnam, std::int32_t slskip,
           I4Out slist, std::int32_t& tslist, ErrorText& errmes) {
  kq_callinfo::Frame frame("SSCTL");
  tslist = 0;
  std::int32_t offset = schlst;
  for (std::int32_t i = 1; i <= nvar; ++i) {
    std::int32_t flagged = 0;
    for (std::int32_t c = 1; c <= ncomp(i); ++c)
      if (chlst(offset + c) == ch1) ++flagged;
    if (flagged != scomp(scskip + i)) {
      errmes = "E-Count mismatch";
      termination::error_stop("SSCTL", errmes.view(), termination::prog_err_id);
      return;
    }
    if (flagged > 0 && flagged < ncomp(i)) {
      for (std::int32_t c = 1; c <= ncomp(i); ++c) {
        if (chlst(offset + c) != ch1) continue;
        ++tslist;
        incpar(slskip + tslist, dslist, dslnam, errmes);
        slist(slskip + tslist) = c;
      }
    }
    offset += ncomp(i);
  }
}

void eqptr(std::int32_t nvar, I4View oldnum, std::int32_t mmlist, std::int32_t totold, I4View oldlis, I4Out newnum,
           std::int32_t& totnew, I4Out newlis, ErrorText& errmes) {
  kq_callinfo::Frame frame("EQPTR");
  incpar(totold, mmlist, "MMLIST", errmes);
  for (std::int32_t i = 1; i <= nvar; ++i) newnum(i) = oldnum(i);
  for (std::int32_t k = 1; k <= totold; ++k) newlis(k) = oldlis(k);
  totnew = totold;
}

void zroptr(std::int32_t nvar, I4Out newcom, std::int32_t& totnew, ErrorText&) {
  for (std::int32_t i = 1; i <= nvar; ++i) newcom(i) = 0;
  totnew = 0;
}

void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
           I4View colbf, std::int32_t mmnst, TextArrayView stnam, I4View oldcom, I4Out newcom, std::int32_t llinew,
           std::int32_t dbset, std::int32_t skbset, FlagsIn bset, std::int32_t dsset, std::int32_t sksset,
           FlagsOut sset, I4View vcnind, std::int32_t dvcstn, I4View vcstn, std::int32_t, std::int32_t narg, I4View arg,
           std::int32_t& nfound, bool chkbig, std::string_view newval, ErrorText& errmes) {
  kq_callinfo::Frame frame("CHSVS");
  nfound = 0;
  std::int32_t before = 0;  // argument sets of the variables before v
  for (std::int32_t v = 1; v <= nvar; before += vcnind(v), ++v) {
    if (vcnind(v) != narg || oldcom(v) == 0) continue;
    bool same = true;
    for (std::int32_t k = 1; k <= narg && same; ++k) same = vcstn(before + k) == arg(k);
    if (!same) continue;
    std::int32_t vnum = 0;
    std::int32_t nadd = 0;
    std::int32_t notnew = 0;
    bool doneok = false;
    const I4View none;
    cai1v2(nvar, vectle, var, colbf, olddes, newdes, dbset, skbset, bset, dsset, sksset, sset, var(v), 'a', newval,
           "?", vnum, 0, 0, 0, none, chkbig, "y", oldcom, newcom, llinew, nadd, notnew, false, var, vcnind, dvcstn,
           vcstn, false, mmnst, stnam, vectle, vectle, 0, stnam, false, 0, 0, doneok, errmes);
    if (doneok) ++nfound;
  }
  if (nfound > 0) return;
  if (narg == 0) {
    kq_output::kq_to_out('t', 0, "\\\\n There are no macro variables available for selection.");
    return;
  }
  std::string sets;
  for (std::int32_t k = 1; k <= narg; ++k) sets = cat_text(sets, k > 1 ? "," : "", trim_right(stnam(arg(k))));
  kq_output::kq_to_out('t', 0, "\\\\n There are no variables with arguments (", sets, ") available for selection.");
}
