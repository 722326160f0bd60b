// Tests of FENMOR's update pass on test storage: every written-out change against a computation by
// element membership (later parts win, uncovered elements change 0), the standard forms, the
// statement context and texts, the call order with the statement-memory numbers, the range tests
// with their early returns, and the stop on a mapping value outside its set.
#include "model/updates/fenmor_updates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "base/fio/fio.hpp"
#include "base/run/xqdebg.hpp"
#include "har/direct_vectors.hpp"
#include "lu/run_units.hpp"
#include "cmf/run_records.hpp"
#include "model/main/fenmor_model.hpp"
#include "model/main/run_frame.hpp"
#include "model/main/xqprog.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/services/statement_context.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tables/tables_reset.hpp"
#include "tables/vqinc1.hpp"
#include "tests/support/run_capture.hpp"
#include "tests/support/scratch_dir.hpp"
#include "tests/support/update_storage.hpp"

namespace {

using namespace jqxqcom1;
using update_pass::Routine;
using Idx = std::vector<std::int32_t>;

// What the driver hands to the library, in order.
std::vector<std::string> calls;
std::int32_t clear_at = 0;  // the range test of this coefficient clears the continue flag

void record_memory(std::int32_t igno, ErrorText&) { calls.push_back("mem " + std::to_string(igno)); }
void fake_range_test(std::int32_t csno, char when, std::int32_t, std::int32_t, std::int32_t, bool, bool, float, float,
                     char, char, char, bool&, bool& contsi, ErrorText&) {
  calls.push_back(std::string("test ") + when + " " + std::to_string(csno));
  if (csno == clear_at) contsi = false;
}

// Column-major position of idx in extents dims.
std::int64_t lin(const Idx& idx, const Idx& dims) {
  std::int64_t p = 0, stride = 1;
  for (std::size_t k = 0; k < idx.size(); ++k) {
    p += (idx[k] - 1) * stride;
    stride *= dims[k];
  }
  return p;
}
// Every index tuple of extents dims, first fastest.
void each(const Idx& dims, const std::function<void(const Idx&)>& f) {
  std::int64_t n = 1;
  for (auto d : dims) n *= d;
  Idx idx(dims.size(), 1);
  for (std::int64_t e = 0; e < n; ++e) {
    f(idx);
    for (std::size_t k = 0; k < idx.size(); ++k) {
      if (idx[k] < dims[k]) {
        ++idx[k];
        break;
      }
      idx[k] = 1;
    }
  }
}

class UpdatePass : public test_support::RunCapture {
 protected:
  void SetUp() override {
    RunCapture::SetUp();
    test_support::install_update_storage();
    test_support::update_tables(1205, 902, 3415, 200);
    calls.clear();
    clear_at = 0;
    update_pass::after_statement = &record_memory;
    runtime_hooks::xqpcuv = &fake_range_test;
    vqinc1::method = "euler";
    vqinc1::echo1 = false;
    xqrun1::kstep = 1;
    xqrun1::nstep = 1;
    run_frame::update_args().errmes.clear();
    // The sets and subset maps of the cases.
    const std::map<std::int32_t, std::int32_t> sizes{
        {1, 4},  {2, 4},  {3, 2},  {5, 2},   {6, 3},  {16, 2}, {17, 2}, {20, 2},  {39, 2}, {41, 2},
        {43, 3}, {45, 2}, {66, 2}, {86, 2},  {89, 1}, {92, 2}, {98, 2}, {99, 2},  {101, 2}, {103, 2},
        {104, 2}, {873, 2}, {500, 3}, {149, 1}, {158, 2}, {159, 2}, {95, 2}, {96, 2}, {902, 2}, {898, 2}};
    for (const auto& [s, n] : sizes) ssz(s) = n;
    subset(38, 20, {4, 2});
    subset(138, 66, {1, 3});
    subset(3415, 500, {3, 2, 4});
    subset(191, 98, {1, 2});
    subset(193, 101, {2, 3});
    subset(202, 103, {2, 3});
    subset(205, 104, {1, 2});
    subset(1, 3, {4, 1});
    subset(26, 16, {3, 1});
    subset(94, 39, {2, 4});
    subset(96, 41, {3, 1});
    subset(100, 43, {1, 2, 4});
    subset(101, 45, {4, 3});
  }
  void TearDown() override {
    update_pass::after_statement = &update_pass::default_after_statement;
    runtime_hooks::reset_for_tests();
    tables_hooks::reset_for_tests();
    model_program::current = nullptr;
    tables_reset_for_tests();
    RunCapture::TearDown();
  }
  void subset(std::int32_t ss, std::int32_t small, const std::vector<std::int64_t>& pos) {
    ssltsn(ss) = small;
    ssmpst(ss) = next_map;
    for (auto p : pos) vqinc6::ssmp(next_map++) = p;
  }
  static Idx dims_of(const Idx& sets) {
    Idx d;
    for (auto s : sets) d.push_back(ssz(s));
    return d;
  }
  static std::int64_t count(const Idx& sets) {
    std::int64_t n = 1;
    for (auto s : sets) n *= ssz(s);
    return n;
  }
  // Variable v over its sets, values v/10 + e.
  std::vector<float>& var(std::int32_t v, const Idx& sets) {
    auto& r = test_support::stored_variables[v].r;
    r.resize(static_cast<std::size_t>(count(sets)));
    for (std::size_t e = 0; e < r.size(); ++e) r[e] = static_cast<float>(v) / 10.0F + static_cast<float>(e) - 1.5F;
    return r;
  }
  // Coefficient cs over its sets with values 2 + e/4, its update copy filled with 999.
  std::vector<float>& coef(std::int32_t cs, const Idx& sets) {
    const auto n = static_cast<std::size_t>(count(sets));
    auto& c = test_support::stored_coefficients[cs].r;
    c.resize(n);
    for (std::size_t e = 0; e < n; ++e) c[e] = 2.0F + static_cast<float>(e) / 4.0F;
    test_support::stored_updates[cs].r.assign(n, 999.0F);
    cssize(cs) = static_cast<std::int64_t>(n);
    return c;
  }
  static const Routine& routine(std::int32_t cs) {
    for (const auto& g : fenmor_updates::group_tables())
      for (const auto& r : g.routines)
        if (r.csno == cs) return r;
    throw std::logic_error("no routine");
  }
  // Runs the routine of cs under Euler and checks new = C + the change f gives for each element.
  void check(std::int32_t cs, const Idx& sets, const std::function<float(const Idx&)>& change) {
    SCOPED_TRACE(std::string(routine(cs).name));
    update_pass::run_routine(routine(cs), run_frame::update_args());
    const auto& c = test_support::stored_coefficients[cs].r;
    const auto& u = test_support::stored_updates[cs].r;
    each(dims_of(sets), [&](const Idx& idx) {
      const auto e = static_cast<std::size_t>(lin(idx, dims_of(sets)));
      EXPECT_FLOAT_EQ(u[e], c[e] + change(idx)) << "element " << e + 1;
    });
  }
  static float at(const std::vector<float>& v, const Idx& idx, const Idx& sets) {
    return v[static_cast<std::size_t>(lin(idx, dims_of(sets)))];
  }
  static bool in(std::int32_t x, std::initializer_list<std::int32_t> members) {
    return std::find(members.begin(), members.end(), x) != members.end();
  }
  std::int64_t next_map = 1;
};

// Positions in the larger sets: set 104 {1, 2} and set 103 {2, 3} of set 1; set 98 {1, 2} and set
// 101 {2, 3} of set 2. Element 4 of sets 1 and 2 is in none of them.
TEST_F(UpdatePass, MarginPartsOverSets2991) {
  struct Case {
    std::int32_t cs, v1, v2;
  } cases[] = {{30, 25, 26}, {48, 30, 31}};
  const Idx sets{2, 99, 1};
  for (const Case& k : cases) {
    const auto& zu = var(2, {});
    const auto& c = coef(k.cs, sets);
    const auto& a = var(k.v1, sets);
    const auto& b = var(k.v2, sets);
    check(k.cs, sets, [&](const Idx& x) {
      const std::int32_t i = x[0], r = x[2];
      const float cv = at(c, x, sets);
      if (in(r, {2, 3}) && in(i, {2, 3})) return cv * (at(a, x, sets) / 100.0F + at(b, x, sets) / 100.0F);
      if (in(r, {1, 2}) || (in(r, {2, 3}) && in(i, {1, 2}))) return cv * zu[0] / 100.0F;
      return 0.0F;
    });
  }
}

TEST_F(UpdatePass, PartsOverSets21) {
  struct Case {
    std::int32_t cs, v1, v2, v3, v4;
    bool three;  // zeroupdate parts, then the pair (VDPBA, VMPBA); else two pairs (VDPP, VMPP)
  } cases[] = {{46, 27, 28, 0, 0, true}, {49, 32, 33, 0, 0, true}, {50, 24, 34, 35, 27, false},
               {51, 29, 36, 37, 32, false}};
  const Idx sets{2, 1};
  for (const Case& k : cases) {
    const auto& zu = var(2, {});
    const auto& c = coef(k.cs, sets);
    for (auto v : {k.v1, k.v2, k.v3, k.v4})
      if (v) var(v, sets);
    auto V = [&](std::int32_t v, const Idx& x) { return at(test_support::stored_variables[v].r, x, sets); };
    check(k.cs, sets, [&](const Idx& x) {
      const std::int32_t i = x[0], r = x[1];
      const float cv = at(c, x, sets);
      if (k.three) {
        if (in(r, {2, 3}) && in(i, {2, 3})) return cv * (V(k.v1, x) / 100.0F + V(k.v2, x) / 100.0F);
        if (in(r, {1, 2}) || (in(r, {2, 3}) && in(i, {1, 2}))) return cv * zu[0] / 100.0F;
        return 0.0F;
      }
      if (in(r, {2, 3})) return cv * (V(k.v3, x) / 100.0F + V(k.v4, x) / 100.0F);
      if (in(r, {1, 2})) return cv * (V(k.v1, x) / 100.0F + V(k.v2, x) / 100.0F);
      return 0.0F;
    });
  }
}

// Set 20 {4, 2} of set 1, set 66 {1, 3} of set 2; coefficient 1042 over set 66 holds 3 and 1, which
// the map of subset 3415 ({3, 2, 4}) places at 4 and 3 of set 2.
TEST_F(UpdatePass, ResourceMaximaAndDemands) {
  const Idx sets{2, 1};
  test_support::stored_coefficients[1042].i = {3, 1};
  const auto& qc = var(110, sets);
  const auto& cmax = coef(19, sets);
  check(19, sets, [&](const Idx& x) {
    const std::int32_t i = x[0], r = x[1];
    if (!in(r, {4, 2}) || !in(i, {1, 3})) return 0.0F;
    const std::int32_t h = i == 1 ? 4 : 3;
    return at(qc, {h, r}, sets) * at(cmax, x, sets) / 100.0F;
  });
  const auto& cdem = coef(20, sets);
  check(20, sets, [&](const Idx& x) {
    if (!in(x[1], {4, 2}) || !in(x[0], {1, 3})) return 0.0F;
    return at(cdem, x, sets) * at(qc, x, sets) / 100.0F;
  });
}

// c01042's values are elements of subset 3415's small set (three elements here): one outside stops
// the run as every reader of the subset maps does, naming the value.
TEST_F(UpdatePass, ResMaxStopsOnAMappingValueOutsideItsSet) {
  coef(19, {2, 1});
  var(110, {2, 1});
  for (std::int32_t g : {0, 4, -1}) {
    test_support::stored_coefficients[1042].i = {1, g};
    cap.terminal.clear();
    EXPECT_EQ(status_of([&] { update_pass::run_routine(routine(19), run_frame::update_args()); }), 1) << g;
    const std::string v = std::to_string(g);
    for (const std::string& text :
         {" An element number read from the data lies outside its set: c01042(2) = " + v +
              ", where the update of coefficient \"ResMax\" asks for element " + v + " of subset 3415",
          "(E-Element " + v + " outside subset 3415)"})
      EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(),
                              [&](const std::string& l) { return l.find(text) != std::string::npos; }))
          << text << "\n" << testing::PrintToString(cap.terminal);
  }
}

