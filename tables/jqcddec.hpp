// Module jqcddec: the translator's code-writer tables and their allocators, and the model name
// that the condensed-equation report reads.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqcddec {

inline std::int32_t mmcdln = 0, ncdln = 0;
inline FArray<FixedText<90>, 1> codeln;  // lines of program code
inline std::int32_t mmcesk = 0, tpcesk = 0;
inline FArray<FixedText<1>, 1> cesk;
inline std::int32_t mmclsk = 0, tpclsk = 0;
inline FArray<std::int32_t, 1> clsk;
inline FArray<FixedText<1>, 1> cdecsk;
inline std::int32_t mmniit = 0, niit = 0, numiit = 0;
inline FArray<std::int32_t, 1> iitsn1, iitsn2, iitos, iitnm, iitvst;
inline std::int32_t mmiitv = 0, tpiitv = 0;
inline FArray<std::int32_t, 1> iitval;

// The model name and its length (never set by this program).
inline FixedText<128> modnam;
inline std::int32_t lmodnm = 0;
// Code-writer switches (never set by this program).
inline bool writeopenmpcode = false;
inline bool dosinganddouble = true;

// Allocators of the reader-stack form (see jqstack): "p", "d", else "E-Unexpected ACTION".
void jqacdl(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqacek(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqaclk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqanit(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqaitv(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);

// Frees the tables; everything back to its start value (tests only).
void reset_for_tests();

}  // namespace jqcddec
