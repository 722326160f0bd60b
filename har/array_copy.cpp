// Copying arrays through parts, element maps and subset shifts: the checks and the seven members.
#include "har/array_copy.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "base/core/fixed_text.hpp"
#include "base/output/termination.hpp"
#include "har/indexing_types.hpp"

namespace har_data_write_methods {

namespace {
// Maps a dimension number counted from 1 to the 0-based index of the spans, so d must be at least
// 1.
std::size_t at(std::int32_t d) { return static_cast<std::size_t>(d - 1); }
}  // namespace

// Checks the caller's own figures only, before any map is built. The first failing check reports
// and returns, so later ones may rely on earlier ones. Subscripts reached through maps or subset
// shifts are not covered here; copy_any tests those with selection_inside once process_mapping has
// run.
void test_copy_input(std::string_view caller, std::int32_t acdim, bool copywithgaps, std::span<const std::int32_t> nssmap,
                     std::span<const std::int64_t> stposarray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimoutarray,
                     std::int64_t stposoutarray, std::int64_t sizeoutarray) {
  using termination::error_stop;
  constexpr std::int32_t err = termination::prog_err_id;
  // Only positive nssmap entries, the real maps, are tied to start 1. Negative entries are shifts
  // and may be combined with another start.
  for (std::int32_t d = 1; d <= acdim; ++d)
    if (nssmap[at(d)] > 0 && stposarray[at(d)] != 1) return error_stop(caller, "no mapping allowed with CStPos/=1", err);
  // The last subscript used is start + count - 1: start 3 with count 4 ends at 6, so an extent of
  // 5 is refused and 6 passes.
  for (std::int32_t d = 1; d <= acdim; ++d)
    if (dimarray[at(d)] < stposarray[at(d)] + numtousearray[at(d)] - 1)
      return error_stop(caller, "Out of Range input Carray", err);
  if (copywithgaps) {
    for (std::int32_t d = 1; d <= acdim; ++d)
      if (dimoutarray[at(d)] < numtousearray[at(d)]) return error_stop(caller, "Out of range COutarray", err);
    // A dimension from which a single element is taken is exempt, so its output extent may exceed
    // the input extent.
    for (std::int32_t d = 1; d <= acdim; ++d)
      if (numtousearray[at(d)] > 1 && dimoutarray[at(d)] > dimarray[at(d)])
        return error_stop(caller, "OutArray larger than CInArray in 'gaps'", err);
  }
  // With gaps the output keeps its full shape, so the whole block must fit; without gaps only the
  // selected elements count. A packed 2 by 3 selection placed from position 5 needs 6 + 5 - 1 = 10
  // elements.
  std::int64_t needed = 1;
  for (std::int32_t d = 1; d <= acdim; ++d) needed *= copywithgaps ? dimoutarray[at(d)] : numtousearray[at(d)];
  if (sizeoutarray < needed + stposoutarray - 1) error_stop(caller, "OutArray to small for Ccopy", err);
}

// Returns how many leading dimensions form one unbroken run in memory, which copy_any then moves
// without stepping the indexer. Extents 4, 5, 6 with counts 4, 5, 2, all starts 1 and no maps give
// 2, so runs of 20 elements are copied.
std::int32_t determine_mem_cont_dim(std::int32_t acdim, std::span<const std::int64_t> numtousearray,
                                    std::span<const std::int64_t> dimarray, std::span<const std::int32_t> nssmap,
                                    std::span<const std::int64_t> stposarray) {
  std::int32_t n = 0;
  for (std::int32_t d = 1; d <= acdim; ++d) {
    // The scan must end at the first dimension that is partial, mapped, shifted or not started at
    // 1: in column order, a whole dimension behind a partial one is no longer contiguous.
    if (numtousearray[at(d)] != dimarray[at(d)] || nssmap[at(d)] != 0 || stposarray[at(d)] != 1) break;
    n = d;
  }
  return n;
}

// The subscripts the selection takes in dimension d lie in 1..limit(d): mapped ones each, others
// as the run offset .. offset + count - 1.
bool selection_inside(std::int32_t acdim, const std::vector<indexing_types::mappings>& mapping,
                      const std::vector<std::int64_t>& offset, std::span<const std::int64_t> count,
                      std::span<const std::int64_t> limit) {
  for (std::size_t d = 0; d < static_cast<std::size_t>(acdim); ++d) {
    // A map may list its subscripts in any order, so every entry is tested, not just the ends.
    // Entries of the map are checked even if count is smaller than the map.
    if (mapping[d].allocated()) {
      for (std::int64_t j : mapping[d].map)
        if (j < 1 || j > limit[d]) return false;
    } else if (offset[d] < 1 || offset[d] + count[d] - 1 > limit[d]) {
      return false;
    }
  }
  return true;
}

}  // namespace har_data_write_methods

