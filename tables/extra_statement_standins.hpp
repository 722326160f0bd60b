// Stand-in for the subset-chain search kept with the extra-statement parser (jqsmis), written
// whole until that parser lands.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// Whether SETNO1 is a subset of SETNO2 through the relations 1..NUMSS (small set SSLTSN, big set
// SSBGSN) at any depth. Equal sets: ANSWER true, LEVEL 0. Otherwise the shortest chain upwards
// from SETNO1 (relations in table order at each depth), skipping relations whose post-simulation
// flag (jqxqcom1::sspostsim) is "y" when IGNOREPOSTSIMSS; LEVEL its length and
// SSDECN(SSDCSK+1 .. SSDCSK+LEVEL) its relation numbers from the small set upwards. A chain that
// does not fit into the DSSDC entries of SSDECN stops the run (DNAME names the array).
void jqsmis(std::int32_t setno1,
            std::int32_t setno2,
            bool ignorepostsimss,
            std::int32_t mmnss,
            std::int32_t numss,
            FArrayView<const std::int32_t, 1> ssltsn,  // mmnss small sets
            FArrayView<const std::int32_t, 1> ssbgsn,  // mmnss big sets
            bool& answer,
            std::int32_t& level,
            std::int32_t dssdc,
            std::string_view dname,
            std::int32_t ssdcsk,
            FArrayView<std::int32_t, 1> ssdecn,  // dssdc entries
            ErrorText& errmes);
