// The extra-statement reader over one stored statement: tokens, saved positions, error reports.
#include "runtime/extra/reader.hpp"

#include <cctype>
#include <string>
#include <utility>

#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/kqcm.hpp"

namespace jqsdec {
// Splits one stored statement into tokens and reports errors in it. Control runs from jqsnt2
// through TokenReader to jqsgnc, which moves jqsdec::rdcpos, the position of the last character
// read; looking one character ahead is done by stepping that position back. jqssrp and jqsrrp save
// and restore it so a parser can try a reading and go back. Errors found by the tokenizer or by a
// parser pass through report, which shows the place and clears the semok and kqok flags, and the
// message text follows.
void reset_for_tests() {
  rdcpos = rdlno = rdlen = stlno = stcpos = stlen = 0;
  rdlin.clear();
  stlin.clear();
  stok = false;
  kqok = true;
  dfpostsim = "n";
  currentpostsim = "n";
  jqpflags::semchk = false;
  jqpflags::semok = true;
}
}  // namespace jqsdec

namespace {

// Each of these is a token by itself, so "<=" is read as LT and then "=". The final ";" is handled
// apart from them.
constexpr std::string_view operator_chars = ",()+-*/=[]{}^:<>&\\";
constexpr std::size_t token_width = 255;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) {
  return is_digit(c) || c == '_' || c == '@' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool all_digits(std::string_view s) {
  for (char c : s)
    if (!is_digit(c)) return false;
  return !s.empty();
}
std::string upper(std::string_view s) {
  std::string u(s);
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}
// Expects upper case. collect_word calls this only for words of 2 to 4 characters, so a longer
// word added here also needs that range widened.
bool operator_word(std::string_view upper_word) {
  static constexpr std::string_view words[] = {"LT",  "LE",  "GT",  "GE",  "EQ",   "NE",   "OR",  "IF",
                                               "AND", "NOT", "SUM", "PROD", "MAXS", "MINS"};
  for (std::string_view w : words)
    if (w == upper_word) return true;
  return false;
}

// Reads one token; the caller blanks it first.
class TokenReader {
 public:
  TokenReader(Token& tk, const StatementContext& sc, ErrorText& errmes) : tk_(tk), sc_(sc), errmes_(errmes) {}

  void read() {
    char c = ' ';
    for (;;) {
      if (!next(c)) {
        tk_.type = 'f';
        tk_.sttok = jqsdec::rdcpos;
        return;
      }
      if (c != ' ' && c != machine_facts::tab_char()) break;
    }
    // rdcpos already stands on the character just read, so this is the token's first position,
    // after any blanks and tabs.
    tk_.sttok = jqsdec::rdcpos;
    if (operator_chars.find(c) != std::string_view::npos) {
      tk_.type = 'o';
      set_text(c == '<' ? "LT" : c == '>' ? "GT" : std::string_view(&c, 1));
    } else if (c == ';') {
      tk_.type = 'o';
      set_text(";");
    } else if (c == '!') {
      fail(jqsdec::rdcpos, " MORVA-like comments are not allowed in \"extra\" statements.");
    } else if (c == '"' || c == '#') {
      quoted(c);
    } else if (c == '.') {
      word_.assign(1, '.');
      after_point();
    } else if (is_name_char(c) || c == '$') {
      word_.assign(1, c);
      collect_word();
    } else {
      fail(jqsdec::rdcpos, cat_text(" Unexpected character '", std::string_view(&c, 1), "'.\\\\n   [ICHAR value is ",
                                    decimal_text(static_cast<unsigned char>(c)), ".]"));
    }
    // Text gathered before the failure is dropped so that no parser can match it; sttok is kept
    // for error reports.
    if (tk_.type == 'e') {
      tk_.token.clear();
      tk_.ltoken = 1;
    }
  }

 private:
  bool next(char& c) {
    bool eof = false;
    bool eol = false;
    jqsgnc(false, eof, eol, c, sc_, errmes_);
    return !eof;
  }
  // Valid only after next returned true: at the end of the statement rdcpos did not move, and
  // stepping back would deliver the last character twice. The loops below therefore leave without
  // it in that case.
  void unread() { --jqsdec::rdcpos; }
  void set_text(std::string_view s) {
    tk_.token = s;
    // An empty text, as from two adjacent quotes, gets length 1 so that text() yields one blank.
    tk_.ltoken = s.empty() ? 1 : static_cast<std::int32_t>(s.size());
  }
  void fail(std::int32_t pos, std::string_view message) {
    syntax_error(pos, message, sc_, errmes_);
    tk_.type = 'e';
  }

  // Text up to the next MARK; the closing mark is consumed.
  void quoted(char mark) {
    std::string text;
    char c = ' ';
    for (;;) {
      if (!next(c)) {
        fail(jqsdec::rdcpos, cat_text(" Expected '", std::string_view(&mark, 1), "'."));
        return;
      }
      if (c == mark) break;
      // Exactly 255 characters followed by the mark still fit. Another character in place of the
      // mark is put back, and the error points at the last one accepted.
      if (text.size() == token_width) {
        unread();
        fail(jqsdec::rdcpos, cat_text(" Expected '", std::string_view(&mark, 1), "'."));
        return;
      }
      text += c;
    }
    tk_.type = mark == '"' ? 'q' : 'i';
    set_text(text);
  }

  // The first character is in word_: the name characters that follow, or a number.
  void collect_word() {
    char c = ' ';
    for (;;) {
      if (!next(c)) break;
      if (is_name_char(c)) {
        // A point continues the word only after digits alone: "12.5" is one real number, but "A.5"
        // gives the name A and then the real .5.
        word_ += c;
      } else if (c == '.' && all_digits(word_)) {
        word_ += c;
        after_point();
        return;
      } else {
        unread();
        break;
      }
    }
    if (too_long()) return;
    // A word that starts with digits but holds a letter, such as 3AB, counts as a name.
    tk_.type = all_digits(word_) ? 'd' : 'n';
    set_text(word_);
    if (word_.size() >= 2 && word_.size() <= 4 && operator_word(upper(word_))) {
      tk_.type = 'o';
      set_text(upper(word_));
    } else if (tk_.type == 'n' && word_.front() == '$') {
      if (upper(word_) == "$POS") {
        tk_.type = '$';
        set_text("$POS");
      } else {
        fail(tk_.sttok + static_cast<std::int32_t>(word_.size()) - 1, " Unexpected word.");
      }
    }
  }

  // Digits after the decimal point that ends word_.
  void after_point() {
    // Only digits are taken, with no exponent: "1.5E3" gives the real 1.5 and then the name E3.
    // Both "5." and ".5" are accepted.
    char c = ' ';
    for (;;) {
      if (!next(c)) break;
      if (is_digit(c)) {
        word_ += c;
        continue;
      }
      if (c == '.') {
        fail(jqsdec::rdcpos, " Two decimal points.");
        return;
      }
      unread();
      break;
    }
    if (too_long()) return;
    tk_.type = 'r';
    set_text(word_);
    // The kind stays "r", so the parser goes on with the token although the error flags are
    // already set.
    if (word_ == ".") syntax_error(tk_.sttok, " Not a real number. (No digit before or after dot.)", sc_, errmes_);
  }

  // A word or number that does not fit the token is refused at its start.
  bool too_long() {
    // Tested once the whole word has been read, so reading resumes behind it and its remainder is
    // not taken for another token.
    if (word_.size() <= token_width) return false;
    fail(tk_.sttok, cat_text(" Words and numbers may have at most ", decimal_text(token_width), " characters."));
    return true;
  }

  Token& tk_;
  const StatementContext& sc_;
  ErrorText& errmes_;
  std::string word_;
};

void report(std::string_view routine, std::int32_t secpos, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame(routine);
  cmsep("sm", sc.mmcm, sc.cmdnum, sc.cmst, sc.cmen, sc.mmcmch, secpos, sc.cmch, errmes);
  // Nothing in the error path sets these back, so semok stays false for later statements as well;
  // kqok speaks for the current statement.
  jqpflags::semok = false;
  jqsdec::kqok = false;
}

}  // namespace

