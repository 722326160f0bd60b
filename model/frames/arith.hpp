// The guarded arithmetic of generated statement bodies: quiet comparisons, the four division forms
// with their zero-divide values and counts, powers, ID01, the percentage forms and integer sums.
// A failing guarded operation records its context once (the first failure of a call) in module
// aritherror and yields the substitute 1; the statement's frame reports it after the loops.
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string_view>

namespace arith {

// ---- quiet comparisons ----
// One rule: a comparison with a NaN operand is false (ne: true) and raises no floating-point flag,
// so that the arithmetic check after a statement never reports a NaN that a condition merely
// looked at. The built-in <, <=, >, >= signal on a NaN; these use the quiet forms.
// Both operands have the same type (float or double): a mixed comparison is a written cast.
template <std::floating_point T>
bool lt(T a, T b) { return std::isless(a, b); }
template <std::floating_point T>
bool le(T a, T b) { return std::islessequal(a, b); }
template <std::floating_point T>
bool gt(T a, T b) { return std::isgreater(a, b); }
template <std::floating_point T>
bool ge(T a, T b) { return std::isgreaterequal(a, b); }
template <std::floating_point T>
bool eq(T a, T b) { return !std::isunordered(a, b) && !std::islessgreater(a, b); }
template <std::floating_point T>
bool ne(T a, T b) { return !eq(a, b); }
// +0 and -0 are zero; a NaN is not.
inline bool is_zero(double x) { return eq(x, 0.0); }

// ID01(x): 1 for a zero argument (either sign), x otherwise (a NaN stays a NaN).
inline double id01(double x) { return is_zero(x) ? 1.0 : x; }

// Problem codes of the guarded operations, as the arithmetic-error report knows them.
inline constexpr std::int32_t division_by_zero = 2;  // a zero divisor where no division by zero is allowed
inline constexpr std::int32_t loge_not_positive = 32;

// ---- division forms ----
// Form of one division, by its problem code: standard (zero-divide values for both cases), none
// (any zero denominator fails, code 2), no_zero_by_zero (0/0 fails, code 3; nonzero/0 takes ndzval),
// no_nonzero_by_zero (nonzero/0 fails, code 4; 0/0 takes zdzval).
enum class Division : std::int8_t { standard = 1, none = 2, no_zero_by_zero = 3, no_nonzero_by_zero = 4 };

// Problem codes of a power x^y: 0^0 (11), 0 to a negative power (12), a negative base to the power 0
// (13), a negative base to a power that is not an integer (14).
inline constexpr std::int32_t power_zero_zero = 11, power_zero_negative = 12, power_negative_zero = 13,
                              power_negative_fraction = 14;

// The problem code of x^y, 0 where the power is defined: a zero base (either sign) fails for y = 0
// or y < 0; a negative base fails for y = 0 and for any y that is not an integer (a NaN or an
// infinite y included). A NaN base, or a NaN y over a zero base, is defined and gives a NaN.
inline std::int32_t power_failure(double x, double y) {
  if (is_zero(x)) {
    if (is_zero(y)) return power_zero_zero;
    return lt(y, 0.0) ? power_zero_negative : 0;
  }
  if (!lt(x, 0.0)) return 0;
  if (is_zero(y)) return power_negative_zero;
  return std::isfinite(y) && eq(std::trunc(y), y) ? 0 : power_negative_fraction;
}

// LOGE fails for a zero or negative argument (a NaN does not fail).
inline bool loge_fails(double x) { return le(x, 0.0); }

// An index of a statement: its name and the set it ranges over (what a failure record names) and,
// for an index that reaches its array through a subset, that subset's number.
struct Index {
  std::string_view name;
  std::int32_t set = 0;
  std::int32_t subset = 0;
};

inline constexpr std::size_t max_indices = 10;

// Writes the indices of a first-failure record into module aritherror: n of them (at most its
// capacity), the k-th being indices[slot] at position positions[slot], slot = slots[k] (or k
// without slots).
void record_indices(std::int32_t n, const Index* indices, const std::int32_t* slots, const std::int32_t* positions);

// The guarded-arithmetic state of one call of a statement routine: its problem code, its zero-divide
// counts and values, and the indices a failure record names (the body keeps `at` current: the
// position of each index, in the order of `indices`).
class Guard {
 public:
  Guard() = default;
  Guard(float zdz, float ndz) : zdzval(zdz), ndzval(ndz) {}

  std::int32_t ier = 0;   // problem code of the first failure, 0 while none
  std::int32_t nzdz = 0;  // zero divided by zero, replaced
  std::int32_t nndz = 0;  // nonzero divided by zero, replaced
  float zdzval = 0.0F, ndzval = 0.0F;
  const Index* indices = nullptr;
  std::int32_t nindices = 0;
  std::array<std::int32_t, max_indices> at{};

  // n / d in double precision under the form; divno is the division's ordinal in its statement.
  double divide(double n, double d, Division form, std::int32_t divno) {
    if (!is_zero(d)) return n / d;
    return zero_divisor(n, d, form, divno);
  }
  // x^y in double precision: 1 with a problem code where the power is not defined.
  double power(double x, double y, std::int32_t powno);
  // 100 (a - b) / d, the difference in single precision, the quotient in double precision under the
  // standard form (a percentage rate).
  double percent_change(float a, float b, float d, std::int32_t divno) {
    const float diff = a - b;
    return divide(static_cast<double>(diff), static_cast<double>(d), Division::standard, divno) * 100.0;
  }
  // (100 x) / d, the factor applied first in single precision, the quotient under the standard form.
  double percent_of(float x, double d, std::int32_t divno) {
    return divide(static_cast<double>(100.0F * x), d, Division::standard, divno);
  }

 private:
  double zero_divisor(double n, double d, Division form, std::int32_t divno);
  // Records the first failure of the call: code, operands, the indices at their positions.
  void fail(std::int32_t code, std::int32_t& ordinal_field, std::int32_t ordinal, double a, double b);
};

// Integer sum step: direct while the running sum lies within +-1,000,000,000 (and the result fits),
// otherwise through kqintop, which flags an overflow and gives 1.
std::int32_t int_add_slow(std::int32_t v, std::int32_t w);
inline std::int32_t int_add(std::int32_t v, std::int32_t w) {
  constexpr std::int32_t limit = 1000000000;
  if (v >= -limit && v <= limit) {
    const std::int64_t s = static_cast<std::int64_t>(v) + w;
    if (s >= INT32_MIN && s <= INT32_MAX) return static_cast<std::int32_t>(s);
  }
  return int_add_slow(v, w);
}

}  // namespace arith
