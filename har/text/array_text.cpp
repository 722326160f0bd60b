// rwrictx: the set-up shared by reading and writing a block in the text data format, the write path
// (row and column listings, spreadsheet lines, string lines) and the read path; wronestring.
#include "har/text/array_text.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "base/files/kq_units.hpp"
#include "base/numbers/kq_sections.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_listings.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/run/kqbas1_variables.hpp"
#include "base/text/kq_element_text.hpp"
#include "base/text/m_str.hpp"
#include "har/rprwhsv3.hpp"
#include "har/text/array_reader.hpp"
#include "har/text/hmd_writer.hpp"
#include "har/text/matrix_display.hpp"
#include "har/text/order_prompt.hpp"
#include "har/text/text_common.hpp"

namespace {

using text_common::fatal;

// Arguments given per dimension (sizes, start positions, set numbers) are walked up to this bound
// whatever csdim is, so the caller's vectors need 15 entries with usable values beyond csdim too.
constexpr std::int32_t max_dims = 15;
// The lower limit for walking a block and for listing matrices: walk_block refuses a csdim above
// it and write_values an rqdim_ above it.
constexpr std::int32_t max_block_dims = 10;

// Turns a 1-based position or dimension number into a vector index. A zero must not get here: it
// would wrap to the largest std::size_t, hence the std::max(d, 1) guards where a dimension may be
// missing.
std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// Element names of the label cells: at most 40 characters, no blanks around.
std::string cell_name(std::string_view name) {
  // The cut to 40 characters comes before the blanks are stripped, so leading blanks count towards
  // the 40 and a name whose first 40 characters are blank gives an empty cell.
  const std::string_view n = name.substr(0, std::min<std::size_t>(name.size(), 40));
  const std::size_t first = n.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(trim_right(n.substr(first)));
}

template <typename T>
bool allocate(std::vector<T>& v, std::int64_t n, ErrorText& errmes) {
  try {
    // At least one element is made, so a block with no values still gets a vector with storage.
    // Characters start as zero bytes, not blanks, which is why write_path blanks each slot before
    // it copies.
    v.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), T{});
  } catch (const std::bad_alloc&) {
    errmes = "E-Allocation of a work vector failed";
    termination::error_stop("RWRICTX", errmes.view(), termination::alloc_err_id, 1);
    return false;
  }
  return true;
}

// Carries out one rwrictx call. set_up checks the arguments, settles the shape and decides on
// inplace_; then one of the two paths runs. In place, values move directly between the caller's
// vector and the unit. Otherwise the block passes through a work vector that holds it without gaps
// in column-major order: writing gathers it first with walk_block, reading scatters it afterwards.
// The layout methods address values by position only, so they work alike on either vector, and
// they depend on the members that set_up and write_values fill beforehand.
class Transfer {
 public:
  // The caller's arguments, kept by reference for the one call.
  struct Args {
    char acttp;
    std::int32_t actun;
    bool knosz, fixdim;
    std::int32_t csdim;
    bool readwritedirectly;
    std::span<const std::int64_t> dimarray, stposarray;
    bool usesinglearray;
    std::int64_t sizesinglearray;
    std::span<float> singlearray;
    bool usedoublearray;
    std::int64_t sizedoublearray;
    std::span<double> doublearray;
    bool useintarray;
    std::int64_t sizeintarray;
    std::span<std::int32_t> intarray;
    bool usechararray;
    std::int64_t sizechararray;
    std::int32_t lenstringsinmemory, charstpos, lenstringstoreadorwrite;
    // Block size per dimension. It is input when the sizes are known; on a read with unknown sizes
    // set_up stores here what the file states, so the caller gets the sizes back through it.
    std::span<std::int64_t> hm;
    FixedText<3>& dftopt;
    char datsep;
    bool solnfl;
    std::int32_t mcprow;
    bool neltx, usesei;
    std::string_view csname;
    std::span<const std::int32_t> setnoarray;
    std::span<const std::int64_t> eltnoarray;
    std::int32_t mmnst;
    TextArrayView stnm, stelst;
    FArrayView<const std::int64_t, 1> elad;
    std::int32_t lenstringsinstel;
    std::int64_t mmel;
    TextArrayView stel;
    bool report;
    bool& doneok;
    bool wrhdln;
    std::string_view wrhead, wrlnm;
    ErrorText& errmes;
    std::span<char> chararray;
  };

  // Keeps a reference only, so the Args object must outlive the Transfer.
  explicit Transfer(Args& a) : a_(a) {}

  void run() {
    if (!set_up()) return;
    if (a_.acttp == 'w') {
      write_path();
    } else {
      read_path();
    }
  }

 private:
  // Returns false in every case so that a failing check can report and leave in one statement;
  // callers that return void cast the result away.
  bool stop(std::string_view text, std::int32_t kind = termination::prog_err_id) {
    a_.errmes = text;
    termination::error_stop("RWRICTX", a_.errmes.view(), kind);
    return false;
  }

  // The lines of a block that its array cannot hold.
  void not_large_enough() {
    text_common::array_too_small("RWRICTX");
    a_.doneok = false;
  }

