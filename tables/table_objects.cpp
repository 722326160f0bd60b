// Module table: the initialisers of new table entries, the allocators of the occurrence lists
// and of the module's own tables, and the code names of the generated storage arrays.
#include <cstdio>
#include <string>

#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/table.hpp"
#include "tables/table_alloc.hpp"

namespace table {

namespace {

using table_alloc::Columns;

// Entry n of a column, when the column holds it (the translator's columns are not allocated in
// this program).
template <typename T, typename V>
void put(FArray<T, 1>& a, std::int32_t n, const V& v) {
  // Rows run from 1 to size(), so row 0, a negative row or a row past the end is skipped without a
  // report. The range test is made per array, which lets one call serve columns of different
  // lengths.
  if (n >= 1 && n <= a.size()) a(n) = v;
}

// The comma fold runs put on the columns from left to right, each with its own range test, so a
// column too short for row n does not stop those after it.
template <typename V, typename... A>
void put_all(std::int32_t n, const V& v, A&... cols) {
  (put(cols, n, v), ...);
}

// The growing tables of this module share these settings; they differ only in the caller name.
constexpr table_alloc::GrowingForm form_of(std::string_view caller) {
  return {caller, false, table_alloc::Retry::at_minval};
}

// The column list comes in by value, so callers can pass a braced list or a temporary and
// grow_table still gets a named object. The columns in one list share one capacity and have to be
// resized together.
void grow(std::string_view caller, std::string_view action, std::int32_t desval, std::int32_t minval,
          std::int32_t& capacity, Columns cols, ErrorText& errmes) {
  Columns none;
  table_alloc::grow_table(form_of(caller), action, desval, minval, capacity, cols, none, errmes);
}

// "p" and "d" only; anything but "p" returns at once when the capacity reaches DESVAL.
void grow_occurrences(std::string_view caller, std::string_view action, std::int32_t desval, std::int32_t minval,
                      std::int32_t& capacity, Columns cols, ErrorText& errmes) {
  const bool p = text_equal(action, "p");
  // This test comes before the check of the action, so with capacity 50 and DESVAL 40 even an
  // unknown action returns silently; with DESVAL 60 it is reported. "p" gets past it at any
  // capacity.
  if (!p && capacity >= desval) return;
  if (!p && !text_equal(action, "d")) {
    table_alloc::report_unexpected_action(caller, errmes);
    return;
  }
  grow(caller, action, desval, minval, capacity, std::move(cols), errmes);
}

// The index columns share the capacity mmnin. jqanin and the reset both take the list from here,
// so a column left out would be neither resized nor freed with the others.
Columns index_columns() {
  return {{innam}, {inmap}, {inlsbn}, {inblsbn}, {inocsm}, {indexinloop}, {extin}};
}
Columns backsolve_columns() { return {{bstvrn}, {bsttp}, {bsteqn}}; }
Columns zero_divide_columns() { return {{zdtype}, {zdrc}, {zdcsn}}; }

// The callers return straight after this call, so a bad value is not used further even if
// error_stop comes back.
void internal_stop(std::string_view caller, const std::string& text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(caller, errmes, termination::prog_err_id);
}

}  // namespace

// Like the other jqnew routines, it overwrites whatever an earlier entry left in the row. It
// changes no count and allocates nothing, so the caller must have made room for the row first;
// otherwise put skips it.
void jqnewst(std::int32_t stno) {
  using namespace jqxqcom1;
  put_all(stno, FixedText<12>(), stnam);
  put_all(stno, 0, stszub, stadd, stszcn, stelfn, stiscn, stiecn, stisin, stiein);
  put_all(stno, "u", stnamedby, stszst, stelst);
  put_all(stno, "", stelhd, sttp, stistm);
  put_all(stno, "n", stpostsim);
}

void jqnewud(std::int32_t udno) {
  using namespace jqxqcom1;
  put_all(udno, 0, udlscn, udncvi, udcvip);
  put_all(udno, "p", udtp);
  put_all(udno, "n", udastp);
  put_all(udno, "", udlscs);
}

void jqnewvc(std::int32_t vcno) {
  using namespace jqxqcom1;
  put_all(vcno, "", vcnam, vclb, vclevc);
  put_all(vcno, 0, vcnind, vclsbn, vcstnp, vcbseq, vcbsor, ncsmvc, vclev);
  put_all(vcno, false, vcsm);
  put_all(vcno, "p", vctp);
  put_all(vcno, "c", vcstat);
  put_all(vcno, "u", vcvpqtype);
  put_all(vcno, "n", vchasios);
}

// A row of defaults across columns of several types: put assigns the same literal to each column
// in a group, so a column can join a group only if its element type accepts that literal.
void jqnewcs(std::int32_t csno) {
  using namespace jqxqcom1;
  put_all(csno, "", csnam, cslb, cstp);
  put_all(csno, 0, cslsbn, cslmdn, csdif, csnind, csstnp, csmpdm, csmpcd, csvrp, cschlen);
  put_all(csno, false, cssm, csow);
  put_all(csno, "n", csiufm, cspostsim, csas);
  put_all(csno, "? ", csmptp);
  put_all(csno, "u", csvpqtype);
}

void jqneweq(std::int32_t eqno) {
  using namespace jqxqcom1;
  put_all(eqno, "", eqnam, eqlb, eqorig);
  put_all(eqno, 0, eqnind, eqstnp, eqign, eqhomotopycsno);
  put_all(eqno, "c", eqstat);
  put_all(eqno, false, eqsm);
  // The line and column positions start at -1, unlike the counts and links above, which start at
  // 0.
  put_all(eqno, -1, eqendename_lno, eqendename_cno, eqendformula_lno, eqendformula_cno);
}

void jqnewfm(std::int32_t fmno) {
  using namespace jqxqcom1;
  put_all(fmno, "", fmlscs, fminitwrudvheader, fminitwrudvlongname, fmastp, fmlb);
  put_all(fmno, 0, fmlscn, fmncsi, fmcsip, fminitwrudvfileno, fmsizelhsmapinfo, fmloopcontrolloopindex,
          fmloopcontrolloopigno);
  put_all(fmno, "n", fminit, fminitwrudv, fmhasras, fmhasrandom);
  put_all(fmno, "u", fmtp, fmloopcontrolchecktype);
  put_all(fmno, false, fmsm);
}

void jqnewrd(std::int32_t rdno) {
  using namespace jqxqcom1;
  put_all(rdno, 0, rdcsn, rdfln);
  put_all(rdno, "n", rdinit, rdud, rdifheaderexists, rdastp);
  put_all(rdno, "", rdtp, rdhd, rdlnm);
  put_all(rdno, false, rdsm);
  // rdarg has two dimensions, so put cannot fill it. The row is tested against the first extent
  // here, and the loop then clears that row across the second.
  if (rdno >= 1 && rdarg.allocated() && rdno <= rdarg.size(1))
    for (std::int64_t j = 1; j <= rdarg.size(2); ++j) rdarg(rdno, j) = 0;
}

void jqnewig(std::int32_t igno) {
  using namespace jqxqcom1;
  put_all(igno, "", igtp);
  put_all(igno, "n", igpostsim);
  put_all(igno, -1, iglno, igtbn, ncsrig, igcno);
  // igsc stands for the whole group below: while it is unallocated, the remaining position and
  // flag columns are left alone. The columns set above do not depend on it.
  if (!igsc.allocated()) return;
  put_all(igno, -1, igsc, igec, igendlno, igendcno, igslineqn, igelineqn);
  put_all(igno, "n", igsyer, igsmer, igiskw);
}

// Both occurrence arrays are sized by the single capacity dimvcoccinfo, so they go in one call;
// resizing one alone would make the capacity wrong for the other.
void jqalvcoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow_occurrences("JQALVcOccInfo", action, desval, minval, vqinc1::dimvcoccinfo,
                   {{jqxqcom1::vcoccinfo}, {jqxqcom1::vcoccsinfo}}, errmes);
}

