// The results on the Solution file: subtotal, multi-step and cumulative columns of the retained
// endogenous components, grouped under dddC/dddL/dddS headers or as "4b" record sets.
#include "results/solution_results.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/fio/fio.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/file_counts.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/run/kqmachine.hpp"
#include "base/run/xqdebg.hpp"
#include "base/text/kq_complists.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/complist_records.hpp"
#include "cmf/complists.hpp"
#include "har/model_records_common.hpp"
#include "har/records_4b.hpp"
#include "har/typed_headers.hpp"
#include "results/array_views.hpp"
#include "runtime/services/value_reader.hpp"
#include "solver/subinterval_files.hpp"
#include "solver/subinterval_standins.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc5.hpp"
#include "tables/vqinc5_swap.hpp"
#include "tables/xqmemwf.hpp"

namespace {

constexpr std::string_view routine = "XQCMST";
// This is also the cut applied to descriptions read from the SBT file and the row width of the
// STDS header, so changing it changes what is written.
constexpr std::size_t desc_len = 77;  // subtotal descriptions

// Control can come back from the termination call, so callers write "return stop(...)" to leave
// before anything more is read or written.
void stop(std::string_view text, ErrorText& errmes, std::int32_t kind = termination::prog_err_id) {
  errmes = text;
  termination::error_stop(routine, errmes.view(), kind);
}

using results_views::ro;
using results_views::rw;

// One "4b" record of four blanks and a text (a subtotal's description).
void write_tagged_text(std::int32_t unit, std::string_view text, ErrorText& errmes) {
  records_4b::write_text_record(routine, unit, std::string(model_records::filpb) + std::string(text), errmes);
}
// The text after the tag of the next record, blank-padded or cut to len.
std::string read_tagged_text(std::int32_t unit, std::size_t len, ErrorText& errmes) {
  std::vector<std::byte> rec;
  std::string msg;
  const int ios = fio::read_record(unit, rec, &msg);
  if (ios != 0) records_4b::stop_read(routine, unit, ios, errmes);
  std::string s(len, ' ');
  // The first four bytes are the tag and are skipped. A record of 20 bytes read with len 77 gives
  // 16 characters and 61 blanks, and one of four bytes or fewer gives blanks only.
  if (rec.size() > 4) std::memcpy(s.data(), rec.data() + 4, std::min(len, rec.size() - 4));
  return s;
}

// The name of a group of subtotals first..last in the long names.
std::string group_name(std::int32_t first, std::int32_t last) {
  if (first == last) return "for subtotal number " + std::to_string(first);
  return "for subtotal numbers " + std::to_string(first) + " to " + std::to_string(last);
}
std::string cut70(std::string s) {
  if (s.size() > 70) s.resize(70);
  return s;
}
std::string group_header(std::int32_t g, char kind) {
  std::string h = std::to_string(g);
  // Pads to three digits: 7 with 'C' gives "007C". The inner min keeps the unsigned subtraction
  // from wrapping round for a number longer than three digits.
  h.insert(0, 3 - std::min<std::size_t>(h.size(), 3), '0');
  return h + kind;
}

}  // namespace

