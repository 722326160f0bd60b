// Test storage for the update pass: coefficients, updated copies and variables held in flat
// vectors by number and served through the store hooks (every pointer-set member of rank 1 to 7
// views the same values), and the tables the update routines read, sized for the model's numbers.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/vqinc6.hpp"

namespace test_support {

struct StoredValues {
  std::vector<float> r;
  std::vector<double> d;
  std::vector<std::int32_t> i;
};
inline std::map<std::int32_t, StoredValues> stored_coefficients, stored_updates, stored_variables;

template <typename T, std::size_t R>
constexpr std::size_t view_rank(const FArrayView<T, R>*) {
  return R;
}

template <typename Set, typename T>
void serve_members(Set& p, std::vector<T>& v) {
  if (v.empty()) return;
  std::apply(
      [&](auto&... m) {
        auto one = [&](auto& view) {
          using View = std::remove_reference_t<decltype(view)>;
          std::array<FBounds, view_rank(static_cast<const View*>(nullptr))> b{};
          for (auto& x : b) x = FBounds{1, 1};
          b[0] = FBounds{1, static_cast<std::int64_t>(v.size())};
          view = View(v.data(), b);
        };
        (one(m), ...);
      },
      xqbas1::members(p));
}

inline void serve_coefficient(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                              xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers&, ErrorText&) {
  auto& s = stored_coefficients[csno];
  serve_members(cvrp, s.r);
  serve_members(cvdp, s.d);
  serve_members(cvip, s.i);
}
inline void serve_update(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                         ErrorText&) {
  auto& s = stored_updates[csno];
  serve_members(cvrp, s.r);
  serve_members(cvdp, s.d);
}
inline void serve_variable(std::int32_t vcno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                           xqbas1::tpcsvcipointers&, xqbas1::tpcscpointers&, ErrorText&) {
  auto& s = stored_variables[vcno];
  serve_members(cvrp, s.r);
  serve_members(cvdp, s.d);
}

// Hooks on the test storage, empty storage.
inline void install_update_storage() {
  stored_coefficients.clear();
  stored_updates.clear();
  stored_variables.clear();
  tables_hooks::xqctp = &serve_coefficient;
  runtime_hooks::xqutp = &serve_update;
  runtime_hooks::xqvtp = &serve_variable;
}

// Coefficient, set and subset tables of the given capacities, every set of size 0, no subset map.
inline void update_tables(std::int32_t ncs, std::int32_t nst, std::int32_t nss, std::int64_t nmap) {
  using namespace jqxqcom1;
  numcs = mmncs = ncs;
  for (auto* a : {&cssize, &dwkpos}) a->allocate(ncs);
  for (auto* a : {&csiufm, &cstp, &cspostsim, &cssmch}) a->allocate(ncs);
  csnam.allocate(ncs);
  for (std::int32_t c = 1; c <= ncs; ++c) {
    cssize(c) = 0;
    dwkpos(c) = 0;
    csiufm(c) = "n";
    cstp(c) = "r";
    cspostsim(c) = "n";
    cssmch(c) = "y";
  }
  numst = mmnst = nst;
  ssz.allocate(nst);
  for (std::int32_t s = 1; s <= nst; ++s) ssz(s) = 0;
  numss = mmnss = nss;
  ssmpst.allocate(nss + 1);
  ssltsn.allocate(nss);
  for (std::int32_t s = 1; s <= nss; ++s) ssltsn(s) = 0;
  vqinc6::ssmp.allocate(nmap);
  vqinc6::dssmp = nmap;
}

}  // namespace test_support
