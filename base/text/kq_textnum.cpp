// Text to numbers and numbers to text: free-form and strict reads, the repeat form, integer digits,
// reals with fixed decimals and the writers of lines of numbers.
#include "base/text/kq_textnum.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"

using kq_callinfo::Frame;

namespace {

// One item of list-directed input read from the text: 0 on success or a null value (target
// unchanged), negative at the end of the text, positive when the item is no value of that type.
template <typename T>
int read_one(std::string_view text, T& value) {
  const fio::InItem item = &value;
  return fio::read_list(text, std::span<const fio::InItem>(&item, 1));
}

// A text that is not an integer at all ends the run with the read-error report.
void integer_read_failure(std::string_view routine, std::string_view text, int status, ErrorText& errmes) {
  errmes = "E-Cannot read an integer from \"" + std::string(trim_right(text)) + "\"";
  termination::error_stop(routine, errmes.view(),
                          status < 0 ? termination::end_in_read_err_id : termination::read_err_id, status);
}

// The characters of s up to its last non-blank one, at least one.
std::string_view upto_last(std::string_view s) {
  return s.substr(0, std::min<std::size_t>(std::max<std::size_t>(len_trim(s), 1), s.size()));
}

}  // namespace

namespace {
// Reads the text as one integer item; false when the run was not ended but the text is no integer.
bool read_integer(std::string_view routine, std::string_view text, std::int64_t& v, ErrorText& errmes) {
  v = 0;
  const int status = read_one(text, v);
  if (status == 0) return true;
  integer_read_failure(routine, text, status, errmes);
  return false;
}
}  // namespace

void kqchti(std::string_view char1, std::int32_t& int1, ErrorText& errmes) {
  std::int64_t v = 0;
  if (!read_integer("KQCHTI", char1, v, errmes)) return;
  // Mended: a value outside the 4-byte range is an error, never cut to its low 32 bits.
  if (v > std::numeric_limits<std::int32_t>::max() || v < std::numeric_limits<std::int32_t>::min()) {
    int1 = -1;
    errmes = "E-Integer is outside the 4-byte range";
    peretm("KQCHTI", errmes.view());
    return;
  }
  int1 = static_cast<std::int32_t>(v);
  if (int1 < 0) {
    errmes = "E-Character is not a digit";
    peretm("KQCHTI", errmes.view());
  }
}

void kqchti8(std::string_view char1, std::int64_t& int8, ErrorText& errmes) {
  std::int64_t v = 0;
  if (!read_integer("KQCHTI8", char1, v, errmes)) return;
  int8 = v;
  if (int8 < 0) {
    errmes = "E-Character is not a digit";
    peretm("KQCHTI8", errmes.view());
  }
}

namespace {
// Two reads with different presets tell "no value" from a value. A NaN or an infinity (also a value
// beyond the type's range) is no number here.
template <typename T>
void read_real_twice(std::string_view ch, bool& isok, T& value) {
  T v1 = 1;
  const int s1 = read_one(ch, v1);
  T v2 = 2;
  const int s2 = read_one(ch, v2);
  (void)s1;
  value = v2;
  if (v1 == T(1) && v2 == T(2)) {
    isok = false;
    return;
  }
  isok = s2 == 0 && std::isfinite(v2);
}
}  // namespace

void kqchtr(std::string_view ch, bool& isok, float& value, ErrorText&) { read_real_twice(ch, isok, value); }
void kqchtdbl(std::string_view ch, bool& isok, double& value, ErrorText&) { read_real_twice(ch, isok, value); }

bool kq_read_drops_text(std::string_view ch) {
  const std::size_t end = ch.find_first_of(",/");
  return end != std::string_view::npos && ch.find_first_not_of(' ', end + 1) != std::string_view::npos;
}

void kqchtr_whole(std::string_view ch, bool& isok, float& value, ErrorText& errmes) {
  kqchtr(ch, isok, value, errmes);
  isok = isok && !kq_read_drops_text(ch);
}

