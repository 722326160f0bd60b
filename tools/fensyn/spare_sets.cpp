// Sets for the constant extents of the model store: a coefficient with a fixed extent of n is declared
// over a set of n elements; where the database has none, a spare set is given n elements.
#include <set>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {

std::int32_t spare_set(Database& db, const std::vector<StoreCoef>& store, std::int32_t size) {
  // Sets that a relation, a coefficient of the store or one made so far names keep their elements.
  std::set<std::int32_t> named;
  for (const SubsetData& s : db.subsets) {
    named.insert(s.small);
    named.insert(s.big);
  }
  for (const StoreCoef& c : store)
    for (const std::string& e : c.extents)
      if (e.size() > 1 && e[0] == 's') named.insert(std::atoi(e.c_str() + 1));
  for (const CoefData& c : db.coefs) named.insert(c.sets.begin(), c.sets.end());
  for (std::int32_t n = 1; n <= static_cast<std::int32_t>(db.sets.size()); ++n) {
    SetData& s = db.sets[static_cast<std::size_t>(n - 1)];
    if (named.count(n) || s.condition > 0 || !s.union_of.empty()) continue;
    s.elements.clear();
    for (std::int32_t k = 1; k <= size; ++k) s.elements.push_back("x" + std::to_string(k));
    return n;
  }
  return 0;
}

}  // namespace fensyn
