// Tests of the copies between model storage and flat vectors: the packed and full layouts, the
// round trip through the variables' own storage, one coefficient, and the stops.
#include "solver/value_copies.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/output/termination.hpp"
#include "solver/combine_steps.hpp"
#include "runtime/hooks.hpp"
#include "solver/value_copy_standins.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tests/support/run_capture.hpp"

namespace {

// Tests the copies between the storage of single variables or coefficients and flat vectors, in
// both directions. The fixture builds a small model and serves each variable's storage through
// runtime_hooks, while this vector stands for the coefficient that test_xqctp serves. xqcmpv packs
// and xqspdv unpacks whole solutions, xqcuvtv, xqcuvtvsd and xqvtcuv move one variable or
// coefficient at a start position, and xqetsp stores the cumulative solution. A full vector has
// places for the "c", "b" and "B" variables, a packed one leaves the "B" values out.
std::vector<float> coefficient_values;

// Hands out the same vector whatever coefficient number is asked for, so a test fills it for one
// coefficient at a time. The view points into the vector, which must keep its size while the view
// is in use.
void test_xqctp(std::int32_t, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&, xqbas1::tpcsvcipointers&,
                xqbas1::tpcscpointers&, ErrorText&) {
  cvrp.prvalues1 = FArrayView<float, 1>(coefficient_values.data(),
                                        {FBounds{1, static_cast<std::int64_t>(coefficient_values.size())}});
}

class ValueCopies : public test_support::RunCapture {
 protected:
  // Variables v1 "c" (3 values), v2 "B" (4), v3 "c" (2), v4 "b" (2), v5 "s" (1); coefficients: c1 a
  // scalar real, c2 an updated real, c3 integer, c4 a post-simulation real with updates.
  void SetUp() override {
    RunCapture::SetUp();
    tables_reset_for_tests();
    using namespace jqxqcom1;
    ErrorText e;
    allst("p", 3, e);
    numst = 3;
    ssz(1) = 3, ssz(2) = 4, ssz(3) = 2;
    numvc = 5;
    allvc(5, e);
    vqinc1::allvcs(5, e);
    const char* status[] = {"c", "B", "c", "b", "s"};
    const std::int32_t set[] = {1, 2, 3, 3, 1};
    for (std::int32_t v = 1; v <= 5; ++v) {
      vcnam(v) = "v";
      // Characters count from 1, so this puts the digit after the letter and gives v1 to v5; the
      // stop texts quote such names.
      vcnam(v)(2) = static_cast<char>('0' + v);
      // v5 is a single value, so its entry in the set list is not used.
      vcnind(v) = v == 5 ? 0 : 1;
      vcstnp(v) = v;
      vcstn(v) = set[v - 1];
      vcstat(v) = status[v - 1];
    }
    // Each variable's own storage, served through the store's variable views.
    const std::int64_t sizes[] = {3, 4, 2, 2, 1};
    runtime_hooks::xqvtp = &runtime_hooks::default_xqvtp;  // the test's views, not the model store's
    for (std::int32_t v = 1; v <= 5; ++v) {
      storage[v - 1].assign(static_cast<std::size_t>(sizes[v - 1]), 0.0F);
      twins[v - 1].assign(static_cast<std::size_t>(sizes[v - 1]), 0.0);
      runtime_hooks::served_variable s;
      s.vcno = v;
      // The views point into the fixture's vectors, so a copy made by the solver shows up there
      // directly. The vectors are sized before the views are taken and must not be resized later.
      s.cvrp.prvalues1 = FArrayView<float, 1>(storage[v - 1].data(), {FBounds{1, sizes[v - 1]}});
      s.cvdp.pdvalues1 = FArrayView<double, 1>(twins[v - 1].data(), {FBounds{1, sizes[v - 1]}});
      runtime_hooks::served_variables.push_back(s);
    }
    numcs = 4;
    allcs(4, e);
    vqinc1::allcss(1, e);
    for (std::int32_t c = 1; c <= 4; ++c) {
      csnam(c) = "c";
      csnam(c)(2) = static_cast<char>('0' + c);
      csnind(c) = 0;
      csstnp(c) = 1;
      cstp(c) = c == 3 ? "i" : "r";
      cspostsim(c) = c == 4 ? "y" : "n";
      // c4 is marked as updated and as post-simulation at once; the Stops test relies on the
      // second mark winning.
      csiufm(c) = c == 1 || c == 3 ? "n" : "y";
    }
  }
  std::vector<float> storage[5];
  std::vector<double> twins[5];
  // rw and in wrap a vector in a 1-based view without copying, so the vector must outlive the
  // call.
  static FArrayView<float, 1> rw(std::vector<float>& v) {
    return FArrayView<float, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  static FArrayView<const float, 1> in(const std::vector<float>& v) {
    return FArrayView<const float, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
  }
  std::string terminal() const {
    std::string all;
    for (const auto& l : cap.terminal) all += l + "\n";
    return all;
  }
  static TextArrayView status() { return TextArrayView(jqxqcom1::vcstat); }
};

TEST_F(ValueCopies, PackedAndFullLayouts) {
  // Full layout: v1 1..3, v2 4..7, v3 8..9, v4 10..11.
  std::vector<float> full = {1, 2, 3, 40, 41, 42, 43, 8, 9, 10, 11};
  std::vector<float> packed(7, -1.0F);
  ErrorText e;
  // The 11 places are 3 + 4 + 2 + 2. The values 40 to 43 of the "B" variable v2 drop out, which
  // leaves 7 packed values.
  xqcmpv(5, status(), 11, in(full), 7, rw(packed), false, e);
  EXPECT_EQ(packed, (std::vector<float>{1, 2, 3, 8, 9, 10, 11}));
  // Unpacking the condensed variables leaves the places of the others as they were.
  std::vector<float> target(11, -1.0F);
  // Action "c" expects just the condensed values, 3 for v1 and 2 for v3, so the places of v4 also
  // stay at -1.
  std::vector<float> condensed = {1, 2, 3, 8, 9};
  xqspdv("c", 5, status(), 5, in(condensed), 11, rw(target), false, e);
  EXPECT_EQ(target, (std::vector<float>{1, 2, 3, -1, -1, -1, -1, 8, 9, -1, -1}));
  // Action "b" takes the condensed and the backsolved values together. Places 4 to 7 of v2 still
  // keep their -1.
  xqspdv("b", 5, status(), 7, in(packed), 11, rw(target), false, e);
  EXPECT_EQ(target, (std::vector<float>{1, 2, 3, -1, -1, -1, -1, 8, 9, 10, 11}));
}

TEST_F(ValueCopies, RoundTripThroughTheVariablesOwnStorage) {
  // With this flag the copies go to the variables' own storage instead of the full vector.
  xqbas1::isxqprog = 1;
  std::vector<float> packed = {1, 2, 3, 8, 9, 10, 11};
  std::vector<float> unused(11, -1.0F);
  ErrorText e;
  xqspdv("b", 5, status(), 7, in(packed), 11, rw(unused), false, e);
  // The -1 values prove that the full vector was bypassed, and since the same vector goes into
  // xqcmpv below, the values in back can only come from the storage.
  EXPECT_EQ(unused, std::vector<float>(11, -1.0F));
  std::vector<float> back(7, 0.0F);
  xqcmpv(5, status(), 11, in(unused), 7, rw(back), false, e);
  EXPECT_EQ(back, packed);
  // One variable into a double vector at position 2, and written from one.
  std::vector<double> d(4, 0.0);
  // v3 holds 8 and 9 from the unpacking above; they land at positions 2 and 3 and the rest of d is
  // left alone.
  xqcuvtvsd("xq", "vc", 3, false, 0, {}, 1, true, 4, d, 2, 0, {}, 1, e);
  EXPECT_EQ(d, (std::vector<double>{0, 8, 9, 0}));
  const std::vector<double> source = {0, 0, 5.5, 6.5};
  xqvtcuv("vc", 3, true, 0, {}, 1, 4, source, 3, e);
  std::vector<float> r(2, 0.0F);
  xqcuvtv("vq", "vc", 3, false, 2, r, 1, 0, {}, 1, e);
  // 5.5 and 6.5 are exact in single precision, so the way through double loses nothing and an
  // exact comparison holds.
  EXPECT_EQ(r, (std::vector<float>{5.5F, 6.5F}));
}

TEST_F(ValueCopies, ScalarCoefficientAtTheStartPosition) {
  coefficient_values = {7.25F};
  tables_hooks::xqctp = &test_xqctp;
  std::vector<float> out(4, 0.0F);
  ErrorText e;
  xqcuvtv("xq", "cs", 1, false, 4, out, 3, 0, {}, 1, e);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 7.25F, 0}));
  // The other direction: position 2 of the source goes into the one value of the coefficient.
  const std::vector<float> source = {0, 1.5F};
  xqvtcuv("cs", 1, false, 2, source, 2, 0, {}, 1, e);
  EXPECT_EQ(coefficient_values[0], 1.5F);
}

