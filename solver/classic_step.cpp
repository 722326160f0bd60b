// The classic step: set-up, restart point, old LU file, solver defaults, pivot-file tags, the LHS and right-hand
// sides, LHS checks, transpose, scaling, the kept MA28 copy, pivot reuse, the MA48 or MA28 factorisation (again
// after a singular system was modified, or after a redo with a larger store), and the solve.
#include "solver/classic_step.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/hooks.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/shared_state.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/har_files.hpp"
#include "har/header_position.hpp"
#include "lu/driver_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lhs_load.hpp"
#include "lu/lu_file.hpp"
#include "lu/lu_lines.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma28ax.hpp"
#include "lu/ma28bx.hpp"
#include "lu/ma48_record.hpp"
#include "lu/mc20a.hpp"
#include "lu/run_units.hpp"
#include "lu/solve_records.hpp"
#include "lu/step_solve.hpp"
#include "lu/store_records.hpp"
#include "lu/wqflhm.hpp"
#include "lu/wqiflg.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim1.hpp"
#include "lu/xqsim2.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "solver/classic_pivots.hpp"
#include "solver/classic_solve.hpp"
#include "solver/pivot_reuse.hpp"
#include "solver/singular_systems.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/xqmemwf.hpp"

namespace classic_step {

namespace {

using lu_lines::i0;
using lu_lines::re;
using lu_lines::say;

constexpr std::string_view kRoutine = "XQSIM";

void stop(std::string_view text, std::int32_t type, ErrorText& errmes) {
  errmes = text;
  termination::error_stop(kRoutine, errmes.view(), type);
}
void internal(std::string_view text, ErrorText& errmes) { stop(text, termination::prog_err_id, errmes); }

template <typename T>
FArrayView<const T, 1> cv(const FArray<T, 1>& a) {
  return a.view();
}
FArrayView<const std::int32_t, 1> debg_c() {
  return FArrayView<const std::int32_t, 1>(xqdebg::debg_view().data(), xqdebg::debg_view().layout());
}
// Debug switch 170: the column pointers and the entries of the step's LHS as the factorisation will
// take them (after any transpose and scaling), one value and its row a line; the values with nine
// significant digits, which give a single-precision value back exactly.
void print_lhs(std::int32_t totrow, std::int32_t lhsnz) {
  say("DEBG(170). ");
  say(" (TOTROW+1) COLPTR values follow:");
  for (std::int32_t j = 1; j <= totrow + 1; ++j) say(i0(vqinc5::colptr(j)));
  say("LHSNZ=", i0(lhsnz), ", TOTROW=", i0(totrow), ". Nonzeros in LHS follow in order EQCOEF,EQROW.");
  for (std::int32_t k = 1; k <= lhsnz; ++k) {
    char value[32];
    std::snprintf(value, sizeof value, "%.9g", static_cast<double>(xqmnz::eqcoef(k)));
    say(value, " ", i0(xqmnz::eqrow(k)));
  }
}

// The MA28 IKEEP (n, 5) in ikeep1 and a work array of n x cols in iww.
FArrayView<std::int32_t, 2> ikeep28(std::int32_t n) {
  return FArrayView<std::int32_t, 2>(vqinc5::ikeep1.data(), {FBounds{1, n}, FBounds{1, 5}});
}
FArrayView<std::int32_t, 2> iw28(std::int32_t n, std::int32_t cols) {
  return FArrayView<std::int32_t, 2>(vqinc5::iww.data(), {FBounds{1, n}, FBounds{1, cols}});
}
// The store arrays from position first on.
template <typename T>
FArrayView<T, 1> from(FArray<T, 1>& a, std::int32_t first) {
  return FArrayView<T, 1>(a.data() + (first - 1), {FBounds{1, std::max<std::int64_t>(a.size() - (first - 1), 0)}});
}

bool is_e(const ErrorText& errmes) { return !errmes.blank() && errmes.view().front() == 'E'; }

// CPU seconds and an elapsed-time start for the reports of the solver calls.
float cpu_now(ErrorText& errmes) {
  float t = 0.0f;
  kqcpu(t, errmes);
  return t;
}
struct Clock {
  float cpu = 0.0f;
  std::int32_t year = 0, day = 0, seconds = 0;
  void start(ErrorText& errmes) {
    cpu = cpu_now(errmes);
    kqielaps(year, day, seconds, errmes);
  }
  // With rcpu: "<cpu_head><t in F12.2> seconds.]" and the elapsed time under elapsed_head.
  void report(std::string_view cpu_head, std::string_view elapsed_head, ErrorText& errmes) const {
    const float now = cpu_now(errmes);
    if (!xqpf1::rcpu) return;
    say(cpu_head, std::string(m_str::str_from_re(now - cpu, "F12.2").view()), " seconds.]");
    kqrelaps(elapsed_head, " ", " ", " ", year, day, seconds, errmes);
  }
};

// Whether the old LU file holds the form under the tag or header name.
bool lu_holds(std::int32_t unit, std::string_view wt, std::string_view name, ErrorText& errmes) {
  if (wt == "ha") return har_files::file_has_header(unit, name);
  std::array<char, 4> t{};
  bool found = false;
  psfils(unit, name, t, found, errmes);
  return found;
}

// The old LU file must come from the chosen family; its scale factors decide the scaling.
void check_old_lu_file(bool use48, bool& scaleq, ErrorText& errmes) {
  const std::int32_t u = xqun1::envun;
  const std::string wt = lu_file::write_type(u, errmes);
  if (lu_file::holds_ma48(u, wt, errmes)) {
    if (!use48) {
      say(" %% Old LU file comes from MA48. So please remove\\\\n ", "\"M28 = yes ;\"",
          " from your Command file and rerun this.");
      return stop("E-LU from MA48 but asked to use MA28", termination::user_err_id, errmes);
    }
  } else {
    if (!lu_holds(u, wt, "MA28", errmes)) return internal("E-LU file problem", errmes);
    if (use48) {
      say(" %% Old LU file comes from MA28. So please add\\\\n ", "\"M28 = yes ;\"",
          " to your Command file and rerun this.");
      return stop("E-LU from MA28 but asked to use MA48", termination::user_err_id, errmes);
    }
  }
  const bool scal = lu_file::holds_scale_factors(u, wt, errmes);
  if (scal && !scaleq) say("\\\\n (Will scale the equations since this was done when producing the LU file.)\\\\n");
  if (!scal && scaleq) say("\\\\n (Will not scale the equations since this happened when producing the LU file.)\\\\n");
  scaleq = scal;
}

// The step's LHS checks of the equation pass's columns or of the condensed system; false when the LHS has an
// empty row or column (errmes then holds the error).
bool check_lhs(bool lhrhdn, std::int32_t& lhsnz, ErrorText& errmes) {
  using vqinc1::totrow;
  if (!lhrhdn) {
    std::vector<std::int32_t> nendco, rowptr;
    try {
      nendco.assign(static_cast<std::size_t>(std::max(vqinc5::mmcomp, 1)), 0);
      rowptr.assign(static_cast<std::size_t>(vqinc5::mmncol) + 1, 0);
    } catch (const std::bad_alloc&) {
      errmes = "E-Allocation failure";
      termination::error_stop(kRoutine, errmes.view(), termination::alloc_err_id, 5014);
      return false;
    }
    const auto n1 = static_cast<std::int64_t>(nendco.size()), n2 = static_cast<std::int64_t>(rowptr.size());
    wqflhm("xq", vqinc1::numcvc, vqinc1::numcvc, cv(vqinc1::cvcncp), totrow, cv(vqinc1::endcmp), vqinc5::mmlist,
           vqinc5::tndlst, cv(vqinc5::endlst), xqmnz::mmnz1, xqmnz::eqcoef.view(), xqmnz::eqcol.view(), xqmnz::mmnz,
           xqmnz::eqrow.view(), vqinc5::mmncol + 1, vqinc5::colptr.view(), 0, 0, 0, lhsnz,
           static_cast<std::int32_t>(n1), FArrayView<std::int32_t, 1>(nendco.data(), {FBounds{1, n1}}),
           static_cast<std::int32_t>(n2), FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, n2}}), errmes);
    return !is_error(errmes);
  }
  lhsnz = xqmnz::eqnz;
  if (xqrun1::ksint == 1 && xqrun1::kmstsl == 1 && xqrun1::kstepa <= 1) {
    say("\\\\n  (Total number of endogenous variables is ", i0(totrow), ".)");
    say("  (Total number of nonzero entries \\\\n   in the left hand side matrix is ", i0(lhsnz), ".)");
  }
  // Every route needs each entry's column; pivot reuse also needs the same entry order at every step.
  xqsim_kq::sort_by_column(totrow, lhsnz);
  bool rowne = false, rowaez = false, colne = false, colaez = false;
  std::vector<std::int32_t> rowptr(static_cast<std::size_t>(totrow) + 1, 0);
  lu_hooks::eqrcz2(totrow, totrow, "lhs", cv(xqmnz::eqcoef), cv(xqmnz::eqrow), cv(vqinc5::colptr),
                   FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, totrow + 1}}), rowne, rowaez, colne,
                   colaez, errmes);
  if (!(rowne || colne)) return true;
  say("\\\\n  The LHS Matrix must be structurally singular because\\\\n   at least one row or column contains no entries.");
  base_hooks::manreftt("kqd1.2.13.2", "[See section 2.13.2 of KQD-1.]", errmes);
  base_hooks::manreftt("kqd3.15.1", "[See section 15.1 of KQD-3.]", errmes);
  base_hooks::manreftt("kqd3.15.2", "[See section 15.2 of KQD-3.]", errmes);
  say("  See above for detailed information about the row(s)   and/or column(s) which show these problems.");
  xqsin1::lhsing = true;
  stop("E-One row or column of LHS Matrix has no entries", termination::user_err_id, errmes);
  errmes = "E-One row or column of LHS Matrix has no entries";
  return false;
}

