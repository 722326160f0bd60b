// The modification of a structurally singular LHS (xqsing) on small column-sorted matrices, the deficiency pairs of
// both solver families on a 3 x 3 case, and the scratch file that parks the LHS while the store grows.
#include "solver/singular_systems.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "base/files/kq_files.hpp"
#include "base/run/xqdebg.hpp"
#include "har/typed_headers.hpp"
#include "lu/ma28_records.hpp"
#include "lu/ma28ax.hpp"
#include "lu/ma48_record.hpp"
#include "lu/xqmnz.hpp"
#include "tests/har/record_files.hpp"

namespace {

using singular_systems::Name128;

struct Entry {
  std::int32_t row, col;
  float value;
};
using Triples = std::vector<std::tuple<float, std::int32_t, std::int32_t>>;

class Xqsing : public har_test::RecordFiles {
 protected:
  // The matrix (sorted by column) in arrays of cap entries each (values of acap, columns of ccap when given);
  // colptr of n columns.
  void load(std::int32_t n, const std::vector<Entry>& m, std::int32_t cap, std::int32_t acap = 0,
            std::int32_t ccap = 0) {
    a.assign(static_cast<std::size_t>(acap > 0 ? acap : cap), -9.0f);
    r.assign(static_cast<std::size_t>(cap), -9);
    c.assign(static_cast<std::size_t>(ccap > 0 ? ccap : cap), -9);
    colptr.assign(static_cast<std::size_t>(n), 0);
    rhs.assign(static_cast<std::size_t>(n), 7.0f);
    std::int32_t k = 0, col = 0;
    for (const Entry& en : m) {
      ++k;
      while (col < en.col) colptr[static_cast<std::size_t>(col++)] = k;
      a[k - 1] = en.value;
      r[k - 1] = en.row;
    }
    while (col < n) colptr[static_cast<std::size_t>(col++)] = k + 1;
    nz = k;
    order = n;
  }
  template <typename T>
  static FArrayView<T, 1> v(std::vector<T>& x) {
    return FArrayView<T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
  }
  template <typename T>
  static FArrayView<const T, 1> cv(const std::vector<T>& x) {
    return FArrayView<const T, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
  }
  // Runs xqsing on the loaded matrix with the altered rows and the by-row columns; the run's exit status.
  int modify(std::int32_t mmnz, std::vector<std::int32_t> rows, std::vector<std::int32_t> colno) {
    std::vector<Name128> eqs, vars;
    for (std::int32_t row : rows) {
      eqs.emplace_back("equation " + std::to_string(row));
      vars.emplace_back("variable " + std::to_string(colno[static_cast<std::size_t>(row - 1)]));
    }
    slnun = har_file(dir.file("sol.sl4"), "new");
    const auto nprob = static_cast<std::int32_t>(rows.size());
    return stops([&] {
      singular_systems::xqsing(mmnz, v(a), v(r), v(c), slnun, order, v(rhs), 0.0f, nz, eqs, vars, cv(colptr), nprob,
                               cv(rows), cv(colno), e);
    });
  }
  Triples triples() const {
    Triples t;
    for (std::int32_t k = 0; k < nz; ++k) t.emplace_back(a[k], r[k], c[k]);
    return t;
  }
  std::vector<std::string> header(std::string_view name) {
    fio::close(slnun);
    const std::int32_t u = har_file(dir.file("sol.sl4"), "old");
    std::vector<FixedText<128>> got(4);
    std::int32_t ns = 0, chl = 0;
    std::array<char, 70> ln{};
    getcvn(u, name, TextArraySpan(std::span<FixedText<128>>(got)), 4, 1, ns, chl, ln, e);
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < ns; ++i) out.emplace_back(got[static_cast<std::size_t>(i)].trimmed());
    out.push_back(std::string(std::string_view(ln.data(), ln.size())));
    fio::close(u);
    return out;
  }

  std::vector<float> a, rhs;
  std::vector<std::int32_t> r, c, colptr;
  std::int32_t nz = 0, order = 0, slnun = 0;
  ErrorText e;
};

