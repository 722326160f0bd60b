// The extra-statement reader: the reading state (jqsdec, jqpflags), the tokenizer jqsnt2 over one
// stored Command-file statement, saving and restoring the position, the expected-word check and
// the syntax and semantic error reports that every extra-statement parser shares.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/kq_output.hpp"
#include "base/run/shared_state.hpp"
#include "cmf/cmaccess.hpp"

// Reading state of the statement being parsed.
namespace jqsdec {
inline std::int32_t rdcpos = 0;  // store position of the last character read
inline std::int32_t rdlno = 0;   // model-text line number (passed along, unused for statements)
inline FixedText<255> rdlin;     // model-text line (unused for statements)
inline std::int32_t rdlen = 0;
inline std::int32_t stlno = 0;   // the position saved by jqssrp
inline std::int32_t stcpos = 0;
inline FixedText<255> stlin;
inline std::int32_t stlen = 0;
inline bool stok = false;        // a saved position waits to be restored
inline bool kqok = true;         // no error reported in the current statement
inline FixedText<1> dfpostsim = "n";       // post-simulation flag of the statements that follow
inline FixedText<1> currentpostsim = "n";  // post-simulation flag of the statement being parsed
inline bool rqszub = false;  // the set parser asks for set-size bounds
// Everything back to its state before the first extra statement (tests only).
void reset_for_tests();
}  // namespace jqsdec

namespace jqpflags {
inline bool semchk = false;  // semantic checks are made
inline bool semok = true;    // no error reported in any extra statement
}  // namespace jqpflags

// The statement being parsed: the Command file's statement store, the statement's number and the
// store position of its final ";". extras is true for every caller here.
struct StatementContext {
  std::int32_t mmcm = 0;
  CmStarts cmst;  // mmcm statement starts
  CmEnds cmen;    // mmcm statement ends
  std::int32_t cmdnum = 0;
  std::int32_t mmcmch = 0;
  CmChars cmch;   // mmcmch characters
  std::int32_t cmchen = 0;
  bool extras = true;
};
// Statement CMDNUM of the Command file in memory (module kqcm).
StatementContext kqcm_statement(std::int32_t cmdnum);

// One token: kind ("f" end, "o" operator, "n" name, "d" integer, "r" real, "q" quoted text, "i"
// text between "#" marks, "$" the word $POS, "e" an error already reported), its text (blank for
// "f" and "e"), the length of the text (1 for a blank one) and its store position.
struct Token {
  char type = ' ';
  FixedText<255> token;
  std::int32_t ltoken = 1;
  std::int32_t sttok = 0;
  // The text without trailing blanks.
  std::string_view text() const { return token.view().substr(0, static_cast<std::size_t>(ltoken)); }
  bool is_op(std::string_view op) const { return type == 'o' && token == op; }
  // A name equal to WORD ignoring letter case.
  bool is_word(std::string_view word) const;
};

// The next token of the statement from jqsdec::rdcpos; errors in it are reported here and give
// kind "e" (a lone "." kind "r"). ECHO has no effect on statements.
void jqsnt2(bool echo, Token& tk, const StatementContext& sc, ErrorText& errmes);
// The next character: a blank with EOF true once rdcpos has reached cmchen. EOL is always false.
void jqsgnc(bool echo, bool& eof, bool& eol, char& ch, const StatementContext& sc, ErrorText& errmes);
// Saves the reading position; jqsrrp goes back to it once ("E-values not stored" without a save).
void jqssrp(ErrorText& errmes);
void jqsrrp(ErrorText& errmes);
// SYER false when TK is the name EXWORD ignoring case; otherwise a syntax error at the token and
// " Expecting '<exword>'.".
void jqsxw(const Token& tk, std::string_view exword, bool& syer, const StatementContext& sc, ErrorText& errmes);
// A syntax (jqsse2) or semantic (jqsme2) error at store position SECPOS of the statement, shown by
// cmsep; both clear jqpflags::semok and jqsdec::kqok. jqsme2 only while jqpflags::semchk.
void jqsse2(std::int32_t selno, std::int32_t secpos, const StatementContext& sc, ErrorText& errmes);
void jqsme2(std::int32_t selno, std::int32_t secpos, const StatementContext& sc, ErrorText& errmes);

// Writes one message of an extra-statement parser: mode "b" to the information file's unit.
template <typename... P>
void extra_message(const P&... pieces) {
  kq_output::kq_to_out('b', jqunits::infun, pieces...);
}
// A syntax or semantic error at POS followed by one message.
void syntax_error(std::int32_t pos, std::string_view message, const StatementContext& sc, ErrorText& errmes);
void semantic_error(std::int32_t pos, std::string_view message, const StatementContext& sc, ErrorText& errmes);
// A token a parser's state does not accept: the end of the statement sets EOF; a token of kind
// "e" (already reported) gets MESSAGE alone, any other a syntax error at it first.
void refuse_token(const Token& tk, std::string_view message, bool& eof, const StatementContext& sc,
                  ErrorText& errmes);
// The word EXWORD by jqsxw, where a token of kind "e" or the end of the statement are refused
// with jqsxw's text. False when the word is not there (the error is reported).
bool expect_word(const Token& tk, std::string_view exword, bool& eof, const StatementContext& sc,
                 ErrorText& errmes);
