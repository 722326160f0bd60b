// The linear test model behind the model interface (lin.desc): its formula group reads V and A,
// its equation group builds the blocks of E_P, p's generic, x's compiled, its update
// group updates V by the percentage change p and tests its range (V GE 0). Closed form: Johansen's
// p = A x; Euler's n steps in equal level increments of x give prod_k (1 + A s_k) - 1.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

#include "base/output/kq_callinfo.hpp"
#include "model/frames/equation_group.hpp"
#include "model/iface/model_program.hpp"
#include "model/updates/update_pass.hpp"
#include "lu/simulation_standins.hpp"
#include "runtime/services/matrix_entries.hpp"
#include "runtime/services/services_standins.hpp"
#include "runtime/statements/read_write_statements.hpp"
#include "tables/jqxqcom1_variables.hpp"
#include "tables/vqinc1.hpp"
#include "tests/model/tiny/tiny_formulas.hpp"
#include "tests/support/update_storage.hpp"

namespace lin_model {

// The store: coefficients in tiny_formulas::values, updated copies and variables in the test
// storage, each variable sized from its argument sets, each updated copy from its coefficient.
inline void install_store() {
  tiny_formulas::install_store();
  runtime_hooks::xqutp = &test_support::serve_update;
  runtime_hooks::xqvtp = &test_support::serve_variable;
}
inline void allocate_variables(std::int32_t, std::span<const std::int32_t> ssz, ErrorText&) {
  using namespace jqxqcom1;
  for (std::int32_t v = 1; v <= numvc; ++v) {
    std::size_t n = 1;
    for (std::int32_t k = 1; k <= vcnind(v); ++k)
      n *= static_cast<std::size_t>(std::max(ssz[static_cast<std::size_t>(vcstn(vcstnp(v) + k - 1) - 1)], 0));
    test_support::stored_variables[v].r.assign(n, 0.0f);
  }
}
inline void allocate_updates(std::int32_t, std::span<const std::int32_t>, ErrorText&) {
  for (std::int32_t c = 1; c <= jqxqcom1::numcs; ++c)
    test_support::stored_updates[c].r.assign(tiny_formulas::coefficient_size(c), 0.0f);
}
inline void release_updates(ErrorText&) { test_support::stored_updates.clear(); }
inline void release_variables(ErrorText&) { test_support::stored_variables.clear(); }

// The statement numbers, blocks and MRV line the program is compiled for (checked at start-up).
inline constexpr std::int32_t read_v = 2, read_a = 3, update_v = 4, update_v_line = 19, e_p_blocks = 2;

inline void first_group(model_program::FormulaArgs& a) {
  install_store();
  xqst("xq", 1, a.sertab, a.errmes);
  xqdorwd(read_v, a.errmes);
  xqdorwd(read_a, a.errmes);
}
inline const model_program::FormulaEntry formulas[] = {{&first_group, nullptr}};

// E_P: p(r) - A(r) x(r) = 0. The block of p is generic (the statement file's description), the
// block of x the compiled routine s00002: -A(r) in x's column r.
inline void x_entries(submatrix_frame::RowBuilder& b) { b.add(b.default_column(), -b.coef<1>(1)(b.i(1))); }
inline submatrix_frame::Submatrix x_block() {
  submatrix_frame::Submatrix s;
  s.number = 2;
  s.equation = "E_P";
  s.eqno = 1;
  s.igno = 0;  // the description gives the equation no statement
  s.variable = "x";
  s.vcno = 1;
  s.neq = 1;
  s.indices[0] = {"r", 1, 0};
  s.var_args = {1, 0, 0, 0};
  s.coefs = {2, 0, 0, 0, 0};
  s.body = &x_entries;
  return s;
}
inline const submatrix_frame::Submatrix x_routine = x_block();
inline const submatrix_frame::Submatrix* const e_p_places[] = {nullptr, &x_routine};
static_assert(std::size(e_p_places) == e_p_blocks);
inline const equation_group::Equation e_p[] = {{"E_P", 1, e_p_places}};
inline void equation_group(model_program::EquationArgs& a) { equation_group::run_group({1, e_p}, a); }
inline const model_program::EquationGroup equations[] = {&equation_group};

inline update_pass::Routine v_update() {
  update_pass::Routine r;
  r.routine = "s00004";
  r.csno = 1;
  r.name = "V";
  r.kind = 'p';
  r.sets = {1, 0, 0, 0};
  r.statements = {update_pass::Statement{1, update_v, update_v_line}, {}, {}};
  r.form = update_pass::Form::percentage;
  r.vars = {2, 0};
  r.range_test = true;  // V GE 0
  return r;
}
inline const update_pass::Routine rows[] = {v_update()};
inline const update_pass::Group group{1, 0, rows};
inline void update_group(model_program::UpdateArgs& a) { update_pass::run_group(group, a); }
inline const model_program::UpdateGroup updates[] = {&update_group};

inline constexpr std::int32_t equation_blocks[] = {e_p_blocks};
inline constexpr std::int32_t reads[] = {read_v, read_a};
inline constexpr model_program::CompiledUpdate compiled_updates[] = {{update_v, update_v_line}};
inline const model_program::CompiledNumbers compiled{equation_blocks, reads, compiled_updates};

inline const model_program::Model model{
    "<LIN.for 26-DEC-2026 (a test model)>", "<LIN 26-DEC-2026 (a test model)>", "LIN", 41000, "LIN",
    "at 12:00:00 on 26-DEC-2026", "C:\\KQ", formulas, {}, equations, updates,
    {&allocate_variables, &allocate_updates, &release_updates, &release_variables}, &compiled,
};

// The closed form: the percentage change of p for a shock of x percent with elasticity a, by
// Johansen's method (n = 0) or by Euler's method with n steps of equal level increments of x.
inline double closed_form(double a, double x, std::int32_t n) {
  if (n == 0) return a * x;
  double level = 1.0;
  for (std::int32_t k = 1; k <= n; ++k) {
    const double s = (x / 100.0 / n) / (1.0 + (x / 100.0) * (k - 1) / n);
    level *= 1.0 + a * s;
  }
  return 100.0 * (level - 1.0);
}

}  // namespace lin_model
