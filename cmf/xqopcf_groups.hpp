// The statement groups of xqopcf in their processing order, and the reader they share: the
// Command-file store with the yes/no, letter and value readers, the confirmation lines and stops.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "cmf/cmaccess.hpp"
#include "cmf/xqopcf.hpp"

struct OptionReader {
  std::int32_t mmcmch;
  CmChars cmch;
  std::int32_t mmcm;
  CmStarts cmst;
  CmEnds cmen;
  std::int32_t ncm;
  ErrorText& errmes;
  bool cmrtok = false;          // the Command-file name ends in ".cmf"
  FixedText<512> cmroot;        // the name without it

  // flag from "keywd = yes|no ;" (its confirmation written); unchanged when absent.
  void yes_no(std::string_view keywd, bool& flag, std::string_view ymes, std::string_view nmes);
  // The same where the setting is the opposite of the answer.
  void yes_no_not(std::string_view keywd, bool& setting, std::string_view ymes, std::string_view nmes);
  // The option letter of word wrdno (one of opts); false when the statement is absent.
  bool letter(std::string_view keywd, std::int32_t wrdno, std::string_view opts, char& value);
  // Word wrdno as text, integer or real; false when the statement is absent (the value then as
  // cmpsc leaves it).
  bool text(std::string_view keywd, std::int32_t wrdno, std::span<char> value);
  bool integer(std::string_view keywd, std::int32_t wrdno, std::int32_t& value);
  bool real(std::string_view keywd, std::int32_t wrdno, float& value);
  // The next untaken statement beginning with keywrd, now taken (0 when none).
  std::int32_t next(std::string_view keywrd);
  // "<cmf>" in a name replaced by the Command-file root.
  void replace_cmf(std::span<char> name);

  // Stops the run: bad input after its paragraph (errmes unchanged), an ordinary error with text,
  // an internal error with text.
  void bad_input();
  void fail(std::string_view text);
  void internal(std::string_view text);
  // Refuses a value outside its range: a paragraph naming statement and range, then an ordinary
  // error naming the statement.
  void out_of_range(std::string_view statement, std::string_view value, std::string_view range);
};

// One line in output mode "t".
void say(std::string_view text);

void log_statements(OptionReader& r, CommandFileOptions& s, std::string_view prognv);
void run_statements(OptionReader& r, CommandFileOptions& s);
void reading_check_statements(OptionReader& r, CommandFileOptions& s);
void solver_statements(OptionReader& r, std::string_view caller, CommandFileOptions& s);
void arithmetic_statements(OptionReader& r, CommandFileOptions& s);