// The step's factorisation state shared by the phases below.
struct Step {
  std::array<std::int32_t, 12> info{};
  std::array<std::int32_t, 9> icntl{};
  std::array<float, 5> cntl{};
  float rinfo = 0.0f;
  std::int32_t lhsnz = 0, lhnzor = 0, lhscst = 1, lhsrst = 1, iflag = 0, job = 1, strank = 0;
  bool canupv = true;
  bool nd48a = false, nd28a = false, us28a = false;  // the analyses due in this step; MA28A ran
  float xxx1 = 0.0f;                                 // CPU time and clock at the start of the decomposition
  std::int32_t year1 = 0, day1 = 0, seconds1 = 0;
  std::int32_t npassa = 1;
  double sidone = 0.0, silen = 0.0;
  FArrayView<std::int32_t, 1> vinfo() { return FArrayView<std::int32_t, 1>(info.data(), {FBounds{1, 12}}); }
  FArrayView<std::int32_t, 1> vicntl() { return FArrayView<std::int32_t, 1>(icntl.data(), {FBounds{1, 9}}); }
  FArrayView<float, 1> vcntl() { return FArrayView<float, 1>(cntl.data(), {FBounds{1, 5}}); }
  FArrayView<const std::int32_t, 1> cinfo() const { return FArrayView<const std::int32_t, 1>(info.data(), {FBounds{1, 12}}); }
  FArrayView<const std::int32_t, 1> cicntl() const { return FArrayView<const std::int32_t, 1>(icntl.data(), {FBounds{1, 9}}); }
  FArrayView<const float, 1> ccntl() const { return FArrayView<const float, 1>(cntl.data(), {FBounds{1, 5}}); }
};

// A factorisation ends factorised, with a return from the step (errmes), with a structurally singular LHS
// (strank set) or with a request for a larger store (nwnz set).
enum class Outcome { factorised, returned, singular, grow };

