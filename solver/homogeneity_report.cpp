// The homogeneity report files: names, opening, set information and the equation-check file.
#include "solver/homogeneity_report.hpp"

#include "solver/homogeneity_check.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "base/files/kq_filenames.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_suffix.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/kq_reports.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/m_str.hpp"
#include "har/any_version_headers.hpp"
#include "har/array_writers.hpp"
#include "har/creation_records.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/xqbas1.hpp"

namespace {

// A longer name becomes six characters from the start, "..", and four from the end, so
// "CONSUMPTION_TOT" gives "CONSUM.._TOT"; up to 12 characters are kept whole. Two long names that
// agree in those ten characters shorten to the same text.
std::string short_name(std::string_view name) {
  const std::string_view t = trim_right(name);
  if (t.size() <= 12) return std::string(t);
  return cat_text(t.substr(0, 6), "..", t.substr(t.size() - 4));
}

// Gives exactly n characters, by cutting or by adding blanks, for the fixed-width labels and
// names.
std::string padded(std::string_view text, std::size_t n) {
  std::string s(text.substr(0, std::min(text.size(), n)));
  s.resize(n, ' ');
  return s;
}

}  // namespace

// Translates the sets of one object from the program's tables into the per-dimension arrays a
// header needs. The output spans must hold dimoutputarrays entries and are filled from index 0,
// while the set tables count from 1.
void kqreinf(std::int32_t acdim, std::int32_t setstartpos, std::int32_t, FArrayView<const std::int32_t, 1> setnoarray,
             std::int32_t, FArrayView<const std::int32_t, 1> setsizearray, TextArrayView setnamearray,
             TextArrayView setelementstatusarray, FArrayView<const std::int32_t, 1> setelementaddressarray,
             std::int32_t dimoutputarrays, std::span<std::int64_t> hadimsizes, std::span<FixedText<12>> hasetnames,
             std::span<std::int32_t> hasetnumbers, std::span<char> haelementstatus,
             std::span<std::int32_t> haelementaddress, std::span<std::int32_t> haelementnumbers, ErrorText& errmes) {
  kq_callinfo::Frame frame("KQREINF");
  // Tested before anything is written, since the loop below would silently drop the dimensions
  // beyond dimoutputarrays.
  if (dimoutputarrays < acdim) {
    kq_output::kq_to_out('t', 0, cat_text("ACDIM=", decimal_text(acdim), ", DimOutputArrays=",
                                          decimal_text(dimoutputarrays)));
    errmes = "E-DimOutputArrays too small";
    termination::error_stop("KQREINF", errmes.view(), termination::prog_err_id);
    return;
  }
  for (std::int32_t j = 1; j <= dimoutputarrays; ++j) {
    const auto k = static_cast<std::size_t>(j - 1);
    if (j <= acdim) {
      // The set numbers of one object are consecutive in setnoarray: with setstartpos 7, the third
      // dimension reads entry 9.
      const std::int32_t s = setnoarray(setstartpos + j - 1);
      hadimsizes[k] = setsizearray(s);
      hasetnames[k] = setnamearray(s);
      hasetnumbers[k] = j;
      haelementstatus[k] = setelementstatusarray(s).empty() ? ' ' : setelementstatusarray(s)[0];
      haelementaddress[k] = setelementaddressarray(s);
    } else {
      // Unused dimensions get size 1, so the product of the sizes is still the number of values.
      hadimsizes[k] = 1;
      hasetnames[k] = "";
      hasetnumbers[k] = 0;
      haelementstatus[k] = 'u';
      haelementaddress[k] = 0;
    }
    haelementnumbers[k] = 0;
  }
}

