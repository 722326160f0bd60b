// The homogeneity check of the equations: row sums under the chosen uniform change, the LOG report
// of untested variables and blocks and of failing blocks, and the report file.
#include "solver/homogeneity_check.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/containers/kq_sort.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_textnum.hpp"
#include "base/text/m_str.hpp"
#include "cmf/option_records.hpp"
#include "har/array_writers.hpp"
#include "har/equation_diagnostics.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "solver/homogeneity_report.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"

namespace {

void say(std::string_view line) { kq_output::kq_to_out('t', 0, line); }

// xqhomot calls this as return stop(...), so the check ends there even if error_stop comes back.
void stop(std::string_view text, ErrorText& errmes, std::int32_t type) {
  errmes = text;
  termination::error_stop("XQHOMOT", errmes.view(), type);
}

// What a column of a variable receives under the check: no change, the 1 per cent change, or untested.
enum class Change { none, shock, untested };

}  // namespace

namespace homotest {

// The division is done in double and narrowed afterwards. The result keeps the sign of rowsum, and
// xqhomot takes the absolute value for its metric: 0.5 over 2 gives 0.25.
float calcratio(double rowsum, float rowsumabsterms) {
  if (rowsumabsterms == 0.0F) return 0.0F;
  float ratio = static_cast<float>(rowsum / static_cast<double>(rowsumabsterms));
  // Keeps a tiny row from showing a large ratio: 4e-7 over 5e-7 is 0.8, so the smaller value 5e-7
  // is returned.
  if (rowsumabsterms <= 1e-6F) ratio = std::min(ratio, rowsumabsterms);
  return ratio;
}

// The rank from xqptrdim tells flatten_ptr_array how many dimensions the coefficient has. Both
// real views are handed back and the caller chooses between them by xqbas1::usedoublec; the
// integer view is dropped.
void getcoeffrval(std::int32_t csno, FArrayView<float, 1>& rptr, FArrayView<double, 1>& dptr, ErrorText& errmes) {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  tables_hooks::xqctp(csno, cvrp, cvdp, cvip, cvcp, errmes);
  std::int32_t rank = 0;
  xqptrdim("cs", csno, rank, errmes);
  FArrayView<std::int32_t, 1> iptr;
  array_utils::flatten_ptr_array(cvrp, cvdp, cvip, rptr, dptr, iptr, rank);
}

// One line of the summary table for the block whose worst row is eqrow.
void outputbadeq(kq_list_str::list_str& badlist, std::int32_t eqrow, std::int32_t nbad, std::int32_t nequat,
                 float maxmetric) {
  using namespace jqxqcom1;
  ErrorText errmes;
  std::int64_t args = 0;
  // The name buffer is sized for the equation with the most arguments, not for eqrow's own: three
  // arguments give 22 + 43 * 3 = 151 characters, while two give 108 and so the minimum of 128.
  for (std::int32_t q = 1; q <= numeq; ++q) args = std::max<std::int64_t>(args, eqnind(q));
  std::string name(static_cast<std::size_t>(std::max<std::int64_t>(128, 22 + 43 * args)), ' ');
  std::int32_t lchar = 0;
  kqeqn0(eqrow, true, mmnst, numst, std::as_const(ssz).view(), stelst, std::as_const(stadd).view(), true, vqinc3::mmel, vqinc3::stel, true, mmneq,
         numeq, eqnam, std::as_const(eqnind).view(), eqstat, true, deqstn, std::as_const(eqstn).view(), name, lchar, errmes);
  // The text length comes back in lchar; the clamp to 0..128 keeps a negative or long value from
  // becoming a bad string size.
  name.resize(std::min<std::size_t>(128, static_cast<std::size_t>(std::clamp<std::int32_t>(lchar, 0, 128))));
  const std::string line = homogeneity_report::summary_line(name, maxmetric, nbad, nequat);
  kq_list_str::list_str_append(badlist, line);
}

// Terms are gathered column by column into row sums, then the rows are judged block by block.
// Where an equation is homogeneous the terms of a row cancel, so the signed sum is compared with
// the sum of absolute terms.
void xqhomot(std::int32_t, std::int32_t eqnz, FArrayView<const float, 1> eqcoef, FArrayView<const std::int32_t, 1> eqrow,
             FArrayView<const std::int32_t, 1> eqcol, std::string_view prognv, ErrorText& errmes) {
  using namespace jqxqcom1;
  kq_callinfo::Frame frame("XQHOMOT");
  const char homo = xqbas1::homotypetocheck;
  const bool real = homo == 'r';
  // 1.
  say("\\\\n");
  say(real ? cat_text(std::string(37, '='), " REAL homogeneity check ", std::string(36, '='))
           : cat_text(std::string(35, '='), " NOMINAL homogeneity check ", std::string(35, '=')));
  // 2.
  const std::int32_t totrow = vqinc1::totrow;
  FArray<double, 1> eqrowsum(std::max(totrow, 1));
  FArray<float, 1> eqrowsumabsterms(std::max(totrow, 1));
  FArray<bool, 1> eqrownotdone(std::max(totrow, 1));
  FArray<bool, 1> eqblocknotdone(std::max(numeq, 1));
  eqrowsum.fill(0.0);
  eqrowsumabsterms.fill(0.0F);
  eqrownotdone.fill(false);
  eqblocknotdone.fill(false);
  // n is the number of equations with status "c". It fixes the rows of eqsummary and the number of
  // block names that stand before the five column labels in eqsummarystel.
  std::int32_t n = 0;
  for (std::int32_t e = 1; e <= numeq; ++e)
    if (eqstat(e) == "c") ++n;
  FArray<float, 2> eqsummary(std::max(n, 1), 5);
  eqsummary.fill(0.0F);
  std::vector<std::string> eqsummarystel;
  for (std::int32_t e = 1; e <= numeq; ++e)
    if (eqstat(e) == "c") eqsummarystel.push_back(shorteneqname(eqnam(e).view()));
  for (const char* s : {"AllTerm1Not0", "MaxErrMet", "EqSum", "EqRat", "EqSumABS"}) eqsummarystel.emplace_back(s);
  // 3.
  homogeneity_report::list_unspecified_variables();
  // 4.
  std::vector<bool> valueprocessed(static_cast<std::size_t>(std::max(eqnz, 1)), true);
  // Works on a range of matrix entries, not columns. Entries start out as processed, so a variable
  // that receives no change counts as tested and contributes 0.
  auto untested = [&](std::int32_t from, std::int32_t to) {
    for (std::int32_t p = from; p <= to; ++p) valueprocessed[static_cast<std::size_t>(p - 1)] = false;
  };
  // Terms can cancel in the signed sum but not in the absolute one: 3 and -3 give 0 and 6.
  auto add = [&](std::int32_t p, double term) {
    const std::int32_t row = eqrow(p);
    eqrowsum(row) += term;
    eqrowsumabsterms(row) = static_cast<float>(std::abs(term) + static_cast<double>(eqrowsumabsterms(row)));
  };
  // c0 is the number of matrix columns before the current variable, and k its number among those
  // with status "c". The tables cvcncp and cvctp are indexed by k, the vc tables by v.
  std::int32_t c0 = 0, k = 0;
  bool nolevel_heading = false;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!(vcstat(v) == "c")) continue;
    ++k;
    if (k > vqinc1::numcvc) break;
    const std::int32_t ncomp = vqinc1::cvcncp(k);
    // Columns beyond the matrix have no column starts: only counted, so that the column check stops.
    if (c0 + ncomp > vqinc1::totcol) {
      c0 += ncomp;
      continue;
    }
    // The columns c0 + 1 to c0 + ncomp are adjacent, so their entries form one range ending just
    // before the start of the next column. With column starts 1, 4, 4, 9, c0 = 1 and ncomp = 2,
    // the range is 4 to 8. A variable with no components gives an empty range.
    const std::int32_t first = vqinc5::colptr(c0 + 1), last = vqinc5::colptr(c0 + ncomp + 1) - 1;
    const char type = vcvpqtype(v).view()[0];
    Change change = Change::none;
    // Value variables move in both checks, price variables in the nominal one and quantity
    // variables in the real one; otherwise 'p', 'q' and 'n' keep Change::none. An unknown letter
    // stops the check instead of passing as unchanged.
    if (type == 'u') change = Change::untested;
    else if (type == 'v' || (type == 'p' && !real) || (type == 'q' && real)) change = Change::shock;
    else if (type != 'p' && type != 'q' && type != 'n')
      return stop(cat_text("E-Unexpexted VPQType: ", vcvpqtype(v).view(), " for ", vcnam(v).view()), errmes,
                  termination::prog_err_id);
    const char kind = vqinc1::cvctp(k).view()[0];
    if (change == Change::untested) {
      untested(first, last);
    } else if (change == Change::shock && kind == 'p') {
      // A percentage-change variable takes the value 1 here, so the term is the coefficient
      // itself.
      for (std::int32_t p = first; p <= last; ++p) {
        eqrowsum(eqrow(p)) += static_cast<double>(eqcoef(p));
        eqrowsumabsterms(eqrow(p)) += std::abs(eqcoef(p));
      }
    } else if (change == Change::shock && kind == 'c') {
      // A change variable needs its level to turn 1 per cent into an absolute change. Zero or a
      // number above numcs means there is no level, a negative number means a constant held as
      // text in vclevc, and 1 to numcs is the number of a coefficient.
      const std::int32_t lev = vclev(v);
      if (lev == 0 || lev > numcs) {
        if (!nolevel_heading) {
          say(cat_text(std::string(27, '-'), " VARIABLE(CHANGE) without ORIG_LEVEL value ", std::string(27, '-'),
                       "\\\\n"));
          nolevel_heading = true;
        }
        say(cat_text("    ", trim_right(vcnam(v).view())));
        untested(first, last);
      } else if (lev < 0) {
        bool ok = false;
        float level = 0.0F;
        kqchtr(vclevc(v).view(), ok, level, errmes);
        if (!ok) return stop("E-VCLEVC conversion error", errmes, termination::user_err_id);
        // A constant level of 250 makes the change 2.5, so a coefficient of 4 adds a term of 10.
        for (std::int32_t p = first; p <= last; ++p) add(p, static_cast<double>((level / 100.0F) * eqcoef(p)));
      } else {
        FArrayView<float, 1> rptr;
        FArrayView<double, 1> dptr;
        getcoeffrval(lev, rptr, dptr, errmes);
        const std::int64_t size = xqbas1::usedoublec ? dptr.size() : rptr.size();
        // There must be one level for each component, because m below indexes the values by
        // component number.
        if (size != ncomp)
          return stop(cat_text("E-", trim_right(csnam(lev).view()), " has ", decimal_text(size), " values, ",
                               trim_right(vcnam(v).view()), " ", decimal_text(ncomp), " components"),
                      errmes, termination::user_err_id);
        for (std::int32_t p = first; p <= last; ++p) {
          // Turns the matrix column into a component number: column 13 with c0 = 10 is component
          // 3.
          const std::int32_t m = eqcol(p) - c0;
          const double term =
              xqbas1::usedoublec ? static_cast<double>(eqcoef(p)) * (dptr(m) / 100.0)
                                 : static_cast<double>((rptr(m) / 100.0F) * eqcoef(p));
          add(p, term);
        }
      }
    }
    // Untested and unchanged variables advance c0 too; otherwise the column ranges of later
    // variables would shift.
    c0 += ncomp;
  }
  if (nolevel_heading) say("");
  // 5.
  for (std::int32_t p = 1; p <= eqnz; ++p)
    if (!valueprocessed[static_cast<std::size_t>(p - 1)]) eqrownotdone(eqrow(p)) = true;
  // 6.
  if (c0 != vqinc1::totcol) {
    say(cat_text("EqMatrixCol=", decimal_text(c0), ", TOTCOL=", decimal_text(vqinc1::totcol)));
    return stop("E-Expect EqMatrixCol=TOTCOL", errmes, termination::prog_err_id);
  }
  // 7.
  eqblocknotdone.fill(true);
  bool listed = false;
  // The rows of the "c" equations lie block after block in equation order, so row0 has to grow by
  // neq(e) even for a block that is not listed.
  std::int32_t row0 = 0;
  for (std::int32_t e = 1; e <= numeq; ++e) {
    if (!(eqstat(e) == "c")) continue;
    std::int32_t marked = 0;
    for (std::int32_t r = row0 + 1; r <= row0 + neq(e); ++r)
      if (eqrownotdone(r)) ++marked;
    row0 += neq(e);
    if (marked == 0) {
      eqblocknotdone(e) = false;
      continue;
    }
    if (!listed) {
      say(cat_text(std::string(24, '-'), " Equation blocks containing untested Components ", std::string(25, '-'),
                   "\\\\n"));
      listed = true;
    }
    say(cat_text("    ", eqnam(e).view(), " :: ", decimal_text(marked), " out of ", decimal_text(neq(e)),
                 " could not be tested"));
  }
  if (listed) say("");
  // 8.
  kq_list_str::list_str badeqoutput = kq_list_str::create_list_str(20, "BadEQ");
  FArray<float, 1> eqerrs(std::max(numeq, 1));
  FArray<std::int32_t, 1> sortorder(std::max(numeq, 1));
  eqerrs.fill(0.0F);
  sortorder.fill(0);
  std::int32_t nbad = 0, i = 0;
  row0 = 0;
  // 9. and 10.
  for (std::int32_t e = 1; e <= numeq; ++e) {
    if (!(eqstat(e) == "c")) continue;
    ++i;
    float big = 0.0F, eqsum = 0.0F, eqrat = 0.0F, eqsumabs = 0.0F;
    std::int32_t worst = 0, nnzm = 0;
    for (std::int32_t r = row0 + 1; r <= row0 + neq(e); ++r) {
      const float a = eqrowsumabsterms(r);
      const double s = eqrowsum(r);
      float ratio = std::numeric_limits<float>::quiet_NaN(), metric = ratio;
      if (!std::isnan(a)) {
        // A row without any contribution balances trivially and is left out.
        if (!(a > 0.0F)) continue;
        ratio = std::abs(calcratio(s, a));
        // Rows with an absolute sum below 1 are judged by the smaller of ratio and signed sum:
        // 0.002 over 0.01 has ratio 0.2 but metric 0.002. For 1 over 200 the ratio 0.005 is the
        // metric.
        metric = a >= 1.0F ? ratio : std::min(ratio, static_cast<float>(std::abs(s)));
      }
      // A row whose sums are not a number (a NaN or an infinity among its terms) fails, untested
      // entries or not: no term can balance it.
      const bool nan = std::isnan(metric);
      if (nan) metric = homogeneity_report::nan_metric;
      // The strict comparison keeps the first row among equals. A row with untested entries has an
      // incomplete sum and so cannot become the worst one, unless it is not a number.
      if (metric > big && (!eqrownotdone(r) || nan)) {
        big = metric;
        worst = r;
        eqsum = static_cast<float>(s);
        eqrat = ratio;
        eqsumabs = a;
      }
      // While no row has failed, the summary takes the absolute sum of the first nonempty row, so
      // a balanced block does not show 0 there.
      if (big == 0.0F && eqsumabs == 0.0F) eqsumabs = a;
      if (metric > 0.0F) ++nnzm;
    }
    if (big > 0.0F) {
      ++nbad;
      // nbad grows together with the list, so eqerrs(b) and line b of badeqoutput describe the
      // same block. The sorted printing below relies on this.
      eqerrs(nbad) = big;
      outputbadeq(badeqoutput, worst, nnzm, neq(e),
                  big == homogeneity_report::nan_metric ? std::numeric_limits<float>::quiet_NaN() : big);
    }
    eqsummary(i, 1) = eqblocknotdone(e) ? 0.0F : 1.0F;
    eqsummary(i, 2) = big;
    eqsummary(i, 3) = eqsum;
    eqsummary(i, 4) = eqrat;
    eqsummary(i, 5) = eqsumabs;
    row0 += neq(e);
  }
  // 11.
  if (kq_list_str::list_str_size(badeqoutput) > 0) {
    say(cat_text(std::string(12, '-'), " Summary of fully specified Equation components with nonzero metric (NZM) ",
                 std::string(11, '-'), "\\\\n"));
    say("     Equation Block | MaxErrMet in Block |    nNZM  / nEquation| Component with MaxErrMet");
    say(cat_text("    ", std::string(16, '-'), "|", std::string(20, '-'), "|", std::string(21, '-'), "|",
                 std::string(41, '-')));
    // sortorder receives positions in eqerrs, which serve directly as line numbers in badeqoutput.
    kqqsort(nbad, true, eqerrs.view(), sortorder.view());
    for (std::int32_t b = 1; b <= nbad; ++b) say(kq_list_str::list_str_get(badeqoutput, sortorder(b)).view());
    say("");
  }
  kq_list_str::list_str_destroy(badeqoutput);
  // 13.
  EquationCheckRows rows{std::as_const(eqrowsum).view(),
                         std::as_const(eqrowsumabsterms).view(),
                         std::as_const(eqrownotdone).view(),
                         std::as_const(eqsummary).view(), eqsummarystel, n};
  // rows holds views of arrays local to this function, so it must not be kept beyond this call.
  write_equation_report(homo, prognv, rows, errmes);
  // 14.
  say("\\\\n");
  say(real ? cat_text(std::string(34, '='), " END OF REAL homogeneity check ", std::string(34, '='))
           : cat_text(std::string(33, '='), " END OF NOMINAL homogeneity check ", std::string(32, '=')));
  say("\\\\n");
}

}  // namespace homotest
