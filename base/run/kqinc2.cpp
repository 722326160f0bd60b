// Input lines from the terminal or a Stored-input file: comments, control characters, the echo, the copy
// to the store-inputs file and the switch to the terminal at the end of an incomplete Stored-input file.
#include "base/run/kqinc2.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/core/console.hpp"
#include "base/fio/fio.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_files.hpp"
#include "base/platform/kq_os.hpp"
#include "base/output/kq_output.hpp"
#include "base/files/kq_units.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/kqrun.hpp"

namespace {

constexpr std::int32_t line_limit = 512;   // characters of a record that are read
constexpr std::int32_t significant = 500;  // characters of a user line that may remain after the comment

// "Stored-input file" or the terminal, as messages name the source of a user line.
std::string_view source_text(char issti) {
  return (issti == 'u' || issti == 'a') ? "Stored-input file" : "terminal data (or input file)";
}

// The text of a line before its comment, without trailing blanks.
std::string noncomment_text(std::string line, ErrorText& errmes) {
  std::int32_t kept = 0;
  kqisex(std::span<char>(line.data(), line.size()), kept, errmes);
  line.resize(static_cast<std::size_t>(std::max(kept, 0)));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

// A user error: the run ends in error_stop.
void user_stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("KQINC2", errmes.view(), termination::user_err_id);
}

const std::string_view control_z_help =
    "[Having such a character before the end of the file will  confuse some compilers and editors.]\\\\n";
const std::string_view control_error = "E-Control character in Stored-input file/terminal input";

// The end of an incomplete Stored-input file: the run goes on at the terminal, and the answers that
// follow are added to the same file.
void switch_to_terminal(std::int32_t stiun, ErrorText& errmes) {
  kqssti('n', stiun, errmes);
  kqssif(true, stiun, errmes);
  char logch = 'n';
  std::int32_t logun = 0;
  kqlog(logch, logun, errmes);
  if (logch != 'n') kqslog(true, logun, "b", errmes);
  bool endok = false;
  endseq(stiun, "formatted", endok, errmes);
  if (!endok) errmes = "E-ENDSEQ failed";
  kqiefn(0, stiun, "Finished reading incomplete Stored-input file", errmes);
  kq_output::kq_to_out_1('t', 0,
                         "\\\\n  Please respond to the previous prompt and to all that follow.\\\\n  Your answers "
                         "will be added to this Stored-input file.");
}

}  // namespace

void kqcpmt(ErrorText&) {
  FixedText<7> opsys;
  kqwopsys(opsys);
  if (opsys.trimmed() == "windows") kq_output::kq_to_out_1('t', 0, "\\\\n ");
}

void kqisex(std::span<char> line, std::int32_t& newlen, ErrorText&) {
  const auto l = static_cast<std::int32_t>(line.size());
  auto at = [&](std::int32_t i) -> char& { return line[static_cast<std::size_t>(i - 1)]; };
  newlen = l;
  std::int32_t from = 1;
  for (;;) {
    std::int32_t p = 0;
    for (std::int32_t i = from; i <= l; ++i)
      if (at(i) == '!') {
        p = i;
        break;
      }
    if (p == 0) return;
    if (p == l) {
      at(l) = ' ';
      newlen = l - 1;
      return;
    }
    if (at(p + 1) != '!') {
      for (std::int32_t i = p; i <= l; ++i) at(i) = ' ';
      newlen = p - 1;
      return;
    }
    // A doubled "!!" keeps one "!".
    if (p + 1 == l) {
      at(l) = ' ';
      newlen = l - 1;
      return;
    }
    for (std::int32_t i = p + 1; i < l; ++i) at(i) = at(i + 1);
    at(l) = ' ';
    --newlen;
    from = p + 1;
  }
}

