// The set, element and subset records of Equations and Solution files in both forms: set names,
// sizes and labels (wrsts, rdsts), element status, elements and element addresses (wrstel, rdste2,
// kqhmel), set types and subset maps (wrssmp, wrssmpi8). The writers can leave out post-simulation
// sets and subsets and then number the ordinary ones 1, 2, ... on every record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "har/typed_headers.hpp"

// Flags of one character per set or subset (element status "k"/"u", set type "n"/"i", post-simulation
// "y"/"n") are text arrays of length 1.

// STNM (names, 12), the sizes ("SSZ " on a header array file, STSZ on a "4b" file) and STLB (labels, 80).
// Post-simulation sets are left out when knowpostsimsets and ignorepostsimsets are both true.
void wrsts(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
           TextArrayView stnam, std::span<const std::int32_t> stsz, TextArrayView stlb, bool knowpostsimsets,
           bool ignorepostsimsets, std::int32_t dimstpostsim, TextArrayView stpostsim, ErrorText& errmes);

// ELST, the per-set element records "Eddd" ("4b" only), STEL and (writeelad) ELAD; STEL and ELAD are
// header array headers in both forms. stel holds the elements of the known-element sets from their
// addresses elad; stszub is the size upper bound of each set (the room reserved on a Solution file
// for a known-element set whose size is still unknown). When post-simulation sets are left out,
// the element list is compacted, the addresses renumbered and the per-set records numbered 1, 2, ...
// over the ordinary sets, so that record Ennn holds the elements of set nnn as the file numbers it.
void wrstel(std::int32_t lunit, std::string_view writetype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> stsz, TextArrayView stelst, std::int32_t mmel, TextArrayView stel,
            bool knowpostsimsets, bool ignorepostsimsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
            bool writeelad, std::span<const std::int32_t> elad, std::span<const std::int32_t> stszub,
            ErrorText& errmes);

// STTP and the subsets: SSLS, SSBS, SSIO, SSMS and SSMP on a header array file, SSI1 (the four
// integer arrays) and SSMP on a "4b" file. ssz are the set sizes. dimsspostsim is not used.
void wrssmp(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
            std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
            std::span<const std::int32_t> ssios, std::span<const std::int32_t> ssmpst, std::int32_t mmnst,
            std::int32_t numst, TextArrayView sttp, std::span<const std::int32_t> ssz, std::int32_t dssmp,
            std::int32_t nssmp, std::span<const std::int32_t> ssmp, bool knowpostsimsetssubsets,
            bool ignorepostsimsetssubsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
            std::int32_t dimsspostsim, TextArrayView sspostsim, ErrorText& errmes);
// wrssmp from 8-byte offsets, start positions and maps (every value must fit 4 bytes).
void wrssmpi8(std::int32_t lunit, std::string_view writetype, std::int32_t mmnss, std::int32_t numss,
              std::span<const std::int32_t> ssltsn, std::span<const std::int32_t> ssbgsn,
              std::span<const std::int64_t> ssios, std::span<const std::int64_t> ssmpst, std::int32_t mmnst,
              std::int32_t numst, TextArrayView sttp, std::span<const std::int32_t> ssz, std::int64_t dssmp,
              std::int64_t nssmp, std::span<const std::int64_t> ssmp, bool knowpostsimsetssubsets,
              bool ignorepostsimsetssubsets, std::int32_t dimstpostsim, TextArrayView stpostsim,
              std::int32_t dimsspostsim, TextArrayView sspostsim, ErrorText& errmes);

// Reads STNM, the sizes and STLB (at most mmnst sets, named dname); avail false when a "4b" name
// record is missing (what was read by then stays).
void rdsts(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
           std::string_view dname, bool& avail, std::int32_t& numst, TextArraySpan stnam, std::span<std::int32_t> stsz,
           TextArraySpan stlb, ErrorText& errmes);

// Reads the element status, the addresses (rebuilt when the file has no ELAD) and the elements
// (STEL, or on a "4b" file without STEL the per-set records) of numst sets of sizes stsz.
void rdste2(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
            std::string_view dname, std::int32_t& numst, std::span<const std::int32_t> stsz,
            std::span<std::int32_t> elad, bool& eladfound, bool& avail, TextArraySpan stelst, std::int32_t mmel,
            std::string_view dname2, TextArraySpan stel, std::int32_t& sizestel, ErrorText& errmes);

// How many element names the file holds (STEL, else counted from ELST and the sizes ssz).
void kqhmel(std::int32_t rduni, std::string_view thisreadtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, bool& stelav, TextArraySpan stelst, std::int32_t& sizestel,
            ErrorText& errmes);
