// A small made-up model in the model tables for the component readers: sets REG (3) and COM (4),
// subsets AGCOM and SVCOM of COM (the second mapped out of order), intertemporal TIME with its
// subset FWD, and the variables qo(COM,REG), p(REG), gdp, x(REG,COM), kt(TIME) and qf(AGCOM).
#pragma once

#include <string>
#include <vector>

#include "base/core/farray.hpp"
#include "base/text/kq_words.hpp"
#include "cmf/cmargs.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tests/cmf/cmf_testing.hpp"
#include "tests/support/fresh_state.hpp"

// A 1-based view of a vector.
template <typename T>
FArrayView<T, 1> vview(std::vector<T>& v) {
  // The view points into the vector and does not own it, so it must not be used after the vector
  // is resized or destroyed.
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> cview(const std::vector<T>& v) {
  // The same 1-based bounds with read-only elements, for tables that the readers take as input.
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T, std::size_t R>
FArrayView<const T, R> cview(const FArray<T, R>& a) {
  return a.view();
}

// Fixture that fills the shared tables of jqxqcom1 and keeps the remaining arrays, such as element
// names and subset maps, as members. Both halves refer to each other by position, so build_model
// writes them together. Tests may alter either half and call build_model to restore it.
class ModelTest : public CmfTest {
 protected:
  // These are the set numbers, so their values must follow the order of the rows in build_model.
  enum Set { REG = 1, COM = 2, AGCOM = 3, SVCOM = 4, TIME = 5, FWD = 6 };
  enum Var { QO = 1, P = 2, GDP = 3, X = 4, KT = 5, QF = 6 };

  void SetUp() override {
    CmfTest::SetUp();
    build_model();
  }

  // Can be called repeatedly, as the tests do after a state reset. Sets come first, since
  // relations refer to their numbers and variable sizes are products of their sizes.
  void build_model() {
    using namespace jqxqcom1;
    tables_reset_for_tests();
    struct SetRow {
      const char* name;
      const char* kind;
      std::vector<std::string> elements;
    };
    const std::vector<SetRow> sets = {
        {"REG", "n", {"usa", "eu", "row"}},
        {"COM", "n", {"food", "mnfc", "svces", "crops"}},
        {"AGCOM", "n", {"food", "crops"}},
        {"SVCOM", "n", {"svces", "food"}},
        {"TIME", "i", {"t0", "t1", "t2", "t3"}},
        {"FWD", "i", {"t2", "t3"}},
    };
    allst("p", static_cast<std::int32_t>(sets.size()), errmes);
    numst = static_cast<std::int32_t>(sets.size());
    // The element list is appended to below, so a rebuild has to start from empty or the start
    // positions would shift.
    stel.clear();
    for (std::int32_t s = 1; s <= numst; ++s) {
      const SetRow& r = sets[static_cast<std::size_t>(s - 1)];
      stnam(s) = r.name;
      sttp(s) = r.kind;
      stelst(s) = "k";
      ssz(s) = static_cast<std::int32_t>(r.elements.size());
      // Taken before the elements are appended, this is the 1-based place of the set's first
      // element: 1 for REG, 4 for COM, 8 for AGCOM.
      stadd(s) = static_cast<std::int32_t>(stel.size()) + 1;
      for (const auto& e : r.elements) stel.emplace_back(e);
    }
    // Relations: AGCOM in COM (1, 4), SVCOM in COM (3, 1), FWD in TIME (offset 2).
    allss("p", 3, errmes);
    numss = 3;
    const std::int32_t small[] = {AGCOM, SVCOM, FWD};
    const std::int32_t big[] = {COM, COM, TIME};
    for (std::int32_t k = 1; k <= 3; ++k) {
      ssltsn(k) = small[k - 1];
      ssbgsn(k) = big[k - 1];
      sspostsim(k) = "n";
    }
    // Positions in the big set, relation after relation: 1, 4 for AGCOM and 3, 1 for SVCOM.
    ssmp4 = {1, 4, 3, 1};
    // Start of each relation's entries, with a closing value at the end. Relation 3 runs from 5 to
    // 5 and so has none, because FWD uses an offset instead.
    ssmpst4 = {1, 3, 5, 5};
    // Element 1 of FWD, t2, is therefore element 1 + 2 = 3 of TIME.
    ssios4 = {0, 0, 2};

    struct VarRow {
      const char* name;
      std::vector<std::int32_t> args;
    };
    const std::vector<VarRow> vars = {{"qo", {COM, REG}}, {"p", {REG}},  {"gdp", {}},
                                      {"x", {REG, COM}},  {"kt", {TIME}}, {"qf", {AGCOM}}};
    allvc(static_cast<std::int32_t>(vars.size()), errmes);
    numvc = static_cast<std::int32_t>(vars.size());
    std::vector<std::int32_t> argsets;
    std::int32_t before = 0;
    for (std::int32_t v = 1; v <= numvc; ++v) {
      const VarRow& r = vars[static_cast<std::size_t>(v - 1)];
      vcnam(v) = r.name;
      vcnind(v) = static_cast<std::int32_t>(r.args.size());
      // Place of the first argument in the joined argument list. gdp has no arguments and shares
      // the value 4 with x, so vcnind must be read along with it.
      vcstnp(v) = static_cast<std::int32_t>(argsets.size()) + 1;
      // Starting from 1 gives a variable without arguments, such as gdp, exactly one component.
      std::int32_t n = 1;
      for (const std::int32_t s : r.args) {
        argsets.push_back(s);
        n *= ssz(s);
      }
      ncp(v) = n;
      // Components of the variables before this one: 0, 12, 15, 16, 28 and 32, with 34 in total.
      colbf(v) = before;
      before += n;
    }
    // The max keeps at least one entry even if no variable had arguments.
    vcstn.allocate(std::max<std::size_t>(argsets.size(), 1));
    for (std::size_t k = 0; k < argsets.size(); ++k) vcstn(static_cast<std::int64_t>(k + 1)) = argsets[k];
    nvcstn = static_cast<std::int32_t>(argsets.size());
    // One name per variable, in the same order as vars.
    levels = {"c_qo", "c_p", "c_gdp", "c_x", "c_kt", "c_qf"};
    total_components = before;
  }

  // Views of the tables as the readers take them.
  static TextArrayView set_names() { return TextArrayView(jqxqcom1::stnam); }
  static TextArrayView set_kinds() { return TextArrayView(jqxqcom1::sttp); }
  static TextArrayView var_names() { return TextArrayView(jqxqcom1::vcnam); }
  // Views stel directly, so it must be taken again after build_model refills the vector.
  TextArrayView elements() const { return TextArrayView(std::span<const FixedText<12>>(stel)); }
  TextArrayView levels_names() const { return TextArrayView(std::span<const FixedText<15>>(levels)); }

  std::vector<FixedText<12>> stel;    // element names of every set
  std::vector<FixedText<15>> levels;  // levels names of the variables
  std::vector<std::int32_t> ssmp4, ssmpst4, ssios4;
  std::int32_t total_components = 0;
};
