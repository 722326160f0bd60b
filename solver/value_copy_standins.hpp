// Stand-ins for what the value copies need of lower folders not built yet: the program-kind and
// update-precision flags of module xqbas1, and the statement services' copy of all values of an
// object out of its storage (the "arr-gaps" copy of xqwcvva).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "base/core/error_text.hpp"
#include "base/core/farray.hpp"
#include "har/pointer_set.hpp"

namespace xqbas1 {
inline std::int32_t isxqprog = 0;  // 4-byte logical: this is an XQ-program
// True when the update arrays of the updated coefficients are held in double precision; set at
// start-up like usedoublec and not changed afterwards.
inline bool usedoubleu = false;
}  // namespace xqbas1

// The storage of member r (1..15) of a pointer set as one run of values (the store's views are
// contiguous).
template <typename Set>
auto pointer_slot(Set& set, std::int32_t r) {
  auto all = xqbas1::members(set);
  using T = std::remove_pointer_t<decltype(std::get<0>(all).data())>;
  std::span<T> out;
  std::int32_t k = 0;
  std::apply(
      [&](auto&... m) {
        ((++k == r ? (void)(out = std::span<T>(m.data(), static_cast<std::size_t>(m.size()))) : (void)0), ...);
      },
      all);
  return out;
}

// The storage views of one object: variable, updated coefficient or coefficient csvcno, and whether
// its values are held in the double twins.
struct ObjectViews {
  xqbas1::tpcsvcrpointers cvrp;
  xqbas1::tpcsvcdpointers cvdp;
  xqbas1::tpcsvcipointers cvip;
  xqbas1::tpcscpointers cvcp;
  bool twin = false;
};
ObjectViews object_views(bool variable, bool updated, std::int32_t csvcno, ErrorText& errmes);

// The "arr-gaps" copy: every value of coefficient ("cs", current or, with updated, updated values)
// or variable ("vc") csvcno in array order into one of the three vectors from its start position.
void xqwcvva_arr_gaps(std::string_view csvctp,
                      std::int32_t csvcno,
                      bool updated,
                      std::span<float> realout,
                      std::int64_t realstart,
                      bool todouble,
                      std::span<double> doubleout,
                      std::int64_t doublestart,
                      bool tointeger,
                      std::span<std::int32_t> intout,
                      std::int64_t intstart,
                      ErrorText& errmes);

// xqbas1's flags above back to their first values (tests only).
void value_copy_standins_reset_for_tests();
