// Module vqinc5: the arrays of the simulation proper (solutions, closure and shock bookkeeping,
// levels values, solve work vectors, moving values, FGA names, index names) and their allocators.
#pragma once

#include <cstdint>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc5 {

// Capacities and counts. A capacity is the N1 of its group's last allocation.
inline std::int32_t mmnin = 0;   // index names
inline std::int32_t numin = 0;
inline std::int32_t mmshk = 0;   // shock
inline std::int32_t mmlist = 0;  // the four component lists
inline std::int32_t mmsbt = 0;   // subtotals the arrays are sized for: mmsbt+1 slots
inline std::int32_t nsubto = 0;  // subtotals in use
inline std::int32_t nmstsl = 0;  // multi-step calculations (1 to 3)
inline FArray<std::int32_t, 1> mstsl = FArray<std::int32_t, 1>(3);  // step count of each calculation
inline std::int32_t dmstsl = 0;  // calculation dimension of mstsol
inline std::int32_t mmcomp = 0;  // largest component count of a condensed or backsolved variable
inline std::int32_t mmncol = 0;  // column arrays
inline std::int32_t mmnrow = 0;  // rows of cumcol
inline std::int32_t mbncol = 0;  // solution-column arrays
inline std::int32_t tbcol = 0;   // solution columns in use
inline std::int32_t dim1_mstsol = 0;  // 0 while mstsol is released
inline std::int32_t dim1_lstsol = 0;
inline std::int32_t mmlval = 0;  // levels values
inline std::int32_t tlval = 0;
inline std::int32_t dlevres = 0;
inline std::int32_t newterr_dim = 0;
inline std::int32_t dscal = 0;
inline std::int32_t dsimrw = 0;
inline std::int32_t dkeep1 = 0;  // 10*N1+7
inline std::int32_t dimmv = 0;   // moving values
inline std::int32_t tnummv = 0;
inline std::int32_t dvnfga = 0;  // FGA variable names
inline std::int32_t tvnfga = 0;
inline std::int32_t dimdatnfga = 0;  // FGA header names
inline std::int32_t tdatnfga = 0;
inline std::int32_t texlst = 0;  // lengths in use of exlst, endlst, shlst, sblist
inline std::int32_t tndlst = 0;
inline std::int32_t tshlst = 0;
inline std::int32_t tsubli = 0;

// Initial value of every slot of lstsol.
inline constexpr float lstsol_unset = -167.123F;