StatementContext kqcm_statement(std::int32_t cmdnum) {
  StatementContext sc;
  sc.mmcm = kqcm::mmcm;
  sc.cmst = kqcm::cmst.view();
  sc.cmen = std::as_const(kqcm::cmen).view();
  sc.cmdnum = cmdnum;
  sc.mmcmch = kqcm::mmcmch;
  sc.cmch = std::as_const(kqcm::cmch).view();
  // The last position jqsgnc will read for this statement. rdcpos is not touched here and has to
  // be set separately before the first token.
  sc.cmchen = kqcm::cmen(cmdnum);
  return sc;
}

bool Token::is_word(std::string_view word) const {
  if (type != 'n') return false;
  bool same = false;
  ErrorText e;
  icceq2(text(), word, same, e);
  return same;
}

void jqsnt2(bool, Token& tk, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSNT2");
  // The caller's token is overwritten on every call, so text needed later must be copied before
  // the next one is read.
  tk.type = ' ';
  tk.ltoken = 1;
  tk.token.clear();
  TokenReader(tk, sc, errmes).read();
}

void jqsgnc(bool, bool& eof, bool& eol, char& ch, const StatementContext& sc, ErrorText&) {
  eol = false;
  // The character at cmchen itself is still delivered: with rdcpos = 10 and cmchen = 12, positions
  // 11 and 12 are read and the third call gives EOF.
  if (jqsdec::rdcpos >= sc.cmchen) {
    ch = ' ';
    eof = true;
    return;
  }
  eof = false;
  ++jqsdec::rdcpos;
  ch = sc.cmch(jqsdec::rdcpos);
}

