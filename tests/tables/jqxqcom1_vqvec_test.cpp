// The interpreting program's value vector of one coefficient and the string work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_vqvec.hpp"
#include "tables/xqincf.hpp"
#include "tests/tables/tables_fixture.hpp"

namespace {

using namespace jqxqcom1;

// Exercises all1vqvec on four small coefficients, and the string work area through
// allocate_string_work_area and incsizevqstrwork. SetUp fills the set and coefficient tables, the
// tests call the allocators, and results are read back from shared vectors and from the cssize,
// csdim and csmult tables. These constants are the 1-based coefficient numbers, so they must
// follow the order of the types and nind arrays in SetUp.
enum : std::int32_t { REAL = 1, INT = 2, TEXT = 3, SCALAR = 4 };

class ValueVectors : public tables_test::TablesTest {
 protected:
  // Sets of sizes 4 and 6; coefficients: real over both, integer over the first, string over
  // both (5 characters), a real scalar.
  void SetUp() override {
    TablesTest::SetUp();
    ErrorText e;
    allst("p", 2, e);
    ssz(1) = 4;
    ssz(2) = 6;
    allcs(4, e);
    numcs = 4;
    csstn.allocate(5);
    // The argument lists lie back to back: entries 1-2 belong to REAL, entry 3 to INT and entries
    // 4-5 to TEXT.
    const std::int32_t sets[] = {1, 2, 1, 1, 2};
    for (int k = 1; k <= 5; ++k) csstn(k) = sets[k - 1];
    const char* types[] = {"r", "i", "s", "r"};
    const std::int32_t nind[] = {2, 1, 2, 0};
    std::int32_t start = 1;
    for (std::int32_t c = 1; c <= 4; ++c) {
      cstp(c) = types[c - 1];
      csnind(c) = nind[c - 1];
      csstnp(c) = start;
      // With 2, 1, 2 and 0 arguments the starts come out as 1, 3, 4 and 6; the scalar's 6 is past
      // the five entries because its list is empty.
      start += nind[c - 1];
    }
    cschlen(TEXT) = 5;
  }
};

TEST_F(ValueVectors, AllocationInitialValuesAndDimensions) {
  struct Case {
    const char* what;
    std::int32_t csno;
    bool incflg, usedouble;
    float incfrl;
    std::int64_t size;
    double first;  // value of every entry; NaN: no vector
  };
  // Sizes are products of set sizes: 4 * 6 = 24 for REAL, 4 for INT and 1 for the empty product of
  // SCALAR. The integer case drops the fraction of 2.7, and with incflg off the entries are 0
  // although incfrl is 1.5.
  const Case cases[] = {
      {"real from 1.5", REAL, true, false, 1.5f, 24, 1.5},
      {"real in double precision", REAL, true, true, 1.5f, 24, 1.5},
      {"integer from 2.7", INT, true, false, 2.7f, 4, 2.0},
      {"no initialisation", REAL, false, false, 1.5f, 24, 0.0},
      {"scalar", SCALAR, true, false, -3.0f, 1, -3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The initial value and the precision reach all1vqvec through these globals, not through its
    // arguments, so they are set before the call.
    xqincf::incflg = c.incflg;
    xqincf::incfrl = c.incfrl;
    xqbas1::usedoublec = c.usedouble;
    ErrorText e;
    all1vqvec("d", true, true, c.csno, e);  // "d" on a vector not allocated: allocates
    EXPECT_TRUE(csisallocated(c.csno));
    EXPECT_EQ(cssize(c.csno), c.size);
    // Reads back whichever of the three vectors holds this coefficient, widened to double. The
    // expected values are exact in single precision too, so plain equality is enough.
    auto values = [&] {
      std::vector<double> out;
      if (cstp(c.csno) == "i") {
        for (auto v : vqintvectargetarr(c.csno).vec) out.push_back(v);
      } else if (c.usedouble) {
        out = vqdoublevectargetarr(c.csno).vec;
      } else {
        for (auto v : vqsinglevectargetarr(c.csno).vec) out.push_back(v);
      }
      return out;
    };
    const std::vector<double> expect(static_cast<std::size_t>(c.size), c.first);
    EXPECT_EQ(values(), expect);
    // Spoils both length and contents (three entries of 8), so a second call that kept the old
    // vector could not pass the checks below.
    if (cstp(c.csno) == "i") vqintvectargetarr(c.csno).vec.assign(3, 8);
    if (cstp(c.csno) == "r") vqsinglevectargetarr(c.csno).vec.assign(3, 8.0f);
    if (c.usedouble) vqdoublevectargetarr(c.csno).vec.assign(3, 8.0);
    all1vqvec("d", true, true, c.csno, e);  // freed and made afresh
    EXPECT_EQ(cssize(c.csno), c.size);
    EXPECT_EQ(values(), expect);
    // The next case needs its coefficient unallocated again, so the tables are dropped and
    // rebuilt.
    fresh_tables();
    SetUp();
  }
}

TEST_F(ValueVectors, DimensionsAndMultipliers) {
  ErrorText e;
  all1vqvec("p", true, false, TEXT, e);  // a string coefficient gets no vector
  EXPECT_FALSE(csisallocated(TEXT));
  EXPECT_TRUE(vqcharvectargetarr(TEXT).vec.empty());
  all1vqvec("p", true, false, SCALAR, e);
  const std::int32_t dims[][7] = {{4, 6, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}};
  // The second multiplier is 4, the size of the first dimension. Dimensions 3 to 7 are unused and
  // keep multiplier 4, not 24.
  const std::int64_t mults[][7] = {{1, 4, 4, 4, 4, 4, 4}, {1, 1, 1, 1, 1, 1, 1}};
  const std::int32_t which[] = {TEXT, SCALAR};
  for (int r = 0; r < 2; ++r)
    for (int j = 1; j <= 7; ++j) {
      EXPECT_EQ(csdim(which[r], j), dims[r][j - 1]) << which[r] << " " << j;
      EXPECT_EQ(csmult(which[r], j), mults[r][j - 1]) << which[r] << " " << j;
    }
}

TEST_F(ValueVectors, AllocatedVectorsAreKeptOrInitialised) {
  ErrorText e;
  xqincf::incflg = true;
  xqincf::incfrl = 1.5f;
  all1vqvec("p", true, true, REAL, e);
  vqsinglevectargetarr(REAL).vec[3] = 9.0f;
  // The 9 and the 77 are markers: one shows whether the values are rewritten, the other whether
  // the dimensions are.
  csdim(REAL, 1) = 77;
  all1vqvec("p", true, false, REAL, e);  // already allocated: untouched
  EXPECT_EQ(vqsinglevectargetarr(REAL).vec[3], 9.0f);
  EXPECT_EQ(csdim(REAL, 1), 77);
  // Without allocation only the values are reset; the 77 has to survive.
  all1vqvec("p", false, true, REAL, e);  // initialise the existing vector
  EXPECT_EQ(vqsinglevectargetarr(REAL).vec[3], 1.5f);
  EXPECT_EQ(csdim(REAL, 1), 77);
}

TEST_F(ValueVectors, Refusals) {
  struct Case {
    const char* action;
    bool doalloc;
    const char* text;
  };
  // REAL is still unallocated in each case, so the first two fail for want of a vector and the
  // third for its action letter.
  for (const Case c : {Case{"p", false, "E-Expect ThisCSNO to be allocated"},
                       Case{"d", false, "E-Expect ThisCSNO to be allocated"},
                       Case{"x", true, "E-Unexpected ACTION: x"}}) {
    SCOPED_TRACE(c.text);
    cap.out.clear();
    ErrorText e;
    EXPECT_EQ(status_of([&] { all1vqvec(c.action, c.doalloc, false, REAL, e); }), 4);
    EXPECT_TRUE(error_says("ALL1VQVec", c.text)) << cap.out;
    test_support::fresh_run_state();
    SetUp();
  }
}

TEST_F(ValueVectors, StringWorkAreaGrowsKeepingTheCharactersInUse) {
  ErrorText e;
  // Even with a maximum of 0 strings, vqstrlen is expected to have one entry.
  mxvqstr = 0;
  allocate_string_work_area(e);
  EXPECT_EQ(dimvqstrwork, 20000);
  EXPECT_EQ(vqchconst.size(), 5000);
  EXPECT_EQ(lenvqchconst.size(), 50);
  EXPECT_EQ(vqstrlen.size(), 1);
  const std::string text(100, 'q');
  std::copy(text.begin(), text.end(), vqstrwork.data());
  vqstrwork(101) = 'z';
  // This count decides how much a resize carries over: the 100 q's are kept, the z at position 101
  // is not.
  topvqstrwork = 100;
  incsizevqstrwork(30000, e);
  EXPECT_EQ(dimvqstrwork, 30000);
  ASSERT_EQ(vqstrwork.size(), 30000);
  EXPECT_EQ(std::string(vqstrwork.data(), 100), text);
  EXPECT_NE(vqstrwork(101), 'z');  // beyond the characters in use nothing is kept
  EXPECT_EQ(topvqstrwork, 100);
  // Shrinking is accepted down to the characters in use; 99 would cut one off and stops with
  // status 4.
  incsizevqstrwork(100, e);  // exactly the characters in use
  EXPECT_EQ(std::string(vqstrwork.data(), 100), text);
  EXPECT_EQ(status_of([&] { incsizevqstrwork(99, e); }), 4);
  EXPECT_TRUE(error_says("IncSizeVQStrWork", "E-NEWSIZE below the characters in use")) << cap.out;
}

}  // namespace
