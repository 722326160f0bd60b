// The pointer sets of the generated model store (module xqbas1): member k (1..7) a view of rank k
// and members 8..15 views of rank 7, each referring to an object's storage; the character set has
// one vector. The dummies and initialisers are with the model tables.
#pragma once

#include <cstdint>
#include <span>
#include <tuple>
#include <utility>

#include "base/core/farray.hpp"

namespace xqbas1 {

template <typename T>
using pv1 = FArrayView<T, 1>;
template <typename T>
using pv7 = FArrayView<T, 7>;

struct tpcsvcrpointers {
  pv1<float> prvalues1;
  FArrayView<float, 2> prvalues2;
  FArrayView<float, 3> prvalues3;
  FArrayView<float, 4> prvalues4;
  FArrayView<float, 5> prvalues5;
  FArrayView<float, 6> prvalues6;
  pv7<float> prvalues7, prvalues8, prvalues9, prvalues10, prvalues11, prvalues12, prvalues13, prvalues14, prvalues15;
};

struct tpcsvcdpointers {
  pv1<double> pdvalues1;
  FArrayView<double, 2> pdvalues2;
  FArrayView<double, 3> pdvalues3;
  FArrayView<double, 4> pdvalues4;
  FArrayView<double, 5> pdvalues5;
  FArrayView<double, 6> pdvalues6;
  pv7<double> pdvalues7, pdvalues8, pdvalues9, pdvalues10, pdvalues11, pdvalues12, pdvalues13, pdvalues14, pdvalues15;
};

struct tpcsvcipointers {
  pv1<std::int32_t> pivalues1;
  FArrayView<std::int32_t, 2> pivalues2;
  FArrayView<std::int32_t, 3> pivalues3;
  FArrayView<std::int32_t, 4> pivalues4;
  FArrayView<std::int32_t, 5> pivalues5;
  FArrayView<std::int32_t, 6> pivalues6;
  pv7<std::int32_t> pivalues7, pivalues8, pivalues9, pivalues10, pivalues11, pivalues12, pivalues13, pivalues14,
      pivalues15;
};

struct tpcscpointers {
  pv1<char> pcvalues1;
};

// The 15 members of a numeric set in order, as a tuple of references.
inline auto members(tpcsvcrpointers& p) {
  return std::tie(p.prvalues1, p.prvalues2, p.prvalues3, p.prvalues4, p.prvalues5, p.prvalues6, p.prvalues7,
                  p.prvalues8, p.prvalues9, p.prvalues10, p.prvalues11, p.prvalues12, p.prvalues13, p.prvalues14,
                  p.prvalues15);
}
inline auto members(tpcsvcdpointers& p) {
  return std::tie(p.pdvalues1, p.pdvalues2, p.pdvalues3, p.pdvalues4, p.pdvalues5, p.pdvalues6, p.pdvalues7,
                  p.pdvalues8, p.pdvalues9, p.pdvalues10, p.pdvalues11, p.pdvalues12, p.pdvalues13, p.pdvalues14,
                  p.pdvalues15);
}
inline auto members(tpcsvcipointers& p) {
  return std::tie(p.pivalues1, p.pivalues2, p.pivalues3, p.pivalues4, p.pivalues5, p.pivalues6, p.pivalues7,
                  p.pivalues8, p.pivalues9, p.pivalues10, p.pivalues11, p.pivalues12, p.pivalues13, p.pivalues14,
                  p.pivalues15);
}

// Member n (1..15) of a numeric set as its consecutive elements, whatever its rank (empty for
// an n outside 1..15 or a member that refers to nothing).
template <typename Set>
auto member_elements(const Set& p, std::int32_t n) {
  auto all = members(const_cast<Set&>(p));
  using T = std::remove_pointer_t<decltype(std::get<0>(all).data())>;
  std::span<T> out;
  auto pick = [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((n == static_cast<std::int32_t>(K) + 1
          ? (out = std::span<T>(std::get<K>(all).data(), static_cast<std::size_t>(std::get<K>(all).size())), 0)
          : 0),
     ...);
  };
  pick(std::make_index_sequence<15>{});
  return out;
}

}  // namespace xqbas1
