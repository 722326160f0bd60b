// The statement table of the tree, filled up to statement 2216 with the sets, subsets, formulas and
// equations the groups of formula pass 2 will make (no content, two READs), then the nest stretch;
// and the model store's coefficients for it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn_nest_test {

inline constexpr std::int32_t kFillerLast = 2216;

inline fensyn::Program filled_program() {
  fensyn::Program p = fensyn::read_program_stretches(FENMOR_SOURCE_DIR);
  std::int32_t sets = 0, subsets = 0, formulas = 0, equations = 0;
  for (const fensyn::Row& r : p.rows) {
    if (r.kind == "st") sets = r.number;
    if (r.kind == "ss") subsets = std::max(subsets, r.number);
    if (r.kind == "fm" || r.kind == "sf" || r.kind == "as") formulas = r.number;
    if (r.kind == "eq") equations = r.number;
  }
  auto add = [&](const char* kind, std::int32_t number) {
    fensyn::Row r;
    r.ig = static_cast<std::int32_t>(p.rows.size()) + 1;
    r.kind = kind;
    r.number = number;
    if (r.kind == "fm") {
      r.name = "SIZE_CESACTS";
      r.sets = "c00314";
    }
    p.rows.push_back(r);
  };
  for (int k = 0; k < 2; ++k) add("rw", 0);  // coefficient 10 among them
  while (sets < 163) add("st", ++sets);
  while (subsets < 341) add("ss", ++subsets);
  while (formulas < 346) add("fm", ++formulas);
  while (equations < 222) add("eq", ++equations);
  while (p.rows.size() < static_cast<std::size_t>(kFillerLast)) add("no", 0);
  fensyn::append_nest_stretch(p);
  return p;
}

// The model store's coefficients.
inline std::vector<fensyn::StoreCoef> store() {
  return fensyn::read_store(std::string(FENMOR_SOURCE_DIR) + "/model/store/store_table.txt");
}

}  // namespace fensyn_nest_test