// A computed change asking for a set or subset number past the model's tables stops with one E- line
// naming the number, before it reads past them (the tables hold 902 sets and 3415 subsets here).
TEST_F(UpdatePass, SetOrSubsetPastTheTablesStops) {
  struct Case {
    const char* what;
    std::function<void(const update_pass::Context&)> ask;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"set 0", [](const update_pass::Context&) { update_pass::Context::size(0); }, "E-Unexpected SETNO 0"},
      {"set past the table", [](const update_pass::Context&) { update_pass::Context::size(903); },
       "E-Unexpected SETNO 903"},
      {"subset 0", [](const update_pass::Context& x) { x.map(0, 1); }, "E-Unexpected SSNO 0"},
      {"the slot past the last subset", [](const update_pass::Context& x) { x.map(3416, 1); },
       "E-Unexpected SSNO 3416"},
      {"subset past the table", [](const update_pass::Context& x) { x.map(3417, 1); }, "E-Unexpected SSNO 3417"},
  };
  EXPECT_EQ(update_pass::Context::size(902), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cap.terminal.clear();
    ErrorText e;
    const update_pass::Context x{0, "", 0, {}, {}, e};
    EXPECT_EQ(status_of([&] { c.ask(x); }), 1);
    EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(), [&](const std::string& l) {
      return l.find(c.message) != std::string::npos;
    })) << c.message;
  }
}

