// Object sizes and array-size limits: element counts, the limit checks and their edge cases, bytes,
// component counts, coefficient memory totals and the evaluator's first dimension.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/object_sizes.hpp"
#include "tables/vqinc1b.hpp"
#include "tables/xqbas1.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

class ObjectSize : public tables_test::TablesTest {
 protected:
  void SetUp() override {
    TablesTest::SetUp();
    fill();
  }
  // The tables of the cases (a fresh run state frees them).
  static void fill() {
    ErrorText e;
    allst("p", 3, e);
    numst = 3;
    ssz(1) = 3;
    ssz(2) = 4;
    ssz(3) = -1;  // not worked out yet
    allcs(3, e);
    numcs = 3;
    csstn.allocate(4);
    // 1: scalar; 2: string-valued over sets 1 and 2, strings of 10; 3: over set 3.
    csnind(2) = 2;
    csstnp(2) = 1;
    cstp(2) = "s";
    cschlen(2) = 10;
    csnind(3) = 1;
    csstnp(3) = 3;
    csstn(1) = 1;
    csstn(2) = 2;
    csstn(3) = 3;
    allvc(1, e);
    numvc = 1;
    vcstn.allocate(2);
    vcnind(1) = 2;
    vcstnp(1) = 1;
    vcstn(1) = 2;
    vcstn(2) = 2;
  }
};

TEST_F(ObjectSize, ProductsAndStops) {
  struct Case {
    const char* kind;
    std::int32_t no;
    std::int64_t size;     // when it returns
    const char* message;   // when it stops
  };
  const Case cases[] = {
      {"cs", 1, 1, nullptr},
      {"cs", 2, 3 * 4 * 10, nullptr},
      {"vc", 1, 16, nullptr},
      {"cs", 3, 0, "(E-Set size should not be negative)"},
      {"cs", 4, 0, "(E - csno out of range)"},
      {"vc", 0, 0, "(E - vcno out of range)"},
      {"xx", 1, 0, "(E-bad csvctp (cs/vc))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(cat_text(c.kind, std::to_string(c.no)));
    test_support::fresh_run_state();
    fill();
    cap.out.clear();
    ErrorText e;
    std::int64_t size = -7;
    const int status = status_of([&] { xqcvsizi8(c.kind, c.no, size, e); });
    if (c.message == nullptr) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(size, c.size);
    } else {
      EXPECT_EQ(status, 4);
      EXPECT_NE(cap.out.find(c.message), std::string::npos) << cap.out;
      EXPECT_NE(cap.out.find("(ERROR RETURN FROM ROUTINE:XQCVSIZI8)"), std::string::npos) << cap.out;
    }
  }
}


