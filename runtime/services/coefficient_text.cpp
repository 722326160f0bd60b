// rwrictxss: a coefficient's values in text form, in place where the slice allows, otherwise through
// work arrays in the slice's own shape filled or emptied by the subset slice transfer.
#include "runtime/services/coefficient_text.hpp"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "har/text/array_text.hpp"
#include "runtime/services/subset_transfer.hpp"

namespace {

constexpr std::int32_t max_dims = 15;

// Turns the one-based numbers used for dimensions into a zero-based index. K must be at least 1,
// since 0 would wrap round to a huge unsigned value.
std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

// ERRMES is filled first because error_stop is given a view of it. Callers return straight
// afterwards, so no later step runs should control come back.
void fail(std::string_view text, std::int32_t kind, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("RWRICTXSS", errmes.view(), kind);
}

// Gives V at least one element even when N is zero or negative, so an empty slice still has
// storage behind its spans. When false comes back the failure has already been reported through
// fail, and the caller has just to leave.
template <typename T>
bool allocate(std::vector<T>& v, std::int64_t n, ErrorText& errmes) {
  try {
    v.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), T{});
  } catch (const std::bad_alloc&) {
    fail("E-Allocation of a work array failed", termination::alloc_err_id, errmes);
    return false;
  }
  return true;
}

}  // namespace

bool rwrictxss_direct(char acttp, std::int32_t csdim, std::span<const std::int64_t> dimarray,
                      std::span<const std::int64_t> stposarray, std::span<const std::int64_t> hm) {
  if (acttp == 'r') return false;
  if (csdim < 1) return true;
  // In place the block is not tested against the array: one that reaches past it goes through the
  // work copy, whose end-position test reports it.
  for (std::int32_t i = 1; i <= csdim; ++i)
    if (stposarray[at(i)] < 1 || stposarray[at(i)] + hm[at(i)] - 1 > dimarray[at(i)]) return false;
  // A shortcut: the loop below would accept a whole array too. It also covers an empty dimension
  // declared with size 0, whereas 0 positions out of 4 fail the loop, as 0 is neither 1 nor 4.
  bool whole = true;
  for (std::int32_t i = 1; i <= csdim; ++i) whole = whole && stposarray[at(i)] == 1 && hm[at(i)] == dimarray[at(i)];
  if (whole) return true;
  // A dimension with one position is skipped here but still compared when a later one has more.
  // For an array of (4,3,2), counts (4,3,1) pass with start (1,1,2), while (1,3,1) fails at k = 2
  // because the first dimension takes 1 of 4.
  for (std::int32_t k = 1; k <= csdim; ++k) {
    if (hm[at(k)] == 1) continue;
    for (std::int32_t j = 1; j <= k; ++j)
      if (hm[at(j)] != dimarray[at(j)]) return false;
  }
  return true;
}