// The file is read forwards with no positioning: number, description, list length, counts, list.
// Calls must therefore start on a rewound unit and take n = 1, 2, 3 and so on; the check of the
// number finds a unit that is out of step.
void read_sbt_subtotal(std::int32_t sbtun, std::int32_t n, std::int32_t numcvc, std::span<std::int32_t> counts,
                       FArray<std::int32_t, 1>& list, std::string& description, std::int32_t& listlen,
                       ErrorText& errmes) {
  const std::span<char> tfilpb = model_records::tfilpb();
  tsteqi(subinterval_files::read_header(sbtun, routine, 1, errmes)[0], n, "E 2 450", errmes);
  description = read_tagged_text(sbtun, desc_len, errmes);
  listlen = subinterval_files::read_header(sbtun, routine, 1, errmes)[0];
  std::int32_t got = 0;
  // The size of counts is only the capacity, which may exceed numcvc because xqcmst sizes the
  // array for the backsolved variables too. The number actually read, got, must equal numcvc.
  rd1i1b(sbtun, static_cast<std::int32_t>(counts.size()), counts, 1, got, model_records::filpb, tfilpb, errmes);
  tsteqi(got, numcvc, "E 2 460", errmes);
  // The list grows to the length the file gives: no more entries than the file holds.
  if (!file_counts::FileCount("TSUBLI", listlen).held({routine, "SBT file", sbtun}, 4, errmes)) {
    // The length comes from the file, so it is checked at four bytes an entry before it sizes an
    // allocation. On refusal the caller sees a length of zero and the list is not touched.
    listlen = 0;
    return;
  }
  // The list grows but is not shrunk, so after a shorter subtotal it can be larger than listlen.
  // Users must take listlen, not the size of the list, as the number of valid entries.
  if (listlen > list.size()) list.allocate(listlen);
  rd1i1b(sbtun, static_cast<std::int32_t>(list.size()), std::span<std::int32_t>(list.data(), list.size()), 1, got,
         model_records::filpb, tfilpb, errmes);
  tsteqi(got, listlen, "E 2 470", errmes);
}

