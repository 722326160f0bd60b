// Set elements read from data files: count, read, split, naming rules and duplicates.
#include "runtime/sets/element_names.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/hooks.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_names.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/run_records.hpp"
#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"
#include "runtime/hooks.hpp"
#include "runtime/runfiles/file_switch.hpp"
#include "runtime/runfiles/run_flags.hpp"
#include "runtime/sets/set_stops.hpp"
#include "runtime/sets/set_stores.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/vqinc3.hpp"

namespace {

// Loads the element names of a set from a header array file into the shared element tables and
// stops the run on names it cannot accept. The count comes first: it switches the read unit to the
// set's file, and the read then uses that unit without switching again. The caller passes the
// count on to the read, which stores short and long names from the set's first place in the
// tables. Only then are the stored short names checked for blanks, naming style and duplicates.
constexpr char rname[] = "XQST";
constexpr std::string_view allowed = "abcdefghijklmnopqrstuvwxyz0123456789_@";

// Callers carry on below this call as if the check had passed, so it must not return.
[[noreturn]] void user_stop(ErrorText& errmes, std::string_view text) {
  run_sets::stop(rname, errmes, text, termination::user_err_id);
}

// The cast matters because tolower is undefined for negative char values.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The first MORVA naming rule NAME breaks, as the line that reports it; empty when it keeps them.
std::string morva_rule_line(std::int32_t i, const FixedText<12>& name) {
  const std::string rule = cat_text(" Normally characters must be letters, digits, ", "\"_\"", " or ", "\"@\"", ".");
  const std::string head = cat_text("\\\\n Element number ", decimal_text(i), " \"", name.trimmed(), "\"");
  bool letter = false;
  ErrorText e;
  kqislt(name(1), letter, e);
  if (!letter) return cat_text(head, " does not begin with a letter.\\\\n  This is normally not allowed.");
  // Trailing padding is left out, so only a space inside the name counts as one.
  const std::size_t n = std::max<std::size_t>(name.len_trim(), 1);
  for (std::size_t k = 1; k <= n; ++k)
    if (name(k) == ' ') return cat_text(head, " has a space in its name.\\\\n ", rule);
  // Runs after the scan for spaces, so "a-b c" is reported for its space, not for the hyphen.
  for (std::size_t k = 1; k <= n; ++k) {
    // Folding lets the allowed list hold lower case only; the message therefore shows the folded
    // character.
    const char c = lower(name(k));
    if (allowed.find(c) == std::string_view::npos)
      return cat_text(head, " contains character \"", std::string(1, c), "\".\\\\n ", rule);
  }
  return {};
}

}  // namespace

std::int32_t count_set_elements(std::int32_t setno, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int32_t elfn = stelfn(setno);
  // The file is looked up and opened only when the unit is not already on it, so sets read in a
  // row from one file do not reopen it.
  if (elfn != xqrun1::lfnord) {
    xqcfn(mmnfl, afn, elfn, xqrun1::rdfsno, errmes);
    xqcofl(afn(elfn, xqrun1::rdfsno).view(), xqrun1::rdun, xqrun1::lfnord, " ", "r", "h", elfn, xqrun1::rdfsno, mmnfl,
           afs.view(), 0, errmes);
  }
  std::int32_t nread = 0;
  hahmd1(xqrun1::rdun, stelhd(setno).view(), nread, errmes);
  // The count sizes the element tables and the work strings: no more names than the file has bytes.
  if (nread > 0 && !file_counts::fits_file(rname, "Header Array file", xqrun1::rdun, stelhd(setno).trimmed(), nread, 1,
                                           errmes))
    return 0;
  return nread;
}

