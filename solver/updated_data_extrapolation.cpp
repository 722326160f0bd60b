// The extrapolated updated data of a subinterval: per element the extrapolated value, the judgement
// of three results with the figures-agree codes over the subintervals, the UC8 file and the range test.
#include "solver/updated_data_extrapolation.hpp"

#include <algorithm>
#include <array>
#include <cfenv>
#include <string>
#include <vector>

#include "base/core/run_end.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/machine_facts.hpp"
#include "base/text/kq_words.hpp"
#include "base/text/m_str.hpp"
#include "cmf/run_records.hpp"
#include "har/any_version_headers.hpp"
#include "har/new_file_close.hpp"
#include "runtime/services/value_writer.hpp"
#include "solver/accuracy_summary.hpp"
#include "solver/extrapolation.hpp"
#include "solver/extrapolation_report.hpp"
#include "solver/range_tests.hpp"
#include "solver/value_copies.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/object_sizes.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"

namespace {

// The throw makes the noreturn promise hold even if the error stop comes back, so callers need no
// return after it. The run ends with code 4 for a program error and 1 for other types, such as a
// file that can't be opened.
[[noreturn]] void stop(std::string_view text, ErrorText& errmes, std::int32_t type = termination::prog_err_id) {
  errmes = text;
  termination::error_stop("XQEXTDAT", errmes.view(), type);
  throw RunEnd{type == termination::prog_err_id ? 4 : 1};
}

// Drops the blanks that pad fixed-length texts; a text of blanks alone becomes empty.
std::string trimmed(std::string_view s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

// getucxfilename fills a blank-padded buffer of 512 characters. Numbers 1 to 3 for kmstsl are the
// calculations, 4 is the file of extrapolated values.
std::string uc_name(std::int32_t kmstsl, std::int32_t ksint, ErrorText& errmes) {
  std::string name(512, ' ');
  xqbas1::getucxfilename(kmstsl, ksint, name, errmes);
  return trimmed(name);
}

// Pads to four digits: 7 becomes "0007", and 12345 stays as it is since the count of zeros is cut
// off at 0. The same header finds the coefficient in the UC5 to UC7 files and names its array in
// UC8.
std::string header_of(std::int32_t csno) {
  std::string h = std::to_string(csno);
  return std::string(4 - std::min<std::size_t>(h.size(), 4), '0') + h;
}

// Figures and codes are kept as the character 48 + n.
char coded(std::int32_t n) { return static_cast<char>('0' + n); }
std::int32_t decoded(char c) { return c - '0'; }

// Characters 1 and 2 hold the lowest figures count before and after this subinterval, characters 3
// and 4 the combined code before and after it. With machf 6, a first subinterval with 5 figures
// and code 2 gives "6522"; 3 figures in the second then make the first two characters "53". A code
// above 9 goes past the digits: 18 is kept as 'B'.
void update_agreement(FixedText<4>& cell, std::int32_t ksint, std::int32_t machf, std::int32_t code,
                      std::int32_t nfig) {
  std::string c(cell.view().substr(0, 4));
  if (ksint == 1) {
    c = {coded(machf), coded(nfig < 0 ? machf : nfig), coded(code), coded(code)};
  } else {
    const char old2 = c[1], old4 = c[3];
    c[0] = old2;
    // Coded characters sort like their numbers, so they are compared without decoding. A negative
    // nfig carries no count and leaves the lowest one standing.
    if (nfig >= 0) c[1] = std::min(old2, coded(nfig));
    c[2] = old4;
    c[3] = coded(combined_result_code(decoded(old4), code));
  }
  cell = c;
}

}  // namespace

// Works coefficient by coefficient: read the results of all calculations, extrapolate and judge
// each element, store the values in the model, write them to UC8, then test ranges. Element counts
// are gathered over all coefficients and reported once at the end.
void xqextdat(std::int32_t ksint, std::int32_t mmres, FArrayView<std::int32_t, 1> dsum, std::int32_t mmfig,
              FArrayView<std::int32_t, 1> dnpfig, bool autacc, char udrtst, double silen, float minsil, char minsfl,
              bool& rtsiok, bool& contsi, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQEXTDAT");
  using namespace jqxqcom1;
  // Set before the early return, so that a model without updated coefficients goes on to the next
  // subinterval.
  contsi = true;
  bool any = false;
  for (std::int32_t c = 1; c <= numcs; ++c) any = any || csiufm(c) == "y";
  if (!any) return;
  kqaprw("before calling subroutine XQEXTDAT", "", errmes);
  // The local counters and the views passed to the report are sized for 18 codes and 0 to 20
  // figures, so other limits can't be served.
  if (mmres != 18 || mmfig != 20) stop("E-LMMRES,LMMFIG problem", errmes);
  const std::int32_t machf = machine_facts::kqbnf1("machf");
  // Changes the shared value itself, so later users of reqf see the clamped figure too.
  vqinc1::reqf = std::clamp(vqinc1::reqf, 0, machf);
  // Nineteen slots let a result code 0 to 18 be the index itself; slot 0 is not passed on to dsum
  // or the report.
  std::array<std::int32_t, 19> minf{}, sum{};
  // Starts at the highest possible figures count, so that the first lower count replaces it.
  minf.fill(machf);
  sum.fill(0);
  tstlei(machf, mmfig, "E 1 861", errmes);
  for (std::int32_t k = 0; k <= 20; ++k) dnpfig(k) = 0;
  for (std::int32_t k = 1; k <= mmres; ++k) dsum(k) = 0;
  const std::int32_t nm = vqinc5::nmstsl;

  // The files of the calculations and of the extrapolated values.
  std::array<std::int32_t, 3> ucun{};
  // One file per calculation, and each must already exist. All stay open through the coefficient
  // loop and are closed after it.
  for (std::int32_t k = 1; k <= nm; ++k) {
    const std::string name = uc_name(k, ksint, errmes);
    kquni2("new", ucun[static_cast<std::size_t>(k - 1)], "UC5/6/7", errmes);
    bool ok = false;
    opflpn(ucun[static_cast<std::size_t>(k - 1)], name, "old", "header", ok, errmes);
    if (!ok) stop("E-Error opening UC5/6/7 file: " + name, errmes, termination::user_err_id);
  }
  std::int32_t uc8 = 0;
  {
    const std::string name = uc_name(4, ksint, errmes);
    kquni2("new", uc8, "UC8", errmes);
    bool ok = false;
    opflpn(uc8, name, "new", "header", ok, errmes);
    if (!ok) stop("E-Error opening UC8 file: " + name, errmes, termination::user_err_id);
  }

  // One buffer sized for the largest coefficient serves all of them; starting at 1 keeps it from
  // being empty.
  std::int64_t largest = 1;
  for (std::int32_t c = 1; c <= numcs; ++c)
    if (csiufm(c) == "y") {
      std::int64_t n = 0;
      xqcvsizi8("cs", c, n, errmes);
      largest = std::max(largest, n);
    }
  std::vector<double> work(static_cast<std::size_t>(largest * std::max(nm, 1)), 0.0);
  std::vector<float> single(static_cast<std::size_t>(largest), 0.0F);
  const FArrayView<const std::int32_t, 1> mstsl(vqinc5::mstsl.data(), {FBounds{1, 3}});
  const std::string method(vqinc1::method.view());
  // Agreement over subintervals is tracked with three results per element, and then if accuracy is
  // automatic or there is more than one subinterval.
  const bool codes = nm == 3 && (autacc || xqrun1::nsint > 1);
  // Runs on across coefficients and must not be reset between them: coefficients and elements come
  // in the same order in each subinterval, so a position in datnfga means the same element each
  // time.
  std::int64_t pos = 0;

  for (std::int32_t c = 1; c <= numcs; ++c) {
    if (csiufm(c) != "y") continue;
    const std::string header = header_of(c);
    const std::string label = trimmed(csnam(c).view());
    std::int64_t size = 0;
    xqcvsizi8("cs", c, size, errmes);
    std::array<std::int32_t, 15> sizes{};
    vqinc5::getsizesarray("cs", c, sizes, errmes);
    // The results lie one after another in blocks of this coefficient's size, not of the largest.
    // With size 5 and three calculations they fill 1 to 5, 6 to 10 and 11 to 15.
    for (std::int32_t k = 1; k <= nm; ++k) {
      std::string lname(70, ' ');
      grdvc(ucun[static_cast<std::size_t>(k - 1)], header, false, 1, {}, 1, true,
            static_cast<std::int64_t>(work.size()), work, (k - 1) * size + 1, sizes, false, lname, errmes);
    }
    for (std::int64_t i = 1; i <= size; ++i) {
      const auto at = [&](std::int32_t k) { return work[static_cast<std::size_t>((k - 1) * size + i - 1)]; };
      const double sol1 = at(1), sol2 = nm >= 2 ? at(2) : 0.0, sol3 = nm == 3 ? at(3) : 0.0;
      double ext = sol1;
      xqrex1(nm, mstsl, sol1, sol2, sol3, ext, errmes);
      // Overwrites the first result, which has been read into sol1 by now. When the loop ends the
      // first block holds the extrapolated values, and the later steps take them from there.
      work[static_cast<std::size_t>(i - 1)] = ext;
      std::int32_t code = 0, nfig = 0;
      if (nm == 3) {
        std::int32_t lnfig = 0;
        // The judgement sees the results in single precision, while the extrapolated value is
        // computed in double.
        xqtds(3, 3, mstsl, static_cast<float>(sol1), static_cast<float>(sol2), static_cast<float>(sol3), method,
              machf, vqinc1::reqf, code, nfig, ' ', lnfig, errmes);
        sum[static_cast<std::size_t>(code)] += 1;
        minf[static_cast<std::size_t>(code)] = std::min(minf[static_cast<std::size_t>(code)], nfig);
        // dnpfig starts at index 0, so a negative nfig has no slot and is left out.
        if (nfig >= 0) dnpfig(nfig) += 1;
        if (machine_facts::debg(84))
          kq_output::kq_to_out('t', 0, " Component number ", std::to_string(i), ": ", std::to_string(nfig),
                               " figures agree, code ", extrapolation_code_label(code), ".");
        if (codes) {
          ++pos;
          // Checked before each access, as the table is allocated elsewhere and may be absent or
          // shorter than the elements met here.
          if (!vqinc5::datnfga.allocated() || pos > vqinc5::datnfga.size())
            stop("E-DATNFGA too small", errmes);
          update_agreement(vqinc5::datnfga(pos), ksint, machf, code, nfig);
        }
      }
      // The flags are tested but not cleared here, so a line can also be due to an operation
      // before this element.
      if (machine_facts::debg(44) && std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID))
        kq_output::kq_to_out('t', 0, " Element ", std::to_string(i), " of ", label, ": values ",
                             m_str::str_from_re8(sol1).view(), ", ", m_str::str_from_re8(sol2).view(), ", ",
                             m_str::str_from_re8(sol3).view(), ", extrapolated ", m_str::str_from_re8(ext).view(),
                             ", figures ", std::to_string(nfig), ", code ", std::to_string(code));
      kqaprw("while extrapolating to find updated values", label, errmes);
    }
    // The extrapolated values are the coefficient's updated values from now on.
    xqvtcuv("uc", c, true, 1, {}, 1, size, work, 1, errmes);
    std::string lname = "Updated " + label + " end subint " + std::to_string(ksint);
    if (lname.size() > 70) lname.resize(70);
    // Gets no vector, just the coefficient number, so the copy into the updated values has to come
    // first for UC8 to receive the extrapolated ones.
    xqwcuvv("uc", c, "har", uc8, header, lname, false, true, errmes);
    // The range test takes single values, hence the narrowed copy.
    if (csvrp(c) != 0 && (udrtst == 'e' || udrtst == 'b' || udrtst == 'w')) {
      for (std::int64_t i = 1; i <= size; ++i)
        single[static_cast<std::size_t>(i - 1)] = static_cast<float>(work[static_cast<std::size_t>(i - 1)]);
      // Dimensions beyond the coefficient's own count as 1: a 4 by 3 coefficient gives 4, 3, 1, 1,
      // 1, 1, 1.
      std::array<std::int32_t, 7> extents{1, 1, 1, 1, 1, 1, 1};
      for (std::size_t d = 0; d < 7 && d < static_cast<std::size_t>(csnind(c)); ++d) extents[d] = sizes[d];
      bool go_on = true;
      xqcuv(c, 'e', extents, std::span<const float>(single.data(), static_cast<std::size_t>(size)), extents, silen,
            minsil, minsfl, rtsiok, go_on, errmes);
      // One failure is enough and a later success does not turn contsi back on. The loop still
      // goes on, so the UC8 file and the counts cover all updated coefficients.
      if (autacc && !go_on) contsi = false;
    }
  }

