// The sets that set formulas pick, worked out from the synthetic database's own values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

struct FormulaSets {
  std::map<std::int32_t, std::vector<std::string>> members;  // by set number: its elements, in the big set's order
  std::vector<std::int32_t> open;                            // sets whose formula no rule here works out
  std::map<std::int32_t, std::int32_t> needs;                // of those, the formula of a coefficient it reads
};

// Every set formula of the program, in statement order, evaluated on the database's values.
FormulaSets work_out_formula_sets(const Program& p, const Database& db);
// The sizes worked out, by set name (as a LOG names them).
std::map<std::string, std::int32_t> formula_set_sizes(const FormulaSets& f, const Database& db);
// Each set whose size differs from a run's (a LOG's sizes, by name) or that is not worked out, one
// line each; empty where all agree.
std::vector<std::string> size_differences(const FormulaSets& f, const Database& db,
                                          const std::map<std::string, std::int32_t>& log);

}  // namespace fensyn
