// Module jqxqcom1: the read, write, display, transfer and file tables, with their allocators.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

// Capacities and counts; 0 before allocation.
inline std::int32_t mmnrd = 0, numrd = 0;
inline std::int32_t mmnwr = 0, numwr = 0;
inline std::int32_t mmnds = 0, numds = 0;
inline std::int32_t mmntr = 0, numtr = 0;
inline std::int32_t mmnfl = 0, numfl = 0;

// READ table, shared columns (jqxqalrd), mmnrd slots; new-slot values after each column.
inline FArray<std::int32_t, 1> rdcsn;           // coefficient read; 0
inline FArray<std::int32_t, 1> rdfln;           // logical file read from ("RDFN"); 0
inline FArray<FixedText<4>, 1> rdhd;            // header ("RDHD"); blank
inline FArray<FixedText<70>, 1> rdlnm;          // long name ("RDLN"); blank
inline FArray<FixedText<1>, 1> rdtp;            // kind of read ("RDTP"); blank
inline FArray<FixedText<1>, 1> rdinit;          // "y"/"n" ("RDIN"); "n"
inline FArray<FixedText<1>, 1> rdifheaderexists;  // read only if the header exists ("RDIH"); "n"
inline FArray<FixedText<1>, 1> rdud;            // translator flag; "n"
inline FArray<std::int32_t, 2> rdarg;           // x 7: argument information ("RDAG"); 0
inline FArray<std::int32_t, 2> rdseteltisin;    // x 7: element tests ("RDEI")
// READ table, program-side columns (xqalrd).
inline FArray<std::int32_t, 1> rddrls;          // record length found for text data; 0
inline FArray<FixedText<1>, 1> rdtxor;          // layout letter of the array in a text data file
// READ table, translator-only columns (jqalrd).
inline FArray<FixedText<1>, 1> rdastp;          // "n"
inline FArray<bool, 1> rdsm;                    // false

// WRITE table, shared columns (jqxqalwr), mmnwr slots.
inline FArray<std::int32_t, 1> wrcsn;           // coefficient (or variable when wrvar) ("WRCN")
inline FArray<bool, 1> wrvar;                   // a variable is written ("WRVR")
inline FArray<std::int32_t, 1> wrfln;           // logical file written to ("WRFN")
inline FArray<FixedText<4>, 1> wrhd;            // header ("WRHD")
inline FArray<FixedText<70>, 1> wrln;           // long name ("WRLN")
inline FArray<FixedText<80>, 1> wrlb;           // label ("WRLB")
inline FArray<FixedText<1>, 1> wrvltp;          // kind of values ("WRVL")
inline FArray<FixedText<1>, 1> wrtp;            // kind of write ("WRTP")
inline FArray<FixedText<1>, 1> wrmaptp;         // mapping kind ("WRMT")
inline FArray<FixedText<1>, 1> wrtabletype;     // "n", or "S", "L", "N" for table form ("WRTB")
inline FArray<std::int32_t, 1> numcvwritetable;  // table writes: objects written together ("WRTN")
inline FArray<std::int32_t, 2> wrarg;           // x 7 ("WRAG")
inline FArray<std::int32_t, 2> wrseteltisin;    // x 7 ("WREI")
// WRITE table, translator-only columns (jqalwr).
inline FArray<FixedText<1>, 1> wrastp;
inline FArray<bool, 1> wrsm;

// The objects of the table writes, one after another ("WRCV"): a fixed list, of which
// totcvwritetable entries are in use. A reader of a count from a file refuses one above the
// capacity ("DimCVWriteTable" in the capacity report).
inline constexpr std::int32_t dimcvwritetable = 10000;
inline FArray<std::int32_t, 1> cvwritetable(dimcvwritetable);
inline std::int32_t totcvwritetable = 0;

// DISPLAY table, mmnds slots (xqalds; jqalds allocates them with two translator columns).
inline FArray<FixedText<80>, 1> dslb;           // label ("DSLB")
inline FArray<std::int32_t, 1> dscsn;           // coefficient, or minus the variable ("DSCN")
inline FArray<std::int32_t, 2> dsarg;           // x 7 ("DSAG")
inline FArray<std::int32_t, 2> dsseteltisin;    // x 7 ("DSEI")
inline FArray<FixedText<1>, 1> dsastp;
inline FArray<bool, 1> dssm;

// TRANSFER table, shared columns (jqaltr), mmntr slots.
inline FArray<std::int32_t, 1> trfln1;          // file copied from ("TRF1")
inline FArray<std::int32_t, 1> trfln2;          // file copied to ("TRF2")
inline FArray<FixedText<4>, 1> trhd;            // header ("TRHD")
inline FArray<FixedText<1>, 1> trifheaderexists;  // only if the header exists ("TRIH")

// FILE table, shared columns (jqalfl), mmnfl slots.
inline FArray<FixedText<20>, 1> fllnam;         // logical name ("FLLN")
inline FArray<FixedText<40>, 1> flanam;         // actual name of the FILE statement ("FLAN")
inline FArray<FixedText<80>, 1> fllb;           // label
inline FArray<FixedText<3>, 1> fltyp;           // "old" or "new" ("FLTP")
inline FArray<FixedText<3>, 1> fltoo;           // text output order "col", "row", "sso", "sse" ("FLTO")
inline FArray<FixedText<1>, 1> flstat;          // status letter, "a" actual name given ("FLST")
inline FArray<FixedText<1>, 1> flfm;            // "h", "t", "g", "u" ("FLFM")
inline FArray<FixedText<1>, 1> flspsp;          // spreadsheet separator ("FLSP")
inline FArray<FixedText<1>, 1> fludst;          // update letter ("FLUS")
inline FArray<bool, 1> flsm;                    // "y" in header "FLSM"
// FILE table, program-side columns (allfl).
inline FArray<FixedText<512>, 2> afn;           // x 9: actual names (as read, updated, intermediate)
inline FArray<FixedText<1>, 2> afs;             // x 9: a status letter per actual name
inline FArray<std::int32_t, 1> flrls;           // record length as a text file; 0
inline FArray<std::int32_t, 1> flntru;          // number kept by the data-file opening
inline FArray<FixedText<4>, 1> fludh1;          // header kept for the updated version
inline FArray<FixedText<1>, 1> fltempcopy;      // "y" a temporary copy is in use; "n"

// Plain allocators ("d" frees first; any action then allocates at DESVAL) and the program-side
// allocators (the shared allocator with "p", then this program's columns).
void jqxqalrd(std::string_view action, std::int32_t desval, ErrorText& errmes);
void xqalrd(std::int32_t n1, ErrorText& errmes);
void jqalrd(std::string_view action, std::int32_t desval, ErrorText& errmes);
void jqxqalwr(std::string_view action, std::int32_t desval, ErrorText& errmes);
void xqalwr(std::int32_t n1, ErrorText& errmes);
void jqalwr(std::string_view action, std::int32_t desval, ErrorText& errmes);
void jqalds(std::string_view action, std::int32_t desval, ErrorText& errmes);
void xqalds(std::int32_t n1, ErrorText& errmes);  // sets mmnds itself
void jqaltr(std::string_view action, std::int32_t desval, ErrorText& errmes);
void alltr(std::int32_t n1, ErrorText& errmes);
void jqalfl(std::string_view action, std::int32_t desval, ErrorText& errmes);
void allfl(std::int32_t n1, ErrorText& errmes);

// Frees the five tables, empties cvwritetable, capacities and counts 0 (tests only).
void reset_statement_tables_for_tests();

}  // namespace jqxqcom1