// The start of a factorisation, after the pattern decision: the progress lines and the clock.
void start_factorisation(Step& s, Clock& clock, ErrorText& errmes) {
  clock.start(errmes);
  s.xxx1 = clock.cpu;
  s.year1 = clock.year;
  s.day1 = clock.day;
  s.seconds1 = clock.seconds;
  say("\\\\n (Calculating the LU decomposition.)");
  say(" [KSTEPA=", i0(xqrun1::kstepa), ", NPASSA=", i0(s.npassa), "]");
  if (xqmnz::numnwalnz > 0) {
    say(" [Have been ", i0(xqmnz::numnwalnz), " extra reallocations of MMNZ,MMNZ1. This may be\\\\n",
        "   slowing down this sim considerably. A suitable\\\\n ", "  ", "\"start with MMNZ = <value> ;\"",
        " statement\\\\n    may speed things up.]");
    base_hooks::manreftt("kqd3.13.3", "[See section 13.3 of KQD-3.]", errmes);
  }
  if (cplog4::autac0)
    say(" [Completed ", re(static_cast<float>(100.0 * s.sidone)), " percent of the whole sim. Subint ",
        i0(xqrun1::ksint), " will do ", re(static_cast<float>(100.0 * s.silen)), ".]");
}

// Raises the run's minima after an MA28 call, below the kept copy of the LHS.
void ma28_minima(const Step& s, std::string_view which, ErrorText& errmes) {
  const std::int32_t n = xqmnz::mmnz1 + 1 - s.lhscst;
  if (n != xqmnz::mmnz + 1 - s.lhsrst) return internal(std::string("E-MINIRN,MINICN problem ") + std::string(which), errmes);
  wqnz2::minnz = std::max(wqnz2::minnz, ma28f.minirn + n);
  wqnz2::minnz1 = wqnz2::minnz2 = std::max(wqnz2::minnz1, n + ma28f.minicn);
}

// MA28: refactorisation with the stored pivots when they fit, else (or when it fails) a fresh analysis.
Outcome factorise_ma28(Step& s, std::string_view caller, ErrorText& errmes) {
  const std::int32_t n = vqinc1::totrow;
  bool nd28a = true;
  std::int32_t n2 = 0;
  classic_pivots::xqsim4(xqrun1::kstepa, xqrun1::kmstsl, xqpf1::rupiv, s.canupv, xqun1::pwkun, s.lhscst, nd28a,
                         ma28g.idisp, n2, classic_pivots::pivath, errmes);
  Clock clock;
  start_factorisation(s, clock, errmes);
  if (!nd28a) {
    classic_pivots::read_ma28(xqun1::pwkun, n, classic_pivots::pivath, errmes);
    say(" (Calculating the LU decomposition reusing pivots.)");
    kqaprw("before call to MA28B", " ", errmes);
    ma28bx(n, s.lhsnz, xqmnz::eqcoef.view(), s.lhscst - 1, from(xqmnz::eqrow, s.lhsrst), from(xqmnz::eqcol, s.lhscst),
           xqmnz::eqcol.view(), ikeep28(n), iw28(n, 5), vqinc5::simrw.view(), s.iflag, errmes);
    kqaprw("during call to MA28B", " ", errmes);
    // A small pivot (IFLAG > 0) and summed duplicates (-14) are successes of the refactorisation.
    const bool reused = s.iflag == 0 || s.iflag > 0 || s.iflag == -14;
    if (reused) ma28_minima(s, "0", errmes);
    if (xqdebg::debg[8] > 0) say(" (", "\"Growth\"", " estimate from MA28B is ", re(vqinc5::simrw(1)), ".)");
    clock.report(" [CPU time for MA28B is ", "Elapsed time for MA28B is:", errmes);
    if (!reused) {
      say(" (For information only - reusing pivots unsuccessful. IFLAG = ", i0(s.iflag), ".)");
      say(" (Although reusing pivots was unsuccessful, we can continue the\\\\n  simulation by recomputing the LU "
          "decomposition from scratch.)");
      nd28a = true;
      for (std::int32_t k = 0; k < s.lhsnz; ++k) {
        xqmnz::eqcoef(1 + k) = xqmnz::eqcoef(s.lhscst + k);
        xqmnz::eqcol(1 + k) = xqmnz::eqcol(s.lhscst + k);
        xqmnz::eqrow(1 + k) = xqmnz::eqrow(s.lhsrst + k);
      }
    }
  }
  s.nd28a = nd28a;
  if (nd28a) {
    clock.start(errmes);
    kqaprw("before call to MA28A", " ", errmes);
    s.us28a = true;
    ma28ax(n, s.lhsnz, xqmnz::eqcoef.view(), s.lhscst - 1, xqmnz::eqrow.view(), s.lhsrst - 1, xqmnz::eqcol.view(),
           xqpf1::uma28, ikeep28(n), iw28(n, 8), vqinc5::simrw.view(), s.iflag, errmes);
    kqaprw("during call to MA28A", " ", errmes);
    ma28_minima(s, "1", errmes);
    if (xqdebg::debg[8] > 0) say(" (", "\"Growth\"", " estimate from MA28A is ", re(vqinc5::simrw(1)), ".)");
    clock.report(" [CPU time for MA28A is ", "Elapsed time for MA28A is:", errmes);
    if (s.iflag != 0) {
      const std::int32_t room = xqmnz::mmnz1 + 1 - s.lhscst;
      if (room != xqmnz::mmnz + 1 - s.lhsrst) return internal("E-MINIRN,MINICN problem 2", errmes), Outcome::returned;
      ma28f.minirn += room;
      ma28f.minicn += room;
      if (s.iflag >= -7 && s.iflag <= -3) {
        if (s.iflag == -7) {
          nwnz::nwmnz = xqmnz::mmnz + n;
          nwnz::nwmnz1 = xqmnz::mmnz1 + n;
        } else if (s.iflag == -5) {
          nwnz::nwmnz = nwnz::nwmnz1 = ma28f.minicn;
        } else {
          nwnz::nwmnz = ma28f.minirn;
          nwnz::nwmnz1 = ma28f.minicn;
        }
        if (nwnz::nwmnz <= xqmnz::mmnz && nwnz::nwmnz1 <= xqmnz::mmnz1)
          return internal("E-NWMNZ,NWMNZ1 problem MA28", errmes), Outcome::returned;
        wqnz2::minnz = std::max(wqnz2::minnz, nwnz::nwmnz);
        wqnz2::minnz1 = std::max(wqnz2::minnz1, nwnz::nwmnz1);
        wqnz2::minnz2 = std::max(wqnz2::minnz2, nwnz::nwmnz1);
        if (xqdebg::debg[107] != 0) say(" [XQSIM. About to reallocate MMNZ etc after MA28A.]");
        return Outcome::grow;
      }
      if (s.iflag == -1) {
        s.strank = mc23b.numnz;
        return Outcome::singular;
      }
      const bool vq = caller == "vq";
      wqiflg(caller, "ma28a", s.iflag, s.cinfo(), "m", xqmnz::mmnz1,
             vq ? "MMNZ1 declared in PALUNO Include file VQINC" : "MMNZ1 declared in main program", xqmnz::mmnz,
             vq ? "MMNZ declared in PALUNO Include file VQINC" : "MMNZ declared in the main program", ma28f.minicn,
             ma28f.minirn, errmes);
      if (is_e(errmes)) return Outcome::returned;
    }
  }
  if (xqdebg::debg[113] != 0)
    say(" Compressions in MA28: IRNCP = ", i0(ma28f.irncp), ", ICNCP = ", i0(ma28f.icncp), ".");
  return Outcome::factorised;
}

