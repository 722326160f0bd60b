// The value-price-quantity types of the variables, from the blocks that hold them and their names.
#include "tools/fensyn/homogeneity_types.hpp"

#include <cctype>
#include <string>

namespace fensyn {

namespace {

bool routine_holds(const Simulation& s, std::int32_t v) {
  for (const EquationData& e : s.equations)
    for (const BlockData& b : e.blocks)
      if (b.variable == v && !b.generic) return true;
  return false;
}

}  // namespace

char homogeneity_type(const Simulation& s, std::int32_t v) {
  if (!routine_holds(s, v)) return 'n';
  std::string name = s.variables.at(static_cast<std::size_t>(v - 1)).name;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name == "pop") return 'q';
  // An invented name (v and the variable's number) says nothing of its kind.
  const bool invented = name.size() > 1 && name[0] == 'v' && std::isdigit(static_cast<unsigned char>(name[1]));
  if (invented || name.empty()) return 'n';
  switch (name[0]) {
    case 'p': return 'p';
    case 'q': return 'q';
    case 'v': return 'v';
    default: return 'n';
  }
}

}  // namespace fensyn
