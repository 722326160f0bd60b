// Stand-ins for the closure's choice of whole variables by their argument sets (chsvs), which the
// subtotal statements use, and for the interactive closure dialogues (chss, enmod).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/closure_model.hpp"
#include "cmf/cmvcsel.hpp"

// Chooses in sset (status newval, all components that bset holds as "y" when chkbig) every variable
// with oldcom > 0 whose argument sets are exactly arg(1..narg), or every variable without arguments
// when narg is 0; nfound is the number of variables chosen.
void chsvs(std::string_view olddes, std::string_view newdes, std::int32_t nvar, TextArrayView var, I4View vectle,
           I4View colbf, std::int32_t mmnst, TextArrayView stnam, I4View oldcom, I4Out newcom, std::int32_t llinew,
           std::int32_t dbset, std::int32_t skbset, FlagsIn bset, std::int32_t dsset, std::int32_t sksset,
           FlagsOut sset, I4View vcnind, std::int32_t dvcstn, I4View vcstn, std::int32_t mmarg, std::int32_t narg,
           I4View arg, std::int32_t& nfound, bool chkbig, std::string_view newval, ErrorText& errmes);

// The component-choice dialogue that picks the ssdesc components of every variable into
// numcom/totlis/list; not yet available: stops with an internal error.
void chss(const ClosureModel& m, std::string_view ssdesc, I4Out numcom, std::int32_t& totlis, I4Out list,
          ErrorText& errmes);
// The interactive closure modification dialogue; not yet available: stops with an internal error.
void enmod(const ClosureModel& m, bool& enok, ErrorText& errmes);
