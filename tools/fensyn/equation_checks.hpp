// What the equation groups need of the data: the divisors they stop the run on when zero, worked
// out from the read flows as the formulas build them, the positive bases of the land curve, the
// integer scalar's range, the share denominators; and
// a count of the positions of each form where a sign condition chooses a row's form.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

// Refuses, with "E-Synthetic data: " and the constraint, data that breaks one.
void check_equation_side(const Database& db);

// The sets the data may leave empty under an equation, by name, each with why; any other empty set
// that an equation runs over refuses the database, naming the set and the equation.
const std::map<std::string, std::string>& rowless_sets();
void check_equation_rows(const Database& db);

// A sign condition that chooses the form of a row: how many positions of the data take each form.
struct SignForms {
  std::string condition;               // e.g. "EVFB > 0 (E_qes1, E_peb1)"
  std::int64_t first = 0, second = 0;  // positions where it holds, where it does not
};
std::vector<SignForms> sign_forms(const Database& db);

}  // namespace fensyn
