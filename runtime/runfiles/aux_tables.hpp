// The auxiliary table file into the model tables (xqrxt1, xqrxt2), the set elements through the
// temporary element file (xqrfe, xqtem), and the record lengths of text data files (xqrlut).
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {
inline std::int32_t tpcsvr = 0;  // entries of the range list csvrst ("TPCR")
inline std::int32_t tcsmvc = 0;  // entries of the coefficient-to-variable list csmvc in use
inline std::int32_t topeqoccinfo = 0, topvcoccinfo = 0;  // entries of eqoccinfo, vcoccinfo in use
}  // namespace jqxqcom1

// Reads the statement, formula, LOOP, index-name, formula-initial, coefficient, set, subset, file,
// READ, TRANSFER, WRITE and DISPLAY tables into the model tables (allocated from the counts);
// returns the file's creation time and its "NUCS" value. caller and pgdoeq are not used.
void xqrxt1(std::int32_t axtun, std::string_view caller, FixedText<40>& datext, bool pgdoeq, std::int32_t& numucs,
            ErrorText& errmes);
// Reads the variable and equation tables (only when pgdoeq) and the complementarity tables into the
// model tables, with the argument pointers, the condensed-variable types and the condensed equations.
// Reads the range list's count "TPCR" into tpcsvr, bounded by the entries of "CSRT" on the file;
// false after the damaged-file stop.
bool range_list_count(std::int32_t axtun, ErrorText& errmes);
// The domain and codomain of each mapping ("MFDM", "MFCD") name sets of the model; else the run stops
// with "E-Index out of range on AXT file", naming the entry.
void check_mapping_sets(ErrorText& errmes);
void xqrxt2(std::int32_t axtun, std::string_view caller, bool pgdoeq, bool pgdsim, ErrorText& errmes);

// Writes the temporary element file from "STEL" and "LSTL" (records of 52 characters: name and
// long name); elad receives "ELAD"; returns the file's unit.
void xqrfe(std::int32_t axtun, std::int32_t mmnst, std::int32_t numst, const FArray<FixedText<1>, 1>& stelst,
           FArray<std::int32_t, 1>& elad, const FArray<std::int32_t, 1>& szub, std::int32_t& el2un,
           ErrorText& errmes);
// Reads the element file into the element names and long names and deletes it.
void xqtem(std::int32_t mmnst, std::int32_t numst, const FArray<FixedText<1>, 1>& stelst,
           const FArray<std::int32_t, 1>& elad, const FArray<std::int32_t, 1>& szub, std::int32_t el2un,
           ErrorText& errmes);

// For every READ of origin "s": flrls of its file becomes the larger of itself and the read's
// rddrls ("E-FLNO out of range" for a file outside 1..numfl); then every positive flrls
// becomes 16 * flrls + 1.
void xqrlut(std::int32_t mmnrd, std::int32_t numrd, const FArray<FixedText<1>, 1>& rdtxor,
            const FArray<std::int32_t, 1>& rdfln, const FArray<std::int32_t, 1>& rddrls, std::int32_t mmnfl,
            std::int32_t numfl, FArray<std::int32_t, 1>& flrls, ErrorText& errmes);
