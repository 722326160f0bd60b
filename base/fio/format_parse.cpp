// Parsing of a Fortran format text into a tree of edit descriptors, groups and literals.
#include "base/fio/format_parse.hpp"

#include <cctype>

namespace fio::fmt {
namespace {

// Largest width, count or repeat taken from a format: beyond it a field could not be held.
constexpr long kMaxNumber = 1000000;

class Parser {
 public:
  Parser(std::string_view text, ParseError& err, bool input) : s_(text), err_(err), input_(input) {}

  bool parse(std::vector<Node>& items) {
    skip_blanks();
    if (at_end() || s_[i_] != '(') return fail("Missing initial left parenthesis in format", i_);
    ++i_;
    return parse_list(items);
  }

 private:
  std::string_view s_;
  ParseError& err_;
  bool input_;
  std::size_t i_ = 0;
  int depth_ = 0;  // groups open around the current item

  bool at_end() const { return i_ >= s_.size(); }
  void skip_blanks() {
    while (!at_end() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
  }
  // The next character after blanks, upper case; 0 at the end of the text.
  char peek() {
    skip_blanks();
    return at_end() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
  }
  bool fail(std::string message, std::size_t pos) {
    err_.message = std::move(message);
    if (pos >= s_.size()) pos = s_.empty() ? 0 : s_.size() - 1;
    err_.pos = static_cast<int>(pos);
    return false;
  }
  bool fail_end() { return fail("Unexpected end of format string", s_.size()); }
  bool unexpected(std::size_t pos) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos])));
    return fail(std::string("Unexpected element '") + c + "' in format", pos);
  }

  // Reads an unsigned number when one follows (blanks inside are ignored). Returns false
  // and leaves the position when none follows; last is the offset of its last digit.
  bool number(long& value, std::size_t& last) {
    if (!std::isdigit(static_cast<unsigned char>(peek()))) return false;
    value = 0;
    while (std::isdigit(static_cast<unsigned char>(peek()))) {
      value = value * 10 + (s_[i_] - '0');
      if (value > kMaxNumber) value = kMaxNumber + 1;
      last = i_++;
    }
    return true;
  }
  bool too_large(long value, std::size_t last) {
    return value > kMaxNumber && !fail("Numeric value too large in format", last);
  }
  // A number that must follow here: stored in out, or a failure with missing (when none follows)
  // or when it is too large. last receives the offset of its last digit.
  bool required_number(int& out, const char* missing, std::size_t& last) {
    long v = 0;
    last = i_;
    if (!number(v, last)) return fail(missing, at_end() ? s_.size() : i_);
    if (too_large(v, last)) return false;
    out = static_cast<int>(v);
    return true;
  }
  bool required_number(int& out, const char* missing) {
    std::size_t last = 0;
    return required_number(out, missing, last);
  }

  // A width after a descriptor letter: required (nonnegative) unless required is false. In a
  // format for input a zero width is refused (I0 with its own message).
  bool width(Node& node, bool required) {
    if (!required && !std::isdigit(static_cast<unsigned char>(peek()))) return true;
    std::size_t last = 0;
    if (!required_number(node.w, "Nonnegative width required in format", last)) return false;
    if (input_ && required && node.w == 0)
      return fail(node.code == 'I' ? "Positive integer required in format" : "Zero width in format descriptor", last);
    return true;
  }
  // ".d" after the width.
  bool decimals(Node& node) {
    if (peek() != '.') return fail("Period required in format", at_end() ? s_.size() : i_);
    ++i_;
    return required_number(node.d, "Nonnegative width required in format");
  }
  // Optional "Ee" after Ew.d, ESw.d, ENw.d and Gw.d.
  bool exponent(Node& node) {
    if (peek() != 'E') return true;
    ++i_;
    return required_number(node.e, "Positive exponent width required in format");
  }
  // A positive count after T, TL, TR.
  bool positive(Node& node) {
    std::size_t last = 0;
    if (!required_number(node.n, "Positive integer required in format", last)) return false;
    return node.n > 0 || fail("Positive integer required in format", last);
  }

  // A literal in apostrophes or quotes; a doubled quote stands for one.
  bool literal(Node& node) {
    const char q = s_[i_];
    node.op = Op::literal;
    node.pos = static_cast<int>(i_++);
    for (;;) {
      if (at_end()) return fail_end();
      if (s_[i_] == q) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
          node.text += q;
          i_ += 2;
          continue;
        }
        node.end = static_cast<int>(i_++);
        return true;
      }
      node.text += s_[i_++];
    }
  }

  // A data edit descriptor whose letter is at the current position.
  bool data(Node& node, char letter) {
    node.op = Op::data;
    node.pos = static_cast<int>(i_);
    ++i_;
    switch (letter) {
      case 'A':
        if (!width(node, false)) return false;
        if (node.w == 0) return fail("Zero width in format descriptor", i_ - 1);
        node.code = 'A';
        return true;
      case 'L':
        if (!width(node, false)) return false;
        node.code = 'L';
        return true;
      case 'I': {
        node.code = 'I';
        if (!width(node, true)) return false;
        if (peek() == '.') {
          ++i_;
          std::size_t last = 0;
          if (!required_number(node.e, "Nonnegative width required in format", last)) return false;
          if (node.w > 0 && node.e > node.w) return fail("Minimum digits exceeds field width", last);
        }
        return true;
      }
      case 'F':
      case 'D':
        node.code = letter;
        return width(node, true) && decimals(node);
      case 'E':
        node.code = 'E';
        if (peek() == 'S') {
          node.code = 'S';
          ++i_;
        } else if (peek() == 'N') {
          node.code = 'N';
          ++i_;
        }
        return width(node, true) && decimals(node) && exponent(node);
      case 'G':
        node.code = 'G';
        if (!width(node, true)) return false;
        if (node.w == 0 && peek() != '.') return true;  // G0
        return decimals(node) && exponent(node);
    }
    return unexpected(node.pos);
  }

  // One item of a list (after its optional repeat count or scale factor).
  bool item(std::vector<Node>& list) {
    Node node;
    char c = peek();
    if (c == 0) return fail_end();
    const std::size_t start = i_;
    long count = -1;
    std::size_t count_last = start;
    bool negative = false;
    if (c == '-' || c == '+') {
      negative = c == '-';
      ++i_;
      if (!number(count, count_last)) return unexpected(at_end() ? s_.size() - 1 : i_);
      if (peek() != 'P') return fail("Expected P edit descriptor in format", i_);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      number(count, count_last);
    }
    if (count >= 0 && too_large(count, count_last)) return false;
    c = peek();
    node.pos = static_cast<int>(at_end() ? start : i_);
    if (count >= 0 && c == 'P') {
      ++i_;
      node.op = Op::scale;
      node.n = static_cast<int>(negative ? -count : count);
      list.push_back(node);
      // A scale factor runs straight into F, E, D or G (or a repeat count); else a comma follows.
      const char next = peek();
      if (std::isalpha(static_cast<unsigned char>(next)) && next != 'F' && next != 'E' && next != 'D' &&
          next != 'G')
        return fail("Comma required after P descriptor", i_);
      return true;
    }
    if (count == 0) return fail("Expected P edit descriptor in format", i_);
    if (count > 0) node.repeat = static_cast<int>(count);
    switch (c) {
      case 0:
        return fail_end();
      case '(':
        // The parse and the walk recurse into groups: a damaged or hostile format must not
        // exhaust the stack.
        if (depth_ >= max_group_depth) return fail("Groups in format nested too deeply", i_);
        ++i_;
        node.op = Op::group;
        ++depth_;
        if (!parse_list(node.items)) return false;
        --depth_;
        break;
      case '\'':
      case '"':
        if (count > 0) return unexpected(i_);
        if (!literal(node)) return false;
        break;
      case 'H': {  // Hollerith: nH followed by n characters taken as they are
        if (count <= 0) return unexpected(i_);
        ++i_;
        if (i_ + static_cast<std::size_t>(count) > s_.size())
          return fail("Hollerith constant extends past the end of the format", s_.size());
        node.op = Op::literal;
        node.repeat = 1;
        node.text = std::string(s_.substr(i_, static_cast<std::size_t>(count)));
        i_ += static_cast<std::size_t>(count);
        node.end = static_cast<int>(i_ - 1);
        break;
      }
      case 'X':
        ++i_;
        node.op = Op::skip_right;
        node.n = count > 0 ? static_cast<int>(count) : 1;
        node.repeat = 1;
        break;
      case '/':
        ++i_;
        node.op = Op::slash;
        break;
      case ':':
        if (count > 0) return unexpected(i_);
        ++i_;
        node.op = Op::colon;
        break;
      case 'T': {
        if (count > 0) return unexpected(i_);
        ++i_;
        const char next = peek();
        node.op = Op::tab;
        if (next == 'L' || next == 'R') {
          node.op = next == 'L' ? Op::skip_left : Op::skip_right;
          ++i_;
        }
        if (!positive(node)) return false;
        break;
      }
      case 'S': {
        if (count > 0) return unexpected(i_);
        ++i_;
        const char next = peek();
        node.op = Op::sign_default;
        if (next == 'P' || next == 'S') {
          node.op = next == 'P' ? Op::sign_plus : Op::sign_suppress;
          ++i_;
        }
        break;
      }
      case 'B': {
        ++i_;
        const char next = peek();
        if (count > 0 || (next != 'N' && next != 'Z')) return unexpected(at_end() ? i_ - 1 : i_);
        ++i_;
        node.op = Op::blank_mode;
        node.code = next;
        break;
      }
      case 'P':
        return fail("P descriptor requires leading scale factor", i_);
      case 'A':
      case 'L':
      case 'I':
      case 'F':
      case 'D':
      case 'E':
      case 'G': {
        const int repeat = node.repeat;
        if (!data(node, c)) return false;
        node.repeat = repeat;
        break;
      }
      default:
        return unexpected(i_);
    }
    list.push_back(std::move(node));
    return true;
  }

  // The items up to and including the closing parenthesis of a list.
  bool parse_list(std::vector<Node>& list) {
    bool after_comma = false;
    for (;;) {
      const char c = peek();
      if (c == 0) return fail_end();
      if (c == ')') {
        ++i_;
        return true;
      }
      if (c == ',') {
        if (after_comma || list.empty()) return unexpected(i_);
        ++i_;
        after_comma = true;
        continue;
      }
      after_comma = false;
      if (!item(list)) return false;
    }
  }
};

}  // namespace

