// The matrix display driver: checks of the section, the effective dimensions, the walk through the
// submatrices in storage order, their header lines, page control and the calls of the printer.
#include "har/text/matrix_display.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/numbers/kq_intcheck.hpp"
#include "base/numbers/kq_sections.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_element_text.hpp"
#include "har/text/matrix_pages.hpp"
#include "har/text/text_common.hpp"

namespace {

using text_common::fatal;

// Shows a section of an array of up to 12 dimensions as a series of two-dimensional matrices. The
// first two dimensions with more than one position shown become rows and columns, and the
// remaining ones are looped over. For each combination the values are taken in place or copied to
// a work array, the header lines are rewritten, and wr2dmt prints the matrix. The copy finds its
// elements with the multipliers of kqcmultarr and the running offsets of kqcbpbase, checked
// against kqarrposi8. Header and footer counts are put back once the loop ends.
constexpr std::int32_t max_dims = 15;
constexpr std::int32_t max_shown = 12;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k - 1); }
std::string digits(std::int64_t v) { return std::to_string(v); }

// The view refers to the array's own storage, so the array must outlive it. Its index runs from 1
// to 15.
FArrayView<const std::int64_t, 1> view15(const std::array<std::int64_t, max_dims>& a) {
  return FArrayView<const std::int64_t, 1>(a.data(), {FBounds{1, max_dims}});
}

// The element-position string of the array's arguments (set names for 0, names or numbers else).
std::string element_string(std::int32_t actdim, std::span<const std::int32_t> setnoarray,
                           const std::array<std::int64_t, max_dims>& eln, std::int32_t mmnst, TextArrayView stnm,
                           TextArrayView stelst, FArrayView<const std::int64_t, 1> elad, std::int64_t mmel,
                           TextArrayView stel, ErrorText& errmes) {
  std::array<char, 512> buf;
  buf.fill(' ');
  std::int32_t l = 0;
  kqses3i8(actdim, ",", max_dims, setnoarray, eln, mmnst, stnm, stelst, elad, mmel, stel, buf, l, errmes);
  return std::string(buf.data(), static_cast<std::size_t>(std::clamp<std::int32_t>(l, 0, 512)));
}

}  // namespace

void kqcmultarr(std::int32_t acdim, std::span<const std::int64_t> dimarray, std::span<std::int64_t> multarray,
                ErrorText&) {
  // Each multiplier is the distance in storage between neighbours along that dimension, the first
  // varying fastest. Sizes 3,4,2 give 1,3,12; slots beyond acdim stay 1.
  std::fill(multarray.begin(), multarray.begin() + max_dims, 1);
  for (std::int32_t i = 2; i <= std::min(acdim, max_dims); ++i) multarray[at(i)] = multarray[at(i - 1)] * dimarray[at(i - 1)];
}

void kqcbpbase(std::int32_t thisdim, std::int32_t acdim, std::span<const std::int64_t> aposarray,
               std::span<const std::int64_t> multarray, std::span<std::int64_t> bigposbase, ErrorText&) {
  // Each entry builds on the one above it, so calls must run from the highest dimension down, and
  // the entry after acdim must be 0. With sizes 3,4,2 and position (2,3,2) the entries are 12,
  // then 18, then 19: the offset from 0 of element 20. A dimension out of range changes nothing.
  if (thisdim > acdim || thisdim < 1 || thisdim > max_dims) return;
  bigposbase[at(thisdim)] = bigposbase[at(thisdim + 1)] + (aposarray[at(thisdim)] - 1) * multarray[at(thisdim)];
}

