// The Newton test model behind the model interface (newton.desc): the linear model's store and
// update, its formula group reading V, A and E, its equation group building the three blocks of E_P
// (p, x and the Newton correction variable "$del_Newton") through the generic submatrix builder.
#pragma once

#include "tests/model/lin/lin_model.hpp"

namespace newton_model {

// The statement numbers, blocks and MRV line the program is compiled for (checked at start-up).
inline constexpr std::int32_t reads[] = {2, 3, 4};
inline constexpr std::int32_t e_p_blocks = 3, update_v = 5, update_v_line = 23;

inline void first_group(model_program::FormulaArgs& a) {
  lin_model::install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  for (const std::int32_t igno : reads) xqdorwd(igno, a.errmes);
}
inline const model_program::FormulaEntry formulas[] = {{&first_group, nullptr}};

// E_P: p(r) - A(r) x(r) + E(r) $del_Newton = 0.
inline void equation_group(model_program::EquationArgs& a) {
  kq_callinfo::Frame frame("Equation E_P");
  for (int block = 0; block < e_p_blocks; ++block)
    xqcsm2w(a.pgdoeq, a.axsun, a.kstepa, vqinc1::echo1, a.ewkun, vqinc1::kzc, a.ndewk, !vqinc1::fmrhsc, a.strhs,
            a.strhnz, a.calcnewterr, 3, a.errmes);
}
inline const model_program::EquationGroup equations[] = {&equation_group};

inline update_pass::Routine v_update() {
  update_pass::Routine r = lin_model::v_update();
  r.statements = {update_pass::Statement{1, update_v, update_v_line}, {}, {}};
  return r;
}
inline const update_pass::Routine rows[] = {v_update()};
inline const update_pass::Group group{1, 0, rows};
inline void update_group(model_program::UpdateArgs& a) { update_pass::run_group(group, a); }
inline const model_program::UpdateGroup updates[] = {&update_group};

inline constexpr std::int32_t equation_blocks[] = {e_p_blocks};
inline constexpr model_program::CompiledUpdate compiled_updates[] = {{update_v, update_v_line}};
inline const model_program::CompiledNumbers compiled{equation_blocks, reads, compiled_updates};

inline const model_program::Model model{
    "<NEWTON.for 27-DEC-2026 (a test model)>", "<NEWTON 27-DEC-2026 (a test model)>", "NEWTON", 41000, "NEWTON",
    "at 12:00:00 on 27-DEC-2026", "C:\\KQ", formulas, {}, equations, updates,
    {&lin_model::allocate_variables, &lin_model::allocate_updates, &lin_model::release_updates,
     &lin_model::release_variables},
    &compiled,
};

}  // namespace newton_model
