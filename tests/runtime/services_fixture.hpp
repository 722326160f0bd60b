// A small test model for the statement services: three sets (sizes 1, 2, 3), real coefficients of
// 0 to 13 arguments, integer and string coefficients, three variables (a scalar, one over 3 x 2 and
// one of 8 arguments), one equation and a few statements, with arrays served through the store
// hooks. Every real value is its column-order position plus 0.25, every integer 1000 plus it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/services_standins.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/xqbas1.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace services_test {

// Argument k of every object runs over set kArgSet[k - 1] (sizes 2, 3, 1, 2, 1, 1, 3, 2, ...).
inline constexpr std::array<std::int32_t, 13> kArgSet{2, 3, 1, 2, 1, 1, 3, 2, 2, 1, 3, 1, 2};
inline std::int32_t set_size(std::int32_t s) { return s == 1 ? 1 : s == 2 ? 2 : 3; }

// Column-order position of positions a(1..n) within the argument sizes.
inline std::int64_t column_position(std::int32_t n, const std::array<std::int32_t, 15>& a) {
  std::int64_t pos = 1, stride = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    pos += (a[static_cast<std::size_t>(k - 1)] - 1) * stride;
    stride *= set_size(kArgSet[static_cast<std::size_t>(k - 1)]);
  }
  return pos;
}
inline float real_at(std::int64_t pos) { return static_cast<float>(pos) + 0.25F; }
inline std::int32_t int_at(std::int64_t pos) { return 1000 + static_cast<std::int32_t>(pos); }

// One object's storage.
struct Storage {
  char type = 'r';  // 'r', 'i', 's'
  std::int32_t nind = 0;
  std::vector<float> reals;
  std::vector<double> doubles;
  std::vector<std::int32_t> ints;
  std::vector<char> chars;
};

// Coefficients: 1..14 real with 0..13 arguments; 15..20 integer with 0, 1, 2, 8, 9, 13;
// 21..24 string-valued with 0, 1, 2, 3. Variables: 1 scalar, 2 over (THREE, TWO), 3 with 8.
inline constexpr std::array<std::int32_t, 6> kIntArgs{0, 1, 2, 8, 9, 13};
inline constexpr std::int32_t kFirstInt = 15, kFirstString = 21, kNumCs = 24;
inline std::vector<Storage> coefficient_storage;  // by csno - 1
inline std::vector<Storage> variable_storage;     // by vcno - 1

// The slot that holds an object of nind arguments, and a view of rank R over its values: its own
// extents up to rank 7; from 7 arguments on the trailing ones folded into the 7th extent.
inline std::int32_t slot_of(std::int32_t nind, bool string_valued) {
  if (string_valued || nind <= 1) return 1;
  return nind > 7 && jqxqcom1::maxdimptrxqprog == 7 ? 7 : nind;
}
template <typename T, std::size_t R>
FArrayView<T, R> view_of(T* data, std::int32_t nind, const std::array<std::int32_t, 15>& sizes) {
  std::array<FBounds, R> b{};
  for (std::size_t d = 0; d < R; ++d) b[d] = FBounds{1, 1};
  std::int64_t last = 1;
  for (std::int32_t k = 1; k <= nind; ++k) {
    if (static_cast<std::size_t>(k) < R)
      b[static_cast<std::size_t>(k - 1)] = FBounds{1, sizes[static_cast<std::size_t>(k - 1)]};
    else
      last *= sizes[static_cast<std::size_t>(k - 1)];
  }
  if (nind >= static_cast<std::int32_t>(R)) b[R - 1] = FBounds{1, last};
  return FArrayView<T, R>(data, b);
}
// Points member `slot` of a set at data (members 8 to 15 are rank-7 views).
template <typename Set, typename T>
void point(Set& set, std::int32_t slot, T* data, std::int32_t nind) {
  std::array<std::int32_t, 15> sizes{};
  for (std::int32_t k = 1; k <= nind; ++k) sizes[static_cast<std::size_t>(k - 1)] = set_size(kArgSet[static_cast<std::size_t>(k - 1)]);
  auto all = xqbas1::members(set);
  auto put = [&]<std::size_t K>() {
    constexpr std::size_t R = K < 7 ? K + 1 : 7;
    std::get<K>(all) = view_of<T, R>(data, nind, sizes);
  };
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    ((slot == static_cast<std::int32_t>(K) + 1 ? put.template operator()<K>() : void()), ...);
  }(std::make_index_sequence<15>{});
}

