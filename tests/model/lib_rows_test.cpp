// Tests of the LHS column names and of the LHS row and column check behind the step solver's hooks:
// the installed routines are the model store's, naming columns and rows from the model tables, and
// the column-sorted matrix reaches the check entry by entry.
#include "model/store/lib_rows.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "lu/hooks.hpp"
#include "tables/jqxqcom1_formulas.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tables/vqinc3.hpp"
#include "tables/vqinc5.hpp"
#include "tests/support/store_fixture.hpp"

namespace {

// Equations E_ONE (no arguments) and E_TWO(REG), REG of elements r1 and r2: rows E_ONE,
// E_TWO("r1"), E_TWO("r2"). Condensed variables x (one component) and y(REG), only y("r2")
// endogenous: columns x and y("r2").
class LibRows : public test_support::StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ErrorText e;
    jqxqcom1::numst = 2;
    jqxqcom1::ssz(2) = 2;
    jqxqcom1::stelst(2) = "k";
    jqxqcom1::stadd(2) = 1;
    vqinc3::allel("p", 2, e);
    vqinc3::stel(1) = "r1";
    vqinc3::stel(2) = "r2";
    jqxqcom1::alleq(2, e);
    jqxqcom1::alleqs(1, e);
    ASSERT_TRUE(e.blank());
    jqxqcom1::numeq = 2;
    jqxqcom1::eqnam(1) = "E_ONE", jqxqcom1::eqnind(1) = 0, jqxqcom1::eqstat(1) = "c";
    jqxqcom1::eqnam(2) = "E_TWO", jqxqcom1::eqnind(2) = 1, jqxqcom1::eqstat(2) = "c";
    jqxqcom1::eqstn(1) = 2;
    using namespace vqinc1;
    mmncvc = numcvc = 2;
    dcvcsn = 1;
    cvcnam.allocate(2), cvcnin.allocate(2), cvcncp.allocate(2), endcmp.allocate(2), cvcstn.allocate(1);
    cvcnam(1) = "x", cvcnin(1) = 0, cvcncp(1) = 1, endcmp(1) = 1;
    cvcnam(2) = "y", cvcnin(2) = 1, cvcncp(2) = 2, endcmp(2) = 1;
    cvcstn(1) = 2;
    vqinc5::mmlist = 1;
    vqinc5::endlst.allocate(1);
    vqinc5::endlst(1) = 2;
  }
  void TearDown() override {
    StoreFixture::TearDown();
    tables_reset_for_tests();
  }
};

// The column name: the variable with the quoted elements of its endogenous component, cut to the
// buffer with its full length returned.
TEST_F(LibRows, ColumnNameComesFromTheVariableTables) {
  ASSERT_EQ(lu_hooks::eqdvlh, &model_store::eqdvlh);
  const struct {
    std::int32_t col;
    std::size_t length;
    std::string want;
    std::int32_t full;
  } cases[] = {{1, 4, "x   ", 1}, {2, 10, "y(\"r2\")   ", 7}, {2, 4, "y(\"r", 7}};
  for (const auto& c : cases) {
    std::string text(c.length, '#');
    std::int32_t len = -1;
    ErrorText errmes;
    EXPECT_EQ(status_of([&] { lu_hooks::eqdvlh(c.col, text, len, errmes); }), -1) << c.col;
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(len, c.full);
    EXPECT_TRUE(errmes.blank());
  }
}

