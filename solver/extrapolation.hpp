// Richardson extrapolation of the results of two or three multi-step calculations of a subinterval:
// one value (xqrex1) with the judgement of three results (xqtds, xqnfa), one column set (xqrext),
// its combination with the earlier subintervals (xqcbs2) and the end-of-subinterval driver (xqpext).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

// The 3-character label and the 47-character meaning of extrapolation result code 1..18.
std::string_view extrapolation_code_label(std::int32_t code);
std::string_view extrapolation_code_meaning(std::int32_t code);

// How many significant figures, 0..machf, val1 and val2 agree to.
void xqnfa(float val1, float val2, std::int32_t machf, std::int32_t& nfig, ErrorText& errmes);

// Judges three results of one value: result code 3..18, its figures of agreement nfig and lnfig
// (judged on levels values when vtp is "p"). nsol must be 3.
void xqtds(std::int32_t dmstsl, std::int32_t nsol, FArrayView<const std::int32_t, 1> mstsl, float sol1, float sol2,
           float sol3, std::string_view method, std::int32_t machf, std::int32_t reqf, std::int32_t& result,
           std::int32_t& nfig, char vtp, std::int32_t& lnfig, ErrorText& errmes);

// One value extrapolated from nmstsl (2 or 3) results; other counts leave extrapresult unchanged.
void xqrex1(std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, double sol1, double sol2, double sol3,
            double& extrapresult, ErrorText& errmes);

// extsol(1..tbcol) extrapolated from mstsol(:, ksubto, 1..nmstsl) (variables of vqinc1, sets of jqxqcom1
// label arithmetic problems).
void xqrext(std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl, std::int32_t tbcol,
            FArrayView<const float, 3> mstsol, FArrayView<float, 1> extsol, std::int32_t nsubto,
            std::int32_t ksubto, ErrorText& errmes);

// endsol(1..ncol) folded with this subinterval's extsol: in the first subinterval a copy, later
// percentage changes compound (scaled by pndsol), changes add and type "n" takes the new value.
void xqcbs2(std::int32_t ncol, FArrayView<float, 1> endsol, FArrayView<const float, 1> extsol,
            FArrayView<const float, 1> pndsol, std::int32_t numbvc, FArrayView<const std::int32_t, 1> bvcncp,
            FArrayView<const FixedText<1>, 1> bvctp, std::int32_t ksint, bool& scpvoc, ErrorText& errmes);

// One column set at the end of a subinterval: the subinterval's result (extrapolated, or the single
// calculation's), combined into vqinc5::endsol from the PNS work file or vqinc5::pndsol, reported on
// the XAC file, and written to the ENS work file when it is open.
void xqpext(bool isextp, std::int32_t nmstsl, std::int32_t kmstsl, std::int32_t ksubto, std::int32_t ksint,
            std::int32_t nsint, bool autacc, bool cpsubtotapproxspecial, bool& scpvoc,
            FArrayView<std::int32_t, 1> vsum,    // 1..18: codes counted for the cumulative results
            FArrayView<std::int32_t, 1> vnpfig,  // 0..20: levels figures counted
            ErrorText& errmes);
