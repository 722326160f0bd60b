// The extrapolation report of one column set: the XAC lines of the retained components, their counts
// by result code and figures, and the figures-agree codes carried over the subintervals.
#include "solver/extrapolation_report.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/core/run_end.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "solver/accuracy_summary.hpp"
#include "solver/component_labels.hpp"
#include "solver/extrapolation.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"

namespace {

// Reports and counts the judged components of one column set, and merges each cumulative judgement
// into a record kept over the subintervals. xqexsl walks the solved variables in order, picks the
// components on the retained list, judges them with xqtds, writes their lines and collects the
// counts for the closing summary. The walk keeps separate cursors into the result columns, the
// variable table and the component lists, which must stay in step or later variables are paired
// with the wrong entries. With two results there is no judgement, only the printed lines.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQEXSL", errmes.view(), termination::prog_err_id);
  throw RunEnd{4};
}

// Row: old code, column: new code.
constexpr std::array<std::array<std::int8_t, 18>, 18> combination{{
    {1, 2, 3, 4, 5, 6, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {2, 2, 3, 4, 5, 6, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {3, 3, 3, 4, 7, 8, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {4, 4, 4, 4, 7, 8, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {5, 5, 7, 7, 5, 6, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {6, 6, 8, 8, 6, 6, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {7, 7, 7, 7, 7, 7, 7, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 10, 11, 12, 13, 8, 8, 16, 17, 18},
    {8, 8, 8, 8, 8, 8, 8, 8, 9, 9, 11, 12, 13, 14, 14, 16, 17, 18},
    {10, 10, 10, 10, 10, 10, 10, 10, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
    {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 12, 13, 14, 15, 16, 17, 18},
    {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 13, 14, 15, 16, 17, 18},
    {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 14, 15, 16, 17, 18},
    {8, 8, 8, 8, 8, 8, 8, 8, 14, 14, 14, 14, 14, 14, 14, 16, 17, 18},
    {8, 8, 8, 8, 8, 8, 8, 8, 14, 15, 15, 15, 15, 14, 15, 16, 17, 18},
    {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 17, 18},
    {17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 17, 18},
    {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18},
}};

// Values above 9 are stored as the characters that follow '9', so code 18 is 'B' and the text need
// not consist of digits.
std::int32_t digit(const FixedText<6>& c, std::size_t i) { return c.view()[i] - '0'; }

// The figures-agree code of a component after this subinterval.
void update_agreement(FixedText<6>& c, std::int32_t ksint, std::int32_t machf, std::int32_t code, std::int32_t nfig,
                      std::int32_t lnfig) {
  // Places 2, 4 and 6 hold the least nfig, the least lnfig and the combined code so far; places 1,
  // 3 and 5 hold what these were one subinterval earlier, or machf, machf and the code itself at
  // the start. Starting with machf 6, nfig 4, lnfig 5 and code 7 gives "646577"; a next
  // subinterval with nfig 3, lnfig 6 and code 11 gives "43557;", where ';' is 11.
  std::array<std::int32_t, 6> n{};
  if (ksint == 1) {
    // An nfig of -1 is no measurement and must not lower the minimum, so machf takes its place
    // here and the old value stays in the branch below. Combining the code with itself returns it
    // unchanged, but stops the run if it is outside 1 to 18.
    n = {machf, nfig < 0 ? machf : nfig, machf, lnfig, code, combined_result_code(code, code)};
  } else {
    const std::int32_t old2 = digit(c, 1), old4 = digit(c, 3), old6 = digit(c, 5);
    n = {old2, nfig >= 0 ? std::min(old2, nfig) : old2, old4, std::min(old4, lnfig), old6,
         combined_result_code(old6, code)};
  }
  std::string s(6, '0');
  for (std::size_t i = 0; i < 6; ++i) s[i] = static_cast<char>('0' + n[i]);
  c = s;
}

std::string label_of(std::int32_t b, std::int32_t component, ErrorText& errmes) {
  std::string buf(512, ' ');
  std::int32_t len = 0;
  xqcvac("vb", b, true, component, 0, 0, 0, 0, 0, 0, 0, ",", false, buf, len, errmes);
  return buf.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

}  // namespace

std::int32_t combined_result_code(std::int32_t old_code, std::int32_t new_code) {
  // A code outside 1..18 (a figures-agree record never filled in subinterval 1) is an internal error.
  if (old_code < 1 || old_code > 18 || new_code < 1 || new_code > 18) {
    ErrorText errmes;
    stop("E-Unexpected extrapolation result code", errmes);
  }
  // The merged code is not simply the larger one: old 3 with new 5 gives 7, and old 1 with new 9
  // gives 8, while 18 on either side gives 18.
  return combination[static_cast<std::size_t>(old_code - 1)][static_cast<std::size_t>(new_code - 1)];
}

void xqexsl(std::int32_t slxun, bool slxop, std::int32_t nmstsl, FArrayView<const std::int32_t, 1> mstsl,
            FArrayView<const float, 3> mstsol, FArrayView<const float, 1> extsol,
            const subinterval_files::RetainedList& slx, std::int32_t ksint, std::int32_t nsint, bool autacc,
            bool scshm, std::int32_t nsubto, std::int32_t ksubto, FArrayView<std::int32_t, 1> vsum,
            FArrayView<std::int32_t, 1> vnpfig, FArrayView<FixedText<1>, 1> mvxtpc,
            FArrayView<FixedText<6>, 1> vnfga, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQEXSL");
  using namespace vqinc1;
  const bool shown = ksubto == 1 || machine_facts::debg(164);
  const bool reporting = shown && slxop;
  if (vsum.size() != 18 || vnpfig.size() != 21) stop("E-LMMRES,LMMFIG problem", errmes);
  // Two results are not judged, so when no lines are to be written nothing is left to do.
  if (nmstsl == 2 && !reporting) return;
  const std::int32_t machf = machine_facts::kqbnf1("machf");
  // A negative requirement becomes 0, which switches off code 4 in xqtds.
  const std::int32_t req = std::clamp(reqf, 0, machf);
  const char mode = reporting ? 'b' : 't';
  const std::int32_t unit = reporting ? slxun : 0;
  const std::string_view meth = method.view().substr(0, 5);
  if (ksint == 1) {
    if (meth != "gragg" && meth != "midpt" && meth != "euler") stop("E-Unexpected method ", errmes);
    if (reporting)
      xac_write(slxun, "(1X, 10A)",
                {meth == "gragg" ? " Gragg's Method." : meth == "midpt" ? " Midpoint Method." : " Euler's Method."},
                "XQEXSL", errmes);
  }
  // Entry 0 is spare, so that a result code can be used directly as the index.
  std::array<std::int32_t, 19> sum{}, minf{};
  std::array<std::int32_t, 21> npfig{}, lnpfig{};
  FArray<FixedText<3>, 1> labels(18);
  const FArrayView<const std::int32_t, 1> none;
  if (nmstsl == 3 && slxop)
    xqwexs(mode, unit, machf, ksint == 1 && reporting, false, 18, none, none, labels.view(), 20, none, false, none,
           false, "", errmes);
  minf.fill(machf);
  if (reporting) {
    if (nsint == 1)
      xac_write(slxun, "(/, 1X, 10A)", {" ---> EXTRAPOLATION RESULTS."}, "XQEXSL", errmes);
    else
      xac_write(slxun, "(/, 1X, 10A)",
                {" ---> EXTRAPOLATION RESULTS for SUBINTERVAL number ", std::to_string(ksint), "."}, "XQEXSL",
                errmes);
    // A subtotal count of 1 counts as none here, as in the extrapolation notice of the column set.
    if (nsubto > 1) {
      if (ksubto == 1) xac_write(slxun, "(1X, 10A)", {"       Cumulative results."}, "XQEXSL", errmes);
      else
        xac_write(slxun, "(1X, 10A)", {"       SUBTOTAL number ", std::to_string(ksubto - 1), "."}, "XQEXSL", errmes);
    }
    xac_write(slxun, "(1X, 10A)", {"  "}, "XQEXSL", errmes);
  }
  if (scshm) stop("E-SCSHM should not be true", errmes);
  std::int32_t col0 = 0, taken = 0, shtaken = 0, c = 0, found = 0, described = 0;
  for (std::int32_t b = 1; b <= numbvc; ++b) {
    // The b-th solved variable in the variable table, and whether it is condensed.
    while (found < jqxqcom1::numvc && jqxqcom1::vcstat(found + 1) != "b" && jqxqcom1::vcstat(found + 1) != "c")
      ++found;
    // Goes one past numvc when the table holds no further match, hence the range test on the next
    // line.
    ++found;
    const bool condensed = found <= jqxqcom1::numvc && jqxqcom1::vcstat(found) == "c";
    if (condensed) ++c;
    const std::int32_t ncp = bvcncp(b), r = slx.counts(b);
    const std::int32_t nsh = machine_facts::debg(193) && condensed ? shcomp(c) : 0;
    if (r + nsh == 0) {
      col0 += ncp;
      continue;
    }
    if (reporting) {
      std::int32_t m = 0;
      // The search resumes after the last match, so the variables in bvcnam must follow the order
      // of the table; one out of order is not found and stops the run.
      for (std::int32_t k = described + 1; k <= jqxqcom1::numvc && m == 0; ++k)
        if (jqxqcom1::vcnam(k).view() == bvcnam(b).view()) m = k;
      if (m == 0) stop("E-Problem finding label", errmes);
      described = m;
      std::string desc(jqxqcom1::vclb(m).trimmed());
      if (desc.empty()) desc = " ";
      const std::string lab = label_of(b, 0, errmes);
      xac_write(slxun, "(/,1X,' -->  Variable ',A, 1X, A)", {std::string_view(lab), std::string_view(desc)},
                "XQEXSL", errmes);
    }
    std::int32_t own = 0;
    for (std::int32_t u = 1; u <= ncp; ++u) {
      const std::int32_t col = col0 + u;
      bool retained = false;
      // A variable retained whole takes no entries from the list, so the cursor stays put. For the
      // others the entries must ascend, since only the next one is compared with u. The test own <
      // r keeps a variable from using up its successor's entry: with components 1 and 3 retained
      // here and 4 in the next variable, u = 4 would otherwise match.
      if (r >= 1 && r == ncp) retained = true;
      else if (r >= 1 && own < r && taken < slx.total && slx.entries(taken + 1) == u) {
        retained = true;
        ++taken;
        ++own;
      }
      bool shocked = false;
      if (nsh > 0) {
        if (nsh == ncp) shocked = true;
        else if (shtaken < vqinc5::tshlst && vqinc5::shlst(shtaken + 1) == u) {
          shocked = true;
          ++shtaken;
        }
      }
      if (!retained && !shocked) continue;
      std::int32_t code = 0, nfig = 0, lnfig = 0;
      const char tp = bvctp(b).view()[0];
      if (nmstsl == 3) {
        xqtds(3, 3, mstsl, mstsol(col, ksubto, 1), mstsol(col, ksubto, 2), mstsol(col, ksubto, 3), method.view(),
              machf, req, code, nfig, tp, lnfig, errmes);
        // A component included only because it is shocked is judged and can be printed, but stays
        // out of the counts.
        if (retained) {
          ++sum[static_cast<std::size_t>(code)];
          minf[static_cast<std::size_t>(code)] = std::min(minf[static_cast<std::size_t>(code)], nfig);
          // Codes 5 and 6 come with nfig -1, which has no place in the array.
          if (nfig >= 0) ++npfig[static_cast<std::size_t>(nfig)];
          ++lnpfig[static_cast<std::size_t>(lnfig)];
        }
        if (ksubto == 1) {
          // Nothing here removes the mark, so one subinterval with code 18 and no figure of
          // agreement is enough to set it.
          if (code == 18 && nfig == 0 && (nsint > 1 || autacc)) mvxtpc(col) = "b";
          if (retained && (autacc || nsint > 1)) update_agreement(vnfga(col), ksint, machf, code, nfig, lnfig);
        }
      }
      if (!reporting) continue;
      if (nmstsl == 3) {
        std::string lab = label_of(b, u, errmes);
        // A label over 25 characters gets a line of its own, and 25 blanks take its place so that
        // the numbers stay in their columns.
        if (lab.size() > 25) {
          xac_write(slxun, "(1X, 10A)", {std::string_view(lab)}, "XQEXSL", errmes);
          lab.clear();
        }
        lab.resize(25, ' ');
        const std::string_view lv = lab;
        const std::string_view cl = labels(code).view();
        std::string line =
            code == 5 || code == 6
                ? formatted_line("( 1X, A, 4(1X, 1PG15.6E2), 1X, A)",
                                 {lv, mstsol(col, ksubto, 1), mstsol(col, ksubto, 2), mstsol(col, ksubto, 3),
                                  extsol(col), cl})
                : formatted_line("( 1X, A, 4(1X, 1PG15.6E2), 1X, A, I2)",
                                 {lv, mstsol(col, ksubto, 1), mstsol(col, ksubto, 2), mstsol(col, ksubto, 3),
                                  extsol(col), cl, nfig});
        // The padding keeps the L figures in one column whether or not a figure count was printed
        // before them.
        line.resize(96, ' ');
        if (tp == 'p') line += " L" + std::to_string(lnfig);
        xac_write(slxun, "(A)", {std::string_view(line)}, "XQEXSL", errmes);
      } else {
        xac_write(slxun, "( 4(1X, 1PG15.6E2))", {mstsol(col, ksubto, 1), mstsol(col, ksubto, 2), extsol(col)},
                  "XQEXSL", errmes);
      }
    }
    col0 += ncp;
  }
  // Confirms that the walk used up the list: an entry out of order or beyond the variable's
  // components would block the cursor and leave the count short.
  if (taken != vqinc5::tsxlst) stop("tsxlst /= listusv", errmes);
  if (nmstsl != 3) return;
  if (shown) {
    // Leaves out the spare entry 0, so that index 1 of the view is code 1; the figure counts below
    // start at 0 because agreeing to no figure is a real outcome.
    const FArrayView<const std::int32_t, 1> s(sum.data() + 1, {FBounds{1, 18}});
    const FArrayView<const std::int32_t, 1> mf(minf.data() + 1, {FBounds{1, 18}});
    const FArrayView<const std::int32_t, 1> np(npfig.data(), {FBounds{0, 20}});
    const FArrayView<const std::int32_t, 1> lnp(lnpfig.data(), {FBounds{0, 20}});
    const bool keep = ksubto == 1 && ksint == 1 && nsint == 1;
    xqwexs(mode, unit, machf, false, true, 18, s, mf, labels.view(), 20, np, true, lnp, keep, "v", errmes);
    kq_output::kq_to_out(mode, unit,
                         slxop || autacc ? "\\\\n (The summary above covers the XAC-retained variables.)\\\\n"
                                         : "\\\\n (The summary above covers all endogenous variables.)\\\\n");
  }
  if (ksubto == 1) {
    // Assigned, not added, so the caller receives the counts of this subinterval alone. Entries of
    // vnpfig above machf are left as they were.
    for (std::int32_t i = 1; i <= 18; ++i) vsum(i) = sum[static_cast<std::size_t>(i)];
    for (std::int32_t k = 0; k <= machf; ++k) vnpfig(k) = lnpfig[static_cast<std::size_t>(k)];
  }
}
