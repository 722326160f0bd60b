// The tiny model's formula list and coefficient store: statement 1 the set REG, 2 the READ of V from
// BASE, 3 the formula TOT = V, 4 the WRITE of TOT to the new file OUT, 5 the DISPLAY of V. Its
// coefficients (V is 1, TOT is 2) are held in flat vectors and served through the store hooks.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "model/iface/model_program.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "runtime/hooks.hpp"
#include "runtime/services/statement_memory.hpp"
#include "runtime/sets/set_statement.hpp"
#include "tables/hooks.hpp"
#include "tables/jqxqcom1_coefficients.hpp"
#include "tables/jqxqcom1_groups.hpp"
#include "tables/jqxqcom1_sets.hpp"
#include "tests/support/update_storage.hpp"

namespace tiny_formulas {

inline std::map<std::int32_t, std::vector<float>> values;

// The number of values of coefficient csno: the product of its argument sets' sizes.
inline std::size_t coefficient_size(std::int32_t csno) {
  using namespace jqxqcom1;
  std::int64_t n = 1;
  for (std::int32_t k = 1; k <= csnind(csno); ++k) n *= std::max(ssz(csstn(csstnp(csno) + k - 1)), 0);
  return static_cast<std::size_t>(n);
}

// Allocates csno at the current set sizes (its size, dimensions and multipliers recorded).
inline void allocate(std::int32_t csno, ErrorText&) {
  using namespace jqxqcom1;
  if (csisallocated(csno) && values.count(csno)) return;
  values[csno].assign(coefficient_size(csno), 0.0f);
  csisallocated(csno) = true;
  cssize(csno) = static_cast<std::int64_t>(values[csno].size());
  std::int64_t mult = 1;
  for (std::int32_t k = 1; k <= 7; ++k) {
    csdim(csno, k) = k <= csnind(csno) ? ssz(csstn(csstnp(csno) + k - 1)) : 1;
    csmult(csno, k) = mult;
    if (k <= csnind(csno)) mult *= csdim(csno, k);
  }
}
inline void allocate2(bool, bool, std::int32_t csno, ErrorText& errmes) {
  jqxqcom1::csisallocated(csno) = false;
  allocate(csno, errmes);
}
inline void release(std::int32_t csno, ErrorText&) {
  values.erase(csno);
  jqxqcom1::csisallocated(csno) = false;
}
inline void pointers(std::int32_t csno, xqbas1::tpcsvcrpointers& cvrp, xqbas1::tpcsvcdpointers&,
                     xqbas1::tpcsvcipointers&, xqbas1::tpcscpointers&, ErrorText&) {
  test_support::serve_members(cvrp, values[csno]);
}

inline void install_store() {
  runtime_hooks::xqal1c = &allocate;
  runtime_hooks::xqal1cv2 = &allocate2;
  runtime_hooks::xqda1c = &release;
  tables_hooks::xqctp = &pointers;
}

// The formula TOT = V, inside the memory calls of its statement.
inline void formula_tot(model_program::FormulaArgs& a) {
  if (jqxqcom1::doig(3) != "y") return;
  xqchmembefig(3, a.errmes);
  values[2] = values[1];
  xqchmemaftig(3, a.errmes);
}

inline void first_group(model_program::FormulaArgs& a) {
  install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  xqdorwd(2, a.errmes);
  formula_tot(a);
  xqdorwd(4, a.errmes);
  xqdorwd(5, a.errmes);
}

inline const model_program::FormulaEntry formulas[] = {{&first_group, nullptr}};

}  // namespace tiny_formulas
