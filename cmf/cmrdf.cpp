// The Command-file reader: lines, control characters, comments, words, statement assembly against
// the pattern table, verbal descriptions; and the small shared routines cmmat, cmsubw, cmrfpc,
// kqcsca and kqreps.
#include "cmf/cmrdf.hpp"

#include <cctype>
#include <cstdlib>
#include <string>

#include "base/fio/fio.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/platform/kq_os.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "cmf/kqcm.hpp"
#include "base/run/kqinc2.hpp"
#include "base/run/kqmachine.hpp"

namespace {

constexpr std::int32_t lvbdsc = 79;  // width of a verbal-description line
// Upper limit for the string kqreps reads as well as for its result.
constexpr std::size_t newstr_len = 1024;

// std::tolower is undefined for most negative values, which a plain char can have for bytes above
// 127, so the character is made unsigned first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// a equals the first a.size() characters of b, letter case ignored.
bool is_prefix_ignoring_case(std::string_view a, std::string_view b) {
  // A typed word may be shorter than the full form but not longer; an empty a would match
  // everything.
  if (a.size() > b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Stops the run after a control character in line lineno at position pos.
void control_character_stop(bool ctrlz, std::int32_t pos, std::int32_t lineno, char ch, ErrorText& errmes) {
  if (ctrlz) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Found a Control-Z character in the Command file\\\\n   at character position ",
                         decimal_text(pos), " of line number ", decimal_text(lineno),
                         ".\\\\n   Please remove this character and try again.\\\\n");
    kq_output::kq_to_out('t', 0,
                         "[Having such a character before the end of the file will  confuse some compilers and "
                         "editors.]\\\\n");
  } else {
    kq_output::kq_to_out('t', 0, "\\\\n %% Found a Control Character in the Command file\\\\n   at character position ",
                         decimal_text(pos), " of line number ", decimal_text(lineno),
                         ".\\\\n   Please remove this character and try again.\\\\n");
    kq_output::kq_to_out('t', 0, "   [The offending character has ICHAR value ",
                         decimal_text(static_cast<unsigned char>(ch)), ".]\\\\n");
  }
  errmes = "E-Control character in Command file";
  termination::error_stop("CMRDF", errmes.view(), termination::user_err_id);
}

// One pass of the reader over the lines: its state and the store it fills.
class Reader {
 public:
  // The same reader serves both passes: with prelim it only counts statements and characters,
  // without it the text goes into the store. Both passes must advance cmchps_ and ncm alike, since
  // the store is sized from the first.
  Reader(std::int32_t nscmd, TextArrayView scmd, bool prelim, ErrorText& errmes)
      : nscmd_(nscmd), scmd_(scmd), prelim_(prelim), errmes_(errmes) {
    std::int32_t len = 0;
    FixedText<1> ch;
    kqbnfc("npch", text_out(ch), len, errmes_);
    npch_ = ch(1);
    std::int32_t code = 0;
    kqbnf1("tab", code, errmes_);
    tab_ = static_cast<char>(code);
    kqbnf1("ctrlz", code, errmes_);
    ctrlz_ = static_cast<char>(code);
  }