// Sets 1..6 of the given sizes (simulation part unless post says "y"), coefficients and variables
// each over a list of those sets.
struct Obj {
  const char* tp;  // coefficient type or variable status
  std::vector<std::int32_t> sets;
  std::int32_t chlen = 0;
};
// A post_size above 0 adds one more set, of the post-simulation part.
void build(const std::vector<std::int32_t>& sizes, const std::vector<Obj>& cs, const std::vector<Obj>& vc,
           std::int32_t post_size = 0) {
  ErrorText e;
  allst("p", static_cast<std::int32_t>(sizes.size()) + 2, e);
  numst = static_cast<std::int32_t>(sizes.size());
  for (std::int32_t k = 1; k <= numst; ++k) {
    ssz(k) = sizes[static_cast<std::size_t>(k - 1)];
    stpostsim(k) = "n";
  }
  if (post_size > 0) {
    ++numst;
    ssz(numst) = post_size;
    stpostsim(numst) = "y";
  }
  auto fill = [](const std::vector<Obj>& objs, FArray<std::int32_t, 1>& stn, auto& nind, auto& stnp) {
    std::int32_t p = 1;
    stn.allocate(64);
    for (std::size_t i = 0; i < objs.size(); ++i) {
      const auto n = static_cast<std::int32_t>(i + 1);
      nind(n) = static_cast<std::int32_t>(objs[i].sets.size());
      stnp(n) = p;
      for (const std::int32_t s : objs[i].sets) stn(p++) = s;
    }
  };
  allcs(static_cast<std::int32_t>(cs.size()) + 1, e);
  numcs = static_cast<std::int32_t>(cs.size());
  fill(cs, csstn, csnind, csstnp);
  for (std::int32_t c = 1; c <= numcs; ++c) {
    cstp(c) = cs[static_cast<std::size_t>(c - 1)].tp;
    cschlen(c) = cs[static_cast<std::size_t>(c - 1)].chlen;
    csnam(c) = cat_text("C", std::to_string(c));
  }
  allvc(static_cast<std::int32_t>(vc.size()) + 1, e);
  numvc = static_cast<std::int32_t>(vc.size());
  fill(vc, vcstn, vcnind, vcstnp);
  for (std::int32_t v = 1; v <= numvc; ++v) {
    vcstat(v) = vc[static_cast<std::size_t>(v - 1)].tp;
    vcnam(v) = cat_text("V", std::to_string(v));
  }
}

class SizeLimits : public tables_test::TablesTest {};

// The limit check on its own: the 4-byte running product and the double product against max int.
TEST_F(SizeLimits, ArrayProductEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> dims;
    std::int32_t total;  // -1: refused
  };
  const Case cases[] = {
      {"largest default integer", {2147483647}, 2147483647},
      {"one more (4-byte product turns negative)", {65536, 32768}, -1},
      {"negative after the second factor though the full product is 0", {50000, 50000, 0}, -1},
      {"wrapped running product stays positive, full product 0", {100000, 100000, 0}, 0},
      {"wrapped to 0 but the double product is too big", {65536, 65536}, -1},
      {"no dimensions", {}, 1},
      {"a size-0 dimension", {7, 0, 9}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    cap.out.clear();
    ErrorText e;
    std::int32_t total = -5;
    std::vector<std::int32_t> dims = c.dims;
    dims.push_back(0);  // never read: a view needs storage even for no dimensions
    const auto ndim = static_cast<std::int32_t>(c.dims.size());
    const int status = status_of([&] {
      xqtarsz(ndim, FArrayView<const std::int32_t, 1>(dims.data(), {FBounds{1, ndim}}), "Test array", total, e);
    });
    if (c.total >= 0) {
      EXPECT_EQ(status, -1) << cap.out;
      EXPECT_EQ(total, c.total);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(total, 0);
      EXPECT_NE(cap.out.find("%% It seems that the array for Test array has size"), std::string::npos) << cap.out;
      EXPECT_NE(cap.out.find("larger than 2147483647. At present KESTRAL does not allow such arrays."),
                std::string::npos);
      EXPECT_TRUE(error_says("XQTARSZ", "E-One array too large")) << cap.out;
    }
  }
}

