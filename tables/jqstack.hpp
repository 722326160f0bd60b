// Module jqstack: the working stacks of the statement reader (operators, values, modes, indexes
// and their token records), their growing allocators, and the reader-stack allocator form that
// the function stacks and the code-writer tables share.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "tables/table_alloc.hpp"

namespace jqstack {

// Capacities (allocated lengths) and tops; entries above a top hold no defined value.
// Operator stack: operator text, and the number of oesk records pushed with it.
inline std::int32_t mmopsk = 0, tpopsk = 0;
inline FArray<FixedText<6>, 1> opsk;
inline FArray<FixedText<1>, 1> opbrsk;
inline FArray<std::int32_t, 1> rcopsk, rpopsk, oelsk;
// Operator elements: the token records of the operators, in reading order.
inline std::int32_t mmoesk = 0, tpoesk = 0;
inline FArray<FixedText<4>, 1> oesk;
// Value stack: kind ("i", "r", "l", "f", "v", "0", "z", "1"), number of vesk records, status
// letter and code of each value.
inline std::int32_t mmvtsk = 0, tpvtsk = 0;
inline FArray<FixedText<1>, 1> vtsk;
inline FArray<std::int32_t, 1> velsk, nsvesk;
inline FArray<FixedText<1>, 1> ecsk;
inline FArray<FixedText<4>, 1> eisk;
// Value elements: the token records of the values (and, from entry 1, a failing statement's).
inline std::int32_t mmvesk = 0, tpvesk = 0;
inline FArray<FixedText<4>, 1> vesk;
// Index stack: set and index number of each index.
inline std::int32_t mminsk = 0, tpinsk = 0;
inline FArray<std::int32_t, 1> stnisk, innisk, xxused;
inline FArray<FixedText<12>, 1> inisk, stisk;
// Index/set pairs, two integers per pair (tpncsk counts integers).
inline std::int32_t mmncsk = 0, tpncsk = 0;
inline FArray<std::int32_t, 1> ncsk;
// Mode stack: one letter per open construct.
inline std::int32_t mmmosk = 0, tpmosk = 0;
inline FArray<FixedText<1>, 1> mosk;
// Translator-only groups.
inline std::int32_t mxvesk = 0, tpxves = 0;
inline FArray<FixedText<4>, 1> xvesk;
inline std::int32_t mmvnsk = 0, tpvnsk = 0;
inline FArray<std::int32_t, 1> vnsk;
inline std::int32_t mmlbsk = 0, tplbsk = 0;
inline FArray<std::int32_t, 1> xlbsk, xlbsklgno;

// The ecsk letter the rewriter gives the result of a division ("s" or "w").
inline FixedText<1> divisionecskchar("s");

struct tpexpop {
  FixedText<6> op;
  std::int32_t nextpos = 0;
  std::int32_t stpos = 0;
};
inline constexpr std::int32_t mmexpopstack = 1000;
inline FArray<tpexpop, 1> expopstack(mmexpopstack);
inline std::int32_t topexpopstack = 0;

// The reader-stack allocators. ACTION (case-sensitive, trailing blanks ignored):
//  "p"  first allocation of the group at DESVAL;
//  "d"  enlargement to DESVAL, MINVAL when DESVAL cannot be had, keeping entries 1..old
//       capacity (a final capacity below the old one is refused);
//  else "E-Unexpected ACTION".
// No early return and no initial values; tops are never changed. MINVAL is read after the
// capacity has been set to DESVAL, so a caller passing the capacity itself retries at DESVAL.
void jqaxvk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqaoek(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqavnk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqavek(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqalbk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqaink(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqanck(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqamok(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqaopk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);
void jqavtk(std::string_view action, std::int32_t desval, const std::int32_t& minval, ErrorText& errmes);

// The allocator form above, for the columns of one group with the given capacity.
void grow_reader_group(std::string_view caller, std::string_view action, std::int32_t desval,
                       const std::int32_t& minval, std::int32_t& capacity, table_alloc::Columns cols,
                       ErrorText& errmes);

// Frees every stack; capacities and tops 0 (tests only).
void reset_for_tests();

}  // namespace jqstack
