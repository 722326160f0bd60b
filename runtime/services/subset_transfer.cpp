// The subset slice transfer: every position of the part mapped and checked, then the nine-loop walk.
#include "runtime/services/subset_transfer.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "base/output/kq_callinfo.hpp"
#include "base/output/kq_output.hpp"
#include "base/output/termination.hpp"
#include "base/text/kq_words.hpp"

namespace {

constexpr std::int32_t max_dims = 15;
constexpr std::int32_t walk_dims = 9;

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k - 1); }

void fail(std::string_view text, ErrorText& errmes) {
  errmes = text;
  termination::error_stop("XQTRICSS", errmes.view(), termination::prog_err_id);
}

std::int64_t room_of(std::int64_t declared, std::size_t held) {
  return std::min<std::int64_t>(declared, static_cast<std::int64_t>(held));
}

std::int32_t clamp_i4(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// Entry k (1-based) of the first `declared` entries of v, or nothing when k lies outside them.
bool entry(std::span<const std::int64_t> v, std::int64_t declared, std::int64_t k, std::int64_t& out) {
  if (k < 1 || k > room_of(declared, v.size())) return false;
  out = v[at(k)];
  return true;
}

}  // namespace

void xqtricss(char act, std::int32_t bignumdims, std::int64_t dsvect, std::string_view dname, std::span<float> svect,
              bool usesdvect, std::int64_t dsdvect, std::string_view ddname, std::span<double> sdvect,
              std::int64_t dsivect, std::string_view diname, std::span<std::int32_t> sivect, std::int64_t dscvect,
              std::string_view dcname, std::span<char> scvect, std::span<const std::int64_t> dimsmallarray,
              bool usesinglearr, std::int64_t sizesinglearr, std::span<float> singlearr, bool usedoublearr,
              std::int64_t sizedoublearr, std::span<double> doublearr, bool useintarr, std::int64_t sizeintarr,
              std::span<std::int32_t> intarr, bool usechararr, std::int64_t sizechararr, std::span<char> chararr,
              std::int32_t lenstringsinmemory, std::int32_t charstpos, std::int32_t lenstringstotransfer,
              std::span<const std::int64_t> dimbigarray, std::span<const std::int64_t> bigstposarray,
              std::int64_t dssmp, std::span<const std::int64_t> ssmp, std::span<const std::int32_t> nssmap,
              std::int64_t dmpsk, std::span<const std::int64_t> ssmpsk, std::int32_t mmnss,
              std::span<const std::int64_t> ssios, ErrorText& errmes) {
  kq_callinfo::Frame frame("XQTRICSS");
  if (static_cast<int>(usesinglearr) + static_cast<int>(usedoublearr) + static_cast<int>(useintarr) +
          static_cast<int>(usechararr) != 1)
    return fail("E-Logicals problem", errmes);

  // The small vector that pairs with the big array, its capacity and its name.
  const bool real = usesinglearr || usedoublearr;
  const bool single_side = real && !usesdvect;
  const std::int64_t room = usechararr ? room_of(dscvect, scvect.size())
                            : useintarr ? room_of(dsivect, sivect.size())
                            : single_side ? room_of(dsvect, svect.size())
                                          : room_of(dsdvect, sdvect.size());
  const std::string_view chosen_name = usechararr ? dcname : useintarr ? diname : single_side ? dname : ddname;
  std::int64_t size = 1;
  for (std::int32_t d = 1; d <= max_dims; ++d) size *= std::max<std::int64_t>(dimsmallarray[at(d)], 0);
  if (usechararr) size *= std::max(lenstringstotransfer, 0);
  if (room < size) {
    kq_output::kq_to_out('t', 0, "SIZE=", decimal_text(size), ", RelevantSize=", decimal_text(room));
    if (act != 'f' || trim_right(dname) == "?") return fail("E-DSVECT/DSIVECT/DSCVECT problem", errmes);
    incpar(clamp_i4(size), clamp_i4(room), chosen_name, errmes);
    return fail("E-DSVECT/DSIVECT/DSCVECT problem", errmes);
  }
  for (std::int32_t d = 1; d <= max_dims; ++d) {
    if (dimbigarray[at(d)] < dimsmallarray[at(d)] + bigstposarray[at(d)] - 1) return fail("E-BS,DS,DB problem", errmes);
    if (bigstposarray[at(d)] > 1 && dimsmallarray[at(d)] > 1) return fail("E-BS,DS problem", errmes);
  }
  if (act != 't' && act != 'f') return fail("E-ACT problem", errmes);
  std::array<std::int64_t, max_dims + 1> mapsk{};
  for (std::int32_t d = 1; d <= max_dims; ++d)
    mapsk[static_cast<std::size_t>(d)] = mapsk[at(d)] + std::abs(nssmap[at(d)]);
  if (bignumdims > walk_dims) return fail("E-Not implemented for BigNumDims>9", errmes);
  if (size == 0) return;

  // The big array's room: its strides in column order must stay inside the array in use.
  std::array<std::int64_t, walk_dims> stride{};
  std::int64_t extent = 1;
  for (std::int32_t d = 1; d <= walk_dims; ++d) {
    stride[at(d)] = d <= bignumdims ? extent : 0;
    if (d <= bignumdims) extent *= std::max<std::int64_t>(dimbigarray[at(d)], 0);
  }
  if (usechararr) {
    const std::int64_t last = charstpos + (extent - 1) * static_cast<std::int64_t>(lenstringsinmemory) +
                              lenstringstotransfer - 1;
    if (charstpos < 1 || lenstringstotransfer > lenstringsinmemory || last > room_of(sizechararr, chararr.size()))
      return fail("E-BS,DS,DB problem", errmes);
  } else {
    const std::int64_t held = usesinglearr ? room_of(sizesinglearr, singlearr.size())
                              : usedoublearr ? room_of(sizedoublearr, doublearr.size())
                                             : room_of(sizeintarr, intarr.size());
    if (extent > held) return fail("E-BS,DS,DB problem", errmes);
  }

  // Each dimension's positions in the big array, mapped through its chain and checked first, so
  // that a damaged map or offset moves nothing.
  std::array<std::vector<std::int64_t>, walk_dims> big;
  for (std::int32_t d = 1; d <= walk_dims; ++d) {
    std::vector<std::int64_t>& pos = big[at(d)];
    const std::int64_t n = dimsmallarray[at(d)];
    pos.resize(static_cast<std::size_t>(n));
    const std::int32_t chain = nssmap[at(d)];
    std::int64_t shift = 0;
    if (chain < 0) {
      for (std::int32_t m = 1; m <= -chain; ++m) {
        std::int64_t rel = 0, offset = 0;
        if (!entry(ssmpsk, dmpsk, mapsk[at(d)] + m, rel) || !entry(ssios, mmnss, rel, offset))
          return fail("E-BS,DS,DB problem", errmes);
        shift += offset;
      }
    }
    for (std::int64_t k = 1; k <= n; ++k) {
      std::int64_t b = k;
      for (std::int32_t m = 1; m <= chain; ++m) {
        std::int64_t start = 0;
        if (!entry(ssmpsk, dmpsk, mapsk[at(d)] + m, start) || !entry(ssmp, dssmp, start + b, b))
          return fail("E-BS,DS,DB problem", errmes);
      }
      b += shift + bigstposarray[at(d)] - 1;
      if (d <= bignumdims && (b < 1 || b > dimbigarray[at(d)])) return fail("E-BS,DS,DB problem", errmes);
      pos[at(k)] = b;
    }
  }

  // The walk: K9 outermost, K1 innermost; the small vector in order, the big array by strides.
  const bool to_big = act == 't';
  std::int64_t q = 0;
  auto move = [&](std::int64_t p) {
    ++q;
    if (usechararr) {
      const std::size_t from = static_cast<std::size_t>(charstpos - 1 + (p - 1) * lenstringsinmemory);
      const std::size_t to = static_cast<std::size_t>((q - 1) * lenstringstotransfer);
      for (std::int32_t c = 0; c < lenstringstotransfer; ++c) {
        const std::size_t u = static_cast<std::size_t>(c);
        if (to_big) chararr[from + u] = scvect[to + u];
        else scvect[to + u] = chararr[from + u];
      }
    } else if (useintarr) {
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
  };
  auto term = [&](std::int32_t d, std::int64_t k) { return (big[at(d)][at(k)] - 1) * stride[at(d)]; };
  for (std::int64_t k9 = 1; k9 <= dimsmallarray[8]; ++k9) {
    const std::int64_t p9 = 1 + term(9, k9);
    for (std::int64_t k8 = 1; k8 <= dimsmallarray[7]; ++k8) {
      const std::int64_t p8 = p9 + term(8, k8);
      for (std::int64_t k7 = 1; k7 <= dimsmallarray[6]; ++k7) {
        const std::int64_t p7 = p8 + term(7, k7);
        for (std::int64_t k6 = 1; k6 <= dimsmallarray[5]; ++k6) {
          const std::int64_t p6 = p7 + term(6, k6);
          for (std::int64_t k5 = 1; k5 <= dimsmallarray[4]; ++k5) {
            const std::int64_t p5 = p6 + term(5, k5);
            for (std::int64_t k4 = 1; k4 <= dimsmallarray[3]; ++k4) {
              const std::int64_t p4 = p5 + term(4, k4);
              for (std::int64_t k3 = 1; k3 <= dimsmallarray[2]; ++k3) {
                const std::int64_t p3 = p4 + term(3, k3);
                for (std::int64_t k2 = 1; k2 <= dimsmallarray[1]; ++k2) {
                  const std::int64_t p2 = p3 + term(2, k2);
                  for (std::int64_t k1 = 1; k1 <= dimsmallarray[0]; ++k1) move(p2 + term(1, k1));
                }
              }
            }
          }
        }
      }
    }
  }
}
