// Floating-point exception flags through <cfenv>, and the xorshift128+ generator.
#include "base/numbers/kq_ieee.hpp"

#include <cfenv>
#include <chrono>
#include <memory>
#include <string>

namespace m_ieee {

void testflag() {
  // One reading of the status for the three flags.
  const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
  flags[1] = (raised & FE_OVERFLOW) != 0;
  flags[2] = (raised & FE_DIVBYZERO) != 0;
  flags[3] = (raised & FE_INVALID) != 0;
}

void reset_ieee() { std::feclearexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID); }

}  // namespace m_ieee

namespace nd_random_number {

namespace {
// Two's-complement arithmetic on the 64-bit patterns: wrap-around, logical right shift.
std::uint64_t u(std::int64_t v) { return static_cast<std::uint64_t>(v); }
std::int64_t i(std::uint64_t v) { return static_cast<std::int64_t>(v); }
// |v|; the most negative value has no positive absolute value and stays as it is.
std::int64_t abs_wrap(std::uint64_t v) { return i(static_cast<std::int64_t>(v) < 0 ? ~v + 1 : v); }
std::int64_t add(std::int64_t a, std::int64_t b) { return i(u(a) + u(b)); }
}  // namespace

void seed_random() {
  auto block = std::make_unique<std::int64_t>(0);
  const auto p = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(block.get()));
  const std::int64_t c = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::uint64_t x = u(p) << 32;
  const std::uint64_t t = x ^ (x << 23);
  s[2] = abs_wrap(t ^ u(c) ^ (t >> 17) ^ (u(c) >> 26));
  s[1] = i(u(abs_wrap(u(add(s[2], c)))) ^ u(c));
}

std::int64_t next_random_i8() {
  const std::uint64_t x = u(s[1]);
  const std::uint64_t y = u(s[2]);
  s[1] = i(y);
  const std::uint64_t t = x ^ (x << 23);
  s[2] = abs_wrap(t ^ y ^ (t >> 17) ^ (y >> 26));
  return abs_wrap(u(add(s[2], i(y))));
}

FixedText<19> random_str_ch19() {
  const std::int64_t v = next_random_i8();
  std::string digits = std::to_string(v < 0 ? 0 : v);  // the one value without a positive absolute value gives zeros
  if (digits.size() < 19) digits.insert(0, 19 - digits.size(), '0');
  return FixedText<19>(digits);
}

void reset_for_tests() {
  s = {};
  m_ieee::flags = {};
}

}  // namespace nd_random_number
