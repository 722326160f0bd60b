// xqdsp: the title, size and label lines of a display, its heading blocks, the empty-part notice and
// the matrix display; xqdspss: a part through subset chains gathered into the work arrays first.
#include "runtime/services/display_file.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/kq_textnum.hpp"
#include "cmf/kqcm.hpp"
#include "har/header_queries.hpp"
#include "har/text/display_lines.hpp"
#include "har/text/matrix_display.hpp"
#include "runtime/services/subset_transfer.hpp"

namespace {

constexpr std::int32_t max_dims = 15;
// Capacities of the heading and footing buffers handed to the matrix display. The label limit in
// xqdsp is derived from them, so a fixed line added to a heading must be matched there.
constexpr std::int32_t max_page_head = 5, max_page_foot = 4, max_display_head = 8;
// Lines of a display heading that the matrix display adds to it for each submatrix.
constexpr std::int32_t submatrix_head_lines = 2;
using Line = FixedText<200>;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// ERRMES is set before the stop because error_stop receives a view of it. In xqdsp each call is
// followed by a return.
void fail(std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQDSP", errmes.view(), kind);
}

// The "(A,B)" text of sets and elements, at most 128 characters.
std::string set_text(std::int32_t cdim, std::span<const std::int32_t> sets, std::span<const std::int64_t> elts,
                     std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad,
                     std::int64_t mmel, TextArrayView stel, ErrorText& errmes) {
  FixedText<128> text;
  std::int32_t length = 0;
  kqses3i8(cdim, ",", max_dims, sets, elts, mmnst, stnm, stelst, elad, mmel, stel,
           std::span<char>(text.data(), 128), length, errmes);
  // The reported length is clamped to the buffer, so a value outside 0..128 cannot push the cut
  // past the text.
  return std::string(text.view().substr(0, static_cast<std::size_t>(std::clamp(length, 0, 128))));
}

// Writes template lines of a block through the page-line expander, "%1" the page number.
void write_block(std::int32_t unit, const std::vector<Line>& lines, std::int32_t page, std::int32_t width,
                 ErrorText& errmes) {
  // An empty block writes nothing; the page footing is such a block when displays share pages.
  if (lines.empty()) return;
  FixedText<12> number;
  std::int32_t length = 0;
  // A negative page number is shown as 0. The length set here travels with the digits in LENS, so
  // the blank rest of the 12 characters need not be taken as part of the number.
  kqpitc(std::max(page, 0), std::span<char>(number.data(), 12), length, errmes);
  const std::array<std::int32_t, 1> lens{length};
  wrparl(unit, static_cast<std::int32_t>(lines.size()), std::span<const Line>(lines), 1,
         static_cast<std::int32_t>(lines.size()), std::span<const FixedText<12>>(&number, 1), 1, lens, width, errmes);
}

}  // namespace