  // Takes line lineno of the file (all rdwid characters).
  void take_line(std::int32_t lineno, std::string_view raw) {
    // A UTF-8 byte order mark, which some editors put at the start of a text file, is not text.
    static constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    // Left in place, the three bytes would become part of the first word of the file. Positions
    // reported for this line count from the character after the mark.
    if (lineno == 1 && raw.substr(0, byte_order_mark.size()) == byte_order_mark) raw.remove_prefix(byte_order_mark.size());
    const std::size_t nonblank = len_trim(raw);
    // A Control-Z is accepted at the end of a line as long as only blank lines follow, so the
    // verdict falls here, on the next line with text, and names the saved position.
    if (ctrlz_seen_ && nonblank > 0) {
      control_character_stop(true, ctrlz_pos_, ctrlz_line_, ctrlz_, errmes_);
      failed_ = true;
      return;
    }
    // A blank line is handled as one blank, so the calls below do not get an empty text.
    const std::int32_t L = nonblank == 0 ? 1 : static_cast<std::int32_t>(nonblank);
    kqcm::Line line;
    bool anycc = false;
    std::int32_t p = 0;
    kqrmcc(raw.substr(0, static_cast<std::size_t>(L)), std::string_view(&tab_, 1), "", text_out(line), anycc, p,
           errmes_);
    if (anycc) {
      const char ch = raw[static_cast<std::size_t>(p - 1)];
      if (p != L || ch != ctrlz_) {
        control_character_stop(ch == ctrlz_, p, lineno, ch, errmes_);
        failed_ = true;
        return;
      }
      ctrlz_seen_ = true;
      ctrlz_pos_ = p;
      ctrlz_line_ = lineno;
    }
    // Echoed before kqisex shortens the line, so the output still shows the comments.
    if (!prelim_) kq_output::kq_to_out('t', 0, line.trimmed());
    std::int32_t n = 0;
    kqisex(std::span<char>(line.data(), static_cast<std::size_t>(L)), n, errmes_);
    // Saved even when nothing is left of the line, because finish quotes from the last line read,
    // not from the last line with words.
    last_line_.assign(line.data(), static_cast<std::size_t>(L));
    if (n == 0) return;
    if (!prelim_ && n > kqcm::mwidok) {
      line_too_long(line.sub(1, static_cast<std::size_t>(n)));
      failed_ = true;
      return;
    }
    const std::string_view text = line.sub(1, static_cast<std::size_t>(n));
    // Once the third pattern word of a verbal statement is matched, later lines are stored whole
    // with their spacing. The rest of the line on which that happens still goes through
    // take_words.
    if (state_ == State::inside && verbal_ && w_ > 3) {
      take_verbal_line(text);
      return;
    }
    verbal_words_on_line_ = false;
    take_words(text);
    // Words of a verbal description after its "=" end their line as every later line does, so that
    // the next line is not run on to them.
    if (state_ == State::inside && verbal_ && verbal_words_on_line_) append(std::string_view(&npch_, 1), false);
  }

  // The end of the input.
  void finish() {
    // The text quoted is what stands at the last word's columns in the last line read.
    if (state_ == State::inside) {
      // Columns beyond the end of the last line stay blank. The last word may come from an earlier
      // line, so the quoted text need not be that word.
      std::string at(static_cast<std::size_t>(last_te_ - last_ts_ + 1), ' ');
      for (std::int32_t c = last_ts_; c <= last_te_; ++c)
        if (c >= 1 && static_cast<std::size_t>(c) <= last_line_.size())
          at[static_cast<std::size_t>(c - last_ts_)] = last_line_[static_cast<std::size_t>(c - 1)];
      statement_error("Last command not complete", at);
    }
    // The counting pass hands back the number of characters in cmst(1), from which
    // read_command_file sizes the store; cmchps_ is the next free place, hence the 1 less.
    if (prelim_ && kqcm::cmst.size() >= 1) kqcm::cmst(1) = cmchps_ - 1;
  }

  bool doneok() const { return doneok_ && !failed_; }
  // A fatal problem was reported and the run did not end: reading stops.
  bool failed() const { return failed_; }

 private:
  enum class State { expecting, inside, skipping };

