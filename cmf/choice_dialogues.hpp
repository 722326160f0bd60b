// The one-or-few and variable-by-variable answers of the component-choice menu (chfew, chsome), the
// listings of candidates and choices (avlc, whichc, chwch) and the command loop's help (chhlp).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/choose_components.hpp"
#include "cmf/cmvcsel.hpp"

// All candidate components of numcho variables (0: a number asked from the user) named one per line
// become "y" in sset; doneok false when an answer failed (with recovery; otherwise the run stops).
void chfew(std::int32_t nvar, TextArrayView var, I4View vectle, I4View colbf, I4View oldcom, I4Out newcom,
           std::int32_t dbset, FlagsIn bset, std::int32_t dsset, FlagsOut sset, std::string_view olddes,
           std::string_view newdes, std::int32_t numcho, ChoiceOrder& ord, std::int32_t llinew, bool& doneok,
           ErrorText& errmes);

// Asks for each variable with candidates whether all, some or none of them are chosen.
void chsome(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
            I4View colbf, I4View orignu, std::int32_t mmlist, std::int32_t totino, I4View origli, std::int32_t dbset,
            FlagsIn bset, std::int32_t dsset, FlagsOut sset, std::int32_t llinew, I4Out finaln, std::int32_t mmcomp,
            std::string_view dname, std::int32_t skcomp, I4Out comps, bool& doneok, ErrorText& errmes);

// Shows the candidate components of variable wanted; nlistu list entries belong to the variables before.
void avlc(std::string_view desc, std::int32_t nvar, std::int32_t wanted, TextArrayView var, I4View vectle,
          I4View comp, std::int32_t mmlist, std::int32_t totlis, I4View list, std::int32_t nlistu,
          std::int32_t llinew, ErrorText& errmes);

// Lists the component list numcom/list variable by variable on unit (0 the terminal and the LOG).
void whichc(std::int32_t unit, std::int32_t nvar, TextArrayView var, I4View len1, I4View numcom, std::int32_t mmlist,
            std::int32_t totlis, I4View list, std::string_view descri, std::int32_t llinew, ErrorText& errmes);

// Lists the components flagged setch in sset (from position sksset+1) of each variable with scomp > 0.
void chwch(std::int32_t unit, std::int32_t nvar, TextArrayView vnam, I4View ncomp, I4View scomp, std::int32_t dsset,
           std::int32_t sksset, FlagsIn sset, std::string_view setdes, char setch, std::int32_t linwid,
           ErrorText& errmes);

// The command loop's help: the command list, or the entries of the command letters named in line
// from startp on (legcom: the mmcomm one-character commands).
void chhlp(std::string_view line, std::int32_t startp, std::string_view bname, std::string_view sname,
           std::int32_t mmcomm, TextArrayView legcom, ErrorText& errmes);
