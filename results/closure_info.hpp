// The Closure Information and Set/Variable Information files (xqwcli): the file opened, the list of
// condensed and backsolved (BVC) variables built, and the sets and variables written.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmvcsel.hpp"
#include "har/model_records_common.hpp"

// ACTION "cli" (closure letters and exogenous components) or "svi". Opens clifil on a new unit
// (returned in cliun, left open), fills numbvc, bvcnam, bvcncp, bvcnin and bvcstn from the variables
// of status "c" or "b" and writes the sections. The variable tables themselves are not changed.
// szub and mmncvc take no part.
void xqwcli(std::string_view action, std::int32_t axtun, std::string_view clifil, std::int32_t& cliun,
            std::int32_t mmnst, std::int32_t numst, TextArrayView stnam, I4View ssz, TextArrayView stlb, I4View szub,
            FlagsIn stelst, I4View elad, std::int32_t mmel, TextArrayView stel, std::int32_t mmnvc,
            std::int32_t numvc, TextArrayView vcnam, I4View ncp, FlagsIn vcstat, I4View vcnind, TextArrayView vclb,
            std::int32_t dvcstn, I4View vcstn, std::int32_t mmncvc, I4View excmp, std::int32_t mmnbvc,
            std::int32_t& numbvc, FArrayView<FixedText<15>, 1> bvcnam, FArrayView<std::int32_t, 1> bvcncp,
            FArrayView<std::int32_t, 1> bvcnin, FlagsIn bvctp, std::int32_t dbvcsn,
            FArrayView<std::int32_t, 1> bvcstn, std::int32_t mmlist, I4View exlst, bool wrss, std::int32_t mmnss,
            std::int32_t numss, I4View ssltsn, I4View ssbgsn, ErrorText& errmes);