void kqctip2(std::string_view chstr, bool& alldigits, bool& okbuttoolarge, std::span<char> mess, std::int32_t& value,
             ErrorText& errmes) {
  Frame frame("KQCTIP2");
  okbuttoolarge = false;
  value = -1;
  assign_text(mess, "");
  const std::string_view digits = upto_last(chstr);
  alldigits = false;
  if (digits.empty()) {
    assign_text(mess, "found   which is not a digit");
    return;
  }
  for (char c : digits) {
    if (c < '0' || c > '9') {
      char text[] = "found ? which is not a digit";
      text[6] = c;
      assign_text(mess, std::string_view(text, sizeof text - 1));
      return;
    }
  }
  alldigits = true;
  if (digits.size() < 10) {
    // Fewer than ten digits always fit: their value directly, as the list-directed read gives it.
    value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return;
  }
  const std::string_view maxint = machine_facts::kqbnfc("max int");
  double maxreal = 0;
  if (read_one(maxint, maxreal) != 0) {
    errmes = "E-Error converting MaxInt to real";
    termination::error_stop("KQCTIP2", errmes.view(), termination::prog_err_id);
    return;
  }
  // Exact comparison with the largest integer on the digits themselves (leading zeros count for
  // the length only).
  std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  const std::string_view m = trim_right(maxint);
  const bool larger = significant.size() > m.size() || (significant.size() == m.size() && significant > m);
  if (larger) {
    okbuttoolarge = true;
    assign_text(mess, "largest integer allowed is " + std::string(m));
    return;
  }
  kqchti(digits, value, errmes);
}

void kqctip(std::string_view chstr, bool& isint, std::int32_t& value, ErrorText& errmes) {
  // A text with a character other than a digit (trailing blanks aside), or of fewer than ten digits,
  // cannot fail: answered at once when the run does not time the two frames, which nothing else sees.
  if (!kq_callinfo::frame_timed(1)) {
    const std::string_view digits = upto_last(chstr);
    const bool alldigits =
        !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!alldigits || digits.size() < 10) {
      isint = alldigits;
      value = alldigits ? 0 : -1;
      if (alldigits)
        for (char c : digits) value = value * 10 + (c - '0');
      return;
    }
  }
  Frame frame("KQCTIP");
  bool alldigits = false;
  bool toolarge = false;
  FixedText<128> mess;
  kqctip2(chstr, alldigits, toolarge, text_out(mess), value, errmes);
  isint = alldigits && !toolarge;
  if (!isint) value = -1;
}

void kqcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, ErrorText& errmes) {
  Frame frame("KQCTI8P");
  inti8 = 0;
  isinti8 = false;
  bool all = false;
  kqalldg(chstr, all, errmes);
  if (!all) return;
  // Digits beyond the 8-byte range are no count: the read below would end the run as a failed read
  // of the terminal (unit 0), far from the text at fault.
  const std::string_view digits = upto_last(chstr);
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  constexpr std::string_view most = "9223372036854775807";
  if (significant.size() > most.size() || (significant.size() == most.size() && significant > most)) return;
  kqchti8(chstr, inti8, errmes);
  isinti8 = true;
}

void kqctai(std::string_view chstr, bool& isint, std::int32_t& value, ErrorText& errmes) {
  Frame frame("KQCTAI");
  if (chstr.empty() || chstr[0] != '-') {
    kqctip(chstr, isint, value, errmes);
    return;
  }
  if (len_trim(chstr) == 1) {
    isint = false;
    return;
  }
  kqctip(chstr.substr(1), isint, value, errmes);
  if (isint) value = -value;
}

void kqalldg(std::string_view thisstring, bool& arealldigits, ErrorText& errmes) {
  Frame frame("KQALLDG");
  arealldigits = false;
  if (thisstring.empty()) return;
  for (char c : upto_last(thisstring)) {
    kqisdg(c, arealldigits, errmes);
    if (!arealldigits) return;
  }
}

