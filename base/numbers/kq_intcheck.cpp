// Overflow-checked integer arithmetic and the small integer utilities around it.
#include "base/numbers/kq_intcheck.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "base/output/kq_callinfo.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/run/kqbas1_variables.hpp"

using kq_callinfo::Frame;

namespace {

// Two's-complement arithmetic of 4-byte integers, wrapping on overflow.
std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// int1 ** int2 by repeated squaring in wrapping 4-byte arithmetic.
std::int32_t wrap_pow(std::int32_t base, std::int32_t exponent) {
  if (exponent == 0) return 1;
  if (exponent < 0) {
    if (base == 1) return 1;
    if (base == -1) return (exponent % 2 == 0) ? 1 : -1;
    return 0;
  }
  std::int32_t result = 1;
  std::int32_t b = base;
  std::uint32_t e = static_cast<std::uint32_t>(exponent);
  while (e > 0) {
    if (e & 1u) result = wrap_mul(result, b);
    e >>= 1u;
    if (e > 0) b = wrap_mul(b, b);
  }
  return result;
}

constexpr double kTolerance = 10000.0;

}  // namespace

std::int32_t kqintop(std::string_view optype, std::int32_t int1, std::int32_t int2) {
  if (kqbas1_variables::intarithproblem) return 1;
  const double r1 = int1;
  const double r2 = int2;
  std::int32_t int3 = 0;
  double rs3 = 0;
  const char op = optype.empty() ? ' ' : optype[0];
  switch (op) {
    case '+':
      int3 = wrap(static_cast<std::int64_t>(int1) + int2);
      rs3 = r1 + r2;
      break;
    case '-':
      int3 = wrap(static_cast<std::int64_t>(int1) - int2);
      rs3 = r1 - r2;
      break;
    case '*':
      int3 = wrap_mul(int1, int2);
      rs3 = r1 * r2;
      break;
    case '^':
      int3 = wrap_pow(int1, int2);
      rs3 = std::pow(r1, r2);
      break;
    default:
      // Not passed by any caller; treated as an overflow so that no made-up value goes unreported.
      kqbas1_variables::intarithproblem = true;
      return 1;
  }
  const double i3 = int3;
  if (rs3 - kTolerance <= i3 && i3 <= rs3 + kTolerance) return int3;
  kqbas1_variables::intarithproblem = true;
  return 1;
}

std::int32_t kqrintop(std::string_view optype, float real1, std::int32_t int2, ErrorText& errmes) {
  if (kqbas1_variables::intarithproblem) return 1;
  const float r2 = static_cast<float>(int2);
  float r3 = 0;
  const char op = optype.size() == 1 ? optype[0] : ' ';
  switch (op) {
    case '+':
      r3 = real1 + r2;
      break;
    case '-':
      r3 = real1 - r2;
      break;
    case '*':
      r3 = real1 * r2;
      break;
    case '^': {
      // real1 ** int2 with an integer exponent, in 4-byte reals.
      float result = 1.0f;
      float b = real1;
      std::int64_t e = int2 < 0 ? -static_cast<std::int64_t>(int2) : int2;
      while (e > 0) {
        if (e & 1) result *= b;
        e >>= 1;
        if (e > 0) b *= b;
      }
      r3 = int2 < 0 ? 1.0f / result : result;
      break;
    }
    default:
      errmes = "E-Unexpected OpType: " + std::string(optype);
      termination::error_stop("KQRINTOP", errmes.view(), termination::prog_err_id);
      return 1;
  }
  // Outside the 8-byte range (or not a number) counts as outside the limits.
  const double t = std::trunc(static_cast<double>(r3));
  const bool representable = std::isfinite(t) && t >= -9.2233720368547758e18 && t < 9.2233720368547758e18;
  std::int32_t maxint = 0;
  ErrorText local;
  kqchti(machine_facts::kqbnfc("max int"), maxint, local);
  bool isint = false;
  std::int32_t minint = 0;
  kqctai(machine_facts::kqbnfc("min int"), isint, minint, errmes);
  if (!isint) {
    errmes = "E-Min Int / integer problem";
    termination::error_stop("KQRINTOP", errmes.view(), termination::prog_err_id);
    return 1;
  }
  if (representable) {
    const auto int3 = static_cast<std::int64_t>(t);
    if (minint <= int3 && int3 <= maxint) return static_cast<std::int32_t>(int3);
  }
  kqbas1_variables::intarithproblem = true;
  return 1;
}

std::int64_t kqinti8(std::int32_t inti4) { return inti4; }

namespace {
// The largest integer's text as last read, and its value (-1 before a good read).
std::string known_text;
std::int32_t known_max = -1;
}  // namespace

void kqi8toi4(std::int64_t inti8, std::int32_t& inti4, ErrorText& errmes) {
  // This runs for every entry of some of the run's tables. The largest integer is a constant of the
  // machine facts: once read, a value within its range is converted at once, unless the run traces
  // at the level of the frames (this one's and the look-up's).
  if (known_max >= 0 && inti8 <= known_max && inti8 >= -std::int64_t{known_max} && !kq_callinfo::frame_timed(4)) {
    inti4 = static_cast<std::int32_t>(inti8);
    return;
  }
  Frame frame("KQI8ToI4", 4);
  // The largest integer's text is read again only when it differs from the one read last.
  const std::string_view text = machine_facts::kqbnfc("max int");
  std::int32_t m = 0;
  if (known_max >= 0 && text == known_text) {
    m = known_max;
  } else {
    const ErrorText before = errmes;
    kqchti(text, m, errmes);
    if (m >= 0 && errmes == before) {
      known_text = std::string(text);
      known_max = m;
    }
  }
  if (inti8 >= 0 && inti8 > m) {
    errmes = "E-IntI8 is too large";
    termination::error_stop("KQI8ToI4", errmes.view(), termination::prog_err_id);
    return;
  }
  if (inti8 < 0 && inti8 < -static_cast<std::int64_t>(m)) {
    errmes = "E-IntI8 is too small";
    termination::error_stop("KQI8ToI4", errmes.view(), termination::prog_err_id);
    return;
  }
  inti4 = static_cast<std::int32_t>(inti8);
}

void intprod(std::int32_t numint, FArrayView<const std::int32_t, 1> intarray, std::int32_t& intproduct,
             ErrorText&) {
  Frame frame("INTPROD");
  intproduct = 1;
  for (std::int32_t k = 1; k <= numint; ++k) intproduct = wrap_mul(intproduct, intarray(k));
}

void inttot(std::int32_t, std::int32_t n, FArrayView<const std::int32_t, 1> intarr, std::int32_t& total,
            ErrorText& errmes) {
  total = 0;
  tstlei(0, n, "E 1 110", errmes);
  if (n < 0) return;
  for (std::int32_t k = 1; k <= n; ++k) total = wrap(static_cast<std::int64_t>(total) + intarr(k));
}

void kqtoobigtoa(std::int64_t totalsizebytes, std::string_view, bool& sizetoobig, std::int64_t& maxsizeallowed,
                 ErrorText&) {
  Frame frame("KQTooBigToA");
  sizetoobig = false;
  maxsizeallowed = 0;
  const FixedText<6> code(machine_facts::kqccmp());
  if (code == "LF95" || code == "IF32" || code == "GF32") {
    constexpr std::int64_t kLimit = 1800000000;
    maxsizeallowed = kLimit;
    sizetoobig = totalsizebytes > kLimit;
  }
}
