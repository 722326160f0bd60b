// Tests of the subset slice transfer (xqtricss): parts through subset chains in both directions,
// the capacity stops and damaged chains that must move nothing.
#include "runtime/services/subset_transfer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/run_capture.hpp"

namespace {

using V8 = std::array<std::int64_t, 15>;

// The entries not listed stay 1, a neutral value both as an extent and as a starting position, so
// v8({3, 2}) is a 3 x 2 shape whose 15 entries multiply to 6. The list may hold at most 15 values,
// since the copy does not check k.
V8 v8(std::initializer_list<std::int64_t> v) {
  V8 a{};
  a.fill(1);
  std::size_t k = 0;
  for (std::int64_t x : v) a[k++] = x;
  return a;
}

// The arguments of one transfer, with a single-precision big array by default.
struct Transfer {
  // The defaults describe a gathering ('f') from a single-precision array with no subset
  // relations. The vectors not in use keep one element, so there is still storage to pass for
  // them.
  char act = 'f';
  std::int32_t dims = 2;
  std::string dname = "DWA";
  std::vector<float> sv;
  bool usesdvect = false;
  std::vector<double> sdv = std::vector<double>(1);
  std::vector<std::int32_t> siv = std::vector<std::int32_t>(1);
  std::vector<char> scv = std::vector<char>(1);
  std::int64_t capacity = -1;  // of the chosen vector; -1 its size
  V8 small = v8({}), big = v8({}), start = v8({});
  char kind = 'r';  // r single, d double, i integer, c character
  std::vector<float> r;
  std::vector<double> d = std::vector<double>(1);
  std::vector<std::int32_t> i = std::vector<std::int32_t>(1);
  std::vector<char> c = std::vector<char>(1);
  std::int32_t lenmem = 1, charst = 1, lenmove = 1;
  std::vector<std::int64_t> ssmp{0};
  // One entry per dimension: 0 takes positions as they are, a positive count goes through that
  // many maps in ssmp, and -1 shifts by an offset from ssios. ssmpsk holds the skips that lead to
  // the maps, or 1 for the single offset used in these tests.
  std::array<std::int32_t, 15> nssmap{};
  std::vector<std::int64_t> ssmpsk{0};
  std::vector<std::int64_t> ssios{0};
  ErrorText e;

  void call() {
    auto sz = [](const auto& v) { return static_cast<std::int64_t>(v.size()); };
    // Only the vector chosen for the transfer gets the pretended capacity; the others report their
    // real size. A row can thus claim 3 places for a vector that holds 4.
    auto cap = [&](const auto& v, bool chosen) { return chosen && capacity >= 0 ? capacity : sz(v); };
    // Real arrays of either precision travel through sv unless usesdvect sends them through sdv.
    const bool single = (kind == 'r' || kind == 'd') && !usesdvect;
    xqtricss(act, dims, cap(sv, single), dname, sv, usesdvect, cap(sdv, usesdvect), "DDWA", sdv, cap(siv, kind == 'i'),
             "DIWA", siv, cap(scv, kind == 'c'), "DCWA", scv, small, kind == 'r', sz(r), r, kind == 'd', sz(d), d,
             kind == 'i', sz(i), i, kind == 'c', sz(c), c, lenmem, charst, lenmove, big, start, sz(ssmp), ssmp, nssmap,
             sz(ssmpsk), ssmpsk, static_cast<std::int32_t>(ssios.size()), ssios, e);
  }
};

std::vector<float> iota_f(int n, float from = 1) {
  std::vector<float> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), from);
  return v;
}

class SubsetTransfer : public test_support::RunCapture {
 protected:
  bool says(std::string_view text) const { return cap.out.find(text) != std::string::npos; }
};