// A computed change reads a subset's map for the elements of its small set only: subset 138 ({1, 3}
// of set 66, 2 elements) followed by 3415's map; element 3 would read 3415's first entry.
TEST_F(UpdatePass, ElementOutsideTheSmallSetStops) {
  ErrorText e;
  const update_pass::Context x{0, "VDFB", 0, {}, {}, e};
  EXPECT_EQ(x.map(138, 1), 1);
  EXPECT_EQ(x.map(138, 2), 3);
  for (const std::int32_t k : {3, 0, -1, 2147483647}) {
    SCOPED_TRACE(k);
    cap.terminal.clear();
    std::int32_t got = -7;
    EXPECT_EQ(status_of([&] { got = x.map(138, k); }), 1);
    EXPECT_EQ(got, -7);
    const std::string j = std::to_string(k);
    for (const std::string& text :
         {" The auxiliary table file does not match the program: the update of coefficient \"VDFB\" asks for element " +
              j + " of subset 138, whose small set 66 ('', header 'SSLS') has 2 elements.",
          "(E-Element " + j + " outside subset 138)"})
      EXPECT_TRUE(std::any_of(cap.terminal.begin(), cap.terminal.end(),
                              [&](const std::string& l) { return l.find(text) != std::string::npos; }))
          << text << "\n" << testing::PrintToString(cap.terminal);
  }
}

