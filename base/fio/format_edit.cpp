// Editing of one value into the characters of one field (I, F, E, ES, EN, D, G, L, A), as GNU Fortran does.
//
// Reals are rounded to nearest from their exact binary value, a tie going to the even digit
// (std::to_chars gives exact, correctly rounded decimal digits, as the C library's printf does
// under GNU Fortran).
#include "base/fio/format_edit.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>

namespace fio::fmt {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

std::string right_justify(std::string text, int w) {
  if (w <= 0 || static_cast<int>(text.size()) >= w) return text;
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Decimal digits of a positive finite value rounded to n >= 1 significant digits: the value is
// 0.D x 10^exp10. A rounding that carries into a new digit shows in exp10 ("1000", one more).
struct Digits {
  std::string d;
  int exp10 = 0;
};

Digits significant(double ax, int n) {
  std::string buf(static_cast<std::size_t>(n) + 40, '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::scientific, n - 1);
  Digits out;
  const char* p = buf.data();
  for (; p < r.ptr && *p != 'e'; ++p)
    if (*p != '.') out.d += *p;
  out.exp10 = std::atoi(p + 1) + 1;
  return out;
}

// The exact decimal exponent s of a positive finite value: 10^s <= ax < 10^(s+1).
int exact_exponent(double ax) {
  Digits g = significant(ax, 17);
  if (g.d.find_first_not_of('0', 1) == std::string::npos) {
    // Possibly rounded up to a power of ten: a double's exact expansion has fewer than 800
    // significant digits, so this rounding is exact.
    g = significant(ax, 800);
  }
  return g.exp10 - 1;
}

// Digits of |v| x 10^k rounded to d decimals, as one string A with |v| x 10^k ~ A x 10^-d.
std::string scaled_fixed(double ax, int d, int k) {
  const int p = d + k;
  if (p >= 0) {
    std::string buf(static_cast<std::size_t>(p) + 340, '\0');
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, p);
    std::string a;
    for (const char* c = buf.data(); c < r.ptr; ++c)
      if (*c != '.') a += *c;
    return a;
  }
  // Rounding to a multiple of 10^q, q = -p > 0, left of the decimal point: from the exact integer
  // digits and whether a fraction remains.
  const double ip = std::trunc(ax);
  const bool fraction = ax != ip;
  std::string buf(340, '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), ip, std::chars_format::fixed, 0);
  const std::string s(buf.data(), r.ptr);
  const int q = -p;
  const int keep = static_cast<int>(s.size()) - q;
  if (keep < 0) return "0";
  std::string head = s.substr(0, static_cast<std::size_t>(keep));
  const std::string tail = s.substr(static_cast<std::size_t>(keep));
  bool up = tail[0] > '5';
  if (tail[0] == '5') {
    const bool more = fraction || tail.find_first_not_of('0', 1) != std::string::npos;
    up = more || (!head.empty() && (head.back() - '0') % 2 == 1);
  }
  if (head.empty()) head.push_back('0');
  if (up) {
    int i = static_cast<int>(head.size()) - 1;
    while (i >= 0 && head[static_cast<std::size_t>(i)] == '9') head[static_cast<std::size_t>(i--)] = '0';
    if (i < 0)
      head.insert(head.begin(), '1');
    else
      ++head[static_cast<std::size_t>(i)];
  }
  return head;
}

char sign_char(double v, bool plus) { return std::signbit(v) ? '-' : (plus ? '+' : '\0'); }

// The fixed-point text: sign, integer digits (without leading zeros, empty below 1), ".", the
// decimals. The zero before the point is written only when it fits (and always when no other
// digit would be written); with w = 0 only when zero_at_w0 is set.
std::string fixed_text(char sign, std::string_view int_digits, std::string_view frac, int w, bool zero_at_w0) {
  const bool need_zero = int_digits.empty() && frac.empty();
  std::string out;
  if (sign) out += sign;
  const std::size_t len = out.size() + int_digits.size() + 1 + frac.size();
  bool zero = need_zero;
  if (w == 0) {
    zero = zero || (int_digits.empty() && zero_at_w0);
  } else {
    if (static_cast<int>(len + (need_zero ? 1 : 0)) > w) return stars(w);
    if (int_digits.empty() && static_cast<int>(len) + 1 <= w) zero = true;
  }
  if (zero) out += '0';
  out += int_digits;
  out += '.';
  out += frac;
  return right_justify(out, w);
}

// The exponent part: letter, sign and digits. e < 0: two digits, or three without the letter;
// e = 0 or w = 0: as few digits as needed. Empty with ok = false when the exponent does not fit.
std::string exponent_text(int exp, int e, int w, char letter, bool& ok) {
  ok = true;
  const int ae = std::abs(exp);
  const std::string digits = std::to_string(ae);
  const char sign = exp < 0 ? '-' : '+';
  if (e > 0) {
    if (static_cast<int>(digits.size()) > e) {
      ok = false;
      return {};
    }
    return std::string(1, letter) + sign + std::string(static_cast<std::size_t>(e) - digits.size(), '0') + digits;
  }
  if (e == 0 || w == 0) return std::string(1, letter) + sign + digits;
  if (ae <= 99) return std::string(1, letter) + sign + (ae < 10 ? "0" : "") + digits;
  if (ae <= 999) return std::string(1, sign) + digits;
  ok = false;
  return {};
}

// Assembles sign, mantissa (before and after the point) and exponent in w characters. The zero
// before the point (when before is empty) is written when it fits, and always with w = 0.
std::string exponent_field(char sign, std::string_view before, std::string_view after, int exp, const RealEdit& ed,
                           char letter) {
  std::string expo;
  if (ed.w == 0 && exp == 0) {
    // GNU Fortran leaves out a zero exponent in the fewest-characters forms (E0.d, ES0.d, ...).
  } else {
    bool ok = true;
    expo = exponent_text(exp, ed.e, ed.w, letter, ok);
    if (!ok) return stars(ed.w);
  }
  std::string out;
  if (sign) out += sign;
  const std::size_t len = out.size() + before.size() + 1 + after.size() + expo.size();
  bool zero = false;
  if (before.empty()) {
    if (ed.w == 0)
      zero = true;
    else if (static_cast<int>(len) + 1 <= ed.w)
      zero = true;
  }
  if (ed.w > 0 && static_cast<int>(len) > ed.w) return stars(ed.w);
  if (zero) out += '0';
  out += before;
  out += '.';
  out += after;
  out += expo;
  return right_justify(out, ed.w);
}

// Infinity and NaN in w characters (w = 0: the short forms).
std::string inf_nan(double v, int w, bool plus) {
  if (std::isnan(v)) {
    if (w == 0) return "NaN";
    return w < 3 ? stars(w) : right_justify("NaN", w);
  }
  const bool neg = std::signbit(v);
  if (w == 0) return neg ? "-Inf" : (plus ? "+Inf" : "Inf");
  if (neg) {
    if (w < 4) return stars(w);
    return right_justify(w < 9 ? "-Inf" : "-Infinity", w);
  }
  if (w < 3) return stars(w);
  if (plus) {
    if (w == 3) return "Inf";
    return right_justify(w < 9 ? "+Inf" : "+Infinity", w);
  }
  return right_justify(w < 8 ? "Inf" : "Infinity", w);
}

std::string edit_f(double v, const RealEdit& ed) {
  const char sign = sign_char(v, ed.plus);
  std::string a = scaled_fixed(std::fabs(v), ed.d, ed.k);
  const std::size_t d = static_cast<std::size_t>(ed.d);
  if (a.size() < d) a.insert(0, d - a.size(), '0');
  std::string int_digits = a.substr(0, a.size() - d);
  const std::size_t nz = int_digits.find_first_not_of('0');
  int_digits = nz == std::string::npos ? std::string() : int_digits.substr(nz);
  return fixed_text(sign, int_digits, std::string_view(a).substr(a.size() - d), ed.w, false);
}

// Ew.dEe and Dw.d under the scale factor k; nothing when k does not suit d.
std::optional<std::string> edit_e(double v, const RealEdit& ed, char letter) {
  if (!scale_fits(ed.k, ed.d)) return std::nullopt;
  const char sign = sign_char(v, ed.plus);
  const int k = ed.k;
  const int n = k > 0 ? ed.d + 1 : ed.d + k;  // significant digits written
  Digits g;
  if (v == 0) {
    g.d.assign(static_cast<std::size_t>(n), '0');
    g.exp10 = k;  // a zero's exponent is written as 0
  } else {
    g = significant(std::fabs(v), n);
  }
  const int exp = g.exp10 - k;
  if (k > 0) {
    return exponent_field(sign, std::string_view(g.d).substr(0, static_cast<std::size_t>(k)),
                          std::string_view(g.d).substr(static_cast<std::size_t>(k)), exp, ed, letter);
  }
  const std::string after = std::string(static_cast<std::size_t>(-k), '0') + g.d;
  return exponent_field(sign, {}, after, exp, ed, letter);
}

// ESw.dEe: one nonzero digit before the point.
std::string edit_es(double v, const RealEdit& ed) {
  const char sign = sign_char(v, ed.plus);
  Digits g;
  if (v == 0) {
    g.d.assign(static_cast<std::size_t>(ed.d) + 1, '0');
    g.exp10 = 1;
  } else {
    g = significant(std::fabs(v), ed.d + 1);
  }
  return exponent_field(sign, std::string_view(g.d).substr(0, 1), std::string_view(g.d).substr(1), g.exp10 - 1, ed,
                        'E');
}

// ENw.dEe: an exponent divisible by 3 and 1 to 3 digits before the point.
std::string edit_en(double v, const RealEdit& ed) {
  const char sign = sign_char(v, ed.plus);
  if (v == 0) {
    const std::string after(static_cast<std::size_t>(ed.d), '0');
    return exponent_field(sign, "0", after, 0, ed, 'E');
  }
  const double ax = std::fabs(v);
  int s = exact_exponent(ax);
  auto lead = [](int s10) { return ((s10 % 3) + 3) % 3 + 1; };
  Digits g = significant(ax, lead(s) + ed.d);
  if (g.exp10 - 1 != s) {  // rounded up to the next power of ten: 1 and zeros
    s = g.exp10 - 1;
    g.d.assign(static_cast<std::size_t>(lead(s) + ed.d), '0');
    g.d[0] = '1';
  }
  const std::size_t before = static_cast<std::size_t>(lead(s));
  return exponent_field(sign, std::string_view(g.d).substr(0, before), std::string_view(g.d).substr(before),
                        s - static_cast<int>(before) + 1, ed, 'E');
}

// 10^e in the precision of T as GNU Fortran's G editing computes it: a negative power rounded
// once, a positive one by repeated multiplication by 10 (each product rounded), which falls
// below the nearest value from 10^23 on in double precision.
template <class T>
T power_of_ten(int e) {
  if (e >= 0) {
    T p = 1;
    for (int i = 0; i < e && std::isfinite(p); ++i) p = static_cast<T>(p * 10);
    return p;
  }
  const std::string text = "1e" + std::to_string(e);
  if constexpr (std::is_same_v<T, float>)
    return std::strtof(text.c_str(), nullptr);
  else
    return std::strtod(text.c_str(), nullptr);
}

// The range of Gw.d for a positive finite value: the number s of integer digits of the fixed
// form (0 to d), or -1 for the exponent form. GNU Fortran compares the value with boundaries
// that it computes in the value's own precision (a 4-byte real as a 4-byte real), each
// operation rounded: below 0.1 - 0.5 x 10^(-d-1) and from 10^d - 0.5 on the exponent form,
// else the least s with the value below (1 - 0.5 x 10^-d) x 10^s. Near a power of ten this
// differs from a comparison of the exact value with the decimal boundaries.
template <class T>
int g_range(T x, int d) {
  const T half = 0.5;
  if (x < static_cast<T>(power_of_ten<T>(-1) - static_cast<T>(half * power_of_ten<T>(-1 - d)))) return -1;
  if (x >= static_cast<T>(power_of_ten<T>(d) - half)) return -1;
  const T below_one = static_cast<T>(1) - static_cast<T>(half * power_of_ten<T>(-d));
  // Every boundary below 10^(s0-1) <= x lies under x: start the search next to it.
  int s = std::max(exact_exponent(static_cast<double>(x)), 0);
  while (s < d && x >= static_cast<T>(below_one * power_of_ten<T>(s))) ++s;
  return s;
}

// Gw.dEe for a real: the fixed form with s integer digits (g_range) and d - s decimals, rounded
// from the exact value, in w - n characters and n blanks (n = e + 2, or 4); otherwise kPEw.dEe
// (d = 0 always takes the exponent form). With d_total set, the exponent form keeps d
// significant digits when k > 0 (list-directed output, and G0 with its own digits).
std::optional<std::string> edit_g(double v, bool single, const RealEdit& ed, bool d_total) {
  const char sign = sign_char(v, ed.plus);
  const int n_blanks = ed.w == 0 ? 0 : (ed.e > 0 ? ed.e + 2 : 4);
  const int fw = ed.w == 0 ? 0 : ed.w - n_blanks;
  auto fixed = [&](std::string_view int_digits, std::string_view frac) {
    if (ed.w > 0 && fw <= 0) return stars(ed.w);
    std::string f = fixed_text(sign, int_digits, frac, fw, true);
    if (f[0] == '*') return stars(ed.w);
    return f + std::string(static_cast<std::size_t>(n_blanks), ' ');
  };
  if (ed.d > 0) {
    if (v == 0) return fixed({}, std::string(static_cast<std::size_t>(ed.d - 1), '0'));
    const double ax = std::fabs(v);
    const int s = single ? g_range(static_cast<float>(ax), ed.d) : g_range(ax, ed.d);
    if (s >= 0) {
      const std::size_t decimals = static_cast<std::size_t>(ed.d - s);
      std::string a = scaled_fixed(ax, ed.d - s, 0);
      if (a.size() < decimals) a.insert(0, decimals - a.size(), '0');
      std::string int_digits = a.substr(0, a.size() - decimals);
      const std::size_t nz = int_digits.find_first_not_of('0');
      int_digits = nz == std::string::npos ? std::string() : int_digits.substr(nz);
      return fixed(int_digits, std::string_view(a).substr(a.size() - decimals));
    }
  }
  RealEdit as_e = ed;
  if (d_total && ed.k > 0) as_e.d = ed.d - 1;
  return edit_e(v, as_e, 'E');
}

}  // namespace

bool scale_fits(int k, int d) { return -d < k && k < d + 2; }

std::string edit_integer(std::int64_t value, int w, int m, bool plus) {
  const bool neg = value < 0;
  const std::uint64_t mag = neg ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = (mag == 0 && m == 0) ? std::string() : std::to_string(mag);
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  if (digits.empty()) return std::string(static_cast<std::size_t>(w > 0 ? w : 1), ' ');  // Iw.0 of zero
  std::string out;
  if (neg)
    out += '-';
  else if (plus)
    out += '+';
  out += digits;
  if (w > 0 && static_cast<int>(out.size()) > w) return stars(w);
  return right_justify(out, w);
}

std::optional<std::string> edit_real(double value, bool single, const RealEdit& edit) {
  if (!std::isfinite(value)) return inf_nan(value, edit.w, edit.plus);
  switch (edit.code) {
    case 'F':
      return edit_f(value, edit);
    case 'E':
      return edit_e(value, edit, 'E');
    case 'D':
      return edit_e(value, edit, 'D');
    case 'S':
      return edit_es(value, edit);
    case 'N':
      return edit_en(value, edit);
    default: {
      RealEdit g = edit;
      const bool own_digits = g.w == 0 && g.d <= 0;  // G0 and G0.0: the processor's digits
      if (own_digits) g.d = single ? 9 : 17;
      return edit_g(value, single, g, own_digits);
    }
  }
}

std::string list_directed_real(double value, bool single) {
  RealEdit g;
  g.w = single ? 16 : 25;
  g.d = single ? 9 : 17;
  g.e = single ? 2 : 3;
  g.k = 1;
  if (!std::isfinite(value)) return inf_nan(value, g.w, false);
  return *edit_g(value, single, g, true);
}

std::string edit_logical(bool value, int w) { return right_justify(value ? "T" : "F", w); }

std::string edit_character(std::string_view value, int w) {
  if (w < 0 || static_cast<int>(value.size()) == w) return std::string(value);
  if (static_cast<int>(value.size()) > w) return std::string(value.substr(0, static_cast<std::size_t>(w)));
  return right_justify(std::string(value), w);
}

}  // namespace fio::fmt
