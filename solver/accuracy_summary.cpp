// The accuracy summaries, face numbers and accuracy limits of an extrapolated simulation.
#include "solver/accuracy_summary.hpp"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/fio/fio.hpp"
#include "base/fio/format.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "solver/accuracy_state.hpp"
#include "solver/component_labels.hpp"
#include "solver/extrapolation.hpp"
#include "solver/subinterval_files.hpp"
#include "tables/simulation_work.hpp"
#include "tables/vqinc5.hpp"

namespace {

// Prints the accuracy summaries of an extrapolated simulation, rates them with a face number from
// 0 to 10 and decides whether the run may go on. xqwoas tallies the accuracy codes of the overall
// results in a Counts, has xqwexs print and keep the summary lines, then hands its counts to
// xqface, which may stop the run or set a flag for a fatal end later. xqwmve separately names the
// results that had convergence problems. Counts are indexed by figures from 0 and by code from 1,
// and fatal errors leave through a RunEnd exception after error_stop.
[[noreturn]] void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
                       std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
  throw RunEnd{4};
}

}  // namespace

// Joins the records with a newline between them and none at the end, so a format that yields one
// record gives a plain line.
std::string formatted_line(std::string_view format, std::initializer_list<fio::OutItem> items) {
  std::vector<std::string> recs;
  fio::write_formatted(format, std::span<const fio::OutItem>(items.begin(), items.size()), recs);
  std::string out;
  for (std::size_t i = 0; i < recs.size(); ++i) out += (i ? "\n" : "") + recs[i];
  return out;
}

// Writes each record as its own line. The first failed write ends the run with its status and
// unit, so callers have no result to test.
void xac_write(std::int32_t unit, std::string_view format, std::initializer_list<fio::OutItem> items,
                   std::string_view routine, ErrorText& errmes) {
  std::vector<std::string> recs;
  fio::write_formatted(format, std::span<const fio::OutItem>(items.begin(), items.size()), recs);
  for (const std::string& r : recs) {
    const int ios = fio::write_line(unit, r);
    if (ios != 0) {
      errmes = "E-Write error on the extrapolation accuracy file";
      termination::error_stop(routine, errmes.view(), termination::write_err_id, ios, unit);
      throw RunEnd{1};
    }
  }
}

namespace {

// An all-blank text becomes empty: find_last_not_of then returns npos, and npos + 1 wraps to 0.
std::string rtrim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}


}  // namespace

