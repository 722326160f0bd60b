// Component lists and flags: conversions both ways, complements, restriction to one-component
// variables, and the failures of inconsistent input.
#include "cmf/complists.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/output/kq_files_end.hpp"
#include "tests/cmf/closure_files.hpp"
#include "tests/support/run_capture.hpp"

namespace {

using closure_test::in;
using closure_test::into;
using closure_test::V;
using Random = closure_test::RandomList;

FlagsOut fout(std::vector<char>& v) { return FlagsOut(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }
FlagsIn fin(const std::vector<char>& v) { return FlagsIn(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}}); }

class Complists : public test_support::RunCapture {
 protected:
  ErrorText e;
};

TEST_F(Complists, ListToFlagsAndBackAgreeOnRandomLists) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const Random r(seed);
    std::vector<char> flags(static_cast<std::size_t>(r.ncol()), '?');
    const V list = r.list.empty() ? V{0} : r.list;
    ssltc('x', 'n', in(r.numcom), in(list), in(r.ncomp), r.ncol(), r.nvar(), static_cast<std::int32_t>(list.size()),
          r.ncol(), 1, fout(flags), e);
    ASSERT_EQ(flags, r.flags) << "seed " << seed;
    V back(r.list.size() + 1, -1);
    std::int32_t total = -1;
    ssctl('x', r.ncol(), 1, fin(flags), r.nvar(), in(r.ncomp), r.nvar(), 0, in(r.numcom),
          static_cast<std::int32_t>(back.size()), "MMLIST", 0, into(back), total, e);
    ASSERT_EQ(total, static_cast<std::int32_t>(r.list.size())) << "seed " << seed;
    back.resize(static_cast<std::size_t>(total));
    EXPECT_EQ(back, r.list) << "seed " << seed;
  }
}

TEST_F(Complists, ComplementIsDisjointIncreasingAndAddsUp) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const Random r(seed);
    V fin_num(r.ncomp.size(), -1), fin_list(r.flags.size() + 1, -1), work(12, 0);
    std::int32_t total = -1;
    const V list = r.list.empty() ? V{0} : r.list;
    opptr(r.nvar(), in(r.ncomp), in(r.numcom), static_cast<std::int32_t>(r.list.size()), in(list),
          static_cast<std::int32_t>(fin_list.size()), 12, into(fin_num), total, into(fin_list), into(work), e);
    // The complement is the list of the flags that were not chosen.
    std::vector<char> flipped = r.flags;
    for (char& f : flipped) f = f == 'x' ? 'n' : 'x';
    const Random* src = &r;
    std::size_t at = 0, q = 0;
    for (std::size_t v = 0; v < src->ncomp.size(); ++v) {
      const std::int32_t n = src->ncomp[v];
      EXPECT_EQ(fin_num[v] + r.numcom[v], n) << "seed " << seed;
      if (fin_num[v] > 0 && fin_num[v] < n) {
        std::int32_t prev = 0;
        for (std::int32_t c = 1; c <= n; ++c) {
          if (flipped[at + static_cast<std::size_t>(c - 1)] != 'x') continue;
          ASSERT_LT(q, static_cast<std::size_t>(total));
          EXPECT_EQ(fin_list[q], c) << "seed " << seed;
          EXPECT_GT(fin_list[q], prev);
          prev = fin_list[q++];
        }
      }
      at += static_cast<std::size_t>(n);
    }
    EXPECT_EQ(q, static_cast<std::size_t>(total)) << "seed " << seed;
  }
}

