// The manual-reference state: filling it once per run, finding topic ids in the built-in and the
// installed table, choosing what a reference cites and its note lines, and printable table dates.
#include "manual/kqmanref.hpp"

#include <string>

#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "manual/kqref1.hpp"

namespace kqmanref {
namespace {

// The 12-character buffer holds the longest 32-bit value, -2147483648, which takes 11. A negative
// length from kqpitc counts as 0 and gives an empty string.
std::string digits_of(std::int32_t value, ErrorText& errmes) {
  FixedText<12> text;
  std::int32_t length = 0;
  kqpitc(value, std::span<char>(text.data(), text.size()), length, errmes);
  return std::string(text.view().substr(0, static_cast<std::size_t>(std::max(length, 0))));
}

// The callers here are written for a stop that returns: after calling this they leave the routine
// or hand back a result that marks the failure, such as address 0.
void fatal(std::string_view routine, const std::string& message, ErrorText& errmes) {
  errmes = message;
  termination::error_stop(routine, errmes.view(), termination::prog_err_id);
}

// Texts compared with trailing blanks ignored; case, leading blanks and every other byte count.
bool same_id(std::string_view a, std::string_view b) { return trim_right(a) == trim_right(b); }

// Finds id among rows 1..n of a column; a blank id names no topic.
template <std::size_t W>
std::int32_t find_row(const Column<W>& column, std::int32_t n, std::string_view id) {
  // Without this test a blank id would match the first blank row, since same_id ignores trailing
  // blanks.
  if (trim_right(id).empty()) return 0;
  // The cap matters for the installed table: read_count_line stores htm_nmanref before its range
  // is checked, so the count may exceed the rows that exist. Among duplicate ids the lowest row
  // wins.
  for (std::int32_t i = 1; i <= std::min(n, mmnmanref); ++i)
    if (same_id(column.row(i), id)) return i;
  return 0;
}

// Note line k (1-based) of the caller's lines: assigned whole, cut or padded to the line width.
void put_note(std::span<char> extramess, std::int32_t mm, std::int32_t k, std::string_view text) {
  // look_up passes 800 characters for 10 lines, so each line is 80 wide and note 3 starts at
  // offset 160. mm must not be 0, and k must lie in 1..mm.
  const std::size_t width = extramess.size() / static_cast<std::size_t>(mm);
  assign_text(extramess.subspan(static_cast<std::size_t>(k - 1) * width, width), text);
}

// A column starts out all NUL, so a NUL at the start of row nmanref shows that the filler stopped
// short of the announced count.
void check_last_row(std::string_view column_name, std::string_view last_row, ErrorText& errmes) {
  if (last_row.empty() || last_row[0] != '\0') return;
  fatal("KQIKQMANREFS", cat_text("E-", column_name, "(", digits_of(nmanref, errmes), ") is NULL"), errmes);
}

}  // namespace

// Fills the built-in table first, then tries the installed one. The count must come before
// everything else, because the fillers and the last-row checks use it. look_up marks the state as
// initialised even after an early return, so a failed fill is not tried again.
void kqimanrefs(ErrorText& errmes) {
  getnhelpid(nmanref);
  // Row numbers are 1-based: with 0, row(nmanref) would point before the column, and above 2000
  // past its end.
  if (nmanref < 1 || nmanref > mmnmanref) {
    fatal("KQIKQMANREFS", cat_text("E-Bad NManRef value: ", digits_of(nmanref, errmes)), errmes);
    return;
  }
  gethelpdate(manref_creation_date);
  // A plain integer comparison, from 20110101 to 21110101. It lets an impossible month such as
  // 20111301 through; kqmrcdps catches that one.
  if (manref_creation_date < 20110101 || manref_creation_date > 20110101 + 1000000) {
    fatal("KQIKQMANREFS", cat_text("E-Bad ManRef_Creation_Date value: ", digits_of(manref_creation_date, errmes)), errmes);
    return;
  }
  setmanref_id(manref_id.all(), nmanref);
  check_last_row("ManRef_ID", manref_id.row(nmanref), errmes);
  setmanref_sectionno(manref_sectionno.all(), nmanref);
  check_last_row("ManRef_SectionNo", manref_sectionno.row(nmanref), errmes);
  setmanref_text(manref_text.all(), nmanref);
  check_last_row("ManRef_Text", manref_text.row(nmanref), errmes);
  kqmrcdps(manref_creation_date, std::span<char>(mr_cd_pstring.data(), mr_cd_pstring.size()), len_mr_cd_pstring,
           errmes);
  // Cleared before the read, so that a missing or corrupt index leaves the lookup on the built-in
  // table alone (case A).
  havehtmmanrefs = false;
  bool readok = false;
  kqreadhtmmanrefs(readok, errmes);
  if (readok) {
    havehtmmanrefs = true;
    // The reader accepts an index only if its date is printable, so this call does not reach the
    // stops in kqmrcdps.
    kqmrcdps(htm_manref_creation_date, std::span<char>(htm_mr_cd_pstring.data(), htm_mr_cd_pstring.size()),
             len_htm_mr_cd_pstring, errmes);
  }
}

// Turns 20110815 into "15 August 2011". The longest result, a September date, has 17 characters
// and just fills the mm_mr_cd_pstring buffer. On a stop that returns, pstring is blank and
// lenpstring keeps its old value.
void kqmrcdps(std::int32_t dateint, std::span<char> pstring, std::int32_t& lenpstring, ErrorText& errmes) {
  static constexpr std::string_view months[] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
  assign_text(pstring, "");
  const std::string d = digits_of(dateint, errmes);
  if (d.size() != 8) {
    fatal("KQMRCDPS", "E-DateInt must be exactly 8 digits", errmes);
    return;
  }
  const std::string_view v(d);
  // For 20110815 the characters at 4 and 5 are '0' and '8', giving month 8 and the name at
  // months[7].
  const int month = (v[4] - '0') * 10 + (v[5] - '0');
  if (month < 1 || month > 12) {
    fatal("KQMRCDPS", "E-Month identifier must be one of 01,...,12", errmes);
    return;
  }
  const std::string text = cat_text(v.substr(6, 2), " ", months[month - 1], " ", v.substr(0, 4));
  assign_text(pstring, text);
  lenpstring = static_cast<std::int32_t>(std::max<std::size_t>(len_trim(std::string_view(pstring.data(), pstring.size())), 1));
}

// Here a missing topic is fatal, unlike in known_topic, which look_up asks first so that an
// unknown topic falls back to the old reference text.
void kqfindmanrefid(std::string_view id, std::int32_t& idaddress, ErrorText& errmes) {
  idaddress = find_row(manref_id, nmanref, id);
  if (idaddress == 0) fatal("KQFindManRefID", cat_text("E-ManRef identifier not found:", id), errmes);
}

// A miss is an ordinary result here, since the installed manual may lack the topic; hence errmes
// is not used.
void kqfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress, ErrorText&) {
  idaddress = find_row(htm_manref_id, htm_nmanref, id);
  foundid = idaddress > 0;
}