// Fills code with the 18 labels on every call, then does up to three things by flag: wrcm writes
// the list of code meanings, wrsum prints the summary, and formaccsumstrings keeps the printed
// lines in kqaccsum. Without wrsum it returns early, so nothing is kept either. lnpfig is read
// only when writelevelsvaraccsum is set; otherwise an empty view will do.
void xqwexs(char actch, std::int32_t actun, std::int32_t machf, bool wrcm, bool wrsum, std::int32_t mmres, AccI1 sum,
            AccI1 minf, FArrayView<FixedText<3>, 1> code, std::int32_t mmfig, AccI1 npfig,
            bool writelevelsvaraccsum, AccI1 lnpfig, bool formaccsumstrings, std::string_view formaccsumtype,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWEXS");
  // The count views are read up to index machf, so mmfig, their upper bound, must not be smaller.
  if (mmres != 18 || mmfig < machf) stop("XQWEXS", "E-Dim error", errmes);
  for (std::int32_t i = 1; i <= 18; ++i) code(i) = extrapolation_code_label(i);
  if (wrcm) {
    xac_write(actun, "(/,1X,10A)", {" CODE      MEANING"}, "XQWEXS", errmes);
    xac_write(actun, "(1X,10A)", {" -----------------"}, "XQWEXS", errmes);
    xac_write(actun, "(1X,10A)", {"  "}, "XQWEXS", errmes);
    for (std::int32_t i = 3; i <= 18; ++i)
      xac_write(actun, "(1X,10A)",
                    {"  ", extrapolation_code_label(i), "      ", extrapolation_code_meaning(i)}, "XQWEXS", errmes);
  }
  if (!wrsum) return;
  std::vector<std::string> lines;
  lines.push_back(formatted_line("(6X,' SUMMARY OF CONVERGENCE RESULTS',17X,' Number   Min Figs Agree')", {}));
  lines.push_back(formatted_line("(  6X,' ------------------------------',17X,' ------   --------------')", {}));
  for (std::int32_t i = 1; i <= 18; ++i) {
    if (sum(i) <= 0) continue;
    std::string m(extrapolation_code_meaning(i));
    // Padding or cutting to 47 lines the numbers up with the heading: 2 + 3 + 2 + 47 = 54 columns
    // come before the count, just as 6 + 31 + 17 = 54 come before " Number".
    m.resize(47, ' ');
    const std::string label(code(i).view());
    // Codes 5 and 6 are shown with their count alone, without a minimum number of figures.
    if (i == 5 || i == 6) lines.push_back(formatted_line("(2X,A,2X,A,I7)", {std::string_view(label), std::string_view(m), sum(i)}));
    else
      lines.push_back(
          formatted_line("(2X,A,2X,A,I7,7X,I3)", {std::string_view(label), std::string_view(m), sum(i), minf(i)}));
  }
  const auto counts = [&](AccI1 n) {
    for (std::int32_t k = 0; k <= machf; ++k)
      if (n(k) > 0)
        lines.push_back("  " + std::to_string(n(k)) + " results are judged accurate to " + std::to_string(k) +
                        " figures.");
  };
  lines.push_back("");
  counts(npfig);
  lines.push_back("");
  if (writelevelsvaraccsum) {
    lines.push_back(" Above is for linearised variables.");
    lines.push_back(" Below are for levels values of percent-change and change results.");
    lines.push_back("");
    counts(lnpfig);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lines[i] = rtrim(lines[i]);
    kq_output::kq_to_out(actch, actun, i == 0 ? "\\\\n" + lines[i] : lines[i]);
  }
  if (!formaccsumstrings) return;
  const std::string t(formaccsumtype.substr(0, formaccsumtype.find_last_not_of(' ') + 1));
  if (t != "v" && t != "ov" && t != "d" && t != "od")
    stop("XQWEXS", "E-Unexpected FormAccSumType:" + t, errmes);
  const bool vars = t.back() == 'v';
  // At most 40 lines are kept; a longer summary is printed in full but cut in the store. Two
  // headings, 18 code lines and a blank line already take 21 of them.
  const auto n = static_cast<std::int32_t>(std::min<std::size_t>(lines.size(), 40));
  kqaccsum::xqacsall(vars ? "v" : "d", n, errmes);
  auto& kept = vars ? kqaccsum::varaccsumstrings : kqaccsum::dataaccsumstrings;
  for (std::int32_t i = 1; i <= n; ++i) kept(i) = lines[static_cast<std::size_t>(i - 1)];
  (vars ? kqaccsum::numvarsumstrings : kqaccsum::numdatasumstrings) = n;
  (vars ? kqaccsum::varaccsumtype : kqaccsum::dataaccsumtype) = t.size() == 2 ? "o" : "1";
  // xqwoas makes the "ov" call before the "od" call, so the data count is zeroed here and stays 0
  // until the data summary sets it again.
  if (t == "ov") kqaccsum::numdatasumstrings = 0;
}

// Takes the mean number of accurate figures times 10, rounded, and returns the first band whose
// upper limit is not below it. One result with 3 figures and three with 5 give 18 / 4 = 4.5, a
// score of 45 and face 5. Returns -1 when nothing was counted; a score above 60 has no band and
// stops the run.
std::int32_t accuracy_face_number(AccI1 counts, std::int32_t machf, ErrorText& errmes) {
  double total = 0.0, weighted = 0.0;
  for (std::int32_t k = 0; k <= machf; ++k) {
    total += counts(k);
    weighted += static_cast<double>(k) * counts(k);
  }
  if (total <= 0.0) return -1;
  const auto score = static_cast<std::int32_t>(std::lround(10.0 * weighted / total));
  constexpr std::array<std::int32_t, 11> upper{8, 16, 24, 32, 39, 45, 50, 54, 57, 59, 60};
  for (std::size_t f = 0; f < upper.size(); ++f)
    if (score <= upper[f]) return static_cast<std::int32_t>(f);
  stop("XQFACE", "E-ScoreDeterminingFaceNo too large", errmes);
}