namespace har_copy {

namespace {

using termination::error_stop;
constexpr std::int32_t err = termination::prog_err_id;

// Narrows the first n entries for the indexer, which is set up with 32-bit vectors. Each value
// must fit in std::int32_t, and v must hold at least n entries.
std::vector<std::int32_t> as_i4(std::span<const std::int64_t> v, std::int32_t n) {
  std::vector<std::int32_t> out(static_cast<std::size_t>(n));
  for (std::size_t d = 0; d < out.size(); ++d) out[d] = static_cast<std::int32_t>(v[d]);
  return out;
}

}  // namespace

// Shared body of the seven typed copies, with X the input and Y the output element type. It
// validates everything, builds the maps and offsets, then walks the selection in runs as long as
// memory order permits. "nogaps" packs the values one after another; "gaps" puts each value at the
// same subscripts it has in the input. The name is used only in error texts.
template <typename X, typename Y>
void copy_any(std::string_view name, std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
              std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp, std::span<const std::int64_t> ssmpst,
              std::span<const std::int64_t> ssios, std::span<const std::int64_t> numtousearray,
              std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray, std::span<const X> array,
              std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
              std::span<Y> outarray) {
  std::int64_t total = 1;
  // The product takes in every entry of the span, also those past acdim, so unused dimensions
  // should carry 1. A zero anywhere means nothing to copy, and the return comes before the style
  // and the bounds are looked at.
  for (std::int64_t c : numtousearray) total *= c;
  if (total == 0) return;
  // Trailing blanks are dropped so that a style from a blank-padded text still matches; the
  // comparison itself is exact, including case.
  const std::string_view style = trim_right(copystyle);
  bool gaps = false;
  if (style == "gaps") gaps = true;
  else if (style != "nogaps") return error_stop(name, "Invalid Copy Style", err);
  har_data_write_methods::test_copy_input(name, acdim, gaps, nssmap, stposarray, dimarray, numtousearray, dimoutarray,
                                          stposoutarray, sizeoutarray);
  std::int32_t nmemcont = har_data_write_methods::determine_mem_cont_dim(acdim, numtousearray, dimarray, nssmap, stposarray);
  std::vector<indexing_types::mappings> mapping;
  std::vector<std::int64_t> offset;
  // Must precede the selection_inside calls and the indexers, which all work from the mapping and
  // offset filled in here. A dimension with an allocated map is walked through that map, any other
  // from its offset.
  indexing_types::process_mapping(acdim, nssmap, ssdecn, ssmp, ssmpst, ssios, stposarray, numtousearray, mapping, offset);
  // Checks that the listed ones leave to the caller, made before any value is written: no read
  // outside the input, no write outside the output.
  std::int64_t in_size = 1;
  // The full input block must be present in the span, even when only a small part of it is
  // selected.
  for (std::int32_t d = 0; d < acdim; ++d) in_size *= dimarray[static_cast<std::size_t>(d)];
  if (!har_data_write_methods::selection_inside(acdim, mapping, offset, numtousearray, dimarray) || in_size > static_cast<std::int64_t>(array.size()))
    return error_stop(name, "Mapped subscript out of range input Carray", err);
  // Output subscripts equal input subscripts here, so comparing counts with extents is not enough:
  // offset 3 with count 2 writes subscripts 3 and 4 and needs an output extent of at least 4.
  if (gaps && !har_data_write_methods::selection_inside(acdim, mapping, offset, numtousearray, dimoutarray))
    return error_stop(name, "Out of range COutarray", err);
  // Compared with the real length of outarray, whereas test_copy_input relied on the size the
  // caller stated.
  std::int64_t room = total;
  if (gaps) {
    room = 1;
    for (std::int32_t d = 0; d < acdim; ++d) room *= dimoutarray[static_cast<std::size_t>(d)];
  }
  if (stposoutarray < 1 || static_cast<std::int64_t>(outarray.size()) < stposoutarray - 1 + room)
    return error_stop(name, "OutArray to small for Ccopy", err);

  const std::vector<std::int32_t> dims = as_i4(dimarray, acdim), cnt = as_i4(numtousearray, acdim),
                                  off = as_i4(offset, acdim);
  indexing_types::indexer_ptr index, outindex;
  // No return lies between here and the releases below, so each indexer that is set up is also
  // released on the normal path.
  indexing_types::indexer_init(index, dims, off, cnt, mapping);
  if (gaps) {
    // A run must be contiguous in the output as well. With input extents 1, 3 and output extents
    // 5, 3, all of the input is one run of 3, but its values belong at output positions 1, 6 and
    // 11. Here nout is 0, which cuts the run to single elements.
    std::int32_t nout = 0;
    for (std::int32_t d = 1; d <= acdim; ++d) {
      const std::size_t u = static_cast<std::size_t>(d - 1);
      if (dimoutarray[u] != numtousearray[u] || nssmap[u] != 0) break;
      nout = d;
    }
    nmemcont = std::min(nmemcont, nout);
    // Same offsets, counts and maps as the input indexer but the output's extents, so both visit
    // the same subscripts at different linear positions.
    indexing_types::indexer_init(outindex, as_i4(dimoutarray, acdim), off, cnt, mapping);
  }
  // Stays 1 when no leading dimension is contiguous, which gives an element-by-element copy.
  std::int64_t ncont = 1;
  for (std::int32_t d = 0; d < nmemcont; ++d) ncont *= numtousearray[static_cast<std::size_t>(d)];
  // First dimension the runs do not cover, where stepping begins. If the runs cover all dimensions
  // this is acdim + 1, and the loops rely on do_increment then setting at_end after the single
  // run.
  const std::int32_t k = nmemcont + 1;
  indexing_types::indexer& in = *index;
  auto put = [&](std::int64_t from, std::int64_t to) {  // 1-based input position, 0-based output place
    for (std::int64_t j = 0; j < ncont; ++j)
      outarray[static_cast<std::size_t>(to + j)] = static_cast<Y>(array[static_cast<std::size_t>(from - 1 + j)]);
  };
  if (!gaps) {
    // Counts the elements written so far, so each run lands directly behind the previous one
    // whatever distance lies between them in the input.
    std::int64_t icount = 0;
    while (!in.at_end) {
      put(in.offset, stposoutarray - 1 + icount);
      icount += ncont;
      in.do_increment(k);
    }
  } else {
    indexing_types::indexer& out = *outindex;
    for (;;) {
      if (in.at_end && out.at_end) break;
      // Both indexers have the same counts and the same k, so they must end together; if one ends
      // early, the pairing of positions is lost and copying stops.
      if (in.at_end != out.at_end) {
        error_stop(name, "Only one iterator finshed", err);
        break;
      }
      // Both stposoutarray and out.offset count from 1, hence the 2: start 1 with offset 1 gives
      // place 0.
      put(in.offset, stposoutarray - 2 + out.offset);
      in.do_increment(k);
      out.do_increment(k);
    }
    indexing_types::indexer_release(outindex);
  }
  indexing_types::indexer_release(index);
}

}  // namespace har_copy

