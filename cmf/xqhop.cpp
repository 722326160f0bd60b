// Help on the options: one paragraph per option (or group of options) in a page of 24 lines, or
// every paragraph with a pause after each for "??".
#include "cmf/xqhop.hpp"

#include <algorithm>
#include <vector>

#include "base/hooks.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "cmf/xqhop_texts.hpp"
#include "env/kqhop.hpp"

namespace {

using xqhop_texts::Paragraph;

// Builds the paragraph's page (title block, text lines indented by ten blanks, references) and
// prints its lines.
void write_paragraph(const Paragraph& p, ErrorText& errmes) {
  // Rows of m are indexed without a bounds check, so three title rows, the text lines and two rows
  // for each reference must together fit in help_lines.
  std::vector<HelpLine> m(static_cast<std::size_t>(help_lines));
  kqbhm(p.code_field, p.title, help_width, std::span<HelpLine>(m), errmes);
  // The title block takes rows 0 to 2, so the text starts at index 3.
  std::size_t n = 3;
  auto reference = [&](const xqhop_texts::Reference& r) {
    std::int32_t len1 = 0, len2 = 0;
    base_hooks::manrefr2l(r.key, r.oldref, 67, 11, std::span<char>(m[n].data(), m[n].size()), len1, 12,
                          std::span<char>(m[n + 1].data(), m[n + 1].size()), len2, errmes);
    // n moves on by two whatever len1 and len2 come back as, so even a short reference takes two
    // rows of the page.
    n += 2;
  };
  for (std::size_t k = 0; k < p.text.size(); ++k) {
    m[n++] = cat_text(std::string(10, ' '), p.text[k]);
    // after_line counts text lines from 1 while k counts from 0. The IZ1 reference, with
    // after_line 2, is placed when k is 1, in m[5] and m[6], and the text goes on at m[7].
    for (const auto& r : p.references)
      if (r.after_line == static_cast<std::int32_t>(k + 1)) reference(r);
  }
  for (const auto& r : p.references)
    if (r.after_line == 0) reference(r);
  kqtoac('t', 0, help_lines, TextArrayView(std::span<const HelpLine>(m)), 1, static_cast<std::int32_t>(n), errmes);
}

// The comparison is exact and the listed codes are lower case, so code must arrive in lower case
// with its trailing blanks removed.
bool answers(const Paragraph& p, std::string_view code) {
  return std::any_of(p.codes.begin(), p.codes.end(), [&](std::string_view c) { return c == code; });
}

void not_available(std::string_view code) {
  kq_output::kq_to_out('t', 0, " Either '", trim_right(code), "' is not an option or help is not available yet.");
}

// Prints the paragraph answering code, or all with a pause after each; done tells a stop at a pause.
void walk(std::span<const Paragraph> paragraphs, std::string_view code, bool all, bool& stopped, ErrorText& errmes) {
  stopped = false;
  for (const auto& p : paragraphs) {
    if (!all && !answers(p, code)) continue;
    write_paragraph(p, errmes);
    // A single code ends at its first match, without a pause, and stopped stays false.
    if (!all) return;
    bool done = false;
    kqbbm(done, errmes);
    if (done) {
      stopped = true;
      return;
    }
  }
}

}  // namespace

void xqhop(std::string_view, std::string_view lineop, std::int32_t lop, std::span<char> option, ErrorText& errmes) {
  bool isbop = false, all = false;
  kqibop(lineop, lop, option, isbop, all, errmes);
  const std::string_view code = trim_right(std::string_view(option.data(), option.size()));
  if (!all) {
    if (isbop) {
      kqbhop(code, false, errmes);
      return;
    }
    if (code == "nsc" || code == "nse") {
      kq_output::kq_to_out_1('t', 0, "\\\\n %% The options NSC and NSE are no longer available.");
      base_hooks::manreftt("kqd3.14.4", " [See section 14.4 of KQD-3.]", errmes);
      errmes = "E-Options NSC/NSE no longer available";
      termination::error_stop("XQHOP", errmes.view(), termination::user_err_id);
      return;
    }
    // walk prints nothing when no paragraph answers, so the code is looked up first to give the
    // user a message instead of silence.
    const bool known = std::any_of(xqhop_texts::menu_paragraphs().begin(), xqhop_texts::menu_paragraphs().end(),
                                   [&](const Paragraph& p) { return answers(p, code); });
    if (!known) {
      not_available(code);
      return;
    }
  }
  bool stopped = false;
  walk(xqhop_texts::menu_paragraphs(), code, all, stopped, errmes);
  // On a request for everything the base options follow the menu's own paragraphs, unless the user
  // ended the listing at a pause.
  if (all && !stopped) kqbhop("", true, errmes);
}

// Works as xqhop does on the screen's paragraphs, but isbop is not consulted: a base option asked
// for here gets the not-available message unless the screen has a paragraph for it.
void xqhxo1(std::string_view lineop, std::int32_t lop, std::span<char> option, ErrorText& errmes) {
  bool isbop = false, all = false;
  kqibop(lineop, lop, option, isbop, all, errmes);
  const std::string_view code = trim_right(std::string_view(option.data(), option.size()));
  if (!all) {
    const bool known = std::any_of(xqhop_texts::screen_paragraphs().begin(), xqhop_texts::screen_paragraphs().end(),
                                   [&](const Paragraph& p) { return answers(p, code); });
    if (!known) {
      not_available(code);
      return;
    }
  }
  bool stopped = false;
  walk(xqhop_texts::screen_paragraphs(), code, all, stopped, errmes);
}
