// Guarded arithmetic of the submatrix entries: the failure codes, the divisor substitute id01 and
// comparisons that stay quiet on a NaN (no invalid-operation flag, the comparison fails).
#pragma once

#include <cmath>
#include <cstdint>

namespace sub_guards {

// Codes of a guarded failure, as the arithmetic-error report knows them.
inline constexpr std::int32_t division_by_zero = 2;
inline constexpr std::int32_t zero_to_zero = 11;
inline constexpr std::int32_t zero_to_negative = 12;
inline constexpr std::int32_t negative_to_zero = 13;
inline constexpr std::int32_t negative_to_fraction = 14;
inline constexpr std::int32_t loge_not_positive = 32;

// 1 for a zero argument (either sign), else the argument (a NaN stays a NaN).
inline double id01(double x) { return x == 0.0 ? 1.0 : x; }

// Ordered comparisons that are false for a NaN and raise no flag.
inline bool quiet_gt(double a, double b) { return std::isgreater(a, b); }
inline bool quiet_ge(double a, double b) { return std::isgreaterequal(a, b); }
inline bool quiet_lt(double a, double b) { return std::isless(a, b); }
inline bool quiet_le(double a, double b) { return std::islessequal(a, b); }

// The failure code of base ** exponent, 0 when the power is defined.
inline std::int32_t power_failure(double base, double exponent) {
  if (base == 0.0) {
    if (exponent == 0.0) return zero_to_zero;
    if (quiet_lt(exponent, 0.0)) return zero_to_negative;
    return 0;
  }
  if (!quiet_lt(base, 0.0)) return 0;
  if (exponent == 0.0) return negative_to_zero;
  if (std::isfinite(exponent) && std::trunc(exponent) != exponent) return negative_to_fraction;
  return 0;
}

// A LOGE argument that fails: zero or negative (a NaN does not fail).
inline bool loge_fails(double x) { return quiet_le(x, 0.0); }

}  // namespace sub_guards
