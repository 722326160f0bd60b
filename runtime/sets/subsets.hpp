// SUBSET statements at run time: the pass gate, the reservation of each statement's block of the
// subset map, its filling by element names, element numbers from a header, chains of earlier
// blocks or a set difference, and intertemporal offsets.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// Subset statement IGNO of kind "e", "n", "s" or "f".
void xqniss(std::int32_t igno, ErrorText& errmes);
// Reserves the block of subset SSNO in the preliminary pass (ordinary subsets) or in
// post-simulation pass 2, when it has none yet.
void xqniss2(std::int32_t ssno, ErrorText& errmes);
// The number of subset statements among statements 1 .. IGNO - 1.
void xqnssbf(std::int32_t igno, std::int32_t& numssbefore, ErrorText& errmes);
// Subset statement IGNO of kind "C": the small set is the big set less another set.
void xqssc(std::int32_t igno, ErrorText& errmes);
// Set SETNO1 a subset of SETNO2 by element names; ssmp(SSMPSKIPPOS + i) the position of
// element i of SETNO1 within SETNO2.
void xqssel(std::int32_t setno1, std::int32_t setno2, std::int64_t ssmpskippos, ErrorText& errmes);
// LITSZ element numbers read from integer header HEADER of logical file RDFNO (opened on UNIT
// when LFNORD is another file), each in 1 .. BIGSZ and all distinct, into ssmp(SSMPSKIPPOS + i).
void xqssen(std::int32_t rdfno,
            std::int32_t& lfnord,
            std::int32_t rdfsno,
            std::int32_t mmnfl,
            const FArray<FixedText<512>, 2>& afn,  // mmnfl x 9 actual names
            FArray<FixedText<1>, 2>& afs,          // mmnfl x 9 status letters
            std::int32_t unit,
            std::string_view header,
            std::int32_t litsz,
            std::int32_t bigsz,
            std::int64_t ssmpskippos,
            ErrorText& errmes);
// Intertemporal subset statement IGNO: the offset ssios of the small set within the big set.
void xqiss(std::int32_t igno, ErrorText& errmes);

namespace subset_maps {

// Entries SKIP + 1 .. SKIP + N of the subset map must exist: SKIP >= 0 and SKIP + N <= dssmp,
// else the program error "E-DSSMP problem" under RNAME (a block never reserved has SKIP < 0).
void check_block(std::string_view rname, std::int64_t skip, std::int64_t n, ErrorText& errmes);

// The position in the big set of the chain's last relation that element J of the first
// relation's small set reaches, relation after relation through their blocks. A relation
// without a block stops with UNRESERVED; a position outside its block or a block entry outside
// 1 .. size of the relation's big set is a program error "E-Subset map entry out of range".
std::int64_t follow_chain(std::string_view rname, const std::vector<std::int32_t>& chain, std::int64_t j,
                          std::string_view unreserved, ErrorText& errmes);

// The chain of subset relations by which SMALL is a subset of BIG among the first NUMSS
// (jqsmis with room for CAPACITY and chain name DNAME); empty optional when it is not one.
std::optional<std::vector<std::int32_t>> subset_chain(std::int32_t small, std::int32_t big, std::int32_t numss,
                                                      bool ignorepostsimss, std::int32_t capacity,
                                                      std::string_view dname, ErrorText& errmes);

// The domain position of each element of COVERED, a subset of FULL through the first NUMSSTOUSE
// relations (a direct one: chain name DNAME, room for 60): through each relation's block for an
// ordinary COVERED, shifted by their offsets for an intertemporal one. COVERED not a subset: the
// line "ArgSetNo(1)=..., FullArgSetNo(1)=..." and the program error "E-Not a subset" under RNAME;
// a position outside 1 .. size of FULL is a program error as well.
std::vector<std::int64_t> slice_positions(std::string_view rname, std::int32_t covered, std::int32_t full,
                                          std::int32_t numsstouse, bool ignorepostsimss, std::string_view dname,
                                          ErrorText& errmes);

}  // namespace subset_maps
