// A tiny condensed model for the closure tests: sets COM (c1, c2, c3) and REG (r1, r2), the
// variables x(COM,REG), y(REG), a(COM,REG) and the scalars p, q, u1, u2, u3 (19 components), levels
// names "c_" and the name, and a Command file read into the statement store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/files/kq_opener.hpp"
#include "base/run/kqrun.hpp"
#include "cmf/closure_model.hpp"
#include "har/typed_headers.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tests/cmf/cmf_testing.hpp"

namespace closure_fixture {

// Views v's own storage with subscripts from 1, so element 1 of the view is v[0]. The view is
// built from the pointer and length v has at the call, so a vector that grows or is reassigned
// later needs a new view.
template <typename T>
FArrayView<T, 1> vview(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> cview(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

}  // namespace closure_fixture

class ClosureTest : public CmfTest {
 protected:
  // These numbers are the positions of the sets in build's table and go straight into vcstn, so
  // the two orders must agree.
  enum Set { COM = 1, REG = 2 };
  // Numbers from 1 in the order of the vars list in build.
  enum Var { X = 1, Y = 2, A = 3, P = 4, Q = 5, U1 = 6, U2 = 7, U3 = 8 };
  // x and a have 3 * 2 = 6 components, y has 2 and the five scalars 1 each: 6 + 2 + 6 + 5 = 19. A
  // change of the sets or variables in build changes this number too.
  static constexpr std::int32_t ncol = 19;

  // A new header array file under name, its write-type record "ha" written, open on the unit
  // returned (0 when it cannot be opened).
  std::int32_t new_ha_file(const std::string& name) {
    const std::int32_t u = new_unit();
    bool ok = false;
    opflpn(u, name, "new", "header", ok, errmes);
    EXPECT_TRUE(ok) << name;
    // EXPECT_TRUE does not leave the function, so this return keeps putcv from writing to a unit
    // that did not open.
    if (!ok) return 0;
    const std::vector<FixedText<2>> ha{FixedText<2>("ha")};
    putcv(u, "XXWT", TextArrayView(std::span<const FixedText<2>>(ha)), 1, 1, 1, 2, "How this file is written", errmes);
    return u;
  }

  void SetUp() override {
    CmfTest::SetUp();
    ErrorText e;
    kqsrec(false, e);
    kqscmf(true, e);
    build();
  }

  // Fills the set and variable tables first and takes the views in m last, because a view taken
  // before its table has its final size would point at old storage.
  void build() {
    using namespace jqxqcom1;
    using closure_fixture::cview;
    tables_reset_for_tests();
    const std::vector<std::pair<const char*, std::vector<std::string>>> sets = {{"COM", {"c1", "c2", "c3"}},
                                                                              {"REG", {"r1", "r2"}}};
    allst("p", 2, errmes);
    numst = 2;
    stel.clear();
    for (std::int32_t s = 1; s <= 2; ++s) {
      const auto& r = sets[static_cast<std::size_t>(s - 1)];
      stnam(s) = r.first;
      sttp(s) = "n";
      stelst(s) = "k";
      ssz(s) = static_cast<std::int32_t>(r.second.size());
      // Set before the elements are appended, so it is the position of the set's first element in
      // stel: 1 for COM and 4 for REG.
      stadd(s) = static_cast<std::int32_t>(stel.size()) + 1;
      for (const auto& el : r.second) stel.emplace_back(el);
    }
    const std::vector<std::pair<const char*, std::vector<std::int32_t>>> vars = {
        {"x", {COM, REG}}, {"y", {REG}}, {"a", {COM, REG}}, {"p", {}}, {"q", {}}, {"u1", {}}, {"u2", {}}, {"u3", {}}};
    allvc(static_cast<std::int32_t>(vars.size()), errmes);
    numvc = static_cast<std::int32_t>(vars.size());
    std::vector<std::int32_t> argsets;
    levels.clear();
    for (std::int32_t v = 1, before = 0; v <= numvc; ++v) {
      const auto& r = vars[static_cast<std::size_t>(v - 1)];
      vcnam(v) = r.first;
      vcnind(v) = static_cast<std::int32_t>(r.second.size());
      // Start of the variable's argument sets in vcstn: 1 for x, 3 for y, 4 for a. The scalars get
      // 6, one past the five entries, and have a vcnind of 0.
      vcstnp(v) = static_cast<std::int32_t>(argsets.size()) + 1;
      std::int32_t n = 1;
      for (const std::int32_t s : r.second) {
        argsets.push_back(s);
        n *= ssz(s);
      }
      ncp(v) = n;
      // Columns before the variable: x 0, y 6, a 8, then p to u3 have 14 to 18. Component c of
      // variable v is therefore column colbf(v) + c.
      colbf(v) = before;
      before += n;
      levels.emplace_back(cat_text("c_", r.first));
    }
    vcstn.allocate(static_cast<std::int64_t>(argsets.size()));
    for (std::size_t k = 0; k < argsets.size(); ++k) vcstn(static_cast<std::int64_t>(k + 1)) = argsets[k];
    nvcstn = static_cast<std::int32_t>(argsets.size());

    m = ClosureModel{};
    m.nvar = numvc;
    m.vcnam = TextArrayView(jqxqcom1::vcnam);
    m.ncomp = std::as_const(ncp).view();
    m.ssinav = true;
    m.vcnind = std::as_const(vcnind).view();
    m.dvcstn = nvcstn;
    m.vcstn = std::as_const(vcstn).view();
    m.mmnst = m.numst = numst;
    m.ssz = std::as_const(ssz).view();
    m.stnam = TextArrayView(jqxqcom1::stnam);
    m.stelst = TextArrayView(jqxqcom1::stelst);
    m.sttp = TextArrayView(jqxqcom1::sttp);
    m.elad = std::as_const(stadd).view();
    m.mmel = static_cast<std::int32_t>(stel.size());
    m.stel = TextArrayView(std::span<const FixedText<12>>(stel));
    // These views and the two below share the single entry of one, which agrees with the counts
    // dssmp and nssmp of 1.
    m.ssios = m.ssltsn = m.ssbgsn = cview(one);
    m.ssmpst = m.ssmp = cview(one);
    m.dssmp = m.nssmp = 1;
    m.levok = true;
    m.cvclvn = TextArrayView(std::span<const FixedText<15>>(levels));
  }

  // True when a terminal line is text (the terminal puts a blank before every line).
  bool shown(std::string_view text) const { return has_line(cat_text(" ", text)); }
  // The flags of all components as one text.
  std::string flags() const { return std::string(subset.begin(), subset.end()); }
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
  // The closure state, fresh: every flag "u", counts 0.
  void fresh_closure() {
    // One flag for each of the 19 components, while exog and endog have one count for each of the
    // 8 variables. The lists start at -1, so an entry that was not filled stands out.
    subset.assign(ncol, 'u');
    exog.assign(8, 0);
    endog.assign(8, 0);
    exlst.assign(40, -1);
    endlst.assign(40, -1);
    // The views come after the assigns above, which may move the vectors' storage. mmlist must
    // equal the 40 entries given to exlst and endlst.
    cl = ClosureLists{};
    cl.mmlist = 40;
    cl.exog = closure_fixture::vview(exog);
    cl.endog = closure_fixture::vview(endog);
    cl.exlst = closure_fixture::vview(exlst);
    cl.endlst = closure_fixture::vview(endlst);
  }
  // Copies just the first texlst entries; the rest of exlst is filler.
  std::vector<std::int32_t> ex_list() const { return {exlst.begin(), exlst.begin() + cl.texlst}; }
  std::vector<std::int32_t> end_list() const { return {endlst.begin(), endlst.begin() + cl.tndlst}; }

  ClosureModel m;
  ClosureLists cl;
  // m keeps views of stel, levels and one, so these must not be resized between build and the last
  // use of m.
  std::vector<FixedText<12>> stel;
  std::vector<FixedText<15>> levels;
  std::vector<std::int32_t> one{1};
  std::vector<char> subset;
  std::vector<std::int32_t> exog, endog, exlst, endlst;
};
