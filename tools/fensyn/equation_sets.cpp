// The elements of the sets whose subset maps the equation groups' columns take into a variable's
// set: each holds every element of that set, so that the map is the identity and every column of
// the routines lies in the variable.
#include <map>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

const std::vector<std::string>* equation_stretch_set(std::int32_t n) {
  static const std::vector<std::string> endowments{"e1", "e2"}, activities{"a1", "a2", "c1"},
      commodities{"c1", "c2", "c3"}, regions{"r1", "r2", "r3"};
  static const std::map<std::int32_t, const std::vector<std::string>*> sets = {
      {16, &endowments},  {52, &endowments},   {129, &endowments}, {69, &activities}, {134, &activities},
      {43, &regions},
      {142, &commodities}, {911, &commodities},
  };
  const auto it = sets.find(n);
  return it == sets.end() ? nullptr : it->second;
}

}  // namespace fensyn