  bool set_up() {
    Args& a = a_;
    // The flags select the one vector that takes part. With none or several set, the later choices
    // by flag would have no single answer.
    const int nhere = static_cast<int>(a.usesinglearray) + static_cast<int>(a.usedoublearray) +
                      static_cast<int>(a.useintarray) + static_cast<int>(a.usechararray);
    if (nhere != 1) {
      kq_output::kq_to_out('t', 0, "NHERE=", decimal_text(nhere));
      return stop("E-Problem with logicals");
    }
    a.doneok = true;
    // Single and double precision share the letter 'r'; which of the two vectors is used is
    // decided from the flags later.
    type_ = a.useintarray ? 'i' : a.usechararray ? 'c' : 'r';
    if (a.actun > 0) {
      bool attached = false;
      kqflatun(a.actun, true, "internal", attached, a.errmes);
    }
    // mult_ depends on the array's sizes only, so it is worked out once here and reused by
    // walk_block for every position.
    kqcmultarr(a.csdim, a.dimarray, mult_, a.errmes);
    if (is_error(a.errmes)) return stop(a.errmes.view(), termination::user_err_id);
    // True when the block is the entire array, so that consecutive values have consecutive
    // positions and walk_block can add one instead of working out each position. In a 3 x 4 array
    // the full block runs 1, 2, 3, 4, ...; a 2 x 4 block from (1,1) runs 1, 2, 4, 5, ... and needs
    // the full calculation.
    whole_ = true;
    for (std::int32_t d = 1; d <= a.csdim; ++d)
      whole_ = whole_ && a.hm[at(d)] == a.dimarray[at(d)] && a.stposarray[at(d)] == 1;

    const std::string_view opt = a.dftopt.view();
    if (a.acttp == 'w') {
      const std::string quoted = cat_text("\"", trim_right(opt), "\"");
      const bool sheet = opt == "sse" || opt == "sso";
      if (sheet && a.actun <= 0) {
        kq_output::kq_to_out('t', 0, "DFTOPT=", quoted);
        kq_output::kq_to_out('t', 0, " Terminal writes (unit ", decimal_text(a.actun),
                             ") are not allowed for DFTOPT=", quoted);
        return stop("E - bad call to RWRICTX");
      }
      if (!sheet && opt != "row" && opt != "col") {
        kq_output::kq_to_out('t', 0, "DFTOPT=", quoted);
        kq_output::kq_to_out_1('t', 0, " Allowed values of DFTOPT are row, col, sse or sso");
        return stop("E - bad call to RWRICTX");
      }
      // Spreadsheet lines hold numbers only; strings would lose their text.
      if (sheet && a.usechararray)
        return stop(cat_text("E-When writing strings, DFTOPT cannot be ", quoted), termination::user_err_id);
      // Labels need set and element information: "sse" without usesei is therefore treated exactly
      // like "sso", and at most one of the two flags is set.
      ssel_ = opt == "sse" && a.usesei;
      ssnel_ = opt == "sso" || (opt == "sse" && !a.usesei);
    } else if (a.acttp != 'r') {
      return stop("E-Unexpected ACTTP");
    }
    knowsz_ = a.acttp == 'w' || a.knosz;
    // When a comma already separates the spreadsheet values, the sets in the matrix names are
    // separated by a colon instead.
    setsep_ = a.acttp == 'w' && (opt == "sse" || opt == "sso") && a.datsep == ',' ? ":" : ",";
    orsz_.fill(1);
    if (knowsz_) {
      // The shape is handed on in 32-bit integers, so a larger size is turned away here before the
      // narrowing cast could change it.
      for (std::int32_t d = 1; d <= max_dims; ++d) {
        const std::int64_t n = a.hm[at(d)];
        if (n > std::numeric_limits<std::int32_t>::max()) {
          not_large_enough();
          return false;
        }
        orsz_[at(d)] = static_cast<std::int32_t>(n);
      }
    }
    if (!a.readwritedirectly) {
      for (std::int32_t d = 1; d <= max_dims; ++d) {
        if (a.stposarray[at(d)] < 1) {
          kq_output::kq_to_out('t', 0, "StposArray(", decimal_text(d), ")=", decimal_text(a.stposarray[at(d)]));
          return stop("E-Start pos error");
        }
      }
    }
    // Set and element numbers of each dimension (index 0 stands for a missing one).
    stn_.fill(0);
    eln_.fill(0);
    orst_.fill(1);
    for (std::int32_t d = 1; d <= max_dims; ++d) {
      // These arrays have max_dims + 1 entries and are indexed by the dimension number itself,
      // without at().
      orst_[d] = static_cast<std::int32_t>(a.stposarray[at(d)]);
      stn_[d] = a.usesei ? a.setnoarray[at(d)] : (d <= a.csdim ? 1 : 0);
      eln_[d] = a.usesei ? a.eltnoarray[at(d)] : a.stposarray[at(d)];
    }
    if (a.usesei) {
      // A 32-bit copy of the element addresses, needed because the matrix header routine is given
      // a 32-bit view. It keeps at least one entry even if elad is empty.
      elad4_.resize(static_cast<std::size_t>(std::max<std::int64_t>(a.elad.size(), 1)), 0);
      for (std::int64_t s = 1; s <= a.elad.size(); ++s) elad4_[at(s)] = static_cast<std::int32_t>(a.elad(s));
    }
    if (a.acttp == 'w' && a.usesei) {
      std::array<char, 128> buf;
      buf.fill(' ');
      std::int32_t l = 0;
      if (a.csdim >= 1)
        kqses3i8(a.csdim, ",", max_dims, a.setnoarray, a.eltnoarray, a.mmnst, a.stnm, a.stelst, a.elad, a.mmel,
                 a.stel, buf, l, a.errmes);
      const std::string_view elements(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 128)));
      kq_output::kq_to_out('u', a.actun, "\\\\n! Coefficient ", trim_right(a.csname), trim_right(elements));
    }

    bool wras = false;
    if (a.acttp == 'w')
      for (std::int32_t d = 1; d <= a.csdim; ++d) wras = wras || orsz_[at(d)] == 1;
    std::int32_t strlen_on_file = a.lenstringstoreadorwrite;
    // From here on rqsz_ and rqdim_ give the shape in which the values are listed, and rqmap_ the
    // array dimension behind each listed one. If listed dimension 1 is array dimension 2,
    // rqmap_[0] is 2 and the rows take their labels from stn_[2]. The calls below rely on these
    // and on isrd_, iswr_, isterm_ and perfm_.
    txphmd2(a.acttp, a.actun, type_, knowsz_, a.fixdim, a.dftopt, std::string_view(&a.datsep, 1), a.solnfl, wras,
            orsz_, isrd_, iswr_, isterm_, rqsz_, rqdim_, rqmap_, strlen_on_file, a.usesei, perfm_, a.doneok,
            a.wrhdln, a.wrhead, a.wrlnm, a.errmes);
    if (!a.doneok) return false;

    inplace_ = a.readwritedirectly;
    if (a.acttp == 'r' && isrd_) {
      if (!knowsz_) {
        // Must come before the product and the bounds check below, which both work from hm.
        for (std::int32_t d = 1; d <= max_dims; ++d) a.hm[at(d)] = rqsz_[at(d)];
        for (std::int32_t d = 1; d <= max_dims; ++d) orsz_[at(d)] = rqsz_[at(d)];
      } else {
        // The values land from position 1 of the caller's vector: right only for the whole array
        // or a block that leads it.
        bool starts1 = true;
        for (std::int32_t d = 1; d <= max_dims; ++d) starts1 = starts1 && a.stposarray[at(d)] == 1;
        inplace_ = inplace_ || (starts1 && perfm_ && leading_block());
      }
      if (isterm_) txortr(rqdim_, a.dftopt, a.errmes);
    }
    // The number of values sizes the work vectors and ends walk_block, so a product that does not
    // fit 64 bits is reported as an array that is too small.
    if (!text_common::checked_product<std::int64_t>(a.hm.subspan(0, max_dims), ntot_)) {
      not_large_enough();
      return false;
    }
    if (!a.readwritedirectly) {
      for (std::int32_t d = 1; d <= max_dims; ++d) {
        // Last position used in this dimension: start 3 with size 4 ends at 6, so the array needs
        // at least 6 there. walk_block does no bounds check of its own and relies on this one.
        const std::int64_t last = a.stposarray[at(d)] + a.hm[at(d)] - 1;
        if (last > a.dimarray[at(d)]) {
          kq_output::kq_to_out('t', 0, "I=", decimal_text(d));
          kq_output::kq_to_out('t', 0, "EndPosArray(i)=", decimal_text(last), ", DimArray(i)=",
                               decimal_text(a.dimarray[at(d)]));
          not_large_enough();
          return false;
        }
      }
    }
    return true;
  }

  // Every dimension whose block has more than one position is whole, and so is every one before it.
  bool leading_block() const {
    // For a 3 x 4 x 5 array a block of 3 x 4 x 1 passes. A block of 1 x 4 x 1 fails, since its
    // values lie 3 apart. A block of 3 x 2 x 1 fails as well, although its values are adjacent; it
    // merely goes through the work vector.
    for (std::int32_t k = 1; k <= a_.csdim; ++k) {
      if (a_.hm[at(k)] == 1) continue;
      for (std::int32_t j = 1; j <= k; ++j)
        if (a_.hm[at(j)] != a_.dimarray[at(j)]) return false;
    }
    return true;
  }

  // Visits the block in column-major order: f(k, p) for the k-th value (1-based) at array position p.
  template <typename F>
  bool walk_block(int tag, F f) {
    Args& a = a_;
    // The tag is 1 for the gathering walk of a write and 2 for the scattering walk of a read; it
    // only selects the wording of messages. A false result after the walk has begun means that f
    // has already handled the earlier values.
    if (a.csdim > max_block_dims)
      return stop(tag == 1 ? "E-Not implemented for CSDIM>10 [1]" : "E-Not implemented for CSDIM>10");
    std::array<std::int64_t, max_dims> apos;
    std::array<std::int64_t, max_dims + 1> base{};
    for (std::int32_t d = 1; d <= max_dims; ++d) apos[at(d)] = a.stposarray[at(d)];
    // base is filled from the last dimension down to the first, and base[0] ends as the zero-based
    // offset of the current position. A scalar has no dimensions and sits at position 1.
    for (std::int32_t d = a.csdim; d >= 1; --d) kqcbpbase(d, a.csdim, apos, mult_, base, a.errmes);
    std::int64_t p = a.csdim >= 1 ? base[0] + 1 : 1;
    for (std::int64_t k = 1; k <= ntot_; ++k) {
      if (k > 1) {
        // The next index: the first dimension fastest.
        std::int32_t changed = 1;
        // Works like an odometer: a dimension at its last position goes back to its start and the
        // next one moves on. A 2 x 3 block from (2,1) of a 4 x 3 array visits (2,1), (3,1), (2,2),
        // (3,2), ... at positions 2, 3, 6, 7, ... The test against csdim keeps the carry from
        // running past the last dimension.
        while (changed < a.csdim && apos[at(changed)] == a.stposarray[at(changed)] + a.hm[at(changed)] - 1) {
          apos[at(changed)] = a.stposarray[at(changed)];
          ++changed;
        }
        ++apos[at(changed)];
        if (whole_) {
          ++p;
        } else {
          // Only dimensions up to the one that moved have new indices, so the entries of base
          // above it still hold and are reused.
          for (std::int32_t d = changed; d >= 1; --d) kqcbpbase(d, a.csdim, apos, mult_, base, a.errmes);
          p = base[0] + 1;
        }
      }
      // Optional cross-check: the position is worked out a second time by a separate routine, and
      // the walk stops before f touches a value if the two disagree.
      if (kqbas1_variables::checkwithkqarrpos) {
        std::int64_t x = 0;
        kqarrposi8(a.csdim, max_dims, FArrayView<const std::int64_t, 1>(apos.data(), {FBounds{1, max_dims}}),
                   FArrayView<const std::int64_t, 1>(a.dimarray.data(), {FBounds{1, max_dims}}), x, a.errmes);
        if (x != p) {
          auto pair = [&](std::int32_t d) { return cat_text(decimal_text(apos[at(d)]), " ", decimal_text(apos[at(d + 1)])); };
          kq_output::kq_to_out('t', 0, "APOS(1,2)=", pair(1));
          if (tag == 1 || a.csdim > 2) kq_output::kq_to_out('t', 0, "APOS(3,4)=", pair(3));
          if (tag == 2 && a.csdim > 4) kq_output::kq_to_out('t', 0, "APOS(5,6)=", pair(5));
          if (tag == 2 && a.csdim > 6) kq_output::kq_to_out('t', 0, "APOS(7,8)=", pair(7));
          kq_output::kq_to_out('t', 0, "ArrPos,X=", decimal_text(x), " ", decimal_text(p));
          return stop(tag == 1 ? "E-ArrPos/X error [1]" : "E-ArrPos/X error [2]");
        }
      }
      f(k, p);
    }
    return true;
  }

  // Characters of string p in the caller's vector: its slot, from charstpos on.
  std::int64_t caller_string_start(std::int64_t p) const {
    // Zero-based offset, unlike p: with slots of 12 characters and charstpos 3, string 2 starts at
    // 12 + 3 - 1 = 14.
    return (p - 1) * a_.lenstringsinmemory + a_.charstpos - 1;
  }
  std::int32_t caller_string_chars() const {
    // The length is cut to what is left of the slot, so a copy cannot run into the next string: 20
    // characters wanted from position 3 of a 12-character slot give 10. A start beyond the slot
    // gives 0.
    return std::max(0, std::min(a_.lenstringstoreadorwrite, a_.lenstringsinmemory - a_.charstpos + 1));
  }

  bool allocate_work() {
    ErrorText& e = a_.errmes;
    const std::int64_t n = ntot_;
    // Only the vector in use gets room for the block; the others get one element. For strings the
    // slots are exactly as long as the text on the file, with no spare characters.
    return allocate(ws_, a_.usesinglearray ? n : 1, e) && allocate(wd_, a_.usedoublearray ? n : 1, e) &&
           allocate(wi_, a_.useintarray ? n : 1, e) &&
           allocate(wc_, a_.usechararray ? n * a_.lenstringstoreadorwrite : 1, e);
  }

  // ---- write path ----

  void write_path() {
    Args& a = a_;
    if (!inplace_) {
      if (!allocate_work()) return;
      const std::int32_t lw = a.lenstringstoreadorwrite;
      // Afterwards value k of the block is at position k of the work vector, the order that the
      // strides in the layout methods expect.
      const bool ok = walk_block(1, [&](std::int64_t k, std::int64_t p) {
        if (a.usesinglearray) ws_[at(k)] = a.singlearray[at(p)];
        if (a.usedoublearray) wd_[at(k)] = a.doublearray[at(p)];
        if (a.useintarray) wi_[at(k)] = a.intarray[at(p)];
        if (a.usechararray) {
          auto to = wc_.begin() + (k - 1) * lw;
          // Fewer than lw characters may be copied below, and the rest of the slot has to be blank
          // rather than zero bytes.
          std::fill(to, to + lw, ' ');
          const auto from = a.chararray.begin() + caller_string_start(p);
          std::copy(from, from + caller_string_chars(), to);
        }
      });
      if (!ok) return;
    }
    if (iswr_) write_values();
    finish();
  }

  void write_values() {
    Args& a = a_;
    const std::string_view opt = a.dftopt.view();
    if (rqdim_ > 2 && !ssnel_) {
      // Everything from the third dimension on counts as separate matrices: 4 x 3 x 2 x 5 is
      // announced as 2 * 5 = 10 matrices of size 4 x 3.
      std::int64_t nmat = 1;
      for (std::int32_t k = 3; k <= rqdim_; ++k) nmat *= rqsz_[at(k)];
      std::array<char, 64> buf;
      buf.fill(' ');
      std::int32_t l = 0;
      kqcxsz(2, {rqsz_[0], rqsz_[1], 1, 1, 1, 1, 1}, buf, l, a.errmes);
      std::string line = cat_text("! (This array is shown as ", decimal_text(nmat), " matrices - each of size ",
                                  std::string_view(buf.data(), static_cast<std::size_t>(std::clamp(l, 0, 64))), ".)");
      line.resize(std::min<std::size_t>(line.size(), 128));
      // Strings are read one per line, a blank line among them: no empty line after this one.
      if (a.usechararray) {
        kq_output::kq_to_out('u', a.actun, trim_right(line));
      } else {
        kq_output::kq_to_out('u', a.actun, trim_right(line), "\\\\n");
      }
    }
    if (ntot_ == 0) {
      kq_output::kq_to_out('u', a.actun, " ! (Is no data to show.)", "\\\\n");
      return;
    }
    meln_.fill(0);
    for (std::int32_t d = 1; d <= a.csdim; ++d) {
      // meln_ holds a fixed element number, or 0 for a dimension that the listing runs over. With
      // usesei the two cases are strict: a named element must have size 1, and a dimension without
      // one must start at position 1, because otherwise the labels would not match the values.
      if (!a.usesei) {
        meln_[d] = orsz_[at(d)] == 1 ? orst_[d] : 0;
      } else if (eln_[d] >= 1) {
        if (orsz_[at(d)] != 1) return void(stop("E-Expect ORSZ=1"));
        meln_[d] = static_cast<std::int32_t>(eln_[d]);
      } else {
        if (orst_[d] != 1) return void(stop("E-Expect ORST=1"));
        meln_[d] = 0;
      }
    }
    enum class Layout { row, col, sheet } layout;
    if (opt == "col") {
      layout = Layout::col;
    } else if (rqdim_ == 1 && opt == "row") {
      // Here ncol_ is 1, so the column layout puts all the values into one list, while the row
      // layout makes a list for each value. Five values give one list of five, or five lists of
      // one when fixdim is set.
      layout = a.fixdim ? Layout::row : Layout::col;
    } else if (opt == "row") {
      layout = Layout::row;
    } else if (opt == "sso" || opt == "sse") {
      layout = Layout::sheet;
      // The label column is dropped only for a single value whose row set has no known element
      // names.
      label_col_ = ssel_ && !(rqdim_ <= 1 && rqsz_[0] <= 1 && !known(stn_[rqmap_[0]]));
    } else {
      return void(stop("E-Bad value of data format option DFTOPT"));
    }
    if (rqdim_ > max_block_dims) return void(stop("E-Not implemented for RQDIM>10 [2]"));

    // The position just before the first value of the current matrix. The work vector begins with
    // the block, so it is 0 there; in place it follows from the start positions. Writing in place
    // needs the block's values to be adjacent in the caller's vector, because the strides used
    // later come from the listed shape, not from the array's sizes.
    std::int64_t base = 0;
    if (inplace_) {
      std::int64_t p = 1;
      kqarrposi8(a.csdim, max_dims, FArrayView<const std::int64_t, 1>(a.stposarray.data(), {FBounds{1, max_dims}}),
                 FArrayView<const std::int64_t, 1>(a.dimarray.data(), {FBounds{1, max_dims}}), p, a.errmes);
      base = p - 1;
    }
    argpos_.fill(1);
    for (std::int32_t d = 1; d <= max_dims; ++d) argpos_[d] = a.stposarray[at(d)];
    nrow_ = rqsz_[0];
    ncol_ = rqdim_ == 1 ? 1 : rqsz_[1];
    std::int64_t nmat = 1;
    for (std::int32_t k = 3; k <= rqdim_; ++k) nmat *= rqsz_[at(k)];
    std::array<std::int64_t, max_dims + 1> mindex;
    mindex.fill(1);
    for (std::int64_t m = 1; m <= nmat; ++m) {
      if (m > 1) {
        // Steps through dimensions 3 to rqdim_ with the third fastest, matching the order of the
        // values: sizes 2 and 3 give (1,1), (2,1), (1,2), (2,2), ...
        std::int32_t k = 3;
        while (k < rqdim_ && mindex[k] == rqsz_[at(k)]) mindex[k++] = 1;
        ++mindex[k];
      }
      for (std::int32_t k = 3; k <= rqdim_; ++k) {
        // Converts the matrix's index into the position within the array, for headers and string
        // labels: a block that starts at 4 has its second matrix at 4 - 1 + 2 = 5.
        const std::int32_t d = rqmap_[at(k)];
        meln_[d] = orst_[d] - 1 + static_cast<std::int32_t>(mindex[k]);
        argpos_[d] = a.stposarray[at(std::max(d, 1))] - 1 + mindex[k];
      }
      bool ok = true;
      if (layout == Layout::row) ok = row_matrix(base);
      if (layout == Layout::col) ok = col_matrix(base);
      if (layout == Layout::sheet) ok = sheet_matrix(base);
      if (!ok) return;
      // String matrices get no separating line, since a reader taking one string per line would
      // count it as a string.
      if (!a.usechararray) kq_output::kq_to_out_1('u', a.actun, " ");
      base += nrow_ * ncol_;
    }
  }

  bool known(std::int32_t s) const {
    // The range test comes first because the set number may be 0 for a missing dimension, which
    // must give false rather than an access outside the list.
    return s >= 1 && s <= a_.stelst.count && !a_.stelst(s).empty() && a_.stelst(s)[0] == 'k';
  }

  // The matrix header comment and the matrix's name (csexp).
  void header(bool dowrite) {
    Args& a = a_;
    // Cleared for every matrix, so a scalar, which returns early, leaves an empty name and not
    // that of an earlier matrix. The name is also wanted when nothing is written: sheet_matrix
    // puts it into the corner cell.
    csexp_.fill(' ');
    lcsexp_ = 0;
    if (a.csdim < 1) return;  // a scalar is no submatrix of anything
    std::array<std::int32_t, max_dims + 1> stn4;
    std::copy(stn_.begin(), stn_.end(), stn4.begin());
    txsmhd(dowrite, a.actun, a.csdim, a.usesei, a.csname, setsep_, stn4, meln_, rqmap_, rqsz_, a.mmnst, a.stnm,
           a.stelst, FArrayView<const std::int32_t, 1>(elad4_.data(), {FBounds{1, static_cast<std::int64_t>(elad4_.size())}}),
           static_cast<std::int32_t>(a.mmel), a.stel, csexp_, lcsexp_, a.errmes);
  }

  void listing(std::int64_t start, std::int64_t number, std::int64_t jump, bool begmat, char chrow,
               std::string_view chcol, std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc) {
    Args& a = a_;
    const bool addlab = !a.neltx && a.csdim != 0;
    const std::span<const float> s = inplace_ ? std::span<const float>(a.singlearray) : std::span<const float>(ws_);
    const std::span<const double> d = inplace_ ? std::span<const double>(a.doublearray) : std::span<const double>(wd_);
    const std::span<const std::int32_t> i =
        inplace_ ? std::span<const std::int32_t>(a.intarray) : std::span<const std::int32_t>(wi_);
    // The size must belong to the vector passed with it: the caller's declared size in place, the
    // actual length for a work vector.
    auto dim = [&](std::int64_t declared, std::size_t have) { return inplace_ ? declared : static_cast<std::int64_t>(have); };
    kqoardie('u', a.actun, a.usesinglearray, dim(a.sizesinglearray, ws_.size()), s, a.usedoublearray,
             dim(a.sizedoublearray, wd_.size()), d, a.useintarray, dim(a.sizeintarray, wi_.size()), i, start, number,
             jump, addlab, a.usesei, begmat, chrow, chcol, setnor, elnor, setnoc, a.mmnst, a.stelst, a.elad, a.mmel,
             a.stel, a.errmes);
  }

  // String number n of the vector in use, at its array indices.
  void one_string(std::int64_t n) {
    Args& a = a_;
    std::array<std::int64_t, max_dims> pos;
    for (std::int32_t d = 1; d <= max_dims; ++d) pos[at(d)] = argpos_[d];
    std::array<std::int32_t, max_dims> sets;
    for (std::int32_t d = 1; d <= max_dims; ++d) sets[at(d)] = a.usesei ? a.setnoarray[at(d)] : 0;
    // The two calls differ in how the slots are laid out: the caller's may be longer than the text
    // and start at charstpos, whereas work slots hold just the text from character 1.
    if (inplace_) {
      wronestring(a.actun, n, a.sizechararray, a.chararray, a.charstpos, a.lenstringsinmemory,
                  a.lenstringstoreadorwrite, a.csdim, pos, sets, a.usesei, a.mmnst, a.stelst, a.elad, a.mmel,
                  a.lenstringsinstel, a.stel, a.errmes);
    } else {
      wronestring(a.actun, n, static_cast<std::int64_t>(wc_.size()), wc_, 1, a.lenstringstoreadorwrite,
                  a.lenstringstoreadorwrite, a.csdim, pos, sets, a.usesei, a.mmnst, a.stelst, a.elad, a.mmel,
                  a.lenstringsinstel, a.stel, a.errmes);
    }
  }

  bool row_matrix(std::int64_t base) {
    Args& a = a_;
    header(true);
    const std::int32_t rd = rqmap_[0], cd = rqmap_[1];
    bool begmat = true;
    for (std::int64_t i = 1; i <= nrow_; ++i) {
      meln_[rd] = orst_[rd] - 1 + static_cast<std::int32_t>(i);
      // rd may be 0 if no array dimension stands behind the rows. Slot 0 of argpos_ then takes the
      // value, and the max keeps the index into stposarray valid.
      argpos_[rd] = a.stposarray[at(std::max(rd, 1))] - 1 + i;
      if (!a.usechararray) {
        // A row's values lie nrow_ apart: row 2 of a 3 x 4 matrix is at base + 2, 5, 8 and 11.
        // Only the first listing of a matrix is marked as its beginning.
        listing(base + i, ncol_, nrow_, begmat, '1', rqdim_ < 2 ? " " : "2", stn_[rd], meln_[rd], stn_[cd]);
        begmat = false;
      } else {
        kq_output::kq_to_out('u', a.actun, "! The entries in row ", decimal_text(i), " of this matrix");
        for (std::int64_t j = 1; j <= ncol_; ++j) {
          if (cd >= 1) argpos_[cd] = a.stposarray[at(cd)] - 1 + j;
          one_string(base + (j - 1) * nrow_ + i);
        }
      }
    }
    return true;
  }

  bool col_matrix(std::int64_t base) {
    Args& a = a_;
    header(true);
    const std::int32_t rd = rqmap_[0], cd = rqmap_[1];
    for (std::int64_t j = 1; j <= ncol_; ++j) {
      // With one listed dimension cd may be 0, and the spare slot 0 takes the value; stposarray
      // has no such slot, hence the test below.
      meln_[cd] = orst_[cd] - 1 + static_cast<std::int32_t>(j);
      if (cd >= 1) argpos_[cd] = a.stposarray[at(cd)] - 1 + j;
      if (!a.usechararray) {
        // A column's values are adjacent, so the step is 1: column 2 of a 3 x 4 matrix starts at
        // base + 4 and has 3 values.
        listing(base + (j - 1) * nrow_ + 1, nrow_, 1, j == 1, '2', rqdim_ < 2 ? " " : "1", stn_[cd], meln_[cd],
                stn_[rd]);
      } else {
        kq_output::kq_to_out('u', a.actun, "! The entries in column ", decimal_text(j), " of this matrix");
        for (std::int64_t i = 1; i <= nrow_; ++i) {
          argpos_[rd] = a.stposarray[at(std::max(rd, 1))] - 1 + i;
          one_string(base + (j - 1) * nrow_ + i);
        }
      }
    }
    return true;
  }

  std::string value_cell(std::int64_t p) const {
    const Args& a = a_;
    if (a.usesinglearray)
      return std::string(m_str::str_from_re(inplace_ ? a.singlearray[at(p)] : ws_[at(p)], "1PG15.8E2").view());
    if (a.usedoublearray)
      return std::string(m_str::str_from_re8(inplace_ ? a.doublearray[at(p)] : wd_[at(p)], "1PG20.11E3").view());
    return std::string(m_str::str_from_int(inplace_ ? a.intarray[at(p)] : wi_[at(p)], "I10").view());
  }

  void sheet_line(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t k = 0; k < cells.size(); ++k) {
      // The separator goes between cells only, so an empty first cell shows as a line that begins
      // with the separator.
      if (k > 0) line.push_back(a_.datsep);
      line += cells[k];
    }
    kq_output::kq_to_out('f', a_.actun, line);
  }

  bool sheet_matrix(std::int64_t base) {
    Args& a = a_;
    std::int64_t mxprow = ncol_;
    // Values per line when the line length is limited. With mcprow 132 that is 131 / 16 = 8
    // without labels and 80 / 16 = 5 with them; 20 columns then take (20 + 5 - 1) / 5 = 4 lines
    // per row. A limit too small for any value is raised to one value, which also keeps the
    // division below valid.
    if (a.mcprow > 0) mxprow = ssel_ ? (a.mcprow - 52) / 16 : (a.mcprow - 1) / 16;
    mxprow = std::max<std::int64_t>(mxprow, 1);
    const std::int64_t pieces = (ncol_ + mxprow - 1) / mxprow;
    // A labelled two-dimensional sheet prints no header, but the call is still made because it
    // sets csexp_ for the corner cell.
    if (!ssnel_) header(!(rqdim_ == 2 && ssel_));
    const std::int32_t rd = rqmap_[0], cd = rqmap_[1];
    if (ssel_ && known(stn_[cd])) {
      std::string corner(csexp_.data(), static_cast<std::size_t>(std::clamp(lcsexp_, 0, 128)));
      // A name over 50 characters becomes exactly 50: its first 47 and the three-character ending.
      if (corner.size() > 50) corner = corner.substr(0, 47) + ".. ";
      for (std::int64_t k = 1; k <= pieces; ++k) {
        std::vector<std::string> cells;
        if (label_col_) cells.push_back(corner);
        for (std::int64_t j = (k - 1) * mxprow + 1; j <= std::min(k * mxprow, ncol_); ++j)
          cells.push_back(cell_name(a.stel(a.elad(stn_[cd]) + j - 1)));
        sheet_line(cells);
      }
    }
    for (std::int64_t i = 1; i <= nrow_; ++i) {
      for (std::int64_t k = 1; k <= pieces; ++k) {
        std::vector<std::string> cells;
        if (label_col_) {
          if (k > 1) {
            // Continuation lines start with an empty cell so that their values stay under the
            // column names, which are split into the same pieces.
            cells.emplace_back();
          } else if (known(stn_[rd])) {
            cells.push_back(cell_name(a.stel(a.elad(stn_[rd]) + i - 1)));
          } else {
            cells.push_back(cat_text("#", decimal_text(i)));
          }
        }
        for (std::int64_t j = (k - 1) * mxprow + 1; j <= std::min(k * mxprow, ncol_); ++j)
          cells.push_back(value_cell(base + (j - 1) * nrow_ + i));
        sheet_line(cells);
      }
    }
    return true;
  }

  // ---- read path ----

  void read_path() {
    Args& a = a_;
    if (inplace_) {
      // The caller's vector is filled directly from position 1, so a read that fails midway may
      // leave it partly changed.
      rdricvtx(a.actun, a.dftopt.view(), rqsz_, rqdim_, a.usesinglearray, a.sizesinglearray, a.singlearray,
               a.usedoublearray, a.sizedoublearray, a.doublearray, a.useintarray, a.sizeintarray, a.intarray,
               a.usechararray, a.sizechararray, a.lenstringsinmemory, a.charstpos, a.lenstringstoreadorwrite,
               a.doneok, a.errmes, a.chararray);
      if (a.doneok) finish();
      return;
    }
    if (!allocate_work()) return;
    const std::int32_t lw = a.lenstringstoreadorwrite;
    // The arguments describe the work vector, not the caller's: its own length, slots of lw
    // characters and text from character 1. A failed read therefore leaves the caller's values
    // untouched.
    rdricvtx(a.actun, a.dftopt.view(), rqsz_, rqdim_, a.usesinglearray, static_cast<std::int64_t>(ws_.size()), ws_,
             a.usedoublearray, static_cast<std::int64_t>(wd_.size()), wd_, a.useintarray,
             static_cast<std::int64_t>(wi_.size()), wi_, a.usechararray, static_cast<std::int64_t>(wc_.size()), lw, 1,
             lw, a.doneok, a.errmes, wc_);
    if (!a.doneok) return;
    // The copy below moves all lw characters without cutting them, so they must fit the slot: with
    // 12-character slots and charstpos 3, a length of 10 just fits and 11 is refused. By this
    // point the values have already been read from the unit.
    if (a.usechararray && (a.charstpos < 1 || a.charstpos + lw - 1 > a.lenstringsinmemory)) {
      stop("E-Bad string length integers");
      return;
    }
    // Only positions inside the block are assigned; the rest of the array, and the characters of a
    // slot outside the text, keep their contents.
    const bool ok = walk_block(2, [&](std::int64_t k, std::int64_t p) {
      if (a.usesinglearray) a.singlearray[at(p)] = ws_[at(k)];
      if (a.usedoublearray) a.doublearray[at(p)] = wd_[at(k)];
      if (a.useintarray) a.intarray[at(p)] = wi_[at(k)];
      if (a.usechararray) {
        const auto from = wc_.begin() + (k - 1) * lw;
        std::copy(from, from + lw, a.chararray.begin() + caller_string_start(p));
      }
    });
    if (ok) finish();
  }

  void finish() {
    Args& a = a_;
    if (a.report && !isterm_) {
      std::array<std::int64_t, max_dims> sizes;
      for (std::int32_t d = 1; d <= max_dims; ++d) sizes[at(d)] = rqsz_[at(d)];
      // A read reports the general type letter, whereas a write tells single from double
      // precision.
      std::string_view letter = a.acttp == 'r'  ? std::string_view(&type_, 1)
                                : a.usesinglearray ? "s"
                                : a.usedoublearray ? "d"
                                : a.useintarray    ? "i"
                                                   : "c";
      rprwhsv3(std::string_view(&a.acttp, 1), letter, rqdim_, sizes, a.lenstringstoreadorwrite, false, " ", 78,
               a.errmes);
    }
  }

  Args& a_;
  char type_ = 'r';
  bool whole_ = true, knowsz_ = true, ssel_ = false, ssnel_ = false, label_col_ = false;
  bool isrd_ = false, iswr_ = false, isterm_ = false, perfm_ = false, inplace_ = false;
  std::string_view setsep_ = ",";
  std::array<std::int64_t, max_dims> mult_{};
  std::array<std::int32_t, max_dims> orsz_{}, rqsz_{}, rqmap_{};
  std::int32_t rqdim_ = 0;
  std::int64_t ntot_ = 0, nrow_ = 0, ncol_ = 0;
  std::array<std::int32_t, max_dims + 1> orst_{}, stn_{}, meln_{};
  std::array<std::int64_t, max_dims + 1> eln_{}, argpos_{};
  // Starts with one entry because header passes a view of it even when usesei is false and set_up
  // leaves it alone.
  std::vector<std::int32_t> elad4_{0};
  std::array<char, 128> csexp_{};
  std::int32_t lcsexp_ = 0;
  std::vector<float> ws_;
  std::vector<double> wd_;
  std::vector<std::int32_t> wi_;
  std::vector<char> wc_;
};

}  // namespace

