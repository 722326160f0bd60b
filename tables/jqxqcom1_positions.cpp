// Module jqxqcom1: value-array positions, variable work-storage starts, eladi8, stispostsim, findsmno.
#include "tables/jqxqcom1_positions.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/table_alloc.hpp"

namespace jqxqcom1 {

namespace {

std::int64_t array_position(std::int32_t nind, const FArray<std::int64_t, 2>& mult, std::int32_t no,
                            std::span<const std::int32_t> argarray) {
  if (nind <= 0) return 1;
  std::int64_t pos = argarray[0];
  for (std::int32_t j = 2; j <= nind; ++j)
    pos += (std::int64_t{argarray[static_cast<std::size_t>(j - 1)]} - 1) * mult(no, j);
  return pos;
}

}  // namespace

void csarrpos(std::int32_t thiscsno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              ErrorText& /*errmes*/) {
  arrposition = array_position(csnind(thiscsno), csmult, thiscsno, argarray);
}

void vcarrpos(std::int32_t thisvcno, std::span<const std::int32_t> argarray, std::int64_t& arrposition,
              ErrorText& /*errmes*/) {
  arrposition = array_position(vcnind(thisvcno), vcmult, thisvcno, argarray);
}

void setupvcwkst(ErrorText& errmes) {
  // Sizes summed in 8 bytes first: the positions are stored in 4 bytes, so the end must fit there.
  auto condensed = [](std::int32_t v) { return vcstat(v) == "b" || vcstat(v) == "c" || vcstat(v) == "B"; };
  std::vector<std::int64_t> size(static_cast<std::size_t>(std::max(numvc, 0)) + 1, 0);
  std::int64_t total = 0;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    if (!condensed(v)) continue;
    xqcvsizi8("vc", v, size[static_cast<std::size_t>(v)], errmes);
    total += size[static_cast<std::size_t>(v)];
  }
  if (total + 1 > std::numeric_limits<std::int32_t>::max()) {
    errmes = cat_text("E-Variable work storage needs ", std::to_string(total), " positions, above 2147483646");
    termination::error_stop("SetupVCWKST", errmes, termination::user_err_id);
    return;
  }
  std::int32_t p = 1;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    vcwkst(v) = condensed(v) ? p : 0;
    if (condensed(v)) p += static_cast<std::int32_t>(size[static_cast<std::size_t>(v)]);
  }
  vcwkst(numvc + 1) = p;
}

namespace {
// The table is set up again for every array a run reads or writes: its memory, once released, is
// kept here for the next set-up of the same size (not while the allocation failure hook counts).
FArray<std::int64_t, 1> eladi8_spare;
}  // namespace

void setupeladi8(ErrorText& errmes) {
  eladi8.deallocate();
  const bool reused = eladi8_spare.allocated() && eladi8_spare.size() == std::max(mmnst, 0) &&
                      table_alloc::allocations_before_failure == 0;
  if (reused) {
    eladi8 = std::move(eladi8_spare);
    eladi8_spare.deallocate();
  } else {
    table_alloc::Columns cols{{eladi8, 0}};
    table_alloc::allocate_or_report("SetupELADI8", mmnst, cols, errmes);
  }
  // One pass over the two columns; a reused table's slots above them back to zero (a new one is zero).
  const std::int64_t n = std::max<std::int64_t>(std::min({std::int64_t{numst}, eladi8.size(), stadd.size()}), 0);
  if (n > 0) std::copy_n(&stadd(1), n, &eladi8(1));
  if (reused && eladi8.size() > n) std::fill_n(&eladi8(n + 1), eladi8.size() - n, std::int64_t{0});
}

void dealleladi8(ErrorText& /*errmes*/) {
  if (eladi8.allocated() && eladi8.lbound(1) == 1) eladi8_spare = std::move(eladi8);
  eladi8.deallocate();
}

bool stispostsim(std::int32_t setno, ErrorText& errmes) {
  if (stpostsim(setno) == "y") return true;
  if (stpostsim(setno) == "n") return false;
  errmes = cat_text("E-Unexpected STPOSTSIM for small set: ", stpostsim(setno).view());
  termination::error_stop("STIsPostsim", errmes, termination::prog_err_id);
  return false;
}

void findsmno(std::int32_t eqno, std::int32_t vcno, std::int32_t& smno, ErrorText& errmes) {
  for (std::int32_t k = 1; k <= numsm; ++k) {
    if (sminfo(k).eqno == eqno && sminfo(k).vcno == vcno) {
      smno = k;
      return;
    }
  }
  errmes = "E-Did not find SMNO";
  termination::error_stop("FindSMNo", errmes, termination::prog_err_id);
}

void reset_position_tables_for_tests() {
  eladi8.deallocate();
  eladi8_spare.deallocate();
  sminfo.deallocate();
  numsm = 0;
}

}  // namespace jqxqcom1