namespace homogeneity_report {

// A NaN becomes nan_metric and an infinity the largest float with the same sign; finite values
// pass unchanged.
float report_value(float v) {
  if (std::isnan(v)) return nan_metric;
  return std::isinf(v) ? std::copysign(std::numeric_limits<float>::max(), v) : v;
}

// The stem comes from the solution file for a simulation check or when pgdsim is set, and from the
// command file otherwise. A stem "model" gives "model-nhomo-check.har" for the nominal equation
// check and "model-rhomo-sim.har" for the real simulation check.
std::string report_file_name(bool simulation_check, char homotype, ErrorText& errmes) {
  std::string stem;
  if (simulation_check || vqinc1::pgdsim) {
    std::array<char, 4> suffix{};
    std::int32_t lsuf = 0;
    kqsuf("sln", suffix, lsuf, errmes);
    std::string name(xqbas1::slnfil.view());
    kqomsf(name, trim_right(std::string_view(suffix.data(), suffix.size())), errmes);
    stem = trim_right(name);
  } else {
    std::string suffix(512, ' ');
    std::int32_t lsuf = 0;
    kqflsf(kqbas1_variables::cmdfil.view(), suffix, lsuf, errmes);
    std::string name(kqbas1_variables::cmdfil.view());
    if (!trim_right(suffix).empty()) kqomsf(name, trim_right(suffix), errmes);
    stem = trim_right(name);
  }
  std::string fname = cat_text(stem, homotype == 'r' ? "-rhomo-" : "-nhomo-", simulation_check ? "sim.har" : "check.har");
  if (fname.size() > 512) fname.resize(512);
  return fname;
}

// The returned unit belongs to the caller, which has to close the file and give the unit back, as
// write_equation_report does at its end.
std::int32_t open_report_file(const std::string& fname, std::string_view routine, ErrorText& errmes) {
  std::int32_t unit = 0;
  kquni2("new", unit, "outfil", errmes);
  bool ok = false;
  opflpn(unit, fname, "new", "header", ok, errmes);
  if (!ok) {
    errmes = "E-Could not open output HA file";
    termination::error_stop(routine, errmes.view(), termination::user_err_id);
  }
  return unit;
}

void list_unspecified_variables() {
  using namespace jqxqcom1;
  // Delays the heading until the first match, so nothing is printed when no variable qualifies,
  // not even the closing blank line.
  bool listed = false;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!(vcstat(v) == "b" || vcstat(v) == "c") || !(vcvpqtype(v) == "u")) continue;
    if (!listed) {
      kq_output::kq_to_out('t', 0, "");
      kq_output::kq_to_out('t', 0, cat_text(std::string(30, '-'), " Variables with unspecified VPQ Type ",
                                            std::string(30, '-'), "\\\\n"));
      listed = true;
    }
    kq_output::kq_to_out('t', 0, cat_text("    ", trim_right(vcnam(v).view())));
  }
  if (listed) kq_output::kq_to_out('t', 0, "");
}

// Splits the component name at the first parenthesis. The block name fills a 15-character column
// and the elements go last, where their length disturbs no other column; without a parenthesis the
// last column stays blank.
std::string summary_line(std::string_view text, float metric, std::int32_t nbad, std::int32_t size) {
  const std::size_t paren = text.find('(');
  const std::string_view part = paren == std::string_view::npos ? text : text.substr(0, paren);
  const std::string_view elements = paren == std::string_view::npos ? std::string_view() : text.substr(paren);
  const std::string m(trim_right(m_str::str_from_re(metric).view()));
  const std::string count = decimal_text(nbad), total = decimal_text(size);
  // A count of 3 is right-aligned in 10 characters before the slash and a total of 120
  // left-aligned in 10 after it. The width for the total grows with its digits, because padded
  // would cut them.
  return cat_text("    ", padded(part, 15), " | ", std::string(m.size() < 19 ? 19 - m.size() : 0, ' '), m, "|",
                  std::string(count.size() < 10 ? 10 - count.size() : 0, ' '), count, "/", padded(total, std::max<std::size_t>(10, total.size())),
                  "| ", trim_right(elements));
}

}  // namespace homogeneity_report

