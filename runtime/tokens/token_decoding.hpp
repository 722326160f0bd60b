// The token decoders: one token (jqnxpt2, jqnxpt, with the readers jqnxtc and jqnxti), one whole
// item with its argument list (jqnxt4, jqnxt3), and the marking of the table entries that a stretch
// of tokens names (jqtoix).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/fixed_text.hpp"
#include "base/text/kq_words.hpp"
#include "runtime/tokens/token_records.hpp"

// Where the records are: UNIT 0 the memory array ARRAY of DIM records (every record read must lie
// in 1..DIM, else "E-MAXPOS too small"); any other UNIT the direct-access unit, read with jqgtrc.
// MAXPOS is the last position a token's continuation may be read from.

// The text and length of a text token whose first record CURCON is at STPOS; NREAD records read.
void jqnxtc(std::int32_t unit,
            std::int32_t dim,
            TextArrayView array,  // dim records
            std::int32_t stpos,
            std::int32_t maxpos,
            std::string_view curcon,  // 4 characters
            std::span<char> chr,
            std::int32_t& lchar,
            std::int32_t& nread,
            ErrorText& errmes);
// The integer of an integer token whose first record CURCON is at STPOS; NREAD is 1 or 2.
void jqnxti(std::int32_t unit,
            std::int32_t dim,
            TextArrayView array,
            std::int32_t stpos,
            std::int32_t maxpos,
            std::string_view curcon,
            std::int32_t& tkint,
            std::int32_t& nread,
            ErrorText& errmes);
// The token at STPOS: its type code, integer, operator text (full name for a long operator),
// offset (of a J, j or n record), text and length, and the position after it.
void jqnxpt2(std::int32_t unit,
             std::int32_t dim,
             TextArrayView array,
             std::int32_t stpos,
             std::int32_t maxpos,
             std::int32_t& nxtpos,
             FixedText<2>& tktp,
             std::int32_t& tkint,
             FixedText<6>& tkop,
             std::int32_t& tkos,
             std::span<char> chr,
             std::int32_t& lchar,
             ErrorText& errmes);
// jqnxpt2, then the integer forms of the sum, product, maximum, minimum and conditional operators
// renamed ("ISUM" as "RSUM", "IPROD" "RPROD", "IMAXS" "MAXS", "IMINS" "MINS", "BICE" "BCE").
void jqnxpt(std::int32_t unit,
            std::int32_t dim,
            TextArrayView array,
            std::int32_t stpos,
            std::int32_t maxpos,
            std::int32_t& nxtpos,
            FixedText<2>& tktp,
            std::int32_t& tkint,
            FixedText<6>& tkop,
            std::int32_t& tkos,
            std::span<char> chr,
            std::int32_t& lchar,
            ErrorText& errmes);
// The renaming of jqnxpt on an operator text.
void rename_integer_operator(FixedText<6>& tkop);

// The model tables that the item decoder and the statement printer read (indexed from 1).
struct TokenTables {
  std::int32_t mmncs = 0, numcs = 0;
  TextArrayView csnam;                   // coefficient names
  std::span<const std::int32_t> csnind;  // argument counts of the coefficients
  std::int32_t mmnvc = 0, numvc = 0;
  TextArrayView vcnam;                   // variable names
  std::span<const std::int32_t> vcnind;  // argument counts of the variables
  std::int32_t mmnst = 0, numst = 0;
  TextArrayView stnam;                   // set names
  TextArrayView stelst;                  // element status: "k" known, "f" fixed, ...
  std::span<const std::int32_t> stszub;  // set sizes
  std::span<const std::int32_t> stadd;   // position in stel of each set's first element
  std::int32_t mmel = 0;
  TextArrayView stel;                    // element names by position
  std::int32_t mmnin = 0, numin = 0;
  TextArrayView innam;                   // index names
};

// The largest number of arguments of a coefficient or variable.
inline constexpr std::int32_t token_max_args = 7;

// One item as jqnxt4 reads it.
struct TokenItem {
  FixedText<2> tktp;  // type; "ie" for an index or element reference
  std::int32_t tkint = 0;
  FixedText<6> tkop;
  std::int32_t tkindn = 0;  // index of a quantifier or sum (negative: an index pointer)
  std::int32_t tksetn = 0;  // its set; the set of a $POS
  bool tkcond = false;      // a BCOND follows at once
  std::int32_t tkvnie = 0;  // arguments read
  std::array<FixedText<1>, token_max_args> isinel{};  // "i" index, "*" index pointer, "e" element
  std::array<std::int32_t, token_max_args> ieint{};
  std::array<std::int32_t, token_max_args> ieos{};
  std::array<std::int32_t, token_max_args> elstn{};
  std::array<std::int32_t, token_max_args> nstmap{};
  std::int32_t tstmap = 0;
  std::span<std::int32_t> stmap;  // DSTMAP entries: the mappings of all arguments, outermost first
  std::span<std::int32_t> mapos;  // the offset after each mapping
  std::string_view dname;         // name of their capacity in messages
  std::span<char> chr;            // text of a text token
  std::int32_t lchar = 0;
};

// Reads the item at STPOS (CALLER "xqvq" or "morva"); NXTPOS the position after it.
void jqnxt4(std::string_view caller,
            std::int32_t unit,
            std::int32_t dim,
            TextArrayView array,
            std::int32_t stpos,
            std::int32_t maxpos,
            std::int32_t& nxtpos,
            TokenItem& item,
            const TokenTables& tables,
            ErrorText& errmes);
// jqnxt4, then the operator renaming of jqnxpt.
void jqnxt3(std::string_view caller,
            std::int32_t unit,
            std::int32_t dim,
            TextArrayView array,
            std::int32_t stpos,
            std::int32_t maxpos,
            std::int32_t& nxtpos,
            TokenItem& item,
            const TokenTables& tables,
            ErrorText& errmes);

// For every token from START to END whose type is SPTKTP, LOGARR(TKINT) := LOGVAL.
void jqtoix(std::int32_t expun,
            std::int32_t dexp,
            TextArrayView exparr,
            std::int32_t start,
            std::int32_t end,
            std::string_view sptktp,
            std::string_view logval,
            std::int32_t dlog,
            RecordArray logarr,  // dlog texts
            ErrorText& errmes);
