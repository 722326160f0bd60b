// The help paragraphs of the options menu and of the display, terminal and text-file screen.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace xqhop_texts {

// A manual reference in a paragraph: its key, its older text, and the text line it follows (0:
// after the last line).
struct Reference {
  std::string_view key;
  std::string_view oldref;
  std::int32_t after_line;
};
struct Paragraph {
  std::span<const std::string_view> codes;  // lower case, the codes it answers
  std::string_view code_field;              // in the title block
  std::string_view title;
  std::int32_t lines;                       // lines printed, title block included
  std::span<const Reference> references;
  std::span<const std::string_view> text;   // text lines (each begins with one or two blanks)
};

std::span<const Paragraph> menu_paragraphs();    // the options menu, in order
std::span<const Paragraph> screen_paragraphs();  // the second screen, in order

}  // namespace xqhop_texts
