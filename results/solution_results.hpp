// The results on the Solution file (xqcmst): one column per subtotal and per separate multi-step
// calculation chosen by SSL, then the cumulative solution, for the cumulatively-retained endogenous
// components only, in the header array ("ha") or the "4b" form of the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"

// Reads subtotal n of the SBT file (its number, description, list length, the numcvc component counts
// of the condensed variables into counts and the component list into list, grown to the list's
// length) as xqcmst takes it. A list longer than the file can hold is a damaged file.
void read_sbt_subtotal(std::int32_t sbtun, std::int32_t n, std::int32_t numcvc, std::span<std::int32_t> counts,
                       FArray<std::int32_t, 1>& list, std::string& description, std::int32_t& listlen,
                       ErrorText& errmes);

// slnun: the open Solution file; ssl "a", "l" or "n"; bvcncp(numbvc) the components of the condensed
// and backsolved variables; xmcndr the capacity of the "4b" results buffer; shcomp(numcvc) the shocked
// components of the condensed variables; totcumendogretained in: the retained count, out: recounted
// from the CMND list of the CND work file. The subtotals come from the ENS work file (end solutions)
// and the SBT file (descriptions and components). slnop, autac0 and nsint take no part.
void xqcmst(std::int32_t slnun,
            bool slnop,
            char ssl,
            bool autac0,
            std::int32_t nsint,
            std::int32_t numbvc,
            FArrayView<const std::int32_t, 1> bvcncp,
            std::int32_t xmcndr,
            std::int32_t numcvc,
            std::int32_t& totcumendogretained,
            bool sbtop,
            std::int32_t sbtun,
            bool ensop,
            std::int32_t ensun,
            FArrayView<const std::int32_t, 1> shcomp,
            ErrorText& errmes);

// Stops the run (status 1, "E-Solution value is not a finite number", as the error of the levels
// writer WRLSL4) when a pre- or post-simulation levels value (prelev, pstlev: tlval values, those of
// the variables vclvc1(numbvc) marks "y", bvcncp components each) is a NaN or an infinity, naming the
// first one with its variable (vqinc1::bvcnam). Arithmetic problems let through as warnings can
// leave one there; the Solution file's levels results hold numbers only, as its other results do.
void refuse_nonfinite_levels(std::int32_t numbvc,
                             TextArrayView vclvc1,
                             std::span<const std::int32_t> bvcncp,
                             std::int32_t tlval,
                             std::span<const float> prelev,
                             std::span<const float> pstlev,
                             ErrorText& errmes);