void rwrictx(char acttp, std::int32_t actun, bool knosz, bool fixdim, std::int32_t csdim, bool readwritedirectly,
             std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray, bool usesinglearray,
             std::int64_t sizesinglearray, std::span<float> singlearray, bool usedoublearray,
             std::int64_t sizedoublearray, std::span<double> doublearray, bool useintarray, std::int64_t sizeintarray,
             std::span<std::int32_t> intarray, bool usechararray, std::int64_t sizechararray,
             std::int32_t lenstringsinmemory, std::int32_t charstpos, std::int32_t lenstringstoreadorwrite,
             std::span<std::int64_t> hmtoreadorwritearray, FixedText<3>& dftopt, std::string_view datsep,
             bool solnfl, std::int32_t mcprow, bool neltx, bool usesei, std::string_view csname,
             std::span<const std::int32_t> setnoarray, std::span<const std::int64_t> eltnoarray, std::int32_t mmnst,
             TextArrayView stnm, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad,
             std::int32_t lenstringsinstel, std::int64_t mmel, TextArrayView stel, bool report, bool& doneok,
             bool wrhdln, std::string_view wrhead, std::string_view wrlnm, ErrorText& errmes,
             std::span<char> chararray) {
  kq_callinfo::Frame frame("RWRICTX");
  // The members are initialised by position, so this list must follow the order of declaration in
  // Args; two neighbours of the same type could be swapped without a compile error. An empty
  // datsep becomes a blank.
  Transfer::Args args{acttp,          actun,           knosz,         fixdim,
                      csdim,          readwritedirectly, dimarray,    stposarray,
                      usesinglearray, sizesinglearray, singlearray,   usedoublearray,
                      sizedoublearray, doublearray,    useintarray,   sizeintarray,
                      intarray,       usechararray,    sizechararray, lenstringsinmemory,
                      charstpos,      lenstringstoreadorwrite, hmtoreadorwritearray, dftopt,
                      datsep.empty() ? ' ' : datsep[0], solnfl, mcprow, neltx,
                      usesei,         csname,          setnoarray,    eltnoarray,
                      mmnst,          stnm,            stelst,        elad,
                      lenstringsinstel, mmel,          stel,          report,
                      doneok,         wrhdln,          wrhead,        wrlnm,
                      errmes,         chararray};
  Transfer(args).run();
}

