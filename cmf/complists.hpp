// Component lists: a choice of variable components as counts with the chosen numbers of the partly
// chosen variables, or as one flag character per component; copying, emptying, converting,
// restricting to one-component variables and complementing them.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// A component list over nvar variables: numcom(v) the chosen count of variable v (0 none, ncomp(v)
// all), and list(1..totlis) the component numbers of the partly chosen variables, variable after
// variable, increasing within each. Whole variables have no list entries.

// newnum, totnew, newlis(1..totold) = oldnum, totold, oldlis (no capacity check).
void eqptr(std::int32_t nvar, I4View oldnum, std::int32_t mmlist, std::int32_t totold, I4View oldlis, I4Out newnum,
           std::int32_t& totnew, I4Out newlis, ErrorText& errmes);
// The empty list.
void zroptr(std::int32_t nvar, I4Out newcom, std::int32_t& totnew, ErrorText& errmes);
// The one-component variables chosen in oldnum: newnum(v) = 1 for them, else 0; navmac their number.
void mcptr(std::int32_t nvar, I4View vectle, I4View oldnum, I4Out newnum, std::int32_t& totnew, std::int32_t& navmac,
           ErrorText& errmes);
// Flags to list: the components flagged ch1 among chlst(schlst ..) into slist(slskip+1 ..) and
// tslist (capacity dslist, reported as dslnam). A variable whose flags are all alike is whole. The
// count found for each variable with components must equal scomp(scskip+v) ("E-Count mismatch").
// A full list stops the run; where that stop returns, so does ssctl, tslist counting what fitted.
void ssctl(char ch1, std::int32_t dchlst, std::int32_t schlst, FlagsIn chlst, std::int32_t nvar, I4View ncomp,
           std::int32_t dscomp, std::int32_t scskip, I4View scomp, std::int32_t dslist, std::string_view dslnam,
           std::int32_t slskip, I4Out slist, std::int32_t& tslist, ErrorText& errmes);
// List to flags: chlst(schlst .. schlst+ncol-1) = ch2, then ch1 at the chosen components.
void ssltc(char ch1, char ch2, I4View scomp, I4View list, I4View ncomp, std::int32_t ncol, std::int32_t nvar,
           std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, FlagsOut chlst, ErrorText& errmes);
// ssltc; with justspecial the flags of the components not chosen are left as they are.
void ssltc2(bool justspecial, char ch1, char ch2, I4View scomp, I4View list, I4View ncomp, std::int32_t ncol,
            std::int32_t nvar, std::int32_t mmlist, std::int32_t dchlst, std::int32_t schlst, FlagsOut chlst,
            ErrorText& errmes);
// Complement: finaln/finall/totinf = the components of the number variables (maxnum(v) each) that
// orignu/origli does not hold, increasing within each variable; workin holds dmwork integers. A full
// finall stops the run as in ssctl.
void opptr(std::int32_t number, I4View maxnum, I4View orignu, std::int32_t totino, I4View origli, std::int32_t mmlist,
           std::int32_t dmwork, I4Out finaln, std::int32_t& totinf, I4Out finall, I4Out workin, ErrorText& errmes);
// The first of the nvar variables (ncomp(v) components each) whose entries in the list name a
// component twice; 0 when none does. The entries must lie between 1 and ncomp(v).
std::int32_t first_repeated_variable(std::int32_t nvar, I4View ncomp, I4View numcom, I4View list);
// The first of the nvar variables (ncomp(v) components each) whose components the exogenous and
// endogenous lists do not name exactly once between them (a component in both lists, or in neither);
// 0 when each list is the other's complement. The entries must lie between 1 and ncomp(v).
std::int32_t first_unsplit_variable(std::int32_t nvar, I4View ncomp, I4View excmp, I4View exlst, I4View endcmp,
                                    I4View endlst);
