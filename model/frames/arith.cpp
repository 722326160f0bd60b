// The cold paths of the guarded arithmetic: zero divisors, powers, failure records, integer overflow.
#include "model/frames/arith.hpp"

#include <algorithm>

#include "base/numbers/kq_intcheck.hpp"
#include "runtime/services/statement_context.hpp"

namespace arith {

// Reached from divide once the divisor is +0 or -0, so d serves only the failure record. The
// numerator and the form then choose between a counted replacement and a failure: under
// no_zero_by_zero, 5/0 adds one to nndz and gives ndzval, while 0/0 fails with code 3 and gives 1.
double Guard::zero_divisor(double n, double d, Division form, std::int32_t divno) {
  const bool zero_by_zero = is_zero(n);  // a NaN numerator is nonzero
  if (zero_by_zero) {
    if (form == Division::standard || form == Division::no_nonzero_by_zero) {
      ++nzdz;
      return static_cast<double>(zdzval);
    }
    fail(form == Division::none ? 2 : 3, aritherror::errordivno, divno, n, d);
    return 1.0;
  }
  if (form == Division::standard || form == Division::no_zero_by_zero) {
    ++nndz;
    return static_cast<double>(ndzval);
  }
  fail(form == Division::none ? 2 : 4, aritherror::errordivno, divno, n, d);
  return 1.0;
}

double Guard::power(double x, double y, std::int32_t powno) {
  const std::int32_t code = power_failure(x, y);
  // A zero base with positive y gives +0 even where std::pow would keep the sign, as for -0 cubed.
  // A NaN y fails the gt test and goes to std::pow, which yields the NaN.
  if (code == 0) return is_zero(x) && gt(y, 0.0) ? 0.0 : std::pow(x, y);
  fail(code, aritherror::errorpowerno, powno, x, y);
  return 1.0;
}

void Guard::fail(std::int32_t code, std::int32_t& ordinal_field, std::int32_t ordinal, double a, double b) {
  // Later failures still yield 1 to their caller but must not overwrite the operands and positions
  // of the first.
  if (ier != 0) return;
  ier = code;
  record_indices(nindices, indices, nullptr, at.data());
  ordinal_field = ordinal;
  aritherror::errorrval1 = static_cast<float>(a);
  aritherror::errorrval2 = static_cast<float>(b);
}

void record_indices(std::int32_t n, const Index* indices, const std::int32_t* slots, const std::int32_t* positions) {
  n = std::clamp<std::int32_t>(n, 0, aritherror::maxactiveind);
  aritherror::numactiveind = n;
  for (std::int32_t k = 0; k < n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const auto slot = static_cast<std::size_t>(slots != nullptr ? slots[k] : k);
    aritherror::errorindname[i] = indices[slot].name;
    aritherror::errorindsetno[i] = indices[slot].set;
    // Positions sit one element further on than names and sets: with slots {2, 0}, k = 0 writes
    // errorindname[0] from indices[2] and errorindval[1] from positions[2].
    aritherror::errorindval[i + 1] = positions[slot];
  }
}

std::int32_t int_add_slow(std::int32_t v, std::int32_t w) { return kqintop("+", v, w); }

}  // namespace arith
