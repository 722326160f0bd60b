// Services that the sparse LU folder calls in higher folders: the echo lines of a block's entry counts
// (run-time statement services), the memory report (step solver), the names of equations and of
// LHS columns used in the warnings and singularity reports of the step solve, the report of empty rows and
// columns of the LHS, and the shock partition and Newton shock of the step's right-hand sides (multi-step
// control, simulation support).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace lu_hooks {

// Echo of one block's count when shocked columns stay on the left-hand side.
using jqecnz_fn = void (*)(std::int32_t smnz, ErrorText& errmes);
// Echo of one block's LHS and right-hand-side counts.
using xqenz2_fn = void (*)(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText& errmes);
// The memory report with the present sizes of the store.
using xqtmem_fn = void (*)(bool autacc,
                           std::int32_t nsint,
                           bool pgdsim,
                           bool svef,
                           std::int32_t mmnz,
                           std::int32_t mmnz1,
                           std::int32_t mmnz2,
                           std::int32_t mmnzbig,
                           std::int32_t mmnz1big,
                           std::int32_t mmnz2big,
                           bool use48,
                           std::int32_t lhsnzbig,
                           std::int32_t mmdebg,
                           FArrayView<const std::int32_t, 1> debg,  // size mmdebg
                           ErrorText& errmes);

// What the run does while the owners have nothing to do: the echo lines, and the memory report of
// this folder (xqtmem).
void default_jqecnz(std::int32_t smnz, ErrorText& errmes);
void default_xqenz2(std::int32_t lhsnz, std::int32_t rhsnz, ErrorText& errmes);
void default_xqtmem(bool autacc, std::int32_t nsint, bool pgdsim, bool svef, std::int32_t mmnz, std::int32_t mmnz1,
                    std::int32_t mmnz2, std::int32_t mmnzbig, std::int32_t mmnz1big, std::int32_t mmnz2big,
                    bool use48, std::int32_t lhsnzbig, std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg,
                    ErrorText& errmes);

inline jqecnz_fn jqecnz = &default_jqecnz;
inline xqenz2_fn xqenz2 = &default_xqenz2;
inline xqtmem_fn xqtmem = &default_xqtmem;

// The name of equation i into name (blank-padded), its length into len. Default: "number i".
using kqeqn1_fn = void (*)(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText& errmes);
void default_kqeqn1(std::int32_t i, std::span<char> name, std::int32_t& len, ErrorText& errmes);
inline kqeqn1_fn kqeqn1 = &default_kqeqn1;

// The name of the component in LHS column p into name (blank-padded), its length into len. Default: the
// condensed variable's name and the component's number among its endogenous components.
using eqdvlh_fn = void (*)(std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText& errmes);
void default_eqdvlh(std::int32_t p, std::span<char> name, std::int32_t& len, ErrorText& errmes);
inline eqdvlh_fn eqdvlh = &default_eqdvlh;

// The name that a naming hook (kqeqn1 or eqdvlh) gives to i, cut to its stated length.
std::string named(kqeqn1_fn namer, std::int32_t i, ErrorText& errmes);

// The check of a column-sorted matrix (type "lhs" for the LHS, "eqs" for the Equations file) for rows and columns
// with no entries or only zero entries: lists them by equation and variable name and returns the four flags.
// rowptr is work of at least totcol+1 entries. Default: the flags, and each such row and column named through
// kqeqn1 and eqdvlh.
using eqrcz2_fn = void (*)(std::int32_t totrow, std::int32_t totcol, std::string_view type,
                           FArrayView<const float, 1> a, FArrayView<const std::int32_t, 1> irn,
                           FArrayView<const std::int32_t, 1> colptr,  // totcol+1
                           FArrayView<std::int32_t, 1> rowptr, bool& rowne, bool& rowaez, bool& colne, bool& colaez,
                           ErrorText& errmes);