// Works in two stages: first the title, size line and labels are composed into heading blocks,
// then either the empty-part notice is written directly or everything goes to wrrimt, which writes
// the matrices. PGEFMT carries the page and line into wrrimt and back out.
void xqdsp(std::string_view caller, std::int32_t dspun, std::string_view cname, std::int32_t cdim,
           std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray, bool usesinglearray,
           std::int64_t sizesinglearray, std::span<const float> singlearray, bool usedoublearray,
           std::int64_t sizedoublearray, std::span<const double> doublearray, bool useintarray,
           std::int64_t sizeintarray, std::span<const std::int32_t> intarray,
           std::span<const std::int64_t> hmtowritearray, std::span<const std::int32_t> bigsetnoarray,
           std::span<const std::int32_t> smallsetnoarray, std::span<const std::int64_t> eltnoarray,
           std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad,
           std::int64_t mmel, TextArrayView stel, std::int32_t nlabel, TextArrayView label, bool dspanp, bool dspoim,
           bool d1drow, std::int32_t& dspcpn, std::int32_t& dspcln, std::int32_t dspwid, std::int32_t dsplpg,
           std::int32_t& ndec, ErrorText& errmes) {
  // 1.
  if (dspwid < 70 || dspwid > 200 || dsplpg < 20)
    return fail("E-DSPWID or DSPLPG not as expected", termination::prog_err_id, errmes);
  ndec = std::clamp(ndec, 0, 10);
  // 2.
  std::array<std::int32_t, 6> pgefmt{dsplpg, dspwid, dspanp ? 0 : dspcpn, dspanp ? 3 : 0, dspanp ? 0 : dspcln, 9};
  // NDEC is copied in here, so the clamp above has to come first.
  std::array<std::int32_t, 5> valfmt{9, ndec, 1, dspoim ? 0 : 1, 1};
  std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
  std::array<std::int32_t, 1> outfmt{1};
  bool intflg = false;
  char intres = ' ';

  // 3.
  const std::int32_t nargs = std::clamp(cdim, 0, max_dims);
  // A part counts as the whole only if every argument starts at the beginning, has no fixed
  // element, covers its dimension and is shown under its own set. Five positions out of 5 still
  // make a part when the small set number differs from the big one. With no arguments it stays
  // true, so a scalar is titled as all of the coefficient.
  bool whole = true;
  for (std::int32_t i = 1; i <= nargs; ++i)
    whole = whole && stposarray[at(i)] <= 1 && eltnoarray[at(i)] == 0 && hmtowritearray[at(i)] >= dimarray[at(i)] &&
            bigsetnoarray[at(i)] == smallsetnoarray[at(i)];
  // Zero element numbers make the text name the declared sets themselves, even where the part
  // fixes an element; PART_TEXT below uses the real element numbers.
  const std::array<std::int64_t, max_dims> no_elements{};
  const std::string big_text =
      nargs > 0 ? set_text(nargs, bigsetnoarray, no_elements, mmnst, stnm, stelst, elad, mmel, stel, errmes) : "";
  const std::string part_text =
      whole ? "" : set_text(nargs, smallsetnoarray, eltnoarray, mmnst, stnm, stelst, elad, mmel, stel, errmes);
  const std::string name = trim_right(cname).empty() ? std::string(1, ' ') : std::string(trim_right(cname));

  // 4.
  const std::string title =
      whole ? cat_text(dspanp ? "Page %1 of " : "", "Display of (all of) '", name, big_text, "'.")
            : cat_text(dspanp ? "Page %1 of " : "", "Display of the ", name, part_text, " part of");
  // 5.
  const char* code = usesinglearray ? "rl" : usedoublearray ? "dl" : useintarray ? "il" : nullptr;
  // The flags are tried in the order single, double, integer, and the first one set decides the
  // data type named in the size line.
  if (code == nullptr) return fail("E-Should not get here", termination::prog_err_id, errmes);
  FixedText<40> desc;
  std::int32_t desc_len = 0;
  descdatatype(code, std::span<char>(desc.data(), 40), desc_len);
  std::array<std::int64_t, max_dims> amounts;
  // Dimensions past the last argument count as 1, so the size text is built from a fully set
  // array.
  amounts.fill(1);
  for (std::int32_t i = 1; i <= nargs; ++i) amounts[at(i)] = hmtowritearray[at(i)];
  FixedText<200> sizes;
  std::int32_t sizes_len = 0, acdim = nargs;
  kqcxsz2i8(acdim, amounts, std::span<char>(sizes.data(), 200), sizes_len, errmes);
  // A scalar has no sizes to list, so its size is given as "1".
  const std::string size_text = cat_text(nargs > 0 ? sizes.view().substr(0, static_cast<std::size_t>(sizes_len)) : "1",
                                         ". ", desc.view().substr(0, static_cast<std::size_t>(desc_len)), " data.");
  std::string size_line;
  if (whole) {
    size_line = cat_text(" This coefficient is of size ", size_text);
  } else {
    size_line = cat_text(" '", name, big_text, "'.");
    const std::string part = " This part is of size ";
    // The connecting words are clipped so that the line is at most 198 characters before the size
    // is added. With 190 characters already there, 8 of the 22 are kept; from 198 on, none. The
    // outer maximum stops a negative count from becoming a huge unsigned length.
    size_line += part.substr(0, static_cast<std::size_t>(std::max<std::int64_t>(
                                    0, std::min<std::int64_t>(part.size(), 198 - static_cast<std::int64_t>(size_line.size())))));
    size_line += size_text;
  }
  // 6. Labels: as many as the heading blocks hold beside the fixed lines.
  std::vector<Line> labels;
  // Blank labels are dropped before the limit is applied, so they do not use up room meant for
  // labels with text.
  for (std::int32_t i = 1; i <= nlabel && i <= label.count; ++i)
    if (!trim_right(label(i)).empty()) labels.emplace_back(label(i));
  // Both cases leave room for two labels. On pages of its own the heading has title, size and
  // rule, so 5 - 3 = 2. Otherwise it has a rule, title, size and blank line besides the two
  // submatrix lines, so 8 - 2 - 4 = 2. Further labels are left out.
  const std::size_t room = dspanp ? max_page_head - 3 : max_display_head - submatrix_head_lines - 4;
  if (labels.size() > room) labels.resize(room);

  // 7.
  const Line dash_rule(std::string(static_cast<std::size_t>(dspwid - 4), '-'));
  std::vector<Line> phead, pfoot, mhead;
  // On pages of its own a display repeats its title and labels in the page heading, and the title
  // again in the footing. On shared pages they move to the display heading, because a page may
  // hold several displays and its heading can then name just the page.
  if (dspanp) {
    phead = {Line(title), Line(size_line)};
    phead.insert(phead.end(), labels.begin(), labels.end());
    phead.push_back(dash_rule);
    pfoot = {dash_rule, Line(title)};
  } else {
    mhead = {Line(std::string(static_cast<std::size_t>(dspwid - 4), '+')), Line(title), Line(size_line)};
    mhead.insert(mhead.end(), labels.begin(), labels.end());
    mhead.emplace_back("");
    phead = {Line("Page %1 of this Display file"), dash_rule};
    if (!text_equal(caller, "xq")) return fail("E-Unexpected CALLER", termination::prog_err_id, errmes);
  }
  std::int32_t nphead = static_cast<std::int32_t>(phead.size()), npfoot = static_cast<std::int32_t>(pfoot.size()),
               nmhead = static_cast<std::int32_t>(mhead.size());

  // 8.
  bool empty = false;
  // One zero count is enough to leave nothing to show. A scalar never gets here, as it has no
  // arguments to test.
  for (std::int32_t i = 1; i <= nargs; ++i) empty = empty || hmtowritearray[at(i)] == 0;
  if (empty) {
    if (dspanp) {
      // 12 is the form feed character, which puts the notice on a new page; line and page counting
      // restart to match.
      std::int32_t ff = 12;
      kqbnf1("ff", ff, errmes);
      kq_output::kq_to_out('f', dspun, std::string(1, static_cast<char>(ff)));
      dspcln = 0;
      dspcpn = 1;
      write_block(dspun, phead, dspcpn, dspwid, errmes);
      dspcln += nphead;
    } else {
      kq_output::kq_to_out('f', dspun, "\\\\n\\\\n\\\\n ");
      write_block(dspun, mhead, dspcpn, dspwid, errmes);
      // The 3 stands for the line breaks written ahead of the heading, which NMHEAD does not
      // include.
      dspcln += nmhead + 3;
    }
    // Taken before the notice is counted, because the padding below works from the lines used by
    // the heading alone.
    const std::int32_t lines_before = dspcln;
    kq_output::kq_to_out('f', dspun, "\\\\n\\\\n  (There is no data to show since one of the sets is empty.)\\\\n\\\\n");
    dspcln += 5;
    // Blank lines push the footing to the foot of the page. With 60 lines per page and a heading
    // of 3, the notice takes the count to 8, 60 - 3 - 8 = 49 blank lines take it to 57, and the
    // two footing lines end at 59. DSPCLN leaves these out, which does no harm because a display
    // on its own pages does not start from it.
    if (dspanp && dspun != 0 && dsplpg - lines_before - 9 >= 0) {
      for (std::int32_t k = 1; k <= dsplpg - lines_before - 8; ++k) kq_output::kq_to_out('f', dspun, " ");
      write_block(dspun, pfoot, dspcpn, dspwid, errmes);
    }
    return;
  }

  // 9.
  std::vector<Line> mhead_room(static_cast<std::size_t>(max_display_head));
  // The buffers have the full capacity announced to wrrimt, not just the lines in use. The display
  // heading is passed as writable and has at most 6 lines filled, which leaves the two that are
  // added for each submatrix.
  std::copy(mhead.begin(), mhead.end(), mhead_room.begin());
  std::vector<Line> phead_room(static_cast<std::size_t>(max_page_head)), pfoot_room(static_cast<std::size_t>(max_page_foot));
  std::copy(phead.begin(), phead.end(), phead_room.begin());
  std::copy(pfoot.begin(), pfoot.end(), pfoot_room.begin());
  FixedText<70> result;
  const std::int32_t display_head_lines = nmhead;
  wrrimt(nargs, dimarray, stposarray, usesinglearray, sizesinglearray, singlearray, usedoublearray, sizedoublearray,
         doublearray, useintarray, sizeintarray, intarray, hmtowritearray, outfmt, pgefmt, cntfmt, valfmt,
         max_page_head, max_page_foot, max_display_head, nphead, npfoot, nmhead, std::span<const Line>(phead_room),
         std::span<const Line>(pfoot_room), std::span<Line>(mhead_room), dspun, result, intflg, intres, true,
         display_head_lines, true, name, smallsetnoarray, eltnoarray, 12, mmnst, stnm, stelst, elad, mmel, stel, d1drow,
         errmes);
  // 10.
  if (!trim_right(result.view()).empty()) {
    // Any text in RESULT means the display failed. Its first letter is overwritten so that the
    // message has the same error prefix as the others, and the stop is classed as a user error,
    // unlike the program errors above. The text is not blank, so there is a first character to
    // replace.
    std::string text(result.trimmed());
    text[0] = 'E';
    return fail(text, termination::user_err_id, errmes);
  }
  // Page and line come back in the places where PGEFMT took them in, so the next display carries
  // on from there. With pages of its own a display leaves the caller's two counters as they were.
  if (!dspanp) {
    dspcpn = pgefmt[2];
    dspcln = pgefmt[4];
  }
}