void kqctmrdi(std::string_view charst, bool needsingle, bool needinteger, bool& isok, std::int64_t& number,
              float& singlevalue, double& doublevalue, std::int32_t& intvalue, std::span<char> mes,
              std::int32_t& errpos, ErrorText& errmes) {
  Frame frame("KQCTMRDI");
  isok = false;
  const auto t = static_cast<std::int32_t>(std::max<std::size_t>(len_trim(charst), 1));
  const std::size_t star = charst.substr(0, static_cast<std::size_t>(t)).find('*');
  std::int32_t vstart = 1;
  if (star == std::string_view::npos) {
    number = 1;
  } else {
    const auto p = static_cast<std::int32_t>(star) + 1;
    if (p == 1) {
      assign_text(mes, "Expecting a (positive) integer before the \"*\".");
      errpos = 1;
      return;
    }
    if (p == t) {
      assign_text(mes, "Expecting a real number after the \"*\".");
      errpos = t;
      return;
    }
    bool isint8 = false;
    const std::string_view count = charst.substr(0, star);
    kqcti8p(count, isint8, number, errmes);
    if (!isint8) {
      assign_text(mes, "Expecting a (positive) integer before \"*\" but found \"" + std::string(count) + "\".");
      errpos = 1;
      return;
    }
    vstart = p + 1;
  }
  const std::string_view v = charst.substr(static_cast<std::size_t>(vstart - 1), static_cast<std::size_t>(t - vstart + 1));
  bool ok = false;
  std::string what;
  if (needinteger) {
    kqctai(v, ok, intvalue, errmes);
    what = "Expecting an integer but found \"";
  } else if (needsingle) {
    kqchtr(v, ok, singlevalue, errmes);
    what = "Expecting a single precision real number but found \"";
  } else {
    kqchtdbl(v, ok, doublevalue, errmes);
    what = "Expecting a double precision real number but found \"";
  }
  if (!ok) {
    assign_text(mes, what + std::string(v) + "\".");
    errpos = vstart;
    return;
  }
  isok = true;
}

void kqctmr(std::string_view charst, bool& isok, std::int64_t& number, float& value, std::span<char> mes,
            std::int32_t& errpos, ErrorText& errmes) {
  Frame frame("KQCTMR");
  double d = 0;
  std::int32_t i = 0;
  kqctmrdi(charst, true, false, isok, number, value, d, i, mes, errpos, errmes);
}

namespace {

// Digits of a non-negative value (commas between groups of three when asked) into chr; the common
// body of kqpitc and kqpi8tc.
void digits_to_text(std::string_view routine, std::int64_t posint, bool usecomma, std::span<char> chr,
                    std::int32_t& length, ErrorText& errmes) {
  if (posint < 0) {
    errmes = "E-At line __LINE__: Negative integer not allowed in kqpitc";
    termination::error_stop(routine, errmes.view(), termination::prog_err_id);
    return;
  }
  // Digits from the last, in a buffer of room for 19 digits and their 6 commas.
  std::array<char, 32> buf{};
  std::size_t at = buf.size(), ndig = 0;
  std::uint64_t v = static_cast<std::uint64_t>(posint);
  do {
    if (usecomma && ndig > 0 && ndig % 3 == 0) buf[--at] = ',';
    buf[--at] = static_cast<char>('0' + v % 10);
    v /= 10;
    ++ndig;
  } while (v != 0);
  const std::string_view d(buf.data() + at, buf.size() - at);
  length = static_cast<std::int32_t>(d.size());
  assign_text(chr, d);
  if (chr.size() < d.size()) {
    errmes = "E-At line __LINE__: input character string not long enough";
    termination::error_stop(routine, errmes.view(), termination::prog_err_id);
  }
}

}  // namespace

void kqpitc(std::int32_t posint, std::span<char> chr, std::int32_t& length, ErrorText& errmes) {
  digits_to_text("KQPITC", posint, false, chr, length, errmes);
}

void kqpi8tc(std::int64_t posint, bool usecomma, std::span<char> chr, std::int32_t& length, ErrorText& errmes) {
  digits_to_text("KQPI8TC", posint, usecomma, chr, length, errmes);
}

void kqaitc(std::int32_t value, std::span<char> chr, std::int32_t& length, ErrorText& errmes) {
  Frame frame("KQAITC");
  if (value >= 0) {
    kqpitc(value, chr, length, errmes);
    return;
  }
  // The magnitude goes through the digits of kqpitc (widened, so that the smallest value has one).
  if (chr.empty()) {
    digits_to_text("KQPITC", -static_cast<std::int64_t>(value), false, chr, length, errmes);
    return;
  }
  chr[0] = '-';
  digits_to_text("KQPITC", -static_cast<std::int64_t>(value), false, chr.subspan(1), length, errmes);
  length += 1;
}