// A 3 x 2 column-sorted LHS: column 1 holds row 1 (nonzero) and row 3 (zero), column 2 only a zero in
// row 1. Row 2 has no entries, row 3 and column 2 only zeros; each is named from the tables.
TEST_F(LibRows, LhsCheckNamesRowsAndColumnsFromTheTables) {
  ASSERT_EQ(lu_hooks::eqrcz2, &model_store::eqrcz2);
  std::vector<float> a{1.0F, 0.0F, 0.0F};
  std::vector<std::int32_t> irn{1, 3, 1}, colptr{1, 3, 4}, rowptr(3, 0);
  bool rowne = false, rowaez = false, colne = true, colaez = false;
  ErrorText errmes;
  EXPECT_EQ(status_of([&] {
              lu_hooks::eqrcz2(3, 2, "lhs", FArrayView<const float, 1>(a.data(), {FBounds{1, 3}}),
                               FArrayView<const std::int32_t, 1>(irn.data(), {FBounds{1, 3}}),
                               FArrayView<const std::int32_t, 1>(colptr.data(), {FBounds{1, 3}}),
                               FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, 3}}), rowne, rowaez, colne,
                               colaez, errmes);
            }),
            -1);
  EXPECT_TRUE(errmes.blank());
  EXPECT_TRUE(rowne);
  EXPECT_TRUE(rowaez);
  EXPECT_FALSE(colne);
  EXPECT_TRUE(colaez);
  std::vector<std::string> named;
  for (const auto& l : cap.terminal)
    if (l.rfind("    E_", 0) == 0 || l.rfind("    x", 0) == 0 || l.rfind("    y", 0) == 0) named.push_back(l);
  // Row 2 in both row reports, row 3 in the second; column 2 in the column report (each line after
  // the terminal's leading blank).
  const std::vector<std::string> want{"    E_TWO(\"r1\")", "    E_TWO(\"r1\")", "    E_TWO(\"r2\")",
                                      "    y(\"r2\")"};
  EXPECT_EQ(named, want);
}

// The check counts a column's entries from the column starts where they ascend in one piece of
// memory: the same reports and flags as entry by entry, which a strided view of the same starts
// takes. Cases: starts from 1, starts from 2 (the entry before them left out), an empty column, NaN
// among the values, and starts that fall back (entries taken over by a later column).
TEST_F(LibRows, LhsCheckByColumnStartsReportsAsEntryByEntry) {
  struct Case {
    const char* what;
    std::vector<float> a;
    std::vector<std::int32_t> irn, colptr;
  };
  const float nan = std::nanf("");
  const std::vector<Case> cases = {
      {"from 1", {1.0F, 0.0F, 0.0F}, {1, 3, 1}, {1, 3, 4}},
      {"from 2", {9.0F, 0.0F, 1.0F, 0.0F}, {1, 1, 2, 3}, {2, 3, 5}},
      {"empty column", {1.0F, 2.0F, 3.0F}, {1, 2, 3}, {1, 4, 4}},
      {"NaN", {nan, 0.0F, 0.0F}, {3, 1, 2}, {1, 2, 4}},
      {"not ascending", {1.0F, 0.0F, 4.0F}, {1, 2, 2}, {1, 4, 2}},
  };
  struct Result {
    std::vector<std::string> lines;
    bool flags[4];
    bool operator==(const Result& o) const {
      return lines == o.lines && std::equal(flags, flags + 4, o.flags);
    }
  };
  const auto run = [&](const Case& c, bool strided) {
    std::vector<std::int32_t> starts(2 * c.colptr.size());
    for (std::size_t k = 0; k < c.colptr.size(); ++k) starts[strided ? 2 * k : k] = c.colptr[k];
    farray_detail::Layout<1> layout{{1}, {static_cast<std::int64_t>(c.colptr.size())}, {strided ? 2 : 1}};
    std::vector<std::int32_t> rowptr(4, 0);
    Result r{};
    ErrorText errmes;
    cap.terminal.clear();
    const auto n = static_cast<std::int64_t>(c.a.size());
    EXPECT_EQ(status_of([&] {
                lu_hooks::eqrcz2(3, 2, "lhs", FArrayView<const float, 1>(c.a.data(), {FBounds{1, n}}),
                                 FArrayView<const std::int32_t, 1>(c.irn.data(), {FBounds{1, n}}),
                                 FArrayView<const std::int32_t, 1>(starts.data(), layout),
                                 FArrayView<std::int32_t, 1>(rowptr.data(), {FBounds{1, 3}}), r.flags[0], r.flags[1],
                                 r.flags[2], r.flags[3], errmes);
              }),
              -1);
    EXPECT_TRUE(errmes.blank());
    r.lines = cap.terminal;
    return r;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result by_starts = run(c, false), by_entry = run(c, true);
    EXPECT_EQ(by_starts, by_entry);
    EXPECT_FALSE(by_starts.lines.empty());
  }
}

}  // namespace
