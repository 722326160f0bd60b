// Module jqxqcom1: the instruction-group table, its coefficient lists (csrig), the LOOP records
// and stack, and the LOOP lookups.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

inline std::int32_t mmnig = 0;           // capacity of the instruction-group table
inline std::int32_t numig = 0;           // statements
inline std::int32_t dcsrig = 0;          // allocated length of csrig
inline std::int32_t tcsrig = 0;          // entries of csrig in use
inline std::int32_t numloopig = 0;       // LOOP records
inline std::int32_t toploopigstack = 0;  // records on the LOOP stack

// Instruction-group table (allig), mmnig entries by statement number; new-entry values after each.
inline FArray<std::int32_t, 1> ncsrig;     // length of its list in csrig ("NCSR"); -1
inline FArray<FixedText<2>, 1> igtp;       // "st", "ss", "rd", "wr", "ds", "fm", "mf", "tr", "lp" ("IGTP"); blank
inline FArray<FixedText<1>, 1> doig;       // "y" runs in the current pass (set before every pass)
inline FArray<FixedText<1>, 1> igpostsim;  // "n" simulation part, "y" post-simulation ("IGPS"); "n"
inline FArray<std::int32_t, 1> iglno;      // MRV line ("IGLN"); -1
inline FArray<std::int32_t, 1> igcno;      // MRV column ("IGCN"); -1
inline FArray<std::int32_t, 1> igtbn;      // number of its object within its kind ("IGTN"); -1
inline FArray<bool, 1> igdone;             // done once, in the low-memory data modes; false
// The coefficients the statements use, one list per statement in statement order (allrig,
// dcsrig entries; "CSRI"); a formula's list starts with its left-hand coefficient.
inline FArray<std::int32_t, 1> csrig;
// Translator-only columns (jqalig).
inline FArray<std::int32_t, 1> igsc, igec;              // -1
inline FArray<FixedText<1>, 1> igsyer, igsmer, igiskw;  // "n"
inline FArray<std::int32_t, 1> igendlno, igendcno;      // -1
inline FArray<std::int32_t, 1> igslineqn, igelineqn;    // -1

// One LOOP begin or end statement.
struct tploopig {
  std::int32_t igno = 0;            // statement number ("LPIG")
  FixedText<1> beginendtype;        // "b" begin, "e" end ("LPBE")
  std::int32_t indexnumber = 0;     // the loop's index in the index-name table ("LPIN")
  std::int32_t setnumber = 0;       // set the loop runs over ("LPSN")
  std::int32_t matchingigno = 0;    // statement of the matching LOOP statement ("LPMI")
  std::int32_t loopvalue = -1;      // current element; -1 before the loop runs
  FixedText<32> loopname;           // ("LPNM")
  std::int32_t looplevel = 0;       // nesting depth ("LPLV")
  std::int32_t switch_axsun = 0;    // unit of the loop's part of the auxiliary statement file
  bool echostatus = false;
};
// Fixed capacities of the LOOP records (a reader of a count from a file refuses a larger one)
// and of the stack of open LOOPs.
inline constexpr std::int32_t mmnloopig = 600;
inline constexpr std::int32_t mmloopigstack = 500;
inline FArray<tploopig, 1> loopigarray(mmnloopig);       // 1..numloopig valid, in statement order
inline FArray<tploopig, 1> loopigstack(mmloopigstack);   // open LOOPs, outermost at 1

// Program-side allocators: capacity N1, columns of N1 entries; allig sets igdone false.
void allig(std::int32_t n1, ErrorText& errmes);
void allrig(std::int32_t n1, ErrorText& errmes);
// Translator-side growing allocators without an early return.
void jqalig(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqacrg(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);

// Statement number of the begin of the outermost LOOP that encloses igno strictly, or igno.
std::int32_t enclosing_loop_start_igno(std::int32_t igno);

// Whether the index name (its first 12 characters, case ignored) is the index of an open LOOP;
// the outermost match gives the index number, its set and the number of its LOOP record, all
// -1 when there is none.
void indexisloopindex2(std::string_view thisindexname, std::int32_t mmnin, FArrayView<const FixedText<12>, 1> innam,
                       bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber,
                       std::int32_t& loopnumber, ErrorText& errmes);
void indexisloopindex(std::string_view thisindexname, std::int32_t mmnin, FArrayView<const FixedText<12>, 1> innam,
                      bool& isloopindex, std::int32_t& indexnumber, std::int32_t& setnumber, ErrorText& errmes);

// Frees the table and csrig, empties the LOOP records and stack; everything 0 (tests only).
void reset_group_tables_for_tests();

}  // namespace jqxqcom1