// Works through columns k = 1 to N + 1: the nsubto subtotals, the multi-step solutions that ssl
// selects, then the cumulative solution. Each column starts as a full solution vector and is
// packed to its T retained components. In the "4b" form a column is written as soon as it is
// ready; otherwise up to P subtotal columns are gathered and written together as one group of C, L
// and S headers.
void xqcmst(std::int32_t slnun, bool /*slnop*/, char ssl, bool /*autac0*/, std::int32_t /*nsint*/,
            std::int32_t numbvc, FArrayView<const std::int32_t, 1> bvcncp, std::int32_t xmcndr, std::int32_t numcvc,
            std::int32_t& totcumendogretained, bool sbtop, std::int32_t sbtun, bool ensop, std::int32_t ensun,
            FArrayView<const std::int32_t, 1> shcomp, ErrorText& errmes) {
  kq_callinfo::Frame frame(routine);
  using namespace vqinc5;
  std::int32_t mmrlr = 0;
  kqbnf1("mmrlr", mmrlr, errmes);
  const bool fourb = model_records::form_of(kqbas1_variables::programslfilewritetype.view()) == "4b";

  std::int32_t n_written = 0;
  // With nsubto = 2 and nmstsl = 3, 'n' gives 2 columns, 'l' gives 3 (the last multi-step solution
  // only) and 'a' gives 5. The cumulative solution is not counted here.
  if (ssl == 'n')
    n_written = nsubto;
  else if (ssl == 'l')
    n_written = nsubto + 1;
  else if (ssl == 'a')
    n_written = nsubto + nmstsl;
  else
    return stop(std::string("E-Unexpected SSL: ") + ssl, errmes);
  const std::int32_t N = n_written;

  if (nsubto > 0) {
    if (!ensop) return stop("E-Expect ENSOP to be true", errmes);
    // The end solutions are read in sequence from subtotal 1, so the unit must stand at its start
    // whatever was done with it before.
    kqrew(ensun, errmes);
  }

  // The cumulatively-retained endogenous components (CMND of the CND work file).
  const std::int32_t nv = std::max(numbvc, 1);
  // Sizes in this routine are raised to at least 1 so that an empty model part still gives the
  // readers and writers a real buffer.
  std::vector<std::int32_t> cndcmp(static_cast<std::size_t>(nv), 0);
  std::vector<std::int32_t> cndlst(static_cast<std::size_t>(std::max(tcnlst, 1)), 0);
  std::int32_t ncndlst = 0;
  {
    std::int32_t unit = 0;
    kquni2("new", unit, "CNDWKU", errmes);
    bool ok = false;
    opflpn(unit, xqmemwf::cndwkfil.trimmed(), "old", "unformatted", ok, errmes);
    if (!ok) return stop("E-Unable to open CND Work file", errmes, termination::user_err_id);
    // Brings in the retained components as a count for each variable plus a list of component
    // numbers. The list length must agree with tcnlst, which sized the buffer.
    rptrd(unit, "CMND", true, "4b", numbvc, bvcncp, rw(cndcmp), ncndlst, static_cast<std::int32_t>(cndlst.size()),
          "DCNDLST", rw(cndlst), errmes);
    if (ncndlst != tcnlst) return stop("TCNLST problem", errmes);
    clseq(unit, "keep", errmes);
    kqunit("end", unit, errmes);
  }

  // One flag per solution column: 1 for a retained component.
  std::vector<std::int32_t> flags(static_cast<std::size_t>(std::max(mbncol, 1)), 0);
  std::vector<std::int32_t> work(static_cast<std::size_t>(std::max(mmcomp, 1)), 0);
  std::int32_t ncols = 0, nret = 0;
  // Turns the counts and list from CMND into flags over the ncols solution columns, and counts the
  // retained ones in nret.
  sbset(numbvc, bvcncp, bvcncp, std::max(mmlist, 1), 0, FArrayView<const std::int32_t, 1>(), ro(cndcmp), ncndlst,
        ro(cndlst), mbncol, mmcomp, rw(flags), ncols, nret, rw(work), errmes);
  // The recount replaces the caller's value, and as T it fixes the length of every results column;
  // the packing below is checked against it.
  totcumendogretained = nret;
  const std::int32_t T = totcumendogretained;

  // Subtotals per group on a header array file.
  std::int32_t P = N > 0 ? (N - 1) / 999 + 1 : 1;
  // P is N / 999 rounded up: 999 subtotals give 1, 1000 give 2. That keeps the number of groups
  // within 999, so that it fits the three digits of the header names. The debug switch makes
  // groups of two where one would be enough.
  if (P == 1 && xqdebg::debg[172] != 0) P = 2;
  const std::int32_t ngroup_max = fourb ? 1 : P;

  // Both tables are stored column by column, one column for each subtotal of a group, with a
  // stride of max(T, 1) in results and nv in comps. The "4b" form needs one column, since each is
  // written before the next is built.
  std::vector<float> results(static_cast<std::size_t>(std::max(T, 1)) * static_cast<std::size_t>(ngroup_max), 0.0F);
  std::vector<std::int32_t> comps(static_cast<std::size_t>(nv) * static_cast<std::size_t>(ngroup_max), 0);
  std::vector<std::int32_t> glist;
  std::vector<FixedText<desc_len>> descs(static_cast<std::size_t>(std::max(N, 1)));
  std::vector<std::int32_t> listlens(static_cast<std::size_t>(std::max(N, 1)), 0);
  std::vector<float> vec(static_cast<std::size_t>(std::max(mbncol, 1)), 0.0F);
  // Large enough for either numbering, because the counts are read for the condensed variables and
  // then spread out in place to include the backsolved ones.
  std::vector<std::int32_t> counts(static_cast<std::size_t>(std::max({numbvc, numcvc, 1})), 0);
  sblist.allocate(std::max(mmlist, 1));
  const std::span<char> tfilpb = model_records::tfilpb();

  if (fourb && N > 0) {
    records_4b::write_text_record(routine, slnun, "STLS", errmes);
    subinterval_files::write_header(slnun, routine, {N}, errmes);
    subinterval_files::write_header(slnun, routine, {T}, errmes);
  }

  std::int32_t n = 0;       // running subtotal number
  std::int32_t group = 0;   // groups written
  bool sbt_rewound = false;
  std::int32_t k = 1;
  // The inner loop advances k. With N = 5 and P = 2 the passes take columns 1-2, 3-4 and 5, then
  // column 6, the cumulative solution, on its own. With N = 0 only that last pass is made.
  while (k <= N + 1) {
    const std::int32_t gsize = k <= N ? (fourb ? 1 : std::min(P, N - k + 1)) : 1;
    // On the cumulative pass n no longer moves, so first is N + 1 and the test after the inner
    // loop writes no group headers.
    const std::int32_t first = n + 1;
    glist.clear();
    for (std::int32_t col = 1; col <= gsize; ++col, ++k) {
      if (k <= N) ++n;
      // The solution vector of this column.
      if (k <= nsubto) {
        const std::vector<std::int32_t> got = subinterval_files::read_header(ensun, routine, 1, errmes);
        // The subtotal number stored before each vector must match the running number; this keeps
        // the ENS file in step with the SBT file, which is read separately below.
        if (got[0] != n) return stop("E-Unexepcted SubtNoRead (ENSUN)", errmes);
        std::int32_t nread = 0;
        r1r1bd(ensun, mbncol, "MBNCOL", std::span<float>(vec.data(), static_cast<std::size_t>(mbncol)), 1, nread,
               model_records::filpb, tfilpb, errmes);
        if (nread != tbcol) return stop("E-TBCOL problem after R1R1BD", errmes);
      } else if (k <= N) {
        // For 'a' the multi-step solutions follow the subtotals in order: with nsubto = 2, column
        // 3 is solution 1. For 'l' the single extra column is the last solution, nmstsl.
        const std::int32_t m = ssl == 'a' ? k - nsubto : nmstsl;
        readpartmstsol(1, m, mbncol, std::span<float>(vec.data(), static_cast<std::size_t>(mbncol)), errmes);
        if (is_error(errmes)) return;
      } else {
        std::copy(endsol.data(), endsol.data() + std::min<std::int64_t>(mbncol, endsol.size()), vec.begin());
      }
      // Pack the retained components.
      float* out = results.data() + static_cast<std::size_t>(fourb ? 0 : col - 1) * static_cast<std::size_t>(std::max(T, 1));
      std::int32_t copied = 0;
      for (std::int32_t c = 1; c <= ncols; ++c) {
        if (flags[static_cast<std::size_t>(c - 1)] != 1) continue;
        // The count goes on after the bound stops the copying, so a surplus of flags shows up in
        // the check against T instead of writing past the column.
        if (copied < std::max(T, 1) && (fourb ? copied < xmcndr : true)) out[copied] = vec[static_cast<std::size_t>(c - 1)];
        ++copied;
      }
      tsteqi(copied, T, "E 1 110", errmes);
      // Arithmetic problems let through as warnings can leave a NaN or an infinity in a solution: a
      // Solution file the run reports as written holds numbers only.
      if (const auto bad = std::find_if(out, out + T, [](float x) { return !std::isfinite(x); }); bad != out + T) {
        // The number reported is the place among the retained components, counted from 1, and not
        // the column in the full solution.
        kq_output::kq_to_out('t', 0, "\\\\n Component ", std::to_string(bad - out + 1), " of ",
                             k <= N ? cat_text("subtotal ", std::to_string(n)) : std::string("the cumulative solution"),
                             " to be written to the Solution file is ", nonfinite_word(static_cast<double>(*bad)), ".");
        return stop("E-Solution value is not a finite number", errmes, termination::user_err_id);
      }

      if (k <= N) {
        FixedText<desc_len> des;
        if (k <= nsubto) {
          if (!sbtop) return stop("E - Subtotal unit not open", errmes);
          // Rewound once, before subtotal 1; each later read carries on where the one before it
          // ended, so a second rewind would return to the first subtotal.
          if (!sbt_rewound) {
            kqrew(sbtun, errmes);
            sbt_rewound = true;
          }
          std::string text;
          read_sbt_subtotal(sbtun, n, numcvc, counts, sblist, text, tsubli, errmes);
          des = text;
        } else {
          // A multi-step solution has no records on the SBT file. Its description is made up here,
          // such as "Results from the 4-step solution", and its component list is built from all
          // the shocked components.
          const std::int32_t m = ssl == 'a' ? k - nsubto : nmstsl;
          des = "Results from the " + std::to_string(mstsl(m)) + "-step solution";
          // tshlst can exceed the present size, which was set from mmlist or by an earlier
          // subtotal, so room is made before eqptr fills the list.
          if (tshlst > sblist.size()) sblist.allocate(tshlst);
          eqptr(numcvc, shcomp, std::max(mmlist, 1), tshlst,
                FArrayView<const std::int32_t, 1>(shlst.data(), {FBounds{1, std::max<std::int64_t>(shlst.size(), 0)}}),
                rw(counts), tsubli, sblist.view(), errmes);
        }
        // Counts from the condensed to the condensed-and-backsolved numbering, in place.
        if (numcvc < numbvc) {
          // The condensed counts move to the top end of the array, and the loop then fills it from
          // the bottom, with zero for each backsolved variable. For counts 5, 7 and statuses c, b,
          // c the array becomes 5, 5, 7 and then 5, 0, 7. The ranges can overlap, hence the
          // backward copy; the write place does not overtake the read place while the "b"
          // variables number numbvc - numcvc.
          std::copy_backward(counts.begin(), counts.begin() + numcvc, counts.begin() + numbvc);
          std::int32_t from = numbvc - numcvc, to = 0;
          for (std::int32_t v = 1; v <= jqxqcom1::numvc; ++v) {
            if (jqxqcom1::vcstat(v) == "c")
              counts[static_cast<std::size_t>(to++)] = counts[static_cast<std::size_t>(from++)];
            else if (jqxqcom1::vcstat(v) == "b")
              counts[static_cast<std::size_t>(to++)] = 0;
          }
        }
        // Descriptions and list lengths are kept for all N subtotals, not just the current group,
        // because STDS and STNL are written once after the last column.
        descs[static_cast<std::size_t>(n - 1)] = des;
        listlens[static_cast<std::size_t>(n - 1)] = tsubli;
        if (fourb) {
          // The record set of a subtotal is its number, description, counts, list and results, in
          // that order. The cumulative solution has 0 in place of the subtotal number.
          subinterval_files::write_header(slnun, routine, {0, n}, errmes);
          write_tagged_text(slnun, des.view(), errmes);
          wr1i1b(slnun, nv, counts, 1, numbvc, mmrlr, model_records::filpb, errmes);
          wr1i1b(slnun, std::max<std::int32_t>(sblist.size(), 1), std::span<const std::int32_t>(sblist.data(), sblist.size()), 1,
                 tsubli, mmrlr, model_records::filpb, errmes);
          wr1r1b(slnun, std::max(T, 1), results, 1, T, mmrlr, model_records::filpb, errmes);
        } else {
          std::copy(counts.begin(), counts.begin() + numbvc,
                    comps.begin() + static_cast<std::ptrdiff_t>(col - 1) * nv);
          // The lists of a group are joined end to end, and the lengths in listlens separate them
          // again: with lengths 3 and 2 the second subtotal starts at entry 4.
          glist.insert(glist.end(), sblist.data(), sblist.data() + tsubli);
        }
        kq_output::kq_to_out('t', 0, "\\\\n Subtotal ", std::to_string(n), " written to Solution file.");
      } else {
        if (fourb) {
          records_4b::write_text_record(routine, slnun, "CUMS", errmes);
          subinterval_files::write_header(slnun, routine, {T}, errmes);
          subinterval_files::write_header(slnun, routine, {0, 0}, errmes);
          wr1r1b(slnun, std::max(T, 1), results, 1, T, mmrlr, model_records::filpb, errmes);
        } else {
          putrm(slnun, "CUMS", results, std::max(T, 1), 1, T, 1,
                "Cumulative solution (cum-retained endogenous components only)", errmes);
        }
        kq_output::kq_to_out('t', 0, "\\\\n (Final cumulative solution written to Solution file.)");
      }
    }
    // The group's headers.
    if (!fourb && first <= N) {
      const std::int32_t last = n;
      const std::int32_t cols = last - first + 1;
      ++group;
      // NS1A and STLS describe the whole file, so they go out once, ahead of the first group.
      if (group == 1) {
        const std::int32_t p = P;
        putiv(slnun, "NS1A", std::span<const std::int32_t>(&p, 1), 1, 1, 1, 1,
              "Number of subtotals in all dddS arrays (may be fewer in the last one)", errmes);
        const std::int32_t stls[2] = {N, T};
        putiv(slnun, "STLS", stls, 2, 1, 2, 1, "Number of subtotals and total number of cum-retained endog components",
              errmes);
      }
      const std::string name = group_name(first, last);
      // The tables are dimensioned for ngroup_max columns but only cols are written, since the
      // last group can be smaller.
      putim(slnun, group_header(group, 'C'), comps, nv, ngroup_max, numbvc, cols, cut70("COMP arrays " + name), errmes);
      const auto total_list = static_cast<std::int32_t>(glist.size());
      // total_list is taken before this, so an empty list still goes out with length zero; the
      // added entry only gives the writer a buffer that is not empty.
      if (glist.empty()) glist.push_back(0);
      putiv(slnun, group_header(group, 'L'), glist, static_cast<std::int32_t>(glist.size()), 1, total_list, 1,
            cut70("LIST arrays " + name), errmes);
      putrm(slnun, group_header(group, 'S'), results, std::max(T, 1), ngroup_max, T, cols,
            cut70("Results " + name + " (cum-retained endog comps only)"), errmes);
    }
  }

  if (!fourb && N > 0) {
    // Views the descriptions as one block of characters, which relies on each FixedText occupying
    // exactly desc_len bytes with nothing between them.
    putcv(slnun, "STDS", TextArrayView(descs.front().data(), desc_len, static_cast<std::int64_t>(descs.size())), N, 1,
          N, static_cast<std::int32_t>(desc_len), "Subtotal Descriptions", errmes);
    // With a single subtotal the length is already that of the one L header, so STNL is left out.
    if (N > 1)
      putiv(slnun, "STNL", listlens, N, 1, N, 1, "Number in LIST arrays for all subtotals", errmes);
  }
  if (N > 0) sblist = FArray<std::int32_t, 1>();
}

