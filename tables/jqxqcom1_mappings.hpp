// Module jqxqcom1: the mapping table, the mapping value vector mfvaluesarray, their allocators,
// the lookup findmfnumber and the placing of a mapping's values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

inline std::int32_t mmnmf = 0;              // capacity of the mapping table
inline std::int32_t nummf = 0;              // mappings defined
inline std::int32_t dimmfvaluesarray = 0;   // allocated length of mfvaluesarray
inline std::int32_t topmfvaluesarray = 0;   // entries of mfvaluesarray in use
inline bool mfalldonefstpas = false;        // the model has no mappings (set by the memory planner)

// Mapping table, shared columns (jqalmf), mmnmf entries.
inline FArray<std::int32_t, 1> mfdomain;               // domain set ("MFDM")
inline FArray<std::int32_t, 1> mfcodomain;             // codomain set ("MFCD")
inline FArray<FixedText<1>, 1> mfneededforxqorvq;      // "t" this program, "g" the interpreting one ("MFGT")
inline FArray<FixedText<1>, 1> mfneededhere;           // "y" when the statement re-reader needs it
inline FArray<FixedText<1>, 1> mfpostsim;              // "n" simulation part, "y" post-simulation
inline FArray<FixedText<1>, 1> mfvalueschecked;        // translator column
// Program-side column (xqallmf): entries of mfvaluesarray before the mapping's values; -1 while
// they have not been placed.
inline FArray<std::int32_t, 1> mfskippos;

// The values of every placed mapping, one block after another: for element j of the domain the
// position of its image in the codomain (0 none); entries not in use hold -1.
inline FArray<std::int32_t, 1> mfvaluesarray;

// The lowest mapping number with this domain, codomain and program letter; FOUND false and
// MFNO 0 when there is none.
void findmfnumber(std::int32_t domainsetno, std::int32_t codomainsetno, std::string_view neededfor, bool& found,
                  std::int32_t& mfno, ErrorText& errmes);

// Growing allocator of the shared columns, as the subset table's (early return, failure
// reported before the retry at MINVAL); "d" grows mfskippos with them, new entries -1.
void jqalmf(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
// jqalmf(ACTION, max(N1,1), max(N1,1)), then mfskippos re-created at mmnmf with -1 ("p" or "d").
void xqallmf(std::string_view action, std::int32_t n1, ErrorText& errmes);
// "p": mfvaluesarray at max(1, N1) entries, all -1, topmfvaluesarray 0. "d": the same, keeping
// entries 1..topmfvaluesarray; the length is at least topmfvaluesarray whatever N1 says.
void xqallmfval(std::string_view action, std::int32_t n1, ErrorText& errmes);

// Places the values of mapping MFNO (one per element of its domain) after the values in use:
// mfskippos(MFNO) = topmfvaluesarray; when they do not fit the vector grows to the need plus
// 20 entries; then the values are written and topmfvaluesarray advances past them.
void place_mfvalues(std::int32_t mfno, std::span<const std::int32_t> values, ErrorText& errmes);

// Frees the table and the vector; everything 0 (tests only).
void reset_mapping_tables_for_tests();

}  // namespace jqxqcom1
