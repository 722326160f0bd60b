// Copying arrays of one memory type into another through parts, element maps and subset shifts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "har/indexing_types.hpp"

// Every member takes, in order (per-dimension spans have at least acdim entries, usually 15):
//   acdim         dimensions of the copy (0 to 15)
//   copystyle     "gaps" (each value at its own subscripts in an output of extents dimoutarray) or
//                 "nogaps" (values packed from stposoutarray on); trailing blanks ignored
//   nssmap        per dimension: 0 direct, m > 0 a chain of m element maps, -m m subset shifts
//   ssdecn        subset numbers of the chains, dimension after dimension
//   ssmp, ssmpst  the element maps and where each subset's map begins
//   ssios         the shift of each subset that is a run of its superset
//   numtousearray count per dimension; dimarray input extents; stposarray first element per dimension
//   array         the input values (dimarray's product of them)
//   dimoutarray   output extents ("gaps"); sizeoutarray elements of outarray available;
//   stposoutarray where the copy begins in outarray; outarray the output values.
// Before anything is written the request is checked, including (beyond the listed checks) that
// every mapped or shifted subscript lies inside the input extents, that in "gaps" every selected
// subscript lies inside the output extents, and that the output start is at least 1.
namespace har_data_write_i_i {
void copy_header_i_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<std::int32_t> outarray);
}
namespace har_data_write_i_r {
void copy_header_i_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<float> outarray);
}
namespace har_data_write_i_d {
void copy_header_i_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const std::int32_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<double> outarray);
}
namespace har_data_write_r_r {
void copy_header_r_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<float> outarray);
}
namespace har_data_write_r_d {
void copy_header_r_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<double> outarray);
}
namespace har_data_write_d_r {
void copy_header_d_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<float> outarray);
}
namespace har_data_write_d_d {
void copy_header_d_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, std::span<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     std::span<double> outarray);
}

namespace har_data_write_methods {

// Checks a copy request; reports under caller's name (error type 15300) and returns only when it fits.
void test_copy_input(std::string_view caller,
                     std::int32_t acdim,
                     bool copywithgaps,
                     std::span<const std::int32_t> nssmap,
                     std::span<const std::int64_t> stposarray,
                     std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> numtousearray,
                     std::span<const std::int64_t> dimoutarray,
                     std::int64_t stposoutarray,
                     std::int64_t sizeoutarray);
// Leading dimensions copied whole and unmapped from start 1 (their elements lie together).
std::int32_t determine_mem_cont_dim(std::int32_t acdim,
                                    std::span<const std::int64_t> numtousearray,
                                    std::span<const std::int64_t> dimarray,
                                    std::span<const std::int32_t> nssmap,
                                    std::span<const std::int64_t> stposarray);

// True when every subscript the selection takes lies in 1..limit(d): each mapped one, and the run
// offset(d) .. offset(d) + count(d) - 1 of the others (offset and mapping from process_mapping).
bool selection_inside(std::int32_t acdim,
                      const std::vector<indexing_types::mappings>& mapping,
                      const std::vector<std::int64_t>& offset,
                      std::span<const std::int64_t> count,
                      std::span<const std::int64_t> limit);

}  // namespace har_data_write_methods
