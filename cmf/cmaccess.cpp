// Statement access and error location on the statement store.
#include "cmf/cmaccess.hpp"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/kq_words.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/hooks.hpp"
#include "cmf/kqcm.hpp"

namespace {

// Finds statements by their leading words, reads words and values from them, and reports errors
// with an excerpt and a marker. The sign of a statement's entry in cmst is the shared state:
// positive means not yet taken, negative means taken, and the size is the start of its text either
// way. cmgnck and KeywordStatements::next take a statement by turning the sign, while KeywordWalk
// only looks. cmpsc reads one value on top of cmgnck, cmgnwc and cmexwd; cmpsoc and cmpyn narrow
// it to options and to yes or no. The short overloads at the end run the same code on the store in
// kqcm.
constexpr std::int32_t llmes = 76;  // width of the statement excerpt of an error report
constexpr std::size_t value_len = 256;

// The text of statement i, taken or not.
std::string_view statement_text(std::int32_t i, CmChars cmch, CmStarts cmst, CmEnds cmen) {
  // The sign only marks a taken statement, so it is dropped to get the start. Both ends are
  // included: 11 and 15 give 5 characters.
  const std::int32_t s = std::abs(cmst(i));
  const std::int32_t e = cmen(i);
  // An end before the start gives an empty text, without touching cmch.
  if (e < s) return {};
  return std::string_view(&cmch(s), static_cast<std::size_t>(e - s + 1));
}

// Words of text separated by blanks.
std::vector<std::string_view> blank_separated_words(std::string_view text, ErrorText& errmes) {
  // The words are views into text, so text has to outlive them.
  std::vector<std::string_view> words;
  std::int32_t pos = 1;
  for (;;) {
    bool found = false;
    std::int32_t ts = 0;
    std::int32_t te = 0;
    kqgnwl(text, pos, found, ts, te, errmes);
    if (!found) return words;
    words.push_back(text.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
    // Positions count from 1, and the search goes on at the character after the word just found.
    pos = te + 1;
  }
}

// Whether the leading words of text are keys, compared as iccheq compares them; the words are
// those kqgnwl finds (separated by blanks and tabulation characters), read only as far as the keys go.
bool leads_with(std::string_view text, const std::vector<std::string_view>& keys, ErrorText& errmes) {
  // The text "debug options = 2 ;" leads with the keys debug, options and =, whatever follows
  // them. An empty list of keys matches every text.
  const char tab = machine_facts::tab_char();
  auto blank = [tab](char c) { return c == ' ' || c == tab; };
  std::size_t p = 0;
  for (const std::string_view key : keys) {
    while (p < text.size() && blank(text[p])) ++p;
    // The text ran out before the keys did, so a statement shorter than the keyword does not
    // match.
    if (p == text.size()) return false;
    std::size_t e = p;
    while (e < text.size() && !blank(text[e])) ++e;
    bool same = false;
    iccheq(text.substr(p, e - p), key, same, errmes);
    if (!same) return false;
    // The next key is compared with the next word, so the number of blanks between words makes no
    // difference.
    p = e;
  }
  return true;
}

// Statement error text: the report is written, errmes receives text, and the run stops.
void stop_with(std::string_view caller, std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes.view(), kind);
}

// These three wrap the store in kqcm in views; the starts are the ones that can be written, as
// taking a statement changes their sign.
CmChars module_chars() { return std::as_const(kqcm::cmch).view(); }
CmStarts module_starts() { return kqcm::cmst.view(); }
CmEnds module_ends() { return std::as_const(kqcm::cmen).view(); }

}  // namespace

// Each call searches from the first statement and takes the first hit, so repeated calls go
// through all statements of a keyword in order. number is 0 when none is left.
void cmgnck(std::string_view keywrd, std::int32_t& number, std::int32_t, CmChars cmch, std::int32_t, CmStarts cmst,
            CmEnds cmen, std::int32_t ncm, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMGNCK");
  number = 0;
  const std::vector<std::string_view> keys = blank_separated_words(keywrd, errmes);
  for (std::int32_t i = 1; i <= ncm; ++i) {
    if (cmst(i) <= 0 || !leads_with(statement_text(i, cmch, cmst, cmen), keys, errmes)) continue;
    // Turning the sign takes the statement: later searches pass over it, while its start can still
    // be found with std::abs.
    cmst(i) = -cmst(i);
    number = i;
    return;
  }
}