// The cumulative solution into the variables after the simulation (xqetsp): the condensed and
// backsolved variables take their values in order, the "B" variable only keeps its place.
TEST_F(ValueCopies, CumulativeSolutionIntoTheVariables) {
  jqxqcom1::vcwkst.allocate(6);
  // Each start is the previous one plus that variable's size: 1 + 3 = 4, 4 + 4 = 8, 8 + 2 = 10, 10
  // + 2 = 12. The 4 places of v2 count although endsol holds no values for it.
  const std::int32_t starts[] = {1, 4, 8, 10, 12};
  for (std::int32_t v = 1; v <= 5; ++v) jqxqcom1::vcwkst(v) = starts[v - 1];
  const std::vector<float> endsol = {1, 2, 3, 8, 9, 10, 11};
  std::vector<float> simres(1, 0.0F);
  ErrorText e;
  // A view of the table itself, so the change to entry 3 further down is seen without making a new
  // one.
  const FArrayView<const std::int32_t, 1> wkst(jqxqcom1::vcwkst.data(), {FBounds{1, 6}});
  xqetsp(5, 5, status(), wkst, 7, in(endsol), 1, rw(simres), e);
  std::vector<float> got(7, 0.0F);
  // Read back at 1, 4 and 6, the packed positions after 3 and then 2 values, so the result can be
  // compared with endsol as a whole.
  xqcuvtv("xq", "vc", 1, false, 7, got, 1, 0, {}, 1, e);
  xqcuvtv("xq", "vc", 3, false, 7, got, 4, 0, {}, 1, e);
  xqcuvtv("xq", "vc", 4, false, 7, got, 6, 0, {}, 1, e);
  EXPECT_EQ(got, endsol);
  // The sizes before v3 lead to 8, so a start of 9 contradicts them and has to stop the run.
  jqxqcom1::vcwkst(3) = 9;
  cap.terminal.clear();
  EXPECT_EQ(status_of([&] {
              ErrorText e2;
              xqetsp(5, 5, status(), wkst, 7, in(endsol), 1, rw(simres), e2);
            }),
            4);
  EXPECT_NE(terminal().find("(E-VCWKST/SimResStart problem)"), std::string::npos) << terminal();
}

