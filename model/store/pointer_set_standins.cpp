// Stand-ins for the pointer-set initialisers of module xqbas1.
#include "model/store/pointer_set_standins.hpp"

namespace xqbas1 {
namespace {

template <typename T>
void point_at_dummies(pointer_set<T>& set, T (&dummies)[7]) {
  // Taking the array by reference to exactly seven elements rejects another length at compile
  // time. Slots view the shared dummies themselves, so a value written through one set shows in
  // every set pointed here.
  for (std::size_t k = 0; k < 7; ++k) set.ref[k] = std::span<T>(&dummies[k], 1);
}

}  // namespace

void xqinitspv3(tpcsvcrpointers& cvrp, ErrorText&) { point_at_dummies(cvrp, tempra); }
void xqinitdpv3(tpcsvcdpointers& cvdp, ErrorText&) { point_at_dummies(cvdp, tempda); }
void xqinitipv3(tpcsvcipointers& cvip, ErrorText&) { point_at_dummies(cvip, tempia); }
void xqinitcp(tpcscpointers& cscp, ErrorText&) { cscp.ref[0] = std::span<char>(tempca1, 1); }

}  // namespace xqbas1
