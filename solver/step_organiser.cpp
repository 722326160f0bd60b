// The step organiser: levels information, Equations file and statistics, LHS order, Newton report and
// the choice of step driver; the condensed system's sizes and bases.
#include "solver/step_organiser.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqclock.hpp"
#include "base/run/kqrun.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/lu_settings.hpp"
#include "cmf/option_records.hpp"
#include "cmf/run_records.hpp"
#include "har/equations_file.hpp"
#include "har/model_records_common.hpp"
#include "har/set_records.hpp"
#include "har/typed_headers.hpp"
#include "har/variable_records.hpp"
#include "lu/hooks.hpp"
#include "lu/lhs_load.hpp"
#include "lu/mc20a.hpp"
#include "lu/run_units.hpp"
#include "lu/simulation_standins.hpp"
#include "lu/store_records.hpp"
#include "lu/xqmnz.hpp"
#include "lu/xqsim_kq_driver.hpp"
#include "lu/xqsnz.hpp"
#include "solver/complementarity/run_records.hpp"
#include "solver/condensed_records.hpp"
#include "solver/classic_step.hpp"
#include "solver/homogeneity_check.hpp"
#include "solver/organiser_records.hpp"
#include "solver/tear_case.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/model_record_tables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqmemwf.hpp"

namespace {

// Prepares the equations matrix for one step and passes control to the step driver. xqpreq and
// xqrcbf work out object sizes, bases and matrix dimensions; xqeqb checks the condensation counts,
// loads the matrix, has it sorted by column (through xqoreq when it is to be written or checked
// for homogeneity), calls xqrele for the Newton report and then picks a driver. Most data travel
// through shared tables such as xqmnz, vqinc1 and jqxqcom1 rather than arguments. The flag here
// outlives a call: xqoreq sets it and refuses a second write.
bool equations_file_written = false;  // xqoreq's run-long flag

// Leaves the text in errmes before ending through termination::error_stop. Callers in this file do
// no further work after it, so a stop that came back would still hand the message up. The type
// defaults to a program error; user_err_id is passed where the model or the parameters are at
// fault.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), type);
}

void say(std::string_view text) { kq_output::kq_to_out('t', 0, text); }
std::string whole(std::int64_t i) { return decimal_text(i); }
std::string real(float x) { return std::string(m_str::str_from_re(x).view()); }

