// Views of the condensed system's tables (vqinc1, vqinc5, the model tables and the 4-byte subset
// maps) in the shapes the closure, shock and subtotal readers of cmf/ take.
#pragma once

#include <cstdint>
#include <vector>

#include "base/core/farray.hpp"
#include "base/core/fixed_text.hpp"
#include "cmf/closure_model.hpp"
#include "cmf/cmchsh.hpp"

namespace condensed_views {

template <typename T>
FArrayView<const T, 1> ro(const FArray<T, 1>& a) {
  return a.view();
}
// One flag character per element of a one-character text array.
inline FlagsOut flags_of(FArray<FixedText<1>, 1>& a) {
  return FlagsOut(reinterpret_cast<char*>(a.data()), {FBounds{1, a.size()}});
}
template <typename T>
FArrayView<T, 1> whole(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// The condensed variables with the set, element and subset tables and the equations; the 4-byte
// subset maps must have been made (vqinc6::setupssi4).
ClosureModel closure_model(bool ssinav);  // views: valid until the subset maps are made again
// The condensed variables as the shock reader takes them.
CondensedVariables condensed_variables();
// The element store and the 4-byte subset maps for the shock reader.
ShockModelData shock_model_data(std::int32_t numucs);

}  // namespace condensed_views