void kqinc2(std::int32_t readun, std::span<char> chstr, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINC2");
  doneok = false;
  std::int32_t fact = 0;
  kqbnf1("tab", fact, errmes);
  const char tab = static_cast<char>(fact);
  kqbnf1("ctrlz", fact, errmes);
  const char ctrlz = static_cast<char>(fact);
  const bool user = readun == 0;
  bool isrec = false;
  kqrec(isrec, errmes);

  for (;;) {
    if (user) kqcpmt(errmes);
    FixedText<line_limit> buffer;
    std::string record;  // the whole line of a user read, of which the buffer holds the first 512
    char issti = 'n';
    std::int32_t stiun = 0, curlno = 0;
    if (!user) {
      std::int32_t maxread = 0;
      kqbnf1("max read length", maxread, errmes);
      const std::int32_t limit = std::min(line_limit, maxread);
      const int ios = fio::read_line(readun, record);
      if (ios != 0) {
        kq_output::kq_to_out_1('t', 0, "\\\\n Error reading from file.");
        if (isrec) return;
        termination::error_stop("KQINC2", errmes.view(), termination::inp_non_recov_err_id);
        return;
      }
      const std::string_view head = std::string_view(record).substr(0, static_cast<std::size_t>(limit));
      std::copy(head.begin(), head.end(), buffer.data());
      // Only the first LIMIT characters of a line are read: a line whose text (before its comment)
      // goes on past them would lose it without a word, and its numbers would be taken from the
      // lines after it, so it is refused.
      if (record.size() > head.size()) {
        const std::string whole = noncomment_text(record, errmes);
        if (whole != noncomment_text(std::string(head), errmes)) {
          kq_output::kq_to_out('t', 0, "\\\\n %% A line of the file \\\\b'", fio::unit_name(readun),
                               "'\\\\b is too long.\\\\n  At most ", decimal_text(limit),
                               " characters are read from each line, but this line has ",
                               decimal_text(static_cast<std::int32_t>(std::min<std::size_t>(whole.size(), 1u << 30))),
                               " non-comment characters.\\\\n");
          user_stop("E-Line too long in text file", errmes);
          return;
        }
      }
    } else {
      kqsti(issti, stiun, errmes);
      char ch = ' ';
      std::int32_t lno = 0, cno = 0;
      kqstil('i', issti, ch, lno, cno, curlno, errmes);
      int ios = 0;
      if (issti == 'n') {
        if (!console::current().stdin_line(record)) ios = fio::iostat_end;
      } else {
        ios = fio::read_line(stiun, record);
      }
      if (ios == 0) buffer = record;
      if (ios == fio::iostat_end) {
        if (issti == 'n') {
          kq_output::kq_to_out_1('t', 0,
                                 "\\\\n  **STOP since end of file reached during\\\\n    a read statement from "
                                 "default input unit *.");
          user_stop("E--END OF FILE DURING READ", errmes);
          return;
        }
        if (issti == 'u') {
          errmes = "E--END OF FILE DURING READ";
          termination::error_stop("KQINC2", errmes.view(), termination::end_in_read_err_id, std::nullopt, stiun);
          return;
        }
        if (issti == 'a') {
          switch_to_terminal(stiun, errmes);
          continue;
        }
        errmes = "E-Unexpected ISSTI";
        termination::error_stop("KQINC2", errmes.view(), termination::prog_err_id);
        return;
      }
      if (ios != 0) {
        kq_output::kq_to_out_1('t', 0, "\\\\n Error reading your input.");
        if (isrec) {
          kq_output::kq_to_out_1('t', 0, "\\\\n Please input it again.");
          continue;
        }
        termination::error_stop("KQINC2", errmes.view(), termination::inp_non_recov_err_id);
        return;
      }
    }
    const auto length = static_cast<std::int32_t>(std::max<std::size_t>(1, buffer.len_trim()));

    if (user) {
      // Control characters: tabulation characters are blanks; one Control-Z may end the last line.
      char savech = ' ';
      std::int32_t savelno = 0, savecno = 0, lno = 0;
      kqstil('?', issti, savech, savelno, savecno, lno, errmes);
      const std::string_view src = source_text(issti);
      if (savech == ctrlz && buffer.len_trim() > 0) {
        kq_output::kq_to_out('t', 0, "\\\\n %% Found a Control-Z character in the ", src,
                             "\\\\n   at character position ", decimal_text(savecno), " in line ", decimal_text(savelno),
                             ".\\\\n   Please remove this character and try again.\\\\n \\\\n");
        kq_output::kq_to_out_1('t', 0, control_z_help);
        user_stop(control_error, errmes);
        return;
      }
      FixedText<line_limit> copy = buffer;
      bool anycc = false;
      std::int32_t col = 0;
      kqrmcc(buffer.sub(1, static_cast<std::size_t>(length)), std::string_view(&tab, 1), "",
             std::span<char>(copy.data(), static_cast<std::size_t>(length)), anycc, col, errmes);
      if (anycc) {
        const char found = buffer(static_cast<std::size_t>(col));
        if (found == ctrlz && col == length) {
          char zch = ctrlz;
          kqstil('s', issti, zch, curlno, col, lno, errmes);
        } else if (found == ctrlz) {
          kq_output::kq_to_out('t', 0, "\\\\n %% Found a Control-Z character in the ", src,
                               "\\\\n   at character position ", decimal_text(col), " in line ", decimal_text(curlno),
                               " \\\\n", copy.trimmed(), "\\\\n   Please remove this character and try again.\\\\n");
          kq_output::kq_to_out_1('t', 0, control_z_help);
          user_stop(control_error, errmes);
          return;
        } else {
          kq_output::kq_to_out('t', 0, "\\\\n %% Found a Control Character in the ", src,
                               "\\\\n   at character position ", decimal_text(col), " in line ", decimal_text(curlno),
                               "\\\\n", copy.trimmed(), "\\\\n   Please remove this character and try again.\\\\n");
          kq_output::kq_to_out('t', 0, "   [The offending character has ICHAR value ",
                               decimal_text(static_cast<unsigned char>(found)), ".]\\\\n");
          user_stop(control_error, errmes);
          return;
        }
      }
      buffer = copy;

      // The echo, and the copy to the store-inputs file; both keep the comment.
      const std::string_view typed = trim_right(buffer.sub(1, static_cast<std::size_t>(length)));
      kq_output::kq_to_out('t', 0, typed);
      bool sif = false;
      std::int32_t sifun = 0;
      kqsif(sif, sifun, errmes);
      if (sif) kq_output::kq_to_out('f', sifun, typed);
    }

    std::int32_t newlen = 0;
    kqisex(std::span<char>(buffer.data(), static_cast<std::size_t>(length)), newlen, errmes);
    if (newlen == 0) continue;
    const std::string_view kept = buffer.sub(1, static_cast<std::size_t>(newlen));
    for (std::size_t k = 0; k < chstr.size(); ++k) chstr[k] = k < kept.size() ? kept[k] : ' ';
    // A user line whose text goes on past the 512 characters kept would lose that text without a
    // word, so it counts as too long, by the length of all its text; blanks and a comment past them
    // lose nothing.
    if (user && record.size() > static_cast<std::size_t>(line_limit)) {
      std::replace(record.begin(), record.end(), tab, ' ');
      const std::string whole = noncomment_text(record, errmes);
      if (whole.size() > static_cast<std::size_t>(newlen))
        newlen = static_cast<std::int32_t>(std::min<std::size_t>(whole.size(), 1u << 30));
    }
    if (user && newlen > significant) {
      kq_output::kq_to_out('t', 0,
                           "\\\\n %% Problem reading input from terminal (or STI file).\\\\n  Maximum number of "
                           "characters accepted is ",
                           decimal_text(significant), " but\\\\n   input line has at least ", decimal_text(newlen),
                           " non-comment characters.\\\\n");
      user_stop("E-Terminal input too long", errmes);
      return;
    }
    doneok = true;
    return;
  }
}

void kqincs(std::span<char> chstr, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQINCS");
  bool doneok = false;
  kqinc2(0, chstr, doneok, errmes);
  if (!doneok) {
    errmes = "E-DONEOK problem";
    termination::error_stop("KQINCS", errmes.view(), termination::prog_err_id);
  }
}
