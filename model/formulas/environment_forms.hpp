// What the bodies of groups m00172 to m00182 share: coefficient views by number, the
// blend of a parameter with a table summed over set 869, the numbers of the land-use nest's levels,
// the loop of the greenhouse-gas family (region, subset of set 92, subset of set 89, gas) and zero
// fills by number.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/formulas/formula_forms.hpp"
#include "model/store/coef_views.hpp"
#include "model/store/nest_numbering.hpp"

namespace environment_forms {

using formula_forms::d;
using formula_forms::f;

inline constexpr std::int32_t REG = 1, SET2 = 2, SET5 = 5, SET6 = 6, SET17 = 17, SET20 = 20, SET39 = 39, SET41 = 41,
                              SET43 = 43, SET45 = 45, SET66 = 66, SET86 = 86, SET89 = 89, SET90 = 90, SET91 = 91,
                              SET92 = 92, SET93 = 93, SET94 = 94, SET95 = 95, SET96 = 96, SET865 = 865,
                              SET869 = 869, SET870 = 870, SET872 = 872, SET873 = 873, SET875 = 875, SET895 = 895,
                              SET898 = 898, SET902 = 902, SET904 = 904, SET906 = 906;

// Coefficients by number as views of their store shape.
using kernel::View;
using store_views::coef;
using store_views::int_coef;

// x(m) + SUM(j, set 869: p(map 3367 at j, m) - x(m)), each step s = (s + p) - x(m) in double.
inline double summed_over_869(const View<float, 2>& p, float x, std::int64_t m) {
  double s = 0.0;
  for (std::int32_t j = 1; j <= kernel::size(SET869); ++j) s = (s + d(p(kernel::map(3367, j), m))) - d(x);
  return s + d(x);
}
// The blend of the land supply parameters over the regions of set 41 (map 96 into set 1):
// x(m) = summed_over_869 * (1 - w) + x(m) * w, both factors with w in single precision.
void blend_over_41(std::int32_t table, std::int32_t param);

// The row of a set formula writing its membership into map `map` over the big set.
constexpr formula_frame::Row set_row(std::int32_t formula, std::int32_t igno, std::int32_t line,
                                     std::string_view name, formula_frame::Body body, std::int32_t map,
                                     std::int32_t big) {
  formula_frame::Row r = formula_forms::row(formula_frame::Kind::st, formula, igno, line, name, body);
  r.subset = map;
  r.big_set = big;
  return r;
}
inline std::span<const formula_frame::Row, 1> one(const formula_frame::Row& r) {
  return std::span<const formula_frame::Row, 1>(&r, 1);
}

// Level n (9 .. 1) of the land-use nest: its sets and maps (the nests' numbering), statements, formulas and
// MRV lines.
struct Level {
  std::int32_t n;
  constexpr std::int32_t sub_set() const { return nest_numbering::land_level(n).sub_set; }
  constexpr std::int32_t inp_set() const { return nest_numbering::land_level(n).inp_set; }
  constexpr std::int32_t sub_in_872() const { return nest_numbering::land_level(n).sub_in_872; }
  constexpr std::int32_t sub_in_873() const { return nest_numbering::land_level(n).sub_in_873; }
  constexpr std::int32_t inp_in_875() const { return nest_numbering::land_level(n).inp_in_875; }
  constexpr std::int32_t inp_in_873() const { return nest_numbering::land_level(n).inp_in_873; }
  constexpr std::int32_t sub_statement() const { return 10501 + 8 * (8 - n); }  // CETSUBn's set formula
  constexpr std::int32_t inp_statement() const { return sub_statement() + 4; }
  constexpr std::int32_t sub_formula() const { return 2057 + 2 * (8 - n); }
  constexpr std::int32_t sub_line() const { return 21893 + 6 * (8 - n); }
  constexpr std::int32_t value_formula() const { return 2075 + 2 * (9 - n); }  // CETLND_SUB; CETLANDVA + 1
  constexpr std::int32_t share_formula() const { return 2093 + (9 - n); }
  constexpr std::int32_t share_coef() const { return 1033 + (9 - n); }
};
static_assert(Level{9}.sub_statement() == 10493 && Level{9}.sub_formula() == 2055 && Level{9}.sub_line() == 21887);
static_assert(Level{4}.inp_statement() == 10537 && Level{4}.inp_set() == 887 && Level{4}.inp_in_875() == 3397);
static_assert(Level{1}.sub_statement() == 10557 && Level{1}.inp_in_873() == 3410 && Level{1}.sub_line() == 21935);
static_assert(Level{1}.value_formula() == 2091 && Level{1}.share_formula() == 2101 && Level{1}.share_coef() == 1041);
constexpr Level level_of_formula(std::int32_t formula) {
  if (formula >= 2093) return Level{9 - (formula - 2093)};
  if (formula >= 2075) return Level{9 - (formula - 2075) / 2};
  return Level{9 - (formula - 2055) / 2};
}
static_assert(level_of_formula(2056).n == 9 && level_of_formula(2057).n == 8 && level_of_formula(2072).n == 1);
static_assert(level_of_formula(2076).n == 9 && level_of_formula(2092).n == 1 && level_of_formula(2101).n == 1);

// The set formulas of the nest's levels (cetnest.cpp): CETSUBn, element i a member when i = n;
// CETINPn, input i a member when SUM(j, CETSUBn: c01029(i, its map at j)) = 1.0 exactly; TOP_COMM,
// element 1.
void cet_sub(formula_frame::Call& c);
void cet_inp(formula_frame::Call& c);
void top_comm(formula_frame::Call& c);

// A member of the greenhouse-gas family: the loops r (set 1, outermost), j over U, i over S, g over
// set 86 (innermost), the element at (g, map ms at i, map mu at j, r); f(g, p, n, r, i, j) with p
// and n the positions in sets 89 and 92. The guard's positions follow the indices g, i, j, r.
struct GhgRange {
  std::int32_t u, mu, s, ms;
};
template <typename F>
void over_ghg(formula_frame::Call& c, const GhgRange& rg, F&& fn) {
  const std::int32_t nr = kernel::size(REG), nj = kernel::size(rg.u), ni = kernel::size(rg.s), ng = kernel::size(SET86);
  for (std::int32_t r = 1; r <= nr; ++r)
    for (std::int32_t j = 1; j <= nj; ++j) {
      const std::int64_t n = kernel::map(rg.mu, j);
      for (std::int32_t i = 1; i <= ni; ++i) {
        const std::int64_t p = kernel::map(rg.ms, i);
        for (std::int32_t g = 1; g <= ng; ++g) {
          c.guard.at = {g, i, j, r};
          fn(g, p, n, r, i, j);
        }
      }
    }
}

// Coefficient csno of rank R set to 0.
template <std::size_t R>
void zero_fill(std::int32_t csno) {
  formula_forms::fill(coef<R>(csno), 0.0F);
}

}  // namespace environment_forms
