// Module xqbas1: the encoded set expressions of the sets, their single elements, the operator
// codes, their exchange with the auxiliary table file and the stacks of the expression evaluator.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace xqbas1 {

// Per-set tables, sets numbered as in the set table.
//  ntermssetexp(s)    entries of set s's encoded expression (0: none)
//  setexparray        the expressions of all sets end to end, set 1 first, in infix order
//  numsetsingleton(s) single elements named in set s's expression
//  setsingletonarray  their names, set 1 first
// Set s's expression is setexparray(T+1 .. T+ntermssetexp(s)) with T the sum of
// ntermssetexp(1..s-1); its single elements are setsingletonarray(U+1 ..) likewise.
inline std::int32_t dimntermssetexp = 0;
inline std::int32_t dimsetexparray = 0;
inline std::int32_t dimnumsetsingleton = 0;
inline std::int32_t dimsetsingletonarray = 0;
inline FArray<std::int32_t, 1> ntermssetexp;
inline FArray<std::int32_t, 1> setexparray;
inline FArray<std::int32_t, 1> numsetsingleton;
inline FArray<FixedText<12>, 1> setsingletonarray;

// One entry of setexparray: 1 or more a set number; -1 "(", -2 ")", -3 "u" union, -4 "i"
// intersection, -5 "+" disjoint union, -6 "-" difference by sizes, -7 "\" difference by
// elements; -8 .. -19 reserved operators; -20 and below (and 0) the next single element.
inline constexpr std::int32_t lowest_operator_code = -19;

// Evaluation stacks. The evaluator keeps the depths; these routines only allocate and grow.
// Operand frames: first element position, element count, first and last expression position.
inline std::int32_t dimsetexpstack = 0, topsetexpstack = 0;
inline FArray<std::int32_t, 1> setexpstartstack, setexpsizestack, setexpstposstack, setexpendposstack;
// The element names of all frames, in the 12- and the 40-character form.
inline std::int32_t dimsetexpeltstack = 0, topsetexpeltstack = 0;
inline FArray<FixedText<12>, 1> setexpeltstack;
inline FArray<FixedText<40>, 1> setexplongeltstack;
// Operators waiting to be applied and their expression positions ("B" marks the bottom).
inline std::int32_t dimsetexpopstack = 0, topsetexpopstack = 0;
inline FArray<FixedText<1>, 1> setexpopstack;
inline FArray<std::int32_t, 1> setexpopposstack;

// ---- operator codes ----
// The code of "(", ")", "u", "i", "+", "-", "\"; any other character stops ("E-Unexpected ThisOp:").
std::int32_t xqsetopasint(std::string_view thisop, ErrorText& errmes);
// The character of a code -1 .. -7; any other value stops ("E-Unexpected ThisOpInt").
char xqsetopaschar(std::int32_t thisopint, ErrorText& errmes);
// True for -19 .. -1, with its character (-8 .. -19 stop); false and a blank otherwise.
bool xqintissetop(std::int32_t thisint, char& intasopchar, ErrorText& errmes);

// ---- per-set tables ----
// First allocations: capacity DIMARRAY, counts 0.
void xqantermssetexp(std::int32_t dimarray, ErrorText& errmes);
void xqanumsetsingleton(std::int32_t dimarray, ErrorText& errmes);
void xqantermnsing(std::int32_t dimarray, ErrorText& errmes);
// Growth keeping the old entries, new entries 0. xqrantermssetexp refuses a NEWSIZE not above
// the capacity; xqranumsetsingleton refuses one below it.
void xqrantermssetexp(std::int32_t newsize, ErrorText& errmes);
void xqranumsetsingleton(std::int32_t newsize, ErrorText& errmes);
void xqrantermnsing(std::int32_t newsize, ErrorText& errmes);
// The expression and single-element arrays: first allocation and growth keeping the old entries.
// xqrasetexparray refuses a NEWSIZE not above the capacity; xqrasetsingletonarray one below it.
void xqasetexparray(std::int32_t dimarray, ErrorText& errmes);
void xqrasetexparray(std::int32_t newsize, ErrorText& errmes);
void xqasetsingletonarray(std::int32_t dimarray, ErrorText& errmes);
void xqrasetsingletonarray(std::int32_t newsize, ErrorText& errmes);

// Reads the four tables from the auxiliary table file open on READUNIT (headers "NTSE", "SXPA",
// "NSSG", "SSGA"); without "NTSE" every set gets no expression. ntermssetexp and numsetsingleton
// must hold NUMST entries already.
void xqrdsetexpinfo(std::int32_t numst, std::int32_t readunit, ErrorText& errmes);
// Writes the four tables as those headers on OUTUNIT.
void xqwrsetexpinfo(std::int32_t numst, std::int32_t outunit, ErrorText& errmes);

// ---- stacks ----
// First allocation of the eight arrays: 2, 2, 2 entries with USELOWVALUES, else 100 frames,
// 20000 elements, 100 operators. The depths are not touched.
void xqasetexpstack(bool uselowvalues, ErrorText& errmes);
// Growth to NEWSIZE (above the capacity) keeping the old entries.
void xqrasetexpstack(std::int32_t newsize, ErrorText& errmes);
void xqrasetexpeltstack(std::int32_t newsize, ErrorText& errmes);
void xqrasetexpopstack(std::int32_t newsize, ErrorText& errmes);

// Frees every table and stack; capacities and depths 0 (tests only).
void reset_setexp_for_tests();

}  // namespace xqbas1
