// The closure of the synthetic simulation, chosen by the roles of FENMOR's variables as a modeller
// writes it, its Command-file statements, and the shocks with the shock file they read.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/axgen/axgen.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

// What makes a variable exogenous in the closure. `unheld`: no block of any equation holds it,
// so its columns would be empty (exogenous whatever its role).
enum class Role { endogenous, technology, tax, endowment, population, preference, slack, numeraire, timing, unheld };
std::string_view role_name(Role r);

// A variable as the closure sees it: its name, argument sets, whether some equation's block holds
// it, and whether an equation of its own name ("E_" + name, with a suffix such as A, B, 1) explains it.
struct ClosureVariable {
  std::int32_t number = 0;
  std::string name;
  std::vector<std::int32_t> sets;
  bool held = true;
  bool explained = false;
};

struct ClosureChoice {
  std::int32_t variable = 0;           // the variable's number
  Role role = Role::endogenous;
};

// The role of a variable by its name alone (Role::endogenous when it has none).
Role role_of(std::string_view name);
// The closure's variable that the simulation's own shock line moves: its first one but the timing
// switches, whose columns hold only zero entries (a shock there moves nothing); 0 when none is left.
std::int32_t shocked_variable(const Simulation& s);
// Whether an equation named eq explains the variable named var: "E_" + var, alone or followed by
// one of the suffixes the model gives alternative forms (A to D, 1 to 6, "up", "Tup"); with
// any_case the name may differ in case (E_d_GHGTAX_GASG1 explains d_ghgtax_gasg).
bool explains(std::string_view eq, std::string_view var, bool any_case = false);
// The variables of the model with `explained` and `held` set from the equations' names and the
// variables their blocks hold (blocks[e] are the variable numbers of equation eqnames[e]).
void mark_equations(std::vector<ClosureVariable>& vars, const std::vector<std::string>& eqnames,
                    const std::vector<std::vector<std::int32_t>>& blocks, bool any_case = false);

// The exogenous variables, in variable order: every unheld variable, and every variable with a role
// that no equation of its own name explains; one numeraire (the first of pfactwld, pgdpwrld, pxwwld
// that the model has) exogenous even where its index equation explains it.
std::vector<ClosureChoice> role_closure(const std::vector<ClosureVariable>& vars);

// The variables of the simulation the database marks, with `held` and `explained` from its
// equations and their blocks; and the role closure of them as the simulation's exogenous list (a
// variable whose every column a run reported empty counts as unheld). Where every set size is known (the database's, or a run's), the closure is made square: with
// too few endogenous columns, exogenous variables of the roles a modeller would give up first
// (slacks, preferences, taxes, technology; last first, whole, or their last components) become
// endogenous; with too many, held variables that no equation of their name explains become
// exogenous (last first, whole or their first components). With Simulation::squared_by_blocks the
// closure is squared by block instead (closure.cpp) and a name explains in any case.
std::vector<ClosureVariable> closure_variables(const Simulation& s);
std::vector<Exogenous> role_exogenous(const Simulation& s, const Database& db);

// Whether a block is its equation's own term: the equation's own generic record, or a generic
// record of entry +-1 on a variable over exactly the equation's sets at its indices (one sure
// nonzero in each row, on that row's own component; a compiled block's weight may be 0).
bool own_block(const Simulation& s, const EquationData& e, const BlockData& b);

// The components (0-based, first index fastest) of b's variable that equation e's rows reach at their
// own elements, marked in hit (sized to the variable); false where the equation has no rows, an
// element is known only after a run, or an argument lies over a sum.
bool components_reached(const Simulation& s, const Database& db, const EquationData& e, const BlockData& b,
                        std::vector<char>& hit);

// The count of a closure by block, from the simulation and the set sizes alone (no run): each
// equation's rows and the variable it explains by name, each variable's components, how many the
// closure makes exogenous and by which role, and the blocks that do not pair off. Sizes a run
// must give are -1 ("?").
struct CountedEquation {
  std::int32_t number = 0;
  std::string name;
  std::int64_t rows = 0;
  std::int32_t endogenous_held = 0;  // endogenous variables its blocks hold
  std::int32_t own = 0;              // the endogenous variable it explains by name, 0 none
};
struct CountedVariable {
  std::int32_t number = 0;
  std::string name;
  std::int64_t components = 0, exogenous = 0;
  std::string role;                  // why exogenous (the role, or "to square"); empty: endogenous
};
struct ClosureCount {
  std::int64_t rows = 0, columns = 0, exogenous = 0;
  std::map<std::string, std::int64_t> by_role;      // columns by role, "endogenous" among them
  std::vector<CountedEquation> equations;
  std::vector<CountedVariable> variables;
  std::int64_t unpaired_rows = 0, unpaired_columns = 0;
  std::vector<std::string> faults;                 // one line per block that does not pair off
  // One line per variable some of whose components two equations explain (by name, E_qes2B and
  // E_qes2C on qes, or by their own term): each pair of equations and how many components both reach.
  std::vector<std::string> overlaps;
};
ClosureCount count_closure(const Simulation& s, const Database& db, const std::vector<Exogenous>& closure);
std::vector<std::string> closure_count_report(const ClosureCount& c);

// The closure as Command-file statements: one "exogenous" statement per role (a comment names the
// role), then "rest endogenous ;".
std::string closure_statements(const std::vector<ClosureVariable>& vars, const std::vector<ClosureChoice>& exo);

// A shock: uniform (values empty), or one value per component read from the shock file's header.
struct Shock {
  std::string variable;
  std::string header;                  // 4 characters, empty for a uniform shock
  std::vector<std::int32_t> dims;      // the variable's set sizes
  std::vector<float> values;           // first index fastest
  float uniform = 0.0F;
};

// The factor on every shock: the first step's left-hand side of the invented data amplifies a shock
// of one percent to changes of thousands of percent, which leave the updated data outside the
// balances the post-simulation pass asserts; shocks of a hundred-thousandth of their size keep them.
inline constexpr float kShockScale = 1e-5F;

// The name of the shock file fensyn writes beside syn.cmf.
inline constexpr std::string_view kShockFile = "shocks.har";

// A few moderate shocks (a few percent) on exogenous variables: population and tariffs varied by
// region and commodity from the shock file, a uniform technology shock. Variables the closure
// does not make exogenous are left out; set sizes from the database.
std::vector<Shock> role_shocks(const std::vector<ClosureVariable>& vars, const std::vector<ClosureChoice>& exo,
                               const Database& db);
// The shocks of the simulation the database marks, by its role closure; the first exogenous
// variable, which the simulation's own lines shock uniformly, is left out.
std::vector<Shock> simulation_shocks(const Database& db);
// The shock file's headers, and the "shock" statements that read them.
axgen::DataFile shock_file(const std::vector<Shock>& shocks);
std::string shock_statements(const std::vector<Shock>& shocks);

}  // namespace fensyn
