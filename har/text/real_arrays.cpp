// rwr7tx: real arrays of up to seven dimensions between memory and text data files, through the
// caller's work vector; sizes and counts are formed in 8 bytes before any value moves.
#include "har/text/real_arrays.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/files/kq_units.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/m_str.hpp"
#include "har/rprwhsv3.hpp"
#include "har/text/array_reader.hpp"
#include "har/text/hmd_writer.hpp"
#include "har/text/order_prompt.hpp"
#include "har/text/text_common.hpp"

namespace {

using text_common::fatal;

// Moves a single-precision array between storage and a unit by way of vect, which holds the values
// packed from vectst on, first index fastest. txphmd settles sizes, shape and whether values are
// to be written; then the room in vect and the bounds of the section are checked. A write copies
// the section into vect and lets Writer print it as a series of matrices; a read fills vect
// through r7rvtx and copies it out after success. Writer keeps state between its steps, so its
// setup and headers must run before the lines that use them.
constexpr std::int32_t max_dims = 15;
constexpr std::int32_t ranks = 7;

// Turns a position counted from 1 into a container index; k must be at least 1, because 0 would
// wrap to a huge size_t.
std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// Calls f(k, p) for the k-th value (1-based, storage order) of the section at position p of arr.
template <typename F>
void each_in_section(std::span<const std::int32_t> d, std::span<const std::int32_t> s,
                     std::span<const std::int32_t> n, std::int64_t ntot, F f) {
  // idx works as an odometer that starts at the section's first corner and turns its first wheel
  // fastest. ntot must be the product of n; with ntot 0, f is not called.
  std::array<std::int64_t, ranks> idx;
  for (std::int32_t k = 0; k < ranks; ++k) idx[static_cast<std::size_t>(k)] = s[static_cast<std::size_t>(k)];
  for (std::int64_t k = 1; k <= ntot; ++k) {
    if (k > 1) {
      std::size_t r = 0;
      // A wheel at its last position returns to its start and carries into the next one. The
      // seventh is not tested, which keeps r in range; ntot ends the loop before that wheel could
      // overrun.
      while (r + 1 < ranks && idx[r] == std::int64_t{s[r]} + n[r] - 1) {
        idx[r] = s[r];
        ++r;
      }
      ++idx[r];
    }
    // Storage position by Horner's scheme, last dimension first. With d = 4x3, s = (2,1) and n =
    // 2x2, the third value is at (2,2): 1*4 + 1 = 5, so p is 6.
    std::int64_t p = 0;
    for (std::size_t r = ranks; r-- > 0;) p = p * d[r] + (idx[r] - 1);
    f(k, p + 1);
  }
}

// Prints the packed vector matrix by matrix. rqmap gives the argument behind each printed
// dimension, counted from 1, and that number indexes orst, stn and meln directly; their slot 0 is
// unused, while rqsz and rqmap count from 0. rwr7tx fills the members up to errmes by position, so
// their order must match its list.
struct Writer {
  std::int32_t actun;
  bool fixdim, ssel, ssnel, addlab, usesei;
  std::string_view opt;
  char datsep;
  std::int32_t mcprow, csdim;
  std::string_view csname;
  std::string setsep;
  std::int32_t mmnst;
  TextArrayView stnm, stelst;
  FArrayView<const std::int32_t, 1> elad;
  std::int32_t mmel;
  TextArrayView stel;
  std::span<const float> vect;
  std::int32_t dvect, vectst;
  std::array<std::int32_t, max_dims> rqsz, rqmap;
  std::int32_t rqdim;
  // meln is 0 for an argument that varies and otherwise the element at which it is fixed; the
  // printing loops set it to the current row, column or matrix.
  std::array<std::int32_t, max_dims + 1> orst{}, stn{}, meln{};
  ErrorText& errmes;

  bool c1rlab = true;
  std::int32_t mxprow = 1;
  std::array<char, 128> csexp{};
  std::int32_t lcsexp = 0;

  // The range test comes first, so set number 0, used for arguments without a set, gives false
  // before stelst is read.
  bool known(std::int32_t set) const {
    return set >= 1 && set <= stelst.count && !stelst(set).empty() && stelst(set)[0] == 'k';
  }
  // elad holds the place in stel of a set's first element: with elad(set) = 11, element 3 is at
  // 13. Call it for sets that known accepts.
  std::string_view name(std::int32_t set, std::int64_t i) const { return stel(elad(set) + i - 1); }

  void header(bool dowrite) {
    txsmhd(dowrite, actun, csdim, usesei, csname, setsep, stn, meln, rqmap, rqsz, mmnst, stnm, stelst, elad, mmel,
           stel, csexp, lcsexp, errmes);
  }

