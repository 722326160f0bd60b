// The update statements and the places of the equations and updates in the statement program, and
// the simulation the description marks: variables, equations, updates and the closure.
#include <algorithm>
#include <map>

#include "model/updates/fenmor_updates.hpp"
#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"
#include "tools/fensyn/homogeneity_types.hpp"

namespace fensyn {

namespace {

// The variables the written-out changes read (fenmor_changes.cpp), by updated coefficient.
const std::map<std::int32_t, std::vector<std::int32_t>>& computed_variables() {
  // The table is keyed by r.csno and holds variable numbers, so coefficient 30 yields variables 2,
  // 25 and 26. A routine of the computed form whose coefficient has no entry here stops
  // model_updates with an error, so adding one means adding its entry too.
  static const std::map<std::int32_t, std::vector<std::int32_t>> v = {
      {19, {110}},          {20, {110}},          {30, {2, 25, 26}},      {32, {6, 7}},
      {33, {8, 9}},         {46, {2, 27, 28}},    {48, {2, 30, 31}},      {49, {2, 32, 33}},
      {50, {24, 27, 34, 35}}, {51, {29, 32, 36, 37}}, {58, {6, 46}},      {62, {6, 50}},
      {137, {43, 52}},      {156, {134, 135}},    {301, {15}},            {998, {303}},
      {999, {304}},         {1004, {308}},        {1012, {2}},            {1018, {312}},
      {1019, {313}},        {1020, {314}},        {1031, {320, 321}},     {1095, {380}},
      {1115, {2, 6, 389}},  {1116, {2, 6, 388}},  {1128, {2, 389}},       {1129, {2, 30}},
      {1130, {2, 388}},     {1131, {2, 25}},
  };
  return v;
}

}  // namespace

// Flattens the groups' routines into one record per statement, then sorts by update number.
// Statements of one routine share its coefficient, kind and variables and differ only in update
// number and statement.
std::vector<UpdateData> model_updates() {
  std::vector<UpdateData> out;
  for (const update_pass::Group& g : fenmor_updates::group_tables())
    for (const update_pass::Routine& r : g.routines)
      for (std::int32_t k = 0; k < r.nstatements; ++k) {
        const update_pass::Statement& s = r.statements[static_cast<std::size_t>(k)];
        UpdateData u;
        u.number = s.update;
        u.statement = s.igno;
        u.coef = r.csno;
        u.kind = r.kind;
        for (std::int32_t v : r.vars)
          if (v > 0) u.variables.push_back(v);
        // A computed routine's list comes from the table alone; whatever the loop above gathered
        // from r.vars is replaced, not extended.
        if (r.form == update_pass::Form::computed) {
          const auto it = computed_variables().find(r.csno);
          if (it == computed_variables().end())
            throw Error("E-No variables for the written-out update of coefficient " + std::to_string(r.csno));
          u.variables = it->second;
        }
        out.push_back(u);
      }
  std::sort(out.begin(), out.end(), [](const UpdateData& a, const UpdateData& b) { return a.number < b.number; });
  // After the sort, numbers must run 1, 2, 3 without gap or repeat, and statements must rise
  // strictly with them. Numbers 1, 2, 2 fail at k = 2, where 3 is expected.
  for (std::size_t k = 0; k < out.size(); ++k) {
    if (out[k].number != static_cast<std::int32_t>(k) + 1 || (k > 0 && out[k].statement <= out[k - 1].statement))
      throw Error("E-Update " + std::to_string(out[k].number) + " at statement " + std::to_string(out[k].statement) +
                  " is out of order");
  }
  return out;
}

void place_equations_and_updates(Program& p) {
  const std::vector<ModelEquation> eqs = model_equations();
  const std::vector<UpdateData> ups = model_updates();
  std::int32_t last = static_cast<std::int32_t>(p.rows.size());
  for (const ModelEquation& e : eqs) last = std::max(last, e.statement);
  for (const UpdateData& u : ups) last = std::max(last, u.statement);
  // Rows are padded up to the highest statement in use, so that row ig sits at index ig - 1 and
  // the lookups below stay in range.
  while (static_cast<std::int32_t>(p.rows.size()) < last) {
    Row r;
    r.ig = static_cast<std::int32_t>(p.rows.size()) + 1;
    r.kind = "no";
    p.rows.push_back(r);
  }
  auto at = [&](std::int32_t ig) -> Row& { return p.rows.at(static_cast<std::size_t>(ig - 1)); };
  // Every other equation place of the table is open again: the places come from the groups.
  for (Row& r : p.rows)
    if (r.kind == "eq") {
      // The statement number is saved first because the reset wipes the whole row, its old
      // equation number included.
      const std::int32_t ig = r.ig;
      r = Row{};
      r.ig = ig;
      r.kind = "no";
    }
  // Updates go in before equations, so the search for a free statement below already skips the
  // statements they occupy.
  for (const UpdateData& u : ups) {
    Row& r = at(u.statement);
    if (r.kind != "no")
      throw Error("E-Update " + std::to_string(u.number) + " at statement " + std::to_string(u.statement) +
                  ", which is of kind " + r.kind);
    r.kind = "ud";
    r.number = u.number;
  }
  // An equation that no compiled routine places takes the first statement with no action after
  // the equation before it; it must come before the next placed one.
  std::int32_t before = 0;
  for (std::size_t k = 0; k < eqs.size(); ++k) {
    std::int32_t ig = eqs[k].statement;
    // last + 1 stands for no later placed equation, and it also keeps the scan going until the
    // first one is found. With before = 10, next = 14 and statement 11 an update, an unplaced
    // equation takes 12 if that row is "no".
    std::int32_t next = last + 1;
    for (std::size_t j = k + 1; j < eqs.size() && next == last + 1; ++j)
      if (eqs[j].statement > 0) next = eqs[j].statement;
    if (ig == 0)
      for (std::int32_t s = before + 1; s < next && ig == 0; ++s)
        if (at(s).kind == "no") ig = s;
    // A failed search leaves ig at 0, which the first test catches since before is never negative;
    // at(ig) is therefore not reached with 0, where its index would wrap round.
    if (ig <= before || ig >= next || at(ig).kind != "no")
      throw Error("E-No statement for equation " + std::to_string(eqs[k].number) + " " + eqs[k].name +
                  " between statements " + std::to_string(before) + " and " + std::to_string(next) +
                  (ig > 0 ? " (statement " + std::to_string(ig) + " is of kind " + at(ig).kind + ")" : ""));
    at(ig).kind = "eq";
    at(ig).number = eqs[k].number;
    before = ig;
  }
}

// Equation statements are taken from the "eq" rows of p, so place_equations_and_updates must have
// run on p for its choices to show here. A row's number is used as a one-based index into the
// equations.
Simulation simulation(const Program& p, const Database& db, const std::string& store_path) {
  Simulation s;
  s.variables = read_variables(store_path);
  const std::vector<ModelEquation> model = model_equations();
  name_variables(s.variables, model, db);
  name_own_variables(s.variables, db);
  s.equations = fenmor_equations(model, s.variables, own_variables(db));
  for (const Row& r : p.rows)
    if (r.kind == "eq") s.equations.at(static_cast<std::size_t>(r.number - 1)).statement = r.ig;
  s.updates = model_updates();
  // Runs once variables, equations and updates are all filled, as it is handed the whole
  // simulation.
  type_variables(s);
  for (const EquationData& e : s.equations)
    for (std::int32_t set : e.sets)
      if (set < 1 || set > static_cast<std::int32_t>(db.sets.size()))
        throw Error("E-Equation " + e.name + " is over set " + std::to_string(set) + ", which the database does not make");
  s.closure = closure(s, db);
  return s;
}

}  // namespace fensyn