TEST_F(UpdatePass, OneStatementRoutines) {
  // VDFB, VMFB: the price without the middle argument.
  for (auto [cs, vp, vq] : {std::tuple{32, 6, 7}, std::tuple{33, 8, 9}}) {
    const Idx sets{2, 5, 1};
    const auto& c = coef(cs, sets);
    const auto& p = var(vp, {2, 1});
    const auto& q = var(vq, sets);
    check(cs, sets, [&](const Idx& x) {
      return at(c, x, sets) * (at(p, {x[0], x[2]}, {2, 1}) / 100.0F + at(q, x, sets) / 100.0F);
    });
  }
  {  // VXSB
    const Idx sets{2, 1, 1};
    const auto& c = coef(58, sets);
    const auto& p = var(6, {2, 1});
    const auto& q = var(46, sets);
    check(58, sets, [&](const Idx& x) {
      return at(c, x, sets) * (at(p, {x[0], x[1]}, {2, 1}) / 100.0F + at(q, x, sets) / 100.0F);
    });
  }
  {  // VST: element m of set 3 is element 4 or 1 of set 2
    const Idx sets{3, 1};
    const auto& c = coef(62, sets);
    const auto& q = var(50, sets);
    const auto& p = var(6, {2, 1});
    check(62, sets, [&](const Idx& x) {
      const std::int32_t m2 = x[0] == 1 ? 4 : 1;
      return at(c, x, sets) * (at(q, x, sets) / 100.0F + at(p, {m2, x[1]}, {2, 1}) / 100.0F);
    });
  }
  {  // UTILSAVE: the difference first
    const auto& c = coef(137, {1});
    const auto& v43 = var(43, {1});
    const auto& pop = var(52, {1});
    check(137, {1}, [&](const Idx& x) {
      const auto r = static_cast<std::size_t>(x[0] - 1);
      return ((v43[r] - pop[r]) / 100.0F) * c[r];
    });
  }
  {  // VTMFSD: pt at the first argument
    const Idx sets{3, 2, 1, 1};
    const auto& c = coef(156, sets);
    const auto& q = var(134, sets);
    const auto& pt = var(135, {3});
    check(156, sets, [&](const Idx& x) {
      return at(c, x, sets) * (pt[static_cast<std::size_t>(x[0] - 1)] / 100.0F + at(q, x, sets) / 100.0F);
    });
  }
  {  // QLAB: element k of set 16 is element 3 or 1 of set 6
    const Idx sets{16, 5, 1};
    const auto& c = coef(301, sets);
    const auto& q = var(15, {6, 5, 1});
    check(301, sets, [&](const Idx& x) {
      const std::int32_t k6 = x[0] == 1 ? 3 : 1;
      return at(c, x, sets) * at(q, {k6, x[1], x[2]}, {6, 5, 1}) / 100.0F;
    });
  }
  {  // LANDTYPES: the variable at the second argument
    const Idx sets{17, 43};
    const auto& c = coef(1004, sets);
    const auto& v = var(308, {43});
    check(1004, sets,
          [&](const Idx& x) { return at(c, x, sets) * v[static_cast<std::size_t>(x[1] - 1)] / 100.0F; });
  }
  {  // CETLANDVA: set 45 {4, 3} of set 1, the variables at the set-45 index
    const Idx sets{873, 1};
    const auto& c = coef(1031, sets);
    const auto& q = var(320, {873, 45});
    const auto& p = var(321, {873, 45});
    check(1031, sets, [&](const Idx& x) {
      const std::int32_t k = x[1] == 4 ? 1 : x[1] == 3 ? 2 : 0;
      if (k == 0) return 0.0F;
      return at(c, x, sets) * (at(q, {x[0], k}, {873, 45}) / 100.0F + at(p, {x[0], k}, {873, 45}) / 100.0F);
    });
  }
}