// Without chains this is a plain call of xqdsp. With them the part is gathered into the shared
// work arrays, shown as if it were a complete array, and the work arrays are then released.
void xqdspss(std::string_view caller, std::int32_t dspun, std::string_view cname, std::int32_t cdim,
             std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray, bool usesinglearray,
             std::int64_t sizesinglearray, std::span<float> singlearray, bool usedoublearray,
             std::int64_t sizedoublearray, std::span<double> doublearray, bool useintarray, std::int64_t sizeintarray,
             std::span<std::int32_t> intarray, std::span<const std::int64_t> hmtowritearray,
             std::span<const std::int32_t> bigsetnoarray, std::span<const std::int32_t> smallsetnoarray,
             std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst,
             FArrayView<const std::int64_t, 1> elad, std::int64_t mmel, TextArrayView stel, std::int32_t nlabel,
             TextArrayView label, bool dspanp, bool dspoim, bool d1drow, std::int32_t& dspcpn, std::int32_t& dspcln,
             std::int32_t dspwid, std::int32_t dsplpg, std::int32_t& ndec, std::span<const std::int32_t> nssmap,
             std::int64_t mxmpsk, std::span<const std::int64_t> ssmpsk, std::int64_t dssmp,
             std::span<const std::int64_t> ssmp, std::int32_t mmnss, std::span<const std::int64_t> ssios,
             ErrorText& errmes) {
  // 1.
  const std::int32_t nargs = std::clamp(cdim, 0, max_dims);
  bool chains = false;
  for (std::int32_t i = 1; i <= nargs; ++i) chains = chains || nssmap[at(i)] != 0;
  if (!chains)
    return xqdsp(caller, dspun, cname, cdim, dimarray, stposarray, usesinglearray, sizesinglearray, singlearray,
                 usedoublearray, sizedoublearray, doublearray, useintarray, sizeintarray, intarray, hmtowritearray,
                 bigsetnoarray, smallsetnoarray, eltnoarray, mmnst, stnm, stelst, elad, mmel, stel, nlabel, label,
                 dspanp, dspoim, d1drow, dspcpn, dspcln, dspwid, dsplpg, ndec, errmes);
  // 2.
  std::array<std::int64_t, max_dims> amounts;
  amounts.fill(1);
  std::int64_t size = 1;
  for (std::int32_t i = 1; i <= nargs; ++i) {
    amounts[at(i)] = hmtowritearray[at(i)];
    // A negative count is taken as 0, so the product cannot turn negative; counts (3,0) give 0,
    // which becomes one element when the storage is requested.
    size *= std::max<std::int64_t>(amounts[at(i)], 0);
  }
  const bool real = usesinglearray || usedoublearray;
  kqrwk::kqarwi8(real ? std::max<std::int64_t>(size, 1) : 1, errmes);
  // The integer work array takes a 32-bit count, so an integer part must have fewer than 2^31
  // elements; the real one is sized with 64 bits.
  kqiwk::kqaiw(real ? 1 : static_cast<std::int32_t>(std::max<std::int64_t>(size, 1)), errmes);
  // The spans must be made after both allocation calls, since they capture the address and size of
  // the storage at this moment.
  const std::span<float> rwork(kqrwk::rwork.data(), static_cast<std::size_t>(kqrwk::rwork.size()));
  const std::span<std::int32_t> iwork(kqiwk::iwork.data(), static_cast<std::size_t>(kqiwk::iwork.size()));
  // 3.
  std::array<double, 1> one_double{};
  // Placeholders for the double and character work arguments, which the transfer and the display
  // receive with their flags off.
  std::array<char, 1> one_char{};
  // Action 'f' gathers from the caller's array, following each chain, into a block shaped by
  // AMOUNTS.
  xqtricss('f', nargs, static_cast<std::int64_t>(rwork.size()), "DWA", rwork, false, 1, "OneI8", one_double,
           static_cast<std::int64_t>(iwork.size()), "DIWA", iwork, 1, "OneI8", one_char, amounts, usesinglearray,
           sizesinglearray, singlearray, usedoublearray, sizedoublearray, doublearray, useintarray, sizeintarray,
           intarray, false, 1, one_char, 1, 1, 1, dimarray, stposarray, dssmp, ssmp, nssmap, mxmpsk, ssmpsk, mmnss,
           ssios, errmes);
  // 4.
  std::array<std::int64_t, max_dims> starts;
  starts.fill(1);
  // AMOUNTS serves as both dimensions and counts, and every start is 1, so in xqdsp only the set
  // and element numbers can still mark this as a part. These are passed on unchanged to keep the
  // titles right. A double array arrives as single precision and is described as such in the size
  // line.
  xqdsp(caller, dspun, cname, cdim, amounts, starts, real, static_cast<std::int64_t>(rwork.size()), rwork, false, 1,
        std::span<const double>(one_double), !real, static_cast<std::int64_t>(iwork.size()), iwork, amounts,
        bigsetnoarray, smallsetnoarray, eltnoarray, mmnst, stnm, stelst, elad, mmel, stel, nlabel, label, dspanp, dspoim,
        d1drow, dspcpn, dspcln, dspwid, dsplpg, ndec, errmes);
  // 5.
  kqrwk::kqdrw(errmes);
  kqiwk::kqdiw(errmes);
}