template <typename T>
FArrayView<T, 1> first(FArray<T, 1>& a, std::int64_t n) {
  return FArrayView<T, 1>(a.data(), {FBounds{1, std::max<std::int64_t>(n, 0)}});
}
// Read-only view of entries 1..n of an array. A negative n gives the empty range 1..0; n is not
// compared with the array's length, so the caller must keep it within bounds.
template <typename T>
FArrayView<const T, 1> cfirst(const FArray<T, 1>& a, std::int64_t n) {
  return FArrayView<const T, 1>(a.data(), {FBounds{1, std::max<std::int64_t>(n, 0)}});
}
// Like cfirst, but writable and made from a view. It starts at the view's first element and
// numbers from 1, which lets mc20a see just the nz used entries of a store that is longer.
template <typename T>
FArrayView<T, 1> part(FArrayView<T, 1> a, std::int64_t n) {
  return FArrayView<T, 1>(a.data(), {FBounds{1, std::max<std::int64_t>(n, 0)}});
}
// For routines that take spans: indices start at 0 here, so entry k of the array is element k - 1
// of the span.
template <typename T>
std::span<const T> sp(const FArray<T, 1>& a, std::int64_t n) {
  return std::span<const T>(a.data(), static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
}

// Sorts entries (a, inum) keyed by jnum into 1..n and rewrites jnum from the pointers ptr(1..n+1).
void sort_and_renumber(std::int32_t n, std::int32_t nz, FArrayView<float, 1> a, FArrayView<std::int32_t, 1> inum,
                       FArrayView<std::int32_t, 1> ptr, FArrayView<std::int32_t, 1> jnum) {
  mc20a(n, nz, part(a, nz), part(inum, nz), part(ptr, n), part(jnum, nz), 0);
  // mc20a is given n pointers, so the closing one is set here and ptr needs room for n + 1. With n
  // = 3, nz = 5 and pointers 1, 3, 3 the fourth becomes 6: key 1 owns positions 1 to 2, key 2
  // none, key 3 positions 3 to 5.
  ptr(n + 1) = nz + 1;
  // The sort does not leave usable keys in jnum, so they are written afresh from the pointer
  // ranges; a key without entries has an empty range and writes nothing.
  for (std::int32_t i = 1; i <= n; ++i)
    for (std::int32_t k = ptr(i); k < ptr(i + 1); ++k) jnum(k) = i;
}

// The level-information line of variable v ("VCLE").
std::string level_line(std::int32_t v, ErrorText& errmes) {
  using namespace jqxqcom1;
  // The value selects the form of the line: 0 gives "ln" with a blank field, -1 gives "ol" with
  // the variable's own text from vclevc, and 1..numcs is a coefficient number. For example, with a
  // value of 7 the field is csnam(7), and the code is "lv" if csdif(7) is this same variable,
  // otherwise "ol".
  const std::int32_t lev = vclev(v);
  std::string_view code = "ln";
  std::string field;
  if (lev == 0) {
  } else if (lev == -1) {
    code = "ol";
    field = std::string(vclevc(v).view());
  } else if (lev > 0 && lev <= numcs) {
    code = csdif(lev) == v ? "lv" : "ol";
    field = std::string(csnam(lev).view());
  } else {
    // Below -1, or above the coefficient count (csnam and csdif have no such entry).
    stop("XQEQB", "E-Unexpected VCLEV value", errmes);
    return {};
  }
  // Field and line are both brought to 80 characters because the records are FixedText<80>; the
  // blanks of the padded field fill the line, and what runs past column 80 is cut.
  field.resize(80, ' ');
  std::string line = cat_text(" ", code, vcnam(v).trimmed(), field);
  line.resize(80, ' ');
  return line;
}

// Header "VCLE" of lines(1..n) on unit.
void write_vcle(std::int32_t unit, const std::vector<FixedText<80>>& lines, std::int32_t n, ErrorText& errmes) {
  // The header's text width is the longest trimmed line, but at least 1, so that blank lines or n
  // = 0 do not give a width of zero. n must not exceed the number of lines.
  std::int32_t chl = 1;
  for (std::int32_t i = 0; i < n; ++i) chl = std::max(chl, static_cast<std::int32_t>(lines[static_cast<std::size_t>(i)].len_trim()));
  std::string lname = "Info about levels values of variables lv=levels var, ol=ORIG_LEV";
  lname.resize(70, ' ');
  // In the form of the file: a header array Equations or Solution file, or a "4b" Equations file.
  model_records::put_texts(unit, "VCLE", TextArrayView(std::span<const FixedText<80>>(lines)), n, chl, lname, errmes);
}

// Builds the lines of all variables before writing any, so an unexpected level value ends the work
// with no partial header. The Solution file gets all numvc lines, the Equations file just the
// numcvc condensed ones.
void levels_information(bool pgdocp, bool cpdoac, bool cpalsc, bool svef, ErrorText& errmes) {
  using namespace jqxqcom1;
  std::vector<FixedText<80>> lines;
  lines.reserve(static_cast<std::size_t>(std::max(numvc, 0)));
  for (std::int32_t v = 1; v <= numvc; ++v) {
    lines.emplace_back(level_line(v, errmes));
    if (is_error(errmes)) return;
  }
  // With all three flags set nothing is written, yet the level values have been checked by the
  // loop above.
  if (pgdocp && cpdoac && cpalsc) return;
  if (vqinc1::pgdsim) write_vcle(xqun1::slnun, lines, numvc, errmes);
  if (!svef) return;
  if (vqinc1::numcvc < numvc) {
    // The condensed variables' lines first, in variable order (the rest follow, unwritten).
    std::vector<FixedText<80>> front, rest;
    for (std::int32_t v = 1; v <= numvc; ++v)
      (vcstat(v)(1) == 'c' ? front : rest).push_back(lines[static_cast<std::size_t>(v - 1)]);
    front.insert(front.end(), rest.begin(), rest.end());
    lines.swap(front);
  }
  write_vcle(xqun1::eqsun, lines, vqinc1::numcvc, errmes);
}

// The Equations file's set, variable, equation and subset records before the matrix.
void equations_file_head(ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::string_view wt = kqbas1_variables::programeqfilewritetype.view();
  // The same unit later receives the matrix from xqoreq, so this head has to be written before
  // that call.
  const std::int32_t u = xqun1::eqsun;
  wrsts(u, wt, mmnst, numst, TextArrayView(stnam), sp(ssz, numst), TextArrayView(stlb), true, true, numst,
        TextArrayView(stpostsim), errmes);
  wrstel(u, wt, mmnst, numst, sp(ssz, numst), TextArrayView(stelst), vqinc3::mmel, TextArrayView(vqinc3::stel), true,
         true, numst, TextArrayView(stpostsim), true, sp(stadd, numst), errmes);
  xqwcva("c", u, wt, numvc, cfirst(vcstat, numvc), cfirst(vcnind, numvc), vqinc1::dvcstn,
         cfirst(vcstn, vcstn.size()), cfirst(vclb, numvc), true, mmnst, numst, cfirst(stpostsim, numst), errmes);
  xqwcei(u, xqun1::axtun, numeq, cfirst(eqstat, numeq), cfirst(eqnam, numeq), cfirst(neq, numeq),
         cfirst(eqnind, numeq), deqstn, cfirst(eqstn, eqstn.size()), cfirst(eqlb, numeq), 0, 0, true, mmnst, numst,
         cfirst(stpostsim, numst), errmes);
  wrssmpi8(u, wt, mmnss, numss, sp(ssltsn, numss), sp(ssbgsn, numss), sp(ssios, numss), sp(ssmpst, numss + 1), mmnst,
           numst, TextArrayView(sttp), sp(ssz, numst), vqinc6::dssmp, vqinc6::nssmp, sp(vqinc6::ssmp, vqinc6::dssmp),
           true, true, numst, TextArrayView(stpostsim), numss, TextArrayView(sspostsim), errmes);
}

}  // namespace