// Arrays by allocator (C = mmncol, R = mmnrow, B = mbncol, S = mmsbt+1, M = dmstsl). Subtotal
// slot 1 holds the results of all shocks together, slot k+1 those of subtotal k.
// The index names of the model's statements (mmnin): the one table of them; the statement
// services' index names refer to it.
inline FArray<FixedText<12>, 1> innam;
inline FArray<float, 1> shock;  // allsh, mmshk
// allmli, mmlist each: exogenous, endogenous, shocked components, components of one subtotal.
inline FArray<std::int32_t, 1> exlst;
inline FArray<std::int32_t, 1> endlst;
inline FArray<std::int32_t, 1> shlst;
inline FArray<std::int32_t, 1> sblist;
// allmnc.
inline FArray<std::int32_t, 1> colptr;  // C+1: column starts of the left-hand side
inline FArray<float, 1> xshock;         // C: per-column shocks
inline FArray<float, 1> xshoc2;
inline FArray<float, 1> xshoc3;
inline FArray<std::int32_t, 1> lhsmap;  // C, 0: left-hand-side column of each remaining column
inline FArray<FixedText<1>, 1> env;     // C: closure status per column
inline FArray<FixedText<1>, 2> shenv;   // C x S: "n" stays on the left, "s" shocked
inline FArray<FixedText<1>, 1> bgset1;  // C: scratch marks of the closure routine
inline FArray<FixedText<1>, 1> sbset1;
inline FArray<FixedText<1>, 1> cpxnap;  // C, blank: "x" exogenous component, else "n"
inline FArray<FixedText<1>, 1> cpshap;  // C, blank: "y" shocked component, else "n"
inline FArray<float, 1> cpfsol;         // C, 0
inline FArray<float, 2> cumcol;         // allmnr, R x S: right-hand side by row and slot
inline FArray<float, 1> endsol;         // allbnc, B, 0: end-of-subinterval solutions
inline FArray<float, 1> pndsol;
inline FArray<float, 3> mstsol;         // all_mstsol, N1 x S x M, 0
inline FArray<float, 2> lstsol;         // all_lstsol, N1 x S, lstsol_unset
inline FArray<float, 1> fulsol;         // all_sol1, N1, 0
inline FArray<float, 1> cpmsol;
inline FArray<float, 1> levres;         // all_levres, dlevres
// alllva, mmlval each (0 when initialised): levels values before and after, and a second pair.
inline FArray<float, 1> prelev;
inline FArray<float, 1> pstlev;
inline FArray<float, 1> prelvi;
inline FArray<float, 1> pstlvi;
inline FArray<float, 1> newterr;        // all_newterr, newterr_dim: Newton error terms by row
// all_sim1, N1 each unless said: right-hand side and iterative-refinement vectors.
inline FArray<float, 1> rhs;
inline FArray<float, 1> itrefy;
inline FArray<float, 1> itrefr;
inline FArray<float, 1> itrfar;
inline FArray<float, 1> itrefaccwarnvalues;
inline FArray<double, 1> itrfdr;
inline FArray<std::int32_t, 1> iww;     // 9*N1
inline FArray<std::int32_t, 1> ikeep1;  // 10*N1+7
inline FArray<float, 1> rscal;          // all_scal: row and column scaling
inline FArray<float, 1> cscal;
inline FArray<float, 1> simrw;          // allsrw: row work vector of the solve
// allmv, dimmv each: moving values (0), subinterval of each (0), mark (blank).
inline FArray<float, 1> mvmaxp;
inline FArray<float, 1> mvmaxc;
inline FArray<float, 1> mvmeap;
inline FArray<float, 1> mvmeac;
inline FArray<std::int32_t, 1> mvsint;
inline FArray<FixedText<1>, 1> mvxtpc;
inline FArray<FixedText<6>, 1> vnfga;   // allfga, dvnfga: variable names of the FGA values
inline FArray<FixedText<4>, 1> datnfga; // alldatnfga, dimdatnfga: header names of the FGA values

// Fresh allocators: the capacity becomes N1, the group is allocated with its initial values; an
// allocated group or a memory failure stops with the failed-allocation report. N1 = 0 gives
// empty arrays.
void allin(std::int32_t n1, ErrorText& errmes);
void allsh(std::int32_t n1, ErrorText& errmes);
void allmli(std::int32_t n1, ErrorText& errmes);
void allmnc(std::int32_t n1, ErrorText& errmes);
void allmnr(std::int32_t n1, ErrorText& errmes);
void allbnc(std::int32_t n1, ErrorText& errmes);
void all_mstsol(std::int32_t n1, ErrorText& errmes);
void all_lstsol(std::int32_t n1, ErrorText& errmes);
void all_sol1(std::int32_t n1, ErrorText& errmes);
void all_levres(std::int32_t n1, ErrorText& errmes);
void all_newterr(std::int32_t n1, ErrorText& errmes);
void allmv(std::int32_t n1, ErrorText& errmes);
void allfga(std::int32_t n1, ErrorText& errmes);
void alldatnfga(std::int32_t n1, ErrorText& errmes);
// Re-creating allocators: when the group's test array (itrefy, rscal, prelev) is allocated the
// group is freed first (every array of it must be allocated, else the failed-deallocation report).
void all_sim1(std::int32_t n1, ErrorText& errmes);
void all_scal(std::int32_t n1, ErrorText& errmes);
void alllva(std::int32_t n1, bool initialise, ErrorText& errmes);
// Frees simrw when allocated (no check), then allocates N1.
void allsrw(std::int32_t n1, ErrorText& errmes);

// Releases: the array when allocated, nothing otherwise (dall_mstsol also sets dim1_mstsol to 0).
void dall_newterr();
void dall_mstsol();
void dall_lstsol();
void dall_levres();
void daldatnfga();
void dalfga();
// Releases of a group: when its test array (fulsol, mvmaxp, endsol) is allocated the group is
// freed, and every array of it must be allocated (failed-deallocation report).
void dall_sol1(ErrorText& errmes);
void dallmv(ErrorText& errmes);
void dallbnc(ErrorText& errmes);
// Frees datnfga and allocates it again with max(tdatnfga, 1) entries.
void xqardatnfga(ErrorText& errmes);

// Frees every array, zeroes the scalars (tests only).
void reset_for_tests();

}  // namespace vqinc5