// Works out the face numbers asked for by whichcase ("v", "d" or "b" for both), prints them, and
// then tests them against the command-line limits and the built-in limit of 3, in that order. It
// does nothing unless nmstsl is 3. "veryend" ignores the counts and always stops, "end" is for the
// overall results, and "endint" is for one subinterval.
void xqface(std::string_view whencalled, std::string_view whichcase, std::int32_t nmstsl, bool autacc,
            std::int32_t ksint, std::int32_t nsint, std::int32_t mmfig, AccI1 dnpfig, AccI1 vnpfig,
            ErrorText& errmes) {
  kq_callinfo::Frame frame("XQFACE");
  if (nmstsl != 3) return;
  const std::string face = "\"face\"";
  if (whencalled == "veryend") {
    const bool each = machine_facts::debg(171);
    kq_output::kq_to_out('t', 0, "\\\\n %% Stopping with a fatal error since accuracy\\\\n  was too low at the end of ",
                         each ? "one" : "the final", " subinterval.");
    kq_output::kq_to_out('t', 0, " Check the ", face, " numbers and the accuracy summaries\\\\n  at the end of ",
                         each ? "each" : "the final", " subinterval.");
    stop("XQFACE", "E-Accuracy too low", errmes, termination::user_err_id);
  }
  const bool wantv = whichcase == "b" || whichcase == "v", wantd = whichcase == "b" || whichcase == "d";
  if (!wantv && !wantd) stop("XQFACE", "E-Unexpected CASE:" + std::string(whichcase), errmes);
  bool atend = false;
  if (whencalled == "end") atend = true;
  else if (whencalled == "endint") atend = !autacc && ksint == nsint;
  else stop("XQFACE", "E-Unexpected WhenCalled:" + std::string(whencalled), errmes);
  const std::int32_t machf = machine_facts::kqbnf1("machf");
  if (mmfig > 20) stop("XQFACE", "E-LMMFIG too small", errmes);
  if (mmfig < machf) stop("XQFACE", "E-MMFIG to small", errmes);
  // A number that is not wanted becomes -1 without its counts being read, so the caller may pass
  // an empty view for it. The tests below treat -1 as no number.
  const std::int32_t v = wantv ? accuracy_face_number(vnpfig, machf, errmes) : -1;
  const std::int32_t d = wantd ? accuracy_face_number(dnpfig, machf, errmes) : -1;
  if (v >= 0 && d >= 0)
    kq_output::kq_to_out('t', 0, "\\\\n Variable accuracy ", face, " number is ", std::to_string(v),
                         " (out of 10).\\\\n Data accuracy ", face, " number is ", std::to_string(d), " (out of 10).\\\\n");
  else if (v >= 0)
    kq_output::kq_to_out('t', 0, "\\\\n Variable accuracy ", face, " number is ", std::to_string(v), " (out of 10).\\\\n");
  else if (d >= 0)
    kq_output::kq_to_out('t', 0, "\\\\n Data accuracy ", face, " number is ", std::to_string(d), " (out of 10).\\\\n");
  const bool low_v = v >= 0 && v <= 3;
  const bool low_d = wantv && d >= 0 && d <= 3;  // the data number alone is never too low
  // A face number of 0 to 3 counts as too low at the end of the run, and after each subinterval
  // when automatic accuracy is off. With it on, "endint" calls can stop only through the
  // command-line limits.
  const bool toolow = (atend || (whencalled == "endint" && !autacc)) && (low_v || low_d);
  // Stops the run when a limit was given and the number is below it: with a limit of 5, face 4
  // stops and face 5 passes. A value of -1 is skipped, so a missing number cannot break a limit.
  const auto limit = [&](bool set, std::int32_t lim, std::int32_t value, std::string_view who, std::string_view name) {
    if (!set || value < 0 || value >= lim) return;
    kq_output::kq_to_out('t', 0, who, "FaceNo=", std::to_string(value), " is less than ", name, "=",
                         std::to_string(lim));
    stop("XQFACE", "E-" + std::string(who) + "FaceNo less than " + std::string(name), errmes,
         termination::user_err_id);
  };
  limit(xqbas1::minvfacesetcommandline, xqbas1::minvfaceintcommandline, v, "Var", "MinVFaceIntCommandLine");
  limit(xqbas1::mindfacesetcommandline, xqbas1::mindfaceintcommandline, d, "Data", "MinDFaceIntCommandLine");
  // The overall limits come on top of the two general ones, so at "end" a number has to meet both.
  if (whencalled == "end") {
    limit(xqbas1::minoallvfacesetcommandline, xqbas1::minoallvfaceintcommandline, v, "Var",
          "MinOALLVFaceIntCommandLine");
    limit(xqbas1::minoalldfacesetcommandline, xqbas1::minoalldfaceintcommandline, d, "Data",
          "MinOALLDFaceIntCommandLine");
  }
  // debg(191) turns off only the built-in test; the command-line limits above have already been
  // applied.
  if (!toolow || machine_facts::debg(191)) return;
  if (atend || machine_facts::debg(171)) {
    kq_output::kq_to_out('t', 0, "\\\\n %%WARNING. Accuracy is too low - see the\\\\n    latest ", face,
                         " number(s) and the\\\\n  accuracy summaries just above.");
    kq_output::kq_to_out('t', 0,
                         "Since this is the last subinterval, will continue to the end\\\\n  to complete all files, "
                         "but will then end with a fatal error.\\\\n");
    // Only the flag is set, so the remaining output can still be written. In contrast, subinterval
    // 2 of 4 without debg(171) reaches the stop below at once.
    xqlowacc::programaccuracytoolow = true;
    return;
  }
  kq_output::kq_to_out('t', 0, "\\\\n %% Stopping because accuracy is too low.\\\\n  Check the latest ", face,
                       " number(s) and the\\\\n  accuracy summaries just above.\\\\n");
  stop("XQFACE", "E-Accuracy too low", errmes, termination::user_err_id);
}