void jqaleqoccinfo(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow_occurrences("JQALEqOccInfo", action, desval, minval, vqinc1::dimeqoccinfo, {{jqxqcom1::eqoccinfo}},
                   errmes);
}

// Unlike the occurrence lists, this table has no early return for a sufficient capacity: each
// action goes straight to grow_table.
void jqaomt(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQAOMT", action, desval, minval, mmnomt, {{omtvrn}}, errmes);
}

void jqabst(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQABST", action, desval, minval, mmnbst, backsolve_columns(), errmes);
}

void jqacsf(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQACSF", action, desval, minval, jqxqcom1::mmncsf, {{jqxqcom1::fmcsi}}, errmes);
}

void jqasmv(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQASMV", action, desval, minval, vqinc1::dcsmvc, {{jqxqcom1::csmvc}}, errmes);
}

void jqavrs(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQAVRS", action, desval, minval, vqinc1::dcsvrs, {{jqxqcom1::csvrst}}, errmes);
}

void jqacst(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQACST", action, desval, minval, mmcstn, {{jqxqcom1::csstn}}, errmes);
}

void jqanin(std::string_view action, std::int32_t desval, std::int32_t minval, ErrorText& errmes) {
  grow("JQANIN", action, desval, minval, mmnin, index_columns(), errmes);
}

