// The variables of the synthetic database: the model store's variable rows, in number order, named
// as the store names them, else as the equation groups' routines name them, else invented.
#include <fstream>
#include <set>
#include <sstream>

#include "tools/fensyn/equation_stretch.hpp"
#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

std::vector<VariableData> read_variables(const std::string& store_path) {
  std::ifstream in(store_path);
  if (!in) throw Error("E-Unable to open \"" + store_path + "\"");
  std::vector<VariableData> out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, number, type, extents, update, name;
    if (!(words >> kind) || kind != "v") continue;
    if (!(words >> number >> type >> extents >> update >> name))
      throw Error("E-The store's variable row \"" + line + "\" has not 6 fields");
    VariableData v;
    v.number = std::atoi(number.c_str());
    if (v.number != static_cast<std::int32_t>(out.size()) + 1)
      throw Error("E-The store's variable " + number + " is out of order");
    if (extents != "-") {
      std::istringstream e(extents);
      for (std::string x; std::getline(e, x, ',');)  // "sN", or a constant extent as minus its size
        v.sets.push_back(x.size() > 1 && x[0] == 's' ? std::atoi(x.c_str() + 1) : -std::atoi(x.c_str()));
    }
    if (name != ".") v.name = name;
    out.push_back(v);
  }
  return out;
}

// Names from the routines where the store has none, invented ones ("v123") where neither has one;
// constant extents become sets of that size; the change variables are those named as changes.
void name_variables(std::vector<VariableData>& vars, const std::vector<ModelEquation>& eqs, const Database& db) {
  for (const ModelEquation& e : eqs)
    for (const ModelPlace& p : e.places)
      if (p.routine != 0 && p.variable >= 1 && p.variable <= static_cast<std::int32_t>(vars.size())) {
        VariableData& v = vars[static_cast<std::size_t>(p.variable - 1)];
        if (v.name.empty()) v.name = p.variable_name;
      }
  std::set<std::string> taken;
  for (const CoefData& c : db.coefs) taken.insert(c.name);
  std::set<std::string> own;
  for (VariableData& v : vars) {
    if (v.name.empty() || v.name.size() > 15 || taken.count(v.name) || !own.insert(v.name).second)
      v.name = "v" + std::to_string(v.number);
    own.insert(v.name);
    for (std::int32_t& s : v.sets)
      if (s < 0) {
        const std::int32_t want = -s;
        for (std::int32_t k = 1; k <= static_cast<std::int32_t>(db.sets.size()) && s < 0; ++k)
          if (db.size(k) == want) s = k;
        if (s < 0) throw Error("E-No set of size " + std::to_string(want) + " for variable " + std::to_string(v.number));
      }
    // DVCO2TRA, the value of permit trade, is an ordinary change too: E_DVCO2TRA1 sets it to the
    // first-order change of NOMCTAX x (EMISRQ - EMISREG_T), and E_y1 weighs it -100 as it weighs
    // c_NETPOS_L.
    if (v.name.rfind("d_", 0) == 0 || v.name.rfind("del_", 0) == 0 || v.name.rfind("c_", 0) == 0 || v.name == "DVCO2TRA")
      v.kind = 'c';
  }
}

}  // namespace fensyn