namespace {

// Index i counts from 0. There is no check for a digit: in ASCII ':' gives 10, so a single
// character can carry a number above 9.
std::int32_t at(const FixedText<6>& c, std::size_t i) { return c.view()[i] - '0'; }

// The counts of one overall summary, figures 0..20 and codes 1..18.
struct Counts {
  std::array<std::int32_t, 19> sum{}, minf{};
  std::array<std::int32_t, 21> npfig{}, lnpfig{};
  // The view starts at slot 1, so that index 1 of the view is slot 1 of the array; slot 0 is
  // spare.
  AccI1 s() const { return AccI1(sum.data() + 1, {FBounds{1, 18}}); }
  AccI1 m() const { return AccI1(minf.data() + 1, {FBounds{1, 18}}); }
  AccI1 n() const { return AccI1(npfig.data(), {FBounds{0, 20}}); }
  AccI1 l() const { return AccI1(lnpfig.data(), {FBounds{0, 20}}); }
  // Counts one result under its figures and its code and lowers that code's minimum if needed.
  // lnpfig is left to the caller, as only variables have levels figures. The at calls throw on a
  // number outside the arrays.
  void add(std::int32_t figs, std::int32_t code) {
    ++npfig.at(static_cast<std::size_t>(figs));
    ++sum.at(static_cast<std::size_t>(code));
    minf.at(static_cast<std::size_t>(code)) = std::min(minf.at(static_cast<std::size_t>(code)), figs);
  }
};

}  // namespace

