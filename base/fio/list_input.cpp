// List-directed input: values, separators, null values, repeat counts and "/" over one or more records.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "base/fio/fio.hpp"

namespace fio {

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// One value of the input: null, or its text (quoted strings already without their quotes).
struct Value {
  bool null = true;
  bool quoted = false;
  std::string text;
};

// Reads values from records handed out by next_record (0, or a status such as iostat_end).
// Values are separated by blanks, a comma or a semicolon (with blanks around it), or a record's
// end; a comma or semicolon first in the first record, or after another, stands for a null value.
class ListScanner {
 public:
  ListScanner(std::function<int(std::string&)> next_record) : next_(std::move(next_record)) {}

  // Starts on the first record; returns its status.
  int start() { return next_record(); }

  enum class Got { value, slash, error, bad_string };
  // The next value (null or text), or "/", or a failed record read (status in st), or a quoted
  // string with something other than a separator straight after its closing quote.
  Got next(Value& v, int& st) {
    for (;;) {
      while (p_ < rec_.size() && (rec_[p_] == ' ' || rec_[p_] == '\t')) ++p_;
      if (p_ >= rec_.size()) {
        if ((st = next_record()) != 0) return Got::error;
        at_start_ = false;  // a comma opening a later record is a separator
        continue;
      }
      const char ch = rec_[p_];
      if (ch == ',' || ch == ';') {
        ++p_;
        if (at_start_ || after_comma_) {
          at_start_ = false;
          after_comma_ = true;
          v = Value{};
          return Got::value;
        }
        after_comma_ = true;
        continue;
      }
      if (ch == '/') {
        ++p_;
        return Got::slash;
      }
      at_start_ = false;
      after_comma_ = false;
      if (ch == '\'' || ch == '"') {
        quoted(v);
        return p_ < rec_.size() && !is_separator(rec_[p_]) ? Got::bad_string : Got::value;
      }
      const std::size_t b = p_;
      while (p_ < rec_.size() && !is_separator(rec_[p_])) {
        // "r*" directly before a quoted value ends here; the quoted value is read next.
        if (rec_[p_] == '*' && p_ > b && p_ + 1 < rec_.size() && (rec_[p_ + 1] == '\'' || rec_[p_ + 1] == '"') &&
            all_digits(std::string_view(rec_).substr(b, p_ - b))) {
          ++p_;
          break;
        }
        ++p_;
      }
      v.null = false;
      v.quoted = false;
      v.text = rec_.substr(b, p_ - b);
      return Got::value;
    }
  }

  // After "r*": a quoted value or a plain one directly follows; a separator means r nulls.
  bool value_follows() const { return p_ < rec_.size() && !is_separator(rec_[p_]); }

 private:
  static bool is_separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '/'; }

  // The next record; once one read has failed (the end of the file), its status again.
  int next_record() {
    if (ended_ == 0) ended_ = next_(rec_);
    if (ended_ != 0) rec_.clear();
    p_ = 0;
    return ended_;
  }

  // A quoted string from its opening quote; it may go on in the next records, and the end of the
  // file ends it.
  void quoted(Value& v) {
    const char q = rec_[p_++];
    v.null = false;
    v.quoted = true;
    v.text.clear();
    for (;;) {
      if (p_ >= rec_.size()) {
        if (next_record() != 0) return;
        continue;
      }
      const char c = rec_[p_++];
      if (c != q) {
        v.text.push_back(c);
        continue;
      }
      if (p_ < rec_.size() && rec_[p_] == q) {  // a doubled quote stands for one
        v.text.push_back(q);
        ++p_;
        continue;
      }
      return;
    }
  }

  std::function<int(std::string&)> next_;
  int ended_ = 0;
  std::string rec_;
  std::size_t p_ = 0;
  bool at_start_ = true;
  bool after_comma_ = false;
};

bool iequal_prefix(std::string_view s, std::string_view word) {
  if (s.size() != word.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != word[i]) return false;
  }
  return true;
}

// The text of a Fortran real in the C form strtod reads; nullopt when it is not a real. A real
// with a point but no digit ("." alone, "-.", ".e5") is well formed yet has no value: *no_digits
// is set and the text is empty.
std::optional<std::string> real_text(std::string_view s, bool* no_digits) {
  *no_digits = false;
  std::string out;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
  std::string_view rest = s.substr(i);
  if (iequal_prefix(rest, "inf") || iequal_prefix(rest, "infinity")) return out + "inf";
  if (iequal_prefix(rest.substr(0, 3), "nan") &&
      (rest.size() == 3 || (rest[3] == '(' && rest.back() == ')'))) {
    return out + "nan";
  }
  std::size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) out.push_back(s[i++]), ++digits;
  if (i < s.size() && s[i] == '.') {
    out.push_back(s[i++]);
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) out.push_back(s[i++]), ++digits;
  }
  if (digits == 0 && (out.empty() || out.back() != '.')) return std::nullopt;
  if (digits == 0) *no_digits = true;
  if (i == s.size()) return *no_digits ? std::string() : out;
  // Exponent: a letter E, D or Q with an optional sign, or a sign alone, then digits.
  const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
  if (e == 'e' || e == 'd' || e == 'q') ++i;
  else if (s[i] != '+' && s[i] != '-') return std::nullopt;
  out.push_back('e');
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) out.push_back(s[i++]);
  if (!all_digits(s.substr(i))) return std::nullopt;
  if (*no_digits) return std::string();
  out.append(s.substr(i));
  return out;
}

