// Closing new header array files: the header list, the duplicate-header report and the duplicate setting.
#include "har/new_file_close.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_files.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqrun.hpp"
#include "har/header_queries.hpp"
#include "har/typed_headers.hpp"

namespace {

// A detail line: 7 blanks, the position, 18 blanks and the name.
void detail_line(std::int32_t pos, std::string_view name) {
  kq_output::kq_to_out('t', 0, "       ", decimal_text(pos), "                  ", trim_right(name));
}

// Trailing blanks dropped and the ASCII capitals in lower case: two headers are the same name when
// these agree.
std::string lower(std::string_view s) {
  std::string out(trim_right(s));
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

// disthd comes back true unless two names agree, and errmes is set only when they do. Duplicates
// are listed group by group, in the order of each group's first header, not in plain file order.
void duphd(std::int32_t mmhead, std::int32_t nhead, TextArrayView head, bool& disthd, ErrorText& errmes) {
  kq_callinfo::Frame frame("DUPHD");
  disthd = true;
  // The smallest of the three sizes bounds the loops, so neither the stated capacity nor the view
  // is exceeded. Fewer than two headers cannot clash.
  const std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>({std::int64_t{nhead}, mmhead, head.count}));
  if (n < 2) return;
  // Headers of one name (case aside) chained in file order from the first of them, so that each
  // header is compared once instead of with every other.
  std::unordered_map<std::string, std::int32_t> group_last;
  // later[i] is the next position with the same name and 0 ends the chain; positions start at 1,
  // so entry 0 is free for that. For ABCD, X, abcd, Abcd, later[1] is 3, later[3] is 4, and first
  // is set for 1 and 2.
  std::vector<std::int32_t> later(static_cast<std::size_t>(n) + 1, 0);
  std::vector<char> first(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t i = 1; i <= n; ++i) {
    // For a known name try_emplace leaves the entry alone, so it->second is still the last
    // position seen. That one is linked to i before the entry moves on to i.
    auto [it, fresh] = group_last.try_emplace(lower(head(i)), i);
    if (fresh) {
      first[static_cast<std::size_t>(i)] = 1;
    } else {
      later[static_cast<std::size_t>(it->second)] = i;
      it->second = i;
    }
  }
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    // Starting from a later member of a chain would report the tail of the same group again.
    if (!first[static_cast<std::size_t>(i)]) continue;
    bool first_of_i = true;
    for (std::int32_t j = later[static_cast<std::size_t>(i)]; j != 0; j = later[static_cast<std::size_t>(j)]) {
      // disthd also serves as the switch for the general warning, which appears once ahead of the
      // first group, while first_of_i does the same for the heading of each group.
      if (disthd) {
        kq_output::kq_to_out_1('t', 0, m_str::str("\\\\n %%WARNING.   This Header Array file contains two or more\\\\n  different arrays with headers which are identical (apart"));
        kq_output::kq_to_out_1('t', 0, m_str::str("   from possible differences between upper and lower case\\\\n    letters)."));
        kq_output::kq_to_out_1('t', 0, m_str::str("\\\\n NOTE that a Header Array file should not contain two such\\\\n  headers because results of reading data from such a file"));
        kq_output::kq_to_out_1('t', 0, m_str::str("   are unpredictable.\\\\n\\\\n Details of such duplicate headers are displayed below."));
        termination::kqwrn("in", 1);
        errmes = "W-Duplicate headers";
        disthd = false;
      }
      if (first_of_i) {
        kq_output::kq_to_out_1('t', 0, m_str::str("\\\\n\\\\n **** Below are details of two (or more) identical headers. ***"));
        kq_output::kq_to_out_1('t', 0, m_str::str("\\\\n   POSITION ON FILE        HEADER\\\\n"));
        detail_line(i, head(i));
        first_of_i = false;
      }
      detail_line(j, head(j));
    }
  }
  if (!disthd) kq_output::kq_to_out_1('t', 0, m_str::str("**** END OF WARNING about duplicate headers.  ********\\\\n"));
}

// Lists the headers, looks for duplicates and then closes the unit. The status asked for holds
// unless the duplicate setting makes duplicates an error.
void clnw4bh4(std::int32_t unit, std::string_view status, bool ishafile, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLNW4BH4");
  const std::string st = lower(status);
  // A file that is thrown away is not searched for duplicates.
  if (st == "delete") return clseq(unit, st, errmes);
  std::int32_t nhead = 0;
  std::vector<FixedText<40>> one(1);
  // This call, with room for one name, serves to learn nhead; the second one fills an array of
  // that size.
  lsthd2(unit, true, ishafile, 1, "MMHEAD", std::span<FixedText<40>>(one), nhead, errmes);
  std::vector<FixedText<40>> names(static_cast<std::size_t>(std::max(1, nhead)));
  const std::int32_t mmhead = static_cast<std::int32_t>(names.size());
  lsthd2(unit, false, ishafile, mmhead, "MMHEAD", std::span<FixedText<40>>(names), nhead, errmes);
  bool disthd = true;
  // The warning text of duphd is kept apart from errmes, so duplicates that are merely warned
  // about do not reach the caller as a message.
  ErrorText warned;
  duphd(mmhead, nhead, std::span<const FixedText<40>>(names), disthd, warned);
  if (!disthd) {
    ErrorText e;
    kqiefn(0, unit, "Headers above are on file", e);
    char dupfat = ' ', dupocc = 'y';
    ErrorText local;
    kqdphs("o", dupfat, dupocc, unit, local);
    // Only under the special error handling does a fatal duplicate setting come back here.
    if (local == "E-Duplicate headers") {
      errmes = local;
      // Here the setting overrides the status argument: 'k' keeps the file and any other letter
      // deletes it, even if the caller asked for "keep".
      const bool keep = dupfat == 'k';
      kq_output::kq_to_out_1('t', 0, m_str::str(keep ? "This new Header Array file kept despite the above errors."
                                                      : "This new Header Array file deleted because of the above errors."));
      clseq(unit, keep ? "keep" : "delete", errmes);
      peret("CLNW4BH4");
      return;
    }
    // An error already in errmes is not overwritten, and the unit is still closed below.
    if (is_error(local) && !is_error(errmes)) errmes = local;
  }
  clseq(unit, st, errmes);
}

void clnwhf(std::int32_t unit, std::string_view status, ErrorText& errmes) {
  kq_callinfo::Frame frame("CLNWHF");
  if (!kqbas1_procedures::getkqishafile(unit)) {
    errmes = "E-Expect IsHAFile to be true";
    return termination::error_stop("CLNWHF", errmes.view(), termination::prog_err_id);
  }
  clnw4bh4(unit, status, true, errmes);
  // The flag is cleared only after a close without error. It decides the form used by put_texts,
  // get_texts and the like, so leaving it set would make the next file on this unit count as a
  // header array file.
  if (!is_error(errmes)) kqbas1_procedures::setkqishafile(unit, false);
}