// Writes the variable summary and then the data summary, each followed by its face number. With
// slxop the output goes to unit slxun in mode 'b', otherwise to unit 0 in mode 't'. It does
// nothing unless nmstsl is 3.
void xqwoas(std::int32_t slxun, bool slxop, std::int32_t nmstsl, bool autacc, std::int32_t nsint,
            std::int32_t numbvc, AccI1 bvcncp, std::int32_t, FArrayView<const FixedText<6>, 1> vnfga,
            std::int32_t mmres, std::int32_t mmfig, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWOAS");
  if (nmstsl != 3) return;
  const char mode = slxop ? 'b' : 't';
  const std::int32_t unit = slxop ? slxun : 0;
  // These sizes are fixed by the arrays and views of Counts.
  if (mmres != 18 || mmfig != 20) stop("XQWOAS", "E-LMMRES,LMMFIG problem", errmes);
  const std::int32_t machf = machine_facts::kqbnf1("machf");
  if (mmfig < machf) stop("XQWOAS", "mmfig < machf", errmes);
  const subinterval_files::RetainedList slx =
      subinterval_files::read_retained("XQWOAS", "E-LISTUS problem", errmes);
  Counts v;
  v.minf.fill(machf);
  std::int32_t col0 = 0, used = 0;
  for (std::int32_t b = 1; b <= numbvc; ++b) {
    const std::int32_t ncp = bvcncp(b), r = slx.counts(b);
    // A variable with some components retained takes its own r entries of the list, no more: the
    // next variable's entries follow them.
    std::int32_t own = 0;
    for (std::int32_t u = 1; u <= ncp; ++u) {
      // When all components are retained, the list is not consulted and used does not move, so the
      // list must hold entries only for partly retained variables.
      bool retained = r >= 1 && r == ncp;
      // The list is walked once in step with the components, so a variable's entries must be in
      // ascending order. With 5 components and entries 2 and 4, u = 2 and u = 4 match and own ends
      // at 2.
      if (!retained && r >= 1 && own < r && used < slx.total && slx.entries(used + 1) == u) {
        retained = true;
        ++used;
        ++own;
      }
      if (!retained) continue;
      const FixedText<6>& c = vnfga(col0 + u);
      // Counting from 0, character 1 holds the linearised figures, 3 the levels figures and 5 the
      // code.
      v.add(at(c, 1), at(c, 5));
      ++v.lnpfig.at(static_cast<std::size_t>(at(c, 3)));
    }
    col0 += ncp;
  }
  // An entry that was out of order or fitted no component holds up the walk, and shows here as
  // entries left over.
  if (used != slx.total) stop("XQWOAS", "E-LISTUS problem", errmes);
  FArray<FixedText<3>, 1> labels(18);
  const AccI1 none;
  kq_output::kq_to_out(mode, unit, "\\\\n-----------------------------------------------------\\\\n",
                       " ACCURACY SUMMARY FOR OVERALL RESULTS");
  xqwexs(mode, unit, machf, false, true, 18, v.s(), v.m(), labels.view(), 20, v.n(), true, v.l(), true, "ov", errmes);
  kq_output::kq_to_out(mode, unit,
                       slxop || autacc ? "\\\\n (The summary above covers the XAC-retained variables.)\\\\n"
                                       : "\\\\n (The summary above covers all endogenous variables.)\\\\n");
  // The face number comes from the levels counts, not the linearised ones. A low number only sets
  // the flag here, so the data summary still follows; a broken command-line limit stops the run
  // before it.
  xqface("end", "v", nmstsl, autacc, nsint, nsint, mmfig, none, v.l(), errmes);
  kq_output::kq_to_out(mode, unit, " END OF ACCURACY SUMMARY FOR OVERALL RESULTS\\\\n",
                       "------------------------------------------------------");
  Counts d;
  d.minf.fill(machf);
  // The loop is bounded by the array size as well as the count. With no data results the face
  // number is -1 and none is printed.
  for (std::int32_t i = 1; i <= vqinc5::tdatnfga && i <= vqinc5::datnfga.size(); ++i) {
    const std::string_view c = vqinc5::datnfga(i).view();
    d.add(c[1] - '0', c[3] - '0');
  }
  kq_output::kq_to_out(mode, unit, "\\\\n-----------------------------------------------------\\\\n",
                       " ACCURACY SUMMARY FOR OVERALL DATA");
  xqwexs(mode, unit, machf, false, true, 18, d.s(), d.m(), labels.view(), 20, d.n(), false, none, true, "od",
         errmes);
  // With "d" alone a low number cannot set the too-low flag, but the command-line data limits
  // still apply.
  xqface("end", "d", nmstsl, autacc, nsint, nsint, mmfig, d.n(), none, errmes);
  kq_output::kq_to_out(mode, unit, " END OF ACCURACY SUMMARY FOR OVERALL DATA\\\\n",
                       "------------------------------------------------------");
}

// Lists each column whose mvsint entry is positive, that entry being the subinterval number it
// prints. The general warning comes once, before the first such column.
void xqwmve(std::int32_t numbvc, AccI1 bvcncp, std::int32_t tbcol, AccI1 mvsint, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWMVE");
  bool any = false;
  for (std::int32_t i = 1; i <= tbcol; ++i) {
    if (mvsint(i) <= 0) continue;
    std::int32_t before = 0, b = 0;
    for (std::int32_t v = 1; v <= numbvc && b == 0; ++v) {
      // Turns a column into a variable and a component. With 3 and 4 components, column 5 passes
      // the first variable (before = 3) and falls in the second (7 >= 5) as component 5 - 3 = 2. A
      // variable without components is passed over, since before stays below i.
      if (before + bvcncp(v) >= i) b = v;
      else before += bvcncp(v);
    }
    // Reached when tbcol is larger than the sum of all component counts.
    if (b == 0) stop("XQWMVE", "E-I,BVC problem", errmes);
    if (!any) {
      kq_output::kq_to_out('t', 0, "%%WARNING. One or more convergence problems have been reported;\\\\n",
                           " search for '%%Convergence problem' in your log file to see them.");
      termination::kqwrn("in", 1, "convergence");
      any = true;
    }
    std::string label(128, ' ');
    std::int32_t len = 0;
    xqcvac("vb", b, true, i - before, 0, 0, 0, 0, 0, 0, 0, ",", false, label, len, errmes);
    // The clamp keeps the length within the 128-character buffer, whatever len comes back.
    label.resize(static_cast<std::size_t>(std::clamp(len, 0, 128)));
    kq_output::kq_to_out('t', 0, " %% ", rtrim(label), " in subinterval number ", std::to_string(mvsint(i)), ".");
  }
  // Set after the loop, because xqcvac is handed the same errmes for each column.
  if (any) errmes = "W-Convergence problems";
}
