// The statement program of the nest blocks: what each of a block's 402 statements is, and the run
// order of the program from SIZE_CESACTS (statement 2217) to the last statement of block T (10318).
//
// A block's statements count from its first statement 2279 + 402b (offset 0, the set statement of
// SECTORS_X). A set formula at offset o defines the set of the set statement at o - 1 and runs before
// it; the set's subset statements follow. Ahead of the blocks, statements 2217 to 2278: SIZE_CESACTS,
// its first-pass assertion at 2218 and the twenty sector-type sets SECT_X (formula 2220 + 3j, set
// statement 2219 + 3j, subset statement 2221 + 3j). Header only, so that the synthetic database
// generator builds the same program.
#pragma once

#include <array>
#include <cstdint>

#include "model/formulas/nest/nest_template.hpp"

namespace nest {

inline constexpr int kBlockStatements = 402;
inline constexpr int kProgramFirst = 2217, kProgramLast = 10318;
inline constexpr int kSizeStatement = 2217, kFirstPassStatement = 2218;
inline constexpr int kSizeFormula = 347, kFirstPassFormula = 348;

// What the formula pass does at a block offset. The three nest equations (offsets 365, 400, 401)
// are built by the equation pass: nothing here.
enum class Act : std::uint8_t { none, formula, set, subset, mapping, equation };

struct Slot {
  Act act = Act::none;
  std::int16_t member = -1;  // formula: the template member
};

namespace detail {

constexpr std::array<Slot, kBlockStatements> make_slots() {
  std::array<Slot, kBlockStatements> s{};
  auto subsets = [&](int first, int count) {
    for (int o = first; o < first + count; ++o) s[o].act = Act::subset;
  };
  for (int m = 0; m < kMembers; ++m) {
    const int o = members[m].statement;
    s[o] = {Act::formula, static_cast<std::int16_t>(m)};
    if (members[m].kind == Kind::set_formula) s[o - 1].act = Act::set;
    // The subset statements after a set formula: SECTORS_X one, SUBP_X six, SUBk_X seven, the
    // input sets two.
    switch (members[m].family) {
      case Family::sectors: subsets(o + 1, 1); break;
      case Family::subp: subsets(o + 1, 6); break;
      case Family::sub_nest: subsets(o + 1, 7); break;
      case Family::inputs: subsets(o + 1, 2); break;
      default: break;
    }
  }
  s[13].act = Act::set;  // the third block set: a set statement with no formula
  subsets(14, 6);
  for (int o = 333; o <= 363; o += 2) s[o].act = Act::mapping;
  for (int o = 366; o <= 398; o += 2) s[o].act = Act::mapping;
  for (const int o : {365, 400, 401}) s[o].act = Act::equation;
  return s;
}

constexpr int count(const std::array<Slot, kBlockStatements>& s, Act a) {
  int n = 0;
  for (const Slot& x : s) n += x.act == a ? 1 : 0;
  return n;
}

}  // namespace detail

inline constexpr std::array<Slot, kBlockStatements> block_slots = detail::make_slots();

static_assert(detail::count(block_slots, Act::formula) == 83 && detail::count(block_slots, Act::set) == 34 &&
              detail::count(block_slots, Act::subset) == 150 && detail::count(block_slots, Act::mapping) == 33 &&
              detail::count(block_slots, Act::equation) == 3 && detail::count(block_slots, Act::none) == 99);

constexpr int block_first_statement(int b) { return kStatementBase + kStatementStep * b; }

// The block offset (0 .. 401) and block of a statement of the blocks.
constexpr int block_of(int ig) { return (ig - kStatementBase) / kStatementStep; }
constexpr int offset_of(int ig) { return (ig - kStatementBase) % kStatementStep; }

// One statement of the program in run order.
enum class Step : std::uint8_t {
  formula,     // a formula, set formula or assertion
  cost_share,  // a cost-share formula: the zero-divide reset comes first
  first_pass,  // the assertion at 2218: only on the preliminary or the first pass
  set,
  subset,
  mapping,
};

struct Statement {
  std::int32_t ig = 0;
  Step step = Step::formula;
  std::int32_t formula = 0;  // formula steps: the formula (routine) number
};

inline constexpr int kProgramSteps = 2 + 3 * kBlocks + kBlocks * (83 + 34 + 150 + 33);

namespace detail {

constexpr std::array<Statement, kProgramSteps> make_program() {
  std::array<Statement, kProgramSteps> p{};
  int n = 0;
  p[n++] = {kSizeStatement, Step::formula, kSizeFormula};
  p[n++] = {kFirstPassStatement, Step::first_pass, kFirstPassFormula};
  for (int j = 0; j < kBlocks; ++j) {
    const int f = kSectStatementBase + 3 * j;
    p[n++] = {f, Step::formula, kSectFormulaBase + j};
    p[n++] = {f - 1, Step::set, 0};
    p[n++] = {f + 1, Step::subset, 0};
  }
  for (int b = 0; b < kBlocks; ++b) {
    const int g = block_first_statement(b);
    for (int o = 0; o < kBlockStatements; ++o) {
      const Slot& s = block_slots[o];
      // A set statement whose set formula follows runs after it.
      if (s.act == Act::set && o + 1 < kBlockStatements && block_slots[o + 1].act == Act::formula &&
          members[block_slots[o + 1].member].kind == Kind::set_formula) {
        p[n++] = {g + o + 1, Step::formula, formula_number(b, block_slots[o + 1].member)};
        p[n++] = {g + o, Step::set, 0};
        ++o;
        continue;
      }
      switch (s.act) {
        case Act::formula:
          p[n++] = {g + o, members[s.member].family == Family::share ? Step::cost_share : Step::formula,
                    formula_number(b, s.member)};
          break;
        case Act::set: p[n++] = {g + o, Step::set, 0}; break;
        case Act::subset: p[n++] = {g + o, Step::subset, 0}; break;
        case Act::mapping: p[n++] = {g + o, Step::mapping, 0}; break;
        default: break;
      }
    }
  }
  return p;
}

}  // namespace detail

// The whole program 2217 .. 10318 in run order.
inline constexpr std::array<Statement, kProgramSteps> program = detail::make_program();

static_assert(program.back().ig == kProgramLast - 3 && program[2].ig == 2220 && program[3].ig == 2219);

// The weight of a step in the cut of the program into groups: a formula step 2, a set or subset
// statement 1, a mapping statement 0.
constexpr int weight(Step s) {
  switch (s) {
    case Step::set:
    case Step::subset: return 1;
    case Step::mapping: return 0;
    default: return 2;
  }
}

}  // namespace nest
