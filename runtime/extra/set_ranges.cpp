// Expansion of common-stem element ranges: the stem, the digit strings, their match and the names.
#include "runtime/extra/set_ranges.hpp"

#include <algorithm>
#include <cstdint>

#include "base/core/fixed_text.hpp"

namespace {
// Splits two element names into a shared stem and two numbers, so that the caller can generate the
// names after the first one up to the last. The common prefix gives the stem once its trailing
// digits are handed back to the numbers. Nothing is reported here: a refusal comes back as text in
// the result, and the caller chooses how to report it.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
std::int64_t value_of(std::string_view digits) {
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}
}  // namespace

ElementRange expand_element_range(std::string_view a, std::string_view b) {
  ElementRange r;
  std::size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  if (common == 0) {
    r.message = " Element names before and after this have no common stem.";
    return r;
  }
  // Digits at the end of the common prefix belong to the numbers: c10 and c12 share "c1", yet the
  // stem must be "c" so that 10 and 12 are compared.
  std::size_t stem_len = common;
  while (stem_len > 0 && is_digit(a[stem_len - 1])) --stem_len;
  const std::string_view stem = a.substr(0, stem_len);
  const std::string_view da = a.substr(stem_len), db = b.substr(stem_len);
  if (da.empty() || db.empty()) {
    r.message = " Expected at least one digit after common stem in names before and after this.";
    return r;
  }
  if (!std::all_of(da.begin(), da.end(), is_digit) || !std::all_of(db.begin(), db.end(), is_digit)) {
    r.message = " Expected digits only after common stem in names before and after this.";
    return r;
  }
  // This has to come before value_of, which does not check for overflow.
  if (da.size() > max_number_digits || db.size() > max_number_digits) {
    r.message = " Numbers in a range of set elements are restricted to 9 digits.";
    r.syntax = true;
    return r;
  }
  const std::int64_t va = value_of(da), vb = value_of(db);
  if (va >= vb) {
    r.message = " After the common stem, expected first integer to be less than the second.";
    return r;
  }
  // Unequal lengths are accepted only without leading zeros: c8 - c11 passes and c08 - c011 does
  // not. A lone 0 may start a range, as in c0 - c10.
  if (db.size() < da.size() || (da.size() < db.size() && ((da[0] == '0' && da.size() > 1) || db[0] == '0'))) {
    r.message = " Digits before and after the common stem do not match.";
    const std::string sa = std::to_string(va), sb = std::to_string(vb);
    std::string hint = cat_text("   Expected '", stem, sa, " - ", stem, sb, "'");
    if (sa.size() < sb.size())
      hint += cat_text(" or '", stem, std::string(sb.size() - sa.size(), '0'), sa, " - ", stem, sb, "'");
    hint = hint.substr(0, 75);
    r.hint = std::string(trim_right(hint));
    return r;
  }
  r.stem = std::string(stem);
  r.from = va + 1;
  r.to = vb;
  r.width = da.size() == db.size() ? da.size() : 0;
  return r;
}

std::string ElementRange::name(std::int64_t v) const {
  std::string digits = std::to_string(v);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return stem + digits;
}