// Walks the variables in order and keeps in skip the offset of the current one's values. For marks
// y, n, y with 3, 4 and 2 components, component 2 of the third variable is at index 3 + 2 - 1 = 4.
void refuse_nonfinite_levels(std::int32_t numbvc, TextArrayView vclvc1, std::span<const std::int32_t> bvcncp,
                             std::int32_t tlval, std::span<const float> prelev, std::span<const float> pstlev,
                             ErrorText& errmes) {
  std::int32_t skip = 0;  // levels values of the variables before
  for (std::int32_t i = 1; i <= numbvc && skip < tlval; ++i) {
    // Variables without the mark have no values in the two arrays, so they must not advance skip.
    if (vclvc1(i)[0] != 'y') continue;
    const std::int32_t n = bvcncp[static_cast<std::size_t>(i - 1)];
    for (std::int32_t j = 1; j <= n && skip + j <= tlval; ++j) {
      const auto at = static_cast<std::size_t>(skip + j - 1);
      // Both values of a component are tested before the next component, so the pre-simulation one
      // is reported first if both are bad.
      for (const auto& [values, when] : {std::pair{prelev, "pre"}, std::pair{pstlev, "post"}}) {
        // An array shorter than tlval is passed over beyond its end rather than read.
        if (at >= values.size() || std::isfinite(values[at])) continue;
        // The message must still come out when the name table is shorter than the variable number,
        // so a substitute text is used then.
        const std::string_view name =
            i <= vqinc1::bvcnam.size() ? vqinc1::bvcnam(i).trimmed() : std::string_view("(not known)");
        kq_output::kq_to_out('t', 0, "\\\\n The ", when, "-simulation levels value of component ", std::to_string(j), " of '",
                             name, "' to be written to the Solution file is ", nonfinite_word(static_cast<double>(values[at])),
                             ".");
        errmes = "E-Solution value is not a finite number";
        termination::error_stop("WRLSL4", errmes.view(), termination::user_err_id);
        return;
      }
    }
    skip += n;
  }
}
