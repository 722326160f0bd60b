// Stand-in for the subset test that the extra-statement parser owns (jqsmis), as the component
// readers need it.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

// answer true with level 0 when setno1 = setno2; true with level 1 and ssdecn(ssdcsk+1) = k for the
// first subset relation k of 1..numss with small set setno1 and big set setno2 (post-simulation
// relations passed over when ignorepostsimss); only when dname is "MSSDEC declared in KQBAS1" are
// chains of several relations searched, their relation numbers stored from the small set upwards.
void jqsmis(std::int32_t setno1,
            std::int32_t setno2,
            bool ignorepostsimss,
            std::int32_t mmnss,
            std::int32_t numss,
            FArrayView<const std::int32_t, 1> ssltsn,  // small set of each relation
            FArrayView<const std::int32_t, 1> ssbgsn,  // big set of each relation
            bool& answer,
            std::int32_t& level,
            std::int32_t dssdc,                        // room in ssdecn
            std::string_view dname,
            std::int32_t ssdcsk,
            FArrayView<std::int32_t, 1> ssdecn,
            ErrorText& errmes);