bool parse_format(std::string_view text, std::vector<Node>& items, ParseError& err, bool input) {
  items.clear();
  Parser parser(text, err, input);
  return parser.parse(items);
}

std::string message_at(const std::string& message, std::string_view format, int pos) {
  constexpr std::size_t shown = 80;  // characters of the format in a message
  return message + "\n" + std::string(format.substr(0, shown)) + "\n" + std::string(static_cast<std::size_t>(pos), ' ') +
         "^";
}

std::string mismatch_message(const char* wanted, std::size_t number, std::size_t index, std::string_view format,
                             int pos) {
  const char* const got = index <= 1 ? "INTEGER" : index <= 3 ? "REAL" : index == 4 ? "LOGICAL" : "CHARACTER";
  return message_at(std::string("Expected ") + wanted + " for item " + std::to_string(number) +
                        " in formatted transfer, got " + got,
                    format, pos);
}

std::size_t position_after(const Node& node, std::size_t pos) {
  const auto n = static_cast<std::size_t>(node.n);
  switch (node.op) {
    case Op::skip_right:
      return pos + n;
    case Op::skip_left:
      return pos > n ? pos - n : 0;
    case Op::tab:
      return n - 1;
    default:
      return pos;
  }
}

bool has_data(const std::vector<Node>& list, std::size_t from) {
  for (std::size_t i = from; i < list.size(); ++i) {
    if (list[i].op == Op::data) return true;
    if (list[i].op == Op::group && has_data(list[i].items, 0)) return true;
  }
  return false;
}

}  // namespace fio::fmt