  void line_of(const std::vector<std::string>& items) {
    std::string line;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (k > 0) line.push_back(datsep);
      line += items[k];
    }
    kq_output::kq_to_out('f', actun, line);
  }

  // Finds how many values fit on a line of mcprow characters, at 15 for the value and one for the
  // separator. For mcprow 132 that is 131/16 = 8, or 80/16 = 5 when labels take room; mcprow 0 or
  // less puts the whole row on one line.
  void spreadsheet_setup() {
    const std::int32_t ncol = rqsz[1];
    if (rqdim <= 1 && rqsz[0] <= 1 && !known(stn[rqmap[0]])) {
      c1rlab = false;
      mxprow = mcprow > 0 ? (mcprow - 1) / 16 : ncol;
    } else {
      mxprow = mcprow > 0 ? (ssel ? (mcprow - 52) / 16 : (mcprow - 1) / 16) : ncol;
    }
    // The block loops advance by mxprow, so a 0 from a narrow line would keep them from ending.
    mxprow = std::max(mxprow, 1);
  }

  void column_labels() {
    const std::int32_t cset = stn[rqmap[1]];
    if (!known(cset)) return;
    // Cuts the corner text to 50 characters: the first 47 stay and the last three become two dots
    // and a blank.
    if (rqdim >= 2 && lcsexp > 50) {
      std::copy_n("..  ", 3, csexp.begin() + 47);
      lcsexp = 50;
    }
    const std::string corner =
        rqdim >= 2 ? std::string(csexp.data(), static_cast<std::size_t>(std::clamp(lcsexp, 0, 128))) : "Unknown_Name";
    // Heading lines break at the same columns as the rows: 10 columns with mxprow 4 give 1-4, 5-8
    // and 9-10. The corner is repeated on each of them.
    for (std::int32_t first = 1; first <= rqsz[1]; first += mxprow) {
      std::vector<std::string> items;
      if (c1rlab) items.push_back(corner);
      for (std::int32_t j = first; j <= std::min(first + mxprow - 1, rqsz[1]); ++j)
        items.emplace_back(name(cset, j));
      line_of(items);
    }
  }

  void spreadsheet_row(std::int64_t rowfirst, std::int32_t i) {
    const std::int32_t rset = stn[rqmap[0]];
    for (std::int32_t first = 1; first <= rqsz[1]; first += mxprow) {
      std::vector<std::string> items;
      if (ssel && c1rlab) {
        // Just the first line of a row carries its name or number; continuation lines get a blank
        // label so the values stay in the same columns. resize also cuts a name longer than 12
        // characters.
        std::string label = first > 1 ? std::string() : known(rset) ? std::string(name(rset, i)) : cat_text("#", decimal_text(i));
        label.resize(12, ' ');
        items.push_back(label);
      }
      // Neighbouring values of a row lie rqsz[0] apart, since vect is packed by columns.
      for (std::int32_t j = first; j <= std::min(first + mxprow - 1, rqsz[1]); ++j)
        items.emplace_back(m_str::str_from_re(vect[at(rowfirst + std::int64_t{j - 1} * rqsz[0])], "1PG15.8E2").view());
      line_of(items);
    }
  }

  void row_matrix(std::int64_t mfirst) {
    const bool sheet = opt == "sse" || opt == "sso";
    // A labelled two-dimensional sheet passes false but still makes the call, because
    // column_labels takes its corner from the csexp and lcsexp handed to txsmhd.
    if (rqdim >= 2 && !ssnel) header(!(rqdim == 2 && ssel));
    if (sheet && ssel) column_labels();
    const std::int32_t rd = rqmap[0], cd = rqmap[1];
    for (std::int32_t i = 1; i <= rqsz[0]; ++i) {
      // Turns the row within the section into the element of the whole array: a section starting
      // at 5 has its second row at 6.
      meln[rd] = i + orst[rd] - 1;
      const std::int64_t rowfirst = mfirst + i - 1;
      if (sheet) {
        spreadsheet_row(rowfirst, i);
      } else {
        kqoare('u', actun, dvect, vect, static_cast<std::int32_t>(rowfirst), rqsz[1], rqsz[0], addlab, usesei, i == 1,
               '1', rqdim < 2 ? " " : "2", stn[rd], meln[rd], stn[cd], mmnst, stelst, elad, mmel, stel, errmes);
      }
    }
  }