  void take_words(std::string_view text) {
    const auto n = static_cast<std::int32_t>(text.size());
    std::int32_t pos = 1;
    for (;;) {
      while (pos <= n && text[static_cast<std::size_t>(pos - 1)] == ' ') ++pos;
      if (pos > n) return;
      // A double quote never closed on its line is reported by kqgnw3, which finds no word: the
      // rest of the line is ignored.
      bool found = false;
      std::int32_t ts = 0;
      std::int32_t te = 0;
      kqgnw3(text, pos, true, "=;", true, found, ts, te, errmes_);
      if (!found) return;
      last_ts_ = ts;
      last_te_ = te;
      take_word(text.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
      pos = te + 1;
    }
  }

  void take_word(std::string_view word) {
    switch (state_) {
      case State::skipping:
        if (word == ";") state_ = State::expecting;
        return;
      case State::expecting:
        begin_statement(word);
        return;
      case State::inside:
        continue_statement(word);
        return;
    }
  }

  // The pattern word number nword of pattern k.
  std::string_view pattern_word(std::int32_t k, std::int32_t nword) {
    const std::string_view pattern = scmd_(k);
    bool found = false;
    std::int32_t st = 0;
    std::int32_t en = 0;
    cmsubw(pattern, nword, found, st, en, errmes_);
    if (!found) {
      errmes_ = nword == 1 ? "E-first word of a prototype command not found" : "E-Word not found in prototype command";
      termination::error_stop("CMRDF", errmes_.view(), termination::prog_err_id);
      return {};
    }
    return pattern.substr(static_cast<std::size_t>(st - 1), static_cast<std::size_t>(en - st + 1));
  }

  // Tries every pattern instead of stopping at the first match, so that an abbreviation that fits
  // two keywords is noticed and refused. With patterns beginning "file" and "final", "fi" is
  // ambiguous and "fil" selects "file".
  void begin_statement(std::string_view word) {
    std::int32_t chosen = 0;
    std::string form;
    for (std::int32_t k = 1; k <= nscmd_; ++k) {
      bool ismat = false;
      std::int32_t endm = 0;
      cmmat(word, pattern_word(k, 1), ismat, text_out(match_), endm, errmes_);
      if (!ismat) continue;
      if (chosen != 0) {
        statement_error("Ambiguous keyword", word);
        return;
      }
      chosen = k;
      // Copied, because the next cmmat call overwrites match_.
      form = std::string(match_.sub(1, static_cast<std::size_t>(endm)));
    }
    if (chosen == 0) {
      statement_error("Unknown keyword", word);
      return;
    }
    p_ = chosen;
    verbal_ = pattern_word(p_, 1) == "verbal";
    // Counted in both passes. A statement refused later keeps its number and its cmst entry but is
    // given no cmen here, so doneok has to be checked before the store is used.
    ++kqcm::ncm;
    if (!prelim_) {
      incpar(kqcm::ncm, kqcm::mmcm, "MMCM", errmes_);
      kqcm::cmst(kqcm::ncm) = cmchps_;
    }
    // The keyword goes in as the pattern spells it, not as the abbreviation typed.
    append(form, false);
    state_ = State::inside;
    w_ = 2;
  }

  void continue_statement(std::string_view word) {
    const std::string_view target = pattern_word(p_, w_);
    bool ismat = false;
    std::int32_t endm = 0;
    cmmat(word, target, ismat, text_out(match_), endm, errmes_);
    if (!ismat) {
      statement_error("Unexpected input", word);
      return;
    }
    append(match_.sub(1, static_cast<std::size_t>(endm)), true);
    if (verbal_ && target == "...") verbal_words_on_line_ = true;
    // A ";" ends the statement whichever pattern word accepted it. Under "..." it is the only way
    // out, because w_ stays on "..." for every other word.
    if (word == ";") {
      end_statement();
      return;
    }
    if (target != "...") ++w_;
  }

  // A line of a verbal description, taken whole; long lines get line breaks at blanks.
  void take_verbal_line(std::string_view text) {
    std::int32_t t = static_cast<std::int32_t>(len_trim(text));
    if (t == 0) t = 1;
    std::string line(text.substr(0, static_cast<std::size_t>(t)));
    line.resize(static_cast<std::size_t>(t), ' ');
    auto at = [&](std::int32_t i) -> char& { return line[static_cast<std::size_t>(i - 1)]; };
    // A break goes to the last blank among columns 50 to 79 of the piece. In a line of 100
    // characters whose last such blank is at 72, that blank becomes npch_ and the 28 characters
    // left need no break. The length stays t, so both passes count alike.
    if (t > lvbdsc) {
      std::int32_t s = 0;
      while (t - s > lvbdsc) {
        bool placed = false;
        for (std::int32_t q = s + lvbdsc; q >= s + 50; --q) {
          if (at(q) == ' ') {
            at(q) = npch_;
            s = q;
            placed = true;
            break;
          }
        }
        if (!placed) {
          at(s + 49) = npch_;
          s += 49;
        }
      }
    }
    append(line, false);
    // Only a ";" at the end of the line closes the description; one further in is text.
    if (at(t) == ';') {
      end_statement();
      return;
    }
    append(std::string_view(&npch_, 1), false);
  }

  // Appends text at cmchps, with a blank before it when asked; the storing pass checks the capacity.
  void append(std::string_view text, bool blank_first) {
    if (blank_first) {
      if (!prelim_) {
        incpar(cmchps_, kqcm::mmcmch, "MMCMCH", errmes_);
        kqcm::cmch(cmchps_) = ' ';
      }
      ++cmchps_;
    }
    // kqcsca writes from skip + 1 on, so cmchps_ - 1 puts the first character at cmchps_.
    if (!prelim_) kqcsca(text, kqcm::mmcmch, "MMCMCH", kqcm::cmch.view(), cmchps_ - 1, errmes_);
    cmchps_ += static_cast<std::int32_t>(text.size());
  }

  void end_statement() {
    state_ = State::expecting;
    verbal_ = false;
    // The last character stored is the ";", so the statement's range includes it.
    if (!prelim_) kqcm::cmen(kqcm::ncm) = cmchps_ - 1;
  }

  // A refused statement: reported in the storing pass, then skipped up to its ";". A refused ";"
  // itself closes the statement, so that the next statement is read and checked too.
  void statement_error(std::string_view text, std::string_view word) {
    // Both passes clear doneok_, but only the storing pass prints, so that a problem appears once.
    doneok_ = false;
    if (!prelim_) kq_output::kq_to_out('t', 0, " %% ", text, " '", word, "'");
    state_ = word == ";" ? State::expecting : State::skipping;
    verbal_ = false;
  }

  void line_too_long(std::string_view upto_n) {
    // Quotes the last 41 characters of the text: for 600 characters, those from 560 on.
    const std::size_t from = upto_n.size() > 41 ? upto_n.size() - 41 : 0;
    kq_output::kq_to_out('t', 0, "\\\\n %% This line of the Command file is too long.\\\\n  At most ",
                         decimal_text(kqcm::mwidok),
                         " characters are allowed in each line.\\\\n The line in question ends with \\\\n  '",
                         trim_right(upto_n.substr(from)), "'.");
    errmes_ = "E-Line too long";
    termination::error_stop("CMRDF", errmes_.view(), termination::user_err_id);
  }

  std::int32_t nscmd_;
  TextArrayView scmd_;
  bool prelim_;
  ErrorText& errmes_;
  char npch_ = '\1';
  char tab_ = '\t';
  char ctrlz_ = '\x1a';

  State state_ = State::expecting;
  bool verbal_ = false;
  bool verbal_words_on_line_ = false;  // a word of a verbal description was taken on this line
  std::int32_t p_ = 0;  // the pattern of the statement being read
  std::int32_t w_ = 0;  // its next pattern word
  // Next free place in cmch, counted from 1.
  std::int32_t cmchps_ = 1;
  bool doneok_ = true;
  bool failed_ = false;
  bool ctrlz_seen_ = false;
  std::int32_t ctrlz_pos_ = 0;
  std::int32_t ctrlz_line_ = 0;
  std::string last_line_;           // the last line read, cleaned and without its comment
  std::int32_t last_ts_ = 1, last_te_ = 0;  // the columns of the last word taken
  FixedText<kqcm::rdwid> match_;
};

}  // namespace

void cmrdf(std::int32_t unit, std::int32_t nscmd, TextArrayView scmd, bool prelim, bool& doneok, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMRDF");
  // Each pass counts the statements afresh; begin_statement raises ncm.
  kqcm::ncm = 0;
  Reader reader(nscmd, scmd, prelim, errmes);
  if (!prelim) kq_output::kq_to_out('t', 0, "\\\\n --> Reading the Command file.\\\\n");
  if (unit == 0) {
    for (std::int32_t k = 1; k <= kqcm::numcmflines && !reader.failed(); ++k)
      reader.take_line(k, kqcm::cmflines(k).view());
  } else {
    kqrew(unit, errmes);
    kqcm::Line raw;
    for (std::int32_t k = 1; !reader.failed(); ++k) {
      const int ios = fio::read_line(unit, text_out(raw));
      if (ios == fio::iostat_end) break;
      if (ios != 0) {
        termination::error_stop("CMRDF", errmes.view(), termination::read_err_id, ios, unit);
        return;
      }
      reader.take_line(k, raw.view());
    }
  }
  // Set before the early return, so a failed run hands back false although finish is not called.
  doneok = reader.doneok();
  if (reader.failed()) return;
  reader.finish();
  doneok = reader.doneok();
  if (!prelim) {
    kq_output::kq_to_out('t', 0, "\\\\n (Finished reading the command file.)");
    // After the counting pass the unit is left open here, because the storing pass reads it again.
    if (unit != 0) clseq(unit, "keep", errmes);
  }
}

// Compares a typed word with one pattern word, whose alternatives are separated by "|". The word
// may be shortened as long as exactly one alternative fits: against "yes|no", "Y" gives match
// "yes" and endm 3. Both "*" and "..." accept the word as typed.
void cmmat(std::string_view word, std::string_view target, bool& ismat, std::span<char> match, std::int32_t& endm,
           ErrorText& errmes) {
  kq_callinfo::Frame frame("CMMAT");
  ismat = false;
  assign_text(match, "");
  endm = 1;
  const std::string_view t = trim_right(target);
  std::string_view form;
  if (t == "*" || t == "...") {
    form = word;
  } else {
    int matches = 0;
    std::size_t from = 0;
    for (;;) {
      const std::size_t bar = t.find('|', from);
      const std::string_view alternative = t.substr(from, bar == std::string_view::npos ? t.npos : bar - from);
      if (is_prefix_ignoring_case(word, alternative)) {
        ++matches;
        form = alternative;
      }
      if (bar == std::string_view::npos) break;
      from = bar + 1;
    }
    // With no alternative or several, match stays blank and endm 1. A word typed in full gets no
    // preference, so "all" against "all|allow" fits twice and is refused.
    if (matches != 1) return;
  }
  if (form.size() > match.size()) {
    errmes = "E-MATCH too short";
    termination::error_stop("CMMAT", errmes.view(), termination::prog_err_id);
    return;
  }
  ismat = true;
  assign_text(match, form);
  endm = static_cast<std::int32_t>(form.size());
}

// Finds the blank-separated word number nword, with columns counted from 1: in "ab cde" word 2
// gives stpos 4 and endpos 6. When there are fewer words, found is false and the positions are
// left as they were.
void cmsubw(std::string_view str, std::int32_t nword, bool& found, std::int32_t& stpos, std::int32_t& endpos,
            ErrorText& errmes) {
  tstlei(1, nword, "E 1 110", errmes);
  found = false;
  const auto n = static_cast<std::int32_t>(str.size());
  std::int32_t count = 0;
  std::int32_t i = 1;
  while (i <= n) {
    while (i <= n && str[static_cast<std::size_t>(i - 1)] == ' ') ++i;
    if (i > n) return;
    std::int32_t e = i;
    while (e < n && str[static_cast<std::size_t>(e)] != ' ') ++e;
    if (++count == nword) {
      found = true;
      stpos = i;
      endpos = e;
      return;
    }
    i = e + 1;
  }
}

void cmrfpc(std::int32_t cmdnum, std::int32_t cpos, std::span<char> cmd, std::int32_t, FArrayView<const char, 1> cmch,
            std::int32_t, FArrayView<const std::int32_t, 1> cmst, FArrayView<const std::int32_t, 1> cmen, ErrorText&) {
  kq_callinfo::Frame frame("CMRFPC");
  // The sign of a cmst entry is ignored here. With cmst 20, cmen 45 and cpos 8, the text copied is
  // characters 27 to 45.
  const std::int32_t start = std::abs(cmst(cmdnum)) + cpos - 1;
  const std::int32_t end = cmen(cmdnum);
  // A cpos outside the statement gives blank text, not an error.
  if (cpos < 1 || start > end) {
    assign_text(cmd, "");
    return;
  }
  assign_text(cmd, std::string_view(&cmch(start), static_cast<std::size_t>(end - start + 1)));
}

void kqcsca(std::string_view string, std::int32_t dim, std::string_view dimnam, FArrayView<char, 1> array,
            std::int32_t skip, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQCSCA");
  tstlei(0, skip, "E 1 110", errmes);
  incpar(skip + static_cast<std::int32_t>(string.size()), dim, dimnam, errmes);
  for (std::size_t k = 0; k < string.size(); ++k) array(skip + 1 + static_cast<std::int32_t>(k)) = string[k];
}

// Replaces each repkey in angle brackets, letter case ignored, by repstr without its trailing
// blanks. The result is built apart in out and copied back at the end, so an error leaves string
// without replacements.
void kqreps(std::string_view repkey, bool repok, std::string_view repstr, std::span<char> string, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQREPS");
  kqomq(string, errmes);
  const std::string_view s(string.data(), len_trim(std::string_view(string.data(), string.size())));
  if (s.find('<') == std::string_view::npos) return;
  if (s.size() > newstr_len) {
    errmes = "E-NEWSTR not long enough";
    termination::error_stop("KQREPS", errmes.view(), termination::prog_err_id);
    return;
  }
  const std::string_view key = trim_right(repkey);
  std::string_view value = trim_right(repstr);
  // A replacement of blanks becomes one blank instead of vanishing.
  if (value.empty()) value = repstr.substr(0, 1);
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    // With key "cmf" and the text "<CMF>.x", i = 0 finds the ">" at index 4, and i then moves on
    // by 5. The inserted value is not searched again, so a key inside it stays as it is.
    const bool is_key = s[i] == '<' && i + key.size() + 1 < s.size() && s[i + key.size() + 1] == '>' &&
                        is_prefix_ignoring_case(key, s.substr(i + 1, key.size()));
    if (!is_key) {
      out += s[i++];
    } else {
      // repok matters only once the key really occurs; a string without it passes either way.
      if (!repok) {
        bool is_cmf = false;
        icceq2(key, "cmf", is_cmf, errmes);
        if (is_cmf) {
          kq_output::kq_to_out('t', 0, "\\\\n %% You are not allowed to use \"<cmf>\" as a replacement string in your",
                               "\\\\n  Command file since its name does not end with \".cmf\"\\\\n");
          errmes = "E-<cmf> replacement not allowed here";
          termination::error_stop("KQREPS", errmes.view(), termination::user_err_id);
        } else {
          errmes = "E-REPOK is false";
          termination::error_stop("KQREPS", errmes.view(), termination::prog_err_id);
        }
        return;
      }
      out += value;
      i += key.size() + 2;
    }
    // Tested at every step, so out passes the limit by at most one character or one value before
    // the work ends.
    if (out.size() > newstr_len) {
      incpar(static_cast<std::int32_t>(out.size()), static_cast<std::int32_t>(newstr_len), "SIZE OF NEWSTR IN KQREPS",
             errmes);
      return;
    }
  }
  assign_text(string, out);
}
