// Formatted input: reads the items of a list from records under a format, as GNU Fortran does.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/fio/format_parse.hpp"

namespace fio {
namespace {

using fmt::Flow;
using fmt::message_at;
using fmt::Node;
using fmt::Op;

// Largest exponent taken from an input field: beyond it every value is zero or infinite anyway.
constexpr int kMaxExponent = 10000000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A field's conversion result: 0, or a status with its message.
struct Fault {
  int status = 0;
  const char* message = "";
};

constexpr Fault kBadInteger{iostat_read_value, "Bad value during integer read"};
constexpr Fault kIntegerOverflow{iostat_read_overflow, "Value overflowed during integer read"};
constexpr Fault kBadReal{iostat_read_value, "Bad value during floating point read"};
constexpr Fault kBadLogical{iostat_read_value, "Bad value on logical read"};

// Iw: blanks are ignored (bz: taken as zeros); a blank field is zero. A sign must be followed by
// at least one character of the field.
Fault integer_field(std::string_view f, bool bz, bool is32, std::int64_t& out) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i == f.size()) {
    out = 0;
    return {};
  }
  bool negative = false;
  if (f[i] == '+' || f[i] == '-') {
    negative = f[i++] == '-';
    if (i == f.size()) return kBadInteger;
  }
  const std::uint64_t limit = is32 ? (negative ? 2147483648ull : 2147483647ull)
                                   : (negative ? 9223372036854775808ull : 9223372036854775807ull);
  std::uint64_t v = 0;
  for (; i < f.size(); ++i) {
    if (f[i] == ' ' && !bz) continue;
    if (f[i] != ' ' && !is_digit(f[i])) return kBadInteger;
    const unsigned d = f[i] == ' ' ? 0u : static_cast<unsigned>(f[i] - '0');
    if (v > (limit - d) / 10) {
      // Still a bad value when a later character is not a digit.
      for (std::size_t j = i + 1; j < f.size(); ++j)
        if (f[j] != ' ' && !is_digit(f[j])) return kBadInteger;
      return kIntegerOverflow;
    }
    v = v * 10 + d;
  }
  out = negative ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
  return {};
}

