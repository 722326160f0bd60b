// The coefficient-values files: top parts (version, sets and subsets, statements and coefficients),
// one values header per coefficient, the closing of the SLC, CVL and UDC files, and the averages of
// the AVC file.
#include "results/coefficient_files.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/files/kq_run_lock.hpp"
#include "base/files/kq_filenames.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/numbers/kq_arith.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"
#include "env/kqfile_dialogue.hpp"
#include "har/any_version_headers.hpp"
#include "har/header_meta.hpp"
#include "har/new_file_close.hpp"
#include "har/typed_headers.hpp"
#include "lu/solve_records.hpp"
#include "results/array_views.hpp"
#include "results/solution_records.hpp"
#include "runtime/runfiles/axt_readers.hpp"
#include "runtime/runfiles/run_file_records.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/set_element_info.hpp"
#include "runtime/services/value_writer.hpp"
#include "solver/complementarity/run_records.hpp"
#include "tables/argument_sets.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/object_sizes.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"

namespace {

using results_views::head;

// Stores the text in errmes first and then ends the run with that stored text, so errmes holds the
// same message that is reported. kind picks the class of error; without it the stop counts as a
// program error, and the failures to open a file pass the user error class instead.
void stop(std::string_view routine, std::string_view text, ErrorText& errmes,
          std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

// Pads with zeros on the left to four characters: 37 becomes "0037". The min keeps the unsigned
// subtraction from wrapping when the number has more than four digits; such a number is returned
// at its full length.
std::string four_digits(std::int32_t c) {
  std::string s = std::to_string(c);
  s.insert(0, 4 - std::min<std::size_t>(s.size(), 4), '0');
  return s;
}

// Header name of the updated values of coefficient c on the SLC file: a letter chosen by the
// thousands of c, then c mod 1000 in three digits.
std::string updated_header(std::int32_t c, ErrorText& errmes) {
  // The thousands of c pick the letter. For example 7 to 23 give A to Q and 24 gives T, while c
  // from 25000 on ends in the stop below.
  const std::int32_t k = c / 1000;
  char letter = ' ';
  if (k <= 6)
    letter = static_cast<char>('U' + k);
  else if (k <= 23)
    letter = static_cast<char>('A' + (k - 7));
  else if (k == 24)
    letter = 'T';
  else
    stop("XQWACV", "E-Not enough headers", errmes);
  // The remainder has at most three digits, so the subtraction in the padding cannot go below
  // zero. Traced: c = 1234 has k = 1, letter V and remainder 234, giving "V234"; c = 7005 gives
  // "A005".
  std::string s = std::to_string(c % 1000);
  s.insert(0, 3 - s.size(), '0');
  return letter + s;
}

// Limits s to n characters and leaves a shorter text as it is, without padding.
std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// The top part's integer and text columns (capacity dim, count n).
void ints(std::int32_t u, std::string_view h, const FArray<std::int32_t, 1>& a, std::int32_t n, std::string_view ln,
          ErrorText& e) {
  // Copies the first n entries. The clamp holds the copied range between nothing and the size of
  // the array, so a negative n or one beyond the capacity does not read outside it.
  std::vector<std::int32_t> v(a.data(), a.data() + std::clamp<std::int64_t>(n, 0, a.size()));
  // With no entries, one zero is added so that putiv gets real storage and a first dimension of 1;
  // the count passed is still n, here 0.
  if (v.empty()) v.push_back(0);
  putiv(u, h, v, static_cast<std::int32_t>(v.size()), 1, n, 1, ln, e);
}
// The text counterpart of ints, with the same clamp and the same single filler entry for an empty
// column. The text length L is taken from the array's type and passed on as the width, so the
// caller cannot give a wrong one. The span refers to the local copy v, which must live until putcv
// returns.
template <std::size_t L>
void texts(std::int32_t u, std::string_view h, const FArray<FixedText<L>, 1>& a, std::int32_t n, std::string_view ln,
           ErrorText& e) {
  std::vector<FixedText<L>> v(a.data(), a.data() + std::clamp<std::int64_t>(n, 0, a.size()));
  if (v.empty()) v.emplace_back();
  putcv(u, h, TextArrayView(std::span<const FixedText<L>>(v)), static_cast<std::int32_t>(v.size()), 1, n,
        static_cast<std::int32_t>(L), ln, e);
}

// Writes the number 6 as a one by one integer array. The long name says SLC for whichever file the
// top part goes to.
void write_version(std::int32_t u, ErrorText& e) {
  const std::int32_t six[1] = {6};
  putiv(u, "VRNO", six, 1, 1, 1, 1, "SLC version number", e);
}

// Writes the set and subset tables, one column per header: those of the sets have numst rows and
// those of the subsets mostly numss. The header names are what a reader looks up, so they must
// stay as they are.
void write_sets(std::int32_t u, ErrorText& e) {
  using namespace jqxqcom1;
  ints(u, "SZUB", stszub, numst, "SZUB", e);
  ints(u, "SSZ ", ssz, numst, "SSZ - set sizes", e);
  ints(u, "SIST", stist, numst, "STIST - intertemporal set start positions", e);
  texts(u, "STNM", stnam, numst, "STNM - set names", e);
  texts(u, "STTP", sttp, numst, "STTP - set types: i (intertemporal) or n (non-intertemporal)", e);
  texts(u, "STIM", stistm, numst, "STISTM - intertemporal set element stems", e);
  texts(u, "ELST", stelst, numst, "STELST", e);
  texts(u, "STLB", stlb, numst, "STLB", e);
  ints(u, "ELAD", stadd, numst, "ELAD", e);
  // Finds the last element position used by a set of status "k", which is how many element names
  // are written. A set of size 3 that starts at position 10 ends at 10 + 3 - 1 = 12. With no such
  // set nel stays 0 and the name columns are empty.
  std::int32_t nel = 0;
  for (std::int32_t s = 1; s <= numst; ++s)
    if (stelst(s) == "k") nel = std::max(nel, ssz(s) + stadd(s) - 1);
  texts(u, "STEL", vqinc3::stel, nel, "STEL - short set element names", e);
  texts(u, "LSTL", vqinc3::longstel, nel, "LongSTEL - long set element names", e);
  // The three subset map columns that follow must be written between setupssi4 and deallssi4,
  // which set up and release the arrays for them. SSMS has one row more than the number of
  // subsets.
  vqinc6::setupssi4(e);
  ints(u, "SSMP", vqinc6::ssmpi4, vqinc6::nssmpi4, "SSMAP", e);
  ints(u, "SSIO", ssiosi4, numss, "SSIOS", e);
  ints(u, "SSMS", ssmpsti4, numss + 1, "SSMPST", e);
  vqinc6::deallssi4(e);
  ints(u, "SSLS", ssltsn, numss, "SSLTSN", e);
  ints(u, "SSBS", ssbgsn, numss, "SSBGSN", e);
  texts(u, "STPS", stpostsim, numst, "STPOSTSIM", e);
  texts(u, "SSPS", sspostsim, numss, "SSPOSTSIM", e);
}

// Writes the statement and coefficient tables. Most coefficient columns stop at n, the last
// coefficient whose values may be on the file, but CSCL covers all numcs coefficients whatever n
// is.
void write_coefficient_info(std::int32_t u, std::int32_t n, ErrorText& e) {
  using namespace jqxqcom1;
  texts(u, "RDTX", rdtxor, numrd, "RDTXOR", e);
  texts(u, "RDLN", rdlnm, numrd, "RDLNM", e);
  const std::int32_t last[1] = {n};
  putiv(u, "LCNH", last, 1, 1, 1, 1, "Last coefficient number which may be here", e);
  texts(u, "CSNM", csnam, n, "CSNAM", e);
  ints(u, "CSNI", csnind, n, "CSNIND", e);
  // The argument sets of the coefficients lie one after another in csstn, so the argument counts
  // of coefficients 1 to n add up to the rows needed. Counts of 2, 0 and 1 give 3 rows.
  std::int32_t nargs = 0;
  for (std::int32_t c = 1; c <= n; ++c) nargs += csnind(c);
  ints(u, "CSSN", csstn, nargs, "CSSTN", e);
  texts(u, "CSLB", cslb, n, "CSLB", e);
  texts(u, "CSTP", cstp, n, "CSTP", e);
  ints(u, "CSMD", csmpdm, n, "CSMPDM", e);
  ints(u, "CSMC", csmpcd, n, "CSMPCD", e);
  texts(u, "CSPS", cspostsim, n, "CSPOSTSIM", e);
  texts(u, "IGPS", igpostsim, numig, "IGPOSTSIM", e);
  texts(u, "CSCL", cscalc, numcs, "CSCALC", e);
}

}  // namespace

bool coefficient_values_written(std::int32_t c) {
  using namespace jqxqcom1;
  // The values loop of xqwacv makes the same three tests in its own way: there a coefficient that
  // is calculated but has csow set stops the run instead of being skipped. Keep the two in step,
  // since xqwavc relies on this function to know which headers it can read.
  return !(cscalc(c) == "n") && !csow(c) && csisallocated(c);
}

void xqwacv(std::string_view stssact, std::int32_t /*cwkun*/, std::string_view acttp, std::int32_t udcun,
            std::string_view udcfil, std::int32_t avcun, std::int32_t kmstsl, std::int32_t /*axtun*/,
            std::int32_t numucs, std::int32_t /*mmr*/, std::int32_t /*mmc*/, std::int32_t /*mmrdr*/, bool echo1,
            bool fstpas, std::int32_t numcp, bool wrcvl, std::string_view /*cvlfil*/, bool slcasc, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWACV");
  using namespace jqxqcom1;
  // The four accepted values are tested before a unit is opened or written, so a wrong argument
  // leaves the files as they were.
  const bool s_all = text_equal(stssact, "all"), s_notstss = text_equal(stssact, "notstss"),
             s_juststss = text_equal(stssact, "juststss"), s_none = text_equal(stssact, "none");
  if (!s_all && !s_notstss && !s_juststss && !s_none)
    return stop("XQWACV", cat_text("E-Unexpected STSSACT:", stssact), errmes);
  // Three letters decide the kind of file, but "udctmp" also begins with "udc". It is therefore
  // tested first on six letters and excluded from the other four flags, so exactly one flag is
  // true after the check below.
  const std::string_view a3 = acttp.substr(0, std::min<std::size_t>(acttp.size(), 3));
  const bool udctmp = text_equal(acttp.substr(0, std::min<std::size_t>(acttp.size(), 6)), "udctmp");
  const bool slc = !udctmp && text_equal(a3, "slc"), top = !udctmp && text_equal(a3, "top"),
             udc = !udctmp && text_equal(a3, "udc"), avc = !udctmp && text_equal(a3, "avc");
  if (!udctmp && !slc && !top && !udc && !avc) return stop("XQWACV", cat_text("E-Unexpected ACTTP: ", acttp), errmes);

  // The unit.
  std::int32_t unit = 0;
  if (udctmp) {
    FixedText<512> name(udcfil);
    kqomsf(text_out(name), ".udc", errmes);
    // The calculation number is part of the suffix, so each multi-step calculation has a temporary
    // file of its own: kmstsl = 1 gives ".uc5" and kmstsl = 2 gives ".uc6".
    const std::string suffix = ".uc" + std::to_string(kmstsl + 4);
    kquni2("new", unit, "UDCTUN", errmes);
    FixedText<512> fname;
    bool ok = false;
    opflps(unit, "new", "header", name.trimmed(), suffix, text_out(fname), ok, errmes);
    if (!ok) return stop("XQWACV", "E-Could not open temporary UDC file", errmes, termination::user_err_id);
    kq_run_lock::note(fname.trimmed());  // read and removed by the extrapolation: a killed run leaves it to the next
    kq_output::kq_to_out('t', 0, "\\\\n (Writing Coefficient values to temporary UDC file.)\\\\n");
  } else if (udc) {
    unit = udcun;
    if (echo1) kq_output::kq_to_out('t', 0, "\\\\n (Writing post-simulation values of all Coefficients to UDC file.)\\\\n");
  } else if (avc) {
    unit = avcun;
  } else {
    // "slc" and "top" share the unit slcun. When no SLC file is open there, the unit is used for a
    // CVL file if wrcvl asks for one; otherwise there is nothing to write.
    if (!xqslc1::slcop) {
      if (!wrcvl) return;
      kqiefn(0, xqslc1::slcun, "CVL (Coefficient Values) file [for EQPROBE] is", errmes);
    }
    // While cpdoac is set, nothing goes to the SLC or CVL file; the UDC and AVC cases do not come
    // through here.
    if (cplog1::cpdoac) return;
    unit = xqslc1::slcun;
    if (slc && echo1) {
      if (!xqslc1::slcop)
        kq_output::kq_to_out('t', 0, "\\\\n (Writing the Coefficient Values (CVL) file.)");
      else if (s_juststss)
        kq_output::kq_to_out('t', 0, "\\\\n (Completing the Solution Coefficients (SLC) file.)");
      else
        kq_output::kq_to_out('t', 0, "\\\\n (Writing the Solution Coefficients (SLC) file.)");
    }
  }
  // The conditional covers the whole "or": all numcs coefficients are written for "slc" or when
  // slcasc is set, and the first numucs in the other cases.
  const std::int32_t N = slcasc || slc ? numcs : numucs;
  const std::string_view result_name = udc   ? "the UDC file"
                                       : avc ? "the AVC file"
                                       : xqslc1::slcop ? "the Solution Coefficients (SLC) file"
                                                       : "the CVL file";
  const bool on_slc = unit == xqslc1::slcun && (slc || top);
  // Values that are not finite numbers are refused only where the file is a result of the run: the
  // temporary UDC file and an SLC file the run deletes at its end ("slc file = no") are work files.
  const bool is_result = !udctmp && !(unit == xqslc1::slcun && xqslc1::slcop && xqslc2::delnewslc);

  {
    // quiet lasts until the end of this block, so its effect also ends on the early returns inside
    // it.
    axt_read::EchoOff quiet;
    // "all" writes version, sets and coefficient information in this order, "notstss" leaves out
    // the sets, and "juststss" writes the sets alone. A "notstss" call and a "juststss" call
    // together thus give one full top part.
    if (!s_none && !udctmp) {
      if (!s_juststss) write_version(unit, errmes);
      if (!s_notstss) write_sets(unit, errmes);
      if (!s_juststss) write_coefficient_info(unit, N, errmes);
    }
    // A "top" call ends here, before the closing steps, so the file stays open for the calls that
    // add values.
    if (top) return;
    // In pass 1 the AVC file gets its top part here and no values; xqwavc adds the averages later.
    if (avc && psimmod1::postsimpass1) return;
    const bool values = !(s_juststss && !psimmod1::postsimpass3);
    if (values) {
      // In pass 1 the values go to the same SLC file as those from before the simulation, so they
      // need other header names. Coefficient 12 has "0012" for the first values and "U012" for the
      // updated ones.
      const bool updated = psimmod1::postsimpass1 && on_slc;
      for (std::int32_t c = 1; c <= N; ++c) {
        const bool post = cspostsim(c) == "y";
        // The first pass, pass 1 and the temporary UDC file take the ordinary coefficients, and
        // pass 3 takes the post-simulation ones. In a call outside these cases both kinds are
        // written.
        if (fstpas || psimmod1::postsimpass1 || udctmp) {
          if (post) continue;
        } else if (psimmod1::postsimpass3) {
          if (!post) continue;
        }
        if (cscalc(c) == "n") continue;
        if (csow(c)) return stop("XQWACV", "E-CSCALC,CSOW mismatch", errmes);
        if (!csisallocated(c)) continue;
        const std::string header = updated ? updated_header(c, errmes) : four_digits(c);
        std::string base;
        if (updated)
          base = std::string(trim_right("[Updated] " + csnam(c).str()));
        else if (post)
          base = std::string(csnam(c).trimmed()) + " [Postsim]";
        else
          base = std::string(csnam(c).trimmed());
        // The long name is coefficient name, blank and label, cut to the 70 characters that xqwavc
        // also uses for its long names.
        const std::string lname = cut(base + " " + cslb(c).str(), 70);
        // Integer coefficients with at most two arguments are written as integers; those with more
        // arguments, and all real ones, are written as reals.
        const bool writereal = !(cstp(c) == "i" && csnind(c) <= 2);
        if (is_result)
          refuse_nonfinite_result("XQWACV", c, false, result_name,
                                  "E-Coefficient value to be written is not a finite number", errmes);
        xqwcuvv("cs", c, "har", unit, header, lname, false, writereal, errmes);
      }
    }
  }

  // Closing.
  if (!psimmod1::postsimpass3) {
    // Outside pass 3 the temporary UDC file is finished after this single call, so it is closed
    // and its unit number given back for later use.
    if (udctmp) {
      clnwhf(unit, "keep", errmes);
      kqunit("end", unit, errmes);
      return;
    }
    // The CVL file is likewise closed at once. The return skips the steps below, so slcop and
    // kpslc keep their values.
    if (wrcvl) {
      kqfnrp("cvl file", xqslc1::slcun, errmes);
      clnwhf(xqslc1::slcun, "keep", errmes);
      kqunit("end", xqslc1::slcun, errmes);
      return;
    }
  }
  // When the model has complementarities the SLC file is not closed here and remains open after
  // this call.
  if (unit == xqslc1::slcun && (slc || top) && numcp == 0) {
    if (fstpas && !psimmod1::dopostsimpass1) xqslc1::kpslc = true;
    // The file is closed in the last pass that adds to it: pass 3, or pass 1 when no pass 3 is to
    // come. With both passes due, pass 1 leaves it open and pass 3 closes it.
    const bool close = psimmod1::postsimpass3 || (psimmod1::postsimpass1 && !psimmod1::dopostsimpass3);
    if (close) {
      if (xqslc2::delnewslc) {
        kq_output::kq_to_out('t', 0, "Closing and deleting new SLC file");
        clnwhf(xqslc1::slcun, "delete", errmes);
      } else {
        kqfnrp("SLC file", xqslc1::slcun, errmes);
        clnwhf(xqslc1::slcun, "keep", errmes);
        xqslc1::kpslc = true;
      }
      // From here on slcop tells later calls that slcun no longer holds an SLC file; an "slc" call
      // then returns early unless a CVL file is wanted.
      xqslc1::slcop = false;
    }
  }
  // The UDC file follows the same last-pass rule. Its unit number came from the caller and is not
  // given back here.
  if (udc && (psimmod1::postsimpass3 || (psimmod1::postsimpass1 && !psimmod1::dopostsimpass3))) {
    kqfnrp("UDC file", udcun, errmes);
    clnwhf(udcun, "keep", errmes);
  }
}

void xqwavc(std::string_view udcfil, std::int32_t avcun, std::string_view slcfil, std::int32_t /*dmstsl*/,
            std::int32_t /*nmstsl*/, const std::int32_t* /*mstsl*/, std::string_view /*method*/,
            std::int32_t /*reqf*/, std::int32_t numucs, std::int32_t /*mmres*/, std::int32_t /*mmfig*/,
            std::int32_t /*mmdebg*/, const std::int32_t* /*debg*/, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQWAVC");
  using namespace jqxqcom1;
  // An arithmetic problem is noted here and acted on after the loop, so that the three files are
  // closed and the units given back before the run stops.
  bool fatal = false;
  {
    axt_read::EchoOff quiet;
    // Done before the work starts, so that a problem left from earlier is reported as such and not
    // put down to one of the coefficients below.
    kqaprw("before calling subroutine XQWAVC", "", errmes);
    std::int32_t slc = 0, udc = 0;
    kquni2("new", slc, "TMPUN1", errmes);
    kquni2("new", udc, "TMPUN2", errmes);
    kq_output::kq_to_out('t', 0, "\\\\n (Writing Average values of all Coefficients to AVC file.)\\\\n");
    bool ok = false;
    // Both files are opened as existing ones, so they must have been written and closed before
    // this call.
    opflpn(slc, trim_right(slcfil), "old", "header", ok, errmes);
    if (!ok) return stop("XQWAVC", "E-Unable to reopen SLC file", errmes, termination::user_err_id);
    opflpn(udc, trim_right(udcfil), "old", "header", ok, errmes);
    if (!ok) return stop("XQWAVC", "E-Unable to reopen UDC file", errmes, termination::user_err_id);
    for (std::int32_t c = 1; c <= numucs; ++c) {
      // Only the coefficients whose values the SLC and UDC files hold.
      if (csow(c) || cspostsim(c) == "y" || !coefficient_values_written(c)) continue;
      std::int64_t n = 0;
      xqcvsizi8("cs", c, n, errmes);
      // A coefficient over an empty set has size 0; one place is still kept for each file so that
      // the buffers are not empty.
      n = std::max<std::int64_t>(n, 1);
      const bool real = cstp(c) == "r";
      if (!real && !(cstp(c) == "i")) return stop("XQWAVC", cat_text("E-Unexpected CSTP: ", cstp(c).view()), errmes);
      // One buffer holds both sets of values: with n = 6, places 0 to 5 are for the SLC file and 6
      // to 11 for the UDC file. The buffer of the type not in use has a single filler entry.
      std::vector<float> r(real ? static_cast<std::size_t>(2 * n) : 1, 0.0F);
      std::vector<std::int32_t> iv(real ? 1 : static_cast<std::size_t>(2 * n), 0);
      std::array<std::int64_t, 15> dims{}, starts{};
      // Dimensions beyond the coefficient's own arguments stay 1, so the fifteen dimensions still
      // multiply to the number of values.
      dims.fill(1);
      starts.fill(1);
      std::int32_t nind = 0;
      std::array<std::int32_t, 15> sets{};
      vqinc5::getfullargsetno("cs", c, nind, sets, errmes);
      for (std::int32_t k = 0; k < nind && k < 15; ++k) dims[static_cast<std::size_t>(k)] = ssz(sets[static_cast<std::size_t>(k)]);
      // Both files are read under the four-digit name, which on the SLC file holds the values from
      // before the simulation. The updated values there have a letter in front and are not read.
      const std::string header = four_digits(c);
      for (std::int32_t which = 0; which < 2; ++which) {
        FixedText<70> lname;
        std::int32_t ndim = 0;
        kqbas1_procedures::tphasetandeltinfo se;
        kqbas1_procedures::tphabasicinfo bi;
        // The start position counts from 1: the SLC values go to 1 and the UDC values to n + 1,
        // which is 7 for n = 6.
        const std::int64_t at = 1 + which * n;
        getv3hace(which == 0 ? slc : udc, header, dims, real, static_cast<std::int64_t>(r.size()), r, at, false, 0, {},
                  1, !real, static_cast<std::int64_t>(iv.size()), iv, at, false, 0, 1, 1, 1, 1, starts, dims, false,
                  text_out(lname), ndim, false, se, bi, errmes, {});
      }
      // The sum is formed in double precision, so two large single-precision values do not
      // overflow before the halving. Values 2 and 4 give 3, stored over the SLC value. Integer
      // values are not averaged: the first n, from the SLC file, are what is written.
      if (real) {
        for (std::int64_t i = 0; i < n; ++i)
          r[static_cast<std::size_t>(i)] = static_cast<float>((static_cast<double>(r[static_cast<std::size_t>(i)]) +
                                                               static_cast<double>(r[static_cast<std::size_t>(i + n)])) /
                                                              2.0);
      }
      kqbas1_procedures::tphasetandeltinfo info;
      const std::array<std::int32_t, 15> none{};
      xqhasecv("cs", c, false, none, none, info, errmes);
      FixedText<70> lname = csnam(c).str() + "  (Average values)";
      // A coefficient without arguments is written with one dimension of size 1, hence the max.
      putv3haenossnc(avcun, header, std::max(nind, 1), dims, real, n, r, false, 0, {}, !real, n, iv, false, 0, 0, 0, 0,
                     real, false, starts, dims, true, info, lname.view(), false, errmes, {});
      // Checked after each coefficient so that the message can name it. The loop goes on after a
      // hit, so further coefficients with problems are named as well before the stop.
      bool found = false;
      kqapw2(" The problem occurred while extrapolating",
             "\\\\n  to find updated values of coefficient \"" + csnam(c).trim_str() + "\".", false, found, errmes);
      if (found) fatal = true;
    }
    kqfnrp("AVC file", avcun, errmes);
    clnwhf(avcun, "keep", errmes);
    // The SLC and UDC files were only read here, so they are closed and kept, and the two units
    // taken at the start are given back.
    clseq(slc, "keep", errmes);
    clseq(udc, "keep", errmes);
    kqunit("end", slc, errmes);
    kqunit("end", udc, errmes);
  }
  if (fatal) return stop("XQWAVC", "E-Arithmetic problem encountered during routine XQWAVC", errmes);
  kqaprw("while updating coefficients in subroutine XQWAVC", "", errmes);
}
