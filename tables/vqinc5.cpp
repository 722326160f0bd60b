// Module vqinc5: allocators and releases of the simulation arrays.
#include "tables/vqinc5.hpp"

#include <algorithm>

#include "tables/sim_alloc.hpp"

namespace vqinc5 {

namespace {

using sim_alloc::Group;
using sim_alloc::vec;

const FixedText<1> blank1;

// One slot is added for the results of all shocks together, so three subtotals need four slots.
// The count is widened to 64 bits before the addition, which therefore cannot overflow.
std::int64_t slots() { return std::int64_t{mmsbt} + 1; }

Group mnc_group() {
  // The last two arguments for colptr are a multiplier and an addend, giving 1 x N1 + 1 entries,
  // so five columns have six pointers. The empty braces mean no initial value, whereas lhsmap
  // starts at 0.
  return {vec(colptr, {}, 1, 1), vec(xshock), vec(xshoc2), vec(xshoc3), vec(lhsmap, 0), vec(env),
          sim_alloc::rows(shenv, slots()), vec(bgset1), vec(sbset1), vec(cpxnap, blank1), vec(cpshap, blank1),
          vec(cpfsol, 0.0F)};
}
Group mli_group() { return {vec(exlst), vec(endlst), vec(shlst), vec(sblist)}; }
Group bnc_group() { return {vec(endsol, 0.0F), vec(pndsol, 0.0F)}; }
Group mstsol_group() {
  // Slots and calculations are copied when the group is built, so mmsbt and dmstsl must be set
  // before all_mstsol runs. With N1 = 10, mmsbt = 2 and dmstsl = 3 the array is 10 x 3 x 3, or 90
  // values.
  const std::int64_t s = slots();
  const std::int64_t m = dmstsl;
  return {sim_alloc::shaped(mstsol, [s, m](std::int64_t n) { return std::array<std::int64_t, 3>{n, s, m}; }, 0.0F)};
}
// The fill value differs from 0, so an entry not yet stored can be told from a solution of zero.
Group lstsol_group() { return {sim_alloc::rows(lstsol, slots(), lstsol_unset)}; }
Group sol1_group() { return {vec(fulsol, 0.0F), vec(cpmsol, 0.0F)}; }
Group lva_group(bool initialise) {
  // An empty option leaves the four arrays unset, so a caller that passes false must store the
  // values before reading them.
  const std::optional<float> init = initialise ? std::optional<float>(0.0F) : std::nullopt;
  return {vec(prelev, init), vec(pstlev, init), vec(prelvi, init), vec(pstlvi, init)};
}
Group sim1_group() {
  // itrefy must stay first, because all_sim1 takes the front array as its test for an earlier
  // allocation. The integer work arrays scale with N1: for N1 = 100, iww has 900 entries and
  // ikeep1 has 1007.
  return {vec(itrefy), vec(rhs), vec(itrefr), vec(itrfar), vec(itrefaccwarnvalues), vec(itrfdr),
          vec(iww, {}, 9), vec(ikeep1, {}, 10, 7)};
}
Group scal_group() { return {vec(rscal), vec(cscal)}; }
Group mv_group() {
  return {vec(mvmaxp, 0.0F), vec(mvmaxc, 0.0F), vec(mvmeap, 0.0F), vec(mvmeac, 0.0F), vec(mvsint, 0), vec(mvxtpc, blank1)};
}

// Sets the capacity and allocates the group fresh.
void fresh_at(std::string_view caller, std::int32_t& capacity, Group g, std::int32_t n1, ErrorText& errmes) {
  capacity = n1;
  sim_alloc::fresh(caller, g, n1, errmes);
}

// Re-creating; each group lists its test array first.
void recreate_at(std::string_view caller, std::int32_t& capacity, Group g, std::int32_t n1, ErrorText& errmes) {
  capacity = n1;
  // The front array alone decides whether the old group is freed first, so the order inside the
  // group functions is part of their contract.
  const sim_alloc::Array test = g.front();
  sim_alloc::recreate(caller, g, test, n1, errmes);
}

}  // namespace

void allin(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLIN ", mmnin, {vec(innam)}, n1, errmes); }
void allsh(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLSH ", mmshk, {vec(shock)}, n1, errmes); }
void allmli(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLMLI", mmlist, mli_group(), n1, errmes); }
void allmnc(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLMNC", mmncol, mnc_group(), n1, errmes); }
void allmnr(std::int32_t n1, ErrorText& errmes) {
  // The second dimension follows mmsbt as it stands now; changing mmsbt later does not resize
  // cumcol.
  fresh_at("ALLMNR", mmnrow, {sim_alloc::rows(cumcol, slots())}, n1, errmes);
}
void allbnc(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLBNC", mbncol, bnc_group(), n1, errmes); }
void all_mstsol(std::int32_t n1, ErrorText& errmes) { fresh_at("ALL_MSTSOL", dim1_mstsol, mstsol_group(), n1, errmes); }
void all_lstsol(std::int32_t n1, ErrorText& errmes) { fresh_at("ALL_LSTSOL", dim1_lstsol, lstsol_group(), n1, errmes); }
void all_sol1(std::int32_t n1, ErrorText& errmes) {
  // No capacity scalar is kept for this pair, so the caller has to remember N1 itself.
  Group g = sol1_group();
  sim_alloc::fresh("ALL_SOL1", g, n1, errmes);
}
void all_levres(std::int32_t n1, ErrorText& errmes) { fresh_at("ALL_LEVRES", dlevres, {vec(levres)}, n1, errmes); }
void all_newterr(std::int32_t n1, ErrorText& errmes) { fresh_at("ALL_NewtErr", newterr_dim, {vec(newterr)}, n1, errmes); }
void allmv(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLMV ", dimmv, mv_group(), n1, errmes); }
void allfga(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLFGA", dvnfga, {vec(vnfga)}, n1, errmes); }
void alldatnfga(std::int32_t n1, ErrorText& errmes) { fresh_at("ALLDATNFGA", dimdatnfga, {vec(datnfga)}, n1, errmes); }

void all_sim1(std::int32_t n1, ErrorText& errmes) {
  Group g = sim1_group();
  // This must agree with the multiplier 10 and addend 7 given for ikeep1 in sim1_group, as it
  // records the length of that array.
  dkeep1 = 10 * n1 + 7;
  const sim_alloc::Array test = g.front();
  sim_alloc::recreate("ALL_SIM1", g, test, n1, errmes);
}
void all_scal(std::int32_t n1, ErrorText& errmes) { recreate_at("ALL_SCAL", dscal, scal_group(), n1, errmes); }
void alllva(std::int32_t n1, bool initialise, ErrorText& errmes) {
  recreate_at("ALLLVA", mmlval, lva_group(initialise), n1, errmes);
}
void allsrw(std::int32_t n1, ErrorText& errmes) {
  // Freeing first lets the fresh allocator be used again for a new size; with simrw still in place
  // it would report a failed allocation.
  simrw.deallocate();
  fresh_at("ALLSRW", dsimrw, {vec(simrw)}, n1, errmes);
}

void dall_newterr() { newterr.deallocate(); }
void dall_mstsol() {
  mstsol.deallocate();
  // The zero tells other code that the array is released. The other single-array releases leave
  // their capacities as they were, so those scalars do not show whether the array exists.
  dim1_mstsol = 0;
}
void dall_lstsol() { lstsol.deallocate(); }
void dall_levres() { levres.deallocate(); }
void daldatnfga() { datnfga.deallocate(); }
void dalfga() { vnfga.deallocate(); }

namespace {
void release_group(std::string_view caller, Group g, ErrorText& errmes) {
  // When the front array is not allocated nothing is freed, so calling a group release twice does
  // no harm.
  const sim_alloc::Array test = g.front();
  sim_alloc::release_if(caller, g, test, errmes);
}
}  // namespace

void dall_sol1(ErrorText& errmes) { release_group("DALL_SOL1", sol1_group(), errmes); }
void dallmv(ErrorText& errmes) { release_group("DALLMV", mv_group(), errmes); }
void dallbnc(ErrorText& errmes) { release_group("DALLBNC", bnc_group(), errmes); }

void xqardatnfga(ErrorText& errmes) {
  // The header names are dropped, not copied, so they have to be filled in again afterwards. The
  // release must come first because alldatnfga expects no array, and a count of 0 still yields one
  // entry.
  daldatnfga();
  alldatnfga(std::max(tdatnfga, 1), errmes);
}

void reset_for_tests() {
  // The groups are built while the size scalars still hold their values, and the scalars are
  // cleared only after the release. The single slot given for cumcol and the false for lva_group
  // do not matter, since nothing is allocated from this list.
  Group all = mnc_group();
  for (auto&& g : {mli_group(), bnc_group(), mstsol_group(), lstsol_group(), sol1_group(), lva_group(false), sim1_group(),
                   scal_group(), mv_group(),
                   Group{vec(innam), vec(shock), sim_alloc::rows(cumcol, 1), vec(levres), vec(newterr), vec(simrw),
                         vec(vnfga), vec(datnfga)}})
    all.insert(all.end(), g.begin(), g.end());
  sim_alloc::release(all);
  mmnin = numin = mmshk = mmlist = mmsbt = nsubto = nmstsl = dmstsl = mmcomp = 0;
  mmncol = mmnrow = mbncol = tbcol = dim1_mstsol = dim1_lstsol = mmlval = tlval = dlevres = 0;
  newterr_dim = dscal = dsimrw = dkeep1 = dimmv = tnummv = dvnfga = tvnfga = dimdatnfga = tdatnfga = 0;
  texlst = tndlst = tshlst = tsubli = 0;
  // mstsl gets its three entries where it is defined and has no allocator here, so it is cleared
  // in place and stays allocated.
  mstsl.fill(0);
}

}  // namespace vqinc5
