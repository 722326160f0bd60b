// The linear test model with a formula (linf.desc): the elasticity B of p = B x is the levels value V
// of p, worked out in every pass from V as the update leaves it. The store, the equation group and
// the update group are the linear model's. Closed form: Euler's n steps in equal level increments of
// x move V by the factor 1 + V s in each step (s the step's percentage change of x over 100), and p is
// the percentage change of V over the steps.
#pragma once

#include <cstdint>

#include "tests/model/lin/lin_model.hpp"

namespace linf_model {

inline constexpr std::int32_t read_v = 2, formula_b = 3, update_v_line = 18;

inline void first_group(model_program::FormulaArgs& a) {
  lin_model::install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  xqdorwd(read_v, a.errmes);
  if (jqxqcom1::doig(formula_b) != "y") return;
  xqchmembefig(formula_b, a.errmes);
  tiny_formulas::values[2] = tiny_formulas::values[1];
  xqchmemaftig(formula_b, a.errmes);
}
inline const model_program::FormulaEntry formulas[] = {{&first_group, nullptr}};

inline constexpr std::int32_t equation_blocks[] = {lin_model::e_p_blocks};
inline constexpr std::int32_t reads[] = {read_v};
inline constexpr model_program::CompiledUpdate compiled_updates[] = {{lin_model::update_v, update_v_line}};
inline const model_program::CompiledNumbers compiled{equation_blocks, reads, compiled_updates};

inline const model_program::Model model{
    "<LINF.for 26-DEC-2026 (a test model)>", "<LINF 26-DEC-2026 (a test model)>", "LINF", 41000, "LINF",
    "at 12:00:00 on 26-DEC-2026", "C:\\KQ", formulas, {}, lin_model::equations, lin_model::updates,
    {&lin_model::allocate_variables, &lin_model::allocate_updates, &lin_model::release_updates,
     &lin_model::release_variables},
    &compiled,
};

// The percentage change of p (and of V) for a shock of x percent from the levels value v, by Euler's
// method with n steps of equal level increments of x.
inline double closed_form(double v, double x, std::int32_t n) {
  double level = v;
  for (std::int32_t k = 1; k <= n; ++k) {
    const double s = (x / 100.0 / n) / (1.0 + (x / 100.0) * (k - 1) / n);
    level *= 1.0 + level * s;
  }
  return 100.0 * (level / v - 1.0);
}

}  // namespace linf_model
