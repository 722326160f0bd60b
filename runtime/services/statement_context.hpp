// Module aritherror: the context of the statement routine that runs (what it does, where it stands
// in the MRV file, its number and kind) and the record of its first failing guarded operation.
#pragma once

#include <array>
#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace aritherror {

// Capacity of the three index arrays of the failure record.
inline constexpr std::int32_t maxactiveind = 10;

// ---- statement context, written at the start of every generated statement routine ----
// What is being done: 'formula for coefficient "X"', 'formula for set "X"', 'assertion',
// 'assertion "L"', 'submatrix for variable "V"', 'update of coefficient "C"'.
inline FixedText<120> currentaction;
// Where: 'at line N in the MRV file', or ' in equation "E"' for a submatrix.
inline FixedText<120> currentaction2;
inline std::int32_t currentigno = 0;  // statement (IG) number
// Action kind: "fm", "st", "as", "sm", "ud" (the report also takes "bs", "cy", "br").
inline FixedText<2> currentigtp;
inline std::int32_t currentactno1 = 0;  // formula, equation or update number
inline std::int32_t currentactno2 = 0;  // variable number for "sm" and "bs", else 0

// ---- failure record, written at the first failing guarded operation only ----
inline std::int32_t numactiveind = 0;                     // 0 to maxactiveind
inline std::array<FixedText<12>, maxactiveind> errorindname;  // entry k at [k - 1]
inline std::array<std::int32_t, maxactiveind> errorindsetno{};  // entry k at [k - 1]
inline std::array<std::int32_t, maxactiveind + 1> errorindval{};  // entries 0 to 10; 0 never written
inline float errorrval1 = 0.0F;  // numerator, base, or function argument
inline float errorrval2 = 0.0F;  // denominator or exponent
inline std::int32_t errordivno = 0;  // ordinal of the failing operation among those of its kind
inline std::int32_t errorpowerno = 0;
inline std::int32_t errorlogeno = 0;
inline std::int32_t errorlog10no = 0;
inline std::int32_t errorsqrtno = 0;
inline std::int32_t errorlognormalno = 0;
inline std::int32_t errorcumlognormalno = 0;

// Puts every variable back to its start-up value (blank texts, zero numbers); tests only.
inline void reset_for_tests() {
  currentaction.clear();
  currentaction2.clear();
  currentigno = 0;
  currentigtp.clear();
  currentactno1 = currentactno2 = 0;
  numactiveind = 0;
  for (auto& n : errorindname) n.clear();
  errorindsetno.fill(0);
  errorindval.fill(0);
  errorrval1 = errorrval2 = 0.0F;
  errordivno = errorpowerno = errorlogeno = errorlog10no = errorsqrtno = 0;
  errorlognormalno = errorcumlognormalno = 0;
}

}  // namespace aritherror