namespace homotest {

std::string shorteneqname(std::string_view name) { return short_name(name); }

// The spans must hold at least 15 entries, since the loop copies that many whatever numdims is.
// info is reset first, and its name, sets and arguments are filled in before
// workoutcoeffplusargsasstring is called with it.
void convoldbitstohaseteltinfo(std::string_view csname, std::int32_t numdims, std::span<const FixedText<12>> setnames,
                               std::span<const char> elementstatus, std::span<const std::int32_t> elementnumbers,
                               std::span<const std::int32_t> elementaddress, std::span<const std::string> stel,
                               kqbas1_procedures::tphasetandeltinfo& info, ErrorText& errmes) {
  kq_callinfo::Frame frame("ConvOldBitsToHASetEltInfo");
  kqbas1_procedures::inithasetandeltinfo(info, errmes);
  info.coeffdimknown = true;
  info.coeffdim = numdims;
  info.csname = csname;
  info.setinfoknown = true;
  for (std::size_t k = 0; k < 15; ++k) {
    info.setnames[k] = setnames[k].view();
    info.argstatus[k] = elementstatus[k];
    info.argelno[k] = elementnumbers[k];
    info.argelad[k] = elementaddress[k];
    info.argeltnames[k] = "";
  }
  std::string as(128, ' ');
  kqbas1_procedures::workoutcoeffplusargsasstring(info, as, errmes);
  info.coeffplusargsasstring = as;
  // The element names are packed end to end in cells of 12 characters, so name i starts at offset
  // 12 * (i - 1) and three names take 36 bytes.
  std::vector<char> packed;
  packed.reserve(stel.size() * 12);
  for (const std::string& s : stel) {
    const std::string p = padded(s, 12);
    packed.insert(packed.end(), p.begin(), p.end());
  }
  info.totalsizestel = static_cast<std::int64_t>(packed.size());
  info.numstringsinstel = static_cast<std::int64_t>(stel.size());
  info.lenstringsinstel = 12;
  // The move comes last because the total size above is taken from packed while it still holds the
  // names.
  info.stel = std::move(packed);
}

// Writes the creation record, the two variable lists, the block summary "0000" and then a numbered
// header for each condensed equation that has few enough arguments. The row arrays are read with
// the same running row offset that xqhomot uses.
void write_equation_report(char homotype, std::string_view prognv, const EquationCheckRows& rows, ErrorText& errmes) {
  using namespace jqxqcom1;
  const std::string fname = homogeneity_report::report_file_name(false, homotype, errmes);
  const std::int32_t unit = homogeneity_report::open_report_file(fname, "XQHOMOT", errmes);
  wrcref(unit, prognv, "header", errmes);
  // VPQT and CVPQ: name, a blank, the type letter.
  std::vector<FixedText<17>> all, cond;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    FixedText<17> s;
    s = cat_text(padded(vcnam(v).view(), 15), " ", vcvpqtype(v).view());
    all.push_back(s);
    if (vcstat(v) == "c") cond.push_back(s);
  }
  // xqhomot pairs variables with their component counts by the same status test, so a count that
  // differs from numcvc means the tables disagree.
  if (static_cast<std::int32_t>(cond.size()) != vqinc1::numcvc) {
    errmes = "E-KCVC/NUMCVC problem";
    termination::error_stop("XQHOMOT", errmes.view(), termination::prog_err_id);
    return;
  }
  const auto nall = static_cast<std::int32_t>(all.size()), ncond = static_cast<std::int32_t>(cond.size());
  putcv(unit, "VPQT", TextArrayView(std::span<const FixedText<17>>(all)), nall, 1, nall, 17,
        padded("VPQN (all var). v=Value, p=Price, q=Quantity, n=None, u=Unspecified", 70), errmes);
  putcv(unit, "CVPQ", TextArrayView(std::span<const FixedText<17>>(cond)), ncond, 1, ncond, 17,
        padded("VPQN (condensed var). v=Value,p=Price,q=Quantity,n=None,u=Unspecified", 70), errmes);
  // 0000: the block summary.
  const std::int32_t n = rows.n;
  {
    // The first index runs fastest: with n = 3, row 2 of column 4 lands at offset 3 * 3 + 1 = 10.
    // One element is kept when n is 0.
    std::vector<float> data(static_cast<std::size_t>(std::max(n * 5, 1)), 0.0F);
    for (std::int32_t i = 1; i <= n; ++i)
      for (std::int32_t c = 1; c <= 5; ++c)
        data[static_cast<std::size_t>((c - 1) * n + i - 1)] = homogeneity_report::report_value(rows.eqsummary(i, c));
    std::vector<std::string_view> stel;
    std::vector<std::string> names;
    // The padded copies are completed before views of them are taken, since a growing vector can
    // move its strings and leave views dangling.
    for (const std::string& s : rows.eqsummarystel) names.push_back(padded(s, 12));
    for (const std::string& s : names) stel.push_back(s);
    const std::array<std::string_view, 2> stname{"CondEqNames", "SummaryInfo"};
    const std::array<char, 2> stelst{'k', 'k'};
    // Both dimensions take their labels from one list: the block names start at position 1 and the
    // five column labels at n + 1.
    const std::array<std::int32_t, 2> elno{0, 0}, elad{1, n + 1};
    const std::array<std::int64_t, 7> dims{n, 5, 1, 1, 1, 1, 1}, starts{1, 1, 1, 1, 1, 1, 1};
    putheaders::put7re(unit, "0000", data, dims, starts, dims, true, true, 2, "EqSummary", true, 2, stname, stelst,
                       elno, elad, static_cast<std::int32_t>(stel.size()), stel,
                       padded("Summary across all condensed eq. First col=1 if all terms used", 70), true, errmes);
  }
  // One header per condensed equation.
  std::vector<std::string> stel;
  for (std::int32_t i = 1; i <= vqinc1::tpstel && i <= vqinc3::stel.size(); ++i)
    stel.emplace_back(vqinc3::stel(i).view());
  // Positions count from 1: after 200 copied set elements, "EqSum" stands at 201 and the other
  // three labels follow.
  const auto details_at = static_cast<std::int32_t>(stel.size()) + 1;
  for (const char* d : {"EqSum", "EqRatio", "SumABSTerms", "AllTerm1Not0"}) stel.emplace_back(d);
  std::int32_t count = 0, row0 = 0;
  for (std::int32_t e = 1; e <= numeq; ++e) {
    if (!(eqstat(e) == "c")) continue;
    // Counted before the test on arguments, so a skipped equation leaves a gap and the header
    // number still equals the equation's row in "0000".
    ++count;
    const std::int32_t nrow = neq(e), nind = eqnind(e);
    const std::int32_t first_row = row0 + 1;
    // Advanced before the continue below; otherwise a skipped equation would shift the rows read
    // for later ones.
    row0 += nrow;
    const std::string_view name = trim_right(eqnam(e).view());
    // The arrays below have room for 15 dimensions and "Details" takes one, which leaves 14 for
    // the equation's arguments.
    if (nind > 14) {
      kq_output::kq_to_out('t', 0, cat_text("Sorry, cannot write values for equation \"", name, "\" to HA file"));
      kq_output::kq_to_out('t', 0, cat_text("  since number of equation arguments is ", decimal_text(nind), "."));
      continue;
    }
    std::array<std::int64_t, 15> dims{};
    std::array<FixedText<12>, 15> setnames{};
    std::array<std::int32_t, 15> setnos{}, elad{}, elno{};
    std::array<char, 15> elst{};
    kqreinf(nind, eqstnp(e), static_cast<std::int32_t>(eqstn.size()), std::as_const(eqstn).view(), mmnst, std::as_const(ssz).view(),
            TextArrayView(stnam), TextArrayView(stelst), std::as_const(stadd).view(), 15, dims, setnames, setnos, elst, elad, elno,
            errmes);
    // d is the index just after the last argument. It is filled after kqreinf, which would
    // otherwise overwrite it with the values of an unused dimension.
    const auto d = static_cast<std::size_t>(nind);
    dims[d] = 4;
    setnames[d] = "Details";
    elst[d] = 'k';
    elad[d] = details_at;
    elno[d] = 0;
    // Zeros pad the number to four characters, so 7 gives "0007". Since count starts at 1, "0000"
    // stays reserved for the summary.
    std::string header = decimal_text(count);
    header = std::string(4 - std::min<std::size_t>(4, header.size()), '0') + header;
    bool notdone = false;
    // "Details" is the last dimension, so its four blocks of nrow values follow one another. With
    // nrow = 10 and r = 2, the sum is at offset 2, the ratio at 12, the absolute sum at 22 and the
    // tested flag at 32.
    std::vector<float> data(static_cast<std::size_t>(nrow) * 4, 0.0F);
    for (std::int32_t r = 0; r < nrow; ++r) {
      const std::int32_t row = first_row + r;
      const bool nd = rows.eqrownotdone(row);
      notdone = notdone || nd;
      const double s = rows.eqrowsum(row);
      const float a = rows.eqrowsumabsterms(row);
      data[static_cast<std::size_t>(r)] = homogeneity_report::report_value(static_cast<float>(s));
      // The ratio keeps its sign here, while the block summary holds an absolute value.
      data[static_cast<std::size_t>(nrow + r)] = homogeneity_report::report_value(calcratio(s, a));
      data[static_cast<std::size_t>(2 * nrow + r)] = homogeneity_report::report_value(a);
      data[static_cast<std::size_t>(3 * nrow + r)] = nd ? 0.0F : 1.0F;
    }
    // Cut as in short_name but joined with "@@", so a long name reads differently here from its
    // label in "0000".
    const std::string csname =
        name.size() <= 12 ? std::string(name) : cat_text(name.substr(0, 6), "@@", name.substr(name.size() - 4));
    const std::string lname =
        padded(cat_text(eqnam(e).view(), notdone ? " Some info not available here" : " All info available here"), 70);
    kqbas1_procedures::tphasetandeltinfo info;
    convoldbitstohaseteltinfo(csname, nind + 1, setnames, elst, elno, elad, stel, info, errmes);
    std::array<std::int64_t, 15> starts{};
    starts.fill(1);
    putv3haenossnc(unit, header, nind + 1, dims, true, static_cast<std::int64_t>(data.size()), data, false, 0, {},
                   false, 0, {}, false, 0, 0, 0, 0, true, false, starts, dims, true, info, lname, true, errmes, {});
  }
  // The file is closed before its unit number is given back; kqunit gets a copy because unit is
  // const.
  clnwhf(unit, "keep", errmes);
  std::int32_t released = unit;
  kqunit("end", released, errmes);
  kq_output::kq_to_out('t', 0, cat_text("\\\\n Equation row sum info written to Homogeneity Report file:\\\\n   ",
                                        trim_right(fname), "."));
}

}  // namespace homotest

namespace homocheck {

// Applies the same shortening as shorteneqname, so variable and equation labels follow one rule.
std::string shortenvarname(std::string_view name) { return short_name(name); }

}  // namespace homocheck
