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