void rtoch(float real, std::int32_t ndec, std::span<char> chr, ErrorText& errmes) {
  const auto w = static_cast<std::int32_t>(chr.size());
  assign_text(chr, "");
  if (ndec + 2 >= w) {
    errmes = "E-NDEC too large";
    termination::error_stop("RTOCH", errmes.view(), termination::prog_err_id);
    return;
  }
  if (ndec < 0) {
    errmes = "E-NDEC too small";
    termination::error_stop("RTOCH", errmes.view(), termination::prog_err_id);
    return;
  }
  const std::span<char> field = chr.first(static_cast<std::size_t>(w - 1));
  if (real == 0.0f) {
    const std::string zero = "0." + std::string(static_cast<std::size_t>(ndec), '0');
    std::copy(zero.begin(), zero.end(), field.end() - static_cast<std::ptrdiff_t>(zero.size()));
    chr[static_cast<std::size_t>(w - 1)] = '*';
    return;
  }
  const bool fixed = (real > 0.0f && real < 0.95f * std::pow(10.0f, static_cast<float>(w - ndec - 2))) ||
                     (real < 0.0f && -real < 0.95f * std::pow(10.0f, static_cast<float>(w - ndec - 3)));
  const std::string code = std::string(fixed ? "(F" : "(E") + std::to_string(w - 1) + "." + std::to_string(ndec) + ")";
  const fio::OutItem item = real;
  if (fio::write_internal(code, std::span<const fio::OutItem>(&item, 1), field) != 0) {
    std::fill(field.begin(), field.end(), '*');
    field[0] = real > 0.0f ? '+' : '-';
  }
}

void prnumc(std::int32_t number, std::int32_t which, std::int32_t width, std::int32_t& chleft, std::span<char> line,
            bool& isroom, ErrorText& errmes) {
  auto put = [&](std::string_view s) {
    for (std::size_t k = 0; k < s.size(); ++k) {
      const std::int64_t pos = width - chleft + 1 + static_cast<std::int64_t>(k);  // 1-based
      if (pos >= 1 && pos <= static_cast<std::int64_t>(line.size())) line[static_cast<std::size_t>(pos - 1)] = s[k];
    }
  };
  if (which == 1 && chleft < width) {
    if (chleft >= 2) {
      put(", ");
      chleft -= 2;
    } else if (chleft == 1) {
      put(",");
      chleft = 0;
    } else {
      isroom = false;
      return;
    }
  }
  FixedText<80> digits;
  std::int32_t n = 0;
  kqpitc(number, text_out(digits), n, errmes);
  if (n < chleft) {
    put(digits.trimmed());
    chleft -= n;
    isroom = true;
  } else {
    isroom = false;
  }
}

void prdshc(std::int32_t num1, std::int32_t num2, std::int32_t width, std::int32_t& chleft, std::span<char> line,
            bool& isroom, ErrorText& errmes) {
  const auto digits = [](std::int32_t v) { return static_cast<std::int32_t>(std::to_string(v).size()); };
  std::int32_t need = digits(num1) + digits(num2) + 4;
  if (chleft < width) need += 2;
  if (chleft < need) {
    if (chleft > 0 && chleft != width - 1) {
      const std::int32_t pos = width - chleft + 1;
      if (pos >= 1 && pos <= static_cast<std::int32_t>(line.size())) line[static_cast<std::size_t>(pos - 1)] = ',';
      chleft -= 1;
    }
    isroom = false;
    return;
  }
  bool ok = false;
  prnumc(num1, 1, width, chleft, line, ok, errmes);
  if (ok) {
    const std::string_view dash = " - ";
    for (std::size_t k = 0; k < dash.size(); ++k) {
      const std::int32_t pos = width - chleft + 1 + static_cast<std::int32_t>(k);
      if (pos >= 1 && pos <= static_cast<std::int32_t>(line.size())) line[static_cast<std::size_t>(pos - 1)] = dash[k];
    }
    chleft -= 3;
    prnumc(num2, 2, width, chleft, line, ok, errmes);
  }
  if (!ok) {
    errmes = "E-Expected room";
    termination::error_stop("PRDSHC", errmes.view(), termination::prog_err_id);
    return;
  }
  isroom = true;
}

void kqrcst(std::span<char> chstring, std::string_view inchar, std::string_view outchar, ErrorText& errmes) {
  Frame frame("KQRCST");
  if (inchar.size() != 1 || outchar.size() != 1) {
    errmes = "E-Expect InChar and OutChar to be single characters";
    termination::error_stop("KQRCST", errmes.view(), termination::prog_err_id);
    return;
  }
  const std::string_view s(chstring.data(), chstring.size());
  const std::size_t n = std::min<std::size_t>(std::max<std::size_t>(len_trim(s), 1), chstring.size());
  for (std::size_t k = 0; k < n; ++k)
    if (chstring[k] == inchar[0]) chstring[k] = outchar[0];
}