void wronestring(std::int32_t actun, std::int64_t thisstringnumber, std::int64_t sizestringchararray,
                 std::span<const char> stringchararray, std::int32_t charstpos, std::int32_t lenstringsinmemory,
                 std::int32_t lenstringstoreadorwrite, std::int32_t csdim,
                 std::span<const std::int64_t> thisargposarray, std::span<const std::int32_t> setnoarray, bool usesei,
                 std::int32_t mmnst, TextArrayView stelst, FArrayView<const std::int64_t, 1> elad, std::int64_t mmel,
                 std::int32_t llstel, TextArrayView stel, ErrorText& errmes) {
  kq_callinfo::Frame frame("WrOneString");
  constexpr std::size_t width = 1024;
  std::string line(width, ' ');
  // 1-based position of the string's first character: string 2 in slots of 12 with charstpos 3
  // starts at 15.
  const std::int64_t s = (thisstringnumber - 1) * lenstringsinmemory + charstpos;
  const std::int64_t m = std::max(0, std::min(lenstringsinmemory - charstpos + 1, lenstringstoreadorwrite));
  if (s - 1 < 0) return fatal("WrOneString", "E-Expect SkipPosCharArray at least 0", errmes);
  // Checked against both the declared size and the real length of the span, whichever is smaller,
  // before anything is copied.
  if (s - 1 + m > std::min<std::int64_t>(sizestringchararray, static_cast<std::int64_t>(stringchararray.size())))
    return fatal("WrOneString", "E-SizeStringCharArray problem", errmes);
  // Text beyond the 1024-character line is dropped.
  const std::int64_t shown = std::min<std::int64_t>(m, width);
  std::copy_n(stringchararray.begin() + (s - 1), shown, line.begin());
  // The columns depend on the nominal length, not on the text, so the remarks line up from string
  // to string: length 12 puts the "!" in column 15 and the names from column 18. A string too long
  // to leave room is written without them.
  const std::size_t bang = static_cast<std::size_t>(lenstringstoreadorwrite) + 3;
  if (bang <= width) line[bang - 1] = '!';
  const std::size_t from = static_cast<std::size_t>(lenstringstoreadorwrite) + 6;
  if (from <= width && csdim >= 1) {
    std::array<char, width> names;
    names.fill(' ');
    std::int32_t l = 0;
    kqatc3i8(csdim, thisargposarray, usesei, setnoarray, mmnst, stelst, elad, mmel, llstel, stel, ":", false, false,
             TextArrayView(), std::span<char>(names.data(), width - from + 1), l, errmes);
    // The reported length is held to the space left on the line, so the copy stays within both
    // buffers.
    std::copy_n(names.begin(), std::clamp<std::int64_t>(l, 0, static_cast<std::int64_t>(width - from + 1)),
                line.begin() + static_cast<std::ptrdiff_t>(from - 1));
  }
  kq_output::kq_to_out('u', actun, trim_right(line));
}
