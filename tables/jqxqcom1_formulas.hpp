// Module jqxqcom1: the formula, update and equation tables with their lists, the submatrix top
// list, and their program-side and translator-side allocators.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"

namespace jqxqcom1 {

// Capacities, allocated lengths and counts; 0 before allocation.
inline std::int32_t mmnfm = 0, numfm = 0;
inline std::int32_t dimfmlhsmapinfo = 0, topfmlhsmapinfo = 0;
inline std::int32_t mmncsf = 0;
inline std::int32_t mmnud = 0, numud = 0;
inline std::int32_t dimudcvi = 0;  // length of udcvi as this program allocates it
inline std::int32_t mmncvu = 0;    // length of udcvi as the translator side allocates it
inline std::int32_t mmneq = 0, numeq = 0;
inline std::int32_t deqstn = 0, neqstn = 0;  // length of eqstn as this program allocates it, entries used
inline std::int32_t mmestn = 0;              // length of eqstn as the translator side allocates it
inline std::int32_t numceq = 0;              // equations of the condensed system

// Formula table (allfm: the first eight columns), mmnfm entries; new-entry values after each column.
inline FArray<FixedText<1>, 1> fmhasras;                // uses RAS ("FMHR"); "n"
inline FArray<std::int32_t, 1> fmsizelhsmapinfo;        // length of its block in fmlhsmapinfo ("FSLM"); 0
inline FArray<FixedText<1>, 1> fminit;                  // FORMULA(INITIAL) ("FMIN"); "n"
inline FArray<std::int32_t, 1> fmlscn;                  // left-hand coefficient, 0 none ("FMLC"); 0
inline FArray<FixedText<1>, 1> fmtp;                    // "u" model formula, "e" from condensation ("FMTP"); "u"
inline FArray<FixedText<1>, 1> fmhasrandom;             // uses random numbers ("FMRA"); "n"
inline FArray<std::int32_t, 1> fmloopcontrolloopindex;  // 0
inline FArray<FixedText<1>, 1> fmloopcontrolchecktype;  // "u"
// Allocated by the auxiliary-table reader: the left-hand-side mapping blocks of all formulas
// (dimfmlhsmapinfo entries, topfmlhsmapinfo in use; the block of formula F starts after the
// blocks of 1..F-1) and the columns of updated FORMULA(INITIAL) values (mmnfm entries).
inline FArray<std::int32_t, 1> fmlhsmapinfo;            // ("FMLM")
inline FArray<FixedText<1>, 1> fminitwrudv;             // ("FMIU"); "n"
inline FArray<std::int32_t, 1> fminitwrudvfileno;       // ("FMIF"); 0
inline FArray<FixedText<4>, 1> fminitwrudvheader;       // ("FMIH"); blank
inline FArray<FixedText<70>, 1> fminitwrudvlongname;    // ("FMIL"); blank
inline FArray<float, 1> fmcputime;                      // seconds in the current pass (CPU report only)
// Formula table, translator-only columns (jqalfm).
inline FArray<FixedText<12>, 1> fmlscs;                 // blank
inline FArray<FixedText<80>, 1> fmlb;                   // blank
inline FArray<std::int32_t, 1> fmncsi;                  // 0
inline FArray<std::int32_t, 1> fmcsip;                  // 0
inline FArray<FixedText<1>, 1> fmastp;                  // blank
inline FArray<bool, 1> fmsm;                            // false
inline FArray<std::int32_t, 1> fmloopcontrolloopigno;   // 0

// Update table (allud), mmnud entries.
inline FArray<std::int32_t, 1> udlscn;   // coefficient changed ("UDLC"); 0
inline FArray<std::int32_t, 1> udncvi;   // length of its list in udcvi ("UDNC"); 0
inline FArray<std::int32_t, 1> udcvip;   // the translator's list position ("UDCP"); 0
inline FArray<FixedText<1>, 1> udtp;     // kind of update ("UDTP"); "p"
// The objects the updates use, one list per update in update order (alludcvi, dimudcvi
// entries; "UDCV"): a coefficient number, or minus a variable number.
inline FArray<std::int32_t, 1> udcvi;
// Update table, translator-only columns (jqalud).
inline FArray<FixedText<1>, 1> udastp;   // "n"
inline FArray<FixedText<12>, 1> udlscs;  // blank

// Equation table (alleq), mmneq entries.
inline FArray<std::int32_t, 1> eqnind;     // number of arguments ("ENIN"); 0
inline FArray<std::int32_t, 1> eqstnp;     // start of its argument sets in eqstn; 0
inline FArray<std::int32_t, 1> neq;        // rows of the equation
inline FArray<std::int32_t, 1> rowbf;      // condensed rows before its first row
inline FArray<FixedText<1>, 1> eqpgch;     // "y" in this program's system ("EQPG")
inline FArray<FixedText<1>, 1> eqstat;     // "c" in the condensed system ("EQST"); "c"
inline FArray<FixedText<80>, 1> eqlb;      // label ("EQLB"); blank
inline FArray<FixedText<20>, 1> eqnam;     // name ("EQNM"); blank
inline FArray<std::int32_t, 1> eqnsubmat;  // number of submatrices ("ENSB")
// The argument sets of all equations in equation order (alleqs, deqstn entries; "ESTN").
inline FArray<std::int32_t, 1> eqstn;
// Condensed equations (allocated by the auxiliary-table reader): names, and nonzeros per
// condensed equation and condensed variable.
inline FArray<FixedText<20>, 1> ceqnam;
inline FArray<float, 2> ceqrinfo;
// Equation table, translator-only columns (jqaleq).
inline FArray<std::int32_t, 1> eqign;             // 0
inline FArray<bool, 1> eqsm;                      // false
inline FArray<FixedText<6>, 1> eqorig;            // blank
inline FArray<std::int32_t, 1> eqendename_lno;    // -1
inline FArray<std::int32_t, 1> eqendename_cno;    // -1
inline FArray<std::int32_t, 1> eqendformula_lno;  // -1
inline FArray<std::int32_t, 1> eqendformula_cno;  // -1
inline FArray<std::int32_t, 1> eqhomotopycsno;    // 0

// The submatrix computations that took longest: 10 records, time 0 meaning free.
struct tpsmcpuinfo {
  std::int32_t vcno = 0;
  std::int32_t eqno = 0;
  float cpu = 0.0f;
};
inline constexpr std::int32_t mmsmtopcpuinfo = 10;
inline FArray<tpsmcpuinfo, 1> smtopcpuinfo(mmsmtopcpuinfo);
inline std::int32_t minsmtopcpupos = 0;    // the slot the next longer time replaces
inline float minsmtopcputime = 0.0f;       // the time in that slot
// Enters one submatrix time when it exceeds minsmtopcputime, then finds the slot to replace
// next: the first free slot, else the shortest time (the lowest slot among equal times).
void enter_smtopcpuinfo(std::int32_t vcno, std::int32_t eqno, float cpu);

// Program-side allocators: the capacity becomes N1 and the columns get N1 entries (none when
// N1 <= 0); already allocated or no memory: failed-allocation report.
void allfm(std::int32_t n1, ErrorText& errmes);
void allud(std::int32_t n1, ErrorText& errmes);
void alludcvi(std::int32_t n1, ErrorText& errmes);
void alleq(std::int32_t n1, ErrorText& errmes);
void alleqs(std::int32_t n1, ErrorText& errmes);

// Translator-side allocators: growing without an early return (copy back bounded by the new
// capacity), and plain.
void jqalfm(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqacvu(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqaest(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes);
void jqalud(std::string_view action, std::int32_t desval, ErrorText& errmes);
void jqaleq(std::string_view action, std::int32_t desval, ErrorText& errmes);

// Frees the three tables and their lists, clears the top list; everything 0 (tests only).
void reset_formula_tables_for_tests();

}  // namespace jqxqcom1