// The LHS back in original numbering after a failed reuse: the permuted pattern turned into rows and columns,
// the values that went into the factorisation placed by the position map, all sorted by column again.
void restore_lhs(std::int32_t lhsnz, const std::vector<float>& values, const std::vector<std::int32_t>& map,
                 ErrorText& errmes) {
  const std::int32_t n = vqinc1::totrow;
  xqolhs(xqmnz::minmmnz, lhsnz, n, xqmnz::eqrow.view(), xqmnz::eqcol.view(), vqinc5::dkeep1, vqinc5::ikeep1.view(),
         errmes);
  for (std::size_t k = 0; k < values.size(); ++k) xqmnz::eqcoef(map[k]) = values[k];
  xqsim_kq::sort_by_column(n, lhsnz);
}

// MA48: the pattern decision, the analysis or the stored pivots, MA48B with JOB 1, 2 or 81, the pivot
// information saved, and a fresh analysis after a failed reuse.
// The pivot-reuse settings of the step: subinterval counter, transpose, "pivots keep adding MA48" in force and
// the value of "pivots modify MA48".
struct ReuseSettings {
  std::int32_t ksinta = 1;
  bool transpose = false, keepadding = false;
  std::string_view modify;
};

Outcome factorise_ma48(Step& s, std::string_view caller, bool autacc, bool rustp1, bool scaleq,
                       const ReuseSettings& rs, std::int32_t& lhsnz1, ErrorText& errmes) {
  using xqrun1::kstepa;
  const std::int32_t n = vqinc1::totrow;
  auto& debg = xqdebg::debg;
  bool pvfail = false, nd48a = true, modifypivotinfo = false, modifypivotinfoallabove = false;
  bool use48ajob2 = false, ikeep1read = false;
  for (;;) {
    pivot_reuse::xqsim3(xqpf1::rupiv, s.canupv, pvfail, classic_pivots::usedlu, xqpf1::rcpu, kstepa, xqrun1::ksint,
                        rs.ksinta, xqrun1::kmstsl, s.lhsnz, classic_pivots::lhsnzpivot, lhsnz1, xqpf1::mmr,
                        xqpf1::mmi, xqun1::pwkun, nd48a, classic_pivots::lhsath, rs.keepadding, rs.transpose,
                        classic_pivots::pivath, modifypivotinfo, modifypivotinfoallabove, use48ajob2, rs.modify,
                        ikeep1read, errmes);
    if (is_e(errmes)) return Outcome::returned;
    s.nd48a = nd48a;
    Clock clock;
    start_factorisation(s, clock, errmes);
    s.job = 1;
    s.cntl[1] = xqpf1::uma28;
    bool realnz = false, us48a = false;
    std::int32_t numdiagblocks = 0, nkeep1 = 0;
    classic_pivots::xqsim5(nd48a, n, s.lhsnz, s.job, caller, autacc, modifypivotinfo, use48ajob2, ikeep1read,
                           s.vcntl(), s.vicntl(), s.vinfo(), s.rinfo, realnz, us48a, numdiagblocks, nkeep1,
                           clock.cpu, clock.year, clock.day, clock.seconds, errmes);
    if (is_e(errmes)) return Outcome::returned;
    if (nd48a) {
      if (s.info[0] == -4) {
        s.strank = s.info[9];
        return Outcome::singular;
      }
      // Debug switch 46 pretends a numerically singular LHS at step 2 of the first subinterval (step 3 in a servant).
      if (debg[46] != 0 && xqrun1::ksint == 1 && kstepa == (mslave::isslave ? 3 : 2)) {
        xqsin1::lhsing = true;
        return stop("E-LHS numerically singular - DEBG(46)", termination::user_err_id, errmes), Outcome::returned;
      }
      if (realnz) {
        if (xqmnz::mmnz < 2 * std::int64_t{s.lhnzor}) return internal("E-MMNZ,LHNZOR problem", errmes), Outcome::returned;
        return Outcome::grow;
      }
    }
    s.job = 1;
    if (!nd48a && debg[53] == 0) {
      if (modifypivotinfo && !modifypivotinfoallabove) {
        s.job = xq48or::use48orig ? 1 : 81;
        say(" [Calling MA48B with JOB=1 - partial reuse of pivots]");
      } else {
        s.job = 2;
        say(" (Calculating the LU decomposition reusing pivots.)");
      }
    }
    // A reuse keeps the values and the position map so that a failure can rebuild the LHS.
    std::vector<float> values;
    std::vector<std::int32_t> map;
    if (!nd48a) {
      values.assign(xqmnz::eqcoef.data(), xqmnz::eqcoef.data() + s.lhsnz);
      map.assign(xqmnz::eqcol.data(), xqmnz::eqcol.data() + s.lhsnz);
    }
    clock.start(errmes);
    const std::int32_t mmnz0 = xqmnz::mmnz, mmnz10 = xqmnz::mmnz1;
    xqnzbg::lhsnzbig = std::max(xqnzbg::lhsnzbig, s.lhsnz);
    kqaprw("before call to MA48B", " ", errmes);
    if (xq48or::use48orig) {
      say(" [Calling MA48B.]");
      ma48b(n, n, s.lhsnz, s.job, xqmnz::mmnz48, xqmnz::eqcoef.view(), xqmnz::eqrow.view(), cv(xqmnz::eqcol),
            vqinc5::ikeep1.view(), s.ccntl(), s.cicntl(), vqinc5::simrw.view(), vqinc5::iww.view(), s.vinfo(),
            s.rinfo);
    } else {
      say(" [Calling MA48BG.]");
      ma48bg(n, n, s.lhsnz, s.job, cv(xqmnz::eqcol), vqinc5::ikeep1.view(), s.ccntl(), s.cicntl(),
             vqinc5::simrw.view(), vqinc5::iww.view(), s.vinfo(), s.rinfo, xqdebg::mmdebg, debg_c(), errmes);
    }
    kqaprw("during call to MA48B", " ", errmes);
    wqnz2::minnz = std::max(wqnz2::minnz, s.info[3]);
    wqnz2::minnz1 = std::max(wqnz2::minnz1, s.info[3]);
    if (xqmemwf::nzshm) {
      xqnzbg::mmnzbig = std::max(xqnzbg::mmnzbig, xqmnz::mmnz);
      xqnzbg::mmnz1big = std::max(xqnzbg::mmnz1big, xqmnz::mmnz1);
    }
    if (xqmnz::mmnz > mmnz0 || xqmnz::mmnz1 > mmnz10)
      lu_hooks::xqtmem(autacc, xqrun1::nsint, vqinc1::pgdsim, false, xqmnz::mmnz, xqmnz::mmnz1, xqmnz::mmnz2,
                       xqnzbg::mmnzbig, xqnzbg::mmnz1big, xqnzbg::mmnz2big, true, xqnzbg::lhsnzbig, xqdebg::mmdebg,
                       debg_c(), errmes);
    if (debg[38] != 0 && s.info[0] == 0 && !nd48a) {
      s.info[0] = -7;
      say("\\\\n DEBG(38). Pretending reuse in MA48B failed. Setting INFO(1)=-7.\\\\n");
    }
    if (s.info[0] == 0) {
      if (!nd48a && debg[3] != 0) say("(Reusing pivots successful in MA48B.)");
      const bool step1 = kstepa == 1 && xqrun1::kmstsl == 1;
      if ((xqpf1::rupiv || (autacc && step1)) && (nd48a || modifypivotinfo) && debg[53] == 0) {
        if (modifypivotinfo) say(" [ModifyPivotInfo is true. Writing pivot info in XQSIM.]");
        classic_pivots::save_ma48(xqpf1::rupiv, kstepa, s.info[3], s.lhsnz, autacc && step1 && !rustp1, scaleq,
                                  errmes);
        classic_pivots::lhsnzpivot = s.lhsnz;
      }
      clock.report("  [CPU time for MA48B is ", "  Elapsed time for MA48B is:", errmes);
      break;
    }
    if (xqpf1::rupiv && !nd48a) {
      say(" (For information only - reusing pivots unsuccessful. INFO(1) = ", i0(s.info[0]), ".)");
      say(" (Although reusing pivots was unsuccessful, we can continue the\\\\n  simulation by recomputing the LU "
          "decomposition from scratch.)");
      if (xqmemwf::nzshm && xqmnz::mmnz2 < xqnzbg::mmnz2big) {
        say("  [Restoring MMNZ2 to value needed for MA48A.]");
        bool notdone = false;
        xqmnz::xqsvramnz(kRoutine, "3", false, xqnzbg::mmnz2big, notdone, errmes);
      }
      clock.report("  [CPU time for (unsuccessful) MA48B is ", "  Elapsed time for (unsuccessful) MA48B is:", errmes);
      restore_lhs(s.lhsnz, values, map, errmes);
      if (is_e(errmes)) return Outcome::returned;
      pvfail = true;
      modifypivotinfo = false;
      continue;
    }
    if (s.info[0] == -3) {
      nwnz::nwmnz = nwnz::nwmnz1 = s.info[3];
      if (nwnz::nwmnz <= xqmnz::mmnz1 && nwnz::nwmnz <= xqmnz::mmnz && nwnz::nwmnz <= xqmnz::mmnz2)
        return internal("E-NWMNZ,NWMNZ1,MMNZ2 problem MA48", errmes), Outcome::returned;
      wqnz2::minnz = std::max(wqnz2::minnz, nwnz::nwmnz);
      wqnz2::minnz1 = std::max(wqnz2::minnz1, nwnz::nwmnz1);
      if (debg[107] != 0) say(" [XQSIM. Need to increase MMNZ etc found in MA48B.]");
      return Outcome::grow;
    }
    if (caller == "xq" || caller == "vq")
      wqiflg(caller, "ma48b", 0, s.cinfo(), "m", xqmnz::mmnz1,
             caller == "vq" ? "MMNZ1 declared in PALUNO Include file VQINC" : "MMNZ1 declared in the main program",
             xqmnz::mmnz, "MMNZ", 0, 0, errmes);
    if (is_e(errmes)) return Outcome::returned;
    clock.report("  [CPU time for MA48B is ", "  Elapsed time for MA48B is:", errmes);
    break;
  }
  if (nd48a || modifypivotinfo) {
    say(" (Minimum size of MMNZ and MMNZ1 to allow LU decomposition by MA48 is ", i0(s.info[3]), ".)");
    wqnz2::minnz = std::max(wqnz2::minnz, s.info[3]);
    wqnz2::minnz1 = std::max(wqnz2::minnz1, s.info[3]);
  }
  return Outcome::factorised;
}