// Lets a later test write an Equations file; without it xqoreq would stop with "E-Equations file
// written twice".
void step_organiser_reset_for_tests() { equations_file_written = false; }

// The matrix is loaded, checked and sorted here only when the method is not "path" and docbc is
// set; otherwise control goes from the count check to the debug test and the driver. Errors come
// back in errmes, and a return before the last section means that no step was solved.
void xqeqb(std::string_view caller, std::string_view newtan, std::int32_t& newtcn, bool& use48, std::string_view ssl,
           std::int32_t kstepa, std::int32_t npassa, std::int32_t ksinta, bool autacc, double sidone, double silen,
           bool& scaleq, bool rustp1, bool rhonew, std::int32_t strhnz, bool svef, bool usenwt, bool pgdocp,
           bool cpdoac, bool cpalsc, bool ludecomposetranspose, bool, std::int32_t& lhsnz1, float& prevas,
           std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile, bool likeserv1,
           bool likeserv2, std::string_view prognv, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQEQB");
  using namespace jqxqcom1;
  // 1. The value array at least as long as the row array; no echo of the step's header reads and writes.
  xqtzz1(caller, xqmnz::mmnz1, xqmnz::mmnz, false, errmes);
  vqinc1::scshm = false;
  kqseha("off", errmes);
  // 2. The condensation counts.
  std::int32_t nc = 0, nbc = 0;
  // A condensed variable counts in both sums, a 'b' variable in nbc alone: statuses c, c, b give
  // nc = 2 and nbc = 3. The stored counts must agree, since numcvc is used below as the length of
  // the condensed name and size lists.
  for (std::int32_t v = 1; v <= numvc; ++v) {
    const char s = vcstat(v)(1);
    if (s == 'c') ++nc;
    if (s == 'c' || s == 'b') ++nbc;
  }
  if (nc != vqinc1::numcvc || nbc != vqinc1::numbvc) return stop("XQEQB", "E-NUMCVC/NUMBVC problem", errmes);

  // Guards the work that belongs to the start of the run, the levels information and the Equations
  // file, so that it is not repeated at later steps or when cprdos is set.
  const bool first_step = ksinta == 1 && kstepa == 1 && !cplog2::cprdos;
  if (!(vqinc1::method == "path") && vqinc1::docbc) {
    float cpu0 = 0.0F;
    kqcpu(cpu0, errmes);
    if (xqmemwf::nzshm && svef) {
      if (vqinc1::pgdsim) return stop("XQEQB", "E-NZSHM,SVEF,PGDSIM problem", errmes);
      vqinc5::xqwdsimwk(vqinc1::totcol, false, errmes);
    }
    if (first_step) {
      levels_information(pgdocp, cpdoac, cpalsc, svef, errmes);
      if (is_error(errmes)) return;
    }
    if (xqrun1::fstpas) xqwceqinfo("xq", errmes);
    // 8. Load the LHS.
    if (e2wk::use2un) {
      xqcmnz(vqinc1::pgdsim, autacc, svef, xqrun1::nsint, use48, xqpf1::rcpu, vqinc1::totrow, e2wk::e2kun, 400,
             xqdebg::debg_view(), errmes);
    } else if (xqmnz::eqnz > xqmnz::mmnz) {
      // Reached when the entry count is larger than the store's size mmnz; with eqnz at or below
      // mmnz the store is left as it stands.
      jqinz("eq", xqun1::eqsun, false, xqun1::ewkun, "vq", xqmnz::mmnz, "MMNZ", xqmnz::eqnz, true, errmes);
    }
    // The matrix is whole: refused before it is written or solved when it holds a value that is not a
    // finite number (its columns those of the left-hand side when the shocked ones went to the right).
    const auto held = static_cast<std::int32_t>(std::min<std::int64_t>(xqmnz::eqnz, xqmnz::eqcoef.size()));
    // The count passed is the smaller of eqnz and the length of eqcoef, which keeps the scan
    // inside the array. A refusal leaves here, before the sort, the file and the driver.
    refuse_nonfinite_entries("XQEQB", held, std::as_const(xqmnz::eqcoef).view(), std::as_const(xqmnz::eqrow).view(),
                             std::as_const(xqmnz::eqcol).view(), vqinc1::fmrhsc, errmes);
    if (is_error(errmes)) return;
    if (xqmemwf::nzshm) {
      // Running maxima: sizes of 500 and then 400 leave 500 on record.
      xqnzbg::mmnzbig = std::max(xqnzbg::mmnzbig, xqmnz::mmnz);
      xqnzbg::mmnz1big = std::max(xqnzbg::mmnz1big, xqmnz::mmnz1);
      xqnzbg::mmnz2big = std::max(xqnzbg::mmnz2big, xqmnz::mmnz2);
    }
    // 10. Equations file and statistics, or the column sort.
    if ((svef || xqbas1::homotypetocheck != ' ') && first_step) {
      const std::string_view wt = kqbas1_variables::programeqfilewritetype.view();
      if (svef) equations_file_head(errmes);
      // One more than the row limit, because the row sort in xqoreq also sets a pointer past the
      // last row. The row pointers serve that sort alone, so a local array is enough.
      const std::int32_t dim1 = vqinc5::mmnrow + 1;
      std::vector<std::int32_t> rowptr(static_cast<std::size_t>(std::max(dim1, 1)), 0);
      xqoreq(xqun1::eqsun, vqinc1::numcvc, cfirst(vqinc1::cvcnam, vqinc1::numcvc),
             cfirst(vqinc1::cvcncp, vqinc1::numcvc), vqinc1::totrow, vqinc1::totcol, xqmnz::eqnz, xqmnz::mmnz,
             xqmnz::eqcoef.view(), xqmnz::eqrow.view(), xqmnz::eqcol.view(), svef, prognv, dim1,
             FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, static_cast<std::int64_t>(rowptr.size())}}),
             vqinc5::mmncol + 1, vqinc5::colptr.view(), vqinc1::model.view(), vqinc1::vers, vqinc1::modid.view(),
             xqlg1::kpeqs, errmes);
      if (svef)
        wrvctp(xqun1::eqsun, wt, 'c', vqinc1::numcvc, TextArrayView(std::span<const FixedText<1>>(
                                                          vqinc1::cvctp.data(), static_cast<std::size_t>(vqinc1::numcvc))),
               errmes);
    } else if (!vqinc1::fmrhsc) {
      // Without a file or a homogeneity check one sort by column is enough. Unlike xqoreq, this
      // branch does not rebuild eqcol, so afterwards the columns must be taken from colptr. When
      // the shocked columns went to the right-hand side (fmrhsc) there is no sort here and eqcol
      // keeps its values.
      mc20a(vqinc1::totcol, xqmnz::eqnz, part(xqmnz::eqcoef.view(), xqmnz::eqnz), part(xqmnz::eqrow.view(), xqmnz::eqnz),
            part(vqinc5::colptr.view(), vqinc1::totcol), part(xqmnz::eqcol.view(), xqmnz::eqnz), 0);
      // Closes the last column, as mc20a was given totcol pointers: with totcol = 3 and eqnz = 5,
      // colptr(4) = 6 and column 3 ends at entry 5.
      vqinc5::colptr(vqinc1::totcol + 1) = xqmnz::eqnz + 1;
    }
    // 11. CPU report.
    float cpu1 = 0.0F;
    kqcpu(cpu1, errmes);
    if (xqpf1::rcpu && !vqinc1::fmrhsc) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%12.2f", static_cast<double>(cpu1 - cpu0));
      // The number is right-justified in 12 places, so its leading blanks are skipped: 3.5 seconds
      // is formatted as eight blanks and "3.50" and reported as "3.50".
      say(cat_text("[CPU for organising equations is ", trim_right(std::string_view(buf).substr(
                                                          std::string_view(buf).find_first_not_of(' '))),
                   " seconds.]"));
    }
    // 12. Newton error report.
    if (delnewtl::calcnewterr || (usenwt && !vqinc1::pgdsim))
      xqrele(xqrun1::kstep, xqrun1::ksint, newtan, vqinc1::totrow, vqinc1::numcvc,
             cfirst(vqinc1::cvcnam, vqinc1::numcvc), cfirst(vqinc1::cvcncp, vqinc1::numcvc),
             cfirst(vqinc5::newterr, vqinc5::newterr.size()), errmes);
    // Ends the call after the reports when no simulation is wanted or when rnwtpasend is set; the
    // driver below is then not reached.
    if (!vqinc1::pgdsim || newtrptlog::rnwtpasend) return;
  }
  // 13. Tear case (debug only).
  if (xqdebg::debg[259] != 0 && xqrun1::fstpas && vqinc1::fmrhsc) {
    // The scan goes through all entries and reports each bad column number before stopping,
    // instead of ending at the first. It is limited to fmrhsc, where the plain column sort above
    // has not used up eqcol.
    bool bad = false;
    for (std::int32_t i = 1; i <= xqmnz::eqnz; ++i) {
      const std::int32_t c = xqmnz::eqcol(i);
      if (c < 1 || c > vqinc1::totcol) {
        kq_output::kq_to_out('t', 0, "EQCol(", whole(i), ")=", whole(c));
        bad = true;
      }
    }
    if (bad) return stop("XQEQB", "EQCol out of range", errmes);
    xqtearcve(errmes);
  }
  // 14. The step driver.
  FixedText<77> sbtdes;
  // Both drivers take the same arguments in the same order, so a change to one call has to be made
  // in the other as well.
  if (xqsim_kq::usekqlu)
    xqsim_kq::xqsim_opt(caller, vqinc1::fmrhsc, use48, scaleq, rustp1, ssl, sbtdes.view(), ludecomposetranspose,
                        newtan, kstepa, npassa, newtcn, ksinta, autacc, sidone, silen, rhonew, strhnz, lhsnz1, prevas,
                        keepaddingrupivcmffile, modifypivotinfocmffile, likeserv1, likeserv2, errmes);
  else
    classic_step::xqsim(caller, vqinc1::fmrhsc, use48, scaleq, rustp1, ssl, sbtdes.view(), ludecomposetranspose,
                        newtan, kstepa, npassa, newtcn, ksinta, autacc, sidone, silen, rhonew, strhnz, lhsnz1, prevas,
                        keepaddingrupivcmffile, modifypivotinfocmffile, likeserv1, likeserv2, errmes);
}

