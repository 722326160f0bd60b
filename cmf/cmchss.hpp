// Subtotal, cumulatively-retained and XAC-retained statements: the components they choose from a
// reference list, and a subtotal's description (cmchss).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "cmf/cmvcsel.hpp"

// Reads the statements of keyword newdes ("subtotal": the next one only; other keywords: all of
// them, their choices joined) and builds the chosen component list newcom/nnewls/newlis from the
// reference list oldcom/noldls/oldlis (named olddes). Without a statement the default deflt applies:
// "a" the reference list, "n" nothing, "d" the default list defcom/ndefls/deflis, "?" refused.
// totalc is the number chosen, sbtdes the subtotal's description.
void cmchss(std::string_view olddes,
            std::string_view newdes,
            char deflt,
            std::int32_t nvar,
            TextArrayView var,
            I4View vectle,
            std::int32_t mmlist,
            std::string_view name1,  // capacity name of the lists
            I4View oldcom,
            std::int32_t noldls,
            I4View oldlis,
            I4View defcom,
            std::int32_t ndefls,
            I4View deflis,
            I4Out newcom,
            std::int32_t& nnewls,
            I4Out newlis,
            std::int32_t& totalc,
            std::int32_t llinew,
            std::int32_t dbset,
            FlagsOut bset,  // work: "y" for the reference list
            std::int32_t dsset,
            FlagsOut sset,  // work: "y" for the chosen components
            std::int32_t mmcomp,
            std::string_view dname,
            I4Out comps,    // work: one variable's component numbers
            bool stvaav,
            std::int32_t mmnst,
            std::int32_t numst,
            TextArrayView stnam,
            I4View vcnind,
            std::int32_t dvcstn,
            I4View vcstn,
            std::int32_t mmcmch,
            CmChars cmch,
            std::int32_t mmcm,
            CmStarts cmst,
            CmEnds cmen,
            std::int32_t ncm,
            std::span<char> sbtdes,
            bool ssinav,
            I4View ssz,
            TextArrayView stelst,
            TextArrayView sttp,
            I4View elad,
            std::int32_t mmel,
            TextArrayView stel,
            std::int32_t mmnss,
            std::int32_t numss,
            I4View ssltsn,
            I4View ssbgsn,
            I4View ssios,
            I4View ssmpst,
            std::int32_t dssmp,
            std::int32_t nssmp,
            I4View ssmp,
            bool levok,
            TextArrayView cvclvn,
            ErrorText& errmes);
