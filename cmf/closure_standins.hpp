// Stand-ins for the closure's component-list services that the subtotal and shock statements use:
// lists to per-component flags and back (ssltc, ssctl), copying and emptying lists (eqptr, zroptr)
// and choosing whole variables by their argument sets (chsvs).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// A component list: per variable i its count scomp(i) (ncomp(i) means all, 0 none) and, variable
// after variable, the component numbers of the variables chosen in part.

// chlst(schlst+1 .. schlst+ncol) = ch2, then ch1 for the components of the list.
void ssltc(char ch1, char ch2, I4View scomp, I4View list, I4View ncomp, std::int32_t ncol, std::int32_t nvar,
           std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, FlagsOut chlst, ErrorText& errmes);
// The list of the components flagged ch1 into slist(slskip+1 ..) with its total tslist; the flagged
// count of each variable must equal scomp(scskip+i) ("E-Count mismatch"); capacity dslist (dslnam).
void ssctl(char ch1, std::int32_t dchlst, std::int32_t schlst, FlagsIn chlst, std::int32_t nvar, I4View ncomp,
           std::int32_t dscomp, std::int32_t scskip, I4View scomp, std::int32_t dslist, std::string_view dslnam,
           std::int32_t slskip, I4Out slist, std::int32_t& tslist, ErrorText& errmes);
// newnum, totnew, newlis = oldnum, totold, oldlis.
void eqptr(std::int32_t nvar, I4View oldnum, std::int32_t mmlist, std::int32_t totold, I4View oldlis, I4Out newnum,
           std::int32_t& totnew, I4Out newlis, ErrorText& errmes);
// An empty list.
void zroptr(std::int32_t nvar, I4Out newcom, std::int32_t& totnew, ErrorText& errmes);
// Chooses in sset (status newval, all components that bset holds as "y" when chkbig) every variable
// with oldcom > 0 whose argument sets are exactly arg(1..narg), or every variable without arguments
// when narg is 0; nfound is the number of variables chosen.
void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
           I4View colbf, std::int32_t mmnst, TextArrayView stnam, I4View oldcom, I4Out newcom, std::int32_t llinew,
           std::int32_t dbset, std::int32_t skbset, FlagsIn bset, std::int32_t dsset, std::int32_t sksset,
           FlagsOut sset, I4View vcnind, std::int32_t dvcstn, I4View vcstn, std::int32_t mmarg, std::int32_t narg,
           I4View arg, std::int32_t& nfound, bool chkbig, std::string_view newval, ErrorText& errmes);