// Coefficients over set 1 reached through a subset: 39 {2, 4}, 43 {1, 2, 4}, 41 {3, 1}.
TEST_F(UpdatePass, ChangesThroughASubsetOfSet1) {
  const auto& zu = var(2, {});
  struct Case {
    std::int32_t cs, v, small;
    std::vector<std::int32_t> pos;
    bool copy;  // kind c: the variable's value; else the percentage of the variable
  } cases[] = {{998, 303, 39, {2, 4}, false}, {999, 304, 43, {1, 2, 4}, false}, {1012, 2, 41, {3, 1}, false},
               {1018, 312, 41, {3, 1}, true},  {1019, 313, 41, {3, 1}, true},     {1020, 314, 41, {3, 1}, true}};
  for (const Case& k : cases) {
    const auto& c = coef(k.cs, {1});
    const auto& v = k.v == 2 ? zu : var(k.v, {k.small});
    check(k.cs, {1}, [&](const Idx& x) {
      const auto it = std::find(k.pos.begin(), k.pos.end(), x[0]);
      if (it == k.pos.end()) return 0.0F;
      const float vk = k.v == 2 ? v[0] : v[static_cast<std::size_t>(it - k.pos.begin())];
      return k.copy ? vk : c[static_cast<std::size_t>(x[0] - 1)] * vk / 100.0F;
    });
  }
}

