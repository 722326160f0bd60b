// Strings and set mappings as text data: their how-much-data lines, one value per line, comments.
#include "har/text/strings_mappings.hpp"

#include <algorithm>
#include <string>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "har/text/text_common.hpp"

namespace {

using text_common::fatal;
using text_common::name_of;

// Two writers turn arrays in memory into text data: one puts out a run of strings, the other a
// mapping between two sets with a comment on each line. Both test their arguments first and stop
// with a program error, so no data line is written for a refused call. After the tests comes the
// how-much-data line, closed by a semicolon, then one line per value. In the mapping, set and
// element names pass through a fixed 12-character field before they are joined into text.
constexpr std::size_t name_width = 12;  // set and element names
constexpr std::size_t value_line = 128;

std::string field12(std::string_view text) { return FixedText<name_width>(text).str(); }

}  // namespace

void txwcar(std::int32_t unit, TextArrayView arr, std::int32_t dimarr, std::int32_t arrst, std::int32_t nput,
            std::int32_t chl, bool wrhdln, std::string_view header, std::string_view lname, ErrorText& errmes) {
  kq_callinfo::Frame frame("TXWCAR");
  const auto entry_length = static_cast<std::int32_t>(arr.len);
  struct Check {
    std::int32_t n1, n2;
    std::string_view code;
  };
  // Each entry demands n1 <= n2, and the first failure ends the call. With arrst 3 and nput 4 the
  // last string is 3 + 4 - 1 = 6, so dimarr must be at least 6.
  for (const Check& c : {Check{1, chl, "E 1 110"}, Check{chl, entry_length, "E 1 120"}, Check{chl, 2048, "E 1 130"},
                         Check{1, arrst, "E 1 140"}, Check{0, nput, "E 1 150"},
                         Check{arrst + nput - 1, dimarr, "E 1 160"}}) {
    tstlei(c.n1, c.n2, c.code, errmes);
    // The comparison is repeated here so that the code of the failed test is what ends up in
    // errmes and in the stop.
    if (c.n1 > c.n2) {
      errmes = c.code;
      termination::error_stop("TXWCAR", errmes.view(), termination::prog_err_id);
      return;
    }
  }
  std::string head(" ");
  head.append(std::to_string(nput)).append(" strings length ").append(std::to_string(chl));
  if (wrhdln) {
    kq_output::kq_to_out('u', unit, head, " header \"", trim_right(header), "\"  longname");
    kq_output::kq_to_out('u', unit, "  \"", trim_right(lname), "\" ;");
  } else {
    kq_output::kq_to_out('u', unit, head, " ;");
  }
  // With nput 0 the loop has no turns and the how-much-data line stands alone.
  for (std::int32_t i = arrst; i <= arrst + nput - 1; ++i)
    kq_output::kq_to_out_1('u', unit, trim_right(arr(i).substr(0, static_cast<std::size_t>(chl))));
}

void wrmptx(char wrtp, std::int32_t outun, std::string_view mapnam, std::int32_t dmapi,
            FArrayView<const std::int32_t, 1> mapint, std::int32_t mapisk, std::int32_t domstn, std::int32_t codstn,
            std::int32_t, FArrayView<const std::int32_t, 1> ssz, TextArrayView stnam,
            FArrayView<const std::int32_t, 1> elad, std::int32_t, TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("WRMPTX");
  if (wrtp != 'i' && wrtp != 'c') return fatal("WRMPTX", "E-Unexpected WRTP", errmes);
  const bool dom_names = elad(domstn) >= 1;
  const bool cod_names = elad(codstn) >= 1;
  // Form "c" writes the codomain names as the data itself, so it cannot go on without them; form
  // "i" needs names just for its comments.
  if (wrtp == 'c' && !cod_names) return fatal("WRMPTX", "E-Unexpected CODESK for WRTP c", errmes);
  const std::int32_t domsz = ssz(domstn);
  const std::int32_t codsz = ssz(codstn);
  // Every value read below must lie inside mapint.
  if (static_cast<std::int64_t>(mapisk) + domsz > dmapi || mapisk < 0)
    return fatal("WRMPTX", "E-MAPISK plus the domain size is beyond DMAPI", errmes);

  const std::string domname = name_of(field12(stnam(domstn)));
  const std::string codname = name_of(field12(stnam(codstn)));
  std::string longname = "Mapping " + name_of(mapnam) + " from " + domname + "(" + std::to_string(domsz) + ") to " +
                         codname + "(" + std::to_string(codsz) + ")";
  longname.resize(std::min<std::size_t>(longname.size(), 70));
  kq_output::kq_to_out('u', outun, " ", std::to_string(domsz),
                       wrtp == 'i' ? " integer longname" : " strings length 12 longname");
  kq_output::kq_to_out('u', outun, " \"", trim_right(longname), "\" ;");

  // elad holds a 1-based position: with elad 5, element 3 is stel(7). Use it only for a set whose
  // names are known and with e inside that set.
  auto element = [&](std::int32_t set, std::int32_t e) {
    return field12(stel(static_cast<std::int64_t>(elad(set)) + e - 1));
  };
  for (std::int32_t i = 1; i <= domsz; ++i) {
    const std::int32_t v = mapint(mapisk + i);
    // A value outside the codomain does not stop the write. It still gets its line, and this flag
    // keeps it from being used to look up a name.
    const bool in_range = v >= 1 && v <= codsz;
    std::string comment;
    if (!in_range) {
      comment = "! %% Value not in the required range 1 to " + std::to_string(codsz);
    } else if (dom_names && cod_names) {
      comment = "! " + std::string(trim_right(element(domstn, i))) + " maps to " + element(codstn, v);
    } else if (cod_names) {
      comment = "! Element number " + std::to_string(i) + " of set " + domname + " maps to " + element(codstn, v);
    } else if (dom_names) {
      comment = "! " + element(domstn, i) + " maps to element number " + std::to_string(v) + " of set " + codname;
    } else {
      comment = "! Element number " + std::to_string(i) + " of set " + domname + " maps to element number " +
                std::to_string(v) + " of set " + codname;
    }
    std::string line;
    if (wrtp == 'c') {
      // A value outside the codomain has no name: its field stays blank.
      line = in_range ? element(codstn, v) : std::string(name_width, ' ');
      line.append(3, ' ');
    } else {
      FixedText<12> digits;
      std::int32_t length = 0;
      kqaitc(v, std::span<char>(digits.data(), 12), length, errmes);
      line = std::string(digits.view().substr(0, static_cast<std::size_t>(length)));
      // The number is padded to 10 columns, or by one blank if it is longer, so that a blank
      // always parts it from the comment.
      line.resize(std::max<std::size_t>(10, line.size() + 1), ' ');
    }
    line += comment;
    // The value stands first, so a cut at 128 characters costs only the end of the comment.
    line.resize(std::min(line.size(), value_line));
    kq_output::kq_to_out_1('u', outun, trim_right(line));
  }
}