// There is no MINVAL here, so the caller gives just one size. The same holds for jqalzd.
void jqavst(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  Columns cols{{jqxqcom1::vcstn}};
  table_alloc::plain_table("JQAVST", action, desval, mmvstn, cols, errmes);
}

void jqalzd(std::string_view action, std::int32_t desval, ErrorText& errmes) {
  Columns cols = zero_divide_columns();
  table_alloc::plain_table("JQALZD", action, desval, mmnzd, cols, errmes);
}

// Builds a letter, the number in at least five digits and, in double precision, the suffix DBL.
// For "cs" and 42 that is C00042 with length 6, or C00042DBL with length 9. On an error both
// outputs keep the values the caller had.
void jqcdcuvn(std::string_view csvctp, std::int32_t csvcno, FixedText<12>& outputstring,
              std::int32_t& lenoutputstring, ErrorText& errmes) {
  constexpr std::string_view caller = "JQCDCUVN";
  // A blank letter marks a type that matched none of the three cases.
  char letter = ' ';
  if (text_equal(csvctp, "cs"))
    letter = 'C';
  else if (text_equal(csvctp, "uc"))
    letter = 'U';
  else if (text_equal(csvctp, "vc"))
    letter = 'V';
  if (letter == ' ') {
    internal_stop(caller, "E-Unexpected CSVCTP: " + std::string(csvctp), errmes);
    return;
  }
  // "cs" and "uc" both number the coefficients, so they share the limit numcs; "vc" is checked
  // against numvc.
  const std::int32_t count = letter == 'V' ? jqxqcom1::numvc : jqxqcom1::numcs;
  if (csvcno < 1 || csvcno > count) {
    internal_stop(caller, "E-Unexpected CSVCNO for coef", errmes);
    return;
  }
  // This test must follow the range check, because it reads cstp at csvcno. Variables skip it; a
  // coefficient needs type "r" to get a double precision name.
  if (letter != 'V' && doubleprechere && !text_equal(jqxqcom1::cstp(csvcno).view(), "r")) {
    internal_stop(caller, "E-Cannot make double precision Coef name for int coeff", errmes);
    return;
  }
  char digits[16];
  // %05d pads short numbers but does not cut long ones: 7 gives 00007 and 123456 gives 123456. The
  // buffer has room for the ten digits of the largest 32-bit value.
  std::snprintf(digits, sizeof digits, "%05d", static_cast<int>(csvcno));
  std::string name = std::string(1, letter) + digits;
  if (doubleprechere) name += "DBL";
  outputstring = name;
  lenoutputstring = static_cast<std::int32_t>(name.size());
}

// Collects the column groups into one list and frees them in one call, then clears the scalars
// that describe them. The lists come from the same helpers as the allocators, so both work on the
// same arrays.
void reset_table_module_for_tests() {
  Columns all = index_columns();
  for (auto group : {backsolve_columns(), zero_divide_columns()}) all.insert(all.end(), group.begin(), group.end());
  for (Columns group : {Columns{{omtvrn}}, Columns{{csdefvpqtype}, {csdefvpqtypestring}},
                        Columns{{vcdefvpqtype}, {vcdefvpqtypestring}}})
    all.insert(all.end(), group.begin(), group.end());
  table_alloc::free_columns(all);
  jqxqcom1::fmcsi.deallocate();
  // These capacities and counts must go to 0 together with the arrays; a value left over would
  // claim rows that are no longer there.
  mmnbst = numbst = mmnomt = numomt = mmnzd = numzd = 0;
  mmncsdefvpqtypestrings = numcsdefvpqtypestrings = mmnvcdefvpqtypestrings = numvcdefvpqtypestrings = 0;
  mmcstn = mmvstn = 0;
  doubleprechere = false;
  numas = tpcnw = tprec = tpstel = tpsve = 0;
  rec.clear();
  setelt.clear();
}

}  // namespace table
