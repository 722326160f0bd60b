// A small instance of FENMOR's sets for the first-pass formula groups: two regions, three
// commodities, two activities, two endowments, with the subsets the groups read, every coefficient
// they touch allocated, and the formula services recording their calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/main/run_frame.hpp"
#include "model/store/gen/fenmor_c11.hpp"
#include "tests/model/formulas/formula_instance.hpp"

namespace share_test {

using frames_test::calls;

inline constexpr std::int32_t REG = 1, COMM = 2, SET3 = 3, SET5 = 5, ENDW = 6, DEMD = 12, FLOWS = 35, MARG = 99;
inline constexpr std::int32_t SET101 = 101, WREG = 103, SET104 = 104, SET110 = 110;

using formulas_test::alloc;

// One statement of a group as its calls show it: the echo name, "#line" of an assertion, "rwd",
// "map" (xq1mf, gated) or "ss" (xqniss); a gated formula runs on the preliminary or first pass only.
struct Stmt {
  std::int32_t ig;
  const char* what;
  bool gated = false;
};

// The calls group_calls() expects from the statements, with the gate open or shut.
inline std::vector<std::string> expected_calls(std::span<const Stmt> statements, bool gate) {
  std::vector<std::string> v;
  for (const auto& s : statements) {
    const std::string what = s.what, ig = std::to_string(s.ig);
    if (what == "rwd") {
      v.push_back("xqdorwd " + ig);
    } else if (what == "ss") {
      v.push_back("xqniss " + ig);
    } else if (what == "map") {
      if (gate) v.push_back("xq1mf " + ig + " " + (run_frame::formula_args().fstpas ? "1" : "0"));
    } else if (!s.gated || gate) {
      v.push_back(what[0] == '#' ? "echo Assertion at line number " + what.substr(1) : "echo Formula for '" + what + "'");
      v.push_back("mem< " + ig);
    }
  }
  return v;
}

// The first-pass instance's tables: set 101 = COMM 1 and 3; WREG = region 2; set 104 = both
// regions; set 110 = the second element of set 3 and of set 101; DEMD at flows 1 and 6, COMM at 1-3,
// ENDW at 4-5.
inline formulas_test::Layout layout() {
  return {.sets = 120,
          .sizes = {{REG, 2},
                    {COMM, 3},
                    {SET3, 2},
                    {SET5, 2},
                    {ENDW, 2},
                    {DEMD, 2},
                    {FLOWS, 7},
                    {MARG, 2},
                    {SET101, 2},
                    {WREG, 1},
                    {SET104, 2},
                    {SET110, 1}},
          .subsets = 240,
          .map_entries = 40,
          .placements = {{193, {1, 3}},
                         {202, {2}},
                         {205, {1, 2}},
                         {221, {2}},
                         {222, {2}},
                         {75, {1, 6}},
                         {77, {1, 2, 3}},
                         {80, {4, 5}}},
          .statements = 1500};
}

class Instance : public formulas_test::Instance {
 protected:
  Instance() : Instance(layout()) {}
  explicit Instance(formulas_test::Layout l) : formulas_test::Instance(std::move(l)) {}
  void allocate_arrays() override { allocate_all(); }
  static void allocate_all() {
    using namespace fenmor_c11;
    constexpr int r = 2, c = 3, s5 = 2, e = 2, m = 2, s3 = 2, k = 2, fl = 7;
    for (auto* a : {&c00030, &c00048}) alloc(*a, c, m, r);
    for (auto* a : {&c00032, &c00033, &c00034, &c00035, &c00039, &c00040, &c00077, &c00088, &c00089, &c00110})
      alloc(*a, c, s5, r);
    for (auto* a : {&c00036, &c00037, &c00038, &c00091, &c00093, &c00114}) alloc(*a, e, s5, r);
    for (auto* a : {&c00041, &c00042, &c00043, &c00044, &c00045, &c00047, &c00050, &c00051, &c00052, &c00053,
                    &c00054, &c00055, &c00068, &c00069, &c00070, &c00072, &c00074, &c00079, &c00080, &c00082,
                    &c00083, &c00085, &c00086, &c00101, &c00102, &c00104})
      alloc(*a, c, r);
    for (auto* a : {&c00056, &c00057, &c00071, &c00073, &c00075, &c00076, &c00078, &c00081, &c00084, &c00087,
                    &c00090, &c00092, &c00095, &c00097, &c00098, &c00099, &c00103})
      alloc(*a, r);
    for (auto* a : {&c00058, &c00059, &c00060, &c00061, &c00094, &c00096}) alloc(*a, c, r, r);
    alloc(c00062, s3, r);
    alloc(c00063, fl, s5, r);
    for (auto* a : {&c00064, &c00106, &c00108, &c00109, &c00111, &c00112}) alloc(*a, s5, r);
    alloc(c00100, 1);
    alloc(c00107, k, s5, r);
    alloc(c00113, e);
    for (auto* a : {&c00115, &c00118, &c00119, &c00121, &c00149}) alloc(*a, c, s5, r);
    for (auto* a : {&c00066, &c00116, &c00117}) alloc(*a, s5, r);
    for (auto* a : {&c00067, &c00120, &c00138, &c00139, &c00141, &c00143, &c00144, &c00146, &c00147, &c00148,
                    &c00150, &c00151, &c00152, &c00153, &c00154})
      alloc(*a, c, r);
    for (auto* a : {&c00122, &c00124, &c00125, &c00126, &c00127, &c00128, &c00129, &c00130, &c00131, &c00132,
                    &c00133, &c00134, &c00135, &c00136, &c00137, &c00145})
      alloc(*a, r);
    for (auto* a : {&c00140, &c00142}) alloc(*a, c, c, r);
    for (auto* a : {&c00155, &c00157}) alloc(*a, c, r, r);
    for (auto* a : {&c00156, &c00160}) alloc(*a, s3, c, r, r);
    for (auto* a : {&c00026, &c00158}) alloc(*a, 1);
    for (auto* a : {&c00159, &c00161, &c00165}) alloc(*a, s3);
    alloc(c00162, r);
    alloc(c00163, 1);
    alloc(c00164, s3, c, r, r);
    alloc(c00166, s3, r);
    for (auto* a : {&c00167, &c00168, &c00169}) alloc(*a, c, r, r);
    alloc(c00170, c, s5, r);
    for (auto* a : {&c00171, &c00172}) alloc(*a, c, r);
  }
  // The calls of the group itself: echoes, statement services and the routines it frames.
  static std::vector<std::string> group_calls() {
    std::vector<std::string> v;
    for (const auto& s : calls)
      if (s.rfind("echo", 0) == 0 || s.rfind("xqniss", 0) == 0 || s.rfind("xqdorwd", 0) == 0 ||
          s.rfind("xq1mf", 0) == 0 || s.rfind("mem<", 0) == 0)
        v.push_back(s);
    return v;
  }
  // group_calls() with the set statements and the allocations.
  static std::vector<std::string> statement_calls() {
    std::vector<std::string> v;
    for (const auto& s : calls)
      if (s.rfind("echo", 0) == 0 || s.rfind("xqniss", 0) == 0 || s.rfind("xqdorwd", 0) == 0 ||
          s.rfind("xq1mf", 0) == 0 || s.rfind("mem<", 0) == 0 || s.rfind("xqst", 0) == 0 || s.rfind("xqal1c", 0) == 0)
        v.push_back(s);
    return v;
  }
};

}  // namespace share_test
