// The Closure Information and Set/Variable Information text files: sets with their elements,
// variables with their arguments (and, for the closure form, their exogenous components), the
// variables' status and type letters and the subsets.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// Writes the file on the open formatted unit cliun: action "cli" with the exogenous components
// orexco/orexli, "svi" without the closure. stszst, eltun, mmtvec, dvcstn, mmaxli and mmnss take no
// part. vcstn holds the argument set numbers of all variables one after another.
void enwcli(std::string_view action, std::int32_t cliun, std::int32_t mmnst, std::int32_t numst, TextArrayView stnam,
            I4View ssz, TextArrayView stlb, FlagsIn stelst, I4View elad, I4View stszst, std::int32_t mmel,
            TextArrayView stel, std::int32_t eltun, std::int32_t mmtvec, std::int32_t numvc, TextArrayView vcnam,
            I4View vcnind, TextArrayView vclb, I4View vectle, I4View orexco, std::int32_t dvcstn, I4View vcstn,
            std::int32_t mmaxli, I4View orexli, bool wrstat, FlagsIn vcstat, FlagsIn vctp, bool wrss,
            std::int32_t mmnss, std::int32_t numss, I4View ssltsn, I4View ssbgsn, ErrorText& errmes);
