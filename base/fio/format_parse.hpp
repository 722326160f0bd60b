// Parsing of a Fortran format text into a tree of edit descriptors, groups and literals, and the
// walk of that tree over the items of a transfer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fio::fmt {

// What one item of a format does.
enum class Op {
  data,           // a data edit descriptor: code, w, d, e (m for I)
  literal,        // a character string in apostrophes or quotes
  skip_right,     // nX and TRn: n positions to the right
  skip_left,      // TLn: n positions to the left (not before the record's start)
  tab,            // Tn: to position n
  slash,          // "/": end of the record
  colon,          // ":": stop when no items remain
  scale,          // kP
  sign_plus,      // SP
  sign_suppress,  // SS
  sign_default,   // S
  blank_mode,     // BN or BZ (code 'N' or 'Z'): blanks in numeric input fields ignored or zeros
  group           // a parenthesised list with a repeat count
};

// One format item. Absent numbers are -1.
struct Node {
  Op op = Op::literal;
  // Data edit descriptor: 'A', 'I', 'F', 'E', 'S' (ES), 'N' (EN), 'D', 'G', 'L'.
  char code = 0;
  int repeat = 1;  // repeat count of a data edit descriptor, a slash or a group
  int w = -1;      // field width (0 for I0, F0.d, G0 ...)
  int d = -1;      // digits after the point (F, E, ES, EN, D, G)
  int e = -1;      // exponent digits (Ee), or the minimum digits m of Iw.m
  int n = 0;       // positions of X/T/TL/TR; the scale factor k of kP
  int pos = 0;     // 0-based offset of the descriptor in the format text (for messages)
  int end = 0;     // 0-based offset of a literal's last character
  std::string text;         // the characters of a literal
  std::vector<Node> items;  // the items of a group
};

// Why a format text cannot be used: the message and the 0-based offset it points at.
struct ParseError {
  std::string message;
  int pos = 0;
};

// Parses a whole format text, enclosing parentheses included (blanks outside literals are
// ignored, letters are case-blind, text after the closing parenthesis is ignored). Fills items with
// the top-level list; returns false and fills err when the text is not a valid format. A format for
// input (input set) takes no zero widths: not I0, nor F0.d, E0.d, ES0.d, EN0.d, D0.d, G0.
bool parse_format(std::string_view text, std::vector<Node>& items, ParseError& err, bool input = false);

// A message about a place in a format, as GNU Fortran gives it: the message, the format's first
// 80 characters and a caret under offset pos, separated by line ends.
std::string message_at(const std::string& message, std::string_view format, int pos);

// The message for item number (1-based) that does not suit the edit descriptor at offset pos,
// which wants a type ("INTEGER", "REAL", "LOGICAL", "CHARACTER"); index is the item's index in the
// item variants of a transfer (4- and 8-byte integers, 4- and 8-byte reals, logical, text).
std::string mismatch_message(const char* wanted, std::size_t number, std::size_t index, std::string_view format,
                             int pos);

// The 0-based position in a record after nX or TRn (to the right), TLn (to the left, not before
// the record's start) or Tn (to position n) from pos.
std::size_t position_after(const Node& node, std::size_t pos);

// True when list[from..] holds a data edit descriptor (in a group too).
bool has_data(const std::vector<Node>& list, std::size_t from);

// How a walk over a format goes on.
enum class Flow { more, stop, error };

// The most steps (edit descriptors carried out and group repetitions) one transfer may take, beyond
// a few for each item: nested repeat counts multiply, and a format that passes this is an error, not
// a hang.
inline constexpr long long max_format_steps = 2'000'000;
inline constexpr long long format_steps_per_item = 64;
// The most groups nested inside the format's own parentheses.
inline constexpr int max_group_depth = 100;
// The longest record a formatted transfer makes.
inline constexpr std::size_t max_record_length = 16 * 1024 * 1024;
// The most characters a formatted write makes in all its records (each record counting one more),
// beyond a share for each item: literals repeated in groups cannot grow memory without end.
inline constexpr std::size_t max_transfer_characters = 16 * 1024 * 1024;
inline constexpr std::size_t transfer_characters_per_item = 256;

// Walks list[from..] for a transfer: host.step(node) for each item that is not a group or a
// colon, a data edit descriptor once per repeat while host.items_left(); groups are repeated; a
// colon, or a data edit descriptor with no items left, stops the walk.
template <class Host>
Flow walk_items(Host& host, const std::vector<Node>& list, std::size_t from) {
  for (std::size_t i = from; i < list.size(); ++i) {
    const Node& node = list[i];
    if (!host.charge()) return Flow::error;
    if (node.op == Op::group) {
      for (int r = 0; r < node.repeat; ++r) {
        if (!host.charge()) return Flow::error;
        const Flow f = walk_items(host, node.items, 0);
        if (f != Flow::more) return f;
      }
    } else if (node.op == Op::data) {
      for (int r = 0; r < node.repeat; ++r) {
        if (!host.items_left()) return Flow::stop;
        if (!host.charge()) return Flow::error;
        const Flow f = host.step(node);
        if (f != Flow::more) return f;
      }
    } else if (node.op == Op::colon) {
      if (!host.items_left()) return Flow::stop;
    } else {
      const Flow f = host.step(node);
      if (f != Flow::more) return f;
    }
  }
  return Flow::more;
}

// Walks a whole format; while items are left at its end, reversion: host.next_record(), then on
// from the last top-level group (with its repeat count), or from the start. A format with no data
// edit descriptor there ends with host.no_data_after_reversion().
template <class Host>
Flow walk_format(Host& host, const std::vector<Node>& top) {
  std::size_t reversion = 0;
  for (std::size_t i = 0; i < top.size(); ++i)
    if (top[i].op == Op::group) reversion = i;
  Flow flow = walk_items(host, top, 0);
  while (flow == Flow::more && host.items_left()) {
    if (!has_data(top, reversion)) return host.no_data_after_reversion();
    flow = host.next_record();
    if (flow == Flow::more) flow = walk_items(host, top, reversion);
  }
  return flow;
}

}  // namespace fio::fmt