// A 4 x 4 matrix: rows 2 and 4 are altered (row 4's entries end the arrays, and row 3 has an entry in the empty
// column's neighbour); survivors keep their order, one unit entry per row goes in its paired column, rhs is 0 there.
TEST_F(Xqsing, AlteredRowsLoseTheirEntriesAndGainOneUnitEntry) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> rows, colno;  // colno by row
    Triples want;
    std::vector<float> rhs;
  };
  const std::vector<Entry> m = {{1, 1, 1.0f}, {2, 1, 2.0f}, {2, 2, 3.0f}, {3, 3, 4.0f}, {4, 3, 5.0f}, {4, 4, 6.0f}};
  const std::vector<Case> cases = {
      {"none", {}, {0, 0, 0, 0},
       {{1.0f, 1, 1}, {2.0f, 2, 1}, {3.0f, 2, 2}, {4.0f, 3, 3}, {5.0f, 4, 3}, {6.0f, 4, 4}}, {7, 7, 7, 7}},
      {"two rows", {2, 4}, {0, 3, 0, 1},
       {{1.0f, 1, 1}, {4.0f, 3, 3}, {1.0f, 2, 3}, {1.0f, 4, 1}}, {7, 0, 7, 0}},
      {"same column twice", {1, 2}, {4, 4, 0, 0},
       {{4.0f, 3, 3}, {5.0f, 4, 3}, {6.0f, 4, 4}, {1.0f, 1, 4}, {1.0f, 2, 4}}, {0, 0, 7, 7}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    load(4, m, 20);
    ASSERT_EQ(modify(20, k.rows, k.colno), -1) << terminal();
    EXPECT_EQ(triples(), k.want);
    EXPECT_EQ(rhs, k.rhs);
  }
}

// A row with no entries is still given its unit entry; empty columns restore no column numbers.
TEST_F(Xqsing, EmptyRowAndEmptyColumn) {
  load(3, {{1, 1, 1.0f}, {3, 1, 2.0f}, {1, 3, 3.0f}}, 10);  // row 2 and column 2 are empty
  ASSERT_EQ(modify(10, {2}, {0, 2, 0}), -1) << terminal();
  EXPECT_EQ(triples(), (Triples{{1.0f, 1, 1}, {2.0f, 3, 1}, {3.0f, 1, 3}, {1.0f, 2, 2}}));
}

// Debug switch 166 lists the LHS before and after the modification.
TEST_F(Xqsing, DebugListing) {
  xqdebg::debg[166] = 1;
  load(2, {{1, 1, 1.5f}, {2, 2, 2.5f}}, 10);
  ASSERT_EQ(modify(10, {2}, {0, 1}), -1) << terminal();
  xqdebg::debg[166] = 0;
  EXPECT_TRUE(said("Original LHS:")) << terminal();
  EXPECT_TRUE(said("Modified LHS:"));
  EXPECT_TRUE(said("2.5")) << terminal();
}

// The names go to the Solution file under "STSE" and "STSV" with their long names.
TEST_F(Xqsing, NamesOnTheSolutionFile) {
  load(2, {{1, 1, 1.0f}, {1, 2, 1.0f}}, 10);
  ASSERT_EQ(modify(10, {2}, {0, 2}), -1) << terminal();
  const std::vector<std::string> stse = header("STSE");
  ASSERT_EQ(stse.size(), 2u);
  EXPECT_EQ(stse[0], "equation 2");
  EXPECT_EQ(stse[1], "Altered equations" + std::string(53, ' '));
  const std::vector<std::string> stsv = header("STSV");
  ASSERT_EQ(stsv.size(), 2u);
  EXPECT_EQ(stsv[0], "variable 2");
  EXPECT_EQ(stsv[1], "Altered variables" + std::string(53, ' '));
}

