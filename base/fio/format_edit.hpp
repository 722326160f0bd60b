// Editing of one value into the characters of one field (I, F, E, ES, EN, D, G, L, A), as GNU Fortran does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fio::fmt {

// The real edit descriptor used for one value; absent numbers are -1.
struct RealEdit {
  char code = 'G';  // 'F', 'E', 'S' (ES), 'N' (EN), 'D', 'G'
  int w = 0;        // field width; 0 asks for the fewest characters (F0.d, E0.d, G0 ...)
  int d = -1;       // digits after the point (G: significant digits); -1 only for G0
  int e = -1;       // exponent digits of Ee; -1 when not given
  int k = 0;        // scale factor (kP)
  bool plus = false;  // SP in force: "+" before non-negative values
};

// True when the scale factor k suits Ew.d / Dw.d (and the exponent form of Gw.d): -d < k < d + 2.
bool scale_fits(int k, int d);

// Iw.m (m < 0 when absent; w = 0 for I0): the integer right-justified in w characters with at
// least m digits, or w asterisks when it does not fit.
std::string edit_integer(std::int64_t value, int w, int m, bool plus);

// A real value under F, E, ES, EN, D or G. single selects the default significant digits of G0
// (9 for a 4-byte real, 17 for an 8-byte one); the value itself is edited exactly as given.
// Nothing when the scale factor does not suit an exponent form that the value needs (scale_fits).
std::optional<std::string> edit_real(double value, bool single, const RealEdit& edit);

// The field of a real in list-directed output (without the blank that separates items):
// 16 characters for a 4-byte real, 25 for an 8-byte one.
std::string list_directed_real(double value, bool single);

// Lw (w <= 0 counts as 1): "T" or "F" right-justified.
std::string edit_logical(bool value, int w);

// A (w < 0) or Aw: the text itself, or right-justified in w, or its first w characters.
std::string edit_character(std::string_view value, int w);

}  // namespace fio::fmt