// There is one save slot, so a second save before a restore replaces the first.
void jqssrp(ErrorText&) {
  using namespace jqsdec;
  stlno = rdlno;
  stcpos = rdcpos;
  stlin = rdlin;
  stlen = rdlen;
  stok = true;
}

void jqsrrp(ErrorText& errmes) {
  using namespace jqsdec;
  kq_callinfo::Frame frame("JQSRRP");
  if (!stok) {
    errmes = "E-values not stored";
    termination::error_stop("JQSRRP", errmes.view(), termination::prog_err_id);
    return;
  }
  rdlno = stlno;
  rdcpos = stcpos;
  rdlin = stlin;
  rdlen = stlen;
  // The save is used up, and another jqsrrp needs a new jqssrp first.
  stok = false;
}

void jqsxw(const Token& tk, std::string_view exword, bool& syer, const StatementContext& sc, ErrorText& errmes) {
  kq_callinfo::Frame frame("JQSXW");
  syer = !tk.is_word(exword);
  if (syer) syntax_error(tk.sttok, cat_text(" Expecting '", trim_right(exword), "'."), sc, errmes);
}

void jqsse2(std::int32_t, std::int32_t secpos, const StatementContext& sc, ErrorText& errmes) {
  report("JQSSE2", secpos, sc, errmes);
}

void jqsme2(std::int32_t, std::int32_t secpos, const StatementContext& sc, ErrorText& errmes) {
  // Parsers must test semchk before looking for semantic errors; reporting one without it is
  // treated as a program error and leaves the error flags unchanged.
  if (!jqpflags::semchk) {
    kq_callinfo::Frame frame("JQSME2");
    errmes = "E-Cannot be semantic error if SEMCHK is FALSE";
    termination::error_stop("JQSME2", errmes.view(), termination::prog_err_id);
    return;
  }
  report("JQSME2", secpos, sc, errmes);
}

void syntax_error(std::int32_t pos, std::string_view message, const StatementContext& sc, ErrorText& errmes) {
  jqsse2(jqsdec::rdlno, pos, sc, errmes);
  extra_message(message);
}

void semantic_error(std::int32_t pos, std::string_view message, const StatementContext& sc, ErrorText& errmes) {
  jqsme2(jqsdec::rdlno, pos, sc, errmes);
  extra_message(message);
}

void refuse_token(const Token& tk, std::string_view message, bool& eof, const StatementContext& sc,
                  ErrorText& errmes) {
  // eof is only ever set here, never cleared, so the caller must give it a starting value.
  if (tk.type == 'f') eof = true;
  if (tk.type == 'e')
    extra_message(message);
  else
    syntax_error(tk.sttok, message, sc, errmes);
}

bool expect_word(const Token& tk, std::string_view exword, bool& eof, const StatementContext& sc,
                 ErrorText& errmes) {
  // These two kinds bypass jqsxw, which would report a token of kind "e" a second time and would
  // not set eof at the end of the statement.
  if (tk.type == 'e' || tk.type == 'f') {
    refuse_token(tk, cat_text(" Expecting '", exword, "'."), eof, sc, errmes);
    return false;
  }
  bool syer = false;
  jqsxw(tk, exword, syer, sc, errmes);
  return !syer;
}