void read_set_elements(std::int32_t setno, std::int32_t nread, bool sertab, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::int32_t e0 = stadd(setno);
  // The last place needed is e0 + nread - 1: a set starting at 101 with 20 names needs room up to
  // 120. The sum is formed in 64 bits so that it cannot overflow. Room must be made before the
  // loop below stores anything.
  make_element_room(static_cast<std::int64_t>(nread) + e0 - 1, errmes);
  std::vector<FixedText<260>> strings;
  try {
    // At least one string is kept, so a zero or negative count still gives a valid size.
    strings.resize(static_cast<std::size_t>(std::max(nread, 1)));
  } catch (const std::bad_alloc&) {
    run_sets::stop(rname, errmes, "E-Allocation failure for the element strings", termination::alloc_err_id, 5014);
  }
  std::int32_t nsread = 0, chl = 0;
  std::array<char, 70> lname{};
  if (nread > 0)
    getcvn(xqrun1::rdun, stelhd(setno).view(), TextArraySpan(std::span<FixedText<260>>(strings)), nread, 1, nsread,
           chl, lname, errmes);
  // nsread starts at 0, so an empty header passes although nothing was read.
  if (nsread != nread) user_stop(errmes, "nread /= n1");
  for (std::int32_t i = 1; i <= nread; ++i) {
    FixedText<12> shortname;
    FixedText<40> longname;
    ErrorText e;
    // Each string is split into a short name of up to 12 characters and a long one of up to 40,
    // with its own error text.
    gshlngelt(strings[static_cast<std::size_t>(i - 1)].view(), text_out(shortname), text_out(longname), e);
    if (e.view().starts_with("E")) user_stop(errmes, e.trimmed());
    if (e0 < 1) continue;  // a set of size 0 without a place: the count check below refuses the names
    vqinc3::stel(e0 + i - 1) = shortname;
    vqinc3::longstel(e0 + i - 1) = longname;
  }
  strings.clear();
  // For status "e" the two counts are not compared. The checks below run over ssz(setno) names,
  // not nread, so the size must be set before this call.
  if (stszst(setno) != std::string_view("e") && ssz(setno) != nread) {
    kq_output::kq_to_out('t', 0, "\\\\n  At header '", stelhd(setno).trimmed(), "' expected ", decimal_text(ssz(setno)),
                         " names but found ", decimal_text(nread), ".");
    user_stop(errmes, "E-Unexpected number of names");
  }
  const std::int32_t n = ssz(setno);
  // Blanks the short names beyond the string length reported by the read; with chl = 8, positions
  // 9 to 12 are cleared.
  if (chl < 12)
    for (std::int32_t i = 1; i <= n; ++i)
      for (std::size_t k = static_cast<std::size_t>(std::max(chl, 0)) + 1; k <= 12; ++k) vqinc3::stel(e0 + i - 1)(k) = ' ';
  for (std::int32_t i = 1; i <= n; ++i) {
    const FixedText<12>& name = vqinc3::stel(e0 + i - 1);
    // Blank names are refused for every set, whereas the naming rules below apply only when sertab
    // is set.
    if (name.len_trim() == 0) {
      kq_output::kq_to_out('t', 0, "\\\\n  Element name number ", decimal_text(i),
                           " is all blanks.\\\\n  This is not allowed.");
      user_stop(errmes, "E-One name blank");
    }
    if (!sertab) continue;
    const std::string line = morva_rule_line(i, name);
    if (line.empty()) continue;
    kq_output::kq_to_out('t', 0, line);
    kq_output::kq_to_out('t', 0, "\\\\n If you wish to use this element name, add the statement\\\\n   ",
                         "\"set elements read style = flexible ;\"", " \\\\n to your Command file.");
    base_hooks::manreftt("kqd2.4.6.9", "[See section 4.6.9 of KQD-2.]", errmes);
    user_stop(errmes, "E-Illegal element name (MORVA style)");
  }
  // Leaves before the pointer below is formed, since an empty set may have no place in the table
  // (e0 below 1).
  if (n <= 0) return;
  bool isdup = false;
  std::int32_t i1 = 0, i2 = 0;
  // Views the stored names as one block of 12-character texts, which relies on FixedText<12>
  // taking exactly 12 bytes.
  const TextArrayView names(reinterpret_cast<const char*>(vqinc3::stel.data() + (e0 - 1)), 12, n);
  // Only short names are compared, so two elements that differ just in their long names are
  // duplicates. The numbers returned count within the set: with e0 = 101, element 3 is at place
  // 103.
  kqcda("first", n, names, 12, true, isdup, i1, i2, errmes);
  if (isdup) {
    kq_output::kq_to_out('t', 0, "\\\\n  Element numbers ", decimal_text(i1), " and ", decimal_text(i2), " are the same '",
                         vqinc3::stel(e0 + i1 - 1).trimmed(), "' (ignoring case).\\\\n  This is not allowed.");
    user_stop(errmes, "E-Duplicate names");
  }
}
