// Token records: the 4-character records of stored statements, their code tables, the packer
// (jqttk0, jqttk, jqttk1, jqtio) and the one-record transfers of a direct-access unit.
#pragma once

// Record layout (position 1 is the record letter, 2 to 4 the value; b = blank, 0 = NUL):
//   integer, 1-3 digits    L d d d         (7 as "rv": C 7 b b; -12: C - 1 2)
//   integer, 4-6 digits    L d d *, d d d d (12345 as "st": S 1 2 *, then 3 4 5 b)
//   operator               O t t t, or X and the first three letters of a long operator
//   text of N characters   L t t t, then * t t t ... (N below 3: NUL after the text; last blank-padded)
//   $POS marker            p b 0 0
// A J, j or n record is followed at once by an o record holding its offset.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace token_codes {

struct Code {
  std::string_view tktp;  // the 2-character type code
  char letter;            // its record letter
};

// The integer token types and their record letters.
inline constexpr std::array<Code, 15> integer_codes{{{"rv", 'C'}, {"ar", 'A'}, {"vv", 'V'}, {"ln", 'F'},
                                                     {"st", 'S'}, {"in", 'I'}, {"el", 'E'}, {"jn", 'J'},
                                                     {"os", 'o'}, {"i*", 'i'}, {"j*", 'j'}, {"ex", 'e'},
                                                     {"df", 'd'}, {"mp", 'm'}, {"np", 'n'}}};
// The text token types; an operator of 4 or more characters has the letter X instead of O.
inline constexpr std::array<Code, 6> text_codes{
    {{"op", 'O'}, {"rc", 'R'}, {"fn", 'f'}, {"hd", 'H'}, {"lg", 'L'}, {"$p", 'p'}}};

struct LongOperator {
  std::string_view code;  // its first three letters, as stored in an X record
  std::string_view name;
};
inline constexpr std::array<LongOperator, 25> long_operators{{
    {"RSU", "RSUM"},  {"VSU", "VSUM"},  {"ESU", "ESUM"},  {"EAL", "EALL"},  {"BRE", "BREAD"},
    {"ERE", "EREAD"}, {"BWR", "BWRIT"}, {"EWR", "EWRIT"}, {"BDI", "BDISP"}, {"EDI", "EDISP"},
    {"BFA", "BFARG"}, {"EFA", "EFARG"}, {"BCO", "BCOND"}, {"ECO", "ECOND"}, {"RPR", "RPROD"},
    {"EPR", "EPROD"}, {"MAX", "MAXS"},  {"EMA", "EMAXS"}, {"MIN", "MINS"},  {"EMI", "EMINS"},
    {"ISU", "ISUM"},  {"IPR", "IPROD"}, {"IMA", "IMAXS"}, {"IMI", "IMINS"}, {"BIC", "BICE"},
}};

// The type code of a record letter ("" when the letter is not one).
std::string_view type_of_letter(char letter);
// The full name of a stored long-operator code ("" when not in the table).
std::string_view long_operator_name(std::string_view code);

}  // namespace token_codes

// A memory array of token records that the packer writes: count elements of len characters
// each, indexed from 1. An element longer than 4 receives the record followed by blanks.
struct RecordArray {
  char* data = nullptr;
  std::size_t len = 0;
  std::int64_t count = 0;

  RecordArray() = default;
  RecordArray(char* d, std::size_t l, std::int64_t n) : data(d), len(l), count(n) {}
  template <std::size_t N>
  RecordArray(FArray<FixedText<N>, 1>& a)  // NOLINT: implicit, the usual way arrays are passed
      : data(a.size() == 0 ? nullptr : a.data()->data()), len(N), count(a.size()) {}
  template <std::size_t N>
  RecordArray(std::span<FixedText<N>> a)  // NOLINT
      : data(a.empty() ? nullptr : a.front().data()), len(N), count(static_cast<std::int64_t>(a.size())) {}

  std::span<char> operator()(std::int64_t i) const {
    return std::span<char>(data + static_cast<std::size_t>(i - 1) * len, len);
  }
  TextArrayView view() const { return TextArrayView(data, len, count); }
};

// Record RECNO of the direct-access unit UNIT into RECORD (its whole length); a failed read stops
// the run as a read error of JQGTRC with its status and the unit.
void jqgtrc(std::int32_t unit, std::int32_t recno, std::span<char> record, ErrorText& errmes);
// RECORD as record RECNO of UNIT; a failed write stops the run as a write error of JQPTRC.
void jqptrc(std::int32_t unit, std::int32_t recno, std::string_view record, ErrorText& errmes);

// Packs one token at position STPOS: UNIT 0 the memory array ARRAY of capacity DIM (named DNAME
// in messages), any other UNIT that direct-access unit. TKCHAR is the text with its full passed
// length (trailing blanks count). PRELIM asks only for the record count (0 for a unit).
void jqttk0(std::int32_t unit,
            std::int32_t dim,
            std::string_view dname,
            RecordArray array,  // dim records
            std::int32_t stpos,
            std::string_view tktp,
            std::int32_t tkint,
            std::string_view tkchar,
            std::int32_t& nrec,
            bool prelim,
            ErrorText& errmes);
// The packer for callers that may run out of room: the stacks "MMOESK" and "MMVESK" (jqstack::oesk
// and jqstack::vesk, written there whatever ARRAY is) grow to twice the room needed; "MMREC" stops
// when full; any other name of a memory array is refused by jqttk9 (error in ERRMES, nothing packed).
void jqttk(std::int32_t unit,
           std::int32_t dim,
           std::string_view dname,
           RecordArray array,
           std::int32_t stpos,
           std::string_view tktp,
           std::int32_t tkint,
           std::string_view tkchar,
           std::int32_t& nrec,
           ErrorText& errmes);
// jqttk0's final pass under the call-information frame "JQTTK1".
void jqttk1(std::int32_t unit,
            std::int32_t dim,
            std::string_view dname,
            RecordArray array,
            std::int32_t stpos,
            std::string_view tktp,
            std::int32_t tkint,
            std::string_view tkchar,
            std::int32_t& nrec,
            ErrorText& errmes);
// An index token ("in", or "i*" when ISPT) with integer TKINT; with TKOS not 0 a "jn" or "j*" token
// followed by an "os" token holding TKOS. NREC counts every record packed.
void jqtio(std::int32_t unit,
           std::int32_t dim,
           std::string_view dname,
           RecordArray array,
           std::int32_t stpos,
           bool ispt,
           std::int32_t tkint,
           std::int32_t tkos,
           std::int32_t& nrec,
           ErrorText& errmes);

namespace tokens_detail {
// Puts TEXT into ERRMES and stops the run through error_stop under ROUTINE.
void stop(std::string_view routine, ErrorText& errmes, std::string_view text,
          std::int32_t kind = termination::prog_err_id);
}  // namespace tokens_detail