  void col_matrix(std::int64_t mfirst) {
    if (rqdim > 1) header(true);
    const std::int32_t rd = rqmap[0], cd = rqmap[1];
    // A column is contiguous in vect, so the step given to kqoare is 1 and columns start rqsz[0]
    // apart.
    for (std::int32_t j = 1; j <= rqsz[1]; ++j) {
      meln[cd] = j + orst[cd] - 1;
      kqoare('u', actun, dvect, vect, static_cast<std::int32_t>(mfirst + std::int64_t{j - 1} * rqsz[0]), rqsz[0], 1,
             addlab, usesei, j == 1, '2', rqdim == 1 ? " " : "1", stn[cd], meln[cd], stn[rd], mmnst, stelst, elad,
             mmel, stel, errmes);
    }
  }

  void matrices(bool column_layout) {
    // Must precede the first matrix, since headings and rows are both split by mxprow.
    if (opt == "sse" || opt == "sso") spreadsheet_setup();
    std::int64_t nmat = 1;
    for (std::int32_t k = 3; k <= rqdim; ++k) nmat *= rqsz[at(k)];
    std::array<std::int32_t, max_dims + 1> mi;
    mi.fill(1);
    const std::int64_t per_matrix = std::int64_t{rqsz[0]} * rqsz[1];
    for (std::int64_t m = 0; m < nmat; ++m) {
      if (m > 0) {
        // Steps the arguments beyond the second, the third fastest, in the order the matrices lie
        // in vect. mi is indexed by k itself, and the last argument is never reset.
        std::int32_t k = 3;
        while (k < rqdim && mi[k] == rqsz[at(k)]) mi[k++] = 1;
        ++mi[k];
      }
      for (std::int32_t k = 3; k <= rqdim; ++k) meln[rqmap[at(k)]] = mi[k] + orst[rqmap[at(k)]] - 1;
      // Matrices follow each other without gaps: for 3x4x2 each takes 12 values, so the second
      // starts at vectst + 12.
      const std::int64_t mfirst = vectst + m * per_matrix;
      if (column_layout) {
        col_matrix(mfirst);
      } else {
        row_matrix(mfirst);
      }
      kq_output::kq_to_out_1('u', actun, " ");
    }
  }
};

}  // namespace