// MA28 overwrites its input: the solve's checks, a structurally singular LHS to be modified and a store that
// must grow read the LHS from a copy kept at the top of the store.
bool keep_ma28_copy(Step& s, ErrorText& errmes) {
  if (xqmnz::mmnz > xqmnz::mmnz1) return internal("E-MMNZ,MMNZ1 problem", errmes), false;
  if (xqpf1::itref || xqpf1::wrnens || orsng::stsgse) {
    const std::int64_t twice_or = 2 * std::int64_t{s.lhnzor};
    if (twice_or > xqmnz::mmnz)
      incpar(static_cast<std::int32_t>(std::min<std::int64_t>(twice_or, INT32_MAX)), xqmnz::mmnz, "MMNZ", errmes);
    if (xqmnz::mmnz1 > xqmnz::mmnz2) {
      say("MMNZ1=", i0(xqmnz::mmnz1), ", MMNZ2=", i0(xqmnz::mmnz2), ". Expect MMNZ2 >= MMNZ1.");
      return internal("E-MMNZ1,MMNZ2 problem (MA28) case", errmes), false;
    }
    s.lhscst = xqmnz::mmnz1 - s.lhnzor + 1;
    s.lhsrst = xqmnz::mmnz - s.lhnzor + 1;
    for (std::int32_t k = 0; k < s.lhnzor; ++k) {
      xqmnz::eqcoef(s.lhscst + k) = xqmnz::eqcoef(1 + k);
      xqmnz::eqcol(s.lhscst + k) = xqmnz::eqcol(1 + k);
      xqmnz::eqrow(s.lhsrst + k) = xqmnz::eqrow(1 + k);
    }
  } else {
    s.lhscst = xqmnz::mmnz1 + 1;
    s.lhsrst = xqmnz::mmnz + 1;
  }
  const std::int64_t twice = 2 * std::int64_t{s.lhsnz};
  if (twice > xqmnz::mmnz || twice > xqmnz::mmnz1 || twice > xqmnz::mmnz2)
    return internal("E-MMNZ,1,2/LHSNZ problem", errmes), false;
  return true;
}

