// Stand-in for the subset slice transfer: the walk over the part, positions through subset chains.
#include "runtime/services/text_values_standins.hpp"

#include <algorithm>
#include <array>

#include "base/numbers/kq_sections.hpp"
#include "base/output/kq_callinfo.hpp"
#include "base/output/termination.hpp"

namespace {

constexpr std::int32_t max_dims = 15;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

void fail(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQTRICSS", errmes.view(), termination::prog_err_id);
}

}  // namespace

void xqtricss(char act, std::int32_t bignumdims, std::int64_t dsvect, std::string_view, std::span<float> svect,
              bool usesdvect, std::int64_t dsdvect, std::string_view, std::span<double> sdvect, std::int64_t dsivect,
              std::string_view, std::span<std::int32_t> sivect, std::int64_t dscvect, std::string_view,
              std::span<char> scvect, std::span<const std::int64_t> dimsmallarray, bool usesinglearr,
              std::int64_t sizesinglearr, std::span<float> singlearr, bool usedoublearr, std::int64_t sizedoublearr,
              std::span<double> doublearr, bool useintarr, std::int64_t sizeintarr, std::span<std::int32_t> intarr,
              bool usechararr, std::int64_t sizechararr, std::span<char> chararr, std::int32_t lenstringsinmemory,
              std::int32_t charstpos, std::int32_t lenstringstotransfer, std::span<const std::int64_t> dimbigarray,
              std::span<const std::int64_t> bigstposarray, std::int64_t dssmp, std::span<const std::int64_t> ssmp,
              std::span<const std::int32_t> nssmap, std::int64_t dmpsk, std::span<const std::int64_t> ssmpsk,
              std::int32_t mmnss, std::span<const std::int64_t> ssios, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTRICSS");
  if (static_cast<int>(usesinglearr) + static_cast<int>(usedoublearr) + static_cast<int>(useintarr) +
          static_cast<int>(usechararr) != 1)
    return fail("E-Logicals problem", errmes);
  std::int64_t nsmall = 1;
  for (std::int32_t d = 1; d <= max_dims; ++d) nsmall *= std::max<std::int64_t>(dimsmallarray[at(d)], 0);
  const bool single_side = (usesinglearr || usedoublearr) && !usesdvect;
  const std::int64_t room = usechararr ? std::min<std::int64_t>(dscvect, static_cast<std::int64_t>(scvect.size()))
                            : useintarr ? std::min<std::int64_t>(dsivect, static_cast<std::int64_t>(sivect.size()))
                            : single_side ? std::min<std::int64_t>(dsvect, static_cast<std::int64_t>(svect.size()))
                                          : std::min<std::int64_t>(dsdvect, static_cast<std::int64_t>(sdvect.size()));
  if (room < nsmall * (usechararr ? lenstringstotransfer : 1)) return fail("E-DSVECT/DSIVECT/DSCVECT problem", errmes);
  for (std::int32_t d = 1; d <= max_dims; ++d) {
    if (dimbigarray[at(d)] < dimsmallarray[at(d)] + bigstposarray[at(d)] - 1)
      return fail("E-BS,DS,DB problem", errmes);
    if (bigstposarray[at(d)] > 1 && dimsmallarray[at(d)] > 1) return fail("E-BS,DS problem", errmes);
  }
  if (act != 't' && act != 'f') return fail("E-ACT problem", errmes);
  if (bignumdims > 9) return fail("E-Not implemented for BigNumDims>9", errmes);
  std::array<std::int64_t, max_dims + 1> mapsk{};
  for (std::int32_t d = 1; d <= max_dims; ++d) mapsk[static_cast<std::size_t>(d)] = mapsk[at(d)] + std::abs(nssmap[at(d)]);
  auto entry = [&](std::span<const std::int64_t> v, std::int64_t dim, std::int64_t k) {
    if (k < 1 || k > std::min<std::int64_t>(dim, static_cast<std::int64_t>(v.size()))) {
      fail("E-Subset map position out of range", errmes);
      return std::int64_t{1};
    }
    return v[at(k)];
  };
  // The big-array position of small index k in dimension d.
  auto big_position = [&](std::int32_t d, std::int64_t k) {
    std::int64_t b = k;
    const std::int32_t n = nssmap[at(d)];
    for (std::int32_t m = 1; m <= std::abs(n); ++m) {
      const std::int64_t rel = entry(ssmpsk, dmpsk, mapsk[at(d)] + m);
      b = n > 0 ? entry(ssmp, dssmp, rel + b) : b + entry(ssios, mmnss, rel);
    }
    return b + bigstposarray[at(d)] - 1;
  };
  std::array<std::int64_t, max_dims> idx, pos;
  idx.fill(1);
  pos.fill(1);
  for (std::int32_t d = 1; d <= max_dims; ++d) pos[at(d)] = big_position(d, 1);
  const FArrayView<const std::int64_t, 1> dims(dimbigarray.data(), {FBounds{1, max_dims}});
  for (std::int64_t q = 1; q <= nsmall; ++q) {
    if (q > 1) {
      std::int32_t d = 1;
      while (d < max_dims && idx[at(d)] == dimsmallarray[at(d)]) {
        idx[at(d)] = 1;
        pos[at(d)] = big_position(d, 1);
        ++d;
      }
      ++idx[at(d)];
      pos[at(d)] = big_position(d, idx[at(d)]);
    }
    std::int64_t p = 1;
    kqarrposi8(bignumdims, max_dims, FArrayView<const std::int64_t, 1>(pos.data(), {FBounds{1, max_dims}}), dims, p,
               errmes);
    const bool to_big = act == 't';
    if (usechararr) {
      const std::int64_t big = charstpos - 1 + (p - 1) * lenstringsinmemory;
      const std::int64_t small = (q - 1) * lenstringstotransfer;
      if (big + lenstringstotransfer > std::min<std::int64_t>(sizechararr, static_cast<std::int64_t>(chararr.size())))
        return fail("E-BS,DS,DB problem", errmes);
      for (std::int32_t c = 0; c < lenstringstotransfer; ++c) {
        if (to_big) chararr[static_cast<std::size_t>(big + c)] = scvect[static_cast<std::size_t>(small + c)];
        else scvect[static_cast<std::size_t>(small + c)] = chararr[static_cast<std::size_t>(big + c)];
      }
      continue;
    }
    const std::int64_t size = usesinglearr ? sizesinglearr : usedoublearr ? sizedoublearr : sizeintarr;
    if (p > size) return fail("E-BS,DS,DB problem", errmes);
    if (useintarr) {
      if (to_big) intarr[at(p)] = sivect[at(q)];
      else sivect[at(q)] = intarr[at(p)];
    } else if (usesinglearr) {
      if (to_big) singlearr[at(p)] = single_side ? svect[at(q)] : static_cast<float>(sdvect[at(q)]);
      else if (single_side) svect[at(q)] = singlearr[at(p)];
      else sdvect[at(q)] = singlearr[at(p)];
    } else {
      if (to_big) doublearr[at(p)] = single_side ? static_cast<double>(svect[at(q)]) : sdvect[at(q)];
      else if (single_side) svect[at(q)] = static_cast<float>(doublearr[at(p)]);
      else sdvect[at(q)] = doublearr[at(p)];
    }
  }
}