// each_of gives one entry for each keyword, so with a single keyword front() exists and is the
// whole result.
KeywordStatements::KeywordStatements(std::string_view keywrd, CmChars cmch, CmStarts cmst, CmEnds cmen,
                                     std::int32_t ncm, ErrorText& errmes)
    : KeywordStatements(std::move(each_of(std::span(&keywrd, 1), cmch, cmst, cmen, ncm, errmes).front())) {}

KeywordStatements::KeywordStatements(std::string_view keywrd, ErrorText& errmes)
    : KeywordStatements(keywrd, module_chars(), module_starts(), module_ends(), kqcm::ncm, errmes) {}

// Notes the numbers of the matching statements without taking any. Statements already taken are
// listed as well, because their sign is looked at only when peek runs.
std::vector<KeywordStatements> KeywordStatements::each_of(std::span<const std::string_view> keywrds, CmChars cmch,
                                                          CmStarts cmst, CmEnds cmen, std::int32_t ncm,
                                                          ErrorText& errmes) {
  std::vector<KeywordStatements> kinds;
  std::vector<std::vector<std::string_view>> keys;
  for (const std::string_view keywrd : keywrds) {
    // All the kinds refer to the same starts, so a statement taken through one of them is passed
    // over by the others.
    kinds.push_back(KeywordStatements(cmst));
    keys.push_back(blank_separated_words(keywrd, errmes));
  }
  // Each statement's text is read while it is at hand, once for all the keywords.
  for (std::int32_t i = 1; i <= ncm; ++i) {
    const std::string_view text = statement_text(i, cmch, cmst, cmen);
    // There is no break, so a statement that fits several keywords is listed under each of them.
    // The numbers in each list rise.
    for (std::size_t k = 0; k < kinds.size(); ++k)
      if (leads_with(text, keys[k], errmes)) kinds[k].found_.push_back(i);
  }
  return kinds;
}

std::vector<KeywordStatements> KeywordStatements::each_of(std::span<const std::string_view> keywrds,
                                                          ErrorText& errmes) {
  return each_of(keywrds, module_chars(), module_starts(), module_ends(), kqcm::ncm, errmes);
}

// The split words are views into the keywords, so the keyword texts have to live as long as the
// walk.
KeywordWalk::KeywordWalk(std::span<const std::string_view> keywrds, ErrorText& errmes) {
  for (const std::string_view keywrd : keywrds) keys_.push_back(blank_separated_words(keywrd, errmes));
}

// Gives the next statement after at_ that is not taken and fits one of the keywords, and leaves it
// untaken. 0 means that the end was reached, and key then names no keyword.
std::int32_t KeywordWalk::next(std::size_t& key, ErrorText& errmes) {
  const CmChars cmch = module_chars();
  const CmStarts cmst = module_starts();
  const CmEnds cmen = module_ends();
  while (at_ < kqcm::ncm) {
    const std::int32_t i = ++at_;
    if (cmst(i) <= 0) continue;
    const std::string_view text = statement_text(i, cmch, cmst, cmen);
    // The first fitting keyword wins. If one keyword is the beginning of another, the longer one
    // has to come first in the list or it will not be reported.
    for (key = 0; key < keys_.size(); ++key)
      if (leads_with(text, keys_[key], errmes)) return i;
  }
  return 0;
}

// Moves at_ only over statements that are taken by now, so calling it again gives the same answer
// until that statement is taken. 0 can stand for none because statement numbers start at 1.
std::int32_t KeywordStatements::peek() {
  while (at_ < found_.size() && cmst_(found_[at_]) <= 0) ++at_;
  return at_ < found_.size() ? found_[at_] : 0;
}

// at_ is not moved here: the turned sign makes the following peek step over this statement.
std::int32_t KeywordStatements::next() {
  const std::int32_t i = peek();
  if (i != 0) cmst_(i) = -cmst_(i);
  return i;
}

