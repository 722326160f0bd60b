// Fixture of the homogeneity tests: model tables set by hand (sets COM and ONE, condensed and
// backsolved variables of every VPQ type and kind, condensed and other equations), a coefficient
// served through the store hook, and the headers of a written report file read back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cmf/option_records.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tables/xqbas1.hpp"
#include "tests/har/header_writer_readback.hpp"
#include "tests/har/record_files.hpp"

namespace homogeneity_test {

// One row of the variable table that variables() loads. Only status 'c' counts as condensed. In
// the tests lev is 1 for a level held by coefficient LEV, -1 for a constant whose text is in levc
// (such as "50"), and 0 for no level. When many is above 0, ncomp is still copied as given, so it
// must stay 1.
struct Var {
  const char* name;
  char status, type, kind;
  std::int32_t ncomp;  // 1, or 2 over COM
  std::int32_t lev;
  const char* levc;
  std::int32_t many = 0;  // that many arguments over ONE instead (one component)
};
// Only nargs 1 means an argument over COM; any other count puts every argument over ONE, so the
// equation keeps a single component.
struct Eq {
  const char* name;
  char status;
  std::int32_t nargs;  // 0, 1 (COM) or 15 (ONE each)
};

// Kept at namespace scope because the store hook is a plain function and can capture nothing.
// serve_lev hands out views of this storage, so resizing a vector after a view was taken leaves
// that view dangling.
inline std::vector<float> lev_values = {200.0F, 400.0F};
inline std::vector<double> lev_doubles = {200.0, 400.0};

inline void serve_lev(std::int32_t, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers& cvdp,
                      xqbas1::tpcsvcipointers& cvip, xqbas1::tpcscpointers& cvcp, ErrorText& e) {
  xqbas1::xqinitspv3(cvrp, e);
  xqbas1::xqinitdpv3(cvdp, e);
  xqbas1::xqinitipv3(cvip, e);
  xqbas1::xqinitcp(cvcp, e);
  // The single and double views share this length, so a test that changes one vector must give the
  // other the same size.
  const auto n = static_cast<std::int64_t>(lev_values.size());
  cvrp.prvalues1 = FArrayView<float, 1>(lev_values.data(), {FBounds{1, n}});
  cvdp.pdvalues1 = FArrayView<double, 1>(lev_doubles.data(), {FBounds{1, n}});
}

class Homogeneity : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    // These vectors outlive a test, so values changed by one test would otherwise reach the next.
    lev_values = {200.0F, 400.0F};
    lev_doubles = {200.0, 400.0};
    sets();
    tables_hooks::xqctp = &serve_lev;
  }
  void TearDown() override {
    tables_hooks::reset_for_tests();
    RecordFiles::TearDown();
  }
  static void sets() {
    using namespace jqxqcom1;
    numst = mmnst = 2;
    stnam.allocate(2);
    stnam(1) = "COM";
    stnam(2) = "ONE";
    for (auto* a : {&ssz, &stadd}) a->allocate(2);
    ssz(1) = 2;
    ssz(2) = 1;
    // Start of each set's elements in stel: COM fills 1 to 2, so ONE starts at 3.
    stadd(1) = 1;
    stadd(2) = 3;
    stelst.allocate(2);
    stelst(1) = "k";
    stelst(2) = "k";
    vqinc3::mmel = 3;
    vqinc1::tpstel = 3;
    vqinc3::stel.allocate(3);
    vqinc3::stel(1) = "c1";
    vqinc3::stel(2) = "c2";
    vqinc3::stel(3) = "o1";
    numcs = mmncs = 1;
    csnam.allocate(1);
    csnam(1) = "LEV";
    csdif.allocate(1);
    csdif(1) = 0;
    cstp.allocate(1);
    cstp(1) = "r";
    for (auto* a : {&csnind, &csstnp}) a->allocate(1);
    csnind(1) = 1;
    // LEV has one argument, over set 1 (COM), which is why two level values are served.
    csstnp(1) = 1;
    csstn.allocate(1);
    csstn(1) = 1;
  }
  static void variables(const std::vector<Var>& vars) {
    using namespace jqxqcom1;
    const auto nv = static_cast<std::int32_t>(vars.size());
    numvc = mmnvc = nv;
    vcnam.allocate(nv);
    vclb.allocate(nv);
    vclevc.allocate(nv);
    for (auto* a : {&vcstat, &vcvpqtype, &vctp}) a->allocate(nv);
    for (auto* a : {&vcnind, &vcstnp, &vclev, &ncp}) a->allocate(nv);
    std::int32_t nargs = 0;
    // Must follow the same rule as vcnind below, since vcstn is filled up to this total. For
    // example, one variable over COM and one with many = 7 need 8 entries.
    for (const Var& v : vars) nargs += v.many > 0 ? v.many : v.ncomp == 2 ? 1 : 0;
    vcstn.allocate(std::max(nargs, 1));
    vqinc1::numcvc = 0;
    for (const Var& v : vars)
      if (v.status == 'c') ++vqinc1::numcvc;
    vqinc1::cvcncp.allocate(std::max(vqinc1::numcvc, 1));
    vqinc1::cvctp.allocate(std::max(vqinc1::numcvc, 1));
    std::int32_t k = 0, at = 0, cols = 0;
    for (std::int32_t v = 1; v <= nv; ++v) {
      const Var& d = vars[static_cast<std::size_t>(v - 1)];
      vcnam(v) = d.name;
      vclb(v) = cat_text("  label of ", d.name);
      vcstat(v) = std::string(1, d.status);
      vcvpqtype(v) = std::string(1, d.type);
      vctp(v) = std::string(1, d.kind);
      vclev(v) = d.lev;
      vclevc(v) = d.levc;
      ncp(v) = d.ncomp;
      vcnind(v) = d.many > 0 ? d.many : d.ncomp == 2 ? 1 : 0;
      // A variable without arguments gets the position where the next one's arguments will start.
      // After one COM argument, a variable with many = 7 starts at 2 and fills 2 to 8.
      vcstnp(v) = at + 1;
      for (std::int32_t j = 1; j <= vcnind(v); ++j) vcstn(++at) = d.many > 0 ? 2 : 1;
      // Condensed variables are numbered on their own in k, in table order, so k falls behind v
      // once another status has been passed.
      if (d.status == 'c') {
        ++k;
        vqinc1::cvcncp(k) = d.ncomp;
        vqinc1::cvctp(k) = std::string(1, d.kind);
        cols += d.ncomp;
      }
    }
    nvcstn = at;
    vqinc1::totcol = cols;
  }
  static void equations(const std::vector<Eq>& eqs) {
    using namespace jqxqcom1;
    const auto ne = static_cast<std::int32_t>(eqs.size());
    numeq = mmneq = ne;
    eqnam.allocate(ne);
    eqstat.allocate(ne);
    for (auto* a : {&eqnind, &eqstnp, &neq}) a->allocate(ne);
    std::int32_t args = 0;
    for (const Eq& q : eqs) args += q.nargs;
    eqstn.allocate(std::max(args, 1));
    deqstn = neqstn = args;
    std::int32_t at = 0, rows = 0;
    for (std::int32_t e = 1; e <= ne; ++e) {
      const Eq& q = eqs[static_cast<std::size_t>(e - 1)];
      eqnam(e) = q.name;
      eqstat(e) = std::string(1, q.status);
      eqnind(e) = q.nargs;
      eqstnp(e) = at + 1;
      // COM gives 2 components; any number of arguments over ONE gives 1.
      neq(e) = q.nargs == 1 ? 2 : 1;
      for (std::int32_t j = 1; j <= q.nargs; ++j) eqstn(++at) = q.nargs == 1 ? 1 : 2;
      if (q.status == 'c') rows += neq(e);
    }
    vqinc1::totrow = rows;
  }
  // The headers of a report file, in the order written.
  static std::vector<har_readback::Header> headers(const std::string& name, std::vector<std::byte>& bytes) {
    const std::string b = file_bytes(name);
    bytes.resize(b.size());
    // The data pointer of an empty vector may be null, which memcpy does not accept even for zero
    // bytes.
    if (!b.empty()) std::memcpy(bytes.data(), b.data(), b.size());
    return har_readback::parse(bytes);
  }
  // The names of the real headers that hold a NaN or an infinity, which a READ of them refuses.
  static std::vector<std::string> nonfinite_headers(const std::vector<har_readback::Header>& hs) {
    std::vector<std::string> out;
    for (const auto& h : hs) {
      if (h.version != 1 || (h.type != "RE" && h.type != "2R")) continue;
      std::int64_t n = 1;
      // A dimension of 0 counts as 1, so the product never drops to zero; dimensions 8 and 3 give
      // 24 values.
      for (const std::int32_t d : h.dims) n *= std::max(d, 1);
      for (const double v : har_readback::values_v1(h, n))
        if (!std::isfinite(v)) {
          out.push_back(h.name);
          break;
        }
    }
    return out;
  }
  // Returns the first match as a pointer into hs, which must outlive it, or null when no header
  // has the name.
  static const har_readback::Header* find(const std::vector<har_readback::Header>& hs, const std::string& name) {
    for (const auto& h : hs)
      if (h.name == name) return &h;
    return nullptr;
  }
};

}  // namespace homogeneity_test
