// Tests of the LHS made from the condensed system's matrix: the column compaction and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lu/hooks.hpp"
#include "lu/solve_records.hpp"
#include "lu/wqflhm.hpp"
#include "tests/support/run_capture.hpp"

namespace {

template <typename T>
FArrayView<T, 1> v(std::vector<T>& x) {
  return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}
template <typename T>
FArrayView<const T, 1> cv(const std::vector<T>& x) {
  return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
}

// Three condensed variables over four equations: x (2 components, exogenous), y (3 components, 1 and 3
// endogenous) and z (2 components, all endogenous); seven columns before, four LHS columns after.
struct Condensed {
  std::vector<std::int32_t> vectle{2, 3, 2};
  std::vector<std::int32_t> orendc{0, 2, 2};
  std::vector<std::int32_t> orendl{1, 3, 0, 0};
  std::int32_t torndl = 2;
  std::vector<std::int32_t> colptr{1, 2, 3, 5, 6, 7, 8, 10, 0, 0};
  std::vector<std::int32_t> irn{1, 2, 1, 3, 4, 2, 4, 3, 1, 0, 0};
  std::vector<float> a{9.0f, 9.5f, 1.0f, 2.0f, 8.0f, 3.0f, 4.0f, 5.0f, 6.0f, 0.0f, 0.0f};
  std::vector<std::int32_t> icn = std::vector<std::int32_t>(11, -1);
  std::vector<std::int32_t> nendco = std::vector<std::int32_t>(3, 0);
  std::vector<std::int32_t> rowptr = std::vector<std::int32_t>(9, 0);
  std::int32_t nequat = 4, isup26 = 0, drowp = 9, nz = -1;
  std::string caller = "wq";
  ErrorText errmes;

  void run() {
    wqflhm(caller, 3, 3, cv(vectle), nequat, cv(orendc), 4, torndl, cv(orendl), 11, v(a), v(icn), 11, v(irn), 10,
           v(colptr), 0, 0, isup26, nz, 3, v(nendco), drowp, v(rowptr), errmes);
  }
};

class Wqflhm : public test_support::RunCapture {
 protected:
  // No equation tables here: rows are named by the equations-matrix default ("number i").
  void SetUp() override {
    RunCapture::SetUp();
    lu_hooks::kqeqn1 = &lu_hooks::default_kqeqn1;
    lu_hooks::eqdvlh = &lu_hooks::default_eqdvlh;
    lu_hooks::eqrcz2 = &lu_hooks::default_eqrcz2;
  }
  bool shows(const std::string& s) const {
    std::string out;
    // Every terminal line starts with the carriage-control blank; drop it.
    for (const auto& l : cap.terminal) out += (l.empty() ? l : l.substr(1)) + "\n";
    return out.find(s) != std::string::npos;
  }
};

TEST_F(Wqflhm, KeepsOnlyEndogenousColumnsInOrder) {
  Condensed c;
  EXPECT_EQ(status_of([&] { c.run(); }), -1);
  EXPECT_EQ(c.nz, 6);
  EXPECT_EQ(std::vector<std::int32_t>(c.colptr.begin(), c.colptr.begin() + 5), (std::vector<std::int32_t>{1, 3, 4, 5, 7}));
  EXPECT_EQ(std::vector<float>(c.a.begin(), c.a.begin() + 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::vector<std::int32_t>(c.irn.begin(), c.irn.begin() + 6), (std::vector<std::int32_t>{1, 3, 2, 4, 3, 1}));
  EXPECT_EQ(std::vector<std::int32_t>(c.icn.begin(), c.icn.begin() + 6), (std::vector<std::int32_t>{1, 1, 2, 3, 4, 4}));
  EXPECT_TRUE(shows("\n  (Total number of endogenous variables is 4.)\n"));
  EXPECT_TRUE(shows("  (Total number of nonzero entries \n   in the left hand side matrix is 6.)\n"));
  EXPECT_FALSE(xqsin1::lhsing);
}

TEST_F(Wqflhm, AllZeroRowIsReportedButDoesNotStop) {
  Condensed c;
  c.a[6] = 0.0f;  // z component 1: the only entry of row 4
  EXPECT_EQ(status_of([&] { c.run(); }), -1);
  EXPECT_TRUE(shows("Row 4 (number 4) has only zero entries."));
  EXPECT_TRUE(shows("has only zero entries."));
  EXPECT_FALSE(xqsin1::lhsing);
}

TEST_F(Wqflhm, EmptyColumnStopsBeforeTheCountTest) {
  Condensed c;
  c.colptr = {1, 2, 3, 5, 6, 6, 7, 9, 0, 0};  // y component 3 has no entries, so nor has row 2
  c.irn = {1, 2, 1, 3, 4, 4, 3, 1, 0, 0, 0};
  c.a = {9.0f, 9.5f, 1.0f, 2.0f, 8.0f, 4.0f, 5.0f, 6.0f, 0.0f, 0.0f, 0.0f};
  c.nequat = 3;  // the counts differ too
  EXPECT_EQ(status_of([&] { c.run(); }), 1);
  EXPECT_EQ(c.errmes.trim_str(), "E-One row or column of LHS matrix has no entries");
  EXPECT_TRUE(xqsin1::lhsing);
  EXPECT_TRUE(shows("  LHS matrix must be structurally singular, because\n   at least one row or column contains no "
                    "entries.\n  See above for detailed information about which row(s) and/or column(s).\n"));
  EXPECT_TRUE(shows("Column 2 (column 2) has no entries.\n  Row 2 (number 2) has no entries.\n"));
  EXPECT_FALSE(shows("NENDOG"));
}

TEST_F(Wqflhm, MoreEndogenousThanEquationsStops) {
  Condensed c;
  c.orendc = {1, 2, 2};
  c.orendl = {1, 1, 3, 0};
  c.torndl = 3;
  EXPECT_EQ(status_of([&] { c.run(); }), 1);
  EXPECT_EQ(c.errmes.trim_str(), "E-NENDOG does not equal NEQUAT");
  EXPECT_TRUE(shows(" **STOP since NENDOG is not equal to the number of equations.\n DO NOT do LU decomposition.\n"));
  EXPECT_TRUE(shows("endogenous variables is 5.)"));
  EXPECT_FALSE(xqsin1::lhsing);
}

TEST_F(Wqflhm, CountTestCanBeSkipped) {
  Condensed c;
  c.orendc = {1, 2, 2};
  c.orendl = {1, 1, 3, 0};
  c.torndl = 3;
  c.isup26 = 1;
  EXPECT_EQ(status_of([&] { c.run(); }), -1);
  EXPECT_EQ(c.nz, 7);
}

TEST_F(Wqflhm, RefusesTooManyColumnsAndABadCaller) {
  Condensed c;
  c.drowp = 4;  // room for three LHS columns; the shared check stops as an internal error
  EXPECT_EQ(status_of([&] { c.run(); }), 4);
  EXPECT_EQ(c.errmes(1), 'E');
  EXPECT_TRUE(shows("One integer with value 4"));
  Condensed d;
  d.caller = "vq";
  EXPECT_EQ(status_of([&] { d.run(); }), 4);
  EXPECT_EQ(d.errmes.trim_str(), "E-Unexpected CALLER");
}

}  // namespace
