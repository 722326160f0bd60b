// Common-stem ranges of element lists: «c1 - c10», «y01 - y12».
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The range FIRST - LAST (FIRST already written): on success MESSAGE is empty and the names after
// FIRST up to and including LAST are name(from) .. name(to); otherwise MESSAGE says why the range
// was refused (HINT a second line for digits that do not match), and SYNTAX marks a refusal that
// is a syntax error (more than 9 digits) rather than a semantic one.
struct ElementRange {
  std::string stem;
  std::int64_t from = 0, to = -1;
  std::size_t width = 0;  // digits of every name, zero-padded; 0 for plain numbers
  std::string message;
  std::string hint;
  bool syntax = false;
  // The stem followed by V's digits.
  std::string name(std::int64_t v) const;
  std::int64_t count() const { return to >= from ? to - from + 1 : 0; }
};
ElementRange expand_element_range(std::string_view first, std::string_view last);

// Digits in a range's numbers, an intertemporal index and a set size are limited to this many.
inline constexpr std::size_t max_number_digits = 9;