// Gives the word that comes after skip others, counted from character positn of the statement, and
// sets nextp to the character behind it. A statement with too few words is a user error.
void cmgnwc(std::span<char> word, std::int32_t cmdnum, std::int32_t positn, std::int32_t& nextp, std::int32_t skip,
            std::int32_t, CmChars cmch, std::int32_t, CmStarts cmst, CmEnds cmen, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMGNWC");
  const std::string_view text = statement_text(cmdnum, cmch, cmst, cmen);
  // A positn outside the statement leaves nothing to search, so it ends in the same "Word not
  // found" error.
  const std::string_view rest =
      positn >= 1 && static_cast<std::size_t>(positn) <= text.size() ? text.substr(static_cast<std::size_t>(positn - 1))
                                                                      : std::string_view();
  std::int32_t pos = 1;
  for (std::int32_t n = 0;; ++n) {
    bool found = false;
    std::int32_t ts = 0;
    std::int32_t te = 0;
    kqgnw3(rest, pos, false, " ", true, found, ts, te, errmes);
    if (!found) {
      stop_with("CMGNWC", "E-Word not found", termination::user_err_id, errmes);
      return;
    }
    if (n == skip) {
      assign_text(word, rest.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
      // te counts within rest. With positn 5 and te 4 the word ends at character 8 of the
      // statement, and nextp is 9.
      nextp = positn + te;
      return;
    }
    pos = te + 1;
  }
}

// Passes over skip words from startp and demands that the next one is exword. On success nextp
// stands behind it, so a caller can go on reading from there.
void cmexwd(std::string_view exword, std::int32_t startp, std::int32_t& nextp, std::int32_t skip, std::int32_t mmcm,
            std::int32_t cmdnum, CmStarts cmst, CmEnds cmen, std::int32_t mmcmch, CmChars cmch, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMEXWD");
  FixedText<2048> word;
  cmgnwc(text_out(word), cmdnum, startp, nextp, skip, mmcmch, cmch, mmcm, cmst, cmen, errmes);
  bool same = false;
  icceq2(exword, word.view(), same, errmes);
  if (same) return;
  // The marker goes under the first character of the word found.
  const std::int32_t at = std::abs(cmst(cmdnum)) + nextp - static_cast<std::int32_t>(word.len_trim()) - 1;
  // The place is worked back from the end of the word. With a statement that starts at 101 and a
  // two-letter word at its characters 5 and 6, nextp is 7 and the marker goes to 101 + 7 - 2 - 1 =
  // 105.
  cmsep("sm", mmcm, cmdnum, cmst, cmen, mmcmch, at, cmch, errmes);
  kq_output::kq_to_out('t', 0, " Expected '", trim_right(exword), "' but found '", word.trimmed(), "'.");
  stop_with("CMEXWD", "E-Error in Command file statement", termination::user_err_id, errmes);
}

// Reads word wrdno of the one statement that begins with keywd, as a word (c), an integer (i) or a
// real number (r). The words are counted from 1 and include those of the keyword.
void cmpsc(std::string_view keywd, char exval, std::int32_t wrdno, bool& found, std::span<char> cval,
           std::int32_t& ival, float& rval, std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst,
           CmEnds cmen, std::int32_t ncm, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMPSC");
  // These values stand when there is no such statement, so the caller has to look at found before
  // using the others.
  assign_text(cval, "");
  ival = -1;
  rval = -1.0f;
  found = false;
  const std::string_view kw = trim_right(keywd);
  const std::string quoted_kw = cat_text("\"", kw, "\"");
  // After a good value the loop runs once more, to make sure that no second statement with the
  // keyword is left; finding none is the normal way out.
  for (;;) {
    std::int32_t number = 0;
    cmgnck(keywd, number, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
    if (number == 0) return;
    const std::int32_t start = std::abs(cmst(number));
    // found is still false on the first hit, so this branch means a second statement.
    if (found) {
      cmsep("sm", mmcm, number, cmst, cmen, mmcmch, start, cmch, errmes);
      kq_output::kq_to_out('t', 0, "%% Found more than one command beginning with \\\\n '", kw,
                           "'\\\\n This should not happen.");
      stop_with("CMPSC", "E-Repeated command not allowed here", termination::user_err_id, errmes);
      return;
    }
    found = true;
    FixedText<2048> word;
    std::int32_t nextp = 0;
    cmgnwc(text_out(word), number, 1, nextp, wrdno - 1, mmcmch, cmch, mmcm, cmst, cmen, errmes);
    // The marker place comes from the length of the keyword, not from the word itself: a start of
    // 11 and a keyword of 8 characters give 20. It can lie past the end of a short statement,
    // which cmsep allows for up to three characters.
    const std::int32_t value_at = start + static_cast<std::int32_t>(keywd.size()) + 1;
    auto refuse = [&](std::string_view what, std::string_view stop_text) {
      cmsep("sm", mmcm, number, cmst, cmen, mmcmch, value_at, cmch, errmes);
      kq_output::kq_to_out('t', 0, what, " after \\\\b", quoted_kw, ".");
      stop_with("CMPSC", stop_text, termination::user_err_id, errmes);
    };
    switch (exval) {
      case 'c':
        // A semicolon in the place of the value means that the statement ended too early.
        if (word.trimmed() == ";") return refuse("Expected word", "E-Expected word in Command file statement");
        // The word buffer holds 2048 characters, but at most value_len of them are passed on.
        assign_text(cval, word.view().substr(0, value_len));
        break;
      case 'i': {
        bool alldigits = false;
        bool toolarge = false;
        FixedText<128> mess;
        kqctip2(word.view(), alldigits, toolarge, text_out(mess), ival, errmes);
        if (!alldigits) return refuse("Expected integer", "E-Expected integer in Command file statement");
        if (toolarge) {
          cmsep("sm", mmcm, number, cmst, cmen, mmcmch, value_at, cmch, errmes);
          kq_output::kq_to_out('t', 0, "  After ", quoted_kw, ", ", mess.trimmed(), ".");
          base_hooks::manreftt("kqd9.4.1.1", "[See section 4.1.1 of KQD-9.]", errmes);
          stop_with("CMPSC", "E-Integer is too large", termination::user_err_id, errmes);
          return;
        }
        break;
      }
      case 'r': {
        bool isok = false;
        kqchtr_whole(word.view(), isok, rval, errmes);
        if (!isok)
          return refuse("Expected real number", "E-Expected real number in Command file statement");
        break;
      }
      // A wrong exval is a mistake in the calling code, so the stop is a program error and not a
      // user error.
      default:
        stop_with("CMPSC", "E-Unexpected EXVAL", termination::prog_err_id, errmes);
        return;
    }
    // The word after the value must be the closing semicolon. With wrdno 3, "name = 5 ;" passes
    // and "name = 5 6 ;" is refused.
    cmexwd(";", 1, nextp, wrdno, mmcm, number, cmst, cmen, mmcmch, cmch, errmes);
  }
}

// Reads a word through cmpsc and reduces it to one of the letters in opts. When the statement is
// absent value is not touched, so the caller's default stands.
void cmpsoc(std::string_view keywd, std::int32_t wrdno, std::string_view opts, bool& found, char& value,
            std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("CMPSOC");
  FixedText<value_len> word;
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(keywd, 'c', wrdno, found, text_out(word), ival, rval, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (!found) return;
  char other = ' ';
  // Just the first letter counts, in either case, and the result is the letter as opts has it:
  // with "yn" both YES and y give y.
  chcs1(word(1), other, errmes);
  for (const char letter : opts) {
    if (letter == word(1) || letter == other) {
      value = letter;
      return;
    }
  }
  kq_output::kq_to_out('t', 0, "\\\\n %% Unexpected word number ", decimal_text(wrdno), " \"", word.trimmed(),
                       "\" in Command file\\\\n    statement beginning \"", trim_right(keywd), "\".");
  base_hooks::manreftt("kqd3.18", "[See KQD-3 for allowed options for this statement.]", errmes);
  base_hooks::manreftt("kqd3.14", "[See chapter 14 of KQD-3]", errmes);
  stop_with("CMPSOC", cat_text("E-Unexpected option ", word.trimmed(), " in Command file statement"),
            termination::user_err_id, errmes);
}

// Sets log from a statement of the form keyword = yes or no, and confirms it with ymes or nmes.
// Without the statement log keeps its value and nothing is written.
void cmpyn(std::string_view keywd, bool& log, std::string_view ymes, std::string_view nmes, std::int32_t mmcmch,
           CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMPYN");
  const std::string_view kw = trim_right(keywd);
  // A keyword of n words has n - 1 blanks, then come the equals sign and the value, hence blanks +
  // 3. Three words give 5. The words of keywd must therefore be parted by single blanks.
  std::int32_t wrdno = 3;
  for (const char c : kw)
    if (c == ' ') ++wrdno;
  bool found = false;
  char value = ' ';
  cmpsoc(kw, wrdno, "yn", found, value, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (!found) return;
  if (value == 'y') {
    log = true;
    kq_output::kq_to_out('t', 0, "\\\\n (", trim_right(ymes), ".)");
  } else if (value == 'n') {
    log = false;
    std::string text(trim_right(nmes));
    // Without a text of its own the refusal is made from ymes with "Not " in front. Index 4 is the
    // first letter of ymes, which gets its case changed; the length test covers an empty ymes.
    if (text.empty()) {
      text = cat_text("Not ", trim_right(ymes));
      if (text.size() > 4) chcs1(text[4], text[4], errmes);
      if (text.size() > value_len) text.resize(value_len);
    }
    kq_output::kq_to_out('t', 0, "\\\\n (", text, ".)");
  } else {
    // Reached when cmpsoc refused the word and its stop came back: found is true then, but value
    // is still the blank.
    stop_with("CMPYN", "E-Unexpected CH", termination::prog_err_id, errmes);
  }
}

// Shows the statement, or a window of it, with a question mark under the character at cmchps.
// cmchps is a position in cmch as a whole, not within the statement.
void cmsep(std::string_view type, std::int32_t, std::int32_t cmdnum, CmStarts cmst, CmEnds cmen, std::int32_t,
           std::int32_t cmchps, CmChars cmch, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMSEP");
  const std::int32_t s = std::abs(cmst(cmdnum));
  const std::int32_t e = cmen(cmdnum);
  // Up to three places past the end are let through, because callers work out some places from
  // keyword lengths; the marker is then put on the last character.
  if (cmchps < s || cmchps > e + 3) {
    kq_output::kq_to_out('t', 0, "\\\\n %% START=", decimal_text(s), ", END=", decimal_text(e));
    kq_output::kq_to_out('t', 0, " but CMCHPS=", decimal_text(cmchps));
    stop_with("CMSEP", "E-CMCHPS is out of range", termination::prog_err_id, errmes);
    return;
  }
  const std::int32_t o = cmchps > e ? e : cmchps;
  const std::int32_t t = o - s;
  const std::int32_t len = e - s + 1;
  std::int32_t from = s;
  std::int32_t offset = t;
  // A longer statement is shown through a window of 76 characters, chosen so that from + offset is
  // still the marked place. For a statement from 1 to 200, place 190 shows 125 to 200 with the
  // marker at offset 65, and place 100 shows 63 to 138 with offset 37. Within the first 39
  // characters the window starts at the beginning.
  if (len > llmes) {
    if (e - o <= 38) {
      from = e - 75;
      offset = 75 - (e - o);
    } else if (t > 38) {
      from = o - 37;
      offset = 37;
    }
  }
  if (offset >= llmes) {
    stop_with("CMSEP", "E-Unexpected LNPOS", termination::prog_err_id, errmes);
    return;
  }
  const std::int32_t shown = std::min(len, llmes);
  const std::string_view excerpt(&cmch(from), static_cast<std::size_t>(shown));
  std::string marker(static_cast<std::size_t>(offset), ' ');
  marker += '?';
  // Both lines begin with one blank, which keeps the question mark under its character.
  kq_output::kq_to_out('t', 0, "\\\\n ", trim_right(excerpt), "\\\\n ", marker);
  const std::string_view t_type = trim_right(type);
  std::string_view kind;
  if (t_type == "sy")
    kind = "Syntax";
  else if (t_type == "sm")
    kind = "Semantic";
  else {
    stop_with("CMSEP", "E-Unexpected TYPE", termination::prog_err_id, errmes);
    return;
  }
  // The number counts from 1 within the whole statement, not within the window.
  kq_output::kq_to_out('t', 0, " %% ", kind, " error in Command file statement number ", decimal_text(cmdnum),
                       " near\\\\n      character number ", decimal_text(t + 1), ".");
}

// Sets debg(k) to 1 for each number k listed in the single debug options statement and leaves the
// other entries alone. Having no such statement is accepted in silence.
void cmdbop(std::int32_t mmcmch, CmChars cmch, std::int32_t mmcm, CmStarts cmst, CmEnds cmen, std::int32_t ncm,
            std::int32_t mmdebg, FArrayView<std::int32_t, 1> debg, ErrorText& errmes) {
  kq_callinfo::Frame frame("CMDBOP");
  static constexpr std::string_view keyword = "debug options =";
  std::int32_t number = 0;
  cmgnck(keyword, number, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (number != 0) {
    const std::int32_t second_char = std::abs(cmst(number)) + 1;
    auto refuse = [&](std::string_view what, std::string_view stop_text) {
      cmsep("sm", mmcm, number, cmst, cmen, mmcmch, second_char, cmch, errmes);
      kq_output::kq_to_out('t', 0, what);
      stop_with("CMDBOP", stop_text, termination::user_err_id, errmes);
    };
    std::int32_t count = 0;
    // Starts at 3 to pass the three words of the keyword. Each round reads from the beginning of
    // the statement with one more word to pass, until the semicolon comes up.
    for (std::int32_t skip = 3;; ++skip) {
      FixedText<2048> word;
      std::int32_t nextp = 0;
      cmgnwc(text_out(word), number, 1, nextp, skip, mmcmch, cmch, mmcm, cmst, cmen, errmes);
      if (word.trimmed() == ";") break;
      bool isint = false;
      std::int32_t k = 0;
      kqctip(word.view(), isint, k, errmes);
      // Together with the test against mmdebg this keeps k within 1 to mmdebg before it is used as
      // an index.
      if (!isint || k < 1)
        return refuse(" %% Positive integer debug options expected but not found.", "E-integer debug options expected");
      if (k > mmdebg)
        return refuse(cat_text(" %% Debug options cannot exceed ", decimal_text(mmdebg), "."), "E-debug option too large");
      debg(k) = 1;
      // Counts the words and not the different options, so "3 3" is reported as two.
      ++count;
    }
    if (count == 0) return refuse(" %% No debug options listed.", "E-No debug options listed");
    kq_output::kq_to_out('t', 0, "(", decimal_text(count), " debug options set.)");
  }
  // The first statement is taken by now, so a hit here is a second one. If there was none before,
  // this search finds none either.
  cmgnck(keyword, number, mmcmch, cmch, mmcm, cmst, cmen, ncm, errmes);
  if (number != 0) {
    kq_output::kq_to_out('t', 0, "\\\\n %% Only one \"debug options = ... ;\" statement is allowed in a Command file.");
    stop_with("CMDBOP", "E-Two 'DEBUG OPTIONS =' statements", termination::user_err_id, errmes);
  }
}

// ---- the same on the module's store -----------------------------------------------------------

void cmgnck(std::string_view keywrd, std::int32_t& number, ErrorText& errmes) {
  // Takes statements in the shared store itself, so what is taken here is also passed over by
  // KeywordStatements and KeywordWalk on that store.
  cmgnck(keywrd, number, kqcm::mmcmch, module_chars(), kqcm::mmcm, module_starts(), module_ends(), kqcm::ncm, errmes);
}
void cmgnwc(std::span<char> word, std::int32_t cmdnum, std::int32_t positn, std::int32_t& nextp, std::int32_t skip,
            ErrorText& errmes) {
  cmgnwc(word, cmdnum, positn, nextp, skip, kqcm::mmcmch, module_chars(), kqcm::mmcm, module_starts(), module_ends(),
         errmes);
}
void cmexwd(std::string_view exword, std::int32_t startp, std::int32_t& nextp, std::int32_t skip,
            std::int32_t cmdnum, ErrorText& errmes) {
  // The long form wants mmcm before cmdnum. Both are plain integers, so the compiler would not
  // notice them swapped.
  cmexwd(exword, startp, nextp, skip, kqcm::mmcm, cmdnum, module_starts(), module_ends(), kqcm::mmcmch,
         module_chars(), errmes);
}
void cmpsc(std::string_view keywd, char exval, std::int32_t wrdno, bool& found, std::span<char> cval,
           std::int32_t& ival, float& rval, ErrorText& errmes) {
  cmpsc(keywd, exval, wrdno, found, cval, ival, rval, kqcm::mmcmch, module_chars(), kqcm::mmcm, module_starts(),
        module_ends(), kqcm::ncm, errmes);
}
void cmpsoc(std::string_view keywd, std::int32_t wrdno, std::string_view opts, bool& found, char& value,
            ErrorText& errmes) {
  // value is passed straight through, so the rule that an absent statement leaves it alone holds
  // here too.
  cmpsoc(keywd, wrdno, opts, found, value, kqcm::mmcmch, module_chars(), kqcm::mmcm, module_starts(), module_ends(),
         kqcm::ncm, errmes);
}
void cmpyn(std::string_view keywd, bool& log, std::string_view ymes, std::string_view nmes, ErrorText& errmes) {
  cmpyn(keywd, log, ymes, nmes, kqcm::mmcmch, module_chars(), kqcm::mmcm, module_starts(), module_ends(), kqcm::ncm,
        errmes);
}
void cmsep(std::string_view type, std::int32_t cmdnum, std::int32_t cmchps, ErrorText& errmes) {
  // cmchps must be a position in the character store of kqcm, such as std::abs of the statement's
  // start plus an offset.
  cmsep(type, kqcm::mmcm, cmdnum, module_starts(), module_ends(), kqcm::mmcmch, cmchps, module_chars(), errmes);
}
