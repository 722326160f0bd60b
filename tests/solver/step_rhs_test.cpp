// Tests of the right-hand side of a pass: the column letters of the shocks and subtotals with
// partly shocked variables, the shock vectors of the three calculations, lhsmap, the Newton
// actions, the submatrix-needed flags, what stays untouched without the shock vectors, and stops.
#include "solver/step_rhs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/complementarity/run_records.hpp"
#include "tests/solver/tiny_model.hpp"

namespace {

using solver_test::floats;

template <typename T>
FArrayView<T, 1> v1(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
template <typename T>
FArrayView<const T, 1> c1(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

// Condensed variables a (3 components, all shocked), b (3: 1 and 3 shocked, 2 endogenous), c (2,
// endogenous) and d (1, exogenous, not shocked); model variable 3 is not condensed.
class Rhs : public har_test::RecordFiles {
 protected:
  void SetUp() override {
    RecordFiles::SetUp();
    make_file("r.swk", har_test::framed("SHOC") + har_test::array_rec(1, 5, 5, floats({10, 20, 30, 6, 8})));
    swkun = old_seq("r.swk");
    cpch1::meth0 = "euler";
  }
  // Subtotal 1: component 3 of a and both shocks of b (components 1 and 3).
  void subtotals(std::int32_t first_number = 1) {
    std::string sbt = har_test::framed("    " + har_test::le32(first_number)) +
                      har_test::framed("    " + std::string(77, 'd')) + har_test::framed("    " + har_test::le32(3)) +
                      har_test::array_rec(1, 4, 4, har_test::ints({1, 2, 0, 0})) +
                      har_test::array_rec(1, 3, 3, har_test::ints({3, 1, 3}));
    make_file("r.sbt", sbt);
    sbtun = old_seq("r.sbt");
    nsubto = 1;
  }
  void run(bool form = true, char newtan = 'u', std::int32_t kstepa = 1) {
    ErrorText e;
    FixedText<77> des;
    FArrayView<FixedText<1>, 2> letters(shenv.data(), {FBounds{1, 9}, FBounds{1, 2}});
    FArrayView<float, 2> rhs(cumcol.data(), {FBounds{1, 4}, FBounds{1, 2}});
    FArrayView<float, 3> sols(mstsol.data(), {FBounds{1, 9}, FBounds{1, 2}, FBounds{1, 3}});
    xqprs(totrow, totcol, swkun, 0, kstepa, kstepa, 2, 1, 1, nmstsl, c1(mstsl), 1, "euler", 4, c1(ncomp),
          c1(type), c1(names), 8, c1(excmp), c1(exlst),
          c1(endcmp), c1(shcomp), c1(shlst), static_cast<std::int32_t>(shock.size()), tshock, v1(shock), 4, rhs, 9, 3, sols, mmncol, letters, v1(xshock),
          v1(lhsmap), v1(xshoc2), v1(xshoc3), 5, std::span<const FixedText<1>>(vcstat), v1(smnd), newtan, false,
          0.0, 1.0, 0, {}, 1, nsubto, sbtun, v1(sblist), v1(sbcomp), des, tsubli, form, false, e);
  }
  std::string column(std::int32_t k) const {
    std::string s;
    for (std::int32_t i = 1; i <= 9; ++i) s += shenv[static_cast<std::size_t>((k - 1) * 9 + i - 1)](1);
    return s;
  }
  std::int32_t swkun = 0, sbtun = 0, tshock = 0, nsubto = 0, nmstsl = 1, tsubli = 0;
  std::int32_t totrow = 3, totcol = 9, mmncol = 9;
  std::vector<std::int32_t> mstsl = {2, 4, 8};
  std::vector<std::int32_t> ncomp = {3, 3, 2, 1}, excmp = {3, 2, 0, 1}, endcmp = {0, 1, 2, 0}, shcomp = {3, 2, 0, 0};
  std::vector<std::int32_t> exlst = {1, 3, 0, 0, 0, 0, 0, 0}, shlst = {1, 3, 0, 0, 0, 0, 0, 0};
  std::vector<std::int32_t> sblist = std::vector<std::int32_t>(8, 0), sbcomp = std::vector<std::int32_t>(4, 0);
  std::vector<FixedText<1>> type = std::vector<FixedText<1>>(4, FixedText<1>("c"));
  std::vector<FixedText<15>> names = {FixedText<15>("a"), FixedText<15>("b"), FixedText<15>("c"),
                                      FixedText<15>("$del_Newton")};
  std::vector<FixedText<1>> vcstat = {FixedText<1>("c"), FixedText<1>("c"), FixedText<1>("s"), FixedText<1>("c"),
                                      FixedText<1>("c")};
  std::vector<FixedText<1>> smnd = std::vector<FixedText<1>>(5, FixedText<1>("?"));
  std::vector<FixedText<1>> shenv = std::vector<FixedText<1>>(18, FixedText<1>("?"));
  std::vector<float> shock = std::vector<float>(5, 0.0F), xshock = std::vector<float>(9, -1.0F);
  std::vector<float> xshoc2 = std::vector<float>(9, -1.0F), xshoc3 = std::vector<float>(9, -1.0F);
  std::vector<float> cumcol = std::vector<float>(8, -1.0F), mstsol = std::vector<float>(54, -1.0F);
  std::vector<std::int32_t> lhsmap = std::vector<std::int32_t>(9, -1);
};

TEST_F(Rhs, ColumnsOfShocksSubtotalsAndTheLeftHandSide) {
  subtotals();
  run();
  // a: s s s; b: s n s; c: n n; d: x.
  EXPECT_EQ(column(1), "ssssnsnnx");
  EXPECT_EQ(column(2), "xxssnsnnx");
  // Change variables over 2 steps: half of each shock, at the shocked columns only.
  EXPECT_EQ(xshock, (std::vector<float>{5, 10, 15, 3, 0, 4, 0, 0, 0}));
  EXPECT_EQ(shock, (std::vector<float>{5, 10, 15, 3, 4}));
  EXPECT_EQ(lhsmap, (std::vector<std::int32_t>{0, 0, 0, 0, 1, 0, 2, 3, 0}));
  EXPECT_EQ(std::vector<float>(cumcol.begin(), cumcol.begin() + 3), std::vector<float>(3, 0.0F));
  EXPECT_EQ(std::vector<float>(cumcol.begin() + 4, cumcol.begin() + 7), std::vector<float>(3, 0.0F));
  EXPECT_EQ(cumcol[3], -1.0F) << "rows past totrow stay";
  // smnd: a, b and c need submatrices, d (exogenous, unshocked) and the variable not condensed do not.
  std::string flags;
  for (const auto& f : smnd) flags += f(1);
  EXPECT_EQ(flags, "yynyn");
  // One calculation: the vectors of the others are cleared and not filled.
  EXPECT_EQ(xshoc2, std::vector<float>(9, 0.0F));
  EXPECT_EQ(xshoc3, std::vector<float>(9, 0.0F));
}

TEST_F(Rhs, FirstPassPreparesTheOtherCalculations) {
  nmstsl = 3;
  run();
  EXPECT_EQ(xshoc2, (std::vector<float>{2.5F, 5, 7.5F, 1.5F, 0, 2, 0, 0, 0}));
  EXPECT_EQ(xshoc3, (std::vector<float>{1.25F, 2.5F, 3.75F, 0.75F, 0, 1, 0, 0, 0}));
  // shock is left holding this pass's shares, from which the step's full solution is formed.
  EXPECT_EQ(shock, (std::vector<float>{5, 10, 15, 3, 4}));
  EXPECT_EQ(xshock, (std::vector<float>{5, 10, 15, 3, 0, 4, 0, 0, 0}));
  for (std::int32_t calc = 2; calc <= 3; ++calc)
    for (std::int32_t i = 1; i <= totrow; ++i) EXPECT_EQ(mstsol[static_cast<std::size_t>((calc - 1) * 18 + i - 1)], 0.0F);
  // A later pass leaves them alone.
  xshoc2.assign(9, -1.0F);
  run(true, 'u', 2);
  EXPECT_EQ(xshoc2, std::vector<float>(9, -1.0F));
}

TEST_F(Rhs, NewtonActions) {
  // d, the Newton variable, is shocked too.
  make_file("n.swk", har_test::framed("SHOC") + har_test::array_rec(1, 6, 6, floats({10, 20, 30, 6, 8, 7})));
  swkun = old_seq("n.swk");
  shcomp = {3, 2, 0, 1};
  shock.assign(6, 0.0F);
  run(true, 'n');
  EXPECT_EQ(xshock, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
  run(true, 'c');
  EXPECT_EQ(xshock, (std::vector<float>{5, 10, 15, 3, 0, 4, 0, 0, 1}));
}

TEST_F(Rhs, WithoutTheShockVectorsOnlyTheLettersAreMade) {
  run(false);
  EXPECT_EQ(column(1), "ssssnsnnx");
  EXPECT_EQ(xshock, std::vector<float>(9, -1.0F));
  EXPECT_EQ(lhsmap, std::vector<std::int32_t>(9, -1));
  EXPECT_EQ(cumcol, std::vector<float>(8, -1.0F));
  EXPECT_EQ(smnd[0], "?");
}

TEST_F(Rhs, NoEndogenousColumn) {
  endcmp = {0, 0, 0, 0};
  excmp = {3, 3, 2, 1};
  exlst.assign(8, 0);
  run();
  EXPECT_EQ(lhsmap, std::vector<std::int32_t>(9, 0));
}

TEST_F(Rhs, Stops) {
  mmncol = 8;
  expect_stop([&] { run(); }, 4, "(E-mmncol < totcol)");
  mmncol = 9;
  ncomp = {3, 3, 2, 2};
  expect_stop([&] { run(); }, 4, "(E-totcol /= skip)");
  ncomp = {3, 3, 2, 1};
  subtotals(2);
  expect_stop([&] { run(); }, 4, "Their values are 2 and 1.");
}

}  // namespace