void rwr7tx(char acttp, std::int32_t actun, char avch, bool knosz, bool fixdim, std::int32_t csdim,
            std::span<const std::int32_t> d, std::span<float> arr, std::span<const std::int32_t> s, std::int32_t dvect,
            std::string_view dvname, std::span<float> vect, std::int32_t vectst, std::span<std::int32_t> n,
            FixedText<3>& dftopt, std::string_view datsep, bool solnfl, std::int32_t mcprow, bool neltx, bool usesei,
            std::string_view csname, std::span<const std::int32_t> stn, std::span<const std::int32_t> eln,
            std::int32_t mmnst, TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int32_t, 1> elad,
            std::int32_t mmel, TextArrayView stel, bool report, bool& doneok, bool wrhdln, std::string_view wrhead,
            std::string_view wrlnm, ErrorText& errmes) {
  kq_callinfo::Frame frame("RWR7TX");
  doneok = true;
  if (avch != 'a' && avch != 'v') return fatal("RWR7TX", "E-Unexpected AVCH", errmes);
  const bool isar = avch == 'a';
  if (actun > 0) {
    bool attached = false;
    kqflatun(actun, true, "internal", attached, errmes);
  }
  const std::string_view opt = dftopt.view();
  const bool sheet = opt == "sse" || opt == "sso";
  if (acttp == 'w') {
    if (!sheet && opt != "row" && opt != "col") {
      kq_output::kq_to_out_1('t', 0, " Allowed values of DFTOPT are row, col, sse or sso");
      return fatal("RWR7TX", "E - bad call to RWR7TX", errmes);
    }
    if (sheet && actun < 1) {
      kq_output::kq_to_out('t', 0, " Terminal writes (unit ", decimal_text(actun), ") are not allowed for DFTOPT = '",
                           trim_right(opt), "'");
      return fatal("RWR7TX", "E - bad call to RWR7TX", errmes);
    }
  } else if (acttp != 'r') {
    return fatal("RWR7TX", "E-Unexpected ACTTP", errmes);
  }
  // A write takes its sizes from n whatever knosz says; a read without knosz has n filled further
  // down, before any count is formed.
  const bool knowsz = acttp == 'w' || knosz;
  std::array<std::int32_t, max_dims> orsz;
  // n has seven entries but txphmd is given fifteen sizes, so the rest stay 1.
  orsz.fill(1);
  if (knowsz) std::copy_n(n.begin(), ranks, orsz.begin());
  if (isar)
    for (std::int32_t k = 1; k <= ranks; ++k)
      if (s[at(k)] < 1) return fatal("RWR7TX", "E-Start pos error", errmes);

  bool wras = false;
  // Notes whether an argument covered by csdim has size 1.
  if (acttp == 'w')
    for (std::int32_t k = 1; k <= std::min(csdim, ranks); ++k) wras = wras || orsz[at(k)] == 1;
  bool isrd = false, iswr = false, isterm = false, perfm = false;
  std::array<std::int32_t, max_dims> rqsz, rqmap;
  std::int32_t rqdim = 0;
  txphmd(acttp, actun, 'r', knowsz, fixdim, dftopt, datsep, solnfl, wras, orsz, isrd, iswr, isterm, rqsz, rqdim,
         rqmap, usesei, perfm, doneok, wrhdln, wrhead, wrlnm, errmes);
  if (!doneok) return;

  if (acttp == 'r' && !knowsz) {
    // The sizes come back in seven places: a file array with more dimensions cannot be held.
    for (std::int32_t k = ranks + 1; k <= max_dims; ++k) {
      if (rqsz[at(k)] == 1) continue;
      std::array<char, 256> buf;
      buf.fill(' ');
      std::int32_t l = 0;
      std::int32_t shown = rqdim;
      kqcxsz3(shown, max_dims, rqsz, buf, l, errmes);
      kq_output::kq_to_out('t', 0, "\\\\n %% The array on the file has size ",
                           std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 256))), ".");
      kq_output::kq_to_out_1('t', 0, " Subroutine 'RWR7TX' can read arrays of at most 7 dimensions.");
      doneok = false;
      return;
    }
    std::copy_n(rqsz.begin(), ranks, n.begin());
  }
  // Asked after txphmd because the question depends on rqdim, and before r7rvtx reads the values.
  if (acttp == 'r' && isterm) txortr(rqdim, dftopt, errmes);

  std::int64_t ntot = 0;
  const bool fits = text_common::checked_product(std::span<const std::int32_t>(n.data(), ranks), ntot);
  std::int64_t last = 0;
  // last is the final position needed in vect: vectst 11 with 24 values needs 34. The sum is
  // formed only if the product fitted, and dvect itself must not exceed the span.
  if (!fits || __builtin_add_overflow(std::int64_t{vectst} - 1, ntot, &last) || last > dvect ||
      dvect > static_cast<std::int64_t>(vect.size())) {
    kq_output::kq_to_out_1('t', 0, "\\\\n %% The vector array in subroutine 'RWR7TX' is not large \\\\n  enough to complete this read/write.");
    kq_output::kq_to_out('t', 0, "\\\\n For this to succeed, the value of the parameter '", trim_right(dvname),
                         "' would need to");
    // If the product did not fit, last is still 0, and if the sum overflowed it has wrapped to a
    // negative number; both cases print the text instead of a number.
    kq_output::kq_to_out('t', 0, "  be increased from its present value of ", decimal_text(dvect), " to at least ",
                         fits && last >= 0 ? decimal_text(last) : std::string("more than 2^63"), ".");
    kq_output::kq_to_out_1('t', 0, "    [Is the amount of data on the file as expected?]");
    doneok = false;
    return;
  }
  if (isar) {
    std::int64_t declared = 0;
    // The declared extents must fit in arr and each section must end within its extent; otherwise
    // each_in_section would index outside arr. This holds for reads too, so it is tested before
    // r7rvtx consumes the data.
    bool inside = text_common::checked_product(d.subspan(0, ranks), declared) &&
                  declared <= static_cast<std::int64_t>(arr.size());
    for (std::int32_t k = 1; k <= ranks; ++k) inside = inside && std::int64_t{s[at(k)]} + n[at(k)] - 1 <= d[at(k)];
    if (!inside) {
      text_common::array_too_small("RWR7TX");
      doneok = false;
      return;
    }
    // Packs the section into vect, from which Writer takes all its values.
    if (acttp == 'w')
      each_in_section(d, s, n, ntot, [&](std::int64_t k, std::int64_t p) { vect[at(vectst + k - 1)] = arr[at(p)]; });
  }

  if (acttp == 'r') {
    r7rvtx(actun, opt, rqsz, rqdim, vect, dvect, vectst, doneok, errmes);
    // Leaving here keeps arr as it was when the read fails, though vect may already hold some
    // values.
    if (!doneok) return;
    if (isar)
      each_in_section(d, s, n, ntot, [&](std::int64_t k, std::int64_t p) { arr[at(p)] = vect[at(vectst + k - 1)]; });
  } else if (iswr) {
    // "sse" is labelled only when set information is in use; without usesei it is written like
    // "sso", with no labels or submatrix headers.
    const bool ssel = opt == "sse" && usesei;
    const bool ssnel = opt == "sso" || (opt == "sse" && !usesei);
    // The note counts the matrices as the product of the sizes from the third on, so 3x4x2x5 is
    // shown as 10 matrices of 3x4.
    if (rqdim > 2 && !ssnel) {
      std::int64_t nmat = 1;
      for (std::int32_t k = 3; k <= rqdim; ++k) nmat *= rqsz[at(k)];
      std::array<char, 64> buf;
      buf.fill(' ');
      std::int32_t l = 0;
      kqcxsz(2, {rqsz[0], rqsz[1], 1, 1, 1, 1, 1}, buf, l, errmes);
      kq_output::kq_to_out('u', actun, " ! (This array is shown as ", decimal_text(nmat), " matrices - each of size ",
                           std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 64))), ".)");
      kq_output::kq_to_out_1('u', actun, "");
    }
    // A size of 0 makes the product 0; the Writer loops are skipped, as they would still print
    // headers.
    if (ntot == 0) {
      kq_output::kq_to_out_1('u', actun, " ! (Is no data to show.)");
      kq_output::kq_to_out_1('u', actun, "");
    } else {
      // In a comma-separated sheet the sets are joined with a colon, so that the joining mark is
      // not also the data separator. An empty datsep counts as a blank.
      Writer w{actun, fixdim, ssel, ssnel, !neltx && csdim != 0, usesei, opt, datsep.empty() ? ' ' : datsep[0],
               mcprow, csdim, csname, sheet && !datsep.empty() && datsep[0] == ',' ? ":" : ",", mmnst, stnm, stelst,
               elad, mmel, stel, vect, dvect, vectst, rqsz, rqmap, rqdim, {}, {}, {}, errmes};
      for (std::int32_t k = 1; k <= ranks; ++k) {
        w.orst[k] = s[at(k)];
        w.stn[k] = usesei ? stn[at(k)] : (k <= csdim ? 1 : 0);
        const std::int32_t e = usesei ? eln[at(k)] : s[at(k)];
        if (k > csdim) {
          w.meln[k] = 0;
        } else if (!usesei) {
          // Without set information, a size of 1 is taken as an argument fixed at its start
          // position.
          w.meln[k] = orsz[at(k)] == 1 ? w.orst[k] : 0;
        } else if (e >= 1) {
          // An argument fixed at one element cannot have more than one value.
          if (orsz[at(k)] != 1) return fatal("RWR7TX", "E-Expect ORSZ=1", errmes);
          w.meln[k] = e;
        } else {
          // Names are looked up by position in the section, so a varying argument must start at
          // element 1 or its labels would be shifted.
          if (w.orst[k] != 1) return fatal("RWR7TX", "E-Expect ORST=1", errmes);
          w.meln[k] = 0;
        }
      }
      // One-dimensional data in row order also goes through col_matrix unless fixdim is set; the
      // spreadsheet forms always go by rows.
      w.matrices(opt == "col" || (opt == "row" && rqdim == 1 && !fixdim));
    }
  }
  // Reached after a completed transfer; the early returns above skip the report.
  if (report && !isterm) rprwhs(std::string_view(&acttp, 1), "r", rqdim, rqsz, false, " ", 78, errmes);
}

// Uses the vector form, so the empty arr is never indexed and d and s are mere fillers. The sizes
// found go to the local n and are not handed back; the caller learns from doneok whether the
// values arrived.
void rwr7tx_read_vector(std::int32_t unit, std::span<float> vect, std::string_view dvname, bool& doneok,
                        ErrorText& errmes) {
  const std::array<std::int32_t, ranks> ones{1, 1, 1, 1, 1, 1, 1};
  const std::array<std::int32_t, ranks> none{};
  std::array<std::int32_t, ranks> n = ones;
  FixedText<3> dftopt("row");
  // Gives elad one element to view; with no sets its value has no use.
  const std::int32_t one_set = 0;
  rwr7tx('r', unit, 'v', false, false, 0, ones, {}, ones, static_cast<std::int32_t>(vect.size()), dvname, vect, 1, n,
         dftopt, " ", false, 0, true, false, " ", ones, none, 0, TextArrayView(), TextArrayView(),
         FArrayView<const std::int32_t, 1>(&one_set, {FBounds{1, 1}}), 0, TextArrayView(), false, doneok, false, " ",
         " ", errmes);
}
