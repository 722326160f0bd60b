// The production-nest equations: E_pfaX, E_qfaX and E_qoX of nest X written once, instanced twenty times.
//
// Nest n (0 for A .. 19 for T) owns 34 sets, 150 subset relations and 34 coefficients from its base, three
// equations, and sixteen submatrix routines 3152 + 16n + r, one per role r of `roles`. Every number of nest
// n is the number of nest A plus a fixed step per nest; the offsets below count from the nest's own base.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/store/nest_numbering.hpp"

namespace nest_equations {

inline constexpr int kNests = nest_numbering::kBlocks;
inline constexpr int kRoles = 16;
inline constexpr int kLevels = 15;  // k = 15 .. 1; level 0 stands for the top level below

// Bases (nest A) and steps per nest; those of the sets, subsets and coefficients are the nests' numbering.
using nest_numbering::kSetBase, nest_numbering::kSetStep;
using nest_numbering::kSubsetBase, nest_numbering::kSubsetStep;
using nest_numbering::kCoefBase, nest_numbering::kCoefStep;
inline constexpr int kEquationBase = 223, kEquationStep = 3;
inline constexpr int kStatementBase = 2644, kStatementStep = 402;
inline constexpr int kRoutineBase = 3152, kRoutineStep = 16;

// Offsets within a nest. Level k of a nest owns seven subset relations from kSubLevel + 7(15 - k), of
// which the equations use +2 (SUBk_X in set 30), +5 (in SUBPR_COMM) and +6 (in set 35).
inline constexpr int kSetSectorsOff = 0, kSetSubOff = 3, kSetInpOff = 18, kSetInpTopOff = 33;
inline constexpr int kSubsetSectorsOff = 0, kSubsetLevelOff = 13, kSubsetInpOff = 118, kSubsetInpTopOff = 148;
inline constexpr int kLevelInNests = 2, kLevelInSubpr = 5, kLevelInInputs = 6;
inline constexpr int kCoefShareOff = 3, kCoefShareTopOff = 33;
inline constexpr std::array<int, 3> kStatementOff{0, 35, 36};  // E_pfaX, E_qfaX, E_qoX

// Numbers every nest shares.
inline constexpr int kSetRegions = 1, kSetComm = 2, kSetSectors = 5, kSetRowRegions = 27, kSetTop = 29,
                     kSetNests = 30, kSetSubpr = 34, kSetInputs = 35;
inline constexpr int kSubsetRowRegions = 48, kSubsetTop = 50, kSubsetSubpr = 76;
inline constexpr int kCoefElProd = 11, kCoefMakes = 39;
inline constexpr int kVarTime = 1, kVarPo = 74, kVarQo = 75, kVarAo = 76, kVarPfa = 83, kVarQfa = 84, kVarAfa = 85,
                     kVarProfitslack = 87;

// The three equations of a nest, in statement order.
enum class Eq : std::int8_t { pfa, qfa, qo };

// The body of a role; `Role::sign` and `Role::vcno` choose among the cases one body covers.
enum class Body : std::int8_t {
  time,          // one constant -0.0 per row, kept only with kzc
  pfa_shares,    // E_pfaX price (own 1.0, then -share) and technology (+share) columns
  qfa_output,    // E_qfaX po, qo, ao: the top-level terms
  qfa_price,     // E_qfaX pfa: level and top elasticities
  qfa_quantity,  // E_qfaX qfa: own 1.0, -1.0 on each level's composite
  qfa_tech,      // E_qfaX afa: 1 - sigma per level holding the input
  qo_output,     // E_qoX po, qo, ao, profitslack: the make test
  qo_input,      // E_qoX pfa, afa: the top-level shares under the make test
};

// The coefficient arrays a role reads, in argument order.
enum class Coefs : std::int8_t { none, level_shares, el_prod, makes, makes_top_shares };

struct Role {
  Eq eq;
  std::string_view variable;
  std::int32_t vcno;
  Body body;
  Coefs coefs;
  bool merged;  // a row can reach one column twice: repeated columns summed into the first entry
  std::int8_t sign;  // pfa_shares: -1 price column (the sum enters negated after the own 1.0), +1 technology
};

inline constexpr std::array<Role, kRoles> roles{{
    {Eq::pfa, "time", kVarTime, Body::time, Coefs::none, false, 0},
    {Eq::pfa, "pfa", kVarPfa, Body::pfa_shares, Coefs::level_shares, true, -1},
    {Eq::pfa, "afa", kVarAfa, Body::pfa_shares, Coefs::level_shares, true, 1},
    {Eq::qfa, "time", kVarTime, Body::time, Coefs::none, false, 0},
    {Eq::qfa, "po", kVarPo, Body::qfa_output, Coefs::el_prod, false, 0},
    {Eq::qfa, "qo", kVarQo, Body::qfa_output, Coefs::none, false, 0},
    {Eq::qfa, "ao", kVarAo, Body::qfa_output, Coefs::el_prod, false, 0},
    {Eq::qfa, "pfa", kVarPfa, Body::qfa_price, Coefs::el_prod, true, 0},
    {Eq::qfa, "qfa", kVarQfa, Body::qfa_quantity, Coefs::none, true, 0},
    {Eq::qfa, "afa", kVarAfa, Body::qfa_tech, Coefs::el_prod, true, 0},
    {Eq::qo, "po", kVarPo, Body::qo_output, Coefs::makes, false, 0},
    {Eq::qo, "qo", kVarQo, Body::qo_output, Coefs::makes, false, 0},
    {Eq::qo, "ao", kVarAo, Body::qo_output, Coefs::makes, false, 0},
    {Eq::qo, "pfa", kVarPfa, Body::qo_input, Coefs::makes_top_shares, false, 0},
    {Eq::qo, "afa", kVarAfa, Body::qo_input, Coefs::makes_top_shares, false, 0},
    {Eq::qo, "profitslack", kVarProfitslack, Body::qo_output, Coefs::makes, false, 0},
}};

// The first role of each equation, and one past its last.
constexpr int first_role(Eq e) { return e == Eq::pfa ? 0 : e == Eq::qfa ? 3 : 10; }
constexpr int end_role(Eq e) { return e == Eq::pfa ? 3 : e == Eq::qfa ? 10 : 16; }

// Numbers of nest n by role; level k = 15 .. 1, and k = 0 for the top level where one exists.
using nest_numbering::set_base, nest_numbering::subset_base, nest_numbering::coef_base;
constexpr int sectors_set(int n) { return set_base(n) + kSetSectorsOff; }
constexpr int sub_set(int n, int k) { return set_base(n) + kSetSubOff + (kLevels - k); }
constexpr int inp_set(int n, int k) {
  return k == 0 ? set_base(n) + kSetInpTopOff : set_base(n) + kSetInpOff + (kLevels - k);
}
constexpr int sectors_subset(int n) { return subset_base(n) + kSubsetSectorsOff; }  // in set 5
constexpr int level_subset(int n, int k) { return subset_base(n) + kSubsetLevelOff + 7 * (kLevels - k); }
constexpr int sub_in_nests(int n, int k) { return level_subset(n, k) + kLevelInNests; }    // SUBk_X in set 30
constexpr int sub_in_subpr(int n, int k) { return level_subset(n, k) + kLevelInSubpr; }    // in SUBPR_COMM
constexpr int sub_in_inputs(int n, int k) { return level_subset(n, k) + kLevelInInputs; }  // in set 35
constexpr int inp_subset(int n, int k) {  // INPk_X in set 35; k = 0: INPTOP_X
  return k == 0 ? subset_base(n) + kSubsetInpTopOff : subset_base(n) + kSubsetInpOff + 2 * (kLevels - k);
}
constexpr int share_coef(int n, int k) {  // CSINPk_X; k = 0: CSINPTOP_X
  return k == 0 ? coef_base(n) + kCoefShareTopOff : coef_base(n) + kCoefShareOff + 2 * (kLevels - k);
}
constexpr int equation_number(int n, Eq e) { return kEquationBase + kEquationStep * n + static_cast<int>(e); }
constexpr int statement_number(int n, Eq e) {
  return kStatementBase + kStatementStep * n + kStatementOff[static_cast<std::size_t>(e)];
}
constexpr int routine_number(int n, int r) { return kRoutineBase + kRoutineStep * n + r; }
constexpr int nest_of_routine(int number) { return (number - kRoutineBase) / kRoutineStep; }

constexpr char nest_letter(int n) { return static_cast<char>('A' + n); }

// The corners: nest A's and nest D's first and last numbers, nest T's routines.
static_assert(sectors_set(0) == 184 && sub_set(0, 15) == 187 && sub_set(0, 1) == 201 && inp_set(0, 15) == 202 &&
              inp_set(0, 1) == 216 && inp_set(0, 0) == 217);
static_assert(sectors_set(3) == 286 && sub_set(3, 1) == 303 && inp_set(3, 1) == 318 && inp_set(3, 0) == 319);
static_assert(sectors_subset(0) == 362 && sub_in_nests(0, 15) == 377 && sub_in_subpr(0, 15) == 380 &&
              sub_in_inputs(0, 15) == 381 && sub_in_nests(0, 1) == 475 && sub_in_subpr(0, 1) == 478 &&
              sub_in_inputs(0, 1) == 479 && inp_subset(0, 15) == 480 && inp_subset(0, 1) == 508 &&
              inp_subset(0, 0) == 510);
static_assert(sectors_subset(3) == 812 && sub_in_inputs(3, 1) == 929 && inp_subset(3, 1) == 958 &&
              inp_subset(3, 0) == 960);
static_assert(share_coef(0, 15) == 318 && share_coef(0, 1) == 346 && share_coef(0, 0) == 348);
static_assert(share_coef(3, 15) == 420 && share_coef(3, 1) == 448 && share_coef(3, 0) == 450);
static_assert(equation_number(0, Eq::pfa) == 223 && equation_number(3, Eq::qo) == 234);
static_assert(statement_number(0, Eq::pfa) == 2644 && statement_number(0, Eq::qfa) == 2679 &&
              statement_number(0, Eq::qo) == 2680 && statement_number(3, Eq::qo) == 3886);
static_assert(routine_number(0, 0) == 3152 && routine_number(3, 15) == 3215 && routine_number(19, 15) == 3471);
static_assert(first_role(Eq::qfa) == end_role(Eq::pfa) && first_role(Eq::qo) == end_role(Eq::qfa));

}  // namespace nest_equations