// Infinity or NaN: the word up to the first blank ("Inf", "Infinity", "NaN", "NaN(...)",
// case-blind); what follows a blank is not looked at.
bool inf_nan_word(std::string_view word, bool negative, double& out) {
  std::string w;
  for (char c : word) w += lower(c);
  if (w == "inf" || w == "infinity") {
    out = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (w == "nan" || (w.size() >= 5 && w.compare(0, 4, "nan(") == 0 && w.back() == ')')) {
    out = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return false;
}

// Fw.d, Ew.d, ESw.d, ENw.d, Dw.d and Gw.d on input: an optional sign, digits with an optional
// point (without one the last d digits are decimals), an optional exponent (a letter E, D or Q
// with an optional sign, or a sign alone, then digits; blanks alone after a sign are 0). Without an exponent the scale factor k
// divides by 10^k. Blanks are ignored (bz: zeros); a blank field, or a sign with only blanks
// after it, is zero. The value is the decimal number rounded once to the item's precision.
Fault real_field(std::string_view f, int d, int k, bool bz, bool single, double& out) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  bool negative = false;
  if (i < f.size() && (f[i] == '+' || f[i] == '-')) negative = f[i++] == '-';
  if (f.find_first_not_of(' ', i) == std::string_view::npos) {
    out = 0.0;
    return {};
  }
  const char first = lower(f[i]);
  if (first == 'i' || first == 'n') {
    const std::size_t blank = f.find(' ', i);
    const std::string_view word = f.substr(i, blank == std::string_view::npos ? std::string_view::npos : blank - i);
    return inf_nan_word(word, negative, out) ? Fault{} : kBadReal;
  }
  std::string digits;
  bool point = false;
  int decimals = 0;
  bool has_exponent = false;
  long long exponent = 0;
  for (; i < f.size(); ++i) {
    const char c = f[i];
    if (is_digit(c) || (c == ' ' && bz)) {
      digits += c == ' ' ? '0' : c;
      if (point) ++decimals;
    } else if (c == ' ') {
      continue;
    } else if (c == '.') {
      if (point) return kBadReal;
      point = true;
    } else {
      const char e = lower(c);
      if (e != 'e' && e != 'd' && e != 'q' && c != '+' && c != '-') return kBadReal;
      has_exponent = true;
      // After a letter at least one character other than a blank, after a sign any one.
      if (e == 'e' || e == 'd' || e == 'q') {
        if (f.find_first_not_of(' ', ++i) == std::string_view::npos) return kBadReal;
      }
      bool exp_negative = false;
      if (f[i] == '+' || f[i] == '-') {
        exp_negative = f[i++] == '-';
        if (i == f.size()) return kBadReal;
      }
      for (; i < f.size(); ++i) {
        if (f[i] == ' ') {
          if (bz) exponent = std::min<long long>(exponent * 10, kMaxExponent);
          continue;
        }
        if (!is_digit(f[i])) return kBadReal;
        exponent = std::min<long long>(exponent * 10 + (f[i] - '0'), kMaxExponent);
      }
      if (exp_negative) exponent = -exponent;
      break;
    }
  }
  const long long scale = (point ? decimals : d) + (has_exponent ? -exponent : k);
  const std::string text = std::string(negative ? "-" : "") + (digits.empty() ? "0" : digits) + "e" +
                           std::to_string(-scale);
  out = single ? static_cast<double>(std::strtof(text.c_str(), nullptr)) : std::strtod(text.c_str(), nullptr);
  return {};
}

// Lw: blanks, an optional point, then T or F; the rest of the field is not looked at.
Fault logical_field(std::string_view f, bool& out) {
  std::size_t i = 0;
  while (i < f.size() && f[i] == ' ') ++i;
  if (i < f.size() && f[i] == '.') ++i;
  const char c = i < f.size() ? lower(f[i]) : ' ';
  if (c != 't' && c != 'f') return kBadLogical;
  out = c == 't';
  return {};
}

// Carries out a format over the input items. A record is read when a data edit descriptor (or a
// slash, or the end of the statement) first needs it; X, T, TL and TR only move the position. A
// field reaches at most to the end of the record (the short record is taken as padded with
// blanks), and a comma ends a numeric or logical field early.
class Reader {
 public:
  Reader(std::string_view format, std::span<const InItem> items, std::function<int(std::string&, std::string&)> next)
      : format_(format), items_(items), next_(std::move(next)) {}

  int run(std::string* iomsg) {
    std::vector<Node> top;
    fmt::ParseError perr;
    if (!fmt::parse_format(format_, top, perr, true))
      return done(kStatusFormatError, message_at(perr.message, format_, perr.pos), iomsg);
    Flow flow = fmt::walk_format(*this, top);
    if (flow != Flow::error && !have_record_) flow = need_record();
    if (flow == Flow::error) return done(status_, message_, iomsg);
    return kStatusOk;
  }

  // The walk over the format (fmt::walk_format).
  bool charge() {
    if (++steps_ <= fmt::max_format_steps + fmt::format_steps_per_item * static_cast<long long>(items_.size()))
      return true;
    fail(kStatusFormatError, "Format needs more than the allowed work (nested repeat counts too large)");
    return false;
  }
  bool items_left() const { return next_item_ < items_.size(); }
  Flow next_record() { return end_record(); }
  Flow no_data_after_reversion() {
    return fail(kStatusFormatError, "Insufficient data descriptors in format after reversion");
  }
  Flow step(const Node& node) {
    switch (node.op) {
      case Op::data:
        return data(node);
      case Op::literal:
        return fail(kStatusFormatError, message_at("Constant string in input format", format_, node.end));
      case Op::skip_right:
      case Op::skip_left:
      case Op::tab:
        pos_ = fmt::position_after(node, pos_);
        return Flow::more;
      case Op::slash:
        for (int r = 0; r < node.repeat; ++r)
          if (end_record() == Flow::error) return Flow::error;
        return Flow::more;
      case Op::scale:
        scale_ = node.n;
        return Flow::more;
      case Op::blank_mode:
        blank_zero_ = node.code == 'Z';
        return Flow::more;
      case Op::group:
      case Op::colon:
      case Op::sign_plus:
      case Op::sign_suppress:
      case Op::sign_default:
        return Flow::more;
    }
    return Flow::more;
  }

 private:
  long long steps_ = 0;
  std::string_view format_;
  std::span<const InItem> items_;
  std::function<int(std::string&, std::string&)> next_;
  std::size_t next_item_ = 0;
  std::string record_;
  bool have_record_ = false;
  std::size_t pos_ = 0;
  int scale_ = 0;
  bool blank_zero_ = false;
  int status_ = kStatusOk;
  std::string message_;

  static int done(int status, const std::string& message, std::string* iomsg) {
    if (iomsg) *iomsg = message;
    return status;
  }
  Flow fail(int status, std::string message) {
    status_ = status;
    message_ = std::move(message);
    return Flow::error;
  }

  Flow need_record() {
    if (have_record_) return Flow::more;
    std::string msg;
    if (const int st = next_(record_, msg)) return fail(st, msg.empty() ? message(st) : msg);
    have_record_ = true;
    return Flow::more;
  }
  // Finishes the current record (reading it first when it was not read yet).
  Flow end_record() {
    if (!charge()) return Flow::error;  // every record is a step of the work bound
    if (need_record() == Flow::error) return Flow::error;
    have_record_ = false;
    pos_ = 0;
    return Flow::more;
  }

  // The next field of width w (at most to the record's end); a comma ends it when comma_ends.
  std::string_view field(std::size_t w, bool comma_ends) {
    const std::size_t start = pos_;
    std::string_view f;
    if (start < record_.size()) f = std::string_view(record_).substr(start, std::min(w, record_.size() - start));
    pos_ = start + w;
    if (comma_ends) {
      const std::size_t comma = f.find(',');
      if (comma != std::string_view::npos) {
        f = f.substr(0, comma);
        pos_ = start + comma + 1;
      }
    }
    return f;
  }

  Flow mismatch(const Node& node, const char* wanted) {
    return fail(kStatusFormatError,
                fmt::mismatch_message(wanted, next_item_ + 1, items_[next_item_].index(), format_, node.pos));
  }

  Flow data(const Node& node) {
    const InItem& item = items_[next_item_];
    const bool is_int = item.index() <= 1, is_real = item.index() == 2 || item.index() == 3;
    const bool is_bool = item.index() == 4, is_text = item.index() == 5;
    char code = node.code;
    if (code == 'G' && !is_real) code = is_int ? 'I' : (is_bool ? 'L' : 'A');
    switch (code) {
      case 'I':
        if (!is_int) return mismatch(node, "INTEGER");
        break;
      case 'L':
        if (!is_bool) return mismatch(node, "LOGICAL");
        break;
      case 'A':
        if (!is_text) return mismatch(node, "CHARACTER");
        break;
      default:
        if (!is_real) return mismatch(node, "REAL");
    }
    if (need_record() == Flow::error) return Flow::error;
    Fault fault;
    if (is_text) {
      const std::span<char> target = std::get<5>(item);
      const std::size_t w = node.w < 0 ? target.size() : static_cast<std::size_t>(node.w);
      std::string_view f = field(w, false);
      // A field at least as long as the item gives its rightmost characters, a shorter one is
      // padded with blanks.
      if (f.size() > target.size()) f = f.substr(f.size() - target.size());
      std::fill(std::copy(f.begin(), f.end(), target.begin()), target.end(), ' ');
    } else if (is_bool) {
      bool v = false;
      fault = logical_field(field(static_cast<std::size_t>(std::max(node.w, 1)), true), v);
      if (fault.status == 0) *std::get<4>(item) = v;
    } else if (is_int) {
      std::int64_t v = 0;
      fault = integer_field(field(static_cast<std::size_t>(node.w), true), blank_zero_, item.index() == 0, v);
      if (fault.status == 0) {
        if (item.index() == 0)
          *std::get<0>(item) = static_cast<std::int32_t>(v);
        else
          *std::get<1>(item) = v;
      }
    } else {
      double v = 0;
      const bool single = item.index() == 2;
      fault = real_field(field(static_cast<std::size_t>(node.w), true), std::max(node.d, 0), scale_, blank_zero_,
                         single, v);
      if (fault.status == 0) {
        if (single)
          *std::get<2>(item) = static_cast<float>(v);
        else
          *std::get<3>(item) = v;
      }
    }
    if (fault.status != 0) return fail(fault.status, fault.message);
    ++next_item_;
    return Flow::more;
  }
};

}  // namespace

int read_formatted(int unit, std::string_view format, std::span<const InItem> items, std::string* iomsg) {
  Reader reader(format, items, [unit](std::string& rec, std::string& msg) { return read_line(unit, rec, &msg); });
  return reader.run(iomsg);
}

int read_internal(std::string_view format, std::string_view record, std::span<const InItem> items,
                  std::string* iomsg) {
  bool given = false;
  Reader reader(format, items, [&](std::string& rec, std::string&) {
    if (given) return iostat_end;
    given = true;
    rec.assign(record);
    return 0;
  });
  return reader.run(iomsg);
}

}  // namespace fio
