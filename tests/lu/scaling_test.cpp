// Tests of the two Curtis-Reid scalings, mc29a and mc19ax: closed-form cases, skipped entries, failures, and the
// fall of the mean |ln|a|| of the scaled entries on seeded matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "lu/lu_work.hpp"
#include "lu/ma28_records.hpp"
#include "lu/mc19ax.hpp"
#include "lu/mc29a.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using lu_work::view;

// Runs two scaling routines on the same 1-based entry lists and compares the row and column scales
// they return. The scales are natural logarithms, so an entry a(i,j) becomes a(i,j) * exp(r(i) +
// c(j)) and a scale of 0 leaves a row or column alone. Tests build an Entries list, pass it to
// run_mc29 or run_mc19, which supply the work arrays, and judge the result by known values or by
// mean_log. The fixture resets the shared records before each test, because mc19ax reports its
// failure code through one of them.
struct Entries {
  std::int32_t m = 0, n = 0;
  std::vector<float> a;
  std::vector<std::int32_t> irn, icn;
  void add(std::int32_t i, std::int32_t j, float v) {
    irn.push_back(i);
    icn.push_back(j);
    a.push_back(v);
  }
  std::int32_t ne() const { return static_cast<std::int32_t>(a.size()); }
};

struct Scales {
  std::vector<float> r, c;
  // Starts at a code that no test expects, so a routine that fails to set it is noticed.
  std::int32_t ifail = 99;
};

template <typename T>
FArrayView<const T, 1> cview(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

Scales run_mc29(const Entries& e, std::int32_t lp = 0) {
  Scales s;
  // The fill value 7 shows whether mc29a wrote to the scales. At least one element is kept, so
  // that a failure case with M or N of 0 still has a first element to look at.
  s.r.assign(static_cast<std::size_t>(std::max(e.m, 1)), 7.0f);
  s.c.assign(static_cast<std::size_t>(std::max(e.n, 1)), 7.0f);
  // The work array needs 2M + 3N elements, which is 15 for a matrix of order 3.
  std::vector<float> w(static_cast<std::size_t>(std::max(2 * e.m + 3 * e.n, 1)));
  mc29a(e.m, e.n, e.ne(), cview(e.a), cview(e.irn), cview(e.icn), view(s.r), view(s.c), view(w), lp, s.ifail);
  return s;
}

// Handles square matrices only: e.n gives the order and e.m is not used.
Scales run_mc19(const Entries& e) {
  Scales s;
  const std::int32_t n1 = std::max(e.n, 1);
  s.r.assign(static_cast<std::size_t>(n1), 7.0f);
  s.c.assign(static_cast<std::size_t>(n1), 7.0f);
  std::vector<float> w(static_cast<std::size_t>(5 * n1));
  mc19ax(e.n, e.ne(), cview(e.a), cview(e.irn), cview(e.icn), view(s.r), view(s.c),
         FArrayView<float, 2>(w.data(), {FBounds{1, n1}, FBounds{1, 5}}));
  // mc19ax has no failure argument, so the code is copied from the shared record straight after
  // the call, before another call can change it.
  s.ifail = mc19b.ifail;
  return s;
}

// Mean of |ln|a|| over the nonzero in-range entries, scaled by exp(r(i) + c(j)) when scales are given.
double mean_log(const Entries& e, const Scales* s) {
  double sum = 0.0;
  int count = 0;
  for (std::int32_t k = 0; k < e.ne(); ++k) {
    // A zero entry has no logarithm and cannot be scaled towards 1, so it counts neither in the
    // sum nor in the mean.
    if (e.a[k] == 0.0f) continue;
    double v = std::log(std::fabs(static_cast<double>(e.a[k])));
    // Adding the scales to the logarithm is the same as multiplying the entry by their
    // exponentials.
    if (s) v += s->r[e.irn[k] - 1] + s->c[e.icn[k] - 1];
    sum += std::fabs(v);
    ++count;
  }
  return count ? sum / count : 0.0;
}

Entries square(std::int32_t n) {
  Entries e;
  e.m = e.n = n;
  return e;
}

class Scaling : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    // The reset comes before bdmc19, so that it cannot undo what bdmc19 sets up.
    ma28_records_reset_for_tests();
    bdmc19();
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // Takes off just one leading blank, so an expected text that starts with a blank had two on
    // the terminal.
    for (const auto& l : cap.terminal) out.push_back(!l.empty() && l[0] == ' ' ? l.substr(1) : l);
    return out;
  }
};

struct ClosedForm {
  std::string name;
  Entries e;
  std::vector<float> r, c;
};