TEST_F(Complists, ComplementCases) {
  struct Case {
    V maxnum, orignu, origli, num, list;
  };
  const std::vector<Case> cases = {
      {{5}, {2}, {4, 1}, {3}, {2, 3, 5}},           // out-of-order origin entries
      {{3, 1, 4}, {0, 0, 0}, {}, {3, 1, 4}, {}},    // empty list: all chosen, no entries
      {{3, 1, 4}, {3, 1, 4}, {}, {0, 0, 0}, {}},    // full list: none chosen
      {{4, 6}, {1, 5}, {2, 1, 2, 3, 4, 6}, {3, 1}, {1, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    V num(c.maxnum.size(), -1), list(8, -1), work(8, 0);
    std::int32_t total = -1;
    const V origli = c.origli.empty() ? V{0} : c.origli;
    opptr(static_cast<std::int32_t>(c.maxnum.size()), in(c.maxnum), in(c.orignu), 0, in(origli), 8, 8, into(num), total,
          into(list), into(work), e);
    EXPECT_EQ(num, c.num);
    list.resize(static_cast<std::size_t>(total));
    EXPECT_EQ(list, c.list);
  }
}

TEST_F(Complists, FailuresStopTheRun) {
  // A repeated origin component, a full complement list, a count that the flags deny, and flags
  // beyond their array.
  V num(1), list(4), work(5);
  std::int32_t total = 0;
  EXPECT_EQ(status_of([&] { opptr(1, in(V{5}), in(V{2}), 2, in(V{3, 3}), 4, 5, into(num), total, into(list), into(work), e); }), 4);
  EXPECT_EQ(e.view().substr(0, 23), "E-addition check failed");
  EXPECT_EQ(status_of([&] { opptr(1, in(V{5}), in(V{1}), 1, in(V{3}), 3, 5, into(num), total, into(list), into(work), e); }), 4);
  EXPECT_NE(cap.out.find("Parameter problem with 'MMLIST'"), std::string::npos) << cap.out;
  const std::vector<char> flags{'y', 'n', 'y', 'y', 'y'};
  V sl(4);
  EXPECT_EQ(status_of([&] {
              ssctl('y', 5, 1, fin(flags), 2, in(V{3, 2}), 2, 0, in(V{1, 2}), 4, "MMLIST", 0, into(sl), total, e);
            }),
            4);
  EXPECT_EQ(e.view().substr(0, 16), "E-Count mismatch");
  std::vector<char> small(4);
  EXPECT_NE(status_of([&] { ssltc('y', 'n', in(V{0, 0}), in(V{0}), in(V{3, 2}), 5, 2, 1, 4, 1, fout(small), e); }), -1);
  EXPECT_EQ(e.trimmed(), "E--TYPE: 1  POSITION: 110");
}

// Under the closure-only check the stop of a full list returns: the routine returns with it and
// writes nothing past the list.
TEST_F(Complists, ClosureOnlyCheckFullListsStayInTheirRoom) {
  termination_types::activate_error_handling("xqvqen1clos");
  V num(2), work(5);
  std::int32_t total = 0;
  const std::vector<char> flags{'y', 'n', 'y', 'y', 'y', 'n'};
  struct Case {
    const char* what;
    std::function<void(FArrayView<std::int32_t, 1>)> call;
  } cases[] = {
      {"ssctl", [&](FArrayView<std::int32_t, 1> l) {
         ssctl('y', 6, 1, fin(flags), 2, in(V{3, 3}), 2, 0, in(V{2, 2}), 2, "MMLIST", 0, l, total, e);
       }},
      {"opptr", [&](FArrayView<std::int32_t, 1> l) {
         opptr(1, in(V{5}), in(V{1}), 1, in(V{3}), 2, 5, into(num), total, l, into(work), e);
       }},
  };
  for (const Case& c : cases) {
    V list(6, -1);
    e = "";
    EXPECT_EQ(status_of([&] { c.call(FArrayView<std::int32_t, 1>(list.data(), {FBounds{1, 2}})); }), -1) << c.what;
    EXPECT_EQ(e.trimmed(), "E-Parameter value problem") << c.what;
    EXPECT_LE(total, 2) << c.what;
    EXPECT_EQ(list, (V{list[0], list[1], -1, -1, -1, -1})) << c.what;
  }
  termination_types::deactivate_error_handling("xqvqen1clos");
}

TEST_F(Complists, FlagsToListDetails) {
  // Uniform flags make a whole variable; mixed flags without ch1 give 0; a variable without
  // components is skipped whatever its count says; the flags start at schlst.
  const std::vector<char> flags{'#', 'y', 'y', 'y', 'a', 'b', 'n', 'y', 'y'};
  V sl(4, -1);
  std::int32_t total = -1;
  ssctl('y', 9, 2, fin(flags), 4, in(V{3, 2, 0, 3}), 4, 0, in(V{3, 0, 99, 2}), 4, "MMLIST", 0, into(sl), total, e);
  EXPECT_EQ(total, 2);
  EXPECT_EQ(sl[0], 2);
  EXPECT_EQ(sl[1], 3);
}

// Variables of 1 to 40 components, each with one flag other than the rest at every place (or none):
// a whole variable is seen as such, every other lists its "x" flags, wherever the odd flag lies
// among the eight read at a time.
TEST_F(Complists, FlagsAlikeOrNotAtEveryPlace) {
  for (const char odd : {'n', '\0'}) {
    std::vector<char> flags;
    V ncomp, numcom, expected;
    for (std::int32_t n = 1; n <= 40; ++n)
      for (std::int32_t at = 0; at <= n; ++at) {  // at == n: no odd flag
        ncomp.push_back(n);
        numcom.push_back(at < n ? n - 1 : n);
        for (std::int32_t j = 1; j <= n; ++j) {
          flags.push_back(j == at + 1 ? odd : 'x');
          if (at < n && j != at + 1) expected.push_back(j);
        }
      }
    const auto nvar = static_cast<std::int32_t>(ncomp.size());
    V sl(expected.size() + 1, -1);
    std::int32_t total = -1;
    ssctl('x', static_cast<std::int32_t>(flags.size()), 1, fin(flags), nvar, in(ncomp), nvar, 0, in(numcom),
          static_cast<std::int32_t>(sl.size()), "MMLIST", 0, into(sl), total, e);
    EXPECT_TRUE(e.blank()) << e.trimmed();
    ASSERT_EQ(total, static_cast<std::int32_t>(expected.size()));
    sl.resize(expected.size());
    EXPECT_EQ(sl, expected);
  }
}

TEST_F(Complists, JustSpecialKeepsOtherFlagsAndCopies) {
  std::vector<char> flags{'s', 's', 's', 's', 's'};
  ssltc2(true, 'y', 'n', in(V{1, 2}), in(V{2}), in(V{3, 2}), 5, 2, 1, 5, 1, fout(flags), e);
  EXPECT_EQ(std::string(flags.begin(), flags.end()), "sysyy");
  V num{9, 9}, list{9, 9};
  std::int32_t total = -1;
  eqptr(2, in(V{1, 0}), 2, 1, in(V{3, 7}), into(num), total, into(list), e);
  EXPECT_EQ(num, (V{1, 0}));
  EXPECT_EQ(list, (V{3, 9}));
  EXPECT_EQ(total, 1);
  zroptr(2, into(num), total, e);
  EXPECT_EQ(num, (V{0, 0}));
  EXPECT_EQ(total, 0);
  std::int32_t navmac = -1;
  mcptr(4, in(V{1, 3, 1, 1}), in(V{1, 3, 0, 1}), into(num = V(4, 9)), total = 5, navmac, e);
  EXPECT_EQ(num, (V{1, 0, 0, 1}));
  EXPECT_EQ(navmac, 2);
  EXPECT_EQ(total, 0);
}

}  // namespace
