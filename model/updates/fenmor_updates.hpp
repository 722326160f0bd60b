// FENMOR's update groups m00247 to m00274 (107 update routines, 127 UPDATE statements).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "model/iface/model_program.hpp"
#include "model/updates/update_pass.hpp"

namespace fenmor_updates {

// The groups as tables (number, leading range test, rows), m00247 first.
std::span<const update_pass::Group> group_tables();

// The group routine mNNNNN (N 247 .. 274), and the 28 routines in the order the main program calls them
// (constant, so that the model's list is).
template <int N>
void group(model_program::UpdateArgs& a) {
  update_pass::run_group(group_tables()[N - 247], a);
}
namespace detail {
template <std::size_t... I>
constexpr std::array<model_program::UpdateGroup, sizeof...(I)> all(std::index_sequence<I...>) {
  return {&group<247 + static_cast<int>(I)>...};
}
}  // namespace detail
inline constexpr std::array<model_program::UpdateGroup, 28> kRoutines = detail::all(std::make_index_sequence<28>{});
constexpr std::span<const model_program::UpdateGroup> groups() { return kRoutines; }

}  // namespace fenmor_updates