// Reports the matrix size, sorts the entries in place, looks for empty rows and columns and, with
// svef, writes the matrix. rowptr needs totrow + 1 entries and colptr totcol + 1. On return the
// entries are in column order with eqcoef, eqrow, eqcol and colptr in agreement; rowptr still
// describes the row order of the first sort and no longer fits them.
void xqoreq(std::int32_t eqsun, std::int32_t numcvc, FArrayView<const FixedText<15>, 1> cvcnam,
            FArrayView<const std::int32_t, 1> cvcncp, std::int32_t totrow, std::int32_t totcol, std::int32_t eqnz,
            std::int32_t mmnz, FArrayView<float, 1> eqcoef, FArrayView<std::int32_t, 1> eqrow,
            FArrayView<std::int32_t, 1> eqcol, bool svef, std::string_view prognv, std::int32_t,
            FArrayView<std::int32_t, 1> rowptr, std::int32_t dim2, FArrayView<std::int32_t, 1> colptr,
            std::string_view model, std::int32_t vers, std::string_view modid, bool& kpeqs, ErrorText& errmes) {
  if (svef) {
    if (equations_file_written) return stop("XQOREQ", "E-Equations file written twice", errmes);
    // Set before anything is written, so an attempt that fails later also counts as the one
    // permitted write.
    equations_file_written = true;
    say(" (Writing the Equations file.)");
  }
  say("\\\\nIn the coefficient matrix for all the equations");
  say(cat_text(" total number of rows is ", whole(totrow), ","));
  say(cat_text(" total number of columns is ", whole(totcol), ", and"));
  say(cat_text(" total number of nonzero entries is ", whole(eqnz), "."));
  // Rows, then columns: both index arrays valid afterwards, the entries in column order. The check of
  // empty rows and columns reads the column pointers, so it follows the sort (it prints, the sort does not).
  sort_and_renumber(totrow, eqnz, eqcoef, eqcol, rowptr, eqrow);
  // For entries (2,1), (1,2), (1,1) as (row, column), the first sort gives rows 1, 1, 2 with
  // rowptr 1, 3, 4; this one gives columns 1, 1, 2 with colptr 1, 3, 4. The row numbers rebuilt by
  // the first sort are carried along here, which is why they had to be valid again.
  sort_and_renumber(totcol, eqnz, eqcoef, eqrow, colptr, eqcol);
  bool rowne = false, rowaez = false, colne = false, colaez = false;
  // Sized for the larger of the two dimensions, so the same work array does for rows and for
  // columns.
  std::vector<std::int32_t> work(static_cast<std::size_t>(std::max(totrow, totcol) + 1), 0);
  lu_hooks::eqrcz2(totrow, totcol, "eqs", FArrayView<const float, 1>(eqcoef.data(), eqcoef.layout()),
                   FArrayView<const std::int32_t, 1>(eqrow.data(), eqrow.layout()),
                   FArrayView<const std::int32_t, 1>(colptr.data(), {FBounds{1, totcol + 1}}),
                   FArrayView<std::int32_t, 1>(work.data(), {FBounds{1, static_cast<std::int64_t>(work.size())}}), rowne,
                   rowaez, colne, colaez, errmes);
  if (svef) {
    // The spans cover the whole store of mmnz entries, while eqnz says how many are in use. dim2
    // is the length of the column pointers, hence dim2 - 1 for the column limit.
    wreq4(eqsun, kqbas1_variables::programeqfilewritetype.view(), model, vers, modid, numcvc, numcvc,
          TextArrayView(std::span<const FixedText<15>>(cvcnam.data(), static_cast<std::size_t>(numcvc))), cvcncp,
          totrow, mmnz, eqnz, std::span<const float>(eqcoef.data(), static_cast<std::size_t>(mmnz)),
          std::span<const std::int32_t>(eqrow.data(), static_cast<std::size_t>(mmnz)), dim2 - 1, totcol,
          std::span<const std::int32_t>(colptr.data(), static_cast<std::size_t>(totcol + 1)), errmes);
    kqiefn(0, eqsun, "Equations file is", errmes);
    // Set before the test for zero rows, so the file is marked to be kept even if the run stops
    // just below; the message there promises this to the user.
    kpeqs = true;
    if (rowne) {
      say("\\\\n %% Because all entries in one or more rows of the Equations file   are zero (see the earlier "
          "message to check which rows),");
      say("   this file cannot be used for simulations.\\\\n  However the Equations file will be kept to assist you "
          "in\\\\n   remedying this problem.");
      return stop("XQOREQ", "E-One row is zero", errmes, termination::user_err_id);
    }
  }
  // Comes after the second sort because it reads eqcol, which that sort has rebuilt. Types other
  // than 'n' and 'r' pass through without the check.
  if (xqbas1::homotypetocheck == 'n' || xqbas1::homotypetocheck == 'r')
    homotest::xqhomot(mmnz, eqnz, FArrayView<const float, 1>(eqcoef.data(), eqcoef.layout()),
                      FArrayView<const std::int32_t, 1>(eqrow.data(), eqrow.layout()),
                      FArrayView<const std::int32_t, 1>(eqcol.data(), eqcol.layout()), prognv, errmes);
}