  // The agreement codes in use, for the overall data summary at the end of the run.
  if (codes) vqinc5::tdatnfga = static_cast<std::int32_t>(pos);

  // Debug switch 6 keeps the files of all calculations and the UC8 file; otherwise they go once
  // this subinterval is done.
  const std::string_view disposal = machine_facts::debg(6) ? "keep" : "delete";
  for (std::int32_t k = 1; k <= nm; ++k) {
    clseq(ucun[static_cast<std::size_t>(k - 1)], disposal, errmes);
    kqunit("end", ucun[static_cast<std::size_t>(k - 1)], errmes);
  }
  clnwhf(uc8, disposal, errmes);
  kqunit("end", uc8, errmes);

  // With fewer calculations no element was judged: dsum and dnpfig stay at the zeros set above and
  // there is nothing to report.
  if (nm == 3) {
    kq_output::kq_to_out('t', 0, "\\\\n NEXT SUMMARY IS FOR ALL UPDATED DATA\\\\n");
    for (std::int32_t k = 1; k <= 18; ++k) dsum(k) = sum[static_cast<std::size_t>(k)];
    FArray<FixedText<3>, 1> labels(18);
    // Skips slot 0, so that index 1 of the view is result code 1; the view of minf is shifted in
    // the same way.
    const FArrayView<const std::int32_t, 1> s(sum.data() + 1, {FBounds{1, 18}});
    const FArrayView<const std::int32_t, 1> mf(minf.data() + 1, {FBounds{1, 18}});
    const FArrayView<const std::int32_t, 1> np(dnpfig.data(), {FBounds{0, 20}});
    const FArrayView<const std::int32_t, 1> none;
    xqwexs('t', 0, machf, false, true, 18, s, mf, labels.view(), 20, np, false, none, ksint == 1, "od", errmes);
  }
  kqaprw("while updating coefficients in subroutine XQEXTDAT", "", errmes);
}