bool known_topic(std::string_view id) { return find_row(manref_id, nmanref, id) > 0; }

// Picks the section number and title to cite. The notes are written only when the citation rests
// on the built-in table, to tell the reader which manual version it fits.
void kqwhichmanref(std::string_view manrefid, std::span<char> secno, std::span<char> longtext, bool& haveextramess,
                   std::int32_t mm, std::span<char> extramess, ErrorText& errmes) {
  if (!use_kqmanref) {
    fatal("KQWhichManRef", "E-USE_KQMANREF is FALSE", errmes);
    return;
  }
  haveextramess = false;
  assign_text(extramess, "");
  assign_text(secno, "");
  assign_text(longtext, "");
  std::int32_t idaddress = 0;
  kqfindmanrefid(manrefid, idaddress, errmes);
  if (idaddress == 0) return;  // the stop returned: there is no row to cite
  const std::string_view builtin_secno = manref_sectionno.row(idaddress);
  const std::string_view builtin_title = manref_text.row(idaddress);
  const std::string date_line1 = "  The reference given above is for the version of KQMANUAL.HTM dated";
  const std::string_view builtin_date = mr_cd_pstring.view().substr(0, static_cast<std::size_t>(std::max(len_mr_cd_pstring, 1)));
  const std::string download = cat_text("    ", manual_download_address, ".");

  if (!havehtmmanrefs) {  // case A
    assign_text(secno, builtin_secno);
    assign_text(longtext, builtin_title);
    put_note(extramess, mm, 1, date_line1);
    put_note(extramess, mm, 2,
             cat_text("  ", trim_right(builtin_date), ". A local copy of KQMANUAL.HTM was not found. Download"));
    put_note(extramess, mm, 3, "  the appropriate version at:");
    put_note(extramess, mm, 4, download);
    haveextramess = true;
    return;
  }
  // Equal dates: the installed table lists the same topics in the same order; its row is used only
  // when it does hold the topic there.
  if (manref_creation_date == htm_manref_creation_date && idaddress <= htm_nmanref &&
      same_id(htm_manref_id.row(idaddress), manrefid)) {  // case B
    // Row numbers agree, so no search or title comparison is needed, and haveextramess stays
    // false.
    assign_text(secno, htm_manref_sectionno.row(idaddress));
    assign_text(longtext, htm_manref_text.row(idaddress));
    return;
  }
  bool foundhtmid = false;
  std::int32_t htm_idaddress = 0;
  // Reached when the dates differ or the row at the same address does not hold the topic, so the
  // whole installed table is searched.
  kqfindhtmmanrefid(manrefid, foundhtmid, htm_idaddress, errmes);
  const std::string_view htm_date =
      htm_mr_cd_pstring.view().substr(0, static_cast<std::size_t>(std::max(len_htm_mr_cd_pstring, 1)));
  if (foundhtmid) {
    bool same_title = false;
    const std::string_view a = trim_right(builtin_title);
    const std::string_view b = trim_right(htm_manref_text.row(htm_idaddress));
    // An empty title is passed as one blank, so that icceq2 never receives an empty text.
    icceq2(a.empty() ? std::string_view(" ") : a, b.empty() ? std::string_view(" ") : b, same_title, errmes);
    if (same_title) {  // case D
      // The topic may have moved between versions: if the built-in table has it in 7.2 and the
      // installed one in 7.3, 7.3 is cited, which is right for the local copy, so no note is
      // needed.
      assign_text(secno, htm_manref_sectionno.row(htm_idaddress));
      assign_text(longtext, builtin_title);
      return;
    }
  }
  // Cases C and E: the built-in reference with six notes.
  assign_text(secno, builtin_secno);
  assign_text(longtext, builtin_title);
  put_note(extramess, mm, 1, date_line1);
  put_note(extramess, mm, 2, cat_text("  ", trim_right(builtin_date), ". The local file"));
  // In an 80-character note line, the four leading blanks leave room for 76 characters of the
  // path; the rest is cut.
  put_note(extramess, mm, 3, cat_text("    ", fullnamekqhtmmanfile.trimmed()));
  // A topic found at this point has a different title in the installed manual, otherwise case D
  // would have returned.
  if (foundhtmid) {
    put_note(extramess, mm, 4,
             cat_text("  is dated ", trim_right(htm_date), " and may be significantly different at the"));
    put_note(extramess, mm, 5, "  given reference. Download the appropriate version at:");
  } else {
    put_note(extramess, mm, 4, cat_text("  is dated ", trim_right(htm_date), " and does not contain the reference given above."));
    put_note(extramess, mm, 5, "  Download the appropriate version at:");
  }
  put_note(extramess, mm, 6, download);
  haveextramess = true;
}

// State added to the header needs a line here too. Clearing kqrefinitialised makes the next
// reference fill the tables again, and the columns must go back to NUL, or check_last_row would
// take old rows for new ones.
void reset_for_tests() {
  use_kqmanref = true;
  kqmanref_writetopicid = true;
  kqrefinitialised = false;
  nmanref = 0;
  manref_creation_date = 0;
  manref_id = {};
  manref_sectionno = {};
  manref_text = {};
  mr_cd_pstring.clear();
  len_mr_cd_pstring = 0;
  havehtmmanrefs = false;
  htm_mr_cd_pstring.clear();
  len_htm_mr_cd_pstring = 0;
  fullnamekqhtmmanfile.clear();
  lenfullnamekqhtm = 0;
  htm_nmanref = 0;
  htm_manref_creation_date = 0;
  htm_manref_id_fwidth = 0;
  htm_manref_sectionno_fwidth = 0;
  htm_manref_text_fwidth = 0;
  htm_manref_id = {};
  htm_manref_sectionno = {};
  htm_manref_text = {};
}

}  // namespace kqmanref