// A structurally singular LHS: the report and, when it may be modified, the modified LHS sorted by column again
// (MA28 first takes the LHS as formed back from its copy, and keeps a copy of the modified one). False: the step
// returns (errmes holds the error).
bool modify_singular(Step& s, std::string_view caller, bool use48, bool first_step, std::int32_t& npassa,
                     bool& autacc, ErrorText& errmes) {
  const std::int32_t n = vqinc1::totrow;
  // The diagnosis of the return code; it leaves "E-LHS structurally singular" while the step's singular-system
  // handling is active (otherwise the run ends there).
  wqiflg(caller, use48 ? "ma48a" : "ma28a", use48 ? 0 : s.iflag, s.cinfo(), "m", xqmnz::mmnz1,
         "MMNZ1 declared in the main program", xqmnz::mmnz, "MMNZ", 0, 0, errmes);
  const bool copy = !use48 && s.lhscst <= xqmnz::mmnz1;
  if (copy) {
    for (std::int32_t k = 0; k < s.lhnzor; ++k) {
      xqmnz::eqcoef(1 + k) = xqmnz::eqcoef(s.lhscst + k);
      xqmnz::eqcol(1 + k) = xqmnz::eqcol(s.lhscst + k);
      xqmnz::eqrow(1 + k) = xqmnz::eqrow(s.lhsrst + k);
    }
    s.lhsnz = s.lhnzor;
  }
  if (!use48 && !copy && first_step && orsng::stsgse) return internal("E-No copy of the MA28 LHS to modify", errmes), false;
  if (!singular_systems::structurally_singular(use48, s.strank, first_step, s.lhsnz, npassa, autacc, errmes))
    return false;
  xqsim_kq::sort_by_column(n, s.lhsnz);
  s.lhnzor = s.lhsnz;
  s.npassa = npassa;
  if (!use48) {
    bdma28();
    bdma30();
    bdmc19();
    bdmc23();
    return keep_ma28_copy(s, errmes);
  }
  return true;
}

// Before the store is enlarged: the LHS of an MA48 step was parked before its factorisation; MA28 parks its kept
// copy, and without one the run stops with advice. False: the run stopped.
bool park_for_growth(const Step& s, bool use48, singular_systems::LhsScratch& parked, ErrorText& errmes) {
  if (use48) {
    if (!parked.parked()) return internal("E-Expect USELU to be true here", errmes), false;
    return true;
  }
  if (s.lhscst > xqmnz::mmnz1) {
    say("\\\\n You need to increase MMNZ and MMNZ1 to at least\\\\n    ", i0(nwnz::nwmnz), " and ", i0(nwnz::nwmnz1),
        " respectively.\\\\n    Use ", "\"start with MMNZ\"", " and ", "\"start with MMNZ1\"", ".");
    ErrorText referr;
    base_hooks::manreftt("kqd3.13.3", "[See section 13.3 of KQD-3.]", referr);
    say(" [If you were using iterative refinement or warning\\\\n   about equations not satisfied well, the\\\\n    "
        "software would increase these automatically for you.]");
    return stop("E-Must increase MMNZ or MMNZ1", termination::user_err_id, errmes), false;
  }
  if (!e2wk::use2un) return internal("E-Expect E2KOP to be true", errmes), false;
  parked.park(s.lhscst, s.lhsrst, s.lhnzor, errmes);
  return !is_e(errmes);
}

}  // namespace