// Works in three stages that depend on each other: xqobsz fills the object sizes ncp and neq,
// xqrcbf adds them up into bases and totals, and incpar compares the totals with the limits mmnrow
// and mmncol.
void xqpreq(std::int32_t numvc, FArrayView<const std::int32_t, 1> vcnind, FArrayView<const FixedText<1>, 1> vcpgch,
            FArrayView<std::int32_t, 1> ncp, FArrayView<const FixedText<1>, 1> vcstat, std::int32_t dvcstn,
            FArrayView<const std::int32_t, 1> vcstn, std::int32_t numeq, FArrayView<const std::int32_t, 1> eqnind,
            FArrayView<const FixedText<1>, 1> eqpgch, FArrayView<std::int32_t, 1> neq,
            FArrayView<const FixedText<1>, 1> eqstat, std::int32_t deqstn, FArrayView<const std::int32_t, 1> eqstn,
            std::int32_t mmnst, FArrayView<const std::int32_t, 1> ssz, std::int32_t mmncol, std::int32_t mmnrow,
            FArrayView<std::int32_t, 1> colbf, std::int32_t& totcol, FArrayView<std::int32_t, 1> rowbf,
            std::int32_t& totrow, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQPREQ");
  xqobsz(numvc, numvc, vcnind, dvcstn, vcstn, vcpgch, mmnst, ssz, ncp, errmes);
  xqobsz(numeq, numeq, eqnind, deqstn, eqstn, eqpgch, mmnst, ssz, neq, errmes);
  xqrcbf(numvc, FArrayView<const std::int32_t, 1>(ncp.data(), ncp.layout()), vcstat, numeq,
         FArrayView<const std::int32_t, 1>(neq.data(), neq.layout()), eqstat, colbf, rowbf, totcol, totrow, errmes);
  bool failed = false;
  incpar(totrow, mmnrow, "MMNROW", errmes);
  if (errmes(1) == 'E') {
    // Blanking the leading 'E' takes the error mark off the message, so MMNCOL can still be tested
    // and its result is not confused with this failure; the failed flag remembers it for the stop
    // below.
    errmes = cat_text(" ", errmes.view().substr(1));
    failed = true;
  }
  incpar(totcol, mmncol, "MMNCOL", errmes);
  if (errmes(1) == 'E') {
    errmes = cat_text(" ", errmes.view().substr(1));
    failed = true;
  }
  if (failed) {
    say("\\\\n %% At least one of the parameters MMNROW,MMNCOL has a value which is too small.");
    stop("XQPREQ", "E-At least one of MMNROW,MMNCOL is too small", errmes, termination::user_err_id);
  }
}