namespace har_data_write_i_i {
// Integers are copied unchanged; only selection and placement apply.
void copy_header_i_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<std::int32_t> outarray) {
  har_copy::copy_any<std::int32_t, std::int32_t>("copy_Header_i_i", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}

namespace har_data_write_i_r {
// float holds integers exactly only up to 16777216 in magnitude; beyond that values may be
// rounded, so 16777217 is stored as 16777216.
void copy_header_i_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<float> outarray) {
  har_copy::copy_any<std::int32_t, float>("copy_Header_i_r", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}

namespace har_data_write_i_d {
// Every 32-bit integer is exact in double, so this conversion loses nothing.
void copy_header_i_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<double> outarray) {
  har_copy::copy_any<std::int32_t, double>("copy_Header_i_d", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}

namespace har_data_write_r_r {
void copy_header_r_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<float> outarray) {
  har_copy::copy_any<float, float>("copy_Header_r_r", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}

namespace har_data_write_r_d {
// Widening is exact but adds no precision: a float nearest to 0.1 arrives as about 0.100000001,
// not as the double nearest to 0.1.
void copy_header_r_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<double> outarray) {
  har_copy::copy_any<float, double>("copy_Header_r_d", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}

namespace har_data_write_d_r {
// The one copy that narrows floating-point values: about seven significant digits survive, so a
// round trip through float does not restore the doubles in general.
void copy_header_d_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<float> outarray) {
  har_copy::copy_any<double, float>("copy_Header_d_r", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}

namespace har_data_write_d_d {
void copy_header_d_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<double> outarray) {
  har_copy::copy_any<double, double>("copy_Header_d_d", acdim, copystyle, nssmap, ssdecn, ssmp, ssmpst, ssios, numtousearray,
                      dimarray, stposarray, array, dimoutarray, sizeoutarray, stposoutarray, outarray);
}
}
