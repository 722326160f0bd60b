// Tests of FENMOR's formula groups m00001 to m00010 against recording services: the calls of each
// stretch of groups and their counts (typed from the groups' own descriptions), the expanded
// listing of each group (checked in) against the calls the runner makes, the set-formula order,
// the gated steps on a later pass, and the set formulas and totals on their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "model/formulas/set_groups.hpp"
#include "model/main/run_frame.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tests/model/formulas/listing_check.hpp"
#include "tests/model/frames/formula_instance.hpp"
#include "tests/model/set_tables.hpp"
#include "tests/model/store_arrays.hpp"

namespace {

using frames_test::calls;
using frames_test::note;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::int64_t map_base = 1000;  // subset k's map starts at map_base + 4 k: positions 1, 2, 1, 1

// The set formula whose set statement is igno, if any.
const formula_frame::Row* set_formula_of(std::int32_t igno) {
  for (const auto& g : set_groups::tables)
    for (const auto& s : g.steps)
      for (const auto& r : s.rows)
        if (r.kind == formula_frame::Kind::st && r.igno == igno + 1) return &r;
  return nullptr;
}

const formula_frame::Row& routine(std::int32_t formula) {
  for (const auto& g : set_groups::tables)
    for (const auto& s : g.steps)
      for (const auto& r : s.rows)
        if (r.formula == formula) return r;
  throw std::runtime_error("no routine");
}

// A set statement after a set formula turns its flags into positions (entries after the members
// keep a valid position, so that later maps stay usable).
void set_statement(std::string_view, std::int32_t igno, bool, ErrorText&) {
  note("xqst " + std::to_string(igno));
  const formula_frame::Row* r = set_formula_of(igno);
  if (r == nullptr) return;
  const std::int64_t p = jqxqcom1::ssmpst(r->subset);
  const std::int32_t n = jqxqcom1::ssz(r->big_set);
  std::int32_t m = 0;
  for (std::int32_t i = 1; i <= n; ++i)
    if (vqinc6::ssmp(p + i - 1) == 1) vqinc6::ssmp(p + m++) = i;
  for (std::int32_t i = m + 1; i <= n; ++i) vqinc6::ssmp(p + i - 1) = 1;
}

class SetGroups : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    model_test::size_sets(120, 2);
    model_test::unmapped_subsets(230, 2000);
    model_test::slot_maps(map_base, 4, [](std::int64_t j) { return j == 1 ? 2 : 1; });
    model_test::all_statements(700);
    model_test::set_run_flags({.echo = true, .prelim = true, .runtss = false, .postsim2 = true, .fstpas = false});
    formula_services::services = frames_test::recording();
    formula_services::services.xqst = &set_statement;
    formula_services::services.xqniss = [](std::int32_t ig, ErrorText&) { note("xqniss " + std::to_string(ig)); };
    calls.clear();
    allocate_store();
  }
  void TearDown() override {
    formula_services::services = formula_services::standard();
    store_registry::reset_for_tests(fenmor_store::registry);
    model_test::release_tables();
    vqinc1::runtss = false;
    psimmod1::postsimpass2 = false;
    RunCapture::TearDown();
  }
  // Coefficients 1 to 68 over the current set sizes, every value 1.
  static void allocate_store() {
    for (std::int32_t n = 1; n <= 68; ++n)
      model_test::with_coefficient(n, [](auto& a, const store_registry::entry& e) {
        model_test::allocate_at_sizes(a, e, [](auto t, std::int64_t) { return decltype(t)(1); });
      });
  }
  static void run_groups(std::size_t first, std::size_t last) {
    for (std::size_t k = first; k <= last; ++k) group_runner::run(set_groups::tables[k], run_frame::formula_args());
  }
  static void run_routine(std::int32_t formula) {
    ErrorText e;
    formula_frame::run(routine(formula), 25, e);
  }
  static float* values(std::int32_t n) { return model_test::values(n); }
  // The values of an integer coefficient of rank 0 or 1.
  static std::int32_t* ints(std::int32_t n) {
    std::int32_t* out = nullptr;
    std::visit(
        [&](auto a) {
          if constexpr (std::is_same_v<decltype(a), FArray<std::int32_t, 1>*>) out = a->data();
        },
        store_registry::find(fenmor_store::registry.coefficients, n)->array);
    return out;
  }
  // The membership flags of subset k over the first n entries.
  static std::vector<std::int64_t> flags(std::int32_t k, std::int32_t n = 2) {
    std::vector<std::int64_t> v;
    for (std::int32_t j = 0; j < n; ++j) v.push_back(vqinc6::ssmp(jqxqcom1::ssmpst(k) + j));
    return v;
  }
  static int count(std::string_view prefix) {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

struct Stretch {
  std::size_t first, last;  // groups, from 0
  int routines, rwd, sets, subsets, allocations, checks, mappings;
};

// The counts each stretch of groups is described with: routines, read/write/display, set and
// subset statements, allocations on post-simulation pass 2, the map check, the mapping statement.
TEST_F(SetGroups, EachStretchMakesItsCalls) {
  const Stretch stretches[] = {{0, 3, 19, 9, 49, 106, 36, 0, 0}, {4, 6, 24, 11, 33, 58, 0, 1, 0},
                               {7, 9, 13, 36, 28, 60, 0, 0, 1}};
  for (const Stretch& s : stretches) {
    calls.clear();
    run_groups(s.first, s.last);
    EXPECT_EQ(count("mem< "), s.routines) << s.first;
    EXPECT_EQ(count("mem> "), s.routines) << s.first;
    EXPECT_EQ(count("xqdorwd "), s.rwd) << s.first;
    EXPECT_EQ(count("xqst "), s.sets) << s.first;
    EXPECT_EQ(count("xqniss "), s.subsets) << s.first;
    EXPECT_EQ(count("xqal1c "), s.allocations) << s.first;
    EXPECT_EQ(count("xqchmr "), s.checks) << s.first;
    EXPECT_EQ(count("xq1mf "), s.mappings) << s.first;
  }
}

// The services' calls, without the frame's own.
std::vector<std::string> statement_calls() {
  std::vector<std::string> out;
  for (const auto& c : calls)
    for (const char* p : {"mem< ", "xqdorwd ", "xqst ", "xqniss ", "xqal1c ", "xqchmr ", "xq1mf "})
      if (c.rfind(p, 0) == 0) out.push_back(c);
  return out;
}

// Each group's listing equals the checked-in one, and the runner makes exactly its calls.
TEST_F(SetGroups, ListingsAreCheckedInAndFollowed) {
  const listing_check::Pass pass{.gate = true, .fstpas = false, .postsim2 = true};
  for (std::size_t k = 0; k < set_groups::tables.size(); ++k) {
    const std::vector<std::string> lines = group_runner::listing(set_groups::tables[k]);
    const int group = static_cast<int>(k + 1);
    EXPECT_EQ(lines, listing_check::checked_in(group, lines)) << listing_check::listing_file(group);
    calls.clear();
    run_groups(k, k);
    EXPECT_EQ(listing_check::listed_calls(calls), listing_check::calls_of(lines, pass)) << group;
  }
}

// A set formula (statement N + 1) runs before its set statement N and its subset statement N + 2;
// the last of group m00004 has its subset statement at the start of m00005.
TEST_F(SetGroups, SetFormulaBeforeItsSetAndSubset) {
  run_groups(0, 9);
  const std::vector<std::string> c = statement_calls();
  for (const std::int32_t n : {81, 84, 135, 140, 173, 212, 264, 296, 324, 348, 418, 441, 206}) {
    const auto it = std::find(c.begin(), c.end(), "mem< " + std::to_string(n + 1));
    ASSERT_NE(it, c.end()) << n;
    ASSERT_LT(it + 2, c.end());
    EXPECT_EQ(*(it + 1), "xqst " + std::to_string(n)) << n;
    EXPECT_EQ(*(it + 2), "xqniss " + std::to_string(n + 2)) << n;
  }
}

// On a pass that is neither the preliminary pass nor the first pass the gated formulas, the map
// check and the mapping statement make no echo and no call; the others run; nothing is allocated
// outside post-simulation pass 2.
TEST_F(SetGroups, GatedStepsOnALaterPass) {
  vqinc1::prelim = false;
  psimmod1::postsimpass2 = false;
  run_groups(0, 9);
  for (const std::int32_t ig : {12, 53, 263, 275, 278, 307, 315, 317})
    EXPECT_EQ(count("mem< " + std::to_string(ig)), 0) << ig;
  for (const char* e : {"echo Formula for 'tiny'", "echo Assertion at line number 230", "echo Formula for 'ResMax'",
                        "echo Formula for 'DIXONFIX'", "echo Formula for 'REG_BTRQ_CH'", "xqchmr", "xq1mf", "xqal1c"})
    EXPECT_EQ(count(e), 0) << e;
  EXPECT_EQ(count("mem< "), 19 + 24 + 13 - 8);
  EXPECT_EQ(count("xqdorwd 316"), 1);
  EXPECT_EQ(count("echo Formula for 'SIZE_COMM'"), 1);
}

// The first-pass flag alone opens the gate: the gated formulas, the map check and the mapping run.
TEST_F(SetGroups, FirstPassFlagOpensTheGate) {
  vqinc1::prelim = false;
  run_frame::formula_args().fstpas = true;
  run_groups(0, 9);
  run_frame::formula_args().fstpas = false;
  for (const std::int32_t ig : {12, 53, 263, 275, 278, 307, 315, 317})
    EXPECT_EQ(count("mem< " + std::to_string(ig)), 1) << ig;
  EXPECT_EQ(count("xqchmr 1 6"), 1);
  EXPECT_EQ(count("xq1mf 611 1"), 1);
}

struct SwitchCase {
  float c00007;
  std::vector<std::int64_t> greg, mreg, gcon_greg, gcon_mreg;
};

TEST_F(SetGroups, ScalarSwitches) {
  const std::vector<std::int64_t> all{1, 1}, none{0, 0};
  const SwitchCase cases[] = {
      {0.0F, all, none, all, none},  {1.0F, none, all, none, all},   {2.0F, none, none, none, none},
      {nan, none, none, none, none}, {0.9999999F, none, none, none, none}, {-0.0F, all, none, all, none}};
  for (const auto& c : cases) {
    values(7)[0] = c.c00007;
    for (const std::int32_t f : {6, 7, 43, 44}) run_routine(f);
    EXPECT_EQ(flags(37), c.greg) << c.c00007;
    EXPECT_EQ(flags(38), c.mreg) << c.c00007;
    EXPECT_EQ(flags(163), c.gcon_greg) << c.c00007;
    EXPECT_EQ(flags(165), c.gcon_mreg) << c.c00007;
  }
}

// An indicator of exactly 1 puts the region in; 0.9999999, 1.0000001 and NaN do not.
TEST_F(SetGroups, FixedElementEqualToOne) {
  float* c12 = values(12);  // c00012(r, e), e = pos_93(1) = 1
  c12[0] = 1.0F;
  c12[1] = 0.9999999F;
  run_routine(13);
  EXPECT_EQ(flags(92), (std::vector<std::int64_t>{1, 0}));
  float* c25 = values(25);  // c00025(r, e), e = pos_169(1) = 1
  c25[0] = 1.0000001F;
  c25[1] = nan;
  run_routine(45);
  EXPECT_EQ(flags(168), (std::vector<std::int64_t>{0, 0}));
  float* c13 = values(13);  // c00013(e, r): the fixed element first
  c13[0] = 0.0F;
  c13[2] = 1.0F;
  run_routine(16);
  EXPECT_EQ(flags(101), (std::vector<std::int64_t>{0, 1}));
}

// SUBPR_COMM1 and WREG: a slice summing to more than 0 is in; one holding a NaN, summing to 0 or
// to less is not.
TEST_F(SetGroups, SumsAboveZero) {
  float* c9 = values(9);  // c00009(i, j', k) over 2 x 2 x 2; j = 1 -> j' = 1, j = 2 -> j' = 2; the slice
                          // of j' = 2 holds a, b and two ones: a sum of 0 (a = -3) or below is out
  struct Case {
    float a, b;
    std::int64_t in;
  };
  for (const Case& c : {Case{1.0F, 1.0F, 1}, Case{1.0F, nan, 0}, Case{-3.0F, 1.0F, 0}, Case{-5.0F, 1.0F, 0}}) {
    for (int k = 0; k < 8; ++k) c9[k] = 1.0F;
    c9[2] = c.a;  // (1, 2, 1)
    c9[7] = c.b;  // (2, 2, 2)
    run_routine(11);
    EXPECT_EQ(flags(68), (std::vector<std::int64_t>{1, c.in})) << c.a << " " << c.b;
  }
  float* dm = values(30);  // DMARGB(c, s, r): region 2 holds a NaN
  dm[4] = nan;
  run_routine(47);
  EXPECT_EQ(flags(202), (std::vector<std::int64_t>{1, 0}));
}

// FUELSECT: c00029 = 0 leaves it empty; -1 picks the activities with a negative total.
TEST_F(SetGroups, FuelSectorsBySign) {
  float* c27 = values(27);  // c00027(f, a, r), 2 x 2 x 2: activity 2 made negative
  for (const int k : {2, 3, 6, 7}) c27[k] = -5.0F;
  std::int32_t* c29 = ints(29);
  ASSERT_NE(c29, nullptr);
  const std::pair<std::int32_t, std::vector<std::int64_t>> cases[] = {{0, {0, 0}}, {-1, {0, 1}}, {1, {1, 0}}};
  for (const auto& [sign, want] : cases) {
    c29[0] = sign;
    run_routine(46);
    EXPECT_EQ(flags(184), want) << sign;
  }
}

// REG_PQOT_CH becomes 1 where it was above 0 and 0 elsewhere (a NaN included), in place;
// REG_BTRQ_CH is zero-filled, then turned into the same indicator, so what no read set stays 0.
TEST_F(SetGroups, IndicatorsInPlace) {
  float* q = values(18);  // REG_PQOT_CH(c, r), 2 x 2
  const float in[] = {2.5F, 0.0F, -1.0F, nan};
  for (int k = 0; k < 4; ++k) q[k] = in[k];
  run_routine(25);
  EXPECT_EQ(std::vector<float>(q, q + 4), (std::vector<float>{1.0F, 0.0F, 0.0F, 0.0F}));
  float* b = values(24);  // REG_BTRQ_CH(c, s, d), 2 x 2 x 2, every value 1
  run_routine(37);
  EXPECT_EQ(std::vector<float>(b, b + 8), std::vector<float>(8, 0.0F));
  b[5] = 3.0F;  // as read statement 316 leaves it
  b[6] = -2.0F;
  run_routine(38);
  EXPECT_EQ(std::vector<float>(b, b + 8), (std::vector<float>{0, 0, 0, 0, 0, 1.0F, 0, 0}));
}

// A negative RCOMM puts its commodity in neither RES_COMM nor NRES_COMM; ACTS_AGRI leaves out an
// activity that no commodity maps onto and one whose commodities' RCOMM cancel to 0.
TEST_F(SetGroups, ResourceAndActivitySets) {
  float* rcomm = values(21);
  rcomm[0] = -1.0F;
  rcomm[1] = 0.0F;
  run_routine(31);
  run_routine(32);
  EXPECT_EQ(flags(138), (std::vector<std::int64_t>{0, 0}));
  EXPECT_EQ(flags(144), (std::vector<std::int64_t>{0, 1}));
  std::int32_t* map = ints(6);  // c00006(c): the activity of commodity c
  ASSERT_NE(map, nullptr);
  rcomm[0] = -2.0F;
  rcomm[1] = 2.0F;
  map[0] = map[1] = 1;
  run_routine(33);
  EXPECT_EQ(flags(148), (std::vector<std::int64_t>{0, 0}));
  map[0] = 2;
  run_routine(33);
  EXPECT_EQ(flags(148), (std::vector<std::int64_t>{1, 0}));
}

// The sets over MREG reach their coefficients through MREG's map: with MREG's first element
// region 2, only region 2's values decide its first entry.
TEST_F(SetGroups, MregThroughItsMap) {
  vqinc6::ssmp(jqxqcom1::ssmpst(38)) = 2;
  vqinc6::ssmp(jqxqcom1::ssmpst(38) + 1) = 1;
  float* c17 = values(17);  // c00017(e, r), e = pos_129(1) = 1
  c17[0] = 0.0F;
  c17[2] = 1.0F;
  run_routine(24);
  EXPECT_EQ(flags(128), (std::vector<std::int64_t>{1, 0}));  // CAP_REG
  float* q = values(18);  // REG_PQOT_CH(c, r): positive in region 2 only
  q[0] = q[1] = 0.0F;
  run_routine(26);
  EXPECT_EQ(flags(132), (std::vector<std::int64_t>{1, 0}));  // PQUOTA_REG
  float* c31 = values(31);
  c31[0] = nan;
  c31[1] = 0.5F;
  run_routine(48);
  EXPECT_EQ(flags(217), (std::vector<std::int64_t>{1, 0}));  // MREG_NRS
  float* resmax = values(19);  // ResMax(c, r); RCOMM sums over MREG, here regions 2 and 1
  const float rm[] = {1.0F, 2.0F, 10.0F, 20.0F};
  for (int k = 0; k < 4; ++k) resmax[k] = rm[k];
  jqxqcom1::ssz(20) = 1;  // MREG = {region 2}
  run_routine(30);
  EXPECT_EQ(values(21)[0], 10.0F);
  EXPECT_EQ(values(21)[1], 20.0F);
}

// An empty COMM: SIZE_COMM is 0, PQUOTA_REG empty.
TEST_F(SetGroups, EmptyComm) {
  jqxqcom1::ssz(2) = 0;
  run_routine(2);
  EXPECT_EQ(values(3)[0], 0.0F);
  run_routine(26);
  EXPECT_EQ(flags(132), (std::vector<std::int64_t>{0, 0}));
}

// VDB with VDGB 1.0E8, VDPB 1 and VDIB -1.0E8: W is 0 in single precision, VDB the sum of VDFB.
TEST_F(SetGroups, VdbAddsWInSinglePrecision) {
  for (int k = 0; k < 8; ++k) values(32)[k] = 0.25F;
  for (int k = 0; k < 4; ++k) {
    values(41)[k] = 1.0E8F;
    values(45)[k] = 1.0F;
    values(52)[k] = -1.0E8F;
  }
  run_routine(55);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(values(68)[k], 0.5F) << k;
}

// The assertion fails when the sizes do not add up.
TEST_F(SetGroups, SizesAssertion) {
  values(3)[0] = 2.0F;
  values(4)[0] = 2.0F;
  values(5)[0] = 4.0F;
  run_routine(5);
  EXPECT_EQ(count("xqasf"), 0);
  values(5)[0] = 5.0F;
  run_routine(5);
  EXPECT_EQ(count("xqasf1"), 1);
  EXPECT_EQ(count("xqasf2"), 1);
}

// Every assertion of these groups echoes its MRV line, labelled or not.
TEST_F(SetGroups, AssertionsEchoTheirLine) {
  int n = 0;
  for (const auto& g : set_groups::tables)
    for (const auto& s : g.steps)
      for (const auto& r : s.rows)
        if (r.kind == formula_frame::Kind::as) {
          ++n;
          EXPECT_EQ(r.assertion_echo, formula_frame::AssertionEcho::line) << r.formula;
        }
  EXPECT_EQ(n, 1);
}

// A coefficient whose storage is smaller than its sets now are stops the run, naming it.
TEST_F(SetGroups, ArraySmallerThanItsSetsStops) {
  jqxqcom1::ssz(1) = 3;
  EXPECT_NE(status_of([] { run_routine(10); }), 0);
  bool named = false;
  for (const auto& l : cap.terminal) named = named || l.find("E-Position outside c00008") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
