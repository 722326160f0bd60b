// Parsing of a Fortran format text into a tree of edit descriptors, groups and literals.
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

}  // namespace fio::fmt
