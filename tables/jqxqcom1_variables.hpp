// Module jqxqcom1: the variable table, with its plain, program-side and translator-side allocators.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

inline std::int32_t mmnvc = 0;  // capacity
inline std::int32_t numvc = 0;  // count

// Shared columns (jqxqalvc), mmnvc slots; a fresh slot holds the values of a newly added
// variable (given after each column).
inline FArray<FixedText<15>, 1> vcnam;      // name ("VCNM"); blank
inline FArray<FixedText<80>, 1> vclb;       // label ("VCLB"); blank
inline FArray<FixedText<1>, 1> vctp;        // "c" change, "p" percentage change ("VCTP"); "p"
inline FArray<std::int32_t, 1> vcnind;      // number of arguments 0..7 ("VNIN"); 0
inline FArray<std::int32_t, 1> vcstnp;      // start of the argument sets in vcstn; 0
inline FArray<FixedText<1>, 1> vcstat;      // "c" condensed, "b" backsolved, ... ("VCST"); "c"
inline FArray<std::int32_t, 1> ncsmvc;      // entries in the coefficient-to-variable list ("NCSV"); 0
inline FArray<std::int32_t, 1> vclev;       // levels link: coefficient (>0), a number in vclevc (<0) ("VCLV"); 0
inline FArray<FixedText<16>, 1> vclevc;     // text of the levels link ("VCLC"); blank
inline FArray<FixedText<1>, 1> vcvpqtype;   // value/price/quantity letter ("VCVT"); "u"
inline FArray<FixedText<1>, 1> vchasios;    // flag from the auxiliary table file ("VCHO"); "n"

// Program-side columns (allvc), mmnvc slots unless said otherwise.
inline FArray<std::int32_t, 1> ncp;         // number of components
inline FArray<std::int32_t, 1> colbf;       // equations-matrix columns before the first one
inline FArray<FixedText<1>, 1> smnd;        // "y"/"n" flag passed to the submatrix routines
inline FArray<std::int32_t, 1> vcwkst;      // mmnvc+1 slots: start in the variable work storage
inline FArray<std::int32_t, 2> vcdim;       // mmnvc x 7: size of each argument
inline FArray<std::int64_t, 2> vcmult;      // mmnvc x 7: multiplier of each argument position
inline FArray<FixedText<1>, 1> vcpgch;      // flag from header "VCPG"
inline FArray<std::int32_t, 1> vcbseq;      // equation that backsolves the variable, 0 none

// The argument sets of all variables, those of variable V from vcstnp(V) on (nvcstn in use;
// its allocation belongs to the argument-set services).
inline FArray<std::int32_t, 1> vcstn;
inline std::int32_t nvcstn = 0;

// Translator-only columns (jqalvc; vcbseq is allocated there as well).
inline FArray<std::int32_t, 1> vclsbn;
inline FArray<std::int32_t, 1> vcbsor;
inline FArray<bool, 1> vcsm;

// Plain allocator of the shared columns: "d" frees them first; then mmnvc = DESVAL and they are
// allocated (still allocated, or no memory: failed-allocation report).
void jqxqalvc(std::string_view action, std::int32_t desval, ErrorText& errmes);
// jqxqalvc("p", N1), then the program-side columns at mmnvc.
void allvc(std::int32_t n1, ErrorText& errmes);
// Translator side: jqxqalvc, then its own columns the plain way.
void jqalvc(std::string_view action, std::int32_t desval, ErrorText& errmes);

// Frees the table and sets capacity and count to 0 (tests only).
void reset_variable_table_for_tests();

}  // namespace jqxqcom1
