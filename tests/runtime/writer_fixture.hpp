// A small data job for the value writer and the per-statement memory: sets with subsets one and two
// relations below their set and an intertemporal subset, real, integer, string, mapping, updated and
// post-simulation coefficients, variables of every status, and a statement program with reads,
// formulas, a LOOP, header-array and text writes and a display. Values are served from vectors
// through the store hooks; a release empties a coefficient's values.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/core/error_text.hpp"
#include "base/files/kq_files.hpp"
#include "base/files/kq_opener.hpp"
#include "har/pointer_set.hpp"
#include "runtime/hooks.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc6.hpp"
#include "tables/xqbas1.hpp"
#include "tests/support/units_fixture.hpp"

namespace writer_test {

// Sets. AGR = {mfg, services} lies one relation below COM, CROP = {services} two (through AGR);
// FWD = {t1, t2} is an intertemporal subset of TIME; NUM has no element names.
enum : std::int32_t { COM = 1, REG, AGR, CROP, TIME, FWD, NUM, ONE, NSETS = ONE };
// Coefficients.
enum : std::int32_t { X = 1, S, IC, ST, MAP, Y, UPD, PS, N, Z, NCS = Z };
// Variables v_c, v_b, v_B, v_o, v_s over COM, of the status their name says.
inline constexpr std::array<const char*, 5> kStatus{"c", "b", "B", "o", "s"};

inline std::vector<std::vector<float>> reals;       // by coefficient - 1
inline std::vector<std::vector<std::int32_t>> ints;  // by coefficient - 1
inline std::vector<char> strings;                    // ST: 3 strings of 4 characters
inline std::vector<float> updated;                   // UPD's updated copy
inline std::vector<std::vector<float>> variables;    // by variable - 1

inline void serve_coefficient(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                              xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  xqbas1::xqinitipv3(cvip, errmes);
  xqbas1::xqinitcp(cvcp, errmes);
  auto& r = reals[static_cast<std::size_t>(csno - 1)];
  if (csno == X) {
    cvrp.prvalues2 = FArrayView<float, 2>(r.data(), {FBounds{1, 2}, FBounds{1, 3}});
  } else if (csno == IC) {
    auto& i = ints[static_cast<std::size_t>(csno - 1)];
    cvip.pivalues1 = FArrayView<std::int32_t, 1>(i.data(), {FBounds{1, static_cast<std::int64_t>(i.size())}});
  } else if (csno == ST) {
    cvcp.pcvalues1 = FArrayView<char, 1>(strings.data(), {FBounds{1, static_cast<std::int64_t>(strings.size())}});
  } else {
    cvrp.prvalues1 = FArrayView<float, 1>(r.data(), {FBounds{1, static_cast<std::int64_t>(r.size())}});
  }
}

inline void serve_updated(std::int32_t, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                          ErrorText& errmes) {
  xqbas1::xqinitspv3(cvrp, errmes);
  xqbas1::xqinitdpv3(cvdp, errmes);
  cvrp.prvalues1 = FArrayView<float, 1>(updated.data(), {FBounds{1, 3}});
}

// Allocation marks the coefficient; release also empties its values, so that only a scratch file
// can bring them back.
inline void mark_allocated(std::int32_t csno, ErrorText&) { jqxqcom1::csisallocated(csno) = true; }
inline void release(std::int32_t csno, ErrorText&) {
  if (!jqxqcom1::csisallocated(csno)) return;
  jqxqcom1::csisallocated(csno) = false;
  auto& r = reals[static_cast<std::size_t>(csno - 1)];
  std::fill(r.begin(), r.end(), 0.0F);
}

class WriterModel : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    tables_reset_for_tests();
    build_sets();
    build_coefficients();
    build_variables();
  }
  void TearDown() override {
    tables_reset_for_tests();
    UnitsTest::TearDown();
  }

  static void build_sets() {
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", NSETS, e);
    numst = NSETS;
    struct SetDef {
      const char* name;
      std::vector<const char*> elements;  // empty: no names
      std::int32_t size;
      const char* type;
    };
    const SetDef defs[] = {{"COM", {"food", "mfg", "services"}, 3, "n"},
                           {"REG", {"north", "south"}, 2, "n"},
                           {"AGR", {"mfg", "services"}, 2, "n"},
                           {"CROP", {"services"}, 1, "n"},
                           {"TIME", {"t0", "t1", "t2"}, 3, "n"},
                           {"FWD", {"t1", "t2"}, 2, "i"},
                           {"NUM", {}, 4, "n"},
                           {"ONE", {"only"}, 1, "n"}};
    vqinc3::allel("p", 20, e);
    std::int32_t at = 1;
    for (std::int32_t s = 1; s <= NSETS; ++s) {
      const SetDef& d = defs[s - 1];
      stnam(s) = d.name;
      ssz(s) = d.size;
      sttp(s) = d.type;
      stpostsim(s) = "n";
      stelst(s) = d.elements.empty() ? "u" : "k";
      stadd(s) = d.elements.empty() ? 0 : at;
      for (const char* el : d.elements) vqinc3::stel(at++) = el;
    }
    vqinc3::mmel = at - 1;
    // Relations: AGR in COM (map 2, 3), CROP in AGR (map 2), FWD in TIME (offset 1).
    allss("p", 3, e);
    numss = 3;
    const std::int32_t small[] = {AGR, CROP, FWD}, big[] = {COM, AGR, TIME};
    const std::int64_t starts[] = {1, 3, 4};
    for (std::int32_t r = 1; r <= 3; ++r) {
      ssltsn(r) = small[r - 1];
      ssbgsn(r) = big[r - 1];
      ssmpst(r) = starts[r - 1];
      sspostsim(r) = "n";
    }
    ssios(3) = 1;
    vqinc6::allssm("p", 5, e);
    const std::int64_t maps[] = {2, 3, 2, 2, 3};
    for (std::int64_t k = 1; k <= 5; ++k) vqinc6::ssmp(k) = maps[k - 1];
  }

  static void build_coefficients() {
    using namespace jqxqcom1;
    ErrorText e;
    allcs(NCS, e);
    numcs = NCS;
    vqinc1::allcss(20, e);
    struct CsDef {
      const char* name;
      const char* type;
      std::vector<std::int32_t> sets;
    };
    const CsDef defs[] = {{"X", "r", {REG, COM}}, {"S", "r", {}},    {"IC", "i", {COM}}, {"ST", "s", {COM}},
                          {"MAP", "r", {COM}},    {"Y", "r", {TIME}}, {"UPD", "r", {COM}}, {"PS", "r", {COM}},
                          {"N", "r", {NUM}},      {"Z", "r", {COM}}};
    reals.assign(NCS, {});
    ints.assign(NCS, {});
    std::int32_t at = 1;
    for (std::int32_t c = 1; c <= NCS; ++c) {
      const CsDef& d = defs[c - 1];
      csnam(c) = d.name;
      cslb(c) = std::string("Label of ") + d.name;
      cstp(c) = d.type;
      csnind(c) = static_cast<std::int32_t>(d.sets.size());
      csstnp(c) = at;
      std::int64_t size = 1;
      for (std::size_t k = 0; k < d.sets.size(); ++k) {
        csstn(at++) = d.sets[k];
        csdim(c, static_cast<std::int32_t>(k + 1)) = ssz(d.sets[k]);
        size *= ssz(d.sets[k]);
      }
      cssize(c) = size;
      csisallocated(c) = true;
      for (std::int64_t p = 1; p <= size; ++p) reals[static_cast<std::size_t>(c - 1)].push_back(static_cast<float>(p) + 100.0F * c);
    }
    reals[X - 1] = {1, 2, 3, 4, 5, 6};
    ints[IC - 1] = {10, 20, 30};
    cschlen(ST) = 4;
    strings.assign({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'});
    csmpdm(MAP) = COM;
    csmpcd(MAP) = REG;
    reals[Y - 1] = {0.5F, 1.5F, 2.5F};
    csiufm(UPD) = "y";
    reals[UPD - 1] = {1, 2, 3};
    updated = {11, 12, 13};
    csiufm(IC) = "y";  // an updated integer: refused by the writer of updated values
    cspostsim(PS) = "y";
    csiufm(PS) = "y";
    tables_hooks::xqctp = &serve_coefficient;
    runtime_hooks::xqutp = &serve_updated;
  }

  static void build_variables() {
    using namespace jqxqcom1;
    ErrorText e;
    allvc(5, e);
    numvc = 5;
    vqinc1::allvcs(5, e);
    variables.assign(5, {});
    runtime_hooks::xqvtp = &runtime_hooks::default_xqvtp;
    runtime_hooks::served_variables.clear();
    for (std::int32_t v = 1; v <= 5; ++v) {
      vcnam(v) = std::string("v_") + kStatus[static_cast<std::size_t>(v - 1)];
      vclb(v) = "Variable label";
      vcstat(v) = kStatus[static_cast<std::size_t>(v - 1)];
      vcnind(v) = 1;
      vcstnp(v) = v;
      vcstn(v) = COM;
      variables[static_cast<std::size_t>(v - 1)] = {0.25F * v, 0.5F * v, 0.75F * v};
    }
    for (std::int32_t v = 1; v <= 5; ++v) {
      runtime_hooks::served_variable s;
      s.vcno = v;
      xqbas1::xqinitspv3(s.cvrp, e);
      xqbas1::xqinitdpv3(s.cvdp, e);
      s.cvrp.prvalues1 = FArrayView<float, 1>(variables[static_cast<std::size_t>(v - 1)].data(), {FBounds{1, 3}});
      runtime_hooks::served_variables.push_back(s);
    }
  }

  // A header array file opened new (write) or old (read) on a unit of the table.
  std::int32_t open_header_file(const std::string& name, bool create) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, create ? "new" : "old", "header", ok, errmes);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  void close(std::int32_t u) {
    ErrorText e;
    clseq(u, "keep", e);
  }
};

}  // namespace writer_test