// Gives each condensed variable its first column and each condensed equation its first row, less
// one, so that component k of object i sits at base(i) + k.
void xqrcbf(std::int32_t numvc, FArrayView<const std::int32_t, 1> ncp, FArrayView<const FixedText<1>, 1> vcstat,
            std::int32_t numeq, FArrayView<const std::int32_t, 1> neq, FArrayView<const FixedText<1>, 1> eqstat,
            FArrayView<std::int32_t, 1> colbf, FArrayView<std::int32_t, 1> rowbf, std::int32_t& totcol,
            std::int32_t& totrow, ErrorText& errmes) {
  // Bases as running sums over the condensed objects; the total is the base past the last one.
  auto bases = [](std::int32_t n, FArrayView<const std::int32_t, 1> size, FArrayView<const FixedText<1>, 1> stat,
                  FArrayView<std::int32_t, 1> bf, bool& any) {
    // Sizes 3, 4, 2 with statuses c, b, c give bases 0, 3, 3 and a total of 5; component 2 of the
    // third object is number 5. An object that is not condensed gets the running sum too, but owns
    // no range there.
    std::int32_t at = 0;
    any = false;
    for (std::int32_t i = 1; i <= n; ++i) {
      bf(i) = at;
      if (stat(i)(1) == 'c') {
        at += size(i);
        // Records the status, not the size, so a condensed object of size 0 also counts as
        // present.
        any = true;
      }
    }
    return at;
  };
  bool anyv = false, anye = false;
  totcol = bases(numvc, ncp, vcstat, colbf, anyv);
  totrow = bases(numeq, neq, eqstat, rowbf, anye);
  // An empty condensed system has nothing to solve: as for a single object that is not condensed.
  if (!anyv) return stop("XQRCBF", "E-No vectors in condensed system", errmes);
  // The variables are tested first, so when both kinds are missing the message names the vectors.
  // Both totals have been set by then.
  if (!anye) return stop("XQRCBF", "E-No equations in condensed system", errmes);
}

