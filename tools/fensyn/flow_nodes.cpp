// The flow table sankey_data of the groups m00185 and m00186: its nodes (set 913), the demands
// that are emitting agents too (set 914), and the maps that the subset statements read as element
// numbers: each node set into set 913, the route margins into the activities.
#include <algorithm>

#include "tools/fensyn/fensyn.hpp"

namespace fensyn {
namespace {

constexpr std::int32_t kComm = 2, kActivities = 5, kDemd = 12, kAgents = 92, kRouteMargins = 98, kNodes = 913,
                       kUsers = 914, kCommToActivity = 6;

// The node sets in the order of the table's chain (commodities, routes, route margins, users,
// gases), each with the index letter of the formulas that run over it.
struct NodeSet {
  std::int32_t set;
  char letter;
};
constexpr NodeSet kNodeSets[] = {{101, 'c'}, {99, 'j'}, {kRouteMargins, 'w'}, {kUsers, 'k'}, {86, 'g'}};

bool holds(const std::vector<std::string>& set, const std::string& e) {
  return std::find(set.begin(), set.end(), e) != set.end();
}

// The demands that also emit: the elements of DEMD that are in set 92 (the activity named after its
// food commodity), so that the third block's share and the fourth block's emissions are one user's.
std::vector<std::string> users(const Database& db) {
  std::vector<std::string> out;
  for (const std::string& e : db.set(kDemd).elements)
    if (holds(db.set(kAgents).elements, e)) out.push_back(e);
  return out;
}

const std::vector<std::string>& node_set_elements(const Database& db, std::int32_t set,
                                                  const std::vector<std::string>& the_users) {
  return set == kUsers ? the_users : db.set(set).elements;
}

// Every node on a place of its own: a node set's element under its own name, or under the letter of
// its set and its name where an earlier node has that name (the route margin c3 is also a commodity).
std::vector<std::string> nodes(const Database& db) {
  const std::vector<std::string> the_users = users(db);
  std::vector<std::string> out;
  for (const NodeSet& n : kNodeSets)
    for (const std::string& e : node_set_elements(db, n.set, the_users)) {
      const std::string name = holds(out, e) ? n.letter + e : e;
      if (name.size() > 12 || holds(out, name))
        throw Error("E-Node " + name + " of set " + std::to_string(n.set) + " has no name of its own in set 913");
      out.push_back(name);
    }
  return out;
}

// The position in set 913 of the first node of set n.
std::int32_t first_node(const Database& db, std::int32_t n) {
  std::int32_t at = 1;
  for (const NodeSet& s : kNodeSets) {
    if (s.set == n) return at;
    at += db.size(s.set);
  }
  return 0;
}

}  // namespace

bool flow_node_set(const Database& db, std::int32_t n, SetData& s) {
  if (n == kNodes) s.elements = nodes(db);
  else if (n == kUsers) s.elements = users(db);
  else return false;
  return true;
}

void flow_node_maps(Database& db) {
  if (db.sets.size() < kUsers) return;
  const std::vector<std::int32_t>& to_activity = db.coef(kCommToActivity).ints;
  const std::vector<std::string>& comm = db.set(kComm).elements;
  for (SubsetData& s : db.subsets) {
    s.positions.clear();
    if (s.big == kNodes && first_node(db, s.small) > 0) {
      for (std::int32_t j = 0; j < db.size(s.small); ++j) s.positions.push_back(first_node(db, s.small) + j);
    } else if (s.small == kRouteMargins && s.big == kActivities) {
      // A route margin's activity: the one the commodity-to-activity mapping c00006 gives it.
      for (const std::string& m : db.set(kRouteMargins).elements) {
        const auto at = std::find(comm.begin(), comm.end(), m);
        if (at == comm.end()) throw Error("E-Route margin " + m + " is not in COMM");
        s.positions.push_back(to_activity.at(static_cast<std::size_t>(at - comm.begin())));
      }
    }
    // The subset statement takes distinct numbers of the big set's elements only.
    std::vector<std::int32_t> seen = s.positions;
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end() ||
        (!seen.empty() && (seen.front() < 1 || seen.back() > db.size(s.big))))
      throw Error("E-The map of set " + std::to_string(s.small) + " into set " + std::to_string(s.big) +
                  " is not one distinct element of it each");
  }
}

}  // namespace fensyn