TEST_F(ValueCopies, Stops) {
  std::vector<float> out(4, 0.0F);
  std::vector<float> packed(4, 0.0F);
  // Each call makes its own ErrorText, so no text carries over between cases. Updated values are
  // chosen by the true flag in xqcuvtv but by the kind "uc" in xqvtcuv, which is why "uc" is a bad
  // kind for the first.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"csno", [&] { ErrorText e; xqcuvtv("xq", "cs", 5, false, 4, out, 1, 0, {}, 1, e); }, "(E - csno out of range)"},
      {"vcno", [&] { ErrorText e; xqcuvtv("xq", "vc", 0, false, 4, out, 1, 0, {}, 1, e); }, "(E - vcno out of range)"},
      {"status", [&] { ErrorText e; xqcuvtv("xq", "vc", 5, false, 4, out, 1, 0, {}, 1, e); },
       " Variable \"v5\" number 5 is not in condensed model"},
      {"kind", [&] { ErrorText e; xqcuvtv("xq", "uc", 1, false, 4, out, 1, 0, {}, 1, e); }, "(E - bad csvctp (cs/vc))"},
      {"caller", [&] { ErrorText e; xqcuvtv("pa", "cs", 1, false, 4, out, 1, 0, {}, 1, e); },
       "(E - caller should be xq or vq)"},
      {"updated variable", [&] { ErrorText e; xqcuvtv("xq", "vc", 1, true, 4, out, 1, 0, {}, 1, e); },
       "(E-Expect CS when are copying updated values)"},
      {"post-simulation", [&] { ErrorText e; xqcuvtv("xq", "cs", 4, true, 4, out, 1, 0, {}, 1, e); },
       "Coefficient is \"c4\" - not updated"},
      {"not updated", [&] { ErrorText e; xqvtcuv("uc", 1, false, 4, out, 1, 0, {}, 1, e); }, "(E-Invalid CSNO)"},
      {"integer", [&] { ErrorText e; xqvtcuv("cs", 3, false, 4, out, 1, 0, {}, 1, e); },
       "(E-Integer Coeffs not allowed here)"},
      {"action", [&] { ErrorText e; xqspdv("x", 5, status(), 4, in(packed), 4, rw(out), false, e); },
       "(E-Unexpected ACTION)"},
  };
  for (const Case& c : cases) {
    cap.terminal.clear();
    EXPECT_EQ(status_of(c.call), 4) << c.what;
    EXPECT_NE(terminal().find(c.text), std::string::npos) << c.what << "\n" << terminal();
    // Clears the state of the stop just caught, so that the next case starts from a running
    // program.
    termination::reset_for_tests();
  }
}

}  // namespace