void rwrictxss(char acttp, std::int32_t actun, bool knosz, bool fixdim, std::int32_t csdim,
               std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray, bool usesinglearray,
               std::int64_t sizesinglearray, std::span<float> singlearray, bool usedoublearray,
               std::int64_t sizedoublearray, std::span<double> doublearray, bool useintarray,
               std::int64_t sizeintarray, std::span<std::int32_t> intarray, bool usechararray,
               std::int64_t sizechararray, std::int32_t lenstringsinmemory, std::int32_t charstpos,
               std::int32_t lenstringstoreadorwrite, std::span<std::int64_t> hm, FixedText<3>& dftopt,
               std::string_view datsep, bool solnfl, std::int32_t mcprow, std::span<const std::int32_t> nssmap,
               std::int64_t mxmpsk, std::span<const std::int64_t> ssmpsk, std::int64_t dssmp,
               std::span<const std::int64_t> ssmp, std::int32_t mmnss, std::span<const std::int64_t> ssios,
               bool neltx, bool usesei, std::string_view csname, std::span<const std::int32_t> setnoarray,
               std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, TextArrayView stnm,
               TextArrayView stelst, FArrayView<const std::int64_t, 1> elad, std::int32_t lenstringsinstel,
               std::int64_t mmel, TextArrayView stel, bool report, bool& doneok, bool wrhdln,
               std::string_view wrhead, std::string_view wrlnm, ErrorText& errmes, std::span<char> chararray) {
  kq_callinfo::Frame frame("RWRICTXSS");
  // Adding the flags as integers rejects both no array and several arrays at once; the branches
  // below rely on exactly one being set.
  const int nhere = static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) +
                    static_cast<int>(useintarray) + static_cast<int>(usechararray);
  if (nhere != 1) {
    kq_output::kq_to_out('t', 0, "NHERE=", decimal_text(nhere));
    return fail("E-Problem with logicals", termination::prog_err_id, errmes);
  }
  doneok = true;
  bool usessmap = false;
  // The bound keeps the lookup within the 15 entries of NSSMAP even if CSDIM is larger.
  for (std::int32_t i = 1; i <= std::min(csdim, max_dims); ++i) usessmap = usessmap || nssmap[at(i)] != 0;

  // With no mapping the caller's own array goes straight to rwrictx, and DONEOK and ERRMES are
  // handed back without the test that the mapped route makes.
  if (!usessmap) {
    rwrictx(acttp, actun, knosz, fixdim, csdim, rwrictxss_direct(acttp, csdim, dimarray, stposarray, hm), dimarray,
            stposarray, usesinglearray, sizesinglearray, singlearray, usedoublearray, sizedoublearray, doublearray,
            useintarray, sizeintarray, intarray, usechararray, sizechararray, lenstringsinmemory, charstpos,
            lenstringstoreadorwrite, hm, dftopt, datsep, solnfl, mcprow, neltx, usesei, csname, setnoarray,
            eltnoarray, mmnst, stnm, stelst, elad, lenstringsinstel, mmel, stel, report, doneok, wrhdln, wrhead,
            wrlnm, errmes, chararray);
    return;
  }
  // Only reading strings is refused; writing them through a mapping gathers into WC below. The
  // test comes before anything is allocated or read from the file.
  if (acttp == 'r' && usechararray)
    return fail("E-Not implemented (read char strings when USESSMAP is true)", termination::prog_err_id, errmes);

  // Work arrays in the slice's shape; double values pass through the single one.
  std::int64_t nall = 1;
  // All 15 counts are multiplied, so entries past CSDIM must be 1. Counts (3,2,1,...) give 6
  // elements; a zero or negative count makes the product 0.
  for (std::int32_t d = 1; d <= max_dims; ++d) nall *= std::max<std::int64_t>(hm[at(d)], 0);
  const bool real = usesinglearray || usedoublearray;
  const std::int32_t lw = lenstringstoreadorwrite;
  std::vector<float> ws;
  std::vector<double> wd;
  std::vector<std::int32_t> wi;
  std::vector<char> wc;
  // Kinds not in use get one element as a placeholder. Strings need LW characters per element, so
  // 6 strings of 12 take 72. The chain stops at the first allocation that fails.
  if (!allocate(ws, real ? nall : 1, errmes) || !allocate(wd, 1, errmes) || !allocate(wi, useintarray ? nall : 1, errmes) ||
      !allocate(wc, usechararray ? std::max<std::int64_t>(nall, 1) * lw : 1, errmes))
    return;
  std::array<std::int64_t, max_dims> ones;
  ones.fill(1);
  // HM is a writable span that is also handed to rwrictx, so the work array's shape is kept in a
  // copy of its own, which the transfer after a read still uses.
  std::array<std::int64_t, max_dims> shape;
  std::copy_n(hm.begin(), max_dims, shape.begin());

  // Action 'f' gathers the mapped slice from the caller's array into the work array, and 't' puts
  // it back. WD is passed with its flag off, since double values use WS.
  auto transfer = [&](char act) {
    xqtricss(act, csdim, static_cast<std::int64_t>(ws.size()), "SizeTempSingle", ws, false, 1, "OneI8", wd,
             static_cast<std::int64_t>(wi.size()), "SizeTempInt", wi, static_cast<std::int64_t>(wc.size()),
             "DimWorkCharVect", wc, shape, usesinglearray, sizesinglearray, singlearray, usedoublearray,
             sizedoublearray, doublearray, useintarray, sizeintarray, intarray, usechararray, sizechararray, chararray,
             lenstringsinmemory, charstpos, lw, dimarray, stposarray, dssmp, ssmp, nssmap, mxmpsk, ssmpsk, mmnss,
             ssios, errmes);
  };
  // The work array holds exactly the slice, so it is passed as a whole array starting at 1 with
  // the in-place flag on, for reads as well. Its strings contain just the part being moved, hence
  // start 1 and LW for both lengths.
  auto text = [&](char act) {
    rwrictx(act, actun, knosz, fixdim, csdim, true, shape, ones, real, static_cast<std::int64_t>(ws.size()), ws, false,
            0, {}, useintarray, static_cast<std::int64_t>(wi.size()), wi, usechararray,
            static_cast<std::int64_t>(wc.size()), lw, 1, lw, hm, dftopt, datsep, solnfl, mcprow, neltx, usesei, csname,
            setnoarray, eltnoarray, mmnst, stnm, stelst, elad, lenstringsinstel, mmel, stel, report, doneok, wrhdln,
            wrhead, wrlnm, errmes, wc);
  };
  // The order matters: a read must fill the work array before it is spread out, and DONEOK is
  // tested in between so that a failed read does not reach the caller's array. A write has to
  // gather first.
  if (acttp == 'r') {
    text('r');
    if (!doneok) return fail("E-Stop because of RWRICTX error [1]", termination::prog_err_id, errmes);
    transfer('t');
  } else {
    transfer('f');
    text('w');
    if (!doneok) return fail("E-Stop because of RWRITX error [2]", termination::prog_err_id, errmes);
  }
}
