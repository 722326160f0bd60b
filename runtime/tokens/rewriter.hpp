// The expression rewriter's data model and its reducers: the unary (jqrwou), binary (jqrwob) and
// closing (jqrwoe) reductions on the statement-reader stacks of module jqstack.
#pragma once

// The stacks (module jqstack): opsk/oelsk (top tpopsk) the pending operators and their record
// counts; oesk (top tpoesk) their token records in push order; vtsk/ecsk/velsk (top tpvtsk) one
// entry per completed operand; vesk (top tpvesk) the input records and, above them, the output.
// Output invariant: value entries 1..tpvtsk own, bottom to top, consecutive runs of records at the
// end of the output, entry k velsk(k) records, the top one ending at tpvesk. A reduction replaces the
// runs of its operands by one run; a value of type "z" or "0" owns no records.

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/tokens/token_decoding.hpp"

// Shared record of the rewriter: true while statements are rewritten by the action "fix".
struct jqrw_record {
  bool arefixing = false;
};
inline jqrw_record jqrw;

namespace rewriter_codes {
// Value types (vtsk).
inline constexpr char real = 'r', integer = 'i', variable_term = 'v', zero_vector = 'z', zero_real = '0',
                      one = '1', logical = 'l', function = 'f';
// Complexity classes (ecsk): a single term, a product-like value, a compound (sum-like) value.
inline constexpr char term = 't', product = 's', compound = 'w';
// Mode codes (mosk).
inline constexpr char all_condition = 'a', in_condition = 'c', bce_open = 'e', bce_in_set = 'E', sum = 's',
                      prod = 'p', maxs = 'x', mins = 'n';
}  // namespace rewriter_codes

// Applies the unary operator OP ("RP", "RN", "VP", "VN" or "NOT") on top of the operator stack to
// the top value, and pops it.
void jqrwou(std::string_view op, bool useisk, bool useintvt, ErrorText& errmes);
// Applies the binary operator OP on top of the operator stack to the two top values, leaving one.
// ISDVBZ is always returned false; DZFAT, USEISK and USEINTVT are not used.
void jqrwob(std::string_view op, bool dzfat, bool& isdvbz, bool useisk, bool useintvt, ErrorText& errmes);
// Closes the construct opened by TOPOP (on top of the operator stack) with the closing token TKOP
// that occupies records STPOS..NXTPOS-1 of the input (in vesk when OEUNIT is 0, else on that unit).
// ANXST moves past the opener's records when a statement ("EEQ", "EUD") or an "EALL" closes.
void jqrwoe(std::string_view topop,
            std::string_view tkop,
            std::int32_t oeunit,
            std::int32_t stpos,
            std::int32_t nxtpos,
            std::int32_t& anxst,
            bool useisk,
            bool useintvt,
            ErrorText& errmes);

// Rebuilds the function call whose token the driver hands over in STATE (1 at the "fn" token, 6
// after the name, 7 before an argument, 8 after one); CHR(1:LCHAR) is the token's text.
void jqrwof(std::int32_t& state,
            std::string_view tktp,
            std::string_view tkop,
            std::string_view chr,
            std::int32_t lchar,
            bool useisk,
            bool useintvt,
            ErrorText& errmes);

// The precedence of an operator (smaller binds tighter; equal numbers reduce left to right).
std::int32_t jqprec(std::string_view op, ErrorText& errmes);
// Copies the records STPOS..NXTPOS-1 of the operator just pushed on opsk onto oesk (from the unit
// RDUNIT, or from RDARR of RDDIM records when it is 0) and records their number in oelsk.
void jqpsop(std::int32_t rdunit,
            std::int32_t rddim,
            TextArrayView rdarr,
            std::int32_t stpos,
            std::int32_t nxtpos,
            ErrorText& errmes);

// The ordinals, by kind, of the failing operation the error search looks for.
struct ArithErrorOrdinals {
  std::int32_t errordivno = 0, errorpowerno = 0, errorlog10no = 0, errorlogeno = 0, errorsqrtno = 0,
               errorlognormalno = 0, errorcumlognormalno = 0;
};

// What the error search of jqrwov2 gives back: whether the operation was found, the last output
// record of its operands and the record counts of the first and second operand (0 and the
// argument's for a function). The operands are vesk(errorexpend-lenerrorexp1-lenerrorexp2+1 ..
// errorexpend-lenerrorexp2) and vesk(errorexpend-lenerrorexp2+1 .. errorexpend).
struct ArithErrorFound {
  bool errorfound = false;
  std::int32_t errorexpend = 0, lenerrorexp1 = 0, lenerrorexp2 = 0;
};

// Re-reads one stored statement (records RDST..RDEND of vesk when RDUNIT is 0, else of that unit)
// and rebuilds it in vesk after position VESKIP; ANXST..ANXEND is the rebuilt body. CALLER "xqvq"
// or "morva"; IGTYPE the kind ("fm", "ud", "bs", "sm"; "eq" for "morva"); VKEEP one keep character
// per variable; TABLES and CSTP the model tables. With FINDARITHERROREXP the rebuilding stops at
// the failing operation of ARITHERRORTYPE ("divz", "power", "log10", "loge", "sqrt", "logn",
// "clogn") and FOUND says where its operands are. Omitted variables, the action "fix" and argument
// checking are the translator's and are refused with an orderly stop.
void jqrwov2(std::string_view caller,
             std::int32_t igno,
             std::string_view igtype,
             std::int32_t rdunit,
             bool checkargsareasexpected,
             std::string_view checkfixaction,
             std::int32_t rdst,
             std::int32_t rdend,
             std::int32_t nvar,
             std::string_view vkeep,
             bool dzfat,
             bool& isdvbz,
             std::int32_t veskip,
             std::int32_t& anxst,
             std::int32_t& anxend,
             std::int32_t inskip,
             std::int32_t& nquant,
             const TokenTables& tables,
             TextArrayView cstp,
             bool useintvt,
             bool findaritherrorexp,
             std::string_view aritherrortype,
             const ArithErrorOrdinals& ordinals,
             ArithErrorFound& found,
             ErrorText& errmes);
// The translator's entry: statement IGNO of the statement tables with argument checking.
void jqrwovc(std::int32_t igno,
             std::int32_t rdunit,
             std::int32_t rdst,
             std::int32_t rdend,
             std::int32_t veskip,
             std::int32_t inskip,
             ErrorText& errmes);
