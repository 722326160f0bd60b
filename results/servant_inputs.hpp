// The files a master writes into its servants' work directories (xqwfsl) and the closure and shock
// records a servant reads back from its top-solution file (xqresl).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"

// For every calculation k handed to a servant: the Slave Set, Slave Top-Solution and Slave Job Info
// files, and copies of the SLC, Command, auxiliary and open work files (each master file is open
// again on its unit, at the same place, when the call returns).
void xqwfsl(std::string_view caller, std::string_view cmffil, std::int32_t swkun, std::int32_t sbtun, bool sbtop,
            bool slcop, std::int32_t slcun, std::string_view slcfil, bool iwkop, std::int32_t iwkun, bool ensop,
            std::int32_t ensun, bool pnsop, std::int32_t pnsun, std::int32_t pwkun, std::int32_t axsun,
            std::int32_t axtun, std::int32_t ksint, std::int32_t ksinta, double sidone, double silen, double sitot,
            float uma28, bool use48, bool rupiv, std::int32_t lhsnz1, std::int32_t mmnz, std::int32_t mmnz1,
            std::int32_t mmnz2, bool cpdoac, bool dopostsimpass1, ErrorText& errmes);

// Restores the closure and the shocks of the condensed system (and U) from the SWK records on SWKUN.
void xqresl(std::int32_t swkun, float& uma28, ErrorText& errmes);
