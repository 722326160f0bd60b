// The sector production-nest block: one block of 83 formulas written once, instanced twenty times.
//
// Block b (0 for A .. 19 for T) serves the (b+1)-th sector of set 32. Each member of the block is a row of
// `members` by its offset in the block; every number of block b is the number of block A plus a fixed step
// per block (formulas 83, statements 402, MRV lines 666, own sets 34, subsets 150, own coefficients 34).
// Offsets of statements, MRV lines, sets, subsets and coefficients count from the block's own origin:
// its first statement (the set statement of SECTORS_X), the MRV line of SECTORS_X, and its first set,
// subset and coefficient. A field of -1 means the member has no such number.
#pragma once

#include <array>
#include <string>

#include "model/store/nest_numbering.hpp"

namespace nest {

using nest_numbering::kBlocks;
inline constexpr int kMembers = 83;
inline constexpr int kNests = 15;

// Bases (block A) and steps per block; those of the sets, subsets and coefficients are the nests' numbering.
inline constexpr int kFormulaBase = 369, kFormulaStep = 83;
inline constexpr int kStatementBase = 2279, kStatementStep = 402;
inline constexpr int kMrvBase = 7991, kMrvStep = 666;
using nest_numbering::kSetBase, nest_numbering::kSetStep;
using nest_numbering::kSubsetBase, nest_numbering::kSubsetStep;
using nest_numbering::kCoefBase, nest_numbering::kCoefStep;

// The block's sector set SECT_X lies outside the block: set 164 + b, subset 342 + b.
inline constexpr int kSectSetBase = 164;
inline constexpr int kSectSubsetBase = 342;
inline constexpr int kSectFormulaBase = 349, kSectStatementBase = 2220, kSectMrvBase = 7959;

// Numbers every block shares.
inline constexpr int kSetSectors = 5;     // superset of SECTORS_X; second argument of VFP
inline constexpr int kSetTerms = 27;      // second argument of the nest values and the shares
inline constexpr int kSetTop = 29;        // the nest entries the top nest sums over
inline constexpr int kSetNests = 30;      // second argument of the nest tree
inline constexpr int kSetInputsAll = 31;  // first argument of the nest tree
inline constexpr int kSetSectorTypes = 32;
inline constexpr int kSetSubproducts = 34;
inline constexpr int kSetInputs = 35;     // superset of every nest input set
inline constexpr int kSubsetTermsIn1 = 48, kSubsetTopIn30 = 50, kSubsetSubprIn30 = 73, kSubsetSubprIn31 = 74,
                     kSubsetInputsIn31 = 91;
inline constexpr int kCoefTree = 9, kCoefAssign = 10, kCoefVfp = 63;

enum class Kind : char { set_formula, coef_formula, assertion };

enum class Family : char {
  sectors,     // SECTORS_X
  test3,       // TEST3_X
  subp,        // SUBP_X
  cntnsubp,    // CNTNSUBP_X
  assertion,   // unused subproducts are in no nest
  sub_nest,    // SUBk_X
  inputs,      // INPk_X, INPTOP_X (k = 0)
  nest_value,  // VFPSBk_X, VFP_TOP_X (k = 0)
  vfp_part,    // the part of VFP over SUBk_X
  share,       // CSINPk_X, CSINPTOP_X (k = 0)
};

// k: the nest (15 .. 1), 0 for the top nest, -1 for the block head.
struct Member {
  Kind kind;
  Family family;
  int k;
  int statement;  // offset from the block's first statement
  int mrv;        // offset from the MRV line of SECTORS_X
  int set;        // the block set the member defines or runs over
  int subset;     // that set's subset number within its superset
  int coef;       // the block coefficient the member writes; -1 also for the partial formula of VFP
};

namespace detail {

constexpr std::array<Member, kMembers> make_members() {
  std::array<Member, kMembers> m{};
  using K = Kind;
  using F = Family;
  m[0] = {K::set_formula, F::sectors, -1, 1, 0, 0, 0, -1};
  m[1] = {K::coef_formula, F::test3, -1, 4, 4, -1, -1, 0};
  m[2] = {K::set_formula, F::subp, -1, 6, 7, 1, 1, -1};
  m[3] = {K::coef_formula, F::cntnsubp, -1, 21, 13, 2, 9, 1};  // reads the third block set
  m[4] = {K::assertion, F::assertion, -1, 22, 15, -1, -1, -1};
  for (int k = kNests; k >= 1; --k) {
    // SUBk_X: set 202 - k, a subset of SUBP_X with subset number 480 - 7k (its maps into set 30 and set 35
    // follow at + 2 and + 6).
    m[20 - k] = {K::set_formula, F::sub_nest, k, 159 - 9 * k, 34 - k, 18 - k, 118 - 7 * k, -1};
    const int set = 33 - k, subset = 148 - 2 * k;  // INPk_X in set 35
    m[80 - 4 * k] = {K::set_formula, F::inputs, k, 324 - 11 * k, 525 - 32 * k, set, subset, -1};
    m[81 - 4 * k] = {K::coef_formula, F::nest_value, k, 328 - 11 * k, 532 - 32 * k, set, subset, 32 - 2 * k};
    m[82 - 4 * k] = {K::coef_formula, F::vfp_part, k, 329 - 11 * k, 534 - 32 * k, 18 - k, 124 - 7 * k, -1};
    m[83 - 4 * k] = {K::coef_formula, F::share, k, 332 - 11 * k, 541 - 32 * k, set, subset, 33 - 2 * k};
  }
  m[80] = {K::set_formula, F::inputs, 0, 324, 525, 33, 148, -1};
  m[81] = {K::coef_formula, F::nest_value, 0, 328, 535, 33, 148, 32};
  m[82] = {K::coef_formula, F::share, 0, 331, 542, 33, 148, 33};
  return m;
}

}  // namespace detail

inline constexpr std::array<Member, kMembers> members = detail::make_members();

// Numbers of member `offset` in block `b`.
constexpr int formula_number(int b, int offset) { return kFormulaBase + kFormulaStep * b + offset; }
constexpr int statement_number(int b, int offset) {
  return kStatementBase + kStatementStep * b + members[offset].statement;
}
constexpr int mrv_line(int b, int offset) { return kMrvBase + kMrvStep * b + members[offset].mrv; }
constexpr int set_number(int b, int offset) {
  return members[offset].set < 0 ? -1 : kSetBase + kSetStep * b + members[offset].set;
}
constexpr int subset_number(int b, int offset) {
  return members[offset].subset < 0 ? -1 : kSubsetBase + kSubsetStep * b + members[offset].subset;
}
// The coefficient the member writes: its block's own, or VFP for the partial formulas.
constexpr int coef_number(int b, int offset) {
  if (members[offset].family == Family::vfp_part) return kCoefVfp;
  return members[offset].coef < 0 ? -1 : kCoefBase + kCoefStep * b + members[offset].coef;
}

// Offsets of nest k's four members (k = 15 .. 1); k = 0 gives the top nest's three.
constexpr int inputs_offset(int k) { return 80 - 4 * k; }
constexpr int sub_nest_offset(int k) { return 20 - k; }

// Numbers of the block's sets and coefficients by role.
constexpr int sect_set(int b) { return kSectSetBase + b; }
constexpr int sect_subset(int b) { return kSectSubsetBase + b; }
constexpr int sectors_set(int b) { return kSetBase + kSetStep * b; }
constexpr int sectors_subset(int b) { return kSubsetBase + kSubsetStep * b; }
constexpr int subp_set(int b) { return sectors_set(b) + 1; }
constexpr int subp_subset(int b) { return sectors_subset(b) + 1; }
constexpr int third_set(int b) { return sectors_set(b) + 2; }
constexpr int third_subset(int b) { return sectors_subset(b) + 9; }
constexpr int sub_set(int b, int k) { return set_number(b, sub_nest_offset(k)); }
constexpr int sub_subset(int b, int k) { return subset_number(b, sub_nest_offset(k)); }  // in SUBP_X
constexpr int sub_in_nests(int b, int k) { return sub_subset(b, k) + 2; }                // in set 30
constexpr int sub_in_inputs(int b, int k) { return sub_subset(b, k) + 6; }               // in set 35
constexpr int inp_set(int b, int k) { return set_number(b, inputs_offset(k)); }          // k = 0: INPTOP_X
constexpr int inp_subset(int b, int k) { return subset_number(b, inputs_offset(k)); }
constexpr int test3_coef(int b) { return kCoefBase + kCoefStep * b; }
constexpr int cntnsubp_coef(int b) { return test3_coef(b) + 1; }
constexpr int value_coef(int b, int k) { return test3_coef(b) + 32 - 2 * k; }  // k = 0: VFP_TOP_X
constexpr int share_coef(int b, int k) { return value_coef(b, k) + 1; }        // k = 0: CSINPTOP_X

constexpr char block_letter(int b) { return static_cast<char>('A' + b); }

// The left-hand name of member `offset` in block `b` ("VFP" for the partial formulas; the assertion's
// label for the assertion).
inline std::string lhs_name(int b, int offset) {
  const Member& m = members[offset];
  const std::string x(1, block_letter(b));
  const std::string k = std::to_string(m.k);
  switch (m.family) {
    case Family::sectors: return "SECTORS_" + x;
    case Family::test3: return "TEST3_" + x;
    case Family::subp: return "SUBP_" + x;
    case Family::cntnsubp: return "CNTNSUBP_" + x;
    case Family::assertion: return "Non-used subproducts in sector S should not be in nests";
    case Family::sub_nest: return "SUB" + k + "_" + x;
    case Family::inputs: return (m.k == 0 ? "INPTOP_" : "INP" + k + "_") + x;
    case Family::nest_value: return (m.k == 0 ? "VFP_TOP_" : "VFPSB" + k + "_") + x;
    case Family::vfp_part: return "VFP";
    case Family::share: return (m.k == 0 ? "CSINPTOP_" : "CSINP" + k + "_") + x;
  }
  return {};
}

// The corners of block A and block T.
static_assert(formula_number(0, 0) == 369 && formula_number(0, 82) == 451);
static_assert(formula_number(19, 0) == 1946 && formula_number(19, 82) == 2028);
static_assert(kStatementBase + kStatementStep * 19 == 9917 && statement_number(19, 0) == 9918);
static_assert(kStatementBase + 401 + kStatementStep * 19 == 10318);
static_assert(mrv_line(0, 0) == 7991 && mrv_line(0, 82) == 8533);
static_assert(mrv_line(19, 0) == 20645 && mrv_line(19, 82) == 21187);
static_assert(sectors_set(0) == 184 && inp_set(0, 0) == 217);
static_assert(sectors_set(19) == 830 && inp_set(19, 0) == 863);
static_assert(sectors_subset(0) == 362 && inp_subset(0, 0) == 510);
static_assert(sectors_subset(19) == 3212 && inp_subset(19, 0) == 3360 && sectors_subset(19) + kSubsetStep - 1 == 3361);
static_assert(test3_coef(0) == 315 && share_coef(0, 0) == 348);
static_assert(test3_coef(19) == 961 && share_coef(19, 0) == 994);
static_assert(sect_set(19) == 183 && sect_subset(19) == 361);
// Nest 15 opens at offset 20 and nest 1 ends at offset 79.
static_assert(formula_number(0, inputs_offset(15)) == 389 && statement_number(0, inputs_offset(15)) == 2438 &&
              mrv_line(0, inputs_offset(15)) == 8036);
static_assert(formula_number(0, 79) == 448 && statement_number(0, 79) == 2600 && mrv_line(0, 79) == 8500);

}  // namespace nest