// Room: the new count must fit mmnz and the lengths of the value and column arrays; exactly full fits, also when
// the altered row's entry is the last one.
TEST_F(Xqsing, RoomForTheUnitEntries) {
  struct Case {
    const char* what;
    std::vector<Entry> m;
    std::int32_t rcap, acap, ccap, mmnz;
    bool fits;
  };
  const std::vector<Entry> last = {{1, 1, 1.0f}, {1, 2, 2.0f}, {2, 2, 3.0f}};  // row 2 only at the end
  const std::vector<Entry> empty = {{1, 1, 1.0f}, {1, 2, 2.0f}, {3, 3, 3.0f}};  // row 2 has no entries
  const std::vector<Case> cases = {
      {"last entry, exactly full", last, 3, 3, 3, 3, true},
      {"empty row, exactly full", empty, 4, 4, 4, 4, true},
      {"mmnz short", empty, 4, 4, 4, 3, false},
      {"columns short", empty, 4, 4, 3, 4, false},
      {"values short", empty, 4, 3, 4, 4, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    load(3, k.m, k.rcap, k.acap, k.ccap);
    const int got = modify(k.mmnz, {2}, {0, 1, 0});
    if (k.fits) {
      EXPECT_EQ(got, -1) << terminal();
      EXPECT_EQ(triples().back(), std::make_tuple(1.0f, 2, 1));
      EXPECT_EQ(nz, 3 + (k.m[2].row == 2 ? 0 : 1));
    } else {
      EXPECT_EQ(got, 1);
      EXPECT_TRUE(said("E-MMNZ not large enough to modify equations")) << terminal();
    }
  }
}

// The deficiency pairs of a 3 x 3 LHS of rank 2 (rows 1 and 2 only in column 1; columns 2 and 3 only in row 3),
// read from what the analyses leave: MA48 lists rows, MA28 lists unmatched columns with their rows.
TEST(DeficiencyPairs, BothFamiliesOnAThreeByThreeCase) {
  const std::int32_t n = 3;
  // MA48: ikeep1(5n+1) = row 2; iww(5n+1+row) = column of each row (the completed transversal).
  std::vector<std::int32_t> keep48(10 * n, 0), iw48(9 * n, 0);
  keep48[5 * n] = 2;
  iw48[5 * n + 1] = 1;
  iw48[5 * n + 2] = 3;
  iw48[5 * n + 3] = 2;
  // MA28: iww(5n+1) = unmatched column 3; ikeep1(n+column) = the row the completion gave it.
  std::vector<std::int32_t> keep28(5 * n, 0), iw28(8 * n, 0);
  iw28[5 * n] = 3;
  keep28[n + 0] = 1;
  keep28[n + 1] = 3;
  keep28[n + 2] = 2;
  const auto c = [](const std::vector<std::int32_t>& x) {
    return FArrayView<const std::int32_t, 1>(x.data(), {FBounds{1, static_cast<std::int64_t>(x.size())}});
  };
  for (const bool use48 : {true, false}) {
    SCOPED_TRACE(use48);
    const auto d = use48 ? singular_systems::deficiency_pairs(true, n, 1, c(keep48), c(iw48))
                         : singular_systems::deficiency_pairs(false, n, 1, c(keep28), c(iw28));
    EXPECT_EQ(d.rowno, std::vector<std::int32_t>{2});
    EXPECT_EQ(d.colno, (std::vector<std::int32_t>{0, 3, 0}));
  }
}

// The scratch file gives back exactly the entries parked, from any first positions, and nothing when none are.
TEST_F(Xqsing, ParkedLhsComesBack) {
  xqmnz::reset_for_tests();
  kqbas1_variables::xqmnzworkfile = dir.file("store.w5k");
  xqmnz::allmnz2("p", 10, 10, 10, e);
  for (std::int32_t k = 1; k <= 10; ++k) {
    xqmnz::eqcoef(k) = 0.5f * static_cast<float>(k);
    xqmnz::eqrow(k) = 100 + k;
    xqmnz::eqcol(k) = 200 + k;
  }
  singular_systems::LhsScratch s;
  EXPECT_EQ(s.restore(e), 0);
  s.park(7, 5, 3, e);  // values and columns 7..9, rows 5..7
  for (std::int32_t k = 1; k <= 10; ++k) xqmnz::eqcoef(k) = 0.0f;
  EXPECT_EQ(s.restore(e), 3);
  for (std::int32_t k = 1; k <= 3; ++k) {
    EXPECT_EQ(xqmnz::eqcoef(k), 0.5f * static_cast<float>(6 + k));
    EXPECT_EQ(xqmnz::eqrow(k), 104 + k);
    EXPECT_EQ(xqmnz::eqcol(k), 206 + k);
  }
  EXPECT_FALSE(s.parked());
  s.close();
  xqmnz::reset_for_tests();
}

}  // namespace