// Each row is gathered and then scattered with the same Transfer, so both directions must agree on
// the same positions.
TEST_F(SubsetTransfer, PartsBothWays) {
  struct Case {
    std::string what;
    V8 big, small, start;
    std::array<std::int32_t, 15> nssmap;
    std::vector<std::int64_t> ssmp, ssmpsk, ssios;
    std::vector<float> gathered;  // from a big array holding 1, 2, 3, ...
  };
  // Arrays are stored first dimension fastest. In "two relations", element 2 of A is entry 2 of
  // the first map, 3, and then entry 2 + 3 of ssmp, 5; element 1 gives 2 in the same way. The
  // second column adds 5, hence 2, 5, 7, 10.
  const std::vector<Case> cases{
      {"whole, no chains", v8({3, 2}), v8({3, 2}), v8({}), {}, {0}, {0}, {0}, iota_f(6)},
      // (3,1) and (3,2) of a 4 x 2 array.
      {"first dimension one element at 3", v8({4, 2}), v8({1, 2}), v8({3}), {}, {0}, {0}, {0}, {3, 7}},
      // A = {1,3} of B, B = {2,3,5} of C: A is {2,5} of C; the relation nearest A first.
      {"two relations", v8({5, 2}), v8({2, 2}), v8({}), {2}, {1, 3, 2, 3, 5}, {0, 2}, {0}, {2, 5, 7, 10}},
      {"intertemporal offset 2", v8({5}), v8({3}), v8({}), {-1}, {0}, {1}, {2}, {3, 4, 5}},
      {"second dimension through a map", v8({2, 3}), v8({2, 2}), v8({}), {0, 1}, {1, 3}, {0}, {0}, {1, 2, 5, 6}},
  };
  for (const Case& c : cases) {
    // The product may run over all 15 entries because v8 pads with 1.
    std::int64_t n = 1;
    for (std::int64_t b : c.big) n *= b;
    Transfer t;
    t.big = c.big;
    t.small = c.small;
    t.start = c.start;
    t.nssmap = c.nssmap;
    t.ssmp = c.ssmp;
    t.ssmpsk = c.ssmpsk;
    t.ssios = c.ssios;
    // Each element holds its own position counted from 1, so a gathered value also tells where it
    // came from.
    t.r = iota_f(static_cast<int>(n));
    t.sv.assign(c.gathered.size(), 0);
    t.dims = c.big[1] > 1 ? 2 : 1;
    t.call();
    EXPECT_EQ(t.sv, c.gathered) << c.what;
    // Back: the part's positions get the vector, the others keep their values.
    std::vector<float> want(t.r.size(), 0);
    // The gathered values serve as the target positions here. The new values start at 100, so they
    // differ from the old contents, which end at 10 in the largest row.
    for (std::size_t k = 0; k < t.sv.size(); ++k) {
      t.sv[k] = 100.0F + static_cast<float>(k);
      want[static_cast<std::size_t>(c.gathered[k]) - 1] = t.sv[k];
    }
    // A 0 in want marks a position outside the part, as the values sent are 100 or more. Such a
    // position must still hold its original number.
    for (std::size_t p = 0; p < want.size(); ++p)
      if (want[p] == 0) want[p] = static_cast<float>(p) + 1;
    t.act = 't';
    t.call();
    EXPECT_EQ(t.r, want) << c.what;
  }
}

TEST_F(SubsetTransfer, OtherArrayKinds) {
  // Integers through a map.
  Transfer t;
  // The map {1, 3} picks the first and third of 11, 12, 13, with the default skip of 0.
  t.kind = 'i';
  t.dims = 1;
  t.big = v8({3});
  t.small = v8({2});
  t.nssmap = {1};
  t.ssmp = {1, 3};
  t.i = {11, 12, 13};
  t.siv.assign(2, 0);
  t.call();
  EXPECT_EQ(t.siv, (std::vector<std::int32_t>{11, 13}));

  // Strings of 4 held in 6 characters from character 2; three characters of each move.
  Transfer s;
  s.kind = 'c';
  s.dims = 1;
  s.big = v8({2});
  s.small = v8({2});
  const std::string held = "xabcd_yefgh_";
  s.c.assign(held.begin(), held.end());
  // Element k starts at 6 * (k - 1) + 2 in the store and at 3 * (k - 1) + 1 in the vector, so the
  // second one moves characters 8 to 10, "efg". The way back must leave x, d, y, h and the
  // underscores alone.
  s.lenmem = 6;
  s.charst = 2;
  s.lenmove = 3;
  s.scv.assign(6, ' ');
  s.call();
  EXPECT_EQ(std::string(s.scv.begin(), s.scv.end()), "abcefg");
  s.scv = {'1', '2', '3', '4', '5', '6'};
  s.act = 't';
  s.call();
  EXPECT_EQ(std::string(s.c.begin(), s.c.end()), "x123d_y456h_");

  // A double array through the single vector keeps single precision only.
  Transfer d;
  d.kind = 'd';
  d.dims = 1;
  d.big = d.small = v8({2});
  // 1e-12 is far below the spacing of single-precision numbers near 1, about 1.2e-7, so the round
  // trip gives 1.0; 2.5 is exact in both precisions.
  d.d = {1.0 + 1e-12, 2.5};
  d.sv.assign(2, 0);
  d.call();
  d.act = 't';
  d.call();
  EXPECT_EQ(d.d, (std::vector<double>{1.0, 2.5}));
  // ... and through the double vector exactly.
  d.d = {1.0 + 1e-12, 2.5};
  // This makes call() name sdv as the vector in use, so nothing is rounded on the way.
  d.usesdvect = true;
  d.sdv.assign(2, 0);
  d.act = 'f';
  d.call();
  EXPECT_EQ(d.sdv[0], 1.0 + 1e-12);
}

