// The report line of a header read or written and the data-type check.
#include "har/rprwhsv3.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "base/text/kq_element_text.hpp"

namespace {
// The text goes into errmes before error_stop is called, and callers write return fail(...) so
// that nothing after a failed check runs.
void fail(std::string_view routine, std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(routine, text, termination::prog_err_id);
}
}  // namespace

void rprwhsv3(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int64_t> size,
              std::int32_t stringlength, bool rphead, std::string_view header, std::int32_t linwid, ErrorText& errmes) {
  kq_callinfo::Frame frame("RPRWHSV3");
  errmes = "";
  FixedText<5> eha;
  kqeha(eha, errmes);
  // With the echo off nothing further runs, so act, type and linwid are checked only when the line
  // is going to be written.
  if (eha == "off") return;
  if (act.size() != 1 || type.size() != 1) return fail("RPRWHSV3", "E-length error", errmes);
  std::string line;
  if (act == "r") line = "(Read ";
  else if (act == "w") line = "(Written ";
  else return fail("RPRWHSV3", "E-ACT or TYPE incorrect", errmes);
  switch (type[0]) {
    case 'r': line += "real array, size "; break;
    case 's': line += "real (single) array, size "; break;
    case 'd': line += "real (double) array, size "; break;
    case 'i': line += "integer array, size "; break;
    case 'c': line += "array of strings, each of length " + std::to_string(stringlength) + ", size "; break;
    default: return fail("RPRWHSV3", "E-ACT or TYPE incorrect", errmes);
  }
  // Sizes not given count as 1, and at most 15 are taken: nsize 2 with sizes 3 and 4 becomes 3, 4,
  // 1, 1 and so on.
  std::array<std::int64_t, 15> sizes{};
  sizes.fill(1);
  for (std::int32_t d = 0; d < std::min<std::int32_t>(nsize, 15) && d < static_cast<std::int32_t>(size.size()); ++d)
    sizes[static_cast<std::size_t>(d)] = size[static_cast<std::size_t>(d)];
  // The size text has the room left in the 200-character line.
  std::string room(200 > line.size() ? 200 - line.size() : 0, ' ');
  // lchar comes back as the length used in room. For "(Read integer array, size " the line already
  // has 26 characters, which leaves 174 for the sizes.
  std::int32_t acdim = -1, lchar = 0;
  kqcxsz2i8(acdim, sizes, room, lchar, errmes);
  line += room.substr(0, static_cast<std::size_t>(lchar));
  if (rphead) {
    // A blank or empty header still counts as one character, so the line shows a quoted blank
    // instead of empty quotes.
    const std::size_t l = std::max<std::size_t>(1, trim_right(header).size());
    if (static_cast<std::int64_t>(line.size() + l) >= linwid - 1) return fail("RPRWHSV3", "E-LINWID too small", errmes);
    std::string name(header.substr(0, std::min(l, header.size())));
    name.resize(l, ' ');
    line += ", header \"" + name + "\"";
  }
  line += ".)";
  kq_output::kq_to_out_1('t', 0, std::string_view(trim_right(line)));
}

void rprwhs(std::string_view act, std::string_view type, std::int32_t nsize, std::span<const std::int32_t> size, bool rphead,
            std::string_view header, std::int32_t linwid, ErrorText& errmes) {
  kq_callinfo::Frame frame("RPRWHS");
  errmes = "";
  // The type is compared whole, so "r" passes but "d", "c" and "s" stop here; act is left for
  // rprwhsv3 to check.
  if (type != "r" && type != "i") return fail("RPRWHS", std::string("E-Unexpected TYPE: ") + std::string(type), errmes);
  std::array<std::int64_t, 15> sizes{};
  sizes.fill(1);
  for (std::int32_t d = 0; d < std::min<std::int32_t>(nsize, 15) && d < static_cast<std::int32_t>(size.size()); ++d)
    sizes[static_cast<std::size_t>(d)] = size[static_cast<std::size_t>(d)];
  // All 15 entries are passed because the missing ones are already 1. The string length 1 is never
  // printed, as only type "c" uses it.
  rprwhsv3(act, type, 15, sizes, 1, rphead, header, linwid, errmes);
}

namespace {
// The name of a type letter in the mismatch line; empty for a letter that is none of the four.
std::string_view type_name(std::string_view t) {
  // Trailing blanks are dropped first, so a letter from a blank-padded field still matches.
  const std::string_view l = trim_right(t);
  if (l == "r") return "real";
  if (l == "d") return "double precision";
  if (l == "i") return "integer";
  if (l == "c") return "character";
  return "";
}
bool is_real_letter(std::string_view t) { return trim_right(t) == "r" || trim_right(t) == "d"; }
}  // namespace

void kqcdt2(bool needexact, std::string_view extp, std::string_view newtp, bool& dtok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCDT2");
  if (type_name(extp).empty()) return fail("KQCDT2", cat_text("E-Unexpected EXTP: ", extp), errmes);
  dtok = false;
  // With extp "r" and newtp "d" the answer is true when needexact is false; when it is true they
  // go on to the mismatch line.
  if (text_equal(extp, newtp) || (!needexact && is_real_letter(extp) && is_real_letter(newtp))) {
    dtok = true;
    return;
  }
  // newtp is checked only after the comparison, since a type equal to the valid extp needs no
  // check of its own.
  if (type_name(newtp).empty()) return fail("KQCDT2", cat_text("E-Unexpected NEWTP: ", newtp), errmes);
  // A mismatch is a result and not an error: errmes gets no text here, so the caller has to test
  // dtok.
  kq_output::kq_to_out('t', 0, " \\\\nExpected ", type_name(extp), " data but found ", type_name(newtp), " data on the file.");
}

void kqcdt(std::string_view extp, std::string_view newtp, bool& dtok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCDT");
  const std::string_view l = trim_right(extp);
  // "d" is refused as an expected letter here although kqcdt2 takes it. Because the match is
  // exact, double data found where "r" is expected gives dtok false.
  if (l != "r" && l != "i" && l != "c") return fail("KQCDT", cat_text("E-Unexpected EXTP: ", extp), errmes);
  kqcdt2(true, extp, newtp, dtok, errmes);
}
