// Commented text headings of arrays written as text.
#include "runtime/services/headings.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"

namespace {

// Puts the text in errmes before stopping, since error_stop is given the stored copy. Both heading
// routines report under the one name XQHWCT, and both return straight after calling this.
void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQHWCT", errmes.view(), termination::prog_err_id);
}

// The parts a heading is made of; type and article blank for the type-free form.
struct HeadingParts {
  std::string_view name;      // trimmed, at least one character
  std::string_view settext;   // "(REG,COM)" or empty for a scalar
  std::string_view sizetext;  // "10x5" or empty for a scalar
  std::string_view type;      // "real", ... or "" (type-free)
  std::string_view article;   // "a real", ... or "an" (type-free)
  bool scalar = true;
};

// The layout shared by both heading routines: a heading line, a dashed rule under it, then the
// size on a line of its own if it did not fit, and last the label. It checks nothing, so callers
// must have filled p completely.
void write_heading(std::int32_t txun, const HeadingParts& p, std::string_view wrlabel) {
  const std::string start = cat_text(" ! Values of ", p.name, p.settext);
  std::string line = start;
  bool size_fits = true;
  // The 20 is the length of " - an array of size ", so a type-free line ends by column 78. For
  // name ABC, sets "(REG,COM)" and size "10x5", start has 13 + 3 + 9 = 25 characters and 25 + 4 +
  // 20 = 49 fits.
  if (p.scalar) {
    line += p.type.empty() ? std::string("  (a single number)") : cat_text("  (a single ", p.type, ")");
  } else if (line.size() + p.sizetext.size() + 20 <= 78) {
    line += cat_text(" - ", p.article, " array of size ", p.sizetext);
  } else {
    size_fits = false;
  }
  // The rule is as long as start, not line, so it underlines the name and sets but not the size
  // phrase. Its first two characters are " !", which keeps it a comment line; the dashes begin in
  // column 3.
  std::string rule(128, '-');
  rule[0] = ' ';
  rule[1] = '!';
  rule.resize(std::min<std::size_t>(start.size(), 128));
  kq_output::kq_to_out('u', txun, "\\\\n !\\\\n", trim_right(line), "\\\\n", trim_right(rule), "\\\\n !");
  if (!size_fits) {
    const std::string phrase = p.type.empty() ? std::string(" ! This array is of size ")
                                              : cat_text(" ! This ", p.type, " array is of size ");
    kq_output::kq_to_out('u', txun, phrase, p.sizetext, "\\\\n !");
  }
  // Leading blanks go before the cut to 128 characters, so they use up none of that length;
  // trailing blanks go after it, because the cut can itself end on one.
  std::string_view label = wrlabel;
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  label = trim_right(label.substr(0, std::min<std::size_t>(label.size(), 128)));
  if (label.empty()) return;
  // With " ! [" and "]" around it, a label of 74 characters fills 79 columns. A longer one is
  // written without the brackets.
  if (label.size() <= 74)
    kq_output::kq_to_out('u', txun, " ! [", label, "]\\\\n !");
  else
    kq_output::kq_to_out('u', txun, " ! ", label, "\\\\n !");
}

// A name of blanks only is kept as one blank, so the heading still has a name position; an empty
// csname stays empty. The result is a view into the caller's text.
std::string_view name_of(std::string_view csname) {
  const std::string_view t = trim_right(csname);
  return t.empty() ? csname.substr(0, std::min<std::size_t>(csname.size(), 1)) : t;
}

}  // namespace

// Settles the type first, then collects the set and size texts, and writes only when both have
// succeeded, so an error leaves no partial heading. With nind below 1 the array is a scalar and
// neither text is fetched.
void xqhwct2(std::int32_t txun, std::string_view csname, char csvcdatatype, std::int32_t nind,
             std::span<const std::int64_t> num, std::string_view setsep, std::string_view wrlabel,
             std::span<const std::int32_t> setnoarray, std::span<const std::int32_t> eltnoarray, std::int32_t mmnst,
             TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel,
             TextArrayView stel, ErrorText& errmes) {
  HeadingParts p;
  p.name = name_of(csname);
  switch (csvcdatatype) {
    case 'r': p.type = "real", p.article = "a real"; break;
    case 'i': p.type = "integer", p.article = "an integer"; break;
    case 's': p.type = "string", p.article = "a string"; break;
    default: return stop(cat_text("E-Unexpected type: ", std::string_view(&csvcdatatype, 1)), errmes);
  }
  // Declared outside the branch because p holds views into these buffers until write_heading has
  // run.
  std::array<char, 128> sets{}, sizes{};
  sets.fill(' ');
  sizes.fill(' ');
  std::int32_t lsets = 0, lsizes = 0;
  if (nind >= 1) {
    p.scalar = false;
    kqses3(nind, setsep, 15, setnoarray, eltnoarray, mmnst, stnm, stelst, elad, mmel, stel, sets, lsets, errmes);
    if (is_error(errmes)) return;
    std::array<std::int32_t, 15> n{};
    // All 15 sizes are copied whatever nind is, so num must hold 15 entries, and each must fit in
    // 32 bits.
    for (std::size_t k = 0; k < 15; ++k) n[k] = static_cast<std::int32_t>(num[k]);
    std::int32_t acdim = nind;
    kqcxsz3(acdim, 15, n, sizes, lsizes, errmes);
    if (is_error(errmes)) return;
    // The clamp keeps the view inside the buffer; a negative length would otherwise turn into a
    // huge unsigned one.
    p.settext = std::string_view(sets.data(), static_cast<std::size_t>(std::clamp(lsets, 0, 128)));
    p.sizetext = std::string_view(sizes.data(), static_cast<std::size_t>(std::clamp(lsizes, 0, 128)));
  }
  write_heading(txun, p, wrlabel);
}

// Follows the same steps as xqhwct2 for at most 7 arguments, the length of its arrays. The type
// stays blank, which selects the type-free wording in write_heading.
void xqhwct(std::int32_t txun, std::string_view csname, std::int32_t nind, const std::array<std::int32_t, 7>&,
            const std::array<std::int32_t, 7>& num, std::string_view setsep, std::string_view wrlabel,
            const std::array<std::int32_t, 7>& stn, const std::array<std::int32_t, 7>& eln, std::int32_t mmnst,
            TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad, std::int32_t mmel,
            TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQHWCT");
  if (nind > 7) return stop("E-Cannot handle NIND>7. Use XQHWCT2 instead", errmes);
  HeadingParts p;
  p.name = name_of(csname);
  p.article = "an";
  std::array<char, 128> sets{}, sizes{};
  sets.fill(' ');
  sizes.fill(' ');
  std::int32_t lsets = 0, lsizes = 0;
  if (nind >= 1) {
    p.scalar = false;
    kqses2(nind, setsep, stn, eln, mmnst, stnm, stelst, elad, mmel, stel, sets, lsets, errmes);
    if (is_error(errmes)) return;
    kqcxsz(nind, num, sizes, lsizes, errmes);
    if (is_error(errmes)) return;
    p.settext = std::string_view(sets.data(), static_cast<std::size_t>(std::clamp(lsets, 0, 128)));
    p.sizetext = std::string_view(sizes.data(), static_cast<std::size_t>(std::clamp(lsizes, 0, 128)));
  }
  write_heading(txun, p, wrlabel);
}