TEST_F(SubsetTransfer, EmptyPartMovesNothing) {
  Transfer t;
  t.big = v8({3, 2});
  t.small = v8({0, 2});
  t.r = iota_f(6);
  // The -1 would show up in r if a scattering with a zero extent still moved an element. The
  // expected status -1 means that the call returned without a stop.
  t.sv.assign(1, -1);
  t.act = 't';
  EXPECT_EQ(status_of([&] { t.call(); }), -1);
  EXPECT_EQ(t.r, iota_f(6));
}

TEST_F(SubsetTransfer, StopsMoveNothing) {
  struct Case {
    std::string what;
    char act;
    std::string dname;
    std::int64_t capacity;
    std::vector<std::int64_t> ssmp, ssmpsk;
    std::string message;
    std::string line;
  };
  // The part has 2 x 2 = 4 elements, one more than the capacity of 3. In the row with 9, A's first
  // element still maps to a valid 2 and only the second goes wrong, so the chain has to be checked
  // before the first move. A skip of 4 sends A's second element to entry 4 + 3 = 7 of a 5-entry
  // ssmp.
  const std::vector<Case> cases{
      {"gathering, unnamed vector", 'f', "?", 3, {1, 3, 2, 3, 5}, {0, 2}, "E-DSVECT/DSIVECT/DSCVECT problem",
       "SIZE=4, RelevantSize=3"},
      {"gathering, named vector", 'f', "DWA", 3, {1, 3, 2, 3, 5}, {0, 2}, "E-Parameter value problem",
       "(Parameter problem with 'DWA'.)"},
      {"scattering, named vector", 't', "DWA", 3, {1, 3, 2, 3, 5}, {0, 2}, "E-DSVECT/DSIVECT/DSCVECT problem", ""},
      {"map entry past the big set", 't', "DWA", -1, {1, 3, 2, 3, 9}, {0, 2}, "E-BS,DS,DB problem", ""},
      {"map entry 0", 'f', "DWA", -1, {1, 3, 0, 3, 5}, {0, 2}, "E-BS,DS,DB problem", ""},
      {"chain entry past the maps", 't', "DWA", -1, {1, 3, 2, 3, 5}, {0, 4}, "E-BS,DS,DB problem", ""},
  };
  for (const Case& c : cases) {
    // Output left from the row before could otherwise satisfy says() for this one.
    cap.out.clear();
    cap.terminal.clear();
    Transfer t;
    t.act = c.act;
    t.dname = c.dname;
    t.capacity = c.capacity;
    t.big = v8({5, 2});
    t.small = v8({2, 2});
    t.nssmap = {2};
    t.ssmp = c.ssmp;
    t.ssmpsk = c.ssmpsk;
    t.r = iota_f(10);
    // The vector really has 4 places even where the capacity claims 3, so a wrongly made move
    // would be seen as a changed value. Whatever the direction, both sides are compared
    // afterwards.
    t.sv.assign(4, -1);
    EXPECT_EQ(status_of([&] { t.call(); }), 4) << c.what;
    EXPECT_TRUE(says(c.message)) << c.what << "\n" << cap.out;
    if (!c.line.empty()) {
      EXPECT_TRUE(says(c.line)) << c.what << "\n" << cap.out;
    }
    EXPECT_EQ(t.r, iota_f(10)) << c.what;
    EXPECT_EQ(t.sv, std::vector<float>(4, -1)) << c.what;
  }
  // Sizes and starts.
  struct Shape {
    std::string what;
    V8 big, small, start;
    std::int32_t dims;
    char act;
    std::string message;
  };
  // Positions 2 to 4 overrun an array of 3, and that is reported ahead of the rule on starts.
  // Positions 2 to 3 fit in 4, yet a start other than 1 is accepted only for a single position. In
  // the last row just the dimension count is wrong.
  const std::vector<Shape> shapes{
      {"part beyond the array", v8({3}), v8({3}), v8({2}), 1, 'f', "E-BS,DS,DB problem"},
      {"start with more than one position", v8({4}), v8({2}), v8({2}), 1, 'f', "E-BS,DS problem"},
      {"unknown direction", v8({3}), v8({3}), v8({}), 1, 'x', "E-ACT problem"},
      {"ten dimensions", v8({3}), v8({3}), v8({}), 10, 'f', "E-Not implemented for BigNumDims>9"},
  };
  for (const Shape& s : shapes) {
    cap.out.clear();
    Transfer t;
    t.act = s.act;
    t.dims = s.dims;
    t.big = s.big;
    t.small = s.small;
    t.start = s.start;
    t.r = iota_f(4);
    t.sv.assign(3, -1);
    EXPECT_EQ(status_of([&] { t.call(); }), 4) << s.what;
    EXPECT_TRUE(says(s.message)) << s.what << "\n" << cap.out;
    EXPECT_EQ(t.sv, std::vector<float>(3, -1)) << s.what;
  }
}