// xqcvsiz and xqcvsizi8 over the tables: which objects are limit-checked and what they count.
TEST_F(SizeLimits, ObjectCountsAndRefusals) {
  const std::vector<std::int32_t> sizes = {50000, 100000, 0, 3, 30000, 46340};
  const std::vector<Obj> cs = {
      {"r", {}},          // 1: scalar
      {"r", {1, 1}},      // 2: 50000 x 50000, refused
      {"r", {2, 2, 3}},   // 3: 100000 x 100000 x 0, passes with 0
      {"s", {}, 12},      // 4: string scalar: 12 characters
      {"s", {4}, 10},     // 5: 3 strings of 10
      {"s", {2}, 30000},  // 6: 100000 strings of 30000: the string factor is too big
      {"i", {4, 3}},      // 7: a size-0 set
      {"s", {6, 6}, 1},   // 8: 46340^2 = 2147395600 characters, under the limit
  };
  const std::vector<Obj> vc = {
      {"s", {1, 1}},  // 1: substituted, never refused
      {"o", {1, 1}},  // 2: omitted, never refused
      {"c", {1, 1}},  // 3: condensed, refused
      {"B", {1, 1}},  // 4: backsolved, refused
      {"b", {4, 5}},  // 5: 90000
  };
  struct Case {
    const char* kind;
    std::int32_t no;
    std::int64_t count8;  // xqcvsizi8
    std::int32_t count4;  // xqcvsiz when it returns
    bool refused;         // xqcvsiz stops with "E-One array too large"
  };
  const Case cases[] = {
      {"cs", 1, 1, 1, false},
      {"cs", 2, 2500000000LL, 0, true},
      {"cs", 3, 0, 0, false},
      {"cs", 4, 12, 12, false},
      {"cs", 5, 30, 30, false},
      {"cs", 6, 3000000000LL, 0, true},
      {"cs", 7, 0, 0, false},
      {"cs", 8, 2147395600LL, 2147395600, false},
      {"vc", 1, 2500000000LL, -1794967296, false},
      {"vc", 2, 2500000000LL, -1794967296, false},
      {"vc", 3, 2500000000LL, 0, true},
      {"vc", 4, 2500000000LL, 0, true},
      {"vc", 5, 90000, 90000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cat_text(c.kind, std::to_string(c.no)));
    fresh_tables();
    build(sizes, cs, vc);
    cap.out.clear();
    ErrorText e;
    std::int64_t n8 = -1;
    EXPECT_EQ(status_of([&] { xqcvsizi8(c.kind, c.no, n8, e); }), -1);
    EXPECT_EQ(n8, c.count8);
    std::int32_t n4 = -1;
    const int status = status_of([&] { xqcvsiz(c.kind, c.no, n4, e); });
    if (c.refused) {
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(error_says("XQTARSZ", "E-One array too large")) << cap.out;
      const std::string name = std::string(c.kind) == "cs" ? "Coefficient C" : "Variable V";
      EXPECT_NE(cap.out.find("the array for " + name + std::to_string(c.no) + " has size"), std::string::npos)
          << cap.out;
    } else {
      EXPECT_EQ(status, -1) << cap.out;
      EXPECT_EQ(n4, c.count4);
    }
  }
}

TEST_F(SizeLimits, BytesAndTheCompilerCheck) {
  const std::vector<Obj> cs = {{"r", {1}}, {"i", {1}}, {"s", {1}, 8}, {"x", {1}}};
  const std::vector<Obj> vc = {{"c", {1, 1}}};
  struct Case {
    const char* kind;
    std::int32_t no;
    bool dbl;
    std::int64_t bytes;
  };
  const Case cases[] = {
      {"cs", 1, false, 20}, {"cs", 1, true, 40}, {"cs", 2, true, 20},
      {"cs", 3, false, 40}, {"vc", 1, true, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cat_text(c.kind, std::to_string(c.no), c.dbl ? " double" : ""));
    fresh_tables();
    build({5}, cs, vc);
    xqbas1::usedoublec = c.dbl;
    ErrorText e;
    std::int64_t bytes = -1;
    EXPECT_EQ(status_of([&] { xqcvsizbytes(c.kind, c.no, bytes, e); }), -1);
    EXPECT_EQ(bytes, c.bytes);
    // A 64-bit build allows every size.
    EXPECT_EQ(status_of([&] { xqtarsz2(c.kind, c.no, e); }), -1) << cap.out;
  }
  fresh_tables();
  build({5}, cs, vc);
  ErrorText e;
  EXPECT_EQ(status_of([&] { xqtarsz2("cs", 4, e); }), 4);
  EXPECT_TRUE(error_says("XQTARSZ2", "E-Unexpected CSTP: x")) << cap.out;
  EXPECT_EQ(status_of([&] { xqtarsz2("vc", 2, e); }), 4);
  EXPECT_TRUE(error_says("XQTARSZ2", "E - vcno out of range")) << cap.out;
}