// The scaled entries depend only on r(i) + c(j), so many pairs of scales would fit equally well.
// The expected values fix one split as well: row scales of 0, with the whole correction in the
// columns.
std::vector<ClosedForm> closed_forms() {
  std::vector<ClosedForm> out;
  {
    Entries e = square(3);
    for (std::int32_t i = 1; i <= 3; ++i)
      for (std::int32_t j = 1; j <= 3; ++j)
        if ((i + j) % 2 == 0 || i == j) e.add(i, j, (i * j) % 2 ? 2.0f : -2.0f);
    const float l2 = std::log(2.0f);
    out.push_back({"every magnitude 2", e, {0, 0, 0}, {-l2, -l2, -l2}});
  }
  {
    Entries e = square(3);
    e.add(1, 1, 0.5f);
    e.add(2, 2, -8.0f);
    e.add(3, 3, 3.0f);
    out.push_back({"diagonal", e, {0, 0, 0}, {-std::log(0.5f), -std::log(8.0f), -std::log(3.0f)}});
  }
  {
    Entries e = square(2);
    e.add(1, 1, std::exp(1.0f));
    e.add(2, 2, std::exp(2.0f));
    // The logarithms of the two entries are 1 and 2, so the column scales are simply -1 and -2.
    out.push_back({"diag(e, e^2)", e, {0, 0}, {-1, -2}});
  }
  {
    Entries e = square(3);
    e.add(1, 1, 4.0f);
    e.add(3, 3, 4.0f);
    const float l4 = std::log(4.0f);
    // Row 2 and column 2 have no entry to fit, and their scales must come back as 0.
    out.push_back({"empty row and column", e, {0, 0, 0}, {-l4, 0, -l4}});
  }
  return out;
}

TEST_F(Scaling, ClosedFormsForBothMethods) {
  for (const auto& cf : closed_forms()) {
    SCOPED_TRACE(cf.name);
    for (const bool use19 : {false, true}) {
      SCOPED_TRACE(use19 ? "mc19ax" : "mc29a");
      const Scales s = use19 ? run_mc19(cf.e) : run_mc29(cf.e);
      EXPECT_EQ(s.ifail, 0);
      for (std::size_t i = 0; i < cf.r.size(); ++i) EXPECT_NEAR(s.r[i], cf.r[i], 1e-5f);
      for (std::size_t j = 0; j < cf.c.size(); ++j) EXPECT_NEAR(s.c[j], cf.c[j], 1e-5f);
      // In each of these cases a perfect scaling exists, so all scaled magnitudes must be 1.
      EXPECT_NEAR(mean_log(cf.e, &s), 0.0, 1e-5);
    }
  }
}

// Entries that are zero or out of range take no part in mc29a: the scales equal those of the list without them.
TEST_F(Scaling, Mc29SkipsZeroAndOutOfRangeEntries) {
  Entries clean = square(3);
  clean.add(1, 1, 3.0f);
  clean.add(1, 2, 0.1f);
  clean.add(2, 2, 5.0f);
  clean.add(3, 1, 2.0f);
  clean.add(3, 3, 0.2f);
  Entries noisy = clean;
  // One entry for each reason to skip: a zero value, row 4 of 3, and column 0.
  noisy.add(2, 3, 0.0f);
  noisy.add(4, 1, 9.0f);
  noisy.add(1, 0, 9.0f);
  // The stopping level counts every listed entry, so compare with the same NE: pad the clean list with zeros.
  Entries padded = clean;
  // Both lists now hold eight entries, of which the same five count.
  for (int k = 0; k < 3; ++k) padded.add(1, 1, 0.0f);
  const Scales a = run_mc29(padded), b = run_mc29(noisy);
  // The five used entries stand first and in the same order in both lists, so the sums round alike
  // and exact equality can be asked for.
  EXPECT_EQ(a.r, b.r);
  EXPECT_EQ(a.c, b.c);
}