TEST_F(SubsetTransfer, ShiftPastTheArrayOrNoSingleArrayMovesNothing) {
  struct Case {
    std::string what;
    std::vector<std::int64_t> ssios;
    char act;
    bool also_int;  // a second big array in use
    std::string message;
  };
  // Offset -1 would begin at position 0. The last row uses the valid offset 2 (positions 3, 4, 5),
  // so only the second array in use can cause its stop.
  const std::vector<Case> cases{
      // Offset 3 takes positions 4, 5, 6 of a set of 5.
      {"offset past the bigger set, gathering", {3}, 'f', false, "E-BS,DS,DB problem"},
      {"offset past the bigger set, scattering", {3}, 't', false, "E-BS,DS,DB problem"},
      {"negative offset", {-1}, 't', false, "E-BS,DS,DB problem"},
      {"two arrays in use", {2}, 'f', true, "E-Logicals problem"},
  };
  for (const Case& c : cases) {
    cap.out.clear();
    Transfer t;
    t.act = c.act;
    t.dims = 1;
    t.big = v8({5});
    t.small = v8({3});
    t.nssmap = {-1};
    t.ssmpsk = {1};
    t.ssios = c.ssios;
    t.r = iota_f(5);
    t.sv.assign(3, -1);
    if (c.also_int) t.i.assign(5, 0);
    // Transfer::call() derives the in-use flags from kind and can set just one, so two arrays in
    // use need a direct call with both the real and the integer flag true.
    const auto call = [&] {
      if (!c.also_int) return t.call();
      xqtricss(t.act, t.dims, 3, "DWA", t.sv, false, 1, "DDWA", t.sdv, 1, "DIWA", t.siv, 1, "DCWA", t.scv, t.small,
               true, 5, t.r, false, 1, t.d, true, 5, t.i, false, 1, t.c, 1, 1, 1, t.big, t.start,
               static_cast<std::int64_t>(t.ssmp.size()), t.ssmp, t.nssmap, 1, t.ssmpsk, 1, t.ssios, t.e);
    };
    EXPECT_EQ(status_of(call), 4) << c.what;
    EXPECT_TRUE(says(c.message)) << c.what << "\n" << cap.out;
    EXPECT_EQ(t.r, iota_f(5)) << c.what;
    EXPECT_EQ(t.sv, std::vector<float>(3, -1)) << c.what;
  }
}

}  // namespace