void wrrimt(std::int32_t adim, std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray,
            bool usesinglearray, std::int64_t, std::span<const float> singlearray, bool usedoublearray, std::int64_t,
            std::span<const double> doublearray, bool useintarray, std::int64_t, std::span<const std::int32_t> intarray,
            std::span<const std::int64_t> hmtowritearray, std::span<std::int32_t> outfmt,
            std::span<std::int32_t> pgefmt, std::span<std::int32_t> cntfmt, std::span<std::int32_t> valfmt,
            std::int32_t mphead, std::int32_t mpfoot, std::int32_t mmhead, std::int32_t& nphead,
            std::int32_t& npfoot, std::int32_t& nmhead, TextArrayView phead, TextArrayView pfoot,
            TextArraySpan mhead, std::int32_t lout, FixedText<70>& result, bool& intflg, char& intres,
            bool fpfm, std::int32_t nemhst, bool usesei, std::string_view cname,
            std::span<const std::int32_t> setnoarray, std::span<const std::int64_t> eltnoarray, std::int32_t,
            std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad,
            std::int64_t mmel, TextArrayView stel, bool d1drow, ErrorText& errmes) {
  // ---- checks ----
  if (int(usesinglearray) + int(usedoublearray) + int(useintarray) != 1)
    return fatal("WRRIMT", "E-NHERE problem", errmes);
  // The checks cover all 15 slots, whatever adim says, so unused slots also need a start of at
  // least 1 and sizes that are not negative.
  for (std::int32_t m = 1; m <= max_dims; ++m) {
    if (dimarray[at(m)] < 0) return fatal("WRRIMT", "E-Expect DimArray to be at least 0", errmes);
    if (hmtowritearray[at(m)] < 0) return fatal("WRRIMT", "E-Expect HMToWRiteArray to be at least 0", errmes);
    if (stposarray[at(m)] < 1) {
      kq_output::kq_to_out('t', 0, "StposArray(", digits(m), ")=", digits(stposarray[at(m)]));
      return fatal("WRRIMT", "E-Expect StposArray to be at least 1", errmes);
    }
  }
  // Without a given dimension count, the last slot with more than one position shown or a start
  // beyond 1 decides: counts 5,1,3 give 3. If there is none, actdim is 0 and no header lines are
  // made.
  std::int32_t actdim = adim;
  if (adim < 1) {
    actdim = 0;
    for (std::int32_t m = 1; m <= max_dims; ++m)
      if (hmtowritearray[at(m)] > 1 || stposarray[at(m)] > 1) actdim = m;
  }
  const std::int32_t ndims = std::min(actdim, max_dims);
  for (std::int32_t m = 1; m <= ndims; ++m) {
    // Start 3 with 4 positions ends at 6, so the dimension must be at least 6.
    if (stposarray[at(m)] + hmtowritearray[at(m)] - 1 > dimarray[at(m)]) {
      kq_output::kq_to_out('t', 0, "HMToWriteArray(", digits(m), ")=", digits(hmtowritearray[at(m)]));
      kq_output::kq_to_out('t', 0, "StposArray=", digits(stposarray[at(m)]), ", DimArray=", digits(dimarray[at(m)]));
      return fatal("WRRIMT", "E-Endpos/DimArray problem", errmes);
    }
  }
  // An empty section is not an error: one message is written and the function returns before any
  // header count changes.
  for (std::int32_t m = 1; m <= ndims; ++m) {
    if (hmtowritearray[at(m)] == 0) {
      kq_output::kq_to_out_1('u', lout, "\\\\n\\\\n This array has a zero dimension and hence contains no data.\\\\n");
      return;
    }
  }
  // Element number 0 stands for the whole set, so zeros give the text naming the sets of the
  // array. It does not depend on the submatrix and is built once.
  std::array<std::int64_t, max_dims> zeros{};
  const std::string whole_sets =
      usesei ? element_string(ndims, setnoarray, zeros, mmnst, stnm, stelst, elad, mmel, stel, errmes) : "";
  // The counts on entry are kept for two uses: placing the header lines of each submatrix in the
  // same slots, and restoring the caller's counts at the end.
  const std::int32_t entry_nphead = nphead, entry_npfoot = npfoot, entry_nmhead = nmhead;
  const std::int32_t header_lines = actdim >= 1 ? (usesei ? 2 : 1) : 0;
  if (actdim >= 1) {
    if (mhead.len < 70) {
      result = "E-Matrix headers too short";
      return fatal("WRRIMT", result.view(), errmes);
    }
    // Room is checked before nmhead grows, so the lines written later at entry_nmhead + 1 and + 2
    // lie within mhead.
    if (nmhead + header_lines > mmhead) {
      result = "E-Too many matrix headers already defined";
      return fatal("WRRIMT", result.view(), errmes);
    }
    nmhead += header_lines;
    if (actdim > max_shown) return fatal("WRRIMT", "E-Not implemented for ACTDIM>12", errmes);
  }

  // ---- the effective dimensions: rows, columns, then the looping ones ----
  std::vector<std::int32_t> eff, start, count;
  // Counts 1,5,1,4,2 give eff 2,4,5: 5 rows, 4 columns, and a loop over dimension 5 with 2
  // submatrices. Dimensions showing a single position stay fixed at their start.
  for (std::int32_t m = 1; m <= ndims; ++m) {
    if (hmtowritearray[at(m)] <= 1) continue;
    std::int32_t s = 0, n = 0;
    kqi8toi4(stposarray[at(m)], s, errmes);
    kqi8toi4(hmtowritearray[at(m)], n, errmes);
    eff.push_back(m);
    start.push_back(s);
    count.push_back(n);
  }
  const auto neff = static_cast<std::int32_t>(eff.size());
  // With no effective dimension the section is a single value, shown as a 1 by 1 matrix.
  const std::int32_t rows = neff >= 1 ? count[0] : 1;
  const std::int32_t cols = neff >= 2 ? count[1] : 1;
  std::array<std::int64_t, max_dims> mult{}, pos{}, dims{};
  // The extra slot lets kqcbpbase read the entry above the highest dimension. It stays 0 because
  // entries beyond ndims are never written.
  std::array<std::int64_t, max_dims + 1> base{};
  kqcmultarr(ndims, dimarray, mult, errmes);
  std::copy(stposarray.begin(), stposarray.begin() + max_dims, pos.begin());
  std::copy(dimarray.begin(), dimarray.begin() + max_dims, dims.begin());
  // Only a complete array can be passed in place. Dimensions between rows and columns then have
  // size 1, so each submatrix is one unbroken run of storage in column order. Otherwise its values
  // must be gathered.
  bool whole = true;
  for (std::int32_t m = 1; m <= ndims; ++m)
    whole = whole && stposarray[at(m)] == 1 && hmtowritearray[at(m)] == dimarray[at(m)];
  const char type = usesinglearray ? 'r' : usedoublearray ? 'd' : 'i';
  // Only the vector of the type in use gets storage. It holds one submatrix and is filled again on
  // each pass.
  std::vector<float> work_r;
  std::vector<double> work_d;
  std::vector<std::int32_t> work_i;
  if (!whole) {
    const auto n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (type == 'r') work_r.resize(n);
    if (type == 'd') work_d.resize(n);
    if (type == 'i') work_i.resize(n);
  }
  // The matrix printer takes 4-byte set positions.
  std::vector<std::int32_t> elad4(static_cast<std::size_t>(std::max<std::int64_t>(elad.size(), 1)), 0);
  for (std::int64_t s = 1; s <= elad.size(); ++s) kqi8toi4(elad(s), elad4[static_cast<std::size_t>(s - 1)], errmes);
  std::int32_t mmel4 = 0;
  kqi8toi4(mmel, mmel4, errmes);
  const FArrayView<const std::int32_t, 1> elad4v(elad4.data(), {FBounds{1, static_cast<std::int64_t>(elad4.size())}});

  // A nonzero element number replaces the start position when labels are used, so the header
  // counts from that element.
  auto first_shown = [&](std::int32_t m) {
    return usesei && eltnoarray[at(m)] != 0 ? eltnoarray[at(m)] : stposarray[at(m)];
  };
  std::int64_t nsub = 1;
  for (std::int32_t l = 3; l <= neff; ++l) nsub *= count[at(l)];
  // Kept because pgefmt[3] is rewritten on each pass. A given 3 with four submatrices becomes 1,
  // 0, 0, 2; with one submatrix it stays 3. Another value is passed on unchanged each time.
  const std::int32_t given_page_action = pgefmt[3];
  std::vector<std::int32_t> loop(static_cast<std::size_t>(std::max(neff, 0)), 1);  // loop index of each effective dimension
  const float dummy_r = 0.0f;
  const double dummy_d = 0.0;
  const std::int32_t dummy_i = 0;

  for (std::int64_t isub = 1; isub <= nsub; ++isub) {
    // A looping dimension starting at 3 with loop index 2 stands at position 4. Rows and columns
    // go back to their starts, since the position computed next must be that of the submatrix's
    // first value.
    for (std::int32_t l = 3; l <= neff; ++l) pos[at(eff[at(l)])] = start[at(l)] + loop[at(l)] - 1;
    for (std::int32_t l = 1; l <= std::min(neff, 2); ++l) pos[at(eff[at(l)])] = start[at(l)];

    // The values of the submatrix: the array in place when shown whole, else a copy.
    std::int64_t first = 1;
    kqarrposi8(ndims, max_dims, view15(pos), view15(dims), first, errmes);
    if (!whole) {
      // The full chain of offsets is built once per submatrix. After that a step in a dimension
      // only needs the entries from that dimension down, because the higher ones do not depend on
      // it.
      for (std::int32_t d = ndims; d >= 1; --d) kqcbpbase(d, ndims, pos, mult, base, errmes);
      for (std::int32_t c = 1; c <= cols; ++c) {
        if (neff >= 2) {
          pos[at(eff[1])] = start[1] + c - 1;
          for (std::int32_t d = eff[1]; d >= 1; --d) kqcbpbase(d, ndims, pos, mult, base, errmes);
        }
        for (std::int32_t r = 1; r <= rows; ++r) {
          if (neff >= 1) {
            pos[at(eff[0])] = start[0] + r - 1;
            for (std::int32_t d = eff[0]; d >= 1; --d) kqcbpbase(d, ndims, pos, mult, base, errmes);
          }
          // base holds an offset from 0 and kqarrposi8 a position from 1. Both ways must agree
          // before the element is read, otherwise the run stops.
          const std::int64_t x = base[0] + 1;
          std::int64_t check = 0;
          kqarrposi8(ndims, max_dims, view15(pos), view15(dims), check, errmes);
          if (check != x) {
            kq_output::kq_to_out('t', 0, "ArrPos,X=", digits(check), " ", digits(x));
            return fatal("WRRIMT", "E-ArrPos/X error", errmes);
          }
          // The work array is filled column by column, as the printer's view expects: with 3 rows,
          // the first value of column 2 goes to index 3.
          const auto k = static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r - 1);
          const auto src = static_cast<std::size_t>(x - 1);
          if (type == 'r') work_r[k] = singlearray[src];
          if (type == 'd') work_d[k] = doublearray[src];
          if (type == 'i') work_i[k] = intarray[src];
        }
      }
      for (std::int32_t l = 1; l <= std::min(neff, 2); ++l) pos[at(eff[at(l)])] = start[at(l)];
    }

    // The matrix-header lines.
    if (header_lines > 0) {
      // The opening parenthesis is added by the lines that use this text. Rows and columns appear
      // as ranges, so first position 3 with 4 shown gives "3-6"; other dimensions appear as a
      // single number.
      std::string where;
      for (std::int32_t m = 1; m <= ndims; ++m) {
        const std::int64_t f = first_shown(m);
        const bool across = (neff >= 1 && m == eff[0]) || (neff >= 2 && m == eff[1]);
        if (m > 1) where += ", ";
        if (across) where += digits(f) + "-" + digits(f + hmtowritearray[at(m)] - 1);
        else where += digits(f + pos[at(m)] - stposarray[at(m)]);
      }
      where += ")";
      if (usesei) {
        std::array<std::int64_t, max_dims> part{};
        for (std::int32_t m = 1; m <= ndims; ++m) {
          // The looping dimensions start at the third entry of eff. The min keeps the iterator
          // inside the vector when there are fewer than two entries.
          const bool looping = std::find(eff.begin() + std::min(neff, 2), eff.end(), m) != eff.end();
          part[at(m)] = looping ? pos[at(m)] : eltnoarray[at(m)];
        }
        const std::string name(trim_right(cname));
        const std::string now = element_string(ndims, setnoarray, part, mmnst, stnm, stelst, elad, mmel, stel, errmes);
        // The slots are counted from entry_nmhead, so each submatrix overwrites the lines of the
        // one before instead of adding more.
        assign_text(mhead(entry_nmhead + 1), " Next submatrix contains numbers from " + name + now + " part, which are");
        assign_text(mhead(entry_nmhead + 2), "  positions (" + where + " of " + name + whole_sets + ".");
      } else {
        assign_text(mhead(entry_nmhead + 1), "Next submatrix contains numbers from (" + where);
      }
    }

    // Page control: a new page before the first submatrix, the page finished after the last.
    if (given_page_action == 3) pgefmt[3] = nsub == 1 ? 3 : isub == 1 ? 1 : isub == nsub ? 2 : 0;
    else pgefmt[3] = given_page_action;
    cntfmt[1] = neff >= 1 ? start[0] : 1;
    cntfmt[2] = neff >= 2 ? start[1] : 1;
    // A missing row or column dimension is passed as set 0 and element 0.
    std::int32_t stn1 = neff >= 1 ? setnoarray[at(eff[0])] : 0, stn2 = neff >= 2 ? setnoarray[at(eff[1])] : 0;
    std::int32_t eln1 = 0, eln2 = 0;
    if (neff >= 1) kqi8toi4(eltnoarray[at(eff[0])], eln1, errmes);
    if (neff >= 2) kqi8toi4(eltnoarray[at(eff[1])], eln2, errmes);
    std::int32_t n1 = rows, n2 = cols;
    // A single effective dimension can be shown as one row. Its values are the same run of storage
    // either way, so only the sizes, sets, elements and starting numbers change places; they must
    // do so together or the labels would belong to the wrong direction.
    if (d1drow && neff == 1) {
      std::swap(n1, n2);
      std::swap(stn1, stn2);
      std::swap(eln1, eln2);
      std::swap(cntfmt[1], cntfmt[2]);
    }
    const std::array<FBounds, 2> b{FBounds{1, n1}, FBounds{1, n2}};
    // The two types not in use still need a view, so each gets a 1 by 1 view of a dummy value,
    // with matching sizes of 1 below.
    const std::array<FBounds, 2> one{FBounds{1, 1}, FBounds{1, 1}};
    // Used only for the array in place: with sizes 3,4,2 the second submatrix starts at element
    // 13, offset 12. The work array always begins at its own start.
    const std::size_t off = static_cast<std::size_t>(first - 1);
    const FArrayView<const float, 2> rv =
        type != 'r' ? FArrayView<const float, 2>(&dummy_r, one)
                    : FArrayView<const float, 2>(whole ? singlearray.data() + off : work_r.data(), b);
    const FArrayView<const double, 2> dv =
        type != 'd' ? FArrayView<const double, 2>(&dummy_d, one)
                    : FArrayView<const double, 2>(whole ? doublearray.data() + off : work_d.data(), b);
    const FArrayView<const std::int32_t, 2> iv =
        type != 'i' ? FArrayView<const std::int32_t, 2>(&dummy_i, one)
                    : FArrayView<const std::int32_t, 2>(whole ? intarray.data() + off : work_i.data(), b);
    const std::int32_t rd1 = type == 'r' ? n1 : 1, rd2 = type == 'r' ? n2 : 1;
    const std::int32_t id1 = type == 'i' ? n1 : 1, id2 = type == 'i' ? n2 : 1;
    const std::int32_t dd1 = type == 'd' ? n1 : 1, dd2 = type == 'd' ? n2 : 1;
    // fpfm is passed on only with the first submatrix.
    wr2dmt(type, rv, iv, rd1, rd2, id1, id2, dd1, dd2, dv, n1, n2, 1, 1, outfmt, pgefmt, cntfmt, valfmt, mphead, mpfoot,
           mmhead, nphead, npfoot, nmhead, phead, pfoot, TextArrayView(mhead), lout, result, intflg, intres, fpfm && isub == 1,
           nemhst, usesei, stn1, stn2, eln1, eln2, mmnst, stelst, elad4v, mmel4, stel, errmes);
    if (is_error(errmes) || result(1) == 'E') {
      peret("WRRIMT");
      return;
    }
    // Leaving the loop here, rather than returning, still restores the counts below.
    if (intflg && intres == 'f') break;
    // The next combination of the looping dimensions, the lowest fastest.
    for (std::int32_t l = 3; l <= neff; ++l) {
      // This works like an odometer: with loop counts 2 and 3 the order is (1,1), (2,1), (1,2),
      // (2,2), (1,3), (2,3). An index that runs past its count goes back to 1 and the next one
      // advances.
      if (++loop[at(l)] <= count[at(l)]) break;
      loop[at(l)] = 1;
    }
  }
  // The header lines added here belong to this display only, so the caller gets its own counts
  // back and can call again without running out of slots.
  nphead = entry_nphead;
  npfoot = entry_npfoot;
  nmhead = entry_nmhead;
}