inline void test_xqctp(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                       xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  Storage& s = coefficient_storage[static_cast<std::size_t>(csno - 1)];
  const std::int32_t slot = slot_of(s.nind, s.type == 's');
  if (s.type == 'r') point(cvrp, slot, s.reals.data(), s.nind);
  if (s.type == 'r' && !s.doubles.empty()) point(cvdp, slot, s.doubles.data(), s.nind);
  if (s.type == 'i') point(cvip, slot, s.ints.data(), s.nind);
  if (s.type == 's')
    cvcp.pcvalues1 = FArrayView<char, 1>(s.chars.data(), {FBounds{1, static_cast<std::int64_t>(s.chars.size())}});
}

class ServicesModel : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    build();
  }
  void TearDown() override {
    coefficient_storage.clear();
    variable_storage.clear();
    TablesTest::TearDown();
  }

  static Storage make_storage(char type, std::int32_t nind) {
    Storage s;
    s.type = type;
    s.nind = nind;
    std::int64_t n = 1;
    for (std::int32_t k = 1; k <= nind; ++k) n *= set_size(kArgSet[static_cast<std::size_t>(k - 1)]);
    for (std::int64_t p = 1; p <= n; ++p) {
      if (type == 'r') {
        s.reals.push_back(real_at(p));
        s.doubles.push_back(static_cast<double>(p) + 0.125);
      }
      if (type == 'i') s.ints.push_back(int_at(p));
    }
    if (type == 's') s.chars.assign(8, 'x');
    return s;
  }

  // Sets, tables and storage of the test model; the store hooks serve the storage.
  void build() {
    using namespace jqxqcom1;
    coefficient_storage.clear();
    variable_storage.clear();
    ErrorText e;
    allst("p", 3, e);
    numst = 3;
    const char* setnames[] = {"ONE", "TWO", "THREE"};
    for (int s = 1; s <= 3; ++s) {
      stnam(s) = setnames[s - 1];
      ssz(s) = set_size(s);
    }
    // Coefficients.
    std::vector<std::pair<char, std::int32_t>> cs;
    for (std::int32_t n = 0; n <= 13; ++n) cs.push_back({'r', n});
    for (std::int32_t n : kIntArgs) cs.push_back({'i', n});
    for (std::int32_t n = 0; n <= 3; ++n) cs.push_back({'s', n});
    allcs(kNumCs, e);
    numcs = kNumCs;
    vqinc1::allcss(kNumCs * 13, e);
    std::int32_t at = 1;
    for (std::int32_t c = 1; c <= kNumCs; ++c) {
      const auto [type, n] = cs[static_cast<std::size_t>(c - 1)];
      csnam(c) = std::string(1, type == 'r' ? 'R' : type == 'i' ? 'I' : 'S') + std::to_string(n);
      cstp(c) = std::string(1, type);
      csnind(c) = n;
      csstnp(c) = at;
      std::int64_t size = 1;
      for (std::int32_t k = 1; k <= n; ++k) {
        csstn(at++) = kArgSet[static_cast<std::size_t>(k - 1)];
        size *= set_size(kArgSet[static_cast<std::size_t>(k - 1)]);
        if (k <= 7) csdim(c, k) = set_size(kArgSet[static_cast<std::size_t>(k - 1)]);
      }
      cssize(c) = type == 's' ? 8 : size;
      csisallocated(c) = true;
      coefficient_storage.push_back(make_storage(type, n));
    }
    tables_hooks::xqctp = &test_xqctp;
    // Variables: 1 scalar, 2 over (THREE, TWO), 3 with 8 arguments.
    allvc(3, e);
    numvc = 3;
    vqinc1::allvcs(16, e);
    const char* vcnames[] = {"V0", "V32", "V8"};
    const std::int32_t vcninds[] = {0, 2, 8};
    at = 1;
    for (std::int32_t v = 1; v <= 3; ++v) {
      vcnam(v) = vcnames[v - 1];
      vcnind(v) = vcninds[v - 1];
      vcstnp(v) = at;
      smnd(v) = "y";
      colbf(v) = 0;
      vcbseq(v) = 0;
    }
    vcstn(1) = 3;  // variable 2: (THREE, TWO)
    vcstn(2) = 2;
    vcstnp(2) = 1;
    vcstnp(3) = 3;
    for (std::int32_t k = 1; k <= 8; ++k) vcstn(2 + k) = kArgSet[static_cast<std::size_t>(k - 1)];
    variable_storage.push_back(make_storage('r', 0));
    variable_storage.push_back(make_storage('r', 0));  // replaced below: its own sizes
    variable_storage.back().reals.assign(6, 0.0F);
    variable_storage.back().nind = 2;
    variable_storage.push_back(make_storage('r', 8));
    serve_variables();
    // One equation; statements 1 to 6.
    alleq(1, e);
    numeq = 1;
    eqnam(1) = "E_one";
    rowbf(1) = 0;
    neq(1) = 2;  // over TWO, in the condensed system
    eqstat(1) = "c";
    eqnind(1) = 1;
    eqstnp(1) = 1;
    alleqs(2, e);
    eqstn(1) = 2;
    allfm(4, e);
    numfm = 4;
    allud(1, e);
    numud = 1;
    allig(6, e);
    numig = 6;
    // statement: kind, object number, MRV line
    const char* kinds[] = {"fm", "fm", "fm", "fm", "eq", "ud"};
    const std::int32_t objects[] = {1, 2, 3, 4, 1, 1};
    for (std::int32_t s = 1; s <= 6; ++s) {
      igtp(s) = kinds[s - 1];
      igtbn(s) = objects[s - 1];
      iglno(s) = 100 * s;
    }
    // Formula 1: R1 written by the modeller; 2: R2 from condensation; 3: none; 4: R1, kind "x".
    const std::int32_t lhs[] = {2, 3, 0, 2};
    const char* fmkinds[] = {"u", "e", "u", "x"};
    for (std::int32_t f = 1; f <= 4; ++f) {
      fmlscn(f) = lhs[f - 1];
      fmtp(f) = fmkinds[f - 1];
    }
    udlscn(1) = 3;
  }

  // Serves the variables' storage through the variable hook (again after a change of
  // maxdimptrxqprog or of the storage).
  static void serve_variables() {
    runtime_hooks::xqvtp = &runtime_hooks::default_xqvtp;  // the test's views, not the model store's
    runtime_hooks::served_variables.clear();
    for (std::int32_t v = 1; v <= 3; ++v) {
      Storage& s = variable_storage[static_cast<std::size_t>(v - 1)];
      runtime_hooks::served_variable sv;
      sv.vcno = v;
      ErrorText e;
      xqbas1::xqinitspv3(sv.cvrp, e);
      xqbas1::xqinitdpv3(sv.cvdp, e);
      const std::int32_t slot = slot_of(s.nind, false);
      if (v == 2) {
        sv.cvrp.prvalues2 = FArrayView<float, 2>(s.reals.data(), {FBounds{1, 3}, FBounds{1, 2}});
      } else {
        point(sv.cvrp, slot, s.reals.data(), s.nind);
        point(sv.cvdp, slot, s.doubles.data(), s.nind);
      }
      runtime_hooks::served_variables.push_back(sv);
    }
  }
};

}  // namespace services_test