// Prints the error term of each equation that exceeds nwtres, then the sum of absolute values, the
// norm and the largest term. It needs $del_Newton among the condensed variables to do so; newterr
// must hold totrow entries.
void xqrele(std::int32_t kstep, std::int32_t ksint, std::string_view newtan, std::int32_t totrow,
            std::int32_t numcvc, FArrayView<const FixedText<15>, 1> cvcnam, FArrayView<const std::int32_t, 1> cvcncp,
            FArrayView<const float, 1> newterr, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQRELE");
  bool found = false;
  std::int32_t pos = 0;
  gicfd("$del_Newton", numcvc, TextArrayView(std::span<const FixedText<15>>(cvcnam.data(), static_cast<std::size_t>(numcvc))),
        1, numcvc, found, pos, errmes);
  if (!found) {
    say(" Variable $del_newton not found.");
    return;
  }
  // A variable with more than one component ends the report without a message, unlike one that is
  // not found.
  if (cvcncp(pos) > 1) return;
  // The first condition that holds picks the heading, so a finished simulation takes precedence
  // over a Newton correction step, and that over the step and subinterval numbers.
  if (psimmod1::postsimjob)
    say("\\\\n Final Newton error terms (based on updated data).");
  else if (text_equal(newtan, "n"))
    say("\\\\n Newton error terms (as at the start of this Newton correction step).");
  else if (kstep == 1 && ksint == 1)
    say("\\\\n Newton error terms (based on initial data).");
  else if (kstep == 1)
    say("\\\\n Newton error terms (at the start of this subinterval).");
  else
    say("\\\\n Newton error terms (as at the start of this simulation step).");
  auto row_name = [&](std::int32_t i) {
    std::string name(256, ' ');
    std::int32_t len = 0;
    // kqeqn1 fills the blank buffer and sets the length. A negative length is taken as 0, and the
    // name is then cut to that length and trimmed.
    lu_hooks::kqeqn1(i, std::span<char>(name.data(), name.size()), len, errmes);
    return std::string(trim_right(std::string_view(name).substr(0, static_cast<std::size_t>(std::max(len, 0)))));
  };
  float sum = 0.0F, sumsq = 0.0F, largest = 0.0F;
  std::int32_t largest_row = 0;
  for (std::int32_t i = 1; i <= totrow; ++i) {
    const float v = newterr(i);
    if (std::fabs(v) > newtr::nwtres)
      kq_output::kq_to_out('t', 0, " Newton error = ", real(v), " in equation\\\\b ", row_name(i), ".");
    // Sums run over all rows, including those below the printing limit. Terms 3 and -4 give a sum
    // of 7, a norm of 5 and a largest size of 4 in row 2.
    sum += std::fabs(v);
    sumsq += v * v;
    // The strict comparison keeps the first of several equal terms.
    if (std::fabs(v) > largest) {
      largest = std::fabs(v);
      largest_row = i;
    }
  }
  kq_output::kq_to_out('t', 0, " Sum of absolute values of the del_Newton terms is ", real(sum),
                       ".\\\\n  The norm of this del_Newton terms vector is ", real(std::sqrt(sumsq)), ".");
  // largest_row stays 0 when all terms are zero or there are no rows, and the line is then left
  // out. The value is printed with its sign, -4 in the example above, not as the absolute value
  // used for the search.
  if (largest_row > 0)
    kq_output::kq_to_out('t', 0, " Largest $del_Newton term is in equation\\\\b ", row_name(largest_row),
                         ".\\\\n The $del_newton term in this is ", real(newterr(largest_row)), ".");
}
