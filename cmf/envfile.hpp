// The Environment file (the model identity, its variables and one closure as two component-list
// pairs) and the closure read back from a header array Solution file.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"
#include "har/typed_headers.hpp"

// Writes MODL, VARS, VNCP, OREX/OREL and ORND/ORNL on the open unit, in the run's Environment-file
// form. mmrli and mmrlch take no part.
void wren4(std::int32_t unit, std::string_view model, std::int32_t versn, std::string_view modid, std::int32_t nvar,
           TextArrayView vnam, I4View ncomp, I4View excmp, I4View endcmp, std::int32_t mmlist, std::int32_t texlst,
           I4View exlst, std::int32_t tndlst, I4View endlst, std::int32_t mmrli, std::int32_t mmrlch,
           ErrorText& errmes);
// Reads an Environment file in the form found on it: the identity, nvar variables (capacity mmnvar,
// reported as name1) with their counts and the largest count, and both lists (capacity mmlist each,
// reported as name3). echmod shows the identity first.
void rden4(std::int32_t unit, std::span<char> model, std::int32_t& versn, std::span<char> modid, std::int32_t mmnvar,
           std::string_view name1, std::int32_t& nvar, TextArraySpan vnam, I4Out ncomp, std::int32_t& maxncomp,
           I4Out excmp, I4Out endcmp, std::int32_t mmlist, std::string_view name3, std::int32_t& texlst, I4Out exlst,
           std::int32_t& tndlst, I4Out endlst, bool echmod, ErrorText& errmes);
// The closure of a header array Solution file over its condensed variables: their number, names
// and counts, the exogenous list as stored and the endogenous list as its complement. With
// justnumcvcfile only the number. cmplst is a work array of mmcomp integers; rqnumcvcfile takes no part.
void rdensl(std::int32_t rdunit, bool justnumcvcfile, std::int32_t& numcvcfile, std::int32_t rqnumcvcfile,
            std::int32_t mmcomp, I4Out cmplst, std::span<char> model, std::int32_t& versn, std::span<char> modid,
            TextArraySpan cvcnamfile, I4Out cvcncpfile, I4Out excmp, I4Out endcmp, std::int32_t mmlist,
            std::string_view name3, std::int32_t& texlst, I4Out exlst, std::int32_t& tndlst, I4Out endlst, bool echmod,
            ErrorText& errmes);