// ETAXRATE: set 20 {4, 2} of set 1; the sum picks the set-20 element at r, or nothing.
TEST_F(UpdatePass, TaxRateSumOverSet20) {
  const Idx sets{86, 89, 92, 1};
  for (std::int32_t n20 : {2, 0}) {
    ssz(20) = n20;
    coef(1095, sets);
    const auto& v = var(380, {86, 89, 92, 20});
    check(1095, sets, [&](const Idx& x) {
      const std::int32_t k = n20 == 0 ? 0 : x[3] == 4 ? 1 : x[3] == 2 ? 2 : 0;
      if (k == 0) return 0.0F;
      return at(v, {x[0], x[1], x[2], k}, {86, 89, 92, 20});
    });
  }
}

TEST_F(UpdatePass, MarginValuesAndQuantitiesOfGroup272) {
  const auto& zu = var(2, {});
  for (auto [cs, vq] : {std::pair{1115, 389}, std::pair{1116, 388}}) {
    const Idx sets{2, 99, 98, 103};
    const auto& c = coef(cs, sets);
    const auto& q = var(vq, sets);
    const auto& pds = var(6, {2, 1});
    check(cs, sets, [&](const Idx& x) {
      const std::int32_t i = x[0], k = x[2], r = x[3];
      const float cv = at(c, x, sets);
      if (in(i, {2, 3})) {
        const std::int32_t k2 = k == 1 ? 1 : 2, r1 = r == 1 ? 2 : 3;  // set 98 in set 2, set 103 in set 1
        return (at(q, x, sets) / 100.0F + at(pds, {k2, r1}, {2, 1}) / 100.0F) * cv;
      }
      if (in(i, {1, 2})) return (cv * zu[0]) / 100.0F;
      return 0.0F;
    });
  }
  for (auto [cs, vq] : {std::pair{1128, 389}, std::pair{1130, 388}}) {
    const Idx sets{2, 99, 98, 1};
    const auto& c = coef(cs, sets);
    const auto& q = var(vq, {2, 99, 98, 103});
    check(cs, sets, [&](const Idx& x) {
      const std::int32_t i = x[0], r = x[3];
      const float cv = at(c, x, sets);
      if (in(r, {2, 3}) && in(i, {2, 3})) {
        const std::int32_t s = r == 2 ? 1 : 2;  // the set-103 index
        return (at(q, {x[0], x[1], x[2], s}, {2, 99, 98, 103}) * cv) / 100.0F;
      }
      if (in(r, {1, 2}) || (in(r, {2, 3}) && in(i, {1, 2}))) return (cv * zu[0]) / 100.0F;
      return 0.0F;
    });
  }
  for (auto [cs, vq] : {std::pair{1129, 30}, std::pair{1131, 25}}) {
    const Idx sets{2, 99, 1};
    const auto& c = coef(cs, sets);
    const auto& q = var(vq, sets);
    check(cs, sets, [&](const Idx& x) {
      const std::int32_t i = x[0], r = x[2];
      const float cv = at(c, x, sets);
      if (in(r, {2, 3}) && in(i, {2, 3})) return (cv * at(q, x, sets)) / 100.0F;
      if (in(r, {1, 2}) || (in(r, {2, 3}) && in(i, {1, 2}))) return (cv * zu[0]) / 100.0F;
      return 0.0F;
    });
  }
}