void default_eqrcz2(std::int32_t totrow, std::int32_t totcol, std::string_view type, FArrayView<const float, 1> a,
                    FArrayView<const std::int32_t, 1> irn, FArrayView<const std::int32_t, 1> colptr,
                    FArrayView<std::int32_t, 1> rowptr, bool& rowne, bool& rowaez, bool& colne, bool& colaez,
                    ErrorText& errmes);
inline eqrcz2_fn eqrcz2 = &default_eqrcz2;

// The part of each total shock shock(1..tshock) that falls on step kstep of nstep (calculation kmstsl of
// nmstsl, subinterval ksint of nsint), in place; shcmp, cvctp and cvcnam describe the numcvc condensed
// variables. axtun, method and mmshk are passed but not used. Default: the values stay as they are,
// the share of a one-step simulation without subintervals.
using xqpshk_fn = void (*)(std::int32_t axtun,
                           std::int32_t kstep,
                           std::int32_t kstepa,
                           std::int32_t nstep,
                           std::int32_t ksint,
                           std::int32_t nsint,
                           std::int32_t numcvc,
                           FArrayView<const std::int32_t, 1> shcmp,     // numcvc: shocked components
                           FArrayView<const FixedText<1>, 1> cvctp,     // numcvc: "p", "c" or "n"
                           std::int32_t mmshk,
                           std::int32_t tshock,
                           FArrayView<float, 1> shock,                  // mmshk: totals in, shares out
                           std::int32_t nmstsl,
                           FArrayView<const std::int32_t, 1> mstsl,     // nmstsl: steps per calculation
                           std::int32_t kmstsl,
                           std::string_view method,                     // 6 characters
                           FArrayView<const FixedText<15>, 1> cvcnam,   // numcvc
                           bool autacc,
                           double sidone,
                           double silen,
                           std::int32_t mmdebg,
                           FArrayView<const std::int32_t, 1> debg,      // mmdebg
                           ErrorText& errmes);
void default_xqpshk(std::int32_t axtun, std::int32_t kstep, std::int32_t kstepa, std::int32_t nstep,
                    std::int32_t ksint, std::int32_t nsint, std::int32_t numcvc,
                    FArrayView<const std::int32_t, 1> shcmp, FArrayView<const FixedText<1>, 1> cvctp,
                    std::int32_t mmshk, std::int32_t tshock, FArrayView<float, 1> shock, std::int32_t nmstsl,
                    FArrayView<const std::int32_t, 1> mstsl, std::int32_t kmstsl, std::string_view method,
                    FArrayView<const FixedText<15>, 1> cvcnam, bool autacc, double sidone, double silen,
                    std::int32_t mmdebg, FArrayView<const std::int32_t, 1> debg, ErrorText& errmes);
inline xqpshk_fn xqpshk = &default_xqpshk;

// The Newton-correction variable's shock: action "add" sets it to 1, "only" sets it to 1 and every other
// of the tshock shocks to 0. Default: nothing (a run without the Newton method has no such variable).
using xqnwsh_fn = void (*)(std::string_view action,
                           std::int32_t numcvc,
                           FArrayView<const FixedText<15>, 1> cvcnam,  // numcvc
                           FArrayView<const std::int32_t, 1> shcmp,    // numcvc: shocked components
                           std::int32_t mmshk,
                           std::int32_t tshock,
                           FArrayView<float, 1> shock,                 // mmshk
                           ErrorText& errmes);
void default_xqnwsh(std::string_view action, std::int32_t numcvc, FArrayView<const FixedText<15>, 1> cvcnam,
                    FArrayView<const std::int32_t, 1> shcmp, std::int32_t mmshk, std::int32_t tshock,
                    FArrayView<float, 1> shock, ErrorText& errmes);
inline xqnwsh_fn xqnwsh = &default_xqnwsh;

// Every hook back to its default (tests only).
void reset_for_tests();

}  // namespace lu_hooks
