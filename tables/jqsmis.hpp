// The subset relation test: is one set a subset of another through the recorded subset relations
// (jqsmis), with the depth-first chain search over them (jqsmns).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"

namespace kqbas1_variables {
// Capacity of the shared chain stack; only a search under its name follows chains.
inline constexpr std::int32_t mssdec = 200;
inline constexpr std::string_view mssdec_name = "MSSDEC declared in KQBAS1";
}  // namespace kqbas1_variables

// Whether set SETNO1 is a subset of set SETNO2 through relations 1..NUMSS (small set SSLTSN, big
// set SSBGSN), skipping relations flagged "y" (jqsssp) when IGNOREPOSTSIMSS.
// ANSWER: true for the same set (LEVEL 0) or a recorded relation (LEVEL 1, its number at
// SSDECN(SSDCSK+1)); only under DNAME "MSSDEC declared in KQBAS1" also for a chain of LEVEL
// relations, SSDECN(SSDCSK+1 .. SSDCSK+LEVEL) from SETNO1 upwards. LEVEL is left alone when
// ANSWER is false. SSDCSK plus the entries written must not exceed DSSDC (incpar under DNAME).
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

// One step of the chain search from SETNO: extends the path of CURLEV relations held at
// SSDECN(SSDCSK+1 ..) by the lowest-numbered relation that can follow it, or else replaces its
// top by the next such relation from the same set, backing off as needed. FOUND false when no
// path is left. A set appears at most once on a path; relations with big set 0 are never taken.
void jqsmns(std::int32_t setno,
            std::int32_t& curlev,
            bool ignorepostsimss,
            std::int32_t mmnss,
            std::int32_t numss,
            FArrayView<const std::int32_t, 1> ssltsn,  // mmnss small sets
            FArrayView<const std::int32_t, 1> ssbgsn,  // mmnss big sets
            std::int32_t dssdc,
            std::string_view dname,
            std::int32_t ssdcsk,
            FArrayView<std::int32_t, 1> ssdecn,  // dssdc entries
            bool& found,
            ErrorText& errmes);