TEST_F(Scaling, Mc29Failures) {
  struct Case {
    std::int32_t m, n, ne, lp, ifail;
    std::size_t unit_lines;
  };
  for (const Case& c : std::vector<Case>{{0, 3, 1, 0, -1, 0}, {3, 0, 1, 7, -1, 3}, {3, 3, 0, 7, -2, 3},
                                          {3, 3, 0, 0, -2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.m << " " << c.n << " " << c.ne << " " << c.lp);
    test_support::captured_unit_lines.clear();
    Entries e;
    e.m = c.m;
    e.n = c.n;
    // With M or N of 0 this entry lies outside the matrix; it is there only to make NE positive,
    // so that the failure comes from the order and not from an empty list.
    for (std::int32_t k = 0; k < c.ne; ++k) e.add(1, 1, 2.0f);
    const Scales s = run_mc29(e, c.lp);
    EXPECT_EQ(s.ifail, c.ifail);
    EXPECT_EQ(s.r[0], 7.0f);  // untouched
    EXPECT_EQ(s.c[0], 7.0f);
    // The error text goes to unit lp, and lp of 0 suppresses it; indexing a unit without output
    // gives an empty list.
    const auto& got = test_support::captured_unit_lines[c.lp];
    EXPECT_EQ(got.size(), c.unit_lines);
    if (c.unit_lines == 3) {
      EXPECT_EQ(got[0], "");
      EXPECT_EQ(got[1], " **** Error return from MC29A ****");
      EXPECT_EQ(got[2], " IFAIL = " + std::to_string(c.ifail));
    }
    EXPECT_TRUE(cap.terminal.empty());
  }
}

TEST_F(Scaling, Mc19Failures) {
  {
    SCOPED_TRACE("N < 1");
    Entries e = square(0);
    const Scales s = run_mc19(e);
    EXPECT_EQ(s.ifail, 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"", " Error return 1 from MC19."}));
  }
  {
    SCOPED_TRACE("NA = 0");
    cap.terminal.clear();
    const Scales s = run_mc19(square(2));
    // An empty list is no failure for mc19ax, which returns zero scales, whereas mc29a reports -2
    // for it.
    EXPECT_EQ(s.ifail, 0);
    EXPECT_EQ(s.r, (std::vector<float>{0, 0}));
    EXPECT_EQ(s.c, (std::vector<float>{0, 0}));
  }
  {
    SCOPED_TRACE("entries out of range: every nonzero one reported, unit scaling returned");
    cap.terminal.clear();
    Entries e = square(3);
    e.add(1, 1, 5.0f);
    e.add(4, 1, 2.0f);
    e.add(2, 9, 0.0f);  // zero: ignored
    e.add(2, -1, 3.0f);
    e.add(3, 3, 7.0f);
    const Scales s = run_mc19(e);
    EXPECT_EQ(s.ifail, 3);
    // The element number is the position in the list, so the skipped zero in third place still
    // counts and the next bad entry is number 4.
    const std::vector<std::string> want = {" MC19 ERROR. ELEMENT    2 IS IN ROW    4 AND COL    1",
                                           " MC19 ERROR. ELEMENT    4 IS IN ROW    2 AND COL   -1", "",
                                           " Error return 3 from MC19."};
    EXPECT_EQ(lines(), want);
    // The scales are set to 0 and do not keep the fill value 7, so a caller that goes on uses
    // factors of 1.
    EXPECT_EQ(s.r, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(s.c, (std::vector<float>{0, 0, 0}));
  }
}

// On seeded matrices with entries spread over many orders of magnitude, both scalings bring the mean |ln|a||
// of the scaled entries well down.
TEST_F(Scaling, RandomMatricesComeCloserToOne) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> expo(-6.0f, 6.0f);
    std::uniform_int_distribution<std::int32_t> idx(1, 40);
    Entries e = square(40);
    // Element 0 is unused, so that the 1-based row and column numbers index directly.
    std::vector<float> rs(41), cs(41);
    for (auto& v : rs) v = expo(gen);
    for (auto& v : cs) v = expo(gen);
    // The full diagonal comes first, so no row or column is empty whatever positions are drawn
    // below.
    for (std::int32_t i = 1; i <= 40; ++i) e.add(i, i, std::exp(rs[i] + cs[i]));
    for (int k = 0; k < 200; ++k) {
      const std::int32_t i = idx(gen), j = idx(gen);
      // The extra term lies between -0.3 and 0.3, so scales of -rs and -cs would leave a mean of
      // at most about 0.3. Unscaled, the mean is near 4, and the limit of 0.2 times that is about
      // 0.8. A position may be drawn more than once, which puts duplicates in the list.
      e.add(i, j, std::exp(rs[i] + cs[j] + 0.3f * expo(gen) / 6.0f));
    }
    const double before = mean_log(e, nullptr);
    const Scales s29 = run_mc29(e), s19 = run_mc19(e);
    EXPECT_EQ(s29.ifail, 0);
    EXPECT_EQ(s19.ifail, 0);
    EXPECT_LT(mean_log(e, &s29), 0.2 * before);
    EXPECT_LT(mean_log(e, &s19), 0.2 * before);
  }
}

}  // namespace