TEST_F(UpdatePass, StandardForms) {
  const auto& zu = var(2, {});
  {  // VERNUM: zero change
    coef(2, {});
    check(2, {}, [](const Idx&) { return 0.0F; });
  }
  {  // gap: the copy of variable 3
    coef(15, {});
    const auto& v = var(3, {});
    check(15, {}, [&](const Idx&) { return v[0]; });
  }
  {  // TRANSFR: one value of zeroupdate for every element
    const auto& c = coef(76, {1});
    check(76, {1}, [&](const Idx& x) { return c[static_cast<std::size_t>(x[0] - 1)] * zu[0] / 100.0F; });
  }
  {  // LDEM: percentage
    const Idx sets{5, 17, 1};
    const auto& c = coef(14, sets);
    const auto& v = var(305, sets);
    check(14, sets, [&](const Idx& x) { return at(c, x, sets) * at(v, x, sets) / 100.0F; });
  }
  {  // VDFP: product
    const Idx sets{2, 5, 1};
    const auto& c = coef(34, sets);
    const auto& a = var(7, sets);
    const auto& b = var(10, sets);
    check(34, sets, [&](const Idx& x) { return at(c, x, sets) * (at(a, x, sets) / 100.0F + at(b, x, sets) / 100.0F); });
  }
}

// Debug switch 11 floors a negative new value of a percentage update at C / 100, never a change
// update's.
TEST_F(UpdatePass, KindReachesTheMethodStep) {
  xqdebg::debg[11] = 1;
  var(2, {})[0] = -500.0F;
  coef(76, {1});
  update_pass::run_routine(routine(76), run_frame::update_args());
  EXPECT_FLOAT_EQ(test_support::stored_updates[76].r[0], 0.02F);
  coef(1001, {1});
  var(307, {1})[0] = -100.0F;
  update_pass::run_routine(routine(1001), run_frame::update_args());
  EXPECT_FLOAT_EQ(test_support::stored_updates[1001].r[0], -98.0F);
  xqdebg::debg[11] = 0;
}

// VERNUM under Gragg with N = 2: its middle pass gives the stored value, its final pass the mean of
// the current and the stored value.
TEST_F(UpdatePass, ZeroChangeUnderGragg) {
  ScratchDir dir;
  fio::OpenSpec spec;
  spec.file = dir.file("dwk.dat");
  spec.status = fio::Status::replace;
  spec.access = fio::Access::direct;
  spec.form = fio::Form::unformatted;
  spec.recl = 800;
  const std::int32_t unit = 71;
  ASSERT_EQ(fio::open(unit, spec), 0);
  const std::vector<float> w{3.0F};
  ErrorText e;
  wrvda(unit, 5, 1, true, 1, w, false, 0, {}, e);
  ASSERT_TRUE(e.blank()) << e.view();
  vqinc1::method = "gragg";
  xqrun1::nstep = 2;
  xqun1::dwkun = unit;
  dwkpos(2) = 5;
  for (auto [kstep, expected] : {std::pair{1, 7.0F}, std::pair{2, 3.0F}, std::pair{3, 5.0F}}) {
    coef(2, {})[0] = 7.0F;
    xqrun1::kstep = kstep;
    update_pass::run_routine(routine(2), run_frame::update_args());
    EXPECT_FLOAT_EQ(test_support::stored_updates[2].r[0], expected) << kstep;
  }
  xqun1::dwkun = 0;
  fio::close(unit);
}

TEST_F(UpdatePass, ContextTextsAndTiming) {
  // DMARGB carries three statements: the context of the last, one xquda2, the texts.
  const Idx sets{2, 99, 1};
  var(2, {});
  coef(30, sets);
  var(25, sets);
  var(26, sets);
  update_pass::run_routine(routine(30), run_frame::update_args());
  EXPECT_EQ(aritherror::currentaction.trimmed(), "update of coefficient \"DMARGB\"");
  EXPECT_EQ(aritherror::currentaction2.trimmed(), "at line 1240 in the MRV file");
  EXPECT_EQ(aritherror::currentigno, 514);
  EXPECT_EQ(aritherror::currentigtp.trimmed(), "ud");
  EXPECT_EQ(aritherror::currentactno1, 18);
  EXPECT_EQ(aritherror::currentactno2, 0);
  // A levels-variable update.
  coef(15, {});
  var(3, {});
  update_pass::run_routine(routine(15), run_frame::update_args());
  EXPECT_EQ(aritherror::currentaction2.trimmed(), "which is a levels variable...");
  EXPECT_EQ(aritherror::currentactno1, 112);
  EXPECT_EQ(update_pass::routine_text("while completing", "gap"), " while completing update of coefficient \"gap\"");
}

