// Module table: services shared with the model translator that add sets, intersection sets and
// mappings at run time, give new table entries their empty values, allocate the occurrence lists
// and the module's own tables, and make the code names of the generated storage arrays.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace jqxqcom1 {
// The translator's list of the coefficients of each formula (capacity mmncsf; jqacsf).
inline FArray<std::int32_t, 1> fmcsi;
}  // namespace jqxqcom1

namespace table {

// Index table. The index names, their capacity and count are those of vqinc5 (one owner).
inline FArray<FixedText<12>, 1>& innam = vqinc5::innam;
inline std::int32_t& mmnin = vqinc5::mmnin;
inline std::int32_t& numin = vqinc5::numin;
inline FArray<std::int32_t, 1> inmap, inlsbn, inblsbn, extin;
inline FArray<FixedText<1>, 1> inocsm, indexinloop;

// Backsolve table.
inline std::int32_t mmnbst = 0, numbst = 0;
inline FArray<std::int32_t, 1> bstvrn, bsteqn;
inline FArray<FixedText<1>, 1> bsttp;
// Omitted-variable table.
inline std::int32_t mmnomt = 0, numomt = 0;
inline FArray<std::int32_t, 1> omtvrn;
// Zero-divide table.
inline std::int32_t mmnzd = 0, numzd = 0;
inline FArray<FixedText<2>, 1> zdtype;
inline FArray<FixedText<20>, 1> zdrc;
inline FArray<std::int32_t, 1> zdcsn;
// Default value/price/quantity types of coefficients and variables.
inline std::int32_t mmncsdefvpqtypestrings = 0, numcsdefvpqtypestrings = 0;
inline FArray<FixedText<1>, 1> csdefvpqtype;
inline FArray<FixedText<15>, 1> csdefvpqtypestring;
inline std::int32_t mmnvcdefvpqtypestrings = 0, numvcdefvpqtypestrings = 0;
inline FArray<FixedText<1>, 1> vcdefvpqtype;
inline FArray<FixedText<16>, 1> vcdefvpqtypestring;

// Capacities of the translator's argument-set lists csstn and vcstn.
inline std::int32_t mmcstn = 0;
inline std::int32_t mmvstn = 0;

// Scalars.
inline bool doubleprechere = false;  // code names of double-precision copies (never set here)
inline std::int32_t numas = 0, tpcnw = 0, tprec = 0, tpstel = 0, tpsve = 0;
inline FixedText<4> rec;
inline FixedText<12> setelt;

// ---- sets, intersection sets and mappings ----
// The first free name "SYS" + k (k = 1, 2, ...) among stnam(1..numst), compared case-blind.
void jqfindsyssetname(std::int32_t mmnst, std::int32_t numst, TextArrayView stnam, FixedText<12>& newsetname,
                      ErrorText& errmes);
// The lowest set whose expression is (setno1 "i" setno2); order matters.
void jqfindsetint(std::int32_t setno1, std::int32_t setno2, bool& found, std::int32_t& setnofound,
                  ErrorText& errmes);
// Adds set numst+1 as the intersection of the two sets, with its expression and two subset
// relations (small set the new one). Every table it writes is grown first when full. The caller
// sets the post-simulation flags of the new set and relations.
void jqaddsetint(std::int32_t setno1, std::int32_t setno2, ErrorText& errmes);
// Adds the mapping (domain, codomain, purpose "t" or "g") unless an equal one exists.
void jqaddmf(std::string_view neededfor, std::int32_t domsetno, std::int32_t codomsetno, ErrorText& errmes);

// ---- new-entry initialisers: entry n of the listed tables gets its empty values ----
// Only columns that are allocated and hold entry n are written.
void jqnewst(std::int32_t stno);
void jqnewud(std::int32_t udno);
void jqnewvc(std::int32_t vcno);
void jqnewcs(std::int32_t csno);
void jqneweq(std::int32_t eqno);
void jqnewfm(std::int32_t fmno);
void jqnewrd(std::int32_t rdno);
void jqnewig(std::int32_t igno);

// ---- allocators ----
// "p" allocates at DESVAL; "d" grows keeping entries 1..old capacity (a final capacity below
// it is refused); "dnc" grows keeping nothing; the capacity falls back to MINVAL when DESVAL
// cannot be had under "d" and "dnc". Other actions stop with "E-Unexpected ACTION".
// jqalvcoccinfo and jqaleqoccinfo take "p" and "d" only, and for "d" return at once when the
// capacity already reaches DESVAL.
void jqalvcoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqaleqoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqaomt(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqabst(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqacsf(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqasmv(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqavrs(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqacst(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqanin(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
// "d" frees first; then, for any action, the capacity is DESVAL and the arrays are allocated.
void jqavst(std::string_view action, std::int32_t desval, ErrorText& errmes);
void jqalzd(std::string_view action, std::int32_t desval, ErrorText& errmes);

// ---- code names ----
// "C", "U" or "V" (for "cs", "uc", "vc") and the number in five digits (C00007), "DBL" appended
// when doubleprechere; the length in lenoutputstring.
void jqcdcuvn(std::string_view csvctp, std::int32_t csvcno, FixedText<12>& outputstring,
              std::int32_t& lenoutputstring, ErrorText& errmes);

// Frees the module's tables and the occurrence lists; everything 0 (tests only).
void reset_table_module_for_tests();

}  // namespace table
