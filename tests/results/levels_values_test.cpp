// Tests of the levels values: which variables carry levels, the pre-simulation levels from constants
// and the post-simulation levels of percentage-change and change variables, with the stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/levels_values.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tests/har/record_files.hpp"

namespace {

// Checks which variables carry levels, their levels before the simulation and the levels computed
// from the results afterwards. The fixture describes four variables in global tables; the tests
// copy these into vectors and pass them as views with indices from 1. Two numberings run side by
// side: results hold the components of every variable that is not omitted (2+1+1 = 4), while
// levels hold only those with levels (2+1 = 3). Wrong input must stop with a set code and text.
template <typename T>
FArrayView<const T, 1> in(const std::vector<T>& v) {
  return FArrayView<const T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}
// The writable counterpart takes a plain reference, so a temporary cannot be passed and the
// results land in the caller's own vector.
template <typename T>
FArrayView<T, 1> wr(std::vector<T>& v) {
  return FArrayView<T, 1>(v.data(), {FBounds{1, static_cast<std::int64_t>(v.size())}});
}

class Levels : public har_test::RecordFiles {
 protected:
  // v1 "c" (2 components, constant level 1.5), v2 "b" (1, no levels), v3 "o" (3, levels but not
  // solved), v4 "c" (1, constant level 5).
  void SetUp() override {
    RecordFiles::SetUp();
    using namespace jqxqcom1;
    numvc = mmnvc = 4;
    vcstat.allocate(4), ncp.allocate(4), vclev.allocate(4), vclevc.allocate(4);
    const char* st[] = {"c", "b", "o", "c"};
    const std::int32_t n[] = {2, 1, 3, 1}, lev[] = {-1, 0, -1, -1};
    // The "7" belongs to the omitted v3, so it must not turn up among the levels.
    const char* text[] = {"1.5", "", "7", "5"};
    for (std::int32_t v = 1; v <= 4; ++v) {
      vcstat(v) = st[v - 1];
      ncp(v) = n[v - 1];
      vclev(v) = lev[v - 1];
      vclevc(v) = text[v - 1];
    }
  }
  // Takes one type for each variable that is not omitted, so types[2] belongs to v4, not v3.
  void post(std::string_view which, bool jstpst, const std::vector<FixedText<1>>& types) {
    using namespace jqxqcom1;
    // The vectors made inside this call live until the full statement ends, so the views on them
    // stay valid throughout the call.
    xqfnlv(jstpst, which, 4, 4, in(std::vector<std::int32_t>(ncp.data(), ncp.data() + 4)),
           in(std::vector<FixedText<1>>(vcstat.data(), vcstat.data() + 4)),
           in(std::vector<std::int32_t>(vclev.data(), vclev.data() + 4)), 3, in(types), 4, in(endsol), 4, in(endsol),
           3, in(prelev), wr(pstlev), e);
  }
  // pstlev starts at -1 so that the first case, which expects 0, cannot pass on an array that was
  // never written.
  std::vector<float> endsol, prelev, pstlev = std::vector<float>(3, -1.0F);
  ErrorText e;
};

TEST_F(Levels, LevelsVariablesAndTheirPreSimulationLevels) {
  using namespace jqxqcom1;
  std::vector<FixedText<1>> vclvc1(3);
  // Starts at a value no count can have, so the check on 3 shows that it was set.
  std::int32_t tlval = -1;
  xqlevc(4, 4, in(std::vector<FixedText<1>>(vcstat.data(), vcstat.data() + 4)),
         in(std::vector<std::int32_t>(ncp.data(), ncp.data() + 4)),
         in(std::vector<std::int32_t>(vclev.data(), vclev.data() + 4)), 3, 3, wr(vclvc1), tlval, e);
  EXPECT_EQ(tlval, 3);
  // One letter for each of v1, v2 and v4; the omitted v3 has none.
  EXPECT_EQ(vclvc1[0].str() + vclvc1[1].str() + vclvc1[2].str(), "yny");

  std::vector<float> pre(3, 0.0F), res(4, 0.0F);
  xqorlv(false, 4, 4, wr(res), 3, wr(pre), e);
  EXPECT_EQ(pre, (std::vector<float>{1.5F, 1.5F, 5.0F}));
  // The backsolved variable without levels holds the missing-levels marker; v3 takes no place.
  EXPECT_EQ(res, (std::vector<float>{1.5F, 1.5F, 1.0E10F, 5.0F}));
  std::vector<float> only(3, 0.0F), untouched(1, -7.0F);
  // With true as first argument only the levels are filled. The result array is given a length of
  // 0, and its one element must keep its value.
  xqorlv(true, 4, 0, wr(untouched), 3, wr(only), e);
  EXPECT_EQ(only, pre);
  EXPECT_EQ(untouched[0], -7.0F);
}

TEST_F(Levels, PostSimulationLevels) {
  struct Case {
    float pre, result;
    const char* type;
    float post;
  };
  // A percentage change gives pre * (1 + result / 100), so 2 with 10 becomes 2.2; a change is
  // simply added.
  const Case cases[] = {
      {0.0F, 50.0F, "p", 0.0F},      // a zero level stays zero
      {1.5F, -100.0F, "p", 0.0F},    // -100 per cent removes the level
      {2.0F, 10.0F, "p", 2.2F},
      {5.0F, -2.0F, "c", 3.0F},      // change: 5 - 2
  };
  for (const Case& c : cases) {
    // Only the first component of v1 and v4 carry the case; the rest stay at zero.
    prelev = {c.pre, 0.0F, c.pre};
    // The 99 is the result of v2, which has no levels. It has to be skipped for v4 to pick up the
    // fourth value; otherwise a level of 5 would become 104 in the last case.
    endsol = {c.result, 0.0F, 99.0F, c.result};
    post("post", true, {c.type, "p", c.type});
    EXPECT_FLOAT_EQ(pstlev[0], c.post) << c.pre << " " << c.result << " " << c.type;
    EXPECT_FLOAT_EQ(pstlev[1], 0.0F);
    EXPECT_FLOAT_EQ(pstlev[2], c.post) << c.pre << " " << c.result << " " << c.type;
  }
}

TEST_F(Levels, Stops) {
  using namespace jqxqcom1;
  prelev = {1.0F, 1.0F, 1.0F};
  endsol = {0.0F, 0.0F, 0.0F, 0.0F};
  struct Case {
    const char* what;
    std::function<void()> f;
    const char* text;
  };
  std::vector<FixedText<1>> vclvc1(3);
  std::int32_t tlval = 0;
  std::vector<float> pre(3), res(4);
  const Case cases[] = {
      {"count", [&] {
         xqlevc(4, 4, in(std::vector<FixedText<1>>(vcstat.data(), vcstat.data() + 4)),
                in(std::vector<std::int32_t>(ncp.data(), ncp.data() + 4)),
                in(std::vector<std::int32_t>(vclev.data(), vclev.data() + 4)), 3, 2, wr(vclvc1), tlval, e);
       }, "E-Unexpected KBVC"},
      {"levres", [&] { xqorlv(false, 5, 4, wr(res), 3, wr(pre), e); }, "E-DLEVRES problem"},
      {"constant", [&] {
         // The number is followed by a stray letter, so reading only its valid beginning must not
         // be accepted.
         vclevc(1) = "1.5x";
         xqorlv(true, 4, 4, wr(res), 3, wr(pre), e);
       }, "E-VCLEVC conversion error"},
      {"change", [&] { post("change", true, {"p", "p", "c"}); }, "E-Unexpected call to XQFNLV"},
      {"not post", [&] { post("post", false, {"p", "p", "c"}); }, "E-Unexpected call to XQFNLV"},
      {"which", [&] { post("pre", true, {"p", "p", "c"}); }, "E-Unexpected WHICH"},
      {"type", [&] { post("post", true, {"p", "p", "n"}); }, "E-Unexpected TYPE,VCLEV"},
  };
  for (const Case& c : cases) {
    // Undoes the broken constant, which would otherwise stay in the global table for the cases
    // after it.
    vclevc(1) = "1.5";
    // Only the failed conversion ends with code 1, the others with 4. The std::string makes this a
    // comparison of the characters rather than of two pointers.
    expect_stop(c.f, c.text == std::string("E-VCLEVC conversion error") ? 1 : 4, c.text, c.what);
  }
}

}  // namespace
