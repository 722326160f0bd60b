// The component-choice dialogue: the choice menu (chss) and its command loop (chssl), and the menu
// over a condensed model with its own work flags for the closure, shock and Solution-file callers.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/choose_components.hpp"
#include "cmf/closure_model.hpp"
#include "cmf/cmvcsel.hpp"

// Picks the newdes components among the olddes candidates oldcom/totold/oldlis into
// newcom/totnew/newlis (capacity mmlist, reported as name1) by the ways globan offers (letters of
// "amn1fsLw"); totalc is the number chosen. bset and sset are work flags of at least the number of
// components; with ord.remord the order in which the variables were named is kept.
void chss(std::string_view olddes, std::string_view newdes, std::string_view globan, std::int32_t nvar,
          TextArrayView var, I4View vectle, std::int32_t mmlist, std::string_view name1, I4View oldcom,
          std::int32_t totold, I4View oldlis, I4Out newcom, std::int32_t& totnew, I4Out newlis, std::int32_t& totalc,
          std::int32_t llinew, std::int32_t dbset, FlagsOut bset, std::int32_t dsset, FlagsOut sset,
          const ChoiceTables& t, ChoiceOrder& ord, ErrorText& errmes);

// The command loop: the candidates bcomp/blist (flags bset from stbset) and the choice
// scomp/slist/tslist (capacity dslist, name dslnam; flags sset from stsset); quit when the user gave up.
void chssl(std::int32_t nvar, I4View ncomp, TextArrayView vname, I4View bcomp, std::int32_t dblist, I4View blist,
           std::int32_t dbset, std::int32_t stbset, FlagsOut bset, std::string_view bname, std::string_view sname,
           bool& quit, std::int32_t& nchosn, I4Out scomp, std::int32_t dslist, std::string_view dslnam, I4Out slist,
           std::int32_t& tslist, std::int32_t dsset, std::int32_t stsset, FlagsOut sset, std::int32_t mmline,
           const ChoiceTables& t, ChoiceOrder& ord, ErrorText& errmes);

// chss over the variables of m with the menu globan, lines of 80 characters and its own work flags;
// the capacity of the new list is the size of newlis ("MMLIST").
void chss(const ClosureModel& m, std::string_view olddes, std::string_view newdes, std::string_view globan,
          I4View oldcom, std::int32_t totold, I4View oldlis, I4Out newcom, std::int32_t& totnew, I4Out newlis,
          std::int32_t& totalc, ErrorText& errmes);