void xqsim(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view,
           std::string_view, bool ludecomposetranspose, std::string_view newtan, std::int32_t kstepa,
           std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc, double sidone, double silen,
           bool rhonew, std::int32_t strhnz, std::int32_t& lhsnz1, float& prevas,
           std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile, bool likeserv1,
           bool likeserv2, ErrorText& errmes) {
  kq_callinfo::Frame frame(kRoutine);
  using vqinc1::totrow;
  using vqinc5::cumcol;
  using xqrun1::kmstsl;
  using xqrun1::ksint;
  auto& debg = xqdebg::debg;
  auto& luop = xqlg1::luop;
  tsgemmcpu::totalsgemmcpu = 0.0;
  xqrun1::kstepa = kstepa;
  const auto starts = [](std::string_view v, std::string_view w) { return v.substr(0, w.size()) == w; };
  const bool keepadding = xqpf1::rupiv && !starts(keepaddingrupivcmffile, "no") &&
                          (starts(keepaddingrupivcmffile, "yes") || !xqmemwf::nzshm);
  if (debg[47] != 0) {
    if (keepadding)
      say(" [Release 10 reuse of pivots idea - always increase\\\\n    set of entries sent to MA48A - now in force.]");
    else if (starts(modifypivotinfocmffile, "no"))
      say(" ** KeepAddingToRUPivLHSMA48 and MayModifyPivotInfo are false\\\\n  so get Rel 9 reuse of pivots strategy. **");
    else
      say(" ** KeepAddingToRUPivLHSMA48 is false. **");
  }

  // The LHS parked while the store grows; redo_lhs: the redone step factorises the restored LHS (restored
  // entries) as it was, without forming its right-hand sides, checks, transpose and scaling again.
  singular_systems::LhsScratch parked;
  bool redo_lhs = false;
  std::int32_t restored = 0;
  for (;;) {  // the restart point of a step redone after the store was enlarged
    Step s;
    orsng::orsing = false;
    s.canupv = !nwnz::nwalnz;
    nwnz::nwalnz = false;
    // With the equations matrix sharing memory, the solve work arrays were left at one entry: they take
    // their full size for the factorisation, and the simulation arrays are set aside on their work file
    // to make room, until the solve gives both back.
    if (vqinc1::pgdsim && xqmemwf::nzshm) {
      vqinc5::all_sim1(vqinc5::mmnrow, errmes);
      vqinc5::allsrw(5 * vqinc5::mmnrow, errmes);
      if (scaleq) vqinc5::all_scal(vqinc5::mmnrow, errmes);
      vqinc5::xqwdsimwk(vqinc1::totcol, true, errmes);
    }
    const bool firststep = kstepa == 1 && kmstsl == 1 && ksint == 1;

    if (firststep && luop) {
      check_old_lu_file(use48, scaleq, errmes);
      if (is_e(errmes)) return;
    }
    if (autacc && ksint > 1 && luop) {
      clseq(xqun1::envun, "keep", errmes);
      luop = false;
    }
    if (use48) {
      ma48i(s.vcntl(), s.vicntl());
      if (xqmkow::markowitzpivots) s.icntl[3] = 0;
      if (debg[140] != 0) s.cntl[0] = 1.0f;
    } else {
      bdma28();
      bdma30();
      bdmc19();
      bdmc23();
    }
    newtcn = newtan == "n" ? newtcn + 1 : 0;

    // The pivot-file tags of the step.
    auto& pv = classic_pivots::pivath;
    auto& lh = classic_pivots::lhsath;
    if ((xqpf1::rupiv || autacc) && kstepa == 1 && kmstsl == 1 && ksinta == 1) {
      pv = lh = "????";
      xqpiv2lh2::piv2lh2valid = false;
    }
    if (xqpf1::rupiv && kstepa == 2 && (kmstsl > 1 || rustp1)) {
      if (!use48 || !keepadding || mslave::isslave || debg[160] != 0) {
        pv = "PIV1";
        lh = "LH1 ";
        if (use48) classic_pivots::lhsnzpivot = lhsnz1;
      } else if (likeserv1 && kmstsl == vqinc5::nmstsl) {
        say(" LikeServ1 set so starting this KMSTSL at PIV1, LH1");
        pv = "PIV1";
        lh = "LH1 ";
      } else if (likeserv2) {
        say(" LikeServ2 set so starting this KMSTSL at PIV1, LH1");
        pv = "PIV1";
        lh = "LH1 ";
      } else if (rustp1 && !xqpiv2lh2::piv2lh2valid) {
        pv = "PIV1";
        lh = "LH1 ";
      }
    }

    if (kstepa == 1 && kmstsl > 1) {
      // Solved with the first calculation's first step: the total and every subtotal column.
      for (std::int32_t c = 1; c <= vqinc5::nsubto + 1; ++c)
        for (std::int32_t i = 1; i <= totrow; ++i) cumcol(i, c) = vqinc5::mstsol(i, c, kmstsl);
    } else {
      if (firststep) incpar(totrow, vqinc5::mbncol, "MBNCOL", errmes);
      xqsim_kq::condensed_lists(errmes);
      if (!redo_lhs && ksint == 1 && kstepa == 1 && (xqrun1::usoebc || (kmstsl == 1 && rustp1 && !rhonew))) {
        xqsim_kq::lhs_from_equations_file(errmes);
        if (is_error(errmes)) return;
      }
      xqsim_kq::output_sim_info(kstepa, npassa, errmes);
      if (!redo_lhs && rhonew && rustp1 && kstepa == 1 && kmstsl == 1)
        xqsim_kq::stored_shocked_entries(strhnz, errmes);
      if (!redo_lhs)
        xqsim1(lhrhdn, rustp1, xqrun1::kstep, kstepa, kmstsl, vqinc5::nmstsl, vqinc5::dmstsl, cv(vqinc5::mstsl),
             xqrun1::nstep, ksint, xqrun1::nsint, vqinc1::numcvc, cv(vqinc1::cvctp), cv(vqinc1::cvcnam),
             vqinc1::method.view(), cv(vqinc1::cvcncp), xqun1::swkun, xqun1::axtun, vqinc5::mmshk, vqinc5::mmcomp,
             newtan, autacc, sidone, silen, xqdebg::mmdebg, debg_c(), xqmnz::mmnz, xqmnz::mmnz1, vqinc5::mmncol,
             vqinc5::mbncol, vqinc1::totcol, vqinc5::mmnrow, totrow, xqmnz::eqcoef.view(), cv(xqmnz::eqrow),
             cv(vqinc5::colptr), vqinc5::mmlist, vqinc5::tshock, vqinc5::shock.view(), cv(vqinc1::shcomp),
             vqinc5::tshlst, cv(vqinc5::shlst), cumcol.view(), vqinc5::mstsol.view(), vqinc5::mmsbt, vqinc5::nsubto,
             FArrayView<const FixedText<1>, 2>(vqinc5::shenv.view().data(), vqinc5::shenv.view().layout()), errmes);
      if (is_error(errmes)) return;

      // An old LU file at the first step, or the stored decomposition of step 1 when it is repeated.
      const bool uselu = firststep && luop;
      if (firststep && luop) classic_pivots::usedlu = true;
      if (ksint == 1 && kstepa == 1 && kmstsl == 1 && !luop) classic_pivots::usedlu = false;
      const bool reuslu = !uselu && rustp1 && kstepa == 1 && kmstsl == 1;
      if (!reuslu && (!uselu || xqpf1::itref || xqpf1::wrnens)) {
        if (redo_lhs) {
          s.lhsnz = s.lhnzor = restored;
          xqsim_kq::sort_by_column(totrow, s.lhsnz);
        } else {
          if (!check_lhs(lhrhdn, s.lhsnz, errmes)) return;
          s.lhnzor = s.lhsnz;
          if (ludecomposetranspose) {
            for (std::int32_t k = 1; k <= s.lhsnz; ++k) std::swap(xqmnz::eqrow(k), xqmnz::eqcol(k));
            xqsim_kq::sort_by_column(totrow, s.lhsnz);
            say(" [Have formed transpose of LHS matrix.]");
          }
          if (scaleq)
            xqsim2(xqdebg::mmdebg, debg_c(), vqinc5::mmnrow, totrow, s.lhsnz, vqinc5::dsimrw, xqmnz::mmnz,
                   xqmnz::mmnz1, xqmnz::mmnz2, kstepa, kmstsl, ksinta, vqinc5::dscal, vqinc5::rscal.view(),
                   vqinc5::cscal.view(), xqmnz::eqcoef.view(), cv(xqmnz::eqrow), cv(xqmnz::eqcol),
                   vqinc5::simrw.view(), errmes);
        }
        if (!use48) {
          if (!keep_ma28_copy(s, errmes)) return;
        }
      } else if (uselu) {
        // The solve needs no LHS here, but the old MA48 file is checked against the LHS entry count, and the
        // MA28 factors have the whole store (no copy kept).
        if (!check_lhs(lhrhdn, s.lhsnz, errmes)) return;
        s.lhnzor = s.lhsnz;
        if (!use48) {
          s.lhscst = xqmnz::mmnz1 + 1;
          s.lhsrst = xqmnz::mmnz + 1;
        }
      }
      redo_lhs = false;
      if (xqdebg::debg[170] != 0) print_lhs(totrow, s.lhsnz);

      classic_solve::Factorised f;
      f.use48 = use48;
      f.uselu = uselu;
      if (reuslu) {
        classic_solve::read_kept_decomposition(use48, scaleq, s.lhsnz, s.lhnzor, s.lhscst, s.lhsrst, errmes);
      } else if (uselu) {
        if (!classic_solve::old_lu_file_fits(s.lhscst, s.lhsrst, errmes)) {
          if (is_e(errmes)) return;
          parked.forget();
          singular_systems::enlarge_store(parked, autacc, use48, errmes);
          if (is_e(errmes)) return;
          continue;
        }
        if (is_e(errmes)) return;
        classic_solve::read_old_lu_file(use48, scaleq, autacc, s.lhscst, s.lhsnz, errmes);
      } else {
        s.npassa = npassa;
        s.sidone = sidone;
        s.silen = silen;
        // The fixed-size MA48 routines may run out of room: the LHS is parked for a redone step.
        if (use48 && xq48or::use48orig) parked.park(1, 1, s.lhsnz, errmes);
        Outcome o = Outcome::returned;
        for (;;) {
          o = use48 ? factorise_ma48(s, caller, autacc, rustp1, scaleq,
                                     ReuseSettings{ksinta, ludecomposetranspose, keepadding, modifypivotinfocmffile},
                                     lhsnz1, errmes)
                    : factorise_ma28(s, caller, errmes);
          if (o != Outcome::singular) break;
          if (!modify_singular(s, caller, use48, kstepa == 1 && kmstsl == 1 && ksinta == 1, npassa, autacc, errmes))
            return;
          if (use48 && xq48or::use48orig) parked.park(1, 1, s.lhsnz, errmes);
        }
        if (o == Outcome::grow) {
          if (!park_for_growth(s, use48, parked, errmes)) return;
          restored = singular_systems::enlarge_store(parked, autacc, use48, errmes);
          if (is_e(errmes)) return;
          redo_lhs = true;
          continue;
        }
        if (o == Outcome::returned || is_e(errmes)) return;
        f.nd48a = s.nd48a;
        f.nd28a = s.nd28a;
        f.us28a = s.us28a;
        f.info = s.cinfo();
        classic_solve::end_of_decomposition(f, s.xxx1, s.year1, s.day1, s.seconds1, errmes);
        classic_solve::new_lu_file(use48, s.info[3], scaleq, errmes);
      }
      if (is_error(errmes)) return;
      parked.close();
      f.lhscst = s.lhscst;
      f.lhsrst = s.lhsrst;
      classic_solve::save_ma28_pivots(f, autacc, rustp1, scaleq, errmes);

      // The solve with the factors.
      classic_solve::before_solve(errmes);
      std::array<float, 3> error{};
      const std::int32_t diww = 9 * vqinc5::mmnrow;
      lu_solve::xqs3c(vqinc5::mmnrow, totrow, cumcol.view(), vqinc5::rhs.view(), xqmnz::mmnz1, xqmnz::mmnz,
                      xqmnz::mmnz2, xqmnz::mmnz48, xqmnz::eqcoef.view(), xqmnz::eqcol.view(), xqmnz::eqrow.view(),
                      vqinc5::dkeep1, vqinc5::ikeep1.view(), vqinc5::dsimrw, vqinc5::simrw.view(), xqpf1::itref,
                      xqpf1::wrnens, kstepa, s.lhscst, s.lhsrst, s.lhnzor, vqinc5::itrefr.view(),
                      vqinc5::itrefy.view(), vqinc5::itrfdr.view(), vqinc5::itrfar.view(), false, xqun1::swkun,
                      xqpf1::rcpu, xqdebg::mmdebg, xqdebg::debg_view(), use48, s.vcntl(), s.vicntl(),
                      FArrayView<float, 1>(error.data(), {FBounds{1, 3}}), s.vinfo(), diww, vqinc5::iww.view(),
                      ludecomposetranspose, scaleq, vqinc5::dscal, vqinc5::rscal.view(), vqinc5::cscal.view(), kmstsl,
                      vqinc5::nmstsl, vqinc5::mbncol, vqinc5::dmstsl, vqinc5::mstsol.view(), vqinc5::mmsbt,
                      vqinc5::nsubto, errmes);
      if (is_error(errmes)) return;
    }
    classic_solve::after_solve(kstepa, newtan, newtcn, prevas, autacc, sidone, silen, errmes);
    ErrorText enderr;
    classic_solve::end_of_step(kstepa, npassa, autacc, scaleq, enderr);
    if (is_e(enderr)) errmes = enderr;
    return;
  }
}

}  // namespace classic_step