// Group 247 with the echo on: the echo lines, the memory numbers and the range tests in order.
TEST_F(UpdatePass, CallOrderOfGroup247) {
  test_support::stored_coefficients[1042].i = {1, 2};
  for (std::int32_t v : {2, 3}) var(v, {});
  for (std::int32_t v : {305}) var(v, {5, 17, 1});
  for (std::int32_t v : {110}) var(v, {2, 1});
  for (std::int32_t v : {25, 26}) var(v, {2, 99, 1});
  for (std::int32_t v : {7, 10}) var(v, {2, 5, 1});
  var(9, {2, 5, 1});
  var(6, {2, 1});
  var(8, {2, 1});
  coef(2, {});
  coef(14, {5, 17, 1});
  coef(15, {});
  coef(19, {2, 1});
  coef(20, {2, 1});
  coef(30, {2, 99, 1});
  coef(32, {2, 5, 1});
  coef(33, {2, 5, 1});
  coef(34, {2, 5, 1});
  vqinc1::echo1 = true;
  xqprog::mv.contsi = true;
  fenmor_updates::groups()[0](run_frame::update_args());
  const std::vector<std::string> expect{"mem 15",  "mem 10354", "mem 11622", "mem 10695", "mem 10696", "mem 514",
                                        "test u 30", "mem 452", "test u 32", "mem 457",   "test u 33", "mem 461"};
  EXPECT_EQ(calls, expect);
  EXPECT_TRUE(has_line(" Update of \"VERNUM\"")) << cap.out;
  EXPECT_TRUE(has_line(" Update of \"VDFP\"")) << cap.out;
}

// A range test that clears the continue flag ends its group and the pass: groups 247 to 274 through
// the main program's update phase.
TEST_F(UpdatePass, FailedRangeTestEndsThePass) {
  struct Case {
    std::int32_t at;
    std::vector<std::string> tail;  // the last calls
  } cases[] = {
      {30, {"mem 514", "test u 30"}},                 // group 247 stops before VDFB
      {34, {"mem 461", "test u 34"}},                 // the test at the start of group 248
      {51, {"mem 551", "test u 51"}},                 // the test at the start of group 249
      {1115, {"mem 11093", "test u 1115"}},           // group 272 after order 7
  };
  model_program::current = &fenmor_model::model();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.at);
    // Every set empty: only the single values have elements, so only the calls matter.
    for (std::int32_t s = 1; s <= numst; ++s) ssz(s) = 0;
    for (const auto& g : fenmor_updates::group_tables())
      for (const auto& r : g.routines) {
        Idx sets;
        for (auto s : r.sets)
          if (s) sets.push_back(s);
        coef(r.csno, sets);
      }
    for (std::int32_t v : {1, 2, 3, 318}) var(v, {});
    calls.clear();
    clear_at = k.at;
    run_frame::default_phases().updates();
    ASSERT_GE(calls.size(), k.tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<std::ptrdiff_t>(k.tail.size()), calls.end()), k.tail);
    EXPECT_FALSE(xqprog::mv.contsi);
  }
  // No failure: all 107 routines and their 36 range tests run.
  clear_at = 0;
  calls.clear();
  run_frame::default_phases().updates();
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.starts_with("mem"); }), 107);
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& s) { return s.starts_with("test"); }), 36);
  EXPECT_EQ(calls.back(), "test u 1131");
  EXPECT_FALSE(has_line(" Update of \"VERNUM\"")) << "no echo without echo1";
}

}  // namespace
