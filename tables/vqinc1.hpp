// Module vqinc1: the lists of condensed-system and backsolved variables with their closure counts,
// and the argument-set, coefficient-to-variable, range and occurrence lists it allocates in the
// model tables.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc1 {

// Capacities (the N1 of the last allocation).
inline std::int32_t mmncvc = 0;
inline std::int32_t mmnbvc = 0;
inline std::int32_t dcvcsn = 0;
inline std::int32_t dbvcsn = 0;
inline std::int32_t dcsstn = 0;  // of jqxqcom1::csstn
inline std::int32_t dvcstn = 0;  // of jqxqcom1::vcstn
inline std::int32_t dcsmvc = 0;  // of jqxqcom1::csmvc
inline std::int32_t dcsvrs = 0;  // of jqxqcom1::csvrst
inline std::int32_t dimeqoccinfo = 0;
inline std::int32_t dimvcoccinfo = 0;

// Counts and run facts.
inline std::int32_t numcvc = 0;  // condensed-system variables
inline std::int32_t numbvc = 0;  // backsolved variables
inline std::int32_t ncvcsn = 0;  // entries of cvcstn in use
inline std::int32_t nbvcsn = 0;  // entries of bvcstn in use
inline std::int32_t totcol = 0;  // column total of the condensed system
inline std::int32_t totrow = 0;  // row total of the condensed system
inline FixedText<6> method;      // "euler", "midpt", "gragg", ...
inline bool pgdsim = false;      // the model has equations and is simulated
inline std::int32_t tpstel = 0;  // number of element names
// Maxima of the expression evaluator's arrays, from the auxiliary statement file.
inline std::int32_t mxvqop = 0;
inline std::int32_t mxvqin = 0;
inline std::int32_t mxvqrc = 0;
inline std::int32_t mxvqic = 0;
inline std::int32_t mxvqrs = 0;
inline std::int32_t mxvqis = 0;
inline std::int32_t mxvqlg = 0;

// Condensed-system variables, mmncvc entries (1..numcvc in use); contents unset when allocated.
inline FArray<FixedText<15>, 1> cvcnam;      // names
inline FArray<std::int32_t, 1> cvcnin;       // argument counts
inline FArray<std::int32_t, 1> cvcncp;       // numbers of components
inline FArray<std::int32_t, 1> excmp;        // exogenous components
inline FArray<std::int32_t, 1> endcmp;       // endogenous components
inline FArray<std::int32_t, 1> shcomp;       // shocked components
inline FArray<std::int32_t, 1> colbfc;       // columns before the variable's first column
inline FArray<FixedText<1>, 1> cvctp;        // "c" change, "p" percentage change
inline FArray<FixedText<1>, 1> cvcvpqtype;   // value, price or quantity letter
inline FArray<FixedText<12>, 1> cvclvn;      // associated levels variable
inline FArray<FixedText<15>, 1> ovname;      // variables of a closure read from an earlier file
inline FArray<std::int32_t, 1> oncomp;       // their component counts
inline FArray<std::int32_t, 1> cvcstn;       // dcvcsn: argument-set numbers, concatenated

// Backsolved variables, mmnbvc entries (1..numbvc in use).
inline FArray<FixedText<15>, 1> bvcnam;
inline FArray<std::int32_t, 1> bvcnin;
inline FArray<std::int32_t, 1> bvcncp;
inline FArray<FixedText<1>, 1> bvctp;
inline FArray<FixedText<12>, 1> bvclvn;
inline FArray<FixedText<1>, 1> vclvc1;       // mark read by the levels-results writer
inline FArray<std::int32_t, 1> sbcomp;       // count used by the subtotal set-up and the step solver
inline FArray<std::int32_t, 1> bvcstn;       // dbvcsn: argument-set numbers, concatenated

// Fresh allocators: the capacity becomes N1 and the arrays are allocated (contents unset); a
// group already allocated, or memory running out, stops with the failed-allocation report.
void allcvc(std::int32_t n1, ErrorText& errmes);
void allbvc(std::int32_t n1, ErrorText& errmes);
void allcvs(std::int32_t n1, ErrorText& errmes);
void allbvs(std::int32_t n1, ErrorText& errmes);
void allcss(std::int32_t n1, ErrorText& errmes);  // jqxqcom1::csstn
void allvcs(std::int32_t n1, ErrorText& errmes);  // jqxqcom1::vcstn
void allcmv(std::int32_t n1, ErrorText& errmes);  // jqxqcom1::csmvc
void alcsvr(std::int32_t n1, ErrorText& errmes);  // jqxqcom1::csvrst
// dimeqoccinfo = max(N1, 1), dimvcoccinfo = max(N2, 1); eqoccinfo, vcoccinfo, vcoccsinfo.
void alloccinfo(std::int32_t n1, std::int32_t n2, ErrorText& errmes);

// Frees every array, zeroes the scalars (tests only).
void reset_for_tests();

}  // namespace vqinc1

namespace jqxqcom1 {
// Lists of the model tables whose capacities live in vqinc1.
inline FArray<std::int32_t, 1> csmvc;       // dcsmvc: coefficient-to-variable list
inline FArray<FixedText<1>, 1> csvrst;      // dcsvrs: range list of the required ranges
inline FArray<std::int32_t, 1> eqoccinfo;   // dimeqoccinfo: occurrence information of the equations
inline FArray<std::int32_t, 1> vcoccinfo;   // dimvcoccinfo: occurrence information of the variables
inline FArray<std::int32_t, 1> vcoccsinfo;  // dimvcoccinfo
}  // namespace jqxqcom1