// Stores one value into one item; returns 0 or iostat_read_value with the message. A quoted
// string is a value for a text item only.
int store(const InItem& item, const Value& value, int number, std::string* iomsg) {
  const std::string& text = value.text;
  const std::string n = std::to_string(number);
  auto bad = [&](std::string msg) {
    if (iomsg) *iomsg = std::move(msg);
    return iostat_read_value;
  };
  if (auto* span = std::get_if<std::span<char>>(&item)) {
    const std::size_t k = std::min(text.size(), span->size());
    std::copy_n(text.data(), k, span->data());
    std::fill(span->begin() + static_cast<std::ptrdiff_t>(k), span->end(), ' ');
    return 0;
  }
  if (auto* b = std::get_if<bool*>(&item)) {
    std::size_t i = text.size() > 0 && text[0] == '.' ? 1 : 0;
    const char c = i < text.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[i]))) : ' ';
    if (value.quoted || (c != 't' && c != 'f')) return bad("Bad logical value while reading item " + n);
    **b = c == 't';
    return 0;
  }
  if (std::holds_alternative<std::int32_t*>(item) || std::holds_alternative<std::int64_t*>(item)) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (value.quoted || !all_digits(std::string_view(text).substr(i)))
      return bad("Bad integer for item " + n + " in list input");
    const bool is32 = std::holds_alternative<std::int32_t*>(item);
    const std::uint64_t limit = is32 ? (negative ? 2147483648ull : 2147483647ull)
                                     : (negative ? 9223372036854775808ull : 9223372036854775807ull);
    std::uint64_t v = 0;
    for (; i < text.size(); ++i) {
      const unsigned d = static_cast<unsigned>(text[i] - '0');
      if (v > (limit - d) / 10) return bad("Integer overflow while reading item " + n);
      v = v * 10 + d;
    }
    const std::int64_t value = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    if (is32) *std::get<std::int32_t*>(item) = static_cast<std::int32_t>(value);
    else *std::get<std::int64_t*>(item) = value;
    return 0;
  }
  bool no_digits = false;
  const auto c_text = value.quoted ? std::nullopt : real_text(text, &no_digits);
  if (!c_text) return bad("Bad real number in item " + n + " of list input");
  if (no_digits) {
    // GNU Fortran stores zero before it reports this one.
    if (auto* f = std::get_if<float*>(&item)) **f = 0.0f;
    else *std::get<double*>(item) = 0.0;
    return bad("Error during floating point read");
  }
  // strtof / strtod round correctly and give infinity on overflow, zero or a denormal on underflow.
  if (auto* f = std::get_if<float*>(&item)) **f = std::strtof(c_text->c_str(), nullptr);
  else *std::get<double*>(item) = std::strtod(c_text->c_str(), nullptr);
  return 0;
}

int read_list_from(ListScanner& sc, std::span<const InItem> items, std::string* iomsg) {
  if (int st = sc.start()) {
    if (iomsg) *iomsg = message(st);
    return st;
  }
  // The status of a scanner result other than a value or "/", with its message.
  auto failed = [&](ListScanner::Got got, int st, int number) {
    if (got == ListScanner::Got::bad_string) {
      if (iomsg) *iomsg = "Invalid string input in item " + std::to_string(number);
      return iostat_read_value;
    }
    if (iomsg) *iomsg = message(st);
    return st;
  };
  Value value;
  long long repeat = 0;  // copies of value still to hand out
  for (std::size_t k = 0; k < items.size(); ++k) {
    const int number = static_cast<int>(k + 1);
    if (repeat == 0) {
      int st = 0;
      const ListScanner::Got got = sc.next(value, st);
      if (got == ListScanner::Got::slash) return 0;  // the remaining items keep their values
      if (got != ListScanner::Got::value) return failed(got, st, number);
      repeat = 1;
      // "r*value" or "r*" (r nulls): the count is digits before the first "*".
      const std::size_t star = value.null || value.quoted ? std::string::npos : value.text.find('*');
      if (star != std::string::npos && all_digits(std::string_view(value.text).substr(0, star))) {
        const std::string count = value.text.substr(0, star);
        const long long r = count.size() > 9 ? 999999999 : std::stoll(count);
        if (r == 0) {
          if (iomsg) *iomsg = "Zero repeat count in item " + std::to_string(number) + " of list input";
          return iostat_read_value;
        }
        repeat = r;
        const std::string rest = value.text.substr(star + 1);
        if (rest.empty()) {
          // A quoted value can follow the "*" directly: the scanner stopped at its quote.
          if (sc.value_follows()) {
            const ListScanner::Got again = sc.next(value, st);
            if (again != ListScanner::Got::value) return failed(again, st, number);
          } else {
            value = Value{};
          }
        } else {
          value.text = rest;
        }
      }
    }
    --repeat;
    if (value.null) continue;
    if (int e = store(items[k], value, number, iomsg)) return e;
  }
  return 0;
}

}  // namespace

int read_list(std::string_view text, std::span<const InItem> items, std::string* iomsg) {
  bool given = false;
  ListScanner sc([&](std::string& rec) {
    if (given) return iostat_end;
    given = true;
    rec.assign(text);
    return 0;
  });
  return read_list_from(sc, items, iomsg);
}

int read_list(int unit, std::span<const InItem> items, std::string* iomsg) {
  std::string failure;
  ListScanner sc([&](std::string& rec) { return read_line(unit, rec, &failure); });
  const int st = read_list_from(sc, items, iomsg);
  if (st != 0 && st != iostat_read_value && iomsg && !failure.empty()) *iomsg = failure;
  return st;
}

}  // namespace fio