// Components of objects whose argument lists lie back to back; an "n" object's list is skipped.
TEST_F(SizeLimits, ComponentCounts) {
  const std::vector<std::int32_t> stsz = {2, 3, 5};
  const std::vector<std::int32_t> nind = {2, 2, 1, 0};
  const std::vector<std::int32_t> stn = {1, 2, 3, 3, 2};
  std::vector<FixedText<1>> inch = {FixedText<1>("y"), FixedText<1>("n"), FixedText<1>("y"), FixedText<1>("y")};
  std::vector<std::int32_t> sz(4, -1);
  auto view = [](const std::vector<std::int32_t>& v) {
    return FArrayView<const std::int32_t, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  };
  auto run = [&] {
    ErrorText e;
    xqobsz(4, 4, view(nind), 5, view(stn), FArrayView<const FixedText<1>, 1>(inch.data(), {FBounds{1, 4}}), 3,
           view(stsz), FArrayView<std::int32_t, 1>(sz.data(), {FBounds{1, 4}}), e);
  };
  EXPECT_EQ(status_of(run), -1);
  EXPECT_EQ(sz, (std::vector<std::int32_t>{6, 0, 3, 1}));
  inch[1] = "x";
  EXPECT_EQ(status_of(run), 4);
  EXPECT_TRUE(error_says("XQOBSZ", "E-Unexpected OBINCH")) << cap.out;
}

TEST_F(SizeLimits, CoefficientMemoryTotals) {
  build({10, 4}, {{"r", {1}}, {"i", {1, 2}}, {"s", {2}, 5}, {"r", {2}}}, {});
  cspostsim(3) = "y";
  for (std::int32_t c = 1; c <= numcs; ++c) {
    ErrorText e;
    xqcvsizi8("cs", c, cssize(c), e);
    csisallocated(c) = c != 4;
  }
  xqbas1::usedoublec = true;
  maxprecsmem = 1000;
  totucmem = 77;
  ErrorText e;
  xqcsmem(e);
  EXPECT_EQ(totprecsmemnow, 10 * 8 + 40 * 4);
  EXPECT_EQ(totpostcsmemnow, 20);
  EXPECT_EQ(maxprecsmem, 1000);  // larger than this count
  EXPECT_EQ(maxpostcsmem, 20);
  EXPECT_EQ(totucmem, 0);
  for (std::int32_t c = 1; c <= numcs; ++c) csisallocated(c) = false;
  xqcsmem(e);
  EXPECT_EQ(totprecsmemnow, 0);
  EXPECT_EQ(totpostcsmemnow, 0);
  EXPECT_EQ(maxprecsmem, 1000);
  EXPECT_EQ(maxpostcsmem, 20);
}

// The evaluator's first dimension follows the largest simulation-part set only up to 100.
TEST_F(SizeLimits, EvaluatorFirstDimension) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> sizes;
    std::int32_t dmmtog;
  };
  const Case cases[] = {
      {"largest 100", {7, 100, 3}, 100},
      {"largest 101", {7, 101}, vqinc1b::default_dmmtog},
      {"no simulation-part set", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_tables();
    build(c.sizes, {}, {}, 5000);  // a post-simulation set is not counted, however large
    ErrorText e;
    vqinc1b::allril(3, 4, 5, e);
    xqchmmtog(e);
    EXPECT_FALSE(is_error(e)) << e.view();
    EXPECT_EQ(vqinc1b::dmmtog, c.dmmtog);
    EXPECT_EQ(vqinc1b::rs.size(1), c.dmmtog);
    EXPECT_EQ(vqinc1b::rs.size(2), 3);
    EXPECT_EQ(vqinc1b::lg.size(2), 5);
  }
}

}  // namespace
