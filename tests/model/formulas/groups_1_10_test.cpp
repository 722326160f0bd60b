// Tests of FENMOR's formula groups m00001 to m00010 against recording services: the calls of each
// stretch of groups and their counts (typed from the groups' own descriptions), the expanded
// listing of each group (checked in) against the calls the runner makes, the set-formula order,
// the gated steps on a later pass, and the set formulas and totals on their edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/formulas/groups_1_10.hpp"
#include "model/main/run_frame.hpp"
#include "model/store/gen/fenmor_store.hpp"
#include "tests/model/frames/formula_instance.hpp"

namespace {

using frames_test::calls;
using frames_test::note;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr std::int64_t map_base = 1000;  // subset k's map starts at map_base + 4 k: positions 1, 2, 1, 1

// The set formula whose set statement is igno, if any.
const formula_frame::Row* set_formula_of(std::int32_t igno) {
  for (const auto& g : formulas_1_10::tables)
    for (const auto& s : g.steps)
      for (const auto& r : s.rows)
        if (r.kind == formula_frame::Kind::st && r.igno == igno + 1) return &r;
  return nullptr;
}

const formula_frame::Row& routine(std::int32_t formula) {
  for (const auto& g : formulas_1_10::tables)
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

template <typename T, std::size_t R>
void allocate(FArray<T, R>* a, const store_registry::entry& e) {
  std::array<FBounds, R> b{};
  for (std::size_t k = 0; k < R; ++k) {
    const store_registry::extent& x = e.extents[k];
    b[k] = FBounds{1, e.rank == 0 ? 1 : x.set > 0 ? jqxqcom1::ssz(x.set) : x.constant};
  }
  a->allocate_bounds(b);
  for (std::int64_t k = 0; k < a->size(); ++k) a->data()[k] = T(1);
}

class Groups : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    using namespace jqxqcom1;
    numst = mmnst = 120;
    ssz.allocate(120);
    for (std::int32_t k = 1; k <= 120; ++k) ssz(k) = 2;
    numss = mmnss = 230;
    ssmpst.allocate(230);
    vqinc6::ssmp.allocate(2000);
    vqinc6::dssmp = 2000;
    vqinc6::nssmp = 0;
    for (std::int32_t k = 1; k <= 230; ++k) {
      ssmpst(k) = map_base + 4 * k;
      for (std::int64_t j = 0; j < 4; ++j) vqinc6::ssmp(ssmpst(k) + j) = j == 1 ? 2 : 1;
    }
    doig.allocate(700);
    for (std::int32_t i = 1; i <= 700; ++i) doig(i) = "y";
    vqinc1::echo1 = true;
    vqinc1::prelim = true;
    vqinc1::runtss = false;
    vqinc1::zdzval = vqinc1::ndzval = 0.0F;
    xqrun1::rcpueachact = false;
    psimmod1::postsimpass2 = true;
    psimmod1::postsimpass3 = false;
    run_frame::formula_args().fstpas = false;
    formula_services::services = frames_test::recording();
    formula_services::services.xqst = &set_statement;
    formula_services::services.xqniss = [](std::int32_t ig, ErrorText&) { note("xqniss " + std::to_string(ig)); };
    calls.clear();
    allocate_store();
  }
  void TearDown() override {
    formula_services::services = formula_services::standard();
    store_registry::reset_for_tests(fenmor_store::registry);
    tables_reset_for_tests();
    vqinc6::ssmp.deallocate();
    vqinc6::dssmp = vqinc6::nssmp = 0;
    vqinc1::runtss = false;
    psimmod1::postsimpass2 = false;
    RunCapture::TearDown();
  }
  // Coefficients 1 to 68 over the current set sizes, every value 1.
  static void allocate_store() {
    for (std::int32_t n = 1; n <= 68; ++n) {
      const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, n);
      std::visit(
          [&](auto a) {
            if constexpr (std::is_pointer_v<decltype(a)>) allocate(a, *e);
          },
          e->array);
    }
  }
  static void run_groups(std::size_t first, std::size_t last) {
    for (std::size_t k = first; k <= last; ++k) group_runner::run(formulas_1_10::tables[k], run_frame::formula_args());
  }
  static void run_routine(std::int32_t formula) {
    ErrorText e;
    formula_frame::run(routine(formula), 25, e);
  }
  static float* values(std::int32_t n) {
    const store_registry::entry* e = store_registry::find(fenmor_store::registry.coefficients, n);
    float* out = nullptr;
    std::visit(
        [&](auto a) {
          if constexpr (std::is_pointer_v<decltype(a)>) {
            if constexpr (std::is_same_v<std::remove_pointer_t<decltype(a->data())>, float>) out = a->data();
          }
        },
        e->array);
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
TEST_F(Groups, EachStretchMakesItsCalls) {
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

// The call a listing line stands for, on a pass that runs every step.
std::string call_of(const std::string& line) {
  std::istringstream in(line);
  std::string n, kind, what, arg;
  in >> n >> kind >> what >> arg;
  if (kind == "rwd") return "xqdorwd " + n;
  if (kind == "set") return "xqst " + n;
  if (kind == "subset") return "xqniss " + n;
  if (kind == "mapping") return "xq1mf " + n + " 0";
  if (kind == "allocate") return "xqal1c " + arg;
  if (kind == "checkmap") return "xqchmr 1 " + arg;
  return "mem< " + n;
}

std::string listing_file(std::size_t k) {
  char name[32];
  std::snprintf(name, sizeof name, "m%05d.txt", static_cast<int>(k + 1));
  return std::string(FENMOR_SOURCE_DIR) + "/model/formulas/listings/" + name;
}

// Each group's listing equals the checked-in one, and the runner makes exactly its calls.
TEST_F(Groups, ListingsAreCheckedInAndFollowed) {
  for (std::size_t k = 0; k < formulas_1_10::tables.size(); ++k) {
    const std::vector<std::string> lines = group_runner::listing(formulas_1_10::tables[k]);
    if (std::getenv("FENMOR_WRITE_LISTINGS") != nullptr) {
      std::ofstream out(listing_file(k));
      for (const auto& l : lines) out << l << "\n";
    }
    std::ifstream in(listing_file(k));
    std::vector<std::string> file;
    for (std::string l; std::getline(in, l);) file.push_back(l);
    EXPECT_EQ(lines, file) << listing_file(k);
    calls.clear();
    run_groups(k, k);
    std::vector<std::string> want;
    for (const auto& l : lines) want.push_back(call_of(l));
    EXPECT_EQ(statement_calls(), want) << k + 1;
  }
}

// A set formula (statement N + 1) runs before its set statement N and its subset statement N + 2;
// the last of group m00004 has its subset statement at the start of m00005.
TEST_F(Groups, SetFormulaBeforeItsSetAndSubset) {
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
TEST_F(Groups, GatedStepsOnALaterPass) {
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

struct SwitchCase {
  float c00007;
  std::vector<std::int64_t> greg, mreg, gcon_greg, gcon_mreg;
};

TEST_F(Groups, ScalarSwitches) {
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
TEST_F(Groups, FixedElementEqualToOne) {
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
TEST_F(Groups, SumsAboveZero) {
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
TEST_F(Groups, FuelSectorsBySign) {
  float* c27 = values(27);  // c00027(f, a, r), 2 x 2 x 2: activity 2 made negative
  for (const int k : {2, 3, 6, 7}) c27[k] = -5.0F;
  std::int32_t* c29 = nullptr;
  std::visit(
      [&](auto a) {
        if constexpr (std::is_same_v<decltype(a), FArray<std::int32_t, 1>*>) c29 = a->data();
      },
      store_registry::find(fenmor_store::registry.coefficients, 29)->array);
  ASSERT_NE(c29, nullptr);
  const std::pair<std::int32_t, std::vector<std::int64_t>> cases[] = {{0, {0, 0}}, {-1, {0, 1}}, {1, {1, 0}}};
  for (const auto& [sign, want] : cases) {
    c29[0] = sign;
    run_routine(46);
    EXPECT_EQ(flags(184), want) << sign;
  }
}

// An empty COMM: SIZE_COMM is 0, PQUOTA_REG empty.
TEST_F(Groups, EmptyComm) {
  jqxqcom1::ssz(2) = 0;
  run_routine(2);
  EXPECT_EQ(values(3)[0], 0.0F);
  run_routine(26);
  EXPECT_EQ(flags(132), (std::vector<std::int64_t>{0, 0}));
}

// VDB with VDGB 1.0E8, VDPB 1 and VDIB -1.0E8: W is 0 in single precision, VDB the sum of VDFB.
TEST_F(Groups, VdbAddsWInSinglePrecision) {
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
TEST_F(Groups, SizesAssertion) {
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

}  // namespace
