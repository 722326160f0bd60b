// The equations, variables and updates of the synthetic database as the model's own tables give
// them: the pieces of fensyn's simulation that tests look at one by one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/frames/equation_group.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

// One submatrix place of an equation, in call order: a compiled routine (its variable) or a
// generic record (routine 0).
struct ModelPlace {
  std::int32_t number = 0;
  std::int32_t routine = 0;
  std::int32_t variable = 0;
  std::string variable_name;
  bool constant = false;               // a routine without a body: one constant entry per row
  std::vector<std::int32_t> var_args;  // a routine's: per variable argument, the equation index of its default column (0: none)
  std::vector<std::int32_t> coefs;     // a routine's: the coefficients its rows read, in increasing number
};

// An equation as the equation groups build it: number, name, statement (0 where no compiled
// routine names it), index sets (none where no compiled routine names them) and places.
struct ModelEquation {
  std::int32_t number = 0;
  std::string name;
  std::int32_t statement = 0;
  std::vector<std::int32_t> sets;
  std::vector<ModelPlace> places;
};

// The model's equations in the order the groups m00195 to m00246 build them, with their places.
std::vector<const equation_group::Equation*> built_equations();

// Equations 1 to 421 in the order the groups m00195 to m00246 build them, their places numbered
// 2317 to 4012 without gap; stops with an "E-" text when the tables do not give that.
std::vector<ModelEquation> model_equations();

// The variable a wholly generic equation determines where the store does not name it: the store's
// number and its name (empty: it keeps its invented name). before: the variable it owned when the
// invented records were made (0: number); the invented records are picked with that one, so that
// moving an equation's own variable leaves every other record where it was.
struct OwnVariable {
  std::string_view equation;
  std::int32_t number;
  std::string_view name;
  std::int32_t before = 0;
};
std::span<const OwnVariable> own_variables();
// The table with the database's moves (Database::walras_records).
std::vector<OwnVariable> own_variables(const Database& db);

// The equations with their blocks: a compiled place keeps its routine's variable; a generic record
// gets a variable over the equation's sets (or its first sets), in ascending variable order within
// the equation where one fits; a wholly generic equation takes the sets of the variable it
// determines (by the table, else by name), which is its first record's.
std::vector<EquationData> fenmor_equations(const std::vector<ModelEquation>& model,
                                           const std::vector<VariableData>& vars,
                                           std::span<const OwnVariable> table = own_variables());

// Gives the store's unnamed variables the names of the table above; stops with an "E-" text where
// the store names one of them already or where a variable or coefficient has the name.
void name_own_variables(std::vector<VariableData>& vars, const Database& db);

// Stops with an "E-" text where one equation holds two blocks on one variable (a generic record
// entering nothing aside): their entries would meet in the same positions, which the program's LU
// refuses ("After call to ma48a, INFO(1) = 1").
void check_one_block_per_variable(const std::vector<EquationData>& eqs, const std::vector<VariableData>& vars);

// The equation of every generic record, in record order.
std::vector<std::int32_t> generic_owners(const std::vector<EquationData>& eqs);

// Names the variables the store leaves unnamed (the routines' names, else "v123"), gives constant
// extents a set of that size and marks the change variables.
void name_variables(std::vector<VariableData>& vars, const std::vector<ModelEquation>& eqs, const Database& db);

// One UPDATE statement of the update groups' tables, in statement order.
std::vector<UpdateData> model_updates();

}  // namespace fensyn
