// Smaller simulation storage modules: the midpoint and Gragg work array (vqinc8), the
// complementarity tables (vqcomp), the submatrix row work arrays (vqinc5b), the simulation
// results (simres0) and the lines of the accuracy summaries (kqaccsum).
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace vqinc8 {
inline std::int32_t drcow = 0;
inline FArray<float, 1> rcow;  // drcow: work array of the midpoint and Gragg methods
// drcow = N1; "d" first frees rcow (dropping its contents); then it is allocated. Caller "ALLCOW".
void allcow(std::string_view action, std::int32_t n1, ErrorText& errmes);
void reset_for_tests();
}  // namespace vqinc8

namespace vqcomp {
inline std::int32_t mmncp = 0;
inline std::int32_t numcp = 0;
inline FArray<std::int32_t, 2> cpint;    // 11 x mmncp: integer attributes of each complementarity
inline FArray<float, 2> cpreal;          // 2 x mmncp: real attributes
inline FArray<FixedText<63>, 1> cpchar;  // mmncp: text
inline FArray<float, 1> cpeactol;        // mmncp: accuracy tolerances
inline FArray<float, 1> cpbactol;
// Per-component states; allocated by the complementarity state machine, not by xqalcp.
inline std::int32_t dcpcst = 0;
inline FArray<FixedText<1>, 1> cpcst;
// mmncp = N1; "d" first frees the five arrays; then they are allocated. Caller "XQALCP".
void xqalcp(std::string_view action, std::int32_t n1, ErrorText& errmes);
void reset_for_tests();
}  // namespace vqcomp

namespace vqinc5b {
inline std::int32_t mco = 0;
inline FArray<float, 1> ent;         // mco: values of one submatrix row
inline FArray<std::int32_t, 1> icn;  // their column numbers
inline FArray<std::int32_t, 1> lrw;  // further row work vectors
inline FArray<std::int32_t, 1> adr;
// When lrw is allocated, frees lrw, adr, icn, ent (failed-deallocation report when one of them is
// not); then mco = N1 and the four are allocated. Caller "ALLMCO1".
void allmco1(std::int32_t n1, ErrorText& errmes);
void reset_for_tests();
}  // namespace vqinc5b

namespace simres0 {
inline std::int32_t dsmres = 0;
inline FArray<float, 1> simres;  // dsmres: simulation results
// dsmres = N1; fresh allocation. Caller "ALLSMR".
void allsmr(std::int32_t n1, ErrorText& errmes);
void reset_for_tests();
}  // namespace simres0

namespace kqaccsum {
inline FArray<FixedText<132>, 1> varaccsumstrings;   // lines of the accuracy summary of the variables
inline FArray<FixedText<132>, 1> dataaccsumstrings;  // lines of the accuracy summary of the data
inline std::int32_t numvarsumstrings = 0;             // lines in use
inline std::int32_t numdatasumstrings = 0;
inline FixedText<1> varaccsumtype;
inline FixedText<1> dataaccsumtype;
// SUMTYPE "v" (variables) or "d" (data): frees that kind's lines when allocated, allocates
// NUMSTRINGS blank lines, blanks the type and sets the count in use to 0. Another kind stops
// with "E-Unexpected SumType". Caller "XQACSALL".
void xqacsall(std::string_view sumtype, std::int32_t numstrings, ErrorText& errmes);
void reset_for_tests();
}  // namespace kqaccsum
