// FixedText<N>: a blank-padded text of exactly N characters, as the run-time library holds text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

// Length without trailing blanks of any text; the blanks are passed over eight at a time, so that a
// short word in a long blank-padded buffer costs a few steps.
inline std::size_t len_trim(std::string_view s) {
  constexpr std::uint64_t blanks = 0x2020202020202020ULL;
  std::size_t n = s.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + n - 8, 8);
    if (w != blanks) break;
    n -= 8;
  }
  while (n > 0 && s[n - 1] == ' ') --n;
  return n;
}

// Text of exactly N characters. Assignment pads with blanks or cuts; == ignores trailing blanks.
// Positions are 1-based, as in the routine descriptions.
template <std::size_t N>
class FixedText {
 public:
  static constexpr std::size_t capacity = N;

  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view s) { assign(s); }  // NOLINT: implicit from text, as assignment
  FixedText(const char* s) { assign(std::string_view(s)); }
  FixedText(const std::string& s) { assign(std::string_view(s)); }
  template <std::size_t M>
  FixedText(const FixedText<M>& other) { assign(other.view()); }

  FixedText& operator=(std::string_view s) { assign(s); return *this; }
  FixedText& operator=(const char* s) { assign(std::string_view(s)); return *this; }
  FixedText& operator=(const std::string& s) { assign(std::string_view(s)); return *this; }
  template <std::size_t M>
  FixedText& operator=(const FixedText<M>& other) { assign(other.view()); return *this; }

  // Copies s, blank-padded to N or cut to its first N characters.
  void assign(std::string_view s) {
    const std::size_t n = std::min(s.size(), N);
    std::copy_n(s.data(), n, chars_.begin());
    std::fill(chars_.begin() + n, chars_.end(), ' ');
  }
  void clear() { chars_.fill(' '); }

  // All N characters.
  std::string_view view() const { return std::string_view(chars_.data(), N); }
  operator std::string_view() const { return view(); }  // NOLINT: passes as text with its length
  // Without trailing blanks.
  std::string_view trimmed() const { return view().substr(0, len_trim()); }
  std::string str() const { return std::string(view()); }
  std::string trim_str() const { return std::string(trimmed()); }

  // Length without trailing blanks (0 when all blank).
  std::size_t len_trim() const { return ::len_trim(view()); }
  bool blank() const { return len_trim() == 0; }
  static constexpr std::size_t size() { return N; }

  // 1-based character access.
  char operator()(std::size_t i) const { return chars_[i - 1]; }
  char& operator()(std::size_t i) { return chars_[i - 1]; }
  // Characters i to j (1-based, inclusive), clipped to the text.
  std::string_view sub(std::size_t i, std::size_t j) const {
    if (i < 1) i = 1;
    if (j > N) j = N;
    if (j < i) return {};
    return view().substr(i - 1, j - i + 1);
  }
  // Writes s over positions i.. (1-based), cut at the end of the text; the rest is unchanged.
  void put(std::size_t i, std::string_view s) {
    for (std::size_t k = 0; k < s.size() && i + k <= N; ++k) chars_[i + k - 1] = s[k];
  }

  char* data() { return chars_.data(); }
  const char* data() const { return chars_.data(); }

 private:
  std::array<char, N> chars_;
};

// Trailing blanks of either side are ignored, the common rule for fixed-length text.
inline bool text_equal(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
  };
  return trim(a) == trim(b);
}

template <std::size_t N, std::size_t M>
bool operator==(const FixedText<N>& a, const FixedText<M>& b) { return text_equal(a.view(), b.view()); }
template <std::size_t N>
bool operator==(const FixedText<N>& a, std::string_view b) { return text_equal(a.view(), b); }
template <std::size_t N>
bool operator==(const FixedText<N>& a, const char* b) { return text_equal(a.view(), b); }

inline std::string_view trim_right(std::string_view s) { return s.substr(0, len_trim(s)); }

// Fills a caller's text field: the characters of src, cut at the field's end or blank-padded to it.
inline void assign_text(std::span<char> dst, std::string_view src) {
  const std::size_t n = std::min(dst.size(), src.size());
  std::copy_n(src.data(), n, dst.begin());
  std::fill(dst.begin() + static_cast<std::ptrdiff_t>(n), dst.end(), ' ');
}

// Joins texts by appending (keeps GCC 12's false -Wrestrict on string + string out of the way).
template <typename... P>
std::string cat_text(const P&... pieces) {
  std::string out;
  (out.append(std::string_view(pieces)), ...);
  return out;
}
